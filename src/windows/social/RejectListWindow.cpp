/*
 * Keeps the rejected names with their dates and runs the page that shows and edits them. AddEntry
 * and RemoveEntry change m_Entries, and Contains searches it without regard to case. The add and
 * delete buttons leave the list as it is: they only send a request through the host.
 * CSocialListPage supplies the frame, the buttons, the selection and the scrolling, while this
 * class adds the name box and draws the text. InitDeviceObjects must run before the page can draw
 * or take typing.
 */
#include "windows/social/RejectListWindow.h"

#include "core/GbkText.h"
#include "faces/UiServices.h"
#include "interface/Interface.h"
#include "net/IMRequests.h"
#include "net/MessageTypes.h"
#include "platform/Messages.h"
#include "ui/EditBox.h"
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
constexpr int kNameBoxX = 355, kNameBoxY = 100;
constexpr int kNameBoxWidth = 100;
constexpr int kNameBoxLineHeight = 15;
// One less than NAME_SIZE, the size of the buffer SendAddFromNameBox reads the text into.
constexpr int kNameBoxCharacters = 19;

// The thumb's track runs 110 pixels from (471, 202).
const SOCIAL_LIST_LAYOUT kRejectListLayout{
    .rows = CRejectListWindow::ROWS,
    .background = "commubk5",
    .selection = "rejselect",
    .addButton = {403, 129},
    .deleteButton = {403, 357},
    .thumbX = 471,
    .thumbTop = 202,
    .thumbTravel = 110,
    .thumbGrab = {460, 202, 492, 342},
    .rowLeft = 247,
    .rowTop = 198,
    .selectionLeft = 241,
    .selectionTop = 197,
    .wheelArea = {251, 172, 501, 362},
};

// True for the typing and input method messages that belong to the name box. WndProc settles these
// itself and does not pass them to the list.
bool IsRejectNameMessage(UINT msg)
{
    return msg == WM_INPUTLANGCHANGE || msg == WM_CHAR || msg == WM_IME_STARTCOMPOSITION ||
           msg == WM_IME_ENDCOMPOSITION || msg == WM_IME_COMPOSITION || msg == WM_IME_SETCONTEXT;
}
} // namespace

CRejectListWindow::CRejectListWindow(IChatWindowHost* host) : CSocialListPage(host, kRejectListLayout) {}

// Defined here, where CEditBox is a complete type, because the unique_ptr member must be able to
// delete it.
CRejectListWindow::~CRejectListWindow() = default;

void CRejectListWindow::InitDeviceObjects(const CUIWindow& archiveOwner)
{
    CSocialListPage::InitDeviceObjects(archiveOwner);
    m_pNameBox = std::make_unique<CEditBox>();
    m_pNameBox->Create(9, m_nX + kNameBoxX, m_nY + kNameBoxY, kNameBoxWidth, 1, kNameBoxLineHeight, 0, -1);
    m_pNameBox->SetMaxLength(kNameBoxCharacters);
}

void CRejectListWindow::RestoreDeviceObjects()
{
    CSocialListPage::RestoreDeviceObjects();
    if (m_pNameBox)
    {
        m_pNameBox->RestoreDeviceObjects();
        m_pNameBox->SetPosition(m_nX + kNameBoxX, m_nY + kNameBoxY);
    }
}

void CRejectListWindow::InvalidateDeviceObjects()
{
    CSocialListPage::InvalidateDeviceObjects();
    if (m_pNameBox) m_pNameBox->InvalidateDeviceObjects();
}

void CRejectListWindow::DeleteDeviceObjects()
{
    if (m_pNameBox) m_pNameBox->DeleteDeviceObjects();
    m_pNameBox.reset();
    CSocialListPage::DeleteDeviceObjects();
}

void CRejectListWindow::UpdateLayout(int x, int y)
{
    CSocialListPage::UpdateLayout(x, y);
    if (m_pNameBox) m_pNameBox->SetPosition(x + kNameBoxX, y + kNameBoxY);
}

