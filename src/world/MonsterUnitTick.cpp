// The monster's frame: the glide between move messages, turning and banking, the weapon fire,
// the death sequences, the view and shadow tests and the unit grid.

#include "world/MonsterUnit.h"

#include "faces/EngineServices.h"
#include "core/VectorMath.h"
#include "data/InfoCache.h"
#include "data/OptionRecords.h"
#include "engine/CinemaPath.h"
#include "engine/ConditionEffectSet.h"
#include "engine/Frustum.h"
#include "engine/ItemEffectList.h"
#include "engine/MonsterModelMap.h"
#include "engine/TerrainMap.h"
#include "world/EffectNode.h"
#include "world/MyGear.h"
#include "world/MyGearCollision.h"
#include "world/MyGearTargeting.h"
#include "world/Scene.h"

#include <algorithm>
#include <cmath>

namespace
{
// Advances one monster by a frame. Tick runs the keep-alive timer, then a branch chosen by the
// unit state moves, turns, fades or drops the monster, and the resulting position, forward and up
// vectors become m_matWorld. Later steps read that pose: weapon points, the scene's visible and
// shadow lists, target marks, the effect set, the animation clock and the unit grid, so their
// order matters. The body condition in m_Record is shared: its attack bits steer the turning, and
// UpdateAnimation drops the animation bits when the animation ends. UpdateSight tests the line to
// the own craft apart from Tick.
constexpr uint32_t kAttackAnimationBits = 0xAAA00000;
// This bit and the next lie in the top twelve bits, so UpdateAnimation strips them with the other
// animation bits. kTargetLeftBit is also part of kAttackAnimationBits, so while it is set a moving
// monster faces m_vTargetDir at once.
constexpr uint32_t kTargetShownBit = 0x4000000;
constexpr uint32_t kTargetLeftBit = 0x8000000;

// Counts the steps the distance has reached, giving 0 (nearest) to 5. A distance equal to a step
// counts as past it: 200 passes 150 and 200 but not 290, so the level is 2.
uint8_t DetailLevel(float distance)
{
    static constexpr float kSteps[] = {150.0f, 200.0f, 290.0f, 310.0f, 330.0f};
    uint8_t level = 0;
    while (level < 5 && !(distance < kSteps[level])) ++level;
    return level;
}
} // namespace

// Entry 1 of m_vWeaponPoint is not written here. Tick calls this after m_matWorld and m_vForward
// are final for the frame, so the points match the pose that is drawn.
void CMonsterUnit::UpdateWeaponPoints()
{
    m_vWeaponPoint[0] = ModelPointToWorld(m_PrimaryFire.vWeaponOffset) + m_vForward * 5.0f;
    m_vWeaponPoint[2] = ModelPointToWorld(m_PrimaryFire.vWeaponOffset, true) + m_vForward * 5.0f;
    m_vWeaponPoint[3] = ModelPointToWorld(m_vAttackPoint);
    m_vWeaponPoint[4] = ModelPointToWorld(m_vAttackPoint, true);
}

