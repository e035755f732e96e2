// What both guided shot kinds share: their launch record, the incoming mark on the own craft,
// their effect and flight path, the obstacle and target tests, and the two hit reports.

#include "world/Shots.h"

#include "faces/EngineServices.h"
#include "core/VectorMath.h"
#include "data/InfoRecords.h"
#include "engine/CinemaPath.h"
#include "engine/ConditionEffectSet.h"
#include "engine/ObjectModelMap.h"
#include "engine/XModel.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "faces/Faces.h"
#include "faces/MissionWindows.h"
#include "world/AttackManager.h"
#include "world/DropItem.h"
#include "world/MonsterUnit.h"
#include "world/MyGear.h"
#include "world/MyGearRoll.h"
#include "world/MyGearTargeting.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Reported when the attacker is not the own craft, or when the own craft has no secondary attack
// to ask.
constexpr uint8_t kDefaultFireSlot = 101;
// Both ends belong to the range: kinds 150 and 161 are monster weapons, 149 and 162 are not.
constexpr uint8_t kFirstMonsterWeaponKind = 150;
constexpr uint8_t kLastMonsterWeaponKind = 161;
// The limit itself still protects: at a roll time of exactly 2.0 the shot loses its target.
constexpr float kRollProtection = 2.0f;
// Also the answer of PickMonster when there is no model to test.
constexpr float kShotPickReach = 10000.0f;

// Copies the bytes instead of casting the pointer, since a field in the raw request need not be
// aligned for its type. The offset counts bytes, and nothing checks it: offset plus size must stay
// inside the request.
template <typename T>
T ReportField(const WEAPON_FIRE_STATE& state, size_t offset)
{
    T value;
    std::memcpy(&value, state.Request + offset, sizeof(T));
    return value;
}
} // namespace

// Takes the launch data out of the raw request at fixed byte offsets, so a change to that record's
// layout must be followed here. The two item records are borrowed and not deleted by the shot.
// LockOwnerAsTarget comes last, when owner, target and item are all filled in.
CShotHitTester::CShotHitTester(CUnit* owner, const ITEM_INFO* weapon, const WEAPON_FIRE_STATE& state,
                               const ITEM_INFO* appearance)
{
    SetOwner(owner);
    m_nTargetIndex = ReportField<uint16_t>(state, 10);
    // The lookup may give the own craft, another craft, a monster or null. The index is kept even
    // when no unit is found, because IsHitTestedHere compares it later.
    SetTarget(g_pScene ? g_pScene->FindUnit(m_nTargetIndex) : nullptr);
    m_nSide = static_cast<uint8_t>(state.nSide);
    // The three offsets are signed 16-bit values, so the launch point can lie on either side of
    // the owner.
    m_vLaunchOffset = D3DXVECTOR3(ReportField<int16_t>(state, 16), ReportField<int16_t>(state, 18),
                                  ReportField<int16_t>(state, 20));
    m_nSkillNumber = ReportField<uint32_t>(state, 36);
    m_nOwnerIndex = ReportField<uint16_t>(state, 0);
    m_nShotNumber = ReportField<uint16_t>(state, 24);
    m_fWeaponSpeed = state.fSpeed;
    m_nDummyKey = ReportField<uint32_t>(state, 12);
    m_fSpreadRadius = state.fRange;
    m_pAppearance = appearance;
    m_pItemInfo = weapon;
    LockOwnerAsTarget();
}

// The path belongs to the shot. Giving the mark back here keeps the own craft's count right
// however the shot ends.
CShotHitTester::~CShotHitTester()
{
    delete m_pPath;
    ReleaseIncomingMark();
}

// Counts this shot among those coming at the own craft, at most once: -1 means not counted yet,
// and the stored index shows that the count has been taken. The counter is shared by all shots, so
// each one taken must be matched by ReleaseIncomingMark.
void CShotHitTester::TakeIncomingMark()
{
    CMyGear* own = g_pMyGear;
    if (!own || m_nIncomingMark != -1) return;
    own->Targeting().m_bIncomingShot = 1;
    ++own->Targeting().m_nIncomingShots;
    m_nIncomingMark = own->Pilot().ClientIndex();
}

void CShotHitTester::ReleaseIncomingMark()
{
    if (m_nIncomingMark == -1) return;
    // Cleared before the check for the own craft, so a second call, such as the destructor's after
    // an earlier release, takes nothing off the count twice.
    m_nIncomingMark = -1;
    CMyGear* own = g_pMyGear;
    if (!own) return;
    // With two shots coming, the first release leaves the count at 1 and the warning on; the
    // second brings it to 0 and clears it. A count below zero is set back to 0.
    if (--own->Targeting().m_nIncomingShots <= 0)
    {
        own->Targeting().m_bIncomingShot = 0;
        own->Targeting().m_nIncomingShots = 0;
    }
}

