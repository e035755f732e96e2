#include "windows/social/RejectListWindow.h"

#include "core/GbkText.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "interface/Interface.h"
#include "net/MessageTypes.h"
#include "platform/Messages.h"
#include "ui/TextInput.h"
#include "ui/TextureFont.h"
#include "ui/UIWindow.h"
#include "windows/social/ChatWindowHost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace
{
constexpr DWORD kRejectTextColour = 0xDEDEDE;
constexpr DWORD kRejectSelectedColour = 0x010101;
constexpr DWORD kRejectRefusalColour = 0x00FFF6;
constexpr int kRejectRowHeight = 17;
constexpr int kRejectClickSound = 55;
constexpr int kNameBoxWidth = 100;
constexpr int kNameBoxHeight = 15;
} // namespace

CRejectListWindow::CRejectListWindow(IChatWindowHost* host) : m_pHost(host ? host : &GetClientChatWindowHost()) {}

CRejectListWindow::~CRejectListWindow()
{
    DeleteDeviceObjects();
}

void CRejectListWindow::AddEntry(std::string name, const CDateTime& date)
{
    char bounded[NAME_SIZE + 1] = {};
    CopyGbkText(bounded, sizeof(bounded), name);
    m_Entries.push_back({bounded, date});
    m_nScrollRange = static_cast<int>(m_Entries.size());
}

void CRejectListWindow::RemoveEntry(const std::string& name)
{
    for (auto entry = m_Entries.begin(); entry != m_Entries.end(); ++entry)
        if (strcasecmp(entry->Name.c_str(), name.c_str()) == 0)
        {
            m_Entries.erase(entry);
            return;
        }
}

bool CRejectListWindow::Contains(const char* name) const
{
    if (!name) return false;
    for (const REJECT_ENTRY& entry : m_Entries)
        if (strcasecmp(entry.Name.c_str(), name) == 0) return true;
    return false;
}

void CRejectListWindow::SetNameText(const std::string& name)
{
    CopyGbkText(m_szName, sizeof(m_szName), name);
}

void CRejectListWindow::SendAddFromNameBox()
{
    if (Host().ArenaState() == 5)
        return Host().AddSystemLine("无法在阿雷纳使用。", kRejectRefusalColour, 10);
    // An empty name is refused here rather than asked of the server.
    if (m_szName[0] == '\0') return;
    char name[NAME_SIZE] = {};
    CopyGbkText(name, sizeof(name), m_szName);
    Host().SendIM(T_IC_CHAT_REJECTLIST_INSERT, name, sizeof(name));
}

void CRejectListWindow::SendDeleteSelected()
{
    if (Host().ArenaState() == 5)
        return Host().AddSystemLine("无法在阿雷纳使用。", kRejectRefusalColour, 10);
    if (m_nSelected < 0 || static_cast<size_t>(m_nSelected) >= m_Entries.size()) return;
    char name[NAME_SIZE] = {};
    CopyGbkText(name, sizeof(name), m_Entries[static_cast<size_t>(m_nSelected)].Name);
    Host().SendIM(T_IC_CHAT_REJECTLIST_DELETE, name, sizeof(name));
    m_bNameFocus = false;
}

void CRejectListWindow::InitDeviceObjects(const CUIWindow& archiveOwner)
{
    m_pImages = std::make_unique<CSocialImages>(archiveOwner);
    for (int i = 0; i < ROWS * 2 + 1; ++i)
    {
        auto font = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 0, 0, 256, 32, 0, 0);
        font->InitDeviceObjects(GetAppDevice());
        m_Fonts.push_back(std::move(font));
    }
}

void CRejectListWindow::RestoreDeviceObjects()
{
    if (m_pImages) m_pImages->Restore();
    for (auto& font : m_Fonts) font->RestoreDeviceObjects();
}

void CRejectListWindow::InvalidateDeviceObjects()
{
    if (m_pImages) m_pImages->Invalidate();
    for (auto& font : m_Fonts) font->InvalidateDeviceObjects();
}

void CRejectListWindow::DeleteDeviceObjects()
{
    m_pImages.reset();
    for (auto& font : m_Fonts) font->DeleteDeviceObjects();
    m_Fonts.clear();
}

void CRejectListWindow::UpdateLayout(int x, int y)
{
    m_nX = x;
    m_nY = y;
    m_AddButton.x = x + 403;
    m_AddButton.y = y + 129;
    m_DeleteButton.x = x + 403;
    m_DeleteButton.y = y + 357;
    // The track runs 110 pixels from (x+471, y+202); the thumb is held within its grab area.
    m_Thumb.x = x + 471;
    m_Thumb.top = y + 202;
    m_Thumb.travel = 90;
    m_Thumb.grab[0] = x + 460, m_Thumb.grab[1] = y + 202, m_Thumb.grab[2] = x + 492, m_Thumb.grab[3] = y + 342;
}

