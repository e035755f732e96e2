// An arena match as a player goes through it against the scripted test server: the arena building
// entered (which connects the arena server), a team entered, quick-entered and created with the
// city screen's arena buttons, readied on the waiting-room panel, the room entered, the countdown,
// the fight on the score board, the result table and its return button, and the team left with the
// city screen's cancel button; every request read back from the arena server's log with the bodies
// the protocol gives.
#include "windows/account/AccountFixture.h"

#include "core/DateTime.h"
#include "faces/CityWindows.h"
#include "faces/WarWindows.h"
#include "handlers/ArenaManager.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "platform/ByteReader.h"
#include "platform/Clock.h"
#include "windows/war/ArenaOverlay.h"
#include "windows/war/WarWindowHost.h"
#include "windows/war/arena/ArenaCreateWindow.h"
#include "windows/war/arena/ArenaMatchWindows.h"
#include "windows/war/arena/ArenaTeamListWindow.h"

#include <algorithm>

namespace
{
constexpr uint16_t kArenaFlowClientIndex = 0x0777;
constexpr uint16_t kArenaFlowMainIndex = 0x0102;
constexpr int32_t kArenaFlowTeam = 31;

LPARAM ArenaFlowAt(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// The application's host with frames of a fixed length: the match windows count time by it.
class CArenaFlowHost final : public IWarWindowHost
{
public:
    explicit CArenaFlowHost(IWarWindowHost& app) : m_App(app) {}
    void SendField(const CRequest& request) override { m_App.SendField(request); }
    void SendIm(const CRequest& request) override { m_App.SendIm(request); }
    void SendChecked(const CRequest& request, bool im) override { m_App.SendChecked(request, im); }
    bool LockRequest(const MULTI_LOCK_INFO& lock) override { return m_App.LockRequest(lock); }
    int CanSendRequest() override { return m_App.CanSendRequest(); }
    int IsWarInProgress() override { return m_App.IsWarInProgress(); }
    int IsWarInfoShown() override { return m_App.IsWarInfoShown(); }
    uint16_t ArenaClientIndex() override { return m_App.ArenaClientIndex(); }
    void RequestReturnFromArena(int closeOnReturn) override { m_App.RequestReturnFromArena(closeOnReturn); }
    int IsArenaFlagSet(int bit) override { return m_App.IsArenaFlagSet(bit); }
    const CHARACTER_INFO* OwnCharacter() override { return m_App.OwnCharacter(); }
    void AddMessage(const char* text, uint32_t colour, int kind) override { m_App.AddMessage(text, colour, kind); }
    void AddMessageBox(const char* text, int type, int32_t param1, int32_t param2) override
    {
        m_App.AddMessageBox(text, type, param1, param2);
    }
    int HasMessageBox(int type) override { return m_App.HasMessageBox(type); }
    void PlaySound(int number) override { m_App.PlaySound(number); }
    float ElapsedTime() override { return frame; }
    int HasMap(uint16_t map) override { return m_App.HasMap(map); }
    void AnnounceMothership(uint8_t side, int hours, int minutes) override
    {
        m_App.AnnounceMothership(side, hours, minutes);
    }
    void ShowInfluenceMark(int shown) override { m_App.ShowInfluenceMark(shown); }
    int IsGuildCommander() override { return m_App.IsGuildCommander(); }

    float frame = 0.0f;

private:
    IWarWindowHost& m_App;
};
} // namespace

class ArenaFlow : public AccountTest
{
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        orv::FreezeClock(true);
        app.SetFieldSocketManager(&field);
        CArenaManager& manager = *app.GetHandlers().ArenaSwitch().GetArenaManager();
        // Where the main server's game start said the arena server is.
        ARENA_SERVER_INFO info{};
        info.FieldPort = server->ArenaPort();
        std::memcpy(info.FieldAddress, "127.0.0.1", sizeof("127.0.0.1"));
        manager.SetServerAddress(info);
        CHARACTER_INFO arena = gear.Pilot().Record();
        arena.ClientIndex = kArenaFlowClientIndex;
        manager.SetArenaCharacter(arena);
        manager.SetMainServerCharacter(gear.Pilot().Record());
        overlay = dynamic_cast<CArenaOverlay*>(faces::Window<&IWarWindows::ArenaOverlay>());
        ASSERT_NE(overlay, nullptr);
        overlay->RestoreDeviceObjects();
    }
    void TearDown() override
    {
        orv::FreezeClock(false);
        app.SetFieldSocketManager(nullptr);
        g_ArenaServerDateTime = CDateTime();
        AccountTest::TearDown();
    }
    void Dispatch(uint16_t type, const Bytes& body = {})
    {
        const Bytes whole = Message(type, body);
        app.GetHandlers().Connection().DispatchFieldMessage(
            RECEIVED_MESSAGE{type, whole, std::span<const uint8_t>(whole).subspan(2), WM_ARENA_FIELD_SOCKET_NOTIFY});
    }
    // The arena server's requests since the last call.
    std::vector<Bytes> TakeArena(size_t atLeast)
    {
        window.PumpUntil([&] { return server->Received(ServerChannel::Arena).size() >= arenaSeen + atLeast; }, kWait);
        const std::vector<Bytes> all = server->Received(ServerChannel::Arena);
        std::vector<Bytes> fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(arenaSeen, all.size())), all.end());
        arenaSeen = all.size();
        return fresh;
    }
    // Frames of a tenth of a second through the interface's tick of the overlay.
    void Run(float seconds)
    {
        host.frame = 0.1f;
        for (int frame = 0; frame < static_cast<int>(seconds * 10); ++frame) overlay->Tick();
        host.frame = 0.0f;
    }
    void ClickOverlay(int x, int y)
    {
        overlay->WndProc(WM_LBUTTONDOWN, 0, ArenaFlowAt(x, y));
        overlay->WndProc(WM_LBUTTONUP, 0, ArenaFlowAt(x, y));
    }
    // The city screen's arena buttons on the building panel (x0 = 152 on a 1024 x 768 screen).
    void PressCreate() { Click(152 + 600, 768 - 93); }
    void PressApply() { Click(152 + 600, 768 - 116); }
    void PressCancel() { Click(152 + 670, 768 - 116); }
    void PressHurry() { Click(152 + 600, 768 - 140); }

    CArenaOverlay* overlay = nullptr;
    size_t arenaSeen = 0;
    CArenaFlowHost host{WarHost()};
    CScopedWarHost hostBinding{host};
};

