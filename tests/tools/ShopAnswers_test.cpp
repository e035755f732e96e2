// The test server's special shops refuse what a real server refuses: a war-point purchase the
// pilot's points no longer cover, a gift to the pilot itself or to a stranger, and a spin with a
// coin the pilot does not hold.
#include "net/ErrorCodes.h"
#include "net/MessageTypes.h"
#include "support/Bytes.h"
#include "testserver/ShopAnswers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using ShopBytes = std::vector<uint8_t>;

// Appends the value's raw bytes, as many as its type has. The argument's type therefore fixes the
// message layout, which is why callers pass types of fixed width such as uint32_t{7007000}.
template <class T>
void PutShopValue(ShopBytes& bytes, T value)
{
    const auto* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

struct ShopAnswersTest : testing::Test
{
    // The answer's first message type and, for a refusal, its error code.
    std::pair<uint16_t, uint16_t> Answer(uint16_t type, const ShopBytes& body)
    {
        // The packet is emptied first so that it holds this answer alone. It stays in the fixture
        // afterwards, so a test can read further fields from it, while the shop's state and the
        // inventory carry over from call to call.
        packet.clear();
        orv::ByteReader reader(body);
        // An unhandled message, or an answer too short for a type, gives {0, 0}, which matches
        // none of the expected answers.
        if (!answers.OnMessage(type, reader, inventory, packet) || packet.size() < 2) return {0, 0};
        const auto first = BytesValueAt<uint16_t>(packet, 0);
        return {first, first == T_ERROR ? BytesValueAt<uint16_t>(packet, 4) : uint16_t{0}};
    }

    CShopAnswers answers;
    std::vector<SAMPLE_ITEM> inventory;
    ShopBytes packet;
};
} // namespace

TEST_F(ShopAnswersTest, WarPointPurchasesSpendThePointsAndAreRefusedOnceTheyFallShort)
{
    answers.Reset("Aster");
    const struct
    {
        uint32_t building, item;
        int32_t count;
        uint16_t answer, error;
        // Points carry over from row to row. The first launcher leaves 400; a second is refused,
        // so it costs more than that, and the refusal takes nothing, since the card, at 300, then
        // leaves 100. The last three rows fail on the item, the shop and the count, with the
        // no-such-item error and not the one about money. The value is checked only for accepted
        // purchases.
        uint32_t pointsLeft;
    } cases[] = {
        {CShopAnswers::kWarPointShop, 7006000, 1, T_FC_SHOP_BUY_WARPOINT_ITEM_OK, 0, 400},
        {CShopAnswers::kWarPointShop, 7006000, 1, T_ERROR, ERR_PROTOCOL_NOT_ENOUGH_MONEY, 0},
        {CShopAnswers::kWarPointShop, 7003000, 1, T_FC_SHOP_BUY_WARPOINT_ITEM_OK, 0, 100},
        {CShopAnswers::kWarPointShop, 7007000, 1, T_ERROR, ERR_PROTOCOL_NO_SUCH_SHOP_ITEM, 0},
        {CShopAnswers::kCashShop, 7003000, 1, T_ERROR, ERR_PROTOCOL_NO_SUCH_SHOP_ITEM, 0},
        {CShopAnswers::kWarPointShop, 7001000, 0, T_ERROR, ERR_PROTOCOL_NO_SUCH_SHOP_ITEM, 0},
    };
    for (const auto& each : cases)
    {
        ShopBytes body;
        PutShopValue(body, each.building);
        PutShopValue(body, each.item);
        PutShopValue(body, each.count);
        const auto [answer, error] = Answer(T_FC_SHOP_BUY_WARPOINT_ITEM, body);
        EXPECT_EQ(answer, each.answer) << each.item;
        EXPECT_EQ(error, each.error) << each.item;
        if (answer == T_FC_SHOP_BUY_WARPOINT_ITEM_OK)
        {
            EXPECT_EQ(BytesValueAt<uint32_t>(packet, 2 + 4), each.pointsLeft) << each.item;
        }
    }
    // Six requests leave two entries, so a refused purchase hands nothing over.
    ASSERT_EQ(inventory.size(), 2u) << "the launcher and the card were handed over";
    EXPECT_EQ(inventory[0].itemNumber, 7006000u);
    EXPECT_EQ(inventory[1].itemNumber, 7003000u);
}

TEST_F(ShopAnswersTest, AGiftGoesOnlyToAKnownCharacterOtherThanThePilot)
{
    answers.Reset("Aster");
    const struct
    {
        // The pilot is Aster, so the refusal of "aster" shows that names are compared without
        // regard to case.
        const char* name;
        uint16_t answer, error;
    } cases[] = {
        {"aster", T_ERROR, ERR_COMMON_NOT_ALLOWED_TO_MYSELF},
        {"Nobody", T_ERROR, ERR_INVALID_PEER_CHARACTER},
        {"wingman", T_FC_SHOP_CHECK_GIVE_TARGET_OK, 0},
    };
    for (const auto& each : cases)
    {
        // The name fills a 20-byte field padded with zeros, so a name in the table must be shorter
        // than that. The item number follows it.
        ShopBytes body(20, 0);
        std::memcpy(body.data(), each.name, std::strlen(each.name));
        PutShopValue(body, uint32_t{7007000});
        const auto [answer, error] = Answer(T_FC_SHOP_CHECK_GIVE_TARGET, body);
        EXPECT_EQ(answer, each.answer) << each.name;
        EXPECT_EQ(error, each.error) << each.name;
    }
    // This reads the packet left by the last case, so the accepted row has to stay at the end of
    // the table.
    EXPECT_EQ(BytesValueAt<uint32_t>(packet, 2 + 20), 9001u)
        << "the receiver's number where the client reads it";
}

TEST_F(ShopAnswersTest, ASpinWithACoinThePilotDoesNotHoldIsRefused)
{
    answers.Reset("Aster");
    // In each row the second value is the number by which a spin names its coin, the third the
    // item and the fourth the count: two coins under 0x10 and three cards under 0x11.
    inventory = {{20, 0x10, 7007000, 2, 103}, {21, 0x11, 7003000, 3, 101}};
    const struct
    {
        uint64_t coin;
        int32_t machine;
        // An accepted spin's answer opens with the coin's count update, so that is the type Answer
        // sees first.
        uint16_t answer;
    } cases[] = {
        {0x99, 1, T_ERROR}, // not the pilot's
        {0x11, 1, T_ERROR}, // not a coin
        {0x10, 2, T_ERROR}, // another machine
        {0x10, 1, T_FC_STORE_UPDATE_ITEM_COUNT},
    };
    for (const auto& each : cases)
    {
        ShopBytes body;
        PutShopValue(body, each.coin);
        PutShopValue(body, each.machine);
        PutShopValue(body, int32_t{0});
        // The refusal the client answers by resetting its machine.
        const uint16_t error = each.answer == T_ERROR ? ERR_PROTOCOL_NO_SUCH_SHOP_ITEM : 0;
        EXPECT_EQ(Answer(T_FC_ITEM_USE_LUCKY_ITEM, body), std::make_pair(each.answer, error))
            << each.coin << " " << each.machine;
    }
    // Of four spins only the last is accepted: the coins go from 2 to 1 and the cards from 3 to 4.
    EXPECT_EQ(inventory[0].count, 1) << "only the accepted spin used a coin";
    EXPECT_EQ(inventory[1].count, 4) << "and won a card onto the stack";
}
