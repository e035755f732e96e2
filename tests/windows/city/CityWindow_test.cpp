// The city window: the bar of building buttons, the panel text, and the building visit as the
// scripted test server sees it (entry, the warehouse's list request, leaving, switching buildings
// without crossing the server's replies).
#include "CityFixture.h"

#include "faces/MessageBoxes.h"
#include "faces/SocialWindows.h"
#include "ui/MessageList.h"
#include "handlers/CityInfoHandlers.h"
#include "handlers/ServerHandlers.h"
#include "windows/city/OptionWindow.h"
#include "windows/city/WarehouseWindow.h"

namespace
{
using namespace box_bytes;

// The bar buttons sit 67 pixels apart around the screen's middle; hidden ones keep their gap.
TEST_F(CityTest, BarButtonsKeepTheirPlacesAndHideByLevel)
{
    for (uint32_t number = 1; number <= 5; ++number) city->AddBuilding(number, static_cast<uint8_t>(number));
    city->AddBuilding(3, 3);
    ASSERT_EQ(city->GetBuildings().size(), 5u) << "a repeated number is not added again";
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(city->BarButtonX(i), 346 + 67 * static_cast<int>(i)) << i;

    struct LEVEL_CASE
    {
        int kind;
        int hiddenBelow;
    };
    const LEVEL_CASE cases[] = {{3, 10}, {4, 10}, {5, 10}, {8, 10}, {11, 10}, {12, 10}, {15, 10},
                                {10, 3}, {13, 8}, {14, 5}, {0, 0}, {16, 0}};
    for (const LEVEL_CASE& c : cases)
    {
        city->AddBuilding(static_cast<uint32_t>(100 + c.kind), static_cast<uint8_t>(c.kind));
        const size_t index = city->GetBuildings().size() - 1;
        for (int level : {c.hiddenBelow - 1, c.hiddenBelow})
        {
            if (level < 0) continue;
            city->UpdateNpcList(level);
            EXPECT_EQ(city->GetBarButtonState(index), level < c.hiddenBelow ? CITY_BUTTON_HIDDEN : CITY_BUTTON_NORMAL)
                << "kind " << c.kind << " level " << level;
        }
    }
    city->UpdateNpcList(20);
    // Press and release on the second button; the first is left alone.
    const int y = 768 - 45;
    const int x = city->BarButtonX(1) + 10;
    city->WndProc(WM_LBUTTONDOWN, 0, At(x, y));
    EXPECT_EQ(city->GetBarButtonState(1), CITY_BUTTON_PRESSED);
    EXPECT_EQ(city->GetBarButtonState(0), CITY_BUTTON_NORMAL);
    city->WndProc(WM_LBUTTONUP, 0, At(x, y));
    EXPECT_EQ(city->GetBarButtonState(1), CITY_BUTTON_HOVER);
}

TEST_F(CityTest, PanelTextSplitsIntoLinesAndTheGoalIsAppended)
{
    city->ShowMissionGoal(std::string(200, 'a').c_str(), 0);
    ASSERT_EQ(city->GetPanelLines().size(), 3u);
    EXPECT_EQ(city->GetPanelLines()[0].size(), 74u);
    city->ShowMissionGoal("goal", 1);
    ASSERT_EQ(city->GetPanelLines().size(), 6u);
    EXPECT_EQ(city->GetPanelLines()[3], "");
    EXPECT_EQ(city->GetPanelLines()[4], "\\g[任务目标]\\g");
    EXPECT_EQ(city->GetPanelLines()[5], "goal");
    city->ShowMissionGoal("", 0);
    EXPECT_TRUE(city->GetPanelLines().empty());
}

// A warehouse visit: the entry answer, the own warehouse's list, the leave button.
TEST_F(CityTest, WarehouseVisitSendsEntryListAndLeave)
{
    city->EnterBuilding(BuildingBody(42, CITY_BUILDING_WAREHOUSE));
    EXPECT_EQ(app.GetGameState(), GAME_STATE_SHOP);
    ASSERT_NE(city->GetCurrentBuilding(), nullptr);
    EXPECT_EQ(city->GetMode(), CITY_MODE_WINDOW);
    ASSERT_NE(city->GetWarehouseWindow(), nullptr);
    EXPECT_EQ(city->GetPanelLines(), (std::vector<std::string>{"欢迎光临"}));
    EXPECT_NE(city->GetNpcImage(), nullptr) << "the NPC's picture from shopnpc.tex";
    EXPECT_EQ(TakeSent(2), (std::vector<Bytes>{Message(T_FC_EVENT_ENTER_BUILDING_OK, Cat({U32(42), U32(0)})),
                                               Message(T_FC_STORE_GET_ITEM, Cat({U32(kAccount), U32(kCharacter),
                                                                                U32(1), U32(1)}))}));

    // The warehouse swallows the mouse until its list has come.
    const int x0 = (1024 - 720) / 2;
    Click(x0 + 660, 768 - 95);
    EXPECT_NE(city->GetCurrentBuilding(), nullptr);
    city->GetWarehouseWindow()->SetItemList();
    // Releasing on the leave button without pressing there leaves nothing.
    city->WndProc(WM_LBUTTONUP, 0, At(x0 + 660, 768 - 95));
    EXPECT_NE(city->GetCurrentBuilding(), nullptr);
    Click(x0 + 660, 768 - 95);
    EXPECT_EQ(city->GetCurrentBuilding(), nullptr);
    EXPECT_EQ(SentBeforeKeepAlive(), (std::vector<Bytes>{Message(T_FC_EVENT_LEAVE_BUILDING, U32(42))}));
    city->LeaveBuilding();
    EXPECT_EQ(city->GetCurrentBuildingNumber(), -1);

    // The second visit reuses the building and its window.
    city->EnterBuilding(BuildingBody(42, CITY_BUILDING_WAREHOUSE));
    EXPECT_EQ(city->GetBuildings().size(), 1u);
    EXPECT_EQ(TakeSent(2).size(), 2u);
}

// The client never asks for building B while the server still has it in building A.
TEST_F(CityTest, SwitchingBuildingsWaitsForTheLeaveConfirmation)
{
    city->EnterBuilding(BuildingBody(7, 99, "A"));
    EXPECT_EQ(SentBeforeKeepAlive(), std::vector<Bytes>{}) << "a kind without a window sends no entry answer";
    city->SendBuildingRequest(7, 8);
    EXPECT_EQ(city->GetPendingBuildingNumber(), 8);
    EXPECT_EQ(SentBeforeKeepAlive(), (std::vector<Bytes>{Message(T_FC_EVENT_LEAVE_BUILDING, U32(7))}));
    city->LeaveBuilding();
    EXPECT_EQ(city->GetPendingBuildingNumber(), -1);
    EXPECT_EQ(SentBeforeKeepAlive(), (std::vector<Bytes>{Message(T_FC_CITY_REQUEST_ENTER_BUILDING, U32(8))}));
    city->RequestWarp();
    EXPECT_EQ(SentBeforeKeepAlive(), (std::vector<Bytes>{Message(T_FC_EVENT_LEAVE_BUILDING, U32(7)),
                                                         Message(T_FC_EVENT_REQUEST_WARP, U16(0x0102))}));
}

// The beginner-guide building is left at once and asks its question; no window, no entry answer.
TEST_F(CityTest, TutorialBuildingLeavesAndAsks)
{
    city->EnterBuilding(BuildingBody(9, 21, "guide"));
    EXPECT_EQ(city->GetMode(), CITY_MODE_GUIDE_QUESTION);
    EXPECT_EQ(city->GetBuildingWindow(21), nullptr);
    IMessageBoxes* boxes = faces::Hud()->MessageBoxes();
    ASSERT_NE(boxes, nullptr);
    EXPECT_TRUE(boxes->HasBox(106));
    EXPECT_EQ(SentBeforeKeepAlive(), (std::vector<Bytes>{Message(T_FC_EVENT_LEAVE_BUILDING, U32(9))}));
}

// Leaving closes the boxes that belong to the building, keeps those that outlive it, and stops
// the game end's countdown with the building's own line.
TEST_F(CityTest, LeaveButtonCancelsBoxesButKeepsTheLastingOnes)
{
    IMessageBoxes* boxes = faces::Hud()->MessageBoxes();
    ASSERT_NE(boxes, nullptr);
    auto* options = dynamic_cast<COptionWindow*>(faces::Window<&ICityWindows::OptionWindow>());
    ASSERT_NE(options, nullptr);
    CMessageList messages;
    app.SetMessageList(&messages);
    const std::shared_ptr<void> unset(nullptr, [this](void*) { app.SetMessageList(nullptr); });
    city->EnterBuilding(BuildingBody(5, 99, "X"));
    options->StartCountdown(1);
    ASSERT_TRUE(boxes->HasBox(81));
    for (int type : {52, 55, 106, 39}) boxes->AddMessageBox("box", type);
    const int x0 = (1024 - 720) / 2;
    city->WndProc(WM_LBUTTONDOWN, 0, At(x0 + 660, 768 - 95));
    EXPECT_TRUE(boxes->HasBox(52));
    EXPECT_TRUE(boxes->HasBox(55));
    EXPECT_FALSE(boxes->HasBox(106));
    EXPECT_FALSE(boxes->HasBox(39));
    EXPECT_FALSE(boxes->HasBox(81));
    EXPECT_FALSE(options->IsCountdownActive());
    const IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>();
    ASSERT_NE(chat, nullptr);
    ASSERT_GT(chat->GetLineCount(), 0u);
    EXPECT_EQ(chat->GetLine(chat->GetLineCount() - 1).text, "取消并结束游戏");
}

// The repeated building list of a map keeps one entry per building number.
TEST_F(CityTest, RepeatedBuildingListsDoNotGrowTheCity)
{
    Bytes list = U32(3);
    for (uint32_t number : {11u, 12u, 13u}) list = Cat({list, U32(number), Bytes{13, 0, 0, 0}});
    for (int repeat = 0; repeat < 3; ++repeat)
        app.GetHandlers().CityInfo().FieldSocketCityGetBuildingListOK(list);
    EXPECT_EQ(city->GetBuildings().size(), 3u);
    EXPECT_EQ(city->GetBarButtonState(0), CITY_BUTTON_NORMAL) << "level 20 sees the warehouse";
}
} // namespace

