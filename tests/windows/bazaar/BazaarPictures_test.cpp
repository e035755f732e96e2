// The visited personal shop on the GL backend, drawn from the project's own interface art: the
// panel beside the inventory, the rows with their icons, names, prices and buy buttons, the
// selected row and its sum.
#include "BazaarFixture.h"

#include "data/GameData.h"
#include "support/WindowPictureTest.h"
#include "windows/bazaar/BazaarOwnerWindow.h"
#include "windows/bazaar/BazaarVisitorWindow.h"
#include "windows/items/ItemIconCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace
{
using namespace bazaar_test;

// Turns a colour written as RRGGBB into the opaque ARGB value the picture checks compare with:
// 0x1C2A36 becomes 0xFF1C2A36.
uint32_t BazaarArgb(uint32_t rgb)
{
    return 0xFF000000u | rgb;
}

class BazaarPictures : public orv::test::WindowPictureTest<BazaarTest>
{
protected:
    void SetUp() override
    {
        WindowPictureTest::SetUp();
        // A skip raised in the base's SetUp leaves only that function, so without this check a
        // skipped test would still go on to open the art.
        if (IsSkipped()) return;
        // The name x only serves to get the content folder's path back, which is what remains once
        // the last part is cut off. A fatal failure inside the helper ends the set-up here, before
        // the device is shared.
        ASSERT_NO_FATAL_FAILURE(OpenInterfaceArt(std::filesystem::path(cache.ContentPath("x")).parent_path()));
        g_pD3DDevice = scene.device;
    }
    void TearDown() override
    {
        // The global is cleared before the base tears its fixture down, so it never outlives the
        // scene whose device it points to.
        g_pD3DDevice = nullptr;
        WindowPictureTest::TearDown();
    }
};

TEST_F(BazaarPictures, AVisitedSellShopShowsItsRowsTheSelectionAndTheSum)
{
    CItemIconCache icons; // the in-game interface's, which the rows draw from
    icons.InitDeviceObjects();
    icons.RestoreDeviceObjects();
    CBazaarVisitorWindow shop(BAZAAR_TYPE_SELL, kOwnerIndex);
    shop.SetGameData(&archive);
    shop.InitDeviceObjects();
    shop.RestoreDeviceObjects();
    shop.AddSellListItem(SellRecord(kBazaarGun, 1, 5000, 0x501));
    shop.AddSellListItem(SellRecord(kBazaarPotion, 10, 30, 0x502));
    // Rows are 36 pixels high and the first begins 404 above the bottom, so 395 falls 9 pixels
    // into the first row and selects it.
    shop.WndProc(WM_LBUTTONDOWN, 0, At(500, 395));
    // The gun is a single piece, whose amount starts at 1, so selecting its row is enough for a
    // sum of 1 x 5000.
    ASSERT_EQ(shop.GetSum(), 5000);

    scene.Draw([&] { shop.Render(); });

    const int L = (1024 - 720) / 2, H = 768;
    // The tops of the two rows in picture pixels, 364 and 400.
    const int y0 = H - 404, y1 = y0 + 36;
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(L + 430, H - 440), BazaarArgb(0x1C2A36))) << "the panel at (L + 424, H - 455)";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(L + 600, H - 415), BazaarArgb(0x2C5A3C))) << "the sell shop's header";
    // The row colours are read 33 pixels down, under the name and the price, whose text ends by
    // 29, so that no letter is hit.
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(L + 560, y0 + 33), BazaarArgb(0x2E6A40))) << "the selected first row";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(L + 560, y1 + 33), BazaarArgb(0x18301E))) << "the second row";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(L + 691 + 18, y0 + 9 + 10), BazaarArgb(0x3CC85A))) << "the buy button";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(L + 703 + 24, H - 212 + 10), BazaarArgb(0x8C8CA0))) << "the exit button";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(L + 445 + 4, y0 + 4 + 20), BazaarArgb(0x606060)))
        << "the gun's icon (the fallback: item.tex has none of it)";
    // The last argument is the background the text lies on, so it has to be the selected colour in
    // the first row and the plain one in the second.
    EXPECT_TRUE(scene.DrawnOver(L + 479, y0 + 2, L + 560, y0 + 14, BazaarArgb(0x2E6A40))) << "the gun's name";
    EXPECT_TRUE(scene.DrawnOver(L + 520, y0 + 17, L + 592, y0 + 29, BazaarArgb(0x2E6A40))) << "its price";
    EXPECT_TRUE(scene.DrawnOver(L + 450, y1 + 4, L + 471, y1 + 16, BazaarArgb(0x18301E)) ||
                scene.DrawnOver(L + 455, y1 + 4, L + 470, y1 + 14, BazaarArgb(0x606060)))
        << "the potions' count over their icon";
    EXPECT_TRUE(scene.DrawnOver(L + 600, H - 210, L + 665, H - 197, BazaarArgb(0x101820))) << "the sum";
    // 20 pixels into the place a third row would take, where the panel's own ground has to show.
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(L + 560, y1 + 36 + 20), BazaarArgb(0x0E161E))) << "no third row";

    // The shop lets go of its device objects before the icon cache its rows draw from, and each is
    // invalidated before it is deleted.
    shop.InvalidateDeviceObjects();
    shop.DeleteDeviceObjects();
    icons.InvalidateDeviceObjects();
    icons.DeleteDeviceObjects();
}

