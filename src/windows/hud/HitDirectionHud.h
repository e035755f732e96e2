#pragma once
// The hit-direction display: eight arcs around the screen centre.
// Stand-in until its window is built: it shows nothing.

#include "faces/HudWindows.h"
#include "windows/StandInWindow.h"

class CHitDirectionHud : public CStandInWindow<IHitDirectionHud>
{
public:
    void SetHit(int) override {}
    void ClearArcs() override {}
};
