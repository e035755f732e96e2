// Drawing a message box: the nine frame pieces, the close button and the two buttons where the box
// lies, on the null backend and, once, through the GL backend.
#include "interface/MessageBox.h"
#include "interface/MessageBoxManager.h"

#include "ui/UiFixture.h"
#include "support/WindowPictureTest.h"
#include "support/FakeWindows.h"
#include "world/MyGear.h"
#include "world/MyGearLanding.h"

#include <algorithm>
#include <iterator>

namespace
{
using CBoxScreenApp = CFakeAppServices;

constexpr uint32_t kGrip = 0x808000FF;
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
        {"xclose", SolidPng(9, 9, kClose)},  {"roll00", SolidPng(40, 36, kGrip)}, {"roll01", SolidPng(40, 12, kGrip)},
    };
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
const PLACE kTradeCancelPlaces[] = {
    {418, 346, 19, 19}, {437, 346, 150, 19}, {587, 346, 19, 19}, // top row
    {418, 365, 19, 38}, {437, 365, 150, 38}, {587, 365, 19, 38}, // middle row
    {418, 403, 19, 19}, {437, 403, 150, 19}, {587, 403, 19, 19}, // bottom row
    {592, 352, 9, 9},                                             // close
    {471, 387, 36, 16}, {517, 387, 36, 16},                       // OK, cancel
};

bool DrawnAt(const std::vector<orv::NullBackend::DrawRecord>& draws, const PLACE& place)
{
    return std::any_of(draws.begin(), draws.end(), [&](const orv::NullBackend::DrawRecord& draw) {
        const orv::test::SpriteQuad quad = orv::test::ReadSpriteQuad(draw);
        return std::abs(quad.left - place.left) < 0.01f && std::abs(quad.top - place.top) < 0.01f &&
               std::abs(quad.right - quad.left - place.width) < 0.01f &&
               std::abs(quad.bottom - quad.top - place.height) < 0.01f;
    });
}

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
        return *boxes.GetBoxes().back();
    }
    void TearDown() override
    {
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
    ASSERT_EQ(box.m_nX, 418);
    ASSERT_EQ(box.m_nY, 346);
    ASSERT_EQ(box.m_nWidth, 188);
    ASSERT_EQ(box.m_nHeight, 76);
    Draws().clear();
    boxes.RenderBoxes();
    for (const PLACE& place : kTradeCancelPlaces)
        EXPECT_TRUE(DrawnAt(Draws(), place)) << place.left << ", " << place.top << " " << place.width << " x " << place.height;
}

// A lost device takes the box's pictures and texts; the reset brings all of them back.
TEST_F(MessageBoxDrawing, QuestionDrawsTheSameAfterALostDevice)
{
    OpenTradeCancel();
    Draws().clear();
    boxes.RenderBoxes();
    const size_t drawn = Draws().size();
    ASSERT_GT(drawn, std::size(kTradeCancelPlaces)) << "pictures and the question's text";
    boxes.InvalidateDeviceObjects();
    Draws().clear();
    boxes.RenderBoxes();
    EXPECT_TRUE(Draws().empty());
    boxes.RestoreDeviceObjects();
    boxes.RenderBoxes();
    EXPECT_EQ(Draws().size(), drawn);
}

// The item panel of the game main at 1024 x 768: its top at 300, 275 pixels high.
class ItemPanelFrame : public MessageBoxDrawing
{
protected:
    void SetUp() override
    {
        MessageBoxDrawing::SetUp();
        boxes.SetGameData(OpenArchive(BoxPictures()));
        boxes.InitDeviceObjects();
        boxes.RestoreDeviceObjects();
        boxes.m_bPanelShown = 1;
        panel.nTop = 300;
        panel.nHeight = 275;
        panel.nLayout = 1;
        Draws().clear();
    }
    LPARAM At(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }
    CFakeWindows windows;
    ITEM_PANEL_LAYOUT& panel = windows.hud.m_PanelLayoutValue;
    CMyGear gear;
};

TEST_F(ItemPanelFrame, FramesThePanelWithItsCentreOnlyWhenNarrow)
{
    gear.SetViewLock(1);
    boxes.Render();
    const PLACE narrow[] = {
        {0, 300, 19, 19}, {19, 300, 181, 19}, {200, 300, 19, 19}, {19, 319, 181, 237}, // corner, edge, centre
        {205, 306, 9, 9},                                                             // close
        {0, 264, 40, 36}, {0, 575, 40, 12},                                           // grips above and below
    };
    for (const PLACE& place : narrow) EXPECT_TRUE(DrawnAt(Draws(), place)) << place.left << ", " << place.top;
    EXPECT_EQ(Draws().size(), 12u);
    EXPECT_EQ(gear.IsViewLocked(), 0) << "a closed centre frees the camera";

    // The wide panel leaves its middle open and locks the camera's view mode.
    Draws().clear();
    boxes.m_bWidePanel = 1;
    boxes.Render();
    EXPECT_TRUE(DrawnAt(Draws(), {412, 306, 9, 9})) << "close of a 426-pixel frame";
    EXPECT_FALSE(DrawnAt(Draws(), {19, 319, 388, 237})) << "no centre";
    EXPECT_EQ(gear.IsViewLocked(), 1);

    // In the shop the frame is not drawn and the lock stays as it was; hidden, neither.
    app.ChangeGameState(GAME_STATE_SHOP);
    boxes.m_bWidePanel = 0;
    Draws().clear();
    boxes.Render();
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(gear.IsViewLocked(), 1);
    app.ChangeGameState(GAME_STATE_FIELD);
    boxes.m_bPanelShown = 0;
    boxes.Render();
    EXPECT_TRUE(Draws().empty());
}

