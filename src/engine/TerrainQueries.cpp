// Height, normal and ray queries of the ground, and the block range the scene visits.
#include "engine/TerrainMap.h"

#include "faces/EngineServices.h"
#include "core/VectorMath.h"
#include "data/MapInfoHelpers.h"
#include "engine/MapObject.h"
#include "engine/ViewRecord.h"

#include <algorithm>
#include <cmath>

namespace
{

D3DVECTOR Sub(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

} // namespace

CSceneNode* CTerrainMap::GetBlock(int blockX, int blockZ) const
{
    if (!m_ppBlocks || blockX < 0 || blockX >= m_nBlocksX || blockZ < 0 || blockZ >= m_nBlocksZ)
        return nullptr;
    return &m_ppBlocks[static_cast<size_t>(blockX) * m_nBlocksZ + blockZ];
}

void CTerrainMap::GetBlockRange(float x, float z, float radius, TERRAIN_BLOCK_RANGE& outRange) const
{
    // Floor, not truncation, matters below zero: -100 must give block -1, not 0. At x = 1000 with
    // radius 500 the range is 0 to 2. A square wholly off the grid ends with a maximum below its
    // minimum, so an inclusive loop over it does not run.
    const auto block = [](float v) { return static_cast<int>(std::floor(v / TERRAIN_BLOCK_SIZE)); };
    outRange.MinX = static_cast<int16_t>(std::max(0, block(x - radius)));
    outRange.MinZ = static_cast<int16_t>(std::max(0, block(z - radius)));
    outRange.MaxX = static_cast<int16_t>(std::min(m_nBlocksX - 1, block(x + radius)));
    outRange.MaxZ = static_cast<int16_t>(std::min(m_nBlocksZ - 1, block(z + radius)));
}

void CTerrainMap::SetMapObjectInfo(int32_t objectNumber, const MAPOBJECT_INFO* info)
{
    const auto take = [&](const CSceneNode* list)
    {
        // The head is no map object itself, so the walk starts at its child. It goes on after a
        // match because several objects may share a number. The cast requires that these lists
        // hold nothing but CMapObject nodes.
        for (CSceneNode* node = list ? list->m_pChild : nullptr; node; node = node->m_pNext)
            if (auto* object = static_cast<CMapObject*>(node); object->m_nObjectNumber == objectNumber)
                object->m_pObjectInfo = info;
    };
    for (int x = 0; x < m_nBlocksX; ++x)
        for (int z = 0; z < m_nBlocksZ; ++z) take(GetBlock(x, z));
    for (const auto* list : {&m_pWideObjects, &m_pWaterPassObjects, &m_pEventObjects, &m_pEventTwins}) take(list->get());
}

bool CTerrainMap::HitGround(float x, float y, float z, float* outHeight, D3DVECTOR* outNormal) const
{
    const int width = GetWidth(), depth = GetDepth();
    // Compared as floats first: a point far off the map must not overflow the tile number.
    const float fx = std::floor(x * 0.025f), fz = std::floor(z * 0.025f);
    // The test is written as a negated range so that a NaN coordinate fails it too. Staying below
    // width and depth also guarantees that the vertices at tx + 1 and tz + 1 exist.
    if (!m_pVertices ||
        !(fx >= 0.0f && fx < static_cast<float>(width) && fz >= 0.0f && fz < static_cast<float>(depth)))
        return false;
    const int tx = static_cast<int>(fx), tz = static_cast<int>(fz);
    const auto v = [&](int a, int b) -> const D3DVECTOR&
    { return m_pVertices[a * (depth + 1) + b].Position; };
    const D3DVECTOR origin{x, y, z};
    const D3DVECTOR down{0.0f, -1.0f, 0.0f};
    const D3DVECTOR* triangles[2][3] = {{&v(tx, tz), &v(tx, tz + 1), &v(tx + 1, tz)},
                                        {&v(tx, tz + 1), &v(tx + 1, tz), &v(tx + 1, tz + 1)}};
    for (const auto& t : triangles)
    {
        float distance = 0.0f;
        // A point under the ground gives a negative distance and still the right height: from y =
        // 10 with ground at 50, the distance is -40 and 10 + 40 is 50.
        if (!IntersectTriangle(origin, down, *t[0], *t[1], *t[2], &distance)) continue;
        *outHeight = y - distance;
        if (outNormal)
        {
            D3DVECTOR n = Cross(Sub(*t[1], *t[0]), Sub(*t[2], *t[0]));
            const float length = std::sqrt(Dot(n, n));
            if (length > 0.0f) *outNormal = {n.x / length, n.y / length, n.z / length};
        }
        return true;
    }
    return false;
}

float CTerrainMap::GetHeight(float x, float y, float z) const
{
    float height = 0.0f;
    Pick(x, y, z, &height, nullptr);
    return height;
}

// The height is written on every path, the normal only on a hit.
void CTerrainMap::Pick(float x, float y, float z, float* outHeight, D3DVECTOR* outNormal) const
{
    if (!IsMapSpecialFlagSet(GetViewMapIndex()))
    {
        *outHeight = 0.0f;
        return;
    }
    float height = 0.0f;
    if (!HitGround(x, y, z, &height, outNormal))
    {
        *outHeight = TERRAIN_NO_GROUND;
        return;
    }
    // Runs only after a hit, so the off-map height is never replaced by the water level.
    if (TestOwnGroundAt(x, y, z) && height <= GetWaterLevel()) height = GetWaterLevel();
    *outHeight = height;
}

bool CTerrainMap::IntersectTriangle(const D3DVECTOR& origin, const D3DVECTOR& direction, const D3DVECTOR& v0,
                                    const D3DVECTOR& v1, const D3DVECTOR& v2, float* outDistance)
{
    const D3DVECTOR edge1 = Sub(v1, v0);
    const D3DVECTOR edge2 = Sub(v2, v0);
    const D3DVECTOR p = Cross(direction, edge2);
    float det = Dot(edge1, p);
    D3DVECTOR t;
    // For either winding det is made positive by flipping t with it, so one set of tests serves
    // both sides. u and w stay scaled by det, which saves the division until a hit is certain.
    if (det > 0.0f)
        t = Sub(origin, v0);
    else
    {
        t = Sub(v0, origin);
        det = -det;
    }
    // Rejects a ray nearly parallel to the triangle, and a triangle without area, before the
    // division. A vertical ray on half a 40-unit tile has det = 1600.
    if (det < 0.0001f) return false;
    const float u = Dot(t, p);
    if (u < 0.0f || u > det) return false;
    const D3DVECTOR q = Cross(t, edge1);
    const float w = Dot(direction, q);
    // Edges count as hits. In a tile's first triangle, a point 10 units in along x and z gives u =
    // 400 and w = 400, and 800 is within 1600.
    if (w < 0.0f || u + w > det) return false;
    *outDistance = Dot(edge2, q) / det;
    return true;
}
