// Drawing a message box: the nine frame pieces, the close button and the two buttons where the box
// lies, on the null backend and, once, through the GL backend.
#include "ui/MessageBox.h"
#include "ui/MessageBoxManager.h"

#include "UiFixture.h"
#include "support/GlScene.h"

#include <algorithm>

namespace
{
// Opens one question box through a manager on a 1024 x 768 screen and checks where its pictures
// land. The screen size goes in through the application's back buffer description and the pictures
// through an archive built by the test; both are set before the box is added. One test compares
// the sprite quads recorded by the null backend with a table of places, the other reads single
// pixels back from GL. Both rest on the same box at (418, 346), so a change of layout touches the
// table and the pixel points alike.
class CBoxScreenApp : public CClientApplication
{
public:
    void SetScreen(UINT width, UINT height)
    {
        m_d3dsdBackBuffer.Width = width;
        m_d3dsdBackBuffer.Height = height;
    }
};

// Written as red, green, blue, alpha. The frame, the centre and each button have their own colour,
// so a pixel tells which part covers it.
constexpr uint32_t kFrame = 0x404040FF, kCentre = 0x2040A0FF, kOk = 0x20C020FF, kCancel = 0xC02020FF,
                   kClose = 0xE0E0E0FF;

// The in-game pictures: corners 19 x 19, edges one pixel long and stretched, the buttons 36 x 16.
std::vector<orvpack::ArchiveEntry> BoxPictures()
{
    using orv::test::SolidPng;
    std::vector<orvpack::ArchiveEntry> entries = {
        {"box00", SolidPng(19, 19, kFrame)}, {"box01", SolidPng(1, 19, kFrame)},  {"box02", SolidPng(19, 19, kFrame)},
        {"box10", SolidPng(19, 1, kFrame)},  {"box11", SolidPng(1, 1, kCentre)},  {"box12", SolidPng(19, 1, kFrame)},
        {"box20", SolidPng(19, 19, kFrame)}, {"box21", SolidPng(1, 19, kFrame)},  {"box22", SolidPng(19, 19, kFrame)},
        {"xclose", SolidPng(9, 9, kClose)},
    };
    // All four pictures of a button share one colour, so the result does not depend on which of
    // them it shows.
    for (const char* ok : {"sok0", "sok1", "sok2", "sok3"}) entries.push_back({ok, SolidPng(36, 16, kOk)});
    for (const char* cancel : {"glcan00", "glcan01", "glcan02", "glcan03"})
        entries.push_back({cancel, SolidPng(36, 16, kCancel)});
    return entries;
}

// Where a 188 x 76 box at (418, 346) puts its pictures: left, top, width, height.
struct PLACE
{
    float left, top, width, height;
};
// The box is centred: (1024 - 188) / 2 = 418 and (768 - 76) / 2 = 346. Corners keep their 19
// pixels and the edges take the rest, 188 - 38 = 150 across and 76 - 38 = 38 down. The buttons
// stand 10 apart and centred as a pair: 418 + (188 - 82) / 2 = 471.
const PLACE kTradeCancelPlaces[] = {
    {418, 346, 19, 19}, {437, 346, 150, 19}, {587, 346, 19, 19}, // top row
    {418, 365, 19, 38}, {437, 365, 150, 38}, {587, 365, 19, 38}, // middle row
    {418, 403, 19, 19}, {437, 403, 150, 19}, {587, 403, 19, 19}, // bottom row
    {592, 352, 9, 9},                                             // close
    {471, 387, 36, 16}, {517, 387, 36, 16},                       // OK, cancel
};

class MessageBoxDrawing : public orv::test::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        app.SetScreen(1024, 768);
    }
    // The trade-cancel question of the edge case, opened by a manager with the in-game pictures.
    CMessageBox& OpenTradeCancel()
    {
        boxes.SetGameData(OpenArchive(BoxPictures()));
        boxes.InitDeviceObjects();
        boxes.RestoreDeviceObjects();
        boxes.AddMessageBox("要取消交易吗?", 20);
        // The box just added is the last in the list; the reference holds only while the manager
        // keeps that box.
        return *boxes.GetBoxes().back();
    }
    void TearDown() override
    {
        // Undoes RestoreDeviceObjects and InitDeviceObjects in reverse order, before the base
        // fixture is torn down.
        boxes.InvalidateDeviceObjects();
        boxes.DeleteDeviceObjects();
        UiTest::TearDown();
    }
    CBoxScreenApp app;
    CMessageBoxManager boxes;
};
} // namespace

