// Item, shop, trade and consignment flows against the scripted test server: the script sends the
// server's messages with their exact bodies and waits for the client's requests, whose bodies the
// test then reads back from the server.
#include "app/ClientServerFixture.h"
#include "OwnPilot.h"
#include "ScriptSteps.h"

#include "data/Item.h"
#include "data/ItemStore.h"
#include "handlers/ItemOperationQueues.h"
#include "handlers/ServerHandlers.h"
#include "interface/Interface.h"
#include "interface/MessageBox.h"
#include "interface/MessageBoxManager.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "support/FakeWindows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// Runs a real client against a scripted server and checks both the state the client ends in and
// the exact bytes it sent. The helpers build hex bodies and join them into script steps, where
// "send" pushes a message and "expect" holds the script until the client's request arrives. Each
// test hands a lambda to Run, which calls it repeatedly; a phase variable outside the lambda
// remembers how far the flow has come, and a phase moves on only once the store or the noted
// window calls show that the earlier messages have taken effect. Request bodies are compared after
// Run returns.
constexpr uint64_t kMoney = 0x0000000100000001;
constexpr uint64_t kGun = 0x0000000100000002;
constexpr uint64_t kCards = 0x0000000100000003;
constexpr uint64_t kBoughtArmour = 0x0000000100000004;
constexpr uint64_t kOfferedGun = 0x0000000200000009;

// A value's bytes as hex.
template <typename T>
std::string ValueHex(const T& value)
{
    // The width of the argument's type decides how many bytes go on the wire, so callers spell the
    // type out: uint32_t{77} gives 4d000000, while a uint64_t would give eight bytes and shift all
    // that follows.
    return Hex(&value, sizeof(value));
}

// The 96 bytes of an item record on the wire.
std::string RecordHex(uint8_t kind, uint64_t unique, uint32_t number, int32_t count, int32_t position)
{
    // Value-initialising zeroes the fields not set below, so the record's bytes are the same on
    // each run.
    ITEM_INSTANCE record{};
    record.Kind = kind;
    record.UniqueNumber = unique;
    record.ItemNum = number;
    record.CurrentCount = count;
    record.ItemWindowIndex = position;
    return Hex(&record, 96);
}

std::string CountUpdateStep(uint64_t unique, int32_t count, uint8_t reason)
{
    // Eight bytes of unique number, four of count, one of reason and three of padding make 16. The
    // count is the new total, not a difference: "two more cards" on a stack of 3 is sent as 5.
    return "send field T_FC_STORE_UPDATE_ITEM_COUNT " + ValueHex(unique) + ValueHex(count) + ValueHex(reason) + "000000\n";
}

// The pilot's items arrive, two more cards join their stack, the gun goes onto the craft and one
// card is used up.
std::string ItemScript()
{
    // The positions 99, 100 and 101 are places in the item window; the gun's 100 is replaced by 2
    // when the position message below arrives.
    const std::string list = RecordHex(18, kMoney, 7000022, 1000, 99) + RecordHex(0, kGun, 7001000, 1, 100) +
                             RecordHex(21, kCards, 7003000, 3, 101);
    // The item message starts with the byte length of its records, 3 * 96 = 288, so that number
    // must change along with the list. The last step sets the card count to 4, a value the stack
    // has at no earlier point (3, 5, 4), which lets the test take it as the sign that the whole
    // script has been handled.
    return "send field T_FC_STORE_PUT_ITEM_HEADER 00000000 00 000000\n"
           "send field T_FC_STORE_PUT_ITEM " + ValueHex(uint32_t{3 * 96}) + list + "\n"
           "send field T_FC_STORE_PUT_ITEM_DONE 00000000 00 000000\n" +
           CountUpdateStep(kCards, 5, 1) +
           "send field T_FC_ITEM_CHANGE_WINDOW_POSITION_OK " + ValueHex(kGun) + ValueHex(int32_t{2}) + "01000000" +
           ValueHex(uint64_t{0}) + ValueHex(int32_t{0}) + "00000000\n" + CountUpdateStep(kCards, 4, 0);
}

