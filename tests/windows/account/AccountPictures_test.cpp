// The password input window, the nation choice with its popup and the music player through the GL
// backend with the sample interface art: each picture where the windows place it.
#include "support/InterfaceFixture.h"

#include "faces/Faces.h"
#include "faces/GameState.h"
#include "engine/Mp3Player.h"
#include "engine/SoundManager.h"
#include "handlers/LoginHandlers.h"
#include "handlers/ServerHandlers.h"
#include "platform/Messages.h"
#include "support/WindowPictureTest.h"
#include "windows/account/InfluenceSelectWindow.h"
#include "windows/account/MusicPlayerWindow.h"
#include "windows/account/SecondaryPasswordManager.h"
#include "windows/account/SecondaryPasswordWindows.h"
#include "windows/hud/GameMain.h"
#include "world/MyGearLanding.h"
#include "windows/account/AccountWindows.h"

#include <vector>

namespace
{
// Colours of the sample art (tools/uiartwriter/AccountArt.cpp).
constexpr uint32_t kAccountArtPanel = 0x283848;
constexpr uint32_t kAccountArtFrame = 0x8098B0;
constexpr uint32_t kAccountArtChoiceBack = 0x202C3C;
constexpr uint32_t kAccountArtNationButton = 0x506C90;
constexpr uint32_t kAccountArtPopup = 0x303848;
constexpr uint32_t kAccountArtMusicBar = 0x303840;
constexpr uint32_t kAccountArtMusicList = 0xC8CCD0;
constexpr uint32_t kAccountArtSelection = 0x60A0E0;
// Expected where no window draws, such as beside the password frame and above the music list.
constexpr uint32_t kAccountArtGround = 0xFF000000;

// With 60 against 40 the choice of the first nation brings the long confirmation, which is why the
// popup test looks for three lines.
class NationSharesForPictures : public INationShares
{
public:
    float GetNationRatio1() const override { return 60.0f; }
    float GetNationRatio2() const override { return 40.0f; }
};

class AccountPictures : public orv::test::WindowPictureTest<InterfaceTest>
{
protected:
    void SetUp() override
    {
        WindowPictureTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself before it touches the scene.
        if (IsSkipped()) return;
        // A fatal failure inside the helper ends only the helper; the macro carries it out here,
        // so no windows are made without their art.
        ASSERT_NO_FATAL_FAILURE(CopyInterfaceArt(dir.path() / "Res-Tex"));
        // Device, game state and sound manager are all handed over before CreateGameWindows makes
        // the windows below.
        app.SetDevice(scene.device);
        app.ChangeGameState(GAME_STATE_FIELD);
        gear.Landing().m_nSteeringMode = 0;
        sound.m_pBgmPlayer = new CMp3Player; // the sound manager deletes it
        app.SetSoundManager(&sound);
        ui->CreateGameWindows();
        ui->RestoreGameWindows();
    }
    void TearDown() override
    {
        // gtest runs TearDown after a skipped or failed SetUp too, so the device may be absent
        // here.
        if (scene.device) ui->DeleteGameWindows(0);
        // The sound manager is a member of this fixture and dies before the base's members, so the
        // app must drop its pointer first.
        app.SetSoundManager(nullptr);
        app.SetDevice(nullptr);
        WindowPictureTest::TearDown();
    }
    CSoundManager sound; // silent: never initialised
};
} // namespace

