#pragma once
// The arena overlay of the in-game screen: team, score and waiting displays of a match, and the
// observer view.
// Least form until the arena windows are built: its flag word, what it was told, and what the
// interface asks of it recorded.

#include "ui/RecordedWindow.h"

#include <cstdint>

class CArenaOverlay : public CRecordedWindow
{
public:
    void Reset()
    {
        ++m_nResets;
        m_nFlags = 0;
    }
    // Whether that bit (a bit number) of the flag word is set.
    int IsFlagSet(int bit) const { return (m_nFlags & (1 << bit)) != 0 ? 1 : 0; }
    // Sets a bit of the flag word, the others cleared when asked.
    void SetFlag(int bit, int clearOthers) { m_nFlags = (clearOthers ? 0 : m_nFlags) | (1 << bit); }
    void OnWarStart() { ++m_nWarStarts; }
    // The waiting display is fed the own nation byte.
    void SetWaitingInfluence(uint8_t influence) { m_byWaitingInfluence = influence; }
    // The arena information window has its data.
    int IsInfoReady() const { return m_bInfoReady; }

    int32_t m_nFlags = 0;
    int32_t m_bWarStarted = 0;
    int m_bInfoReady = 0;
    int m_nResets = 0;
    int m_nWarStarts = 0;
    uint8_t m_byWaitingInfluence = 0;
};
