#pragma once
// The one application object of the client: owns the managers of every subsystem for the whole
// run, carries the game state and the launcher's fields, and supplies the game to the frame.

#include "app/AppServices.h"
#include "app/D3DAppFrame.h"
#include "app/GameState.h"
#include "app/LauncherLine.h"
#include "app/PlayerRequests.h"
#include "core/DateTime.h"
#include "data/InfoRequests.h"
#include "handlers/RequestLock.h"
#include "net/CharacterInfo.h"
#include "ui/TextInput.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CArenaManager;
class CCamera;
class CCityPilot;
class CEffectManager;
class CFadingImageOverlay;
class CFieldSocketManager;
class CGameData;
class CIMSocketManager;
class CInfoCache;
class CGlowEffect;
class CInfoDumper;
class CItemStore;
class CItemOperationQueues;
class CClientItemStoreHost;
class CClientQuestServices;
class CInterface;
class CForceFeedback;
class CJoystick;
class CKeyboard;
class CMapLoadThread;
class CMessageList;
class CMyGear;
class CWinSocket;
struct RECEIVED_MESSAGE;
struct ERROR_REPORT;
struct ERROR_STEP;
struct MONSTER_INFO;
enum ErrorRepair : uint32_t;
class CPilotModelSet;
class CQuestInfo;
class CQuestManager;
class CScene;
class CSceneNode;
class CSoundManager;
class CTextureFont;
class CTutorial;
class CTutorialStub;
class CUnitModelSet;
class CWordFilter;
class CWorldRankManager;
class ID3DXSprite;
struct OPTION_LAYOUT_BLOCK;
struct COPYDATASTRUCT;

constexpr int IME_OVERLAY_FONT_COUNT = 12;

// Seconds during which the own craft keeps reporting its position whatever its state; combat
// raises it, every movement report lowers it by 0.2.
extern float g_fBattleCooldown;
extern float g_fScreenshotCooldown; // F12 and the operators' shake key; negative when idle
constexpr int FATAL_MESSAGE_SIZE = 512;
constexpr int PRIVILEGED_TEXT_SIZE = 512;
constexpr int SHOW_MAP_EFFECT_RECORD_SIZE = 28;
constexpr int IME_TEXT_SIZE = 256;
constexpr const char* MESSAGE_BOX_CAPTION = "Orvonline";

class CClientApplication;
extern CClientApplication* g_pApp;

// The bytes of a received message after its type (or, for the few handlers that want it, the
// whole message); valid only while the handler runs.
using MessageBody = std::span<const uint8_t>;

// The start of the game on a server, as the game start answer or an arena switch gives it.
struct FIELD_ENTRY_RECORD
{
    char szTitle[3][20]; // the server title's parts three, two and one
    uint16_t MapIndex;
    uint16_t ChannelIndex;
    uint8_t byCityMap;
    int16_t Position[3];
    uint16_t EntryWord;
    uint32_t InternetCafe;
};

// One address of the voice servers, passed to the voice program.
struct VOIP_SERVER
{
    char szAddress[16];
    uint16_t nPort;
};

class CClientApplication : public CD3DAppFrame
{
public:
    CClientApplication();
    ~CClientApplication() override;

    HRESULT ConfirmDevice(D3DCAPS9* caps, DWORD behavior, D3DFORMAT format) override;
    HRESULT OneTimeSceneInit() override;
    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT FrameMove() override;
    HRESULT Render() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    HRESULT FinalCleanup() override;
    void OnIdleTick() override;
    LRESULT MsgProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Takes the launcher's fields; the full-screen size goes to the frame.
    void SetLauncherFields(const LAUNCHER_FIELDS& fields);
    const LAUNCHER_FIELDS& GetLauncherFields() const { return m_Launcher; }

    void ChangeGameState(int state, BOOL keepInputMethod = FALSE);
    int GetGameState() const { return m_nGameState; }

    // Replaces the transition overlay with a new one of that kind.
    void CreateFadingOverlay(int kind, float seconds, int flag);
    CFadingImageOverlay* GetFadingOverlay() const { return m_pFadingOverlay; }

    // Stores the text and closes the main window; the text is shown after the main loop.
    BOOL FatalExit(const char* text);
    void ReportResourceError(int kind);
    CInfoDumper* GetInfoDumper() const { return m_pInfoDumper; }
    // Ctrl+R of a privileged pilot among the in-game hot keys writes the record dumps; true when
    // the key was taken.
    bool HandleDumpKey(UINT msg, WPARAM wParam, LPARAM lParam);
    // Data-file reports to the field server.
    void ReportOmiDigest();
    void ReportQuestDigest();
    // 1 when the number belongs to a reported model archive, whether or not a report was sent.
    int ReportObjectDigest(int objectNumber);

    bool HasFatalMessage() const { return m_bShowFatalMessage && m_szFatalMessage[0] != '\0'; }
    const char* GetFatalMessage() const { return m_szFatalMessage; }

    // The real path of a file of a resource folder (IDS_FOLDER_*): 1, or 0 with an empty path when
    // the folder does not exist or the name would leave the folder.
    static int GetResourcePath(std::string& out, UINT folderId, std::string_view fileName);

    // The frame update's own clock measure: seconds between the last two frame starts.
    void UpdateFrameTime();
    float GetElapsedTime() const { return m_fAppElapsed; }
    DWORD GetLastFrameTime() const { return m_dwLastFrameMark; }
    // More than `ms` milliseconds since the last frame started (false before the first frame).
    bool IsFrameStalled(DWORD ms) const;
    bool IsMapLoadRunning() const;

    // The own craft's movement report: with accumulated 1 it covers the 200 ms accumulator,
    // else 200 ms and the accumulator is cleared.
    void SendMove(int accumulated);
    // Sends the pending requests about other players and the static-data cache's requests.
    void FlushPendingRequests();
    PLAYER_REQUEST_LISTS& GetPendingPlayerRequests() { return m_PendingPlayerRequests; }
    INFO_REQUEST_LISTS& GetPendingInfoRequests() { return m_PendingInfoRequests; }
    void SetMessageBoxOpen(int open) { m_bMessageBoxOpen = open; }
    int IsMessageBoxOpen() const { return m_bMessageBoxOpen; }

    // The arena manager's state word; 4 and 5 while the pilot plays on an arena server.
    int GetArenaState() const;

    // The map change of the game-start and warp handlers, once the own craft carries the new map
    // number: enters the loading state and starts a new map-loading job in place of the last one.
    // Never called under the application lock: a job still running is waited for.
    void StartMapLoad();
    // The loading screen's hand-over: the next movement report counts from the map entry.
    void ClearMoveReportTimer() { m_dwMoveAccumulator = 0; }
    CMapLoadThread* GetMapLoadThread() const { return m_pMapLoadThread; }

    std::recursive_mutex& GetLock() { return m_Lock; }

    // Option tables (ClientOptions.cpp) and game controllers (ClientJoystick.cpp).
    // Game option switch 0..12; 0 for other entries or without the table.
    int GetOption(int index) const;
    // The game options every run starts from, for the configured screen size.
    void GetDefaultOptions(int32_t* table) const;
    // The two saved window layouts; zeros without the table, where a set does nothing.
    void GetLayoutBlockA(OPTION_LAYOUT_BLOCK* out) const;
    void SetLayoutBlockA(const OPTION_LAYOUT_BLOCK* in);
    void GetLayoutBlockB(OPTION_LAYOUT_BLOCK* out) const;
    void SetLayoutBlockB(const OPTION_LAYOUT_BLOCK* in);
    int IsJoystickEnabled() const;
    void SetJoystickEnabled(int value);
    int IsForceFeedbackEnabled() const;
    // Turning forces on lets the next force restart the effect.
    void SetForceFeedbackEnabled(int value);
    // (Re)creates the joystick and then its force feedback for the named controller; the number
    // of controllers found.
    int LoadJoystickConfig(BOOL createJoystick, BOOL createForceFeedback, const char* deviceName);
    CJoystick* GetJoystickDevice() const { return m_pJoystick; }
    CForceFeedback* GetForceFeedbackDevice() const { return m_pForceFeedback; }
    int GetJoystickDeviceCount() const { return m_nJoystickDeviceCount; }
    // Slot 0..9 of the controller names found; null outside.
    const char* GetJoystickDeviceName(int index) const;
    // The keyboard's key, or the joystick control bound to it while the key is up; 0 while the
    // keyboard is blocked or disabled.
    int IsKeyDown(int key) const;
    // Kind 0..3 of a force pulse (hits, falls); a running pulse of a higher kind keeps running.
    void StartForceFeedback(BOOL on, int kind);
    void UpdateJoystick();

    CSceneNode* GetWorldEffectNode() const { return m_pWorldEffectNode; }
    CUnitModelSet* GetUnitModelSet() const { return m_pUnitModelSet; }
    CPilotModelSet* GetPilotModelSet() const { return m_pPilotModelSet; }
    CMessageList* GetMessageList() const { return m_pMessageList; }
    CKeyboard* GetKeyboard() const { return m_pKeyboard; }
    const std::string& GetFontFaceName() const { return m_strFontFaceName; }

