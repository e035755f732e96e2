#pragma once
// One compiled quest: who gives it, its texts, what starting and finishing it needs and what it
// pays. The script compiler fills a scratch definition statement by statement and keeps a deep
// copy per quest; the quest manager owns the copies for the whole run. Nothing of it is sent or
// saved. Texts are GBK.

#include "data/GameRules.h"
#include "data/InfoRecords.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The component records keep their documented sizes with natural alignment, so that fields of the
// definition can be bound by reference.

// Both ends inclusive; the requirement tests of the game rules read it.
using QUEST_RANGE = INT_RANGE;
static_assert(sizeof(QUEST_RANGE) == 8);

// X, Y and Radius are -1 when a script names only the map.
struct QUEST_AREA
{
    int32_t MapIndex;
    int32_t X;
    int32_t Y;
    int32_t Radius;
};
static_assert(sizeof(QUEST_AREA) == 16);

inline constexpr int32_t QUEST_COUNT_ALL = 0x7FFFFFFF; // the count "ALL" stands for

struct QUEST_ITEM_COUNT
{
    int32_t ItemNum;
    int32_t Count;
};
static_assert(sizeof(QUEST_ITEM_COUNT) == 8);

struct QUEST_PAY_ITEM
{
    int32_t ItemNum;
    int32_t Count;
    int32_t PerValue;
    int32_t Attach;
    uint16_t ToValue; // 0xFFFF when the script gives none
    uint8_t Spare[2];
};
static_assert(sizeof(QUEST_PAY_ITEM) == 20);
static_assert(offsetof(QUEST_PAY_ITEM, ToValue) == 16);

struct QUEST_RANDOM_ITEM
{
    int32_t ItemNum;
    int32_t Count;
    uint16_t Probability;
    uint8_t Spare[2];
};
static_assert(sizeof(QUEST_RANDOM_ITEM) == 12);

inline constexpr int QUEST_RANDOM_PAY_SLOTS = 10;

struct QUEST_RANDOM_PAY
{
    QUEST_RANDOM_ITEM Items[QUEST_RANDOM_PAY_SLOTS];
    int32_t Count;
    int32_t PerValue;
};
static_assert(sizeof(QUEST_RANDOM_PAY) == 128);
static_assert(offsetof(QUEST_RANDOM_PAY, Count) == 120);

struct QUEST_MONSTER_REQ
{
    int32_t MonsterNum;
    int32_t Count;
    QUEST_AREA Area;
};
static_assert(sizeof(QUEST_MONSTER_REQ) == 24);

// A required item stated with its source; MonsterNum is 0 when characters drop it.
struct QUEST_ITEM_SOURCE
{
    int32_t ItemNum;
    int32_t Count;
    QUEST_AREA Area;
    int32_t MonsterNum;
};
static_assert(sizeof(QUEST_ITEM_SOURCE) == 28);

struct QUEST_MONSTER_DROP
{
    int32_t MonsterNum;
    int32_t ItemNum;
    int32_t MinCount;
    int32_t MaxCount;
    int32_t Probability;
};
static_assert(sizeof(QUEST_MONSTER_DROP) == 20);

// The two leading values are stored for the server, which interprets them.
struct QUEST_CHARACTER_DROP
{
    uint8_t FirstValue;
    uint8_t Spare1;
    uint16_t SecondValue;
    int32_t ItemNum;
    int32_t MinCount;
    int32_t MaxCount;
    int32_t Probability;
    int32_t Spare2;
};
static_assert(sizeof(QUEST_CHARACTER_DROP) == 24);
static_assert(offsetof(QUEST_CHARACTER_DROP, ItemNum) == 4);

inline constexpr size_t QUEST_NAME_SIZE = 40;
inline constexpr size_t QUEST_TEXT_SIZE = 2000;

struct QUEST_NPC_BLOCK
{
    int32_t NPC_INDEX; // compared with building-NPC keys
    char NPC_NAME[QUEST_NAME_SIZE];
    char PRE_TALK[QUEST_TEXT_SIZE];
    char MID_TALK[QUEST_TEXT_SIZE];
    char FAIL_TALK[QUEST_TEXT_SIZE];
    char SUCCESS_TALK[QUEST_TEXT_SIZE];
};
static_assert(sizeof(QUEST_NPC_BLOCK) == 8044);

class CQuestInfo
{
public:
    CQuestInfo() { Reset(); }

    // Every field back to its default, every list empty.
    void Reset();
    // A deep copy that owns copies of every list.
    std::unique_ptr<CQuestInfo> Clone() const { return std::make_unique<CQuestInfo>(*this); }
    bool IsFlagSet() const { return QUEST_PARTY_MEMBERS != 0; }

