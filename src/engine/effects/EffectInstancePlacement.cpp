// Where an effect instance stands each tick: the placement modes by owner, attached camera,
// followed matrix and effect number.
#include "engine/EffectInstance.h"

#include "faces/UiServices.h"
#include "core/VectorMath.h"
#include "engine/Camera.h"
#include "engine/ConditionEffectSet.h"
#include "engine/D3DCamera.h"
#include "engine/EffectWorld.h"
#include "engine/TerrainMap.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kHalfPi = 1.5707963705062866f;
constexpr float kDegreesPerRadian = 180.0f * 0.31830987f;
constexpr float kWeaponPivot = 2.843f;

float SafeAcos(float cosine)
{
    // The dot product of two unit vectors can round to slightly above 1, where acos would return
    // NaN.
    return std::acos(std::min(cosine, 1.0f));
}

// In the world matrices used here row 1 is up, row 2 points backwards and row 3 is the position.
D3DXVECTOR3 MatrixRow(const D3DXMATRIX& m, int row)
{
    return D3DXVECTOR3(m.m[row][0], m.m[row][1], m.m[row][2]);
}

bool IsWeaponEffect(int32_t n)
{
    return n / 1000000 == 7 || n / 10000000 == 1 || (n >= 1100074 && n <= 1100077);
}

// Off the grid and a miss are kept apart because Fall switches its condition for the first and
// simply falls on after the second.
enum GROUND_RAY
{
    GROUND_OFF_GRID,
    GROUND_MISS,
    GROUND_HIT,
};

// A ray straight down from the point against the two triangles of its terrain tile.
GROUND_RAY RayDownToTile(const D3DXVECTOR3& point, float& groundY)
{
    const CTerrainMap* terrain = g_pTerrainMap;
    // Without loaded terrain each point counts as off the grid.
    if (!terrain || !terrain->m_pVertices) return GROUND_OFF_GRID;
    const int width = terrain->GetWidth(), depth = terrain->GetDepth();
    // The tile is the whole part (toward zero), so the strip just west or south of the grid tests
    // tile 0 and misses it. Compared as floats first: a point far off the map must not overflow
    // the tile number.
    const float fx = std::trunc(point.x * 0.025f), fz = std::trunc(point.z * 0.025f);
    // Written as a negated range test so that NaN is refused as well.
    if (!(fx >= 0.0f && fx < static_cast<float>(width) && fz >= 0.0f && fz < static_cast<float>(depth)))
        return GROUND_OFF_GRID;
    // A tile is 40 units wide: x = 95 gives 2.375 and so tile 2.
    const int tx = static_cast<int>(fx), tz = static_cast<int>(fz);
    // Vertices are stored by x first, with depth + 1 of them per step: at depth 10, vertex (2, 3)
    // has index 2 * 11 + 3 = 25.
    const auto v = [&](int a, int b) -> const D3DVECTOR& { return terrain->m_pVertices[a * (depth + 1) + b].Position; };
    // The two triangles share the diagonal from (tx, tz + 1) to (tx + 1, tz) and together cover
    // the tile.
    const D3DVECTOR* triangles[2][3] = {{&v(tx, tz), &v(tx, tz + 1), &v(tx + 1, tz)},
                                        {&v(tx, tz + 1), &v(tx + 1, tz), &v(tx + 1, tz + 1)}};
    const D3DVECTOR down{0.0f, -1.0f, 0.0f};
    for (const auto& t : triangles)
    {
        float distance = 0.0f;
        if (!CTerrainMap::IntersectTriangle(point, down, *t[0], *t[1], *t[2], &distance)) continue;
        // The ray has unit length and points straight down, so the distance is the height
        // difference.
        groundY = point.y - distance;
        return GROUND_HIT;
    }
    return GROUND_MISS;
}

// The z component of the 2D cross product of (b - a) and (p - a).
float Edge(const D3DXVECTOR2& a, const D3DXVECTOR2& b, const D3DXVECTOR2& p)
{
    // The sign tells on which side of the line from a to b the point lies; zero means on the line.
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}
} // namespace

