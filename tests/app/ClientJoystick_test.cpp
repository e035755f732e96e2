// The application's option tables and game controllers: defaults, the controllers it opens at
// start-up, the merged key test, the poll rhythm, the force pulses, the operators' shake key and
// the force restart on focus.
#include "ClientTestSupport.h"

#include "data/OptionRecords.h"
#include "engine/Camera.h"
#include "engine/ForceFeedback.h"
#include "engine/Joystick.h"
#include "engine/Keyboard.h"
#include "platform/Clock.h"
#include "platform/GameController.h"
#include "platform/InputTranslate.h"
#include "platform/MessageBox.h"
#include "interface/Interface.h"
#include "ui/MessageList.h"
#include "support/FakeWindows.h"
#include "world/MyGear.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
using orv::KeyAction;

// Opens the joystick step of the application to the tests, so that they can drive poll rhythm and
// pulse countdowns without running whole frames. The time passed to Update is separate from the
// frozen clock, which only AdvanceClock moves here.
class CJoystickApplication : public CClientApplication
{
public:
    CJoystickApplication() { SetLauncherFields(LoopbackLauncherFields()); }
    // One frame's joystick step after `seconds` of smoothed frame time.
    void Update(float seconds)
    {
        // UpdateJoystick takes no argument and works from this member, so the time has to be
        // stored before the call.
        m_fElapsedTime = seconds;
        UpdateJoystick();
    }
};

orv::INJECTED_CONTROLLER Stick()
{
    // The last number decides about forces: with -1 the stick gets a joystick device but no force
    // feedback device, while the wheel's 2 gives it both. The 8 before it is the button count,
    // against 4 for the wheel, which lets a test tell which of the two was opened.
    return {"Stick", {{1, 1, 0, 0, 0, 0}, 0, 1, 8}, -1};
}

orv::INJECTED_CONTROLLER Wheel()
{
    return {"Wheel", {{1, 1, 0, 0, 0, 0}, 0, 0, 4}, 2};
}

// Runs each test against a frozen clock and injected controllers. A test usually calls Start,
// changes controller state or forces, and reads the result back from the application or from the
// injected force record. The application is kept after Close, so a test can still question it once
// its window is gone.
class ClientJoystick : public testing::Test
{
protected:
    void SetUp() override { orv::FreezeClock(true); }
    void TearDown() override
    {
        // The order matters: the application goes first, while the step hook and the injected
        // controllers it may still use are in place. The hook can write to the fixture's step
        // list, so it is removed before the fixture itself is destroyed.
        Close();
        app.reset();
        orv::SetAppStepHook({});
        orv::EndGameControllerInjection();
        orv::FreezeClock(false);
    }
    // Starts the client with the controllers attached; its configuration names the wanted one,
    // or else the first attached.
    void Start(const std::vector<orv::INJECTED_CONTROLLER>& controllers, const char* wanted = nullptr)
    {
        // Controllers and configuration must be in place before Create, because the devices are
        // opened during start-up. With neither a wanted name nor a controller, the environment's
        // own choice is left alone.
        orv::InjectGameControllers(controllers);
        if (wanted)
            environment.ChooseJoystick(wanted);
        else if (!controllers.empty())
            environment.ChooseJoystick(controllers.front().name);
        app = std::make_unique<CJoystickApplication>();
        // A failed assertion here returns from Start only, and the calling test goes on. Tests
        // that dereference a device therefore depend on start-up having succeeded.
        ASSERT_EQ(app->Create(), S_OK);
    }
    void Close()
    {
        // SendMessage returns only after the window has handled the message, so callers can check
        // the freed state on the next line. The two tests in the condition let TearDown call this
        // again after a test has closed the window itself, or when no window was ever made.
        if (app && IsWindow(app->GetWindow())) SendMessage(app->GetWindow(), WM_CLOSE, 0, 0);
    }
    // The wheel's pulses: each starts well clear of the 100 ms that the controller needs.
    void Pulse(BOOL on, int kind)
    {
        // The clock is frozen and Update does not move it, so without this step two pulses in a
        // row would carry the same time.
        orv::AdvanceClock(200);
        app->StartForceFeedback(on, kind);
    }
    // Binds the stick's first button to the action of the C key and holds or releases it.
    void HoldJoystickC(bool held)
    {
        // Input numbers in the shortcut records are not the indices that GetState takes: the
        // button in rgbButtons[0] is input 16 here, but state 12 in the polling test.
        constexpr int kFirstButtonInput = 16;
        constexpr int kActionOfKeyC = 14;
        *g_pInterface->GetShortcutRecord(kFirstButtonInput) = {kFirstButtonInput, {kActionOfKeyC, -1, -1, -1, -1}};
        // The key map is built from the shortcut records, so it is rebuilt after a record has been
        // written.
        g_pInterface->BuildJoystickKeyMap();
        orv::GAME_CONTROLLER_STATE state = orv::RestingControllerState();
        state.rgbButtons[0] = held ? 0x80 : 0;
        orv::SetInjectedControllerState(0, state);
        // Polling by hand makes the new state visible at once, without waiting for the timed poll
        // in UpdateJoystick. The check allows the call when no controller was opened, as one test
        // does on purpose.
        if (CJoystick* joystick = app->GetJoystickDevice()) joystick->Poll();
    }
    // Reads the record of controller 0, so the wheel has to be the first controller handed to
    // Start.
    static orv::INJECTED_FORCE_RECORD WheelForces() { return orv::GetInjectedForceRecord(0); }
    // Needs an open force feedback device; with the stick alone that pointer is null.
    bool PulseRuns() const { return app->GetForceFeedbackDevice()->IsActive() != 0; }

