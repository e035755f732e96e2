// The mission master window's lists, buttons and requests, its scenario list and its map pane.
#include "windows/missions/MissionMasterWindow.h"

#include "data/Item.h"
#include "net/MessageTypes.h"
#include "platform/Cursor.h"
#include "platform/Messages.h"
#include "support/FakeWindows.h"
#include "support/ScopedContentDir.h"
#include "support/ScratchDir.h"
#include "mapwriter/MapFilesWriter.h"
#include "ui/ImageButton.h"
#include "windows/missions/MissionMapWindow.h"
#include "windows/missions/MissionScenarioList.h"
#include "windows/missions/MissionTestHost.h"
#include "windows/missions/MissionWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

using mission_test::CRecordingMissionHost;
using mission_test::CScopedQuests;

namespace
{
std::vector<int32_t> QuestsOf(const std::vector<CMissionMasterWindow::SCENARIO_ENTRY>& section)
{
    std::vector<int32_t> quests;
    for (const auto& entry : section)
        quests.push_back(entry.nQuest);
    return quests;
}

class MissionMaster : public testing::Test
{
protected:
    MissionMaster()
    {
        host.own.Level = 10;
        window.InitDeviceObjects();
    }
    CMissionMasterWindow& Master() { return *window.GetMaster(); }
    bool Shown(int button) { return Master().GetButton(button)->IsShow() != 0; }

    CRecordingMissionHost host;
    CScopedQuests quests{
        // Episode 0 scenarios: one open, two locked behind level 50.
        "quest(10) { BASIC_INFO { QUEST_INDEX = 10; QUEST_NAME = 'Open'; QUEST_KIND = 2; QUEST_PARTYTYPE = 1;\n"
        "  QUEST_NPC_INFO { PRE_TALK = 'Fly.'; }; }; START_ACTION { S_START_MAP_INDEX = 3001; }; };\n"
        "quest(11) { BASIC_INFO { QUEST_INDEX = 11; QUEST_NAME = 'Locked'; QUEST_KIND = 2; }; "
        "START_REQ { S_REQ_LEVEL = (50 ~); }; };\n"
        "quest(12) { BASIC_INFO { QUEST_INDEX = 12; QUEST_NAME = 'Later'; QUEST_KIND = 2; DISCARDABLE_QUEST = FALSE; }; "
        "START_REQ { S_REQ_LEVEL = (50 ~); }; };\n"
        // Normal quests named by number, one two tiers up.
        "quest(20) { BASIC_INFO { QUEST_INDEX = 20; QUEST_NAME = '12.Twelve'; QUEST_KIND = 0; }; };\n"
        "quest(21) { BASIC_INFO { QUEST_INDEX = 21; QUEST_NAME = '3.Three'; QUEST_KIND = 0; }; };\n"
        "quest(22) { BASIC_INFO { QUEST_INDEX = 22; QUEST_NAME = '7.Seven'; QUEST_KIND = 0; }; "
        "START_REQ { S_REQ_LEVEL = (15 ~); }; };\n"
        "quest(23) { BASIC_INFO { QUEST_INDEX = 23; QUEST_NAME = '9.Nine'; QUEST_KIND = 0; }; "
        "START_REQ { S_REQ_LEVEL = (30 ~); }; };\n"
        // An episode-1 scenario.
        "quest(30) { BASIC_INFO { QUEST_INDEX = 30; QUEST_NAME = 'Far'; QUEST_KIND = 2; QUEST_EPISODE_TYPE = 1; }; };\n"};
    CMissionWindow window;
};
} // namespace

TEST_F(MissionMaster, ListsGroupSortAndTierTheQuests)
{
    Master().ApplyFilter(0);
    EXPECT_EQ(QuestsOf(Master().GetSection(0)), (std::vector<int32_t>{10, 11}));
    EXPECT_EQ(QuestsOf(Master().GetSection(1)), (std::vector<int32_t>{21, 22, 20}));
    EXPECT_EQ(QuestsOf(Master().GetSection(3)), (std::vector<int32_t>{30}));
    // The scenario list shows the two episodes; their rows wait behind the headers.
    EXPECT_EQ(Master().GetScenarioList()->CountVisible(), 2);
}

