/*
 * Compiles short quest scripts and checks the definitions, the error report and the lines printed
 * on standard output. A definitions text and a quest text go in together, and the quests come out
 * in a map by number and a list in script order. Two tables drive most of the work, one with
 * statements that must compile and one with faults that must be reported at a given line. User
 * variables and the last report live outside a single compile, so the fixture clears the variables
 * around each test and the helper copies the report at once.
 */
#include "data/QuestCompiler.h"
#include "data/QuestInfo.h"
#include "data/QuestScanner.h"
#include "data/QuestUserVariables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
// A doubled quote inside a text stands for one quote, so $GREETING is hello 'pilot'. $HOME_MAP
// comes to 2001 and $SUM to 15, and the copies take over the type of their source, number or text.
const std::string kCompilerDefinitions = "# shared definitions\n"
                                         "$LEVEL = 10;\n"
                                         "$HOME_MAP = 2 * 1000 + 1;\n"
                                         "$GREETING = 'hello ''pilot''';\n"
                                         "$COPY = $LEVEL;\n"
                                         "$TEXT_COPY = $GREETING;\n"
                                         "$SUM = $LEVEL + 5;\n";

// Gathers what one compile leaves behind, so that a later compile in the same test cannot
// overwrite the report being checked.
struct Compiled
{
    bool Ok = false;
    QuestInfoMap Map;
    QuestInfoList List;
    QUEST_PARSE_REPORT Report;
    std::vector<std::string> Output;
};

// Variables and the echo switch belong to the whole process. They are reset before a test, so that
// it does not depend on its predecessor, and again afterwards, so that nothing stays behind for
// tests outside this fixture.
class QuestCompilerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetQuestScriptEcho(false);
        g_QuestUserVariables.Clear();
    }
    void TearDown() override
    {
        SetQuestScriptEcho(false);
        g_QuestUserVariables.Clear();
    }
};

// The compiler's lines on the standard output, each with its newline.
Compiled compile(const std::string& quest, const std::string& defs = kCompilerDefinitions)
{
    Compiled result;
    // The capture spans just the compile, so the output contains no lines from googletest.
    testing::internal::CaptureStdout();
    result.Ok =
        ParseQuestScript(defs.data(), defs.size(), quest.data(), quest.size(), result.Map, &result.List);
    const std::string output = testing::internal::GetCapturedStdout();
    for (size_t start = 0, end; start < output.size(); start = end + 1)
    {
        end = output.find('\n', start);
        // A last piece without a newline is still kept: the end is put on its last character, the
        // cut takes the rest, and the loop stops.
        if (end == std::string::npos) end = output.size() - 1;
        result.Output.push_back(output.substr(start, end + 1 - start));
    }
    result.Report = GetLastQuestParseReport();
    return result;
}

// The statements start on the third line of the quest text. They all go into BASIC_INFO, even
// those named after other sections, because a section does not limit which statements it takes.
std::string inQuest(const std::string& statements)
{
    return "quest(7) {\n BASIC_INFO {\n" + statements + "\n };\n};\n";
}

// The name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores. The check receives the compiled definition of quest 7, the number used by inQuest.
struct CompileCase
{
    const char* Name;
    std::string Statements;
    std::function<void(const CQuestInfo&)> Check;
};

class QuestStatementCases : public QuestCompilerTest, public testing::WithParamInterface<CompileCase>
{
};

TEST_P(QuestStatementCases, CompileIntoTheDefinition)
{
    Compiled result = compile(inQuest(GetParam().Statements));
    ASSERT_TRUE(result.Ok) << result.Report.Message << " at line " << result.Report.Line;
    ASSERT_EQ(result.Map.size(), 1u);
    GetParam().Check(*result.Map.at(7));
}

// In the tables below a coordinate of -1 means that an area was read without one, while four zeros
// mean that the statement had no area at all.
bool sameArea(const QUEST_AREA& area, int32_t map, int32_t x, int32_t y, int32_t r)
{
    return area.MapIndex == map && area.X == x && area.Y == y && area.Radius == r;
}

