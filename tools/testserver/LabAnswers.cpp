/*
 * Answers the laboratory messages of the playing pilot by appending replies to the caller's packet
 * and editing the caller's inventory in place. An enchantment is checked in full before a success
 * reply is written or an item taken, so a refusal leaves the inventory as it was. On success the
 * result goes first, then the enchantment, then the removal of what was used up.
 */
#include "testserver/LabAnswers.h"

#include "testserver/FlowMessages.h"
#include "testserver/SampleItems.h"

#include "net/ErrorCodes.h"
#include "net/MessageTypes.h"

namespace
{
constexpr uint8_t kEnchantCard = 21;
constexpr uint8_t kGambleCard = 27;
constexpr uint8_t kProtection = 28;

// Kinds 0 to 17 and 25 pass: a gun of kind 0 can be a target, a card of kind 21 cannot.
bool IsEnchantable(uint8_t kind)
{
    return kind <= 17 || kind == 25;
}
} // namespace

bool CLabAnswers::OnMessage(uint16_t type, orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory,
                            std::vector<uint8_t>& packet)
{
    switch (type)
    {
    case T_FC_INFO_GET_ENCHANT_COST:
    {
        // The value is read just to prove the request is complete, as the cost is the same for
        // all; a short request counts as handled but gets no reply.
        reader.read<uint32_t>();
        if (!reader.ok()) return true;
        orv::ByteWriter body;
        body.write(kEnchantCost);
        AppendField(packet, T_FC_INFO_GET_ENCHANT_COST_OK, body.release());
        return true;
    }
    case T_FC_ITEM_USE_ENCHANT:
        OnEnchant(reader, inventory, packet);
        return true;
    case T_FC_ITEM_MIX_ITEMS:
        AppendFieldError(packet, T_FC_ITEM_MIX_ITEMS, ERR_PROTOCOL_NO_SUCH_MIXING_INFO);
        return true;
    default:
        return false;
    }
}

void CLabAnswers::OnEnchant(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory,
                            std::vector<uint8_t>& packet)
{
    const auto cardNumber = reader.read<uint64_t>();
    const auto targetNumber = reader.read<uint64_t>();
    // Braces fix the order of the two reads, left to right, as the message holds them.
    const uint64_t protections[2] = {reader.read<uint64_t>(), reader.read<uint64_t>()};
    const SAMPLE_ITEM* card = FindSampleItem(inventory, cardNumber);
    const SAMPLE_ITEM* target = FindSampleItem(inventory, targetNumber);
    if (!reader.ok() || !card || !target || (card->kind != kEnchantCard && card->kind != kGambleCard) ||
        !IsEnchantable(target->kind))
    {
        AppendFieldError(packet, T_FC_ITEM_USE_ENCHANT, ERR_PROTOCOL_CANNOT_ENCHANT_ITEM);
        return;
    }
    // A zero number means an empty protection slot and is skipped; a nonzero one must name a held
    // item of the protection kind.
    for (uint64_t protection : protections)
        if (const SAMPLE_ITEM* item = protection ? FindSampleItem(inventory, protection) : nullptr;
            protection && (!item || item->kind != kProtection))
        {
            AppendFieldError(packet, T_FC_ITEM_USE_ENCHANT, ERR_PROTOCOL_CANNOT_ENCHANT_ITEM);
            return;
        }
    // Copied before the card is taken, since removing items can leave pointers into the inventory
    // dangling.
    const uint32_t enchantment = card->itemNumber;
    AppendField(packet, T_FC_ITEM_USE_ENCHANT_OK, std::vector<uint8_t>(4, 0));
    // The target lies on the laboratory's grid: the enchantment goes to it there.
    orv::ByteWriter put;
    put.write(targetNumber).pad(4).write(static_cast<int32_t>(enchantment));
    AppendField(packet, T_FC_ITEM_PUT_ENCHANT, put.release());
    // The card and the protections are used up one each; the laboratory lets them go.
    TakeSampleItem(inventory, cardNumber, 1, T_FC_STORE_UPDATE_ITEM_COUNT, T_FC_STORE_DELETE_ITEM,
                   STORE_REASON_LAB_ENCHANT, packet);
    for (uint64_t protection : protections)
        if (protection)
            TakeSampleItem(inventory, protection, 1, T_FC_STORE_UPDATE_ITEM_COUNT, T_FC_STORE_DELETE_ITEM,
                           STORE_REASON_LAB_ENCHANT, packet);
}