    // The frame render's view of the application.
    BOOL IsCityMode() const { return m_bCityMode; }
    // The enemy guild of the own guild's war; 0 while no war record is held.
    uint32_t GetEnemyGuild() const { return m_bGuildWar ? m_GuildWarRecord[1] : 0; }
    void SetCityMode(BOOL on) { m_bCityMode = on; }
    // 1 on the special maps (1001 and 1002), set with the terrain's own flag at every map load.
    int32_t GetSpecialMap() const { return m_nSpecialMap; }
    void SetSpecialMap(int32_t special) { m_nSpecialMap = special; }
    // The own craft's item store; null before the craft's device objects.
    CItemStore* GetItemStore() const;
    CEffectManager* GetEffectManager() const { return m_pEffectManager; }
    CGlowEffect* GetGlowEffect() const { return m_pGlowEffect; }
    // The own craft model's textures less one: the colours the dye and cash shops offer.
    int32_t m_nOwnCraftColourCount = 0;
    CTextureFont* GetDefaultFont() const { return m_pDefaultFont; }
    // The interface's shared sprite: made by RestoreDeviceObjects, released on invalidation.
    ID3DXSprite* GetSprite() const { return m_pSprite; }
    // The texts of the privileged pilots' information overlay, written by the message handlers;
    // cut on a whole character to fit.
    void SetServerText(const char* text);
    void SetGameStartText(const char* text);

    void SetQuickSlotsSaved() { m_bQuickSlotsSaved = TRUE; }
    // The server's shutdown countdown, which the interface runs and shows.
    BOOL IsShutdownCountdownRunning() const { return m_bServerShutdownCountdown; }
    float GetShutdownSeconds() const { return m_fShutdownSeconds; }
    void SetShutdownCountdown(bool running, float seconds)
    {
        m_bServerShutdownCountdown = running ? TRUE : FALSE;
        m_fShutdownSeconds = seconds;
    }
    // The server shuts down: the craft's leaving path sends the game end, and its answer then
    // quits instead of returning to the select screen.
    void SetEndAfterLanding() { m_bEndAfterLanding = TRUE; }
    BOOL IsEndAfterLanding() const { return m_bEndAfterLanding; }
    // Puts the camera and the view objects back. Least form until the view objects are built:
    // counts.
    void InitViewObject(int, int, int) { ++m_nViewObjectResets; }
    int GetViewObjectResetCount() const { return m_nViewObjectResets; }

    // The voice program's messages (wParam: the sending window); taken only from the voice
    // program the client started.
    void OnVoIPMessage(WPARAM wParam, const COPYDATASTRUCT& data);
    // 1 while a chat or other text input has the keyboard; with apply the main window's input
    // method follows.
    void SetTextInputActive(BOOL on, BOOL apply);
    BOOL IsTextInputActive() const { return m_bTextInputActive; }
    CTextInput& GetTextInput() { return m_TextInput; }

    // The interface's screen fade; each does nothing without the interface or its fade. The start
    // is a fade-in from black over 1 s; a cleared fade draws nothing.
    void StartScreenFade();
    void ClearScreenFade();
    void TickScreenFade(float elapsed);
    void RenderScreenFade();
    float GetScreenFadeAlpha() const;
    // Operator speech: the name (and a fallback played when the name's file is missing) is kept
    // when it has at least two characters; the frame update plays it.
    void RequestVoiceOver(const char* name, const char* fallback);
    void UpdateVoiceOver();
    // Called by the sound manager when the voice-over track has ended.
    void OnVoiceOverEnded();
    // The pending item operations go out with the first frame that starts 201 ms from now.
    void ArmItemOperationDelay();
    CSoundManager* GetSoundManager() const { return m_pSoundManager; }
    // Set while the quit runs the closing sequence (its music and overlay).
    BOOL IsClosingSequence() const { return m_bClosingSequence; }
    int GetItemOperationSendCount() const { return m_nItemOperationSends; }

    // Tests that run without the one-time set-up lend the application their camera or pilot models
    // (FinalCleanup would delete them).
    void LendCamera(CCamera* camera) { m_pCamera = camera; }
    void LendPilotModelSet(CPilotModelSet* set) { m_pPilotModelSet = set; }
    // The camera's view: the select scene's fixed view, else behind the walking pilot's head in
    // city mode or behind the own craft, with the world's projection.
    void SetupProjection();
    // Set by the observation handlers while an observation starts; the camera then turns smoothly.
    BOOL IsObserverStarting() const { return m_bObserverStart; }
    void SetObserverStart(BOOL on) { m_bObserverStart = on; }

    // Services for windows, world objects and handlers (ClientQuestCheck.cpp, ClientServices.cpp).
    // The first quest in progress whose completion conditions the client sees as met; `extra` is
    // added to the owned count of countable items. Null when none or when its objects are absent.
    const CQuestInfo* FindCompletableQuest(int extra);
    // Asks the server to complete FindCompletableQuest(0), or the fallback when none.
    void RequestQuestCompletion(const CQuestInfo* fallback);
    // Screen place and depth of a world point with the camera's view and projection on a viewport
    // of that size; all 0 without the camera or for a point in the eye's plane.
    void WorldToScreen(float x, float y, float z, int width, int height, int& screenX, int& screenY,
                       int& depth) const;
    static float Distance2D(float x1, float z1, float x2, float z2);
    // The first word of the premium-card record (T_FC_CHARACTER_CASH_PREMIUM_CARD_INFO): not 0
    // while a premium card is active.
    uint32_t GetPremiumCardWord() const { return m_nPremiumCardWord; }
    uint32_t m_nPremiumCardWord = 0;
    // The value of the last T_FC_CHARACTER_DEAD_NOTIFY for the own craft.
    uint32_t m_nLastDeathValue = 0;
    // The walking pilot's position in city mode, else the own craft's.
    D3DVECTOR GetPlayerPosition() const;
    D3DVECTOR GetCameraViewDirection() const;
    // World effects: children of the world-effect node.
    void ClearWorldEffects();
    void AddWorldEffect(int32_t effectNumber, float x, float y, float z, const float values[6]);
    // The sound and effect of a listed use item around the own craft, shown to the others too.
    void PlayItemUseEffect(int32_t itemNumber);
    void SendShowMapEffect(const uint8_t (&record)[SHOW_MAP_EFFECT_RECORD_SIZE]);
    // With the chat filter option on: masks banned words and drops the colour codes of a text in
    // which one was found. See FilterColoredChatText.
    void FilterChatText(char* text, int& matchPos, int& matchLength);
    bool HasOwnLeaderFlag() const;
    // The event-bonus word of the server; the game main doubles values while it is set.
    BOOL IsEventBonusOn() const { return m_nEventBonus != 0; }
    void SetEventBonus(int32_t word) { m_nEventBonus = word; }
    // kind '!' personal or '"' leader war points; a message of the gain, outside the lessons.
    void ShowWarPointGain(char kind, int32_t before, int32_t after);
    // The event-item payment line of a T_FC_STORE_UPDATE_ITEM_COUNT body, before the count applies.
    void ReportEventItemPayment(MessageBody body);
    // Input-method overlays (ClientImeOverlay.cpp). Texts of IME_TEXT_SIZE or longer are not kept.
    void SetImeReading(const char* text, int length);
    // Shows the name for 30 s.
    void SetImeLanguageName(const char* text, int length);
    // The reading text at (x, y - 3) and 1, else up to 11 candidate lines upward from there and 0.
    int DrawImeCandidates(int x, int y);
    void DrawImeLanguageName();
    // Overlay font 0..11; null outside or before the device objects.
    CTextureFont* GetImeFont(int index) const
    {
        return index >= 0 && index < IME_OVERLAY_FONT_COUNT ? m_pImeFonts[index] : nullptr;
    }
    // Cancels the main window's composition and empties the typed texts.
    void ClearChatInput();
    void CancelImeComposition(HWND window);
    // Drops the unit models' device objects; the option windows change their detail.
    void ReleaseUnitModels();
    // Whether the community window's sub-page 13 exists and is in mode 1.
    BOOL IsSubWindowMode1() const;
    // T_FC_TRADE_OK_TRADE_NOTIFY: the character number at the start of the body confirmed the trade.
    void FieldSocketTradeOkTradeNotify(uint16_t type, const uint8_t* body, int length);

    // The own craft's view of the application (CraftServices.cpp).
    APP_CRAFT_FLAGS& GetCraftFlags() { return m_CraftFlags; }
    ItemStoreHost* GetItemStoreHost() const;
    // T_FC_MOVE covering the move-time accumulator, which is then cleared.
    void SendMoveNow();
    void SetLastSentPosition(const D3DVECTOR& position) { m_vLastReportedPos = position; }
    const D3DVECTOR& GetLastSentPosition() const { return m_vLastReportedPos; }
    void SendChangeBodyCondition(uint32_t low, uint32_t high, int on);

    // Server message handling: the dispatchers of the field and IM sockets and the connection-level
    // reactions (handlers/FieldDispatcher.cpp, handlers/IMDispatcher.cpp). The field dispatcher
    // reads nothing while a map-loading job runs; the job's end notification reads on.
    void OnFieldSocketMessage(WPARAM wParam, UINT msg);
    void OnIMSocketMessage(WPARAM wParam, UINT msg);
    // One message through the lock and its table entry, as the dispatchers hand each on.
    void DispatchFieldMessage(const RECEIVED_MESSAGE& message);
    void DispatchIMMessage(const RECEIVED_MESSAGE& message);
    CWinSocket* GetFieldSocketByMessage(UINT msg) const;
    CWinSocket* GetIMSocketByMessage(UINT msg) const;
    void OnFieldSocketConnect(uint16_t connected, CWinSocket* socket);
    void OnFieldSocketClosed();
    void FieldSocketUnknown(MessageBody message);
    void IMSocketUnknown(MessageBody message);
    void FieldSocketConnectClose(MessageBody body);
    void FieldSocketConnectNotifyServerShutdown();
    void IMSocketConnectClose(MessageBody body);
    void IMSocketString128(MessageBody body);
    // T_FC_SKILL_SETUP_SKILL_OK_DONE in the arena: the quick slots bind the skills now held.
    void OnArenaSkillSetupDone();
    // The type of the last message each dispatcher handled; 0 before the first.
    uint32_t GetPreviousFieldType() const { return m_nPrevFieldType; }
    uint32_t GetPreviousIMType() const { return m_nPrevIMType; }