// The shop takes the marked gun (its answer: the money, then the gun's deletion) and sells an
// armour; a scripted pilot asks to trade and offers a gun; a card is put up for consignment.
std::string ShopTradeScript()
{
    // The order of the steps carries the test: nothing is sent before the sale request arrives,
    // and the purchase's money (1100) follows the sale's (1250), so the later total must win. The
    // name's trailing zeros are written out so that reading 20 bytes stays inside the literal. The
    // offer is sent although the trade request was rejected, and the client still has to ask to
    // see the item.
    return "expect field T_FC_SHOP_SELL_ITEM\n" + CountUpdateStep(kMoney, 1250, 0) +
           "send field T_FC_STORE_DELETE_ITEM " + ValueHex(kGun) + "00 00000000000000\n"
           "send field T_FC_SHOP_BUY_ITEM_OK " + ValueHex(int32_t{1100}) + ValueHex(int32_t{96}) +
           RecordHex(16, kBoughtArmour, 7002000, 1, 99) + "\n"
           "send field T_FC_TRADE_REQUEST_TRADE_OK " + Hex("对手\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 20) +
           ValueHex(uint32_t{77}) + "\n"
           "expect field T_FC_TRADE_REJECT_TRADE\n"
           "send field T_FC_TRADE_TRANS_ITEM_OK " + ValueHex(uint32_t{77}) + "00000000" +
           RecordHex(0, kOfferedGun, 7001000, 1, 100) + ValueHex(int32_t{1}) + "00000000" + ValueHex(int32_t{7003000}) + "\n"
           "expect field T_FC_TRADE_SEE_ITEM\n";
}

// The character number the scripted trader goes by in notifications and offers; ShopTradeScript
// writes the same 77 out in full.
constexpr uint32_t kPeerNumber = 77;
// Has the same item number as the card stack, but travels as a bare number in the list behind the
// offered gun's record.
constexpr uint32_t kPeerEnchant = 7003000;

std::string PeerNameHex()
{
    // The array initialiser fills the rest of the 20 bytes with zeros, so no stray bytes follow
    // the name in the message.
    char name[20] = "对手";
    return Hex(name, sizeof(name));
}

// The 24-byte transfer record of an offer and of its acknowledgement.
orv::ByteWriter Transfer(uint32_t character, uint64_t unique, uint32_t number, int32_t count)
{
    orv::ByteWriter body;
    // The four padding bytes after the character number put the 64-bit unique number at offset 8:
    // 4 + 4 + 8 + 4 + 4 = 24.
    body.write(character).pad(4).write(unique).write(number).write(count);
    return body;
}

// The requests that the trade, shop and consignment windows send, with their bodies.
void WindowSends(uint16_t type, const orv::ByteWriter& body)
{
    // The fake windows only note their calls, so the test itself sends what a real window would,
    // through the same global socket manager the client uses.
    g_pFieldSocketManager->SendMsg(type, body.bytes().data(), static_cast<int>(body.size()));
}

// The scripted pilot accepts the trade, sees the own two cards, offers a gun with one
// enchantment, agrees after the pilot, and the server completes the trade: two cards leave the
// stack and the gun arrives.
std::string AcceptedTradeScript()
{
    // Each "expect" keeps the next messages back until the client has done its part, so both
    // offers are in place before any agreement. The notification with 77 comes first and the one
    // with the own number only after the client's T_FC_TRADE_OK_TRADE. The shown cards keep the
    // stack's unique number with a count of 2, and the stack is then set to 5 - 2 = 3.
    return "expect field T_FC_TRADE_REQUEST_TRADE\n"
           "send field T_FC_TRADE_ACCEPT_TRADE_OK " + PeerNameHex() + ValueHex(kPeerNumber) + "\n"
           "send field T_FC_TRADE_SHOW_TRADE_WINDOW 00000000\n"
           "expect field T_FC_TRADE_TRANS_ITEM\n"
           "send field T_FC_TRADE_SEE_ITEM_OK 00000000" + RecordHex(21, kCards, 7003000, 2, 101) + "\n"
           "send field T_FC_TRADE_TRANS_ITEM_OK " + ValueHex(kPeerNumber) + "00000000" +
           RecordHex(0, kOfferedGun, 7001000, 1, 0) + ValueHex(int32_t{1}) + "00000000" + ValueHex(kPeerEnchant) + "\n"
           "expect field T_FC_TRADE_SEE_ITEM\n"
           "send field T_FC_TRADE_OK_TRADE_NOTIFY " + ValueHex(kPeerNumber) + "\n"
           "expect field T_FC_TRADE_OK_TRADE\n"
           "send field T_FC_TRADE_OK_TRADE_NOTIFY " + ValueHex(kOwnNumber) + "\n"
           "send field T_FC_TRADE_OK_TRADE_OK 00000000\n" +
           "send field T_FC_TRADE_UPDATE_ITEM_COUNT " + ValueHex(kCards) + ValueHex(int32_t{3}) + "03000000\n"
           "send field T_FC_TRADE_INSERT_ITEM 00000000 03 000000" + RecordHex(0, kOfferedGun, 7001000, 1, 102) + "\n";
}

// A consignment list entry as the server inserts it.
std::vector<uint8_t> AuctionEntry(uint8_t kind, const char* name, uint64_t unique, uint32_t number, int32_t price)
{
    // The record's own Kind stays 0; the kind parameter becomes the first byte of the entry
    // instead.
    ITEM_INSTANCE record{};
    record.UniqueNumber = unique;
    record.ItemNum = number;
    record.CurrentCount = 1;
    orv::ByteWriter entry;
    // 1 + 20 + 3 bytes put the record at offset 24; with 96 bytes of record and 16 behind it the
    // entry is 136 bytes long.
    entry.write(kind).writeFixedString(name, 20).pad(3).writeBytes(&record, 96);
    entry.write(price).write(int32_t{11}).write(int32_t{12}).pad(4);
    return entry.release();
}

// The two 32-bit values are the low and high halves of kCards, 0x0000000100000003, in wire order:
// 03000000 then 01000000. The acknowledgement therefore names the card stack, which the test then
// waits to see leave the store.
const std::string kConsignmentScript =
    "send field T_FC_AUCTION_REGISTER_ITEM_OK " + ValueHex(uint32_t{3}) + ValueHex(uint32_t{1}) + "\n";
} // namespace

