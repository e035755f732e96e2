// The formation page of the community window: the own formation's members with the master's
// buttons (ban, appoint, recommend, battle) and the leave button, the list of the formations open
// for joining with its paging, and the members' frames at the left edge of the field.
#include "windows/social/FormationWindow.h"

#include "faces/UiServices.h"
#include "net/CharacterInfo.h"
#include "net/MessageTypes.h"
#include "platform/Messages.h"
#include "ui/UiPosition.h"
#include "ui/UIImage.h"
#include "ui/UIWindow.h"
#include "windows/social/ChatWindowHost.h"
#include "windows/social/PageFonts.h"
#include "windows/social/VoiceOptionsPanel.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
// Two sub-pages, the own formation and the joinable list, share one set of pictures, fonts and
// settings controls. PageProc handles the tab strip and passes the message to the sub-page in
// m_nSubPage, whose buttons act through the host, by a request or by a question box. Banning and
// appointing keep the chosen character number until the question is confirmed. m_nShownRole
// remembers the role the buttons were set for, and TickPage selects the page anew when the host
// reports another. The member frames are drawn apart from the page and share its pictures and
// fonts.
constexpr DWORD kFormationPageText = 0xDEDEDE;
constexpr DWORD kFormationPageRefusal = 0x00FFF6;
// Row 0 is the own pilot, which leaves five rows for the others.
constexpr int kFormationPageMemberRows = 6;
constexpr int kFormationPageMemberRowHeight = 16;
constexpr int kFormationPageListRowHeight = 21;
constexpr int kFormationPageFrameTop = 254;
constexpr int kFormationPageFrameStep = 34;
constexpr int kFormationPageVoiceCall = 203;
constexpr int kFormationPageCallKind = 2; // the game main calls with the formation
constexpr int kFormationPageClickSound = 55;
constexpr int kFormationPageNoticeBox = 39;
constexpr int kFormationPageBanBox = 2;
constexpr int kFormationPageLeaveBox = 3;
constexpr int kFormationPageTransferBox = 6;
constexpr int kFormationPageInviteBox = 7;
constexpr int kFormationPagePasswordBox = 121;
constexpr int kFormationPageBattleBox = 126;
// Font lines: member rows (name, ON/OFF) first, the list's seven columns after them.
constexpr size_t kFormationPageListFonts = 2 * kFormationPageMemberRows;
// The frames get lines of their own behind the list's block, so page and frames can be drawn
// together without overwriting each other's text.
constexpr size_t kFormationPageFrameFonts = kFormationPageListFonts + 7 * CFormationWindow::LIST_ROWS;

// States 1 and 3 both mark the master, and the name then gets " @" behind it.
bool FormationPageIsMaster(int state)
{
    return state == 1 || state == 3;
}

std::string FormationPageName(const std::string& name, int state)
{
    return FormationPageIsMaster(state) ? name + " @" : name;
}

// A maximum of zero or less gives an empty bar instead of a division by zero. 150 of 100 gives
// 1.0, and a negative value gives 0.
float FormationPageRatio(float value, float maximum)
{
    return maximum > 0.0f ? std::clamp(value / maximum, 0.0f, 1.0f) : 0.0f;
}
} // namespace

CFormationWindow::~CFormationWindow() = default;

// States 1 and 2 are the brightest, 5 the darkest and the rest lie between. A selected row gets a
// darker colour, since its text stands on the highlight picture.
DWORD CFormationWindow::GetMemberColour(int state, bool selected)
{
    if (state == 1 || state == 2) return selected ? 0x010101 : 0xDEDEDE;
    if (state == 5) return selected ? 0x404040 : 0x808080;
    return selected ? 0x808080 : 0xC0C0C0;
}

// Being offline outweighs the state, so an offline member is near black whatever the state is.
DWORD CFormationWindow::GetFrameColour(int state, bool online)
{
    if (!online) return 0x010101;
    if (state == 1 || state == 2) return 0xDEDEDE;
    return state == 5 ? 0x404040 : 0x808080;
}

