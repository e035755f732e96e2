/*
 * Compiles a few quest texts from memory and checks how the quest manager answers, lists, requests
 * and rewards quests. The manager reaches the pilot, items, countdown and windows through a
 * services interface, which a fake fills from plain fields and uses to record calls. Tests set
 * those fields and the player's quest records, call the manager, then read its answer or the
 * recorded output. The definitions text comes first in each compile, and services are set before
 * the calls that need them. Script echo, user variables and the debug line hook are process-wide,
 * so the fixtures reset what they use.
 */
#include "QuestNumbers.h"
#include "data/QuestInfo.h"
#include "data/QuestManager.h"
#include "data/QuestScanner.h"
#include "data/QuestServices.h"
#include "data/QuestUserVariables.h"
#include "net/CharacterInfo.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "support/FreedGlobal.h"
#include "support/InfoCacheFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
// Neighbours of the quest manager as plain data, recording what the manager asks of the windows.
class FakeQuestServices : public CQuestServices
{
public:
    // Gives all six gear stats the same value, so a requirement on any one part can be tested with
    // a single number.
    void SetPilot(uint16_t unitKind, uint8_t level, int16_t stat)
    {
        Character.UnitKind = unitKind;
        Character.Level = level;
        Character.TotalGearStat = {stat, stat, stat, stat, stat, stat};
    }
    const CHARACTER_INFO* GetCharacter() const override { return &Character; }
    void GetPosition(float& x, float& y, float& z) const override
    {
        x = Position[0];
        y = Position[1];
        z = Position[2];
    }
    // An item without an entry counts as lacking, and an exact count is enough: with two of item
    // 7001 held, a need of 2 is met.
    bool HasEnoughItems(const QUEST_ITEM_COUNT& item) const override
    {
        auto it = Items.find(item.ItemNum);
        return it != Items.end() && it->second >= item.Count;
    }
    float GetCountdownSeconds() const override { return Countdown; }
    // Copies the text, so a message stays readable after the manager's own buffer has been reused.
    void AddMessage(const char* text, uint32_t colour, int32_t kind) override
    {
        Messages.push_back({text, colour, kind});
    }
    bool HasCityWindow() const override { return CityWindow; }
    // Empties the recorded list, so after FillQuestList it holds the result of that call and not a
    // sum of several.
    void ClearQuestList() override { QuestList.clear(); }
    void AddQuest(const CQuestInfo& quest) override { QuestList.push_back(quest.QUEST_INDEX); }
    void ShowMissionGoal(const char* text) override { MissionGoal = text; }
    // Records the text and returns, so a test carries on past the point where the program would
    // end.
    void FatalExit(const char* text) override { FatalTexts.push_back(text); }

    struct Message
    {
        std::string Text;
        uint32_t Colour;
        int32_t Kind;
    };

    CHARACTER_INFO Character{};
    float Position[3] = {};
    std::map<int32_t, int32_t> Items;
    // Seconds left on the mission clock. The success request subtracts them from the quest's time
    // limit to get the seconds spent.
    float Countdown = 0.0f;
    bool CityWindow = true;
    std::vector<Message> Messages;
    std::vector<int32_t> QuestList;
    std::string MissionGoal;
    std::vector<std::string> FatalTexts;
};

// Goes first in the compiled texts, because the quest entries use its names: $CITY_NPC becomes 500
// and $FIELD_MAP becomes 3001.
const char* const kManagerDefinitions = "$CITY_NPC = 500;\n$FIELD_MAP = 3001;\n";

