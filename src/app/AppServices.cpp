/*
 * Turns calls made through four service interfaces into calls on the CClientApplication behind
 * m_App, or on something reached from it, such as a handler group, the sound manager or the item
 * operation queues. A few window calls go to the global g_pInterface instead. That reference is
 * the only member, so answers reflect the application at the moment of the call. Besides plain
 * forwarding, methods convert between bool and BOOL or int, supply a default when an object is
 * absent, or queue client indices in the application's pending request lists. The object is
 * reachable through the faces from its constructor until its destructor.
 */
#include "app/AppServices.h"

#include "app/ClientApplication.h"
#include "app/ClientItemStoreHost.h"
#include "app/PlayerRequests.h"
#include "engine/EffectManager.h"
#include "engine/Keyboard.h"
#include "engine/ModelSet.h"
#include "engine/SoundManager.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/CharacterStatusHandlers.h"
#include "handlers/GameStartHandlers.h"
#include "handlers/GuildWarHandlers.h"
#include "handlers/ItemOperationQueues.h"
#include "handlers/ItemStoreHandlers.h"
#include "handlers/LoginHandlers.h"
#include "handlers/ServerHandlers.h"
#include "data/QuestInfo.h"
#include "interface/Interface.h"
#include "net/CharacterInfo.h"
#include "net/RequestLock.h"
#include "ui/MessageList.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Searches the list from the front and appends only an index that is not there yet, so the list
// keeps the order of first requests without duplicates. With {5, 9}, asking for 5 changes nothing,
// while asking for 7 gives {5, 9, 7}.
void AddOnce(std::vector<uint16_t>& list, uint16_t clientIndex)
{
    if (std::find(list.begin(), list.end(), clientIndex) == list.end()) list.push_back(clientIndex);
}
} // namespace

CAppServices::CAppServices(CClientApplication& app) : m_App(app)
{
    // The cast selects the interface that Bind receives; a plain *this would be passed as
    // CAppServices, which is none of the four faces.
    faces::Bind(static_cast<IUiServices&>(*this));
    faces::Bind(static_cast<IEngineServices&>(*this));
    faces::Bind(static_cast<IWorldServices&>(*this));
    faces::Bind(static_cast<IWindowServices&>(*this));
}

CAppServices::~CAppServices()
{
    // The faces are released in the reverse order of the constructor, while the object behind them
    // is still whole.
    faces::Unbind(static_cast<IWindowServices&>(*this));
    faces::Unbind(static_cast<IWorldServices&>(*this));
    faces::Unbind(static_cast<IEngineServices&>(*this));
    faces::Unbind(static_cast<IUiServices&>(*this));
}

HWND CAppServices::GetAppWindow()
{
    return m_App.GetWindow();
}

uint32_t CAppServices::GetAppBackBufferWidth()
{
    // Read from the application's description on each call and not kept here, so a caller that
    // stores the width has to ask again after the back buffer changes.
    return m_App.GetBackBufferDesc().Width;
}

uint32_t CAppServices::GetAppBackBufferHeight()
{
    return m_App.GetBackBufferDesc().Height;
}

POINT CAppServices::GetAppAdjustedPointer()
{
    return m_App.GetAdjustedPointer();
}

float CAppServices::GetAppElapsedTime()
{
    return m_App.GetElapsedTime();
}

DWORD CAppServices::GetAppLastFrameTime()
{
    return m_App.GetLastFrameTime();
}

CTextInput* CAppServices::GetAppTextInput()
{
    // The address of an existing object, so the result is not null; the caller must not delete it.
    return &m_App.GetTextInput();
}

void CAppServices::AppClearChatInput()
{
    m_App.ClearChatInput();
}

void CAppServices::AppSetImeMode(int mode, BOOL apply)
{
    // Any mode other than 0 counts as active, so modes 1 and 2 have the same effect here. The
    // apply flag is handed on as given.
    m_App.SetTextInputActive(mode != 0, apply);
}

