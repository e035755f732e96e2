/*
 * Generates a map's archives, the object model lists and simple box models from values held in
 * memory. WriteMapFiles turns one MAP_FILES into its archives in turn and stops at the first that
 * fails, leaving those already written on disk. The pictures are computed from pixel coordinates
 * and map data alone, so equal input gives equal pixels. Terrain arrays run along z first: a
 * corner lies at x * (depth + 1) + z and a tile at x * depth + z. WriteMapFiles does not call
 * ComputeTerrainNormals, so a caller who wants those normals runs it on the terrain beforehand.
 */
#include "mapwriter/MapFilesWriter.h"

#include "engine/TerrainQuadTree.h"
#include "mapwriter/TerrainDataWriter.h"
#include "orvpack/ArchiveWriter.h"
#include "platform/ByteReader.h"
#include "platform/ImageFixtureWriters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace
{
constexpr uint32_t kPictureSize = 32;
// The radar cuts its minimap from the map pictures and lays the world map over them at this size.
constexpr uint32_t kMapPictureSize = 512;
// Bytes that stand ahead of the first count in an object list.
constexpr size_t kObjectListPrefix = 20;

// The format must take exactly one int. The result holds at most 15 characters, and snprintf cuts
// off what is longer.
std::string NumberName(const char* format, int number)
{
    char name[16];
    std::snprintf(name, sizeof(name), format, number);
    return name;
}

// Calls pixel(x, y) row by row and keeps the first `channels` of the four values it returns, so
// `channels` has to match `kind`: 3 for Rgb, 4 for Rgba.
std::vector<uint8_t> Picture(orv::PngFixtureKind kind, int channels, auto&& pixel, uint32_t size = kPictureSize)
{
    orv::PngFixture png;
    png.width = png.height = size;
    png.kind = kind;
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x)
        {
            const auto values = pixel(x, y);
            png.pixels.insert(png.pixels.end(), values.begin(), values.begin() + channels);
        }
    return orv::WritePngFixture(png);
}

// A small deterministic noise in 0..255.
uint8_t Noise(uint32_t x, uint32_t y)
{
    // The unsigned products wrap without harm, and the cast keeps bits 7 to 14 of the mix. For (1,
    // 0), 73856093 >> 7 is 577000, whose low byte is 232.
    return static_cast<uint8_t>(((x * 73856093u) ^ (y * 19349663u)) >> 7);
}
} // namespace

// Red grows with pieceX and green with pieceZ, so neighbouring pieces can be told apart. With
// noise up to 23, red fits a byte up to pieceX 13 (70 + 156 + 23 = 249) and green up to pieceZ 14
// (120 + 112 + 23 = 255).
std::vector<uint8_t> BuildGroundPicture(int pieceX, int pieceZ)
{
    return Picture(orv::PngFixtureKind::Rgb, 3,
                   [=](uint32_t x, uint32_t y)
                   {
                       const int n = Noise(x, y) % 24;
                       return std::array<uint8_t, 4>{static_cast<uint8_t>(70 + 12 * pieceX + n),
                                                     static_cast<uint8_t>(120 + 8 * pieceZ + n),
                                                     static_cast<uint8_t>(50 + n), 255};
                   });
}

// The city's map picture: fields of 64 pixels in turns of green and bluish grey, with lighter roads
// between them, flat colours so that the file stays small.
std::vector<uint8_t> BuildCityMapPicture()
{
    return Picture(
        orv::PngFixtureKind::Rgb, 3,
        [=](uint32_t x, uint32_t y)
        {
            // The first two columns and rows of each field form the road.
            if (x % 64 < 2 || y % 64 < 2) return std::array<uint8_t, 4>{200, 190, 160, 255};
            // Fields alternate like a chessboard: pixel (70, 10) lies in field (1, 0), an odd sum,
            // and gets (150, 130, 140), while (10, 10) gets (70, 120, 140).
            const bool ochre = ((x / 64) + (y / 64)) % 2 != 0;
            const uint8_t base = static_cast<uint8_t>(ochre ? 150 : 70);
            return std::array<uint8_t, 4>{base, static_cast<uint8_t>(ochre ? 130 : 120), 140, 255};
        },
        kMapPictureSize);
}

