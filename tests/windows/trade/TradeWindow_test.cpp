// The trade window against the scripted test server's log: the requests it sends, the offers it
// takes out of the item store and gives back, the money it moves, and the refusal of a second
// requester while a trade runs.
#include "windows/items/ItemWindowFixture.h"

#include "net/MessageTypes.h"
#include "interface/Interface.h"
#include "platform/ByteReader.h"
#include "windows/trade/TradeWindow.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using namespace item_test;

constexpr uint32_t kTradeOwn = 0x11223344;
constexpr uint32_t kTradePeer = 77;
constexpr uint64_t kTradeCards = 0x0000000100000003;
constexpr uint64_t kTradeGun = 0x0000000100000002;
constexpr uint64_t kTradeMoneyUnique = 0x0000000100000001;

// Every field not passed in stays zero, as in a server answer that names only the item and its
// count. Tests can therefore tell which values came from the store instead.
ITEM_INSTANCE TradeRecord(uint8_t kind, uint64_t unique, uint32_t number, int32_t count)
{
    ITEM_INSTANCE record{};
    record.Kind = kind;
    record.UniqueNumber = unique;
    record.ItemNum = number;
    record.CurrentCount = count;
    return record;
}

// Builds the 24-byte body shared by a trade request and its acceptance: a name field fixed at 20
// bytes, then the 32-bit character number.
ItemBytes TradeNameAndNumber(const char* name, uint32_t number)
{
    orv::ByteWriter body;
    body.writeFixedString(name, 20).write(number);
    return body.release();
}

// Lays out a whole item message of 26 bytes: the 2-byte type, then a 24-byte body. The four pad
// bytes after the character put the 64-bit unique number at body offset 8, with the item number at
// 16 and the count at 20.
ItemBytes TradeTransfer(uint16_t type, uint32_t character, uint64_t unique, uint32_t number, int32_t count)
{
    orv::ByteWriter body;
    body.write(type).write(character).pad(4).write(unique).write(number).write(count);
    return body.release();
}

class TradeWindowTest : public ItemWindowTest
{
protected:
    void SetUp() override
    {
        ItemWindowTest::SetUp();
        std::memcpy(gear.Pilot().Record().CharacterName, "Ace", 4);
        fakes.items.SetMoney(1000);
        fakes.items.SetMoneyUniqueNumber(kTradeMoneyUnique);
        // Discards the face calls recorded so far, so that a test reads only the ones it causes
        // itself.
        TakeFaceCalls();
    }
    // Answers -1 for an item the store no longer holds, which keeps "gone" apart from a stack
    // whose count is zero.
    int32_t StoreCount(uint64_t unique) const
    {
        const CItem* item = store.FindItemByUID(unique);
        return item ? item->CurrentCount : -1;
    }
    // The peer accepted the pilot's request.
    void Trading()
    {
        trade.OnAcceptTrade(TradeNameAndNumber("Rival", kTradePeer));
        ASSERT_TRUE(trade.IsTrading());
        ASSERT_EQ(trade.GetPeerNumber(), kTradePeer);
    }
    CTradeWindow trade;
};

// Follows one stack of 20 through three confirmed counts and a cancellation. After each step the
// offered part and the part left in the store must add up to 20.
TEST_F(TradeWindowTest, OfferedStackCountsMoveBetweenStoreAndListAndCancellationPutsTheStackBack)
{
    Put(kTradeCards, kItemCard, 21, 101, 20);
    Trading();
    struct OFFER
    {
        int32_t offered, inStore;
    };
    // The server confirms each count the pilot put in: a new count replaces the old one.
    for (const OFFER& step : {OFFER{5, 15}, OFFER{8, 12}, OFFER{20, -1}})
    {
        // Each confirmed count is absolute, so the earlier offer goes back before the new one is
        // taken. For the second step that is 15 + 5 - 8 = 12, where plain subtraction would leave
        // 7. The third takes all 20, and the store drops the item instead of keeping it at zero.
        trade.AddTradeItem(TradeRecord(21, kTradeCards, kItemCard, step.offered), 1);
        ASSERT_EQ(trade.GetOwnItemCount(), 1u) << step.offered;
        EXPECT_EQ(trade.GetOwnItem(0)->CurrentCount, step.offered);
        EXPECT_EQ(StoreCount(kTradeCards), step.inStore) << "offered " << step.offered;
    }
    ASSERT_NE(trade.FindOwnOffer(kTradeCards), nullptr);
    EXPECT_EQ(trade.FindOwnOffer(kTradeCards)->CurrentCount, 20) << "what a trade's count change gives back";

    trade.ReturnItems();
    EXPECT_EQ(StoreCount(kTradeCards), 20);
    // The returned stack also needs a real inventory position, not just its count.
    EXPECT_GE(store.FindItemByUID(kTradeCards)->ItemWindowIndex, POS_INVENTORY_START);
    EXPECT_EQ(trade.GetOwnItemCount(), 0u);
    EXPECT_FALSE(trade.IsTrading());
}

