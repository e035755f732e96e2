/*
 * Sells goods from two fixed tables and runs a lucky machine, keeping the pilot's balances and the
 * cash stock in the object. Reset sets these for a game, AppendGoods lists a table, and OnMessage
 * hands each request to its handler. A handler checks the request, appends an error or an OK
 * message, and passes what was won or bought to GiveItem, which changes the caller's inventory and
 * appends the matching store message. All replies collect in the caller's packet in that order.
 */
#include "testserver/ShopAnswers.h"

#include "testserver/FlowMessages.h"
#include "testserver/SampleItems.h"

#include "net/ErrorCodes.h"
#include "net/MessageTypes.h"

#include <algorithm>
#include <iterator>
#include <strings.h>

namespace
{
// One good of a special shop. The price is the item definition's special price in the sample
// content (war points or cash), which the client shows; the server charges it as well.
struct SPECIAL_GOODS
{
    uint32_t itemNumber;
    const char* name;
    // Decides in GiveItem, through IsCountableKind, whether pieces join a stack or become separate
    // items.
    uint8_t kind;
    // The number of pieces the price stands for. The war-point shop divides by it, while a cash
    // purchase hands out exactly this many.
    uint16_t unit;
    uint32_t price;
    uint8_t placement; // the cash lists: low nibble the list, 0x10 also list 0, 0x20 new
    int32_t stock;     // below 0 unlimited
};
constexpr SPECIAL_GOODS kWarPointGoods[] = {
    {7001000, "练习机枪", 0, 1, 400, 0, -1},
    {7006000, "练习导弹", 9, 1, 600, 0, -1},
    {7003000, "攻击锻造卡", 21, 1, 300, 0, -1},
};
// The position in this table is also the index into m_CashStock, which Reset fills in the same
// order.
constexpr SPECIAL_GOODS kCashGoods[] = {
    {7007000, "幸运币", 20, 5, 100, 0x20, 20},
    {7003000, "攻击锻造卡", 21, 1, 300, 0x11, -1},
};
// The cash shop's purchases name this building.
constexpr int32_t kCashBuilding = 9999;

// The characters a gift may go to: the sample wingman flying beside the pilot.
struct GIFT_RECEIVER
{
    const char* name;
    uint32_t characterNumber;
};
constexpr GIFT_RECEIVER kGiftReceivers[] = {{"Wingman", 9001}};

// The sample lucky machine: its number, the coin it takes and what a spin wins.
constexpr int32_t kLuckyMachineNumber = 1;
constexpr uint32_t kLuckyCoin = 7007000;
constexpr int32_t kLuckyPrizeKey = 1;
constexpr uint32_t kLuckyPrize = 7003000;
constexpr uint8_t kLuckyPrizeKind = 21;
constexpr uint8_t kReasonBought = 4;
constexpr uint8_t kReasonLucky = 32;

// Returns a pointer into the table itself, or nullptr when the number is not there; OnBuyCashItem
// relies on this to work out the index of the good.
template <size_t N>
const SPECIAL_GOODS* FindGoods(const SPECIAL_GOODS (&goods)[N], uint32_t itemNumber)
{
    const auto found = std::find_if(std::begin(goods), std::end(goods),
                                    [&](const SPECIAL_GOODS& each) { return each.itemNumber == itemNumber; });
    return found == std::end(goods) ? nullptr : found;
}

// A record is 4 + 40 + 2 + 2 + 4 + 1 + 1 + 2 + 4 = 60 bytes. The list is prefixed with its size in
// bytes, not its number of goods, so three goods give 180; the 16-bit size holds at most 1092
// records.
template <size_t N>
void AppendGoodsList(const SPECIAL_GOODS (&goods)[N], std::vector<uint8_t>& packet)
{
    orv::ByteWriter records;
    for (const SPECIAL_GOODS& each : goods)
    {
        records.write(each.itemNumber)
            .writeFixedString(each.name, 40)
            .write(each.unit)
            .pad(2)
            .write(each.price);
        records.write(each.kind).write(each.placement).pad(2).write(each.stock);
    }
    orv::ByteWriter list;
    list.write(static_cast<uint16_t>(records.size())).writeBytes(records.bytes().data(), records.size());
    AppendField(packet, T_FC_SHOP_PUT_ITEM, list.release());
    AppendField(packet, T_FC_SHOP_PUT_ITEM_DONE);
}
} // namespace

