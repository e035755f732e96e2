#pragma once
// The target HUD: the aim cursor and the markers of the targets.
// Least form until its window is built: it records what the interface asks of it.

#include "ui/RecordedWindow.h"

class CTargetHud : public CRecordedWindow
{
public:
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
