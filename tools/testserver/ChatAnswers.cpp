/*
 * Turns a chat message from the client into the line that servers send back, and builds the body
 * of a line that the server itself speaks. A table pairs each message type received with the
 * channel and type it goes out on.
 */
#include "testserver/ChatAnswers.h"

#include "net/MessageTypes.h"
#include "testserver/FlowMessages.h"

#include <cstring>

namespace
{
struct CHAT_RELAY
{
    uint16_t received;
    ServerChannel channel;
    uint16_t sent;
};

// Map and region lines arrive with an IM type and leave on the field channel under a type of its
// own; the others keep both.
constexpr CHAT_RELAY kChatRelays[] = {
    {T_IC_CHAT_ALL, ServerChannel::IM, T_IC_CHAT_ALL},
    {T_IC_CHAT_MAP, ServerChannel::Field, T_FC_CHAT_MAP},
    {T_IC_CHAT_REGION, ServerChannel::Field, T_FC_CHAT_REGION},
    {T_IC_CHAT_PARTY, ServerChannel::IM, T_IC_CHAT_PARTY},
    {T_IC_CHAT_GUILD, ServerChannel::IM, T_IC_CHAT_GUILD},
    {T_IC_CHAT_SELL_ALL, ServerChannel::IM, T_IC_CHAT_SELL_ALL},
    {T_IC_CHAT_CASH_ALL, ServerChannel::IM, T_IC_CHAT_CASH_ALL},
};
} // namespace

std::optional<FLOW_REPLY> RelayChatLine(const std::vector<uint8_t>& message)
{
    orv::ByteReader reader(message);
    const uint16_t type = reader.read<uint16_t>();
    // A message too short to hold a type is not relayed.
    if (!reader.ok()) return std::nullopt;
    for (const CHAT_RELAY& relay : kChatRelays)
        if (relay.received == type)
        {
            std::vector<uint8_t> packet;
            // The body goes on as the client wrote it: the servers add nothing to a chat line.
            const auto body = reader.take(reader.remaining());
            (relay.channel == ServerChannel::IM ? AppendIM : AppendField)(
                packet, relay.sent, std::vector<uint8_t>(body.begin(), body.end()));
            return FLOW_REPLY{relay.channel, std::move(packet)};
        }
    return std::nullopt;
}

std::vector<uint8_t> ChatLineBody(const char* sender, const char* text)
{
    // Counts the closing zero, so "hi" gives 3. The length travels in one byte, which limits the
    // text to 254 bytes.
    const size_t length = std::strlen(text) + 1;
    orv::ByteWriter body;
    body.writeFixedString(sender, 20).write(static_cast<uint8_t>(length));
    body.writeBytes(reinterpret_cast<const uint8_t*>(text), length);
    return body.release();
}