    // Members are destroyed in reverse order, so the environment and the step list both outlive
    // the application.
    ClientEnvironment environment;
    std::vector<std::string> steps;
    std::unique_ptr<CJoystickApplication> app;
};
} // namespace

TEST_F(ClientJoystick, OptionTablesStartWithTheirDefaultsAndAnswerNothingOnceFreed)
{
    Start({});
    const int32_t switches[GAME_OPTION_SWITCH_COUNT] = {1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < GAME_OPTION_SWITCH_COUNT; ++i) EXPECT_EQ(app->GetOption(i), switches[i]) << i;
    // A value is planted in slot 13 so that the 0 read back must come from the range check and not
    // from an empty slot. The other indices cover values further above the range and below it.
    g_pGameOptionTable[13] = 7;
    for (int index : {13, 24, -1, 1000}) EXPECT_EQ(app->GetOption(index), 0) << index;

    OPTION_LAYOUT_BLOCK block{};
    app->GetLayoutBlockA(&block);
    EXPECT_EQ(block.fScreenWidth, 800.0f);
    EXPECT_EQ(block.fScreenHeight, 600.0f);
    app->GetLayoutBlockB(&block);
    EXPECT_EQ(block.fScreenWidth, 0.0f);
    const OPTION_LAYOUT_BLOCK chat{{1.0f, 2.0f, 30.5f, 40.5f}, 1024.0f, 768.0f};
    app->SetLayoutBlockB(&chat);
    app->GetLayoutBlockB(&block);
    EXPECT_EQ(block.fValues[2], 30.5f);
    EXPECT_EQ(block.fScreenHeight, 768.0f);
    app->GetLayoutBlockA(&block);
    EXPECT_EQ(block.fValues[2], 0.0f) << "block B lies apart from block A";

    ASSERT_NE(g_pJoystickOption, nullptr);
    EXPECT_EQ(app->IsJoystickEnabled(), 1);
    EXPECT_EQ(app->IsForceFeedbackEnabled(), 1);
    EXPECT_EQ(g_pJoystickOption->nOptionWord, 2);
    EXPECT_STREQ(g_pJoystickOption->szKeyFileName, "joystick.joy");
    EXPECT_STREQ(g_pJoystickOption->szDeviceName, "");

    Close();
    EXPECT_EQ(app->GetOption(0), 0);
    // After the close, setters drop their data and getters clear the caller's block. The block
    // still holds the width 800 from the last read and chat offers 1024, so a result of 0 rules
    // out both a stale block and a stored one.
    app->SetLayoutBlockA(&chat);
    app->GetLayoutBlockA(&block);
    EXPECT_EQ(block.fScreenWidth, 0.0f);
    EXPECT_EQ(app->IsJoystickEnabled(), 0);
    app->SetJoystickEnabled(1);
    EXPECT_EQ(app->LoadJoystickConfig(TRUE, TRUE, ""), 0);
    EXPECT_EQ(app->GetJoystickDevice(), nullptr);
}

