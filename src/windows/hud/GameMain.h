#pragma once
// The in-game main window: the HUD and the windows of the game, null outside the game.
// Least form until the in-game interface is built: its message boxes, the windows the
// application and the interface manager reach (least forms that record their calls), and the
// passes the interface manager asks of it, recorded by name.

#include "data/GameData.h"
#include "ui/MessageBoxManager.h"
#include "ui/RecordedWindow.h"
#include "windows/hud/HitDirectionHud.h"
#include "windows/hud/MainHud.h"
#include "windows/hud/OutpostStatusWindow.h"
#include "windows/hud/QuickSlotBar.h"
#include "windows/hud/RadarWindow.h"
#include "windows/hud/StatusIconBar.h"
#include "windows/hud/WeaponHud.h"
#include "windows/items/TimedItemWindow.h"
#include "windows/select/MusicPlayerWindow.h"
#include "windows/social/ChatBalloonWindow.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/CommunityWindow.h"
#include "windows/social/TradeWindow.h"
#include "windows/war/WarSignBoard.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CGameMain;
inline CGameMain* g_pGameMain = nullptr;

class CGameMain : public CRecordedWindow
{
public:
    CGameMain() { g_pGameMain = this; }
    ~CGameMain() override
    {
        if (g_pGameMain == this) g_pGameMain = nullptr;
    }

    CMessageBoxManager m_MessageBoxManager;

    // The chat window is made with the game main's device objects and restored with them.
    HRESULT InitDeviceObjects() override
    {
        CRecordedWindow::InitDeviceObjects();
        if (!m_pChatWindow) m_pChatWindow = std::make_unique<CChatWindow>();
        return S_OK;
    }
    HRESULT RestoreDeviceObjects() override
    {
        CRecordedWindow::RestoreDeviceObjects();
        return m_pChatWindow ? m_pChatWindow->RestoreDeviceObjects() : S_OK;
    }
    HRESULT DeleteDeviceObjects() override
    {
        CRecordedWindow::DeleteDeviceObjects();
        m_pChatWindow.reset();
        return S_OK;
    }
    std::unique_ptr<CChatWindow> m_pChatWindow = std::make_unique<CChatWindow>();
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

    // The terrain's notices at a map load: the map number for the war sign boards, and the reset
    // of the mission window's selection (least forms: they keep what they were told).
    void NotifyMapLoaded(int mapNumber)
    {
        m_nLoadedMap = mapNumber;
        if (m_pWarSignBoard) m_pWarSignBoard->OnMapLoaded(mapNumber);
    }
    void ResetMissionSelection() { ++m_nMissionResets; }
    int m_nLoadedMap = 0;
    int m_nMissionResets = 0;
    // Interface manager services: the windows it ticks, draws and offers messages by layer.
    std::unique_ptr<CRecordedWindow> m_pMissionWindow = std::make_unique<CRecordedWindow>();
    std::unique_ptr<CRecordedWindow> m_pTimedItemWindow = std::make_unique<CTimedItemWindow>();
    std::unique_ptr<CWarSignBoard> m_pWarSignBoard; // null off the war maps
    std::unique_ptr<CRecordedWindow> m_pFaqWindow = std::make_unique<CRecordedWindow>();
    std::unique_ptr<CRecordedWindow> m_pVoiceChatMenuWindow = std::make_unique<CRecordedWindow>();
    std::unique_ptr<CRecordedWindow> m_pPlayerMenuWindow = std::make_unique<CRecordedWindow>();
    std::unique_ptr<CRecordedWindow> m_pJoystickSetupWindow = std::make_unique<CRecordedWindow>();
    std::unique_ptr<CRecordedWindow> m_pCharacterInfoWindow = std::make_unique<CRecordedWindow>();
    std::unique_ptr<CRecordedWindow> m_pRankingWindow = std::make_unique<CRecordedWindow>();
    std::unique_ptr<CRecordedWindow> m_pItemWindow = std::make_unique<CRecordedWindow>();
    std::unique_ptr<CRecordedWindow> m_pOptionWindow = std::make_unique<CRecordedWindow>();
    std::unique_ptr<CRecordedWindow> m_pWarDeclarationWindow = std::make_unique<CRecordedWindow>();
    std::unique_ptr<CRecordedWindow> m_pWarInfoWindow = std::make_unique<CRecordedWindow>();
    std::unique_ptr<CRecordedWindow> m_pDamageNumberWindow = std::make_unique<CRecordedWindow>();
    std::unique_ptr<CRecordedWindow> m_pSpeakerTickerWindow = std::make_unique<CRecordedWindow>();
    std::unique_ptr<CRecordedWindow> m_pBattleCountdown = std::make_unique<CRecordedWindow>();
    std::unique_ptr<CHitDirectionHud> m_pHitDirectionHud = std::make_unique<CHitDirectionHud>();