TEST_F(MissionMaster, FiltersKeepSolvedOrUnsolvedQuests)
{
    quests.SetState(21, QUEST_STATE_COMPLETED);
    Master().ApplyFilter(1);
    EXPECT_EQ(QuestsOf(Master().GetSection(1)), (std::vector<int32_t>{21}));
    EXPECT_TRUE(Master().GetSection(0).empty());
    Master().ApplyFilter(2);
    EXPECT_EQ(QuestsOf(Master().GetSection(1)), (std::vector<int32_t>{22, 20}));
}

TEST_F(MissionMaster, ShowingTheRunningQuestInACityOffersGoAndMovesTheHelpButtons)
{
    Master().RestoreDeviceObjects();
    Master().ShowQuest(10);
    EXPECT_TRUE(Shown(CMissionMasterWindow::BUTTON_START));
    EXPECT_FALSE(Shown(CMissionMasterWindow::BUTTON_GO));
    EXPECT_TRUE(Shown(CMissionMasterWindow::BUTTON_FORMATION));
    const float formationX = Master().GetButton(CMissionMasterWindow::BUTTON_FORMATION)->m_fX;
    quests.SetState(10, QUEST_STATE_IN_PROGRESS);
    Master().ShowQuest(10);
    EXPECT_FALSE(Shown(CMissionMasterWindow::BUTTON_START));
    EXPECT_TRUE(Shown(CMissionMasterWindow::BUTTON_GO));
    EXPECT_TRUE(Shown(CMissionMasterWindow::BUTTON_GIVE_UP));
    EXPECT_FLOAT_EQ(Master().GetButton(CMissionMasterWindow::BUTTON_FORMATION)->m_fX, formationX - 126);
    // A locked quest shows why instead of its goals, and no button.
    Master().ShowQuest(11);
    EXPECT_FALSE(Shown(CMissionMasterWindow::BUTTON_START));
    ASSERT_FALSE(Master().GetBodyLines().empty());
    EXPECT_EQ(Master().GetBodyLines()[0], "您的等级不符.执行这个任务需要\\y50等级\\y以上.");
}

// A device reset hides the action buttons, help and formation with them, until a quest is shown
// again.
TEST_F(MissionMaster, ARestoreHidesTheHelpAndFormationButtons)
{
    Master().RestoreDeviceObjects();
    Master().ShowQuest(10);
    ASSERT_TRUE(Shown(CMissionMasterWindow::BUTTON_FORMATION));
    Master().RestoreDeviceObjects();
    EXPECT_FALSE(Shown(CMissionMasterWindow::BUTTON_FORMATION));
    EXPECT_FALSE(Shown(CMissionMasterWindow::BUTTON_HELP));
}

TEST_F(MissionMaster, AbandonAsksOrRefuses)
{
    Master().Abandon(10);
    quests.SetState(12, QUEST_STATE_IN_PROGRESS);
    Master().Abandon(12);
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[0].text, "请选择任务");
    EXPECT_EQ(host.boxes[1].text, "无法放弃相关任务");
    quests->RemoveCharacterQuest(12);
    quests.SetState(10, QUEST_STATE_IN_PROGRESS);
    Master().Abandon(10);
    EXPECT_EQ(host.boxes.back().type, 50);
    EXPECT_EQ(host.boxes.back().param1, 10);
}

TEST_F(MissionMaster, MentorHelpIsAskedAtMostOnceInTenSeconds)
{
    Master().ShowQuest(10);
    host.frame = 0.5f;
    for (int tick = 0; tick < 22; ++tick)
        Master().Tick();
    Master().RequestMentorHelp();
    Master().RequestMentorHelp();
    EXPECT_EQ(host.sent, (std::vector<uint16_t>{T_FC_QUEST_REQUEST_MISSIONMASTER_HELP}));
    EXPECT_EQ(host.lines, (std::vector<std::string>{"\\y申请任务导师援助。\\y"}));
}

