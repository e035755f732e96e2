/*
 * Shows a dialog in which the pilot writes a text for the guild chosen in the search window and
 * applies to join it. The apply button only leads to AskJoin, which opens a question naming the
 * guild; SendRequest is the separate step that sends the text and hides both windows. Each of the
 * two asks m_Search for the selected guild anew, so the request goes to whatever is selected at
 * that moment. As the controls hold screen positions, PlaceControls must follow every move of the
 * window.
 */
#include "windows/social/GuildJoinRequestWindow.h"

#include "faces/UiServices.h"
#include "net/IMRequests.h"
#include "net/MessageTypes.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/MultiLineEditBox.h"
#include "ui/UIWindow.h"
#include "ui/UiPosition.h"
#include "windows/social/ChatWindowHost.h"
#include "windows/social/GuildSearchPage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int kJoinRequestWidth = 348;
// Show centres the window with half of this, 196.
constexpr int kJoinRequestHeight = 392;

bool IsJoinRequestTextMessage(UINT msg)
{
    return msg == WM_INPUTLANGCHANGE || msg == WM_KEYDOWN || msg == WM_CHAR || msg == WM_IME_COMPOSITION ||
           msg == WM_IME_SETCONTEXT || msg == WM_IME_NOTIFY;
}
} // namespace

// The search window is kept by reference and has to outlive this one.
CGuildJoinRequestWindow::CGuildJoinRequestWindow(CGuildSearchWindow& search, IChatWindowHost* host)
    : m_Search(search), m_pHost(host ? host : &GetClientChatWindowHost())
{
}

CGuildJoinRequestWindow::~CGuildJoinRequestWindow()
{
    DeleteDeviceObjects();
}

// Until this has run there are no images, and Render and WndProc return at once.
void CGuildJoinRequestWindow::InitDeviceObjects(const CUIWindow& archiveOwner)
{
    m_pImages = std::make_unique<CSocialImages>(archiveOwner);
    m_pTextBox = std::make_unique<CMultiLineEditBox>();
    m_pTextBox->Create(9, 0, 0, 195, 1, 15, 0, -1);
    m_pTextBox->SetBufferSize(TEXT_SIZE);
    m_pTextBox->SetVisibleLines(TEXT_LINES);
    PlaceControls();
}

void CGuildJoinRequestWindow::RestoreDeviceObjects()
{
    if (m_pImages) m_pImages->RestoreDeviceObjects();
    if (m_pTextBox) m_pTextBox->RestoreDeviceObjects();
    PlaceControls();
}

void CGuildJoinRequestWindow::InvalidateDeviceObjects()
{
    if (m_pImages) m_pImages->InvalidateDeviceObjects();
    if (m_pTextBox) m_pTextBox->InvalidateDeviceObjects();
}

// The box releases its device objects before it is destroyed; the null test covers the
// destructor's call after an earlier delete.
void CGuildJoinRequestWindow::DeleteDeviceObjects()
{
    if (m_pTextBox) m_pTextBox->DeleteDeviceObjects();
    m_pTextBox.reset();
    m_pImages.reset();
}

void CGuildJoinRequestWindow::PlaceControls()
{
    m_ApplyButton.x = m_nX + 35, m_ApplyButton.y = m_nY + 216;
    m_CancelButton.x = m_nX + 120, m_CancelButton.y = m_nY + 216;
    m_CloseButton.x = m_nX + 212, m_CloseButton.y = m_nY + 5;
    if (m_pTextBox) m_pTextBox->SetPosition(m_nX + 9, m_nY + 26);
    // A step bar's thumb moves length / steps a step: at the last step its top is the track's end.
    m_Thumb.x = m_nX + 212, m_Thumb.top = m_nY + 27, m_Thumb.travel = 136;
    // Left, top, right and bottom of the area in which the thumb can be grabbed.
    m_Thumb.grab[0] = m_nX + 201, m_Thumb.grab[1] = m_nY + 27, m_Thumb.grab[2] = m_nX + 233, m_Thumb.grab[3] = m_nY + 180;
}

