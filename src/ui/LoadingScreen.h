#pragma once
// The loading screen shown while a pilot enters the game or changes maps: its progress, the steps
// of the game start (IM login, game start request) that its tick sends, and the map-name banner
// it raises.
// Least form until the loading screen is built: the stages and flags the game-start handlers and
// the interface read and write, the tick's sending steps, and what the interface asks recorded.

#include "ui/RecordedWindow.h"

#include <cstdint>

class CLoadingScreen : public CRecordedWindow
{
public:
    // Stage 0: sends the IM login; stage 2: the game start, once no map loads and the field
    // connection is up. A field connection lost meanwhile ends the client.
    void Tick() override;
    void AdvanceProgress()
    {
        m_fProgress += 0.1f;
        if (m_fProgress > 1.0f) m_fProgress = 1.0f;
    }
    void ResetFade() { m_fFade = 1.0f; }
    // Reports the new map's data file to the field server (least form: counts).
    void SendMapDigest() { ++m_nMapDigests; }

    uint8_t m_byStage = 0; // 0 nothing sent, 1 IM login sent, 2 answered, 3 game start sent
    int32_t m_bGameStartSent = 0;
    float m_fProgress = 0.0f;
    float m_fFade = 1.0f;
    int32_t m_bEntering = 0;
    int m_nMapDigests = 0;

    // Raised when a map was entered: the interface shows the map's name for 8 s.
    int m_bShowMapName = 0;
    float m_fMapNameTime = 0.0f;
    DWORD m_dwMapNameColour = 0xFFFFFFFF;
};
