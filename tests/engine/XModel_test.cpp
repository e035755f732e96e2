// The model object: loading archives in every X form, textures, damage, keyframe sampling, CPU
// skinning when drawn, the drawing rules of the texture settings, and ray and screen picks.
#include "engine/XModel.h"

#include "data/GameData.h"
#include "orvpack/ArchiveWriter.h"
#include "platform/D3D9.h"
#include "platform/XFile.h"

#include "support/ModelFixtures.h"
#include "support/NullDevice.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <sstream>

namespace
{
using namespace orv::test;
using modelwriter::XFormat;

// Must describe the same model as the SkinnedStrip fixture, because the loading test compares the
// two. The header has to be the very first characters of the file, so nothing may come between the
// opening of the literal and "xof". Vertex 0 has no bone weight and vertex 1 only half of one,
// which the drawing test relies on. The mesh names its bone before the frame Bone appears, so the
// loader must resolve bone names after reading all frames.
constexpr std::string_view kHandWrittenStrip = R"(xof 0303txt 0032
// The skinned strip of the fixtures, written by hand.
Frame Root {
  FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,0.0,0.0,1.0;; }
  Mesh Strip {
    4;
    0.0;0.0;0.0;, 0.0;10.0;0.0;, 10.0;10.0;0.0;, 10.0;0.0;0.0;;
    1;
    4;0,1,2,3;;
    MeshNormals { 1; 0.0;0.0;-1.0;; 1; 4;0,0,0,0;; }
    MeshTextureCoords { 4; 0.0;1.0;, 0.0;0.0;, 1.0;0.0;, 1.0;1.0;; }
    MeshMaterialList { 1; 1; 0;;
      Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; TextureFilename { "skin.png"; } }
    }
    SkinWeights { "Bone"; 3; 1,2,3; 0.5,1.0,1.0; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  }
  Frame Bone {
    FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,5,1;; }
  }
}
AnimationSet Move {
  Animation MoveBone {
    { Bone }
    AnimationKey { 2; 2; 0;3;0.0,0.0,0.0;;, 100;3;10.0,0.0,0.0;;; }
  }
}
)";

// The device is declared before the scratch directory and outlives every model that a test creates
// as a local.
class ModelTest : public testing::Test
{
protected:
    // A model on the null device loaded from an archive holding these bytes and textures.
    std::unique_ptr<CXModel> Load(const std::vector<uint8_t>& xfile, const std::vector<modelwriter::ModelTexture>& textures = {},
                                  int32_t number = 1, HRESULT* result = nullptr)
    {
        // The archive lives only until this function returns, so the model must have taken over
        // all it needs by then. Tests that draw or pick later depend on that.
        auto archive = LoadModelArchive(scratch, number, xfile, textures);
        auto model = std::make_unique<CXModel>();
        // The device has to be in place before Load, which creates meshes and textures.
        model->m_pd3dDevice = device.device;
        const HRESULT hr = model->Load(archive.get(), number);
        // Callers that pass no result pointer hear nothing of a failed load, so several tests
        // check m_pCurrentElement before going on.
        if (result) *result = hr;
        return model;
    }

    NullDevice device;
    ScratchDir scratch;
};

std::string Matrix(const D3DXMATRIX& m)
{
    std::ostringstream out;
    // Walks the sixteen floats from _11 on, row by row, which works because the matrix stores them
    // without gaps. The stream prints six significant digits, so smaller differences do not make
    // two descriptions differ.
    for (int i = 0; i < 16; ++i) out << (&m._11)[i] << (i < 15 ? "," : "");
    return out.str();
}

// Everything the model keeps of a file: frames, meshes (vertices, materials, bones) and keys.
std::string Describe(const XMODEL_FRAME& frame)
{
    std::ostringstream out;
    out << "(" << frame.strName << " a" << int(frame.bAnimation) << " L" << Matrix(frame.mLocal);
    for (const auto& mesh : frame.Meshes)
    {
        out << " mesh " << mesh->strName << " m" << mesh->dwMaterialCount << " a" << mesh->dwAttributeCount;
        // A skinned mesh keeps its loaded vertices in pSourceMesh, while pMesh is the copy that
        // drawing fills and a device loss removes. Reading the source first keeps the description
        // independent of drawing.
        ID3DXMesh* data = mesh->pSourceMesh ? mesh->pSourceMesh : mesh->pMesh;
        void* vertices = nullptr;
        data->LockVertexBuffer(D3DLOCK_READONLY, &vertices);
        const auto* floats = static_cast<const float*>(vertices);
        // Reads the buffer as plain floats, four bytes each, so normals and texture coordinates
        // are compared along with the positions.
        for (size_t i = 0; i < data->GetNumVertices() * data->GetNumBytesPerVertex() / 4; ++i) out << " " << floats[i];
        data->UnlockVertexBuffer();
        // A mesh without skin data has a null pSkinInfo, and the condition then ends the loop
        // before any bone array is touched. Bound or loose tells whether the bone's frame was
        // found.
        for (size_t b = 0; mesh->pSkinInfo && b < mesh->pSkinInfo->GetNumBones(); ++b)
            out << " bone " << mesh->pSkinInfo->GetBoneName(b) << " " << Matrix(mesh->BoneOffsets[b])
                << (mesh->BoneMatrixPointers[b] ? " bound" : " loose");
    }
    for (const auto& k : frame.PositionKeys) out << " p" << k.dwTime << ":" << k.vPosition.x << "," << k.vPosition.y;
    if (frame.pAnimatedTarget) out << " target " << frame.pAnimatedTarget->strName;
    // Recurses through ChildInOrder rather than the Children array, so the text follows the order
    // the model itself defines. Frames without children end the recursion.
    for (size_t i = 0; i < frame.Children.size(); ++i) out << " " << Describe(*frame.ChildInOrder(i));
    return out.str() + ")";
}

