// A mesh from an .X Mesh data object: vertices and polygon faces, with the normals, texture
// coordinates, material list and skin weights found among its children. Every index the file
// gives is checked against what it indexes; a damaged mesh fails with one diagnostic line.
#include "platform/D3DXMesh.h"

#include "core/ByteReader.h"
#include "platform/D3DXSkinInfo.h"
#include "platform/D3DXVertexLayout.h"
#include "platform/DebugOut.h"
#include "platform/XFile.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{

struct Face
{
    std::vector<DWORD> corners;
};

struct MaterialRecord
{
    D3DMATERIAL9 material{};
    std::string texture;
};

struct MeshSource
{
    std::vector<D3DXVECTOR3> positions;
    std::vector<Face> faces;
    std::vector<D3DXVECTOR3> normals;
    std::vector<Face> faceNormals; // corners index normals; empty: none
    std::vector<float> texCoords;  // two per vertex; empty: none
    std::vector<DWORD> faceMaterials;
    std::vector<MaterialRecord> materials;
    std::vector<SKIN_BONE> bones; // vertices index positions here
};

struct MeshError
{
    HRESULT hr;
    const char* what;
};

// The packed members of a data object, read through the bounded reader.
orv::ByteReader DataOf(IDirectXFileData* data)
{
    DWORD size = 0;
    void* bytes = nullptr;
    if (FAILED(data->GetData(nullptr, &size, &bytes))) return {};
    return orv::ByteReader(bytes, size);
}

std::string TypeOf(IDirectXFileData* data)
{
    const char* type = nullptr;
    return SUCCEEDED(data->GetType(&type)) && type ? type : "";
}

D3DXVECTOR3 ReadVector(orv::ByteReader& in)
{
    D3DXVECTOR3 v;
    v.x = in.read<float>();
    v.y = in.read<float>();
    v.z = in.read<float>();
    return v;
}

bool ReadFaces(orv::ByteReader& in, std::vector<Face>& faces)
{
    const uint32_t count = in.read<uint32_t>();
    if (!in.needRecords(count, 4)) return false;
    faces.resize(count);
    for (Face& face : faces)
    {
        const uint32_t corners = in.read<uint32_t>();
        if (!in.needRecords(corners, 4)) return false;
        face.corners.resize(corners);
        for (DWORD& c : face.corners) c = in.read<uint32_t>();
    }
    return in.ok();
}

// Calls `visit` with every child data object, references resolved.
template <typename Visit>
void ForEachChild(IDirectXFileData* parent, Visit visit)
{
    IDirectXFileObject* child = nullptr;
    while (SUCCEEDED(parent->GetNextObject(&child)))
    {
        IDirectXFileData* data = child->AsData();
        IDirectXFileData* resolved = nullptr;
        if (!data && child->AsReference() && SUCCEEDED(child->AsReference()->Resolve(&resolved))) data = resolved;
        if (data) visit(data);
        if (resolved) resolved->Release();
        child->Release();
    }
}

void ReadMaterial(IDirectXFileData* data, MaterialRecord& out)
{
    orv::ByteReader in = DataOf(data);
    D3DMATERIAL9& m = out.material;
    m.Diffuse = {in.read<float>(), in.read<float>(), in.read<float>(), in.read<float>()};
    m.Power = in.read<float>();
    m.Specular = {in.read<float>(), in.read<float>(), in.read<float>(), 1.0f};
    m.Emissive = {in.read<float>(), in.read<float>(), in.read<float>(), 1.0f};
    if (!in.ok()) m = D3DMATERIAL9{};
    ForEachChild(data,
                 [&](IDirectXFileData* child)
                 {
                     if (TypeOf(child) != "TextureFilename") return;
                     orv::ByteReader name = DataOf(child);
                     const char* text = name.read<const char*>();
                     if (name.ok() && text) out.texture = text;
                 });
}

