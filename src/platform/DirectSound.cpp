/*
 * Implements DirectSound devices, buffers and 3D interfaces on top of the voices in orv::sound.
 * DirectSoundCreate8 makes a device that either has an output or is silent; the device makes
 * buffers, and a buffer gets its voice the first time it plays with an output. Settings live in
 * the buffer and reach the voice as one full set of parameters, at each start and at each change
 * while playing. On a silent device the clock decides when a sound has ended. Buffers hold a
 * reference to their device and the 3D interfaces to their buffer or device, so the device closes
 * its output last.
 */
#include "platform/DirectSound.h"

#include "platform/Clock.h"
#include "platform/DebugOut.h"
#include "platform/SoundOutput.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Told about every Play of a secondary buffer, with or without an output.
orv::SoundPlayHook g_PlayHook;
bool g_bDeviceUnavailable = false;
// Set by the first report of either kind, so a later reason for silence is not reported in the
// same run.
bool g_bSilenceReported = false;
// Updated by each OpenChosenOutput call and "none" until the first one.
const char* g_szBackend = "none";

constexpr DWORD kMaxBufferBytes = 0x0FFFFFFF;

// Running totals kept by the constructor and destructor of SAMPLE_STORE. Duplicated buffers share
// one store, so their memory is counted once.
std::atomic<uint64_t> g_nStoreBytes{0};
std::atomic<uint64_t> g_nStores{0};

// The sample memory of a buffer and its duplicates.
struct SAMPLE_STORE
{
    SAMPLE_STORE(size_t size, uint8_t silence) : bytes(size, silence)
    {
        g_nStoreBytes += bytes.size();
        ++g_nStores;
    }
    ~SAMPLE_STORE()
    {
        g_nStoreBytes -= bytes.size();
        --g_nStores;
    }
    // A copy would be subtracted from the totals on destruction without ever having been added, so
    // copying is ruled out.
    SAMPLE_STORE(const SAMPLE_STORE&) = delete;
    SAMPLE_STORE& operator=(const SAMPLE_STORE&) = delete;

    std::vector<uint8_t> bytes; // its size is fixed at creation, which the counts rely on
    // Raised by each Unlock and handed over with the sample pointer, so that changed contents can
    // be told from unchanged ones at the same address.
    uint64_t version = 1;
};

// Accepts 8 or 16-bit mono or stereo PCM within the frequency limits. The block size must agree
// with the rest: 16-bit stereo needs 2 * 16 / 8 = 4 bytes. The average byte rate is not compared
// here; SetFormat does that itself.
bool IsValidPcm(const WAVEFORMATEX& f)
{
    return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
           (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) &&
           f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8 && f.nSamplesPerSec >= DSBFREQUENCY_MIN &&
           f.nSamplesPerSec <= DSBFREQUENCY_MAX;
}

// Said once per run. A player without a sound device is told on standard error why nothing is
// heard; a silence asked for with ORV_SOUND=none is no news to anyone.
void ReportSilence(const char* why, bool tellPlayer)
{
    if (g_bSilenceReported) return;
    g_bSilenceReported = true;
    DbgOut("sound: %s; the game runs without sound", why);
    if (tellPlayer)
    {
        std::fprintf(stderr, "sound: %s; the game runs silent\n", why);
        std::fflush(stderr);
    }
}

class CDevice;

// Serves as both primary and secondary buffer, told apart by DSBCAPS_PRIMARYBUFFER. The primary
// one has an empty store and never gets a voice; it holds a format and gives access to the
// listener. A secondary one holds samples and plays.
class CSoundBuffer final : public IDirectSoundBuffer
{
public:
    CSoundBuffer(CDevice* device, DWORD flags, const WAVEFORMATEX* format,
                 std::shared_ptr<SAMPLE_STORE> store);

