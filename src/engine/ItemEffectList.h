#pragma once
// The effect sets of one unit's equipped items, keyed by item number rounded down to ten.
// Least form until the effects are built: it keeps the keys it was given and counts the rest.

#include "platform/Types.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class CSceneNode;

class CItemEffectList
{
public:
    explicit CItemEffectList(CSceneNode* owner) : m_pOwner(owner) {}
    virtual ~CItemEffectList() = default;
    virtual HRESULT InitDeviceObjects() { return 0; }
    virtual HRESULT RestoreDeviceObjects() { return 0; }
    virtual HRESULT InvalidateDeviceObjects() { return 0; }
    virtual HRESULT DeleteDeviceObjects()
    {
        m_Keys.clear();
        return 0;
    }

    void AddItemEffect(int32_t itemNumber, uint64_t) { m_Keys.push_back(itemNumber / 10 * 10); }
    void RemoveItemEffect(int32_t itemNumber)
    {
        std::erase(m_Keys, itemNumber / 10 * 10);
    }
    // The set of the item; here the list itself stands for it while the key is held.
    const void* GetItemEffect(int32_t itemNumber) const
    {
        return std::find(m_Keys.begin(), m_Keys.end(), itemNumber / 10 * 10) != m_Keys.end() ? this : nullptr;
    }
    // Drops the sets whose condition has ended.
    void ReleaseConditionEffects() { ++m_nConditionReleases; }
    int m_nConditionReleases = 0;
    void SetItemCondition(int32_t, uint64_t mask) { m_nLastItemCondition = mask; }
    void SetGroupMatrix(uint64_t, const struct D3DXMATRIX&) {}
    void UpdateConditionFlags() { ++m_nConditionUpdates; }
    void Tick(float) { ++m_nTicks; }

    CSceneNode* m_pOwner;
    std::vector<int32_t> m_Keys;
    uint64_t m_nLastItemCondition = 0;
    int m_nConditionUpdates = 0;
    int m_nTicks = 0;
};
