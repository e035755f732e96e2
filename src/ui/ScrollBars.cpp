/*
 * Two scroll bars that turn mouse input into a whole-numbered position and place a thumb to match.
 * CScrollBar reads window messages itself and works in integer pixels per step. CStepScrollBar is
 * driven by calls: the owner sets the range, track and areas, tests the point with HitThumb or the
 * area checks, then calls OnWheel or DragThumb and reads the step. In both, the position is the
 * value that counts and the thumb's coordinates are worked out from it, except during a
 * CStepScrollBar drag, when the thumb follows the pointer.
 */
#include "ui/ScrollBars.h"

#include "platform/Messages.h"
#include "ui/ImageSources.h"
#include "ui/UIImage.h"
#include "ui/UiPosition.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// The first argument is ignored. A null or empty thumb name falls back to the default picture,
// which InitDeviceObjects looks up later from the stored name.
CScrollBar::CScrollBar(int, int x, int y, int length, int visibleRows, int thumbWidth, int thumbLength,
                       const char* thumbImage, int horizontal)
    : m_Pictures(CWindowPictures::AddTo(*this)),
      m_nVisibleRows(visibleRows),
      m_nX(x),
      m_nY(y),
      m_nLength(length),
      m_nThumbWidth(thumbWidth),
      m_nThumbLength(thumbLength),
      m_bHorizontal(horizontal),
      m_strThumbImage(thumbImage && thumbImage[0] ? thumbImage : "c_scrlb")
{
    PlaceThumb();
}

CScrollBar::~CScrollBar() = default;

HRESULT CScrollBar::InitDeviceObjects()
{
    m_Pictures.Add(m_pThumb, m_strThumbImage.c_str());
    for (int i = 0; i < 3; ++i) m_Pictures.Add(m_pTrack[i], ("scrline" + std::to_string(i)).c_str());
    return S_OK;
}

void CScrollBar::SetItemCount(int count)
{
    // With 25 items and 10 visible rows this gives 16 steps, so positions run from 0 to 16. Fewer
    // items than rows give 0, which disables dragging. A shrinking list pulls the position back
    // into range.
    m_nSteps = std::max(count + 1 - m_nVisibleRows, 0);
    m_nPosition = std::min(m_nPosition, m_nSteps);
}

void CScrollBar::SetPosition(int position)
{
    m_nPosition = std::clamp(position, 0, m_nSteps);
    PlaceThumb();
}

void CScrollBar::Reset()
{
    // -1 means no row was clicked. The step count is kept, and the thumb moves back at the next
    // Render or button press.
    m_nClickedRow = -1;
    m_bDragging = 0;
    m_nPosition = 0;
    m_nDragX = m_nDragY = 0;
}

void CScrollBar::SetWheelArea(int x1, int y1, int x2, int y2)
{
    m_nAreaX1 = x1;
    m_nAreaY1 = y1;
    m_nAreaX2 = x2;
    m_nAreaY2 = y2;
}

void CScrollBar::Move(int x, int y)
{
    m_nX = x;
    m_nY = y;
    PlaceThumb();
}

void CScrollBar::PlaceThumb()
{
    // Whole pixels per step: length 200, thumb 20 and 16 steps give 180 / 16 = 11, so the last
    // position puts the thumb at 176, not 180. Zero steps would divide by zero, so the thumb then
    // rests at the start.
    const int perStep = m_nSteps > 0 ? (m_nLength - m_nThumbLength) / m_nSteps : 0;
    if (m_bHorizontal)
    {
        m_nThumbX = m_nX + perStep * m_nPosition;
        m_nThumbY = m_nY - 4;
    }
    else
    {
        m_nThumbX = m_nX - 4;
        m_nThumbY = m_nY + perStep * m_nPosition;
    }
}

