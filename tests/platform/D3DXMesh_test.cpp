// Meshes from .X data objects, CPU skinning, cloning between formats, and ray picking.
#include "platform/D3DXMesh.h"
#include "platform/DebugOut.h"
#include "platform/XFile.h"

#include "support/ModelFixtures.h"
#include "support/NullDevice.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using namespace orv::test;
using modelwriter::XFormat;

// The first Mesh data object of a file (searching frames too), with its reader kept alive.
class MeshSource
{
public:
    // Both template sets are registered before parsing, then top-level objects are read until Find
    // sets mesh. If no enumerator is created or no Mesh exists, mesh stays null and the caller has
    // to check it.
    explicit MeshSource(const std::vector<uint8_t>& bytes)
    {
        DirectXFileCreate(&m_pFile);
        m_pFile->RegisterTemplates(XFILE_STANDARD_TEMPLATES, XFILE_STANDARD_TEMPLATES_SIZE);
        m_pFile->RegisterTemplates(XFILE_SKINNING_TEMPLATES, XFILE_SKINNING_TEMPLATES_SIZE);
        DXFILELOADMEMORY memory{bytes.data(), static_cast<DWORD>(bytes.size())};
        if (FAILED(m_pFile->CreateEnumObject(&memory, DXFILELOAD_FROMMEMORY, &m_pEnum))) return;
        IDirectXFileData* data = nullptr;
        while (!mesh && SUCCEEDED(m_pEnum->GetNextDataObject(&data))) Find(data);
    }
    ~MeshSource()
    {
        if (mesh) mesh->Release();
        if (m_pEnum) m_pEnum->Release();
        m_pFile->Release();
    }
    IDirectXFileData* mesh = nullptr;

private:
    // Takes over the caller's reference to data: a Mesh keeps it in the mesh member, anything else
    // is searched depth first and then released.
    void Find(IDirectXFileData* data)
    {
        const char* type = nullptr;
        data->GetType(&type);
        if (std::string(type) == "Mesh")
        {
            mesh = data;
            return;
        }
        IDirectXFileObject* child = nullptr;
        // Testing mesh first ends the loop at each level once a nested call has found one, so a
        // later Mesh cannot overwrite the pointer and leak its reference.
        while (!mesh && SUCCEEDED(data->GetNextObject(&child)))
        {
            if (child->AsData())
            {
                // This extra reference is the one Find consumes; the one from GetNextObject is
                // dropped by child->Release below.
                child->AsData()->AddRef();
                Find(child->AsData());
            }
            child->Release();
        }
        data->Release();
    }
    IDirectXFile* m_pFile = nullptr;
    IDirectXFileEnumObject* m_pEnum = nullptr;
};

// Owns the outputs of one Load and releases those that were set, so a failed load needs no cleanup
// in the test. Load at most once per object: a second call would overwrite the pointers without
// releasing them.
struct LoadedMesh
{
    ~LoadedMesh()
    {
        for (auto* b : {adjacency, materials})
            if (b) b->Release();
        if (skin) skin->Release();
        if (mesh) mesh->Release();
    }
    HRESULT Load(IDirect3DDevice9* device, IDirectXFileData* data, DWORD options = D3DXMESH_MANAGED)
    {
        return D3DXLoadSkinMeshFromXof(data, options, device, &adjacency, &materials, nullptr, &materialCount, &skin, &mesh);
    }
    ID3DXBuffer* adjacency = nullptr;
    ID3DXBuffer* materials = nullptr;
    DWORD materialCount = 0;
    ID3DXSkinInfo* skin = nullptr;
    ID3DXMesh* mesh = nullptr;
};