    // Request lock and request permission (handlers/RequestLock.cpp). A second lock while one is
    // held is refused (false) with a diagnostic line.
    bool LockRequest(const MULTI_LOCK_INFO& lock);
    void OnLockedReply(int32_t socketId, uint16_t type);
    void ClearRequestLock();
    void OnRequestLockReleased(uint16_t lockedType);
    const MULTI_LOCK_INFO& GetRequestLock() const { return m_RequestLock; }
    // 1 when requests may be sent: in the field and shop states only while no lock is held.
    int CanSendRequest() const;
    void SetRequestEnable(BOOL enable) { m_bRequestEnable = enable; }
    BOOL GetRequestEnable() const { return m_bRequestEnable; }
    // The pulsing mark drawn while requests wait; its phase is negative while none waits.
    void TickRequestWaitMark(float elapsed);
    void RenderRequestWaitMark();
    float GetWaitMarkPhase() const { return m_fWaitMarkPhase; }
    void SetWaitMarkPhase(float phase) { m_fWaitMarkPhase = phase; }

    // Login, character list, game start and game end (handlers/LoginHandlers.cpp,
    // handlers/GameStartHandlers.cpp, handlers/GameEndHandler.cpp).
    void SendFieldLogin(CWinSocket* socket);
    void FieldSocketConnectLoginOK(MessageBody body);
    void FieldSocketCharacterGetCharacterOK(MessageBody body);
    void FieldSocketCharacterCreateOK(MessageBody body);
    void FieldSocketCharacterDeleteOK();
    void SendIMLogin(const char* accountName, const char* characterName, const char* loginString);
    // The IM login of the own pilot with the launcher's account and login string.
    void SendOwnIMLogin();
    void IMSocketConnectLoginOK();
    void SendGameStart(uint16_t clientIndex, uint32_t characterNumber);
    void FieldSocketCharacterGamestartOK(MessageBody body);
    void PrepareFieldEntry(const int16_t position[3], uint16_t entryWord, int serverChange);
    // Runs on the main thread once the map-loading job has swapped the map (the job only loads).
    void OnFieldMapLoaded();
    void RequestHappyHourInfo();
    void SendNotifyMsgGet();
    void FieldSocketCharacterConnectGamestartOK(MessageBody body);
    void EnterFieldAfterReconnect(const int16_t position[3], uint16_t entryWord);
    // windowMessage: the main or the arena field socket's notification.
    void FieldSocketCharacterGameendOK(UINT windowMessage, MessageBody body);
    uint8_t IsSecondaryPasswordEnabled() const { return m_bySecondaryPasswordEnabled; }
    uint8_t HasSecondaryPassword() const { return m_bySecondaryPasswordSet; }
    uint8_t IsSecondaryPasswordLocked() const { return m_bySecondaryPasswordLocked; }
    void SetSecondaryPasswordLocked(uint8_t locked) { m_bySecondaryPasswordLocked = locked; }
    void SetHasSecondaryPassword(uint8_t set) { m_bySecondaryPasswordSet = set; }
    uint32_t GetAccountUniqueNumber() const { return m_nAccountUniqueNumber; }
    const char* GetServerTitle() const { return m_szServerTitle; }
    const VOIP_SERVER& GetVoIPServer(int index) const { return m_VoIPServers[index & 1]; }
    BOOL IsEntryPending() const { return m_bEntryPending; }
    BOOL IsGameEntered() const { return m_bGameEntered; }
    void SetGuildLoaded(BOOL loaded) { m_bGuildLoaded = loaded; }
    BOOL IsInventoryReceived() const { return m_bInventoryReceived; }
    void SetInventoryReceived(BOOL received) { m_bInventoryReceived = received; }
    // The client quits once the field server confirms the game end.
    void SetQuitAfterGameEnd(BOOL quit) { m_bQuitAfterGameEnd = quit; }
    // Marks every attached effect instance dead (the select scene's and the targets' marks).
    void ResetTargetMarks();
    void ClearSelection() { m_nSelection[0] = m_nSelection[1] = m_nSelection[2] = 0; }
    // The voice program: started at every field entry, told to quit at every game end.
    void StartVoiceProgram();
    void SendVoiceQuit();
    // T_FC_CITY_GET_BUILDING_LIST of a city map and channel.
    void SendCityGetBuildingList(uint16_t mapIndex, uint16_t channelIndex);
    int GetVoiceCallState() const { return m_nVoiceCallState; }

    std::string MemberEndText() const;

    // Arena server switching (handlers/ArenaSwitch.cpp, handlers/ArenaReturn.cpp).
    CArenaManager* GetArenaManager() const { return m_pArenaManager; }
    void SetArenaState(int state);
    CHARACTER_INFO* GetArenaCharacter() const;
    CHARACTER_INFO* GetMainServerCharacter() const;
    void SetMainServerCharacter(const CHARACTER_INFO& character);
    // The name without its server suffix while the pilot plays in the arena.
    void GetDisplayName(char (&out)[20], const char* name) const;
    void ConnectArenaServer();
    void ConnectArenaServerByCommand();
    void SendArenaLogin();
    void ConnectArenaIM();
    void ConnectArenaIMByCommand();
    void SendArenaIMLogin();
    void OnArenaIMLoginOK();
    void RefreshArenaTeamList();
    void AskArenaMove();
    void ConfirmArenaMove();
    void AbortArenaConnect();
    void FieldSocketConnectArenaserverInfo(MessageBody body);
    void FieldSocketConnectArenaserverLoginOK(MessageBody body);
    void FieldSocketConnectArenaserverSserverGroupForClient(MessageBody body);
    void IMSocketConnectFmToImOK();
    void FieldSocketArenaPossibleGamestart(MessageBody body);
    void FieldSocketCharacterReadyGamestartFromArenaToMainserverOK(MessageBody body);
    void ResetWorldForServerChange();
    void SetOwnCharacter(const CHARACTER_INFO& character);
    void StartGameOnNewServer(const FIELD_ENTRY_RECORD& entry);
    int AdvanceArenaStateAfterMapLoad();
    void SendArenaCharacterGameStart();
    void SendMainServerGameStartAfterArena();
    void RequestReturnFromArena(int closeOnReturn);

    // Warps (handlers/EventHandlers.cpp, handlers/WarpHandlers.cpp). The map change of the warps
    // clears the old map's world, gives the own craft the new map and starts loading it.
    void BeginMapChange(uint16_t mapNumber, uint16_t channelIndex);
    // Set while a warp to another field server waits for T_FC_EVENT_WARP_CONNECT_OK.
    BOOL IsWarpConnectPending() const { return m_bWarpConnect; }
    // The field server the main connection talks to: the launcher's until a warp moves it.
    const char* GetFieldServerAddress() const;
    int GetFieldServerPort() const;
    void SendGetShopWarpTargetMapList(uint32_t argument);
    // Small field services (handlers/OtherFieldHandlers.cpp).
    const char* GetServerStatText() const { return m_szServerStatText; }
    const char* GetServerText() const { return m_szServerText; }
    uint32_t GetOnlineFriendCount() const { return m_nOnlineFriendCount; }
    // 0 on the outpost cities 2004 to 2006, whose nation window is the outpost window.
    int IsNotOutpostCityMap() const;
    // The arena command entries (8 bytes each) the privileged pilots' list shows.
    const std::vector<uint8_t>& GetArenaCommandEntries() const { return m_ArenaCommandEntries; }

    // Network check and small queries (handlers/NetworkCheck.cpp, handlers/AppQueries.cpp).
    void StartNetworkCheck(const char* text);
    void SendNetworkCheck();
    void FieldSocketConnectNetworkCheckOK(MessageBody body);
    // 30 for a privileged pilot, else the measured frame rate.
    float GetFPS() const;
    bool IsPlayerIdle() const override;
    int IsWorldInputAllowed() const;
    int IsAnyInfoPanelOpen() const;

    // Roll notice (handlers/RollNotice.cpp).
    void FieldSocketMoveRollingOK(MessageBody body);

    // The queues of marked items sold, deposited or drawn one at a time (handlers/ItemOperationQueues.cpp).
    CItemOperationQueues& GetItemOperationQueues() { return *m_pItemQueues; }
    // An answer to the last item operation: the next one goes 200 ms later.
    void NoteItemOperationAnswer() { ArmItemOperationDelay(); }
    void ResetItemOperations(int flag);
    void NoteSellAnswer(uint64_t uniqueNumber);
    void NoteDrawAnswer();

