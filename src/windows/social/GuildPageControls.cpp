// The guild page's controls: the notice editor a leading member writes in, the member menu of a
// right click, and the rank boxes that give a member a rank.
#include "windows/social/GuildWindow.h"

#include "core/GbkText.h"
#include "data/GameValueNames.h"
#include "net/CharacterInfo.h"
#include "net/IMRequests.h"
#include "net/MessageTypes.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/ButtonMenu.h"
#include "ui/ComboBox.h"
#include "ui/MultiLineEditBox.h"
#include "ui/UIWindow.h"
#include "windows/social/ChatWindowHost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// Builds and runs the notice editor, the member menu and one rank box per visible row. A right
// click selects a member and opens the menu; its rank item opens the box on that member's row, and
// a choice there sends a request while the box goes on showing the rank in the member list. Typing
// goes to the editor while it is active, and its line count sets how far the notice scrolls. The
// boxes stay with their rows, so whatever scrolls, sorts or changes the members must call
// RefreshRankBoxes.
constexpr DWORD kGuildControlRefusal = 0x00FFF6;
constexpr int kGuildNoticeX = 30, kGuildNoticeY = 225, kGuildNoticeWidth = 125, kGuildNoticeLines = 8;
constexpr int kGuildNoticeLineHeight = 15;
constexpr int kGuildRankBoxX = 376;
constexpr int kGuildRankBoxWidth = 100;
constexpr int kGuildRankRowHeight = 15;
// Has to match the row height used for drawing and hit tests in GuildPage.cpp.
constexpr int kGuildRowStep = 18; // member rows, and the rank box on each
constexpr int kGuildNewCommanderBox = 118;

// Keyboard and input method messages alone go to the editor; pointer messages reach it through
// OnNoticePress.
bool GuildControlIsNoticeMessage(UINT msg)
{
    return msg == WM_INPUTLANGCHANGE || msg == WM_KEYDOWN || msg == WM_CHAR || msg == WM_IME_STARTCOMPOSITION ||
           msg == WM_IME_ENDCOMPOSITION || msg == WM_IME_COMPOSITION || msg == WM_IME_SETCONTEXT;
}
} // namespace

// Needs the page's pictures, which the rank entries take as icons. The entries are added in rank
// order from 0, so an entry's place equals its rank, and RefreshRankBoxes can select by rank.
void CGuildWindow::InitControls(const CUIWindow& archiveOwner)
{
    m_pNoticeEditor = std::make_unique<CMultiLineEditBox>();
    // The editor takes presses over its eight lines, 120 pixels.
    m_pNoticeEditor->Create(9, 0, 0, kGuildNoticeWidth, 1, kGuildNoticeLineHeight, 0,
                            kGuildNoticeLineHeight * kGuildNoticeLines);
    m_pNoticeEditor->SetBufferSize(NOTICE_SIZE);
    m_pNoticeEditor->SetVisibleLines(kGuildNoticeLines);
    for (auto& box : m_RankBoxes)
    {
        box = std::make_unique<CComboBox>();
        box->SetGameData(archiveOwner.GetGameData());
        box->Create(0, 0, kGuildRankBoxWidth, kGuildRankRowHeight);
        // The commander's rank is never given.
        for (int rank = 0; rank <= MAX_RANK; ++rank) box->AddEntry(rank, GetGuildRankName(rank), RankImage(rank), rank != 1);
        box->Show(0, nullptr);
    }
    m_pMenu = std::make_unique<CButtonMenu>();
    for (int item = 0; item < MENU_ITEMS; ++item)
    {
        char names[4][32];
        const int states[4] = {3, 1, 0, 2}; // normal, down, over, disabled
        // The picture name is the item followed by the state: item 2 uses p_inf23, p_inf21,
        // p_inf20 and p_inf22.
        for (int i = 0; i < 4; ++i) std::snprintf(names[i], sizeof(names[i]), "p_inf%d%d", item, states[i]);
        m_pMenu->AddButton(item, names[0], names[1], names[2], names[3]);
    }
    m_pMenu->InitDeviceObjects();
}

void CGuildWindow::RestoreControls()
{
    if (m_pNoticeEditor) m_pNoticeEditor->RestoreDeviceObjects();
    for (auto& box : m_RankBoxes)
        if (box) box->RestoreDeviceObjects();
    if (m_pMenu) m_pMenu->RestoreDeviceObjects();
}

void CGuildWindow::InvalidateControls()
{
    if (m_pNoticeEditor) m_pNoticeEditor->InvalidateDeviceObjects();
    for (auto& box : m_RankBoxes)
        if (box) box->InvalidateDeviceObjects();
    if (m_pMenu) m_pMenu->InvalidateDeviceObjects();
}

