/*
 * Finds which part of a movable frame a point is in, works out the rectangle a resize drag gives,
 * and switches the target HUD's cursor override. The hit test's results 1 to 8 are the kinds the
 * resize takes, so the two must change together. The resize measures from the rectangle at the
 * press, not from the last step. The cursor object remembers whether it holds the override, so
 * several frames can share the one HUD.
 */
#include "windows/social/MessageFrame.h"

#include "faces/Faces.h"
#include "faces/HudWindows.h"

#include <algorithm>

namespace
{
bool MessageFrameIn(int px, int py, int left, int right, int top, int bottom)
{
    return px >= left && px < right && py >= top && py < bottom;
}
} // namespace

int HitMessageFrame(const MESSAGE_FRAME_RECT& f, int thumb, int px, int py)
{
    const int x = f.x, y = f.y, w = f.width, h = f.height;
    // Edge strips stop 19 pixels short of the corners and come before title, thumb and body, which
    // overlap them; testing the body first would swallow the side and bottom strips.
    if (MessageFrameIn(px, py, x, x + 5, y + 19, y + h - 19)) return 1;
    if (MessageFrameIn(px, py, x + w - 5, x + w, y + 19, y + h - 19)) return 2;
    if (MessageFrameIn(px, py, x + 19, x + w - 19, y + h - 5, y + h)) return 3;
    if (MessageFrameIn(px, py, x + 19, x + w - 19, y, y + 5)) return 4;
    if (MessageFrameIn(px, py, x, x + 19, y, y + 19)) return 5;
    if (MessageFrameIn(px, py, x + w - 5, x + w, y, y + 19) || MessageFrameIn(px, py, x + w - 19, x + w, y, y + 5))
        return 6;
    if (MessageFrameIn(px, py, x, x + 19, y + h - 19, y + h)) return 7;
    if (MessageFrameIn(px, py, x + w - 19, x + w, y + h - 19, y + h)) return 8;
    if (MessageFrameIn(px, py, x, x + w - 28, y, y + 19)) return MESSAGE_FRAME_TITLE;
    if (MessageFrameIn(px, py, x + w - 16, x + w - 5, y + thumb, y + thumb + 38)) return MESSAGE_FRAME_THUMB;
    if (MessageFrameIn(px, py, x, x + w, y + 19, y + h)) return MESSAGE_FRAME_BODY;
    return MESSAGE_FRAME_NONE;
}

MESSAGE_FRAME_RECT ResizeMessageFrame(const MESSAGE_FRAME_RECT& start, int kind, int dx, int dy, int screenWidth,
                                      int screenHeight)
{
    const bool left = kind == 1 || kind == 5 || kind == 7;
    const bool right = kind == 2 || kind == 6 || kind == 8;
    const bool top = kind == 4 || kind == 5 || kind == 6;
    const bool bottom = kind == 3 || kind == 7 || kind == 8;
    // The outer max keeps the upper limit from falling below 253, since std::clamp needs ordered
    // bounds on a small screen.
    const int maxWidth = std::max(253, screenWidth * 2 / 3);
    const int maxHeight = std::max(120, screenHeight / 2);
    MESSAGE_FRAME_RECT r = start;
    if (left || right)
    {
        r.width = std::clamp(start.width + (left ? -dx : dx), 253, maxWidth);
        // Uses the clamped width, so the right edge stays put: x 100, width 300, dx 80 gives 220,
        // clamped to 253, and x becomes 147.
        if (left) r.x = start.x + start.width - r.width;
    }
    if (top || bottom)
    {
        r.height = std::clamp(start.height + (top ? -dy : dy), 120, maxHeight);
        if (top) r.y = start.y + start.height - r.height;
    }
    return r;
}

void CMessageFrameCursor::Take(int shape)
{
    if (ITargetHud* hud = faces::Window<&IHudWindows::TargetHud>()) hud->SetCursorOverride(1, shape);
    m_bHeld = 1;
    if (shape >= 0) m_bShaped = 1;
}

void CMessageFrameCursor::Leave(int shape)
{
    // A frame that does not hold the cursor leaves another frame's alone.
    if (!m_bHeld) return;
    if (ITargetHud* hud = faces::Window<&IHudWindows::TargetHud>()) hud->SetCursorOverride(0, shape);
    m_bHeld = 0;
    if (shape >= 0) m_bShaped = 0;
}

void CMessageFrameCursor::Release()
{
    // Shape 0 is passed only if a shape was set; otherwise -1 leaves the shape bookkeeping alone.
    if (m_bHeld) Leave(m_bShaped ? 0 : -1);
}
