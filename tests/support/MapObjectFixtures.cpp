#include "support/MapObjectFixtures.h"

#include "orvpack/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

std::string BoxModelText(const D3DXVECTOR3& min, const D3DXVECTOR3& max)
{
    std::string text = "xof 0303txt 0032\nMesh box {\n8;\n";
    char line[128];
    for (int i = 0; i < 8; ++i)
    {
        std::snprintf(line, sizeof(line), "%f;%f;%f;%s\n", (i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y,
                      (i & 4) ? max.z : min.z, i == 7 ? ";" : ",");
        text += line;
    }
    // Two triangles per face; corner i has x from bit 0, y from bit 1, z from bit 2.
    const int faces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 4, 6}, {0, 6, 2},
                              {1, 3, 7}, {1, 7, 5}, {0, 1, 5}, {0, 5, 4}, {2, 6, 7}, {2, 7, 3}};
    text += "12;\n";
    for (int f = 0; f < 12; ++f)
    {
        std::snprintf(line, sizeof(line), "3;%d,%d,%d;%s\n", faces[f][0], faces[f][1], faces[f][2], f == 11 ? ";" : ",");
        text += line;
    }
    return text + "}\n";
}

void WriteModelArchive(const std::string& textureFolder, int32_t number, const std::string& xText)
{
    const std::filesystem::path folder = std::filesystem::path(textureFolder) / ".." / "Res-Obj";
    std::filesystem::create_directories(folder);
    char name[16], file[24];
    std::snprintf(name, sizeof(name), "%08d", number);
    std::snprintf(file, sizeof(file), "%08d.obj", number);
    std::string error;
    ASSERT_TRUE(orvpack::WriteArchive((folder / file).string(), {{name, {xText.begin(), xText.end()}}}, {}, error))
        << error;
}