void CMonsterUnit::Tick()
{
    if (!m_bAlive) return;
    const float dt = GetAppFrameElapsedTime();
    const float r = GetRadius();
    if (m_pItemEffects) m_pItemEffects->Tick(dt);
    m_nPrevGridX = m_nGridX;
    m_nPrevGridZ = m_nGridZ;
    m_bUnderWater = 0;

    // The exploding and dying states stop the timer so that they can run to their own end; the
    // dead and dissolving states do not. The state is read again below, so a timeout can take the
    // removal branch in this same frame.
    if (m_nUnitState != UNIT_STATE_EXPLODING && m_nUnitState != UNIT_STATE_DYING)
    {
        if (m_fKeepAlive > 0.0f) m_fKeepAlive -= dt;
        if (m_fKeepAlive <= 0.0f) SetUnitState(UNIT_STATE_REMOVE);
    }
    // The glide uses the full step while at least 4.5 seconds are left. Below 3.0 the step is
    // zero, so a monster with no refreshed timer stands still until it is removed.
    D3DXVECTOR3 v(0, 0, 0);
    if (m_fKeepAlive >= 4.5f)
        v = m_vStep;
    else if (m_fKeepAlive >= 3.0f)
        v = m_vStep * ((5.0f - m_fKeepAlive) * 0.5f);

    const uint64_t condition = MakeCondition(m_Record.BodyCondition[0], m_Record.BodyCondition[1]);
    // The branches below test this copy. A state set inside one of them, such as dying to dead,
    // gets its own branch on the next frame.
    const int state = m_nUnitState;
    const bool moving = state == 0 || state == 4 || state == 5 || state == 6;
    const int mapKind = g_pScene ? g_pScene->m_nMapKind : 3;
    // m_fFade starts at 2.0 but darkens the material only below 1.0, so the first half of a fade
    // leaves the colour alone. The fourth component is not touched.
    auto fadeMaterial = [this] {
        if (m_fFade < 1.0f) m_Material[0] = m_Material[1] = m_Material[2] = m_fFade;
    };
    if (moving)
    {
        if (m_PrimaryFire.GetItemNumber() && g_pInfoCache)
            if (const ITEM_INFO* weapon = g_pInfoCache->GetItemInfo(static_cast<int32_t>(m_PrimaryFire.GetItemNumber())))
            {
                // Both timers run only while the weapon's item info is found, and FireWeapon is
                // called on each such frame after they have been lowered.
                m_PrimaryFire.fReload -= dt;
                m_PrimaryFire.fInterval -= dt;
                FireWeapon(m_PrimaryFire, 0, weapon, nullptr);
            }
        if (ConditionLow(condition) & kAttackAnimationBits)
            m_vForward = m_vTargetDir;
        else
        {
            // Turns by the share 2 * dt of the angle still open, so the turn slows as it closes:
            // 90 degrees at dt 0.05 gives 9 degrees. The min keeps a dot product rounded above 1
            // out of acos, and the length test avoids normalising a zero axis when the directions
            // are parallel.
            const float a = 2.0f * std::acos(std::min(D3DXVec3Dot(&m_vForward, &m_vTargetDir), 1.0f)) * dt;
            const D3DXVECTOR3 axis = Cross(m_vForward, m_vTargetDir);
            if (a != 0.0f && Length(axis) > 0.0f) m_vForward = Normalized(Rotated(m_vForward, Normalized(axis), a));
        }
        m_vPos += v * dt;
        // The double cross product keeps the part of the ground normal that is at right angles to
        // the forward vector, so a landed monster tilts with the slope without changing its
        // heading.
        if (state == UNIT_STATE_LANDED)
            m_vUp = Cross(Cross(m_vForward, GetGroundNormal(m_vPos)), m_vForward);
        else
        {
            // A horizontal vector at right angles to the heading gives an up vector without bank;
            // the roll is added to it at the end of this branch.
            const D3DXVECTOR3 h(-m_vForward.z, 0.0f, m_vForward.x);
            m_vUp = Cross(h, m_vForward);
            const D3DXVECTOR3 m = Normalized(m_vPos - m_vLastPos);
            // For unit vectors a difference of at most 1 means at most 60 degrees between heading
            // and travel. The roll then returns to level: by dt per second-step down to 0.1, then
            // by a tenth per frame, and to exactly 0 below 0.01.
            if (Length(m_vForward - m) <= 1.0f)
            {
                if (m_fRoll > 0.1f)
                    m_fRoll -= dt;
                else if (m_fRoll < -0.1f)
                    m_fRoll += dt;
                else
                {
                    m_fRoll *= 0.9f;
                    if (std::fabs(m_fRoll) < 0.01f) m_fRoll = 0.0f;
                }
            }
            else
            {
                // Turns the heading a little about the vertical axis to learn on which side the
                // travel direction lies: the longer sum is the closer pair. The bank grows towards
                // that side and stops at 0.4 radians, about 23 degrees.
                const D3DXVECTOR3 turned = Rotated(m_vForward, D3DXVECTOR3(0, 1, 0), 0.1f);
                if (Length(m + turned) >= Length(m + m_vForward))
                    m_fRoll = std::max(m_fRoll - dt, -0.4f);
                else
                    m_fRoll = std::min(m_fRoll + dt, 0.4f);
            }
            m_vUp = Rotated(m_vUp, m_vForward, m_fRoll);
        }
        m_vLastPos = m_vPos;
    }
    else if (state == UNIT_STATE_EXPLODING)
    {
        ReleaseSecondaryMarker();
        if (!(ConditionLow(condition) & BODYCON_EXPLOSION)) ApplyBodyCondition(BODYCON_EXPLOSION, 0);
        // From 2.0 the fade takes one second, or half a second on map kind 0, where the amount is
        // taken off twice.
        m_fFade -= 2.0f * dt;
        if (mapKind == 0) m_fFade -= 2.0f * dt;
        if (m_fFade <= 0.0f)
        {
            m_fFade = 0.0f;
            SetUnitState(UNIT_STATE_REMOVE);
        }
        fadeMaterial();
    }
    else if (state == UNIT_STATE_REMOVE)
    {
        ReleaseSecondaryMarker();
        // The rest of this tick still runs, but the m_bAlive tests below keep the monster out of
        // the visible and shadow lists, and the next Tick returns at once.
        m_bAlive = 0;
    }
    else if (state == UNIT_STATE_DYING)
    {
        const CTerrainMap* terrain = g_pScene ? g_pScene->m_pTerrain.get() : nullptr;
        const float ground = terrain ? terrain->GetHeight(m_vPos.x, m_vPos.y, m_vPos.z) : 0.0f;
        // The monster counts as landed when its radius reaches the ground, not its centre. The
        // path is deleted and set to null here because the monster owns it and the fall is over.
        if (m_bCollidable && ground + r >= m_vPos.y)
        {
            ApplyBodyCondition(BODYCON_EXPLOSION, 0);
            SetUnitState(UNIT_STATE_DEAD);
            delete m_pSkillPath;
            m_pSkillPath = nullptr;
        }
        else if (m_pSkillPath)
        {
            m_pSkillPath->Tick(dt);
            CINEMA_POINT point;
            point = m_pSkillPath->GetCurrentPoint();
            m_vPos = point.vPosition;
            m_vForward = point.vDirection;
            m_vUp = point.vUp;
        }
        else
        {
            // From the default of -1.0 the monster is thrown back at 80 units per second, slowing
            // to nothing at 1.0. The height change uses the same clock: it rises while the clock
            // is negative and falls faster and faster after 0.
            m_fDeathTime += dt;
            if (1.0f - m_fDeathTime > 0.0f) m_vPos -= m_vForward * ((1.0f - m_fDeathTime) * 40.0f * dt);
            m_vPos.y -= dt * m_fDeathTime * 40.0f;
        }
    }
    else if (state == UNIT_STATE_DEAD)
    {
        ReleaseSecondaryMarker();
        // From 2.0 this fade lasts four seconds, with the darkening in the last two.
        m_fFade -= 0.5f * dt;
        if (m_fFade <= 0.0f) m_bAlive = 0;
        fadeMaterial();
    }
    else if (state == UNIT_STATE_DISSOLVING)
    {
        ReleaseSecondaryMarker();
        // The bit is tested first so that the effect is started once and not restarted on each
        // frame. The monster then lives until no effect group is running; without an effect set it
        // ends in this frame.
        if (!(ConditionHigh(condition) & 0x1)) ShowExactly(0, 0x1);
        if (!m_pEffectSet || !m_pEffectSet->IsAnyGroupRunning()) m_bAlive = 0;
    }

    if (g_pMyGear && g_pMyGear->TestGroundAt(m_vPos.x, m_vPos.y, m_vPos.z) && g_pScene && g_pScene->m_pTerrain &&
        m_vPos.y < g_pScene->m_pTerrain->GetWaterLevel())
        m_bUnderWater = 1;
    if (moving && m_bHitReaction)
    {
        // At three per second the reaction lasts about a third of a second, and the timer is put
        // back to 1.0 for the next hit.
        if (m_fHitReactionTimer >= 0.0f) m_fHitReactionTimer -= 3.0f * dt;
        if (m_fHitReactionTimer < 0.0f)
        {
            m_fHitReactionTimer = 1.0f;
            m_bHitReaction = 0;
        }
    }
    if (m_nMoveMode != MONSTER_MOVE_SERVER) TickSkillPath();

    // These forms stay upright: pitch and bank from the steps above are discarded before the
    // matrix is built.
    if (m_Record.MonsterForm == 8 || m_Record.MonsterForm == 9)
    {
        m_vUp = D3DXVECTOR3(0, 1, 0);
        m_vForward.y = 0.0f;
        m_vForward = Normalized(m_vForward);
    }
    const D3DXMATRIX place = WorldFromLookAt(m_vPos, m_vPos + m_vForward, m_vUp);
    // The scale comes first so that it acts in model space and leaves the position alone. It also
    // stretches the first row, so m_vSide need not have unit length.
    D3DXMatrixMultiply(&m_matWorld, &m_matScale, &place);
    m_vSide = D3DXVECTOR3(m_matWorld._11, m_matWorld._12, m_matWorld._13);
    UpdateWeaponPoints();
    AppWorldToScreen(m_vPos.x, m_vPos.y, m_vPos.z, m_nScreenX, m_nScreenY, m_nScreenZ);
    if (m_bCollidable && g_pMyGear && Length(g_pMyGear->m_vPos - m_vPos) < r + 20.0f)
        ++g_pMyGear->Collision().m_nTouchingMonsters;

    if (m_bAlive && g_pScene && g_pScene->m_pFrustum && g_pScene->m_pFrustum->IsInside(m_vPos.x, m_vPos.y, m_vPos.z, r))
    {
        g_pScene->m_VisibleMonsters.push_back(this);
        g_pScene->m_RenderUnits.push_back(this);
        // Distance and detail level are refreshed only inside the view, so off screen they keep
        // their last values.
        m_fCameraDistance = Length(GetCameraEye() - m_vPos);
        m_byDetailLevel = DetailLevel(m_fCameraDistance);
    }
    const uint8_t size = m_pMonsterInfo ? m_pMonsterInfo->Byte52 : 0;
    if (m_bCollidable && m_bAlive)
    {
        const bool water = g_pMyGear && g_pMyGear->TestGroundAt(m_vPos.x, m_vPos.y, m_vPos.z) && g_pScene &&
                           g_pScene->m_pTerrain;
        const float ground = water ? g_pScene->m_pTerrain->GetWaterLevel() : GetTerrainHeightByRay(m_vPos.x, m_vPos.y, m_vPos.z);
        m_bShadow = 0;
        const int option = g_pSystemOption ? g_pSystemOption->nShadow : 0;
        const D3DXVECTOR3 point(m_vPos.x, ground, m_vPos.z);
        // The option sets the reach of the shadow: 3 gives about 333 units from the camera, and 0
        // turns shadows off. UpdateShadowQuad can clear m_bShadow again, yet the monster stays in
        // m_ShadowMonsters.
        if (option > 0 && g_pScene && g_pScene->m_pFrustum &&
            g_pScene->m_pFrustum->IsInside(point.x, point.y, point.z, size) &&
            Length(point - GetCameraEye()) < static_cast<float>(option) * 111.111115f)
        {
            m_bShadow = 1;
            g_pScene->m_ShadowMonsters.push_back(this);
            UpdateShadowQuad();
        }
    }
    if (mapKind != 0)
    {
        const CTerrainMap* terrain = g_pScene ? g_pScene->m_pTerrain.get() : nullptr;
        const float ground = terrain ? terrain->GetHeight(m_vPos.x, m_vPos.y, m_vPos.z) : 0.0f;
        const float depth = m_pMonsterInfo ? size : 20.0f;
        // A monster sunk deeper than its size, or 20 without monster info, cannot stay the
        // secondary target.
        if (m_vPos.y < ground - depth && g_pMyGear && g_pMyGear->Targeting().m_SecondaryTarget.Is(this))
        {
            g_pMyGear->Targeting().m_SecondaryTarget.Clear();
            m_bShadow = 0;
        }
    }
    else if (g_pMyGear)
    {
        const bool targeted = g_pMyGear->Targeting().m_PrimaryTarget.Is(this);
        const bool marked = (m_Record.BodyCondition[0] & kTargetShownBit) != 0;
        // ShowExactly replaces the whole condition, so the left bit also removes the shown bit and
        // each change of target is announced once.
        if (targeted && !marked)
            ShowExactly(kTargetShownBit, 0);
        else if (!targeted && marked)
            ShowExactly(kTargetLeftBit, 0);
    }

    for (CSceneNode* node : {m_pChildNode, m_pLabelNode})
        if (node) node->Tick();
    if (m_pEffectSet)
    {
        m_pEffectSet->SetWorldMatrix(m_matWorld);
        m_pEffectSet->Tick(dt);
    }
    UpdateAnimation(dt);

    const CTerrainMap* terrain = g_pScene ? g_pScene->m_pTerrain.get() : nullptr;
    const int maxX = terrain ? terrain->GetWidth() / 3 : 0, maxZ = terrain ? terrain->GetDepth() / 3 : 0;
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires; without
    // terrain the cell is 0, 0.
    m_nGridX = std::clamp(static_cast<int32_t>(m_vPos.x * UNIT_GRID_SCALE), 0, std::max(maxX, 0));
    m_nGridZ = std::clamp(static_cast<int32_t>(m_vPos.z * UNIT_GRID_SCALE), 0, std::max(maxZ, 0));
    if ((m_nGridX != m_nPrevGridX || m_nGridZ != m_nPrevGridZ) && g_pScene) g_pScene->MoveUnitInGrid(this);
    UpdateInSightFlag();
}

