#pragma once
// The keyboard layout in use, as a Windows-shaped layout handle: the language id in the low word
// and the layout's device id in the high word.

#include "platform/Types.h"

#include <cstdint>

using HKL = uintptr_t;

// The layout of the desktop's input language (the thread id is ignored: there is one input
// language for the whole client). The desktop names no input method, so the handle is that of a
// plain layout, whose device id equals its language id.
HKL GetKeyboardLayout(DWORD threadId);