TEST_F(ModelTest, HandWrittenTextAndItsBinaryAndCompressedTwinsLoadAlike)
{
    const std::vector<uint8_t> handWritten(kHandWrittenStrip.begin(), kHandWrittenStrip.end());
    auto reference = Load(handWritten);
    ASSERT_NE(reference->m_pCurrentElement, nullptr);
    const std::string expected = Describe(*reference->m_pRootFrame);
    // These four checks keep the comparison below from passing on nothing: if bones or keys were
    // lost from all files alike, the descriptions would still be equal.
    EXPECT_NE(expected.find("bone Bone"), std::string::npos);
    EXPECT_NE(expected.find(" bound"), std::string::npos);
    EXPECT_NE(expected.find("p100:10,0"), std::string::npos);
    EXPECT_NE(expected.find("target Bone"), std::string::npos);
    for (XFormat format : {XFormat::Text, XFormat::Binary, XFormat::TextCompressed, XFormat::BinaryCompressed})
    {
        SCOPED_TRACE(int(format));
        auto twin = Load(WriteXFile(SkinnedStrip(), format));
        ASSERT_NE(twin->m_pCurrentElement, nullptr);
        // The twins come from the fixture's writer and not from the text above, so this compares
        // two independent sources of the same model.
        EXPECT_EQ(Describe(*twin->m_pRootFrame), expected);
        EXPECT_EQ(twin->m_fRadius, reference->m_fRadius);
    }
}

TEST_F(ModelTest, BoundsReachTheFarthestVertexFromTheOrigin)
{
    auto model = Load(WriteXFile(FlatPlate(3, 4), XFormat::Binary));
    ASSERT_NE(model->m_pCurrentElement, nullptr);
    // Corners at (+-3, +-3, 4): every vertex on one side of the origin, the centre still 0.
    EXPECT_NEAR(model->m_fRadius, std::sqrt(34.0f), 1e-5f);
    EXPECT_EQ(model->m_vCenter, D3DXVECTOR3(0, 0, 0));
    // The model adds a root frame of its own above the frames of the file, so the plate is the
    // root's first child.
    const XMODEL_MESH& mesh = *model->m_pRootFrame->Children[0]->Meshes[0];
    EXPECT_NEAR(mesh.vCenter.x, 0.0f, 1e-6f);
    EXPECT_NEAR(mesh.vCenter.y, 0.0f, 1e-6f);
    EXPECT_NEAR(mesh.vCenter.z, 4.0f, 1e-6f);
    // The mesh radius is measured from the mesh's own centre (0, 0, 4), which leaves sqrt(9 + 9).
    // The model radius is measured from the origin and also includes the 4 in z.
    EXPECT_NEAR(mesh.fRadius, std::sqrt(18.0f), 1e-5f);
}

