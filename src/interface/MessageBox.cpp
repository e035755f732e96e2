/*
 * Runs one message box from opening to answer: it sizes itself around its text, takes mouse, key
 * and input-method messages, draws itself with its manager's pictures and hands the answer to
 * RunMessageBoxAction. The type number given to SetText decides its behaviour, largely through the
 * kind GetMessageBoxKind returns. InitDeviceObjects has to come before SetText, because the text
 * is measured with the fonts made there. OnMessage passes input to the handlers, and
 * MSGBOX_FINISHED tells the caller that the box is done. Typed text collects in the shared
 * CTextInput and is copied to m_szInput, whose trailing '_' is the caret.
 */
#include "interface/MessageBox.h"

#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "faces/GameState.h"
#include "core/ColorText.h"
#include "core/GbkText.h"
#include "engine/SoundManager.h"
#include "faces/Faces.h"
#include "faces/ItemWindows.h"
#include "faces/SocialWindows.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "interface/Interface.h"
#include "interface/MessageBoxActions.h"
#include "interface/MessageBoxManager.h"
#include "interface/MessageBoxTypes.h"
#include "ui/ImeContext.h"
#include "ui/TextInput.h"
#include "ui/TextureFont.h"
#include "ui/UIWindow.h"
#include "world/MyGear.h"
#include "world/MyGearInput.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int kWrapWidth = 400;
constexpr int kSharedInputLimit = 58;
constexpr COLORREF kMessageBoxTextColour = 0xDEDEDE;
// As a COLORREF, with red in the low byte, this is yellow; it marks the typed text and the
// highlighted name.
constexpr COLORREF kInputColour = 0x00FFFF;
constexpr int kBoxOpenSound = 81;
constexpr int kBoxCloseSound = 89;
// The lParam of a Backspace press: repeat count 1 in the low word and scan code 0x0E in bits 16 to
// 23. OnInputChanged also passes it along with the backspaces it makes up itself.
constexpr LPARAM kBackspaceKey = 0x000E0001;
constexpr int kDeletePromptType = 38;
// The text-input owner codes of the boxes: the deletion prompt's (the select screen draws its input
// method lines) and every other typing box's.
constexpr int kDeletePromptTextOwner = 5;
constexpr int kBoxTextOwner = 2;

bool Between(int value, int low, int high)
{
    // Both ends are outside: Between(mx, cx - 41, cx - 5) holds from cx - 40 to cx - 6, which is
    // 35 pixels.
    return low < value && value < high;
}

bool IsPasswordType(int type)
{
    // MaskedInput shows these types as stars, and the destructor wipes what was typed into them.
    return type == 103 || type == 121 || type == 125;
}

// The pilot-deletion prompt's typed name is as private as a password once the box is gone.
bool HoldsSecretInput(int type)
{
    return IsPasswordType(type) || type == kDeletePromptType;
}

bool UsesHighlight(int type)
{
    return type == 71 || type == 113;
}

bool UsesAltFrame(int type)
{
    // Holds the two highlight types and also 112, which gets the other frame but plain text.
    return type == 71 || type == 112 || type == 113;
}

// Types whose Esc and close button wait for the formation window's own request.
bool WaitsForFormationRequest(int type)
{
    return type == 32 || type == 84 || type == 90;
}

// Boxes that keep the mouse and keys of the screen below them.
bool HoldsInput(int type)
{
    return type == 38 || type == 40 || type == 41;
}

bool IsSelectScreenState()
{
    // On these screens OnMessage lets a box take typed text even when the box layer is not the
    // interface's top window.
    const int state = GetAppGameState();
    return state == GAME_STATE_SELECT || state == GAME_STATE_CREATE || state == GAME_STATE_SELECT_OTHER;
}

bool IsMessageBoxLayerOnTop()
{
    return g_pInterface && g_pInterface->GetTopWindow() == MSGBOX_LAYER;
}

void BringLayerToFront()
{
    if (g_pInterface) g_pInterface->BringToFront(MSGBOX_LAYER);
}

// The digit of a key's scan code (the top row and the number pad); -1 for other keys.
int ScanCodeToDigit(LPARAM lParam)
{
    // Bits 16 to 23 hold the scan code, the key's place on the keyboard, so Num Lock makes no
    // difference. Both 0x05 on the top row and 0x4B on the number pad give 4.
    const int scan = static_cast<int>((lParam >> 16) & 0xFF);
    if (scan >= 0x02 && scan <= 0x0A) return scan - 0x01; // 1..9
    if (scan == 0x0B) return 0;
    switch (scan)
    {
    case 0x52: return 0;
    case 0x4F: return 1;
    case 0x50: return 2;
    case 0x51: return 3;
    case 0x4B: return 4;
    case 0x4C: return 5;
    case 0x4D: return 6;
    case 0x47: return 7;
    case 0x48: return 8;
    case 0x49: return 9;
    default: return -1;
    }
}