// Sells a gun, receives a purchase, turns down a trade and loses the cards to a consignment. An
// ASSERT inside the lambda leaves only the lambda, so a script that is refused does not advance
// the phase and the checks after Run still execute.
TEST_F(ClientAgainstServer, ItemsArriveStackMoveAndAreUsedThenShopTradeAndConsignmentRunTheirFlows)
{
    enum
    {
        kStart,
        kItems,
        kSelling,
        kConsigning,
        kDone
    } phase = kStart;
    // -1 is neither of the expected values, so a run that ends before the items phase fails the
    // checks below.
    int32_t gunPosition = -1;
    int32_t cardsAfterUse = -1;
    CFakeWindows windows;
    CMessageBoxManager gameBoxes;
    // Boxes the client opens go to a real manager. It is a local declared before Run, so it
    // outlives all the client's use of it.
    windows.hud.messageBoxesFace = &gameBoxes;
    SetFaceAnswer("IChatWindow::GetTradeAcceptance", 1);
    Run(
        [&](CTestApplication& app)
        {
            CItemStore* store = app.GetItemStore();
            std::string error;
            switch (phase)
            {
            case kStart:
                StartFlying(app);
                ASSERT_TRUE(server->AddSteps(ItemScript(), error)) << error;
                phase = kItems;
                break;
            case kItems:
            {
                const CItem* cards = store->FindItemByUID(kCards);
                const CItem* gun = store->FindItemByUID(kGun);
                // The lambda runs again and again while messages trickle in, so missing items are
                // normal here and only mean trying again on the next call.
                if (!cards || !gun || cards->CurrentCount != 4) break;
                gunPosition = gun->ItemWindowIndex;
                cardsAfterUse = cards->CurrentCount;
                // The pilot enters a shop and sells the gun.
                SetFaceAnswer("ICityWindows::GetOpenBuildingKind", int(2));
                // An arbitrary index that must come back as the first four bytes of the sale
                // request.
                SetFaceAnswer("ICityWindows::GetOpenBuildingIndex", int32_t(0x1234));
                SetFaceAnswer("ICityWindows::HasBuildingWindow(2)", true);
                CItemOperationQueues& queues = app.GetHandlers().GetItemOperationQueues();
                // Marking works only while a building is open, so the three answers above have to
                // be set first. The mark puts the gun in the queue, and StartSellQueue begins
                // sending it.
                queues.RequestItemMove(store->FindItemByUID(kGun), 0, 0, 0, 0, nullptr);
                queues.StartSellQueue();
                // Has to change before the script's trade request arrives; with the earlier answer
                // of 1 the expected rejection would not be sent and the script would stall.
                SetFaceAnswer("IChatWindow::GetTradeAcceptance", 0); // "/拒绝交易": requests are refused
                ASSERT_TRUE(server->AddSteps(ShopTradeScript(), error)) << error;
                phase = kSelling;
                break;
            }
            case kSelling:
                // The gun's deletion comes early in the script, so its absence alone would not
                // show that the purchase and the trade steps are through as well.
                if (store->FindItemByUID(kGun) || !server->WaitForScript(0)) break;
                SetFaceAnswer("ICityWindows::GetOpenBuildingKind", int(15)); // the consignment shop
                SetFaceAnswer("ICityWindows::HasBuildingWindow(15)", true);
                ASSERT_TRUE(server->AddSteps(kConsignmentScript, error)) << error;
                phase = kConsigning;
                break;
            case kConsigning:
                // No registration request is expected in this test; the server's acknowledgement
                // alone must take the cards out of the store.
                if (!store->FindItemByUID(kCards))
                {
                    phase = kDone;
                    Close(app);
                }
                break;
            case kDone:
                break;
            }
        });
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(boxes.empty());
    // The position message moved the gun from 100 to 2, the primary weapon's place.
    EXPECT_EQ(gunPosition, POS_PRIMARY_WEAPON);
    EXPECT_EQ(cardsAfterUse, 4);

    // The client's requests, byte for byte.
    const std::vector<std::vector<uint8_t>> sells = Bodies(T_FC_SHOP_SELL_ITEM);
    // Stops here on a wrong count, because sells[0] is read next.
    ASSERT_EQ(sells.size(), 1u);
    orv::ByteWriter sell;
    // Building index, padding, gun, a zero byte with its padding, and the count 1: 4 + 4 + 8 + 1 +
    // 3 + 4 = 24 bytes.
    sell.write(int32_t{0x1234}).pad(4).write(kGun).write(uint8_t{0}).pad(3).write(int32_t{1});
    EXPECT_EQ(sells[0], sell.bytes());
    EXPECT_EQ(Bodies(T_FC_TRADE_REJECT_TRADE), (std::vector<std::vector<uint8_t>>{{77, 0, 0, 0}}));
    orv::ByteWriter see;
    // The request repeats the offer's own numbers behind the offering character's number, in the
    // layout that Transfer builds.
    see.write(uint32_t{77}).pad(4).write(kOfferedGun).write(uint32_t{7001000}).write(int32_t{1});
    EXPECT_EQ(Bodies(T_FC_TRADE_SEE_ITEM), std::vector<std::vector<uint8_t>>{see.bytes()});
    // The money went 1000, 1250, 1100. Both messages carry totals, so adding or subtracting them
    // would give another result.
    EXPECT_EQ(faces::Items()->GetMoney(), 1100) << "the purchase's money after the sale's";
}