TEST_F(ClientJoystick, WithoutASuitableControllerThereIsNoDeviceAndNeverForceFeedback)
{
    struct Case
    {
        std::vector<orv::INJECTED_CONTROLLER> controllers;
        const char* wanted;
        bool joystick;
    } cases[] = {{{}, "", false}, {{Stick()}, "", false}, {{Stick()}, "stick", true}};
    for (const Case& c : cases)
    {
        Start(c.controllers, c.wanted);
        EXPECT_EQ(app->GetJoystickDeviceCount(), static_cast<int>(c.controllers.size()));
        EXPECT_EQ(app->GetJoystickDevice() != nullptr, c.joystick) << c.wanted;
        EXPECT_EQ(app->GetForceFeedbackDevice(), nullptr);
        // There are ten name slots whatever is attached. With one controller, slots 1 to 9 give an
        // empty string, while index 10 gives null, so a caller must not treat that result as text.
        for (int i = static_cast<int>(c.controllers.size()); i < 10; ++i)
            EXPECT_STREQ(app->GetJoystickDeviceName(i), "");
        EXPECT_EQ(app->GetJoystickDeviceName(10), nullptr);
        app->StartForceFeedback(TRUE, 3); // nothing to drive, nothing breaks
        // Start assigns a new application to the pointer, and that object would be constructed
        // before the old one is destroyed. Closing and resetting here keeps two applications from
        // being alive at once.
        Close();
        app.reset();
    }
}

TEST_F(ClientJoystick, AMissingWantedControllerLeavesTheNamesForTheSetupWindow)
{
    Start({Stick(), Wheel()});
    // Start had picked the stick as the first controller. Asking for a name that is not attached
    // gives that device up instead of keeping it, and the result is the number of controllers
    // found, not of devices opened.
    EXPECT_EQ(app->LoadJoystickConfig(TRUE, FALSE, "Throttle"), 2);
    EXPECT_EQ(app->GetJoystickDevice(), nullptr);
    EXPECT_STREQ(app->GetJoystickDeviceName(1), "Wheel");
    EXPECT_EQ(app->LoadJoystickConfig(TRUE, TRUE, "wheel"), 2);
    ASSERT_NE(app->GetJoystickDevice(), nullptr);
    EXPECT_EQ(app->GetJoystickDevice()->GetButtonCount(), 4);
    EXPECT_NE(app->GetForceFeedbackDevice(), nullptr);
}

TEST_F(ClientJoystick, StartUpOpensJoystickAndStartedForcesThatTearDownDeletesAfterTheCamera)
{
    orv::SetAppStepHook([this](std::string_view step) { steps.emplace_back(step); });
    Start({Wheel()});
    ASSERT_NE(app->GetJoystickDevice(), nullptr);
    ASSERT_NE(app->GetForceFeedbackDevice(), nullptr);
    EXPECT_EQ(WheelForces().nStarts, 1);
    EXPECT_TRUE(WheelForces().bAcquired);
    // A single wheel counts as two opens, since the joystick and the force feedback device exist
    // side by side. Both must be given back by the close, which the count of 0 below checks.
    EXPECT_EQ(orv::GetInjectedOpenCount(), 2);

    Close();
    EXPECT_EQ(orv::GetInjectedOpenCount(), 0);
    const auto camera = std::find(steps.begin(), steps.end(), "delete CCamera");
    // If the camera step is missing, find returns the end and the distance is 0. The assertion
    // then stops the test before camera + 4 would run past the end.
    ASSERT_GE(std::distance(camera, steps.end()), 4);
    EXPECT_EQ(std::vector<std::string>(camera, camera + 4),
              (std::vector<std::string>{"delete CCamera", "delete CJoystick", "delete CForceFeedback",
                                        "delete CMessageList"}));
}