void ReadChildren(IDirectXFileData* mesh, MeshSource& source, MeshError& error)
{
    const size_t vertexCount = source.positions.size();
    ForEachChild(
        mesh,
        [&](IDirectXFileData* child)
        {
            if (FAILED(error.hr)) return;
            const std::string type = TypeOf(child);
            orv::ByteReader in = DataOf(child);
            if (type == "MeshNormals")
            {
                const uint32_t count = in.read<uint32_t>();
                if (!in.needRecords(count, 12)) return void(error = {DXFILEERR_BADVALUE, "normal count"});
                source.normals.resize(count);
                for (D3DXVECTOR3& n : source.normals) n = ReadVector(in);
                if (!ReadFaces(in, source.faceNormals)) return void(error = {DXFILEERR_BADVALUE, "normal faces"});
            }
            else if (type == "MeshTextureCoords")
            {
                const uint32_t count = in.read<uint32_t>();
                if (!in.needRecords(count, 8)) return void(error = {DXFILEERR_BADVALUE, "texture coordinate count"});
                if (count != vertexCount) return; // coordinates that match no vertex list are left out
                source.texCoords.resize(size_t(count) * 2);
                for (float& f : source.texCoords) f = in.read<float>();
            }
            else if (type == "MeshMaterialList")
            {
                const uint32_t materials = in.read<uint32_t>();
                const uint32_t count = in.read<uint32_t>();
                if (!in.needRecords(count, 4)) return void(error = {DXFILEERR_BADVALUE, "material face count"});
                source.faceMaterials.resize(count);
                for (DWORD& m : source.faceMaterials)
                {
                    m = in.read<uint32_t>();
                    if (m >= materials) return void(error = {DXFILEERR_BADVALUE, "material index"});
                }
                ForEachChild(child,
                             [&](IDirectXFileData* material)
                             {
                                 if (TypeOf(material) != "Material" || source.materials.size() >= materials) return;
                                 ReadMaterial(material, source.materials.emplace_back());
                             });
                // Materials the list counts but does not give are plain white.
                while (source.materials.size() < materials)
                    source.materials.push_back({D3DMATERIAL9{{1, 1, 1, 1}, {}, {}, {}, 0.0f}, {}});
            }
            else if (type == "SkinWeights")
            {
                SKIN_BONE bone;
                const char* name = in.read<const char*>();
                const uint32_t count = in.read<uint32_t>();
                if (!in.needRecords(count, 8)) return void(error = {DXFILEERR_BADVALUE, "skin weight count"});
                bone.name = name ? name : "";
                bone.vertices.resize(count);
                bone.weights.resize(count);
                for (DWORD& v : bone.vertices)
                {
                    v = in.read<uint32_t>();
                    if (v >= vertexCount) return void(error = {DXFILEERR_BADVALUE, "skin weight vertex"});
                }
                for (float& w : bone.weights) w = in.read<float>();
                for (int i = 0; i < 16; ++i) (&bone.offset._11)[i] = in.read<float>();
                if (!in.ok()) return void(error = {DXFILEERR_BADVALUE, "skin weights"});
                source.bones.push_back(std::move(bone));
            }
        });
}

bool ReadMesh(IDirectXFileData* mesh, MeshSource& source, MeshError& error)
{
    orv::ByteReader in = DataOf(mesh);
    const uint32_t vertices = in.read<uint32_t>();
    if (!in.needRecords(vertices, 12))
    {
        error = {DXFILEERR_BADVALUE, "vertex count"};
        return false;
    }
    source.positions.resize(vertices);
    for (D3DXVECTOR3& p : source.positions) p = ReadVector(in);
    if (!ReadFaces(in, source.faces))
    {
        error = {DXFILEERR_BADVALUE, "faces"};
        return false;
    }
    for (const Face& face : source.faces)
        for (DWORD c : face.corners)
            if (c >= vertices)
            {
                error = {DXFILEERR_BADVALUE, "face vertex"};
                return false;
            }
    ReadChildren(mesh, source, error);
    return SUCCEEDED(error.hr);
}

// Whether every face's normal face has the same corners and names existing normals.
bool HasCornerNormals(const MeshSource& source)
{
    if (source.faceNormals.size() != source.faces.size() || source.normals.empty()) return false;
    for (size_t f = 0; f < source.faces.size(); ++f)
    {
        if (source.faceNormals[f].corners.size() != source.faces[f].corners.size()) return false;
        for (DWORD n : source.faceNormals[f].corners)
            if (n >= source.normals.size()) return false;
    }
    return true;
}

struct Triangle
{
    DWORD corner[3];    // output vertices
    DWORD position[3];  // file vertices, for adjacency
    DWORD material;
};

// Faces that share an edge (by file vertex, so split normals do not part them) are neighbours.
std::vector<DWORD> BuildAdjacency(const std::vector<Triangle>& triangles)
{
    struct Edge
    {
        uint64_t key;
        DWORD slot; // triangle * 3 + edge
    };
    std::vector<Edge> edges;
    edges.reserve(triangles.size() * 3);
    for (DWORD t = 0; t < triangles.size(); ++t)
        for (DWORD e = 0; e < 3; ++e)
        {
            const DWORD a = triangles[t].position[e], b = triangles[t].position[(e + 1) % 3];
            edges.push_back({(uint64_t(std::min(a, b)) << 32) | std::max(a, b), t * 3 + e});
        }
    std::sort(edges.begin(), edges.end(),
              [](const Edge& x, const Edge& y) { return x.key != y.key ? x.key < y.key : x.slot < y.slot; });
    std::vector<DWORD> adjacency(triangles.size() * 3, 0xFFFFFFFF);
    for (size_t first = 0; first < edges.size();)
    {
        size_t last = first;
        while (last < edges.size() && edges[last].key == edges[first].key) ++last;
        // Each face of the group takes the first other face of the group.
        const DWORD firstFace = edges[first].slot / 3;
        DWORD secondFace = 0xFFFFFFFF;
        for (size_t i = first; i < last && secondFace == 0xFFFFFFFF; ++i)
            if (edges[i].slot / 3 != firstFace) secondFace = edges[i].slot / 3;
        for (size_t i = first; i < last; ++i)
            adjacency[edges[i].slot] = edges[i].slot / 3 == firstFace ? secondFace : firstFace;
        first = last;
    }
    return adjacency;
}

