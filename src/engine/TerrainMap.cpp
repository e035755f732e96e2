/*
 * Builds a map's terrain from its list record and archives and sorts the placed objects into
 * lists. The constructor sizes the arrays and the block grid; InitDeviceObjects then finds the
 * archives and passes the entry bytes to LoadData. That copies vertices and tiles, clears water
 * flags on dry tiles, files the objects and marks the wet cells, in an order where each step uses
 * the one before. Width and depth are clamped to zero in the same way throughout, which keeps
 * array sizes and file limits in step.
 */
#include "engine/TerrainMap.h"

#include "core/GlobalClaim.h"
#include "data/ResourcePaths.h"
#include "faces/WarWindows.h"
#include "faces/EngineServices.h"
#include "data/ResourceStrings.h"
#include "data/GameData.h"
#include "data/InfoCache.h"
#include "data/MapInfoHelpers.h"
#include "engine/MapObject.h"
#include "engine/MonsterModelMap.h"
#include "engine/ObjectModelMap.h"
#include "engine/ViewRecord.h"
#include "engine/TerrainQuadTree.h"
#include "ui/UIImage.h"
#include "engine/MapScene.h"
#include "platform/D3D9.h"
#include "platform/DebugOut.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MissionWindows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{

constexpr int kSpecialMaps[] = {1001, 1002};
constexpr uint16_t kTutorialMap = 8001;
constexpr int32_t kTutorialGates[] = {3107400, 3107500};
constexpr uint8_t kKindGate = 2;
constexpr int32_t kEventKindDuplicate = 9;
constexpr uint8_t kKindWaterPass = 9;
constexpr uint8_t kKindEventTwin = 7;

bool IsWideKind(uint8_t kind)
{
    return kind == 1 || kind == 2 || kind == 3 || kind == 4 || kind == 10;
}

// The path of "<number>.<ext>" in the map folder; empty when the folder has none.
std::string MapFolderPath(int number, const char* extension)
{
    // The number is padded to four digits: 7 with "dat" gives "0007.dat".
    char name[32];
    std::snprintf(name, sizeof(name), "%04d.%s", number, extension);
    std::string path;
    GetResourcePath(path, IDS_FOLDER_MAP, name);
    return path;
}

// Logs which entry was bad and why, raises the fatal message, and returns E_FAIL so that LoadData
// can pass it straight on.
HRESULT FailDamagedData(const char* entry, TERRAIN_FILE_RESULT result)
{
    DbgOut("terrain entry %s: %s\n", entry, GetTerrainFileResultName(result));
    AppFatalExit(TERRAIN_DATA_FAILED_TEXT);
    return E_FAIL;
}

} // namespace

CTerrainMap::CTerrainMap(MAP_LIST_RECORD record) : m_MapRecord(record)
{
    const int width = std::max<int>(m_MapRecord.Width, 0);
    const int depth = std::max<int>(m_MapRecord.Depth, 0);
    if (g_pInfoCache) m_pMapInfo = g_pInfoCache->GetMapInfo(GetViewMapIndex());
    m_fExtentX = static_cast<float>(m_MapRecord.Width) * TERRAIN_TILE_SIZE;
    m_fExtentZ = static_cast<float>(m_MapRecord.Depth) * TERRAIN_TILE_SIZE;
    // Only whole blocks count: the cast drops a remainder at the far edge. Objects standing in
    // that strip have no block, and FileObject puts them in the wide list.
    m_nBlocksX = std::max(0, static_cast<int32_t>(m_fExtentX / TERRAIN_BLOCK_SIZE));
    m_nBlocksZ = std::max(0, static_cast<int32_t>(m_fExtentZ / TERRAIN_BLOCK_SIZE));
    // make_unique zeroes the array, so tiles the file does not supply stay without water.
    m_pTiles = std::make_unique<TERRAIN_TILE[]>(static_cast<size_t>(width) * depth);
    // One more corner than tiles along each side: 4 x 3 tiles need 5 x 4 = 20 vertices.
    m_pVertexArray = std::make_unique<TERRAIN_VERTEX[]>(static_cast<size_t>(width + 1) * (depth + 1));
    m_pVertices = m_pVertexArray.get();
    // A cell covers 2 x 2 tiles. With an odd side the last line of tiles belongs to no cell.
    m_pWaterCells.assign(static_cast<size_t>(width / 2) * (depth / 2), 0);
    m_pWideObjects = std::make_unique<CSceneNode>();
    m_pWaterPassObjects = std::make_unique<CSceneNode>();
    m_pEventObjects = std::make_unique<CSceneNode>();
    m_pEventTwins = std::make_unique<CSceneNode>();
    ClaimGlobal(g_pTerrainMap, this, "g_pTerrainMap");
}

