// The chat window's drawing (frame, bar, history rows, input line, banners) and its keys and
// pointer.
#include "windows/social/ChatWindow.h"

#include "core/ColorText.h"
#include "faces/EngineServices.h"
#include "data/OptionRecords.h"
#include "faces/UiServices.h"
#include "interface/Interface.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/TextInput.h"
#include "ui/TextureFont.h"
#include "windows/social/ChatWindowHost.h"
#include "windows/social/SocialImages.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <string>

namespace
{
constexpr DWORD kChatViewInputColour = 0x00FFFF;
constexpr DWORD kChatViewNoticeColour = 0x00FFA8;
constexpr DWORD kChatViewBannerColour = 0xFFFF00;
constexpr int kChatViewRowHeight = 15;
constexpr int kChatViewTabSpacing = 37;
constexpr int kChatViewTabWidth = 35;
constexpr int kChatViewTabHeight = 17;
// With the history hidden, six rows of 15 take 90 pixels, which fits inside the rise of 104 that
// Render allows them. Raising one of the three numbers means checking the others.
constexpr int kChatViewHiddenRows = 6;
constexpr int kChatViewHiddenRise = 104;
constexpr int kChatViewInputWidth = 240;
constexpr int kChatViewNoticeWidth = 280;
// Row r of the history draws with font r, the notice lines with 60 to 67 and the banner with the
// next one, so 68 at most.
constexpr size_t kChatViewBannerFonts = 60; // row fonts past the history's serve the banners
constexpr LPARAM kChatViewHistoryKey = 0x00140001;
constexpr int kChatViewOpenSound = 41;
constexpr int kChatViewGripSize = 18;
constexpr int kChatViewGripResizeKind = 6; // the frame's top-right corner
constexpr int kChatViewGripCursor = 7;
constexpr int kChatViewLanguageStates = 6; // "lang_1" .. "lang_6"

// All four edges count as inside. A caller that starts from a size therefore passes left + width -
// 1, as TabAt and the quick button test do.
bool ChatViewInside(POINT at, int left, int top, int right, int bottom)
{
    return at.x >= left && at.x <= right && at.y >= top && at.y <= bottom;
}
} // namespace