// Tries the appearance item's image, or the weapon's own if there is none, and then the default
// effect. An empty m_pEffectSet after SetEffect is the sign that a try failed.
bool CShotHitTester::LoadShotEffect()
{
    const ITEM_INFO* look = m_pAppearance ? m_pAppearance : m_pItemInfo;
    char name[16];
    // Effect names are eight digits with leading zeros: image 1200016 becomes 01200016.
    std::snprintf(name, sizeof(name), "%08u", look->ImageNum);
    SetEffect(name);
    if (!m_pEffectSet) SetEffect("01200016");
    if (!m_pEffectSet)
    {
        AppFatalExit("EFFECT ERROR : 因Default Effect(01200016)都没有，结束程序");
        // Should the call above return, the dead mark and the false result still stop this shot
        // from flying without an effect.
        m_bAlive = 0;
        return false;
    }
    m_pEffectSet->SetWorldMatrix(m_matWorld);
    return true;
}

// Replaces a path loaded before. The weapon record must be present, since its FlightPath is read
// for the new path.
bool CShotHitTester::LoadPath(uint32_t nameNumber)
{
    delete m_pPath;
    // Cleared at once: if no new path is made, the destructor would otherwise delete the old one
    // again.
    m_pPath = nullptr;
    char name[16];
    std::snprintf(name, sizeof(name), "%08u", nameNumber);
    if (g_pScene) m_pPath = g_pScene->CreateCinemaPath(name, static_cast<int32_t>(m_pItemInfo->FlightPath));
    if (m_pPath) return true;
    // A weapon whose flight path the content lacks is broken content.
    AppFatalExit("CINEMA ERROR : 因Default Cinema(99999999)都没有，结束程序");
    m_bAlive = 0;
    return false;
}

// Lays the loaded path out from the start point along the given direction, so LoadPath must have
// succeeded first. Side 0 passes 1 and any other side 0. The weapon speed loses its fraction on
// the way: 120.9 goes in as 120.
void CShotHitTester::PlacePath(const D3DXVECTOR3& direction)
{
    const CINEMA_POINT placement{m_vStart, direction, m_vUp, direction, m_fSpeed, 1.0f};
    m_pPath->TransformWithSpeed(placement, m_nSide == 0 ? 1 : 0, static_cast<int32_t>(m_fWeaponSpeed),
                                m_pItemInfo->BoosterAngle);
}

// Copies the path's current point into the shot and returns the point to look at, in the form
// FinishFrame takes. Once the path has ended, its target is ignored and the shot looks straight
// ahead.
D3DXVECTOR3 CShotHitTester::FollowPath(bool ended)
{
    const CINEMA_POINT point = m_pPath->GetCurrentPoint();
    m_vPos = point.vPosition;
    m_vForward = point.vDirection;
    m_vUp = point.vUp;
    m_fSpeed = point.fSpeed;
    return ended ? m_vPos + m_vForward : point.vTarget;
}

void CShotHitTester::FinishFrame(const D3DXVECTOR3& look, float dt)
{
    const D3DXVECTOR3 along = Normalized(m_vForward);
    // Takes out of the up vector the part that lies along the flight, so both stand at right
    // angles. With forward (0, 0, 1) and up (0, 0.8, 0.6), (0, 0.8, 0) remains, which becomes (0,
    // 1, 0).
    m_vUp = Normalized(m_vUp - along * D3DXVec3Dot(&m_vUp, &along));
    m_matWorld = WorldFromLookAt(m_vPos, look, m_vUp);
    // The world matrix above is renewed even for a shot without an effect.
    if (!m_pEffectSet) return;
    m_pEffectSet->SetWorldMatrix(m_matWorld);
    m_pEffectSet->Tick(dt);
}

// Decides whether this client tests the shot for hits. The owner's client does; for a monster's
// weapon the client of the craft aimed at does too. A shot of kind 100 fired by another craft
// gives false here, even when it is aimed at the own one.
bool CShotHitTester::IsHitTestedHere() const
{
    if (!g_pMyGear) return false;
    const uint16_t own = g_pMyGear->Pilot().ClientIndex();
    if (own == m_nOwnerIndex) return true;
    const uint8_t kind = m_pItemInfo->Kind;
    return kind >= kFirstMonsterWeaponKind && kind <= kLastMonsterWeaponKind && own == m_nTargetIndex;
}

