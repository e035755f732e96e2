#include "modelwriter/CityModels.h"

#include "platform/ImageFixtureWriters.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace modelwriter
{
namespace
{
constexpr int kCityPictureSize = 16;

// A picture of the city's, one colour per pixel.
std::vector<uint8_t> CityPicture(const std::function<uint32_t(int x, int y)>& colourAt)
{
    orv::PngFixture png;
    png.width = png.height = kCityPictureSize;
    for (int y = 0; y < kCityPictureSize; ++y)
        for (int x = 0; x < kCityPictureSize; ++x)
        {
            const uint32_t c = colourAt(x, y);
            png.pixels.insert(png.pixels.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 255});
        }
    return orv::WritePngFixture(png);
}

// One paving slab with its joint along two edges.
std::vector<uint8_t> PavingPicture()
{
    return CityPicture([](int x, int y)
                       { return x == 0 || y == 0   ? 0x8A8276u
                                : (x + y) % 7 == 0 ? 0xB4AC9Cu
                                                   : 0xC2BAA8u; });
}

std::vector<uint8_t> GrassPicture()
{
    return CityPicture([](int x, int y) { return (x * 7 + y * 13) % 5 == 0 ? 0x4E7A34u : 0x5E8C3Eu; });
}

// A stretch of wall with one window in it, a sill under the glass.
std::vector<uint8_t> WindowPicture(uint32_t wall, uint32_t glass)
{
    return CityPicture(
        [wall, glass](int x, int y)
        {
            if (x >= 4 && x <= 11 && y >= 3 && y <= 10) return glass;
            if (x >= 3 && x <= 12 && y == 11) return 0x606060u;
            return wall;
        });
}

// A picture of one colour with faint horizontal bands: roofs, kerbs, trim, awnings.
std::vector<uint8_t> BandedPicture(uint32_t colour, uint32_t band)
{
    return CityPicture([colour, band](int, int y) { return y % 4 == 3 ? band : colour; });
}

// Every material names a picture: a model drawn without one would show whatever picture was
// drawn before it.
XMaterial Pictured(const std::string& picture)
{
    return PlainMaterial(1, 1, 1, picture);
}

Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

float Length(const Vec3& v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// A face from `corner` (its lower left as seen from outside), `across` to its right and `up` to
// its top, cut into quads about `tile` long that each show the whole picture; clockwise seen from
// outside, as the other sample models' faces.
void AddTiledFace(XMesh& mesh, const Vec3& corner, const Vec3& across, const Vec3& up,
                  const std::array<float, 2>& tile, uint32_t material)
{
    Vec3 normal = Cross(up, across);
    const float length = Length(normal);
    for (float& c : normal) c /= length;
    const int columns = std::max(1, static_cast<int>(std::lround(Length(across) / tile[0])));
    const int rows = std::max(1, static_cast<int>(std::lround(Length(up) / tile[1])));
    const auto at = [&](int column, int row)
    {
        const float u = static_cast<float>(column) / static_cast<float>(columns);
        const float v = static_cast<float>(row) / static_cast<float>(rows);
        return Vec3{corner[0] + across[0] * u + up[0] * v, corner[1] + across[1] * u + up[1] * v,
                    corner[2] + across[2] * u + up[2] * v};
    };
    constexpr std::array<float, 2> kCornerUv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
        {
            const Vec3 corners[4] = {at(column, row), at(column, row + 1), at(column + 1, row + 1),
                                     at(column + 1, row)};
            std::vector<uint32_t> face;
            for (int k = 0; k < 4; ++k)
            {
                face.push_back(static_cast<uint32_t>(mesh.vertices.size()));
                mesh.vertices.push_back(corners[k]);
                mesh.normals.push_back(normal);
                mesh.texCoords.push_back(kCornerUv[k]);
            }
            mesh.faces.push_back(face);
            mesh.faceNormals.push_back(face);
            mesh.faceMaterials.push_back(material);
        }
}

// A box standing on `base` (the middle of its bottom), its four sides and its top tiled; the
// bottom, which nobody sees, is left out.
void AddTiledBox(XMesh& mesh, const Vec3& base, const Vec3& size, const std::array<float, 2>& sideTile,
                 uint32_t sideMaterial, const std::array<float, 2>& topTile, uint32_t topMaterial)
{
    const float x0 = base[0] - size[0] / 2, x1 = base[0] + size[0] / 2;
    const float y0 = base[1], y1 = base[1] + size[1];
    const float z0 = base[2] - size[2] / 2, z1 = base[2] + size[2] / 2;
    const Vec3 up{0, size[1], 0};
    AddTiledFace(mesh, {x0, y0, z0}, {size[0], 0, 0}, up, sideTile, sideMaterial);  // -z
    AddTiledFace(mesh, {x1, y0, z1}, {-size[0], 0, 0}, up, sideTile, sideMaterial); // +z
    AddTiledFace(mesh, {x0, y0, z1}, {0, 0, -size[2]}, up, sideTile, sideMaterial); // -x
    AddTiledFace(mesh, {x1, y0, z0}, {0, 0, size[2]}, up, sideTile, sideMaterial);  // +x
    AddTiledFace(mesh, {x0, y1, z0}, {size[0], 0, 0}, {0, 0, size[2]}, topTile, topMaterial);
}

SampleModel Square()
{
    XMesh square;
    square.name = "CitySquare";
    const float width = 2 * SAMPLE_CITY_SQUARE_HALF_WIDTH;
    AddTiledBox(square, {0, 0, 0}, {width, SAMPLE_CITY_SQUARE_TOP, width}, {150, SAMPLE_CITY_SQUARE_TOP}, 1,
                {100, 100}, 0);
    square.materials = {Pictured("paving.png"), Pictured("kerb.png")};
    return {SAMPLE_CITY_SQUARE,
            OneFrameModel("Square", std::move(square)),
            {{"paving.png", PavingPicture()}, {"kerb.png", BandedPicture(0x8C8880, 0x7A766E)}}};
}

SampleModel Lawn(int32_t number, float width)
{
    XMesh lawn;
    lawn.name = "CityLawn";
    const float half = width / 2;
    AddTiledFace(lawn, {-half, 0, -half}, {width, 0, 0}, {0, 0, width}, {160, 160}, 0);
    lawn.materials = {Pictured("grass.png")};
    return {number, OneFrameModel("Lawn", std::move(lawn)), {{"grass.png", GrassPicture()}}};
}

// A glass tower with a dark crown.
SampleModel Tower()
{
    XMesh tower;
    tower.name = "CityTower";
    AddTiledBox(tower, {0, 0, 0}, {140, 400, 140}, {35, 40}, 0, {140, 140}, 1);
    AddTiledBox(tower, {0, 400, 0}, {100, 24, 100}, {100, 24}, 1, {100, 100}, 1);
    tower.materials = {Pictured("tower.png"), Pictured("crown.png")};
    return {
        SAMPLE_CITY_TOWER,
        OneFrameModel("Tower", std::move(tower)),
        {{"tower.png", WindowPicture(0xD8D8D0, 0x4A6A8C)}, {"crown.png", BandedPicture(0x50545C, 0x44484E)}}};
}

// Offices of warm stone under a flat roof.
SampleModel Office()
{
    XMesh office;
    office.name = "CityOffice";
    AddTiledBox(office, {0, 0, 0}, {260, 170, 150}, {32, 34}, 0, {260, 150}, 1);
    AddTiledBox(office, {0, 170, 0}, {270, 8, 160}, {270, 8}, 1, {270, 160}, 1);
    office.materials = {Pictured("office.png"), Pictured("slab.png")};
    return {
        SAMPLE_CITY_OFFICE,
        OneFrameModel("Office", std::move(office)),
        {{"office.png", WindowPicture(0xC89A6A, 0x2E3A48)}, {"slab.png", BandedPicture(0x6C6258, 0x5E554C)}}};
}

// A hall with tall windows, a red roof and a portico of four columns on its front (+z).
SampleModel Hall()
{
    XMesh hall;
    hall.name = "CityHall";
    AddTiledBox(hall, {0, 0, 0}, {300, 100, 180}, {50, 50}, 0, {300, 180}, 1);
    AddTiledBox(hall, {0, 100, 0}, {310, 24, 190}, {310, 24}, 1, {310, 190}, 1);
    for (float x : {-105.0f, -35.0f, 35.0f, 105.0f})
        AddTiledBox(hall, {x, 0, 110}, {14, 88, 14}, {14, 88}, 2, {14, 14}, 2);
    AddTiledBox(hall, {0, 88, 110}, {250, 12, 30}, {250, 12}, 2, {250, 30}, 2);
    hall.materials = {Pictured("hall.png"), Pictured("roof.png"), Pictured("trim.png")};
    return {SAMPLE_CITY_HALL,
            OneFrameModel("Hall", std::move(hall)),
            {{"hall.png", WindowPicture(0xE4DCC8, 0x38485A)},
             {"roof.png", BandedPicture(0xA03828, 0x882E20)},
             {"trim.png", BandedPicture(0xF0ECE0, 0xE0DCD0)}}};
}

// A small house with a sloping roof and an awning over its front (+z).
SampleModel House()
{
    XMesh house;
    house.name = "CityHouse";
    AddTiledBox(house, {0, 0, 0}, {120, 70, 120}, {30, 35}, 0, {120, 120}, 1);
    AppendMesh(house, MakeWedge("", {0, 85, 0}, {130, 30, 130}, 1));
    AddTiledBox(house, {0, 40, 70}, {100, 4, 20}, {100, 4}, 2, {100, 20}, 2);
    house.materials = {Pictured("house.png"), Pictured("roof.png"), Pictured("awning.png")};
    return {SAMPLE_CITY_HOUSE,
            OneFrameModel("House", std::move(house)),
            {{"house.png", WindowPicture(0xE8E0D0, 0x506070)},
             {"roof.png", BandedPicture(0x8C4C30, 0x764028)},
             {"awning.png", BandedPicture(0x30907A, 0xE8E8E0)}}};
}

// A few flat puffs of white, lit or not.
SampleModel Clouds()
{
    XMesh clouds;
    clouds.name = "CityClouds";
    AppendMesh(clouds, MakeBox("", {0, 0, 0}, {420, 36, 260}, 0));
    AppendMesh(clouds, MakeBox("", {180, 14, 90}, {260, 30, 200}, 0));
    AppendMesh(clouds, MakeBox("", {-200, 10, -60}, {240, 28, 180}, 0));
    XMaterial white = PlainMaterial(0, 0, 0, "cloud.png");
    white.emissive = {1.0f, 1.0f, 1.0f};
    clouds.materials = {white};
    return {SAMPLE_CITY_CLOUDS,
            OneFrameModel("Clouds", std::move(clouds)),
            {{"cloud.png", BandedPicture(0xF4F6FA, 0xE8ECF2)}}};
}
} // namespace

std::vector<SampleModel> BuildSampleCityModels()
{
    return {Square(),  Lawn(SAMPLE_CITY_LAWN, SAMPLE_CITY_LAWN_WIDTH), Tower(), Office(), Hall(), House(), Clouds(),
            Lawn(SAMPLE_TOWN_LAWN, SAMPLE_TOWN_LAWN_WIDTH)};
}

} // namespace modelwriter
