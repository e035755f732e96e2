#pragma once
// The game-rule tables of the sample content, as the files ".\Res-Tex\stattable.tbl" and
// ".\Res-Tex\exptable.tbl" hold them. The rows whose values are known carry them; the rows
// between follow a curve of our own through them, so that a local run's levels and attacks move.

#include <cstdint>
#include <vector>

std::vector<uint8_t> BuildSampleStatTable();
std::vector<uint8_t> BuildSampleExperienceTable();