// The field's map picture: the map as the radar's field rule lays it out, 20 world units a pixel
// with x running from the right, column 512 - X / 20 and row Z / 20: water blue, the ground green
// in the lowlands to ochre on the hills, the map objects dark dots, dark grey beyond the map.
std::vector<uint8_t> BuildFieldMapPicture(const MAP_FILES& files)
{
    constexpr float kUnitsPerPixel = 20.0f, kTile = 40.0f;
    const TERRAIN_DATA& terrain = files.Terrain;
    // Both arrays must cover the stated size before they are indexed below; if either is too
    // short, the whole picture turns dark grey.
    const bool complete = terrain.Vertices.size() >= size_t(files.Width + 1) * size_t(files.Depth + 1) &&
                          terrain.Tiles.size() >= size_t(files.Width) * size_t(files.Depth);
    std::vector<bool> objects(size_t(kMapPictureSize) * kMapPictureSize);
    for (const MAP_OBJECT_RECORD& object : terrain.Objects)
    {
        // Marks a 3 by 3 dot in a mask the size of the picture. An object at x 1000, z 400 gives
        // column 512 - 50 = 462 and row 20, so columns 461 to 463 and rows 19 to 21 are set; the
        // parts of a dot outside the picture are dropped.
        const int column = int(float(kMapPictureSize) - object.Position.x / kUnitsPerPixel);
        const int row = int(object.Position.z / kUnitsPerPixel);
        for (int y = row - 1; y <= row + 1; ++y)
            for (int x = column - 1; x <= column + 1; ++x)
                if (x >= 0 && y >= 0 && x < int(kMapPictureSize) && y < int(kMapPictureSize))
                    objects[size_t(y) * kMapPictureSize + size_t(x)] = true;
    }
    return Picture(
        orv::PngFixtureKind::Rgb, 3,
        [&](uint32_t x, uint32_t y)
        {
            // The reverse of the object mapping, taken at the pixel's centre: column 462 gives
            // (512 - 462 - 0.5) * 20 = 990, which is tile 24. The last column still gives 10, so
            // tile numbers do not go below 0.
            const float worldX = (float(kMapPictureSize) - float(x) - 0.5f) * kUnitsPerPixel;
            const float worldZ = (float(y) + 0.5f) * kUnitsPerPixel;
            const int tileX = int(worldX / kTile), tileZ = int(worldZ / kTile);
            // This test has to come first, as it keeps the tile and corner lookups below inside
            // their arrays. Next, an object's dot covers water.
            if (!complete || tileX >= files.Width || tileZ >= files.Depth) return std::array<uint8_t, 4>{48, 48, 48, 255};
            if (objects[size_t(y) * kMapPictureSize + x]) return std::array<uint8_t, 4>{62, 60, 56, 255};
            if (terrain.Tiles[size_t(tileX) * size_t(files.Depth) + size_t(tileZ)].WaterFlag)
                return std::array<uint8_t, 4>{40, 90, 170, 255};
            // A column of corners is one longer than a column of tiles, hence depth + 1 here and
            // depth above.
            const float height = terrain.Vertices[size_t(tileX) * size_t(files.Depth + 1) + size_t(tileZ)].Position.y;
            // Heights from -20 to 120 spread over 0 to 1, and those outside are clamped. Height 50
            // gives 0.5 and the colour (115, 130, 60).
            const float t = std::clamp((height + 20.0f) / 140.0f, 0.0f, 1.0f);
            return std::array<uint8_t, 4>{static_cast<uint8_t>(70 + 90 * t), static_cast<uint8_t>(125 + 10 * t),
                                          static_cast<uint8_t>(50 + 20 * t), 255};
        },
        kMapPictureSize);
}

std::vector<uint8_t> BuildDetailPicture()
{
    // Grey around the middle: adding it signed leaves the ground's brightness as it was.
    return Picture(orv::PngFixtureKind::Rgb, 3,
                   [](uint32_t x, uint32_t y)
                   {
                       // Values run from 116 to 139, evenly about the middle of the byte range.
                       const auto g = static_cast<uint8_t>(116 + Noise(x, y) % 24);
                       return std::array<uint8_t, 4>{g, g, g, 255};
                   });
}

