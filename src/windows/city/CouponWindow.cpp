/*
 * Lets the player type a code and send it to the field server. Character and IME messages go to
 * the application's shared text input, whose buffer is then copied into the code with a caret
 * added; the mouse works the two buttons and the close corner. Showing and hiding both reset the
 * code, so sending has to come before hiding. Device objects must be created before a restore
 * places the buttons.
 */
#include "windows/city/CouponWindow.h"

#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "interface/Interface.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/Messages.h"
#include "ui/ImageButton.h"
#include "ui/ImageSources.h"
#include "ui/ImeContext.h"
#include "ui/TextInput.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"

#include <cstring>

namespace
{

// Selects the language, character and IME messages. While the window is shown, WndProc gives them
// to the text input and consumes them, whether or not they changed the code.
bool IsCouponTextMessage(UINT msg)
{
    switch (msg)
    {
    case WM_INPUTLANGCHANGE:
    case WM_CHAR:
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_SETCONTEXT:
        return true;
    default:
        return false;
    }
}
} // namespace

CCouponWindow::CCouponWindow() = default;

// The buttons, the picture and the font go with the window as its children.
CCouponWindow::~CCouponWindow() = default;

HRESULT CCouponWindow::InitDeviceObjects()
{
    // Each child is made only once, but its picture is looked up again on every call, so a
    // repeated create refreshes the images without adding duplicates.
    if (!m_pOkButton) m_pOkButton = AddNewChild<CUIImageButton>();
    m_pOkButton->LoadImages("shlaok0");
    if (!m_pCancelButton) m_pCancelButton = AddNewChild<CUIImageButton>();
    m_pCancelButton->LoadImages("shmcan0");
    if (!m_pBackground) m_pBackground = AddNewChild<CUIImage>();
    m_pBackground->SetImageData(FindImage("couponW"));
    if (!m_pFont) m_pFont = AddNewChild<CTextureFont>(GetAppFontFaceName(), 9, 4, 1, 512, 32, 0, 0);
    m_pFont->InitDeviceObjects();
    return S_OK;
}

HRESULT CCouponWindow::RestoreDeviceObjects()
{
    CUIWindow::RestoreDeviceObjects();
    // Applies the stored position again, so that the buttons are placed after the base class has
    // restored the children.
    SetPosition(m_nX, m_nY);
    return S_OK;
}

void CCouponWindow::SetPosition(int x, int y)
{
    m_nX = x;
    m_nY = y;
    // The buttons keep their own screen positions and must be moved with the window: at (100, 50)
    // OK lands on (310, 198) and Cancel on (356, 198). The background and text are placed from
    // m_nX and m_nY at each draw.
    if (m_pOkButton) m_pOkButton->SetBtnPosition(static_cast<float>(x + 210), static_cast<float>(y + 148));
    if (m_pCancelButton) m_pCancelButton->SetBtnPosition(static_cast<float>(x + 256), static_cast<float>(y + 148));
}

void CCouponWindow::ResetCode()
{
    std::strcpy(m_szCode, "_");
}

void CCouponWindow::SetShown(BOOL shown)
{
    // The text input is shared by the application, so even hiding an already hidden window
    // switches it off and clears the chat input.
    m_bShown = shown ? TRUE : FALSE;
    SetAppTextInputActive(m_bShown != FALSE);
    AppClearChatInput();
    ResetCode();
}

void CCouponWindow::SetEventInfo(std::span<const uint8_t> event)
{
    orv::ByteReader reader(event);
    const auto first = reader.read<uint32_t>();
    const auto second = reader.read<uint32_t>();
    // Both words are taken or neither: an event shorter than 8 bytes leaves the earlier values in
    // place.
    if (!reader.ok()) return;
    m_nEvent[0] = first;
    m_nEvent[1] = second;
}

void CCouponWindow::HideAt(int32_t x, int32_t y)
{
    SetShown(FALSE);
    SetPosition(x, y);
}