// Quest entries in archive order, deliberately not in number order.
const char* const kQuestEntries[] = {
    // Given and finished by NPC 500; time-limited; counted as party type 1.
    "quest(30) { BASIC_INFO { QUEST_INDEX = 30; QUEST_NAME = '护送'; QUEST_PARTYTYPE = 1;\n"
    "  TIME_LIMIT_IN_MINUTES = 10; S_REQ_INFLUENCE_TYPE = 2;\n"
    "  QUEST_NPC_INFO { NPC_INDEX = $CITY_NPC; FAIL_TALK = 'failed'; SUCCESS_TALK = 'well done'; };\n"
    "  C_REQ_MEET_NPC_INFO { NPC_INDEX = $CITY_NPC; SUCCESS_TALK = 'not this one'; }; };\n"
    "  COMPLETION_ACTION { C_PAY_BONUS_STAT = 2; C_PAY_FAME = 0; C_PAY_STATUS = 3; C_PAY_LEVEL = 1; }; };\n",
    // Given by NPC 500, finished at NPC 600 with two required items.
    "quest(10) { BASIC_INFO { QUEST_INDEX = 10; QUEST_NAME = '收集'; S_REQ_INFLUENCE_TYPE = 4;\n"
    "  QUEST_NPC_INFO { NPC_INDEX = $CITY_NPC; SUCCESS_TALK = 'giver talk'; };\n"
    "  C_REQ_MEET_NPC_INFO { NPC_INDEX = 600; SUCCESS_TALK = 'finisher talk'; }; };\n"
    "  COMPLETION_REQ { C_REQ_ITEM = 7001 (2); C_REQ_ITEM = 7002 (1); C_REQ_MEET_MAP_AREA = AREA $FIELD_MAP; "
    "}; };\n",
    // Needs quest 10 completed and level 20; time-limited; starts on the field map.
    "quest(20) { BASIC_INFO { QUEST_INDEX = 20; QUEST_NAME = '进阶'; TIME_LIMIT_IN_MINUTES = 5;\n"
    "  QUEST_NPC_INFO { NPC_INDEX = 600; }; };\n"
    "  START_REQ { S_REQ_QUEST_INDEX = 10; S_REQ_LEVEL = (20 ~); S_REQ_START_AREA = AREA $FIELD_MAP; }; };\n",
};

// Zeroes the whole record first, so fields other than number and state hold no stray values.
CHARACTER_QUEST characterQuest(int32_t number, uint8_t state)
{
    CHARACTER_QUEST record{};
    record.QuestIndex = number;
    record.QuestState = state;
    return record;
}

class QuestManagerTest : public testing::Test
{
protected:
    // Level 25 clears the minimum of 20 on quest 20, so in these tests that quest is held back by
    // its need for quest 10 and not by the pilot.
    void SetUp() override
    {
        SetQuestScriptEcho(false);
        g_QuestUserVariables.Clear();
        std::vector<std::string_view> texts = {kManagerDefinitions};
        for (const char* entry : kQuestEntries) texts.push_back(entry);
        m_Manager.CompileQuestTexts(texts);
        m_Manager.SetServices(&m_Services);
        m_Services.SetPilot(0x000F, 25, 10);
    }
    // A test may leave a hook that refers to a vector local to its body, so the hook is dropped
    // here before anything else can log through it.
    void TearDown() override
    {
        orv::SetDebugLineHook({});
        g_QuestUserVariables.Clear();
    }

    // Declared before the manager, so it is destroyed after it and the pointer given to
    // SetServices stays valid for the manager's whole life.
    FakeQuestServices m_Services;
    CQuestManager m_Manager;
};

TEST_F(QuestManagerTest, PublishesItselfForItsLifetime)
{
    EXPECT_EQ(g_pQuestManager, &m_Manager);
    {
        CQuestManager other;
        EXPECT_EQ(g_pQuestManager, &m_Manager) << "a second manager is refused";
    }
    EXPECT_EQ(g_pQuestManager, &m_Manager) << "the refused one's end leaves the first";

    // With the global emptied, the next manager constructed takes it, and its end sets the global
    // back to null.
    const CFreedGlobal freed(g_pQuestManager);
    {
        CQuestManager alone;
        EXPECT_EQ(g_pQuestManager, &alone);
    }
    EXPECT_EQ(g_pQuestManager, nullptr);
}

