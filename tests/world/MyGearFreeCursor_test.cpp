// Free-cursor mode and the observer's hot keys of the own craft.
#include "OwnCraftFixture.h"

#include "faces/UiServices.h"
#include "faces/WorldServices.h"
#include "data/OptionRecords.h"
#include "engine/Camera.h"
#include "faces/GameState.h"
#include "engine/Joystick.h"
#include "engine/Keyboard.h"
#include "world/UnitFixtures.h"
#include "net/MessageTypes.h"
#include "platform/Cursor.h"
#include "platform/GameController.h"
#include "platform/InputTranslate.h"
#include "interface/Interface.h"
#include "world/OtherGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"

namespace
{
using OwnCraftFreeCursor = OwnCraftTest;
using OwnCraftObserverKeys = OwnCraftAgainstServer;

// The craft with a stick of two axes and eight buttons whose bindings the test sets.
class OwnCraftJoystick : public OwnCraftTest
{
protected:
    void SetUp() override
    {
        // The stick is injected and chosen before the base set-up, because the joystick device is
        // expected to exist as soon as that returns.
        orv::InjectGameControllers({{"Stick", {{1, 1, 0, 0, 0, 0}, 0, 1, 8}, -1}});
        environment.ChooseJoystick("Stick");
        OwnCraftTest::SetUp();
        ASSERT_NE(app->GetJoystickDevice(), nullptr);
        // An action of -1 means unbound. With every input cleared, a stick movement can do only
        // what the test itself binds.
        for (int i = 0; i < JOYSTICK_BINDING_COUNT; ++i) *g_pInterface->GetShortcutRecord(i) = {i, {-1, -1, -1, -1, -1}};
    }
    void TearDown() override
    {
        // The reverse of the set-up: the base is torn down while the injected stick still exists,
        // and the injection ends last.
        OwnCraftTest::TearDown();
        orv::EndGameControllerInjection();
    }
    // Binds the assignable input (0 X-, 1 X+, 2 Y-, 3 Y+, 16 the first button) to the action.
    static void Bind(int input, int action)
    {
        *g_pInterface->GetShortcutRecord(input) = {input, {action, -1, -1, -1, -1}};
        // The input code works from this map, so it is rebuilt after a record changes. Binding an
        // input again replaces its former action, while the other inputs keep theirs.
        g_pInterface->BuildJoystickKeyMap();
    }
    void Stick(int x, bool button)
    {
        // Starting from the resting state leaves the other axes and buttons untouched. The high
        // bit, 0x80, marks a button as pressed. Calling this twice with the same values stands for
        // two polls with the button held.
        orv::GAME_CONTROLLER_STATE state = orv::RestingControllerState();
        state.lAxis[0] = x;
        state.rgbButtons[0] = button ? 0x80 : 0;
        orv::SetInjectedControllerState(0, state);
        app->GetJoystickDevice()->Poll();
    }
    // Where one frame's joystick step puts the cursor that started at the given client point.
    POINT MovedFrom(POINT start)
    {
        // The cursor functions work in screen coordinates, so the point is converted on the way in
        // and back on the way out. What is returned is the offset from the start in client pixels,
        // which does not depend on where the window lies.
        POINT screen = start;
        ClientToScreen(app->GetWindow(), &screen);
        SetCursorPos(screen.x, screen.y);
        gear->Input().UpdateJoystickCursor();
        POINT now{};
        GetCursorPos(&now);
        ScreenToClient(app->GetWindow(), &now);
        return {now.x - start.x, now.y - start.y};
    }
};

// Holds or lets go of the keys and takes the frame's keyboard snapshot.
void Keys(std::initializer_list<const char*> names, orv::KeyAction action)
{
    // The snapshot is taken once after all names are injected, so keys given together appear in
    // the same frame. A key stays down until a later call lets it go.
    for (const char* name : names) ASSERT_TRUE(orv::InjectKey(name, action)) << name;
    GetAppKeyboard()->Poll();
}
} // namespace

