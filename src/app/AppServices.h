#pragma once
// What the engine and the world ask of the application, without the application's whole header
// (which grows with every message handler). Each answers as the application does, and as
// "nothing there" while no application exists (tools and tests of a single subsystem).

#include "app/GameState.h"
#include "platform/D3DTypes.h"
#include "platform/Types.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

class CGlowEffect;
class CSceneNode;
class CJoystick;
class CMessageList;
class ID3DXSprite;
class IDirect3DDevice9;

// The device of the running frame, which everything of the scene creates its resources on; set by
// the application when its device objects are created (D3DAppFrame.cpp), null without one.
extern IDirect3DDevice9* g_pD3DDevice;

IDirect3DDevice9* GetAppDevice();
HWND GetAppWindow();
// The back buffer's size; 0 x 0 without an application.
uint32_t GetAppBackBufferWidth();
uint32_t GetAppBackBufferHeight();
// The frame runs in a window (not full screen).
bool IsAppWindowed();
// The pulsing request mark's phase (the idle value hides it).
void SetAppRequestWaitMark(float phase);
// The game end that the field server confirms next ends the client instead of going back to the
// character selection.
void SetAppQuitAfterGameEnd();
float GetAppFrameElapsedTime();
// The frame update's own measure (CClientApplication::GetElapsedTime) and the millisecond clock at
// the start of the last frame update; 0 without an application.
float GetAppElapsedTime();
DWORD GetAppLastFrameTime();
// The application's shared text input, which edit boxes take their typed text from; null without
// an application.
class CTextInput;
CTextInput* GetAppTextInput();
// Empties the text input and a pending composition (CClientApplication::ClearChatInput).
void AppClearChatInput();
// The text-input mode word (nonzero while a box has the keyboard); with apply the main window's
// input method follows.
void AppSetImeMode(int mode, BOOL apply);
// The interface's font face, given to every texture font; "Tahoma" without an application.
const char* GetAppFontFaceName();
// The interface's sprite, shared by every picture of the windows; null while the device objects
// are not restored or without an application.
ID3DXSprite* GetAppSprite();
int GetAppGameState();
bool IsAppTextInputActive();
bool IsAppObserverStarting();
bool IsAppClosingSequence();
// The system message list; null without an application.
CMessageList* GetAppMessageList();
// Ctrl+R of a privileged pilot writes the record dumps; true when the key was taken.
bool AppHandleDumpKey(UINT msg, WPARAM wParam, LPARAM lParam);
// The quick slots were sent; the application does not send them again at its end.
void SetAppQuickSlotsSaved();
// Switches the text input off (or on) without touching the input method.
void SetAppTextInputActive(bool on);
// Switches the game state as the application does.
void ChangeAppGameState(int state);
// The server's shutdown countdown that the application keeps: running, and the seconds left.
bool IsAppShutdownCountdownRunning();
float GetAppShutdownSeconds();
void SetAppShutdownCountdown(bool running, float seconds);
// The application ends the game once the own craft has landed.
void SetAppEndAfterLanding();
// Puts the camera and the view objects back: (reset, camera kind, keep).
void InitAppViewObject(int a, int b, int c);
// The graphics class (0, 1 or 2) the launcher gave; 2 without an application.
int GetAppGraphicsClass();
// The game options a run starts from (GAME_OPTION_COUNT entries).
void GetAppDefaultGameOptions(int32_t* table);
// 1 while requests may be sent; 1 without an application.
int CanAppSendRequest();
// The request-allowed word: a request that waits for its answer clears it.
void SetAppRequestEnable(bool enable);
// Takes the request lock; false (with a diagnostic line) while one is held or without an
// application.
struct MULTI_LOCK_INFO;
bool AppLockRequest(const MULTI_LOCK_INFO& lock);
// The pilot's index on the arena server (the arena character's first field); 0 without one.
uint16_t GetAppArenaClientIndex();
// Leaves the arena for the main server (CClientApplication::RequestReturnFromArena).
void AppRequestReturnFromArena(int closeOnReturn);
// The open shop's or warehouse's queue of marked items: marks or unmarks the item (null empties the
// queue), tells whether an item is marked, how many are, and the multi-select (Control) flag.
class CItem;
int AppRequestItemMove(CItem* item);
// The server's event bonus is on (magazines hold twice as much).
bool IsAppEventBonusOn();
bool AppIsItemInOpenWindowQueue(uint64_t uniqueNumber);
size_t AppGetPendingItemCount();
int AppIsItemOperationPending();
void AppSetItemOperationPending(int value);
// The joystick opened for the configured controller; null without one.
CJoystick* GetAppJoystickDevice();
// The controllers found at the last start or reload, and their names ("" out of range).
int GetAppJoystickDeviceCount();
const char* GetAppJoystickDeviceName(int index);
// Forces of the joystick on or off; the joystick and its forces made again for a controller.
void SetAppForceFeedbackEnabled(int on);
void ReloadAppJoystick(const char* deviceName);
// Shows the name of a newly chosen input language for a while (GBK, `length` bytes).
void SetAppImeLanguageName(const char* name, int length);

