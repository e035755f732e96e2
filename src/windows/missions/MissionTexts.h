#pragma once
// How a quest definition and the player's quest state become the lines the mission windows show:
// the title, the talk, the goals, the goal progress over the game view, the unmet start
// conditions and the reward values. Names of items, monsters and maps come through the mission
// host; a name whose record has not arrived adds no line.

#include <cstdint>
#include <string>
#include <vector>

class CMissionTextBox;
class CQuestInfo;

using MissionLines = std::vector<std::string>;

// " [Lv.n]" after the name cut to fit a 50-byte line, wrapped with slot 0 of the box.
void BuildMissionTitleLine(const CQuestInfo& quest, MissionLines& lines, const CMissionTextBox& box, int width);
// The talk fitting the player's state, wrapped with slot 1.
void BuildMissionTalkLines(const CQuestInfo& quest, MissionLines& lines, const CMissionTextBox& box, int width);
// The goals of a quest not yet completed.
void BuildMissionGoalLines(const CQuestInfo& quest, MissionLines& lines);
// The goal progress of the quest in progress; the countdown line only while it runs with s >= 0.
MissionLines BuildMissionGoalProgress(const CQuestInfo& quest, bool countdownRunning, float remainingSeconds);

// The start-condition codes of the master window.
enum MISSION_START_CODE : int32_t
{
    MISSION_START_LEVEL = 100,
    MISSION_START_ATTACK = 101, // ... 106 dodge
    MISSION_START_ITEM = 107,
    MISSION_START_NATION = 108,
    MISSION_START_QUEST = 110,
    MISSION_START_AREA = 111,
};

struct MISSION_START_CHECK
{
    std::vector<int32_t> codes;
    MissionLines questNames; // prerequisite quests not completed
    MissionLines itemNames;  // start items missing
};

// 1 when every start condition holds; every condition is tested and each failure noted.
int CheckMissionStartConditions(const CQuestInfo& quest, MISSION_START_CHECK& check);
// One entry per code, in the order of the codes.
void BuildMissionStartFailLines(const CQuestInfo& quest, const MISSION_START_CHECK& check, MissionLines& lines,
                                const CMissionTextBox& box);

// The value rewards in the order the reward strip shows them.
struct MISSION_REWARD_VALUE
{
    int32_t value;
    int32_t icon;
    const char* label;
};
std::vector<MISSION_REWARD_VALUE> MissionRewardValues(const CQuestInfo& quest);
// An item reward is shown to a craft whose type shares a bit with the mask (0 and 0xFFFF: all).
bool IsMissionRewardForCraft(uint16_t mask, uint16_t unitKind);
// The item whose number is money, shown as an amount of SPI.
constexpr int32_t MISSION_MONEY_ITEM = 7000022;