void PlayBoxSound(int number)
{
    CSoundManager* sound = GetAppSoundManager();
    // The sound is placed at the own craft, so a box that opens or closes while there is none
    // stays silent.
    if (!sound || !g_pMyGear) return;
    const D3DVECTOR at{g_pMyGear->GetPosition().x, g_pMyGear->GetPosition().y, g_pMyGear->GetPosition().z};
    sound->PlayEffectSound(number, at, TRUE);
}

void ClearSharedInput()
{
    if (CTextInput* input = GetAppTextInput())
    {
        // Ends the text at its first byte but leaves the bytes behind it in place, which is why
        // the destructor also wipes the whole buffer after a secret.
        input->m_szBuffer[0] = '\0';
        input->m_nLength = 0;
    }
}

int MessageBoxTextWidth(CTextureFont* font, std::string_view text)
{
    // Without a font the text counts as 0 wide, so a box sized before its fonts exist takes no
    // account of how long its text is.
    if (!font) return 0;
    SIZE size{};
    font->GetTextExtent(&size, std::string(text).c_str());
    return size.cx;
}
} // namespace

CMessageBox::CMessageBox(CMessageBoxManager* manager) : CSceneNode(manager), m_pManager(manager)
{
    const int width = static_cast<int>(GetAppBackBufferWidth());
    const int height = static_cast<int>(GetAppBackBufferHeight());
    // Centred on the size the class starts with; SetText centres the box again once the text has
    // given it its real size.
    m_nX = width / 2 - m_nWidth / 2;
    m_nY = height / 2 - m_nHeight / 2;
    PlayBoxSound(kBoxOpenSound);
    // The input is shared between boxes, so text left in it would turn up in this one at the next
    // key.
    ClearSharedInput();
}

CMessageBox::~CMessageBox()
{
    // A password must not stay behind in memory the next box or the chat line reads.
    if (HoldsSecretInput(m_nType))
    {
        // A plain memset on an object about to die may be optimised away; explicit_bzero is not.
        explicit_bzero(m_szInput, sizeof(m_szInput));
        ClearSharedInput();
        if (CTextInput* input = GetAppTextInput()) explicit_bzero(input->m_szBuffer, sizeof(input->m_szBuffer));
        g_ImeContext.ClearAll(); // the typed text the box read from
    }
    PlayBoxSound(kBoxCloseSound);
}

std::string CMessageBox::MaskedInput() const
{
    if (!IsPasswordType(m_nType)) return m_szInput;
    // Only the length is read: a copy of the password would outlive the box in freed memory.
    const size_t length = std::strlen(m_szInput);
    // The caret is not counted as a character: "abc_" shows as "***_", and so does "ab__", a
    // password that itself ends in an underscore.
    const bool caret = length > 0 && m_szInput[length - 1] == '_';
    return std::string(caret ? length - 1 : length, '*') + (caret ? "_" : "");
}

HRESULT CMessageBox::InitDeviceObjects()
{
    // The fonts are made once; a later call finds m_pTextFont set and goes straight on to the base
    // class.
    if (!m_pTextFont)
    {
        m_pTextFont = AddMessageBoxFont(4, 0, 0, 0);
        m_pNumberFont = AddMessageBoxFont(4, 0, 0, 1);
        // 0.0654296875 is 67 / 1024, with 1024 the first size AddMessageBoxFont passes. This is
        // the one font here made with useTextRect on.
        m_pNumberFont->SetTextRect(0.0f, 0.0f, 0.0654296875f, 1.0f);
        m_pInputFont = AddMessageBoxFont(4, 0, 1, 0);
        m_pChoiceFont = AddMessageBoxFont(4, 0, 0, 0);
        m_pHighlightFont = AddMessageBoxFont(5, 1, 0, 0);
    }
    return CSceneNode::InitDeviceObjects();
}

HRESULT CMessageBox::DeleteDeviceObjects()
{
    CSceneNode::DeleteDeviceObjects();
    // Switches text input and the input method off even when a text box goes away without an
    // answer or a WM_CLOSE having run EndTyping.
    if (GetMessageBoxKind(m_nType) == MSGBOX_TEXT_INPUT)
    {
        SetAppTextInputActive(false);
        AppSetImeMode(0, TRUE);
    }
    return S_OK;
}

CTextureFont* CMessageBox::AddMessageBoxFont(DWORD flags, int outline, int scrollToEnd, int useTextRect)
{
    return AddNewChild<CTextureFont>(GetAppFontFaceName(), 9, flags, outline, 1024, 32, scrollToEnd,
                                     useTextRect);
}

std::string CMessageBox::GetDisplayText() const
{
    // Exactly 0 means that no countdown is shown. The cast drops the fraction and 1 is added, so
    // 4.2 seconds reads 5 and the last second reads 1 instead of 0.
    if (m_fRemainingTime == 0.0f) return m_szText;
    char countdown[MESSAGE_BOX_TEXT_SIZE];
    // The format comes from the program's own constants; only its one number is filled in.
    std::snprintf(countdown, sizeof(countdown), m_szCountdownFormat, static_cast<int>(m_fRemainingTime) + 1);
    return std::string(m_szText) + " " + countdown;
}

