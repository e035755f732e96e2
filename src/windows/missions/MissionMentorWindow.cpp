/*
 * Shows a centred picture popup with OK and cancel and handles mouse input while its open flag is
 * set. Opening or closing recomputes the corner and then restores the children, which moves them
 * to it. A button release that either button takes clears the flag, and OK also passes 1 to the
 * host's SetInfoSecret. Messages go back as not consumed in every case.
 */
#include "windows/missions/MissionMentorWindow.h"

#include "platform/Messages.h"
#include "ui/ImageButton.h"
#include "ui/UIImage.h"
#include "windows/missions/MissionWindowHost.h"

#include <initializer_list>

namespace
{
constexpr int kMentorWidth = 517;
constexpr int kMentorHeight = 245;
} // namespace

CMissionMentorWindow::CMissionMentorWindow()
{
    PlaceOnScreen();
}

CMissionMentorWindow::~CMissionMentorWindow()
{
    CMissionMentorWindow::DeleteDeviceObjects();
}

// On a 1024 x 768 screen the corner is (253, 261), as the integer division drops the half pixel.
void CMissionMentorWindow::PlaceOnScreen()
{
    // Centred; a screen smaller than the popup puts its corner off the top left, not far away.
    m_nLeft = (static_cast<int>(MissionScreenWidth()) - kMentorWidth) / 2;
    m_nTop = (static_cast<int>(MissionScreenHeight()) - kMentorHeight) / 2;
}

void CMissionMentorWindow::Place(int open)
{
    m_bOpen = open;
    // The corner has to be set before the restore, because the restore places the picture and both
    // buttons relative to it.
    PlaceOnScreen();
    RestoreDeviceObjects();
}

HRESULT CMissionMentorWindow::InitDeviceObjects()
{
    if (!m_pOkButton)
    {
        m_pOkButton = AddNewChild<CUIImageButton>();
        m_pOkButton->LoadImages("Ook");
    }
    if (!m_pCancelButton)
    {
        m_pCancelButton = AddNewChild<CUIImageButton>();
        m_pCancelButton->LoadImages("lr_can");
    }
    if (!m_pPicture)
    {
        m_pPicture = AddNewChild<CUIImage>();
        m_pPicture->SetImageData(MissionHost().FindImage("MMregW"));
    }
    return S_OK;
}

HRESULT CMissionMentorWindow::RestoreDeviceObjects()
{
    if (m_pPicture)
    {
        m_pPicture->RestoreDeviceObjects();
        m_pPicture->Move(static_cast<float>(m_nLeft), static_cast<float>(m_nTop));
    }
    if (m_pCancelButton)
    {
        m_pCancelButton->RestoreDeviceObjects();
        m_pCancelButton->SetBtnPosition(static_cast<float>(m_nLeft + 261), static_cast<float>(m_nTop + 209));
    }
    if (m_pOkButton)
    {
        m_pOkButton->RestoreDeviceObjects();
        m_pOkButton->SetBtnPosition(static_cast<float>(m_nLeft + 193), static_cast<float>(m_nTop + 209));
    }
    return S_OK;
}

HRESULT CMissionMentorWindow::DeleteDeviceObjects()
{
    // Invalidation reaches the children through the parent, so it must come before they are
    // removed. The pointers are cleared afterwards so that a later init makes new children and
    // Render and WndProc skip the missing ones.
    InvalidateDeviceObjects();
    for (CSceneNode* child : std::initializer_list<CSceneNode*>{m_pPicture, m_pOkButton, m_pCancelButton})
        RemoveChild(child);
    m_pPicture = nullptr;
    m_pOkButton = nullptr;
    m_pCancelButton = nullptr;
    return S_OK;
}

void CMissionMentorWindow::Render()
{
    if (!m_bOpen) return;
    if (m_pPicture) m_pPicture->Render();
    if (m_pOkButton) m_pOkButton->Render();
    if (m_pCancelButton) m_pCancelButton->Render();
}

int CMissionMentorWindow::WndProc(UINT msg, WPARAM, LPARAM lParam)
{
    if (!m_bOpen || !m_pOkButton || !m_pCancelButton) return UI_MESSAGE_NOT_CONSUMED;
    // This panel takes the raw point of the message.
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    switch (msg)
    {
    case WM_MOUSEMOVE:
        // Cancel sees the move only when OK did not take it, whereas a press goes to both buttons.
        if (!m_pOkButton->OnMouseMove(x, y)) m_pCancelButton->OnMouseMove(x, y);
        break;
    case WM_LBUTTONDOWN:
        m_pOkButton->OnLButtonDown(x, y);
        m_pCancelButton->OnLButtonDown(x, y);
        break;
    case WM_LBUTTONUP:
        if (m_pOkButton->OnLButtonUp(x, y))
        {
            m_bOpen = 0;
            MissionHost().SetInfoSecret(1);
        }
        else if (m_pCancelButton->OnLButtonUp(x, y))
            m_bOpen = 0;
        break;
    default:
        break;
    }
    return UI_MESSAGE_NOT_CONSUMED;
}
