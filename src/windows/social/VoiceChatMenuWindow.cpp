/*
 * Runs the voice chat menu: picks a call kind by tab, takes a pilot's name or a group option, and
 * starts or offers the call. A button press only arms the menu; the release is what acts, through
 * OnRelease, which selects tabs and options or calls Confirm. Typed text goes through the shared
 * text input, and the target name is rebuilt from the input method's state after each text
 * message. Position, call kind, option and name are shared by drawing and input, while the game
 * around the menu is reached through the host alone.
 */
#include "windows/social/VoiceChatMenuWindow.h"

#include "core/GbkText.h"
#include "data/GameRules.h"
#include "faces/UiServices.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/ImeContext.h"
#include "ui/TextInput.h"
#include "ui/TextureFont.h"
#include "ui/UiPosition.h"
#include "windows/social/SocialImages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr const char* kVoiceMenuBackground = "VC_back";
// The tab row's picture by call kind: the row with that kind's column lit.
constexpr const char* kVoiceMenuTabs[] = {"1vs1", "squadc", "regic"};
constexpr const char* kVoiceMenuRadioOff = "radio_17b";
constexpr const char* kVoiceMenuRadioOn = "radio_17a";

// Three columns of 80 cover 240 pixels, but the inclusive tab row from 14 to 254 is 241 wide.
constexpr int kVoiceMenuTabColumnWidth = 80;
constexpr DWORD kVoiceMenuNameColour = 0x00FFFF;
constexpr DWORD kVoiceMenuNationColour = 0xFFF6;
constexpr DWORD kVoiceMenuCallColour = 0xFF;
constexpr int kVoiceMenuCloseSound = 89;
constexpr int kVoiceMenuTypingSound = 41;
// The scan-code word of a key the menu swallows, as the chat line's hot key would take it.
constexpr LPARAM kVoiceMenuSwallowedKey = 0x140001;

// Box texts of the running call, by the application's call kind (0 one-to-one, 1 formation, 2 guild).
constexpr const char* kVoiceMenuRunningCall[] = {"正在进行1:1语音通话 ", "正在进行编队语音通话", "正在进行军团语音通话"};

// Inclusive rectangle test, as the menu's controls are measured.
bool VoiceMenuHit(int px, int py, int left, int top, int right, int bottom)
{
    return px >= left && px <= right && py >= top && py <= bottom;
}

// The buffer holds 15 characters and the terminator; state 3 turns "shlaok0%d" into "shlaok03". A
// longer result would be cut short.
std::string VoiceMenuButtonImage(const char* pattern, int state)
{
    char name[16];
    std::snprintf(name, sizeof(name), pattern, state);
    return name;
}

bool IsVoiceMenuTextMessage(UINT msg)
{
    return msg == WM_CHAR || msg == WM_IME_STARTCOMPOSITION || msg == WM_IME_COMPOSITION ||
           msg == WM_IME_ENDCOMPOSITION || msg == WM_IME_NOTIFY || msg == WM_IME_SETCONTEXT;
}
} // namespace

// Half the menu's 305 by 181 is taken off the screen's middle: 1024 by 768 gives 360 and 294. The
// base stays fixed and dragging changes only the offsets. The picture set is made here, so the
// other methods use it without a null test.
CVoiceChatMenuWindow::CVoiceChatMenuWindow(IVoiceChatMenuHost* host)
    : m_pHost(host ? host : &GetClientVoiceChatMenuHost()),
      m_nBaseX(static_cast<int>(GetAppBackBufferWidth()) / 2 - 152),
      m_nBaseY(static_cast<int>(GetAppBackBufferHeight()) / 2 - 90),
      m_pImages(AddNewChild<CSocialImages>(*this))
{
}

CVoiceChatMenuWindow::~CVoiceChatMenuWindow() = default;

