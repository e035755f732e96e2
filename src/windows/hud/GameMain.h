#pragma once
// The in-game main window: the HUD and the windows of the game, null outside the game.
// Least form until the in-game interface is built: its message boxes and the few windows the
// application reaches.

#include "ui/MessageBoxManager.h"
#include "windows/hud/MainHud.h"
#include "windows/hud/OutpostStatusWindow.h"
#include "windows/hud/QuickSlotBar.h"
#include "windows/hud/RadarWindow.h"
#include "windows/hud/StatusIconBar.h"
#include "windows/hud/WeaponHud.h"
#include "windows/select/MusicPlayerWindow.h"
#include "windows/social/CommunityWindow.h"
#include "windows/social/TradeWindow.h"

#include <memory>

class CGameMain;
inline CGameMain* g_pGameMain = nullptr;

class CGameMain
{
public:
    CGameMain() { g_pGameMain = this; }
    virtual ~CGameMain()
    {
        if (g_pGameMain == this) g_pGameMain = nullptr;
    }

    CMessageBoxManager m_MessageBoxManager;

    // Whether the joystick setup window exists and is shown.
    BOOL IsJoystickSetupOpen() const { return m_bJoystickSetupOpen; }
    BOOL m_bJoystickSetupOpen = FALSE;

    // Frame update and game states.
    // The announcer's first operator message (least form: counts).
    void ShowFirstOperatorMessage() { ++m_nFirstOperatorMessages; }

    std::unique_ptr<CRadarWindow> m_pRadarWindow = std::make_unique<CRadarWindow>();
    std::unique_ptr<CMusicPlayerWindow> m_pMusicPlayerWindow = std::make_unique<CMusicPlayerWindow>();
    std::unique_ptr<COutpostStatusWindow> m_pOutpostStatusWindow = std::make_unique<COutpostStatusWindow>();
    int m_nFirstOperatorMessages = 0;

    // Application services.
    // The seconds the HUD countdown still shows; the real one counts down the quest's time limit.
    float GetCountdownSeconds() const { return m_fCountdownSeconds; }
    float m_fCountdownSeconds = 0.0f;
    // Places the background strip of one input-method candidate line (least form: keeps the last).
    void SetGaugePosition(int x, int y, int width, int shown)
    {
        ++m_nGaugePlacements;
        m_LastGauge = {x, y, width, shown};
    }
    struct GAUGE_PLACEMENT
    {
        int x, y, width, shown;
    };
    GAUGE_PLACEMENT m_LastGauge{};
    int m_nGaugePlacements = 0;
    // Points the help window at a screen position (least form: keeps the last).
    void ShowHelpPointer(int help, int x, int y)
    {
        ++m_nHelpPointers;
        m_LastHelpPointer = {help, x, y, 0};
    }
    GAUGE_PLACEMENT m_LastHelpPointer{};
    int m_nHelpPointers = 0;
    std::unique_ptr<CCommunityWindow> m_pCommunityWindow = std::make_unique<CCommunityWindow>();
    std::unique_ptr<CTradeWindow> m_pTradeWindow = std::make_unique<CTradeWindow>();

    // Services for the login and game-start handlers.
    std::unique_ptr<CMainHud> m_pMainHud = std::make_unique<CMainHud>();
    std::unique_ptr<CQuickSlotBar> m_pQuickSlotBar = std::make_unique<CQuickSlotBar>();
    // The pulsing mark of a request awaiting its answer; nothing while the phase is negative.
    void RenderWaitMark(float phase) { m_fLastWaitMarkPhase = phase; }
    float m_fLastWaitMarkPhase = -4.0f;
    void ShowHelpWindow(int mode) { m_nHelpWindowMode = mode; }
    int m_nHelpWindowMode = 0;
    // The mission prompts of a map that starts or lists a mission.
    void SetMissionStartPrompt(int on) { m_bMissionStartPrompt = on; }
    void SetPendingMission(const void* quest) { m_pPendingMission = quest; }
    void SetMissionRefresh(int on) { m_bMissionRefresh = on; }
    int m_bMissionStartPrompt = 0;
    const void* m_pPendingMission = nullptr;
    int m_bMissionRefresh = 0;
    // The centre notice picture (0 to 3) while it shows; the war information panel.
    BOOL m_bCenterNoticeShowing = FALSE;
    int m_nCenterNoticeImage = 0;
    BOOL IsWarInfoVisible() const { return m_bWarInfoVisible; }
    BOOL m_bWarInfoVisible = FALSE;

    // Services for the own craft.
    std::unique_ptr<CStatusIconBar> m_pStatusIconBar = std::make_unique<CStatusIconBar>();
    std::unique_ptr<CWeaponHud> m_pWeaponHud = std::make_unique<CWeaponHud>();
    // Closes the in-game window set (inventory, character, tooltip, pop-ups, trade state).
    void CloseAllWindows() { ++m_nCloseAllWindows; }
    // The radar shows the field or the city map by the application's city mode.
    void RadarPassThrough() { ++m_nRadarPassThroughs; }
    // The item window draws its item preview at the screen point.
    void ShowItemPreviewAt(int x, int y)
    {
        m_ptItemPreview[0] = x;
        m_ptItemPreview[1] = y;
    }
    // The centre notice picture (0 to 3) with a flag and its show and fade seconds.
    void ShowCenterNotice(int image, int, float, float)
    {
        m_bCenterNoticeShowing = TRUE;
        m_nCenterNoticeImage = image;
    }
    int m_nCloseAllWindows = 0;
    int m_nRadarPassThroughs = 0;
    int m_ptItemPreview[2] = {};
    // The two blocking flags (a window holds the mouse) and the trade window's open state.
    int m_bBlockingWindow = 0;
    int m_bBlockingMode = 0;
    int m_bTradeOpen = 0;
    // The system option window is shown.
    int m_bOptionWindowShown = 0;
    // The voice push-to-talk key.
    void OnChatHotKey() { ++m_nChatHotKeys; }
    int m_nChatHotKeys = 0;
};
