/*
 * Sorts incoming chat lines by kind into per-tab buffers, the system-message window, timed notices
 * and whisper windows, and carries those child windows through input, drawing and the device
 * cycle. A line enters at AddLine, is kept for later use and then spread by AddChatLine, which
 * also moves the scroll thumb and drops the wrapped rows. Whisper windows stay sorted by an order
 * number: input runs from the lowest up and drawing from the highest down, so the lowest lies on
 * top. Device objects follow the order init, restore, invalidate, delete, and m_bRestored tells
 * fonts made in between which stage holds.
 */
#include "windows/social/ChatWindow.h"

#include "core/GbkText.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "faces/WorldServices.h"
#include "ui/UiPosition.h"
#include "net/CharacterInfo.h"
#include "platform/Messages.h"
#include "data/OptionRecords.h"
#include "ui/MessageList.h"
#include "ui/TextInput.h"
#include "ui/TextureFont.h"
#include "windows/social/ChatWindowHost.h"
#include "windows/social/FriendListWindow.h"
#include "windows/social/SocialWindows.h"
#include "windows/social/SocialImages.h"
#include "windows/social/SystemMessageWindow.h"
#include "windows/social/VoiceOptionsPanel.h"
#include "windows/social/WhisperWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace
{
constexpr int kChatChatAllTab = 0;
constexpr int kChatChatKindCount = 17;
constexpr DWORD kChatChatGuideColour = 0x00FFFF;
constexpr int kChatChatWhisperNameSize = 20;
// Game option 7: the system-message window takes the rectangle saved in the option table.
constexpr int kChatChatSystemRectOption = 7;

// The buffer each tab shows (its line kind + 1; tab 1 the all tab).
constexpr int kChatChatTabBuffers[CChatWindow::TAB_COUNT] = {0, 3, 4, 5, 6, 7, 8, 9, 10};

// Compares without regard to ASCII case and over 20 bytes at most, so two names that differ only
// in case share one whisper window.
bool ChatChatSameName(const char* a, const char* b)
{
    return strncasecmp(a, b, kChatChatWhisperNameSize) == 0;
}
} // namespace

// Width and height are taken only as a pair: 300 by 0 gives both defaults, not a window 300 wide.
CChatWindow::CChatWindow(IChatWindowHost* host, int width, int height)
    : m_pHost(host ? host : &GetClientChatWindowHost()),
      m_nWidth(width >= 1 && height >= 1 ? width : DEFAULT_WIDTH),
      m_nHeight(width >= 1 && height >= 1 ? height : DEFAULT_HEIGHT)
{
    for (int k = 0; k < FILTER_COUNT; ++k) m_nFilters[k] = Host().InitialFilter(k);
    // A window made while the pilot plays on the arena server offers the arena tab at once.
    m_bTabEnabled[7] = Host().IsArenaFieldConnected();
    // The thumb starts at the bottom of its track, the same upper end UpdateThumbFromBuffer clamps
    // to: 162 for a height of 200.
    m_nThumb = m_nHeight - 38;
    // The bar column's origin until the first drawing of the bars sets it.
    m_nBarOriginX = ScreenWidth() - 304;
    m_pVoiceOptions = std::make_unique<CVoiceOptionsPanel>(*this, Host(), Host().VoiceCalls());
    m_pVoiceOptions->SetChatInput(m_szInput);
}

// The qualified name fixes which DeleteDeviceObjects runs, since virtual dispatch no longer
// reaches a derived class from a destructor.
CChatWindow::~CChatWindow()
{
    CChatWindow::DeleteDeviceObjects();
}

// Falls back to 1024 while the back buffer reports no width, so positions counted from the right
// edge stay usable. ScreenHeight does the same with 768.
int CChatWindow::ScreenWidth() const
{
    const int width = static_cast<int>(GetAppBackBufferWidth());
    return width > 0 ? width : 1024;
}

int CChatWindow::ScreenHeight() const
{
    const int height = static_cast<int>(GetAppBackBufferHeight());
    return height > 0 ? height : 768;
}

