// The own craft's equipment: the inventory's numbers, the engine's values, the looks of the
// weapons and the other equipment, the craft model and the totals of the worn armour.

#include "world/MyGear.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearFlight.h"

#include "data/GameRules.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "data/ParamFactor.h"
#include "data/RuleHelpers.h"
#include "world/AttackManager.h"
#include "world/MyGearInternal.h"

#include <algorithm>
#include <cstring>

namespace
{
// Turns the worn items into the numbers and models the craft flies and fights with. SetEngine
// loads the engine's base values, EquipWeapon redraws one weapon and derives the reach, and
// RecalcParam keeps the defence total as a sum of stored parts, so that one part can be exchanged
// alone. UpdateCraftModel and RefreshEquipmentEffects share ArmourLookNumber for the craft's look.
// RefreshEquipmentEffects clears the attached effects before it builds them again from the items
// in the store and the two attack managers.
constexpr int kPositionBody = 0, kPositionMark = 3;
constexpr int kPositionAccessoryA = 7, kPositionAccessoryB = 8;
constexpr int kLastWindowPosition = 98;
constexpr uint8_t kKindArmour = 16;
constexpr uint8_t kFirstSecondaryKind = 8;
// Added to the body item's image number to get its effect number: image 12 becomes effect 500012.
constexpr int32_t kBodyEffectOffset = 500000;

IMainHud* Hud()
{
    return faces::Window<&IHudWindows::MainHud>();
}

const ITEM_INFO* Template(CItem* item)
{
    return item ? item->GetItemTemplate() : nullptr;
}

// The record the item is drawn with: its look item's when it has one that is cached.
const ITEM_INFO* LookRecord(CItem& item)
{
    // Kinds up to 16, and 25 and 36, may be drawn as another item. Other kinds keep their own
    // record even when ShapeItemNum is set.
    const bool takesLooks = item.Kind < 16 || item.Kind == 16 || item.Kind == 25 || item.Kind == 36;
    if (takesLooks && item.ShapeItemNum != 0 && g_pInfoCache) return g_pInfoCache->GetItemInfo(item.ShapeItemNum);
    return g_pInfoCache ? g_pInfoCache->GetItemInfo(static_cast<int32_t>(item.ItemNum)) : nullptr;
}

// The effect number of the craft's look, from the armour at position 5; 0 without armour.
int32_t ArmourLookNumber(CItemStore* store)
{
    CItem* armour = store ? store->GetItemAtPosition(POS_DEFENSE) : nullptr;
    if (!armour) return 0;
    const ITEM_INFO* look =
        armour->ShapeItemNum != 0 && g_pInfoCache ? g_pInfoCache->GetItemInfo(armour->ShapeItemNum) : nullptr;
    // When the look item has no record, the armour's own template supplies the number.
    if (!look) look = armour->GetItemTemplate();
    return look ? static_cast<int32_t>(look->ImageNum) : 0;
}

// Touches only the 8 bytes at the engine offset and leaves the rest of the block alone. A null
// source zeroes them, so the values of the previous engine do not linger.
void CopyEngineWords(PARAM_FACTOR& block, const PARAM_FACTOR* source)
{
    if (source)
        std::memcpy(block.Bytes + mygear::kEngineWordsOffset, source->Bytes + mygear::kEngineWordsOffset, 8);
    else
        std::memset(block.Bytes + mygear::kEngineWordsOffset, 0, 8);
}
} // namespace

void CMyGearEquipment::RenumberInventory()
{
    if (m_Gear.m_pItemStore) m_Gear.m_pItemStore->RenumberInventory();
}

