// The consignment shop against the scripted test server's log: its four lists as the server fills
// them, the tabs, the scroll step, buying and cancelling by list kind, and the checks of an item
// dropped for registration.
#include "windows/items/ItemWindowFixture.h"

#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "windows/trade/ConsignmentShopWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace
{
using namespace item_test;

// The first word of a list request is this value for the own list, kind 0; for a category it is 0
// and the second word names the category.
constexpr uint32_t kAuctionOwn = 0x11223344;

// Builds one list entry as the server sends it, 136 bytes: the kind at 0, the seller's name in 20
// bytes and 3 of padding, the 96-byte item record at 24, the price at 120, then two more numbers
// and 4 bytes of padding. The 11 and 12 are fillers that no test here reads back.
ItemBytes AuctionEntryBody(uint8_t kind, uint64_t unique, uint32_t number, int32_t price)
{
    ITEM_INSTANCE record{};
    record.UniqueNumber = unique;
    record.ItemNum = number;
    record.CurrentCount = 1;
    orv::ByteWriter entry;
    entry.write(kind).writeFixedString("Seller", 20).pad(3).writeBytes(&record, 96);
    entry.write(price).write(int32_t{11}).write(int32_t{12}).pad(4);
    return entry.release();
}

// Gives the expected bytes of a request as the log holds them, a 16-bit type followed by 32-bit
// words, so a list request is 10 bytes long and a buy request 6.
ItemBytes AuctionRequest(uint16_t type, std::initializer_list<uint32_t> words)
{
    orv::ByteWriter body;
    body.write(type);
    for (uint32_t word : words) body.write(word);
    return body.release();
}

class ConsignmentTest : public ItemWindowTest
{
protected:
    // The window's pointer positions are relative to x0 = (1024 - 720) / 2 and the height 768.
    static constexpr int x0 = 152, H = 768;
    // Hands the press and the release straight to the window at the same point, so no message loop
    // is needed. What the window returns is not looked at here.
    void Click(int x, int y)
    {
        shop.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(x, y));
        shop.WndProc(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    CConsignmentShopWindow shop;
};

TEST_F(ConsignmentTest, EntriesAreFiledByListKindAndTabsAskForTheirLists)
{
    shop.OpenOwnList();
    shop.AddItem(AuctionEntryBody(0, 0x0000000300000005, kItemGun, 5000));
    shop.AddItem(AuctionEntryBody(7, 0x0000000300000006, kItemArmour, 700));
    shop.AddItem(ItemBytes(100, 0)); // short: dropped
    EXPECT_EQ(shop.GetEntryCount(0), 1u);
    EXPECT_EQ(shop.GetEntryCount(3), 1u) << "an unknown list kind files under category 3";
    EXPECT_EQ(shop.GetEntry(0, 0)->Price, 5000);
    EXPECT_EQ(shop.GetEntry(0, 0)->Text, "Seller");

    orv::ByteWriter enchant;
    // The unique number at offset 8 picks the entry and the item number at offset 20 is the
    // enchantment. The number must equal that of the gun filed above for its count to become 1.
    enchant.write(uint8_t{0}).pad(7).write(uint64_t{0x0000000300000005}).pad(4).write(int32_t{kItemCard});
    shop.PutEnchant(enchant.bytes());
    EXPECT_EQ(shop.GetEntry(0, 0)->Item->GetEnchantCount(), 1);

    struct TAB
    {
        int x;
        int listKind;
    };
    // The leftmost tab is category 1, the rightmost the own list; the same tab again asks nothing.
    for (const TAB& tab : {TAB{x0 + 250, 1}, TAB{x0 + 250, 1}, TAB{x0 + 250 + 47 * 2, 3}, TAB{x0 + 250 + 47 * 3, 0}})
    {
        Click(tab.x, H - 415);
        EXPECT_EQ(shop.GetListKind(), tab.listKind) << tab.x;
    }
    // The armour counted under category 3 above went away with the click on that tab, and nothing
    // was added after it.
    EXPECT_EQ(shop.GetEntryCount(3), 0u) << "a tab's list is emptied before it is asked for";
    // Four requests stand for one opening and four clicks: the opening asks for the own list, and
    // the second click on category 1 adds none.
    EXPECT_EQ(Flush(), (std::vector<ItemBytes>{AuctionRequest(T_FC_AUCTION_GET_ITEM_LIST, {kAuctionOwn, 0}),
                                               AuctionRequest(T_FC_AUCTION_GET_ITEM_LIST, {0, 1}),
                                               AuctionRequest(T_FC_AUCTION_GET_ITEM_LIST, {0, 3}),
                                               AuctionRequest(T_FC_AUCTION_GET_ITEM_LIST, {kAuctionOwn, 0})}));
}

// The registration question and the sale-count box hold the window still; the price prompt and
// the cancel question do not.
TEST_F(ConsignmentTest, TheRegistrationAndSaleCountBoxesHoldTheWindow)
{
    for (const auto& [box, holds] : {std::pair{24, true}, std::pair{22, true}, std::pair{47, false}, std::pair{25, false}})
    {
        // A box that does not hold the window lets the click move it to category 1, so each pass
        // has to start from the own list again.
        shop.SelectListKind(0);
        const std::string open = "IMessageBoxes::HasBox(" + std::to_string(box) + ")";
        // The scripted answer belongs to the call text with this box number in it. It is set back
        // to 0 at the end of the pass, or box 24 would still hold the window when 47 and 25 are
        // tried.
        SetFaceAnswer(open, 1);
        Click(x0 + 250, H - 415);
        EXPECT_EQ(shop.GetListKind(), holds ? 0 : 1) << "box " << box;
        SetFaceAnswer(open, 0);
    }
}

TEST_F(ConsignmentTest, BuyingAndCancellingHangOnTheListKind)
{
    shop.OpenOwnList();
    shop.AddItem(AuctionEntryBody(0, 0x0000000300000005, kItemGun, 5000));
    // Drops the request made by the opening, so that the last check sees only what came after it.
    Flush();
    const int buyX = x0 + 370, cancelX = x0 + 410, row0 = H - 390, buttons = H - 207;

    Click(x0 + 300, row0);
    ASSERT_EQ(shop.GetSelectedRow(), 0);
    // On the own list buying is refused with a line and cancelling opens question 25 with the
    // item's name. Under a category it is the other way round: buying sends a request and
    // cancelling gives a line.
    Click(buyX, buttons);
    Click(cancelX, buttons);
    EXPECT_EQ(Lines(), std::vector<std::string>{"现在的位置不能出售道具"});
    EXPECT_EQ(FaceCallCount(TakeFaceCallTexts(), "IMessageBoxes::AddMessageBox(练习机枪要取消登录寄卖商店吗?, 25, 5, 0, 0, 0, 0, )"), 1);

    shop.SelectListKind(1);
    shop.AddItem(AuctionEntryBody(1, 0x0000000400000008, kItemArmour, 700));
    Click(buyX, buttons); // nothing selected: nothing sent
    Click(x0 + 300, row0);
    Click(buyX, buttons);
    Click(cancelX, buttons);
    EXPECT_EQ(Lines().back(), "现在的位置不能删除拍卖的道具");
    // The buy request carries the low 32 bits of the unique number: 0x0000000400000008 goes out as
    // 8.
    EXPECT_EQ(Flush(), (std::vector<ItemBytes>{AuctionRequest(T_FC_AUCTION_GET_ITEM_LIST, {0, 1}),
                                               AuctionRequest(T_FC_AUCTION_BUY_ITEM, {8})}));
}

TEST_F(ConsignmentTest, AnIconShowsItsItemOnlyUnderThePointerAndAnEmptyRowIsSelectedToo)
{
    shop.OpenOwnList();
    shop.AddItem(AuctionEntryBody(0, 5, kItemGun, 5000));
    TakeFaceCalls();
    // The point is 152 + 270 = 422 and 768 - 390 = 378, the very numbers the tooltip call must
    // carry.
    shop.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(x0 + 270, H - 390));
    EXPECT_EQ(FaceCallCount(TakeFaceCallTexts(), "IItemWindow::ShowItemToolTip(1, 422, 378)"), 1) << "over the icon";
    shop.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(x0 + 320, H - 390));
    EXPECT_EQ(FaceCallCount(TakeFaceCallTexts(), "IItemWindow::ShowItemToolTip(0, 0, 0)"), 1) << "right of the icons";
    // Rows are 36 pixels high, so this is the second row, while the list has one entry.
    Click(x0 + 300, H - 390 + 36);
    EXPECT_EQ(shop.GetSelectedRow(), 1);
    Click(x0 + 370, H - 207);
    EXPECT_EQ(Lines(), std::vector<std::string>{"现在的位置不能出售道具"}) << "a row is selected";
}

