#pragma once
// An mp3 filter graph in the shape the music player expects: render a file, run, stop, seek,
// read the current and stop positions (in 100 ns units) and set the volume. Decoded with mpg123
// into a queue of OpenAL blocks that the message pump keeps filled; without sound output the
// position follows the clock as if the file played.

#include "platform/DirectSound.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

using REFERENCE_TIME = int64_t;

constexpr DWORD AM_SEEKING_NoPositioning = 0x0;
constexpr DWORD AM_SEEKING_AbsolutePositioning = 0x1;
constexpr HRESULT VFW_E_CANNOT_RENDER = static_cast<HRESULT>(0x80040218u);
constexpr HRESULT VFW_E_NOT_FOUND = static_cast<HRESULT>(0x80040216u);

class IMediaControl : public CSoundObject
{
public:
    virtual HRESULT Run() = 0;
    virtual HRESULT Pause() = 0;
    virtual HRESULT Stop() = 0;
};

class IMediaEvent : public CSoundObject
{
public:
    // 1 once the stream has played to its stop position, else 0.
    virtual HRESULT IsComplete(BOOL* complete) = 0;
};

class IMediaSeeking : public CSoundObject
{
public:
    virtual HRESULT GetCurrentPosition(REFERENCE_TIME* position) = 0;
    virtual HRESULT GetStopPosition(REFERENCE_TIME* position) = 0;
    virtual HRESULT SetPositions(REFERENCE_TIME* current, DWORD currentFlags, REFERENCE_TIME* stop,
                                 DWORD stopFlags) = 0;
    virtual HRESULT SetRate(double rate) = 0;
};

class IBasicAudio : public CSoundObject
{
public:
    // Hundredths of a decibel, -10000 to 0.
    virtual HRESULT put_Volume(LONG volume) = 0;
    virtual HRESULT get_Volume(LONG* volume) = 0;
};

class IGraphBuilder : public CSoundObject
{
public:
    // file: UTF-16 content name (".\Res-Snd\x.mp3"); S_OK, or a failure when it cannot be decoded.
    virtual HRESULT RenderFile(const char16_t* file, const char16_t* playList) = 0;
    virtual HRESULT QueryInterface(IMediaControl** out) = 0;
    virtual HRESULT QueryInterface(IMediaEvent** out) = 0;
    virtual HRESULT QueryInterface(IMediaSeeking** out) = 0;
    virtual HRESULT QueryInterface(IBasicAudio** out) = 0;
};

// A new, empty graph.
HRESULT CreateFilterGraph(IGraphBuilder** out);

namespace orv
{
// The decoder behind the graph: 16-bit interleaved frames of one file.
class IMp3Decoder
{
public:
    virtual ~IMp3Decoder() = default;
    // path: a real file path. false when it is missing or no mp3.
    virtual bool Open(const std::string& path) = 0;
    virtual int GetChannels() const = 0;
    virtual long GetRate() const = 0;
    // Length in frames, -1 when unknown.
    virtual int64_t GetLength() = 0;
    // Up to frames frames into out (frames x channels samples); 0 at the end.
    virtual size_t Read(int16_t* out, size_t frames) = 0;
    virtual bool Seek(int64_t frame) = 0;
};
std::unique_ptr<IMp3Decoder> CreateMpg123Decoder();
// Tests hand the graphs another decoder; an empty factory returns to mpg123.
using Mp3DecoderFactory = std::function<std::unique_ptr<IMp3Decoder>()>;
void SetMp3DecoderFactory(Mp3DecoderFactory factory);
// Feeds every running graph's output queue; the message pump calls it, tests may too.
void PumpMp3Graphs();
} // namespace orv
