#pragma once
// Message bodies built piece by piece for the box tests: little-endian values, zero-filled names
// and their concatenation.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace box_bytes
{
using Bytes = std::vector<uint8_t>;

template <class T>
Bytes Le(T value)
{
    Bytes bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

inline Bytes U16(uint16_t value)
{
    return Le(value);
}

inline Bytes U32(uint32_t value)
{
    return Le(value);
}

// The name zero-filled to its field, cut to it when longer.
inline Bytes Name(const char* name, size_t size = 20)
{
    Bytes bytes(size, 0);
    std::memcpy(bytes.data(), name, std::min(std::strlen(name), size));
    return bytes;
}

inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}
} // namespace box_bytes