// The history stands on the bottom bar, which is taller in the city. On a 768-high screen a
// history of 200 starts at 479 in the city and at 524 elsewhere.
int CChatWindow::HistoryTop() const
{
    const int bar = GetAppGameState() == GAME_STATE_CITY ? 89 : 44;
    return ScreenHeight() - m_nHeight - bar;
}

// Tabs count from 1 and the table from 0. The index is not checked here, so m_nTab must stay
// within 1 to TAB_COUNT, as SelectTab ensures.
const CChatLineBuffer& CChatWindow::ShownBuffer() const
{
    return m_Buffers[kChatChatTabBuffers[m_nTab - 1]];
}

CChatLineBuffer& CChatWindow::ShownBuffer()
{
    return m_Buffers[kChatChatTabBuffers[m_nTab - 1]];
}

// Before the own character is known there is no guild either.
bool CChatWindow::HasGuild() const
{
    const CHARACTER_INFO* own = Host().OwnCharacter();
    return own && own->GuildUniqueNumber != 0;
}

bool CChatWindow::InFormation() const
{
    return Host().OwnFormationRole() != 0;
}

void CChatWindow::AddToBuffer(int index, const char* text, DWORD colour, int kind)
{
    m_Buffers[index].AddLine(text, static_cast<int>(colour), kind);
}

// Keeps the line in m_Received before spreading it, dropping the oldest once KEPT_LINES are held.
// The record is made even for a kind that AddChatLine then turns away. The two names matter only
// to whispers, kind 14, and must point to character strings or be null.
void CChatWindow::AddLine(int type, const char* text, DWORD colour, void* name1, void* name2)
{
    if (!text) return;
    if (m_Received.size() == KEPT_LINES) m_Received.pop_front();
    m_Received.push_back({type, text, colour});
    AddChatLine(type, text, colour, static_cast<const char*>(name1), static_cast<const char*>(name2));
}

// A kind's own buffer is kind + 1, and its filter decides only whether the all tab shows the line
// too. With filter 5 off, a line of kind 5 still lands in buffer 6. The cases before the default
// are the kinds that leave this pattern.
void CChatWindow::AddChatLine(int kind, const char* text, DWORD colour, const char* firstName,
                              const char* secondName)
{
    if (!text || kind < 0 || kind >= kChatChatKindCount) return;
    switch (kind)
    {
    // Kind 15 shares the filter and the buffer of kind 2, so both appear under the second tab.
    case 2:
    case 15:
        if (m_nFilters[2]) AddToBuffer(kChatChatAllTab, text, colour, kind);
        AddToBuffer(3, text, colour, kind);
        break;
    case 4:
        if (m_nFilters[4]) AddToBuffer(kChatChatAllTab, text, colour, kind);
        AddToBuffer(5, text, colour, kind);
        // Counts only while the macro runs and stops at 11, so a long run of trade lines cannot
        // push it further.
        if (m_bMacroRunning && m_nMacroTradeLines < 11) ++m_nMacroTradeLines;
        break;
    case 10:
        // The system-message window keeps these in a list of its own.
        if (m_pSystemMessageWindow)
        {
            m_pSystemMessageWindow->StartCountdown();
            m_pSystemMessageWindow->AddLine(text, colour);
        }
        break;
    // Kind 13 uses filter 10 and buffer 11, the places the general rule would give to kind 10,
    // which goes to the system-message window instead.
    case 13:
        if (m_nFilters[10]) AddToBuffer(kChatChatAllTab, text, colour, kind);
        AddToBuffer(11, text, colour, kind);
        break;
    // The whisper window gets the line first. The all tab shows it without asking a filter.
    case 14:
        OnWhisper(text, colour, firstName, secondName);
        AddToBuffer(kChatChatAllTab, text, colour, kind);
        break;
    // Shown only as a timed notice: no buffer receives it, and with filter 11 off it leaves no
    // trace in the tabs.
    case 11:
        if (m_nFilters[11])
        {
            CopyGbkText(m_szNotice, sizeof(m_szNotice), text);
            m_bNoticeShown = true;
            m_fNoticeSeconds = BANNER_SECONDS;
        }
        break;
    case 12:
        AddToBuffer(13, text, colour, kind);
        CopyGbkText(m_szBanner, sizeof(m_szBanner), text);
        m_fBannerSeconds = BANNER_SECONDS;
        AddToBuffer(kChatChatAllTab, text, colour, kind);
        // Buffer 4 is the third tab's, so the line is seen there as well as in the all tab and the
        // banner.
        AddToBuffer(4, text, colour, kind);
        break;
    case 16:
        AddToBuffer(17, text, colour, kind);
        // Uses the same text and timer as kind 11, so the later of the two replaces the earlier.
        // The cleared flag is what tells this one apart.
        m_bNoticeShown = false;
        CopyGbkText(m_szNotice, BANNER_SIZE, text);
        m_fNoticeSeconds = BANNER_SECONDS;
        AddToBuffer(kChatChatAllTab, text, colour, kind);
        // Buffers 7 and 8 belong to tabs 6 and 7, which get the line only while the pilot has a
        // guild or is in a formation.
        if (HasGuild()) AddToBuffer(7, text, colour, kind);
        if (InFormation()) AddToBuffer(8, text, colour, kind);
        break;
    default:
        if (m_nFilters[kind]) AddToBuffer(kChatChatAllTab, text, colour, kind);
        AddToBuffer(kind + 1, text, colour, kind);
        break;
    }
    // While the player drags the thumb it must not jump away under the mouse, so a new line leaves
    // it alone.
    if (!m_bThumbDrag) UpdateThumbFromBuffer();
    m_Wrapped.clear();
}

