// The player menu as a player sees it: drawn through the GL backend from the project's own
// interface art, its rows in display order at the pointer, the pointed row lit, and the target
// marker around the chosen craft, scaled with the screen width.
#include "FakePlayerMenuHost.h"

#include "app/ClientApplication.h"
#include "data/GameData.h"
#include "platform/Messages.h"
#include "support/WindowPictureTest.h"
#include "windows/social/PlayerMenu.h"

#include <gtest/gtest.h>

namespace
{
class CPlayerMenuScreenApp : public CClientApplication
{
public:
    void SetScreen(UINT width, UINT height, IDirect3DDevice9* device)
    {
        m_d3dsdBackBuffer.Width = width;
        m_d3dsdBackBuffer.Height = height;
        m_pd3dDevice = device;
    }
    ~CPlayerMenuScreenApp() override { m_pd3dDevice = nullptr; }
};

constexpr uint32_t kPlayerMenuBlack = 0xFF000000;
// The art's row fills: normal and pointed; the marker's frame.
constexpr uint32_t kPlayerMenuRow = 0xFF1C2836;
constexpr uint32_t kPlayerMenuPointedRow = 0xFF34506C;
constexpr uint32_t kPlayerMenuMarker = 0xFFF0C040;
// Each entry's mark at the left of its row, entries 0 to 7.
constexpr uint32_t kPlayerMenuEntryMarks[8] = {0xFF60C060, 0xFFC0A040, 0xFF40A0C0, 0xFFC04040,
                                               0xFFC0C040, 0xFF8080E0, 0xFF40C0A0, 0xFFC060C0};

class PlayerMenuGl : public orv::test::InterfaceArtPictureTest
{
protected:
    void SetUp() override
    {
        InterfaceArtPictureTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        g_pD3DDevice = scene.device;
        app.SetScreen(1024, 768, scene.device);
    }
    void TearDown() override { g_pD3DDevice = nullptr; }
    void Frame(CPlayerMenuWindow& menu)
    {
        scene.device->Clear(0, nullptr, D3DCLEAR_TARGET, kPlayerMenuBlack, 1, 0);
        scene.device->BeginScene();
        menu.Render();
        scene.device->EndScene();
    }
    bool Near(int x, int y, uint32_t colour) { return orv::test::RgbNear(scene.PixelAt(x, y), colour, 4); }

    CPlayerMenuScreenApp app;
    CFakePlayerMenuHost host;
};

TEST_F(PlayerMenuGl, RowsStandAtThePointerInDisplayOrderAroundAMarkedCraft)
{
    host.screenPoint = true;
    host.screenIndex = 7;
    host.screenX = 700;
    host.screenY = 400;
    CPlayerMenuWindow menu(host);
    menu.SetGameData(&archive);
    menu.InitDeviceObjects();
    menu.RestoreDeviceObjects();
    ASSERT_TRUE(menu.SetTarget(7, "Other"));
    menu.Place(300, 200);
    menu.BuildRows();
    // The pointer over the second row (friend) lights it.
    menu.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(340, 200 + 18 + 9));
    Frame(menu);

    // Six rows of 18 pixels: information, friend, duel, trade, voice call, whisper; nothing below.
    const int entries[] = {5, 0, 3, 4, 6, 7};
    for (int row = 0; row < 6; ++row)
    {
        const int top = 200 + 18 * row;
        EXPECT_TRUE(Near(300 + 9, top + 9, kPlayerMenuEntryMarks[entries[row]])) << "mark of row " << row;
        EXPECT_TRUE(Near(300 + 70, top + 5, row == 1 ? kPlayerMenuPointedRow : kPlayerMenuRow)) << "row " << row;
    }
    EXPECT_TRUE(Near(300 + 40, 200 + 18 * 6 + 5, kPlayerMenuBlack)) << "below the sixth row";
    EXPECT_TRUE(Near(300 + 90, 200 + 9, kPlayerMenuBlack)) << "right of the column";
    // The marker: 84 pixels square at the craft's point less 42, open in the middle.
    EXPECT_TRUE(Near(700 - 42 + 1, 400, kPlayerMenuMarker)) << "marker's left edge";
    EXPECT_TRUE(Near(700 + 42 - 2, 400, kPlayerMenuMarker)) << "marker's right edge";
    EXPECT_TRUE(Near(700, 400, kPlayerMenuBlack)) << "the craft shows through";
    EXPECT_TRUE(Near(700 - 42 - 3, 400, kPlayerMenuBlack)) << "left of the marker";

    // On a half-wide screen the marker is half as large; a craft out of sight has none.
    host.screenWidth = 512;
    Frame(menu);
    EXPECT_TRUE(Near(700 - 21, 400, kPlayerMenuMarker)) << "scaled marker's left edge";
    EXPECT_TRUE(Near(700 - 42 + 1, 400, kPlayerMenuBlack)) << "no marker at full size";
    host.screenPoint = false;
    Frame(menu);
    EXPECT_TRUE(Near(700 - 21, 400, kPlayerMenuBlack)) << "no marker for a craft out of sight";
    EXPECT_TRUE(Near(300 + 9, 200 + 9, kPlayerMenuEntryMarks[5])) << "the rows stay";
    menu.InvalidateDeviceObjects();
    menu.DeleteDeviceObjects();
}
} // namespace
