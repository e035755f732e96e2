#include "engine/TerrainMap.h"

#include "app/AppServices.h"
#include "app/ResourceStrings.h"
#include "data/GameData.h"
#include "data/InfoCache.h"
#include "data/MapInfoHelpers.h"
#include "engine/MapObject.h"
#include "engine/Scene.h"
#include "platform/D3D9.h"
#include "platform/DebugOut.h"
#include "windows/war/Tutorial.h"
#include "world/MyGear.h"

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

uint16_t CurrentMapNumber()
{
    return g_pMyGear ? g_pMyGear->m_Character.MapIndex : 0;
}

bool IsWideKind(uint8_t kind)
{
    return kind == 1 || kind == 2 || kind == 3 || kind == 4 || kind == 10;
}

// The path of "<number>.<ext>" in the map folder; empty when the folder has none.
std::string MapFolderPath(int number, const char* extension)
{
    char name[32];
    std::snprintf(name, sizeof(name), "%04d.%s", number, extension);
    std::string path;
    GetResourcePath(path, IDS_FOLDER_MAP, name);
    return path;
}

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
    if (g_pInfoCache) m_pMapInfo = g_pInfoCache->GetMapInfo(CurrentMapNumber());
    m_fExtentX = static_cast<float>(m_MapRecord.Width) * TERRAIN_TILE_SIZE;
    m_fExtentZ = static_cast<float>(m_MapRecord.Depth) * TERRAIN_TILE_SIZE;
    m_nBlocksX = std::max(0, static_cast<int32_t>(m_fExtentX / TERRAIN_BLOCK_SIZE));
    m_nBlocksZ = std::max(0, static_cast<int32_t>(m_fExtentZ / TERRAIN_BLOCK_SIZE));
    m_pTiles = std::make_unique<TERRAIN_TILE[]>(static_cast<size_t>(width) * depth);
    m_pVertexArray = std::make_unique<TERRAIN_VERTEX[]>(static_cast<size_t>(width + 1) * (depth + 1));
    m_pVertices = m_pVertexArray.get();
    m_pWaterCells.assign(static_cast<size_t>(width / 2) * (depth / 2), 0);
    m_pWideObjects = std::make_unique<CSceneNode>();
    m_pWaterPassObjects = std::make_unique<CSceneNode>();
    m_pEventObjects = std::make_unique<CSceneNode>();
    m_pEventTwins = std::make_unique<CSceneNode>();
    g_pTerrainMap = this;
}

CTerrainMap::~CTerrainMap()
{
    // Others may still hold the pointer during the swap; the next terrain replaces it.
    if (g_pTerrainMap == this) g_pTerrainMap = nullptr;
    ReleaseWaterBuffers();
    if (m_pWaterVB) m_pWaterVB->Release();
}