const CompileCase kStatementCases[] = {
    {"ExpressionPrecedence",
     "QUEST_INDEX = 1 + 2 * 3; NEXT_QUEST_INDEX = 1 AND 2 + 3; PARTY_QUEST_MEMBER_COUNT = 7 - 2 - 1;"
     "TIME_LIMIT_IN_MINUTES = 7 / 2; S_REQ_GUILD = -7 / 2; C_PAY_FAME = (1 + 2) * 3;"
     "C_PAY_STATUS = 6 OR 1 * 2; C_PAY_EXPERIENCE = $SUM * 2; C_PAY_PROPENSITY = $COPY;",
     [](const CQuestInfo& q)
     {
         // AND and OR work on bits and bind tighter than the arithmetic operators: 1 AND 2 + 3 is
         // (1 AND 2) + 3 = 0 + 3, and 6 OR 1 * 2 is 7 * 2 = 14. Subtraction groups from the left,
         // 7 - 2 - 1 = 4, and division truncates towards zero, so -7 / 2 is -3.
         EXPECT_EQ(q.QUEST_INDEX, 7);
         EXPECT_EQ(q.NEXT_QUEST_INDEX, 3);
         EXPECT_EQ(q.PARTY_QUEST_MEMBER_COUNT, 4);
         EXPECT_EQ(q.TIME_LIMIT_IN_MINUTES, 3);
         EXPECT_EQ(q.S_REQ_GUILD, -3);
         EXPECT_EQ(q.C_PAY_FAME, 9);
         EXPECT_EQ(q.C_PAY_STATUS, 14);
         EXPECT_EQ(q.C_PAY_EXPERIENCE, 30);
         EXPECT_EQ(q.C_PAY_PROPENSITY, 10);
     }},
    {"ArithmeticWrapsAt32Bits", "QUEST_INDEX = 2147483647 + 1; C_CINEMA_NUM = -2147483648 / -1;",
     [](const CQuestInfo& q)
     {
         // Both results lie one above the largest 32-bit value and wrap to the smallest. The
         // division needs care in the compiler, since the same signed division in C++ is undefined
         // and traps on x86.
         EXPECT_EQ(q.QUEST_INDEX, INT32_MIN);
         EXPECT_EQ(q.C_CINEMA_NUM, INT32_MIN);
     }},
    {"ByteAndWordFieldsKeepLowBits",
     "QUEST_EPISODE_TYPE = 257; QUEST_PARTYTYPE = 1; QUEST_KIND = 3; QUEST_TYPE = 4; QUEST_START_TYPE = 5;"
     "QUEST_END_TYPE = 6; QUEST_PARTY_MEMBERS = 2; S_REQ_INFLUENCE_TYPE = 2; C_PAY_BONUS_STAT = 3;"
     "C_PAY_LEVEL = 300; EVENT_MAP = 65537; S_REQ_UNIT_KIND = 15; S_START_MAP_INDEX = $HOME_MAP;"
     "C_PAY_WARP_MAP_INDEX = 3002;",
     [](const CQuestInfo& q)
     {
         // Values too large for their field are cut, not refused: 257 keeps 1 in a byte, 300 keeps
         // 300 - 256 = 44, and 65537 keeps 1 in a 16-bit field. The map numbers 2001 and 3002 fit
         // and come through whole.
         EXPECT_EQ(q.QUEST_EPISODE_TYPE, 1);
         EXPECT_EQ(q.QUEST_PARTYTYPE, 1);
         EXPECT_EQ(q.QUEST_KIND, 3);
         EXPECT_EQ(q.QUEST_TYPE, 4);
         EXPECT_EQ(q.QUEST_START_TYPE, 5);
         EXPECT_EQ(q.QUEST_END_TYPE, 6);
         EXPECT_TRUE(q.IsFlagSet());
         EXPECT_EQ(q.S_REQ_INFLUENCE_TYPE, 2);
         EXPECT_EQ(q.C_PAY_BONUS_STAT, 3);
         EXPECT_EQ(q.C_PAY_LEVEL, 44);
         EXPECT_EQ(q.EVENT_MAP, 1);
         EXPECT_EQ(q.S_REQ_UNIT_KIND, 15);
         EXPECT_EQ(q.S_START_MAP_INDEX, 2001);
         EXPECT_EQ(q.C_PAY_WARP_MAP_INDEX, 3002);
     }},
    {"Booleans",
     "DROP_ITEM_TO_ALL_ATTACK_CHARACTER = TRUE; DISCARDABLE_QUEST = FALSE; BI_QUEST_ATTRI_IS_CITYWAR = TRUE;"
     "BI_QUEST_ATTRI_NEVER_COMPLETION_BY_USER = TRUE; DROP_ITEM_TO_ALL_PARTY_MEMBERS = TRUE;"
     "S_START_PARTY_WARP_FLAG = TRUE;",
     [](const CQuestInfo& q)
     {
         EXPECT_EQ(q.DROP_ITEM_TO_ALL_ATTACK_CHARACTER, 1);
         // This field is 1 by default, so the 0 proves that FALSE was really stored.
         EXPECT_EQ(q.DISCARDABLE_QUEST, 0);
         EXPECT_EQ(q.BI_QUEST_ATTRI_IS_CITYWAR, 1);
         EXPECT_EQ(q.BI_QUEST_ATTRI_NEVER_COMPLETION_BY_USER, 1);
         EXPECT_EQ(q.DROP_ITEM_TO_ALL_PARTY_MEMBERS, 1);
         EXPECT_EQ(q.S_START_PARTY_WARP_FLAG, 1);
     }},
    {"TextsAreCutToTheirFields",
     "QUEST_NAME = '" + std::string(60, 'n') + "'; DESCRIPTION = '" + std::string(2040, 'd') + "';",
     [](const CQuestInfo& q)
     {
         // A text that is too long is shortened without an error. 39 and 1999 characters remain,
         // each followed by the terminating zero.
         EXPECT_EQ(std::string(q.QUEST_NAME), std::string(39, 'n'));
         EXPECT_EQ(std::string(q.DESCRIPTION), std::string(1999, 'd'));
     }},
    {"GbkTextsAndTextVariables", "QUEST_NAME = '新手任务'; DESCRIPTION = $TEXT_COPY;",
     [](const CQuestInfo& q)
     {
         EXPECT_STREQ(q.QUEST_NAME, "新手任务");
         EXPECT_EQ(std::strlen(q.QUEST_NAME), 8u); // GBK: two bytes a character
         // The text has passed through two variables, $GREETING and then $TEXT_COPY, and the
         // doubled quotes were already reduced to single ones.
         EXPECT_STREQ(q.DESCRIPTION, "hello 'pilot'");
     }},
    {"NpcBlocks",
     "QUEST_NPC_INFO { NPC_INDEX = 1000 + 5; NPC_NAME = '教官'; PRE_TALK = 'pre'; MID_TALK = 'mid';"
     " FAIL_TALK = 'fail'; SUCCESS_TALK = $GREETING; };"
     "C_REQ_MEET_NPC_INFO { NPC_INDEX = 2000; SUCCESS_TALK = 'done'; };",
     [](const CQuestInfo& q)
     {
         // An NPC block takes expressions and text variables just as the statements outside it do.
         EXPECT_EQ(q.QUEST_NPC_INFO.NPC_INDEX, 1005);
         EXPECT_STREQ(q.QUEST_NPC_INFO.NPC_NAME, "教官");
         EXPECT_STREQ(q.QUEST_NPC_INFO.PRE_TALK, "pre");
         EXPECT_STREQ(q.QUEST_NPC_INFO.MID_TALK, "mid");
         EXPECT_STREQ(q.QUEST_NPC_INFO.FAIL_TALK, "fail");
         EXPECT_STREQ(q.QUEST_NPC_INFO.SUCCESS_TALK, "hello 'pilot'");
         // The scratch block is cleared between blocks: nothing of the first leaks into the second.
         EXPECT_EQ(q.C_REQ_MEET_NPC_INFO.NPC_INDEX, 2000);
         EXPECT_STREQ(q.C_REQ_MEET_NPC_INFO.NPC_NAME, "");
         EXPECT_STREQ(q.C_REQ_MEET_NPC_INFO.PRE_TALK, "");
         EXPECT_STREQ(q.C_REQ_MEET_NPC_INFO.SUCCESS_TALK, "done");
     }},
    {"Ranges",
     "S_REQ_LEVEL = ($LEVEL ~ 20); S_REQ_ATTACK_PART = (5); S_REQ_DEFENSE_PART = (3 ~);"
     "S_REQ_FUEL_PART = (~ 9); S_REQ_SOUL_PART = ((2 + 2)); S_REQ_SHIELD_PART = (1 ~ 2);",
     [](const CQuestInfo& q)
     {
         // An open end is filled in: (3 ~) runs up to INT32_MAX and (~ 9) starts at 0. A single
         // value sets both ends, so (5) means 5 to 5, and the inner brackets of ((2 + 2)) belong
         // to the expression.
         EXPECT_EQ(q.S_REQ_LEVEL.Min, 10);
         EXPECT_EQ(q.S_REQ_LEVEL.Max, 20);
         EXPECT_EQ(q.S_REQ_ATTACK_PART.Min, 5);
         EXPECT_EQ(q.S_REQ_ATTACK_PART.Max, 5);
         EXPECT_EQ(q.S_REQ_DEFENSE_PART.Min, 3);
         EXPECT_EQ(q.S_REQ_DEFENSE_PART.Max, INT32_MAX);
         EXPECT_EQ(q.S_REQ_FUEL_PART.Min, 0);
         EXPECT_EQ(q.S_REQ_FUEL_PART.Max, 9);
         EXPECT_EQ(q.S_REQ_SOUL_PART.Min, 4);
         EXPECT_EQ(q.S_REQ_SHIELD_PART.Max, 2);
         EXPECT_EQ(q.S_REQ_DODGE_PART.Max, INT32_MAX); // untouched default
         EXPECT_EQ(q.SpareRange.Max, 0);
     }},
    {"StartRequirementsAndActions",
     "S_REQ_QUEST_INDEX = 3; S_REQ_QUEST_INDEX = 4; S_REQ_RECV_QUEST_INDEX = 5;"
     "S_REQ_ITEM = 7001 (2); S_REQ_ITEM = 7002 (ALL); S_DEL_ITEM = 7003 (1);"
     "S_REQ_START_AREA = AREA 2001 (X 10, Y 20, R 30);"
     "S_PAY_ITEM = 8001 (1); S_PAY_ITEM = 8002 (3) PER 10 ATTACH TO 65537;",
     [](const CQuestInfo& q)
     {
         // Repeating one of these statements appends to its list in script order. It does not
         // replace the earlier value as a plain number field would.
         EXPECT_EQ(q.S_REQ_QUEST_INDEX, (std::vector<int32_t>{3, 4}));
         EXPECT_EQ(q.S_REQ_RECV_QUEST_INDEX, (std::vector<int32_t>{5}));
         ASSERT_EQ(q.S_REQ_ITEM.size(), 2u);
         EXPECT_EQ(q.S_REQ_ITEM[0].ItemNum, 7001);
         EXPECT_EQ(q.S_REQ_ITEM[0].Count, 2);
         EXPECT_EQ(q.S_REQ_ITEM[1].Count, QUEST_COUNT_ALL);
         ASSERT_EQ(q.S_DEL_ITEM.size(), 1u);
         EXPECT_TRUE(sameArea(q.S_REQ_START_AREA, 2001, 10, 20, 30));
         ASSERT_EQ(q.S_PAY_ITEM.size(), 2u);
         // These are the values for parts left out: no PER gives 0, and no ATTACH TO gives 0 with
         // a ToValue of 0xFFFF.
         EXPECT_EQ(q.S_PAY_ITEM[0].PerValue, 0);
         EXPECT_EQ(q.S_PAY_ITEM[0].Attach, 0);
         EXPECT_EQ(q.S_PAY_ITEM[0].ToValue, 0xFFFF);
         EXPECT_EQ(q.S_PAY_ITEM[1].ItemNum, 8002);
         EXPECT_EQ(q.S_PAY_ITEM[1].Count, 3);
         EXPECT_EQ(q.S_PAY_ITEM[1].PerValue, 10);
         // ATTACH sets the mark and the target together. The target keeps its low 16 bits, so
         // 65537 becomes 1.
         EXPECT_EQ(q.S_PAY_ITEM[1].Attach, 1);
         EXPECT_EQ(q.S_PAY_ITEM[1].ToValue, 1);
     }},
    {"Areas",
     "C_REQ_MEET_MAP_AREA = ; C_REQ_MEET_OBJ_INDEX = 55 AREA 7; C_REQ_MONSTER = 2001 (5);"
     "C_REQ_MONSTER = 2002 (ALL) AREA 7; C_REQ_MONSTER = 2003 (1) AREA 8 (X 1, Y 2, R 3);",
     [](const CQuestInfo& q)
     {
         // An empty area is accepted and still counts as read, hence the -1 coordinates on map 0.
         EXPECT_TRUE(sameArea(q.C_REQ_MEET_MAP_AREA, 0, -1, -1, -1));
         EXPECT_EQ(q.C_REQ_MEET_OBJ_INDEX, 55);
         EXPECT_TRUE(sameArea(q.C_REQ_MEET_OBJ_AREA, 7, -1, -1, -1));
         ASSERT_EQ(q.C_REQ_MONSTER.size(), 3u);
         EXPECT_EQ(q.C_REQ_MONSTER[0].MonsterNum, 2001);
         EXPECT_EQ(q.C_REQ_MONSTER[0].Count, 5);
         // Without AREA the monster's area stays zero. With a map alone the coordinates turn to
         // -1, and with brackets they take the given numbers.
         EXPECT_TRUE(sameArea(q.C_REQ_MONSTER[0].Area, 0, 0, 0, 0));
         EXPECT_EQ(q.C_REQ_MONSTER[1].Count, QUEST_COUNT_ALL);
         EXPECT_TRUE(sameArea(q.C_REQ_MONSTER[1].Area, 7, -1, -1, -1));
         EXPECT_TRUE(sameArea(q.C_REQ_MONSTER[2].Area, 8, 1, 2, 3));
     }},
    {"RequiredItemsAndTheirSources",
     "C_REQ_ITEM = 7010 (3);"
     "C_REQ_ITEM = 7011 (2) FROM MONSTER (2001, 1 ~ 2, 500) AREA 9;"
     "C_REQ_ITEM = 0 (2) FROM MONSTER (2002, 1 ~ 1, 100);"
     "C_REQ_ITEM = 7012 (1) FROM CHARACTER (258, 65538, 1 ~ 3, 50);"
     "C_REQ_DEAD_BY_MONSTER = 2005; C_REQ_MIX_ITEM_TARGET = 7020 (4);",
     [](const CQuestInfo& q)
     {
         // A plain requirement goes into C_REQ_ITEM. One with FROM goes into C_REQ_ITEM_FROM
         // instead and usually adds a drop entry as well, so four statements give one plain item
         // and three sources.
         ASSERT_EQ(q.C_REQ_ITEM.size(), 1u);
         EXPECT_EQ(q.C_REQ_ITEM[0].ItemNum, 7010);
         ASSERT_EQ(q.C_REQ_ITEM_FROM.size(), 3u);
         EXPECT_EQ(q.C_REQ_ITEM_FROM[0].MonsterNum, 2001);
         EXPECT_TRUE(sameArea(q.C_REQ_ITEM_FROM[0].Area, 9, -1, -1, -1));
         EXPECT_EQ(q.C_REQ_ITEM_FROM[1].ItemNum, 0); // a source without a drop
         // A monster source without AREA has -1 coordinates, unlike a C_REQ_MONSTER without AREA,
         // which has zeros.
         EXPECT_TRUE(sameArea(q.C_REQ_ITEM_FROM[1].Area, 0, -1, -1, -1));
         // A character source names no monster, so the number is 0.
         EXPECT_EQ(q.C_REQ_ITEM_FROM[2].MonsterNum, 0);
         // There are two monster sources but one drop, as item number 0 leaves nothing to be
         // dropped.
         ASSERT_EQ(q.DROP_ITEM_FROM_MONSTER.size(), 1u);
         const QUEST_MONSTER_DROP& drop = q.DROP_ITEM_FROM_MONSTER[0];
         EXPECT_EQ(drop.MonsterNum, 2001);
         EXPECT_EQ(drop.ItemNum, 7011);
         EXPECT_EQ(drop.MinCount, 1);
         EXPECT_EQ(drop.MaxCount, 2);
         EXPECT_EQ(drop.Probability, 500);
         ASSERT_EQ(q.DROP_ITEM_FROM_CHARACTER.size(), 1u);
         const QUEST_CHARACTER_DROP& byCharacter = q.DROP_ITEM_FROM_CHARACTER[0];
         // Both values are cut to their low bits: 258 is 256 + 2 and 65538 is 65536 + 2, so each
         // ends as 2.
         EXPECT_EQ(byCharacter.FirstValue, 2);
         EXPECT_EQ(byCharacter.SecondValue, 2);
         EXPECT_EQ(byCharacter.ItemNum, 7012);
         EXPECT_EQ(byCharacter.MaxCount, 3);
         EXPECT_EQ(byCharacter.Probability, 50);
         EXPECT_EQ(q.C_REQ_DEAD_BY_MONSTER, 2005);
         EXPECT_EQ(q.C_REQ_MIX_ITEM_TARGET.ItemNum, 7020);
         EXPECT_EQ(q.C_REQ_MIX_ITEM_TARGET.Count, 4);
     }},
    {"CompletionRewards",
     "C_DEL_ITEM = 7010 (ALL); C_PAY_ITEM = 8100 (2) TO 3; C_PAY_ITEM_MISSIONMASTER = 8200 (1) PER 2;"
     "C_PAY_BONUS_SKILL_POINT = 5 * 5; C_PAY_INFLUENCE_TYPE = 4;",
     [](const CQuestInfo& q)
     {
         ASSERT_EQ(q.C_DEL_ITEM.size(), 1u);
         EXPECT_EQ(q.C_DEL_ITEM[0].Count, QUEST_COUNT_ALL);
         ASSERT_EQ(q.C_PAY_ITEM.size(), 1u);
         // TO without ATTACH sets the target just the same.
         EXPECT_EQ(q.C_PAY_ITEM[0].ToValue, 3);
         ASSERT_EQ(q.C_PAY_ITEM_MISSIONMASTER.size(), 1u);
         // Mission master rewards have a list of their own, which is why C_PAY_ITEM above holds a
         // single entry.
         EXPECT_EQ(q.C_PAY_ITEM_MISSIONMASTER[0].PerValue, 2);
         EXPECT_EQ(q.C_PAY_INFLUENCE_TYPE, 4);
     }},
    {"RandomPayKeepsTenAlternatives",
     "C_RANDOM_PAY_ITEM = 1 (1, 65546) OR 2 (1, 10) OR 3 (1, 10) OR 4 (1, 10) OR 5 (1, 10) OR 6 (1, 10)"
     " OR 7 (1, 10) OR 8 (1, 10) OR 9 (1, 10) OR 10 (1, 10) OR 11 (1, 10) OR 12 (1, 10) PER 100;"
     "C_RANDOM_PAY_ITEM = 20 (3 OR 4, 7) PER 5;",
     [](const CQuestInfo& q)
     {
         ASSERT_EQ(q.C_RANDOM_PAY_ITEM.size(), 2u);
         const QUEST_RANDOM_PAY& pay = q.C_RANDOM_PAY_ITEM[0];
         // Twelve alternatives are written and the first ten kept. The surplus is still read
         // through, so the PER after it takes effect.
         EXPECT_EQ(pay.Count, 10);
         EXPECT_EQ(pay.PerValue, 100);
         // 65546 is 65536 + 10 and keeps 10 in its 16-bit field.
         EXPECT_EQ(pay.Items[0].Probability, 10);
         EXPECT_EQ(pay.Items[9].ItemNum, 10);
         const QUEST_RANDOM_PAY& second = q.C_RANDOM_PAY_ITEM[1];
         EXPECT_EQ(second.Count, 1);
         // Inside the brackets OR is the bit operator, 3 OR 4 = 7. Between alternatives the same
         // word separates them, so this statement has one alternative with a count of 7.
         EXPECT_EQ(second.Items[0].Count, 7);
         // Nothing of the longer statement before is left in the unused places.
         EXPECT_EQ(second.Items[1].ItemNum, 0);
     }},
    {"MixItemKeepsFiveSources",
     "C_MIX_ITEM = 1 (1) + 2 (2) + 3 (3) + 4 (4) + 5 (5) + 6 (6) -> 7000 PROB_10K(65537 + 9);"
     "C_MIX_ITEM = 9 (ALL) -> 7001 PROB_256(128);",
     [](const CQuestInfo& q)
     {
         ASSERT_EQ(q.C_MIX_ITEM.size(), 2u);
         const MIXING_INFO& recipe = q.C_MIX_ITEM[0];
         EXPECT_EQ(recipe.TargetItemNum, 7000);
         // The expression is worked out first and then cut: 65537 + 9 = 65546, which keeps 10.
         EXPECT_EQ(recipe.Probability, 10);
         EXPECT_EQ(recipe.Price, 0);
         // Six sources are written. The sixth is dropped without an error and the target after it
         // is still read.
         EXPECT_EQ(recipe.SourceCount, 5);
         EXPECT_EQ(recipe.Source[4].ItemNum, 5);
         EXPECT_EQ(q.C_MIX_ITEM[1].SourceCount, 1);
         EXPECT_EQ(q.C_MIX_ITEM[1].Source[0].Count, QUEST_COUNT_ALL);
         // The second recipe starts empty, so the places it does not fill hold no source of the
         // first.
         EXPECT_EQ(q.C_MIX_ITEM[1].Source[1].ItemNum, 0);
         // The number in PROB_256 is stored as written, with no conversion to the scale of
         // PROB_10K.
         EXPECT_EQ(q.C_MIX_ITEM[1].Probability, 128);
     }},
    {"DefaultsWhenNothingIsSaid", "",
     [](const CQuestInfo& q)
     {
         // An empty section is valid, and the values here are those of a fresh definition. Some
         // are not zero: the quest can be discarded, the influence type is 255, and the level has
         // no upper limit.
         EXPECT_EQ(q.DISCARDABLE_QUEST, 1);
         EXPECT_EQ(q.S_REQ_INFLUENCE_TYPE, 255);
         EXPECT_EQ(q.S_REQ_LEVEL.Max, INT32_MAX);
         EXPECT_TRUE(sameArea(q.S_REQ_START_AREA, 0, 0, 0, 0));
         EXPECT_TRUE(sameArea(q.C_REQ_MEET_OBJ_AREA, 0, 0, 0, 0));
     }},
};