TEST_F(ModelTest, MaterialsTakeArchiveTexturesByExactEntryName)
{
    modelwriter::XModelFile file = FlatPlate(1, 0);
    modelwriter::XMesh& mesh = file.frames[0].meshes[0];
    // Two faces use the first two materials. The other two must still get their own slots, and the
    // last names no texture.
    mesh.materials = {{}, {}, {}, {}};
    mesh.materials[0].texture = "c.bmp";
    mesh.materials[1].texture = "C.BMP";
    mesh.materials[2].texture = "sub\\c.bmp";
    mesh.faceMaterials = {0, 1};
    // Pictures are numbered apart from the X file, so b.bmp becomes archive texture 0 and c.bmp
    // texture 1. With b.bmp first, a lookup that simply took the first picture would fail here.
    const std::string path = scratch.writeFile("m.obj", orvpack::BuildArchive({{"a.x", WriteXFile(file, XFormat::Text)},
                                                                                 {"b.bmp", TinyPicture(0xFF0000)},
                                                                                 {"c.bmp", TinyPicture(0x00FF00)}}));
    CGameData archive;
    ASSERT_EQ(archive.SetFile(path.c_str(), 0, nullptr, 0, 1), 1);
    CXModel model;
    model.m_pd3dDevice = device.device;
    ASSERT_EQ(model.Load(&archive, 0), S_OK);
    EXPECT_EQ(model.m_byTextureCount, 2);
    const XMODEL_MESH& loaded = *model.m_pRootFrame->Children[0]->Meshes[0];
    ASSERT_EQ(loaded.Textures.size(), 4u);
    EXPECT_EQ(loaded.Textures[0], model.m_ArchiveTextures[1]);
    EXPECT_EQ(loaded.Textures[1], nullptr) << "names match byte for byte";
    EXPECT_EQ(loaded.Textures[2], nullptr) << "a path never matches";
    EXPECT_EQ(loaded.Textures[3], nullptr);
    EXPECT_EQ(model.GetLastTexture(), model.m_ArchiveTextures[1]);
    // An X file material stores no ambient colour, so this value has to come from the loader.
    EXPECT_EQ(loaded.Materials[0].Ambient.r, 1.0f);
}

TEST_F(ModelTest, CraftBodiesLoadOnlyTheirFirstAndLastTexturesUnlessTheItemSaysOtherwise)
{
    struct TEXTURE_CASE
    {
        int32_t number;
        std::vector<DWORD> loaded;
    };
    // Each list says which of the four archive textures exist after loading. 12999999 still gets
    // the short set and 11999999, just under the 12 million numbers, gets all four.
    const TEXTURE_CASE cases[] = {
        {12000100, {1, 0, 0, 1}},
        {12999999, {1, 0, 0, 1}},
        {11999999, {1, 1, 1, 1}},
        {0, {1, 1, 1, 1}},
    };
    std::vector<modelwriter::ModelTexture> textures;
    for (const char* name : {"t0.png", "t1.png", "t2.png", "t3.png"}) textures.push_back({name, TinyPicture(0x808080)});
    for (const TEXTURE_CASE& c : cases)
    {
        SCOPED_TRACE(c.number);
        auto model = Load(WriteXFile(FlatPlate(1, 0), XFormat::Text), textures, c.number);
        // Textures that were not loaded leave a null slot. The others keep their index, so code
        // that picks a texture by number still finds the right one.
        for (size_t k = 0; k < c.loaded.size(); ++k)
            EXPECT_EQ(model->m_ArchiveTextures[k] != nullptr, c.loaded[k] != 0) << "texture " << k;
    }
}

TEST_F(ModelTest, DamagedModelsFailTheirLoadAndKeepThePreviousOne)
{
    auto model = Load(WriteXFile(FlatPlate(1, 0), XFormat::Text));
    XMODEL_ELEMENT* first = model->m_pCurrentElement;
    ASSERT_NE(first, nullptr);

    // The other animation tests use key kinds 0, 1, 2 and 4; kind 3 has to be refused.
    modelwriter::XModelFile badKeys = SkinnedStrip();
    badKeys.animationSets[0].animations[0].keys[0].kind = 3;
    modelwriter::XModelFile missingTarget = SkinnedStrip();
    missingTarget.animationSets[0].animations[0].target = "Nowhere";
    struct DAMAGE_CASE
    {
        const char* what;
        std::vector<uint8_t> bytes;
        HRESULT result;
    };
    const DAMAGE_CASE cases[] = {
        {"key block of kind 3", WriteXFile(badKeys, XFormat::Binary), E_INVALIDARG},
        {"animation of a frame that is not there", WriteXFile(missingTarget, XFormat::Text), E_INVALIDARG},
        {"not an X file", {'x', 'y', 'z'}, DXFILEERR_BADFILE},
    };
    // The cases run against one model, one after another. A failed load must leave both the
    // current element and the element list untouched, or the next case would start from a changed
    // model.
    for (const DAMAGE_CASE& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto archive = LoadModelArchive(scratch, 2, c.bytes);
        EXPECT_EQ(model->Load(archive.get(), 0), c.result);
        EXPECT_EQ(model->m_pCurrentElement, first);
        EXPECT_EQ(model->m_Elements.size(), 1u);
    }

    // An archive without entries has no X file to load.
    const std::string path = scratch.writeFile("empty.obj", orvpack::BuildArchive({}));
    CGameData empty;
    empty.SetFile(path.c_str(), 0, nullptr, 0, 1);
    EXPECT_EQ(model->Load(&empty, 0), E_FAIL);
    // Compares the pointer itself, so a new element with the same content would not pass.
    EXPECT_EQ(model->m_pCurrentElement, first);
}

