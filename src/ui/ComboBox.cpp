/*
 * Finds list entries from mouse positions, keeps the selected and the hovered one, and draws the
 * box. Rows count just the enabled entries, while the selected and hovered values index the whole
 * list; EntryOnRow translates from one to the other, and Render counts rows the same way. OnClick
 * closes the list, but opening it is left to the owner through SetOpen. Create has to run first
 * for the font and row backgrounds to exist.
 */
#include "ui/ComboBox.h"

#include "faces/UiServices.h"
#include "ui/ImageSources.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"

namespace
{
constexpr COLORREF kComboEntryTextColour = 0xDEDEDE;
// The entry's picture stands left of its text.
constexpr int kTextIndent = 20;
} // namespace

CComboBox::CComboBox() = default;

CComboBox::~CComboBox()
{
    if (m_pFont) m_pFont->DeleteDeviceObjects();
    FreeEntriesAndBackgrounds();
}

int CComboBox::Create(int x, int y, int width, int rowHeight)
{
    m_nX = x;
    m_nY = y;
    m_nWidth = width;
    m_nRowHeight = rowHeight;
    // A repeated Create can move or resize the box and keeps what is already made; after
    // DeleteDeviceObjects the pointers are null, so it makes the font and backgrounds anew.
    if (!m_pFont)
    {
        m_pFont = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 4, 0, 128, 32, 0, 0);
        m_pFont->InitDeviceObjects(g_pD3DDevice);
    }
    if (!m_pRowBackground) m_pRowBackground = MakeImage(FindImage("combobak"));
    if (!m_pHoveredBackground) m_pHoveredBackground = MakeImage(FindImage("combosel"));
    return 0;
}

HRESULT CComboBox::RestoreDeviceObjects()
{
    if (m_pFont) m_pFont->RestoreDeviceObjects();
    if (m_pRowBackground) m_pRowBackground->RestoreDeviceObjects();
    if (m_pHoveredBackground) m_pHoveredBackground->RestoreDeviceObjects();
    return S_OK;
}

HRESULT CComboBox::InvalidateDeviceObjects()
{
    if (m_pFont) m_pFont->InvalidateDeviceObjects();
    if (m_pRowBackground) m_pRowBackground->InvalidateDeviceObjects();
    if (m_pHoveredBackground) m_pHoveredBackground->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CComboBox::DeleteDeviceObjects()
{
    if (m_pFont) m_pFont->DeleteDeviceObjects();
    m_pFont.reset();
    // The entries go too and have to be added again, while m_nSelected keeps its old index, which
    // Render checks against the list's size.
    FreeEntriesAndBackgrounds();
    return S_OK;
}

void CComboBox::FreeEntriesAndBackgrounds()
{
    m_Entries.clear();
    for (auto* background : {&m_pRowBackground, &m_pHoveredBackground})
    {
        if (*background) (*background)->InvalidateDeviceObjects();
        background->reset();
    }
}

void CComboBox::AddEntry(int id, const char* text, CUIImage* picture, int enabled)
{
    AddOptionEntry(m_Entries, id, text, picture, enabled);
}

void CComboBox::Show(int visible, const POINT* point)
{
    m_bVisible = visible;
    if (visible && point) SetPosition(point->x, point->y);
}

void CComboBox::SetPosition(int x, int y)
{
    m_nX = x;
    m_nY = y;
}

int CComboBox::RowAt(int y) const
{
    // The list's rows count from 1 below the head, borders included, and a border belongs to the
    // first row that holds it: the head's lower edge is row 1's top, where hovering finds row 1.
    if (m_nRowHeight <= 0) return 0;
    const int offset = y - m_nY;
    if (offset < m_nRowHeight) return 0;
    // With the box at 100 and rows 20 high, y 125 is offset 25 and row 1; y 140 is offset 40, a
    // border, and still row 1; y 141 is row 2.
    const int row = offset / m_nRowHeight;
    return row > 1 && offset % m_nRowHeight == 0 ? row - 1 : row;
}

int CComboBox::EntryOnRow(int row) const
{
    int enabledRow = 0;
    for (int i = 0; i < static_cast<int>(m_Entries.size()); ++i)
    {
        if (!m_Entries[i]->bEnabled) continue;
        // The count rises before it is compared, so row 0 matches nothing, which is how a position
        // on or above the head finds no entry. With the second of three entries disabled, row 2
        // gives index 2.
        if (++enabledRow == row) return i;
    }
    return -1;
}

int CComboBox::OnClick(int x, int y)
{
    if (!m_bVisible || x < m_nX || x > m_nX + m_nWidth) return -1;
    // Tested before the list, so a click on the line shared with row 1 goes to the head.
    if (y >= m_nY && y <= m_nY + m_nRowHeight) return m_bOpen ? COMBO_HEAD_CLICKED_OPEN : COMBO_HEAD_CLICKED_CLOSED;
    if (!m_bOpen) return -1;
    // Closes before looking for an entry, so a click above the head or below the last row, if
    // within the box's width, closes the list as well and returns -1.
    m_bOpen = 0;
    const int entry = EntryOnRow(RowAt(y));
    if (entry < 0) return -1;
    m_nSelected = entry;
    return COMBO_ENTRY_CHOSEN;
}

int CComboBox::OnMouseMove(int x, int y)
{
    if (!m_bVisible || !m_bOpen || x < m_nX || x > m_nX + m_nWidth) return 0;
    const int entry = EntryOnRow(RowAt(y));
    // The hovered entry stays as it was when the mouse leaves the rows, so its background remains
    // until another entry is hovered.
    if (entry < 0) return 0;
    m_nHovered = entry;
    return 1;
}

void CComboBox::DrawRowBackground(CUIImage* image, int rowY)
{
    if (!image) return;
    // Stretched over the row; a picture not yet restored has no size to stretch.
    if (image->GetImgWidth() > 0 && image->GetImgHeight() > 0)
        image->SetScale(static_cast<float>(m_nWidth) / static_cast<float>(image->GetImgWidth()),
                        static_cast<float>(m_nRowHeight) / static_cast<float>(image->GetImgHeight()));
    DrawImageAt(image, m_nX, rowY);
}

void CComboBox::Render()
{
    if (!m_bVisible) return;
    // SetSelected stores its index unchecked and -1 stands for no choice, so the range is tested
    // here before the list is read.
    if (m_nSelected >= 0 && m_nSelected < static_cast<int>(m_Entries.size()))
        DrawImageAt(m_Entries[m_nSelected]->pPicture, m_nX, m_nY);
    if (!m_bOpen) return;
    // The list always starts below the head row, where clicks and hovering look for it.
    int row = 1;
    for (int i = 0; i < static_cast<int>(m_Entries.size()); ++i)
    {
        const OPTION_ENTRY& entry = *m_Entries[i];
        if (!entry.bEnabled) continue;
        // Only enabled entries advance the row, in step with EntryOnRow, or clicks would choose a
        // different entry from the one drawn: with the box at 100 and rows 20 high, the second
        // enabled entry is drawn at 140.
        const int rowY = m_nY + row++ * m_nRowHeight;
        DrawRowBackground(i == m_nHovered ? m_pHoveredBackground.get() : m_pRowBackground.get(), rowY);
        DrawImageAt(entry.pPicture, m_nX, rowY);
        if (m_pFont)
            m_pFont->DrawText(static_cast<float>(m_nX + kTextIndent), static_cast<float>(rowY),
                              kComboEntryTextColour, entry.szText);
    }
}
