// Weapon fire control of the own craft: timers, fire requests, secondary volleys, mines,
// ammunition, toggles and the pierce figures.

#include "world/AttackManager.h"

#include "core/FixedField.h"
#include "core/VectorMath.h"
#include "data/GameRuleTables.h"
#include "data/GameRules.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "data/ParamFactor.h"
#include "data/RuleHelpers.h"
#include "engine/Camera.h"
#include "engine/ObjectModelMap.h"
#include "engine/SoundManager.h"
#include "engine/TerrainMap.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/GameState.h"
#include "faces/HudWindows.h"
#include "faces/ItemWindows.h"
#include "faces/MissionWindows.h"
#include "faces/UiServices.h"
#include "faces/WorldServices.h"
#include "net/FieldRequests.h"
#include "net/FieldRequestsCraft.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/Clock.h"
#include "platform/DebugOut.h"
#include "world/DropItem.h"
#include "world/Mine.h"
#include "world/MyGear.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInternal.h"
#include "world/MyGearLanding.h"
#include "world/MyGearTargeting.h"
#include "world/Scene.h"
#include "world/SkillManager.h"
#include "world/Unit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
constexpr uint8_t kCloakEndParam = 172; // the skills that end when the craft fires
constexpr uint8_t kLastPrimaryKind = 7;
constexpr uint8_t kMineKind = 11;
constexpr uint8_t kShieldKind = 12;
constexpr uint8_t kDummyKind = 13;
constexpr uint8_t kFixerKind = 14;
constexpr uint8_t kDecoyKind = 15;
constexpr uint8_t kScatterSlot = 102;
constexpr uint8_t kMultiAimSlot = 103;
constexpr uint32_t kReadyCondition = 2;
// Seconds that must pass between two shield or decoy toggles while the trigger is held.
constexpr float kToggleGap = 1.5f;
constexpr float kUnaimedReach = 3000.0f;
constexpr float kSecondaryUnaimedReach = 1000.0f;
constexpr int32_t kBulletsReloadedSound = 7;
constexpr int kPrimaryLesson = 7;
constexpr int kSecondaryLesson = 8;
constexpr uint16_t kPrivilegedRace = 0x0080 | 0x0100;

// The camera turns with the right button: secondary weapons hold fire.
bool LookingAround()
{
    return g_pCamera && g_pCamera->m_bMouseLook;
}

float Factor(const PARAM_FACTOR* block, int kind)
{
    // A missing block counts as 0, so the formulas below fall back to the plain item template.
    return block ? static_cast<float>(GetDesParamValue(*block, kind)) : 0.0f;
}

// Shot types whose burst, once begun, goes on in Tick without the trigger; the others need it held
// for each shot.
bool IsBurstShotType(int type)
{
    return (type >= 2 && type <= 6) || (type >= 8 && type <= 12) || (type >= 14 && type <= 20) ||
           (type >= 32 && type <= 35);
}

// The first ammunition box of the weapon's class is used at once, as a player's use of it: the
// item window also tells when the other weapon is full already.
void UseAmmunitionBox(uint8_t ammoType)
{
    CMyGear* own = g_pMyGear;
    CItemStore* store = own ? own->m_pItemStore.get() : nullptr;
    const CItem* box = store ? store->FindBulletOfCaliber(ammoType) : nullptr;
    IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>();
    if (box && items) items->UseItem(box->UniqueNumber);
}

// The unit's dummy when it has one: its key and position.
bool FindUnitDummy(const CUnit& unit, uint32_t& key, D3DXVECTOR3& position)
{
    // Dummies ride with the unit that dropped them, not in the scene's field objects.
    if (unit.m_Dummies.empty()) return false;
    // The first dummy stands for the unit. With no dummy the outputs stay untouched, so callers
    // preset them with key 0 and the unit's own position.
    const CDropItem* dummy = unit.m_Dummies.front();
    key = static_cast<uint32_t>(dummy->m_nItemKey);
    position = dummy->m_vPos;
    return true;
}
} // namespace

// Heat reserve and overheat flag come from the caller, so a new object can carry on with the heat
// state it is given. Without an item record the fire slot keeps its secondary default and no mine
// list is made.
CAttackManager::CAttackManager(CItem* item, const PARAM_FACTOR* factors, float heatReserve, int overheated)
    : m_pItem(item), m_pFactors(factors), m_bOverheated(overheated), m_fHeatReserve(heatReserve)
{
    const ITEM_INFO* record = Record();
    if (!record) return;
    const uint8_t mode = g_pMyGear ? g_pMyGear->Flight().m_bySkillMode : 0;
    if (record->Kind <= kLastPrimaryKind)
        m_byFireMode = FIRE_SLOT_PRIMARY;
    else
        m_byFireMode = mode == 1 ? kScatterSlot : mode == 3 ? kMultiAimSlot : FIRE_SLOT_SECONDARY;
    // The list exists for mine weapons alone; the mine methods test the pointer and do nothing for
    // other kinds.
    if (record->Kind == kMineKind)
    {
        m_pMines = std::make_unique<MINE_LIST>();
        m_pMines->Maximum = MaxMines();
    }
}

