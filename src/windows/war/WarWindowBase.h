#pragma once
// A toolkit window that implements a war window face: the face's window calls are the toolkit
// window's own.

#include "ui/UIWindow.h"

template <class Face>
class CWarFacedWindow : public CUIWindow, public Face
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override { return CUIWindow::WndProc(msg, wParam, lParam); }
    void Render() override {}
    void Tick() override {}
    BOOL IsShown() const override { return m_bShown; }
    void SetShown(BOOL shown) override { m_bShown = shown; }

protected:
    BOOL m_bShown = TRUE;
};

// The mouse point of a window message, corrected for the mirrored interface.
POINT WarUiPoint(LPARAM lParam);
// The cursor as the windows see it, for the wheel, whose message carries a screen point.
POINT WarCursorPoint();
int WarScreenWidth();
int WarScreenHeight();
