/*
 * Runs one whisper conversation, shown either as an open framed window or as a small bar in the
 * owner's column. WndProc sends messages to the bar, the open window or the key handling, and a
 * close is reported through the return value WHISPER_WINDOW_CLOSED. The typed line lives in three
 * parts: m_szBefore, the pending text in the host's shared text input, and m_szAfter;
 * RebuildFullLine joins them, and the shown copy is what Enter sends. Bar slots and the request to
 * come to the front are shared with other windows through the owner. InitDeviceObjects must come
 * before RestoreDeviceObjects, which builds the row fonts.
 */
#include "windows/social/WhisperWindow.h"

#include "core/ColorText.h"
#include "core/GbkText.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "net/MessageTypes.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/ImeContext.h"
#include "ui/TextInput.h"
#include "ui/TextureFont.h"
#include "ui/UiPosition.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/ChatWindowHost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr DWORD kWhisperNameColour = 0xDC92DC;
constexpr DWORD kWhisperInputColour = 0x00FFFF;
constexpr DWORD kWhisperRefusalColour = 0xFFF6;
constexpr int kWhisperSystemKind = 10;
constexpr int kWhisperPendingLimit = 81;
constexpr int kWhisperInputWidth = 279;
constexpr int kWhisperBarWidth = 160;
constexpr int kWhisperBarHeight = 19;
constexpr int kWhisperBarSpacing = 22;
constexpr int kWhisperSnap = 30;
// These values index the rows of kWhisperButtonImages, the places in LayoutButtons and the click
// results in OnOpenMouse, so all of them must keep the same order.
enum
{
    kWhisperMinimise,
    kWhisperVoice,
    kWhisperFrameOff,
    kWhisperClose
};
// Normal, pressed, pointed and disabled looks of the four buttons.
constexpr const char* kWhisperButtonImages[4][4] = {
    {"slider3", "slider1", "slider0", "slider2"},
    {"Wvoice3", "Wvoice1", "Wvoice0", "Wvoice2"},
    {"c_down03", "c_down01", "c_down00", "c_down02"},
    {"xclose3", "xclose1", "xclose0", "xclose2"},
};

bool WhisperIsMouse(UINT msg)
{
    return msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || msg == WM_MOUSEMOVE;
}

bool WhisperIsTextMessage(UINT msg)
{
    return msg == WM_CHAR || msg == WM_INPUTLANGCHANGE || msg == WM_IME_STARTCOMPOSITION ||
           msg == WM_IME_ENDCOMPOSITION || msg == WM_IME_COMPOSITION || msg == WM_IME_SETCONTEXT ||
           msg == WM_IME_NOTIFY;
}

// The byte offset just after `count` visible characters; the whole text when it is shorter.
size_t WhisperByteIndex(std::string_view text, int count)
{
    const int index = GetTextByteIndex(text, count);
    return index < 0 ? text.size() : static_cast<size_t>(index);
}

// `text` cut to whole characters within `limit` bytes.
std::string WhisperCut(std::string_view text, size_t limit)
{
    // Counts whole characters only, so a double-byte character is never split. Three such
    // characters with a limit of 5 go 2, 4 and then stop, as 6 would be too many, which leaves 4
    // bytes.
    size_t fits = 0;
    while (const size_t step = GbkCharSize(text, fits))
    {
        if (fits + step > limit) break;
        fits += step;
    }
    return std::string(text.substr(0, fits));
}
} // namespace

CWhisperWindow::CWhisperWindow(CChatWindow& owner) : m_Owner(owner)
{
    for (int b = 0; b < 4; ++b)
        for (int look = 0; look < 4; ++look) m_Buttons[b].images[look] = kWhisperButtonImages[b][look];
}

CWhisperWindow::~CWhisperWindow()
{
    // The qualified name states that this class's own version runs; a virtual call in a destructor
    // would not reach a derived class either.
    CWhisperWindow::DeleteDeviceObjects();
}

int CWhisperWindow::ScreenWidth() const
{
    const int width = static_cast<int>(GetAppBackBufferWidth());
    return width > 0 ? width : 1024;
}

int CWhisperWindow::ScreenHeight() const
{
    const int height = static_cast<int>(GetAppBackBufferHeight());
    return height > 0 ? height : 768;
}

void CWhisperWindow::SetPeerName(const char* name)
{
    // A null name becomes an empty one, and a longer name is cut to NAME_SIZE bytes before the
    // copy.
    CopyGbkText(m_szPeerName, sizeof(m_szPeerName), std::string_view(name ? name : "").substr(0, NAME_SIZE));
}

void CWhisperWindow::SetRect(const MESSAGE_FRAME_RECT& rect)
{
    m_nX = rect.x;
    m_nY = rect.y;
    m_nWidth = rect.width;
    m_nHeight = rect.height;
}

