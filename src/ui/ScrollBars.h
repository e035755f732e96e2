#pragma once
// Scroll bars whose position the owner reads to choose the first item it shows. CScrollBar takes
// its own mouse messages (drag, wheel over the list area, the clicked row); CStepScrollBar snaps to
// steps and is driven by its owner's calls.

#include "ui/UIWindow.h"
#include "ui/WindowPictures.h"

#include <string>

class CUIImage;

class CScrollBar : public CUIWindow
{
public:
    // thumbImage null or empty: "c_scrlb". The pictures come from the window's archive.
    CScrollBar(int unused, int x, int y, int length, int visibleRows, int thumbWidth, int thumbLength,
               const char* thumbImage, int horizontal);
    ~CScrollBar() override;

    // The pictures are restored, invalidated and deleted as the bar's child.
    HRESULT InitDeviceObjects() override;
    void Render() override;
    void Tick() override {}
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // steps = items + 1 - visible rows, at least 0.
    void SetItemCount(int count);
    // Takes effect with the next item count.
    void SetVisibleRows(int rows) { m_nVisibleRows = rows; }
    void Reset();
    void SetWheelArea(int x1, int y1, int x2, int y2);
    // The track's top-left corner, for windows that move.
    void Move(int x, int y);
    int GetPosition() const { return m_nPosition; }
    // Within 0 .. steps.
    void SetPosition(int position);
    int GetSteps() const { return m_nSteps; }
    // The item under the last press in the list area; -1 for none.
    int GetClickedRow() const { return m_nClickedRow; }

private:
    void PlaceThumb();

    CUIImage* m_pThumb = nullptr;
    CUIImage* m_pTrack[3] = {};
    CWindowPictures& m_Pictures;
    int m_nAreaX1 = 0, m_nAreaY1 = 0, m_nAreaX2 = 0, m_nAreaY2 = 0;
    int m_nDragX = 0, m_nDragY = 0;
    int m_bDragging = 0;
    int m_nVisibleRows;
    int m_nSteps = 0;
    int m_nPosition = 0;
    int m_nX, m_nY, m_nLength;
    int m_nClickedRow = -1;
    int m_nThumbWidth, m_nThumbLength;
    int m_bHorizontal;
    std::string m_strThumbImage;
    int m_nThumbX = 0, m_nThumbY = 0;
};

class CStepScrollBar : public CUIWindow
{
public:
    CStepScrollBar();
    ~CStepScrollBar() override;

    // visible = total = count; the pictures from the interface archive, made once.
    void Create(int visibleCount, const char* thumbName);
    void CreateWithTrack(int visibleCount, const char* trackName, const char* thumbName);
    // The pictures are invalidated and released through the scene node's forwarding; the restore
    // then takes the thumb's size.
    HRESULT RestoreDeviceObjects() override;
    void Render() override;
    void Tick() override {}

    // total, step 0, thumb at the track's top.
    void SetRange(int total);
    // total; the step clamped to the new steps (at least 1).
    void SetLastStep(int total);
    void SetTrack(float x, float y, float width, float length);
    void SetPosition(int step);
    void SetPositionRaw(int step) { m_nStep = step; }
    int GetPosition() const { return m_nStep; }
    void SetWheelArea(int x1, int y1, int x2, int y2);
    int IsInWheelArea(int x, int y) const;
    void SetThumbArea(int x1, int y1, int x2, int y2);
    // The grab area as margin pixels around the thumb at the track's top, from the track's
    // position and the thumb's height; set it after the track and the thumb's restore.
    void SetThumbAreaAroundThumb(int margin);
    int IsInThumbArea(int x, int y) const;
    int HitThumb(int x, int y) const;
    // One step down for a negative delta, else up; returns the step.
    int OnWheel(int delta);
    // Follows the mouse and takes the nearest step.
    void DragThumb(int unused, int mouseY);
    // Negative hides the thumb; otherwise its picture is cut to that length from the top.
    void SetThumbLength(int length);
    void GetTrackSize(int& width, int& length) const;
    // The thumb picture's size; the track's width and length without one.
    void GetThumbSize(int& width, int& height) const;
    void SetOwnerFlag(int flag) { m_nOwnerFlag = flag; }
    int GetOwnerFlag() const { return m_nOwnerFlag; }
    float GetThumbY() const { return m_fThumbY; }
    int IsThumbVisible() const { return m_bThumbVisible; }

private:
    int Steps() const { return m_nTotal - m_nVisible; }
    void PlaceThumb(int steps);

    CUIImage* m_pThumb = nullptr;
    CUIImage* m_pTrack = nullptr;
    CWindowPictures& m_Pictures;
    float m_fTrackX = 0, m_fTrackY = 0, m_fThumbX = 0, m_fThumbY = 0, m_fTrackWidth = 1, m_fTrackLength = 1;
    int m_nVisible = 1, m_nTotal = 1;
    int m_nStep = 0;
    int m_nWheel[4] = {};
    int m_nThumbArea[4] = {};
    int m_nOwnerFlag = 0;
    RECT m_ThumbRect{};
    int m_bThumbVisible = 1;
};
