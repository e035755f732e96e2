// Meshes in device buffers: creation, locking, the attribute table, drawing a subset, cloning into
// another vertex format, and the buffer object the loaders hand out.
#include "platform/D3DXMesh.h"

#include "platform/D3DXVertexLayout.h"
#include "platform/RefCounted.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

// Lays the components out in the fixed order that the format flags imply: position, normal, point
// size, diffuse, specular, then the texture coordinates. A stride of 0 marks a format that cannot
// be laid out, so callers test the stride and not the offsets. With D3DFVF_XYZ, D3DFVF_NORMAL and
// D3DFVF_TEX1 the offsets are 0, 12 and 24 and the stride is 32.
VertexLayout GetVertexLayout(DWORD fvf)
{
    VertexLayout layout{};
    // A component the format lacks keeps offset -1, because 0 is the real offset of the position;
    // CloneMeshFVF relies on this test.
    std::fill(std::begin(layout.offset), std::end(layout.offset), -1);
    static constexpr uint32_t kPositionBytes[] = {0, 0, 12, 0, 16, 0, 16, 0, 20, 0, 24, 0, 28, 0, 32};
    const DWORD position = fvf & D3DFVF_POSITION_MASK;
    // The bound has to be tested before the lookup: D3DFVF_XYZW carries a bit far above the
    // table's last index, 14.
    if (position == D3DFVF_XYZW || position > 0xE || kPositionBytes[position] == 0) return layout;
    uint32_t at = 0;
    auto add = [&](int component, uint32_t bytes)
    {
        layout.offset[component] = static_cast<int32_t>(at);
        layout.size[component] = bytes;
        at += bytes;
    };
    add(VertexLayout::POSITION, kPositionBytes[position]);
    if (fvf & D3DFVF_NORMAL) add(VertexLayout::NORMAL, 12);
    if (fvf & D3DFVF_PSIZE) add(VertexLayout::PSIZE, 4);
    if (fvf & D3DFVF_DIFFUSE) add(VertexLayout::DIFFUSE, 4);
    if (fvf & D3DFVF_SPECULAR) add(VertexLayout::SPECULAR, 4);
    const uint32_t texCount = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // Leaves with the stride still 0, although the offsets found so far are already set.
    if (texCount > 8) return layout;
    for (uint32_t i = 0; i < texCount; ++i)
    {
        // Each set has two format bits, from bit 16 up. If bits 18 and 19 are both set, the value
        // for set 1 is 3, which means one float, 4 bytes; the default 0 means two floats, 8 bytes.
        static constexpr uint32_t kCoordBytes[] = {8, 12, 16, 4}; // by D3DFVF_TEXTUREFORMATn
        add(VertexLayout::TEX0 + static_cast<int>(i), kCoordBytes[(fvf >> (16 + i * 2)) & 3]);
    }
    layout.stride = at;
    return layout;
}

UINT D3DXGetFVFVertexSize(DWORD FVF)
{
    return GetVertexLayout(FVF).stride;
}

namespace
{

// The bytes start at zero, and the vector is never resized, so the pointer handed out stays good
// as long as the object lives.
class Buffer final : public orv::RefCounted<ID3DXBuffer>
{
public:
    explicit Buffer(DWORD size) : m_Bytes(size) {}
    void* GetBufferPointer() override { return m_Bytes.data(); }
    DWORD GetBufferSize() override { return static_cast<DWORD>(m_Bytes.size()); }

private:
    std::vector<uint8_t> m_Bytes;
};

// The system memory bit wins when both bits are set. The bits are parameters so that the vertex
// and index buffers of one mesh can live in different pools.
D3DPOOL PoolOf(DWORD options, DWORD systemBit, DWORD managedBit)
{
    if (options & systemBit) return D3DPOOL_SYSTEMMEM;
    if (options & managedBit) return D3DPOOL_MANAGED;
    return D3DPOOL_DEFAULT;
}

DWORD UsageOf(DWORD options, DWORD dynamicBit, DWORD writeOnlyBit)
{
    DWORD usage = 0;
    if (options & dynamicBit) usage |= D3DUSAGE_DYNAMIC;
    if (options & writeOnlyBit) usage |= D3DUSAGE_WRITEONLY;
    return usage;
}

class Mesh final : public orv::RefCounted<ID3DXMesh>
{
public:
    // Holds a reference to the device for the life of the mesh. The buffers stay null until
    // Create, and every face starts with attribute 0.
    Mesh(IDirect3DDevice9* device, DWORD faces, DWORD vertices, DWORD options, DWORD fvf)
        : m_pDevice(device), m_nFaces(faces), m_nVertices(vertices), m_dwOptions(options), m_dwFVF(fvf),
          m_Attributes(faces, 0)
    {
        m_pDevice->AddRef();
        m_nStride = D3DXGetFVFVertexSize(fvf);
    }

