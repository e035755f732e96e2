/*
 * Holds what the owner's and the visitor's shop windows have in common: hit testing of the
 * controls, scrolling of the list and the item tooltip. Control positions are offsets from the
 * left edge of a centred 720-pixel strip and from the bottom of the screen, so they are worked out
 * again on every call. Scrolling keeps two values in step, the first visible row and the thumb's
 * pixel offset; a drag derives the row from the thumb, while the wheel and an appended row derive
 * the thumb from the row.
 */
#include "windows/bazaar/BazaarWindow.h"

#include "core/ColorText.h"
#include "faces/Faces.h"
#include "faces/ItemWindows.h"
#include "faces/SocialWindows.h"
#include "platform/Messages.h"
#include "ui/TextureFont.h"
#include "windows/items/ItemWindowHost.h"

#include <cstdio>
#include <string>

namespace
{
// Both edges count as inside. The bounds come as left, right, top, bottom, not as two corner
// points.
bool BazaarInside(int x, int y, int left, int right, int top, int bottom)
{
    return x >= left && x <= right && y >= top && y <= bottom;
}

bool BazaarStrictlyInside(int x, int y, int left, int right, int top, int bottom)
{
    return x > left && x < right && y > top && y < bottom;
}
} // namespace

bool BazaarChatLineTakesInput()
{
    const IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>();
    return chat && chat->IsInputOpen();
}

std::string BazaarGroupedNumber(long long value)
{
    return InsertThousandsSeparators(std::to_string(value), 3, ',');
}

// A kind other than BAZAAR_TYPE_BUY becomes a sell shop, so m_nKind holds one of two values
// whatever the caller passes.
CBazaarWindow::CBazaarWindow(int kind, int role)
    : m_nKind(kind == BAZAAR_TYPE_BUY ? BAZAAR_TYPE_BUY : BAZAAR_TYPE_SELL), m_nRole(role)
{
    itemwin::BringToFront(BAZAAR_LAYER);
}

CBazaarWindow::~CBazaarWindow() = default;

int CBazaarWindow::Left() const
{
    return (itemwin::ScreenWidth() - 720) / 2;
}

int CBazaarWindow::Bottom() const
{
    return itemwin::ScreenHeight();
}

