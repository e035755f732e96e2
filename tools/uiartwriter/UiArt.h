#pragma once
// The project's own plain interface art: panels, button states, gauges, frame pieces and cursors
// drawn in code as PNG pictures under the entry names the windows look up, and written into the
// interface image archives of the sample content.

#include "orvpack/ArchiveWriter.h"

#include <string>
#include <vector>

namespace uiart
{

// The pictures of the character-select screen ("select.tex").
std::vector<orvpack::ArchiveEntry> BuildSelectArt();
// The pictures of the in-game interface's shared controls ("interface.tex").
std::vector<orvpack::ArchiveEntry> BuildInterfaceArt();

// The target HUD's and the radar's pictures, part of "interface.tex", and the minimap archive
// ("mini.tex": the map frame, the map icons and the rim mask).
std::vector<orvpack::ArchiveEntry> BuildTargetHudArt();
std::vector<orvpack::ArchiveEntry> BuildMinimapArt();

// The map-name banner's plates and labels ("mapname.tex"), keyed by number.
std::vector<orvpack::ArchiveEntry> BuildMapNameArt();

// The pilots' faces ("face.tex"), keyed by face number.
std::vector<orvpack::ArchiveEntry> BuildFaceArt();

// The item windows' pictures (part of "interface.tex") and the item icons ("item.tex").
std::vector<orvpack::ArchiveEntry> BuildItemArt();
std::vector<orvpack::ArchiveEntry> BuildItemIconArt();

// Writes "select.tex", "interface.tex", "mapname.tex", "face.tex", "mini.tex" and "item.tex" into
// the texture folder `texDir`.
bool WriteInterfaceArchives(const std::string& texDir, std::string& error);

} // namespace uiart
