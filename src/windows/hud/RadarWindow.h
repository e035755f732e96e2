#pragma once
// The radar of the in-game screen.
// Least form until the in-game interface is built: it records what it is asked.

#include "ui/RecordedWindow.h"

class CRadarWindow : public CRecordedWindow
{
public:
    // Takes the craft's new radar ranges (least form: counts).
    void RefreshRange() { ++m_nRangeRefreshes; }
    int m_nRangeRefreshes = 0;
};
