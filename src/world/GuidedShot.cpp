// Guided shots: launch geometry, the flight along the path toward the aim point, and the hit
// tests of plain and skill shots on the client that decides them.

#include "world/Shots.h"

#include "faces/EngineServices.h"
#include "core/VectorMath.h"
#include "data/GameRules.h"
#include "data/InfoRecords.h"
#include "data/ParamFactor.h"
#include "engine/CinemaPath.h"
#include "engine/ConditionEffectSet.h"
#include "engine/XModel.h"
#include "world/AttackManager.h"
#include "world/DropItem.h"
#include "world/MonsterUnit.h"
#include "world/MyGear.h"
#include "world/MyGearTargeting.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
// Seconds of flight after which an A shot sets m_bArmed. A tick in which FollowTarget fails clears
// it again.
constexpr float kArmingTime = 0.5f;
// Above this model radius a monster's bounding sphere is too loose to count as a hit by itself, so
// the tests also call PickMonster.
constexpr float kLargeModel = 150.0f;
// Starting value of the best distance in both searches, so a unit 1000 or more away is not found
// however large the reach is.
constexpr float kSearchLimit = 1000.0f;
// Seconds until a B skill shot ends. The other guided shots end by distance flown.
constexpr float kSkillLife = 24.0f;
constexpr uint32_t kSpreadFreeSkill = 7800040; // aims at a scattered point; no spread on the hit test
constexpr uint32_t kScatterSkill = 7800070;
constexpr uint8_t kMonsterFlagAlwaysSeen = 0x40;

// Whole numbers from -range/2 upward: Scatter(100) gives -50 to 49, Scatter(50) gives -25 to 24.
// The range must not be zero, since it is the divisor of the remainder.
float Scatter(int range)
{
    return static_cast<float>(std::rand() % range - range / 2);
}

// The aim travels as three signed 16-bit whole numbers inside the request. Copying them out with
// memcpy avoids any demand on the alignment of that buffer.
D3DXVECTOR3 ReportedAim(const WEAPON_FIRE_STATE& state)
{
    int16_t aim[3];
    std::memcpy(aim, state.Request + 4, sizeof(aim));
    return D3DXVECTOR3(aim[0], aim[1], aim[2]);
}

// The own craft's type, UNIT_TYPE_MY_GEAR, is not among these, so the own craft gives false here.
bool IsCraft(const CUnit& unit)
{
    return unit.m_nType == UNIT_TYPE_OTHER_GEAR || unit.m_nType == UNIT_TYPE_GAME_MASTER;
}

// Dummies ride with the unit that dropped them, not in the scene's field objects.
const CDropItem* DummyOf(const CUnit* unit)
{
    return unit && !unit->m_Dummies.empty() ? unit->m_Dummies.front() : nullptr;
}

// The dummy of the target that drew the shot; null when the shot chases the unit itself.
const CDropItem* ChasedDummy(const CUnit* target, uint32_t key)
{
    return target && key ? target->FindDummy(key) : nullptr;
}

// The launch point and side vector of the shot's weapon point.
D3DXVECTOR3 LaunchPoint(const CUnit& owner, uint8_t side, float offsetX, float scale)
{
    D3DXVECTOR3 sideVector;
    D3DXVec3Cross(&sideVector, &owner.m_vForward, &owner.m_vUp);
    // The side vector is normalized first, so the offset is in world units. An offset of 8 moves
    // an A shot 2 units (scale 0.25) and a B shot 8 (scale 1).
    return owner.m_vWeaponPoint[side == 0 ? 3 : 4] + Normalized(sideVector) * (offsetX * scale);
}

// A look-at matrix maps world to view, so its inverse places a model at the start, facing the
// direction. A matrix that cannot be inverted is replaced by identity.
D3DXMATRIX LaunchMatrix(const D3DXVECTOR3& start, const D3DXVECTOR3& direction, const D3DXVECTOR3& up)
{
    D3DXMATRIX view, world;
    const D3DXVECTOR3 at = start + direction;
    D3DXMatrixLookAtLH(&view, &start, &at, &up);
    if (!D3DXMatrixInverse(&world, nullptr, &view)) D3DXMatrixIdentity(&world);
    return world;
}
} // namespace

// Shared tests.

