#pragma once
// Small model fixtures written with the project's model writer: a two-bone skinned strip with an
// animation, a flat quad, and the archives that hold them.

#include "modelwriter/ModelArchive.h"
#include "modelwriter/XFileWriter.h"

#include <memory>
#include <string>
#include <vector>

class CGameData;
class ScratchDir;

namespace orv::test
{

// Frame "Root" holds a quad mesh "Strip" of vertices (0,0,0) (0,10,0) (10,10,0) (10,0,0) with
// normals (0,0,-1) and texture coordinates, one material naming `texture`; child frame "Bone"
// (translated by (0, 0, 5)) moves vertices 2 and 3 fully and vertex 1 by half; Root's first
// vertex stays with no bone. AnimationSet "Move": animation "MoveBone" of Bone with position keys
// 0 -> (0,0,0) and 100 -> (10,0,0).
modelwriter::XModelFile SkinnedStrip(const std::string& texture = "skin.png");

// One frame "Plate" whose mesh is the square x, y in [-half, half] at z, facing -z, two triangles.
modelwriter::XModelFile FlatPlate(float half, float z);

// A model archive in the scratch folder, loaded.
std::unique_ptr<CGameData> LoadModelArchive(const ScratchDir& scratch, int32_t number,
                                            const std::vector<uint8_t>& xfile,
                                            const std::vector<modelwriter::ModelTexture>& textures = {});

// A 2 x 2 PNG picture of one colour (0xRRGGBB).
std::vector<uint8_t> TinyPicture(uint32_t rgb);

} // namespace orv::test
