#pragma once
// The dialog that deletes a pilot on an account with a secondary password: the player types the
// pilot's name and the password, and the request carries the password's MD5 digest.

#include "ui/UIWindow.h"

#include <memory>

class CCharacterSelectWindow;
class CEditBox;
class CPasswordEditBox;
class CUIImage;
class CUIImageButton;

class CCharacterDeleteWindow : public CUIWindow
{
public:
    explicit CCharacterDeleteWindow(CCharacterSelectWindow* owner);
    ~CCharacterDeleteWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;
    // 2 when consumed, else 1; every message is 1 while the dialog is hidden.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Shows the dialog with the focus on the name box.
    void Open();
    // Shows or hides it with both boxes emptied; the select screen blocks its start meanwhile.
    void SetVisible(int visible);
    int IsVisible() const { return m_bVisible; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    int GetFocus() const { return m_nFocus; }

private:
    void PlaceChildren();
    void SetFocusBox(int focus);
    void Confirm();
    void ResetInput();

    CCharacterSelectWindow* m_pOwner;
    std::unique_ptr<CUIImage> m_pBackground;
    int m_nX = 0, m_nY = 0, m_nWidth = 1, m_nHeight = 1;
    int m_bDragging = 0;
    int m_nDragX = 0, m_nDragY = 0;
    std::unique_ptr<CUIImageButton> m_pOkButton, m_pCancelButton;
    std::unique_ptr<CEditBox> m_pNameBox;
    std::unique_ptr<CPasswordEditBox> m_pPasswordBox;
    int m_nFocus = 0; // 0 name box, 1 password box
    int m_bVisible = 0;
};
