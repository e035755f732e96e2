#pragma once
// The one check every received message passes before its handler: the body holds the fixed part
// of its type and every counted record it announces.

#include "handlers/DispatchTable.h"
#include "net/MessageLengths.h"

#include <cstdint>
#include <span>

// False (with one diagnostic line naming the type) when the message must be dropped.
bool IsMessageComplete(std::span<const MESSAGE_LENGTH> lengths, const RECEIVED_MESSAGE& message,
                       const char* server);

// The fatal report of a type without a handler: "... TYPE[%#04x] : word" and, when it fits, the
// previous type with its name.
void FormatUnknownTypeReport(char (&text)[256], uint16_t type, const char* word, uint32_t previousType);
