/*
 * Wraps one DirectSound device and builds sets of sound buffers on it. Initialize has to create
 * the device first; until then the format, listener and sound set calls return
 * CO_E_NOTINITIALIZED. The primary buffer is obtained only briefly, to set its format or to fetch
 * the listener, while CreateSoundSet copies the samples, makes the buffers and hands both to a
 * CSoundBufferSet.
 */
#include "engine/DirectSoundDevice.h"

#include "engine/SoundBufferSet.h"
#include "engine/WaveReader.h"
#include "platform/DirectSound.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

HRESULT CDirectSoundDevice::Initialize(HWND window, DWORD cooperativeLevel, DWORD channels,
                                       DWORD samplesPerSecond, DWORD bits)
{
    // Lets a second call replace the device without leaking the first.
    Release();
    HRESULT hr = DirectSoundCreate8(nullptr, &m_pDirectSound, nullptr);
    if (FAILED(hr)) return hr;
    hr = m_pDirectSound->SetCooperativeLevel(window, cooperativeLevel);
    if (FAILED(hr)) return hr;
    return SetPrimaryFormat(channels, samplesPerSecond, bits);
}

HRESULT CDirectSoundDevice::SetPrimaryFormat(DWORD channels, DWORD samplesPerSecond, DWORD bits)
{
    if (!m_pDirectSound) return CO_E_NOTINITIALIZED;
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    IDirectSoundBuffer* primary = nullptr;
    HRESULT hr = m_pDirectSound->CreateSoundBuffer(&desc, &primary, nullptr);
    if (FAILED(hr)) return hr;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = WORD(channels);
    format.nSamplesPerSec = samplesPerSecond;
    format.wBitsPerSample = WORD(bits);
    // Bytes per frame across the channels: 2 channels at 16 bits give 4, and at 22050 Hz the next
    // line yields 88200 bytes per second.
    format.nBlockAlign = WORD(channels * (bits / 8));
    format.nAvgBytesPerSec = samplesPerSecond * format.nBlockAlign;
    hr = primary->SetFormat(&format);
    primary->Release();
    return hr;
}

HRESULT CDirectSoundDevice::Get3DListener(IDirectSound3DListener** out)
{
    if (!out) return E_INVALIDARG;
    if (!m_pDirectSound) return CO_E_NOTINITIALIZED;
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_CTRL3D | DSBCAPS_PRIMARYBUFFER;
    IDirectSoundBuffer* primary = nullptr;
    HRESULT hr = m_pDirectSound->CreateSoundBuffer(&desc, &primary, nullptr);
    if (FAILED(hr)) return hr;
    // The listener carries its own reference, which the caller must release; the primary buffer's
    // reference is dropped here either way.
    hr = primary->QueryInterface(out);
    primary->Release();
    return hr;
}

HRESULT CDirectSoundDevice::CreateSoundSet(CSoundBufferSet** out, const BYTE* data, DWORD size,
                                           const WAVEFORMATEX* format, DWORD flags, const GUID& algorithm3D,
                                           DWORD count, BOOL positional)
{
    if (!m_pDirectSound) return CO_E_NOTINITIALIZED;
    if (!data || !out || count == 0 || !format) return E_INVALIDARG;
    *out = nullptr;
    // The set keeps its own copy so that lost buffers can be filled again.
    std::unique_ptr<BYTE[]> samples(new (std::nothrow) BYTE[size]);
    if (!samples) return E_OUTOFMEMORY;
    std::memcpy(samples.get(), data, size);
    auto reader = std::make_unique<CWaveReader>();
    reader->OpenMemory(samples.get(), size, format, WAVEFILE_READ);
    // Moving the owner does not move the array, so the pointer given to OpenMemory stays valid.
    reader->KeepData(std::move(samples));

    // Null entries let the failure path release only the buffers that were made.
    std::vector<IDirectSoundBuffer*> buffers(count, nullptr);
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = flags;
    desc.dwBufferBytes = size;
    desc.lpwfxFormat = format;
    desc.guid3DAlgorithm = algorithm3D;
    HRESULT hr = m_pDirectSound->CreateSoundBuffer(&desc, &buffers[0], nullptr);
    // Duplicates share the first buffer's sample memory, so they need no data of their own; a
    // count of 1 skips the loop.
    for (DWORD i = 1; i < count && SUCCEEDED(hr); ++i)
        hr = m_pDirectSound->DuplicateSoundBuffer(buffers[0], &buffers[i]);
    if (FAILED(hr))
    {
        for (IDirectSoundBuffer* buffer : buffers)
            if (buffer) buffer->Release();
        return hr;
    }
    *out = new CSoundBufferSet(buffers.data(), size, count, reader.release(), positional);
    // The buffer references are not released here: they pass to the set along with the reader.
    return S_OK;
}

void CDirectSoundDevice::Release()
{
    if (m_pDirectSound) m_pDirectSound->Release();
    m_pDirectSound = nullptr;
}
