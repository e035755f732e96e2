#pragma once
// The test server's chat: it relays every chat line the pilot sends the way the servers do, to
// everyone in reach and so to the sender too (map and nearby lines through the field server), so
// that a local run shows the lines typed; and a neighbour greets the pilot on arrival.

#include "testserver/LoginFlow.h"

#include <cstdint>
#include <optional>
#include <vector>

// The relayed line of one chat message (type first) the client sent on the IM connection; none
// for a type that is not a relayed chat channel.
std::optional<FLOW_REPLY> RelayChatLine(const std::vector<uint8_t>& message);

// One chat line's body as the servers send it: sender name (20 bytes), length with the closing
// zero, text.
std::vector<uint8_t> ChatLineBody(const char* sender, const char* text);
