#pragma once
// What the community window's side pages (the guild search, the party recommendation) share:
// their pictures, line fonts and edit box through the device cycle, and their place on the screen,
// dragged by the title bar.

#include "windows/social/PageFonts.h"
#include "windows/social/SocialImages.h"

#include <memory>

class CEditBox;

class CSocialPage
{
public:
    // Restoring places the controls again: the screen may have changed size.
    void RestoreDeviceObjects();
    void InvalidateDeviceObjects();
    // Drops the pictures, the fonts and the edit box; the next create makes them again.
    void DeleteDeviceObjects();

    bool IsShown() const { return m_bShown; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }

protected:
    CSocialPage();
    virtual ~CSocialPage();
    CSocialPage(const CSocialPage&) = delete;
    CSocialPage& operator=(const CSocialPage&) = delete;

    // Puts the buttons and the edit box where the page's corner (m_nX, m_nY) says.
    virtual void PlaceControls() = 0;

    // A press on the title bar (the page's top 20 pixels, `width` wide) starts a drag; while it
    // lasts the page follows the pointer, and the release ends it. Each answers whether it took
    // the message.
    bool BeginDrag(int px, int py, int width);
    bool FollowDrag(int px, int py);
    bool EndDrag();
    void StopDrag() { m_bDragging = false; }

    std::unique_ptr<CSocialImages> m_pImages;
    CPageFonts m_Fonts{9, 128, 32};
    std::unique_ptr<CEditBox> m_pEditBox;
    bool m_bShown = false;
    int m_nX = 0;
    int m_nY = 0;

private:
    bool m_bDragging = false;
    int m_nDragX = 0;
    int m_nDragY = 0;
};
