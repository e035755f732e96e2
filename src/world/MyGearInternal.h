#pragma once
// What the own craft's sources share: the terrain tile under a point, the application's flags,
// the field message helpers, the colours of the craft's system lines and the numbers several of
// them read. Not for callers outside the world.

#include "faces/WorldServices.h"
#include "core/VectorMath.h"
#include "data/MapInfoHelpers.h"
#include "data/ParamFactor.h"
#include "engine/TerrainMap.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/MissionWindows.h"
#include "platform/D3DXMath.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

class CMapObject;
class CObjectModelMap;
class CScene;
class CUnit;
class CViewSource;
class IArenaOverlay;
class ITargetHud;
struct CRequest;
struct WEAPON_FIRE_STATE;

// A map effect: an area marked on the map around a unit for a time.
struct MAP_EFFECT
{
    CUnit* pUnit;
    D3DXVECTOR3 vPos;
    D3DXVECTOR3 vForward;
    D3DXVECTOR3 vUp;
    float fRemainingMs;
    int32_t EffectNumber;
};

// The parts of an event object of the terrain the craft acts on.
struct EVENT_OBJECT_VIEW
{
    D3DXVECTOR3 vPos;
    D3DXVECTOR3 vDirection;
    uint32_t EventId;
    int32_t LinkIndex;
    uint8_t Kind;
    int16_t Index;
};
EVENT_OBJECT_VIEW ViewEventObject(const CMapObject& object);

// 1 when the scene holds another player's craft of that client index.
int IsOtherGearPresent(uint16_t clientIndex);
// Clears a 7-byte packed date-time.
void ZeroDateTime(uint8_t* dateTime);

