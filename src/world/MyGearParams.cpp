// The own craft's speed limits, engine values and parameter block: what each worn item adds, the
// weapon changes reported to the field server, and the reload of a weapon taken off.

#include "world/MyGear.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearFlight.h"

#include "data/GameRules.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "data/ParamFactor.h"
#include "data/RuleHelpers.h"
#include "faces/ItemWindows.h"
#include "net/FieldRequestsCraft.h"
#include "net/MessageTypes.h"
#include "world/AttackManager.h"
#include "world/MyGearInternal.h"
#include "world/SkillManager.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kMovementSpeed = 28;
constexpr int kRadarRange1 = 129, kRadarRange2 = 130;
constexpr int kPrimaryKinds[] = {31, 44, 45};
constexpr int kSecondaryKinds[] = {32, 69, 70};
// Told to the field server to say which weapon's values changed; the kind lists above decide which
// one is sent.
constexpr BYTE kReportPrimary = 2, kReportSecondary = 4;
constexpr float kLeastCruiseSpeed = 40.0f, kLeastBoostSpeed = 50.0f;

// The factor is a fraction added to 1 by its users: 0.25 means a quarter faster.
float SpeedFactor(const PARAM_FACTOR& block)
{
    return static_cast<float>(GetDesParamValue(block, kMovementSpeed));
}

// Sets the slot of a kind to the value, whatever it held.
void SetParam(PARAM_FACTOR& block, int kind, float value)
{
    // Adds only the difference to what the slot holds: a slot at 200 set to 300 receives 100.
    AddDesParam(block, kind, value - static_cast<float>(GetDesParamValue(block, kind)));
}

template <size_t N>
bool HasKind(const EQUIP_PARAM_SLOT& slot, const int (&kinds)[N])
{
    // One match is enough: any of the slot's kinds found in the list.
    return std::any_of(std::begin(slot.Kind), std::end(slot.Kind), [&](uint8_t kind) {
        return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
    });
}
} // namespace

// Derives the usable speeds from the engine bases and the movement factor in the craft's parameter
// block. The bases come from UpdateEngineValues, so that has to run first after an engine change.
// With a base of 100 and a factor of 0.25 the speed is 125.
void CMyGearEquipment::RecalcSpeed()
{
    const float f = SpeedFactor(m_Gear.m_ParamFactor);
    if (m_Gear.IsAGear())
    {
        m_fGroundSpeed = (f + 1.0f) * m_fEngineGroundBase;
        if (m_fCruiseSpeed < 0.0f) m_fCruiseSpeed = 0.0f;
    }
    CItem* engine = m_Gear.m_pItemStore ? m_Gear.m_pItemStore->GetItemAtPosition(POS_SUPPORT) : nullptr;
    CItem* armour = m_Gear.m_pItemStore ? m_Gear.m_pItemStore->GetItemAtPosition(POS_DEFENSE) : nullptr;
    // Both engine and armour must be worn for real speeds; one alone gives the fixed values of the
    // else branch.
    if (engine && armour)
    {
        // The floor holds however strong a slowdown is: a base of 30 with a factor of 0.1 gives 33
        // and is raised to 40.
        m_fCruiseSpeed = std::max((f + 1.0f) * m_fEngineCruiseBase, kLeastCruiseSpeed);
        m_fBoostSpeed = std::max((f + 1.0f) * m_fEngineBoostBase, kLeastBoostSpeed);
        // With the speed skill the lower limit is the cruise speed negated, 125 giving -125, which
        // is why the cruise speed is worked out first.
        m_fMinSpeed = m_Gear.m_pSkillManager && m_Gear.m_pSkillManager->m_bSpeedSkill ? -m_fCruiseSpeed
                                                                                      : m_fEngineMinSpeed;
    }
    else
    {
        // No boost, and cruise and minimum speed are equal, so the range shrinks to the single
        // speed 40.
        m_fBoostSpeed = 0.0f;
        m_fCruiseSpeed = kLeastCruiseSpeed;
        m_fMinSpeed = kLeastCruiseSpeed;
    }
    // The turn rate needs only the engine. Without an engine record it keeps its last value.
    if (const ITEM_INFO* record = engine ? engine->GetItemRecord() : nullptr)
        m_Gear.Flight().m_fTurnRate = CalcParamScaledB(*record, m_Gear.m_ParamFactor);
}

