/*
 * Implements four service interfaces in one object with one set of fields, so a change made
 * through one interface or a test's setter shows through the others; text input, city mode, the
 * special map and the request lock all work this way. Answers come from fields the test sets, from
 * what earlier calls stored, or from fixed neutral values where no state stands behind a service.
 * Two elapsed times live side by side, one set by hand and one measured from the platform clock.
 * Lent objects are handed back as the same pointers and are not deleted here.
 */
#pragma once
// A fake of the application's services to the widget toolkit, the engine, the world and the
// interface: what a test of those folders sets (the frame, the device, the game state, the lent
// camera and model sets, the request lock) is what they read, and what they ask (a fatal exit, a
// message, a sound, the shutdown countdown, a view reset) is recorded.
// Bound while it lives, as the application binds its own; a fresh one answers as a fresh
// application does (the intro state, graphics class 2, no window, no sprite).

#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "support/NullItemStoreHost.h"
#include "ui/TextInput.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class CCamera;

// Tests may derive from it to replace single answers or to fill in ShowOwnCraftCondition.
class CFakeAppServices : public IUiServices, public IEngineServices, public IWorldServices, public IWindowServices
{
public:
    CFakeAppServices();
    virtual ~CFakeAppServices();
    // Copying is ruled out because the bindings are made for this very object and its destructor
    // releases them.
    CFakeAppServices(const CFakeAppServices&) = delete;
    CFakeAppServices& operator=(const CFakeAppServices&) = delete;

    // What a test sets, under the application's names for it.
    void SetDevice(IDirect3DDevice9* device) { m_pDevice = g_pD3DDevice = device; }
    // The frame's elapsed seconds and the back buffer's size.
    void SetFrame(float elapsed, UINT width = 800, UINT height = 600)
    {
        // Reaches GetAppFrameElapsedTime only; GetAppElapsedTime comes from UpdateFrameTime.
        // Calling SetFrame without a size also puts the back buffer back to 800 x 600, where
        // SetElapsed leaves it alone.
        m_fFrameElapsed = elapsed;
        SetScreen(width, height);
    }
    // Until this or SetFrame is called, both sizes are 0, and so are the screen positions
    // AppWorldToScreen works out from them.
    void SetScreen(UINT width, UINT height)
    {
        m_nBackBufferWidth = width;
        m_nBackBufferHeight = height;
    }
    // One frame measured on the platform clock, as the application measures its frame update.
    void UpdateFrameTime();
    // Only stores the number; no work of entering or leaving a state is done.
    void ChangeGameState(int state) { m_nGameState = state; }
    int GetGameState() const { return m_nGameState; }
    void SetCityMode(BOOL on) { m_bCityMode = on != FALSE; }
    BOOL IsCityMode() const { return m_bCityMode; }
    void SetTextInputActive(BOOL on, BOOL apply);
    BOOL IsTextInputActive() const { return m_bTextInputActive; }
    CTextInput& GetTextInput() { return m_TextInput; }
    // Judged by the text, so a fatal exit reported with a null or empty text does not count as
    // one.
    bool HasFatalMessage() const { return !m_strFatalMessage.empty(); }
    int32_t GetSpecialMap() const { return m_nSpecialMap; }
    void SetSpecialMap(int32_t special) { m_nSpecialMap = special; }
    CGlowEffect* GetGlowEffect() const { return m_pGlowEffect; }
    // Not owned: the test keeps each and sets null before it goes.
    void LendCamera(CCamera* camera) { m_pCamera = camera; }
    void LendPilotModelSet(CPilotModelSet* set) { m_pPilotModelSet = set; }
    void LendUnitModelSet(CUnitModelSet* set) { m_pUnitModelSet = set; }
    void LendGlowEffect(CGlowEffect* glow) { m_pGlowEffect = glow; }
    // While this is null, AppAddMessage drops its text without a record.
    void SetMessageList(CMessageList* list) { m_pMessageList = list; }
    void SetWorldEffectNode(CSceneNode* node) { m_pWorldEffectNode = node; }
    // While this is null, played sounds are still recorded but nothing is heard, and stops and
    // releases do nothing.
    void SetSoundManager(CSoundManager* sounds) { m_pSoundManager = sounds; }
    void SetGraphicsClass(int graphicsClass) { m_nGraphicsClass = graphicsClass; }
    // The frame's elapsed seconds alone.
    void SetElapsed(float seconds) { m_fFrameElapsed = seconds; }
    // One frame of that many milliseconds on the frozen clock (orv::FreezeClock).
    void StepFrame(DWORD ms);
    // The defaults of the game options for the back buffer's size.
    void GetDefaultOptions(int32_t* table) const;
    int IsMessageBoxOpen() const { return m_bMessageBoxOpen; }
    BOOL IsShutdownCountdownRunning() const { return m_bShutdownCountdown; }
    BOOL IsEndAfterLanding() const { return m_bEndAfterLanding; }
    // One counter for both interfaces: AppInitViewObject and InitAppViewObject each add to it, so
    // a test cannot tell from it which was used.
    int GetViewObjectResetCount() const { return m_nViewObjectResets; }
    void SetImeLanguageName(const char* name, int length) { SetAppImeLanguageName(name, length); }