// The generator names each test after its case, so a failure shows ExpressionPrecedence and not
// just an index.
INSTANTIATE_TEST_SUITE_P(Statements, QuestStatementCases, testing::ValuesIn(kStatementCases),
                         [](const testing::TestParamInfo<CompileCase>& info)
                         { return std::string(info.param.Name); });

TEST_F(QuestCompilerTest, SectionsMayRepeatInAnyOrderAndBeEmpty)
{
    Compiled result = compile("quest(3) {\n"
                              "  COMPLETION_ACTION { C_PAY_FAME = 1; };\n"
                              "  START_REQ { };\n"
                              "  BASIC_INFO { C_PAY_STATUS = 2; };\n"
                              "  COMPLETION_ACTION { C_PAY_FAME = 5; };\n"
                              "  START_ACTION { }; COMPLETION_REQ { };\n"
                              "};\n");
    ASSERT_TRUE(result.Ok);
    // The two COMPLETION_ACTION sections write to the same definition, and the later 5 replaces
    // the 1.
    EXPECT_EQ(result.Map.at(3)->C_PAY_FAME, 5);
    EXPECT_EQ(result.Map.at(3)->C_PAY_STATUS, 2);
}

TEST_F(QuestCompilerTest, MapFollowsHeaderNumbersAndListFollowsScriptOrder)
{
    // Quest 9 comes first and sets QUEST_INDEX to 1, which tells the three orders apart: the list
    // keeps 9 in front, the map puts 2 in front, and the key stays 9 whatever QUEST_INDEX says.
    Compiled result = compile("quest(9) { BASIC_INFO { QUEST_INDEX = 1; C_PAY_FAME = 9; }; };\n"
                              "quest(2) { BASIC_INFO { C_PAY_FAME = 2; }; };\n");
    ASSERT_TRUE(result.Ok);
    ASSERT_EQ(result.List.size(), 2u);
    EXPECT_EQ(result.List[0]->C_PAY_FAME, 9);
    EXPECT_EQ(result.Map.begin()->first, 2);
    EXPECT_EQ(result.Map.at(9)->QUEST_INDEX, 1);
    // Each block starts from a reset scratch definition.
    EXPECT_EQ(result.Map.at(2)->QUEST_INDEX, 0);
}

