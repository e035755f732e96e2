#pragma once
// The equipment panel of the item window: nine equipment slots, a pad that turns the craft
// preview, a blinking hint where the item under the pointer would go, the load gauge with the
// cargo weight, and a close button. Items dragged from the inventory are worn by dropping them on
// their slot; worn items are picked up from their slot.

#include "platform/D3DXMath.h"
#include "ui/UIWindow.h"
#include "windows/RotationPad.h"

#include <array>
#include <memory>

class CItemWindow;
class CTextureFont;
class CUIImage;
class CUIImageButton;

constexpr int EQUIP_HINT_NONE = 99;

class CEquipWindow : public CUIWindow
{
public:
    explicit CEquipWindow(CItemWindow& owner);
    ~CEquipWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;

    void Show(int show, const POINT* at);
    POINT GetPosition() const { return {m_nX, m_nY}; }
    int IsShown() const { return m_bShown; }
    void SetHint(int position);
    int GetHint() const { return m_nHint; }
    float GetHintClock() const { return m_fHintClock; }
    // The hint image's alpha now: 0 while hidden in its blink.
    int HintAlpha() const;
    int HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, int direct);
    // Draws the own craft with what it wears (in a shop, what it tries on) turned by the pad,
    // anchored at the point or at the window's own preview point.
    void RenderPreview(const POINT* at);
    const D3DXMATRIX& GetPreviewMatrix() const { return m_mPreview; }
    // The preview's weapon mounts (0..3) as last drawn.
    const D3DXMATRIX& GetPreviewMount(int slot) const { return m_mMounts[static_cast<size_t>(slot)]; }

    // The slot under a point, -1 for none (open intervals round each corner).
    int SlotAt(POINT point) const;
    static POINT SlotCorner(int position);
    // The preview angles the pad turns.
    float GetYaw() const { return m_fYaw; }
    float GetPitch() const { return m_fPitch; }
    // The load ratio's gauge picture: 0..10.
    static int GaugeIndex(float ratio);
    // The last load text drawn, the percentage (0) or the weights (1) (for tests).
    const char* GetLoadText(int line) const;

private:
    int PadMessage(UINT msg, POINT point);
    void PlaceButton();
    void RenderLoad();
    // The attachment model and the worn weapons with their effects, at the preview's mounts.
    void RenderPreviewFittings(int32_t look, float scale);

    CItemWindow& m_Owner;
    int m_bShown = 0;
    int m_nX = 0;
    int m_nY = 0;
    int m_bDragging = 0;
    POINT m_Grab{};
    std::unique_ptr<CUIImage> m_pBackground;
    std::unique_ptr<CUIImage> m_pBackdrop;
    std::unique_ptr<CUIImage> m_pHint;
    std::unique_ptr<CUIImage> m_pPadIdle;
    std::array<std::array<std::unique_ptr<CUIImage>, 5>, 2> m_pPad;
    std::array<std::unique_ptr<CUIImage>, 11> m_pGauge;
    std::unique_ptr<CTextureFont> m_pFonts[2];
    std::unique_ptr<CUIImageButton> m_pCloseButton;
    int m_nHint = EQUIP_HINT_NONE;
    float m_fHintClock = 0.0f;
    CRotationPad m_Pad;
    float m_fYaw = CRotationPad::kResetYaw;
    float m_fPitch = CRotationPad::kResetPitch;
    D3DXMATRIX m_mPreview{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::array<D3DXMATRIX, 4> m_mMounts{m_mPreview, m_mPreview, m_mPreview, m_mPreview};
};
