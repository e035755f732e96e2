#pragma once
// The project's own plain interface art: panels, button states, gauges, frame pieces and cursors
// drawn in code as PNG pictures under the entry names the windows look up, and written into the
// interface image archives of the sample content.

#include "orvpack/ArchiveWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace uiart
{

// The pictures of the character-select screen ("select.tex").
std::vector<orvpack::ArchiveEntry> BuildSelectArt();
// The pictures of the in-game interface's shared controls ("interface.tex").
std::vector<orvpack::ArchiveEntry> BuildInterfaceArt();

// The character window's, the screen notices' and the arena observer's pictures, part of "interface.tex", and the colours
// of the frame, the two pages and the stat buttons.
constexpr uint32_t CHARACTER_ART_FRAME = 0x203850;
constexpr uint32_t CHARACTER_ART_STATUS_PAGE = 0x2C4030;
constexpr uint32_t CHARACTER_ART_SKILL_PAGE = 0x402C40;
constexpr uint32_t CHARACTER_ART_STAT_BUTTON = 0x60A040;
constexpr uint32_t ARENA_ART_FRAME = 0x405868;
constexpr uint32_t ARENA_ART_FALLEN = 0x583030;
constexpr uint32_t ARENA_ART_HP = 0xD03030;
constexpr uint32_t ARENA_ART_DP = 0x3080D0;
std::vector<orvpack::ArchiveEntry> BuildCharacterArt();

// The map-name banner's plates and labels ("mapname.tex"), keyed by number.
std::vector<orvpack::ArchiveEntry> BuildMapNameArt();

// The pilots' faces ("face.tex"), keyed by face number.
std::vector<orvpack::ArchiveEntry> BuildFaceArt();

// Writes "select.tex", "interface.tex", "mapname.tex" and "face.tex" into the texture folder `texDir`.
bool WriteInterfaceArchives(const std::string& texDir, std::string& error);

} // namespace uiart