// Device objects are given up before their owner is destroyed. The pointers are null afterwards,
// which the other methods test for.
void CGuildWindow::DeleteControls()
{
    if (m_pNoticeEditor) m_pNoticeEditor->DeleteDeviceObjects();
    m_pNoticeEditor.reset();
    for (auto& box : m_RankBoxes)
    {
        if (box) box->DeleteDeviceObjects();
        box.reset();
    }
    if (m_pMenu) m_pMenu->DeleteDeviceObjects();
    m_pMenu.reset();
}

// Boxes are placed by row, three pixels below the row's top at y+114. Scrolling changes what they
// show, not where they stand.
void CGuildWindow::PlaceControls(int x, int y)
{
    if (m_pNoticeEditor) m_pNoticeEditor->SetPosition(x + kGuildNoticeX, y + kGuildNoticeY);
    for (int r = 0; r < ROWS; ++r)
        if (m_RankBoxes[r]) m_RankBoxes[r]->SetPosition(x + kGuildRankBoxX, y + 117 + kGuildRowStep * r);
}

// The text is committed before the focus goes, so that typing still in progress is kept in the
// editor. Nothing is saved to the guild here.
void CGuildWindow::EndTextEntry()
{
    if (!IsEditingNotice()) return;
    m_pNoticeEditor->CommitText();
    m_pNoticeEditor->SetFocus(0, 0);
}

bool CGuildWindow::IsEditingNotice() const
{
    return m_pNoticeEditor && m_pNoticeEditor->IsActive();
}

// Gives the editor's text, unsaved changes included; until the editor exists, the held notice.
std::string CGuildWindow::GetNoticeEdit() const
{
    return m_pNoticeEditor ? std::string(m_pNoticeEditor->GetTextBuffer()) : m_strNotice;
}

// A notice set before the editor exists is just held; InitPage calls this again once the controls
// are built.
void CGuildWindow::ShowNoticeInEditor()
{
    if (!m_pNoticeEditor) return;
    const int lines = m_pNoticeEditor->SetText(m_strNotice.c_str(), static_cast<int>(m_strNotice.size()) + 1, 0, 0);
    m_pNoticeEditor->CommitText();
    // At least eight lines are counted, so a short notice has no scroll steps. A notice of 11
    // lines has 3, and an earlier scroll of 5 is brought back to 3.
    m_nNoticeLines = std::max(lines, kGuildNoticeLines);
    m_nNoticeScroll = std::clamp(m_nNoticeScroll, 0, NoticeSteps());
}

// The lower bound of 0 also keeps the range valid for std::clamp, which requires that the upper
// limit is not below the lower.
int CGuildWindow::NoticeSteps() const
{
    return std::max(0, m_nNoticeLines - kGuildNoticeLines);
}

// A thumb follows the pointer only while held, even when the pointer has left its track.
bool CGuildWindow::OnThumbMove(int px, int py)
{
    if (m_MemberThumb.held) return m_MemberThumb.Follow(px, py, MemberSteps(), m_nScroll);
    if (m_NoticeThumb.held) return m_NoticeThumb.Follow(px, py, NoticeSteps(), m_nNoticeScroll);
    return false;
}

bool CGuildWindow::OnThumbPress(int px, int py)
{
    return m_MemberThumb.Press(*m_pImages, px, py, m_nScroll, MemberSteps()) ||
           m_NoticeThumb.Press(*m_pImages, px, py, m_nNoticeScroll, NoticeSteps());
}

void CGuildWindow::SaveNotice()
{
    // The save takes the request lock on its way: a save while another request waits is refused
    // there.
    if (!IsLeading()) return;
    char notice[NOTICE_SIZE] = {};
    if (m_pNoticeEditor)
    {
        // Takes in typing still in progress, which GetText is then to include. The held notice is
        // not changed here: until SetNotice brings a new one, OnPageSelected goes back to the old
        // text.
        m_pNoticeEditor->CommitText();
        m_pNoticeEditor->GetText(notice, sizeof(notice));
    }
    Host().SendIM(IMRequests::GuildNoticeWrite(notice));
    EndTextEntry();
}