// Influence matches when the mask and the quest's type share a bit. Mask 0x104 is cut to 4, which
// meets type 4 of quest 10 and the 255 of quest 20, but not type 2 of quest 30.
TEST_F(QuestManagerTest, MapIsInNumberOrderAndCompileListInArchiveOrder)
{
    ASSERT_NE(m_Manager.FindQuestInfo(10), nullptr);
    EXPECT_EQ(m_Manager.FindQuestInfo(11), nullptr);
    EXPECT_EQ(QuestNumbers(m_Manager.GetQuestsByInfluence(0xFF)), (std::vector<int32_t>{10, 20, 30}));
    EXPECT_EQ(QuestNumbers(m_Manager.GetQuestListByInfluence(0xFF)), (std::vector<int32_t>{30, 10, 20}));
    // Only the low 8 bits of the mask count; quest 20 keeps the default 255.
    EXPECT_EQ(QuestNumbers(m_Manager.GetQuestsByInfluence(0x104)), (std::vector<int32_t>{10, 20}));
    // The low 8 bits are zero here, so even a quest of type 255 shares no bit with the mask.
    EXPECT_EQ(QuestNumbers(m_Manager.GetQuestsByInfluence(0x100)), (std::vector<int32_t>{}));
}

TEST_F(QuestManagerTest, CompilingStopsAtTheFirstFailingEntry)
{
    CQuestManager manager;
    // The third text defines quest 40 and then fails at quest 41. What was compiled up to there
    // stays, and the fourth text with quest 10 is not reached.
    manager.CompileQuestTexts({kManagerDefinitions, kQuestEntries[0],
                               "quest(40) { BASIC_INFO { }; };\nquest(41) {};\n", kQuestEntries[1]});
    EXPECT_NE(manager.FindQuestInfo(30), nullptr);
    EXPECT_NE(manager.FindQuestInfo(40), nullptr); // before the error in its entry
    EXPECT_EQ(manager.FindQuestInfo(10), nullptr);
}

TEST_F(QuestManagerTest, DefinitionsTextAloneYieldsNoQuests)
{
    CQuestManager manager;
    manager.CompileQuestTexts({kManagerDefinitions});
    EXPECT_TRUE(manager.GetQuestsByInfluence(0xFF).empty());
}

TEST_F(QuestManagerTest, AnswersAboutThePlayersQuests)
{
    // A record is accepted without a definition; the questions about quests have to cope with
    // that.
    m_Manager.AddCharacterQuest(characterQuest(99, QUEST_STATE_IN_PROGRESS)); // no definition
    m_Manager.AddCharacterQuest(characterQuest(20, QUEST_STATE_IN_PROGRESS));
    m_Manager.AddCharacterQuest(characterQuest(30, QUEST_STATE_IN_PROGRESS));
    m_Manager.AddCharacterQuest(characterQuest(30, QUEST_STATE_COMPLETED)); // replaces
    m_Manager.AddCharacterQuest(characterQuest(10, QUEST_STATE_COMPLETED));

    EXPECT_TRUE(m_Manager.IsQuestInProgress(20));
    EXPECT_FALSE(m_Manager.IsQuestInProgress(30));
    EXPECT_TRUE(m_Manager.IsQuestCompleted(30));
    EXPECT_FALSE(m_Manager.IsQuestCompleted(11));
    EXPECT_EQ(m_Manager.GetFirstProgressQuest(), m_Manager.FindQuestInfo(20));
    // Quests 30 and 10 are both completed, but only 30 has party type 1.
    EXPECT_EQ(m_Manager.CountCompletedPartyType1Quests(), 1);
    // Both lookups use map 3001 but different fields: quest 20 names it as its start area, quest
    // 10 as an area to reach for completion.
    EXPECT_EQ(m_Manager.FindQuestByStartAreaMap(3001), m_Manager.FindQuestInfo(20));
    EXPECT_EQ(m_Manager.FindQuestByMapKey(3001), m_Manager.FindQuestInfo(10));
    EXPECT_EQ(m_Manager.FindQuestByMapKey(4000), nullptr);

    m_Manager.RemoveCharacterQuest(20);
    EXPECT_EQ(m_Manager.FindCharacterQuest(20), nullptr);
    // Quest 99 is still in progress, but it has no definition to return, so the answer is null.
    EXPECT_EQ(m_Manager.GetFirstProgressQuest(), nullptr);

    // Counts are kept per quest and monster, and an update sets the count instead of adding to it.
    // The third call turns the 1 of quest 10 into 2, not 3, and quest 30 keeps a record of its
    // own, which makes two. The lookup by monster alone gives the record of quest 10.
    m_Manager.UpdateMonsterCount(10, 2001, 1);
    m_Manager.UpdateMonsterCount(30, 2001, 4);
    m_Manager.UpdateMonsterCount(10, 2001, 2);
    ASSERT_EQ(m_Manager.m_MonsterCounts.size(), 2u);
    EXPECT_EQ(m_Manager.FindMonsterCount(2001)->Count, 2);
    EXPECT_EQ(m_Manager.FindMonsterCount(2002), nullptr);

    // Clears the monster counts along with the quest records.
    m_Manager.ClearCharacterQuests();
    EXPECT_EQ(m_Manager.FindCharacterQuest(10), nullptr);
    EXPECT_TRUE(m_Manager.m_MonsterCounts.empty());
}