TEST_F(QuestCompilerTest, CarriageReturnsAreRemovedAndHighBytesEndTheInput)
{
    std::string defs = "$AA = 1;\r\n";
    // The first byte from 0x80 up outside a quoted text acts as the end of the script. The words
    // after it would otherwise be a parse error. Inside quotes such bytes are kept, as the GBK
    // names show.
    Compiled result =
        compile("quest(1) {\r\n BASIC_INFO { C_PAY_FAME = $AA; };\r\n};\r\n\xB0\xA1 garbage", defs);
    ASSERT_TRUE(result.Ok) << result.Report.Message;
    EXPECT_EQ(result.Map.at(1)->C_PAY_FAME, 1);
}

TEST_F(QuestCompilerTest, FirstVariableDefinitionWinsAcrossCompiles)
{
    Compiled first = compile("quest(1) { BASIC_INFO { C_PAY_FAME = $LEVEL; }; };\n");
    // The variable table is not cleared between the two compiles, so $LEVEL is still 10 and the
    // new 99 is passed over without an error.
    Compiled second = compile("quest(1) { BASIC_INFO { C_PAY_FAME = $LEVEL; }; };\n", "$LEVEL = 99;\n");
    ASSERT_TRUE(second.Ok);
    EXPECT_EQ(second.Map.at(1)->C_PAY_FAME, 10);
}