// The editor handles the message first and reports its lines, a scroll step and whether text was
// inserted; the rest adjusts the page's scroll to the caret.
int CGuildWindow::OnNoticeMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!GuildControlIsNoticeMessage(msg) || !IsEditingNotice()) return UI_MESSAGE_NOT_CONSUMED;
    int lines = 0, scroll = 0, inserted = 0;
    const int used = m_pNoticeEditor->OnKey(msg, wParam, lParam, m_nNoticeScroll, &lines, &scroll, &inserted);
    // Enter is consumed whatever the editor answered, so that it does not act elsewhere while the
    // notice is being written.
    if (msg == WM_KEYDOWN && wParam == VK_RETURN) return UI_MESSAGE_CONSUMED;
    if (lines <= 0) return used ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    // The caret's line, counted from 1: the lines up to it.
    const int caretLines = m_pNoticeEditor->GetCursorLine() + 1;
    if (msg == WM_KEYDOWN && (wParam == VK_LEFT || wParam == VK_UP || wParam == VK_RIGHT || wParam == VK_DOWN))
    {
        // The arrows scroll the notice with the caret once it stands below the eight lines shown.
        if (caretLines > kGuildNoticeLines && scroll != 0)
            m_nNoticeScroll = std::clamp(m_nNoticeScroll + scroll, 0, NoticeSteps());
        return UI_MESSAGE_NOT_CONSUMED;
    }
    // Typing keeps the last eight lines up to the caret in sight.
    m_nNoticeLines = std::max(caretLines, kGuildNoticeLines);
    m_nNoticeScroll = inserted ? std::min(m_nNoticeScroll, NoticeSteps()) : NoticeSteps();
    return used ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
}

// True means the press fell on the notice. A press elsewhere ends the editing and returns false,
// so PageProc can offer it to the other controls.
bool CGuildWindow::OnNoticePress(int px, int py)
{
    if (!m_pNoticeEditor) return false;
    if (m_pNoticeEditor->HitTest(px, py))
    {
        // Every press starts at the notice's beginning; what was typed stays in the text.
        EndTextEntry();
        m_pNoticeEditor->SetFocus(1, 1);
        m_pNoticeEditor->ResetCursor();
        m_nNoticeScroll = 0;
        return true;
    }
    EndTextEntry();
    return false;
}

CUIImage* CGuildWindow::RankImage(int rank) const
{
    return m_pImages ? m_pImages->Get(RankImageName(rank)) : nullptr;
}

// Row r shows the member at m_nScroll + r: at scroll 4, row 2 holds member 6. Rows without a
// member, and all rows while disbanding is pending or no guild is held, have their box hidden.
void CGuildWindow::RefreshRankBoxes()
{
    const bool boxes = m_pGuildInfo && !IsDismemberPending();
    for (int r = 0; r < ROWS; ++r)
    {
        CComboBox* box = m_RankBoxes[r].get();
        if (!box) continue;
        const size_t index = static_cast<size_t>(m_nScroll + r);
        if (!boxes || index >= m_Members.size())
        {
            box->Show(0, nullptr);
            // Closed as well as hidden, because clicks and drawing order go by whether a box is
            // open.
            box->SetOpen(0);
            continue;
        }
        box->Show(1, nullptr);
        box->SetSelected(m_Members[index].GuildRank);
    }
}

// Done at each opening, since the own rank, which limits the choices, may have changed since the
// boxes were built.
void CGuildWindow::SetRankChoices()
{
    for (auto& box : m_RankBoxes)
        for (int rank = 0; box && rank <= MAX_RANK; ++rank) box->SetEntryEnabled(rank, IsRankChoiceEnabled(rank));
}

bool CGuildWindow::IsRankChoiceEnabled(int rank) const
{
    if (rank < 0 || rank > MAX_RANK || rank == 1) return false;
    // A vice commander cannot make another one.
    return !(m_nOwnRank == 2 && rank == 2);
}

void CGuildWindow::CloseRankBoxes()
{
    for (auto& box : m_RankBoxes)
        if (box) box->SetOpen(0);
}

int CGuildWindow::GetOpenRankRow() const
{
    for (int r = 0; r < ROWS; ++r)
        if (m_RankBoxes[r] && m_RankBoxes[r]->IsOpen()) return r;
    return -1;
}

// Closes the other boxes first, so one at most is open afterwards. The commander's row does not
// open, as his rank cannot be changed this way.
void CGuildWindow::OpenRankBox()
{
    CloseRankBoxes();
    if (m_nSelected < 0 || m_nSelected >= static_cast<int>(m_Members.size())) return;
    if (m_Members[static_cast<size_t>(m_nSelected)].GuildRank == 1) return;
    SetRankChoices();
    if (!IsLeading()) return;
    // No box opens while the selected member is scrolled out of view.
    const int row = m_nSelected - m_nScroll;
    if (row >= 0 && row < ROWS && m_RankBoxes[row]) m_RankBoxes[row]->SetOpen(1);
}

