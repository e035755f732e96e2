#pragma once
// The arena's overlay over the game screen: its state flags, information and the observer view.
// Least form until its window is built: it records what the interface asks of it.

#include "ui/RecordedWindow.h"

class CArenaOverlay : public CRecordedWindow
{
public:
    // The overlay's state flag of that bit; 0 when clear.
    int IsFlagSet(int bit) const { return (m_nFlags & bit) != 0 ? 1 : 0; }
    int m_nFlags = 0;
    // The arena information window has its data.
    int IsInfoReady() const { return m_bInfoReady; }
    int m_bInfoReady = 0;
};
