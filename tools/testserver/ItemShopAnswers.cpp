#include "testserver/ItemShopAnswers.h"

#include "testserver/CityAnswers.h"
#include "testserver/FlowMessages.h"
#include "testserver/SampleItems.h"

#include "net/ErrorCodes.h"
#include "net/MessageTypes.h"

#include <algorithm>
#include <iterator>
#include <span>

namespace
{
// The goods of the sample shops: item number, kind, price and unit quantity.
struct SAMPLE_GOODS
{
    uint32_t itemNumber;
    const char* name;
    uint8_t kind;
    uint32_t price;
    uint16_t unit;
};
// The item shop (building 101), which also stands for every shop without goods of its own.
constexpr SAMPLE_GOODS kSampleGoods[] = {
    {7001000, "练习机枪", 0, 1000, 1}, {7006000, "练习导弹", 9, 3000, 1}, {7003000, "攻击锻造卡", 21, 200, 1}};
// The city's parts shop: an armour heavier than the pilots wear, to try on.
constexpr uint32_t kPartsShop = 121;
constexpr SAMPLE_GOODS kPartsShopGoods[] = {{7002100, "练习重甲", 16, 3000, 1}};

// The prices of the sample content's item definitions (tools/omiwriter), which the client's sale
// box quotes a fifth of; an item not listed has the price 0.
struct SAMPLE_PRICE
{
    uint32_t itemNumber;
    uint32_t price;
};
constexpr SAMPLE_PRICE kSamplePrices[] = {{7001000, 1000}, {7006000, 3000}, {7002000, 2000},
                                          {7002100, 3000}, {7004000, 1500}, {7005000, 1200}};
constexpr uint8_t kPilotsStore = 0;

std::span<const SAMPLE_GOODS> GoodsOf(uint32_t building)
{
    if (building == kPartsShop) return kPartsShopGoods;
    return kSampleGoods;
}

const SAMPLE_GOODS* FindGoods(uint32_t itemNumber)
{
    using GOODS = std::span<const SAMPLE_GOODS>;
    for (const GOODS shop : {GOODS(kSampleGoods), GOODS(kPartsShopGoods)})
        for (const SAMPLE_GOODS& each : shop)
            if (each.itemNumber == itemNumber) return &each;
    return nullptr;
}

int64_t SalePrice(uint32_t itemNumber)
{
    const auto found = std::find_if(std::begin(kSamplePrices), std::end(kSamplePrices),
                                    [&](const SAMPLE_PRICE& each) { return each.itemNumber == itemNumber; });
    return found == std::end(kSamplePrices) ? 0 : static_cast<int64_t>(found->price * 0.2);
}
} // namespace

int64_t CItemShopAnswers::Tax(int64_t cost, float percent)
{
    return static_cast<int64_t>(static_cast<double>(cost) * percent * 0.01f);
}

void CItemShopAnswers::AppendGoods(uint32_t building, std::vector<uint8_t>& packet)
{
    // The shop's list: the 60-byte records behind their byte length, then the list's end.
    orv::ByteWriter records;
    for (const SAMPLE_GOODS& goods : GoodsOf(building))
    {
        records.write(goods.itemNumber).writeFixedString(goods.name, 40).write(goods.unit).pad(2).write(goods.price);
        records.write(goods.kind).pad(3).write(int32_t{-1});
    }
    orv::ByteWriter list;
    list.write(static_cast<uint16_t>(records.size())).writeBytes(records.bytes().data(), records.size());
    AppendField(packet, T_FC_SHOP_PUT_ITEM, list.release());
    AppendField(packet, T_FC_SHOP_PUT_ITEM_DONE);
}

bool CItemShopAnswers::OnMessage(uint16_t type, orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory,
                                 std::vector<uint8_t>& packet)
{
    if (type == T_FC_SHOP_BUY_ITEM)
        OnBuyItem(reader, inventory, packet);
    else if (type == T_FC_SHOP_SELL_ITEM)
        OnSellItem(reader, inventory, packet);
    else
        return false;
    return true;
}