void CFormationWindow::InitPage(const CUIWindow& archiveOwner)
{
    m_pImages = std::make_unique<CSocialImages>(archiveOwner);
    m_pFonts = std::make_unique<CPageFonts>(9, 256, 32);
    m_Settings.InitDeviceObjects(archiveOwner);
    m_Settings.Place(m_nX, m_nY);
}

// The null checks let this run before InitPage or after DeletePage.
void CFormationWindow::RestorePage()
{
    if (m_pImages) m_pImages->RestoreDeviceObjects();
    if (m_pFonts) m_pFonts->Restore();
    m_Settings.RestoreDeviceObjects();
}

void CFormationWindow::InvalidatePage()
{
    if (m_pImages) m_pImages->InvalidateDeviceObjects();
    if (m_pFonts) m_pFonts->Invalidate();
    m_Settings.InvalidateDeviceObjects();
}

void CFormationWindow::DeletePage()
{
    // The typed password does not outlive the page's controls.
    m_Settings.DeleteDeviceObjects();
    // The device objects go before their owners are released. With m_pImages null, RenderPage,
    // PageProc and RenderMemberFrames return at once.
    if (m_pImages) m_pImages->DeleteDeviceObjects();
    if (m_pFonts) m_pFonts->Delete();
    m_pImages.reset();
    m_pFonts.reset();
}

// The buttons, thumb and settings hold screen positions, so this has to run whenever the community
// window moves. With x = 100 the four role buttons stand at 356, 415, 474 and 533.
void CFormationWindow::UpdateLayout(int x, int y)
{
    m_nX = x;
    m_nY = y;
    SOCIAL_BUTTON* roles[4] = {&m_RecommendButton, &m_LeaveButton, &m_BanButton, &m_AppointButton};
    for (int i = 0; i < 4; ++i)
    {
        roles[i]->x = x + 256 + 59 * i;
        roles[i]->y = y + 355;
    }
    m_BattleButton.x = x + 103;
    m_BattleButton.y = y + 359;
    m_ApplyButton.x = x + 187;
    m_ApplyButton.y = y + 359;
    m_CreateButton.x = x + 283;
    m_JoinButton.x = x + 350;
    m_RefreshButton.x = x + 417;
    m_CreateButton.y = m_JoinButton.y = m_RefreshButton.y = y + 361;
    // The track runs 217 pixels from (x+485, y+98); the held thumb follows the pointer within its area.
    m_ListThumb.x = x + 485;
    m_ListThumb.top = y + 98;
    m_ListThumb.travel = 217;
    m_ListThumb.grab[0] = x + 474, m_ListThumb.grab[1] = y + 98;
    m_ListThumb.grab[2] = x + 506, m_ListThumb.grab[3] = y + 335;
    m_Settings.Place(x, y);
}

// Role 1 is the master, who gets all six buttons. Role 2 can only leave. Storing the role here is
// what stops TickPage from selecting the page again on the next tick.
void CFormationWindow::UpdateRoleButtons()
{
    m_nShownRole = Host().OwnFormationRole();
    const bool master = m_nShownRole == 1;
    m_RecommendButton.enabled = m_BanButton.enabled = m_AppointButton.enabled = m_BattleButton.enabled = master;
    m_ApplyButton.enabled = master;
    m_LeaveButton.enabled = m_nShownRole == 1 || m_nShownRole == 2;
    // The knob only shows the voice volume (1..100) along its travel.
    m_nKnobOffset = std::clamp(Host().VoiceCalls().VoiceVolume(), 0, 100) * KNOB_TRAVEL / 100;
}

// Creating and joining are open only to a pilot with role 0, while refreshing works in any role.
// The role is stored here as well, for TickPage.
void CFormationWindow::UpdateListButtons()
{
    m_nShownRole = Host().OwnFormationRole();
    m_CreateButton.enabled = m_JoinButton.enabled = m_nShownRole == 0;
    m_RefreshButton.enabled = true;
}