    HRESULT GetStatus(DWORD* status) override;
    HRESULT GetFormat(WAVEFORMATEX* out) override;
    HRESULT SetFormat(const WAVEFORMATEX* format) override;
    HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                 DWORD flags) override;
    HRESULT Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2) override;
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT Stop() override;
    HRESULT SetCurrentPosition(DWORD position) override;
    HRESULT SetVolume(LONG volume) override;
    HRESULT GetVolume(LONG* volume) override;
    HRESULT SetFrequency(DWORD frequency) override;
    HRESULT SetPan(LONG pan) override;
    HRESULT Restore() override { return S_OK; }
    HRESULT QueryInterface(IDirectSound3DBuffer** out) override;
    HRESULT QueryInterface(IDirectSound3DListener** out) override;

    CSoundBuffer* Duplicate();
    // Public because C3DBuffer edits it directly; each change must be followed by ParamsChanged,
    // or a playing voice keeps the old values.
    DS3DBUFFER m_Params3D{};
    void ParamsChanged();

    bool IsPrimary() const { return m_nFlags & DSBCAPS_PRIMARYBUFFER; }

private:
    ~CSoundBuffer() override;
    bool IsPlaying();
    orv::sound::VOICE_PARAMS VoiceParams() const;

    CDevice* m_pDevice;
    DWORD m_nFlags;
    WAVEFORMATEX m_Format{};
    std::shared_ptr<SAMPLE_STORE> m_pStore;
    LONG m_nVolume = 0;
    // Zero means the rate of the buffer's own format.
    DWORD m_nFrequency = 0;
    LONG m_nPan = 0;
    // The byte where playing starts. Only SetCurrentPosition changes it; it does not move along as
    // the sound plays.
    DWORD m_nOffset = 0;
    // May still be true after a sound has run out; IsPlaying brings it up to date, so ask that
    // rather than reading the flag.
    bool m_bPlaying = false;
    bool m_bLooping = false;
    DWORD m_nStartTime = 0;
    // Created by the first Play on a device with an output, then reused for later plays until the
    // buffer is destroyed.
    orv::sound::Voice* m_pVoice = nullptr;
};

class CDevice final : public IDirectSound8
{
public:
    // Whether there is an output is settled at creation. The listener starts at the origin facing
    // along positive z, with y up and all factors at 1.
    explicit CDevice(bool output) : m_bOutput(output)
    {
        m_Listener.dwSize = sizeof(DS3DLISTENER);
        m_Listener.vOrientFront = {0.0f, 0.0f, 1.0f};
        m_Listener.vOrientTop = {0.0f, 1.0f, 0.0f};
        m_Listener.flDistanceFactor = 1.0f;
        m_Listener.flRolloffFactor = 1.0f;
        m_Listener.flDopplerFactor = 1.0f;
    }
    HRESULT SetCooperativeLevel(HWND, DWORD level) override
    {
        if (level < DSSCL_NORMAL || level > 3) return DSERR_INVALIDPARAM;
        m_nLevel = level;
        return S_OK;
    }
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** out, void* outer) override;
    HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** out) override;

    bool HasOutput() const { return m_bOutput; }
    DS3DLISTENER m_Listener{};
    void ListenerChanged()
    {
        if (m_bOutput) orv::sound::SetListener(m_Listener);
    }

private:
    ~CDevice() override
    {
        // Balances the successful OpenChosenOutput whose result was given to the constructor.
        // Every buffer holds a reference to the device, so their voices are gone by now.
        if (m_bOutput) orv::sound::CloseOutput();
    }
    bool m_bOutput;
    DWORD m_nLevel = 0;
};

