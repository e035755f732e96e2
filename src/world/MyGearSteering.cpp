// Formation steering, taxi steps, aim points and the per-frame placement of the own craft.

#include "world/MyGear.h"
#include "world/MyGearCollision.h"
#include "world/MyGearFlight.h"
#include "world/MyGearLanding.h"
#include "world/MyGearTargeting.h"

#include "data/GameRules.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "engine/Camera.h"
#include "engine/ConditionEffectSet.h"
#include "engine/ObjectModelMap.h"
#include "engine/SoundManager.h"
#include "faces/CharacterWindows.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/ItemWindows.h"
#include "faces/UiServices.h"
#include "faces/WorldServices.h"
#include "net/FieldRequestsCraft.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "world/AttackManager.h"
#include "world/Formation.h"
#include "world/MonsterUnit.h"
#include "world/MyGearInternal.h"
#include "world/OtherGear.h"
#include "world/Scene.h"
#include "world/SkillManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr int32_t kReloadSound = 9; // the secondary weapon refilled
constexpr float kTurnStep = 0.17453294f; // 10 degrees
constexpr int32_t kRadarAimSkillGroup = 7800070;

// Tiles are 40 units wide, so tile index 2 has its centre at 2 * 40 + 20 = 100.
float TileCentre(float coordinate)
{
    return static_cast<float>(mygear::TileIndexOf(coordinate)) * 40.0f + 20.0f;
}

// The yaw that spherical interpolation from a yaw of angle a to no turn gives at t.
D3DXVECTOR3 SlerpYaw(const D3DXVECTOR3& v, float a, float t)
{
    const D3DXVECTOR3 vertical(0.0f, 1.0f, 0.0f);
    D3DXQUATERNION turn, identity, blended;
    D3DXQuaternionRotationAxis(&turn, &vertical, a);
    D3DXQuaternionIdentity(&identity);
    // Blending toward the identity leaves the share 1 - t of the angle: 10 degrees at t = 0.1
    // turns by 9 degrees, and at t = 1 nothing is left.
    D3DXQuaternionSlerp(&blended, &turn, &identity, t);
    D3DXMATRIX rotation;
    D3DXMatrixRotationQuaternion(&rotation, &blended);
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &v, &rotation);
    return out;
}

// Moves by at most 20 per call and does not overshoot: from 50 toward 100 gives 70, toward 60
// gives 60. The step goes by calls, not by time.
int StepToward(int value, int target)
{
    return target > value ? std::min(value + 20, target) : target < value ? std::max(value - 20, target) : value;
}

// The nearer of an object hit and the first ground step on the line from the craft to the point.
D3DXVECTOR3 NearestAimHit(const D3DXVECTOR3& from, const D3DXVECTOR3& point)
{
    const float dist = Length(point - from);
    // A point on the craft itself has no direction, and the division below would be by zero.
    if (dist <= 0.0f) return point;
    const D3DXVECTOR3 dir = (point - from) / dist;
    // Both candidates start at the wanted point, so a search that finds nothing leaves it
    // unchanged.
    D3DXVECTOR3 a = point, b = point;
    if (CObjectModelMap* models = g_pScene ? g_pScene->m_pObjectModelMap.get() : nullptr)
    {
        const PICK_RESULT hit = models->IntersectRayWithMargin(
            mygear::LookAtLH(from, from + dir, D3DXVECTOR3(0.0f, 1.0f, 0.0f)), from, 0.0f);
        if (hit.fDistance < dist) a = from + dir * hit.fDistance;
    }
    // Walks from the craft in steps of 40 and takes the first sample that lies under the ground.
    // The ground hit is therefore only as exact as one step.
    if (const CTerrainMap* terrain = g_pTerrainMap)
        for (float t = 0.0f; t < dist; t += 40.0f)
        {
            const D3DXVECTOR3 q = from + dir * t;
            if (terrain->GetHeight(q.x, q.y, q.z) > q.y)
            {
                b = q;
                break;
            }
        }
    // On equal distance the object hit wins.
    return Length(b - from) >= Length(a - from) ? a : b;
}
} // namespace

