#pragma once
// The quick-slot bar of the in-game screen.
// Stand-in until the in-game interface is built: it shows nothing.

#include "faces/HudWindows.h"
#include "windows/StandInWindow.h"

class CQuickSlotBar : public CStandInWindow<IQuickSlotBar>
{
public:
    void RebindSlots() override {}
    void Refresh() override {}
};
