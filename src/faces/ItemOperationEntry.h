#pragma once
// One item marked for the open shop or the warehouse, as the application's queues keep it: what
// its request sends, and what the pointer's icons of the marked items are drawn from.

#include <cstdint>
#include <deque>

struct ITEM_OPERATION_ENTRY
{
    int32_t ItemNum = 0;
    uint8_t Kind = 0;
    uint64_t UniqueNumber = 0;
    int32_t Count = 0; // the stack for countable kinds, else 1
    int32_t BuildingIndex = 0;
    char IconText[20] = {}; // the icon's name ("%08d") the item was marked with
    char NameText[50] = {};
    int32_t UnitPrice = 0;
    int32_t EffectNumber = 0;
    // The marking window's values: the kind of place it marked in (the queue type) and the
    // pointer's offset for the item's icon.
    uint8_t CallerValue1 = 0;
    int32_t CallerValue2 = 0;
    int32_t CallerValue3 = 0;
};

using ItemOperationQueue = std::deque<ITEM_OPERATION_ENTRY>;

// The queue types: the queue of the open building (the sell queue in a shop, the deposit queue in
// the warehouse), and the warehouse's draw queue. They are also the kinds of place an item at the
// pointer comes from (the inventory, the warehouse).
constexpr int ITEM_QUEUE_OPEN_WINDOW = 1;
constexpr int ITEM_QUEUE_DRAW = 4;