TEST_F(BazaarPictures, ABuyShopsKindChooserDropsDownUnderItsRowWithTheKinds)
{
    CBazaarOwnerWindow shop(BAZAAR_TYPE_BUY);
    shop.SetGameData(&archive);
    shop.InitDeviceObjects();
    shop.RestoreDeviceObjects();
    const int L = (1024 - 720) / 2, H = 768;
    // The list's top left corner, 633 and 379, from which the points below are counted.
    const int x = L + 481, y = H - 389;
    // The press opens the list and the release over the same button leaves it open.
    shop.WndProc(WM_LBUTTONDOWN, 0, At(530, 395));
    shop.WndProc(WM_LBUTTONUP, 0, At(530, 395));
    ASSERT_EQ(shop.GetOpenChooser(), BAZAAR_CHOOSER_KIND);
    // Entries are 15 pixels high, so 2 x 15 + 7 is the middle of the third one.
    shop.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(x + 50, y + 2 * 15 + 7));

    scene.Draw([&] { shop.Render(); });

    // Eight entries end at 8 x 15 = 120, so 125 lies below the last one and shows the bare list.
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 100, y + 125), BazaarArgb(0x0A1018))) << "the list under the row";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 218, y + 20), BazaarArgb(0x8CA0B4))) << "the thumb at the top";
    // Taken at 195, to the right of the stretch where the names are looked for, so the bar is read
    // and not a letter.
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 195, y + 2 * 15 + 7), BazaarArgb(0x3A5A7A))) << "the bar under the hovered kind";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(x + 195, y + 15 + 7), BazaarArgb(0x0A1018))) << "no bar elsewhere";
    EXPECT_TRUE(scene.DrawnOver(x + 3, y + 1, x + 120, y + 13, BazaarArgb(0x0A1018))) << "the first kind's name";
    EXPECT_TRUE(scene.DrawnOver(x + 3, y + 7 * 15 + 1, x + 120, y + 7 * 15 + 13, BazaarArgb(0x0A1018))) << "the eighth";

    shop.InvalidateDeviceObjects();
    shop.DeleteDeviceObjects();
}

TEST_F(BazaarPictures, AnOwnersRowsShowOnlyTheFirstLineOfALongName)
{
    std::vector<ITEM_INFO> items = ItemSampleDefinitions();
    for (ITEM_INFO& info : items)
    {
        // The listable flag lets the gun be put on a sell list.
        info.Flags = kListableFlag;
        if (info.ItemNum == kBazaarGun) std::strcpy(info.ItemName, "练习机枪练习机枪练习机枪练习机枪");
    }
    cache.Load(COmiWriter().AddBlock(OMI_ITEM_INFO, items));
    CItemIconCache icons; // the in-game interface's, which the rows draw from
    icons.InitDeviceObjects();
    icons.RestoreDeviceObjects();
    CBazaarOwnerWindow shop(BAZAAR_TYPE_SELL);
    shop.SetGameData(&archive);
    shop.InitDeviceObjects();
    shop.RestoreDeviceObjects();
    shop.AddSellItem(Put(0x910, kBazaarGun, 0, 100));

    scene.Draw([&] { shop.Render(); });

    const int L = (1024 - 720) / 2, y0 = 768 - 404;
    // The ground is read from the picture, below the text, so the check holds whatever colour an
    // owner's row has.
    const uint32_t row = scene.Pixel(L + 560, y0 + 33);
    // 503 to 570 is the 67 pixels the name may take; the empty stretch is looked for from 572 on,
    // two pixels clear of it.
    EXPECT_TRUE(scene.DrawnOver(L + 503, y0 + 2, L + 570, y0 + 14, row)) << "the name's first line";
    EXPECT_FALSE(scene.DrawnOver(L + 572, y0 + 2, L + 670, y0 + 14, row)) << "nothing of it past 67 pixels";

    // A buy shop's row names its item under its kind, as narrow.
    CBazaarOwnerWindow buying(BAZAAR_TYPE_BUY);
    buying.SetGameData(&archive);
    buying.InitDeviceObjects();
    buying.RestoreDeviceObjects();
    // Fills the empty row that InitDeviceObjects gives a buy shop.
    buying.SetBuyRowItem(static_cast<int32_t>(kBazaarGun), 0);

    scene.Draw([&] { buying.Render(); });

    const uint32_t buyRow = scene.Pixel(L + 560, y0 + 33);
    // Again 67 pixels, 481 to 548, but 14 pixels lower than in a sell row, because the kind takes
    // the line above.
    EXPECT_TRUE(scene.DrawnOver(L + 481, y0 + 16, L + 548, y0 + 28, buyRow)) << "the item's first line";
    EXPECT_FALSE(scene.DrawnOver(L + 551, y0 + 16, L + 660, y0 + 28, buyRow)) << "nothing of it past 67 pixels";

    buying.InvalidateDeviceObjects();
    buying.DeleteDeviceObjects();
    shop.InvalidateDeviceObjects();
    shop.DeleteDeviceObjects();
    icons.InvalidateDeviceObjects();
    icons.DeleteDeviceObjects();
}
} // namespace
