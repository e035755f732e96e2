/*
 * Each frame this walks a quadtree over the terrain, writes the indices of the visible blocks into
 * their piece's index buffer and draws the pieces that received triangles. Build has to make the
 * nodes first. InitDeviceObjects then loads the piece textures, RestoreDeviceObjects reads the
 * corners and makes the buffers, and ComputeBounds turns those corners into the radii the
 * visibility tests use. Tick leaves its result as a triangle count in each piece and Render
 * consumes it, so a draw needs a Tick before it.
 */
#include "engine/TerrainQuadTree.h"

#include "faces/EngineServices.h"
#include "core/VectorMath.h"
#include "data/GameData.h"
#include "engine/Camera.h"
#include "engine/Frustum.h"
#include "engine/MapScene.h"
#include "engine/TerrainMap.h"
#include "engine/ViewRecord.h"
#include "platform/D3D9.h"
#include "platform/D3DXTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
constexpr int kMinimumSide = 256;
// Room for a full piece: 64 x 64 tiles with two triangles each need 24576 indices, or 49152 bytes.
// WriteBlockTriangles relies on this size and on each tile being written at most once per lock.
constexpr UINT kIndexBufferBytes = QUADTREE_PIECE_TILES * QUADTREE_PIECE_TILES * 2 * 3 * sizeof(uint16_t);
constexpr float kDetailHeightMargin = 600.0f;
constexpr int kPieceRow = QUADTREE_PIECE_TILES + 1;

D3DVECTOR Midpoint(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
}

// The terrain vertex at (x, z), clamped to the map's corners.
const TERRAIN_VERTEX& TerrainVertex(const CTerrainMap& terrain, int x, int z)
{
    // Width and depth count tiles, and there is one more vertex than tiles each way, so x may
    // equal width. On a map 100 tiles wide, a corner asked for at x = 128 becomes 100. With a
    // depth of 256, vertex (2, 3) is element 2 * 257 + 3 = 517.
    const int width = std::max(terrain.GetWidth(), 0), depth = std::max(terrain.GetDepth(), 0);
    x = std::clamp(x, 0, width);
    z = std::clamp(z, 0, depth);
    return terrain.m_pVertices[static_cast<size_t>(x) * (depth + 1) + z];
}
} // namespace

CQuadTreeNode::CQuadTreeNode(int size) : m_pLeaf(this), m_nSize(size) {}

// The size handed down is the whole tree's side, not the child's; GetCells shifts it right by the
// level. In a 256-tile tree, level 2 gives the 64-tile pieces and level 5 the 8-tile blocks. The
// leaf is chosen in the body because GetCells needs level and size set.
CQuadTreeNode::CQuadTreeNode(CQuadTreeNode* parent, int childIndex, int x0, int z0, int size)
    : m_pParent(parent), m_nChildIndex(childIndex), m_nLevel(parent->m_nLevel + 1), m_nSize(size),
      m_nX0(static_cast<int16_t>(x0)), m_nZ0(static_cast<int16_t>(z0))
{
    // Pieces and the nodes above them draw themselves; below a piece they write into it.
    m_pLeaf = GetCells() >= QUADTREE_PIECE_TILES ? this : parent->m_pLeaf;
}

CQuadTreeNode::~CQuadTreeNode()
{
    for (CQuadTreeNode* child : m_pChildren) delete child;
}

HRESULT CQuadTreeNode::InitDeviceObjects()
{
    for (CQuadTreeNode* child : m_pChildren)
        if (child) child->InitDeviceObjects();
    return S_OK;
}

HRESULT CQuadTreeNode::RestoreDeviceObjects()
{
    // A child's failure is not passed up, so its siblings are still restored. A piece left without
    // buffers is skipped by Tick and Render.
    for (CQuadTreeNode* child : m_pChildren)
        if (child) child->RestoreDeviceObjects();
    return S_OK;
}

HRESULT CQuadTreeNode::InvalidateDeviceObjects()
{
    for (CQuadTreeNode* child : m_pChildren)
        if (child) child->InvalidateDeviceObjects();
    return S_OK;
}

// This removes the nodes themselves, not just their resources, so the tree needs Build again
// before further use. Clearing each pointer keeps the destructor from deleting a child twice.
HRESULT CQuadTreeNode::DeleteDeviceObjects()
{
    for (CQuadTreeNode*& child : m_pChildren)
    {
        if (!child) continue;
        child->DeleteDeviceObjects();
        delete child;
        child = nullptr;
    }
    return S_OK;
}