HRESULT CTerrainMap::InitDeviceObjects()
{
    const uint16_t current = CurrentMapNumber();
    const MAP_INFO* info = m_pMapInfo;
    if (IsMapSpecialFlagSet(current))
    {
        const std::string path = MapFolderPath(info ? info->TerrainArchive : 0, "map");
        if (path.empty()) return E_FAIL;
        m_pTerrainArchive = std::make_unique<CGameData>();
        // A missing archive only costs the ground drawing.
        if (!m_pTerrainArchive->SetFile(path.c_str(), 0, nullptr, 0, 1)) m_pTerrainArchive.reset();
    }

    m_nMapNumber = current;
    m_nSpecialMap =
        std::find(std::begin(kSpecialMaps), std::end(kSpecialMaps), current) != std::end(kSpecialMaps);
    if (g_pScene && info) g_pScene->SetHeightLimit(info->HeightLimit);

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
    return CSceneNode::InitDeviceObjects();
}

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
    std::copy(data.Vertices.begin(), data.Vertices.end(), m_pVertexArray.get());
    std::copy(data.Tiles.begin(), data.Tiles.end(), m_pTiles.get());
    ClearDryWaterFlags();

    m_ppBlocks = std::make_unique<CSceneNode[]>(static_cast<size_t>(m_nBlocksX) * m_nBlocksZ);
    if (g_pTutorial)
    {
        if (g_pTutorial->IsRunning()) g_pTutorial->End();
        if (CurrentMapNumber() == kTutorialMap) g_pTutorial->Begin();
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

void CTerrainMap::ClearDryWaterFlags()
{
    const int depth = GetDepth();
    if (depth <= 0) return;
    const auto height = [&](int x, int z) { return m_pVertices[x * (depth + 1) + z].Position.y; };
    const float level = GetWaterLevel();
    for (int i = 0; i < m_nTileCount; ++i)
    {
        TERRAIN_TILE& tile = m_pTiles[i];
        if (tile.WaterFlag != 1) continue;
        const int x = i / depth, z = i % depth;
        if (height(x, z) >= level && height(x + 1, z) >= level && height(x, z + 1) >= level &&
            height(x + 1, z + 1) >= level)
            tile.WaterFlag = 0;
    }
}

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

HRESULT CTerrainMap::FileObjects(const std::vector<MAP_OBJECT_RECORD>& records)
{
    for (const MAP_OBJECT_RECORD& record : records)
    {
        auto object = std::make_unique<CMapObject>(record);
        if (AppHasFatalMessage()) return E_FAIL;
        object->InitDeviceObjects();
        if (record.EventFlag != 0)
        {
            // A kind-7 event object's twin needs the linked monster's model; without the monster
            // model map there is none, so only the event object is kept.
            if (object->m_pObjectInfo && object->GetKind() != kKindEventTwin &&
                record.EventKind == kEventKindDuplicate)
            {
                auto duplicate = std::make_unique<CMapObject>(record);
                duplicate->InitDeviceObjects();
                m_pWideObjects->AddChild(duplicate.release());
            }
            else if (object->m_pObjectInfo && object->GetKind() == kKindGate &&
                     CurrentMapNumber() == kTutorialMap &&
                     std::find(std::begin(kTutorialGates), std::end(kTutorialGates), record.ObjectNum) !=
                         std::end(kTutorialGates) &&
                     g_pTutorial)
                g_pTutorial->AddGate(record.Position);
            m_pEventObjects->AddChild(object.release());
            continue;
        }
        FileObject(object.release());
    }
    return S_OK;
}

void CTerrainMap::FileObject(CMapObject* object)
{
    const uint8_t kind = object->GetKind();
    if (object->m_pObjectInfo && IsWideKind(kind))
    {
        m_pWideObjects->AddChild(object);
        return;
    }
    if (object->m_pObjectInfo && kind == kKindWaterPass)
    {
        m_pWaterPassObjects->AddChild(object);
        return;
    }
    // Objects outside the grid (off the map, or past its last whole block) have no block: they
    // join the wide list so they are still drawn instead of being filed out of bounds.
    const float x = object->m_Record.Position.x, z = object->m_Record.Position.z;
    const float bx = std::floor(x / TERRAIN_BLOCK_SIZE), bz = std::floor(z / TERRAIN_BLOCK_SIZE);
    if (bx >= 0.0f && bx < static_cast<float>(m_nBlocksX) && bz >= 0.0f &&
        bz < static_cast<float>(m_nBlocksZ))
        GetBlock(static_cast<int>(bx), static_cast<int>(bz))->AddChild(object);
    else
        m_pWideObjects->AddChild(object);
}

std::vector<TERRAIN_WATER_VERTEX> CTerrainMap::BuildWaterRow(int cx) const
{
    const float level = GetWaterLevel();
    const float x0 = 80.0f * cx, x1 = 80.0f * (cx + 1);
    std::vector<TERRAIN_WATER_VERTEX> quads;
    for (int cz = 0; cz < std::max(GetDepth(), 0) / 2; ++cz)
    {
        const float z0 = 80.0f * cz, z1 = 80.0f * (cz + 1);
        quads.push_back({{x0, level, z0}, {0, 1, 0}, 0, 0});
        quads.push_back({{x0, level, z1}, {0, 1, 0}, 0, 1});
        quads.push_back({{x1, level, z0}, {0, 1, 0}, 1, 0});
        quads.push_back({{x1, level, z1}, {0, 1, 0}, 1, 1});
    }
    return quads;
}

HRESULT CTerrainMap::RestoreDeviceObjects()
{
    for (CSceneNode* list :
         {m_pEventObjects.get(), m_pWideObjects.get(), m_pWaterPassObjects.get(), m_pEventTwins.get()})
        list->RestoreDeviceObjects();
    if (m_ppBlocks)
        for (int32_t i = 0; i < m_nBlocksX * m_nBlocksZ; ++i) m_ppBlocks[i].RestoreDeviceObjects();

    IDirect3DDevice9* device = GetAppDevice();
    if (device)
    {
        ReleaseWaterBuffers();
        for (int cx = 0; cx < std::max(GetWidth(), 0) / 2; ++cx)
        {
            const std::vector<TERRAIN_WATER_VERTEX> quads = BuildWaterRow(cx);
            const UINT size = static_cast<UINT>(quads.size() * sizeof(TERRAIN_WATER_VERTEX));
            IDirect3DVertexBuffer9* buffer = nullptr;
            if (size == 0) break;
            if (FAILED(device->CreateVertexBuffer(size, 0, TERRAIN_WATER_FVF, D3DPOOL_MANAGED, &buffer,
                                                  nullptr)))
                return E_FAIL;
            m_ppWaterRowVB.push_back(buffer);
            void* data = nullptr;
            if (FAILED(buffer->Lock(0, 0, &data, 0))) return E_FAIL;
            std::memcpy(data, quads.data(), size);
            buffer->Unlock();
        }
        const UINT scratch = static_cast<UINT>(std::max(GetWidth(), 0) * std::max(GetDepth(), 0)) * 4 *
                             TERRAIN_WATER_PASS_VERTEX_SIZE;
        if (!m_pWaterVB && scratch > 0 &&
            FAILED(device->CreateVertexBuffer(scratch, 0, TERRAIN_WATER_PASS_FVF, D3DPOOL_MANAGED,
                                              &m_pWaterVB, nullptr)))
            return E_FAIL;
    }
    return CSceneNode::RestoreDeviceObjects();
}

void CTerrainMap::ReleaseWaterBuffers()
{
    for (IDirect3DVertexBuffer9* buffer : m_ppWaterRowVB) buffer->Release();
    m_ppWaterRowVB.clear();
}

HRESULT CTerrainMap::InvalidateDeviceObjects()
{
    m_nSpare = 0;
    for (CSceneNode* list :
         {m_pEventObjects.get(), m_pWideObjects.get(), m_pWaterPassObjects.get(), m_pEventTwins.get()})
        list->InvalidateDeviceObjects();
    if (m_ppBlocks)
        for (int32_t i = 0; i < m_nBlocksX * m_nBlocksZ; ++i) m_ppBlocks[i].InvalidateDeviceObjects();
    ReleaseWaterBuffers();
    if (m_pWaterVB) m_pWaterVB->Release();
    m_pWaterVB = nullptr;
    return CSceneNode::InvalidateDeviceObjects();
}

HRESULT CTerrainMap::DeleteDeviceObjects()
{
    for (std::unique_ptr<CSceneNode>* list :
         {&m_pEventObjects, &m_pWideObjects, &m_pWaterPassObjects, &m_pEventTwins})
    {
        (*list)->DeleteDeviceObjects();
        *list = std::make_unique<CSceneNode>();
    }
    if (m_ppBlocks)
        for (int32_t i = 0; i < m_nBlocksX * m_nBlocksZ; ++i) m_ppBlocks[i].DeleteDeviceObjects();
    m_ppBlocks.reset();
    m_pDataArchive.reset();
    m_pTerrainArchive.reset();
    return CSceneNode::DeleteDeviceObjects();
}

void CTerrainMap::Render()
{
    ++m_nRenders;
}

void CTerrainMap::TickObjects(float)
{
    // The event objects tick even while the tutorial holds the world.
    for (CSceneNode* node = m_pEventObjects ? m_pEventObjects->m_pChild : nullptr; node; node = node->m_pNext)
        node->Tick();
}