TEST_F(ItemPanelFrame, ItsCloseButtonClosesThePanelOrAsksToCancelATrade)
{
    EXPECT_EQ(boxes.WndProc(WM_LBUTTONDOWN, 0, At(200, 310)), UI_MESSAGE_NOT_CONSUMED) << "beside the close button";
    TakeFaceCalls();
    EXPECT_EQ(boxes.WndProc(WM_LBUTTONDOWN, 0, At(207, 310)), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(FaceCallCount(TakeFaceCallTexts(), "IHudWindows::OpenInventory(1, 0)"), 1)
        << "the game main was asked to toggle the panel";

    // The trade layout is 445 pixels wide; a running trade asks first.
    panel.nLayout = 2;
    SetFaceAnswer("IShopWindows::IsTradeInProgress", BOOL{TRUE});
    EXPECT_EQ(boxes.WndProc(WM_LBUTTONDOWN, 0, At(435, 310)), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(boxes.HasBox(20), 1);
}

TEST_F(ItemPanelFrame, DraggingTheTitleMovesThePanelAndRestsItAtItsHomeHeight)
{
    panel.nPos = 400;
    gear.Landing().SetSteeringModeKeepingSkills(0); // on the ground: the mouse steers no craft
    EXPECT_EQ(boxes.WndProc(WM_LBUTTONDOWN, 0, At(50, 302)), UI_MESSAGE_NOT_CONSUMED);
    boxes.WndProc(WM_MOUSEMOVE, 0, At(50, 322));
    EXPECT_EQ(panel.nPos, 420);
    // Within 768 / 80 pixels of 768 x 7 / 12 = 448 the panel rests there, and the anchor stays.
    boxes.WndProc(WM_MOUSEMOVE, 0, At(50, 342));
    EXPECT_EQ(panel.nPos, 448);
    boxes.WndProc(WM_MOUSEMOVE, 0, At(50, 362));
    EXPECT_EQ(panel.nPos, 488) << "measured from the anchor before the rest";
    // 768 / 80 in whole lines: 9 lines away is not near enough.
    boxes.WndProc(WM_MOUSEMOVE, 0, At(50, 331));
    EXPECT_EQ(panel.nPos, 457);
    boxes.WndProc(WM_MOUSEMOVE, 0, At(50, 362));
    boxes.WndProc(WM_LBUTTONUP, 0, At(50, 362));
    boxes.WndProc(WM_MOUSEMOVE, 0, At(50, 400));
    EXPECT_EQ(panel.nPos, 488) << "the drag ended";
}

// The same box through the GL backend: the buttons' and the frame's colours at their places.
namespace
{
class MessageBoxGl : public orv::test::WindowPictureTest<>
{
};
} // namespace

TEST_F(MessageBoxGl, QuestionReachesTheScreenWithItsButtonsInPlace)
{
    ScratchDir dir;
    std::string error;
    const std::string path = (dir.path() / "interface.tex").string();
    ASSERT_TRUE(orvpack::WriteArchive(path, BoxPictures(), {}, error)) << error;
    archive.SetFile(path.c_str(), 0, nullptr, 0, 1);
    g_pD3DDevice = scene.device;
    CBoxScreenApp app;
    app.SetScreen(1024, 768);
    {
        CMessageBoxManager boxes;
        boxes.SetGameData(&archive);
        boxes.InitDeviceObjects();
        boxes.RestoreDeviceObjects();
        boxes.AddMessageBox("要取消交易吗?", 20);
        const uint32_t background = 0xFF000000;
        scene.Draw([&] { boxes.RenderBoxes(); }, background);
        const auto rgb = [](uint32_t rgba) { return 0xFF000000u | (rgba >> 8); };
        EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(471 + 18, 387 + 8), rgb(kOk))) << "OK";
        EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(517 + 18, 387 + 8), rgb(kCancel))) << "cancel";
        EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(420, 348), rgb(kFrame))) << "top-left corner";
        EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(600, 410), rgb(kFrame))) << "bottom-right corner";
        EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(596, 356), rgb(kClose))) << "close";
        EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(560, 370), rgb(kCentre))) << "centre";
        EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(410, 380), background)) << "left of the box";
        EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(512, 430), background)) << "below the box";
        boxes.InvalidateDeviceObjects();
        boxes.DeleteDeviceObjects();
    }
    g_pD3DDevice = nullptr;
}