// Has to run before the first cash purchase, since m_CashStock is empty until then and is indexed
// without a check. The unique number counter is left alone, so numbers keep rising from one game
// to the next.
void CShopAnswers::Reset(const std::string& pilotName)
{
    m_PilotName = pilotName;
    m_nWarPoints = kStartingWarPoints;
    m_nCash = kStartingCash;
    m_nBonusCash = kStartingBonusCash;
    m_CashStock.clear();
    for (const SPECIAL_GOODS& goods : kCashGoods) m_CashStock.push_back(goods.stock);
}

bool CShopAnswers::AppendGoods(uint32_t building, std::vector<uint8_t>& packet) const
{
    if (building == kWarPointShop)
        AppendGoodsList(kWarPointGoods, packet);
    else if (building == kCashShop)
        AppendGoodsList(kCashGoods, packet);
    else
        return false;
    return true;
}

// The result tells whether the type belongs to the shops, not whether the request succeeded: a
// refused or too short request returns true as well.
bool CShopAnswers::OnMessage(uint16_t type, orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory,
                             std::vector<uint8_t>& packet)
{
    switch (type)
    {
    case T_FC_SHOP_BUY_WARPOINT_ITEM:
        OnBuyWarPointItem(reader, inventory, packet);
        return true;
    case T_FC_CHARACTER_GET_CASH_MONEY_COUNT:
        AppendCash(packet);
        return true;
    case T_FC_SHOP_CHECK_GIVE_TARGET:
        OnCheckGiveTarget(reader, packet);
        return true;
    case T_FC_SHOP_BUY_CASH_ITEM:
        OnBuyCashItem(reader, inventory, packet);
        return true;
    case T_FC_ITEM_USE_LUCKY_ITEM:
        OnLuckySpin(reader, inventory, packet);
        return true;
    default:
        return false;
    }
}

void CShopAnswers::OnBuyWarPointItem(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory,
                                     std::vector<uint8_t>& packet)
{
    const auto building = reader.read<uint32_t>();
    const auto itemNumber = reader.read<uint32_t>();
    const auto count = reader.read<int32_t>();
    if (!reader.ok()) return;
    const SPECIAL_GOODS* goods = building == kWarPointShop ? FindGoods(kWarPointGoods, itemNumber) : nullptr;
    // Counts below 1 are refused before the cast below, which would turn -1 into 4294967295.
    if (!goods || count < 1)
    {
        AppendError(packet, T_FC_SHOP_BUY_WARPOINT_ITEM, ERR_PROTOCOL_NO_SUCH_SHOP_ITEM);
        return;
    }
    // Worked out in 64 bits, because a large count times the price does not fit in 32. Two of item
    // 7003000 cost 300 * 2 / 1 = 600, leaving 400 of the starting 1000 points.
    const uint64_t cost =
        uint64_t{goods->price} * static_cast<uint32_t>(count) / std::max<uint16_t>(goods->unit, 1);
    if (cost > m_nWarPoints)
    {
        AppendError(packet, T_FC_SHOP_BUY_WARPOINT_ITEM, ERR_PROTOCOL_NOT_ENOUGH_MONEY);
        return;
    }
    m_nWarPoints -= static_cast<uint32_t>(cost);
    orv::ByteWriter body;
    body.write(static_cast<uint32_t>(cost)).write(m_nWarPoints);
    AppendField(packet, T_FC_SHOP_BUY_WARPOINT_ITEM_OK, body.release());
    // Comes after the payment message, so the client reads the new balance before the item.
    GiveItem(inventory, goods->itemNumber, goods->kind, count, kReasonBought, packet);
}