void CWhisperWindow::UpdateThumb()
{
    // The thumb's top runs from 19 to height - 59, a track of height - 78 pixels. At height 200
    // that is 19 to 141, a track of 122. The same numbers return in RenderOpen and OnMouseMove and
    // must change together.
    m_nThumb = 19 + m_History.LineToThumb(m_nHeight - 78, VisibleRows());
}

void CWhisperWindow::AddLine(const char* text, DWORD colour)
{
    if (!text) return;
    m_History.AddLine(text, static_cast<int>(colour), 0);
    // While the player holds the thumb, a new line must not move it away from the pointer.
    if (!m_bThumbDragging) UpdateThumb();
}

// Returns the former setting. Hiding the frame also gives up the cursor, since the frame can no
// longer be grabbed.
int CWhisperWindow::SetFrameVisible(int on)
{
    const int former = m_bFrameVisible;
    m_bFrameVisible = on;
    if (!on) m_Cursor.Release();
    return former;
}

// Reads m_bOpen as the state before the change, so callers must set m_bOpen afterwards. Going from
// open to bar takes a slot in the column, and going from bar to open gives it back and shows the
// frame again.
void CWhisperWindow::Activate(int on)
{
    m_bFrontRequest = on;
    if (m_bOpen && !on) m_nOrder = m_Owner.AllocWhisperSlot();
    if (!m_bOpen && on)
    {
        m_bFrameVisible = 1;
        m_Owner.ReleaseWhisperSlot(m_nOrder);
    }
    if (m_bFrontRequest)
    {
        // Only one window can wait to come to the front. If another index is pending already, or
        // this window has order 0, the request is dropped.
        if (m_Owner.GetPendingFrontIndex() < 0 && m_nOrder != 0)
            m_Owner.SetPendingFrontIndex(m_nOrder);
        else
            m_bFrontRequest = 0;
    }
}

// Leaves the shown copy and the shared text input alone; callers that want an empty line clear
// those as well.
void CWhisperWindow::ClearEdit()
{
    m_szBefore[0] = m_szAfter[0] = m_szFull[0] = '\0';
    m_nCaret = 0;
}

// Switches the IME off at the end, so a caller that wants typing to go on must enable it after
// this call.
void CWhisperWindow::ResetInput()
{
    ClearEdit();
    m_szShown[0] = '\0';
    m_Owner.ChatHost().ClearTextInput();
    m_Owner.CloseInput();
    m_Owner.ChatHost().EnableIme(false);
}

// When space runs short, the text before the caret has priority, then the pending text, and the
// tail is cut first. The pending text is not moved into m_szBefore, so each further key joins the
// line afresh from the same parts. The text before the caret must fit in LINE_SIZE - 1 bytes,
// because the remaining space is an unsigned difference.
void CWhisperWindow::RebuildFullLine(bool caretAtEnd)
{
    CTextInput* input = m_Owner.ChatHost().TextInput();
    std::string full = m_szBefore;
    full += WhisperCut(input ? input->GetBuffer() : "", LINE_SIZE - 1 - full.size());
    full += WhisperCut(m_szAfter, LINE_SIZE - 1 - full.size());
    CopyGbkText(m_szFull, sizeof(m_szFull), full);
    if (caretAtEnd) m_nCaret = GetVisibleTextLength(m_szFull);
    CopyGbkText(m_szShown, sizeof(m_szShown), m_szFull);
}

int CWhisperWindow::MeasureText(std::string_view text)
{
    // Without a font the width is estimated at 6 pixels a byte, so 10 bytes count as 60.
    if (!m_pTitleFont) return static_cast<int>(text.size()) * 6;
    SIZE size{};
    m_pTitleFont->GetTextExtent(&size, std::string(text).c_str());
    return static_cast<int>(size.cx);
}

// Existing objects are kept, so a repeated call creates nothing twice. The row fonts are left to
// RestoreDeviceObjects because their number depends on the window's height.
HRESULT CWhisperWindow::InitDeviceObjects()
{
    if (!m_pImages) m_pImages = std::make_unique<CSocialImages>(*this);
    if (!m_pTitleFont)
    {
        // Clipped: a line longer than the strip shows its end, where the caret is.
        m_pTitleFont = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 0, 0, 1024, 32, 1, 0);
        m_pTitleFont->m_fVisibleWidth = static_cast<float>(kWhisperInputWidth);
        m_pTitleFont->InitDeviceObjects(GetAppDevice());
    }
    return S_OK;
}

