// The personal shop's windows: the list's scrolling, the visitor's rows, amounts and deals, the
// owner's rows, prices, registration and the answers of the server, with every request read back
// from the test server's log.
#include "BazaarFixture.h"

#include "net/MessageTypes.h"
#include "platform/Messages.h"
#include "windows/bazaar/BazaarOwnerWindow.h"
#include "windows/bazaar/BazaarVisitorWindow.h"
#include "platform/Cursor.h"
#include "ui/ScrollTextList.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using namespace bazaar_test;
using Box = std::pair<std::string, int>;

// Adds nothing to the fixture and only gives these tests a suite name of their own.
class BazaarWindows : public BazaarTest
{
};

// Builds a whole request as Flush hands it back, the message type in little endian and then the
// body, so that expected and sent bytes can be compared in one go.
ItemBytes Message(uint16_t type, const ItemBytes& body)
{
    return ItemCat({ItemLe(type), body});
}

TEST_F(BazaarWindows, TheThumbAndTheWheelScrollSixteenRowsFiveAtATime)
{
    CBazaarVisitorWindow shop(BAZAAR_TYPE_SELL, kOwnerIndex);
    // 16 rows less the 5 in view leave 11 steps. The range is fixed and does not follow the list,
    // which is still empty here.
    EXPECT_EQ(shop.GetScrollRange(), 11);
    EXPECT_EQ(shop.ThumbToRow(143.0f), 11);
    EXPECT_EQ(shop.ThumbToRow(71.0f), 5) << "11 x 71 / 143 = 5.46, truncated";
    // 5 x 143 / 11 = 65, so turning a thumb position into a row and back does not return the same
    // position: 71 gives row 5, and row 5 gives 65.
    EXPECT_EQ(shop.RowToThumb(5), 65);

    // The wheel over the list: down to the end, where it stays.
    const WPARAM down = MAKEWPARAM(0, static_cast<WORD>(-120));
    // Twelve notches for eleven steps: the last one moves nothing and still has to be consumed.
    for (int step = 0; step < 12; ++step) EXPECT_EQ(shop.WndProc(WM_MOUSEWHEEL, down, At(500, 300)), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(shop.GetFirstRow(), 11);
    EXPECT_EQ(shop.GetThumbOffset(), 143);
    shop.WndProc(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), At(500, 300));
    EXPECT_EQ(shop.GetFirstRow(), 10);
    // 10 x 143 / 11 = 130, which is where the drag below takes hold of the thumb.
    EXPECT_EQ(shop.GetThumbOffset(), 130);

    // Dragging the thumb above its track goes to the top.
    shop.WndProc(WM_LBUTTONDOWN, 0, At(740, 403 - 130 - 5));
    // 600 lies far above the track's top at 403, so the offset has to be held at 0 instead of
    // going negative.
    shop.WndProc(WM_MOUSEMOVE, 0, At(740, 600));
    EXPECT_EQ(shop.GetFirstRow(), 0);
    EXPECT_EQ(shop.GetThumbOffset(), 0);
    // The release ends the drag, so the thumb no longer follows the pointer.
    shop.WndProc(WM_LBUTTONUP, 0, At(740, 600));

    // Controls: inside, on the edge that counts, and just outside.
    struct Case
    {
        // The meaning of a depends on the control: for a row's button it is the row's place in
        // view, for the thumb its present offset. A button at 395 - 72 is therefore hit with 2,
        // while 395 - 36 belongs to the row above and misses.
        int control, x, y, a, hit;
    } cases[] = {
        {BAZAAR_HIT_EXIT, 703, 212, 0, 1},        {BAZAAR_HIT_EXIT, 702, 212, 0, 0},
        {BAZAAR_HIT_ROW_BUTTON, 691, 395 - 72, 2, 1}, {BAZAAR_HIT_ROW_BUTTON, 691, 395 - 36, 2, 0},
        {BAZAAR_HIT_SELL_AMOUNT, 642, 387, 0, 0},  {BAZAAR_HIT_SELL_AMOUNT, 643, 380, 0, 1},
        {BAZAAR_HIT_THUMB, 740, 403 - 50, 50, 1},  {2, 500, 300, 0, 0},
    };
    // The cases count x from the band's left edge, (1024 - 720) / 2 = 152, and y upwards from the
    // bottom of the 768 pixel screen, while HitTest wants screen pixels.
    for (const Case& c : cases)
        EXPECT_EQ(shop.HitTest(152 + c.x, 768 - c.y, c.control, c.a), c.hit) << "control " << c.control << " at " << c.x;
}

