/*
 * Holds one fixed table that ties each supported key's SDL scancode to its Windows codes: keyboard
 * scan code, extended flag, virtual key and DirectInput number. The translation and the injection
 * look rows up by SDL scancode, and a virtual key can be looked up the other way; a missing row
 * means the client has no code for that key. Both searches run from the top and stop at the first
 * match, so the order of the rows decides which of two keys with the same virtual key is found.
 * The table is constant, so lookups need no set-up and change nothing.
 */
#include "platform/KeyTable.h"
#include "platform/Keys.h"

#include <SDL_scancode.h>

#include <algorithm>

namespace orv::internal
{
namespace
{
// Names the extended flag in the rows below, where it tells apart keys that share a scan code:
// 0x47 is keypad 7 without it and Home with it. TranslateKey puts it in bit 24 of the key message.
// After the scan code and this flag come the virtual key, its left or right variant (0 for none),
// the virtual key while Num Lock is off (0 for no change) and the DIK number, which for Home is
// 0x47 + 0x80 = 0xC7.
constexpr bool kExt = true;

// DIK numbers are the set-1 scan codes, with 0x80 added for extended keys (Pause and Num Lock
// being the exceptions the other way round).
constexpr KeyRow kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, false, VK_ESCAPE, 0, 0, 0x01},
    {SDL_SCANCODE_1, 0x02, false, '1', 0, 0, 0x02},
    {SDL_SCANCODE_2, 0x03, false, '2', 0, 0, 0x03},
    {SDL_SCANCODE_3, 0x04, false, '3', 0, 0, 0x04},
    {SDL_SCANCODE_4, 0x05, false, '4', 0, 0, 0x05},
    {SDL_SCANCODE_5, 0x06, false, '5', 0, 0, 0x06},
    {SDL_SCANCODE_6, 0x07, false, '6', 0, 0, 0x07},
    {SDL_SCANCODE_7, 0x08, false, '7', 0, 0, 0x08},
    {SDL_SCANCODE_8, 0x09, false, '8', 0, 0, 0x09},
    {SDL_SCANCODE_9, 0x0A, false, '9', 0, 0, 0x0A},
    {SDL_SCANCODE_0, 0x0B, false, '0', 0, 0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C, false, VK_OEM_MINUS, 0, 0, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D, false, VK_OEM_PLUS, 0, 0, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E, false, VK_BACK, 0, 0, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F, false, VK_TAB, 0, 0, 0x0F},
    {SDL_SCANCODE_Q, 0x10, false, 'Q', 0, 0, 0x10},
    {SDL_SCANCODE_W, 0x11, false, 'W', 0, 0, 0x11},
    {SDL_SCANCODE_E, 0x12, false, 'E', 0, 0, 0x12},
    {SDL_SCANCODE_R, 0x13, false, 'R', 0, 0, 0x13},
    {SDL_SCANCODE_T, 0x14, false, 'T', 0, 0, 0x14},
    {SDL_SCANCODE_Y, 0x15, false, 'Y', 0, 0, 0x15},
    {SDL_SCANCODE_U, 0x16, false, 'U', 0, 0, 0x16},
    {SDL_SCANCODE_I, 0x17, false, 'I', 0, 0, 0x17},
    {SDL_SCANCODE_O, 0x18, false, 'O', 0, 0, 0x18},
    {SDL_SCANCODE_P, 0x19, false, 'P', 0, 0, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, false, VK_OEM_4, 0, 0, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, false, VK_OEM_6, 0, 0, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C, false, VK_RETURN, 0, 0, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D, false, VK_CONTROL, VK_LCONTROL, 0, 0x1D},
    {SDL_SCANCODE_A, 0x1E, false, 'A', 0, 0, 0x1E},
    {SDL_SCANCODE_S, 0x1F, false, 'S', 0, 0, 0x1F},
    {SDL_SCANCODE_D, 0x20, false, 'D', 0, 0, 0x20},
    {SDL_SCANCODE_F, 0x21, false, 'F', 0, 0, 0x21},
    {SDL_SCANCODE_G, 0x22, false, 'G', 0, 0, 0x22},
    {SDL_SCANCODE_H, 0x23, false, 'H', 0, 0, 0x23},
    {SDL_SCANCODE_J, 0x24, false, 'J', 0, 0, 0x24},
    {SDL_SCANCODE_K, 0x25, false, 'K', 0, 0, 0x25},
    {SDL_SCANCODE_L, 0x26, false, 'L', 0, 0, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27, false, VK_OEM_1, 0, 0, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28, false, VK_OEM_7, 0, 0, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29, false, VK_OEM_3, 0, 0, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A, false, VK_SHIFT, VK_LSHIFT, 0, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B, false, VK_OEM_5, 0, 0, 0x2B},
    {SDL_SCANCODE_Z, 0x2C, false, 'Z', 0, 0, 0x2C},
    {SDL_SCANCODE_X, 0x2D, false, 'X', 0, 0, 0x2D},
    {SDL_SCANCODE_C, 0x2E, false, 'C', 0, 0, 0x2E},
    {SDL_SCANCODE_V, 0x2F, false, 'V', 0, 0, 0x2F},
    {SDL_SCANCODE_B, 0x30, false, 'B', 0, 0, 0x30},
    {SDL_SCANCODE_N, 0x31, false, 'N', 0, 0, 0x31},
    {SDL_SCANCODE_M, 0x32, false, 'M', 0, 0, 0x32},
    {SDL_SCANCODE_COMMA, 0x33, false, VK_OEM_COMMA, 0, 0, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34, false, VK_OEM_PERIOD, 0, 0, 0x34},
    {SDL_SCANCODE_SLASH, 0x35, false, VK_OEM_2, 0, 0, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36, false, VK_SHIFT, VK_RSHIFT, 0, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, false, VK_MULTIPLY, 0, 0, 0x37},
    {SDL_SCANCODE_LALT, 0x38, false, VK_MENU, VK_LMENU, 0, 0x38},
    {SDL_SCANCODE_SPACE, 0x39, false, VK_SPACE, 0, 0, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, false, VK_CAPITAL, 0, 0, 0x3A},
    {SDL_SCANCODE_F1, 0x3B, false, VK_F1, 0, 0, 0x3B},
    {SDL_SCANCODE_F2, 0x3C, false, VK_F2, 0, 0, 0x3C},
    {SDL_SCANCODE_F3, 0x3D, false, VK_F3, 0, 0, 0x3D},
    {SDL_SCANCODE_F4, 0x3E, false, VK_F4, 0, 0, 0x3E},
    {SDL_SCANCODE_F5, 0x3F, false, VK_F5, 0, 0, 0x3F},
    {SDL_SCANCODE_F6, 0x40, false, VK_F6, 0, 0, 0x40},
    {SDL_SCANCODE_F7, 0x41, false, VK_F7, 0, 0, 0x41},
    {SDL_SCANCODE_F8, 0x42, false, VK_F8, 0, 0, 0x42},
    {SDL_SCANCODE_F9, 0x43, false, VK_F9, 0, 0, 0x43},
    {SDL_SCANCODE_F10, 0x44, false, VK_F10, 0, 0, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, kExt, VK_NUMLOCK, 0, 0, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, false, VK_SCROLL, 0, 0, 0x46},
    {SDL_SCANCODE_KP_7, 0x47, false, VK_NUMPAD7, 0, VK_HOME, 0x47},
    {SDL_SCANCODE_KP_8, 0x48, false, VK_NUMPAD8, 0, VK_UP, 0x48},
    {SDL_SCANCODE_KP_9, 0x49, false, VK_NUMPAD9, 0, VK_PRIOR, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A, false, VK_SUBTRACT, 0, 0, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B, false, VK_NUMPAD4, 0, VK_LEFT, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C, false, VK_NUMPAD5, 0, VK_CLEAR, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D, false, VK_NUMPAD6, 0, VK_RIGHT, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E, false, VK_ADD, 0, 0, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F, false, VK_NUMPAD1, 0, VK_END, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50, false, VK_NUMPAD2, 0, VK_DOWN, 0x50},
    {SDL_SCANCODE_KP_3, 0x51, false, VK_NUMPAD3, 0, VK_NEXT, 0x51},
    {SDL_SCANCODE_KP_0, 0x52, false, VK_NUMPAD0, 0, VK_INSERT, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53, false, VK_DECIMAL, 0, VK_DELETE, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, false, VK_OEM_102, 0, 0, 0x56},
    {SDL_SCANCODE_F11, 0x57, false, VK_F11, 0, 0, 0x57},
    {SDL_SCANCODE_F12, 0x58, false, VK_F12, 0, 0, 0x58},
    {SDL_SCANCODE_KP_ENTER, 0x1C, kExt, VK_RETURN, 0, 0, 0x9C},
    {SDL_SCANCODE_RCTRL, 0x1D, kExt, VK_CONTROL, VK_RCONTROL, 0, 0x9D},
    {SDL_SCANCODE_KP_DIVIDE, 0x35, kExt, VK_DIVIDE, 0, 0, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0x37, kExt, VK_SNAPSHOT, 0, 0, 0xB7},
    {SDL_SCANCODE_RALT, 0x38, kExt, VK_MENU, VK_RMENU, 0, 0xB8},
    {SDL_SCANCODE_PAUSE, 0x45, false, VK_PAUSE, 0, 0, 0xC5},
    {SDL_SCANCODE_HOME, 0x47, kExt, VK_HOME, 0, 0, 0xC7},
    {SDL_SCANCODE_UP, 0x48, kExt, VK_UP, 0, 0, 0xC8},
    {SDL_SCANCODE_PAGEUP, 0x49, kExt, VK_PRIOR, 0, 0, 0xC9},
    {SDL_SCANCODE_LEFT, 0x4B, kExt, VK_LEFT, 0, 0, 0xCB},
    {SDL_SCANCODE_RIGHT, 0x4D, kExt, VK_RIGHT, 0, 0, 0xCD},
    {SDL_SCANCODE_END, 0x4F, kExt, VK_END, 0, 0, 0xCF},
    {SDL_SCANCODE_DOWN, 0x50, kExt, VK_DOWN, 0, 0, 0xD0},
    {SDL_SCANCODE_PAGEDOWN, 0x51, kExt, VK_NEXT, 0, 0, 0xD1},
    {SDL_SCANCODE_INSERT, 0x52, kExt, VK_INSERT, 0, 0, 0xD2},
    {SDL_SCANCODE_DELETE, 0x53, kExt, VK_DELETE, 0, 0, 0xD3},
    {SDL_SCANCODE_LGUI, 0x5B, kExt, VK_LWIN, 0, 0, 0xDB},
    {SDL_SCANCODE_RGUI, 0x5C, kExt, VK_RWIN, 0, 0, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0x5D, kExt, VK_APPS, 0, 0, 0xDD},
};
} // namespace

