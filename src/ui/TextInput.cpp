#include "ui/TextInput.h"

#include "faces/UiServices.h"
#include "core/GbkText.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "platform/TextCodec.h"
#include "ui/ImeContext.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace
{
// The input methods the layout hot key cycles through, by their names; the plain layout (no name)
// always belongs. The desktop's own input method stands for the ones the client cannot name.
const std::array<std::string_view, 9> kAcceptedInputMethods = {
    "微软拼音输入法 3.0",   "微软拼音输入法 2003",  "王码五笔型输入法86版",
    "王码五笔型输入法98版", "智能ABC输入法 5.0 版", "搜狗拼音输入法",
    "紫光华宇拼音输入法V6.1", "万能五笔内置输入法",   orv::kPlatformInputMethodName,
};

bool IsAccepted(std::string_view description)
{
    if (description.empty()) return true;
    for (std::string_view name : kAcceptedInputMethods)
        if (name == description) return true;
    return false;
}

// The line's first line: up to the first line break.
std::string_view FirstInputLine(std::string_view text)
{
    return text.substr(0, text.find_first_of("\r\n"));
}

void PressKey(BYTE vk)
{
    keybd_event(vk, 0, KEYEVENTF_EXTENDEDKEY, 0);
}
} // namespace

CTextInput::CTextInput()
{
    BuildLayoutList();
}

CTextInput::~CTextInput()
{
    if (m_hDetachedContext) ImmAssociateContext(GetAppWindow(), m_hDetachedContext);
}

void CTextInput::BuildLayoutList()
{
    std::memset(m_Layouts, 0, sizeof(m_Layouts));
    m_AcceptedLayouts.clear();
    m_nPlainLayout = -1;
    m_nCurrentLayout = -1;
    m_hPlainLayout = 0;
    const UINT total = GetKeyboardLayoutList(TEXT_INPUT_MAX_LAYOUTS, m_Layouts);
    const int count = static_cast<int>(total < TEXT_INPUT_MAX_LAYOUTS ? total : TEXT_INPUT_MAX_LAYOUTS);
    for (int i = 0; i < count; ++i)
    {
        char description[256] = {};
        ImmGetDescriptionA(m_Layouts[i], description, sizeof(description));
        if (description[0] == '\0' && m_nPlainLayout < 0)
        {
            m_nPlainLayout = i;
            m_hPlainLayout = m_Layouts[i];
            m_nCurrentLayout = static_cast<int>(m_AcceptedLayouts.size());
        }
        if (IsAccepted(description)) m_AcceptedLayouts.push_back(m_Layouts[i]);
    }
}

int CTextInput::OnWindowMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_INPUTLANGCHANGE:
        g_ImeContext.SetShiftTapTime(0);
        LimitComposition();
        g_ImeContext.OnInputLanguageChange(window, wParam, static_cast<HKL>(lParam));
        OnInputLanguageChange(static_cast<HKL>(lParam));
        return 1;
    case WM_CHAR:
        g_ImeContext.OnChar(static_cast<BYTE>(wParam));
        LimitComposition();
        return 1;
    case WM_IME_STARTCOMPOSITION:
        g_ImeContext.m_bComposing = TRUE;
        g_ImeContext.SetConsumed(TRUE);
        return 2;
    case WM_IME_ENDCOMPOSITION:
        g_ImeContext.OnEndComposition();
        g_ImeContext.SetConsumed(TRUE);
        LimitComposition();
        return 2;
    case WM_IME_COMPOSITION:
        g_ImeContext.OnComposition(window, wParam, lParam);
        g_ImeContext.SetConsumed(TRUE);
        LimitComposition();
        return 2;
    case WM_IME_NOTIFY:
        if (g_ImeContext.MsgProc(window, wParam, lParam))
        {
            g_ImeContext.SetConsumed(TRUE);
            LimitComposition();
            return 2;
        }
        m_nMode = g_ImeContext.GetOpenState() != 0 ? MODE_NATIVE : MODE_ALPHANUMERIC;
        return 1;
    default:
        return 1;
    }
}

