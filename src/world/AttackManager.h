#pragma once
// The weapon-use object of one equipped weapon.
// Least form until the weapons are built: it counts the toggle stops and ticks and keeps the few
// values the units read and reset.

#include <cstdint>
#include <vector>

class CItem;

class CAttackManager
{
public:
    explicit CAttackManager(CItem* item = nullptr) : m_pItem(item) {}
    virtual ~CAttackManager() = default;
    // Switches an active shield or decoy off.
    void StopToggle() { ++m_nToggleStops; }
    // Drops a client index from the weapon's targets.
    void RemoveTarget(uint16_t clientIndex) { m_RemovedTargets.push_back(clientIndex); }
    // Shots left of the weapon item.
    int32_t GetItemCount() const { return m_nItemCount; }
    // One frame of the weapon with the fire input of the frame.
    void Tick(float, int fire)
    {
        ++m_nTicks;
        m_nLastFire = fire;
    }
    CItem* GetItem() const { return m_pItem; }

    CItem* m_pItem = nullptr;     // the weapon in the item store; not owned
    uint8_t m_byFireMode = 101;   // 102 and 103 under skill modes 1 and 3
    float m_fReloadProgress = 0.0f;
    uint32_t m_nKeptValue = 0;    // handed back when the weapon is equipped again
    std::vector<uint16_t> m_Candidates; // client indexes of the units the weapon may aim at
    int m_nToggleStops = 0;
    int m_bToggleOn = 0;          // the shield or decoy is switched on
    float m_fReattackTimer = 0.0f;
    int m_nBurstLeft = 0;
    int32_t m_nItemCount = 1;
    std::vector<uint16_t> m_RemovedTargets;
    int m_nTicks = 0;
    int m_nLastFire = 0;
    // The mines this weapon laid, by mine id.
    void AddMine(int32_t mineId) { m_MineIds.push_back(mineId); }
    std::vector<int32_t> m_MineIds;
};