std::vector<std::string> CMessageBox::WrapDisplayText() const
{
    std::vector<std::string> lines;
    // SetText and Render both wrap through here with the same font and width, so the lines drawn
    // are broken by the same rule as the lines the height was worked out from.
    CTextureFont* font = m_pInputFont;
    WrapColoredText(
        GetDisplayText(), kWrapWidth, lines,
        [font](std::string_view text) { return MessageBoxTextWidth(font, text); }, 0);
    return lines;
}

void CMessageBox::SetText(const char* text, int type)
{
    m_nType = type;
    std::snprintf(m_szText, sizeof(m_szText), "%s", text ? text : "");
    if (IsNumberType(type))
    {
        // A number box opens on 1. The value and its text with the caret are set as a pair, since
        // Render draws the text and not the number.
        m_nNumber = 1;
        std::snprintf(m_szInput, sizeof(m_szInput), "1_");
    }
    const std::vector<std::string> lines = WrapDisplayText();
    CTextureFont* measure = UsesHighlight(type) ? m_pHighlightFont : m_pTextFont;
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, MessageBoxTextWidth(measure, line));
    m_nWidth = std::max(m_nWidth, widest < 150 ? 188 : widest + 38);
    m_nX = static_cast<int>(GetAppBackBufferWidth()) / 2 - m_nWidth / 2;

    // The height depends on the kind. Two lines give a text box at least 79 + 32 = 111, and give a
    // plain box that was lower than 76 a height of 30 + 61 = 91.
    const int lineCount = static_cast<int>(lines.size());
    const MESSAGE_BOX_KIND kind = GetMessageBoxKind(type);
    if (kind == MSGBOX_TEXT_INPUT)
        m_nHeight = std::max(m_nHeight, 79) + 16 * lineCount;
    else if (kind == MSGBOX_NUMBER_INPUT)
        m_nHeight = std::max(m_nHeight, 103);
    else if (kind == MSGBOX_CHOICE)
    {
        // The count is kept for the click handler and Render, which go through the choices by
        // index.
        m_nChoiceCount = static_cast<int>(m_pManager ? m_pManager->GetChoices().size() : 0);
        // At least one column, as the next line divides by it. Four choices in two columns give 2
        // * 15 + 108 = 138.
        const int columns = std::max(1, m_pManager ? m_pManager->GetChoiceColumns() : 2);
        m_nHeight = m_nChoiceCount / columns * 15 + 108;
    }
    else if (m_nHeight < 76)
        m_nHeight = 15 * lineCount + 61;
    if (kind == MSGBOX_TEXT_INPUT || kind == MSGBOX_NUMBER_INPUT)
    {
        // Both kinds take the keyboard as soon as they have their text, without waiting for a
        // click.
        SetAppTextInputActive(true);
        AppSetImeMode(1, TRUE);
    }
    m_nY = static_cast<int>(GetAppBackBufferHeight()) / 2 - m_nHeight / 2;
}

void CMessageBox::SetParams(int32_t param1, int32_t param2, uint32_t extra1, uint32_t extra2)
{
    m_nParam1 = param1;
    m_nParam2 = param2;
    m_dwExtra1 = extra1;
    m_dwExtra2 = extra2;
}

void CMessageBox::SetInputText(const char* text)
{
    std::snprintf(m_szInput, sizeof(m_szInput), "%s", text ? text : "");
}

void CMessageBox::SetDisplayText(const char* text)
{
    std::snprintf(m_szText, sizeof(m_szText), "%s", text ? text : "");
}

std::string CMessageBox::GetTypedText() const
{
    std::string typed = m_szInput;
    // Takes off one caret at most, so "ab__" gives "ab_".
    if (!typed.empty() && typed.back() == '_') typed.pop_back();
    return typed;
}

int CMessageBox::HasTwoButtons() const
{
    return HasTwoButtonsType(m_nType) ? 1 : 0;
}

void CMessageBox::ShowNumber(bool blankAtZero)
{
    // Zero shows as "0_" after a digit key or an arrow and as "_" after a text message, which
    // passes true; 120 shows as "120_" either way.
    if (m_nNumber == 0 && blankAtZero)
        std::snprintf(m_szInput, sizeof(m_szInput), "_");
    else
        std::snprintf(m_szInput, sizeof(m_szInput), "%d_", m_nNumber);
}

void CMessageBox::BeginTyping()
{
    SetAppTextInputActive(true);
    AppSetImeMode(1, TRUE);
    // Typing starts afresh: what the field held is dropped, and the bare caret is what Render then
    // draws.
    m_szInput[0] = '\0';
    AppClearChatInput();
    std::snprintf(m_szInput, sizeof(m_szInput), "_");
}

void CMessageBox::EndTyping()
{
    // No input length limit is set back to 100: no box narrows it and nothing reads it.
    AppClearChatInput();
    SetAppTextInputActive(false);
    AppSetImeMode(0, TRUE);
}