// The offer must keep the store's full record, because the server's answer carries too little to
// rebuild the gun from. Any field lost on the way out or back shows up in the byte comparison.
TEST_F(TradeWindowTest, ACancelledOfferComesBackAsTheStoreHeldIt)
{
    CItem& gun = Put(kTradeGun, kItemGun, 0, 104);
    // Distinct non-zero values, so a field that was dropped or swapped cannot pass for its
    // default.
    gun.Value24 = 24, gun.Value56 = 56, gun.Value68 = 90.5f, gun.ColorItemNum = 7009901;
    gun.FirstTime.Set(2026, 3, 1, 12, 0, 0);
    gun.SecondTime.Set(2026, 4, 1, 12, 0, 0);
    // Copied by value before the offer, since the gun leaves the store and the reference to it
    // must not be used after that.
    const ITEM_INSTANCE before = gun.GetRecord();
    Trading();
    // The server's answer names the item and its count; the rest is the store's.
    trade.AddTradeItem(TradeRecord(0, kTradeGun, kItemGun, 1), 1);
    ASSERT_EQ(store.FindItemByUID(kTradeGun), nullptr);
    trade.ReturnItems();
    const CItem* back = store.FindItemByUID(kTradeGun);
    ASSERT_NE(back, nullptr);
    ITEM_INSTANCE after = back->GetRecord();
    // The gun may come back to a different slot, so the position is evened out before the
    // remaining bytes are compared.
    after.ItemWindowIndex = before.ItemWindowIndex;
    EXPECT_EQ(std::memcmp(&after, &before, sizeof(after)), 0);
    EXPECT_EQ(back->Value68, 90.5f);
}

// Runs the same offers to both possible ends. The money leaves the inventory as soon as the offer
// is confirmed, so completion keeps the 900 that is left and cancellation restores the full 1000.
TEST_F(TradeWindowTest, MoneyOffersReplaceEachOtherAndOnlyCancellationReturnsThem)
{
    struct CASE
    {
        bool cancel;
        int64_t moneyAfter;
    };
    for (const CASE& end : {CASE{true, 1000}, CASE{false, 900}})
    {
        Put(kTradeGun, kItemGun, 0, 100);
        fakes.items.SetMoney(1000);
        Trading();
        trade.AddTradeItem(TradeRecord(18, kTradeMoneyUnique, TRADE_MONEY_ITEM, 300), 1);
        EXPECT_EQ(fakes.items.GetMoney(), 700);
        // The first 300 goes back before the 100 is taken: 700 + 300 - 100 = 900. Adding the
        // offers up would leave 600.
        trade.AddTradeItem(TradeRecord(18, kTradeMoneyUnique, TRADE_MONEY_ITEM, 100), 1);
        EXPECT_EQ(fakes.items.GetMoney(), 900) << "the second amount replaces the first";
        EXPECT_EQ(trade.GetOwnMoney(), 100);
        trade.AddTradeItem(TradeRecord(0, kTradeGun, kItemGun, 1), 1);
        EXPECT_EQ(store.FindItemByUID(kTradeGun), nullptr) << "a single item leaves the store while offered";
        // The peer's money is only listed. The pilot's own amount must not change with it, which
        // the totals at the end confirm.
        trade.AddTradeItem(TradeRecord(18, 5, TRADE_MONEY_ITEM, 2500), 0);
        EXPECT_EQ(trade.GetPeerMoney(), 2500);
        if (end.cancel)
        {
            trade.ReturnItems();
            EXPECT_NE(store.FindItemByUID(kTradeGun), nullptr) << "cancellation gives the gun back";
        }
        else
        {
            // Completion clears both lists without returning anything to the store or the purse,
            // unlike ReturnItems.
            trade.OnTradeOk();
            EXPECT_EQ(store.FindItemByUID(kTradeGun), nullptr) << "the server's item messages change the store";
        }
        EXPECT_EQ(fakes.items.GetMoney(), end.moneyAfter) << (end.cancel ? "cancelled" : "completed");
        EXPECT_EQ(trade.GetOwnMoney(), 0);
        EXPECT_EQ(trade.GetPeerMoney(), 0);
        EXPECT_EQ(trade.GetOwnItemCount() + trade.GetPeerItemCount(), 0u);
        EXPECT_FALSE(trade.IsTrading());
        EXPECT_STREQ(trade.GetPeerName(), "");
    }
}

