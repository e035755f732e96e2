/*
 * Checks that a requested path finds its file under the content folder whatever its case or
 * slashes, and that a path from elsewhere is found by its last component alone.
 */
#include "engine/MediaFile.h"

#include "support/ScopedEnv.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>

TEST(MediaFiles, FoundUnderTheContentFolderByNameOrLastComponent)
{
    ScratchDir scratch;
    const ScopedEnv content("ORV_CONTENT_DIR", scratch.path().c_str());
    const std::string dir = scratch.path().string();
    scratch.writeFile("Res-Eff/glow.fx", {'x'});
    scratch.writeFile("model.x", {'x'});
    char path[512];
    EXPECT_EQ(FindMediaFile(path, sizeof(path), ".\\res-eff\\GLOW.fx"), S_OK);
    EXPECT_EQ(std::string(path), dir + "/Res-Eff/glow.fx");
    EXPECT_EQ(FindMediaFile(path, sizeof(path), "C:\\SDK\\Media\\model.x"), S_OK);
    EXPECT_EQ(std::string(path), dir + "/model.x");
    EXPECT_EQ(FindMediaFile(path, sizeof(path), "missing.x"), static_cast<HRESULT>(0x80070002u));
    EXPECT_STREQ(path, "missing.x");
    char tiny[4];
    // Four bytes cannot hold "missing.x", so the buffer is left empty and not filled with a cut
    // name.
    EXPECT_EQ(FindMediaFile(tiny, sizeof(tiny), "missing.x"), E_FILENOTFOUND);
    EXPECT_STREQ(tiny, "");
}