CAttackManager::~CAttackManager()
{
    // The mines are not owned, so they are told to go and marked dead here but not freed.
    if (!m_pMines) return;
    for (CMine* mine : m_pMines->Mines)
    {
        mine->SendDelete();
        mine->m_bAlive = 0;
    }
    m_pMines->Mines.clear();
}

const ITEM_INFO* CAttackManager::Record() const
{
    return m_pItem ? m_pItem->GetItemRecord() : nullptr;
}

bool CAttackManager::IsPrimary() const
{
    const ITEM_INFO* record = Record();
    return record && record->Kind <= kLastPrimaryKind;
}

float CAttackManager::OverheatTime() const
{
    const ITEM_INFO* record = Record();
    if (!record) return 0.0f;
    // Seconds the trigger can be held on a full reserve. The factor is a proportion: a Time of
    // 4000 with a factor of 0.25 gives 5 seconds.
    return (Factor(m_pFactors, IsPrimary() ? 48 : 49) + 1.0f) * static_cast<float>(record->Time) * 0.001f;
}

float CAttackManager::ReattackTime() const
{
    const ITEM_INFO* record = Record();
    if (!record) return 0.0f;
    // The factored time is cut to whole milliseconds before it becomes seconds: 1001 with a factor
    // of -0.1 gives 900.9, used as 900.
    const float weaponTime =
        std::trunc((Factor(m_pFactors, IsPrimary() ? 31 : 32) + 1.0f) * static_cast<float>(record->ReattackTime));
    float seconds = weaponTime * 0.001f;
    if (IsPrimary())
    {
        // A primary spreads its wait over its shots: 1200 ms with MultiNum 2 and ShotNum 3 and no
        // factors gives 1.2 / 6 = 0.2 seconds. A secondary keeps the full wait.
        const float shots = (static_cast<float>(record->MultiNum) + Factor(m_pFactors, 45)) *
                            (static_cast<float>(record->ShotNum) + Factor(m_pFactors, 44));
        // A record without shots would give an endless or negative wait.
        if (shots > 0.0f) seconds /= shots;
    }
    return seconds;
}

float CAttackManager::ShotGap() const
{
    const ITEM_INFO* record = Record();
    if (!record) return 0.0f;
    const float weaponTime =
        std::trunc((Factor(m_pFactors, IsPrimary() ? 31 : 32) + 1.0f) * static_cast<float>(record->ReattackTime));
    // The gap inside a burst divides by ShotNum alone, so 1200 ms and ShotNum 3 give 0.4 seconds.
    // A total of 0 or less leaves the time undivided.
    const float multi = static_cast<float>(record->ShotNum) + Factor(m_pFactors, IsPrimary() ? 44 : 69);
    return multi > 0.0f ? weaponTime * 0.001f / multi : weaponTime * 0.001f;
}

float CAttackManager::WarmUpTime() const
{
    const ITEM_INFO* record = Record();
    if (!record) return 0.0f;
    // Unlike the times above, the factor is added in milliseconds, not multiplied: 500 with a
    // factor of 200 gives 0.7 seconds.
    return (static_cast<float>(record->StartupTime) + Factor(m_pFactors, IsPrimary() ? 46 : 47)) * 0.001f;
}

int CAttackManager::ShotCount() const
{
    const ITEM_INFO* record = Record();
    // Shots or mines per secondary volley. The cast drops fractions, so 3 plus a factor of 0.5
    // stays 3.
    return record ? static_cast<int>(record->MultiNum + Factor(m_pFactors, 70)) : 0;
}

int CAttackManager::MaxTargets() const
{
    const ITEM_INFO* record = Record();
    return record ? static_cast<int>(record->MultiTarget + Factor(m_pFactors, 39)) : 0;
}

int CAttackManager::MaxMines() const
{
    // Room for three full volleys: 2 mines per drop allow 6 lying at once.
    return 3 * ShotCount();
}

uint16_t CAttackManager::MineSpread() const
{
    const ITEM_INFO* record = Record();
    return record ? static_cast<uint16_t>(static_cast<int>(record->MineValue + Factor(m_pFactors, 91))) : 0;
}