TEST_F(OwnCraftFreeCursor, EnteringFreesTheCursorAndStopsSteeringLeavingResumesAtCruise)
{
    gear->Landing().m_nSteeringMode = 1;
    gear->Flight().m_nThrottle = 2;
    ASSERT_EQ(gear->Input().IsSteeringSuspended(), 0);
    g_pGameOptionTable[11] = 1; // confine the cursor
    // Lifts any confinement left from before, so that the clip rectangle read below can only come
    // from entering the mode.
    ClipCursor(nullptr);

    gear->Input().EnterFreeCursorMode();
    EXPECT_EQ(gear->Input().m_bControlSuspended, 1);
    EXPECT_EQ(gear->Input().m_bControlSuspended3, 1);
    EXPECT_EQ(gear->Input().m_bFreeCursor, 1);
    EXPECT_EQ(GetAppCraftFlags()->bFreeCursor, 1);
    EXPECT_EQ(gear->Input().IsSteeringSuspended(), 1);
    RECT clip{}, window{};
    GetClipCursor(&clip);
    GetWindowRect(app->GetWindow(), &window);
    EXPECT_EQ(clip.left, window.left);
    EXPECT_EQ(clip.right, window.right);
    EXPECT_EQ(gear->Flight().m_nThrottle, 2) << "entering keeps the throttle";

    // Entering does not account for this second flag, so it is set by hand. Leaving has to clear
    // it together with the others.
    gear->Input().m_bControlSuspended2 = 1;
    CFakeWindows windows;
    gear->Input().LeaveFreeCursorMode();
    // The throttle goes from 2 down to 1; leaving does not bring back the value from before.
    EXPECT_EQ(gear->Flight().m_nThrottle, 1);
    for (int32_t flag :
         {gear->Input().m_bControlSuspended, gear->Input().m_bControlSuspended2,
          gear->Input().m_bControlSuspended3, gear->Input().m_bFreeCursor, GetAppCraftFlags()->bFreeCursor})
        EXPECT_EQ(flag, 0);
    EXPECT_EQ(gear->Input().IsSteeringSuspended(), 0);
    EXPECT_EQ(TakeFaceCallNames(), std::vector<std::string>{"IHudWindows::CloseAllWindows"});
    // The clip rectangle belongs to the whole desktop and not to the craft, so it would outlast
    // the test.
    ClipCursor(nullptr);
}

TEST_F(OwnCraftFreeCursor, TheJoystickTogglesFreeCursorOnlyWhenTheCraftMayBeSteered)
{
    const struct
    {
        const char* name;
        std::function<void()> block;
    } blockers[] = {
        {"dead", [&] { gear->m_nUnitState = UNIT_STATE_DEAD; }},
        {"siege", [&] { gear->Flight().m_bySkillMode = 2; }},
        {"held by a skill", [&] { gear->Flight().m_bHold = 1; }},
        {"in a cinema", [&] { gear->Cinema().m_bCinema = 1; }},
    };
    for (const auto& b : blockers)
    {
        // Every case starts from a steerable craft, so its own blocker is the only reason to
        // refuse. The suspend flag starts at 0 because a toggle that got through would turn it to
        // 1.
        gear->m_nUnitState = 0;
        gear->Flight().m_bySkillMode = 0;
        gear->Flight().m_bHold = gear->Cinema().m_bCinema = gear->Input().m_bControlSuspended = 0;
        b.block();
        gear->Input().ToggleFreeCursorByJoystick();
        EXPECT_EQ(gear->Input().m_bControlSuspended, 0) << b.name;
    }
    gear->m_nUnitState = 0;
    gear->Flight().m_bySkillMode = 0;
    gear->Flight().m_bHold = gear->Cinema().m_bCinema = 0;

    gear->Input().ToggleFreeCursorByJoystick();
    ASSERT_EQ(gear->Input().m_bControlSuspended, 1);
    EXPECT_EQ(gear->Input().m_bFreeCursor, 1);
    // A stopped craft makes the later change visible: the refused toggle leaves the mode on, and
    // the permitted one must raise the throttle from 0 to 1.
    gear->Flight().m_nThrottle = 0;
    gear->Input().ToggleFreeCursorByJoystick();
    EXPECT_EQ(gear->Input().m_bControlSuspended, 1) << "leaving needs the skill's leave";

    // This flag is what lets the joystick end the mode; entering worked without it.
    gear->Input().m_bJoystickFreeCursorExit = 1;
    CFakeWindows windows;
    gear->Input().ToggleFreeCursorByJoystick();
    EXPECT_EQ(gear->Input().m_bControlSuspended, 0);
    // This differs from LeaveFreeCursorMode, which clears the second flag as well. Here it stays
    // at 1 after the toggle while the first and third are cleared.
    EXPECT_EQ(gear->Input().m_bControlSuspended2, 1) << "the craft accelerates out of its stop";
    EXPECT_EQ(gear->Input().m_bControlSuspended3, 0);
    EXPECT_EQ(gear->Flight().m_nThrottle, 1);
    const std::vector<std::string> calls = TakeFaceCallNames();
    // The calls are counted by name, so their order and any further window calls do not matter.
    EXPECT_EQ(FaceCallCount(calls, "ICityWindows::CloseCommunityAndOptionWindows"), 1);
    EXPECT_EQ(FaceCallCount(calls, "IHudWindows::CloseAllWindows"), 1);
}

