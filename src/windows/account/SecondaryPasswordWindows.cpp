/*
 * Draws the password windows and the lock panel and turns their clicks and keys into calls on the
 * owning manager. A common panel base holds the background, buttons and password boxes, places
 * them relative to its corner, and handles focus, dragging and button releases; each window adds
 * its pictures, its places and what its buttons do. Init builds the children, restore sizes and
 * centres the window and then lays the children out. The windows do not hide themselves: cancel
 * asks the manager, whose ShowWindow calls Close, and after an OK the window stays until the
 * answer arrives.
 */
#include "windows/account/SecondaryPasswordWindows.h"

#include "engine/SoundManager.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "platform/Messages.h"
#include "ui/EditBox.h"
#include "ui/ImageButton.h"
#include "ui/ImageSources.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "ui/UiPosition.h"
#include "windows/account/SecondaryPasswordManager.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace
{
// Height of the strip along the top edge by which a window can be dragged.
constexpr int kSecPassTitleBand = 20;
constexpr int kSecPassClickSound = 55;
constexpr uint32_t kSecPassWarningColour = 0x00FFF6;
constexpr uint32_t kSecPassPanelNoticeColour = 0xFFB4FF;
constexpr int kSecPassWindowMessageType = 10;
constexpr const char* kSecPassWrongText = "\\y安全密码输入错误";
constexpr const char* kSecPassMismatchText = "密码错误";
constexpr int kSecPassInputWidth = 252;
constexpr int kSecPassInputHeight = 100;
// The distance between the edge of the input window and the start of its stretched middle pieces.
constexpr int kSecPassFrameCorner = 19;
// Set and change windows read their boxes into buffers this large.
constexpr int kSecPassReadSize = 512;

// Four-state buttons: the names in the order normal, pressed, hover, disabled.
struct SECPASS_BUTTON_NAMES
{
    const char* names[4];
};
// Suffix 3 stands before suffix 2 because the hover slot comes before the disabled one.
constexpr SECPASS_BUTTON_NAMES kSecPassOkNames{{"shlaok00", "shlaok01", "shlaok03", "shlaok02"}};
constexpr SECPASS_BUTTON_NAMES kSecPassCancelNames{{"shmcan00", "shmcan01", "shmcan03", "shmcan02"}};
// The order has to match the BUTTON values that index m_Buttons, as well as the places set in the
// lock panel's init.
constexpr SECPASS_BUTTON_NAMES kSecPassLockButtons[] = {
    {{"se_lbtn0", "se_lbtn1", "se_lbtn3", "se_lbtn2"}},
    {{"se_ulbtn0", "se_ulbtn1", "se_ulbtn3", "se_ulbtn2"}},
    {{"se_pbtn0", "se_pbtn1", "se_pbtn3", "se_pbtn2"}},
    {{"sel_pcbtn0", "sel_pcbtn1", "sel_pcbtn3", "sel_pcbtn2"}},
};

std::unique_ptr<CUIImageButton> MakeSecPassButton(const SECPASS_BUTTON_NAMES& names)
{
    auto button = std::make_unique<CUIImageButton>();
    button->SetImages(names.names[0], names.names[1], names.names[2], names.names[3]);
    return button;
}

// The halves are cast to signed 16 bits, so a pointer left of or above the window stays negative:
// a low word of 0xFFFB gives -5, not 65531. A drag that leaves the screen on the left then stops
// at 0 instead of jumping to the right edge.
POINT SecPassRawPoint(LPARAM lParam)
{
    return POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
}

void AddSecPassWarning(const char* text)
{
    AppAddMessage(text, kSecPassWarningColour, kSecPassWindowMessageType);
}

// Reads are wiped however the OK ends.
struct SECPASS_READ
{
    char text[kSecPassReadSize] = {};
    // Being a destructor, it covers each early return of the OK handlers as well as the normal
    // end.
    ~SECPASS_READ() { explicit_bzero(text, sizeof(text)); }
};
} // namespace

// ---- common part ----

