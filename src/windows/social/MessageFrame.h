#pragma once
// The movable, resizable frame that the whisper windows and the system-message window share: the
// zones a press can start a drag in, and the rectangle a drag leads to.

struct MESSAGE_FRAME_RECT
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

enum MESSAGE_FRAME_ZONE
{
    MESSAGE_FRAME_NONE = 0,
    // 1 to 8: the resize kinds left, right, bottom, top, top-left, top-right, bottom-left, bottom-right.
    MESSAGE_FRAME_TITLE = 9,
    MESSAGE_FRAME_THUMB = 10,
    MESSAGE_FRAME_BODY = 11,
};

// The first zone (in the order the frame tests them) that holds the point; `thumb` is the scroll
// thumb's offset from the top. Ranges are half-open.
int HitMessageFrame(const MESSAGE_FRAME_RECT& frame, int thumb, int px, int py);

// The rectangle a resize of `kind` gives when the mouse moved (dx, dy) from the press: width in
// [253, screen width * 2 / 3], height in [120, screen height / 2], the edge opposite a dragged
// left or top edge kept where it was.
MESSAGE_FRAME_RECT ResizeMessageFrame(const MESSAGE_FRAME_RECT& start, int kind, int dx, int dy, int screenWidth,
                                      int screenHeight);

// The target HUD's cursor while a frame takes the pointer. The frame that switched the override on
// switches it off when it hides, closes or goes away mid-drag: an override left on would keep the
// own craft's aim states off the cursor for good.
class CMessageFrameCursor
{
public:
    // The cursor shape of a frame being moved.
    static constexpr int MOVE_SHAPE = 10;

    CMessageFrameCursor() = default;
    CMessageFrameCursor(const CMessageFrameCursor&) = delete;
    CMessageFrameCursor& operator=(const CMessageFrameCursor&) = delete;
    ~CMessageFrameCursor() { Release(); }

    // Over a resize zone (shape -1 keeps the cursor), or a move starting with MOVE_SHAPE.
    void Take(int shape = -1);
    // The pointer elsewhere; the end of a move gives shape 0.
    void Leave(int shape = -1);
    // Leaves only when this frame holds the override; a move cut short ends with shape 0.
    void Release();

private:
    int m_bHeld = 0;
    int m_bShaped = 0;
};
