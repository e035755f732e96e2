// Free cursor, observer mode and joystick input of the own craft.

#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"
#include "world/MyGearRoll.h"
#include "world/MyGearTargeting.h"

#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "data/MapInfoHelpers.h"
#include "data/OptionRecords.h"
#include "engine/Camera.h"
#include "engine/EffectInstance.h"
#include "engine/Joystick.h"
#include "engine/Keyboard.h"
#include "net/MessageTypes.h"
#include "platform/Cursor.h"
#include "platform/DebugOut.h"
#include "faces/InterfaceManager.h"
#include "faces/WarWindows.h"
#include "world/Formation.h"
#include "net/FieldRequests.h"
#include "net/FieldRequestsCraft.h"
#include "world/MyGearInternal.h"
#include "world/OtherGear.h"
#include "world/Scene.h"
#include "world/SkillManager.h"

#include <algorithm>

namespace
{
constexpr int32_t kOtherCraftFlag16 = 16;
constexpr int32_t kObserverEffect = 1100012;
// Key-map rows and joystick actions.
constexpr int kActionUp = 0, kActionDown = 1, kActionLeft = 2, kActionRight = 3;
constexpr int kRowPrimaryFire = 9, kRowSecondaryFire = 10, kRowRearView = 15;
constexpr int kActionFreeCursor = 13, kActionFormation = 16, kActionQuickSlotPage = 17;
constexpr int kActionBoxNo = 28, kActionBoxYes = 29;
constexpr int kActionUnlock = 42;

// The joystick response curve with the configured sensitivity; as it is without a joystick.
float ApplyJoystickCurve(float value)
{
    const CJoystick* joystick = GetAppJoystickDevice();
    IInterfaceManager* ui = faces::InterfaceManager();
    if (!joystick || !IsAppJoystickEnabled() || !ui) return value;
    JOYSTICK_OPTION option{};
    ui->LoadJoystickOptions(&option);
    // With the joystick switched off in the options the value also passes through unchanged.
    return option.bJoystickEnabled ? joystick->ApplyCurve(option.nOptionWord, value) : value;
}

// An input of a key-map row changed this frame: whether it is now held.
struct INPUT_CHANGE
{
    bool changed;
    bool pressed;
};
// Needs an interface manager, which UpdateJoystickButtons checks before calling. A negative state
// index is treated as no change; a release comes back as changed but not pressed.
INPUT_CHANGE InputChange(const CJoystick& joystick, int row, int slot)
{
    const JOYSTICK_KEY key = faces::InterfaceManager()->GetJoystickKey(row, slot);
    if (key.nStateIndex < 0 || !joystick.GetChanged(key.nStateIndex)) return {false, false};
    return {true, joystick.GetState(key.nStateIndex) == key.nExpected};
}
} // namespace

// Sets the member flags and the shared craft flag together. LeaveFreeCursorMode clears the same
// ones, so a flag added here needs its counterpart there.
void CMyGearInput::EnterFreeCursorMode()
{
    m_bControlSuspended = m_bFreeCursor = m_bControlSuspended3 = 1;
    mygear::CraftFlags().bFreeCursor = 1;
    AppClipCursorToWindow();
}

// Leaving also puts the throttle back to cruise and closes the HUD's windows, so it must not be
// called while the mode is off; SetCommandMode sees to that for its callers.
void CMyGearInput::LeaveFreeCursorMode()
{
    m_Gear.Flight().m_nThrottle = THROTTLE_CRUISE;
    m_bControlSuspended = m_bControlSuspended2 = m_bControlSuspended3 = m_bFreeCursor = 0;
    mygear::CraftFlags().bFreeCursor = 0;
    if (IHudWindows* main = mygear::GameMain()) main->CloseAllWindows();
}

// Acts on a change of mode and ignores a repeated request, with m_bControlSuspended as the record
// of the current mode.
void CMyGearInput::SetCommandMode(int on)
{
    if (on && !m_bControlSuspended)
        EnterFreeCursorMode();
    else if (!on && m_bControlSuspended)
        LeaveFreeCursorMode();
}

