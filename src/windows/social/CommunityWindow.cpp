/*
 * Runs the community window: a tabbed frame showing one page at a time, plus floating windows that
 * work even while the frame is closed. Messages go to the floating windows first, then to the
 * frame's close button, title bar and tabs, and last to the selected page. m_nTab picks the page
 * that is drawn, ticked and given messages, while m_nX and m_nY are the frame's corner, which
 * UpdateLayout must pass on after a change. InitDeviceObjects has to run before the frame itself
 * draws or reacts, since both depend on m_pImages.
 */
#include "windows/social/CommunityWindow.h"

#include "net/IMRequests.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/SocialWindows.h"

#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/UiServices.h"
#include "interface/Interface.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "windows/social/ChatWindowHost.h"

#include <cstdio>

namespace
{
constexpr int kCommunityTitleHeight = 20;
constexpr int kCommunityTabLeft = 20;
constexpr int kCommunityTabWidth = 59;
constexpr DWORD kCommunityRefusalColour = 0x00FFF6;
} // namespace

// The child windows reach back through callbacks and references to this object, so it must stay at
// one address for as long as they live. The applicant window's callback gets the owner as a plain
// pointer because a lambda without captures can serve as a function pointer. The recruit pages
// need a reference to a host, so a null argument is resolved for them separately instead of
// through m_pHost, which is listed last.
CCommunityWindow::CCommunityWindow(IChatWindowHost* host)
    : m_FormationWindow(host), m_GuildWindow(host), m_FriendListWindow(host), m_RejectListWindow(host),
      m_MailWindow(host), m_ChatRoomWindow(host),
      m_GuildApplicantWindow(this,
                             [](void* owner, uint32_t number)
                             { static_cast<CCommunityWindow*>(owner)->RequestSelfIntroduction(0, number); },
                             host),
      m_GuildSearchWindow(*this, host), m_GuildJoinRequestWindow(m_GuildSearchWindow, host),
      m_GuildRecruitPages(m_GuildApplicantWindow, m_GuildSearchWindow, m_GuildJoinRequestWindow,
                          host ? *host : GetClientChatWindowHost()),
      m_PartyRecommendWindow(m_FormationWindow, host), m_UserInfoWindow(host), m_FormationCreateWindow(host),
      m_pHost(host ? host : &GetClientChatWindowHost())
{
    m_FormationWindow.SetCreateWindow(&m_FormationCreateWindow);
    m_FormationWindow.SetCreateAction([this] { ToggleFormationCreateWindow(); });
    m_FormationWindow.SetRecommendAction([this] { TogglePartyRecommend(); });
    m_GuildWindow.SetPageActions({[this] { ToggleGuildApplicants(); }, [this] { ToggleGuildSearch(); },
                                  [this](const char* name) { OpenMailWrite(name); },
                                  [this](uint32_t number) { SendGetUserInfo(number); },
                                  []
                                  {
                                      if (CChatWindow* chat = SocialChatWindow()) chat->ShowVoiceOptions(1);
                                  },
                                  [this] { ToggleInfoOpenWindow(0); }});
}

CCommunityWindow::~CCommunityWindow()
{
    // Virtual dispatch in a destructor reaches no further than this class, and the qualified call
    // says so openly.
    CCommunityWindow::DeleteDeviceObjects();
}

int CCommunityWindow::ScreenWidth() const
{
    const int width = static_cast<int>(GetAppBackBufferWidth());
    // A back buffer without a size would centre the window around 0 and put its corner off the
    // screen, so 1024 stands in here and 768 in ScreenHeight.
    return width > 0 ? width : 1024;
}

int CCommunityWindow::ScreenHeight() const
{
    const int height = static_cast<int>(GetAppBackBufferHeight());
    return height > 0 ? height : 768;
}