void CMonsterUnit::UpdateAnimation(float dt)
{
    if (!m_pEffectSet)
    {
        // Without an effect set the clock runs at 20 per second and wraps at 70, a loop of 3.5
        // seconds.
        m_fAnimClock += 20.0f * dt;
        if (m_fAnimClock >= 70.0f) m_fAnimClock = 0.0f;
        m_fAnimTime = m_fAnimClock;
        return;
    }
    m_fAnimTime = m_pEffectSet->GetPrimaryTime();
    // The animation bits are the low word's top twelve, as the set's main-animation mask has them.
    const uint32_t low = m_Record.BodyCondition[0];
    if ((low & 0xFFF00000) && m_pEffectSet->GetPrimaryLength() == m_fAnimTime)
        ApplyBodyCondition(low & ~0xFFF00000u, m_Record.BodyCondition[1]);
}

// Lays a square of half-width Byte52 around the monster and drapes its corners over ground or
// water. Maps without the special flag get no quad.
void CMonsterUnit::UpdateShadowQuad()
{
    const bool special = g_pMyGear && IsMapSpecialFlagSet(g_pMyGear->Pilot().MapIndex());
    if (!special)
    {
        m_bShadow = 0;
        return;
    }
    const D3DXVECTOR3 f = m_vForward, s = Normalized(m_vSide);
    const float r = m_pMonsterInfo ? m_pMonsterInfo->Byte52 : 0.0f;
    D3DXVECTOR3 c[4] = {m_vPos + (f + s) * r, m_vPos + (f - s) * r, m_vPos - (f + s) * r, m_vPos - (f - s) * r};
    const CTerrainMap* terrain = g_pScene ? g_pScene->m_pTerrain.get() : nullptr;
    for (D3DXVECTOR3& corner : c)
    {
        float height = 0.0f;
        // A corner that misses the ground keeps the height from the monster's own plane.
        if (terrain && terrain->HitGround(corner.x, corner.y, corner.z, &height, nullptr)) corner.y = height;
        if (terrain && g_pMyGear && g_pMyGear->TestGroundAt(corner.x, corner.y, corner.z) &&
            corner.y < terrain->GetWaterLevel())
            corner.y = terrain->GetWaterLevel();
    }
    std::copy(std::begin(c), std::end(c), m_vShadowCorner);
    // The corners run round the square; this order zigzags between two sides, as a triangle strip
    // needs.
    const D3DXVECTOR3 vertices[4] = {c[3], c[0], c[2], c[1]};
    WriteShadowVertices(vertices);
}

