#pragma once
// What the connection managers ask of the application: its arena state, the own pilot's record
// (for the account type) and the system message list. The application installs one object;
// without it the pilot is outside the arena and unprivileged, and system messages are dropped.

#include <cstdint>
#include <span>

class CConnectionServices
{
public:
    virtual ~CConnectionServices() = default;

    // The arena manager's state word; 4 and 5 while the pilot plays on an arena server.
    virtual int GetArenaState() const = 0;
    // The own pilot's 384-byte CHARACTER_INFO; empty while there is none.
    virtual std::span<const uint8_t> GetCharacter() const = 0;
    // One line of the system message list.
    virtual void AddMessage(const char* text, uint32_t colour, int32_t kind) = 0;
};

void SetConnectionServices(CConnectionServices* services);

// Account-type bits of CHARACTER_INFO.
inline constexpr uint16_t ACCOUNT_TYPE_CHAT_PRIVILEGED = 0x0070;
inline constexpr uint16_t ACCOUNT_TYPE_ADMINISTRATOR = 0x0080;
inline constexpr uint16_t ACCOUNT_TYPE_GAME_MASTER = 0x0100;
inline constexpr uint16_t ACCOUNT_TYPE_OPERATOR = ACCOUNT_TYPE_ADMINISTRATOR | ACCOUNT_TYPE_GAME_MASTER;

// The pilot plays on an arena server (arena state 4 or 5).
bool IsInArena();
// The account-type field of the own CHARACTER_INFO; 0 without a pilot.
uint16_t GetOwnAccountType();
// A line for the system message list; dropped with a diagnostic line without services.
void AddSystemMessage(const char* text, uint32_t colour, int32_t kind);
