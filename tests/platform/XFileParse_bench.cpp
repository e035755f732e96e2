// Parsing a 50,000-triangle binary X file into a mesh, beside the X importer of the Open Asset
// Import Library reading the same bytes in the same run (when that library was found at build
// time): the counters give both times per file and their ratio.
#include "platform/D3DXMesh.h"
#include "platform/XFile.h"

#include "modelwriter/XFileWriter.h"
#include "support/NullDevice.h"

#include <benchmark/benchmark.h>

#ifdef ORV_HAVE_ASSIMP
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#endif

#include <chrono>

namespace
{

// A grid of 125 x 200 quads (50,000 triangles) with normals, texture coordinates and two materials.
std::vector<uint8_t> GridFile()
{
    // 125 * 200 quads of two triangles give the 50,000 faces the benchmark checks for. The
    // vertices number one more each way, 126 * 201 = 25,326, which is why the vertex loops run to
    // <= and the face loops to <.
    constexpr uint32_t kColumns = 125, kRows = 200;
    modelwriter::XMesh mesh;
    mesh.name = "Grid";
    for (uint32_t y = 0; y <= kRows; ++y)
        for (uint32_t x = 0; x <= kColumns; ++x)
        {
            // The height steps through 0 to 0.4 so that the coordinates vary: x = 1, y = 0 gives 7
            // % 5 = 2, a height of 0.2.
            mesh.vertices.push_back({float(x), float((x * 7 + y * 3) % 5) * 0.1f, float(y)});
            mesh.normals.push_back({0, 1, 0});
            mesh.texCoords.push_back({float(x) / kColumns, float(y) / kRows});
        }
    for (uint32_t y = 0; y < kRows; ++y)
        for (uint32_t x = 0; x < kColumns; ++x)
        {
            // A row holds kColumns + 1 = 126 vertices, so v is the quad's corner at (x, y) and v +
            // 126 the one below it. Quad (0, 0) becomes the triangles 0, 126, 1 and 1, 126, 127.
            const uint32_t v = y * (kColumns + 1) + x;
            for (const std::vector<uint32_t>& face : {std::vector<uint32_t>{v, v + kColumns + 1, v + 1},
                                                      std::vector<uint32_t>{v + 1, v + kColumns + 1, v + kColumns + 2}})
            {
                mesh.faces.push_back(face);
                // There is one normal per vertex, pushed in the same order, so the position
                // indices serve as normal indices too.
                mesh.faceNormals.push_back(face);
                // 125 / 2 is 62, so columns 0 to 61 take material 0 and columns 62 to 124 take
                // material 1.
                mesh.faceMaterials.push_back(x < kColumns / 2 ? 0 : 1);
            }
        }
    mesh.materials = {{}, {}};
    mesh.materials[1].texture = "grid.png";
    modelwriter::XFrame frame;
    frame.name = "Ground";
    frame.hasMatrix = true;
    frame.meshes = {mesh};
    modelwriter::XModelFile file;
    file.frames = {frame};
    return modelwriter::WriteXFile(file, modelwriter::XFormat::Binary);
}

// Ours: the enumeration of the file and the mesh of its Mesh object, as the model loader does it.
DWORD ParseOurs(const std::vector<uint8_t>& bytes, IDirect3DDevice9* device)
{
    IDirectXFile* file = nullptr;
    DirectXFileCreate(&file);
    file->RegisterTemplates(XFILE_STANDARD_TEMPLATES, XFILE_STANDARD_TEMPLATES_SIZE);
    // This holds a pointer into bytes and no copy, so bytes has to stay alive while the file is
    // read.
    DXFILELOADMEMORY memory{bytes.data(), static_cast<DWORD>(bytes.size())};
    IDirectXFileEnumObject* enumeration = nullptr;
    DWORD faces = 0;
    if (SUCCEEDED(file->CreateEnumObject(&memory, DXFILELOAD_FROMMEMORY, &enumeration)))
    {
        IDirectXFileData* frame = nullptr;
        // The grid file has one top-level object, the frame "Ground", so a single call is enough
        // and the mesh is looked for among its children.
        enumeration->GetNextDataObject(&frame);
        IDirectXFileObject* child = nullptr;
        while (SUCCEEDED(frame->GetNextObject(&child)))
        {
            const char* type = nullptr;
            // AsData gives null for a child that is not a data object, so it is tested before
            // GetType is called on it. The frame's matrix is a data object but fails the type
            // comparison.
            if (child->AsData() && SUCCEEDED(child->AsData()->GetType(&type)) && std::string_view(type) == "Mesh")
            {
                ID3DXBuffer *adjacency = nullptr, *materials = nullptr;
                DWORD count = 0;
                ID3DXSkinInfo* skin = nullptr;
                ID3DXMesh* mesh = nullptr;
                if (SUCCEEDED(D3DXLoadSkinMeshFromXof(child->AsData(), D3DXMESH_MANAGED, device, &adjacency, &materials,
                                                      nullptr, &count, &skin, &mesh)))
                {
                    // Faces stays 0 when no mesh loads, and the caller's comparison with 50000
                    // then reports it.
                    faces = mesh->GetNumFaces();
                    mesh->Release();
                    skin->Release();
                    adjacency->Release();
                    materials->Release();
                }
            }
            child->Release();
        }
        frame->Release();
        enumeration->Release();
    }
    file->Release();
    return faces;
}

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void ParseBinaryXFileOf50kTriangles(benchmark::State& state)
{
    // The file is built once, before the loop, so writing it is in neither time.
    const std::vector<uint8_t> bytes = GridFile();
    orv::test::NullDevice device;
    double ours = 0, theirs = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        const DWORD faces = ParseOurs(bytes, device.device);
        // ParseOurs creates and releases its file object itself, so each pass includes registering
        // the templates and freeing the mesh.
        ours += Milliseconds(std::chrono::steady_clock::now() - start);
        if (faces != 50000) state.SkipWithError("the grid did not load whole");
#ifdef ORV_HAVE_ASSIMP
        start = std::chrono::steady_clock::now();
        Assimp::Importer importer;
        // Bytes in memory have no file extension, so the last argument gives "x" as the format
        // hint. The importer owns the scene it returns and has to live until the check below.
        const aiScene* scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(), aiProcess_Triangulate, "x");
        theirs += Milliseconds(std::chrono::steady_clock::now() - start);
        if (!scene || scene->mNumMeshes == 0) state.SkipWithError("the reference importer failed");
#endif
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n;
#ifdef ORV_HAVE_ASSIMP
    state.counters["assimp_ms"] = theirs / n;
    // Above 1 means the reference took longer: 30 ms against 10 ms gives 3. The test for zero
    // avoids a division by it.
    state.counters["assimp_over_ours"] = ours > 0 ? theirs / ours : 0;
#endif
}
// The benchmark's own time column covers the whole loop body, which includes both parsers when the
// reference is built in. Read the counters to get either one alone.
BENCHMARK(ParseBinaryXFileOf50kTriangles)->Unit(benchmark::kMillisecond);

} // namespace
