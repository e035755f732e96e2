#pragma once
// The hit-direction display: eight arcs around a point just below the screen centre, one per
// 45-degree sector; a hit lights its arc at full strength, fading out over one second.

#include "faces/HudWindows.h"
#include "windows/FacedWindow.h"

#include <array>

class CUIImage;

constexpr int HIT_ARC_COUNT = 8;

class CHitDirectionHud : public CFacedWindow<IHitDirectionHud>
{
public:
    CHitDirectionHud();
    ~CHitDirectionHud() override;

    // Makes the arcs once, as children that the scene node's forwarding restores, invalidates and
    // deletes; a delete keeps them for the next create.
    HRESULT InitDeviceObjects() override;
    // Restores the arcs once until the next invalidate, and places them.
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    void Render() override;
    void Tick() override;

    void SetHit(int arc) override;
    void ClearHit(int arc);
    void ClearArcs() override;

    // Alpha (0..255) of an arc drawn now; -1 for a dark arc.
    int ArcAlpha(int arc) const;
    uint32_t GetLitMask() const { return m_nLitMask; }
    // Advances the fades by dt seconds.
    void Advance(float dt);

private:
    void PlaceArcs();

    struct ARC_TIMER
    {
        float fRemaining;
        float fDuration;
    };
    BYTE m_bRestored = 0;
    std::array<CUIImage*, HIT_ARC_COUNT> m_pArcs{};
    uint32_t m_nLitMask = 0;
    std::array<ARC_TIMER, HIT_ARC_COUNT> m_Timers;
};