// Only the link to the unit goes; m_nTargetIndex keeps the launch value, so the answer of
// IsHitTestedHere does not change.
void CShotHitTester::DropTarget()
{
    m_Target.Clear();
}

// Monster weapons reach three times their listed range: 500 becomes 1500 for kind 150 but stays
// 500 for kind 149.
float CShotHitTester::PlainRange() const
{
    const uint8_t kind = m_pItemInfo->Kind;
    const bool monster = kind >= kFirstMonsterWeaponKind && kind <= kLastMonsterWeaponKind;
    return static_cast<float>(m_pItemInfo->Range) * (monster ? 3.0f : 1.0f);
}

bool CShotHitTester::FollowTarget(const CDropItem* dummy)
{
    // A dummy in its normal state draws the shot away from the unit; in another state it is passed
    // over and the real target counts.
    if (dummy && dummy->m_nState == DROP_ITEM_NORMAL)
    {
        m_vDest = dummy->m_vPos;
        return true;
    }
    const CUnit* target = GetTarget();
    // On false m_vDest keeps its last value, so the shot still has the place where the target was
    // last followed.
    if (!target || !IsLiveUnitState(target->m_nUnitState)) return false;
    m_vDest = target->m_vPos;
    return true;
}

// Needs both target and owner, and otherwise leaves the shot where it is. A shield sets off its
// effect, given the owner's position, whether or not the hit is scattered.
void CShotHitTester::PlaceHitOnTarget(bool scatter)
{
    CUnit* target = GetTarget();
    CUnit* owner = GetOwner();
    if (!target || !owner) return;
    if (target->m_bShieldOn)
    {
        // Moves the hit 15 units outward from the target's centre, through the point where the
        // shot stands.
        if (scatter) m_vPos += Normalized(m_vPos - target->m_vPos) * 15.0f;
        target->CreatePointEffect(owner->m_vPos.x, owner->m_vPos.y, owner->m_vPos.z);
        return;
    }
    if (!scatter) return;
    const D3DXVECTOR3 away = Normalized(owner->m_vPos - target->m_vPos);
    // Each axis draws its own whole number from 0 to 4, so hits spread on the side facing the
    // owner. With away at (0.6, 0, 0.8) the shift is at most 2.4 in x and 3.2 in z.
    m_vPos += D3DXVECTOR3(static_cast<float>(std::rand() % 5) * away.x, static_cast<float>(std::rand() % 5) * away.y,
                          static_cast<float>(std::rand() % 5) * away.z);
}

// Here x is a distance ahead along the flight. Map objects are tested before the terrain, and
// objectPoint is written only when an object is hit; after a terrain hit it holds whatever the
// caller put there.
bool CShotHitTester::HitsObstacle(float x, bool alwaysTerrain, D3DXVECTOR3* objectPoint) const
{
    if (!g_pScene) return false;
    if (g_pScene->m_pObjectModelMap)
    {
        const float d = g_pScene->m_pObjectModelMap->IntersectRayNearest(m_vPos, m_vForward, x);
        if (d < x)
        {
            if (objectPoint) *objectPoint = m_vPos + Normalized(m_vForward) * d;
            return true;
        }
    }
    const CTerrainMap* terrain = g_pScene->m_pTerrain.get();
    if (!terrain) return false;
    // This form compares the ground at the shot's own place on every map; the one below looks
    // ahead, and only on maps with the special flag.
    if (alwaysTerrain) return terrain->GetHeight(m_vPos.x, m_vPos.y, m_vPos.z) > m_vPos.y;
    if (!g_pMyGear || !IsMapSpecialFlagSet(g_pMyGear->Pilot().MapIndex())) return false;
    const D3DXVECTOR3 ahead = m_vPos + Normalized(m_vForward) * x;
    return terrain->GetHeight(ahead.x, ahead.y, ahead.z) > m_vPos.y;
}

uint32_t CShotHitTester::WeaponNumber() const
{
    return m_pItemInfo ? m_pItemInfo->ItemNum : 0;
}

// A monster with a model is measured by that model; other units, and monsters without one, use the
// unit's own radius.
float CShotHitTester::RadiusOf(const CUnit& unit)
{
    if (unit.m_nType == UNIT_TYPE_MONSTER)
        if (const CXModel* model = static_cast<const CMonsterUnit&>(unit).m_pModel) return model->m_fRadius;
    return unit.m_fRadius;
}