    // Item store messages (handlers/ItemStoreHandlers.cpp).
    void FieldSocketItemChangeWindowPositionOK(MessageBody body);
    void FieldSocketStorePutItemHeader(MessageBody body);
    void FieldSocketStorePutItem(MessageBody body);
    void FieldSocketStorePutItemDone(MessageBody body);
    void FieldSocketStoreInsertItem(MessageBody body);
    void FieldSocketStoreDeleteItem(MessageBody body);
    void FieldSocketStoreUpdateItemCount(MessageBody body);
    void FieldSocketStoreUpdatePossess(MessageBody body);
    void FieldSocketStoreUpdateRareFix(MessageBody body);
    void FieldSocketStoreInsertUsingitem(MessageBody body);
    void FieldSocketStoreDeleteUsingitem(MessageBody body);
    void FieldSocketStoreUpdateUsingitem(MessageBody body);
    void FieldSocketStoreUpdateItemstorage(MessageBody body);
    void FieldSocketStoreUpdateItemnum(MessageBody body);
    void FieldSocketStoreRequestQuickslotOK(MessageBody body);
    void FieldSocketStoreLogGuildItemOK(MessageBody body);
    void FieldSocketStoreLogGuildItemOKHeader();
    void FieldSocketStoreLogGuildItemOKDone();
    // The inserts and count updates held back during the tutorial, in arrival order.
    void ReplayPendingStoreMessages();
    // Item use, pick-up and change messages (handlers/ItemUseHandlers.cpp).
    void FieldSocketItemShowItem(MessageBody body);
    void FieldSocketItemHideItem(MessageBody body);
    void FieldSocketItemGetItemOK(MessageBody body);
    void FieldSocketItemGetItemFail(MessageBody body);
    void FieldSocketItemThrowAwayItemOK(MessageBody body);
    void FieldSocketItemUseEnergyOK(MessageBody body);
    void FieldSocketItemReloadItemInfo();
    void FieldSocketItemUseEnchantOK(MessageBody body);
    void FieldSocketItemPutEnchant(MessageBody body);
    void FieldSocketItemUpdateItemPos(MessageBody body);
    void FieldSocketItemMixItemsResult(MessageBody body);
    void FieldSocketItemUseCarditemRestoreNotify(MessageBody body);
    void FieldSocketItemUseCarditemChangecharacternameNotify(MessageBody body);
    void FieldSocketItemUseCarditemChangepilotfaceNotify(MessageBody body);
    void FieldSocketItemUseInfluenceBuffOK(MessageBody body);
    void FieldSocketItemUseInfluenceGameeventOK(MessageBody body);
    void FieldSocketItemUseRandomboxOK(MessageBody body);
    void FieldSocketItemUseSkillSupportItemOK(MessageBody body);
    void FieldSocketItemUseLuckyItemOK(MessageBody body);
    void FieldSocketItemChangedShapeitemnum(MessageBody body);
    void FieldSocketItemChangedEffectitemnum(MessageBody body);
    // Shop, trade, consignment and personal-shop messages (handlers/ShopHandlers.cpp, handlers/TradeHandlers.cpp).
    void FieldSocketShopPutItem(MessageBody body);
    void FieldSocketShopPutItemDone(MessageBody body);
    void FieldSocketShopBuyItemOK(MessageBody body);
    void FieldSocketShopSellItemOK(MessageBody body);
    void FieldSocketShopRequestRepairOK(MessageBody body);
    void FieldSocketShopBuyCashItemOK(MessageBody body);
    void FieldSocketShopBuyColorItemOK(MessageBody body);
    void FieldSocketShopBuyWarpointItemOK(MessageBody body);
    void FieldSocketShopCheckGiveTargetOK(MessageBody body);
    void FieldSocketTradeRequestTradeOK(MessageBody body);
    void FieldSocketTradeAcceptTradeOK(MessageBody body);
    void FieldSocketTradeRejectTradeOK(MessageBody body);
    void FieldSocketTradeRejectTrading(MessageBody body);
    void FieldSocketTradeShowTradeWindow(MessageBody body);
    void FieldSocketTradeTransItemOK(MessageBody body);
    void FieldSocketTradeSeeItemOK(MessageBody body);
    void FieldSocketTradeOKTradeOK(MessageBody body);
    void FieldSocketTradeCancelTradeOK(MessageBody body);
    void FieldSocketAuctionRegisterItemOK(MessageBody body);
    void FieldSocketAuctionCancelRegisterOK(MessageBody body);
    void FieldSocketAuctionInsertItem(MessageBody body);
    void FieldSocketAuctionPutEnchant(MessageBody body);
    void FieldSocketBazaarCustomerInfoOK(MessageBody body);
    void FieldSocketBazaarInfoOK(MessageBody body);
    void FieldSocketBazaarSellRequestItemlistOK(MessageBody body);
    void FieldSocketBazaarSellItemEnchantlistOK(MessageBody body);
    void FieldSocketBazaarSellBuyItemOK(MessageBody body);
    void FieldSocketBazaarBuyRequestItemlistOK(MessageBody body);
    void FieldSocketBazaarBuySellItemOK(MessageBody body);
    // Error reports (handlers/ErrorHandlers.cpp).
    void FieldSocketError(MessageBody body);
    void IMSocketError(MessageBody body);
    // The (request, code) pairs of the error tables: 1 when the codes common to every request
    // handled the report; the by-request tables always give 0.
    int ShowFieldAttackError(const ERROR_REPORT& report);
    int ShowFieldError(const ERROR_REPORT& report);
    int ShowIMGuildError(const ERROR_REPORT& report);
    int ShowIMChatError(const ERROR_REPORT& report);
    // "解除[%s]技能" for a released energy skill the client knows.
    void ShowSkillReleasedLine(int32_t skillItemNumber);
    // Character status messages (handlers/CharacterStatusHandlers.cpp).
    void FieldSocketCharacterChangeUnitkind(MessageBody body);
    void FieldSocketCharacterChangeStat(MessageBody body);
    void FieldSocketCharacterChangeTotalgearStat(MessageBody body);
    void FieldSocketCharacterChangeExp(MessageBody body);
    void FieldSocketCharacterChangeInfluenceType(MessageBody body);
    void FieldSocketCharacterChangeStatus(MessageBody body);
    void FieldSocketCharacterChangePkpoint(MessageBody body);
    void FieldSocketCharacterChangeCurrenthpdpspep(MessageBody body);
    void FieldSocketCharacterChangeCurrenthp(MessageBody body);
    void FieldSocketCharacterChangeCurrentdp(MessageBody body);
    void FieldSocketCharacterChangeCurrentsp(MessageBody body);
    void FieldSocketCharacterChangeCurrentep(MessageBody body);
    void FieldSocketCharacterChangeLevel(MessageBody body);
    void FieldSocketCharacterDeadNotify(MessageBody body);
    void FieldSocketCharacterGetAccountuniquenumberOK(MessageBody body);
    void FieldSocketCharacterChangePropensity(MessageBody body);
    void FieldSocketCharacterChangeHpdpspep(MessageBody body);
    void FieldSocketCharacterChangeCharacterMent(MessageBody body);
    void FieldSocketCharacterGetCashMoneyCountOK(MessageBody body);
    void FieldSocketCharacterCashPremiumCardInfo(MessageBody body);
    void FieldSocketCharacterUseBonusstatOK(MessageBody body);
    void FieldSocketCharacterUpdateSubleaderOK(MessageBody body);
    void FieldSocketCharacterObserverStartOK(MessageBody body);
    void FieldSocketCharacterObserverInfo(MessageBody body);
    void FieldSocketCharacterObserverReg(MessageBody body);
    void FieldSocketCharacterPayWarpoint(MessageBody body);
    void FieldSocketCharacterWatchInfo(MessageBody body);
    void FieldSocketCharacterGetUserInfoOK(MessageBody body);
    void FieldSocketCharacterChangeInfoOptionSecretOK();
    void FieldSocketCharacterChangeNicknameOK(MessageBody body);
    void FieldSocketCharacterChangeAddedInventoryCount(MessageBody body);
    // Movement, other units and monsters (handlers/UnitHandlers.cpp).
    void FieldSocketCharacterGetOtherInfoOK(MessageBody body);
    void FieldSocketCharacterGetMonsterInfoOK(MessageBody body);
    void FieldSocketCharacterChangeBodycondition(MessageBody body);
    void FieldSocketCharacterDeleteOtherInfo(MessageBody body);
    void FieldSocketCharacterGetOtherRenderInfoOK(MessageBody body);
    void FieldSocketCharacterShowEffectOK(MessageBody body);
    void FieldSocketCharacterGetOtherParamfactorOK(MessageBody body);
    void FieldSocketCharacterChangeCharacterModeOK(MessageBody body);
    void FieldSocketCharacterShowMapEffectOK(MessageBody body);
    void FieldSocketMonsterCreated(MessageBody body);
    void FieldSocketMonsterMoveOK(MessageBody body);
    void FieldSocketMonsterHide(MessageBody body);
    void FieldSocketMonsterShow(MessageBody body);
    void FieldSocketMonsterChangeHp(MessageBody body);
    void FieldSocketMonsterChangeBodycondition(MessageBody body);
    void FieldSocketMonsterSkillUseSkill(MessageBody body);
    void FieldSocketMonsterSkillEndSkill(MessageBody body);
    void FieldSocketMonsterTutorialMonsterDeadNotify(MessageBody body);
    void FieldSocketMoveOK(MessageBody body);
    void FieldSocketMoveLockonOK(MessageBody body);
    void FieldSocketMoveUnlockonOK(MessageBody body);
    void FieldSocketMoveLandingOK(MessageBody body);
    void FieldSocketMoveTakeoffOK(MessageBody body);
    void FieldSocketMoveWeaponVelOK(MessageBody body);
    void FieldSocketObjectChangeBodyconditionOK(MessageBody body);
    // Battle messages (handlers/BattleHandlers.cpp).
    void FieldSocketBattleAttackOK(MessageBody body);
    void FieldSocketBattleAttackFindOK(MessageBody body);
    void FieldSocketBattleDropMineOK(MessageBody body);
    void FieldSocketBattleMineAttackOK(MessageBody body);
    void FieldSocketBattleMineAttackFindOK(MessageBody body);
    void FieldSocketBattleRequestP2pPkOK(MessageBody body);
    void FieldSocketBattleAcceptRequestP2pPkOK(MessageBody body);
    void FieldSocketBattleRejectRequestP2pPkOK(MessageBody body);
    void FieldSocketBattleSurrenderP2pPkOK(MessageBody body);
    void FieldSocketBattleRejectSurrenderP2pPkOK(MessageBody body);
    void FieldSocketBattleEndP2pPk(MessageBody body);
    void FieldSocketBattleAttackExplodeItem(MessageBody body);
    void FieldSocketBattleAttackHideItem(MessageBody body);
    void FieldSocketBattleAttackHideItemWKind(MessageBody body);
    void FieldSocketBattleToggleShieldResult(MessageBody body);
    void FieldSocketBattleDropDummyOK(MessageBody body);
    void FieldSocketBattleDropFixerOK(MessageBody body);
    void FieldSocketBattlePriBulletReloaded(MessageBody body);
    void FieldSocketBattleSecBulletReloaded(MessageBody body);
    void FieldSocketBattleToggleDecoyOK(MessageBody body);
    void FieldSocketBattleShowDamage(MessageBody body);
    void FieldSocketBattleAttackEvasionOK(MessageBody body);
    void FieldSocketBattleDeleteDummyOK(MessageBody body);
    void FieldSocketBattleExplodeDummyOK(MessageBody body);
    // Skill messages (handlers/SkillHandlers.cpp).
    void FieldSocketSkillSetupSkillOK(MessageBody body);
    void FieldSocketSkillUseSkillOK(MessageBody body);
    void FieldSocketSkillInvalidateSkill(MessageBody body);
    void FieldSocketSkillPrepareUseOK(MessageBody body);
    void FieldSocketSkillCancelPrepareOK(MessageBody body);
    void FieldSocketSkillConfirmUse(MessageBody body);
    void FieldSocketSkillConfirmUseAck(MessageBody body);
    void FieldSocketSkillCancelSkillOK(MessageBody body);
    // Quest messages (handlers/QuestHandlers.cpp).
    void FieldSocketQuestRequestStartResult(MessageBody body);
    void FieldSocketQuestRequestSuccessResult(MessageBody body);
    void FieldSocketQuestPutAllQuest(MessageBody body);
    void FieldSocketQuestPutAllQuestDone();
    void FieldSocketQuestDiscardQuestOK(MessageBody body);
    void FieldSocketQuestPutAllQuestMonsterCount(MessageBody body);
    void FieldSocketQuestPutAllQuestMonsterCountDone();
    void FieldSocketQuestUpdateMonsterCount(MessageBody body);
    void FieldSocketQuestRequestSuccessCheckResult(MessageBody body);
    void FieldSocketQuestRequestPartyWarp(MessageBody body);
    void FieldSocketQuestRequestMissionmasterHelpInvite(MessageBody body);
    void FieldSocketQuestMissionmasterHelpRejectOK(MessageBody body);
    void FieldSocketQuestInsertQuest(MessageBody body);
    void FieldSocketQuestDeleteQuest(MessageBody body);
    // Events, warps and buildings (handlers/EventHandlers.cpp).
    void FieldSocketEventWarp(MessageBody body);
    void FieldSocketEventWarpSameMap(MessageBody body);
    void FieldSocketEventWarpSameFieldServer(MessageBody body);
    void FieldSocketEventOtherWarped(MessageBody body);
    void FieldSocketEventWarpConnectOK(MessageBody body);
    void FieldSocketEventEnterBuilding(MessageBody body);
    void FieldSocketEventLeaveBuildingOK(MessageBody body);
    void FieldSocketEventChangeWeather(MessageBody body);
    void FieldSocketEventSuggestChannels(MessageBody body);
    void FieldSocketEventGetShopWarpTargetMapListOK(MessageBody body);
    void FieldSocketEventCallWarpEventRequest(MessageBody body);
    void FieldSocketEventClickTeleportOK(MessageBody body);
    void FieldSocketEventTeleportBuildcomplete(MessageBody body);
    void FieldSocketEventTeleportDestroy(MessageBody body);
    void FieldSocketEventNotifyMsgGetOK(MessageBody body);
    void FieldSocketEventCouponEventInfo(MessageBody body);
    void FieldSocketEventCouponEventUseCouponOK(MessageBody body);
    void FieldSocketEventInfluencemark(MessageBody body);
    void FieldSocketEventInfluencemarkend();
    // Field party, request, timer and tutorial messages (handlers/PartyRequestHandlers.cpp).
    void FieldSocketCharacterTutorialSkipOK(MessageBody body);
    void FieldSocketPartyCreateOK(MessageBody body);
    // Lines for the formation options a new formation record changes against the held one.
    void ReportPartyOptionChanges(MessageBody newInfo, MessageBody heldInfo);
    void FieldSocketPartyRequestInviteQuestion(MessageBody body);
    void FieldSocketPartyRejectInviteOK(MessageBody body);
    void FieldSocketPartyPutMember(MessageBody body);
    void FieldSocketPartyUpdateMemberInfoAll(MessageBody body);
    void FieldSocketPartyUpdateMemberInfoLevel(MessageBody body);
    void FieldSocketPartyUpdateMemberInfoHp(MessageBody body);
    void FieldSocketPartyUpdateMemberInfoCurrentHp(MessageBody body);
    void FieldSocketPartyUpdateMemberInfoDp(MessageBody body);
    void FieldSocketPartyUpdateMemberInfoCurrentDp(MessageBody body);
    void FieldSocketPartyUpdateMemberInfoSp(MessageBody body);
    void FieldSocketPartyUpdateMemberInfoCurrentSp(MessageBody body);
    void FieldSocketPartyUpdateMemberInfoEp(MessageBody body);
    void FieldSocketPartyUpdateMemberInfoCurrentEp(MessageBody body);
    void FieldSocketPartyUpdateMemberInfoBodycondition(MessageBody body);
    void FieldSocketPartyBattleStart(MessageBody body);
    void FieldSocketPartyBattleEnd(MessageBody body);
    void FieldSocketPartyPutItemOther(MessageBody body);
    void FieldSocketRequestRequestOK(MessageBody body);
    void FieldSocketRequestAcceptRequestOK(MessageBody body);
    void FieldSocketRequestRejectRequestOK(MessageBody body);
    void FieldSocketRequestCancelRequest(MessageBody body);
    void FieldSocketTimerStartTimer(MessageBody body);
    void FieldSocketTimerStopTimer(MessageBody body);
    void FieldSocketTimerUpdateTimer(MessageBody body);
    void FieldSocketTimerPauseTimer(MessageBody body);
    void FieldSocketTimerContinueTimer(MessageBody body);
    void FieldSocketCountdownStart(MessageBody body);
    void FieldSocketTutorialStartOK(MessageBody body);
    void FieldSocketTutorialCompleteOK(MessageBody body);
    // Other field messages (handlers/OtherFieldHandlers.cpp).
    void FieldSocketAdminGetServerStatOK(MessageBody body);
    void FieldSocketConnectSyncTime(MessageBody body);
    void FieldSocketInfoSecondarypasswordCheckPasswordOK(MessageBody body);
    void FieldSocketType3918(MessageBody body);
    void FieldSocketString128(MessageBody body);
    void FieldSocketBazaarSellPutItemOK(MessageBody body);
    void FieldSocketBazaarSellCancelItemOK(MessageBody body);
    void FieldSocketBazaarSellStartOK();
    void FieldSocketBazaarBuyPutItemOK(MessageBody body);
    void FieldSocketBazaarBuyCancelItemOK(MessageBody body);
    void FieldSocketArenaGmCommandInfoHeader();
    void IMSocketChatOnlineEachotherFriendCount(MessageBody body);
    // Chat messages (handlers/ChatHandlers.cpp).
    void FieldSocketChatMap(MessageBody body);
    void FieldSocketChatRegion(MessageBody body);
    void FieldSocketChatCashAll(MessageBody body);
    void FieldSocketChatArena(MessageBody body);
    void FieldSocketChatAllInfluence(MessageBody body);
    void FieldSocketChatOutpostGuild(MessageBody body);
    void IMSocketChatAll(MessageBody message);
    void IMSocketChatPtop(MessageBody body);
    void IMSocketChatParty(MessageBody body);
    void IMSocketChatGuild(MessageBody body);
    void IMSocketChatGetGuildOK(MessageBody body, UINT windowMessage);
    void IMSocketChatSellAll(MessageBody body);
    void IMSocketChatCashAll(MessageBody body);
    void IMSocketChatInfluenceAll(MessageBody message);
    void IMSocketChatWar(MessageBody body);
    void IMSocketChatChatroom(MessageBody body);
    // The loudspeaker ticker's line of kind 1 while the game main exists.
    void AddTickerNotice(const char* text, int flag);
    // Guild messages (handlers/GuildHandlers.cpp).
    void FieldSocketGuildGetWarInfoOK(MessageBody body);
    void FieldSocketGuildSummonMember(MessageBody body);
    void IMSocketGuildCreateOK(MessageBody body);
    void IMSocketGuildGetGuildInfoOK(MessageBody body);
    void IMSocketGuildGetOtherGuildInfoOK(MessageBody body);
    void IMSocketGuildRequestInviteQuestion(MessageBody body);
    void IMSocketGuildAcceptInviteOK(MessageBody body);
    void IMSocketGuildRejectInviteOK(MessageBody body);
    void IMSocketGuildBanMemberOK(MessageBody body);
    void IMSocketGuildLeaveOK(MessageBody body);
    void IMSocketGuildDismemberOK(MessageBody body);
    void IMSocketGuildSetMemberState(MessageBody body);
    void IMSocketGuildCancelDismemberOK(MessageBody body);
    void IMSocketGuildGetDismemberDateOK(MessageBody body);
    void IMSocketGuildChangeGuildNameOK(MessageBody body);
    void IMSocketGuildGetGuildMarkOK(MessageBody body);
    void IMSocketGuildSetGuildMarkOK(MessageBody body);
    void IMSocketGuildSetRankOK(MessageBody body);
    void IMSocketGuildChangeGuildState(MessageBody body);
    void IMSocketGuildLoadingGuildDone(MessageBody body);
    void IMSocketGuildStartWar(MessageBody body);
    void IMSocketGuildEndWar(MessageBody body);
    void IMSocketGuildChangeMemberCapacity(MessageBody body);
    void IMSocketGuildGetGuildMemberListOK(MessageBody body);
    void IMSocketGuildEndWarAdminNotify(MessageBody body);
    void IMSocketGuildMemberLevelUp(MessageBody body);
    void IMSocketGuildNoticeWriteOK(MessageBody body);
    void IMSocketGuildGetApplicantOK(MessageBody body);
    void IMSocketGuildGetApplicantOKDone();
    void IMSocketGuildGetIntroductionOK(MessageBody body);
    void IMSocketGuildGetSelfIntroductionOK(MessageBody body);
    void IMSocketGuildSearchIntroductionOK(MessageBody body);
    void IMSocketGuildSearchIntroductionOKDone();
    void IMSocketGuildUpdateIntroductionOK();
    void IMSocketGuildDeleteIntroductionOK();
    void IMSocketGuildUpdateSelfintroductionOK();
    void IMSocketGuildDeleteSelfintroductionOK();
    void IMSocketGuildChangeFameRank(MessageBody body);
    void IMSocketGuildChangeMembership(MessageBody body);
    // Formation, friends, reject list, chat room and call-GM messages (handlers/FormationHandlers.cpp).
    void IMSocketAdminGetServerStatOK(MessageBody body);
    void IMSocketAdminCallgmInfoOK(MessageBody body);
    void IMSocketAdminCallgmViewOK(MessageBody message);
    void IMSocketAdminCallgmBringOK(MessageBody message);
    void IMSocketChatFriendlistLoadingOK(MessageBody body);
    void IMSocketChatFriendlistInsertOK(MessageBody body);
    void IMSocketChatFriendlistDeleteOK(MessageBody body);
    void IMSocketChatFriendlistRefreshOK(MessageBody body);
    void IMSocketChatRejectlistLoadingOK(MessageBody body);
    void IMSocketChatRejectlistInsertOK(MessageBody body);
    void IMSocketChatRejectlistDeleteOK(MessageBody body);
    void IMSocketChatFriendlistInsertNotify(MessageBody body);
    void IMSocketPartyAcceptInviteOK(MessageBody body);
    void IMSocketPartyPutMember(MessageBody body);
    void IMSocketPartyPutAllMember(MessageBody body);
    void IMSocketPartyBanMemberOK(MessageBody body);
    void IMSocketPartyLeaveOK(MessageBody body);
    void IMSocketPartyTransferMasterOK(MessageBody body);
    void IMSocketPartyDismemberOK(MessageBody body);
    void IMSocketPartyChangeFlightFormationOK(MessageBody body);
    void IMSocketPartyGetFlightPosition(MessageBody body);
    void IMSocketPartyChangeFlightPosition(MessageBody body);
    void IMSocketPartyCancelFlightPosition(MessageBody body);
    void IMSocketPartyPutLastPartyInfo(MessageBody body);
    void IMSocketPartyUpdateMemberInfoMapname(MessageBody body);
    void IMSocketPartyMemberInvalidated(MessageBody body);
    void IMSocketPartyMemberRejoined(MessageBody body);
    void IMSocketPartyUpdateItemPos(MessageBody body);
    void IMSocketPartyAllFlightPosition(MessageBody body);
    void IMSocketPartyListInfoOK(MessageBody body);
    void IMSocketPartyChangeInfoOK();
    void IMSocketPartyRecommendationMemberOK(MessageBody body);
    void IMSocketPartyInfo(MessageBody body);
    void IMSocketChatroomCreateOK(MessageBody body);
    void IMSocketChatroomListInfoOK(MessageBody body);
    void IMSocketChatroomRequestInviteQuestion(MessageBody body);
    void IMSocketChatroomAcceptInviteOK(MessageBody body);
    void IMSocketChatroomLeaveOK(MessageBody body);
    void IMSocketChatroomBanOK(MessageBody body);
    void IMSocketChatroomChangeNameOK(MessageBody body);
    void IMSocketChatroomChangeMasterOK(MessageBody body);
    void IMSocketChatroomChangeLockPwOK(MessageBody body);
    void IMSocketChatroomChangeMaxMemberOK(MessageBody body);
    void IMSocketChatroomMemberInfoOK(MessageBody body);
    void IMSocketChatroomOtherMemberInfoOK(MessageBody body);
    // Voice chat notices (handlers/VoiceHandlers.cpp).
    void IMSocketVoipSetOK(MessageBody body);
    void IMSocketTypeD001(MessageBody body);
    void IMSocketTypeD010(MessageBody body);
    void IMSocketTypeD011(MessageBody body);
    void IMSocketTypeD012(MessageBody body);
    void IMSocketTypeD081(MessageBody body);
    void IMSocketTypeD084(MessageBody body);
    void IMSocketTypeD085(MessageBody body);
    void IMSocketTypeD0FF(MessageBody body);
    // A command to the voice program: code, sub-code and value packed as the program reads them.
    void SendVoiceCommand(uint8_t command, uint8_t subCode, int16_t value = 0, const void* payload = nullptr,
                          uint32_t size = 0);
    // The own side leaves a guild call (the guild record was dropped while one ran).
    void EndGuildVoiceCall();
    // The own side leaves the formation call (the formation ended while one ran).
    void EndFormationVoiceCall();
    int GetVoiceGroupKind() const { return m_nVoiceGroupKind; }
    int IsVoiceCaller() const { return m_bVoiceCaller; }
    uint32_t GetVoiceCallId() const { return m_nVoiceCallId; }
    const char* GetVoicePeerName() const { return m_szVoicePeerName; }
    // The voice boxes' own steps: the call state with the pending flag, the group-call kind and
    // the partner's name (cut to 19 bytes).
    void SetVoiceCall(int state, int pending)
    {
        m_nVoiceCallState = state;
        m_bVoiceCaller = pending;
    }
    void SetVoiceGroupKind(int kind) { m_nVoiceGroupKind = kind; }
    void SetVoicePeerName(const char* name);
    // The one-to-one call request of the call box, "/通话" and the menus (state 0 only).
    void RequestVoiceCall(const char* peerName);
    // The callee's answer to box type 30, and the one-to-one end button.
    void AnswerVoiceCall(bool accept);
    void EndVoiceCall();
    // The chat window's voice commands: "/通话" with a name, "/编队通话", "/军团通话",
    // "/结束编队通话", "/结束军团通话" and "/结束通话".
    enum VOICE_CHAT_COMMAND
    {
        VOICE_COMMAND_CALL,
        VOICE_COMMAND_FORMATION_CALL,
        VOICE_COMMAND_GUILD_CALL,
        VOICE_COMMAND_END_FORMATION_CALL,
        VOICE_COMMAND_END_GUILD_CALL,
        VOICE_COMMAND_END_CALL,
    };
    void RunVoiceChatCommand(VOICE_CHAT_COMMAND command, const char* name = "");
    // The voice program's channel closed: no voice program until the next start.
    void OnVoiceProgramGone(HWND child);
    // Takes a channel to a voice program started elsewhere (tests and tools).
    HWND AttachVoiceProgram(int channel);
    // The guild window drops its record (and the own guild fields with it).
    void DropGuildRecord();
    // Nation war messages (handlers/NationWarHandlers.cpp).
    // The guild that did most to sink a warship, to the ticker and the message list.
    void ReportWarContribution(const MONSTER_INFO* monster, const char* guildName);
    void FieldSocketWarNotifyInvasion(MessageBody body);
    void FieldSocketWarNotifyInfluenceMonsterDead(MessageBody body);
    void FieldSocketWarNotifyInfluenceMonsterInvasion(MessageBody body);
    void FieldSocketWarNotifyInfluenceMonsterAutoDestroyed(MessageBody body);
    void FieldSocketWarBossMonsterSummonData(MessageBody body);
    void FieldSocketWarJacoMonsterSummon(MessageBody body);
    void FieldSocketWarStrategypointMonsterSummon(MessageBody body);
    void FieldSocketWarSignBoardInsertString(MessageBody body);
    void FieldSocketWarSignBoardDeleteString(MessageBody body);
    void FieldSocketWarReqSignBoardStringListOK(MessageBody body);
    void FieldSocketWarUpdateContributionPointOK(MessageBody body);
    void FieldSocketWarInfluenceData(MessageBody body);
    void FieldSocketWarMonsterCreated(MessageBody body);
    void FieldSocketWarMonsterAutoDestroyed(MessageBody body);
    void FieldSocketWarMonsterDead(MessageBody body);
    void FieldSocketWarBossContributionGuild(MessageBody body);
    // Outpost war and city war messages (handlers/OutpostWarHandlers.cpp).
    void FieldSocketCitywarStartWar(MessageBody body);
    void FieldSocketCitywarMonsterDead(MessageBody body);
    void FieldSocketCitywarEndWar(MessageBody body);
    void FieldSocketCitywarGetOccupyinfoOK(MessageBody body);
    void FieldSocketCitywarBringSumoftexOK(MessageBody body);
    void FieldSocketOutpostWarBefore(MessageBody body);
    void FieldSocketOutpostWarStart(MessageBody body);
    void FieldSocketOutpostProtectorDestroy(MessageBody body);
    void FieldSocketOutpostResetStartOK(MessageBody body);
    void FieldSocketOutpostResetDestroy(MessageBody body);
    void FieldSocketOutpostResetSuccess(MessageBody body);
    void FieldSocketOutpostWarEnd(MessageBody body);
    void FieldSocketOutpostNextwarInfoRequestOK(MessageBody body);
    void FieldSocketOutpostNextwarSetTimeOK(MessageBody body);
    void FieldSocketOutpostWarInfo(MessageBody body);
    // City, election and nation information (handlers/CityInfoHandlers.cpp).
    void FieldSocketCityGetBuildingListOK(MessageBody body);
    void FieldSocketCityRequestEnterBuildingOK(MessageBody body);
    void FieldSocketCityCheckWarpStateOK(MessageBody body);
    void FieldSocketCityPollRequestLeaderCandidateListOKHeader(MessageBody body);
    void FieldSocketCityPollRequestLeaderCandidateListOK(MessageBody body);
    void FieldSocketCityPollRequestLeaderCandidateListOKDone();
    void FieldSocketCityPollRequestLeaderCandidateInfoOK(MessageBody body);
    void FieldSocketCityPollRequestLeaderCandidateInfoOKGuildmark(MessageBody body);
    void FieldSocketCityPollRegLeaderCandidateOK(MessageBody body);
    void FieldSocketCityPollDeleteLeaderCandidateOK();
    void FieldSocketCityPollVoteOK();
    void FieldSocketCityPollRequestPollDateOK(MessageBody body);
    void FieldSocketCityPollLeaderElectionInfo(MessageBody body);
    void FieldSocketCityWarinfoInfluenceOK(MessageBody body);
    void FieldSocketCityWarinfoOutpostOK(MessageBody body);
    void FieldSocketInfoGetGuildmarkOK(MessageBody body);
    void FieldSocketInfoMswarinfoDisplay(MessageBody body);
    void FieldSocketInfoMswarinfoDisplayOK(MessageBody body);
    void FieldSocketInfoMswarinfoResultOK(MessageBody body);
    void FieldSocketInfoSpwarinfoResultOKHeader();
    void FieldSocketInfoSpwarinfoResultOK(MessageBody body);
    void FieldSocketInfoSpwarinfoResultOKDone();
    void FieldSocketInfoDeclarationMswarInfoOK(MessageBody body);
    void IMSocketInfoDeclarationMswarSetOK(MessageBody body);
    // Arena match messages (handlers/ArenaMatchHandlers.cpp).
    void FieldSocketArenaRequestTeamOK(MessageBody body);
    void FieldSocketArenaCreateTeamOK(MessageBody body);
    void FieldSocketArenaEnterTeamOK(MessageBody body);
    void FieldSocketArenaTeamMemberList(MessageBody body);
    void FieldSocketArenaReaveTeamOK();
    void FieldSocketArenaTeamReady(MessageBody body);
    void FieldSocketArenaTeamMatching();
    void FieldSocketArenaEnterRoom(MessageBody body);
    void FieldSocketArenaRoomWarStart();
    void FieldSocketArenaRoomWarInfo(MessageBody body);
    void FieldSocketArenaRoomWarFinishHeader(MessageBody body);
    void FieldSocketArenaRoomWarFinish(MessageBody body);
    void FieldSocketArenaRoomWarFinishDone(MessageBody body);
    void FieldSocketArenaRoomWarFinishDraw(MessageBody body);
    void FieldSocketArenaFinishWarpOK(MessageBody body);
    void FieldSocketArenaRequestCreateTeaminfoOK(MessageBody body);
    void FieldSocketArenaBeforeRoomWarFinish();
    void FieldSocketArenaRequestOtherTeamInfoOK(MessageBody body);
    void FieldSocketArenaGmCommandInfo(MessageBody body);
    void FieldSocketArenaGmCommandInfoDone(MessageBody body);
    void FieldSocketArenaWatchReady(MessageBody body);
    void FieldSocketArenaWatchStart(MessageBody body);
    void FieldSocketArenaWatchEnd();
    void FieldSocketArenaWatchRemoveUser(MessageBody body);
    void FieldSocketArenaUseCitywarpitem();
    // Information, ranking, mail and secondary-password messages (handlers/InfoHandlers.cpp).
    void FieldSocketChatLetterRequestTitleOK(MessageBody body);
    void FieldSocketChatLetterRequestTitleOKDone();
    void FieldSocketChatLetterReadOK(MessageBody body);
    void FieldSocketChatLetterDeleteOK();
    void FieldSocketChatLetterSendOK();
    void FieldSocketChatLetterReceive(MessageBody body);
    void FieldSocketChatAllletterRequestTitleOK(MessageBody body);
    void FieldSocketChatAllletterRequestTitleOKDone();
    void FieldSocketChatAllletterReadOK(MessageBody body);
    void FieldSocketInfoGetMonsterInfoOK(MessageBody body);
    void FieldSocketInfoGetMapobjectInfoOK(MessageBody body);
    void FieldSocketInfoGetItemInfoOK(MessageBody body);
    void FieldSocketInfoGetRareItemInfoOK(MessageBody body);
    void FieldSocketInfoGetBuildingnpcInfoOK(MessageBody body);
    void FieldSocketInfoGetSimpleItemInfoOK(MessageBody body);
    void FieldSocketInfoGetEnchantCostOK(MessageBody body);
    void FieldSocketInfoGetCurrentMapInfoOK(MessageBody body);
    void FieldSocketInfoGetHappyHourEventInfoOK(int byLevel, MessageBody body);
    void FieldSocketInfoGetGameEventInfoOK(MessageBody body);
    void FieldSocketInfoGetServerDateTimeOK(MessageBody body);
    void FieldSocketInfoNoticeRequestOK(MessageBody body);
    void FieldSocketInfoExpediencyfundRequestOK(MessageBody body);
    void FieldSocketInfoExpediencyfundPaybackOK(MessageBody body);
    void FieldSocketInfoSecondarypasswordUpdatePasswordOK(MessageBody body);
    void FieldSocketInfoSecondarypasswordLockOK(MessageBody body);
    void FieldSocketInfoWrkGetServiceInfoOK(MessageBody body);
    void FieldSocketInfoWrkGetServiceInfoOKImage(MessageBody body);
    void FieldSocketInfoWrkGetServiceInfoOKDone();
    void FieldSocketInfoWrkGetLevelRankerListOK(MessageBody body);
    void FieldSocketInfoWrkGetFameRankerListOK(MessageBody body);
    void FieldSocketInfoWrkGetPvpRankerListOK(MessageBody body);
    void FieldSocketInfoWrkGetSelfRankingOK(MessageBody body);

protected:
    // Tests of a subsystem give an application that was never set up its message list (not
    // owned: the caller keeps it).
    void SetMessageList(CMessageList* list) { m_pMessageList = list; }
    void OnDeviceLost() override;
    void OnDeviceUsable() override;
    std::string_view GetItemShopAccount() const override;

private:
    void DeleteFadingOverlay();
    void RestoreWindowsOfState();
    HRESULT CreateDeathTint();
    void ReleaseSprite();
    static void InstallConnectionServices(bool install);
    HRESULT ConnectServers();
    // The socket events and notifications of both connection managers; false for other messages.
    bool OnSocketWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnKeepAliveTimer();
    // The world of a game end or a server change: the own craft and the pilot on foot go (and
    // come new when asked), with every unit, line and effect of the old world.
    void RebuildWorld(bool createOwnCraft);
    // The city or field of the map just loaded, with the entry's map variant for each.
    void EnterLoadedMap(uint16_t map, uint8_t cityVariant, uint8_t fieldVariant, uint8_t arrived);
    // Every 10 s of frame time: false (and the fatal exit) when a needed connection is gone.
    bool CheckConnections(float elapsed);
    void UpdateField(float elapsed);
    void SetBaseRenderStates();
    void SetCameraTransforms();
    void SetWorldOverlayStates();
    void RenderFieldPass();
    void SetCraftLight();
    void RenderCityPass();
    void RenderDeathTint();
    // The translucent units and the effects of translucent owners, after the effect pass.
    void RenderSceneLists();
    // What lies over the world: the glow and the blur, the message list and the interface.
    void RenderOverlays();
    // The select screen's message boxes when it has any, else (withGameMain) the game main's.
    void RenderMessageBoxes(bool withGameMain);
    void RenderPrivilegedOverlay();
    // The world behind the select and creation screens, and the city's.
    void TickMenuWorld(float elapsed);
    void TickCityWorld(float elapsed);
    // The interface, or during a tutorial only the radar.
    void TickInterface();
    void RunDelayedItemOperations();
    // Sends the pending window and formation item operations.
    void SendPendingItemOperations();
    void RunErrorSteps(std::span<const ERROR_STEP> steps, const ERROR_REPORT& report);
    void RunErrorRepair(ErrorRepair repair, const ERROR_REPORT& report);
    void ShowWarpQuestLine(uint16_t mapNumber, bool preparingWhenUnknown);
    // The enter work of a new game state.
    void EnterGameState(int state, int oldState);
    // The input of the field, city and creation states: 2 when consumed, 1 when not.
    int OnFieldInput(UINT msg, WPARAM wParam, LPARAM lParam);
    int OnCityInput(UINT msg, WPARAM wParam, LPARAM lParam);
    int OnCreateNameInput(UINT msg, WPARAM wParam, LPARAM lParam);
    // Up (next) or Down on a whisper line: the line whispers to the next or previous recent partner.
    void RecallWhisperTarget(bool next);
    // A left Shift tap over a second old switches to the next input method.
    void SwitchKeyboardLayoutWhenAsked();