TEST_F(MissionMaster, MentorButtonAsksARegisteredMentorElseOpensTheInvitation)
{
    Master().OnMentorButton();
    EXPECT_TRUE(host.boxes.empty());
    host.own.InfoOption = 0x2000;
    Master().OnMentorButton();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].type, 129);
    EXPECT_EQ(host.boxes[0].text, "要解除任务导师吗？ ");
}

TEST(MissionScenarioList, HeadersOpenAndCloseTheirRows)
{
    CRecordingMissionHost host;
    CMissionScenarioList list;
    list.Init(18);
    for (int group = 0; group < 2; ++group)
    {
        list.AddHeader(group, 3 * group, "top", 1);
        for (int section = 0; section < 3; ++section)
        {
            list.AddHeader(group, 3 * group + section, "sub", 0);
            list.AddItem(group, 3 * group + section, 1, "quest", 0xFFFFFF);
        }
    }
    EXPECT_EQ(list.CountVisible(), 2);
    list.SetExpanded(1, 0, 1, 0);
    EXPECT_EQ(list.CountVisible(), 5); // two tops, three closed sections
    list.SetExpanded(1, 1, 0, 0);
    EXPECT_EQ(list.CountVisible(), 6);
    // Opening the episode again closes its sections and hides their quests.
    list.SetExpanded(1, 0, 1, 0);
    EXPECT_EQ(list.CountVisible(), 5);
    list.SetExpanded(0, 0, 1, 0);
    EXPECT_EQ(list.CountVisible(), 2);
}

TEST(MissionMapWindow, WithoutAMapNothingIsListedAndTheTooltipClears)
{
    CRecordingMissionHost host;
    CScopedQuests quests{"quest(40) { BASIC_INFO { QUEST_INDEX = 40; }; COMPLETION_REQ { "
                         "C_REQ_MONSTER = 2001002 (3) AREA 3001 (X 100, Y 20, R 5); }; };\n"};
    CMissionMapWindow map;
    map.InitDeviceObjects();
    map.SetPosition(0, 0, 505, 90);
    host.tooltip = "old";
    EXPECT_EQ(map.OnMouseMove(150, 45), 0);
    EXPECT_EQ(host.tooltip, "");
    // A map the static data does not hold shows nothing but keeps the marks of the quest.
    map.SelectMap(quests->FindQuestInfo(40), 3001);
    EXPECT_EQ(map.GetRecordCount(), 0u);
    ASSERT_EQ(map.GetTargets().size(), 1u);
    EXPECT_EQ(map.GetTargets()[0].nX, (255 - 100) * 2);
    EXPECT_EQ(map.GetTargets()[0].nY, 40);
    map.SelectMap(nullptr, 0);
    EXPECT_EQ(map.GetCurrentMap(), 0);
}

// The application's mission host hands the formation offer to the formation creation window.
TEST(MissionMasterFormation, OfferingAFormationPreparesTheCreationWindowForTheQuest)
{
    CFakeWindows windows;
    CScopedQuests quests{"quest(10) { BASIC_INFO { QUEST_INDEX = 10; QUEST_NAME = 'Convoy'; QUEST_KIND = 2; }; };\n"};
    CMissionWindow window;
    window.InitDeviceObjects();
    window.GetMaster()->ShowQuest(10);
    ResetFaceRecord();
    window.GetMaster()->OfferFormation();
    const std::vector<std::string> calls = TakeFaceCallTexts();
    EXPECT_EQ(FaceCallCount(calls, "IFormationCreateWindow::PrepareMissionFormation(Convoy)"), 1);
    EXPECT_EQ(window.GetMaster()->GetFormationQuest(), 10);
}

