#include "testserver/LabAnswers.h"

#include "testserver/FlowMessages.h"
#include "testserver/SampleItems.h"

#include "net/ErrorCodes.h"
#include "net/MessageTypes.h"

#include <algorithm>
#include <utility>

namespace
{
constexpr uint8_t kEnchantCard = 21;
constexpr uint8_t kGambleCard = 27;
constexpr uint8_t kProtection = 28;

// The sample mixing laboratory's one recipe, as the sample content's static data has it.
struct SAMPLE_RECIPE
{
    uint32_t result;
    uint8_t resultKind;
    int32_t price;
    std::pair<uint32_t, int32_t> sources[2]; // item number, count per mix
};
constexpr SAMPLE_RECIPE kGunMix = {7001000, 0, 500, {{7006000, 1}, {7007000, 2}}};
// The mixed items' numbers lie apart from every sample pilot's.
constexpr uint64_t kMixedNumbers = uint64_t{0x4C} << 32;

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
        OnMix(reader, inventory, packet);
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
    const uint64_t protections[2] = {reader.read<uint64_t>(), reader.read<uint64_t>()};
    const SAMPLE_ITEM* card = FindSampleItem(inventory, cardNumber);
    const SAMPLE_ITEM* target = FindSampleItem(inventory, targetNumber);
    if (!reader.ok() || !card || !target || (card->kind != kEnchantCard && card->kind != kGambleCard) ||
        !IsEnchantable(target->kind))
    {
        AppendError(packet, T_FC_ITEM_USE_ENCHANT, ERR_PROTOCOL_CANNOT_ENCHANT_ITEM);
        return;
    }
    for (uint64_t protection : protections)
        if (const SAMPLE_ITEM* item = protection ? FindSampleItem(inventory, protection) : nullptr;
            protection && (!item || item->kind != kProtection))
        {
            AppendError(packet, T_FC_ITEM_USE_ENCHANT, ERR_PROTOCOL_CANNOT_ENCHANT_ITEM);
            return;
        }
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

void CLabAnswers::OnMix(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory, std::vector<uint8_t>& packet)
{
    const auto count = reader.read<int32_t>();
    const auto quantity = reader.read<int32_t>();
    constexpr int32_t kMostPlaced = 8;
    if (!reader.ok() || count < 1 || count > kMostPlaced)
    {
        AppendError(packet, T_FC_ITEM_MIX_ITEMS, ERR_PROTOCOL_INVALID_ITEM_COUNT);
        return;
    }
    std::vector<std::pair<uint64_t, int32_t>> placed;
    std::vector<std::pair<uint32_t, int32_t>> pairs;
    for (int32_t i = 0; i < count; ++i)
    {
        const auto uniqueNumber = reader.read<uint64_t>();
        const auto placedCount = reader.read<int32_t>();
        reader.skip(4);
        const SAMPLE_ITEM* item = reader.ok() ? FindSampleItem(inventory, uniqueNumber) : nullptr;
        // Held, unworn and no more of it than the pilot has.
        if (!item || item->position < 100 || placedCount < 1 || placedCount > item->count)
        {
            AppendError(packet, T_FC_ITEM_MIX_ITEMS, ERR_PROTOCOL_REQ_MIX_ITEM_NOT_MATCHED);
            return;
        }
        placed.emplace_back(uniqueNumber, placedCount);
        pairs.emplace_back(item->itemNumber, placedCount);
    }
    // The launcher is a whole item: the sample recipe mixes once per request.
    if (quantity != 1)
    {
        AppendError(packet, T_FC_ITEM_MIX_ITEMS, ERR_PROTOCOL_INVALID_ITEM_COUNT);
        return;
    }
    const auto inRecipe = [&](const std::pair<uint32_t, int32_t>& pair)
    { return std::find(std::begin(kGunMix.sources), std::end(kGunMix.sources), pair) != std::end(kGunMix.sources); };
    if (pairs.size() != std::size(kGunMix.sources) || !std::all_of(pairs.begin(), pairs.end(), inRecipe))
    {
        AppendError(packet, T_FC_ITEM_MIX_ITEMS, ERR_PROTOCOL_NO_SUCH_MIXING_INFO);
        return;
    }
    SAMPLE_ITEM* money = FindMoney(inventory);
    if (!money || money->count < kGunMix.price)
    {
        AppendError(packet, T_FC_ITEM_MIX_ITEMS, ERR_PROTOCOL_NOT_ENOUGH_MONEY);
        return;
    }
    money->count -= kGunMix.price;
    AppendItemCount(packet, T_FC_STORE_UPDATE_ITEM_COUNT, money->uniqueNumber, money->count, STORE_REASON_LAB_MIX);
    // The sources leave the laboratory's grid, the gun comes to its result slot.
    for (const auto& [uniqueNumber, placedCount] : placed)
        TakeSampleItem(inventory, uniqueNumber, placedCount, T_FC_STORE_UPDATE_ITEM_COUNT, T_FC_STORE_DELETE_ITEM,
                       STORE_REASON_LAB_MIX, packet);
    const SAMPLE_ITEM gun{kGunMix.resultKind, kMixedNumbers + ++m_nMixedItems, kGunMix.result, 1, 199};
    inventory.push_back(gun);
    AppendItemInsert(packet, T_FC_STORE_INSERT_ITEM, gun, STORE_REASON_LAB_MIX);
}