// Two quads sharing an edge, the second in material 1, with normals that differ per face at the
// shared vertices (so those are split).
modelwriter::XModelFile Hinge()
{
    modelwriter::XMesh mesh;
    mesh.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {2, 1, 0}, {2, 0, 0}};
    mesh.faces = {{0, 1, 2, 3}, {3, 2, 4, 5}};
    mesh.normals = {{0, 0, -1}, {1, 0, 0}};
    // One normal index per face corner. Vertices 2 and 3 belong to both quads and so need both
    // normals, which turns 6 positions into 6 + 2 = 8 vertices.
    mesh.faceNormals = {{0, 0, 0, 0}, {1, 1, 1, 1}};
    mesh.materials = {{}, {}};
    mesh.materials[0].diffuse = {1, 0, 0, 1};
    mesh.materials[1].texture = "b.png";
    // The first quad uses material 1 and the second material 0, so sorting by material has to
    // reverse the file's face order.
    mesh.faceMaterials = {1, 0};
    modelwriter::XModelFile file;
    file.meshes = {mesh};
    return file;
}

TEST(D3DXMesh, LoadsPolygonsSplitsNormalsAndOrdersFacesByMaterial)
{
    NullDevice device;
    MeshSource source(WriteXFile(Hinge(), XFormat::Text));
    ASSERT_NE(source.mesh, nullptr);
    LoadedMesh loaded;
    ASSERT_EQ(loaded.Load(device.device, source.mesh), S_OK);
    ID3DXMesh* mesh = loaded.mesh;
    EXPECT_EQ(mesh->GetNumFaces(), 4u);
    EXPECT_EQ(mesh->GetNumVertices(), 8u) << "vertices 2 and 3 carry two normals each";
    EXPECT_EQ(mesh->GetFVF(), D3DFVF_XYZ | D3DFVF_NORMAL);
    // 12 bytes of position and 12 of normal; Hinge supplies no texture coordinates.
    EXPECT_EQ(mesh->GetNumBytesPerVertex(), 24u);

    // The call with null asks for the number of ranges. The assert then protects the fixed array
    // of two that the second call fills.
    DWORD entries = 0;
    mesh->GetAttributeTable(nullptr, &entries);
    ASSERT_EQ(entries, 2u);
    D3DXATTRIBUTERANGE table[2];
    mesh->GetAttributeTable(table, &entries);
    EXPECT_EQ(table[0].AttribId, 0u);
    EXPECT_EQ(table[0].FaceStart, 0u);
    EXPECT_EQ(table[0].FaceCount, 2u) << "the second quad's material comes first";
    EXPECT_EQ(table[1].AttribId, 1u);
    EXPECT_EQ(table[1].FaceStart, 2u);

    ASSERT_EQ(loaded.materialCount, 2u);
    const auto* materials = static_cast<const D3DXMATERIAL*>(loaded.materials->GetBufferPointer());
    EXPECT_EQ(materials[0].MatD3D.Diffuse.r, 1.0f);
    EXPECT_EQ(materials[0].pTextureFilename, nullptr);
    EXPECT_STREQ(materials[1].pTextureFilename, "b.png");

    // The quads' triangles meet across the shared edge even though its vertices were split.
    const auto* adjacency = static_cast<const DWORD*>(loaded.adjacency->GetBufferPointer());
    ASSERT_EQ(loaded.adjacency->GetBufferSize(), 4u * 3 * sizeof(DWORD));
    // 0xFFFFFFFF marks an edge without a neighbour. After sorting, faces 0 and 1 are one quad and
    // 2 and 3 the other, so "< 2" tells them apart. The one shared edge is counted from each side,
    // which gives 2.
    int acrossQuads = 0;
    for (DWORD face = 0; face < 4; ++face)
        for (int e = 0; e < 3; ++e)
            if (adjacency[face * 3 + e] != 0xFFFFFFFF && (adjacency[face * 3 + e] < 2) != (face < 2)) ++acrossQuads;
    EXPECT_EQ(acrossQuads, 2);
    // A mesh without weights still yields a skin info object, one with zero bones.
    EXPECT_EQ(loaded.skin->GetNumBones(), 0u);
}