    int MissionWindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
    {
        return m_pMissionWindow->WndProc(msg, wParam, lParam);
    }
    void RenderMissionWindow() { m_pMissionWindow->Render(); }
    // The handler of the inventory, trade, community and option windows as a group.
    int LayoutWindows(UINT msg, WPARAM wParam, LPARAM lParam)
    {
        return m_pOptionWindow->WndProc(msg, wParam, lParam);
    }
    int PassMessageToItemWindows(UINT msg, WPARAM wParam, LPARAM lParam)
    {
        return m_pItemWindow->WndProc(msg, wParam, lParam);
    }
    void RenderInventory() { m_pItemWindow->Render(); }
    void RenderJoystickSetup() { m_pJoystickSetupWindow->Render(); }
    void RenderCommunityWindow() { Record("RenderCommunityWindow"); }
    void RenderCharacterInfo() { m_pCharacterInfoWindow->Render(); }
    void RenderRankingWindow() { m_pRankingWindow->Render(); }
    void RenderTooltips() { Record("RenderTooltips"); }
    void RenderItemIconAtCursor() { Record("RenderItemIconAtCursor"); }
    void RenderItemInfoWindows() { Record("RenderItemInfoWindows"); }
    void LayoutMenuButtons() { Record("LayoutMenuButtons"); }
    void RenderQuestProgress() { Record("RenderQuestProgress"); }
    void RenderGaugeCaption() { Record("RenderGaugeCaption"); }
    void RenderObserverView() { Record("RenderObserverView"); }
    void TickItemUseQueues() { Record("TickItemUseQueues"); }
    void TickLayout() { Record("TickLayout"); }
    void ChangeCursorMode(int mode, int) { m_nCursorMode = mode; }
    void OpenInventory(int open, int) { m_bInventoryOpen = open; }
    // The colour of a blinking caption at a time of its period.
    DWORD GetBlinkColor(float time, int, float period, float fade) const
    {
        const float alpha = time < fade ? time / fade : time > period - fade ? (period - time) / fade : 1.0f;
        const auto a = static_cast<DWORD>((alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha) * 255.0f);
        return (a << 24) | 0x00FFFFFF;
    }
    // 1 while the shown layout is the trade layout.
    BOOL IsTradeLayout() const { return m_bTradeLayout; }
    // The character window shows the shop item of the skill list; 1 also refreshes the visited shop.
    void OpenSpecialItemWindow(int refresh) { m_nSpecialItemWindow = refresh; }
    int m_nSpecialItemWindow = -1;
    // A line of the character's own messages (the missing-picture notice of privileged pilots).
    void ShowCharacterMessage(const char* text, DWORD colour, int type)
    {
        Record("ShowCharacterMessage");
        m_strLastCharacterMessage = text ? text : "";
        m_dwLastCharacterColour = colour;
        m_nLastCharacterType = type;
    }
    std::string m_strLastCharacterMessage;
    DWORD m_dwLastCharacterColour = 0;
    int m_nLastCharacterType = 0;
    // Seconds a quick-slot item still blocks take-off.
    float m_fQuickSlotCountdown = 0.0f;
    // The kind of the building being entered or left.
    int m_nBuildingKind = 0;

    // The quick-slot bar's item numbers by row and slot; 0 for an empty slot.
    int32_t m_QuickSlotItems[3][10] = {};

