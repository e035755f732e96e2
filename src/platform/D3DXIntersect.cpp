// Ray picking against a mesh: every face in turn, reading the buffers in the mesh's own index
// width and vertex stride.
#include "platform/D3DXMesh.h"

#include <cstring>
#include <vector>

namespace
{

struct Hit
{
    DWORD face;
    float u, v, distance;
};

// Locks one of the mesh's buffers for reading and unlocks it again at the end of the scope.
class ReadLock
{
public:
    ReadLock(ID3DXMesh* mesh, bool vertices) : m_pMesh(mesh), m_bVertices(vertices)
    {
        void* data = nullptr;
        m_bLocked = SUCCEEDED(vertices ? mesh->LockVertexBuffer(D3DLOCK_READONLY, &data)
                                       : mesh->LockIndexBuffer(D3DLOCK_READONLY, &data));
        m_pData = static_cast<const uint8_t*>(data);
    }
    ~ReadLock()
    {
        if (m_bLocked) m_bVertices ? m_pMesh->UnlockVertexBuffer() : m_pMesh->UnlockIndexBuffer();
    }
    ReadLock(const ReadLock&) = delete;
    ReadLock& operator=(const ReadLock&) = delete;

    bool ok() const { return m_bLocked && m_pData; }
    const uint8_t* data() const { return m_pData; }

private:
    ID3DXMesh* m_pMesh;
    bool m_bVertices;
    bool m_bLocked = false;
    const uint8_t* m_pData = nullptr;
};

// The vertex's position; false for an index past the buffer. The caller has checked the stride.
bool ReadPosition(const uint8_t* vertices, DWORD vertexCount, DWORD stride, DWORD index, D3DXVECTOR3& out)
{
    if (index >= vertexCount) return false;
    std::memcpy(&out, vertices + size_t(index) * stride, sizeof(out));
    return true;
}

} // namespace

HRESULT D3DXIntersect(ID3DXMesh* pMesh, const D3DXVECTOR3* pRayPos, const D3DXVECTOR3* pRayDir, BOOL* pHit,
                      DWORD* pFaceIndex, float* pU, float* pV, float* pDist, ID3DXBuffer** ppAllHits,
                      DWORD* pCountOfHits)
{
    if (!pMesh || !pRayPos || !pRayDir || !pHit || !pFaceIndex || !pU || !pV || !pDist) return D3DERR_INVALIDCALL;
    *pHit = FALSE;
    const DWORD stride = pMesh->GetNumBytesPerVertex();
    const DWORD faces = pMesh->GetNumFaces();
    const size_t indexWidth = (pMesh->GetOptions() & D3DXMESH_32BIT) ? 4 : 2;
    if (stride < 12) return D3DERR_INVALIDCALL;

    ReadLock vertices(pMesh, true);
    if (!vertices.ok()) return D3DERR_INVALIDCALL;
    ReadLock indices(pMesh, false);
    if (!indices.ok()) return D3DERR_INVALIDCALL;

    // The faces are tested every frame by the scene's rays: no reader object per vertex and no list
    // of hits unless the caller asks for it.
    std::vector<Hit> hits;
    Hit nearest{};
    DWORD count = 0;
    const DWORD vertexCount = pMesh->GetNumVertices();
    const uint8_t* index = indices.data();
    for (DWORD face = 0; face < faces; ++face, index += 3 * indexWidth)
    {
        D3DXVECTOR3 corner[3];
        bool ok = true;
        for (int c = 0; c < 3 && ok; ++c)
        {
            DWORD at = 0;
            if (indexWidth == 4)
                std::memcpy(&at, index + 4 * c, 4);
            else
            {
                uint16_t narrow = 0;
                std::memcpy(&narrow, index + 2 * c, 2);
                at = narrow;
            }
            ok = ReadPosition(vertices.data(), vertexCount, stride, at, corner[c]);
        }
        if (!ok) continue; // a face naming a vertex past the buffer cannot be hit
        float u = 0.0f, v = 0.0f, t = 0.0f;
        if (!D3DXIntersectTri(&corner[0], &corner[1], &corner[2], pRayPos, pRayDir, &u, &v, &t)) continue;
        // The first of equally near faces stays.
        if (count == 0 || t < nearest.distance) nearest = {face, u, v, t};
        ++count;
        if (ppAllHits) hits.push_back({face, u, v, t});
    }

    if (count > 0)
    {
        *pHit = TRUE;
        *pFaceIndex = nearest.face;
        *pU = nearest.u;
        *pV = nearest.v;
        *pDist = nearest.distance;
    }
    if (pCountOfHits) *pCountOfHits = count;
    if (ppAllHits)
    {
        *ppAllHits = nullptr;
        if (!hits.empty() && SUCCEEDED(D3DXCreateBuffer(static_cast<DWORD>(hits.size() * sizeof(Hit)), ppAllHits)))
            std::copy(hits.begin(), hits.end(), static_cast<Hit*>((*ppAllHits)->GetBufferPointer()));
    }
    return S_OK;
}
