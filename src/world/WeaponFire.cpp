// Weapon fire by shot type: an attack report becomes shot objects, spread over time in bursts,
// and body conditions on the unit's weapon effects.

#include "world/Unit.h"

#include "faces/EngineServices.h"
#include "data/GameRules.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/OptionRecords.h"
#include "engine/EffectInstance.h"
#include "world/AttackManager.h"
#include "world/MyGear.h"
#include "world/Scene.h"
#include "world/Shots.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint32_t kFireCondition = 4;
constexpr uint32_t kObjectShotCondition = 0x20000;
// Frames per second below which OnAttack starts to leave out secondary fire.
constexpr float kMinFramesForOthersSecondary = 20.0f;

enum SHOT_KIND
{
    SHOT_NONE,
    SHOT_GUN,
    SHOT_TWIN_GUN,
    SHOT_ALTERNATE_GUN,
    SHOT_GUIDED_B_ALTERNATE,
    SHOT_GUIDED_A_ALTERNATE,
    SHOT_GUIDED_B,
    SHOT_GUIDED_A,
    SHOT_OBJECT,
};

// Chooses which shot objects CreateWeaponFire makes. A type not listed gives SHOT_NONE: no shot
// appears, yet FireWeapon still runs its counters.
SHOT_KIND KindOfShot(int type)
{
    if ((type >= 1 && type <= 6) || type == 27 || type == 32 || type == 33 || type == 100 || type == 101)
        return SHOT_GUN;
    if ((type >= 7 && type <= 12) || type == 34 || type == 35) return SHOT_TWIN_GUN;
    if (type == 13) return SHOT_ALTERNATE_GUN;
    if (type >= 14 && type <= 19) return SHOT_GUIDED_B_ALTERNATE;
    if (type >= 20 && type <= 23) return SHOT_GUIDED_A_ALTERNATE;
    if (type == 24) return SHOT_GUIDED_B;
    if (type == 25) return SHOT_GUIDED_A;
    if (type == 105) return SHOT_OBJECT;
    return SHOT_NONE;
}

// Decides how FireWeapon times a weapon, apart from the kind of shot: types 20 and 21 are both
// SHOT_GUIDED_A_ALTERNATE, but only 20 is a burst type. A burst type reloads between bursts and
// takes its interval from GetBurstShotInterval; the others take theirs from CalcRatePerDivisor.
bool IsBurstType(int type)
{
    return (type >= 2 && type <= 6) || (type >= 8 && type <= 12) || (type >= 14 && type <= 20) ||
           (type >= 32 && type <= 35);
}

bool IsPrimarySlot(uint8_t slot)
{
    return slot >= 1 && slot <= 100;
}

bool IsSecondarySlot(uint8_t slot)
{
    return slot >= 101 && slot <= 200;
}

float WeaponParam(const PARAM_FACTOR& block, int kind)
{
    return static_cast<float>(GetDesParamValue(block, kind));
}

// Takes over the shot: it joins the scene's weapon objects, or is deleted when there is no scene
// to hold it, so callers must not use the pointer afterwards.
void AddShot(CSceneNode* shot)
{
    if (g_pScene && g_pScene->m_pWeaponObjects)
        g_pScene->m_pWeaponObjects->AddChild(shot);
    else
        delete shot;
}

// The counters are filled from a byte, so the sum is limited before the cast: 300 becomes 255
// instead of wrapping to 44, and a negative sum becomes 0.
uint8_t ClampCount(int count)
{
    return static_cast<uint8_t>(std::clamp(count, 0, 255));
}
} // namespace

// Seconds between the shots of a burst. Among the burst types 4, 10 and 18 to 20 have no case of
// their own and get the default.
float CUnit::GetBurstShotInterval(int shotType)
{
    switch (shotType)
    {
    case 32:
    case 34:
        return 0.1f;
    case 33:
    case 35:
        return 0.15f;
    case 2:
    case 8:
    case 16:
    case 17:
        return 0.2f;
    case 3:
    case 9:
    case 14:
    case 15:
        return 0.25f;
    case 23:
    case 24:
        return 0.27f;
    case 5:
    case 11:
        return 0.32f;
    case 6:
    case 12:
        return 0.35f;
    case 29:
    case 31:
        return 0.4f;
    default:
        return 0.3f;
    }
}

