#pragma once
// Generated quest scripts for tests and benchmarks: a shared definitions text and quest texts
// that use every kind of statement.

#include <cstdint>
#include <string>

namespace orvtest
{
// Defines the variables the generated quests use.
std::string QuestDefinitionsText();
// One quest block numbered `questNumber` that requires the previous quest and uses each statement kind.
std::string GeneratedQuestText(int32_t questNumber);
} // namespace orvtest
