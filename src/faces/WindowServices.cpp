/*
 * Forwards what the windows ask of the application to the services bound in the slot, or gives a
 * fixed answer while none are bound. Each free function looks the binding up again and keeps no
 * pointer, so a Bind or Unbind takes effect from the next call on. Without services a void call is
 * dropped silently, except the one for the default game options, which fills the table itself. No
 * value is stored here, so one set while the slot is empty is lost and does not show in the
 * matching getter.
 */
#include "faces/WindowServices.h"

#include "data/OptionRecords.h"
#include "faces/FaceSlot.h"

namespace faces
{
IWindowServices* WindowServices()
{
    return detail::BoundSlot<IWindowServices>();
}
// The services come in by reference and their interface has a protected destructor, so they cannot
// be deleted through it. The binder keeps ownership and must keep the object alive until it has
// called Unbind.
bool Bind(IWindowServices& services)
{
    return detail::BindSlot(services, "window services");
}
void Unbind(IWindowServices& services)
{
    detail::UnbindSlot(services);
}
} // namespace faces

void SetAppTextInputActive(bool on)
{
    if (IWindowServices* app = faces::WindowServices()) app->SetAppTextInputActive(on);
}

bool AppHandleDumpKey(UINT msg, WPARAM wParam, LPARAM lParam)
{
    IWindowServices* app = faces::WindowServices();
    // Without services the message counts as not taken, so the caller goes on handling the key.
    return app ? app->AppHandleDumpKey(msg, wParam, lParam) : false;
}

void SetAppQuickSlotsSaved()
{
    if (IWindowServices* app = faces::WindowServices()) app->SetAppQuickSlotsSaved();
}

bool IsAppShutdownCountdownRunning()
{
    IWindowServices* app = faces::WindowServices();
    return app ? app->IsAppShutdownCountdownRunning() : false;
}

// Ask IsAppShutdownCountdownRunning as well, since 0.0 alone does not tell a missing countdown
// from one that has reached its end.
float GetAppShutdownSeconds()
{
    IWindowServices* app = faces::WindowServices();
    return app ? app->GetAppShutdownSeconds() : 0.0f;
}

// Both values travel in one call, so the flag and the seconds change together. With an empty slot,
// (true, 30.0f) leaves the getters at false and 0.0f.
void SetAppShutdownCountdown(bool running, float seconds)
{
    if (IWindowServices* app = faces::WindowServices()) app->SetAppShutdownCountdown(running, seconds);
}

void SetAppEndAfterLanding()
{
    if (IWindowServices* app = faces::WindowServices()) app->SetAppEndAfterLanding();
}

void InitAppViewObject(int a, int b, int c)
{
    if (IWindowServices* app = faces::WindowServices()) app->InitAppViewObject(a, b, c);
}

void SetAppRequestEnable(bool enable)
{
    if (IWindowServices* app = faces::WindowServices()) app->SetAppRequestEnable(enable);
}

void SetAppForceFeedbackEnabled(int on)
{
    if (IWindowServices* app = faces::WindowServices()) app->SetAppForceFeedbackEnabled(on);
}

void ReloadAppJoystick(const char* deviceName)
{
    if (IWindowServices* app = faces::WindowServices()) app->ReloadAppJoystick(deviceName);
}

CWorldRankManager* GetAppWorldRankManager()
{
    IWindowServices* app = faces::WindowServices();
    return app ? app->GetAppWorldRankManager() : nullptr;
}

bool IsAppSecondaryPasswordLocked()
{
    IWindowServices* app = faces::WindowServices();
    return app ? app->IsAppSecondaryPasswordLocked() : false;
}

bool IsAppSecondaryPasswordEnabled()
{
    IWindowServices* app = faces::WindowServices();
    return app ? app->IsAppSecondaryPasswordEnabled() : false;
}

bool HasAppSecondaryPassword()
{
    IWindowServices* app = faces::WindowServices();
    return app ? app->HasAppSecondaryPassword() : false;
}

void SetAppSecondaryPasswordLocked(bool locked)
{
    if (IWindowServices* app = faces::WindowServices()) app->SetAppSecondaryPasswordLocked(locked);
}

// Unlike the other yes-or-no queries here, this one answers true without services: false would
// mean that a request is waiting, and no answer could ever come to end that wait. For the same
// reason SetAppRequestEnable(false) on an empty slot still reads back as true.
bool GetAppRequestEnable()
{
    IWindowServices* app = faces::WindowServices();
    return app ? app->GetAppRequestEnable() : true;
}