// The thumb travels m_nHeight - 56 pixels, starting 18 below the top. At a height of 200 that is
// 144 pixels, from 18 to 162. The inner max keeps the upper bound from falling below 18 in a very
// low window, as std::clamp needs ordered bounds.
void CChatWindow::UpdateThumbFromBuffer()
{
    m_nThumb = ShownBuffer().LineToThumb(m_nHeight - 56, VisibleRows()) + 18;
    m_nThumb = std::clamp(m_nThumb, 18, std::max(18, m_nHeight - 38));
}

// Finds the window by the other party's name: the receiver for an own whisper, the sender for a
// foreign one. All three strings are required, and a missing one drops the whisper here.
void CChatWindow::OnWhisper(const char* text, DWORD colour, const char* receiver, const char* sender)
{
    if (!text || !receiver || !sender) return;
    const CHARACTER_INFO* own = Host().OwnCharacter();
    if (own && std::strncmp(sender, own->CharacterName, sizeof(own->CharacterName)) == 0)
    {
        // The echo of an own whisper joins the peer's open window, and opens none.
        for (auto& window : m_Whispers)
            if (ChatChatSameName(window->GetPeerName(), receiver)) window->AddLine(text, colour);
        return;
    }
    if (Host().IsRejected(sender)) return;
    CWhisperWindow* found = nullptr;
    for (auto& window : m_Whispers)
        if (ChatChatSameName(window->GetPeerName(), sender)) found = window.get();
    if (!found)
    {
        auto window = std::make_unique<CWhisperWindow>(*this);
        window->SetPeerName(sender);
        window->SetGameData(GetGameData());
        // Built outside the usual device cycle, so the window has to go through init and restore
        // by itself before it can be drawn.
        window->InitDeviceObjects();
        window->RestoreDeviceObjects();
        window->m_nOrder = AllocWhisperSlot();
        if (CFriendListWindow* friends = SocialFriendList(); friends && friends->GetWhisperRequest())
        {
            // A double click on a friend opens a bar that takes the typed text.
            window->m_bOpen = 0;
            window->m_bInputActive = 1;
            // The request is used up by the first window made after it, so later whispers open
            // normally.
            friends->ClearWhisperRequest();
        }
        // The pointer stays good through the move and the sort, because the vector moves the
        // owners and not the windows.
        found = window.get();
        m_Whispers.push_back(std::move(window));
        SortWhispers();
    }
    found->AddLine(text, colour);
    found->m_bNewMessage = 1;
}