    ~Mesh() override
    {
        // Either buffer may be null here, since Create can fail before or between the two
        // allocations.
        if (m_pVB) m_pVB->Release();
        if (m_pIB) m_pIB->Release();
        m_pDevice->Release();
    }

    // On failure this leaves behind whatever it had made; the caller's Release runs the
    // destructor, which frees it. The 32-bit byte counts cannot wrap because CreateMesh has
    // already bounded the face and vertex counts.
    HRESULT Create()
    {
        const UINT indexBytes = (m_dwOptions & D3DXMESH_32BIT) ? 4 : 2;
        HRESULT hr = m_pDevice->CreateVertexBuffer(
            m_nVertices * m_nStride, UsageOf(m_dwOptions, D3DXMESH_VB_DYNAMIC, D3DXMESH_VB_WRITEONLY), m_dwFVF,
            PoolOf(m_dwOptions, D3DXMESH_VB_SYSTEMMEM, D3DXMESH_VB_MANAGED), &m_pVB, nullptr);
        if (FAILED(hr)) return hr;
        hr = m_pDevice->CreateIndexBuffer(m_nFaces * 3 * indexBytes,
                                          UsageOf(m_dwOptions, D3DXMESH_IB_DYNAMIC, D3DXMESH_IB_WRITEONLY),
                                          indexBytes == 4 ? D3DFMT_INDEX32 : D3DFMT_INDEX16,
                                          PoolOf(m_dwOptions, D3DXMESH_IB_SYSTEMMEM, D3DXMESH_IB_MANAGED), &m_pIB, nullptr);
        if (FAILED(hr)) return hr;
        // Fresh device buffers may hold anything: a new mesh starts zeroed.
        for (auto [lock, unlock, bytes] : {std::tuple{&Mesh::LockVertexBuffer, &Mesh::UnlockVertexBuffer, m_nVertices * m_nStride},
                                           std::tuple{&Mesh::LockIndexBuffer, &Mesh::UnlockIndexBuffer, m_nFaces * 3 * indexBytes}})
        {
            void* data = nullptr;
            if (FAILED((this->*lock)(0, &data))) return E_FAIL;
            // CloneMeshFVF depends on this: components the source format lacks are never written
            // there and so read as zero.
            std::memset(data, 0, bytes);
            (this->*unlock)();
        }
        return S_OK;
    }

    // The caller receives a reference of its own and has to Release it; the same goes for
    // GetVertexBuffer and GetIndexBuffer.
    HRESULT GetDevice(IDirect3DDevice9** device) override
    {
        if (!device) return D3DERR_INVALIDCALL;
        m_pDevice->AddRef();
        *device = m_pDevice;
        return S_OK;
    }
    DWORD GetNumFaces() override { return m_nFaces; }
    DWORD GetNumVertices() override { return m_nVertices; }
    DWORD GetFVF() override { return m_dwFVF; }
    DWORD GetOptions() override { return m_dwOptions; }
    DWORD GetNumBytesPerVertex() override { return m_nStride; }

    HRESULT GetVertexBuffer(IDirect3DVertexBuffer9** vb) override
    {
        if (!vb) return D3DERR_INVALIDCALL;
        m_pVB->AddRef();
        *vb = m_pVB;
        return S_OK;
    }
    HRESULT GetIndexBuffer(IDirect3DIndexBuffer9** ib) override
    {
        if (!ib) return D3DERR_INVALIDCALL;
        m_pIB->AddRef();
        *ib = m_pIB;
        return S_OK;
    }
    // An offset and size of 0 lock the whole buffer.
    HRESULT LockVertexBuffer(DWORD flags, void** data) override { return m_pVB->Lock(0, 0, data, flags); }
    HRESULT UnlockVertexBuffer() override { return m_pVB->Unlock(); }
    HRESULT LockIndexBuffer(DWORD flags, void** data) override { return m_pIB->Lock(0, 0, data, flags); }
    HRESULT UnlockIndexBuffer() override { return m_pIB->Unlock(); }

    // Hands out the mesh's own array, one DWORD per face. Edits reach m_Table, and so DrawSubset,
    // when UnlockAttributeBuffer runs.
    HRESULT LockAttributeBuffer(DWORD, DWORD** data) override
    {
        if (!data) return D3DERR_INVALIDCALL;
        *data = m_Attributes.data();
        return S_OK;
    }
    // Write the indices before calling this, because the vertex spans in the table are read from
    // the index buffer at this moment.
    HRESULT UnlockAttributeBuffer() override { return BuildAttributeTable(); }

