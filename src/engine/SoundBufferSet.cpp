/*
 * Keeps several DirectSound buffers filled from one wave reader, so that plays of the same sound
 * can overlap. The constructor fills the buffers and, for a positional set, prepares their 3D
 * interfaces. Play then picks a buffer with a rotating cursor, refills it if its memory was lost,
 * and starts it from the beginning. SetPosition only stores a place, which the next Play hands to
 * the buffer it starts, so it must be called before Play and does not move a sound already
 * running.
 */
#include "engine/SoundBufferSet.h"

#include "engine/WaveReader.h"
#include "platform/Clock.h"
#include "platform/DirectSound.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr float kMinDistance = 200.0f;
constexpr float kMaxDistance = 1000.0f;
constexpr DWORD kRestoreWaitMs = 10;
} // namespace

// The set holds one reference on each pointer and releases it in the destructor. Params stays
// filled in between plays, so Play has to change only the position.
struct CSoundBufferSet::ENTRY
{
    IDirectSoundBuffer* pBuffer = nullptr;
    IDirectSound3DBuffer* p3DBuffer = nullptr;
    DS3DBUFFER Params{};
};

CSoundBufferSet::CSoundBufferSet(IDirectSoundBuffer** buffers, DWORD bufferSize, DWORD count,
                                 CWaveReader* reader, BOOL positional)
    : m_nBufferSize(bufferSize), m_pReader(reader), m_nCount(count), m_pEntries(new ENTRY[count]),
      m_bPositional(positional)
{
    for (DWORD i = 0; i < count; ++i)
    {
        ENTRY& entry = m_pEntries[i];
        entry.pBuffer = buffers[i];
        FillBuffer(entry.pBuffer);
        entry.pBuffer->SetCurrentPosition(0);
        if (!positional) continue;
        if (FAILED(Get3DBuffer(i, &entry.p3DBuffer))) continue;
        // DirectSound checks dwSize before it fills the structure, so it must be set ahead of
        // GetAllParameters.
        entry.Params.dwSize = sizeof(DS3DBUFFER);
        entry.p3DBuffer->GetAllParameters(&entry.Params);
        // Head-relative mode reads a position as an offset from the listener, so callers must
        // convert world positions first.
        entry.Params.dwMode = DS3DMODE_HEADRELATIVE;
        entry.Params.flMinDistance = kMinDistance;
        entry.Params.flMaxDistance = kMaxDistance;
        entry.p3DBuffer->SetAllParameters(&entry.Params, DS3D_IMMEDIATE);
    }
}

CSoundBufferSet::~CSoundBufferSet()
{
    for (DWORD i = 0; i < m_nCount; ++i)
        if (m_pEntries[i].p3DBuffer) m_pEntries[i].p3DBuffer->Release();
    for (DWORD i = 0; i < m_nCount; ++i)
        if (m_pEntries[i].pBuffer) m_pEntries[i].pBuffer->Release();
}

IDirectSoundBuffer* CSoundBufferSet::GetBuffer(DWORD index) const
{
    return index < m_nCount ? m_pEntries[index].pBuffer : nullptr;
}

// Restore brings back the buffer's memory but not its samples, so a caller that sees restored set
// must fill the buffer again. The call blocks, retrying every 10 ms, for as long as DirectSound
// still reports the buffer lost.
HRESULT CSoundBufferSet::RestoreBuffer(IDirectSoundBuffer* buffer, BOOL* restored)
{
    if (restored) *restored = FALSE;
    DWORD status = 0;
    HRESULT hr = buffer->GetStatus(&status);
    if (FAILED(hr)) return hr;
    if (!(status & DSBSTATUS_BUFFERLOST)) return S_FALSE;
    while ((hr = buffer->Restore()) == DSERR_BUFFERLOST) Sleep(kRestoreWaitMs);
    if (FAILED(hr)) return hr;
    if (restored) *restored = TRUE;
    return S_OK;
}

