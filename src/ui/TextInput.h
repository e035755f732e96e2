#pragma once
// The application's text-input handler: keyboard text and input-method messages for the text
// fields of the interface.
// Least form until the interface framework is built: it takes no message.

#include "platform/Types.h"

class CTextInput
{
public:
    // 2 when the message was consumed, 1 when not.
    int OnWindowMessage(HWND, UINT, WPARAM, LPARAM) { return 1; }
};
