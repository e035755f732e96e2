// The flight screen's HUD through the GL backend with the sample interface art: the gauge panel
// and its gauges, the bars, the minimap frame, the weapon panel, the quick-slot bar, the status
// icon, a hit arc and the respawn notice where the windows place them, and a gauge whose length
// follows its value.
#include "app/ClientApplication.h"
#include "faces/GameState.h"
#include "data/GameData.h"
#include "platform/ContentPath.h"
#include "support/InfoCacheFixture.h"
#include "support/WindowPictureTest.h"
#include "support/WindowScreenApp.h"
#include "support/ScratchDir.h"
#include "ui/TextureFont.h"
#include "uiartwriter/UiArt.h"
#include "windows/hud/HitDirectionHud.h"
#include "windows/hud/MainHud.h"
#include "windows/hud/MonsterInfoBar.h"
#include "windows/hud/QuickSlotBar.h"
#include "windows/hud/RespawnNotice.h"
#include "windows/hud/StatusIconBar.h"
#include "windows/hud/WeaponHud.h"
#include "world/AttackCountdown.h"
#include "world/MyGear.h"

#include <cstring>
#include <filesystem>
#include <vector>

namespace
{
template <class Window>
void Open(Window& window, CGameData* archive)
{
    window.SetGameData(archive);
    window.InitDeviceObjects();
    window.RestoreDeviceObjects();
}

template <class Window>
void Close(Window& window)
{
    window.InvalidateDeviceObjects();
    window.DeleteDeviceObjects();
}

class HudPicture : public orv::test::WindowPictureTest<>
{
protected:
    void SetUp() override
    {
        WindowPictureTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_NO_FATAL_FAILURE(OpenInterfaceArt(dir.path() / "Res-Tex"));
        orv::SetContentDir(dir.path().string());
    }
    void TearDown() override
    {
        orv::SetContentDir("");
    }

    ScratchDir dir;
    CWindowScreenApp app{scene.device, 1024, 768};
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
    notice.Advance(1.0f);
    scene.Draw(
        [&]
        {
            hud.Render();
            slots.Render();
            icons.Render();
            hits.Render();
            notice.Render();
        });

    EXPECT_TRUE(scene.Shows(170, 112, 0x283848)) << "the gauge panel in the top-left corner";
    EXPECT_TRUE(scene.Shows(40, 35, 0xD03030)) << "a full energy gauge";
    EXPECT_TRUE(scene.Shows(100, 60, 0x3070D0)) << "the shield gauge";
    EXPECT_TRUE(scene.Shows(160, 10, uiart::HUD_ART_FUEL)) << "a full fuel gauge";
    EXPECT_TRUE(scene.Shows(500, 10, 0x203040)) << "the top strip";
    EXPECT_TRUE(scene.Shows(5, 760, 0x203040)) << "the bottom strip across the screen";
    EXPECT_TRUE(scene.Shows(1024 - 100, 100, 0x18283A)) << "the minimap frame";
    EXPECT_TRUE(scene.Shows(402 + 50, 724, 0xE0C040)) << "the experience bar's first half";
    EXPECT_TRUE(scene.Shows(402 + 200, 724, 0x101820)) << "beyond 50 % the background";
    EXPECT_TRUE(scene.Shows(50, 188, 0x606060)) << "no primary weapon: the empty mark";
    EXPECT_TRUE(scene.Shows(50, 217, 0x606060)) << "no secondary weapon: the empty mark";
    const int barX = (1024 - 318) / 2, barY = 768 - 34;
    EXPECT_TRUE(scene.Shows(barX + 16, barY + 16, 0x202C38)) << "the quick-slot bar";
    EXPECT_TRUE(scene.Shows(barX + 32, barY + 16, 0x8090A0)) << "the slot frames over it";
    EXPECT_TRUE(scene.Shows(barX + 326, barY + 4, 0x5080A0)) << "the page-up button";
    // The icon and the notice are sampled left of their centred words.
    EXPECT_TRUE(scene.Shows(380, 60, 0x3860C0)) << "the formation icon under the top bar";
    EXPECT_GT(scene.LitIn(356, 78, 311, 17), 8) << "a beginner sees its caption";
    EXPECT_TRUE(scene.Shows(512, 142, 0xE03020)) << "the front arc of a fresh hit";
    EXPECT_TRUE(scene.Shows(370, 180, 0x30A050)) << "the respawn notice at full strength";
    EXPECT_GT(scene.LitIn(17, 80, 28, 12), 0) << "the energy label";
    EXPECT_GT(scene.LitIn(22, 3, 68, 11), 0) << "the fuel text";
    EXPECT_GT(scene.LitIn(1024 / 2 - 35, 768 - 52, 95, 12), 0) << "the level text";

