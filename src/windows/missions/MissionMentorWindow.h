#pragma once
// The invitation to register as a quest mentor: the picture "MMregW" with OK and cancel. The
// mission window offers it every message first and always draws it; it draws only while open.

#include "ui/UIWindow.h"

class CUIImage;
class CUIImageButton;

class CMissionMentorWindow : public CUIWindow
{
public:
    CMissionMentorWindow();
    ~CMissionMentorWindow() override;

    void Place(int open);
    int IsOpen() const { return m_bOpen; }

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    // The pictures and controls are children, made by the init and invalidated through the scene
    // node's forwarding; the delete releases them.
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override {}
    // Always 1: the owner goes on offering the message to its other windows.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void PlaceOnScreen();

    int m_bOpen = 0;
    int m_nLeft = 0;
    int m_nTop = 0;
    CUIImage* m_pPicture = nullptr;
    CUIImageButton* m_pOkButton = nullptr;
    CUIImageButton* m_pCancelButton = nullptr;
};