CSecondaryPasswordPanel::CSecondaryPasswordPanel(CSecondaryPasswordManager* owner) : m_pOwner(owner) {}

CSecondaryPasswordPanel::~CSecondaryPasswordPanel() = default;

// An index out of range gives null; ResetBoxes(-1) uses this to mean that no box gets the focus.
CPasswordEditBox* CSecondaryPasswordPanel::GetBox(int index) const
{
    return index >= 0 && index < static_cast<int>(m_Boxes.size()) ? m_Boxes[static_cast<size_t>(index)].get()
                                                                   : nullptr;
}

// Adds to the lists without emptying them, so each init calls DeleteDeviceObjects first.
void CSecondaryPasswordPanel::CreateBoxes(const std::vector<BOX_PLACE>& places, bool withButtons)
{
    if (withButtons)
    {
        // OK becomes button 0 and cancel button 1, the numbers the OnButton methods test.
        m_Buttons.push_back(MakeSecPassButton(kSecPassOkNames));
        m_Buttons.push_back(MakeSecPassButton(kSecPassCancelNames));
    }
    // Places are offsets from the window's corner. The boxes are created at the bare offsets and
    // reach the screen position only through Layout.
    m_BoxPlaces = places;
    for (const BOX_PLACE& place : places)
    {
        auto box = std::make_unique<CPasswordEditBox>();
        box->Create(9, place.x, place.y, SECPASS_BOX_WIDTH, 1, SECPASS_BOX_HEIGHT, 0, -1);
        box->SetMaxChars(SECPASS_MAX_CHARS);
        m_Boxes.push_back(std::move(box));
    }
}

void CSecondaryPasswordPanel::RestoreChildren()
{
    if (m_pBackground) m_pBackground->RestoreDeviceObjects();
    for (auto& button : m_Buttons) button->RestoreDeviceObjects();
    for (auto& box : m_Boxes) box->RestoreDeviceObjects();
}

// Takes the size from the background picture, so the children have to be restored first. An axis
// is centred only if the window is smaller than the back buffer there, else the old coordinate
// stays. For a height of 768, a picture 150 high and a raise of 100, y is 384 - 75 - 100 = 209.
void CSecondaryPasswordPanel::CentreOnBackground(int raise)
{
    const int width = static_cast<int>(GetAppBackBufferWidth());
    const int height = static_cast<int>(GetAppBackBufferHeight());
    if (m_pBackground && m_pBackground->GetImgWidth() > 0)
    {
        m_nWidth = m_pBackground->GetImgWidth();
        m_nHeight = m_pBackground->GetImgHeight();
    }
    if (m_nWidth < width) m_nX = width / 2 - m_nWidth / 2;
    if (m_nHeight < height) m_nY = height / 2 - m_nHeight / 2 - raise;
}

// Has to run after each change of m_nX or m_nY, since buttons and boxes store screen positions.
// The button loop stops at the shorter of the two lists; the box loop needs no such limit because
// CreateBoxes fills boxes and places with equal counts.
void CSecondaryPasswordPanel::Layout()
{
    for (size_t i = 0; i < m_Buttons.size() && i < m_ButtonPlaces.size(); ++i)
        m_Buttons[i]->SetBtnPosition(static_cast<float>(m_nX + m_ButtonPlaces[i].x),
                                     static_cast<float>(m_nY + m_ButtonPlaces[i].y));
    for (size_t i = 0; i < m_Boxes.size(); ++i) m_Boxes[i]->SetPosition(m_nX + m_BoxPlaces[i].x, m_nY + m_BoxPlaces[i].y);
}

