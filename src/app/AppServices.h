#pragma once
// What the engine and the world ask of the application, without the application's whole header
// (which grows with every message handler). Each answers as the application does, and as
// "nothing there" while no application exists (tools and tests of a single subsystem).

#include "platform/Types.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

struct IDirect3DDevice9;

IDirect3DDevice9* GetAppDevice();
HWND GetAppWindow();
// The back buffer's size; 0 x 0 without an application.
uint32_t GetAppBackBufferWidth();
uint32_t GetAppBackBufferHeight();
float GetAppFrameElapsedTime();
int GetAppGameState();
bool IsAppTextInputActive();
bool IsAppObserverStarting();
bool IsAppClosingSequence();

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

// The map's special-map flag, but 0 while the frame's device is lost.
uint8_t IsMapSpecialFlagSet(uint16_t map);

// What the world's units ask of the application.
class CSceneNode;
class CSoundManager;
class CMessageList;
// The node under which attached and free effect instances live; null without an application.
CSceneNode* GetAppEffectList();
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
bool AppIsFieldConnected();
void AppSendIMLogin();
void AppSendGameStart();
uint32_t GetAppAccountUniqueNumber();
