/*
 * Keeps the system lines in a ring of chat lines and draws them from the bottom up, with
 * scrolling, moving and resizing while the frame is shown. AddLine feeds the history; Render wraps
 * the part in view into a cache, and a change of text, scroll line or size clears that cache so
 * that the next frame rebuilds it. The thumb follows the history's scroll line, except during a
 * thumb drag, when the line follows the thumb. A mouse press records the starting state, each move
 * is reckoned from it, and the release ends the drag. Nothing is drawn until InitDeviceObjects has
 * made the images and fonts.
 */
#include "windows/social/SystemMessageWindow.h"

#include "core/ColorText.h"
#include "data/OptionRecords.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "faces/WorldServices.h"
#include "platform/Cursor.h"
#include "platform/Messages.h"
#include "ui/TextureFont.h"
#include "ui/UiPosition.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/ChatWindowHost.h"
#include "windows/social/SocialImages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int kSystemMessageDefaultWidth = 354;
constexpr int kSystemMessageDefaultHeight = 120;
// Replaces FramedRows while the frame is hidden. At the default height both give the same count:
// (120 - 24) / 15 = 6.
constexpr int kSystemMessageFramelessRows = 6;
// Distance in pixels from a screen edge below which a moved window jumps onto it.
constexpr int kSystemMessageSnap = 30;
constexpr float kSystemMessageCountdownSeconds = 10.0f;

// The window steps aside while a joystick steers, as the keys do: the setting switched on and a
// joystick there. The setting alone is on by default, and would hide every system line (a
// refusal, a count that moved nothing) on a machine that has no joystick.
bool SystemMessageJoystickInUse()
{
    return g_pJoystickOption && g_pJoystickOption->bJoystickEnabled && GetAppJoystickDevice();
}
} // namespace

// One negative value of a pair discards both, so a valid x given with a negative y is ignored. On
// a 1024 x 768 screen the default window lands at 670, 608. The thumb starts at the bottom of its
// travel, height - 43.
CSystemMessageWindow::CSystemMessageWindow(CChatWindow& owner, int x, int y, int width, int height)
    : m_Owner(owner),
      m_nWidth(width < 0 || height < 0 ? kSystemMessageDefaultWidth : width),
      m_nHeight(width < 0 || height < 0 ? kSystemMessageDefaultHeight : height)
{
    const bool corner = x < 0 || y < 0;
    m_nX = corner ? ScreenWidth() - m_nWidth : x;
    m_nY = corner ? ScreenHeight() - 160 : y;
    m_nThumb = m_nHeight - 43;
}

CSystemMessageWindow::~CSystemMessageWindow()
{
    // The qualified name fixes the call to this class, as virtual dispatch no longer reaches a
    // derived class here. A second call after an explicit delete finds only null pointers.
    CSystemMessageWindow::DeleteDeviceObjects();
}

int CSystemMessageWindow::ScreenWidth() const
{
    // A back buffer size of 0 falls back to 1024, and the height to 768, so that placing and
    // clamping still have a usable screen.
    const int width = static_cast<int>(GetAppBackBufferWidth());
    return width > 0 ? width : 1024;
}

int CSystemMessageWindow::ScreenHeight() const
{
    const int height = static_cast<int>(GetAppBackBufferHeight());
    return height > 0 ? height : 768;
}

void CSystemMessageWindow::UpdateThumb()
{
    // The thumb's offset from the window top runs from 19 to height - 43, a travel of height - 62.
    // At height 120 that is 19 to 77, or 58 pixels.
    m_nThumb = 19 + m_History.LineToThumb(m_nHeight - 62, FramedRows());
}

void CSystemMessageWindow::AddLine(const char* text, DWORD colour)
{
    if (!text) return;
    m_History.AddLine(text, static_cast<int>(colour), 0);
    // A new line leaves a thumb being dragged where the player holds it; the next move sets the
    // scroll line from it again.
    if (!m_bThumbDragging) UpdateThumb();
    m_WrapCache.clear();
}

void CSystemMessageWindow::StartCountdown()
{
    // Runs from the oldest slot down so that each value is copied before it is overwritten; the
    // oldest one drops out.
    for (int i = COUNTDOWNS - 1; i > 0; --i) m_fCountdowns[i] = m_fCountdowns[i - 1];
    m_fCountdowns[0] = kSystemMessageCountdownSeconds;
}

int CSystemMessageWindow::SetFrameVisible(int on)
{
    const int former = m_bFrameVisible;
    m_bFrameVisible = on;
    // Hiding the frame leaves the window open, but the cursor must be given back because WndProc
    // then ignores the mouse.
    if (on) m_bOpen = 1;
    else m_Cursor.Release();
    m_WrapCache.clear();
    return former;
}