HRESULT CSoundBufferSet::FillBuffer(IDirectSoundBuffer* buffer)
{
    HRESULT hr = RestoreBuffer(buffer, nullptr);
    if (FAILED(hr)) return hr;
    void* locked = nullptr;
    DWORD lockedBytes = 0;
    hr = buffer->Lock(0, m_nBufferSize, &locked, &lockedBytes, nullptr, nullptr, 0);
    if (FAILED(hr)) return hr;
    // The buffers share one reader, so each fill has to start again from the first sample.
    m_pReader->Rewind();
    DWORD read = 0;
    m_pReader->Read(static_cast<BYTE*>(locked), lockedBytes, &read);
    // Silence is the midpoint of the sample range: 128 for unsigned 8-bit samples, 0 for signed
    // 16-bit ones. It pads the buffer when the wave is shorter.
    const int silence = m_pReader->GetFormat().wBitsPerSample == 8 ? 128 : 0;
    if (read < lockedBytes) std::memset(static_cast<BYTE*>(locked) + read, silence, lockedBytes - read);
    return buffer->Unlock(locked, lockedBytes, nullptr, 0);
}

// With four buffers, m_nNext at 2 and buffers 2 and 3 playing, the loop stops at 0, returns 0 and
// leaves m_nNext at 1. When all four play, the cursor comes full circle and 2 is returned, to be
// restarted. The count must not be zero because of the modulo; Play checks that first.
DWORD CSoundBufferSet::ChooseBuffer()
{
    for (DWORD looked = 0; looked < m_nCount; ++looked)
    {
        DWORD status = 0;
        m_pEntries[m_nNext].pBuffer->GetStatus(&status);
        if (!(status & DSBSTATUS_PLAYING)) break;
        m_nNext = (m_nNext + 1) % m_nCount;
    }
    const DWORD chosen = m_nNext;
    m_nNext = (m_nNext + 1) % m_nCount;
    return chosen;
}

HRESULT CSoundBufferSet::Play(DWORD priority, DWORD flags, LONG volume)
{
    if (!m_pEntries || m_nCount == 0) return CO_E_NOTINITIALIZED;
    const DWORD chosen = ChooseBuffer();
    IDirectSoundBuffer* buffer = m_pEntries[chosen].pBuffer;
    if (!buffer) return E_FAIL;
    BOOL restored = FALSE;
    HRESULT hr = RestoreBuffer(buffer, &restored);
    if (FAILED(hr)) return hr;
    if (restored)
    {
        hr = FillBuffer(buffer);
        if (FAILED(hr)) return hr;
        Reset();
    }
    // Volumes are hundredths of a decibel below full, so -2000 is 20 dB quieter and 0 is the
    // loudest.
    buffer->SetVolume(volume >= 1 ? 0 : volume);
    DWORD status = 0;
    buffer->GetStatus(&status);
    buffer->SetCurrentPosition(0);
    // The chosen buffer is still playing only when no free one was found; its earlier play is cut
    // off here.
    if (status & DSBSTATUS_PLAYING) buffer->Stop();
    if (m_bPositional && m_pEntries[chosen].p3DBuffer)
    {
        ENTRY& entry = m_pEntries[chosen];
        entry.Params.vPosition = m_vPosition;
        entry.p3DBuffer->SetAllParameters(&entry.Params, DS3D_IMMEDIATE);
    }
    return buffer->Play(0, priority, flags);
}

HRESULT CSoundBufferSet::Stop()
{
    HRESULT hr = S_OK;
    // OR-ing the results keeps the failure bit of any buffer, but the remaining bits can be a
    // mixture of codes, so test the result with FAILED only.
    for (DWORD i = 0; i < m_nCount; ++i) hr |= m_pEntries[i].pBuffer->Stop();
    return hr;
}

HRESULT CSoundBufferSet::Reset()
{
    HRESULT hr = S_OK;
    for (DWORD i = 0; i < m_nCount; ++i) hr |= m_pEntries[i].pBuffer->SetCurrentPosition(0);
    return hr;
}

BOOL CSoundBufferSet::IsPlaying()
{
    for (DWORD i = 0; i < m_nCount; ++i)
    {
        DWORD status = 0;
        m_pEntries[i].pBuffer->GetStatus(&status);
        if (status & DSBSTATUS_PLAYING) return TRUE;
    }
    return FALSE;
}

void CSoundBufferSet::SetPosition(float x, float y, float z)
{
    // The offset (3, 0, 4) has length 5 and snaps to the listener, while (6, 0, 8) has length 10
    // and is kept.
    if (std::sqrt(x * x + y * y + z * z) >= SOUND_NEAR_DISTANCE)
        m_vPosition = {x, y, z};
    else
        m_vPosition = {0.0f, 0.0f, 0.0f};
}

HRESULT CSoundBufferSet::Get3DBuffer(DWORD index, IDirectSound3DBuffer** out)
{
    if (index >= m_nCount) return E_INVALIDARG;
    return m_pEntries[index].pBuffer->QueryInterface(out);
}
