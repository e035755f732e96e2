/*
 * Keeps a pilot's inventory and warehouse as two item lists and answers listing and moving with
 * store messages. Reset fills both lists and must come before the other calls. OnMoveItem parses a
 * request, MoveItem changes the lists and appends the matching messages, and a deposit is then
 * charged. Each change to a list is paired with a message, so the client's view follows the
 * server's.
 */
#include "testserver/WarehouseAnswers.h"

#include "testserver/FlowMessages.h"
#include "testserver/SampleItems.h"

#include "net/MessageTypes.h"
#include "platform/ByteReader.h"

#include <algorithm>

namespace
{
constexpr size_t kItemRecordSize = 96;
constexpr uint32_t kSpiItem = 7000022;
// What a deposit costs, the price the warehouse's question names.
constexpr int32_t kDepositPrice = 30;
// The sample warehouse: some SPI, a spare missile launcher and two enchant cards.
std::vector<SAMPLE_ITEM> SampleWarehouse(uint64_t firstUniqueNumber)
{
    // Uses three consecutive unique numbers, and Reset advances its counter by the list's size.
    // Position 0 does not mean worn here, as WriteItemRecord looks at the storage first.
    return {{18, firstUniqueNumber, kSpiItem, 1000, 0},
            {9, firstUniqueNumber + 1, 7006000, 1, 0},
            {21, firstUniqueNumber + 2, 7003000, 2, 0}};
}

// Reports the stack's new total, not the difference, so call it after changing the count.
void AppendCount(std::vector<uint8_t>& packet, const SAMPLE_ITEM& item)
{
    AppendItemCount(packet, T_FC_STORE_UPDATE_ITEM_COUNT, item.uniqueNumber, item.count, STORE_REASON_NONE);
}
} // namespace

void WriteItemRecord(orv::ByteWriter& out, const SAMPLE_ITEM& item, uint8_t storage)
{
    const size_t start = out.size();
    out.write(item.kind).pad(7).write(item.uniqueNumber).write(item.itemNumber).pad(12);
    // Only the inventory's equipment places are worn; a warehouse item is never worn.
    const uint8_t wear = storage == 0 && item.position < 100 ? 1 : 0;
    out.write(storage).write(wear).pad(2).write(item.count).write(item.position);
    // The fields above take 44 bytes, so 52 are padded. Measuring from start lets records follow
    // one another in the same writer.
    out.pad(kItemRecordSize - (out.size() - start));
}

void CWarehouseAnswers::Reset(uint32_t characterNumber, const std::vector<SAMPLE_ITEM>& inventory)
{
    m_nCharacterNumber = characterNumber;
    m_Inventory = inventory;
    // Warehouse numbers lie apart from the inventory's, which count up from the character's.
    m_nNextUniqueNumber = (uint64_t{characterNumber} << 16) + 0x1000;
    // For character 1 the base is 65536 + 4096 = 69632: the warehouse gets 69632 to 69634 and the
    // counter moves on to 69635. The character number is widened before the shift so that its high
    // bits are kept.
    m_Warehouse = SampleWarehouse(m_nNextUniqueNumber);
    m_nNextUniqueNumber += m_Warehouse.size();
}

std::vector<SAMPLE_ITEM>* CWarehouseAnswers::Storage(uint8_t code)
{
    if (code == 0) return &m_Inventory;
    if (code == 1) return &m_Warehouse;
    return nullptr; // the sample pilot has no guild
}

void CWarehouseAnswers::OnGetItem(std::vector<uint8_t>& packet) const
{
    orv::ByteWriter header;
    header.write(m_nCharacterNumber).write(uint8_t{1}).pad(3);
    orv::ByteWriter records;
    for (const SAMPLE_ITEM& item : m_Warehouse) WriteItemRecord(records, item, 1);
    orv::ByteWriter list;
    // The prefix is the length in bytes, not the number of items: three records give 288.
    list.write(static_cast<uint32_t>(records.size())).writeBytes(records.bytes().data(), records.size());
    AppendField(packet, T_FC_STORE_PUT_ITEM_HEADER, header.bytes());
    AppendField(packet, T_FC_STORE_PUT_ITEM, list.release());
    AppendField(packet, T_FC_STORE_PUT_ITEM_DONE, header.release());
}

