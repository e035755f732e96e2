// The chat window's smaller controls: the menu list that switches the per-kind filters (and tells
// the IM server which kinds to deliver), the trade macro that repeats prepared adverts on the trade
// channel with its panel, and the shop button that enters the shop building from the field.
#include "windows/social/ChatWindow.h"

#include "data/MapInfoHelpers.h"
#include "core/GbkText.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "net/CharacterInfo.h"
#include "net/IMRequests.h"
#include "net/MessageTypes.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/TextInput.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "ui/UiPosition.h"
#include "windows/social/ChatWindowHost.h"
#include "windows/social/SocialImages.h"
#include "windows/social/SystemMessageWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// Handles the mouse, drawing and state of three small controls: the filter menu, the trade macro
// panel and the shop button. Menu clicks flip entries in the filter array, which is then folded
// into one flag word for the IM server. The macro panel fills slots from the shared text input,
// and its OK button starts a timer that a regular tick advances from slot to slot. The shop button
// acts on a press and release over it, and keeps a retry flag for as long as entering the building
// fails.
constexpr int kChatMenuRows = 12;
constexpr int kChatMenuRowHeight = 18;
constexpr int kChatMenuLeft = 13;
constexpr int kChatMenuRight = 163;
constexpr int kChatMenuTopFromBottom = 237; // row 0's top is H - 237
constexpr int kChatMenuCheckX = 23;
constexpr int kChatMenuLayer = 16;
constexpr int kChatMacroLayer = 23;
constexpr int kChatMenuGuildPage = 2;
constexpr int kChatMenuFormationPage = 0;
constexpr int kChatMacroWidth = 305;
constexpr int kChatMacroHeight = 223;
constexpr int kChatMacroTitleHeight = 27;
constexpr int kChatMacroRowHeight = 29;
constexpr int kChatMacroButtonWidth = 35;
constexpr int kChatMacroButtonHeight = 16;
constexpr int kChatMacroToggleWidth = 40;
constexpr int kChatMacroToggleHeight = 20;
constexpr size_t kChatMacroFirstFont = 70; // row fonts past the banners' serve the panel's rows
constexpr int kChatMacroTradeLinesNeeded = 11;
constexpr DWORD kChatMacroTextColour = 0xDEDEDE;
constexpr D3DCOLOR kChatMacroToggleOffTint = 0xFF606060;

// The bit of the chat-flag word that each filter 3..11 clears when it is off.
constexpr uint16_t kChatFlagBits[CChatWindow::FILTER_COUNT] = {0,      0,      0,      0x0100, 0x0002, 0x0004,
                                                               0x0010, 0x0020, 0x0080, 0x0200, 0x0400, 0x0800};

// All four edges count as inside. Callers that work from a width therefore pass left + width - 1,
// for example x to x + 304 for the 305-pixel panel.
bool ChatMenuInside(POINT at, int left, int top, int right, int bottom)
{
    return at.x >= left && at.x <= right && at.y >= top && at.y <= bottom;
}

// City maps where the shop button works only on foot.
bool ChatShopIsCityMap(uint16_t map)
{
    return IsCityMap(map);
}
} // namespace

// Starts with all bits set and clears one for each filter that is off. With only filters 3 and 4
// off, 0xFFFF loses 0x0100 and 0x0002 and becomes 0xFEFD. Filters 0 to 2 have no bit, and bits
// outside the table stay set, so with everything off the word is 0xF049.
uint16_t CChatWindow::ChatFlagWord(const int (&filters)[FILTER_COUNT])
{
    uint16_t word = 0xFFFF;
    for (int kind = 0; kind < FILTER_COUNT; ++kind)
        if (filters[kind] == 0) word = static_cast<uint16_t>(word & ~kChatFlagBits[kind]);
    return word;
}

// Sends the complete word rather than the one change, so each message replaces the full set of
// kinds.
void CChatWindow::SendChatFlags()
{
    const uint16_t word = ChatFlagWord(m_nFilters);
    Host().WriteIM(IMRequests::ChangeChatFlag(word));
}

void CChatWindow::ToggleMenuList()
{
    m_bMenuOpen = !m_bMenuOpen;
    // The old hover row is forgotten, so a reopened list shows no highlight until the mouse moves.
    m_nMenuHover = -1;
}