// Steers by the cursor's offset from the screen centre. The vertical offset pitches the forward
// vector about the side axis, then the horizontal one yaws it about the up axis.
void CMyGearFlight::UpdateFormationSteering()
{
    FORMATION_FLIGHT_POSITION position;
    if (GetFormationPosition(position).nState == 1) return;
    // The smoothed cursor follows the real one by at most 20 pixels a call, so a jerk of the mouse
    // doesn't jerk the craft.
    m_ptSmoothedCursor.x = StepToward(m_ptSmoothedCursor.x, m_Gear.Targeting().m_ptCursorOffset.x);
    m_ptSmoothedCursor.y = StepToward(m_ptSmoothedCursor.y, m_Gear.Targeting().m_ptCursorOffset.y);
    const int halfWidth = static_cast<int>(GetAppBackBufferWidth() / 2);
    const int halfHeight = static_cast<int>(GetAppBackBufferHeight() / 2);
    // Also keeps the division in the rate below from meeting a zero size.
    if (halfWidth <= 0 || halfHeight <= 0) return;
    // Scales the offset to a tenth of its share of the half screen: 480 of 960 gives 0.05. The
    // clamp holds offsets beyond the edge at 0.1.
    auto rate = [](int offset, int half) { return std::clamp(offset * 0.1f / static_cast<float>(half), -0.1f, 0.1f); };
    m_fPitchRate = rate(m_ptSmoothedCursor.y, halfHeight);
    m_Gear.m_vForward = Rotated(m_Gear.m_vForward, m_Gear.m_vSide, m_fTurnRate * m_fPitchRate);
    // The yaw input follows the raw cursor, while the yaw rate that turns the craft follows the
    // smoothed one.
    m_fYawInput = rate(m_Gear.Targeting().m_ptCursorOffset.x, halfWidth);
    m_fYawRate = rate(m_ptSmoothedCursor.x, halfWidth);
    m_Gear.m_vForward = Rotated(m_Gear.m_vForward, m_Gear.m_vUp, m_fYawRate * m_fTurnRate);
}

// Carries on the ground move named by m_fTurnKind: a step to the next tile, a turn on the spot or
// an edge turn. The finish helper clears kind, progress and running flag together, so that a new
// move starts from zero.
void CMyGearLanding::UpdateTaxiStep(float elapsed)
{
    const bool agear = m_Gear.IsAGear();
    // The helper zeroes m_fTurnKind, but the edge-turn test near the end must still know which
    // move this call handled.
    const float kind = m_fTurnKind;
    auto finish = [&]
    {
        m_fTaxiProgress = 0.0f;
        m_fTurnKind = 0.0f;
        m_bTaxiRunning = 0;
    };
    if (m_fTurnKind == mygear::kTaxiStepAhead)
    {
        // Progress runs from 0 to 1 in one second, and the place is always computed from the start
        // point, so no error builds up along the way.
        m_Gear.m_vPos = m_vTaxiStart + (m_vTaxiTarget - m_vTaxiStart) * m_fTaxiProgress;
        // On a collision this puts the craft back at the start and sets the progress to 1, which
        // ends the step a few lines below in the same call.
        TestTaxiCollision(elapsed);
        m_fTaxiProgress += elapsed;
        if (m_fTaxiProgress >= 1.0f)
        {
            finish();
            // The last placement used a progress below 1, so the snap closes the gap that is left
            // to the tile centre.
            SnapToTileCentre();
        }
    }
    else if (m_fTurnKind == mygear::kTaxiTurnLeft || m_fTurnKind == mygear::kTaxiTurnRight)
    {
        // At most one turning step a call, and not before the 0.01 seconds are used up.
        m_fTaxiStepTimer -= elapsed;
        if (m_fTaxiStepTimer < 0.0f)
        {
            m_fTaxiProgress += 0.1f;
            m_fTaxiStepTimer = 0.01f;
            // Each step turns by what the blend leaves of 10 degrees. Beginning at progress 0 the
            // steps are 9, 8, 7 and so on, about 45 degrees in all.
            m_Gear.m_vForward =
                SlerpYaw(m_Gear.m_vForward, m_fTurnKind == mygear::kTaxiTurnLeft ? -kTurnStep : kTurnStep,
                         m_fTaxiProgress);
            if (m_fTaxiProgress > 1.0f) finish();
        }
    }
    else if (m_fTurnKind == mygear::kEdgeTurnRight)
        m_Gear.m_vForward =
            Rotated(m_Gear.m_vForward, m_Gear.m_vUp, agear && m_nSteeringMode == 0 ? -0.08f : -0.1f);
    else if (m_fTurnKind == mygear::kEdgeTurnLeft)
    {
        m_Gear.m_vForward = Rotated(m_Gear.m_vForward, m_Gear.m_vUp, agear ? 0.08f : 0.1f);
        m_fTaxiProgress += elapsed;
        // Adds to the fixed turn above a second one that fades to nothing as progress reaches 1.
        // It starts near 1.5 degrees for the one kind of craft and 3.75 for the other.
        m_Gear.m_vForward = SlerpYaw(m_Gear.m_vForward, agear ? 0.0261799f : 0.0654498f, m_fTaxiProgress);
        if (m_fTaxiProgress > 1.0f) finish();
    }
    // An edge turn needs a moving craft, so a standing one is given speed 10 and a stopped
    // throttle goes to cruise.
    if (kind == mygear::kEdgeTurnRight || kind == mygear::kEdgeTurnLeft)
    {
        if (m_Gear.Flight().m_fSpeed <= 0.0f) m_Gear.Flight().m_fSpeed = 10.0f;
        if (m_Gear.Flight().m_nThrottle == THROTTLE_STOPPED) m_Gear.Flight().m_nThrottle = THROTTLE_CRUISE;
    }
    // Holds the cooldown at 5 or more for as long as this method is called.
    if (g_fBattleCooldown <= 5.0f) g_fBattleCooldown = 5.0f;
}

