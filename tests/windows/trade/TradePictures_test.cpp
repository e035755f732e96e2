// The trade window on the GL backend, drawn from the project's own interface art: both areas where
// the window places them at 1024 x 768, the offers' icons and counts, the names and amounts, the
// agreed form of an area and a hovered button.
#include "windows/items/ItemWindowFixture.h"

#include "data/GameData.h"
#include "support/WindowPictureTest.h"
#include "uiartwriter/UiArt.h"
#include "windows/items/ItemIconCache.h"
#include "windows/items/ItemWindow.h"
#include "windows/trade/TradeWindow.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using namespace item_test;

// Forces the top byte to 0xFF, so a 0xRRGGBB art colour can be compared with a rendered pixel:
// 0x304860 becomes 0xFF304860.
uint32_t TradeArgb(uint32_t rgb)
{
    return 0xFF000000u | rgb;
}

class TradePictures : public orv::test::WindowPictureTest<ItemWindowTest>
{
protected:
    void SetUp() override
    {
        WindowPictureTest::SetUp();
        // A skip raised in the base SetUp ends only that function, so the skipped state has to be
        // checked here before any window is set up.
        if (IsSkipped()) return;
        // The "x" is only a placeholder file name: parent_path strips it again and leaves the
        // folder the art is opened from.
        ASSERT_NO_FATAL_FAILURE(OpenInterfaceArt(std::filesystem::path(cache.ContentPath("x")).parent_path()));
        g_pD3DDevice = scene.device;
        // The item window draws the icons with the interface's icon cache, as in the game.
        icons.InitDeviceObjects();
        icons.RestoreDeviceObjects();
        items.SetGameData(&archive);
        items.InitDeviceObjects();
        items.RestoreDeviceObjects();
        // The real item window stands in for the fake one. It is a member of this fixture, so
        // TearDown has to point the face back at the fake's own window.
        fakes.items.itemWindowFace = &items;
        trade.SetGameData(&archive);
        trade.InitDeviceObjects();
        trade.RestoreDeviceObjects();
    }
    void TearDown() override
    {
        // Without a device nothing was created, so only the global and the base are cleaned up.
        // Otherwise the windows go in the reverse of the order SetUp made them, the icon cache
        // last.
        if (scene.device)
        {
            trade.InvalidateDeviceObjects();
            trade.DeleteDeviceObjects();
            fakes.items.itemWindowFace = &fakes.items.itemWindow;
            items.InvalidateDeviceObjects();
            items.DeleteDeviceObjects();
            icons.InvalidateDeviceObjects();
            icons.DeleteDeviceObjects();
        }
        g_pD3DDevice = nullptr;
        WindowPictureTest::TearDown();
    }
    void Draw()
    {
        scene.Draw([&] { trade.Render(); }, kBlack);
    }

    static constexpr uint32_t kBlack = 0xFF000000;
    CItemIconCache icons;
    CItemWindow items;
    CTradeWindow trade;
};

TEST_F(TradePictures, BothOffersShowWhereTheWindowPlacesThem)
{
    // Four bytes, so the terminating zero is copied along with the name.
    std::memcpy(gear.Pilot().Record().CharacterName, "Ace", 4);
    Put(3, kItemCard, 21, 101, 20);
    trade.OnAcceptTrade(std::span<const uint8_t>(orv::ByteWriter{}.writeFixedString("Rival", 20).write(uint32_t{77}).bytes()));
    ITEM_INSTANCE cards{};
    // One record serves both offers. Number 3 matches the stack put in the store and goes to the
    // own side (second argument 1); it is then renumbered 9 for the peer's side (0).
    cards.Kind = 21;
    cards.UniqueNumber = 3;
    cards.ItemNum = kItemCard;
    cards.CurrentCount = 12;
    trade.AddTradeItem(cards, 1);
    cards.UniqueNumber = 9;
    trade.AddTradeItem(cards, 0);
    ITEM_INSTANCE money{};
    money.Kind = 18;
    money.ItemNum = TRADE_MONEY_ITEM;
    money.CurrentCount = 123456;
    trade.AddTradeItem(money, 0);
    Draw();

    // The cast truncates, so the float constant matters: in single precision 768 * 0.5833333f
    // rounds to 448 and top is 333, while a double would give 332.99997 and so 332.
    const int top = static_cast<int>(768 * 0.5833333f - 115.0f);
    const uint32_t peer = TradeArgb(0x304860), own = TradeArgb(0x305040), card = TradeArgb(0xA04060);
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(433 + 200, top + 23 + 60), peer)) << "the peer's area";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(433 + 200, top + 144 + 60), own)) << "the own area below it";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(432, top + 100), kBlack)) << "nothing left of the areas";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(443 + 4, top + 48 + 20), card)) << "the peer's cards in cell 0";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(443 + 4, top + 170 + 20), card)) << "the own cards in cell 0";
    // Cells are 31 pixels apart, so the same spot one step to the right must still show the area's
    // own colour.
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(443 + 31 + 4, top + 170 + 20), own)) << "own cell 1 is empty";
    EXPECT_TRUE(scene.DrawnOver(443, top + 170, 443 + 30, top + 170 + 10, card)) << "the stack's count";
    EXPECT_TRUE(scene.DrawnOver(440, top + 27, 500, top + 39, peer)) << "the peer's name";
    EXPECT_TRUE(scene.DrawnOver(440, top + 148, 500, top + 160, own)) << "the own name";
    EXPECT_TRUE(scene.DrawnOver(443, top + 114, 520, top + 126, peer)) << "the peer's amount";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(560, top + 244), own)) << "no button while none is hovered";

    // The peer agrees and the pointer rests on OK.
    trade.OnTradeConfirmed(77);
    // The number 77 above is the one the accepted trade named. A mouse message packs x into the
    // low word and y into the high word, here (570, 577).
    trade.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(570, top + 244));
    Draw();
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(433 + 200, top + 23 + 60), TradeArgb(0x5878A0))) << "the locked form";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(433 + 200, top + 144 + 60), own)) << "the pilot has not agreed";
    // The OK button at (555, top + 236), its face sampled clear of its words.
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(558, top + 239), TradeArgb(uiart::Scale(0x40A060, 130)))) << "OK hovered";
}
} // namespace
