// The test server's item shops charge as a server does: the price of the counted units and the
// building's tax, reckoned with 32-bit float factors, come off the pilot's money, which the answer
// carries; a purchase the money does not cover is refused with its error and takes nothing; a sale
// pays a fifth of the item's price.
#include "net/ErrorCodes.h"
#include "net/MessageTypes.h"
#include "support/Bytes.h"
#include "testserver/ItemShopAnswers.h"
#include "testserver/SampleItems.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
using ItemShopBytes = std::vector<uint8_t>;

constexpr uint32_t kShopMoneyItem = 7000022, kShopMissile = 7006000, kShopCard = 7003000;
constexpr uint64_t kShopMoneyUnique = 1, kShopCardUnique = 2, kShopLauncherUnique = 3;

struct ItemShopAnswersTest : testing::Test
{
    // The answer's first message type, and its error code or the money it tells.
    std::pair<uint16_t, int32_t> Send(uint16_t type, const ItemShopBytes& body)
    {
        packet.clear();
        orv::ByteReader reader(body);
        if (!answers.OnMessage(type, reader, inventory, packet) || packet.size() < 2) return {0, 0};
        const auto first = BytesValueAt<uint16_t>(packet, 0);
        if (first == T_ERROR) return {first, BytesValueAt<uint16_t>(packet, 4)};
        return {first, BytesValueAt<int32_t>(packet, first == T_FC_SHOP_BUY_ITEM_OK ? 2 : 2 + 12)};
    }
    static ItemShopBytes Buy(uint32_t item, int32_t count)
    {
        ItemShopBytes body(12, 0);
        std::memcpy(body.data() + 4, &item, 4);
        std::memcpy(body.data() + 8, &count, 4);
        return body;
    }
    static ItemShopBytes Sell(uint64_t unique, int32_t count)
    {
        ItemShopBytes body(24, 0);
        std::memcpy(body.data() + 8, &unique, 8);
        std::memcpy(body.data() + 20, &count, 4);
        return body;
    }
    int32_t Held(uint32_t itemNumber) const
    {
        int32_t count = 0;
        for (const SAMPLE_ITEM& item : inventory)
            if (item.itemNumber == itemNumber) count += item.count;
        return count;
    }

    // The pilot's money, three cards and a spare missile launcher.
    static std::vector<SAMPLE_ITEM> StartingItems(int32_t money)
    {
        return {{18, kShopMoneyUnique, kShopMoneyItem, money, 100},
                {21, kShopCardUnique, kShopCard, 3, 101},
                {9, kShopLauncherUnique, kShopMissile, 1, 102}};
    }

    CItemShopAnswers answers;
    std::vector<SAMPLE_ITEM> inventory = StartingItems(5000);
    ItemShopBytes packet;
};
} // namespace

TEST(ItemShopTax, TheFactorsAreThirtyTwoBitFloatsAndTheTaxIsTruncated)
{
    const struct
    {
        int64_t cost;
        float percent;
        int64_t tax;
    } cases[] = {{100, 10.0f, 9}, {250, 10.0f, 24}, {3000, 2.0f, 59}, {755, 5.0f, 37}, {0, 2.0f, 0}};
    for (const auto& each : cases)
        EXPECT_EQ(CItemShopAnswers::Tax(each.cost, each.percent), each.tax) << each.cost << " at " << each.percent;
}

TEST_F(ItemShopAnswersTest, APurchaseSpendsThePriceWithItsTaxAndIsRefusedWhenTheMoneyFallsShort)
{
    const struct
    {
        const char* name;
        int32_t money;
        uint32_t item;
        int32_t count;
        uint16_t answer;
        int32_t moneyOrError; // the money told after a purchase, the code of a refusal
        int32_t moneyKept, missiles, cards;
    } cases[] = {
        {"a missile: 3,000 and 59 tax", 5000, kShopMissile, 1, T_FC_SHOP_BUY_ITEM_OK, 1941, 1941, 2, 3},
        {"exactly the price and its tax", 3059, kShopMissile, 1, T_FC_SHOP_BUY_ITEM_OK, 0, 0, 2, 3},
        {"one short", 3058, kShopMissile, 1, T_ERROR, ERR_PROTOCOL_NOT_ENOUGH_MONEY, 3058, 1, 3},
        {"two cards join the stack: 400 and 7 tax", 5000, kShopCard, 2, T_FC_SHOP_BUY_ITEM_OK, 4593, 4593, 1, 5},
        {"no count", 5000, kShopCard, 0, T_ERROR, ERR_PROTOCOL_INVALID_ITEM_COUNT, 5000, 1, 3},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.name);
        inventory = StartingItems(each.money);
        EXPECT_EQ(Send(T_FC_SHOP_BUY_ITEM, Buy(each.item, each.count)),
                  (std::pair<uint16_t, int32_t>{each.answer, each.moneyOrError}));
        EXPECT_EQ(Held(kShopMoneyItem), each.moneyKept);
        EXPECT_EQ(Held(kShopMissile), each.missiles);
        EXPECT_EQ(Held(kShopCard), each.cards);
    }
}

TEST_F(ItemShopAnswersTest, ASalePaysAFifthOfThePriceAndTellsTheMoneyHeld)
{
    const struct
    {
        const char* name;
        uint64_t unique;
        int32_t count;
        uint16_t answer;
        int32_t money;
    } cases[] = {
        {"the launcher: a fifth of 3,000", kShopLauncherUnique, 1, T_FC_SHOP_SELL_ITEM_OK, 5600},
        {"two cards of no price", kShopCardUnique, 2, T_FC_SHOP_SELL_ITEM_OK, 5600},
        {"more cards than are left", kShopCardUnique, 2, 0, 5600},
        {"the money itself", kShopMoneyUnique, 1, 0, 5600},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(Send(T_FC_SHOP_SELL_ITEM, Sell(each.unique, each.count)).first, each.answer);
        EXPECT_EQ(Held(kShopMoneyItem), each.money);
    }
    EXPECT_EQ(Held(kShopMissile), 0);
    EXPECT_EQ(Held(kShopCard), 1);
}
