#pragma once
// A player's hands on the running client: keys, typed text, the input method, the mouse and its
// wheel, each put on SDL's own event queue as SDL delivers them, so that the client's pump reads
// them with the rest of its input. What a call sends takes effect at the client's next pump, so a
// whole-client flow acts in one frame and looks at the result in a later one.

#include "platform/Types.h"

#include <cstdint>
#include <string_view>

class PlayerHands
{
public:
    PlayerHands();
    ~PlayerHands();
    PlayerHands(const PlayerHands&) = delete;
    PlayerHands& operator=(const PlayerHands&) = delete;

    // A key by SDL's scancode name ("I", "F9", "Escape", "Return", "Left Alt"), pressed and let go.
    // False for a key the client has no code for.
    bool Press(std::string_view key);
    bool Hold(std::string_view key);
    bool Release(std::string_view key);
    // A key pressed while another is held: Chord("Left Ctrl", "V").
    bool Chord(std::string_view held, std::string_view key);

    // Text typed on the keyboard. A character with a key of its own goes down, arrives as text and
    // comes up, as SDL sends a typed letter (Shift held for capitals and shifted signs); any other
    // character (Chinese) arrives as text the input method committed.
    void Type(std::string_view utf8);
    // The input method's composition while it is open, then the text it commits.
    void Compose(std::string_view utf8);
    void Commit(std::string_view utf8);

    void MoveTo(POINT at);
    void Click(POINT at);
    void RightClick(POINT at);
    void DoubleClick(POINT at);
    // The left button (or the right one) pressed at `at` and held (a trigger, a camera drag) until
    // let go.
    void HoldButton(POINT at, bool right = false);
    void ReleaseButton(POINT at, bool right = false);
    // Pressed at `from`, moved there in a few steps, let go at `to`.
    void Drag(POINT from, POINT to);
    // Positive steps roll away from the player.
    void Wheel(int steps);

private:
    void Button(int button, bool down, POINT at, uint32_t time);
    // Presses come 1 s apart, beyond the double-click time, unless a double click is meant.
    uint32_t NextPressTime() { return m_nTime += 1000; }

    uint32_t m_nTime = 100000;
};