HRESULT CVoiceChatMenuWindow::InitDeviceObjects()
{
    m_pImages->Get(kVoiceMenuBackground);
    for (const char* tab : kVoiceMenuTabs) m_pImages->Get(tab);
    for (int state = 0; state < 4; ++state)
    {
        m_pImages->Get(VoiceMenuButtonImage("shlaok0%d", state));
        m_pImages->Get(VoiceMenuButtonImage("shmcan0%d", state));
    }
    m_pImages->Get(kVoiceMenuRadioOff);
    m_pImages->Get(kVoiceMenuRadioOn);
    if (!m_pFont) m_pFont = AddNewChild<CTextureFont>(GetAppFontFaceName(), 9, 4, 1, 256, 32, 0, 0);
    return CUIWindow::InitDeviceObjects();
}

void CVoiceChatMenuWindow::SetTargetName(const char* name)
{
    CopyGbkText(m_szTargetName, sizeof(m_szTargetName), name ? name : "");
}

void CVoiceChatMenuWindow::ClearTargetName()
{
    std::memset(m_szTargetName, 0, sizeof(m_szTargetName));
}

// The host's kinds start at 0 for one-to-one, one lower than CALL_KIND, so formation is 1 here and
// 2 in m_nCallKind. The range test guards the table index.
void CVoiceChatMenuWindow::ShowRunningCall()
{
    const int kind = Host().VoiceGroupKind();
    if (kind < 0 || kind > 2) return;
    Host().OpenMessageBox(kVoiceMenuRunningCall[kind], 65);
}

// True means the call was refused and the reason is already in the chat, so the caller just
// leaves. State 6 has its own text; other states but 0 use the caller's.
bool CVoiceChatMenuWindow::RefuseWhileCalling(const char* busyLine)
{
    const int state = Host().VoiceCallState();
    if (state == 0) return false;
    Host().AddSystemLine(state == 6 ? "无法通信状态" : busyLine, kVoiceMenuCallColour);
    return true;
}

// The result tells OnRelease whether to close the menu: after 0 it stays open, so the user can
// correct the entry or choose again.
int CVoiceChatMenuWindow::Confirm()
{
    IVoiceChatMenuHost& host = Host();
    const int state = host.VoiceCallState();
    switch (m_nCallKind)
    {
    case CALL_ONE_TO_ONE:
    {
        if (RefuseWhileCalling("通话中.")) return 0;
        if (m_szTargetName[0] == '\0')
        {
            host.OpenMessageBox("请输入要通话的ID", 86);
            return 0;
        }
        uint8_t influence = 0;
        // The pilot must be found in the current scene, since his influence is needed for the
        // match with the own one.
        if (!host.FindPilotInfluence(m_szTargetName, influence)) return 0;
        if (!IsInfluenceMatch(host.OwnInfluence(), influence, 1))
        {
            host.AddSystemLine("不可以选择不同的势力", kVoiceMenuNationColour);
            return 0;
        }
        host.RequestVoiceCall(m_szTargetName);
        // The menu closes after this, so the keyboard is given back here, and the input method is
        // switched off apart from it because SetTextFocus leaves it alone.
        host.SetTextFocus(false);
        host.DetachIme();
        return 1;
    }
    case CALL_FORMATION:
        if (state == 0)
        {
            // Option 0 means nothing is chosen yet; a group call needs 1 or 2 first.
            if (m_nGroupOption == 0)
            {
                host.OpenMessageBox("选择菜单", 87);
                return 0;
            }
            host.OpenMessageBox("要进行编队间的通话吗?", 51);
            // Nothing is sent from here: the box asks the user, and the pending mark records that
            // a call is being requested meanwhile.
            host.MarkVoiceCallPending();
            return 1;
        }
        // While a call runs, OK offers to end it only if it is flagged as the formation's and the
        // pilot is still in one. Otherwise the box just names the running call.
        if (host.IsFormationCallFlagged() && host.InFormation())
            host.OpenMessageBox("要结束编队间的通话吗?", 64);
        else
            ShowRunningCall();
        return 0;
    case CALL_GUILD:
        // Tested before the call state, so without a guild record that allows calls this tab
        // neither starts nor ends one.
        if (!host.GuildAllowsCall()) return 0;
        if (state != 0)
        {
            if (host.IsGuildCallFlagged() && host.InGuild())
                host.OpenMessageBox("要结束军团通话吗?", 63);
            else
                ShowRunningCall();
            return 0;
        }
        if (m_nGroupOption == 0)
        {
            host.OpenMessageBox("选择菜单", 87);
            return 0;
        }
        // The call state alone is not enough: a formation or guild flag that is still set also
        // blocks a new guild call and leads to the busy line below.
        if (host.InGuild() && !host.IsFormationCallFlagged() && !host.IsGuildCallFlagged())
        {
            host.OpenMessageBox("要进行军团通话吗?", 54);
            host.MarkVoiceCallPending();
            return 1;
        }
        host.AddSystemLine("正在通话中", kVoiceMenuCallColour);
        return 0;
    default:
        return 0;
    }
}