CTerrainMap::~CTerrainMap()
{
    // The map objects and the quadtree read the terrain while they go.
    m_pQuadTree.reset();
    for (CSceneNode* list : {m_pEventObjects.get(), m_pWideObjects.get(), m_pWaterPassObjects.get(),
                             m_pEventTwins.get()})
        if (list) list->DeleteDeviceObjects();
    m_pEventObjects.reset();
    m_pWideObjects.reset();
    m_pWaterPassObjects.reset();
    m_pEventTwins.reset();
    m_ppBlocks.reset();
    // Others may still hold the pointer during the swap; the next terrain replaces it.
    ReleaseGlobal(g_pTerrainMap, this);
    ReleaseWaterBuffers();
    ReleaseMapImages();
    // DeleteDeviceObjects nulls these pointers when it releases them, so a terrain that went
    // through it releases nothing twice here.
    for (IDirect3DResource9* resource :
         std::initializer_list<IDirect3DResource9*>{m_pWaterVB, m_pWaterTexture, m_pDetailTexture})
        if (resource) resource->Release();
}

// Loads everything the map needs, in dependent order. On flagged maps a ground archive that is not
// found fails the call, while one that is found but does not open only turns ground drawing off.
// The data archive is required on every map: without it the call fails.
HRESULT CTerrainMap::InitDeviceObjects()
{
    const uint16_t current = GetViewMapIndex();
    const MAP_INFO* info = m_pMapInfo;
    if (IsMapSpecialFlagSet(current))
    {
        const std::string path = MapFolderPath(info ? info->TerrainArchive : 0, "map");
        if (path.empty()) return E_FAIL;
        m_pTerrainArchive = std::make_unique<CGameData>();
        // A missing archive only costs the ground drawing.
        if (!m_pTerrainArchive->SetFile(path.c_str(), 0, nullptr, 0, 1)) m_pTerrainArchive.reset();
    }

    if (FAILED(LoadMapTextures(info ? info->TerrainTextureArchive : 0, info ? info->MapNum : 0, current)))
        return E_FAIL;

    m_nMapNumber = current;
    if (faces::Hud())
        if (IWarWindows* war = faces::War()) war->NotifyMapLoaded(current);
    if (IMissionWindows* missions = faces::Missions()) missions->ResetMissionSelection();
    // This is a fixed list of map numbers, separate from the special flag tested above.
    m_nSpecialMap =
        std::find(std::begin(kSpecialMaps), std::end(kSpecialMaps), current) != std::end(kSpecialMaps);
    SetAppSpecialMap(m_nSpecialMap);
    if (g_pMapScene && info) g_pMapScene->SetHeightLimit(info->HeightLimit);

    // Zero in the map info, or no info at all, means the map's own number. Map 1500 with archive 0
    // reads 1500.dat; with archive 1400 it reads 1400.dat, so maps can share one file. The entry
    // name below follows the same rule.
    const int dataNumber = info && info->TerrainDataArchive ? info->TerrainDataArchive : current;
    const std::string dataPath = MapFolderPath(dataNumber, "dat");
    if (dataPath.empty()) return E_FAIL;
    m_pDataArchive = std::make_unique<CGameData>();
    if (!m_pDataArchive->SetFile(dataPath.c_str(), 0, nullptr, 0, 1))
    {
        m_pDataArchive.reset();
        AppFatalExit(TERRAIN_DATA_FAILED_TEXT);
        return E_FAIL;
    }

    char entryName[16];
    std::snprintf(entryName, sizeof(entryName), "%04d",
                  info && info->TerrainDataEntry ? info->TerrainDataEntry : current);
    // Declared outside the blocks because LoadData receives pointers to them. A null pointer means
    // the entry is absent; a span with no bytes means it is present but empty, which is reported
    // as truncated.
    std::span<const uint8_t> terrainBytes, areaBytes;
    const std::span<const uint8_t>* terrainEntry = nullptr;
    const std::span<const uint8_t>* areaEntry = nullptr;
    if (const CGameDataEntry* entry = m_pDataArchive->Find(entryName))
    {
        terrainBytes = {reinterpret_cast<const uint8_t*>(entry->GetData()), entry->GetSize()};
        terrainEntry = &terrainBytes;
    }
    if (const CGameDataEntry* entry = m_pDataArchive->Find(TERRAIN_AREA_ENTRY_NAME))
    {
        areaBytes = {reinterpret_cast<const uint8_t*>(entry->GetData()), entry->GetSize()};
        areaEntry = &areaBytes;
    }
    if (FAILED(LoadData(terrainEntry, areaEntry))) return E_FAIL;
    LoadWaterTexture(current);
    BuildQuadTree();
    return CSceneNode::InitDeviceObjects();
}

