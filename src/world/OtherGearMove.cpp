// Another player's craft between the server's move messages: the glide toward the server
// position, the turn with overshoot, the silence and death rules, the sight test and the shadow.

#include "world/OtherGear.h"

#include "faces/EngineServices.h"
#include "faces/WorldServices.h"
#include "core/VectorMath.h"
#include "data/OptionRecords.h"
#include "data/RuleHelpers.h"
#include "engine/ConditionEffectSet.h"
#include "engine/EffectInstance.h"
#include "engine/Frustum.h"
#include "engine/ItemEffectList.h"
#include "engine/MapObject.h"
#include "engine/ObjectModelMap.h"
#include "engine/TerrainMap.h"
#include "ui/MessageList.h"
#include "world/AttackCountdown.h"
#include "world/EffectNode.h"
#include "world/MyGear.h"
#include "world/MyGearCollision.h"
#include "world/MyGearInput.h"
#include "world/MyGearTargeting.h"
#include "world/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Smoothing timer in seconds: each move message sets it to 2, and it runs on below zero to measure
// silence.
constexpr float kSmoothStart = 2.0f;
// With the start at 2, this limit is reached ten seconds after the last message.
constexpr float kSilenceLimit = -8.0f;
// Reached five seconds after the last message, which leaves three more for an answer before the
// craft is dropped.
constexpr float kMoveRequestAt = -3.0f;
constexpr float kPilotEye = 7.087f;
// Doubles as the ray length and the "no hit" result, so callers compare against it exactly.
constexpr float kNoObjectBelow = 10000.0f;
constexpr uint32_t kMarkerReleasedColour = 0xFFB4FF;

float Distance2D(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Both vectors must be of unit length. Rounding can lift their dot product just past 1, where acos
// gives NaN, hence the cap.
float AngleTo(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    return std::acos(std::min(D3DXVec3Dot(&a, &b), 1.0f));
}

const CTerrainMap* Terrain()
{
    return g_pScene ? g_pScene->m_pTerrain.get() : nullptr;
}

float WaterHeight()
{
    const CTerrainMap* terrain = Terrain();
    return terrain ? terrain->GetWaterLevel() : 0.0f;
}

// The test belongs to the own craft; without one the answer is false and callers skip their water
// handling.
bool TestGround(const D3DXVECTOR3& p)
{
    return g_pMyGear && g_pMyGear->TestGroundAt(p.x, p.y, p.z);
}

// The corner dropped onto the triangles of its tile; outside the map or without a hit it stays.
void DropOntoTerrain(D3DXVECTOR3& corner)
{
    const CTerrainMap* terrain = Terrain();
    float height = 0.0f;
    if (terrain && terrain->HitGround(corner.x, corner.y, corner.z, &height, nullptr)) corner.y = height;
    // Where the ground test holds, a corner below the water level is lifted to the surface, so the
    // shadow lies on the water and not on the bed.
    if (TestGround(corner) && corner.y < WaterHeight()) corner.y = WaterHeight();
}
} // namespace

// The height argument is ignored; the probe uses a fixed height of 100. A result of 0 also stands
// for no terrain or no hit, so callers can't tell these apart from real ground at 0.
float GetTerrainHeightByRay(float x, float, float z)
{
    const CTerrainMap* terrain = Terrain();
    float height = 0.0f;
    if (!terrain || !terrain->HitGround(x, 100.0f, z, &height, nullptr)) return 0.0f;
    return height;
}

