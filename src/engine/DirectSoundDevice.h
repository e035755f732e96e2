#pragma once
// One sound device: its primary format, its 3D listener and the sound sets made on it.

#include "platform/Types.h"

class CSoundBufferSet;
class IDirectSound8;
class IDirectSound3DListener;
struct GUID;
struct WAVEFORMATEX;

class CDirectSoundDevice
{
public:
    CDirectSoundDevice() = default;
    ~CDirectSoundDevice() { Release(); }
    CDirectSoundDevice(const CDirectSoundDevice&) = delete;
    CDirectSoundDevice& operator=(const CDirectSoundDevice&) = delete;

    HRESULT Initialize(HWND window, DWORD cooperativeLevel, DWORD channels, DWORD samplesPerSecond,
                       DWORD bits);
    HRESULT SetPrimaryFormat(DWORD channels, DWORD samplesPerSecond, DWORD bits);
    HRESULT Get3DListener(IDirectSound3DListener** out);
    // A set of count buffers over a copy of the samples: the first made from the description,
    // the others its duplicates. No set is made when any step fails.
    HRESULT CreateSoundSet(CSoundBufferSet** out, const BYTE* data, DWORD size, const WAVEFORMATEX* format,
                           DWORD flags, const GUID& algorithm3D, DWORD count, BOOL positional);
    void Release();
    IDirectSound8* GetDirectSound() const { return m_pDirectSound; }

private:
    IDirectSound8* m_pDirectSound = nullptr;
};