void CSystemMessageWindow::GetRect(float out[6]) const
{
    const float values[6] = {static_cast<float>(m_nX),     static_cast<float>(m_nY),
                             static_cast<float>(m_nWidth), static_cast<float>(m_nHeight),
                             static_cast<float>(ScreenWidth()), static_cast<float>(ScreenHeight())};
    std::copy(values, values + 6, out);
}

void CSystemMessageWindow::StoreRect()
{
    // Without the option table the rectangle is simply not kept. The screen size goes in beside
    // it, so the position can be read against the screen it was made for.
    if (!g_pGameOptionTable) return;
    OPTION_LAYOUT_BLOCK block{};
    float rect[6];
    GetRect(rect);
    std::copy(rect, rect + 4, block.fValues);
    block.fScreenWidth = rect[4];
    block.fScreenHeight = rect[5];
    std::memcpy(&g_pGameOptionTable[GAME_OPTION_LAYOUT_A], &block, sizeof(block));
}

int CSystemMessageWindow::MeasureText(std::string_view text)
{
    // Before the fonts exist a width of 6 pixels a character stands in, so 10 characters count as
    // 60. Afterwards the view is copied to a string, as it need not end in a null.
    if (!m_pLineFonts[0]) return static_cast<int>(text.size()) * 6;
    SIZE size{};
    m_pLineFonts[0]->GetTextExtent(&size, std::string(text).c_str());
    return static_cast<int>(size.cx);
}

HRESULT CSystemMessageWindow::InitDeviceObjects()
{
    // Makes only what is missing, so a repeated call keeps the existing images and fonts. There is
    // one font for each row that can be drawn.
    if (!m_pImages) m_pImages = std::make_unique<CSocialImages>(*this);
    for (auto& font : m_pLineFonts)
        if (!font)
        {
            font = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 4, 0, 1024, 32, 1, 0);
            font->InitDeviceObjects(GetAppDevice());
        }
    return S_OK;
}

HRESULT CSystemMessageWindow::RestoreDeviceObjects()
{
    if (m_pImages) m_pImages->RestoreDeviceObjects();
    for (auto& font : m_pLineFonts)
        if (font) font->RestoreDeviceObjects();
    return S_OK;
}

HRESULT CSystemMessageWindow::InvalidateDeviceObjects()
{
    if (m_pImages) m_pImages->InvalidateDeviceObjects();
    for (auto& font : m_pLineFonts)
        if (font) font->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CSystemMessageWindow::DeleteDeviceObjects()
{
    if (m_pImages) m_pImages->DeleteDeviceObjects();
    m_pImages.reset();
    for (auto& font : m_pLineFonts)
    {
        if (font) font->DeleteDeviceObjects();
        font.reset();
    }
    return S_OK;
}

void CSystemMessageWindow::Tick()
{
    // The countdowns run only while the frame is hidden. They are not stopped at zero, so a reader
    // must treat negative values as expired.
    if (m_bFrameVisible) return;
    const float seconds = m_Owner.ChatHost().FrameSeconds();
    for (float& countdown : m_fCountdowns) countdown -= seconds;
}

// Walks back from the shown line until the rows are filled or the oldest line is reached. With 6
// rows and lines of two pieces each, three lines are enough. The last line is kept whole, so the
// cache may hold more pieces than rows; Render cuts the surplus.
void CSystemMessageWindow::RebuildWrapCache()
{
    m_WrapCache.clear();
    if (m_History.GetCount() <= 0) return;
    const int rows = FramedRows();
    int pieces = 0;
    int slot = m_History.GetShown();
    for (;;)
    {
        if (const char* text = m_History.GetLineText(slot))
        {
            WRAPPED_LINE line{{}, static_cast<DWORD>(m_History.GetLineColor(slot))};
            // Text starts at x + 6, so a wrap width of width - 24 ends it at width - 18, two
            // pixels short of the scroll thumb.
            WrapColoredText(text, m_nWidth - 24, line.pieces, [this](std::string_view t) { return MeasureText(t); }, 0);
            // A line that wraps to nothing still takes a row.
            if (line.pieces.empty()) line.pieces.emplace_back(text);
            pieces += static_cast<int>(line.pieces.size());
            m_WrapCache.push_back(std::move(line));
        }
        if (slot == m_History.GetTail() || pieces >= rows) break;
        // The slots form a ring, so the one before slot 0 is the last.
        slot = slot == 0 ? CHAT_LINE_SLOTS - 1 : slot - 1;
    }
}

// Stretches nine images over a three by three grid whose corners keep their size. At 354 x 120 the
// middle cell is 316 x 96. The image name carries row, then column: w_w12 is the middle row's
// right edge.
void CSystemMessageWindow::RenderFrame()
{
    const int x = m_nX, y = m_nY, w = m_nWidth, h = m_nHeight;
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
            // An image without a size is skipped, which also keeps the scale below from dividing
            // by zero.
            if (iw <= 0 || ih <= 0) continue;
            m_pImages->Draw(name, static_cast<float>(columns[c]), static_cast<float>(rows[r]),
                            static_cast<float>(widths[c]) / iw, static_cast<float>(heights[r]) / ih);
        }
    m_pImages->Draw("w_wMin", static_cast<float>(x + w - 28), static_cast<float>(y + 5));
    m_pImages->Draw("xclose", static_cast<float>(x + w - 14), static_cast<float>(y + 5));
    m_pImages->Draw("sysbar", static_cast<float>(x + 5), static_cast<float>(y + 5));
    // A thumb outside its travel is put back at the nearer end and the history scrolled to match.
    // This may clear the wrap cache, so Render must draw the frame before it checks the cache.
    if (m_nThumb < 19)
    {
        m_nThumb = 19;
        m_History.ThumbToLine(h - 62, 0);
        m_WrapCache.clear();
    }
    else if (m_nThumb > h - 43)
    {
        m_nThumb = h - 43;
        m_History.ThumbToLine(h - 62, h - 62);
        m_WrapCache.clear();
    }
    const int trackHeight = m_pImages->Height("c_s1");
    if (trackHeight > 0)
        m_pImages->Draw("c_s1", static_cast<float>(x + w - 12), static_cast<float>(y + 27), 1.0f,
                        static_cast<float>(h - 58) / trackHeight);
    m_pImages->Draw("c_scrlb", static_cast<float>(x + w - 16), static_cast<float>(y + m_nThumb));
}