void CMessageBox::OnConfirm(int cancel)
{
    // The action gets the box itself, and the lines after it still use its members, so the box has
    // to outlive the call. The argument is 1 for Esc and Cancel, 0 for OK and Enter.
    m_bInAction = true;
    RunMessageBoxAction(*this, cancel);
    m_bInAction = false;
    if (IsTypingType(m_nType)) EndTyping();
}

bool CMessageBox::MayCancel() const
{
    const ISocialWindows* social = faces::Social();
    // Other types may close at any time. The waiting ones are held while the request state is 0,
    // and are let go when there is no social service to ask.
    return !WaitsForFormationRequest(m_nType) || !social || social->GetFormationRequestState() != 0;
}

void CMessageBox::OnInputChanged(UINT msg, WPARAM wParam, LPARAM lParam)
{
    CTextInput* input = GetAppTextInput();
    if (!input) return;
    // The shared input applies the message to its own buffer first; everything below trims, checks
    // and copies the result.
    input->OnWindowMessage(GetAppWindow(), msg, wParam, lParam);
    // The box's field holds 58 bytes of what was typed, never half a character.
    char kept[kSharedInputLimit + 1];
    // A GBK character takes one or two bytes. After 57 single bytes a two-byte character would
    // need 59, so the copy stops at 57.
    CopyGbkText(kept, sizeof(kept), input->m_szBuffer);
    std::memcpy(input->m_szBuffer, kept, sizeof(kept));
    explicit_bzero(kept, sizeof(kept)); // it may be a password
    // The cut may have shortened the text, so the stored length must come down with it.
    input->m_nLength = std::min(input->m_nLength, static_cast<int>(std::strlen(input->m_szBuffer)));
    if (input->m_szBuffer[0])
    {
        // A lone double quote starts a whisper to the last partner.
        const std::string_view last =
            g_pMyGear ? g_pMyGear->Input().LastWhisperPartner() : std::string_view();
        // With "Pilot7" as the last partner, a lone quote becomes "Pilot7 ". It is put into the
        // shared buffer first, so that the copy below picks it up.
        if (msg == WM_CHAR && wParam == '"' && std::strlen(input->m_szBuffer) == 1 && !last.empty())
        {
            char partner[kSharedInputLimit + 1];
            std::snprintf(partner, sizeof(partner), "%.*s ", static_cast<int>(last.size()), last.data());
            std::snprintf(input->m_szBuffer, kSharedInputLimit + 1, "%s", partner);
            input->m_nLength = static_cast<int>(std::strlen(input->m_szBuffer));
        }
        std::snprintf(m_szInput, sizeof(m_szInput), "%.*s", kSharedInputLimit, input->m_szBuffer);
        if (m_nType == 9)
        {
            const int removed = StripSymbolCharacters(1, m_szInput);
            // The field is rebuilt from the shared buffer at each message, so characters stripped
            // from the field must leave the buffer too, or they would come back with the next key.
            // One backspace is sent for each one removed.
            for (int i = 0; i < removed; ++i)
                input->OnWindowMessage(GetAppWindow(), WM_CHAR, VK_BACK, kBackspaceKey);
        }
    }
    else
        m_szInput[0] = '\0';
    const size_t length = std::strlen(m_szInput);
    // The caret is copied together with its null byte and needs one byte to spare; a full field
    // goes without it.
    if (length + 1 < sizeof(m_szInput)) std::memcpy(m_szInput + length, "_", 2);
    // In a number box the value that OnKeyDown has built up replaces the text just copied from the
    // shared input.
    if (IsNumberType(m_nType)) ShowNumber(true);
}

int CMessageBox::OnKeyDown(WPARAM key, LPARAM lParam)
{
    if (key == VK_ESCAPE)
    {
        // A refused Esc leaves the box open and is reported as not consumed.
        if (!MayCancel()) return UI_MESSAGE_NOT_CONSUMED;
        OnConfirm(1);
        return MSGBOX_FINISHED;
    }
    if (key == VK_RETURN)
    {
        if (!IsEnterConfirmType(m_nType)) return UI_MESSAGE_NOT_CONSUMED;
        OnConfirm(0);
        return MSGBOX_FINISHED;
    }
    if (IsNumberType(m_nType))
    {
        const int digit = ScanCodeToDigit(lParam);
        bool changed = false;
        if (lParam == kBackspaceKey)
        {
            // Integer division drops the last digit: 123 becomes 12, and 5 becomes 0.
            m_nNumber /= 10;
            changed = true;
        }
        else if (digit >= 0 && m_nNumber <= (INT_MAX - digit) / 10)
        {
            // The condition above keeps the value within an int: 214748364 still takes a 7, which
            // makes 2147483647, but not an 8.
            m_nNumber = m_nNumber * 10 + digit;
            changed = true;
        }
        if (changed) ShowNumber(false);
    }
    // Stops other keys here while the box layer is on top, so that what is typed into the field
    // goes no further. Types 40 and 41 stop them in the same way.
    if ((IsTypingType(m_nType) || m_nType == 40 || m_nType == 41) && IsMessageBoxLayerOnTop())
        return UI_MESSAGE_CONSUMED;
    return UI_MESSAGE_NOT_CONSUMED;
}

