#include "platform/InputTranslate.h"
#include "platform/Cursor.h"
#include "platform/KeyTable.h"
#include "platform/Keys.h"
#include "platform/PlatformInternal.h"
#include "platform/TextCodec.h"
#include "platform/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace
{
using orv::internal::KeyRow;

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

struct Press
{
    int button = -1;
    uint32_t time = 0;
    POINT at{};
    bool wasDoubleClick = false;
};

// Everything here is touched by the thread that pumps the queue only.
struct InputState
{
    bool keyDown[SDL_NUM_SCANCODES] = {};
    bool capsLockOn = false;
    bool numLockOn = false;
    bool scrollLockOn = false;
    WPARAM buttons = 0;
    POINT mouse{};
    Press lastPress;
    std::string composition;
};

InputState g_input;

bool Held(SDL_Scancode scancode)
{
    return g_input.keyDown[scancode];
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

void Post(UINT message, WPARAM wParam, LPARAM lParam)
{
    PostMessage(orv::GetMainWindow(), message, wParam, lParam);
}

// Key and mouse lParams are 32-bit values, never sign-extended.
LPARAM Bits(uint32_t value)
{
    return static_cast<LPARAM>(value);
}

LPARAM PackPoint(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<int16_t>(x)), static_cast<WORD>(static_cast<int16_t>(y)));
}

WPARAM MouseKeyFlags()
{
    return g_input.buttons | (ShiftHeld() ? MK_SHIFT : 0) | (CtrlHeld() ? MK_CONTROL : 0);
}

int EffectiveVk(const KeyRow& row)
{
    return row.numLockOffVk && !g_input.numLockOn ? row.numLockOffVk : row.vk;
}

void TranslateKey(const SDL_KeyboardEvent& key)
{
    const KeyRow* row = orv::internal::FindKeyBySdlScancode(key.keysym.scancode);
    if (!row) return;
    bool down = key.type == SDL_KEYDOWN;
    bool wasDown = g_input.keyDown[key.keysym.scancode];
    g_input.keyDown[key.keysym.scancode] = down;
    g_input.capsLockOn = (key.keysym.mod & KMOD_CAPS) != 0;
    g_input.numLockOn = (key.keysym.mod & KMOD_NUM) != 0;
    if (down && !wasDown && row->vk == VK_SCROLL) g_input.scrollLockOn = !g_input.scrollLockOn;

    int vk = EffectiveVk(*row);
    bool alt = AltHeld();
    // Alt combinations and F10 go to the system keys, unless Ctrl makes Alt the AltGr shift.
    bool system = !CtrlHeld() && (alt || vk == VK_F10 || vk == VK_MENU);
    bool previous = down ? (key.repeat != 0 || wasDown) : true;
    uint32_t bits = 1u | (uint32_t{row->scan} << 16) | (row->extended ? 1u << 24 : 0u) |
                    (system && alt ? 1u << 29 : 0u) | (previous ? 1u << 30 : 0u) | (down ? 0u : 1u << 31);
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    Post(message, static_cast<WPARAM>(vk), Bits(bits));
}

void TranslateText(const char* utf8)
{
    // Ctrl and Alt combinations make control characters or system keys, never text.
    if (CtrlHeld() || Held(SDL_SCANCODE_LALT)) return;
    for (unsigned char byte : orv::Utf8ToGbk(utf8)) Post(WM_CHAR, byte, 1);
}

void TranslateButton(int button, bool down, int x, int y, uint32_t time)
{
    const ButtonMessages& messages = kButtons[button];
    g_input.mouse = POINT{x, y};
    if (!down)
    {
        g_input.buttons &= ~messages.flag;
        Post(messages.up, MouseKeyFlags(), PackPoint(x, y));
        return;
    }
    g_input.buttons |= messages.flag;
    const Press& last = g_input.lastPress;
    // A third press after a double click starts a new pair.
    bool doubleClick = last.button == button && !last.wasDoubleClick &&
                       time - last.time <= orv::kDoubleClickMs &&
                       std::abs(x - last.at.x) <= orv::kDoubleClickDistance &&
                       std::abs(y - last.at.y) <= orv::kDoubleClickDistance;
    g_input.lastPress = Press{button, time, POINT{x, y}, doubleClick};
    Post(doubleClick ? messages.doubleClick : messages.down, MouseKeyFlags(), PackPoint(x, y));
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
    POINT screen = g_input.mouse;
    ClientToScreen(orv::GetMainWindow(), &screen);
    auto delta = static_cast<int16_t>(steps * WHEEL_DELTA);
    Post(WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(MouseKeyFlags()), static_cast<WORD>(delta)),
         PackPoint(screen.x, screen.y));
}

