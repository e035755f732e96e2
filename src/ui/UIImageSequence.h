#pragma once
// A full-screen sequence of timed pictures from one archive, with a finishing action.
// Least form until the image sequence is built: it loads when told to, runs for the number of
// frames a test sets and records the calls.

#include "ui/RecordedWindow.h"

#include <cstdint>
#include <string>

class CUIImageSequence : public CRecordedWindow
{
public:
    using CRecordedWindow::Tick;
    // The game state to return to and the finishing action with its values.
    int m_nSavedState = 0;
    uint8_t m_byAction = 0;
    int32_t m_nActionValues[2] = {};

    HRESULT Load(const char* archiveName)
    {
        m_strArchive = archiveName ? archiveName : "";
        return m_bLoadFails ? E_FAIL : S_OK;
    }
    HRESULT Start() { return S_OK; }
    void Stop() { ++m_nStops; }
    // 1 while the sequence runs, 0 once it has ended.
    int Tick(float)
    {
        ++m_nTicks;
        return m_nFramesLeft-- > 0 ? 1 : 0;
    }
    int OnKey(UINT msg, WPARAM wParam, LPARAM lParam)
    {
        WndProc(msg, wParam, lParam);
        return 1;
    }

    std::string m_strArchive;
    bool m_bLoadFails = false;
    int m_nFramesLeft = 0;
    int m_nStops = 0;
};
