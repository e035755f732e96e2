// A mesh from an .X Mesh data object: vertices and polygon faces, with the normals, texture
// coordinates, material list and skin weights found among its children. Every index the file
// gives is checked against what it indexes; a damaged mesh fails with one diagnostic line.
#include "platform/D3DXMesh.h"

#include "platform/ByteReader.h"
#include "platform/D3DXSkinInfo.h"
#include "platform/D3DXVertexLayout.h"
#include "platform/DebugOut.h"
#include "platform/XFile.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{

// Polygons of the file, flat: face f's corners are indices[start[f] .. start[f + 1]).
struct FaceList
{
    // The leading 0 gives an empty list the size 0 and lets start[f + 1] exist for every face. A
    // triangle followed by a quad gives {0, 3, 7}, so face 1 is indices 3 to 6.
    std::vector<DWORD> start{0};
    std::vector<DWORD> indices;

    size_t size() const { return start.size() - 1; }
    std::span<const DWORD> operator[](size_t f) const { return {indices.data() + start[f], start[f + 1] - start[f]}; }
};

struct MaterialRecord
{
    D3DMATERIAL9 material{};
    std::string texture;
};

// Everything read from the file before any output is made. ReadMesh and ReadChildren check the
// face, material and bone indices as they fill it; the normal indices are checked later, by
// HasCornerNormals.
struct MeshSource
{
    std::vector<D3DXVECTOR3> positions;
    FaceList faces;
    std::vector<D3DXVECTOR3> normals;
    FaceList faceNormals; // corners index normals; empty: none
    std::vector<float> texCoords;  // two per vertex; empty: none
    // May be shorter than the face list; the loader then uses the last entry for the remaining
    // faces.
    std::vector<DWORD> faceMaterials;
    std::vector<MaterialRecord> materials;
    std::vector<SKIN_BONE> bones; // vertices index positions here
};

// Success in hr means no error yet; what is a string literal for the diagnostic line.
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
    // A failed call gives an empty reader, so the caller meets the failure through its usual
    // checks on the reader.
    if (FAILED(data->GetData(nullptr, &size, &bytes))) return {};
    return orv::ByteReader(bytes, size);
}