const char* CAppServices::GetAppFontFaceName()
{
    // An application without a configured face name gets Tahoma, so a caller that builds a font
    // from the result is not handed an empty name.
    return !m_App.GetFontFaceName().empty() ? m_App.GetFontFaceName().c_str() : "Tahoma";
}

ID3DXSprite* CAppServices::GetAppSprite()
{
    return m_App.GetSprite();
}

void CAppServices::AppPlaySoundData(int32_t number, const BYTE* wave, DWORD size)
{
    // Without a sound manager the request is dropped silently. OneTimeSceneInit creates the
    // manager and DeleteDeviceObjects deletes it, so calls can arrive on either side of its life.
    // The zero vector fills the position argument, and FALSE stands where AppPlaySoundByName
    // passes its positioned flag.
    if (CSoundManager* sounds = m_App.GetSoundManager()) sounds->PlaySoundData(number, wave, size, D3DVECTOR{}, FALSE);
}

void CAppServices::AppStopSound(int32_t number)
{
    // With no manager there is nothing to stop, so a late call during tear-down does nothing.
    if (CSoundManager* sounds = m_App.GetSoundManager()) sounds->StopSound(number);
}

void CAppServices::AppReleaseSound(int32_t number)
{
    if (CSoundManager* sounds = m_App.GetSoundManager()) sounds->ReleaseSound(number);
}

CSoundManager* CAppServices::GetAppSoundManager()
{
    // Hands out the bare pointer, which is null while no manager exists; unlike with the playing
    // and stopping methods above, the check is left to the caller.
    return m_App.GetSoundManager();
}

void CAppServices::SetAppImeLanguageName(const char* name, int length)
{
    m_App.SetImeLanguageName(name, length);
}

IDirect3DDevice9* CAppServices::GetAppDevice()
{
    return m_App.GetDevice();
}

bool CAppServices::IsAppDeviceLost()
{
    return m_App.IsDeviceLost();
}

float CAppServices::GetAppFrameElapsedTime()
{
    return m_App.GetFrameElapsedTime();
}

int CAppServices::GetAppGameState()
{
    return m_App.GetGameState();
}

bool CAppServices::IsAppTextInputActive()
{
    return m_App.IsTextInputActive();
}

bool CAppServices::IsAppObserverStarting()
{
    return m_App.IsObserverStarting();
}

bool CAppServices::IsAppClosingSequence()
{
    return m_App.IsClosingSequence();
}

int CAppServices::GetAppGraphicsClass()
{
    return m_App.GetLauncherFields().nGraphicsClass;
}

std::recursive_mutex* CAppServices::GetAppLock()
{
    // The mutex is recursive, so a thread that already holds it may lock it again, but it has to
    // unlock once for each lock before another thread gets in.
    return &m_App.GetLock();
}

void CAppServices::AppFatalExit(const char* text)
{
    m_App.FatalExit(text);
}

void CAppServices::AppReportResourceError(int kind)
{
    m_App.ReportResourceError(kind);
}

bool CAppServices::AppHasFatalMessage()
{
    return m_App.HasFatalMessage();
}

void CAppServices::OnAppVoiceOverEnded()
{
    m_App.OnVoiceOverEnded();
}

CGlowEffect* CAppServices::GetAppGlowEffect()
{
    return m_App.GetGlowEffect();
}

int CAppServices::AppReportObjectDigest(int objectNumber)
{
    return m_App.ReportObjectDigest(objectNumber);
}

void CAppServices::AppSetAlphaBlendStates(DWORD alpha)
{
    m_App.SetAlphaBlendStates(alpha);
}

void CAppServices::SetAppOwnCraftColourCount(int count)
{
    // The count is written straight into the application's field, and GetAppOwnCraftColourCount
    // reads the same field back; no other work is tied to the change.
    m_App.m_nOwnCraftColourCount = count;
}

int CAppServices::GetAppOwnCraftColourCount()
{
    return m_App.m_nOwnCraftColourCount;
}

void CAppServices::SetAppSpecialMap(int32_t special)
{
    m_App.SetSpecialMap(special);
}

