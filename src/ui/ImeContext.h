#pragma once
// The input-method context of the main window: composition and result texts, the candidate list
// and the keyboard layouts.
// Least form until the interface framework is built: no input method is attached, so it never
// consumes a message.

#include "platform/KeyboardLayout.h"
#include "platform/Types.h"

#include <string>
#include <vector>

class CImeContext
{
public:
    // Set by the context when it consumed the message being handled; the application clears it
    // before each message.
    BOOL m_bConsumed = FALSE;
    BOOL m_bComposing = FALSE;
    // Texts in the current code page. The committed results and the characters typed outside the input
    // method, in order.
    std::string m_strTypedText;
    // The composition in progress.
    std::string m_strComposition;

    // Takes a new keyboard layout (the real one also reads its language, code page and input
    // method).
    void OnInputLanguageChange(HWND, HKL layout) { m_hKeyboardLayout = layout; }
    HKL m_hKeyboardLayout = 0;
    // The request for the next keyboard layout: when the left Shift was tapped (timeGetTime), 0 for
    // none.
    DWORD m_dwShiftTapTime = 0;

    // Application services.
    // The candidate texts of the open candidate list, in the order shown.
    std::vector<std::string> m_Candidates;
    // Cancels the composition of the window's context, sets an empty one and closes the candidate
    // list (least form: counts and empties the composition and the candidates).
    void CancelComposition(HWND)
    {
        ++m_nCompositionCancels;
        m_strComposition.clear();
        m_Candidates.clear();
        m_bComposing = FALSE;
    }
    // Empties the texts and the lists.
    void ClearAll()
    {
        m_strTypedText.clear();
        m_strComposition.clear();
        m_Candidates.clear();
    }
    int m_nCompositionCancels = 0;
};

inline CImeContext g_ImeContext;