// Turns one server message into a glide: it stores the server position, derives a velocity and
// turn rates from the gap to the drawn pose, and restarts the smoothing timer. FrameMove or
// FrameMoveOnFoot then plays this out frame by frame.
void COtherGear::OnMove(const uint8_t* body, size_t length)
{
    // T_FC_MOVE_OK carries 22 bytes, ending with the up vector: all that is read here.
    constexpr size_t kOtherMoveOkBytes = 22;
    if (!body || length < kOtherMoveOkBytes) return;
    m_bMoveReceived = 1;
    const int onFoot = body[2] & 1;
    // The equipment is rebuilt only when the pilot boards or leaves the craft, not with each
    // message.
    if (onFoot != m_bOnFoot)
    {
        m_bOnFoot = m_Record.OnFoot = static_cast<uint8_t>(onFoot);
        if (!onFoot) SetUnitState(UNIT_STATE_NORMAL);
        RefreshEquipment();
    }
    const D3DXVECTOR3 p = ReadUnitVector(body + 4);
    // A timer below zero means the last glide has run out, so the craft jumps to the new position.
    // The gap computed below is then zero and so is the velocity.
    if (m_fSmoothTimer < 0.0f) m_vPos = p;
    m_vServerPos = p;

    if (g_pMyGear)
    {
        // Asks for a move target when the server position is within 400 units of the own craft but
        // the drawn one is still beyond. After the jump above both positions are equal, so this
        // can't fire.
        const int ownState = g_pMyGear->m_nUnitState;
        if ((ownState == 3 || ownState == 5 || ownState == 8) && Distance2D(g_pMyGear->m_vPos, m_vPos) > 400.0f &&
            Distance2D(g_pMyGear->m_vPos, m_vServerPos) < 400.0f)
            AppRequestMoveTarget(m_Record.ClientIndex);
    }
    // Arms the request for a move message again, so the next silence may send one.
    m_bMoveRequested = 0;
    m_vForwardTarget = Normalized(ReadUnitVector(body + 10));
    m_vUpTarget = Normalized(ReadUnitVector(body + 16));

    const D3DXVECTOR3 d = m_vServerPos - m_vPos;
    // The lead point lies as far beyond the server position as the craft is short of it. From x 0
    // to a server x of 10 it is 20, so the velocity is 20 per second and the half second at full
    // speed covers the 10.
    m_vLeadPoint = m_vServerPos + d;
    m_vVelocity = m_vLeadPoint - m_vPos;
    const float distance = Length(d);
    // A gap this wide is not glided over: the craft is put in place and keeps only a drift of one
    // unit per second along the old direction.
    if (distance > 800.0f)
    {
        m_vVelocity = Normalized(m_vVelocity);
        m_vPos = m_vServerPos;
    }
    else if (distance < 3.0f)
    {
        // Gaps under 3 units are closed at once and the craft stands still, so small corrections
        // start no glide.
        m_vPos = m_vServerPos;
        m_vVelocity = D3DXVECTOR3(0, 0, 0);
    }

    // The goal must be computed first, because the next line replaces the server direction it is
    // built from. Both overshoot: for a small turn of 10 degrees the goal lies near 15 and the
    // target near 13, so the turn rate still points past the place where the turn stops.
    m_vForwardGoal = Normalized(m_vForward + (m_vForwardTarget - m_vForward) * 1.5f);
    m_vForwardTarget = Normalized(m_vForward + (m_vForwardTarget - m_vForward) * 1.3f);
    m_vTurn = m_vForwardGoal - m_vForward;
    m_vUpGoal = Normalized(m_vUp + (m_vUpTarget - m_vUp) * 1.5f);
    m_vUpTarget = Normalized(m_vUp + (m_vUpTarget - m_vUp) * 1.3f);
    m_vUpRate = m_vUpGoal - m_vUp;
    m_fSmoothTimer = kSmoothStart;
}

// Moves the craft by one frame, flying or on foot. Either path may clear m_bAlive; the object
// itself stays valid until CScene::TickUnits has finished its loop and erases it.
void COtherGear::Tick()
{
    if (!m_bAlive) return;
    const float dt = GetAppFrameElapsedTime();
    m_pAttackCountdown->Tick(dt);
    float screenY = m_vPos.y;
    if (!m_bOnFoot)
    {
        FrameMove(dt);
        TickDummies();
        screenY = m_vPos.y;
    }
    else
    {
        FrameMoveOnFoot(dt);
        // On foot the screen point sits one unit above the pilot's head instead of at the position
        // itself.
        screenY = m_vPos.y + GetPilotModelHeight(m_nPilotModel) + 1.0f;
    }
    if (m_bMoveReceived) AppWorldToScreen(m_vPos.x, screenY, m_vPos.z, m_nScreenX, m_nScreenY, m_nScreenZ);
    for (CSceneNode* node : {m_pChildNode, m_pLabelNode, m_pBazaarSign})
        if (node) node->Tick();
    UpdateSightTimer();
}

// The dying states call this every frame. Dropping the pointer makes later calls return at once,
// so the message appears once per marker.
void COtherGear::ReleaseSecondaryMarker()
{
    if (!m_pSecondaryMarker) return;
    m_pSecondaryMarker->m_bAlive = 0;
    m_pSecondaryMarker = nullptr;
    AppAddMessage("2型目标解除", kMarkerReleasedColour, MESSAGE_TYPE_SYSTEM);
}