int32_t CAppServices::GetAppSpecialMap()
{
    return m_App.GetSpecialMap();
}

float CAppServices::GetAppFPS()
{
    return m_App.GetFPS();
}

bool CAppServices::IsAppCityMode()
{
    return m_App.IsCityMode();
}

CSceneNode* CAppServices::GetAppWorldEffectNode()
{
    return m_App.GetWorldEffectNode();
}

void CAppServices::AppPlaySoundByName(const char* name, float x, float y, float z, bool positioned)
{
    // A missing sound manager ends the call before the position is built, so sounds asked for too
    // early or too late are lost and not kept for later.
    if (!m_App.GetSoundManager()) return;
    // The coordinates are passed on even when positioned is false; the flag tells the manager
    // whether the sound has a place.
    m_App.GetSoundManager()->PlaySoundByName(name, D3DVECTOR{x, y, z}, positioned ? TRUE : FALSE);
}

void CAppServices::AppWorldToScreen(float x, float y, float z, int& screenX, int& screenY, int& screenZ)
{
    // The outputs are cleared first so that the caller reads 0 and not an uninitialised value for
    // a coordinate the projection leaves unwritten.
    screenX = screenY = screenZ = 0;
    // The current back buffer size serves as the screen size, so the result is in back buffer
    // pixels and not in window coordinates.
    m_App.WorldToScreen(x, y, z, static_cast<int>(GetAppBackBufferWidth()),
                        static_cast<int>(GetAppBackBufferHeight()), screenX, screenY, screenZ);
}

void CAppServices::AppAddMessage(const char* text, uint32_t colour, int kind)
{
    // The message is dropped when there is no list: OneTimeSceneInit creates it and FinalCleanup
    // deletes it.
    if (m_App.GetMessageList()) m_App.GetMessageList()->AddMessage(text, colour, kind);
}

CMessageList* CAppServices::GetAppMessageList()
{
    return m_App.GetMessageList();
}

int CAppServices::GetAppOption(int index)
{
    return m_App.GetOption(index);
}

void CAppServices::ChangeAppGameState(int state)
{
    m_App.ChangeGameState(state);
}

int CAppServices::CanAppSendRequest()
{
    return m_App.GetHandlers().CanSendRequest();
}

CUnitModelSet* CAppServices::GetAppUnitModelSet()
{
    return m_App.GetUnitModelSet();
}

CPilotModelSet* CAppServices::GetAppPilotModelSet()
{
    return m_App.GetPilotModelSet();
}

int CAppServices::GetAppDepthBiasWord()
{
    return m_App.GetDepthBiasWord();
}

uint32_t CAppServices::GetAppEnemyGuild()
{
    return m_App.GetHandlers().GuildWar().GetEnemyGuild();
}

const PREMIUM_CARD_INFO* CAppServices::GetAppPremiumCard()
{
    // Points at the handler's own record and not at a copy, so the caller sees later changes to it
    // but cannot write through the const pointer.
    return &m_App.GetHandlers().CharacterStatus().GetPremiumCardInfo();
}

CJoystick* CAppServices::GetAppJoystickDevice()
{
    return m_App.GetJoystickDevice();
}

void CAppServices::AppRequestOtherInfo(uint16_t clientIndex)
{
    // Nothing is sent here. The index waits in the application's pending list, so asking again
    // while it waits costs no second entry.
    AddOnce(m_App.GetPendingPlayerRequests().OtherInfo, clientIndex);
}

void CAppServices::AppRequestOtherMove(uint16_t clientIndex)
{
    AddOnce(m_App.GetPendingPlayerRequests().OtherMoves, clientIndex);
}

void CAppServices::AppRequestOtherRenderInfo(uint16_t clientIndex)
{
    // Each kind of request has its own list, so one client can wait for render info and for a move
    // at the same time.
    AddOnce(m_App.GetPendingPlayerRequests().OtherRenderInfo, clientIndex);
}

void CAppServices::AppRequestMoveTarget(uint16_t clientIndex)
{
    AddOnce(m_App.GetPendingPlayerRequests().MoveTargets, clientIndex);
}

