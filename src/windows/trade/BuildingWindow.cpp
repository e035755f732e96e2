/*
 * Turns raw mouse messages into points in the interface's coordinates, hands them to the derived
 * window's handlers, and keeps the state of the bottom row's buttons as the pointer moves.
 */
#include "windows/trade/BuildingWindow.h"

#include "platform/Messages.h"
#include "ui/UiPosition.h"
#include "windows/trade/TradeHost.h"

namespace
{
constexpr int kBuildingButtonWidth = 35;
} // namespace

CBuildingWindow::CBuildingWindow() : m_Pictures(CWindowPictures::AddTo(*this)) {}

CBuildingWindow::~CBuildingWindow() = default;

int CBuildingWindow::DispatchPointer(UINT msg, LPARAM lParam)
{
    if (msg != WM_MOUSEMOVE && msg != WM_LBUTTONDOWN && msg != WM_LBUTTONUP) return UI_MESSAGE_NOT_CONSUMED;
    // The halves are read as signed, so a point left of or above the origin stays negative: 0xFFFF
    // is -1, not 65535.
    POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    AdjustUiPosition(&point);
    if (msg == WM_MOUSEMOVE)
    {
        OnMouseMove(point);
        return UI_MESSAGE_NOT_CONSUMED;
    }
    return msg == WM_LBUTTONDOWN ? OnLButtonDown(point) : OnLButtonUp(point);
}

bool CBuildingWindow::IsOnButton(POINT point, int left)
{
    const int height = tradewin::ScreenHeight();
    return height - 215 < point.y && point.y < height - 199 && left < point.x && point.x < left + kBuildingButtonWidth;
}

void CBuildingWindow::HoverButton(int& state, POINT point, int left)
{
    // Leaving the button drops a press; coming back only lights it.
    if (IsOnButton(point, left))
        state = state == BUTTON_PRESSED ? BUTTON_PRESSED : 0;
    else
        state = BUTTON_AT_REST;
}