// Follows a trade to its end, then a purchase and a consignment. Where the store shows no sign of
// progress, the phases wait for calls noted by the fake windows.
TEST_F(ClientAgainstServer, TradeIsAcceptedAndCompletedAShopBuysAndTheConsignmentListArrives)
{
    enum
    {
        kStart,
        kTrading,
        kBuying,
        kListing,
        kRegistering,
        kDone
    } phase = kStart;
    // Gathers the calls over the whole run, since TakeFaceCalls is asked afresh on each pass;
    // seen() therefore counts from the start and its result stays above zero once a call has been
    // made.
    std::vector<std::string> calls;
    std::vector<std::vector<uint8_t>> listed;
    std::vector<std::pair<int, ITEM_INSTANCE>> offers;
    // These flags keep a request from being sent again on the next pass, as the conditions that
    // trigger them stay true.
    bool offered = false, agreed = false, relisted = false;
    BOOL requestsAfterBuy = FALSE;
    int32_t cardsAfterTrade = -1;
    std::vector<std::string> lines;
    const std::vector<uint8_t> firstEntry = AuctionEntry(0, "飞行员", 0x0000000300000005, 7001000, 5000);
    const std::vector<uint8_t> secondEntry = AuctionEntry(0, "飞行员", 0x0000000300000006, 7002000, 700);
    const std::vector<uint8_t> gunEntry = AuctionEntry(0, "飞行员", kGun, 7001000, 4200);
    orv::ByteWriter enchant;
    // 1 + 7 + 8 + 4 + 4 = 24 bytes. The unique number is that of firstEntry, so the enchantment
    // belongs to an entry listed before it.
    enchant.write(uint8_t{0}).pad(7).write(uint64_t{0x0000000300000005}).pad(4).write(int32_t{7003000});
    auto seen = [&](const char* name) { return std::count(calls.begin(), calls.end(), name); };
    // The trade window keeps the offers and the last confirmation, as the window does.
    struct OfferKeepingTrade : CFakeTradeWindow
    {
        // The overrides call the fake's method first, so that the call is still noted and seen()
        // can count it.
        void OnTradeConfirmed(uint32_t characterNumber) override
        {
            CFakeTradeWindow::OnTradeConfirmed(characterNumber);
            lastConfirmed = characterNumber;
        }
        void AddTradeItem(const ITEM_INSTANCE& record, int side) override
        {
            CFakeTradeWindow::AddTradeItem(record, side);
            // Keeps a copy of the record, with side 1 for the own offer and 0 for the peer's.
            items.emplace_back(side, record);
        }
        void OnTradeOk() override
        {
            CFakeTradeWindow::OnTradeOk();
            // Finishing the trade empties the offers, which is why the test copies them while
            // agreeing.
            items.clear();
        }
        const ITEM_INSTANCE* FindOwnOffer(uint64_t uniqueNumber) const override
        {
            // Only own offers count, and an unknown number gives null. The pointer leads into the
            // vector, so it holds only until the next offer is added or the trade ends.
            for (const auto& [side, offered] : items)
                if (side == 1 && offered.UniqueNumber == uniqueNumber) return &offered;
            return nullptr;
        }
        uint32_t lastConfirmed = 0;
        std::vector<std::pair<int, ITEM_INSTANCE>> items;
    } trade;
    CFakeWindows windows;
    CMessageBoxManager gameBoxes;
    windows.hud.messageBoxesFace = &gameBoxes;
    windows.shops.tradeWindowFace = &trade;
    SetFaceAnswer("IChatWindow::GetTradeAcceptance", 1);
    Run(
        [&](CTestApplication& app)
        {
            // Runs before the switch so that the phase below already sees the calls made since the
            // last pass.
            for (FACE_CALL& call : TakeFaceCalls())
            {
                calls.push_back(call.name);
                if (call.name == "IConsignmentShopWindow::AddItem") listed.push_back(call.body);
                if (call.name == "IChatWindow::AddLine") lines.push_back(call.args[1]);
            }
            CItemStore* store = app.GetItemStore();
            std::string error;
            switch (phase)
            {
            case kStart:
            {
                // The lists are emptied before the client starts flying, so the exact counts
                // checked at the end cover this run alone.
                calls.clear(); // calls noted before this run
                listed.clear();
                StartFlying(app);
                // Must match the number used in the script's second notification and in the
                // requests sent below.
                g_pMyGear->Pilot().Record().CharacterUniqueNumber = kOwnNumber;
                const std::string list = RecordHex(18, kMoney, 7000022, 1000, 99) +
                                         RecordHex(0, kGun, 7001000, 1, 100) + RecordHex(21, kCards, 7003000, 5, 101);
                ASSERT_TRUE(server->AddSteps("send field T_FC_STORE_PUT_ITEM_HEADER 00000000 00 000000\n"
                                             "send field T_FC_STORE_PUT_ITEM " + ValueHex(uint32_t{3 * 96}) + list + "\n"
                                             "send field T_FC_STORE_PUT_ITEM_DONE 00000000 00 000000\n" +
                                                 AcceptedTradeScript(),
                                             error))
                    << error;
                // The player menu's trade command names the scripted pilot.
                WindowSends(T_FC_TRADE_REQUEST_TRADE, orv::ByteWriter{}.writeFixedString("对手", 20));
                phase = kTrading;
                break;
            }
            case kTrading:
                // The inventory opening is the cue to offer, which answers the script's wait for
                // T_FC_TRADE_TRANS_ITEM.
                if (!offered && seen("IHudWindows::OpenInventory"))
                {
                    WindowSends(T_FC_TRADE_TRANS_ITEM, Transfer(kOwnNumber, kCards, 7003000, 2)); // two cards
                    offered = true;
                }
                // The last confirmed number cannot move on from 77 before this is noticed, because
                // the script sends the own number's notification only after the request below.
                if (!agreed && trade.lastConfirmed == kPeerNumber)
                {
                    // Both offers are present by now, as the peer's notification follows the
                    // client's T_FC_TRADE_SEE_ITEM; once the trade is done the window has dropped
                    // them.
                    offers = trade.items;
                    WindowSends(T_FC_TRADE_OK_TRADE, orv::ByteWriter{}.write(kOwnNumber)); // box 19 confirmed
                    agreed = true;
                }
                // The cards' pointer is read without a check because the cards arrive before the
                // peer's gun can, and the trade only lowers their count.
                if (!store->FindItemByUID(kOfferedGun) || store->FindItemByUID(kCards)->CurrentCount != 3) break;
                cardsAfterTrade = store->FindItemByUID(kCards)->CurrentCount;
                // A shop: the window clears the request-allowed word and buys one armour.
                SetFaceAnswer("ICityWindows::GetOpenBuildingKind", int(2));
                SetFaceAnswer("ICityWindows::GetOpenBuildingIndex", int32_t(0x1234));
                SetFaceAnswer("ICityWindows::HasBuildingWindow(2)", true);
                // Starting from FALSE means that a TRUE after the purchase can only have come from
                // the client handling the answer.
                app.GetHandlers().Requests().SetRequestEnable(FALSE);
                // The plain int literals are written as four bytes each: 34 12 00 00, then 7002000
                // as 90 D7 6A 00, then 01 00 00 00.
                WindowSends(T_FC_SHOP_BUY_ITEM, orv::ByteWriter{}.write(int32_t{0x1234}).write(7002000).write(1));
                ASSERT_TRUE(server->AddSteps("expect field T_FC_SHOP_BUY_ITEM\n"
                                             "send field T_FC_SHOP_BUY_ITEM_OK " + ValueHex(int32_t{400}) +
                                                 ValueHex(int32_t{96}) + RecordHex(16, kBoughtArmour, 7002000, 1, 99) + "\n",
                                             error))
                    << error;
                phase = kBuying;
                break;
            case kBuying:
                if (!store->FindItemByUID(kBoughtArmour)) break;
                requestsAfterBuy = app.GetHandlers().Requests().GetRequestEnable();
                // The consignment shop opens on the pilot's own list.
                SetFaceAnswer("ICityWindows::GetOpenBuildingKind", int(15));
                SetFaceAnswer("ICityWindows::HasBuildingWindow(15)", true);
                WindowSends(T_FC_AUCTION_GET_ITEM_LIST, orv::ByteWriter{}.write(kOwnNumber).write(0));
                ASSERT_TRUE(server->AddSteps("expect field T_FC_AUCTION_GET_ITEM_LIST\n" +
                                                 SendField("T_FC_AUCTION_INSERT_ITEM", firstEntry) +
                                                 SendField("T_FC_AUCTION_INSERT_ITEM", secondEntry) +
                                                 SendField("T_FC_AUCTION_PUT_ENCHANT", enchant.bytes()),
                                             error))
                    << error;
                phase = kListing;
                break;
            case kListing:
            {
                // The enchantment is the last message of the script, so both entries have come in
                // by this point.
                if (!seen("IConsignmentShopWindow::PutEnchant")) break;
                // The gun is put up for 4200 SPI through the price box.
                gameBoxes.AddMessageBox("请输入放到物品寄卖商店的价格[价格:(SPI)]", 47, static_cast<int32_t>(kGun));
                // The box just added is the last one. It was given the low half of kGun, 2, and
                // confirming it with 4200 (0x1068) typed in sends the registration 02 00 00 00 68
                // 10 00 00.
                gameBoxes.GetBoxes().back()->m_nNumber = 4200;
                gameBoxes.GetBoxes().back()->OnConfirm(0);
                gameBoxes.CloseBox(47);
                ASSERT_TRUE(server->AddSteps("expect field T_FC_AUCTION_REGISTER_ITEM\n"
                                             "send field T_FC_AUCTION_REGISTER_ITEM_OK " + ValueHex(kGun) + "\n"
                                             "expect field T_FC_AUCTION_GET_ITEM_LIST\n" +
                                                 SendField("T_FC_AUCTION_INSERT_ITEM", gunEntry),
                                             error))
                    << error;
                phase = kRegistering;
                break;
            }
            case kRegistering:
                // The client asks its window to fetch the list again after the registration; the
                // fake only notes that, so the test sends the request once in its place.
                if (!relisted && seen("IConsignmentShopWindow::SendGetItemList"))
                {
                    WindowSends(T_FC_AUCTION_GET_ITEM_LIST, orv::ByteWriter{}.write(kOwnNumber).write(0));
                    relisted = true;
                }
                // Two entries came with the first list and the third is the gun's, so three means
                // the second list has arrived.
                if (listed.size() < 3) break;
                phase = kDone;
                Close(app);
                break;
            case kDone:
                break;
            }
        });
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(boxes.empty());

    // The trade: accepted, both offers shown (the own two cards, the peer's gun), agreed and done.
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[0].first, 1);
    EXPECT_EQ(uint64_t{offers[0].second.UniqueNumber}, kCards); // a copy: the record is packed
    // The offer holds the two cards traded, not the five in the stack.
    EXPECT_EQ(offers[0].second.CurrentCount, 2);
    EXPECT_EQ(offers[1].first, 0);
    EXPECT_EQ(uint64_t{offers[1].second.UniqueNumber}, kOfferedGun); // a copy: the record is packed
    EXPECT_EQ(cardsAfterTrade, 3);
    EXPECT_EQ(seen("ITradeWindow::OnAcceptTrade"), 1);
    EXPECT_EQ(seen("ITradeWindow::AddItemEnchant"), 1);
    EXPECT_EQ(seen("ITradeWindow::OnTradeOk"), 1);
    std::vector<std::string> flowLines;
    // Other chat lines are passed over, while the order of these three is kept and checked.
    for (const std::string& line : lines)
        if (line == "接受对方的交易" || line == "交易完成" || line == "已登录道具拍卖目录") flowLines.push_back(line);
    EXPECT_EQ(flowLines, (std::vector<std::string>{"接受对方的交易", "交易完成", "已登录道具拍卖目录"}));
    EXPECT_TRUE(trade.items.empty());

    // The requests, byte for byte.
    EXPECT_EQ(Bodies(T_FC_TRADE_REQUEST_TRADE),
              std::vector<std::vector<uint8_t>>{orv::ByteWriter{}.writeFixedString("对手", 20).release()});
    EXPECT_EQ(Bodies(T_FC_TRADE_TRANS_ITEM),
              std::vector<std::vector<uint8_t>>{Transfer(kOwnNumber, kCards, 7003000, 2).release()});
    EXPECT_EQ(Bodies(T_FC_TRADE_SEE_ITEM),
              std::vector<std::vector<uint8_t>>{Transfer(kPeerNumber, kOfferedGun, 7001000, 1).release()});
    // 100 is kOwnNumber in wire order.
    EXPECT_EQ(Bodies(T_FC_TRADE_OK_TRADE), (std::vector<std::vector<uint8_t>>{{100, 0, 0, 0}}));
    EXPECT_TRUE(Bodies(T_FC_TRADE_REJECT_TRADE).empty());

    // The shop: the buy request, the money and the requests allowed again.
    EXPECT_EQ(Bodies(T_FC_SHOP_BUY_ITEM),
              (std::vector<std::vector<uint8_t>>{{0x34, 0x12, 0, 0, 0x90, 0xD7, 0x6A, 0, 1, 0, 0, 0}}));
    EXPECT_TRUE(requestsAfterBuy);
    // The answer's 400 replaces the 1000 the pilot started with.
    EXPECT_EQ(faces::Items()->GetMoney(), 400);

    // The consignment shop: the entries as they came, the list asked for twice, the gun registered.
    EXPECT_EQ(listed, (std::vector<std::vector<uint8_t>>{firstEntry, secondEntry, gunEntry}));
    // The own number followed by the zero that both list requests carry.
    const std::vector<uint8_t> ownList = {100, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bodies(T_FC_AUCTION_GET_ITEM_LIST), (std::vector<std::vector<uint8_t>>{ownList, ownList}));
    EXPECT_EQ(Bodies(T_FC_AUCTION_REGISTER_ITEM), (std::vector<std::vector<uint8_t>>{{2, 0, 0, 0, 0x68, 0x10, 0, 0}}));
}