    LAUNCHER_FIELDS m_Launcher;
    CTextInput m_TextInput;
    CKeyboard* m_pKeyboard = nullptr;
    std::string m_strFontFaceName;
    CTextureFont* m_pDefaultFont = nullptr;
    CTextureFont* m_pImeFonts[IME_OVERLAY_FONT_COUNT] = {};
    CCamera* m_pCamera = nullptr;
    CUnitModelSet* m_pUnitModelSet = nullptr;
    CPilotModelSet* m_pPilotModelSet = nullptr;
    CMyGear* m_pMyGear = nullptr;
    CCityPilot* m_pCityPilot = nullptr;
    CScene* m_pScene = nullptr;
    CSceneNode* m_pWorldEffectNode = nullptr;
    CEffectManager* m_pEffectManager = nullptr;
    CGlowEffect* m_pGlowEffect = nullptr;
    IDirect3DVertexBuffer9* m_pDeathTintVB = nullptr;
    ID3DXSprite* m_pSprite = nullptr;
    CInterface* m_pInterface = nullptr;
    CMessageList* m_pMessageList = nullptr;
    CFadingImageOverlay* m_pFadingOverlay = nullptr;
    CInfoDumper* m_pInfoDumper = nullptr;
    CClientItemStoreHost* m_pItemStoreHost = nullptr;
    CClientQuestServices* m_pQuestServices = nullptr;
    CWorldRankManager* m_pWorldRankManager = nullptr;
    CFieldSocketManager* m_pFieldSocketManager = nullptr;
    CIMSocketManager* m_pIMSocketManager = nullptr;
    CInfoCache* m_pInfoCache = nullptr;
    INFO_REQUEST_LISTS m_PendingInfoRequests;
    PLAYER_REQUEST_LISTS m_PendingPlayerRequests;
    uint8_t m_OmiDigest[32] = {}; // of the static-data cache file, for the data-file report
    uint32_t m_nOmiSize = 0;
    CQuestManager* m_pQuestManager = nullptr;
    CWordFilter* m_pWordFilter = nullptr;
    CGameData* m_pWordFilterArchive = nullptr;
    CSoundManager* m_pSoundManager = nullptr;
    CTutorial* m_pTutorial = nullptr;
    CTutorialStub* m_pTutorialStub = nullptr;
    CArenaManager* m_pArenaManager = nullptr;
    std::recursive_mutex m_Lock; // the application lock