int CRejectListWindow::RowAt(int px, int py) const
{
    if (px < m_nX + 247 || px >= m_nX + 418) return -1;
    for (int r = 0; r < ROWS; ++r)
        if (py >= m_nY + 198 + kRejectRowHeight * r && py < m_nY + 215 + kRejectRowHeight * r) return r;
    return -1;
}

void CRejectListWindow::RenderPage(int x, int y)
{
    if (!m_pImages) return;
    m_pImages->Draw("commubk5", static_cast<float>(x), static_cast<float>(y));
    const int selectedRow = m_nSelected - m_nScroll;
    if (m_nSelected >= 0 && selectedRow >= 0 && selectedRow < ROWS)
        m_pImages->Draw("rejselect", static_cast<float>(x + 241),
                        static_cast<float>(y + 197 + kRejectRowHeight * selectedRow));
    m_Thumb.Draw(*m_pImages, m_nScroll, ScrollSteps());
    m_AddButton.Draw(*m_pImages);
    m_DeleteButton.Draw(*m_pImages);
    if (m_Fonts.empty()) return;
    std::string name = m_szName;
    if (m_bNameFocus) name += "_";
    m_Fonts[ROWS * 2]->DrawText(static_cast<float>(x + 355), static_cast<float>(y + 100), kRejectTextColour,
                               name.c_str());
    for (int r = 0; r < ROWS && static_cast<size_t>(m_nScroll + r) < m_Entries.size(); ++r)
    {
        const REJECT_ENTRY& entry = m_Entries[static_cast<size_t>(m_nScroll + r)];
        const DWORD colour = m_nScroll + r == m_nSelected ? kRejectSelectedColour : kRejectTextColour;
        const float rowY = static_cast<float>(y + 198 + kRejectRowHeight * r);
        char date[16];
        std::snprintf(date, sizeof(date), "%04d.%02d.%02d", entry.Date.Year % 10000, entry.Date.Month % 100,
                      entry.Date.Day % 100);
        m_Fonts[r]->DrawText(static_cast<float>(x + 247), rowY, colour, entry.Name.c_str());
        m_Fonts[ROWS + r]->DrawText(static_cast<float>(x + 357), rowY, colour, date);
    }
}

int CRejectListWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_INPUTLANGCHANGE:
    case WM_CHAR:
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_SETCONTEXT:
    {
        if (!m_bNameFocus) return UI_MESSAGE_NOT_CONSUMED;
        CTextInput* input = Host().TextInput();
        if (!input) return UI_MESSAGE_NOT_CONSUMED;
        input->OnWindowMessage(GetAppWindow(), msg, wParam, lParam);
        SetNameText(input->GetBuffer());
        return UI_MESSAGE_CONSUMED;
    }
    default:
        break;
    }
    if (!m_pImages) return UI_MESSAGE_NOT_CONSUMED;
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
        if (px >= m_nX + 355 && px < m_nX + 355 + kNameBoxWidth && py >= m_nY + 100 && py < m_nY + 100 + kNameBoxHeight)
        {
            if (!m_bNameFocus)
            {
                // The box takes the typed text from here on, starting from what it shows.
                Host().ClearTextInput();
                m_bNameFocus = true;
            }
            return UI_MESSAGE_CONSUMED;
        }
        m_bNameFocus = false;
        const bool button = m_AddButton.Press(*m_pImages, px, py);
        if (m_DeleteButton.Press(*m_pImages, px, py) || button) return UI_MESSAGE_CONSUMED;
        const int row = RowAt(px, py);
        m_nSelected = row < 0 ? -1 : row + m_nScroll;
        if (m_Thumb.Press(*m_pImages, px, py, m_nScroll, ScrollSteps())) return UI_MESSAGE_CONSUMED;
        const bool inFrame = px >= m_nX && px <= m_nX + 518 && py >= m_nY && py <= m_nY + 404;
        return inFrame ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONUP:
        if (m_AddButton.Release(*m_pImages, px, py))
        {
            SendAddFromNameBox();
            Host().PlaySound(kRejectClickSound);
            return UI_MESSAGE_CONSUMED;
        }
        if (m_DeleteButton.Release(*m_pImages, px, py))
        {
            SendDeleteSelected();
            Host().PlaySound(kRejectClickSound);
            return UI_MESSAGE_CONSUMED;
        }
        return m_Thumb.Release() ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    case WM_MOUSEWHEEL:
    {
        if (px < m_nX + 251 || px > m_nX + 501 || py < m_nY + 172 || py > m_nY + 362) return UI_MESSAGE_NOT_CONSUMED;
        const int steps = static_cast<int16_t>(HIWORD(wParam)) > 0 ? -1 : 1;
        m_nScroll = std::clamp(m_nScroll + steps, 0, ScrollSteps());
        return UI_MESSAGE_CONSUMED;
    }
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}
