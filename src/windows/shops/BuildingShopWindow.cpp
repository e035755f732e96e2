/*
 * Carries the behaviour that shops inside buildings have in common: device state, fonts, the tax
 * rate and the routing of messages. WndProc first asks IsBlockedByBox, then unpacks the pointer
 * position and calls the derived shop's handler, whose result it returns. The restore flag makes
 * repeated restores and invalidates harmless, and deleting invalidates first.
 */
#include "windows/shops/BuildingShopWindow.h"

#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "platform/Messages.h"
#include "ui/TextureFont.h"
#include "windows/shops/ShopHost.h"

#include <cstring>

CBuildingShopWindow::CBuildingShopWindow() : m_Pictures(CWindowPictures::AddTo(*this)) {}

CBuildingShopWindow::~CBuildingShopWindow() = default;

HRESULT CBuildingShopWindow::RestoreDeviceObjects()
{
    if (m_bRestored) return S_OK;
    CUIWindow::RestoreDeviceObjects();
    m_bRestored = 1;
    return S_OK;
}

HRESULT CBuildingShopWindow::InvalidateDeviceObjects()
{
    if (!m_bRestored) return S_OK;
    CUIWindow::InvalidateDeviceObjects();
    m_bRestored = 0;
    return S_OK;
}

HRESULT CBuildingShopWindow::DeleteDeviceObjects()
{
    InvalidateDeviceObjects();
    CUIWindow::DeleteDeviceObjects();
    return S_OK;
}

CTextureFont* CBuildingShopWindow::ShopFont(CTextureFont* font, UINT textureWidth, DWORD fontFlags)
{
    if (!font) font = AddNewChild<CTextureFont>(GetAppFontFaceName(), 9, fontFlags, 1, textureWidth, 32, 0, 0);
    font->InitDeviceObjects(GetAppDevice());
    return font;
}

CBuildingShopWindow::BUY_CANCEL_BUTTONS::CLICKS CBuildingShopWindow::BUY_CANCEL_BUTTONS::Release(bool overBuy,
                                                                                              bool overCancel)
{
    // The clicks are worked out before the pressed flags are cleared, since they depend on them.
    const CLICKS clicks{overBuy && buyPressed, overCancel && cancelPressed};
    // The shop's own steps name no sound for these two; they click as every window's buttons do.
    if (clicks.buy || clicks.cancel) shopwin::PlayClick();
    // Cleared before Hover, which would otherwise show a button under the pointer as still
    // pressed.
    buyPressed = cancelPressed = 0;
    Hover(overBuy, overCancel);
    return clicks;
}

float CBuildingShopWindow::GetTaxRate() const
{
    // The spare window field holds the bits of a float, so they are copied unchanged; a cast would
    // convert the integer's value instead.
    float rate;
    std::memcpy(&rate, &m_nWindowSpare, sizeof(rate));
    return rate;
}

int CBuildingShopWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (IsBlockedByBox()) return UI_MESSAGE_NOT_CONSUMED;
    switch (msg)
    {
    case WM_MOUSEMOVE:
    {
        const POINT at = shopwin::PointOf(lParam);
        return OnMouseMove(at.x, at.y);
    }
    case WM_LBUTTONDOWN:
    {
        const POINT at = shopwin::PointOf(lParam);
        return OnLButtonDown(at.x, at.y);
    }
    case WM_LBUTTONUP:
    {
        const POINT at = shopwin::PointOf(lParam);
        return OnLButtonUp(at.x, at.y);
    }
    case WM_RBUTTONDOWN:
        return OnRButtonDown();
    case WM_MOUSEWHEEL:
        return OnWheel(wParam);
    case WM_KEYDOWN:
        return OnKeyDown(wParam, lParam);
    case WM_CHAR:
        // Character 27 is Escape. It is reported to the shop but still left unconsumed.
        if (wParam == 27) OnEscape();
        return UI_MESSAGE_NOT_CONSUMED;
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}