// Puts the craft on its tile centre and then aims it at the centre of the tile 40 units ahead,
// which removes small heading errors left by the turns. From (100, 100) an ahead point of (139,
// 107) becomes (140, 100), straight along the axis. Height is not snapped.
void CMyGearLanding::SnapToTileCentre()
{
    m_Gear.m_vPos.x = TileCentre(m_Gear.m_vPos.x);
    m_Gear.m_vPos.z = TileCentre(m_Gear.m_vPos.z);
    D3DXVECTOR3 ahead = m_Gear.m_vPos + m_Gear.m_vForward * 40.0f;
    ahead.x = TileCentre(ahead.x);
    ahead.z = TileCentre(ahead.z);
    m_Gear.m_vForward = Normalized(ahead - m_Gear.m_vPos);
}

// A tile counts as taken when another craft is within 5 units of the target, height included.
// Without a scene it counts as free.
int CMyGearLanding::IsTaxiTargetTaken() const
{
    if (!g_pScene) return 0;
    for (const auto& [index, gear] : g_pScene->m_OtherGears)
        if (gear && Length(gear->m_vPos - m_vTaxiTarget) <= 5.0f) return 1;
    return 0;
}

// Looks ahead and behind for a near model surface and cancels the taxi step when it finds one.
void CMyGearLanding::TestTaxiCollision(float elapsed)
{
    // 25 units plus the way covered this frame: at speed 100 and 0.02 seconds the reach is 27.
    const float reach = elapsed * m_Gear.Flight().m_fSpeed + 25.0f;
    CObjectModelMap* models = g_pScene && g_pScene->IsMapReady() ? g_pScene->m_pObjectModelMap.get() : nullptr;
    if (!models) return;
    auto blocked = [&](const D3DXVECTOR3& eye, const D3DXVECTOR3& at, const D3DXVECTOR3& direction)
    {
        const PICK_RESULT hit = models->IntersectRay(mygear::LookAtLH(eye, at, m_Gear.m_vUp), eye);
        // The normal must point against the ray, so a surface seen from its back does not block.
        return Dot(hit.vNormal, direction) <= 0.0f && hit.fDistance < reach;
    };
    const bool ahead = blocked(m_Gear.m_vPos, m_Gear.m_vPos + m_Gear.m_vForward, m_Gear.m_vForward);
    // The rear ray starts 5 units behind the craft and looks at a point 6 units behind, which
    // gives a direction of length one.
    const bool behind = blocked(m_Gear.m_vPos - m_Gear.m_vForward * 5.0f,
                                m_Gear.m_vPos - m_Gear.m_vForward * 6.0f, -m_Gear.m_vForward);
    if (!ahead && !behind) return;
    // UpdateTaxiStep reads this progress right after the call and finishes the step, with the
    // craft back where it began.
    m_fTaxiProgress = 1.0f;
    m_Gear.m_vPos = m_vTaxiStart;
}

