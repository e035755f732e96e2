/*
 * Answers a pilot's personal-shop messages by checking each request against two lists of goods,
 * changing the lists and the pilot's inventory, and appending the replies to the packet. The
 * pilot's own shop goes through fixed stages: the skill is given, then used, goods are put in or
 * withdrawn, and the shop opens; the flags refuse a message that comes at the wrong stage. Buying
 * from the wingman's shop does not depend on those stages. Refusals on the pilot's own shop are
 * silent, while a bad purchase or list request that could be read gets an error message. Reset
 * starts all of it again.
 */
#include "testserver/BazaarAnswers.h"

#include "testserver/FlowMessages.h"
#include "testserver/SampleItems.h"

#include "net/ErrorCodes.h"
#include "net/MessageTypes.h"

#include <algorithm>

namespace
{
constexpr uint8_t kSellShop = 1;
constexpr uint8_t kSkillKind = 52;
// The reason byte of the store messages of a personal-shop purchase.
constexpr uint8_t kReasonBazaarPurchase = 21;
constexpr size_t kTitleSize = 33;
constexpr size_t kSellRecordSize = 40;

// Gives end() when the number is not listed. The iterator does not survive an insertion into the
// list or an erasure at or before it, so callers erase last.
auto FindGoods(std::vector<BAZAAR_GOODS>& goods, uint64_t uniqueNumber)
{
    return std::find_if(goods.begin(), goods.end(),
                        [&](const BAZAAR_GOODS& each) { return each.item.uniqueNumber == uniqueNumber; });
}
} // namespace

void CBazaarAnswers::Reset(uint16_t clientIndex)
{
    m_nClientIndex = clientIndex;
    m_bShopSkillGiven = m_bShopSkillUsed = m_bOwnShopOpen = false;
    m_OwnShop.clear();
    // The wingman's numbers lie apart from its trade items' and every sample pilot's.
    const uint64_t first = (uint64_t{9001} << 16) + 0x100;
    m_WingmanShop = {{{21, first + 1, 7003000, 10, 199}, 150}, {{9, first + 2, 7006000, 1, 199}, 4500}};
    // New stacks are numbered from first + 0x101 on, above the stock's first + 1 and first + 2, so
    // the two cannot meet.
    m_nNextUniqueNumber = first + 0x100;
}

void CBazaarAnswers::OnStepOut(std::vector<uint8_t>& packet)
{
    // The skill goes out once per Reset; the sign below is sent on each call.
    if (!m_bShopSkillGiven)
    {
        m_bShopSkillGiven = true;
        orv::ByteWriter skill;
        skill.write(uint8_t{0}).pad(7);
        skill.write(kSkillKind).pad(7).write(kSellShopSkillUnique).write(kSellShopSkill).pad(4 + 12 + 12);
        AppendField(packet, T_FC_SKILL_SETUP_SKILL_OK, skill.release());
    }
    orv::ByteWriter sign;
    sign.write(kWingmanIndex).write(kSellShop).writeFixedString("僚机的小店", kTitleSize);
    AppendField(packet, T_FC_BAZAAR_INFO_OK, sign.release());
}

// The result tells whether the type belongs here, not whether the request succeeded: a refused or
// unreadable message also gives true, perhaps with nothing added to the packet.
bool CBazaarAnswers::OnMessage(uint16_t type, orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory,
                               std::vector<uint8_t>& packet)
{
    switch (type)
    {
    case T_FC_SKILL_USE_SKILL:
        OnUseSkill(reader, packet);
        return true;
    case T_FC_BAZAAR_SELL_PUT_ITEM:
        OnSellPut(reader, inventory, packet);
        return true;
    case T_FC_BAZAAR_SELL_CANCEL_ITEM:
        OnSellCancel(reader, inventory, packet);
        return true;
    case T_FC_BAZAAR_SELL_START:
        OnSellStart(packet);
        return true;
    case T_FC_BAZAAR_SELL_REQUEST_ITEMLIST:
        OnRequestList(reader, packet);
        return true;
    case T_FC_BAZAAR_SELL_BUY_ITEM:
        OnBuy(reader, inventory, packet);
        return true;
    default:
        return false;
    }
}

