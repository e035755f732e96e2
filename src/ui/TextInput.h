#pragma once
// The application's text-input handler: keyboard text and input-method messages for the text
// fields of the interface.
// Least form until the interface framework is built: it takes no message.

#include "platform/KeyboardLayout.h"
#include "platform/Types.h"
#include "ui/ImeContext.h"

#include <vector>

// Which text input took the last keyboard or input-method text (4: the creation screen's name).
inline int g_nTextInputOwner = 0;

constexpr int TEXT_INPUT_BUFFER_SIZE = 1024;

class CTextInput
{
public:
    // 2 when the message was consumed, 1 when not.
    int OnWindowMessage(HWND, UINT, WPARAM, LPARAM) { return 1; }
    // Key-downs for the input-method context (the command keys of a text field): 2 when consumed,
    // 1 when not.
    int OnImeCommand(WPARAM) { return 1; }

    // The text being typed, shared by every text field: the field with the keyboard copies it.
    char* GetBuffer() { return m_szBuffer; }
    // Bytes of the composition still pending in the input method.
    int GetPendingLength() const { return static_cast<int>(g_ImeContext.m_strComposition.size()); }
    int m_nLength = 0;
    char m_szBuffer[TEXT_INPUT_BUFFER_SIZE] = {};

    // Attaches (on) or detaches the main window's input method (the real one also gives the main
    // window the keyboard focus).
    void EnableIme(BOOL on) { m_bImeEnabled = on; }
    BOOL m_bImeEnabled = FALSE;

    // Activates the next accepted layout, wrapping to the first, and clears the context's
    // request for it.
    void NextKeyboardLayout()
    {
        if (!m_AcceptedLayouts.empty())
        {
            m_nCurrentLayout = (m_nCurrentLayout + 1) % static_cast<int>(m_AcceptedLayouts.size());
            m_hActiveLayout = m_AcceptedLayouts[m_nCurrentLayout];
        }
        g_ImeContext.m_dwShiftTapTime = 0;
    }
    // The layouts of the input methods the client accepts, and the one in use (-1: none yet).
    std::vector<HKL> m_AcceptedLayouts;
    int m_nCurrentLayout = -1;
    HKL m_hActiveLayout = 0;

    // Application services.
    // The chat line being typed and the second input word, emptied with the edit text.
    static constexpr int CHAT_TEXT_SIZE = 100;
    char m_szChatText[CHAT_TEXT_SIZE] = {};
    int m_nInputWord2 = 0;
};
