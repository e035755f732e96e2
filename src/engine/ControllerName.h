#pragma once
// Which controller the joystick configuration means: its instance name, compared without regard
// to case character by character (a GBK trail byte is never folded as a letter). A configuration
// that names no controller opens none: the player picks one in the joystick setup first.

#include "core/GbkText.h"

#include <cctype>
#include <string_view>

inline bool IsWantedController(std::string_view name, std::string_view wanted)
{
    // Even a controller that reports no name is not the one an unset configuration means.
    if (wanted.empty() || name.size() != wanted.size()) return false;
    for (size_t pos = 0; pos < name.size();)
    {
        const size_t size = GbkCharSize(name, pos);
        if (size == 1)
        {
            const auto a = static_cast<unsigned char>(name[pos]);
            const auto b = static_cast<unsigned char>(wanted[pos]);
            if (std::tolower(a) != std::tolower(b)) return false;
        }
        else if (name.substr(pos, size) != wanted.substr(pos, size))
            return false;
        pos += size;
    }
    return true;
}