bool CAttackManager::HasAmmo() const
{
    return m_pItem && m_pItem->CurrentCount > 0;
}

void CAttackManager::SetWeaponCondition(uint32_t low, uint32_t high)
{
    CMyGear* own = g_pMyGear;
    if (!own) return;
    if (IsPrimary())
        own->SetPrimaryMountCondition(low, high);
    else
    {
        own->ChangeWeaponBodyCondition(low, high, 1);
        own->ChangeWeaponBodyCondition(low, high, 0);
    }
}

// A shot needs ammunition, no overheat, a full warm-up, burst shots left and an elapsed shot
// interval. The trigger spends heat and warms the weapon up, and a full re-attack timer loads the
// burst. Fire then sets that timer back, so the wait counts from the last shot that went out.
void CAttackManager::Tick(float elapsed, int trigger)
{
    const ITEM_INFO* record = Record();
    if (!record) return;
    // Toggled devices skip heat, ammunition, targets and Fire itself. Their timer just counts up
    // from 0, so the first toggle also waits 1.5 seconds, and a held trigger toggles again after
    // each further gap.
    if (record->Kind == kShieldKind || record->Kind == kDecoyKind)
    {
        m_fReattackTimer += elapsed;
        if (trigger && !LookingAround() && GetAppGameState() == GAME_STATE_FIELD && m_fReattackTimer > kToggleGap)
        {
            FireSecondary();
            m_fReattackTimer = 0.0f;
        }
        return;
    }
    UpdateTargets();
    const float heatTime = OverheatTime();
    const float reattack = ReattackTime();
    if (m_bOverheated || !HasAmmo())
    {
        // The reserve regains a tenth of its full size per second, so an emptied one takes ten
        // seconds whatever its size. The overheat flag clears when the reserve is full again, not
        // as soon as some heat is back.
        if (m_fHeatReserve < heatTime)
        {
            m_fHeatReserve += heatTime * 0.1f * elapsed;
            if (m_fHeatReserve > heatTime)
            {
                m_fHeatReserve = heatTime;
                m_bOverheated = 0;
                // An empty weapon keeps its empty look after cooling; the reload sets the ready
                // condition later.
                if (HasAmmo()) SetWeaponCondition(kReadyCondition, 0);
            }
        }
        m_fWarmUp = std::max(m_fWarmUp - elapsed, 0.0f);
        m_fReattackTimer = std::min(m_fReattackTimer + elapsed, reattack);
        // Overheating or running dry drops the rest of the burst, so it does not resume by itself
        // afterwards.
        m_nBurstLeft = 0;
        return;
    }
    const float warmUp = WarmUpTime();
    if (trigger)
    {
        // A reserve already at 0 is not spent again, so the flag and the empty condition are set
        // once, on the tick that crosses 0. That tick still goes on to the firing step below; the
        // block starts with the next one.
        if (m_fHeatReserve > 0.0f)
        {
            m_fHeatReserve -= elapsed;
            if (m_fHeatReserve < 0.0f)
            {
                m_fHeatReserve = 0.0f;
                m_bOverheated = 1;
                SetWeaponCondition(WEAPON_CONDITION_EMPTY, 0);
            }
        }
        m_fWarmUp = std::min(m_fWarmUp + elapsed, warmUp);
    }
    else
    {
        m_fHeatReserve = std::min(m_fHeatReserve + heatTime * 0.1f * elapsed, heatTime);
        m_fWarmUp = std::max(m_fWarmUp - elapsed, 0.0f);
    }
    if (m_fReattackTimer < reattack) m_fReattackTimer += elapsed;
    // The clamp makes the equality test below exact: the timer ends on the very value of reattack
    // instead of a little past it. The warm-up is clamped for the same reason.
    m_fReattackTimer = std::min(m_fReattackTimer, reattack);
    // While the timer stays full the burst is reloaded on each tick with the trigger held, so
    // shots that Fire refuses do not use it up.
    if (trigger && m_fReattackTimer == reattack)
        m_nBurstLeft = g_pMyGear ? CUnit::CalcBurstCount(*record, g_pMyGear->m_ParamFactor) : record->ShotNum;
    if (m_fShotInterval > 0.0f) m_fShotInterval -= elapsed;
    if (m_fWarmUp == warmUp && m_nBurstLeft > 0 && m_fShotInterval <= 0.0f)
    {
        // Turning the camera cancels the whole secondary burst rather than delaying it.
        if (LookingAround() && !IsPrimary())
            m_nBurstLeft = 0;
        else if (IsBurstShotType(record->ShotType))
        {
            Fire();
            --m_nBurstLeft;
            // The shorter wait wins, so a weapon with a quick re-attack time is not slowed by the
            // fixed interval of its shot type.
            m_fShotInterval = std::min(CUnit::GetBurstShotInterval(record->ShotType), ShotGap());
        }
        else if (trigger)
        {
            Fire();
            --m_nBurstLeft;
            m_fShotInterval = ShotGap();
        }
    }
    if (GetAppJoystickDevice() && IsAppJoystickEnabled() && g_pMyGear &&
        (g_pMyGear->Pilot().Race() & kPrivilegedRace) != 0)
        DbgOut("[%.2f] [%.2f] \n", m_fReattackTimer, reattack);
}