int CMessageBox::OnMouseMove(int mx, int my)
{
    // The button rectangles below are repeated in the press and release handlers and match where
    // DrawButtons puts the pictures, so a change to one has to be made in all of them.
    const int cx = m_nX + m_nWidth / 2;
    const bool inBand = Between(my, m_nY + m_nHeight - 35, m_nY + m_nHeight - 19);
    const MESSAGE_BOX_KIND kind = GetMessageBoxKind(m_nType);
    if (HasTwoButtons())
    {
        if (inBand && Between(mx, cx - 41, cx - 5))
        {
            m_nOkState = MSGBOX_BUTTON_HOVER;
            return UI_MESSAGE_CONSUMED;
        }
        m_nOkState = MSGBOX_BUTTON_NORMAL;
        if (inBand && Between(mx, cx + 5, cx + 41))
        {
            m_nCancelState = MSGBOX_BUTTON_HOVER;
            return UI_MESSAGE_CONSUMED;
        }
        m_nCancelState = MSGBOX_BUTTON_NORMAL;
    }
    else if (kind == MSGBOX_NOTICE || kind == MSGBOX_CANCEL_ONLY)
    {
        // Either kind has a single centred button; the reference picks its state, so the code
        // below serves both.
        int& state = kind == MSGBOX_NOTICE ? m_nOkState : m_nCancelState;
        if (inBand && Between(mx, cx - 18, cx + 18))
        {
            state = MSGBOX_BUTTON_HOVER;
            return UI_MESSAGE_CONSUMED;
        }
        state = MSGBOX_BUTTON_NORMAL;
    }
    if (IsNumberType(m_nType))
        m_nAllState = Between(mx, cx + 28, cx + 61) && Between(my, m_nY + 44, m_nY + 61) ? MSGBOX_BUTTON_HOVER
                                                                                          : MSGBOX_BUTTON_NORMAL;
    if (m_bDragging)
    {
        // Moves the box by the distance since the last mouse message: a pointer going from 100 to
        // 107 shifts it 7 to the right. The limit on y keeps the 19-pixel title strip above the
        // lower edge of the screen.
        m_nX = std::clamp(m_nX + mx - m_nDragX, 0, static_cast<int>(GetAppBackBufferWidth()));
        m_nY = std::clamp(m_nY + my - m_nDragY, 0, static_cast<int>(GetAppBackBufferHeight()) - 19);
        m_nDragX = mx;
        m_nDragY = my;
        return UI_MESSAGE_CONSUMED;
    }
    if (HoldsInput(m_nType)) return UI_MESSAGE_CONSUMED;
    if (Between(mx, m_nX, m_nX + m_nWidth) && Between(my, m_nY, m_nY + m_nHeight))
    {
        // The box covers whatever item lies under the pointer, so a tooltip left from it is taken
        // away.
        if (IItemWindows* items = faces::Items()) items->ClearItemToolTip();
        return UI_MESSAGE_CONSUMED;
    }
    return UI_MESSAGE_NOT_CONSUMED;
}