// A view of one buffer's 3D settings with a reference count of its own. Several may exist for the
// same buffer, and they all work on the same m_Params3D.
class C3DBuffer final : public IDirectSound3DBuffer
{
public:
    explicit C3DBuffer(CSoundBuffer* buffer) : m_pBuffer(buffer) { m_pBuffer->AddRef(); }
    HRESULT GetAllParameters(DS3DBUFFER* out) override
    {
        if (!out || out->dwSize != sizeof(DS3DBUFFER)) return DSERR_INVALIDPARAM;
        *out = m_pBuffer->m_Params3D;
        return S_OK;
    }
    HRESULT SetAllParameters(const DS3DBUFFER* params, DWORD) override
    {
        // The size check also keeps the stored dwSize right, because the whole structure is copied
        // over the buffer's settings.
        if (!params || params->dwSize != sizeof(DS3DBUFFER) || params->dwMode > DS3DMODE_DISABLE)
            return DSERR_INVALIDPARAM;
        m_pBuffer->m_Params3D = *params;
        m_pBuffer->ParamsChanged();
        return S_OK;
    }
    HRESULT SetPosition(float x, float y, float z, DWORD) override
    {
        m_pBuffer->m_Params3D.vPosition = {x, y, z};
        m_pBuffer->ParamsChanged();
        return S_OK;
    }
    HRESULT SetMode(DWORD mode, DWORD) override
    {
        if (mode > DS3DMODE_DISABLE) return DSERR_INVALIDPARAM;
        m_pBuffer->m_Params3D.dwMode = mode;
        m_pBuffer->ParamsChanged();
        return S_OK;
    }
    HRESULT SetMinDistance(float distance, DWORD) override
    {
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // distances.
        if (!(distance > 0.0f)) return DSERR_INVALIDPARAM;
        m_pBuffer->m_Params3D.flMinDistance = distance;
        m_pBuffer->ParamsChanged();
        return S_OK;
    }
    HRESULT SetMaxDistance(float distance, DWORD) override
    {
        if (!(distance > 0.0f)) return DSERR_INVALIDPARAM;
        m_pBuffer->m_Params3D.flMaxDistance = distance;
        m_pBuffer->ParamsChanged();
        return S_OK;
    }

private:
    ~C3DBuffer() override { m_pBuffer->Release(); }
    CSoundBuffer* m_pBuffer;
};

// Edits the listener settings that belong to the device, so all listeners of one device share
// them. It refers to the device rather than to the primary buffer and stays usable after that
// buffer is released.
class CListener final : public IDirectSound3DListener
{
public:
    explicit CListener(CDevice* device) : m_pDevice(device) { m_pDevice->AddRef(); }
    HRESULT GetAllParameters(DS3DLISTENER* out) override
    {
        if (!out || out->dwSize != sizeof(DS3DLISTENER)) return DSERR_INVALIDPARAM;
        *out = m_pDevice->m_Listener;
        return S_OK;
    }
    HRESULT SetAllParameters(const DS3DLISTENER* params, DWORD) override
    {
        if (!params || params->dwSize != sizeof(DS3DLISTENER)) return DSERR_INVALIDPARAM;
        m_pDevice->m_Listener = *params;
        m_pDevice->ListenerChanged();
        return S_OK;
    }
    HRESULT SetPosition(float x, float y, float z, DWORD) override
    {
        m_pDevice->m_Listener.vPosition = {x, y, z};
        m_pDevice->ListenerChanged();
        return S_OK;
    }
    HRESULT SetOrientation(float fx, float fy, float fz, float tx, float ty, float tz, DWORD) override
    {
        m_pDevice->m_Listener.vOrientFront = {fx, fy, fz};
        m_pDevice->m_Listener.vOrientTop = {tx, ty, tz};
        m_pDevice->ListenerChanged();
        return S_OK;
    }
    // The setters ignore their last argument and apply each change at once, so nothing is left to
    // commit.
    HRESULT CommitDeferredSettings() override { return S_OK; }

private:
    ~CListener() override { m_pDevice->Release(); }
    CDevice* m_pDevice;
};

CSoundBuffer::CSoundBuffer(CDevice* device, DWORD flags, const WAVEFORMATEX* format,
                           std::shared_ptr<SAMPLE_STORE> store)
    : m_pDevice(device), m_nFlags(flags), m_pStore(std::move(store))
{
    m_pDevice->AddRef();
    // The primary buffer is created without a format and keeps a zeroed one until SetFormat is
    // called.
    if (format) m_Format = *format;
    m_Params3D.dwSize = sizeof(DS3DBUFFER);
    m_Params3D.dwInsideConeAngle = 360;
    m_Params3D.dwOutsideConeAngle = 360;
    m_Params3D.vConeOrientation = {0.0f, 0.0f, 1.0f};
    m_Params3D.flMinDistance = 1.0f;
    m_Params3D.flMaxDistance = 1000000000.0f;
    m_Params3D.dwMode = DS3DMODE_NORMAL;
}

