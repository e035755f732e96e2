// The flight screen's HUD through the GL backend with the sample interface art: the gauge panel
// and its gauges, the bars, the minimap frame, the weapon panel, the quick-slot bar, the status
// icon, a hit arc and the respawn notice where the windows place them, and a gauge whose length
// follows its value.
#include "app/ClientApplication.h"
#include "faces/GameState.h"
#include "data/GameData.h"
#include "platform/ContentPath.h"
#include "support/GlScene.h"
#include "support/ScratchDir.h"
#include "ui/TextureFont.h"
#include "uiartwriter/UiArt.h"
#include "windows/hud/HitDirectionHud.h"
#include "windows/hud/MainHud.h"
#include "windows/hud/QuickSlotBar.h"
#include "windows/hud/RespawnNotice.h"
#include "windows/hud/StatusIconBar.h"
#include "windows/hud/WeaponHud.h"
#include "world/MyGear.h"

#include <filesystem>

namespace
{
using orv::test::RgbNear;

// Opens up the application's protected parts, so a test can give it a screen size and a device
// without starting the real client.
class CHudPictureApp : public CClientApplication
{
public:
    void SetScreen(UINT width, UINT height, IDirect3DDevice9* device)
    {
        m_d3dsdBackBuffer.Width = width;
        m_d3dsdBackBuffer.Height = height;
        m_pd3dDevice = device;
    }
    void SetState(int state) { ChangeGameState(state); }
};

constexpr uint32_t Rgb(uint32_t rgb)
{
    // Adds full alpha, so the colours below can be written as plain RGB and still compare with the
    // pixels read back.
    return 0xFF000000u | rgb;
}

template <class Window>
void Open(Window& window, CGameData* archive)
{
    // The archive has to be set first, because the window takes its pictures from it when its
    // device objects are made.
    window.SetGameData(archive);
    window.InitDeviceObjects();
    window.RestoreDeviceObjects();
}

template <class Window>
void Close(Window& window)
{
    // The reverse of Open: what was restored last is given up first.
    window.InvalidateDeviceObjects();
    window.DeleteDeviceObjects();
}

class HudPicture : public testing::Test
{
protected:
    void SetUp() override
    {
        // Without a GL device the tests are skipped, not failed. TearDown still runs then, so it
        // must do no harm when nothing below was set.
        if (!scene.device) GTEST_SKIP() << scene.reason;
        const auto tex = dir.path() / "Res-Tex";
        std::filesystem::create_directories(tex);
        std::string error;
        // The sample art is written to a scratch directory first; the content path and the archive
        // then point into it.
        ASSERT_TRUE(uiart::WriteInterfaceArchives(tex.string(), error)) << error;
        orv::SetContentDir(dir.path().string());
        archive.SetFile((tex / "interface.tex").string().c_str(), 0, nullptr, 0, 1);
        g_pD3DDevice = scene.device;
        // The same size as the scene and as the row width in At; the windows place themselves by
        // it.
        app.SetScreen(1024, 768, scene.device);
    }
    void TearDown() override
    {
        // Takes the device away from the app and the global before the fixture's members go.
        app.SetScreen(0, 0, nullptr);
        g_pD3DDevice = nullptr;
        orv::SetContentDir("");
    }
    std::vector<uint32_t> Draw(const std::function<void()>& render)
    {
        // Starts from opaque black, so nothing of an earlier picture can satisfy a check. The
        // pixels are read after the scene has ended.
        scene.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
        scene.device->BeginScene();
        render();
        scene.device->EndScene();
        return scene.ReadBack();
    }
    // Rows follow each other from the top, 1024 pixels each: (40, 35) is at 35 * 1024 + 40 =
    // 35880.
    static uint32_t At(const std::vector<uint32_t>& picture, int x, int y) { return picture[size_t(y) * 1024 + x]; }
    // A light text pixel somewhere in the box.
    static bool HasText(const std::vector<uint32_t>& picture, int left, int top, int right, int bottom)
    {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
            {
                const uint32_t p = At(picture, x, y);
                // Red, green and blue must each be above 0xB0. A coloured gauge such as 0xD03030
                // fails that, so it can't pass for text.
                if (((p >> 16) & 0xFF) > 0xB0 && ((p >> 8) & 0xFF) > 0xB0 && (p & 0xFF) > 0xB0) return true;
            }
        return false;
    }

