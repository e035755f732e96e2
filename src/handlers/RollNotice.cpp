// The roll of a craft, announced to every pilot who sees it, the rolling one included.
#include "handlers/UnitHandlers.h"

#include "platform/ByteReader.h"
#include "world/MyGear.h"
#include "world/MyGearRoll.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

namespace
{
constexpr size_t kDirectionOffset = 20;
}

void CUnitHandlers::FieldSocketMoveRollingOK(MessageBody body)
{
    if (!g_pMyGear) return;
    orv::ByteReader reader(body);
    const uint16_t index = reader.read<uint16_t>();
    reader.skip(kDirectionOffset - sizeof(index));
    const uint8_t direction = reader.read<uint8_t>();
    if (!reader.ok()) return;
    if (index == g_pMyGear->Pilot().ClientIndex())
        g_pMyGear->Roll().StartRoll(direction);
    else if (g_pScene)
    {
        // A craft the scene does not know (any more) has nothing to roll.
        const auto it = g_pScene->m_OtherGears.find(index);
        if (it != g_pScene->m_OtherGears.end()) it->second->StartRolling(body.data(), body.size());
    }
}
