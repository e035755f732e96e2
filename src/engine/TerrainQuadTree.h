#pragma once
// The ground renderer of a map: a quadtree over the terrain's tiles. Pieces of 64 x 64 tiles own
// a vertex buffer, a texture and an index buffer that each frame is rebuilt from the 8 x 8-tile
// blocks in view, so only the visible blocks are drawn.
//
// The tree's side is 256 tiles, or the next power of two above a larger map. Nodes whose first
// corner lies off the map are not made, and tiles off the map are never drawn, so maps of any
// size are served without reading past the terrain.

#include "platform/D3DTypes.h"
#include "platform/Types.h"

#include <cstdint>

class IDirect3DIndexBuffer9;
class IDirect3DTexture9;
class IDirect3DVertexBuffer9;

constexpr int QUADTREE_PIECE_TILES = 64;
constexpr int QUADTREE_BLOCK_TILES = 8;
constexpr int QUADTREE_PIECE_VERTICES = (QUADTREE_PIECE_TILES + 1) * (QUADTREE_PIECE_TILES + 1);
constexpr DWORD QUADTREE_VERTEX_FVF = 0x112;

struct QUADTREE_VERTEX
{
    D3DVECTOR Position;
    D3DVECTOR Normal;
    float U, V;
};
static_assert(sizeof(QUADTREE_VERTEX) == 32);

// The tree's structure: children, corners and the forwarding of the node operations.
class CQuadTreeNode
{
public:
    // The root, of the given side in tiles.
    explicit CQuadTreeNode(int size);
    CQuadTreeNode(CQuadTreeNode* parent, int childIndex, int x0, int z0, int size);
    virtual ~CQuadTreeNode();
    CQuadTreeNode(const CQuadTreeNode&) = delete;
    CQuadTreeNode& operator=(const CQuadTreeNode&) = delete;

    virtual HRESULT InitDeviceObjects();
    virtual HRESULT RestoreDeviceObjects();
    virtual HRESULT InvalidateDeviceObjects();
    virtual HRESULT DeleteDeviceObjects();
    virtual void Render();
    virtual void Tick();

    // The side of this node in tiles.
    int GetCells() const { return m_nSize >> m_nLevel; }

    CQuadTreeNode* m_pLeaf = nullptr; // the piece this node writes its triangles into
    CQuadTreeNode* m_pChildren[4] = {};
    CQuadTreeNode* m_pParent = nullptr;
    D3DVECTOR m_vCorners[4] = {}; // (x0, z0), (x0 + n, z0), (x0, z0 + n), (x0 + n, z0 + n)
    int32_t m_nChildIndex = -1;
    int32_t m_nLevel = 0;
    int32_t m_nSize = 256; // the whole tree's side in tiles
    int16_t m_nX0 = 0;
    int16_t m_nZ0 = 0;
};

class CTerrainQuadTree : public CQuadTreeNode
{
public:
    // The side for a map: 256 tiles, or the power of two that covers a larger map.
    static int SideForMap(int width, int depth);

    explicit CTerrainQuadTree(int size);
    CTerrainQuadTree(CTerrainQuadTree* parent, int childIndex, int x0, int z0, int size);
    ~CTerrainQuadTree() override;

    // Makes the children down to the 8-tile blocks, skipping those that start off the map.
    void Build();
    // Pieces load their ground texture "mapNN" from the terrain archive.
    HRESULT InitDeviceObjects() override;
    // Takes the corners from the terrain; pieces fill their vertex buffer and make their index
    // buffer. E_FAIL without a terrain.
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void ComputeBounds(float maxHeight, float minHeight);
    // The visibility walk: pieces in view rebuild their index buffer from the blocks in view.
    void Tick() override;
    // Draws the pieces that wrote triangles in the last Tick.
    void Render() override;

    // The entry name of a piece's ground texture, "map00" to "map15" on a 256-tile tree.
    static void PieceTextureName(int pieceX, int pieceZ, int piecesPerSide, char (&name)[16]);

    bool IsPiece() const { return GetCells() == QUADTREE_PIECE_TILES; }
    bool IsBlock() const { return GetCells() == QUADTREE_BLOCK_TILES; }

    IDirect3DTexture9* m_pTexture = nullptr;
    IDirect3DVertexBuffer9* m_pVB = nullptr;
    IDirect3DIndexBuffer9* m_pIB = nullptr;
    int32_t m_nCells = 0;
    int32_t m_nTriangles = 0; // written this frame
    uint16_t* m_pWrite = nullptr;
    float m_fRadius = 0.0f;
    int32_t m_nTopHeight = 0;

private:
    CTerrainQuadTree* Piece() const { return static_cast<CTerrainQuadTree*>(m_pLeaf); }
    // Whether one of the two test points passes; with `full` the view range is tested too.
    bool TestPoints(bool full) const;
    void WriteBlockTriangles();
    HRESULT RestorePiece();
};
