/*
 * Turns two box corners into model text and writes such text as a numbered archive in Res-Obj,
 * beside the texture folder.
 */
#include "support/MapObjectFixtures.h"

#include "mapwriter/MapFilesWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

std::string BoxModelText(const D3DXVECTOR3& min, const D3DXVECTOR3& max)
{
    return BuildBoxModelText(min.x, min.y, min.z, max.x, max.y, max.z);
}

void WriteModelArchive(const std::string& textureFolder, int32_t number, const std::string& xText)
{
    std::string error;
    // A failed ASSERT leaves this helper but not the calling test.
    ASSERT_TRUE(WriteBoxModel((std::filesystem::path(textureFolder) / ".." / "Res-Obj").string(), number, xText, error))
        << error;
}