// Applies the checks that can refuse a shot and passes it to the primary or secondary path. The
// early returns leave the re-attack timer as it was, so a refused shot costs no wait. The fire
// time and the end of the cloak come before those checks and take effect even when the shot is
// refused.
void CAttackManager::Fire()
{
    m_dwLastFireTime = timeGetTime();
    CMyGear* own = g_pMyGear;
    if (!own) return;
    // Firing ends the skills that hide the craft.
    if (own->m_nAlphaMode != 0 && own->m_pSkillManager) own->m_pSkillManager->EndSkillsByParam(kCloakEndParam);
    if (GetAppGameState() != GAME_STATE_FIELD) return;
    ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>();
    const int lesson = tutorial ? tutorial->GetLesson() : 0;
    const bool running = tutorial && tutorial->IsRunning();
    const bool lessons = tutorial && tutorial->IsLessonRunning();
    if (IsPrimary())
    {
        const IHudWindows* main = faces::Hud();
        // The cursor must be inside the window, and picking with Alt must be off, for a primary
        // shot.
        if ((main && main->IsAltPick()) || !IsCursorInClient()) return;
        // A running tutorial holds the primary back outside its lessons, before lesson 7 and
        // during lesson 8, which belongs to the secondary.
        if (running && (!lessons || lesson < kPrimaryLesson || lesson == kSecondaryLesson)) return;
        if (lessons && lesson == kPrimaryLesson) tutorial->MarkPrimaryUsed();
        FirePrimary();
    }
    else
    {
        if (LookingAround()) return;
        if (running && (!lessons || lesson < kSecondaryLesson)) return;
        if (lessons && lesson == kSecondaryLesson) tutorial->CountSecondaryShot();
        FireSecondary();
    }
    m_fReattackTimer = 0.0f;
}

// Fires one shot per target entry, or a single unaimed one when the list is empty. Index 0 with
// key 0 stands for an unaimed shot.
void CAttackManager::FirePrimary()
{
    CMyGear* own = g_pMyGear;
    if (m_Targets.empty())
    {
        FirePrimaryShot(0, 0, D3DXVECTOR3(0, 0, 0));
        return;
    }
    const float range = GetOwnRadarRange(false);
    for (uint32_t index : m_Targets)
    {
        const CUnit* unit = g_pScene ? g_pScene->FindUnit(static_cast<int>(index)) : nullptr;
        // Only the unit that is the current primary target, within radar range and allowed by
        // MayAimAt, gets an aimed shot; other entries still fire, but unaimed.
        const bool aimed = unit && own->Targeting().m_PrimaryTarget.Is(unit) &&
                           Distance(unit->m_vPos, own->m_vPos) <= range && MayAimAt(*unit, true);
        if (!aimed)
        {
            FirePrimaryShot(0, 0, D3DXVECTOR3(0, 0, 0));
            continue;
        }
        uint32_t key = 0;
        D3DXVECTOR3 aim = unit->m_vPos;
        // When the unit has a dummy, both key and aim point switch to it, while the index sent
        // stays the unit's.
        FindUnitDummy(*unit, key, aim);
        FirePrimaryShot(static_cast<uint16_t>(index), key, aim);
    }
}