// The meaning of a depends on the control: a screen row (36 pixels each), a tab index (46 pixels
// each) or, for the thumb, its pixel offset. Some areas overlap, so the caller's choice and order
// of tests matter: the row button lies within its row, and the exit button shares pixels with both
// start and stop.
int CBazaarWindow::HitTest(int x, int y, int control, int a) const
{
    const int L = Left();
    const int H = Bottom();
    const int W = itemwin::ScreenWidth();
    const int r = BAZAAR_ROW_HEIGHT * a;
    switch (control)
    {
    case BAZAAR_HIT_BUY_AMOUNT: return BazaarStrictlyInside(x, y, L + 623, L + 687, H - 387 + r, H - 374 + r);
    case BAZAAR_HIT_ROW_BUTTON: return BazaarInside(x, y, L + 691, L + 727, H - 395 + r, H - 376 + r);
    case BAZAAR_HIT_EXIT: return BazaarInside(x, y, L + 703, L + 751, H - 212, H - 193);
    case BAZAAR_HIT_ICONS: return BazaarInside(x, y, L + 445, L + 473, H - 404, H - 224);
    case BAZAAR_HIT_SELL_AMOUNT: return BazaarStrictlyInside(x, y, L + 642, L + 687, H - 387 + r, H - 374 + r);
    case BAZAAR_HIT_KIND_CHOOSER: return BazaarStrictlyInside(x, y, L + 481, L + 581, H - 402 + r, H - 389 + r);
    case BAZAAR_HIT_ITEM_CHOOSER: return BazaarStrictlyInside(x, y, L + 481, L + 581, H - 388 + r, H - 375 + r);
    case BAZAAR_HIT_BUY_COUNT: return BazaarStrictlyInside(x, y, L + 602, L + 677, H - 402 + r, H - 389 + r);
    case BAZAAR_HIT_BUY_PRICE: return BazaarStrictlyInside(x, y, L + 601, L + 676, H - 388 + r, H - 375 + r);
    case BAZAAR_HIT_SELL_PRICE: return BazaarStrictlyInside(x, y, L + 601, L + 668, H - 402 + r, H - 389 + r);
    case BAZAAR_HIT_SELL_COUNT: return BazaarStrictlyInside(x, y, L + 503, L + 570, H - 388 + r, H - 375 + r);
    case BAZAAR_HIT_BODY: return BazaarInside(x, y, L + 424, L + 763, H - 455, H - 180);
    case BAZAAR_HIT_TAB: return BazaarInside(x, y, L + 435 + 46 * a, L + 481 + 46 * a, H - 425, H - 411);
    case BAZAAR_HIT_THUMB: return BazaarInside(x, y, L + 736, L + 747, H - 403 + a, H - 365 + a);
    case BAZAAR_HIT_THUMB_LEFT: return BazaarInside(x, y, L + 735, L + 746, H - 403 + a, H - 365 + a);
    case BAZAAR_HIT_PANEL: return BazaarInside(x, y, L + 435, L + 751, H - 425, H - 217);
    case BAZAAR_HIT_START: return BazaarInside(x, y, L + 677, L + 713, H - 212, H - 193);
    case BAZAAR_HIT_STOP: return BazaarInside(x, y, L + 716, L + 752, H - 212, H - 193);
    case BAZAAR_HIT_ROW: return BazaarInside(x, y, L + 441, L + 731, H - 404 + r, H - 368 + r);
    case BAZAAR_HIT_TITLE: return BazaarInside(x, y, L + 473, L + 666, H - 212, H - 194);
    case BAZAAR_HIT_LIST: return BazaarStrictlyInside(x, y, L + 441, L + 731, H - 404, H - 224);
    case BAZAAR_HIT_COLLAPSE: return BazaarStrictlyInside(x, y, L + 740, L + 750, H - 450, H - 438);
    case BAZAAR_HIT_BAR: return BazaarStrictlyInside(x, y, W - 210, W, H - 57, H - 39);
    default: return 0;
    }
}

int CBazaarWindow::GetScrollRange() const
{
    return m_nRowCount > m_nVisibleRows ? m_nRowCount - m_nVisibleRows : 0;
}

int CBazaarWindow::ThumbToRow(float thumbOffset) const
{
    // The factor is 1 / BAZAAR_THUMB_TRACK and has to change with it. With 16 rows and 5 visible
    // the range is 11, so a thumb offset of 72 gives 5.5, cut to row 5.
    return static_cast<int>(static_cast<float>(GetScrollRange()) * thumbOffset * 0.006993007f);
}

int CBazaarWindow::RowToThumb(int firstRow) const
{
    const int range = GetScrollRange();
    // The check on range also prevents a division by zero when the rows all fit. With a range of
    // 11, row 4 puts the thumb at 4 * 143 / 11 = 52.
    return range > 0 ? firstRow * BAZAAR_THUMB_TRACK / range : 0;
}

void CBazaarWindow::ScrollToEnd()
{
    m_nFirstRow = GetScrollRange();
    // A list that fits has no end to scroll to, so its thumb stays at the top.
    m_nThumbOffset = m_nFirstRow > 0 ? BAZAAR_THUMB_TRACK : 0;
}

void CBazaarWindow::ScrollToTop()
{
    m_nFirstRow = 0;
    m_nThumbOffset = 0;
}

void CBazaarWindow::DrawEditText(CTextureFont* font, int x, int y, DWORD colour, const char* text)
{
    if (!font) return;
    char caret[160];
    // Text beyond 158 bytes is cut and loses the caret, since the buffer also holds the underscore
    // and the terminator.
    std::snprintf(caret, sizeof(caret), "%s_", text ? text : "");
    font->DrawText(static_cast<float>(x), static_cast<float>(y), colour, caret);
}

