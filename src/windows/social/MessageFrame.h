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