// Without an engine the craft gets fixed fallback values and the method returns before the HUD is
// told. With one, the order is effect, record values, bonuses, booster charge, then turn rate.
void CMyGearEquipment::SetEngine(CItem* engine, int boosterRefill)
{
    if (!engine)
    {
        m_Gear.Flight().m_fSpeed = 0.0f;
        m_fEngineCruiseBase = 10.0f;
        m_fEngineBoostBase = 10.0f;
        m_fEngineMinSpeed = 0.0f;
        m_byEngineByte = 0;
        m_Gear.Flight().m_fBoosterMax = 1.0f;
        m_Gear.Flight().m_fBooster = 1.0f;
        m_Gear.Flight().m_fTurnRate = 0.5f;
        return;
    }
    m_Gear.RemoveEquipEffect(EQUIP_ENGINE);
    const ITEM_INFO* record = engine->GetItemRecord();
    // A game master's craft shows no engine effect, yet the record below still sets its values.
    if (m_Gear.m_nType != UNIT_TYPE_GAME_MASTER && record)
        m_Gear.CreateEquipEffect(EQUIP_ENGINE, static_cast<int32_t>(record->ImageNum), 0);
    if (record)
    {
        m_Gear.Flight().m_fSpeed = 0.0f;
        m_fEngineCruiseBase = record->AbilityMax;
        m_fEngineBoostBase = record->Range;
        m_fEngineMinSpeed = record->AbilityMin;
        m_fEngineGroundBase = record->Charging;
        m_byEngineByte = record->RotationAccel;
        // Time is scaled by a thousandth: 12500 in the record gives a booster maximum of 12.5.
        m_Gear.Flight().m_fBoosterMax = static_cast<float>(static_cast<int32_t>(record->Time)) * 0.001f;
        // The bonuses go on top of values just assigned from the record, so calling this again for
        // the same engine does not pile them up.
        m_fEngineMinSpeed += GetItemParam(engine, mygear::kMinimumBonus);
        m_fEngineCruiseBase += GetItemParam(engine, mygear::kCruiseBonus);
        m_fEngineGroundBase += GetItemParam(engine, mygear::kGroundBonus);
        m_fEngineBoostBase += GetItemParam(engine, mygear::kBoostBonus);
        m_Gear.Flight().m_fBoosterMax += GetItemParam(engine, mygear::kBoosterTimeBonus);
        m_Gear.Flight().m_fBoosterMax =
            static_cast<float>(TruncateDecimals(m_Gear.Flight().m_fBoosterMax, 2));
        // With a maximum of 10, a charge of 8 is kept, while a charge of 12 or an empty one is
        // replaced by boosterRefill.
        if (m_Gear.Flight().m_fBooster == 0.0f || m_Gear.Flight().m_fBoosterMax < m_Gear.Flight().m_fBooster)
            m_Gear.Flight().m_fBooster = static_cast<float>(boosterRefill);
        // The engine's words must be in the factor block before the turn rate is calculated from
        // that block on the next line.
        CopyEngineWords(m_Gear.m_ParamFactor, engine->GetEnchantBlock());
        m_Gear.Flight().m_fTurnRate = CalcParamScaledB(*record, m_Gear.m_ParamFactor);
    }
    if (IMainHud* hud = Hud())
    {
        hud->SetBoosterRatio(m_Gear.Flight().m_fBooster, m_Gear.Flight().m_fBoosterMax);
        hud->SetSpeedRatio(m_Gear.Flight().m_fSpeed, m_fEngineMinSpeed, m_fEngineBoostBase);
    }
}

// Passes the live condition from GetBodyCondition; RefreshEquipmentEffects passes the one stored
// in the pilot's record.
void CMyGearEquipment::UpdateCraftModel()
{
    const uint64_t condition = m_Gear.GetBodyCondition();
    m_Gear.UpdateModel(ArmourLookNumber(m_Gear.m_pItemStore.get()), m_Gear.Pilot().UnitKind(),
                       ConditionLow(condition), ConditionHigh(condition), 0);
}