TEST_F(BazaarWindows, AVisitorsRowsShowWhatTheListOffersAndAnEnchantmentSwitchesTheNameForm)
{
    CBazaarVisitorWindow shop(BAZAAR_TYPE_SELL, kOwnerIndex);
    shop.AddSellListItem(SellRecord(kBazaarGun, 1, 5000, 0x501));
    shop.AddSellListItem(SellRecord(kBazaarPotion, 10, 30, 0x502));
    // A list record has 40 bytes, so this one lacks a single byte and must not become a
    // half-filled row.
    shop.AddSellListItem(ItemBytes(39, 0)); // cut short: dropped
    ASSERT_EQ(shop.GetRows().size(), 2u);
    EXPECT_EQ(shop.GetRows()[0].Amount, 1) << "a single piece can be bought at once";
    EXPECT_EQ(shop.GetRows()[1].Amount, 0);
    EXPECT_EQ(shop.GetRows()[0].Text, " 练习机枪");
    // The row is found by the item's unique number. 0x501 is the gun and its name gets the form
    // with the codes around it; 0x999 fits no row and must leave the list alone.
    shop.AddSellListEnchant(0x501, kItemCard);
    shop.AddSellListEnchant(0x999, kItemCard);
    EXPECT_EQ(shop.GetRows()[0].Text, " \\e练习机枪\\e");

    shop.OnSellPutItemOK(ItemLe(uint64_t{0x501})); // an owner's answer falls on the base
    EXPECT_EQ(shop.GetRows().size(), 2u);

    // In a shop that buys, the rows are what the owner wants. The player holds five potions and no
    // gun, so only the first row finds an item to sell.
    CBazaarVisitorWindow wants(BAZAAR_TYPE_BUY, kOwnerIndex);
    Put(0x600, kBazaarPotion, 18, 100, 5);
    wants.AddBuyListItem(BuyRecord(77, kBazaarPotion, 12, 40));
    wants.AddBuyListItem(BuyRecord(78, kBazaarGun, 1, 900));
    ASSERT_EQ(wants.GetRows().size(), 2u);
    EXPECT_EQ(wants.GetRows()[0].OwnItem, 1);
    EXPECT_EQ(wants.GetRows()[1].OwnItem, 0) << "its sell button is disabled";
    // The entry number from the record is kept in the row, because a sale to this shop has to name
    // it.
    EXPECT_EQ(wants.GetRows()[0].BuyEntryNum, 77);
}

TEST_F(BazaarWindows, TheTypedAmountStaysWithinWhatIsOfferedAndWhatThePlayerHolds)
{
    // Typed digits are appended to the amount and the result is held to what is on offer: 2, then
    // 25, which becomes 12, for a sum of 12 x 30 = 360.
    CBazaarVisitorWindow shop(BAZAAR_TYPE_SELL, kOwnerIndex);
    shop.AddSellListItem(SellRecord(kBazaarPotion, 12, 30, 0x502));
    // Select the row, then click its amount box.
    shop.WndProc(WM_LBUTTONDOWN, 0, At(500, 395));
    shop.WndProc(WM_LBUTTONDOWN, 0, At(660, 380));
    EXPECT_EQ(shop.GetEditField(), 2);
    for (int digit : {2, 5}) shop.WndProc(WM_KEYDOWN, 0, Key(digit));
    EXPECT_EQ(shop.GetRows()[0].Amount, 12);
    EXPECT_EQ(shop.GetSum(), 360);
    // Backspace takes the last digit of the held amount, so 12 becomes 1. The typed 25 is
    // forgotten, or 2 would be left.
    shop.WndProc(WM_KEYDOWN, 0, BAZAAR_BACKSPACE_LPARAM);
    EXPECT_EQ(shop.GetRows()[0].Amount, 1);
    EXPECT_EQ(shop.GetSum(), 30);
    shop.WndProc(WM_LBUTTONDOWN, 0, At(10, 10));
    EXPECT_EQ(shop.GetSelectedRow(), -1);
    EXPECT_EQ(shop.GetSum(), 30) << "a press off the rows keeps the last sum";

    // Here two limits apply, the 12 the owner wants and the 5 the player holds, and the smaller
    // one wins over the typed 9.
    CBazaarVisitorWindow wants(BAZAAR_TYPE_BUY, kOwnerIndex);
    Put(0x600, kBazaarPotion, 18, 100, 5);
    wants.AddBuyListItem(BuyRecord(77, kBazaarPotion, 12, 40));
    wants.WndProc(WM_LBUTTONDOWN, 0, At(500, 395));
    wants.WndProc(WM_LBUTTONDOWN, 0, At(650, 380));
    wants.WndProc(WM_KEYDOWN, 0, Key(9));
    EXPECT_EQ(wants.GetRows()[0].Amount, 5) << "no more than the player's own stack";
}

TEST_F(BazaarWindows, DealsAreRefusedWithoutAnAmountOrAnOwnItemAndAskedBeforeTheyAreSent)
{
    CBazaarVisitorWindow shop(BAZAAR_TYPE_SELL, kOwnerIndex);
    shop.AddSellListItem(SellRecord(kBazaarPotion, 10, 30, 0x502));
    shop.AddSellListItem(SellRecord(kBazaarGun, 1, 5000, 0x501));
    // No row has been pressed yet, so the request has nothing to work on and not even a message
    // appears.
    shop.RequestDeal(1);
    EXPECT_TRUE(Boxes().empty()) << "nothing without a selection";
    shop.WndProc(WM_LBUTTONDOWN, 0, At(500, 395));
    shop.RequestDeal(0);
    // Ten potions start with an amount of 0, hence the request for a number. Boxes hands over what
    // has opened since its last call, so each check sees only the boxes of its own step.
    EXPECT_EQ(Boxes(), (std::vector<Box>{{"请输入数量", 39}}));
    // The press selects the second row, and the release over its button asks for the deal. The gun
    // is a single piece with an amount of 1 from the start, so the question comes at once.
    shop.WndProc(WM_LBUTTONDOWN, 0, At(500, 395 - 36));
    shop.WndProc(WM_LBUTTONUP, 0, At(700, 395 - 36 - 5)); // the row's buy button
    EXPECT_EQ(Boxes(), (std::vector<Box>{{"要购买练习机枪道具吗?", 94}}));

    CBazaarVisitorWindow wants(BAZAAR_TYPE_BUY, kOwnerIndex);
    // No gun was put into the player's store, so the amount typed below is not enough for a deal.
    wants.AddBuyListItem(BuyRecord(78, kBazaarGun, 1, 900));
    wants.WndProc(WM_LBUTTONDOWN, 0, At(500, 395));
    wants.WndProc(WM_LBUTTONDOWN, 0, At(650, 380));
    wants.WndProc(WM_KEYDOWN, 0, Key(1));
    wants.RequestDeal(0);
    EXPECT_EQ(Boxes(), (std::vector<Box>{{"没有相关道具", 39}}));
    wants.RequestDeal(1);
    // Flush covers everything since the test began, so this also shows that the question about
    // buying the gun sent nothing before it was answered.
    EXPECT_TRUE(Flush().empty()) << "nothing is sent without an own item of that number";
}