std::vector<uint8_t> BuildWaterPicture()
{
    return Picture(orv::PngFixtureKind::Rgba, 4,
                   [](uint32_t x, uint32_t y)
                   {
                       const auto n = static_cast<uint8_t>(Noise(x, y) % 32);
                       // The fourth value is a constant alpha of 176, kept because this picture
                       // has four channels.
                       return std::array<uint8_t, 4>{static_cast<uint8_t>(20 + n), static_cast<uint8_t>(70 + n),
                                                     static_cast<uint8_t>(160 + n), 176};
                   });
}

// Width and depth count tiles, so there is one more corner each way; with too few vertices nothing
// is changed. Only heights are read and only normals written, so the order of the corners does not
// matter.
void ComputeTerrainNormals(TERRAIN_DATA& data, int width, int depth)
{
    if (data.Vertices.size() < static_cast<size_t>(width + 1) * (depth + 1)) return;
    const auto height = [&](int x, int z)
    {
        // At the map's rim the corner itself stands in for the missing neighbour, so no read
        // leaves the array.
        x = std::clamp(x, 0, width);
        z = std::clamp(z, 0, depth);
        return data.Vertices[static_cast<size_t>(x) * (depth + 1) + z].Position.y;
    };
    for (int x = 0; x <= width; ++x)
        for (int z = 0; z <= depth; ++z)
        {
            const float dx = height(x + 1, z) - height(x - 1, z), dz = height(x, z + 1) - height(x, z - 1);
            // The neighbours lie two tiles of 40 units apart, hence 80 for y. Ground rising 40 a
            // tile along x has dx = 80 and the normal (-0.707, 0.707, 0). As y is 80, the length
            // cannot be 0.
            D3DVECTOR n{-dx, 80.0f, -dz};
            const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            data.Vertices[static_cast<size_t>(x) * (depth + 1) + z].Normal = {n.x / length, n.y / length,
                                                                              n.z / length};
        }
}

bool WriteMapFiles(const std::string& mapFolder, const MAP_FILES& files, std::string& error)
{
    namespace fs = std::filesystem;
    // This overload reports through `ec` instead of throwing; success is judged by the archive
    // writes that follow.
    std::error_code ec;
    fs::create_directories(mapFolder, ec);
    const auto path = [&](const char* format, int number) { return (fs::path(mapFolder) / NumberName(format, number)).string(); };
    // The data archive is written in any case: number 0 falls back to the map number, so map 7
    // gives "0007.dat". The entry inside carries the map number either way.
    const int dataArchive = files.DataArchive ? files.DataArchive : files.MapNumber;
    std::vector<orvpack::ArchiveEntry> data = {{NumberName("%04d", files.MapNumber), BuildTerrainData(files.Terrain)}};
    // The client reads the "mon" entry only when it is there; without areas it would be nothing but
    // its per-tile part, 76 bytes a tile (20 MB on a large map).
    if (!files.Areas.empty())
        data.push_back({TERRAIN_AREA_ENTRY_NAME, BuildTerrainAreaEntry(files.Width, files.Depth, files.Areas)});
    if (!orvpack::WriteArchive(path("%04d.dat", dataArchive), data, {}, error)) return false;
    if (files.TerrainArchive)
    {
        // The ground is a square of pieces: with 64 tiles a piece, a side of 256 makes 4 by 4, or
        // 16 textures. Their names come from the quadtree class itself, which keeps them in step
        // with the engine.
        const int pieces = CTerrainQuadTree::SideForMap(files.Width, files.Depth) / QUADTREE_PIECE_TILES;
        std::vector<orvpack::ArchiveEntry> ground;
        for (int x = 0; x < pieces; ++x)
            for (int z = 0; z < pieces; ++z)
            {
                char name[16];
                CTerrainQuadTree::PieceTextureName(x, z, pieces, name);
                ground.push_back({name, BuildGroundPicture(x, z)});
            }
        if (!orvpack::WriteArchive(path("%04d.map", files.TerrainArchive), ground, {}, error)) return false;
    }
    if (files.TextureArchive)
    {
        // The last d of "%04dd" is a plain letter, so map 7 has the detail entry "0007d". The
        // field picture goes by the archive's number, and the city picture by the map number
        // without padding, "7_c".
        std::vector<orvpack::ArchiveEntry> pictures{{NumberName("%04dd", files.MapNumber), BuildDetailPicture()},
                                                    {NumberName("%04d", files.TextureArchive), BuildFieldMapPicture(files)}};
        if (files.CityMapPicture) pictures.push_back({NumberName("%d_c", files.MapNumber), BuildCityMapPicture()});
        if (!orvpack::WriteArchive(path("%04d.tex", files.TextureArchive), pictures, {}, error)) return false;
    }
    if (files.WaterArchive &&
        !orvpack::WriteArchive((fs::path(mapFolder) / files.WaterArchive).string(), {{"water", BuildWaterPicture()}},
                               {}, error))
        return false;
    return true;
}

