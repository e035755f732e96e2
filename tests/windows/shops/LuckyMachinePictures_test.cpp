// The lucky machine through the GL backend with the sample interface art, entered as a player enters
// it: the machine list with its buttons and placeholders, then the machine page with its frame,
// reel rows, buttons and back button where the layout places them.
#include "support/InterfaceFixture.h"

#include "faces/Faces.h"
#include "faces/GameState.h"
#include "support/WindowPictureTest.h"
#include "support/InfoCacheFixture.h"
#include "windows/city/CityWindow.h"

#include "LuckyMachineFixture.h"

#include <filesystem>

namespace
{
// Colours of the sample art (tools/uiartwriter/TradeArt.cpp): the inside of a flat picture, and of
// a button in its normal state, is its base colour.
constexpr uint32_t kLuckyArtListBack = 0x283848;
constexpr uint32_t kLuckyArtMachineButton = 0x805030;
constexpr uint32_t kLuckyArtPlaceholder = 0x303030;
constexpr uint32_t kLuckyArtReelBack = 0x483028;
constexpr uint32_t kLuckyArtQuestion = 0x706040;
constexpr uint32_t kLuckyArtStart = 0x40A060;
constexpr uint32_t kLuckyArtTake = 0x6080A8;
// The clear colour includes its alpha, unlike the art colours above, so it is masked before it is
// passed to Near.
constexpr uint32_t kLuckyArtBackground = 0xFF000000;

// The fixture draws the real city window into a scene whose pixels can be read back. Item
// definitions and art are in place before the windows are made, and the windows exist before a
// building is entered.
class LuckyMachinePictures : public orv::test::WindowPictureTest<InterfaceTest>
{
protected:
    void SetUp() override
    {
        WindowPictureTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself. TearDown still runs afterwards, which is why it checks for a device.
        if (IsSkipped()) return;
        // A fatal failure inside the helper ends only the helper; the wrapper makes it end SetUp
        // too.
        ASSERT_NO_FATAL_FAILURE(CopyInterfaceArt(dir.path() / "Res-Tex"));
        dir.writeFile("Res-Tex/omi.tex", lucky_test::LuckyOmi().Bytes());
        cache.LoadExisting();
        ASSERT_TRUE(cache.loaded);
        app.SetDevice(scene.device);
        app.ChangeGameState(GAME_STATE_CITY);
        ui->CreateGameWindows();
        ui->RestoreGameWindows();
        ui->CreateCityWindow();
        ui->RestoreCityWindow();
        city = dynamic_cast<CCityWindow*>(faces::Window<&ICityWindows::CityWindow>());
        ASSERT_NE(city, nullptr);
    }
    void TearDown() override
    {
        if (scene.device)
        {
            // Windows go in the reverse order of their making, the city window before the game
            // windows, and the device is taken away only after both.
            ui->DeleteCityWindow();
            ui->DeleteGameWindows(0);
            app.SetDevice(nullptr);
        }
        WindowPictureTest::TearDown();
    }
    CLuckyMachineWindow* Enter(int32_t building)
    {
        // The building's number is at byte 0, its name at 4 and its kind at 44. The zero fill ends
        // the name.
        std::vector<uint8_t> body(BUILDING_RECORD_SIZE + 4, 0);
        std::memcpy(body.data(), &building, 4);
        std::memcpy(body.data() + 4, "lucky", 5);
        body[44] = CITY_BUILDING_LUCKY_MACHINE;
        body[52] = 'x';
        city->EnterBuilding(body);
        return dynamic_cast<CLuckyMachineWindow*>(city->GetBuildingWindow(CITY_BUILDING_LUCKY_MACHINE));
    }
    void Draw()
    {
        scene.Draw([&] { city->Render(); }, kLuckyArtBackground);
    }
    bool Near(int x, int y, uint32_t rgb) { return orv::test::RgbNear(scene.Pixel(x, y), 0xFF000000u | rgb); }

    // The layout is 720 wide and centred on a 1024 screen, so x0 is 152. Heights are counted up
    // from the bottom edge.
    static constexpr int x0 = (1024 - 720) / 2;
    static constexpr int h = 768;
    CInfoCacheFixture cache;
    CCityWindow* city = nullptr;
};

TEST_F(LuckyMachinePictures, TheListShowsTheMachinesThenTheMachinePageItsReelsAndButtons)
{
    CLuckyMachineWindow* lucky = Enter(lucky_test::kPairBuilding);
    ASSERT_NE(lucky, nullptr);
    Draw();
    EXPECT_TRUE(Near(x0 + 20, h - 430, kLuckyArtListBack)) << "list background";
    // Entries are 117 pixels apart. Entry 0 is sampled at 152 + 148 + 55 = 355 across and 768 -
    // 369 + 45 = 444 down. The building has two machines, so entries 2 to 4 are placeholders.
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(Near(x0 + 148 + 117 * k + 55, h - 369 + 45, k < 2 ? kLuckyArtMachineButton : kLuckyArtPlaceholder))
            << "list entry " << k;

    // The second entry is machine 7, chosen because it has three reels and so fills all three rows
    // checked below.
    lucky->WndProc(WM_LBUTTONDOWN, 0, Point(x0 + 148 + 117 + 20, h - 349));
    lucky->WndProc(WM_LBUTTONUP, 0, Point(x0 + 148 + 117 + 20, h - 349));
    ASSERT_EQ(lucky->GetPage(), LUCKY_PAGE_MACHINE);
    Draw();
    EXPECT_FALSE(Near(x0 + 300, h - 600, kLuckyArtBackground & 0xFFFFFF)) << "the machine's frame and banner";
    EXPECT_TRUE(Near(x0 + 440, h - 280, kLuckyArtReelBack)) << "the reels' back";
    for (int row = 0; row < 3; ++row)
        for (int k : {0, 6})
            EXPECT_TRUE(Near(x0 + 465 + 32 * k + 4, h - 434 + 52 * row + 4, kLuckyArtQuestion))
                << "row " << row << " symbol " << k;
    // The buttons' faces, beside their words.
    EXPECT_TRUE(Near(x0 + 626 + 4, h - 241 + 4, kLuckyArtStart)) << "start button";
    EXPECT_TRUE(Near(x0 + 469 + 4, h - 241 + 4, kLuckyArtTake)) << "take button";
    // The back button is expected in the same base colour as the take button.
    EXPECT_TRUE(Near(x0 + 613 + 4, h - 101 + 4, kLuckyArtTake)) << "back button of a building with two machines";
    // This is the pixel that showed the list's background before the press.
    EXPECT_FALSE(Near(x0 + 20, h - 430, kLuckyArtListBack)) << "the list is gone";
}
} // namespace
