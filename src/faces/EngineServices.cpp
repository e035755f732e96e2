/*
 * Forwards the engine's free-function calls to whichever IEngineServices object is bound at that
 * moment. Each call reads the slot afresh, so binding or unbinding takes effect on the next call.
 * With nothing bound, calls that return nothing do nothing and the others answer with a fixed
 * fallback. Two calls differ: the privileged notice goes through the HUD family's slot, and the
 * map flag is still looked up.
 */
#include "faces/EngineServices.h"

#include "data/MapInfoHelpers.h"
#include "faces/Faces.h"
#include "faces/FaceSlot.h"
#include "faces/HudWindows.h"

namespace faces
{
IEngineServices* EngineServices()
{
    return detail::BoundSlot<IEngineServices>();
}
// Binding the object that is already bound succeeds again; only a different object is refused. The
// slot keeps a bare pointer and owns nothing, so the object must be unbound before it is
// destroyed.
bool Bind(IEngineServices& services)
{
    return detail::BindSlot(services, "engine services");
}
void Unbind(IEngineServices& services)
{
    detail::UnbindSlot(services);
}
} // namespace faces

IDirect3DDevice9* GetAppDevice()
{
    IEngineServices* app = faces::EngineServices();
    return app ? app->GetAppDevice() : nullptr;
}

float GetAppFrameElapsedTime()
{
    IEngineServices* app = faces::EngineServices();
    return app ? app->GetAppFrameElapsedTime() : 0.0f;
}

// The fallback 0 lies below every GAME_STATE value, so IsMapGameState(0) is false: 0 is less than
// GAME_STATE_LOADING (6).
int GetAppGameState()
{
    IEngineServices* app = faces::EngineServices();
    return app ? app->GetAppGameState() : 0;
}

bool IsAppTextInputActive()
{
    IEngineServices* app = faces::EngineServices();
    return app ? app->IsAppTextInputActive() : false;
}

bool IsAppObserverStarting()
{
    IEngineServices* app = faces::EngineServices();
    return app ? app->IsAppObserverStarting() : false;
}

bool IsAppClosingSequence()
{
    IEngineServices* app = faces::EngineServices();
    return app ? app->IsAppClosingSequence() : false;
}

int GetAppGraphicsClass()
{
    IEngineServices* app = faces::EngineServices();
    return app ? app->GetAppGraphicsClass() : 2;
}

// Callers must test the pointer before locking, as there is no substitute mutex.
std::recursive_mutex* GetAppLock()
{
    IEngineServices* app = faces::EngineServices();
    return app ? app->GetAppLock() : nullptr;
}

// Without bound services this simply returns, so the code after the call still runs.
void AppFatalExit(const char* text)
{
    if (IEngineServices* app = faces::EngineServices()) app->AppFatalExit(text);
}

void AppReportResourceError(int kind)
{
    if (IEngineServices* app = faces::EngineServices()) app->AppReportResourceError(kind);
}

bool AppHasFatalMessage()
{
    IEngineServices* app = faces::EngineServices();
    return app ? app->AppHasFatalMessage() : false;
}

void OnAppVoiceOverEnded()
{
    if (IEngineServices* app = faces::EngineServices()) app->OnAppVoiceOverEnded();
}

CGlowEffect* GetAppGlowEffect()
{
    IEngineServices* app = faces::EngineServices();
    return app ? app->GetAppGlowEffect() : nullptr;
}

int AppReportObjectDigest(int objectNumber)
{
    IEngineServices* app = faces::EngineServices();
    return app ? app->AppReportObjectDigest(objectNumber) : 0;
}

void AppSetAlphaBlendStates(DWORD alpha)
{
    if (IEngineServices* app = faces::EngineServices()) app->AppSetAlphaBlendStates(alpha);
}

void SetAppOwnCraftColourCount(int count)
{
    if (IEngineServices* app = faces::EngineServices()) app->SetAppOwnCraftColourCount(count);
}

int GetAppOwnCraftColourCount()
{
    IEngineServices* app = faces::EngineServices();
    return app ? app->GetAppOwnCraftColourCount() : 0;
}

void SetAppSpecialMap(int32_t special)
{
    if (IEngineServices* app = faces::EngineServices()) app->SetAppSpecialMap(special);
}

int32_t GetAppSpecialMap()
{
    IEngineServices* app = faces::EngineServices();
    return app ? app->GetAppSpecialMap() : 0;
}

// The fallback is not zero, so dividing by it stays finite: 1 / 30 gives about 0.033 seconds a
// frame.
float GetAppFPS()
{
    IEngineServices* app = faces::EngineServices();
    return app ? app->GetAppFPS() : 30.0f;
}

bool IsAppCityMode()
{
    IEngineServices* app = faces::EngineServices();
    return app ? app->IsAppCityMode() : false;
}

CSceneNode* GetAppWorldEffectNode()
{
    IEngineServices* app = faces::EngineServices();
    return app ? app->GetAppWorldEffectNode() : nullptr;
}

void AppPlaySoundByName(const char* name, float x, float y, float z, bool positioned)
{
    if (IEngineServices* app = faces::EngineServices()) app->AppPlaySoundByName(name, x, y, z, positioned);
}

CSoundManager* GetAppSoundManager()
{
    IEngineServices* app = faces::EngineServices();
    return app ? app->GetAppSoundManager() : nullptr;
}

void AppShowPrivilegedNotice(const char* text, DWORD colour, int kind)
{
    if (IHudWindows* main = faces::Hud()) main->ShowPrivilegedNotice(text, colour, kind);
}

uint8_t IsMapSpecialFlagSet(uint16_t map)
{
    IEngineServices* app = faces::EngineServices();
    // Only a bound application that reports a lost device forces 0. With none bound the test fails
    // and the lookup below still answers.
    if (app && app->IsAppDeviceLost()) return 0;
    return GetMapSpecialFlag(map);
}

void AppWorldToScreen(float x, float y, float z, int& screenX, int& screenY, int& screenZ)
{
    // Zeroed before the call, so the three outputs are defined even when no services are bound to
    // write them.
    screenX = screenY = screenZ = 0;
    if (IEngineServices* app = faces::EngineServices()) app->AppWorldToScreen(x, y, z, screenX, screenY, screenZ);
}
