#pragma once
// The mesh half of the D3DX stand-in: indexed triangle meshes in device buffers with a per-face
// attribute and an attribute table, skinning information with CPU skinning, meshes loaded from
// .X data objects, and ray picking against a mesh.

#include "platform/D3D9.h"
#include "platform/D3DXMath.h"

class IDirectXFileData;

// Mesh options: where the buffers live and how wide the indices are.
constexpr DWORD D3DXMESH_32BIT = 0x001;
constexpr DWORD D3DXMESH_DONOTCLIP = 0x002;
constexpr DWORD D3DXMESH_VB_SYSTEMMEM = 0x010;
constexpr DWORD D3DXMESH_VB_MANAGED = 0x020;
constexpr DWORD D3DXMESH_VB_WRITEONLY = 0x040;
constexpr DWORD D3DXMESH_VB_DYNAMIC = 0x080;
constexpr DWORD D3DXMESH_IB_SYSTEMMEM = 0x100;
constexpr DWORD D3DXMESH_IB_MANAGED = 0x200;
constexpr DWORD D3DXMESH_IB_WRITEONLY = 0x400;
constexpr DWORD D3DXMESH_IB_DYNAMIC = 0x800;
constexpr DWORD D3DXMESH_SYSTEMMEM = D3DXMESH_VB_SYSTEMMEM | D3DXMESH_IB_SYSTEMMEM;
constexpr DWORD D3DXMESH_MANAGED = D3DXMESH_VB_MANAGED | D3DXMESH_IB_MANAGED;
constexpr DWORD D3DXMESH_WRITEONLY = D3DXMESH_VB_WRITEONLY | D3DXMESH_IB_WRITEONLY;
constexpr DWORD D3DXMESH_DYNAMIC = D3DXMESH_VB_DYNAMIC | D3DXMESH_IB_DYNAMIC;

// The mesh object of an .X file had no vertices or faces: nothing was made, which is no error.
constexpr HRESULT D3DXERR_LOADEDMESHHASNODATA = static_cast<HRESULT>(0x88760B5Au);

// Bytes of one vertex of the format; 0 for a format this layer cannot lay out.
UINT D3DXGetFVFVertexSize(DWORD FVF);

class ID3DXBuffer
{
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual void* GetBufferPointer() = 0;
    virtual DWORD GetBufferSize() = 0;

protected:
    ~ID3DXBuffer() = default;
};

HRESULT D3DXCreateBuffer(DWORD NumBytes, ID3DXBuffer** ppBuffer);

// A material of a loaded mesh; the texture name points into the same buffer.
struct D3DXMATERIAL
{
    D3DMATERIAL9 MatD3D;
    char* pTextureFilename;
};

// The faces and vertices one attribute id (subset) covers.
struct D3DXATTRIBUTERANGE
{
    DWORD AttribId;
    DWORD FaceStart;
    DWORD FaceCount;
    DWORD VertexStart;
    DWORD VertexCount;
};

class ID3DXMesh
{
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT GetDevice(IDirect3DDevice9** ppDevice) = 0;
    virtual DWORD GetNumFaces() = 0;
    virtual DWORD GetNumVertices() = 0;
    virtual DWORD GetFVF() = 0;
    virtual DWORD GetOptions() = 0;
    virtual DWORD GetNumBytesPerVertex() = 0;
    virtual HRESULT GetVertexBuffer(IDirect3DVertexBuffer9** ppVB) = 0;
    virtual HRESULT GetIndexBuffer(IDirect3DIndexBuffer9** ppIB) = 0;
    virtual HRESULT LockVertexBuffer(DWORD Flags, void** ppData) = 0;
    virtual HRESULT UnlockVertexBuffer() = 0;
    virtual HRESULT LockIndexBuffer(DWORD Flags, void** ppData) = 0;
    virtual HRESULT UnlockIndexBuffer() = 0;
    virtual HRESULT LockAttributeBuffer(DWORD Flags, DWORD** ppData) = 0;
    // Rebuilds the attribute table from the faces' attributes (runs of equal ids).
    virtual HRESULT UnlockAttributeBuffer() = 0;
    // pAttribTable null asks for the entry count only.
    virtual HRESULT GetAttributeTable(D3DXATTRIBUTERANGE* pAttribTable, DWORD* pAttribTableSize) = 0;
    // Draws every face whose attribute is AttribId, with the mesh's buffers and format.
    virtual HRESULT DrawSubset(DWORD AttribId) = 0;
    // A copy in another vertex format and options: components both formats have are copied,
    // the others are zero.
    virtual HRESULT CloneMeshFVF(DWORD Options, DWORD FVF, IDirect3DDevice9* pD3DDevice,
                                 ID3DXMesh** ppCloneMesh) = 0;

protected:
    ~ID3DXMesh() = default;
};

