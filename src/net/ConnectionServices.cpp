#include "net/ConnectionServices.h"

#include "platform/ByteReader.h"
#include "platform/DebugOut.h"

namespace
{
CConnectionServices* g_pConnectionServices = nullptr;

constexpr size_t OFFSET_ACCOUNT_TYPE = 56;
constexpr int ARENA_STATE_PLAYING = 4;
constexpr int ARENA_STATE_PLAYING_END = 5;
} // namespace

void SetConnectionServices(CConnectionServices* services)
{
    g_pConnectionServices = services;
}

bool IsInArena()
{
    if (!g_pConnectionServices) return false;
    const int state = g_pConnectionServices->GetArenaState();
    return state == ARENA_STATE_PLAYING || state == ARENA_STATE_PLAYING_END;
}

uint16_t GetOwnAccountType()
{
    if (!g_pConnectionServices) return 0;
    std::span<const uint8_t> record = g_pConnectionServices->GetCharacter();
    orv::ByteReader reader(record.data(), record.size());
    reader.skip(OFFSET_ACCOUNT_TYPE);
    const uint16_t type = reader.read<uint16_t>();
    return reader.ok() ? type : 0;
}

void AddSystemMessage(const char* text, uint32_t colour, int32_t kind)
{
    if (g_pConnectionServices)
        g_pConnectionServices->AddMessage(text, colour, kind);
    else
        DbgOut("system message dropped, no message list: %s\n", text);
}