void CQuadTreeNode::Render()
{
    for (CQuadTreeNode* child : m_pChildren)
        if (child) child->Render();
}

void CQuadTreeNode::Tick()
{
    for (CQuadTreeNode* child : m_pChildren)
        if (child) child->Tick();
}

int CTerrainQuadTree::SideForMap(int width, int depth)
{
    // A 300 x 200 map gets 512. Doubling from 256 keeps the side a power of two, so halving lands
    // exactly on 64 and 8 tiles.
    int side = kMinimumSide;
    while (side < width || side < depth) side *= 2;
    return side;
}

CTerrainQuadTree::CTerrainQuadTree(int size) : CQuadTreeNode(size), m_nCells(size) {}

CTerrainQuadTree::CTerrainQuadTree(CTerrainQuadTree* parent, int childIndex, int x0, int z0, int size)
    : CQuadTreeNode(parent, childIndex, x0, z0, size), m_nCells(GetCells())
{
}

CTerrainQuadTree::~CTerrainQuadTree()
{
    if (m_pTexture) m_pTexture->Release();
    if (m_pVB) m_pVB->Release();
    if (m_pIB) m_pIB->Release();
}

void CTerrainQuadTree::Build()
{
    if (GetCells() <= QUADTREE_BLOCK_TILES) return;
    const int half = GetCells() / 2;
    // Children are ordered differently from m_vCorners: indices 0 and 1 take the upper half in x,
    // 2 and 3 the lower half.
    const int origins[4][2] = {{m_nX0 + half, m_nZ0}, {m_nX0 + half, m_nZ0 + half}, {m_nX0, m_nZ0},
                               {m_nX0, m_nZ0 + half}};
    const int width = g_pTerrainMap ? g_pTerrainMap->GetWidth() : 0;
    const int depth = g_pTerrainMap ? g_pTerrainMap->GetDepth() : 0;
    for (int i = 0; i < 4; ++i)
    {
        // Only the first corner is tested, so a child may still reach past the map's edge.
        // TerrainVertex clamps its corners and WriteBlockTriangles leaves out the tiles beyond.
        // Without a terrain both limits are 0 and no child is made.
        if (origins[i][0] >= width || origins[i][1] >= depth) continue;
        auto* child = new CTerrainQuadTree(this, i, origins[i][0], origins[i][1], m_nSize);
        m_pChildren[i] = child;
        child->Build();
    }
}

void CTerrainQuadTree::PieceTextureName(int pieceX, int pieceZ, int piecesPerSide, char (&name)[16])
{
    // Rows are numbered from the far z end, columns along x. With four pieces per side, piece (1,
    // 0) is 4 * 3 + 1, "map13", and piece (0, 3) is "map00".
    std::snprintf(name, sizeof(name), "map%02d", piecesPerSide * (piecesPerSide - 1 - pieceZ) + pieceX);
}

HRESULT CTerrainQuadTree::InitDeviceObjects()
{
    if (!IsPiece()) return CQuadTreeNode::InitDeviceObjects();
    if (!g_pTerrainMap || !g_pTerrainMap->m_pTerrainArchive) return E_FAIL;
    char name[16];
    PieceTextureName(m_nX0 / QUADTREE_PIECE_TILES, m_nZ0 / QUADTREE_PIECE_TILES, m_nSize / QUADTREE_PIECE_TILES,
                     name);
    const CGameDataEntry* entry = g_pTerrainMap->m_pTerrainArchive->Find(name);
    if (!entry) return S_OK; // drawn without a texture
    return D3DXCreateTextureFromFileInMemory(GetAppDevice(), entry->GetData(), entry->GetSize(), &m_pTexture);
}

HRESULT CTerrainQuadTree::RestoreDeviceObjects()
{
    if (!g_pTerrainMap) return E_FAIL;
    // The root keeps its zero corners; Tick never tests them while the root is larger than a
    // piece.
    if (m_nLevel > 0)
    {
        const int n = GetCells();
        const int xs[4] = {m_nX0, m_nX0 + n, m_nX0, m_nX0 + n};
        const int zs[4] = {m_nZ0, m_nZ0, m_nZ0 + n, m_nZ0 + n};
        for (int i = 0; i < 4; ++i) m_vCorners[i] = TerrainVertex(*g_pTerrainMap, xs[i], zs[i]).Position;
    }
    if (IsPiece() && FAILED(RestorePiece())) return E_FAIL;
    return CQuadTreeNode::RestoreDeviceObjects();
}

