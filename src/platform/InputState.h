#pragma once
// The input state shared by the event translation, the key queries and the test injection.
// Internal to the platform; touched only by the thread that pumps the queue.

#include "platform/Types.h"

#include <cstdint>
#include <string>

namespace orv::internal
{
struct KeyRow;

constexpr int kScancodeCount = 512; // SDL_NUM_SCANCODES

struct Press
{
    int button = -1;
    uint32_t time = 0;
    POINT at{};
    bool wasDoubleClick = false;
};

struct InputState
{
    bool keyDown[kScancodeCount] = {}; // by SDL scancode
    bool capsLockOn = false;
    bool numLockOn = false;
    bool scrollLockOn = false;
    WPARAM buttons = 0; // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON
    POINT mouse{};      // client coordinates
    Press lastPress;
    std::string composition; // GBK
};

InputState& Input();
bool AltHeld();
bool CtrlHeld();
bool ShiftHeld();
// The virtual key a row's key reports now (keypad keys depend on Num Lock).
int EffectiveVk(const KeyRow& row);
// To the main window, or to no window before there is one.
void PostInput(UINT message, WPARAM wParam, LPARAM lParam);

// Key and mouse lParams are 32-bit values, never sign-extended.
inline LPARAM Bits(uint32_t value)
{
    return static_cast<LPARAM>(value);
}
} // namespace orv::internal
