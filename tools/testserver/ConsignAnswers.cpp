/*
 * Plays a consignment shop over two lists: what the pilot has put up for sale and what the market
 * offers. Registering moves an item from the caller's inventory into the first list and cancelling
 * moves it back; buying moves one from the market into the inventory and lowers the money's count.
 * Reset must run before the first message, as it fills the market and sets whose registrations may
 * be listed. A request that fails its checks appends nothing, though OnMessage still returns true
 * for it.
 */
#include "testserver/ConsignAnswers.h"

#include "testserver/FlowMessages.h"
#include "testserver/SampleItems.h"

#include "net/MessageTypes.h"

#include <algorithm>

namespace
{
constexpr size_t kTextSize = 20;

// The category an item is listed under: primary weapons, secondary weapons, everything else.
int32_t CategoryOf(const SAMPLE_ITEM& item)
{
    // Kinds up to 8 give 1, 9 to 15 give 2 and the rest 3. The market's gun of kind 0 is thus
    // listed under 1 and its armour of kind 16 under 3, which leaves list 2 empty.
    if (item.kind <= 8) return 1;
    return item.kind <= 15 ? 2 : 3;
}

// A list is sent as one such message per entry, with no count and no closing message, so an empty
// list sends nothing.
void AppendEntry(std::vector<uint8_t>& packet, uint8_t listKind, const CONSIGNED_ITEM& entry)
{
    orv::ByteWriter body;
    body.write(listKind).writeFixedString(entry.seller, kTextSize).pad(3);
    WriteItemRecord(body, entry.item, 0);
    body.write(entry.price).write(int32_t{0}).write(int32_t{0}).pad(4);
    AppendField(packet, T_FC_AUCTION_INSERT_ITEM, body.release());
}

// Requests name an item by the low half of its unique number, so the low halves must differ within
// one list. The market's are 1 and 2.
std::vector<CONSIGNED_ITEM>::iterator FindByLow(std::vector<CONSIGNED_ITEM>& entries, uint32_t low)
{
    return std::find_if(entries.begin(), entries.end(), [&](const CONSIGNED_ITEM& entry)
                        { return static_cast<uint32_t>(entry.item.uniqueNumber) == low; });
}
} // namespace

void CConsignAnswers::Reset(uint32_t characterNumber)
{
    m_nCharacterNumber = characterNumber;
    m_Registered.clear();
    // Another pilot's gun and armour, numbered apart from every sample pilot's items.
    constexpr uint64_t kMarketNumbers = uint64_t{0x4D} << 32;
    m_Market = {{{0, kMarketNumbers + 1, 7001000, 1, 99}, 800, "Wingman"},
                {{16, kMarketNumbers + 2, 7002000, 1, 99}, 1200, "Wingman"}};
}

bool CConsignAnswers::OnMessage(uint16_t type, orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory,
                                std::vector<uint8_t>& packet)
{
    switch (type)
    {
    case T_FC_AUCTION_GET_ITEM_LIST:
        OnGetList(reader, packet);
        return true;
    case T_FC_AUCTION_REGISTER_ITEM:
        OnRegister(reader, inventory, packet);
        return true;
    case T_FC_AUCTION_CANCEL_REGISTER:
        OnCancel(reader, inventory, packet);
        return true;
    case T_FC_AUCTION_BUY_ITEM:
        OnBuy(reader, inventory, packet);
        return true;
    default:
        return false;
    }
}

void CConsignAnswers::OnGetList(orv::ByteReader& reader, std::vector<uint8_t>& packet) const
{
    const auto owner = reader.read<uint32_t>();
    const auto listKind = reader.read<int32_t>();
    if (!reader.ok()) return;
    // List 0 is the pilot's own registrations, given only to the character set by Reset. The other
    // lists ignore the owner.
    if (listKind == 0)
    {
        if (owner != m_nCharacterNumber) return;
        for (const CONSIGNED_ITEM& entry : m_Registered) AppendEntry(packet, 0, entry);
        return;
    }
    // The cast loses nothing: an entry is sent only when the requested list equals its category,
    // which is 1, 2 or 3.
    for (const CONSIGNED_ITEM& entry : m_Market)
        if (CategoryOf(entry.item) == listKind) AppendEntry(packet, static_cast<uint8_t>(listKind), entry);
}

void CConsignAnswers::OnRegister(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory,
                                 std::vector<uint8_t>& packet)
{
    const auto low = reader.read<uint32_t>();
    const auto price = reader.read<int32_t>();
    const SAMPLE_ITEM* item = FindSampleItemByLow(inventory, low);
    // Whole unworn items only, for a price.
    if (!reader.ok() || !item || item->position < 100 || IsCountableKind(item->kind) || price < 1) return;
    // The item points into the inventory, so the copy and the unique number are taken before the
    // erase shifts the elements behind it.
    m_Registered.push_back({*item, price, "Pilot"});
    const uint64_t uniqueNumber = item->uniqueNumber;
    inventory.erase(inventory.begin() + (item - inventory.data()));
    orv::ByteWriter body;
    // The number goes out low half first: 0x4D00000001 is sent as 1, then 0x4D.
    body.write(static_cast<uint32_t>(uniqueNumber)).write(static_cast<uint32_t>(uniqueNumber >> 32));
    AppendField(packet, T_FC_AUCTION_REGISTER_ITEM_OK, body.release());
}

void CConsignAnswers::OnCancel(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory,
                               std::vector<uint8_t>& packet)
{
    const auto low = reader.read<uint32_t>();
    const auto entry = FindByLow(m_Registered, low);
    if (!reader.ok() || entry == m_Registered.end()) return;
    // Copied first, since the erase below invalidates the entry. Position 199 is in the unworn
    // range, from 100 up, so the item can be registered again.
    SAMPLE_ITEM item = entry->item;
    item.position = 199;
    m_Registered.erase(entry);
    inventory.push_back(item);
    AppendField(packet, T_FC_AUCTION_CANCEL_REGISTER_OK);
    AppendItemInsert(packet, T_FC_STORE_INSERT_ITEM, item, STORE_REASON_NONE);
}

void CConsignAnswers::OnBuy(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory,
                            std::vector<uint8_t>& packet)
{
    const auto low = reader.read<uint32_t>();
    const auto entry = FindByLow(m_Market, low);
    SAMPLE_ITEM* money = FindMoney(inventory);
    // A count equal to the price is enough. With 1000 in money the gun at 800 leaves 200, and the
    // armour at 1200 is then refused without a reply.
    if (!reader.ok() || entry == m_Market.end() || !money || money->count < entry->price) return;
    money->count -= entry->price;
    // Number and remainder are saved now because the push_back below may reallocate the inventory
    // and leave the money pointer dangling. At a remainder of 0 the money item stays, with a count
    // of 0.
    const uint64_t moneyNumber = money->uniqueNumber;
    const int32_t moneyLeft = money->count;
    SAMPLE_ITEM item = entry->item;
    item.position = 199;
    m_Market.erase(entry);
    inventory.push_back(item);
    AppendField(packet, T_FC_AUCTION_BUY_ITEM_OK);
    AppendItemInsert(packet, T_FC_STORE_INSERT_ITEM, item, STORE_REASON_NONE);
    AppendItemCount(packet, T_FC_STORE_UPDATE_ITEM_COUNT, moneyNumber, moneyLeft, STORE_REASON_NONE);
}
