// Skinning information and CPU skinning: each bone has a name, an offset matrix and the vertices
// it moves with their weights.
#include "platform/D3DXSkinInfo.h"

#include "platform/D3DXVertexLayout.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <set>

namespace
{

// Keeps a mesh's bones, answers queries about them and blends vertices on the CPU. CreateSkinInfo
// checks the bone lists before construction, and the methods here index per-vertex arrays by those
// lists without checking again. UpdateSkinnedMesh takes the vertex layout from the current FVF, so
// a SetFVF call changes how the next update steps through its buffers.
class SkinInfo final : public ID3DXSkinInfo
{
public:
    SkinInfo(DWORD vertices, DWORD fvf, std::vector<SKIN_BONE> bones)
        : m_nVertices(vertices), m_dwFVF(fvf), m_Bones(std::move(bones))
    {
    }

    ULONG AddRef() override { return ++m_nRefs; }
    ULONG Release() override
    {
        // The new count is kept in a local because no member may be read after the delete.
        const ULONG left = --m_nRefs;
        if (left == 0) delete this;
        return left;
    }

    DWORD GetNumBones() override { return static_cast<DWORD>(m_Bones.size()); }
    const char* GetBoneName(DWORD bone) override { return bone < m_Bones.size() ? m_Bones[bone].name.c_str() : nullptr; }
    // Points into m_Bones, so the caller can change the matrix in place, and the pointer dies with
    // this object.
    D3DXMATRIX* GetBoneOffsetMatrix(DWORD bone) override { return bone < m_Bones.size() ? &m_Bones[bone].offset : nullptr; }
    DWORD GetNumBoneInfluences(DWORD bone) override
    {
        return bone < m_Bones.size() ? static_cast<DWORD>(m_Bones[bone].vertices.size()) : 0;
    }
    // Both arrays need room for GetNumBoneInfluences(bone) entries; entry i of one belongs to
    // entry i of the other.
    HRESULT GetBoneInfluence(DWORD bone, DWORD* vertices, float* weights) override
    {
        if (bone >= m_Bones.size() || !vertices || !weights) return D3DERR_INVALIDCALL;
        std::copy(m_Bones[bone].vertices.begin(), m_Bones[bone].vertices.end(), vertices);
        std::copy(m_Bones[bone].weights.begin(), m_Bones[bone].weights.end(), weights);
        return S_OK;
    }

    HRESULT GetMaxVertexInfluences(DWORD* maxInfluences) override
    {
        if (!maxInfluences) return D3DERR_INVALIDCALL;
        // One counter per vertex: two bones moving vertices {0, 1} and {1, 2} give counts 1, 2, 1
        // and a result of 2.
        std::vector<DWORD> counts(m_nVertices, 0);
        for (const SKIN_BONE& bone : m_Bones)
            for (DWORD v : bone.vertices) ++counts[v];
        *maxInfluences = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
        return S_OK;
    }

    HRESULT GetMaxFaceInfluences(IDirect3DIndexBuffer9* ib, DWORD faces, DWORD* maxInfluences) override
    {
        if (!ib || !maxInfluences) return D3DERR_INVALIDCALL;
        D3DINDEXBUFFER_DESC desc{};
        ib->GetDesc(&desc);
        const size_t width = desc.Format == D3DFMT_INDEX32 ? 4 : 2;
        // Ten faces of 16-bit indices need 10 * 3 * 2 = 60 bytes; a smaller buffer is refused
        // before it is locked.
        if (size_t(faces) * 3 * width > desc.Size) return D3DERR_INVALIDCALL;
        std::vector<std::vector<DWORD>> bonesOf(m_nVertices);
        for (DWORD b = 0; b < m_Bones.size(); ++b)
            for (DWORD v : m_Bones[b].vertices) bonesOf[v].push_back(b);
        void* data = nullptr;
        if (FAILED(ib->Lock(0, 0, &data, D3DLOCK_READONLY))) return D3DERR_INVALIDCALL;
        DWORD most = 0;
        for (DWORD f = 0; f < faces; ++f)
        {
            // The set counts a bone shared by several corners once: corners moved by bones {0, 1},
            // {1} and {2} give 3, not 4.
            std::set<DWORD> bones;
            for (int c = 0; c < 3; ++c)
            {
                const size_t i = size_t(f) * 3 + c;
                const DWORD v = width == 4 ? static_cast<const uint32_t*>(data)[i] : static_cast<const uint16_t*>(data)[i];
                // An index past the mesh's vertices adds no bones instead of reading outside
                // bonesOf.
                if (v < bonesOf.size()) bones.insert(bonesOf[v].begin(), bonesOf[v].end());
            }
            most = std::max(most, static_cast<DWORD>(bones.size()));
        }
        ib->Unlock();
        *maxInfluences = most;
        return S_OK;
    }

