#pragma once
// The one application object of the client: owns the managers of every subsystem for the whole
// run, carries the game state, and supplies the game to the frame. The server handlers reach its
// objects and steps through their face (handlers/HandlerHost.h). Its work is cut into parts that
// own their state, each with a header only the application's sources include: the frame and render
// (app/ClientFrame.h), the input (app/ClientInput.h) and the connections (app/ClientConnections.h).

#include "app/D3DAppFrame.h"
#include "faces/EngineServices.h"
#include "faces/GameState.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "handlers/HandlerHost.h"
#include "net/LauncherLine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

class CAppServices;
class CClientConnections;
class CClientFrame;
class CClientInput;
class CClientHandlerHost;
class CClientItemStoreHost;
class CClientQuestServices;
class CEffectManager;
class CForceFeedback;
class CGameData;
class CGlowEffect;
class CGuildMarkImages;
class CKeyboard;
class CMapLoadThread;
class CMyGear;
class CPilotModelSet;
class CScene;
class CServerHandlers;
class CTextInput;
class CTextureFont;
class CUnitModelSet;
class CWordFilter;
class IFadingOverlay;
class IMissionWindows;
class ITutorial;
class ID3DXSprite;
struct INFO_REQUEST_LISTS;
struct OPTION_LAYOUT_BLOCK;
struct PLAYER_REQUEST_LISTS;
struct COPYDATASTRUCT;

constexpr int IME_OVERLAY_FONT_COUNT = 12;

extern float g_fScreenshotCooldown; // F12 and the operators' shake key; negative when idle
constexpr int FATAL_MESSAGE_SIZE = 512;
constexpr int SHOW_MAP_EFFECT_RECORD_SIZE = 28;
constexpr const char* MESSAGE_BOX_CAPTION = "Orvonline";

class CClientApplication;
extern CClientApplication* g_pApp;