HRESULT CCommunityWindow::InitDeviceObjects()
{
    // The corner is computed before the children are set up because the mail, chat room and
    // applicant windows are given it in their own calls below.
    m_nX = ScreenWidth() / 2 - WIDTH / 2;
    m_nY = ScreenHeight() / 2 - HEIGHT / 2;
    // The pages first, then the floating windows, the close button's pictures last.
    m_FormationWindow.InitPage(*this);
    m_GuildWindow.InitPage(*this);
    m_FriendListWindow.InitDeviceObjects(*this);
    m_RejectListWindow.InitDeviceObjects(*this);
    m_MailWindow.InitDeviceObjects(*this, m_nX, m_nY);
    m_ChatRoomWindow.InitDeviceObjects(*this, m_nX, m_nY);
    m_FormationCreateWindow.InitDeviceObjects(*this);
    m_InfoOpenWindow.SetGameData(GetGameData());
    m_InfoOpenWindow.InitDeviceObjects();
    m_UserInfoWindow.InitDeviceObjects(*this);
    m_PartyRecommendWindow.InitDeviceObjects(*this);
    m_GuildApplicantWindow.InitDeviceObjects(*this, m_nX);
    m_GuildSearchWindow.InitDeviceObjects(*this);
    m_GuildJoinRequestWindow.InitDeviceObjects(*this);
    m_pImages = std::make_unique<CSocialImages>(*this);
    // Comes after m_pImages is created, since the close button's x is worked out from its
    // picture's width.
    UpdateLayout();
    return S_OK;
}

HRESULT CCommunityWindow::RestoreDeviceObjects()
{
    if (m_pImages) m_pImages->RestoreDeviceObjects();
    m_GuildWindow.RestorePage();
    m_FormationWindow.RestorePage();
    m_FriendListWindow.RestoreDeviceObjects();
    m_RejectListWindow.RestoreDeviceObjects();
    m_ChatRoomWindow.RestoreDeviceObjects();
    m_MailWindow.RestoreDeviceObjects();
    m_GuildApplicantWindow.RestoreDeviceObjects();
    m_GuildSearchWindow.RestoreDeviceObjects();
    m_GuildJoinRequestWindow.RestoreDeviceObjects();
    m_PartyRecommendWindow.RestoreDeviceObjects();
    m_UserInfoWindow.RestoreDeviceObjects();
    m_InfoOpenWindow.RestoreDeviceObjects();
    m_FormationCreateWindow.RestoreDeviceObjects();
    UpdateLayout();
    return S_OK;
}