// Peer offers are matched by unique number, so a repeated number updates its entry. The second
// count of 9 replaces the 4 and does not make 13.
TEST_F(TradeWindowTest, PeerOffersUpdateByUniqueNumberTakeTheirEnchantmentsAndAreAllKept)
{
    Trading();
    trade.AddTradeItem(TradeRecord(21, 500, kItemCard, 4), 0);
    trade.AddTradeItem(TradeRecord(21, 500, kItemCard, 9), 0);
    ASSERT_EQ(trade.GetPeerItemCount(), 1u);
    EXPECT_EQ(trade.GetPeerItem(0)->CurrentCount, 9);
    trade.AddTradeItem(TradeRecord(0, 501, kItemGun, 1), 0);
    // The body carries an item number but no unique number to say which offer it belongs to. The
    // test expects it on the offer added last, the gun at index 1.
    trade.AddItemEnchant(ItemLe(int32_t{kItemCard}));
    EXPECT_EQ(const_cast<CItem*>(trade.GetPeerItem(1))->GetEnchantCount(), 1) << "the enchantment follows its offer";
    EXPECT_EQ(const_cast<CItem*>(trade.GetPeerItem(0))->GetEnchantCount(), 0);
    // Numbers 502 to 519 are 18 more offers, which with the two already listed makes 20.
    for (uint64_t unique = 502; unique < 520; ++unique) trade.AddTradeItem(TradeRecord(0, unique, kItemGun, 1), 0);
    EXPECT_EQ(trade.GetPeerItemCount(), 20u) << "the grid draws twelve; the list keeps them all";
    EXPECT_EQ(trade.FindOwnOffer(500), nullptr) << "the peer's offers are not the pilot's";
}

// The grid's cell count limits what is drawn, not what is held. With two offers more than there
// are cells, the last two must still be found and still return, or the pilot would lose them on a
// cancelled trade.
TEST_F(TradeWindowTest, OwnOffersPastTwelveStayListedAndComeBackOnCancellation)
{
    Trading();
    constexpr uint64_t kFirst = 200;
    constexpr int kOffers = TRADE_GRID_CELLS + 2;
    for (int i = 0; i < kOffers; ++i) Put(kFirst + i, kItemGun, 0, POS_INVENTORY_START + i);
    for (int i = 0; i < kOffers; ++i) trade.AddTradeItem(TradeRecord(0, kFirst + i, kItemGun, 1), 1);
    ASSERT_EQ(trade.GetOwnItemCount(), static_cast<size_t>(kOffers));
    for (int i = 0; i < kOffers; ++i)
    {
        EXPECT_EQ(store.FindItemByUID(kFirst + i), nullptr) << i;
        EXPECT_NE(trade.FindOwnOffer(kFirst + i), nullptr) << "offer " << i + 1 << " is listed";
    }
    trade.ReturnItems();
    for (int i = 0; i < kOffers; ++i) EXPECT_NE(store.FindItemByUID(kFirst + i), nullptr) << "offer " << i + 1 << " came back";
}

