// The building shop and the war-point shop in the city screen: the goods in their gear tabs, the
// prices with tax, the counts within the money, and the purchases and sales read back from the
// test server's log.
#include "ShopFixture.h"

#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "faces/ItemWindows.h"
#include "handlers/ItemOperationQueues.h"
#include "windows/hud/GameMain.h"
#include "windows/items/ItemWindow.h"
#include "windows/shops/ShopWindow.h"
#include "windows/shops/WarPointShopWindow.h"
#include "world/MyGearPreview.h"
#include "windows/items/ItemWindows.h"

#include <algorithm>

namespace
{
using namespace shop_test;
using namespace box_bytes;

// The key data of a WM_KEYDOWN for Backspace: scan code 0x0E in bits 16 to 23 and a repeat count
// of 1. The tests leave the virtual key (wParam) at 0, so the shop has to tell the key from this
// value alone.
constexpr LPARAM kBackspace = 0x000E0001;

// Keeps the tab's order, so a comparison with the result checks the sorting as well as the
// contents.
std::vector<uint32_t> Numbers(const std::vector<SHOP_ITEM>& tab)
{
    std::vector<uint32_t> numbers;
    for (const SHOP_ITEM& item : tab) numbers.push_back(item.ItemNum);
    return numbers;
}

// Adds typed counts, an item carried by the pointer and the expected purchase message to the shop
// fixture.
class BuildingShopTest : public ShopTest
{
protected:
    // Each digit is appended to the selected row's count, so "302" passes through 3 and 30. A row
    // must be selected first, and the characters must be 0 to 9 because the digit is taken as *c -
    // '0'.
    void Type(CShopWindow& shop, const char* digits)
    {
        for (const char* c = digits; *c; ++c) shop.WndProc(WM_KEYDOWN, 0, Digit(*c - '0'));
    }
    // What the pointer carries from the inventory.
    void Pick(CItem& item)
    {
        // PickUpItem is called on the concrete window, hence the cast from the interface. A failed
        // assertion here leaves only this helper, not the test that called it.
        auto* items = dynamic_cast<CItemWindow*>(faces::Window<&IItemWindows::ItemWindow>());
        ASSERT_NE(items, nullptr);
        ITEM_SLOT slot;
        slot.pItem = &item;
        items->PickUpItem(&slot, nullptr);
    }
    // The count is in single pieces, not in unit quantities: one press of plus on ammunition sold
    // by the hundred is sent as 100.
    Bytes BuyBody(uint32_t item, int32_t count) { return Message(T_FC_SHOP_BUY_ITEM, Cat({Le(kBuilding), Le(item), Le(count)})); }
};

TEST_F(BuildingShopTest, EntryAsksForTheGoodsAndTheGoodsFillTheGearTabs)
{
    CShopWindow* shop = Enter<CShopWindow>(2);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(entry, (std::vector<Bytes>{Message(T_FC_EVENT_ENTER_BUILDING_OK, Cat({Le(kBuilding), Le(int32_t{1})}))}))
        << "from the field the list is wanted in the entry answer";

    // A record is given as number, price, kind and an optional unit quantity. The gun comes twice
    // with different prices, to show that a repeat is told by its number alone.
    Goods({Record(kGun, 250, 0), Record(kAmmo, 40, 23, 100), Record(kUnknown, 5, 0), Record(kWing, 900, 1),
           Record(kGun, 1, 0)});
    const std::vector<uint32_t> tab0 = Numbers(shop->GetTab(0));
    ASSERT_EQ(tab0.size(), 3u) << "a repeated number adds nothing; an unknown item waits in tab 0";
    // Only the order of these two is checked, since the unknown item's place among them is not
    // fixed here. If the ammunition were missing, its find would give end() and the comparison
    // would fail.
    EXPECT_LT(std::find(tab0.begin(), tab0.end(), kAmmo), std::find(tab0.begin(), tab0.end(), kGun))
        << "sorted by the required level";
    // The gun is listed in all four tabs checked here, the wing in tab 2 alone.
    EXPECT_EQ(Numbers(shop->GetTab(1)), std::vector<uint32_t>{kGun});
    EXPECT_EQ(Numbers(shop->GetTab(2)), (std::vector<uint32_t>{kWing, kGun}));
    EXPECT_EQ(Numbers(shop->GetTab(3)), std::vector<uint32_t>{kGun});
    EXPECT_EQ(shop->GetCurrentTab(), 2) << "the M-type pilot's own tab";
    for (int tab = 0; tab < SHOP_TAB_COUNT; ++tab) EXPECT_TRUE(shop->HasCounts(tab)) << tab;

    // The length in front agrees with the 59 bytes that follow, so it is the record inside that is
    // too short, not the message that contradicts itself.
    app.GetHandlers().Shop().FieldSocketShopPutItem(Cat({Le(uint16_t{59}), Bytes(59, 0)}));
    EXPECT_EQ(shop->GetTab(0).size(), 3u) << "a cut record adds nothing";

    // The second argument becomes the window's tax rate. The old goods go as soon as the request
    // is made, before new ones arrive.
    city->RequestShopItems(kBuilding, 5.0f);
    EXPECT_EQ(TakeSent(1), std::vector<Bytes>{Message(T_FC_SHOP_GET_SHOP_ITEM_LIST, Le(kBuilding))})
        << "entered in the city the window asks for its goods";
    EXPECT_TRUE(shop->GetTab(2).empty()) << "the lists start again";
    EXPECT_FLOAT_EQ(shop->GetTaxRate(), 5.0f);
}

TEST_F(BuildingShopTest, PricesCarryTheTaxOfEveryCountedRow)
{
    // One row of goods, the count typed for it, and what the window must then show. Tax is put on
    // the whole row and the result cut to a whole number: 250 * 302 / 100 is 755, with 5% tax
    // 792.75, so 792. Working from the shown price of 262 would give 791. At 10% the expected
    // values are 274 and 824, one below the 275 and 825 of exact arithmetic.
    struct PRICE_CASE
    {
        uint16_t unit;
        uint32_t price;
        const char* count;
        float tax;
        int64_t total;
        int64_t shown;
        int32_t plus; // the count after the plus button: a unit quantity of 0 adds nothing
    };
    // Far more than the dearest case costs (30000000), so the limit that money sets on counts does
    // not touch the typed numbers.
    faces::Items()->SetMoney(2000000000);
    // The last row's price times count passes 2^31 before the unit quantity divides it.
    for (const PRICE_CASE& c : {PRICE_CASE{100, 250, "302", 5.0f, 792, 262, 402}, PRICE_CASE{0, 250, "3", 0.0f, 750, 250, 3},
                                PRICE_CASE{1, 250, "3", 10.0f, 824, 274, 4},
                                PRICE_CASE{100, 1000000, "3000", 0.0f, 30000000, 1000000, 3100}})
    {
        SCOPED_TRACE(testing::Message() << "unit " << c.unit << " count " << c.count << " tax " << c.tax);
        CShopWindow* shop = Enter<CShopWindow>(1, c.tax);
        ASSERT_NE(shop, nullptr);
        Goods({Record(kGun, c.price, 0, c.unit)});
        // Digits and the plus button work on the selected row, so the row is clicked before them.
        // The plus below then adds to the typed count instead of clearing it.
        shop->WndProc(WM_LBUTTONDOWN, 0, Row(0));
        Type(*shop, c.count);
        EXPECT_EQ(shop->GetTotalPrice(), c.total);
        EXPECT_EQ(shop->ShownPrice(shop->GetTab(2)[0]), c.shown);
        Press(*shop, Plus(0));
        EXPECT_EQ(shop->GetCount(2, 0), c.plus);
    }

    // Exactly the shown price of one gun with 10% tax, the smallest sum that must still buy it.
    faces::Items()->SetMoney(274);
    CShopWindow* shop = Enter<CShopWindow>(1, 10.0f);
    ASSERT_NE(shop, nullptr);
    Goods({Record(kGun, 250, 0)});
    Press(*shop, Row(0));
    // No count was entered: a selected row with a count of 0 is bought as one piece.
    Press(*shop, BuyButton());
    EXPECT_EQ(SentBeforeKeepAlive(), std::vector<Bytes>{BuyBody(kGun, 1)}) << "the shown price is enough money";
    EXPECT_TRUE(Lines().empty());
}

TEST_F(BuildingShopTest, CountsStayWithinTheMoney)
{
    // Enough for two guns at 250 (500) but not for three (750), with no tax on top.
    faces::Items()->SetMoney(600);
    CShopWindow* shop = Enter<CShopWindow>(0);
    ASSERT_NE(shop, nullptr);
    Goods({Record(kGun, 250, 0), Record(kWing, 100, 1)});
    // The wing sorts before the gun, which makes the gun row 1 in every press below.
    ASSERT_EQ(Numbers(shop->GetTab(2)), (std::vector<uint32_t>{kWing, kGun}));
    const auto count = [&] { return shop->GetCount(2, 1); };

    Press(*shop, Plus(1));
    EXPECT_EQ(count(), 0) << "the plus of another row adds, then its row is selected and the counts cleared";
    for (int press = 0; press < 3; ++press) Press(*shop, Plus(1));
    EXPECT_EQ(count(), 2) << "a third gun would cost more than the money";
    Press(*shop, Minus(1));
    EXPECT_EQ(count(), 1);
    // The digit goes behind the 1 already there. A result the money does not cover is dropped
    // whole, and the old count stays instead of being lowered to what can be paid.
    Type(*shop, "5");
    EXPECT_EQ(count(), 1) << "15 guns are too dear";
    // Backspace takes off the last digit, so 1 becomes 0 and the 2 typed next stands alone.
    shop->WndProc(WM_KEYDOWN, 0, kBackspace);
    Type(*shop, "2");
    EXPECT_EQ(count(), 2);
    shop->WndProc(WM_KEYDOWN, 0, kBackspace);
    EXPECT_EQ(count(), 0);
    Type(*shop, "2");
    // Escape arrives as a character (27) in wParam, unlike the digits and Backspace, which are
    // sent as key presses.
    shop->WndProc(WM_CHAR, 27, 0);
    EXPECT_EQ(count(), 0) << "Escape clears every count";
    Press(*shop, Plus(1));
    ASSERT_EQ(count(), 1);
    Press(*shop, CancelButton());
    EXPECT_EQ(count(), 0) << "so does the cancel button";
    Press(*shop, Plus(1));
    Press(*shop, Tab(0));
    EXPECT_EQ(shop->GetCurrentTab(), 0);
    EXPECT_EQ(count(), 0) << "a tab click clears the counts";

    // The dye shop entered in the city lists its goods like a shop, but a colour is bought once.
    CShopWindow* dye = nullptr;
    // The entry message and the goods request are each taken from the log as they occur, so that
    // later checks see only what follows them.
    city->EnterBuilding(BuildingBody(43, SHOP_BUILDING_DYE, "dye"));
    TakeSent(1);
    city->RequestShopItems(43, 0.0f);
    TakeSent(1);
    dye = dynamic_cast<CShopWindow*>(city->GetBuildingWindow(SHOP_BUILDING_DYE));
    ASSERT_NE(dye, nullptr);
    Goods({Record(kWing, 10, 1)});
    Press(*dye, Row(0));
    Press(*dye, Plus(0));
    // The colour costs 10 and the money is still 600, so it is the dye shop's own limit of one
    // that holds the count, not the price.
    Press(*dye, Plus(0));
    EXPECT_EQ(dye->GetCount(2, 0), 1);
    Type(*dye, "3");
    EXPECT_EQ(dye->GetCount(2, 0), 1) << "digit keys do nothing in the dye shop";
}

TEST_F(BuildingShopTest, ASelectedRowIsTriedOnThePreviewNotOnTheCraft)
{
    CShopWindow* shop = Enter<CShopWindow>(3);
    ASSERT_NE(shop, nullptr);
    Goods({Record(kGun, 250, 0), Record(kCashArmour, 500, 16)});
    Press(*shop, Tab(0));
    const std::vector<uint32_t> rows = Numbers(shop->GetTab(0));
    // The row is looked up instead of assumed, because its place depends on how the two goods
    // sort.
    const auto gunRow = std::find(rows.begin(), rows.end(), kGun);
    ASSERT_NE(gunRow, rows.end());
    Press(*shop, Row(static_cast<int>(gunRow - rows.begin())));
    const IItemWindows* family = faces::Items();
    ASSERT_NE(family->GetPreviewItem(2), nullptr) << "the gun goes on the preview's light-weapon mount";
    EXPECT_EQ(family->GetPreviewItem(2)->ItemNum, kGun);
    EXPECT_EQ(store.GetItemAtPosition(2), nullptr) << "the craft wears nothing new";

    // The dye shop paints the preview with the colour's number less the armour's picture.
    Put(7, kCashArmour, 16, 5);
    // The craft's own paint is set to 2, and the colour tried on gives 1, so the two checks at the
    // end can tell the preview's paint from the craft's.
    gear.m_nPaintColour = 2;
    city->EnterBuilding(BuildingBody(43, SHOP_BUILDING_DYE, "dye"));
    TakeSent(1);
    city->RequestShopItems(43, 0.0f);
    TakeSent(1);
    CShopWindow* dye = dynamic_cast<CShopWindow*>(city->GetBuildingWindow(SHOP_BUILDING_DYE));
    ASSERT_NE(dye, nullptr);
    Goods({Record(kCashArmour + 1, 10, 17)});
    Press(*dye, Row(0));
    EXPECT_EQ(gear.Preview().m_nPreviewColour, 1);
    EXPECT_EQ(gear.m_nPaintColour, 2);
}

TEST_F(BuildingShopTest, BuyingSendsEveryCountedRowAndRefusesWhatItMust)
{
    CShopWindow* shop = Enter<CShopWindow>(3);
    ASSERT_NE(shop, nullptr);
    Goods({Record(kGun, 250, 0), Record(kAmmo, 40, 23, 100), Record(kWing, 900, 1)});
    Press(*shop, Tab(0));
    // The row numbers below rest on this order: ammunition in row 0, the gun in row 1.
    ASSERT_EQ(Numbers(shop->GetTab(0)), (std::vector<uint32_t>{kAmmo, kGun}));

    Press(*shop, Row(0));
    Press(*shop, Plus(0));
    Press(*shop, BuyButton());
    EXPECT_EQ(SentBeforeKeepAlive(), std::vector<Bytes>{BuyBody(kAmmo, 100)}) << "the plus adds a unit quantity";
    EXPECT_FALSE(CanAppSendRequest()) << "the purchase waits for its answer";
    // The answer does two things: it frees the request word, and its first number replaces the
    // money as a total, not as a difference.
    app.GetHandlers().Shop().FieldSocketShopBuyItemOK(Cat({Le(int32_t{90000}), Le(int32_t{0})}));
    EXPECT_TRUE(CanAppSendRequest());
    EXPECT_EQ(faces::Items()->GetMoney(), 90000);

    shop->WndProc(WM_CHAR, 27, 0);
    Press(*shop, Row(1));
    // Eleven guns cost about 2750 of the 90000 held, so the refusal can come only from the limit
    // of ten at a time, not from the money.
    Type(*shop, "11");
    Press(*shop, BuyButton());
    // Selecting another row clears the counts, so the refused guns are not sent along with the
    // ammunition. Eleven rounds also show that a typed count need not be a multiple of the unit
    // quantity.
    Press(*shop, Row(0));
    Type(*shop, "11");
    Press(*shop, BuyButton());
    EXPECT_EQ(SentBeforeKeepAlive(), std::vector<Bytes>{BuyBody(kAmmo, 11)}) << "11 guns are refused, 11 rounds are not";
    EXPECT_EQ(Lines(), std::vector<std::string>{"相关道具一次最多购买数量为10个。"});

    // Less than one gun's price of 250: the single piece that a selected row without a count
    // stands for is checked against the money too.
    faces::Items()->SetMoney(100);
    shop->WndProc(WM_CHAR, 27, 0);
    Press(*shop, Row(1));
    Press(*shop, BuyButton());
    EXPECT_TRUE(SentBeforeKeepAlive().empty());
    EXPECT_EQ(Lines(), std::vector<std::string>{"购买道具所需要的SPI不足"});
    EXPECT_EQ(shop->GetCount(0, 1), 0);
}

TEST_F(BuildingShopTest, ASecondBuildingOfTheKindListsSellsAndBuysUnderItsOwnNumber)
{
    // The skill, war-point and cash shops ask for the second building's goods as well.
    for (const uint8_t kind : {uint8_t{14}, uint8_t{19}, uint8_t{100}})
    {
        SCOPED_TRACE(static_cast<int>(kind));
        // Gives each kind two numbers of its own, such as 64 and 264 for kind 14, so a number left
        // from an earlier round cannot pass for the right one.
        const int32_t first = 50 + kind, second = 250 + kind;
        for (const int32_t number : {first, second})
        {
            city->EnterBuilding(BuildingBody(number, kind, "shop"));
            // Entering kind 100 sends two messages, the others one. All are taken here, or the
            // next TakeSent would return an entry message in place of the goods request.
            TakeSent(kind == 100 ? 2 : 1);
        }
        city->RequestShopItems(second, 0.0f);
        EXPECT_EQ(TakeSent(1), std::vector<Bytes>{Message(T_FC_SHOP_GET_SHOP_ITEM_LIST, Le(second))});
    }

    ASSERT_NE(Enter<CShopWindow>(2), nullptr);
    constexpr int32_t kOther = 44;
    city->EnterBuilding(BuildingBody(kOther, 2, "other"));
    EXPECT_EQ(TakeSent(1), (std::vector<Bytes>{Message(T_FC_EVENT_ENTER_BUILDING_OK, Cat({Le(kOther), Le(int32_t{1})}))}));
    // The window is found by its kind, which both buildings share, so it has to follow the number
    // of the building entered last.
    auto* shop = dynamic_cast<CShopWindow*>(city->GetBuildingWindow(2));
    ASSERT_NE(shop, nullptr);
    city->RequestShopItems(kOther, 0.0f);
    EXPECT_EQ(TakeSent(1), std::vector<Bytes>{Message(T_FC_SHOP_GET_SHOP_ITEM_LIST, Le(kOther))});
    Goods({Record(kGun, 250, 0)});
    Press(*shop, Row(0));
    Press(*shop, BuyButton());
    EXPECT_EQ(SentBeforeKeepAlive(),
              std::vector<Bytes>{Message(T_FC_SHOP_BUY_ITEM, Cat({Le(kOther), Le(kGun), Le(int32_t{1})}))});
    // No answer to the purchase is played here, so the request word is freed by hand before the
    // sale.
    SetAppRequestEnable(true);
    Put(77, kOldGun, 0, POS_INVENTORY_START);
    shop->SellItem(77, 1, kOldGun);
    EXPECT_EQ(SentBeforeKeepAlive(),
              std::vector<Bytes>{Message(T_FC_SHOP_SELL_ITEM, Cat({Le(kOther), Bytes(4, 0), Le(uint64_t{77}), Le(uint8_t{0}),
                                                                  Bytes(3, 0), Le(int32_t{1})}))});
    SetAppRequestEnable(true);

    // A second dye shop sells its colours under its own number too.
    Put(7, kCashArmour, 16, 5);
    gear.m_nPaintColour = 2;
    constexpr int32_t kOtherDye = 243;
    // Both dye shops are entered and asked for goods, number 43 first, so a window that kept its
    // first number would send the colour under 43.
    for (const int32_t number : {43, kOtherDye})
    {
        city->EnterBuilding(BuildingBody(number, SHOP_BUILDING_DYE, "dye"));
        TakeSent(1);
        city->RequestShopItems(number, 0.0f);
        TakeSent(1);
    }
    auto* dye = dynamic_cast<CShopWindow*>(city->GetBuildingWindow(SHOP_BUILDING_DYE));
    ASSERT_NE(dye, nullptr);
    Goods({Record(kCashArmour + 1, 10, 17)});
    Press(*dye, Row(0));
    Press(*dye, Plus(0));
    Press(*dye, BuyButton());
    // A colour has its own message, which carries no count because it is bought once.
    EXPECT_EQ(SentBeforeKeepAlive(),
              std::vector<Bytes>{Message(T_FC_SHOP_BUY_COLOR_ITEM, Cat({Le(kOtherDye), Le(kCashArmour + 1)}))});
}

TEST_F(BuildingShopTest, AnInventoryItemDroppedOnTheListIsSoldAsTheBoxAnswers)
{
    CShopWindow* shop = Enter<CShopWindow>(4);
    ASSERT_NE(shop, nullptr);
    Goods({Record(kGun, 250, 0)});
    CItem& old = Put(77, kOldGun, 0, POS_INVENTORY_START);
    CItem& ammo = Put(78, kAmmo, 23, POS_INVENTORY_START + 1, 50);
    CItem& worn = Put(79, kGun, 0, 2);
    IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>();
    ASSERT_NE(items, nullptr);
    // The four zero bytes put the 8-byte item number at offset 8, and the three after the kind put
    // the count at offset 20, which makes 24 bytes in all.
    const auto sellBody = [](uint64_t unique, uint8_t kind, int32_t count) {
        return Message(T_FC_SHOP_SELL_ITEM,
                       Cat({Le(kBuilding), Bytes(4, 0), Le(unique), Le(kind), Bytes(3, 0), Le(count)}));
    };

    Pick(old);
    shop->WndProc(WM_LBUTTONUP, 0, Point(kX0 + 300, kH - 300));
    EXPECT_FALSE(Boxes()->HasBox(23)) << "a drop beside the list sells nothing";
    // The drop beside the list left the item on the pointer, so the same pick serves for this one.
    shop->WndProc(WM_LBUTTONUP, 0, OnList());
    EXPECT_TRUE(Boxes()->HasBox(23));
    EXPECT_EQ(items->GetPickedInventoryItem(), nullptr) << "the pointer lets go of the item";
    Answer("");
    EXPECT_EQ(SentBeforeKeepAlive(), std::vector<Bytes>{sellBody(77, 0, 1)});
    SetAppRequestEnable(true);

    Pick(ammo);
    // The click is made at (10, 10), away from the list: a right click sells wherever it falls.
    shop->WndProc(WM_RBUTTONDOWN, 0, Point(10, 10));
    ASSERT_TRUE(Boxes()->HasBox(22)) << "a right click sells too; a stack asks how many";
    // The stack holds 50, so 60 is refused without a message and the item has to be picked up
    // again. The "20_" below is read as 20.
    Answer("60_");
    Pick(ammo);
    shop->WndProc(WM_LBUTTONUP, 0, OnList());
    Answer("20_");
    EXPECT_EQ(SentBeforeKeepAlive(), std::vector<Bytes>{sellBody(78, 23, 20)}) << "more than the stack sends nothing";

    Pick(worn);
    shop->WndProc(WM_LBUTTONUP, 0, OnList());
    EXPECT_TRUE(Boxes()->HasBox(39)) << "a worn item is not for sale";
    EXPECT_FALSE(Boxes()->HasBox(23));
}

TEST_F(BuildingShopTest, AnItemDroppedWhileItemsAreMarkedAsksToSellAllMarkedItems)
{
    CShopWindow* shop = Enter<CShopWindow>(4);
    ASSERT_NE(shop, nullptr);
    Goods({Record(kGun, 250, 0)});
    CItem& first = Put(77, kOldGun, 0, POS_INVENTORY_START);
    CItem& second = Put(78, kOldGun, 0, POS_INVENTORY_START + 1);
    CItem& worn = Put(79, kGun, 0, 2);
    // Marks the two old guns for the joint sale. The worn gun stays unmarked.
    AppRequestItemMove(&first, nullptr);
    AppRequestItemMove(&second, nullptr);
    ASSERT_EQ(AppGetPendingItemCount(), 2u);
    IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>();
    ASSERT_NE(items, nullptr);
    // An earlier sale question left open, which the new one must replace instead of stacking on
    // top of it.
    Boxes()->AddMessageBox("old question", 100);

    Pick(worn);
    shop->WndProc(WM_LBUTTONUP, 0, OnList());
    EXPECT_TRUE(Boxes()->HasBox(39)) << "a worn item is refused before the marked sale";
    EXPECT_FALSE(Boxes()->HasBox(98));
    // An open box makes the shop ignore drops, as the last drop below shows, so the refusal is
    // closed first.
    Boxes()->CloseBox(39);

    Pick(first);
    EXPECT_EQ(shop->WndProc(WM_LBUTTONUP, 0, OnList()), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(items->GetPickedInventoryItem(), nullptr) << "the pointer lets go of the item";
    EXPECT_FALSE(Boxes()->HasBox(100)) << "an open sale question gives way";
    std::string question;
    Boxes()->ForEachOpenBox([&](CMessageBox& box) { question = box.GetDisplayText(); });
    // The price is the sum for both marked guns, 200 each, not for the one that was dropped.
    EXPECT_EQ(question, "要出售选择的所有道具吗? [价格: 400]");
    EXPECT_EQ(shop->WndProc(WM_LBUTTONUP, 0, OnList()), UI_MESSAGE_NOT_CONSUMED) << "the shop waits for the box";

    Boxes()->ConfirmTopBox(0);
    EXPECT_FALSE(Boxes()->HasBox(98));
    EXPECT_TRUE(app.GetHandlers().GetItemOperationQueues().IsShopQueueActive()) << "the marked items go one after the other";
}

TEST_F(BuildingShopTest, TheWarPointShopChargesWarPointsWithoutTaxInArrivalOrder)
{
    gear.Pilot().Record().UnitKind = 0x000F;
    gear.Pilot().Record().WarPoint = 1000;
    // The 10% tax is passed in on purpose: the prices below must come out as if it were 0.
    CWarPointShopWindow* shop = Enter<CWarPointShopWindow>(19, 10.0f);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(entry, (std::vector<Bytes>{Message(T_FC_EVENT_ENTER_BUILDING_OK, Cat({Le(kBuilding), Le(int32_t{1})}))}));
    // The medal's record gives a price of 0, so the 500 shown can come only from the item's
    // definition.
    Goods({Record(kGun, 7, 0), Record(kMedal, 0, 1)});
    ASSERT_EQ(Numbers(shop->GetTab(0)), (std::vector<uint32_t>{kGun, kMedal})) << "not sorted";
    EXPECT_EQ(shop->ShownPrice(shop->GetTab(0)[1]), 500) << "the definition's war-point price, untaxed";

    Press(*shop, Row(1));
    for (int press = 0; press < 3; ++press) Press(*shop, Plus(1));
    EXPECT_EQ(shop->GetCount(0, 1), 2) << "a third medal would cost more than 1000 war points";
    EXPECT_EQ(shop->GetTotalPrice(), 1000);
    Press(*shop, BuyButton());
    EXPECT_EQ(SentBeforeKeepAlive(),
              std::vector<Bytes>{Message(T_FC_SHOP_BUY_WARPOINT_ITEM, Cat({Le(kBuilding), Le(kMedal), Le(int32_t{2})}))});
    EXPECT_TRUE(CanAppSendRequest()) << "a war-point purchase leaves the request word alone";
    // The answer carries the points left, not the points spent: 1000 becomes 0.
    app.GetHandlers().Shop().FieldSocketShopBuyWarpointItemOK(Cat({Le(int32_t{0}), Le(int32_t{0})}));
    EXPECT_EQ(gear.Pilot().Record().WarPoint, 0u);

    // Escape clears the count but leaves the medal selected, so the purchase asks for one medal at
    // 500 with no points left.
    shop->WndProc(WM_CHAR, 27, 0);
    Press(*shop, BuyButton());
    EXPECT_TRUE(SentBeforeKeepAlive().empty());
    EXPECT_EQ(Lines(), std::vector<std::string>{"购买道具所需的WP不足"}) << "the selected medal, one unit of it";
}
TEST_F(BuildingShopTest, HoveringARowsIconShowsItsItemInformation)
{
    CShopWindow* shop = Enter<CShopWindow>(2);
    ASSERT_NE(shop, nullptr);
    Goods({Record(kGun, 250, 0)});
    ASSERT_NE(g_pGameMain, nullptr);
    IItemInfoWindow* info = CItemWindows::Bound()->GetItemInfoWindow(0);
    ASSERT_NE(info, nullptr);
    // Both moves are at the same height. Only the column differs, so it alone decides whether the
    // information is shown.
    shop->WndProc(WM_MOUSEMOVE, 0, Point(kX0 + 455, kH - 396));
    EXPECT_EQ(info->IsVisible(), 1) << "over the first row's icon";
    EXPECT_EQ(info->GetItem(), nullptr) << "a shop lists definitions";
    shop->WndProc(WM_MOUSEMOVE, 0, Point(kX0 + 500, kH - 396));
    EXPECT_EQ(info->IsVisible(), 0) << "right of the icons";
}
} // namespace
