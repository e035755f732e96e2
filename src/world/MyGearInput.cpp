// The window messages of the game window that concern the own craft: keys, mouse buttons and
// mouse moves set the input latches and start a few commands at once. No message is consumed.

#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"
#include "world/MyGearRoll.h"
#include "world/MyGearTargeting.h"

#include "ui/UiPosition.h"
#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "faces/EngineServices.h"
#include "faces/GameState.h"
#include "faces/UiServices.h"
#include "data/MapInfoHelpers.h"
#include "data/OptionRecords.h"
#include "engine/Camera.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "faces/SocialWindows.h"
#include "world/Formation.h"
#include "world/MyGearInternal.h"
#include "world/SkillManager.h"

#include <cstdio>

namespace
{
// Letter keys by their whole lParam: scan code, a repeat count of 1 and no other flag, so a
// repeated key-down does not match.
constexpr LPARAM KeyDown(uint32_t scanCode)
{
    // For E, scan code 0x12, this gives 0x00120001. Bit 30, the previous key state, is zero only
    // on the first press, which is what shuts out auto-repeat.
    return static_cast<LPARAM>(0x00000001u | scanCode << 16);
}
constexpr LPARAM KeyUp(uint32_t scanCode)
{
    // A key-up message carries bits 30 and 31 set and a repeat count of 1, so E released is
    // 0xC0120001.
    return static_cast<LPARAM>(0xC0000001u | scanCode << 16);
}
// Scan codes name the physical key, so these commands stay in place when the keyboard layout
// changes.
constexpr uint32_t kScanE = 0x12, kScanR = 0x13, kScanA = 0x1E, kScanD = 0x20, kScanGrave = 0x29, kScanZ = 0x2C,
                   kScanB = 0x30, kScanPadMinus = 0x4A, kScanPadPlus = 0x4E;
constexpr int kStopQuestionBox = 83;
constexpr int kHintFire = 14;
constexpr int32_t kMaxSensitivity = 4;

POINT PointOf(LPARAM lParam)
{
    const POINT point = UiPointOf(lParam);
    return point;
}
} // namespace