    HRESULT GetAttributeTable(D3DXATTRIBUTERANGE* table, DWORD* size) override
    {
        if (!size) return D3DERR_INVALIDCALL;
        // The incoming size is not consulted, so the table passed in must have room for all
        // entries; ask with a null table first.
        if (table) std::copy(m_Table.begin(), m_Table.end(), table);
        *size = static_cast<DWORD>(m_Table.size());
        return S_OK;
    }

    // Each step runs only if the ones before it succeeded, and the first failure is returned. An
    // id with several runs takes one draw call per run; an id with none sets the device state and
    // returns success.
    HRESULT DrawSubset(DWORD attribId) override
    {
        HRESULT hr = m_pDevice->SetFVF(m_dwFVF);
        if (SUCCEEDED(hr)) hr = m_pDevice->SetStreamSource(0, m_pVB, 0, m_nStride);
        if (SUCCEEDED(hr)) hr = m_pDevice->SetIndices(m_pIB);
        for (const D3DXATTRIBUTERANGE& range : m_Table)
            if (SUCCEEDED(hr) && range.AttribId == attribId && range.FaceCount > 0)
                hr = m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, range.VertexStart, range.VertexCount,
                                                     range.FaceStart * 3, range.FaceCount);
        return hr;
    }

    HRESULT CloneMeshFVF(DWORD options, DWORD fvf, IDirect3DDevice9* device, ID3DXMesh** clone) override;

    // The runs of equal attributes, with the vertex span their faces use.
    HRESULT BuildAttributeTable()
    {
        // Cleared before the lock, so a failed lock leaves an empty table.
        m_Table.clear();
        const bool wide = m_dwOptions & D3DXMESH_32BIT;
        void* data = nullptr;
        if (FAILED(LockIndexBuffer(D3DLOCK_READONLY, &data))) return E_FAIL;
        auto index = [&](size_t i) -> DWORD
        { return wide ? static_cast<const uint32_t*>(data)[i] : static_cast<const uint16_t*>(data)[i]; };
        for (DWORD face = 0; face < m_nFaces; ++face)
        {
            // Attributes 0, 0, 1, 0 give three runs, with id 0 appearing twice. VertexStart begins
            // at the maximum so that the first corner's minimum replaces it.
            if (m_Table.empty() || m_Table.back().AttribId != m_Attributes[face])
                m_Table.push_back({m_Attributes[face], face, 0, UINT32_MAX, 0});
            D3DXATTRIBUTERANGE& range = m_Table.back();
            ++range.FaceCount;
            // Recovers the highest vertex so far from start and count. Faces (4, 5, 6) and (5, 6,
            // 9) in one run give start 4, count 3 after the first; then last is 4 + 3 - 1 = 6,
            // grows to 9, and the count becomes 6.
            DWORD last = range.VertexCount ? range.VertexStart + range.VertexCount - 1 : 0;
            for (int corner = 0; corner < 3; ++corner)
            {
                // An index beyond the vertices counts as the last vertex, which keeps the span
                // within the buffer; the test for 0 avoids wrapping below zero.
                const DWORD v = std::min(index(size_t(face) * 3 + corner), m_nVertices ? m_nVertices - 1 : 0);
                range.VertexStart = std::min(range.VertexStart, v);
                last = std::max(last, v);
            }
            range.VertexCount = last - range.VertexStart + 1;
        }
        UnlockIndexBuffer();
        return S_OK;
    }

private:
    IDirect3DDevice9* m_pDevice;
    IDirect3DVertexBuffer9* m_pVB = nullptr;
    IDirect3DIndexBuffer9* m_pIB = nullptr;
    DWORD m_nFaces;
    DWORD m_nVertices;
    DWORD m_dwOptions;
    DWORD m_dwFVF;
    DWORD m_nStride = 0;
    std::vector<DWORD> m_Attributes;
    std::vector<D3DXATTRIBUTERANGE> m_Table;

    friend HRESULT CreateMesh(DWORD, DWORD, DWORD, DWORD, IDirect3DDevice9*, Mesh**);
};