// The span views the table itself, in the order of its rows, and stays valid for the whole run.
std::span<const KeyRow> KeyRows()
{
    return kKeys;
}

// Each scancode has at most one row, so the order does not matter here. A key without a row, such
// as F13, gives null; TranslateKey then drops the event and InjectKey returns false.
const KeyRow* FindKeyBySdlScancode(int sdlScancode)
{
    auto found = std::find_if(std::begin(kKeys), std::end(kKeys),
                              [&](const KeyRow& row) { return row.sdlScancode == sdlScancode; });
    // The array's iterators are plain pointers, so the result points at the row in the table, and
    // callers need not free or copy it.
    return found == std::end(kKeys) ? nullptr : found;
}

// Takes general and sided codes. VK_CONTROL finds left Ctrl, whose row comes before right Ctrl,
// and VK_RCONTROL finds the right one; VK_RETURN finds the main Enter key, not the keypad's.
// Moving rows can change these answers.
const KeyRow* FindKeyByVk(int vk)
{
    // The codes for Num Lock off are not compared, so VK_HOME finds the Home key, not keypad 7.
    // Testing sideVk for zero matters when vk is 0, which would otherwise match the first row,
    // Escape, through its empty sideVk; as it is, 0 finds nothing.
    auto found =
        std::find_if(std::begin(kKeys), std::end(kKeys),
                     [&](const KeyRow& row) { return row.vk == vk || (row.sideVk && row.sideVk == vk); });
    return found == std::end(kKeys) ? nullptr : found;
}
} // namespace orv::internal
