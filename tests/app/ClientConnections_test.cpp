// The running client against the scripted test server: connecting both servers, keep-alives,
// lost connections, the stall rule, movement reports and batched requests, with time injected.
#include "ClientTestSupport.h"

#include "app/WinMain.h"
#include "engine/Keyboard.h"
#include "engine/Scene.h"
#include "net/FieldSocketManager.h"
#include "net/IMSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/Clock.h"
#include "platform/InputTranslate.h"
#include "platform/MessageBox.h"
#include "testserver/TestServer.h"
#include "samplecontent/SampleContent.h"
#include "platform/DebugOut.h"
#include "ui/ImeContext.h"
#include "windows/hud/FadingImageOverlay.h"
#include "world/MyGear.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace
{
const std::string kFieldLost = "与地图服务器连接已结束. 游戏即将终止";
const std::string kIMLost = "与聊天服务器连接已结束.游戏即将终止";
const std::string kStalled = "客户端无响应，与服务器中断连接";

using Clock = std::chrono::steady_clock;

class ClientAgainstServer : public testing::Test
{
protected:
    void SetUp() override
    {
        orv::SetMessageBoxHook(
            [this](std::string_view text, std::string_view, UINT)
            {
                boxes.emplace_back(text);
                return IDOK;
            });
        StartServer();
    }
    void StartServer()
    {
        server = std::make_unique<CTestServer>(TEST_SERVER_OPTIONS{});
        ASSERT_TRUE(server->Start()) << server->Error();
    }
    void TearDown() override { orv::SetMessageBoxHook({}); }

    // Runs the client against the server; `onFrame` runs after every frame update once both
    // connections are up. A run that has not ended after 10 s of real time is closed.
    int Run(std::function<void(CTestApplication&)> onFrame)
    {
        ArgumentMemory args({"orvclient", "127.0.0.1", std::to_string(server->FieldPort()), "127.0.0.1",
                             std::to_string(server->IMPort()), "pilot", "s3cretKey", "0", "1024", "768",
                             "2"});
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        return RunClient(args.argc(), args.argv(),
                         [&]
                         {
                             auto app = std::make_unique<CTestApplication>();
                             app->onFrame = [&, onFrame](CTestApplication& self)
                             {
                                 if (Clock::now() > deadline)
                                 {
                                     timedOut = true;
                                     PostMessage(self.GetWindow(), WM_CLOSE, 0, 0);
                                 }
                                 else if (connected || (g_pFieldSocketManager->IsConnected() &&
                                                        g_pIMSocketManager->IsConnected() &&
                                                        server->ConnectionCount(ServerChannel::Field) == 1 &&
                                                        server->ConnectionCount(ServerChannel::IM) == 1))
                                 {
                                     connected = true;
                                     onFrame(self);
                                 }
                             };
                             return app;
                         });
    }

    int Count(const std::string& line)
    {
        auto log = server->Log();
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }

    // The field messages of a type the server received, bodies only.
    std::vector<std::vector<uint8_t>> Bodies(uint16_t type)
    {
        std::vector<std::vector<uint8_t>> bodies;
        for (const auto& packet : server->Received(ServerChannel::Field))
            if (packet.size() >= 2 && (packet[0] | (packet[1] << 8)) == type)
                bodies.emplace_back(packet.begin() + 2, packet.end());
        return bodies;
    }

    // Puts the client in flight: field state, a map, an own craft with client index 0x0102.
    static void StartFlying(CTestApplication& app)
    {
        app.ChangeGameState(GAME_STATE_FIELD);
        g_pMyGear->m_Character[0] = 0x02;
        g_pMyGear->m_Character[1] = 0x01;
        g_pMyGear->m_vPos = {100.7f, 20.0f, -30.2f};
    }

    static void Close(CTestApplication& app) { PostMessage(app.GetWindow(), WM_CLOSE, 0, 0); }

    ClientEnvironment environment;
    std::unique_ptr<CTestServer> server;
    std::vector<std::string> boxes;
    bool connected = false;
    bool timedOut = false;
};
} // namespace

