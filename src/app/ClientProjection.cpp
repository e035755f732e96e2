// The application's projection set-up: where the camera stands when a view begins.
#include "app/ClientApplication.h"

#include "data/RuleHelpers.h"
#include "engine/Camera.h"
#include "world/CityPilot.h"
#include "world/MyGear.h"
#include "world/Scene.h"

namespace
{
constexpr float kTargetAngle = 0.24153847f;
constexpr float kTargetDistance = 30.0f;
// The angle is in radians: a third of pi, or 60 degrees.
constexpr float kFieldOfView = 1.0471976f;
constexpr float kNearPlane = 1.0f;
constexpr float kFarPlane = 100000.0f;
} // namespace

// The select screen sets its own view and returns before the projection is touched. The other
// views place the camera first, if there is a pilot or craft to follow, and get the projection
// below in either case.
void CClientApplication::SetupProjection()
{
    if (!m_pCamera) return;
    if (g_pScene && g_pScene->IsSelectScreenView())
    {
        m_pCamera->SetSelectScreenView();
        return;
    }
    // Both sides are cast first, as whole numbers would make 1024 / 768 come out as 1 instead of
    // 1.333. A height of 0 keeps the camera's present aspect and avoids the division.
    const float aspect = m_d3dsdBackBuffer.Height != 0 ? static_cast<float>(m_d3dsdBackBuffer.Width) /
                                                             static_cast<float>(m_d3dsdBackBuffer.Height)
                                                       : m_pCamera->m_D3DCamera.GetAspect();
    if (m_bCityMode)
    {
        if (g_pCityPilot)
        {
            D3DXVECTOR3 head = g_pCityPilot->m_vPos;
            head.y += GetPilotModelHeight(g_pCityPilot->m_nPilotModel);
            m_pCamera->PlaceBehindTarget(head, g_pCityPilot->m_vForward);
        }
    }
    else if (g_pMyGear)
        m_pCamera->SetTarget(g_pMyGear->GetPosition(), g_pMyGear->GetForward(), kTargetAngle, kTargetDistance);
    m_pCamera->m_D3DCamera.SetProjParams(kFieldOfView, aspect, kNearPlane, kFarPlane);
}