HRESULT CWhisperWindow::RestoreDeviceObjects()
{
    if (m_pImages) m_pImages->RestoreDeviceObjects();
    if (m_pTitleFont) m_pTitleFont->RestoreDeviceObjects();
    // The old row fonts go first, since the height, and with it the count, may have changed since
    // they were made.
    for (auto& font : m_LineFonts) font->DeleteDeviceObjects();
    m_LineFonts.clear();
    // One font per row the window can hold now; a later resize keeps this count.
    const int count = std::max(0, (m_nHeight - 5) / 15);
    // A height of 200 gives (200 - 5) / 15 = 13 fonts. RenderHistory stops at this count even
    // where VisibleRows would allow more.
    for (int i = 0; i < count; ++i)
    {
        auto font = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 0, 0, 1024, 32, 0, 1);
        font->InitDeviceObjects(GetAppDevice());
        font->RestoreDeviceObjects();
        // The right edge is a share of the 1024-pixel texture: an open window 300 wide uses 279 /
        // 1024, about 0.27. A bar gets the full width, which is why opening it restores the fonts
        // again.
        font->SetTextRect(0.0f, 0.0f, m_bOpen ? static_cast<float>(m_nWidth - 21) / 1024.0f : 1.0f, 1.0f);
        m_LineFonts.push_back(std::move(font));
    }
    m_bRestored = true;
    return S_OK;
}

