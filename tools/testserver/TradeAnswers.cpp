/*
 * Plays the other side of an item trade with a pilot, one trade at a time. OnMessage dispatches by
 * type and m_bTrading gates what follows: a request opens the trade, offers are only noted in
 * m_OwnOffers, and items change hands when the pilot agrees. Replies are appended to the caller's
 * packet and the inventory is the caller's too, so between messages this object keeps just the
 * wingman's items and the table. Reset has to run first, because it gives the wingman something to
 * offer.
 */
#include "testserver/TradeAnswers.h"

#include "testserver/FlowMessages.h"
#include "testserver/SampleItems.h"

#include "net/MessageTypes.h"

#include <strings.h>

namespace
{
constexpr const char* kWingmanName = "Wingman";
// Names take this many bytes both in the request that is read and in the replies.
constexpr size_t kNameSize = 20;

void AppendPeer(std::vector<uint8_t>& packet, uint16_t type)
{
    orv::ByteWriter body;
    body.writeFixedString(kWingmanName, kNameSize).write(CTradeAnswers::kWingmanNumber);
    AppendField(packet, type, body.release());
}

void AppendAgreed(std::vector<uint8_t>& packet, uint32_t characterNumber)
{
    orv::ByteWriter body;
    body.write(characterNumber);
    AppendField(packet, T_FC_TRADE_OK_TRADE_NOTIFY, body.release());
}
} // namespace

void CTradeAnswers::Reset()
{
    m_bTrading = false;
    m_OwnOffers.clear();
    // The wingman's numbers lie apart from every sample pilot's.
    const uint64_t first = uint64_t{kWingmanNumber} << 16;
    // The base is 9001 * 65536 = 589889536, so these items are numbered 589889537 and 589889538.
    // Order matters, since a trade offers the front one.
    m_Wingman = {{9, first + 1, 7006000, 1, 100}, {21, first + 2, 7003000, 4, 101}};
}

// True means the type belongs to trading, not that the message was accepted: an offer that fails
// its checks also returns true and adds nothing to the packet.
bool CTradeAnswers::OnMessage(uint16_t type, orv::ByteReader& reader, uint32_t characterNumber,
                              std::vector<SAMPLE_ITEM>& inventory, std::vector<uint8_t>& packet)
{
    switch (type)
    {
    case T_FC_TRADE_REQUEST_TRADE:
        OnRequest(reader, packet);
        return true;
    case T_FC_TRADE_TRANS_ITEM:
        OnOffer(reader, characterNumber, inventory, packet);
        return true;
    case T_FC_TRADE_SEE_ITEM:
        return true; // the pilot saw the wingman's offer
    case T_FC_TRADE_OK_TRADE:
        OnAgree(characterNumber, inventory, packet);
        return true;
    case T_FC_TRADE_CANCEL_TRADE:
        // Offers never left the inventory, so forgetting them undoes the whole trade. A cancel
        // with no trade running gets no reply.
        if (m_bTrading) AppendField(packet, T_FC_TRADE_CANCEL_TRADE_OK);
        m_bTrading = false;
        m_OwnOffers.clear();
        return true;
    default:
        return false;
    }
}

void CTradeAnswers::OnRequest(orv::ByteReader& reader, std::vector<uint8_t>& packet)
{
    const std::string name(reader.readFixedString(kNameSize));
    if (!reader.ok() || strcasecmp(name.c_str(), kWingmanName) != 0) return;
    if (m_bTrading)
    {
        orv::ByteWriter body;
        body.writeFixedString(kWingmanName, kNameSize);
        AppendField(packet, T_FC_TRADE_REJECT_TRADING, body.release());
        return;
    }
    m_bTrading = true;
    m_OwnOffers.clear();
    AppendPeer(packet, T_FC_TRADE_ACCEPT_TRADE_OK);
    AppendField(packet, T_FC_TRADE_SHOW_TRADE_WINDOW);
    if (m_Wingman.empty()) return;
    // The wingman offers its first item, with one enchantment.
    orv::ByteWriter offer;
    offer.write(kWingmanNumber).pad(4);
    // The item is only shown here. It stays at the front of m_Wingman until OnAgree hands it over.
    WriteItemRecord(offer, m_Wingman.front(), 0);
    offer.write(int32_t{1}).pad(4).write(int32_t{7003000});
    AppendField(packet, T_FC_TRADE_TRANS_ITEM_OK, offer.release());
}

void CTradeAnswers::OnOffer(orv::ByteReader& reader, uint32_t characterNumber, std::vector<SAMPLE_ITEM>& inventory,
                            std::vector<uint8_t>& packet)
{
    const auto offering = reader.read<uint32_t>();
    reader.skip(4);
    const auto uniqueNumber = reader.read<uint64_t>();
    const auto itemNumber = reader.read<uint32_t>();
    const auto count = reader.read<int32_t>();
    const SAMPLE_ITEM* item = FindSampleItem(inventory, uniqueNumber);
    // Only what the pilot holds, unworn, and no more of it than it has.
    if (!reader.ok() || !m_bTrading || offering != characterNumber || !item || item->itemNumber != itemNumber ||
        item->position < 100 || count <= 0 || count > item->count)
        return;
    SAMPLE_ITEM offered = *item;
    // Countable kinds may be offered in part, say 5 of a stack of 20; any other kind goes whole,
    // whatever count was asked.
    offered.count = IsCountableKind(item->kind) ? count : item->count;
    // A repeated offer replaces the earlier one: 3 and then 5 of a stack leaves 5 on the table,
    // not 8, so the total stays within the count checked above.
    if (SAMPLE_ITEM* again = FindSampleItem(m_OwnOffers, uniqueNumber))
        *again = offered;
    else
        m_OwnOffers.push_back(offered);
    orv::ByteWriter body;
    body.pad(4);
    WriteItemRecord(body, offered, 0);
    AppendField(packet, T_FC_TRADE_SEE_ITEM_OK, body.release());
}

void CTradeAnswers::OnAgree(uint32_t characterNumber, std::vector<SAMPLE_ITEM>& inventory, std::vector<uint8_t>& packet)
{
    if (!m_bTrading) return;
    AppendAgreed(packet, characterNumber);
    AppendAgreed(packet, kWingmanNumber);
    AppendField(packet, T_FC_TRADE_OK_TRADE_OK);
    m_bTrading = false;
    // The pilot's offers go to the wingman, the wingman's offer to the pilot.
    for (const SAMPLE_ITEM& offered : m_OwnOffers)
    {
        TakeSampleItem(inventory, offered.uniqueNumber, offered.count, T_FC_TRADE_UPDATE_ITEM_COUNT,
                       T_FC_TRADE_DELETE_ITEM, STORE_REASON_NONE, packet);
        // Appending keeps the item shown at the opening of the trade in front, where the code
        // below takes it from.
        m_Wingman.push_back(offered);
    }
    m_OwnOffers.clear();
    if (m_Wingman.empty()) return;
    SAMPLE_ITEM received = m_Wingman.front();
    m_Wingman.erase(m_Wingman.begin());
    // Places below 100 are worn, so at 199 the item arrives unworn and passes OnOffer's position
    // check if the pilot trades it on.
    received.position = 199;
    inventory.push_back(received);
    AppendItemInsert(packet, T_FC_TRADE_INSERT_ITEM, received, STORE_REASON_NONE);
}
