/*
 * Draws a draggable box of text lines and answers the mouse for it. Callers fill the lines and
 * then call Show, which places the box and measures the lines stored so far, so text added
 * afterwards is drawn but not allowed for in the width. Render and WndProc share the position and
 * ignore a hidden box. The archive has to be set before InitDeviceObjects, which looks the
 * background up in it.
 */
#include "ui/TooltipBox.h"

#include "faces/UiServices.h"
#include "core/GbkText.h"
#include "platform/Messages.h"
#include "ui/ImageSources.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "ui/UiPosition.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr COLORREF kLineColour = 0xDEDEDE;
constexpr int kTextLeft = 10;
constexpr int kTextTop = 6;
constexpr int kWidthMargin = 20;
} // namespace

CUITooltipBox::CUITooltipBox() = default;

// The background and the font go with the box as its children.
CUITooltipBox::~CUITooltipBox() = default;

// A repeated call keeps both children but looks the picture up again, so a changed archive takes
// effect at the next restore.
HRESULT CUITooltipBox::InitDeviceObjects()
{
    if (!m_pBackground) m_pBackground = AddNewChild<CUIImage>();
    m_pBackground->SetImageData(FindImage("stbk"));
    if (!m_pFont) m_pFont = AddNewChild<CTextureFont>(GetAppFontFaceName(), 9, 4, 1, 512, 32, 0, 0);
    return CUIWindow::InitDeviceObjects();
}

HRESULT CUITooltipBox::RestoreDeviceObjects()
{
    // The children are restored first, because the picture's size is known only once its texture
    // exists. Taking that size drops the widening done by Show.
    CUIWindow::RestoreDeviceObjects();
    if (m_pBackground && m_pBackground->GetTexture())
    {
        m_nWidth = m_pBackground->GetImgWidth();
        m_nHeight = m_pBackground->GetImgHeight();
    }
    return S_OK;
}

void CUITooltipBox::Clear()
{
    m_nLineCount = 0;
    std::memset(m_szLines, 0, sizeof(m_szLines));
}

void CUITooltipBox::AddLine(const char* text)
{
    if (m_nLineCount >= TOOLTIP_LINES) return;
    CopyGbkText(m_szLines[m_nLineCount++], TOOLTIP_LINE_SIZE, text ? text : "");
}

void CUITooltipBox::SetLine(int index, const char* text)
{
    // Text at or past the line count is stored but neither measured nor drawn.
    if (index < 0 || index >= TOOLTIP_LINES) return;
    CopyGbkText(m_szLines[index], TOOLTIP_LINE_SIZE, text ? text : "");
}

void CUITooltipBox::Show(int shown, const POINT* point)
{
    m_bShow = shown;
    // Hiding, or showing without a point, leaves position and width as they were.
    if (!shown || point == nullptr) return;
    m_nX = point->x;
    m_nY = point->y;
    if (!m_pFont) return;
    for (int i = 0; i < m_nLineCount; ++i)
    {
        SIZE size{};
        m_pFont->GetTextExtent(&size, m_szLines[i]);
        if (size.cx > m_nWidth) m_nWidth = size.cx + kWidthMargin;
    }
}

void CUITooltipBox::Render()
{
    if (!m_bShow) return;
    if (m_pBackground)
    {
        m_pBackground->Move(static_cast<float>(m_nX), static_cast<float>(m_nY));
        m_pBackground->Render();
    }
    if (!m_pFont) return;
    int y = m_nY + kTextTop;
    for (int i = 0; i < m_nLineCount; ++i)
    {
        m_pFont->DrawText(static_cast<float>(m_nX + kTextLeft), static_cast<float>(y), kLineColour, m_szLines[i]);
        SIZE size{};
        y += m_pFont->GetTextExtent(&size, m_szLines[i])->cy;
    }
}

int CUITooltipBox::IsInside(const POINT& point) const
{
    // Borders count as inside here, unlike in PointInRect.
    return point.x >= m_nX && point.x <= m_nX + m_nWidth && point.y >= m_nY && point.y <= m_nY + m_nHeight;
}

int CUITooltipBox::WndProc(UINT msg, WPARAM, LPARAM lParam)
{
    if (!m_bShow) return UI_MESSAGE_NOT_CONSUMED;
    const POINT point = UiPointOf(lParam);
    switch (msg)
    {
    case WM_MOUSEMOVE:
        if (!m_bDragging) return UI_MESSAGE_NOT_CONSUMED;
        m_nX = point.x - m_nGrabX;
        m_nY = point.y - m_nGrabY;
        return UI_MESSAGE_CONSUMED;
    case WM_LBUTTONDOWN:
        if (IsInside(point))
        {
            m_bDragging = 1;
            // The grab offset keeps the box from jumping to the pointer: a box at (100, 50)
            // pressed at (110, 65) stores (10, 15), and a move to (200, 90) puts it at (190, 75).
            m_nGrabX = point.x - m_nX;
            m_nGrabY = point.y - m_nY;
            return UI_MESSAGE_CONSUMED;
        }
        return m_bDragging ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONUP:
        if (m_bDragging)
        {
            // A drag ends wherever the button is released, even outside the box.
            m_bDragging = 0;
            return UI_MESSAGE_CONSUMED;
        }
        return IsInside(point) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}
