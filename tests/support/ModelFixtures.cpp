/*
 * Builds small X-file models as plain structs and packs model bytes into an archive on disk that
 * CGameData then loads. The caller turns a model into bytes before handing it to LoadModelArchive.
 */
#include "support/ModelFixtures.h"

#include "data/GameData.h"
#include "platform/ImageFixtureWriters.h"
#include "support/ScratchDir.h"

namespace orv::test
{

using namespace modelwriter;

XModelFile SkinnedStrip(const std::string& texture)
{
    XMesh strip;
    strip.name = "Strip";
    strip.vertices = {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}};
    strip.faces = {{0, 1, 2, 3}};
    strip.normals = {{0, 0, -1}};
    // Each corner of the face indexes the normals list, so all four share its single entry.
    strip.faceNormals = {{0, 0, 0, 0}};
    strip.texCoords = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    XMaterial material;
    material.texture = texture;
    strip.materials = {material};
    strip.faceMaterials = {0};
    XSkinWeights weights;
    weights.bone = "Bone";
    // The two lists run in parallel: vertex 1 gets 0.5, vertices 2 and 3 get 1.0. Vertex 0 is left
    // out, so no bone moves it.
    weights.vertices = {1, 2, 3};
    weights.weights = {0.5f, 1.0f, 1.0f};
    strip.skin = {weights};

    XFrame bone;
    bone.name = "Bone";
    bone.hasMatrix = true;
    // The translation sits in the last row, elements 12 to 14, here (0, 0, 5).
    bone.matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1};
    XFrame root;
    root.name = "Root";
    root.hasMatrix = true;
    root.meshes = {strip};
    root.children = {bone};

    XAnimation move;
    move.name = "MoveBone";
    move.target = "Bone";
    move.keys = {{2, {{0, {0, 0, 0}}, {100, {10, 0, 0}}}}};
    XModelFile file;
    file.frames = {root};
    file.animationSets = {{"Move", {move}}};
    return file;
}

XModelFile FlatPlate(float half, float z)
{
    XMesh plate;
    plate.name = "PlateMesh";
    plate.vertices = {{-half, -half, z}, {-half, half, z}, {half, half, z}, {half, -half, z}};
    // Both triangles share the diagonal 0-2 and run the same way round; turning one of them would
    // make it face the other side.
    plate.faces = {{0, 1, 2}, {0, 2, 3}};
    XFrame frame;
    frame.name = "Plate";
    frame.meshes = {plate};
    XModelFile file;
    file.frames = {frame};
    return file;
}

std::unique_ptr<CGameData> LoadModelArchive(const ScratchDir& scratch, int32_t number, const std::vector<uint8_t>& xfile,
                                            const std::vector<ModelTexture>& textures)
{
    const std::string path =
        scratch.writeFile(ModelArchiveName(number), BuildModelArchive(number, xfile, textures));
    auto archive = std::make_unique<CGameData>();
    // Any result but 1 counts as a failed load, and the caller gets null.
    if (archive->SetFile(path.c_str(), 0, nullptr, 0, 1) != 1) return nullptr;
    return archive;
}

std::vector<uint8_t> TinyPicture(uint32_t rgb)
{
    PngFixture png;
    png.width = png.height = 2;
    png.kind = PngFixtureKind::Rgb;
    // Four pixels of three bytes each, red first: 0xFF8000 appends 255, 128, 0, and the casts drop
    // the higher bits.
    for (int i = 0; i < 4; ++i) png.pixels.insert(png.pixels.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)});
    return WritePngFixture(png);
}

} // namespace orv::test
