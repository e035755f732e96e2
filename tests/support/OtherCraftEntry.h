#pragma once
// Another player's craft brought into view as the field server's record does it: through the own
// craft's entry of the record, and then found in the scene by its client index.

#include "world/MyGear.h"
#include "world/MyGearUnits.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// The scene's craft of the record's client index once the own craft took the record; null when
// the record was refused or there is no own craft.
inline COtherGear* EnterOtherCraft(const uint8_t* record, size_t length)
{
    if (!g_pMyGear || !g_pScene) return nullptr;
    g_pMyGear->Units().OnOtherGearEnter(record, length);
    if (!record || length < OTHER_INFO_RECORD_SIZE) return nullptr;
    uint16_t index;
    std::memcpy(&index, record + offsetof(OTHER_GEAR_RECORD, ClientIndex), sizeof(index));
    const auto found = g_pScene->m_OtherGears.find(index);
    return found == g_pScene->m_OtherGears.end() ? nullptr : found->second;
}