TEST(D3DXMesh, DamagedMeshesFailWithOneDiagnosticLine)
{
    NullDevice device;
    struct DAMAGE_CASE
    {
        const char* what;
        modelwriter::XModelFile file;
    };
    modelwriter::XModelFile faceIndex = Hinge();
    // Hinge's vertices are 0 to 5, so 6 is the first index past the end; in the same way material
    // 2 is one past its two materials.
    faceIndex.meshes[0].faces[1][2] = 6;
    modelwriter::XModelFile materialIndex = Hinge();
    materialIndex.meshes[0].faceMaterials[0] = 2;
    modelwriter::XModelFile skinVertex = SkinnedStrip();
    skinVertex.frames[0].meshes[0].skin[0].vertices[0] = 4;
    const DAMAGE_CASE cases[] = {{"face vertex", faceIndex}, {"material index", materialIndex}, {"skin vertex", skinVertex}};
    for (const DAMAGE_CASE& c : cases)
    {
        SCOPED_TRACE(c.what);
        MeshSource source(WriteXFile(c.file, XFormat::Binary));
        // The damage is in index values, not in the file structure, so the reader still delivers
        // the Mesh and the failure has to come from Load.
        ASSERT_NE(source.mesh, nullptr);
        std::vector<std::string> lines;
        // The hook refers to lines, which is destroyed at the end of this iteration, so it is
        // removed before then. The check in between is an EXPECT because a failing ASSERT would
        // return with the hook still installed.
        orv::SetDebugLineHook([&lines](std::string_view line) { lines.emplace_back(line); });
        LoadedMesh loaded;
        EXPECT_TRUE(FAILED(loaded.Load(device.device, source.mesh)));
        orv::SetDebugLineHook({});
        EXPECT_EQ(loaded.mesh, nullptr);
        EXPECT_EQ(lines.size(), 1u);
    }
}

TEST(D3DXMesh, MeshWithoutFacesHasNoData)
{
    NullDevice device;
    modelwriter::XModelFile file;
    file.meshes = {{}};
    MeshSource source(WriteXFile(file, XFormat::Text));
    LoadedMesh loaded;
    // Load reports the empty mesh with an error code of its own instead of succeeding with zero
    // faces.
    EXPECT_EQ(loaded.Load(device.device, source.mesh), D3DXERR_LOADEDMESHHASNODATA);
    EXPECT_EQ(loaded.mesh, nullptr);
}

// Relies on the position being the first element of the vertex. The bytes are copied out, so the
// buffer is not accessed as a D3DXVECTOR3.
D3DXVECTOR3 PositionOf(const uint8_t* vertices, DWORD stride, DWORD index)
{
    D3DXVECTOR3 p;
    std::memcpy(&p, vertices + size_t(index) * stride, sizeof(p));
    return p;
}