    int32_t QUEST_INDEX;
    char QUEST_NAME[QUEST_NAME_SIZE];
    uint8_t QUEST_EPISODE_TYPE;
    uint8_t QUEST_PARTYTYPE; // 1: counted by CountCompletedPartyType1Quests
    uint8_t QUEST_KIND;
    uint8_t QUEST_TYPE;
    uint8_t QUEST_START_TYPE;
    uint8_t QUEST_END_TYPE;
    uint8_t QUEST_PARTY_MEMBERS;
    QUEST_NPC_BLOCK QUEST_NPC_INFO; // the NPC that gives the quest
    char DESCRIPTION[QUEST_TEXT_SIZE];
    uint16_t EVENT_MAP;
    int32_t NEXT_QUEST_INDEX;
    int32_t PARTY_QUEST_MEMBER_COUNT;
    int32_t DROP_ITEM_TO_ALL_ATTACK_CHARACTER;
    int32_t TIME_LIMIT_IN_MINUTES; // 0: no time limit
    int32_t DISCARDABLE_QUEST;     // true unless a script says FALSE
    int32_t BI_QUEST_ATTRI_IS_CITYWAR;
    int32_t BI_QUEST_ATTRI_NEVER_COMPLETION_BY_USER;
    int32_t DROP_ITEM_TO_ALL_PARTY_MEMBERS;

    uint16_t S_REQ_UNIT_KIND; // unit-kind mask; 0 allows every kind
    QUEST_RANGE S_REQ_LEVEL;
    QUEST_RANGE SpareRange;
    QUEST_RANGE S_REQ_ATTACK_PART;
    QUEST_RANGE S_REQ_DEFENSE_PART;
    QUEST_RANGE S_REQ_FUEL_PART;
    QUEST_RANGE S_REQ_SOUL_PART;
    QUEST_RANGE S_REQ_SHIELD_PART;
    QUEST_RANGE S_REQ_DODGE_PART;
    std::vector<int32_t> S_REQ_QUEST_INDEX;      // quests that must be completed
    std::vector<int32_t> S_REQ_RECV_QUEST_INDEX; // quests that must have been taken, in any state
    std::vector<QUEST_ITEM_COUNT> S_REQ_ITEM;
    int32_t S_REQ_GUILD;
    uint8_t S_REQ_INFLUENCE_TYPE; // influence mask; 255 offers the quest to every influence
    QUEST_AREA S_REQ_START_AREA;

    std::vector<QUEST_PAY_ITEM> S_PAY_ITEM;
    std::vector<QUEST_ITEM_COUNT> S_DEL_ITEM;
    uint16_t S_START_MAP_INDEX;
    int32_t S_START_PARTY_WARP_FLAG;

    std::vector<QUEST_ITEM_COUNT> C_REQ_ITEM; // items that must be held to finish
    std::vector<QUEST_ITEM_SOURCE> C_REQ_ITEM_FROM;
    QUEST_NPC_BLOCK C_REQ_MEET_NPC_INFO; // the NPC at which the quest is finished
    int32_t C_REQ_MEET_OBJ_INDEX;
    QUEST_AREA C_REQ_MEET_OBJ_AREA;
    int32_t C_REQ_DEAD_BY_MONSTER;
    QUEST_AREA C_REQ_MEET_MAP_AREA;
    std::vector<QUEST_MONSTER_REQ> C_REQ_MONSTER;
    QUEST_ITEM_COUNT C_REQ_MIX_ITEM_TARGET;

    std::vector<QUEST_ITEM_COUNT> C_DEL_ITEM;
    std::vector<QUEST_PAY_ITEM> C_PAY_ITEM;
    std::vector<QUEST_PAY_ITEM> C_PAY_ITEM_MISSIONMASTER;
    std::vector<QUEST_RANDOM_PAY> C_RANDOM_PAY_ITEM;
    std::vector<MIXING_INFO> C_MIX_ITEM; // cost 0
    uint8_t C_PAY_BONUS_STAT;
    int32_t C_PAY_FAME;
    int32_t C_PAY_STATUS;
    uint8_t C_PAY_LEVEL;
    int32_t C_PAY_EXPERIENCE;
    uint16_t C_PAY_WARP_MAP_INDEX;
    int32_t C_PAY_PROPENSITY;
    int32_t C_CINEMA_NUM;
    int32_t C_PAY_INFLUENCE_TYPE;

    std::vector<QUEST_MONSTER_DROP> DROP_ITEM_FROM_MONSTER;
    std::vector<QUEST_CHARACTER_DROP> DROP_ITEM_FROM_CHARACTER;
    int32_t Spare[3];
};