void CAppServices::AppDropPlayerRequests(uint16_t clientIndex)
{
    // A reference, so the erasing below works on the application's own lists and not on a copy.
    PLAYER_REQUEST_LISTS& lists = m_App.GetPendingPlayerRequests();
    // The index is taken out of the four lists in turn. An index that is not in a list leaves that
    // list as it was, so this can be called for a client nobody asked about.
    for (std::vector<uint16_t>* list : {&lists.OtherInfo, &lists.OtherMoves, &lists.OtherRenderInfo, &lists.MoveTargets})
        std::erase(*list, clientIndex);
}

void CAppServices::AppDropAllPlayerRequests()
{
    // Assigning a fresh value empties the whole structure at once, so a list added to it later is
    // covered here without a change, whereas AppDropPlayerRequests names its lists and would need
    // one.
    m_App.GetPendingPlayerRequests() = {};
}

ItemStoreHost* CAppServices::GetAppItemStoreHost()
{
    return m_App.GetItemStoreHost();
}

APP_CRAFT_FLAGS* CAppServices::GetAppCraftFlags()
{
    return &m_App.GetCraftFlags();
}

void CAppServices::ClearAppDeathValue()
{
    m_App.GetHandlers().CharacterStatus().ClearLastDeathValue();
}

void CAppServices::AppClipCursorToWindow()
{
    m_App.ClipCursorToWindow();
}

bool CAppServices::IsAppPlayerIdle()
{
    return m_App.IsPlayerIdle();
}

bool CAppServices::IsAppWorldInputAllowed()
{
    // The application answers with a number; comparing with 0 turns any non-zero answer into true.
    return m_App.IsWorldInputAllowed() != 0;
}

void CAppServices::SetAppCityMode(bool on)
{
    m_App.SetCityMode(on ? TRUE : FALSE);
}

int CAppServices::AppIsKeyDown(int key)
{
    // Reduced to exactly 1 or 0, so callers may compare or add the result without knowing what
    // IsKeyDown returns for a pressed key.
    return m_App.IsKeyDown(key) ? 1 : 0;
}

CKeyboard* CAppServices::GetAppKeyboard()
{
    return m_App.GetKeyboard();
}

int CAppServices::IsAppJoystickEnabled()
{
    return m_App.IsJoystickEnabled();
}

bool CAppServices::IsAppWindowActive()
{
    return m_App.IsActive();
}

void CAppServices::AppStartForceFeedback(int on, int kind)
{
    m_App.StartForceFeedback(on, kind);
}

void CAppServices::AppSetupProjection()
{
    m_App.SetupProjection();
}

int CAppServices::GetAppArenaState()
{
    return m_App.GetHandlers().ArenaSwitch().GetArenaState();
}

const CHARACTER_INFO* CAppServices::GetAppMainServerCharacter()
{
    return m_App.GetHandlers().ArenaSwitch().GetMainServerCharacter();
}

uint32_t CAppServices::GetAppLastDeathValue()
{
    return m_App.GetHandlers().CharacterStatus().GetLastDeathValue();
}

const CHARACTER_INFO* CAppServices::GetAppArenaCharacter()
{
    return m_App.GetHandlers().ArenaSwitch().GetArenaCharacter();
}

void CAppServices::AppSendMoveNow()
{
    m_App.SendMoveNow();
}

void CAppServices::AppSetLastSentPosition(const D3DVECTOR& position)
{
    m_App.SetLastSentPosition(position);
}

void CAppServices::AppClearOtherRequests()
{
    // Only the info and move lists are emptied; waiting render info and move target requests stay
    // queued. AppDropAllPlayerRequests is the call that clears those too.
    m_App.GetPendingPlayerRequests().OtherInfo.clear();
    m_App.GetPendingPlayerRequests().OtherMoves.clear();
}

void CAppServices::AppSendChangeBodyCondition(uint32_t low, uint32_t high, int on)
{
    m_App.SendChangeBodyCondition(low, high, on);
}

