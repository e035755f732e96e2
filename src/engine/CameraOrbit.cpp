// The orbit of the field view: the mouse drags, the wheel zoom and the ground test that stops the
// orbit eye before the terrain.
#include "engine/Camera.h"

#include "faces/EngineServices.h"
#include "data/MapInfoHelpers.h"
#include "engine/CameraMath.h"
#include "engine/TerrainMap.h"
#include "engine/ViewRecord.h"

#include <cmath>

using camera::FrameElapsed;

namespace
{
constexpr float kPitchLimit = 1.5707964f;
constexpr float kZoomNear = 10.0f;
constexpr float kZoomFar = 1000.0f;
constexpr float kGroundClearance = 10.0f;
constexpr float kProbeStart = 100.0f; // the terrain query casts down from this height
constexpr float kTileScale = 0.025f;  // 1 / 40, tiles of 40 units
} // namespace

void CCamera::DragYaw(int16_t step)
{
    // Set from the base, not added to the current yaw: a second call in the same frame replaces
    // the first. A step of 10 turns 0.1 radians.
    m_fYaw = m_fBaseYaw + step * 0.01f;
}

void CCamera::DragPitch(int16_t step)
{
    // Treats height and distance as an angle on a circle, so a drag keeps the eye's distance. Up
    // 30 and back 40 give radius 50; a step of 10 adds 0.1 radians and yields about 33.8 and 36.8.
    const float r = std::sqrt(m_fBaseUp * m_fBaseUp + m_fBaseBack * m_fBaseBack);
    const float a = std::atan(m_fBaseUp / m_fBaseBack);
    float b = a + step * 0.01f;
    // A drag that would reach straight above or below is dropped, which keeps the back distance
    // positive.
    if (b >= kPitchLimit || b <= -kPitchLimit) b = a;
    m_fUp = std::sin(b) * r;
    m_fBack = std::cos(b) * r;
}

void CCamera::Zoom(int32_t wheel)
{
    // Only the sign of the wheel counts, and 0 is taken as closer. A frame of 0.02 gives a step of
    // 6.
    const float sign = wheel > 0 ? 1.0f : -1.0f;
    const float step = sign * FrameElapsed() * 300.0f;
    // The larger of the two distances moves and the other keeps their ratio.
    float& larger = m_fBack >= m_fUp ? m_fBack : m_fUp;
    float& other = &larger == &m_fBack ? m_fUp : m_fBack;
    const float old = larger;
    const float changed = old + step;
    // Each limit blocks one direction only, so a distance beyond it can still come back. Back 60
    // and up 30 with a step of -6 become 54 and 27.
    if ((sign < 0.0f && changed >= kZoomNear) || (sign > 0.0f && changed <= kZoomFar)) larger = changed;
    other *= larger / old;
}

float CCamera::GetTerrainHeight(const D3DXVECTOR3& point) const
{
    const CTerrainMap* terrain = g_pTerrainMap;
    if (!terrain || !terrain->m_pVertices) return 0.0f;
    // Compared as floats first: a point far off the map must not overflow the tile number.
    const float column = std::trunc(point.x * kTileScale);
    const float row = std::trunc(point.z * kTileScale);
    // Written as a negated range test so that NaN coordinates fail it too.
    if (!(column >= 0.0f && column < static_cast<float>(terrain->GetWidth()) && row >= 0.0f &&
          row < static_cast<float>(terrain->GetDepth())))
        return 0.0f;
    const int i = static_cast<int>(column);
    const int j = static_cast<int>(row);
    // Vertices lie column by column, one more per column than there are tiles in depth.
    const int stride = terrain->GetDepth() + 1;
    const auto corner = [&](int x, int z) -> const D3DVECTOR&
    { return terrain->m_pVertices[x * stride + z].Position; };
    const D3DVECTOR origin{point.x, kProbeStart, point.z};
    const D3DVECTOR down{0.0f, -1.0f, 0.0f};
    float distance = 0.0f;
    // The tile is two triangles sharing the diagonal from (i, j + 1) to (i + 1, j). A hit 70 below
    // the start means a height of 30.
    if (CTerrainMap::IntersectTriangle(origin, down, corner(i, j), corner(i, j + 1), corner(i + 1, j),
                                       &distance) ||
        CTerrainMap::IntersectTriangle(origin, down, corner(i, j + 1), corner(i + 1, j), corner(i + 1, j + 1),
                                       &distance))
        return kProbeStart - distance;
    return 0.0f;
}

bool CCamera::CollidesWithGround(const D3DXVECTOR3& eye) const
{
    const VIEW_RECORD view = GetViewRecord();
    if (!view.pOwnCraft || !IsMapSpecialFlagSet(view.nMapIndex)) return false;
    const D3DXVECTOR3 d = Normalized(eye - view.vPos);
    // Level and at right angles to d, so the probes surround the eye on four sides.
    const D3DXVECTOR3 side(d.z, 0.0f, -d.x);
    const D3DXVECTOR3 probes[] = {eye + d * 10.0f, eye - d * 10.0f, eye + side * 10.0f, eye - side * 10.0f};
    for (const D3DXVECTOR3& probe : probes)
    {
        const float ground = TestOwnGroundAt(probe.x, probe.y, probe.z)
                                 ? (g_pTerrainMap ? g_pTerrainMap->GetWaterLevel() : 0.0f)
                                 : GetTerrainHeight(probe);
        // With ground at 30, a probe at 39 collides and one at 40 does not.
        if (ground + kGroundClearance > probe.y) return true;
    }
    return false;
}