TEST_F(OwnCraftFreeCursor, ACameraStillSwingingInClearsBothFireInputs)
{
    ASSERT_NE(g_pCamera, nullptr);
    g_pCamera->m_fRestBack = 100.0f;
    // With a rest distance of 100, a camera at 120 still lets the fire inputs through and one at
    // 121 does not. The two values pin the edge of the comparison.
    for (float back : {120.0f, 121.0f})
    {
        // The values are set to the opposite of what a swinging camera leaves behind, so a change
        // and the lack of one can both be seen: inputs on, release mark off, three shots left in
        // both bursts.
        gear->Input().m_bFirePrimary = gear->Input().m_bFireSecondary = 1;
        gear->Input().m_bFireReleased = 0;
        gear->m_PrimaryFire.nBurstLeft = gear->m_SecondaryFire.nBurstLeft = 3;
        g_pCamera->m_fBack = back;
        gear->Input().UpdateFireInputs();
        const bool swinging = back > 120.0f;
        EXPECT_EQ(gear->Input().m_bFirePrimary, swinging ? 0 : 1) << back;
        EXPECT_EQ(gear->Input().m_bFireSecondary, swinging ? 0 : 1) << back;
        EXPECT_EQ(gear->Input().m_bFireReleased, swinging ? 1 : 0) << back;
        EXPECT_EQ(gear->m_PrimaryFire.nBurstLeft, swinging ? 0 : 3) << back;
        EXPECT_EQ(gear->m_SecondaryFire.nBurstLeft, swinging ? 0 : 3) << back;
    }
}