void CAppServices::AppInitViewObject(int a, int b, int c)
{
    // The world's name for the same call that the windows make as InitAppViewObject; a change to
    // one has to be weighed against the other.
    m_App.InitViewObject(a, b, c);
}

void CAppServices::SetAppTextInputActive(bool on)
{
    // The second argument is FALSE here and TRUE in SetAppTextInputAndIme; that argument is the
    // whole difference between the two.
    m_App.SetTextInputActive(on ? TRUE : FALSE, FALSE);
}

bool CAppServices::AppHandleDumpKey(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return m_App.HandleDumpKey(msg, wParam, lParam);
}

void CAppServices::SetAppQuickSlotsSaved()
{
    m_App.SetQuickSlotsSaved();
}

bool CAppServices::IsAppShutdownCountdownRunning()
{
    return m_App.IsShutdownCountdownRunning();
}

float CAppServices::GetAppShutdownSeconds()
{
    return m_App.GetShutdownSeconds();
}

void CAppServices::SetAppShutdownCountdown(bool running, float seconds)
{
    m_App.SetShutdownCountdown(running, seconds);
}

void CAppServices::SetAppEndAfterLanding()
{
    m_App.SetEndAfterLanding();
}

void CAppServices::InitAppViewObject(int a, int b, int c)
{
    m_App.InitViewObject(a, b, c);
}

void CAppServices::GetAppDefaultGameOptions(int32_t* table)
{
    // Fills the caller's table. OneTimeSceneInit gives the same method a table of
    // GAME_OPTION_COUNT entries, so a table passed here has to be as large.
    m_App.GetDefaultOptions(table);
}

void CAppServices::SetAppRequestEnable(bool enable)
{
    m_App.GetHandlers().Requests().SetRequestEnable(enable ? TRUE : FALSE);
}

void CAppServices::SetAppForceFeedbackEnabled(int on)
{
    m_App.SetForceFeedbackEnabled(on);
}

void CAppServices::ReloadAppJoystick(const char* deviceName)
{
    // Uses the same two TRUE flags as the load at start-up, where the name comes from the saved
    // joystick option; here the caller chooses the device.
    m_App.LoadJoystickConfig(TRUE, TRUE, deviceName);
}

CWorldRankManager* CAppServices::GetAppWorldRankManager()
{
    return m_App.GetWorldRankManager();
}

bool CAppServices::IsAppSecondaryPasswordLocked()
{
    return m_App.GetHandlers().Login().IsSecondaryPasswordLocked();
}

bool CAppServices::IsAppSecondaryPasswordEnabled()
{
    return m_App.GetHandlers().Login().IsSecondaryPasswordEnabled() != 0;
}

bool CAppServices::HasAppSecondaryPassword()
{
    return m_App.GetHandlers().Login().HasSecondaryPassword() != 0;
}

void CAppServices::SetAppSecondaryPasswordLocked(bool locked)
{
    m_App.GetHandlers().Login().SetSecondaryPasswordLocked(locked ? 1 : 0);
}

bool CAppServices::GetAppRequestEnable()
{
    // Reads back the switch that SetAppRequestEnable sets, in the same request lock object.
    return m_App.GetHandlers().Requests().GetRequestEnable() != FALSE;
}

void CAppServices::AppSendIMLogin()
{
    m_App.GetHandlers().Login().SendOwnIMLogin();
}

uint32_t CAppServices::GetAppAccountUniqueNumber()
{
    return m_App.GetHandlers().Login().GetAccountUniqueNumber();
}

void CAppServices::SetAppMessageBoxOpen(int open)
{
    m_App.SetMessageBoxOpen(open);
}

int CAppServices::AppFilterChatText(char* text)
{
    // Both start at 0 so that a filter that finds nothing and writes nothing still gives a defined
    // answer.
    int position = 0, length = 0;
    m_App.FilterChatText(text, position, length);
    // The length decides and not the position: a match at the start of the text also has position
    // 0, but its length is above 0. The position itself is not returned.
    return length > 0 ? 1 : 0;
}

