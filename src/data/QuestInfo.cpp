/*
 * Puts a quest definition into the state a script starts from: zero or empty for most fields, but
 * wide open for the level and part ranges and the influence mask. The constructor runs the same
 * code, and since the plain members have no initialisers of their own, a member added to the class
 * needs a line here as well.
 */
#include "data/QuestInfo.h"

#include <cstring>

namespace
{
// Both ends belong to the range, so zero passes and a negative value does not.
constexpr QUEST_RANGE kAnyValue = {0, 0x7FFFFFFF};
}

void CQuestInfo::Reset()
{
    QUEST_INDEX = 0;
    std::memset(QUEST_NAME, 0, sizeof(QUEST_NAME));
    QUEST_EPISODE_TYPE = QUEST_PARTYTYPE = QUEST_KIND = QUEST_TYPE = 0;
    QUEST_START_TYPE = QUEST_END_TYPE = QUEST_PARTY_MEMBERS = 0;
    std::memset(&QUEST_NPC_INFO, 0, sizeof(QUEST_NPC_INFO));
    std::memset(DESCRIPTION, 0, sizeof(DESCRIPTION));
    EVENT_MAP = 0;
    NEXT_QUEST_INDEX = PARTY_QUEST_MEMBER_COUNT = 0;
    DROP_ITEM_TO_ALL_ATTACK_CHARACTER = 0;
    TIME_LIMIT_IN_MINUTES = 0;
    DISCARDABLE_QUEST = 1;
    BI_QUEST_ATTRI_IS_CITYWAR = BI_QUEST_ATTRI_NEVER_COMPLETION_BY_USER = 0;
    DROP_ITEM_TO_ALL_PARTY_MEMBERS = 0;

    S_REQ_UNIT_KIND = 0;
    S_REQ_LEVEL = kAnyValue;
    SpareRange = {0, 0};
    S_REQ_ATTACK_PART = S_REQ_DEFENSE_PART = S_REQ_FUEL_PART = kAnyValue;
    S_REQ_SOUL_PART = S_REQ_SHIELD_PART = S_REQ_DODGE_PART = kAnyValue;
    S_REQ_QUEST_INDEX.clear();
    S_REQ_RECV_QUEST_INDEX.clear();
    S_REQ_ITEM.clear();
    S_REQ_GUILD = 0;
    // All eight bits are set, so an influence search with any of its low eight bits set finds the
    // quest.
    S_REQ_INFLUENCE_TYPE = 255;
    S_REQ_START_AREA = {};

    S_PAY_ITEM.clear();
    S_DEL_ITEM.clear();
    S_START_MAP_INDEX = 0;
    S_START_PARTY_WARP_FLAG = 0;

    C_REQ_ITEM.clear();
    C_REQ_ITEM_FROM.clear();
    std::memset(&C_REQ_MEET_NPC_INFO, 0, sizeof(C_REQ_MEET_NPC_INFO));
    C_REQ_MEET_OBJ_INDEX = 0;
    C_REQ_MEET_OBJ_AREA = {};
    C_REQ_DEAD_BY_MONSTER = 0;
    C_REQ_MEET_MAP_AREA = {};
    C_REQ_MONSTER.clear();
    C_REQ_MIX_ITEM_TARGET = {};

    C_DEL_ITEM.clear();
    C_PAY_ITEM.clear();
    C_PAY_ITEM_MISSIONMASTER.clear();
    C_RANDOM_PAY_ITEM.clear();
    C_MIX_ITEM.clear();
    C_PAY_BONUS_STAT = 0;
    C_PAY_FAME = C_PAY_STATUS = 0;
    C_PAY_LEVEL = 0;
    C_PAY_EXPERIENCE = 0;
    C_PAY_WARP_MAP_INDEX = 0;
    C_PAY_PROPENSITY = C_CINEMA_NUM = C_PAY_INFLUENCE_TYPE = 0;

    DROP_ITEM_FROM_MONSTER.clear();
    DROP_ITEM_FROM_CHARACTER.clear();
    Spare[0] = Spare[1] = Spare[2] = 0;
}
