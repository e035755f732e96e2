#pragma once
// The text of a fixed-width character field of a record, as servers and files send it: up to its
// first zero byte, or the whole field when the text fills it and has no terminator. A field filled
// to its end may end on a GBK lead byte whose second byte did not fit; that byte is left out, so
// that it never pairs with whatever text follows the field's text.

#include "core/GbkText.h"

#include <cstddef>
#include <cstring>
#include <string_view>

inline std::string_view FixedFieldText(const char* field, size_t width)
{
    const std::string_view text(field, strnlen(field, width));
    size_t length = 0;
    while (const size_t step = GbkCharSize(text, length))
    {
        if (step == 1 && IsGbkLeadByte(static_cast<uint8_t>(text[length])) && length + 1 == text.size()) break;
        length += step;
    }
    return text.substr(0, length);
}

// The field's own width bounds it.
template <size_t N>
std::string_view FixedFieldText(const char (&field)[N])
{
    return FixedFieldText(field, N);
}
