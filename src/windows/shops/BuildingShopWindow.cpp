#include "windows/shops/BuildingShopWindow.h"

#include "platform/Messages.h"
#include "windows/shops/ShopHost.h"

#include <cstring>

CBuildingShopWindow::CBuildingShopWindow() : m_Pictures(CWindowPictures::AddTo(*this)) {}

CBuildingShopWindow::~CBuildingShopWindow() = default;

float CBuildingShopWindow::GetTaxRate() const
{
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
        if (wParam == 27) OnEscape();
        return UI_MESSAGE_NOT_CONSUMED;
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}
