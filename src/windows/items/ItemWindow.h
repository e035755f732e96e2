#pragma once
// The item window (inventory and equipment) and the damage numbers over the units.
// Stand-ins until the item windows are built: they show nothing.

#include "faces/ItemWindows.h"
#include "windows/StandInWindow.h"

class CItemWindow : public CStandInWindow<IItemWindow>
{
public:
    void RebuildInventory() override {}
    void ShowItemWindows() override {}
    void ClearPendingEnchant(std::span<const uint8_t>) override {}
    void ClearPopupState() override {}
    void ThrowAwayItem(int) override {}
    void ClearPendingValues() override {}
    int UseItem(uint64_t) override { return 0; }
};

class CDamageNumberWindow : public CStandInWindow<IDamageNumberWindow>
{
public:
    void AddDamage(std::span<const uint8_t>) override {}
};
