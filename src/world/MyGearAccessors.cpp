// Own craft accessors, formation flight and map effects.
// Least form until these are built: the accessors, the attached-effect list, leaving formation
// flight and the state-timer reset work; joining formation flight, map effects, the select slot,
// the option flags' lines and the shop preview do nothing beyond storing what they are given.

#include "world/MyGear.h"

#include "net/MessageTypes.h"
#include "world/Formation.h"
#include "world/MyGearInternal.h"

#include <algorithm>
#include <cstring>

using namespace mygear;

namespace
{
constexpr int kArenaPlaying = 5;
constexpr int kAttachmentSlots = 4;
} // namespace

GEAR_STAT* ClampGearStats(GEAR_STAT* stats)
{
    for (int16_t GEAR_STAT::*stat : {&GEAR_STAT::AttackPart, &GEAR_STAT::DefensePart, &GEAR_STAT::FuelPart,
                                     &GEAR_STAT::SoulPart, &GEAR_STAT::ShieldPart, &GEAR_STAT::DodgePart})
        stats->*stat = std::min<int16_t>(stats->*stat, 300);
    return stats;
}

CHARACTER_INFO& CMyGear::GetCharacter(CHARACTER_INFO& out) const
{
    out = m_Character;
    return out;
}

uint32_t CMyGear::GetCharacterUniqueNumber() const
{
    if (GetAppArenaState() == kArenaPlaying)
        if (const CHARACTER_INFO* arena = GetAppArenaCharacter()) return arena->CharacterUniqueNumber;
    return m_Character.CharacterUniqueNumber;
}

void CMyGear::SetTotalGearStat(const uint32_t words[3])
{
    std::memcpy(m_TotalGearStat, words, sizeof(m_TotalGearStat));
}

void CMyGear::GetTotalGearStat(uint32_t words[3]) const
{
    std::memcpy(words, m_TotalGearStat, sizeof(m_TotalGearStat));
}

int CMyGear::AddAttachedEffectModel(int slot, const void* model)
{
    if (slot < 0 || slot >= kAttachmentSlots) return 0;
    const bool held = std::any_of(m_AttachedEffectModels.begin(), m_AttachedEffectModels.end(),
                                  [&](const ATTACHED_EFFECT_MODEL& r) { return r.pModel == model && r.nSlot == slot; });
    if (!held) m_AttachedEffectModels.push_back({model, slot});
    return 1;
}

void CMyGear::ClearItemVector()
{
    m_AttachedEffectModels.clear();
}

const ATTACHED_EFFECT_MODEL* CMyGear::GetAttachedEffectModel(int index) const
{
    if (index < 0 || index >= GetAttachedEffectModelCount()) return nullptr;
    return &m_AttachedEffectModels[static_cast<size_t>(index)];
}

void CMyGear::GetAttachmentMatrix(D3DXMATRIX& out, int slot) const
{
    if (slot >= 0 && slot < kAttachmentSlots)
        out = m_matMount[slot];
    else
        D3DXMatrixIdentity(&out);
}

void CMyGear::JoinFormationFlight() {}

void CMyGear::LeaveFormationFlight()
{
    if (!m_pFormation || !m_pFormation->IsInFormation()) return;
    SendGearMessage(T_IC_PARTY_CANCEL_FLIGHT_POSITION, 0, 0);
    m_pFormation->ClearMemberLinks();
    AddSystemLine("已离开编队飞行");
    m_fPitchRate = m_fYawRate = 0.0f;
}

void CMyGear::StartMapEffect(int, float, float) {}

void CMyGear::StoreSelectSlot() {}

void CMyGear::SetCharacterOptionFlags(uint32_t flags)
{
    m_Character.InfoOption = flags;
}

void CMyGear::ResetStateTimers()
{
    m_bLandingActive = 0;
    AppClearOtherRequests();
}

void CMyGear::PrepareShopPreview() {}