namespace
{
// A quest 10 that pays what the completion action names, shown in the master window, and the
// pointer over a slot of its reward strip.
class MissionMasterRewards : public testing::Test
{
protected:
    CMissionMasterWindow& Show(const std::string& pay)
    {
        quests = std::make_unique<CScopedQuests>(
            "quest(10) { BASIC_INFO { QUEST_INDEX = 10; QUEST_NAME = 'Convoy'; QUEST_KIND = 2; }; "
            "COMPLETION_ACTION { " + pay + " }; };\n");
        window.InitDeviceObjects();
        window.RestoreDeviceObjects();
        CMissionMasterWindow& master = *window.GetMaster();
        master.ShowQuest(10);
        left = static_cast<int>(master.GetLeft());
        top = static_cast<int>(master.GetTop());
        return master;
    }
    void Hover(int slot)
    {
        SetCursorPos(left + 303 + 52 * slot + 10, top + 455);
        window.GetMaster()->WndProc(WM_MOUSEMOVE, 0, 0);
        window.GetMaster()->Render();
    }

    CRecordingMissionHost host;
    std::unique_ptr<CScopedQuests> quests;
    CMissionWindow window;
    int left = 0, top = 0;
};
} // namespace

// An item reward under the pointer shows the item windows' tooltip for a kept item of that number
// and count; SPI shows its own text instead.
TEST_F(MissionMasterRewards, AnItemRewardShowsTheItemTooltipUnderItsSlot)
{
    host.AddItem(7001000, "Gun");
    host.AddItem(7000022, "SPI");
    Show("C_PAY_ITEM = 7001000 (2); C_PAY_ITEM = 7000022 (500);");
    Hover(0);
    ASSERT_NE(host.tooltipItem, nullptr);
    EXPECT_EQ(host.tooltipItem->ItemNum, 7001000u);
    EXPECT_EQ(host.tooltipItem->CurrentCount, 2);
    EXPECT_EQ(host.tooltipX, left + 303);
    EXPECT_EQ(host.tooltipY, top + 477);
    CItem* first = host.tooltipItem;
    Hover(0);
    EXPECT_EQ(host.tooltipItem, first) << "the same kept item while the selection stays";
    Hover(1);
    EXPECT_EQ(host.tooltipItem, nullptr) << "money clears the item tooltip";
}

// The value rewards follow the items, each paid value in its own slot with its label and value; an
// unpaid value takes no slot.
TEST_F(MissionMasterRewards, PaidValuesFollowTheItemsWithTheirLabels)
{
    host.AddItem(7001000, "Gun");
    Show("C_PAY_ITEM = 7001000 (2); C_PAY_EXPERIENCE = 500; C_PAY_BONUS_STAT = 3;");
    struct CASE
    {
        int slot;
        const char* text;
    };
    for (const CASE& c : {CASE{1, "经验值:500"}, CASE{2, "奖励属性点:3"}})
    {
        host.gaugeWidth = 0;
        Hover(c.slot);
        EXPECT_EQ(host.gaugeX, left + 303 + 52 * c.slot) << c.text;
        EXPECT_EQ(host.gaugeY, top + 477) << c.text;
        EXPECT_EQ(host.gaugeWidth, static_cast<int>(6.5f * static_cast<float>(std::strlen(c.text)))) << c.text;
    }
    host.gaugeWidth = 0;
    Hover(3);
    EXPECT_EQ(host.gaugeWidth, 0) << "the unpaid level and propensity take no slot";
}