void CScrollBar::Render()
{
    if (!m_bHorizontal)
    {
        DrawImageAt(m_pTrack[0], static_cast<float>(m_nX), static_cast<float>(m_nY));
        // The two end pieces take 3 pixels each, and the middle one is stretched over the
        // remaining length - 6. A horizontal bar draws only its thumb.
        if (m_pTrack[1]) m_pTrack[1]->SetScale(1.0f, static_cast<float>(m_nLength - 6));
        DrawImageAt(m_pTrack[1], static_cast<float>(m_nX), static_cast<float>(m_nY + 3));
        DrawImageAt(m_pTrack[2], static_cast<float>(m_nX), static_cast<float>(m_nY + m_nLength - 3));
    }
    // SetItemCount, Reset, dragging and the wheel change the position without moving the thumb, so
    // it is placed again before drawing.
    PlaceThumb();
    DrawImageAt(m_pThumb, static_cast<float>(m_nThumbX), static_cast<float>(m_nThumbY));
}

int CScrollBar::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const POINT point = UiPointOf(lParam);
    const int px = point.x, py = point.y;
    switch (msg)
    {
    case WM_MOUSEMOVE:
    {
        if (!m_bDragging || m_nSteps <= 0) return UI_MESSAGE_NOT_CONSUMED;
        const int perStep = (m_nLength - m_nThumbLength) / m_nSteps;
        // With more steps than pixels of travel the division gives 0, which must not reach the
        // division below.
        if (perStep <= 0) return UI_MESSAGE_NOT_CONSUMED;
        const int pointer = m_bHorizontal ? px : py;
        const int origin = m_bHorizontal ? m_nDragX : m_nDragY;
        const int steps = (pointer - origin) / perStep;
        // The drag origin moves only when a step is taken, so small moves add up: at 11 pixels per
        // step, moves of 8 and then 5 make 13 and give one step.
        if (steps != 0)
        {
            m_nPosition = std::clamp(m_nPosition + steps, 0, m_nSteps);
            m_nDragX = px;
            m_nDragY = py;
        }
        return UI_MESSAGE_CONSUMED;
    }
    case WM_LBUTTONDOWN:
        // The hit test needs the thumb where the current position puts it, which may have changed
        // since the last Render.
        PlaceThumb();
        if (m_nThumbX < px && px < m_nThumbX + m_nThumbWidth && m_nThumbY < py && py < m_nThumbY + m_nThumbLength)
        {
            m_bDragging = 1;
            m_nDragX = px;
            m_nDragY = py;
            return UI_MESSAGE_CONSUMED;
        }
        if (m_nAreaX1 < px && px < m_nAreaX2 && m_nAreaY1 < py && py < m_nAreaY2 && m_nVisibleRows > 0)
        {
            // The wheel area doubles as the row area. From y 100 to 300 with 10 rows each is 20
            // high, so a press at 145 is row 2, and at position 5 it records 7. The press is still
            // reported as not consumed, so others can handle it too.
            const int rowHeight = (m_nAreaY2 - m_nAreaY1) / m_nVisibleRows;
            const int row = rowHeight > 0 ? (py - m_nAreaY1) / rowHeight : -1;
            if (row >= 0 && row < m_nVisibleRows) m_nClickedRow = row + m_nPosition;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONUP:
        m_bDragging = 0;
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_MOUSEWHEEL:
    {
        // WM_MOUSEWHEEL carries screen coordinates in lParam, unlike the other mouse messages
        // here, so the cursor is asked for instead.
        const POINT cursor = UiCursorPoint();
        if (!(m_nAreaX1 < cursor.x && cursor.x < m_nAreaX2 && m_nAreaY1 < cursor.y && cursor.y < m_nAreaY2))
            return UI_MESSAGE_NOT_CONSUMED;
        // Only the sign counts: one message moves one step, however large its delta.
        const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
        if (delta < 0)
            m_nPosition = std::min(m_nPosition + 1, m_nSteps);
        else if (delta > 0)
            m_nPosition = std::max(m_nPosition - 1, 0);
        return UI_MESSAGE_CONSUMED;
    }
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

CStepScrollBar::CStepScrollBar() : m_Pictures(CWindowPictures::AddTo(*this)) {}

CStepScrollBar::~CStepScrollBar() = default;

void CStepScrollBar::Create(int visibleCount, const char* thumbName)
{
    // The total starts equal to the visible count until SetRange or SetLastStep gives the real
    // one. A thumb already made is kept, whatever name a later call passes.
    m_nVisible = m_nTotal = visibleCount;
    if (!m_pThumb) m_Pictures.Add(m_pThumb, FindInterfaceImage(thumbName ? thumbName : ""));
}

void CStepScrollBar::CreateWithTrack(int visibleCount, const char* trackName, const char* thumbName)
{
    Create(visibleCount, thumbName);
    if (!m_pTrack) m_Pictures.Add(m_pTrack, FindInterfaceImage(trackName ? trackName : ""));
}

HRESULT CStepScrollBar::RestoreDeviceObjects()
{
    // The base call comes first because the thumb's size is read from its restored texture.
    CUIWindow::RestoreDeviceObjects();
    // A thumb whose texture failed keeps the size it had.
    if (m_pThumb && m_pThumb->GetTexture())
        m_ThumbRect = {0, 0, m_pThumb->GetImgWidth(), m_pThumb->GetImgHeight()};
    return S_OK;
}

void CStepScrollBar::PlaceThumb(int steps)
{
    m_fThumbX = m_fTrackX;
    // The track length is the travel of the thumb's top edge, with no allowance for the thumb's
    // height. A length of 160 with 4 steps puts step 1 at 40 and step 4 at 160 below the track's
    // top.
    m_fThumbY = m_fTrackY + (steps > 0 ? m_fTrackLength / static_cast<float>(steps) * static_cast<float>(m_nStep) : 0.0f);
}

// Starts a new range from the top; SetLastStep is the call that keeps the current step.
void CStepScrollBar::SetRange(int total)
{
    m_nTotal = total;
    m_nStep = 0;
    m_fThumbX = m_fTrackX;
    m_fThumbY = m_fTrackY;
}

void CStepScrollBar::SetLastStep(int total)
{
    m_nTotal = total;
    int steps = Steps();
    // With nothing to scroll, the step goes to 0 and one step is assumed so that the placement
    // stays valid. Otherwise a step past the new end is pulled back: step 8 in a range of 5
    // becomes 5.
    if (steps < 1)
    {
        steps = 1;
        m_nStep = 0;
    }
    m_nStep = std::clamp(m_nStep, 0, steps);
    PlaceThumb(steps);
}

void CStepScrollBar::SetTrack(float x, float y, float width, float length)
{
    m_fTrackX = x;
    m_fTrackY = y;
    m_fTrackWidth = width;
    m_fTrackLength = length;
    PlaceThumb(Steps());
}

void CStepScrollBar::SetPosition(int step)
{
    // The step is stored without clamping, so the caller must keep it within the range.
    m_nStep = step;
    PlaceThumb(std::max(Steps(), 1));
}

void CStepScrollBar::SetWheelArea(int x1, int y1, int x2, int y2)
{
    m_nWheel[0] = x1;
    m_nWheel[1] = y1;
    m_nWheel[2] = x2;
    m_nWheel[3] = y2;
}

int CStepScrollBar::IsInWheelArea(int x, int y) const
{
    return x >= m_nWheel[0] && x <= m_nWheel[2] && y >= m_nWheel[1] && y <= m_nWheel[3];
}

void CStepScrollBar::SetThumbArea(int x1, int y1, int x2, int y2)
{
    m_nThumbArea[0] = x1;
    m_nThumbArea[1] = y1;
    m_nThumbArea[2] = x2;
    m_nThumbArea[3] = y2;
}

void CStepScrollBar::SetThumbAreaAroundThumb(int margin)
{
    int width = 0, height = 0;
    GetThumbSize(width, height);
    const int x = static_cast<int>(m_fTrackX), y = static_cast<int>(m_fTrackY);
    SetThumbArea(x - margin, y - margin, x + margin, y + height + margin);
}

int CStepScrollBar::IsInThumbArea(int x, int y) const
{
    return x >= m_nThumbArea[0] && x <= m_nThumbArea[2] && y >= m_nThumbArea[1] && y <= m_nThumbArea[3];
}

void CStepScrollBar::GetThumbSize(int& width, int& height) const
{
    width = m_pThumb ? m_pThumb->GetImgWidth() : static_cast<int>(m_fTrackWidth);
    height = m_pThumb ? m_pThumb->GetImgHeight() : static_cast<int>(m_fTrackLength);
}

int CStepScrollBar::HitThumb(int x, int y) const
{
    if (!m_pThumb) return 0;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    return fx >= m_fThumbX && fx <= m_fThumbX + m_pThumb->GetImgWidth() && fy >= m_fThumbY &&
           fy <= m_fThumbY + m_pThumb->GetImgHeight();
}

int CStepScrollBar::OnWheel(int delta)
{
    const int steps = Steps();
    if (steps < 1) return 0;
    // Any delta that is not negative moves up, zero included. The returned step can be 0 at the
    // top as well as when there is nothing to scroll.
    m_nStep = std::clamp(m_nStep + (delta < 0 ? 1 : -1), 0, steps);
    PlaceThumb(steps);
    return m_nStep;
}

void CStepScrollBar::DragThumb(int, int mouseY)
{
    const int steps = Steps();
    if (steps < 1) return;
    const int halfThumb = m_pThumb ? m_pThumb->GetImgHeight() / 2 : 0;
    // The thumb is centred on the pointer and not snapped to a step; it settles on one when
    // PlaceThumb next runs.
    m_fThumbY = std::clamp(static_cast<float>(mouseY - halfThumb), m_fTrackY, m_fTrackY + m_fTrackLength);
    const float reach = m_pTrack ? static_cast<float>(m_pTrack->GetImgHeight()) : m_fTrackLength;
    int nearest = -1;
    int nearestDistance = 0;
    for (int i = 0; i <= steps; ++i)
    {
        // The step nearest the pointer wins, and a tie goes to the lower one. With the track at
        // 100, length 160 and 4 steps, the steps lie at 100, 140, 180, 220 and 260, so a pointer
        // at 165 picks step 2. Steps at or beyond the reach are ignored, and if none is left the
        // old step stays.
        const float position = m_fTrackY + m_fTrackLength / static_cast<float>(steps) * static_cast<float>(i);
        const int distance = static_cast<int>(std::fabs(position - static_cast<float>(mouseY)));
        if (static_cast<float>(distance) >= reach) continue;
        if (nearest < 0 || distance < nearestDistance)
        {
            nearest = i;
            nearestDistance = distance;
        }
    }
    if (nearest >= 0) m_nStep = std::min(nearest, steps);
}

void CStepScrollBar::SetThumbLength(int length)
{
    if (length < 0)
    {
        m_bThumbVisible = 0;
        return;
    }
    m_bThumbVisible = 1;
    if (!m_pThumb) return;
    // The picture is cropped, not stretched, and a length beyond its height shows it whole.
    // RestoreDeviceObjects sets the full size again once the texture has loaded.
    m_ThumbRect = {0, 0, m_pThumb->GetImgWidth(), std::min(m_pThumb->GetImgHeight(), length)};
}

void CStepScrollBar::GetTrackSize(int& width, int& length) const
{
    if (m_pTrack)
    {
        width = m_pTrack->GetImgWidth();
        length = m_pTrack->GetImgHeight();
        return;
    }
    width = static_cast<int>(m_fTrackWidth);
    length = static_cast<int>(m_fTrackLength);
}

void CStepScrollBar::Render()
{
    DrawImageAt(m_pTrack, m_fTrackX, m_fTrackY);
    if (!m_bThumbVisible || !m_pThumb) return;
    // The crop is applied before each draw, so a change to m_ThumbRect takes effect at the next
    // frame.
    m_pThumb->SetRect(m_ThumbRect.left, m_ThumbRect.top, m_ThumbRect.right, m_ThumbRect.bottom);
    DrawImageAt(m_pThumb, m_fThumbX, m_fThumbY);
}
