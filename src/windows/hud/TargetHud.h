#pragma once
// The target HUD: the aim cursor and the markers of the targets.
// Stand-in until its window is built: it keeps the aim state the own craft hands it, and draws
// nothing.

#include "faces/HudWindows.h"
#include "windows/StandInWindow.h"

class CTargetHud : public CStandInWindow<ITargetHud>
{
public:
    void SetSuppressed(int state) override { m_nAimState = state; }
    bool IsSuppressed() const override { return m_nAimState != TARGET_AIM_NONE; }
    // The pointer never steers freely before the HUD is built.
    int GetCursorMode() const override { return 1; }
    void RenderMarkers() override {}
    void RenderTargets() override {}
    void RenderAimCursor(int, int) override {}

private:
    int m_nAimState = TARGET_AIM_BASE;
};
