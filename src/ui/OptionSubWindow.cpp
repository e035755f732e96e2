/*
 * Runs a drop-down list from the mouse calls its owner passes in. The scroll position and the
 * pointed and chosen indices count the full entry list, hidden entries included, while rows on
 * screen count only enabled ones; EntryAt and Render both walk from the scroll position to turn
 * one into the other. Create makes the parts, RestoreDeviceObjects places them, and ShowWindow
 * hands the entry count to the scroll bar, so entries must be added before the list opens to be
 * counted in its range.
 */
#include "ui/OptionSubWindow.h"

#include "faces/UiServices.h"
#include "ui/ImageButton.h"
#include "ui/ScrollBars.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"

#include <algorithm>

namespace
{
// All three channels are equal, so COLORREF's red-first byte order makes no difference here.
constexpr COLORREF kOptionSubTextColour = 0xDEDEDE;
// The entry's icon stands left of its text in the list.
constexpr int kOptionSubTextIndent = 20;
} // namespace

COptionSubWindow::COptionSubWindow() = default;

COptionSubWindow::~COptionSubWindow()
{
    // The qualified name fixes the call to this class's version, since a destructor cannot reach a
    // derived override.
    COptionSubWindow::DeleteDeviceObjects();
}

// A second call updates the geometry, the button's pictures and the scroll bar's row count, but
// keeps the font, list pictures and scroll bar already made. The position is only stored here;
// SetPosition applies it to the parts.
int COptionSubWindow::Create(int x, int y, int width, int rowHeight, const char* buttonPrefix,
                             const char* backgroundName, const char* selectionName, const char* thumbName)
{
    m_nX = x;
    m_nY = y;
    m_nWidth = width;
    m_nRowHeight = rowHeight;
    if (!m_pFont)
    {
        m_pFont = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 4, 0, 128, 32, 0, 0);
        m_pFont->InitDeviceObjects(g_pD3DDevice);
    }
    if (!m_pArrowButton) m_pArrowButton = std::make_unique<CUIImageButton>();
    m_pArrowButton->LoadImages(buttonPrefix ? buttonPrefix : "");
    if (!m_pSelectionBar) m_pSelectionBar = MakeImage(FindImage(selectionName ? selectionName : ""));
    if (!m_pListBackground) m_pListBackground = MakeImage(FindImage(backgroundName ? backgroundName : ""));
    if (!m_pScrollBar) m_pScrollBar = std::make_unique<CStepScrollBar>();
    m_pScrollBar->Create(OPTION_VISIBLE_ROWS, thumbName);
    return 0;
}

HRESULT COptionSubWindow::RestoreDeviceObjects()
{
    if (m_pFont) m_pFont->RestoreDeviceObjects();
    if (m_pArrowButton) m_pArrowButton->RestoreDeviceObjects();
    for (CUIImage* image : {m_pSelectionBar.get(), m_pListBackground.get()})
        if (image) image->RestoreDeviceObjects();
    if (m_pScrollBar) m_pScrollBar->RestoreDeviceObjects();
    // The button's size is known only now.
    SetPosition(m_nX, m_nY);
    return S_OK;
}