// The application's lock over the data cache, the scene's object lists and the map swap; null
// without an application.
std::recursive_mutex* GetAppLock();

// The path of a file in one of the string table's resource folders (IDS_FOLDER_*); see
// CClientApplication::GetResourcePath.
int GetResourcePath(std::string& out, UINT folderId, std::string_view fileName);

// The fatal exit: stores the text and closes the main window.
void AppFatalExit(const char* text);
void AppReportResourceError(int kind);
bool AppHasFatalMessage();
void OnAppVoiceOverEnded();

// The application's glow post-process; null without an application.
CGlowEffect* GetAppGlowEffect();
// The data-file report of a model archive: 1 when the number's archive is one the field server
// checks (whether or not a report could be sent), else 0.
int AppReportObjectDigest(int objectNumber);
// A notice only privileged pilots see, through the in-game main window when it exists.
void AppShowPrivilegedNotice(const char* text, DWORD colour, int kind);
// Blend states that draw the next objects translucent with this alpha.
void AppSetAlphaBlendStates(DWORD alpha);
// The colour offers of the shops: how many colours the own craft's model has.
void SetAppOwnCraftColourCount(int count);

// The map's special-map flag, but 0 while the frame's device is lost.
uint8_t IsMapSpecialFlagSet(uint16_t map);

// The application's copy of the terrain's special-map flag (1 on maps 1001 and 1002).
void SetAppSpecialMap(int32_t special);

// What the effects and the world's units ask of the application.
class CSoundManager;
class CPilotModelSet;
class CUnitModelSet;
// The model sets that draw craft and pilots on foot; null without an application.
CUnitModelSet* GetAppUnitModelSet();
CPilotModelSet* GetAppPilotModelSet();
// The world rankings' manager; null without an application.
class CWorldRankManager;
CWorldRankManager* GetAppWorldRankManager();
// Frames per second of the last second; 30 without an application.
float GetAppFPS();
bool IsAppCityMode();
// The enemy guild of the own guild's war; 0 without a war record or an application.
uint32_t GetAppEnemyGuild();
// The secondary-password protection is being activated.
bool IsAppSecondaryPasswordLocked();
// The node whose children are the free-standing and attached effect instances; null without an
// application.
CSceneNode* GetAppWorldEffectNode();
// Plays a sound of the sound archive by name once, at the position when positioned.
void AppPlaySoundByName(const char* name, float x, float y, float z, bool positioned);
CSoundManager* GetAppSoundManager();
// Entry 0..12 of the game option table; 0 else.
int GetAppOption(int index);
// A world point projected to screen pixels and depth with the camera; zeros without one.
void AppWorldToScreen(float x, float y, float z, int& screenX, int& screenY, int& screenZ);
// A line in the system message list (colour 0x00BBGGRR).
void AppAddMessage(const char* text, uint32_t colour, int kind);
// The client index goes once into the per-frame request list of its message.
void AppRequestOtherInfo(uint16_t clientIndex);
void AppRequestOtherMove(uint16_t clientIndex);
void AppRequestOtherRenderInfo(uint16_t clientIndex);
void AppRequestMoveTarget(uint16_t clientIndex);
// Requests not yet sent about a unit that left, or about every unit, are dropped.
void AppDropPlayerRequests(uint16_t clientIndex);
void AppDropAllPlayerRequests();
// The first word of the premium-card record: not 0 while a card is active.
uint32_t GetAppPremiumCardWord();