TEST_F(ModelTest, SkinBoneWithoutFrameIsSkipped)
{
    modelwriter::XModelFile file = SkinnedStrip();
    file.frames[0].meshes[0].skin[0].bone = "Ghost";
    file.animationSets[0].animations[0].name = "Ghost"; // an animation node names no frame
    // Starts as a failure, so the assertion below cannot pass unless the load wrote its result.
    HRESULT hr = E_FAIL;
    auto model = Load(WriteXFile(file, XFormat::Text), {}, 1, &hr);
    ASSERT_EQ(hr, S_OK);
    const XMODEL_MESH& mesh = *model->m_pRootFrame->Children[0]->Meshes[0];
    ASSERT_EQ(mesh.BoneMatrixPointers.size(), 1u);
    // The missing bone keeps its place with a null pointer, so the other arrays indexed by bone
    // stay in step with the skin data. Code that walks these pointers must check for null.
    EXPECT_EQ(mesh.BoneMatrixPointers[0], nullptr);
    device.device->BeginScene();
    D3DXMatrixIdentity(&model->m_mWorld);
    model->RenderModel(0, 0);
    // The skipped bone leaves its vertices where they were loaded.
    void* vertices = nullptr;
    mesh.pMesh->LockVertexBuffer(D3DLOCK_READONLY, &vertices);
    D3DXVECTOR3 third;
    // Copies the position out of the raw buffer: vertex 2 starts two strides in, and its position
    // comes first. This vertex hangs on the bone with full weight, so any movement would be
    // visible.
    std::memcpy(&third, static_cast<uint8_t*>(vertices) + 2 * mesh.pMesh->GetNumBytesPerVertex(), sizeof(third));
    mesh.pMesh->UnlockVertexBuffer();
    EXPECT_EQ(third, D3DXVECTOR3(10, 10, 0));
}

// A model with one animation node over frame "Joint" (file matrix: translation (1, 2, 3)).
template <typename Load>
std::unique_ptr<CXModel> Animated(const std::vector<modelwriter::XAnimationKeys>& keys, Load load)
{
    // The loader comes in as a callable because this free function cannot reach the fixture's
    // protected Load.
    modelwriter::XModelFile file = FlatPlate(1, 0);
    modelwriter::XFrame joint;
    joint.name = "Joint";
    joint.hasMatrix = true;
    // Matrices are row-major with row vectors, so the translation is in elements 12 to 14.
    joint.matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    file.frames[0].children = {joint};
    modelwriter::XAnimation animation{"A", "Joint", keys};
    file.animationSets = {{"Set", {animation}}};
    return load(WriteXFile(file, XFormat::Binary));
}

XMODEL_FRAME* Joint(CXModel& model)
{
    // From the model's root through the plate frame to the joint. The model owns the frame, so the
    // pointer is good only as long as the model.
    return model.m_pRootFrame->Children[0]->Children[0].get();
}

void ExpectMatrixNear(const D3DXMATRIX& actual, const D3DXMATRIX& expected)
{
    for (int i = 0; i < 16; ++i) EXPECT_NEAR((&actual._11)[i], (&expected._11)[i], 1e-4f) << "element " << i;
}

TEST_F(ModelTest, MatrixKeysTakeTheNearerKeyOfTheirBracket)
{
    auto load = [this](const std::vector<uint8_t>& bytes) { return Load(bytes); };
    std::vector<float> m0(16, 0), m100(16, 0), m200(16, 0);
    // Only element _11 differs between the keys, which makes it a label for the key that was
    // taken.
    m0[0] = 1, m100[0] = 2, m200[0] = 3;
    auto model = Animated({{4, {{0, m0}, {100, m100}, {200, m200}}}}, load);
    struct TIME_CASE
    {
        float time; // seconds; keys are 160 per second
        float expected;
    };
    // 1.0 s = 160: between 100 and 200 by 0.6, the later key; 430 wraps to 30: by 0.3, the earlier.
    const TIME_CASE cases[] = {{1.0f, 3}, {430.0f / 160.0f, 1}, {75.0f / 160.0f, 2}, {0.0f, 1}};
    // At 75 ticks the time is 0.75 of the way from 0 to 100, so the key at 100 wins with 2. The
    // wrap uses the last key's time, 200. Exact comparison is right because a matrix key is taken
    // whole and not blended.
    for (const TIME_CASE& c : cases)
    {
        model->SetAnimationTime(c.time);
        EXPECT_EQ(Joint(*model)->mLocal._11, c.expected) << c.time;
    }
}

