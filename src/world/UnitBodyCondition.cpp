// The body condition of an armed unit: exclusive bits replace each other, damage bits switch one by
// one, and the engine and accessory effects follow.

#include "world/Unit.h"

#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "data/GameRules.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "data/RuleHelpers.h"
#include "engine/ConditionEffectSet.h"
#include "engine/EffectInstance.h"
#include "engine/SoundManager.h"
#include "world/MyGear.h"
#include "world/MyGearFlight.h"
#include "world/Scene.h"

namespace
{
// The order in which exclusive bits leave the set: (low, high) pairs.
constexpr uint32_t kRemovalOrder[][2] = {
    {0, 0x10000}, {0, 0x20000}, {0, 0x40000}, {0x1000, 0}, {0, 0x800},  {0, 0x1000}, {0, 0x2000}, {0x40, 0},
    {0x4, 0},     {0x8, 0},     {0x10, 0},    {0x80, 0},   {0x100, 0}, {0x400, 0},  {0, 0x400},  {0x200, 0},
};

// Together these bits make up BODYCON_DAMAGE_LOW (0xE800). They do not exclude one another, so
// several can be on at once.
constexpr uint32_t kDamageOrder[] = {0x2000, 0x4000, 0x8000, 0x800};

// The engine effect takes just these bits: landed, landing and the four thrust bits in the low
// word. Dead (0x8) and explosion (0x1000) are not among them, which is why ChangeBodyCondition
// translates those two to landed.
constexpr uint32_t kEngineLow = 0x7C4;
constexpr uint32_t kEngineHigh = 0x103C00;
constexpr uint32_t kThrustLow = 0x200 | 0x100 | 0x400 | 0x80;
// These equal the exclusive masks less the derived bit 0x2, which the setters strip from a request
// before storing it.
constexpr uint32_t kMovementLow = 0x17DC, kMovementHigh = 0x73C00;

constexpr int32_t kSoundBoostStart = 361;
constexpr int32_t kSoundBoostBI = 362;
constexpr int32_t kSoundBoostMA = 364;
constexpr int32_t kSoundBurnBI = 363;
constexpr int32_t kSoundBurnMA = 365;
constexpr int32_t kEngineGlowKey = 1100012;

// Type indexes 0 and 3 share one pair of thrust sounds; any other index gets the MA pair.
bool IsGearBI(uint16_t unitKind)
{
    const int type = GetGearTypeIndex(unitKind);
    return type == 0 || type == 3;
}
} // namespace

uint64_t CUnit::GetBodyCondition() const
{
    if (!m_pEffectSet) return 0;
    uint64_t c = m_pEffectSet->GetCondition();
    // The derived bit is worked out on reading: a set holding 0x100 is reported as 0x102. The
    // setters below mask it out of their input, so a value read here can be passed back to them.
    if ((ConditionLow(c) & BODYCON_DERIVED_LOW) || (ConditionHigh(c) & BODYCON_DERIVED_HIGH)) c |= BODYCON_DERIVED;
    return c;
}

// The result tells whether there is a set to change, not whether the bits changed.
int CUnit::SetConditionEffect(uint32_t low, uint32_t high, int on)
{
    if (!m_pEffectSet) return 0;
    const uint64_t bits = MakeCondition(low, high);
    if (on)
        m_pEffectSet->AddCondition(bits);
    else
        m_pEffectSet->RemoveCondition(bits);
    return 1;
}

// Splits a request into its exclusive part and its damage part. With low 0x2100, the bit 0x100
// replaces the other exclusive bits and 0x2000 is switched on. The damage part runs on every call,
// so a request without damage bits turns the smoke off, while one without exclusive bits leaves
// the movement alone.
void CUnit::ApplyBodyCondition(uint32_t low, uint32_t high)
{
    if ((low & BODYCON_EXCLUSIVE_LOW) || (high & BODYCON_EXCLUSIVE_HIGH))
        ChangeBodyCondition(low & BODYCON_EXCLUSIVE_LOW, high & BODYCON_EXCLUSIVE_HIGH);
    ApplyDamageBits(low & ~BODYCON_EXCLUSIVE_LOW, high & ~BODYCON_EXCLUSIVE_HIGH);
}

void CUnit::ApplyDamageBits(uint32_t low, uint32_t)
{
    if (!m_pEffectSet) return;
    // A bit missing from the request is switched off, so callers must pass the full damage state,
    // not just a change.
    for (uint32_t bit : kDamageOrder) SetConditionEffect(bit, 0, (low & bit) != 0);
}