void CMonsterUnit::UpdateInSightFlag()
{
    if (IsAppCityMode() || (g_pMyGear && g_pMyGear->Targeting().m_SecondaryTarget.Is(this)) ||
        m_nTargetIndex != 0)
    {
        m_bInSight = 1;
        return;
    }
    m_bInSight = 0;
    if (!m_pMonsterInfo || !g_pMyGear) return;
    const uint8_t belligerence = m_pMonsterInfo->Carried53;
    if (belligerence < 10 || belligerence > 29) return;
    const uint8_t influence = g_pMyGear->Pilot().InfluenceType();
    const bool even = belligerence % 2 == 0;
    // Bit 0 is in both masks. Influence 2 therefore matches 12 but not 13, influence 4 matches 13
    // but not 12, and influence 1 matches both.
    if (((influence & 0x3) && even) || ((influence & 0x5) && !even)) m_bInSight = 1;
}

// Without an own craft or a scene the monster counts as seen. This overwrites the m_bInSight that
// Tick set, and the next Tick sets it again by other rules.
int CMonsterUnit::UpdateSight()
{
    m_bInSight = 1;
    m_bOccluded = 0;
    if (g_pMyGear && g_pScene &&
        (g_pScene->IsLineBlockedByObjects(g_pMyGear->m_vPos, m_vPos, m_vUp) ||
         g_pScene->IsLineBlockedByTerrain(g_pMyGear->m_vPos, m_vPos)))
    {
        m_bOccluded = 1;
        m_bInSight = 0;
    }
    return m_bOccluded;
}

// Not a plain query: each call repeats the line tests and rewrites m_bOccluded and m_bInSight.
int CMonsterUnit::IsOccluded()
{
    return UpdateSight();
}
