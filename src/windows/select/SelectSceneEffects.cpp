// The crafts on the ring and the effects that dress them: the backdrop, the engines and gear-type
// effects of the creation ring, and on the select ring the body, weapons and armour parts that
// follow each pilot's equipment.
#include "windows/select/SelectScene.h"

#include "faces/WorldServices.h"
#include "data/InfoCache.h"
#include "data/RuleHelpers.h"
#include "engine/ConditionEffectSet.h"
#include "engine/EffectInstance.h"
#include "windows/select/CharacterSelectWindow.h"
#include "world/Unit.h"

#include <cstring>

namespace
{
constexpr int32_t kBackdropEffect = 1100013;
constexpr uint32_t kConditionBackdrop = 2;
constexpr uint32_t kConditionBody = 4;
constexpr int32_t kSelectHiddenWeaponItem = 7023980;
constexpr uint32_t kHidingArmourFlag = 0x200000;
constexpr uint16_t kUnitKindA = 256;
constexpr const char* kSelectMountEntries[4] = {"00000000.eff", "00000001.eff", "00000002.eff",
                                                "00000003.eff"};

// Equipment of a summary, by the offset in the whole record.
enum SUMMARY_ITEM : size_t
{
    ITEM_ARMOUR_EXTRA = 36,
    ITEM_PRIMARY = 44,
    ITEM_SECONDARY = 52,
    ITEM_ARMOUR = 56,
    ITEM_ARMOUR_PART = 64,
    ITEM_ARMOUR_LOOK = 84,
    ITEM_PRIMARY_LOOK = 88,
    ITEM_SECONDARY_LOOK = 92,
};

// Copies the number out byte by byte with memcpy, counting `offset` from the start of the summary,
// so the read needs no aligned or typed field at that place.
int32_t ItemOf(const CHARACTER_SUMMARY& summary, SUMMARY_ITEM offset)
{
    int32_t number = 0;
    std::memcpy(&number, reinterpret_cast<const uint8_t*>(&summary) + offset, sizeof(number));
    return number;
}

const ITEM_INFO* Find(int32_t number)
{
    return number != 0 && g_pInfoCache ? g_pInfoCache->GetItemInfo(number) : nullptr;
}

// The mask covers the four bits of the third gear type: bit 256 takes 7000050, while 1, 16 and
// 4096 take 7001950.
int32_t EngineEffectBase(int gearBit)
{
    return (gearBit & 0xF00) ? 7000050 : 7001950;
}

// Passes the address of `follow`, so callers hand in matrices that are members of the scene, not
// temporaries. The 64-bit condition is split into its low and high halves for the call.
CEffectInstance* Attach(const D3DXMATRIX& follow, int32_t effect, uint64_t condition)
{
    return AttachEffectToUnit(&follow, effect, static_cast<uint32_t>(condition), static_cast<uint32_t>(condition >> 32));
}

// Falls back to identity when there is no body or effect set; Follow then gives the effect exactly
// the craft's own matrix.
D3DXMATRIX MountOf(const CEffectInstance* body, const char* entry)
{
    if (body && body->GetEffectSet()) return body->GetEffectSet()->GetEffectMatrix(body->m_nCondition, entry);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    return identity;
}

// The effects follow their mounts on the craft as it turns and spins.
void Follow(D3DXMATRIX* effects, const D3DXMATRIX* mounts, int count, const D3DXMATRIX& craft)
{
    // The mount comes first in the product, so its offset is applied in the craft's own space and
    // then turned and moved with the craft. The reverse order would swing the craft's position
    // around the mount.
    for (int k = 0; k < count; ++k) D3DXMatrixMultiply(&effects[k], &mounts[k], &craft);
}
} // namespace

void CSelectScene::AttachCreateEffects()
{
    Attach(m_mBase, kBackdropEffect, kConditionBackdrop);
    for (int i = 0; i < SELECT_SCENE_MAX_SLOTS; ++i)
    {
        // Gives 1, 16, 256 and 4096 for the four slots, the same bits as GetGearTypeBit.
        const int gearBit = 1 << (4 * i);
        const CEffectInstance* body = Attach(m_CreateUnits[i].mWorld, 12000100 + 1000 * i, kConditionBody);
        for (int k = 0; k < 2; ++k)
        {
            // The mounts are read from the body effect attached just above, so the body has to
            // come before the engine effects.
            m_CreateMounts[i][k] = MountOf(body, kSelectMountEntries[k]);
            // Slot 2 attaches 7100050 and 7100051, the other slots 7101950 and 7101951. The
            // condition moves ten bits per slot: 2, 2048, 2097152, then 2147483648, which no
            // longer fits a signed 32-bit value.
            Attach(m_CreateEffects[i][k], EngineEffectBase(gearBit) + 100000 + k, uint64_t{2} << (10 * i));
        }
        Attach(m_CreateUnits[i].mWorld, GetGearNumberA(static_cast<uint16_t>(gearBit)), kConditionBody);
    }
}

void CSelectScene::RenderCreateUnits()
{
    // Attaching comes before the loop, so Follow fills the effect matrices within the same call.
    // RenderSelectUnits uses the same flag, so it must be cleared when the ring changes from one
    // kind of craft to the other.
    if (!m_bEffectsAttached)
    {
        AttachCreateEffects();
        m_bEffectsAttached = 1;
    }
    CUnitModelSet* models = GetAppUnitModelSet();
    for (int i = 0; i < SELECT_SCENE_MAX_SLOTS; ++i)
    {
        if (models && m_CreateUnits[i].nModelNumber != 0) models->RenderAtMatrix(m_CreateUnits[i], 0);
        Follow(m_CreateEffects[i], m_CreateMounts[i], 2, m_CreateUnits[i].mWorld);
    }
}