// The sum is a float cut toward zero, so 3 and a factor of 1.5 give 4. Weapon kinds up to 7 use
// one parameter, higher kinds the other.
int CUnit::CalcBurstCount(const ITEM_INFO& weapon, const PARAM_FACTOR& block)
{
    // Template byte 186 and the factor of the weapon's side.
    return static_cast<int>(weapon.ShotNum + WeaponParam(block, weapon.Kind <= 7 ? 44 : 69));
}

// How many shots go out before FireWeapon sets the next interval, worked out in the same way as
// CalcBurstCount.
int CUnit::CalcShotCount(const ITEM_INFO& weapon, const PARAM_FACTOR& block)
{
    // Template byte 187 and the factor of the weapon's side.
    return static_cast<int>(weapon.MultiNum + WeaponParam(block, weapon.Kind <= 7 ? 45 : 70));
}

// Copies the report into the primary or secondary fire state by its slot byte, then fires from
// that state. Short reports and slots outside 1 to 200 are dropped.
void CUnit::OnAttack(const uint8_t* report, size_t length)
{
    if (!report || length < ATTACK_REPORT_SIZE) return;
    const uint8_t slot = report[22];
    const bool other = IsOtherGear();
    auto lookUp = [&](const WEAPON_FIRE_STATE& state) -> const ITEM_INFO* {
        return g_pInfoCache ? g_pInfoCache->GetItemInfo(static_cast<int32_t>(state.GetItemNumber())) : nullptr;
    };
    if (IsPrimarySlot(slot))
    {
        // The copy comes before lookUp, which takes the item number from the state.
        std::memcpy(m_PrimaryFire.Request, report, ATTACK_REPORT_SIZE);
        if (IsMyGear()) return; // its primary fire was made when it fired
        if (other)
            FireWeapon(m_PrimaryFire, 1, nullptr, nullptr);
        else if (const ITEM_INFO* weapon = lookUp(m_PrimaryFire))
            FireWeapon(m_PrimaryFire, 1, weapon, nullptr);
        return;
    }
    if (!IsSecondarySlot(slot)) return;
    // Under load, or with the option set, only the fire that concerns the own craft is shown.
    const bool limited = (g_pSystemOption && g_pSystemOption->nHideObjectKind10 != 0) ||
                         GetAppFPS() < kMinFramesForOthersSecondary;
    if (limited)
    {
        // The fields are copied out byte by byte because the report is a plain byte buffer with no
        // promised alignment.
        uint16_t target, own = g_pMyGear ? g_pMyGear->Pilot().ClientIndex() : 0;
        uint32_t single;
        std::memcpy(&target, report + 10, 2);
        std::memcpy(&single, report + 36, 4);
        // Without an own craft, own is 0, so the pointer is tested as well to keep a target of 0
        // from matching. A nonzero value at byte 36 lets the fire through whoever it is aimed at.
        const bool concerns = (g_pMyGear && target == own) || (g_pMyGear && m_nLockOnIndex == own) || IsMyGear() ||
                              single != 0;
        // Leaves before the copy below, so a hidden attack does not replace the stored request.
        if (!concerns) return;
    }
    std::memcpy(m_SecondaryFire.Request, report, ATTACK_REPORT_SIZE);
    if (IsMyGear() || other)
        FireWeapon(m_SecondaryFire, 1, nullptr, nullptr);
    else if (const ITEM_INFO* weapon = lookUp(m_SecondaryFire))
        FireWeapon(m_SecondaryFire, 1, weapon, nullptr);
}