// Works once between two Resets and opens the way for OnSellPut and OnSellStart. It must name the
// very skill that OnStepOut gave, by both numbers.
void CBazaarAnswers::OnUseSkill(orv::ByteReader& reader, std::vector<uint8_t>& packet)
{
    const auto unique = reader.read<uint64_t>();
    const auto skill = reader.read<int32_t>();
    if (!reader.ok() || !m_bShopSkillGiven || unique != kSellShopSkillUnique || skill != kSellShopSkill ||
        m_bShopSkillUsed)
        return;
    m_bShopSkillUsed = true;
    orv::ByteWriter body;
    body.write(unique).write(skill).pad(4).write(m_nClientIndex).write(m_nClientIndex);
    AppendField(packet, T_FC_SKILL_USE_SKILL_OK, body.release());
}

void CBazaarAnswers::OnSellPut(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory,
                               std::vector<uint8_t>& packet)
{
    const auto uniqueNumber = reader.read<uint64_t>();
    const auto count = reader.read<int32_t>();
    const auto price = reader.read<int32_t>();
    // Points into the inventory, so it is good only until the inventory changes. The test below
    // checks it for null before looking at the position.
    SAMPLE_ITEM* item = FindSampleItem(inventory, uniqueNumber);
    // Unworn items the pilot holds, no more of them than it has, for a price, before the shop opens.
    if (!reader.ok() || !m_bShopSkillUsed || m_bOwnShopOpen || !item || item->position < 100 || count <= 0 ||
        count > item->count || price <= 0 || FindGoods(m_OwnShop, uniqueNumber) != m_OwnShop.end())
        return;
    // Copied before the inventory changes, because the entry may be erased below. Listing 4 of a
    // stack of 10 leaves 6 behind under the same unique number; listing all 10 removes the entry.
    SAMPLE_ITEM listed = *item;
    // An item that does not stack is listed whole, whatever count was asked for.
    listed.count = IsCountableKind(item->kind) ? count : item->count;
    m_OwnShop.push_back({listed, price});
    // The client takes the listed part out of its inventory itself.
    if (IsCountableKind(item->kind) && item->count > count)
        item->count -= count;
    else
        inventory.erase(inventory.begin() + (item - inventory.data()));
    orv::ByteWriter body;
    body.write(uniqueNumber);
    AppendField(packet, T_FC_BAZAAR_SELL_PUT_ITEM_OK, body.release());
}

void CBazaarAnswers::OnSellCancel(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory,
                                  std::vector<uint8_t>& packet)
{
    const auto uniqueNumber = reader.read<uint64_t>();
    const auto listed = FindGoods(m_OwnShop, uniqueNumber);
    // Goods can be withdrawn only until the shop opens.
    if (!reader.ok() || m_bOwnShopOpen || listed == m_OwnShop.end()) return;
    // A stack goes back onto the pilot's stack of the same item, as the client puts it.
    const SAMPLE_ITEM& item = listed->item;
    // The match is by item number, not unique number. Without such a stack, or for an item that
    // does not stack, the listed item comes back as an entry of its own with its old number.
    const auto stack = std::find_if(inventory.begin(), inventory.end(), [&](const SAMPLE_ITEM& each)
                                    { return IsCountableKind(item.kind) && each.itemNumber == item.itemNumber; });
    if (stack != inventory.end())
        stack->count += item.count;
    else
        inventory.push_back(item);
    // Comes after the return to the inventory, because item refers into the entry erased here.
    m_OwnShop.erase(listed);
    orv::ByteWriter body;
    body.write(uniqueNumber);
    AppendField(packet, T_FC_BAZAAR_SELL_CANCEL_ITEM_OK, body.release());
}

void CBazaarAnswers::OnSellStart(std::vector<uint8_t>& packet)
{
    // An empty shop does not open, and an open one gets no second answer.
    if (!m_bShopSkillUsed || m_bOwnShopOpen || m_OwnShop.empty()) return;
    m_bOwnShopOpen = true;
    AppendField(packet, T_FC_BAZAAR_SELL_START_OK);
}