HRESULT CWhisperWindow::InvalidateDeviceObjects()
{
    m_bRestored = false;
    if (m_pImages) m_pImages->InvalidateDeviceObjects();
    if (m_pTitleFont) m_pTitleFont->InvalidateDeviceObjects();
    for (auto& font : m_LineFonts) font->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CWhisperWindow::DeleteDeviceObjects()
{
    m_bRestored = false;
    if (m_pImages) m_pImages->DeleteDeviceObjects();
    m_pImages.reset();
    if (m_pTitleFont) m_pTitleFont->DeleteDeviceObjects();
    m_pTitleFont.reset();
    for (auto& font : m_LineFonts) font->DeleteDeviceObjects();
    m_LineFonts.clear();
    return S_OK;
}

// Runs the blink clock only while the input is inactive; RenderBar reads it and starts it again.
void CWhisperWindow::Tick()
{
    if (!m_bInputActive) m_fBlinkTimer -= m_Owner.ChatHost().FrameSeconds();
}

// --- Drawing -------------------------------------------------------------------------------------

void CWhisperWindow::Render()
{
    if (!m_pImages) return;
    if (m_bOpen)
        RenderOpen();
    else
        RenderBar();
}

void CWhisperWindow::RenderOpen()
{
    const int x = m_nX, y = m_nY, w = m_nWidth, h = m_nHeight;
    if (m_bFrameVisible)
    {
        // The frame is a grid of nine pictures whose middle row and column stretch. At 300 by 200
        // the widths are 19, 262 and 19 and the heights 19, 176 and 5. The picture's name carries
        // row and column, so the centre is w_w11.
        const int columns[3] = {x, x + 19, x + w - 19};
        const int widths[3] = {19, w - 38, 19};
        const int rows[3] = {y, y + 19, y + h - 5};
        const int heights[3] = {19, h - 24, 5};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
            {
                char name[32];
                std::snprintf(name, sizeof(name), "w_w%d%d", r, c);
                const int iw = m_pImages->Width(name), ih = m_pImages->Height(name);
                // The sizes are divisors below, so a picture without a size is skipped.
                if (iw <= 0 || ih <= 0) continue;
                m_pImages->Draw(name, static_cast<float>(columns[c]), static_cast<float>(rows[r]),
                                static_cast<float>(widths[c]) / iw, static_cast<float>(heights[r]) / ih);
            }
        const int capWidth = m_pImages->Width("wcharin01");
        m_pImages->Draw("wcharin00", static_cast<float>(x + 10), static_cast<float>(y + h - 21));
        if (capWidth > 0)
            m_pImages->Draw("wcharin01", static_cast<float>(x + 14), static_cast<float>(y + h - 21),
                            static_cast<float>(w - 28) / capWidth, 1.0f);
        m_pImages->Draw("wcharin02", static_cast<float>(x + w - 14), static_cast<float>(y + h - 21));
        LayoutButtons();
        for (int b = 0; b < 4; ++b)
        {
            // Works on a copy, so the forced pressed look does not reach the real button, where
            // Release would take it for a press.
            SOCIAL_BUTTON look = m_Buttons[b];
            if (b == kWhisperVoice && m_bVoiceLook) look.pressed = true;
            look.Draw(*m_pImages);
        }
        // Brings a thumb that lies outside its track back to the nearer end and moves the history
        // to match. At height 200, a thumb at 150 becomes 141 and the history goes to the end of
        // its 122-pixel track.
        if (m_nThumb < 19)
        {
            m_nThumb = 19;
            m_History.ThumbToLine(h - 78, 0);
        }
        else if (m_nThumb > h - 59)
        {
            m_nThumb = h - 59;
            m_History.ThumbToLine(h - 78, h - 78);
        }
        const int trackHeight = m_pImages->Height("c_s1");
        if (trackHeight > 0)
            m_pImages->Draw("c_s1", static_cast<float>(x + w - 12), static_cast<float>(y + 27), 1.0f,
                            static_cast<float>(h - 58) / trackHeight);
        m_pImages->Draw("c_scrlb", static_cast<float>(x + w - 16), static_cast<float>(y + m_nThumb));
        if (m_pTitleFont)
            m_pTitleFont->DrawText(static_cast<float>(x + 7), static_cast<float>(y + 2), kWhisperNameColour,
                                   m_szPeerName);
    }
    // The input line and the history are outside the frame check, so they still appear when the
    // frame is switched off.
    if (m_bInputActive) RenderInputLine();
    RenderHistory();
}

// Draws the text before the caret, the pending text, an underscore as the caret and the rest. A
// part that would pass the length bound is left out whole, not cut.
void CWhisperWindow::RenderInputLine()
{
    if (!m_pTitleFont) return;
    CTextInput* input = m_Owner.ChatHost().TextInput();
    std::string line;
    for (const std::string_view part : {std::string_view(m_szBefore), std::string_view(input ? input->GetBuffer() : ""),
                                        std::string_view("_"), std::string_view(m_szAfter)})
        if (line.size() + part.size() < LINE_SIZE + 2) line.append(part);
    // The caret counts the visible characters of the whole line, the typed text included.
    const size_t caretAt = WhisperByteIndex(line, m_nCaret);
    // Decides by the width from the caret onwards. If that fits the strip, the whole line is drawn
    // and the font's clipping shows its end; if not, the clipping would hide the caret, so the
    // line is cut down first.
    if (MeasureText(std::string_view(line).substr(caretAt)) > kWhisperInputWidth)
    {
        // Only the piece from two characters before the caret shows.
        const size_t from = WhisperByteIndex(line, std::max(0, m_nCaret - 2));
        std::vector<std::string> pieces;
        WrapColoredText(std::string_view(line).substr(from), kWhisperInputWidth, pieces,
                        [this](std::string_view text) { return MeasureText(text); }, 0);
        if (!pieces.empty()) line = pieces.front();
    }
    m_pTitleFont->m_fVisibleWidth = static_cast<float>(kWhisperInputWidth);
    m_pTitleFont->DrawText(static_cast<float>(m_nX + 10), static_cast<float>(m_nY + m_nHeight - 21), kWhisperInputColour,
                           line.c_str());
}

// Fills the window from the bottom up, from the shown line back to older ones. At height 200 the
// first row is drawn 164 pixels below the top edge and the next 149. A slot without text takes no
// row.
void CWhisperWindow::RenderHistory()
{
    const int rows = VisibleRows();
    if (m_History.GetCount() <= 0 || rows <= 0) return;
    const int x = m_nX, y = m_nY, w = m_nWidth, h = m_nHeight;
    int row = 0;
    int slot = m_History.GetShown();
    for (;;)
    {
        const char* text = m_History.GetLineText(slot);
        if (text)
        {
            std::vector<std::string> pieces;
            if (MeasureText(text) > w - 24)
                WrapColoredText(text, w - 24, pieces, [this](std::string_view t) { return MeasureText(t); }, 0);
            // A line that fits, or one for which the wrapping gives nothing, is drawn as a single
            // piece.
            if (pieces.empty()) pieces.emplace_back(text);
            // Pieces go in reverse because rows grow upwards: the last piece takes the lower row,
            // so the line reads from top to bottom.
            for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece)
            {
                if (row >= rows || row >= static_cast<int>(m_LineFonts.size())) break;
                m_LineFonts[static_cast<size_t>(row)]->DrawText(static_cast<float>(x + 6),
                                                                static_cast<float>(y + h - 36 - 15 * row),
                                                                static_cast<DWORD>(m_History.GetLineColor(slot)),
                                                                piece->c_str());
                ++row;
            }
        }
        if (row >= rows || row >= static_cast<int>(m_LineFonts.size()) || slot == m_History.GetTail()) break;
        // The lines are stored in a ring, so the slot before 0 is the last one; the check for the
        // tail above ends the walk.
        slot = slot == 0 ? CHAT_LINE_SLOTS - 1 : slot - 1;
    }
    // Once the history has been drawn, the message counts as seen, and the name on the bar stops
    // blinking.
    m_bNewMessage = 0;
}

