#include "omiwriter/RuleTableWriter.h"

#include "data/GameRuleTables.h"
#include "platform/ByteReader.h"

#include <array>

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

} // namespace

std::vector<uint8_t> BuildSampleStatTable()
{
    std::array<STAT_TABLE_ROW, STAT_TABLE_ROWS> rows{};
    for (int i = 0; i < STAT_TABLE_ROWS; ++i) rows[i].Stat = i;
    for (const StatSample& s : kStatSamples) rows[s.stat].Place[s.place - 1] = s.value;
    orv::ByteWriter writer;
    for (const STAT_TABLE_ROW& row : rows) writer.write(row);
    return writer.release();
}

std::vector<uint8_t> BuildSampleExperienceTable()
{
    std::array<EXPERIENCE_TABLE_ROW, EXPERIENCE_TABLE_ROWS> rows{};
    for (const ExperienceSample& s : kExperienceSamples) rows[s.level].Experience = s.experience;
    orv::ByteWriter writer;
    for (const EXPERIENCE_TABLE_ROW& row : rows) writer.write(row);
    return writer.release();
}
