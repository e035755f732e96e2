#pragma once
// Byte buffers built in tests.

#include <cstdint>
#include <string_view>
#include <vector>

// The characters of a text as bytes, without a terminator.
inline std::vector<uint8_t> TextBytes(std::string_view text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}