void CRejectListWindow::AddEntry(std::string name, const CDateTime& date)
{
    char bounded[NAME_SIZE + 1] = {};
    CopyGbkText(bounded, sizeof(bounded), name);
    // Duplicates are not looked for: a name added twice gives two entries, and RemoveEntry takes
    // out the first.
    m_Entries.push_back({bounded, date});
    // A new range puts the list back at its top.
    m_nScrollRange = static_cast<int>(m_Entries.size());
    m_nScroll = 0;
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

bool CRejectListWindow::IsNameFocused() const
{
    // The null test here lets EndTextEntry and WndProc use m_pNameBox once this has answered true.
    return m_pNameBox && m_pNameBox->IsActive();
}

const char* CRejectListWindow::GetNameText() const
{
    return m_pNameBox ? m_pNameBox->GetTextBuffer() : "";
}

void CRejectListWindow::EndTextEntry()
{
    if (IsNameFocused()) m_pNameBox->SetFocus(0);
}

void CRejectListWindow::Tick()
{
    if (m_pNameBox) m_pNameBox->Tick();
}

void CRejectListWindow::SendAddFromNameBox()
{
    if (Host().ArenaState() == 5)
        return Host().AddSystemLine("无法在阿雷纳使用。", kRejectRefusalColour, 10);
    // Zeroed so that a page without a name box reads as an empty name and sends nothing.
    char name[NAME_SIZE] = {};
    if (m_pNameBox) m_pNameBox->GetText(name, sizeof(name));
    // An empty name is refused here rather than asked of the server.
    if (name[0] == '\0') return;
    Host().SendIM(IMRequests::RejectListInsert(name));
}

void CRejectListWindow::SendDeleteSelected()
{
    if (Host().ArenaState() == 5)
        return Host().AddSystemLine("无法在阿雷纳使用。", kRejectRefusalColour, 10);
    // The index can lie past the entries: a press on an empty row selects it, and RemoveEntry
    // shortens the list without moving the selection.
    if (m_nSelected < 0 || static_cast<size_t>(m_nSelected) >= m_Entries.size()) return;
    char name[NAME_SIZE] = {};
    CopyGbkText(name, sizeof(name), m_Entries[static_cast<size_t>(m_nSelected)].Name);
    Host().SendIM(IMRequests::RejectListDelete(name));
    EndTextEntry();
}

void CRejectListWindow::RenderPage(int x, int y)
{
    if (!m_pImages) return;
    DrawListFrame(x, y);
    if (m_pNameBox) m_pNameBox->Render();
    if (m_Fonts.empty()) return;
    // The loop stops at the last entry or the ninth row, whichever comes first. Fonts 0 to 8 draw
    // the names and fonts 9 to 17 the dates.
    for (int r = 0; r < ROWS && static_cast<size_t>(m_nScroll + r) < m_Entries.size(); ++r)
    {
        const REJECT_ENTRY& entry = m_Entries[static_cast<size_t>(m_nScroll + r)];
        const DWORD colour = m_nScroll + r == m_nSelected ? kRejectSelectedColour : kRejectTextColour;
        // 198 and 247 repeat rowTop and rowLeft of the layout, by which RowAt finds the clicked
        // row; change them together. Row 2 is drawn at y + 198 + 17 * 2 = y + 232.
        const float rowY = static_cast<float>(y + 198 + ROW_HEIGHT * r);
        char date[16];
        // The remainders hold the fields to four and two digits, so 2024, 3, 7 gives 2024.03.07,
        // ten characters and a terminator in the 16 bytes.
        std::snprintf(date, sizeof(date), "%04d.%02d.%02d", entry.Date.Year % 10000, entry.Date.Month % 100,
                      entry.Date.Day % 100);
        m_Fonts[r]->DrawText(static_cast<float>(x + 247), rowY, colour, entry.Name.c_str());
        m_Fonts[ROWS + r]->DrawText(static_cast<float>(x + 357), rowY, colour, date);
    }
}

int CRejectListWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Typing goes on from the box's text: what was typed before the focus left stays.
    if (IsRejectNameMessage(msg))
    {
        int lines = 0;
        return IsNameFocused() && m_pNameBox->OnKey(msg, wParam, lParam, &lines, 1) ? UI_MESSAGE_CONSUMED
                                                                                   : UI_MESSAGE_NOT_CONSUMED;
    }
    // A press on the name box gives it the keyboard; any other press takes it away.
    if (m_pImages && m_pNameBox && msg == WM_LBUTTONDOWN)
    {
        const POINT at = UiPointOf(lParam);
        if (m_pNameBox->HitTest(at.x, at.y))
        {
            m_pNameBox->SetFocus(1);
            // Returning here keeps the press from ListWndProc, which would clear the selected row.
            return UI_MESSAGE_CONSUMED;
        }
    }
    return ListWndProc(msg, wParam, lParam);
}