// One frame of a flying craft: timers and silence first, then pose, state animation, world matrix,
// and last what depends on the matrix or the final position, such as weapon points, visibility,
// shadow and grid cell.
void COtherGear::FrameMove(float dt)
{
    if (m_nUnitState == -1 || m_Record.ClientIndex == 0xFFFF) return;
    // The old cell is kept here so that the end of the frame can tell whether the craft changed
    // cells.
    m_nPrevGridX = m_nGridX;
    m_nPrevGridZ = m_nGridZ;
    if (m_fRenderInfoTimer > 0.0f) m_fRenderInfoTimer -= dt;
    m_bUnderWater = 0;
    D3DXVECTOR3 v(0, 0, 0);

    const int state = m_nUnitState;
    const bool aGear = (m_Record.UnitKind & UNITKIND_AGEAR_MASK) != 0;
    // An A-gear counts as group A whatever its state. States in neither group leave the smoothing
    // timer standing, so silence does not remove them.
    const bool groupA = aGear || state == 0 || state == 7 || state == 2 || state == 4 || state == 6;
    const bool groupB = !groupA && (state == 5 || state == 3 || state == 8);
    // The timer stops exactly at the silence limit, which is why the tests below use "less or
    // equal" for expired and "greater" for still waiting.
    auto countDown = [&] { m_fSmoothTimer = std::max(m_fSmoothTimer - dt, kSilenceLimit); };
    if (groupB)
    {
        countDown();
        // A landed or dead wingman of the own formation stays however long it is silent.
        const bool ownFormation = m_nFormationNumber != 0 && g_pMyGear && g_pMyGear->m_pFormation &&
                                  m_nFormationNumber == g_pMyGear->m_pFormation->GetFormationNumber();
        // Silence alone does not remove a craft of this group: it must also be more than 1000
        // units from the own craft and have no state flags set.
        if (m_fSmoothTimer <= kSilenceLimit && !ownFormation && g_pMyGear &&
            Distance2D(g_pMyGear->m_vPos, m_vPos) > 1000.0f && m_nStateFlags == 0)
            m_bAlive = 0;
        const D3DXVECTOR3 d = m_vServerPos - m_vPos;
        // These craft slide at a constant 40 units per second instead of using the message
        // velocity. The snap below 3 units also keeps a zero vector away from Normalized.
        if (Length(d) < 3.0f)
            m_vPos = m_vServerPos;
        else
            m_vPos += Normalized(d) * (40.0f * dt);
        m_vForward = m_vForwardGoal;
        m_vUp = m_vUpGoal;
    }
    else if (groupA)
    {
        countDown();
        // Sends one request per silence; the flag stays set until OnMove clears it.
        if (m_fSmoothTimer > kSilenceLimit && m_fSmoothTimer < kMoveRequestAt && !m_bMoveRequested)
        {
            m_bMoveRequested = 1;
            AppRequestOtherMove(m_Record.ClientIndex);
        }
        // The craft has been silent for too long. The equipment effects are taken off first, and
        // the return skips the rest of the frame, so the craft enters none of the scene's lists.
        if (m_fSmoothTimer <= kSilenceLimit)
        {
            if (m_bEffectsBuilt)
            {
                RemoveAllEquipEffects();
                m_bEffectsBuilt = 0;
            }
            m_bAlive = 0;
            return;
        }
        // Repeats the request once a second until the effects are built.
        if (!m_bEffectsBuilt && m_fRenderInfoTimer < 0.0f)
        {
            AppRequestOtherRenderInfo(m_Record.ClientIndex);
            m_fRenderInfoTimer = 1.0f;
        }
        // Full speed down to 1.5, then a linear fade. The factor is 1 / 1.5, so there is no jump
        // at the switch: 0.75 gives half the velocity and 0 gives none. Below zero v stays zero
        // and the craft hangs still.
        if (m_fSmoothTimer >= 1.5f)
            v = m_vVelocity;
        else if (m_fSmoothTimer >= 0.0f)
            v = m_vVelocity * (m_fSmoothTimer * 0.6666667f);
    }
    // Shares its timer with the request above, so a request sent there keeps this one from going
    // out in the same frame.
    if (!(m_fRenderInfoTimer > 0.0f) && m_Record.ClientIndex < 60000 && aGear && !m_pEquipEffect[HOLDER_PRIMARY_A] &&
        !m_pEquipEffect[HOLDER_PRIMARY_EXTRA])
    {
        AppRequestOtherRenderInfo(m_Record.ClientIndex);
        m_fRenderInfoTimer = 1.0f;
    }
    // A wingman in formation flight is placed in its slot by the own formation; the glide toward
    // its last server position would pull it out again.
    const bool placedByFormation = m_nFormationNumber != 0 && g_pMyGear && g_pMyGear->m_pFormation &&
                                   g_pMyGear->m_pFormation->FindFlyingMember(m_Record.CharacterUniqueNumber, 0);
    // For a wingman placed by the formation the turn is skipped along with the glide, as
    // ApplyOrientation does both.
    if (groupA && !placedByFormation) ApplyOrientation(dt, v);

    auto forgetOwnTarget = [&] { ForgetAsOwnTarget(); };
    switch (m_nUnitState)
    {
    case UNIT_STATE_DYING:
        ReleaseSecondaryMarker();
        forgetOwnTarget();
        // Runs up to 225 and then repeats the stretch from 186, about 1.3 seconds at 30 per
        // second. When an effect set exists, its own animation time replaces this value later in
        // the frame.
        if (m_fAnimTime < 225.0f)
            m_fAnimTime += 30.0f * dt;
        else if (m_fAnimTime > 225.0f)
            m_fAnimTime = 186.0f;
        // Within 2 units of the ground the fall ends as a wreck. Restarting the timer gives the
        // wreck a full silence period of its own.
        if (g_pMyGear && g_pMyGear->GetGroundHeight(m_vPos.x, m_vPos.y, m_vPos.z) + 2.0f > m_vPos.y)
        {
            SetUnitState(UNIT_STATE_DEAD);
            RestartBodyCondition(BODYCON_EXPLOSION, 0);
            m_fSmoothTimer = kSmoothStart;
        }
        m_vPos += v * dt;
        m_vForward = Normalized(m_vForwardGoal);
        m_vUp = Normalized(m_vUp + m_vUpRate * dt);
        if (TestGround(m_vPos) && m_vPos.y < WaterHeight()) m_bUnderWater = 1;
        break;
    case UNIT_STATE_DEAD:
        // The last move and the snap to the goal directions run only while the dead condition is
        // not yet set.
        if (!(GetBodyCondition() & BODYCON_DEAD))
        {
            ChangeBodyCondition(BODYCON_DEAD, 0);
            ReleaseSecondaryMarker();
            forgetOwnTarget();
            m_vPos += v * dt;
            m_vForward = Normalized(m_vForwardGoal);
            m_vUp = Normalized(m_vUpGoal);
            if (TestGround(m_vPos) && m_vPos.y < WaterHeight()) m_bUnderWater = 1;
        }
        break;
    case UNIT_STATE_EXPLODING:
        ReleaseSecondaryMarker();
        forgetOwnTarget();
        if (m_fAnimTime < 249.0f)
            m_fAnimTime += 10.0f * dt;
        else
        {
            m_fAnimTime = 250.0f;
            SetUnitState(UNIT_STATE_REMOVE);
        }
        break;
    case UNIT_STATE_REMOVE:
        ReleaseSecondaryMarker();
        if (g_pMyGear && g_pMyGear->Targeting().m_SecondaryTarget.Is(this))
            g_pMyGear->Targeting().m_SecondaryTarget.Clear();
        m_fAnimTime = 250.0f;
        break;
    default:
        break;
    }

    // The roll is applied to a copy. m_vUp stays unrolled, so the turn toward the server direction
    // is not disturbed.
    D3DXVECTOR3 up = m_vUp;
    if (m_bRolling)
    {
        // GetRollAngle is called even when the item attribute cancels the angle, because the call
        // also advances and ends the roll.
        float angle = GetRollAngle(dt);
        if (HasPos5ItemAttribute()) angle = 0.0f;
        D3DXMATRIX turn;
        D3DXMatrixRotationAxis(&turn, &m_vForward, angle);
        D3DXVec3TransformNormal(&up, &m_vUp, &turn);
    }
    m_matWorld = WorldFromLookAt(m_vPos, m_vPos + m_vForward, up);
    // The first matrix row is the side axis; the shadow quad further down needs this frame's
    // value.
    m_vSide = D3DXVECTOR3(m_matWorld._11, m_matWorld._12, m_matWorld._13);
    UpdateWeaponPoints();
    if (m_pItemEffects) m_pItemEffects->Tick(dt);

    m_bNear = 0;
    if (g_pMyGear)
    {
        const D3DXVECTOR3 d = g_pMyGear->m_vPos - m_vPos;
        if (Length(d) < 50.0f)
        {
            m_bNear = 1;
            ++g_pMyGear->Collision().m_nTouchingMonsters;
        }
    }
    // A craft of group B can lose m_bAlive above and still get here, hence the test. CScene::Tick
    // empties these lists before the units tick and later sorts m_RenderUnits by the camera
    // distance set here.
    if (m_bAlive && g_pScene && g_pScene->m_pFrustum && g_pScene->m_pFrustum->IsInside(m_vPos.x, m_vPos.y, m_vPos.z, m_fRadius))
    {
        g_pScene->m_VisibleGears.push_back(this);
        g_pScene->m_RenderUnits.push_back(this);
        m_fCameraDistance = Length(GetCameraEye() - m_vPos);
    }
    if (m_bAlive) UpdateShadow();
    if (m_pEffectSet)
    {
        m_pEffectSet->SetWorldMatrix(m_matWorld);
        m_pEffectSet->Tick(dt);
        m_fAnimTime = GetAnimationTime();
    }
    m_bFar = g_pMyGear && Length(g_pMyGear->m_vPos - m_vPos) > 200.0f ? 1 : 0;

    const CTerrainMap* terrain = Terrain();
    // Without terrain both limits are 0 and the craft is kept in cell 0, 0. The inner max keeps
    // the upper bound of clamp from falling below the lower one.
    const int maxX = terrain ? terrain->GetWidth() / 3 : 0, maxZ = terrain ? terrain->GetDepth() / 3 : 0;
    m_nGridX = std::clamp(static_cast<int32_t>(m_vPos.x * UNIT_GRID_SCALE), 0, std::max(maxX, 0));
    m_nGridZ = std::clamp(static_cast<int32_t>(m_vPos.z * UNIT_GRID_SCALE), 0, std::max(maxZ, 0));
    // The scene grid is touched only when the cell has changed.
    if ((m_nGridX != m_nPrevGridX || m_nGridZ != m_nPrevGridZ) && g_pScene) g_pScene->MoveUnitInGrid(this);

    // The timers of both weapons run down here, but only the primary one is fired from the frame
    // tick.
    for (WEAPON_FIRE_STATE* state : {&m_PrimaryFire, &m_SecondaryFire})
    {
        state->fReload -= dt;
        state->fInterval -= dt;
        if (state == &m_PrimaryFire) FireWeapon(m_PrimaryFire, 0, nullptr, nullptr);
    }
    UpdateDetail();
}