    DWORD GetFVF() override { return m_dwFVF; }
    HRESULT SetFVF(DWORD fvf) override
    {
        if (D3DXGetFVFVertexSize(fvf) == 0) return D3DERR_INVALIDCALL;
        m_dwFVF = fvf;
        return S_OK;
    }

    // Needs one matrix per bone, in bone order. The stored offset matrices are not applied here,
    // so they must already be multiplied into the transforms.
    HRESULT UpdateSkinnedMesh(const D3DXMATRIX* transforms, const D3DXMATRIX* normalTransforms, const void* src,
                              void* dst) override
    {
        if (!transforms || !src || !dst) return D3DERR_INVALIDCALL;
        const VertexLayout layout = GetVertexLayout(m_dwFVF);
        if (layout.stride == 0) return D3DERR_INVALIDCALL;
        const auto* in = static_cast<const uint8_t*>(src);
        auto* out = static_cast<uint8_t*>(dst);
        // Carries over the fields that are not skinned and the vertices no bone moves; when src is
        // dst they are already in place.
        if (in != out) std::memcpy(out, in, size_t(m_nVertices) * layout.stride);

        // Sums are gathered apart from the output because src and dst may be the same buffer, and
        // a vertex with several bones must be read unskinned each time.
        std::vector<D3DXVECTOR3> positions(m_nVertices, D3DXVECTOR3(0, 0, 0));
        std::vector<D3DXVECTOR3> normals(m_nVertices, D3DXVECTOR3(0, 0, 0));
        std::vector<uint8_t> moved(m_nVertices, 0);
        const int normalAt = layout.offset[VertexLayout::NORMAL];
        for (size_t b = 0; b < m_Bones.size(); ++b)
        {
            const SKIN_BONE& bone = m_Bones[b];
            const D3DXMATRIX& normalMatrix = normalTransforms ? normalTransforms[b] : transforms[b];
            for (size_t i = 0; i < bone.vertices.size(); ++i)
            {
                const DWORD v = bone.vertices[i];
                D3DXVECTOR3 p;
                std::memcpy(&p, in + size_t(v) * layout.stride, sizeof(p));
                D3DXVECTOR3 moved3;
                D3DXVec3TransformCoord(&moved3, &p, &transforms[b]);
                // Weights 0.75 and 0.25 on moved x values 4 and 8 add up to 3 + 2 = 5. Nothing
                // divides by the total weight, so the weights are expected to sum to 1.
                positions[v] += moved3 * bone.weights[i];
                if (normalAt >= 0)
                {
                    D3DXVECTOR3 n;
                    std::memcpy(&n, in + size_t(v) * layout.stride + normalAt, sizeof(n));
                    D3DXVec3TransformNormal(&n, &n, &normalMatrix);
                    normals[v] += n * bone.weights[i];
                }
                moved[v] = 1;
            }
        }
        for (DWORD v = 0; v < m_nVertices; ++v)
        {
            // A vertex without bones has a zero sum, which would put it at the origin, so its
            // copied data stays.
            if (!moved[v]) continue;
            std::memcpy(out + size_t(v) * layout.stride, &positions[v], sizeof(D3DXVECTOR3));
            if (normalAt >= 0) std::memcpy(out + size_t(v) * layout.stride + normalAt, &normals[v], sizeof(D3DXVECTOR3));
        }
        return S_OK;
    }

private:
    ~SkinInfo() = default;

    std::atomic<ULONG> m_nRefs{1};
    DWORD m_nVertices;
    DWORD m_dwFVF;
    std::vector<SKIN_BONE> m_Bones;
};

} // namespace

// On success the caller owns the one reference and ends it with Release; on failure *out is left
// as it was.
HRESULT CreateSkinInfo(DWORD vertices, DWORD fvf, std::vector<SKIN_BONE> bones, ID3DXSkinInfo** out)
{
    if (!out) return D3DERR_INVALIDCALL;
    for (const SKIN_BONE& bone : bones)
    {
        if (bone.weights.size() != bone.vertices.size()) return D3DERR_INVALIDCALL;
        for (DWORD v : bone.vertices)
            if (v >= vertices) return D3DERR_INVALIDCALL;
    }
    *out = new SkinInfo(vertices, fvf, std::move(bones));
    return S_OK;
}
