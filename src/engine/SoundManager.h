#pragma once
// Effect sounds, the sound archive and the background music.
// Least form until sound is built: silent.

#include "platform/Types.h"

#include <set>
#include <string>
#include <vector>

class CSoundManager
{
public:
    virtual ~CSoundManager() = default;
    HRESULT Init() { return S_OK; }
    void Cleanup() {}

    // Music and voice-overs of the frame update; the least form keeps what it was asked.
    // Starts the chosen music on the frame after the choice and keeps it looping.
    void UpdateBgm() { ++m_nBgmUpdates; }
    // Chooses the music file for a music state (a game state, or 18 for war music).
    void SelectBgm(int state) { m_nSelectedBgm = state; }
    // Starts or continues the voice-over ".\Res-Snd\<key>.mp3": 0 when the file cannot be opened.
    int PlayVoice(const char* key)
    {
        m_PlayedVoices.emplace_back(key);
        return m_MissingVoices.count(key) ? 0 : 1;
    }
    void StopVoice() { ++m_nVoiceStops; }

    int m_nBgmUpdates = 0;
    int m_nSelectedBgm = -1; // the last music state chosen; -1 before any
    std::vector<std::string> m_PlayedVoices;
    std::set<std::string> m_MissingVoices; // keys whose file cannot be opened
    int m_nVoiceStops = 0;
};