// Turns both axes toward their targets and then moves the craft. The step is one and a half times
// the rate per second; once a step leaves the axis farther from its target than before, the target
// has been passed and the axis is set onto it.
void COtherGear::ApplyOrientation(float dt, D3DXVECTOR3 v)
{
    auto turn = [dt](D3DXVECTOR3& axis, const D3DXVECTOR3& target, const D3DXVECTOR3& rate) {
        const float before = AngleTo(axis, target);
        axis = Normalized(axis + rate * (1.5f * dt));
        if (AngleTo(axis, target) > before) axis = target;
        axis = Normalized(axis);
    };
    turn(m_vForward, m_vForwardTarget, m_vTurn);
    turn(m_vUp, m_vUpTarget, m_vUpRate);
    // While observing, the velocity is ignored and the position eases toward the server's: a frame
    // of 0.1 seconds closes a tenth of the remaining gap.
    if (g_pMyGear && g_pMyGear->Input().IsObserving())
        m_vPos += (m_vServerPos - m_vPos) * dt;
    else
        m_vPos += v * dt;
}

// Gear type 2 has points that follow m_vWeaponAim; for the other types they lie 5 units ahead
// along the flight direction, and point 1 is left untouched.
void COtherGear::UpdateWeaponPoints()
{
    const D3DXVECTOR3& primary = m_PrimaryFire.vWeaponOffset;
    if (GetGearTypeIndex(m_Record.UnitKind) != 2)
    {
        m_vWeaponPoint[0] = ModelPointToWorld(primary) + m_vForward * 5.0f;
        m_vWeaponPoint[2] = ModelPointToWorld(primary, true) + m_vForward * 5.0f;
    }
    else
    {
        const D3DXVECTOR3& muzzle = m_PrimaryFire.vMuzzleOffset;
        m_vWeaponPoint[1] = ModelPointToWorld(muzzle);
        // The distance between the two offsets is kept while the direction comes from the aim, so
        // point 0 swings around point 1 at a fixed radius.
        const float length = Length(muzzle - primary);
        m_vWeaponAim = Normalized(m_vWeaponAim);
        m_vWeaponPoint[0] = m_vWeaponPoint[1] + m_vWeaponAim * length;
        m_vWeaponPoint[2] = ModelPointToWorld(muzzle, true) + m_vWeaponAim * length;
    }
    m_vWeaponPoint[3] = ModelPointToWorld(m_SecondaryFire.vWeaponOffset);
    m_vWeaponPoint[4] = ModelPointToWorld(m_SecondaryFire.vWeaponOffset, true);
}

