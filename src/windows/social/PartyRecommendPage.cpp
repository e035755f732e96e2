/*
 * Shows the recommended pilots with check boxes and a name field, and turns clicks into
 * invitations sent through the formation window. Showing the page empties the list and asks the IM
 * server for a new one; the replies arrive one by one through AddMember. Checks are kept by row
 * index, not by pilot, so list and checks have to be cleared together. Images and the name field
 * exist only after InitDeviceObjects, and drawing and input do nothing before that.
 */
#include "windows/social/PartyRecommendPage.h"

#include "core/GbkText.h"
#include "faces/UiServices.h"
#include "net/IMRequests.h"
#include "net/MessageTypes.h"
#include "platform/Messages.h"
#include "ui/EditBox.h"
#include "ui/UIWindow.h"
#include "ui/UiPosition.h"
#include "windows/social/ChatWindowHost.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr DWORD kRecommendTextColour = 0xDEDEDE;
constexpr DWORD kRecommendRefusalColour = 0x00FFF6;
constexpr int kRecommendWidth = 290;
constexpr int kRecommendHeight = 278;
constexpr int kRecommendRowHeight = 18;
constexpr int kRecommendCheckWidth = 60;

// The messages offered to the name field. They are sorted out before any mouse handling because
// their lParam holds key or composition data, not a point.
bool IsRecommendTextMessage(UINT msg)
{
    return msg == WM_INPUTLANGCHANGE || msg == WM_KEYDOWN || msg == WM_CHAR || msg == WM_IME_STARTCOMPOSITION ||
           msg == WM_IME_ENDCOMPOSITION || msg == WM_IME_COMPOSITION || msg == WM_IME_SETCONTEXT;
}
} // namespace

CPartyRecommendWindow::CPartyRecommendWindow(IFormationWindow& formation, IChatWindowHost* host)
    : m_Formation(formation), m_pHost(host ? host : &GetClientChatWindowHost())
{
}

CPartyRecommendWindow::~CPartyRecommendWindow()
{
    DeleteDeviceObjects();
}

void CPartyRecommendWindow::InitDeviceObjects(const CUIWindow& archiveOwner)
{
    m_pImages = std::make_unique<CSocialImages>(archiveOwner);
    m_pEditBox = std::make_unique<CEditBox>();
    m_pEditBox->Create(9, 0, 0, 165, 1, 15, 0, -1);
    // Matches the 21-byte buffer in InviteTypedName: 20 bytes of name and the terminator.
    m_pEditBox->SetMaxLength(20);
    PlaceControls();
}

// Positions are absolute, so this has to run again whenever m_nX or m_nY changes, or the buttons
// and the name field stay behind the background.
void CPartyRecommendWindow::PlaceControls()
{
    m_CloseButton.x = m_nX + 213, m_CloseButton.y = m_nY + 253;
    m_InviteNameButton.x = m_nX + 189, m_InviteNameButton.y = m_nY + 67;
    m_RefreshButton.x = m_nX + 78, m_RefreshButton.y = m_nY + 227;
    m_InviteCheckedButton.x = m_nX + 146, m_InviteCheckedButton.y = m_nY + 227;
    if (m_pEditBox) m_pEditBox->SetPosition(m_nX + 53, m_nY + 68);
}

void CPartyRecommendWindow::ShowWindow(int show, int ownerX)
{
    m_bShown = show != 0;
    // Ends a drag left over from before, whether the page is being shown or hidden.
    StopDrag();
    if (!m_bShown)
    {
        if (m_pEditBox) m_pEditBox->SetFocus(0);
        return;
    }
    m_nX = ownerX + 230;
    // 139 is half the page height of 278, which centres it vertically: a back buffer 768 high
    // gives 384 - 139 = 245.
    m_nY = static_cast<int>(GetAppBackBufferHeight()) / 2 - 139;
    if (m_pEditBox) m_pEditBox->SetFocus(1);
    PlaceControls();
    RequestList();
}

void CPartyRecommendWindow::RequestList()
{
    m_Members.clear();
    // Without this, a check set for an old row would select whichever pilot lands in that row
    // next.
    std::fill(std::begin(m_bChecked), std::end(m_bChecked), false);
    Host().SendIM(IMRequests::PartyRecommendationMember());
}

void CPartyRecommendWindow::AddMember(std::span<const uint8_t> record)
{
    // A short record is dropped whole, since the copy below reads RECORD_SIZE bytes; bytes beyond
    // that size are ignored.
    if (record.size() < RECORD_SIZE) return;
    MEMBER_RECORD& member = m_Members.emplace_back();
    std::copy_n(record.begin(), RECORD_SIZE, member.begin());
}

std::string CPartyRecommendWindow::MemberName(const MEMBER_RECORD& record)
{
    const char* name = reinterpret_cast<const char*>(record.data());
    // strnlen stops at the record's end, so a name that fills all 24 bytes without a terminator is
    // still read within bounds.
    return std::string(name, strnlen(name, RECORD_SIZE));
}

void CPartyRecommendWindow::InviteTypedName()
{
    char name[21] = {};
    if (m_pEditBox) m_pEditBox->GetText(name, sizeof(name));
    // A rejected name gets a system line instead of an invitation, and the field keeps its text.
    if (Host().IsRejected(name))
    {
        Host().AddSystemLine("\\y已添加到黑名单的角色。", kRecommendRefusalColour, 10);
        return;
    }
    m_Formation.SendInvite(name);
}