TEST_F(ClientJoystick, KeysComeFromTheKeyboardAndFromTheJoystickOnlyWhileItIsInUse)
{
    Start({Stick()});
    CKeyboard& keyboard = *app->GetKeyboard();
    orv::InjectWindowEvent(orv::WindowEventKind::FocusGained);
    orv::InjectKey("C", KeyAction::Down);
    keyboard.Poll();
    EXPECT_EQ(app->IsKeyDown(DIK_C), 0x80) << "a held key needs no joystick";
    // The key is released and polled again so that the next answer can only come from the
    // joystick. The values also tell the sources apart: 0x80 from the keyboard, 1 from the
    // joystick.
    orv::InjectKey("C", KeyAction::Up);
    keyboard.Poll();

    HoldJoystickC(true);
    EXPECT_EQ(app->IsKeyDown(DIK_C), 1);
    EXPECT_EQ(app->IsKeyDown(DIK_F12), 0);

    // Each row sets all three switches afresh. Blocked shuts the joystick out at 1 but not at 2,
    // whereas enabled counts as on for 5 just as for 1.
    struct Case
    {
        int blocked;
        int enabled;
        int joystickEnabled;
        int expected;
    } cases[] = {{1, 1, 1, 0}, {2, 1, 1, 1}, {0, 0, 1, 0}, {0, 5, 1, 1}, {0, 1, 0, 0}};
    for (const Case& c : cases)
    {
        keyboard.SetBlocked(c.blocked);
        keyboard.SetEnabled(c.enabled);
        app->SetJoystickEnabled(c.joystickEnabled);
        EXPECT_EQ(app->IsKeyDown(DIK_C), c.expected) << c.blocked << c.enabled << c.joystickEnabled;
    }
}

TEST_F(ClientJoystick, AKeyboardThatCannotBeHadStaysAndStillKeepsTheJoysticksKeysOut)
{
    std::vector<std::string> boxes;
    orv::SetMessageBoxHook(
        [&](std::string_view text, std::string_view, UINT)
        {
            boxes.emplace_back(text);
            return IDOK;
        });
    orv::InjectGameControllers({Stick()});
    environment.ChooseJoystick("Stick");
    app = std::make_unique<CJoystickApplication>();
    // Set up without a window: there is no keyboard to be had.
    app->OneTimeSceneInit();
    // The hook refers to the local list of boxes, so it is removed before the first assertion that
    // could leave the test early.
    orv::SetMessageBoxHook({});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "DirectInput初始化失败.不能使用键盘");
    ASSERT_NE(app->GetKeyboard(), nullptr);
    ASSERT_NE(app->GetJoystickDevice(), nullptr);

    HoldJoystickC(true);
    EXPECT_EQ(app->IsKeyDown(DIK_C), 1) << "every key is up, so the joystick answers";
    app->GetKeyboard()->SetEnabled(0);
    EXPECT_EQ(app->IsKeyDown(DIK_C), 0) << "without the focus the joystick is not asked";
    // Close would do nothing here because there is no window to receive the message, so the
    // cleanup is called directly.
    app->FinalCleanup();
}

TEST_F(ClientJoystick, KeyTestWithoutAJoystickNeverAsksTheMapping)
{
    Start({});
    // The C binding is set up as in the other tests, but no device exists to be polled, so the
    // joystick's side of the key test has nothing to answer with.
    HoldJoystickC(true);
    EXPECT_EQ(app->IsKeyDown(DIK_C), 0);
}

TEST_F(ClientJoystick, JoystickIsPolledEveryThirtyThreeMillisecondsAndChangesShowForOneFrame)
{
    Start({Stick()});
    CJoystick& joystick = *app->GetJoystickDevice();
    orv::GAME_CONTROLLER_STATE state = orv::RestingControllerState();
    state.rgbButtons[0] = 0x80;
    orv::SetInjectedControllerState(0, state);

    app->Update(0.02f);
    EXPECT_EQ(joystick.GetState(12), 0) << "0.02 s: not polled yet";
    // The frame times add up: 0.02 + 0.02 = 0.04 s passes the 0.033 s limit, so this call polls.
    // The next 0.02 s stays below it again, which clears the change flag but keeps the state.
    app->Update(0.02f);
    EXPECT_EQ(joystick.GetState(12), 1);
    EXPECT_EQ(joystick.GetChanged(12), 1);
    app->Update(0.02f);
    EXPECT_EQ(joystick.GetChanged(12), 0) << "the frame between two polls sees no change";
    EXPECT_EQ(joystick.GetState(12), 1);

    // Out of use, the joystick is read only while its setup window is open.
    app->SetJoystickEnabled(0);
    state.rgbButtons[0] = 0;
    orv::SetInjectedControllerState(0, state);
    // Each 0.1 s step is long enough for a poll, so a state still at 1 after the button's release
    // shows that the controller was not read.
    for (int i = 0; i < 3; ++i) app->Update(0.1f);
    EXPECT_EQ(joystick.GetState(12), 1);
    CFakeWindows windows;
    SetFaceAnswer("ICityWindows::IsJoystickSetupOpen", BOOL{TRUE});
    app->Update(0.1f);
    EXPECT_EQ(joystick.GetState(12), 0);
}

