/*
 * Drives the client's frame loop through real window messages and checks how it ends, what it
 * shows on a fatal error, and how it behaves with a lost device or a minimised window. Tests act
 * from inside the loop through the onFrame and onIdle callbacks, keyed to frame and idle counts,
 * and judge the results after the loop returns. Tests of the whole start and exit path go through
 * RunWith, which gives the application away, so they copy what they need into captured locals.
 * Those that read the application's counters afterwards keep it and call Create before Run.
 */
#include "ClientTestSupport.h"

#include "app/WinMain.h"
#include "data/InfoCache.h"
#include "engine/Keyboard.h"
#include "platform/D3D9Control.h"
#include "platform/DebugOut.h"
#include "platform/MessageBox.h"
#include "platform/Timer.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

struct MESSAGE_BOX_SEEN
{
    std::string text;
    std::string caption;
};

class MainLoop : public testing::Test
{
protected:
    void SetUp() override
    {
        // Recording the box instead of showing it keeps a run from blocking on user input. The
        // views are copied into strings because the tests read them after the call has returned.
        orv::SetMessageBoxHook(
            [this](std::string_view text, std::string_view caption, UINT)
            {
                m_Boxes.push_back({std::string(text), std::string(caption)});
                return IDOK;
            });
    }
    void TearDown() override
    {
        // The hooks are global and capture the fixture or a test's locals, so they must be gone
        // before the next test.
        orv::SetMessageBoxHook({});
        orv::SetAppStepHook({});
    }

    // Runs the client from the launcher line with a test application made by configure.
    int RunWith(std::function<void(CTestApplication&)> configure)
    {
        // Must outlive RunClient, which reads the argument pointers it hands out.
        ArgumentMemory args(kLauncherLine);
        return RunClient(args.argc(), args.argv(),
                         [&]
                         {
                             auto app = std::make_unique<CTestApplication>();
                             configure(*app);
                             return app;
                         });
    }

    ClientEnvironment m_Environment;
    std::vector<MESSAGE_BOX_SEEN> m_Boxes;
};

} // namespace

TEST_F(MainLoop, RunsInTheIntroStateAndEndsWhenTheWindowCloses)
{
    std::vector<std::string> debugLines;
    // Set before the run so that start-up lines are caught too.
    orv::SetDebugLineHook([&](std::string_view line) { debugLines.emplace_back(line); });
    std::vector<int> states;
    HWND window = nullptr;
    const int exitCode = RunWith(
        [&](CTestApplication& app)
        {
            app.onFrame = [&](CTestApplication& self)
            {
                window = self.GetWindow();
                states.push_back(self.GetGameState());
                // Posted, not sent: the close is handled after this callback returns, and the loop
                // must not run a sixth frame.
                if (self.frames == 5) PostMessage(self.GetWindow(), WM_CLOSE, 0, 0);
            };
        });
    EXPECT_EQ(exitCode, 0);
    // Checked first because all_of below is also true for an empty list.
    ASSERT_EQ(states.size(), 5u);
    EXPECT_TRUE(std::all_of(states.begin(), states.end(), [](int s) { return s == GAME_STATE_INTRO; }));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(m_Boxes.empty());
    // TearDown leaves this hook alone, and it refers to the local debugLines, so it is cleared
    // here.
    orv::SetDebugLineHook({});
    EXPECT_NE(std::find(debugLines.begin(), debugLines.end(), "FullMode = 0\n"), debugLines.end());
    for (const std::string& line : debugLines) EXPECT_EQ(line.find("s3cretKey"), std::string::npos) << line;
}

TEST_F(MainLoop, QuitMessageCodeIsTheExitCode)
{
    auto app = std::make_unique<CTestApplication>();
    app->onFrame = [](CTestApplication& self)
    {
        if (self.frames == 2) PostQuitMessage(7);
    };
    ASSERT_EQ(app->Create(), S_OK);
    EXPECT_EQ(app->Run(), 7);
    // A quit message ends the loop without destroying the window, so the window is closed
    // separately.
    SendMessage(app->GetWindow(), WM_CLOSE, 0, 0);
}