void CSystemMessageWindow::Render()
{
    for (auto& font : m_pLineFonts)
        if (font) font->m_fVisibleWidth = static_cast<float>(m_nWidth);
    // The images stand for the fonts as well: both are made and dropped together, so the drawing
    // loop below uses the fonts unchecked.
    if (!m_bOpen || SystemMessageJoystickInUse() || !m_pImages) return;
    int rows = kSystemMessageFramelessRows;
    if (m_bFrameVisible)
    {
        RenderFrame();
        rows = FramedRows();
    }
    if (m_History.GetCount() <= 0) return;
    if (m_WrapCache.empty()) RebuildWrapCache();
    int n = 0;
    for (const WRAPPED_LINE& line : m_WrapCache)
    {
        // Rows go upwards, so a line's last piece is drawn first. At height 120 row 0 sits at y +
        // 99 and row 5 at y + 24, just under the title strip.
        for (auto piece = line.pieces.rbegin(); piece != line.pieces.rend(); ++piece)
        {
            if (n >= rows || n >= LINE_FONTS) return;
            m_pLineFonts[n]->DrawText(static_cast<float>(m_nX + 6), static_cast<float>(m_nY + m_nHeight - 21 - 15 * n),
                                      line.colour, piece->c_str());
            ++n;
        }
    }
}

int CSystemMessageWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_bOpen || !m_bFrameVisible || SystemMessageJoystickInUse()) return UI_MESSAGE_NOT_CONSUMED;
    // The casts keep the sign, since client coordinates can be negative.
    POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    switch (msg)
    {
    case WM_LBUTTONDOWN: AdjustUiPosition(&point); return OnPress(point.x, point.y);
    case WM_MOUSEMOVE: AdjustUiPosition(&point); return OnMove(point.x, point.y);
    case WM_LBUTTONUP: AdjustUiPosition(&point); return OnRelease(point.x, point.y);
    case WM_MOUSEWHEEL:
    {
        // A wheel message carries screen coordinates, unlike the button messages, so the cursor is
        // fetched and converted to client ones.
        POINT cursor{};
        GetCursorPos(&cursor);
        ScreenToClient(GetAppWindow(), &cursor);
        AdjustUiPosition(&cursor);
        if (!(cursor.x > m_nX && cursor.x < m_nX + m_nWidth && cursor.y > m_nY && cursor.y < m_nY + m_nHeight))
            return UI_MESSAGE_NOT_CONSUMED;
        if (static_cast<int16_t>(HIWORD(wParam)) > 0)
            m_History.ScrollUp();
        else
            m_History.ScrollDown();
        UpdateThumb();
        m_WrapCache.clear();
        return UI_MESSAGE_CONSUMED;
    }
    default: return UI_MESSAGE_NOT_CONSUMED;
    }
}