// Finds the surface below the craft, with a map object taking precedence over water and terrain,
// then decides whether a shadow is wanted, in view and near enough.
void COtherGear::UpdateShadow()
{
    float ground = TestGround(m_vPos) ? WaterHeight() : GetTerrainHeightByRay(m_vPos.x, m_vPos.y, m_vPos.z);
    int objectGround = 0;
    const float h = GetGroundHeight();
    if (h != kNoObjectBelow)
    {
        // GetGroundHeight without arguments gives a distance downward, so it is subtracted from
        // the craft's height.
        ground = m_vPos.y - h;
        objectGround = 1;
    }
    // Cleared before the tests so that each early return leaves the craft without a shadow.
    m_bShadow = 0;
    const int option = g_pSystemOption ? g_pSystemOption->nShadow : 0;
    if (option <= 0 || !g_pScene || !g_pScene->m_pFrustum) return;
    const D3DXVECTOR3 point(m_vPos.x, ground, m_vPos.z);
    if (!g_pScene->m_pFrustum->IsInside(point.x, point.y, point.z, m_fRadius)) return;
    // The option scales the shadow range: a setting of 3 reaches about 333 units from the camera.
    if (!(Length(point - GetCameraEye()) < static_cast<float>(option) * 111.11111f)) return;
    m_bShadow = 1;
    // UpdateShadowQuad may still clear m_bShadow after this, so an entry in the list does not
    // prove that the shadow is on.
    g_pScene->m_GearShadows.push_back(this);
    UpdateShadowQuad(objectGround);
}

