/*
 * Shows part of a list of entries: m_nFirstRow is the entry at the top, and scrolling goes through
 * ScrollTo, which keeps it in range. Mouse messages turn a point into an entry index with RowAt,
 * or start a thumb drag whose distance is turned back into a first row; Render reads the hover,
 * first row and thumb offset that result. Set the image names and the row count before
 * InitDeviceObjects, which makes the pictures and one font for each visible row from them.
 */
#include "ui/TextListBox.h"

#include "core/GbkText.h"
#include "faces/UiServices.h"
#include "platform/Messages.h"
#include "ui/ImageSources.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "ui/UiPosition.h"

#include <algorithm>

namespace
{
constexpr COLORREF kTextListWhite = 0xFFFFFF;
constexpr int kTextListFontHeight = 9;
constexpr int kTextListTextIndent = 3;
} // namespace

CTextListBox::CTextListBox(CGameData* archive)
{
    SetGameData(archive);
}

CTextListBox::~CTextListBox() = default;

void CTextListBox::SetImageNames(const char* background, const char* bar, const char* thumb)
{
    m_strBack = background ? background : "";
    m_strBar = bar ? bar : "";
    m_strThumb = thumb ? thumb : "";
}

HRESULT CTextListBox::InitDeviceObjects()
{
    m_pBack = MakeImage(FindImage(m_strBack));
    m_pBar = MakeImage(FindImage(m_strBar));
    m_pThumb = MakeImage(FindImage(m_strThumb));
    m_pFonts.clear();
    // Each row has a font of its own, so an unchanged row keeps its texture from frame to frame.
    // Rows added by a later SetRows have no font, and Render draws no text for them until this
    // runs again.
    for (int row = 0; row < m_nVisibleRows; ++row)
    {
        auto font = std::make_unique<CTextureFont>(GetAppFontFaceName(), kTextListFontHeight, 0, 0, 256, 32, 0, 0);
        font->InitDeviceObjects(g_pD3DDevice);
        m_pFonts.push_back(std::move(font));
    }
    return S_OK;
}

HRESULT CTextListBox::RestoreDeviceObjects()
{
    for (CUIImage* image : {m_pBack.get(), m_pBar.get(), m_pThumb.get()})
        if (image) image->RestoreDeviceObjects();
    for (auto& font : m_pFonts) font->RestoreDeviceObjects();
    return S_OK;
}