CSoundBuffer::~CSoundBuffer()
{
    // The voice goes first: releasing the device may be what closes the output it plays on.
    orv::sound::DestroyVoice(m_pVoice);
    m_pDevice->Release();
}

CSoundBuffer* CSoundBuffer::Duplicate()
{
    // Both buffers point at the same samples, so data written through one belongs to the other as
    // well, while each has its own voice and play state.
    return new CSoundBuffer(m_pDevice, m_nFlags, &m_Format, m_pStore);
}

orv::sound::VOICE_PARAMS CSoundBuffer::VoiceParams() const
{
    // The values are matched to VOICE_PARAMS by position, so the order matters. The sample pointer
    // stays valid as long as the store does, because its size never changes.
    return {m_pStore->bytes.data(),
            DWORD(m_pStore->bytes.size()),
            m_pStore->version,
            m_Format,
            m_nVolume,
            m_nFrequency,
            m_nPan,
            m_bLooping,
            (m_nFlags & DSBCAPS_CTRL3D) != 0,
            m_Params3D,
            m_nOffset};
}

void CSoundBuffer::ParamsChanged()
{
    // A buffer that is not playing needs no update: the next Play passes the complete set of
    // values anyway.
    if (m_pVoice && m_bPlaying) orv::sound::UpdateVoice(m_pVoice, VoiceParams());
}

bool CSoundBuffer::IsPlaying()
{
    // Answers the question and also clears m_bPlaying when the sound has run out. With a voice the
    // output decides; without one a looping sound lasts until Stop, and any other is timed.
    if (!m_bPlaying) return false;
    if (m_pVoice)
        m_bPlaying = orv::sound::IsVoicePlaying(m_pVoice);
    else if (!m_bLooping)
    {
        // Without output a sound lasts as long as its samples would take at its rate.
        const uint64_t rate = m_nFrequency ? m_nFrequency : m_Format.nSamplesPerSec;
        const uint64_t bytesPerSecond = rate * m_Format.nBlockAlign;
        // Only the bytes after the start offset count. For 44100 bytes of 16-bit mono at 22050 Hz
        // started at byte 22050, 22050 bytes are left at 44100 bytes per second, which lasts 500
        // ms.
        const uint64_t left = m_pStore->bytes.size() - std::min<size_t>(m_nOffset, m_pStore->bytes.size());
        // The multiplication comes before the division so that sounds shorter than a second do not
        // round to 0 ms.
        const uint64_t lengthMs = bytesPerSecond ? left * 1000 / bytesPerSecond : 0;
        if (timeGetTime() - m_nStartTime >= lengthMs) m_bPlaying = false;
    }
    return m_bPlaying;
}

HRESULT CSoundBuffer::GetStatus(DWORD* status)
{
    if (!status) return DSERR_INVALIDPARAM;
    *status = 0;
    if (IsPlaying()) *status = DSBSTATUS_PLAYING | (m_bLooping ? DSBSTATUS_LOOPING : 0);
    return S_OK;
}

HRESULT CSoundBuffer::GetFormat(WAVEFORMATEX* out)
{
    if (!out) return DSERR_INVALIDPARAM;
    *out = m_Format;
    return S_OK;
}

HRESULT CSoundBuffer::SetFormat(const WAVEFORMATEX* format)
{
    // Only the primary buffer can change its format; a secondary one keeps the format its samples
    // were created for. The value is stored for GetFormat and is not passed to the output.
    if (!IsPrimary()) return DSERR_INVALIDCALL;
    if (!format || !IsValidPcm(*format) ||
        format->nAvgBytesPerSec != format->nSamplesPerSec * format->nBlockAlign)
        return DSERR_INVALIDPARAM;
    m_Format = *format;
    return S_OK;
}

HRESULT CSoundBuffer::Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2,
                           DWORD* bytes2, DWORD flags)
{
    if (IsPrimary() || !part1 || !bytes1) return DSERR_INVALIDPARAM;
    const DWORD size = DWORD(m_pStore->bytes.size());
    // With this flag the caller's offset and size are ignored, whatever they hold.
    if (flags & DSBLOCK_ENTIREBUFFER)
    {
        offset = 0;
        bytes = size;
    }
    // The range must lie within the buffer and does not wrap round its end: of 1000 bytes, offset
    // 900 allows at most 100. The offset is tested first because size - offset would underflow for
    // a larger one.
    if (offset >= size || bytes == 0 || bytes > size - offset) return DSERR_INVALIDPARAM;
    *part1 = m_pStore->bytes.data() + offset;
    *bytes1 = bytes;
    // The whole range is one piece, so the second part is always reported as empty to callers
    // prepared for two.
    if (part2) *part2 = nullptr;
    if (bytes2) *bytes2 = 0;
    return S_OK;
}

