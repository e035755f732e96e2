// The arena score board, the nation and outpost windows and the war information through the GL backend: their pictures where the
// windows place them on a 1024 x 768 screen.
#include "windows/war/arena/ArenaMatchWindows.h"
#include "windows/war/nation/NationWindow.h"
#include "windows/war/WarInfoWindow.h"
#include "windows/war/WarSignBoard.h"

#include "support/FakeWindows.h"
#include "support/WindowPictureTest.h"
#include "ui/UiFixture.h"
#include "windows/war/WarTestHost.h"

#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/Clock.h"
#include "platform/D3DXMath.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The colours are written red, green, blue, alpha and differ from one another, so a pixel read
// back from the frame tells which picture was drawn there.
constexpr uint32_t kBoardBack = 0x303040FF, kLogoB = 0x2060E0FF, kLogoA = 0xE03020FF, kPointB = 0x20E0E0FF,
                   kTimer = 0xE0E020FF, kColumn = 0x806040FF, kPage = 0x406080FF, kTab = 0x60A060FF,
                   kFrame = 0x50607CFF, kListButton = 0xC0A040FF, kMapIcon = 0x30B070FF, kOptions = 0x70508CFF,
                   kUnchecked = 0x202020FF, kChecked = 0x20E020FF, kOkButton = 0xA0A0A0FF, kWarTime = 0x8040A0FF,
                   kOutpostTab = 0xC06080FF, kSignBoard = 0x183868FF;

// Puts a colour into the alpha-first order of the expected pixels: 0x2060E0FF shifts to 0x002060E0
// and becomes 0xFF2060E0. The shift drops the given alpha, so the result is opaque whatever it
// was.
uint32_t WarArtRgb(uint32_t rgba)
{
    return 0xFF000000u | (rgba >> 8);
}

// Every picture is one flat colour, so a test needs a single pixel a few units inside a picture
// and does not depend on which part of it that pixel hits.
std::vector<orvpack::ArchiveEntry> WarPictures()
{
    using orv::test::SolidPng;
    std::vector<orvpack::ArchiveEntry> entries = {
        {"atarbg0", SolidPng(280, 80, kBoardBack)}, {"logob", SolidPng(20, 16, kLogoB)},
        {"logoa", SolidPng(20, 16, kLogoA)},        {"outpostB", SolidPng(160, 300, kColumn)},
        {"inflnotB", SolidPng(330, 200, kPage)},    {"inflnotb3", SolidPng(124, 29, kTab)},
    };
    for (int piece = 0; piece < 9; ++piece) entries.push_back({"c_bal" + std::to_string(piece), SolidPng(8, 6, kFrame)});
    // The four states share one colour: a test sees that the button is there, whatever state it is
    // drawn in.
    for (const char* state : {"00", "01", "11", "10"})
        entries.push_back({std::string("infoMB") + state, SolidPng(18, 50, kListButton)});
    for (int background = 0; background < 3; ++background)
        entries.push_back({"3067" + std::to_string(background), SolidPng(50, 50, kMapIcon)});
    entries.push_back({"mopt", SolidPng(234, 251, kOptions)});
    entries.push_back({"SignBoard02", SolidPng(64, 32, kSignBoard)});
    entries.push_back({"wartimeB", SolidPng(330, 200, kWarTime)});
    entries.push_back({"Owartime3", SolidPng(124, 29, kOutpostTab)});
    // These two differ in colour, unlike the state pictures of the buttons, because the options
    // test has to tell a ticked box from an empty one.
    entries.push_back({"radio_17a", SolidPng(12, 12, kChecked)});
    entries.push_back({"radio_17b", SolidPng(12, 12, kUnchecked)});
    for (int state = 0; state < 4; ++state)
    {
        entries.push_back({"shlaok0" + std::to_string(state), SolidPng(40, 20, kOkButton)});
        entries.push_back({"shmcan0" + std::to_string(state), SolidPng(40, 20, kOkButton)});
    }
    // All ten digits of a set look alike, so the tests can check that a digit stands in a place
    // but not which digit it is.
    for (int d = 0; d < 10; ++d)
    {
        entries.push_back({"pointb" + std::to_string(d), SolidPng(16, 18, kPointB)});
        entries.push_back({"timer" + std::to_string(d), SolidPng(8, 12, kTimer)});
    }
    return entries;
}

