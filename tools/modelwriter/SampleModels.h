#pragma once
// The sample content's own plain models, made of boxes and wedges: a craft, a pilot on foot, a
// building and a monster, each with small textures of its own.

#include "modelwriter/ModelArchive.h"
#include "modelwriter/XFileWriter.h"

namespace modelwriter
{

// The B-gear craft body without armour: (1 + 120000) x 100, as the unit model numbers give it; the
// M, A and I gears follow at 1000 apart.
constexpr int32_t SAMPLE_CRAFT_MODEL = 12000100;
constexpr int32_t SAMPLE_GEAR_MODELS[4] = {12000100, 12001100, 12002100, 12003100};
// The pilot on foot of pilot kind 0.
constexpr int32_t SAMPLE_PILOT_MODEL = 20000000;
// The map object numbered 1000 in the sample data cache.
constexpr int32_t SAMPLE_BUILDING_MODEL = 1000;
// The sample monster, a scout drone, under its monster record's model number.
constexpr int32_t SAMPLE_MONSTER_MODEL = 2010100;

struct SampleModel
{
    int32_t number;
    XModelFile model;
    std::vector<ModelTexture> textures;
};

std::vector<SampleModel> BuildSampleModels();

// The select screen's stage, z up: a platform top, an arm, the turning ring and the base, under the
// archive names the select scene opens ("select_t.obj" and so on).
struct NamedModel
{
    std::string fileName;
    XModelFile model;
    std::vector<ModelTexture> textures;
};
std::vector<NamedModel> BuildSelectStageModels();

// An axis-aligned box as six textured quads with their own normals.
XMesh MakeBox(const std::string& name, const Vec3& centre, const Vec3& size, uint32_t material);
// A wedge: a box whose top face slopes from full height at -z down to the bottom at +z.
XMesh MakeWedge(const std::string& name, const Vec3& centre, const Vec3& size, uint32_t material);
// Adds a part's faces to one mesh of the model.
void AppendMesh(XMesh& into, const XMesh& part);
// A lit material of one colour, with the picture when one is named.
XMaterial PlainMaterial(float r, float g, float b, const std::string& texture = {});
// A model of one frame with the mesh.
XModelFile OneFrameModel(const std::string& frame, XMesh mesh);

} // namespace modelwriter
