#pragma once
// Tests feed input as SDL delivers it, without SDL: each call goes through the same translation
// into window messages as real events do, posted to the main window (or to no window). Whole-client
// tests put the events on SDL's own queue instead, which the running client's pump reads.

#include <cstdint>
#include <string_view>

namespace orv
{
// True: every injection below goes onto SDL's event queue (once SDL's events are up) and takes
// effect when the client next pumps it; false (the default): translated at once.
void SetInputThroughEventQueue(bool queued);

enum class KeyAction
{
    Down,
    Repeat, // auto-repeat while held
    Up,
};

// keyName as SDL names scancodes: "R", "Backspace", "Left Alt", "F10", "Keypad -", "Up".
// False for a name SDL does not know or a key the client has no code for.
bool InjectKey(std::string_view keyName, KeyAction action);
// UTF-8 text as the text-input event carries it; arrives as WM_CHAR bytes in GBK. Like SDL, text and
// composition come only while text input is started (SDL_StartTextInput).
void InjectText(std::string_view utf8);
// Input-method composition text (UTF-8); see GetCompositionText.
void InjectTextEditing(std::string_view utf8);

enum class MouseButton
{
    Left,
    Right,
    Middle,
};
// Positions are the window's pixels, which are the client area's except in a scaled full screen
// (see SetWindowFullScreen); timeMs is the event's time stamp (SDL's millisecond clock),
// which decides double clicks.
void InjectMouseMove(int x, int y);
void InjectMouseButton(MouseButton button, bool down, int x, int y, uint32_t timeMs);
// Positive steps roll away from the user.
void InjectMouseWheel(int steps);

enum class WindowEventKind
{
    FocusGained,
    FocusLost,
    Resized, // width, height
    Minimized,
    Restored, // to the current client size
    Hidden,
    Shown,
    Close,
};
void InjectWindowEvent(WindowEventKind kind, int width = 0, int height = 0);
// The window manager moved the window: its client area's top-left is now at screen point (x, y).
void InjectWindowMove(int x, int y);

// The last composition text of the input method in GBK; the input-method layer reads it when
// WM_IME_COMPOSITION arrives with GCS_COMPSTR.
std::string_view GetCompositionText();

// The double-click rule: a second press of the same button within this time and distance.
constexpr uint32_t kDoubleClickMs = 500;
constexpr int kDoubleClickDistance = 2;
} // namespace orv
