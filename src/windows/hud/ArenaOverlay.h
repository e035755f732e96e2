#pragma once
// The arena overlay of the in-game screen: team, score and waiting displays of a match, and the
// observer view.
// Least form until the arena windows are built: its flag word, what it was told, and what the
// interface asks of it recorded.

#include "ui/RecordedWindow.h"

#include <cstdint>
#include <vector>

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

    void ToggleDisplay() { m_bDisplay = !m_bDisplay; }
    int32_t m_bDisplay = 1;
    int32_t m_nFlags = 0;
    int32_t m_bWarStarted = 0;
    int m_bInfoReady = 0;
    int m_nResets = 0;
    int m_nWarStarts = 0;
    uint8_t m_byWaitingInfluence = 0;

    // What the arena match handlers hand it; its windows read the bodies' own layouts.
    using Bytes = std::vector<uint8_t>;
    int32_t m_nTeamNumber = -1;
    int m_nTeamState = 0;
    Bytes m_ReadyTime;      // the 8 bytes of the create or enter answer
    Bytes m_TeamMembers;    // the member list as sent
    uint8_t m_Scores[2] = {};        // the score window's two values
    uint8_t m_RoomBytes[2] = {};     // the score window's bytes of the room entry
    uint32_t m_RoomValues[2] = {};   // the room entry's values at 12 and 16
    uint8_t m_byRoomValue = 0;       // and its byte at 4
    int m_nRoomEntries = 0;
    std::vector<Bytes> m_Results;    // the result window's entries
    Bytes m_FinishResult, m_DrawResult;
    float m_fRemainingSeconds = -1.0f;
    Bytes m_WatchList;               // the fighters while watching
    std::vector<uint16_t> m_RemovedWatchUsers;
    int m_nWatchEnds = 0;
};