    // IUiServices
    HWND GetAppWindow() override { return nullptr; }
    uint32_t GetAppBackBufferWidth() override { return m_nBackBufferWidth; }
    uint32_t GetAppBackBufferHeight() override { return m_nBackBufferHeight; }
    // No setter reaches this point, so the pointer rests at (0, 0) unless a derived class answers
    // differently.
    POINT GetAppAdjustedPointer() override { return m_ptAdjustedPointer; }
    // Measured seconds: 0 until UpdateFrameTime has seen two clock readings, whatever SetFrame was
    // given.
    float GetAppElapsedTime() override { return m_fElapsed; }
    DWORD GetAppLastFrameTime() override { return m_dwLastFrameTime; }
    CTextInput* GetAppTextInput() override { return &m_TextInput; }
    void AppClearChatInput() override;
    // The mode is reduced to on or off: 0 switches text input off and any other value switches it
    // on.
    void AppSetImeMode(int mode, BOOL apply) override { SetTextInputActive(mode != 0, apply); }
    const char* GetAppFontFaceName() override { return "Tahoma"; }
    ID3DXSprite* GetAppSprite() override { return nullptr; }
    void AppPlaySoundData(int32_t number, const BYTE* wave, DWORD size) override;
    void AppStopSound(int32_t number) override;
    void AppReleaseSound(int32_t number) override;
    void SetAppImeLanguageName(const char* name, int length) override;
    // IEngineServices
    IDirect3DDevice9* GetAppDevice() override { return m_pDevice; }
    float GetAppFrameElapsedTime() override { return m_fFrameElapsed; }
    int GetAppGameState() override { return m_nGameState; }
    bool IsAppTextInputActive() override { return m_bTextInputActive != FALSE; }
    bool IsAppObserverStarting() override { return false; }
    bool IsAppClosingSequence() override { return false; }
    int GetAppGraphicsClass() override { return m_nGraphicsClass; }
    // Recursive, so code that already holds the lock can take it again on the same thread. It
    // belongs to the fake and must not be used after it.
    std::recursive_mutex* GetAppLock() override { return &m_Lock; }
    // Returns to the caller instead of ending the process, so the code after a fatal exit still
    // runs in a test. Only the last text is kept, and a null or empty one wipes an earlier
    // message.
    void AppFatalExit(const char* text) override { m_strFatalMessage = text ? text : ""; }
    void AppReportResourceError(int kind) override { resourceErrors.push_back(kind); }
    bool AppHasFatalMessage() override { return HasFatalMessage(); }
    void OnAppVoiceOverEnded() override {}
    CGlowEffect* GetAppGlowEffect() override { return m_pGlowEffect; }
    int AppReportObjectDigest(int) override { return 0; }
    void AppSetAlphaBlendStates(DWORD alpha) override;
    // Kept as given, without a range check, for the getter below.
    void SetAppOwnCraftColourCount(int count) override { m_nOwnCraftColourCount = count; }
    int GetAppOwnCraftColourCount() override { return m_nOwnCraftColourCount; }
    bool IsAppDeviceLost() override { return false; }
    void SetAppSpecialMap(int32_t special) override { m_nSpecialMap = special; }
    int32_t GetAppSpecialMap() override { return m_nSpecialMap; }
    float GetAppFPS() override { return 0.0f; }
    bool IsAppCityMode() override { return m_bCityMode; }
    CSceneNode* GetAppWorldEffectNode() override { return m_pWorldEffectNode; }
    CSoundManager* GetAppSoundManager() override { return m_pSoundManager; }
    void AppPlaySoundByName(const char* name, float x, float y, float z, bool positioned) override;
    void AppWorldToScreen(float x, float y, float z, int& screenX, int& screenY, int& screenZ) override;
    // IWorldServices
    void AppAddMessage(const char* text, uint32_t colour, int kind) override;
    CMessageList* GetAppMessageList() override { return m_pMessageList; }
    int GetAppOption(int index) override;
    void ChangeAppGameState(int state) override { ChangeGameState(state); }
    // Reads the flag that SetAppRequestEnable writes. Code under test that locks requests
    // therefore stays locked until it, or the test, sets the flag again.
    int CanAppSendRequest() override { return requestEnable ? 1 : 0; }
    CUnitModelSet* GetAppUnitModelSet() override { return m_pUnitModelSet; }
    CPilotModelSet* GetAppPilotModelSet() override { return m_pPilotModelSet; }
    uint32_t GetAppEnemyGuild() override { return 0; }
    const PREMIUM_CARD_INFO* GetAppPremiumCard() override { return nullptr; }
    int GetAppDepthBiasWord() override { return -1; }
    CJoystick* GetAppJoystickDevice() override { return nullptr; }
    // Requests about other players are dropped without a record, and no answer follows; a test
    // that needs one has to supply the data itself.
    void AppRequestOtherInfo(uint16_t) override {}
    void AppRequestOtherMove(uint16_t) override {}
    void AppRequestOtherRenderInfo(uint16_t) override {}
    void AppRequestMoveTarget(uint16_t) override {}
    void AppDropPlayerRequests(uint16_t) override {}
    void AppDropAllPlayerRequests() override {}
    ItemStoreHost* GetAppItemStoreHost() override { return &itemStoreHost; }
    // Hands out the public member itself, so what the caller writes there is what the test reads.
    APP_CRAFT_FLAGS* GetAppCraftFlags() override { return &craftFlags; }
    void ClearAppDeathValue() override {}
    void AppClipCursorToWindow() override {}
    // Idle player and allowed input are the fixed answers, so these two checks do not hold back
    // world code by default.
    bool IsAppPlayerIdle() override { return true; }
    bool IsAppWorldInputAllowed() override { return true; }
    // Shares its field with SetCityMode, so the code under test can undo what the test set.
    void SetAppCityMode(bool on) override { m_bCityMode = on; }
    int AppIsKeyDown(int) override { return 0; }
    CKeyboard* GetAppKeyboard() override { return nullptr; }
    int IsAppJoystickEnabled() override { return 0; }
    bool IsAppWindowActive() override { return false; }
    void AppStartForceFeedback(int, int) override {}
    void AppSetupProjection() override {}
    int GetAppArenaState() override { return 0; }
    const CHARACTER_INFO* GetAppMainServerCharacter() override { return nullptr; }
    uint32_t GetAppLastDeathValue() override { return 0; }
    const CHARACTER_INFO* GetAppArenaCharacter() override { return nullptr; }
    void AppSendMoveNow() override {}
    void AppSetLastSentPosition(const D3DVECTOR&) override {}
    void AppClearOtherRequests() override {}
    // Kept as the application keeps it, the bits that change shown on the own craft; nothing is sent.
    void AppSendChangeBodyCondition(uint32_t low, uint32_t high, int on) override;
    void AppInitViewObject(int, int, int) override { ++m_nViewObjectResets; }
    // IWindowServices
    void SetAppTextInputActive(bool on) override { SetTextInputActive(on ? TRUE : FALSE, FALSE); }
    bool AppHandleDumpKey(UINT, WPARAM, LPARAM) override { return false; }
    // Stays true once set; a test that looks for a second save has to clear it in between.
    void SetAppQuickSlotsSaved() override { quickSlotsSaved = true; }
    bool IsAppShutdownCountdownRunning() override { return m_bShutdownCountdown != FALSE; }
    float GetAppShutdownSeconds() override { return m_fShutdownSeconds; }
    void SetAppShutdownCountdown(bool running, float seconds) override;
    // There is no way back to false on the same object, so a test of the unset case needs a fresh
    // fake.
    void SetAppEndAfterLanding() override { m_bEndAfterLanding = TRUE; }
    void InitAppViewObject(int, int, int) override { ++m_nViewObjectResets; }
    void GetAppDefaultGameOptions(int32_t* table) override { GetDefaultOptions(table); }
    void SetAppRequestEnable(bool enable) override { requestEnable = enable; }
    void SetAppForceFeedbackEnabled(int) override {}
    void ReloadAppJoystick(const char*) override {}
    CWorldRankManager* GetAppWorldRankManager() override { return nullptr; }
    bool IsAppSecondaryPasswordLocked() override { return false; }
    bool IsAppSecondaryPasswordEnabled() override { return false; }
    bool HasAppSecondaryPassword() override { return false; }
    void SetAppSecondaryPasswordLocked(bool) override {}
    bool GetAppRequestEnable() override { return requestEnable; }
    void AppSendIMLogin() override {}
    uint32_t GetAppAccountUniqueNumber() override { return 0; }
    // Keeps the number as passed, not reduced to 0 or 1.
    void SetAppMessageBoxOpen(int open) override { m_bMessageBoxOpen = open; }
    // 1 when the text holds one of the banned words.
    int AppFilterChatText(char* text) override
    {
        // A plain, case-sensitive substring search: banning "cat" also catches "concatenate" but
        // not "Cat". An empty banned word matches any text. The text itself is left unchanged, and
        // it must not be null once a word is listed, because a string_view is built from it.
        for (const std::string& word : bannedWords)
            if (std::string_view(text).find(word) != std::string_view::npos) return 1;
        return 0;
    }
    // Null has to be replaced first, since a std::string cannot be built from a null pointer.
    std::string GetAppDisplayName(const char* name) override { return name ? name : ""; }
    bool IsAppWindowed() override { return true; }
    void SetAppRequestWaitMark(float) override {}
    void SetAppQuitAfterGameEnd() override {}
    // Grants each lock whatever it asks for, and neither reads nor changes requestEnable.
    bool AppLockRequest(const MULTI_LOCK_INFO&) override { return true; }
    uint16_t GetAppArenaClientIndex() override { return 0; }
    void AppRequestReturnFromArena(int) override {}
    // Item moves and warehouse draws answer 0 and queue nothing. The queries that follow agree
    // with that: no item is in a queue, the counts are 0 and no operation is pending, even after
    // AppSetItemOperationPending.
    int AppRequestItemMove(CItem*, const char*) override { return 0; }
    bool AppIsItemInOpenWindowQueue(uint64_t) override { return false; }
    size_t AppGetPendingItemCount() override { return 0; }
    std::string AppFormatQueueTotal(char) override { return {}; }
    int AppIsItemOperationPending() override { return 0; }
    void AppSetItemOperationPending(int) override {}
    int AppRequestWarehouseDraw(CItem*, const char*) override { return 0; }
    bool AppIsItemInDrawQueue(uint64_t) override { return false; }
    size_t AppGetDrawQueueCount() override { return 0; }
    void AppResetItemOperations(int) override {}
    const ItemOperationQueue* AppGetItemOperationQueue(int) override { return nullptr; }
    bool IsAppItemShopShown() override { return false; }
    void AppHideItemShop() override {}
    void AppShowItemShop(int) override {}
    void AppRestoreScene() override {}
    int GetAppJoystickDeviceCount() override { return 0; }
    const char* GetAppJoystickDeviceName(int) override { return ""; }
    bool IsAppItemListReceived() override { return false; }
    void AppDropDeferredItemMessages() override {}
    void AppQueueVoice(const char*, const char*) override {}
    void AppStopVoice() override {}
    void AppTickWorldObjects(float) override {}
    // Each call adds an entry, so repeats and their order can be checked.
    void AppBringToFront(int layer) override { broughtToFront.push_back(layer); }
    int IsAppTakeoffBlocked() override { return 0; }
    // Only the archive name is recorded; the other three arguments are ignored.
    int AppStartImageSequence(const char* archiveName, uint8_t, int32_t, int32_t) override;
    int32_t AppFindCompletableQuest() override { return 0; }
    void AppRequestQuestCompletion(const CQuestInfo*) override {}
    void SetAppTextInputAndIme(bool on) override { SetTextInputActive(on ? TRUE : FALSE, TRUE); }
    void AppDrawImeCandidates(int, int) override {}
    void AppDrawImeLanguageName() override {}
    void AppResetTargetMarks() override {}
    CInfoDumper* GetAppInfoDumper() override { return nullptr; }
    void SetAppJoystickEnabled(int) override {}

