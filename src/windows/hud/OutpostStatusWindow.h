#pragma once
// The outpost war status of the in-game screen.
// Stand-in until the in-game interface is built: it knows no outpost.

#include "faces/HudWindows.h"
#include "windows/StandInWindow.h"

class COutpostStatusWindow : public CStandInWindow<IOutpostStatusWindow>
{
public:
    BOOL Reset() override { return FALSE; }
};
