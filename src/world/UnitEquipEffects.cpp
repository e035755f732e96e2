// The effects of a unit's equipment, shown on its body: weapons, body, engine, accessories and
// mark. They live in the application's effect list; the unit holds and ends them.

#include "world/Unit.h"

#include "faces/EngineServices.h"
#include "data/InfoCache.h"
#include "data/Item.h"
#include "data/ItemKind.h"
#include "data/ItemStore.h"
#include "data/RuleHelpers.h"
#include "engine/ConditionEffectSet.h"
#include "engine/EffectInstance.h"
#include "world/AttackManager.h"
#include "world/MyGear.h"

namespace
{
// These offsets are added to an item's ImageNum to get its effect number; the secondary one is
// negative, so those effects are numbered below their image.
constexpr int32_t kPrimaryEffectOffset = 100000;
constexpr int32_t kSecondaryEffectOffset = -700000;
constexpr int32_t kItemEffectOffset = 100000;
constexpr int32_t kBodyWithoutItemBase = 12100000;
constexpr uint32_t kAttributePos5 = 0x200000;

// The group of the weapon effect whose entries place the muzzle and the weapon point.
constexpr uint64_t WeaponGroup(int offset)
{
    // The shift picks the gear type's own group. It is done in 64 bits because an offset of 30
    // moves the bit to 0x1 of the high word.
    return uint64_t(4) << offset;
}

// SetEquipEffectsFlag goes through this list, so body, engine, accessories and mark keep their own
// enabled state.
constexpr int kWeaponHolders[] = {HOLDER_PRIMARY_A,   HOLDER_PRIMARY_B,   HOLDER_PRIMARY_EXTRA,
                                  HOLDER_SECONDARY_A, HOLDER_SECONDARY_B, HOLDER_SECONDARY_SINGLE};
} // namespace

// A negative holder stands for the item effect, which has its own member outside the array. The
// effect is given the address of the slot inside this unit, so that link must be cut before the
// unit goes away; DropEffect does so.
void CUnit::HoldEffect(int holder, CEffectInstance* effect)
{
    CEffectInstance*& slot = holder < 0 ? m_pItemEffect : m_pEquipEffect[holder];
    slot = effect;
    if (effect) effect->m_ppHolder = &slot;
}

// Ends an effect without deleting it, since the effect list has it as a child: it is marked dead
// and both links between it and the unit are cleared. An empty slot is left alone, so dropping
// twice does no harm.
void CUnit::DropEffect(int holder)
{
    CEffectInstance*& slot = holder < 0 ? m_pItemEffect : m_pEquipEffect[holder];
    if (!slot) return;
    slot->m_bAlive = 0;
    slot->m_ppHolder = nullptr;
    slot = nullptr;
}

CEffectInstance* CUnit::CreateAttachedEffect(int holder, int32_t effectNumber, int mountIndex)
{
    // Only the own craft's set is told its mount; the others place by the owner's mounts.
    auto* effect = new CEffectInstance(this, effectNumber, 0.0f, 0.0f, 0.0f, IsMyGear() ? mountIndex : 0);
    CSceneNode* list = GetAppWorldEffectNode();
    // Without a list nothing would take the new effect over, so it is deleted here and the slot is
    // not touched.
    if (!list)
    {
        delete effect;
        return nullptr;
    }
    if (!list->AddChild(effect)) return nullptr;
    // The slot is filled only after the list has accepted the effect, so a refused one is never
    // held.
    HoldEffect(holder, effect);
    return effect;
}