TEST_F(OwnCraftObserverKeys, DigitKeysPickQuickSlotsAndEscapeRestoresTheGaugesAndEnds)
{
    orv::InjectWindowEvent(orv::WindowEventKind::FocusGained);
    // Slots 0 and 9 are the two ends of the digit row. Their different targets show that a digit
    // is used directly as the slot number, with no shift by one.
    gear->Input().m_anObserverTargets[0] = 70;
    gear->Input().m_anObserverTargets[9] = 79;
    gear->Input().m_SavedGauges.CurrentHP = 321;
    gear->Input().m_SavedGauges.EP = 900;
    gear->Pilot().Record().CurrentHP = 5;

    Keys({"0"}, orv::KeyAction::Down);
    gear->Input().UpdateObserverKeys();
    // Key 0 is let go before 9 is pressed, so the second snapshot holds key 9 alone and exactly
    // two start messages are expected.
    Keys({"0"}, orv::KeyAction::Up);
    Keys({"9"}, orv::KeyAction::Down);
    gear->Input().UpdateObserverKeys();
    Keys({"9"}, orv::KeyAction::Up);
    const auto starts = Field(T_FC_CHARACTER_OBSERVER_START, 2);
    ASSERT_EQ(starts.size(), 2u);
    // The first two bytes hold the message type, so byte 2 is the low byte of the index to watch.
    EXPECT_EQ(starts[0][2], 70) << "key 0 is quick slot 0";
    EXPECT_EQ(starts[1][2], 79) << "key 9 is quick slot 9";

    gear->Input().m_nObservedIndex = 79;
    gear->Input().m_bFreeCursor = 1;
    Keys({"Escape"}, orv::KeyAction::Down);
    // Escape is already held in the snapshot when text input is switched on. The keys are not
    // polled again before the second update, so the text input state is the only thing that
    // changes between being ignored and ending the observation.
    app->SetTextInputActive(TRUE, FALSE);
    gear->Input().UpdateObserverKeys();
    EXPECT_EQ(gear->Input().m_nObservedIndex, 79) << "typing keeps the keys for the text";
    app->SetTextInputActive(FALSE, FALSE);
    gear->Input().UpdateObserverKeys();
    Keys({"Escape"}, orv::KeyAction::Up);
    EXPECT_EQ(gear->Input().m_nObservedIndex, 0);
    EXPECT_EQ(gear->Input().m_bFreeCursor, 0);
    // The saved 321 replaces the 5 set at the start, so the craft gets its own gauges back.
    EXPECT_EQ(gear->Pilot().Record().CurrentHP, 321);
    EXPECT_EQ(gear->Pilot().Record().EP, 900);
    const auto ends = Field(T_FC_CHARACTER_OBSERVER_END, 1);
    ASSERT_EQ(ends.size(), 1u);
    // The two type bytes are taken from the message itself. The comparison therefore covers the
    // length of four bytes and the index 79, low byte first, which must be the craft watched
    // before the field was cleared.
    EXPECT_EQ(ends[0], (std::vector<uint8_t>{ends[0][0], ends[0][1], 79, 0}));
}

TEST_F(OwnCraftObserverKeys, AnObserverFliesWithTheCraftItWatches)
{
    constexpr uint16_t kWatched = 79;
    // After release the test no longer owns the unit; the scene's table holds the pointer.
    COtherGear* watched = g_pScene->m_OtherGears[kWatched] = MakeUnit<COtherGear>(kWatched).release();
    // The shown and the server position are the same, so the expected place does not depend on
    // which of them the observer follows.
    watched->m_vPos = watched->m_vServerPos = D3DXVECTOR3(1500.0f, 300.0f, 1700.0f);
    watched->m_vForward = D3DXVECTOR3(1.0f, 0.0f, 0.0f);
    // The side vector has to fit the forward one: up (0, 1, 0) crossed with forward (1, 0, 0)
    // gives (0, 0, -1).
    watched->m_vSide = D3DXVECTOR3(0.0f, 0.0f, -1.0f);
    gear->Input().m_bObserverMode = 1;
    gear->Input().m_nObservedIndex = kWatched;
    gear->Flight().UpdateFlight(0.05f);
    EXPECT_NEAR(gear->m_vPos.x, 1500.0f, 0.01f);
    EXPECT_NEAR(gear->m_vPos.y, 300.0f, 0.01f);
    EXPECT_NEAR(gear->m_vPos.z, 1700.0f, 0.01f);
    EXPECT_NEAR(gear->m_vForward.x, 1.0f, 1e-4f);
    // The observation is ended by hand so that the tear-down runs with a craft that watches
    // nobody.
    gear->Input().m_bObserverMode = 0;
    gear->Input().m_nObservedIndex = 0;
}

