/*
 * Plays sprite-sheet animations of the mission NPC with a three-cell overlay drawn on top. One
 * class plays a single sheet chosen by nation; the other plays an opening and then one of two
 * follow-ups. Both use the same helpers: init loads the sheets, restore works out the cell sizes,
 * Tick advances the frame and overlay timers, and Render cuts the current cell out of its sheet.
 * Drawing needs the restore to have run, since the cell sizes are set there.
 */
#include "windows/missions/MissionNpcAnimation.h"

#include "ui/UIImage.h"
#include "windows/missions/MissionWindowHost.h"

namespace
{
constexpr float kMissionNpcFrameSeconds = 0.122f;
constexpr float kMissionNpcOverlaySeconds = 0.062f;
constexpr uint8_t kMissionNpcSecondNation = 4;
constexpr int kMissionNpcOverlayCells = 3;

// An image that is already there is kept, even under another name; only the grid is set again.
// That is why both inits delete their sheets first.
void LoadMissionSheet(MISSION_SHEET& sheet, const char* name, int columns, int rows)
{
    if (!sheet.pImage)
    {
        sheet.pImage = std::make_unique<CUIImage>();
        sheet.pImage->SetImageData(MissionHost().FindImage(name));
    }
    sheet.nColumns = columns;
    sheet.nRows = rows;
}

void RestoreMissionSheet(MISSION_SHEET& sheet)
{
    if (!sheet.pImage) return;
    sheet.pImage->RestoreDeviceObjects();
    // The image is restored before its size is read. Columns and rows must not be zero here, which
    // holds once the sheet went through the load.
    sheet.fFrameWidth = static_cast<float>(sheet.pImage->GetImgWidth() / sheet.nColumns);
    sheet.fFrameHeight = static_cast<float>(sheet.pImage->GetImgHeight() / sheet.nRows);
}

void InvalidateMissionSheet(MISSION_SHEET& sheet)
{
    if (sheet.pImage) sheet.pImage->InvalidateDeviceObjects();
}

void DeleteMissionSheet(MISSION_SHEET& sheet)
{
    InvalidateMissionSheet(sheet);
    sheet.pImage.reset();
}

// The visible part of cell (column, row) from the hidden height down, drawn at the position.
void DrawMissionCell(MISSION_SHEET& sheet, int column, int row, float hidden, float x, float y)
{
    if (!sheet.pImage) return;
    const float w = sheet.fFrameWidth, h = sheet.fFrameHeight;
    // With a cell height of 100, row 2 and 30 hidden, the rectangle runs from 230 to 300. The draw
    // position is not shifted by the hidden part.
    const int top = static_cast<int>(row * h + hidden);
    const int bottom = static_cast<int>(row * h + h);
    const int left = static_cast<int>(column * w);
    const int right = static_cast<int>(left + w);
    // A cell hidden to its full height leaves nothing to draw.
    if (top >= bottom) return;
    sheet.pImage->Move(x, y);
    sheet.pImage->SetRect(left, top, right, bottom);
    sheet.pImage->Render();
}

// The overlay cycles 0, 1, 2 whether the NPC plays or not.
void TickMissionOverlay(float elapsed, float& timer, int& counter)
{
    timer -= elapsed;
    if (timer >= 0.0f) return;
    // The timer restarts at the full interval and the overshoot is dropped, so a long tick
    // advances the overlay by one cell at most.
    timer = kMissionNpcOverlaySeconds;
    counter = (counter + 1) % kMissionNpcOverlayCells;
}
} // namespace

CMissionNpcAnimation::CMissionNpcAnimation()
    : m_fFrameTimer(kMissionNpcFrameSeconds), m_fOverlayTimer(kMissionNpcOverlaySeconds)
{
}

CMissionNpcAnimation::~CMissionNpcAnimation()
{
    CMissionNpcAnimation::DeleteDeviceObjects();
}

void CMissionNpcAnimation::SetPosition(float x, float y, float scaleX, float scaleY)
{
    m_fX = x;
    m_fY = y;
    m_fScaleX = scaleX;
    m_fScaleY = scaleY;
}

void CMissionNpcAnimation::SetNation(uint8_t influence)
{
    // Only the bit of value 4 counts: an influence of 4 or 6 gives index 1, and 2 gives index 0.
    m_nNation = influence & kMissionNpcSecondNation ? 1 : 0;
}

