#pragma once
// The loading screen of the map entry, and the map-name banner it raises.
// Least form until its window is built: it records what the interface asks of it.

#include "ui/RecordedWindow.h"

class CLoadingScreen : public CRecordedWindow
{
public:
    // Raised when a map was entered: the interface shows the map's name for 8 s.
    int m_bShowMapName = 0;
    float m_fMapNameTime = 0.0f;
    DWORD m_dwMapNameColour = 0xFFFFFFFF;
};