// The game start as the loading screen drives it: the own pilot's IM login and game start request,
// sent once no map loads; the field connection's state; the account's number from the login.
bool AppIsMapLoadIdle();
// A map-load job exists and has finished.
bool AppHasFinishedMapLoad();
bool AppIsFieldConnected();
void AppSendIMLogin();
void AppSendGameStart();
uint32_t GetAppAccountUniqueNumber();

// What the own craft asks of the application (CraftServices.cpp).
struct CHARACTER_INFO;
class CKeyboard;
class ItemStoreHost;
// The neighbours the craft's item store reports to; null without an application.
ItemStoreHost* GetAppItemStoreHost();
// Seconds during which the own craft keeps reporting its position whatever its state.
extern float g_fBattleCooldown;
// The application's flags that the own craft keeps and that windows and handlers read.
struct APP_CRAFT_FLAGS
{
    int32_t bWalking = 0;         // the pilot is on foot
    int32_t bFreeCursor = 0;      // the cursor is free for the windows
    int32_t bFreeCursor2 = 0;     // the second free-cursor state
    int32_t bModal = 0;           // a modal window holds the input
    int32_t bStoppedSkill = 0;    // the skill that stops the craft in place is active
    int32_t bPersonalShopMap = 0; // the current map permits personal shops
    int32_t bInfluence = 0;       // 1 for a pilot of no nation; written by the own craft
    D3DVECTOR vMapEntry{};        // where the craft entered the current map
    uint64_t nBodyCondition = 0;  // the own body-condition bits as last reported
    int32_t bWarInfoShown = 0;    // a nation-war panel is shown
    int32_t nBuildingLock = 0;    // 1 while the building numbered 9999 may not be entered
    int32_t nBuildingWindow = 0;  // cleared when a building entry request is sent
    int32_t nSecondaryPasswordWindow = 0; // cleared when a personal shop's list is requested
};
// Null without an application.
APP_CRAFT_FLAGS* GetAppCraftFlags();
// Forgets the death-cause value of the own craft's last death notice.
void ClearAppDeathValue();
// Confines the cursor to the game window.
void AppClipCursorToWindow();
bool IsAppPlayerIdle();
bool IsAppWorldInputAllowed();
void SetAppCityMode(bool on);
// The keyboard's key, or the joystick control bound to it while the key is up; 0 without one.
int AppIsKeyDown(int key);
// The keyboard itself (its snapshot is taken by Poll); null without one.
CKeyboard* GetAppKeyboard();
int IsAppJoystickEnabled();
// The game window is the active window.
bool IsAppWindowActive();
void AppStartForceFeedback(int on, int kind);
void AppSetupProjection();
// The scene-transition object's view set-up; 0 when it is absent.
int AppInitViewObject(int a, int b, int c);
int GetAppArenaState();
// The pilot record of the main server kept while the pilot plays in the arena; null otherwise.
const CHARACTER_INFO* GetAppMainServerCharacter();
// The cause word of the last T_FC_CHARACTER_DEAD_NOTIFY for the own craft; 0 without one.
uint32_t GetAppLastDeathValue();
// The pilot record of the arena server while the pilot plays there; null otherwise.
const CHARACTER_INFO* GetAppArenaCharacter();
// T_FC_MOVE now, covering the move-time accumulator, which is then cleared; the position becomes
// the last sent position.
void AppSendMoveNow();
void AppSetLastSentPosition(const D3DVECTOR& position);
// Empties the lists of other players waiting for T_FC_CHARACTER_GET_OTHER_INFO and _MOVE.
void AppClearOtherRequests();
// Switches bits of the own body condition on or off where they are not so already, and reports
// the bits that changed (T_FC_CHARACTER_CHANGE_BODYCONDITION).
void AppSendChangeBodyCondition(uint32_t low, uint32_t high, int on);

// What the message boxes ask of the application.
// The flag the own craft reads: 1 while a message box is open.
void SetAppMessageBoxOpen(int open);
int IsAppMessageBoxOpen();
// Runs the chat word filter over the text in place; 1 when it found a word.
int AppFilterChatText(char* text);
// The name as shown to the player: without its server suffix on the arena server.
std::string GetAppDisplayName(const char* name);