// Packs the pictures into an archive file, opens it as the windows' game data and points the
// global device at the scene's, so that windows draw into a frame whose pixels the tests read.
// Tests make their windows themselves and have to invalidate and delete the device objects before
// they end.
class WarWindowsGl : public orv::test::WindowPictureTest<>
{
protected:
    void SetUp() override
    {
        WindowPictureTest::SetUp();
        // The base set-up may skip the test, and the scene's device is used only past this check.
        // GoogleTest still calls TearDown after a skip, which is why that touches nothing but
        // globals.
        if (IsSkipped()) return;
        archive = OpenPictures();
        g_pD3DDevice = scene.device;
        // Nation 2 is B.C.U, so B is the own side: the score board test looks for logo B on the
        // left.
        host.own.InfluenceType = 2;
    }
    CGameData* OpenPictures()
    {
        std::string error;
        const std::string path = (dir.path() / "interface.tex").string();
        // EXPECT and not ASSERT, because GoogleTest's fatal checks can only stand in functions
        // that return void. The returned pointer is to a member, so it holds for the whole test.
        EXPECT_TRUE(orvpack::WriteArchive(path, WarPictures(), {}, error)) << error;
        data.SetFile(path.c_str(), 0, nullptr, 0, 1);
        return &data;
    }
    void Draw(CUIWindow& window)
    {
        scene.Draw([&] { window.Render(); });
    }
    void TearDown() override
    {
        // These globals outlive the fixture. Left as they are, they would hand the next test a
        // dead device, a server time of 2026 or a clock that stands still.
        g_pD3DDevice = nullptr;
        g_ServerDateTime = CDateTime();
        orv::FreezeClock(false);
    }
    // The war information window, made and restored on the frozen clock, with B.C.U's war on map
    // 5001 started an hour before the server's time, ticked once.
    void ShowOneWar(CWarInfoWindow& window)
    {
        // The clock is frozen before the tick is noted, so no time passes between that tick and
        // any later reading, and the server's time stays at 20:00:00 while the test draws.
        orv::FreezeClock(true);
        g_ServerDateTime.Set(2026, 12, 15, 20, 0, 0);
        g_dwServerTimeTick = timeGetTime();
        windows.hud.interfaceArchive = archive;
        window.SetGameData(archive);
        // A fatal failure leaves only this helper, not the test that called it, so callers wrap
        // the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(window.InitDeviceObjects(), S_OK);
        window.RestoreDeviceObjects();
        CDateTime start;
        start.Set(2026, 12, 15, 19, 0, 0);
        window.StartWar(WAR_NATION_BCU, start, 1, 5001);
        // The host hands this out as the frame's length. One tick of 0.3 seconds is enough to
        // reveal the first map icon of the row but not the second, which the icon checks rely on.
        host.frame = 0.3f;
        window.Tick();
    }
    // Declared before the game data and so destroyed after it: the reader of the archive is gone
    // before the directory that holds its file.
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
    // 600 seconds are ten minutes, so there is a tens-of-minutes digit to look for. The host's
    // frame length is still 0, so the tick below takes nothing off.
    board.SetTime(600);
    board.Tick();
    Draw(board);
    const int w = 1024;
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(w - 294 + 3, 22 + 3), WarArtRgb(kBoardBack))) << "background";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(w - 279 + 5, 47 + 5), WarArtRgb(kLogoB))) << "own logo on the left";
    // The digit places start at x 737 and are 18 apart: the units place at 773 is sampled at 778.
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(w - 287 + 36 + 5, 67 + 5), WarArtRgb(kPointB))) << "units digit of 7";
    // The place before it, from 755, is sampled at 760 and shows the bare background, since 7 gets
    // no leading zero. Row 72 is clear of the logo, which ends at row 63.
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(w - 287 + 18 + 5, 67 + 5), WarArtRgb(kBoardBack))) << "no tens digit";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(w - 240 + 3, 29 + 3), WarArtRgb(kTimer))) << "tens of minutes";
    // The board's left edge is at 730, so x 725 is still the cleared black.
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(w - 294 - 5, 30), 0xFF000000)) << "left of the board";
    board.InvalidateDeviceObjects();
    board.DeleteDeviceObjects();
}