// Chooses the placement by what the instance has: owner and camera, owner alone, camera alone, a
// followed matrix, or nothing. The order matters, since the combined case must be tested before
// its parts. Where no branch applies, the last matrix stays in force.
void CEffectInstance::Place(float elapsed)
{
    EFFECT_OWNER owner;
    const bool hasOwner = m_pParent != nullptr;
    const bool known = hasOwner && QueryEffectOwner(m_pParent, owner);
    if (hasOwner && m_pAttached)
    {
        // With an owner that cannot be queried the facts are not usable, so the instance stays
        // where it was.
        if (!known) return;
        if (m_nEffectNumber == EFFECT_TARGET_MARKER)
            PlaceTargetMarker(owner);
        else
            PlaceByCameraAndCourse(owner);
    }
    else if (hasOwner)
    {
        // The aim beam keeps the placement its constructor gave it.
        if (!known || m_nEffectNumber == EFFECT_AIM_BEAM) return;
        if (m_nEffectNumber == EFFECT_MOUNT_BEAM)
            PlaceMountBeam(owner);
        else if (IsWeaponEffect(m_nEffectNumber))
            PlaceWeapon(owner);
        else
            PlaceBeside(owner);
    }
    else if (m_pAttached)
        PlaceFromCamera();
    else if (m_pFollowed)
    {
        if (m_nEffectNumber != EFFECT_UNMOVED_MATRIX) PlaceFromMatrix();
    }
    else if (m_nEffectNumber == EFFECT_FALLING)
        Fall(elapsed);
}

void CEffectInstance::PlaceTargetMarker(const EFFECT_OWNER& owner)
{
    // The bit test keeps the condition from being set again on each tick.
    if (!(m_nCondition & 2)) SetBodyCondition(2);
    if (!owner.bHasTarget) return;
    const D3DXVECTOR3 t = Normalized(owner.vTarget - owner.vPos);
    const D3DXVECTOR3& a = owner.vAim;
    const float aa = D3DXVec3Dot(&a, &a);
    // Removes the part of the target direction that lies along the aim, leaving the sideways way
    // to the target. With aim (0, 0, 1), the direction (0.6, 0, 0.8) leaves (0.6, 0, 0),
    // normalised to (1, 0, 0). A zero aim skips the division.
    const D3DXVECTOR3 d = Normalized(aa > 0.0f ? t - a * (D3DXVec3Dot(&t, &a) / aa) : t);
    m_vDir = Normalized(m_pAttached->GetViewDir());
    m_vUp = Normalized(m_pAttached->GetTrueUp());
    // The marker stands 50 units ahead of the eye, on a circle of radius 11.5 around that point.
    m_vPos = m_pAttached->GetEyePt() + m_vDir * 50.0f + d * 11.5f;
    float angle = SafeAcos(D3DXVec3Dot(&d, &m_vUp));
    // acos gives an angle without a sign, so the owner's side vector supplies it: less than a
    // quarter turn from the side means the negative turn.
    if (SafeAcos(D3DXVec3Dot(&d, &owner.vSide)) < kHalfPi) angle = -angle;
    D3DXMATRIX turn;
    D3DXMatrixRotationAxis(&turn, &m_vDir, angle);
    D3DXVec3TransformCoord(&m_vUp, &m_vUp, &turn);
    RebuildMatrix();
}

void CEffectInstance::PlaceFromCamera()
{
    m_vPos = m_pAttached->GetEyePt();
    m_vDir = Normalized(m_pAttached->GetViewDir());
    const D3DXVECTOR3 side = Normalized(m_pAttached->GetCross());
    D3DXVECTOR3 up;
    // Up is rebuilt from side and direction, so the offsets run along perpendicular axes even if
    // the camera's own up is not perpendicular.
    D3DXVec3Cross(&up, &side, &m_vDir);
    m_vUp = Normalized(up);
    m_vPos += m_vDir * m_fForwardOffset + side * m_fSideOffset + m_vUp * m_fUpOffset;
    RebuildMatrix();
    if (m_nEffectNumber == EFFECT_CAMERA_TILTED || m_nEffectNumber == EFFECT_CAMERA_TILTED_STILL)
    {
        const D3DXVECTOR3 axis(-1, 0, 0);
        D3DXMATRIX tilt;
        D3DXMatrixRotationAxis(&tilt, &axis, 1.1170107f);
        // The tilt, about 64 degrees, is multiplied on the left and so turns the effect in its own
        // space before placing it. It has to follow RebuildMatrix, which would overwrite it.
        m_mWorld = tilt * m_mWorld;
    }
}