HRESULT CSecondaryPasswordPanel::InvalidateDeviceObjects()
{
    if (m_pBackground) m_pBackground->InvalidateDeviceObjects();
    for (auto& button : m_Buttons) button->InvalidateDeviceObjects();
    for (auto& box : m_Boxes) box->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CSecondaryPasswordPanel::DeleteDeviceObjects()
{
    // The qualified call runs only the common part, as the input window's delete has already
    // invalidated its own pictures and font.
    CSecondaryPasswordPanel::InvalidateDeviceObjects();
    for (auto& button : m_Buttons) button->DeleteDeviceObjects();
    for (auto& box : m_Boxes)
    {
        // Empties the typed text before the box goes away.
        box->Clear();
        box->DeleteDeviceObjects();
    }
    m_Buttons.clear();
    m_Boxes.clear();
    m_pBackground.reset();
    return S_OK;
}

void CSecondaryPasswordPanel::Tick()
{
    for (auto& box : m_Boxes) box->Tick();
}

void CSecondaryPasswordPanel::RenderChildren()
{
    for (auto& button : m_Buttons) button->Render();
    for (auto& box : m_Boxes) box->Render();
}

// Empties the boxes and takes the focus from all of them before giving it to one, so two boxes are
// not focused together. With -1 none is focused and m_nFocusBox keeps its old value, which does
// not matter while the window is hidden, since the manager passes it no keys.
void CSecondaryPasswordPanel::ResetBoxes(int focus)
{
    for (auto& box : m_Boxes)
    {
        box->Clear();
        box->SetFocus(0);
    }
    if (CPasswordEditBox* box = GetBox(focus))
    {
        box->SetFocus(1);
        m_nFocusBox = focus;
    }
}

void CSecondaryPasswordPanel::ReadBox(int index, char* buffer, int size) const
{
    // The whole buffer is cleared first, so a missing box reads as an empty password and the OK
    // handlers refuse it.
    std::memset(buffer, 0, static_cast<size_t>(size));
    if (const CPasswordEditBox* box = GetBox(index)) box->GetText(buffer, size);
}

bool CSecondaryPasswordPanel::PressBox(int x, int y)
{
    for (size_t i = 0; i < m_Boxes.size(); ++i)
        if (m_Boxes[i]->HitTest(x, y))
        {
            for (auto& box : m_Boxes) box->SetFocus(0);
            m_Boxes[i]->SetFocus(1);
            // Key messages follow this index, not the focus state of the boxes, so the two are
            // changed together.
            m_nFocusBox = static_cast<int>(i);
            return true;
        }
    return false;
}

void CSecondaryPasswordPanel::PlayClick() const
{
    if (CSoundManager* sound = GetAppSoundManager()) sound->PlayEffectSound(kSecPassClickSound, D3DVECTOR{0, 0, 0}, FALSE);
}

int CSecondaryPasswordPanel::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_KEYDOWN:
    {
        // Only the box at the focus index is offered the key. The lock panel has no boxes, so its
        // keys go back unconsumed.
        CPasswordEditBox* box = GetBox(m_nFocusBox);
        return box && box->WndProc(msg, wParam, lParam) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONDOWN:
    {
        const POINT point = UiPointOf(lParam);
        // A press outside the window is not consumed here.
        if (!PointInRect(point.x, point.y, m_nX, m_nY, m_nWidth, m_nHeight)) return UI_MESSAGE_NOT_CONSUMED;
        // Boxes are tried first, then buttons, and only a press that hit neither can start a drag.
        if (PressBox(point.x, point.y)) return UI_MESSAGE_CONSUMED;
        for (auto& button : m_Buttons)
            if (button->OnLButtonDown(point.x, point.y)) return UI_MESSAGE_CONSUMED;
        // With the window at y 200, presses from 200 to 219 start a drag.
        if (point.y < m_nY + kSecPassTitleBand)
        {
            m_bDragging = 1;
            // Remembering where inside the window the press landed keeps that point under the
            // pointer, so the window does not jump on the first move.
            m_nDragOffsetX = point.x - m_nX;
            m_nDragOffsetY = point.y - m_nY;
        }
        return UI_MESSAGE_CONSUMED;
    }
    case WM_MOUSEMOVE:
    {
        const POINT point = SecPassRawPoint(lParam);
        // Buttons see each move, dragging or not, so they can follow the pointer.
        for (auto& button : m_Buttons) button->OnMouseMove(point.x, point.y);
        if (!m_bDragging) return UI_MESSAGE_NOT_CONSUMED;
        const int width = static_cast<int>(GetAppBackBufferWidth());
        const int height = static_cast<int>(GetAppBackBufferHeight());
        // Keeps the whole window on screen: 252 wide on a width of 1024, x stays within 0 to 772.
        // The outer max matters when the window is wider than the screen, where the limit is
        // negative and 0 wins.
        m_nX = std::max(0, std::min(static_cast<int>(point.x) - m_nDragOffsetX, width - m_nWidth));
        m_nY = std::max(0, std::min(static_cast<int>(point.y) - m_nDragOffsetY, height - m_nHeight));
        Layout();
        return UI_MESSAGE_CONSUMED;
    }
    case WM_LBUTTONUP:
    {
        const POINT point = SecPassRawPoint(lParam);
        for (size_t i = 0; i < m_Buttons.size(); ++i)
            if (m_Buttons[i]->OnLButtonUp(point.x, point.y) == 1)
            {
                OnButton(static_cast<int>(i));
                PlayClick();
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

// ---- input window ----

CSecondaryPasswordWindow::~CSecondaryPasswordWindow()
{
    // Frees the frame pictures and the font while this class's members still exist; the base
    // destructor does not call the delete.
    CSecondaryPasswordWindow::DeleteDeviceObjects();
}

HRESULT CSecondaryPasswordWindow::InitDeviceObjects()
{
    DeleteDeviceObjects();
    char name[8];
    // Fills the slots row by row with box00 to box22; row 1, column 2 loads box12 into slot 5.
    // RenderFrame lists its pieces in the same order. The remainders keep each number to one
    // digit, so name and NUL fit in 8 bytes.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            std::snprintf(name, sizeof(name), "box%d%d", row % 10, column % 10);
            m_pFrameImages[row * 3 + column] = MakeImage(FindInterfaceImage(name));
        }
    CreateBoxes({{19, 48}}, true);
    m_ButtonPlaces = {{83, 68}, {128, 68}};
    m_pFont = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 0, 0, 1024, 32, 0, 0);
    m_pFont->InitDeviceObjects(GetAppDevice());
    return S_OK;
}

HRESULT CSecondaryPasswordWindow::RestoreDeviceObjects()
{
    RestoreChildren();
    for (auto& image : m_pFrameImages)
        if (image) image->RestoreDeviceObjects();
    if (m_pFont) m_pFont->RestoreDeviceObjects();
    // The size is fixed because there is no single background picture to take it from; the frame
    // is stretched to fit. On 1024 by 768 the corner lands at 512 - 126 = 386 and 384 - 50 = 334.
    // Each restore centres the window again, so a dragged position is lost.
    m_nWidth = kSecPassInputWidth;
    m_nHeight = kSecPassInputHeight;
    m_nX = (static_cast<int>(GetAppBackBufferWidth()) >> 1) - (kSecPassInputWidth >> 1);
    m_nY = (static_cast<int>(GetAppBackBufferHeight()) >> 1) - (kSecPassInputHeight >> 1);
    Layout();
    return S_OK;
}

HRESULT CSecondaryPasswordWindow::InvalidateDeviceObjects()
{
    CSecondaryPasswordPanel::InvalidateDeviceObjects();
    for (auto& image : m_pFrameImages)
        if (image) image->InvalidateDeviceObjects();
    if (m_pFont) m_pFont->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CSecondaryPasswordWindow::DeleteDeviceObjects()
{
    CSecondaryPasswordWindow::InvalidateDeviceObjects();
    CSecondaryPasswordPanel::DeleteDeviceObjects();
    for (auto& image : m_pFrameImages) image.reset();
    if (m_pFont) m_pFont->DeleteDeviceObjects();
    m_pFont.reset();
    return S_OK;
}

// Builds the window from nine pieces: corners unscaled, edges stretched along one axis, the centre
// along both. The scale is the gap in pixels, 252 - 38 = 214 across and 100 - 38 = 62 down, which
// fills the gap exactly when the picture measures one pixel in that direction.
void CSecondaryPasswordWindow::RenderFrame() const
{
    const float x = static_cast<float>(m_nX), y = static_cast<float>(m_nY);
    const float w = static_cast<float>(m_nWidth), h = static_cast<float>(m_nHeight);
    const float corner = static_cast<float>(kSecPassFrameCorner);
    struct PIECE
    {
        float x, y, scaleX, scaleY;
    };
    const PIECE pieces[9] = {
        {x, y, 1.0f, 1.0f},
        {x + corner, y, w - 2 * corner, 1.0f},
        {x + w - corner, y, 1.0f, 1.0f},
        {x, y + corner, 1.0f, h - 2 * corner},
        {x + corner, y + corner, w - 2 * corner, h - 2 * corner},
        {x + w - corner, y + corner, 1.0f, h - 2 * corner},
        {x, y + h - corner, 1.0f, 1.0f},
        {x + corner, y + h - corner, w - 2 * corner, 1.0f},
        {x + w - corner, y + h - corner, 1.0f, 1.0f},
    };
    for (int i = 0; i < 9; ++i)
        if (CUIImage* image = m_pFrameImages[i].get())
        {
            image->SetScale(pieces[i].scaleX, pieces[i].scaleY);
            DrawImageAt(image, pieces[i].x, pieces[i].y);
        }
}

void CSecondaryPasswordWindow::Render()
{
    RenderFrame();
    if (m_pFont)
    {
        constexpr const char* kTitle = "请输入安全密码。";
        // The measured width is needed to centre the title: half of it is taken from the window's
        // middle.
        SIZE size{};
        m_pFont->GetTextExtent(&size, kTitle);
        m_pFont->DrawText(static_cast<float>(m_nX + m_nWidth / 2 - size.cx / 2), static_cast<float>(m_nY + 20), 0xFFFFFF,
                          kTitle);
    }
    RenderChildren();
}

void CSecondaryPasswordWindow::Open(int mode)
{
    // The mode decides which request OnOK sends, so each opening sets it anew.
    m_nMode = mode;
    ResetBoxes(0);
}

void CSecondaryPasswordWindow::Close()
{
    ResetBoxes(-1);
}

void CSecondaryPasswordWindow::ClearPassword()
{
    // Only the text goes; the focus stays, so the player can type again at once.
    if (CPasswordEditBox* box = GetBox(0)) box->Clear();
}

// Its only box always has the focus: a press on it changes nothing.
bool CSecondaryPasswordWindow::PressBox(int x, int y)
{
    CPasswordEditBox* box = GetBox(0);
    return box && box->HitTest(x, y);
}

// Cancel goes through the manager, so the visible bit is cleared along with the box; calling Close
// here would leave an empty window on screen.
void CSecondaryPasswordWindow::OnButton(int index)
{
    if (index == 0)
        OnOK();
    else if (m_pOwner)
        m_pOwner->ShowWindow(SECPASS_WINDOW_INPUT, 0, 0);
}

void CSecondaryPasswordWindow::OnOK()
{
    if (!m_pOwner) return;
    SECPASS_READ password;
    // The limit here is 32, well below the buffer's 512 bytes.
    ReadBox(0, password.text, 32);
    if (password.text[0] == '\0')
    {
        AddSecPassWarning(kSecPassWrongText);
        return;
    }
    // The box keeps the text until the answer: a refused lock empties it, a refused removal leaves
    // it for another try.
    switch (m_nMode)
    {
    case SECPASS_MODE_LOCK: m_pOwner->RequestLock(password.text, 0); break;
    case SECPASS_MODE_UNLOCK: m_pOwner->RequestLock(password.text, 1); break;
    case SECPASS_MODE_REMOVE: m_pOwner->RequestRemovePassword(password.text); break;
    default: break;
    }
}

// ---- set window ----

HRESULT CSecondaryPasswordConfirmWindow::InitDeviceObjects()
{
    DeleteDeviceObjects();
    m_pBackground = MakeImage(FindInterfaceImage("se_pinbk"));
    // Box 0 takes the new password, box 1 its repetition; OnOK reads them by these numbers.
    CreateBoxes({{19, 60}, {19, 118}}, true);
    m_ButtonPlaces = {{135, 155}, {180, 155}};
    // The focus itself (and with it the text input) waits for the window's show step.
    m_nFocusBox = 0;
    return S_OK;
}

HRESULT CSecondaryPasswordConfirmWindow::RestoreDeviceObjects()
{
    // The order counts: centring reads the picture's size, and the layout needs the centred
    // corner.
    RestoreChildren();
    CentreOnBackground(0);
    Layout();
    return S_OK;
}

void CSecondaryPasswordConfirmWindow::Render()
{
    DrawImageAt(m_pBackground.get(), static_cast<float>(m_nX), static_cast<float>(m_nY));
    RenderChildren();
}

void CSecondaryPasswordConfirmWindow::Open()
{
    ResetBoxes(0);
}

void CSecondaryPasswordConfirmWindow::Close()
{
    ResetBoxes(-1);
}

void CSecondaryPasswordConfirmWindow::OnButton(int index)
{
    if (index == 0)
        OnOK();
    else if (m_pOwner)
        m_pOwner->ShowWindow(SECPASS_WINDOW_CONFIRM, 0, 0);
}

void CSecondaryPasswordConfirmWindow::OnOK()
{
    if (!m_pOwner) return;
    SECPASS_READ first, repeat;
    ReadBox(0, first.text, kSecPassReadSize);
    ReadBox(1, repeat.text, kSecPassReadSize);
    // Emptiness is tested before equality; otherwise two empty boxes would match and be sent as a
    // password. Different texts such as abc and abd give the mismatch line, and in both cases the
    // window stays open with its text.
    if (first.text[0] == '\0' || repeat.text[0] == '\0')
        AddSecPassWarning(kSecPassWrongText);
    else if (std::strncmp(first.text, repeat.text, kSecPassReadSize) != 0)
        AddSecPassWarning(kSecPassMismatchText);
    else
        m_pOwner->RequestSetPassword(first.text);
}

// ---- change window ----

HRESULT CSecondaryPasswordChangeWindow::InitDeviceObjects()
{
    DeleteDeviceObjects();
    m_pBackground = MakeImage(FindInterfaceImage("se_pchbk"));
    // From top to bottom: the current password, the new one and its repetition.
    CreateBoxes({{19, 48}, {19, 94}, {19, 139}}, true);
    m_ButtonPlaces = {{135, 172}, {180, 172}};
    // The focus itself (and with it the text input) waits for the window's show step.
    m_nFocusBox = 0;
    return S_OK;
}

HRESULT CSecondaryPasswordChangeWindow::RestoreDeviceObjects()
{
    RestoreChildren();
    CentreOnBackground(0);
    Layout();
    return S_OK;
}

void CSecondaryPasswordChangeWindow::Render()
{
    DrawImageAt(m_pBackground.get(), static_cast<float>(m_nX), static_cast<float>(m_nY));
    RenderChildren();
}

// Serves the first opening and also a refused change, after which the manager calls it directly:
// all three boxes are emptied and typing starts again at the current password.
void CSecondaryPasswordChangeWindow::Open()
{
    ResetBoxes(0);
}

void CSecondaryPasswordChangeWindow::Close()
{
    ResetBoxes(-1);
}

void CSecondaryPasswordChangeWindow::OnButton(int index)
{
    if (index == 0)
        OnOK();
    else if (m_pOwner)
        m_pOwner->ShowWindow(SECPASS_WINDOW_CHANGE, 0, 0);
}

void CSecondaryPasswordChangeWindow::OnOK()
{
    if (!m_pOwner) return;
    SECPASS_READ current, fresh, repeat;
    ReadBox(0, current.text, kSecPassReadSize);
    ReadBox(1, fresh.text, kSecPassReadSize);
    ReadBox(2, repeat.text, kSecPassReadSize);
    // Only the two new entries are compared with each other. Whether the current password is right
    // is not decided here; a wrong one shows up as a refused update in the manager.
    if (current.text[0] == '\0' || fresh.text[0] == '\0' || repeat.text[0] == '\0')
        AddSecPassWarning(kSecPassWrongText);
    else if (std::strncmp(fresh.text, repeat.text, kSecPassReadSize) != 0)
        AddSecPassWarning(kSecPassMismatchText);
    else
        m_pOwner->RequestChangePassword(current.text, fresh.text);
}

// ---- lock panel ----

HRESULT CSecondaryPasswordLockWindow::InitDeviceObjects()
{
    DeleteDeviceObjects();
    m_pBackground = MakeImage(FindInterfaceImage("se_lbk"));
    for (const SECPASS_BUTTON_NAMES& names : kSecPassLockButtons) m_Buttons.push_back(MakeSecPassButton(names));
    // Lock and unlock share a place, and so do set and change: one of each pair is shown.
    m_ButtonPlaces = {{20, 35}, {20, 35}, {120, 35}, {120, 35}};
    return S_OK;
}

HRESULT CSecondaryPasswordLockWindow::RestoreDeviceObjects()
{
    RestoreChildren();
    // Places the panel 100 pixels above the middle of the screen.
    CentreOnBackground(100);
    Layout();
    return S_OK;
}

void CSecondaryPasswordLockWindow::Render()
{
    DrawImageAt(m_pBackground.get(), static_cast<float>(m_nX), static_cast<float>(m_nY));
    RenderChildren();
}

bool CSecondaryPasswordLockWindow::IsButtonShown(BUTTON button) const
{
    // The cast turns a negative value into a huge one, so one comparison covers both ends; before
    // the init the list is empty and the result is false.
    return static_cast<size_t>(button) < m_Buttons.size() && m_Buttons[button]->IsShow();
}

void CSecondaryPasswordLockWindow::EvaluateButtons()
{
    // Later shows return here and keep the buttons as they are, including a change made by
    // SetUnlocked, until the evaluation is reset.
    if (m_bButtonsEvaluated) return;
    m_bButtonsEvaluated = 1;
    // Lock and set are offered when the feature is enabled and there is not both a password and a
    // lock. Enabled with no password gives lock and set; enabled, with a password and locked,
    // gives unlock and change; not enabled also gives unlock and change.
    const bool offerLock =
        IsAppSecondaryPasswordEnabled() && !(HasAppSecondaryPassword() && IsAppSecondaryPasswordLocked());
    if (m_Buttons.size() < 4) return;
    m_Buttons[BUTTON_LOCK]->ShowWindow(offerLock);
    m_Buttons[BUTTON_SET]->ShowWindow(offerLock);
    m_Buttons[BUTTON_UNLOCK]->ShowWindow(!offerLock);
    m_Buttons[BUTTON_CHANGE]->ShowWindow(!offerLock);
}

void CSecondaryPasswordLockWindow::SetUnlocked(int unlocked)
{
    if (m_Buttons.size() < 4) return;
    // Switches only the lock and unlock pair, as the result of a lock request says nothing about
    // set or change. An unlocked value of 1 offers lock, 0 offers unlock.
    m_Buttons[BUTTON_LOCK]->ShowWindow(unlocked == 1);
    m_Buttons[BUTTON_UNLOCK]->ShowWindow(unlocked == 0);
}

void CSecondaryPasswordLockWindow::OnButton(int index)
{
    if (!m_pOwner) return;
    switch (index)
    {
    case BUTTON_LOCK:
        // Without a password there is nothing to lock with, so the player gets a notice instead of
        // the input window.
        if (HasAppSecondaryPassword())
            m_pOwner->ShowInputWindow(SECPASS_MODE_LOCK);
        else
            AppAddMessage("\\y请先设置安全密码。", kSecPassPanelNoticeColour, kSecPassWindowMessageType);
        break;
    // The panel stays open beneath the window it opens; that window has a higher index and so
    // receives the input first.
    case BUTTON_UNLOCK: m_pOwner->ShowInputWindow(SECPASS_MODE_UNLOCK); break;
    case BUTTON_SET: m_pOwner->ShowConfirmWindow(); break;
    case BUTTON_CHANGE: m_pOwner->ShowChangeWindow(); break;
    default: break;
    }
}