TEST_F(ConsignmentTest, TheScrollStepDividesTheTrackByTheListSize)
{
    struct CASE
    {
        // The step is 121 divided by the entry count, 121 / 3 = 40, but 121 for an empty list and
        // at least 1 for 200 entries. The last row is 121 divided by that step: 1, 3 and 121.
        int entries, step, lastRow;
    };
    for (const CASE& c : {CASE{0, 121, 1}, CASE{3, 40, 3}, CASE{200, 1, 121}})
    {
        shop.ResetLists();
        for (int i = 0; i < c.entries; ++i) shop.AddItem(AuctionEntryBody(0, 100 + i, kItemGun, 1));
        EXPECT_EQ(shop.ScrollStep(), c.step) << c.entries;
        // 200 turns are more than the highest last row, 121, so each case runs into its limit.
        for (int turn = 0; turn < 200; ++turn)
            shop.WndProc(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint32_t>(-120) << 16), MAKELPARAM(x0 + 300, H - 300));
        EXPECT_EQ(shop.GetFirstRow(), c.lastRow) << c.entries;
        shop.WndProc(WM_MOUSEWHEEL, static_cast<WPARAM>(120u << 16), MAKELPARAM(x0 + 300, H - 300));
        EXPECT_EQ(shop.GetFirstRow(), c.lastRow - 1) << "the wheel forward goes back a row";
    }
    EXPECT_EQ(shop.WndProc(WM_MOUSEWHEEL, static_cast<WPARAM>(120u << 16), MAKELPARAM(x0 + 100, H - 300)),
              UI_MESSAGE_NOT_CONSUMED)
        << "outside the rows";
}