// Finds where the shot really ends, then starts the own craft's shot and sends the attack with
// that same point. Obstacles between craft and aim turn an aimed shot into one without a target.
void CAttackManager::FirePrimaryShot(uint16_t targetIndex, uint32_t dummyKey, D3DXVECTOR3 aim)
{
    CMyGear* own = g_pMyGear;
    D3DXVECTOR3 direction;
    if (targetIndex == 0 && dummyKey == 0)
    {
        // The aim passed in is ignored for an unaimed shot. A point 3000 units ahead replaces it,
        // which gives the obstacle tests below a line to follow.
        direction = m_byFireMode == 4 ? own->m_vWeaponAim : own->m_vForward;
        aim = own->m_vPos + direction * kUnaimedReach;
    }
    else
        direction = Normalized(aim - own->m_vPos);
    const float distance = Distance(aim, own->m_vPos);
    D3DXVECTOR3 objectPoint = aim, groundPoint = aim;
    if (g_pScene && g_pScene->m_pObjectModelMap)
    {
        const float hit = g_pScene->m_pObjectModelMap->IntersectRayNearest(own->m_vPos, direction, distance);
        // An object nearer than the aim takes the hit, so index and key are cleared and no unit is
        // reported as the target.
        if (hit < distance)
        {
            objectPoint = own->m_vPos + direction * hit;
            targetIndex = 0;
            dummyKey = 0;
        }
    }
    const CTerrainMap* terrain = g_pScene ? g_pScene->m_pTerrain.get() : nullptr;
    // On the flagged maps the line is sampled each 40 units from the craft, and the first sample
    // below the terrain height ends the shot. An aim 3000 units away takes up to 76 samples.
    if (terrain && IsMapSpecialFlagSet(own->Pilot().MapIndex()))
        for (float step = 0.0f; step <= distance; step += 40.0f)
        {
            const D3DXVECTOR3 point = own->m_vPos + direction * step;
            if (terrain->GetHeight(point.x, point.y, point.z) > point.y)
            {
                groundPoint = point;
                targetIndex = 0;
                dummyKey = 0;
                break;
            }
        }
    // The nearer obstacle wins. With nothing in the way both points still equal the aim, so it
    // stays unchanged.
    aim = Distance(objectPoint, own->m_vPos) <= Distance(groundPoint, own->m_vPos) ? objectPoint : groundPoint;
    // A charged skill rides this shot.
    CSkillManager* skills = own->m_pSkillManager.get();
    const uint32_t skill = skills ? static_cast<uint32_t>(skills->GetPreparedSkillNumber()) : 0;
    if (skill != 0) m_fReattackTimer = 0.0f;

    WEAPON_FIRE_STATE& state = own->m_PrimaryFire;
    const int16_t point[3] = {mygear::Whole16(aim.x), mygear::Whole16(aim.y), mygear::Whole16(aim.z)};
    const uint32_t item = Record()->ItemNum;
    const uint16_t ownIndex = own->Pilot().ClientIndex();
    // The request bytes have fixed offsets: own index at 0, three 16-bit coordinates at 4, target
    // index at 10, dummy key at 12, fire slot at 22, item number at 28 and skill at 36. They are
    // filled before CreateWeaponFire because the state is handed to it.
    std::memcpy(state.Request, &ownIndex, 2);
    std::memcpy(state.Request + 4, point, 6);
    std::memcpy(state.Request + 10, &targetIndex, 2);
    std::memcpy(state.Request + 12, &dummyKey, 4);
    std::memset(state.Request + 16, 0, 6);
    state.Request[22] = m_byFireMode;
    std::memcpy(state.Request + 28, &item, 4);
    std::memcpy(state.Request + 36, &skill, 4);
    const ITEM_INFO* look = g_pInfoCache ? g_pInfoCache->GetItemInfo(m_pItem->ColorItemNum) : nullptr;
    own->CreateWeaponFire(state, Record(), look);
    SendAttack(aim, targetIndex, dummyKey, 0, skill);
    // Ended after the send, so the charged skill is used up by this one shot.
    if (skills) skills->EndPreparedSkill();
}

void CAttackManager::SendAttack(const D3DXVECTOR3& aim, uint16_t targetIndex, uint32_t dummyKey, int16_t offsetX,
                                uint32_t skillNumber)
{
    mygear::SendRequest(FieldRequests::BattleAttack(aim, targetIndex, dummyKey, offsetX, m_byFireMode, skillNumber));
}

void CAttackManager::SendSecondaryShot(uint16_t targetIndex, uint32_t dummyKey, D3DXVECTOR3 aim, int16_t offsetX)
{
    CMyGear* own = g_pMyGear;
    if (m_byFireMode != kScatterSlot && m_byFireMode != kMultiAimSlot)
    {
        // Index 0 replaces the given aim with a point 1000 units straight ahead.
        if (targetIndex == 0) aim = own->m_vPos + own->m_vForward * kSecondaryUnaimedReach;
        SendAttack(aim, targetIndex, dummyKey, offsetX, 0);
        return;
    }
    const D3DXVECTOR3 centre = own->Targeting().m_vAimPoint;
    if (m_byFireMode == kScatterSlot)
    {
        // The scatter grows with distance: an aim point 500 units away with a weapon range of 1000
        // gives r = 50, so x and z vary by up to 50 each way. The lower bound of 1 avoids dividing
        // by a range of 0. The height is kept from the aim passed in.
        const float r = Distance(centre, own->m_vPos) / static_cast<float>(std::max<uint16_t>(Record()->Range, 1)) * 100.0f;
        aim = D3DXVECTOR3(centre.x + RandomBetween(-r, r), aim.y, centre.z + RandomBetween(-r, r));
    }
    else
        aim = centre + D3DXVECTOR3(RandomBetween(-50.0f, 50.0f), RandomBetween(-50.0f, 50.0f),
                                   RandomBetween(-50.0f, 50.0f));
    // Without the skill manager's multi-target skill the field carries the given target index.
    const CSkill* multiTarget = own->m_pSkillManager ? own->m_pSkillManager->m_pMultiTargetSkill : nullptr;
    SendAttack(aim, 0, dummyKey, offsetX, multiTarget ? static_cast<uint32_t>(multiTarget->GetNumber()) : targetIndex);
}