std::string TypeOf(IDirectXFileData* data)
{
    const char* type = nullptr;
    // A missing type becomes an empty string, which matches none of the type names compared
    // against.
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

// Reads a face count, then for each face its corner count and that many indices. On false the list
// may be partly filled, and the callers give up the mesh.
bool ReadFaces(orv::ByteReader& in, FaceList& faces)
{
    const uint32_t count = in.read<uint32_t>();
    // Each face takes at least the 4 bytes of its corner count, which lets the count be tested
    // before memory is reserved for it.
    if (!in.needRecords(count, 4)) return false;
    faces.start.reserve(size_t(count) + 1);
    // Three corners per face is only a first guess; larger polygons make the vector grow.
    faces.indices.reserve(size_t(count) * 3);
    for (uint32_t f = 0; f < count; ++f)
    {
        const uint32_t corners = in.read<uint32_t>();
        if (!in.needRecords(corners, 4)) return false;
        for (uint32_t c = 0; c < corners; ++c) faces.indices.push_back(in.read<uint32_t>());
        faces.start.push_back(static_cast<DWORD>(faces.indices.size()));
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
        // A resolved reference is released right after the visit, and so is the child, so visitors
        // must copy what they need and keep no pointer.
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
    // Braces matter here: a braced list evaluates its reads left to right, which keeps them in
    // file order, while function arguments would have no such guarantee.
    m.Diffuse = {in.read<float>(), in.read<float>(), in.read<float>(), in.read<float>()};
    m.Power = in.read<float>();
    // The file gives three floats for this colour and the next, so alpha is set to 1. The whole
    // record is 4 + 1 + 3 + 3 = 11 floats.
    m.Specular = {in.read<float>(), in.read<float>(), in.read<float>(), 1.0f};
    m.Emissive = {in.read<float>(), in.read<float>(), in.read<float>(), 1.0f};
    // A record that ends early becomes an all-zero material instead of failing the mesh; its
    // texture name is still looked for.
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

// Needs the positions to be read already, because texture coordinates and skin weights are checked
// against their number.
void ReadChildren(IDirectXFileData* mesh, MeshSource& source, MeshError& error)
{
    const size_t vertexCount = source.positions.size();
    ForEachChild(
        mesh,
        [&](IDirectXFileData* child)
        {
            // The first error is the one kept: later children are still walked and released, but
            // not read.
            if (FAILED(error.hr)) return;
            const std::string type = TypeOf(child);
            orv::ByteReader in = DataOf(child);
            if (type == "MeshNormals")
            {
                const uint32_t count = in.read<uint32_t>();
                if (!in.needRecords(count, 12)) return void(error = {DXFILEERR_BADVALUE, "normal count"});
                source.normals.resize(count);
                for (D3DXVECTOR3& n : source.normals) n = ReadVector(in);
                // Normal indices are not compared with the normal count here. Bad ones make
                // HasCornerNormals return false, which drops the corner normals but keeps the
                // mesh.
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
                    // BuildAttributeTable and the material sort use these numbers directly, so
                    // each has to lie below the declared count.
                    if (m >= materials) return void(error = {DXFILEERR_BADVALUE, "material index"});
                }
                // Declaring 3 materials with one child and two face entries passes the check
                // below, as 3 is not above 1 + 2, and two white records are then added. Declaring
                // 4 would fail, which bounds how far the filling loop can run.
                ForEachChild(child,
                             [&](IDirectXFileData* material)
                             {
                                 // Material children beyond the declared count are ignored.
                                 if (TypeOf(material) != "Material" || source.materials.size() >= materials) return;
                                 ReadMaterial(material, source.materials.emplace_back());
                             });
                // Each material is given or used by a face; a count beyond both has no data behind it.
                if (materials > source.materials.size() + source.faceMaterials.size())
                    return void(error = {DXFILEERR_BADVALUE, "material count"});
                // Materials the list counts but does not give are plain white.
                while (source.materials.size() < materials)
                    source.materials.push_back({D3DMATERIAL9{{1, 1, 1, 1}, {}, {}, {}, 0.0f}, {}});
            }
            else if (type == "SkinWeights")
            {
                SKIN_BONE bone;
                const char* name = in.read<const char*>();
                const uint32_t count = in.read<uint32_t>();
                // Each influence takes 8 bytes, but not side by side: all vertex numbers come
                // first, then all weights, then the 16 floats of the offset matrix.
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
                // Fills the matrix as 16 consecutive floats starting at _11, row by row.
                for (int i = 0; i < 16; ++i) (&bone.offset._11)[i] = in.read<float>();
                // Catches data that ends within the matrix, so a bone is added whole or not at
                // all.
                if (!in.ok()) return void(error = {DXFILEERR_BADVALUE, "skin weights"});
                source.bones.push_back(std::move(bone));
            }
        });
}

// The order is fixed by the data and by the checks: positions, then faces, then the children that
// refer to them.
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
    // Later steps use these numbers as subscripts without another test, both when copying
    // positions and in BuildAdjacency.
    for (DWORD c : source.faces.indices)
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
    // False is not an error: the loader then tries one normal per vertex, and failing that makes a
    // mesh without normals.
    if (source.faceNormals.size() != source.faces.size() || source.normals.empty()) return false;
    // Equal start arrays mean equal corner counts in every face, so corner c of a face can be
    // looked up in its normal face too.
    if (source.faceNormals.start != source.faces.start) return false;
    for (DWORD n : source.faceNormals.indices)
        if (n >= source.normals.size()) return false;
    return true;
}

// Carries both numberings because splitting gives one file vertex several output vertices; the
// index buffer takes corner, the neighbour search takes position.
struct Triangle
{
    DWORD corner[3];    // output vertices
    DWORD position[3];  // file vertices, for adjacency
    DWORD material;
};

// Faces that share an edge (by file vertex, so split normals do not part them) are neighbours; each
// edge takes the lowest-numbered other face along it. The faces around each vertex are listed
// once, so the search stays near-linear.
std::vector<DWORD> BuildAdjacency(const std::vector<Triangle>& triangles, size_t vertexCount)
{
    // After the running sum, the faces around vertex v sit in around[first[v]] up to
    // around[first[v + 1]]. Triangles (0, 1, 2) and (2, 1, 3) give first = {0, 1, 3, 5, 6}, and
    // vertex 1 lists faces 0 and 1.
    std::vector<DWORD> first(vertexCount + 1, 0);
    for (const Triangle& t : triangles)
        for (DWORD p : t.position) ++first[p + 1];
    for (size_t v = 0; v < vertexCount; ++v) first[v + 1] += first[v];
    std::vector<DWORD> around(first.back());
    // A separate write position per vertex, so that first keeps the list starts for the search.
    std::vector<DWORD> fill(first.begin(), first.end() - 1);
    // Faces are added in rising order, which is why the first match in the search is the
    // lowest-numbered one.
    for (DWORD t = 0; t < triangles.size(); ++t)
        for (DWORD p : triangles[t].position) around[fill[p]++] = t;

    // 0xFFFFFFFF stands for an edge without a neighbour. For the triangles (0, 1, 2) and (2, 1,
    // 3), edge 1 of face 0 gets 1, edge 0 of face 1 gets 0, and the other four keep this value.
    std::vector<DWORD> adjacency(triangles.size() * 3, 0xFFFFFFFF);
    for (DWORD t = 0; t < triangles.size(); ++t)
        for (int e = 0; e < 3; ++e)
        {
            const DWORD a = triangles[t].position[e], b = triangles[t].position[(e + 1) % 3];
            for (DWORD i = first[a]; i < first[a + 1]; ++i)
            {
                const DWORD other = around[i];
                const DWORD* q = triangles[other].position;
                // The edge's direction does not matter: the other face only has to contain both
                // end vertices.
                if (other != t && (q[0] == b || q[1] == b || q[2] == b))
                {
                    adjacency[size_t(t) * 3 + e] = other;
                    break;
                }
            }
        }
    return adjacency;
}

HRESULT BuildMaterialBuffer(const std::vector<MaterialRecord>& materials, ID3DXBuffer** out)
{
    // One allocation holds all records first and then the names, each with its terminator. Two
    // materials, one of them with a five-letter texture name, need two records plus 6 bytes.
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
        // Points into the same buffer, so the name lasts only as long as the buffer does.
        records[i].pTextureFilename = names;
        names += materials[i].texture.size() + 1;
    }
    return S_OK;
}

} // namespace

