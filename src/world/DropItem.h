#pragma once
// A small world object with one condition effect set, in four uses told apart by its unit type:
// an item lying on the field (4), a dummy riding below its owner (10), a fixer circling its owner
// (11), and a scene effect object shown for a time at a unit (any other type, 12 for skills).

#include "core/SceneNode.h"
#include "platform/D3DXMath.h"
#include "world/Unit.h"

#include <cstddef>
#include <cstdint>

class CConditionEffectSet;
class CUITextLabel;

enum DROP_ITEM_STATE : int32_t
{
    DROP_ITEM_NORMAL = 0,
    DROP_ITEM_TAKEN = 7, // flying to the unit that takes it
    DROP_ITEM_REMOVE = 8,
};

constexpr uint32_t DROP_CONDITION_LYING = 0x40000;
constexpr uint32_t DROP_CONDITION_FLYING = 0x2000;
constexpr uint32_t DROP_CONDITION_VANISHING = 0x80000;

class CDropItem : public CSceneNode
{
public:
    // Dropped item from a T_FC_ITEM_SHOW_ITEM body (24 bytes at least; shorter makes it dead).
    CDropItem(const uint8_t* body, size_t length);
    // Dummy of the owner, who keeps it in its dummy list.
    CDropItem(CUnit* owner, int32_t itemNumber, int32_t itemKey);
    // Scene effect object: a time above 0 is its life in milliseconds, otherwise it stays.
    CDropItem(CUnit* owner, float timeMs, int32_t effectNumber, int32_t unitType, const D3DXVECTOR3& forward,
              const D3DXVECTOR3& up, const D3DXVECTOR3* position);
    // Fixer from a T_FC_BATTLE_DROP_FIXER_OK body: i32 key at 4, i32 item number at 8.
    CDropItem(CUnit* owner, CUnit* placing, const uint8_t* body, size_t length);
    ~CDropItem() override;

    void Tick() override;
    // The effect pass draws the name label after the item's effects.
    void Render() override { PlaceLabel(); }
    void SendGetItem();
    void SetEffect(const char* name);
    // The x offsets of the owner's n dummies and the new one, in a row spaced apart.
    void SetDummyOffsets(int count, float spacing);
    // Draws the name label at the item's screen point while the item is on screen.
    void PlaceLabel();
    void SetCondition(uint32_t low);
    // The owner: kept by the dummy's owner itself, looked up by index for the others.
    CUnit* GetOwner() const;
    // The server gave the item to the unit: it flies there and vanishes.
    void FlyTo(const CUnit* taker)
    {
        m_nState = DROP_ITEM_TAKEN;
        m_Taker.Set(taker);
    }

    int32_t m_nState = DROP_ITEM_NORMAL;
    UNIT_LINK m_Taker;
    D3DXVECTOR3 m_vPos{0, 0, 0};
    D3DXVECTOR3 m_vForward{0, 0, 1};
    D3DXVECTOR3 m_vUp{0, 1, 0};
    D3DXVECTOR3 m_vOffset{0, 0, 0};
    D3DXMATRIX m_matWorld{};
    float m_fRetryTime = 0.0f;
    float m_fSpeed = 50.0f;
    int32_t m_nItemKey = 0;
    int32_t m_nItemNum = 0;
    int32_t m_bOnScreen = 1;
    int32_t m_nScreenX = 0;
    int32_t m_nScreenY = 0;
    int32_t m_nScreenDepth = 0;
    float m_fScreenMargin = 5.0f;
    int32_t m_nOrbitAxis = 0;
    int32_t m_bAttached = 0;
    float m_fTimeLeftMs = 1000.0f;
    int32_t m_nOwnerCharNum = 0;
    uint8_t m_byItemKind = 0;
    CUITextLabel* m_pLabel = nullptr; // a child of the object
    uint32_t m_nCondition = 0;
    CConditionEffectSet* m_pEffectSet = nullptr; // owned
    int32_t m_bNoTimeLimit = 0;
    int32_t m_bShown = 1; // 0 keeps the item's set and label out of the effect pass

private:
    void TickDroppedItem(float dt);
    void TickFixer(float dt, CUnit* owner);
    void TickTaken(float dt);
    void FinishFrame(float dt);

    UNIT_LINK m_OwnerLink; // fixers and scene effect objects
};