// Places the target marker where a line sloping down from the craft first meets an object or the
// ground, within the range of the secondary weapon.
void CMyGearTargeting::UpdateForwardAimPoint()
{
    const CItem* weapon = m_Gear.m_pSecondaryAttack ? m_Gear.m_pSecondaryAttack->GetItem() : nullptr;
    const ITEM_INFO* record = weapon ? const_cast<CItem*>(weapon)->GetItemRecord() : nullptr;
    if (!record) return;
    const float reach = static_cast<float>(record->Range);
    // Only the heading counts here; the pitch of the craft is left out, so the marker doesn't move
    // when the nose rises or sinks.
    const D3DXVECTOR3 h = Normalized(D3DXVECTOR3(m_Gear.m_vForward.x, 0.0f, m_Gear.m_vForward.z));
    // The line drops by half its forward reach: range 400 aims 400 ahead and 200 down.
    m_vAimPoint = m_Gear.m_vPos + h * reach + D3DXVECTOR3(0.0f, -reach / 2.0f, 0.0f);
    m_vAimPoint = NearestAimHit(m_Gear.m_vPos, m_vAimPoint);
    if (IItemWindows* items = faces::Items())
        items->PlaceTargetMarker(m_vAimPoint.x, m_vAimPoint.y, m_vAimPoint.z, false);
}

// Places the marker along the true forward direction, pitch included, at the reach the radar
// gives.
void CMyGearTargeting::UpdateRadarAimPoint()
{
    CItem* radar = m_Gear.m_pItemStore ? m_Gear.m_pItemStore->GetItemAtPosition(POS_RADAR) : nullptr;
    const ITEM_INFO* record = radar ? radar->GetItemRecord() : nullptr;
    // Without a radar record there is no reach, so the running skill of this group, if found, is
    // handed to the item-use timer by its number and no marker is placed.
    if (!record)
    {
        const CSkill* skill = m_Gear.m_pSkillManager
                                  ? m_Gear.m_pSkillManager->FindUsingSkillByBase(kRadarAimSkillGroup)
                                  : nullptr;
        if (ICharacterWindows* character = faces::Character(); skill && character)
            character->OnItemUseTimer(skill->GetNumber());
        return;
    }
    const float reach = CalcParamScaledC(*record, m_Gear.m_ParamFactor);
    m_vAimPoint = NearestAimHit(m_Gear.m_vPos, m_Gear.m_vPos + Normalized(m_Gear.m_vForward) * reach);
    if (IItemWindows* items = faces::Items())
        items->PlaceTargetMarker(m_vAimPoint.x, m_vAimPoint.y, m_vAimPoint.z, true);
}

// Sends the aim direction at most once every 1000 milliseconds, however often it is called.
void CMyGear::SendWeaponVelocity()
{
    const uint32_t now = GetAppLastFrameTime();
    // The times are unsigned, so with a clock that went back the difference below would wrap to a
    // huge number and pass as a full second. The interval starts anew instead.
    if (now < m_dwLastWeaponVelTime)
    {
        m_dwLastWeaponVelTime = now;
        return;
    }
    if (now - m_dwLastWeaponVelTime < 1000) return;
    m_dwLastWeaponVelTime = now;
    mygear::SendRequest(FieldRequests::MoveWeaponVel(Targeting().m_vAimDir));
}

void CMyGearTargeting::OnPrimaryBulletsReloaded(const uint8_t* body, size_t length)
{
    if (m_Gear.m_pPrimaryAttack) m_Gear.m_pPrimaryAttack->OnBulletReloaded(body, length);
}

void CMyGearTargeting::OnSecondaryBulletsReloaded(const uint8_t* body, size_t length)
{
    // Without a secondary weapon neither the sound nor the new count has anything to apply to.
    if (!m_Gear.m_pSecondaryAttack) return;
    if (CSoundManager* sounds = GetAppSoundManager())
        sounds->PlayEffectSound(kReloadSound, m_Gear.m_vPos, TRUE);
    m_Gear.m_pSecondaryAttack->OnBulletReloaded(body, length);
}

