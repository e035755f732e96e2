#pragma once
// The target HUD: the aim cursor and the markers of the targets.
// Least form until its window is built: it records what the interface asks of it.

#include "ui/RecordedWindow.h"

// The aim states the own craft hands the HUD each frame.
enum TARGET_AIM_STATE
{
    TARGET_AIM_NONE = 0,       // interface busy, free cursor, landed
    TARGET_AIM_AWAY = 1,       // the cursor is away from the screen centre
    TARGET_AIM_LOCKED = 2,     // the locked target is under the cursor and in radar range
    TARGET_AIM_NO_LOCK = 3,    // a target that cannot be locked or is out of range
    TARGET_AIM_FIRING = 4,     // primary fire held on a locked target, or a lock just taken
    TARGET_AIM_FIRING_FREE = 5, // primary fire held without a target
    TARGET_AIM_BASE = 6,       // the HUD's own resting state
    TARGET_AIM_SKILL = 11,     // a skill waits for its target
};

class CTargetHud : public CRecordedWindow
{
public:
    // The aim state of this frame (TARGET_AIM_STATE); the city pilot clears it with 0.
    void SetSuppressed(int state) { m_nAimState = state; }
    int m_nAimState = TARGET_AIM_BASE;
    // Any state but none keeps the primary aim on the current target alone.
    bool IsSuppressed() const { return m_nAimState != TARGET_AIM_NONE; }
    // The four marker passes and the targets, drawn in the field.
    void RenderMarkers() { ++m_nMarkerRenders; }
    void RenderTargets() { ++m_nTargetRenders; }
    // The aim cursor at a point of the client area.
    void RenderAimCursor(int x, int y)
    {
        ++m_nAimCursorRenders;
        m_nAimX = x;
        m_nAimY = y;
    }
    // 0 while the pointer steers freely; the pointer is not mirrored then.
    int m_nCursorMode = 1;
    int m_nMarkerRenders = 0, m_nTargetRenders = 0, m_nAimCursorRenders = 0;
    int m_nAimX = 0, m_nAimY = 0;
};
