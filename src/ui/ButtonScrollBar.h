#pragma once
// A scroll bar drawn relative to its owner's position (which the owner keeps and moves): a thumb
// dragged along a track, with optional track and arrow pictures from the window's own archive.
// The owner reads the first item it shows.

#include "ui/UIWindow.h"
#include "ui/WindowPictures.h"

#include <cstdint>

class CUIImage;

class CButtonScrollBar : public CUIWindow
{
public:
    // ownerX and ownerY point at the owner's position and must outlive the bar.
    CButtonScrollBar(CGameData* archive, const int* ownerX, const int* ownerY, int xOffset, int yOffset, int width,
                     int thumbLength, int itemCount, int visibleCount, int trackLength);
    ~CButtonScrollBar() override;

    // The pictures are restored, invalidated and released through the scene node's forwarding.
    void Render() override;
    void Tick() override {}
    // Drags the thumb and lights the arrows; 2 for a press on the thumb or an arrow, else 1.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Each may be null; the arrows are "<prefix>0" to "<prefix>3" by state. Missing pictures are
    // left out.
    virtual void SetImages(const char* thumb, const char* track, const char* upPrefix, const char* downPrefix);

    int GetFirstItem() const { return m_nFirstItem; }
    int GetThumbOffset() const { return m_nThumbOffset; }
    int GetUpState() const { return m_byUpState; }
    int GetDownState() const { return m_byDownState; }
    int IsDragging() const { return m_bDragging; }

private:
    int BarLeft() const { return *m_pOwnerX + m_nXOffset; }
    int BarTop() const { return *m_pOwnerY + m_nYOffset; }
    int TrackStart() const { return BarTop() + m_nUpArrowHeight; }
    int LastFirstItem() const;
    bool OnBar(int x) const;
    bool OnThumb(int x, int y) const;
    bool OnUpArrow(int x, int y) const;
    bool OnDownArrow(int x, int y) const;
    void DragTo(int y);

    CUIImage* m_pThumb = nullptr;
    CUIImage* m_pTrack = nullptr;
    CUIImage* m_pUpArrow[4] = {};
    CUIImage* m_pDownArrow[4] = {};
    CWindowPictures& m_Pictures;
    const int* m_pOwnerX;
    const int* m_pOwnerY;
    int m_nXOffset, m_nYOffset;
    int m_nUpArrowHeight = 0, m_nDownArrowHeight = 0;
    int m_nItemCount, m_nVisibleCount;
    int m_nTrackLength;
    int m_nTravel;
    int m_nWidth;
    int m_nThumbLength;
    int m_nGrabOffset = 0;
    int m_nThumbOffset = 0;
    int m_nFirstItem = 0;
    uint8_t m_byUpState = 0, m_byDownState = 0;
    int m_bDragging = 0;
};
