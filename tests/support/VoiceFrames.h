#pragma once
// What a stand-in voice program hears: the packed commands that arrive on its end of the channel.

#include "platform/VoiceChild.h"

#include <poll.h>

#include <cstdint>
#include <vector>

// The commands read from the program's end until none arrives within the wait (0: those already
// sent) or the channel closes.
inline std::vector<uint32_t> ReadVoiceCommands(int programEnd, int waitMs)
{
    std::vector<uint32_t> commands;
    for (pollfd ready{programEnd, POLLIN, 0}; poll(&ready, 1, waitMs) == 1;)
    {
        uint32_t data = 0;
        std::vector<uint8_t> payload;
        if (!orv::ReadVoiceFrame(programEnd, data, payload)) break;
        commands.push_back(data);
    }
    return commands;
}