// An empty mesh (zeroed buffers, every attribute 0, an empty table) of the given size and format.
HRESULT D3DXCreateMeshFVF(DWORD NumFaces, DWORD NumVertices, DWORD Options, DWORD FVF,
                          IDirect3DDevice9* pD3DDevice, ID3DXMesh** ppMesh);

class ID3DXSkinInfo
{
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual DWORD GetNumBones() = 0;
    virtual const char* GetBoneName(DWORD Bone) = 0;
    virtual D3DXMATRIX* GetBoneOffsetMatrix(DWORD Bone) = 0;
    virtual DWORD GetNumBoneInfluences(DWORD Bone) = 0;
    virtual HRESULT GetBoneInfluence(DWORD Bone, DWORD* vertices, float* weights) = 0;
    virtual HRESULT GetMaxVertexInfluences(DWORD* maxVertexInfluences) = 0;
    // The most bones that touch the vertices of one face, over the faces of the index buffer.
    virtual HRESULT GetMaxFaceInfluences(IDirect3DIndexBuffer9* pIB, DWORD NumFaces, DWORD* maxFaceInfluences) = 0;
    // The vertex format UpdateSkinnedMesh reads and writes.
    virtual DWORD GetFVF() = 0;
    virtual HRESULT SetFVF(DWORD FVF) = 0;
    // Every vertex of pVerticesDst = the weighted sum of its source position (and normal) by the
    // bones that influence it; other components and uninfluenced vertices are copied. Null
    // normal matrices transform normals by the bone matrices.
    virtual HRESULT UpdateSkinnedMesh(const D3DXMATRIX* pBoneTransforms, const D3DXMATRIX* pBoneInvTransposeTransforms,
                                      const void* pVerticesSrc, void* pVerticesDst) = 0;

protected:
    ~ID3DXSkinInfo() = default;
};

// Builds the mesh of an .X Mesh data object: polygons become triangle fans, a vertex with
// different normals in different faces is split, faces are ordered by material (stably).
// ppSkinInfo receives skinning information with no bones for a mesh without SkinWeights.
// D3DXERR_LOADEDMESHHASNODATA for a mesh without vertices or faces.
HRESULT D3DXLoadSkinMeshFromXof(IDirectXFileData* pxofMesh, DWORD Options, IDirect3DDevice9* pD3DDevice,
                                ID3DXBuffer** ppAdjacency, ID3DXBuffer** ppMaterials,
                                ID3DXBuffer** ppEffectInstances, DWORD* pMatOut, ID3DXSkinInfo** ppSkinInfo,
                                ID3DXMesh** ppMesh);

// The nearest face the ray rayPos + t * rayDir (t >= 0) crosses, from either side; the distance
// is t. allHits and countOfHits may be null.
HRESULT D3DXIntersect(ID3DXMesh* pMesh, const D3DXVECTOR3* pRayPos, const D3DXVECTOR3* pRayDir, BOOL* pHit,
                      DWORD* pFaceIndex, float* pU, float* pV, float* pDist, ID3DXBuffer** ppAllHits,
                      DWORD* pCountOfHits);