    std::vector<std::string> bannedWords; // what the word filter finds

    // What was asked.
    std::vector<int> resourceErrors;
    std::vector<int32_t> playedSounds; // by number, in order; stopped or released ones stay
    std::vector<std::string> playedSoundNames;
    std::string imeLanguageName;
    APP_CRAFT_FLAGS craftFlags;
    CNullItemStoreHost itemStoreHost;
    // The high word of a change lies in bits 32 to 63, so high = 1, low = 0 is bit 32. A test may
    // preset it, and then only bits that differ reach ShowOwnCraftCondition.
    uint64_t ownCondition = 0; // the own body-condition bits as switched through the application
    bool requestEnable = true; // the request lock: false while a request waits for its answer
    bool quickSlotsSaved = false;
    std::vector<int> broughtToFront;
    std::vector<std::string> imageSequences; // the archives asked for, in order

protected:
    // The own craft is the world's, above the fakes: the world's tests show the change on it.
    virtual void ShowOwnCraftCondition(uint32_t /*low*/, uint32_t /*high*/, int /*on*/) {}

private:
    // Not owned. While it is null, AppSetAlphaBlendStates does nothing.
    IDirect3DDevice9* m_pDevice = nullptr;
    uint32_t m_nBackBufferWidth = 0;
    uint32_t m_nBackBufferHeight = 0;
    POINT m_ptAdjustedPointer{};
    // Set by hand, for GetAppFrameElapsedTime.
    float m_fFrameElapsed = 0.0f;
    // Worked out from the clock, for GetAppElapsedTime.
    float m_fElapsed = 0.0f;
    DWORD m_dwLastFrameTime = 0;
    // The reading the next frame is measured from; 0 means there is none yet, so that frame
    // reports 0 seconds.
    DWORD m_dwLastClock = 0;
    int m_nGameState = GAME_STATE_INTRO;
    bool m_bCityMode = false;
    BOOL m_bTextInputActive = FALSE;
    CTextInput m_TextInput;
    std::string m_strFatalMessage;
    int32_t m_nSpecialMap = 0;
    int m_nGraphicsClass = 2;
    int m_nOwnCraftColourCount = 0;
    std::recursive_mutex m_Lock;
    // Not owned. While it is null, AppWorldToScreen answers 0 for all three values.
    CCamera* m_pCamera = nullptr;
    CPilotModelSet* m_pPilotModelSet = nullptr;
    CUnitModelSet* m_pUnitModelSet = nullptr;
    CGlowEffect* m_pGlowEffect = nullptr;
    CMessageList* m_pMessageList = nullptr;
    CSceneNode* m_pWorldEffectNode = nullptr;
    CSoundManager* m_pSoundManager = nullptr;
    BOOL m_bShutdownCountdown = FALSE;
    // Does not run down by itself: the value stays as last set through SetAppShutdownCountdown,
    // even across StepFrame.
    float m_fShutdownSeconds = 0.0f;
    BOOL m_bEndAfterLanding = FALSE;
    int m_nViewObjectResets = 0;
    int m_bMessageBoxOpen = 0;
};
