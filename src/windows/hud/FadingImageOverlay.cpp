/*
 * Shows one archive picture as a timed full-screen fade. InitDeviceObjects reads the picture and
 * marks the overlay active, RestoreDeviceObjects sizes it to the screen, and each tick moves
 * m_nPhase from fade-in through hold to fade-out. The phases share m_fAlpha, which ApplyAlpha
 * writes into the image's colour. When alpha is back at zero, m_bActive drops and IsFinished
 * answers true.
 */
#include "windows/hud/FadingImageOverlay.h"

#include "data/GameData.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "platform/D3D9.h"
#include "platform/Messages.h"
#include "ui/UIImage.h"

#include <algorithm>
#include <cstdio>

namespace
{
constexpr const char* kFadingArchive = ".\\Res-Tex\\steff.tex";
// Frames longer than this (loading) do not advance the fade, so no picture is lost to a stall.
constexpr float kFadingLongestFrame = 0.1f;
constexpr float kFadingDesignWidth = 1024.0f;
constexpr float kFadingDesignHeight = 768.0f;
} // namespace

CFadingImageOverlay::CFadingImageOverlay(int pictureNumber, float holdSeconds, int skippable)
    : m_nPictureNumber(pictureNumber), m_fHold(holdSeconds), m_bSkippable(skippable)
{
}

CFadingImageOverlay::~CFadingImageOverlay()
{
    CFadingImageOverlay::DeleteDeviceObjects();
}

HRESULT CFadingImageOverlay::InitDeviceObjects()
{
    char name[16];
    // The entry name is the number padded to eight digits, so picture 7 is looked up as
    // "00000007".
    std::snprintf(name, sizeof(name), "%08d", m_nPictureNumber);
    {
        CGameData archive;
        archive.SetFile(kFadingArchive, 0, nullptr, 0, 0);
        m_pEntry = archive.ReadEntry(name);
    }
    if (!m_pEntry) return E_FAIL;
    m_pImage = std::make_unique<CUIImage>();
    m_pImage->SetImageData(m_pEntry.get());
    // White with zero alpha matches the starting m_fAlpha, so nothing shows before the first tick.
    m_pImage->SetColor(0x00FFFFFF);
    m_bActive = 1;
    return S_OK;
}

HRESULT CFadingImageOverlay::RestoreDeviceObjects()
{
    if (m_bRestored || !m_pImage) return S_OK;
    m_pImage->RestoreDeviceObjects();
    // Each axis scales on its own: 1920 by 1080 gives 1.875 and 1.40625, which widens the picture.
    m_pImage->SetScale(static_cast<float>(GetAppBackBufferWidth()) / kFadingDesignWidth,
                       static_cast<float>(GetAppBackBufferHeight()) / kFadingDesignHeight);
    m_pImage->Move(0.0f, 0.0f);
    m_bRestored = 1;
    return S_OK;
}

HRESULT CFadingImageOverlay::InvalidateDeviceObjects()
{
    if (m_bRestored && m_pImage) m_pImage->InvalidateDeviceObjects();
    m_bRestored = 0;
    return S_OK;
}

HRESULT CFadingImageOverlay::DeleteDeviceObjects()
{
    if (m_pImage) m_pImage->InvalidateDeviceObjects();
    m_bRestored = 0;
    // The image was given a raw pointer to the entry, so it goes first.
    m_pImage.reset();
    m_pEntry.reset();
    m_bActive = 0;
    return S_OK;
}

// Fog, lighting and depth would tint or hide the picture.
void CFadingImageOverlay::Render()
{
    if (!m_pImage) return;
    if (IDirect3DDevice9* device = GetAppDevice())
        for (const D3DRENDERSTATETYPE state : {D3DRS_FOGENABLE, D3DRS_LIGHTING, D3DRS_ZENABLE})
            device->SetRenderState(state, FALSE);
    m_pImage->Render();
}

void CFadingImageOverlay::ApplyAlpha()
{
    // The fraction is cut off: alpha 0.5 gives 127, hence colour 0x7FFFFFFF.
    if (m_pImage) m_pImage->SetColor((static_cast<D3DCOLOR>(m_fAlpha * 255.0f) << 24) | 0x00FFFFFF);
}

void CFadingImageOverlay::Tick()
{
    TickElapsed(GetAppElapsedTime());
}

void CFadingImageOverlay::TickElapsed(float elapsed)
{
    if (elapsed > kFadingLongestFrame) return;
    switch (m_nPhase)
    {
    case 0:
        m_fAlpha = std::min(m_fAlpha + elapsed, 1.0f);
        ApplyAlpha();
        if (m_fAlpha >= 1.0f) m_nPhase = 1;
        break;
    case 1:
        // A skipped long frame does not shorten the hold either.
        m_fHold -= elapsed;
        if (m_fHold < 0.0f) m_nPhase = 2;
        break;
    default:
        m_fAlpha = std::max(m_fAlpha - elapsed, 0.0f);
        ApplyAlpha();
        if (m_fAlpha <= 0.0f) m_bActive = 0;
        break;
    }
}

int CFadingImageOverlay::WndProc(UINT msg, WPARAM, LPARAM)
{
    // Alpha is kept, so a skip at 0.4 fades out in 0.4 seconds.
    if (m_bSkippable && (msg == WM_KEYDOWN || msg == WM_LBUTTONDOWN)) m_nPhase = 2;
    return 1;
}