TEST_F(BazaarWindows, BuyingFromAndSellingToAShopSendTheDealsAndTheAnswersUpdateTheRows)
{
    CBazaarVisitorWindow shop(BAZAAR_TYPE_SELL, kOwnerIndex);
    shop.AddSellListItem(SellRecord(kBazaarPotion, 10, 30, 0x502));
    shop.WndProc(WM_LBUTTONDOWN, 0, At(500, 395));
    shop.WndProc(WM_LBUTTONDOWN, 0, At(660, 380));
    shop.WndProc(WM_KEYDOWN, 0, Key(4));
    shop.ConfirmDeal(1); // the question box's answer
    // The gun the player will sell. Its number 0x700 has to turn up in the request, next to the
    // owner's entry 78.
    Put(0x700, kBazaarGun, 0, 101);
    CBazaarVisitorWindow wants(BAZAAR_TYPE_BUY, kOwnerIndex);
    wants.AddBuyListItem(BuyRecord(78, kBazaarGun, 2, 900));
    wants.WndProc(WM_LBUTTONDOWN, 0, At(500, 395));
    wants.WndProc(WM_LBUTTONDOWN, 0, At(650, 380));
    wants.WndProc(WM_KEYDOWN, 0, Key(1));
    wants.ConfirmDeal(1);
    shop.RequestItemList();
    // Both deals share one body: the owner's index, the entry number, the item's unique number and
    // the amount. Buying leaves the entry at 0 and names the owner's item; selling names the entry
    // and the player's own item.
    EXPECT_EQ(Flush(), (std::vector<ItemBytes>{
                           Message(T_FC_BAZAAR_SELL_BUY_ITEM, Deal(kOwnerIndex, 0, 0x502, 4)),
                           Message(T_FC_BAZAAR_BUY_SELL_ITEM, Deal(kOwnerIndex, 78, 0x700, 1)),
                           Message(T_FC_BAZAAR_SELL_REQUEST_ITEMLIST, ItemLe(kOwnerIndex)),
                       }));

    // 10 - 4 leaves 6, and the chosen amount of 4 still fits and stays.
    shop.OnSellBuyItemOK(Deal(kOwnerIndex, 0, 0x502, 4));
    EXPECT_EQ(shop.GetRows()[0].Count, 6);
    EXPECT_EQ(shop.GetRows()[0].Amount, 4);
    // 6 - 5 leaves 1, less than the chosen 4, so the amount has to come down with the count.
    shop.OnSellBuyItemOK(Deal(kOwnerIndex, 0, 0x502, 5));
    EXPECT_EQ(shop.GetRows()[0].Amount, 1) << "lowered to what is left";
    EXPECT_FALSE(shop.IsCloseRequested());
    // The last piece goes, and with it the row. As it was the only row, the window asks to be
    // closed.
    shop.OnSellBuyItemOK(Deal(kOwnerIndex, 0, 0x502, 1));
    EXPECT_TRUE(shop.GetRows().empty());
    EXPECT_TRUE(shop.IsCloseRequested()) << "an emptied shop closes on the next tick";
    EXPECT_EQ(Lines(), std::vector<std::string>{"结束个人商店"});

    // The answer carries no item number, so the row is found by entry 78 alone. One of the two
    // guns is still wanted, but unlike in the sell shop the amount falls back to 0.
    wants.OnBuySellItemOK(Deal(kOwnerIndex, 78, 0, 1));
    EXPECT_EQ(wants.GetRows()[0].Count, 1);
    EXPECT_EQ(wants.GetRows()[0].Amount, 0);
}

