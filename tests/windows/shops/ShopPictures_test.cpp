// The building shop through the GL backend with the sample interface art, entered as a player
// enters it: its tabs, rows, buttons, total and texts where the shop layout places them; the shops
// and the help panel draw the same after a lost device.
#include "support/InterfaceFixture.h"

#include "faces/Faces.h"
#include "faces/GameState.h"
#include "omiwriter/OmiWriter.h"
#include "support/WindowPictureTest.h"
#include "support/InfoCacheFixture.h"
#include "windows/city/CityWindow.h"
#include "windows/hud/GameMain.h"
#include "windows/shops/HelpWindow.h"
#include "windows/shops/ResupplyShopWindow.h"
#include "windows/shops/ShopWindow.h"

#include "ShopFixture.h"

#include <cstring>
#include <filesystem>
#include <vector>

namespace
{
// Colours of the sample art (tools/uiartwriter/ShopArt.cpp): a panel's, a flat picture's and a
// normal button's inside is its base colour.
constexpr uint32_t kShopArtRow = 0x283848;
constexpr uint32_t kShopArtSelectedRow = 0x486078;
constexpr uint32_t kShopArtTabs = 0x30506C;
constexpr uint32_t kShopArtBuy = 0x3C7840;
constexpr uint32_t kShopArtTotal = 0x101418;
// Carries its own alpha because it goes straight to Draw; the other colours are plain RGB and get
// theirs in Near.
constexpr uint32_t kShopArtBackground = 0xFF000000;
constexpr uint32_t kHelpArtPanel = 0x305878;

// Gives each picture test a drawing scene, the sample art, item definitions and a pilot. Tests
// draw a window through the scene, then sample single points for flat art and count bright pixels
// for text.
class ShopPictures : public orv::test::WindowPictureTest<InterfaceTest>
{
protected:
    void SetUp() override
    {
        WindowPictureTest::SetUp();
        // A skip in the base set-up only returns from that function, so it has to be checked here
        // before the scene is used.
        if (IsSkipped()) return;
        // A fatal failure inside the helper ends just the helper; the wrapper makes it end this
        // set-up as well.
        ASSERT_NO_FATAL_FAILURE(CopyInterfaceArt(dir.path() / "Res-Tex"));
        // The definitions must be on disk before the cache loads them on the next line.
        dir.writeFile("Res-Tex/omi.tex", COmiWriter().AddBlock(OMI_ITEM_INFO, shop_test::Definitions()).Bytes());
        cache.LoadExisting();
        ASSERT_TRUE(cache.loaded);
        app.SetDevice(scene.device);
        app.ChangeGameState(GAME_STATE_CITY);
        gear.Pilot().Record().Level = 20;
        gear.Pilot().Record().UnitKind = 0x000F;
    }
    void TearDown() override
    {
        // The app lets go of the device before the base fixture tears down.
        app.SetDevice(nullptr);
        WindowPictureTest::TearDown();
    }
    uint32_t Pixel(int x, int y) { return scene.Pixel(x, y); }
    // Supplies the opaque alpha, so 0x30506C is compared as 0xFF30506C.
    bool Near(int x, int y, uint32_t rgb) { return orv::test::RgbNear(Pixel(x, y), 0xFF000000u | rgb); }
    // Counts pixels whose low byte, the blue part, exceeds 160; right and bottom edges are
    // excluded. The row colours end in 0x48 and 0x78 and the total box in 0x18, so their fill does
    // not count and light text does.
    int Lit(int left, int top, int right, int bottom)
    {
        int lit = 0;
        for (int x = left; x < right; ++x)
            for (int y = top; y < bottom; ++y)
                if ((Pixel(x, y) & 0xFF) > 0xA0) ++lit;
        return lit;
    }