TEST_F(QuestCompilerTest, DefinitionsTextMustEndWithNewline)
{
    // The missing newline makes the compile fail before a quest is stored, and no error line is
    // printed, unlike the faults in the table further down.
    Compiled result = compile("quest(1) { BASIC_INFO { }; };\n", "$AA = 1;");
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.Map.empty());
    EXPECT_TRUE(result.Output.empty());
}

// With the echo on, the tokens, variables and quests traced, and an error said once.
TEST_F(QuestCompilerTest, TracesAndTheErrorGoToTheStandardOutput)
{
    SetQuestScriptEcho(true);
    Compiled result = compile("quest(3) { START_REQ { QUEST_NAME = 'x'; }; };\nquest(4) { };\n", "$AB = 1;\n");
    EXPECT_FALSE(result.Ok);
    for (const char* line : {"\tUSER_VARIABLE_TOK: $AB\n", "\tINTEGER_TOK: 1\n", "user variable $AB = 1\n",
                             "\tSTART_REQ_TOK\n", "\tQSTRING_TOK: x\n", "quest 3 defined...\n"})
        EXPECT_EQ(std::count(result.Output.begin(), result.Output.end(), line), 1) << line;
    // Asking an empty vector for its last element is undefined, so the test has to stop here if
    // nothing was printed.
    ASSERT_FALSE(result.Output.empty());
    EXPECT_EQ(std::count(result.Output.begin(), result.Output.end(), "Error: parse error at line 3\n"), 1);
    EXPECT_EQ(result.Output.back(), "Error: parse error at line 3\n");
}

