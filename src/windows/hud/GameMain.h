#pragma once
// The in-game main window: the HUD and the windows of the game, null outside the game.
// Least form until the in-game interface is built: its message boxes and the few windows the
// application reaches.

#include "data/GameData.h"
#include "ui/MessageBoxManager.h"
#include "windows/hud/OutpostStatusWindow.h"
#include "windows/hud/RadarWindow.h"
#include "windows/select/MusicPlayerWindow.h"
#include "windows/social/ChatBalloonWindow.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/CommunityWindow.h"
#include "windows/social/TradeWindow.h"

#include <memory>
#include <string>
#include <string_view>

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

    // Pictures of the interface archive ("interface.tex") and of the announcer's ("operator.tex");
    // null without the archive or the entry. The least form looks in the archives a test hands it.
    CGameDataEntry* FindImage(std::string_view name) const
    {
        return m_pInterfaceArchive ? m_pInterfaceArchive->Find(name) : nullptr;
    }
    CGameDataEntry* FindOperatorImage(std::string_view name) const
    {
        return m_pOperatorArchive ? m_pOperatorArchive->Find(name) : nullptr;
    }
    CGameData* m_pInterfaceArchive = nullptr;
    CGameData* m_pOperatorArchive = nullptr;

    // Whether the joystick setup window exists and is shown.
    BOOL IsJoystickSetupOpen() const { return m_bJoystickSetupOpen; }
    BOOL m_bJoystickSetupOpen = FALSE;

    // A line only privileged pilots see (least form: keeps the last text).
    void ShowPrivilegedNotice(const char* text, DWORD, int)
    {
        ++m_nPrivilegedNotices;
        m_strLastPrivilegedNotice = text;
    }
    int m_nPrivilegedNotices = 0;
    std::string m_strLastPrivilegedNotice;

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
    std::unique_ptr<CChatWindow> m_pChatWindow = std::make_unique<CChatWindow>();
    std::unique_ptr<CChatBalloonWindow> m_pChatBalloonWindow = std::make_unique<CChatBalloonWindow>();
};