CUnit* CShotHitTester::NearestCraft(float reach, bool needLive) const
{
    CUnit* best = nullptr;
    float bestDistance = kSearchLimit;
    if (!g_pScene) return nullptr;
    for (const auto& [index, gear] : g_pScene->m_OtherGears)
    {
        // Craft with zero state flags are passed over in both modes; needLive also passes over
        // those whose unit state is not live.
        if (!gear || gear->m_nStateFlags == 0 || (needLive && !IsLiveUnitState(gear->m_nUnitState))) continue;
        const float d = Distance(gear->m_vPos, m_vPos);
        // Measured to the hull, not the centre: with radius 10 and reach 20 a craft at 29
        // qualifies and one at 30 does not.
        if (d < bestDistance && d < gear->m_fRadius + reach)
        {
            best = gear;
            bestDistance = d;
        }
    }
    return best;
}

// Returns the closest monster within reach of its radius, or null. The nation rule and the extra
// pick on large models are the caller's choice, because a direct hit and a blast judge monsters
// differently.
CUnit* CShotHitTester::NearestMonster(float reach, bool nationRule, bool largeNeedsPick) const
{
    CUnit* best = nullptr;
    float bestDistance = kSearchLimit;
    if (!g_pScene) return nullptr;
    PARAM_FACTOR none{};
    // The blast range takes in the own craft's parameter factors; with no own craft a zeroed set
    // stands in.
    const float blast = CalcWeaponRange(*m_pItemInfo, g_pMyGear ? g_pMyGear->m_ParamFactor : none);
    for (const auto& [index, monster] : g_pScene->m_Monsters)
    {
        if (!monster || (nationRule && !PassesNationRule(*monster))) continue;
        const float d = Distance(monster->m_vPos, m_vPos);
        if (!(d < bestDistance && d < RadiusOf(*monster) + reach)) continue;
        // Being inside the sphere of a large model is not enough: the pick must also come out
        // below the blast range, or the search goes on to the next monster.
        if (largeNeedsPick && monster->m_pModel && monster->m_pModel->m_fRadius > kLargeModel &&
            !(PickMonster(*monster) < blast))
            continue;
        best = monster;
        bestDistance = d;
    }
    return best;
}

// Tells a target that vanished from a shot that never had one. It is true when the reference is
// set but resolved to null; a shot with no reference gives false and goes on to the obstacle test.
bool CShotHitTester::TargetLeftScene(const CUnit* target)
{
    if (!m_Target.IsSet() || target) return false;
    DropTarget();
    return true;
}

// Null is valid and reports a hit on no unit, with index and key 0. A unit carrying dummies is
// reported with the key of its first one. Moving to SHOT_HIT makes the next tick show the hit and
// ends further hit tests.
void CShotHitTester::ReportHit(const CUnit* unit)
{
    uint16_t index = 0;
    uint32_t key = 0;
    if (unit)
    {
        index = unit->GetClientIndex();
        if (const CDropItem* dummy = DummyOf(unit)) key = static_cast<uint32_t>(dummy->m_nItemKey);
    }
    SendBattleAttackFind(index, key, m_nOwnerIndex, WeaponNumber());
    m_nState = SHOT_HIT;
}

// Guided shot A.

CGuidedShotA::CGuidedShotA(CUnit* owner, const ITEM_INFO* weapon, const WEAPON_FIRE_STATE& state,
                           const ITEM_INFO* appearance)
    : CShotHitTester(owner, weapon, state, appearance)
{
    m_nType = UNIT_TYPE_GUIDED_SHOT_A;
    // Setup dereferences both pointers, so the constructor has to leave before it. Clearing
    // m_bAlive marks the shot as finished.
    if (!weapon || !owner)
    {
        m_bAlive = 0;
        return;
    }
    Setup(owner);
    // The last digit is cut off so that variants of one skill compare equal: 7800073 becomes
    // 7800070.
    const uint32_t base = m_nSkillNumber / 10 * 10;
    if (base == kSpreadFreeSkill || base == kScatterSkill)
    {
        m_vDest = ReportedAim(state);
        m_vDest.x += Scatter(100);
        // Height is scattered for this one skill; the other keeps the reported height and spreads
        // over x and z.
        if (base == kScatterSkill) m_vDest.y += Scatter(100);
        m_vDest.z += Scatter(100);
    }
    if (g_pMyGear && m_nTargetIndex == g_pMyGear->Pilot().ClientIndex()) TakeIncomingMark();
}

