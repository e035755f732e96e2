/*
 * Covers the viewport with one blended quad whose opacity follows a timer. SetFade starts the
 * timer value at 1, Tick runs it down to 0, and GetDrawnAlpha turns it into opacity according to
 * the mode. Render only reads that state, so the speed of a fade depends on Tick alone.
 */
#include "ui/ScreenFade.h"

#include "platform/D3D9.h"
#include "ui/DeviceStates.h"

#include <algorithm>
#include <iterator>

namespace
{
constexpr float kStalledFrameSeconds = 0.3f;

// The member order must match D3DFVF_FADE: transformed position with rhw, then diffuse colour.
// Five 4-byte members make the 20 bytes also passed as the stride.
struct FADE_VERTEX
{
    float x, y, z, rhw;
    D3DCOLOR colour;
};
static_assert(sizeof(FADE_VERTEX) == 20);
constexpr DWORD D3DFVF_FADE = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

// What the quad needs of the device: blended by its own alpha, over everything, untextured.
constexpr RENDER_STATE_VALUE kFadeRenderStates[] = {
    {D3DRS_ALPHABLENDENABLE, TRUE},
    {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    {D3DRS_ALPHATESTENABLE, FALSE},
    {D3DRS_ZENABLE, FALSE},
    {D3DRS_ZWRITEENABLE, FALSE},
    {D3DRS_FOGENABLE, FALSE},
    {D3DRS_CULLMODE, D3DCULL_NONE},
};
// Colour and alpha both come straight from the vertex, so a texture still bound to stage 0 does
// not tint the quad.
constexpr STAGE_STATE_VALUE kFadeStageStates[] = {
    {0, D3DTSS_COLOROP, D3DTOP_SELECTARG1},
    {0, D3DTSS_COLORARG1, D3DTA_DIFFUSE},
    {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
    {0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE},
};
} // namespace

void CScreenFade::SetFade(int mode, float duration, D3DCOLOR colour)
{
    m_nMode = mode;
    m_fDuration = duration;
    m_dwColour = colour;
    m_fAlpha = 1.0f;
}

void CScreenFade::Clear()
{
    // The mode must be 1 here: a value of 0 in mode 0 means full cover, not an empty screen.
    m_nMode = 1;
    m_fAlpha = 0.0f;
}

void CScreenFade::Tick(float elapsed)
{
    // This test comes first, so even a fade of no length waits for a normal frame. Over 2 seconds,
    // a 0.1 second frame takes off 0.05.
    if (elapsed >= kStalledFrameSeconds) return;
    // A fade of no length is over at once.
    m_fAlpha = m_fDuration > 0.0f ? std::max(0.0f, m_fAlpha - elapsed / m_fDuration) : 0.0f;
}

DWORD CScreenFade::GetDrawnAlpha() const
{
    // A finished mode 0 fade stays fully opaque until SetFade or Clear. At 0.25 left, mode 0 gives
    // 0.75 * 255, cut to 191.
    const float alpha = m_nMode == 1 ? m_fAlpha : 1.0f - m_fAlpha;
    return static_cast<DWORD>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
}

void CScreenFade::Render(IDirect3DDevice9* device) const
{
    const DWORD alpha = GetDrawnAlpha();
    if (device == nullptr || alpha == 0) return;
    D3DVIEWPORT9 viewport{};
    if (FAILED(device->GetViewport(&viewport))) return;

    const float left = static_cast<float>(viewport.X);
    const float top = static_cast<float>(viewport.Y);
    const float right = left + static_cast<float>(viewport.Width);
    const float bottom = top + static_cast<float>(viewport.Height);
    // The caller's own alpha byte is dropped: alpha 0x80 with 0xFF102030 gives 0x80102030.
    const D3DCOLOR colour = (alpha << 24) | (m_dwColour & 0x00FFFFFF);
    const FADE_VERTEX quad[4] = {
        {left, top, 0.0f, 1.0f, colour},
        {right, top, 0.0f, 1.0f, colour},
        {left, bottom, 0.0f, 1.0f, colour},
        {right, bottom, 0.0f, 1.0f, colour},
    };

    DWORD savedRenderStates[std::size(kFadeRenderStates)];
    DWORD savedStageStates[std::size(kFadeStageStates)];
    DWORD savedFvf = 0;
    for (size_t i = 0; i < std::size(kFadeRenderStates); ++i)
    {
        // Each old value is read before it is overwritten and kept at its table index, which the
        // restoring loops below rely on.
        device->GetRenderState(kFadeRenderStates[i].state, &savedRenderStates[i]);
        device->SetRenderState(kFadeRenderStates[i].state, kFadeRenderStates[i].value);
    }
    for (size_t i = 0; i < std::size(kFadeStageStates); ++i)
    {
        const STAGE_STATE_VALUE& row = kFadeStageStates[i];
        device->GetTextureStageState(row.stage, row.state, &savedStageStates[i]);
        device->SetTextureStageState(row.stage, row.state, row.value);
    }
    device->GetFVF(&savedFvf);
    device->SetFVF(D3DFVF_FADE);

    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(FADE_VERTEX));

    device->SetFVF(savedFvf);
    for (size_t i = 0; i < std::size(kFadeStageStates); ++i)
        device->SetTextureStageState(kFadeStageStates[i].stage, kFadeStageStates[i].state,
                                     savedStageStates[i]);
    for (size_t i = 0; i < std::size(kFadeRenderStates); ++i)
        device->SetRenderState(kFadeRenderStates[i].state, savedRenderStates[i]);
}