// An absent entry is not an error. Without the terrain entry all counts become 0 and the arrays
// keep what they hold; without the area entry m_AreaRecords is left alone. An entry that is
// present but damaged ends the program through FailDamagedData.
HRESULT CTerrainMap::LoadData(const std::span<const uint8_t>* terrainEntry,
                              const std::span<const uint8_t>* areaEntry)
{
    const int width = std::max<int>(m_MapRecord.Width, 0);
    const int depth = std::max<int>(m_MapRecord.Depth, 0);
    TERRAIN_DATA data;
    if (terrainEntry)
    {
        const TERRAIN_FILE_RESULT result = ReadTerrainData(*terrainEntry, width, depth, data);
        if (result != TERRAIN_FILE_RESULT::OK) return FailDamagedData("terrain data", result);
    }
    m_nDataValue20 = data.Value20;
    m_nVertexCount = static_cast<int32_t>(data.Vertices.size());
    m_nTileCount = static_cast<int32_t>(data.Tiles.size());
    m_nObjectCount = static_cast<int32_t>(data.Objects.size());
    // The copies fit because ReadTerrainData rejects counts above the width and depth the
    // constructor sized the arrays with.
    std::copy(data.Vertices.begin(), data.Vertices.end(), m_pVertexArray.get());
    std::copy(data.Tiles.begin(), data.Tiles.end(), m_pTiles.get());
    // Needs the vertices in place, since it compares their heights, and has to come before
    // ComputeWaterCells, which reads the flags it leaves.
    ClearDryWaterFlags();

    // The grid must exist before FileObjects, which adds children to its blocks.
    m_ppBlocks = std::make_unique<CSceneNode[]>(static_cast<size_t>(m_nBlocksX) * m_nBlocksZ);
    if (ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>())
    {
        // A tutorial left running from the previous map ends on any map, then starts afresh on the
        // tutorial map. This comes before FileObjects, which hands the gates to the tutorial.
        if (tutorial->IsRunning()) tutorial->End();
        if (GetViewMapIndex() == kTutorialMap) tutorial->Begin();
    }
    if (FAILED(FileObjects(data.Objects))) return E_FAIL;
    ComputeWaterCells();

    if (areaEntry)
    {
        const TERRAIN_FILE_RESULT result = ReadTerrainAreaRecords(*areaEntry, width, depth, m_AreaRecords);
        if (result != TERRAIN_FILE_RESULT::OK) return FailDamagedData(TERRAIN_AREA_ENTRY_NAME, result);
    }
    return S_OK;
}

// Clears the flag on tiles whose four corners all lie at or above the water level; one corner
// below it is enough to keep the water. Tiles run along z first, with depth per column, and
// vertices with depth + 1. For depth 4, tile 9 is x = 2, z = 1, and its corners are vertices 11,
// 12, 16 and 17.
void CTerrainMap::ClearDryWaterFlags()
{
    const int depth = GetDepth();
    if (depth <= 0) return;
    const auto height = [&](int x, int z) { return m_pVertices[x * (depth + 1) + z].Position.y; };
    const float level = GetWaterLevel();
    for (int i = 0; i < m_nTileCount; ++i)
    {
        TERRAIN_TILE& tile = m_pTiles[i];
        // Only the value 1 is examined. Any other non-zero flag stays and still counts as wet in
        // ComputeWaterCells.
        if (tile.WaterFlag != 1) continue;
        const int x = i / depth, z = i % depth;
        if (height(x, z) >= level && height(x + 1, z) >= level && height(x, z + 1) >= level &&
            height(x + 1, z + 1) >= level)
            tile.WaterFlag = 0;
    }
}

