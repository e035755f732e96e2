#pragma once
// The keyboard layouts the client can switch between, as Windows-shaped layout handles: the
// language id in the low word and the layout's device id in the high word (0xE0.. for a layout
// with an input method). The desktop offers its plain layout and, for Chinese, Japanese and
// Korean, its own input method (whose composition arrives through SDL's text-editing events).

#include "platform/Types.h"

#include <cstdint>
#include <string>
#include <vector>

using HKL = uintptr_t;

constexpr UINT KLF_REORDER = 0x0008;

// The current layout (the thread id is ignored: there is one input language for the whole
// client): the one last activated, else the desktop's plain layout, whose device id equals its
// language id.
HKL GetKeyboardLayout(DWORD threadId);
// Fills up to `count` layouts; the number of layouts there are.
UINT GetKeyboardLayoutList(int count, HKL* layouts);
// Makes the layout current and tells the main window (WM_INPUTLANGCHANGE, lParam the layout);
// the previous layout, or 0 for a layout the platform does not offer.
HKL ActivateKeyboardLayout(HKL layout, UINT flags);
// The name of the layout's input method in GBK, empty for a plain layout; the bytes written
// without the terminator (cut on a whole character to fit).
UINT ImmGetDescriptionA(HKL layout, char* description, UINT size);
BOOL ImmIsIME(HKL layout);

// The main window's input context. While it is detached the desktop's input method takes no key
// and no text arrives (SDL's text input is stopped), so that keys in flight never compose.
struct INPUT_CONTEXT;
using HIMC = INPUT_CONTEXT*;
// Null when the window has none attached.
HIMC ImmGetContext(HWND window);
// Attaches the context (null detaches it); the one attached before.
HIMC ImmAssociateContext(HWND window, HIMC context);
BOOL ImmReleaseContext(HWND window, HIMC context);

// The conversion and sentence modes of an input context: native conversion (1) and phrase
// prediction (8) while the client's text fields take native input, 0 and 0 for letters. The
// desktop's input method keeps modes of its own that the platform cannot set: these are what the
// client asked for, which the input-method indicator reads. A new context converts natively.
constexpr DWORD IME_CMODE_NATIVE = 0x0001;
constexpr DWORD IME_SMODE_PHRASEPREDICT = 0x0008;
BOOL ImmGetConversionStatus(HIMC context, DWORD* conversion, DWORD* sentence);
BOOL ImmSetConversionStatus(HIMC context, DWORD conversion, DWORD sentence);

namespace orv
{
struct KEYBOARD_LAYOUT_ENTRY
{
    HKL layout;
    std::string description; // GBK; empty for a plain layout
};
// Tests install the layouts a desktop would offer; an empty list returns to the desktop's own.
void SetKeyboardLayouts(std::vector<KEYBOARD_LAYOUT_ENTRY> layouts);
// The name the desktop's own input method goes by.
extern const char* const kPlatformInputMethodName;
} // namespace orv