void COtherGear::UpdateDetail()
{
    m_fCameraDistance = Length(GetCameraEye() - m_vPos);
    const float limit = g_pSystemOption ? static_cast<float>(g_pSystemOption->nUnitDetailRange) * 1000.0f * 0.11111111f : 0.0f;
    const int detail = limit > m_fCameraDistance ? 2 : 0;
    // The body model is reloaded only when the craft crosses the detail range, not every frame.
    if (detail == m_nDetail) return;
    m_nDetail = detail;
    m_bDetail = detail == 2;
    ReloadBodyModel(BodyItem());
}

// Advances the roll by 360 degrees per second and returns the angle in radians, negative for a
// left roll. After 0.25 seconds it is 90 degrees, about 1.57. A full turn clears the roll flags.
float COtherGear::GetRollAngle(float dt)
{
    if (!m_bRollRight && !m_bRollLeft) return 0.0f;
    m_fRollTime += dt;
    if (m_fRollTime >= 2.0f) return 0.0f;
    m_fRollAngle += 360.0f * dt;
    const float a = m_fRollAngle * 0.017453292f;
    if (a < 6.2831855f) return m_bRollRight ? a : -a;
    m_bRollRight = m_bRollLeft = 0;
    m_bRolling = 0;
    m_fRollTime = 0.0f;
    return 0.0f;
}

// Distance from the craft down to the nearest map object, not a height; 10000 when there is none
// or no object map is loaded.
float COtherGear::GetGroundHeight()
{
    if (!g_pScene || !g_pScene->m_pObjectModelMap) return kNoObjectBelow;
    return g_pScene->m_pObjectModelMap->IntersectRayNearest(m_vPos, D3DXVECTOR3(0, -1, 0), kNoObjectBelow);
}