TEST_F(ClientAgainstServer, KeepAlivesReachBothServersEveryFifteenSeconds)
{
    int advanced = 0;
    Run(
        [&](CTestApplication& app)
        {
            const int field = Count("field: T_FC_CONNECT_ALIVE");
            const int im = Count("im: T_IC_CONNECT_ALIVE");
            if (field == 2 && im == 2) Close(app);
            if (field == advanced && im == advanced && advanced < 2)
            {
                orv::AdvanceClock(14000);
                EXPECT_EQ(Count("field: T_FC_CONNECT_ALIVE"), advanced) << "not before 15 s";
                orv::AdvanceClock(1000);
                ++advanced;
            }
        });
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(Count("field: T_FC_CONNECT_ALIVE"), 2);
    EXPECT_EQ(Count("im: T_IC_CONNECT_ALIVE"), 2);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ClientAgainstServer, LostConnectionEndsTheClientAtTheTenSecondCheck)
{
    struct CASE
    {
        ServerChannel dropped;
        int state;
        std::string expected; // empty: the client keeps running
    };
    const CASE cases[] = {
        {ServerChannel::Field, GAME_STATE_INTRO, kFieldLost},
        {ServerChannel::IM, GAME_STATE_SELECT, kIMLost},
        {ServerChannel::IM, GAME_STATE_LOADING, kIMLost},
        {ServerChannel::Field, GAME_STATE_LOADING, ""}, // a map load may change field servers
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(std::string(ChannelName(c.dropped)) + " in state " + std::to_string(c.state));
        StartServer();
        boxes.clear();
        connected = false;
        int frames = 0; // of 0.2 s each, once the client has seen the drop
        bool dropped = false;
        Run(
            [&](CTestApplication& app)
            {
                if (!dropped)
                {
                    if (c.state != GAME_STATE_INTRO) app.ChangeGameState(c.state);
                    dropped = server->CloseClient(c.dropped);
                }
                const bool seen = c.dropped == ServerChannel::Field ? !g_pFieldSocketManager->IsConnected()
                                                                    : !g_pIMSocketManager->IsConnected();
                if (!seen) return;
                ++frames;
                orv::AdvanceClock(200);
                if (frames > 120) Close(app);
            });
        EXPECT_FALSE(timedOut);
        if (c.expected.empty())
        {
            EXPECT_TRUE(boxes.empty());
            EXPECT_GT(frames, 120);
        }
        else
        {
            EXPECT_EQ(boxes, std::vector<std::string>{c.expected});
            EXPECT_LE(frames, 52); // the check runs after every 10 s of frame time
        }
    }
}

TEST_F(ClientAgainstServer, StalledFrameLoopEndsTheClientExceptWhileQuitting)
{
    for (int state : {GAME_STATE_SELECT, GAME_STATE_QUIT})
    {
        StartServer();
        boxes.clear();
        connected = false;
        int frames = 0;
        Run(
            [&](CTestApplication& app)
            {
                if (frames++ == 0)
                {
                    app.ChangeGameState(state);
                    orv::AdvanceClock(30001); // no frame starts meanwhile; timer 1251 is due
                }
                if (frames > 5) Close(app);
            });
        EXPECT_FALSE(timedOut);
        if (state == GAME_STATE_QUIT)
            EXPECT_TRUE(boxes.empty());
        else
            EXPECT_EQ(boxes, std::vector<std::string>{kStalled});
    }
}

