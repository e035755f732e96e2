/*
 * Picks one status icon from two bit masks and draws it on the HUD, steadily or blinking. Bits
 * enter the state mask directly, or first wait up to five seconds in the pending mask until
 * Advance merges them. Tick feeds the frame time to Advance, and Render asks VisibleIcon which
 * icon, if any, the masks and the blink clock allow. InitDeviceObjects must run first, since it
 * creates the pictures that Render looks up by icon number.
 */
#include "windows/hud/StatusIconBar.h"

#include "ui/UIImage.h"
#include "windows/hud/GameMainInternal.h"
#include "windows/hud/HudInternal.h"

#include <cstdio>

namespace
{
struct STATUS_ICON_PRIORITY
{
    uint32_t bit;
    int icon;
};

// First match wins: overload before the gauges, the gauges before the flight states.
constexpr STATUS_ICON_PRIORITY kStatusIconPriority[] = {
    {0x100, 8},     {0x80, 7},      {0x40, 6},      {0x1, 0},        {0x2, 1},
    {0x4, 2},       {0x8, 3},       {0x10, 4},      {0x20, 5},       {0x10000, 9},
    {0x20000, 10},  {0x40000, 11},  {0x80000, 12},  {0x100000, 13},
};

// Icons from this index on are flight states, drawn steadily and at once.
constexpr int kStatusFirstSteadyIcon = 9;
constexpr int kStatusCaptionMaxLevel = 11;
} // namespace

CStatusIconBar::CStatusIconBar() = default;
// The icons and captions go with the bar as its children.
CStatusIconBar::~CStatusIconBar() = default;

HRESULT CStatusIconBar::InitDeviceObjects()
{
    char name[32];
    for (int i = 0; i < STATUS_ICON_COUNT; ++i)
    {
        std::snprintf(name, sizeof(name), "us%02d", i);
        if (!m_pIcons[i]) m_pIcons[i] = AddNewChild<CUIImage>();
        m_pIcons[i]->SetImageData(FindImage(name));
        std::snprintf(name, sizeof(name), "us_str%02d", i);
        if (!m_pCaptions[i]) m_pCaptions[i] = AddNewChild<CUIImage>();
        m_pCaptions[i]->SetImageData(FindImage(name));
    }
    return S_OK;
}

HRESULT CStatusIconBar::RestoreDeviceObjects()
{
    if (m_bRestored) return S_OK;
    CUIWindow::RestoreDeviceObjects();
    m_bRestored = 1;
    return S_OK;
}

HRESULT CStatusIconBar::InvalidateDeviceObjects()
{
    if (!m_bRestored) return S_OK;
    CUIWindow::InvalidateDeviceObjects();
    m_bRestored = 0;
    return S_OK;
}

// Only one set of bits can wait at a time, so a set still waiting is merged at once rather than
// lost; the new one then gets its own five seconds.
void CStatusIconBar::SetBlink(uint32_t bits)
{
    if (m_nPendingMask) SetStates(m_nPendingMask);
    m_nPendingMask = bits;
    m_fPendingDelay = 5.0f;
}

void CStatusIconBar::SetStates(uint32_t bits)
{
    m_nStateMask |= bits;
    // Restarts the blink, so a newly set warning begins in its visible part.
    m_fCycleTime = 0.0f;
}

// Clears both masks, so a condition that ended while it was waiting does not surface later.
void CStatusIconBar::ClearStates(uint32_t bits)
{
    m_nStateMask &= ~bits;
    m_nPendingMask &= ~bits;
}

int CStatusIconBar::GetTopIcon(uint32_t mask)
{
    for (const STATUS_ICON_PRIORITY& entry : kStatusIconPriority)
        if (mask & entry.bit) return entry.icon;
    return -1;
}

void CStatusIconBar::Tick()
{
    Advance(hud::Elapsed());
}

void CStatusIconBar::Advance(float dt)
{
    m_fLastElapsed = dt;
    if (m_fCycleTime <= m_fCyclePeriod) m_fCycleTime += dt;
    if (m_fPendingDelay >= 0.0f) m_fPendingDelay -= dt;
    // The clock runs from 0 to 2.0 seconds and starts over; VisibleIcon shows a warning during the
    // first 1.4 of them.
    if (m_fCycleTime > m_fCyclePeriod) m_fCycleTime = m_fCycleReset;
    if (m_nPendingMask && m_fPendingDelay <= 0.0f)
    {
        SetStates(m_nPendingMask);
        m_nPendingMask = 0;
    }
}

int CStatusIconBar::VisibleIcon() const
{
    // A pending flight state is shown without the wait: 0x10000 gives icon 9 at once, while a
    // pending 0x1 gives icon 0 only after the merge.
    const int pending = GetTopIcon(m_nPendingMask);
    if (pending >= kStatusFirstSteadyIcon) return pending;
    const int icon = GetTopIcon(m_nStateMask);
    if (icon < 0 || icon >= kStatusFirstSteadyIcon) return icon;
    return m_fCycleTime <= m_fVisiblePart ? icon : -1;
}

void CStatusIconBar::Render()
{
    if (hud::TutorialRuns() || hud::CityMode() || gamemain::Observing()) return;
    const int icon = VisibleIcon();
    if (icon < 0) return;
    const int x = (gamemain::ScreenWidth() - 311) / 2;
    hud::DrawAt(m_pIcons[icon], x, 53);
    if (hud::OwnLevel() <= kStatusCaptionMaxLevel) hud::DrawAt(m_pCaptions[icon], x, 53);
}
