#pragma once
// The city screen: its building buttons and the window of the building entered.
// Least form until its window is built: it records what the interface asks of it.

#include "ui/RecordedWindow.h"

class CCityWindow : public CRecordedWindow
{
public:
    // The kind of the building whose window is open; 0 while none is.
    int GetCurrentBuildingKind() const { return m_nBuildingKind; }
    int m_nBuildingKind = 0;
    void RefreshBuildingButtons() { ++m_nButtonRefreshes; }
    // The building buttons and their second pass, drawn under the city's windows.
    void RenderBuildingButtons() { ++m_nButtonRenders; }
    int m_nButtonRefreshes = 0, m_nButtonRenders = 0;
};
