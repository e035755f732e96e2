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

class IDirect3DDevice9;
class CSceneNode;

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

// What the effects ask of the application.
// The frame rate of the last second; 0 without an application.
float GetAppFPS();
// The launcher's graphics class, 0 to 2; 2 without an application.
int32_t GetAppGraphicsClass();
bool IsAppCityMode();
// The node whose children are the free-standing effect instances; null without an application.
CSceneNode* GetAppWorldEffectNode();
// The blend states that draw a translucent owner at the alpha (0 to 255).
void AppSetAlphaBlendStates(uint32_t alpha);
// Plays a sound of the sound archive by name once, at the position when positioned.
void AppPlaySoundByName(const char* name, float x, float y, float z, bool positioned);