// Distance along the flight to the monster's model, found by picking with a ray set up as a view
// matrix.
float CShotHitTester::PickMonster(const CUnit& unit) const
{
    if (unit.m_nType != UNIT_TYPE_MONSTER) return kShotPickReach;
    CXModel* model = static_cast<const CMonsterUnit&>(unit).m_pModel;
    if (!model) return kShotPickReach;
    const D3DXVECTOR3 along = Normalized(m_vForward);
    const D3DXVECTOR3 at = m_vPos + along;
    // A view matrix cannot be built when up and direction are parallel, so a nearly vertical shot,
    // such as one diving along (0, -1, 0), takes the z axis as up.
    const D3DXVECTOR3 up = std::fabs(along.y) > 0.999f ? D3DXVECTOR3(0, 0, 1) : D3DXVECTOR3(0, 1, 0);
    D3DXMATRIX ray;
    D3DXMatrixLookAtLH(&ray, &m_vPos, &at, &up);
    // Pick works on the model, which has to stand where this unit stands before it is tested.
    model->m_mWorld = unit.m_matWorld;
    return model->Pick(ray, m_vPos, kShotPickReach, TRUE, FALSE).fDistance;
}

namespace
{
// Builds the one report body used for both hits and evasions; the message type alone tells them
// apart.
void SendHitReport(uint16_t type, const CShotHitTester& shot, uint16_t targetIndex, uint32_t dummyKey,
                   uint16_t attackerIndex, uint32_t itemNumber)
{
    SHOT_HIT_REPORT body{};
    body.AttackerIndex = attackerIndex;
    // The fraction is cut towards zero, 812.7 to 812 and -3.9 to -3, and the coordinates must fit
    // a signed 16-bit value.
    body.Position[0] = static_cast<int16_t>(shot.m_vPos.x);
    body.Position[1] = static_cast<int16_t>(shot.m_vPos.y);
    body.Position[2] = static_cast<int16_t>(shot.m_vPos.z);
    body.TargetIndex = targetIndex;
    body.DummyKey = dummyKey;
    body.ItemNumber = itemNumber;
    body.ShotNumber = shot.m_nShotNumber;
    body.FireSlot = kDefaultFireSlot;
    CMyGear* own = g_pMyGear;
    if (own && attackerIndex == own->Pilot().ClientIndex() && own->m_pSecondaryAttack)
        body.FireSlot = own->m_pSecondaryAttack->m_byFireMode;
    FieldRequests::Send(g_pFieldSocketManager, FieldRequests::BattleAttackReport(type, body));
}
} // namespace

void CShotHitTester::SendBattleAttackFind(uint16_t targetIndex, uint32_t dummyKey, uint16_t attackerIndex,
                                          uint32_t itemNumber)
{
    // A protecting lesson keeps the hits on the own craft from the server.
    const ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>();
    // Just the hits on the own craft are held back; during the same lesson, hits on other targets
    // are still reported.
    if (tutorial && tutorial->IsRunning() && tutorial->IsProtecting() && g_pMyGear &&
        targetIndex == g_pMyGear->Pilot().ClientIndex())
        return;
    SendHitReport(T_FC_BATTLE_ATTACK_FIND, *this, targetIndex, dummyKey, attackerIndex, itemNumber);
}

// Unlike the hit report, this one is sent during a protecting lesson as well.
void CShotHitTester::SendBattleAttackEvasion(uint16_t targetIndex, uint32_t dummyKey, uint16_t attackerIndex,
                                             uint32_t itemNumber)
{
    SendHitReport(T_FC_BATTLE_ATTACK_EVASION, *this, targetIndex, dummyKey, attackerIndex, itemNumber);
}

// A false answer has already dropped the target, so the caller must not expect GetTarget to still
// give it. A null craft skips the first test, but the own craft's roll is still checked.
bool CShotHitTester::CanStillTrack(const CUnit* craft)
{
    // Both types are held as COtherGear, which is what makes the cast below valid.
    if (craft && (craft->m_nType == UNIT_TYPE_OTHER_GEAR || craft->m_nType == UNIT_TYPE_GAME_MASTER))
    {
        const auto* gear = static_cast<const COtherGear*>(craft);
        if (gear->m_bRolling)
        {
            // A roll time of 2.5 is past the protection and the shot keeps tracking; at 1.5 it
            // loses the target.
            if (gear->m_fRollTime > kRollProtection) return true;
            DropTarget();
            return false;
        }
    }
    const CMyGear* own = g_pMyGear;
    // The own craft is recognised by the shot's target link, not by the craft passed in.
    if (own && m_Target.Is(own) && own->Roll().m_bRolling && own->Roll().m_fRollTime <= kRollProtection)
    {
        DropTarget();
        return false;
    }
    return true;
}