TEST_F(ClientAgainstServer, FlyingReportsTheMoveEveryTwoHundredMilliseconds)
{
    int frames = 0;
    Run(
        [&](CTestApplication& app)
        {
            if (frames == 0)
            {
                StartFlying(app);
                g_pScene->m_bMapReady = TRUE;
            }
            if (++frames > 20) Close(app);
            orv::AdvanceClock(200);
        });
    ASSERT_TRUE(server->WaitForLog("field: closed by client", 3000));
    const auto moves = Bodies(T_FC_MOVE);
    EXPECT_GE(moves.size(), 17u);
    EXPECT_LE(moves.size(), 21u);
    for (const auto& body : moves)
    {
        ASSERT_EQ(body.size(), 24u);
        orv::ByteReader reader(body.data(), body.size());
        EXPECT_EQ(reader.read<uint16_t>(), 0x0102);
        const uint16_t covered = reader.read<uint16_t>();
        EXPECT_GT(covered, 200);
        EXPECT_LE(covered, 400);
        reader.skip(2);
        EXPECT_EQ(reader.read<int16_t>(), 100);
        EXPECT_EQ(reader.read<int16_t>(), 20);
        EXPECT_EQ(reader.read<int16_t>(), -30);
        EXPECT_EQ(reader.read<int16_t>(), 0);
        EXPECT_EQ(reader.read<int16_t>(), 0);
        EXPECT_EQ(reader.read<int16_t>(), 1000);
    }
}

TEST_F(ClientAgainstServer, StalledFramesStillReportTheMoveThroughTimer1252)
{
    int frames = 0;
    Run(
        [&](CTestApplication& app)
        {
            if (frames == 0) StartFlying(app); // no map: only the fallback reports
            if (++frames > 6) Close(app);
            orv::AdvanceClock(1500);
        });
    ASSERT_TRUE(server->WaitForLog("field: closed by client", 3000));
    const auto moves = Bodies(T_FC_MOVE);
    EXPECT_GE(moves.size(), 5u);
    for (const auto& body : moves) EXPECT_EQ(body[2] | (body[3] << 8), 200) << "the fallback covers 200 ms";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ClientAgainstServer, PendingRequestsLeaveInFullBuffers)
{
    int frames = 0;
    Run(
        [&](CTestApplication& app)
        {
            if (frames == 0)
            {
                StartFlying(app);
                for (uint16_t i = 0; i < 400; ++i) app.GetPendingPlayerRequests().OtherInfo.push_back(i);
                app.GetPendingPlayerRequests().MoveTargets.push_back(9);
                for (int32_t i = 0; i < 300; ++i) app.GetPendingInfoRequests().Items.push_back(7000000 + i);
            }
            if (++frames > 4) Close(app);
            orv::AdvanceClock(200);
        });
    ASSERT_TRUE(server->WaitForLog("field: closed by client", 3000));
    std::vector<std::pair<uint16_t, size_t>> packets;
    for (const auto& packet : server->Received(ServerChannel::Field))
        packets.emplace_back(static_cast<uint16_t>(packet[0] | (packet[1] << 8)), packet.size());
    const std::vector<std::pair<uint16_t, size_t>> expected = {
        {T_FC_CHARACTER_GET_OTHER_INFO, 1492}, // 373 requests of 4 bytes
        {T_FC_CHARACTER_GET_OTHER_INFO, 27 * 4}, {T_FC_MOVE_TARGET, 4},
        {T_FC_INFO_GET_ITEM_INFO, 1488}, // 248 requests of 6 bytes
        {T_FC_INFO_GET_ITEM_INFO, 52 * 6},
    };
    EXPECT_EQ(packets, expected);
}

TEST_F(ClientAgainstServer, InjectedKeysReachTheKeyboardOfTheFrame)
{
    int frames = 0;
    BYTE seen = 0, afterFocusLoss = 0xFF;
    Run(
        [&](CTestApplication& app)
        {
            ++frames;
            if (frames == 1) orv::InjectKey("F12", orv::KeyAction::Down);
            if (frames == 2) seen = app.GetKeyboard()->IsKeyDown(DIK_F12);
            if (frames == 3) SendMessage(app.GetWindow(), WM_KILLFOCUS, 0, 0);
            if (frames == 4)
            {
                afterFocusLoss = app.GetKeyboard()->IsKeyDown(DIK_F12);
                orv::InjectKey("F12", orv::KeyAction::Up);
                Close(app);
            }
        });
    EXPECT_EQ(seen, 0x80);
    EXPECT_EQ(afterFocusLoss, 0);
}