void CUnit::ApplyEngineCondition(uint32_t low, uint32_t high, bool restart)
{
    CEffectInstance* engine = m_pEquipEffect[HOLDER_ENGINE];
    // A request with no engine bit leaves the engine effect showing what it showed before.
    if (!engine || (!(low & kEngineLow) && !(high & kEngineHigh))) return;
    const uint64_t c = MakeCondition(low & kEngineLow, high & kEngineHigh);
    if (restart)
        engine->SetBodyConditionRestart(c);
    else
        engine->SetBodyCondition(c);
}

void CUnit::ChangeBodyCondition(uint32_t low, uint32_t high)
{
    if (!m_pEffectSet) return;
    const uint32_t L = low & ~BODYCON_DERIVED;
    const uint64_t set = m_pEffectSet->GetCondition();
    // Only bits that are set now and absent from the request are removed; a bit in both is not
    // taken out and put back. Unlike KeptExclusive, nothing is spared here: 0x1000 and high 0x800
    // go too unless requested again.
    const uint32_t removedLow = ConditionLow(set) & ~L & BODYCON_EXCLUSIVE_LOW;
    const uint32_t removedHigh = ConditionHigh(set) & ~high & BODYCON_EXCLUSIVE_HIGH;
    for (const auto& bit : kRemovalOrder)
        if ((removedLow & bit[0]) || (removedHigh & bit[1]))
            m_pEffectSet->RemoveCondition(MakeCondition(bit[0], bit[1]));

    const int offset = GetGearTypeOffset();
    // The booster bit has just ended: the own craft's turn rate is worked out again from the item
    // at position 6, and the glow and body effects leave their booster look. Without that item the
    // turn rate stays as it is.
    if (removedLow & 0x200)
    {
        if (IsMyGear() && g_pItemStore)
        {
            CItem* engineItem = g_pItemStore->GetItemAtPosition(6);
            if (const ITEM_INFO* record = engineItem ? engineItem->GetItemRecord() : nullptr)
                static_cast<CMyGear*>(this)->Flight().m_fTurnRate = CalcParamScaledB(*record, m_ParamFactor);
        }
        if ((IsMyGear() || m_nType == UNIT_TYPE_GAME_MASTER) && g_pScene)
            if (CEffectInstance* glow = g_pScene->FindObjectByKey(kEngineGlowKey)) glow->SetBodyCondition(BODYCON_LANDED);
        // The body effect has one group of bits per gear type, chosen by the shift. It must be 64
        // bits wide: with offset 30, the booster value 8 below becomes bit 0x2 of the high word.
        if (CEffectInstance* body = m_pEquipEffect[HOLDER_BODY]) body->SetBodyCondition(uint64_t(2) << offset);
    }
    if ((L & 0x200) && m_pEquipEffect[HOLDER_BODY])
        m_pEquipEffect[HOLDER_BODY]->SetBodyConditionRestart(uint64_t(8) << offset);

    m_pEffectSet->AddCondition(MakeCondition(L, high));

    CSoundManager* sound = GetAppSoundManager();
    const uint16_t kind = GetUnitKind();
    // No thrust bit in the request means the thrust has ended, so its three sounds stop and the
    // body effect found in the field for this unit is marked dead.
    if (!(L & kThrustLow))
    {
        if (IsMyGear() && sound)
            for (int32_t n : {kSoundBoostMA, kSoundBoostStart, kSoundBoostBI}) sound->StopSound(n);
        if (g_pScene)
            if (CSceneNode* glow = g_pScene->FindFieldObject(GetGearBodyEffect(kind), this)) glow->m_bAlive = 0;
    }
    else if (IsMyGear() && sound)
    {
        // Thrust without the booster bit ends the start sound and plays the gear's running sound
        // instead. While 0x200 is present, neither happens.
        if (!(L & 0x200))
        {
            sound->StopSound(kSoundBoostStart);
            sound->PlayEffectSound(IsGearBI(kind) ? kSoundBoostBI : kSoundBoostMA, m_vPos, TRUE);
        }
        if (L & 0x400) sound->PlayEffectSound(IsGearBI(kind) ? kSoundBurnBI : kSoundBurnMA, m_vPos, TRUE);
    }

    // The engine shows landed instead of dead or exploding.
    uint32_t L2 = L, H2 = high;
    // Both bits lie outside kEngineLow, so passed on unchanged they would leave the engine showing
    // its last thrust.
    if (L & (BODYCON_DEAD | BODYCON_EXPLOSION)) L2 = BODYCON_LANDED, H2 = 0;
    ApplyEngineCondition(L2, H2, true);
    // The accessories and the mark follow only the brake bit or, in city mode, the high bits
    // 0x70000; other changes leave them as they are. The test uses the translated values, so a
    // dead or exploding unit does not reach them.
    if ((L2 & 0x80) || (IsAppCityMode() && (H2 & 0x70000)))
        for (int holder : {HOLDER_ACCESSORY_A, HOLDER_ACCESSORY_B, HOLDER_MARK})
            if (CEffectInstance* accessory = m_pEquipEffect[holder]) accessory->SetBodyCondition(MakeCondition(L2, H2));
}