// One pilot, the quests that pilot holds as number and state, and the requirement text to try.
// Name becomes part of the test's name, so it must be unique and made of letters and digits.
struct StartCase
{
    const char* Name;
    uint16_t UnitKind;
    uint8_t Level;
    int16_t Stat;
    std::vector<std::pair<int32_t, uint8_t>> PlayerQuests;
    std::string Requirement;
    bool CanStart;
};

class QuestStartCases : public testing::TestWithParam<StartCase>
{
};

// Builds a one-quest script around the requirement and asks whether the pilot may start it. The
// fixture has no set-up of its own, so the process-wide settings are reset here.
TEST_P(QuestStartCases, FollowTheStartRequirements)
{
    const StartCase& test = GetParam();
    SetQuestScriptEcho(false);
    g_QuestUserVariables.Clear();
    CQuestManager manager;
    FakeQuestServices services;
    services.SetPilot(test.UnitKind, test.Level, test.Stat);
    manager.SetServices(&services);
    // The first text takes the place of the definitions. A blank one will do, as no case uses a $
    // name.
    manager.CompileQuestTexts(
        {"\n", "quest(1) { START_REQ { QUEST_INDEX = 1; " + test.Requirement + " }; };\n"});
    for (const auto& [number, state] : test.PlayerQuests)
        manager.AddCharacterQuest(characterQuest(number, state));
    // Stops a case whose requirement text fails to compile before the null result is dereferenced
    // below.
    ASSERT_NE(manager.FindQuestInfo(1), nullptr);
    EXPECT_EQ(manager.CanStartQuest(*manager.FindQuestInfo(1)), test.CanStart);
}

// Unit kinds match on a shared bit: 240 is 0xF0, so 0x0010 passes and 0x0001 does not. A minimum
// is inclusive, as stat 5 passes (5 ~). A quest already in progress passes whatever its
// requirements, so level 1 gets by a minimum of 50, and a completed quest may be started again.
const StartCase kStartCases[] = {
    {"NoRequirements", 0x0010, 1, 0, {}, "", true},
    {"UnitKindSharesABit", 0x0010, 1, 0, {}, "S_REQ_UNIT_KIND = 240;", true},
    {"UnitKindSharesNoBit", 0x0001, 1, 0, {}, "S_REQ_UNIT_KIND = 240;", false},
    {"LevelBelowMinimum", 0x0001, 9, 0, {}, "S_REQ_LEVEL = (10 ~ 20);", false},
    {"LevelAboveMaximum", 0x0001, 21, 0, {}, "S_REQ_LEVEL = (10 ~ 20);", false},
    {"MaximumZeroMeansNoMaximum", 0x0001, 99, 0, {}, "S_REQ_LEVEL = (5 ~ 0);", true},
    {"StatOutOfRange", 0x0001, 1, 4, {}, "S_REQ_SOUL_PART = (5 ~);", false},
    {"StatInRange", 0x0001, 1, 5, {}, "S_REQ_DODGE_PART = (5 ~);", true},
    {"RequiredQuestOnlyTaken", 0x0001, 1, 0, {{7, QUEST_STATE_IN_PROGRESS}}, "S_REQ_QUEST_INDEX = 7;", false},
    {"RequiredQuestCompleted", 0x0001, 1, 0, {{7, QUEST_STATE_COMPLETED}}, "S_REQ_QUEST_INDEX = 7;", true},
    {"ReceivedQuestInAnyState",
     0x0001,
     1,
     0,
     {{8, QUEST_STATE_IN_PROGRESS}},
     "S_REQ_RECV_QUEST_INDEX = 8;",
     true},
    {"ReceivedQuestMissing", 0x0001, 1, 0, {}, "S_REQ_RECV_QUEST_INDEX = 8;", false},
    {"InProgressNeedsNothingElse",
     0x0001,
     1,
     0,
     {{1, QUEST_STATE_IN_PROGRESS}},
     "S_REQ_LEVEL = (50 ~);",
     true},
    {"CompletedIsNotExcluded", 0x0001, 1, 0, {{1, QUEST_STATE_COMPLETED}}, "", true},
};