void CVoiceChatMenuWindow::Tick()
{
    // SetCallKind takes any number, so a kind of 5 becomes 3 here. Only the upper end is limited;
    // Render tests the range itself before it indexes the tab pictures.
    m_nCallKind = std::min(m_nCallKind, static_cast<int>(CALL_GUILD));
}

void CVoiceChatMenuWindow::Render()
{
    const int x = GetX(), y = GetY();
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    m_pImages->Draw(kVoiceMenuBackground, fx, fy);
    if (m_nCallKind >= CALL_ONE_TO_ONE && m_nCallKind <= CALL_GUILD)
        m_pImages->Draw(kVoiceMenuTabs[m_nCallKind - 1], fx + 14, fy + 28);
    // The name line owns the keyboard only while the menu is on top with the one-to-one tab.
    const bool typing = m_nCallKind == CALL_ONE_TO_ONE && Host().IsTopWindow();
    // Set on every draw, so the focus goes as soon as another tab is chosen or another window
    // comes to the top.
    Host().SetTextFocus(typing);
    if (typing && m_pFont)
    {
        // The underscore is a drawn cursor only and never becomes part of the stored name.
        const std::string line = std::string(m_szTargetName) + "_";
        m_pFont->DrawText(fx + 42, fy + 92, kVoiceMenuNameColour, line.c_str());
    }
    if (m_nCallKind > CALL_ONE_TO_ONE)
    {
        m_pImages->Draw(m_nGroupOption == 1 ? kVoiceMenuRadioOn : kVoiceMenuRadioOff, fx + 45, fy + 66);
        m_pImages->Draw(m_nGroupOption == 2 ? kVoiceMenuRadioOn : kVoiceMenuRadioOff, fx + 45, fy + 90);
    }
    m_pImages->Draw(VoiceMenuButtonImage("shlaok0%d", m_nOkState), fx + 210, fy + 148);
    m_pImages->Draw(VoiceMenuButtonImage("shmcan0%d", m_nCancelState), fx + 255, fy + 148);
}

int CVoiceChatMenuWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        return OnMouse(msg, lParam);
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
        {
            // Escape bypasses the release path, so it does that path's clearing itself. The text
            // lives both in the shared input and in the target name; if either stayed, the old
            // name could come back.
            Close();
            Host().ClearPendingText();
            ClearTargetName();
            return UI_MESSAGE_CONSUMED;
        }
        // Return is swallowed without calling Confirm, so a call is started by the OK button only.
        if (lParam == kVoiceMenuSwallowedKey || wParam == VK_RETURN) return UI_MESSAGE_CONSUMED;
        // The input sees the key, but it is still reported as not consumed, so other handlers get
        // it as well.
        if (Host().IsTopWindow())
            if (CTextInput* input = Host().TextInput()) input->OnImeCommand(GetAppWindow(), msg, wParam, lParam);
        return UI_MESSAGE_NOT_CONSUMED;
    default:
        if (IsVoiceMenuTextMessage(msg) && Host().IsTopWindow()) return OnTextMessage(msg, wParam, lParam);
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

