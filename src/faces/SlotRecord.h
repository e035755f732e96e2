#pragma once
// A quick slot's content and what the pointer carries when a slot or an item is picked up: the
// leading fields of an owned item (kind, unique number, item number, record), so that an owned
// item and a slot's reference go to the same operations.

#include <cstdint>
#include <optional>

struct ITEM_INFO;

struct SLOT_ITEM_REF
{
    uint8_t Kind = 0; // an ITEMKIND value; 50 .. 53 for skills
    uint64_t UniqueNumber = 0;
    int32_t ItemNum = 0;
    const ITEM_INFO* pRecord = nullptr;
};

struct SLOT_RECORD
{
    char szIconName[20] = {}; // "%08d" of the record's image number, rounded down to ten
    char szItemName[52] = {};
    std::optional<SLOT_ITEM_REF> Item; // empty slot without one
};

// The pick sources the pointer tells apart.
constexpr int PICK_SOURCE_SKILL = 2;
constexpr int PICK_SOURCE_QUICK_SLOT = 3;