    Close(notice);
    Close(hits);
    Close(icons);
    Close(slots);
    Close(weapons);
    hud.SetWeaponHud(nullptr);
    Close(hud);
}

// A lost device takes the pictures and fonts of the status icon, the hit arcs and the target's
// information bar; the reset brings back the same picture, and so does the bar made anew.
TEST_F(HudPicture, StatusIconHitArcAndTargetBarDrawTheSameAfterALostDevice)
{
    CStatusIconBar icons;
    CHitDirectionHud hits;
    CMonsterInfoBar target;
    Open(icons, &archive);
    Open(hits, &archive);
    Open(target, &archive);
    icons.SetBlink(0x80000);
    hits.SetHit(0);
    target.SetMode(CMonsterInfoBar::MODE_MONSTER);
    target.SetHpRatio(0.5f);
    target.SetMonsterText("Drone");
    const auto frame = [&]
    {
        icons.Render();
        hits.Render();
        target.Render();
        target.DrawText();
    };
    const std::vector<uint32_t> before = scene.Draw(frame);
    ASSERT_TRUE(scene.Shows(380, 60, 0x3860C0)) << "the formation icon";
    ASSERT_TRUE(scene.Shows(512, 142, 0xE03020)) << "the front arc";
    ASSERT_TRUE(scene.Shows(512 - 60, 28, 0xD02828)) << "the target's health";
    icons.InvalidateDeviceObjects();
    hits.InvalidateDeviceObjects();
    target.InvalidateDeviceObjects();
    scene.Draw(frame);
    EXPECT_FALSE(scene.Shows(380, 60, 0x3860C0)) << "nothing while the device is lost";
    EXPECT_FALSE(scene.Shows(512, 142, 0xE03020)) << "nothing while the device is lost";
    icons.RestoreDeviceObjects();
    hits.RestoreDeviceObjects();
    target.RestoreDeviceObjects();
    EXPECT_EQ(scene.Draw(frame), before);
    // Deleted, the bar lets its fonts and pictures go; made again, it draws the same.
    Close(target);
    EXPECT_EQ(target.m_pChild, nullptr);
    Open(target, &archive);
    EXPECT_EQ(scene.Draw(frame), before);
    Close(target);
    Close(hits);
    Close(icons);
}

TEST_F(HudPicture, AGaugeIsAsLongAsItsValue)
{
    CMainHud hud;
    Open(hud, &archive);
    struct
    {
        float fuel;
        int lastLitX; // the fuel bar (168 pixels from x = 6 at 17 frames) ends before this x
    } cases[] = {{100.0f, 6 + 168}, {50.0f, 6 + 168 * 9 / 17}, {10.0f, 6 + 168 * 2 / 17}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.fuel);
        hud.SetFuelGauge(test.fuel, 100.0f);
        hud.SetEnergy(test.fuel, 100.0f);
        scene.Draw([&] { hud.Render(); });
        EXPECT_TRUE(scene.Shows(test.lastLitX - 2, 14, uiart::HUD_ART_FUEL)) << "lit to its end";
        EXPECT_FALSE(scene.Shows(test.lastLitX + 2, 14, uiart::HUD_ART_FUEL)) << "dark after it";
        // The energy gauge fills upwards: its top row is lit only when full.
        EXPECT_EQ(scene.Shows(40, 31, 0xD03030), test.fuel == 100.0f);
    }
    Close(hud);
}

// The map's name and channel stand left of the minimap frame only when the map has a record, and
// the city war's notice starts 110 pixels left of the name, or of the screen's edge without one.
TEST_F(HudPicture, TheMapNameAndTheAreaNoticeFollowTheMapsRecord)
{
    CInfoCacheFixture info;
    MAP_INFO alpha = MakeMapInfo(3001);
    std::memcpy(alpha.MapName, "Alpha", 5);
    COmiWriter writer;
    writer.AddBlock(OMI_MAP_INFO, std::vector{alpha});
    info.Load(writer);
    ASSERT_TRUE(info.loaded);
    CMainHud hud;
    Open(hud, &archive);
    CAttackCountdown& countdown = *gear.GetAttackCountdown();
    gear.Pilot().Record().ChannelIndex = 3;
    const int W = 1024;
    const struct
    {
        uint16_t map;
        int nameX; // 0: no name
        int noticeX;
    } cases[] = {{3001, W - 30 - 6 * 5, W - 60 - 110}, {3999, 0, W - 110}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.map);
        gear.Pilot().Record().MapIndex = c.map;
        countdown.ClearFreeAttack();
        const std::vector<uint32_t> quiet = scene.Draw([&] { hud.Render(); });
        countdown.SetFreeAttack();
        scene.Draw([&] { hud.Render(); });
        // The notice's pixels: where the frame with it differs from the one without.
        const auto noticeIn = [&](int left, int right)
        {
            for (int y = 2; y < 18; ++y)
                for (int x = left; x < right; ++x)
                    if (scene.Pixel(x, y) != quiet[size_t(y) * W + size_t(x)]) return true;
            return false;
        };
        EXPECT_TRUE(noticeIn(c.noticeX, c.noticeX + 20)) << "the notice at its place";
        EXPECT_FALSE(noticeIn(c.noticeX - 40, c.noticeX)) << "nothing before it";
        if (c.nameX)
            EXPECT_GT(scene.LitIn(c.nameX, 4, W - 10 - c.nameX, 12), 8) << "Alpha(3)";
        else
            EXPECT_EQ(scene.LitIn(W - 40, 4, 38, 12), 0) << "no channel without a name";
    }
    countdown.ClearFreeAttack();
    gear.Pilot().Record().MapIndex = 0;
    Close(hud);
}
} // namespace