// Takes the base values from the worn engine's record plus the bonuses of its own block, then lets
// RecalcSpeed derive the speeds. With no engine record nothing changes, not even the old bases.
void CMyGearEquipment::UpdateEngineValues()
{
    CItem* engine = m_Gear.m_pItemStore ? m_Gear.m_pItemStore->GetItemAtPosition(POS_SUPPORT) : nullptr;
    const ITEM_INFO* record = engine ? engine->GetItemRecord() : nullptr;
    if (!record) return;
    // The record's time is scaled by 0.001 before the bonus is added: 12000 with a bonus of 1.5
    // gives 13.5.
    m_Gear.Flight().m_fBoosterMax =
        static_cast<float>(TruncateDecimals(static_cast<float>(static_cast<int32_t>(record->Time)) * 0.001f +
                                                GetItemParam(engine, mygear::kBoosterTimeBonus),
                                            2));
    m_fEngineMinSpeed = record->AbilityMin + GetItemParam(engine, mygear::kMinimumBonus);
    m_fEngineCruiseBase = record->AbilityMax + GetItemParam(engine, mygear::kCruiseBonus);
    m_fEngineGroundBase = static_cast<float>(record->Charging) + GetItemParam(engine, mygear::kGroundBonus);
    m_fEngineBoostBase = static_cast<float>(record->Range) + GetItemParam(engine, mygear::kBoostBonus);
    // The engine's eight bytes replace those in the craft's block at the same offset, and are
    // zeroed if the engine has no block, so that nothing of the former engine stays. This comes
    // before the turn rate below, which is computed from that block.
    if (const PARAM_FACTOR* own = engine->GetTotalBlock())
        std::memcpy(m_Gear.m_ParamFactor.Bytes + mygear::kEngineWordsOffset,
                    own->Bytes + mygear::kEngineWordsOffset, 8);
    else
        std::memset(m_Gear.m_ParamFactor.Bytes + mygear::kEngineWordsOffset, 0, 8);
    m_Gear.Flight().m_fTurnRate = CalcParamScaledB(*record, m_Gear.m_ParamFactor);
    if (IMainHud* hud = faces::Window<&IHudWindows::MainHud>())
    {
        hud->SetBoosterRatio(m_Gear.Flight().m_fBooster, m_Gear.Flight().m_fBoosterMax);
        hud->SetSpeedRatio(m_Gear.Flight().m_fSpeed, m_fEngineMinSpeed, m_fEngineBoostBase);
    }
    // Last, because it reads the bases set above.
    RecalcSpeed();
}

// Adds a value and compares the movement factor before and after, so the speeds are worked out
// again only when it really changed.
void CMyGearEquipment::ApplyParamFactor(PARAM_FACTOR& block, int kind, float value)
{
    const float before = SpeedFactor(block);
    AddDesParam(block, kind, value);
    if (SpeedFactor(block) != before) RecalcSpeed();
}

// The reverse of ApplyParamFactor. It has to get the same kind and value that were applied, or a
// remainder stays in the block.
void CMyGearEquipment::ReleaseParamFactor(PARAM_FACTOR& block, int kind, float value)
{
    const float before = SpeedFactor(block);
    SubtractDesParam(block, kind, value);
    if (SpeedFactor(block) != before) RecalcSpeed();
}

// Keeps a copy of the item's kinds and values, so that a later release can take off exactly what
// was put on. It does not touch the craft's parameter block; a null record just empties the slot.
void CMyGearEquipment::SetEquipSlot(int position, const ITEM_INFO* record)
{
    if (position < 0 || position >= EQUIP_POSITION_COUNT) return;
    EQUIP_PARAM_SLOT& slot = m_EquipSlots[position];
    slot = EQUIP_PARAM_SLOT{};
    if (!record) return;
    std::memcpy(slot.Kind, record->ParamKind, sizeof(slot.Kind));
    std::memcpy(slot.Value, record->ParamValue, sizeof(slot.Value));
}

// Stores the item's parameters and adds them to the craft's block. The slot is overwritten without
// being released, so a filled one has to go through ReleaseEquipSlot first, as ReplaceEquipSlot
// does. A null record adds and reports nothing.
void CMyGearEquipment::ApplyEquipSlot(int position, const ITEM_INFO* record)
{
    if (position < 0 || position >= EQUIP_POSITION_COUNT) return;
    SetEquipSlot(position, record);
    const EQUIP_PARAM_SLOT& slot = m_EquipSlots[position];
    for (int i = 0; i < 8; ++i)
        if (slot.Kind[i]) ApplyParamFactor(m_Gear.m_ParamFactor, slot.Kind[i], slot.Value[i]);
    // One report at most: the primary weapon's kinds go first.
    if (HasKind(slot, kPrimaryKinds))
        SendParamFactorInRange(kReportPrimary);
    else if (HasKind(slot, kSecondaryKinds))
        SendParamFactorInRange(kReportSecondary);
}

// Takes the stored values off the craft's block and reports the weapon concerned after the change.
// The slot is emptied at the end, so releasing it a second time subtracts nothing.
void CMyGearEquipment::ReleaseEquipSlot(int position)
{
    if (position < 0 || position >= EQUIP_POSITION_COUNT) return;
    const EQUIP_PARAM_SLOT slot = m_EquipSlots[position];
    for (int i = 0; i < 8; ++i)
        if (slot.Kind[i]) ReleaseParamFactor(m_Gear.m_ParamFactor, slot.Kind[i], slot.Value[i]);
    if (HasKind(slot, kPrimaryKinds))
        SendParamFactorInRange(kReportPrimary);
    else if (HasKind(slot, kSecondaryKinds))
        SendParamFactorInRange(kReportSecondary);
    m_EquipSlots[position] = EQUIP_PARAM_SLOT{};
}