// Drives each outgoing message once and compares the whole log in order. A call that must stay
// silent is proved by its absence from that list.
TEST_F(TradeWindowTest, RequestsAnswersAndOffersReachTheServerWithTheirBodies)
{
    Put(kTradeCards, kItemCard, 21, 101, 20);
    Put(kTradeGun, kItemGun, 0, 100);

    // Asked by a pilot while idle: the 30-second question; asked by a second one while trading: refused.
    trade.OnRequestTrade(TradeNameAndNumber("Rival", kTradePeer));
    const std::vector<std::string> asked = TakeFaceCallTexts();
    EXPECT_EQ(FaceCallCount(asked, "IMessageBoxes::AddTimedMessageBox(要Rival交易吗?, 18, 30, \\r%d秒后消失\\w, 0, 0, 0, 0)"),
              1);
    CInterface ui; // its letter hot keys were off: the trade turns them on
    ui.SetFullInterface(0);
    // No number is passed in: the acceptance goes to 77, remembered from the request above.
    trade.AcceptTrade();
    EXPECT_EQ(ui.IsFullInterface(), 1);
    // The refusal has to carry the newcomer's number, 88, while 77 stays the peer of the running
    // trade.
    trade.OnRequestTrade(TradeNameAndNumber("Third", 88));
    EXPECT_EQ(trade.GetPeerNumber(), kTradePeer) << "the running trade keeps its peer";
    EXPECT_STREQ(trade.GetPeerName(), "Rival");

    // The money and a part of the stack through the amount box, the gun whole.
    trade.PutItem(400);
    // With no stack waiting for a count, PutItem takes the amount as money, and the inventory was
    // given 1000.
    trade.PutItem(1001); // more than the inventory holds: nothing is sent
    // A zero amount leaves no message either, so the log goes straight from the 400 to the OK.
    trade.SendTransItem(0);
    trade.ConfirmTrade();
    trade.SendCancelTrade();
    trade.SendRequestTrade("Rival");

    orv::ByteWriter request;
    request.write(uint16_t{T_FC_TRADE_REQUEST_TRADE}).writeFixedString("Rival", 20);
    EXPECT_EQ(Flush(), (std::vector<ItemBytes>{
                           ItemCat({ItemLe(uint16_t{T_FC_TRADE_ACCEPT_TRADE}), ItemLe(kTradePeer)}),
                           ItemCat({ItemLe(uint16_t{T_FC_TRADE_REJECT_TRADE}), ItemLe(uint32_t{88})}),
                           TradeTransfer(T_FC_TRADE_TRANS_ITEM, kTradeOwn, kTradeMoneyUnique, TRADE_MONEY_ITEM, 400),
                           ItemCat({ItemLe(uint16_t{T_FC_TRADE_OK_TRADE}), ItemLe(kTradeOwn)}),
                           ItemCat({ItemLe(uint16_t{T_FC_TRADE_CANCEL_TRADE}), ItemLe(kTradePeer)}),
                           request.release(),
                       }));

    // A refusal names the requester and forgets the peer.
    trade.SetPeerNumber(99);
    // The number set just before is the one the refusal is sent to; afterwards it is back at 0,
    // which stands for no peer.
    trade.SendRejectTrade();
    EXPECT_EQ(Flush(), (std::vector<ItemBytes>{ItemCat({ItemLe(uint16_t{T_FC_TRADE_REJECT_TRADE}), ItemLe(uint32_t{99})})}));
    EXPECT_FALSE(trade.IsTrading());
    EXPECT_EQ(trade.GetPeerNumber(), 0u);
}

// The drop position alone decides whether an item is offered. A single item is sent at once with
// count 1, while a stack is held as the pending item until PutItem supplies its count.
TEST_F(TradeWindowTest, ItemsDroppedOnTheOwnGridAreOfferedWholeOrThroughTheCountBox)
{
    CItem& cards = Put(kTradeCards, kItemCard, 21, 101, 20);
    CItem& gun = Put(kTradeGun, kItemGun, 0, 100);
    Trading();
    const int top = static_cast<int>(768 * 0.5833333f - 115.0f);
    struct DROP
    {
        CItem* item;
        int x, y;
        bool offered;
    };
    // With top at 333 the accepted drops land at y 508 and 553. The refused ones are at y 433,
    // inside the peer's area, and at x 640, past the last column.
    const DROP drops[] = {
        {&gun, 450, top + 175, true},    // the own grid's first cell
        {&cards, 600, top + 220, true},  // its last row
        {&gun, 450, top + 100, false},   // the peer's grid takes nothing
        {&gun, 640, top + 175, false},   // right of the grid
    };
    for (const DROP& drop : drops)
    {
        // Scripts which item the pointer is carrying; the window asks the item window for it when
        // the button is released.
        SetFaceAnswer("IItemWindow::GetPickedInventoryItem", drop.item);
        trade.WndProc(WM_LBUTTONUP, 0, MAKELPARAM(drop.x, drop.y));
        const std::vector<std::string> calls = TakeFaceCallTexts();
        // The drag is ended only for an accepted drop; after a refused one the trade window must
        // leave it alone.
        EXPECT_EQ(FaceCallCount(calls, "IItemWindow::EndItemDrag"), drop.offered ? 1 : 0) << drop.x << "," << drop.y;
    }
    SetFaceAnswer("IItemWindow::GetPickedInventoryItem", static_cast<CItem*>(nullptr));
    // The two refused gun drops came after the cards, so this also shows that a refused drop does
    // not disturb the waiting stack.
    EXPECT_EQ(trade.GetPendingItem(), &cards) << "a stack waits for its count";
    trade.PutItem(5);
    // The gun comes first because its drop sent it immediately; the cards follow only once the
    // count of 5 is given.
    EXPECT_EQ(Flush(), (std::vector<ItemBytes>{TradeTransfer(T_FC_TRADE_TRANS_ITEM, kTradeOwn, kTradeGun, kItemGun, 1),
                                               TradeTransfer(T_FC_TRADE_TRANS_ITEM, kTradeOwn, kTradeCards, kItemCard, 5)}));
}
} // namespace