// A cell is wet when at least one of its four tiles is. For depth 6 there are three cells along z,
// so cell (1, 2) has index 5 and looks at tiles 16, 17, 22 and 23.
void CTerrainMap::ComputeWaterCells()
{
    const int depth = GetDepth();
    const int cellsX = std::max(GetWidth(), 0) / 2, cellsZ = std::max(depth, 0) / 2;
    const auto wet = [&](int x, int z) { return m_pTiles[x * depth + z].WaterFlag != 0; };
    for (int cx = 0; cx < cellsX; ++cx)
        for (int cz = 0; cz < cellsZ; ++cz)
            m_pWaterCells[cx * cellsZ + cz] = wet(2 * cx, 2 * cz) || wet(2 * cx, 2 * cz + 1) ||
                                              wet(2 * cx + 1, 2 * cz) || wet(2 * cx + 1, 2 * cz + 1);
}

// Creates one object per record and hands it over with release(), so from then on the list or
// block it joins is responsible for it.
HRESULT CTerrainMap::FileObjects(const std::vector<MAP_OBJECT_RECORD>& records)
{
    for (const MAP_OBJECT_RECORD& record : records)
    {
        auto object = std::make_unique<CMapObject>(record);
        // A missing model ends the program: nothing more is built.
        if (AppHasFatalMessage()) return E_FAIL;
        object->InitDeviceObjects();
        if (record.EventFlag != 0)
            FileEventObject(object.release(), record);
        else
            FileObject(object.release());
    }
    return S_OK;
}

// The object joins the event list first, so it has an owner on every early return. After that at
// most one extra step applies: a twin, a duplicate or a tutorial gate.
void CTerrainMap::FileEventObject(CMapObject* object, const MAP_OBJECT_RECORD& record)
{
    m_pEventObjects->AddChild(object);
    if (!object->HasInfo()) return;
    if (object->GetKind() == kKindEventTwin)
    {
        // The twin stands for the linked monster: it shows the monster's model.
        MAP_OBJECT_RECORD twinRecord = record;
        // Only the copied record changes; position, facing and the rest stay the same, so the twin
        // stands exactly where the event object does.
        twinRecord.ObjectNum = record.LinkedMonsterNum + MAP_OBJECT_TWIN_BASE;
        auto twin = std::make_unique<CMapObject>(twinRecord);
        if (g_pMapScene && g_pMapScene->m_pMonsterModelMap)
            twin->m_pModel = g_pMapScene->m_pMonsterModelMap->GetModel(record.LinkedMonsterNum);
        // A twin without info or a model is dropped here and freed by its unique_ptr; the event
        // object itself stays filed.
        if (!twin->HasInfo() || !twin->m_pModel) return;
        twin->InitDeviceObjects();
        m_pEventTwins->AddChild(twin.release());
    }
    else if (record.EventKind == kEventKindDuplicate)
    {
        // A second object is built from the same record because the first already belongs to the
        // event list.
        auto duplicate = std::make_unique<CMapObject>(record);
        duplicate->InitDeviceObjects();
        m_pWideObjects->AddChild(duplicate.release());
    }
    else if (ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>();
             tutorial && object->GetKind() == kKindGate && GetViewMapIndex() == kTutorialMap &&
             std::find(std::begin(kTutorialGates), std::end(kTutorialGates), record.ObjectNum) !=
                 std::end(kTutorialGates))
        tutorial->AddGate(record.Position, object);
}

// Kind decides only when the object has info. Without it the object is placed by position,
// whatever its kind.
void CTerrainMap::FileObject(CMapObject* object)
{
    const uint8_t kind = object->GetKind();
    if (object->HasInfo() && IsWideKind(kind))
    {
        m_pWideObjects->AddChild(object);
        return;
    }
    if (object->HasInfo() && kind == kKindWaterPass)
    {
        m_pWaterPassObjects->AddChild(object);
        return;
    }
    // Objects outside the grid (off the map, or past its last whole block) have no block: they
    // join the wide list so they are still drawn instead of being filed out of bounds.
    const float bx = std::floor(object->m_vPos.x / TERRAIN_BLOCK_SIZE);
    // Rounding down matters for negative positions: a plain cast would turn -0.5 into 0 and file
    // an object off the map in the first block, while floor gives -1.
    const float bz = std::floor(object->m_vPos.z / TERRAIN_BLOCK_SIZE);
    // Compared as floats before the casts, so a position too large for an int, or not a number,
    // fails the test and goes to the wide list.
    if (bx >= 0.0f && bx < static_cast<float>(m_nBlocksX) && bz >= 0.0f && bz < static_cast<float>(m_nBlocksZ))
        GetBlock(static_cast<int>(bx), static_cast<int>(bz))->AddChild(object);
    else
        m_pWideObjects->AddChild(object);
}
