#pragma once
// The joystick setup: the device, the joystick and force feedback switches, the sensitivity and the
// key table (up to five actions for each joystick input), read from and written to the ".joy" key
// files in the content folder. It edits copies; apply hands them to the interface manager.

#include "data/OptionRecords.h"
#include "faces/Window.h"
#include "interface/Interface.h"
#include "ui/UIWindow.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CCheckBox;
class CDropDownList;
class COptionSubWindow;
class CSettingsFile;
class CStepScrollBar;
class CTextureFont;
class CUIImage;
class CUIImageButton;

constexpr int JOYSTICK_GRID_ROWS = 10;
constexpr int JOYSTICK_GRID_COLUMNS = 5;
constexpr int JOYSTICK_ACTION_COUNT = 30;
// Actions 0..7 (the pointer and the turns) may be bound to one input each.
constexpr int JOYSTICK_SINGLE_USE_ACTIONS = 8;

using JoystickKeyTable = std::array<JOYSTICK_BINDING, JOYSTICK_BINDING_COUNT>;

// The text of an action in the cells; "" for none.
const char* JoystickActionText(int action);
// The base name typed into the save-as box: a plain name, no separators, no "..".
bool IsJoystickKeyFileBaseName(const std::string& name);

class CJoystickSetupWindow : public CUIWindow, public IWindow
{
public:
    CJoystickSetupWindow();
    ~CJoystickSetupWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override { CUIWindow::Tick(); }
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL IsShown() const override { return m_bShown; }
    // Shown where the game main places it, as the option window's joystick button does.
    void SetShown(BOOL shown) override;

    // Showing at a place starts from the configuration and key table in use.
    void ShowWindow(int show);
    void ShowWindow(int show, int x, int y);
    BOOL IsShow() const { return m_bShown; }
    // The typed base name + ".joy" becomes the key file, written at once.
    void SaveAs(const char* name);

    // The steps the controls take, also for tests.
    void SelectKeyFile(int entry);
    void ChooseCellAction(int row, int column, int action);
    void ApplySettings();
    void SetSensitivity(int index);
    const JOYSTICK_OPTION& GetWorkingOption() const { return m_Working; }
    const JoystickKeyTable& GetWorkingKeys() const { return m_Keys; }
    // The entries of the key-file list (entry 0 is empty) and the selected one.
    std::vector<std::string> GetKeyFileEntries() const;
    int GetSelectedKeyFile() const;
    // Whether the cell (row, column) may choose that action now.
    bool IsActionEnabled(int row, int column, int action) const;
    int GetX() const { return m_nX; }
    const CTextureFont* GetNameFont() const { return m_pFont.get(); }
    int GetY() const { return m_nY; }
    int GetScrollPosition() const;

private:
    void FillKeyFileList();
    void FillDeviceList();
    void RefreshChecks();
    void RefreshCells();
    void RefreshScrollRange();
    void Layout();
    void PrepareCellEntries(int row, int column);
    int OnCellClick(int x, int y);
    void OnDeviceChanged(int entry);
    void CloseCells();
    void FollowActiveInput();
    void PromptSaveAs();
    int RowCount() const;

    std::unique_ptr<CUIImage> m_pBackground, m_pHighlight;
    std::unique_ptr<CDropDownList> m_pSensitivityList, m_pKeyFileList, m_pDeviceList;
    std::unique_ptr<COptionSubWindow> m_pCells[JOYSTICK_GRID_ROWS][JOYSTICK_GRID_COLUMNS];
    std::unique_ptr<CCheckBox> m_pChecks[4]; // enabled on, off; feedback on, off
    BOOL m_bShown = FALSE;
    int m_nX = 0, m_nY = 0;
    int m_bDragging = 0;
    int m_nDragX = 0, m_nDragY = 0;
    int m_nWidth = 1, m_nHeight = 1;
    std::unique_ptr<CTextureFont> m_pFont;
    JOYSTICK_OPTION m_Working{};
    std::unique_ptr<CUIImageButton> m_pApplyButton, m_pCloseButton, m_pSaveAsButton;
    std::unique_ptr<CStepScrollBar> m_pScrollBar;
    int m_bThumbHeld = 0;
    JoystickKeyTable m_Keys{};
    int m_nOpenColumn = -1, m_nOpenRow = -1;
    std::unique_ptr<CSettingsFile> m_pKeyFile;
};