void CWarehouseAnswers::OnMoveItem(orv::ByteReader& reader, std::vector<uint8_t>& packet)
{
    const auto uniqueNumber = reader.read<uint64_t>();
    const auto sourceCode = reader.read<uint8_t>();
    const auto destinationCode = reader.read<uint8_t>();
    reader.skip(2);
    const auto count = reader.read<int32_t>();
    // MoveItem comes last in the condition, so it runs only on a complete request with a positive
    // count.
    if (!reader.ok() || count <= 0 || !MoveItem(uniqueNumber, sourceCode, destinationCode, count, packet)) return;
    // A deposit costs its price, and the money's change is the answer a client's queue of marked
    // items waits for before it sends the next.
    SAMPLE_ITEM* money = FindMoney(m_Inventory);
    // Only moves out of the inventory cost anything. The money is looked up after the move,
    // because MoveItem may erase from or add to m_Inventory and leave an earlier pointer dangling.
    if (sourceCode != 0 || !money || money->count < kDepositPrice) return;
    money->count -= kDepositPrice;
    AppendItemCount(packet, T_FC_STORE_UPDATE_ITEM_COUNT, money->uniqueNumber, money->count, STORE_REASON_NONE);
}

bool CWarehouseAnswers::MoveItem(uint64_t uniqueNumber, uint8_t sourceCode, uint8_t destinationCode, int32_t count,
                                 std::vector<uint8_t>& packet)
{
    std::vector<SAMPLE_ITEM>* source = Storage(sourceCode);
    std::vector<SAMPLE_ITEM>* destination = Storage(destinationCode);
    if (!source || !destination || source == destination) return false;
    const auto found = std::find_if(source->begin(), source->end(),
                                    [&](const SAMPLE_ITEM& item) { return item.uniqueNumber == uniqueNumber; });
    if (found == source->end() || (found->position < 100 && sourceCode == 0)) return false; // worn items stay
    // The countable kinds stack: a move takes part of the stack and joins a stack of the same number.
    const bool stacked = IsCountableKind(found->kind);
    // Asking for 500 of a stack of 300 moves 300. Other kinds ignore the count and move whole.
    const int32_t moved = stacked ? std::min(count, found->count) : found->count;
    const auto stack = stacked ? std::find_if(destination->begin(), destination->end(),
                                              [&](const SAMPLE_ITEM& item) { return item.itemNumber == found->itemNumber; })
                               : destination->end();
    // A whole item with no stack to join keeps its unique number and only changes storage. Kinds
    // that do not stack always end here, so the code below deals with stacks alone.
    if (moved == found->count && stack == destination->end())
    {
        // Copied first, since erasing invalidates found.
        SAMPLE_ITEM item = *found;
        source->erase(found);
        item.position = destinationCode == 0 ? 199 : 0;
        destination->push_back(item);
        orv::ByteWriter body;
        body.write(uniqueNumber).write(int32_t{sourceCode}).write(int32_t{destinationCode});
        AppendField(packet, T_FC_STORE_UPDATE_ITEMSTORAGE, body.release());
        return true;
    }
    if (stack != destination->end())
    {
        stack->count += moved;
        AppendCount(packet, *stack);
    }
    else
    {
        SAMPLE_ITEM part = *found;
        // Both parts of a split stack exist from now on, so the new one needs its own number.
        // Taking 400 of 1000 into a storage without such a stack inserts 400 here and leaves 600
        // at the source.
        part.uniqueNumber = ++m_nNextUniqueNumber;
        part.count = moved;
        part.position = destinationCode == 0 ? 199 : 0;
        destination->push_back(part);
        orv::ByteWriter body;
        body.write(uint32_t{0}).write(uint8_t{0}).pad(3);
        WriteItemRecord(body, part, destinationCode);
        AppendField(packet, T_FC_STORE_INSERT_ITEM, body.release());
    }
    // Still valid after the push_back above, because source and destination are different vectors.
    found->count -= moved;
    if (found->count > 0)
    {
        AppendCount(packet, *found);
        return true;
    }
    // Reached only when the whole stack joined another one: its own number disappears and the
    // client is told to delete it.
    orv::ByteWriter body;
    body.write(uniqueNumber).write(uint8_t{0});
    AppendField(packet, T_FC_STORE_DELETE_ITEM, body.release());
    source->erase(found);
    return true;
}