TEST_F(ModelTest, ScaleRotationAndPositionKeysBlendByHand)
{
    auto load = [this](const std::vector<uint8_t>& bytes) { return Load(bytes); };
    // A quarter turn has a half angle of 45 degrees, whose sine and cosine are both sqrt(0.5).
    const float s = std::sqrt(0.5f);
    // Rotation keys are stored (w, x, y, z): the identity, then a quarter turn about y.
    auto model = Animated(
                          {{1, {{0, {1, 1, 1}}, {160, {3, 3, 3}}}},
                           {0, {{0, {1, 0, 0, 0}}, {160, {s, 0, s, 0}}}},
                           {2, {{0, {0, 0, 0}}, {160, {8, 0, 0}}}}},
                          load);
    // Half way between 1 and 3 the scale is 2, and half way between 0 and 8 the position is 4. The
    // three key kinds are 1 for scale, 0 for rotation and 2 for position.
    model->SetAnimationTime(0.5f); // 80 ticks: half way
    D3DXMATRIX scale, rotation, translation, expected;
    D3DXMatrixScaling(&scale, 2, 2, 2);
    D3DXQUATERNION half;
    // The D3DX constructor takes x, y, z, w, while the file's keys put w first. Mixing up the two
    // orders gives a different rotation without any error.
    const D3DXQUATERNION a(0, 0, 0, 1), b(0, s, 0, s);
    D3DXQuaternionSlerp(&half, &a, &b, 0.5f);
    // Flipping the sign of w gives the inverse rotation, so the model applies the file's rotations
    // turned the other way: here 45 degrees about y in the opposite direction.
    half.w = -half.w;
    D3DXMatrixRotationQuaternion(&rotation, &half);
    D3DXMatrixTranslation(&translation, 4, 0, 0);
    // With row vectors the leftmost matrix acts first: scale, then turn, then move. Another order
    // would scale or turn the translation too.
    expected = scale * rotation * translation;
    ExpectMatrixNear(Joint(*model)->mLocal, expected);
}

TEST_F(ModelTest, NodesWithoutPositionKeysKeepTheFileTranslation)
{
    auto load = [this](const std::vector<uint8_t>& bytes) { return Load(bytes); };
    // With w at 0, changing its sign alters nothing, so the expected matrix needs no flip here.
    auto rotated = Animated({{0, {{0, {0, 0, 0, 1}}}}}, load); // a half turn about z, (w, x, y, z)
    rotated->SetAnimationTime(0.0f);
    D3DXMATRIX expected;
    const D3DXQUATERNION q(0, 0, 1, 0);
    D3DXMatrixRotationQuaternion(&expected, &q);
    // The rotation key replaces the turning part of the frame's matrix, and the (1, 2, 3) from the
    // file stays because no position key overrides it.
    expected._41 = 1, expected._42 = 2, expected._43 = 3;
    ExpectMatrixNear(Joint(*rotated)->mLocal, expected);

    // A node without any keys must leave the file's matrix as it was, whatever the time.
    auto still = Animated({}, load);
    still->SetAnimationTime(3.0f);
    D3DXMATRIX file;
    D3DXMatrixTranslation(&file, 1, 2, 3);
    ExpectMatrixNear(Joint(*still)->mLocal, file);
}

TEST_F(ModelTest, DrawingSkinsTheStripIntoWorldSpace)
{
    auto model = Load(WriteXFile(SkinnedStrip(), XFormat::TextCompressed));
    ASSERT_NE(model->m_pCurrentElement, nullptr);
    device.device->BeginScene();
    D3DXMatrixTranslation(&model->m_mWorld, 0, 100, 0);
    // The time must be set before drawing, since drawing skins with the matrices that the
    // animation has just produced. 50 ticks are half way between the keys at 0 and 100.
    model->SetAnimationTime(50.0f / 160.0f); // the bone's position key gives (5, 0, 0)
    model->RenderModel(0, 0);
    const XMODEL_MESH& mesh = *model->m_pRootFrame->Children[0]->Meshes[0];
    ASSERT_NE(mesh.pMesh, nullptr);
    // By hand: the bone's combined matrix is a move by (5, 100, 0); vertex 1 has half a weight.
    const D3DXVECTOR3 expected[] = {{0, 0, 0}, {2.5f, 55, 0}, {15, 110, 0}, {15, 100, 0}};
    void* vertices = nullptr;
    // Vertex 0 has no weights and stays at its loaded place, without even the world movement.
    // Vertex 1 at (0, 10, 0) would go to (5, 110, 0), and half of that is (2.5, 55, 0): weights
    // are applied as they are and not scaled up to 1. Vertices 2 and 3 take the full move, so (10,
    // 10, 0) becomes (15, 110, 0).
    mesh.pMesh->LockVertexBuffer(D3DLOCK_READONLY, &vertices);
    for (DWORD v = 0; v < 4; ++v)
    {
        D3DXVECTOR3 p;
        std::memcpy(&p, static_cast<uint8_t*>(vertices) + v * mesh.pMesh->GetNumBytesPerVertex(), sizeof(p));
        EXPECT_NEAR(p.x, expected[v].x, 1e-4f) << v;
        EXPECT_NEAR(p.y, expected[v].y, 1e-4f) << v;
    }
    mesh.pMesh->UnlockVertexBuffer();
    // The skinned copy goes with the device and comes back at the next draw.
    model->InvalidateDeviceObjects();
    // The mesh object itself survives, which keeps this reference valid; only its drawing copy is
    // dropped.
    EXPECT_EQ(mesh.pMesh, nullptr);
    model->RenderModel(0, 0);
    EXPECT_NE(mesh.pMesh, nullptr);
}