TEST_F(ConsignmentTest, ADroppedItemIsCheckedBeforeTheRegistrationQuestion)
{
    // Place 2, unlike the places from 100 up, makes the gun count as fitted, which is refused with
    // box 39.
    CItem& worn = Put(1, kItemGun, 0, 2);
    CItem& cards = Put(2, kItemCard, 21, 100, 3);
    CItem& armour = Put(3, kItemArmour, 16, 101);
    CItem& unknown = Put(4, 7999999, 16, 102);
    struct DROP
    {
        CItem* item;
        int listKind;
        const char* line; // or the box
    };
    // The cards are dropped under category 1 and still get the line about their kind, so that
    // check comes before the one for the own list. The armour comes twice, so only the list kind
    // decides between its refusal and the question.
    const DROP drops[] = {
        {&worn, 0, "box 39"},
        {&cards, 1, "对不起，这个道具不能寄卖"},
        {&armour, 1, "只能在登录到寄卖商店后才能出售道具"},
        {&unknown, 0, "正在从服务器接收信息…请重试"},
        {&armour, 0, "box 24"},
    };
    for (const DROP& drop : drops)
    {
        shop.SelectListKind(drop.listKind);
        SetFaceAnswer("IItemWindow::GetPickedInventoryItem", drop.item);
        shop.WndProc(WM_LBUTTONUP, 0, MAKELPARAM(x0 + 300, H - 300));
        const std::vector<std::string> lines = Lines();
        const std::vector<std::string> calls = TakeFaceCallTexts();
        if (std::string(drop.line) == "box 39")
            EXPECT_EQ(FaceCallCount(calls, "IMessageBoxes::AddMessageBox(已经安装的道具不能出售, 39, 0, 0, 0, 0, 0, )"), 1);
        else if (std::string(drop.line) == "box 24")
            EXPECT_EQ(FaceCallCount(calls, "IMessageBoxes::AddMessageBox(练习装甲请问要放到寄卖商店吗?, 24, 3, 0, 0, 0, 0, )"), 1);
        else
            EXPECT_EQ(lines.empty() ? "" : lines.back(), drop.line);
        // The drag ends once whether the item was refused or the question was asked.
        EXPECT_EQ(FaceCallCount(calls, "IItemWindow::EndItemDrag"), 1) << drop.line;
    }
}
} // namespace