TEST_F(BazaarWindows, EscapeLeavesAVisitedShop)
{
    CBazaarVisitorWindow shop(BAZAAR_TYPE_SELL, kOwnerIndex);
    // The lParam of a plain Escape press: a repeat count of 1 in the low word and scan code 1
    // above it. The window only notes the wish to close.
    shop.WndProc(WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    EXPECT_TRUE(shop.IsCloseRequested());
}

TEST_F(BazaarWindows, AnOwnersItemIsRefusedForEachReasonInTheOrderOfTheChecks)
{
    CBazaarOwnerWindow shop(BAZAAR_TYPE_SELL);
    CItem& worn = Put(1, kItemArmour, 16, 5);
    CItem& gun = Put(2, kBazaarGun, 0, 100);
    CItem& bare = Put(3, kBazaarBare, 16, 101);
    CItem& potion = Put(4, kBazaarPotion, 18, 102, 10);
    // The order matters. The gun becomes a row that is never registered, and the three calls after
    // it all meet that open row. The repeated gun and the bare item still get their own messages,
    // so those checks come first, and only the potion is told to finish the registration.
    shop.AddSellItem(worn);
    shop.AddSellItem(gun);
    shop.AddSellItem(gun);
    shop.AddSellItem(bare);
    shop.AddSellItem(potion);
    EXPECT_EQ(Boxes(), (std::vector<Box>{{"安装的道具无法出售", 39}, {"等记录在目录", 39}, {"无法记录的道具", 39},
                                         {"请完成道具记录", 39}}));
    ASSERT_EQ(shop.GetRows().size(), 1u);
    for (int i = 0; i < 15; ++i)
    {
        // The last row is marked as registered by hand, without a server answer, because an open
        // row would refuse the next item. Fifteen rounds after the first gun fill all 16 rows.
        shop.Row(static_cast<int>(shop.GetRows().size()) - 1).Registered = 1;
        shop.AddSellItem(Put(100 + static_cast<uint64_t>(i), kBazaarGun, 0, 110 + i));
    }
    // With the last row registered too, the full list is the only reason left to refuse the
    // seventeenth item.
    shop.Row(15).Registered = 1;
    shop.AddSellItem(Put(200, kBazaarGun, 0, 130));
    EXPECT_EQ(Boxes().back(), (Box{"无法再记录", 39}));
    EXPECT_EQ(shop.GetRows().size(), 16u);
    EXPECT_EQ(shop.GetFirstRow(), 11) << "the list follows its last row";
}

TEST_F(BazaarWindows, PricesAndCountsStayWithinTwoBillionAndTheStack)
{
    // Each case sets a price and a count, types digits into one field and names the values and
    // boxes that must follow. 199999999 and a 9 give 1999999999, just under two billion; a second
    // 9 goes over, so the price stops at the limit with a message. The third case multiplies: 3 x
    // 100000000 passes, 30 x 100000000 does not, and the digit is refused. Holding the count to
    // the stack's 12 first would have let it pass, so the limit is checked before the stack. The
    // last case meets only the stack, silently.
    struct Case
    {
        int32_t price, count;
        int field;
        std::vector<int> digits;
        int32_t wantPrice, wantCount;
        std::vector<Box> boxes;
    } cases[] = {
        {199999999, 1, BAZAAR_EDIT_PRICE, {9}, 1999999999, 1, {}},
        {199999999, 1, BAZAAR_EDIT_PRICE, {9, 9}, 2000000000, 1, {{"超过SPI的最大有效数量.(最大有效数量 20亿)", 39}}},
        {100000000, 0, BAZAAR_EDIT_COUNT, {3, 0}, 100000000, 3, {{"超过SPI的最大有效数量.(最大有效数量 20亿)", 39}}},
        {10, 0, BAZAAR_EDIT_COUNT, {5, 0}, 10, 12, {}},
    };
    for (const Case& c : cases)
    {
        CBazaarOwnerWindow shop(BAZAAR_TYPE_SELL);
        shop.AddSellItem(Put(9, kBazaarPotion, 18, 100, 12));
        shop.SelectRow(0);
        shop.Row(0).Price = c.price;
        shop.Row(0).Count = c.count;
        shop.SetEditField(c.field);
        // Throws away whatever the preparation opened, so that only the boxes of the typed digits
        // are compared.
        Boxes();
        for (int digit : c.digits) shop.TypeDigit(Key(digit));
        EXPECT_EQ(shop.GetRows()[0].Price, c.wantPrice) << c.price;
        EXPECT_EQ(shop.GetRows()[0].Count, c.wantCount) << c.price;
        EXPECT_EQ(Boxes(), c.boxes) << c.price;
        // The next case puts an item of the same unique number into the store again.
        store.DeleteItem(9);
    }
}

TEST_F(BazaarWindows, ASellShopRegistersStartsSellsAndGivesBackWhatIsLeft)
{
    CBazaarOwnerWindow shop(BAZAAR_TYPE_SELL);
    CItem& potion = Put(0x900, kBazaarPotion, 18, 100, 10);
    shop.AddSellItem(potion);
    shop.SelectRow(0);
    // The row has no price yet, so the registration stops at a message and no request goes out.
    shop.SendPutItem();
    EXPECT_EQ(Boxes(), (std::vector<Box>{{"请输入价格", 39}}));
    shop.Row(0).Price = 25;
    shop.Row(0).Count = 3;
    // This button does send the registration; it is the single put request found in the log below.
    shop.OnButton(3);
    shop.SendStart();
    shop.SetTitle("A");
    // One letter is as little use as none: a title needs at least two. The title is checked before
    // the rows, as no row is registered at this point and the message is still about the name.
    shop.SendStart();
    EXPECT_EQ(Boxes(), (std::vector<Box>{{"没有商店名称或者不足2个字", 39}, {"没有商店名称或者不足2个字", 39}}));
    shop.OnSellPutItemOK(ItemLe(uint64_t{0x900}));
    // The stack is reduced by the server's answer: 10 - 3 = 7. The running total becomes 3 x 25 =
    // 75 with it.
    EXPECT_EQ(store.FindItemByUID(0x900)->CurrentCount, 7) << "the stack gives up the listed three";
    EXPECT_EQ(shop.GetRunningTotal(), 75);
    shop.SetTitle("Cheap potions");
    shop.OnButton(1);
    // The title always travels as 32 bytes, filled up with zeros behind its 13 letters.
    ItemBytes title(32, 0);
    std::memcpy(title.data(), "Cheap potions", 13);
    EXPECT_EQ(Flush(), (std::vector<ItemBytes>{
                           Message(T_FC_BAZAAR_SELL_PUT_ITEM, ItemCat({ItemLe(uint64_t{0x900}), ItemLe(3), ItemLe(25)})),
                           Message(T_FC_BAZAAR_SELL_START, title),
                       }));

    shop.OnStartOK();
    EXPECT_TRUE(shop.IsRunning());
    EXPECT_EQ(shop.GetStartState(), BAZAAR_BUTTON_DISABLED);
    // Changes nothing: a sale only counts when its buyer is found in the scene.
    shop.OnSellBuyItemOK(Deal(0x777, 0, 0x900, 2)); // a buyer the scene does not know
    EXPECT_EQ(shop.GetRows()[0].Count, 3);
    // 3 - 2 leaves one potion and a running total of 1 x 25.
    shop.OnSellBuyItemOK(Deal(kBuyerIndex, 0, 0x900, 2));
    EXPECT_EQ(shop.GetRows()[0].Count, 1);
    EXPECT_EQ(shop.GetRunningTotal(), 25);
    EXPECT_EQ(shop.GetShopItemCount(0x900), 1);
    EXPECT_EQ(shop.FindShopItem(0x900), shop.GetRows()[0].Item.get());
    EXPECT_GE(shop.GetLogLineCount(), 3) << "the opening and the sale, whose line breaks";

    shop.OnSellCancelItemOK(ItemLe(uint64_t{0x900}));
    EXPECT_TRUE(shop.GetRows().empty());
    // The 7 kept in the inventory and the 1 unsold come together again; the two sold ones are
    // gone.
    EXPECT_EQ(store.FindItemByUID(0x900)->CurrentCount, 8);
}

// An answer naming a row the window does not have changes no row and leaves the running total as
// the last answer left it (an edited row's total counts at the next answer), yet frees the next
// request; a buy withdrawal recomputes the total whatever it names.
TEST_F(BazaarWindows, AnAnswerForARowTheWindowDoesNotHaveOnlyFreesTheNextRequest)
{
    using Answer = void (CBazaarOwnerWindow::*)(std::span<const uint8_t>);
    // One answer that fits no row, the kind of shop it is sent to and the running total that must
    // stand afterwards.
    struct CASE
    {
        const char* name;
        int kind;
        Answer answer;
        ItemBytes body;
        int32_t total;
    };
    // None of the bodies fits a row: no item is numbered 0x999, no row wants the bare item, and
    // the only entry given out is 31, not 99.
    const CASE cases[] = {
        {"sell registration", BAZAAR_TYPE_SELL, &CBazaarOwnerWindow::OnSellPutItemOK, ItemLe(uint64_t{0x999}), 75},
        {"sell withdrawal", BAZAAR_TYPE_SELL, &CBazaarOwnerWindow::OnSellCancelItemOK, ItemLe(uint64_t{0x999}), 75},
        {"buy registration", BAZAAR_TYPE_BUY, &CBazaarOwnerWindow::OnBuyPutItemOK, ItemCat({ItemLe(kBazaarBare), ItemLe(32)}), 75},
        {"buy withdrawal", BAZAAR_TYPE_BUY, &CBazaarOwnerWindow::OnBuyCancelItemOK, ItemLe(99), 75 + 40},
    };
    fakes.items.SetMoney(100000);
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.name);
        CBazaarOwnerWindow shop(c.kind);
        const bool sell = c.kind == BAZAAR_TYPE_SELL;
        // One row of 3 at 25 registered, then a second row priced at 40 and not yet registered.
        if (sell)
            shop.AddSellItem(Put(0x900, kBazaarPotion, 18, 100, 10));
        else
        {
            // Only a buy shop needs this here, because it creates the empty row that SetBuyRowItem
            // fills. The matching DeleteDeviceObjects at the end of the round is for the same kind
            // alone.
            shop.InitDeviceObjects();
            shop.SetBuyRowItem(static_cast<int32_t>(kBazaarPotion), 18);
        }
        shop.SelectRow(0);
        shop.Row(0).Price = 25;
        shop.Row(0).Count = 3;
        shop.SendPutItem();
        if (sell)
        {
            // The first row has to be registered before the second item is added, or the open row
            // would refuse it.
            shop.OnSellPutItemOK(ItemLe(uint64_t{0x900}));
            shop.AddSellItem(Put(0x901, kBazaarGun, 0, 101));
        }
        else
        {
            shop.OnBuyPutItemOK(ItemCat({ItemLe(kBazaarPotion), ItemLe(31)}));
            // Goes into the new empty row that the registration answer has just added.
            shop.SetBuyRowItem(static_cast<int32_t>(kBazaarGun), 0);
        }
        ASSERT_EQ(shop.GetRunningTotal(), 75);
        ASSERT_EQ(shop.GetRows().size(), 2u);
        // Written straight into the row, so the running total still says 75. Only the buy
        // withdrawal adds the rows up again, 3 x 25 + 1 x 40 = 115.
        shop.Row(1).Price = 40;
        // Requests are blocked as if one were waiting for its answer, so the check further down
        // can only pass if the answer itself lifts the block.
        SetAppRequestEnable(false);

        (shop.*c.answer)(c.body);
        EXPECT_EQ(shop.GetRows().size(), 2u);
        EXPECT_EQ(shop.GetRows()[0].Registered, 1);
        EXPECT_EQ(shop.GetRows()[1].Registered, 0);
        EXPECT_EQ(shop.GetRunningTotal(), c.total);
        EXPECT_TRUE(GetAppRequestEnable()) << "the answer frees the next request";
        if (!sell) shop.DeleteDeviceObjects();
        // The rounds reuse the same unique numbers, so the store, the request log and the boxes
        // are emptied before the next one.
        for (const uint64_t unique : {0x900, 0x901}) store.DeleteItem(unique);
        Flush();
        Boxes();
    }
}