void CBazaarWindow::ShowItemTooltip(CItem* item, int x, int y)
{
    // Repeated moves over one item stop here, so the tooltip is neither requested again nor moved
    // until the item changes.
    if (item == m_pTooltipItem) return;
    if (IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>()) items->ShowItemToolTip(item, x, y);
    m_pTooltipItem = item;
}

void CBazaarWindow::HideItemPopup()
{
    m_pTooltipItem = nullptr;
    // The null goes out unconditionally; ShowItemTooltip(nullptr) would return early if no row
    // here had set a tooltip.
    if (IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>()) items->ShowItemToolTip(nullptr, 0, 0);
}

int CBazaarWindow::RowAtY(int y, int entries) const
{
    // The division truncates toward zero, so a y slightly above the list would still yield the
    // first row; callers have to check that y is inside the list. With a screen height of 768, y =
    // 440 gives 76 / 36 = 2 rows below the first.
    const int row = m_nFirstRow + (y - Bottom() + 404) / BAZAAR_ROW_HEIGHT;
    if (m_nFirstRow > entries || row < 0 || row >= entries) return -1;
    return row;
}

int CBazaarWindow::HandleScroll(UINT msg, WPARAM wParam, POINT p, int thumbLeft, int thumbRight)
{
    const int H = Bottom();
    const int L = Left();
    switch (msg)
    {
    case WM_LBUTTONDOWN:
        if (!HitTest(p.x, p.y, BAZAAR_HIT_THUMB, m_nThumbOffset)) return 0;
        m_bThumbDragging = 1;
        // Stores how far below the thumb's top the press landed, so the thumb doesn't jump to the
        // pointer. At height 768 with offset 20 the thumb's top is 385, and a press at 395 stores
        // 10.
        m_nScrollGrab = p.y - H - m_nThumbOffset + 403;
        return 1;
    case WM_MOUSEMOVE:
    {
        // Outside the column the drag merely pauses; the flag stays set until the button is
        // released.
        if (!m_bThumbDragging || p.x < L + thumbLeft || p.x > L + thumbRight) return 0;
        const int at = p.y - m_nScrollGrab;
        if (at < H - 403)
            ScrollToTop();
        else if (at > H - 403 + BAZAAR_THUMB_TRACK)
            ScrollToEnd();
        else
        {
            m_nThumbOffset = at - (H - 403);
            m_nFirstRow = ThumbToRow(static_cast<float>(m_nThumbOffset));
        }
        return 0;
    }
    case WM_LBUTTONUP: m_bThumbDragging = 0; return 0;
    case WM_MOUSEWHEEL:
    {
        if (!HitTest(p.x, p.y, BAZAAR_HIT_LIST, 0)) return 0;
        // The cast to short keeps the sign of the wheel delta. One message moves one row, whatever
        // the size of the delta.
        const int delta = static_cast<short>(HIWORD(wParam));
        const int row = m_nFirstRow + (delta < 0 ? 1 : -1);
        if (row >= GetScrollRange())
            ScrollToEnd();
        else if (row <= 0)
            ScrollToTop();
        else
        {
            m_nFirstRow = row;
            m_nThumbOffset = RowToThumb(row);
        }
        return 1;
    }
    default: return 0;
    }
}

void CBazaarWindow::FollowAppendedRow(int rows)
{
    // rows already includes the new one: with the first row at 0, the sixth row moves the list to
    // 1, while a fifth still fits.
    if (m_nFirstRow + BAZAAR_VISIBLE_ROWS >= rows) return;
    ++m_nFirstRow;
    if (m_nFirstRow > GetScrollRange())
        ScrollToEnd();
    else
        m_nThumbOffset = RowToThumb(m_nFirstRow);
}