IDirect3DBaseTexture9* BoundTexture(IDirect3DDevice9* device, DWORD stage)
{
    IDirect3DBaseTexture9* texture = nullptr;
    device->GetTexture(stage, &texture);
    // GetTexture adds a reference, which is given back at once. The returned pointer is therefore
    // only for comparing and must not be released again by the caller.
    if (texture) texture->Release();
    return texture;
}

TEST_F(ModelTest, TextureSettingsChooseWhatEachSubsetIsDrawnWith)
{
    modelwriter::XModelFile file = FlatPlate(1, 0);
    modelwriter::XMesh& mesh = file.frames[0].meshes[0];
    mesh.materials = {{}};
    // Both faces share the one material, so the model has a single subset. The count of 1 further
    // down depends on it.
    mesh.faceMaterials = {0, 0};
    std::vector<modelwriter::ModelTexture> textures;
    for (const char* name : {"t0.png", "t1.png", "t2.png", "t3.png"}) textures.push_back({name, TinyPicture(0x808080)});
    // Written before the texture name is set below, so this model has the same four archive
    // textures but no texture on its subset.
    auto bare = Load(WriteXFile(file, XFormat::Text), textures);
    mesh.materials[0].texture = "t2.png";
    auto textured = Load(WriteXFile(file, XFormat::Text), textures);
    device.device->BeginScene();
    // Owned by the textured model and only borrowed here, so that model must stay alive as long as
    // the marker is used.
    IDirect3DTexture9* marker = textured->m_ArchiveTextures[3];
    auto draw = [&](CXModel& model, DWORD secondStage, DWORD mode)
    {
        // Both stages are put in a known state before each draw. Whatever differs afterwards was
        // bound by the draw itself, and the marker still being there shows that nothing was.
        device.device->SetTexture(0, marker);
        device.device->SetTexture(1, nullptr);
        D3DXMatrixIdentity(&model.m_mWorld);
        model.RenderModel(secondStage, mode);
    };

    // Texture mode 1: the texture frame picks the archive texture of textured subsets.
    textured->m_dwTextureFrame = 0;
    // A stale value: the draw has to start the count again, so 1 is expected and not 6.
    textured->m_nTexturedSubsets = 5;
    draw(*textured, 0, 1);
    EXPECT_EQ(BoundTexture(device.device, 0), textured->m_ArchiveTextures[0]);
    EXPECT_EQ(textured->m_dwTextureFrame, 1u);
    EXPECT_EQ(textured->m_nTexturedSubsets, 1);
    textured->m_dwTextureFrame = 7;
    draw(*textured, 0, 2);
    EXPECT_EQ(textured->m_dwTextureFrame, 1u) << "a frame past the textures starts again";
    // Frames count from 1, so frame 3 picks the texture at index 2. Frame 0 is moved to 1 first,
    // which is why the draw above used index 0 and left the frame at 1.
    textured->m_dwTextureFrame = 3;
    draw(*textured, 0, 1);
    EXPECT_EQ(BoundTexture(device.device, 0), textured->m_ArchiveTextures[2]);

    // Other modes: the subset's own texture, else texture number n, else what was bound.
    draw(*textured, 0, 0);
    EXPECT_EQ(BoundTexture(device.device, 0), textured->m_ArchiveTextures[2]);
    bare->m_byTextureNumber = 0;
    draw(*bare, 0, 0);
    EXPECT_EQ(BoundTexture(device.device, 0), marker) << "stage 0 keeps its texture";
    // Texture numbers count from 1 as well: number 2 is index 1, and 0 means no texture of its
    // own.
    bare->m_byTextureNumber = 2;
    draw(*bare, 1, 3);
    EXPECT_EQ(BoundTexture(device.device, 0), bare->m_ArchiveTextures[1]);
    EXPECT_EQ(BoundTexture(device.device, 1), bare->m_ArchiveTextures[1]) << "second stage: archive texture 1";
    bare->m_byTextureNumber = 9;
    draw(*bare, 0, 0);
    EXPECT_EQ(BoundTexture(device.device, 0), nullptr) << "a number past the slots binds nothing";

    // The override texture wins over everything, second stage included.
    bare->m_pOverrideTexture = textured->m_ArchiveTextures[0];
    draw(*bare, 1, 0);
    EXPECT_EQ(BoundTexture(device.device, 0), textured->m_ArchiveTextures[0]);
    EXPECT_EQ(BoundTexture(device.device, 1), nullptr);
    // Cleared because the texture belongs to the other model, which is destroyed first.
    bare->m_pOverrideTexture = nullptr;
}