TEST_F(BazaarWindows, AWeaponComesBackWholeWhenItsRowIsWithdrawnOrTheShopCloses)
{
    for (const bool closed : {false, true})
    {
        // Made with new so that the window can be destroyed before the store is looked at: what
        // came back must not depend on the shop still existing.
        auto* shop = new CBazaarOwnerWindow(BAZAAR_TYPE_SELL);
        CItem& gun = Put(0x901, kBazaarGun, 0, 100);
        // Each field gets a value of its own, so a lost or swapped one shows in the byte
        // comparison.
        gun.Value24 = 24, gun.Value28 = 28, gun.Value44 = 44, gun.Value56 = 56;
        gun.ColorItemNum = 7009901, gun.ShapeItemNum = 7001001, gun.Value68 = 90.5f;
        gun.FirstTime.Set(2026, 3, 1, 12, 0, 0);
        gun.SecondTime.Set(2026, 4, 1, 12, 30, 0);
        gun.AddEnchant(kItemCard);
        // Copied while the gun is still in the store. The answer to the registration takes it out,
        // and from then on the reference is not used any more.
        const ITEM_INSTANCE before = gun.GetRecord();
        shop->AddSellItem(gun);
        shop->SelectRow(0);
        shop->Row(0).Price = 100;
        shop->SendPutItem();
        shop->OnSellPutItemOK(ItemLe(uint64_t{0x901}));
        EXPECT_EQ(store.FindItemByUID(0x901), nullptr);
        // Two ways back to the inventory, closing the shop and withdrawing the row, must give the
        // same result.
        if (closed)
            shop->DeleteDeviceObjects();
        else
            shop->OnSellCancelItemOK(ItemLe(uint64_t{0x901}));
        delete shop;
        const CItem* back = store.FindItemByUID(0x901);
        ASSERT_NE(back, nullptr) << (closed ? "closed" : "withdrawn");
        ITEM_INSTANCE after = back->GetRecord();
        // The gun may return to another slot, so its place is the one field left out of the
        // comparison.
        after.ItemWindowIndex = before.ItemWindowIndex;
        EXPECT_EQ(std::memcmp(&after, &before, sizeof(after)), 0) << "every field and both dates";
        EXPECT_EQ(back->Value68, 90.5f) << "the running time";
        EXPECT_EQ(back->GetEnchantCount(), 1);
        store.DeleteItem(0x901);
    }
}