    CInfoCacheFixture cache;
};

TEST_F(ShopPictures, BuildingShopShowsItsGoodsTabsButtonsAndTotal)
{
    ui->CreateGameWindows();
    ui->RestoreGameWindows();
    ui->CreateCityWindow();
    ui->RestoreCityWindow();
    auto* city = dynamic_cast<CCityWindow*>(faces::Window<&ICityWindows::CityWindow>());
    ASSERT_NE(city, nullptr);
    // The zero fill ends the copied name and leaves unset fields at 0. Byte 44 holds the same 2
    // that GetBuildingWindow is asked for below, and the tax follows directly after the record.
    std::vector<uint8_t> body(BUILDING_RECORD_SIZE + 4, 0);
    const int32_t number = 31;
    const float tax = 5.0f;
    std::memcpy(body.data(), &number, 4);
    std::memcpy(body.data() + 4, "shop", 4);
    body[44] = 2;
    body[52] = 'x';
    std::memcpy(body.data() + BUILDING_RECORD_SIZE, &tax, 4);
    city->EnterBuilding(body);
    auto* shop = dynamic_cast<CShopWindow*>(city->GetBuildingWindow(2));
    ASSERT_NE(shop, nullptr);
    // The order of adding is the order of the rows, so the gun becomes the second row; the list is
    // completed by FinishShopItems before any click.
    for (const auto& record : {shop_test::Record(shop_test::kAmmo, 40, 23, 100), shop_test::Record(shop_test::kGun, 250, 0)})
        shop->AddShopItem(record);
    shop->FinishShopItems();
    const int x0 = (1024 - 720) / 2, h = 768;
    // Rows are 36 pixels high, the second spanning y 391 to 427, so the click at (672, 404) falls
    // inside it. Calling WndProc directly handles the message at once, without a message loop.
    shop->WndProc(WM_LBUTTONDOWN, 0, Point(x0 + 520, h - 400 + 36));
    shop->WndProc(WM_LBUTTONUP, 0, Point(x0 + 520, h - 400 + 36));
    // With wParam zero the key is told by its scan code alone: 3 is the 2 key, which makes the
    // count two.
    shop->WndProc(WM_KEYDOWN, 0, (3 << 16) | 1);

    // Kept whole, as the reference for the redraw after the lost device; the point checks below
    // read this same drawing.
    const std::vector<uint32_t> shown = scene.Draw([&] { city->Render(); }, kShopArtBackground);

    EXPECT_TRUE(Near(x0 + 500, h - 425, kShopArtTabs)) << "tab strip";
    EXPECT_TRUE(Near(x0 + 620, h - 413 + 30, kShopArtRow)) << "first row";
    // The differing colour shows that the click selected this row and left the first one plain.
    EXPECT_TRUE(Near(x0 + 620, h - 413 + 36 + 30, kShopArtSelectedRow)) << "the selected second row";
    EXPECT_FALSE(Near(x0 + 620, h - 413 + 72 + 30, kShopArtRow)) << "no third row";
    EXPECT_TRUE(Near(x0 + 642, h - 222, kShopArtBuy)) << "buy button, beside its words";
    EXPECT_TRUE(Near(x0 + 625, h - 212, kShopArtTotal)) << "total box";
    // The text checks ask for enough bright pixels in the right place, not for particular letters
    // or digits.
    EXPECT_GT(Lit(x0 + 481, h - 413, x0 + 560, h - 400), 10) << "the first row's name";
    EXPECT_GT(Lit(x0 + 481, h - 396 + 36, x0 + 560, h - 383 + 36), 10) << "the second row's price";
    EXPECT_GT(Lit(x0 + 645, h - 397 + 36, x0 + 680, h - 384 + 36), 3) << "the second row's count";
    EXPECT_GT(Lit(x0 + 531, h - 224, x0 + 600, h - 211), 10) << "the total of two guns with tax";
    EXPECT_GT(Lit(x0 + 650, h - 452, x0 + 720, h - 439), 10) << "the tax";
    // The window must rebuild what it released without losing its state: goods, selection and
    // count have to give an identical picture.
    shop->InvalidateDeviceObjects();
    shop->RestoreDeviceObjects();
    EXPECT_EQ(scene.Draw([&] { city->Render(); }, kShopArtBackground), shown)
        << "the same after a lost device";
    // The city window goes before the game windows, the reverse of their creation.
    ui->DeleteCityWindow();
    ui->DeleteGameWindows(0);
}
TEST_F(ShopPictures, ResupplyShopShowsItsRowsMarksAndCharges)
{
    ui->CreateGameWindows();
    ui->RestoreGameWindows();
    ui->CreateCityWindow();
    ui->RestoreCityWindow();
    auto* city = dynamic_cast<CCityWindow*>(faces::Window<&ICityWindows::CityWindow>());
    ASSERT_NE(city, nullptr);
    // Set before the building is entered, so the shop opens for a pilot 100 short of 1000 HP.
    gear.Pilot().Record().HP = 1000;
    gear.Pilot().Record().CurrentHP = 900.0f;
    std::vector<uint8_t> body(BUILDING_RECORD_SIZE + 4, 0);
    const int32_t number = 32;
    std::memcpy(body.data(), &number, 4);
    std::memcpy(body.data() + 4, "fuel", 4);
    // This byte again matches the number passed to GetBuildingWindow; the four bytes after the
    // record stay zero, so there is no tax.
    body[44] = 9;
    body[52] = 'x';
    city->EnterBuilding(body);
    auto* shop = dynamic_cast<CResupplyShopWindow*>(city->GetBuildingWindow(9));
    ASSERT_NE(shop, nullptr);
    const int x0 = (1024 - 720) / 2, h = 768;
    // The click at (482, 278) is level with the all mark checked below, not with the first row,
    // yet the first row is expected to be checked afterwards.
    shop->WndProc(WM_LBUTTONDOWN, 0, Point(x0 + 330, h - 490));
    shop->WndProc(WM_LBUTTONUP, 0, Point(x0 + 330, h - 490));

    const std::vector<uint32_t> shown = scene.Draw([&] { city->Render(); }, kShopArtBackground);

    EXPECT_TRUE(Near(x0 + 100, h - 300, 0x243444)) << "background";
    EXPECT_TRUE(Near(x0 + 60, h - 502, 0x3C5C7C)) << "title, left of its words";
    EXPECT_TRUE(Near(x0 + 293, h - 450, 0x80B0E0)) << "the first row's check box, checked";
    EXPECT_TRUE(Near(x0 + 391, h - 456, 0x40C0E0)) << "the first row's full mark";
    EXPECT_TRUE(Near(x0 + 391, h - 488, 0x40C0E0)) << "the all mark";
    // The check box and the mark are bright enough to count as lit, so the rectangle stays between
    // them, from x0 + 314 to x0 + 360.
    EXPECT_GT(Lit(x0 + 314, h - 458, x0 + 360, h - 445), 5) << "the first row's charge";
    EXPECT_GT(Lit(x0 + 296, h - 240, x0 + 340, h - 227), 5) << "the total";
    shop->InvalidateDeviceObjects();
    shop->RestoreDeviceObjects();
    EXPECT_EQ(scene.Draw([&] { city->Render(); }, kShopArtBackground), shown)
        << "the same after a lost device";
    ui->DeleteCityWindow();
    ui->DeleteGameWindows(0);
}
} // namespace