void CShopAnswers::AppendCash(std::vector<uint8_t>& packet) const
{
    orv::ByteWriter body;
    body.write(m_nCash).write(m_nBonusCash);
    AppendField(packet, T_FC_CHARACTER_GET_CASH_MONEY_COUNT_OK, body.release());
}

void CShopAnswers::OnCheckGiveTarget(orv::ByteReader& reader, std::vector<uint8_t>& packet) const
{
    const std::string name = reader.readFixedString(20);
    const auto itemNumber = reader.read<uint32_t>();
    if (!reader.ok()) return;
    // Names are compared without regard to case, here and in the search below.
    if (strcasecmp(name.c_str(), m_PilotName.c_str()) == 0)
    {
        AppendError(packet, T_FC_SHOP_CHECK_GIVE_TARGET, ERR_COMMON_NOT_ALLOWED_TO_MYSELF);
        return;
    }
    const auto receiver =
        std::find_if(std::begin(kGiftReceivers), std::end(kGiftReceivers),
                     [&](const GIFT_RECEIVER& each) { return strcasecmp(each.name, name.c_str()) == 0; });
    if (receiver == std::end(kGiftReceivers))
    {
        AppendError(packet, T_FC_SHOP_CHECK_GIVE_TARGET, ERR_INVALID_PEER_CHARACTER);
        return;
    }
    orv::ByteWriter body;
    // The name comes from the table, so a request for "wingman" is answered with "Wingman". The
    // item number is echoed as it was sent.
    body.writeFixedString(receiver->name, 20).write(receiver->characterNumber).write(itemNumber);
    AppendField(packet, T_FC_SHOP_CHECK_GIVE_TARGET_OK, body.release());
}

void CShopAnswers::OnBuyCashItem(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory,
                                 std::vector<uint8_t>& packet)
{
    const auto building = reader.read<int32_t>();
    const auto itemNumber = reader.read<uint32_t>();
    reader.read<int32_t>(); // the unit quantity: the server sells its own
    const auto receiver = reader.read<uint32_t>();
    if (!reader.ok()) return;
    const SPECIAL_GOODS* goods = building == kCashBuilding ? FindGoods(kCashGoods, itemNumber) : nullptr;
    // Receiver 0 is the pilot buying for itself; any other number has to be in the gift table.
    const bool knownReceiver =
        receiver == 0 ||
        std::any_of(std::begin(kGiftReceivers), std::end(kGiftReceivers),
                    [&](const GIFT_RECEIVER& each) { return each.characterNumber == receiver; });
    if (!goods || !knownReceiver)
    {
        AppendError(packet, T_FC_SHOP_BUY_CASH_ITEM, ERR_PROTOCOL_NO_SUCH_SHOP_ITEM);
        return;
    }
    // A reference, so the decrement below reaches the stored stock. The distance from the table's
    // start is the index: 1 for item 7003000.
    int32_t& stock = m_CashStock[static_cast<size_t>(goods - std::begin(kCashGoods))];
    // Just 0 means sold out. A negative stock passes here and is not counted down later.
    if (stock == 0)
    {
        AppendError(packet, T_FC_SHOP_BUY_CASH_ITEM, ERR_SOLD_OUT_SHOP_ITEM);
        return;
    }
    if (uint64_t{m_nCash} + m_nBonusCash < goods->price)
    {
        AppendError(packet, T_FC_SHOP_BUY_CASH_ITEM, ERR_PROTOCOL_NOT_ENOUGH_MONEY);
        return;
    }
    // The bonus cash goes first.
    const uint32_t fromBonus = std::min(m_nBonusCash, goods->price);
    // Starting with 500 bonus and 3000 cash, a first purchase at 300 leaves 200 bonus. A second
    // takes those 200 and 100 cash, leaving 0 and 2900. The check above on the sum keeps the cash
    // from going below zero.
    m_nBonusCash -= fromBonus;
    m_nCash -= goods->price - fromBonus;
    if (stock > 0) --stock;
    orv::ByteWriter body;
    body.write(itemNumber).pad(28).write(stock);
    AppendField(packet, T_FC_SHOP_BUY_CASH_ITEM_OK, body.release());
    // A gift goes to the receiver's store, which this server does not keep.
    if (receiver == 0)
        GiveItem(inventory, goods->itemNumber, goods->kind, goods->unit, kReasonBought, packet);
}

