#pragma once
// The strip of status icons of the in-game screen.
// Stand-in until the in-game interface is built: it shows nothing.

#include "faces/HudWindows.h"
#include "windows/StandInWindow.h"

class CStatusIconBar : public CStandInWindow<IStatusIconBar>
{
public:
    void SetBlink(uint32_t) override {}
    void SetState(uint32_t) override {}
    void ClearStates(uint32_t) override {}
};
