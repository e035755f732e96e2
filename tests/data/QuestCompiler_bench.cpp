#include "data/QuestCompiler.h"
#include "data/QuestInfo.h"
#include "data/QuestScanner.h"
#include "data/QuestUserVariables.h"
#include "support/QuestScriptFixture.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
constexpr int kQuestCount = 1000;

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
        g_QuestUserVariables.Clear();
        QuestInfoMap map;
        QuestInfoList list;
        for (const std::string& quest : quests)
            if (!ParseQuestScript(defs.data(), defs.size(), quest.data(), quest.size(), map, &list))
                state.SkipWithError("a generated quest failed to compile");
        benchmark::DoNotOptimize(map.size());
    }
    state.counters["time_per_quest"] = benchmark::Counter(
        kQuestCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(CompileThousandQuests)->Unit(benchmark::kMillisecond);
} // namespace