int CTextInput::OnImeCommand(HWND, UINT msg, WPARAM wParam, LPARAM lParam)
{
    g_ImeContext.NoteShiftTap(msg, wParam, lParam);
    return 1;
}

int CTextInput::GetPendingLength() const
{
    return static_cast<int>(g_ImeContext.m_strTypedText.size() + g_ImeContext.m_strComposition.size());
}

// The main window is not given the focus again here: it is the client's one window and holds the
// keys whenever the client is in front (the item shop's page opens in the desktop's browser), and
// asking the desktop for the focus would pull it from another program when a field closes while
// the player is away.
void CTextInput::EnableIme(BOOL on)
{
    m_bImeEnabled = on;
    const HWND window = GetAppWindow();
    if (on)
    {
        if (m_hDetachedContext)
        {
            ImmAssociateContext(window, m_hDetachedContext);
            m_hDetachedContext = nullptr;
        }
    }
    else if (!m_hDetachedContext)
    {
        if (HIMC context = ImmGetContext(window))
        {
            m_hDetachedContext = context;
            ImmAssociateContext(window, nullptr);
            ImmReleaseContext(window, context);
        }
    }
}

void CTextInput::ToggleImeMode(HWND window)
{
    const int open = g_ImeContext.GetOpenState() == 0 ? 1 : 0;
    g_ImeContext.SetOpenState(open);
    SetImeOpen(window, open ? TRUE : FALSE);
    m_nMode = open ? MODE_NATIVE : MODE_ALPHANUMERIC;
}

void CTextInput::SetImeOpen(HWND window, BOOL open)
{
    const HIMC context = ImmGetContext(window);
    if (!context) return;
    ImmSetConversionStatus(context, open ? IME_CMODE_NATIVE : 0, open ? IME_SMODE_PHRASEPREDICT : 0);
    ImmReleaseContext(window, context);
}

void CTextInput::ActivateNextLayout()
{
    m_nCurrentLayout = (m_nCurrentLayout + 1) % static_cast<int>(m_AcceptedLayouts.size());
    const HKL next = m_AcceptedLayouts[static_cast<size_t>(m_nCurrentLayout)];
    // Only a real change comes back as WM_INPUTLANGCHANGE, to be taken as this object's own.
    m_bOwnChange = ActivateKeyboardLayout(next, KLF_REORDER) != next ? TRUE : FALSE;
}

void CTextInput::NextKeyboardLayout()
{
    if (!m_AcceptedLayouts.empty()) ActivateNextLayout();
    g_ImeContext.SetShiftTapTime(0);
}

int CTextInput::OnInputLanguageChange(HKL)
{
    if (m_AcceptedLayouts.empty()) return 1;
    if (m_bOwnChange)
    {
        m_bOwnChange = FALSE;
        return 1;
    }
    ActivateNextLayout();
    return 0;
}

bool CTextInput::DropLastPendingCharacter()
{
    std::string& pending =
        g_ImeContext.m_strComposition.empty() ? g_ImeContext.m_strTypedText : g_ImeContext.m_strComposition;
    if (pending.empty()) return false;
    pending.resize(static_cast<size_t>(CharPrevA(pending.c_str(), pending.c_str() + pending.size()) - pending.c_str()));
    LimitComposition();
    return true;
}

void CTextInput::LimitComposition()
{
    const std::string& typed = g_ImeContext.m_strTypedText;
    const std::string& composition = g_ImeContext.m_strComposition;
    if (composition.size() > COMPOSITION_LIMIT) PressKey(VK_SPACE);
    if (typed.size() + composition.size() > TEXT_LIMIT) PressKey(VK_BACK);

    // The typed text may be a password: the joined copy gets one buffer, wiped before it is freed.
    std::string joined;
    joined.reserve(typed.size() + composition.size());
    joined.append(typed).append(composition);
    CopyGbkText(m_szBuffer, sizeof(m_szBuffer), FirstInputLine(joined));
    explicit_bzero(joined.data(), joined.size());
    m_nLength = static_cast<int>(std::strlen(m_szBuffer));
}