int CMessageBox::OnLeftButtonDown(int mx, int my)
{
    const int cx = m_nX + m_nWidth / 2;
    const bool inBand = Between(my, m_nY + m_nHeight - 35, m_nY + m_nHeight - 19);
    const MESSAGE_BOX_KIND kind = GetMessageBoxKind(m_nType);
    if (kind == MSGBOX_CHOICE)
        for (int k = 0; k < m_nChoiceCount; ++k)
        {
            // Two columns with rows 17 pixels apart: choice 3 sits in row 1 on the right, with its
            // top at m_nY + 67. Render draws the radio pictures at the same places.
            const int row = k / 2;
            const int left = k % 2 == 0 ? m_nX + 25 : cx + 5;
            if (Between(my, m_nY + 50 + 17 * row, m_nY + 62 + 17 * row) && Between(mx, left, left + 20))
            {
                m_nSelectedChoice = k;
                BringLayerToFront();
            }
        }
    if (IsNumberType(m_nType) && Between(mx, cx + 17, cx + 26))
    {
        bool changed = false;
        // The upper arrow stops at m_nParam2 and the lower one at 0; the field is rewritten below
        // when the value has changed.
        if (Between(my, m_nY + 44, m_nY + 51) && m_nNumber < m_nParam2)
        {
            ++m_nNumber;
            changed = true;
        }
        else if (Between(my, m_nY + 54, m_nY + 61) && m_nNumber >= 1)
        {
            --m_nNumber;
            changed = true;
        }
        if (changed)
        {
            BringLayerToFront();
            ShowNumber(false);
        }
    }
    if (HasTwoButtons() && inBand)
    {
        const bool onOk = Between(mx, cx - 41, cx - 5), onCancel = Between(mx, cx + 5, cx + 41);
        if (onOk || onCancel)
        {
            // A press just marks the button and clears the mark on the other. The action waits for
            // the release in OnLeftButtonUp.
            m_nOkState = onOk ? MSGBOX_BUTTON_PRESSED : MSGBOX_BUTTON_NORMAL;
            m_nCancelState = onCancel ? MSGBOX_BUTTON_PRESSED : MSGBOX_BUTTON_NORMAL;
            BringLayerToFront();
            return UI_MESSAGE_CONSUMED;
        }
    }
    if ((kind == MSGBOX_NOTICE || kind == MSGBOX_CANCEL_ONLY) && inBand && Between(mx, cx - 18, cx + 18))
    {
        (kind == MSGBOX_NOTICE ? m_nOkState : m_nCancelState) = MSGBOX_BUTTON_PRESSED;
        return UI_MESSAGE_CONSUMED;
    }
    if (IsNumberType(m_nType))
    {
        if (Between(mx, cx + 28, cx + 61) && Between(my, m_nY + 44, m_nY + 61))
        {
            m_nAllState = MSGBOX_BUTTON_PRESSED;
            return UI_MESSAGE_CONSUMED;
        }
        m_nAllState = MSGBOX_BUTTON_NORMAL;
    }
    // The title strip leaves out the right 14 pixels, which belong to the close button. The point
    // stored here is what OnMouseMove measures the first step of the drag from.
    if (Between(mx, m_nX, m_nX + m_nWidth - 14) && Between(my, m_nY, m_nY + 19))
    {
        if (IsTypingType(m_nType)) BeginTyping();
        m_bDragging = 1;
        m_nDragX = mx;
        m_nDragY = my;
        BringLayerToFront();
        return UI_MESSAGE_CONSUMED;
    }
    // Takes the same way as Esc, so a type that waits for the formation request refuses here too.
    if (Between(mx, m_nX + m_nWidth - 14, m_nX + m_nWidth - 5) && Between(my, m_nY + 5, m_nY + 15))
        return OnKeyDown(VK_ESCAPE, 0);
    if (HoldsInput(m_nType)) return UI_MESSAGE_CONSUMED;
    // A press in the upper 95 pixels raises the box and starts typing afresh; one below them that
    // hit no button is not consumed.
    if (Between(mx, m_nX, m_nX + m_nWidth - 14) && Between(my, m_nY, m_nY + 95))
    {
        if (IsTypingType(m_nType)) BeginTyping();
        BringLayerToFront();
        return UI_MESSAGE_CONSUMED;
    }
    return UI_MESSAGE_NOT_CONSUMED;
}

int CMessageBox::OnLeftButtonUp(int mx, int my)
{
    const int cx = m_nX + m_nWidth / 2;
    const bool inBand = Between(my, m_nY + m_nHeight - 35, m_nY + m_nHeight - 19);
    const MESSAGE_BOX_KIND kind = GetMessageBoxKind(m_nType);
    if (HasTwoButtons())
    {
        if (inBand && Between(mx, cx - 41, cx - 5))
        {
            // The release counts when this same button was marked as pressed. A press begun
            // elsewhere and let go here leaves just the hover picture.
            if (m_nOkState == MSGBOX_BUTTON_PRESSED)
            {
                OnConfirm(0);
                return MSGBOX_FINISHED;
            }
            m_nOkState = MSGBOX_BUTTON_HOVER;
            return UI_MESSAGE_CONSUMED;
        }
        if (inBand && Between(mx, cx + 5, cx + 41))
        {
            if (m_nCancelState == MSGBOX_BUTTON_PRESSED)
            {
                OnConfirm(1);
                return MSGBOX_FINISHED;
            }
            m_nCancelState = MSGBOX_BUTTON_HOVER;
            return UI_MESSAGE_CONSUMED;
        }
        // A click into the world fills the name boxes.
        if (PickNameForBox(*this, mx, my)) return UI_MESSAGE_NOT_CONSUMED;
    }
    else if (kind == MSGBOX_NOTICE || kind == MSGBOX_CANCEL_ONLY)
    {
        int& state = kind == MSGBOX_NOTICE ? m_nOkState : m_nCancelState;
        if (inBand && Between(mx, cx - 18, cx + 18))
        {
            // The OK of a notice also closes the box, so MayCancel can hold it back; the
            // cancel-only kind is not held.
            if (state == MSGBOX_BUTTON_PRESSED && (kind == MSGBOX_CANCEL_ONLY || MayCancel()))
            {
                OnConfirm(kind == MSGBOX_NOTICE ? 0 : 1);
                return MSGBOX_FINISHED;
            }
            state = MSGBOX_BUTTON_HOVER;
            return UI_MESSAGE_CONSUMED;
        }
        if (kind == MSGBOX_CANCEL_ONLY && !inBand) m_bDragging = 0;
    }
    if (IsNumberType(m_nType))
    {
        if (Between(mx, cx + 28, cx + 61) && Between(my, m_nY + 44, m_nY + 61))
        {
            // m_nParam2 is the upper limit given through SetParams. With 250, the shared buffer
            // gets "250" and the field "250_", so number, buffer and field agree.
            m_nNumber = m_nParam2;
            if (CTextInput* input = GetAppTextInput())
            {
                std::snprintf(input->m_szBuffer, kSharedInputLimit + 1, "%d", m_nNumber);
                input->m_nLength = static_cast<int>(std::strlen(input->m_szBuffer));
            }
            std::snprintf(m_szInput, sizeof(m_szInput), "%d_", m_nNumber);
            m_nAllState = MSGBOX_BUTTON_HOVER;
            return UI_MESSAGE_CONSUMED;
        }
        m_nAllState = MSGBOX_BUTTON_NORMAL;
    }
    m_bDragging = 0;
    return HoldsInput(m_nType) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
}

