#pragma once
// A mine laid by a craft or a monster: it flies to its drop point and lies armed there. The
// client of the pilot who laid it looks for an enemy within range, asks the server to attack,
// reports the hit, and clears its mine after 30 seconds or when it has flown far away.

#include "world/EffectNode.h"

#include <cstddef>
#include <cstdint>

enum MINE_STATE : int32_t
{
    MINE_LYING = 0,
    MINE_CHASING = 7,
    MINE_EXPLODING = 8,
};

constexpr uint32_t MINE_CONDITION_LYING = 0x40000;
constexpr uint32_t MINE_CONDITION_CHASING = 0x2000;
constexpr uint32_t MINE_CONDITION_EXPLODING = 0x80000;

class CMine : public CEffectNode
{
public:
    // From T_FC_BATTLE_DROP_MINE_OK (18 bytes) or, with showItem, T_FC_ITEM_SHOW_ITEM (22 bytes).
    // A body too short makes a dead mine.
    CMine(const uint8_t* body, size_t length, bool showItem);
    // Leaves the own secondary weapon's mine list.
    ~CMine() override;
    void Tick() override;

    void SendAttack(uint16_t targetIndex, const D3DXVECTOR3& target, int32_t dummyKey);
    void SendAttackFind(uint16_t targetIndex, const D3DXVECTOR3& target, int32_t dummyKey);
    void SendDelete();

    int32_t m_bArrived = 0;
    uint32_t m_nOwnerIndex = 0; // the own client index when the own craft laid it, else 0
    int32_t m_nDummyKey = 0;
    uint32_t m_nTargetIndex = 0;
    float m_fDropDistance = 0.0f;
    int32_t m_nMineId = 0;
    int32_t m_bOnScreen = 1;
    int32_t m_nScreenX = 0, m_nScreenY = 0, m_nScreenDepth = 0;
    float m_fScreenMargin = 5.0f;
    int32_t m_nGridX = 0, m_nGridZ = 0;
    float m_fCooldown = 0.0f;
    float m_fDetectRange = 100.0f;
    float m_fLifetime = 30.0f;

private:
    bool IsLaidByOwnCraft() const;
    void Search();
    void Chase(float dt);
    void Write(uint16_t type, uint16_t targetIndex, const D3DXVECTOR3& target, int32_t dummyKey);
};

// The first mine of the scene's weapon objects with that id, or null.
CMine* FindMine(int32_t mineId);
