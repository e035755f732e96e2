// The own craft's window messages: letter keys by their whole lParam, the roll double tap, the
// stop question, the joystick sensitivity keys and the modal window that lets only the mouse
// position through.
#include "OwnCraftFixture.h"

#include "app/ClientApplication.h"
#include "data/OptionRecords.h"
#include "engine/Camera.h"
#include "platform/Keys.h"
#include "world/Formation.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"
#include "world/MyGearRoll.h"

#include <string>

namespace
{
// A key message's lParam holds the repeat count in its low word and the scan code in bits 16 to
// 23; a key-up also sets bits 30 and 31. The repeated form differs from the first key-down only in
// its count of 2.
constexpr LPARAM kKeyDownE = 0x00120001, kKeyUpE = 0xC0120001, kRepeatedE = 0x00120002;
constexpr LPARAM kKeyDownA = 0x001E0001, kKeyDownB = 0x00300001, kPadPlus = 0x004E0001, kPadMinus = 0x004A0001;
// The number under which the message boxes keep the stop question.
constexpr int kStopQuestionBox = 83;

// Packs a point as mouse messages carry it, y in the high word and x in the low. Masking x keeps a
// negative value from spilling into y. At(300, 200) gives 0x00C8012C.
LPARAM At(int x, int y)
{
    return static_cast<LPARAM>((y << 16) | (x & 0xFFFF));
}
} // namespace

// Starts each test from the same state, after the base fixture has created the craft, so key
// handling does not depend on what the craft's setup left behind.
class OwnCraftInput : public OwnCraftTest
{
protected:
    void SetUp() override
    {
        OwnCraftTest::SetUp();
        gear->m_nUnitState = 0;
        gear->Landing().m_nSteeringMode = 1;
        gear->Flight().m_nThrottle = 1;
    }
};

