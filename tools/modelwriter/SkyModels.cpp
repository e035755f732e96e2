#include "modelwriter/SkyModels.h"

#include "modelwriter/ModelArchive.h"
#include "modelwriter/SampleModels.h"
#include "orvpack/ArchiveWriter.h"
#include "platform/ImageFixtureWriters.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace modelwriter
{
namespace
{
constexpr float kDomeHalfSize = 133.0f;

std::vector<uint8_t> FlatPicture(uint32_t rgb, uint8_t alpha)
{
    orv::PngFixture png;
    png.width = png.height = 4;
    for (int i = 0; i < 16; ++i) png.pixels.insert(png.pixels.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), alpha});
    return orv::WritePngFixture(png);
}

// A box turned inside out: seen from its centre.
XMesh InsideBox(const std::string& name)
{
    XMesh mesh = MakeBox(name, {0.0f, 0.0f, 0.0f}, {2 * kDomeHalfSize, 2 * kDomeHalfSize, 2 * kDomeHalfSize}, 0);
    for (auto& face : mesh.faces) std::reverse(face.begin(), face.end());
    for (auto& face : mesh.faceNormals) std::reverse(face.begin(), face.end());
    for (Vec3& normal : mesh.normals)
        for (float& c : normal) c = -c;
    return mesh;
}

// A picture whose alpha fades from `alpha` in its middle to nothing at the circle it holds.
std::vector<uint8_t> HazePicture(uint32_t rgb, uint8_t alpha)
{
    constexpr int kSize = 64;
    orv::PngFixture png;
    png.width = png.height = kSize;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const float r = std::hypot(x + 0.5f - kSize / 2.0f, y + 0.5f - kSize / 2.0f) / (kSize / 2.0f);
            const float fade = std::clamp(1.0f - r, 0.0f, 1.0f);
            png.pixels.insert(png.pixels.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb),
                                                 static_cast<uint8_t>(static_cast<float>(alpha) * fade * fade)});
        }
    return orv::WritePngFixture(png);
}

// The clouds: a haze overhead, the bottom face alone of a thin ceiling under the dome's top, whose
// picture fades out before its edges. A whole box showed its edges against the sky's walls: a pale
// wedge over the view wherever the camera looked into a corner of the dome.
XMesh CloudLayer(const std::string& name)
{
    const XMesh box = MakeBox(name, {0.0f, 60.0f, 0.0f}, {2 * kDomeHalfSize, 10.0f, 2 * kDomeHalfSize}, 0);
    XMesh haze;
    haze.name = name;
    for (size_t f = 0; f < box.faces.size(); ++f)
    {
        if (box.normals[box.faces[f][0]][1] >= 0.0f) continue;
        std::vector<uint32_t> face;
        for (uint32_t v : box.faces[f])
        {
            face.push_back(static_cast<uint32_t>(haze.vertices.size()));
            haze.vertices.push_back(box.vertices[v]);
            haze.normals.push_back(box.normals[v]);
            haze.texCoords.push_back(box.texCoords[v]);
        }
        haze.faces.push_back(face);
        haze.faceNormals.push_back(face);
    }
    return haze;
}

bool WriteLayer(const std::string& path, XMesh mesh, std::vector<uint8_t> pictureBytes, std::string& error)
{
    const std::string picture = "sky.png";
    XMaterial material;
    material.emissive = {1.0f, 1.0f, 1.0f}; // lit or not, the layer shows its picture
    material.texture = picture;
    mesh.materials = {material};
    mesh.faceMaterials.assign(mesh.faces.size(), 0);
    XModelFile model;
    model.meshes.push_back(std::move(mesh));
    const std::vector<uint8_t> bytes =
        BuildModelArchive(0, WriteXFile(model, XFormat::Text), {{picture, std::move(pictureBytes)}});
    std::ofstream out(path, std::ios::binary);
    if (!out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size())))
    {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
} // namespace

bool WriteSkyFiles(const std::string& mapFolder, int number, std::string& error)
{
    const std::string base = mapFolder + "/" + std::to_string(number);
    return WriteLayer(base + ".sky", InsideBox("DaySky"), FlatPicture(SAMPLE_DAY_SKY_COLOUR, 255), error) &&
           WriteLayer(base + "n.sky", InsideBox("NightSky"), FlatPicture(SAMPLE_NIGHT_SKY_COLOUR, 255), error) &&
           WriteLayer(base + ".cld", CloudLayer("DayClouds"), HazePicture(0xFFFFFF, 96), error) &&
           WriteLayer(base + "n.cld", CloudLayer("NightClouds"), HazePicture(0x808090, 96), error);
}

bool WriteLensArchive(const std::string& path, std::string& error)
{
    std::vector<orvpack::ArchiveEntry> entries;
    for (int i = 0; i < 5; ++i)
    {
        // Glows fading out by distance to the power of i + 1: the higher, the harder the rim.
        orv::PngFixture png;
        png.width = png.height = 16;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                const float d = std::min(std::hypot(x - 7.5f, y - 7.5f) / 8.0f, 1.0f);
                const auto v = static_cast<uint8_t>(255.0f * (1.0f - std::pow(d, float(i + 1))));
                png.pixels.insert(png.pixels.end(), {v, v, uint8_t(v * 0.9f), 255});
            }
        entries.push_back({"lens" + std::to_string(i), orv::WritePngFixture(png)});
    }
    return orvpack::WriteArchive(path, entries, {}, error);
}

} // namespace modelwriter