// Puts the lowest order first. Windows with equal orders keep their relative places, so nothing
// swaps without cause.
void CChatWindow::SortWhispers()
{
    std::stable_sort(m_Whispers.begin(), m_Whispers.end(),
                     [](const auto& a, const auto& b) { return a->m_nOrder < b->m_nOrder; });
}

// The counter is both the next free order and the sign that whisper bars exist, which the header's
// drawing and hit test read. A negative value restarts at 0.
int CChatWindow::AllocWhisperSlot()
{
    if (m_nNextWhisperOrder < 0) m_nNextWhisperOrder = 0;
    return m_nNextWhisperOrder++;
}

// Closes the gap a freed order leaves. With orders 0, 1, 2, 3 in use, releasing 1 turns 2 and 3
// into 1 and 2, and the next order handed out is 3.
void CChatWindow::ReleaseWhisperSlot(int index)
{
    for (auto& window : m_Whispers)
        if (window->m_nOrder > index) --window->m_nOrder;
    --m_nNextWhisperOrder;
}

// Offers the message from the front window backwards and stops at the first that takes it, so a
// covered window does not react to a click meant for the one above.
int CChatWindow::DispatchWhisperInput(UINT msg, WPARAM wParam, LPARAM lParam)
{
    for (size_t i = 0; i < m_Whispers.size(); ++i)
    {
        const int result = m_Whispers[i]->WndProc(msg, wParam, lParam);
        if (result == WHISPER_WINDOW_CLOSED)
        {
            m_Whispers[i]->InvalidateDeviceObjects();
            m_Whispers[i]->DeleteDeviceObjects();
            // Erasing destroys the window and shifts the ones behind it, so the loop must end here
            // instead of going on with the same index.
            m_Whispers.erase(m_Whispers.begin() + static_cast<std::ptrdiff_t>(i));
            return UI_MESSAGE_CONSUMED;
        }
        if (result == UI_MESSAGE_CONSUMED)
        {
            g_nTextInputOwner = 1;
            return UI_MESSAGE_CONSUMED;
        }
    }
    return UI_MESSAGE_NOT_CONSUMED;
}

