#pragma once
// The gauges and event lines of the in-game screen.
// Least form until the in-game interface is built: it keeps what it was told, and what the
// interface asks of it recorded.

#include "ui/RecordedWindow.h"

class CMainHud : public CRecordedWindow
{
public:
    void LayoutGauges() { ++m_nLayouts; }
    void UpdateGauges() { ++m_nGaugeUpdates; }
    void SetExp(float percent) { m_fExpPercent = percent; }
    // Empties the event-bonus lines and their areas.
    void ClearEventLines() { ++m_nEventClears; }

    int m_bInternetCafeBonus = 0;
    int m_nLayouts = 0;
    int m_nGaugeUpdates = 0;
    int m_nEventClears = 0;
    float m_fExpPercent = 0.0f;
};
