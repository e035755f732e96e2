#pragma once
// The in-game option window: a working copy of the system options, the per-character record, the
// game option switches and the operator flag, applied and saved by its apply button; and the
// five-second game-end countdown, which runs on after the window has closed.

#include "data/OptionRecords.h"
#include "faces/CityWindows.h"
#include "ui/UIWindow.h"

#include <memory>

class CCheckBox;
class CDropDownList;
class CTextureFont;
class CUIImage;
class CUIImageButton;

struct OPTION_WORK_SET
{
    SYSTEM_OPTION System{};
    CHARACTER_ENV Character{};
    int32_t GameOptions[GAME_OPTION_COUNT] = {};
    int32_t bOperator = 1;
};

constexpr int OPTION_PAIR_COUNT = GAME_OPTION_SWITCH_COUNT;
constexpr int OPTION_SINGLE_COUNT = 8;
constexpr int OPTION_COUNTDOWN_MS = 5000;

// What a running countdown ends in.
enum OPTION_COUNTDOWN
{
    OPTION_COUNTDOWN_GAME_END = 0,
    OPTION_COUNTDOWN_LOG_OUT = 1,
};

// The gamma ramp step of a brightness level: levels 0 to 5 keep the picture as it is.
int OptionGammaStep(int brightness);

class COptionWindow : public CUIWindow, public IOptionWindow
{
public:
    COptionWindow();
    ~COptionWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    // The countdown; the interface ticks the window whether it is shown or not.
    void Tick() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL IsShown() const override { return m_bShown; }
    void SetShown(BOOL shown) override { ShowWindow(shown ? 1 : 0); }

    // Showing starts from the records in use: changes not applied are gone.
    void ShowWindow(int show);
    void SendGameEnd() override;
    void SetInterfaceHideOption(int hidden);
    void StartLogoutCountdown() override;
    void StopQuitCountdown() override;
    // The line for a stopped game end differs by who stops it: its own box, or a building's leave.
    void StopQuitCountdown(const char* gameEndLine);

    // The steps of the controls.
    void ApplyOptions();
    // The cockpit (1) or outside (0) view as the apply button sets it.
    void ApplyViewMode(int32_t mode);
    void ToggleLowSpecMode();
    void ClickSingleBox(int box);
    void ClickPairBox(int pair, int second);
    void ChooseListEntry(int list, int entry);
    // The joystick button: the setup window shows when hidden and hides when shown.
    void ToggleJoystickSetup();
    // 2 resets to the defaults, 1 starts the game end.
    void StartCountdown(int request);
    static OPTION_WORK_SET GetDefaultSettings();

    const OPTION_WORK_SET& GetWorkingSet() const { return m_Working; }
    bool IsCountdownActive() const { return m_bCountdown != 0; }
    int GetCountdownKind() const { return m_nCountdownKind; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    const CDropDownList* GetList(int list) const { return m_pLists[list].get(); }

private:
    void UpdateControls();
    void ReadLists();
    void SetPosition();
    void SetBrightness(int level);
    void FinishCountdown();
    void ClearCountdown();

    int m_bRestored = 0;
    int m_bCountdown = 0;
    float m_fNextSecondMark = 0.0f;
    float m_fStartTime = 0.0f;
    int m_nCountdownKind = OPTION_COUNTDOWN_GAME_END;
    SYSTEM_OPTION m_Saved{};
    OPTION_WORK_SET m_Working;
    std::unique_ptr<CUIImage> m_pBackground;
    BOOL m_bShown = FALSE;
    int m_nX = 0, m_nY = 0, m_nWidth = 1, m_nHeight = 1;
    std::unique_ptr<CUIImageButton> m_pApplyButton, m_pDefaultsButton, m_pLogOutButton, m_pGameEndButton,
        m_pJoystickButton;
    std::unique_ptr<CTextureFont> m_pFont;
    int m_nResolutionX = 0, m_nResolutionY = 0;
    char m_szResolution[256] = {};
    std::unique_ptr<CCheckBox> m_pPairs[OPTION_PAIR_COUNT][2];
    std::unique_ptr<CDropDownList> m_pLists[9];
    std::unique_ptr<CCheckBox> m_pLowSpecBox;
    std::unique_ptr<CCheckBox> m_pSingles[OPTION_SINGLE_COUNT];
    std::unique_ptr<CUIImageButton> m_pCloseButton;
};
