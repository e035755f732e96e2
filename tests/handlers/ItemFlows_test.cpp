// Item, shop, trade and consignment flows against the scripted test server: the script sends the
// server's messages with their exact bodies and waits for the client's requests, whose bodies the
// test then reads back from the server.
#include "app/ClientServerFixture.h"

#include "core/ByteReader.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "handlers/ItemOperationQueues.h"
#include "net/MessageTypes.h"
#include "windows/items/ItemWindows.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr uint64_t kMoney = 0x0000000100000001;
constexpr uint64_t kGun = 0x0000000100000002;
constexpr uint64_t kCards = 0x0000000100000003;
constexpr uint64_t kBoughtArmour = 0x0000000100000004;
constexpr uint64_t kOfferedGun = 0x0000000200000009;

std::string Hex(const void* bytes, size_t size)
{
    std::string text;
    char digits[4];
    for (size_t i = 0; i < size; ++i)
    {
        std::snprintf(digits, sizeof(digits), "%02X", static_cast<const uint8_t*>(bytes)[i]);
        text += digits;
    }
    return text;
}

template <typename T>
std::string Hex(const T& value)
{
    return Hex(&value, sizeof(value));
}

// The 96 bytes of an item record on the wire.
std::string RecordHex(uint8_t kind, uint64_t unique, uint32_t number, int32_t count, int32_t position)
{
    ITEM_INSTANCE record{};
    record.Kind = kind;
    record.UniqueNumber = unique;
    record.ItemNum = number;
    record.CurrentCount = count;
    record.ItemWindowIndex = position;
    return Hex(&record, 96);
}

std::string CountUpdate(uint64_t unique, int32_t count, uint8_t reason)
{
    return "send field T_FC_STORE_UPDATE_ITEM_COUNT " + Hex(unique) + Hex(count) + Hex(reason) + "000000\n";
}

// The pilot's items arrive, two more cards join their stack, the gun goes onto the craft and one
// card is used up.
std::string ItemScript()
{
    const std::string list = RecordHex(18, kMoney, 7000022, 1000, 99) + RecordHex(0, kGun, 7001000, 1, 100) +
                             RecordHex(21, kCards, 7003000, 3, 101);
    return "send field T_FC_STORE_PUT_ITEM_HEADER 00000000 00 000000\n"
           "send field T_FC_STORE_PUT_ITEM " + Hex(uint32_t{3 * 96}) + list + "\n"
           "send field T_FC_STORE_PUT_ITEM_DONE 00000000 00 000000\n" +
           CountUpdate(kCards, 5, 1) +
           "send field T_FC_ITEM_CHANGE_WINDOW_POSITION_OK " + Hex(kGun) + Hex(int32_t{2}) + "01000000" +
           Hex(uint64_t{0}) + Hex(int32_t{0}) + "00000000\n" + CountUpdate(kCards, 4, 0);
}

// The shop takes the marked gun (its answer: the money, then the gun's deletion) and sells an
// armour; a scripted pilot asks to trade and offers a gun; a card is put up for consignment.
std::string ShopTradeScript()
{
    return "expect field T_FC_SHOP_SELL_ITEM\n" + CountUpdate(kMoney, 1250, 0) +
           "send field T_FC_STORE_DELETE_ITEM " + Hex(kGun) + "00 00000000000000\n"
           "send field T_FC_SHOP_BUY_ITEM_OK " + Hex(int32_t{1100}) + Hex(int32_t{96}) +
           RecordHex(16, kBoughtArmour, 7002000, 1, 99) + "\n"
           "send field T_FC_TRADE_REQUEST_TRADE_OK " + Hex("对手\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 20) +
           Hex(uint32_t{77}) + "\n"
           "expect field T_FC_TRADE_REJECT_TRADE\n"
           "send field T_FC_TRADE_TRANS_ITEM_OK " + Hex(uint32_t{77}) + "00000000" +
           RecordHex(0, kOfferedGun, 7001000, 1, 100) + Hex(int32_t{1}) + "00000000" + Hex(int32_t{7003000}) + "\n"
           "expect field T_FC_TRADE_SEE_ITEM\n";
}

const std::string kConsignmentScript =
    "send field T_FC_AUCTION_REGISTER_ITEM_OK " + Hex(uint32_t{3}) + Hex(uint32_t{1}) + "\n";
} // namespace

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
    int32_t gunPosition = -1;
    int32_t cardsAfterUse = -1;
    Run(
        [&](CTestApplication& app)
        {
            CItemStore* store = app.GetItemStore();
            std::string error;
            switch (phase)
            {
            case kStart:
                StartFlying(app);
                g_ItemWindows = CItemWindows{};
                ASSERT_TRUE(server->AddSteps(ItemScript(), error)) << error;
                phase = kItems;
                break;
            case kItems:
            {
                const CItem* cards = store->FindItemByUID(kCards);
                const CItem* gun = store->FindItemByUID(kGun);
                if (!cards || !gun || cards->CurrentCount != 4) break;
                gunPosition = gun->ItemWindowIndex;
                cardsAfterUse = cards->CurrentCount;
                // The pilot enters a shop and sells the gun.
                g_ItemWindows.m_nBuildingKind = 2;
                g_ItemWindows.m_nBuildingIndex = 0x1234;
                g_ItemWindows.m_BuildingWindows = {2};
                CItemOperationQueues& queues = app.GetItemOperationQueues();
                queues.RequestItemMove(store->FindItemByUID(kGun), 0, 0, 0, 0);
                queues.StartSellQueue();
                g_ItemWindows.m_nTradeAcceptance = 0; // "/拒绝交易": requests are refused
                ASSERT_TRUE(server->AddSteps(ShopTradeScript(), error)) << error;
                phase = kSelling;
                break;
            }
            case kSelling:
                if (store->FindItemByUID(kGun) || !server->WaitForScript(0)) break;
                g_ItemWindows.m_nBuildingKind = 15; // the consignment shop
                g_ItemWindows.m_BuildingWindows = {15};
                ASSERT_TRUE(server->AddSteps(kConsignmentScript, error)) << error;
                phase = kConsigning;
                break;
            case kConsigning:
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
    EXPECT_EQ(gunPosition, POS_PRIMARY_WEAPON);
    EXPECT_EQ(cardsAfterUse, 4);

    // The client's requests, byte for byte.
    const std::vector<std::vector<uint8_t>> sells = Bodies(T_FC_SHOP_SELL_ITEM);
    ASSERT_EQ(sells.size(), 1u);
    orv::ByteWriter sell;
    sell.write(int32_t{0x1234}).pad(4).write(kGun).write(uint8_t{0}).pad(3).write(int32_t{1});
    EXPECT_EQ(sells[0], sell.bytes());
    EXPECT_EQ(Bodies(T_FC_TRADE_REJECT_TRADE), (std::vector<std::vector<uint8_t>>{{77, 0, 0, 0}}));
    orv::ByteWriter see;
    see.write(uint32_t{77}).pad(4).write(kOfferedGun).write(uint32_t{7001000}).write(int32_t{1});
    EXPECT_EQ(Bodies(T_FC_TRADE_SEE_ITEM), std::vector<std::vector<uint8_t>>{see.bytes()});
    EXPECT_EQ(g_ItemWindows.m_nMoney, 1100) << "the purchase's money after the sale's";
    g_ItemWindows = CItemWindows{};
}