void COtherGear::UpdateShadowQuad(int objectGround)
{
    const bool specialMap = g_pMyGear && IsMapSpecialFlagSet(g_pMyGear->Pilot().MapIndex());
    // On ordinary maps the shadow falls on map objects only; a special map also allows it on bare
    // terrain.
    if (!specialMap && !objectGround)
    {
        m_bShadow = 0;
        return;
    }
    const D3DXVECTOR3 side = Normalized(m_vSide);
    const float r = m_fRadius;
    // Corners 0 and 2 are opposite each other, as are 1 and 3; the diagonal test below relies on
    // this.
    D3DXVECTOR3 c[4] = {m_vPos + (m_vForward + side) * r, m_vPos + (m_vForward - side) * r,
                        m_vPos - (m_vForward + side) * r, m_vPos - (m_vForward - side) * r};
    for (D3DXVECTOR3& corner : c) DropOntoTerrain(corner);
    if (objectGround && g_pScene && g_pScene->m_pObjectModelMap)
    {
        D3DXVECTOR3 onTerrain[4] = {c[0], c[1], c[2], c[3]};
        for (D3DXVECTOR3& corner : c)
        {
            const D3DXVECTOR3 from(corner.x, m_vPos.y, corner.z);
            const float hit = g_pScene->m_pObjectModelMap->IntersectRayNearest(from, D3DXVECTOR3(0, -1, 0), kNoObjectBelow);
            // The object surface counts only where it is above the terrain. From a height of 100 a
            // hit at 30 gives 70, which replaces a terrain height of 50. On ordinary maps one
            // corner without such a surface removes the whole shadow.
            if (hit != kNoObjectBelow && from.y - hit > corner.y)
                corner.y = from.y - hit;
            else if (!specialMap)
                m_bShadow = 0;
        }
        // A level quad has diagonals of about 2.8 r. Beyond 6 r the corners have landed on very
        // different heights, and the terrain corners are used to avoid a stretched shadow.
        const float limit = 6.0f * r;
        if (Length(c[0] - c[2]) > limit || Length(c[1] - c[3]) > limit)
            std::copy(std::begin(onTerrain), std::end(onTerrain), c);
    }
    std::copy(std::begin(c), std::end(c), m_vShadowCorner);
    // The triples 3, 0, 2 and 0, 2, 1 share the diagonal from 0 to 2 and together cover the quad.
    const D3DXVECTOR3 vertices[4] = {c[3], c[0], c[2], c[1]};
    WriteShadowVertices(vertices);
}

// The own primary target, and a craft locked on to the own one, count as visible every frame. For
// others the line test is costly enough to be spread to once a second.
void COtherGear::UpdateSightTimer()
{
    CMyGear* own = g_pMyGear;
    const bool watched =
        own && (own->Targeting().m_PrimaryTarget.Is(this) || m_nLockOnIndex == own->Pilot().ClientIndex());
    if (watched)
    {
        m_bInSight = 1;
        m_bOccluded = 0;
        return;
    }
    m_fSightTimer -= GetAppFrameElapsedTime();
    if (m_fSightTimer > 0.0f) return;
    m_fSightTimer = 1.0f;
    UpdateSight(0);
}

// Sets m_bInSight and m_bOccluded as opposites, starting from visible. A request with value 1
// heeds option 10 in city mode only and otherwise tests the line; the timed call lets option 10
// hide craft of other influences everywhere.
void COtherGear::UpdateSight(int onRequest)
{
    m_bInSight = 1;
    m_bOccluded = 0;
    CMyGear* own = g_pMyGear;
    if (!own) return;
    const bool shares = SharesInfluence(own->Pilot().InfluenceType(), m_Record.InfluenceType);
    // Kept as a lambda so that the ray tests run only in the branches that need them.
    auto lineBlocked = [&] {
        if (!g_pScene) return false;
        return g_pScene->IsLineBlockedByObjects(own->m_vPos, m_vPos, m_vUp) ||
               g_pScene->IsLineBlockedByTerrain(own->m_vPos, m_vPos);
    };
    bool occluded;
    if (onRequest == 1)
    {
        if (shares)
            occluded = GetAppOption(9) != 0;
        else
            occluded = IsAppCityMode() ? GetAppOption(10) != 0 : lineBlocked();
    }
    else
    {
        if (own->Targeting().m_PrimaryTarget.Is(this)) return;
        if (shares)
            occluded = GetAppOption(9) != 0;
        else if (GetAppOption(10))
            occluded = true;
        else
            occluded = !IsAppCityMode() && lineBlocked();
    }
    if (!occluded) return;
    m_bOccluded = 1;
    m_bInSight = 0;
}