HRESULT CCommunityWindow::InvalidateDeviceObjects()
{
    if (m_pImages) m_pImages->InvalidateDeviceObjects();
    m_GuildWindow.InvalidatePage();
    m_FormationWindow.InvalidatePage();
    m_FriendListWindow.InvalidateDeviceObjects();
    m_RejectListWindow.InvalidateDeviceObjects();
    m_ChatRoomWindow.InvalidateDeviceObjects();
    m_MailWindow.InvalidateDeviceObjects();
    m_GuildApplicantWindow.InvalidateDeviceObjects();
    m_GuildSearchWindow.InvalidateDeviceObjects();
    m_GuildJoinRequestWindow.InvalidateDeviceObjects();
    m_PartyRecommendWindow.InvalidateDeviceObjects();
    m_UserInfoWindow.InvalidateDeviceObjects();
    m_InfoOpenWindow.InvalidateDeviceObjects();
    m_FormationCreateWindow.InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CCommunityWindow::DeleteDeviceObjects()
{
    // With m_pImages gone, Render skips the frame and WndProc stops after the floating windows
    // until InitDeviceObjects runs again.
    m_pImages.reset();
    m_GuildWindow.DeletePage();
    m_FormationWindow.DeletePage();
    m_FriendListWindow.DeleteDeviceObjects();
    m_RejectListWindow.DeleteDeviceObjects();
    m_ChatRoomWindow.DeleteDeviceObjects();
    m_MailWindow.DeleteDeviceObjects();
    m_GuildApplicantWindow.DeleteDeviceObjects();
    m_GuildSearchWindow.DeleteDeviceObjects();
    m_GuildJoinRequestWindow.DeleteDeviceObjects();
    m_PartyRecommendWindow.DeleteDeviceObjects();
    m_UserInfoWindow.DeleteDeviceObjects();
    m_InfoOpenWindow.DeleteDeviceObjects();
    m_FormationCreateWindow.DeleteDeviceObjects();
    return S_OK;
}

void CCommunityWindow::Show(int open, int tab)
{
    // The window counts once among the game main's blocking windows while open: closing it
    // unblocks the game main only when no other blocking window stays open.
    const bool wasShown = m_bShown != FALSE;
    m_bShown = open ? TRUE : FALSE;
    m_bDragging = false;
    // Runs on opening as well as on closing, whereas the other pages end their text entry here
    // only when the window closes.
    m_RejectListWindow.EndTextEntry();
    // Acts on a real change alone. Show(1) on a window already open raises no second block, and
    // Show(0) on a closed one releases nothing, so the count stays balanced.
    if (IHudWindows* main = faces::Hud(); main && wasShown != (open != 0))
    {
        if (open)
            main->RaiseBlock();
        else
            main->ReleaseBlock();
    }
    if (open)
    {
        // Opening centres the window again, which drops a position reached by dragging.
        // UpdateLayout then carries the new corner to the pages.
        m_nX = ScreenWidth() / 2 - WIDTH / 2;
        m_nY = ScreenHeight() / 2 - HEIGHT / 2;
        if (g_pInterface) g_pInterface->BringToFront(UI_LAYER_COMMUNITY);
        // A tab outside the range is ignored by SelectTab, so the window reopens on the page it
        // last showed.
        SelectTab(tab);
        UpdateLayout();
    }
    else
    {
        m_GuildWindow.EndTextEntry();
        m_FormationWindow.EndTextEntry();
        m_MailWindow.EndTextEntry();
        AppSetImeMode(0, TRUE);
    }
}

void CCommunityWindow::SelectTab(int tab)
{
    // An invalid index returns before anything is touched: the old page stays selected and its
    // text entry goes on.
    if (tab < 0 || tab >= TAB_COUNT) return;
    // Leaving the guild page ends its notice's editing and the text input with it.
    if (m_nTab == PAGE_GUILD && tab != PAGE_GUILD) m_GuildWindow.EndTextEntry();
    if (m_nTab == PAGE_MAIL && tab != PAGE_MAIL) m_MailWindow.EndTextEntry();
    // Set before the page's selection call, so code reached from there already sees the new tab.
    // Selecting the current tab again runs that call once more but ends no text entry.
    m_nTab = tab;
    if (tab == PAGE_FORMATION) m_FormationWindow.OnPageSelected();
    if (tab == PAGE_FRIENDS) m_FriendListWindow.OnPageSelected();
    if (tab == PAGE_GUILD) m_GuildWindow.OnPageSelected();
    if (tab == PAGE_CHAT_ROOM) m_ChatRoomWindow.OnTabSelected();
    if (tab == PAGE_MAIL) m_MailWindow.OnTabSelected();
}

// The applicant window and the search page stand at the same place: one hides the other.
void CCommunityWindow::ToggleGuildApplicants()
{
    // The other window is hidden first, and then this one toggles on its own state: with the
    // search page open and the applicants hidden, one call swaps the two, and a second call leaves
    // both hidden.
    if (m_GuildSearchWindow.IsShown()) m_GuildSearchWindow.ShowWindow(0);
    m_GuildApplicantWindow.ShowWindow(m_GuildApplicantWindow.IsShown() ? 0 : 1, m_nX);
}

void CCommunityWindow::ToggleGuildSearch()
{
    if (m_GuildApplicantWindow.IsShown()) m_GuildApplicantWindow.ShowWindow(0, m_nX);
    m_GuildSearchWindow.ShowWindow(m_GuildSearchWindow.IsShown() ? 0 : 1);
}

void CCommunityWindow::CancelGuildApplication()
{
    // The search window closes at once, without waiting for an answer to the request.
    Host().SendIM(IMRequests::GuildDeleteSelfIntroduction());
    m_GuildSearchWindow.ShowWindow(0);
}

void CCommunityWindow::TogglePartyRecommend()
{
    m_PartyRecommendWindow.ShowWindow(m_PartyRecommendWindow.IsShown() ? 0 : 1, m_nX);
}

void CCommunityWindow::ToggleFormationCreateWindow()
{
    m_FormationCreateWindow.Show(m_FormationCreateWindow.IsShownWindow() ? 0 : 1, m_nX);
}

void CCommunityWindow::ToggleJoinRequest()
{
    m_GuildJoinRequestWindow.Show(m_GuildJoinRequestWindow.IsShown() ? 0 : 1, m_nX);
}

void CCommunityWindow::AskWithdrawApplication(const char* guildName)
{
    char text[96];
    // A null name becomes an empty one, and snprintf cuts the text to 95 bytes plus the
    // terminator, so a long guild name shortens the question instead of overrunning the buffer.
    std::snprintf(text, sizeof(text), "要取消申请加入\\y%s\\y军团吗?", guildName ? guildName : "");
    Host().OpenMessageBox(text, 120, nullptr);
}

void CCommunityWindow::RequestSelfIntroduction(int page, uint32_t characterNumber)
{
    m_GuildRecruitPages.RequestSelfIntroduction(page, characterNumber);
}

// Offers the message to the floating windows in the reverse of the order Render draws them, so the
// window drawn on top gets it first. The first to consume it ends the search. A change to one
// order needs the same change in the other, or clicks would go to a window that lies underneath.
int CCommunityWindow::FloatingProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (m_GuildJoinRequestWindow.WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    if (m_GuildSearchWindow.WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    if (m_GuildApplicantWindow.WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    if (m_PartyRecommendWindow.WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    if (m_UserInfoWindow.WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    if (m_InfoOpenWindow.WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    if (m_FormationCreateWindow.WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    return UI_MESSAGE_NOT_CONSUMED;
}

// Closes at most one window per call, the first shown in this order, and returns whether there was
// one. The comma runs the closing call and then yields true.
bool CCommunityWindow::CloseFloating()
{
    if (m_GuildJoinRequestWindow.IsShown()) return m_GuildJoinRequestWindow.Show(0), true;
    if (m_GuildSearchWindow.IsShown()) return m_GuildSearchWindow.ShowWindow(0), true;
    if (m_GuildApplicantWindow.IsShown()) return m_GuildApplicantWindow.ShowWindow(0), true;
    if (m_FormationCreateWindow.IsShownWindow()) return m_FormationCreateWindow.Show(0), true;
    if (m_UserInfoWindow.IsShown()) return m_UserInfoWindow.Show(0), true;
    if (m_InfoOpenWindow.IsVisible()) return m_InfoOpenWindow.Show(0, 0), true;
    if (m_PartyRecommendWindow.IsShown()) return m_PartyRecommendWindow.ShowWindow(0), true;
    return false;
}

void CCommunityWindow::OpenMailWrite(const char* receiver)
{
    // The page is selected first because that runs the mail window's own selection step; the
    // writing tab and the receiver are set after it so that they have the last word. The community
    // window is not opened by this.
    SelectTab(PAGE_MAIL);
    m_MailWindow.SetTab(CMailWindow::TAB_WRITING, CMailWindow::VIEW_LIST, receiver);
}

void CCommunityWindow::UpdateLayout()
{
    // Keeps the button's right edge at 516 from the window's left whatever the picture's width: a
    // picture 20 wide starts at m_nX + 496. Without images x keeps its old value.
    if (m_pImages) m_CloseButton.x = m_nX + 516 - m_pImages->Width(m_CloseButton.images[0]);
    m_CloseButton.y = m_nY + 21;
    // The pages are moved along with the frame, while the floating windows are left out and stay
    // put during a drag.
    m_GuildWindow.UpdateLayout(m_nX, m_nY);
    m_FormationWindow.UpdateLayout(m_nX, m_nY);
    m_FriendListWindow.UpdateLayout(m_nX, m_nY);
    m_RejectListWindow.UpdateLayout(m_nX, m_nY);
    m_ChatRoomWindow.UpdatePosition(m_nX, m_nY);
    m_MailWindow.UpdatePosition(m_nX, m_nY);
}

bool CCommunityWindow::IsInTitleBar(int px, int py) const
{
    return px >= m_nX && px <= m_nX + WIDTH && py >= m_nY && py <= m_nY + kCommunityTitleHeight;
}

int CCommunityWindow::TabAt(int px, int py) const
{
    // Both bounds are exclusive, so the tabs answer on rows 26 to 43, clear of the title bar,
    // which ends at row 20.
    if (py <= m_nY + 25 || py >= m_nY + 44) return -1;
    const int offset = px - (m_nX + kCommunityTabLeft);
    // The negative test has to come before the division: -5 / 59 truncates to 0 and would select
    // the first tab from a click left of the strip. With m_nX = 100 and px = 240 the offset is
    // 120, and 120 / 59 gives tab 2.
    if (offset < 0 || offset >= kCommunityTabWidth * TAB_COUNT) return -1;
    return offset / kCommunityTabWidth;
}

bool CCommunityWindow::IsFloatingWindowOpen() const
{
    // The user information card is left out on purpose of the test in WndProc: while it alone is
    // open the page still takes clicks, although CloseFloating does count it.
    return m_GuildJoinRequestWindow.IsShown() || m_GuildSearchWindow.IsShown() || m_GuildApplicantWindow.IsShown() ||
           m_PartyRecommendWindow.IsShown() || m_InfoOpenWindow.IsVisible() || m_FormationCreateWindow.IsShownWindow();
}

void CCommunityWindow::SendGetUserInfo(uint32_t characterNumber)
{
    // Sends the request and nothing more; the card appears once its SetUserInfo is given a
    // complete body.
    Host().SendField(FieldRequests::CharacterGetUserInfo(characterNumber));
}

void CCommunityWindow::ToggleInfoOpenWindow(int placement)
{
    // The new state is read before Show changes it, because it also decides whether the layer is
    // brought to the front, which happens on opening alone.
    const bool open = !m_InfoOpenWindow.IsVisible();
    m_InfoOpenWindow.Show(open ? 1 : 0, placement);
    if (open && g_pInterface) g_pInterface->BringToFront(UI_LAYER_COMMUNITY);
}

uint32_t CCommunityWindow::OwnInfoOption() const
{
    const CHARACTER_INFO* own = Host().OwnCharacter();
    // Without an own character the word is 0, meaning that no option bit is set.
    return own ? own->InfoOption : 0;
}

void CCommunityWindow::SendInfoOption(uint32_t word)
{
    // The request takes the field lock on its way; a held lock refuses it there.
    Host().SendField(FieldRequests::CharacterChangeInfoOptionSecret(word));
    // The word is held back here and reaches the own character in ApplyPendingInfoOption. There is
    // one slot, so a second request before that replaces the first word.
    m_nPendingInfoOption = word;
    m_bInfoOptionPending = true;
}

void CCommunityWindow::ApplyPendingInfoOption()
{
    // A separate flag is needed because 0 is a valid option word and could not mark an empty slot.
    // Clearing it makes a repeated call do nothing.
    if (!m_bInfoOptionPending) return;
    Host().SetOwnInfoOption(m_nPendingInfoOption);
    m_bInfoOptionPending = false;
    m_nPendingInfoOption = 0;
}

void CCommunityWindow::SetInfoSecret(int secret)
{
    const uint32_t word = OwnInfoOption();
    // Starts from the character's current word and changes the secret bit alone, so the other
    // options go out as they were.
    SendInfoOption(secret ? word | CInfoOpenWindow::SECRET_BIT : word & ~CInfoOpenWindow::SECRET_BIT);
}

void CCommunityWindow::PlayClickSound()
{
    Host().PlaySound(55);
}

void CCommunityWindow::Render()
{
    if (m_bShown && m_pImages)
    {
        switch (m_nTab)
        {
        case PAGE_FORMATION: m_FormationWindow.RenderPage(m_nX, m_nY); break;
        case PAGE_FRIENDS: m_FriendListWindow.RenderPage(m_nX, m_nY); break;
        case PAGE_GUILD: m_GuildWindow.RenderPage(m_nX, m_nY); break;
        case PAGE_REJECTS: m_RejectListWindow.RenderPage(m_nX, m_nY); break;
        case PAGE_CHAT_ROOM: m_ChatRoomWindow.RenderPage(m_nX, m_nY); break;
        case PAGE_MAIL: m_MailWindow.RenderPage(m_nX, m_nY); break;
        // A tab without a page of its own still gets the plain background, so the frame does not
        // vanish.
        default: m_pImages->Draw("commubk0", static_cast<float>(m_nX), static_cast<float>(m_nY)); break;
        }
        // Drawn after the page so that the page's background does not cover it.
        m_CloseButton.Draw(*m_pImages);
    }
    // The floating windows live on while this window is closed (the player menu's information
    // card, the information-open dialog of the character window); each draws while it is shown.
    m_FormationCreateWindow.Render();
    // The drawing order decides what overlaps what, and FloatingProc tests the same windows from
    // the last drawn to the first.
    m_InfoOpenWindow.Render();
    m_UserInfoWindow.Render();
    m_PartyRecommendWindow.Render();
    m_GuildApplicantWindow.Render();
    m_GuildSearchWindow.Render();
    m_GuildJoinRequestWindow.Render();
}

void CCommunityWindow::Tick()
{
    // The chat room's list guard runs from the page's creation on, shown or not.
    m_ChatRoomWindow.Tick();
    // The members' frames stand on the field whether this window is open or not: their voice
    // marks' blink runs every frame, not only while the formation page is the one shown (which
    // would hold the blink still whenever the window is closed).
    m_FormationWindow.TickFrames();
    if (m_bShown)
    {
        // These ticks run for the selected page alone and stop while the window is closed. Work
        // that must go on regardless belongs outside this block.
        if (m_nTab == PAGE_FRIENDS) m_FriendListWindow.Tick();
        if (m_nTab == PAGE_REJECTS) m_RejectListWindow.Tick();
        if (m_nTab == PAGE_GUILD) m_GuildWindow.TickPage();
        if (m_nTab == PAGE_FORMATION) m_FormationWindow.TickPage();
    }
    // The floating windows tick whether the community window is open or not.
    m_FormationCreateWindow.Tick();
    m_InfoOpenWindow.Tick();
}

int CCommunityWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The floating windows take their messages first, also while this window is closed.
    if (FloatingProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    // With the frame closed, Escape and clicks pass through here untouched unless a floating
    // window has already taken them.
    if (!m_bShown || !m_pImages) return UI_MESSAGE_NOT_CONSUMED;
    if (msg == WM_KEYDOWN && wParam == VK_ESCAPE)
    {
        // Escape peels off one layer at a time: with the search page and the join request open,
        // the first press closes the request, the second the search page and the third this
        // window, provided no floating window consumes the key itself.
        if (!CloseFloating()) Show(0, 0);
        return UI_MESSAGE_CONSUMED;
    }
    // A wheel message carries screen coordinates in lParam, unlike the button messages, so its
    // point is taken from the cursor instead, as it is for moves. For other messages the point
    // means nothing, and the tests below use it for mouse messages only.
    const POINT at = msg == WM_MOUSEMOVE || msg == WM_MOUSEWHEEL ? UiCursorPoint() : UiPointOf(lParam);
    const int px = at.x, py = at.y;
    switch (msg)
    {
    case WM_MOUSEMOVE:
        m_CloseButton.Hover(*m_pImages, px, py);
        if (m_bDragging)
        {
            m_nX = px - m_nDragX;
            m_nY = py - m_nDragY;
            UpdateLayout();
            return UI_MESSAGE_CONSUMED;
        }
        // A move without a drag goes on to the page, so its own hover effects work.
        break;
    case WM_LBUTTONDOWN:
    {
        // The close button is tested before the title bar and the tabs, so a press on it cannot
        // start a drag or change the page.
        if (m_CloseButton.Press(*m_pImages, px, py)) return UI_MESSAGE_CONSUMED;
        if (IsInTitleBar(px, py))
        {
            m_bDragging = true;
            m_nDragX = px - m_nX;
            m_nDragY = py - m_nY;
            if (g_pInterface) g_pInterface->BringToFront(UI_LAYER_COMMUNITY);
            return UI_MESSAGE_CONSUMED;
        }
        const int tab = TabAt(px, py);
        if (tab >= 0)
        {
            // In arena state 5 the chat room tab answers with a system line and the old page
            // stays; the click is consumed either way. The test sits in the click path, so a
            // direct SelectTab call does not meet it.
            if (tab == PAGE_CHAT_ROOM && Host().ArenaState() == 5)
                Host().AddSystemLine("无法在阿雷纳使用。", kCommunityRefusalColour, 10);
            else
                SelectTab(tab);
            if (g_pInterface) g_pInterface->BringToFront(UI_LAYER_COMMUNITY);
            return UI_MESSAGE_CONSUMED;
        }
        // The pages wait while a floating window of theirs is open.
        if (IsFloatingWindowOpen()) return UI_MESSAGE_NOT_CONSUMED;
        // Just the left press is held back by an open floating window; right clicks, wheel and
        // keys still reach the page below.
        break;
    }
    case WM_LBUTTONUP:
        if (m_CloseButton.Release(*m_pImages, px, py))
        {
            Show(0, 0);
            return UI_MESSAGE_CONSUMED;
        }
        // A release that ends a drag stops here, so the page does not see the end of a press it
        // was never given.
        if (m_bDragging)
        {
            m_bDragging = false;
            return UI_MESSAGE_CONSUMED;
        }
        break;
    default:
        break;
    }
    int result = UI_MESSAGE_NOT_CONSUMED;
    switch (m_nTab)
    {
    case PAGE_FORMATION: result = m_FormationWindow.PageProc(msg, wParam, lParam); break;
    case PAGE_FRIENDS: result = m_FriendListWindow.WndProc(msg, wParam, lParam); break;
    case PAGE_GUILD: result = m_GuildWindow.PageProc(msg, wParam, lParam); break;
    case PAGE_REJECTS: result = m_RejectListWindow.WndProc(msg, wParam, lParam); break;
    case PAGE_CHAT_ROOM: result = m_ChatRoomWindow.WndProc(msg, wParam, lParam); break;
    case PAGE_MAIL: result = m_MailWindow.WndProc(msg, wParam, lParam); break;
    default: break;
    }
    // A click the page has consumed returns before the step below, so this method does not bring
    // the layer to the front for it.
    if (result == UI_MESSAGE_CONSUMED) return result;
    // A press on an empty part of the window is swallowed, so it does not fall through to whatever
    // lies behind. Presses outside the frame are left to others.
    if ((msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) && px >= m_nX && px <= m_nX + WIDTH && py >= m_nY &&
        py <= m_nY + HEIGHT)
    {
        if (g_pInterface) g_pInterface->BringToFront(UI_LAYER_COMMUNITY);
        return UI_MESSAGE_CONSUMED;
    }
    return UI_MESSAGE_NOT_CONSUMED;
}
