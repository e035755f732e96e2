/*
 * Shows one of two pictures near the top of the screen for three seconds, fading it in and out.
 * Show picks the picture and restarts the countdown, Tick runs it down by the elapsed time, and
 * Render derives the opacity from what remains.
 */
#include "windows/hud/RespawnNotice.h"

#include "ui/UIImage.h"
#include "windows/hud/GameMainInternal.h"
#include "windows/hud/HudInternal.h"

namespace
{
constexpr float kRespawnNoticeSeconds = 3.0f;
constexpr float kRespawnNoticeFade = 0.5f;
} // namespace

CRespawnNotice::CRespawnNotice() : m_Pictures(CWindowPictures::AddTo(*this)) {}
CRespawnNotice::~CRespawnNotice() = default;

HRESULT CRespawnNotice::InitDeviceObjects()
{
    // Slot 0 stays unused so that the number given to Show is the index.
    m_Pictures.Add(m_pPictures[1], "ustelsuc");
    m_Pictures.Add(m_pPictures[2], "usteldes");
    return S_OK;
}

HRESULT CRespawnNotice::DeleteDeviceObjects()
{
    CFacedWindow::DeleteDeviceObjects();
    // The base call comes first; clearing the pointer then keeps Render from using a picture after
    // deletion.
    m_pCurrent = nullptr;
    return S_OK;
}

void CRespawnNotice::Show(int image)
{
    m_pCurrent = image == 1 || image == 2 ? m_pPictures[image] : nullptr;
    m_fDisplayTime = kRespawnNoticeSeconds;
}

void CRespawnNotice::Tick()
{
    Advance(hud::Elapsed());
}

void CRespawnNotice::Advance(float dt)
{
    m_fDisplayTime = m_fDisplayTime > 0.0f ? m_fDisplayTime - dt : 0.0f;
    if (m_fDisplayTime < 0.0f) m_fDisplayTime = 0.0f;
}

// Fade in for the first half second, full until half a second before the end, then fade out.
int CRespawnNotice::CurrentAlpha() const
{
    // -1 means nothing to show, as 0 is a valid opacity on the first frame. With 2.75 seconds
    // left, 0.25 have passed and the result is 127.
    if (!(m_fDisplayTime > 0.0f)) return -1;
    const float shown = kRespawnNoticeSeconds - m_fDisplayTime;
    float strength = 1.0f;
    if (shown < kRespawnNoticeFade)
        strength = shown / kRespawnNoticeFade;
    else if (m_fDisplayTime < kRespawnNoticeFade)
        strength = m_fDisplayTime / kRespawnNoticeFade;
    return static_cast<int>(strength * 255.0f);
}

void CRespawnNotice::Render()
{
    const int alpha = CurrentAlpha();
    if (alpha < 0 || !m_pCurrent) return;
    m_pCurrent->SetColor(static_cast<D3DCOLOR>(alpha) << 24 | 0xFFFFFFu);
    hud::DrawAt(m_pCurrent, (gamemain::ScreenWidth() - m_pCurrent->GetImgWidth()) / 2, 150);
}
