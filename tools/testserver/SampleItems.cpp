/*
 * Looks up items in a pilot's vector and writes the messages that keep the client's copy in step.
 * The finders return pointers into that vector, or null, so a pointer must not be used after an
 * insertion or an erase. TakeSampleItem joins both halves: it finds the item, changes the vector
 * and appends the matching message.
 */
#include "testserver/SampleItems.h"

#include "testserver/FlowMessages.h"

#include "platform/ByteReader.h"

#include <algorithm>
#include <iterator>

namespace
{
constexpr uint32_t kMoneyItem = 7000022;
constexpr uint8_t kCountableKinds[] = {18, 19, 20, 21, 23, 24, 27, 28, 33, 34};
} // namespace

bool IsCountableKind(uint8_t kind)
{
    return std::find(std::begin(kCountableKinds), std::end(kCountableKinds), kind) != std::end(kCountableKinds);
}

SAMPLE_ITEM* FindSampleItem(std::vector<SAMPLE_ITEM>& items, uint64_t uniqueNumber)
{
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const SAMPLE_ITEM& item) { return item.uniqueNumber == uniqueNumber; });
    return found == items.end() ? nullptr : &*found;
}

// Unique numbers that differ only in their high half look the same here, such as 0x5100000001 and
// 0x1; the first in the vector is returned.
SAMPLE_ITEM* FindSampleItemByLow(std::vector<SAMPLE_ITEM>& items, uint32_t low)
{
    const auto found = std::find_if(items.begin(), items.end(), [&](const SAMPLE_ITEM& item)
                                    { return static_cast<uint32_t>(item.uniqueNumber) == low; });
    return found == items.end() ? nullptr : &*found;
}

SAMPLE_ITEM* FindMoney(std::vector<SAMPLE_ITEM>& items)
{
    const auto found =
        std::find_if(items.begin(), items.end(), [](const SAMPLE_ITEM& item) { return item.itemNumber == kMoneyItem; });
    return found == items.end() ? nullptr : &*found;
}

// Counts the items instead of looking for a free place: with items at 5, 100 and 101 and the money
// at 102, two count and the result is 102.
int32_t NextInventoryPosition(const std::vector<SAMPLE_ITEM>& items)
{
    constexpr int32_t kFirstInventoryPosition = 100;
    const auto shown = std::count_if(items.begin(), items.end(), [](const SAMPLE_ITEM& item)
                                     { return item.position >= kFirstInventoryPosition && item.itemNumber != kMoneyItem; });
    return kFirstInventoryPosition + static_cast<int32_t>(shown);
}

void AppendItemInsert(std::vector<uint8_t>& packet, uint16_t type, const SAMPLE_ITEM& item, uint8_t reason)
{
    orv::ByteWriter body;
    body.write(uint32_t{0}).write(reason).pad(3);
    WriteItemRecord(body, item, 0);
    AppendField(packet, type, body.release());
}

void AppendItemDelete(std::vector<uint8_t>& packet, uint16_t type, uint64_t uniqueNumber, uint8_t reason)
{
    orv::ByteWriter body;
    body.write(uniqueNumber).write(reason).pad(7);
    AppendField(packet, type, body.release());
}

// The client is sent the new total, not the difference.
void AppendItemCount(std::vector<uint8_t>& packet, uint16_t type, uint64_t uniqueNumber, int32_t count, uint8_t reason)
{
    orv::ByteWriter body;
    body.write(uniqueNumber).write(count).write(reason).pad(3);
    AppendField(packet, type, body.release());
}

void TakeSampleItem(std::vector<SAMPLE_ITEM>& items, uint64_t uniqueNumber, int32_t count, uint16_t countType,
                    uint16_t deleteType, uint8_t reason, std::vector<uint8_t>& packet)
{
    SAMPLE_ITEM* item = FindSampleItem(items, uniqueNumber);
    if (!item) return;
    // Taking 3 from a stack of 10 leaves 7; taking 15 is capped at 10 and leaves 0. An item of any
    // other kind gets 0 whatever the count, so it is removed whole.
    const int32_t left = IsCountableKind(item->kind) ? item->count - std::min(count, item->count) : 0;
    if (left > 0)
    {
        item->count = left;
        AppendItemCount(packet, countType, uniqueNumber, left, reason);
        return;
    }
    // The pointer is turned into an index for the erase and is not valid afterwards; the delete
    // message uses the number passed in, not the item.
    items.erase(items.begin() + (item - items.data()));
    AppendItemDelete(packet, deleteType, uniqueNumber, reason);
}
