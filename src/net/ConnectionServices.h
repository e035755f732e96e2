#pragma once
// What the connection managers ask of the application: its arena state, the own pilot's record
// (for the account type), the system message list and the effect sounds. The application installs
// one object; without it the pilot is outside the arena and unprivileged, and system messages and
// sounds are dropped.

#include <cstdint>

struct CHARACTER_INFO;

class CConnectionServices
{
public:
    virtual ~CConnectionServices() = default;

    // The arena manager's state word; 4 and 5 while the pilot plays on an arena server.
    virtual int GetArenaState() const = 0;
    // The own pilot's record; null while there is none.
    virtual const CHARACTER_INFO* GetCharacter() const = 0;
    // One line of the system message list.
    virtual void AddMessage(const char* text, uint32_t colour, int32_t kind) = 0;
    // Effect sound `number` at the own craft's position.
    virtual void PlaySoundAtOwnCraft(int32_t number) = 0;
};

void SetConnectionServices(CConnectionServices* services);

// The pilot plays on an arena server (arena state 4 or 5).
bool IsInArena();
// The account-type bits (CHARACTER_INFO::Race) of the own pilot; 0 without a pilot.
uint16_t GetOwnAccountType();
// A line for the system message list; dropped with a diagnostic line without services.
void AddSystemMessage(const char* text, uint32_t colour, int32_t kind);
// Effect sound `number` at the own craft's position; nothing without services.
void PlaySoundAtOwnCraft(int32_t number);