// Puts the shot at its weapon point and loads what it needs to fly. The effect comes before the
// path, and a failure at either step returns early; Tick ends a shot whose path is null.
void CGuidedShotA::Setup(const CUnit* owner)
{
    m_vStart = m_vPos = LaunchPoint(*owner, m_nSide, m_vLaunchOffset.x, 0.25f);
    m_vForward = owner->m_vForward;
    m_vUp = owner->m_vUp;
    m_fSpeed = 100.0f;
    m_matWorld = LaunchMatrix(m_vStart, m_vForward, m_vUp);
    if (!LoadShotEffect()) return;
    if (!LoadPath(m_pItemInfo->FlightPath)) return;
    D3DXVECTOR3 direction = m_vForward;
    if (GetTarget() || m_nSkillNumber != 0)
    {
        // Each axis shifts by -0.25 to 0.24 before normalizing, so shots fired together fan out
        // and then curve in. A plain shot without a target skips this and starts straight ahead.
        direction += D3DXVECTOR3(Scatter(50) * 0.01f, Scatter(50) * 0.01f, Scatter(50) * 0.01f);
        direction = Normalized(direction);
    }
    PlacePath(direction);
}

// Makes the shot lose the own craft while that craft's alpha mode is nonzero. Shots of other
// players' craft and game masters keep the target, as do those of monsters flagged as always
// seeing.
void CGuidedShotA::DropCloakedTarget()
{
    const CMyGear* own = g_pMyGear;
    const CUnit* owner = GetOwner();
    if (!own || !owner || !m_Target.Is(own) || own->m_nAlphaMode == 0 || IsCraft(*owner)) return;
    if (owner->m_nType == UNIT_TYPE_MONSTER)
    {
        const MONSTER_INFO* info = static_cast<const CMonsterUnit*>(owner)->m_pMonsterInfo;
        if (info && (info->Flags & kMonsterFlagAlwaysSeen)) return;
    }
    DropTarget();
}

// Runs one frame of the state sequence: flying, then one tick of hit in which the effect is
// switched, then fading until no effect group runs, and then m_bAlive is cleared. Skill shots
// branch off to TickSkillShot first.
void CGuidedShotA::Tick()
{
    const float dt = GetAppFrameElapsedTime();
    if (m_nSkillNumber != 0)
    {
        TickSkillShot(dt);
        return;
    }
    // Without an owner or a path the shot ends at once, with no hit shown.
    CUnit* owner = GetOwner();
    if (!owner || !m_pPath)
    {
        m_bAlive = 0;
        return;
    }
    m_vPrevPos = m_vPos;
    // Default look point, straight ahead; the flying branch replaces it with the one FollowPath
    // returns.
    D3DXVECTOR3 look = m_vPos + m_vForward;
    if (m_nState == SHOT_HIT)
    {
        if (GetTarget())
        {
            PlaceHitOnTarget(true);
            ReleaseIncomingMark();
        }
        SetCondition(SHOT_CONDITION_HIT, 0);
        m_nState = SHOT_FADING;
    }
    else if (m_nState == SHOT_FLYING)
    {
        const CDropItem* dummy = ChasedDummy(GetTarget(), m_nDummyKey);
        m_fFlightTime += dt;
        if (m_fFlightTime > kArmingTime) m_bArmed = 1;
        const CUnit* target = GetTarget();
        if (!target || (target == g_pMyGear && target->IsDeadState() == 1)) ReleaseIncomingMark();
        // Range is judged by time multiplied by speed, not by the distance from the start, so
        // curves use it up too. At speed 100 a range of 1500 ends after 15 seconds.
        if (m_fSpeed * m_fFlightTime > PlainRange())
        {
            m_nState = SHOT_HIT;
            DropTarget();
        }
        else
        {
            // Has to come before FollowTarget, or the shot would still steer by a target it loses
            // in this same tick.
            DropCloakedTarget();
            if (!FollowTarget(dummy))
            {
                m_bArmed = 0;
                m_vDest = D3DXVECTOR3(0, 0, 0);
            }
            look = FollowPath(m_pPath->TickGuided(m_vDest, dt) == 0);
            const CMyGear* own = g_pMyGear;
            if (IsHitTestedHere())
            {
                UpdateMove(dummy, m_fSpeed * dt);
                // The own craft's shot loses its target beyond one and a half times the radar
                // range: with a range of 1000, past 1500 units from the craft.
                if (owner == own && GetOwnRadar() && Distance(m_vPos, owner->m_vPos) > 1.5f * GetOwnRadarRange(true))
                    DropTarget();
            }
            else if (own && m_nTargetIndex == own->Pilot().ClientIndex() && m_bEvaded && (target = GetTarget()))
            {
                // An evaded shot keeps its target until the next step would reach it, so it is
                // seen to pass close by. With a step of 2 and a radius of 10 it lets go inside 17
                // units.
                if (m_fSpeed * dt + target->m_fRadius + 5.0f > Distance(target->m_vPos, m_vPos)) DropTarget();
            }
        }
    }
    else if (!m_pEffectSet || !m_pEffectSet->IsAnyGroupRunning())
        m_bAlive = 0;
    FinishFrame(look, dt);
    SetOwnerItemMatrix(MakeCondition(m_nCondLow, m_nCondHigh), m_matWorld);
}