void CEffectInstance::PlaceByCameraAndCourse(const EFFECT_OWNER& owner)
{
    PlaceFromCamera();
    const D3DXVECTOR3 forward = m_pAttached->GetViewDir(), sideAxis = m_pAttached->GetCross();
    // Course, reversed view and side are compared on the ground plane, so their heights are
    // dropped.
    D3DXVECTOR2 o(owner.vCourse.x, owner.vCourse.z), c(-forward.x, -forward.z), s(sideAxis.x, sideAxis.z);
    D3DXVec2Normalize(&o, &o);
    D3DXVec2Normalize(&c, &c);
    D3DXVec2Normalize(&s, &s);
    float angle = SafeAcos(D3DXVec2Dot(&o, &c));
    if (!(angle > 0.0f)) return;
    const D3DXVECTOR2 sc = s + c;
    const float e1 = Edge(c, s, o), e2 = Edge(s, sc, o), e3 = Edge(sc, c, o);
    // Equal signs mean the course lies inside the triangle c, s, s + c, between the reversed view
    // and the side. With c = (0, 1), s = (1, 0) and o = (0.6, 0.8) the edges give 0.4, 0.4 and
    // 0.2, so the angle is negated.
    if ((e1 >= 0 && e2 >= 0 && e3 >= 0) || (e1 <= 0 && e2 <= 0 && e3 <= 0)) angle = -angle;
    const D3DXVECTOR3 down(0, -1, 0);
    D3DXMATRIX turn;
    D3DXMatrixRotationAxis(&turn, &down, angle);
    m_mWorld = turn * m_mWorld;
}

void CEffectInstance::PlaceMountBeam(const EFFECT_OWNER& owner)
{
    D3DXMATRIX m = owner.mWorld;
    // Selectors 1 and 2 take mounts 0 and 1; with other values the beam starts from the owner's
    // own matrix.
    if (m_nMountSelector == 1 || m_nMountSelector == 2) m = owner.mMount[m_nMountSelector - 1] * owner.mWorld;
    m_vPos = MatrixRow(m, 3);
    m_vUp = MatrixRow(m, 1);
    m_vDir = -MatrixRow(m, 2);
    RebuildMatrix();
}

void CEffectInstance::PlaceBeside(const EFFECT_OWNER& owner)
{
    // The same offset rule as in the constructor, applied to the owner's current axes.
    m_vPos = owner.vPos + owner.vSide * m_vOffset.x + owner.vForward * m_vOffset.z;
    m_vDir = owner.vForward;
    if (m_nEffectNumber == EFFECT_ABSOLUTE_HEIGHT) m_vPos.y = m_vOffset.y;
    if (m_nEffectNumber == EFFECT_ON_GROUND) DropOntoGround();
    RebuildMatrix();
}

// With special gear, a primary or auxiliary weapon effect follows the aim and may carry a
// companion along. In the remaining cases the effect simply takes the matrix of the mount whose
// holder contains it, or else the owner's.
void CEffectInstance::PlaceWeapon(const EFFECT_OWNER& owner)
{
    const bool special = (owner.nGearKind & 0xF00) != 0;
    const bool weaponHolder =
        IsOwnedBy(owner, EFFECT_HOLDER_PRIMARY_WEAPON) || IsOwnedBy(owner, EFFECT_HOLDER_AUXILIARY_WEAPON);
    CEffectInstance* companion = owner.GetHolder(EFFECT_HOLDER_COMPANION);
    if (special && weaponHolder)
    {
        const D3DXMATRIX m = owner.mMount[0] * owner.mWorld;
        m_vPos = MatrixRow(m, 3);
        m_vUp = MatrixRow(m, 1);
        const D3DXVECTOR3 aim = Normalized(owner.vAim);
        const bool freeAim = owner.nUnitType != EFFECT_OWNER_OWN_CRAFT || owner.nSteering == 2;
        // The aim's heading in the mount's horizontal plane.
        const D3DXVECTOR3 up = Normalized(m_vUp);
        // Subtracting the part along the mount's up leaves the aim's heading in the mount's plane.
        const D3DXVECTOR3 heading = Normalized(owner.vAim - up * D3DXVec3Dot(&owner.vAim, &up));
        // The elevation is the angle between aim and heading, cut to whole degrees, and zero when
        // the aim is level or lower.
        const float elevation = D3DXVec3Dot(&aim, &up) > 0.0f
                                    ? std::trunc(SafeAcos(D3DXVec3Dot(&aim, &heading)) * kDegreesPerRadian)
                                    : 0.0f;
        m_vDir = freeAim ? heading : -MatrixRow(m, 2);
        // The effect's time line serves as an elevation scale of ten time units per degree: 30.7
        // degrees is cut to 30 and seeks to 300.1.
        if (m_pEffectSet) m_pEffectSet->SeekTime(elevation * 10.0f + 0.1f);
        RebuildMatrix();
        if (!freeAim)
        {
            const D3DXVECTOR3 forward = Normalized(-MatrixRow(m, 2));
            float yaw = SafeAcos(D3DXVec3Dot(&forward, &heading));
            // The yaw's sign comes from the cursor: left of the screen's middle is negative.
            if (owner.nCursorX < static_cast<int32_t>(GetAppBackBufferWidth() / 2)) yaw = -yaw;
            const D3DXVECTOR3 vertical(0, 1, 0);
            D3DXMATRIX back, turn, forth;
            D3DXMatrixTranslation(&back, 0, 0, -kWeaponPivot);
            D3DXMatrixRotationAxis(&turn, &vertical, yaw);
            D3DXMatrixTranslation(&forth, 0, 0, kWeaponPivot);
            // Moves the pivot to the origin, turns and moves it back, so the weapon swings about a
            // point on its local z axis rather than about its own origin.
            m_mWorld = back * turn * forth * m_mWorld;
        }
        if (owner.bPos5Attribute && companion && companion != this)
        {
            // The companion gets the same elevation and the finished matrix, so the two move as
            // one.
            if (companion->m_pEffectSet) companion->m_pEffectSet->SeekTime(elevation * 10.0f + 0.1f);
            companion->m_mWorld = m_mWorld;
        }
        return;
    }
    // The companion does not place itself, which would overwrite the matrix the weapon gave it.
    if (owner.bPos5Attribute && companion == this) return;
    D3DXMATRIX m = owner.mWorld;
    // The first holder that contains this instance decides. If none does, the owner's matrix is
    // used with its translation taken from the owner's position.
    if (IsOwnedBy(owner, EFFECT_HOLDER_PRIMARY_WEAPON))
        m = owner.mMount[0] * owner.mWorld;
    else if (IsOwnedBy(owner, EFFECT_HOLDER_MOUNT2))
        m = owner.mMount[1] * owner.mWorld;
    else if (IsOwnedBy(owner, EFFECT_HOLDER_SECONDARY_WEAPON))
        m = owner.mMount[2] * owner.mWorld;
    else if (IsOwnedBy(owner, EFFECT_HOLDER_MOUNT4))
        m = owner.mMount[3] * owner.mWorld;
    else
        m._41 = owner.vPos.x, m._42 = owner.vPos.y, m._43 = owner.vPos.z;
    m_vPos = MatrixRow(m, 3);
    m_vUp = MatrixRow(m, 1);
    m_vDir = -MatrixRow(m, 2);
    RebuildMatrix();
}