TEST_F(ClientJoystick, AStrongerPulseReplacesAWeakerOneAndAWeakerNeverCutsItShort)
{
    Start({Wheel()});
    Pulse(TRUE, 1);
    EXPECT_EQ(WheelForces().nForceChanges, 1);
    EXPECT_EQ(WheelForces().directionX, 8000);
    EXPECT_EQ(WheelForces().directionY, 8000) << "the magnitude goes to both axes";
    app->Update(1.0f);
    Pulse(TRUE, 3);
    // Replacing a running pulse stops it first and then sends the new force, so one stop and one
    // more force change are counted.
    EXPECT_EQ(WheelForces().nStops, 1);
    EXPECT_EQ(WheelForces().nForceChanges, 2);
    EXPECT_EQ(WheelForces().directionX, 10000);

    app->Update(1.0f);
    Pulse(TRUE, 1);
    EXPECT_EQ(WheelForces().nForceChanges, 2) << "a weaker pulse changes nothing";
    EXPECT_EQ(WheelForces().nStops, 1);
    app->Update(1.6f);
    EXPECT_TRUE(PulseRuns()) << "nor renews the countdown: 2.6 s of 3 s";
    // Counted from the start of the kind 3 pulse, 1.0 + 1.6 + 0.5 = 3.1 s have passed, just over
    // its 3 s, and the countdown itself stops the force.
    app->Update(0.5f);
    EXPECT_FALSE(PulseRuns());
    EXPECT_EQ(WheelForces().nStops, 2);
}

TEST_F(ClientJoystick, TheSameKindRenewsTheCountdownAndOffStopsThePulse)
{
    Start({Wheel()});
    Pulse(TRUE, 2);
    app->Update(1.0f);
    Pulse(TRUE, 2);
    // Repeating the kind that is already running resets only the countdown and sends no new force.
    // The second pulse has 1.5 s from here: 0.5 s are left after the next update, and the 0.6 s
    // one ends it.
    EXPECT_EQ(WheelForces().nForceChanges, 1);
    app->Update(1.0f);
    EXPECT_TRUE(PulseRuns()) << "2 s after the first of two 1.5 s pulses";
    app->Update(0.6f);
    EXPECT_FALSE(PulseRuns());

    Pulse(TRUE, 0);
    EXPECT_EQ(WheelForces().directionX, -10000) << "kind 0 pushes the other way";
    // The magnitude is the length of the two-axis vector: the root of 10000² + 10000² is about
    // 14142. It stays positive although the direction is negative.
    EXPECT_EQ(WheelForces().magnitude, 14142);
    Pulse(FALSE, 0);
    EXPECT_FALSE(PulseRuns());
    // One stop came from the countdown running out, the other from the explicit off.
    EXPECT_EQ(WheelForces().nStops, 2);
}

TEST_F(ClientJoystick, PulsesNeedTheJoystickAndItsForcesSwitchedOn)
{
    Start({Wheel()});
    app->SetJoystickEnabled(0);
    Pulse(TRUE, 3);
    app->SetJoystickEnabled(1);
    app->SetForceFeedbackEnabled(0);
    Pulse(TRUE, 3);
    EXPECT_EQ(WheelForces().nForceChanges, 0);

    app->SetForceFeedbackEnabled(1);
    EXPECT_EQ(app->GetForceFeedbackDevice()->IsRestartPending(), 1);
    Pulse(TRUE, 3);
    EXPECT_TRUE(PulseRuns());
    app->SetJoystickEnabled(0);
    // Five seconds is more than the 3 s of a kind 3 pulse, so it would have ended had the
    // countdown been running.
    app->Update(5.0f);
    EXPECT_TRUE(PulseRuns()) << "out of use, the countdown stands still";
}

