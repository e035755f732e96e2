/*
 * Runs the condition effect sets that belong to the items of one scene node. Adding an item loads
 * its set, brings up the device objects and hands it a condition mask; the tick then passes on the
 * owner's matrix and drops a set once none of its groups runs. Pairs are keyed by the item number
 * with its last digit zeroed. A pair may hold a null set, so the code that walks the pairs has to
 * allow for one.
 */
#include "engine/ItemEffectList.h"

#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "engine/ConditionEffectSet.h"
#include "engine/EffectWorld.h"

#include <cstdio>

namespace
{
// Numbers that differ only in the last digit share a key: 1234567 / 10 * 10 gives 1234560.
int32_t RoundedKey(int32_t itemNumber)
{
    return itemNumber / 10 * 10;
}

void DropSet(std::unique_ptr<CConditionEffectSet>& set)
{
    if (!set) return;
    set->InvalidateDeviceObjects();
    set->DeleteDeviceObjects();
    set.reset();
}
} // namespace

CItemEffectList::CItemEffectList(CSceneNode* owner) : m_pOwner(owner) {}

CItemEffectList::~CItemEffectList() = default;

HRESULT CItemEffectList::InitDeviceObjects()
{
    for (auto& [key, set] : m_Pairs)
        if (set) set->InitDeviceObjects();
    return S_OK;
}

HRESULT CItemEffectList::RestoreDeviceObjects()
{
    for (auto& [key, set] : m_Pairs)
        if (set) set->RestoreDeviceObjects();
    return S_OK;
}

HRESULT CItemEffectList::InvalidateDeviceObjects()
{
    for (auto& [key, set] : m_Pairs)
        if (set) set->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CItemEffectList::DeleteDeviceObjects()
{
    for (auto& [key, set] : m_Pairs)
        if (set) set->DeleteDeviceObjects();
    // The sets go as well, so a later InitDeviceObjects has nothing to do until items are added
    // again.
    m_Pairs.clear();
    return S_OK;
}

void CItemEffectList::AddItemEffect(int32_t itemNumber, uint64_t mask)
{
    std::unique_ptr<CConditionEffectSet> set;
    if (const ITEM_INFO* info = FindItemInfo(itemNumber))
    {
        // The item's effect number is the word at bytes 224-227 of its record.
        char name[16];
        // Padded to eight digits: an effect number of 6400125 loads "06400120".
        std::snprintf(name, sizeof(name), "%08d", RoundedKey(static_cast<int32_t>(info->ImageNum)));
        set = std::make_unique<CConditionEffectSet>();
        if (set->Load(name))
        {
            set->InitDeviceObjects();
            set->RestoreDeviceObjects();
            EFFECT_OWNER owner;
            if (QueryEffectOwner(m_pOwner, owner)) set->SetWorldMatrix(owner.mWorld);
            set->SetCondition(mask);
        }
        else
            set.reset();
    }
    // The pair is added even when the item is unknown or its set fails to load. Adding an item
    // twice makes two pairs; GetItemEffect answers with the first, RemoveItemEffect drops both.
    m_Pairs.emplace_back(RoundedKey(itemNumber), std::move(set));
}

void CItemEffectList::RemoveItemEffect(int32_t itemNumber)
{
    const int32_t key = RoundedKey(itemNumber);
    for (auto it = m_Pairs.begin(); it != m_Pairs.end();)
    {
        if (it->first != key)
        {
            ++it;
            continue;
        }
        DropSet(it->second);
        it = m_Pairs.erase(it);
    }
}

void CItemEffectList::SetItemCondition(int32_t itemNumber, uint64_t mask)
{
    if (CConditionEffectSet* set = GetItemEffect(itemNumber)) set->SetCondition(mask);
}

CConditionEffectSet* CItemEffectList::GetItemEffect(int32_t itemNumber) const
{
    const int32_t key = RoundedKey(itemNumber);
    for (const auto& [pairKey, set] : m_Pairs)
        if (pairKey == key) return set.get();
    return nullptr;
}

void CItemEffectList::SetGroupMatrix(uint64_t key, const D3DXMATRIX& world)
{
    for (auto& [pairKey, set] : m_Pairs)
        if (set) set->SetGroupMatrix(key, world);
}

void CItemEffectList::Tick(float elapsed)
{
    EFFECT_OWNER owner;
    const bool known = QueryEffectOwner(m_pOwner, owner);
    for (auto it = m_Pairs.begin(); it != m_Pairs.end();)
    {
        CConditionEffectSet* set = it->second.get();
        if (!set)
        {
            ++it;
            continue;
        }
        // Tested before the tick, so a set whose last group stops during this tick is dropped in
        // the next one.
        if (!set->IsAnyGroupRunning())
        {
            DropSet(it->second);
            it = m_Pairs.erase(it);
            continue;
        }
        if (known)
        {
            set->SetGroupMatrix(4, owner.mWorld);
            set->SetGroupMatrix(2, owner.mWorld);
        }
        set->Tick(elapsed);
        ++it;
    }
}

// Releases a set only when its item is found and passes the test, and the low half of its
// condition has bit 0x2 or 0x4 but neither 0x40000 nor 0x80000: 0x4 is released, 0x40004 stays.
template <class Test> void CItemEffectList::ReleaseWhere(Test test)
{
    for (auto it = m_Pairs.begin(); it != m_Pairs.end();)
    {
        // Keys end in 0, so this looks up the item ending in 1: 1234561 for the key 1234560.
        const ITEM_INFO* info = FindItemInfo(it->first + 1);
        CConditionEffectSet* set = it->second.get();
        const uint32_t low = set ? static_cast<uint32_t>(set->GetCondition()) : 0;
        if (!info || !test(*info) || !set || !(low & 0x6) || (low & 0x40000) || (low & 0x80000))
        {
            ++it;
            continue;
        }
        DropSet(it->second);
        it = m_Pairs.erase(it);
    }
}

void CItemEffectList::ReleaseConditionEffects()
{
    ReleaseWhere([](const ITEM_INFO& info) { return info.Carried204[0] == 4; });
}

void CItemEffectList::UpdateConditionFlags()
{
    ReleaseWhere([](const ITEM_INFO& info) { return info.StartupTime != 0; });
}

bool IsItemEffectKind144(int32_t itemNumber)
{
    const ITEM_INFO* info = FindItemInfo(itemNumber);
    if (!info) return false;
    for (uint8_t kind : info->ParamKind)
        if (kind == 144) return true;
    return false;
}