// Reads the file data, builds triangles and output vertices, sorts by material, then fills the
// mesh, the skin info and the optional buffers. The mesh is handed out last; if a step fails after
// its creation, everything made so far is released.
HRESULT D3DXLoadSkinMeshFromXof(IDirectXFileData* pxofMesh, DWORD Options, IDirect3DDevice9* pD3DDevice,
                                ID3DXBuffer** ppAdjacency, ID3DXBuffer** ppMaterials, ID3DXBuffer** ppEffectInstances,
                                DWORD* pMatOut, ID3DXSkinInfo** ppSkinInfo, ID3DXMesh** ppMesh)
{
    if (!pxofMesh || !pD3DDevice || !ppMesh || !ppSkinInfo) return D3DERR_INVALIDCALL;
    *ppMesh = nullptr;
    *ppSkinInfo = nullptr;
    // Cleared up front, so that early returns leave null outputs and the cleanup at the end can
    // tell what was made. The effect instances stay null even on success.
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
    // Without usable corner normals, as many normals as positions are taken to be one per vertex,
    // in the same order.
    const bool vertexNormals = !cornerNormals && source.normals.size() == source.positions.size() && !source.normals.empty();
    bool split = cornerNormals;
    if (cornerNormals && source.normals.size() == source.positions.size())
    {
        // A cube with 8 positions and 6 normals never reaches this line and stays split: each
        // position meets three normals, giving 24 output vertices.
        split = source.faceNormals.indices != source.faces.indices;
    }
    std::vector<std::pair<DWORD, DWORD>> vertices; // (file vertex, normal)
    std::unordered_map<uint64_t, DWORD> vertexOf;
    // Unsplit, every file vertex is kept under its own number, even one that no face uses.
    if (!split)
        for (DWORD v = 0; v < source.positions.size(); ++v) vertices.push_back({v, v});
    std::vector<Triangle> triangles;
    for (size_t f = 0; f < source.faces.size(); ++f)
    {
        const std::span<const DWORD> corners = source.faces[f];
        // Polygons with fewer than three corners have no area and are dropped.
        if (corners.size() < 3) continue;
        DWORD material = 0;
        if (!source.faceMaterials.empty())
            material = source.faceMaterials[std::min(f, source.faceMaterials.size() - 1)];
        auto vertex = [&](size_t c)
        {
            const DWORD position = corners[c];
            if (!split) return position;
            const DWORD normal = source.faceNormals[f][c];
            // Packs the pair into one key, file vertex in the upper half: vertex 2 with normal 5
            // is 0x0000000200000005. The number offered is the next free one, and it is used only
            // if the pair is new.
            auto [it, added] = vertexOf.try_emplace((uint64_t(position) << 32) | normal, static_cast<DWORD>(vertices.size()));
            if (added) vertices.push_back({position, normal});
            return it->second;
        };
        // The fan turns corners 0 to 4 of a pentagon into (0, 1, 2), (0, 2, 3) and (0, 3, 4), so
        // the winding is kept. Repeated calls for corner 0 return the same output vertex.
        for (size_t c = 1; c + 1 < corners.size(); ++c)
            triangles.push_back({{vertex(0), vertex(c), vertex(c + 1)}, {corners[0], corners[c], corners[c + 1]}, material});
    }
    if (triangles.empty()) return D3DXERR_LOADEDMESHHASNODATA;
    // Faces ordered by material, each material's faces in file order (a counting sort: material
    // numbers are bounded by the material list).
    {
        DWORD materials = 0;
        for (const Triangle& t : triangles) materials = std::max(materials, t.material + 1);
        // Materials 1, 0, 1 give counts {0, 1, 2} and, after the running sum, {0, 1, 3}: material
        // 0 starts at place 0 and material 1 at place 1. The sorted faces are 1, 0, 2. Sorting
        // gives each material one run in the attribute table, so DrawSubset needs a single draw
        // call for it.
        std::vector<size_t> next(size_t(materials) + 1, 0);
        for (const Triangle& t : triangles) ++next[t.material + 1];
        for (size_t m = 1; m < next.size(); ++m) next[m] += next[m - 1];
        std::vector<Triangle> sorted(triangles.size());
        for (const Triangle& t : triangles) sorted[next[t.material]++] = t;
        triangles = std::move(sorted);
    }

    const bool hasNormals = cornerNormals || vertexNormals;
    const bool hasTexCoords = !source.texCoords.empty();
    const DWORD fvf = D3DFVF_XYZ | (hasNormals ? D3DFVF_NORMAL : 0) | (hasTexCoords ? D3DFVF_TEX1 : 0);
    // CreateMesh refuses more than 65535 vertices with 16-bit indices, so wide indices are forced
    // here whatever the caller asked for.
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
            // The position has offset 0 in every layout, so only the normal and the texture
            // coordinates need an offset.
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
    // Comes after the index buffer is filled, because the unlock builds the vertex spans of the
    // table from those indices.
    if (SUCCEEDED(hr) && SUCCEEDED(hr = mesh->LockAttributeBuffer(0, &attributes)))
    {
        for (size_t t = 0; t < triangles.size(); ++t) attributes[t] = triangles[t].material;
        hr = mesh->UnlockAttributeBuffer();
    }

    // A bone's weight on a file vertex goes to every output vertex made from it.
    std::vector<std::vector<DWORD>> copiesOf(source.positions.size());
    // Turns the vertex list round: if file vertex 3 became outputs 3 and 9, its entry is {3, 9}
    // and an influence on it is written twice with the same weight. Vertices used by no triangle
    // of a split mesh have an empty entry, and their weights drop out.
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
        // Built from the sorted triangles, so the face numbers match those of the mesh.
        const std::vector<DWORD> adjacency = BuildAdjacency(triangles, source.positions.size());
        if (SUCCEEDED(hr = D3DXCreateBuffer(static_cast<DWORD>(adjacency.size() * sizeof(DWORD)), ppAdjacency)))
            std::copy(adjacency.begin(), adjacency.end(), static_cast<DWORD*>((*ppAdjacency)->GetBufferPointer()));
    }
    // A mesh without a material list succeeds with a null material buffer and a count of 0.
    if (SUCCEEDED(hr) && ppMaterials && !source.materials.empty())
        hr = BuildMaterialBuffer(source.materials, ppMaterials);
    if (FAILED(hr))
    {
        mesh->Release();
        // Optional outputs may be null pointers, or may still hold null if their step was not
        // reached, so both are tested before the release.
        for (ID3DXBuffer** buffer : {ppAdjacency, ppMaterials})
            if (buffer && *buffer) (*buffer)->Release(), *buffer = nullptr;
        if (*ppSkinInfo) (*ppSkinInfo)->Release(), *ppSkinInfo = nullptr;
        return hr;
    }
    if (pMatOut) *pMatOut = static_cast<DWORD>(source.materials.size());
    *ppMesh = mesh;
    return S_OK;
}