void AppSendIMLogin()
{
    if (IWindowServices* app = faces::WindowServices()) app->AppSendIMLogin();
}

uint32_t GetAppAccountUniqueNumber()
{
    IWindowServices* app = faces::WindowServices();
    return app ? app->GetAppAccountUniqueNumber() : 0;
}

void SetAppMessageBoxOpen(int open)
{
    if (IWindowServices* app = faces::WindowServices()) app->SetAppMessageBoxOpen(open);
}

// The table is filled on both paths, so callers may read it straight afterwards. Its size is not
// checked here: the caller must provide all GAME_OPTION_COUNT entries.
void GetAppDefaultGameOptions(int32_t* table)
{
    if (IWindowServices* app = faces::WindowServices())
        app->GetAppDefaultGameOptions(table);
    else
        SetDefaultGameOptions(table, 0.0f, 0.0f);
}

int AppFilterChatText(char* text)
{
    IWindowServices* app = faces::WindowServices();
    // The condition groups as (app && text), so a null text never reaches the filter and gives 0.
    // Without services the text stays as it was and also gives 0, the same answer as for text
    // without a filtered word.
    return app && text ? app->AppFilterChatText(text) : 0;
}

std::string GetAppDisplayName(const char* name)
{
    // The null check comes before the lookup because the path without services builds a
    // std::string from the name, which is undefined for null. A null name therefore gives an empty
    // string whether or not services are bound.
    if (!name) return "";
    IWindowServices* app = faces::WindowServices();
    return app ? app->GetAppDisplayName(name) : std::string(name);
}

bool IsAppWindowed()
{
    IWindowServices* app = faces::WindowServices();
    return app ? app->IsAppWindowed() : false;
}

void SetAppRequestWaitMark(float phase)
{
    if (IWindowServices* app = faces::WindowServices()) app->SetAppRequestWaitMark(phase);
}

void SetAppQuitAfterGameEnd()
{
    if (IWindowServices* app = faces::WindowServices()) app->SetAppQuitAfterGameEnd();
}

// False has two causes, a lock already held or no services, and in both the caller does not own
// the lock. GetAppRequestEnable answering true is therefore no promise that this call succeeds.
bool AppLockRequest(const MULTI_LOCK_INFO& lock)
{
    IWindowServices* app = faces::WindowServices();
    return app ? app->AppLockRequest(lock) : false;
}

uint16_t GetAppArenaClientIndex()
{
    IWindowServices* app = faces::WindowServices();
    return app ? app->GetAppArenaClientIndex() : 0;
}

void AppRequestReturnFromArena(int closeOnReturn)
{
    if (IWindowServices* app = faces::WindowServices()) app->AppRequestReturnFromArena(closeOnReturn);
}

// A null item is passed on unchecked because it is a valid request, the one that empties the
// queue.
int AppRequestItemMove(CItem* item, const char* iconName)
{
    IWindowServices* app = faces::WindowServices();
    return app ? app->AppRequestItemMove(item, iconName) : 0;
}

bool AppIsItemInOpenWindowQueue(uint64_t uniqueNumber)
{
    IWindowServices* app = faces::WindowServices();
    return app ? app->AppIsItemInOpenWindowQueue(uniqueNumber) : false;
}

size_t AppGetPendingItemCount()
{
    IWindowServices* app = faces::WindowServices();
    return app ? app->AppGetPendingItemCount() : 0;
}

std::string AppFormatQueueTotal(char kind)
{
    IWindowServices* app = faces::WindowServices();
    // The total is text, so the empty case is the digit 0 and not an empty string; a label built
    // from it still shows a number.
    return app ? app->AppFormatQueueTotal(kind) : std::string("0");
}

int AppIsItemOperationPending()
{
    IWindowServices* app = faces::WindowServices();
    return app ? app->AppIsItemOperationPending() : 0;
}

void AppSetItemOperationPending(int value)
{
    if (IWindowServices* app = faces::WindowServices()) app->AppSetItemOperationPending(value);
}

int AppRequestWarehouseDraw(CItem* item, const char* iconName)
{
    IWindowServices* app = faces::WindowServices();
    return app ? app->AppRequestWarehouseDraw(item, iconName) : 0;
}

bool AppIsItemInDrawQueue(uint64_t uniqueNumber)
{
    IWindowServices* app = faces::WindowServices();
    return app ? app->AppIsItemInDrawQueue(uniqueNumber) : false;
}

size_t AppGetDrawQueueCount()
{
    IWindowServices* app = faces::WindowServices();
    return app ? app->AppGetDrawQueueCount() : 0;
}