void CUnit::CreateEquipEffect(int kind, int32_t effectNumber, int onFoot)
{
    // Creates the effect, gives it the starting condition 2 and returns what the slot holds
    // afterwards. The last cases need that pointer to set a different condition.
    auto make = [&](int holder, int32_t number, int mount) {
        if (CEffectInstance* effect = CreateAttachedEffect(holder, number, mount))
            SetEffectCondition(kind, effect, 2, 0);
        return holder < 0 ? m_pItemEffect : m_pEquipEffect[holder];
    };
    switch (kind)
    {
    // The B effect of a pair has the number after the A effect, and each sits on its own mount:
    // primaries on 1 and 2, secondaries on 3 and 4.
    case EQUIP_PRIMARY:
        make(HOLDER_PRIMARY_A, effectNumber, 1);
        make(HOLDER_PRIMARY_B, effectNumber + 1, 2);
        break;
    case EQUIP_SECONDARY:
        make(HOLDER_SECONDARY_A, effectNumber, 3);
        make(HOLDER_SECONDARY_B, effectNumber + 1, 4);
        break;
    case EQUIP_PRIMARY_EXTRA:
        make(HOLDER_PRIMARY_EXTRA, effectNumber, 0);
        break;
    case EQUIP_SECONDARY_SINGLE:
        make(HOLDER_SECONDARY_SINGLE, effectNumber, 0);
        break;
    case EQUIP_BODY:
        // A game master's unit gets no body effect, so code using HOLDER_BODY must expect an empty
        // slot.
        if (m_nType != UNIT_TYPE_GAME_MASTER) make(HOLDER_BODY, effectNumber, 0);
        break;
    case EQUIP_ENGINE:
        make(HOLDER_ENGINE, effectNumber, 5);
        break;
    case EQUIP_ACCESSORY_A:
    case EQUIP_ACCESSORY_B:
    case EQUIP_MARK: {
        const int holder = kind == EQUIP_ACCESSORY_A ? HOLDER_ACCESSORY_A
                           : kind == EQUIP_ACCESSORY_B ? HOLDER_ACCESSORY_B
                                                       : HOLDER_MARK;
        // Replaces the starting condition by one of the unit's own movement bits, not shifted by
        // gear type: high 0x10000 on foot, otherwise the brake bit 0x80. ChangeBodyCondition later
        // sends these effects unshifted bits as well.
        if (CEffectInstance* effect = make(holder, effectNumber, 0))
            effect->SetBodyCondition(onFoot ? MakeCondition(0, 0x10000) : MakeCondition(0x80, 0));
        break;
    }
    default:
        break;
    }
}

void CUnit::SetEffectCondition(int kind, CEffectInstance* effect, uint32_t low, uint32_t high)
{
    if (!effect || !effect->GetEffectSet()) return;
    // Effects other than the engine have a group of bits per gear type: condition 2 becomes 0x800
    // with offset 10. The engine takes the unit's plain condition bits, as ApplyEngineCondition
    // sends them.
    const int shift = kind == EQUIP_ENGINE ? 0 : GetGearTypeOffset();
    effect->SetBodyConditionRestart(MakeCondition(low, high) << shift);
}

// Takes the same kinds as CreateEquipEffect and empties both slots of a pair. Empty slots and
// unknown kinds are ignored.
void CUnit::RemoveEquipEffect(int kind)
{
    switch (kind)
    {
    case EQUIP_PRIMARY:
        DropEffect(HOLDER_PRIMARY_A);
        DropEffect(HOLDER_PRIMARY_B);
        break;
    case EQUIP_SECONDARY:
        DropEffect(HOLDER_SECONDARY_A);
        DropEffect(HOLDER_SECONDARY_B);
        break;
    case EQUIP_PRIMARY_EXTRA:
        DropEffect(HOLDER_PRIMARY_EXTRA);
        break;
    case EQUIP_SECONDARY_SINGLE:
        DropEffect(HOLDER_SECONDARY_SINGLE);
        break;
    case EQUIP_BODY:
        DropEffect(HOLDER_BODY);
        break;
    case EQUIP_ACCESSORY_A:
        DropEffect(HOLDER_ACCESSORY_A);
        break;
    case EQUIP_ENGINE:
        DropEffect(HOLDER_ENGINE);
        break;
    case EQUIP_ACCESSORY_B:
        DropEffect(HOLDER_ACCESSORY_B);
        break;
    case EQUIP_MARK:
        DropEffect(HOLDER_MARK);
        break;
    default:
        break;
    }
}

