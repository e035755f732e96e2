#pragma once
// A toolkit window that implements a window face: the face's window calls are the toolkit
// window's own.

#include "ui/UIWindow.h"

template <class Face>
class CFacedWindow : public CUIWindow, public Face
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        return CUIWindow::WndProc(msg, wParam, lParam);
    }
    void Render() override { CUIWindow::Render(); }
    void Tick() override { CUIWindow::Tick(); }
    BOOL IsShown() const override { return m_bShown; }
    void SetShown(BOOL shown) override { m_bShown = shown; }

protected:
    BOOL m_bShown = TRUE;
};