TEST_F(OwnCraftInput, LetterKeysMatchOnlyTheirFirstKeyDownAndTheKeyUpClearsTheFire)
{
    gear->Input().m_bFireSecondary = 0;
    gear->OnCommandKey(WM_KEYDOWN, 'E', kRepeatedE);
    EXPECT_EQ(gear->Input().m_bFireSecondary, 0) << "a repeated key-down is not the key";
    gear->OnCommandKey(WM_KEYDOWN, 'E', kKeyDownE);
    ASSERT_EQ(gear->Input().m_bFireSecondary, 1);
    // Set by hand so that the reset on key-up can be seen; the key-down alone is not relied on to
    // start a burst.
    gear->m_SecondaryFire.nBurstLeft = 3;
    gear->OnCommandKey(WM_KEYUP, 'E', kKeyUpE);
    EXPECT_EQ(gear->Input().m_bFireSecondary, 0);
    EXPECT_EQ(gear->m_SecondaryFire.nBurstLeft, 0) << "the burst is reset with the key";

    // Arrows go by their virtual key.
    gear->OnCommandKey(WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(gear->Input().m_bKeyUp, 1);
    gear->OnCommandKey(WM_KEYUP, VK_UP, 0);
    EXPECT_EQ(gear->Input().m_bKeyUp, 0);
}

TEST_F(OwnCraftInput, ARollNeedsTwoTapsOfOneSideWithinTheTapTime)
{
    // One second is past the tap time, so this press counts as a first tap and sets the timer back
    // to 0.
    gear->Roll().m_fRollTapTimer[0] = 1.0f;
    gear->OnCommandKey(WM_KEYDOWN, 'A', kKeyDownA);
    EXPECT_EQ(gear->Roll().m_bRollLeftRequest, 0) << "the first tap only starts the tap timer";
    EXPECT_EQ(gear->Roll().m_fRollTapTimer[0], 0.0f);
    gear->Roll().m_fRollTapTimer[0] = 0.2f;
    // The second tap uses the arrow instead of A: taps are counted per side, not per key. At 0.2
    // seconds it is still in time.
    gear->OnCommandKey(WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(gear->Roll().m_bRollLeftRequest, 1);
    EXPECT_EQ(gear->Roll().m_bRollRightRequest, 0);
    EXPECT_EQ(gear->Input().m_bKeyLeft, 1);
}

TEST_F(OwnCraftInput, TheStopKeyAsksOnlyWhileTheCraftMayStop)
{
    gear->Input().m_bControlSuspended = 0;
    // A member flying in formation.
    const uint64_t number = 7;
    // The party information is passed as the raw bytes of the member's number. Being a member is
    // not enough for IsInFormation here; the flight position is requested as well.
    gear->m_pFormation->OnPutLastPartyInfo(std::span(reinterpret_cast<const uint8_t*>(&number), sizeof(number)));
    gear->m_pFormation->RequestFlightPosition();
    ASSERT_TRUE(gear->m_pFormation->IsInFormation());
    gear->OnCommandKey(WM_KEYDOWN, 'B', kKeyDownB);
    EXPECT_FALSE(main->MessageBoxes()->HasBox(kStopQuestionBox)) << "not in formation flight";

    // Dropping the links takes the craft out of formation flight, so the same key now brings up
    // the question.
    gear->m_pFormation->ClearMemberLinks();
    gear->OnCommandKey(WM_KEYDOWN, 'B', kKeyDownB);
    EXPECT_TRUE(main->MessageBoxes()->HasBox(kStopQuestionBox));

    // Stopped and suspended: B takes off again and closes the in-game windows.
    gear->Input().m_bControlSuspended = 1;
    gear->Input().m_bStopped = 1;
    // A throttle other than 1 makes the change by the key visible.
    gear->Flight().m_nThrottle = -1;
    // Created only here, so the calls counted below come from the take-off.
    CFakeWindows windows;
    gear->OnCommandKey(WM_KEYDOWN, 'B', kKeyDownB);
    EXPECT_EQ(gear->Input().m_bControlSuspended, 0);
    EXPECT_EQ(gear->Input().m_bControlSuspended2, 1);
    EXPECT_EQ(gear->Flight().m_nThrottle, 1);
    EXPECT_EQ(FaceCallCount(TakeFaceCallNames(), "IHudWindows::CloseAllWindows"), 1);
}

// The word runs from 0 to 4 and the line shows it less 2, so a step from 3 to 4 reads [2] and one
// from 1 to 0 reads [-2].
TEST_F(OwnCraftInput, EachJoystickSensitivityKeyStopsAtItsEndOfTheRangeWithoutALine)
{
    JOYSTICK_OPTION option{};
    JOYSTICK_OPTION* const kept = g_pJoystickOption;
    // The handler writes through this global pointer. It is put back at the end because the option
    // is local to the test.
    g_pJoystickOption = &option;
    app->SetJoystickEnabled(1);
    const struct
    {
        int32_t before;
        LPARAM key;
        int32_t after;
        // The texts are compared exactly: the increase lines end in a space, the decrease lines do
        // not.
        const char* line; // null: no line
    } cases[] = {
        {3, kPadPlus, 4, "摇杆灵敏度增加[2]。 "},
        {4, kPadPlus, 4, nullptr},
        {1, kPadMinus, 0, "摇杆灵敏度减少[-2]。"},
        {0, kPadMinus, 0, nullptr},
        // A word beyond the range, as a settings file may hold it, moves one step toward it.
        {7, kPadMinus, 6, "摇杆灵敏度减少[4]。"},
        {-3, kPadPlus, -2, "摇杆灵敏度增加[-4]。 "},
    };
    for (const auto& c : cases)
    {
        option.nOptionWord = c.before;
        // Taken before the key, so that a step refused at the end of the range can be shown to add
        // no line.
        const size_t lines = SystemLines().size();
        // The virtual key is 0 because the keypad keys are told apart by their lParam.
        gear->OnCommandKey(WM_KEYDOWN, 0, c.key);
        EXPECT_EQ(option.nOptionWord, c.after) << c.before;
        if (c.line)
            EXPECT_EQ(LastSystemLine(), c.line) << c.before;
        else
            EXPECT_EQ(SystemLines().size(), lines) << c.before;
    }
    app->SetJoystickEnabled(0);
    g_pJoystickOption = kept;
}

// While the window is modal, neither the E key nor the left button may start a fire, yet the mouse
// position must follow so that it is current when the window closes.
TEST_F(OwnCraftInput, AModalWindowLetsOnlyTheMousePositionThrough)
{
    app->GetCraftFlags().bModal = 1;
    gear->OnCommandKey(WM_KEYDOWN, 'E', kKeyDownE);
    gear->OnCommandKey(WM_LBUTTONDOWN, 0, At(10, 10));
    gear->OnCommandKey(WM_MOUSEMOVE, 0, At(300, 200));
    EXPECT_EQ(gear->Input().m_bFireSecondary, 0);
    EXPECT_EQ(gear->Input().m_bFirePrimary, 0);
    EXPECT_EQ(gear->Input().m_ptLastMouse.x, 300);
    EXPECT_EQ(gear->Input().m_ptLastMouse.y, 200);
    app->GetCraftFlags().bModal = 0;

    // A landed craft orbits the camera with the right button held.
    ASSERT_NE(g_pCamera, nullptr);
    gear->m_nUnitState = 5;
    g_pCamera->m_nViewMode = 0;
    gear->OnCommandKey(WM_RBUTTONDOWN, 0, At(300, 200));
    EXPECT_TRUE(g_pCamera->m_bMouseLook);
    gear->OnCommandKey(WM_MOUSEMOVE, 0, At(310, 195));
    EXPECT_EQ(gear->Input().m_ptLastMouse.x, 310);
    gear->OnCommandKey(WM_RBUTTONUP, 0, At(310, 195));
    EXPECT_FALSE(g_pCamera->m_bMouseLook);
    // The right button was taken by the camera, so it must not have started the secondary fire
    // too.
    EXPECT_EQ(gear->Input().m_bFireSecondary, 0);
}