// Keys go to the input line while it is open, and pointer messages go on to OnMouse once the
// interface and flight checks let them through. The return value tells the caller whether the
// message is used up.
int CChatWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The text input may be null, so each use below tests it first.
    CTextInput* input = Host().TextInput();
    switch (msg)
    {
    case WM_KEYDOWN:
        if (wParam == VK_RETURN)
        {
            Host().ResetSteeringKeys();
            if (m_bInputOpen)
                SendInputLine();
            else
                OpenInput();
            return UI_MESSAGE_NOT_CONSUMED; // Enter is never reported as taken
        }
        if (m_bInputOpen)
        {
            // Escape is taken before OnInputKeyDown and the IME see it, so closing the line ends
            // the handling of that key.
            if (wParam == VK_ESCAPE)
            {
                CloseInput();
                return UI_MESSAGE_CONSUMED;
            }
            // Both the line editor and the IME get the key, and it counts as consumed when either
            // of them takes it.
            int result = OnInputKeyDown(wParam);
            if (input && input->OnImeCommand(GetAppWindow(), msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
                result = UI_MESSAGE_CONSUMED;
            return result;
        }
        // The whole lParam is compared, including the repeat count and the previous-state bit. The
        // repeats of a held key carry that bit set and do not match, so holding the key switches
        // the history once.
        if (lParam == kChatViewHistoryKey && m_bFullInterface && !Host().IsObserving() && !IsAppTextInputActive())
            ShowHistory(!m_bHistoryShown);
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_KEYUP:
        return m_bInputOpen ? OnInputKeyUp(wParam) : UI_MESSAGE_NOT_CONSUMED;
    case WM_IME_NOTIFY:
        // Unlike the other IME messages below, a notification reaches the text input even while
        // the line is closed.
        return input ? input->OnWindowMessage(GetAppWindow(), msg, wParam, lParam) : UI_MESSAGE_NOT_CONSUMED;
    case WM_INPUTLANGCHANGE:
    case WM_CHAR:
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_SETCONTEXT:
        return m_bInputOpen ? OnInputMessage(msg, wParam, lParam) : UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_MOUSEWHEEL:
        // This is the same condition under which Render leaves out the frame and the bar, so
        // nothing undrawn answers the pointer.
        if (!m_bFullInterface || Host().IsObserving()) return UI_MESSAGE_NOT_CONSUMED;
        // While the pointer steers the craft, the wheel is the flight's, and so are the buttons
        // unless the pilot idles.
        if (Host().IsFlightInputActive() &&
            (msg == WM_MOUSEWHEEL || ((msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP) && !Host().IsPlayerIdle())))
            return UI_MESSAGE_NOT_CONSUMED;
        return OnMouse(msg, wParam, lParam);
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

// Returns the tab number counted from 1, or 0 when no tab is hit. Tab 1 covers x 3 to 37 and tab 2
// covers 40 to 74; the two pixels between them belong to neither.
int CChatWindow::TabAt(POINT at) const
{
    const int H = ScreenHeight();
    for (int i = 0; i < TAB_COUNT; ++i)
    {
        const int left = 3 + kChatViewTabSpacing * i;
        if (ChatViewInside(at, left, H - 37, left + kChatViewTabWidth - 1, H - 37 + kChatViewTabHeight - 1)) return i + 1;
    }
    return 0;
}

// The grip is a square just right of the history's text area, at its top edge. It exists only
// while the history is shown.
bool CChatWindow::IsOnResizeGrip(POINT at) const
{
    const int top = HistoryTop();
    return m_bHistoryShown && ChatViewInside(at, m_nWidth, top, m_nWidth + kChatViewGripSize, top + kChatViewGripSize);
}

void CChatWindow::ResizeHistory(POINT at)
{
    // The grip's corner is the top right: the width follows the pointer right, the height up,
    // while the history's bottom stays on the bar.
    MESSAGE_FRAME_RECT start{0, 0, m_nResizeStartWidth, m_nResizeStartHeight};
    // The offset is measured from the point of the press and applied to the size held then, not to
    // the size of the last move. Rounding or limiting in one step therefore does not add up over a
    // drag.
    const MESSAGE_FRAME_RECT sized = ResizeMessageFrame(start, kChatViewGripResizeKind, at.x - m_ResizeFrom.x,
                                                       at.y - m_ResizeFrom.y, ScreenWidth(), ScreenHeight());
    m_nWidth = sized.width;
    m_nHeight = sized.height;
    UpdateThumbFromBuffer();
    // The line breaks depend on the width. An empty list makes the next Render wrap the lines
    // again.
    m_Wrapped.clear();
    StoreSize();
}

void CChatWindow::StoreSize() const
{
    // Without an option table there is nowhere to keep the size, and the window goes on with its
    // own members.
    if (!g_pGameOptionTable) return;
    OPTION_LAYOUT_BLOCK block{};
    // The sizes are kept as floats in slots 2 and 3 of the layout block. This updates the table in
    // memory and saves no file here.
    block.fValues[2] = static_cast<float>(m_nWidth);
    block.fValues[3] = static_cast<float>(m_nHeight);
    std::memcpy(&g_pGameOptionTable[GAME_OPTION_LAYOUT_B], &block, sizeof(block));
}

void CChatWindow::ShowTabTooltip()
{
    // Every frame, from the pointer: other windows clear the game main's tooltip as the pointer
    // moves over them.
    const POINT at = UiCursorPoint();
    // Tab 0 also stands for a hidden interface or observing, so a tooltip still up from a tab is
    // cleared when either begins.
    const int tab = m_bFullInterface && !Host().IsObserving() ? TabAt(at) : 0;
    static constexpr const char* kTabTooltips[TAB_COUNT] = {"全部信息", "周边信息", "战争信息", "交易信息", "地图信息",
                                                            "军团信息", "编队信息", "阿雷纳信息", "聊天室"};
    if (tab > 0)
    {
        Host().SetToolTipText(at.x, at.y, kTabTooltips[tab - 1]);
        m_bTabTooltip = true;
    }
    else if (m_bTabTooltip)
    {
        // Only the tooltip a tab set goes: another window's stays.
        Host().SetToolTipText(0, 0, nullptr);
        m_bTabTooltip = false;
    }
}

// The shop button and the menu are asked first, then the window's own parts. Presses start drags
// or are merely claimed, and tabs, the IME switch and the quick button act on release.
int CChatWindow::OnMouse(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const int H = ScreenHeight();
    const int top = HistoryTop();
    // Windows gives wheel messages in screen coordinates, unlike the button and move messages, so
    // the point is read from the cursor instead of lParam.
    const POINT at = msg == WM_MOUSEWHEEL ? UiCursorPoint() : UiPointOf(lParam);
    if (msg != WM_MOUSEWHEEL)
    {
        if (OnShopButtonMouse(msg, at) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
        if (OnMenuMouse(msg, at) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    }
    const bool overHistory = m_bHistoryShown && ChatViewInside(at, 0, top, m_nWidth, top + m_nHeight);
    const bool onImeToggle = ChatViewInside(at, 24, H - 18, 44, H + 2);
    const int tab = TabAt(at);
    switch (msg)
    {
    case WM_LBUTTONDOWN:
        if (ChatViewInside(at, 54, H - 19, 292, H - 1))
        {
            // A click on a line that is already open is consumed without clearing what has been
            // typed.
            if (!m_bInputOpen)
            {
                // The old text and line state are cleared before the line opens, so that it starts
                // empty apart from a prefix restored below.
                Host().ClearTextInput();
                ResetLineEdit();
                OpenInput();
                Host().PlaySound(kChatViewOpenSound);
                // Only a channel's prefix comes back: a line kept for editing starts anew.
                if (std::strchr("!#$%&*@^~", m_szInput[0]) && m_szInput[0] != '\0') SetStickyPrefix(m_szInput[0]);
            }
            return UI_MESSAGE_CONSUMED;
        }
        if (ChatViewInside(at, 329, H - 19, 342, H))
        {
            ShowHistory(!m_bHistoryShown);
            CloseMenuList();
            return UI_MESSAGE_CONSUMED;
        }
        // The press is claimed here so that it does not reach what lies behind; the switch itself
        // follows on the release.
        if (onImeToggle || tab) return UI_MESSAGE_CONSUMED;
        if (IsOnResizeGrip(at))
        {
            m_bResizing = true;
            // ResizeHistory works from this point and size for the whole drag, so they must be set
            // together with the flag.
            m_ResizeFrom = at;
            m_nResizeStartWidth = m_nWidth;
            m_nResizeStartHeight = m_nHeight;
            return UI_MESSAGE_CONSUMED;
        }
        // The hit area starts where RenderFrame draws the thumb, at m_nWidth + 3 and top +
        // m_nThumb. Move both together.
        if (m_bHistoryShown && ChatViewInside(at, m_nWidth + 3, top + m_nThumb, m_nWidth + 14, top + m_nThumb + 38))
        {
            m_bThumbDrag = true;
            m_nDragY = at.y;
            return UI_MESSAGE_CONSUMED;
        }
        return overHistory ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONUP:
        // The end of a drag is handled first, so letting go over a tab or button does not trigger
        // it.
        if (m_bResizing || m_bThumbDrag)
        {
            m_bResizing = false;
            m_bThumbDrag = false;
            return UI_MESSAGE_CONSUMED;
        }
        if (onImeToggle)
        {
            if (CTextInput* input = Host().TextInput()) input->ToggleImeMode(GetAppWindow());
            return UI_MESSAGE_CONSUMED;
        }
        // QuickButton sets page only when it returns a name. The images are tested because the
        // button's size comes from them.
        if (int page = 0; const char* quick = m_bHistoryShown && m_pImages ? QuickButton(page) : nullptr)
        {
            const int quickTop = top + m_nHeight - 30;
            if (ChatViewInside(at, 5, quickTop, 5 + m_pImages->Width(quick) - 1, quickTop + m_pImages->Height(quick) - 1))
            {
                // The release is consumed on the button in either case, but the page opens only
                // while steering is suspended.
                if (Host().IsSteeringSuspended()) Host().OpenCommunityPage(page);
                return UI_MESSAGE_CONSUMED;
            }
        }
        if (tab)
        {
            // The open menu list lies over the tabs: they wait until it closes.
            if (!m_bMenuOpen) SelectTab(tab);
            return UI_MESSAGE_CONSUMED;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_MOUSEMOVE:
        m_bHideButtonHover = ChatViewInside(at, 329, H - 19, 342, H);
        m_nTabHover = tab;
        // During a resize the grip cursor stays even when the pointer has left the grip.
        if (IsOnResizeGrip(at) || m_bResizing)
            m_GripCursor.Take(kChatViewGripCursor);
        else
            m_GripCursor.Release();
        if (m_bResizing)
        {
            ResizeHistory(at);
            return UI_MESSAGE_CONSUMED;
        }
        if (!m_bThumbDrag) return UI_MESSAGE_NOT_CONSUMED;
        // The thumb runs from 18 to height - 38, which is 18 to 162 at a height of 200. The inner
        // max keeps the upper limit from falling below the lower one in a very low window, where
        // std::clamp would be undefined.
        m_nThumb = std::clamp(m_nThumb + static_cast<int>(at.y - m_nDragY), 18, std::max(18, m_nHeight - 38));
        m_nDragY = at.y;
        // Both arguments drop the offset of 18: at a height of 200 the travel is 144, and a thumb
        // at 90 is passed as 72, half way.
        ShownBuffer().ThumbToLine(m_nHeight - 56, m_nThumb - 18);
        m_Wrapped.clear();
        return UI_MESSAGE_CONSUMED;
    case WM_MOUSEWHEEL:
        if (!overHistory) return UI_MESSAGE_NOT_CONSUMED;
        // The wheel delta is signed. Without the cast a step of -120 would read as 65416 and
        // scroll up.
        if (static_cast<int16_t>(HIWORD(wParam)) > 0)
            ShownBuffer().ScrollUp();
        else
            ShownBuffer().ScrollDown();
        // Here the buffer moves and the thumb follows, the reverse of a thumb drag.
        UpdateThumbFromBuffer();
        m_Wrapped.clear();
        return UI_MESSAGE_CONSUMED;
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

// Names the button image for the current tab and sets the community page it opens. Null means no
// button, and page is then left as it was. Render and OnMouse both ask here, so drawing and
// clicking agree.
const char* CChatWindow::QuickButton(int& page) const
{
    // They stand under the guide line the tab shows a pilot without a guild or a formation.
    if (m_nTab == 6 && !HasGuild())
    {
        page = 2;
        return "Gquick";
    }
    if (m_nTab == 7 && !InFormation())
    {
        page = 0;
        return "Pquick";
    }
    return nullptr;
}

// Walks back from the shown line towards the tail of the ring and wraps each line to the history's
// width. The result runs from the bottom row upwards, with m_Wrapped[0] the lowest.
void CChatWindow::RebuildWrappedLines()
{
    m_Wrapped.clear();
    const CChatLineBuffer& buffer = ShownBuffer();
    if (buffer.GetCount() == 0 || !m_pInputFont) return;
    const auto measure = [this](std::string_view text)
    {
        SIZE size{};
        // A string_view need not end in a zero, so the text is copied before it goes to a function
        // that takes a C string.
        m_pInputFont->GetTextExtent(&size, std::string(text).c_str());
        return static_cast<int>(size.cx);
    };
    // At least six rows are prepared, so a very low history still leaves enough for the hidden
    // view.
    const size_t rows = static_cast<size_t>(std::max(VisibleRows(), kChatViewHiddenRows));
    for (int slot = buffer.GetShown(); m_Wrapped.size() < rows;)
    {
        std::vector<std::string> pieces;
        // A slot without text adds no rows, and the walk goes on. The width leaves 11 pixels of
        // the history's width free.
        if (const char* text = buffer.GetLineText(slot)) WrapColoredText(text, m_nWidth - 11, pieces, measure, 0);
        const DWORD colour = static_cast<DWORD>(buffer.GetLineColor(slot));
        // The pieces go in last first, because the list runs upwards. The row count is tested only
        // between lines, so the list may end up longer than rows; RenderRows cuts it.
        for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) m_Wrapped.push_back({*piece, colour});
        // The tail is tested after its line has been added, so the oldest line is included and the
        // walk cannot go round the ring again.
        if (slot == buffer.GetTail()) break;
        slot = slot == 0 ? CHAT_LINE_SLOTS - 1 : slot - 1;
    }
}

// Gives the lines from the shown one backwards, unwrapped and at most count of them. Unlike
// RebuildWrappedLines, it stops at the first slot without text.
std::vector<std::string> CChatWindow::GetShownLineTexts(size_t count) const
{
    std::vector<std::string> texts;
    const CChatLineBuffer& buffer = ShownBuffer();
    if (buffer.GetCount() == 0) return texts;
    for (int slot = buffer.GetShown(); texts.size() < count;)
    {
        const char* text = buffer.GetLineText(slot);
        if (!text) break;
        texts.emplace_back(text);
        if (slot == buffer.GetTail()) break;
        slot = slot == 0 ? CHAT_LINE_SLOTS - 1 : slot - 1;
    }
    return texts;
}

int CChatWindow::GetLineAreaHeight() const
{
    return (m_bHistoryShown ? VisibleRows() : kChatViewHiddenRows) * kChatViewRowHeight;
}

void CChatWindow::Render()
{
    if (!m_pImages) return;
    const int top = HistoryTop();
    const int H = ScreenHeight();
    // Whatever changes the width or the shown line empties the list, and the wrapping is done here
    // once instead of on each frame. With no lines in the buffer the call returns at once.
    if (m_Wrapped.empty()) RebuildWrappedLines();
    if (m_bFullInterface && !Host().IsObserving())
    {
        if (m_bHistoryShown) RenderFrame(top);
        RenderBar();
        if (m_bHistoryShown) m_pImages->Draw("Chatmage", 5.0f, static_cast<float>(top + 4));
        if (int page = 0; const char* quick = m_bHistoryShown ? QuickButton(page) : nullptr)
            m_pImages->Draw(quick, 5.0f, static_cast<float>(top + m_nHeight - 30));
    }
    else if (m_bInputOpen)
    {
        // Without the bar, the frame's middle image is stretched to 245 by 18 as a backing for the
        // input line. The width and height tests avoid a division by zero.
        const float scaleX = m_pImages->Width("c_c11") ? 245.0f / m_pImages->Width("c_c11") : 1.0f;
        const float scaleY = m_pImages->Height("c_c11") ? 18.0f / m_pImages->Height("c_c11") : 1.0f;
        m_pImages->Draw("c_c11", 5.0f, static_cast<float>(H - 17), scaleX, scaleY);
    }
    if (m_bInputOpen) RenderInputLine();
    // The banners keep their place above the history area also while it is hidden.
    RenderBanners(top);
    const int bottom = top + m_nHeight;
    if (m_bHistoryShown)
        RenderRows(bottom, VisibleRows(), top);
    else
        RenderRows(bottom, kChatViewHiddenRows, bottom - kChatViewHiddenRise);
    RenderShopButton();
}

// Draws a frame of nine images, named by row and column, with 18-pixel corners and the rest
// stretched. For a history of 300 by 200 the columns start at 0, 18 and 328, and the rows at top,
// top + 18 and top + 200.
void CChatWindow::RenderFrame(int top)
{
    const int corner = 18;
    const int middleWidth = m_nWidth + 10;
    const int middleHeight = m_nHeight - 18;
    const int columns[3] = {0, corner, corner + middleWidth};
    const int widths[3] = {corner, middleWidth, corner};
    const int rows[3] = {top, top + corner, top + m_nHeight};
    const int heights[3] = {corner, middleHeight, corner};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            char name[32];
            std::snprintf(name, sizeof(name), "c_c%d%d", r, c);
            const int w = m_pImages->Width(name), h = m_pImages->Height(name);
            // An image without a size is skipped, since the scales below divide by it.
            if (w <= 0 || h <= 0) continue;
            m_pImages->Draw(name, static_cast<float>(columns[c]), static_cast<float>(rows[r]),
                            static_cast<float>(widths[c]) / w, static_cast<float>(heights[r]) / h);
        }
    const int track = m_nHeight - 36;
    for (int piece = 0; piece < 3; ++piece)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "c_s%d", piece);
        const int h = m_pImages->Height(name);
        if (h <= 0) continue;
        // The track has two end pieces and a stretched middle. At a height of 200 it is 164 long;
        // with pieces 10 high they start at top + 27, + 37 and + 181, and the middle is scaled by
        // 14.4 to fill 144. On a track shorter than both ends the middle shrinks to nothing.
        const float y = static_cast<float>(top + 27 + (piece == 0 ? 0 : piece == 1 ? h : track - h));
        const float scale = piece == 1 ? std::max(0.0f, static_cast<float>(track - 2 * h) / h) : 1.0f;
        m_pImages->Draw(name, static_cast<float>(m_nWidth + 7), y, 1.0f, scale);
    }
    m_pImages->Draw("c_scrlb", static_cast<float>(m_nWidth + 3), static_cast<float>(top + m_nThumb));
}

void CChatWindow::RenderBar()
{
    const float H = static_cast<float>(ScreenHeight());
    m_pImages->Draw("c_nbar", 3.0f, H - 20.0f);
    for (int i = 0; i < TAB_COUNT; ++i)
    {
        // Image buttons: "cicon_li<tab>" and the state digit, 2 disabled, 1 pressed (the chosen
        // tab keeps it), 0 under the pointer, 3 normal.
        const int tab = i + 1;
        // The order decides: disabled wins over chosen, and chosen over the pointer. A disabled
        // third tab gives "cicon_li32" even under the pointer.
        const int digit = !m_bTabEnabled[i] ? 2 : tab == m_nTab ? 1 : tab == m_nTabHover ? 0 : 3;
        char name[32];
        std::snprintf(name, sizeof(name), "cicon_li%d%d", tab, digit);
        m_pImages->Draw(name, static_cast<float>(3 + kChatViewTabSpacing * i), H - 37.0f);
    }
    m_pImages->Draw("copticon", 310.0f, H - 18.0f);
    m_pImages->Draw(m_nMenuButtonState == 1 ? "c_nme1" : m_nMenuButtonState == 2 ? "c_nme2" : "c_nme0", 6.0f, H - 18.0f);
    // The indicator shows the text input's mode word (alphanumeric 2, native 5).
    CTextInput* input = Host().TextInput();
    const int mode = input ? input->GetMode() : CTextInput::MODE_ALPHANUMERIC;
    char name[32];
    // A mode outside 1 to 6 has no image of its own and falls back to "lang_1".
    std::snprintf(name, sizeof(name), "lang_%d", mode >= 1 && mode <= kChatViewLanguageStates ? mode : 1);
    m_pImages->Draw(name, 24.0f, H - 18.0f);
    // The first digit tells whether the history is shown, the second whether the pointer is on the
    // button.
    std::snprintf(name, sizeof(name), "c_hsbtn%d%d", m_bHistoryShown ? 1 : 0, m_bHideButtonHover ? 1 : 0);
    m_pImages->Draw(name, 328.0f, H - 20.0f);
}

// Draws upwards from bottom, 15 pixels a row: with bottom at 500 the rows stand at 485, 470 and so
// on. It ends at the row count, at the end of the list or at the first row that would rise above
// lowestY.
void CChatWindow::RenderRows(int bottom, int rows, int lowestY)
{
    for (size_t r = 0; r < m_Wrapped.size() && static_cast<int>(r) < rows; ++r)
    {
        const int y = bottom - kChatViewRowHeight * static_cast<int>(r + 1);
        if (y < lowestY) break;
        RowFont(r)->DrawText(5.0f, static_cast<float>(y), m_Wrapped[r].colour, m_Wrapped[r].text.c_str());
    }
}

void CChatWindow::RenderInputLine()
{
    if (!m_pInputFont) return;
    CTextInput* input = Host().TextInput();
    // The drawn line is the text before the caret, the text input's buffer, the caret mark and the
    // text after it.
    std::string line = m_szBefore;
    line += input ? input->GetBuffer() : "";
    const int caret = GetVisibleTextLength(line);
    line += "_";
    // This position counts bytes, to be compared with piece sizes, while caret counts visible
    // characters, as the selection does.
    const size_t caretEnd = line.size();
    line += m_szAfter;
    // The selection in visible characters of the drawn line, the caret mark counted.
    int first = 0, end = 0;
    if (HasSelection())
    {
        SelectionRange(first, end);
        // The mark pushes what follows it one place right. With the caret at 2, a selection of 1
        // to 4 becomes 1 to 5, and one of 2 to 4 becomes 3 to 5, leaving the mark out.
        if (first >= caret) ++first;
        if (end > caret) ++end;
    }
    SIZE size{};
    m_pInputFont->GetTextExtent(&size, line.c_str());
    if (size.cx > kChatViewInputWidth)
    {
        // Only the piece that holds the caret shows.
        std::vector<std::string> pieces;
        WrapColoredText(line, kChatViewInputWidth,
                        pieces,
                        [this](std::string_view text)
                        {
                            SIZE piece{};
                            m_pInputFont->GetTextExtent(&piece, std::string(text).c_str());
                            return static_cast<int>(piece.cx);
                        },
                        0);
        size_t start = 0;
        int startVisible = 0;
        for (const std::string& piece : pieces)
        {
            // Finds the first piece that reaches the end of the caret mark. With pieces of 30 and
            // 20 bytes and the mark ending at 35, the second is drawn.
            if (caretEnd <= start + piece.size())
            {
                line = piece;
                // The selection is moved to the piece's own count and cut to it. With 30 visible
                // characters before a piece of 20, a selection of 25 to 40 becomes 0 to 10.
                first = std::clamp(first - startVisible, 0, GetVisibleTextLength(piece));
                end = std::clamp(end - startVisible, 0, GetVisibleTextLength(piece));
                break;
            }
            start += piece.size();
            startVisible += GetVisibleTextLength(piece);
        }
    }
    const TEXTFONT_SELECTION selection{first, 0, end};
    m_pInputFont->DrawText(55.0f, static_cast<float>(ScreenHeight() - 17), kChatViewInputColour, line.c_str(), 0,
                           end > first ? &selection : nullptr);
}

// Stacks the banners upwards from the history's top edge: the notice first, then the timed banner
// above it, or directly on the edge when no notice shows.
void CChatWindow::RenderBanners(int top)
{
    size_t font = kChatViewBannerFonts;
    int y = top;
    if (m_fNoticeSeconds > 0.0f && m_bNoticeShown && m_pInputFont)
    {
        std::vector<std::string> lines;
        WrapColoredText(m_szNotice, kChatViewNoticeWidth, lines,
                        [this](std::string_view text)
                        {
                            SIZE size{};
                            m_pInputFont->GetTextExtent(&size, std::string(text).c_str());
                            return static_cast<int>(size.cx);
                        },
                        0);
        // Lines are placed from the last one up, at most eight. A longer notice therefore loses
        // its beginning, and its fonts stay within the eight reserved for it.
        for (auto line = lines.rbegin(); line != lines.rend() && font < kChatViewBannerFonts + 8; ++line)
        {
            y -= kChatViewRowHeight;
            RowFont(font++)->DrawText(5.0f, static_cast<float>(y), kChatViewNoticeColour, line->c_str());
        }
    }
    if (m_fBannerSeconds > 0.0f)
    {
        y -= kChatViewRowHeight;
        RowFont(font)->DrawText(5.0f, static_cast<float>(y), kChatViewBannerColour, m_szBanner);
    }
}