// Release comes first: applying overwrites the stored values, and the old item's share could then
// no longer be taken off.
void CMyGearEquipment::ReplaceEquipSlot(int position, const ITEM_INFO* record)
{
    ReleaseEquipSlot(position);
    ApplyEquipSlot(position, record);
}

void CMyGearEquipment::SendParamFactorInRange(BYTE weapon)
{
    mygear::SendRequest(FieldRequests::CharacterSendParamFactorInRange(weapon));
}

// Rebuilds the two radar ranges from the radar's own block, the worn slots and the timed items.
// Since they are set first and added to afterwards, repeated calls do not pile up: a radar of 500
// with a slot bonus of 100 gives 600 every time. A null radar starts both from 0.
void CMyGearEquipment::ApplyEquipParamFactors(CItem* radar)
{
    const PARAM_FACTOR* own = radar ? radar->GetTotalBlock() : nullptr;
    for (int kind : {kRadarRange1, kRadarRange2})
        SetParam(m_Gear.m_ParamFactor, kind, own ? static_cast<float>(GetDesParamValue(*own, kind)) : 0.0f);
    for (int position = 0; position < EQUIP_POSITION_COUNT; ++position)
    {
        // Slot values count only while the store has an item at that position.
        if (!m_Gear.m_pItemStore || !m_Gear.m_pItemStore->GetItemAtPosition(position)) continue;
        const EQUIP_PARAM_SLOT& slot = m_EquipSlots[position];
        for (int i = 0; i < 8; ++i)
            if (slot.Kind[i] == kRadarRange1 || slot.Kind[i] == kRadarRange2)
                ApplyParamFactor(m_Gear.m_ParamFactor, slot.Kind[i], slot.Value[i]);
    }
    // The ranges were set anew above: the items in use give theirs again, or a radar change
    // would take a timed item's bonus away for the rest of its time.
    if (ITimedItemWindow* timed = faces::Window<&IItemWindows::TimedItemWindow>()) timed->ReapplyParams();
    if (IRadarWindow* radar = faces::Window<&IHudWindows::RadarWindow>()) radar->RefreshRange();
}

// A missing item or block counts as no bonus, so callers can add the result unchecked.
float CMyGearEquipment::GetItemParam(CItem* item, int kind) const
{
    const PARAM_FACTOR* block = item ? item->GetTotalBlock() : nullptr;
    return block ? static_cast<float>(GetDesParamValue(*block, kind)) : 0.0f;
}

void CMyGearEquipment::SetEquipEffectSize(int32_t effectNumber)
{
    m_Gear.Flight().m_fHeightOffset = GetUnitModelScale(effectNumber, false);
}

// Keeps the reload state of a weapon under its item number, so that FindWeaponReload can return it
// later. A weapon without an item record leaves no entry.
void CMyGearEquipment::SaveWeaponReload(const CAttackManager& attack)
{
    CItem* item = attack.GetItem();
    const ITEM_INFO* record = item ? item->GetItemRecord() : nullptr;
    if (!record) return;
    PARAM_FACTOR none{};
    const PARAM_FACTOR* block = item->GetTotalBlock();
    // The 64-bit item number is split into low and high halves, the form FindWeaponReload
    // compares. An item without a block gets its rate from zeroed parameters.
    m_WeaponReloads.push_back({static_cast<uint32_t>(item->UniqueNumber), static_cast<uint32_t>(item->UniqueNumber >> 32),
                               CalcWeaponRate(*record, block ? *block : none), attack.m_fHeatReserve,
                               static_cast<uint32_t>(attack.m_bOverheated)});
}

// Both halves must match. The pointer leads into the list itself and should not be kept, as
// UpdateWeaponReloads erases finished entries.
WEAPON_RELOAD* CMyGearEquipment::FindWeaponReload(uint32_t uniqueNumberLow, uint32_t uniqueNumberHigh)
{
    for (WEAPON_RELOAD& reload : m_WeaponReloads)
        if (reload.UniqueNumberLow == uniqueNumberLow && reload.UniqueNumberHigh == uniqueNumberHigh) return &reload;
    return nullptr;
}

void CMyGearEquipment::UpdateWeaponReloads(float elapsed)
{
    for (auto it = m_WeaponReloads.begin(); it != m_WeaponReloads.end();)
    {
        // Each unit of elapsed adds a tenth of the rate, so a full reload takes 10 whatever the
        // rate: at rate 4 it gains 0.4 each, and from a progress of 1 it needs 7.5.
        it->fProgress += it->fRate * 0.1f * elapsed;
        // erase returns the entry after the removed one, so the loop steps forward only in the
        // other branch; stepping here too would skip an entry.
        if (it->fProgress >= it->fRate)
            it = m_WeaponReloads.erase(it);
        else
            ++it;
    }
}