void CMyGear::OnCommandKey(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Handled ahead of the modal test so that the last mouse point stays current while a modal
    // window is open. Most other messages only set or clear latches that the movement code polls
    // later, such as the arrow flags read by UpdateGroundMove.
    if (msg == WM_MOUSEMOVE)
    {
        const POINT point = PointOf(lParam);
        // States in which the mouse does not have to steer the craft, so a drag may turn the
        // camera instead.
        const bool cameraFree = m_nUnitState == UNIT_STATE_DEAD || m_nUnitState == UNIT_STATE_REMOVE ||
                                m_nUnitState == UNIT_STATE_LANDED ||
                                (m_pFormation && m_pFormation->IsInFormation()) || Input().m_bFreeCursor;
        // Dragging needs both the look flag from the right button and the secondary fire latch, so
        // a press refused by IsFireAllowed does not turn the camera unless that latch is already
        // set.
        if (cameraFree && !Input().m_bControlSuspended2 && g_pCamera && g_pCamera->m_nViewMode == 0 &&
            g_pCamera->m_bMouseLook && Input().m_bFireSecondary)
        {
            // The camera gets the movement since the last message: from x = 100 to 112 is a yaw
            // drag of 12.
            const int dy = point.y - Input().m_ptLastMouse.y, dx = point.x - Input().m_ptLastMouse.x;
            if (dy != 0) g_pCamera->DragPitch(static_cast<int16_t>(dy));
            if (dx != 0) g_pCamera->DragYaw(static_cast<int16_t>(dx));
        }
        // Stored on each move, dragging or not; otherwise the first drag step would contain all
        // the movement made before it.
        Input().m_ptLastMouse = point;
        return;
    }
    if (mygear::CraftFlags().bModal) return;
    IHudWindows* main = mygear::GameMain();
    switch (msg)
    {
    case WM_KEYDOWN:
        switch (wParam)
        {
        case VK_SHIFT:
            Targeting().Unlock();
            // Control switches this flag on and Shift switches it off; releasing Control clears
            // m_bCtrlDown but leaves the flag as it is.
            if (GetMapInfoFlag(m_Pilot.MapIndex())) Input().SetOtherCraftFlag16(0);
            break;
        case VK_CONTROL:
            if (GetMapInfoFlag(m_Pilot.MapIndex())) Input().SetOtherCraftFlag16(1);
            Input().m_bCtrlDown = 1;
            break;
        case VK_LEFT:
            Input().m_bKeyLeft = 1;
            // The arrow keys are matched by virtual key, so repeated key-downs reach RollTap as
            // well, while A and D below pass on just the first press.
            Roll().RollTap(mygear::kActionRollLeft);
            break;
        case VK_UP:
            Input().m_bKeyUp = 1;
            break;
        case VK_RIGHT:
            Input().m_bKeyRight = 1;
            Roll().RollTap(mygear::kActionRollRight);
            break;
        case VK_DOWN:
            Input().m_bKeyDown = 1;
            break;
        default:
            break;
        }
        // A separate chain from the switch above, because these keys are compared by lParam and
        // not by wParam.
        if (lParam == KeyDown(kScanE))
        {
            if (Input().IsFireAllowed()) Input().m_bFireSecondary = 1;
        }
        else if (lParam == KeyDown(kScanR))
            Input().SetRearView(1);
        else if (lParam == KeyDown(kScanA))
            Roll().RollTap(mygear::kActionRollLeft);
        else if (lParam == KeyDown(kScanD))
            Roll().RollTap(mygear::kActionRollRight);
        else if (lParam == KeyDown(kScanGrave))
        {
            // Choosing oneself works only while a skill is waiting for its target.
            if (m_pSkillManager && m_pSkillManager->m_pAwaitingSkill) m_pSkillManager->SelectSelfAsTarget();
        }
        else if (lParam == KeyDown(kScanZ))
        {
            const bool formationVoice = m_pFormation && m_pFormation->m_bVoiceCall == 1;
            const ICommunityWindow* community = faces::Window<&ISocialWindows::CommunityWindow>();
            const bool communityVoice = community && community->IsVoiceCall() == 1;
            // The hot key is passed on only when a voice call is active in the formation or in the
            // community window.
            if (ISocialWindows* social = faces::Social(); social && (formationVoice || communityVoice))
                social->OnChatHotKey();
        }
        else if (lParam == KeyDown(kScanB))
            Input().AskToStop();
        else if ((lParam == KeyDown(kScanPadMinus) || lParam == KeyDown(kScanPadPlus)) && IsAppJoystickEnabled() &&
                 g_pJoystickOption)
        {
            // The sensitivity word runs from 0 to 4 and is shown from -2 to 2; each key stops only
            // at its own end.
            int32_t& sensitivity = g_pJoystickOption->nOptionWord;
            const bool up = lParam == KeyDown(kScanPadPlus);
            // The step is taken first and then checked. From 4, plus gives 5, which is put back to
            // 4 without a message; from 2, minus gives 1 and the line shows -1.
            sensitivity += up ? 1 : -1;
            if (!up && sensitivity < 0)
                sensitivity = 0;
            else if (up && sensitivity > kMaxSensitivity)
                sensitivity = kMaxSensitivity;
            else
            {
                char text[64];
                std::snprintf(text, sizeof(text), up ? "摇杆灵敏度增加[%d]。 " : "摇杆灵敏度减少[%d]。", sensitivity - 2);
                mygear::AddSystemLine(text);
            }
        }
        break;
    case WM_KEYUP:
        if (wParam == VK_CONTROL) Input().m_bCtrlDown = 0;
        if (wParam == VK_LEFT) Input().m_bKeyLeft = 0;
        if (wParam == VK_UP) Input().m_bKeyUp = 0;
        if (wParam == VK_RIGHT) Input().m_bKeyRight = 0;
        if (wParam == VK_DOWN) Input().m_bKeyDown = 0;
        if (lParam == KeyUp(kScanE))
        {
            Input().m_bFireSecondary = 0;
            // Letting go of the key also resets the burst, as releasing the right button does for
            // the same weapon.
            mygear::ResetBurst(m_SecondaryFire);
        }
        else if (lParam == KeyUp(kScanR))
            Input().SetRearView(0);
        break;
    case WM_LBUTTONDOWN:
        // While a skill waits for a target, the click picks that target and must not fire the
        // weapon as well.
        if (m_pSkillManager && m_pSkillManager->m_bAwaitingTarget)
            m_pSkillManager->CheckTarget();
        else if (!Targeting().IsFiringBlocked(false) && Input().IsFireAllowed())
            Input().m_bFirePrimary = 1;
        break;
    case WM_LBUTTONUP:
        // Cleared without any condition, so firing stops even if it has been forbidden since the
        // button went down.
        Input().m_bFirePrimary = 0;
        mygear::ResetBurst(m_PrimaryFire);
        Input().m_bFireReleased = 1;
        break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        // Windows sends the second press of a double click as this message instead of a
        // button-down, so that press sets no fire latch. Pilots below the beginner level get a
        // hint instead; at a width of 1024 its x is 512 - 220 = 292.
        if (m_Pilot.Level() < mygear::kBeginnerLevel && !Targeting().IsFiringBlocked(false) &&
            Input().IsFireAllowed() && main)
            main->ShowHelpPointer(kHintFire, static_cast<int>(GetAppBackBufferWidth() / 2) - 220, 130);
        break;
    case WM_RBUTTONDOWN:
        if (m_nUnitState == UNIT_STATE_DEAD || m_nUnitState == UNIT_STATE_REMOVE ||
            m_nUnitState == UNIT_STATE_LANDED || Input().m_bFreeCursor)
            if (g_pCamera && g_pCamera->m_nViewMode == 0 && Flight().m_bySkillMode != 2)
            {
                g_pCamera->m_bMouseLook = TRUE;
                // The drag starts from the point of the press, so the first move does not make the
                // camera jump.
                Input().m_ptLastMouse = PointOf(lParam);
            }
        if (Input().IsFireAllowed()) Input().m_bFireSecondary = 1;
        break;
    case WM_RBUTTONUP:
        // The look flag is dropped in any state, since the craft may have left the state that
        // allowed it while the button was held.
        if (g_pCamera) g_pCamera->m_bMouseLook = FALSE;
        Input().m_bFireSecondary = 0;
        mygear::ResetBurst(m_SecondaryFire);
        break;
    case WM_MBUTTONDOWN:
        Input().m_bMiddleButton = 1;
        // The middle button and R share one rear view, so releasing either ends it even if the
        // other is still held.
        Input().SetRearView(1);
        break;
    case WM_MBUTTONUP:
        Input().m_bMiddleButton = 0;
        Input().SetRearView(0);
        break;
    default:
        break;
    }
}