// Devices and mines send their own request and return; other kinds fire a volley shared among the
// targets. The record is used unchecked because Tick, from which both ways here start, returns
// early without one.
void CAttackManager::FireSecondary()
{
    CMyGear* own = g_pMyGear;
    const ITEM_INFO* record = Record();
    switch (record->Kind)
    {
    case kMineKind:
        DropMines();
        return;
    case kShieldKind:
        mygear::SendRequest(FieldRequests::BattleToggleShield());
        return;
    case kDecoyKind:
        mygear::SendRequest(FieldRequests::BattleToggleDecoy());
        return;
    case kDummyKind:
        mygear::SendRequest(FieldRequests::BattleDropDummy(m_pItem->UniqueNumber));
        return;
    case kFixerKind: {
        // One fixer goes out per call, to the first entry that may be aimed at; the message
        // appears when none qualifies.
        for (uint32_t index : m_Targets)
        {
            const CUnit* unit = g_pScene ? g_pScene->FindUnit(static_cast<int>(index)) : nullptr;
            if (!unit || !MayAimAt(*unit, false)) continue;
            mygear::SendRequest(FieldRequests::BattleDropFixer(m_pItem->UniqueNumber, static_cast<uint16_t>(index)));
            return;
        }
        mygear::AddSystemLine("没有攻击对象");
        return;
    }
    default:
        break;
    }
    const int shots = ShotCount();
    int shot = 0;
    // Sideways offsets alternate and widen with the shot number: shots 0 to 5 get 0, 0, -4, 4, -8,
    // 8.
    auto fan = [&] {
        const int16_t offset = static_cast<int16_t>((shot / 2) * 4);
        return static_cast<int16_t>(shot % 2 == 0 ? -offset : offset);
    };
    if (m_Targets.empty())
    {
        for (; shot < shots; ++shot) SendSecondaryShot(0, 0, own->m_vPos, fan());
        return;
    }
    const int entries = static_cast<int>(m_Targets.size());
    // The extra shots go to the first entries whose unit is found: a gone one uses none up.
    int extras = shots % entries;
    for (int i = 0; i < entries && shot < shots; ++i)
    {
        const CUnit* unit = g_pScene ? g_pScene->FindUnit(static_cast<int>(m_Targets[static_cast<size_t>(i)])) : nullptr;
        if (!unit) continue;
        const int share = shots / entries + (extras > 0 ? 1 : 0);
        if (extras > 0) --extras;
        const bool aimed = MayAimAt(*unit, true);
        // The shot number runs on across the targets, so the fan spans the whole volley instead of
        // starting anew at each unit.
        for (int k = 0; k < share && shot < shots; ++k, ++shot)
        {
            if (!aimed)
            {
                SendSecondaryShot(0, 0, own->m_vPos, fan());
                continue;
            }
            uint32_t key = 0;
            D3DXVECTOR3 aim = unit->m_vPos;
            FindUnitDummy(*unit, key, aim);
            SendSecondaryShot(static_cast<uint16_t>(m_Targets[static_cast<size_t>(i)]), key, aim, fan());
        }
    }
}

