#pragma once
// One mp3 file played through its own filter graph; it starts over at its end while looping.

#include "platform/Types.h"

#include <cstdint>

class IGraphBuilder;
class IMediaControl;
class IMediaEvent;
class IMediaSeeking;
class IBasicAudio;

constexpr int MP3_PLAYER_PATH_SIZE = 1024;

class CMp3Player
{
public:
    CMp3Player() = default;
    virtual ~CMp3Player();
    CMp3Player(const CMp3Player&) = delete;
    CMp3Player& operator=(const CMp3Player&) = delete;

    // path: GBK content name. Opens and starts it: 0, or E_FAIL when it cannot be played.
    HRESULT Open(const char* path);
    // Volumes in hundredths of a decibel; E_FAIL without an open file.
    HRESULT SetVolumeAndRun(LONG volume);
    HRESULT SetVolume(LONG volume);
    // Stops and goes back to the start; nothing without an open file.
    HRESULT Stop();
    // Reads the position (m_bPlaying: short of the end); a non-zero position is sought to; a
    // looping file at its end goes back to the start.
    HRESULT Update(DWORD positionLow, DWORD positionHigh);
    void ReleaseGraph();

    BOOL m_bPlaying = FALSE;
    int64_t m_nPosition = 0; // 100 ns units
    int64_t m_nStop = 0;     // the stop position as last read
    BOOL m_bLoop = TRUE;
    char16_t m_wszFile[MP3_PLAYER_PATH_SIZE] = {};

private:
    IGraphBuilder* m_pGraph = nullptr;
    IMediaControl* m_pControl = nullptr;
    IMediaEvent* m_pEvent = nullptr;
    IMediaSeeking* m_pSeeking = nullptr;
    IBasicAudio* m_pAudio = nullptr;
};
