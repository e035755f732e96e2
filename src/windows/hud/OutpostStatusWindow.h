#pragma once
// The outpost war status of the in-game screen.
// Least form until the in-game interface is built: it knows no outpost, and records what it is
// asked.

#include "ui/RecordedWindow.h"

class COutpostStatusWindow : public CRecordedWindow
{
public:
    // Finds the outpost of the pilot's current map; 1 when the pilot is on one.
    BOOL Reset()
    {
        ++m_nResets;
        return FALSE;
    }

    int m_nResets = 0;
};