TEST_F(ModelTest, PicksFindTheNearestFaceByRayAndByScreenPoint)
{
    // Two plates in one file: the near one (z = 10) smaller than the far one (z = 20).
    modelwriter::XModelFile file = FlatPlate(5, 20);
    modelwriter::XModelFile nearPlate = FlatPlate(2, 10);
    // Renamed so that the two plates do not share one frame name in the file.
    nearPlate.frames[0].name = "Near";
    file.frames.push_back(nearPlate.frames[0]);
    auto model = Load(WriteXFile(file, XFormat::Binary));
    ASSERT_NE(model->m_pCurrentElement, nullptr);
    D3DXMatrixIdentity(&model->m_mWorld);

    struct RAY_CASE
    {
        D3DXVECTOR3 eye;
        float range;
        float distance;
    };
    // The eye is at z = -10, so the plates at 10 and 20 lie 20 and 30 away. A distance of 10000
    // stands for no hit.
    const RAY_CASE cases[] = {
        {{1, 1, -10}, 100.0f, 20.0f},     // the near plate first
        {{4, 4, -10}, 100.0f, 30.0f},     // beside the near plate: the far one
        {{9, 9, -10}, 100.0f, 10000.0f},  // beside both
        {{1, 1, -10}, 0.0f, 10000.0f},    // range 0: children with meshes are not searched
    };
    for (const RAY_CASE& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.eye.x << " range " << c.range);
        D3DXMATRIX ray;
        const D3DXVECTOR3 at = c.eye + D3DXVECTOR3(0, 0, 1), up(0, 1, 0);
        // The pick takes its ray as a view matrix. Looking from the eye to a point one unit
        // further in z makes the ray run straight along +z.
        D3DXMatrixLookAtLH(&ray, &c.eye, &at, &up);
        const XMODEL_PICK_RESULT hit = model->Pick(ray, c.eye, c.range, TRUE, TRUE);
        EXPECT_EQ(hit.nIndex, -1);
        EXPECT_NEAR(hit.fDistance, c.distance, 1e-3f);
        // Normal and stored hit are compared only when a face was found. The normal points back at
        // the eye.
        if (c.distance < 10000.0f)
        {
            EXPECT_EQ(hit.vNormal, D3DXVECTOR3(0, 0, -1));
            EXPECT_NEAR(model->m_LastHit.fDistance, c.distance, 1e-3f);
        }
    }

    // The screen: a camera at (0, 0, -10) looking down +z over the 800 x 600 viewport.
    D3DXMATRIX view, projection;
    const D3DXVECTOR3 eye(0, 0, -10), at(0, 0, 0), up(0, 1, 0);
    device.device->SetTransform(D3DTS_VIEW, D3DXMatrixLookAtLH(&view, &eye, &at, &up));
    // The vertical angle is 90 degrees, so at distance d the view reaches d up and 4d/3 sideways.
    // Pixel 700 is 300 of 400 from the centre, and 0.75 * 4/3 = 1 gives the 45 degrees used below.
    device.device->SetTransform(D3DTS_PROJECTION, D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 2, 4.0f / 3, 1, 1000));
    const XMODEL_PICK_RESULT centre = model->PickScreen(400, 300, TRUE);
    EXPECT_NEAR(centre.fDistance, 20.0f, 1e-3f);
    EXPECT_NEAR(centre.vPoint.z, 10.0f, 1e-3f);
    EXPECT_EQ(centre.vNormal, D3DXVECTOR3(0, 0, -1));
    // Three quarters across, the ray runs at 45 degrees: x = 20 at z = 10 and 30 at z = 20, beside
    // both plates.
    EXPECT_EQ(model->PickScreen(700, 300, TRUE).fDistance, 10000.0f);
    // Picks one pixel right of centre land on the near plate's second triangle (x > y).
    model->PickScreen(401, 300, TRUE);
    // The exact centre lies on the diagonal shared by both triangles, so one pixel to the side is
    // needed to make the face certain.
    EXPECT_EQ(model->m_LastHit.dwFace, 1u);
}