INSTANTIATE_TEST_SUITE_P(Requirements, QuestStartCases, testing::ValuesIn(kStartCases),
                         [](const testing::TestParamInfo<StartCase>& info)
                         { return std::string(info.param.Name); });

TEST_F(QuestManagerTest, NpcListsQuestsItGivesAndThoseFinishedThereWithTheItems)
{
    m_Manager.AddCharacterQuest(characterQuest(30, QUEST_STATE_IN_PROGRESS));
    m_Manager.AddCharacterQuest(characterQuest(10, QUEST_STATE_IN_PROGRESS));

    // Quest 30 is both given and finished by NPC 500, so it qualifies twice and must still be
    // listed once.
    m_Manager.FillQuestList(500);
    EXPECT_EQ(m_Services.QuestList, (std::vector<int32_t>{10, 30})); // each once

    m_Services.Items = {{7001, 2}};
    m_Manager.FillQuestList(600);
    EXPECT_TRUE(m_Services.QuestList.empty()); // 20 needs 10 completed; 10 lacks item 7002
    // More of an item than required is fine: five of 7001 cover the need for 2. Quest 20 stays out
    // because quest 10 is only in progress, not completed.
    m_Services.Items = {{7001, 5}, {7002, 1}};
    m_Manager.FillQuestList(600);
    EXPECT_EQ(m_Services.QuestList, (std::vector<int32_t>{10}));
    EXPECT_TRUE(m_Services.FatalTexts.empty());
}

// A quest in progress that the archive lacks means the archive is broken: listing an NPC's quests
// ends the program with its text.
TEST_F(QuestManagerTest, AQuestInProgressWithoutDefinitionEndsTheProgram)
{
    m_Manager.AddCharacterQuest(characterQuest(77, QUEST_STATE_IN_PROGRESS));
    m_Manager.AddCharacterQuest(characterQuest(30, QUEST_STATE_IN_PROGRESS));
    std::vector<std::string> lines;
    orv::SetDebugLineHook([&](std::string_view line) { lines.emplace_back(line); });
    // Quest 77 has no tie to NPC 600; any undefined quest in progress is enough to trigger the
    // exit, whichever NPC is asked about. The debug line names the quest number.
    m_Manager.FillQuestList(600);
    EXPECT_EQ(m_Services.FatalTexts, std::vector<std::string>{"资源不正常,请重新安装游戏程序"});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("77"), std::string::npos);
    EXPECT_EQ(m_Manager.GetFirstProgressQuest(), m_Manager.FindQuestInfo(30)) << "elsewhere it is skipped";
}

