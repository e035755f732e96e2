#pragma once
// The game-rule tables of the sample content, as the files ".\Res-Tex\stattable.tbl" and
// ".\Res-Tex\exptable.tbl" hold them. Only the rows whose values are known are filled; every
// other row is zero apart from its stat value.

#include <cstdint>
#include <vector>

std::vector<uint8_t> BuildSampleStatTable();
std::vector<uint8_t> BuildSampleExperienceTable();
