/*
 * Turns mouse messages into a thumb offset, and that into the first item to show. A press on the
 * thumb records where it was grabbed, later moves go through DragTo, and a release at any position
 * ends the drag. Places are worked out from the owner's coordinates at each use, so hit tests and
 * drawing follow the owner when it moves.
 */
#include "ui/ButtonScrollBar.h"

#include "platform/Messages.h"
#include "ui/UIImage.h"
#include "ui/UiPosition.h"

#include <algorithm>
#include <string>

namespace
{
// These values index the arrow picture arrays and match the digit that SetImages puts after the
// prefix.
constexpr uint8_t kArrowNormal = 0;
constexpr uint8_t kArrowOver = 1;
constexpr uint8_t kArrowPressed = 2;
} // namespace

// The thumb's top can move by the track length less the thumb length: 100 and 20 leave a travel of
// 80.
CButtonScrollBar::CButtonScrollBar(CGameData* archive, const int* ownerX, const int* ownerY, int xOffset,
                                   int yOffset, int width, int thumbLength, int itemCount, int visibleCount,
                                   int trackLength)
    : m_Pictures(CWindowPictures::AddTo(*this)), m_pOwnerX(ownerX), m_pOwnerY(ownerY), m_nXOffset(xOffset),
      m_nYOffset(yOffset), m_nItemCount(itemCount), m_nVisibleCount(visibleCount),
      m_nTrackLength(trackLength), m_nTravel(trackLength - thumbLength), m_nWidth(width),
      m_nThumbLength(thumbLength)
{
    SetGameData(archive);
}

CButtonScrollBar::~CButtonScrollBar() = default;

void CButtonScrollBar::SetImages(const char* thumb, const char* track, const char* upPrefix, const char* downPrefix)
{
    // Lets go of the pictures from an earlier call before the members are filled again.
    DeleteDeviceObjects();
    if (thumb) m_Pictures.Add(m_pThumb, thumb);
    if (track) m_Pictures.Add(m_pTrack, track);
    for (int state = 0; state < 4; ++state)
    {
        if (upPrefix) m_Pictures.Add(m_pUpArrow[state], (upPrefix + std::to_string(state)).c_str());
        if (downPrefix) m_Pictures.Add(m_pDownArrow[state], (downPrefix + std::to_string(state)).c_str());
    }
}

int CButtonScrollBar::LastFirstItem() const
{
    // The last position still fills the view: 30 items with 10 visible give 20, and fewer items
    // than rows give 0.
    return std::max(m_nItemCount - m_nVisibleCount, 0);
}

bool CButtonScrollBar::OnBar(int x) const
{
    return x >= BarLeft() && x <= BarLeft() + m_nWidth;
}

// The parts are hit where they are drawn: the thumb from the track's start, the down arrow below
// the whole track. The ranges include both borders, so an arrow of height 0 is still hit on its
// one line.
bool CButtonScrollBar::OnThumb(int x, int y) const
{
    const int top = TrackStart() + m_nThumbOffset;
    return OnBar(x) && y >= top && y <= top + m_nThumbLength;
}

bool CButtonScrollBar::OnUpArrow(int x, int y) const
{
    return OnBar(x) && y >= BarTop() && y <= BarTop() + m_nUpArrowHeight;
}

bool CButtonScrollBar::OnDownArrow(int x, int y) const
{
    const int top = TrackStart() + m_nTrackLength;
    return OnBar(x) && y >= top && y <= top + m_nDownArrowHeight;
}

void CButtonScrollBar::DragTo(int y)
{
    // Taking off the grab offset keeps the thumb from jumping its top to the pointer when it is
    // held by the middle.
    const int thumbTop = y - m_nGrabOffset;
    if (thumbTop < TrackStart())
    {
        m_nThumbOffset = 0;
        m_nFirstItem = 0;
    }
    else if (thumbTop > TrackStart() + m_nTravel)
    {
        m_nFirstItem = LastFirstItem();
        // With nothing to scroll, the thumb returns to the top instead of resting at the end.
        m_nThumbOffset = m_nFirstItem > 0 ? m_nTravel : 0;
    }
    else
    {
        m_nThumbOffset = thumbTop - TrackStart();
        // Multiplying before dividing keeps the integer result fine enough: with a last position
        // of 20 and a travel of 80, offset 40 gives 10 and offset 79 gives 19, so 20 needs the
        // full travel. A travel of 0 must not reach the division.
        m_nFirstItem = m_nTravel > 0 ? LastFirstItem() * m_nThumbOffset / m_nTravel : 0;
    }
}

int CButtonScrollBar::WndProc(UINT msg, WPARAM, LPARAM lParam)
{
    const POINT point = UiPointOf(lParam);
    const int x = point.x, y = point.y;
    switch (msg)
    {
    case WM_MOUSEMOVE:
        // Both arrows start from normal on each move, so a pressed look lasts until the mouse
        // moves, and no arrow lights during a drag.
        m_byUpState = m_byDownState = kArrowNormal;
        if (m_bDragging)
        {
            // Leaving the bar sideways holds the thumb still but keeps the drag, which goes on
            // once the mouse is back over the bar.
            if (OnBar(x)) DragTo(y);
        }
        else if (OnUpArrow(x, y))
            m_byUpState = kArrowOver;
        else if (OnDownArrow(x, y))
            m_byDownState = kArrowOver;
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
        // Tested before the arrows, because at either end of its travel the thumb shares a border
        // line with one of them, and the thumb wins there.
        if (OnThumb(x, y))
        {
            m_bDragging = 1;
            m_nGrabOffset = y - TrackStart() - m_nThumbOffset;
            return UI_MESSAGE_CONSUMED;
        }
        if (OnUpArrow(x, y))
        {
            m_byUpState = kArrowPressed;
            return UI_MESSAGE_CONSUMED;
        }
        if (OnDownArrow(x, y))
        {
            m_byDownState = kArrowPressed;
            return UI_MESSAGE_CONSUMED;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONUP:
        m_bDragging = 0;
        return UI_MESSAGE_NOT_CONSUMED;
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

void CButtonScrollBar::Render()
{
    // The track goes under the thumb, or it would hide it.
    DrawImageAt(m_pTrack, BarLeft(), TrackStart());
    DrawImageAt(m_pThumb, BarLeft(), TrackStart() + m_nThumbOffset);
    DrawImageAt(m_pUpArrow[m_byUpState], BarLeft(), BarTop());
    DrawImageAt(m_pDownArrow[m_byDownState], BarLeft(), TrackStart() + m_nTrackLength);
}