// The header is asked first, then the whisper windows, then the system-message window. A mouse
// move over the header is not consumed, so the others still see it.
int CChatWindow::DispatchFloatingInput(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (OnWhisperHeaderMouse(msg, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    // A collapsed list's whisper windows are not drawn, and take nothing.
    if (m_bWhisperListExpanded && DispatchWhisperInput(msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
        return UI_MESSAGE_CONSUMED;
    if (m_pSystemMessageWindow && m_pSystemMessageWindow->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
        return UI_MESSAGE_CONSUMED;
    return UI_MESSAGE_NOT_CONSUMED;
}

int CChatWindow::OnWhisperHeaderMouse(UINT msg, LPARAM lParam)
{
    if (msg != WM_MOUSEMOVE && msg != WM_LBUTTONDOWN) return UI_MESSAGE_NOT_CONSUMED;
    const POINT at = UiPointOf(lParam);
    const int W = ScreenWidth();
    // The strip covers the header picture drawn at W - 304: x 721 to 879 and y 3 to 23 on a
    // 1024-wide screen. Without a whisper order in use there is no header and nothing to hit.
    const bool over = m_nNextWhisperOrder > 0 && at.x >= W - 303 && at.x <= W - 145 && at.y >= 3 && at.y <= 23;
    m_bWhisperHeaderHover = over;
    if (msg != WM_LBUTTONDOWN || !over) return UI_MESSAGE_NOT_CONSUMED;
    m_bWhisperListExpanded = !m_bWhisperListExpanded;
    return UI_MESSAGE_CONSUMED;
}

void CChatWindow::RenderSystemMessageWindow()
{
    if (m_pSystemMessageWindow) m_pSystemMessageWindow->Render();
}

void CChatWindow::RenderWhisperBars()
{
    const int W = ScreenWidth();
    if (m_nNextWhisperOrder > 0 && m_pImages)
    {
        char header[16];
        // The first digit is the list state and the second the hover, so an expanded list without
        // the mouse over it draws "wispbar10".
        std::snprintf(header, sizeof(header), "wispbar%d%d", m_bWhisperListExpanded ? 1 : 0, m_bWhisperHeaderHover ? 1 : 0);
        m_pImages->Draw(header, static_cast<float>(W - 304), 2.0f);
    }
    m_nBarOriginX = W - 304;
    m_nBarOriginY = 21;
    // Leaving here also keeps a front request pending until the list is expanded again.
    if (!m_bWhisperListExpanded) return;
    // With m_nPendingFront at 2 and the third window asking, orders 0, 1, 2 become 1, 2, 0. Orders
    // at or above the pending one stay as they are.
    if (m_nPendingFront >= 0 && m_nPendingFront < static_cast<int>(m_Whispers.size()))
    {
        // The window that asked for the front takes index 0; those before it move back one. Its
        // restore already gave its bar order back (restoring releases the order, minimising takes
        // one), so it takes no new order here: handing it the next one, as the front step's own
        // wording has it, would send the chosen window to the back instead of the front.
        for (auto& window : m_Whispers)
        {
            if (window->m_bFrontRequest)
            {
                window->m_nOrder = 0;
                window->m_bFrontRequest = 0;
            }
            else if (window->m_nOrder < m_nPendingFront)
            {
                ++window->m_nOrder;
            }
        }
        m_nPendingFront = -1;
        SortWhispers();
    }
    // Drawn from the back, so the first window ends up on top, matching the order in which
    // DispatchWhisperInput offers input.
    for (auto window = m_Whispers.rbegin(); window != m_Whispers.rend(); ++window) (*window)->Render();
}

void CChatWindow::SetWhisperFramesVisible(int on)
{
    // Remembered as well as passed on, because the system-message window may be made later and
    // takes the state from here.
    m_bFramesVisible = on;
    for (auto& window : m_Whispers) window->SetFrameVisible(on);
    if (m_pSystemMessageWindow) m_pSystemMessageWindow->SetFrameVisible(on);
}

// Ignores tabs out of range or not enabled. Tabs 1 and 2 clear the sticky prefix, while the others
// set the character that stands for their channel.
void CChatWindow::SelectTab(int tab)
{
    if (tab < 1 || tab > TAB_COUNT || !m_bTabEnabled[tab - 1]) return;
    static constexpr char kTabPrefixes[TAB_COUNT] = {0, 0, '^', '$', '!', '@', '#', '%', '&'};
    m_nTab = tab;
    SetStickyPrefix(kTabPrefixes[tab - 1]);
    // Tabs 6 and 7 show a guide text once, and only to a pilot without a guild or a formation. It
    // goes straight into that tab's buffer, past the filters and the all tab.
    const int guide = tab == 6 ? 0 : tab == 7 ? 1 : -1;
    if (guide >= 0 && !m_bGuideShown[guide] && !(guide == 0 ? HasGuild() : InFormation()))
    {
        char line[512];
        std::snprintf(line, sizeof(line),
                      "%s拥有强大的编队功能。所谓编队就是一般MMORGP游戏中类似于组队的概念，点击以下按钮可以查看强大的编队功能。",
                      "Orvonline");
        CChatLineBuffer& buffer = m_Buffers[kChatChatTabBuffers[tab - 1]];
        buffer.AddLine(line, kChatChatGuideColour, 0);
        buffer.AddLine("  ", kChatChatGuideColour, 0);
        buffer.AddLine("  ", kChatChatGuideColour, 0);
        m_bGuideShown[guide] = true;
    }
    UpdateThumbFromBuffer();
    m_Wrapped.clear();
}

void CChatWindow::ShowHistory(bool shown)
{
    m_bHistoryShown = shown;
    // The system-message window and the whisper windows show and hide with the history.
    SetWhisperFramesVisible(shown ? 1 : 0);
    if (!shown)
    {
        m_nThumb = m_nHeight - 38;
        // Hiding also scrolls back to the end: the thumb stands at its lowest place, and the
        // buffer is given the full track length, 144 of 144 at a height of 200.
        ShownBuffer().ThumbToLine(m_nHeight - 56, m_nHeight - 56);
    }
    m_Wrapped.clear();
}

// The whisper windows go together with their order counter and the pending front request, since
// either would otherwise refer to windows that are gone. The lines kept in m_Received stay.
void CChatWindow::ClearHistory()
{
    m_Whispers.clear();
    m_nPendingFront = -1;
    m_nNextWhisperOrder = 0;
    for (CChatLineBuffer& buffer : m_Buffers) buffer.Clear();
    m_Wrapped.clear();
}

void CChatWindow::SetOwnComment(std::span<const uint8_t> comment)
{
    const auto* text = reinterpret_cast<const char*>(comment.data());
    // The bytes may fill the whole span without a terminator, so the length is bounded by the
    // span's size.
    m_strOwnComment.assign(text, strnlen(text, comment.size()));
}

// Runs once per frame. A timer stops at the first value not above zero, so it can rest slightly
// below it and must be tested with > 0.
void CChatWindow::Tick()
{
    const float seconds = Host().FrameSeconds();
    if (m_fNoticeSeconds > 0.0f) m_fNoticeSeconds -= seconds;
    if (m_fBannerSeconds > 0.0f) m_fBannerSeconds -= seconds;
    TickMacro();
    for (auto& window : m_Whispers) window->Tick();
    if (m_pSystemMessageWindow) m_pSystemMessageWindow->Tick();
    m_pVoiceOptions->Tick(seconds);
    RetryOpenShopBuilding();
    ShowTabTooltip();
}

HRESULT CChatWindow::InitDeviceObjects()
{
    m_pImages = std::make_unique<CSocialImages>(*this);
    m_pInputFont = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 0, 0, 1024, 32, 0, 0);
    m_pInputFont->InitDeviceObjects(GetAppDevice());
    // Made only once: DeleteDeviceObjects leaves the window itself alive, so a new device does not
    // put it back to the saved rectangle. Four times -1 is passed when no rectangle was saved for
    // use.
    if (!m_pSystemMessageWindow)
    {
        int rect[4] = {-1, -1, -1, -1};
        if (Host().GameOption(kChatChatSystemRectOption) && g_pGameOptionTable)
        {
            // The rectangle saved on another screen size is scaled to this one.
            OPTION_LAYOUT_BLOCK block{};
            std::memcpy(&block, &g_pGameOptionTable[GAME_OPTION_LAYOUT_A], sizeof(block));
            const float W = static_cast<float>(ScreenWidth()), H = static_cast<float>(ScreenHeight());
            const bool same = block.fScreenWidth == W && block.fScreenHeight == H;
            // A rectangle saved at width 1024 and shown at 1280 is scaled by 1.25, so x 100
            // becomes 125. A saved size of 0 keeps the factor 1 and avoids a division by zero.
            const float sx = same || block.fScreenWidth == 0.0f ? 1.0f : W / block.fScreenWidth;
            const float sy = same || block.fScreenHeight == 0.0f ? 1.0f : H / block.fScreenHeight;
            rect[0] = static_cast<int>(block.fValues[0] * sx);
            rect[1] = static_cast<int>(block.fValues[1] * sy);
            rect[2] = static_cast<int>(block.fValues[2] * sx);
            rect[3] = static_cast<int>(block.fValues[3] * sy);
        }
        m_pSystemMessageWindow = std::make_unique<CSystemMessageWindow>(*this, rect[0], rect[1], rect[2], rect[3]);
        m_pSystemMessageWindow->SetFrameVisible(m_bFramesVisible);
        // The filter was read in the constructor, before this window existed, so it is handed over
        // now.
        m_pSystemMessageWindow->SetDisplayFlag(m_nFilters[SYSTEM_FILTER]);
        m_pSystemMessageWindow->SetGameData(GetGameData());
    }
    m_pSystemMessageWindow->InitDeviceObjects();
    for (auto& window : m_Whispers) window->InitDeviceObjects();
    return S_OK;
}

HRESULT CChatWindow::RestoreDeviceObjects()
{
    if (m_pImages) m_pImages->RestoreDeviceObjects();
    if (m_pInputFont) m_pInputFont->RestoreDeviceObjects();
    for (auto& font : m_RowFonts) font->RestoreDeviceObjects();
    if (m_pSystemMessageWindow) m_pSystemMessageWindow->RestoreDeviceObjects();
    for (auto& window : m_Whispers) window->RestoreDeviceObjects();
    m_pVoiceOptions->Restore();
    // From here on RowFont restores each font it makes, as those fonts missed the loop above.
    m_bRestored = true;
    // Comes last, when the fonts and child windows are ready again.
    if (CMessageList* list = GetAppMessageList()) list->FlushPending();
    return S_OK;
}

HRESULT CChatWindow::InvalidateDeviceObjects()
{
    // Cleared first, so that a row font made before the next restore is only initialised and left
    // for RestoreDeviceObjects to finish.
    m_bRestored = false;
    if (m_pImages) m_pImages->InvalidateDeviceObjects();
    if (m_pInputFont) m_pInputFont->InvalidateDeviceObjects();
    for (auto& font : m_RowFonts) font->InvalidateDeviceObjects();
    if (m_pSystemMessageWindow) m_pSystemMessageWindow->InvalidateDeviceObjects();
    for (auto& window : m_Whispers) window->InvalidateDeviceObjects();
    if (m_pVoiceOptions) m_pVoiceOptions->Invalidate();
    return S_OK;
}

// Images and fonts are destroyed outright, while the system-message and whisper windows only give
// up their device objects and live on. InitDeviceObjects rebuilds the input font, and RowFont
// makes the row fonts again on demand.
HRESULT CChatWindow::DeleteDeviceObjects()
{
    m_bRestored = false;
    if (m_pImages) m_pImages->DeleteDeviceObjects();
    m_pImages.reset();
    if (m_pInputFont) m_pInputFont->DeleteDeviceObjects();
    m_pInputFont.reset();
    for (auto& font : m_RowFonts) font->DeleteDeviceObjects();
    m_RowFonts.clear();
    if (m_pSystemMessageWindow) m_pSystemMessageWindow->DeleteDeviceObjects();
    for (auto& window : m_Whispers) window->DeleteDeviceObjects();
    if (m_pVoiceOptions) m_pVoiceOptions->Delete();
    return S_OK;
}

// Makes the missing fonts up to the asked row: with two present, row 5 adds four. Returned
// pointers outlast the vector's growth, but not DeleteDeviceObjects. At a screen width of 1920 the
// texture is 1280 wide, and at 1024 the minimum of 1024 applies.
CTextureFont* CChatWindow::RowFont(size_t row)
{
    // One font per drawn row, so that a row's texture is drawn again only when its text changes.
    // A row is as wide as the history, which the player may widen to two thirds of the screen (or
    // a kept size from a wider screen): its texture holds that whole width, at least the input
    // line's.
    const UINT textureWidth = static_cast<UINT>(std::max({1024, ScreenWidth() * 2 / 3, m_nWidth}));
    while (m_RowFonts.size() <= row)
    {
        auto font = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 0, 0, textureWidth, 32, 0, 0);
        font->InitDeviceObjects(GetAppDevice());
        if (m_bRestored) font->RestoreDeviceObjects();
        m_RowFonts.push_back(std::move(font));
    }
    return m_RowFonts[row].get();
}

// Both arrays must hold six floats. Without a system-message window its six stay zero. For the
// chat window only the size is given, in the third and fourth values.
void CChatWindow::GetLayouts(float systemMessage[6], float chat[6]) const
{
    std::fill(systemMessage, systemMessage + 6, 0.0f);
    if (m_pSystemMessageWindow) m_pSystemMessageWindow->GetRect(systemMessage);
    const float own[6] = {0.0f, 0.0f, static_cast<float>(m_nWidth), static_cast<float>(m_nHeight), 0.0f, 0.0f};
    std::copy(own, own + 6, chat);
}
