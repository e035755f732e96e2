/*
 * Gives the own craft's sources short access to the terrain, the application, the interface, the
 * scene and the field connection. Many of the helpers read a global that may be absent and then
 * answer null, 0, false or -1, or do nothing, so callers test the result instead of the global.
 * The tutorial queries share one test of whether the tutorial runs. Apart from the fallback craft
 * flags, nothing here keeps state between calls.
 */
#include "world/MyGearInternal.h"

#include "faces/EngineServices.h"
#include "faces/InterfaceManager.h"
#include "faces/UiServices.h"
#include "data/GameRules.h"
#include "data/ItemStore.h"
#include "engine/Keyboard.h"
#include "engine/ObjectModelMap.h"
#include "world/Scene.h"
#include "engine/SoundManager.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "ui/MessageList.h"
#include "world/MyGear.h"

#include <vector>

namespace mygear
{
bool HitTile(int ix, int iz, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, float& distance,
             D3DXVECTOR3* normal)
{
    const TERRAIN_VERTEX* v00 = VertexAt(ix, iz);
    const TERRAIN_VERTEX* v01 = VertexAt(ix, iz + 1);
    const TERRAIN_VERTEX* v10 = VertexAt(ix + 1, iz);
    const TERRAIN_VERTEX* v11 = VertexAt(ix + 1, iz + 1);
    // A tile on the map's edge or beyond the loaded data lacks a corner or its record and counts
    // as no hit.
    if (!TileAt(ix, iz) || !v00 || !v01 || !v10 || !v11) return false;
    // First (v00, v01, v10), then (v01, v10, v11); the normal is (C - A) x (B - C), turned up:
    // on the first triangle that product points into the ground, and a height field has no
    // surface facing down.
    const D3DXVECTOR3 triangles[2][3] = {
        {D3DXVECTOR3(v00->Position), D3DXVECTOR3(v01->Position), D3DXVECTOR3(v10->Position)},
        {D3DXVECTOR3(v01->Position), D3DXVECTOR3(v10->Position), D3DXVECTOR3(v11->Position)}};
    // The first triangle hit ends the search, so distance and normal belong to the same triangle.
    for (const auto& t : triangles)
    {
        if (!CTerrainMap::IntersectTriangle(origin, direction, t[0], t[1], t[2], &distance)) continue;
        if (normal)
        {
            *normal = Normalized(Cross(t[2] - t[0], t[1] - t[2]));
            // On a flat 40-unit tile the first triangle gives (40,0,0) x (-40,0,40), whose y is
            // -1600, and is flipped; the second gives +1600 and stays.
            if (normal->y < 0.0f) *normal = -*normal;
        }
        return true;
    }
    return false;
}

APP_CRAFT_FLAGS& CraftFlags()
{
    // Callers get a reference they can write to at any time; what lands in the fallback stays
    // there and is not carried over to the application's flags.
    static APP_CRAFT_FLAGS detached;
    APP_CRAFT_FLAGS* flags = GetAppCraftFlags();
    return flags ? *flags : detached;
}

float FrameTime()
{
    return GetAppFrameElapsedTime();
}

IHudWindows* GameMain()
{
    return faces::Hud();
}

IMessageBoxes* GameBoxes()
{
    return faces::Window<&IHudWindows::MessageBoxes>();
}

ITargetHud* TargetHud()
{
    const IInterfaceManager* ui = faces::InterfaceManager();
    return ui ? ui->GetTargetHud() : nullptr;
}

IArenaOverlay* ArenaOverlay()
{
    const IInterfaceManager* ui = faces::InterfaceManager();
    return ui ? ui->GetArenaOverlay() : nullptr;
}

uint16_t CurrentMap()
{
    return g_pMyGear ? g_pMyGear->Pilot().MapIndex() : 0;
}

ITutorial* RunningTutorial()
{
    ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>();
    // The window can exist while no lesson is being played, so its presence alone is not enough.
    return tutorial && tutorial->IsRunning() ? tutorial : nullptr;
}

bool IsTutorialRunning()
{
    return mygear::RunningTutorial() != nullptr;
}

void SendRequest(const CRequest& request)
{
    FieldRequests::Send(g_pFieldSocketManager, request);
}

void WriteRequest(const CRequest& request)
{
    FieldRequests::Write(g_pFieldSocketManager, request);
}

void AddSystemLine(const char* text, uint32_t colour)
{
    AppAddMessage(text, colour, MESSAGE_TYPE_SYSTEM);
}

void PlaySoundAt(int32_t number, const D3DXVECTOR3& position)
{
    if (CSoundManager* sound = GetAppSoundManager()) sound->PlayEffectSound(number, position, TRUE);
}

void StopSound(int32_t number)
{
    if (CSoundManager* sound = GetAppSoundManager()) sound->StopSound(number);
}

D3DXMATRIX LookAtLH(const D3DXVECTOR3& eye, const D3DXVECTOR3& at, const D3DXVECTOR3& up)
{
    D3DXMATRIX view;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    return view;
}

CObjectModelMap* ObjectModels()
{
    // The scene keeps ownership; use the pointer at once and do not store it beyond the scene's
    // life.
    return g_pScene ? g_pScene->m_pObjectModelMap.get() : nullptr;
}

bool KeyboardHeld(int key)
{
    const CKeyboard* keyboard = GetAppKeyboard();
    return keyboard && keyboard->IsKeyDown(key);
}

int TutorialLesson()
{
    const ITutorial* tutorial = mygear::RunningTutorial();
    // Lesson 0 counts as a running tutorial, hence -1 for none; callers test for >= 0.
    return tutorial ? tutorial->GetLesson() : -1;
}

uint32_t OwnCharacterNumber()
{
    return g_pMyGear ? g_pMyGear->Pilot().CharacterUniqueNumber() : 0;
}

void ResetBurst(WEAPON_FIRE_STATE& fire)
{
    fire.nBurstLeft = 0;
    fire.fInterval = 0.0f;
}

float CargoRatio(const CHARACTER_INFO& character)
{
    const float capacity = CalcCargoCapacity(character);
    // Written as a negated comparison so that a NaN capacity is refused along with zero and
    // negative ones. The ratio is not capped: a weight of 150 over a capacity of 100 gives 1.5.
    if (!(capacity > 0.0f) || !g_pItemStore) return 0.0f;
    return g_pItemStore->GetEquippedWeight() / capacity;
}
} // namespace mygear