TEST_F(MainLoop, FatalExitShowsTheLastTextOnceAfterTheWindowHasGone)
{
    HWND window = nullptr;
    // Starts as true so that the final check fails if no box ever appears.
    bool windowAliveAtBox = true;
    // Replaces the hook from SetUp, adding a look at the window at the moment the box would open.
    orv::SetMessageBoxHook(
        [&](std::string_view text, std::string_view caption, UINT)
        {
            windowAliveAtBox = IsWindow(window);
            m_Boxes.push_back({std::string(text), std::string(caption)});
            return IDOK;
        });
    const int exitCode = RunWith(
        [&](CTestApplication& app)
        {
            app.onFrame = [&](CTestApplication& self)
            {
                window = self.GetWindow();
                if (self.frames != 3) return;
                // Two calls in one frame: the second text replaces the first, and only one box
                // follows.
                self.FatalExit("与聊天服务器连接已结束.游戏即将终止");
                self.FatalExit("与地图服务器连接已结束. 游戏即将终止");
            };
        });
    EXPECT_EQ(exitCode, EXIT_FATAL);
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0].text, "与地图服务器连接已结束. 游戏即将终止");
    EXPECT_EQ(m_Boxes[0].caption, "Orvonline");
    EXPECT_FALSE(windowAliveAtBox);
}

TEST_F(MainLoop, ResourceErrorOfAnUnknownKindClosesWithoutABox)
{
    const int exitCode = RunWith(
        [&](CTestApplication& app)
        {
            app.onFrame = [](CTestApplication& self)
            {
                // Nothing here posts WM_CLOSE, so the run returns only if the error itself ends
                // the loop.
                if (self.frames == 2) self.ReportResourceError(9);
            };
        });
    EXPECT_EQ(exitCode, EXIT_FATAL) << "a fatal end without a text is still not a success";
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(MainLoop, FatalTextIsCutToItsBufferWithoutSplittingACharacter)
{
    CClientApplication app;
    // One single-byte character, then two-byte ones: 1 + 255 * 2 = 511, so the cut at 511 falls
    // between characters.
    const std::string longText = "x" + std::string(600, '\xB5');
    app.FatalExit(longText.c_str());
    ClientEnvironment::DrainQueue();
    const std::string stored = app.GetFatalMessage();
    EXPECT_EQ(stored.size(), 511u);
    EXPECT_EQ(stored, longText.substr(0, 511));
    // Without the leading byte, 511 would split the 256th pair, so the text stops at 255 * 2 =
    // 510.
    const std::string gbk = std::string(600, '\xB5');
    app.FatalExit(gbk.c_str());
    ClientEnvironment::DrainQueue();
    EXPECT_EQ(std::string(app.GetFatalMessage()).size(), 510u);
    // 0xFF leads no GBK character: it fills the last byte on its own.
    const std::string oddByte = std::string(510, 'a') + "\xFF" + "bb";
    // The literal is built in two pieces because b is a hex digit and would otherwise be read as
    // part of the \xFF escape.
    app.FatalExit(oddByte.c_str());
    ClientEnvironment::DrainQueue();
    EXPECT_EQ(std::string(app.GetFatalMessage()), oddByte.substr(0, 511));
}

TEST_F(MainLoop, LostDeviceStopsRenderingUntilTheResetRestoresIt)
{
    std::vector<std::string> steps;
    int rendersWhenLost = -1;
    int framesWhenLost = -1;
    int rendersAtReset = -1;
    int framesAtReset = -1;
    bool keyboardBlockedWhileLost = false;

    auto app = std::make_unique<CTestApplication>();
    app->onFrame = [&](CTestApplication& self)
    {
        if (self.frames == 3)
        {
            // Installed only now, so the steps recorded start with the device loss and leave out
            // those of creation.
            orv::SetAppStepHook([&](std::string_view step) { steps.emplace_back(step); });
            orv::LoseDevice(self.GetDevice());
        }
        // Three renders beyond the count taken at the reset prove that drawing has resumed.
        if (rendersAtReset >= 0 && self.renders >= rendersAtReset + 3)
        {
            // Removed before closing so that shutdown steps do not enter the list; the checks on
            // its last entry and on deletes depend on this.
            orv::SetAppStepHook({});
            PostMessage(self.GetWindow(), WM_CLOSE, 0, 0);
        }
    };
    app->onIdle = [&](CTestApplication& self)
    {
        // The first idle tick gives the baseline; the second compares against it and only then
        // lets the reset succeed.
        if (self.idleTicks == 1)
        {
            rendersWhenLost = self.renders;
            framesWhenLost = self.frames;
        }
        if (self.idleTicks != 2) return;
        rendersAtReset = self.renders;
        framesAtReset = self.frames;
        keyboardBlockedWhileLost = self.GetKeyboard()->IsBlocked() != FALSE;
        orv::AllowDeviceReset(self.GetDevice());
    };
    ASSERT_EQ(app->Create(), S_OK);
    EXPECT_EQ(app->Run(), 0);

    EXPECT_EQ(rendersAtReset, rendersWhenLost);
    EXPECT_GT(framesAtReset, framesWhenLost) << "frames still move while the device is lost";
    EXPECT_GE(app->idleTicks, 2);
    EXPECT_TRUE(keyboardBlockedWhileLost);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), "invalidate fading overlay");
    const auto firstRestore = std::find(steps.begin(), steps.end(), "restore fading overlay");
    ASSERT_NE(firstRestore, steps.end());
    // The search stops at the first restore, so the release must have come before it.
    EXPECT_EQ(std::find(steps.begin(), firstRestore, "release death tint") != firstRestore, true);
    // No invalidation after the first restore means that the device went through a single reset
    // round.
    EXPECT_EQ(std::find(firstRestore, steps.end(), "invalidate fading overlay"), steps.end());
    EXPECT_EQ(steps.back(), "restore overlay fonts");
    // A reset invalidates and restores objects but must not delete them; rfind at position 0 tests
    // for the prefix.
    EXPECT_EQ(std::count_if(steps.begin(), steps.end(),
                            [](const std::string& s) { return s.rfind("delete", 0) == 0; }),
              0);
}

