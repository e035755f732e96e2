/*
 * Builds SDL events by hand so that tests can act as the player. The Inject functions fill in the
 * fields that TranslateSdlEvent reads and hand the event to Deliver, which queues it for
 * PumpSdlEvents or translates it before returning. Key events also read the shared input state,
 * because their lock bits follow from the keys translated earlier. Events therefore build on the
 * ones before them, and callers must send presses and releases in their real order.
 */
#include "platform/InputState.h"
#include "platform/InputTranslate.h"
#include "platform/KeyTable.h"
#include "platform/PlatformInternal.h"
#include "platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace
{
bool g_throughEventQueue = false;

// Straight into the translation, or onto SDL's own queue for the pump to read as it reads a
// player's input. SDL_PeepEvents keeps the event's time stamp, which SDL_PushEvent would overwrite.
void Deliver(SDL_Event event)
{
    // SDL_PeepEvents returns 1 once the event is stored. In the other cases (SDL's events not up,
    // queue full) the event is translated at once instead of being lost.
    if (g_throughEventQueue && SDL_WasInit(SDL_INIT_EVENTS) && SDL_PeepEvents(&event, 1, SDL_ADDEVENT, 0, 0) == 1)
        return;
    orv::internal::TranslateSdlEvent(event);
}

SDL_Event KeyEvent(SDL_Scancode scancode, orv::KeyAction action)
{
    // SDL's key events carry the lock states as they are after the key.
    const orv::internal::InputState& input = orv::internal::Input();
    bool press = action == orv::KeyAction::Down;
    // A press flips its own lock and a repeat does not: with Caps Lock on, Down gives true !=
    // true, so KMOD_CAPS is left out. TranslateKey copies these bits into the state, so the two
    // locks change only through them.
    bool caps = input.capsLockOn != (press && scancode == SDL_SCANCODE_CAPSLOCK);
    bool num = input.numLockOn != (press && scancode == SDL_SCANCODE_NUMLOCKCLEAR);
    bool down = action != orv::KeyAction::Up;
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

SDL_Event WindowEvent(Uint8 kind, int data1, int data2)
{
    SDL_Event event{};
    event.window.type = SDL_WINDOWEVENT;
    event.window.timestamp = SDL_GetTicks();
    event.window.event = kind;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}
} // namespace

namespace orv
{
void SetInputThroughEventQueue(bool queued)
{
    g_throughEventQueue = queued;
}

bool InjectKey(std::string_view keyName, KeyAction action)
{
    // SDL needs a terminated string, which a string_view does not promise.
    SDL_Scancode scancode = SDL_GetScancodeFromName(std::string(keyName).c_str());
    if (scancode == SDL_SCANCODE_UNKNOWN || !internal::FindKeyBySdlScancode(scancode)) return false;
    Deliver(KeyEvent(scancode, action));
    return true;
}

void InjectText(std::string_view utf8)
{
    if (!SDL_IsTextInputActive()) return;
    SDL_Event event{};
    event.text.type = SDL_TEXTINPUT;
    event.text.timestamp = SDL_GetTicks();
    // Longer text arrives from SDL as several events, split between characters; so it does here.
    while (!utf8.empty())
    {
        // One byte is kept for the terminator. Eleven 3-byte characters make 33 bytes: 31 fit, but
        // byte 31 is a continuation byte, so take drops to 30 and the last character goes in a
        // second event.
        size_t take = std::min(utf8.size(), sizeof(event.text.text) - 1);
        while (take < utf8.size() && take > 0 && (static_cast<unsigned char>(utf8[take]) & 0xC0) == 0x80)
            --take;
        utf8.copy(event.text.text, take);
        // The event is reused for each piece, so without this the end of a longer earlier piece
        // would follow the new text.
        event.text.text[take] = '\0';
        Deliver(event);
        utf8.remove_prefix(take);
    }
}

void InjectTextEditing(std::string_view utf8)
{
    // SDL sends text and composition only while text input is started.
    if (!SDL_IsTextInputActive()) return;
    SDL_Event event{};
    event.edit.type = SDL_TEXTEDITING;
    event.edit.timestamp = SDL_GetTicks();
    size_t take = std::min(utf8.size(), sizeof(event.edit.text) - 1);
    utf8.copy(event.edit.text, take);
    event.edit.text[take] = '\0';
    Deliver(event);
}

void InjectMouseMove(int x, int y)
{
    SDL_Event event{};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.timestamp = SDL_GetTicks();
    event.motion.x = x;
    event.motion.y = y;
    Deliver(event);
}

void InjectMouseButton(MouseButton button, bool down, int x, int y, uint32_t timeMs)
{
    // In MouseButton's order, since SDL numbers them differently: left 1, middle 2, right 3.
    static constexpr uint8_t kSdlButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    SDL_Event event{};
    event.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.timestamp = timeMs;
    event.button.button = kSdlButtons[static_cast<int>(button)];
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    Deliver(event);
}

void InjectMouseWheel(int steps)
{
    SDL_Event event{};
    event.wheel.type = SDL_MOUSEWHEEL;
    event.wheel.timestamp = SDL_GetTicks();
    event.wheel.y = steps;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Deliver(event);
}

void InjectWindowEvent(WindowEventKind kind, int width, int height)
{
    // Indexed by WindowEventKind, so both lists must keep the same order; Resized is 2 and gives
    // SDL_WINDOWEVENT_SIZE_CHANGED.
    static constexpr Uint8 kSdlEvents[] = {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST,
                                           SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_MINIMIZED,
                                           SDL_WINDOWEVENT_RESTORED,     SDL_WINDOWEVENT_HIDDEN,
                                           SDL_WINDOWEVENT_SHOWN,        SDL_WINDOWEVENT_CLOSE};
    Deliver(WindowEvent(kSdlEvents[static_cast<int>(kind)], width, height));
}

void InjectWindowMove(int x, int y)
{
    // The window manager has moved the window before SDL tells of it.
    if (SDL_Window* window = GetSdlWindow(GetMainWindow())) SDL_SetWindowPosition(window, x, y);
    Deliver(WindowEvent(SDL_WINDOWEVENT_MOVED, x, y));
}
} // namespace orv
