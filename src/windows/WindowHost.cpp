/*
 * Forwards small requests of the windows to the application services, the interface manager and
 * the own craft. The interface manager, the sound manager and the craft are looked up and tested
 * for null at each call, so these functions can be called while one of them does not exist.
 */
#include "windows/WindowHost.h"

#include "data/MapInfoHelpers.h"
#include "engine/SoundManager.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "interface/Interface.h"
#include "world/MyGear.h"

namespace windowhost
{
int ScreenWidth()
{
    return static_cast<int>(GetAppBackBufferWidth());
}

int ScreenHeight()
{
    return static_cast<int>(GetAppBackBufferHeight());
}

void BringToFront(int layer)
{
    if (g_pInterface) g_pInterface->BringToFront(layer);
}

void PlaySoundAtOwnCraft(int number)
{
    CSoundManager* sound = GetAppSoundManager();
    if (!sound) return;
    const D3DVECTOR at = g_pMyGear ? D3DVECTOR{g_pMyGear->GetPosition().x, g_pMyGear->GetPosition().y, g_pMyGear->GetPosition().z}
                                   : D3DVECTOR{0.0f, 0.0f, 0.0f};
    sound->PlayEffectSound(number, at, TRUE);
}

bool OwnCraftOnCityMap()
{
    return g_pMyGear && IsCityMap(g_pMyGear->Pilot().MapIndex());
}
} // namespace windowhost