// Makes at most one CreateWeaponFire call each time and keeps the burst going between calls. A
// nonzero newRequest opens a burst; with 0 only a shot already due is fired. For a non-burst
// weapon with a burst count of 3 and a shot count of 2, starting from zeroed counters, the first
// shot sets the interval, and once that has run out the next two calls each fire, which ends the
// burst.
void CUnit::FireWeapon(WEAPON_FIRE_STATE& state, int newRequest, const ITEM_INFO* weapon,
                       const ITEM_INFO* appearance)
{
    if (!weapon) return;
    const int type = weapon->ShotType;
    const bool burst = IsBurstType(type);
    // A request that comes while the state is still firing does not refill the burst.
    if (newRequest && !state.bFiring)
    {
        state.bFiring = 1;
        if (!burst) state.nBurstLeft = ClampCount(CalcBurstCount(*weapon, m_ParamFactor));
    }
    // A burst type is loaded here only once its reload has run out. Until then bFiring stays set
    // with no shots left, so a later call with newRequest 0 can still start the burst.
    if (burst && !(state.fReload > 0.0f) && state.bFiring && state.nBurstLeft == 0)
    {
        state.nBurstLeft = ClampCount(CalcBurstCount(*weapon, m_ParamFactor));
        // CalcWeaponTime is scaled from milliseconds to the seconds of fReload.
        state.fReload = static_cast<float>(CalcWeaponTime(*weapon, m_ParamFactor)) * 0.001f;
    }
    const bool due = state.nBurstLeft > 0 && !(state.fInterval > 0.0f) && state.bFiring == 1;
    // A new secondary request fires even when no shot is due; primary fire has to wait for its
    // interval.
    if (!due && !(newRequest && IsSecondarySlot(state.GetFireSlot()))) return;

    CreateWeaponFire(state, weapon, appearance);
    // Both counts can be 0 here after such a secondary request, so each is tested before it is
    // lowered.
    if (state.nBurstLeft > 0) --state.nBurstLeft;
    if (state.nShotsLeft > 0) --state.nShotsLeft;
    if (state.nBurstLeft == 0) state.bFiring = 0;
    // While shots of the group remain, the interval is not set again, so the next call can fire at
    // once.
    if (state.nShotsLeft > 0) return;
    state.fInterval = burst ? GetBurstShotInterval(type) : CalcRatePerDivisor(*weapon, m_ParamFactor);
    state.nShotsLeft = ClampCount(CalcShotCount(*weapon, m_ParamFactor));
}

