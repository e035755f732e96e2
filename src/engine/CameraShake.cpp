// Shakes of the field view and the booster's sway.
#include "engine/Camera.h"

#include "engine/CameraMath.h"
#include "faces/Faces.h"
#include "faces/MissionWindows.h"

#include <cmath>
#include <cstdlib>

using camera::kStanceView;
using camera::kThrottleBooster;

namespace
{
constexpr float kSmoothTurnSeconds = 3.0f;
constexpr float kShakeStart = 7.0f;
constexpr float kShakeEnd = 0.25f;
constexpr float kSwayRestart = 10.75f;

// A lesson whose step state is not 1 holds the shakes still.
bool ShakesAdvance()
{
    const ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>();
    return !tutorial || !tutorial->IsLessonRunning() || tutorial->GetLessonStepState() == 1;
}

// Triangle wave over each whole unit of the phase, between -0.25 and 0.25 when unshifted; the
// shifted waves keep the unshifted whole part and so reach higher.
float Wave(float phase, float shift)
{
    const float k = std::trunc(phase);
    return std::fabs(phase - shift - k - 0.5f) - 0.25f;
}
} // namespace

void CCamera::StartShake()
{
    m_nShakeKind = static_cast<uint8_t>(rand() % 7 + 1);
    m_fShakePhase = kShakeStart;
}

void CCamera::StartSmoothTurn()
{
    m_bSmoothTurn = TRUE;
    m_fSmoothTurnTime = kSmoothTurnSeconds;
}

void CCamera::ShakeView(const CAMERA_TARGET& gear, D3DXVECTOR3& E, D3DXVECTOR3& L, D3DXVECTOR3& V,
                        float elapsed)
{
    if (!ShakesAdvance()) return;
    // Once the phase is down, a shake ends; without one the phase starts its next sway cycle.
    if (m_fShakePhase > kShakeEnd) m_fShakePhase -= elapsed * 10.0f;
    if (m_fShakePhase <= kShakeEnd)
    {
        m_fShakePhase = kShakeEnd;
        if (m_nShakeKind != 0)
        {
            m_nShakeKind = 0;
            m_bSmoothTurn = FALSE;
        }
        else
            m_fShakePhase = kSwayRestart;
    }
    const float w1 = Wave(m_fShakePhase, 0.0f);
    const float w2 = Wave(m_fShakePhase, 0.16f);
    const float w3 = Wave(m_fShakePhase, 0.8f);
    const float A = gear.bySkillMode == kStanceView ? 0.1f : 1.0f;
    const D3DXVECTOR3 view = Normalized(L - E);
    const D3DXVECTOR3 R = Normalized(Cross(V, view));
    const D3DXVECTOR3 W = Cross(view, R);
    switch (m_nShakeKind)
    {
    case 1:
        V = Rotated(V, view, A * w1 * 0.1f);
        break;
    case 2:
        E += R * (5.0f * A * w1);
        break;
    case 3:
        E += W * (5.0f * A * w1);
        break;
    case 4:
        E += R * (5.0f * A * w1);
        L += R * (2.0f * A * w1);
        break;
    case 5:
        E += W * (5.0f * A * w1);
        L += V * (2.0f * A * w1);
        break;
    case 6:
    case 7:
        E += R * (5.0f * A * w1);
        E += V * (5.0f * A * w2);
        if (m_nShakeKind == 7) V = Rotated(V, view, A * w3 * 0.1f);
        break;
    default:
        // The booster sways the view while it burns.
        if (gear.nThrottle == kThrottleBooster)
        {
            const float b = gear.fSpeed * 0.02f;
            E += R * (0.5f * b * w1);
            L += R * (0.5f * b * w1);
            E += V * (0.2f * b * w2);
            L += V * (0.2f * b * w3);
        }
        break;
    }
}
