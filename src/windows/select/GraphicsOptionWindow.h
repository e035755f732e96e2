#pragma once
// The display options of the select screen: a working copy of the system options edited with the
// graphics lists and the low-detail box, saved to the settings files on OK and dropped on close.

#include "data/OptionRecords.h"
#include "ui/UIWindow.h"

#include <memory>

class CCheckBox;
class CDropDownList;
class CTextureFont;
class CUIImage;
class CUIImageButton;

constexpr int GRAPHICS_OPTION_WIDTH = 397;
constexpr int GRAPHICS_OPTION_HEIGHT = 258;

class CGraphicsOptionWindow : public CUIWindow
{
public:
    CGraphicsOptionWindow();
    ~CGraphicsOptionWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override {}
    // 2 when consumed, else 1; always 1 while hidden.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Showing starts from the stored options: changes closed without OK are gone.
    int ShowWindow(int show);
    BOOL IsShown() const { return m_bShown; }
    const SYSTEM_OPTION& GetWorkingOptions() const { return m_Working; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }

    void ToggleLowSpecMode();
    void ResetOptions();
    void ApplyOptions();

private:
    void UpdateControls();
    void ReadLists();
    void Layout();

    SYSTEM_OPTION m_Working{};
    BOOL m_bShown = FALSE;
    int m_nX = 0, m_nY = 0;
    std::unique_ptr<CUIImage> m_pBackground;
    std::unique_ptr<CUIImageButton> m_pResetButton, m_pOkButton, m_pCloseButton;
    std::unique_ptr<CDropDownList> m_pLists[7];
    char m_szResolution[256] = {};
    std::unique_ptr<CTextureFont> m_pFont;
    std::unique_ptr<CCheckBox> m_pLowSpecBox;
};
