/*
 * Declares the single object that implements four service interfaces on behalf of the application,
 * so that code below the application layer depends on those interfaces and not on
 * CClientApplication. The overrides are grouped by the interface they come from, but the groups
 * share one application: a change made through one face, such as the city mode or the item queues,
 * is visible through the others. Lifetime matters more than call order here, since the object
 * borrows the application and answers from it on each call.
 */
#pragma once
// The application's answers to what the lower folders ask of it, one face per caller (the widget
// toolkit, the engine, the world, the windows and boxes). The application makes one in its
// constructor, which binds every face, and drops it in its destructor, which unbinds them: the
// faces answer for exactly the application's lifetime, and "nothing there" before and after.

#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"

// A forward declaration is enough because the class stores only a reference; users of this header
// are spared the application's own header.
class CClientApplication;

// The four interfaces are separate base subobjects, so converting this object to one of them can
// change the address. Use static_cast and not a reinterpreting cast.
class CAppServices final : public IUiServices, public IEngineServices, public IWorldServices, public IWindowServices
{
public:
    // Binding happens inside the constructor, so calls can arrive through the faces as soon as it
    // returns; app must outlive the object.
    explicit CAppServices(CClientApplication& app);
    ~CAppServices();
    // A copy would not have bound anything, yet its destructor would run the Unbind calls, so
    // copying is ruled out.
    CAppServices(const CAppServices&) = delete;
    CAppServices& operator=(const CAppServices&) = delete;