HRESULT CSoundBuffer::Unlock(void* part1, DWORD, void*, DWORD)
{
    if (!part1) return DSERR_INVALIDPARAM;
    // The bytes were written straight into the store, so this count is the only sign that they
    // changed. It goes out with the next VoiceParams.
    ++m_pStore->version;
    return S_OK;
}

HRESULT CSoundBuffer::Play(DWORD, DWORD, DWORD flags)
{
    // The primary buffer has no samples of its own, so playing it succeeds without effect.
    if (IsPrimary()) return S_OK;
    // The state is set before the voice starts because VoiceParams reads m_bLooping. Playing a
    // buffer that already plays starts it again from m_nOffset.
    m_bPlaying = true;
    m_bLooping = (flags & DSBPLAY_LOOPING) != 0;
    m_nStartTime = timeGetTime();
    if (m_pDevice->HasOutput())
    {
        if (!m_pVoice) m_pVoice = orv::sound::CreateVoice();
        orv::sound::StartVoice(m_pVoice, VoiceParams());
    }
    if (g_PlayHook)
        g_PlayHook({m_pStore->bytes.data(), this, DWORD(m_pStore->bytes.size()), m_nVolume, m_nFrequency,
                    m_nPan, m_bLooping, (m_nFlags & DSBCAPS_CTRL3D) != 0, m_Params3D.dwMode,
                    m_Params3D.vPosition});
    return S_OK;
}

HRESULT CSoundBuffer::Stop()
{
    // The start offset is left alone, so the next Play begins there and not where the sound was
    // stopped.
    if (m_pVoice) orv::sound::StopVoice(m_pVoice);
    m_bPlaying = false;
    return S_OK;
}

HRESULT CSoundBuffer::SetCurrentPosition(DWORD position)
{
    if (IsPrimary()) return DSERR_INVALIDCALL;
    // A position equal to the size is allowed and leaves nothing to play.
    if (position > m_pStore->bytes.size()) return DSERR_INVALIDPARAM;
    m_nOffset = position;
    // IsPlaying rather than the flag is asked, so a sound that has already ended is not started
    // again. For one still playing, the clock and the voice both restart from the new offset.
    if (IsPlaying())
    {
        m_nStartTime = timeGetTime();
        if (m_pVoice) orv::sound::StartVoice(m_pVoice, VoiceParams());
    }
    return S_OK;
}

