#pragma once
// The radar of the in-game screen.
// Least form until the in-game interface is built: it records what it is asked.

#include "ui/RecordedWindow.h"

#include <cstdint>

class CRadarWindow : public CRecordedWindow
{
public:
    uint8_t m_byDisplayMode = 0; // 0, 1, 2 in turn with the radar's mode key
    // Takes the craft's new radar ranges (least form: counts).
    void RefreshRange() { ++m_nRangeRefreshes; }
    int m_nRangeRefreshes = 0;
};