TEST_F(ClientJoystick, FocusRestartsARunningForceOrLetsTheNextForceRestart)
{
    Start({Wheel()});
    CForceFeedback& forces = *app->GetForceFeedbackDevice();
    SendMessage(app->GetWindow(), WM_SETFOCUS, 0, 0);
    EXPECT_EQ(forces.IsRestartPending(), 1);

    Pulse(TRUE, 1);
    EXPECT_EQ(forces.IsRestartPending(), 0);
    // The count is taken after the pulse, so that only starts caused by the focus message are
    // measured.
    const int starts = WheelForces().nStarts;
    SendMessage(app->GetWindow(), WM_SETFOCUS, 0, 0);
    EXPECT_EQ(WheelForces().nStarts, starts + 1);
    EXPECT_EQ(forces.IsRestartPending(), 0);

    // With the joystick out of use, focus does neither of the two things: it starts no force and
    // leaves no restart pending.
    app->SetJoystickEnabled(0);
    Pulse(FALSE, 0);
    SendMessage(app->GetWindow(), WM_SETFOCUS, 0, 0);
    EXPECT_EQ(forces.IsRestartPending(), 0);
    EXPECT_EQ(WheelForces().nStarts, starts + 1);
}

TEST_F(ClientJoystick, OperatorsShakeTheCameraWithCtrlAltCOncePerSecond)
{
    // The first two rows take the C key from the keyboard and from the joystick. Each later row
    // removes one condition: the race, then Ctrl with Alt, then the C key from both sources.
    struct Case
    {
        uint16_t race;
        bool ctrlAlt;
        bool keyboardC;
        bool joystickC;
        int shakes;
    } cases[] = {
        {RACE_OPERATION, true, true, false, 1},
        {RACE_GAMEMASTER, true, false, true, 1},
        {0, true, true, false, 0},
        {RACE_OPERATION, false, true, false, 0},
        {RACE_OPERATION, true, false, false, 0},
    };
    Start({Stick()});
    app->ChangeGameState(GAME_STATE_FIELD);
    orv::InjectWindowEvent(orv::WindowEventKind::FocusGained);
    for (const Case& c : cases)
    {
        g_pMyGear->Pilot().Record().Race = c.race;
        HoldJoystickC(c.joystickC);
        // Every key is set up or down in each row, so nothing held in the row before carries over.
        const KeyAction ctrlAlt = c.ctrlAlt ? KeyAction::Down : KeyAction::Up;
        orv::InjectKey("Left Ctrl", ctrlAlt);
        orv::InjectKey("Left Alt", ctrlAlt);
        orv::InjectKey("C", c.keyboardC ? KeyAction::Down : KeyAction::Up);
        g_pCamera->m_nShakeKind = 0;
        g_pCamera->m_fShakePhase = 0.0f;
        // The cooldown starts below zero, as if run out, so that it cannot hold back a shake. A
        // shake sets it to 1.0, and a refused one leaves it at -1.0.
        g_fScreenshotCooldown = -1.0f;
        ASSERT_EQ(app->FrameMove(), S_OK);
        EXPECT_FLOAT_EQ(g_fScreenshotCooldown, c.shakes ? 1.0f : -1.0f);
        // The phase is kept from the first frame because it falls while a shake runs. A lower
        // value after the second frame means the same shake is going on.
        const float phase = g_pCamera->m_fShakePhase;
        ASSERT_EQ(app->FrameMove(), S_OK); // the keys still held
        EXPECT_EQ(g_pCamera->m_nShakeKind != 0, c.shakes == 1)
            << c.race << c.ctrlAlt << c.keyboardC << c.joystickC;
        if (c.shakes == 1)
        {
            EXPECT_LT(g_pCamera->m_fShakePhase, phase) << "the held keys start no second shake";
        }
    }
    // The last row leaves Ctrl and Alt down, so they are let go before the test ends.
    for (const char* key : {"Left Ctrl", "Left Alt", "C"}) orv::InjectKey(key, KeyAction::Up);
}

