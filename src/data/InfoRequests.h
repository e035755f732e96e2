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

// All four lists, batched by FieldRequests::SendBatches, in the order the frame update sends them:
// map objects, monsters, simple items, items.
void FlushInfoRequestLists(INFO_REQUEST_LISTS& lists);