    int m_nGameState = 0;
    BOOL m_bDeviceObjectsRestored = FALSE;
    BOOL m_bQuickSlotsSaved = FALSE;
    BOOL m_bServerShutdownCountdown = FALSE;
    float m_fShutdownSeconds = 0.0f;
    BOOL m_bEndAfterLanding = FALSE;
    int m_nViewObjectResets = 0;
    float m_fPrevClampedElapsed = 0.1f;
    BOOL m_bCityMode = FALSE;
    int32_t m_nSpecialMap = 0;
    BOOL m_bClosingSequence = FALSE; // the quit runs the closing sequence
    BOOL m_bRequestEnable = TRUE;
    // 1 while a message box is open (the own craft keeps its keys off the boxes then).
    int m_bMessageBoxOpen = 0;
    BOOL m_bCityDragging = FALSE; // the right button turns the city camera
    POINT m_ptCityDrag{};
    BOOL m_bTextInputActive = FALSE;
    BOOL m_bObserverStart = FALSE;
    BOOL m_bAdminDeleteArmed = FALSE; // the next left-button release deletes a dropped item
    HWND m_hVoIPWindow = nullptr;     // the voice program once it has announced itself
    HWND m_hVoIPChild = nullptr;      // the voice program the client started

    DWORD m_dwLastClock = 0;     // millisecond clock at the previous frame start; 0 before it
    DWORD m_dwLastFrameMark = 0; // millisecond clock at the start of the last frame update
    float m_fAppElapsed = 0.0f;
    float m_fConnectionCheck = 10.0f;
    float m_fServerStatCountdown = 10.0f; // privileged pilots' server statistics
    uint32_t m_dwMoveAccumulator = 0;     // milliseconds of play not yet reported
    float m_fMoveFractionMs = 0.0f;       // the part of a millisecond not yet added to it
    D3DVECTOR m_vLastReportedPos{};
    APP_CRAFT_FLAGS m_CraftFlags;