// Flips one filter and carries the change to the host's store, the IM server and the system
// message window as the kind requires. An index out of range is ignored.
void CChatWindow::ToggleFilter(int kind)
{
    if (kind < 0 || kind >= FILTER_COUNT) return;
    // Any non-zero value turns to 0 and 0 turns to 1. RenderMenuList ticks a row only when its
    // value is exactly 1.
    m_nFilters[kind] = m_nFilters[kind] ? 0 : 1;
    Host().StoreChatFilter(kind, m_nFilters[kind]);
    if (kind == 0)
    {
        // The loudspeaker goes quiet at once: what waits in its queue goes too.
        if (m_nFilters[0] == 0) Host().ClearSpeakerTicker();
    }
    else
    {
        // Filter 0 has no bit in the flag word, so switching it needs no message to the server.
        SendChatFlags();
    }
    if (kind == SYSTEM_FILTER && m_pSystemMessageWindow) m_pSystemMessageWindow->SetDisplayFlag(m_nFilters[kind]);
    m_Wrapped.clear();
}

// What the button does depends on the open tab. The guild page needs a guild number and the
// formation page a formation role; on tabs not named here the click has no effect.
void CChatWindow::OnContextButton()
{
    const CHARACTER_INFO* own = Host().OwnCharacter();
    switch (m_nTab)
    {
    case 4:
        OpenMacroPanel();
        break;
    case 6:
        if (own && own->GuildUniqueNumber != 0) Host().OpenCommunityPage(kChatMenuGuildPage);
        break;
    case 7:
        if (Host().OwnFormationRole() != 0) Host().OpenCommunityPage(kChatMenuFormationPage);
        break;
    default:
        break;
    }
}

