#pragma once
// The OpenAL side of the sound layer, shared by the sound buffers and the mp3 graph. Every call
// is made on the main thread; without an open output nothing here is called.

#include "platform/DirectSound.h"

#include <cstddef>
#include <cstdint>

namespace orv::sound
{
// Counted: the first open makes the OpenAL device and context, the last close ends them.
bool OpenOutput();
void CloseOutput();
// OpenOutput unless ORV_SOUND=none; the first time there is none it says so once.
bool OpenChosenOutput();
// The open output is the tests' loopback device (orv::SetSoundLoopback).
bool IsLoopbackOutput();

// What one secondary buffer plays.
struct VOICE_PARAMS
{
    const uint8_t* pSamples;
    DWORD nBytes;
    uint64_t nVersion; // changes whenever the sample memory was written
    WAVEFORMATEX Format;
    LONG nVolume;
    DWORD nFrequency; // 0: the format's rate
    LONG nPan;
    bool bLooping;
    bool bPositional;
    DS3DBUFFER Params3D;
    DWORD nOffset; // bytes into the samples where play starts
};

struct Voice;
Voice* CreateVoice();
void DestroyVoice(Voice* voice);
void StartVoice(Voice* voice, const VOICE_PARAMS& params);
void UpdateVoice(Voice* voice, const VOICE_PARAMS& params);
void StopVoice(Voice* voice);
bool IsVoicePlaying(Voice* voice);
void SetListener(const DS3DLISTENER& listener);

// A queue of decoded 16-bit blocks played one after the other.
struct Stream;
Stream* CreateStream();
void DestroyStream(Stream* stream);
// Number of blocks that may be queued now (played blocks are taken back first).
int GetFreeStreamBlocks(Stream* stream);
void QueueStreamBlock(Stream* stream, const int16_t* samples, size_t frames, int channels, long rate);
// Frames of the queued blocks played since the last clear.
int64_t GetStreamPlayedFrames(Stream* stream);
void PlayStream(Stream* stream);
void PauseStream(Stream* stream);
// Stops and empties the queue; the played count restarts at 0.
void ClearStream(Stream* stream);
void SetStreamGain(Stream* stream, LONG volume);
} // namespace orv::sound
