/*
 * Drives one constant-force effect on the configured game controller. Create opens the device and
 * makes the effect, Start acquires the device and plays it, SetForce updates direction and
 * strength, and Stop halts it. Start and Stop return E_FAIL unless Create has made both device and
 * effect.
 */
#include "engine/ForceFeedback.h"

#include "engine/ControllerName.h"
#include "platform/Clock.h"
#include "platform/GameController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// Forces closer together than this are dropped: the controller cannot follow faster.
constexpr DWORD kMinForceIntervalMs = 100;
constexpr int kMaxForce = 10000;
constexpr int kMaxForceAxes = 2;
} // namespace

CForceFeedback::CForceFeedback() = default;

CForceFeedback::~CForceFeedback()
{
    Release();
}

HRESULT CForceFeedback::Create(HWND, const char* wantedName)
{
    // Must precede the copy below, since it also empties the wanted name.
    Release();
    std::snprintf(m_szWantedName, sizeof(m_szWantedName), "%s", wantedName ? wantedName : "");
    m_pSystem = std::make_unique<orv::CGameControllerSystem>();
    if (FAILED(m_pSystem->GetResult())) return m_pSystem->GetResult();

    for (const orv::GAME_CONTROLLER_ENTRY& controller : orv::EnumGameControllers(true))
    {
        if (!IsWantedController(controller.name, m_szWantedName)) continue;
        m_pDevice = orv::OpenForceFeedback(controller.nDevice);
        if (m_pDevice) break;
    }
    // The value is negative, so FAILED() holds for it as for other error codes.
    if (!m_pDevice) return -1;

    // The game's forces alone move the stick.
    m_pDevice->SetAutoCenter(false);
    m_nForceAxes = std::min(m_pDevice->GetForceAxisCount(), kMaxForceAxes);
    const HRESULT created = m_pDevice->CreateConstantForce(m_nForceAxes);
    if (FAILED(created)) return created;
    m_bEffectCreated = true;
    m_dwLastForceTime = timeGetTime();
    return S_OK;
}

HRESULT CForceFeedback::Start()
{
    if (!m_pDevice || !m_bEffectCreated) return E_FAIL;
    m_pDevice->Acquire();
    return m_pDevice->StartEffect();
}

HRESULT CForceFeedback::SetForce(int x, int y)
{
    const DWORD now = timeGetTime();
    // Unsigned subtraction keeps the interval right when the millisecond clock wraps. A dropped
    // force still reports S_OK, even a zero one, and a pending restart waits for the next accepted
    // call.
    if (now - m_dwLastForceTime < kMinForceIntervalMs) return S_OK;
    if (m_bRestartPending)
    {
        m_bRestartPending = 0;
        Start();
    }
    m_bActive = 1;
    x = std::clamp(x, -kMaxForce, kMaxForce);
    y = std::clamp(y, -kMaxForce, kMaxForce);
    m_dwLastForceTime = now;
    if (!m_pDevice || !m_bEffectCreated) return E_FAIL;
    if (m_nForceAxes == 2)
    {
        // Direction and magnitude go separately: x 3000 and y 4000 give strength 5000.
        const double length = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y);
        return m_pDevice->SetConstantForce(x, y, static_cast<int32_t>(length));
    }
    // A single axis takes the signed x as its strength; y is ignored.
    return m_pDevice->SetConstantForce(0, 0, x);
}

HRESULT CForceFeedback::Stop()
{
    m_bActive = 0;
    if (!m_pDevice || !m_bEffectCreated) return E_FAIL;
    return m_pDevice->StopEffect();
}

void CForceFeedback::Release()
{
    // The device is given up and destroyed before the system object, the reverse of the order in
    // Create.
    if (m_pDevice) m_pDevice->Unacquire();
    m_pDevice.reset();
    m_bEffectCreated = false;
    m_pSystem.reset();
    m_bActive = 0;
    m_szWantedName[0] = '\0';
}