// The input must handle the message first, because the name is then rebuilt from the composition
// and typed text it leaves behind. The name is replaced as a whole, not appended to.
int CVoiceChatMenuWindow::OnTextMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    Host().PlaySound(kVoiceMenuTypingSound);
    CTextInput* input = Host().TextInput();
    if (input) input->OnWindowMessage(GetAppWindow(), msg, wParam, lParam);
    // A name holds 19 bytes: what the typed text adds past them is taken back out of it at once,
    // as the chat line does, which leaves what a pressed backspace would. No space is pressed
    // after a long result: here it would do nothing. The desktop's input method commits its text
    // by itself, and a pressed key comes back as a key-down with no character and no scan code,
    // which the menu hands on to windows and keys that have no use for it.
    std::string& typed = g_ImeContext.m_strTypedText;
    bool trimmed = false;
    // Each pass drops one whole character, so a two-byte one is never split: 20 typed bytes ending
    // in such a character become 18. Only typed text is cut, and the empty test ends the loop when
    // the composition alone is too long; SetTargetName then limits the copy.
    while (!typed.empty() && g_ImeContext.m_strComposition.size() + typed.size() >= NAME_SIZE)
    {
        typed.resize(GbkLastCharStart(typed));
        trimmed = true;
    }
    if (trimmed && input) input->LimitComposition();
    const std::string joined = g_ImeContext.m_strComposition + typed;
    // Deleting the last character ends here, and the stored name has to go with it.
    if (joined.empty())
    {
        ClearTargetName();
        return UI_MESSAGE_CONSUMED;
    }
    SetTargetName(joined.c_str());
    if (input) input->m_nLength = static_cast<int>(std::strlen(m_szTargetName)) + 1;
    return UI_MESSAGE_CONSUMED;
}

// Resets the tab but not the option, name, focus or button looks; callers that need those reset do
// it themselves.
void CVoiceChatMenuWindow::Close()
{
    m_nCallKind = CALL_NONE;
    Host().SetMenuOpen(false);
}

void CVoiceChatMenuWindow::SelectColumn(int px)
{
    // A click 85 pixels into the row gives 85 / 80 = 1, which is kind 2, the formation.
    const int column = (px - GetX() - 14) / kVoiceMenuTabColumnWidth;
    // Column c is call kind c + 1; the row's last pixel gives a fourth column, which no kind answers.
    const int kind = column + 1;
    if (kind < CALL_ONE_TO_ONE || kind > CALL_GUILD) return;
    // A refused tab leaves the former kind in place, though OnRelease has already cleared the
    // group option.
    if (kind == CALL_FORMATION && !Host().InFormation()) return;
    if (kind == CALL_GUILD && !Host().InGuild()) return;
    m_nCallKind = kind;
}

// Runs only when the press before it hit a control, but acts on whatever lies under the release
// point. The areas do not overlap, so at most one of the tests takes effect.
void CVoiceChatMenuWindow::OnRelease(int px, int py)
{
    const int x = GetX(), y = GetY();
    if (VoiceMenuHit(px, py, x + 14, y + 28, x + 254, y + 41))
    {
        // The option belongs to one group kind, so any click on the tab row drops it and the user
        // has to choose again.
        m_nGroupOption = 0;
        SelectColumn(px);
    }
    if (m_nCallKind > CALL_ONE_TO_ONE && VoiceMenuHit(px, py, x + 45, y + 70, x + 208, y + 84)) m_nGroupOption = 1;
    if (m_nCallKind > CALL_ONE_TO_ONE && VoiceMenuHit(px, py, x + 45, y + 95, x + 208, y + 109)) m_nGroupOption = 2;
    // The hit test comes first, so Confirm, which opens boxes and sends requests, runs only for a
    // release on OK.
    if (VoiceMenuHit(px, py, x + 210, y + 148, x + 248, y + 165) && Confirm() == 1)
    {
        m_nOkState = BUTTON_NORMAL;
        Close();
    }
    if (VoiceMenuHit(px, py, x + 255, y + 148, x + 293, y + 165))
    {
        // The press left the button in its pressed look; without this the menu would show it so
        // when opened again.
        m_nCancelState = BUTTON_NORMAL;
        Close();
        Host().SetTextFocus(false);
        Host().PlaySound(kVoiceMenuCloseSound);
    }
    if (VoiceMenuHit(px, py, x + 283, y, x + 300, y + 19))
    {
        Close();
        Host().PlaySound(kVoiceMenuCloseSound);
    }
}