TEST_F(AccountPictures, PasswordInputWindowShowsItsFrameTitleButtonsAndStars)
{
    // Byte 356 switches the secondary password on; byte 357 stays 0, meaning that no password is
    // set yet.
    std::vector<uint8_t> login(358, 0);
    login[356] = 1;
    app.GetHandlers().Login().FieldSocketConnectLoginOK(login);
    auto* main = dynamic_cast<CGameMain*>(faces::Hud());
    ASSERT_NE(main, nullptr);
    main->CreateSecondaryPasswordManager();
    CSecondaryPasswordManager* manager = CAccountWindows::Bound()->GetSecondaryPasswordManager();
    ASSERT_NE(manager, nullptr);
    // This manager is asked for after SetUp's RestoreGameWindows has run, so the test restores its
    // pictures and fonts by hand.
    manager->RestoreDeviceObjects();
    manager->ShowInputWindow(SECPASS_MODE_UNLOCK);
    // The scan code in bits 16 to 23 differs for each key while the key code stays 'A'; the low
    // word is the repeat count, so the first key sends 0x001E0001. Three keys make the three stars
    // counted below.
    for (int scan : {0x1E, 0x30, 0x2E}) manager->WndProc(WM_KEYDOWN, 'A', (static_cast<LPARAM>(scan) << 16) | 1);

    scene.Draw([&] { manager->Render(); });
    const CSecondaryPasswordWindow& input = *manager->GetInputWindow();
    const int x = input.GetX(), y = input.GetY();
    // The window's middle lies on the screen's middle column: 512 - 126 = 386, so the frame is 252
    // wide and x + 251 is its last column.
    EXPECT_EQ(x, 512 - 126);
    EXPECT_EQ(y, 384 - 50);
    EXPECT_TRUE(scene.Shows(x + 126, y + 90, kAccountArtPanel)) << "the stretched centre";
    EXPECT_TRUE(scene.Shows(x + 126, y, kAccountArtFrame)) << "the top edge";
    EXPECT_TRUE(scene.Shows(x + 251, y + 50, kAccountArtFrame)) << "the right edge";
    EXPECT_TRUE(scene.Shows(x - 2, y + 50, kAccountArtGround)) << "nothing outside";
    EXPECT_GT(scene.LitIn(x + 60, y + 20, 130, 12), 20) << "the title";
    EXPECT_GT(scene.LitIn(x + 19, y + 48, 40, 12), 6) << "three stars";
    // This strip begins at x + 60, just past the 40 pixels from x + 19 that hold the stars, so a
    // fourth star running on would light it.
    EXPECT_EQ(scene.LitIn(x + 60, y + 48, 100, 12), 0) << "no more than three";
    // A button counts as drawn when the panel colour no longer shows at a point 20 across and 10
    // down from its corner.
    EXPECT_FALSE(scene.Shows(x + 83 + 20, y + 68 + 10, kAccountArtPanel)) << "OK";
    EXPECT_FALSE(scene.Shows(x + 128 + 20, y + 68 + 10, kAccountArtPanel)) << "cancel";
}

TEST_F(AccountPictures, NationChoiceShowsBothColumnsAndItsPopup)
{
    NationSharesForPictures shares;
    // Made by the test and not by the game's interface, so the test itself must init, restore and
    // finally delete its device objects.
    CInfluenceSelectWindow choice(&shares);
    choice.InitDeviceObjects();
    choice.RestoreDeviceObjects();
    const int x = static_cast<int>(choice.GetX()), y = static_cast<int>(choice.GetY());
    // Centred on the 1024 by 768 screen: 512 - 390 = 122 and 384 - 270 = 114.
    EXPECT_EQ(x, 512 - 780 / 2);
    EXPECT_EQ(y, 384 - 540 / 2);

    scene.Draw([&] { choice.Render(); });
    EXPECT_TRUE(scene.Shows(x + 20, y + 100, kAccountArtChoiceBack)) << "background";
    EXPECT_TRUE(scene.Shows(x + 133 + 60, y + 488 + 16, kAccountArtNationButton));
    EXPECT_TRUE(scene.Shows(x + 509 + 60, y + 488 + 16, kAccountArtNationButton));
    EXPECT_GT(scene.LitIn(x + 40, y + 130, 300, 17 * 18), 200) << "the B.C.U column";
    EXPECT_GT(scene.LitIn(x + 410, y + 130, 300, 17 * 18), 200) << "the A.N.I column";
    // The 18 lines of 17 pixels end 306 below the column's top; a nineteenth would light the strip
    // that starts there.
    EXPECT_EQ(scene.LitIn(x + 40, y + 130 + 306, 300, 40), 0) << "at most 18 lines";

    choice.OnChooseFirstNation();
    scene.Draw([&] { choice.Render(); });
    // The popup's corner is a fixed offset from the window's, here 122 + 156 = 278 and 114 + 171 =
    // 285.
    const int px = x + 156, py = y + 171;
    EXPECT_TRUE(scene.Shows(px + 20, py + 20, kAccountArtPopup)) << "popup";
    EXPECT_GT(scene.LitIn(px + 48, py + 77, 240, 45), 60) << "its three lines";
    choice.DeleteDeviceObjects();
}