TEST_F(ArenaFlow, ATeamIsCreatedReadiedFoughtAndLeft)
{
    // The arena building connects the arena server; its team list asks for the teams once the
    // arena's connections are ready.
    city->EnterBuilding(BuildingBody(18, CITY_BUILDING_ARENA, "竞技场"));
    auto* list = dynamic_cast<CArenaTeamListWindow*>(city->GetArenaTeamListWindow());
    ASSERT_NE(list, nullptr);
    ASSERT_NE(field.GetArenaSocket(), nullptr) << "the entry connects the arena server";
    window.Route(WM_ARENA_FIELD_SOCKET_EVENT, field.GetArenaSocket());
    ASSERT_TRUE(window.PumpUntil([&] { return field.IsArenaConnected() != 0; }, kWait));
    // The arena's field and IM logins (the login flow's test) end with requests allowed again and
    // the team list asked for.
    SetAppRequestEnable(true);
    list->RefreshTeams();
    orv::ByteWriter teams;
    teams.write(uint8_t{1}).write(uint8_t{1}).write(kArenaFlowClientIndex).write(int32_t{-1}); // from the start
    EXPECT_EQ(TakeArena(1), (std::vector<Bytes>{Message(T_FC_ARENA_REQUEST_TEAM, teams.release())}));
    // One open team of four, led by another pilot.
    constexpr int32_t kOtherTeam = 12;
    orv::ByteWriter listed;
    listed.write(int32_t{1}).write(int32_t{1}).write(uint8_t{1}).pad(3);
    listed.write(int32_t{0}).write(int32_t{0}).write(uint8_t{4}).write(uint8_t{1}).write(uint8_t{1}).write(uint8_t{1});
    listed.write(uint8_t{1}).write(uint8_t{100}).pad(2).write(kOtherTeam).writeFixedString("Leader\\arena", 20);
    Dispatch(T_FC_ARENA_REQUEST_TEAM_OK, listed.release());

    // Apply with the team's row chosen: the team entered without a password; hurry: any team.
    Click(152 + 100, 768 - 368 + 5);
    PressApply();
    orv::ByteWriter enter;
    enter.write(uint8_t{1}).write(uint8_t{0}).write(kArenaFlowClientIndex).pad(8).write(kOtherTeam);
    PressHurry();
    EXPECT_EQ(TakeArena(2), (std::vector<Bytes>{Message(T_FC_ARENA_ENTER_TEAM, enter.release()),
                                                Message(T_FC_ARENA_QUICK_ENTER_TEAM)}));

    // Create: the choices, a team of four with a password.
    PressCreate();
    EXPECT_EQ(TakeArena(1), (std::vector<Bytes>{Message(T_FC_ARENA_REQUEST_CREATE_TEAMINFO)}));
    orv::ByteWriter choices;
    choices.write(uint8_t{2}).write(uint16_t{0x0201}).write(uint16_t{0x0401});
    Dispatch(T_FC_ARENA_REQUEST_CREATE_TEAMINFO_OK, choices.release());
    CArenaCreateWindow& create = list->CreateWindow();
    const int cx = create.GetX(), cy = create.GetY();
    Click(cx + 110, cy + 60);
    city->WndProc(WM_LBUTTONDOWN, 0, ArenaFlowAt(cx + 110, cy + 69 + 15 + 3));
    city->WndProc(WM_LBUTTONUP, 0, ArenaFlowAt(cx + 120, cy + 115));
    for (LPARAM key : {0x00020001, 0x00030001, 0x00040001, 0x00050001}) city->WndProc(WM_KEYDOWN, 0, key);
    Click(cx + 150, cy + 175);
    orv::ByteWriter team;
    team.write(uint32_t{1}).write(uint8_t{1}).write(uint8_t{4}).write(kArenaFlowClientIndex).writeBytes("1234", 4).pad(4);
    EXPECT_EQ(TakeArena(1), (std::vector<Bytes>{Message(T_FC_ARENA_CREATE_TEAM, team.release())}));

    // The answer opens the waiting-room panel with the pilot as its member.
    orv::ByteWriter created;
    created.write(uint8_t{1}).write(uint8_t{4}).pad(2).write(kArenaFlowTeam);
    Dispatch(T_FC_ARENA_CREATE_TEAM_OK, created.release());
    TakeArena(1); // the team list asked again
    EXPECT_TRUE(HasLine("必须在2分钟内准备完毕."));
    EXPECT_TRUE(overlay->IsFlagSet(CArenaOverlay::ARENA_FLAG_TEAM));
    // A second team is refused while the pilot waits in this one.
    PressCreate();
    EXPECT_TRUE(HasLine("已进入阿雷纳等待房间。"));
    EXPECT_FALSE(create.IsVisible());
    orv::ByteWriter members;
    members.write(uint8_t{1}).write(uint8_t{1}).write(uint8_t{2}).pad(1).write(kArenaFlowClientIndex);
    members.writeFixedString("Ace\\arena", 20);
    Dispatch(T_FC_ARENA_TEAM_MEMBER_LIST, members.release());

    // Ready, once the three seconds after joining have passed.
    auto* panel = static_cast<CArenaInfoWindow*>(overlay->GetTeamInfoWindow());
    Run(3.5f);
    ClickOverlay(panel->GetX() + 50, panel->GetY() + 245);
    EXPECT_EQ(TakeArena(1), (std::vector<Bytes>{Message(T_FC_ARENA_TEAM_READY_FINISH)}));
    Dispatch(T_FC_ARENA_TEAM_READY, Bytes(8, 0));
    EXPECT_EQ(panel->GetSearchState(), 1);
    EXPECT_TRUE(overlay->IsFlagSet(CArenaOverlay::ARENA_FLAG_TEAM)) << "the panel shows the team waiting";

    // The room: the match clock from the gate, then the countdown and the fight.
    CDateTime gate, now;
    gate.Set(2026, 5, 4, 20, 10, 0);
    now.Set(2026, 5, 4, 20, 9, 0);
    orv::ByteWriter room;
    room.pad(2).write(uint8_t{0}).write(uint8_t{0}).write(uint8_t{10}).pad(7).write(gate).write(now);
    Dispatch(T_FC_ARENA_ENTER_ROOM, room.release());
    EXPECT_EQ(overlay->GetFlags(), 1u << CArenaOverlay::ARENA_FLAG_ROOM);
    EXPECT_FLOAT_EQ(overlay->GetRemainingTime(), 595.0f);
    Dispatch(T_FC_ARENA_ROOM_WAR_START, Bytes(10, 0));
    Run(6.5f);
    EXPECT_EQ(overlay->GetFlags(), 1u << CArenaOverlay::ARENA_FLAG_SCOREBOARD);
    Dispatch(T_FC_ARENA_ROOM_WAR_INFO, {0, 5, 2});
    auto* board = static_cast<CArenaScoreBoard*>(overlay->GetScoreBoard());
    EXPECT_EQ(board->GetScoreB(), 5);
    EXPECT_EQ(board->GetScoreA(), 2);

    // The result: the banner, then the table, whose button sends the pilot back to the city.
    Dispatch(T_FC_ARENA_ROOM_WAR_FINISH_HEADER, Bytes(10, 0));
    orv::ByteWriter row;
    row.write(uint8_t{2}).write(uint8_t{5}).write(uint8_t{1}).write(uint8_t{0}).write(uint16_t{1});
    row.writeFixedString("", 40).writeFixedString("Ace\\arena", 20);
    Dispatch(T_FC_ARENA_ROOM_WAR_FINISH, row.release());
    orv::ByteWriter done;
    done.write(uint8_t{1}).write(uint8_t{2}).pad(26);
    Dispatch(T_FC_ARENA_ROOM_WAR_FINISH_DONE, done.release());
    EXPECT_TRUE(HasLine("时间已到,战斗结束."));
    Run(5.5f);
    EXPECT_EQ(overlay->GetFlags(), 1u << CArenaOverlay::ARENA_FLAG_RESULT);
    // The table is centred: 800 x 540 on 1024 x 768; its button at (670, 34).
    ClickOverlay(112 + 670 + 8, 114 + 34 + 8);
    // The return request, on whichever connection the arena state routes it.
    const Bytes ready = Message(T_FC_CHARACTER_READY_GAMESTART_FROM_ARENA_TO_MAINSERVER, box_bytes::Le(kArenaFlowMainIndex));
    const auto returned = [&]
    {
        long count = 0;
        for (ServerChannel channel : {ServerChannel::Arena, ServerChannel::Field})
        {
            const std::vector<Bytes> all = server->Received(channel);
            count += std::count(all.begin(), all.end(), ready);
        }
        return count;
    };
    EXPECT_TRUE(window.PumpUntil([&] { return returned() > 0; }, kWait));
    EXPECT_EQ(returned(), 1);
    TakeArena(0);

    // Back in the waiting room after the return warp, the pilot leaves the team with the city
    // screen's cancel button.
    overlay->SetFlag(CArenaOverlay::ARENA_FLAG_TEAM, 1);
    PressCancel();
    orv::ByteWriter leave;
    leave.write(uint8_t{1}).write(uint8_t{0}).write(kArenaFlowClientIndex).write(kArenaFlowTeam);
    EXPECT_EQ(TakeArena(1), (std::vector<Bytes>{Message(T_FC_ARENA_REAVE_TEAM, leave.release())}));
    Dispatch(T_FC_ARENA_REAVE_TEAM_OK);
    EXPECT_EQ(overlay->GetTeamNumber(), -1);
    EXPECT_EQ(overlay->GetFlags(), 0u);
}