void CEffectInstance::PlaceFromMatrix()
{
    m_vPos = MatrixRow(*m_pFollowed, 3);
    m_vUp = MatrixRow(*m_pFollowed, 1);
    // Undoes the reversal in RebuildMatrix, so an unscaled rotation matrix comes back with the
    // same facing.
    m_vDir = -MatrixRow(*m_pFollowed, 2);
    RebuildMatrix();
}

void CEffectInstance::Fall(float elapsed)
{
    const float g = elapsed * 10.0f;
    // Speed grows by 10 per second while the direction tips downwards. From rest along (0, 0, 1),
    // a tick of 0.1 gives speed 1, direction (0, -0.707, 0.707) and a step of 0.1.
    m_fFallSpeed += g;
    m_vDir.y -= g;
    m_vDir = Normalized(m_vDir);
    m_vPos += m_vDir * (m_fFallSpeed * elapsed);
    if (g_pCamera)
    {
        D3DXMATRIX look;
        const D3DXVECTOR3 eye = g_pCamera->m_D3DCamera.GetEyePt(), up = g_pCamera->m_D3DCamera.GetUpVec();
        // The effect is turned to the camera instead of along its fall, so m_vDir steers the
        // movement but not the matrix.
        D3DXMatrixLookAtRH(&look, &m_vPos, &eye, &up);
        D3DXMatrixInverse(&m_mWorld, nullptr, &look);
    }
    float groundY = 0.0f;
    switch (RayDownToTile(m_vPos, groundY))
    {
    // Off the map the condition changes, but the instance is not frozen.
    case GROUND_OFF_GRID: SetBodyCondition(4); return;
    case GROUND_MISS: return;
    default: break;
    }
    if (groundY >= m_vPos.y)
    {
        m_vPos.y = groundY;
        SetBodyCondition(4);
        // A value other than zero makes Tick skip Place from now on, so a landed effect stays put
        // while its set plays on.
        m_nFrozen = 7;
    }
}

void CEffectInstance::DropOntoGround()
{
    float groundY = 0.0f;
    // Rests the effect one unit above the ground. Without a hit the height stays as it was, and
    // callers rebuild the matrix afterwards.
    if (RayDownToTile(m_vPos, groundY) == GROUND_HIT) m_vPos.y = groundY + 1.0f;
}
