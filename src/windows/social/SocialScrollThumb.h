#pragma once
// A scroll thumb that a social page draws itself on its own track: a press on its picture holds
// it, and while held it follows the mouse to the nearest step as long as the pointer stays inside
// its grab area; outside the area the thumb lets go.

class CSocialImages;

struct SOCIAL_SCROLL_THUMB
{
    static constexpr const char* PICTURE = "c_scrlb";

    int x = 0;      // the picture's left edge
    int top = 0;    // its top at the first step
    int travel = 0; // how far its top moves from the first step to the last
    int grab[4] = {}; // left, top, right, bottom; bounds included
    bool held = false;
    int heldOffset = 0; // pointer y less the thumb's top when it was taken

    // The thumb's top for a position out of `steps` (the last position); at the top without steps.
    int TopAt(int position, int steps) const;
    void Draw(CSocialImages& pictures, int position, int steps) const;
    // Takes the thumb when the point lies on its picture; true then.
    bool Press(CSocialImages& pictures, int px, int py, int position, int steps);
    // While held: inside the grab area the position becomes the step nearest the dragged thumb
    // (true); outside it the thumb lets go (false).
    bool Follow(int px, int py, int steps, int& position);
    // Lets go; true when the thumb was held.
    bool Release();
};
