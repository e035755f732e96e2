/*
 * Passes the connection code's questions and notices to one installed object held in a file-wide
 * pointer, which each forwarding function tests first, so calls made while none is installed fall
 * back to a default.
 */
#include "net/ConnectionServices.h"

#include "net/CharacterInfo.h"
#include "platform/DebugOut.h"

namespace
{
// Not owned: nothing here deletes it, so the object must be uninstalled with
// SetConnectionServices(nullptr) before it is destroyed.
CConnectionServices* g_pConnectionServices = nullptr;

// The application's arena states while its connections lead to the arena server.
constexpr int kArenaMapLoading = 4;
constexpr int kArenaPlaying = 5;
} // namespace

void SetConnectionServices(CConnectionServices* services)
{
    g_pConnectionServices = services;
}

bool IsInArena()
{
    if (!g_pConnectionServices) return false;
    const int state = g_pConnectionServices->GetArenaState();
    return state == kArenaMapLoading || state == kArenaPlaying;
}

uint16_t GetOwnAccountType()
{
    // Missing services and a missing record both end as null here, so one test covers both.
    const CHARACTER_INFO* character = g_pConnectionServices ? g_pConnectionServices->GetCharacter() : nullptr;
    return character ? character->Race : 0;
}

void PlaySoundAtOwnCraft(int32_t number)
{
    if (g_pConnectionServices) g_pConnectionServices->PlaySoundAtOwnCraft(number);
}

void AddSystemMessage(const char* text, uint32_t colour, int32_t kind)
{
    if (g_pConnectionServices)
        g_pConnectionServices->AddMessage(text, colour, kind);
    else
        DbgOut("system message dropped, no message list: %s\n", text);
}