TEST_F(OwnCraftJoystick, TheStickMovesTheCursorOnlyAlongItsBoundDirections)
{
    ChangeAppGameState(GAME_STATE_FIELD);
    gear->Landing().m_nSteeringMode = 1;
    Bind(0, 2); // X- steers left
    Bind(1, 3); // X+ steers right
    Bind(16, 1); // the button pulls down
    // Half the window is the travel at full deflection, and 1000 is the full axis value. With a
    // half width of 400, an axis at 250 moves the cursor by 100 and one at -500 by -200. A pressed
    // button counts as full deflection.
    const int halfWidth = static_cast<int>(GetAppBackBufferWidth() / 2);
    const int halfHeight = static_cast<int>(GetAppBackBufferHeight() / 2);
    const POINT start{halfWidth, halfHeight};
    const struct
    {
        int x;
        bool button;
        int dx, dy;
    } cases[] = {
        {0, false, 0, 0},
        {250, false, halfWidth / 4, 0},   // only the right term: the left one points against it
        {-500, false, -halfWidth / 2, 0}, // only the left term
        {0, true, 0, halfHeight},
    };
    for (const auto& c : cases)
    {
        Stick(c.x, c.button);
        // The cursor is put back to the centre for every case, so the movements do not add up. The
        // horizontal check allows one pixel for rounding to whole pixels.
        const POINT moved = MovedFrom(start);
        EXPECT_NEAR(moved.x, c.dx, 1) << c.x;
        EXPECT_EQ(moved.y, c.dy) << c.x;
    }

    gear->Input().m_bControlSuspended = 1; // an idle player's stick leaves the cursor alone
    // Without the suspension this would move the cursor a quarter of the window to the right and
    // half of it down.
    Stick(500, true);
    const POINT moved = MovedFrom(start);
    EXPECT_EQ(moved.x, 0);
    EXPECT_EQ(moved.y, 0);
}

// A stick button bound to primary fire, secondary fire or the rear view reaches the craft in the
// frame that sees it change: pressed it switches on, let go it switches off again.
TEST_F(OwnCraftJoystick, BoundButtonsFireAndLookBackForTheFramesTheyAreHeld)
{
    ChangeAppGameState(GAME_STATE_FIELD);
    app->SetJoystickEnabled(1);
    gear->Landing().m_nSteeringMode = 1;
    // Flying over flat ground with energy and fuel: a craft that falls fires nothing.
    UseTerrain(40, 40, [](float, float) { return 0.0f; });
    gear->m_vPos = D3DXVECTOR3(800.0f, 300.0f, 800.0f);
    gear->m_vForward = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
    gear->m_vUp = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    gear->Pilot().Record().HP = 1000.0f;
    gear->Pilot().Record().CurrentHP = 100.0f;
    gear->Pilot().Record().CurrentEP = 500.0f;
    Fly(0.05f); // the first frame takes the mouse buttons' state as the fire inputs
    const struct
    {
        int action;
        int32_t CMyGearInput::*flag;
    } cases[] = {
        {9, &CMyGearInput::m_bFirePrimary},
        {10, &CMyGearInput::m_bFireSecondary},
        {15, &CMyGearInput::m_bRearView},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.action);
        // The same button serves all three cases. Binding it again drops the previous action, so a
        // flag that switches on belongs to the action under test.
        Bind(16, c.action);
        gear->m_nUnitState = 0;
        gear->Flight().m_nThrottle = 1;
        // Cleared for every case, because the first one ends with it set and the checks after it
        // expect 0.
        gear->Input().m_bFireReleased = 0;
        Stick(0, true);
        Fly(0.05f);
        EXPECT_EQ(gear->Input().*c.flag, 1) << "pressed";
        Stick(0, true); // the next frame's poll: held, no change
        Fly(0.05f);
        EXPECT_EQ(gear->Input().*c.flag, 1) << "held";
        Stick(0, false);
        Fly(0.05f);
        EXPECT_EQ(gear->Input().*c.flag, 0) << "let go";
        // Only letting go of primary fire sets the release mark; secondary fire and the rear view
        // leave it alone.
        EXPECT_EQ(gear->Input().m_bFireReleased, c.action == 9 ? 1 : 0);
    }
    // Without the stick switched on in the options its buttons do nothing.
    app->SetJoystickEnabled(0);
    // The same binding fired in the first case above, so the switched-off option is what keeps the
    // flag at 0 here.
    Bind(16, 9);
    Stick(0, true);
    Fly(0.05f);
    EXPECT_EQ(gear->Input().m_bFirePrimary, 0);
    Stick(0, false);
}
