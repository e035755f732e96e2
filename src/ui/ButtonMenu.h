#pragma once
// A pop-up column of image buttons, each carrying an id that a click on it returns. The owner
// passes the mouse while the menu is shown.

#include "ui/UIWindow.h"

#include <memory>
#include <vector>

class CUIImageButton;

constexpr int BUTTON_MENU_NAME_SIZE = 64;

class CButtonMenu : public CUIWindow
{
public:
    CButtonMenu();
    ~CButtonMenu() override;

    // Makes the buttons not yet made from their pictures in the interface archive, as children
    // that the scene node's forwarding restores and invalidates.
    HRESULT InitDeviceObjects() override;
    // Stacks the buttons from their restored pictures.
    HRESULT RestoreDeviceObjects() override;
    // Deletes the buttons and the entries.
    HRESULT DeleteDeviceObjects() override;
    // Stacks the shown buttons downwards from the menu's top-left.
    void Render() override;

    // The picture names are cut to 64 bytes; the button is made by the next InitDeviceObjects.
    void AddButton(int id, const char* normal, const char* down, const char* over, const char* disabled);
    // A disabled entry's button is hidden.
    void SetEntryEnabled(int id, int enabled);
    // With a point, the menu's top-left moves there when shown.
    void Show(int shown, const POINT* point);
    int IsShow() const { return m_bShown; }

    void OnMouseMove(int x, int y);
    // 1 when a button takes the press.
    int OnLButtonDown(int x, int y);
    // The id of the button clicked, else -1.
    int OnLButtonUp(int x, int y);

private:
    struct ENTRY
    {
        int nId;
        int bEnabled;
        CUIImageButton* pButton = nullptr;
        char szNames[4][BUTTON_MENU_NAME_SIZE];
    };
    // Shows the buttons of enabled entries while the menu is shown and stacks them.
    void Layout();

    std::vector<std::unique_ptr<ENTRY>> m_Entries;
    int m_bShown = 0;
    int m_nX = 0, m_nY = 0;
};