void CWhisperWindow::RenderBar()
{
    const int bx = m_Owner.GetBarOriginX();
    // Each order step moves the bar down 22 pixels, so order 2 lies 44 below the origin.
    // OnBarMouse repeats this sum and must match it.
    const int top = m_Owner.GetBarOriginY() + kWhisperBarSpacing * m_nOrder;
    const int columns[3] = {bx, bx + 19, bx + 141};
    const int widths[3] = {19, 122, 19};
    for (int r : {0, 2})
        for (int c = 0; c < 3; ++c)
        {
            char name[32];
            std::snprintf(name, sizeof(name), "w_w%d%d", r, c);
            const int iw = m_pImages->Width(name);
            if (iw <= 0) continue;
            m_pImages->Draw(name, static_cast<float>(columns[c]), static_cast<float>(r == 0 ? top : top + 19),
                            static_cast<float>(widths[c]) / iw, 1.0f);
        }
    // The close button is shared with the open window, where LayoutButtons puts it elsewhere, so
    // its place is set on every draw.
    m_Buttons[kWhisperClose].x = bx + 146;
    m_Buttons[kWhisperClose].y = top + 5;
    m_Buttons[kWhisperClose].Draw(*m_pImages);
    // The phase flips each time a second has run out. The name is left out in one of the two
    // phases, and only while a new message waits.
    if (m_fBlinkTimer < 0.0f)
    {
        m_fBlinkTimer = 1.0f;
        m_bBlinkPhase = !m_bBlinkPhase;
    }
    if (m_pTitleFont && (!m_bNewMessage || m_bBlinkPhase))
        m_pTitleFont->DrawText(static_cast<float>(bx + 7), static_cast<float>(top + 5), kWhisperNameColour,
                               m_szPeerName);
}

// --- Input ---------------------------------------------------------------------------------------

int CWhisperWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (WhisperIsMouse(msg))
    {
        // The signed casts keep coordinates left of or above the client area negative instead of
        // turning them into large positive numbers.
        POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
        if (!m_bOpen) return OnBarMouse(msg, point.x, point.y);
        AdjustUiPosition(&point);
        return OnOpenMouse(msg, wParam, point.x, point.y);
    }
    if (msg == WM_MOUSEWHEEL)
    {
        // The wheel does not look at the pointer's place; it belongs to the open window whose
        // input is active.
        if (!m_bOpen || !m_bInputActive) return UI_MESSAGE_NOT_CONSUMED;
        if (static_cast<int16_t>(HIWORD(wParam)) > 0)
            m_History.ScrollUp();
        else
            m_History.ScrollDown();
        UpdateThumb();
        return UI_MESSAGE_CONSUMED;
    }
    if (m_bInputActive && (msg == WM_KEYDOWN || WhisperIsTextMessage(msg))) return OnKey(msg, wParam, lParam);
    return UI_MESSAGE_NOT_CONSUMED;
}

int CWhisperWindow::OnBarMouse(UINT msg, int px, int py)
{
    const int bx = m_Owner.GetBarOriginX();
    const int top = m_Owner.GetBarOriginY() + kWhisperBarSpacing * m_nOrder;
    if (msg == WM_LBUTTONDOWN && px >= bx && px < bx + 146 && py >= top && py < top + kWhisperBarHeight)
    {
        // Activate has to run before m_bOpen is set, or it would not give the bar's slot back. The
        // fonts are restored after it, because their count and clipping depend on the open state.
        Activate(1);
        m_bOpen = 1;
        m_bInputActive = 1;
        m_Owner.ChatHost().EnableIme(true);
        if (m_bRestored) RestoreDeviceObjects();
        return UI_MESSAGE_CONSUMED;
    }
    if (msg == WM_LBUTTONUP)
    {
        m_bInputActive = 0;
        // The close button covers 9 by 9 pixels, just right of the area that opens the window. The
        // bar still holds a slot, so it is released here, unlike when an open window closes.
        if (px >= bx + 146 && px < bx + 155 && py >= top + 5 && py < top + 14)
        {
            m_Owner.ChatHost().EnableIme(false);
            m_Owner.ReleaseWhisperSlot(m_nOrder);
            return WHISPER_WINDOW_CLOSED;
        }
    }
    (void)kWhisperBarWidth;
    return UI_MESSAGE_NOT_CONSUMED;
}

// Keeps the buttons tied to the right edge, 14 pixels apart: at x 0 and width 300 they stand at
// 244, 258, 272 and 286. Drawing and mouse handling both call this first, since the window may
// have moved.
void CWhisperWindow::LayoutButtons()
{
    const int buttonX[4] = {m_nX + m_nWidth - 56, m_nX + m_nWidth - 42, m_nX + m_nWidth - 28, m_nX + m_nWidth - 14};
    for (int b = 0; b < 4; ++b)
    {
        m_Buttons[b].x = buttonX[b];
        m_Buttons[b].y = m_nY + 5;
    }
}