TEST_F(ClientAgainstServer, OperatorsAskBothServersForStatisticsInFlight)
{
    for (uint16_t accountType : {0x0100, 0x0070})
    {
        StartServer();
        connected = false;
        int frames = 0;
        Run(
            [&](CTestApplication& app)
            {
                if (frames == 0)
                {
                    StartFlying(app);
                    g_pMyGear->m_Character[56] = static_cast<uint8_t>(accountType);
                    g_pMyGear->m_Character[57] = static_cast<uint8_t>(accountType >> 8);
                }
                if (++frames > 130) Close(app); // 26 s of flight
                orv::AdvanceClock(200);
            });
        ASSERT_TRUE(server->WaitForLog("field: closed by client", 3000));
        ASSERT_TRUE(server->WaitForLog("im: closed by client", 3000));
        const int expected = accountType == 0x0100 ? 2 : 0; // after 10 s, then every 15 s
        EXPECT_EQ(Count("field: T_FC_ADMIN_GET_SERVER_STAT"), expected) << accountType;
        EXPECT_EQ(Count("im: T_IC_ADMIN_GET_SERVER_STAT"), expected) << accountType;
    }
}

TEST_F(ClientAgainstServer, CompositionStartsOnlyTheComposingFlagOutsideTheNameInput)
{
    Run(
        [&](CTestApplication& app)
        {
            g_ImeContext.m_bComposing = FALSE;
            app.ChangeGameState(GAME_STATE_SELECT);
            EXPECT_EQ(SendMessage(app.GetWindow(), WM_IME_STARTCOMPOSITION, 0, 0), 0);
            EXPECT_TRUE(g_ImeContext.m_bComposing);
            EXPECT_EQ(SendMessage(app.GetWindow(), WM_IME_COMPOSITION, 0, 0), 0);
            Close(app);
        });
    EXPECT_FALSE(timedOut);
}

TEST_F(ClientAgainstServer, SampleContentHoldsEveryFileTheClientOpensAtStart)
{
    std::string error;
    ASSERT_TRUE(BuildSampleContent(environment.Dir(), error)) << error;
    std::vector<std::string> lines;
    orv::SetDebugLineHook([&](std::string_view line) { lines.emplace_back(line); });
    Run([&](CTestApplication& app) { Close(app); });
    orv::SetDebugLineHook({});
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(boxes.empty());
    // Missing or unreadable files show as diagnostic lines; the launcher's own line is expected.
    for (const auto& line : lines)
        if (line.rfind("FullMode = ", 0) != 0) ADD_FAILURE() << line;
}

TEST_F(ClientAgainstServer, FinaleRunsTheClosingSequenceAndThenCloses)
{
    std::vector<int> states;
    int overlayKind = 0;
    Run(
        [&](CTestApplication& app)
        {
            if (states.empty()) app.ChangeGameState(GAME_STATE_FINALE);
            if (states.empty() || states.back() != app.GetGameState()) states.push_back(app.GetGameState());
            if (app.GetGameState() == GAME_STATE_QUIT && app.GetFadingOverlay())
                overlayKind = app.GetFadingOverlay()->GetKind();
            orv::AdvanceClock(1000); // frames of 0.2 s: 247 s take about 1235 of them
        });
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(states, (std::vector<int>{GAME_STATE_FINALE, GAME_STATE_QUIT, GAME_STATE_CLOSE}));
    EXPECT_EQ(overlayKind, 3);
    EXPECT_TRUE(boxes.empty());
}