TEST_F(ClientJoystick, TheHatBetweenTwoDirectionsHoldsBothKeysOfTheDefaultBindings)
{
    constexpr int DIK_W = 0x11, DIK_A = 0x1E, DIK_S = 0x1F, DIK_D = 0x20;
    Start({Stick()});
    CJoystick& joystick = *app->GetJoystickDevice();
    struct Case
    {
        // The angle is in hundredths of a degree, clockwise from up, and 0xFFFFFFFF means centred.
        // So 4500 is 45 degrees, between up and right, and holds W and D together.
        DWORD angle;
        bool w, a, s, d;
    } cases[] = {
        {0, true, false, false, false},       {4500, true, false, false, true},
        {9000, false, false, false, true},    {13500, false, false, true, true},
        {22500, false, true, true, false},    {31500, true, true, false, false},
        {0xFFFFFFFF, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.angle);
        orv::GAME_CONTROLLER_STATE state = orv::RestingControllerState();
        state.dwPov[0] = c.angle;
        orv::SetInjectedControllerState(0, state);
        joystick.Poll();
        EXPECT_EQ(g_pInterface->MapJoystickToControl(DIK_W), c.w ? 1 : 0);
        EXPECT_EQ(g_pInterface->MapJoystickToControl(DIK_A), c.a ? 1 : 0);
        EXPECT_EQ(g_pInterface->MapJoystickToControl(DIK_S), c.s ? 1 : 0);
        EXPECT_EQ(g_pInterface->MapJoystickToControl(DIK_D), c.d ? 1 : 0);
    }
    CFakeWindows windows;
    SetFaceAnswer("ICityWindows::IsJoystickSetupOpen", BOOL{TRUE});
    EXPECT_EQ(g_pInterface->MapJoystickToControl(DIK_W), 0) << "the setup window has the joystick";
    EXPECT_EQ(g_pInterface->IsJoystickActionDown(4), 0);
}

TEST_F(ClientJoystick, AnActionTakesTheFirstTenInputsBoundToIt)
{
    Start({Stick()});
    for (int input = 0; input < 11; ++input)
        *g_pInterface->GetShortcutRecord(input) = {input, {28, -1, -1, -1, -1}};
    g_pInterface->BuildJoystickKeyMap();
    // Slots fill in input order, so input 9 lands in slot 9. Inputs come in pairs per axis,
    // negative before positive: 9 is the positive side of state 4, and 10 would be the negative
    // side of state 5.
    const JOYSTICK_KEY tenth = g_pInterface->GetJoystickKey(28, 9);
    EXPECT_EQ(tenth.nStateIndex, 4) << "ry(+)";
    EXPECT_EQ(tenth.nExpected, 1000);
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_NE(g_pInterface->GetJoystickKey(28, slot).nStateIndex, 5) << "rz(-), the eleventh, is left out";
    EXPECT_EQ(g_pInterface->GetJoystickKey(40, 0).nStateIndex, 0);
    EXPECT_EQ(g_pInterface->GetJoystickKey(28, 10).nStateIndex, 0);

    // An action is down in the poll in which its input changed to the bound value.
    CJoystick& joystick = *app->GetJoystickDevice();
    orv::GAME_CONTROLLER_STATE state = orv::RestingControllerState();
    // This is the state and value bound through input 9. The first poll sees the axis move from
    // rest to 1000, and the second finds it unchanged.
    state.lAxis[4] = 1000;
    orv::SetInjectedControllerState(0, state);
    joystick.Poll();
    EXPECT_EQ(g_pInterface->IsJoystickActionDown(28), 1);
    joystick.Poll();
    EXPECT_EQ(g_pInterface->IsJoystickActionDown(28), 0) << "held, not changed";
}

TEST_F(ClientJoystick, ApplyingTheSetupTellsWhetherTheJoystickIsInUse)
{
    Start({Stick()});
    CMessageList& messages = *app->GetMessageList();
    JOYSTICK_BINDING bindings[JOYSTICK_BINDING_COUNT];
    CInterface::SetDefaultJoystickBindings(bindings);
    // The option is edited in a copy, so the live record still holds the old switch when the setup
    // is applied and the change can be noticed.
    JOYSTICK_OPTION option = *g_pJoystickOption;
    option.bJoystickEnabled = 0;
    g_pInterface->SetJoystickOption("pad.joy", &option, bindings);
    g_pInterface->SetJoystickOption("pad.joy", &option, bindings);
    option.bJoystickEnabled = 1;
    g_pInterface->SetJoystickOption("pad.joy", &option, bindings);
    const auto& lines = messages.GetPendingLines();
    // Three calls give three lines: switching off adds one, repeating the same setting adds none,
    // and switching on adds two, the second being the hint about the mouse.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_STREQ(lines[0].szText, "结束使用摇杆。");
    EXPECT_STREQ(lines[1].szText, "使用摇杆。");
    EXPECT_STREQ(lines[2].szText, "\\y控制器在设置的状态下如果想使用鼠标需要悬停战机。");
    EXPECT_EQ(lines[2].dwColour, 0xFFB4FFu);
    EXPECT_EQ(app->IsJoystickEnabled(), 1);
}
