/*
 * Scrolling is held as two linked values, the first shown row and the thumb's pixel offset, and a
 * change of one sets the other: dragging goes from offset to row, the wheel from row to offset.
 * Both are measured against the range set by SetRows and the travel set by SetThumbTrack. Mouse
 * messages change that pair and the hover row, and RenderList draws from them. The image names
 * must be set before InitDeviceObjects looks the pictures up, and RestoreList then supplies the
 * background size that the wheel test needs.
 */
#include "ui/ScrollTextList.h"

#include "core/GbkText.h"
#include "faces/UiServices.h"
#include "platform/Messages.h"
#include "ui/ImageSources.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "ui/UiPosition.h"

namespace
{
constexpr COLORREF kScrollListTextColour = 0x00FFFFFF;
constexpr int kScrollThumbGrabMargin = 5;

void ScrollListDrawAt(CUIImage* image, int x, int y)
{
    DrawImageAt(image, static_cast<float>(x), static_cast<float>(y));
}
} // namespace

CScrollTextList::CScrollTextList(CUIWindow* /*owner: draws and restores it*/, CGameData* archive)
{
    SetGameData(archive);
}

CScrollTextList::~CScrollTextList() = default;

void CScrollTextList::SetImageNames(const char* background, const char* highlight, const char* thumb)
{
    CopyGbkText(m_szBackgroundName, sizeof(m_szBackgroundName), background ? background : "");
    CopyGbkText(m_szHighlightName, sizeof(m_szHighlightName), highlight ? highlight : "");
    CopyGbkText(m_szThumbName, sizeof(m_szThumbName), thumb ? thumb : "");
}

HRESULT CScrollTextList::InitDeviceObjects()
{
    m_pBackground = MakeImage(FindImage(m_szBackgroundName));
    m_pHighlight = MakeImage(FindImage(m_szHighlightName));
    m_pThumb = MakeImage(FindImage(m_szThumbName));
    m_pFont = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 0, 0, 202, 32, 0, 0);
    m_pFont->InitDeviceObjects(g_pD3DDevice);
    return S_OK;
}

HRESULT CScrollTextList::RestoreList()
{
    for (CUIImage* image : {m_pBackground.get(), m_pHighlight.get(), m_pThumb.get()})
        if (image) image->RestoreDeviceObjects();
    if (m_pFont) m_pFont->RestoreDeviceObjects();
    if (m_pHighlight)
    {
        m_nHighlightWidth = m_pHighlight->GetImgWidth();
        m_nHighlightHeight = m_pHighlight->GetImgHeight();
    }
    // Until a size is set, InBackground accepts only the list's corner point, so the wheel has no
    // effect elsewhere.
    if (m_pBackground) SetBackgroundSize(m_pBackground->GetImgWidth(), m_pBackground->GetImgHeight());
    return S_OK;
}

