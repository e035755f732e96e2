/*
 * Carries a side page's pictures, fonts and edit box through the device cycle, and moves the page
 * by the offset that BeginDrag takes and FollowDrag applies until EndDrag.
 */
#include "windows/social/SocialPage.h"

#include "ui/EditBox.h"

CSocialPage::CSocialPage() = default;

CSocialPage::~CSocialPage() = default;

void CSocialPage::RestoreDeviceObjects()
{
    if (m_pImages) m_pImages->RestoreDeviceObjects();
    m_Fonts.Restore();
    if (m_pEditBox) m_pEditBox->RestoreDeviceObjects();
    // Called even without an edit box, so PlaceControls must allow for none.
    PlaceControls();
}

void CSocialPage::InvalidateDeviceObjects()
{
    if (m_pImages) m_pImages->InvalidateDeviceObjects();
    m_Fonts.Invalidate();
    if (m_pEditBox) m_pEditBox->InvalidateDeviceObjects();
}

void CSocialPage::DeleteDeviceObjects()
{
    if (m_pEditBox) m_pEditBox->DeleteDeviceObjects();
    m_pEditBox.reset();
    m_Fonts.Delete();
    m_pImages.reset();
}

bool CSocialPage::BeginDrag(int px, int py, int width)
{
    if (px < m_nX || px > m_nX + width || py < m_nY || py > m_nY + 20) return false;
    m_bDragging = true;
    m_nDragX = px - m_nX;
    m_nDragY = py - m_nY;
    return true;
}

bool CSocialPage::FollowDrag(int px, int py)
{
    if (!m_bDragging) return false;
    // A corner at 100 pressed at 130 keeps offset 30; the pointer at 200 puts it at 170.
    m_nX = px - m_nDragX;
    m_nY = py - m_nDragY;
    PlaceControls();
    return true;
}

bool CSocialPage::EndDrag()
{
    if (!m_bDragging) return false;
    m_bDragging = false;
    return true;
}