void CMissionNpcAnimation::SetReveal(int step, int steps)
{
    if (steps == 0) return;
    MISSION_SHEET& sheet = m_Sheets[m_nNation];
    // A larger step hides more from the top: with a frame height of 100 and 8 steps, step 3 hides
    // 37 whole pixels, and step 8 hides everything. A negative step shows the full cell. The value
    // goes to the current nation's sheet only and uses its restored height, so the nation and the
    // restore come first.
    sheet.fHidden = step < 0 ? 0.0f : static_cast<float>(static_cast<int>(sheet.fFrameHeight / steps * step));
}

void CMissionNpcAnimation::Play()
{
    // A call during playback starts again from the first cell.
    m_bPlaying = 1;
    m_fFrameTimer = kMissionNpcFrameSeconds;
    m_nFrame = 0;
}

HRESULT CMissionNpcAnimation::InitDeviceObjects()
{
    DeleteDeviceObjects();
    LoadMissionSheet(m_Sheets[0], "ani_bcu_1", 5, 5);
    LoadMissionSheet(m_Sheets[1], "ani_ani_1", 5, 5);
    LoadMissionSheet(m_Overlay, "grrr", kMissionNpcOverlayCells, 1);
    return S_OK;
}

HRESULT CMissionNpcAnimation::RestoreDeviceObjects()
{
    for (MISSION_SHEET& sheet : m_Sheets)
        RestoreMissionSheet(sheet);
    RestoreMissionSheet(m_Overlay);
    return S_OK;
}

HRESULT CMissionNpcAnimation::InvalidateDeviceObjects()
{
    for (MISSION_SHEET& sheet : m_Sheets)
        InvalidateMissionSheet(sheet);
    InvalidateMissionSheet(m_Overlay);
    return S_OK;
}

HRESULT CMissionNpcAnimation::DeleteDeviceObjects()
{
    for (MISSION_SHEET& sheet : m_Sheets)
        DeleteMissionSheet(sheet);
    DeleteMissionSheet(m_Overlay);
    return S_OK;
}

void CMissionNpcAnimation::Tick()
{
    const float elapsed = MissionHost().ElapsedTime();
    if (m_bPlaying)
    {
        m_fFrameTimer -= elapsed;
        if (m_fFrameTimer < 0.0f)
        {
            m_fFrameTimer = kMissionNpcFrameSeconds;
            // The 5 x 5 sheet has frames 0 to 24. Stepping past 24 stops the playback and returns
            // to the first cell, which stays visible.
            if (++m_nFrame > 24)
            {
                m_bPlaying = 0;
                m_nFrame = 0;
            }
        }
    }
    TickMissionOverlay(elapsed, m_fOverlayTimer, m_nOverlay);
}

void CMissionNpcAnimation::Render()
{
    MISSION_SHEET& sheet = m_Sheets[m_nNation];
    // Frame 13 is column 3 of row 2.
    DrawMissionCell(sheet, m_nFrame % 5, m_nFrame / 5, sheet.fHidden, m_fX, m_fY);
    // The overlay takes the hidden height of the NPC's sheet, so both are uncovered together.
    DrawMissionCell(m_Overlay, m_nOverlay, 0, sheet.fHidden, m_fX, m_fY);
}

CMissionNpcAnimationSet::CMissionNpcAnimationSet()
    : m_fFrameTimer(kMissionNpcFrameSeconds), m_fOverlayTimer(kMissionNpcOverlaySeconds)
{
}

CMissionNpcAnimationSet::~CMissionNpcAnimationSet()
{
    CMissionNpcAnimationSet::DeleteDeviceObjects();
}

void CMissionNpcAnimationSet::SetPosition(float x, float y, float scaleX, float scaleY)
{
    m_fX = x;
    m_fY = y;
    m_fScaleX = scaleX;
    m_fScaleY = scaleY;
}

void CMissionNpcAnimationSet::SetNation(uint8_t influence)
{
    m_nNation = influence & kMissionNpcSecondNation ? 1 : 0;
}

void CMissionNpcAnimationSet::Reset(int full)
{
    m_nColumn = m_nRow = 0;
    m_nOverlay = 0;
    // A partial reset only puts the shown cell and the overlay back to their first; the frame and
    // play state stay, so a running animation sets its own cell again on the next tick. A full
    // reset also returns to the opening and stops.
    if (!full) return;
    m_bPlaying = 0;
    m_fFrameTimer = kMissionNpcFrameSeconds;
    m_nFrame = 0;
    m_nAnimation = 0;
    m_nChoice = 0;
}

