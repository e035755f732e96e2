// The running client's connections: both servers connected at start, keep-alives, lost
// connections, the stall rule, the keyboard of the frame and the sample content.
#include "ClientServerFixture.h"

#include "engine/Keyboard.h"
#include "platform/DebugOut.h"
#include "platform/InputTranslate.h"
#include "data/QuestScanner.h"
#include "support/SharedSampleContent.h"
#include "ui/ImeContext.h"

namespace
{
const std::string kIMLost = "与聊天服务器连接已结束.游戏即将终止";
const std::string kFieldClosed = "与服务器连接终止.客户端即将终止 (FieldWinSocket WS_CLOSED)";
const std::string kStalled = "客户端无响应，与服务器中断连接";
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

// A dropped field connection ends the client at once (its close notice); a dropped IM connection
// only at the 10-second check, which the loading state leaves to the loading screen.
TEST_F(ClientAgainstServer, LostConnectionEndsTheClientAtOnceOrAtTheTenSecondCheck)
{
    struct CASE
    {
        ServerChannel dropped;
        int state;
        std::string expected; // empty: the client keeps running
        int maxFrames;        // of 0.2 s each, once the client has seen the drop
    };
    const CASE cases[] = {
        {ServerChannel::Field, GAME_STATE_INTRO, kFieldClosed, 2},
        {ServerChannel::Field, GAME_STATE_SELECT, kFieldClosed, 2},
        {ServerChannel::IM, GAME_STATE_SELECT, kIMLost, 52},
        {ServerChannel::IM, GAME_STATE_LOADING, kIMLost, 52},
        {ServerChannel::Field, GAME_STATE_LOADING, "", 0}, // a map load may change field servers
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(std::string(ChannelName(c.dropped)) + " in state " + std::to_string(c.state));
        StartServer();
        boxes.clear();
        connected = false;
        int frames = 0;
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
            EXPECT_LE(frames, c.maxFrames);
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
    ASSERT_TRUE(CopySampleContent(environment.Dir(), error)) << error;
    std::vector<std::string> lines;
    SetQuestScriptEcho(false); // the quest compiler's trace is not about files
    orv::SetDebugLineHook([&](std::string_view line) { lines.emplace_back(line); });
    Run([&](CTestApplication& app) { Close(app); });
    SetQuestScriptEcho(true);
    orv::SetDebugLineHook({});
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(boxes.empty());
    // Missing or unreadable files show as diagnostic lines; the launcher's own line and the note
    // that the tests run without sound are expected.
    for (const auto& line : lines)
        if (line.rfind("FullMode = ", 0) != 0 && line.rfind("sound: ORV_SOUND=none", 0) != 0)
            ADD_FAILURE() << line;
}
