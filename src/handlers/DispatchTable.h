#pragma once
// The dispatch tables of the field and IM servers: for every message type the client handles,
// what the dispatcher calls. Sorted by type; a type without an entry is unknown to the client.

#include "platform/Types.h"

#include <cstdint>
#include <span>

class CServerHandlers;

// One message taken from a socket queue, as the dispatcher hands it on.
struct RECEIVED_MESSAGE
{
    uint16_t type;
    std::span<const uint8_t> whole; // type first
    std::span<const uint8_t> body;  // the bytes after the type
    UINT windowMessage;             // the notification it came with: main or arena socket
};

using MessageCall = void (*)(CServerHandlers& handlers, const RECEIVED_MESSAGE& message);

struct DISPATCH_ENTRY
{
    uint16_t type;
    MessageCall call; // null: the type is consumed without any effect
};

std::span<const DISPATCH_ENTRY> FieldDispatchTable();
std::span<const DISPATCH_ENTRY> IMDispatchTable();
// The entry of `type`, or null when the table does not know it.
const DISPATCH_ENTRY* FindDispatchEntry(std::span<const DISPATCH_ENTRY> table, uint16_t type);