// Without a formation there is no own page to show, so asking for it leads to the list.
void CFormationWindow::SelectPage(int page)
{
    if (page == SUB_PAGE_OWN && Host().OwnFormationRole() == 0) page = SUB_PAGE_LIST;
    m_nSubPage = page;
    if (page == SUB_PAGE_OWN)
    {
        // If the host has no record, the former one stays. The host's buffer must hold at least
        // sizeof(m_PageRecord) bytes. The copy comes before the rest because JoinMode in it
        // decides whether the password box takes keys.
        if (const uint8_t* record = Host().FormationPartyInfo()) std::memcpy(&m_PageRecord, record, sizeof(m_PageRecord));
        UpdateRoleButtons();
        ShowPartyInfo();
        return;
    }
    // The settings' text boxes belong to the own page, so typing ends before the list appears.
    EndTextEntry();
    // The loaded list is kept for a quarter of an hour; after that the next part is asked for.
    if (!m_bListRequested || Host().ServerSeconds() - m_nListRequestSeconds > LIST_REQUEST_SECONDS) RequestPartyList();
    UpdateListButtons();
}

void CFormationWindow::OnPageSelected()
{
    SelectPage(Host().OwnFormationRole() == 0 ? SUB_PAGE_LIST : SUB_PAGE_OWN);
}

void CFormationWindow::TickPage()
{
    // A negative m_nShownRole means no buttons have been set yet, so nothing is switched. After
    // that a change moves the page by itself: going from 2 to 0 opens the list, and from 0 to 1
    // the own page.
    if (m_nShownRole >= 0 && Host().OwnFormationRole() != m_nShownRole) OnPageSelected();
}

// Ticked by the community window every frame, open or closed: the frames blink on the field.
void CFormationWindow::TickFrames()
{
    // This only counts down. RenderMemberFrames flips the blink and starts the next half second,
    // so both have to run for the mark to blink.
    if (!Host().FormationMembers().empty()) m_fBlinkSeconds -= Host().FrameSeconds();
}

// Rows count from the own pilot, who is not in the host's list: row 1 is members[0], and row 0
// gives false. On false, out is left untouched. On true it is a copy that stays valid when the
// list changes.
bool CFormationWindow::MemberAt(int row, CHAT_FORMATION_MEMBER& out) const
{
    const std::vector<CHAT_FORMATION_MEMBER> members = Host().FormationMembers();
    if (row < 1 || static_cast<size_t>(row) > members.size()) return false;
    out = members[static_cast<size_t>(row - 1)];
    return true;
}

void CFormationWindow::RenderPage(int x, int y)
{
    if (!m_pImages) return;
    m_pImages->Draw("commubk0", static_cast<float>(x), static_cast<float>(y));
    char tab[16];
    // The sub-page number picks the tab picture: sub-page 1 draws commu0_1.
    std::snprintf(tab, sizeof(tab), "commu0_%d", m_nSubPage);
    m_pImages->Draw(tab, static_cast<float>(x + 21), static_cast<float>(y + 48));
    if (m_nSubPage == SUB_PAGE_OWN)
        RenderOwnPage(x, y);
    else
        RenderListPage(x, y);
}