HRESULT CTerrainQuadTree::RestorePiece()
{
    const CTerrainMap& terrain = *g_pTerrainMap;
    std::vector<QUADTREE_VERTEX> vertices(QUADTREE_PIECE_VERTICES);
    float top = 0.0f;
    for (int t = 0; t <= QUADTREE_PIECE_TILES; ++t)
        for (int i = 0; i <= QUADTREE_PIECE_TILES; ++i)
        {
            const TERRAIN_VERTEX& source = TerrainVertex(terrain, m_nX0 + t, m_nZ0 + i);
            // v runs against z: the row at the piece's first z gets 1 and the last gets 0. Past
            // the map's edge the clamped source repeats the border vertex, and no index refers to
            // those copies.
            vertices[t * kPieceRow + i] = {source.Position, source.Normal, t / 64.0f, 1.0f - i / 64.0f};
            top = std::max(top, source.Position.y);
        }
    m_nTopHeight = static_cast<int32_t>(top);

    IDirect3DDevice9* device = GetAppDevice();
    if (!device) return E_FAIL;
    const UINT size = QUADTREE_PIECE_VERTICES * sizeof(QUADTREE_VERTEX);
    // A buffer that already exists is refilled rather than made again, so a repeated restore leaks
    // nothing.
    if (!m_pVB && FAILED(device->CreateVertexBuffer(size, D3DUSAGE_WRITEONLY, QUADTREE_VERTEX_FVF,
                                                    D3DPOOL_MANAGED, &m_pVB, nullptr)))
        return E_FAIL;
    void* bytes = nullptr;
    if (FAILED(m_pVB->Lock(0, 0, &bytes, 0))) return E_FAIL;
    std::memcpy(bytes, vertices.data(), size);
    m_pVB->Unlock();
    // The default pool does not survive a device reset, so InvalidateDeviceObjects must release
    // this buffer first. The dynamic usage is what permits the discard lock in Tick.
    if (!m_pIB && FAILED(device->CreateIndexBuffer(kIndexBufferBytes, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC,
                                                   D3DFMT_INDEX16, D3DPOOL_DEFAULT, &m_pIB, nullptr)))
        return E_FAIL;
    return S_OK;
}

HRESULT CTerrainQuadTree::InvalidateDeviceObjects()
{
    // Nodes below a piece own no device objects, so the walk ends here.
    if (!IsPiece()) return CQuadTreeNode::InvalidateDeviceObjects();
    if (m_pVB) m_pVB->Release();
    if (m_pIB) m_pIB->Release();
    m_pVB = nullptr;
    m_pIB = nullptr;
    m_nTriangles = 0;
    return S_OK;
}

HRESULT CTerrainQuadTree::DeleteDeviceObjects()
{
    if (!IsPiece()) return CQuadTreeNode::DeleteDeviceObjects();
    if (m_pTexture) m_pTexture->Release();
    m_pTexture = nullptr;
    return S_OK;
}

// Needs the corners from RestoreDeviceObjects. The height extremes are widened on the way down, so
// a node's radius also covers the corner heights of its ancestors.
void CTerrainQuadTree::ComputeBounds(float maxHeight, float minHeight)
{
    for (const D3DVECTOR& corner : m_vCorners)
    {
        maxHeight = std::max(maxHeight, corner.y);
        minHeight = std::min(minHeight, corner.y);
    }
    if (!IsBlock())
        for (CQuadTreeNode* child : m_pChildren)
            if (child) static_cast<CTerrainQuadTree*>(child)->ComputeBounds(maxHeight, minHeight);
    float span = 0.0f;
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) span = std::max(span, Distance(m_vCorners[a], m_vCorners[b]));
    // A flat block of 320 x 320 units has a diagonal of about 452, giving a radius of 226; a
    // height span of 300 would raise it to 300.
    m_fRadius = std::max(maxHeight - minHeight, span * 0.5f);
}

