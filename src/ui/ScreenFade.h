#pragma once
// The interface's full-screen fade: a quad of one colour over the whole frame whose alpha runs
// from 1 down to 0 over a given time.

#include "platform/D3DTypes.h"
#include "platform/Types.h"

class IDirect3DDevice9;

class CScreenFade
{
public:
    // Mode 1 fades in (the colour thins away), mode 0 fades out (the colour thickens). The alpha
    // starts at 1.
    void SetFade(int mode, float duration, D3DCOLOR colour);
    // Nothing is drawn until the next SetFade.
    void Clear();
    // A frame of 0.3 s or more is a stall, not time the player saw: the fade waits for it.
    void Tick(float elapsed);
    // Draws the quad over the device's viewport, leaving the device's states as it found them.
    void Render(IDirect3DDevice9* device) const;
    float GetAlpha() const { return m_fAlpha; }

private:
    // The quad's alpha, 0 to 255.
    DWORD GetDrawnAlpha() const;

    int m_nMode = 1;
    float m_fDuration = 1.0f;
    D3DCOLOR m_dwColour = 0;
    float m_fAlpha = 0.0f;
};