LPARAM ClientSize()
{
    RECT rect{};
    GetClientRect(orv::GetMainWindow(), &rect);
    return PackPoint(rect.right, rect.bottom);
}

void TranslateWindowEvent(const SDL_WindowEvent& window)
{
    switch (window.event)
    {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Post(WM_ACTIVATEAPP, TRUE, 0);
        Post(WM_ACTIVATE, WA_ACTIVE, 0);
        Post(WM_SETFOCUS, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Releases arrive elsewhere now; no key or button may stay down in our state.
        for (bool& down : g_input.keyDown) down = false;
        g_input.buttons = 0;
        Post(WM_ACTIVATE, WA_INACTIVE, 0);
        Post(WM_ACTIVATEAPP, FALSE, 0);
        Post(WM_KILLFOCUS, 0, 0);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        Post(WM_SIZE, SIZE_RESTORED, PackPoint(window.data1, window.data2));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        Post(WM_SIZE, SIZE_MINIMIZED, 0);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        Post(WM_SIZE, SIZE_MAXIMIZED, ClientSize());
        break;
    case SDL_WINDOWEVENT_RESTORED:
        Post(WM_SIZE, SIZE_RESTORED, ClientSize());
        break;
    case SDL_WINDOWEVENT_CLOSE:
        Post(WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

SDL_Event KeyEvent(SDL_Scancode scancode, orv::KeyAction action)
{
    bool down = action != orv::KeyAction::Up;
    bool press = action == orv::KeyAction::Down;
    bool caps = g_input.capsLockOn != (press && scancode == SDL_SCANCODE_CAPSLOCK);
    bool num = g_input.numLockOn != (press && scancode == SDL_SCANCODE_NUMLOCKCLEAR);
    SDL_Event event{};
    event.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.timestamp = SDL_GetTicks();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = action == orv::KeyAction::Repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.keysym.mod = static_cast<Uint16>((caps ? KMOD_CAPS : 0) | (num ? KMOD_NUM : 0));
    return event;
}
} // namespace

namespace orv::internal
{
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
        g_input.composition = Utf8ToGbk(event.edit.text);
        Post(WM_IME_COMPOSITION, 0, GCS_COMPSTR);
        break;
    case SDL_MOUSEMOTION:
        g_input.mouse = POINT{event.motion.x, event.motion.y};
        Post(WM_MOUSEMOVE, MouseKeyFlags(), PackPoint(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (int button = ButtonIndex(event.button.button); button >= 0)
            TranslateButton(button, event.type == SDL_MOUSEBUTTONDOWN, event.button.x, event.button.y,
                            event.button.timestamp);
        break;
    case SDL_MOUSEWHEEL:
        TranslateWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_QUIT:
        Post(WM_CLOSE, 0, 0);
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
bool InjectKey(std::string_view keyName, KeyAction action)
{
    SDL_Scancode scancode = SDL_GetScancodeFromName(std::string(keyName).c_str());
    if (scancode == SDL_SCANCODE_UNKNOWN || !internal::FindKeyBySdlScancode(scancode)) return false;
    internal::TranslateSdlEvent(KeyEvent(scancode, action));
    return true;
}

void InjectText(std::string_view utf8)
{
    SDL_Event event{};
    event.text.type = SDL_TEXTINPUT;
    event.text.timestamp = SDL_GetTicks();
    // Longer text arrives from SDL as several events; so it does here.
    while (!utf8.empty())
    {
        size_t take = std::min(utf8.size(), sizeof(event.text.text) - 1);
        while (take < utf8.size() && take > 0 && (static_cast<unsigned char>(utf8[take]) & 0xC0) == 0x80)
            --take;
        utf8.copy(event.text.text, take);
        event.text.text[take] = '\0';
        internal::TranslateSdlEvent(event);
        utf8.remove_prefix(take);
    }
}

void InjectTextEditing(std::string_view utf8)
{
    SDL_Event event{};
    event.edit.type = SDL_TEXTEDITING;
    event.edit.timestamp = SDL_GetTicks();
    size_t take = std::min(utf8.size(), sizeof(event.edit.text) - 1);
    utf8.copy(event.edit.text, take);
    event.edit.text[take] = '\0';
    internal::TranslateSdlEvent(event);
}

void InjectMouseMove(int x, int y)
{
    SDL_Event event{};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.timestamp = SDL_GetTicks();
    event.motion.x = x;
    event.motion.y = y;
    internal::TranslateSdlEvent(event);
}

void InjectMouseButton(MouseButton button, bool down, int x, int y, uint32_t timeMs)
{
    static constexpr uint8_t kSdlButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    SDL_Event event{};
    event.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.timestamp = timeMs;
    event.button.button = kSdlButtons[static_cast<int>(button)];
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    internal::TranslateSdlEvent(event);
}

void InjectMouseWheel(int steps)
{
    SDL_Event event{};
    event.wheel.type = SDL_MOUSEWHEEL;
    event.wheel.timestamp = SDL_GetTicks();
    event.wheel.y = steps;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    internal::TranslateSdlEvent(event);
}

void InjectWindowEvent(WindowEventKind kind, int width, int height)
{
    static constexpr Uint8 kSdlEvents[] = {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST,
                                           SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_MINIMIZED,
                                           SDL_WINDOWEVENT_RESTORED,     SDL_WINDOWEVENT_CLOSE};
    SDL_Event event{};
    event.window.type = SDL_WINDOWEVENT;
    event.window.timestamp = SDL_GetTicks();
    event.window.event = kSdlEvents[static_cast<int>(kind)];
    event.window.data1 = width;
    event.window.data2 = height;
    internal::TranslateSdlEvent(event);
}

std::string_view GetCompositionText()
{
    return g_input.composition;
}

void GetKeyboardSnapshot(uint8_t state[256])
{
    for (int i = 0; i < 256; ++i) state[i] = 0;
    for (const KeyRow& row : internal::KeyRows())
        if (g_input.keyDown[row.sdlScancode]) state[row.dik] = 0x80;
}
} // namespace orv

SHORT GetAsyncKeyState(int vk)
{
    constexpr auto kDown = static_cast<SHORT>(0x8000);
    switch (vk)
    {
    case VK_LBUTTON:
        return (g_input.buttons & MK_LBUTTON) ? kDown : 0;
    case VK_RBUTTON:
        return (g_input.buttons & MK_RBUTTON) ? kDown : 0;
    case VK_MBUTTON:
        return (g_input.buttons & MK_MBUTTON) ? kDown : 0;
    default:
        break;
    }
    for (const KeyRow& row : orv::internal::KeyRows())
        if (g_input.keyDown[row.sdlScancode] && (EffectiveVk(row) == vk || (row.sideVk && row.sideVk == vk)))
            return kDown;
    return 0;
}

SHORT GetKeyState(int vk)
{
    bool toggled = (vk == VK_CAPITAL && g_input.capsLockOn) || (vk == VK_NUMLOCK && g_input.numLockOn) ||
                   (vk == VK_SCROLL && g_input.scrollLockOn);
    return static_cast<SHORT>(GetAsyncKeyState(vk) | (toggled ? 1 : 0));
}

void keybd_event(BYTE vk, BYTE scan, DWORD flags, uintptr_t)
{
    bool up = (flags & KEYEVENTF_KEYUP) != 0;
    uint32_t bits = 1u | (uint32_t{scan} << 16) | ((flags & KEYEVENTF_EXTENDEDKEY) ? 1u << 24 : 0u) |
                    (up ? 0xC0000000u : 0u);
    Post(up ? WM_KEYUP : WM_KEYDOWN, vk, Bits(bits));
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
        if (CtrlHeld() && msg->wParam >= 'A' && msg->wParam <= 'Z') character = msg->wParam - 'A' + 1;
        break;
    }
    if (character)
        orv::internal::PostMessageFirst(MSG{msg->hwnd, WM_CHAR, character, msg->lParam, msg->time, msg->pt});
    return TRUE;
}
