// The game main's own drawing through the GL backend with the sample interface art: the help's
// attention flash over the menu bar.
#include "support/InterfaceFixture.h"

#include "faces/Faces.h"
#include "faces/GameState.h"
#include "faces/ShopWindows.h"
#include "support/WindowPictureTest.h"
#include "windows/hud/GameMain.h"
#include "world/MyGearLanding.h"

namespace
{
// Colours of the sample art (tools/uiartwriter/TradeArt.cpp).
constexpr uint32_t kFlashArt = 0xC0C040;

class GameMainPictures : public orv::test::WindowPictureTest<InterfaceTest>
{
protected:
    void SetUp() override
    {
        WindowPictureTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_NO_FATAL_FAILURE(CopyInterfaceArt(dir.path() / "Res-Tex"));
        app.SetDevice(scene.device);
        app.ChangeGameState(GAME_STATE_FIELD);
        gear.Landing().m_nSteeringMode = 0;
        ui->CreateGameWindows();
        ui->RestoreGameWindows();
    }
    void TearDown() override
    {
        if (scene.device) ui->DeleteGameWindows(0);
        app.SetDevice(nullptr);
        WindowPictureTest::TearDown();
    }
};
} // namespace

// A pilot without a nation is shown the character button's flash; it lies over the button.
TEST_F(GameMainPictures, HelpFlashLiesOverTheMenuButtonItCallsFor)
{
    auto* main = dynamic_cast<CGameMain*>(faces::Hud());
    ASSERT_NE(main, nullptr);
    ASSERT_NE(g_pCharacterEnv, nullptr);
    g_pCharacterEnv->bHelpWindow = 1;
    gear.Pilot().Record().InfluenceType = 1;
    main->ShowHelpWindow(1);
    main->SetHelpAttention(0, 1);
    IHelpWindow* help = faces::Window<&IShopWindows::HelpWindow>();
    ASSERT_NE(help, nullptr);
    help->Tick();

    scene.Draw([&] { main->Render(); });
    const int W = 1024, H = 768;
    // Menu button 1 spans (W - 201, H - 22) to (W - 154, H - 4); the flash starts at (W - 202, H - 33).
    EXPECT_TRUE(scene.Shows(W - 180, H - 12, kFlashArt)) << "the flash over the button";
    EXPECT_TRUE(scene.Shows(W - 180, H - 28, kFlashArt)) << "the flash above the bar";
    main->ShowHelpWindow(0);
}
