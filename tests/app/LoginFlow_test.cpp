// The pilot's way through the servers against the test server's login flow: login and character
// list, game start under the request lock, the map load, the field, the game end back to the
// list, and the switch to the arena server and back.
#include "ClientServerFixture.h"

#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/SocialWindows.h"
#include "handlers/ArenaManager.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/LoginHandlers.h"
#include "handlers/ServerHandlers.h"
#include "interface/Interface.h"
#include "interface/MessageBox.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "support/FakeWindows.h"
#include "support/FlatMaps.h"
#include "support/PlayerHands.h"
#include "testserver/FlowMessages.h"
#include "testserver/LoginFlow.h"
#include "windows/select/CharacterSelectWindow.h"
#include "windows/social/ChatRoomPage.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace
{
constexpr uint16_t kAsterIndex = 0x0102;
constexpr uint32_t kAsterNumber = 1001;

// "channel: TYPE b0 b1 ..." as the test server logs a message with a body.
std::string LogLine(const char* channel, const char* type, const std::vector<uint8_t>& body)
{
    std::string line = std::string(channel) + ": " + type;
    char hex[4];
    for (uint8_t byte : body)
    {
        std::snprintf(hex, sizeof(hex), " %02x", byte);
        line += hex;
    }
    return line;
}

// The OK button of the open arena-move question (left of the box's middle on its button row);
// {-1, -1} while none is open.
POINT ArenaMoveBoxOk()
{
    constexpr int kArenaMoveBox = 104;
    IMessageBoxes* boxes = faces::Hud() ? faces::Hud()->MessageBoxes() : nullptr;
    POINT ok{-1, -1};
    if (boxes && boxes->HasBox(kArenaMoveBox))
        boxes->ForEachBox(kArenaMoveBox,
                          [&](CMessageBox& box) { ok = {box.m_nX + box.m_nWidth / 2 - 23, box.m_nY + box.m_nHeight - 27}; });
    return ok;
}

// The player picks the first pilot on the select screen: the loading screen takes over.
// The select window's enter sequence: the loading screen, the loading state and the IM login.
void StartWithFirstPilot(CTestApplication& app)
{
    g_pMyGear->Pilot().Replace(g_pCharacterSelectWindow->m_Records[0]);
    g_pInterface->InitLoadingScreen();
    app.ChangeGameState(GAME_STATE_LOADING);
    app.GetHandlers().Login().SendOwnIMLogin();
}
} // namespace

class LoginFlow : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        TEST_SERVER_OPTIONS options;
        options.loginFlow = true;
        StartServer(options);
        // Flat maps; the loading screen also reports the entered map's data file to the server.
        std::string error;
        ASSERT_TRUE(WriteFlatMaps(environment.Dir(), {3002, 3004, 2003}, 64, error)) << error;
    }

    // Records each game state the client passes through.
    void NoteState(CTestApplication& app)
    {
        if (states.empty() || states.back() != app.GetGameState()) states.push_back(app.GetGameState());
    }

    std::vector<int> states;
};

