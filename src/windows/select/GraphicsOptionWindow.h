#pragma once
// The graphics options of the select screen.
// Least form until the option windows are built: hidden until shown, it records what the select
// screen asks of it and answers messages as a test sets it to.

#include "ui/RecordedWindow.h"

class CGraphicsOptionWindow : public CRecordedWindow
{
public:
    CGraphicsOptionWindow() { m_bShown = FALSE; }
    void ShowWindow(int show) { m_bShown = show ? TRUE : FALSE; }
};
