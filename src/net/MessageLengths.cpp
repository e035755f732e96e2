/*
 * Finds how many bytes a message takes, so that a packet holding several can be cut apart. A
 * caller looks up the type's entry with FindMessageLength, then has MeasureMessage work out the
 * length from the bytes at hand.
 */
#include "net/MessageLengths.h"

#include "platform/ByteReader.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Sorted by type, generated from the protocol reference.
constexpr MESSAGE_LENGTH kFieldLengths[] = {
#include "net/FieldMessageLengthTable.inc"
};
// Must be sorted by type as well, since FindMessageLength searches it by halves.
constexpr MESSAGE_LENGTH kIMLengths[] = {
#include "net/IMMessageLengthTable.inc"
};
} // namespace

std::span<const MESSAGE_LENGTH> FieldMessageLengths()
{
    return kFieldLengths;
}

std::span<const MESSAGE_LENGTH> IMMessageLengths()
{
    return kIMLengths;
}

const MESSAGE_LENGTH* FindMessageLength(std::span<const MESSAGE_LENGTH> table, uint16_t type)
{
    auto it = std::lower_bound(table.begin(), table.end(), type,
                               [](const MESSAGE_LENGTH& entry, uint16_t t) { return entry.type < t; });
    return it != table.end() && it->type == type ? &*it : nullptr;
}

bool MeasureMessage(const MESSAGE_LENGTH& entry, std::span<const uint8_t> bytes, size_t& length)
{
    orv::ByteReader reader(bytes);
    uint64_t body = entry.fixedLength;
    if (entry.countKind != COUNT_NONE)
    {
        // The count lies inside the body: it is only read once the bytes up to it have arrived.
        reader.skip(SIZE_MESSAGE_TYPE + entry.countOffset);
        // 64 bits hold even the largest 32-bit count times a 16-bit entry size.
        int64_t count = 0;
        switch (entry.countKind)
        {
        case COUNT_U8:
            count = reader.read<uint8_t>();
            break;
        case COUNT_S16:
            count = reader.read<int16_t>();
            break;
        case COUNT_U16:
            count = reader.read<uint16_t>();
            break;
        case COUNT_U32:
            count = reader.read<uint32_t>();
            break;
        case COUNT_NONE:
            break;
        }
        if (!reader.ok()) return false;
        // With a fixed part of 10, entries of 4 and a count of 3, the body is 22 bytes and the
        // message 24.
        int64_t total = static_cast<int64_t>(entry.fixedLength) + count * entry.entrySize;
        // A negative count makes the total smaller than the fixed part.
        if (total < entry.fixedLength || total > UINT32_MAX) return false;
        body = static_cast<uint64_t>(total);
    }
    // The size is tested first because the subtraction would wrap around.
    if (bytes.size() < SIZE_MESSAGE_TYPE || body > bytes.size() - SIZE_MESSAGE_TYPE) return false;
    length = SIZE_MESSAGE_TYPE + static_cast<size_t>(body);
    return true;
}
