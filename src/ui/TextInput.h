#pragma once
// The application's text-input handler: keyboard text and input-method messages for the text
// fields of the interface.
// Least form until the interface framework is built: it takes no message.

#include "platform/Types.h"

// Which text input took the last keyboard or input-method text (4: the creation screen's name).
inline int g_nTextInputOwner = 0;

class CTextInput
{
public:
    // 2 when the message was consumed, 1 when not.
    int OnWindowMessage(HWND, UINT, WPARAM, LPARAM) { return 1; }
    // The command keys of a text field (key-down): 2 when consumed, 1 when not.
    int OnCommandKey(WPARAM) { return 1; }
};