TEST_F(QuestCompilerTest, DeepNestingWithinTheStackLimitCompiles)
{
    // 5000 open brackets must fit on the parser stack at once. The StackLimit case uses 10000 and
    // expects the overflow.
    std::string value = std::string(5000, '(') + "4" + std::string(5000, ')');
    Compiled result = compile(inQuest("C_PAY_FAME = " + value + ";"));
    ASSERT_TRUE(result.Ok) << result.Report.Message;
    EXPECT_EQ(result.Map.at(7)->C_PAY_FAME, 4);
}

// Result is 1 for a parse error, 2 for a stack overflow and -1 for an error of meaning, such as an
// unknown variable. Line counts from the start of the definitions text, and QuestsKept is the
// number of quests finished before the error.
struct FaultCase
{
    const char* Name;
    std::string Defs;
    std::string Quest;
    int Result;
    const char* Message;
    int32_t Line;
    size_t QuestsKept;
};

class QuestFaultCases : public QuestCompilerTest, public testing::WithParamInterface<FaultCase>
{
};

TEST_P(QuestFaultCases, ReportTheErrorAtItsLine)
{
    const FaultCase& fault = GetParam();
    Compiled result = compile(fault.Quest, fault.Defs);
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Report.Result, fault.Result);
    EXPECT_EQ(result.Report.Message, fault.Message);
    EXPECT_EQ(result.Report.Line, fault.Line);
    EXPECT_EQ(result.Map.size(), fault.QuestsKept);
    EXPECT_EQ(result.List.size(), fault.QuestsKept);
    // With the echo off the error line is the whole output, and it carries the same message and
    // line as the report.
    ASSERT_EQ(result.Output.size(), 1u);
    EXPECT_EQ(result.Output[0],
              "Error: " + std::string(fault.Message) + " at line " + std::to_string(fault.Line) + "\n");
}