// The help panel's picture, flash and font go with a lost device and come back the same.
TEST_F(ShopPictures, HelpPanelDrawsTheSameAfterALostDevice)
{
    ui->CreateGameWindows();
    ui->RestoreGameWindows();
    auto* main = dynamic_cast<CGameMain*>(faces::Hud());
    ASSERT_NE(main, nullptr);
    gear.Pilot().Record().InfluenceType = 1;
    main->ShowHelpWindow(1);
    auto* help = dynamic_cast<CHelpWindow*>(faces::Window<&IShopWindows::HelpWindow>());
    ASSERT_NE(help, nullptr);
    help->SetHelpText("greeting\r\nfirst\r\n");
    main->SetHelpAttention(0, 1);
    // Twelve steps of 100 advance the app by 1200, with the panel ticked after each, before it is
    // expected to be shown.
    for (int frame = 0; frame < 12; ++frame)
    {
        app.StepFrame(100);
        help->Tick();
    }
    // Stops here if the panel is hidden, since two drawings without it would match and prove
    // nothing.
    ASSERT_TRUE(help->IsPanelShown(0));
    const std::vector<uint32_t> shown = scene.Draw([&] { help->Render(); }, kShopArtBackground);
    const int panelX = 1024 - 246 + 100, panelY = 768 - 227 + 50;
    ASSERT_TRUE(Near(panelX, panelY, kHelpArtPanel)) << "the panel's picture";
    help->InvalidateDeviceObjects();
    // Drawn once more while the resources are gone, because Near reads the scene's latest drawing;
    // Render also has to cope with that state.
    scene.Draw([&] { help->Render(); }, kShopArtBackground);
    EXPECT_FALSE(Near(panelX, panelY, kHelpArtPanel)) << "released with the lost device";
    help->RestoreDeviceObjects();
    // Comparing every pixel covers the text along with the panel's picture, which the single point
    // above cannot.
    EXPECT_EQ(scene.Draw([&] { help->Render(); }, kShopArtBackground), shown) << "the same after the reset";
    main->ShowHelpWindow(0);
    ui->DeleteGameWindows(0);
}