void CShopAnswers::OnLuckySpin(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory,
                               std::vector<uint8_t>& packet)
{
    const auto coinNumber = reader.read<uint64_t>();
    const auto machine = reader.read<int32_t>();
    const SAMPLE_ITEM* coin = FindSampleItem(inventory, coinNumber);
    // A body that is too short is answered with the error here, while the purchases stay silent.
    // The coin has to lie at position 100 or above, which holds for one from GiveItem, as that
    // places new items at 199.
    if (!reader.ok() || machine != kLuckyMachineNumber || !coin || coin->itemNumber != kLuckyCoin ||
        coin->position < 100)
    {
        AppendError(packet, T_FC_ITEM_USE_LUCKY_ITEM, ERR_PROTOCOL_NO_SUCH_SHOP_ITEM);
        return;
    }
    // The coin pointer leads into the inventory, which this call may change, so it must not be
    // used from here on.
    TakeSampleItem(inventory, coinNumber, 1, T_FC_STORE_UPDATE_ITEM_COUNT, T_FC_STORE_DELETE_ITEM,
                   STORE_REASON_NONE, packet);
    // A card, a blank and a card on the three reels; the won card waits in the machine.
    orv::ByteWriter results;
    // Each reel takes 2 + 2 + 4 + 4 + 20 = 32 bytes, 96 in all. Reel 2 carries item number 0 as
    // the blank.
    for (int16_t reel = 1; reel <= 3; ++reel)
        results.write(reel).pad(2).write(kLuckyPrizeKey).write(reel == 2 ? 0u : kLuckyPrize).pad(20);
    AppendField(packet, T_FC_ITEM_USE_LUCKY_ITEM_OK, results.release());
    GiveItem(inventory, kLuckyPrize, kLuckyPrizeKind, 1, kReasonLucky, packet);
}

void CShopAnswers::GiveItem(std::vector<SAMPLE_ITEM>& inventory, uint32_t itemNumber, uint8_t kind,
                            int32_t count, uint8_t reason, std::vector<uint8_t>& packet)
{
    if (IsCountableKind(kind))
    {
        // Stacks at positions below 100 are passed over, so a purchase never adds to them.
        const auto stack = std::find_if(inventory.begin(), inventory.end(),
                                        [&](const SAMPLE_ITEM& item)
                                        { return item.itemNumber == itemNumber && item.position >= 100; });
        if (stack != inventory.end())
        {
            stack->count += count;
            // The client is sent the new total of the stack, not the number added.
            AppendItemCount(packet, T_FC_STORE_UPDATE_ITEM_COUNT, stack->uniqueNumber, stack->count, reason);
            return;
        }
    }
    // A plain item is one piece a record.
    for (int32_t piece = 0; piece < (IsCountableKind(kind) ? 1 : count); ++piece)
    {
        // The counter is raised first, so the first item gets 0x7100000001. Three pieces of a
        // plain kind give three records with numbers of their own; a countable kind without a
        // stack gives one record holding the full count.
        const SAMPLE_ITEM item{kind, ++m_nNextUniqueNumber, itemNumber, IsCountableKind(kind) ? count : 1,
                               199};
        inventory.push_back(item);
        AppendItemInsert(packet, T_FC_STORE_INSERT_ITEM, item, reason);
    }
}
