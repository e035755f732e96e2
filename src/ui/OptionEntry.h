#pragma once
// The entry record of the option lists and the combo box: an id, a value (the combo box keeps the
// entry's picture there), a text and whether the entry can be chosen.

#include <cstdint>
#include <memory>
#include <vector>

class CUIImage;

constexpr int OPTION_ENTRY_TEXT_SIZE = 256;

struct OPTION_ENTRY
{
    int32_t nId;
    CUIImage* pPicture; // drawn, never owned
    char szText[OPTION_ENTRY_TEXT_SIZE];
    int32_t bEnabled;
};

using OptionEntryList = std::vector<std::unique_ptr<OPTION_ENTRY>>;

// Appends an entry; the text is cut on a whole character to fit.
void AddOptionEntry(OptionEntryList& entries, int id, const char* text, CUIImage* picture, int enabled);
// Every entry with that id gets the flag.
void SetOptionEntryEnabled(OptionEntryList& entries, int id, int enabled);