void CUnit::RemoveAllEquipEffects()
{
    // The item effect is not in this array and survives; KillAttachedEffects removes it as well.
    for (int holder = 0; holder < HOLDER_COUNT; ++holder) DropEffect(holder);
}

void CUnit::KillAttachedEffects()
{
    RemoveAllEquipEffects();
    RemoveItemEffect();
}

// Passes the bits on unshifted and without a restart. Kinds other than the two accessories and the
// mark are ignored.
void CUnit::SetAccessoryCondition(int kind, uint32_t low, uint32_t high)
{
    const int holder = kind == EQUIP_ACCESSORY_A   ? HOLDER_ACCESSORY_A
                       : kind == EQUIP_ACCESSORY_B ? HOLDER_ACCESSORY_B
                       : kind == EQUIP_MARK        ? HOLDER_MARK
                                                   : -1;
    if (holder < 0 || !m_pEquipEffect[holder]) return;
    m_pEquipEffect[holder]->SetBodyCondition(MakeCondition(low, high));
}

void CUnit::SetEquipEffectsFlag(int32_t value)
{
    // Reaches only the effects held at this moment. One created later does not get the value, so
    // the update methods below call this after creating theirs.
    for (int holder : kWeaponHolders)
        if (m_pEquipEffect[holder]) m_pEquipEffect[holder]->m_bEnabled = value;
}

void CUnit::SetItemEffect(const ITEM_INFO* item, int index)
{
    RemoveItemEffect();
    // The index counts only when there is no item: index 3 gives effect 12100300.
    const int32_t number = item ? static_cast<int32_t>(item->ImageNum) + kItemEffectOffset
                                : index * 100 + kBodyWithoutItemBase;
    // Kind -1 is not the engine, so condition 2 is shifted by gear type here too.
    if (CEffectInstance* effect = CreateAttachedEffect(-1, number, 1)) SetEffectCondition(-1, effect, 2, 0);
}

void CUnit::RemoveItemEffect()
{
    DropEffect(-1);
}

int CUnit::HasPos5ItemAttribute() const
{
    const ITEM_INFO* record = nullptr;
    // The own craft's item comes from the item store, another craft's from its equipment record,
    // where 0 means none. Other units have no record and give 0.
    if (IsMyGear())
    {
        CItem* item = g_pItemStore ? g_pItemStore->GetItemAtPosition(5) : nullptr;
        record = item ? item->GetItemRecord() : nullptr;
    }
    else if (IsOtherGear())
    {
        const uint32_t number = GetEquipmentEntry(5);
        record = number && g_pInfoCache ? g_pInfoCache->GetItemInfo(static_cast<int32_t>(number)) : nullptr;
    }
    return record && (record->Flags & kAttributePos5) ? 1 : 0;
}

void CUnit::UpdatePrimaryWeaponEffects(const ITEM_INFO* weapon, const ITEM_INFO* appearance)
{
    if (!weapon)
    {
        RemoveEquipEffect(EQUIP_PRIMARY);
        RemoveEquipEffect(EQUIP_PRIMARY_EXTRA);
        return;
    }
    // A weapon of a later kind is not a primary; the effects shown now stay.
    if (weapon->Kind > ITEMKIND_MASSDRIVE) return;
    // The appearance item lends only its picture number; the kind is still the weapon's own.
    const int32_t effectNumber = static_cast<int32_t>((appearance ? appearance : weapon)->ImageNum);
    CreateEquipEffect(EQUIP_PRIMARY, effectNumber + kPrimaryEffectOffset, 0);
    RemoveEquipEffect(EQUIP_PRIMARY_EXTRA);
    CEffectInstance* primary = m_pEquipEffect[HOLDER_PRIMARY_A];
    if (!primary || !primary->GetEffectSet()) return;
    // The muzzle offset is read from the new effect's set, so this must follow the creation. When
    // the effect or its set is missing, the method has already returned with the old offset, the
    // mounts and the enabled flags unchanged.
    m_PrimaryFire.vMuzzleOffset = primary->GetEffectSet()->FindEffect(WeaponGroup(GetGearTypeOffset()), "00000000.eff");
    UpdateMountMatrices();
    if (!HasPos5ItemAttribute()) return;
    // With this attribute the weapon effects are disabled, and an A gear shows the companion
    // item's effect instead.
    SetEquipEffectsFlag(0);
    if ((IsMyGear() || IsOtherGear()) && GetGearTypeIndex(GetUnitKind()) == GEAR_TYPE_INDEX_A && g_pInfoCache)
        if (const ITEM_INFO* companion = g_pInfoCache->GetItemInfo(POS5_COMPANION_ITEM)) SetItemEffect(companion, 2);
}

