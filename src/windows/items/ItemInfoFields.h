#pragma once
// The fields of an item definition that the information popup reads and the record keeps
// unnamed, by their documented offsets. Internal to the item windows' sources.

#include "data/InfoRecords.h"

#include <cstdint>
#include <cstring>

namespace iteminfo
{
constexpr uint32_t kFlagNoTradeAtAll = 0x2;
constexpr uint32_t kFlagTimed = 0x8;
constexpr uint32_t kFlagValidityPeriod = 0x40;
constexpr uint32_t kFlagSecondsTime = 0x80000;
constexpr uint8_t kTargetAllItems = 40;

// 56: the character types that may use the item.
inline uint16_t CharacterTypeMask(const ITEM_INFO& info)
{
    uint16_t mask = 0;
    std::memcpy(&mask, info.Carried56, sizeof(mask));
    return mask;
}

// 164: compared with the pilot record's requirement word.
inline uint16_t FurtherRequirement(const ITEM_INFO& info)
{
    uint16_t value = 0;
    std::memcpy(&value, &info.Carried162[2], sizeof(value));
    return value;
}

// 82: the pierce rate on the 0-255 scale.
inline int16_t PierceRate(const ITEM_INFO& info)
{
    return static_cast<int16_t>(info.AttributeResistance);
}

inline float ValidityHours(const ITEM_INFO& info)
{
    return info.Endurance;
}

inline uint16_t GroundSpeed(const ITEM_INFO& info)
{
    return info.Charging;
}

// The pieces sold for one price; a record without one counts one.
inline uint16_t BundleSize(const ITEM_INFO& info)
{
    return info.PiecesPerUnit ? info.PiecesPerUnit : 1;
}

inline uint16_t MissileSpeed(const ITEM_INFO& info)
{
    return info.SecondaryValue;
}

// 176: the linked item (a weapon's ammunition, a skill's buying requirement, a buff's effect).
inline uint32_t LinkedItem(const ITEM_INFO& info)
{
    return info.ReqItemNum;
}

inline uint8_t ActivationType(const ITEM_INFO& info)
{
    return info.Carried204[0];
}

// 216: the missile angle, which engines use as their booster turn angle.
inline float MissileAngle(const ITEM_INFO& info)
{
    return info.BoosterAngle;
}
} // namespace iteminfo
