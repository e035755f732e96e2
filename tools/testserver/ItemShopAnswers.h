#pragma once
// The test server's item shops: their goods, purchases paid in the pilot's money with the
// building's tax (refused when the money does not cover them), the skill shop's skills, and sales that pay a fifth of an
// item's price, answered with the money the pilot holds afterwards.

#include "testserver/WarehouseAnswers.h"

#include "platform/ByteReader.h"

#include <cstdint>
#include <vector>

class CItemShopAnswers
{
public:
    // The tax a server adds to a cost: the percentage and 0.01 as 32-bit floats, their product with
    // the cost taken at double width and truncated toward zero (10 % of 100 is 9). Written apart from
    // the client's own rule, which links nothing of this server: a fault there shows as a disagreement.
    static int64_t Tax(int64_t cost, float percent);

    // The goods of an item shop: the parts shop's own, every other building the item shop's.
    static void AppendGoods(uint32_t building, std::vector<uint8_t>& packet);
    // T_FC_SHOP_BUY_ITEM and T_FC_SHOP_SELL_ITEM of the playing pilot, whose items (its money
    // among them) `inventory` holds; false for any other type.
    bool OnMessage(uint16_t type, orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory,
                   std::vector<uint8_t>& packet);

private:
    void OnBuyItem(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory, std::vector<uint8_t>& packet);
    void OnSellItem(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory, std::vector<uint8_t>& packet);
    // A skill of the city's skill shop, bought: its 48-byte record with the money as it was.
    void AppendSkillPurchase(uint32_t itemNumber, std::vector<SAMPLE_ITEM>& inventory, std::vector<uint8_t>& packet);

    uint64_t m_nNextUniqueNumber = 0x7000000000; // of the items the shops sell
};