HRESULT CreateMesh(DWORD faces, DWORD vertices, DWORD options, DWORD fvf, IDirect3DDevice9* device, Mesh** out)
{
    // The zero stride is refused here, ahead of the division by it two lines down.
    if (!device || !out || faces == 0 || vertices == 0 || D3DXGetFVFVertexSize(fvf) == 0) return D3DERR_INVALIDCALL;
    // With 16-bit indices the limit is 65535 vertices, so the highest index is 65534.
    if (!(options & D3DXMESH_32BIT) && vertices > 0xFFFF) return D3DERR_INVALIDCALL;
    // A face needs up to 12 bytes, three indices of 4, so these limits keep both products in
    // Create within 32 bits.
    if (faces > UINT32_MAX / 12 || vertices > UINT32_MAX / D3DXGetFVFVertexSize(fvf)) return D3DERR_INVALIDCALL;
    auto* mesh = new Mesh(device, faces, vertices, options, fvf);
    const HRESULT hr = mesh->Create();
    if (FAILED(hr))
    {
        mesh->Release();
        return hr;
    }
    // The indices are all zero here, so the table gets a single run: attribute 0, all faces,
    // vertex start 0 and count 1.
    mesh->BuildAttributeTable();
    *out = mesh;
    return S_OK;
}

HRESULT Mesh::CloneMeshFVF(DWORD options, DWORD fvf, IDirect3DDevice9* device, ID3DXMesh** clone)
{
    if (!clone) return D3DERR_INVALIDCALL;
    Mesh* copy = nullptr;
    // A null device means the source's own. Asking for 16-bit indices with too many vertices fails
    // here, so the narrowing of indices below loses nothing.
    HRESULT hr = CreateMesh(m_nFaces, m_nVertices, options, fvf, device ? device : m_pDevice, &copy);
    if (FAILED(hr)) return hr;
    const VertexLayout from = GetVertexLayout(m_dwFVF);
    const VertexLayout to = GetVertexLayout(fvf);
    void* src = nullptr;
    void* dst = nullptr;
    if (SUCCEEDED(hr = LockVertexBuffer(D3DLOCK_READONLY, &src)))
    {
        if (SUCCEEDED(hr = copy->LockVertexBuffer(0, &dst)))
        {
            // Going from position, normal and one texture set (stride 32) to position and texture
            // (stride 20) moves the coordinates from offset 24 to 12 and drops the normal. Where
            // the sizes differ, the shorter one is copied.
            for (DWORD v = 0; v < m_nVertices; ++v)
                for (int c = 0; c < VertexLayout::COMPONENT_COUNT; ++c)
                    if (from.offset[c] >= 0 && to.offset[c] >= 0)
                        std::memcpy(static_cast<uint8_t*>(dst) + size_t(v) * to.stride + to.offset[c],
                                    static_cast<const uint8_t*>(src) + size_t(v) * from.stride + from.offset[c],
                                    std::min(from.size[c], to.size[c]));
            copy->UnlockVertexBuffer();
        }
        UnlockVertexBuffer();
    }
    const bool srcWide = m_dwOptions & D3DXMESH_32BIT;
    const bool dstWide = options & D3DXMESH_32BIT;
    if (SUCCEEDED(hr) && SUCCEEDED(hr = LockIndexBuffer(D3DLOCK_READONLY, &src)))
    {
        if (SUCCEEDED(hr = copy->LockIndexBuffer(0, &dst)))
        {
            for (size_t i = 0; i < size_t(m_nFaces) * 3; ++i)
            {
                const uint32_t index = srcWide ? static_cast<const uint32_t*>(src)[i] : static_cast<const uint16_t*>(src)[i];
                if (dstWide)
                    static_cast<uint32_t*>(dst)[i] = index;
                else
                    static_cast<uint16_t*>(dst)[i] = static_cast<uint16_t>(index);
            }
            copy->UnlockIndexBuffer();
        }
        UnlockIndexBuffer();
    }
    if (FAILED(hr))
    {
        copy->Release();
        return hr;
    }
    // The faces are the same and in the same order, so the source's table holds for the copy and
    // replaces the one built from zeroed indices.
    copy->m_Attributes = m_Attributes;
    copy->m_Table = m_Table;
    *clone = copy;
    return S_OK;
}

} // namespace

HRESULT D3DXCreateBuffer(DWORD NumBytes, ID3DXBuffer** ppBuffer)
{
    if (!ppBuffer) return D3DERR_INVALIDCALL;
    *ppBuffer = new Buffer(NumBytes);
    return S_OK;
}

HRESULT D3DXCreateMeshFVF(DWORD NumFaces, DWORD NumVertices, DWORD Options, DWORD FVF, IDirect3DDevice9* pD3DDevice,
                          ID3DXMesh** ppMesh)
{
    if (!ppMesh) return D3DERR_INVALIDCALL;
    // Goes through a local, so *ppMesh is left untouched on failure.
    Mesh* mesh = nullptr;
    const HRESULT hr = CreateMesh(NumFaces, NumVertices, Options, FVF, pD3DDevice, &mesh);
    if (SUCCEEDED(hr)) *ppMesh = mesh;
    return hr;
}