// Makes room under the mine limit, picks the points and sends them in one request. The new mines
// are not listed here; they enter the list through AddMine.
void CAttackManager::DropMines()
{
    CMyGear* own = g_pMyGear;
    const int n = ShotCount();
    if (!m_pMines || n <= 0) return;
    m_pMines->Maximum = MaxMines();
    auto& mines = m_pMines->Mines;
    const int live = static_cast<int>(mines.size());
    // Counts how many old mines must go for the new volley to fit: with 2 per drop, a limit of 6
    // and 5 listed, 5 + 2 - 6 = 1.
    int remove = m_pMines->Maximum - live < n ? live + n - m_pMines->Maximum : 0;
    for (auto it = mines.begin(); it != mines.end() && remove > 0;)
    {
        CMine* mine = *it;
        // AddMine appends, so the walk from the front gives up the oldest lying mines first. Mines
        // in another state are passed over and stay listed.
        if (mine->m_nState != MINE_LYING)
        {
            ++it;
            continue;
        }
        // The request needs the mine's id, so it is sent before the id is set to -1.
        mygear::SendRequest(FieldRequests::ItemDeleteDropItem(mine->m_nMineId, mine->m_vPos));
        mine->m_nState = MINE_EXPLODING;
        mine->m_nMineId = -1;
        mine->m_bAlive = 0;
        it = mines.erase(it);
        --remove;
    }

    // These values stand when no entry can be aimed at: distance 0 and index 0 select the drop
    // around the own craft below.
    D3DXVECTOR3 direction = own->m_vWeaponAim;
    float distance = 0.0f;
    uint16_t targetIndex = 0;
    for (uint32_t index : m_Targets)
    {
        const CUnit* unit = g_pScene ? g_pScene->FindUnit(static_cast<int>(index)) : nullptr;
        if (!unit || !MayAimAt(*unit, true)) continue;
        direction = Normalized(unit->m_vPos - own->m_vPos);
        distance = Distance(unit->m_vPos, own->m_vPos);
        targetIndex = static_cast<uint16_t>(index);
        break;
    }
    // One terrain step per 40 units of distance: 400 units give 10.
    const int tiles = static_cast<int>(distance * 0.025f);
    const uint16_t spread = MineSpread();
    std::vector<D3DXVECTOR3> points;
    for (int i = 0; i < n; ++i)
    {
        D3DXVECTOR3 point;
        if (targetIndex == 0)
            point = own->m_vPos + Normalized(D3DXVECTOR3(RandomBetween(-1, 1), RandomBetween(-1, 1), RandomBetween(-1, 1))) *
                                      static_cast<float>(spread);
        else
        {
            // Scatters each axis around the target: a MineValue of 100 without a factor gives -50
            // to 49. The lower bound of 1 keeps the remainder from dividing by 0.
            auto offset = [&] { return static_cast<float>(std::rand() % std::max<int>(spread, 1) - Record()->MineValue / 2); };
            point = own->m_vPos + direction * distance;
            point += D3DXVECTOR3(offset(), offset(), offset());
        }
        const D3DXVECTOR3 along = Normalized(point - own->m_vPos);
        const float ground = own->Landing().RayHitTerrain(own->m_vPos, along, tiles);
        // A point at or behind the terrain is pulled back to 30 units before it on the same line:
        // with a target 200 units away and ground at 180, the mine lies at 150. A result of 0 or
        // less leaves the point alone.
        if (ground > 0.0f && ground < distance + 30.0f) point = own->m_vPos + along * (ground - 30.0f);
        points.push_back(point);
    }
    FieldRequests::Write(g_pFieldSocketManager, FieldRequests::BattleDropMine(targetIndex, points));
}

void CAttackManager::AddMine(CMine* mine)
{
    if (!m_pMines || !mine) return;
    m_pMines->Maximum = MaxMines();
    m_pMines->Mines.push_back(mine);
}

void CAttackManager::RemoveMine(const CMine* mine)
{
    if (!m_pMines) return;
    auto& mines = m_pMines->Mines;
    // Takes the mine off the list without touching the mine itself; one that is not listed changes
    // nothing.
    if (auto it = std::find(mines.begin(), mines.end(), mine); it != mines.end()) mines.erase(it);
}

void CAttackManager::SetBulletCount(int count)
{
    const ITEM_INFO* record = Record();
    if (!record || record->Kind > kDecoyKind) return;
    if (const ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>();
        tutorial && tutorial->IsLessonRunning())
    {
        // Lessons ignore the given count and use up one round per call. At 10 or fewer the count
        // jumps to 200 first, so it goes from 10 to 199 and does not run out.
        if (m_pItem->CurrentCount <= 10) m_pItem->CurrentCount = 200;
        --m_pItem->CurrentCount;
        return;
    }
    m_pItem->CurrentCount = count;
    if (count > 0) return;
    // At 0 or less the weapon shows as empty and a matching ammunition box is requested.
    SetWeaponCondition(WEAPON_CONDITION_EMPTY, 0);
    UseAmmunitionBox(record->AmmoType);
}