TEST_F(BazaarWindows, ABuyShopStartsWithoutItsEmptyRowOnlyOnceARowIsRegistered)
{
    fakes.items.SetMoney(100000);
    CBazaarOwnerWindow shop(BAZAAR_TYPE_BUY);
    shop.InitDeviceObjects();
    // The empty row to be filled, which a buy shop has from the start.
    ASSERT_EQ(shop.GetRows().size(), 1u);
    shop.SetTitle("Buying");
    // The title is long enough this time, so what stops the start is that no row is registered.
    shop.SendStart();
    EXPECT_EQ(Boxes(), (std::vector<Box>{{"没有相关道具", 39}}));
    shop.FillChooserList(1);
    ASSERT_FALSE(shop.GetKindChoices().empty());
    // The choices are sorted by their text, as plain strings.
    EXPECT_TRUE(std::is_sorted(shop.GetKindChoices().begin(), shop.GetKindChoices().end(),
                               [](const BAZAAR_CHOICE& a, const BAZAAR_CHOICE& b) { return a.Text < b.Text; }));
    shop.SetBuyRowItem(static_cast<int32_t>(kBazaarPotion), 18);
    shop.SelectRow(0);
    shop.Row(0).Count = 4;
    shop.Row(0).Price = 50;
    shop.SendPutItem();
    // The answer pairs the wanted item with entry number 31. The row keeps that number, and the
    // withdrawal below has to name it.
    shop.OnBuyPutItemOK(ItemCat({ItemLe(kBazaarPotion), ItemLe(31)}));
    ASSERT_EQ(shop.GetRows().size(), 2u) << "a new empty row to fill";
    // A countable item may be wanted in one row only, so the new empty row must not take the
    // potion a second time.
    shop.SetBuyRowItem(static_cast<int32_t>(kBazaarPotion), 18);
    EXPECT_EQ(Boxes(), (std::vector<Box>{{"数量道具无法重复记录", 39}}));
    // Starting drops the unfilled row, so just the registered one remains.
    shop.SendStart();
    EXPECT_EQ(shop.GetRows().size(), 1u);
    ItemBytes title(32, 0);
    std::memcpy(title.data(), "Buying", 6);
    // A buy registration names the kind of item, the count and the price. It has no unique number,
    // as the owner does not hold the item yet.
    EXPECT_EQ(Flush(), (std::vector<ItemBytes>{
                           Message(T_FC_BAZAAR_BUY_PUT_ITEM, ItemCat({ItemLe(kBazaarPotion), ItemLe(4), ItemLe(50)})),
                           Message(T_FC_BAZAAR_BUY_START, title),
                       }));
    shop.SelectRow(0);
    shop.SendCancelItem();
    EXPECT_EQ(Flush(), (std::vector<ItemBytes>{Message(T_FC_BAZAAR_BUY_CANCEL_ITEM, ItemLe(31))}));
    shop.OnBuyCancelItemOK(ItemLe(31));
    EXPECT_TRUE(shop.GetRows().empty());
    shop.DeleteDeviceObjects();
}

