#include "platform/SoundOutput.h"

#include "platform/DebugOut.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace orv::sound
{
namespace
{
ALCdevice* g_pDevice = nullptr;
ALCcontext* g_pContext = nullptr;
int g_nUsers = 0;
// Tests: the rate of the loopback device that the next output opens on (0: the system's device),
// and the renderer of the open one (null while the output is not a loopback).
int g_nAlLoopbackRate = 0;
LPALCRENDERSAMPLESSOFT g_pfnAlRenderSamples = nullptr;
// The system's device did not open once: it is not probed again, as every probe of a missing card
// costs a round of the libraries' error lines and the game said once that it runs silent.
bool g_bNoSystemDevice = false;

constexpr int kStreamBlocks = 4;

// Hundredths of a decibel, as the game gives volumes.
float GainOf(LONG volume)
{
    if (volume <= DSBVOLUME_MIN) return 0.0f;
    return static_cast<float>(std::pow(10.0, std::min<LONG>(volume, 0) / 2000.0));
}

ALenum FormatOf(int channels, int bits)
{
    if (bits == 8) return channels == 2 ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
    return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// The game's coordinates are left-handed, OpenAL's right-handed.
void SetVector(ALuint source, ALenum what, const D3DVECTOR& v)
{
    alSource3f(source, what, v.x, v.y, -v.z);
}
} // namespace

struct Voice
{
    ALuint source = 0;
    ALuint buffer = 0;
    const uint8_t* pLoaded = nullptr;
    uint64_t nVersion = 0;
};

struct Stream
{
    ALuint source = 0;
    ALuint blocks[kStreamBlocks] = {};
    std::vector<ALuint> freeBlocks;
    ALint blockFrames[kStreamBlocks] = {};
    int64_t playedFrames = 0;
    bool playing = false;
};

namespace
{
// A device that mixes only when asked, into the caller's memory: stereo float frames without
// HRTF or limiter, so that what a test reads is the plain mix.
ALCdevice* OpenAlLoopbackDevice(std::vector<ALCint>& attributes)
{
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* device = open && render ? open(nullptr) : nullptr;
    if (!device) return nullptr;
    g_pfnAlRenderSamples = render;
    attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                  ALC_FREQUENCY, g_nAlLoopbackRate, ALC_HRTF_SOFT, ALC_FALSE,
                  ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
    return device;
}
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The device probe says nothing on its own: OpenAL Soft logs every backend it fails to open
// (unless the player asked for its log with ALSOFT_LOGLEVEL), and ALSA, which it loads to look for
// cards, prints each failed step of a missing card's configuration. ALSA's handler is replaced in
// the library OpenAL Soft will find loaded, which stays loaded so that the handler outlives the
// probe.
void QuietDeviceProbe()
{
    static bool quieted = false;
    if (quieted) return;
    quieted = true;
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL))
        if (auto setHandler = reinterpret_cast<int (*)(AlsaErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler")))
            setHandler(IgnoreAlsaError);
}

ALCdevice* OpenSystemDevice()
{
    if (g_bNoSystemDevice) return nullptr;
    QuietDeviceProbe();
    ALCdevice* device = alcOpenDevice(nullptr);
    g_bNoSystemDevice = device == nullptr;
    return device;
}
} // namespace

bool OpenOutput()
{
    if (g_nUsers > 0)
    {
        ++g_nUsers;
        return true;
    }
    std::vector<ALCint> attributes;
    g_pfnAlRenderSamples = nullptr;
    g_pDevice = g_nAlLoopbackRate > 0 ? OpenAlLoopbackDevice(attributes) : OpenSystemDevice();
    if (!g_pDevice) return false;
    g_pContext = alcCreateContext(g_pDevice, attributes.empty() ? nullptr : attributes.data());
    if (!g_pContext || !alcMakeContextCurrent(g_pContext))
    {
        if (g_pContext) alcDestroyContext(g_pContext);
        alcCloseDevice(g_pDevice);
        g_pContext = nullptr;
        g_pDevice = nullptr;
        g_pfnAlRenderSamples = nullptr;
        return false;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    g_nUsers = 1;
    return true;
}

void CloseOutput()
{
    if (g_nUsers == 0 || --g_nUsers > 0) return;
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(g_pContext);
    alcCloseDevice(g_pDevice);
    g_pContext = nullptr;
    g_pDevice = nullptr;
    g_pfnAlRenderSamples = nullptr;
}

bool IsLoopbackOutput()
{
    return g_nUsers > 0 && g_pfnAlRenderSamples != nullptr;
}

Voice* CreateVoice()
{
    auto* voice = new Voice;
    alGetError();
    alGenSources(1, &voice->source);
    alGenBuffers(1, &voice->buffer);
    if (alGetError() != AL_NO_ERROR) DbgOut("sound: OpenAL has no source left; the buffer stays silent");
    return voice;
}

void DestroyVoice(Voice* voice)
{
    if (!voice) return;
    alSourceStop(voice->source);
    alSourcei(voice->source, AL_BUFFER, 0);
    alDeleteSources(1, &voice->source);
    alDeleteBuffers(1, &voice->buffer);
    delete voice;
}

void UpdateVoice(Voice* voice, const VOICE_PARAMS& params)
{
    const ALuint source = voice->source;
    alSourcef(source, AL_GAIN, GainOf(params.nVolume));
    const DWORD rate = params.Format.nSamplesPerSec;
    alSourcef(source, AL_PITCH, params.nFrequency && rate ? float(params.nFrequency) / float(rate) : 1.0f);
    alSourcei(source, AL_LOOPING, params.bLooping ? AL_TRUE : AL_FALSE);
    if (params.bPositional && params.Params3D.dwMode != DS3DMODE_DISABLE)
    {
        alSourcei(source, AL_SOURCE_RELATIVE, params.Params3D.dwMode == DS3DMODE_HEADRELATIVE);
        SetVector(source, AL_POSITION, params.Params3D.vPosition);
        alSourcef(source, AL_REFERENCE_DISTANCE, params.Params3D.flMinDistance);
        alSourcef(source, AL_MAX_DISTANCE, params.Params3D.flMaxDistance);
    }
    else
    {
        // Plain buffers sit at the listener, moved sideways by their pan.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, float(params.nPan) / float(DSBPAN_RIGHT), 0.0f, 0.0f);
    }
}

void StartVoice(Voice* voice, const VOICE_PARAMS& params)
{
    const ALuint source = voice->source;
    alSourceStop(source);
    if (voice->pLoaded != params.pSamples || voice->nVersion != params.nVersion)
    {
        alSourcei(source, AL_BUFFER, 0);
        const DWORD align = params.Format.nBlockAlign ? params.Format.nBlockAlign : 1;
        alBufferData(voice->buffer, FormatOf(params.Format.nChannels, params.Format.wBitsPerSample),
                     params.pSamples, ALsizei(params.nBytes / align * align),
                     ALsizei(params.Format.nSamplesPerSec));
        alSourcei(source, AL_BUFFER, ALint(voice->buffer));
        voice->pLoaded = params.pSamples;
        voice->nVersion = params.nVersion;
    }
    UpdateVoice(voice, params);
    alSourcei(source, AL_BYTE_OFFSET, ALint(params.nOffset));
    alSourcePlay(source);
}

void StopVoice(Voice* voice)
{
    alSourceStop(voice->source);
}

bool IsVoicePlaying(Voice* voice)
{
    ALint state = AL_STOPPED;
    alGetSourcei(voice->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void SetListener(const DS3DLISTENER& listener)
{
    alListener3f(AL_POSITION, listener.vPosition.x, listener.vPosition.y, -listener.vPosition.z);
    const ALfloat orientation[6] = {listener.vOrientFront.x,  listener.vOrientFront.y,
                                    -listener.vOrientFront.z, listener.vOrientTop.x,
                                    listener.vOrientTop.y,    -listener.vOrientTop.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

Stream* CreateStream()
{
    auto* stream = new Stream;
    alGenSources(1, &stream->source);
    alGenBuffers(kStreamBlocks, stream->blocks);
    alSourcei(stream->source, AL_SOURCE_RELATIVE, AL_TRUE);
    stream->freeBlocks.assign(stream->blocks, stream->blocks + kStreamBlocks);
    return stream;
}

void DestroyStream(Stream* stream)
{
    if (!stream) return;
    alSourceStop(stream->source);
    alSourcei(stream->source, AL_BUFFER, 0);
    alDeleteSources(1, &stream->source);
    alDeleteBuffers(kStreamBlocks, stream->blocks);
    delete stream;
}

namespace
{
int BlockIndex(const Stream* stream, ALuint block)
{
    for (int i = 0; i < kStreamBlocks; ++i)
        if (stream->blocks[i] == block) return i;
    return 0;
}
} // namespace

int GetFreeStreamBlocks(Stream* stream)
{
    ALint processed = 0;
    alGetSourcei(stream->source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0)
    {
        ALuint block = 0;
        alSourceUnqueueBuffers(stream->source, 1, &block);
        stream->playedFrames += stream->blockFrames[BlockIndex(stream, block)];
        stream->freeBlocks.push_back(block);
    }
    return int(stream->freeBlocks.size());
}

void QueueStreamBlock(Stream* stream, const int16_t* samples, size_t frames, int channels, long rate)
{
    if (stream->freeBlocks.empty() || frames == 0) return;
    const ALuint block = stream->freeBlocks.back();
    stream->freeBlocks.pop_back();
    alBufferData(block, FormatOf(channels, 16), samples, ALsizei(frames * size_t(channels) * 2),
                 ALsizei(rate));
    stream->blockFrames[BlockIndex(stream, block)] = ALint(frames);
    alSourceQueueBuffers(stream->source, 1, &block);
    // A source that ran dry stops by itself; new blocks start it again.
    ALint state = AL_STOPPED;
    alGetSourcei(stream->source, AL_SOURCE_STATE, &state);
    if (stream->playing && state != AL_PLAYING) alSourcePlay(stream->source);
}

int64_t GetStreamPlayedFrames(Stream* stream)
{
    ALint offset = 0;
    alGetSourcei(stream->source, AL_SAMPLE_OFFSET, &offset);
    return stream->playedFrames + offset;
}

void PlayStream(Stream* stream)
{
    stream->playing = true;
    alSourcePlay(stream->source);
}

void PauseStream(Stream* stream)
{
    stream->playing = false;
    alSourcePause(stream->source);
}

void ClearStream(Stream* stream)
{
    stream->playing = false;
    alSourceStop(stream->source);
    alSourcei(stream->source, AL_BUFFER, 0);
    stream->freeBlocks.assign(stream->blocks, stream->blocks + kStreamBlocks);
    stream->playedFrames = 0;
}

void SetStreamGain(Stream* stream, LONG volume)
{
    alSourcef(stream->source, AL_GAIN, GainOf(volume));
}
} // namespace orv::sound

namespace orv
{
void SetSoundLoopback(int rate)
{
    sound::g_nAlLoopbackRate = rate > 0 ? rate : 0;
}

bool RenderSoundLoopback(float* out, size_t frames)
{
    if (!out || !sound::IsLoopbackOutput()) return false;
    sound::g_pfnAlRenderSamples(sound::g_pDevice, out, ALCsizei(frames));
    return true;
}
} // namespace orv