    CJoystick* m_pJoystick = nullptr;
    CForceFeedback* m_pForceFeedback = nullptr;
    char m_szJoystickDeviceNames[10][260] = {};
    int m_nJoystickDeviceCount = 0;
    float m_fJoystickPollAccumulator = 0.0f; // seconds since the last poll
    float m_fForceFeedbackCountdown = 0.0f;  // seconds left of the running pulse
    int m_nForceFeedbackKind = -1;

    CMapLoadThread* m_pMapLoadThread = nullptr; // the current map-loading job, made by map changes
    // An arena notification was held back during a map load; the job's end reads that queue too.
    BOOL m_bArenaNotifyHeld = FALSE;
    static constexpr int VOICE_OVER_NAME_SIZE = 256;
    char m_szVoiceOver[VOICE_OVER_NAME_SIZE] = {};
    char m_szVoiceOverFallback[VOICE_OVER_NAME_SIZE] = {};
    BOOL m_bItemOperationArmed = FALSE;
    DWORD m_dwItemOperationArmTime = 0; // millisecond clock when the delay was armed
    int m_nItemOperationSends = 0;
    std::unique_ptr<CItemOperationQueues> m_pItemQueues;

    BOOL m_bShowFatalMessage = FALSE;
    char m_szFatalMessage[FATAL_MESSAGE_SIZE] = {};

