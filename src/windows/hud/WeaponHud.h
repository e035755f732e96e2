#pragma once
// The weapon display of the in-game screen, one panel per weapon.
// Stand-in until the in-game interface is built: it shows nothing.

#include "faces/HudWindows.h"

class CWeaponHud : public IWeaponHud
{
public:
    void Refresh(int) override {}
};