TEST_F(BazaarWindows, ABuyRowTakesItsKindAndItemFromTheChooserLists)
{
    CBazaarOwnerWindow shop(BAZAAR_TYPE_BUY);
    shop.InitDeviceObjects();
    // No archive here: the lists get the size of their background picture by hand.
    for (CScrollTextList* list : {shop.GetKindChooser(), shop.GetItemChooser()}) list->SetBackgroundSize(226, 130);
    const LPARAM kindButton = At(530, 395), itemButton = At(530, 381);
    // Press and release at the same point, since the window acts on both messages.
    const auto press = [&](LPARAM at)
    {
        shop.WndProc(WM_LBUTTONDOWN, 0, at);
        shop.WndProc(WM_LBUTTONUP, 0, at);
    };
    // Presses the entry of that key in the open list, wheeling it into view first.
    const auto choose = [&](CScrollTextList& list, int32_t key)
    {
        // Looks the entry up by its key, because its place depends on how the list was sorted.
        int index = -1;
        for (size_t i = 0; i < list.Entries().size(); ++i)
            if (list.Entries()[i].nValue == key) index = static_cast<int>(i);
        // A failed assertion leaves only this lambda; the test goes on with the checks after the
        // call.
        ASSERT_GE(index, 0) << key;
        const int x = list.GetX(), y = list.GetY();
        SetCursorPos(x + 50, y + 5); // the wheel reads the pointer itself
        // Eight entries are in view, so the entry can be pressed once its index is below the first
        // one plus 8. An unconsumed wheel message fails the assertion and so ends the loop.
        while (index >= list.GetFirstRow() + 8)
            ASSERT_EQ(shop.WndProc(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0), UI_MESSAGE_CONSUMED);
        // The middle of the entry: with 2 as the first in view, index 9 is the eighth line, 7 x 15
        // + 7 = 112 pixels down.
        const LPARAM row = MAKELPARAM(x + 50, y + 15 * (index - list.GetFirstRow()) + 7);
        shop.WndProc(WM_LBUTTONDOWN, 0, row);
        EXPECT_EQ(list.GetHoverRow(), index) << "the press marks the entry";
        shop.WndProc(WM_LBUTTONUP, 0, row);
    };

    shop.WndProc(WM_MOUSEMOVE, 0, kindButton);
    EXPECT_EQ(shop.GetKindButtonState(0), BAZAAR_CHOOSER_BUTTON_HOVER);
    EXPECT_EQ(shop.GetItemButtonState(0), BAZAAR_CHOOSER_BUTTON_NORMAL);
    press(itemButton);
    EXPECT_EQ(shop.GetOpenChooser(), BAZAAR_CHOOSER_NONE) << "no item list before a kind is chosen";

    shop.WndProc(WM_LBUTTONDOWN, 0, kindButton);
    EXPECT_EQ(shop.GetKindButtonState(0), BAZAAR_CHOOSER_BUTTON_PRESSED);
    ASSERT_EQ(shop.GetOpenChooser(), BAZAAR_CHOOSER_KIND);
    CScrollTextList& kinds = *shop.GetKindChooser();
    EXPECT_EQ(kinds.GetX(), 152 + 481);
    EXPECT_EQ(kinds.GetY(), 768 - 389) << "the list drops down under the row's kind button";
    ASSERT_EQ(kinds.Entries().size(), shop.GetKindChoices().size());
    // The list opened on the press, so the release over the button must neither choose an entry
    // nor close it.
    shop.WndProc(WM_LBUTTONUP, 0, kindButton);
    choose(kinds, 18);
    EXPECT_EQ(shop.GetOpenChooser(), BAZAAR_CHOOSER_NONE) << "choosing a kind closes the list";
    const CScrollTextList& items = *shop.GetItemChooser();
    ASSERT_EQ(items.Entries().size(), 3u) << "the listable items of that kind";

    press(itemButton);
    ASSERT_EQ(shop.GetOpenChooser(), BAZAAR_CHOOSER_ITEM);
    // 14 pixels below the kind list's 389, as the item button sits 14 pixels below the kind
    // button.
    EXPECT_EQ(shop.GetItemChooser()->GetY(), 768 - 375);
    choose(*shop.GetItemChooser(), static_cast<int32_t>(kBazaarPotion));
    EXPECT_EQ(shop.GetOpenChooser(), BAZAAR_CHOOSER_NONE);
    ASSERT_NE(shop.GetRows()[0].Item, nullptr);
    EXPECT_EQ(shop.GetRows()[0].Item->ItemNum, kBazaarPotion);
    EXPECT_EQ(shop.GetRows()[0].Item->Kind, 18);
    press(itemButton);
    ASSERT_EQ(shop.GetOpenChooser(), BAZAAR_CHOOSER_ITEM);
    choose(*shop.GetItemChooser(), static_cast<int32_t>(kBazaarPotion));
    EXPECT_TRUE(Boxes().empty()) << "the row's own countable item chosen again is no repeat";
    EXPECT_GE(shop.GetItemChooser()->GetClickedRow(), 0) << "and the choice stays marked";

    shop.WndProc(WM_LBUTTONDOWN, 0, kindButton);
    ASSERT_EQ(shop.GetOpenChooser(), BAZAAR_CHOOSER_KIND);
    shop.WndProc(WM_LBUTTONDOWN, 0, At(10, 10));
    EXPECT_EQ(shop.GetOpenChooser(), BAZAAR_CHOOSER_NONE) << "a press outside closes the list";
    EXPECT_EQ(shop.GetRows()[0].Item->ItemNum, kBazaarPotion) << "and changes nothing";
    shop.DeleteDeviceObjects();
}

