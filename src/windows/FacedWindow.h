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
    // A face that names the device calls gets the toolkit window's, which reach the window's child
    // nodes; a window with device objects of its own overrides them.
    HRESULT InitDeviceObjects() override { return CUIWindow::InitDeviceObjects(); }
    HRESULT RestoreDeviceObjects() override { return CUIWindow::RestoreDeviceObjects(); }
    HRESULT InvalidateDeviceObjects() override { return CUIWindow::InvalidateDeviceObjects(); }
    HRESULT DeleteDeviceObjects() override { return CUIWindow::DeleteDeviceObjects(); }
    void Render() override { CUIWindow::Render(); }
    void Tick() override { CUIWindow::Tick(); }
    BOOL IsShown() const override { return m_bShown; }
    void SetShown(BOOL shown) override { m_bShown = shown; }

protected:
    BOOL m_bShown = TRUE;
};
