#pragma once
// One row per key the client knows: SDL's scancode, the PC set-1 scan code and extended flag
// that key messages carry in lParam, the virtual key of wParam and the DIK number of the keyboard
// snapshot. Internal to the platform.

#include <cstdint>
#include <span>

namespace orv::internal
{
struct KeyRow
{
    int sdlScancode;
    uint8_t scan;
    bool extended;
    uint8_t vk;           // as WM_KEYDOWN carries it (VK_SHIFT for either Shift)
    uint8_t sideVk;       // VK_LSHIFT and friends for GetAsyncKeyState; 0 when none
    uint8_t numLockOffVk; // keypad keys with Num Lock off; 0 when the same as vk
    uint8_t dik;
};

std::span<const KeyRow> KeyRows();
const KeyRow* FindKeyBySdlScancode(int sdlScancode);
const KeyRow* FindKeyByVk(int vk);
} // namespace orv::internal
