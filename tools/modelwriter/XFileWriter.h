#pragma once
// Writes .X model files in the text and binary forms, plain or deflate-compressed, from a small
// description of frames, meshes, skins and animation; used by the fixtures of the tests and by
// the sample content.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace modelwriter
{

using Vec3 = std::array<float, 3>;
using Matrix = std::array<float, 16>;

constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct XMaterial
{
    std::array<float, 4> diffuse{1, 1, 1, 1};
    float power = 0.0f;
    Vec3 specular{0, 0, 0};
    Vec3 emissive{0, 0, 0};
    std::string texture; // empty: none
};

struct XSkinWeights
{
    std::string bone; // the frame that moves these vertices
    std::vector<uint32_t> vertices;
    std::vector<float> weights;
    Matrix offset = kIdentity;
};

struct XMesh
{
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<std::vector<uint32_t>> faces;
    std::vector<Vec3> normals; // empty: no MeshNormals
    std::vector<std::vector<uint32_t>> faceNormals;
    std::vector<std::array<float, 2>> texCoords; // empty: no MeshTextureCoords
    std::vector<XMaterial> materials;             // empty: no MeshMaterialList
    std::vector<uint32_t> faceMaterials;
    std::vector<XSkinWeights> skin;
};

struct XFrame
{
    std::string name;
    bool hasMatrix = false;
    Matrix matrix = kIdentity;
    std::vector<XMesh> meshes;
    std::vector<XFrame> children;
};

// Key kinds: 0 rotation (w, x, y, z), 1 scale, 2 position, 4 matrix.
struct XAnimationKeys
{
    uint32_t kind = 0;
    std::vector<std::pair<uint32_t, std::vector<float>>> keys; // time, values
};

struct XAnimation
{
    std::string name;
    std::string target; // frame named by a reference; empty: none
    std::vector<XAnimationKeys> keys;
};

struct XAnimationSet
{
    std::string name;
    std::vector<XAnimation> animations;
};

struct XModelFile
{
    std::vector<XMesh> meshes; // top-level meshes
    std::vector<XFrame> frames;
    std::vector<XAnimationSet> animationSets;
};

enum class XFormat
{
    Text,
    Binary,
    TextCompressed,
    BinaryCompressed,
};

std::vector<uint8_t> WriteXFile(const XModelFile& model, XFormat format);

// The compressed form of an uncompressed X file's bytes (text or binary): its header with the
// compressed format, the inflated size, and deflate blocks of at most 32 KiB.
std::vector<uint8_t> CompressXFile(const std::vector<uint8_t>& plain);

} // namespace modelwriter
