// The map scene's life: the objects it makes for the run and what it lets go of at its end.
#include "engine/MapScene.h"

#include "core/GlobalClaim.h"
#include "faces/EngineServices.h"
#include "faces/GameState.h"
#include "data/GameData.h"
#include "engine/Frustum.h"
#include "engine/LensFlare.h"
#include "engine/MonsterModelMap.h"
#include "engine/ObjectModelMap.h"
#include "engine/SkyObject.h"
#include "engine/SunObject.h"
#include "engine/WeatherStreaks.h"

CMapScene::CMapScene()
{
    // Map objects reach the model map, lights and fog range through this global.
    ClaimGlobal(g_pMapScene, this, "g_pMapScene");
}

CMapScene::~CMapScene()
{
    // The object lists hold plain pointers, so they are emptied before the terrain goes. The
    // global is given up last and still names this scene while the terrain is destroyed.
    ReleaseBumpTexture();
    ClearObjectLists();
    m_pTerrain.reset();
    ReleaseGlobal(g_pMapScene, this);
}

// A repeated call replaces each object and destroys the one before it. The terrain and the sun are
// not made here.
HRESULT CMapScene::InitDeviceObjects()
{
    m_pObjectModelMap = std::make_unique<CObjectModelMap>();
    m_pMonsterModelMap = std::make_unique<CMonsterModelMap>();
    m_pLensFlare = std::make_unique<CLensFlare>();
    m_pWeatherStreaks = std::make_unique<CWeatherStreaks>();
    m_pSky = std::make_unique<CSkyObject>();
    m_pFrustum = std::make_unique<CFrustum>();
    OpenCinemaArchive();
    return S_OK;
}

HRESULT CMapScene::RestoreDeviceObjects()
{
    const int state = GetAppGameState();
    if (IsMapGameState(state))
    {
        if (m_pTerrain) m_pTerrain->RestoreDeviceObjects();
        if (m_pSky) m_pSky->RestoreDeviceObjects();
        RestoreMapResources();
        if (state == GAME_STATE_FIELD || state == GAME_STATE_SHOP) m_bFogTransition = 1;
    }
    // Only the bump texture decides the result; what the terrain and the sky return is ignored.
    return CreateBumpTexture();
}

HRESULT CMapScene::InvalidateDeviceObjects()
{
    if (IsMapGameState(GetAppGameState())) InvalidateMapResources();
    // The pairs point to effect sets they do not own, so they are dropped in every game state.
    m_FadePairs.clear();
    ReleaseBumpTexture();
    return S_OK;
}

HRESULT CMapScene::DeleteDeviceObjects()
{
    CloseCinemaArchive();
    // The terrain itself stays until the next map change replaces it.
    if (m_pTerrain) m_pTerrain->DeleteDeviceObjects();
    ReleaseBumpTexture();
    return S_OK;
}

// These three hooks do nothing by default; a derived scene overrides them.
void CMapScene::OnMapChanging(const MAP_LIST_RECORD&) {}

void CMapScene::PrepareFieldObjectLists() {}

void CMapScene::SetOwnNightCondition(bool) {}
