// The roll of a craft, announced to every pilot who sees it, the rolling one included.
#include "app/ClientApplication.h"

#include "core/ByteReader.h"
#include "engine/Scene.h"
#include "world/MyGear.h"

namespace
{
constexpr size_t kDirectionOffset = 20;
}

void CClientApplication::FieldSocketMoveRollingOK(MessageBody body)
{
    if (!g_pMyGear) return;
    orv::ByteReader reader(body);
    const uint16_t index = reader.read<uint16_t>();
    reader.skip(kDirectionOffset - sizeof(index));
    const uint8_t direction = reader.read<uint8_t>();
    if (!reader.ok()) return;
    if (index == g_pMyGear->m_Character.ClientIndex)
        g_pMyGear->StartRolling(direction);
    else if (g_pScene)
        g_pScene->StartOtherGearRoll(index, body);
}