namespace mygear
{
constexpr uint32_t kColourSystem = 0xFFB4FF;
constexpr uint32_t kColourNotice = 0x00FFF6;
constexpr uint32_t kColourGreen = 0x00FF00;
constexpr float kTileScale = 0.025f; // tiles of 40 units
// The map kinds the craft treats apart (CScene::m_nMapKind).
constexpr uint8_t kMapKindSpecial = 0, kMapKindWarpCinema = 1;
// Below this level the pilot is a beginner and is shown the hints.
constexpr int kBeginnerLevel = 6;
// The distance of a ray test without a hit.
constexpr float kNoHit = 10000.0f;
// The cinema paths of the warp gates.
constexpr int32_t kGateCinema = 1000002, kSpecialGateCinema = 1000003, kCityLaunchCinema = 1000004;
// The pending launch action of a warp bought in the warp shop.
constexpr int32_t kShopWarpLaunch = 3;
// The engine's parameter kinds.
constexpr int kBoosterTimeBonus = 178, kCruiseBonus = 179, kMinimumBonus = 180, kBoostBonus = 181,
              kGroundBonus = 182;
// The last two 32-bit words of a parameter block carry the engine's enchantment values.
constexpr size_t kEngineWordsOffset = sizeof(PARAM_FACTOR) - 8;
// What a taxi step does (CMyGear::m_fTurnKind): one tile ahead, a turn on the spot, or the turn
// away from the map's edge.
constexpr float kTaxiStepAhead = 1.0f, kTaxiTurnLeft = 2.0f, kTaxiTurnRight = 3.0f;
constexpr float kEdgeTurnRight = 4.0f, kEdgeTurnLeft = 5.0f;

// The whole part, toward zero, as a tile index.
inline int TileIndexOf(float coordinate)
{
    return static_cast<int>(coordinate * kTileScale);
}

// The tile at (ix, iz) of the current map; null outside it or beyond the tiles it loaded, so an
// index kept from a bigger map reads nothing.
inline const TERRAIN_TILE* TileAt(int ix, int iz)
{
    const CTerrainMap* terrain = g_pTerrainMap;
    if (!terrain || !terrain->m_pTiles) return nullptr;
    const int width = terrain->GetWidth(), depth = terrain->GetDepth();
    if (ix < 0 || iz < 0 || ix >= width || iz >= depth) return nullptr;
    const int64_t index = int64_t(ix) * depth + iz;
    return index < terrain->m_nTileCount ? &terrain->m_pTiles[index] : nullptr;
}
inline const TERRAIN_TILE* TileUnder(float x, float z)
{
    return TileAt(TileIndexOf(x), TileIndexOf(z));
}
// Vertex (ix, iz), or null beyond the vertices the map loaded.
inline const TERRAIN_VERTEX* VertexAt(int ix, int iz)
{
    const CTerrainMap* terrain = g_pTerrainMap;
    if (!terrain || !terrain->m_pVertices || ix < 0 || iz < 0) return nullptr;
    const int depth = terrain->GetDepth();
    if (ix > terrain->GetWidth() || iz > depth) return nullptr;
    const int64_t index = int64_t(ix) * (depth + 1) + iz;
    return index < terrain->m_nVertexCount ? &terrain->m_pVertices[index] : nullptr;
}
// The first hit of a ray at the two triangles of tile (ix, iz); false without one.
bool HitTile(int ix, int iz, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, float& distance,
             D3DXVECTOR3* normal);

// What the engine reads of the own craft and the walking pilot; the craft binds it while it lives.
const CViewSource& OwnCraftViewSource();

// The application's craft flags, or flags nobody reads while no application exists.
APP_CRAFT_FLAGS& CraftFlags();
float FrameTime();
// The in-game main window and its message boxes; null outside the game.
IHudWindows* GameMain();
IMessageBoxes* GameBoxes();
// The target HUD and the arena overlay as the interface manager routes them; null without it.
ITargetHud* TargetHud();
IArenaOverlay* ArenaOverlay();
uint16_t CurrentMap();
bool IsTutorialRunning();
// The tutorial while it runs, else null.
ITutorial* RunningTutorial();

// A position coordinate as the messages carry it: truncated toward zero, then its low 16 bits.
inline int16_t Whole16(float value)
{
    return static_cast<int16_t>(static_cast<int32_t>(static_cast<int64_t>(value)));
}
inline int16_t Scaled16(float value)
{
    return Whole16(value * 1000.0f);
}
// A request built in net/ on the field connection: routed by its type, or written as a whole
// message on the connection of the server the client is on.
void SendRequest(const CRequest& request);
void WriteRequest(const CRequest& request);
void AddSystemLine(const char* text, uint32_t colour = kColourSystem);
void PlaySoundAt(int32_t number, const D3DXVECTOR3& position);
void StopSound(int32_t number);

// Row 0 to 3 of a matrix as a vector: side, up, direction, position of a world matrix.
inline D3DXVECTOR3 Row(const D3DXMATRIX& m, int row)
{
    return D3DXVECTOR3(m.m[row][0], m.m[row][1], m.m[row][2]);
}
inline void SetRow(D3DXMATRIX& m, int row, const D3DXVECTOR3& v)
{
    m.m[row][0] = v.x, m.m[row][1] = v.y, m.m[row][2] = v.z;
}
// The look-at matrix from the eye toward the point, as the ray tests of the map objects take it.
D3DXMATRIX LookAtLH(const D3DXVECTOR3& eye, const D3DXVECTOR3& at, const D3DXVECTOR3& up);
// The map objects of the scene; null without a scene.
CObjectModelMap* ObjectModels();

// Flight keys in DirectInput numbering.
constexpr int kKeyW = 0x11, kKeyS = 0x1F, kKeyA = 0x1E, kKeyD = 0x20, kKeyC = 0x2E, kKeySpace = 0x39;
constexpr int kKeyUp = 0xC8, kKeyDown = 0xD0, kKeyNumpad0 = 0x52, kKeyBackslash = 0x2B;
// Escape, F, and the digit keys 1 to 9 and 0 that follow the first in order.
constexpr int kKeyEscape = 0x01, kKeyF = 0x21, kKeyFirstDigit = 0x02;
// The key-map actions of the two roll taps (CMyGear::RollTap).
constexpr int kActionRollLeft = 30, kActionRollRight = 32;
// A key or the joystick control bound to it.
inline bool KeyHeld(int key)
{
    return AppIsKeyDown(key) != 0;
}
// The keyboard alone.
bool KeyboardHeld(int key);
// Maps on which a landed craft cannot lift off.
inline bool IsNoTakeoffMap(uint16_t map)
{
    return IsCityMap(map);
}
// The lesson of a running tutorial, or -1 while none runs.
int TutorialLesson();
// The own character's number; 0 without a craft.
uint32_t OwnCharacterNumber();
// Ends the burst in progress of a weapon.
void ResetBurst(WEAPON_FIRE_STATE& fire);
// The carried weight over the cargo capacity; 0 without a capacity.
float CargoRatio(const CHARACTER_INFO& character);
} // namespace mygear
