#pragma once
// Byte buffers built in tests.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

// The characters of a text as bytes, without a terminator.
inline std::vector<uint8_t> TextBytes(std::string_view text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The value of type T at `offset` of a buffer, or T{} when the buffer ends before it.
template <class T>
T BytesValueAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value{};
    if (offset + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}
