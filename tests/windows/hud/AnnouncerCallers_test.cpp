// The announcer and the game main reached as the running client reaches them, with the real
// windows: a warship announced from the server's message, the option window's switch silencing
// it, the nation's city welcome that holds back the nation mission, and the last building kind
// the city window records when the pilot leaves a building.
#include "windows/city/CityFixture.h"
#include "windows/missions/MissionTestHost.h"

#include "core/DateTime.h"
#include "data/InfoCache.h"
#include "data/InfoRequests.h"
#include "faces/CityWindows.h"
#include "faces/MissionWindows.h"
#include "faces/WarWindows.h"
#include "handlers/DispatchTable.h"
#include "handlers/ConnectionHandlers.h"
#include "handlers/ServerHandlers.h"
#include "omiwriter/OmiWriter.h"
#include "support/NullDevice.h"
#include "windows/city/OptionWindow.h"
#include "windows/hud/GameMain.h"
#include "windows/tutorial/OperatorWindow.h"
#include "windows/tutorial/OperatorTalkWindow.h"
#include "windows/tutorial/TutorialGuide.h"

#include <mutex>

namespace
{
class AnnouncerCallers : public CityTest
{
protected:
    void SetUp() override
    {
        CityTest::SetUp();
        // The pictures give the controls their sizes, which the clicks hit.
        app.SetDevice(device.device);
        ui->RestoreGameWindows();
        app.SetInterface(ui.get());
        ui->SetOperatorOption(1);
        announcer = dynamic_cast<COperatorWindow*>(ui->GetOperatorWindow());
        ASSERT_NE(announcer, nullptr);
    }
    void TearDown() override
    {
        g_ServerDateTime = CDateTime();
        app.SetInterface(nullptr);
        app.SetQuestManager(nullptr);
        CityTest::TearDown();
        app.SetDevice(nullptr);
    }
    void Dispatch(uint16_t type, const Bytes& body)
    {
        Bytes whole{static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8)};
        whole.insert(whole.end(), body.begin(), body.end());
        app.GetHandlers().Connection().DispatchFieldMessage(
            RECEIVED_MESSAGE{type, whole, std::span<const uint8_t>(whole).subspan(2), WM_FIELD_SOCKET_NOTIFY});
    }
    std::string TalkText() const
    {
        std::string text;
        for (const std::string& line : announcer->GetTalkWindow()->GetLines()) text += line;
        return text;
    }
    template <class Window>
    void Click(Window& window, int x, int y)
    {
        window.WndProc(WM_LBUTTONDOWN, 0, At(x, y));
        window.WndProc(WM_LBUTTONUP, 0, At(x, y));
    }

    orv::test::NullDevice device;
    COperatorWindow* announcer = nullptr;
    std::recursive_mutex cacheLock;
    INFO_REQUEST_LISTS cacheRequests;
};
} // namespace

// The war information window starts the war's display from the server's warship message and has
// the interface manager announce the warship with the time left.
TEST_F(AnnouncerCallers, AWarshipAppearingIsAnnouncedWithItsTimeLeft)
{
    CInfoCache cache(cacheLock, cacheRequests);
    MONSTER_INFO warship = MakeMonsterInfo(5001, "母舰", 90);
    warship.Carried53 = 10; // the first nation's
    cache.PutMonsterInfo(std::span(reinterpret_cast<const uint8_t*>(&warship), sizeof(warship)));
    g_ServerDateTime.Set(2024, 5, 2, 20, 0, 0);
    // The server's time counts from now, not from when the machine started.
    g_dwServerTimeTick = timeGetTime();
    CDateTime start;
    start.Set(2024, 5, 2, 19, 30, 0);

    orv::ByteWriter body;
    body.write(uint32_t{5001}).write(int32_t{0}).write(uint32_t{0}).write(start).write(uint8_t{1}).write(uint8_t{0}).pad(2);
    Dispatch(T_FC_WAR_BOSS_MONSTER_SUMMON_DATA, body.release());
    EXPECT_TRUE(announcer->IsModeSet(1)) << "the talk box is open";
    EXPECT_NE(TalkText().find("势力战舰在"), std::string::npos) << TalkText();
}

// Switched off and applied, the announcer's open talk box closes at once.
TEST_F(AnnouncerCallers, TheOptionWindowsAnnouncerSwitchSilencesItWhenApplied)
{
    ui->ForwardToOperatorWindow("\\r战前基地战已开始。");
    ASSERT_TRUE(announcer->IsModeSet(1));
    auto* options = dynamic_cast<COptionWindow*>(faces::Window<&ICityWindows::OptionWindow>());
    ASSERT_NE(options, nullptr);
    options->ShowWindow(1);
    const int x = options->GetX(), y = options->GetY();
    Click(*options, x + 304 + 4, y + 496 + 18 * 2 + 4); // the announcer's check box
    EXPECT_TRUE(announcer->IsModeSet(1)) << "nothing changes before the apply button";
    Click(*options, x + 81 + 4, y + 648 + 4);
    EXPECT_EQ(ui->GetOperatorOption(), 0);
    EXPECT_FALSE(announcer->IsModeSet(1));
}

