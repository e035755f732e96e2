#pragma once
// The strip of status icons under the top bar: one warning icon for the most important condition
// of the own craft, blinking for the ordinary warnings, steady for the flight states.

#include "faces/HudWindows.h"
#include "windows/FacedWindow.h"

#include <array>

class CUIImage;

constexpr int STATUS_ICON_COUNT = 14;

class CStatusIconBar : public CFacedWindow<IStatusIconBar>
{
public:
    CStatusIconBar();
    ~CStatusIconBar() override;

    // Makes the icons and captions once, as children that the scene node's forwarding restores,
    // invalidates and deletes; a delete keeps them for the next create.
    HRESULT InitDeviceObjects() override;
    // Restores the pictures once until the next invalidate.
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    void Render() override;
    void Tick() override;

    void SetBlink(uint32_t bits) override;
    void SetState(uint32_t bits) override { SetStates(bits); }
    void SetStates(uint32_t bits);
    void ClearStates(uint32_t bits) override;

    // The icon of the highest-priority bit of the mask; -1 for none.
    static int GetTopIcon(uint32_t mask);
    // The icon drawn this frame (steady or in the visible part of its blink); -1 for none.
    int VisibleIcon() const;
    // Advances the timers by dt seconds (Tick with the frame's elapsed time).
    void Advance(float dt);

    uint32_t GetStateMask() const { return m_nStateMask; }
    uint32_t GetPendingMask() const { return m_nPendingMask; }

private:
    int m_bRestored = 0;
    std::array<CUIImage*, STATUS_ICON_COUNT> m_pIcons{};
    std::array<CUIImage*, STATUS_ICON_COUNT> m_pCaptions{};
    float m_fPendingDelay = 5.0f;
    float m_fCycleReset = 0.0f;
    float m_fCyclePeriod = 2.0f;
    float m_fVisiblePart = 1.4f;
    float m_fCycleTime = 0.0f;
    uint32_t m_nStateMask = 0;
    uint32_t m_nPendingMask = 0;
    float m_fLastElapsed = 0.0f;
};