    char m_szServerText[PRIVILEGED_TEXT_SIZE] = {}; // T_FC_STRING_128 of kind 1
    char m_szGameStartText[PRIVILEGED_TEXT_SIZE] = {};
    int32_t m_nEventBonus = 0;
    char m_szImeReading[IME_TEXT_SIZE] = {};
    char m_szImeLanguageName[IME_TEXT_SIZE] = {};
    float m_fImeLanguageCountdown = 0.0f; // seconds the language name is still shown

    // Server message handling.
    uint32_t m_nPrevFieldType = 0;
    uint32_t m_nPrevIMType = 0;
    MULTI_LOCK_INFO m_RequestLock;
    float m_fWaitMarkPhase = -4.0f; // negative while requests may be sent
    BOOL m_bMapLoadedPending = FALSE; // the map-loaded step runs once the job has loaded the map
    uint32_t m_nAccountUniqueNumber = 0;
    VOIP_SERVER m_VoIPServers[2] = {};
    uint8_t m_bySecondaryPasswordEnabled = 0;
    uint8_t m_bySecondaryPasswordSet = 0;
    uint8_t m_bySecondaryPasswordLocked = 0;
    char m_szServerTitle[64] = {}; // "%s[%s] %s" of three 20-byte names
    int16_t m_EntryPosition[3] = {};
    uint16_t m_nEntryWord = 0;
    BOOL m_bEntryPending = FALSE;
    BOOL m_bInventoryReceived = FALSE;
    uint8_t m_nItemListTarget = 0;     // 0: the item list goes to the store, else to the warehouse
    BOOL m_bItemListComplete = FALSE;  // from the list's header to its done
    std::vector<std::vector<uint8_t>> m_vPendingStoreInserts; // held back while the tutorial lends items
    std::vector<std::vector<uint8_t>> m_vPendingCountUpdates;
    BOOL m_bCityBuildingListRead = FALSE; // cleared at game start for privileged pilots
    BOOL m_bGameEntered = FALSE;
    BOOL m_bGuildLoaded = FALSE;
    BOOL m_bQuitAfterGameEnd = FALSE;
    BOOL m_bMemberAccount = FALSE;
    CDateTime m_MemberEndDate;
    int32_t m_nSelection[3] = {};
    D3DVECTOR m_vSavedPosition{};
    int m_nVoiceCallState = 6; // no voice program yet
    int m_bVoiceCaller = 0;
    int m_nVoiceGroupKind = 0;
    uint32_t m_nVoiceCallId = 0;
    char m_szVoicePeerName[20] = {};
    // The own guild's war: the first value and the enemy guild of T_FC_GUILD_GET_WAR_INFO_OK.
    BOOL m_bGuildWar = FALSE;
    uint32_t m_GuildWarRecord[2] = {};
    struct NETWORK_CHECK
    {
        int32_t nWanted;
        int32_t nReceived;
        DWORD nLastSendTime; // the millisecond clock
        int64_t nDelaySum;
    } m_NetworkCheck{};
    BOOL m_bWarpConnect = FALSE;
    char m_szFieldServerAddress[16] = {}; // empty: the launcher's address and port
    int m_nFieldServerPort = 0;
    char m_szServerStatText[64] = {}; // "MAP USER [ %d ] [%d(%d)]" of the privileged overlay
    uint32_t m_nOnlineFriendCount = 0;
    std::vector<uint8_t> m_ArenaCommandEntries;
};

namespace orv
{
// Tests follow the set-up and tear-down of the application object step by step through this
// hook; an empty hook stops it.
using AppStepHook = std::function<void(std::string_view step)>;
void SetAppStepHook(AppStepHook hook);
} // namespace orv