// The nation mission finished on foot in a city: the nation's welcome comes first and the next
// mission waits for it to close.
TEST_F(AnnouncerCallers, TheNationMissionDoneInACityBringsTheNationsWelcomeBeforeTheNextMission)
{
    mission_test::CScopedQuests quests{
        "quest(112) { BASIC_INFO { QUEST_INDEX = 112; QUEST_NAME = 'Nation'; QUEST_KIND = 2; QUEST_END_TYPE = 1;"
        " QUEST_EPISODE_TYPE = 1; }; };\n"
        "quest(113) { BASIC_INFO { QUEST_INDEX = 113; QUEST_NAME = 'Next'; QUEST_KIND = 2; QUEST_END_TYPE = 1;"
        " QUEST_EPISODE_TYPE = 1; }; START_REQ { S_REQ_INFLUENCE_TYPE = 6; }; };\n"};
    quests.SetState(112, 1);
    app.SetQuestManager(&*quests);
    app.SetCityMode(TRUE);
    struct CASE
    {
        uint8_t nation;
        int page;
    } cases[] = {{0x02, 6}, {0x04, 7}};
    for (const CASE& c : cases)
    {
        gear.Pilot().Record().InfluenceType = c.nation;
        announcer->ShowOperator(0, 0, 0);
        orv::ByteWriter result;
        result.write(int32_t{112}).write(uint32_t{1}).pad(4).write(int32_t{0}).write(uint8_t{0}).pad(3);
        result.write(uint32_t{0});
        Dispatch(T_FC_QUEST_REQUEST_SUCCESS_RESULT, result.release());
        EXPECT_TRUE(announcer->IsModeSet(0)) << int(c.nation);
        EXPECT_EQ(announcer->GetGuideWindow()->GetPage(), c.page) << int(c.nation);
        const IMissionWindow* missions = faces::Window<&IMissionWindows::MissionWindow>();
        ASSERT_NE(missions, nullptr);
        EXPECT_EQ(missions->GetPendingPopupQuest(), 113) << int(c.nation);
        quests.SetState(112, 1);
    }
    app.SetCityMode(FALSE);
}

// Leaving a building by its button records its kind in the game main.
TEST_F(AnnouncerCallers, LeavingABuildingRecordsItsKindInTheGameMain)
{
    ASSERT_NE(g_pGameMain, nullptr);
    EXPECT_EQ(g_pGameMain->GetLastBuildingKind(), -1);
    gear.m_nUnitState = UNIT_STATE_LANDED;
    Dispatch(T_FC_EVENT_ENTER_BUILDING, BuildingBody(5, 13, "仓库"));
    Click(*city, (1024 - 720) / 2 + 660, 768 - 95);
    EXPECT_EQ(g_pGameMain->GetLastBuildingKind(), 13);
}

// Inside a building the announcer stands still: its voice waits and its strategic points do not
// count down until the pilot has left.
TEST_F(AnnouncerCallers, InsideABuildingTheAnnouncerStandsStill)
{
    orv::FreezeClock(true);
    app.StepFrame(10);
    g_ServerDateTime.Set(2024, 5, 2, 20, 0, 0);
    g_dwServerTimeTick = timeGetTime();
    announcer->ShowStrategicPointNotice(2002, 2001, "战略点", g_ServerDateTime);
    ASSERT_EQ(announcer->GetStrategicPointCount(), 1);
    ASSERT_STREQ(announcer->GetPendingVoice(), "op_war_point_1_1");

    gear.m_nUnitState = UNIT_STATE_LANDED;
    Dispatch(T_FC_EVENT_ENTER_BUILDING, BuildingBody(9, 9, "补给站"));
    ASSERT_EQ(app.GetGameState(), GAME_STATE_SHOP);
    app.StepFrame(3601 * 1000); // more than the point's hour
    ui->Tick();
    EXPECT_STREQ(announcer->GetPendingVoice(), "op_war_point_1_1") << "no voice inside";
    EXPECT_EQ(announcer->GetStrategicPointCount(), 1) << "the point's hour does not run inside";

    Click(*city, (1024 - 720) / 2 + 660, 768 - 95); // the leave button
    Dispatch(T_FC_EVENT_LEAVE_BUILDING_OK, Bytes(12));
    ASSERT_EQ(app.GetGameState(), GAME_STATE_FIELD);
    app.StepFrame(3601 * 1000);
    ui->Tick();
    EXPECT_STREQ(announcer->GetPendingVoice(), "") << "outside, the voice is handed on";
    EXPECT_EQ(announcer->GetStrategicPointCount(), 0);
    orv::FreezeClock(false);
}