void CFormationWindow::RenderOwnPage(int x, int y)
{
    for (const SOCIAL_BUTTON* button :
         {&m_RecommendButton, &m_LeaveButton, &m_BanButton, &m_AppointButton, &m_ApplyButton, &m_BattleButton})
        button->Draw(*m_pImages);
    RenderSettings(x, y);
    const int role = Host().OwnFormationRole();
    // The buttons and settings are already drawn at this point, so a pilot without a formation
    // still sees them, with no member rows.
    if (role == 0 || !m_pFonts) return;
    // The highlight goes under the text, so it is drawn first.
    if (m_nSelectedMember >= 0)
        m_pImages->Draw("c_ps1", static_cast<float>(x + 255),
                        static_cast<float>(y + 254 + kFormationPageMemberRowHeight * m_nSelectedMember));
    const CHARACTER_INFO* own = Host().OwnCharacter();
    // strnlen keeps the read inside the array when a name fills it without a terminator.
    const std::string ownName = own ? std::string(own->CharacterName, strnlen(own->CharacterName, sizeof(own->CharacterName))) : "";
    // The own row is built from the role, as the host's list has no entry for it: role 1 becomes
    // state 1 and gets the " @", any other role becomes state 2.
    m_pFonts->Draw(0, x + 258, y + 254, m_nSelectedMember == 0 ? 0x010101 : kFormationPageText,
                   FormationPageName(ownName, role == 1 ? 1 : 2).c_str());
    m_pFonts->Draw(kFormationPageMemberRows, x + 448, y + 254, kFormationPageText, "ON");
    // The own voice mark while the pilot talks in the formation's call.
    if (Host().OwnFormationVoiceState() == kFormationPageVoiceCall && Host().VoiceCallKind() == kFormationPageCallKind)
        m_pImages->Draw(Host().OwnFormationTalkRight() ? "p_sel2" : "p_sel1", static_cast<float>(x + 385),
                        static_cast<float>(y + 254));
    const std::vector<CHAT_FORMATION_MEMBER> members = Host().FormationMembers();
    for (size_t i = 0; i < members.size() && i + 1 < static_cast<size_t>(kFormationPageMemberRows); ++i)
    {
        const CHAT_FORMATION_MEMBER& member = members[i];
        const int row = static_cast<int>(i) + 1;
        const int rowY = y + 254 + kFormationPageMemberRowHeight * row;
        m_pFonts->Draw(static_cast<size_t>(row), x + 258, rowY, GetMemberColour(member.State, row == m_nSelectedMember),
                       FormationPageName(member.Name, member.State).c_str());
        m_pFonts->Draw(static_cast<size_t>(kFormationPageMemberRows + row), x + 448, rowY, kFormationPageText,
                       member.Online ? "ON" : "OFF");
        if (member.VoiceState == kFormationPageVoiceCall)
            m_pImages->Draw(member.VoiceFlag ? "p_sel2" : "p_sel1", static_cast<float>(x + 385), static_cast<float>(rowY));
    }
}

void CFormationWindow::RenderListPage(int x, int y)
{
    for (const SOCIAL_BUTTON* button : {&m_CreateButton, &m_JoinButton, &m_RefreshButton}) button->Draw(*m_pImages);
    m_ListThumb.Draw(*m_pImages, m_nScroll, ListSteps());
    // The selection is an index into m_Entries, so the bar moves with the scrolling: entry 5 at
    // scroll 3 is visible row 2, drawn at y + 142. Scrolled out of view it loses the bar but stays
    // selected.
    const int visible = m_nSelected - m_nScroll;
    if (m_nSelected >= 0 && visible >= 0 && visible < LIST_ROWS)
        m_pImages->Draw("c_ps", static_cast<float>(x + 30), static_cast<float>(y + 100 + kFormationPageListRowHeight * visible));
    if (!m_pFonts) return;
    // Stops at the last loaded entry, which may come before the list's end on the server.
    for (int r = 0; r < LIST_ROWS && static_cast<size_t>(m_nScroll + r) < m_Entries.size(); ++r)
    {
        const LIST_ENTRY& entry = m_Entries[static_cast<size_t>(m_nScroll + r)];
        const int rowY = y + 102 + kFormationPageListRowHeight * r;
        // Seven lines are set aside per row: row 2 starts at 12 + 14 = 26.
        const size_t font = kFormationPageListFonts + 7 * static_cast<size_t>(r);
        char text[32];
        // The number comes from the entry's own zero-based row, not from its place on the screen.
        std::snprintf(text, sizeof(text), "%d", entry.Row + 1);
        m_pFonts->Draw(font, x + 52, rowY, kFormationPageText, text);
        m_pImages->Draw(entry.PasswordFlag ? "lock1" : "lock0", static_cast<float>(x + 82), static_cast<float>(rowY));
        m_pFonts->Draw(font + 1, x + 117, rowY, kFormationPageText, entry.Title.c_str());
        m_pFonts->Draw(font + 2, x + 262, rowY, kFormationPageText, entry.Master.c_str());
        std::snprintf(text, sizeof(text), "%d~%d", entry.MinLevel, entry.MaxLevel);
        m_pFonts->Draw(font + 3, x + 347, rowY, kFormationPageText, text);
        if (entry.Voice) m_pImages->Draw("p_sel1", static_cast<float>(x + 402), static_cast<float>(rowY));
        std::snprintf(text, sizeof(text), "%d/%d", entry.Members, MEMBER_LIMIT);
        m_pFonts->Draw(font + 4, x + 452, rowY, kFormationPageText, text);
    }
}

