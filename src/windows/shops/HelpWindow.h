#pragma once
// The beginner help of the in-game screen. It prints tips from the help text archive into the
// system message list, one at random every 20 seconds and one for each event the in-game interface
// reports; while a pilot without a nation is pointed at the menu buttons it slides the help
// picture in beside them; a level-1 pilot's first city entry puts three beginner items into the
// quick slots. Five presses on a tip's close area turn the help off.

#include "faces/ShopWindows.h"
#include "ui/UIWindow.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CButtonScrollBar;
class CTextureFont;
class CUIImage;
class CWindowPictures;

constexpr int HELP_PANEL_COUNT = 2;
constexpr float HELP_TIP_SECONDS = 20.0f;
constexpr int HELP_SLIDE_STEPS = 10;
constexpr int HELP_CLOSES_TO_TURN_OFF = 5;

class CHelpWindow : public CUIWindow, public IHelpWindow
{
public:
    CHelpWindow();
    ~CHelpWindow() override;

    // Reads the help lines and makes the pictures, panels and font.
    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL IsShown() const override { return TRUE; }
    void SetShown(BOOL) override {}

    // The face.
    void OnLevelChanged() override;
    void ShowTip(int x, int y, int width, int index) override;
    int GetCurrentTip() const override { return m_nCurrentTip; }
    void SetTipTimer(float seconds) override { m_fTipTimer = seconds; }
    void SetPointing(int on, float seconds) override;
    int IsPointing() const override { return m_bPointing; }
    float GetPointingSeconds() const override { return m_fPointingSeconds; }
    const std::string& GetPointerText() const override { return m_strPointerText; }
    void DrawPointerText(int x, int y) override;
    void RenderFlash() override;

    // Right after creation: a level-1 pilot in the city gets the beginner slots and tip 0.
    void OnCreated();
    // The help lines of a help text: every non-empty line, in order.
    void SetHelpText(std::string_view text);
    // Tip `index` into the system message list; without text the help line of that index.
    void PrintTip(int index, const char* text);
    // Ends the current tip: the text the in-game screen shows for it goes.
    void HideTip();
    void FillBeginnerQuickSlots();
    void RenderPanels();

    const std::vector<std::string>& GetHelpLines() const { return m_vecLines; }
    float GetTipTimer() const { return m_fTipTimer; }
    int GetSlideCounter() const { return m_nSlideCounter; }
    int GetCloseCount() const { return m_nCloseCount; }
    bool IsPanelShown(int panel) const { return m_Panels[static_cast<size_t>(panel)].bShown != 0; }
    bool IsPanelFlashing(int panel) const { return m_Panels[static_cast<size_t>(panel)].bFlash != 0; }

private:
    struct PANEL
    {
        std::unique_ptr<CButtonScrollBar> pScrollBar;
        std::string strText; // nothing fills it yet: the panel shows no lines
        int bFlash = 0;
        int bShown = 0;
        int nX = 0, nY = 0;
    };

    void ReadHelpLines();
    int FirstShownPanel() const;
    bool InfluenceChosen() const;

    std::vector<std::string> m_vecLines;
    int m_nCurrentTip = 0;
    int m_nTipX = 0, m_nTipY = 0, m_nTipWidth = 0;
    int m_bPointing = 0;
    float m_fPointingSeconds = 0.0f;
    std::string m_strPointerText; // the line of the tip last printed
    int m_nCloseCount = 0;
    float m_fTipTimer = HELP_TIP_SECONDS;
    int m_nSlideCounter = HELP_SLIDE_STEPS;
    float m_fSlideTime = 0.0f;
    std::array<PANEL, HELP_PANEL_COUNT> m_Panels;
    // The pictures are made at every create in the window's set, which a delete empties; the
    // font is made by the first, as a child that a delete keeps. The scene node's forwarding
    // restores, invalidates and deletes both; the panels' scroll bars are made at every create.
    CWindowPictures& m_Pictures;
    CUIImage* m_pPicture = nullptr;
    CUIImage* m_pFlash = nullptr;
    CTextureFont* m_pFont = nullptr;
    int m_bRestored = 0;
};
