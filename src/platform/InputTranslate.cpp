/*
 * Turns SDL events into the window messages a Windows program expects and posts them to the main
 * window. PumpSdlEvents drains SDL's queue into TranslateSdlEvent, which picks a handler by event
 * type; injected events can enter at the same point. The handlers keep g_input up to date and
 * build the messages from it, so modifier flags, double clicks, wheel positions and composition
 * framing depend on what came before. Key and button state is changed before the message is put
 * together, which therefore describes the keyboard and mouse as they are after the event.
 */
#include "platform/Cursor.h"
#include "platform/InputState.h"
#include "platform/InputTranslate.h"
#include "platform/KeyTable.h"
#include "platform/Keys.h"
#include "platform/PlatformInternal.h"
#include "platform/TextCodec.h"
#include "platform/Window.h"

#include <SDL.h>

#include <cstdlib>

namespace orv::internal
{
// keyDown is indexed by scancode without a range check, so its size must match SDL's count.
static_assert(kScancodeCount == SDL_NUM_SCANCODES);

namespace
{
struct ButtonMessages
{
    WPARAM flag;
    UINT down;
    UINT up;
    UINT doubleClick;
};

constexpr ButtonMessages kButtons[] = {
    {MK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
    {MK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
    {MK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK},
};

InputState g_input;

bool Held(SDL_Scancode scancode)
{
    return g_input.keyDown[scancode];
}

// Going through int16_t keeps the low 16 bits of a negative coordinate: x = -1, just left of the
// client area, becomes 0xFFFF, which a receiver reads back as a signed word.
LPARAM PackPoint(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<int16_t>(x)), static_cast<WORD>(static_cast<int16_t>(y)));
}

WPARAM MouseKeyFlags()
{
    return g_input.buttons | (ShiftHeld() ? MK_SHIFT : 0) | (CtrlHeld() ? MK_CONTROL : 0);
}

void TranslateKey(const SDL_KeyboardEvent& key)
{
    const KeyRow* row = FindKeyBySdlScancode(key.keysym.scancode);
    if (!row) return;
    bool down = key.type == SDL_KEYDOWN;
    bool wasDown = g_input.keyDown[key.keysym.scancode];
    // Set before the modifier tests below: a press of Alt already counts as Alt held, while its
    // release, with the other Alt up, does not and is a system key only through the VK_MENU test.
    g_input.keyDown[key.keysym.scancode] = down;
    g_input.capsLockOn = (key.keysym.mod & KMOD_CAPS) != 0;
    g_input.numLockOn = (key.keysym.mod & KMOD_NUM) != 0;
    // The other two locks are copied from SDL's bits, but this one is tracked here; wasDown keeps
    // auto-repeat from toggling it.
    if (down && !wasDown && row->vk == VK_SCROLL) g_input.scrollLockOn = !g_input.scrollLockOn;

    int vk = EffectiveVk(*row);
    bool alt = AltHeld();
    // Alt combinations and F10 go to the system keys, unless Ctrl makes Alt the AltGr shift.
    bool system = !CtrlHeld() && (alt || vk == VK_F10 || vk == VK_MENU);
    bool previous = down ? (key.repeat != 0 || wasDown) : true;
    // Repeat count 1, then the scan code and the extended, Alt, previous-state and release bits.
    // Releasing the left arrow (scan 0x4B, extended) gives 0xC14B0001.
    uint32_t bits = 1u | (uint32_t{row->scan} << 16) | (row->extended ? 1u << 24 : 0u) |
                    (system && alt ? 1u << 29 : 0u) | (previous ? 1u << 30 : 0u) | (down ? 0u : 1u << 31);
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    PostInput(message, static_cast<WPARAM>(vk), Bits(bits));
}

void TranslateText(const char* utf8)
{
    // Ctrl and Alt combinations make control characters or system keys, never text.
    if (CtrlHeld() || Held(SDL_SCANCODE_LALT)) return;
    // A two-byte GBK character goes out as two messages, lead byte first: U+4E2D sends 0xD6, then
    // 0xD0. The unsigned type keeps such bytes from turning negative in wParam.
    for (unsigned char byte : Utf8ToGbk(utf8)) PostInput(WM_CHAR, byte, 1);
}

// A composition is framed as the input method frames it: a start before its first text, an end
// once its text is gone (committed or cancelled).
void TranslateEditing(const char* utf8)
{
    const bool wasComposing = !g_input.composition.empty();
    // Stored before the posts, since the messages carry no text and their reader fetches it from
    // here. Going from nothing to "ni" posts start and composition; going back to nothing posts
    // composition and end.
    g_input.composition = Utf8ToGbk(utf8);
    const bool composing = !g_input.composition.empty();
    if (!wasComposing && !composing) return;
    if (!wasComposing) PostInput(WM_IME_STARTCOMPOSITION, 0, 0);
    PostInput(WM_IME_COMPOSITION, 0, GCS_COMPSTR);
    if (!composing) PostInput(WM_IME_ENDCOMPOSITION, 0, 0);
}

void TranslateButton(int button, bool down, int x, int y, uint32_t time)
{
    const ButtonMessages& messages = kButtons[button];
    g_input.mouse = POINT{x, y};
    if (!down)
    {
        // Cleared before MouseKeyFlags, so an up message no longer shows its own button, while a
        // down message does.
        g_input.buttons &= ~messages.flag;
        PostInput(messages.up, MouseKeyFlags(), PackPoint(x, y));
        return;
    }
    g_input.buttons |= messages.flag;
    const Press& last = g_input.lastPress;
    // A third press after a double click starts a new pair.
    bool doubleClick = last.button == button && !last.wasDoubleClick && time - last.time <= kDoubleClickMs &&
                       std::abs(x - last.at.x) <= kDoubleClickDistance &&
                       std::abs(y - last.at.y) <= kDoubleClickDistance;
    // Stored only after the comparison, because last refers to this same object. Presses in one
    // spot at 1000, 1300 and 1500 ms post down, double click, down; the initial button of -1
    // matches no first press.
    g_input.lastPress = Press{button, time, POINT{x, y}, doubleClick};
    PostInput(doubleClick ? messages.doubleClick : messages.down, MouseKeyFlags(), PackPoint(x, y));
}

int ButtonIndex(uint8_t sdlButton)
{
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

void TranslateWheel(int steps)
{
    // The wheel message carries screen coordinates, unlike the other mouse messages, and takes
    // them from the last known mouse position.
    POINT screen = g_input.mouse;
    ClientToScreen(GetMainWindow(), &screen);
    // One step towards the user is -120, or 0xFF88 in the high word.
    auto delta = static_cast<int16_t>(steps * WHEEL_DELTA);
    PostInput(WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(MouseKeyFlags()), static_cast<WORD>(delta)),
              PackPoint(screen.x, screen.y));
}

LPARAM ClientSize()
{
    RECT rect{};
    GetClientRect(GetMainWindow(), &rect);
    return PackPoint(rect.right, rect.bottom);
}

void TranslateWindowEvent(const SDL_WindowEvent& window)
{
    switch (window.event)
    {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        PostInput(WM_ACTIVATEAPP, TRUE, 0);
        PostInput(WM_ACTIVATE, WA_ACTIVE, 0);
        PostInput(WM_SETFOCUS, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Releases arrive elsewhere now; no key or button may stay down in our state.
        for (bool& down : g_input.keyDown) down = false;
        // Only the state is cleared; no release messages are posted. The lock states stay, and the
        // next key event refreshes Caps Lock and Num Lock.
        g_input.buttons = 0;
        PostInput(WM_ACTIVATE, WA_INACTIVE, 0);
        PostInput(WM_ACTIVATEAPP, FALSE, 0);
        PostInput(WM_KILLFOCUS, 0, 0);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        PostInput(WM_PAINT, 0, 0);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    {
        const POINT size = WindowToClient(GetMainWindow(), window.data1, window.data2);
        PostInput(WM_SIZE, SIZE_RESTORED, PackPoint(size.x, size.y));
        break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
        PostInput(WM_SIZE, SIZE_MINIMIZED, 0);
        break;
    case SDL_WINDOWEVENT_HIDDEN:
        PostInput(WM_SIZE, SIZE_MAXHIDE, 0);
        break;
    case SDL_WINDOWEVENT_SHOWN:
        PostInput(WM_SIZE, SIZE_RESTORED, ClientSize());
        break;
    case SDL_WINDOWEVENT_MOVED:
        // The window manager moved the window: the client area's new top-left on the screen.
        PostInput(WM_MOVE, 0, PackPoint(window.data1, window.data2));
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        PostInput(WM_SIZE, SIZE_MAXIMIZED, ClientSize());
        break;
    case SDL_WINDOWEVENT_RESTORED:
        PostInput(WM_SIZE, SIZE_RESTORED, ClientSize());
        break;
    case SDL_WINDOWEVENT_CLOSE:
        PostInput(WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}
} // namespace

InputState& Input()
{
    return g_input;
}

bool AltHeld()
{
    return Held(SDL_SCANCODE_LALT) || Held(SDL_SCANCODE_RALT);
}

bool CtrlHeld()
{
    return Held(SDL_SCANCODE_LCTRL) || Held(SDL_SCANCODE_RCTRL);
}

bool ShiftHeld()
{
    return Held(SDL_SCANCODE_LSHIFT) || Held(SDL_SCANCODE_RSHIFT);
}

// A zero numLockOffVk marks a key that Num Lock leaves alone. Keypad 7 gives VK_NUMPAD7 with the
// lock on and VK_HOME with it off.
int EffectiveVk(const KeyRow& row)
{
    return row.numLockOffVk && !g_input.numLockOn ? row.numLockOffVk : row.vk;
}

void PostInput(UINT message, WPARAM wParam, LPARAM lParam)
{
    PostMessage(GetMainWindow(), message, wParam, lParam);
}

void TranslateSdlEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event.text.text);
        break;
    case SDL_TEXTEDITING:
        TranslateEditing(event.edit.text);
        break;
    case SDL_MOUSEMOTION:
        g_input.mouse = WindowToClient(GetMainWindow(), event.motion.x, event.motion.y);
        PostInput(WM_MOUSEMOVE, MouseKeyFlags(), PackPoint(g_input.mouse.x, g_input.mouse.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (int button = ButtonIndex(event.button.button); button >= 0)
        {
            const POINT at = WindowToClient(GetMainWindow(), event.button.x, event.button.y);
            // The event's own time stamp decides double clicks, so a late pump does not stretch
            // the gap.
            TranslateButton(button, event.type == SDL_MOUSEBUTTONDOWN, at.x, at.y, event.button.timestamp);
        }
        break;
    case SDL_MOUSEWHEEL:
        TranslateWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_QUIT:
        PostInput(WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

void PumpSdlEvents()
{
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) TranslateSdlEvent(event);
}

POINT LastMouseClientPos()
{
    return g_input.mouse;
}

void SetLastMouseClientPos(POINT point)
{
    g_input.mouse = point;
}
} // namespace orv::internal

namespace orv
{
// The view points into the shared state, and the next composition event replaces the string under
// it.
std::string_view GetCompositionText()
{
    return internal::Input().composition;
}
} // namespace orv