// Drawn from the host's member list, so the own pilot has no frame here. Without a formation
// nothing is drawn.
void CFormationWindow::RenderMemberFrames()
{
    if (!m_pImages || Host().FormationNumber() == 0) return;
    // After a long frame the blink still flips just once, because the timer is set anew instead of
    // being added to.
    if (m_fBlinkSeconds < 0.0f)
    {
        m_bBlinkOn = !m_bBlinkOn;
        m_fBlinkSeconds = 0.5f;
    }
    const std::vector<CHAT_FORMATION_MEMBER> members = Host().FormationMembers();
    int y = kFormationPageFrameTop;
    // The frames follow each other at y = 254, 288, 322 and so on.
    for (size_t i = 0; i < members.size(); ++i, y += kFormationPageFrameStep)
    {
        const CHAT_FORMATION_MEMBER& member = members[i];
        m_pImages->Draw("pframe", 0.0f, static_cast<float>(y - 4));
        if (m_pFonts)
            m_pFonts->Draw(kFormationPageFrameFonts + i, 5, y, GetFrameColour(member.State, member.Online),
                           FormationPageName(member.Name, member.State).c_str());
        // Other states get a frame and a name without bars.
        if (member.State == 1 || member.State == 2)
        {
            // A value above its maximum fills the bar, never more.
            const auto bar = [&](const char* name, int top, float ratio)
            { m_pImages->Draw(name, 6.0f, static_cast<float>(top), ratio, 1.0f); };
            // The ratio scales the picture's width: 300 of 400 points draws it at 0.75.
            bar("pframe_h", y + 17, FormationPageRatio(member.Hp, member.MaxHp));
            bar("pframe_f", y + 23, FormationPageRatio(member.Dp, member.MaxDp));
        }
        // The mark needs VoiceFlag. It stands still while the member is silent and blinks while
        // Talking is set.
        if (member.VoiceFlag && (!member.Talking || m_bBlinkOn)) m_pImages->Draw("gtalkma", 105.0f, static_cast<float>(y));
    }
}

// Row 0 is the pilot's own and gets its own refusal. No selection (-1), or a row whose member has
// since left, fails in MemberAt and gets the request to choose one.
void CFormationWindow::AskBanMember()
{
    if (m_nSelectedMember == 0)
    {
        Host().OpenMessageBox("自己不能逐出自己", kFormationPageNoticeBox, nullptr);
        return;
    }
    CHAT_FORMATION_MEMBER member;
    if (!MemberAt(m_nSelectedMember, member))
    {
        Host().OpenMessageBox("从编队栏选择要逐出的队员", kFormationPageNoticeBox, nullptr);
        return;
    }
    // An older ban question is closed first, so that the open box names the same member as
    // m_nBanTarget.
    Host().CloseMessageBoxes(kFormationPageBanBox);
    // The character number is kept instead of the row, because the list can change before the
    // question is confirmed.
    m_nBanTarget = member.CharacterNumber;
    char text[96];
    // A name too long for the buffer is cut off, and the text stays terminated.
    std::snprintf(text, sizeof(text), "要逐出%s吗?", member.Name.c_str());
    Host().OpenMessageBox(text, kFormationPageBanBox, nullptr);
}

