// The application's handling of the main window's messages, before the frame's own.
#include "app/ClientApplication.h"
#include "app/ClientConnections.h"
#include "app/ClientInput.h"


#include "engine/ForceFeedback.h"
#include "engine/Keyboard.h"
#include "handlers/ServerHandlers.h"
#include "handlers/VoiceHandlers.h"
#include "platform/DebugOut.h"
#include "platform/KeyboardLayout.h"
#include "platform/Messages.h"
#include "platform/VoiceChild.h"
#include "ui/ImeContext.h"
#include "interface/Interface.h"
#include "faces/HudWindows.h"
#include "ui/UIWindow.h"

namespace
{
constexpr const char* kFontFaceName = "Tahoma";
} // namespace

// A message passes the fading overlay, the interface, the switch below, the input of the current
// game state and last the base frame. Each stage but the overlay can end the journey by returning
// 0 or reporting the message consumed.
LRESULT CClientApplication::MsgProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Cleared for each message, so that a mark left by the one before does not carry over.
    g_ImeContext.SetConsumed(FALSE);
    if (m_pFadingOverlay) m_pFadingOverlay->WndProc(msg, wParam, lParam);
    if (m_pInterface && m_pInterface->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return 0;

    switch (msg)
    {
    case WM_CREATE:
        g_ImeContext.OnInputLanguageChange(hWnd, 0, GetKeyboardLayout(0));
        m_strFontFaceName = kFontFaceName;
        break;
    case WM_SETFOCUS:
        if (CKeyboard* keyboard = GetKeyboard()) keyboard->SetEnabled(1);
        ClipCursorToWindow();
        // The controller may have been taken while the window had no focus.
        if (CForceFeedback* forces = GetForceFeedbackDevice(); IsJoystickEnabled() && forces)
        {
            if (forces->IsActive())
                forces->Start();
            else
                forces->SetRestartPending(1);
        }
        break;
    case WM_KILLFOCUS:
        if (CKeyboard* keyboard = GetKeyboard()) keyboard->SetEnabled(0);
        ClipCursorToWindowEx(FALSE);
        break;
    case WM_COPYDATA:
        // The block behind lParam is valid only while this message is handled, so whatever the
        // voice handler needs later has to be copied.
        if (lParam)
            m_pHandlers->Voice().OnVoIPMessage(wParam, *reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        break;
    case orv::WM_VOICE_CHILD_GONE:
        m_pHandlers->Voice().OnVoiceProgramGone(reinterpret_cast<HWND>(wParam));
        break;
    case WM_NOTIFY:
        return 0;
    case WM_IME_STARTCOMPOSITION:
        // The flag is set before the filter below, so it is kept even when the message itself is
        // then swallowed.
        g_ImeContext.m_bComposing = TRUE;
        [[fallthrough]];
    case WM_INPUTLANGCHANGE:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_NOTIFY:
        // Composition belongs to the chat line and the name input; nobody else may see it.
        if (!IsTextInputActive() && m_nGameState != GAME_STATE_CREATE) return 0;
        break;
    // lParam holds the flags for the IME windows to show; passing 0 clears them all, so the
    // default handling shows none.
    case WM_IME_SETCONTEXT:
        // The interface draws the composition and candidates itself.
        return DefWindowProc(hWnd, msg, wParam, 0);
    case WM_TIMER:
        if (wParam == TIMER_KEEP_ALIVE) m_pConnections->OnKeepAliveTimer();
        break;

    // Only messages without a case above are offered to the sockets.
    default:
        if (m_pConnections->OnSocketWindowMessage(msg, wParam, lParam)) return 0;
        break;
    }

    // States without an input handler of their own keep this value.
    int result = 1;
    switch (m_nGameState)
    {
    case GAME_STATE_FIELD:
    case GAME_STATE_SHOP:
        result = m_pInput->OnFieldInput(msg, wParam, lParam);
        break;
    case GAME_STATE_CITY:
        result = m_pInput->OnCityInput(msg, wParam, lParam);
        break;
    case GAME_STATE_CREATE:
        result = m_pInput->OnCreateNameInput(msg, wParam, lParam);
        break;
    default:
        break;
    }
    if (result == UI_MESSAGE_CONSUMED) return 0;
    // Messages that left the switch by a break, such as the focus changes, still reach the base
    // frame.
    return CD3DAppFrame::MsgProc(hWnd, msg, wParam, lParam);
}

