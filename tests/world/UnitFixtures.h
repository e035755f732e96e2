#pragma once
// Other craft and monsters made from their records, as the server's messages make them: alive,
// facing +z, at the origin.

#include "world/MonsterUnit.h"
#include "world/OtherGear.h"

#include <memory>
#include <type_traits>

template <typename Unit>
std::unique_ptr<Unit> MakeUnit(int index)
{
    if constexpr (std::is_base_of_v<CMonsterUnit, Unit>)
    {
        MSG_FC_CHARACTER_GET_MONSTER_INFO_OK record{};
        record.ClientIndex = static_cast<uint16_t>(index);
        record.CurrentHP = 1;
        record.Heading[2] = 1;
        return std::make_unique<Unit>(record);
    }
    else
    {
        OTHER_GEAR_RECORD record{};
        record.ClientIndex = static_cast<uint16_t>(index);
        record.Forward[2] = 1;
        record.Up[1] = 1;
        uint32_t conditionLow = 0, conditionHigh = 0;
        auto unit = std::make_unique<Unit>(reinterpret_cast<const uint8_t*>(&record), conditionLow, conditionHigh);
        unit->m_Record.CurrentHP = 1.0f; // the member part is not in the message
        return unit;
    }
}
