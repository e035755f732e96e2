#pragma once
// The four small windows of the secondary password: the lock panel (lock, unlock, set, change),
// the set window (a first password typed twice), the change window (current password and the new
// one typed twice) and the input window (one password for a lock, unlock or removal). They check
// what was typed and hand it to their manager; they never talk to the server themselves.

#include "ui/UIWindow.h"

#include <memory>
#include <vector>

class CPasswordEditBox;
class CSecondaryPasswordManager;
class CTextureFont;
class CUIImage;
class CUIImageButton;

// Input modes of the input window.
constexpr int SECPASS_MODE_LOCK = 0;
constexpr int SECPASS_MODE_UNLOCK = 1;
constexpr int SECPASS_MODE_REMOVE = 2;

constexpr int SECPASS_BOX_WIDTH = 200;
constexpr int SECPASS_BOX_HEIGHT = 20;
constexpr int SECPASS_MAX_CHARS = 8;

// What the four windows share: the owner, the corner, the size, the drag by the title band, the
// buttons in the order they are asked for a click, and the password boxes with the one in focus.
class CSecondaryPasswordPanel : public CUIWindow
{
public:
    explicit CSecondaryPasswordPanel(CSecondaryPasswordManager* owner);
    ~CSecondaryPasswordPanel() override;

    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    // Ticks the boxes (the caret).
    void Tick() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    // The password box of that index (null past the last), and the one in focus.
    CPasswordEditBox* GetBox(int index) const;
    int GetFocusBox() const { return m_nFocusBox; }

protected:
    struct BOX_PLACE
    {
        int x, y;
    };
    // Makes the boxes at their offsets (and the OK and cancel buttons when asked).
    void CreateBoxes(const std::vector<BOX_PLACE>& places, bool withButtons);
    // Restores the children, then places the window and its children.
    void RestoreChildren();
    // Centres a window of the background's size (the lock panel 100 pixels higher).
    void CentreOnBackground(int raise);
    // Puts the buttons and boxes at the corner plus their offsets.
    virtual void Layout();
    void RenderChildren();
    // Empties every box and takes its focus; then focuses box `focus` (none when -1).
    void ResetBoxes(int focus);
    // Reads box `index` into `buffer` (wiped by the caller).
    void ReadBox(int index, char* buffer, int size) const;
    // A press on a box: true when it hit one.
    virtual bool PressBox(int x, int y);
    // The click of button `index` (in m_Buttons order).
    virtual void OnButton(int index) = 0;
    void PlayClick() const;

    CSecondaryPasswordManager* m_pOwner; // not owned
    std::unique_ptr<CUIImage> m_pBackground;
    int m_nX = 0, m_nY = 0;
    int m_nWidth = 1, m_nHeight = 1;
    int m_bDragging = 0;
    int m_nDragOffsetX = 0, m_nDragOffsetY = 0;
    // OK and cancel first where the window has them.
    std::vector<std::unique_ptr<CUIImageButton>> m_Buttons;
    std::vector<BOX_PLACE> m_ButtonPlaces;
    std::vector<std::unique_ptr<CPasswordEditBox>> m_Boxes;
    std::vector<BOX_PLACE> m_BoxPlaces;
    int m_nFocusBox = 0;
};

// One password for a lock, unlock or removal request.
class CSecondaryPasswordWindow : public CSecondaryPasswordPanel
{
public:
    using CSecondaryPasswordPanel::CSecondaryPasswordPanel;
    ~CSecondaryPasswordWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;

    void Open(int mode);
    void Close();
    void ClearPassword();
    void OnOK();
    int GetMode() const { return m_nMode; }

private:
    bool PressBox(int x, int y) override;
    void OnButton(int index) override;
    void RenderFrame() const;

    std::unique_ptr<CUIImage> m_pFrameImages[9];
    std::unique_ptr<CTextureFont> m_pFont;
    int m_nMode = -1;
};

// A first password, typed twice.
class CSecondaryPasswordConfirmWindow : public CSecondaryPasswordPanel
{
public:
    using CSecondaryPasswordPanel::CSecondaryPasswordPanel;
    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    void Render() override;
    void Open();
    void Close();
    void OnOK();

private:
    void OnButton(int index) override;
};

// The current password and the new one typed twice.
class CSecondaryPasswordChangeWindow : public CSecondaryPasswordPanel
{
public:
    using CSecondaryPasswordPanel::CSecondaryPasswordPanel;
    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    void Render() override;
    void Open();
    void Close();
    void OnOK();

private:
    void OnButton(int index) override;
};

// Lock, unlock, set and change: which are offered is chosen once from the account's state.
class CSecondaryPasswordLockWindow : public CSecondaryPasswordPanel
{
public:
    enum BUTTON
    {
        BUTTON_LOCK,
        BUTTON_UNLOCK,
        BUTTON_SET,
        BUTTON_CHANGE,
    };
    using CSecondaryPasswordPanel::CSecondaryPasswordPanel;
    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    void Render() override;

    void EvaluateButtons();
    void SetUnlocked(int unlocked);
    void ResetButtonEvaluation() { m_bButtonsEvaluated = 0; }
    bool IsButtonShown(BUTTON button) const;

private:
    void OnButton(int index) override;
    int m_bButtonsEvaluated = 0;
};
