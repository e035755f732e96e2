#pragma once
// What the engine and the world ask of the application, without the application's whole header
// (which grows with every message handler). Each answers as the application does, and as
// "nothing there" while no application exists (tools and tests of a single subsystem).

#include "app/GameState.h"
#include "platform/Types.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

class CGlowEffect;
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
float GetAppFrameElapsedTime();
// The frame update's own measure (CClientApplication::GetElapsedTime) and the millisecond clock at
// the start of the last frame update; 0 without an application.
float GetAppElapsedTime();
DWORD GetAppLastFrameTime();
// The mouse point as the windows see it: mirrored in the field by the pointer options while the
// target HUD aims. Least form until the target HUD is built: it never aims, so the point stays.
void AdjustUiPosition(POINT& point);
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
// The joystick opened for the configured controller; null without one.
CJoystick* GetAppJoystickDevice();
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
// Switches bits of the own craft's body condition on (on 1) or off and tells the field server.
void AppSendChangeBodyCondition(uint32_t low, uint32_t high, int on);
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

// What the world's units ask of the application.
class CSceneNode;
class CSoundManager;
class CMessageList;
class CPilotModelSet;
class CUnitModelSet;
// The model sets that draw craft and pilots on foot; null without an application.
CUnitModelSet* GetAppUnitModelSet();
CPilotModelSet* GetAppPilotModelSet();
// The node under which attached and free effect instances live; null without an application.
CSceneNode* GetAppEffectList();
// The application's sound manager; null without an application.
CSoundManager* GetAppSoundManager();
bool IsAppCityMode();
// Frames per second; 30 without an application.
float GetAppFPS();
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