TEST_F(MessageBoxDrawing, QuestionDrawsItsFrameCloseAndButtonsWhereTheBoxLies)
{
    const CMessageBox& box = OpenTradeCancel();
    // Fatal checks: with the box itself elsewhere, the misses in the table would only hide the
    // cause.
    ASSERT_EQ(box.m_nX, 418);
    ASSERT_EQ(box.m_nY, 346);
    ASSERT_EQ(box.m_nWidth, 188);
    ASSERT_EQ(box.m_nHeight, 76);
    Draws().clear();
    boxes.RenderBoxes();
    std::vector<orv::test::SpriteQuad> quads;
    for (const auto& draw : Draws()) quads.push_back(orv::test::ReadSpriteQuad(draw));
    for (const PLACE& place : kTradeCancelPlaces)
    {
        // A place passes if some quad matches it within 0.01 pixel; drawing order, picture and
        // further quads are not checked.
        const bool drawn = std::any_of(quads.begin(), quads.end(), [&](const orv::test::SpriteQuad& quad) {
            return std::abs(quad.left - place.left) < 0.01f && std::abs(quad.top - place.top) < 0.01f &&
                   std::abs(quad.right - quad.left - place.width) < 0.01f &&
                   std::abs(quad.bottom - quad.top - place.height) < 0.01f;
        });
        EXPECT_TRUE(drawn) << place.left << ", " << place.top << " " << place.width << " x " << place.height;
    }
}

// The same box through the GL backend: the buttons' and the frame's colours at their places.
TEST(MessageBoxGl, QuestionReachesTheScreenWithItsButtonsInPlace)
{
    orv::test::GlScene scene(1024, 768);
    ORV_REQUIRE_GL(scene);
    ScratchDir dir;
    std::string error;
    const std::string path = (dir.path() / "interface.tex").string();
    ASSERT_TRUE(orvpack::WriteArchive(path, BoxPictures(), {}, error)) << error;
    CGameData archive;
    archive.SetFile(path.c_str(), 0, nullptr, 0, 1);
    // Set only after the last fatal check, so an early return cannot leave the global pointing at
    // this scene's device.
    g_pD3DDevice = scene.device;
    CBoxScreenApp app;
    app.SetScreen(1024, 768);
    {
        // The inner block ends the manager's life while the device, the archive and the
        // application still exist.
        CMessageBoxManager boxes;
        boxes.SetGameData(&archive);
        boxes.InitDeviceObjects();
        boxes.RestoreDeviceObjects();
        boxes.AddMessageBox("要取消交易吗?", 20);
        const uint32_t background = 0xFF000000;
        scene.device->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1, 0);
        scene.device->BeginScene();
        boxes.RenderBoxes();
        scene.device->EndScene();
        // Turns the picture colours into the alpha-first order of the pixels: 0x20C020FF becomes
        // 0xFF20C020.
        const auto rgb = [](uint32_t rgba) { return 0xFF000000u | (rgba >> 8); };
        EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(471 + 18, 387 + 8), rgb(kOk))) << "OK";
        EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(517 + 18, 387 + 8), rgb(kCancel))) << "cancel";
        EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(420, 348), rgb(kFrame))) << "top-left corner";
        EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(600, 410), rgb(kFrame))) << "bottom-right corner";
        EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(596, 356), rgb(kClose))) << "close";
        // Right of the cancel button, which ends at 517 + 36 = 553, so the centre piece is not
        // covered there.
        EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(560, 370), rgb(kCentre))) << "centre";
        // The last two points lie 8 pixels outside the box: left of 418 and below 346 + 76 = 422.
        EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(410, 380), background)) << "left of the box";
        EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(512, 430), background)) << "below the box";
        boxes.InvalidateDeviceObjects();
        boxes.DeleteDeviceObjects();
    }
    g_pD3DDevice = nullptr;
}