void CMissionNpcAnimationSet::Start(int choice)
{
    // A running opening goes on; it picks the follow-up when it ends.
    if (m_nAnimation != 0)
    {
        // After the opening has ended, the chosen follow-up starts at once from its first frame.
        // Choice 0 gives animation 1 and choice 1 gives animation 2, as at the end of the opening
        // in Tick.
        m_nAnimation = choice ? 2 : 1;
        m_nFrame = 0;
        m_fFrameTimer = kMissionNpcFrameSeconds;
    }
    m_nChoice = choice;
    m_bPlaying = 1;
}

HRESULT CMissionNpcAnimationSet::InitDeviceObjects()
{
    DeleteDeviceObjects();
    static const char* const kNames[6] = {"ani_bcu_0", "ani_bcu_1", "ani_bcu_2", "ani_ani_0", "ani_ani_1", "ani_ani_2"};
    for (int i = 0; i < 6; ++i)
    {
        // The first sheet of each group of three has 4 x 4 cells, the others 5 x 5. Tick counts on
        // the same grids when it finds the last frame, so the two must change together.
        const int cells = i % 3 == 0 ? 4 : 5;
        LoadMissionSheet(m_Sheets[i], kNames[i], cells, cells);
    }
    LoadMissionSheet(m_Overlay, "grrr", kMissionNpcOverlayCells, 1);
    return S_OK;
}

HRESULT CMissionNpcAnimationSet::RestoreDeviceObjects()
{
    for (MISSION_SHEET& sheet : m_Sheets)
        RestoreMissionSheet(sheet);
    RestoreMissionSheet(m_Overlay);
    // The nation is read again on each restore, so the sheets follow the player's current
    // influence from then on.
    SetNation(MissionOwnInfluence());
    return S_OK;
}

HRESULT CMissionNpcAnimationSet::InvalidateDeviceObjects()
{
    for (MISSION_SHEET& sheet : m_Sheets)
        InvalidateMissionSheet(sheet);
    InvalidateMissionSheet(m_Overlay);
    return S_OK;
}

HRESULT CMissionNpcAnimationSet::DeleteDeviceObjects()
{
    for (MISSION_SHEET& sheet : m_Sheets)
        DeleteMissionSheet(sheet);
    DeleteMissionSheet(m_Overlay);
    return S_OK;
}

void CMissionNpcAnimationSet::Tick()
{
    const float elapsed = MissionHost().ElapsedTime();
    if (m_bPlaying)
    {
        m_fFrameTimer -= elapsed;
        if (m_fFrameTimer < 0.0f)
        {
            ++m_nFrame;
            m_fFrameTimer = kMissionNpcFrameSeconds;
        }
        // The animation that was playing is kept apart, because the switch below changes the
        // member while the end handling still depends on the old one.
        const int played = m_nAnimation;
        const int columns = played == 0 ? 4 : 5;
        if (m_nFrame >= columns * columns)
        {
            // Playback stops here unless the opening has just ended: after its frames 0 to 15 it
            // turns playback on again for the follow-up. Animation 1 ends on its first cell.
            m_bPlaying = 0;
            m_nFrame = 0;
            if (played == 0)
            {
                m_nAnimation = m_nChoice == 1 ? 2 : 1;
                m_bPlaying = 1;
                m_fFrameTimer = kMissionNpcFrameSeconds;
            }
            else if (played == 2)
                m_nFrame = 24; // the second follow-up holds its last frame
        }
        // The column count is still that of the animation just played. This holds across the
        // switch, as frame 0 is cell (0, 0) in either grid, and the held frame 24 gives column 4,
        // row 4. The stored cell stays in use once playback has stopped.
        m_nColumn = m_nFrame % columns;
        m_nRow = m_nFrame / columns;
    }
    TickMissionOverlay(elapsed, m_fOverlayTimer, m_nOverlay);
}

void CMissionNpcAnimationSet::Render()
{
    MISSION_SHEET& sheet = Current();
    DrawMissionCell(sheet, m_nColumn, m_nRow, sheet.fHidden, m_fX, m_fY);
    DrawMissionCell(m_Overlay, m_nOverlay, 0, sheet.fHidden, m_fX, m_fY);
}
