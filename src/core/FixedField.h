#pragma once
// The text of a fixed-width character field of a record: up to its first zero byte, or the whole
// field when the text fills it and has no terminator.

#include <cstddef>
#include <cstring>
#include <string_view>

inline std::string_view FixedFieldText(const char* field, size_t width)
{
    return {field, strnlen(field, width)};
}