// The low byte of kind picks the part: 0 everything, 1 armour, 3 stats, 4 cargo, 5 weight; other
// values change nothing. The partial cases keep the total equal to stats plus extra plus armour by
// taking the old part out before the new one goes in.
void CMyGearEquipment::RecalcParam(int kind)
{
    auto sumArmour = [&] {
        m_fArmourValue = 0.0f;
        m_fArmourWeight = 0.0f;
        for (int position = 0; position <= kLastWindowPosition && m_Gear.m_pItemStore; ++position)
        {
            CItem* item = m_Gear.m_pItemStore->GetItemAtPosition(position);
            // Only armour whose Wear is exactly 1 counts, so spare armour in the window adds
            // neither defence nor weight.
            const ITEM_INFO* record = item && item->Kind == kKindArmour && item->Wear == 1 ? item->GetItemRecord() : nullptr;
            if (!record) continue;
            m_fArmourValue += record->AbilityMax;
            m_fArmourWeight += record->Weight;
        }
    };
    auto statDefence = [&]
    { return CalcStatTableValue(m_Gear.Pilot().Record().TotalGearStat, m_Gear.m_ParamFactor, true); };
    switch (kind & 0xFF)
    {
    case 0:
        // The flag is 1 when the lowest bit of the influence type is clear: type 2 gives 1, type 3
        // gives 0.
        mygear::CraftFlags().bInfluence = (m_Gear.Pilot().InfluenceType() & 1) == 0 ? 1 : 0;
        m_fDefenceTotal = m_fArmourValue = m_fDefenceExtra = m_fStatDefence = m_fCargoCapacity = m_fArmourWeight = 0.0f;
        sumArmour();
        m_fStatDefence = statDefence();
        m_fDefenceTotal = m_fStatDefence + m_fDefenceExtra + m_fArmourValue;
        m_fCargoCapacity = CalcCargoCapacity(m_Gear.Pilot().Record());
        break;
    case 1: {
        // Only the armour's part of the total changes; the armour weight is summed along.
        const float weight = m_fArmourWeight;
        // Must run before sumArmour overwrites the old value. A total of 50 with 20 from armour
        // drops to 30, and new armour of 35 makes it 65.
        m_fDefenceTotal -= m_fArmourValue;
        sumArmour();
        // Puts back the weight sumArmour has just overwritten, because case 5 may have stored the
        // equipped weight there.
        m_fArmourWeight = weight;
        m_fDefenceTotal += m_fArmourValue;
        break;
    }
    case 3:
        m_fDefenceTotal -= m_fStatDefence;
        m_fStatDefence = statDefence();
        m_fDefenceTotal += m_fStatDefence;
        break;
    case 4:
        m_fCargoCapacity = CalcCargoCapacity(m_Gear.Pilot().Record());
        break;
    case 5:
        m_fArmourWeight = m_Gear.m_pItemStore ? m_Gear.m_pItemStore->GetEquippedWeight() : 0.0f;
        break;
    default:
        break;
    }
}

