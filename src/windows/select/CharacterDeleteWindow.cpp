/*
 * Asks for the pilot's name and a password before a deletion, in a small window that can be
 * dragged. Open shows it with empty boxes and the name box focused; WndProc then feeds the focused
 * box, moves the window or handles the two buttons. OK leads to Confirm, which compares the name
 * with the owner's selected slot and hands the owner an MD5 digest of the password. m_nX and m_nY
 * are the shared origin: whoever changes them must call PlaceChildren. SetVisible keeps the
 * owner's m_bDeleteRequest in step with the window.
 */
#include "windows/select/CharacterDeleteWindow.h"

#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "core/MD5.h"
#include "net/CharacterInfo.h"
#include "engine/SoundManager.h"
#include "platform/Messages.h"
#include "ui/EditBox.h"
#include "ui/ImageButton.h"
#include "ui/ImageSources.h"
#include "ui/UIImage.h"
#include "windows/select/CharacterSelectWindow.h"
#include "windows/select/SelectWindowCommon.h"
#include "interface/Interface.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace
{
constexpr const char* kWrongNameText = "\\y角色名输入错误。";
constexpr int kTitleStripHeight = 20;
constexpr int kTextSize = 256;
constexpr int kPasswordMaxChars = 8;

// Reads the coordinates as signed 16-bit values, so a position left of or above the client area
// stays negative: 0xFFFF becomes -1, not 65535.
POINT RawPoint(LPARAM lParam)
{
    return POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
}

// Typed characters and input-method messages, which WndProc offers to the name box alone. The
// password box is fed by WM_KEYDOWN instead.
bool IsNameBoxMessage(UINT msg)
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

CCharacterDeleteWindow::CCharacterDeleteWindow(CCharacterSelectWindow* owner) : m_pOwner(owner) {}

CCharacterDeleteWindow::~CCharacterDeleteWindow()
{
    CCharacterDeleteWindow::DeleteDeviceObjects();
}

HRESULT CCharacterDeleteWindow::InitDeviceObjects()
{
    // Drops an earlier set first, so a repeated call starts from new, empty boxes.
    DeleteDeviceObjects();
    if (!m_pBackground) m_pBackground = MakeImage(FindImage("se_chdelbk"));
    m_pOkButton = std::make_unique<CUIImageButton>();
    m_pOkButton->SetSelectImages("shlaok00", "shlaok01", "shlaok03", "shlaok02");
    m_pCancelButton = std::make_unique<CUIImageButton>();
    m_pCancelButton->SetSelectImages("shmcan00", "shmcan01", "shmcan03", "shmcan02");
    m_pNameBox = std::make_unique<CEditBox>();
    // The offsets 60, 55 and 60, 105 are those of PlaceChildren, which adds the window's origin on
    // restore.
    m_pNameBox->Create(9, 60, 55, 200, 1, 20, 0, -1);
    m_pPasswordBox = std::make_unique<CPasswordEditBox>();
    m_pPasswordBox->Create(9, 60, 105, 200, 1, 20, 0, -1);
    m_pNameBox->SetFocus(1);
    m_nFocus = 0;
    m_pPasswordBox->SetMaxChars(kPasswordMaxChars);
    return S_OK;
}

HRESULT CCharacterDeleteWindow::RestoreDeviceObjects()
{
    const int width = static_cast<int>(GetAppBackBufferWidth());
    const int height = static_cast<int>(GetAppBackBufferHeight());
    if (m_pBackground)
    {
        m_pBackground->RestoreDeviceObjects();
        // At least 1, so the window's rectangle is never empty.
        m_nWidth = std::max(1, m_pBackground->GetImgWidth());
        m_nHeight = std::max(1, m_pBackground->GetImgHeight());
    }
    // Centres the window again on each restore, also after a drag: a width of 300 on a screen of
    // 800 gives 400 - 150 = 250. A window as large as the screen or larger keeps its former
    // coordinate.
    if (m_nWidth < width) m_nX = width / 2 - m_nWidth / 2;
    if (m_nHeight < height) m_nY = height / 2 - m_nHeight / 2;
    // The casts give the list one element type; the four pointers are of different classes, from
    // which the loop could not deduce it.
    for (CUIWindow* child : {static_cast<CUIWindow*>(m_pOkButton.get()), static_cast<CUIWindow*>(m_pCancelButton.get()),
                             static_cast<CUIWindow*>(m_pNameBox.get()), static_cast<CUIWindow*>(m_pPasswordBox.get())})
        if (child) child->RestoreDeviceObjects();
    PlaceChildren();
    return S_OK;
}

HRESULT CCharacterDeleteWindow::InvalidateDeviceObjects()
{
    if (m_pBackground) m_pBackground->InvalidateDeviceObjects();
    for (CUIWindow* child : {static_cast<CUIWindow*>(m_pOkButton.get()), static_cast<CUIWindow*>(m_pCancelButton.get()),
                             static_cast<CUIWindow*>(m_pNameBox.get()), static_cast<CUIWindow*>(m_pPasswordBox.get())})
        if (child) child->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CCharacterDeleteWindow::DeleteDeviceObjects()
{
    // Everything is invalidated while it still exists; the pointers are reset last. Calling this
    // twice is harmless, since each step checks for null.
    InvalidateDeviceObjects();
    for (CUIWindow* child : {static_cast<CUIWindow*>(m_pOkButton.get()), static_cast<CUIWindow*>(m_pCancelButton.get()),
                             static_cast<CUIWindow*>(m_pNameBox.get()), static_cast<CUIWindow*>(m_pPasswordBox.get())})
        if (child) child->DeleteDeviceObjects();
    m_pBackground.reset();
    m_pOkButton.reset();
    m_pCancelButton.reset();
    m_pNameBox.reset();
    m_pPasswordBox.reset();
    return S_OK;
}

// Moves the children to the window's origin. The background is not among them: Render moves it on
// each draw.
void CCharacterDeleteWindow::PlaceChildren()
{
    if (m_pOkButton) m_pOkButton->SetBtnPosition(static_cast<float>(m_nX + 115), static_cast<float>(m_nY + 135));
    if (m_pCancelButton) m_pCancelButton->SetBtnPosition(static_cast<float>(m_nX + 160), static_cast<float>(m_nY + 135));
    if (m_pNameBox) m_pNameBox->SetPosition(m_nX + 60, m_nY + 55);
    if (m_pPasswordBox) m_pPasswordBox->SetPosition(m_nX + 60, m_nY + 105);
}

void CCharacterDeleteWindow::Render()
{
    if (!m_bVisible) return;
    if (m_pBackground)
    {
        m_pBackground->Move(static_cast<float>(m_nX), static_cast<float>(m_nY));
        m_pBackground->Render();
    }
    for (CUIWindow* child : {static_cast<CUIWindow*>(m_pOkButton.get()), static_cast<CUIWindow*>(m_pCancelButton.get()),
                             static_cast<CUIWindow*>(m_pNameBox.get()), static_cast<CUIWindow*>(m_pPasswordBox.get())})
        if (child) child->Render();
}

void CCharacterDeleteWindow::Tick()
{
    if (!m_bVisible) return;
    if (m_pNameBox) m_pNameBox->Tick();
    if (m_pPasswordBox) m_pPasswordBox->Tick();
}

void CCharacterDeleteWindow::Open()
{
    SetVisible(1);
    // The order matters. SetVisible takes the focus from both boxes, so it is given back
    // afterwards, and directly: SetFocusBox(0) would return early if m_nFocus were already 0,
    // leaving the name box without focus.
    m_nFocus = 0;
    if (m_pNameBox) m_pNameBox->SetFocus(1);
}

void CCharacterDeleteWindow::SetVisible(int visible)
{
    m_bVisible = visible;
    // The boxes are wiped on showing and on hiding alike, so no typed password outlives the
    // window.
    ResetInput();
    if (m_pOwner) m_pOwner->m_bDeleteRequest = visible != 0;
}

// Clears both boxes and their focus but leaves m_nFocus as it is; a caller that wants typing to go
// on must focus a box itself.
void CCharacterDeleteWindow::ResetInput()
{
    AppClearChatInput();
    if (m_pNameBox)
    {
        m_pNameBox->Clear();
        m_pNameBox->SetFocus(0);
    }
    if (m_pPasswordBox)
    {
        m_pPasswordBox->Clear();
        m_pPasswordBox->SetFocus(0);
    }
}

// 0 is the name box, 1 the password box. Exactly one of them ends up focused when the value
// changes.
void CCharacterDeleteWindow::SetFocusBox(int focus)
{
    if (focus == m_nFocus) return;
    m_nFocus = focus;
    if (m_pNameBox) m_pNameBox->SetFocus(focus == 0);
    if (m_pPasswordBox) m_pPasswordBox->SetFocus(focus == 1);
}

int CCharacterDeleteWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_bVisible) return UI_MESSAGE_NOT_CONSUMED;
    if (IsNameBoxMessage(msg))
    {
        int lines = 0;
        // With the password box focused, these messages are passed on as not consumed.
        if (m_nFocus == 0 && m_pNameBox && m_pNameBox->OnKey(msg, wParam, lParam, &lines, 0))
            return UI_MESSAGE_CONSUMED;
        return UI_MESSAGE_NOT_CONSUMED;
    }
    switch (msg)
    {
    case WM_KEYDOWN:
        return m_nFocus == 1 && m_pPasswordBox && m_pPasswordBox->WndProc(msg, wParam, lParam) ? UI_MESSAGE_CONSUMED
                                                                                               : UI_MESSAGE_NOT_CONSUMED;
    case WM_MOUSEMOVE:
    {
        const POINT raw = RawPoint(lParam);
        if (m_pOkButton) m_pOkButton->OnMouseMove(raw.x, raw.y);
        if (m_pCancelButton) m_pCancelButton->OnMouseMove(raw.x, raw.y);
        if (!m_bDragging) return UI_MESSAGE_NOT_CONSUMED;
        const int width = static_cast<int>(GetAppBackBufferWidth());
        const int height = static_cast<int>(GetAppBackBufferHeight());
        // Keeps the whole window on the screen: 300 wide on 800, x stays within 0 to 500. The
        // inner max holds the upper bound at 0 for a window wider than the screen, because
        // std::clamp requires that the bounds are not reversed.
        m_nX = std::clamp(static_cast<int>(raw.x) - m_nDragX, 0, std::max(0, width - m_nWidth));
        m_nY = std::clamp(static_cast<int>(raw.y) - m_nDragY, 0, std::max(0, height - m_nHeight));
        PlaceChildren();
        return UI_MESSAGE_CONSUMED;
    }
    case WM_LBUTTONDOWN:
    {
        const POINT point = UiPointOf(lParam);
        // A press outside goes on to others; a press inside is consumed even where it hits
        // nothing.
        if (!PointInRect(point.x, point.y, m_nX, m_nY, m_nWidth, m_nHeight)) return UI_MESSAGE_NOT_CONSUMED;
        if (m_pNameBox && m_pNameBox->HitTest(point.x, point.y))
            SetFocusBox(0);
        else if (m_pPasswordBox && m_pPasswordBox->HitTest(point.x, point.y))
            SetFocusBox(1);
        else
        {
            const bool onButton = (m_pOkButton && m_pOkButton->OnLButtonDown(point.x, point.y)) ||
                                  (m_pCancelButton && m_pCancelButton->OnLButtonDown(point.x, point.y));
            // A drag starts in the top 20 pixels, and not when a box or button took the press. The
            // offset kept is that of the mouse within the window, so the window does not jump on
            // the first move.
            if (!onButton && point.y < m_nY + kTitleStripHeight)
            {
                m_bDragging = 1;
                m_nDragX = point.x - m_nX;
                m_nDragY = point.y - m_nY;
            }
        }
        return UI_MESSAGE_CONSUMED;
    }
    case WM_LBUTTONUP:
    {
        const POINT raw = RawPoint(lParam);
        const bool ok = m_pOkButton && m_pOkButton->OnLButtonUp(raw.x, raw.y) == 1;
        // Cancel is not asked once OK has fired, so one release triggers one action.
        const bool cancel = !ok && m_pCancelButton && m_pCancelButton->OnLButtonUp(raw.x, raw.y) == 1;
        if (ok || cancel)
        {
            if (ok)
                Confirm();
            else
                SetVisible(0);
            if (CSoundManager* sound = GetAppSoundManager())
                sound->PlayEffectSound(SELECT_SOUND_CLICK, D3DVECTOR{0, 0, 0}, FALSE);
            return UI_MESSAGE_CONSUMED;
        }
        if (!m_bDragging) return UI_MESSAGE_NOT_CONSUMED;
        m_bDragging = 0;
        return UI_MESSAGE_CONSUMED;
    }
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

// A wrong name closes the window and opens a message box. A matching one sends the digest and
// leaves the window open as far as this method goes.
void CCharacterDeleteWindow::Confirm()
{
    if (!m_pOwner || !m_pNameBox || !m_pPasswordBox) return;
    char name[kTextSize];
    char password[kTextSize];
    m_pNameBox->GetText(name, sizeof(name));
    m_pPasswordBox->GetText(password, sizeof(password));
    // Upper and lower case of ASCII letters count as equal, and no more than the size of the name
    // field is compared.
    if (strncasecmp(name, m_pOwner->GetSlotName(m_pOwner->GetSelectedSlot()), sizeof(CHARACTER_INFO::CharacterName)) != 0)
    {
        // Hiding comes first; it also empties the boxes and clears the owner's delete request
        // before the message appears.
        SetVisible(0);
        m_pOwner->ShowMessageBox(kWrongNameText, SELECT_BOX_DELETE_WRONG_NAME);
    }
    else
    {
        uint8_t digest[MD5_DIGEST_SIZE];
        char digestText[MD5_HEX_SIZE];
        CMD5().DigestString(password, digest);
        FormatDigestHex(digest, digestText);
        m_pOwner->SendDeleteWithDigest(digestText);
        // explicit_bzero is used because a plain memset on a buffer about to go out of scope may
        // be optimised away. The digest is wiped as soon as the owner's call returns.
        explicit_bzero(digest, sizeof(digest));
        explicit_bzero(digestText, sizeof(digestText));
    }
    // The typed name and password stay nowhere but in the boxes, which wipe them when cleared.
    explicit_bzero(name, sizeof(name));
    explicit_bzero(password, sizeof(password));
}