// The walking counterpart of FrameMove, with the same fade and silence limits. The pilot takes the
// target direction at once and stays upright, without a gradual turn.
void COtherGear::FrameMoveOnFoot(float dt)
{
    D3DXVECTOR3 v(0, 0, 0);
    if (m_fSmoothTimer >= 1.5f)
        v = m_vVelocity;
    else if (m_fSmoothTimer >= 0.0f)
        v = m_vVelocity * (m_fSmoothTimer * 0.6666667f);
    m_fSmoothTimer = std::max(m_fSmoothTimer - dt, kSilenceLimit);
    if (m_fSmoothTimer > kSilenceLimit && m_fSmoothTimer < kMoveRequestAt && !m_bMoveRequested)
    {
        m_bMoveRequested = 1;
        AppRequestOtherMove(m_Record.ClientIndex);
    }
    if (m_fSmoothTimer <= kSilenceLimit)
    {
        m_bAlive = 0;
        return;
    }
    m_vForward = m_vForwardTarget;
    m_vUp = D3DXVECTOR3(0, 1, 0);
    m_vPos += v * dt;
    if (g_pScene && g_pScene->m_pFrustum && g_pScene->m_pFrustum->IsInside(m_vPos.x, m_vPos.y, m_vPos.z, m_fRadius))
    {
        g_pScene->m_VisibleGears.push_back(this);
        g_pScene->m_RenderUnits.push_back(this);
        m_fCameraDistance = Length(GetCameraEye() - m_vPos);
        // A pilot standing on a lift (kind 22) or its landing (kind 21) keeps the height it was given.
        const CMapObject* lift = g_pScene->FindEventObjectNear(22, m_vPos.x, m_vPos.y, m_vPos.z, 80.0f);
        if (!lift) lift = g_pScene->FindEventObjectNear(21, m_vPos.x, m_vPos.y, m_vPos.z, 80.0f);
        // The search reaches 80 units, but only a lift closer than 14 units horizontally counts as
        // stood on; otherwise the pilot is set on the ground.
        if (!lift || std::hypot(lift->m_vPos.x - m_vPos.x, lift->m_vPos.z - m_vPos.z) >= 14.0f) PlacePilotOnGround();
        if (g_pSystemOption && g_pSystemOption->nShadow > 0)
        {
            m_bShadow = 1;
            g_pScene->m_GearShadows.push_back(this);
            UpdatePilotShadowQuad();
        }
    }
    D3DXMATRIX scale;
    D3DXMatrixScaling(&scale, 1.5f, 1.5f, 1.5f);
    const D3DXMATRIX place = WorldFromLookAt(m_vPos, m_vPos + m_vForward, m_vUp);
    // Scaling comes first, so the model grows by half around its own origin and its world position
    // is not scaled.
    D3DXMatrixMultiply(&m_matWorld, &scale, &place);
    D3DXVec3Cross(&m_vSide, &m_vUp, &m_vForward);
    if (m_pPilotSet)
    {
        // An exact comparison works because a zero velocity leaves the coordinates unchanged.
        // Height is left out, so a pilot carried straight up by a lift still stands.
        const bool standing = m_vPos.x == m_vLastPos.x && m_vPos.z == m_vLastPos.z;
        const uint64_t pose = MakeCondition(0, standing ? 0x10000 : 0x40000);
        m_pPilotSet->SetCondition(pose);
        if (m_pEquipEffect[HOLDER_ACCESSORY_A]) m_pEquipEffect[HOLDER_ACCESSORY_A]->SetBodyCondition(pose);
        m_pPilotSet->SetWorldMatrix(m_matWorld);
        m_pPilotSet->Tick(dt);
        m_fAnimTime = m_pPilotSet->GetPrimaryTime();
    }
    m_vLastPos = m_vPos;
}

void COtherGear::PlacePilotOnGround()
{
    if (!g_pScene || !g_pScene->m_pObjectModelMap) return;
    const D3DXVECTOR3 from(m_vPos.x, m_vPos.y + kPilotEye, m_vPos.z);
    const float h = g_pScene->m_pObjectModelMap->IntersectRayNearest(from, D3DXVECTOR3(0, -1, 0), kNoObjectBelow);
    if (h - kPilotEye < m_vPos.y) m_vPos.y -= h - kPilotEye;
}

void COtherGear::UpdatePilotShadowQuad()
{
    const D3DXVECTOR3 f = m_vForward * 6.0f, s = m_vSide * 6.0f;
    D3DXVECTOR3 p[4] = {m_vPos + f - s, m_vPos + f + s, m_vPos - f + s, m_vPos - f - s};
    if (g_pScene && g_pScene->m_pObjectModelMap)
        for (D3DXVECTOR3& corner : p)
        {
            const D3DXVECTOR3 from(corner.x, corner.y + kPilotEye, corner.z);
            // A hit at exactly eye height leaves the corner where it is; a shorter one lifts it
            // onto the object.
            const float hit = g_pScene->m_pObjectModelMap->IntersectRayNearest(from, D3DXVECTOR3(0, -1, 0), kNoObjectBelow);
            // No map object below: the corner keeps its height rather than falling 10000 units.
            if (hit != kNoObjectBelow) corner.y += kPilotEye - hit;
        }
    std::copy(std::begin(p), std::end(p), m_vShadowCorner);
    const D3DXVECTOR3 vertices[4] = {p[3], p[0], p[2], p[1]};
    WriteShadowVertices(vertices);
}