HRESULT BuildMaterialBuffer(const std::vector<MaterialRecord>& materials, ID3DXBuffer** out)
{
    size_t bytes = materials.size() * sizeof(D3DXMATERIAL);
    for (const MaterialRecord& m : materials) bytes += m.texture.empty() ? 0 : m.texture.size() + 1;
    HRESULT hr = D3DXCreateBuffer(static_cast<DWORD>(bytes), out);
    if (FAILED(hr)) return hr;
    auto* base = static_cast<uint8_t*>((*out)->GetBufferPointer());
    auto* records = reinterpret_cast<D3DXMATERIAL*>(base);
    char* names = reinterpret_cast<char*>(base + materials.size() * sizeof(D3DXMATERIAL));
    for (size_t i = 0; i < materials.size(); ++i)
    {
        records[i].MatD3D = materials[i].material;
        records[i].pTextureFilename = nullptr;
        if (materials[i].texture.empty()) continue;
        std::memcpy(names, materials[i].texture.c_str(), materials[i].texture.size() + 1);
        records[i].pTextureFilename = names;
        names += materials[i].texture.size() + 1;
    }
    return S_OK;
}

} // namespace

HRESULT D3DXLoadSkinMeshFromXof(IDirectXFileData* pxofMesh, DWORD Options, IDirect3DDevice9* pD3DDevice,
                                ID3DXBuffer** ppAdjacency, ID3DXBuffer** ppMaterials, ID3DXBuffer** ppEffectInstances,
                                DWORD* pMatOut, ID3DXSkinInfo** ppSkinInfo, ID3DXMesh** ppMesh)
{
    if (!pxofMesh || !pD3DDevice || !ppMesh || !ppSkinInfo) return D3DERR_INVALIDCALL;
    *ppMesh = nullptr;
    *ppSkinInfo = nullptr;
    if (ppAdjacency) *ppAdjacency = nullptr;
    if (ppMaterials) *ppMaterials = nullptr;
    if (ppEffectInstances) *ppEffectInstances = nullptr;
    if (pMatOut) *pMatOut = 0;

    MeshSource source;
    MeshError error{S_OK, ""};
    if (!ReadMesh(pxofMesh, source, error))
    {
        DbgOut("X mesh rejected: %s\n", error.what);
        return error.hr;
    }

    // One output vertex per distinct (file vertex, normal) pair of the faces' corners; when every
    // corner's normal has its vertex's number, the file's vertices serve as they are.
    const bool cornerNormals = HasCornerNormals(source);
    const bool vertexNormals = !cornerNormals && source.normals.size() == source.positions.size() && !source.normals.empty();
    bool split = cornerNormals;
    if (cornerNormals && source.normals.size() == source.positions.size())
    {
        split = false;
        for (size_t f = 0; f < source.faces.size() && !split; ++f)
            split = source.faceNormals[f].corners != source.faces[f].corners;
    }
    std::vector<std::pair<DWORD, DWORD>> vertices; // (file vertex, normal)
    std::unordered_map<uint64_t, DWORD> vertexOf;
    if (!split)
        for (DWORD v = 0; v < source.positions.size(); ++v) vertices.push_back({v, v});
    std::vector<Triangle> triangles;
    for (size_t f = 0; f < source.faces.size(); ++f)
    {
        const std::vector<DWORD>& corners = source.faces[f].corners;
        if (corners.size() < 3) continue;
        DWORD material = 0;
        if (!source.faceMaterials.empty())
            material = source.faceMaterials[std::min(f, source.faceMaterials.size() - 1)];
        auto vertex = [&](size_t c)
        {
            const DWORD position = corners[c];
            if (!split) return position;
            const DWORD normal = source.faceNormals[f].corners[c];
            auto [it, added] = vertexOf.try_emplace((uint64_t(position) << 32) | normal, static_cast<DWORD>(vertices.size()));
            if (added) vertices.push_back({position, normal});
            return it->second;
        };
        for (size_t c = 1; c + 1 < corners.size(); ++c)
            triangles.push_back({{vertex(0), vertex(c), vertex(c + 1)}, {corners[0], corners[c], corners[c + 1]}, material});
    }
    if (triangles.empty()) return D3DXERR_LOADEDMESHHASNODATA;
    std::stable_sort(triangles.begin(), triangles.end(),
                     [](const Triangle& a, const Triangle& b) { return a.material < b.material; });

    const bool hasNormals = cornerNormals || vertexNormals;
    const bool hasTexCoords = !source.texCoords.empty();
    const DWORD fvf = D3DFVF_XYZ | (hasNormals ? D3DFVF_NORMAL : 0) | (hasTexCoords ? D3DFVF_TEX1 : 0);
    const DWORD options = Options | (vertices.size() > 0xFFFF ? D3DXMESH_32BIT : 0);
    ID3DXMesh* mesh = nullptr;
    HRESULT hr = D3DXCreateMeshFVF(static_cast<DWORD>(triangles.size()), static_cast<DWORD>(vertices.size()), options,
                                   fvf, pD3DDevice, &mesh);
    if (FAILED(hr)) return hr;

    const VertexLayout layout = GetVertexLayout(fvf);
    void* data = nullptr;
    if (SUCCEEDED(hr = mesh->LockVertexBuffer(0, &data)))
    {
        auto* out = static_cast<uint8_t*>(data);
        for (const auto& [position, normal] : vertices)
        {
            std::memcpy(out, &source.positions[position], 12);
            if (hasNormals) std::memcpy(out + layout.offset[VertexLayout::NORMAL], &source.normals[normal], 12);
            if (hasTexCoords) std::memcpy(out + layout.offset[VertexLayout::TEX0], &source.texCoords[size_t(position) * 2], 8);
            out += layout.stride;
        }
        mesh->UnlockVertexBuffer();
    }
    if (SUCCEEDED(hr) && SUCCEEDED(hr = mesh->LockIndexBuffer(0, &data)))
    {
        for (size_t t = 0; t < triangles.size(); ++t)
            for (int c = 0; c < 3; ++c)
                if (options & D3DXMESH_32BIT)
                    static_cast<uint32_t*>(data)[t * 3 + c] = triangles[t].corner[c];
                else
                    static_cast<uint16_t*>(data)[t * 3 + c] = static_cast<uint16_t>(triangles[t].corner[c]);
        mesh->UnlockIndexBuffer();
    }
    DWORD* attributes = nullptr;
    if (SUCCEEDED(hr) && SUCCEEDED(hr = mesh->LockAttributeBuffer(0, &attributes)))
    {
        for (size_t t = 0; t < triangles.size(); ++t) attributes[t] = triangles[t].material;
        hr = mesh->UnlockAttributeBuffer();
    }

    // A bone's weight on a file vertex goes to every output vertex made from it.
    std::vector<std::vector<DWORD>> copiesOf(source.positions.size());
    for (DWORD v = 0; v < vertices.size(); ++v) copiesOf[vertices[v].first].push_back(v);
    std::vector<SKIN_BONE> bones = std::move(source.bones);
    for (SKIN_BONE& bone : bones)
    {
        SKIN_BONE spread{bone.name, bone.offset, {}, {}};
        for (size_t i = 0; i < bone.vertices.size(); ++i)
            for (DWORD copy : copiesOf[bone.vertices[i]])
            {
                spread.vertices.push_back(copy);
                spread.weights.push_back(bone.weights[i]);
            }
        bone = std::move(spread);
    }
    if (SUCCEEDED(hr)) hr = CreateSkinInfo(static_cast<DWORD>(vertices.size()), fvf, std::move(bones), ppSkinInfo);
    if (SUCCEEDED(hr) && ppAdjacency)
    {
        const std::vector<DWORD> adjacency = BuildAdjacency(triangles);
        if (SUCCEEDED(hr = D3DXCreateBuffer(static_cast<DWORD>(adjacency.size() * sizeof(DWORD)), ppAdjacency)))
            std::copy(adjacency.begin(), adjacency.end(), static_cast<DWORD*>((*ppAdjacency)->GetBufferPointer()));
    }
    if (SUCCEEDED(hr) && ppMaterials && !source.materials.empty())
        hr = BuildMaterialBuffer(source.materials, ppMaterials);
    if (FAILED(hr))
    {
        mesh->Release();
        for (ID3DXBuffer** buffer : {ppAdjacency, ppMaterials})
            if (buffer && *buffer) (*buffer)->Release(), *buffer = nullptr;
        if (*ppSkinInfo) (*ppSkinInfo)->Release(), *ppSkinInfo = nullptr;
        return hr;
    }
    if (pMatOut) *pMatOut = static_cast<DWORD>(source.materials.size());
    *ppMesh = mesh;
    return S_OK;
}