namespace
{
// A name that fills its field to the end, its last byte a lead byte without its second byte.
TEST_F(CityTest, ServerTextsAreCutOnWholeCharacters)
{
    Bytes body = BuildingBody(3, 99);
    std::memset(body.data() + 4, 'n', 40);
    body[4 + 39] = static_cast<uint8_t>(0xB0);
    std::memset(body.data() + 92, 't', BUILDING_RECORD_SIZE - 92);
    city->EnterBuilding(body);
    ASSERT_NE(city->GetCurrentBuilding(), nullptr);
    EXPECT_EQ(city->GetCurrentBuilding()->Name(), std::string(39, 'n'));
    size_t shown = 0;
    for (const std::string& line : city->GetPanelLines()) shown += line.size();
    EXPECT_LE(shown, BUILDING_RECORD_SIZE - 92) << "the talk text ends with its record";
}
} // namespace

// The interface's pass in the city runs the message boxes' clocks: a timed box runs out there too.
TEST_F(CityTest, TimedBoxesRunOutInTheCity)
{
    app.ChangeGameState(GAME_STATE_CITY);
    IMessageBoxes* boxes = faces::Hud()->MessageBoxes();
    ASSERT_NE(boxes, nullptr);
    boxes->AddMessageBox("box", 39, 0, 0, 2);
    app.SetElapsed(1.5f);
    ui->Tick();
    EXPECT_TRUE(boxes->HasBox(39)) << "half a second left";
    ui->Tick();
    EXPECT_FALSE(boxes->HasBox(39)) << "its two seconds ran out";
}
