#pragma once
// The graphics options of the select screen.
// Stand-in until the option windows are built: hidden until shown, it draws nothing.

#include "ui/UIWindow.h"

class CGraphicsOptionWindow : public CUIWindow
{
public:
    BOOL IsShown() const { return m_bShown; }
    void ShowWindow(int show) { m_bShown = show ? TRUE : FALSE; }

private:
    BOOL m_bShown = FALSE;
};