class CClientApplication : public CD3DAppFrame, protected APP_OBJECTS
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
    void OnFramePresented() override;
    LRESULT MsgProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Takes the launcher's fields; the full-screen size goes to the frame.
    void SetLauncherFields(const LAUNCHER_FIELDS& fields);
    const LAUNCHER_FIELDS& GetLauncherFields() const;

    void ChangeGameState(int state, BOOL keepInputMethod = FALSE);
    int GetGameState() const { return m_nGameState; }

    // Replaces the transition overlay with a new one of that kind.
    void CreateFadingOverlay(int kind, float seconds, int flag);
    IFadingOverlay* GetFadingOverlay() const { return m_pFadingOverlay.get(); }
    // The tutorial of the bound mission windows; null while none is bound.
    ITutorial* GetTutorial() const;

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
    // A fatal exit closed the client, with or without a text to show.
    bool EndedByFatalExit() const { return m_bShowFatalMessage != FALSE; }
    const char* GetFatalMessage() const { return m_szFatalMessage; }

    // The real path of a file of a resource folder (IDS_FOLDER_*): 1, or 0 with an empty path when
    // the folder does not exist or the name would leave the folder.
    static int GetResourcePath(std::string& out, UINT folderId, std::string_view fileName);

    // The frame update's own clock measure: seconds between the last two frame starts.
    void UpdateFrameTime();
    float GetElapsedTime() const;
    DWORD GetLastFrameTime() const;
    // More than `ms` milliseconds since the last frame started (false before the first frame).
    bool IsFrameStalled(DWORD ms) const;
    // A map entry after a long load: the stall measure starts anew.
    void RestartFrameClock();
    bool IsMapLoadRunning() const;

    // The own craft's movement report: with accumulated 1 it covers the 200 ms accumulator,
    // else 200 ms and the accumulator is cleared.
    void SendMove(int accumulated);
    // Sends the pending requests about other players and the static-data cache's requests.
    void FlushPendingRequests();
    PLAYER_REQUEST_LISTS& GetPendingPlayerRequests();
    INFO_REQUEST_LISTS& GetPendingInfoRequests();
    void SetMessageBoxOpen(int open) { m_bMessageBoxOpen = open; }
    int IsMessageBoxOpen() const { return m_bMessageBoxOpen; }

    // The map change of the game-start and warp handlers, once the own craft carries the new map
    // number: enters the loading state and starts a new map-loading job in place of the last one.
    // Never called under the application lock: a job still running is waited for.
    void StartMapLoad();
    // The loading screen's hand-over: the next movement report counts from the map entry.
    void ClearMoveReportTimer();
    CMapLoadThread* GetMapLoadThread() const { return m_pMapLoadThread; }

    std::recursive_mutex& GetLock() { return m_Lock; }

    // Option tables (ClientOptions.cpp) and game controllers (ClientJoystick.cpp).
    // Game option switch 0..12; 0 for other entries or without the table.
    int GetOption(int index) const;
    // The game options every run starts from, for the configured screen size.
    void GetDefaultOptions(int32_t* table) const;
    // The two saved window layouts; zeros without the table, where a set is ignored.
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
    CForceFeedback* GetForceFeedbackDevice() const;
    int GetJoystickDeviceCount() const;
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
    CKeyboard* GetKeyboard() const;
    const std::string& GetFontFaceName() const { return m_strFontFaceName; }

    // The frame render's view of the application.
    BOOL IsCityMode() const { return m_bCityMode; }
    void SetCityMode(BOOL on) { m_bCityMode = on; }
    // 1 on the special maps (1001 and 1002), set with the terrain's own flag at every map load.
    int32_t GetSpecialMap() const { return m_nSpecialMap; }
    void SetSpecialMap(int32_t special) { m_nSpecialMap = special; }
    CWorldRankManager* GetWorldRankManager() const { return m_pWorldRankManager; }
    // The item shop's web page: 1 opens it (once) and shows it, 0 hides it and closes it.
    using CD3DAppFrame::ShowItemShop;
    void ShowItemShop(int on);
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
    void SetServerStatText(const char* text);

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
    // Would set up the view of the scene-transition object; the client has none (no part of the
    // game makes one), so nothing is set up, as for an absent object. The calls are counted so
    // that tests see the own craft, the game main and the option window reach it.
    void InitViewObject(int, int, int) { ++m_nViewObjectResets; }
    int GetViewObjectResetCount() const { return m_nViewObjectResets; }

    // 1 while a chat or other text input has the keyboard; with apply the main window's input
    // method follows.
    void SetTextInputActive(BOOL on, BOOL apply);
    BOOL IsTextInputActive() const;
    CTextInput& GetTextInput();

    // The interface's screen fade; each is skipped without the interface or its fade. The start
    // is a fade-in from black over 1 s; a cleared fade leaves the screen as it is.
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
    // Stops the voice-over that plays and forgets the one asked for.
    void StopVoiceOver();
    CSoundManager* GetSoundManager() const { return m_pSoundManager; }
    // Set while the quit runs the closing sequence (its music and overlay).
    BOOL IsClosingSequence() const { return m_bClosingSequence; }

    // Tests that run without the one-time set-up lend the application their camera or pilot models
    // (FinalCleanup would delete them).
    void LendCamera(CCamera* camera) { m_pCamera = camera; }
    void LendPilotModelSet(CPilotModelSet* set) { m_pPilotModelSet = set; }
    void LendUnitModelSet(CUnitModelSet* set) { m_pUnitModelSet = set; }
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
    // Input-method overlays (ClientImeOverlay.cpp). Texts of 256 bytes or longer are not kept.
    void SetImeReading(const char* text, int length);
    // Shows the name for 30 s.
    void SetImeLanguageName(const char* text, int length);
    // The reading text at (x, y - 3) and 1, else up to 11 candidate lines upward from there and 0.
    int DrawImeCandidates(int x, int y);
    void DrawImeLanguageName();
    // Overlay font 0..11; null outside or before the device objects.
    CTextureFont* GetImeFont(int index) const;
    // Cancels the main window's composition and empties the typed texts.
    void ClearChatInput();
    void CancelImeComposition(HWND window);
    // Drops the unit models' device objects; the option windows change their detail.
    void ReleaseUnitModels();
    // Whether the community window's sub-page 13 exists and is in mode 1.
    BOOL IsSubWindowMode1() const;

    // The own craft's view of the application (CraftServices.cpp).
    APP_CRAFT_FLAGS& GetCraftFlags() { return m_CraftFlags; }
    ItemStoreHost* GetItemStoreHost() const;
    // T_FC_MOVE covering the move-time accumulator, which is then cleared.
    void SendMoveNow();
    void SetLastSentPosition(const D3DVECTOR& position);
    const D3DVECTOR& GetLastSentPosition() const;
    void SendChangeBodyCondition(uint32_t low, uint32_t high, int on);

    // The world of a game end or a server change: the own craft and the pilot on foot go (and
    // come new when asked), with every unit, line and effect of the old world.
    void RebuildWorld(bool createOwnCraft);
    // Marks every attached effect instance dead (the select scene's and the targets' marks).
    void ResetTargetMarks();
    const char* GetServerText() const;
    const char* GetServerStatText() const;

    // 30 for a privileged pilot, else the measured frame rate.
    float GetFPS() const;
    bool IsPlayerIdle() const override;
    int IsWorldInputAllowed() const;
    int IsAnyInfoPanelOpen() const;

    // The server handlers: the dispatchers and every handler group, for the application's whole run.
    CServerHandlers& GetHandlers() const { return *m_pHandlers; }

