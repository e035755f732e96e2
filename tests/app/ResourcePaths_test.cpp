/*
 * Checks how a folder id and a file name become a path under the content folder, which folder
 * names and error texts can be looked up, and which model archive numbers get a report. The path
 * tests share a fixture that points the content folder at a scratch directory, so expected paths
 * are built from that directory.
 */
#include "app/ClientApplication.h"
#include "data/ResourceStrings.h"
#include "platform/ContentPath.h"
#include "support/ScopedContentDir.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

class ResourcePaths : public testing::Test
{
protected:
    // The only file on disk, and its case differs from the requested "omi.tex": the path must take
    // the spelling found on disk. The other folders have no file, so their paths keep the
    // requested name.
    void SetUp() override { m_Scratch.writeFile("res-tex/OMI.tex", {'x'}); }
    ScratchDir m_Scratch;
    // Built from m_Scratch, so it has to stay declared after it.
    ScopedContentDir m_Content{m_Scratch.path()};
    const std::filesystem::path& m_Dir = m_Scratch.path();
};

} // namespace

TEST_F(ResourcePaths, FolderIdsResolveUnderTheContentFolder)
{
    const struct
    {
        UINT folder;
        const char* name;
        std::string expected;
    } cases[] = {
        {IDS_FOLDER_TEX, "omi.tex", "res-tex/OMI.tex"},
        {IDS_FOLDER_MAP, "0001.map", "Res-Map/0001.map"},
        {IDS_FOLDER_OBJ, "02000000.obj", "Res-Obj/02000000.obj"},
        {IDS_FOLDER_EFF, "effect.inf", "Res-Eff/effect.inf"},
    };
    for (const auto& c : cases)
    {
        std::string path;
        EXPECT_EQ(CClientApplication::GetResourcePath(path, c.folder, c.name), 1) << c.name;
        EXPECT_EQ(path, (m_Dir / c.expected).string());
    }
}

TEST_F(ResourcePaths, UnknownFoldersAndEscapingNamesGiveNoPath)
{
    const struct
    {
        UINT folder;
        const char* name;
    } cases[] = {{1, "omi.tex"},
                 {6, "omi.tex"},
                 {0, "omi.tex"},
                 {IDS_FOLDER_TEX, "..\\..\\etc\\passwd"},
                 {IDS_FOLDER_TEX, "/etc/passwd"},
                 {IDS_FOLDER_TEX, "../x"}};
    for (const auto& c : cases)
    {
        // Starts non-empty to show that a refused request clears the path.
        std::string path = "stale";
        EXPECT_EQ(CClientApplication::GetResourcePath(path, c.folder, c.name), 0)
            << c.folder << " " << c.name;
        EXPECT_EQ(path, "");
    }
}

TEST(StringTable, FolderNamesAndTheirBound)
{
    char buffer[256];
    EXPECT_EQ(LoadString(IDS_FOLDER_OBJ, buffer, sizeof(buffer)), 10);
    EXPECT_STREQ(buffer, ".\\Res-Obj\\");
    char small[5];
    // Five bytes hold four characters and the terminator, and the result counts only the
    // characters.
    EXPECT_EQ(LoadString(IDS_FOLDER_MAP, small, sizeof(small)), 4);
    EXPECT_STREQ(small, ".\\Re");
    EXPECT_EQ(LoadString(7, buffer, sizeof(buffer)), 0);
    EXPECT_STREQ(buffer, "");
}

TEST(ResourceErrors, KindsZeroToSevenHaveTexts)
{
    EXPECT_STREQ(GetResourceErrorText(0), "Map 文件载入(一般)失败.正在结束程序!");
    EXPECT_STREQ(GetResourceErrorText(7), "Weapon VertexBuffer恢复时错误.正在结束程序");
    EXPECT_EQ(GetResourceErrorText(8), nullptr);
    EXPECT_EQ(GetResourceErrorText(-1), nullptr);
}

TEST_F(ResourcePaths, ModelArchiveReportsAnswerForTheirNumbersOnly)
{
    CClientApplication app;
    EXPECT_EQ(app.ReportObjectDigest(2000000), 1);
    EXPECT_EQ(app.ReportObjectDigest(20010400), 1);
    EXPECT_EQ(app.ReportObjectDigest(3000000), 0);
}