TEST(D3DXMesh, SkinsVerticesByTheirWeightedBones)
{
    NullDevice device;
    MeshSource source(WriteXFile(SkinnedStrip(), XFormat::Text));
    LoadedMesh loaded;
    ASSERT_EQ(loaded.Load(device.device, source.mesh), S_OK);
    ASSERT_EQ(loaded.skin->GetNumBones(), 1u);
    EXPECT_STREQ(loaded.skin->GetBoneName(0), "Bone");
    DWORD most = 0;
    loaded.skin->GetMaxVertexInfluences(&most);
    EXPECT_EQ(most, 1u);

    // The bone turns a quarter about z, then moves by (5, 0, 0): (x, y) -> (5 - y, x).
    D3DXMATRIX bone, turn, move;
    D3DXMatrixRotationZ(&turn, D3DX_PI / 2);
    // With row vectors the left matrix acts first; swapping the two would give (-y, x + 5)
    // instead. D3DXMatrixTranslation returns its output pointer, so it can be nested here.
    D3DXMatrixMultiply(&bone, &turn, D3DXMatrixTranslation(&move, 5, 0, 0));
    ID3DXMesh* mesh = loaded.mesh;
    // The memcmp below starts at byte 24, past the position and normal, and covers one pair of
    // texture coordinate floats.
    const DWORD stride = mesh->GetNumBytesPerVertex();
    std::vector<uint8_t> skinned(mesh->GetNumVertices() * stride);
    void* source0 = nullptr;
    ASSERT_EQ(mesh->LockVertexBuffer(D3DLOCK_READONLY, &source0), S_OK);
    // One matrix is read per bone, so passing a single one depends on the bone count asserted
    // above.
    ASSERT_EQ(loaded.skin->UpdateSkinnedMesh(&bone, nullptr, source0, skinned.data()), S_OK);
    // The locked pointer must not be used after the unlock, so the unskinned vertices are copied
    // for the comparison below.
    const std::vector<uint8_t> original(static_cast<uint8_t*>(source0), static_cast<uint8_t*>(source0) + skinned.size());
    mesh->UnlockVertexBuffer();

    // By hand: weight 1 at (10,10) -> (-5,10) and (10,0) -> (5,10); weight 0.5 at (0,10) ->
    // 0.5 * (-5, 0); the first vertex has no bone and stays.
    const struct
    {
        D3DXVECTOR3 from, to;
    } expected[] = {{{0, 0, 0}, {0, 0, 0}}, {{0, 10, 0}, {-2.5f, 0, 0}}, {{10, 10, 0}, {-5, 10, 0}}, {{10, 0, 0}, {5, 10, 0}}};
    // Vertices are found by their unskinned position, not by index, so the order in which the
    // loader stores them does not matter. The found flag catches a position that is missing
    // altogether.
    for (const auto& e : expected)
    {
        bool found = false;
        for (DWORD v = 0; v < mesh->GetNumVertices(); ++v)
        {
            const D3DXVECTOR3 from = PositionOf(original.data(), stride, v);
            if (from.x != e.from.x || from.y != e.from.y) continue;
            const D3DXVECTOR3 to = PositionOf(skinned.data(), stride, v);
            EXPECT_NEAR(to.x, e.to.x, 1e-4f);
            EXPECT_NEAR(to.y, e.to.y, 1e-4f);
            EXPECT_NEAR(to.z, e.to.z, 1e-4f);
            // Texture coordinates ride along untouched; the normal turns with the bone.
            EXPECT_EQ(std::memcmp(skinned.data() + v * stride + 24, original.data() + v * stride + 24, 8), 0);
            found = true;
        }
        EXPECT_TRUE(found);
    }
}

TEST(D3DXMesh, IntersectFindsTheNearestFaceInEveryIndexWidth)
{
    NullDevice device;
    // Two plates: the far one at z = 20, the near one at z = 10, both seen from z = -10.
    modelwriter::XModelFile file = FlatPlate(5, 20);
    // These points cover the half of a 4 by 4 square where y >= x: (-1, 1) lies inside it, (3, -3)
    // outside.
    file.frames[0].meshes[0].vertices.push_back({-2, -2, 10});
    file.frames[0].meshes[0].vertices.push_back({-2, 2, 10});
    file.frames[0].meshes[0].vertices.push_back({2, 2, 10});
    // Indices 4 to 6 follow the plate's own four vertices. The plate's quad becomes triangles 0
    // and 1, so this face is number 2 in the ray table.
    file.frames[0].meshes[0].faces.push_back({4, 5, 6});
    MeshSource source(WriteXFile(file, XFormat::BinaryCompressed));
    LoadedMesh loaded;
    ASSERT_EQ(loaded.Load(device.device, source.mesh), S_OK);
    // Besides 32-bit indices the clone has two sets of texture coordinates, so its stride is 24 +
    // 2 * 8 = 40 bytes. The same rays must give the same answers there.
    ID3DXMesh* wide = nullptr;
    ASSERT_EQ(loaded.mesh->CloneMeshFVF(D3DXMESH_32BIT | D3DXMESH_MANAGED, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX2,
                                        device.device, &wide),
              S_OK);
    struct RAY_CASE
    {
        D3DXVECTOR3 origin, direction;
        BOOL hit;
        DWORD face;
        // The factor t in origin + t * direction: from z = -10 to the plate at z = 20 it is 30 for
        // direction (0, 0, 1) and 15 for (0, 0, 2).
        float distance;
        // Counts each face the ray crosses, not just the nearest: the first ray passes the near
        // triangle and one plate triangle.
        DWORD hits;
    };
    const RAY_CASE cases[] = {
        {{-1, 1, -10}, {0, 0, 1}, TRUE, 2, 20.0f, 2},  // the near triangle before the far plate
        {{3, -3, -10}, {0, 0, 1}, TRUE, 1, 30.0f, 1},  // past the near triangle: the far plate only
        {{3, -3, -10}, {0, 0, 2}, TRUE, 1, 15.0f, 1},  // distances count in lengths of the direction
        {{3, -3, 30}, {0, 0, -1}, TRUE, 1, 10.0f, 1},  // from behind: faces are hit from either side
        {{3, -3, -10}, {0, 0, -1}, FALSE, 0, 0.0f, 0}, // pointing away
        {{9, 9, -10}, {0, 0, 1}, FALSE, 0, 0.0f, 0},   // beside everything
    };
    for (ID3DXMesh* mesh : {loaded.mesh, wide})
        for (const RAY_CASE& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "stride " << mesh->GetNumBytesPerVertex() << " ray " << c.origin.x << ","
                                            << c.origin.y << "," << c.origin.z << " dir z " << c.direction.z);
            BOOL hit = FALSE;
            // No case expects 99, so a count left unwritten shows up even on a miss.
            DWORD face = 99, count = 99;
            float u = 0, v = 0, distance = 0;
            // A miss also returns S_OK and is reported through hit and a count of 0. The null
            // argument is the optional list of all hits.
            ASSERT_EQ(D3DXIntersect(mesh, &c.origin, &c.direction, &hit, &face, &u, &v, &distance, nullptr, &count), S_OK);
            EXPECT_EQ(hit, c.hit);
            EXPECT_EQ(count, c.hits);
            if (!c.hit) continue;
            EXPECT_EQ(face, c.face);
            EXPECT_NEAR(distance, c.distance, 1e-4f);
        }
    wide->Release();
}

