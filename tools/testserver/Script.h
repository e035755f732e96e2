#pragma once
// The script of the test server: a plain list of steps (see the comment atop Script.cpp).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class ServerChannel
{
    Field,
    IM,
    Arena, // the arena's field server, on a port of its own
};

enum class StepKind
{
    Expect,
    Send,
    SendPlain,
    Drip,
    Raw,
    Delay,
    Close,
};

struct SCRIPT_STEP
{
    StepKind kind;
    ServerChannel channel = ServerChannel::Field;
    uint16_t type = 0;          // Expect
    std::vector<uint8_t> bytes; // Send, SendPlain, Drip: the packet body (messages); Raw: the bytes
    int milliseconds = 0;       // Delay
    int line = 0;
};

struct SCRIPT
{
    std::vector<SCRIPT_STEP> steps;
    std::string error; // empty when the whole text parsed
};

SCRIPT ParseScript(std::string_view text);
// A message type by its name (T_FC_CONNECT_LOGIN) or number (0x3104); -1 when neither.
int ParseMessageType(std::string_view word);
const char* ChannelName(ServerChannel channel);