TEST_F(BazaarWindows, TheTitleIsTypedIntoItsBoxAndHoldsAtMost31Bytes)
{
    CBazaarOwnerWindow shop(BAZAAR_TYPE_SELL);
    AppClearChatInput();
    const LPARAM titleBox = At(500, 200);
    shop.WndProc(WM_CHAR, 'x', 0);
    EXPECT_STREQ(shop.GetTitle(), "") << "keys reach the title only while it is edited";
    EXPECT_EQ(shop.WndProc(WM_LBUTTONDOWN, 0, titleBox), UI_MESSAGE_CONSUMED);
    ASSERT_EQ(shop.GetEditField(), BAZAAR_EDIT_TITLE);

    // 31 letters and the closing zero fill the 32 bytes a title has in the start request.
    for (int i = 0; i < 31; ++i) shop.WndProc(WM_CHAR, 'a', 0);
    EXPECT_EQ(std::string(shop.GetTitle()), std::string(31, 'a'));
    shop.WndProc(WM_CHAR, 'b', 0);
    EXPECT_EQ(std::string(shop.GetTitle()), std::string(31, 'a')) << "a 32nd byte is not taken";
    shop.WndProc(WM_CHAR, '\b', 0); // the Backspace the window pressed
    // Two Backspaces leave 30 letters, not 29: the first goes with the refused b and only the
    // second removes an a.
    shop.WndProc(WM_CHAR, '\b', 0);
    EXPECT_EQ(std::string(shop.GetTitle()), std::string(30, 'a'));

    // A press on the title box that leaves a selected row goes on with the typed title.
    shop.AddSellItem(Put(0x905, kBazaarPotion, 18, 100, 10));
    shop.SelectRow(0);
    // The press drops the row's selection and turns to the title again without emptying it, so the
    // c below lands behind the 30 letters.
    shop.WndProc(WM_LBUTTONDOWN, 0, titleBox);
    EXPECT_EQ(shop.GetSelectedRow(), -1);
    shop.WndProc(WM_CHAR, 'c', 0);
    EXPECT_EQ(std::string(shop.GetTitle()), std::string(30, 'a') + "c");

    shop.WndProc(WM_LBUTTONDOWN, 0, At(10, 10));
    EXPECT_STREQ(shop.GetTitle(), "") << "a press elsewhere empties the title";
    // The press elsewhere also ended the editing, so the letter goes nowhere.
    shop.WndProc(WM_CHAR, 'z', 0);
    EXPECT_STREQ(shop.GetTitle(), "");
}

TEST_F(BazaarWindows, PressesSelectRowsOnlyWithNothingAtThePointerAndARunningShopsStopButtonKeepsItsLook)
{
    CBazaarOwnerWindow shop(BAZAAR_TYPE_SELL);
    shop.AddSellItem(Put(0x906, kBazaarPotion, 18, 100, 10));
    const LPARAM row = At(500, 390), price = At(640, 395), stop = At(730, 200);
    shop.WndProc(WM_LBUTTONDOWN, 0, row);
    EXPECT_EQ(shop.GetSelectedRow(), 0);
    shop.WndProc(WM_LBUTTONDOWN, 0, price);
    EXPECT_EQ(shop.GetEditField(), BAZAAR_EDIT_PRICE);
    EXPECT_TRUE(app.IsTextInputActive()) << "a sell shop's fields want the input method";
    // The faked interface now reports an item at the pointer, as while one is being dragged to the
    // list. It is set back below so that the later presses act normally.
    SetFaceAnswer("IHudWindows::HasItemAtCursor", TRUE);
    shop.WndProc(WM_LBUTTONDOWN, 0, row);
    // The row selected before is let go as well, so the press leaves no selection at all.
    EXPECT_EQ(shop.GetSelectedRow(), -1) << "a press with an item at the pointer selects nothing";
    SetFaceAnswer("IHudWindows::HasItemAtCursor", FALSE);

    shop.WndProc(WM_MOUSEMOVE, 0, stop);
    EXPECT_EQ(shop.GetStopState(), BAZAAR_BUTTON_HOVER);
    // The shop starts while the pointer rests on the stop button, so the hover look has to be
    // taken back here and not wait for the next move.
    shop.OnStartOK();
    EXPECT_EQ(shop.GetStopState(), BAZAAR_BUTTON_NORMAL);
    shop.WndProc(WM_MOUSEMOVE, 0, stop);
    EXPECT_EQ(shop.GetStopState(), BAZAAR_BUTTON_NORMAL) << "a running shop shows no hover";
    shop.WndProc(WM_LBUTTONDOWN, 0, stop);
    // Only the hover is suppressed; a running shop's stop button still answers a press.
    EXPECT_EQ(shop.GetStopState(), BAZAAR_BUTTON_PRESSED);

    CBazaarOwnerWindow buying(BAZAAR_TYPE_BUY);
    buying.InitDeviceObjects();
    buying.SetBuyRowItem(static_cast<int32_t>(kBazaarPotion), 18);
    buying.SelectRow(0);
    // A buy row has its price field lower than a sell row, at 380 where the press above used 395.
    buying.WndProc(WM_LBUTTONDOWN, 0, At(640, 380));
    EXPECT_EQ(buying.GetEditField(), BAZAAR_EDIT_PRICE);
    EXPECT_FALSE(app.IsTextInputActive()) << "a buy shop's fields take digits without it";
    buying.DeleteDeviceObjects();
}
} // namespace
