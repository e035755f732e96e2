#pragma once
// Texts the city windows take from server records: bounded by their field and cut on a whole
// GBK character, so that a field filled to its end never leaves half a character behind.

#include "core/GbkText.h"

#include <cstring>
#include <string>
#include <string_view>

// The field's text up to its terminator or its end, without a lead byte that lost its second byte.
inline std::string CityFieldText(const void* field, size_t size)
{
    const auto* begin = static_cast<const char*>(field);
    const std::string_view text(begin, strnlen(begin, size));
    size_t length = 0;
    while (const size_t step = GbkCharSize(text, length))
    {
        if (step == 1 && IsGbkLeadByte(static_cast<uint8_t>(text[length])) && length + 1 == text.size()) break;
        length += step;
    }
    return std::string(text.substr(0, length));
}
