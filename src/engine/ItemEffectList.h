#pragma once
// The effect sets of a unit's equipped items.

#include "platform/D3DXMath.h"
#include "platform/Types.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CConditionEffectSet;
class CSceneNode;

// The effect sets of a unit's equipped items, keyed by item number rounded down to ten.
class CItemEffectList
{
public:
    explicit CItemEffectList(CSceneNode* owner);
    virtual ~CItemEffectList();
    CItemEffectList(const CItemEffectList&) = delete;
    CItemEffectList& operator=(const CItemEffectList&) = delete;

    virtual HRESULT InitDeviceObjects();
    virtual HRESULT RestoreDeviceObjects();
    virtual HRESULT InvalidateDeviceObjects();
    // Deletes every set and empties the list.
    virtual HRESULT DeleteDeviceObjects();

    // A pair is appended even when the item's effect set is missing.
    void AddItemEffect(int32_t itemNumber, uint64_t mask);
    void RemoveItemEffect(int32_t itemNumber);
    void SetItemCondition(int32_t itemNumber, uint64_t mask);
    CConditionEffectSet* GetItemEffect(int32_t itemNumber) const;
    void SetGroupMatrix(uint64_t key, const D3DXMATRIX& world);
    void Tick(float elapsed);
    // Drop the sets of conditions that the item (key + 1) no longer carries.
    void ReleaseConditionEffects();
    void UpdateConditionFlags();

    using PAIR = std::pair<int32_t, std::unique_ptr<CConditionEffectSet>>;
    const std::vector<PAIR>& GetPairs() const { return m_Pairs; }

private:
    template <class Test> void ReleaseWhere(Test test);

    std::vector<PAIR> m_Pairs;
    CSceneNode* m_pOwner;
};

// One of the item's eight parameter kinds is 144.
bool IsItemEffectKind144(int32_t itemNumber);