// The menu button state is 0 at rest, 1 under the mouse and 2 while pressed. The list acts on
// release only, but a press on a row is consumed so that it does not reach what lies below.
int CChatWindow::OnMenuMouse(UINT msg, POINT at)
{
    const int H = ScreenHeight();
    const bool overButton = ChatMenuInside(at, 6, H - 18, 27, H + 4);
    const int rowTop = H - kChatMenuTopFromBottom;
    int row = -1;
    // The last pixel row is left out so that the division stays within 0 to 11. With a height of
    // 768, row 0 starts at 531 and the list ends at 746; a click at y = 570 gives 39 / 18 = row 2.
    if (m_bMenuOpen && ChatMenuInside(at, kChatMenuLeft, rowTop, kChatMenuRight, rowTop + kChatMenuRows * kChatMenuRowHeight - 1))
        row = (at.y - rowTop) / kChatMenuRowHeight;
    switch (msg)
    {
    case WM_MOUSEMOVE:
        // A held button keeps its pressed state while the mouse moves, so the release can still
        // tell that the press began on it.
        if (m_nMenuButtonState != 2) m_nMenuButtonState = overButton ? 1 : 0;
        m_nMenuHover = row;
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
        if (overButton && Host().IsFreeCursor())
        {
            m_nMenuButtonState = 2;
            return UI_MESSAGE_CONSUMED;
        }
        return row >= 0 ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONUP:
        if (m_nMenuButtonState == 2)
        {
            // The press ends here wherever the mouse is. The list is toggled only if the release
            // is over the button too.
            m_nMenuButtonState = overButton ? 1 : 0;
            if (overButton && Host().IsFreeCursor())
            {
                Host().BringToFront(kChatMenuLayer);
                ToggleMenuList();
                return UI_MESSAGE_CONSUMED;
            }
        }
        if (row == 0)
        {
            // The voice row closes the list, whereas the filter rows leave it open so that several
            // can be switched in a row.
            ShowVoiceOptions(1);
            m_bMenuOpen = FALSE;
        }
        else if (row > 0)
        {
            // Row 1 is the loudspeaker (filter 0); row k the filter of kind k.
            ToggleFilter(row == 1 ? 0 : row);
        }
        if (row >= 0) return UI_MESSAGE_CONSUMED;
        // Tested after the rows, and without a remembered press: the release alone triggers the
        // context button.
        if (ChatMenuInside(at, 310, H - 18, 325, H - 3))
        {
            OnContextButton();
            return UI_MESSAGE_CONSUMED;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

// Rows and filters are numbered almost alike: row 1 stands for filter 0, and rows 2 to 11 for the
// filters of the same number. Filter 1 has no row, so no "chat_li1" image is asked for.
void CChatWindow::RenderMenuList()
{
    if (!m_bMenuOpen || !m_pImages) return;
    const int top = ScreenHeight() - kChatMenuTopFromBottom;
    char name[32];
    for (int row = 0; row < kChatMenuRows; ++row)
    {
        const float y = static_cast<float>(top + row * kChatMenuRowHeight);
        if (row == 0)
            std::snprintf(name, sizeof(name), "c_von%d", m_nMenuHover == 0 ? 1 : 0);
        else
            std::snprintf(name, sizeof(name), "chat_li%d", row == 1 ? 0 : row);
        m_pImages->Draw(name, static_cast<float>(kChatMenuLeft), y);
        const int flag = row == 1 ? 0 : row;
        if (row >= 1 && m_nFilters[flag] == 1) m_pImages->Draw("c_nchk", static_cast<float>(kChatMenuCheckX), y + 4.0f);
    }
}

void CChatWindow::OpenMacroPanel()
{
    // Centred across the screen only when it was closed; 1024 wide gives x = 359. A panel that is
    // already open keeps the place it was dragged to and just comes to the front.
    if (!m_bMacroPanelOpen)
    {
        m_nMacroX = (ScreenWidth() - kChatMacroWidth) / 2;
        m_nMacroY = 300;
    }
    m_bMacroPanelOpen = true;
    Host().BringToFront(kChatMacroLayer);
}

// Begins with an empty text, not with the slot's old one. The stored advert stays untouched until
// the row's toggle takes the new text, and moving to another row drops what was typed.
void CChatWindow::StartMacroEdit(int row)
{
    Host().ClearTextInput();
    m_szMacroEdit[0] = '\0';
    m_nMacroEditRow = row;
    Host().EnableIme(true);
}

void CChatWindow::EndMacroEdit()
{
    // The text input and the input method are shared with the chat line, so without a macro edit
    // under way they must be left alone.
    if (m_nMacroEditRow < 0) return;
    m_nMacroEditRow = -1;
    m_szMacroEdit[0] = '\0';
    Host().ClearTextInput();
    Host().EnableIme(false);
}

// A closed panel consumes nothing. While a row is edited, text and key messages stop here;
// otherwise they pass on and the chat line can still be typed in with the panel open.
int CChatWindow::MacroPanelWndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_bMacroPanelOpen) return UI_MESSAGE_NOT_CONSUMED;
    const int x = m_nMacroX, y = m_nMacroY;
    switch (msg)
    {
    case WM_CHAR:
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_SETCONTEXT:
    case WM_IME_NOTIFY:
    case WM_INPUTLANGCHANGE:
    {
        if (m_nMacroEditRow < 0) return UI_MESSAGE_NOT_CONSUMED;
        CTextInput* input = Host().TextInput();
        if (input) input->OnWindowMessage(GetAppWindow(), msg, wParam, lParam);
        // Copied after each message, so the row shows the composition as it grows.
        CopyGbkText(m_szMacroEdit, sizeof(m_szMacroEdit), input ? input->GetBuffer() : "");
        return UI_MESSAGE_CONSUMED;
    }
    case WM_KEYDOWN:
        if (m_nMacroEditRow < 0) return UI_MESSAGE_NOT_CONSUMED;
        // Escape throws the edit away but leaves the panel open. Other keys are consumed as well,
        // so they trigger nothing elsewhere during an edit.
        if (wParam == VK_ESCAPE) EndMacroEdit();
        return UI_MESSAGE_CONSUMED;
    case WM_LBUTTONDOWN:
    {
        const POINT at = UiPointOf(lParam);
        if (!ChatMenuInside(at, x, y, x + kChatMacroWidth - 1, y + kChatMacroHeight - 1))
            return UI_MESSAGE_NOT_CONSUMED;
        Host().BringToFront(kChatMacroLayer);
        if (at.y < y + kChatMacroTitleHeight)
        {
            m_bMacroDrag = true;
            // Remembers where in the title bar the panel was gripped, so that it does not jump to
            // put its corner under the mouse.
            m_MacroDragFrom = {at.x - x, at.y - y};
        }
        return UI_MESSAGE_CONSUMED;
    }
    case WM_MOUSEMOVE:
    {
        if (!m_bMacroDrag) return UI_MESSAGE_NOT_CONSUMED;
        const POINT at = UiPointOf(lParam);
        // The inner max keeps the upper limit from going negative on a screen narrower than the
        // panel, which std::clamp does not allow.
        m_nMacroX = std::clamp(static_cast<int>(at.x - m_MacroDragFrom.x), 0, std::max(0, ScreenWidth() - kChatMacroWidth));
        m_nMacroY = std::clamp(static_cast<int>(at.y - m_MacroDragFrom.y), 0, std::max(0, ScreenHeight() - kChatMacroHeight));
        return UI_MESSAGE_CONSUMED;
    }
    case WM_LBUTTONUP:
    {
        const POINT at = UiPointOf(lParam);
        const bool dragged = m_bMacroDrag;
        // Cleared before the bounds test, because the clamping can leave the mouse outside the
        // panel and the drag must still end there.
        m_bMacroDrag = false;
        if (!ChatMenuInside(at, x, y, x + kChatMacroWidth - 1, y + kChatMacroHeight - 1))
            return dragged ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
        for (int i = 0; i < MACRO_SLOTS; ++i)
        {
            // Slots are 29 pixels apart: slot 2 has its text box at y + 128 and its toggle two
            // pixels higher at y + 126. The text box ends at x + 219 and the toggle starts at x +
            // 224, so a click never hits both.
            const int rowTop = y + 70 + kChatMacroRowHeight * i;
            if (ChatMenuInside(at, x + 25, rowTop, x + 219, rowTop + 20))
            {
                StartMacroEdit(i);
                return UI_MESSAGE_CONSUMED;
            }
            const int toggleTop = y + 68 + kChatMacroRowHeight * i;
            if (ChatMenuInside(at, x + 224, toggleTop, x + 224 + kChatMacroToggleWidth - 1, toggleTop + kChatMacroToggleHeight - 1))
            {
                // A slot takes only text that is being edited.
                if (m_szMacroEdit[0] == '\0') return UI_MESSAGE_CONSUMED;
                MACRO_SLOT& slot = m_Macro[i];
                if (slot.enabled)
                {
                    slot.enabled = false;
                }
                else
                {
                    CopyGbkText(slot.text, sizeof(slot.text), m_szMacroEdit);
                    slot.enabled = true;
                    // A newly enabled slot starts with a full wait, not with what was left from an
                    // earlier run.
                    slot.countdown = MACRO_SECONDS;
                }
                return UI_MESSAGE_CONSUMED;
            }
        }
        const bool ok = ChatMenuInside(at, x + 209, y + 199, x + 209 + kChatMacroButtonWidth - 1, y + 199 + kChatMacroButtonHeight - 1);
        const bool cancel = ChatMenuInside(at, x + 250, y + 199, x + 250 + kChatMacroButtonWidth - 1, y + 199 + kChatMacroButtonHeight - 1);
        // Both buttons close the panel and discard an edit that no toggle has taken. OK starts the
        // macro from the first slot; cancel stops it even if it was running before the panel was
        // opened.
        if (ok || cancel)
        {
            if (ok)
                StartMacro();
            else
                StopMacro();
            EndMacroEdit();
            m_bMacroPanelOpen = false;
        }
        return UI_MESSAGE_CONSUMED;
    }
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

void CChatWindow::RenderMacroPanel()
{
    if (!m_bMacroPanelOpen || !m_pImages) return;
    const float x = static_cast<float>(m_nMacroX), y = static_cast<float>(m_nMacroY);
    m_pImages->Draw("chatmacro", x, y);
    for (int i = 0; i < MACRO_SLOTS; ++i)
    {
        // The row being edited shows the typed text with an underscore as its caret, the others
        // their stored advert.
        std::string text = i == m_nMacroEditRow ? std::string(m_szMacroEdit) + "_" : std::string(m_Macro[i].text);
        if (!text.empty())
            RowFont(kChatMacroFirstFont + static_cast<size_t>(i))
                ->DrawText(x + 25.0f, y + 70.0f + kChatMacroRowHeight * i, kChatMacroTextColour, text.c_str());
        if (CUIImage* toggle = m_pImages->Get("macroappl"))
        {
            // The rows share one image, so the colour must be set before each draw; otherwise a
            // dimmed row would pass its tint on to the next.
            toggle->SetColor(m_Macro[i].enabled ? 0xFFFFFFFF : kChatMacroToggleOffTint);
            m_pImages->Draw("macroappl", x + 224.0f, y + 68.0f + kChatMacroRowHeight * i);
        }
    }
    m_pImages->Draw("shlaok03", x + 209.0f, y + 199.0f);
    m_pImages->Draw("shmcan03", x + 250.0f, y + 199.0f);
}

// Can be called while the macro already runs, and then starts it over. Only the first enabled slot
// gets a full countdown here; later ones keep what they had.
void CChatWindow::StartMacro()
{
    m_bMacroRunning = true;
    m_nMacroSlot = 0;
    // Begins at the required count, so the first advert waits for its countdown alone and not for
    // other trade lines.
    m_nMacroTradeLines = kChatMacroTradeLinesNeeded;
    // The index stays on the first slot; when that is off, the ticks hand it on to the one started.
    for (MACRO_SLOT& slot : m_Macro)
        if (slot.enabled)
        {
            slot.countdown = MACRO_SECONDS;
            break;
        }
}

// The slots keep their texts and their enabled state, so a later start resumes with the same
// adverts.
void CChatWindow::StopMacro()
{
    m_bMacroRunning = false;
    m_nMacroSlot = 0;
}

// Only the slot at m_nMacroSlot counts down; the others stand still until their turn. Stopped, the
// method changes nothing.
void CChatWindow::TickMacro()
{
    if (!m_bMacroRunning) return;
    MACRO_SLOT& slot = m_Macro[m_nMacroSlot];
    if (!slot.enabled)
    {
        // Moves one slot per tick and sends nothing, so reaching an enabled slot two places on
        // takes two ticks. With no slot enabled the index just goes round.
        m_nMacroSlot = (m_nMacroSlot + 1) % MACRO_SLOTS;
        return;
    }
    // Keeps falling below zero while too few trade lines have passed, so the advert goes out on
    // the first tick after the count is reached, without a further wait.
    slot.countdown -= Host().FrameSeconds();
    // An advert goes again only after more than ten other trade lines, so that it never floods the channel.
    if (slot.countdown >= 0.0f || m_nMacroTradeLines < kChatMacroTradeLinesNeeded) return;
    slot.countdown = MACRO_SECONDS;
    Host().SendChatLine(T_IC_CHAT_SELL_ALL, nullptr, slot.text);
    // The count starts again with each advert, so the limit holds between adverts from different
    // slots too.
    m_nMacroTradeLines = 0;
    // The next enabled slot after this one up to the last; only the last starts again from the
    // first. With none this one goes on.
    const int from = m_nMacroSlot == MACRO_SLOTS - 1 ? 0 : m_nMacroSlot + 1;
    for (int next = from; next < MACRO_SLOTS; ++next)
        if (m_Macro[next].enabled)
        {
            m_nMacroSlot = next;
            break;
        }
}

// The state is also the last digit of the image name: 0 under the mouse, 1 pressed, 3 with the
// mouse elsewhere. A click counts only when press and release both fall on the button.
int CChatWindow::OnShopButtonMouse(UINT msg, POINT at)
{
    if (!Host().IsShopButtonOffered()) return UI_MESSAGE_NOT_CONSUMED;
    const int W = ScreenWidth(), H = ScreenHeight();
    const bool over = ChatMenuInside(at, W - 65, H - 61, W, H - 42);
    switch (msg)
    {
    case WM_MOUSEMOVE:
        m_nShopButtonState = over ? (m_bShopPressed ? 1 : 0) : 3;
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
        if (!over) return UI_MESSAGE_NOT_CONSUMED;
        // A press made without a free cursor or during a trade is still consumed but not
        // remembered, so its release does nothing.
        if (Host().IsFreeCursor() && !Host().IsTradeWindowOpen())
        {
            m_bShopPressed = true;
            m_nShopButtonState = 1;
        }
        return UI_MESSAGE_CONSUMED;
    case WM_LBUTTONUP:
    {
        const bool pressed = m_bShopPressed;
        // Cleared before the position is checked, so letting go outside the button cancels the
        // click.
        m_bShopPressed = false;
        if (!over) return UI_MESSAGE_NOT_CONSUMED;
        m_nShopButtonState = 0;
        if (!pressed || Host().IsTakeoffBlocked()) return UI_MESSAGE_CONSUMED;
        const CHARACTER_INFO* own = Host().OwnCharacter();
        // Over a city the pilot must have landed and walk to the shop.
        if (own && ChatShopIsCityMap(own->MapIndex) && !Host().IsOnFoot()) return UI_MESSAGE_CONSUMED;
        OpenShopBuilding();
        return UI_MESSAGE_CONSUMED;
    }
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

void CChatWindow::RenderShopButton()
{
    // The digit in the image name is the state kept by OnShopButtonMouse, so the look changes only
    // through mouse messages.
    if (!m_pImages || !m_bFullInterface || !Host().IsShopButtonOffered()) return;
    char name[32];
    std::snprintf(name, sizeof(name), "shbtn100%d", m_nShopButtonState);
    m_pImages->Draw(name, static_cast<float>(ScreenWidth() - 68), static_cast<float>(ScreenHeight() - 61));
}

void CChatWindow::OpenShopBuilding()
{
    // Outside the city state the own building list has to be asked for first. The request comes
    // before the attempt to enter, which may fail until the list has arrived.
    if (!Host().IsCityState()) Host().RequestOwnBuildingList();
    EnterShopBuilding();
}

void CChatWindow::EnterShopBuilding()
{
    // The city's list may not hold the building yet: Tick tries again until it does.
    m_bShopRetry = !Host().EnterShopBuilding();
}

// Repeats only the attempt to enter, not the request for the list. The first success clears the
// flag; there is no limit on the number of tries.
void CChatWindow::RetryOpenShopBuilding()
{
    if (m_bShopRetry) EnterShopBuilding();
}