TEST_F(QuestManagerTest, AvailableQuestsNameTheirNpcBuildingAndMap)
{
    BUILDINGNPC_INFO building = MakeBuildingNpcInfo(1, 2001, 500, 2001);
    // Writes the names straight into the record's text fields by byte offset. The lengths count
    // two bytes for a Chinese character, so the building text takes 4 and the NPC text 4 + 2 = 6,
    // without a terminator.
    std::memcpy(reinterpret_cast<char*>(&building) + 4, "大楼", 4);
    std::memcpy(reinterpret_cast<char*>(&building) + 52, "NPC 甲", 6);
    MAP_INFO city = MakeMapInfo(2001);
    std::memcpy(reinterpret_cast<char*>(&city) + 6, "城市", 4);
    COmiWriter omi;
    omi.AddBlock(OMI_BUILDINGNPC_INFO, std::vector<BUILDINGNPC_INFO>{building});
    CInfoCacheFixture cache;
    // The map block goes into a copy of the writer, so omi itself keeps only the buildings and can
    // be loaded again below without any map.
    cache.Load(COmiWriter(omi).AddBlock(OMI_MAP_INFO, std::vector<MAP_INFO>{city}));
    ASSERT_TRUE(cache.loaded);
    // A completed quest may be started again, yet it is left out of the available list, which
    // holds only quests the player has no record of.
    m_Manager.AddCharacterQuest(characterQuest(30, QUEST_STATE_COMPLETED));

    m_Manager.UpdateAvailableQuests();
    // 30 is taken, 20 needs 10 completed, and no building holds NPC 600.
    ASSERT_EQ(m_Manager.GetAvailableQuests().size(), 1u);
    // Refers into the manager's list, so it is read before the next update rebuilds that list.
    const AVAILABLE_QUEST& entry = m_Manager.GetAvailableQuests()[0];
    EXPECT_EQ(entry.QuestIndex, 10);
    EXPECT_STREQ(entry.NpcText, "NPC 甲");
    EXPECT_STREQ(entry.MapName, "城市");
    EXPECT_STREQ(entry.QuestName, "收集");
    EXPECT_STREQ(entry.BuildingText, "大楼");
    EXPECT_EQ(entry.NpcKey, 500);

    cache.Load(omi); // the building's map has no record now
    m_Manager.RemoveCharacterQuest(30);
    m_Manager.UpdateAvailableQuests();
    // With its record removed, quest 30 is available again and follows quest 10 in number order. A
    // missing map record leaves the map name empty and does not drop the quest.
    ASSERT_EQ(m_Manager.GetAvailableQuests().size(), 2u);
    EXPECT_EQ(m_Manager.GetAvailableQuests()[1].QuestIndex, 30);
    EXPECT_STREQ(m_Manager.GetAvailableQuests()[0].MapName, "");
}

TEST_F(QuestManagerTest, SecondTimeLimitedQuestIsRefusedWithAMessageLine)
{
    // Quests 30 and 20 both have a time limit, of 10 and 5 minutes, and only one such quest may
    // run at a time.
    m_Manager.AddCharacterQuest(characterQuest(30, QUEST_STATE_IN_PROGRESS));
    EXPECT_EQ(m_Manager.RequestQuestStart(20, 0, 0, nullptr), 0);
    ASSERT_EQ(m_Services.Messages.size(), 1u);
    EXPECT_EQ(m_Services.Messages[0].Text, "目前正在进行另外一个时间限制的任务");
    EXPECT_EQ(m_Services.Messages[0].Colour, 0xFFF6u);
    EXPECT_EQ(m_Services.Messages[0].Kind, 10);

    m_Manager.RequestQuestStart(10, 0, 0, nullptr); // no time limit: sent without a line
    // Once quest 30 is gone nothing conflicts with the limit of quest 20, so the message count
    // stays at the one from the refusal.
    m_Manager.RemoveCharacterQuest(30);
    m_Manager.RequestQuestStart(20, 0, 0, nullptr);
    EXPECT_EQ(m_Services.Messages.size(), 1u);
}

TEST_F(QuestManagerTest, StartRequestBodyCarriesPositionAndText)
{
    m_Services.Position[0] = 1234.9f;
    m_Services.Position[1] = -5.7f;
    m_Services.Position[2] = 40000.0f;
    MSG_FC_QUEST_REQUEST_START body =
        m_Manager.MakeStartRequest(20, 1, 2, "COUPON-0123456789-0123456789-XYZ");
    // Reads the fields back in wire order: 4 + 1 + 1 + 3 * 2 + 30 + 2 = 44 bytes. Nothing may
    // remain, which catches unwanted padding in the struct.
    orv::ByteReader reader(&body, sizeof(body));
    EXPECT_EQ(reader.read<int32_t>(), 20);
    EXPECT_EQ(reader.read<uint8_t>(), 1);
    EXPECT_EQ(reader.read<uint8_t>(), 2);
    // Coordinates lose their fraction toward zero, so 1234.9 gives 1234 and -5.7 gives -5, not -6.
    EXPECT_EQ(reader.read<int16_t>(), 1234);
    EXPECT_EQ(reader.read<int16_t>(), -5);
    // 40000 does not fit 16 signed bits and wraps to -25536 instead of being clamped to 32767.
    EXPECT_EQ(reader.read<int16_t>(), int16_t(40000 - 65536));
    // The text has 32 characters and the field 30, so the last two are cut and no terminator fits.
    EXPECT_EQ(reader.readFixedString(30), std::string("COUPON-0123456789-0123456789-XYZ").substr(0, 30));
    EXPECT_EQ(reader.read<uint16_t>(), 0);
    EXPECT_EQ(reader.remaining(), 0u);

    // A null text is allowed and leaves the field all zero.
    MSG_FC_QUEST_REQUEST_START plain = m_Manager.MakeStartRequest(20, 0, 0, nullptr);
    EXPECT_EQ(std::string(plain.Text, 30), std::string(30, '\0'));
}