int CWhisperWindow::OnOpenMouse(UINT msg, WPARAM, int px, int py)
{
    LayoutButtons();
    const int x = m_nX, y = m_nY, w = m_nWidth, h = m_nHeight;
    const bool inside = px >= x && px < x + w && py >= y && py < y + h;
    if (msg == WM_LBUTTONDOWN)
    {
        if (m_bFrameVisible && inside && m_pImages)
        {
            bool taken = false;
            // Press stands before the || so that each button is told of the press, even after one
            // has taken it.
            for (SOCIAL_BUTTON& button : m_Buttons) taken = button.Press(*m_pImages, px, py) || taken;
            if (taken) return UI_MESSAGE_CONSUMED;
            if (py >= y + h - 30)
            {
                m_bInputActive = 1;
                m_Owner.ChatHost().EnableIme(true);
            }
            // A press inside that hits no button drops the typed line, in the input strip too; the
            // strip differs only in turning the input on.
            ClearEdit();
            m_Owner.ChatHost().ClearTextInput();
            m_szShown[0] = '\0';
        }
        // OnFramePress returns 0 when no zone was hit, and only then does the press go on to the
        // lines below.
        if (m_bFrameVisible)
            if (const int result = OnFramePress(px, py)) return result;
        const int H = ScreenHeight();
        // A press that the frame did not take clears the shown line and switches the IME off,
        // except in this fixed spot, which at screen height 768 covers y 742 to 762.
        if (!(px >= 225 && px <= 245 && py >= H - 26 && py <= H - 6))
        {
            m_szShown[0] = '\0';
            m_Owner.ChatHost().EnableIme(false);
        }
        return UI_MESSAGE_NOT_CONSUMED;
    }
    if (msg == WM_LBUTTONUP)
    {
        if (m_bMoving) m_Cursor.Leave(0);
        // Every kind of drag ends here before the buttons are looked at, so none can survive one
        // of the early returns below.
        m_bMoving = 0;
        m_nResizeKind = 0;
        m_bThumbDragging = 0;
        if (m_pImages)
        {
            bool clicked[4] = {};
            // All four buttons get the release before one is acted on; returning at the first hit
            // would leave the others without it.
            for (int b = 0; b < 4; ++b) clicked[b] = m_Buttons[b].Release(*m_pImages, px, py);
            if (clicked[kWhisperClose])
            {
                // An open window gave its slot back when it opened: releasing it again here would
                // pull the last bar's count below the bars shown and hide the column.
                ResetInput();
                m_Owner.ChatHost().EnableIme(false);
                return WHISPER_WINDOW_CLOSED;
            }
            if (clicked[kWhisperFrameOff])
            {
                SetFrameVisible(0);
                m_bInputActive = 0;
                m_Owner.ChatHost().EnableIme(false);
                return UI_MESSAGE_CONSUMED;
            }
            if (clicked[kWhisperVoice])
            {
                // The look toggles; calls are placed from the voice chat menu.
                m_bVoiceLook = !m_bVoiceLook;
                return UI_MESSAGE_CONSUMED;
            }
            if (clicked[kWhisperMinimise])
            {
                m_Cursor.Release();
                ResetInput();
                // The window must still count as open here, because Activate takes a slot in the
                // column only then. Clearing m_bOpen earlier would leave the bar without one.
                Activate(0);
                m_bInputActive = 0;
                m_bOpen = 0;
                m_Owner.ChatHost().EnableIme(false);
                return UI_MESSAGE_CONSUMED;
            }
        }
        // A release outside the bottom 30 pixels ends typing and drops the unsent text; inside
        // them the input stays as it was.
        if (!(inside && py >= y + h - 30))
        {
            ClearEdit();
            m_bInputActive = 0;
            m_Owner.ChatHost().ClearTextInput();
        }
        return UI_MESSAGE_NOT_CONSUMED;
    }
    return OnMouseMove(px, py);
}

int CWhisperWindow::OnFramePress(int px, int py)
{
    const int zone = HitMessageFrame(GetRect(), m_nThumb, px, py);
    if (zone == MESSAGE_FRAME_NONE) return 0;
    // Scrolling does not ask for the front, so the thumb is handled before Activate.
    if (zone == MESSAGE_FRAME_THUMB)
    {
        m_nDragStartX = px;
        m_nDragStartY = py;
        m_nThumbAtDragStart = m_nThumb;
        m_bThumbDragging = 1;
        ResetInput();
        return UI_MESSAGE_CONSUMED;
    }
    Activate(1);
    if (zone == MESSAGE_FRAME_BODY)
    {
        ResetInput();
        // ResetInput has just switched the IME off, so it is enabled again after it.
        m_Owner.ChatHost().EnableIme(true);
        return UI_MESSAGE_CONSUMED;
    }
    m_nDragStartX = px;
    m_nDragStartY = py;
    // Moves and resizes are worked out from this saved rectangle and the pressed point, not from
    // the previous step, so snapping and size limits do not add up to an offset.
    m_DragStart = GetRect();
    ResetInput();
    if (zone == MESSAGE_FRAME_TITLE)
    {
        m_bMoving = 1;
        m_Cursor.Take(CMessageFrameCursor::MOVE_SHAPE);
    }
    else
        m_nResizeKind = zone;
    return UI_MESSAGE_CONSUMED;
}

