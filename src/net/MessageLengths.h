#pragma once
// The body length of every message type a socket knows: fixed, or a fixed part plus a count
// field (read from the body) times an entry size.

#include <cstddef>
#include <cstdint>
#include <span>

// Every message starts with its uint16 type; the lengths below count the body after it.
inline constexpr int SIZE_MESSAGE_TYPE = 2;

enum COUNT_KIND : uint8_t
{
    COUNT_NONE,
    COUNT_U8,
    COUNT_S16,
    COUNT_U16,
    COUNT_U32,
};

struct MESSAGE_LENGTH
{
    uint16_t type;
    uint16_t fixedLength;
    uint16_t countOffset;
    COUNT_KIND countKind;
    uint16_t entrySize;
};

std::span<const MESSAGE_LENGTH> FieldMessageLengths();
std::span<const MESSAGE_LENGTH> IMMessageLengths();

// The entry of `type`, or null when the table does not know it.
const MESSAGE_LENGTH* FindMessageLength(std::span<const MESSAGE_LENGTH> table, uint16_t type);

// The whole length (type included) of the message at the start of `bytes`; false when its count
// field or its body does not fit in `bytes`, or the count gives an impossible length.
bool MeasureMessage(const MESSAGE_LENGTH& entry, std::span<const uint8_t> bytes, size_t& length);
