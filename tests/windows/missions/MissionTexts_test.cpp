// The lines the mission windows build from a quest and the player's state: titles, talk, goals,
// goal progress, unmet start conditions and reward values.
#include "windows/missions/MissionTexts.h"

#include "data/QuestInfo.h"
#include "windows/missions/MissionTestHost.h"
#include "windows/missions/MissionTextBox.h"

#include <gtest/gtest.h>

using mission_test::CRecordingMissionHost;
using mission_test::CScopedQuests;

namespace
{
// Wide enough that no test line wraps.
constexpr int kNoWrap = 4000;

// The members are built in the order host, quests, box, and only then does the constructor body
// fill the item and monster tables the texts take their names from.
class MissionTexts : public testing::Test
{
protected:
    MissionTexts()
    {
        const int flags[2] = {4, 4}, sizes[2] = {9, 9};
        box.Create(2, flags, sizes);
        host.AddItem(7000003, "Bolt");
        host.AddItem(7000004, "Gear");
        host.AddMonster(2001001, "Drone");
        host.AddMonster(2001002, "Wasp");
    }
    // The index must be one the script below defines, because the lookup's result is dereferenced
    // directly.
    const CQuestInfo& Quest(int32_t index) { return *quests->FindQuestInfo(index); }

    CRecordingMissionHost host;
    // Quest 1 has a one-character talk and no goals. Quest 2 carries six plain item goals, an item
    // dropped by a monster, a kill goal, a time limit, rewards and two prerequisite quests. Quest
    // 3 has a 39-character name and a level of 99, for the title limit and for wrapping.
    CScopedQuests quests{
        "quest(1) { BASIC_INFO { QUEST_INDEX = 1; QUEST_NAME = 'Empty'; QUEST_NPC_INFO { PRE_TALK = 'x'; }; }; };\n"
        "quest(2) { BASIC_INFO { QUEST_INDEX = 2; QUEST_NAME = 'Hunt'; QUEST_PARTYTYPE = 1; "
        "TIME_LIMIT_IN_MINUTES = 12; QUEST_NPC_INFO { PRE_TALK = 'go'; MID_TALK = 'going'; }; };\n"
        "  START_REQ { S_REQ_LEVEL = (20 ~ 30); S_REQ_QUEST_INDEX = 1; S_REQ_QUEST_INDEX = 3; };\n"
        "  COMPLETION_REQ { C_REQ_ITEM = 7000003 (1); C_REQ_ITEM = 7000003 (2); C_REQ_ITEM = 7000003 (3);\n"
        "    C_REQ_ITEM = 7000003 (4); C_REQ_ITEM = 7000003 (5); C_REQ_ITEM = 7000003 (6);\n"
        "    C_REQ_ITEM = 7000004 (2) FROM MONSTER (2001001, 1 ~ 2, 5000);\n"
        "    C_REQ_MONSTER = 2001002 (10); };\n"
        "  COMPLETION_ACTION { C_PAY_EXPERIENCE = 500; C_PAY_BONUS_STAT = 2; }; };\n"
        "quest(3) { BASIC_INFO { QUEST_INDEX = 3; QUEST_NAME = 'ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLM'; }; "
        "START_REQ { S_REQ_LEVEL = (99 ~); }; };\n"};
    CMissionTextBox box;
};
} // namespace

TEST_F(MissionTexts, GoalLinesOfAQuestWithoutGoalsSayItEndsAtOnce)
{
    MissionLines lines;
    BuildMissionGoalLines(Quest(1), lines);
    EXPECT_EQ(lines, (MissionLines{"\\y目标\\y", "这次任务是开始任务时可以马上完成的任务.", "          "}));
}

TEST_F(MissionTexts, GoalLinesKeepFourPlainItemsThenSourcesMonstersAndTheTimeLimit)
{
    quests.SetState(2, QUEST_STATE_IN_PROGRESS);
    // The record holds the quest, the kills so far and the monster: 3 Wasps for quest 2. The goal
    // lines ignore it and show the required 10.
    quests->m_MonsterCounts.push_back({2, 3, 2001002});
    MissionLines lines;
    BuildMissionGoalLines(Quest(2), lines);
    // The script asks for Bolts six times, with counts 1 to 6, and the lines for 5 and 6 are left
    // out. The Gear line follows the Wasp line although the script names Gear first, because items
    // with a source monster are listed after the plain goals.
    const MissionLines expected = {"\\y目标\\y",
                                   "目标:[Bolt] [1个]",
                                   "目标:[Bolt] [2个]",
                                   "目标:[Bolt] [3个]",
                                   "目标:[Bolt] [4个]",
                                   "目标:[Wasp] [10个]",
                                   "目标:[Gear(Drone)] [2个]",
                                   "[剩余时间] 12分   秒",
                                   "\\eWasp\\e \\w10个\\w",
                                   "          "};
    EXPECT_EQ(lines, expected);
    // A completed quest has no goals.
    quests.SetState(2, QUEST_STATE_COMPLETED);
    // Emptied first, so that an empty result can only mean the second call added nothing.
    lines.clear();
    BuildMissionGoalLines(Quest(2), lines);
    EXPECT_TRUE(lines.empty());
}

