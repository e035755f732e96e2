// The arena score board and the nation window through the GL backend: their pictures where the
// windows place them on a 1024 x 768 screen.
#include "windows/war/arena/ArenaMatchWindows.h"
#include "windows/war/nation/NationWindow.h"

#include "support/FakeWindows.h"
#include "support/GlScene.h"
#include "ui/UiFixture.h"
#include "windows/war/WarTestHost.h"

#include <gtest/gtest.h>

namespace
{
constexpr uint32_t kBoardBack = 0x303040FF, kLogoB = 0x2060E0FF, kLogoA = 0xE03020FF, kPointB = 0x20E0E0FF,
                   kTimer = 0xE0E020FF, kColumn = 0x806040FF, kPage = 0x406080FF, kTab = 0x60A060FF;

uint32_t WarArtRgb(uint32_t rgba)
{
    return 0xFF000000u | (rgba >> 8);
}

std::vector<orvpack::ArchiveEntry> WarPictures()
{
    using orv::test::SolidPng;
    std::vector<orvpack::ArchiveEntry> entries = {
        {"atarbg0", SolidPng(280, 80, kBoardBack)}, {"logob", SolidPng(20, 16, kLogoB)},
        {"logoa", SolidPng(20, 16, kLogoA)},        {"outpostB", SolidPng(160, 300, kColumn)},
        {"inflnotB", SolidPng(330, 200, kPage)},    {"inflnotb3", SolidPng(124, 29, kTab)},
    };
    for (int d = 0; d < 10; ++d)
    {
        entries.push_back({"pointb" + std::to_string(d), SolidPng(16, 18, kPointB)});
        entries.push_back({"timer" + std::to_string(d), SolidPng(8, 12, kTimer)});
    }
    return entries;
}

class WarWindowsGl : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!scene.device) GTEST_SKIP() << "no OpenGL context on the offscreen window: " << scene.reason;
        archive = OpenPictures();
        g_pD3DDevice = scene.device;
        host.own.InfluenceType = 2;
    }
    void TearDown() override { g_pD3DDevice = nullptr; }
    CGameData* OpenPictures()
    {
        std::string error;
        const std::string path = (dir.path() / "interface.tex").string();
        EXPECT_TRUE(orvpack::WriteArchive(path, WarPictures(), {}, error)) << error;
        data.SetFile(path.c_str(), 0, nullptr, 0, 1);
        return &data;
    }
    void Draw(CUIWindow& window)
    {
        scene.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
        scene.device->BeginScene();
        window.Render();
        scene.device->EndScene();
    }
    orv::test::GlScene scene{1024, 768};
    ScratchDir dir;
    CGameData data;
    CGameData* archive = nullptr;
    war_test::CScreenApp app;
    war_test::CRecordingWarHost host;
    CFakeWindows windows;
};
} // namespace

TEST_F(WarWindowsGl, ScoreBoardShowsTheOwnSideLeftWithItsScoreAndTime)
{
    CArenaScoreBoard board;
    board.SetGameData(archive);
    board.InitDeviceObjects();
    board.RestoreDeviceObjects();
    board.SetScores(7, 3);
    board.SetTime(600);
    board.Tick();
    Draw(board);
    const int w = 1024;
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(w - 294 + 3, 22 + 3), WarArtRgb(kBoardBack))) << "background";
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(w - 279 + 5, 47 + 5), WarArtRgb(kLogoB))) << "own logo on the left";
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(w - 287 + 36 + 5, 67 + 5), WarArtRgb(kPointB))) << "units digit of 7";
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(w - 287 + 18 + 5, 67 + 5), WarArtRgb(kBoardBack))) << "no tens digit";
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(w - 240 + 3, 29 + 3), WarArtRgb(kTimer))) << "tens of minutes";
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(w - 294 - 5, 30), 0xFF000000)) << "left of the board";
    board.InvalidateDeviceObjects();
    board.DeleteDeviceObjects();
}

TEST_F(WarWindowsGl, NationWindowDrawsItsColumnAndTheNoticePage)
{
    CNationWindow nation(nullptr, archive);
    nation.InitDeviceObjects();
    nation.RestoreDeviceObjects();
    Draw(nation);
    const int x0 = (1024 - 720) / 2, h = 768;
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(x0 + 20, h - 420), WarArtRgb(kColumn))) << "column frame";
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(x0 + 40, h - 400), WarArtRgb(kTab))) << "notice tab";
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(x0 + 500, h - 240), WarArtRgb(kPage))) << "notice page";
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(x0 + 600, h - 300), 0xFF000000)) << "right of the page";
    const auto& shown = nation.ShownTexts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "编辑国家公告"), shown.end());
    nation.InvalidateDeviceObjects();
    nation.DeleteDeviceObjects();
}