bool CTerrainQuadTree::TestPoints(bool full) const
{
    const CFrustum* frustum = g_pMapScene ? g_pMapScene->m_pFrustum.get() : nullptr;
    if (!frustum) return false;
    const D3DVECTOR eye = g_pCamera ? g_pCamera->m_D3DCamera.GetEyePt() : D3DXVECTOR3{};
    const float range = g_pMapScene->m_fViewRange;
    // Both diagonals cross at the same x and z but may differ in height, so on uneven ground the
    // node is tested at two heights.
    for (const D3DVECTOR& point : {Midpoint(m_vCorners[0], m_vCorners[3]), Midpoint(m_vCorners[1], m_vCorners[2])})
    {
        if (!frustum->IsInside(point.x, point.y, point.z, m_fRadius)) continue;
        // The radius is taken off so that the near side counts: with a centre 900 away, a radius
        // of 200 and a range of 800, 700 passes.
        if (!full || Distance(point, eye) - m_fRadius < range) return true;
    }
    return false;
}

void CTerrainQuadTree::Tick()
{
    if (GetCells() > QUADTREE_PIECE_TILES)
    {
        CQuadTreeNode::Tick();
        return;
    }
    if (IsPiece())
    {
        // The count is what this walk writes: a piece out of view or walked twice before a draw
        // must not draw what an earlier walk wrote.
        m_nTriangles = 0;
        // Returning before the lock leaves the count at 0, which makes Render skip the piece.
        if (!m_pIB || !TestPoints(true)) return;
        void* bytes = nullptr;
        if (FAILED(m_pIB->Lock(0, 0, &bytes, D3DLOCK_DISCARD))) return;
        // The write position is set only while the buffer is locked. Blocks below reach it through
        // m_pLeaf and write nothing when it is null.
        m_pWrite = static_cast<uint16_t*>(bytes);
        CQuadTreeNode::Tick();
        m_pWrite = nullptr;
        m_pIB->Unlock();
        return;
    }
    if (IsBlock())
    {
        if (TestPoints(true)) WriteBlockTriangles();
        return;
    }
    // Nodes of 32 and 16 tiles get the frustum test alone; the view range is left to their blocks.
    if (TestPoints(false)) CQuadTreeNode::Tick();
}

void CTerrainQuadTree::WriteBlockTriangles()
{
    CTerrainQuadTree* piece = Piece();
    if (!piece->m_pWrite || !g_pTerrainMap) return;
    const int width = g_pTerrainMap->GetWidth(), depth = g_pTerrainMap->GetDepth();
    for (int x = m_nX0; x < m_nX0 + QUADTREE_BLOCK_TILES && x < width; ++x)
        for (int z = m_nZ0; z < m_nZ0 + QUADTREE_BLOCK_TILES && z < depth; ++z)
        {
            const int i = x - piece->m_nX0, j = z - piece->m_nZ0;
            // Indices count within the piece's 65 x 65 vertices. Tile (1, 2) has f = 67 and writes
            // 67, 68, 133 and 67, 133, 132. The highest vertex is 4224, well within 16 bits.
            const auto f = static_cast<uint16_t>(kPieceRow * i + j);
            uint16_t* w = piece->m_pWrite;
            w[0] = f;
            w[1] = static_cast<uint16_t>(f + 1);
            w[2] = static_cast<uint16_t>(f + kPieceRow + 1);
            w[3] = f;
            w[4] = static_cast<uint16_t>(f + kPieceRow + 1);
            w[5] = static_cast<uint16_t>(f + kPieceRow);
            piece->m_pWrite += 6;
            piece->m_nTriangles += 2;
        }
}

void CTerrainQuadTree::Render()
{
    if (!g_pTerrainMap) return;
    if (!IsPiece())
    {
        CQuadTreeNode::Render();
        return;
    }
    if (m_nTriangles <= 0 || !m_pVB || !m_pIB) return;
    IDirect3DDevice9* device = GetAppDevice();
    if (!device) return;
    device->SetTexture(0, m_pTexture);
    const float altitude = GetViewRecord().vPos.y;
    // The detail layer is for low views: a piece whose top is 200 gets it while the view is below
    // 800.
    if (g_pTerrainMap->m_pDetailTexture && static_cast<float>(m_nTopHeight) + kDetailHeightMargin > altitude)
    {
        device->SetTexture(1, g_pTerrainMap->m_pDetailTexture);
        device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADDSIGNED);
    }
    device->SetStreamSource(0, m_pVB, 0, sizeof(QUADTREE_VERTEX));
    device->SetIndices(m_pIB);
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, QUADTREE_PIECE_VERTICES, 0,
                                 static_cast<UINT>(m_nTriangles));
    // Clearing the count means a second Render without a Tick draws nothing.
    m_nTriangles = 0;
    // Stage 1 is switched off again so that the next piece, which may be too far below the view,
    // does not inherit the detail layer.
    device->SetTexture(1, nullptr);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
}