// Hit test of a plain A shot, first against its target and then against obstacles. It either
// reports a hit and moves to SHOT_HIT or leaves the shot flying.
void CGuidedShotA::UpdateMove(const CDropItem*, float step)
{
    const CMyGear* own = g_pMyGear;
    // While the own craft is the target and is not live, the whole test is skipped, obstacles
    // included.
    if (own && m_nTargetIndex == own->Pilot().ClientIndex() && !IsLiveUnitState(own->m_nUnitState)) return;
    const CUnit* target = GetTarget();
    if (TargetLeftScene(target)) return;
    if (target && target != own && !IsLiveUnitState(target->m_nUnitState)) return;
    // Short frames give tiny steps: speed 100 over 0.016 seconds is 1.6 units. The floor of 10
    // keeps the test reach from shrinking with the frame time.
    const float x = std::max(step, 10.0f);
    bool hit = false;
    if (target)
    {
        const float d = Distance(target->m_vPos, m_vPos);
        // The cast is valid only behind the type check. A monster without a model leaves this null
        // and is tested by its unit radius, like a craft.
        const CXModel* model = target->m_nType == UNIT_TYPE_MONSTER ? static_cast<const CMonsterUnit*>(target)->m_pModel : nullptr;
        if (model && model->m_fRadius <= kLargeModel)
            hit = d < model->m_fRadius + 5.0f;
        else if (model)
        {
            if (d < x + model->m_fRadius + 5.0f)
            {
                const float pick = PickMonster(*target);
                if (pick < x)
                {
                    // The pick serves as the distance still to go, so the shot is moved that far
                    // forward, onto the surface, before the hit is reported.
                    m_vPos += Normalized(m_vForward) * pick;
                    hit = true;
                }
            }
        }
        else if (x + target->m_fRadius + 5.0f > d)
        {
            // Being close enough is not yet a hit: if tracking fails, an evasion is sent instead
            // and the shot stays in flight unless an obstacle stops it below.
            hit = CanStillTrack(target == own ? nullptr : target);
            if (!hit) SendBattleAttackEvasion(m_nTargetIndex, m_nDummyKey, m_nOwnerIndex, WeaponNumber());
        }
    }
    if (!hit)
    {
        D3DXVECTOR3 point = m_vPos;
        if (!HitsObstacle(x, false, &point)) return;
        m_vPos = point;
        // Cleared before the report further down, so that striking an obstacle is not sent as a
        // hit on the target.
        m_nTargetIndex = 0;
        DropTarget();
    }
    SendBattleAttackFind(m_nTargetIndex, m_nDummyKey, m_nOwnerIndex, WeaponNumber());
    m_nState = SHOT_HIT;
}

// Shared by the skill shots of both classes. The hit condition goes to the shot and also to the
// owner's item for this skill, since both may show an effect.
void CShotHitTester::ShowSkillHit()
{
    PlaceHitOnTarget(false);
    SetCondition(SHOT_CONDITION_HIT, 0);
    SetOwnerItemCondition(static_cast<int32_t>(m_nSkillNumber), SHOT_CONDITION_HIT, 0);
    m_nState = SHOT_FADING;
}

