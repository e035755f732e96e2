#pragma once
// What the interface manager, the message boxes and the windows ask of the application: the text
// input switch, the options and the joystick, the shutdown countdown, the request lock, the login
// state and the chat filter. The application binds its services for its own lifetime
// (app/AppServices.h); while none is bound (tools and tests of a single subsystem) each call below
// answers "nothing there".

#include "faces/ItemOperationEntry.h"
#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CInfoDumper;
class CQuestInfo;
class CItem;
class CWorldRankManager;
struct MULTI_LOCK_INFO;

class IWindowServices
{
public:
    virtual void SetAppTextInputActive(bool on) = 0;
    virtual bool AppHandleDumpKey(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    virtual void SetAppQuickSlotsSaved() = 0;
    virtual bool IsAppShutdownCountdownRunning() = 0;
    virtual float GetAppShutdownSeconds() = 0;
    virtual void SetAppShutdownCountdown(bool running, float seconds) = 0;
    virtual void SetAppEndAfterLanding() = 0;
    virtual void InitAppViewObject(int a, int b, int c) = 0;
    virtual void GetAppDefaultGameOptions(int32_t* table) = 0;
    virtual void SetAppRequestEnable(bool enable) = 0;
    virtual void SetAppForceFeedbackEnabled(int on) = 0;
    virtual void ReloadAppJoystick(const char* deviceName) = 0;
    virtual CWorldRankManager* GetAppWorldRankManager() = 0;
    virtual bool IsAppSecondaryPasswordLocked() = 0;
    virtual bool IsAppSecondaryPasswordEnabled() = 0;
    virtual bool HasAppSecondaryPassword() = 0;
    virtual void SetAppSecondaryPasswordLocked(bool locked) = 0;
    virtual bool GetAppRequestEnable() = 0;
    virtual void AppSendIMLogin() = 0;
    virtual uint32_t GetAppAccountUniqueNumber() = 0;
    virtual void SetAppMessageBoxOpen(int open) = 0;
    virtual int AppFilterChatText(char* text) = 0;
    virtual std::string GetAppDisplayName(const char* name) = 0;
    virtual bool IsAppWindowed() = 0;
    virtual void SetAppRequestWaitMark(float phase) = 0;
    virtual void SetAppQuitAfterGameEnd() = 0;
    virtual bool AppLockRequest(const MULTI_LOCK_INFO& lock) = 0;
    virtual uint16_t GetAppArenaClientIndex() = 0;
    virtual void AppRequestReturnFromArena(int closeOnReturn) = 0;
    virtual int AppRequestItemMove(CItem* item, const char* iconName) = 0;
    virtual bool AppIsItemInOpenWindowQueue(uint64_t uniqueNumber) = 0;
    virtual size_t AppGetPendingItemCount() = 0;
    virtual std::string AppFormatQueueTotal(char kind) = 0;
    virtual int AppIsItemOperationPending() = 0;
    virtual void AppSetItemOperationPending(int value) = 0;
    virtual int AppRequestWarehouseDraw(CItem* item, const char* iconName) = 0;
    virtual bool AppIsItemInDrawQueue(uint64_t uniqueNumber) = 0;
    virtual size_t AppGetDrawQueueCount() = 0;
    virtual void AppResetItemOperations(int flag) = 0;
    virtual const ItemOperationQueue* AppGetItemOperationQueue(int type) = 0;
    virtual bool IsAppItemShopShown() = 0;
    virtual void AppHideItemShop() = 0;
    virtual void AppShowItemShop(int on) = 0;
    virtual void AppRestoreScene() = 0;
    virtual int GetAppJoystickDeviceCount() = 0;
    virtual const char* GetAppJoystickDeviceName(int index) = 0;
    virtual bool IsAppItemListReceived() = 0;
    virtual void AppDropDeferredItemMessages() = 0;
    virtual void AppQueueVoice(const char* name, const char* fallback) = 0;
    virtual void AppStopVoice() = 0;
    virtual void AppTickWorldObjects(float elapsed) = 0;
    virtual void AppBringToFront(int layer) = 0;
    virtual int IsAppTakeoffBlocked() = 0;
    virtual int AppStartImageSequence(const char* archiveName, uint8_t action, int32_t value1, int32_t value2) = 0;
    virtual int32_t AppFindCompletableQuest() = 0;
    virtual void AppRequestQuestCompletion(const CQuestInfo* fallback) = 0;
    virtual void SetAppTextInputAndIme(bool on) = 0;
    virtual void AppDrawImeCandidates(int x, int y) = 0;
    virtual void AppDrawImeLanguageName() = 0;
    virtual void AppResetTargetMarks() = 0;
    virtual CInfoDumper* GetAppInfoDumper() = 0;
    virtual void SetAppJoystickEnabled(int on) = 0;

protected:
    ~IWindowServices() = default;
};

namespace faces
{
IWindowServices* WindowServices();
// False, leaving the bound services in place, while others are bound.
bool Bind(IWindowServices& services);
void Unbind(IWindowServices& services);
} // namespace faces

// Switches the text input off (or on) without touching the input method.
void SetAppTextInputActive(bool on);
// Ctrl+R of a privileged pilot writes the record dumps; true when the key was taken.
bool AppHandleDumpKey(UINT msg, WPARAM wParam, LPARAM lParam);
// The quick slots were sent; the application does not send them again at its end.
void SetAppQuickSlotsSaved();
// The server's shutdown countdown that the application keeps: running, and the seconds left.
bool IsAppShutdownCountdownRunning();
float GetAppShutdownSeconds();
void SetAppShutdownCountdown(bool running, float seconds);
// The application ends the game once the own craft has landed.
void SetAppEndAfterLanding();
// Puts the camera and the view objects back: (reset, camera kind, keep).
void InitAppViewObject(int a, int b, int c);
// The game options a run starts from (GAME_OPTION_COUNT entries).
void GetAppDefaultGameOptions(int32_t* table);
// The request-allowed word: a request that waits for its answer clears it.
void SetAppRequestEnable(bool enable);
// Forces of the joystick on or off; the joystick and its forces made again for a controller.
void SetAppForceFeedbackEnabled(int on);
void ReloadAppJoystick(const char* deviceName);
// The world rankings' manager; null without an application.
CWorldRankManager* GetAppWorldRankManager();
// The secondary-password protection is being activated.
bool IsAppSecondaryPasswordLocked();
// The account uses the secondary password, has one set; the lock state as the answers leave it.
bool IsAppSecondaryPasswordEnabled();
bool HasAppSecondaryPassword();
void SetAppSecondaryPasswordLocked(bool locked);
// The request-allowed word: false while a request waits for its answer.
bool GetAppRequestEnable();
// The own pilot's IM login, and the account's number from the login.
void AppSendIMLogin();
uint32_t GetAppAccountUniqueNumber();
// The flag the own craft reads: 1 while a message box is open.
void SetAppMessageBoxOpen(int open);
// Runs the chat word filter over the text in place; 1 when it found a word.
int AppFilterChatText(char* text);
// The name as shown to the player: without its server suffix on the arena server.
std::string GetAppDisplayName(const char* name);
// The application runs in a window, not on the full screen.
bool IsAppWindowed();
// Sets the wait mark's phase (negative: hidden).
void SetAppRequestWaitMark(float phase);
// The application closes once the server has ended the game.
void SetAppQuitAfterGameEnd();
// Takes the request lock; false (with a diagnostic line) while one is held.
bool AppLockRequest(const MULTI_LOCK_INFO& lock);
// The pilot's index on the arena server; 0 without one.
uint16_t GetAppArenaClientIndex();
// Leaves the arena for the main server.
void AppRequestReturnFromArena(int closeOnReturn);
// The open shop's or warehouse's queue of marked items: marks or unmarks the item (null empties it),
// remembering the name of the icon it was marked by.
int AppRequestItemMove(CItem* item, const char* iconName);
// Whether the item is marked in that queue, how many are, and the multi-select flag.
bool AppIsItemInOpenWindowQueue(uint64_t uniqueNumber);
size_t AppGetPendingItemCount();
// The marked items' total with separators: 'b' their sale price, 'c' the warehouse fee.
std::string AppFormatQueueTotal(char kind);
int AppIsItemOperationPending();
void AppSetItemOperationPending(int value);
// The warehouse's queue of marked items to draw: marks or unmarks the item (null empties both
// queues), whether the item is marked, how many are.
int AppRequestWarehouseDraw(CItem* item, const char* iconName);
bool AppIsItemInDrawQueue(uint64_t uniqueNumber);
size_t AppGetDrawQueueCount();
// Empties the queues of marked items and their marks; flag 1 also ends the multi-select mode.
void AppResetItemOperations(int flag);
// The marked items of a queue type (ITEM_QUEUE_...); null where there is no such queue now.
const ItemOperationQueue* AppGetItemOperationQueue(int type);
// The cash item shop's web page is shown; hides it; 1 opens and shows it, 0 hides and closes it.
bool IsAppItemShopShown();
void AppHideItemShop();
void AppShowItemShop(int on);
// Drops the cached craft models, which load again under the changed detail setting when drawn.
void AppRestoreScene();
// The controllers present, and each one's name ("" past the last).
int GetAppJoystickDeviceCount();
const char* GetAppJoystickDeviceName(int index);
// The item list of the game start has arrived (the tutorial waits for it before it starts).
bool IsAppItemListReceived();
// Forgets the item messages kept back while the tutorial's loan ran.
void AppDropDeferredItemMessages();
// The operator's spoken line ".\Res-Snd\<name>.mp3" (the fallback when it cannot be played), and
// the end of the one that plays.
void AppQueueVoice(const char* name, const char* fallback);
void AppStopVoice();
// One tick of the world-object tree and the release of finished effects (the held tutorial craft
// moves without the world's own tick).
void AppTickWorldObjects(float elapsed);
// Brings an interface window layer to the front of the stacking order.
void AppBringToFront(int layer);
// A countdown or a blocking window keeps the craft from taking off.
int IsAppTakeoffBlocked();
// Starts a timed picture sequence whose end runs the action with the two values; 0 when it failed.
int AppStartImageSequence(const char* archiveName, uint8_t action, int32_t value1, int32_t value2);
// The quest in progress whose completion the client sees fulfilled; 0 when none.
int32_t AppFindCompletableQuest();
// Asks the server to complete that quest, or the fallback when none is fulfilled.
void AppRequestQuestCompletion(const CQuestInfo* fallback);
// Switches the text input and the input method with it.
void SetAppTextInputAndIme(bool on);
// The input method's candidate list at the point (the select and creation screens' name boxes,
// the text-input boxes).
void AppDrawImeCandidates(int x, int y);
// The newly chosen input language's name, for a while after the choice; it counts its time down.
void AppDrawImeLanguageName();
// Forgets the target marks of the field before the game state changes.
void AppResetTargetMarks();
// The record dumps of privileged pilots; null without an application.
CInfoDumper* GetAppInfoDumper();
// The joystick is used for flying (1) or not (0).
void SetAppJoystickEnabled(int on);