const std::string kTenLines = "$AA = 1;\n$BB = 2;\n\n# note\n$CC = 'c';\n\n\n\n\n$DD = 4;\n";

const FaultCase kFaultCases[] = {
    {"QuestWithoutSection", "\n", "quest(1) {\n};\n", 1, "parse error", 3, 0},
    {"WordIsNeverValid", "\n", "quest(1) { BASIC_INFO { C_PAY_FAME = fame; }; };\n", 1, "parse error", 2, 0},
    {"QuestNumberMustBeLiteral", "\n", "quest(1 + 1) { BASIC_INFO { }; };\n", 1, "parse error", 2, 0},
    {"ComparisonIsAlwaysAnError", "\n", "quest(1) { BASIC_INFO { C_PAY_FAME = 1 > 0; }; };\n", 1,
     "parse error", 2, 0},
    {"EmptyNpcBlock", "\n", "quest(1) { BASIC_INFO { QUEST_NPC_INFO { }; }; };\n", 1, "parse error", 2, 0},
    {"NpcStatementOutsideBlock", "\n", "quest(1) { BASIC_INFO { NPC_INDEX = 1; }; };\n", 1, "parse error", 2,
     0},
    {"EmptyInput", "\n", "", 1, "parse error", 2, 0},
    {"UnclosedQuoteBecomesCharacter", "\n", "quest(1) { BASIC_INFO { QUEST_NAME = 'abc; }; };\n", 1,
     "parse error", 2, 0},
    {"ErrorLineCountsTheDefinitionsText", kTenLines,
     "quest(1) {\n BASIC_INFO {\n  C_PAY_FAME = @;\n };\n};\n", 1, "parse error", 13, 0},
    {"UndefinedVariable", "\n", "quest(1) { BASIC_INFO {\n C_PAY_FAME = $nope\n; }; };\n", -1,
     "User Variable NOT Defined", 3, 0},
    {"UndefinedVariableCopied", "\n", "$AA = $nope\n;\n", -1, "User Variable NOT Defined", 3, 0},
    {"TextVariableInExpression", "$TT = 'x';\n", "quest(1) { BASIC_INFO { C_PAY_FAME = 1 + $TT; }; };\n", -1,
     "User Variable Type NOT Matched", 2, 0},
    {"IntegerVariableAsText", "$NN = 5;\n", "quest(1) { BASIC_INFO { QUEST_NAME = $NN; }; };\n", -1,
     "User Variable Type NOT Matched", 2, 0},
    // The division is carried out once the token after it has been read.
    {"DivisionByZero", "\n", "quest(1) { BASIC_INFO {\n C_PAY_FAME = 4 / (2 - 2)\n; }; };\n", -1,
     "divided by zero", 4, 0},
    {"DuplicateQuestKeepsTheFirst", "\n",
     "quest(1) { BASIC_INFO { C_PAY_FAME = 1; }; };\nquest(1) { BASIC_INFO { }; };\n", -1, "QuestIndex dup",
     3, 1},
    {"StatementsAfterAnErrorAreNotCompiled", "\n",
     "quest(1) { BASIC_INFO { }; };\nquest(2) { BASIC_INFO { C_PAY_FAME = 1; ; }; };\nquest(3) { BASIC_INFO "
     "{ }; };\n",
     1, "parse error", 3, 1},
    {"StackLimit", "\n", inQuest("C_PAY_FAME = " + std::string(10000, '(') + "1;"), 2,
     "parser stack overflow", 4, 0},
};

INSTANTIATE_TEST_SUITE_P(Faults, QuestFaultCases, testing::ValuesIn(kFaultCases),
                         [](const testing::TestParamInfo<FaultCase>& info)
                         { return std::string(info.param.Name); });

TEST_F(QuestCompilerTest, QuestInDefinitionsTextCollidesWithTheSecondCompile)
{
    const std::string defs = "quest(50) { BASIC_INFO { }; };\n";
    QuestInfoMap map;
    // Here an empty quest text is fine, because the definitions text already supplies a quest.
    // Passing no list is allowed too.
    ASSERT_TRUE(ParseQuestScript(defs.data(), defs.size(), "", 0, map, nullptr));
    const std::string quest = "quest(51) { BASIC_INFO { }; };\n";
    // The definitions are compiled again with each call, so quest 50 meets itself in the map that
    // was kept. The compile stops there, quest 51 is not reached, and the map still holds one
    // quest.
    EXPECT_FALSE(ParseQuestScript(defs.data(), defs.size(), quest.data(), quest.size(), map, nullptr));
    EXPECT_EQ(GetLastQuestParseReport().Message, "QuestIndex dup");
    EXPECT_EQ(map.size(), 1u);
}
} // namespace
