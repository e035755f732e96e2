#pragma once
// Where windows find their pictures by entry name: the interface archive ("interface.tex", kept by
// the in-game main window), the announcer's ("operator.tex") and the character-select archive.
// Each answers null when the archive or the entry is missing.

#include <memory>
#include <string_view>

class CGameDataEntry;
class CUIImage;

using ImageSource = CGameDataEntry* (*)(std::string_view name);

CGameDataEntry* FindInterfaceImage(std::string_view name);
CGameDataEntry* FindOperatorImage(std::string_view name);
CGameDataEntry* FindSelectImage(std::string_view name);

// A picture holding the entry's bytes (its texture made by the next restore); null for no entry.
std::unique_ptr<CUIImage> MakeImage(const CGameDataEntry* entry);