int CMyGearInput::GetSkillLockState() const
{
    return mygear::CraftFlags().bStoppedSkill;
}

// Any one of these terms suspends steering, including any steering mode other than 1, so the
// ground modes count as suspended.
int CMyGearInput::IsSteeringSuspended() const
{
    return mygear::CraftFlags().bModal || m_bControlSuspended || m_Gear.Flight().m_bHold ||
                   m_Gear.Landing().m_nSteeringMode != 1
               ? 1
               : 0;
}

// The centre is worked out in client pixels and converted, since SetCursorPos takes screen
// coordinates. The flag keeps the joystick from moving the cursor in the same frame.
void CMyGearInput::CenterCursor()
{
    POINT centre{static_cast<int>(GetAppBackBufferWidth() / 2), static_cast<int>(GetAppBackBufferHeight() / 2)};
    ClientToScreen(GetAppWindow(), &centre);
    SetCursorPos(centre.x, centre.y);
    m_bCursorCentred = 1;
}

// The rear view borrows the free cursor flag, so both change together. Values other than 0 and 1
// are refused, as are calls during a tutorial or in skill mode 2.
void CMyGearInput::SetRearView(int on)
{
    if (mygear::IsTutorialRunning() || m_Gear.Flight().m_bySkillMode == 2 || (on != 0 && on != 1)) return;
    m_bRearView = on;
    m_bFreeCursor = on;
    m_Gear.Flight().m_fBankAngle = 0.0f;
    // Observing needs the free cursor, so it is given back after the view has cleared it.
    if (!on && IsObserving()) m_bFreeCursor = 1;
}

// Returns 1 when a start request was sent. Picking the target already observed changes nothing,
// and an empty slot picked while observing ends the observing without starting another.
int CMyGearInput::StartObserve(int slot)
{
    if (slot < 0 || slot > 9) return 0;
    const uint16_t target = m_anObserverTargets[slot];
    if (target == m_nObservedIndex) return 0;
    if (IsObserving()) EndObserve();
    if (target == 0)
    {
        DbgOut("Observe Quick[%d].ClientIndex = %d\n", slot, 0);
        return 0;
    }
    // The request alone does not set m_nObservedIndex; this method leaves it as it is.
    mygear::SendRequest(FieldRequests::CharacterObserverStart(target));
    return 1;
}

void CMyGearInput::EndObserve()
{
    if (!IsObserving()) return;
    // Goes out before the index is cleared below, because the request names the unit by it.
    mygear::SendRequest(FieldRequests::CharacterObserverEnd(m_nObservedIndex));
    m_bFreeCursor = 0;
    m_nObservedIndex = 0;
    if (CEffectInstance* effect = g_pScene ? g_pScene->FindObjectByKey(kObserverEffect) : nullptr)
        effect->SetBodyCondition(4);
}

// Relies on m_SavedGauges having been filled beforehand. Maximum and current values return
// together, and the HUD is refreshed once after the last of them.
void CMyGearInput::RestoreSavedStats()
{
    m_Gear.Pilot().Record().HP = m_SavedGauges.HP;
    m_Gear.Pilot().Record().CurrentHP = m_SavedGauges.CurrentHP;
    m_Gear.Pilot().Record().DP = m_SavedGauges.DP;
    m_Gear.Pilot().Record().CurrentDP = m_SavedGauges.CurrentDP;
    m_Gear.Pilot().Record().SP = m_SavedGauges.SP;
    m_Gear.Pilot().Record().CurrentSP = m_SavedGauges.CurrentSP;
    m_Gear.Pilot().Record().EP = m_SavedGauges.EP;
    m_Gear.Pilot().Record().CurrentEP = m_SavedGauges.CurrentEP;
    if (IMainHud* hud = faces::Window<&IHudWindows::MainHud>()) hud->UpdateGauges();
}

