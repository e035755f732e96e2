#pragma once
// The quest numbers of a list the quest manager hands out, in its order.

#include "data/QuestInfo.h"

#include <cstdint>
#include <vector>

inline std::vector<int32_t> QuestNumbers(const std::vector<const CQuestInfo*>& quests)
{
    std::vector<int32_t> result;
    for (const CQuestInfo* quest : quests) result.push_back(quest->QUEST_INDEX);
    return result;
}
