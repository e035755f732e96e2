#pragma once
// Effect sounds, the sound archive and the background music.
// Least form until sound is built: silent.

#include "platform/Types.h"

class CSoundManager
{
public:
    virtual ~CSoundManager() = default;
    HRESULT Init() { return S_OK; }
    void Cleanup() {}
};