void CMyGearInput::UpdateObserverKeys()
{
    // Digits and Escape typed into a text field must not switch the observed unit.
    if (IsAppTextInputActive()) return;
    // The tenth key stands for slot 0 and the others for slots 1 to 9: i = 0 gives slot 1, i = 8
    // gives slot 9 and i = 9 gives slot 0.
    for (int i = 0; i < 10; ++i)
        if (AppIsKeyDown(mygear::kKeyFirstDigit + i)) StartObserve(i == 9 ? 0 : i + 1);
    const CKeyboard* keyboard = GetAppKeyboard();
    if (keyboard && keyboard->IsKeyDown(mygear::kKeyEscape))
    {
        RestoreSavedStats();
        EndObserve();
    }
}

void CMyGearInput::UpdateArenaWatchKeys()
{
    if (IsAppTextInputActive()) return;
    const CKeyboard* keyboard = GetAppKeyboard();
    if (!keyboard) return;
    if (keyboard->IsKeyDown(mygear::kKeyF))
        if (IArenaOverlay* arena = mygear::ArenaOverlay())
            arena->ToggleDisplay();
    // The gauges are restored even if no unit is being observed; EndObserve then returns at once.
    if (keyboard->IsKeyDown(mygear::kKeyEscape))
    {
        RestoreSavedStats();
        EndObserve();
    }
}

int CMyGearInput::IsJoystickCursorAllowed() const
{
    const CKeyboard* keyboard = GetAppKeyboard();
    if (!keyboard || !keyboard->IsEnabled() || keyboard->IsBlocked() == 1) return 0;
    if (const ICityWindows* city = faces::City(); city && city->IsJoystickSetupOpen()) return 0;
    // An idle player gets no joystick cursor, except an A gear in steering mode 0.
    return !IsAppPlayerIdle() || (m_Gear.IsAGear() && m_Gear.Landing().m_nSteeringMode == 0) ? 1 : 0;
}

// Turns one bound direction into a pixel offset of at most halfExtent. A button gives the full
// extent with its sign taken from the action, while an axis takes its sign from its own state.
int CMyGearInput::GetJoystickAxisOffset(int action, int halfExtent) const
{
    const CJoystick* joystick = GetAppJoystickDevice();
    const IInterfaceManager* ui = faces::InterfaceManager();
    if (!joystick || !ui) return 0;
    const JOYSTICK_KEY key = ui->GetJoystickKey(action, 0);
    if (key.nStateIndex < 0) return 0;
    const int state = joystick->GetState(key.nStateIndex);
    if (!CJoystick::IsAxisInput(key.nStateIndex))
    {
        if (state != key.nExpected) return 0;
        return action == kActionLeft || action == kActionUp ? -halfExtent : halfExtent;
    }
    // An axis pushed against the bound direction gives nothing.
    if ((state < 0) != (key.nExpected < 0) || state == 0) return 0;
    // A state of 500 becomes 0.5, which with a halfExtent of 400 and no curve gives 200 pixels.
    // States beyond 1000 are held at the full extent.
    const float c = std::clamp(static_cast<float>(state) * 0.001f, -1.0f, 1.0f);
    return static_cast<int>(static_cast<float>(halfExtent) * ApplyJoystickCurve(c));
}

void CMyGearInput::MoveCursorByJoystick()
{
    const int halfWidth = static_cast<int>(GetAppBackBufferWidth() / 2);
    const int halfHeight = static_cast<int>(GetAppBackBufferHeight() / 2);
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(GetAppWindow(), &cursor);
    // The offsets are added to the cursor's present position and not to the centre. Left and right
    // are summed, so two opposite buttons held together cancel out.
    cursor.x += GetJoystickAxisOffset(kActionLeft, halfWidth) + GetJoystickAxisOffset(kActionRight, halfWidth);
    cursor.y += GetJoystickAxisOffset(kActionUp, halfHeight) + GetJoystickAxisOffset(kActionDown, halfHeight);
    ClientToScreen(GetAppWindow(), &cursor);
    SetCursorPos(cursor.x, cursor.y);
}

