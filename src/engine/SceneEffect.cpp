/*
 * Moves a falling weather streak and supplies the camera and look-at helpers it uses. Each tick
 * speeds the streak up, bends its path downwards and turns it to the camera, then tests it against
 * the terrain. It dies off the map or at the ground, where a burst effect is added.
 */
#include "engine/SceneEffect.h"

#include "faces/EngineServices.h"
#include "core/VectorMath.h"
#include "engine/Camera.h"
#include "engine/EffectInstance.h"
#include "engine/MapScene.h"

#include <cmath>

namespace
{
constexpr int32_t kWeatherBurstEffect = 1100001;
} // namespace

D3DXMATRIX WorldFromLookAt(const D3DXVECTOR3& eye, const D3DXVECTOR3& at, const D3DXVECTOR3& up)
{
    D3DXMATRIX view, world;
    D3DXMatrixLookAtRH(&view, &eye, &at, &up);
    if (!D3DXMatrixInverse(&world, nullptr, &view)) D3DXMatrixIdentity(&world);
    return world;
}

D3DXVECTOR3 GetCameraEye()
{
    return g_pCamera ? g_pCamera->m_D3DCamera.GetEyePt() : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
}

D3DXVECTOR3 GetCameraUp()
{
    return g_pCamera ? g_pCamera->m_D3DCamera.GetUpVec() : D3DXVECTOR3(0.0f, 1.0f, 0.0f);
}

CSceneEffect::CSceneEffect(float x, float y, float z, float speed, float dirX, float dirY, float dirZ)
    : m_vPos(x, y, z), m_vDir(dirX, dirY, dirZ), m_fSpeed(speed)
{
    // Swapping y and z with one sign changed gives a vector at right angles to the direction: (0,
    // -1, 0) yields (0, 0, -1).
    m_vUp = Normalized(D3DXVECTOR3(0.0f, -m_vDir.z, m_vDir.y));
    m_matWorld = WorldFromLookAt(m_vPos, m_vPos + m_vDir, m_vUp);
}

void CSceneEffect::Tick()
{
    const float dt = GetAppFrameElapsedTime();
    const float k = 10.0f * dt;
    // The same step, 0.2 at dt 0.02, raises the speed and pulls the direction down; normalizing
    // afterwards leaves the distance moved to the speed alone.
    m_fSpeed += k;
    m_vDir.y -= k;
    m_vDir = Normalized(m_vDir);
    m_vPos += m_vDir * (m_fSpeed * dt);
    m_matWorld = WorldFromLookAt(m_vPos, GetCameraEye(), GetCameraUp());

    const CTerrainMap* terrain = g_pMapScene ? g_pMapScene->m_pTerrain.get() : nullptr;
    // A tile is 40 units wide, so x = 100 falls in tile 2.
    const float tx = std::trunc(m_vPos.x * 0.025f), tz = std::trunc(m_vPos.z * 0.025f);
    if (!terrain || tx < 0.0f || tz < 0.0f || tx >= static_cast<float>(terrain->GetWidth()) ||
        tz >= static_cast<float>(terrain->GetDepth()))
    {
        m_bAlive = 0;
        return;
    }
    float ground = 0.0f;
    if (!terrain->HitGround(m_vPos.x, m_vPos.y, m_vPos.z, &ground, nullptr)) return;
    // The streak sinks 10 units below the ground before it bursts: with ground at 50 it lives at y
    // 45 and ends at y 40, the burst being placed at 50.
    if (m_vPos.y + 10.0f > ground) return;
    m_bAlive = 0;
    if (CSceneNode* list = GetAppWorldEffectNode())
        list->AddChild(
            new CEffectInstance(kWeatherBurstEffect, m_vPos.x, ground, m_vPos.z, 0.0f, 0.0f, 0.0f, 0.0f));
}