    // Declared first and so destroyed last: the device outlives the archive and the app.
    orv::test::GlScene scene{1024, 768};
    ScratchDir dir;
    CGameData archive;
    CHudPictureApp app;
    CMyGear gear;
};

TEST_F(HudPicture, GaugesBarsAndPanelsStandWhereTheHudPlacesThem)
{
    CMainHud hud;
    CWeaponHud weapons;
    CQuickSlotBar slots;
    CStatusIconBar icons;
    CHitDirectionHud hits;
    CRespawnNotice notice;
    Open(hud, &archive);
    weapons.InitDeviceObjects();
    weapons.RestoreDeviceObjects();
    // The weapon panel has no render call of its own below. The HUD draws it, and the two empty
    // marks depend on this line.
    hud.SetWeaponHud(&weapons);
    Open(slots, &archive);
    Open(icons, &archive);
    Open(hits, &archive);
    Open(notice, &archive);

    hud.SetEnergy(300.0f, 300.0f);
    hud.SetShield(80.0f, 100.0f);
    hud.SetFuelGauge(100.0f, 100.0f);
    hud.SetExp(50.0f);
    icons.SetBlink(0x80000); // in a formation: shown at once
    hits.SetHit(0);
    notice.Show(1);
    // The notice needs time to come up; after one second it is checked at full strength.
    notice.Advance(1.0f);
    const std::vector<uint32_t> picture = Draw(
        [&]
        {
            hud.Render();
            slots.Render();
            icons.Render();
            hits.Render();
            notice.Render();
        });

    EXPECT_TRUE(RgbNear(At(picture, 170, 112), Rgb(0x283848))) << "the gauge panel in the top-left corner";
    EXPECT_TRUE(RgbNear(At(picture, 40, 35), Rgb(0xD03030))) << "a full energy gauge";
    EXPECT_TRUE(RgbNear(At(picture, 100, 60), Rgb(0x3070D0))) << "the shield gauge";
    EXPECT_TRUE(RgbNear(At(picture, 160, 10), Rgb(0x40C0C0))) << "a full fuel gauge";
    EXPECT_TRUE(RgbNear(At(picture, 500, 10), Rgb(0x203040))) << "the top strip";
    EXPECT_TRUE(RgbNear(At(picture, 5, 760), Rgb(0x203040))) << "the bottom strip across the screen";
    EXPECT_TRUE(RgbNear(At(picture, 1024 - 100, 100), Rgb(0x18283A))) << "the minimap frame";
    // The bar starts at x 402. At 50 % its end must fall between 50 and 200 pixels in, which this
    // check and the next one enclose.
    EXPECT_TRUE(RgbNear(At(picture, 402 + 50, 724), Rgb(0xE0C040))) << "the experience bar's first half";
    EXPECT_TRUE(RgbNear(At(picture, 402 + 200, 724), Rgb(0x101820))) << "beyond 50 % the background";
    EXPECT_TRUE(RgbNear(At(picture, 50, 188), Rgb(0x606060))) << "no primary weapon: the empty mark";
    EXPECT_TRUE(RgbNear(At(picture, 50, 217), Rgb(0x606060))) << "no secondary weapon: the empty mark";
    // The bar is centred, so its corner is at (353, 734). The page-up button at 326 lies to the
    // right of the bar's 318 pixels.
    const int barX = (1024 - 318) / 2, barY = 768 - 34;
    EXPECT_TRUE(RgbNear(At(picture, barX + 16, barY + 16), Rgb(0x202C38))) << "the quick-slot bar";
    EXPECT_TRUE(RgbNear(At(picture, barX + 32, barY + 16), Rgb(0x8090A0))) << "the slot frames over it";
    EXPECT_TRUE(RgbNear(At(picture, barX + 326, barY + 4), Rgb(0x5080A0))) << "the page-up button";
    EXPECT_TRUE(RgbNear(At(picture, 512, 60), Rgb(0x3860C0))) << "the formation icon under the top bar";
    EXPECT_TRUE(RgbNear(At(picture, 512, 82), Rgb(0xF0F0C0))) << "a beginner sees its caption";
    EXPECT_TRUE(RgbNear(At(picture, 512, 142), Rgb(0xE03020))) << "the front arc of a fresh hit";
    EXPECT_TRUE(RgbNear(At(picture, 512, 180), Rgb(0x30A050))) << "the respawn notice at full strength";
    EXPECT_TRUE(HasText(picture, 17, 80, 45, 92)) << "the energy label";
    EXPECT_TRUE(HasText(picture, 22, 3, 90, 14)) << "the fuel text";
    EXPECT_TRUE(HasText(picture, 1024 / 2 - 35, 768 - 52, 1024 / 2 + 60, 768 - 40)) << "the level text";

    Close(notice);
    Close(hits);
    Close(icons);
    Close(slots);
    Close(weapons);
    // The panel is already closed, so the HUD is made to let go of it before its own closing.
    hud.SetWeaponHud(nullptr);
    Close(hud);
}

TEST_F(HudPicture, AGaugeIsAsLongAsItsValue)
{
    CMainHud hud;
    Open(hud, &archive);
    // The value is rounded up to one of 17 frames: 50 % is 8.5, so 9 frames, and the bar ends at 6
    // + 88 = 94; 10 % is 1.7, so 2 frames, ending at 25.
    struct
    {
        float fuel;
        int lastLitX; // the fuel bar (168 pixels from x = 6 at 17 frames) ends before this x
    } cases[] = {{100.0f, 6 + 168}, {50.0f, 6 + 168 * 9 / 17}, {10.0f, 6 + 168 * 2 / 17}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.fuel);
        hud.SetFuelGauge(test.fuel, 100.0f);
        // The energy gauge gets the same value, so one picture serves the checks of both gauges.
        hud.SetEnergy(test.fuel, 100.0f);
        const std::vector<uint32_t> picture = Draw([&] { hud.Render(); });
        // Two pixels to either side keep the blended edge out: for 50 % x 92 must be lit and x 96
        // dark.
        EXPECT_TRUE(RgbNear(At(picture, test.lastLitX - 2, 14), Rgb(0x40C0C0))) << "lit to its end";
        EXPECT_FALSE(RgbNear(At(picture, test.lastLitX + 2, 14), Rgb(0x40C0C0))) << "dark after it";
        // The energy gauge fills upwards: its top row is lit only when full.
        EXPECT_EQ(RgbNear(At(picture, 40, 31), Rgb(0xD03030)), test.fuel == 100.0f);
    }
    Close(hud);
}
} // namespace