int CVoiceChatMenuWindow::OnMouse(UINT msg, LPARAM lParam)
{
    // The signed casts keep points left of or above the window negative: 0xFFFF becomes -1, not
    // 65535.
    POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    AdjustUiPosition(&point);
    const int px = point.x, py = point.y;
    const int x = GetX(), y = GetY();
    const bool overOk = VoiceMenuHit(px, py, x + 210, y + 148, x + 248, y + 165);
    const bool overCancel = VoiceMenuHit(px, py, x + 255, y + 148, x + 293, y + 165);
    switch (msg)
    {
    case WM_MOUSEMOVE:
        m_nOkState = overOk ? BUTTON_POINTED : BUTTON_NORMAL;
        m_nCancelState = overCancel ? BUTTON_POINTED : BUTTON_NORMAL;
        if (m_bDragging)
        {
            // Each move adds the step since the last one, so the last point must be updated too:
            // from 400 to 410 the offset grows by 10, and without the update the same step would
            // count again.
            m_nOffsetX += px - m_nLastDragX;
            m_nOffsetY += py - m_nLastDragY;
            m_nLastDragX = px;
            m_nLastDragY = py;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
    {
        if (VoiceMenuHit(px, py, x, y, x + m_pImages->Width(kVoiceMenuBackground),
                         y + m_pImages->Height(kVoiceMenuBackground)))
            Host().BringToFront();
        // The two option rows exist only for group calls, so on the one-to-one tab a press there
        // arms nothing.
        const bool groupKind = m_nCallKind > CALL_ONE_TO_ONE;
        if (VoiceMenuHit(px, py, x + 14, y + 28, x + 254, y + 41) ||
            (groupKind && VoiceMenuHit(px, py, x + 45, y + 70, x + 208, y + 84)) ||
            (groupKind && VoiceMenuHit(px, py, x + 45, y + 95, x + 208, y + 109)) ||
            VoiceMenuHit(px, py, x + 283, y, x + 300, y + 19))
            m_bPressed = true;
        if (overOk)
        {
            m_bPressed = true;
            m_nOkState = BUTTON_PRESSED;
        }
        if (overCancel)
        {
            m_bPressed = true;
            m_nCancelState = BUTTON_PRESSED;
        }
        // The close box lies within this strip, so a press on it both arms the menu and starts a
        // drag.
        if (VoiceMenuHit(px, py, x, y, x + WIDTH, y + 19))
        {
            if (!m_bDragging)
            {
                m_nLastDragX = px;
                m_nLastDragY = py;
            }
            m_bDragging = true;
        }
        return VoiceMenuHit(px, py, x, y, x + WIDTH, y + HEIGHT) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    default:
        m_bDragging = false;
        // A release that no armed press preceded only ends the drag and is left to others, so the
        // typed name survives moving the menu by its title.
        if (!m_bPressed) return UI_MESSAGE_NOT_CONSUMED;
        m_bPressed = false;
        OnRelease(px, py);
        // The clearing must follow OnRelease, because Confirm still reads the name. It happens
        // after every armed release, even one that leaves the menu open. The input method comes
        // last, so it follows whatever focus the release has left.
        Host().ClearPendingText();
        ClearTargetName();
        Host().ApplyImeFromFocus();
        return UI_MESSAGE_CONSUMED;
    }
}