TEST_F(LoginFlow, LoginListGameStartFieldAndGameEndBackToTheList)
{
    int phase = 0;
    int recordsAfterGameEnd = -1;
    // The lock's release asks the mail page for its first page of letter titles: the social
    // windows are fakes for the run, their mail page one that counts the requests.
    struct CountingMailWindow : CFakeMailWindow
    {
        int titleRequests = 0;
        int lastTitlePage = -1;
        void SendLetterRequestTitle(int page) override
        {
            ++titleRequests;
            lastTitlePage = page;
        }
    } mailPage;
    CFakeSocialWindows social;
    social.mailWindowFace = &mailPage;
    faces::Binding<ISocialWindows> socialBinding(social);
    const auto mail = [&]() -> const CountingMailWindow*
    { return faces::Social() == &social ? &mailPage : nullptr; };
    int titleRequestsAtFieldEntry = -1;
    int titleRequestsAtRelease = -1, lastTitlePage = -1;
    Run(
        [&](CTestApplication& app)
        {
            NoteState(app);
            CCharacterSelectWindow* select = g_pCharacterSelectWindow;
            switch (phase)
            {
            case 0: // the list arrives, the first pilot's record with it
                if (app.GetGameState() != GAME_STATE_SELECT || !select ||
                    select->m_Records[0].CharacterUniqueNumber != kAsterNumber)
                    return;
                EXPECT_EQ(select->CountOccupiedSlots(), 3);
                EXPECT_STREQ(select->m_Summaries[1].CharacterName, "Birch");
                EXPECT_EQ(app.GetHandlers().Login().GetAccountUniqueNumber(), CLoginFlow::kAccountNumber);
                StartWithFirstPilot(app);
                phase = 1;
                return;
            case 1: // IM login, game start, map load: the field
                if (app.GetGameState() != GAME_STATE_FIELD) return;
                ASSERT_NE(mail(), nullptr);
                titleRequestsAtFieldEntry = mail()->titleRequests;
                phase = 2;
                return;
            case 2: // the four start replies release the lock
                if (app.GetHandlers().Requests().GetRequestLock().lockedType != 0) return;
                titleRequestsAtRelease = mail()->titleRequests;
                lastTitlePage = mail()->lastTitlePage;
                g_pFieldSocketManager->SendMsg(T_FC_CHARACTER_GAMEEND, nullptr, 0);
                phase = 3;
                return;
            default: // back on the list, the selected pilot's record asked for again
                if (app.GetGameState() != GAME_STATE_SELECT || !select ||
                    select->m_Records[0].CharacterUniqueNumber != kAsterNumber)
                    return;
                recordsAfterGameEnd = select->CountOccupiedSlots();
                Close(app);
            }
        });
    ASSERT_FALSE(timedOut) << "stopped in phase " << phase;
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front());
    EXPECT_EQ(titleRequestsAtFieldEntry, 1) << "the four replies follow the map load in the same read";
    EXPECT_EQ(titleRequestsAtRelease, 1);
    EXPECT_EQ(lastTitlePage, 1);
    EXPECT_EQ(recordsAfterGameEnd, 3);
    // The intro may end before the first frame the test sees.
    if (!states.empty() && states.front() == GAME_STATE_INTRO) states.erase(states.begin());
    EXPECT_EQ(states,
              (std::vector<int>{GAME_STATE_SELECT, GAME_STATE_LOADING, GAME_STATE_FIELD, GAME_STATE_SELECT}));

    // The bodies as the wire formats give them, byte for byte in the server's log.
    const auto log = server->Log();
    auto logged = [&](const std::string& line) { return std::count(log.begin(), log.end(), line); };
    orv::ByteWriter getCharacter;
    getCharacter.write(CLoginFlow::kAccountNumber).write(kAsterNumber);
    EXPECT_EQ(logged(LogLine("field", "T_FC_CHARACTER_GET_CHARACTER", getCharacter.bytes())), 2);
    orv::ByteWriter gameStart;
    gameStart.write(kAsterIndex).write(uint16_t{0}).write(kAsterNumber);
    EXPECT_EQ(logged(LogLine("field", "T_FC_CHARACTER_GAMESTART", gameStart.bytes())), 1);
    orv::ByteWriter imLogin;
    imLogin.writeFixedString("pilot", 20).pad(20).writeFixedString("Aster", 20).writeFixedString("s3cretKey", 33).pad(1);
    EXPECT_EQ(logged(LogLine("im", "T_IC_CONNECT_LOGIN", imLogin.bytes())), 1);
    const std::string fieldLogin = LogLine("field", "T_FC_CONNECT_LOGIN", [] {
        orv::ByteWriter prefix; // the local address follows at 53
        prefix.writeFixedString("pilot", 20).writeFixedString("s3cretKey", 33);
        return prefix.release();
    }());
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [&](const std::string& line) { return line.rfind(fieldLogin, 0) == 0; }),
              1);
    EXPECT_EQ(logged("field: T_FC_CHARACTER_GAMEEND"), 1);
    // The loaded map's file reported once: map and channel words, size and digest (40 bytes).
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line)
                            {
                                const std::string type = "field: T_FC_INFO_GET_CURRENT_MAP_INFO";
                                return line.rfind(type + " ", 0) == 0 && line.size() == type.size() + 40 * 3;
                            }),
              1);
}