std::string CAppServices::GetAppDisplayName(const char* name)
{
    char shown[20] = {};
    m_App.GetHandlers().ArenaSwitch().GetDisplayName(shown, name);
    // The length is bounded by the buffer, so a name that fills the 20 bytes without a terminator
    // still ends there. A three-letter name gives a string of length 3 and not one padded with
    // zero bytes.
    return std::string(shown, strnlen(shown, sizeof(shown)));
}

bool CAppServices::IsAppWindowed()
{
    return m_App.IsWindowed();
}

void CAppServices::SetAppRequestWaitMark(float phase)
{
    m_App.GetHandlers().Requests().SetWaitMarkPhase(phase);
}

void CAppServices::SetAppQuitAfterGameEnd()
{
    m_App.GetHandlers().GameStart().SetQuitAfterGameEnd(TRUE);
}

bool CAppServices::AppLockRequest(const MULTI_LOCK_INFO& lock)
{
    return m_App.GetHandlers().Requests().LockRequest(lock);
}

uint16_t CAppServices::GetAppArenaClientIndex()
{
    const CHARACTER_INFO* arena = m_App.GetHandlers().ArenaSwitch().GetArenaCharacter();
    // Without an arena character the answer is 0, so a caller must read 0 as no index.
    return arena ? arena->ClientIndex : 0;
}

void CAppServices::AppRequestReturnFromArena(int closeOnReturn)
{
    m_App.GetHandlers().ArenaSwitch().RequestReturnFromArena(closeOnReturn);
}

int CAppServices::AppRequestItemMove(CItem* item, const char* iconName)
{
    // The item window asks only while nothing hangs at the pointer (the queue refuses otherwise);
    // the entry's icon follows the pointer without an offset.
    return m_App.GetHandlers().GetItemOperationQueues().RequestItemMove(item, 0, ITEM_QUEUE_OPEN_WINDOW, 0, 0,
                                                                        iconName);
}

bool CAppServices::AppIsItemInOpenWindowQueue(uint64_t uniqueNumber)
{
    return m_App.GetHandlers().GetItemOperationQueues().IsItemInOpenWindowQueue(uniqueNumber);
}

size_t CAppServices::AppGetPendingItemCount()
{
    return m_App.GetHandlers().GetItemOperationQueues().GetPendingItemCount();
}

std::string CAppServices::AppFormatQueueTotal(char kind)
{
    return m_App.GetHandlers().GetItemOperationQueues().FormatQueueTotal(kind);
}

int CAppServices::AppIsItemOperationPending()
{
    return m_App.GetHandlers().GetItemOperationQueues().IsItemOperationPending();
}

void CAppServices::AppSetItemOperationPending(int value)
{
    m_App.GetHandlers().GetItemOperationQueues().SetItemOperationPending(value);
}

int CAppServices::AppRequestWarehouseDraw(CItem* item, const char* iconName)
{
    // Same shape as AppRequestItemMove, but the entry goes to the draw queue, which
    // AppIsItemInDrawQueue and AppGetDrawQueueCount then report on.
    return m_App.GetHandlers().GetItemOperationQueues().RequestWarehouseDraw(item, 0, ITEM_QUEUE_DRAW, 0, 0, iconName);
}

bool CAppServices::AppIsItemInDrawQueue(uint64_t uniqueNumber)
{
    return m_App.GetHandlers().GetItemOperationQueues().IsItemInDrawQueue(uniqueNumber);
}

size_t CAppServices::AppGetDrawQueueCount()
{
    return m_App.GetHandlers().GetItemOperationQueues().GetDrawQueueCount();
}

void CAppServices::AppResetItemOperations(int flag)
{
    m_App.GetHandlers().GetItemOperationQueues().Reset(flag);
}

const ItemOperationQueue* CAppServices::AppGetItemOperationQueue(int type)
{
    // The queue stays with the handlers and is given out as const: windows may look through it,
    // but changes go through the request and reset methods.
    return m_App.GetHandlers().GetItemOperationQueues().GetQueue(type);
}