// Skill version of Tick with the same states. It differs in taking the range straight from the
// weapon record, moving the path with StepGuided, and testing against whatever is near instead of
// one target.
void CGuidedShotA::TickSkillShot(float dt)
{
    if (!GetOwner() || !m_pPath)
    {
        m_bAlive = 0;
        return;
    }
    m_vPrevPos = m_vPos;
    D3DXVECTOR3 look = m_vPos + m_vForward;
    if (m_nState == SHOT_HIT)
        ShowSkillHit();
    else if (m_nState == SHOT_FLYING)
    {
        m_fFlightTime += dt;
        if (m_fFlightTime > kArmingTime) m_bArmed = 1;
        if (m_fSpeed * m_fFlightTime > static_cast<float>(m_pItemInfo->Range))
        {
            m_nState = SHOT_HIT;
            DropTarget();
        }
        else
        {
            DropCloakedTarget();
            const CDropItem* dummy = ChasedDummy(GetTarget(), m_nDummyKey);
            // Unlike in the plain shot, m_vDest is not zeroed here, so a skill aimed at a
            // scattered point still has it when there is no target.
            if (!FollowTarget(dummy)) m_bArmed = 0;
            look = FollowPath(m_pPath->StepGuided(m_vDest, dt) == 0);
            if (IsHitTestedHere()) TestSkillShotHit(m_fSpeed * dt);
        }
    }
    else if (!m_pEffectSet || !m_pEffectSet->IsAnyGroupRunning())
        m_bAlive = 0;
    FinishFrame(look, dt);
    SetOwnerItemMatrix(MakeCondition(m_nCondLow, m_nCondHigh), m_matWorld);
}

// Tries a live craft, then a monster, and last an obstacle, which sets off a wider search around
// the shot. The first match is reported and ends the test.
void CGuidedShotA::TestSkillShotHit(float x)
{
    const bool spreadFree = m_nSkillNumber / 10 * 10 == kSpreadFreeSkill;
    const float spread = spreadFree ? 0.0f : m_fSpreadRadius;
    CUnit* craft = NearestCraft(spread + x, true);
    // A craft that cannot be tracked is treated as absent, which gives the monsters their turn.
    if (!CanStillTrack(craft)) craft = nullptr;
    if (craft)
    {
        ReportHit(craft);
        return;
    }
    if (CUnit* monster = NearestMonster(spread, true, true))
    {
        ReportHit(monster);
        return;
    }
    bool off = HitsObstacle(x, true, nullptr);
    // This skill also goes off in the open, once it is less than 50 units from its scattered
    // point.
    if (!off && m_nSkillNumber / 10 * 10 == kScatterSkill) off = Distance(m_vPos, m_vDest) < 50.0f;
    if (!off) return;
    craft = NearestCraft(m_fSpreadRadius + x, true);
    if (!CanStillTrack(craft)) return;
    // The search at the point of impact ignores the nation rule. The spread-free skill gets its
    // full spread here, having had none above. If nothing is found, null is passed and the impact
    // is reported without a unit.
    ReportHit(craft ? craft : NearestMonster(spreadFree ? m_fSpreadRadius : 0.0f, false, true));
}

// Guided shot B.

CGuidedShotB::CGuidedShotB(CUnit* owner, const ITEM_INFO* weapon, const WEAPON_FIRE_STATE& state,
                           const ITEM_INFO* appearance)
    : CShotHitTester(owner, weapon, state, appearance)
{
    m_nType = UNIT_TYPE_GUIDED_SHOT_B;
    if (!weapon || !owner)
    {
        m_bAlive = 0;
        return;
    }
    // Must be read before Setup, which takes both the flight direction and the target distance
    // from m_vDest.
    m_vDest = ReportedAim(state);
    Setup(owner);
    if (g_pMyGear && m_nTargetIndex == g_pMyGear->Pilot().ClientIndex() && weapon->FlightPath != 0)
        TakeIncomingMark();
}