// After the prefix comes each list as a count and its numbers. An empty list still writes its
// count of 0, so the second count can be found. Two objects and one monster take 20 + 4 + 8 + 4 +
// 4 = 40 bytes.
std::vector<uint8_t> BuildObjectModelList(const std::vector<int32_t>& objects, const std::vector<int32_t>& monsters)
{
    orv::ByteWriter writer;
    writer.pad(kObjectListPrefix);
    writer.write<int32_t>(static_cast<int32_t>(objects.size()));
    for (const int32_t number : objects) writer.write(number);
    writer.write<int32_t>(static_cast<int32_t>(monsters.size()));
    for (const int32_t number : monsters) writer.write(number);
    return writer.release();
}

bool WriteObjectModelLists(const std::string& path, const std::map<int, OBJECT_MODEL_ENTRY>& maps, std::string& error)
{
    std::vector<orvpack::ArchiveEntry> entries;
    for (const auto& [map, entry] : maps)
        entries.push_back({NumberName("%04d", map), BuildObjectModelList(entry.Objects, entry.Monsters)});
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return orvpack::WriteArchive(path, entries, {}, error);
}

// Each minimum should lie below its maximum: swapping the two on one axis mirrors the box and
// turns its faces inside out.
std::string BuildBoxModelText(float minX, float minY, float minZ, float maxX, float maxY, float maxZ)
{
    std::string text = "xof 0303txt 0032\nMesh box {\n8;\n";
    char line[128];
    for (int i = 0; i < 8; ++i)
    {
        // Bits of i choose the corner, so 5 is (maxX, minY, maxZ). In the text X format a comma
        // separates list elements and a semicolon ends the list, so the last corner ends in two
        // semicolons.
        std::snprintf(line, sizeof(line), "%f;%f;%f;%s\n", (i & 1) ? maxX : minX, (i & 2) ? maxY : minY,
                      (i & 4) ? maxZ : minZ, i == 7 ? ";" : ",");
        text += line;
    }
    // Two triangles a face, clockwise seen from outside; corner i takes x from bit 0, y from bit 1
    // and z from bit 2.
    const int faces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 4, 6}, {0, 6, 2},
                              {1, 3, 7}, {1, 7, 5}, {0, 1, 5}, {0, 5, 4}, {2, 6, 7}, {2, 7, 3}};
    text += "12;\n";
    for (int f = 0; f < 12; ++f)
    {
        // The leading 3 is the triangle's number of corners; the separators follow the same rule
        // as above.
        std::snprintf(line, sizeof(line), "3;%d,%d,%d;%s\n", faces[f][0], faces[f][1], faces[f][2], f == 11 ? ";" : ",");
        text += line;
    }
    return text + "}\n";
}

// Number 42 gives the archive "00000042.obj" with the entry "00000042". The text is stored as its
// characters alone, with no terminating zero.
bool WriteBoxModel(const std::string& objectFolder, int32_t number, const std::string& xText, std::string& error)
{
    std::error_code ec;
    std::filesystem::create_directories(objectFolder, ec);
    const std::string path = (std::filesystem::path(objectFolder) / NumberName("%08d.obj", number)).string();
    return orvpack::WriteArchive(path, {{NumberName("%08d", number), {xText.begin(), xText.end()}}}, {}, error);
}