HRESULT COptionSubWindow::InvalidateDeviceObjects()
{
    if (m_pFont) m_pFont->InvalidateDeviceObjects();
    if (m_pArrowButton) m_pArrowButton->InvalidateDeviceObjects();
    for (CUIImage* image : {m_pSelectionBar.get(), m_pListBackground.get()})
        if (image) image->InvalidateDeviceObjects();
    if (m_pScrollBar) m_pScrollBar->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT COptionSubWindow::DeleteDeviceObjects()
{
    // Device resources are released while the objects holding them still exist; the resets below
    // destroy those objects.
    InvalidateDeviceObjects();
    if (m_pFont) m_pFont->DeleteDeviceObjects();
    m_pFont.reset();
    FreeEntries();
    if (m_pArrowButton) m_pArrowButton->DeleteDeviceObjects();
    m_pArrowButton.reset();
    m_pSelectionBar.reset();
    m_pListBackground.reset();
    if (m_pScrollBar) m_pScrollBar->DeleteDeviceObjects();
    m_pScrollBar.reset();
    return S_OK;
}

// The chosen index is left as it was, so it can point past the emptied list; Render checks it
// against the count before using it.
void COptionSubWindow::FreeEntries()
{
    m_Entries.clear();
    m_nPointed = -1;
}

void COptionSubWindow::AddEntry(int id, const char* text, CUIImage* icon, int visible)
{
    AddOptionEntry(m_Entries, id, text, icon, visible);
}

void COptionSubWindow::ShowWindow(int open)
{
    m_bOpen = open;
    m_bThumbHeld = 0;
    // SetRange also returns the bar to step 0. The count includes hidden entries, because scroll
    // steps are indices into the full list.
    if (open && m_pScrollBar) m_pScrollBar->SetRange(GetEntryCount());
}

void COptionSubWindow::SetPosition(int x, int y)
{
    m_nX = x;
    m_nY = y;
    if (m_pArrowButton)
    {
        int buttonWidth = 0, buttonHeight = 0;
        m_pArrowButton->GetImgSize(buttonWidth, buttonHeight);
        // The button is aligned to the right edge of the value line, so its picture width must be
        // known: at x 100, width 150 and a 20-pixel button it goes to 230.
        m_pArrowButton->SetBtnPosition(static_cast<float>(x + m_nWidth - buttonWidth), static_cast<float>(y));
    }
    if (!m_pScrollBar) return;
    // The track length follows the entry count at this call. Ten or more entries at a row height
    // of 20 give 10 * 20 - 38 = 162, starting 19 below y.
    const int rows = std::min(GetEntryCount(), OPTION_VISIBLE_ROWS);
    m_pScrollBar->SetTrack(static_cast<float>(x + 118), static_cast<float>(y + 19), 11,
                           static_cast<float>(rows * m_nRowHeight - 38));
    m_pScrollBar->SetWheelArea(x - m_nWidth + 118, y - 11, x + 148, y + 271);
    m_pScrollBar->SetThumbArea(x + 107, y + 19, x + 139, y + 301);
}

int COptionSubWindow::GetScrollPosition() const
{
    return m_pScrollBar ? m_pScrollBar->GetPosition() : 0;
}

bool COptionSubWindow::OnValueLine(int x, int y) const
{
    return x >= m_nX && x <= m_nX + m_nWidth && y >= m_nY && y <= m_nY + m_nRowHeight;
}

int COptionSubWindow::EntryAt(int py) const
{
    // Every remaining visible entry counts, not only the ten drawn; a border belongs to the row above.
    int row = 1;
    // Hidden entries are skipped without using up a row. With m_nY 100 and rows of 20, the first
    // enabled entry covers 120 to 140 and the next 140 to 160; 140 itself returns the first, as
    // the earlier match wins.
    for (int i = std::max(GetScrollPosition(), 0); i < GetEntryCount(); ++i)
    {
        if (!m_Entries[i]->bEnabled) continue;
        const int top = m_nY + row * m_nRowHeight;
        if (py >= top && py <= top + m_nRowHeight) return i;
        ++row;
    }
    return -1;
}

int COptionSubWindow::OnLButtonDown(int x, int y)
{
    // The thumb is tested first because it can overlap the rows, where the same press would
    // otherwise choose an entry and close the list.
    if (m_bOpen && m_pScrollBar && m_pScrollBar->HitThumb(x, y))
    {
        m_bThumbHeld = 1;
        return OPTION_THUMB_TAKEN;
    }
    if (x < m_nX || x > m_nX + m_nWidth) return -1;
    // A press on the value line changes nothing here; the result tells the owner which way to call
    // ShowWindow.
    if (y >= m_nY && y <= m_nY + m_nRowHeight) return m_bOpen ? OPTION_VALUE_LINE_OPEN : OPTION_VALUE_LINE_CLOSED;
    if (!m_bOpen) return -1;
    // Any press in the list's columns below or above the value line closes the open list, even
    // when it hits no entry and the old choice stays.
    m_bOpen = 0;
    const int entry = EntryAt(y);
    if (entry < 0) return -1;
    m_nSelected = entry;
    return OPTION_ENTRY_CHOSEN;
}

int COptionSubWindow::OnMouseMove(int x, int y)
{
    if (m_pArrowButton) m_pArrowButton->SetState(OnValueLine(x, y) ? UI_BUTTON_OVER : UI_BUTTON_NORMAL);
    if (!m_bOpen) return 0;
    if (m_bThumbHeld && m_pScrollBar)
    {
        if (m_pScrollBar->IsInThumbArea(x, y))
        {
            m_pScrollBar->DragThumb(x, y);
            return 1;
        }
        // Leaving the thumb area ends the drag, and this same move then goes on to point at a row.
        m_bThumbHeld = 0;
    }
    if (x < m_nX || x > m_nX + m_nWidth) return 0;
    const int entry = EntryAt(y);
    if (entry < 0) return 0;
    // The last pointed entry stays marked when the pointer moves off the rows, since misses return
    // before this.
    m_nPointed = entry;
    return 1;
}

int COptionSubWindow::OnLButtonUp(int, int)
{
    m_bThumbHeld = 0;
    return 0;
}

int COptionSubWindow::OnWheel(int x, int y, WPARAM wParam, LPARAM)
{
    if (!m_bOpen || !m_pScrollBar || !m_pScrollBar->IsInWheelArea(x, y)) return 0;
    // The high word is signed: 0xFF88 must arrive as -120, not 65416, or scrolling down would read
    // as scrolling up.
    m_pScrollBar->OnWheel(static_cast<int16_t>(HIWORD(wParam)));
    return 1;
}

void COptionSubWindow::Render()
{
    if (m_pArrowButton) m_pArrowButton->Render();
    const bool selected = m_nSelected >= 0 && m_nSelected < GetEntryCount();
    if (selected)
    {
        const OPTION_ENTRY& entry = *m_Entries[m_nSelected];
        DrawImageAt(entry.pPicture, static_cast<float>(m_nX), static_cast<float>(m_nY));
        if (m_pFont && entry.szText[0])
            m_pFont->DrawText(static_cast<float>(m_nX), static_cast<float>(m_nY), kOptionSubTextColour, entry.szText);
    }
    if (!m_bOpen) return;
    // With nothing chosen the list starts on the value line itself.
    const int first = selected ? 1 : 0;
    DrawImageAt(m_pListBackground.get(), static_cast<float>(m_nX), static_cast<float>(m_nY + first * m_nRowHeight));
    int drawn = 0;
    // The loop ends at ten drawn rows, not ten entries, so a hidden entry lets a later one move up
    // into its place.
    for (int i = std::max(GetScrollPosition(), 0); i < GetEntryCount() && drawn < OPTION_VISIBLE_ROWS; ++i)
    {
        const OPTION_ENTRY& entry = *m_Entries[i];
        if (!entry.bEnabled) continue;
        const float rowY = static_cast<float>(m_nY + (first + drawn) * m_nRowHeight);
        if (i == m_nPointed) DrawImageAt(m_pSelectionBar.get(), static_cast<float>(m_nX), rowY);
        DrawImageAt(entry.pPicture, static_cast<float>(m_nX), rowY);
        if (m_pFont)
            m_pFont->DrawText(static_cast<float>(m_nX + kOptionSubTextIndent), rowY, kOptionSubTextColour, entry.szText);
        ++drawn;
    }
    if (drawn > 0 && m_pScrollBar) m_pScrollBar->Render();
}