HRESULT CSoundBuffer::SetVolume(LONG volume)
{
    // As with frequency and pan, the control must have been requested in the flags when the buffer
    // was created. The range is checked before anything is stored, so a refused call changes
    // nothing.
    if (!(m_nFlags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    m_nVolume = volume;
    ParamsChanged();
    return S_OK;
}

HRESULT CSoundBuffer::GetVolume(LONG* volume)
{
    if (!volume) return DSERR_INVALIDPARAM;
    *volume = m_nVolume;
    return S_OK;
}

HRESULT CSoundBuffer::SetFrequency(DWORD frequency)
{
    if (!(m_nFlags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    // Zero is let through although it lies below the minimum, because it selects the format's own
    // rate.
    if (frequency != 0 && (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX))
        return DSERR_INVALIDPARAM;
    m_nFrequency = frequency;
    ParamsChanged();
    return S_OK;
}

HRESULT CSoundBuffer::SetPan(LONG pan)
{
    if (!(m_nFlags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
    m_nPan = pan;
    ParamsChanged();
    return S_OK;
}

HRESULT CSoundBuffer::QueryInterface(IDirectSound3DBuffer** out)
{
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    // 3D settings belong to secondary buffers created with 3D control, while the listener below
    // comes from the primary buffer. The caller's pointer stays null on refusal.
    if (IsPrimary() || !(m_nFlags & DSBCAPS_CTRL3D)) return E_NOINTERFACE;
    *out = new C3DBuffer(this);
    return S_OK;
}

HRESULT CSoundBuffer::QueryInterface(IDirectSound3DListener** out)
{
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    // Each successful call makes a new object which the caller has to release; the settings behind
    // it are the device's single set.
    if (!IsPrimary() || !(m_nFlags & DSBCAPS_CTRL3D)) return E_NOINTERFACE;
    *out = new CListener(m_pDevice);
    return S_OK;
}

HRESULT CDevice::CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** out, void* outer)
{
    if (!desc || !out || outer || desc->dwSize != sizeof(DSBUFFERDESC)) return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER)
    {
        // A primary buffer must be described without size or format. It still gets an empty store,
        // so methods can use m_pStore without testing for null.
        if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
        *out = new CSoundBuffer(this, desc->dwFlags, nullptr, std::make_shared<SAMPLE_STORE>(0, 0));
        return S_OK;
    }
    const WAVEFORMATEX* format = desc->lpwfxFormat;
    if (!format || !IsValidPcm(*format) || desc->dwBufferBytes < 4 || desc->dwBufferBytes > kMaxBufferBytes)
        return DSERR_INVALIDPARAM;
    // As on the system, 3D control needs a mono format.
    if ((desc->dwFlags & DSBCAPS_CTRL3D) && format->nChannels != 1) return DSERR_INVALIDPARAM;
    // The memory starts as silence, which is 128 for unsigned 8-bit samples and 0 for signed
    // 16-bit ones.
    auto store = std::make_shared<SAMPLE_STORE>(desc->dwBufferBytes, format->wBitsPerSample == 8 ? 128 : 0);
    *out = new CSoundBuffer(this, desc->dwFlags, format, std::move(store));
    return S_OK;
}

HRESULT CDevice::DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** out)
{
    if (!original || !out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    // Every buffer of this layer is a CSoundBuffer.
    auto* buffer = static_cast<CSoundBuffer*>(original);
    // The primary buffer has no samples to share and cannot be duplicated.
    if (buffer->IsPrimary()) return DSERR_INVALIDCALL;
    *out = buffer->Duplicate();
    return S_OK;
}
} // namespace

void CountSoundMemory(orv::MemoryOwners& owners)
{
    orv::AddMemory(owners, "sound buffers (decoded PCM)", g_nStoreBytes, g_nStores);
}

HRESULT DirectSoundCreate8(const GUID* device, IDirectSound8** out, void* outer)
{
    // Only the default device, given as a null GUID, can be asked for.
    if (!out || outer || device) return DSERR_INVALIDPARAM;
    *out = nullptr;
    // This switch is the one way to get DSERR_NODRIVER. When no output opens, a silent device is
    // created instead and its buffers keep time by the clock.
    if (g_bDeviceUnavailable) return DSERR_NODRIVER;
    *out = new CDevice(orv::sound::OpenChosenOutput());
    return S_OK;
}

namespace orv::sound
{
// Returns true only if an output was opened, and the caller must then balance it with CloseOutput.
// Setting ORV_SOUND to exactly "none" skips the attempt and is not mentioned on standard error; a
// failed attempt is.
bool OpenChosenOutput()
{
    const char* choice = std::getenv("ORV_SOUND");
    bool output = false;
    if (choice && std::strcmp(choice, "none") == 0)
        ReportSilence("ORV_SOUND=none", false);
    else if (OpenOutput())
        output = true;
    else
        ReportSilence("no sound device opens", true);
    g_szBackend = !output ? "none" : IsLoopbackOutput() ? "loopback" : "openal";
    return output;
}
} // namespace orv::sound

namespace orv
{
void SetSoundPlayHook(SoundPlayHook hook)
{
    // An empty hook turns the reports off, since Play tests it before each call.
    g_PlayHook = std::move(hook);
}

void SetSoundDeviceUnavailable(bool unavailable)
{
    g_bDeviceUnavailable = unavailable;
}

const char* GetSoundBackendName()
{
    return g_szBackend;
}
} // namespace orv