void CAttackManager::OnBulletReloaded(const uint8_t* body, size_t length)
{
    orv::ByteReader reader(body, body ? length : 0);
    const auto count = reader.read<uint16_t>();
    reader.skip(2);
    const auto how = reader.read<uint8_t>();
    // A body that is too short or null fails the reader, and nothing is changed.
    if (!reader.ok() || !m_pItem) return;
    // A reload starts the re-attack wait anew, so the weapon does not fire at once with the new
    // rounds.
    m_fReattackTimer = 0.0f;
    m_pItem->CurrentCount = count;
    char text[160];
    const ITEM_INFO* record = Record();
    if (how == 2 && record)
        std::snprintf(text, sizeof(text), "\\y用弹药箱补给了 [%s][%d]发弹药.", std::string(FixedFieldText(record->ItemName)).c_str(),
                      count);
    else
        std::snprintf(text, sizeof(text), "再装入%d发子弹", count);
    mygear::AddSystemLine(text);
    SetWeaponCondition(kReadyCondition, 0);
    if (CSoundManager* sounds = GetAppSoundManager()) sounds->PlayEffectSound(kBulletsReloadedSound, D3DXVECTOR3(0, 0, 0), FALSE);
}

void CAttackManager::StopToggle()
{
    // The request toggles, so sending it while the device is off would switch it on.
    if (!m_bToggleOn) return;
    const ITEM_INFO* record = Record();
    if (record && record->Kind == kShieldKind) mygear::SendRequest(FieldRequests::BattleToggleShield());
    if (record && record->Kind == kDecoyKind) mygear::SendRequest(FieldRequests::BattleToggleDecoy());
}

// Pierce figures, each from the 0..255 scale to percent.

namespace
{
constexpr int kHighestStat = 300;
constexpr size_t kStatPierceOffset = 24; // a 32-bit value in 1/255 units

float Percent(float value)
{
    // The constant is 100 / 255, so 51 becomes 20 percent.
    return static_cast<float>(RoundToHundredths(value * 0.39215687f));
}
} // namespace

float CAttackManager::GetBasePierceRate() const
{
    const ITEM_INFO* record = Record();
    if (!record || !g_pMyGear) return 0.0f;
    // The cap at 300 bounds the table row that is read. Template and stat parts are rounded
    // separately, and a negative sum counts as 0.
    const int attack = std::min<int>(g_pMyGear->Pilot().Record().TotalGearStat.AttackPart, kHighestStat);
    int32_t statPierce;
    std::memcpy(&statPierce, reinterpret_cast<const uint8_t*>(&GetStatTableRow(attack)) + kStatPierceOffset, 4);
    const float sum = Percent(record->AttributeResistance) + Percent(static_cast<float>(statPierce));
    return sum < 0.0f ? 0.0f : sum;
}

float CAttackManager::GetRareParamRate(int paramKind) const
{
    if (!m_pItem) return 0.0f;
    float sum = 0.0f;
    // Prefix and suffix may be null and are then skipped. Matching values are summed raw and
    // converted once, so several small ones are not rounded one by one.
    for (const RARE_ITEM_INFO* rare : {m_pItem->GetPrefixInfo(), m_pItem->GetSuffixInfo()})
        for (int i = 0; rare && i < 9; ++i)
            if (rare->ParamKind[i] == paramKind) sum += rare->ParamValue[i];
    return sum > 0.0f ? Percent(sum) : 0.0f;
}

namespace
{
float EnchantPierce(const CItem* weapon, int kind)
{
    CItemStore* store = g_pMyGear ? g_pMyGear->m_pItemStore.get() : nullptr;
    // The enchant block is read from the store's item with the weapon's unique number; a missing
    // store, weapon, item or block gives 0.
    const CItem* item = store && weapon ? store->FindItemByUID(weapon->UniqueNumber) : nullptr;
    const PARAM_FACTOR* block = item ? item->GetEnchantBlock() : nullptr;
    const float value = Factor(block, kind);
    return value > 0.0f ? Percent(value) : 0.0f;
}
} // namespace

float CAttackManager::GetEnchantPierceRatePrimary() const
{
    return EnchantPierce(m_pItem, 184);
}

float CAttackManager::GetEnchantPierceRateSecondary() const
{
    return EnchantPierce(m_pItem, 185);
}

float CAttackManager::GetPierceRate(int primary) const
{
    if (!m_pFactors) return 0.0f;
    const int kind = primary ? 184 : 185;
    // Adds the percentages of template and stat, enchant, rare affixes and craft factors, using
    // kind 184 for primary and 185 for secondary. Without craft factors the whole rate is 0, not
    // just the last part.
    return GetBasePierceRate() + (primary ? GetEnchantPierceRatePrimary() : GetEnchantPierceRateSecondary()) +
           GetRareParamRate(kind) + Percent(Factor(m_pFactors, kind));
}
