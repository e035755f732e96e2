#pragma once
// The ground of the current map with its water, objects and events; the scene makes one on every
// map change. It answers height and ray queries, and files the map's objects into lists and a grid
// of 640-unit blocks so the scene visits only the blocks around the view.

#include "engine/MapList.h"
#include "core/SceneNode.h"
#include "engine/TerrainFiles.h"
#include "platform/D3DTypes.h"
#include "platform/Types.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct MAPOBJECT_INFO;

class CGameData;
class CGameDataEntry;
class CTerrainQuadTree;
class CUIImage;
class IDirect3DTexture9;
class IDirect3DVertexBuffer9;
struct MAP_INFO;

class CTerrainMap;
inline CTerrainMap* g_pTerrainMap = nullptr;

constexpr float TERRAIN_TILE_SIZE = 40.0f;
constexpr float TERRAIN_BLOCK_SIZE = 640.0f;
// The height reported off the map or where no triangle lies under the point.
constexpr float TERRAIN_NO_GROUND = 1000.0f;
// The water surface: quads of 2 x 2 tiles, position, normal and one texture pair.
struct TERRAIN_WATER_VERTEX
{
    D3DVECTOR Position;
    D3DVECTOR Normal;
    float U, V;
};
static_assert(sizeof(TERRAIN_WATER_VERTEX) == 32);
constexpr DWORD TERRAIN_WATER_FVF = 0x112;
constexpr DWORD TERRAIN_WATER_PASS_FVF = 0x212; // the water pass's scratch vertices, two texture pairs
constexpr UINT TERRAIN_WATER_PASS_VERTEX_SIZE = 40;
constexpr const char* TERRAIN_DATA_FAILED_TEXT = "资源文件错误.结束程序,请重新安装游戏程序";

// Blocks touched by a square around a point, inclusive.
struct TERRAIN_BLOCK_RANGE
{
    int16_t MinX;
    int16_t MinZ;
    int16_t MaxX;
    int16_t MaxZ;
};

class CTerrainMap : public CSceneNode
{
public:
    CTerrainMap() : CTerrainMap(MAP_LIST_RECORD{}) {}
    // Made on every map change from the map's record, kept for the whole stay on the map.
    explicit CTerrainMap(MAP_LIST_RECORD record);
    ~CTerrainMap() override;

    // Opens the map's archives and loads the height field, objects, water and area records.
    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    // Sets and enables the sun light, then draws the ground with the quadtree.
    void Render() override;

    // Ticks the map objects near the player (while the world runs) and the event objects.
    virtual void TickObjects(float elapsedSeconds);

    // The terrain data and "mon" entries of the data archive (either may be absent): fills the
    // height field and tiles, files the objects and computes the water cells. A damaged entry
    // stops the load with a diagnostic line, the fatal message and E_FAIL.
    HRESULT LoadData(const std::span<const uint8_t>* terrainEntry, const std::span<const uint8_t>* areaEntry);

    // Height of the ground under a point: 0 on a map without the special flag, 1000 off the map;
    // never below the water level where the own craft's ground test reports water.
    float GetHeight(float x, float y, float z) const;
    // The height as GetHeight and the unit normal of the triangle hit; a miss leaves the normal.
    void Pick(float x, float y, float z, float* outHeight, D3DVECTOR* outNormal) const;
    // A ray straight down from the point against the two triangles of its tile (hits behind the
    // point count too): the height and the unit normal of the first triangle hit; false off the
    // map or without a hit, leaving the outputs alone.
    bool HitGround(float x, float y, float z, float* outHeight, D3DVECTOR* outNormal) const;
    void GetBlockRange(float x, float z, float radius, TERRAIN_BLOCK_RANGE& outRange) const;
    // The list head of a block, null outside the grid.
    CSceneNode* GetBlock(int blockX, int blockZ) const;
    // Every map object of that number, in the blocks and the short lists, takes the record: a
    // record that arrived after the map was built reaches the objects that wait for it.
    void SetMapObjectInfo(int32_t objectNumber, const MAPOBJECT_INFO* info);

    int GetWidth() const { return m_MapRecord.Width; }
    int GetDepth() const { return m_MapRecord.Depth; }
    float GetWaterLevel() const { return m_MapRecord.WaterLevel; }