HRESULT CTextListBox::InvalidateDeviceObjects()
{
    for (CUIImage* image : {m_pBack.get(), m_pBar.get(), m_pThumb.get()})
        if (image) image->InvalidateDeviceObjects();
    for (auto& font : m_pFonts) font->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CTextListBox::DeleteDeviceObjects()
{
    InvalidateDeviceObjects();
    m_pBack.reset();
    m_pBar.reset();
    m_pThumb.reset();
    for (auto& font : m_pFonts) font->DeleteDeviceObjects();
    m_pFonts.clear();
    return S_OK;
}

void CTextListBox::SetThumbGeometry(int x, int y, int trackAndThumb, int width, int height)
{
    m_nThumbX = x;
    m_nThumbY = y;
    // Only the free part of the track is travel: a track of 100 with a thumb 20 high leaves 80.
    m_nThumbTravel = std::max(0, trackAndThumb - height);
    m_nThumbWidth = width;
    m_nThumbHeight = height;
}

void CTextListBox::SetRows(int visibleRows, int rowWidth, int rowHeight)
{
    m_nVisibleRows = std::max(1, visibleRows);
    m_nRowWidth = rowWidth;
    // RowAt divides by the row height, so it must not drop below 1.
    m_nRowHeight = std::max(1, rowHeight);
    ScrollTo(m_nFirstRow);
}

void CTextListBox::SetPosition(int x, int y)
{
    m_nX = x;
    m_nY = y;
}

void CTextListBox::GetRect(int& x, int& y, int& width, int& height) const
{
    x = m_nX;
    y = m_nY;
    // Without its picture the list still covers its rows and the thumb column.
    const bool pictured = m_pBack && m_pBack->GetImgWidth() > 0;
    width = pictured ? m_pBack->GetImgWidth() : std::max(m_nRowWidth, m_nThumbX + m_nThumbWidth);
    height = pictured ? m_pBack->GetImgHeight() : m_nVisibleRows * m_nRowHeight;
}

void CTextListBox::Clear()
{
    m_Entries.clear();
    m_nFirstRow = 0;
    // Selection and hover are entry indices and mean nothing once the entries are gone.
    m_nSelection = -1;
    m_nHover = -1;
    m_bDragging = 0;
}

void CTextListBox::AddEntry(int32_t key, std::string_view text)
{
    TEXT_LIST_BOX_ENTRY entry;
    entry.Key = key;
    CopyGbkText(entry.Text, sizeof(entry.Text), text);
    m_Entries.push_back(entry);
}

int CTextListBox::MaxFirstRow() const
{
    // 20 entries with 8 rows shown give 12; a list that fits gives 0 and cannot scroll.
    return std::max(0, static_cast<int>(m_Entries.size()) - m_nVisibleRows);
}

void CTextListBox::ScrollTo(int first)
{
    m_nFirstRow = std::clamp(first, 0, MaxFirstRow());
}

int CTextListBox::ThumbOffset() const
{
    const int steps = MaxFirstRow();
    // With 12 steps and a travel of 80, first row 3 puts the thumb at 3 * 80 / 12 = 20. A list
    // that fits has no steps, and the test keeps it from dividing by zero.
    return steps > 0 ? m_nFirstRow * m_nThumbTravel / steps : 0;
}

int CTextListBox::RowAt(int x, int y) const
{
    // y is tested before the division because that truncates towards zero: a point 5 pixels above
    // the list would otherwise count as row 0.
    if (x <= m_nX || x >= m_nX + m_nRowWidth || y < m_nY) return -1;
    const int screenRow = (y - m_nY) / m_nRowHeight;
    const int row = m_nFirstRow + screenRow;
    if (screenRow >= m_nVisibleRows || row >= static_cast<int>(m_Entries.size())) return -1;
    return row;
}

void CTextListBox::Render()
{
    if (m_pBack)
    {
        m_pBack->Move(static_cast<float>(m_nX), static_cast<float>(m_nY));
        m_pBack->Render();
    }
    const int shown = std::min(m_nVisibleRows, static_cast<int>(m_Entries.size()) - m_nFirstRow);
    // The hover is an entry index from the last mouse move, so a wheel step can carry it out of
    // the shown rows; the bar is then left out.
    if (m_pBar && m_nHover >= m_nFirstRow && m_nHover < m_nFirstRow + shown)
    {
        m_pBar->Move(static_cast<float>(m_nX), static_cast<float>(m_nY + (m_nHover - m_nFirstRow) * m_nRowHeight));
        m_pBar->Render();
    }
    for (int r = 0; r < shown && r < static_cast<int>(m_pFonts.size()); ++r)
        m_pFonts[static_cast<size_t>(r)]->DrawText(static_cast<float>(m_nX + kTextListTextIndent),
                                                   static_cast<float>(m_nY + r * m_nRowHeight), kTextListWhite,
                                                   m_Entries[static_cast<size_t>(m_nFirstRow + r)].Text);
    if (m_pThumb)
    {
        m_pThumb->Move(static_cast<float>(m_nX + m_nThumbX), static_cast<float>(m_nY + m_nThumbY + ThumbOffset()));
        m_pThumb->Render();
    }
}

int CTextListBox::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    int x = 0, y = 0, width = 0, height = 0;
    GetRect(x, y, width, height);
    const POINT p = UiPointOf(lParam);
    const bool inside = PointInRect(p.x, p.y, x, y, width, height) != 0;
    switch (msg)
    {
    case WM_MOUSEMOVE:
        m_nHover = RowAt(p.x, p.y);
        // Counted from where the drag began, so rounding does not add up: with a travel of 80 and
        // 12 steps, 20 pixels down move 20 * 12 / 80 = 3 rows.
        if (m_bDragging && m_nThumbTravel > 0)
            ScrollTo(m_nDragStartFirst + (p.y - m_nDragStartY) * MaxFirstRow() / m_nThumbTravel);
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
    {
        if (!inside) return UI_MESSAGE_NOT_CONSUMED;
        const int thumbTop = m_nY + m_nThumbY + ThumbOffset();
        // The thumb is tested before the rows, so a press on it leaves the selection alone.
        if (p.x >= m_nX + m_nThumbX && p.x < m_nX + m_nThumbX + m_nThumbWidth && p.y >= thumbTop &&
            p.y < thumbTop + m_nThumbHeight)
        {
            m_bDragging = 1;
            m_nDragStartY = p.y;
            m_nDragStartFirst = m_nFirstRow;
            return UI_MESSAGE_CONSUMED;
        }
        const int row = RowAt(p.x, p.y);
        if (row >= 0) m_nSelection = row;
        return UI_MESSAGE_CONSUMED;
    }
    case WM_LBUTTONUP:
        m_bDragging = 0;
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_MOUSEWHEEL:
        if (!inside) return UI_MESSAGE_NOT_CONSUMED;
        // One row for each wheel message, however large its delta.
        ScrollTo(m_nFirstRow + (GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? -1 : 1));
        return UI_MESSAGE_CONSUMED;
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}
