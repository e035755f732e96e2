#pragma once
// The weapon-use object of one equipped weapon.
// Least form until the weapons are built: it counts the toggle stops and keeps the few values the
// units read and reset.

#include <cstdint>
#include <vector>

class CAttackManager
{
public:
    virtual ~CAttackManager() = default;
    // Switches an active shield or decoy off.
    void StopToggle() { ++m_nToggleStops; }
    // Drops a client index from the weapon's targets.
    void RemoveTarget(uint16_t clientIndex) { m_RemovedTargets.push_back(clientIndex); }
    // Shots left of the weapon item.
    int32_t GetItemCount() const { return m_nItemCount; }

    int m_nToggleStops = 0;
    int m_bToggleOn = 0;          // the shield or decoy is switched on
    float m_fReattackTimer = 0.0f;
    int m_nBurstLeft = 0;
    int32_t m_nItemCount = 1;
    std::vector<uint16_t> m_RemovedTargets;
};
