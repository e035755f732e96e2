#pragma once
// The input-method context of the main window: composition and result texts, the candidate list
// and the keyboard layouts.
// Least form until the interface framework is built: no input method is attached, so it never
// consumes a message.

#include "platform/Types.h"

class CImeContext
{
public:
    // Set by the context when it consumed the message being handled; the application clears it
    // before each message.
    BOOL m_bConsumed = FALSE;
    BOOL m_bComposing = FALSE;
};

inline CImeContext g_ImeContext;