// Nonzero means the press was used up. Closed boxes are skipped, and an answer of -1 passes the
// press on to the next open box; other answers short of a chosen entry consume it without sending
// anything.
int CGuildWindow::OnRankBoxClick(int px, int py)
{
    for (int r = 0; r < ROWS; ++r)
    {
        CComboBox* box = m_RankBoxes[r].get();
        const size_t index = static_cast<size_t>(m_nScroll + r);
        if (!box || !box->IsOpen() || index >= m_Members.size() || m_Members[index].GuildRank == 1) continue;
        const int answer = box->OnClick(px, py);
        if (answer == -1) continue;
        if (answer != COMBO_ENTRY_CHOSEN) return 1;
        CloseRankBoxes();
        const int rank = box->GetEntries()[static_cast<size_t>(box->GetSelected())]->nId;
        // The click has already marked the new entry in the box. That mark is cleared, since the
        // rank does not count until it is confirmed.
        box->SetSelected(-1);
        // A single-holder rank that is taken is refused before any request, and the refresh puts
        // the member's present rank back in the box.
        if (!IsRankFree(rank))
        {
            Host().AddSystemLine("军团阶级重复", kGuildControlRefusal, 10);
            RefreshRankBoxes();
            return 0;
        }
        // The box shows the new rank once the server confirms it.
        if (!SendSetRank(rank, m_Members[index].CharacterUniqueNumber)) RefreshRankBoxes();
        return 1;
    }
    return 0;
}

// There is no early return: a box must learn of the move even when an earlier one has reacted.
bool CGuildWindow::OnRankBoxMove(int px, int py)
{
    bool reacted = false;
    for (auto& box : m_RankBoxes)
        if (box && box->OnMouseMove(px, py)) reacted = true;
    return reacted;
}

void CGuildWindow::OnMemberClick(int px, int py, bool rightButton)
{
    const int row = RowAt(px, py);
    const int index = row < 0 ? -1 : row + m_nScroll;
    // Clicking an empty row below the last member clears the selection. The index is turned into
    // -1 here because SelectMember ignores one past the end and would keep the old member.
    SelectMember(index < static_cast<int>(m_Members.size()) ? index : -1);
    if (!m_pMenu) return;
    if (!rightButton || m_nSelected < 0)
    {
        m_pMenu->Show(0, nullptr);
        return;
    }
    // The items are set at each opening, so they follow the own rank of that moment.
    EnableMenuItems();
    const POINT at{px, py};
    m_pMenu->Show(1, &at);
}

bool CGuildWindow::IsMenuShown() const
{
    return m_pMenu && m_pMenu->IsShow();
}

// Items 0 and 1 are open to everyone, the rank change (2) and expulsion (4) to ranks 1 and 2, and
// handing over the command (3) to the commander alone.
void CGuildWindow::EnableMenuItems()
{
    m_bMenuEnabled[0] = m_bMenuEnabled[1] = true;
    m_bMenuEnabled[2] = m_bMenuEnabled[4] = m_nOwnRank == 1 || m_nOwnRank == 2;
    m_bMenuEnabled[3] = m_nOwnRank == 1;
    for (int item = 0; item < MENU_ITEMS && m_pMenu; ++item) m_pMenu->SetEntryEnabled(item, m_bMenuEnabled[item]);
}

void CGuildWindow::OnMenuCommand(int item)
{
    // Checked again because the list may have become shorter between the menu's opening and the
    // choice.
    if (m_nSelected < 0 || m_nSelected >= static_cast<int>(m_Members.size())) return;
    const GUILD_MEMBER_RECORD& member = m_Members[static_cast<size_t>(m_nSelected)];
    char name[21] = {};
    CopyGbkText(name, sizeof(name), std::string_view(member.CharacterName, strnlen(member.CharacterName, 20)));
    switch (item)
    {
    case 0:
        if (m_Actions.showUserInfo) m_Actions.showUserInfo(member.CharacterUniqueNumber);
        break;
    case 1:
        if (m_Actions.openMailTo) m_Actions.openMailTo(name);
        break;
    case 2: OpenRankBox(); break;
    case 3:
    {
        char text[256];
        std::snprintf(text, sizeof(text), "委任\\y%s\\y为军团长吗?", name);
        Host().OpenMessageBox(text, kGuildNewCommanderBox, nullptr, static_cast<int32_t>(member.CharacterUniqueNumber));
        break;
    }
    case 4:
        OnGuildButton(4);
        // The selection can go at once: the question already carries the member's character
        // number.
        SelectMember(-1);
        break;
    default:
        break;
    }
}

// Tick runs once per drawn frame, ahead of the lines. Eight lines are drawn from the scroll
// position on.
void CGuildWindow::RenderNotice()
{
    if (!m_pNoticeEditor) return;
    m_pNoticeEditor->Tick();
    m_pNoticeEditor->DrawLines(m_nNoticeScroll, kGuildNoticeLines);
}

void CGuildWindow::RenderChoices()
{
    // The open box last, so that its list lies over the rows below.
    const int open = GetOpenRankRow();
    for (int r = 0; r < ROWS; ++r)
        if (r != open && m_RankBoxes[r]) m_RankBoxes[r]->Render();
    // An open row implies that its box exists, as GetOpenRankRow checks for it. The menu follows
    // and covers even the open list.
    if (open >= 0) m_RankBoxes[open]->Render();
    if (m_pMenu) m_pMenu->Render();
}