void CBazaarAnswers::OnRequestList(orv::ByteReader& reader, std::vector<uint8_t>& packet) const
{
    const auto owner = reader.read<uint16_t>();
    if (!reader.ok()) return;
    // The wingman's is the one shop that can be looked into; the pilot's own index is answered
    // with the error too.
    if (owner != kWingmanIndex)
    {
        AppendError(packet, T_FC_BAZAAR_SELL_REQUEST_ITEMLIST, ERR_INVALID_PEER_CHARACTER);
        return;
    }
    orv::ByteWriter body;
    body.pad(4).write(static_cast<uint32_t>(m_WingmanShop.size()));
    for (const BAZAAR_GOODS& goods : m_WingmanShop)
    {
        const size_t start = body.size();
        body.write(goods.item.itemNumber).write(goods.item.count).write(goods.price).pad(4);
        // The padding is counted from the start of this record, so each one takes kSellRecordSize
        // bytes and the next begins where the client expects it.
        body.write(goods.item.uniqueNumber).pad(kSellRecordSize - (body.size() - start));
    }
    AppendField(packet, T_FC_BAZAAR_SELL_REQUEST_ITEMLIST_OK, body.release());
}

void CBazaarAnswers::OnBuy(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory, std::vector<uint8_t>& packet)
{
    const auto owner = reader.read<uint16_t>();
    // Skipping 6 bytes after the 2-byte owner puts the 8-byte number at offset 8. The packet sold
    // below is laid out the same way.
    reader.skip(6);
    const auto uniqueNumber = reader.read<uint64_t>();
    const auto amount = reader.read<int32_t>();
    if (!reader.ok()) return;
    const auto goods = FindGoods(m_WingmanShop, uniqueNumber);
    // The end() test must stand before the amount test, which reads the goods.
    if (owner != kWingmanIndex || goods == m_WingmanShop.end() || amount <= 0 || amount > goods->item.count)
    {
        AppendError(packet, T_FC_BAZAAR_SELL_BUY_ITEM, ERR_PROTOCOL_BAZAAR_NO_SUCH_ITEM);
        return;
    }
    SAMPLE_ITEM* money = FindMoney(inventory);
    // Multiplied in 64 bits, as price times amount could overflow 32. Three items at 150 cost 450.
    const int64_t cost = int64_t{goods->price} * amount;
    if (!money || money->count < cost)
    {
        AppendError(packet, T_FC_BAZAAR_SELL_BUY_ITEM, ERR_PROTOCOL_NOT_ENOUGH_MONEY);
        return;
    }
    // The cost fits 32 bits here, being no more than the money's count.
    money->count -= static_cast<int32_t>(cost);
    // Both values are copied now because push_back below may move the inventory's items and leave
    // the money pointer dangling.
    const uint64_t moneyNumber = money->uniqueNumber;
    const int32_t moneyLeft = money->count;

    orv::ByteWriter sold;
    sold.write(kWingmanIndex).pad(6).write(uniqueNumber).write(amount).pad(4);
    AppendField(packet, T_FC_BAZAAR_SELL_BUY_ITEM_OK, sold.release());
    // What was bought joins the pilot's stack of that item, or comes as an item of its own (a new
    // stack, or the wingman's item itself).
    SAMPLE_ITEM bought = goods->item;
    const auto stack = std::find_if(inventory.begin(), inventory.end(), [&](const SAMPLE_ITEM& each)
                                    { return IsCountableKind(bought.kind) && each.itemNumber == bought.itemNumber; });
    if (stack != inventory.end())
    {
        stack->count += amount;
        AppendItemCount(packet, T_FC_STORE_UPDATE_ITEM_COUNT, stack->uniqueNumber, stack->count, kReasonBazaarPurchase);
    }
    else
    {
        if (IsCountableKind(bought.kind))
        {
            // The wingman's stack keeps its number for what is left of it, so the part sold needs
            // a fresh one. An item that does not stack changes hands with its own number.
            bought.uniqueNumber = ++m_nNextUniqueNumber;
            bought.count = amount;
        }
        inventory.push_back(bought);
        AppendItemInsert(packet, T_FC_STORE_INSERT_ITEM, bought, kReasonBazaarPurchase);
    }
    AppendItemCount(packet, T_FC_STORE_UPDATE_ITEM_COUNT, moneyNumber, moneyLeft, kReasonBazaarPurchase);
    goods->item.count -= amount;
    // A sold-out item leaves the list, and a later request for it gets the no-such-item error.
    // Erasing ends the use of goods, so it comes last.
    if (goods->item.count <= 0) m_WingmanShop.erase(goods);
}