TEST_F(QuestManagerTest, SuccessRequestBodyCountsSpentSeconds)
{
    m_Services.Position[0] = 10.5f;
    m_Services.Countdown = 100.5f;
    MSG_FC_QUEST_REQUEST_SUCCESS body = m_Manager.MakeSuccessRequest(30, 3);
    // The body is 4 + 4 + 4 + 3 * 2 + 2 = 20 bytes.
    orv::ByteReader reader(&body, sizeof(body));
    EXPECT_EQ(reader.read<int32_t>(), 30);
    EXPECT_EQ(reader.read<int32_t>(), 3);
    EXPECT_EQ(reader.read<int32_t>(), 499); // 600 - 100.5, truncated
    EXPECT_EQ(reader.read<int16_t>(), 10);
    EXPECT_EQ(reader.read<int16_t>(), 0);
    EXPECT_EQ(reader.read<int16_t>(), 0);
    EXPECT_EQ(reader.read<uint16_t>(), 0);
    EXPECT_EQ(reader.remaining(), 0u);

    // Quest 10 has no time limit, so the sum is 0 - 30 and the signed field carries -30.
    m_Services.Countdown = 30.0f;
    EXPECT_EQ(m_Manager.MakeSuccessRequest(10, 0).SpentSeconds, -30);
    // A quest number without a definition is refused with 0.
    EXPECT_EQ(m_Manager.RequestQuestSuccess(12345, 0), 0);
    EXPECT_EQ(m_Manager.RequestQuestSuccessCheck(12345, 0), 0);
}

// On success the talk comes from the finishing NPC when that differs from the giver, otherwise
// from the giver; on failure it is the giver's fail talk.
TEST_F(QuestManagerTest, RewardLinesFollowTheTalkOfTheRightNpc)
{
    m_Manager.ShowQuestRewards(true, 30, 1500);
    EXPECT_EQ(m_Services.MissionGoal, "well done"); // same NPC gives and finishes: the giver's talk
    std::vector<std::string> texts;
    for (const auto& message : m_Services.Messages)
    {
        texts.push_back(message.Text);
        EXPECT_EQ(message.Colour, 0xFF00u);
        EXPECT_EQ(message.Kind, 10);
    }
    // A reward of zero gets no line, which is why the fame of quest 30 is absent. The 1500
    // experience comes from the argument, not from the quest's script.
    EXPECT_EQ(texts, (std::vector<std::string>{"奖励属性点2已添加", "身份3已添加", "等级1已上升",
                                               "经验值1500已上升"}));

    m_Services.Messages.clear();
    m_Manager.ShowQuestRewards(true, 10, 0);
    EXPECT_EQ(m_Services.MissionGoal, "finisher talk");
    EXPECT_TRUE(m_Services.Messages.empty());

    // A failed quest shows no reward lines, even though experience is passed in.
    m_Manager.ShowQuestRewards(false, 30, 1500);
    EXPECT_EQ(m_Services.MissionGoal, "failed");
    EXPECT_TRUE(m_Services.Messages.empty());

    m_Services.MissionGoal.clear();
    // Without the city window there is nowhere to show the talk, so no goal text is set.
    m_Services.CityWindow = false;
    m_Manager.ShowQuestRewards(true, 30, 1);
    EXPECT_TRUE(m_Services.MissionGoal.empty());
}
} // namespace
