/*
 * Turns a number into a name by binary search in one of two tables fixed at compile time; a number
 * without an entry gets the fallback text passed with the search.
 */
#include "net/ProtocolNames.h"

#include <algorithm>
#include <iterator>

namespace
{
struct NAME_ENTRY
{
    uint16_t value;
    const char* name;
};

// Sorted by value, generated from the protocol reference.
constexpr NAME_ENTRY kMessageTypeNames[] = {
#include "net/MessageTypeNameTable.inc"
};
constexpr NAME_ENTRY kErrorCodeNames[] = {
#include "net/ErrorCodeNameTable.inc"
};

template <size_t N>
const char* FindName(const NAME_ENTRY (&table)[N], uint32_t value, const char* missing)
{
    const uint16_t key = static_cast<uint16_t>(value);
    auto it = std::lower_bound(std::begin(table), std::end(table), key,
                               [](const NAME_ENTRY& entry, uint16_t v) { return entry.value < v; });
    // The search stops at the first value not below the key, which may be a larger one or the end,
    // so the end is ruled out before the entry is read.
    return it != std::end(table) && it->value == key ? it->name : missing;
}
} // namespace

const char* GetProtocolTypeString(uint32_t type)
{
    return FindName(kMessageTypeNames, type, "NO SUCH MESSAGE TYPE");
}

const char* GetErrorString(uint32_t code)
{
    return FindName(kErrorCodeNames, code, "UNKNOWN_ERROR");
}