TEST_F(WarWindowsGl, NationWindowDrawsItsColumnAndTheNoticePage)
{
    CNationWindow nation(archive);
    nation.InitDeviceObjects();
    nation.RestoreDeviceObjects();
    Draw(nation);
    // The window is 720 wide and centred, so x0 is 152. Heights are counted up from the bottom of
    // the screen.
    const int x0 = (1024 - 720) / 2, h = 768;
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x0 + 20, h - 420), WarArtRgb(kColumn))) << "column frame";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x0 + 40, h - 400), WarArtRgb(kTab))) << "notice tab";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x0 + 500, h - 240), WarArtRgb(kPage))) << "notice page";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x0 + 600, h - 300), 0xFF000000)) << "right of the page";
    EXPECT_EQ(nation.GetNotice(), "编辑国家公告");
    // Text is checked by counting lit pixels in the line's 240 x 15 area and not by its shapes, so
    // the check holds for whatever glyphs the font gives.
    EXPECT_GT(scene.LitIn(x0 + 221, h - 342, 240, 15), 10) << "the notice box's first line in white";
    nation.InvalidateDeviceObjects();
    nation.DeleteDeviceObjects();
}

TEST_F(WarWindowsGl, WarInformationShowsTheWarItsIconRowAndTheLeadersOptions)
{
    CWarInfoWindow window;
    ASSERT_NO_FATAL_FAILURE(ShowOneWar(window));
    Draw(window);
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(179 + 20, 45 + 20), WarArtRgb(kFrame))) << "the war's frame";
    // A second war would stand 55 pixels lower, at y 100 instead of 45.
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(179 + 20, 100 + 20), 0xFF000000)) << "no second war";
    const POINT button = window.GetListButtonPosition(0);
    // Fatal, because the samples below are all taken relative to this button.
    ASSERT_GT(button.x, 179 + 145);
    EXPECT_EQ(button.y, 47);
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(button.x + 5, button.y + 5), WarArtRgb(kListButton)));
    // The icons start 20 to the right of the button and are 53 apart, which leaves 3 pixels
    // between pictures 50 wide.
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(button.x + 20 + 10, button.y + 10), WarArtRgb(kMapIcon)))
        << "the first icon revealed";
    // The frame may or may not reach under this place, so both its colour and black are accepted;
    // what matters is that no icon is there.
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(button.x + 20 + 53 + 10, button.y + 10), WarArtRgb(kFrame)) ||
                orv::test::RgbNear(scene.Pixel(button.x + 20 + 53 + 10, button.y + 10), 0xFF000000))
        << "the second not yet";

    host.own.Race = 0x10;
    window.OpenOptions();
    const POINT panel = window.GetOptionsPosition();
    // The first tick box lies at (25, 42) in the panel and is 12 x 12, so (30, 50) is inside it.
    // The next box is 17 lower, at 59.
    const LPARAM firstRow = war_test::WarAt(panel.x + 30, panel.y + 50);
    window.OnMessage(WM_LBUTTONDOWN, 0, firstRow);
    window.OnMessage(WM_LBUTTONUP, 0, firstRow);
    // The options panel has a draw call of its own, so this frame holds the panel without the
    // war's frame and icons.
    scene.Draw([&] { window.RenderOptions(); });
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(panel.x + 100, panel.y + 100), WarArtRgb(kOptions)));
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(panel.x + 25 + 5, panel.y + 42 + 5), WarArtRgb(kChecked)));
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(panel.x + 25 + 5, panel.y + 59 + 5), WarArtRgb(kUnchecked)));
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(panel.x + 75 + 5, panel.y + 220 + 5), WarArtRgb(kOkButton)));

    // Set before OK is pressed, since the request takes its bytes from the own character; a
    // distinct number shows up if it lands in the wrong place.
    host.own.CharacterUniqueNumber = 0x11223344;
    const LPARAM ok = war_test::WarAt(panel.x + 75 + 5, panel.y + 220 + 5);
    window.OnMessage(WM_LBUTTONDOWN, 0, ok);
    window.OnMessage(WM_LBUTTONUP, 0, ok);
    EXPECT_EQ(window.IsOptionsOpen(), 0);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].type, T_FC_INFO_MSWARINFO_DISPLAY_OPTION);
    // Byte 0 is the mask, 0x02 with just the first row ticked. Bytes 4 to 7 are the four at offset
    // 48 of the own record, bytes 8 and 9 its first two, and the rest stay zero.
    std::vector<uint8_t> body(12, 0);
    body[0] = 0x02;
    std::memcpy(body.data() + 4, reinterpret_cast<const uint8_t*>(&host.own) + 48, 4);
    std::memcpy(body.data() + 8, &host.own, 2);
    EXPECT_EQ(host.sent[0].body, body);

    // The server's answer begins the minute. On the frozen clock it cannot run out, so the second
    // OK is turned down with a chat line and the count of requests stays at one.
    window.OnDisplayOptionOK(0x002);
    window.OpenOptions();
    window.OnMessage(WM_LBUTTONDOWN, 0, firstRow);
    window.OnMessage(WM_LBUTTONUP, 0, firstRow);
    window.OnMessage(WM_LBUTTONDOWN, 0, ok);
    window.OnMessage(WM_LBUTTONUP, 0, ok);
    EXPECT_EQ(host.sent.size(), 1u) << "nothing is sent within the minute after a change";
    EXPECT_EQ(host.lines, std::vector<std::string>{"\\y更改选项后一分钟内无法再次更改选项。"});

    window.InvalidateDeviceObjects();
    window.DeleteDeviceObjects();
}