TEST_F(LoginFlow, ArenaSwitchGoesThereAndADroppedArenaConnectionReturnsThePilot)
{
    int phase = 0;
    std::vector<int> arenaStates;
    std::string arenaName;
    std::string arenaMoveText;
    PlayerHands hands;
    Run(
        [&](CTestApplication& app)
        {
            const int arenaState = app.GetHandlers().ArenaSwitch().GetArenaState();
            if (arenaStates.empty() || arenaStates.back() != arenaState) arenaStates.push_back(arenaState);
            switch (phase)
            {
            case 0:
                if (app.GetGameState() != GAME_STATE_SELECT || !g_pCharacterSelectWindow ||
                    g_pCharacterSelectWindow->m_Records[0].CharacterUniqueNumber != kAsterNumber)
                    return;
                StartWithFirstPilot(app);
                phase = 1;
                return;
            case 1: // in the field with the arena server's address: the pilot makes a chat room first
            {
                if (app.GetGameState() != GAME_STATE_FIELD ||
                    app.GetHandlers().Requests().GetRequestLock().lockedType != 0 ||
                    app.GetHandlers().ArenaSwitch().GetArenaManager()->GetServerInfo().FieldPort == 0)
                    return;
                std::string error;
                ASSERT_TRUE(server->AddSteps("send im T_IC_CHATROOM_CREATE_OK 09000000\n", error)) << error;
                phase = 10;
                return;
            }
            case 10: // in the room; the arena building connects
            {
                const auto* room = dynamic_cast<const CChatRoomWindow*>(faces::Window<&ISocialWindows::ChatRoomWindow>());
                if (!room || room->GetOwnRoom().RoomNumber != 9) return;
                app.GetHandlers().ArenaSwitch().ConnectArenaServer();
                phase = 2;
                return;
            }
            case 2: // logged in on both arena sockets, the IM link confirmed: the match's room is ready
            {
                const auto log = server->Log();
                if (!g_pIMSocketManager->IsArenaConnected() ||
                    app.GetHandlers().Requests().GetRequestLock().lockedType != 0 ||
                    std::count(log.begin(), log.end(), "arena: T_FC_CONNECT_ARENASERVER_TO_IMSERVER") == 0)
                    return;
                std::string error;
                ASSERT_TRUE(server->AddSteps(std::string("send field T_FC_ARENA_ENTER_ROOM ") + std::string(56, '0') + "\n",
                                             error))
                    << error;
                phase = 3;
                return;
            }
            case 3: // the player confirms the move to the arena in its question box
            {
                const POINT ok = ArenaMoveBoxOk();
                if (ok.x < 0) return;
                faces::Hud()->MessageBoxes()->ForEachBox(104, [&](CMessageBox& box)
                                                         { arenaMoveText = box.GetDisplayText(); });
                hands.Click(ok);
                phase = 4;
                return;
            }
            case 4: // playing in the arena once its start replies came; the arena server drops us
                if (arenaState != ARENA_STATE_PLAYING ||
                    app.GetHandlers().Requests().GetRequestLock().lockedType != 0)
                    return;
                arenaName = g_pMyGear->NameLabel();
                server->CloseClient(ServerChannel::Arena);
                phase = 5;
                return;
            default: // back on the main server with its start replies
                if (arenaState != ARENA_STATE_RETURNED || app.GetGameState() != GAME_STATE_FIELD ||
                    app.GetHandlers().Requests().GetRequestLock().lockedType != 0)
                    return;
                Close(app);
            }
        });
    ASSERT_FALSE(timedOut) << "stopped in phase " << phase;
    EXPECT_TRUE(boxes.empty());
    // Frames sample the states: a short one (a map load) may fall between two of them.
    const std::vector<int> order = {ARENA_STATE_NONE,     ARENA_STATE_CONNECTING, ARENA_STATE_CONFIRMED,
                                    ARENA_STATE_ENTERING, ARENA_STATE_PLAYING,    ARENA_STATE_RETURNING,
                                    ARENA_STATE_RETURNED};
    auto next = order.begin();
    for (int state : arenaStates)
    {
        next = std::find(next, order.end(), state);
        ASSERT_NE(next, order.end()) << "state " << state << " out of order";
    }
    // The confirmed state lasts only until the arena's answers come, within one frame or two.
    for (int state : {ARENA_STATE_CONNECTING, ARENA_STATE_PLAYING, ARENA_STATE_RETURNED})
        EXPECT_NE(std::find(arenaStates.begin(), arenaStates.end(), state), arenaStates.end()) << state;
    EXPECT_EQ(arenaName, "Aster") << "the arena's server suffix is not shown";
    // The countdown in red after the question, as every timed box writes it: no control character.
    const std::string countdown = arenaMoveText.substr(std::min(arenaMoveText.find("\\r"), arenaMoveText.size()));
    EXPECT_TRUE(countdown.starts_with("\\r") && countdown.ends_with("秒后消失\\w")) << arenaMoveText;
    EXPECT_EQ(arenaMoveText.find('\r'), std::string::npos) << arenaMoveText;
    const auto log = server->Log();
    auto logged = [&](const std::string& line) { return std::count(log.begin(), log.end(), line); };
    orv::ByteWriter arenaLogin;
    arenaLogin.write(CLoginFlow::kAccountNumber).write(kAsterNumber).write(kAsterIndex).write(uint16_t{1});
    EXPECT_EQ(logged(LogLine("arena", "T_FC_CONNECT_ARENASERVER_LOGIN", arenaLogin.bytes())), 1);
    EXPECT_EQ(logged("im: T_IC_PARTY_LEAVE_FROM_M_TO_A"), 1) << "the confirmed move leaves the main server's party";
    orv::ByteWriter roomLeave;
    roomLeave.write(uint32_t{9}).writeFixedString("Aster", 20);
    EXPECT_EQ(logged(LogLine("im", "T_IC_CHATROOM_LEAVE", roomLeave.bytes())), 1)
        << "the arena's start leaves the chat room under the main server's name";
    EXPECT_EQ(logged(LogLine("arena", "T_FC_ARENA_ENTER_ROOM_WARP", {0, 0, 0, 0})), 1);
    EXPECT_EQ(logged("arena: T_FC_ARENA_CHARACTER_GAMESTART"), 1);
    EXPECT_EQ(logged(LogLine("field", "T_FC_CHARACTER_READY_GAMESTART_FROM_ARENA_TO_MAINSERVER", {0x02, 0x01})), 1);
    EXPECT_EQ(logged(LogLine("field", "T_FC_CHARACTER_GAMESTART_FROM_ARENA_TO_MAINSERVER", {0x02, 0x01})), 1);
}

