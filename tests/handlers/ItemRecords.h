#pragma once
// Items the pilot holds in the item handler tests, by their numbers in the sample records.

#include "data/Item.h"

#include <cstdint>

inline constexpr uint32_t kPracticeGun = 7001000; // kind 0: "练习机枪"
inline constexpr uint32_t kForgeCard = 7003000;   // kind 21, countable: "攻击锻造卡"
inline constexpr uint64_t kMoneyUnique = 900;

inline ITEM_INSTANCE ItemRecord(uint8_t kind, uint64_t unique, uint32_t number, int32_t count,
                                int32_t position = 100)
{
    ITEM_INSTANCE record{};
    record.Kind = kind;
    record.UniqueNumber = unique;
    record.ItemNum = number;
    record.CurrentCount = count;
    record.ItemWindowIndex = position;
    return record;
}