void CMyGearInput::AskToStop()
{
    // During a tutorial the command works at one point only: lesson 2 with both step words at 2.
    // Without a tutorial this does not restrict it.
    const ITutorial* tutorial = mygear::RunningTutorial();
    const bool lessonAllows = !tutorial || (tutorial->GetLesson() == 2 && tutorial->GetStepWord(0) == 2 &&
                                            tutorial->GetStepWord(1) == 2);
    // Stopping is refused when dead, for an A-gear in steering mode 0, in the shop, in skill mode
    // 2, in formation, while taxiing and during a cinema.
    if (m_Gear.IsDeadState() == 1 || (m_Gear.IsAGear() && m_Gear.Landing().m_nSteeringMode == 0) ||
        GetAppGameState() == GAME_STATE_SHOP || m_Gear.Flight().m_bySkillMode == 2 || !lessonAllows ||
        (m_Gear.m_pFormation && m_Gear.m_pFormation->IsInFormation()) || m_Gear.Landing().m_bTaxiMode ||
        m_Gear.Cinema().m_bCinema)
        return;

    // The same key stops and resumes. With control not yet suspended it only opens the question,
    // and no flag changes here.
    if (!m_bControlSuspended)
    {
        if (IMessageBoxes* boxes = mygear::GameBoxes())
            boxes->AddMessageBox("可能会受到怪物的攻击,要停止吗?", kStopQuestionBox);
        return;
    }
    // Between the suspension and the actual standstill the key does nothing; resuming needs
    // m_bStopped.
    if (!m_bStopped) return;
    IHudWindows* main = mygear::GameMain();
    if (ICityWindows* city = faces::City()) city->CloseCommunityAndOptionWindows();
    m_bControlSuspended = 0;
    // This flag also blocks the camera drag in OnCommandKey for as long as it is set.
    m_bControlSuspended2 = 1;
    m_bControlSuspended3 = 0;
    m_Gear.Flight().m_nThrottle = THROTTLE_CRUISE;
    if (main) main->CloseAllWindows();
}
