#pragma once
// The map the world is shown on: its terrain, sky, sun and map-object models, the map objects
// considered, drawn and collided with this frame, the water, and the fog, light and weather state.
// It draws what it is handed and reads the own craft through the view record only; the world's
// scene (CScene) is this map scene with the units on it.

#include "core/SceneNode.h"
#include "engine/TerrainMap.h"
#include "platform/D3D9Constants.h"
#include "platform/D3DTypes.h"
#include "platform/D3DXMath.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CCinemaPath;
class CConditionEffectSet;
class CFrustum;
class CGameData;
class CLensFlare;
class CMapObject;
class CMonsterModelMap;
class CObjectModelMap;
class CSkyObject;
class CSunObject;
class CWeatherStreaks;
class IDirect3DTexture9;
struct MAP_LIST_RECORD;

class CMapScene;
inline CMapScene* g_pMapScene = nullptr;

class CMapScene : public CSceneNode
{
public:
    CMapScene();
    ~CMapScene() override;

    // Creates the model maps, lens flare, streaks, sky and frustum, and opens the cinema archive.
    HRESULT InitDeviceObjects() override;
    // In the map states restores the terrain, sky and map resources (and in the field and shop
    // states drives the fog again); then makes the water's bump texture: E_FAIL when it cannot be
    // made.
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    // Closes the cinema archive and lets go of the terrain's and the water's device objects.
    HRESULT DeleteDeviceObjects() override;

    // Map change (MapSceneChange.cpp), run by the map-loading job: 1, or 0 when the map list has
    // no record of the own craft's map (a terrain that fails to load is not a failure: the scene
    // then runs without one).
    BOOL ChangeMap();
    void PrepareFirstMap();
    void RestoreMapResources();
    // Everything that holds device objects of the map lets go of them.
    void InvalidateMapResources();
    // The current map is loaded and may be played on.
    BOOL IsMapReady() const { return m_bMapReady; }

    // Map-object visibility and searches (MapSceneVisibility.cpp, MapSceneQueries.cpp).
    void UpdateVisibleObjects();
    void CollectNearbyObjects();
    void CollectNearObjects(int quadrant);
    // 1 to 4: which 320-unit half of its block the own craft is in, along x and z.
    int GetOwnQuadrant() const;
    CMapObject* FindNearestSpecialObject(float x, float y, float z, float limit) const;
    CMapObject* FindNearestEventObject(float x, float y, float z, int index) const;
    CMapObject* FindLastEventObjectOfKind1() const;
    CMapObject* FindEventObject(int index) const;
    CMapObject* FindEventObjectOfKind(int kind, bool pickRandom) const;
    CMapObject* FindEventObjectNear(int kind, float x, float y, float z, float limit) const;
    // The event object of the kind nearest the point, within the event search reach.
    CMapObject* FindNearestEventObjectOfKind(int kind, float x, float y, float z) const;
    CMapObject* FindMapObjectNear(int32_t number, float x, float y, float z) const;
    void SetMapObjectState(int32_t number, uint32_t low, uint32_t high);
    // Whether a solid visible map object, or the ground, lies on the line between two points.
    // The line's view is made with the up vector given (another when it lies along the line).
    bool IsLineBlockedByObjects(const D3DVECTOR& from, const D3DVECTOR& to, const D3DVECTOR& up) const;
    bool IsLineBlockedByTerrain(const D3DVECTOR& from, const D3DVECTOR& to) const;

    // The water surface (MapSceneWater.cpp): the map objects of the water pass, then the water
    // cells ahead of the camera. Skipped without a water texture or water buffers.
    void RenderWater();
    // du, dv of each of the 256 columns of the bump texture (all rows are equal).
    static void ComputeBumpTexels(int8_t (&texels)[256][2]);

    // Lights, fog and weather (MapSceneLighting.cpp).
    // Fills the four lights and sets them on the device; which lights are on is left alone.
    void SetupLight();
    // The 4-hour day: light 0's colours and direction, the fog colour, daylight and night flag.
    void UpdateDayLight();
    // While the fog is driven: moves the fog range towards the weather's, spawns rain and snow,
    // and sets the fog states.
    void UpdateFog();
    // Whether the weather lets the sun show: it is ticked and its effects drawn only then.
    bool WeatherShowsSun() const;
    void SetFog(D3DCOLOR colour, float start, float end)
    {
        m_dwFogColor = colour;
        m_fMapFogStart = start;
        m_fMapFogEnd = end;
    }
    // Adds 0.05 per step to light 0's ambient colour, each component at most 1.
    void BrightenAmbient(int steps);
    void SetHeightLimit(int32_t limit) { m_nHeightLimit = limit; }