void CMyGearInput::UpdateJoystickCursor()
{
    const IHudWindows* main = mygear::GameMain();
    if (m_Gear.IsAGear() && main && main->HoldsJoystickCursor()) return;
    if (IsJoystickCursorAllowed()) MoveCursorByJoystick();
}

// Fire and rear view react to changes of an input, so holding a button does not repeat them; the
// roll remembers its last action for the same purpose.
void CMyGearInput::UpdateJoystickButtons()
{
    const CJoystick* joystick = GetAppJoystickDevice();
    IInterfaceManager* shown = faces::InterfaceManager();
    if (!joystick || !shown || !IsJoystickCursorAllowed()) return;
    IInterfaceManager& ui = *shown;

    int roll = 0;
    for (int action : {mygear::kActionRollLeft, mygear::kActionRollRight})
        if (ui.GetJoystickKey(action, 0).nStateIndex >= 0 && ui.IsJoystickActionDown(action))
        {
            roll = action;
            break;
        }
    // A tap needs a frame without a roll before it, so moving from left straight to right gives no
    // second tap. Left wins when both are held, and 0 stands for no roll.
    if (roll && m_Gear.Roll().m_nLastJoystickRoll == 0) m_Gear.Roll().RollTap(roll);
    m_Gear.Roll().m_nLastJoystickRoll = roll;

    if (ui.IsJoystickActionDown(kActionUnlock))
    {
        m_Gear.Targeting().Unlock();
        if (GetMapInfoFlag(m_Gear.Pilot().MapIndex())) SetOtherCraftFlag16(0);
    }

    for (int slot = 0; slot < JOYSTICK_KEY_PAIRS; ++slot)
    {
        const INPUT_CHANGE input = InputChange(*joystick, kRowPrimaryFire, slot);
        if (!input.changed) continue;
        // A skill waiting for its target takes the press before the weapon does, so choosing a
        // target does not also fire.
        if (input.pressed && m_Gear.m_pSkillManager && m_Gear.m_pSkillManager->GetAwaitingSkillNumber() != 0)
            m_Gear.m_pSkillManager->CheckTarget();
        else if (input.pressed)
        {
            // The mouse's firing test serves here too. Its modal-flag term is not among the
            // joystick's conditions, but nothing sets that flag, so the two lists agree in play.
            if (!m_bFirePrimary && !m_Gear.Targeting().IsFiringBlocked(false) && !IsAppTextInputActive() &&
                IsFireAllowed())
                m_bFirePrimary = 1;
        }
        else if (m_bFirePrimary)
        {
            // The same three steps as in UpdateFireInputs: drop the flag, reset the burst and note
            // the release. Change both places together.
            m_bFirePrimary = 0;
            mygear::ResetBurst(m_Gear.m_PrimaryFire);
            m_bFireReleased = 1;
        }
    }
    for (int slot = 0; slot < JOYSTICK_KEY_PAIRS; ++slot)
    {
        const INPUT_CHANGE input = InputChange(*joystick, kRowSecondaryFire, slot);
        if (!input.changed) continue;
        if (input.pressed)
        {
            // The camera is the one test made here; the other blocks apply when UpdateWeapons
            // reads the flag and passes 0 to the weapon.
            if (IsFireAllowed()) m_bFireSecondary = 1;
        }
        else if (m_bFireSecondary)
        {
            m_bFireSecondary = 0;
            mygear::ResetBurst(m_Gear.m_SecondaryFire);
        }
    }
    for (int slot = 0; slot < JOYSTICK_KEY_PAIRS; ++slot)
    {
        const INPUT_CHANGE input = InputChange(*joystick, kRowRearView, slot);
        // A press toggles the view and a release switches it off if it is on, so the view lasts as
        // long as the button is held. If SetRearView refused the press, the release does nothing.
        if (input.changed && (input.pressed || m_bRearView)) SetRearView(m_bRearView ? 0 : 1);
    }

    if (ui.IsJoystickActionDown(kActionFreeCursor)) ToggleFreeCursorByJoystick();
    if (ui.IsJoystickActionDown(kActionFormation)) m_Gear.Flight().JoinFormationFlight();
    IHudWindows* main = mygear::GameMain();
    if (ui.IsJoystickActionDown(kActionQuickSlotPage) && main) main->NextQuickSlotPage();
    if (IMessageBoxes* boxes = mygear::GameBoxes(); boxes && boxes->HasBoxes())
    {
        // No is tested first, so it wins when both buttons are down.
        if (ui.IsJoystickActionDown(kActionBoxNo))
            boxes->ConfirmTopBox(0);
        else if (ui.IsJoystickActionDown(kActionBoxYes))
            boxes->ConfirmTopBox(1);
    }
}