// A which of 0 means the primary weapon and 1 the secondary; another value skips the redraw and
// only renews the reach. A zero refresh leaves the effects alone but still checks for an empty
// weapon.
void CMyGearEquipment::EquipWeapon(int which, int refresh)
{
    ClearItemVector();
    IWeaponHud* weaponHud = faces::Window<&IHudWindows::WeaponHud>();
    if (which == 0 || which == 1)
    {
        const bool primary = which == 0;
        CAttackManager* attack = primary ? m_Gear.m_pPrimaryAttack.get() : m_Gear.m_pSecondaryAttack.get();
        CItem* item = attack ? attack->GetItem() : nullptr;
        const ITEM_INFO* record = item ? item->GetItemRecord() : nullptr;
        if (refresh)
        {
            // The old effects go first, also when no weapon is left; the update calls then receive
            // null records.
            m_Gear.RemoveEquipEffect(primary ? EQUIP_PRIMARY : EQUIP_SECONDARY);
            m_Gear.RemoveEquipEffect(primary ? EQUIP_PRIMARY_EXTRA : EQUIP_SECONDARY_SINGLE);
            m_Gear.RemoveItemEffect();
            if (weaponHud) weaponHud->Refresh(primary ? 1 : 2);
            const ITEM_INFO* look = attack && item ? LookRecord(*item) : nullptr;
            if (primary)
                m_Gear.UpdatePrimaryWeaponEffects(attack ? record : nullptr, look);
            else
                m_Gear.UpdateSecondaryWeaponEffects(attack ? record : nullptr, look);
        }
        // An empty weapon shows its empty look.
        if (attack && record && item->CurrentCount < 1)
        {
            // A primary weapon of kind 8 or above gets no empty look here, while an empty
            // secondary one changes its condition with both values of the last argument.
            if (primary && record->Kind < kFirstSecondaryKind)
                m_Gear.SetPrimaryMountCondition(WEAPON_CONDITION_EMPTY, 0);
            else if (!primary)
            {
                m_Gear.ChangeWeaponBodyCondition(WEAPON_CONDITION_EMPTY, 0, 1);
                m_Gear.ChangeWeaponBodyCondition(WEAPON_CONDITION_EMPTY, 0, 0);
            }
        }
    }
    auto reach = [](const CAttackManager* attack) -> float {
        CItem* item = attack ? attack->GetItem() : nullptr;
        const ITEM_INFO* record = item ? item->GetItemRecord() : nullptr;
        return record ? static_cast<float>(record->Range) : 0.0f;
    };
    // A missing weapon counts as 0, so ranges of 600 and 900 give 900, and no weapons give 0.
    m_fWeaponReach = std::max(reach(m_Gear.m_pPrimaryAttack.get()), reach(m_Gear.m_pSecondaryAttack.get()));
}

void CMyGearEquipment::RefreshEquipmentEffects()
{
    m_Gear.KillAttachedEffects();
    const int walking = mygear::CraftFlags().bWalking;
    auto itemAt = [&](int position)
    { return m_Gear.m_pItemStore ? m_Gear.m_pItemStore->GetItemAtPosition(position) : nullptr; };
    auto weaponRecords = [&](const CAttackManager* attack, const ITEM_INFO*& record, const ITEM_INFO*& look) {
        CItem* item = attack ? attack->GetItem() : nullptr;
        record = item ? item->GetItemRecord() : nullptr;
        look = item ? LookRecord(*item) : nullptr;
    };
    // The weapons, the body and the engine are rebuilt only for these two walking values. The mark
    // and the accessories below are built for other values too and receive the value itself.
    if (walking == 0 || walking == 1)
    {
        const ITEM_INFO *record = nullptr, *look = nullptr;
        weaponRecords(m_Gear.m_pPrimaryAttack.get(), record, look);
        m_Gear.UpdatePrimaryWeaponEffects(record, look);
        weaponRecords(m_Gear.m_pSecondaryAttack.get(), record, look);
        m_Gear.UpdateSecondaryWeaponEffects(record, look);
        if (const ITEM_INFO* body = Template(itemAt(kPositionBody)))
            m_Gear.CreateEquipEffect(EQUIP_BODY, static_cast<int32_t>(body->ImageNum) + kBodyEffectOffset, 0);
        if (const ITEM_INFO* engine = Template(itemAt(POS_SUPPORT)))
            m_Gear.CreateEquipEffect(EQUIP_ENGINE, static_cast<int32_t>(engine->ImageNum), 0);
    }
    const struct
    {
        int position;
        int kind;
    } worn[] = {{kPositionMark, EQUIP_MARK}, {kPositionAccessoryA, EQUIP_ACCESSORY_A}, {kPositionAccessoryB, EQUIP_ACCESSORY_B}};
    for (const auto& slot : worn)
        if (const ITEM_INFO* record = Template(itemAt(slot.position)))
            m_Gear.CreateEquipEffect(slot.kind, static_cast<int32_t>(record->ImageNum), walking);
    const uint64_t stored = m_Gear.Pilot().Record().BodyCondition;
    m_Gear.UpdateModel(ArmourLookNumber(m_Gear.m_pItemStore.get()), m_Gear.Pilot().UnitKind(),
                       ConditionLow(stored), ConditionHigh(stored), 0);
}
