/*
 * Turns a player's actions into injected key, text and mouse events. The constructor routes input
 * through the event queue and the destructor switches that off again. Typing maps ASCII characters
 * to keys and sends everything else as committed text. Mouse presses carry made-up times from one
 * counter, m_nTime, so whether two clicks make a double click does not depend on how fast the test
 * runs.
 */
#include "support/PlayerHands.h"

#include "platform/InputTranslate.h"

#include <cstring>
#include <string>

namespace
{
// The key that types an ASCII character, and whether Shift is held for it; empty when the
// character has no key of its own.
struct TYPED_KEY
{
    std::string name;
    bool shift = false;
};

// Letters use the name of their capital: 'a' gives "A" without Shift, 'A' gives "A" with it.
TYPED_KEY KeyOf(char c)
{
    if (c >= 'a' && c <= 'z') return {std::string(1, static_cast<char>(c - 'a' + 'A')), false};
    if (c >= 'A' && c <= 'Z') return {std::string(1, c), true};
    if (c >= '0' && c <= '9') return {std::string(1, c), false};
    if (c == ' ') return {"Space", false};
    static constexpr char kPlain[] = "-=[]\\;',./`";
    // Matches kPlain position by position, so both must change together: '?' is at index 9, where
    // kPlain has '/'.
    static constexpr char kShifted[] = "_+{}|:\"<>?~";
    // The index is the digit itself: '%' is at 5, so it is typed as Shift and "5".
    static constexpr char kShiftedDigits[] = ")!@#$%^&*(";
    if (std::strchr(kPlain, c)) return {std::string(1, c), false};
    if (const char* at = std::strchr(kShifted, c)) return {std::string(1, kPlain[at - kShifted]), true};
    if (const char* at = std::strchr(kShiftedDigits, c)) return {std::string(1, static_cast<char>('0' + (at - kShiftedDigits))), true};
    return {};
}
} // namespace

PlayerHands::PlayerHands()
{
    orv::SetInputThroughEventQueue(true);
}

PlayerHands::~PlayerHands()
{
    orv::SetInputThroughEventQueue(false);
}

bool PlayerHands::Press(std::string_view key)
{
    // A key whose press is refused gets no release.
    return Hold(key) && Release(key);
}

bool PlayerHands::Hold(std::string_view key)
{
    return orv::InjectKey(key, orv::KeyAction::Down);
}

bool PlayerHands::Release(std::string_view key)
{
    return orv::InjectKey(key, orv::KeyAction::Up);
}

bool PlayerHands::Chord(std::string_view held, std::string_view key)
{
    const bool pressed = Hold(held) && Press(key);
    // Release comes first in the expression so that the held key is let go even when the press
    // failed.
    return Release(held) && pressed;
}

void PlayerHands::Type(std::string_view utf8)
{
    while (!utf8.empty())
    {
        const char c = utf8.front();
        // In UTF-8 every byte of a non-ASCII character is 0x80 or above, so taking the whole run
        // never splits a character: two Chinese characters of three bytes each go out as one
        // commit of six.
        if (static_cast<unsigned char>(c) >= 0x80)
        {
            // A run of characters the input method commits at once.
            size_t run = 0;
            while (run < utf8.size() && static_cast<unsigned char>(utf8[run]) >= 0x80) ++run;
            Commit(utf8.substr(0, run));
            utf8.remove_prefix(run);
            continue;
        }
        const TYPED_KEY key = KeyOf(c);
        // A character without a key, such as a line break, arrives as text alone.
        if (key.name.empty())
            orv::InjectText(utf8.substr(0, 1));
        else
        {
            // Shift goes down first and comes up last, with the text between the key's press and
            // release: '!' sends Shift down, 1 down, "!", 1 up, Shift up.
            if (key.shift) Hold("Left Shift");
            Hold(key.name);
            orv::InjectText(utf8.substr(0, 1));
            Release(key.name);
            if (key.shift) Release("Left Shift");
        }
        utf8.remove_prefix(1);
    }
}

void PlayerHands::Compose(std::string_view utf8)
{
    orv::InjectTextEditing(utf8);
}

void PlayerHands::Commit(std::string_view utf8)
{
    // SDL ends a composition with an empty editing event before the committed text.
    orv::InjectTextEditing("");
    orv::InjectText(utf8);
}

void PlayerHands::MoveTo(POINT at)
{
    orv::InjectMouseMove(at.x, at.y);
}

void PlayerHands::Button(int button, bool down, POINT at, uint32_t time)
{
    orv::InjectMouseButton(static_cast<orv::MouseButton>(button), down, at.x, at.y, time);
}

void PlayerHands::Click(POINT at)
{
    MoveTo(at);
    // On a new object the first click is pressed at 101000 and released at 101050; the next press
    // comes at 102000.
    const uint32_t time = NextPressTime();
    Button(0, true, at, time);
    Button(0, false, at, time + 50);
}

void PlayerHands::HoldButton(POINT at, bool right)
{
    MoveTo(at);
    Button(right ? 1 : 0, true, at, NextPressTime());
}

void PlayerHands::ReleaseButton(POINT at, bool right)
{
    MoveTo(at);
    // The counter is read without advancing it, which puts the release 50 ms after the latest
    // press.
    Button(right ? 1 : 0, false, at, m_nTime + 50);
}

void PlayerHands::RightClick(POINT at)
{
    MoveTo(at);
    const uint32_t time = NextPressTime();
    Button(1, true, at, time);
    Button(1, false, at, time + 50);
}

void PlayerHands::DoubleClick(POINT at)
{
    MoveTo(at);
    const uint32_t time = NextPressTime();
    Button(0, true, at, time);
    Button(0, false, at, time + 50);
    Button(0, true, at, time + 150);
    Button(0, false, at, time + 200);
    // Moves the counter to the last release, so the next press still comes a full second after it.
    m_nTime = time + 200;
}

void PlayerHands::Drag(POINT from, POINT to)
{
    MoveTo(from);
    const uint32_t time = NextPressTime();
    Button(0, true, from, time);
    constexpr int kSteps = 4;
    // Multiplying before dividing makes the last step land exactly on `to`: from 0 to 10 the stops
    // are 2, 5, 7 and 10.
    for (int step = 1; step <= kSteps; ++step)
        MoveTo({from.x + (to.x - from.x) * step / kSteps, from.y + (to.y - from.y) * step / kSteps});
    Button(0, false, to, time + 300);
}

void PlayerHands::Wheel(int steps)
{
    orv::InjectMouseWheel(steps);
}
