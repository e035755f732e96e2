/*
 * Keeps the entries, selection and button state of a drop-down list and draws it from child
 * pictures and a child font. OnClick and OnMouseMove change m_nButtonState and m_bOpen; Render
 * reads both and uses the state directly as the picture index. A choice goes through SetSelected,
 * which copies the entry into m_szShown for the closed button. Adding or clearing entries leaves
 * that copy alone, so UpdateSelected or SetSelected has to follow.
 */
#include "ui/DropDownList.h"

#include "faces/UiServices.h"
#include "core/GbkText.h"
#include "ui/ImageSources.h"
#include "ui/TextFit.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "faces/Faces.h"

#include <cstring>
#include <string>

namespace
{
constexpr COLORREF kDropDownTextColour = 0xFFFFFF;
constexpr COLORREF kDisabledTextColour = 0xD3D3D3;
constexpr COLORREF kDropDownEntryTextColour = 0x00FFFF; // yellow as a Windows colour reference
// Room kept at the list's right edge for the button's arrow when texts are cut.
constexpr int kClipMargin = 18;
// The button's arrow takes this much of its width; texts are centred on the rest.
constexpr int kArrowWidth = 10;
} // namespace

CDropDownList::CDropDownList(const char* buttonPrefix, const char* backgroundName)
{
    CopyGbkText(m_szButtonPrefix, sizeof(m_szButtonPrefix), buttonPrefix ? buttonPrefix : "");
    CopyGbkText(m_szBackgroundName, sizeof(m_szBackgroundName), backgroundName ? backgroundName : "");
}

// The pictures and the font go with the list as its children.
CDropDownList::~CDropDownList() = default;

HRESULT CDropDownList::MakeDeviceObjects(CGameDataEntry* (*find)(std::string_view))
{
    for (int state = 0; state < 4; ++state)
    {
        // The children are made on the first call only; a later call keeps them and just looks
        // their pictures up again.
        if (!m_pButtonImages[state]) m_pButtonImages[state] = AddNewChild<CUIImage>();
        m_pButtonImages[state]->SetImageData(find(std::string(m_szButtonPrefix) + std::to_string(state)));
    }
    if (!m_pEntryBackground) m_pEntryBackground = AddNewChild<CUIImage>();
    m_pEntryBackground->SetImageData(find(m_szBackgroundName));
    if (!m_pFont) m_pFont = AddNewChild<CTextureFont>(GetAppFontFaceName(), 9, 4, 0, 128, 32, 0, 0);
    return CUIWindow::InitDeviceObjects();
}

HRESULT CDropDownList::InitDeviceObjects()
{
    return MakeDeviceObjects(FindInterfaceImage);
}

HRESULT CDropDownList::InitSelectDeviceObjects()
{
    return MakeDeviceObjects(FindSelectImage);
}

void CDropDownList::SetButtonRect(int x, int y, int width, int height)
{
    m_nButtonX = x;
    m_nButtonY = y;
    m_nButtonWidth = width;
    m_nButtonHeight = height;
}

void CDropDownList::SetListRect(int x, int y, int width, int entryHeight)
{
    m_nListX = x;
    m_nListY = y;
    m_nListWidth = width;
    m_nEntryHeight = entryHeight;
    // This overwrites the background area, so a separate SetItemRect has to come after
    // SetListRect.
    SetItemRect(x, y, width, entryHeight);
}

void CDropDownList::SetItemRect(int x, int y, int width, int entryHeight)
{
    m_nItemAreaX = x;
    m_nItemAreaY = y;
    m_nItemAreaWidth = width;
    m_nItemAreaHeight = entryHeight;
}

int CDropDownList::AddItem(const char* text)
{
    char* slot = m_szItems[m_nCount];
    CopyGbkText(slot, DROPDOWN_TEXT_SIZE, text ? text : "");
    // Cutting needs the font and the list width, so both must be set before entries are added. A
    // list 120 wide leaves 102 for the text.
    if (m_bClipTexts && m_pFont && faces::Hud())
        FitTextWithDots(m_pFont, m_nListWidth - kClipMargin, slot, DROPDOWN_TEXT_SIZE);
    // The array has one row more than the maximum: at 24 entries the text lands in row 24, the
    // count stays, and the next text overwrites that row.
    if (m_nCount < DROPDOWN_MAX_ITEMS) ++m_nCount;
    return m_nCount;
}