// Commits what was typed whenever the box is active, whether it is about to gain or lose the
// keyboard, so a second click into the box keeps the text.
void CGuildJoinRequestWindow::FocusText(bool on)
{
    if (!m_pTextBox) return;
    if (m_pTextBox->IsActive()) m_pTextBox->CommitText();
    m_pTextBox->SetFocus(on ? 1 : 0, on ? 1 : 0);
}

// Showing always returns to the opening place: a back buffer 768 high gives 384 - 196 = 188 for
// the top. Hiding takes the keyboard from the box, which would otherwise go on holding it unseen.
// Neither clears the text.
void CGuildJoinRequestWindow::Show(int on, int ownerX)
{
    m_bShown = on != 0;
    m_bDragging = false;
    if (m_bShown)
    {
        m_nX = ownerX + 230;
        m_nY = static_cast<int>(GetAppBackBufferHeight()) / 2 - 196;
        PlaceControls();
        if (m_pTextBox) m_pTextBox->CommitText();
        return;
    }
    FocusText(false);
}

// Does nothing without a selected guild. It only asks; nothing is sent from here.
void CGuildJoinRequestWindow::AskJoin()
{
    char name[30];
    if (!m_Search.GetSelectedGuildName(name)) return;
    char text[96];
    // The precision from strnlen stops the copy at 30 bytes, even if the name fills its buffer
    // with no terminator.
    std::snprintf(text, sizeof(text), "要申请加入\\y%.*s\\y军团吗?", static_cast<int>(strnlen(name, sizeof(name))), name);
    Host().OpenMessageBox(text, 119, nullptr);
}

// Without a selected guild it returns before anything is sent, and both windows stay open.
// Otherwise they close straight after sending, without waiting for an answer.
void CGuildJoinRequestWindow::SendRequest()
{
    uint32_t guild = 0;
    if (!m_Search.GetSelectedGuildNumber(guild)) return;
    char text[TEXT_SIZE] = {};
    // The longest run of whole characters shorter than the field, zeros after it.
    if (m_pTextBox) m_pTextBox->GetText(text, sizeof(text));
    Host().SendIM(IMRequests::GuildUpdateSelfIntroduction(guild, text));
    Show(0);
    m_Search.ShowWindow(0);
}

void CGuildJoinRequestWindow::Render()
{
    if (!m_bShown || !m_pImages) return;
    m_pImages->Draw("c_mabk2", static_cast<float>(m_nX), static_cast<float>(m_nY));
    m_ApplyButton.Draw(*m_pImages);
    m_CancelButton.Draw(*m_pImages);
    m_Thumb.Draw(*m_pImages, m_nScroll, Steps());
    if (m_pTextBox)
    {
        // The box is ticked from drawing, so it advances only while the window is shown.
        m_pTextBox->Tick();
        m_pTextBox->DrawLines(m_nScroll, TEXT_LINES);
    }
    m_CloseButton.Draw(*m_pImages);
}

int CGuildJoinRequestWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_bShown || !m_pImages) return UI_MESSAGE_NOT_CONSUMED;
    if (IsJoinRequestTextMessage(msg))
    {
        if (!m_pTextBox || !m_pTextBox->IsActive()) return UI_MESSAGE_NOT_CONSUMED;
        int lines = 0, scroll = 0, inserted = 0;
        const int used = m_pTextBox->OnKey(msg, wParam, lParam, m_nScroll, &lines, &scroll, &inserted);
        if (lines <= 0) return UI_MESSAGE_NOT_CONSUMED;
        if (msg == WM_KEYDOWN)
        {
            if (wParam == VK_RETURN) return UI_MESSAGE_CONSUMED;
            // The view moves by the amount the box reports, held within the line count of the last
            // edit, and the message is still passed on.
            if ((wParam == VK_UP || wParam == VK_DOWN || wParam == VK_LEFT || wParam == VK_RIGHT) && lines > TEXT_LINES &&
                scroll != 0)
            {
                m_nScroll = std::clamp(m_nScroll + scroll, 0, std::max(0, m_nLines - TEXT_LINES));
                return UI_MESSAGE_NOT_CONSUMED;
            }
        }
        // The count never drops below the visible lines, so the scroll position below cannot be
        // negative: three lines more than fit give 3, the end of the text.
        m_nLines = std::max(lines, TEXT_LINES);
        m_nScroll = inserted ? 0 : m_nLines - TEXT_LINES;
        return used ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    const POINT at = msg == WM_MOUSEWHEEL || msg == WM_MOUSEMOVE ? UiCursorPoint() : UiPointOf(lParam);
    const int px = at.x, py = at.y;
    switch (msg)
    {
    case WM_LBUTTONDOWN:
        if (m_pTextBox && m_pTextBox->HitTest(px, py))
        {
            FocusText(true);
            return UI_MESSAGE_CONSUMED;
        }
        // A press anywhere else, even outside the window, commits the text and gives up the
        // keyboard.
        FocusText(false);
        // Tried before the title strip it lies on, or the press would start a drag.
        if (m_CloseButton.Press(*m_pImages, px, py)) return UI_MESSAGE_CONSUMED;
        if (px >= m_nX && px <= m_nX + kJoinRequestWidth && py >= m_nY && py <= m_nY + 20)
        {
            m_bDragging = true;
            m_nDragX = px - m_nX;
            m_nDragY = py - m_nY;
            return UI_MESSAGE_CONSUMED;
        }
        {
            // Apply's result is stored and Cancel is pressed before the ||, so both buttons see
            // every press.
            const bool apply = m_ApplyButton.Press(*m_pImages, px, py);
            if (m_CancelButton.Press(*m_pImages, px, py) || apply) return UI_MESSAGE_CONSUMED;
        }
        if (m_Thumb.Press(*m_pImages, px, py, m_nScroll, Steps())) return UI_MESSAGE_CONSUMED;
        // A press on bare background is consumed as well.
        return px >= m_nX && px <= m_nX + kJoinRequestWidth && py >= m_nY && py <= m_nY + kJoinRequestHeight
                   ? UI_MESSAGE_CONSUMED
                   : UI_MESSAGE_NOT_CONSUMED;
    case WM_MOUSEMOVE:
        if (m_bDragging)
        {
            // Taking off the offset stored at the press keeps the grabbed spot under the mouse.
            m_nX = px - m_nDragX;
            m_nY = py - m_nDragY;
            PlaceControls();
            return UI_MESSAGE_CONSUMED;
        }
        for (SOCIAL_BUTTON* button : {&m_ApplyButton, &m_CancelButton, &m_CloseButton}) button->Hover(*m_pImages, px, py);
        return m_Thumb.Follow(px, py, Steps(), m_nScroll) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONUP:
        if (m_bDragging)
        {
            m_bDragging = false;
            return UI_MESSAGE_CONSUMED;
        }
        // The window stays open behind the question; SendRequest closes it later.
        if (m_ApplyButton.Release(*m_pImages, px, py))
        {
            AskJoin();
            Host().PlaySound(55);
            return UI_MESSAGE_CONSUMED;
        }
        if (m_CancelButton.Release(*m_pImages, px, py))
        {
            Show(0);
            Host().PlaySound(55);
            return UI_MESSAGE_CONSUMED;
        }
        if (m_CloseButton.Release(*m_pImages, px, py))
        {
            Show(0);
            return UI_MESSAGE_CONSUMED;
        }
        return m_Thumb.Release() ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    case WM_MOUSEWHEEL:
        // The wheel area reaches 88 pixels left of the window and 3 above it.
        if (px < m_nX - 88 || px > m_nX + 242 || py < m_nY - 3 || py > m_nY + 170) return UI_MESSAGE_NOT_CONSUMED;
        // The signed high word gives the direction, forward being up, and max keeps the upper
        // bound valid for std::clamp.
        m_nScroll = std::clamp(m_nScroll + (static_cast<int16_t>(HIWORD(wParam)) > 0 ? -1 : 1), 0, std::max(0, Steps()));
        return UI_MESSAGE_CONSUMED;
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}