TEST_F(MissionTexts, GoalProgressShowsTheRunningCountdownOwnedItemsAndKills)
{
    quests.SetState(2, QUEST_STATE_IN_PROGRESS);
    quests->m_MonsterCounts.push_back({2, 3, 2001002});
    host.owned[7000004] = 1;
    // 125.7 seconds is 2 minutes and 5.7 seconds, and the fraction is cut off, so the line reads 2
    // and 5. The time comes from the argument, not from the 12 minutes in the quest.
    const MissionLines lines = BuildMissionGoalProgress(Quest(2), true, 125.7f);
    EXPECT_EQ(lines.front(), "Hunt");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[剩余时间]  2分  5秒"), lines.end());
    // The owned count comes from host.owned, so it shows the 1 Gear held and not the 2 required.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "\\eGear\\e \\w1\\w"), lines.end());
    // Kills are shown against the goal, 3 of 10, using the record pushed above.
    EXPECT_EQ(lines.back(), "\\eWasp\\e \\w3个/10个\\w");
    // Past zero the countdown line goes.
    const MissionLines late = BuildMissionGoalProgress(Quest(2), true, -1.0f);
    EXPECT_EQ(std::count_if(late.begin(), late.end(), [](const std::string& l) { return l.find("剩余时间") != std::string::npos; }),
              0);
}

TEST_F(MissionTexts, TalkFollowsTheStateAndASingleCharacterTalkAddsNothing)
{
    // Quest 1's talk is the single character 'x'. The heading is left out along with it, so the
    // list stays empty.
    MissionLines lines;
    BuildMissionTalkLines(Quest(1), lines, box, kNoWrap);
    EXPECT_TRUE(lines.empty());
    BuildMissionTalkLines(Quest(2), lines, box, kNoWrap);
    EXPECT_EQ(lines, (MissionLines{"\\g该任务推荐编队进行。\\g", "\\y进行情况\\y", "go", "          "}));
    quests.SetState(2, QUEST_STATE_IN_PROGRESS);
    lines.clear();
    BuildMissionTalkLines(Quest(2), lines, box, kNoWrap);
    // Index 2 is the talk itself, after the formation hint and the heading. The running state has
    // switched it from PRE_TALK to MID_TALK.
    EXPECT_EQ(lines[2], "going");
}

TEST_F(MissionTexts, TitleKeepsTheLevelWithinFiftyBytes)
{
    MissionLines lines;
    BuildMissionTitleLine(Quest(3), lines, box, kNoWrap);
    ASSERT_EQ(lines.size(), 1u);
    // The name takes 39 bytes and the level suffix 8, together 47, which leaves 3 bytes for
    // anything else in the title. The suffix has to survive whatever is cut.
    EXPECT_LE(lines[0].size(), 50u);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 8), " [Lv.99]");
}

TEST_F(MissionTexts, StartConditionsNameEveryUnmetQuestOnceAndTheLevel)
{
    MISSION_START_CHECK check;
    // The pilot is level 10 where 20 is needed, and neither prerequisite is completed. Both
    // failures are collected in one call, the level first.
    EXPECT_EQ(CheckMissionStartConditions(Quest(2), check), 0);
    EXPECT_EQ(check.codes, (std::vector<int32_t>{MISSION_START_LEVEL, MISSION_START_QUEST}));
    // One MISSION_START_QUEST code stands for both prerequisites, and the names are listed beside
    // it in script order.
    EXPECT_EQ(check.questNames, (MissionLines{"Empty", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLM"}));
    MissionLines lines;
    BuildMissionStartFailLines(Quest(2), check, lines, box);
    // The prerequisite line is long enough to wrap at 460 pixels.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "您的等级不符.执行这个任务需要\\y20等级\\y以上.");
    // Only the beginning is compared, since the place where the line wraps depends on the text
    // measurement.
    EXPECT_EQ(lines[1].find("\\rEmpty ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 0u);
    std::string joined;
    for (size_t i = 1; i < lines.size(); ++i)
        joined += lines[i];
    // The colour code carried to each wrapped line goes with the wrapping.
    for (size_t at; (at = joined.find("\\r")) != std::string::npos;)
        joined.erase(at, 2);
    EXPECT_EQ(joined, "Empty ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLM 您有未执行任务,请先执行当前接收任务.");

    // Level 25 lies inside 20 to 30 and both prerequisites become completed, so no condition is
    // left to fail. A fresh check object keeps the earlier codes out of the result.
    host.own.Level = 25;
    quests.SetState(1, QUEST_STATE_COMPLETED);
    quests.SetState(3, QUEST_STATE_COMPLETED);
    MISSION_START_CHECK passed;
    EXPECT_EQ(CheckMissionStartConditions(Quest(2), passed), 1);
}

TEST_F(MissionTexts, RewardValuesListOnlyWhatIsPaidInTheStripOrder)
{
    const auto values = MissionRewardValues(Quest(2));
    // Quest 2 pays only experience and bonus stat points, so no entries with a zero value may
    // appear for the other rewards.
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].icon, 7011210);
    EXPECT_EQ(values[0].value, 500);
    EXPECT_EQ(values[1].icon, 7011230);
    struct CASE
    {
        uint16_t mask, unitKind;
        bool shown;
    };
    // A reward shows when its mask shares a bit with the unit kind: 0x00F0 & 0x0010 is 0x0010,
    // while 0x000F & 0x0010 is 0. A mask of 0 would fail that test too, but it means no
    // restriction and is shown.
    for (const CASE& c : {CASE{0xFFFF, 0x0010, true}, CASE{0, 0x0010, true}, CASE{0x000F, 0x0010, false},
                          CASE{0x00F0, 0x0010, true}})
        EXPECT_EQ(IsMissionRewardForCraft(c.mask, c.unitKind), c.shown) << std::hex << c.mask;
}