HRESULT CScrollTextList::InvalidateList()
{
    for (CUIImage* image : {m_pBackground.get(), m_pHighlight.get(), m_pThumb.get()})
        if (image) image->InvalidateDeviceObjects();
    if (m_pFont) m_pFont->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CScrollTextList::DeleteList()
{
    // Loops over the addresses of the owning pointers, so that reset empties the members
    // themselves and a second call finds nothing to release.
    for (auto* image : {&m_pBackground, &m_pHighlight, &m_pThumb})
    {
        if (*image) (*image)->InvalidateDeviceObjects();
        image->reset();
    }
    if (m_pFont) m_pFont->DeleteDeviceObjects();
    m_pFont.reset();
    m_Entries.clear();
    return S_OK;
}

void CScrollTextList::AddEntry(int value, const char* text)
{
    TEXT_LIST_ENTRY entry;
    entry.nValue = value;
    CopyGbkText(entry.szText, sizeof(entry.szText), text ? text : "");
    m_Entries.push_back(entry);
}

void CScrollTextList::SetRows(int count, int visibleRows, int rowWidth, int rowHeight)
{
    m_nCount = count;
    m_nVisibleRows = visibleRows;
    m_nRowWidth = rowWidth;
    m_nRowHeight = rowHeight;
    // The range comes from count, not from the entries added, so the two have to agree. 12 rows
    // with 5 visible give 7; when all rows fit, the result can be negative, which HighestFirstRow
    // reads as 0.
    m_nHighestFirstRow = count - visibleRows;
}

void CScrollTextList::SetThumbTrack(int xOffset, int yOffset, int trackLength, int thumbWidth, int thumbHeight)
{
    m_nThumbXOffset = xOffset;
    m_nThumbYOffset = yOffset;
    m_nThumbWidth = thumbWidth;
    m_nThumbHeight = thumbHeight;
    // The thumb is centred on xOffset. The offsets are stored as well, so that Move can work out
    // the same place from a new corner.
    m_nThumbX = m_nX + xOffset - thumbWidth / 2;
    m_nThumbTop = m_nY + yOffset;
    // The thumb's top can move by the track less the thumb itself: a track of 100 and a thumb of
    // 20 leave 80 pixels.
    m_nThumbTravel = trackLength - thumbHeight;
}

// Also scrolls back to the first row, so moving a list that is in use loses its scroll position.
void CScrollTextList::Move(int x, int y)
{
    m_nX = x;
    m_nY = y;
    m_nThumbX = x + m_nThumbXOffset - m_nThumbWidth / 2;
    m_nThumbTop = y + m_nThumbYOffset;
    m_nFirstRow = 0;
    m_nThumbOffset = 0;
}

// Unlike EntryAt, this ignores the number of visible rows, so a y below the last visible row can
// still give an entry.
int CScrollTextList::RowAt(int y) const
{
    if (m_nFirstRow > static_cast<int>(m_Entries.size()) || m_nRowHeight <= 0) return -1;
    const int row = m_nFirstRow + (y - m_nY) / m_nRowHeight;
    return row >= 0 && row < static_cast<int>(m_Entries.size()) ? row : -1;
}

void CScrollTextList::ScrollToTop()
{
    m_nThumbOffset = 0;
    m_nFirstRow = 0;
}

void CScrollTextList::ScrollToEnd()
{
    m_nThumbOffset = m_nThumbTravel;
    m_nFirstRow = HighestFirstRow();
}

// A thumb without travel keeps the list at its top.
void CScrollTextList::SetThumbOffset(int offset)
{
    m_nThumbOffset = offset;
    // Integer division gives whole rows: with a highest first row of 10 and 80 pixels of travel,
    // offset 20 gives row 2 and offset 7 still row 0. The offset stays as dragged, so the thumb
    // can rest between two rows.
    m_nFirstRow = m_nThumbTravel > 0 ? HighestFirstRow() * offset / m_nThumbTravel : 0;
}

void CScrollTextList::SetFirstRow(int row)
{
    m_nFirstRow = row;
    const int highest = HighestFirstRow();
    // The reverse of SetThumbOffset: row 3 of 10 over 80 pixels puts the thumb at 24. The test
    // avoids a division by zero when all rows fit.
    m_nThumbOffset = highest > 0 ? row * m_nThumbTravel / highest : 0;
}

bool CScrollTextList::InBackground(POINT point) const
{
    return point.x >= m_nX && point.x <= m_nX + m_nBackWidth && point.y >= m_nY && point.y <= m_nY + m_nBackHeight;
}

int CScrollTextList::EntryAt(POINT point) const
{
    // A y above the list has to be refused before the division, which rounds toward zero and would
    // take a point one pixel too high for row 0.
    if (point.x < m_nX || point.x > m_nX + m_nRowWidth || m_nRowHeight <= 0 || point.y < m_nY) return -1;
    const int visibleRow = (point.y - m_nY) / m_nRowHeight;
    if (visibleRow >= m_nVisibleRows) return -1;
    // With rows 16 high and first row 5, a point 40 pixels below the top is in visible row 2,
    // which is entry 7.
    const int row = m_nFirstRow + visibleRow;
    return row < static_cast<int>(m_Entries.size()) ? row : -1;
}

int CScrollTextList::RenderList()
{
    // ClearEntries leaves the first row as it was, so it can lie beyond a shorter list; nothing is
    // drawn then.
    if (m_nFirstRow > static_cast<int>(m_Entries.size())) return -1;
    ScrollListDrawAt(m_pBackground.get(), m_nX, m_nY);
    for (int i = m_nFirstRow; i < static_cast<int>(m_Entries.size()) && i - m_nFirstRow < m_nVisibleRows; ++i)
    {
        const int y = m_nY + (i - m_nFirstRow) * m_nRowHeight + 4;
        // The highlight is drawn before the text so that it lies beneath it.
        if (i == m_nHoverRow) ScrollListDrawAt(m_pHighlight.get(), m_nX + 3, y);
        if (m_pFont)
            m_pFont->DrawText(static_cast<float>(m_nX + 3), static_cast<float>(y), kScrollListTextColour,
                              m_Entries[static_cast<size_t>(i)].szText);
    }
    ScrollListDrawAt(m_pThumb.get(), m_nThumbX, m_nThumbTop + m_nThumbOffset);
    return 1;
}

int CScrollTextList::OnWheel(int delta, POINT point)
{
    if (!InBackground(point)) return UI_MESSAGE_NOT_CONSUMED;
    // Moves one row per message, however large the delta is.
    if (delta < 0)
    {
        if (m_nFirstRow + 1 > HighestFirstRow())
            ScrollToEnd();
        else
            SetFirstRow(m_nFirstRow + 1);
    }
    else
    {
        if (m_nFirstRow - 1 < 0)
            ScrollToTop();
        else
            SetFirstRow(m_nFirstRow - 1);
    }
    return UI_MESSAGE_CONSUMED;
}

int CScrollTextList::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_MOUSEMOVE:
    {
        const POINT point = UiPointOf(lParam);
        // When the pointer strays more than the margin to either side, the thumb stays put, but
        // the drag is still on and resumes when the pointer returns.
        if (m_bThumbDragged && point.x >= m_nThumbX - kScrollThumbGrabMargin &&
            point.x <= m_nThumbX + m_nThumbWidth + kScrollThumbGrabMargin)
        {
            // The thumb's new top, keeping the point where it was grabbed: held 6 pixels below its
            // top with the pointer at 150, the top goes to 144, which is offset 44 on a track
            // starting at 100.
            const int d = point.y - m_nGrabOffset;
            if (d < m_nThumbTop)
                ScrollToTop();
            else if (d <= m_nThumbTop + m_nThumbTravel)
                SetThumbOffset(d - m_nThumbTop);
            else
                ScrollToEnd();
        }
        // Looked up after the scrolling above, so that it matches the rows now shown.
        m_nHoverRow = EntryAt(point);
        return UI_MESSAGE_CONSUMED;
    }
    case WM_LBUTTONDOWN:
    {
        const POINT point = UiPointOf(lParam);
        const int thumbY = m_nThumbTop + m_nThumbOffset;
        if (point.x > m_nThumbX && point.x < m_nThumbX + m_nThumbWidth && point.y > thumbY &&
            point.y < thumbY + m_nThumbHeight)
        {
            m_bThumbDragged = 1;
            m_nGrabOffset = point.y - thumbY;
            return UI_MESSAGE_CONSUMED;
        }
        // The release chooses an entry only if it finds the same row as the one noted here or by a
        // later move.
        if (InBackground(point)) m_nHoverRow = EntryAt(point);
        return UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONUP:
    {
        m_bThumbDragged = 0;
        const int row = EntryAt(UiPointOf(lParam));
        // A release over no entry, pressed over none, forgets the last choice too.
        if (row == m_nHoverRow) m_nClickedRow = row;
        return UI_MESSAGE_NOT_CONSUMED;
    }
    // A wheel message carries screen coordinates in lParam, while the list works in client ones,
    // so the cursor's point is used instead.
    case WM_MOUSEWHEEL: return OnWheel(GET_WHEEL_DELTA_WPARAM(wParam), UiCursorPoint());
    default: return UI_MESSAGE_NOT_CONSUMED;
    }
}