// A minimised window draws nothing but keeps the idle tick, and with it the server timers,
// running; restored, it draws again.
TEST_F(MainLoop, AMinimisedWindowKeepsTheIdleTickRunningAndDrawsAgainWhenRestored)
{
    auto app = std::make_unique<CTestApplication>();
    int framesWhenMinimised = -1;
    int framesWhenRestored = -1;
    app->onFrame = [&](CTestApplication& self)
    {
        if (self.frames == 3)
        {
            framesWhenMinimised = self.frames;
            // Sent, so the size change is handled inside frame 3. The window itself keeps its
            // size, which lets the idle callback read a usable client area later.
            SendMessage(self.GetWindow(), WM_SIZE, SIZE_MINIMIZED, 0);
        }
        // Minimised at frame 3 and restored with the count still 3, the run closes at frame 5.
        if (framesWhenRestored >= 0 && self.frames == framesWhenRestored + 2) PostMessage(self.GetWindow(), WM_CLOSE, 0, 0);
    };
    app->onIdle = [&](CTestApplication& self)
    {
        if (self.idleTicks != 2) return;
        framesWhenRestored = self.frames;
        RECT client{};
        GetClientRect(self.GetWindow(), &client);
        SendMessage(self.GetWindow(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    };
    ASSERT_EQ(app->Create(), S_OK);
    // Should the idle tick never come, nothing else would end the wait.
    SetTimer(app->GetWindow(), 77, 20000, [](HWND window, UINT, UINT_PTR, DWORD) { PostMessage(window, WM_CLOSE, 0, 0); });
    EXPECT_EQ(app->Run(), 0);
    // Exactly two: the idle tick must not come again once frames are drawn.
    EXPECT_EQ(app->idleTicks, 2);
    EXPECT_EQ(framesWhenRestored, framesWhenMinimised) << "no frame while minimised";
    EXPECT_EQ(app->frames, framesWhenMinimised + 2);
}

TEST_F(MainLoop, UnusableCacheFileEndsTheGameWithItsText)
{
    std::filesystem::remove(m_Environment.Dir() + "/Res-Tex/omi.tex");
    // No callback is set, so only the failed cache load can end this run.
    EXPECT_EQ(RunWith([](CTestApplication&) {}), EXIT_FATAL);
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0].text, INFO_CACHE_FATAL_TEXT);
    EXPECT_EQ(m_Boxes[0].caption, "Orvonline");
}