void CItemShopAnswers::OnBuyItem(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory,
                                 std::vector<uint8_t>& packet)
{
    reader.skip(4); // the building: every sample shop has the same tax
    const auto itemNumber = reader.read<uint32_t>();
    const auto count = reader.read<int32_t>();
    if (!reader.ok()) return;
    const SAMPLE_GOODS* goods = FindGoods(itemNumber);
    if (!goods)
    {
        AppendSkillPurchase(itemNumber, inventory, packet);
        return;
    }
    if (count < 1)
    {
        AppendError(packet, T_FC_SHOP_BUY_ITEM, ERR_PROTOCOL_INVALID_ITEM_COUNT);
        return;
    }
    // The shop's arithmetic: the cost of the counted units, then the building's tax on it.
    const int64_t cost = int64_t{goods->price} * count / std::max<uint16_t>(goods->unit, 1);
    const int64_t total = cost + Tax(cost, CCityAnswers::kTaxRate);
    SAMPLE_ITEM* money = FindMoney(inventory);
    if (!money || money->count < total)
    {
        AppendError(packet, T_FC_SHOP_BUY_ITEM, ERR_PROTOCOL_NOT_ENOUGH_MONEY);
        return;
    }
    money->count -= static_cast<int32_t>(total);
    const int32_t held = money->count; // the items pushed below may move the money
    // A countable item joins the pilot's stack and comes back as the stack; any other comes as
    // one record a piece.
    orv::ByteWriter records;
    const bool countable = IsCountableKind(goods->kind);
    const auto stack = std::find_if(inventory.begin(), inventory.end(), [&](const SAMPLE_ITEM& item)
                                    { return countable && item.itemNumber == itemNumber && item.position >= 100; });
    if (stack != inventory.end())
    {
        stack->count += count;
        WriteItemRecord(records, *stack, kPilotsStore);
    }
    else
        for (int32_t piece = 0; piece < (countable ? 1 : count); ++piece)
        {
            const SAMPLE_ITEM item{goods->kind, ++m_nNextUniqueNumber, itemNumber, countable ? count : 1,
                                   NextInventoryPosition(inventory)};
            inventory.push_back(item);
            WriteItemRecord(records, item, kPilotsStore);
        }
    orv::ByteWriter body;
    body.write(held).write(static_cast<int32_t>(records.size())).writeBytes(records.bytes().data(), records.size());
    AppendField(packet, T_FC_SHOP_BUY_ITEM_OK, body.release());
}

void CItemShopAnswers::AppendSkillPurchase(uint32_t itemNumber, std::vector<SAMPLE_ITEM>& inventory,
                                           std::vector<uint8_t>& packet)
{
    // The skill shop's skills are learnt for nothing in the sample; what no sample shop sells is
    // not answered.
    const std::vector<uint8_t> skill = CCityAnswers::SkillRecord(itemNumber, ++m_nNextUniqueNumber);
    if (skill.empty()) return;
    SAMPLE_ITEM* money = FindMoney(inventory);
    orv::ByteWriter body;
    body.write(money ? money->count : int32_t{0}).write(static_cast<int32_t>(skill.size())).writeBytes(skill.data(), skill.size());
    AppendField(packet, T_FC_SHOP_BUY_ITEM_OK, body.release());
}

void CItemShopAnswers::OnSellItem(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory,
                                  std::vector<uint8_t>& packet)
{
    reader.skip(8);
    const auto uniqueNumber = reader.read<uint64_t>();
    reader.skip(4);
    const auto count = reader.read<int32_t>();
    SAMPLE_ITEM* item = reader.ok() ? FindSampleItem(inventory, uniqueNumber) : nullptr;
    SAMPLE_ITEM* money = FindMoney(inventory);
    // Unworn items the pilot holds, no more of them than it has; never the money itself.
    if (!item || !money || item == money || item->position < 100 || count <= 0 || count > item->count) return;
    // A countable item sells by the piece; any other goes whole, whatever its count of rounds.
    const bool countable = IsCountableKind(item->kind);
    money->count += static_cast<int32_t>(SalePrice(item->itemNumber) * (countable ? count : 1));
    const int32_t left = countable ? item->count - count : 0;
    const int32_t held = money->count; // the erase below may move the money
    if (left > 0)
        item->count = left;
    else
        inventory.erase(inventory.begin() + (item - inventory.data()));
    orv::ByteWriter body;
    body.write(uniqueNumber).write(left).write(held);
    AppendField(packet, T_FC_SHOP_SELL_ITEM_OK, body.release());
}
