// The city quest counter as a pilot meets it: entering a mission building fills the counter with
// the NPC's quests, a click on a row shows its details and talk, and the buttons accept, finish and
// abandon the quest; every request is read back byte for byte from the test server's log.
#include "windows/city/CityFixture.h"

#include "app/ClientQuestServices.h"
#include "data/QuestManager.h"
#include "faces/MessageBoxes.h"
#include "windows/missions/CityQuestWindow.h"
#include "windows/missions/MissionTestHost.h"

using box_bytes::Cat;
using box_bytes::Le;
using box_bytes::U32;

namespace
{
constexpr int32_t kCityQuestFlowNpc = 103;
constexpr int32_t kCityQuestFlowQuest = 30;
} // namespace

class CityQuestFlow : public CityTest
{
protected:
    void SetUp() override
    {
        CityTest::SetUp();
        quests->SetServices(&services);
        gear.m_vPos = {100.7f, 20.0f, -30.2f};
    }
    void TearDown() override
    {
        quests->SetServices(nullptr);
        CityTest::TearDown();
    }
    CCityQuestWindow* QuestWindow() const { return dynamic_cast<CCityQuestWindow*>(city->GetCityQuestWindow()); }
    // The counter's places on a 1024 x 768 screen.
    void ClickRow(int row) { Click(kX + 60, 768 - 420 + 17 * row + 8); }
    void ClickPrimary() { Click(kX + 370, 768 - 212); }
    void ClickAbandon() { Click(kX + 420, 768 - 212); }
    static constexpr int kX = (1024 - 720) / 2;
    // Where the own craft stands, as the requests carry it.
    static Bytes Position() { return Cat({Le(int16_t{100}), Le(int16_t{20}), Le(int16_t{-30})}); }

    mission_test::CScopedQuests quests{
        "quest(30) { BASIC_INFO { QUEST_INDEX = 30; QUEST_NAME = 'Depot Run'; QUEST_END_TYPE = 3;\n"
        "  QUEST_NPC_INFO { NPC_INDEX = 103; PRE_TALK = 'Take the crates to the depot.'; MID_TALK = 'Back so soon?'; };\n"
        "  C_REQ_MEET_NPC_INFO { NPC_INDEX = 103; };\n"
        "  DESCRIPTION = 'Deliver the crates.'; };\n"
        "  COMPLETION_ACTION { C_PAY_EXPERIENCE = 50; }; };\n"
        "quest(31) { BASIC_INFO { QUEST_INDEX = 31; QUEST_NAME = 'Later'; QUEST_NPC_INFO { NPC_INDEX = 103; }; };\n"
        "  START_REQ { S_REQ_LEVEL = (50 ~); }; };\n"};
    CClientQuestServices services{app};
};

TEST_F(CityQuestFlow, APilotAcceptsFinishesAndAbandonsAtTheCounter)
{
    city->EnterBuilding(BuildingBody(77, 6, "任务中心", kCityQuestFlowNpc, "有工作给你"));
    EXPECT_EQ(city->GetMode(), CITY_MODE_QUEST);
    CCityQuestWindow* counter = QuestWindow();
    ASSERT_NE(counter, nullptr) << "the missions family made the counter for the city";
    ASSERT_EQ(counter->GetQuestCount(), 1) << "the level-50 quest is not offered";
    EXPECT_STREQ(counter->GetQuestName(0), "Depot Run");

    ClickRow(0);
    EXPECT_EQ(counter->GetSelectedRow(), 0);
    EXPECT_STREQ(counter->GetInfoLine(0), "题目 : Depot Run");
    EXPECT_EQ(city->GetPanelLines(),
              (std::vector<std::string>{"Take the crates to the depot.", "", "\\g[任务目标]\\g", "Deliver the crates."}));
    ClickPrimary();
    const Bytes start = Cat({U32(kCityQuestFlowQuest), Bytes{0, 0}, Position(), Bytes(32, 0)});
    EXPECT_EQ(SentBeforeKeepAlive(), (std::vector<Bytes>{Message(T_FC_QUEST_REQUEST_START, start)}))
        << "mission buildings send no entry confirmation; the start carries the craft's place";

    // The server started it: the handler refills the counter, which marks the row running.
    quests.SetState(kCityQuestFlowQuest, QUEST_STATE_IN_PROGRESS);
    g_pQuestManager->FillQuestList(kCityQuestFlowNpc);
    ASSERT_EQ(counter->GetQuestCount(), 1);
    EXPECT_EQ(counter->IsMarkedInProgress(0), 1);
    ClickRow(0);
    EXPECT_EQ(city->GetPanelLines(), (std::vector<std::string>{"Back so soon?"}));
    EXPECT_TRUE(counter->IsPrimaryFinish()) << "finished at the NPC that gave it";
    ClickPrimary();
    const Bytes success = Cat({U32(kCityQuestFlowQuest), U32(0), U32(0), Position(), Bytes(2, 0)});
    EXPECT_EQ(SentBeforeKeepAlive(), (std::vector<Bytes>{Message(T_FC_QUEST_REQUEST_SUCCESS, success)}));

    // Abandoning asks first; the answer sends the discard and the row is no longer marked.
    ClickAbandon();
    IMessageBoxes* boxes = faces::Window<&IHudWindows::MessageBoxes>();
    ASSERT_NE(boxes, nullptr);
    ASSERT_EQ(boxes->HasBox(50), 1);
    boxes->ConfirmTopBox(0);
    EXPECT_EQ(SentBeforeKeepAlive(), (std::vector<Bytes>{Message(T_FC_QUEST_DISCARD_QUEST, U32(kCityQuestFlowQuest))}));
    EXPECT_EQ(counter->IsMarkedInProgress(0), 0);
}