void CSelectScene::AttachSelectEffects(int slot)
{
    if (!m_pOwner) return;
    const CHARACTER_SUMMARY& summary = m_pOwner->m_Summaries[slot];
    const D3DXMATRIX& craft = m_SelectUnits[slot].mWorld;
    const uint16_t unitKind = summary.UnitKind;
    // The shift follows the pilot's gear type, not the slot: type index 2 gives 2 << 20 = 2097152
    // on whichever slot the pilot stands.
    const uint64_t condition = uint64_t{2} << (10 * GetGearTypeIndex(unitKind));

    const int32_t armourItem = ItemOf(summary, ITEM_ARMOUR);
    const int32_t armourLook = ItemOf(summary, ITEM_ARMOUR_LOOK);
    // A look item replaces the worn armour for both picture and flags, but it counts only while an
    // armour item is worn.
    const ITEM_INFO* armour = armourItem != 0 ? Find(armourLook != 0 ? armourLook : armourItem) : nullptr;
    const bool hiding = armour && (armour->Flags & kHidingArmourFlag);
    m_bSelectHiding[slot] = hiding ? 1 : 0;

    const CEffectInstance* body = nullptr;
    // Three cases: without armour the slot's model number serves as the effect, known armour gives
    // a number built from its image and the unit kind, and armour without a record leaves `body`
    // null.
    if (armourItem == 0)
        body = Attach(craft, m_SelectUnits[slot].nModelNumber, kConditionBody);
    else if (armour)
        body = Attach(craft, GetUnitObjectNumber(1, static_cast<int32_t>(armour->ImageNum), unitKind, false), kConditionBody);
    // Without a known body there are no mounts: the weapons sit at the craft's origin.
    for (int k = 0; k < 4; ++k) m_SelectMounts[slot][k] = MountOf(body, kSelectMountEntries[k]);

    const ITEM_INFO* primary = Find(ItemOf(summary, ITEM_PRIMARY));
    // The kind is tested on the weapon itself; a look item changes just the image number used
    // below.
    if (primary && primary->Kind <= 7)
    {
        if (!hiding)
        {
            const ITEM_INFO* look = Find(ItemOf(summary, ITEM_PRIMARY_LOOK));
            const int32_t effect = static_cast<int32_t>((look ? look : primary)->ImageNum);
            Attach(m_SelectEffects[slot][0], effect + 100000, condition);
            // Unit kind 256 carries a single primary effect on mount 0; other kinds get the next
            // effect number on mount 1 as well.
            if (unitKind != kUnitKindA) Attach(m_SelectEffects[slot][1], effect + 100001, condition);
        }
        else if (unitKind == kUnitKindA)
        {
            if (const ITEM_INFO* hidden = Find(kSelectHiddenWeaponItem))
                Attach(m_SelectEffects[slot][0], static_cast<int32_t>(hidden->ImageNum) + 100000, condition);
        }
    }

    const ITEM_INFO* secondary = Find(ItemOf(summary, ITEM_SECONDARY));
    if (secondary && !hiding)
    {
        const ITEM_INFO* look = Find(ItemOf(summary, ITEM_SECONDARY_LOOK));
        const int32_t effect = static_cast<int32_t>((look ? look : secondary)->ImageNum);
        // Kinds 8 to 11 come as a pair on mounts 2 and 3: an image number of 7800100 would give
        // effects 7100100 and 7100101. Kinds 12 to 15 are one effect that follows the craft
        // itself.
        if (secondary->Kind >= 8 && secondary->Kind <= 11)
        {
            Attach(m_SelectEffects[slot][2], effect - 700000, condition);
            Attach(m_SelectEffects[slot][3], effect - 699999, condition);
        }
        else if (secondary->Kind >= 12 && secondary->Kind <= 15)
            Attach(craft, effect - 700000, condition);
    }

    // The two armour parts use the image of `armour`, so they change with a look item too: the
    // extra part adds 500000 to it, the other takes it as it is.
    if (armour && ItemOf(summary, ITEM_ARMOUR_EXTRA) != 0)
        Attach(craft, static_cast<int32_t>(armour->ImageNum) + 500000, condition);
    if (armour && ItemOf(summary, ITEM_ARMOUR_PART) != 0) Attach(craft, static_cast<int32_t>(armour->ImageNum), condition);
}

void CSelectScene::RenderSelectUnits()
{
    if (!m_bEffectsAttached)
    {
        Attach(m_mBase, kBackdropEffect, kConditionBackdrop);
        // A slot without a model is passed over here, so one that gains its model later stays
        // without effects until the flag is cleared again.
        for (int slot = 0; slot < 3; ++slot)
            if (m_SelectUnits[slot].nModelNumber != 0) AttachSelectEffects(slot);
        m_bEffectsAttached = 1;
    }
    CUnitModelSet* models = GetAppUnitModelSet();
    for (int slot = 0; slot < 3; ++slot)
    {
        if (m_SelectUnits[slot].nModelNumber == 0) continue;
        if (models) models->RenderAtMatrix(m_SelectUnits[slot], m_bSelectHiding[slot]);
        Follow(m_SelectEffects[slot], m_SelectMounts[slot], 4, m_SelectUnits[slot].mWorld);
    }
}