int CWhisperWindow::OnMouseMove(int px, int py)
{
    if (m_pImages)
        for (SOCIAL_BUTTON& button : m_Buttons) button.Hover(*m_pImages, px, py);
    const int W = ScreenWidth();
    if (m_bMoving)
    {
        m_nX = m_DragStart.x + (px - m_nDragStartX);
        m_nY = m_DragStart.y + (py - m_nDragStartY);
        const int barLine = m_Owner.GetBarOriginY() + 24;
        // Snaps one edge per move, trying left, right, top and then the line by the bars. On a
        // 1024 screen a window 300 wide snaps from x 695 to 723 onto 724. As the place is worked
        // out afresh each time, pulling further frees the window again.
        if (m_nX > 0 && m_nX < kWhisperSnap)
            m_nX = 0;
        else if (W - kWhisperSnap < m_nX + m_nWidth && m_nX + m_nWidth < W)
            m_nX = W - m_nWidth;
        else if (m_nY > 0 && m_nY < kWhisperSnap)
            m_nY = 0;
        else if (barLine - kWhisperSnap < m_nY + m_nHeight && m_nY + m_nHeight < barLine)
            m_nY = barLine - m_nHeight;
        return UI_MESSAGE_CONSUMED;
    }
    if (m_bThumbDragging)
    {
        // The inner max keeps the upper bound from falling below 19 in a low window, which
        // std::clamp does not allow. At height 200, dragging from 19 by 40 pixels gives 59, passed
        // on as 40 of 122.
        m_nThumb = std::clamp(m_nThumbAtDragStart + (py - m_nDragStartY), 19, std::max(19, m_nHeight - 59));
        m_History.ThumbToLine(m_nHeight - 78, m_nThumb - 19);
    }
    else if (m_nResizeKind)
    {
        const int oldHeight = m_nHeight;
        SetRect(ResizeMessageFrame(m_DragStart, m_nResizeKind, px - m_nDragStartX, py - m_nDragStartY, W,
                                   ScreenHeight()));
        // A change of width alone leaves the track as it is, so the thumb is placed anew only for
        // a new height.
        if (m_nHeight != oldHeight) UpdateThumb();
    }
    const int zone = HitMessageFrame(GetRect(), m_nThumb, px, py);
    if (zone >= 1 && zone <= 8)
    {
        m_Cursor.Take();
        return UI_MESSAGE_CONSUMED;
    }
    m_Cursor.Leave();
    return UI_MESSAGE_NOT_CONSUMED;
}

// Sends the shown copy, which already holds the pending text. A peer on the reject list gets
// nothing and the player sees a notice; an empty line is not sent. The caller clears the line in
// each of these cases.
void CWhisperWindow::SendShownText()
{
    IChatWindowHost& host = m_Owner.ChatHost();
    if (host.IsRejected(m_szPeerName))
    {
        host.AddSystemLine("\\y已添加到黑名单的角色。", kWhisperRefusalColour, kWhisperSystemKind);
        return;
    }
    if (m_szShown[0] != '\0') host.SendChatLine(T_IC_CHAT_PTOP, m_szPeerName, m_szShown);
}