TEST_F(ModelTest, BoundsTestLetsThroughEveryRayThatHitsAFaceAndStopsRaysThatPassBeside)
{
    modelwriter::XModelFile file = FlatPlate(5, 20);
    modelwriter::XModelFile nearPlate = FlatPlate(2, 10);
    nearPlate.frames[0].name = "Near";
    file.frames.push_back(nearPlate.frames[0]);
    auto model = Load(WriteXFile(file, XFormat::Binary));
    ASSERT_NE(model->m_pCurrentElement, nullptr);

    D3DXMATRIX turned, moved, doubled, squashed, identity;
    D3DXMatrixIdentity(&identity);
    const D3DXVECTOR3 axis(0.3f, 0.8f, -0.5f);
    D3DXMatrixRotationAxis(&turned, &axis, 1.1f);
    // Turns first and then moves. The doubled matrix scales after the move, so its offset grows
    // too, and the squashed one stretches unevenly before turning, which makes the bounding sphere
    // an ellipsoid in world space.
    D3DXMatrixMultiply(&moved, &turned, D3DXMatrixTranslation(&moved, 40, -5, 12));
    D3DXMatrixMultiply(&doubled, &moved, D3DXMatrixScaling(&doubled, 2, 2, 2));
    D3DXMatrixMultiply(&squashed, D3DXMatrixScaling(&squashed, 3, 0.5f, 1), &moved);
    // Rays from all around the model aimed at points in and beside it (in the model's own space),
    // many of them through a plate: none that picks a face may be stopped by the bounds.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> spread(-100.0f, 100.0f), aim(-1.0f, 1.0f);
    for (const D3DXMATRIX* world : {&identity, &moved, &doubled, &squashed})
    {
        model->m_mWorld = *world;
        int hits = 0, stopped = 0;
        for (int i = 0; i < 400; ++i)
        {
            // Odd rays aim within 6 units of the axis, close to the plate's half size of 5, to
            // produce hits. Even rays spread over 60 units to produce misses.
            const float wide = i % 2 ? 6.0f : 60.0f; // at the plates, or anywhere about them
            D3DXVECTOR3 eye(spread(random), spread(random), spread(random));
            D3DXVECTOR3 at(wide * aim(random), wide * aim(random), 15 + 30 * aim(random));
            // Points are chosen in model space and then carried into the world, so the share of
            // hits stays similar for all four matrices.
            D3DXVec3TransformCoord(&eye, &eye, world);
            D3DXVec3TransformCoord(&at, &at, world);
            const D3DXVECTOR3 toward = at - eye;
            D3DXVECTOR3 direction;
            D3DXVec3Normalize(&direction, &toward);
            D3DXMATRIX ray;
            // A look-at matrix breaks down when the view direction is parallel to the up vector,
            // so nearly vertical rays use the x axis instead.
            const D3DXVECTOR3 up = std::fabs(direction.y) > 0.99f ? D3DXVECTOR3(1, 0, 0) : D3DXVECTOR3(0, 1, 0);
            D3DXMatrixLookAtLH(&ray, &eye, &at, &up);
            const bool hit = model->Pick(ray, eye, 1e6f, TRUE, FALSE).fDistance < XMODEL_PICK_REACH;
            const bool mayHit = model->MayHitRay(*world, eye, direction);
            // The rule runs one way only. The bounds may let a ray through that hits nothing, but
            // stopping a ray that hits a face would lose a pick.
            EXPECT_TRUE(mayHit || !hit) << "ray " << i;
            hits += hit;
            stopped += !mayHit;
        }
        // Both counts guard the loop against proving nothing: without hits the rule above holds
        // trivially, and a test that lets all rays through would stop none.
        EXPECT_GT(hits, 20);
        EXPECT_GT(stopped, 20);
    }

    // The far plate's corners lie sqrt(5*5 + 5*5 + 20*20) from the origin.
    struct BOUNDS_CASE
    {
        D3DXVECTOR3 origin, direction;
        bool mayHit;
    };
    // The radius is sqrt(450), about 21.21, which puts 21.1 just inside and 21.4 just outside. The
    // third case shows that the direction counts: the line crosses the sphere, but only behind the
    // origin.
    const BOUNDS_CASE cases[] = {
        {{0, 0, -50}, {0, 0, 1}, true},     // through both plates
        {{30, 0, -50}, {0, 0, 1}, false},   // beside the sphere
        {{0, 0, 50}, {0, 0, 1}, false},     // behind the model, looking away
        {{0, 0, 50}, {0, 0, -1}, true},     // behind the model, looking back
        {{0, 0, 0}, {1, 0, 0}, true},       // from inside the sphere
        {{0, 21.1f, -50}, {0, 0, 1}, true}, // grazing the sphere
        {{0, 21.4f, -50}, {0, 0, 1}, false}, // just outside it
    };
    for (const BOUNDS_CASE& c : cases)
        EXPECT_EQ(model->MayHitRay(identity, c.origin, c.direction), c.mayHit) << c.origin.x << "," << c.origin.z;

    // An animated or skinned model may be anywhere: every ray may hit it.
    const std::vector<uint8_t> handWritten(kHandWrittenStrip.begin(), kHandWrittenStrip.end());
    auto animated = Load(handWritten);
    ASSERT_NE(animated->m_pCurrentElement, nullptr);
    // This ray starts far outside and points away, so the sphere test would refuse it. Movement
    // can carry vertices beyond the loaded bounds, so such models skip the test.
    EXPECT_TRUE(animated->MayHitRay(identity, D3DXVECTOR3(1000, 0, 0), D3DXVECTOR3(1, 0, 0)));
}

} // namespace
