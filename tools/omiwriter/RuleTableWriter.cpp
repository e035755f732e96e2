/*
 * Expands a few known values into two full tables and returns each as the raw bytes of its rows.
 * Each builder starts from a value-initialised array of rows, asks a curve function for the values
 * to fill in, and writes the rows in index order through a ByteWriter. Stats follow straight lines
 * between samples, while experience grows by a constant ratio per level between them.
 */
#include "omiwriter/RuleTableWriter.h"

#include "data/GameRuleTables.h"
#include "platform/ByteReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <vector>

namespace
{

struct StatSample
{
    int stat;
    int place;
    double value;
};
constexpr StatSample kStatSamples[] = {
    {1, 1, 0.02275},  {10, 1, 0.043225}, {100, 1, 0.247975}, {300, 1, 0.702975}, {1, 2, 0.375},
    {100, 2, 4.0875}, {1, 4, 0.0098},    {100, 4, 0.2537},   {1, 6, 0.005},      {100, 6, 0.17},
};

struct ExperienceSample
{
    int level;
    double experience;
};
constexpr ExperienceSample kExperienceSamples[] = {
    {1, 0}, {2, 91}, {3, 232}, {4, 453}, {5, 844}, {10, 12699}, {20, 271909}, {100, 14752140474.0},
};

// Linear between the two known stats around the stat, continued beyond the outer ones with the
// nearest pair's slope; a column never goes below 0. The samples are listed by stat within a place.
double StatColumnValue(int place, int stat)
{
    // The place needs at least two samples, because a pair is read below without checking the
    // count.
    std::vector<StatSample> known;
    for (const StatSample& s : kStatSamples)
        if (s.place == place) known.push_back(s);
    // Starting at 1 and stopping at the last sample gives a pair even outside the known range: for
    // place 2, stat 0 uses stats 1 and 100 and yields 0.375 - 0.0375 = 0.3375.
    size_t upper = 1;
    while (upper + 1 < known.size() && known[upper].stat < stat) ++upper;
    const StatSample& below = known[upper - 1];
    const StatSample& above = known[upper];
    const double t = double(stat - below.stat) / double(above.stat - below.stat);
    return std::max(0.0, below.value + t * (above.value - below.value));
}

// Geometric between the two known levels around the level (level 1 to 2 linear from 0).
double ExperienceValue(int level)
{
    const ExperienceSample* below = &kExperienceSamples[0];
    const ExperienceSample* above = &kExperienceSamples[std::size(kExperienceSamples) - 1];
    for (const ExperienceSample& s : kExperienceSamples)
    {
        if (s.level <= level && s.level >= below->level) below = &s;
        if (s.level >= level && s.level <= above->level) above = &s;
    }
    // On an exact hit both pointers hold the same sample, so going on would divide by zero.
    if (below->level == level) return below->experience;
    const double t = double(level - below->level) / double(above->level - below->level);
    if (below->experience <= 0.0) return t * above->experience;
    // Level 7 lies 0.4 of the way from 5 to 10: 844 * (12699 / 844)^0.4 rounds to 2496.
    return std::round(below->experience * std::pow(above->experience / below->experience, t));
}

} // namespace

std::vector<uint8_t> BuildSampleStatTable()
{
    std::array<STAT_TABLE_ROW, STAT_TABLE_ROWS> rows{};
    for (int i = 0; i < STAT_TABLE_ROWS; ++i)
    {
        rows[i].Stat = i;
        for (int place : {1, 2, 4, 6}) rows[i].Place[place - 1] = StatColumnValue(place, i);
    }
    orv::ByteWriter writer;
    for (const STAT_TABLE_ROW& row : rows) writer.write(row);
    return writer.release();
}

std::vector<uint8_t> BuildSampleExperienceTable()
{
    std::array<EXPERIENCE_TABLE_ROW, EXPERIENCE_TABLE_ROWS> rows{};
    // Level 0 has no sample at or below it, so row 0 keeps its initial value.
    for (int level = 1; level < EXPERIENCE_TABLE_ROWS; ++level) rows[level].Experience = ExperienceValue(level);
    orv::ByteWriter writer;
    for (const EXPERIENCE_TABLE_ROW& row : rows) writer.write(row);
    return writer.release();
}