// Brings everything that depends on the craft's place up to date: weapon mounts, screen position,
// camera distance, shadow and effects.
void CMyGearFlight::UpdatePlacement(float elapsed)
{
    // Only this kind of craft in steering mode 0 has its aim direction brought back to length one
    // and its mounts placed here.
    if (m_Gear.IsAGear() && m_Gear.Landing().m_nSteeringMode == 0)
    {
        m_Gear.Targeting().m_vAimDir = Normalized(m_Gear.Targeting().m_vAimDir);
        PlaceWeaponMounts();
    }
    AppWorldToScreen(m_Gear.m_vPos.x, m_Gear.m_vPos.y, m_Gear.m_vPos.z, m_Gear.m_nScreenX, m_Gear.m_nScreenY,
                     m_Gear.m_nScreenZ);
    m_fScreenPos[0] = static_cast<float>(m_Gear.m_nScreenX);
    m_fScreenPos[1] = static_cast<float>(m_Gear.m_nScreenY);
    m_fScreenPos[2] = static_cast<float>(m_Gear.m_nScreenZ);
    if (g_pCamera) m_Gear.m_fCameraDistance = Length(m_Gear.m_vPos - g_pCamera->m_D3DCamera.GetEyePt());
    m_Gear.Landing().UpdateShadow();
    // The monster count and the proximity marks hold for one frame, so they start again from zero.
    m_Gear.Collision().m_nTouchingMonsters = 0;
    m_Gear.Collision().m_byProximity[0] = m_Gear.Collision().m_byProximity[1] =
        m_Gear.Collision().m_byProximity[2] = 0;
    // Only the effect work may follow this return, since a craft without an effect set skips all
    // that comes after it.
    if (!m_Gear.m_pEffectSet) return;
    m_Gear.m_pEffectSet->SetWorldMatrix(m_Gear.m_matWorld);
    m_Gear.m_pEffectSet->Tick(elapsed);
}

// Works out the next place of the bit from its movement pattern, turns it toward the craft and
// passes the result to OnMove in the layout of a move message.
void CMyGearFlight::MoveBitLocally(CMonsterUnit& bit)
{
    const float dt = mygear::FrameTime();
    const D3DXVECTOR3 p = bit.m_vPos;
    D3DXVECTOR3 target = p;
    auto height = [&](int base)
    {
        // The direction turns only at the limits 80 and 250 and is kept between them, so the bit
        // swings up and down.
        if (p.y >= 250.0f) bit.m_nHeightDirection = -1;
        else if (p.y <= 80.0f) bit.m_nHeightDirection = 1;
        // A new random speed for each call: base 70 gives 70 to 269 units a second, and the frame
        // time is applied by the caller.
        return static_cast<float>(bit.m_nHeightDirection * (std::rand() % 200 + base));
    };
    auto depth = [&](int base)
    {
        // The same swing along z, between 77 and 957.
        if (p.z <= 77.0f) bit.m_nDepthDirection = 1;
        else if (p.z >= 957.0f) bit.m_nDepthDirection = -1;
        return static_cast<float>(bit.m_nDepthDirection * (std::rand() % 200 + base));
    };
    switch (bit.m_byMovePattern)
    {
    case 1:
        target.y += height(70) * dt;
        break;
    case 2:
        target.z += depth(100) * dt;
        break;
    case 3: {
        const float vz = depth(120);
        const float vy = height(150);
        target += D3DXVECTOR3(0.0f, vy * dt, vz * dt);
        break;
    }
    default:
        break;
    }
    const D3DXVECTOR3 d = Normalized(m_Gear.m_vPos - p);
#pragma pack(push, 1)
    // Packed, because OnMove gets it as raw bytes: two 16-bit words and six 16-bit numbers make 16
    // bytes, and the assertion below ties that to the message size.
    struct BIT_MOVE
    {
        uint16_t ClientIndex;
        uint16_t Unused2;
        int16_t Target[3];
        int16_t Direction[3];
    };
#pragma pack(pop)
    static_assert(sizeof(BIT_MOVE) == MONSTER_MOVE_SIZE);
    const BIT_MOVE move{bit.GetClientIndex(),
                        0,
                        {mygear::Whole16(target.x), mygear::Whole16(target.y), mygear::Whole16(target.z)},
                        {mygear::Whole16(d.x), mygear::Whole16(d.y), mygear::Whole16(d.z)}};
    bit.m_vForward = d;
    bit.OnMove(reinterpret_cast<const uint8_t*>(&move), sizeof(move));
}