TEST_F(LoginFlow, APilotEnteringDeadReportsOnlyTheSwitchOnOfItsDeathMark)
{
    TEST_SERVER_OPTIONS options;
    options.loginFlow = true;
    options.pilotBodyCondition = 0x8; // dead
    StartServer(options);
    int phase = 0;
    Run(
        [&](CTestApplication& app)
        {
            CCharacterSelectWindow* select = g_pCharacterSelectWindow;
            if (phase == 0)
            {
                if (app.GetGameState() != GAME_STATE_SELECT || !select ||
                    select->m_Records[0].CharacterUniqueNumber != kAsterNumber)
                    return;
                StartWithFirstPilot(app);
                phase = 1;
                return;
            }
            if (app.GetGameState() != GAME_STATE_FIELD) return;
            Close(app);
        });
    ASSERT_FALSE(timedOut) << "stopped in phase " << phase;
    // The two energy marks were never on: switching them off says nothing. The death mark is
    // switched on first, with bit 0x1: client index, six zero bytes, the low and high words.
    orv::ByteWriter deathMark;
    deathMark.write(kAsterIndex).pad(6).write(uint32_t{0x8001}).write(uint32_t{0});
    const std::string expected = LogLine("field", "T_FC_CHARACTER_CHANGE_BODYCONDITION", deathMark.bytes());
    server->WaitForLog(expected, 3000);
    const auto log = server->Log();
    std::vector<std::string> reports;
    for (const std::string& line : log)
        if (line.rfind("field: T_FC_CHARACTER_CHANGE_BODYCONDITION", 0) == 0) reports.push_back(line);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), expected);
    // The gauges may then show the energy marks; nothing is switched off.
    const std::string switchOn = " 01";
    for (const std::string& report : reports)
        EXPECT_EQ(report.substr(std::string("field: T_FC_CHARACTER_CHANGE_BODYCONDITION").size() + 8 * 3, 3), switchOn)
            << report;
}

TEST_F(LoginFlow, APilotStartingOnFootEntersTheSampleCityAndAsksForItsBuildings)
{
    TEST_SERVER_OPTIONS options;
    options.loginFlow = true;
    options.pilotsOnFoot = true;
    StartServer(options);
    int phase = 0;
    Run(
        [&](CTestApplication& app)
        {
            NoteState(app);
            CCharacterSelectWindow* select = g_pCharacterSelectWindow;
            if (phase == 0)
            {
                if (app.GetGameState() != GAME_STATE_SELECT || !select ||
                    select->m_Records[0].CharacterUniqueNumber != kAsterNumber)
                    return;
                StartWithFirstPilot(app);
                phase = 1;
                return;
            }
            if (app.GetGameState() != GAME_STATE_CITY) return;
            Close(app);
        });
    ASSERT_FALSE(timedOut) << "stopped in phase " << phase;
    EXPECT_EQ(states.back(), GAME_STATE_CITY);
    // The building list of the map and channel, then the landing on the city's spot.
    orv::ByteWriter buildings;
    buildings.write(uint16_t{2003}).write(SAMPLE_CHANNEL); // the sample city, on its one channel
    orv::ByteWriter landing;
    landing.write(uint16_t{2400}).write(uint16_t{19}).write(uint16_t{2400});
    EXPECT_TRUE(server->WaitForLog(LogLine("field", "T_FC_CITY_GET_BUILDING_LIST", buildings.bytes()), 3000));
    EXPECT_TRUE(server->WaitForLog(LogLine("field", "T_FC_MOVE_LANDING_DONE", landing.bytes()), 3000));
}
