#pragma once
// Sound devices and buffers in the shape the game's sound code expects: a device with a primary
// format and a 3D listener, secondary buffers that are locked, filled and played with volume,
// frequency, pan and looping, duplicates sharing one sample memory, and 3D buffers placed relative
// to the listener. Backed by OpenAL (for tests, its loopback device); with ORV_SOUND=none, or when
// no device opens, by a silent backend that accepts everything and keeps the buffers' state.

#include "platform/D3DTypes.h"
#include "platform/MemoryReport.h"
#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <functional>

#pragma pack(push, 1)
struct WAVEFORMATEX
{
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);
static_assert(offsetof(WAVEFORMATEX, nSamplesPerSec) == 4 && offsetof(WAVEFORMATEX, wBitsPerSample) == 14);

struct GUID
{
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
    bool operator==(const GUID&) const = default;
};
inline constexpr GUID GUID_NULL{};
// The 3D algorithms; OpenAL has one, so they differ only in name.
inline constexpr GUID DS3DALG_NO_VIRTUALIZATION{0x0001, 0, 0, {}};

struct DSBUFFERDESC
{
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    const WAVEFORMATEX* lpwfxFormat;
    GUID guid3DAlgorithm;
};

struct DS3DBUFFER
{
    DWORD dwSize;
    D3DVECTOR vPosition;
    D3DVECTOR vVelocity;
    DWORD dwInsideConeAngle;
    DWORD dwOutsideConeAngle;
    D3DVECTOR vConeOrientation;
    LONG lConeOutsideVolume;
    float flMinDistance;
    float flMaxDistance;
    DWORD dwMode;
};
static_assert(sizeof(DS3DBUFFER) == 64);

struct DS3DLISTENER
{
    DWORD dwSize;
    D3DVECTOR vPosition;
    D3DVECTOR vVelocity;
    D3DVECTOR vOrientFront;
    D3DVECTOR vOrientTop;
    float flDistanceFactor;
    float flRolloffFactor;
    float flDopplerFactor;
};
static_assert(sizeof(DS3DLISTENER) == 64);

constexpr WORD WAVE_FORMAT_PCM = 1;

constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSSCL_PRIORITY = 2;

constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x0001;
constexpr DWORD DSBCAPS_CTRL3D = 0x0010;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x0020;
constexpr DWORD DSBCAPS_CTRLPAN = 0x0040;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x0080;

constexpr DWORD DSBPLAY_LOOPING = 0x0001;
constexpr DWORD DSBSTATUS_PLAYING = 0x0001;
constexpr DWORD DSBSTATUS_BUFFERLOST = 0x0002;
constexpr DWORD DSBSTATUS_LOOPING = 0x0004;
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x0002;

constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;
constexpr LONG DSBPAN_LEFT = -10000;
constexpr LONG DSBPAN_RIGHT = 10000;
constexpr DWORD DSBFREQUENCY_MIN = 100;
constexpr DWORD DSBFREQUENCY_MAX = 200000;

constexpr DWORD DS3DMODE_NORMAL = 0;
constexpr DWORD DS3DMODE_HEADRELATIVE = 1;
constexpr DWORD DS3DMODE_DISABLE = 2;
constexpr DWORD DS3D_IMMEDIATE = 0;
constexpr DWORD DS3D_DEFERRED = 1;

constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
constexpr HRESULT DSERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);
constexpr HRESULT DSERR_BUFFERLOST = static_cast<HRESULT>(0x88780096u);
constexpr HRESULT DSERR_CONTROLUNAVAIL = static_cast<HRESULT>(0x8878001Eu);
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);

// Reference counted like their Windows models: Release deletes the object with the last reference.
class CSoundObject
{
public:
    virtual DWORD AddRef() { return ++m_nRefs; }
    virtual DWORD Release()
    {
        const DWORD left = --m_nRefs;
        if (left == 0) delete this;
        return left;
    }

protected:
    virtual ~CSoundObject() = default;

private:
    DWORD m_nRefs = 1;
};