void CUnit::UpdateSecondaryWeaponEffects(const ITEM_INFO* weapon, const ITEM_INFO* appearance)
{
    if (!weapon)
    {
        RemoveEquipEffect(EQUIP_SECONDARY);
        RemoveEquipEffect(EQUIP_SECONDARY_SINGLE);
        return;
    }
    const uint8_t kind = weapon->Kind;
    // Kinds 8 to 11 are shown as a pair, kinds 12 to 15 as one effect; each branch removes the
    // other's effects. Any other kind changes nothing.
    if (kind >= 8 && kind <= 11)
    {
        const int32_t effectNumber = static_cast<int32_t>((appearance ? appearance : weapon)->ImageNum);
        CreateEquipEffect(EQUIP_SECONDARY, effectNumber + kSecondaryEffectOffset, 0);
        RemoveEquipEffect(EQUIP_SECONDARY_SINGLE);
        UpdateMountMatrices();
        if (HasPos5ItemAttribute()) SetEquipEffectsFlag(0);
        return;
    }
    if (kind < 12 || kind > 15) return;
    RemoveEquipEffect(EQUIP_SECONDARY);
    // The single effect uses the weapon's own picture number; the appearance item has no say here.
    CreateEquipEffect(EQUIP_SECONDARY_SINGLE, static_cast<int32_t>(weapon->ImageNum) + kSecondaryEffectOffset, 0);
    if (CEffectInstance* single = m_pEquipEffect[HOLDER_SECONDARY_SINGLE]; single && single->GetEffectSet())
        m_SecondaryFire.vWeaponOffset =
            single->GetEffectSet()->FindEffect(WeaponGroup(GetGearTypeOffset()), "00000001.eff");
    uint32_t condition;
    if (IsMyGear())
    {
        // On the own craft these two kinds keep the condition they were created with.
        if (kind == 13 || kind == 14) return;
        const CAttackManager* secondary = static_cast<CMyGear*>(this)->m_pSecondaryAttack.get();
        // Condition 8 stands for a secondary that is switched on; with no attack manager or a
        // toggle other than 1 it is 2.
        condition = secondary && secondary->m_bToggleOn == 1 ? 8 : 2;
    }
    else if (IsOtherGear())
        condition = 2;
    else
        return;
    ChangeWeaponBodyCondition(condition, 0, 1);
    ChangeWeaponBodyCondition(condition, 0, 0);
}

// The unit gets no slot for this effect, so KillAttachedEffects does not end it; the caller has to
// keep the returned pointer if it needs to. The condition is set before the list takes the effect.
CEffectInstance* AttachEffectToUnit(const D3DXMATRIX* transform, int32_t effectNumber, uint32_t low, uint32_t high)
{
    CSceneNode* list = GetAppWorldEffectNode();
    if (!list) return nullptr;
    auto* effect = new CEffectInstance(transform, effectNumber);
    effect->SetBodyCondition(MakeCondition(low, high));
    return static_cast<CEffectInstance*>(list->AddChild(effect));
}
