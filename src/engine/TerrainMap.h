#pragma once
// The ground of the current map with its water, objects and events; the scene makes one on every
// map change.
// Least form until the terrain is built: it counts its draws.

#include "engine/MapList.h"
#include "engine/SceneNode.h"
#include "platform/D3DTypes.h"

// One corner of the height field: position, then normal; y is the height.
struct TERRAIN_VERTEX
{
    D3DVECTOR Position;
    D3DVECTOR Normal;
};
static_assert(sizeof(TERRAIN_VERTEX) == 24);

class CTerrainMap;
inline CTerrainMap* g_pTerrainMap = nullptr;

class CTerrainMap : public CSceneNode
{
public:
    CTerrainMap() { g_pTerrainMap = this; }
    // Made on every map change from the map's record, kept for the whole stay on the map.
    explicit CTerrainMap(const MAP_LIST_RECORD& record) : m_MapRecord(record) { g_pTerrainMap = this; }
    ~CTerrainMap() override
    {
        if (g_pTerrainMap == this) g_pTerrainMap = nullptr;
    }

    // Sets and enables the sun light, then draws the ground.
    void Render() override { ++m_nRenders; }

    int m_nRenders = 0;
    MAP_LIST_RECORD m_MapRecord{};

    // Ticks the map objects near the player (while the world runs) and the event objects.
    virtual void TickObjects(float) {}

    // The height field, read by the camera's ground test with the map record's size and water
    // level. The least form holds no height field: whoever fills it keeps the vertices alive.
    const TERRAIN_VERTEX* m_pVertices = nullptr; // (width + 1) x (depth + 1), index x * (depth + 1) + z
    int GetWidth() const { return m_MapRecord.Width; }
    int GetDepth() const { return m_MapRecord.Depth; }
    float GetWaterLevel() const { return m_MapRecord.WaterLevel; }

    // Two-sided Moeller-Trumbore test of a ray against one triangle; the distance along the ray
    // (negative behind the origin) when it hits.
    static bool IntersectTriangle(const D3DVECTOR& origin, const D3DVECTOR& direction, const D3DVECTOR& v0,
                                  const D3DVECTOR& v1, const D3DVECTOR& v2, float* outDistance)
    {
        const auto sub = [](const D3DVECTOR& a, const D3DVECTOR& b) {
            return D3DVECTOR{a.x - b.x, a.y - b.y, a.z - b.z};
        };
        const auto dot = [](const D3DVECTOR& a, const D3DVECTOR& b)
        { return a.x * b.x + a.y * b.y + a.z * b.z; };
        const auto cross = [](const D3DVECTOR& a, const D3DVECTOR& b) {
            return D3DVECTOR{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
        };
        const D3DVECTOR edge1 = sub(v1, v0);
        const D3DVECTOR edge2 = sub(v2, v0);
        const D3DVECTOR p = cross(direction, edge2);
        float det = dot(edge1, p);
        D3DVECTOR t;
        if (det > 0.0f)
            t = sub(origin, v0);
        else
        {
            t = sub(v0, origin);
            det = -det;
        }
        if (det < 0.0001f) return false;
        const float u = dot(t, p);
        if (u < 0.0f || u > det) return false;
        const D3DVECTOR q = cross(t, edge1);
        const float w = dot(direction, q);
        if (w < 0.0f || u + w > det) return false;
        *outDistance = dot(edge2, q) / det;
        return true;
    }
};