const char* CDropDownList::GetItem(int index) const
{
    static const char kEmpty[DROPDOWN_TEXT_SIZE] = {};
    return index >= 0 && index < m_nCount ? m_szItems[index] : kEmpty;
}

void CDropDownList::ClearItems()
{
    m_nCount = 0;
    std::memset(m_szItems, 0, sizeof(m_szItems));
}

int CDropDownList::SetSelected(int index)
{
    const int previous = m_nSelected;
    // The index is stored unchecked; one out of range, such as -1, gives an empty shown text
    // through GetItem.
    m_nSelected = index;
    UpdateSelected();
    return previous;
}

int CDropDownList::UpdateSelected()
{
    CopyGbkText(m_szShown, DROPDOWN_SHOWN_TEXT_SIZE, GetItem(m_nSelected));
    return -1;
}

int CDropDownList::OnClick(int x, int y)
{
    if (m_nButtonState == DROPDOWN_BUTTON_DISABLED) return -1;
    // The open list is tested before the button, so it wins where the two overlap. The height test
    // guards the division: with the list at y 100 and rows of 20, a click at 145 picks entry 45 /
    // 20 = 2.
    if (m_bOpen && m_nEntryHeight > 0 && PointInRect(x, y, m_nListX, m_nListY, m_nListWidth, m_nCount * m_nEntryHeight))
    {
        SetSelected((y - m_nListY) / m_nEntryHeight);
        m_bOpen = 0;
        return DROPDOWN_ITEM_CHOSEN;
    }
    if (PointInRect(x, y, m_nButtonX, m_nButtonY, m_nButtonWidth, m_nButtonHeight))
    {
        // The pressed picture lasts until the next mouse move or a click elsewhere resets the
        // state.
        m_nButtonState = DROPDOWN_BUTTON_PRESSED;
        m_bOpen = !m_bOpen;
        return m_bOpen ? DROPDOWN_OPENED : DROPDOWN_CLOSED;
    }
    m_bOpen = 0;
    m_nButtonState = DROPDOWN_BUTTON_NORMAL;
    return -1;
}

int CDropDownList::OnMouseMove(int x, int y)
{
    if (m_nButtonState == DROPDOWN_BUTTON_DISABLED) return -1;
    m_nButtonState = PointInRect(x, y, m_nButtonX, m_nButtonY, m_nButtonWidth, m_nButtonHeight)
                         ? DROPDOWN_BUTTON_OVER
                         : DROPDOWN_BUTTON_NORMAL;
    return -1;
}

int CDropDownList::OnDisabledClick(int, int)
{
    if (m_nButtonState != DROPDOWN_BUTTON_DISABLED) m_nButtonState = DROPDOWN_BUTTON_NORMAL;
    return -1;
}

void CDropDownList::DrawCentred(const char* text, int left, int width, int y, DWORD colour)
{
    SIZE size{};
    m_pFont->GetTextExtent(&size, text);
    // With left 100, width 110 and a text 40 wide, x is 100 + 50 - 20 = 130.
    const int x = left + (width - kArrowWidth) / 2 - size.cx / 2;
    m_pFont->DrawText(static_cast<float>(x), static_cast<float>(y), colour, text);
}

void CDropDownList::Render()
{
    DrawImageAt(m_pButtonImages[m_nButtonState], m_nButtonX, m_nButtonY);
    if (!m_pFont || m_nCount < 1) return;
    const COLORREF colour =
        m_nButtonState == DROPDOWN_BUTTON_DISABLED ? kDisabledTextColour : kDropDownTextColour;
    DrawCentred(m_szShown, m_nButtonX, m_nButtonWidth, m_nButtonY, colour);
    if (!m_bOpen) return;
    // Backgrounds are all drawn before the first text, so a picture taller than its row cannot
    // cover a neighbour's text. They use the item area, while texts and clicks use the list
    // rectangle.
    for (int i = 0; i < m_nCount; ++i)
        DrawImageAt(m_pEntryBackground, m_nItemAreaX, m_nItemAreaY + i * m_nItemAreaHeight);
    for (int i = 0; i < m_nCount; ++i)
        DrawCentred(m_szItems[i], m_nListX, m_nListWidth, m_nListY + i * m_nEntryHeight,
                    kDropDownEntryTextColour);
}