// No answered flag is kept beside the request: nothing waits on the server's answer, whose
// handler shows the paid box and puts out the coupon button by itself.
void CCouponWindow::SendCoupon()
{
    // The code text ends in a caret at all times, so the subtraction cannot go below zero: "ABC_"
    // gives 3 and a lone "_" gives 0, which sends nothing.
    const size_t length = std::strlen(m_szCode) - 1; // without the caret
    if (length == 0) return;
    FieldRequests::Send(g_pFieldSocketManager,
                        FieldRequests::EventCouponEventUseCoupon(
                            m_nEvent[0], std::string_view(m_szCode, std::min<size_t>(length, COUPON_CODE_LIMIT))));
}

// A code past 30 bytes loses its last characters in the input itself, so that the next typed
// character does not bring them back.
void CCouponWindow::TakeTypedText()
{
    CTextInput* input = GetAppTextInput();
    // Starting from the bare caret means that each early return below leaves an empty code rather
    // than an old one.
    ResetCode();
    if (!input) return;
    char typed[TEXT_INPUT_BUFFER_SIZE] = {};
    while (g_ImeContext.GetTypedTextA(typed, sizeof(typed)) > COUPON_CODE_LIMIT)
        g_ImeContext.OnChar('\b');
    input->LimitComposition();
    const char* text = input->GetBuffer();
    const size_t length = strnlen(text, TEXT_INPUT_BUFFER_SIZE);
    // A buffer still over the limit is not cut but shown as an empty code. This bound also keeps
    // the copy inside m_szCode: 30 bytes, the caret and the terminator fill its 32 exactly.
    if (length == 0 || length > COUPON_CODE_LIMIT) return;
    std::memcpy(m_szCode, text, length);
    std::strcpy(m_szCode + length, "_");
}

void CCouponWindow::Render()
{
    if (!m_bShown) return;
    DrawImageAt(m_pBackground, static_cast<float>(m_nX), static_cast<float>(m_nY));
    if (m_pFont) m_pFont->DrawText(static_cast<float>(m_nX + 46), static_cast<float>(m_nY + 92), 0xFFFFFF, m_szCode);
    if (m_pOkButton) m_pOkButton->Render();
    if (m_pCancelButton) m_pCancelButton->Render();
}

int CCouponWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_bShown) return UI_MESSAGE_NOT_CONSUMED;
    if (IsCouponTextMessage(msg))
    {
        if (CTextInput* input = GetAppTextInput()) input->OnWindowMessage(GetAppWindow(), msg, wParam, lParam);
        TakeTypedText();
        return UI_MESSAGE_CONSUMED;
    }
    if (msg != WM_MOUSEMOVE && msg != WM_LBUTTONDOWN && msg != WM_LBUTTONUP) return UI_MESSAGE_NOT_CONSUMED;
    // The halves are read as signed 16-bit values, since a pointer left of or above the client
    // area has negative coordinates: 0xFFFF means -1, not 65535.
    POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    AdjustUiPosition(&point);
    const bool inside = PointInRect(point.x, point.y, m_nX, m_nY, COUPON_WINDOW_WIDTH, COUPON_WINDOW_HEIGHT) != 0;
    switch (msg)
    {
    // Moves reach both buttons wherever the pointer is and are never consumed, so windows further
    // on still see them.
    case WM_MOUSEMOVE:
        if (m_pOkButton) m_pOkButton->OnMouseMove(point.x, point.y);
        if (m_pCancelButton) m_pCancelButton->OnMouseMove(point.x, point.y);
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
        if (m_pOkButton) m_pOkButton->OnLButtonDown(point.x, point.y);
        if (m_pCancelButton) m_pCancelButton->OnLButtonDown(point.x, point.y);
        return inside ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    default:
        if (m_pOkButton && m_pOkButton->OnLButtonUp(point.x, point.y))
        {
            // Sending comes first, because SetShown empties the code.
            SendCoupon();
            SetShown(FALSE);
            return UI_MESSAGE_CONSUMED;
        }
        // The last rectangle is the close corner, 26 by 18 at the top right; it acts as Cancel
        // does.
        if ((m_pCancelButton && m_pCancelButton->OnLButtonUp(point.x, point.y)) ||
            PointInRect(point.x, point.y, m_nX + 280, m_nY, 26, 18))
        {
            SetShown(FALSE);
            return UI_MESSAGE_CONSUMED;
        }
        return inside ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
}
