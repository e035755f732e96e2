/*
 * Checks how content names become paths on disk and which names are accepted at all. Resolution
 * runs against a scratch directory set as the content path; the name checks are pure text tests in
 * a table.
 */
#include "platform/ContentPath.h"
#include "support/ScopedContentPath.h"
#include "support/ScratchDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(ContentPath, ResolvesBackslashNamesWithoutRegardToCase)
{
    ScratchDir scratch;
    const fs::path& dir = scratch.path();
    scratch.writeFile("Res-Tex/AFList.tex", {'x'});
    ScopedContentPath content(dir);

    EXPECT_EQ(orv::ResolveContentPath(".\\res-tex\\aflist.TEX"), (dir / "Res-Tex" / "AFList.tex").string());
    // For a file that does not exist, the name is kept as given below the directory that was
    // found.
    EXPECT_EQ(orv::ResolveContentPath("./Res-Tex/new.tex"), (dir / "Res-Tex" / "new.tex").string());
    EXPECT_EQ(orv::ResolveContentPath("ScreenShot\\VRX00001.bmp"),
              (dir / "ScreenShot" / "VRX00001.bmp").string());
}

TEST(ContentPath, NamesFromOutsideAreChecked)
{
    // The two checks differ on "a/b.tex" and ".": both pass as relative paths, but neither is a
    // plain file name.
    struct Case
    {
        const char* name;
        bool file;
        bool relative;
    } cases[] = {
        {"omi.tex", true, true},
        {"..", false, false},
        {".", false, true},
        {"", false, false},
        {"a/b.tex", false, true},
        {"a\\..\\..\\etc", false, false},
        {"/etc/passwd", false, false},
        {"C:\\x", false, false},
        {"Res-Tex/../x", false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(orv::IsSafeFileName(c.name), c.file) << c.name;
        EXPECT_EQ(orv::IsSafeRelativePath(c.name), c.relative) << c.name;
    }
}