void AppResetItemOperations(int flag)
{
    if (IWindowServices* app = faces::WindowServices()) app->AppResetItemOperations(flag);
}

// Null can mean no services or no queue of that type at the moment, so check it on each call
// before reading entries.
const ItemOperationQueue* AppGetItemOperationQueue(int type)
{
    IWindowServices* app = faces::WindowServices();
    return app ? app->AppGetItemOperationQueue(type) : nullptr;
}

bool IsAppItemShopShown()
{
    IWindowServices* app = faces::WindowServices();
    return app ? app->IsAppItemShopShown() : false;
}

void AppHideItemShop()
{
    if (IWindowServices* app = faces::WindowServices()) app->AppHideItemShop();
}

void AppShowItemShop(int on)
{
    if (IWindowServices* app = faces::WindowServices()) app->AppShowItemShop(on);
}

void AppRestoreScene()
{
    if (IWindowServices* app = faces::WindowServices()) app->AppRestoreScene();
}

int GetAppJoystickDeviceCount()
{
    IWindowServices* app = faces::WindowServices();
    return app ? app->GetAppJoystickDeviceCount() : 0;
}

// Gives an empty string, not null, without services, so the result can be used as a C string at
// once. This agrees with GetAppJoystickDeviceCount, which then reports 0 devices.
const char* GetAppJoystickDeviceName(int index)
{
    IWindowServices* app = faces::WindowServices();
    return app ? app->GetAppJoystickDeviceName(index) : "";
}

// A caller that waits for the list keeps waiting while no services are bound, since the answer
// stays false.
bool IsAppItemListReceived()
{
    IWindowServices* app = faces::WindowServices();
    return app ? app->IsAppItemListReceived() : false;
}

void AppDropDeferredItemMessages()
{
    if (IWindowServices* app = faces::WindowServices()) app->AppDropDeferredItemMessages();
}

// The fallback is chosen behind the interface, so without services neither line is played.
void AppQueueVoice(const char* name, const char* fallback)
{
    if (IWindowServices* app = faces::WindowServices()) app->AppQueueVoice(name, fallback);
}

void AppStopVoice()
{
    if (IWindowServices* app = faces::WindowServices()) app->AppStopVoice();
}

void AppTickWorldObjects(float elapsed)
{
    if (IWindowServices* app = faces::WindowServices()) app->AppTickWorldObjects(elapsed);
}

void AppBringToFront(int layer)
{
    if (IWindowServices* app = faces::WindowServices()) app->AppBringToFront(layer);
}

int IsAppTakeoffBlocked()
{
    IWindowServices* app = faces::WindowServices();
    return app ? app->IsAppTakeoffBlocked() : 0;
}

// On 0 the action will not run later, so a caller that relies on it must carry on by itself. An
// empty slot gives the same 0 as a failed start.
int AppStartImageSequence(const char* archiveName, uint8_t action, int32_t value1, int32_t value2)
{
    IWindowServices* app = faces::WindowServices();
    return app ? app->AppStartImageSequence(archiveName, action, value1, value2) : 0;
}

int32_t AppFindCompletableQuest()
{
    IWindowServices* app = faces::WindowServices();
    return app ? app->AppFindCompletableQuest() : 0;
}

// The fallback goes through unchecked and may be needed exactly when AppFindCompletableQuest gives
// 0.
void AppRequestQuestCompletion(const CQuestInfo* fallback)
{
    if (IWindowServices* app = faces::WindowServices()) app->AppRequestQuestCompletion(fallback);
}

void SetAppTextInputAndIme(bool on)
{
    if (IWindowServices* app = faces::WindowServices()) app->SetAppTextInputAndIme(on);
}

void AppDrawImeCandidates(int x, int y)
{
    if (IWindowServices* app = faces::WindowServices()) app->AppDrawImeCandidates(x, y);
}

void AppDrawImeLanguageName()
{
    if (IWindowServices* app = faces::WindowServices()) app->AppDrawImeLanguageName();
}

void AppResetTargetMarks()
{
    if (IWindowServices* app = faces::WindowServices()) app->AppResetTargetMarks();
}

CInfoDumper* GetAppInfoDumper()
{
    IWindowServices* app = faces::WindowServices();
    return app ? app->GetAppInfoDumper() : nullptr;
}

void SetAppJoystickEnabled(int on)
{
    if (IWindowServices* app = faces::WindowServices()) app->SetAppJoystickEnabled(on);
}
