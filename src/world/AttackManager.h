#pragma once
// The weapon-use object of one equipped weapon.
// Least form until the weapons are built: it counts the toggle stops.

class CAttackManager
{
public:
    virtual ~CAttackManager() = default;
    // Switches an active shield or decoy off.
    void StopToggle() { ++m_nToggleStops; }

    int m_nToggleStops = 0;
};