void CGuidedShotB::Setup(const CUnit* owner)
{
    m_vStart = m_vPos = LaunchPoint(*owner, m_nSide, m_vLaunchOffset.x, 1.0f);
    D3DXVECTOR3 direction = m_vDest - m_vStart;
    m_vUp = owner->m_vUp;
    if (m_nSkillNumber != 0)
    {
        // Skill shots start level: the height difference is dropped and world up replaces the
        // owner's up vector.
        direction.y = 0.0f;
        m_vUp = D3DXVECTOR3(0, 1, 0);
    }
    m_vForward = Normalized(direction);
    m_fTargetDistance = Distance(m_vStart, m_vDest);
    m_fSpeed = m_nSkillNumber != 0 ? 100.0f : 800.0f;
    if (m_nSkillNumber != 0) m_fTime = kSkillLife;
    m_matWorld = LaunchMatrix(m_vStart, m_vForward, m_vUp);
    if (!LoadShotEffect()) return;
    // Variants of a skill share one path, numbered with a last digit of 0; plain shots use the
    // weapon's own path.
    if (!LoadPath(m_nSkillNumber != 0 ? m_nSkillNumber / 10 * 10 : m_pItemInfo->FlightPath)) return;
    PlacePath(m_vForward);
}

void CGuidedShotB::Tick()
{
    const float dt = GetAppFrameElapsedTime();
    if (!GetOwner() || !m_pPath)
    {
        m_bAlive = 0;
        return;
    }
    if (m_nSkillNumber != 0)
        TickSkillShot(dt);
    else
        TickPlainShot(dt);
}

void CGuidedShotB::TickPlainShot(float dt)
{
    m_vPrevPos = m_vPos;
    const CUnit* target = GetTarget();
    // Measured again each tick because the target moves; UpdateMove compares it with the distance
    // flown from the same start point.
    m_fTargetDistance = Distance(m_vStart, target ? target->m_vPos : m_vDest);
    D3DXVECTOR3 look = m_vPos + m_vForward;
    if (m_nState == SHOT_HIT)
    {
        if (target) PlaceHitOnTarget(true);
        SetCondition(SHOT_CONDITION_HIT, 0);
        // Unlike the A shot, the B shot lets go of the own craft's warning with or without a target.
        ReleaseIncomingMark();
        m_nState = SHOT_FADING;
    }
    else if (m_nState == SHOT_FLYING)
    {
        const CDropItem* dummy = ChasedDummy(GetTarget(), m_nDummyKey);
        m_fFlightTime += dt;
        if (m_fSpeed * m_fFlightTime > PlainRange())
        {
            m_nState = SHOT_HIT;
            DropTarget();
        }
        else
        {
            // The result is not needed: without a target m_vDest simply stays as it was, and the
            // shot heads there.
            FollowTarget(dummy);
            look = FollowPath(m_pPath->TickGuided(m_vDest, dt) == 0);
            const CMyGear* own = g_pMyGear;
            // Where the hit is not tested here, an evaded shot lets go of the own craft
            // immediately, without the distance check of the A shot.
            if (IsHitTestedHere())
                UpdateMove(dummy, m_fSpeed * dt);
            else if (own && m_nTargetIndex == own->Pilot().ClientIndex() && m_bEvaded && GetTarget())
                DropTarget();
        }
    }
    else if (!m_pEffectSet || !m_pEffectSet->IsAnyGroupRunning())
        m_bAlive = 0;
    FinishFrame(look, dt);
}