int CWhisperWindow::OnKey(UINT msg, WPARAM wParam, LPARAM lParam)
{
    IChatWindowHost& host = m_Owner.ChatHost();
    CTextInput* input = host.TextInput();
    if (msg == WM_KEYDOWN)
    {
        if (wParam == VK_RETURN)
        {
            SendShownText();
            ClearEdit();
            host.ClearTextInput();
            m_szShown[0] = '\0';
            return UI_MESSAGE_CONSUMED;
        }
        if (wParam == VK_ESCAPE)
        {
            ClearEdit();
            host.ClearTextInput();
            m_szShown[0] = '\0';
            m_bInputActive = 0;
            host.EnableIme(false);
            return UI_MESSAGE_CONSUMED;
        }
        // While the IME composes, arrows and deletion belong to it, so the window's own editing is
        // passed over and the key goes to the text input.
        const bool composing = g_ImeContext.m_bComposing || !g_ImeContext.m_strComposition.empty();
        if (!composing && OnEditingKey(wParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
        if (input) input->OnImeCommand(GetAppWindow(), msg, wParam, lParam);
        return UI_MESSAGE_NOT_CONSUMED;
    }
    // Must be taken before the input handles the message, while the caret and the full line still
    // match. A caret at the end then follows the new text; one inside the line stays.
    const bool caretAtEnd = m_nCaret >= GetVisibleTextLength(m_szFull);
    if (input) input->OnWindowMessage(GetAppWindow(), msg, wParam, lParam);
    if (input && g_ImeContext.m_strTypedText.size() > kWhisperPendingLimit)
    {
        // The typed text is cut at a whole character, so a double-byte character that crosses the
        // limit is dropped entirely.
        g_ImeContext.m_strTypedText = WhisperCut(g_ImeContext.m_strTypedText, kWhisperPendingLimit);
        input->LimitComposition();
    }
    if (input && msg == WM_CHAR && wParam == '"' && std::strcmp(input->GetBuffer(), "\"") == 0)
    {
        // A double quote alone brings back the last whisper target.
        uint8_t* current = host.WhisperCurrentIndex();
        CHAT_WHISPER_NAME* names = host.WhisperNames();
        if (current && names && *current < 10)
        {
            // The extra zeroed byte ends the name even when it fills all NAME_SIZE bytes of its
            // entry.
            char name[NAME_SIZE + 1] = {};
            std::memcpy(name, names[*current], NAME_SIZE);
            g_ImeContext.m_strTypedText = WhisperCut(g_ImeContext.m_strTypedText + name + " ", kWhisperPendingLimit);
            input->LimitComposition();
        }
    }
    if (input && input->GetBuffer()[0] != '\0') RebuildFullLine(caretAtEnd);
    return UI_MESSAGE_CONSUMED;
}

int CWhisperWindow::OnEditingKey(WPARAM key)
{
    IChatWindowHost& host = m_Owner.ChatHost();
    CTextInput* input = host.TextInput();
    const bool pending = input && input->GetBuffer()[0] != '\0';
    const int length = GetVisibleTextLength(m_szFull);
    const int pendingLength = pending ? GetVisibleTextLength(input->GetBuffer()) : 0;
    const bool after = m_szAfter[0] != '\0';
    switch (key)
    {
    case VK_END: m_nCaret = length; break;
    case VK_HOME: m_nCaret = 0; break;
    // With text after the caret, typing does not advance m_nCaret, so the pending length is added
    // here. For "ab", pending "cd" and "ef", the caret is still 2: left gives 2 - 1 + 2 = 3,
    // between c and d, and right gives 5. At the line's end the caret already includes the pending
    // text.
    case VK_LEFT: m_nCaret = std::max(0, m_nCaret - 1 + (after ? pendingLength : 0)); break;
    case VK_RIGHT: m_nCaret = std::min(length, m_nCaret + 1 + (after ? pendingLength : 0)); break;
    case VK_BACK:
        // Pending text is the input's to edit, so the key is left unconsumed and OnKey passes it
        // on.
        if (pending || m_szBefore[0] == '\0') return UI_MESSAGE_NOT_CONSUMED;
        {
            std::string before = m_szBefore;
            // Removes the last visible character with all its bytes, so a double-byte character
            // goes whole.
            before.resize(WhisperByteIndex(before, GetVisibleTextLength(before) - 1));
            CopyGbkText(m_szBefore, sizeof(m_szBefore), before);
        }
        RebuildFullLine(false);
        m_nCaret = GetVisibleTextLength(m_szBefore);
        return UI_MESSAGE_CONSUMED;
    case VK_DELETE:
        if (m_nCaret >= length || pending || !after) return UI_MESSAGE_NOT_CONSUMED;
        {
            const std::string_view rest(m_szAfter);
            // The remaining text is copied into its own string first, because it lies in the same
            // buffer that is being written.
            CopyGbkText(m_szAfter, sizeof(m_szAfter), std::string(rest.substr(WhisperByteIndex(rest, 1))));
        }
        RebuildFullLine(false);
        return UI_MESSAGE_CONSUMED;
    default: return UI_MESSAGE_NOT_CONSUMED;
    }
    // A caret move splits the full line at the caret and drops the pending text.
    const std::string full = m_szFull;
    const size_t at = WhisperByteIndex(full, m_nCaret);
    CopyGbkText(m_szBefore, sizeof(m_szBefore), std::string_view(full).substr(0, at));
    CopyGbkText(m_szAfter, sizeof(m_szAfter), std::string_view(full).substr(at));
    // The pending text is now part of the two halves; left in the input, it would be joined in a
    // second time by the next rebuild.
    host.ClearTextInput();
    CopyGbkText(m_szShown, sizeof(m_szShown), m_szFull);
    return UI_MESSAGE_CONSUMED;
}