// A lost device takes the war's frame and its map icons' gauge pictures; the reset brings back the
// same picture.
TEST_F(WarWindowsGl, WarInformationDrawsTheSameAfterALostDevice)
{
    CWarInfoWindow window;
    ASSERT_NO_FATAL_FAILURE(ShowOneWar(window));
    // The whole frame is kept. The clock is frozen and no tick comes between the draws, so a
    // difference later can come only from the loss and the restoring.
    const std::vector<uint32_t> before = scene.Draw([&] { window.Render(); });
    const POINT button = window.GetListButtonPosition(0);
    // Fatal, because without the icon here its absence after the loss would prove nothing.
    ASSERT_TRUE(orv::test::RgbNear(scene.Pixel(button.x + 20 + 10, button.y + 10), WarArtRgb(kMapIcon)));
    window.InvalidateDeviceObjects();
    scene.Draw([&] { window.Render(); });
    EXPECT_FALSE(orv::test::RgbNear(scene.Pixel(button.x + 20 + 10, button.y + 10), WarArtRgb(kMapIcon)))
        << "nothing while the device is lost";
    window.RestoreDeviceObjects();
    EXPECT_EQ(scene.Draw([&] { window.Render(); }), before);
    window.InvalidateDeviceObjects();
    window.DeleteDeviceObjects();
}

TEST_F(WarWindowsGl, OutpostWindowShowsItsWarTimePage)
{
    COutpostWindow outpost(archive);
    outpost.InitDeviceObjects();
    outpost.RestoreDeviceObjects();
    outpost.SelectPage(2);
    Draw(outpost);
    const int x0 = (1024 - 720) / 2, h = 768;
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x0 + 20, h - 420), WarArtRgb(kColumn))) << "column frame";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x0 + 40, h - 320), WarArtRgb(kOutpostTab))) << "war time tab";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x0 + 500, h - 240), WarArtRgb(kWarTime))) << "war time page";
    // Both windows draw the same column picture, so the tabs are what tells the outpost window
    // from the nation window.
    EXPECT_FALSE(orv::test::RgbNear(scene.Pixel(x0 + 40, h - 400), WarArtRgb(kTab))) << "no nation notice tab";
    outpost.InvalidateDeviceObjects();
    outpost.DeleteDeviceObjects();
}