    BOOL m_bVoiceMenuShown = FALSE;
    BOOL m_bItemAtCursor = FALSE;
    BOOL m_bLayoutMenuButtons = FALSE;
    BOOL m_bTradeLayout = FALSE;
    BOOL m_bTradeInProgress = FALSE;
    int m_nHover = 0; // the hover word of the message being handled
    int m_nLayout = 0;
    int m_nCursorMode = 1;
    int m_bAltPick = 0; // 1 while Alt is held: the cursor is free and primary weapons hold fire
    BOOL m_bInventoryOpen = TRUE;
    // The item panel's layout, which the message-box manager frames, closes and drags (least
    // form: as set): the left and right panel tops, the layout mode, the left and right position
    // values and the left and right panel heights (a negative left height: the base offset).
    int m_nPanelTop = 0;
    int m_nRightPanelTop = 0;
    int m_nPanelLayout = 0;
    int m_nPanelPos = 0;
    int m_nPanelHeight = 0;
    int m_nRightPanelPos = 0;
    int m_nRightPanelHeight = 0;
    std::unique_ptr<CChatBalloonWindow> m_pChatBalloonWindow = std::make_unique<CChatBalloonWindow>();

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
    // Hides the trade window (0) or shows it.
    void CloseTradeWindow(int shown) { m_bTradeOpen = shown; }
    // Empties the two queued lists (least form: counts).
    void ClearQueuedLists() { ++m_nQueuedListClears; }
    int m_nQueuedListClears = 0;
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
    // 2 while a personal-shop dialog is open.
    int m_nShopDialogState = 0;
    // The system option window is shown.
    int m_bOptionWindowShown = 0;
    // How far the in-game interface is shifted up, in pixels.
    int m_nVerticalOffset = 0;
    // The mission help window is open: the own craft stops.
    int m_bMissionHelpOpen = 0;
    // What the own craft asks of the in-game windows (least forms: as set, or recorded).
    // The quest map of the running mission, 0 when none.
    int32_t GetMissionQuestMap() const { return m_nMissionQuestMap; }
    int32_t m_nMissionQuestMap = 0;
    // The war-information window's value for a side (0 or 1), which it also returns.
    int32_t SetWarInfoValue(int side) { return m_nWarInfoValue[side & 1]; }
    int32_t m_nWarInfoValue[2] = {};
    // The maps the operator window lists.
    bool IsOperatorMap(uint16_t map) const
    {
        for (uint16_t listed : m_OperatorMaps)
            if (listed == map) return true;
        return false;
    }
    std::vector<uint16_t> m_OperatorMaps;
    // The character window ends a running skill.
    void OnItemUseTimer(int32_t skillNumber) { m_nEndedSkill = skillNumber; }
    int32_t m_nEndedSkill = 0;
    // The ground-target marker of the timed-item window: at the point facing away from the craft,
    // or along the line from it.
    void PlaceTargetMarker(float x, float y, float z, bool along)
    {
        m_fTargetMarker[0] = x, m_fTargetMarker[1] = y, m_fTargetMarker[2] = z;
        m_nTargetMarkerKind = along ? 2 : 1;
    }
    float m_fTargetMarker[3] = {};
    int m_nTargetMarkerKind = 0;
    // The quick-slot bar's page (0, 1, 2).
    void NextQuickSlotPage() { m_nQuickSlotPage = (m_nQuickSlotPage + 1) % 3; }
    int m_nQuickSlotPage = 0;
    // Windows the joystick's cursor leaves alone for an A-gear.
    int m_bCommunityShown = 0;
    int m_bCharacterShown = 0;
    int m_bItemWindowShown = 0;
    int m_bBuildingWindowOpen = 0;
    // The voice push-to-talk key.
    void OnChatHotKey() { ++m_nChatHotKeys; }
    int m_nChatHotKeys = 0;
    // The secondary-password manager: its state (2 while a removal is asked) and the last
    // result it was given (success, new-password mark).
    int m_nSecondaryPasswordState = 0;
    int m_SecondaryPasswordResult[2] = {-1, -1};

    // Chat and voice services.
    // The sender is on the community reject list (names compared ignoring case).
    bool IsRejectedName(const char* name) const
    {
        return m_pCommunityWindow && m_pCommunityWindow->m_pRejectListWindow &&
               m_pCommunityWindow->m_pRejectListWindow->Contains(name);
    }
    // A line of the loudspeaker ticker (least form: kept).
    struct SPEAKER_LINE
    {
        std::string text;
        int kind;
        int flag;
    };
    void AddSpeakerMessage(const char* text, int kind, int flag) { m_SpeakerLines.push_back({text, kind, flag}); }
    std::vector<SPEAKER_LINE> m_SpeakerLines;
    // The own pilot holds the talk right of a group call: the push-to-talk key sends 0xA4 or 0xA5.
    void SetVoiceChatActive(int on) { m_bVoiceChatActive = on; }
    int m_bVoiceChatActive = 0;
    void SetVoiceVolume(int volume) { m_nVoiceVolume = volume < 1 ? 1 : volume > 100 ? 100 : volume; }
    int m_nVoiceVolume = 0;
    // The formation-create window, its formation word and the value it stored for the mission
    // master's help invitation.
    std::unique_ptr<CRecordedWindow> m_pFormationCreateWindow = std::make_unique<CRecordedWindow>();
    int m_nFormationCreateWord = 0;
    uint32_t m_nFormationCreateValue = 0;
    // A quest's time limit (minutes, of which `elapsed` have passed) counts down on the HUD.
    void StartCountdown(int32_t minutes, int32_t elapsed, const char*)
    {
        m_bCountdownRunning = 1;
        m_fCountdownSeconds = static_cast<float>(minutes) * 60.0f - static_cast<float>(elapsed);
    }
    int m_bCountdownRunning = 0;
    // A mission that ends in the nation choice is running.
    void SetMissionActive(int on, uint32_t, uint32_t) { m_bMissionActive = on; }
    int IsMissionActive() const { return m_bMissionActive; }
    int m_bMissionActive = 0;
};

// For a privileged pilot (account type 0x180) while the game main exists: adds the text as a line
// of the system message list and returns 1; otherwise 0.
int ShowPrivilegedNotice(const char* text, DWORD colour, int kind, void*, void*);
