#pragma once
// The duplicated buffers of one sound, so that several plays of it overlap; each buffer of a
// positional set has its 3D buffer, placed relative to the listener.

#include "platform/D3DTypes.h"
#include "platform/Types.h"

#include <memory>

class CWaveReader;
class IDirectSoundBuffer;
class IDirectSound3DBuffer;
struct DS3DBUFFER;

// Closer than this to the listener, a sound plays at the listener.
constexpr float SOUND_NEAR_DISTANCE = 10.0f;

class CSoundBufferSet
{
public:
    // Takes the count buffers and the reader; fills every buffer from the reader.
    CSoundBufferSet(IDirectSoundBuffer** buffers, DWORD bufferSize, DWORD count, CWaveReader* reader,
                    BOOL positional);
    virtual ~CSoundBufferSet();
    CSoundBufferSet(const CSoundBufferSet&) = delete;
    CSoundBufferSet& operator=(const CSoundBufferSet&) = delete;

    // Plays the next free buffer, or restarts the one after the last used when all play. A volume
    // of 1 or more plays at 0.
    HRESULT Play(DWORD priority, DWORD flags, LONG volume);
    HRESULT Stop();
    HRESULT Reset();
    BOOL IsPlaying();
    void SetPosition(float x, float y, float z);
    HRESULT Get3DBuffer(DWORD index, IDirectSound3DBuffer** out);
    HRESULT FillBuffer(IDirectSoundBuffer* buffer);

    IDirectSoundBuffer* GetBuffer(DWORD index) const;
    DWORD GetCount() const { return m_nCount; }
    BOOL IsPositional() const { return m_bPositional; }
    const D3DVECTOR& GetPosition() const { return m_vPosition; }
    int32_t m_nNumber = 0;

private:
    struct ENTRY;
    // S_OK when a lost buffer was restored, S_FALSE when it was not lost.
    HRESULT RestoreBuffer(IDirectSoundBuffer* buffer, BOOL* restored);
    // Index of the buffer to play: the first free one from m_nNext on, else m_nNext itself.
    DWORD ChooseBuffer();

    DWORD m_nBufferSize;
    std::unique_ptr<CWaveReader> m_pReader;
    DWORD m_nCount;
    std::unique_ptr<ENTRY[]> m_pEntries;
    D3DVECTOR m_vPosition{};
    DWORD m_nNext = 0;
    BOOL m_bPositional;
};
