/*
 * Lights and fades the arcs that show where a hit came from, each of them the same picture turned
 * by another angle. InitDeviceObjects makes the arcs and darkens their timers, and
 * RestoreDeviceObjects places them. SetHit fills an arc's timer, Tick runs the timers down, and
 * Render turns what is left into alpha. An arc that has run out keeps its bit in the lit mask
 * until the next Render clears it.
 */
#include "windows/hud/HitDirectionHud.h"

#include "ui/UIImage.h"
#include "windows/hud/GameMainInternal.h"
#include "windows/hud/HudInternal.h"

namespace
{
constexpr float kHitArcStep = -0.7853982f; // 45 degrees against the screen's clockwise direction
} // namespace

CHitDirectionHud::CHitDirectionHud()
{
    m_Timers.fill({1.0f, 1.0f});
}

// The arcs go with the HUD as its children.
CHitDirectionHud::~CHitDirectionHud() = default;

HRESULT CHitDirectionHud::InitDeviceObjects()
{
    for (int i = 0; i < HIT_ARC_COUNT; ++i)
    {
        // The child is made once and kept; a later call only gives it its picture again.
        if (!m_pArcs[i]) m_pArcs[i] = AddNewChild<CUIImage>();
        m_pArcs[i]->SetImageData(FindImage("UA"));
        m_Timers[i] = {0.0f, 0.0f};
    }
    return S_OK;
}

HRESULT CHitDirectionHud::RestoreDeviceObjects()
{
    if (m_bRestored) return S_OK;
    CUIWindow::RestoreDeviceObjects();
    PlaceArcs();
    m_bRestored = 1;
    return S_OK;
}

// Every arc stands at the same place, scaled with the screen width, and turns about the point
// (W / 2, H / 2 - 57 s + 45) of the screen.
void CHitDirectionHud::PlaceArcs()
{
    const int width = gamemain::ScreenWidth();
    const int height = gamemain::ScreenHeight();
    const float s = static_cast<float>(width) / 1024.0f;
    // At 1024 x 768, s is 1 and the arc's corner is (416, 122). The pivot (96, 250) inside the
    // picture then falls on (512, 372), the common centre; arc 2 is turned by -90 degrees.
    const float x = static_cast<float>(width / 2) - 96.0f * s;
    const float y = static_cast<float>(height / 2) - 57.0f * s + 45.0f - 250.0f * s;
    for (int i = 0; i < HIT_ARC_COUNT; ++i)
    {
        CUIImage* arc = m_pArcs[i];
        if (!arc) continue;
        arc->Move(x, y);
        arc->SetScale(s, s);
        arc->Rotate(96.0f * s, 250.0f * s, static_cast<float>(i) * kHitArcStep);
    }
}

HRESULT CHitDirectionHud::InvalidateDeviceObjects()
{
    if (!m_bRestored) return S_OK;
    CUIWindow::InvalidateDeviceObjects();
    m_bRestored = 0;
    return S_OK;
}

void CHitDirectionHud::SetHit(int arc)
{
    if (arc < 0 || arc >= HIT_ARC_COUNT) return;
    m_nLitMask |= 1u << arc;
    m_Timers[arc] = {1.0f, 1.0f};
}

void CHitDirectionHud::ClearHit(int arc)
{
    if (arc < 0 || arc >= HIT_ARC_COUNT) return;
    m_nLitMask &= ~(1u << arc);
    m_Timers[arc] = {0.0f, 0.0f};
}

void CHitDirectionHud::ClearArcs()
{
    for (int i = 0; i < HIT_ARC_COUNT; ++i) ClearHit(i);
}

void CHitDirectionHud::Tick()
{
    Advance(hud::Elapsed());
}

void CHitDirectionHud::Advance(float dt)
{
    for (ARC_TIMER& timer : m_Timers)
        if (timer.fRemaining >= 0.0f) timer.fRemaining -= dt;
}

// With 0.5 s left of 1 s the alpha is 127. The index is not checked here, so it must lie in
// 0..HIT_ARC_COUNT - 1.
int CHitDirectionHud::ArcAlpha(int arc) const
{
    const ARC_TIMER& timer = m_Timers[arc];
    // A zero duration never lights (the dark timer is (0, 0)).
    if (!(timer.fRemaining > 0.0f) || !(timer.fDuration > 0.0f)) return -1;
    return static_cast<int>(timer.fRemaining / timer.fDuration * 255.0f);
}

void CHitDirectionHud::Render()
{
    for (int i = 0; i < HIT_ARC_COUNT; ++i)
    {
        const int alpha = ArcAlpha(i);
        if (alpha < 0)
        {
            ClearHit(i);
            continue;
        }
        CUIImage* arc = m_pArcs[i];
        if (!arc) continue;
        arc->SetColor(static_cast<D3DCOLOR>(alpha) << 24 | 0xFFFFFFu);
        arc->Render();
    }
}