TEST(D3DXMesh, CloneKeepsSharedComponentsAndTheAttributeTable)
{
    NullDevice device;
    MeshSource source(WriteXFile(Hinge(), XFormat::Binary));
    LoadedMesh loaded;
    ASSERT_EQ(loaded.Load(device.device, source.mesh), S_OK);
    ID3DXMesh* clone = nullptr;
    // The flags' order here has no effect: the layout is position, normal, diffuse. The colour
    // lands at offset 24 and the first 24 bytes match the source format.
    ASSERT_EQ(loaded.mesh->CloneMeshFVF(D3DXMESH_DYNAMIC, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_NORMAL, device.device, &clone),
              S_OK);
    EXPECT_EQ(clone->GetNumBytesPerVertex(), 28u);
    void* from = nullptr;
    void* to = nullptr;
    loaded.mesh->LockVertexBuffer(D3DLOCK_READONLY, &from);
    clone->LockVertexBuffer(D3DLOCK_READONLY, &to);
    for (DWORD v = 0; v < clone->GetNumVertices(); ++v)
    {
        EXPECT_EQ(std::memcmp(static_cast<uint8_t*>(to) + v * 28, static_cast<uint8_t*>(from) + v * 24, 24), 0);
        uint32_t diffuse = 1;
        std::memcpy(&diffuse, static_cast<uint8_t*>(to) + v * 28 + 24, 4);
        // Diffuse has no counterpart in the source mesh, and the clone holds 0 for it.
        EXPECT_EQ(diffuse, 0u);
    }
    clone->UnlockVertexBuffer();
    loaded.mesh->UnlockVertexBuffer();
    DWORD entries = 0;
    clone->GetAttributeTable(nullptr, &entries);
    EXPECT_EQ(entries, 2u);
    device.device->BeginScene();
    // Comparing with an earlier count leaves out draws already recorded. Subset 1 is one
    // contiguous face range, so it takes a single draw.
    const size_t drawsBefore = device.backend->draws.size();
    EXPECT_EQ(clone->DrawSubset(1), S_OK);
    ASSERT_EQ(device.backend->draws.size(), drawsBefore + 1);
    clone->Release();
}

} // namespace
