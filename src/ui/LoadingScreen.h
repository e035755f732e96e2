#pragma once
// The loading screen shown while a pilot enters the game or changes maps: its progress and the
// steps of the game start (IM login, game start request) that its tick sends.
// Least form until the interface framework is built: the stages and flags the game-start
// handlers read and write, and the tick's sending steps.

#include <cstdint>

class CLoadingScreen
{
public:
    virtual ~CLoadingScreen() = default;

    // Stage 0: sends the IM login; stage 2: the game start, once no map loads and the field
    // connection is up. A field connection lost meanwhile ends the client.
    void Tick();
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
};
