/*
 * Shows a pilot's face, text lines and guild mark on a panel that the mouse can drag or close.
 * InitDeviceObjects makes the fonts, pictures and faces that Render draws with, so Render draws
 * nothing before it has run. Both Render and WndProc work from the same top left corner, so the
 * hit areas follow the panel as it moves. A drag runs from a press on the title strip to the next
 * button release.
 */
#include "windows/social/UserInfoWindow.h"

#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "faces/WorldServices.h"
#include "platform/Cursor.h"
#include "platform/Messages.h"
#include "ui/GuildMarkImages.h"
#include "ui/ImageCache.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "ui/UiPosition.h"
#include "windows/social/SocialImages.h"

#include <cstring>

namespace
{
constexpr DWORD kUserInfoTextColour = 0xDEDEDE;
constexpr const char* kUserInfoFaceArchive = "face.tex";

// The constructor sets the panel flush with the right edge: a width of 1024 gives 1024 - 268 =
// 756. A back buffer width of 0 would put it off the screen, hence the fallback.
int UserInfoScreenWidth()
{
    const int width = static_cast<int>(GetAppBackBufferWidth());
    return width > 0 ? width : 1024;
}
} // namespace

CUserInfoWindow::CUserInfoWindow() : m_nX(UserInfoScreenWidth() - 268) {}

// The fonts and pictures go with the window as its children.
CUserInfoWindow::~CUserInfoWindow() = default;

HRESULT CUserInfoWindow::InitDeviceObjects()
{
    for (CTextureFont*& font : m_pFonts)
        if (!font) font = AddNewChild<CTextureFont>(GetAppFontFaceName(), 9, 4, 0, 1024, 32, 0, 0);
    if (!m_pImages) m_pImages = AddNewChild<CSocialImages>(*this);
    if (!m_pFaces) m_pFaces = AddNewChild<CUIImageCache>();
    m_pFaces->LoadImages(kUserInfoFaceArchive);
    return CUIWindow::InitDeviceObjects();
}

void CUserInfoWindow::Render()
{
    if (!m_pImages || !m_pFonts[0]) return;
    const float x = static_cast<float>(m_nX), y = static_cast<float>(m_nY);
    m_pImages->Draw("userinfo", x, y);
    const char* lines[5] = {m_szLine1, m_szLine2, m_szLine3, m_szLine4, m_szLine5};
    for (int i = 0; i < 5; ++i) m_pFonts[i]->DrawText(x + 165, y + 26 + 20 * i, kUserInfoTextColour, lines[i]);
    if (m_pFaces)
        if (CUIImage* face = m_pFaces->GetImage(m_byFaceNumber))
        {
            face->Move(x + 8, y + 24);
            face->Render();
        }
    if (CUIImage* mark = GetGuildMarkImage(static_cast<uint32_t>(m_nGuildNumber)))
    {
        m_pImages->Draw("GuilCase", x + 77, y + 104);
        DrawImageAt(mark, x + 78, y + 105);
    }
    // The suffix follows the second line at 6 pixels a byte with one byte's gap: 10 bytes put it
    // at x + 231, where the line starts at x + 165.
    if (m_bSuffix)
        m_pFonts[5]->DrawText(x + 171 + 6 * static_cast<float>(strnlen(m_szLine2, sizeof(m_szLine2))), y + 46,
                              kUserInfoTextColour, m_szSuffix);
}

int CUserInfoWindow::WndProc(UINT msg, WPARAM, LPARAM)
{
    if (msg != WM_LBUTTONDOWN && msg != WM_MOUSEMOVE && msg != WM_LBUTTONUP) return UI_MESSAGE_NOT_CONSUMED;
    // The point is read from the cursor, not from the message, so it has to go from screen to
    // client to UI coordinates before it is compared with the panel.
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(GetAppWindow(), &p);
    AdjustUiPosition(&p);
    switch (msg)
    {
    case WM_LBUTTONDOWN:
        // The close box lies inside the title strip, so it must be tested first or a press on it
        // would start a drag.
        if (p.x >= m_nX + 250 && p.x < m_nX + 262 && p.y >= m_nY + 5 && p.y < m_nY + 16)
        {
            m_bShown = 0;
            return UI_MESSAGE_CONSUMED;
        }
        if (p.x >= m_nX && p.x < m_nX + 268 && p.y >= m_nY && p.y < m_nY + 20)
        {
            m_bDragging = 1;
            m_nDragPointX = p.x;
            m_nDragPointY = p.y;
            m_nDragStartX = m_nX;
            m_nDragStartY = m_nY;
            return UI_MESSAGE_CONSUMED;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_MOUSEMOVE:
        if (!m_bDragging) return UI_MESSAGE_NOT_CONSUMED;
        // Measured from the press, not from the last move, so no error adds up: pressed at 800
        // with the panel at 756, a move to 790 gives 746.
        m_nX = m_nDragStartX + (p.x - m_nDragPointX);
        m_nY = m_nDragStartY + (p.y - m_nDragPointY);
        return UI_MESSAGE_CONSUMED;
    default:
        m_bDragging = 0;
        return UI_MESSAGE_NOT_CONSUMED;
    }
}
