#pragma once
// The quick-slot bar of the in-game screen.
// Least form until the in-game interface is built: it counts its rebinds, and records what the
// interface asks of it.

#include "ui/RecordedWindow.h"

class CQuickSlotBar : public CRecordedWindow
{
public:
    // Binds the 30 slots again to the items and skills now held.
    void RebindSlots() { ++m_nRebinds; }

    int m_nRebinds = 0;
};