int CMyGearInput::IsFireButtonDown() const
{
    return !IsAppCityMode() && (m_bFirePrimary || m_bFireSecondary) ? 1 : 0;
}

// With a rest distance of 100, fire is allowed while the camera's distance is 120 or less. Without
// a camera it is allowed.
int CMyGearInput::IsFireAllowed() const
{
    // A camera still swinging in after a zoom keeps the weapons quiet.
    return !g_pCamera || g_pCamera->m_fBack <= g_pCamera->m_fRestBack + 20.0f ? 1 : 0;
}

// The flags are cleared and not merely masked. A joystick button held through the swing therefore
// needs a new press, since its handler reacts to changes.
void CMyGearInput::UpdateFireInputs()
{
    if (IsFireAllowed()) return;
    if (m_bFirePrimary)
    {
        m_bFirePrimary = 0;
        mygear::ResetBurst(m_Gear.m_PrimaryFire);
        m_bFireReleased = 1;
    }
    if (m_bFireSecondary)
    {
        m_bFireSecondary = 0;
        mygear::ResetBurst(m_Gear.m_SecondaryFire);
    }
}

void CMyGearInput::ToggleFreeCursorByJoystick()
{
    const ITutorial* tutorial = mygear::RunningTutorial();
    // A running tutorial blocks the toggle except in lesson 2 with both step words at 2.
    const bool tutorialBlocks = tutorial && !(tutorial->GetLesson() == 2 && tutorial->GetStepWord(0) == 2 &&
                                              tutorial->GetStepWord(1) == 2);
    if (m_Gear.IsDeadState() == 1 || (m_Gear.IsAGear() && m_Gear.Landing().m_nSteeringMode == 0) ||
        GetAppGameState() == 8 || m_Gear.Flight().m_bySkillMode == 2 || tutorialBlocks ||
        (m_Gear.m_pFormation && m_Gear.m_pFormation->IsInFormation()) || m_Gear.Flight().m_bHold ||
        m_Gear.Cinema().m_bCinema)
        return;
    if (!m_bControlSuspended)
    {
        EnterFreeCursorMode();
        return;
    }
    // Entering has no such condition; while this flag is 0, a further press leaves the free cursor
    // on.
    if (!m_bJoystickFreeCursorExit) return;
    IHudWindows* main = mygear::GameMain();
    if (ICityWindows* city = faces::City()) city->CloseCommunityAndOptionWindows();
    m_bControlSuspended = 0;
    // Unlike LeaveFreeCursorMode this sets the second suspend flag and leaves m_bFreeCursor alone.
    // IsFiringBlocked tests that second flag, so fire stays blocked until it is cleared.
    m_bControlSuspended2 = 1;
    m_bControlSuspended3 = 0;
    m_Gear.Flight().m_nThrottle = THROTTLE_CRUISE;
    if (main) main->CloseAllWindows();
}

// Reaches the craft in the scene at the time of the call; one that joins later does not get the
// flag from here.
void CMyGearInput::SetOtherCraftFlag16(int on)
{
    if (!g_pScene) return;
    for (auto& [index, gear] : g_pScene->m_OtherGears)
        if (gear) gear->SetStateFlag(kOtherCraftFlag16, on);
}