protected:
    void OnDeviceLost() override;
    void OnDeviceUsable() override;
    std::string_view GetItemShopAccount() const override;

private:
    // The application's parts reach its objects and the frame's device as its own code does.
    friend class CClientConnections;
    friend class CClientFrame;
    friend class CClientInput;

    void DeleteFadingOverlay();
    void RestoreWindowsOfState();
    void ReleaseSprite();
    // The enter work of a new game state.
    void EnterGameState(int state, int oldState);

    // The parts, each the one owner of its state, for the application's whole run.
    std::unique_ptr<CClientConnections> m_pConnections;
    std::unique_ptr<CClientInput> m_pInput;
    std::unique_ptr<CClientFrame> m_pFrame;
    std::string m_strFontFaceName;
    CTextureFont* m_pDefaultFont = nullptr;
    CUnitModelSet* m_pUnitModelSet = nullptr;
    CPilotModelSet* m_pPilotModelSet = nullptr;
    CMyGear* m_pMyGear = nullptr;
    CScene* m_pScene = nullptr;
    CEffectManager* m_pEffectManager = nullptr;
    CGlowEffect* m_pGlowEffect = nullptr;
    ID3DXSprite* m_pSprite = nullptr;
    CClientItemStoreHost* m_pItemStoreHost = nullptr;
    CClientQuestServices* m_pQuestServices = nullptr;
    uint8_t m_OmiDigest[32] = {}; // of the static-data cache file, for the data-file report
    uint32_t m_nOmiSize = 0;
    CWordFilter* m_pWordFilter = nullptr;
    CGameData* m_pWordFilterArchive = nullptr;
    // The cache's guild marks as images; goes before the cache whose bytes they point at.
    std::unique_ptr<CGuildMarkImages> m_pGuildMarkImages;
    // The tutorial controller and its companion live as long as the application.
    std::unique_ptr<IMissionWindows> m_pMissionWindows;
    std::recursive_mutex m_Lock; // the application lock

    int m_nGameState = 0;
    BOOL m_bDeviceObjectsRestored = FALSE;
    BOOL m_bQuickSlotsSaved = FALSE;
    BOOL m_bServerShutdownCountdown = FALSE;
    float m_fShutdownSeconds = 0.0f;
    BOOL m_bEndAfterLanding = FALSE;
    int m_nViewObjectResets = 0;
    BOOL m_bCityMode = FALSE;
    int32_t m_nSpecialMap = 0;
    BOOL m_bClosingSequence = FALSE; // the quit runs the closing sequence
    // 1 while a message box is open (the own craft keeps its keys off the boxes then).
    int m_bMessageBoxOpen = 0;
    BOOL m_bObserverStart = FALSE;

    APP_CRAFT_FLAGS m_CraftFlags;

    CMapLoadThread* m_pMapLoadThread = nullptr; // the current map-loading job, made by map changes
    static constexpr int VOICE_OVER_NAME_SIZE = 256;
    char m_szVoiceOver[VOICE_OVER_NAME_SIZE] = {};
    char m_szVoiceOverFallback[VOICE_OVER_NAME_SIZE] = {};

    // The faces the lower folders reach the application through: bound from the constructor to the
    // destructor, so that they never answer for an application that is not (yet, or any more) there.
    std::unique_ptr<CAppServices> m_pServices;
    std::unique_ptr<CClientHandlerHost> m_pHandlerHost;
    std::unique_ptr<CServerHandlers> m_pHandlers;

    BOOL m_bShowFatalMessage = FALSE;
    char m_szFatalMessage[FATAL_MESSAGE_SIZE] = {};

    int32_t m_nEventBonus = 0;
};

namespace orv
{
// Tests follow the set-up and tear-down of the application object step by step through this
// hook; an empty hook stops it.
using AppStepHook = std::function<void(std::string_view step)>;
void SetAppStepHook(AppStepHook hook);
} // namespace orv