    // IUiServices
    HWND GetAppWindow() override;
    uint32_t GetAppBackBufferWidth() override;
    uint32_t GetAppBackBufferHeight() override;
    POINT GetAppAdjustedPointer() override;
    // Forwards to a different application call from GetAppFrameElapsedTime below, so the two are
    // not interchangeable.
    float GetAppElapsedTime() override;
    DWORD GetAppLastFrameTime() override;
    CTextInput* GetAppTextInput() override;
    void AppClearChatInput() override;
    void AppSetImeMode(int mode, BOOL apply) override;
    // The result is not empty, because a fallback face name replaces an empty setting.
    const char* GetAppFontFaceName() override;
    ID3DXSprite* GetAppSprite() override;
    void AppPlaySoundData(int32_t number, const BYTE* wave, DWORD size) override;
    // May be called at any point in the object's life; without a sound manager it has no effect.
    void AppStopSound(int32_t number) override;
    void AppReleaseSound(int32_t number) override;
    void SetAppImeLanguageName(const char* name, int length) override;
    // IEngineServices
    IDirect3DDevice9* GetAppDevice() override;
    float GetAppFrameElapsedTime() override;
    int GetAppGameState() override;
    bool IsAppTextInputActive() override;
    bool IsAppObserverStarting() override;
    bool IsAppClosingSequence() override;
    int GetAppGraphicsClass() override;
    // Not null, and still owned by the application: lock it and do not delete it.
    std::recursive_mutex* GetAppLock() override;
    void AppFatalExit(const char* text) override;
    void AppReportResourceError(int kind) override;
    bool AppHasFatalMessage() override;
    void OnAppVoiceOverEnded() override;
    CGlowEffect* GetAppGlowEffect() override;
    int AppReportObjectDigest(int objectNumber) override;
    void AppSetAlphaBlendStates(DWORD alpha) override;
    void SetAppOwnCraftColourCount(int count) override;
    int GetAppOwnCraftColourCount() override;
    bool IsAppDeviceLost() override;
    void SetAppSpecialMap(int32_t special) override;
    int32_t GetAppSpecialMap() override;
    float GetAppFPS() override;
    bool IsAppCityMode() override;
    CSceneNode* GetAppWorldEffectNode() override;
    // Can be null during set-up and tear-down, so check it before use.
    CSoundManager* GetAppSoundManager() override;
    void AppPlaySoundByName(const char* name, float x, float y, float z, bool positioned) override;
    // The three outputs are overwritten in any case, so values the caller stored there before are
    // lost.
    void AppWorldToScreen(float x, float y, float z, int& screenX, int& screenY, int& screenZ) override;
    // IWorldServices
    void AppAddMessage(const char* text, uint32_t colour, int kind) override;
    // Null until the application has built its list; AppAddMessage makes that check itself and is
    // the simpler call for adding one line.
    CMessageList* GetAppMessageList() override;
    int GetAppOption(int index) override;
    void ChangeAppGameState(int state) override;
    int CanAppSendRequest() override;
    CUnitModelSet* GetAppUnitModelSet() override;
    CPilotModelSet* GetAppPilotModelSet() override;
    uint32_t GetAppEnemyGuild() override;
    const PREMIUM_CARD_INFO* GetAppPremiumCard() override;
    int GetAppDepthBiasWord() override;
    CJoystick* GetAppJoystickDevice() override;
    // This and the next three methods may be called repeatedly for one client, since an index that
    // is already waiting is not queued again.
    void AppRequestOtherInfo(uint16_t clientIndex) override;
    void AppRequestOtherMove(uint16_t clientIndex) override;
    void AppRequestOtherRenderInfo(uint16_t clientIndex) override;
    void AppRequestMoveTarget(uint16_t clientIndex) override;
    // Meant for a single client index and covers the four request lists, while
    // AppDropAllPlayerRequests empties them for everybody.
    void AppDropPlayerRequests(uint16_t clientIndex) override;
    void AppDropAllPlayerRequests() override;
    ItemStoreHost* GetAppItemStoreHost() override;
    APP_CRAFT_FLAGS* GetAppCraftFlags() override;
    void ClearAppDeathValue() override;
    void AppClipCursorToWindow() override;
    bool IsAppPlayerIdle() override;
    bool IsAppWorldInputAllowed() override;
    void SetAppCityMode(bool on) override;
    int AppIsKeyDown(int key) override;
    CKeyboard* GetAppKeyboard() override;
    int IsAppJoystickEnabled() override;
    bool IsAppWindowActive() override;
    void AppStartForceFeedback(int on, int kind) override;
    void AppSetupProjection() override;
    int GetAppArenaState() override;
    const CHARACTER_INFO* GetAppMainServerCharacter() override;
    uint32_t GetAppLastDeathValue() override;
    const CHARACTER_INFO* GetAppArenaCharacter() override;
    void AppSendMoveNow() override;
    void AppSetLastSentPosition(const D3DVECTOR& position) override;
    // Narrower than AppDropAllPlayerRequests: it touches two of the four lists.
    void AppClearOtherRequests() override;
    void AppSendChangeBodyCondition(uint32_t low, uint32_t high, int on) override;
    void AppInitViewObject(int a, int b, int c) override;
    // IWindowServices
    void SetAppTextInputActive(bool on) override;
    bool AppHandleDumpKey(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void SetAppQuickSlotsSaved() override;
    bool IsAppShutdownCountdownRunning() override;
    float GetAppShutdownSeconds() override;
    void SetAppShutdownCountdown(bool running, float seconds) override;
    void SetAppEndAfterLanding() override;
    void InitAppViewObject(int a, int b, int c) override;
    // The caller owns the table and must make it large enough for the full set of options.
    void GetAppDefaultGameOptions(int32_t* table) override;
    void SetAppRequestEnable(bool enable) override;
    void SetAppForceFeedbackEnabled(int on) override;
    void ReloadAppJoystick(const char* deviceName) override;
    CWorldRankManager* GetAppWorldRankManager() override;
    bool IsAppSecondaryPasswordLocked() override;
    bool IsAppSecondaryPasswordEnabled() override;
    bool HasAppSecondaryPassword() override;
    void SetAppSecondaryPasswordLocked(bool locked) override;
    bool GetAppRequestEnable() override;
    void AppSendIMLogin() override;
    uint32_t GetAppAccountUniqueNumber() override;
    void SetAppMessageBoxOpen(int open) override;
    // Works on the caller's buffer and returns 1 when something was masked, otherwise 0.
    int AppFilterChatText(char* text) override;
    // Returned by value, so the string stays valid after the next call; it holds at most 20 bytes.
    std::string GetAppDisplayName(const char* name) override;
    bool IsAppWindowed() override;
    void SetAppRequestWaitMark(float phase) override;
    void SetAppQuitAfterGameEnd() override;
    bool AppLockRequest(const MULTI_LOCK_INFO& lock) override;
    // Returns 0 when there is no arena character.
    uint16_t GetAppArenaClientIndex() override;
    void AppRequestReturnFromArena(int closeOnReturn) override;
    int AppRequestItemMove(CItem* item, const char* iconName) override;
    bool AppIsItemInOpenWindowQueue(uint64_t uniqueNumber) override;
    size_t AppGetPendingItemCount() override;
    std::string AppFormatQueueTotal(char kind) override;
    int AppIsItemOperationPending() override;
    void AppSetItemOperationPending(int value) override;
    int AppRequestWarehouseDraw(CItem* item, const char* iconName) override;
    bool AppIsItemInDrawQueue(uint64_t uniqueNumber) override;
    size_t AppGetDrawQueueCount() override;
    void AppResetItemOperations(int flag) override;
    const ItemOperationQueue* AppGetItemOperationQueue(int type) override;
    bool IsAppItemShopShown() override;
    void AppHideItemShop() override;
    void AppShowItemShop(int on) override;
    void AppRestoreScene() override;
    int GetAppJoystickDeviceCount() override;
    // Not null, even for an index without a name.
    const char* GetAppJoystickDeviceName(int index) override;
    bool IsAppItemListReceived() override;
    void AppDropDeferredItemMessages() override;
    void AppQueueVoice(const char* name, const char* fallback) override;
    void AppStopVoice() override;
    void AppTickWorldObjects(float elapsed) override;
    void AppBringToFront(int layer) override;
    int IsAppTakeoffBlocked() override;
    // Returns 1 only when the sequence was both created and restored, so a caller can stay in its
    // present state on 0.
    int AppStartImageSequence(const char* archiveName, uint8_t action, int32_t value1, int32_t value2) override;
    int32_t AppFindCompletableQuest() override;
    void AppRequestQuestCompletion(const CQuestInfo* fallback) override;
    // Also passes on the apply flag that SetAppTextInputActive leaves off.
    void SetAppTextInputAndIme(bool on) override;
    void AppDrawImeCandidates(int x, int y) override;
    void AppDrawImeLanguageName() override;
    void AppResetTargetMarks() override;
    CInfoDumper* GetAppInfoDumper() override;
    void SetAppJoystickEnabled(int on) override;

private:
    // Borrowed and not owned. As a reference it cannot be pointed at another application later,
    // which fits an object made and dropped by that same application.
    CClientApplication& m_App;
};
