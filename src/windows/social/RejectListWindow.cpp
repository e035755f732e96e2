#include "windows/social/RejectListWindow.h"

#include "core/GbkText.h"
#include "faces/UiServices.h"
#include "interface/Interface.h"
#include "net/IMRequests.h"
#include "net/MessageTypes.h"
#include "platform/Messages.h"
#include "ui/TextInput.h"
#include "ui/TextureFont.h"
#include "ui/UIWindow.h"
#include "ui/UiPosition.h"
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
constexpr int kNameBoxWidth = 100;
constexpr int kNameBoxHeight = 15;

// The thumb's track runs 110 pixels from (471, 202).
const SOCIAL_LIST_LAYOUT kRejectListLayout{
    .rows = CRejectListWindow::ROWS,
    .background = "commubk5",
    .selection = "rejselect",
    .addButton = {403, 129},
    .deleteButton = {403, 357},
    .thumbX = 471,
    .thumbTop = 202,
    .thumbTravel = 90,
    .thumbGrab = {460, 202, 492, 342},
    .rowLeft = 247,
    .rowTop = 198,
    .selectionLeft = 241,
    .selectionTop = 197,
    .wheelArea = {251, 172, 501, 362},
};
} // namespace

CRejectListWindow::CRejectListWindow(IChatWindowHost* host) : CSocialListPage(host, kRejectListLayout) {}

CRejectListWindow::~CRejectListWindow() = default;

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
    Host().SendIM(IMRequests::RejectListInsert(name));
}

void CRejectListWindow::SendDeleteSelected()
{
    if (Host().ArenaState() == 5)
        return Host().AddSystemLine("无法在阿雷纳使用。", kRejectRefusalColour, 10);
    if (m_nSelected < 0 || static_cast<size_t>(m_nSelected) >= m_Entries.size()) return;
    char name[NAME_SIZE] = {};
    CopyGbkText(name, sizeof(name), m_Entries[static_cast<size_t>(m_nSelected)].Name);
    Host().SendIM(IMRequests::RejectListDelete(name));
    SetNameFocus(false);
}

void CRejectListWindow::SetNameFocus(bool on)
{
    if (m_bNameFocus == on) return;
    m_bNameFocus = on;
    // Text entry mode keeps the typed letters from the hot keys while the box has them.
    Host().EnableIme(on);
}

void CRejectListWindow::RenderPage(int x, int y)
{
    if (!m_pImages) return;
    DrawListFrame(x, y);
    if (m_Fonts.empty()) return;
    std::string name = m_szName;
    if (m_bNameFocus) name += "_";
    m_Fonts[ROWS * 2]->DrawText(static_cast<float>(x + 355), static_cast<float>(y + 100), kRejectTextColour,
                               name.c_str());
    for (int r = 0; r < ROWS && static_cast<size_t>(m_nScroll + r) < m_Entries.size(); ++r)
    {
        const REJECT_ENTRY& entry = m_Entries[static_cast<size_t>(m_nScroll + r)];
        const DWORD colour = m_nScroll + r == m_nSelected ? kRejectSelectedColour : kRejectTextColour;
        const float rowY = static_cast<float>(y + 198 + ROW_HEIGHT * r);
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
    // A press on the name box gives it the typed text; a press anywhere else takes it away.
    if (m_pImages && msg == WM_LBUTTONDOWN)
    {
        const POINT at = UiPointOf(lParam);
        if (at.x >= m_nX + 355 && at.x < m_nX + 355 + kNameBoxWidth && at.y >= m_nY + 100 &&
            at.y < m_nY + 100 + kNameBoxHeight)
        {
            if (!m_bNameFocus)
            {
                // The box takes the typed text from here on, starting from what it shows.
                Host().ClearTextInput();
                SetNameFocus(true);
            }
            return UI_MESSAGE_CONSUMED;
        }
        SetNameFocus(false);
    }
    return ListWndProc(msg, wParam, lParam);
}