    // Two-sided Moeller-Trumbore test of a ray against one triangle; the distance along the ray
    // (negative behind the origin) when it hits.
    static bool IntersectTriangle(const D3DVECTOR& origin, const D3DVECTOR& direction, const D3DVECTOR& v0,
                                  const D3DVECTOR& v1, const D3DVECTOR& v2, float* outDistance);

    std::unique_ptr<TERRAIN_TILE[]> m_pTiles; // width x depth, index x * depth + z
    // (width + 1) x (depth + 1), index x * (depth + 1) + z; points at the terrain's own array.
    const TERRAIN_VERTEX* m_pVertices = nullptr;
    int32_t m_nVertexCount = 0;
    int32_t m_nTileCount = 0;
    int32_t m_nObjectCount = 0;
    const MAP_INFO* m_pMapInfo = nullptr;
    MAP_LIST_RECORD m_MapRecord{};
    int32_t m_nSpecialMap = 0;                // 1 on maps 1001 and 1002
    std::unique_ptr<CSceneNode[]> m_ppBlocks; // blocksX x blocksZ, index x * blocksZ + z
    std::unique_ptr<CSceneNode> m_pWideObjects;
    std::unique_ptr<CSceneNode> m_pWaterPassObjects;
    std::unique_ptr<CSceneNode> m_pEventObjects;
    std::unique_ptr<CSceneNode> m_pEventTwins;
    std::vector<uint8_t> m_pWaterCells; // (width / 2) x (depth / 2), index cx * (depth / 2) + cz
    std::vector<TERRAIN_AREA_RECORD> m_AreaRecords;
    float m_fExtentX = 0.0f;
    float m_fExtentZ = 0.0f;
    int32_t m_nBlocksX = 0;
    int32_t m_nBlocksZ = 0;
    int32_t m_nMapNumber = 0;
    int32_t m_nDataValue20 = 0; // kept from the terrain data, not interpreted
    std::unique_ptr<CGameData> m_pDataArchive;
    std::unique_ptr<CGameData> m_pTerrainArchive;
    std::vector<IDirect3DVertexBuffer9*> m_ppWaterRowVB; // one per 80-unit strip along x, while restored
    IDirect3DVertexBuffer9* m_pWaterVB = nullptr;        // width x depth x 4 vertices for the water pass
    IDirect3DTexture9* m_pWaterTexture = nullptr;        // first entry of the map's water archive
    IDirect3DTexture9* m_pDetailTexture = nullptr;       // "%04dd" of the texture archive
    // The ground renderer; only on maps with the special-map flag whose terrain archive opened.
    std::unique_ptr<CTerrainQuadTree> m_pQuadTree;
    // The radar's two map images and the entries whose bytes they show.
    int32_t m_bHasMapImages = 0;
    std::unique_ptr<CUIImage> m_pMapImage;
    std::unique_ptr<CUIImage> m_pMapImageC;
    std::unique_ptr<CGameDataEntry> m_pMapImageEntry;
    std::unique_ptr<CGameDataEntry> m_pMapImageCEntry;

    // The quads of water strip cx: depth / 2 quads at the water level, four vertices each.
    std::vector<TERRAIN_WATER_VERTEX> BuildWaterRow(int cx) const;

private:
    void ClearDryWaterFlags();
    void ReleaseWaterBuffers();
    void ReleaseMapImages();
    void ComputeWaterCells();
    HRESULT FileObjects(const std::vector<MAP_OBJECT_RECORD>& records);
    void FileObject(class CMapObject* object);
    void FileEventObject(class CMapObject* object, const MAP_OBJECT_RECORD& record);
    // The texture archive's detail texture and map images: E_FAIL when the detail texture is
    // there but makes no texture.
    HRESULT LoadMapTextures(uint16_t textureArchive, uint16_t mapNumber, uint16_t currentMap);
    void LoadWaterTexture(uint16_t currentMap);
    void BuildQuadTree();
    HRESULT RestoreWaterBuffers();
    void SetGroundStates();

    std::unique_ptr<TERRAIN_VERTEX[]> m_pVertexArray;
};
