/*
 * Measures how long a thousand generated quests take to compile, once straight from memory and
 * once through the quest manager reading an archive from disk. Input is prepared before the timed
 * loops, and each round starts with no user variables and a new result holder. A quest that fails
 * to compile marks the run as an error, so a broken compiler cannot pass for a fast one.
 */
#include "core/Settings.h"
#include "data/QuestCompiler.h"
#include "data/QuestInfo.h"
#include "data/QuestManager.h"
#include "data/QuestScanner.h"
#include "data/QuestUserVariables.h"
#include "orvpack/ArchiveWriter.h"
#include "platform/ContentPath.h"
#include "support/QuestScriptFixture.h"
#include "support/ScratchDir.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr int kQuestCount = 1000;

std::vector<uint8_t> bytesOf(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// One compile per quest text, each preceded by the definitions, as the quest manager compiles its
// archive entries.
void CompileThousandQuests(benchmark::State& state)
{
    SetQuestScriptEcho(false);
    const std::string defs = orvtest::QuestDefinitionsText();
    std::vector<std::string> quests;
    for (int i = 1; i <= kQuestCount; ++i) quests.push_back(orvtest::GeneratedQuestText(i));

    for (auto _ : state)
    {
        // Variables outlive a compile and the first definition wins, so without this a later round
        // would meet the table left by the one before.
        g_QuestUserVariables.Clear();
        // The map must be new in each round, as a quest number already in it is refused as a
        // duplicate.
        QuestInfoMap map;
        QuestInfoList list;
        for (const std::string& quest : quests)
            if (!ParseQuestScript(defs.data(), defs.size(), quest.data(), quest.size(), map, &list))
                state.SkipWithError("a generated quest failed to compile");
        benchmark::DoNotOptimize(map.size());
    }
    // The rate is divided over the iterations and inverted, which turns it into seconds per quest:
    // a round of 1000 ms shows as 1 ms.
    state.counters["time_per_quest"] = benchmark::Counter(
        kQuestCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(CompileThousandQuests)->Unit(benchmark::kMillisecond);
} // namespace

namespace
{
// The quest manager's start: loading and deciphering a generated archive of a thousand quests and
// compiling every entry.
void QuestManagerCompilesArchive(benchmark::State& state)
{
    SetQuestScriptEcho(false);
    ScratchDir scratch;
    // The definitions go in as entry 0000, ahead of the quests, which are named 0001 to 1000.
    std::vector<orvpack::ArchiveEntry> entries = {{"0000", bytesOf(orvtest::QuestDefinitionsText())}};
    for (int i = 1; i <= kQuestCount; ++i)
    {
        char name[12];
        std::snprintf(name, sizeof(name), "%04d", i);
        entries.push_back({name, bytesOf(orvtest::GeneratedQuestText(i))});
    }
    scratch.writeFile("Res-Tex/quest.tex", orvpack::BuildArchive(entries, GetClientSettings().keyQuest));
    // The content directory is a global setting, so it is reset after the loop, while the scratch
    // directory still exists.
    orv::SetContentDir(scratch.path().string());

    for (auto _ : state)
    {
        g_QuestUserVariables.Clear();
        CQuestManager manager;
        if (manager.GetQuestsByInfluence(0xFF).size() != size_t(kQuestCount))
            state.SkipWithError("the generated archive did not compile whole");
    }
    orv::SetContentDir("");
    state.counters["time_per_quest"] = benchmark::Counter(
        kQuestCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(QuestManagerCompilesArchive)->Unit(benchmark::kMillisecond);
} // namespace