// Works like AskBanMember, except that the own row and an empty selection share one notice. The
// choice waits in m_nNewMaster until TransferPendingMaster.
void CFormationWindow::AskTransferMaster()
{
    CHAT_FORMATION_MEMBER member;
    if (m_nSelectedMember <= 0 || !MemberAt(m_nSelectedMember, member))
    {
        Host().OpenMessageBox("从编队栏选择要委任为编队长的队员", kFormationPageNoticeBox, nullptr);
        return;
    }
    Host().CloseMessageBoxes(kFormationPageTransferBox);
    m_nNewMaster = member.CharacterNumber;
    char text[96];
    std::snprintf(text, sizeof(text), "%s委任为队长吗?", member.Name.c_str());
    Host().OpenMessageBox(text, kFormationPageTransferBox, nullptr);
}

// Runs when the question is confirmed, by which time the formation may be gone, so the number is
// checked again. The target is cleared either way, and a second confirmation sends nothing.
void CFormationWindow::BanPendingMember()
{
    if (Host().FormationNumber() != 0 && m_nBanTarget != 0) Host().SendFormationBan(m_nBanTarget);
    m_nBanTarget = 0;
}

// The same rule as for the ban: a request goes out only with a formation and a target, and the
// target is used up.
void CFormationWindow::TransferPendingMaster()
{
    if (Host().FormationNumber() != 0 && m_nNewMaster != 0) Host().SendFormationTransfer(m_nNewMaster);
    m_nNewMaster = 0;
}

// True means the name box was opened and the click sound played. An arena state of 5 is refused
// with a system line, a zero game option without a word.
bool CFormationWindow::AskFormationBattle()
{
    if (Host().ArenaState() == 5)
    {
        Host().AddSystemLine("无法在阿雷纳使用。", kFormationPageRefusal, 10);
        return false;
    }
    if (Host().GameOption(1) == 0) return false;
    Host().OpenMessageBox("请输入对方编队队长角色名", kFormationPageBattleBox, nullptr);
    Host().PlaySound(kFormationPageClickSound);
    return true;
}

// An entry with a password first asks for it, and a free one is joined at once. An index outside
// the loaded entries does nothing, which covers both -1 and a list that has become shorter.
void CFormationWindow::JoinSelected()
{
    if (m_nSelected < 0 || static_cast<size_t>(m_nSelected) >= m_Entries.size()) return;
    if (m_Entries[static_cast<size_t>(m_nSelected)].PasswordFlag)
        Host().OpenMessageBox("请输入密码", kFormationPagePasswordBox, nullptr);
    else
        JoinSelectedFree(nullptr);
}

void CFormationWindow::SetScroll(int position)
{
    m_nScroll = std::clamp(position, 0, ListSteps());
}

// Loads the list piece by piece as the view nears the loaded end. With 20 of 50 entries loaded,
// the next part is asked for once m_nScroll + LIST_ROWS reaches 20. When everything is loaded or
// the list fits one view, no request is made.
void CFormationWindow::OnListScrolled()
{
    // The scroll position is kept when sending is not possible, and a later scroll tries again.
    if (!Host().CanSendRequest()) return;
    if (m_nListTotal > static_cast<uint32_t>(LIST_ROWS) && m_Entries.size() < m_nListTotal &&
        m_nScroll + LIST_ROWS >= static_cast<int>(m_Entries.size()))
        RequestPartyList();
}

int CFormationWindow::PageProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_pImages) return UI_MESSAGE_NOT_CONSUMED;
    // A wheel message carries screen coordinates in lParam, unlike the other mouse messages, so
    // the cursor is read instead.
    const POINT at = msg == WM_MOUSEWHEEL ? UiCursorPoint() : UiPointOf(lParam);
    // The strip covers y offsets 49 to 91. The press is not consumed here: it goes on to the
    // sub-page that is selected after the switch.
    if (msg == WM_LBUTTONDOWN && at.y > m_nY + 48 && at.y < m_nY + 92)
    {
        if (at.x >= m_nX + 21 && at.x <= m_nX + 140)
            SelectPage(SUB_PAGE_OWN);
        else if (at.x >= m_nX + 141 && at.x <= m_nX + 260)
            SelectPage(SUB_PAGE_LIST);
    }
    return m_nSubPage == SUB_PAGE_OWN ? OnOwnPageMessage(msg, wParam, lParam, at) : OnListPageMessage(msg, wParam, at);
}

