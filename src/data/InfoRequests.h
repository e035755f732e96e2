#pragma once
// Requests for definitions the cache does not know yet. Unknown items, monsters and map objects
// are queued once each and leave in batches from the frame update, so that a map filling with
// objects does not cost one packet per number.

#include <cstdint>
#include <vector>

// Owned by the application object; the cache appends under the application lock, the frame
// update empties them.
struct INFO_REQUEST_LISTS
{
    std::vector<int32_t> Items;
    std::vector<int32_t> SimpleItems;
    std::vector<int32_t> Monsters;
    std::vector<int32_t> MapObjects;
};

// The buffers FlushInfoRequests writes for a list, in order.
std::vector<std::vector<uint8_t>> BuildInfoRequestBatches(uint16_t messageType,
                                                          const std::vector<int32_t>& numbers);

// Writes the list's requests through the field connection manager and empties the list.
void FlushInfoRequests(uint16_t messageType, std::vector<int32_t>& pendingList);

// All four lists in the order the frame update sends them: map objects, monsters, simple items, items.
void FlushInfoRequestLists(INFO_REQUEST_LISTS& lists);