class IDirectSound3DBuffer : public CSoundObject
{
public:
    virtual HRESULT GetAllParameters(DS3DBUFFER* out) = 0;
    virtual HRESULT SetAllParameters(const DS3DBUFFER* params, DWORD apply) = 0;
    virtual HRESULT SetPosition(float x, float y, float z, DWORD apply) = 0;
    virtual HRESULT SetMode(DWORD mode, DWORD apply) = 0;
    virtual HRESULT SetMinDistance(float distance, DWORD apply) = 0;
    virtual HRESULT SetMaxDistance(float distance, DWORD apply) = 0;
};

class IDirectSound3DListener : public CSoundObject
{
public:
    virtual HRESULT GetAllParameters(DS3DLISTENER* out) = 0;
    virtual HRESULT SetAllParameters(const DS3DLISTENER* params, DWORD apply) = 0;
    virtual HRESULT SetPosition(float x, float y, float z, DWORD apply) = 0;
    virtual HRESULT SetOrientation(float frontX, float frontY, float frontZ, float topX, float topY,
                                   float topZ, DWORD apply) = 0;
    virtual HRESULT CommitDeferredSettings() = 0;
};

class IDirectSoundBuffer : public CSoundObject
{
public:
    virtual HRESULT GetStatus(DWORD* status) = 0;
    virtual HRESULT GetFormat(WAVEFORMATEX* out) = 0;
    virtual HRESULT SetFormat(const WAVEFORMATEX* format) = 0;
    // Whole-buffer locks come back in the first part; the second part is always empty.
    virtual HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                         DWORD flags) = 0;
    virtual HRESULT Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2) = 0;
    virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT SetCurrentPosition(DWORD position) = 0;
    virtual HRESULT SetVolume(LONG volume) = 0;
    virtual HRESULT GetVolume(LONG* volume) = 0;
    virtual HRESULT SetFrequency(DWORD frequency) = 0;
    virtual HRESULT SetPan(LONG pan) = 0;
    virtual HRESULT Restore() = 0;
    // The 3D buffer of a buffer made with DSBCAPS_CTRL3D, the listener of a primary buffer made with it.
    virtual HRESULT QueryInterface(IDirectSound3DBuffer** out) = 0;
    virtual HRESULT QueryInterface(IDirectSound3DListener** out) = 0;
};

class IDirectSound8 : public CSoundObject
{
public:
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
    virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** out, void* outer) = 0;
    virtual HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** out) = 0;
};

// Opens the default device (device must be null).
// The sample memory of every sound buffer (duplicates share their original's).
void CountSoundMemory(orv::MemoryOwners& owners);

HRESULT DirectSoundCreate8(const GUID* device, IDirectSound8** out, void* outer);

namespace orv
{
// What a buffer was asked to play, for tests and the debug viewer.
struct SOUND_PLAY_RECORD
{
    const void* pSamples; // the sample memory, shared by a buffer and its duplicates
    const IDirectSoundBuffer* pBuffer;
    DWORD nBytes;
    LONG nVolume;
    DWORD nFrequency;
    LONG nPan;
    BOOL bLooping;
    BOOL bPositional;
    DWORD nMode; // DS3DMODE_*, positional buffers only
    D3DVECTOR vPosition;
};
using SoundPlayHook = std::function<void(const SOUND_PLAY_RECORD&)>;
// Tests watch every play; an empty hook stops watching.
void SetSoundPlayHook(SoundPlayHook hook);
// Tests make the next device creations fail as a machine without sound would.
void SetSoundDeviceUnavailable(bool unavailable);
// "openal", "loopback" or "none": the backend that the devices use.
const char* GetSoundBackendName();
// Tests hear the mix: from the next time the output opens (ORV_SOUND=none still opens nothing),
// it is OpenAL's loopback device, which mixes stereo float frames at `rate` only when
// RenderSoundLoopback asks for them. 0 goes back to the system's device.
void SetSoundLoopback(int rate);
// Mixes the next `frames` frames (left and right interleaved) into `out`; false, with `out`
// untouched, while the output is not a loopback device.
bool RenderSoundLoopback(float* out, size_t frames);
} // namespace orv
