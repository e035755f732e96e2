// Free cursor, observer mode and joystick input of the own craft.
// Least form until these modes are built: entering and leaving free-cursor mode, rear view,
// centring the cursor and the fire tests work; observing starts nothing, its keys and the
// joystick are not read.

#include "world/MyGear.h"

#include "engine/Camera.h"
#include "engine/Scene.h"
#include "platform/Cursor.h"
#include "windows/hud/GameMain.h"
#include "windows/war/Tutorial.h"
#include "world/MyGearInternal.h"
#include "world/OtherGear.h"

using namespace mygear;

namespace
{
constexpr int32_t kOtherCraftFlag16 = 16;

void ResetBurst(WEAPON_FIRE_STATE& fire)
{
    fire.nBurstLeft = 0;
    fire.fInterval = 0.0f;
}
} // namespace

void CMyGear::EnterFreeCursorMode()
{
    m_bControlSuspended = m_bFreeCursor = m_bControlSuspended3 = 1;
    CraftFlags().bFreeCursor = 1;
}

void CMyGear::LeaveFreeCursorMode()
{
    m_nThrottle = THROTTLE_CRUISE;
    m_bControlSuspended = m_bControlSuspended2 = m_bControlSuspended3 = m_bFreeCursor = 0;
    CraftFlags().bFreeCursor = 0;
    if (CGameMain* main = GameMain()) main->CloseAllWindows();
}

int CMyGear::IsSteeringSuspended() const
{
    return CraftFlags().bModal || m_bControlSuspended || m_bHold || m_nSteeringMode != 1 ? 1 : 0;
}

void CMyGear::CenterCursor()
{
    POINT centre{static_cast<int>(GetAppBackBufferWidth() / 2), static_cast<int>(GetAppBackBufferHeight() / 2)};
    ClientToScreen(GetAppWindow(), &centre);
    SetCursorPos(centre.x, centre.y);
    m_bCursorCentred = 1;
}

void CMyGear::SetRearView(int on)
{
    if (IsTutorialRunning() || m_bySkillMode == 2 || (on != 0 && on != 1)) return;
    m_bRearView = on;
    m_bFreeCursor = on;
    m_fBankAngle = 0.0f;
    if (!on && IsObserving()) m_bFreeCursor = 1;
}

int CMyGear::StartObserve(int)
{
    return 0;
}

void CMyGear::EndObserve()
{
    if (!IsObserving()) return;
    m_bFreeCursor = 0;
    m_nObservedIndex = 0;
}

void CMyGear::RestoreSavedStats() {}

void CMyGear::UpdateObserverKeys() {}

void CMyGear::UpdateArenaWatchKeys() {}

void CMyGear::UpdateJoystickCursor() {}

void CMyGear::UpdateJoystickButtons() {}

int CMyGear::IsFireButtonDown() const
{
    return !IsAppCityMode() && (m_bFirePrimary || m_bFireSecondary) ? 1 : 0;
}

int CMyGear::IsFireAllowed() const
{
    // A camera still swinging in after a zoom keeps the weapons quiet.
    return !g_pCamera || g_pCamera->m_fBack <= g_pCamera->m_fRestBack + 20.0f ? 1 : 0;
}

void CMyGear::UpdateFireInputs()
{
    if (IsFireAllowed()) return;
    if (m_bFirePrimary)
    {
        m_bFirePrimary = 0;
        ResetBurst(m_PrimaryFire);
        m_bFireReleased = 1;
    }
    if (m_bFireSecondary)
    {
        m_bFireSecondary = 0;
        ResetBurst(m_SecondaryFire);
    }
}

void CMyGear::ToggleFreeCursorByJoystick() {}

void CMyGear::SetOtherCraftFlag16(int on)
{
    if (!g_pScene) return;
    for (auto& [index, gear] : g_pScene->m_OtherGears)
        if (gear) gear->SetStateFlag(kOtherCraftFlag16, on);
}