// Turns one due shot into shot objects and sets the fire condition on the matching weapon effects.
// The side, speed and range are written to the state before each shot is built, because the shot's
// constructor is handed that state.
void CUnit::CreateWeaponFire(WEAPON_FIRE_STATE& state, const ITEM_INFO* weapon, const ITEM_INFO* appearance)
{
    if (!weapon) return;
    CMyGear* own = IsMyGear() ? static_cast<CMyGear*>(this) : nullptr;
    const bool sideRequestBelow = state.GetSideRequest() < 0;
    // True only for the own craft with a secondary attack that has run out of ammunition.
    auto secondaryEmpty = [&] { return own && own->m_pSecondaryAttack && !own->m_pSecondaryAttack->HasAmmo(); };
    switch (KindOfShot(weapon->ShotType))
    {
    case SHOT_GUN:
        AddShot(new CGunShot(this, weapon, state, appearance));
        SetPrimaryMountCondition(kFireCondition, 0);
        break;
    case SHOT_TWIN_GUN:
        // One shot for each barrel: side 0 first, then side 1.
        state.nSide = 0;
        AddShot(new CGunShot(this, weapon, state, appearance));
        state.nSide = 1;
        if (state.GetSkillNumber() == 0)
        {
            AddShot(new CGunShot(this, weapon, state, appearance));
            SetPrimaryMountCondition(kFireCondition, 0);
            break;
        }
        // A skill's shot fires one barrel once, and lets the own weapon fire again at once.
        state.SetSkillNumber(0);
        // The attacker must be the own pilot, as only then do this craft's own timer and burst
        // count belong to the shot.
        if (own && state.GetAttackerIndex() == own->Pilot().ClientIndex() && own->m_pPrimaryAttack)
        {
            own->m_pPrimaryAttack->m_fReattackTimer = 0.0f;
            own->m_pPrimaryAttack->m_nBurstLeft = 0;
        }
        break;
    case SHOT_ALTERNATE_GUN:
        // The side flips with every shot, and SetAlternateMountCondition lights the mount of that
        // same side.
        state.nSide = !state.nSide;
        AddShot(new CGunShot(this, weapon, state, appearance));
        SetAlternateMountCondition(kFireCondition, 0, state.nSide);
        break;
    case SHOT_GUIDED_B_ALTERNATE: {
        state.nSide = !state.nSide;
        const int16_t request = state.GetSideRequest();
        // A side request overrides the alternation: below zero gives side 1, above zero side 0,
        // and zero keeps the flipped side.
        if (request < 0) state.nSide = 1;
        if (request > 0) state.nSide = 0;
        state.fSpeed = CalcWeaponSpeed(*weapon, m_ParamFactor);
        AddShot(new CGuidedShotB(this, weapon, state, appearance));
        ChangeWeaponBodyCondition(kFireCondition, 0, state.nSide == 0);
        if (secondaryEmpty()) ChangeWeaponBodyCondition(WEAPON_CONDITION_EMPTY, 0, state.nSide == 0);
        break;
    }
    case SHOT_GUIDED_A_ALTERNATE: {
        state.nSide = !state.nSide;
        const int16_t request = state.GetSideRequest();
        // The signs map the other way from the case above: below zero gives side 0, above zero
        // side 1.
        if (request < 0) state.nSide = 0;
        if (request > 0) state.nSide = 1;
        state.fRange = CalcWeaponRange(*weapon, m_ParamFactor);
        state.fSpeed = CalcWeaponSpeed(*weapon, m_ParamFactor);
        AddShot(new CGuidedShotA(this, weapon, state, appearance));
        ChangeWeaponBodyCondition(kFireCondition, 0, sideRequestBelow);
        if (secondaryEmpty())
        {
            // Both holders are marked empty, not just the one that fired.
            ChangeWeaponBodyCondition(WEAPON_CONDITION_EMPTY, 0, 1);
            ChangeWeaponBodyCondition(WEAPON_CONDITION_EMPTY, 0, 0);
        }
        break;
    }
    case SHOT_GUIDED_B:
        state.fSpeed = CalcWeaponSpeed(*weapon, m_ParamFactor);
        AddShot(new CGuidedShotB(this, weapon, state, appearance));
        ChangeWeaponBodyCondition(kFireCondition, 0, sideRequestBelow);
        break;
    case SHOT_GUIDED_A: {
        // The shot is built with side 0, and the former side is put back so that the alternation
        // is not disturbed.
        const int32_t saved = state.nSide;
        state.nSide = 0;
        state.fSpeed = CalcWeaponSpeed(*weapon, m_ParamFactor);
        AddShot(new CGuidedShotA(this, weapon, state, appearance));
        ChangeWeaponBodyCondition(kFireCondition, 0, sideRequestBelow);
        state.nSide = saved;
        break;
    }
    case SHOT_OBJECT:
        // Built from the item number with no weapon record, and no mount condition is set.
        AddShot(new CObjectShot(this, nullptr, kObjectShotCondition, 0, state.GetItemNumber(), appearance));
        break;
    case SHOT_NONE:
        break;
    }
}

void CUnit::SetPrimaryMountCondition(uint32_t low, uint32_t high)
{
    for (int holder : {HOLDER_PRIMARY_A, HOLDER_PRIMARY_B, HOLDER_PRIMARY_EXTRA})
        SetEffectCondition(EQUIP_PRIMARY, m_pEquipEffect[holder], low, high);
}

void CUnit::SetAlternateMountCondition(uint32_t low, uint32_t high, int side)
{
    SetEffectCondition(EQUIP_PRIMARY, m_pEquipEffect[side == 1 ? HOLDER_PRIMARY_A : HOLDER_PRIMARY_B], low, high);
}

// Sets the condition on the chosen side's holder and always on the single holder too, so callers
// need not know which arrangement the unit carries.
void CUnit::ChangeWeaponBodyCondition(uint32_t low, uint32_t high, int firstHolder)
{
    SetEffectCondition(EQUIP_SECONDARY, m_pEquipEffect[firstHolder ? HOLDER_SECONDARY_A : HOLDER_SECONDARY_B], low,
                       high);
    SetEffectCondition(EQUIP_SECONDARY, m_pEquipEffect[HOLDER_SECONDARY_SINGLE], low, high);
}