// A lost device takes the nation and outpost windows' pictures, buttons and scroll bars, children
// that the scene node's forwarding carries through it; the reset brings back the same picture.
TEST_F(WarWindowsGl, NationWindowsDrawTheSameAfterALostDevice)
{
    CNationWindow nation(archive);
    COutpostWindow outpost(archive);
    const struct
    {
        const char* name;
        // The outpost window is reached through a CNationWindow pointer, so one loop takes both
        // windows through the same steps.
        CNationWindow* window;
        int page;
    } windows[] = {{"nation election", &nation, CNationWindow::PAGE_ELECTION},
                   {"outpost war time", &outpost, 2}};
    const int x0 = (1024 - 720) / 2, h = 768;
    for (const auto& [name, window, page] : windows)
    {
        window->InitDeviceObjects();
        window->RestoreDeviceObjects();
        window->SelectPage(page);
        const std::vector<uint32_t> before = scene.Draw([&] { window->Render(); });
        ASSERT_TRUE(orv::test::RgbNear(scene.Pixel(x0 + 20, h - 420), WarArtRgb(kColumn))) << name;
        window->InvalidateDeviceObjects();
        scene.Draw([&] { window->Render(); });
        EXPECT_FALSE(orv::test::RgbNear(scene.Pixel(x0 + 20, h - 420), WarArtRgb(kColumn)))
            << name << ": nothing while the device is lost";
        window->RestoreDeviceObjects();
        EXPECT_EQ(scene.Draw([&] { window->Render(); }), before) << name;
        // Each window gives its device objects back before the next one makes its own, so one at a
        // time holds pictures.
        window->InvalidateDeviceObjects();
        window->DeleteDeviceObjects();
    }
}

// The B.C.U board of war map 2001 seen from in front: its picture, and the contribution points in
// its cell row once the server sends them.
TEST_F(WarWindowsGl, SignBoardStandsOnTheWarMapWithThePointsInItsCells)
{
    // The archive has to be in place before the map is loaded, since the board's picture comes
    // from it.
    windows.hud.interfaceArchive = archive;
    CWarSignBoard boards;
    ASSERT_EQ(boards.OnMapLoaded(2001), S_OK);
    boards.RestoreDeviceObjects();
    // The board faces +x at (801.281, 328, 5105.23); the eye stands 100 units in front of it.
    const D3DXVECTOR3 board(801.281f, 328.0f, 5105.23f), eye(board.x + 100.0f, board.y, board.z), up(0, 1, 0);
    D3DXMATRIX view, projection;
    D3DXMatrixLookAtLH(&view, &eye, &board, &up);
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 3, 1024.0f / 768.0f, 1.0f, 2000.0f);
    // Draws by hand and not through scene.Draw, because the board stands in the world and needs a
    // camera. Lighting is off so that the picture keeps its flat colour, and the bias starts at 0
    // again so that both draws are alike.
    const auto draw = [&]
    {
        scene.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0);
        scene.device->BeginScene();
        scene.device->SetTransform(D3DTS_VIEW, &view);
        scene.device->SetTransform(D3DTS_PROJECTION, &projection);
        scene.device->SetRenderState(D3DRS_LIGHTING, FALSE);
        float bias = 0.0f;
        boards.Render(&bias);
        scene.device->EndScene();
        scene.Take();
    };
    // Whole-board height 33.869 at 100 units with a 60-degree view: 768 * 33.869 / 115.47 pixels.
    const int half = static_cast<int>(768 * 33.869f / 115.47f / 2);
    // Counts the pixels of the cell area that are not the board's colour. The half height comes to
    // 112, so rows 302 to 475 are read, with every second column from 300 to 722.
    const auto cellsLit = [&]
    {
        const std::vector<uint32_t>& pixels = scene.Frame();
        int lit = 0;
        for (int y = 384 - half + 30; y < 384 + half - 20; ++y)
            for (int x = 300; x < 724; x += 2)
                lit += !orv::test::RgbNear(pixels[static_cast<size_t>(y) * 1024 + x], WarArtRgb(kSignBoard), 24);
        return lit;
    };
    draw();
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(512, 384 - half + 6), WarArtRgb(kSignBoard))) << "the board's top";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(512, 384 - half - 10), 0xFF000000)) << "above the board";
    // A count of zero also shows that the area lies wholly on the board, so what the next count
    // finds can only be the digits.
    EXPECT_EQ(cellsLit(), 0) << "no points yet";

    orv::ByteWriter points;
    // The points are the second value of the body, after four bytes that are zero here.
    points.write(uint32_t{0}).write(int32_t{12345});
    boards.UpdateContributionPoint(points.release());
    draw();
    EXPECT_GT(cellsLit(), 50) << "the digits in the cell row";
    boards.DeleteDeviceObjects();
}