int CMessageBox::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_CLOSE:
        // Closes the box without running its action, neither as OK nor as Cancel, but text input
        // still has to be switched off.
        if (IsTypingType(m_nType)) EndTyping();
        return MSGBOX_FINISHED;
    case WM_INPUTLANGCHANGE:
    case WM_CHAR:
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_NOTIFY:
        // Text typed for another window must not land in the box, so its layer has to be on top;
        // the select screens are the exception.
        if (!IsMessageBoxLayerOnTop() && !IsSelectScreenState()) return UI_MESSAGE_NOT_CONSUMED;
        if (IsTypingType(m_nType))
        {
            // Decides who draws the input method's lines: Render does so for kBoxTextOwner, while
            // the deletion prompt's code keeps Render from doing it.
            g_nTextInputOwner = m_nType == kDeletePromptType ? kDeletePromptTextOwner : kBoxTextOwner;
            OnInputChanged(msg, wParam, lParam);
            return UI_MESSAGE_CONSUMED;
        }
        return m_nType == 40 || m_nType == 41 ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    case WM_KEYDOWN:
        return OnKeyDown(wParam, lParam);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    {
        const POINT point = UiPointOf(lParam);
        const int mx = point.x, my = point.y;
        if (msg == WM_MOUSEMOVE) return OnMouseMove(mx, my);
        if (msg == WM_LBUTTONDOWN) return OnLeftButtonDown(mx, my);
        if (msg == WM_LBUTTONUP) return OnLeftButtonUp(mx, my);
        // A double click presses no button; in the upper part of the box it just raises the layer.
        if (Between(mx, m_nX, m_nX + m_nWidth - 14) && Between(my, m_nY, m_nY + 95))
        {
            BringLayerToFront();
            return UI_MESSAGE_CONSUMED;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    }
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

void CMessageBox::DrawButtons(int cx)
{
    const float buttonY = static_cast<float>(m_nY + m_nHeight - 35);
    switch (GetMessageBoxKind(m_nType))
    {
    case MSGBOX_QUESTION:
    case MSGBOX_TEXT_INPUT:
    case MSGBOX_NUMBER_INPUT:
    case MSGBOX_CHOICE:
        // The state is added to the picture number, so a button's pictures have to follow one
        // another in the order of the state values. With m_nX 400 and width 188, cx is 494, OK
        // stands at 453 and Cancel at 499.
        m_pManager->DrawImage(MSGBOX_IMAGE_OK + m_nOkState, static_cast<float>(cx - 41), buttonY);
        m_pManager->DrawImage(MSGBOX_IMAGE_CANCEL + m_nCancelState, static_cast<float>(cx + 5), buttonY);
        break;
    case MSGBOX_NOTICE:
        m_pManager->DrawImage(MSGBOX_IMAGE_OK + m_nOkState, static_cast<float>(cx - 18), buttonY);
        break;
    case MSGBOX_CANCEL_ONLY:
        m_pManager->DrawImage(MSGBOX_IMAGE_CANCEL + m_nCancelState, static_cast<float>(cx - 18), buttonY);
        break;
    case MSGBOX_BARE:
        break;
    }
}

void CMessageBox::DrawHighlightedLine(int x, int y, const std::string& line)
{
    const std::string name = m_szInput;
    // An empty name would be found at position 0 of a line, so it is ruled out before the search.
    const size_t at = name.empty() ? std::string::npos : line.find(name);
    // A line without the name, or with just a part of it after wrapping, is drawn plain.
    if (at == std::string::npos)
    {
        if (m_pTextFont)
            m_pTextFont->DrawText(static_cast<float>(x), static_cast<float>(y), kMessageBoxTextColour,
                                  line.c_str());
        return;
    }
    const std::string before = line.substr(0, at), after = line.substr(at + name.size());
    float penX = static_cast<float>(x);
    if (m_pTextFont)
        m_pTextFont->DrawText(penX, static_cast<float>(y), kMessageBoxTextColour, before.c_str());
    // The pen moves on by the width in the font that drew the part, because the highlight font is
    // made with other settings. The first match is highlighted; a second one in the same line is
    // drawn as plain text.
    penX += static_cast<float>(MessageBoxTextWidth(m_pTextFont, before));
    if (m_pHighlightFont) m_pHighlightFont->DrawText(penX, static_cast<float>(y), kInputColour, name.c_str());
    penX += static_cast<float>(MessageBoxTextWidth(m_pHighlightFont, name));
    if (m_pTextFont) m_pTextFont->DrawText(penX, static_cast<float>(y), kMessageBoxTextColour, after.c_str());
}

void CMessageBox::Render()
{
    // The layout and drawing calls below, DrawButtons included, use the manager without a check of
    // their own.
    if (!m_pManager) return;
    const int cx = m_nX + m_nWidth / 2;
    if (UsesAltFrame(m_nType))
        m_pManager->LayoutFrameAlt(m_nX, m_nY, m_nWidth, m_nHeight, 1);
    else
        m_pManager->LayoutFrame(m_nX, m_nY, m_nWidth, m_nHeight, 1);

    int lineCount = 0;
    if (m_szText[0])
    {
        // Wrapped again at each draw, because a running countdown changes the text.
        const std::vector<std::string> lines = WrapDisplayText();
        lineCount = static_cast<int>(lines.size());
        for (int i = 0; i < lineCount; ++i)
        {
            const int x = m_nX + 20, y = m_nY + 24 + 15 * i;
            if (UsesHighlight(m_nType))
                DrawHighlightedLine(x, y, lines[i]);
            else if (m_pTextFont)
                m_pTextFont->DrawText(static_cast<float>(x), static_cast<float>(y), kMessageBoxTextColour,
                                      lines[i].c_str());
        }
    }
    switch (GetMessageBoxKind(m_nType))
    {
    case MSGBOX_TEXT_INPUT:
        if (m_szInput[0] && std::strlen(m_szInput) < 100 && m_pInputFont)
        {
            // The field follows the text at 16 pixels a line, the step SetText used for the
            // height: after two lines it stands at m_nY + 24 + 32 = m_nY + 56.
            m_pInputFont->m_fVisibleWidth = static_cast<float>(m_nWidth - 22);
            m_pInputFont->DrawText(static_cast<float>(m_nX + 20), static_cast<float>(m_nY + 24 + 16 * lineCount),
                                   kInputColour, MaskedInput().c_str());
        }
        break;
    case MSGBOX_NUMBER_INPUT:
        m_pManager->DrawImage(MSGBOX_IMAGE_NUMBER_FIELD, static_cast<float>(cx - 62), static_cast<float>(m_nY + 43));
        // The normal state gets no picture of its own here; hover and pressed are drawn over the
        // number field.
        if (m_nAllState == MSGBOX_BUTTON_HOVER || m_nAllState == MSGBOX_BUTTON_PRESSED)
            m_pManager->DrawImage(m_nAllState == MSGBOX_BUTTON_HOVER ? MSGBOX_IMAGE_ALL_OVER : MSGBOX_IMAGE_ALL_PUSH,
                                  static_cast<float>(cx + 28), static_cast<float>(m_nY + 44));
        if (m_szInput[0] && m_pNumberFont)
        {
            const size_t length = std::strlen(m_szInput);
            // Shows the last 11 characters at most, which is just enough for the largest int with
            // its caret, "2147483647_".
            const char* tail = m_szInput + (length > 11 ? length - 11 : 0);
            m_pNumberFont->DrawText(static_cast<float>(cx - 56), static_cast<float>(m_nY + 44), kInputColour, tail);
        }
        break;
    case MSGBOX_CHOICE:
    {
        const std::vector<std::string>& labels = m_pManager->GetChoices();
        // The count dates from SetText while the labels are read from the manager now, so the
        // index is checked against both.
        for (int k = 0; k < m_nChoiceCount && k < static_cast<int>(labels.size()); ++k)
        {
            const int row = k / 2;
            const int radioX = k % 2 == 0 ? m_nX + 25 : cx + 5;
            const float y = static_cast<float>(m_nY + 50 + 17 * row);
            m_pManager->DrawImage(k == m_nSelectedChoice ? MSGBOX_IMAGE_RADIO_ON : MSGBOX_IMAGE_RADIO_OFF,
                                  static_cast<float>(radioX), y);
            if (m_pChoiceFont)
                m_pChoiceFont->DrawText(static_cast<float>(radioX + 20), y, kMessageBoxTextColour,
                                        labels[k].c_str());
        }
        break;
    }
    default:
        break;
    }
    DrawButtons(cx);
    // The box whose field has the keyboard shows the input method's lines over its text.
    if (GetMessageBoxKind(m_nType) == MSGBOX_TEXT_INPUT && g_nTextInputOwner == kBoxTextOwner)
    {
        AppDrawImeCandidates(m_nX + 20, m_nY + 24);
        AppDrawImeLanguageName();
    }
}
