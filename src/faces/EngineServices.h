#pragma once
// What the engine asks of the application: the device and frame it draws in, the game state, the
// fatal exit, and the shared effects, sounds and camera projection. The application binds its
// services for its own lifetime (app/AppServices.h); while none is bound (tools and tests of a
// single subsystem) each call below answers "nothing there".

#include "faces/GameState.h"
#include "platform/Types.h"

#include <cstdint>
#include <mutex>

class CGlowEffect;
class CSceneNode;
class CSoundManager;
class IDirect3DDevice9;

class IEngineServices
{
public:
    virtual IDirect3DDevice9* GetAppDevice() = 0;
    virtual float GetAppFrameElapsedTime() = 0;
    virtual int GetAppGameState() = 0;
    virtual bool IsAppTextInputActive() = 0;
    virtual bool IsAppObserverStarting() = 0;
    virtual bool IsAppClosingSequence() = 0;
    virtual int GetAppGraphicsClass() = 0;
    virtual std::recursive_mutex* GetAppLock() = 0;
    virtual void AppFatalExit(const char* text) = 0;
    virtual void AppReportResourceError(int kind) = 0;
    virtual bool AppHasFatalMessage() = 0;
    virtual void OnAppVoiceOverEnded() = 0;
    virtual CGlowEffect* GetAppGlowEffect() = 0;
    virtual int AppReportObjectDigest(int objectNumber) = 0;
    virtual void AppSetAlphaBlendStates(DWORD alpha) = 0;
    virtual void SetAppOwnCraftColourCount(int count) = 0;
    virtual int GetAppOwnCraftColourCount() = 0;
    virtual bool IsAppDeviceLost() = 0;
    virtual void SetAppSpecialMap(int32_t special) = 0;
    virtual int32_t GetAppSpecialMap() = 0;
    virtual float GetAppFPS() = 0;
    virtual bool IsAppCityMode() = 0;
    virtual CSceneNode* GetAppWorldEffectNode() = 0;
    virtual CSoundManager* GetAppSoundManager() = 0;
    virtual void AppPlaySoundByName(const char* name, float x, float y, float z, bool positioned) = 0;
    virtual void AppWorldToScreen(float x, float y, float z, int& screenX, int& screenY, int& screenZ) = 0;

protected:
    ~IEngineServices() = default;
};

namespace faces
{
IEngineServices* EngineServices();
// False, leaving the bound services in place, while others are bound.
bool Bind(IEngineServices& services);
void Unbind(IEngineServices& services);
} // namespace faces

IDirect3DDevice9* GetAppDevice();
float GetAppFrameElapsedTime();
int GetAppGameState();
bool IsAppTextInputActive();
bool IsAppObserverStarting();
bool IsAppClosingSequence();
// The graphics class (0, 1 or 2) the launcher gave; 2 without an application.
int GetAppGraphicsClass();
// The application's lock over the data cache, the scene's object lists and the map swap; null
// without an application.
std::recursive_mutex* GetAppLock();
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
// 0 without an application.
int GetAppOwnCraftColourCount();
// The map's special-map flag, but 0 while the frame's device is lost.
uint8_t IsMapSpecialFlagSet(uint16_t map);
// The application's copy of the terrain's special-map flag (1 on maps 1001 and 1002).
void SetAppSpecialMap(int32_t special);
// Set on the special maps; some community actions refuse there. 0 without an application.
int32_t GetAppSpecialMap();
// Frames per second of the last second; 30 without an application.
float GetAppFPS();
bool IsAppCityMode();
// The node whose children are the free-standing and attached effect instances; null without an
// application.
CSceneNode* GetAppWorldEffectNode();
// The sound archive's player; null without an application.
CSoundManager* GetAppSoundManager();
// Plays a sound of the sound archive by name once, at the position when positioned.
void AppPlaySoundByName(const char* name, float x, float y, float z, bool positioned);
// A world point projected to screen pixels and depth with the camera; zeros without one.
void AppWorldToScreen(float x, float y, float z, int& screenX, int& screenY, int& screenZ);