void CPartyRecommendWindow::InviteChecked()
{
    // Members beyond the fifth stay in the list but have no row or check, so the index into
    // m_bChecked must not pass ROWS.
    const int shown = std::min<int>(ROWS, static_cast<int>(m_Members.size()));
    for (int i = 0; i < shown; ++i)
        if (m_bChecked[i]) m_Formation.SendInvite(MemberName(m_Members[static_cast<size_t>(i)]));
}

// Returns the row of the check box under the point, or -1, whether or not a pilot fills that row.
// It reads the image height, so images must be loaded first. With m_nY at 100, row 2 starts at 100
// + 127 + 36 = 263.
int CPartyRecommendWindow::CheckBoxAt(int px, int py)
{
    const int height = std::max(1, m_pImages->Height("radio_17b"));
    for (int i = 0; i < ROWS; ++i)
    {
        const int top = m_nY + 127 + kRecommendRowHeight * i;
        // Borders included, as a check box's own hit test takes them.
        const int left = m_nX + 41;
        // The 60-pixel width runs past the name's start at offset 63, so a click on its first
        // letters toggles the check too. If two boxes touch, the upper row wins.
        if (px >= left && px <= left + kRecommendCheckWidth && py >= top && py <= top + height) return i;
    }
    return -1;
}

void CPartyRecommendWindow::Render()
{
    if (!m_bShown || !m_pImages) return;
    m_pImages->Draw("p_bk1", static_cast<float>(m_nX), static_cast<float>(m_nY));
    for (SOCIAL_BUTTON* button : {&m_CloseButton, &m_InviteNameButton, &m_RefreshButton, &m_InviteCheckedButton})
        button->Draw(*m_pImages);
    if (m_pEditBox)
    {
        m_pEditBox->Tick();
        m_pEditBox->Render();
    }
    const int shown = std::min<int>(ROWS, static_cast<int>(m_Members.size()));
    for (int i = 0; i < shown; ++i)
    {
        m_pImages->Draw(m_bChecked[i] ? "radio_17a" : "radio_17b", static_cast<float>(m_nX + 41),
                        static_cast<float>(m_nY + 127 + kRecommendRowHeight * i));
        const std::string name = MemberName(m_Members[static_cast<size_t>(i)]);
        // The row number doubles as the font line, giving each row its own font.
        m_Fonts.Draw(static_cast<size_t>(i), m_nX + 63, m_nY + 129 + kRecommendRowHeight * i, kRecommendTextColour,
                     name.c_str());
    }
}

int CPartyRecommendWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_bShown || !m_pImages) return UI_MESSAGE_NOT_CONSUMED;
    if (IsRecommendTextMessage(msg))
    {
        int lines = 0;
        return m_pEditBox && m_pEditBox->OnKey(msg, wParam, lParam, &lines, 0) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    const POINT at = msg == WM_MOUSEMOVE ? UiCursorPoint() : UiPointOf(lParam);
    const int px = at.x, py = at.y;
    switch (msg)
    {
    case WM_MOUSEMOVE:
        // A running drag takes the move before the buttons can react to it.
        if (FollowDrag(px, py)) return UI_MESSAGE_CONSUMED;
        for (SOCIAL_BUTTON* button : {&m_CloseButton, &m_InviteNameButton, &m_RefreshButton, &m_InviteCheckedButton})
            button->Hover(*m_pImages, px, py);
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
    {
        if (BeginDrag(px, py, kRecommendWidth)) return UI_MESSAGE_CONSUMED;
        bool pressed = false;
        for (SOCIAL_BUTTON* button : {&m_CloseButton, &m_InviteNameButton, &m_RefreshButton, &m_InviteCheckedButton})
            pressed = button->Press(*m_pImages, px, py) || pressed;
        if (pressed) return UI_MESSAGE_CONSUMED;
        const int box = CheckBoxAt(px, py);
        if (box >= 0)
        {
            // Only a row that holds a recommended pilot takes the check.
            if (box < static_cast<int>(m_Members.size())) m_bChecked[box] = !m_bChecked[box];
            return UI_MESSAGE_CONSUMED;
        }
        // A press on the bare background is consumed too, so it does not pass through to what lies
        // beneath.
        return px >= m_nX && px <= m_nX + kRecommendWidth && py >= m_nY && py <= m_nY + kRecommendHeight
                   ? UI_MESSAGE_CONSUMED
                   : UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONUP:
        // The release that ends a drag must not also count as a click on a button under the
        // pointer.
        if (EndDrag()) return UI_MESSAGE_CONSUMED;
        if (m_CloseButton.Release(*m_pImages, px, py)) ShowWindow(0);
        else if (m_InviteNameButton.Release(*m_pImages, px, py)) InviteTypedName();
        else if (m_RefreshButton.Release(*m_pImages, px, py))
        {
            // The refresh only asks again, without the click sound of the other three.
            RequestList();
            return UI_MESSAGE_CONSUMED;
        }
        else if (m_InviteCheckedButton.Release(*m_pImages, px, py)) InviteChecked();
        else return UI_MESSAGE_NOT_CONSUMED;
        // Reached by the close and both invite buttons; a release that hit no button has already
        // returned above.
        Host().PlaySound(55);
        return UI_MESSAGE_CONSUMED;
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}