int CSystemMessageWindow::OnPress(int px, int py)
{
    const int zone = HitMessageFrame(GetFrame(), m_nThumb, px, py);
    if (zone >= 1 && zone <= MESSAGE_FRAME_THUMB)
    {
        // OnMove applies the whole offset from this point to the saved frame and thumb, so
        // clamping and snapping do not add up over a drag.
        m_nDragStartX = px;
        m_nDragStartY = py;
        m_DragStart = GetFrame();
        m_nThumbAtDragStart = m_nThumb;
        if (zone == MESSAGE_FRAME_TITLE)
        {
            m_bMoving = 1;
            m_Cursor.Take(CMessageFrameCursor::MOVE_SHAPE);
        }
        else if (zone == MESSAGE_FRAME_THUMB)
            m_bThumbDragging = 1;
        else
            m_nResizeKind = zone;
        return UI_MESSAGE_CONSUMED;
    }
    // The rest of the title strip swallows the press too; its buttons act on release.
    if (px >= m_nX && px < m_nX + m_nWidth && py >= m_nY && py < m_nY + 19) return UI_MESSAGE_CONSUMED;
    const int H = ScreenHeight();
    // The input method follows the application's text-input focus, which a window may have set
    // without it.
    if (!(px >= 225 && px <= 245 && py >= H - 26 && py <= H - 6))
        m_Owner.ChatHost().EnableIme(IsAppTextInputActive());
    return UI_MESSAGE_NOT_CONSUMED;
}

int CSystemMessageWindow::OnMove(int px, int py)
{
    const int W = ScreenWidth(), H = ScreenHeight();
    if (m_bMoving)
    {
        // The inner max keeps the clamp's bounds in order when the window is larger than the
        // screen.
        m_nX = std::clamp(m_DragStart.x + (px - m_nDragStartX), 0, std::max(0, W - m_nWidth));
        m_nY = std::clamp(m_DragStart.y + (py - m_nDragStartY), 0, std::max(0, H - m_nHeight));
        // At most one edge snaps per move, tried left, right, then top. With width 354 on a 1024
        // screen, x = 641 leaves 29 pixels and jumps to 670.
        if (m_nX > 0 && m_nX < kSystemMessageSnap)
            m_nX = 0;
        else if (W - (m_nX + m_nWidth) < kSystemMessageSnap)
            m_nX = W - m_nWidth;
        else if (m_nY > 0 && m_nY < kSystemMessageSnap)
            m_nY = 0;
        StoreRect();
        return UI_MESSAGE_CONSUMED;
    }
    if (m_bThumbDragging)
    {
        // At height 120 a thumb at 48 passes 29 of 58 to the history, the middle of the travel.
        m_nThumb = std::clamp(m_nThumbAtDragStart + (py - m_nDragStartY), 19, std::max(19, m_nHeight - 43));
        m_History.ThumbToLine(m_nHeight - 62, m_nThumb - 19);
        m_WrapCache.clear();
        StoreRect();
    }
    else if (m_nResizeKind)
    {
        const int oldHeight = m_nHeight;
        const MESSAGE_FRAME_RECT r =
            ResizeMessageFrame(m_DragStart, m_nResizeKind, px - m_nDragStartX, py - m_nDragStartY, W, H);
        m_nX = r.x;
        m_nY = r.y;
        m_nWidth = r.width;
        m_nHeight = r.height;
        m_WrapCache.clear();
        // Row count and thumb travel depend on the height alone, so a change of width only needs
        // the text wrapped again.
        if (m_nHeight != oldHeight) UpdateThumb();
        StoreRect();
    }
    const int zone = HitMessageFrame(GetFrame(), m_nThumb, px, py);
    if (zone >= 1 && zone <= 8)
    {
        m_Cursor.Take();
        return UI_MESSAGE_CONSUMED;
    }
    m_Cursor.Leave();
    return UI_MESSAGE_NOT_CONSUMED;
}

int CSystemMessageWindow::OnRelease(int px, int py)
{
    // The drag state is cleared before the buttons are tested, so no way out of this method leaves
    // a drag running.
    if (m_bMoving) m_Cursor.Leave(0);
    m_bMoving = 0;
    m_nResizeKind = 0;
    m_bThumbDragging = 0;
    const int x = m_nX, y = m_nY, w = m_nWidth;
    // The nine pixel square where xclose is drawn. Closing ends text input and gives the cursor
    // back before the owner is told.
    if (px >= x + w - 14 && px < x + w - 5 && py >= y + 5 && py < y + 14)
    {
        m_Owner.ChatHost().EnableIme(false);
        m_Cursor.Release();
        m_bOpen = 0;
        m_Owner.OnSystemMessageWindowClosed();
        return SYSTEM_MESSAGE_WINDOW_CLOSED;
    }
    if (px >= x + w - 28 && px < x + w - 19 && py >= y + 5 && py < y + 14)
    {
        SetFrameVisible(0);
        return UI_MESSAGE_CONSUMED;
    }
    return UI_MESSAGE_NOT_CONSUMED;
}

void CChatWindow::OnSystemMessageWindowClosed()
{
    // Clears the chat's system filter and has the host store it, so that the filter agrees with
    // the closed window.
    m_nFilters[SYSTEM_FILTER] = 0;
    ChatHost().StoreChatFilter(SYSTEM_FILTER, 0);
}