    // The cinema archive ".\Res-Tex\cinema.tex" (MapSceneCinema.cpp).
    void OpenCinemaArchive();
    void CloseCinemaArchive();
    // A path loaded from the archive entry of the name (fromArchive non-zero; null when the entry
    // is missing), or an empty path.
    CCinemaPath* CreateCinemaPath(const char* name, int32_t fromArchive);

    // The camera's view of the scene: whether the character-select scene is shown. Nothing sets it:
    // the select scene places the camera itself every frame.
    BOOL IsSelectScreenView() const { return m_bSelectScreenView; }
    BOOL m_bSelectScreenView = FALSE;

    std::unique_ptr<CFrustum> m_pFrustum;
    std::unique_ptr<CTerrainMap> m_pTerrain; // null while no map is loaded
    std::unique_ptr<CObjectModelMap> m_pObjectModelMap;
    std::unique_ptr<CMonsterModelMap> m_pMonsterModelMap;
    std::unique_ptr<CSkyObject> m_pSky;
    D3DCOLOR m_dwFogColor = 0; // also the frame's background colour
    float m_fMapFogStart = 1900.0f;
    float m_fMapFogEnd = 2500.0f;
    float m_fFogStart = 1900.0f;
    float m_fViewRange = 2500.0f; // the current fog end, also the range of culling and water
    float m_fFogFromStart = 0.0f;
    float m_fFogFromEnd = 0.0f;
    // Light 0 the sun or moon, light 1 the light that follows the own craft.
    D3DLIGHT9 m_Lights[4] = {LightOfType(D3DLIGHT_DIRECTIONAL), LightOfType(D3DLIGHT_SPOT),
                             LightOfType(D3DLIGHT_DIRECTIONAL), LightOfType(D3DLIGHT_DIRECTIONAL)};
    int32_t m_bNight = 0;
    BOOL m_bLightMode = FALSE; // 1: the craft's light shines on special maps too
    std::unique_ptr<CLensFlare> m_pLensFlare;
    std::unique_ptr<CSunObject> m_pSun; // made by the first map's preparation, kept for the run
    int32_t m_bFirstMap = 1;
    std::unique_ptr<CWeatherStreaks> m_pWeatherStreaks;
    std::unique_ptr<CSceneNode> m_pWeatherObjects;
    uint8_t m_nWeather = 0;
    uint32_t m_dwClockBase = 0;
    uint32_t m_dwClockSeconds = 0;
    uint8_t m_nMapKind = 0; // 0 on map "0100", 3 elsewhere
    // The map change sets the city byte from the map's number; the map-loaded step reads it and
    // sets the other two.
    uint8_t m_bCityMap = 0;                    // the current map is a city
    uint8_t m_byEntryVariant = 0;              // the map variant the entry word names
    uint8_t m_bArrived = 0;                    // the pilot arrived by a map entry rather than a reconnect
    std::vector<CMapObject*> m_Candidates;     // near enough to be considered; ticked every frame
    std::vector<CMapObject*> m_VisibleObjects; // drawn this frame, farthest first
    std::vector<CMapObject*> m_NearObjects;    // within 320 of the own craft
    int32_t m_nHeightLimit = 1600;             // the own craft's ceiling above the water level
    int32_t m_bFogTransition = 1;
    float m_fFogTimer = 0.0f;
    float m_fDaylight = 1.0f;
    float m_fWeatherSpawnTimer = 0.0f; // paces the rain and snow spawns
    // Effect sets of translucent owners with their alpha, handed to the effect manager.
    std::vector<std::pair<CConditionEffectSet*, uint8_t>> m_FadePairs;
    std::unique_ptr<CGameData> m_pCinemaArchive;
    IDirect3DTexture9* m_pBumpTexture = nullptr;
    BOOL m_bMapReady = FALSE;

protected:
    // The map change found the new map's record: what the world files by position is laid out
    // again for it, before the lock is taken.
    virtual void OnMapChanging(const MAP_LIST_RECORD& record);
    // The first map's preparation, under the application lock: the world makes its lists of
    // field objects.
    virtual void PrepareFieldObjectLists();
    // The day tells whether the own craft flies by night; the world keeps its body condition.
    virtual void SetOwnNightCondition(bool night);
    HRESULT CreateBumpTexture();
    void ReleaseBumpTexture();
    void ClearObjectLists();

private:
    static D3DLIGHT9 LightOfType(uint32_t type)
    {
        D3DLIGHT9 light{};
        light.Type = type;
        return light;
    }
    void CollectCandidates(float radius);
};

// The scene's fog colour and range from the map's definition: its first (day) or second set.
void ApplyMapFog(uint16_t map, bool firstSet);
