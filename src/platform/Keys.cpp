/*
 * Answers key-state queries from the shared Input() record and turns key events into queued
 * messages. The state functions read that record at the time of the call, while keybd_event and
 * TranslateMessage only post messages.
 */
#include "platform/Keys.h"
#include "platform/InputState.h"
#include "platform/KeyTable.h"
#include "platform/Messages.h"
#include "platform/PlatformInternal.h"

using orv::internal::Input;
using orv::internal::KeyRow;

SHORT GetAsyncKeyState(int vk)
{
    constexpr auto kDown = static_cast<SHORT>(0x8000);
    const auto& input = Input();
    switch (vk)
    {
    case VK_LBUTTON:
        return (input.buttons & MK_LBUTTON) ? kDown : 0;
    case VK_RBUTTON:
        return (input.buttons & MK_RBUTTON) ? kDown : 0;
    case VK_MBUTTON:
        return (input.buttons & MK_MBUTTON) ? kDown : 0;
    default:
        break;
    }
    for (const KeyRow& row : orv::internal::KeyRows())
    {
        // Several rows can answer to one virtual key, as both Shifts do for VK_SHIFT, so one held
        // row is enough. The sideVk test for 0 keeps rows without a side key from matching vk 0.
        if (input.keyDown[row.sdlScancode] &&
            (orv::internal::EffectiveVk(row) == vk || (row.sideVk && row.sideVk == vk)))
            return kDown;
    }
    return 0;
}

SHORT GetKeyState(int vk)
{
    const auto& input = Input();
    bool toggled = (vk == VK_CAPITAL && input.capsLockOn) || (vk == VK_NUMLOCK && input.numLockOn) ||
                   (vk == VK_SCROLL && input.scrollLockOn);
    // The high bit means held and the low bit toggled: Caps Lock on and pressed gives 0x8001.
    return static_cast<SHORT>(GetAsyncKeyState(vk) | (toggled ? 1 : 0));
}

void keybd_event(BYTE vk, BYTE scan, DWORD flags, uintptr_t)
{
    bool up = (flags & KEYEVENTF_KEYUP) != 0;
    // Repeat count 1, scan code from bit 16, extended flag in bit 24, and bits 30 and 31 for a
    // release. Releasing extended scan 0x1C gives 0xC11C0001.
    uint32_t bits = 1u | (uint32_t{scan} << 16) | ((flags & KEYEVENTF_EXTENDEDKEY) ? 1u << 24 : 0u) |
                    (up ? 0xC0000000u : 0u);
    orv::internal::PostInput(up ? WM_KEYUP : WM_KEYDOWN, vk, orv::internal::Bits(bits));
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg) return FALSE;
    if (msg->message == WM_KEYUP || msg->message == WM_SYSKEYDOWN || msg->message == WM_SYSKEYUP) return TRUE;
    if (msg->message != WM_KEYDOWN) return FALSE;
    WPARAM character = 0;
    switch (msg->wParam)
    {
    case VK_BACK:
        character = 8;
        break;
    case VK_TAB:
        character = 9;
        break;
    case VK_RETURN:
        character = 13;
        break;
    case VK_ESCAPE:
        character = 27;
        break;
    default:
        // Ctrl+letter becomes a control code, so Ctrl+C is 'C' - 'A' + 1 = 3.
        if (orv::internal::CtrlHeld() && msg->wParam >= 'A' && msg->wParam <= 'Z')
            character = msg->wParam - 'A' + 1;
        break;
    }
    // Goes to the front so that the character is read before keys already waiting.
    if (character)
        orv::internal::PostMessageFirst(MSG{msg->hwnd, WM_CHAR, character, msg->lParam, msg->time, msg->pt});
    return TRUE;
}

namespace orv
{
void GetKeyboardSnapshot(uint8_t state[256])
{
    for (int i = 0; i < 256; ++i) state[i] = 0;
    for (const KeyRow& row : internal::KeyRows())
        if (Input().keyDown[row.sdlScancode]) state[row.dik] = 0x80;
}
} // namespace orv