TEST_F(AccountPictures, MusicPlayerShowsItsBarAndList)
{
    // One byte is enough, since only the names are listed and nothing is played.
    dir.writeFile("Music/first song.mp3", {0});
    dir.writeFile("Music/second.mp3", {0});
    auto* main = dynamic_cast<CGameMain*>(faces::Hud());
    ASSERT_NE(main, nullptr);
    CMusicPlayerWindow* player = CAccountWindows::Bound()->GetMusicPlayerWindow();
    ASSERT_NE(player, nullptr);
    // SetUp made the windows before these files were written, so the folder is searched now.
    player->SearchPlayList(".\\Music\\*.mp3");
    ASSERT_EQ(player->GetPlayList().size(), 2u);
    const int W = 1024, H = 768;
    // Press and release both land on the button 26 pixels from the right edge, at 1002, 738; the
    // pair opens the list.
    player->WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(W - 26 + 4, H - 30));
    player->WndProc(WM_LBUTTONUP, 0, MAKELPARAM(W - 26 + 4, H - 30));
    ASSERT_TRUE(player->IsListShown());

    scene.Draw([&] { player->Render(); });
    EXPECT_TRUE(scene.Shows(W - 251 + 20, H - 37 + 6, kAccountArtMusicBar)) << "bar";
    EXPECT_TRUE(scene.Shows(W - 252 + 200, H - 186 + 8, kAccountArtMusicList)) << "list";
    EXPECT_TRUE(scene.Shows(W - 252 + 100, H - 256, kAccountArtGround)) << "nothing above the list";
    // Counts the dark pixels of the second 12 pixel band of text. The mask drops alpha and the
    // rest is compared as one number, so red decides first: the list colour 0xC8CCD0 and the
    // selection 0x60A0E0 both stay out, and only the lettering counts.
    int dark = 0;
    for (int y = H - 169 + 12; y < H - 169 + 24; ++y)
        for (int x = W - 246; x < W - 100; ++x)
            if ((scene.Pixel(x, y) & 0xFFFFFF) < 0x404040) ++dark;
    EXPECT_GT(dark, 10) << "the second row's name, dark on the list";
    // No row was clicked, so this also shows that the first entry starts out selected.
    EXPECT_TRUE(scene.Shows(W - 246 + 200, H - 167 + 6, kAccountArtSelection))
            << "the selected first row";
}

// A lost device takes the pictures, fonts, buttons and scroll bars of the music player and of the
// nation choice's popup; the reset brings back the same picture.
TEST_F(AccountPictures, MusicPlayerAndNationPopupDrawTheSameAfterALostDevice)
{
    dir.writeFile("Music/first song.mp3", {0});
    CMusicPlayerWindow* player = CAccountWindows::Bound()->GetMusicPlayerWindow();
    ASSERT_NE(player, nullptr);
    player->SearchPlayList(".\\Music\\*.mp3");
    const int W = 1024, H = 768;
    player->WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(W - 26 + 4, H - 30));
    player->WndProc(WM_LBUTTONUP, 0, MAKELPARAM(W - 26 + 4, H - 30));
    ASSERT_TRUE(player->IsListShown());
    NationSharesForPictures shares;
    CInfluenceSelectWindow choice(&shares);
    choice.InitDeviceObjects();
    choice.RestoreDeviceObjects();
    choice.OnChooseFirstNation();
    const int px = static_cast<int>(choice.GetX()) + 156, py = static_cast<int>(choice.GetY()) + 171;
    // Generic in the window type, so one check serves both windows. A failed ASSERT inside returns
    // from the lambda only, and the other window is still tested.
    const auto expectSameAfterLostDevice = [&](const char* name, auto& window, POINT art, uint32_t rgb)
    {
        const std::vector<uint32_t> before = scene.Draw([&] { window.Render(); });
        ASSERT_TRUE(scene.Shows(art.x, art.y, rgb)) << name;
        window.InvalidateDeviceObjects();
        // Drawing in this state must be possible and leave the window's art out.
        scene.Draw([&] { window.Render(); });
        EXPECT_FALSE(scene.Shows(art.x, art.y, rgb)) << name << ": nothing while the device is lost";
        window.RestoreDeviceObjects();
        // The whole picture is compared, so the open list or popup, its texts and the selection
        // must all outlast the loss.
        EXPECT_EQ(scene.Draw([&] { window.Render(); }), before) << name;
    };
    expectSameAfterLostDevice("music list", *player, {W - 252 + 200, H - 186 + 8}, kAccountArtMusicList);
    expectSameAfterLostDevice("nation popup", choice, {px + 20, py + 20}, kAccountArtPopup);
    choice.DeleteDeviceObjects();
}
