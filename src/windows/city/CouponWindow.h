#pragma once
// The coupon window: during a coupon event the pilot types a code (at most 30 bytes) and sends
// it with the event's first word; the field server checks it and delivers the item.

#include "faces/CityWindows.h"
#include "ui/UIWindow.h"

class CTextureFont;
class CUIImage;
class CUIImageButton;

constexpr int COUPON_WINDOW_WIDTH = 307;
constexpr int COUPON_WINDOW_HEIGHT = 183;
constexpr int COUPON_CODE_LIMIT = 30;

class CCouponWindow : public CUIWindow, public ICouponWindow, public IWindow
{
public:
    CCouponWindow();
    ~CCouponWindow() override;

    // Makes the buttons, the picture and the font once, as children that the scene node's
    // forwarding restores, invalidates and deletes; a delete keeps them for the next create.
    HRESULT InitDeviceObjects() override;
    // Places the buttons by their restored pictures.
    HRESULT RestoreDeviceObjects() override;
    void Render() override;
    void Tick() override {}
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL IsShown() const override { return m_bShown; }
    // Every show and hide empties the code and switches the text input with the window.
    void SetShown(BOOL shown) override;

    void SetPosition(int x, int y);
    void SetEventInfo(std::span<const uint8_t> event) override;
    void HideAt(int32_t x, int32_t y) override;
    // Sends the typed code; nothing when none was typed.
    void SendCoupon();
    // The typed code followed by the caret.
    const char* GetCodeText() const { return m_szCode; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    // The running event's two words (0 or 1), which a sent code carries.
    uint32_t GetEventWord(int index) const { return m_nEvent[index & 1]; }

private:
    void ResetCode();
    void TakeTypedText();

    BOOL m_bShown = FALSE;
    CUIImageButton* m_pOkButton = nullptr;
    CUIImageButton* m_pCancelButton = nullptr;
    CUIImage* m_pBackground = nullptr;
    CTextureFont* m_pFont = nullptr;
    int m_nX = 0, m_nY = 0;
    char m_szCode[COUPON_CODE_LIMIT + 2] = "_";
    uint32_t m_nEvent[2] = {};
};