bool CAppServices::IsAppItemShopShown()
{
    // Any mode other than 0 counts as shown; the modes are not told apart here.
    return m_App.GetItemShopMode() != 0;
}

void CAppServices::AppHideItemShop()
{
    m_App.HideItemShop();
}

void CAppServices::AppShowItemShop(int on)
{
    m_App.ShowItemShop(on);
}

void CAppServices::AppRestoreScene()
{
    // Gives up the device objects of the unit models but keeps the model set itself. Nothing is
    // created again at this point.
    if (CUnitModelSet* models = m_App.GetUnitModelSet()) models->DeleteDeviceObjects();
}

int CAppServices::GetAppJoystickDeviceCount()
{
    return m_App.GetJoystickDeviceCount();
}

const char* CAppServices::GetAppJoystickDeviceName(int index)
{
    const char* name = m_App.GetJoystickDeviceName(index);
    // A missing name becomes an empty string, so a list of devices can be filled without a null
    // check for each entry.
    return name ? name : "";
}

bool CAppServices::IsAppItemListReceived()
{
    return m_App.GetHandlers().ItemStore().IsInventoryReceived() != FALSE;
}

void CAppServices::AppDropDeferredItemMessages()
{
    m_App.GetHandlers().ItemStore().DropPendingStoreMessages();
}

void CAppServices::AppQueueVoice(const char* name, const char* fallback)
{
    m_App.RequestVoiceOver(name, fallback);
}

void CAppServices::AppStopVoice()
{
    m_App.StopVoiceOver();
}

void CAppServices::AppTickWorldObjects(float elapsed)
{
    // The world node ticks first and the effect manager drops its unused effects afterwards, so
    // the release pass sees the state after the tick. Either object may be absent, and the other
    // still gets its turn. The elapsed time goes to the effect manager alone.
    if (CSceneNode* world = m_App.GetWorldEffectNode()) world->Tick();
    if (CEffectManager* effects = m_App.GetEffectManager()) effects->ReleaseUnused(elapsed);
}

void CAppServices::AppBringToFront(int layer)
{
    if (g_pInterface) g_pInterface->BringToFront(layer);
}

int CAppServices::IsAppTakeoffBlocked()
{
    // Without an interface nothing can block the takeoff, so the answer is 0.
    return g_pInterface ? g_pInterface->IsTakeoffBlocked() : 0;
}

int CAppServices::AppStartImageSequence(const char* archiveName, uint8_t action, int32_t value1, int32_t value2)
{
    // A missing interface and a failed creation both give 0, and the null test comes first so that
    // CreateImageSequence is not called on a null pointer.
    if (!g_pInterface || FAILED(g_pInterface->CreateImageSequence(archiveName, action, value1, value2))) return 0;
    // RestoreDeviceObjects restores a sequence only when it runs in GAME_STATE_IMAGE_SEQUENCE, so
    // one made between two such passes is restored here.
    g_pInterface->RestoreImageSequence();
    return 1;
}

int32_t CAppServices::AppFindCompletableQuest()
{
    const CQuestInfo* quest = m_App.FindCompletableQuest(0);
    // 0 stands for no completable quest, so callers must not take it for a quest index.
    return quest ? quest->QUEST_INDEX : 0;
}

void CAppServices::AppRequestQuestCompletion(const CQuestInfo* fallback)
{
    m_App.RequestQuestCompletion(fallback);
}

void CAppServices::SetAppTextInputAndIme(bool on)
{
    m_App.SetTextInputActive(on ? TRUE : FALSE, TRUE);
}

void CAppServices::AppDrawImeCandidates(int x, int y)
{
    m_App.DrawImeCandidates(x, y);
}

void CAppServices::AppDrawImeLanguageName()
{
    m_App.DrawImeLanguageName();
}

void CAppServices::AppResetTargetMarks()
{
    m_App.ResetTargetMarks();
}

CInfoDumper* CAppServices::GetAppInfoDumper()
{
    return m_App.GetInfoDumper();
}

void CAppServices::SetAppJoystickEnabled(int on)
{
    m_App.SetJoystickEnabled(on);
}
