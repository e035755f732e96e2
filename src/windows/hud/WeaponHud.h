#pragma once
// The weapon display of the in-game screen, one panel per weapon.
// Least form until the in-game interface is built: it counts the refreshes of each panel.

class CWeaponHud
{
public:
    virtual ~CWeaponHud() = default;
    // 1 the primary weapon's panel, 2 the secondary's.
    void Refresh(int weapon)
    {
        if (weapon == 1 || weapon == 2) ++m_nRefreshes[weapon - 1];
    }
    int m_nRefreshes[2] = {};
};