int CFormationWindow::OnOwnPageMessage(UINT msg, WPARAM wParam, LPARAM lParam, POINT at)
{
    // The order matters: the index is the case number on release, and the first four are the role
    // buttons that take presses in any role.
    SOCIAL_BUTTON* buttons[6] = {&m_RecommendButton, &m_LeaveButton, &m_BanButton,
                                 &m_AppointButton,   &m_BattleButton, &m_ApplyButton};
    switch (msg)
    {
    case WM_MOUSEMOVE:
        for (SOCIAL_BUTTON* button : buttons) button->Hover(*m_pImages, at.x, at.y);
        m_Settings.HoverLists(at);
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
    {
        // Press stands left of the ||, so all four buttons get the call even after one has taken
        // the press.
        bool pressed = false;
        // The role buttons take their presses even while disabled; only an enabled one acts.
        for (int i = 0; i < 4; ++i) pressed = buttons[i]->Press(*m_pImages, at.x, at.y) || pressed;
        if (pressed) return UI_MESSAGE_CONSUMED;
        // The settings and the member rows are the master's.
        if (Host().OwnFormationRole() != 1) return UI_MESSAGE_NOT_CONSUMED;
        // Kept in a variable so that both buttons get the press; inside the || the second call
        // would be skipped after a hit.
        const bool apply = m_ApplyButton.Press(*m_pImages, at.x, at.y);
        if (m_BattleButton.Press(*m_pImages, at.x, at.y) || apply) return UI_MESSAGE_CONSUMED;
        if (OnSettingsPress(at) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
        // Reached only when no button or setting took the press. Clearing the selection earlier
        // would lose the member whom a click on ban or appoint is meant for.
        m_nSelectedMember = -1;
        if (at.x >= m_nX + 258 && at.x <= m_nX + 488 && at.y >= m_nY + 254 &&
            at.y < m_nY + 254 + kFormationPageMemberRowHeight * kFormationPageMemberRows)
        {
            // 40 pixels below the first row's top is 40 / 16 = row 2.
            const int row = (at.y - m_nY - 254) / kFormationPageMemberRowHeight;
            // The comparison takes in equality because row 0 is the own pilot: with three others,
            // rows 0 to 3 can be selected. A press on an empty row leaves nothing selected.
            if (row <= static_cast<int>(Host().FormationMembers().size())) m_nSelectedMember = row;
        }
        if (m_Settings.PressDistributionLists(at) == LIST_NONE) return UI_MESSAGE_NOT_CONSUMED;
        UpdateLayout(m_nX, m_nY);
        return UI_MESSAGE_CONSUMED;
    }
    case WM_LBUTTONUP:
    {
        int clicked = -1;
        // The loop goes on after a hit so that all six buttons see the release. The first enabled
        // one released counts as the click.
        for (int i = 0; i < 6; ++i)
        {
            const bool released = buttons[i]->Release(*m_pImages, at.x, at.y);
            if (released && buttons[i]->enabled && clicked < 0) clicked = i;
        }
        switch (clicked)
        {
        case 0:
            // Typing ends before the callback runs. The callback may be unset, and the click sound
            // is played even so.
            EndTextEntry();
            if (m_OnRecommend) m_OnRecommend();
            break;
        case 1:
            // Not while the invitation's name box is open.
            if (Host().OwnFormationRole() != 0 && !Host().IsMessageBoxOpen(kFormationPageInviteBox))
                Host().OpenMessageBox("要退出编队吗？", kFormationPageLeaveBox, nullptr);
            break;
        case 2: AskBanMember(); break;
        case 3: AskTransferMaster(); break;
        // Returns directly because AskFormationBattle plays the sound itself, and only when its
        // box opens.
        case 4: return AskFormationBattle() ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
        case 5: ApplySettings(); break;
        default: return UI_MESSAGE_NOT_CONSUMED;
        }
        Host().PlaySound(kFormationPageClickSound);
        return UI_MESSAGE_CONSUMED;
    }
    case WM_KEYDOWN:
        // The password box takes keys only while joining needs a password.
        return m_Settings.OnKeyMessage(msg, wParam, lParam, m_PageRecord.JoinMode == 1);
    default:
        return m_Settings.OnTextMessage(msg, wParam, lParam);
    }
}

int CFormationWindow::OnListPageMessage(UINT msg, WPARAM wParam, POINT at)
{
    SOCIAL_BUTTON* buttons[3] = {&m_CreateButton, &m_JoinButton, &m_RefreshButton};
    switch (msg)
    {
    case WM_MOUSEMOVE:
        for (SOCIAL_BUTTON* button : buttons) button->Hover(*m_pImages, at.x, at.y);
        // A move taken by the held thumb counts as scrolling, so it can also bring in the next
        // part of the list.
        if (!m_ListThumb.Follow(at.x, at.y, ListSteps(), m_nScroll)) return UI_MESSAGE_NOT_CONSUMED;
        OnListScrolled();
        return UI_MESSAGE_CONSUMED;
    case WM_LBUTTONDOWN:
    {
        // A disabled button still takes its press; only an enabled one clicks.
        bool pressed = false;
        for (SOCIAL_BUTTON* button : buttons) pressed = button->Press(*m_pImages, at.x, at.y) || pressed;
        if (pressed) return UI_MESSAGE_CONSUMED;
        // Only the thumb's picture is grabbed: its area takes in the right end of every row.
        if (m_ListThumb.Press(*m_pImages, at.x, at.y, m_nScroll, ListSteps())) return UI_MESSAGE_CONSUMED;
        // The buttons and the thumb have returned by now. Clearing the selection before them would
        // leave JoinSelected with no entry once the join button is released.
        m_nSelected = -1;
        if (at.x >= m_nX + 52 && at.x <= m_nX + 502 && at.y >= m_nY + 102 &&
            at.y < m_nY + 102 + kFormationPageListRowHeight * LIST_ROWS)
        {
            // 45 pixels below the first row's top at scroll 3 gives 3 + 45 / 21 = entry 5. An
            // index past the loaded entries leaves nothing selected.
            const int index = m_nScroll + (at.y - m_nY - 102) / kFormationPageListRowHeight;
            if (index < static_cast<int>(m_Entries.size())) m_nSelected = index;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONUP:
    {
        int clicked = -1;
        // Release is called first in the condition, so every button sees it, whether or not it is
        // enabled or another was clicked.
        for (int i = 0; i < 3; ++i)
            if (buttons[i]->Release(*m_pImages, at.x, at.y) && buttons[i]->enabled && clicked < 0) clicked = i;
        switch (clicked)
        {
        case 0:
            if (m_OnCreate) m_OnCreate();
            break;
        case 1: JoinSelected(); break;
        case 2: RefreshPartyList(); break;
        // Without a click the release may still end a drag of the thumb, and it is consumed only
        // then.
        default: return m_ListThumb.Release() ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
        }
        Host().PlaySound(kFormationPageClickSound);
        return UI_MESSAGE_CONSUMED;
    }
    case WM_MOUSEWHEEL:
        if (at.x < m_nX + 35 || at.x > m_nX + 515 || at.y < m_nY + 68 || at.y > m_nY + 325) return UI_MESSAGE_NOT_CONSUMED;
        // The wheel's movement is signed but HIWORD is not, so without the cast a turn down would
        // read as a large positive number. The view moves one row a message, whatever the amount,
        // and SetScroll stops it at both ends.
        SetScroll(m_nScroll + (static_cast<int16_t>(HIWORD(wParam)) > 0 ? -1 : 1));
        // Comes after SetScroll, since it decides by the new position.
        OnListScrolled();
        return UI_MESSAGE_CONSUMED;
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}