// Works like the A shot's test, but mainly by distance covered: at speed 800 a single step can
// jump past a target, so having flown as far as the target counts as arriving.
void CGuidedShotB::UpdateMove(const CDropItem*, float step)
{
    const CMyGear* own = g_pMyGear;
    if (own && m_nTargetIndex == own->Pilot().ClientIndex() && !IsLiveUnitState(own->m_nUnitState)) return;
    const CUnit* target = GetTarget();
    if (TargetLeftScene(target)) return;
    if (target && target != own && !IsLiveUnitState(target->m_nUnitState)) return;
    const float x = std::max(step, 10.0f);
    const float flown = Distance(m_vPos, m_vStart);
    bool hit = false;
    if (target)
    {
        const float d = Distance(target->m_vPos, m_vPos);
        const CXModel* model = target->m_nType == UNIT_TYPE_MONSTER ? static_cast<const CMonsterUnit*>(target)->m_pModel : nullptr;
        // Large monsters need both the sphere and the pick, while smaller ones count as reached by
        // distance flown alone.
        if (model && model->m_fRadius > kLargeModel)
            hit = d < model->m_fRadius + x + 5.0f && PickMonster(*target) < x;
        else if (model)
            hit = flown >= m_fTargetDistance;
        else if (flown >= m_fTargetDistance || d < target->m_fRadius + 5.0f)
        {
            hit = CanStillTrack(target == own ? nullptr : target);
            if (!hit) SendBattleAttackEvasion(m_nTargetIndex, m_nDummyKey, m_nOwnerIndex, WeaponNumber());
        }
    }
    if (!hit)
    {
        // An obstacle ends the shot without sending a find message, unlike in the A shot.
        if (!HitsObstacle(x, false, nullptr)) return;
        m_nTargetIndex = 0;
        DropTarget();
        m_nState = SHOT_HIT;
        return;
    }
    // Arrival counts only within the weapon's radius. With a radius of 30, a target 31 units away
    // gets no report and the shot flies on. The target cannot be null here, as hit is set only
    // when there is one.
    if (!(Distance(target->m_vPos, m_vPos) < static_cast<float>(m_pItemInfo->Radius))) return;
    SendBattleAttackFind(m_nTargetIndex, m_nDummyKey, m_nOwnerIndex, WeaponNumber());
    m_nState = SHOT_HIT;
}

// Ends by time instead of range and does not call FollowTarget, so the shot keeps heading for the
// point reported at launch.
void CGuidedShotB::TickSkillShot(float dt)
{
    m_vPrevPos = m_vPos;
    D3DXVECTOR3 look = m_vPos + m_vForward;
    if (m_nState == SHOT_HIT)
        ShowSkillHit();
    else if (m_nState == SHOT_FLYING)
    {
        m_fFlightTime += dt;
        if (m_fFlightTime >= m_fTime)
        {
            m_nState = SHOT_HIT;
            DropTarget();
        }
        else
        {
            look = FollowPath(m_pPath->StepGuided(m_vDest, dt) == 0);
            if (IsHitTestedHere()) TestSkillShotHit(m_fSpeed * dt);
        }
    }
    else if (!m_pEffectSet || !m_pEffectSet->IsAnyGroupRunning())
        m_bAlive = 0;
    FinishFrame(look, dt);
    SetOwnerItemMatrix(MakeCondition(m_nCondLow, m_nCondHigh), m_matWorld);
}

void CGuidedShotB::TestSkillShotHit(float x)
{
    const CMyGear* own = g_pMyGear;
    // The craft tested first is the one the own craft has selected, not the target stored in the
    // shot.
    if (CUnit* current = own ? own->Targeting().m_PrimaryTarget.Get() : nullptr; current && IsCraft(*current))
    {
        const int32_t flags = current->m_nStateFlags;
        const bool attackable =
            (flags != 0 && flags != UNIT_FLAG_MONSTER) || own->Targeting().CanAttackOtherGear(m_nTargetIndex);
        // The margin of 15 is added to step and radius: a step of 2 and a radius of 10 reach 27
        // units.
        if (attackable && IsLiveUnitState(current->m_nUnitState) &&
            Distance(current->m_vPos, m_vPos) < x + current->m_fRadius + 15.0f)
        {
            ReportHit(current);
            return;
        }
    }
    // Takes the first monster in the scene's order that passes, not the nearest. The sphere check
    // comes first, so the pick runs just for monsters close by.
    if (g_pScene)
        for (const auto& [index, monster] : g_pScene->m_Monsters)
            if (monster && monster->m_pModel &&
                Distance(monster->m_vPos, m_vPos) < x + 15.0f + monster->m_pModel->m_fRadius &&
                PickMonster(*monster) < x + 15.0f)
            {
                ReportHit(monster);
                return;
            }
    if (!HitsObstacle(x, true, nullptr)) return;
    const float blast = static_cast<float>(m_pItemInfo->Radius);
    // On an obstacle the weapon's radius is searched: craft first, whether live or not, then
    // monsters without nation rule or pick. Null reports a bare impact.
    CUnit* craft = NearestCraft(blast, false);
    ReportHit(craft ? craft : NearestMonster(blast, false, false));
}
