/*
 * Runs the frame of a scrolling list page: it draws the background, selection, thumb and buttons,
 * and turns mouse messages into a selected entry, a scroll position or a button click.
 * UpdateLayout turns the layout's offsets into screen positions and has to run before drawing or
 * hit tests rely on them. The derived page supplies ScrollSteps and the click handlers and draws
 * its own text. m_nSelected counts entries, not visible rows, so scrolling keeps the selection on
 * the same entry.
 */
#include "windows/social/SocialListPage.h"

#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "interface/Interface.h"
#include "platform/Messages.h"
#include "ui/TextureFont.h"
#include "ui/UIWindow.h"
#include "ui/UiPosition.h"
#include "windows/social/ChatWindowHost.h"

#include <algorithm>

namespace
{
constexpr int kListClickSound = 55;
constexpr int kListRowWidth = 171;
constexpr int kListFrameWidth = 518;
constexpr int kListFrameHeight = 404;
} // namespace

CSocialListPage::CSocialListPage(IChatWindowHost* host, const SOCIAL_LIST_LAYOUT& layout)
    : m_pHost(host ? host : &GetClientChatWindowHost()), m_Layout(layout)
{
}

CSocialListPage::~CSocialListPage()
{
    DeleteDeviceObjects();
}

void CSocialListPage::InitDeviceObjects(const CUIWindow& archiveOwner)
{
    m_pImages = std::make_unique<CSocialImages>(archiveOwner);
    // Two fonts for each row and one more: 9 rows make 19 fonts. They are appended, so
    // DeleteDeviceObjects must run before a second call.
    for (int i = 0; i < m_Layout.rows * 2 + 1; ++i)
    {
        auto font = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 0, 0, 256, 32, 0, 0);
        font->InitDeviceObjects(GetAppDevice());
        m_Fonts.push_back(std::move(font));
    }
}

void CSocialListPage::RestoreDeviceObjects()
{
    if (m_pImages) m_pImages->RestoreDeviceObjects();
    for (auto& font : m_Fonts) font->RestoreDeviceObjects();
}

void CSocialListPage::InvalidateDeviceObjects()
{
    if (m_pImages) m_pImages->InvalidateDeviceObjects();
    for (auto& font : m_Fonts) font->InvalidateDeviceObjects();
}

void CSocialListPage::DeleteDeviceObjects()
{
    m_pImages.reset();
    for (auto& font : m_Fonts) font->DeleteDeviceObjects();
    m_Fonts.clear();
}

void CSocialListPage::UpdateLayout(int x, int y)
{
    m_nX = x;
    m_nY = y;
    m_AddButton.x = x + m_Layout.addButton[0];
    m_AddButton.y = y + m_Layout.addButton[1];
    m_DeleteButton.x = x + m_Layout.deleteButton[0];
    m_DeleteButton.y = y + m_Layout.deleteButton[1];
    m_Thumb.x = x + m_Layout.thumbX;
    m_Thumb.top = y + m_Layout.thumbTop;
    m_Thumb.travel = m_Layout.thumbTravel;
    m_Thumb.grab[0] = x + m_Layout.thumbGrab[0], m_Thumb.grab[1] = y + m_Layout.thumbGrab[1];
    m_Thumb.grab[2] = x + m_Layout.thumbGrab[2], m_Thumb.grab[3] = y + m_Layout.thumbGrab[3];
}

// Gives the visible row under the point, or -1 outside the rows. With the page at y 0 and rowTop
// 198, a pointer at 215 is in row 1, which covers 215 to 231.
int CSocialListPage::RowAt(int px, int py) const
{
    const int left = m_nX + m_Layout.rowLeft;
    if (px < left || px >= left + kListRowWidth) return -1;
    for (int r = 0; r < m_Layout.rows; ++r)
    {
        const int top = m_nY + m_Layout.rowTop + ROW_HEIGHT * r;
        if (py >= top && py < top + ROW_HEIGHT) return r;
    }
    return -1;
}

void CSocialListPage::DrawListFrame(int x, int y)
{
    m_pImages->Draw(m_Layout.background, static_cast<float>(x), static_cast<float>(y));
    // An entry scrolled out of view gets no bar: entry 5 is on row 2 at scroll 3, but on row -1 at
    // scroll 6.
    const int row = m_nSelected - m_nScroll;
    if (m_nSelected >= 0 && row >= 0 && row < m_Layout.rows)
        m_pImages->Draw(m_Layout.selection, static_cast<float>(x + m_Layout.selectionLeft),
                        static_cast<float>(y + m_Layout.selectionTop + ROW_HEIGHT * row));
    m_Thumb.Draw(*m_pImages, m_nScroll, ScrollSteps());
    m_AddButton.Draw(*m_pImages);
    m_DeleteButton.Draw(*m_pImages);
}

int CSocialListPage::ListWndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_pImages) return UI_MESSAGE_NOT_CONSUMED;
    // WM_MOUSEWHEEL gives its point in screen coordinates, unlike the other mouse messages, so the
    // cursor is asked for instead.
    const POINT at = msg == WM_MOUSEWHEEL ? UiCursorPoint() : UiPointOf(lParam);
    const int px = at.x, py = at.y;
    switch (msg)
    {
    case WM_MOUSEMOVE:
        m_AddButton.Hover(*m_pImages, px, py);
        m_DeleteButton.Hover(*m_pImages, px, py);
        return m_Thumb.Follow(px, py, ScrollSteps(), m_nScroll) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
    {
        // Both buttons must see each press to update their pressed flags, so the add button's
        // answer is kept and the delete button is asked first in the test.
        const bool button = m_AddButton.Press(*m_pImages, px, py);
        if (m_DeleteButton.Press(*m_pImages, px, py) || button) return UI_MESSAGE_CONSUMED;
        const int row = RowAt(px, py);
        // A press outside the rows clears the selection; button presses have returned already, so
        // the delete button keeps its target.
        m_nSelected = row < 0 ? -1 : row + m_nScroll;
        if (m_Thumb.Press(*m_pImages, px, py, m_nScroll, ScrollSteps())) return UI_MESSAGE_CONSUMED;
        const bool inFrame = px >= m_nX && px <= m_nX + kListFrameWidth && py >= m_nY && py <= m_nY + kListFrameHeight;
        return inFrame ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONUP:
        if (m_AddButton.Release(*m_pImages, px, py))
        {
            OnAddClicked();
            Host().PlaySound(kListClickSound);
            return UI_MESSAGE_CONSUMED;
        }
        if (m_DeleteButton.Release(*m_pImages, px, py))
        {
            OnDeleteClicked();
            Host().PlaySound(kListClickSound);
            return UI_MESSAGE_CONSUMED;
        }
        return m_Thumb.Release() ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    case WM_MOUSEWHEEL:
    {
        const int* area = m_Layout.wheelArea;
        if (px < m_nX + area[0] || px > m_nX + area[2] || py < m_nY + area[1] || py > m_nY + area[3])
            return UI_MESSAGE_NOT_CONSUMED;
        const int steps = static_cast<int16_t>(HIWORD(wParam)) > 0 ? -1 : 1;
        // Wheel up moves towards the first entry. ScrollSteps must not be negative, or the clamp
        // has no valid range.
        m_nScroll = std::clamp(m_nScroll + steps, 0, ScrollSteps());
        return UI_MESSAGE_CONSUMED;
    }
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}