// A map the static data holds: its monsters from the map's object list, two to a row and four rows
// at a time, the marks of the quest on that map, and whether the monster under the pointer attacks
// first.
TEST(MissionMapWindow, ALoadedMapListsItsMonstersMarksTheQuestAndTellsWhoAttacksFirst)
{
    CRecordingMissionHost host;
    ScratchDir dir;
    std::map<int, OBJECT_MODEL_ENTRY> lists;
    for (int32_t monster = 2001001; monster <= 2001011; ++monster) lists[3001].Monsters.push_back(monster);
    std::string error;
    ASSERT_TRUE(WriteObjectModelLists((dir.path() / "Res-Map" / "omd.tex").string(), lists, error)) << error;
    ScopedContentDir content(dir.path());
    MAP_INFO map{};
    map.MapNum = 3001;
    map.TerrainTextureArchive = 3001;
    std::strncpy(reinterpret_cast<char*>(&map) + 6, "试验空域", 39);
    host.maps[3001] = map;
    // Nine listed monsters; the first two attack first (attack types 0 and 3). A monster of attack
    // type 12 and one without a name are never listed.
    for (int i = 1; i <= 11; ++i)
    {
        host.AddMonster(2001000 + i, i == 11 ? "" : ("怪物" + std::to_string(i)).c_str());
        host.monsters[2001000 + i].Level = static_cast<uint8_t>(i);
        host.monsters[2001000 + i].Carried53 = i == 1 ? 0 : i == 2 ? 3 : i == 10 ? 12 : 5;
    }
    CScopedQuests quests{"quest(40) { BASIC_INFO { QUEST_INDEX = 40; }; COMPLETION_REQ { "
                         "C_REQ_MONSTER = 2001001 (3) AREA 3001 (X 100, Y 20, R 5); "
                         "C_REQ_MONSTER = 2001002 (1) AREA 3002 (X 50, Y 50, R 5); "
                         "C_REQ_MONSTER = 2001003 (1) AREA 3001 (X 0, Y 50, R 5); }; };\n"};
    CMissionMapWindow pane;
    pane.InitDeviceObjects();
    pane.SetPosition(0, 0, 505, 90);
    pane.SelectMap(quests->FindQuestInfo(40), 3001);
    ASSERT_EQ(pane.GetRecordCount(), 1u);
    EXPECT_EQ(pane.GetMonsterNames().size(), 9u);
    EXPECT_EQ(pane.GetMonsterNames().front(), "怪物1");
    EXPECT_EQ(pane.GetScrollRange(), 5) << "nine monsters, two to a row";
    ASSERT_EQ(pane.GetTargets().size(), 1u) << "only the mark on this map with both coordinates";
    EXPECT_EQ(pane.GetTargets()[0].nX, (255 - 100) * 2);

    struct CASE
    {
        int x, y;
        int result;
        const char* tip;
    };
    const CASE before[] = {{150, 45, 1, "\\y先攻"},   // slot 0: the first monster
                           {330, 45, 1, "\\y先攻"},   // slot 1: the second
                           {150, 65, 1, "\\y非先攻"}, // slot 2: the third
                           {150, 55, 0, ""}};         // between two rows: the old tip goes
    for (const CASE& c : before)
    {
        host.tooltip = "old";
        EXPECT_EQ(pane.OnMouseMove(c.x, c.y), c.result) << c.x << ", " << c.y;
        EXPECT_EQ(host.tooltip, c.tip) << c.x << ", " << c.y;
    }
    // One row down by the wheel (four rows of five shown, so it goes no further): the first slot
    // now shows the third monster.
    EXPECT_EQ(pane.OnWheel(20, 20, MAKEWPARAM(0, static_cast<WORD>(-120)), 0), 1);
    EXPECT_EQ(pane.OnWheel(20, 20, MAKEWPARAM(0, static_cast<WORD>(-120)), 0), 1);
    EXPECT_EQ(pane.OnWheel(20, 200, MAKEWPARAM(0, static_cast<WORD>(-120)), 0), 0) << "outside the pane";
    host.tooltip = "old";
    EXPECT_EQ(pane.OnMouseMove(150, 45), 1);
    EXPECT_EQ(host.tooltip, "\\y非先攻");
    EXPECT_EQ(pane.OnMouseMove(330, 105), 0) << "the tenth slot of nine monsters is empty";

    pane.SelectMap(quests->FindQuestInfo(40), 3001);
    EXPECT_EQ(pane.GetRecordCount(), 1u) << "the map's record is kept";
    pane.DeleteDeviceObjects();
}