namespace
{
// The exclusive bits that stay after (low, high) comes in over the set's current bits.
uint64_t KeptExclusive(uint32_t low, uint32_t high, uint64_t current)
{
    const uint32_t selectedLow = low & BODYCON_EXCLUSIVE_LOW;
    const uint32_t selectedHigh = high & BODYCON_EXCLUSIVE_HIGH;
    uint32_t keptLow = ConditionLow(current) & BODYCON_EXCLUSIVE_LOW;
    uint32_t keptHigh = ConditionHigh(current) & BODYCON_EXCLUSIVE_HIGH;
    // An exclusive bit in the request pushes out the current ones except low 0x1000 and high
    // 0x800: current 0x1100 with request 0x80 gives 0x1080. A request without exclusive bits keeps
    // 0x1100 whole.
    if (selectedLow || selectedHigh)
    {
        keptLow = (keptLow & BODYCON_KEPT_LOW) | selectedLow;
        keptHigh = (keptHigh & BODYCON_KEPT_HIGH) | selectedHigh;
    }
    return MakeCondition(keptLow, keptHigh);
}
} // namespace

// The bits outside the exclusive masks are taken from the request alone, so damage bits it does
// not name are lost: 0x2100 with request 0x80 becomes 0x80. The engine gets the request, not the
// merged result, and no sounds or accessories are touched.
void CUnit::SetBodyCondition(uint32_t low, uint32_t high)
{
    if (!m_pEffectSet) return;
    const uint32_t L = low & ~BODYCON_DERIVED;
    const uint64_t kept = KeptExclusive(L, high, m_pEffectSet->GetCondition());
    m_pEffectSet->SetCondition(MakeCondition((L & ~BODYCON_EXCLUSIVE_LOW) | ConditionLow(kept),
                                             (high & ~BODYCON_EXCLUSIVE_HIGH) | ConditionHigh(kept)));
    ApplyEngineCondition(L, high, false);
}

void CUnit::SetMovementCondition(uint32_t low, uint32_t high)
{
    if (!m_pEffectSet) return;
    // Only the set's bits change; the engine effect and the booster sounds are left as they are.
    const uint64_t current = m_pEffectSet->GetCondition();
    // Clears the movement bits but puts the two kept ones back: 0x3100 with request 0x80 gives
    // 0x3080. Unlike KeptExclusive, an empty request does clear the rest of the movement.
    const uint32_t keptLow = (ConditionLow(current) & ~kMovementLow) | (ConditionLow(current) & BODYCON_KEPT_LOW);
    const uint32_t keptHigh = (ConditionHigh(current) & ~kMovementHigh) | (ConditionHigh(current) & BODYCON_KEPT_HIGH);
    m_pEffectSet->SetCondition(MakeCondition(keptLow | (low & kMovementLow), keptHigh | (high & kMovementHigh)));
}

// Differs from SetBodyCondition in the bits outside the exclusive masks: they stay as the set has
// them and the request's are ignored, so 0x2100 with request 0x80 becomes 0x2080. Set and engine
// are both restarted.
void CUnit::RestartBodyCondition(uint32_t low, uint32_t high)
{
    if (!m_pEffectSet) return;
    const uint32_t L = low & ~BODYCON_DERIVED;
    const uint64_t current = m_pEffectSet->GetCondition();
    const uint64_t kept = KeptExclusive(L, high, current);
    m_pEffectSet->SetConditionRestart(
        MakeCondition((ConditionLow(current) & ~BODYCON_EXCLUSIVE_LOW) | ConditionLow(kept),
                      (ConditionHigh(current) & ~BODYCON_EXCLUSIVE_HIGH) | ConditionHigh(kept)));
    ApplyEngineCondition(L, high, true);
}
