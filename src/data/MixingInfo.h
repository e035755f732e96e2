#pragma once
// One laboratory mixing recipe: the record of the static-data cache, which quest scripts build too.

#include <cstddef>
#include <cstdint>

inline constexpr int MIXING_SOURCE_SLOTS = 5;

#pragma pack(push, 1)
struct MIXING_INFO
{
    int32_t TargetItemNum;
    uint16_t Probability;
    uint8_t Spare[2];
    int32_t Price; // of one mix; 0 in recipes from quest scripts
    struct
    {
        int32_t ItemNum;
        int32_t Count;
    } Sources[MIXING_SOURCE_SLOTS];
    int32_t SourceCount;
};
#pragma pack(pop)
static_assert(sizeof(MIXING_INFO) == 56);
static_assert(offsetof(MIXING_INFO, Price) == 8);
static_assert(offsetof(MIXING_INFO, Sources) == 12);
static_assert(offsetof(MIXING_INFO, SourceCount) == 52);
