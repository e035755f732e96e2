/*
 * Puts reply messages on the end of a packet, so one packet can carry several back to back. The
 * field and IM appenders differ only in the length table they pass on.
 */
#include "testserver/FlowMessages.h"

#include "net/MessageLengths.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"

#include <span>
#include <utility>

namespace
{
// A message of the client's length table for its type: the body padded or cut to the fixed part.
void AppendMessage(std::vector<uint8_t>& packet, uint16_t type, std::vector<uint8_t> body,
                   std::span<const MESSAGE_LENGTH> table)
{
    // A type that the table lacks, or one with a counted part, keeps its body as given, so the
    // caller must size it. Growing a fixed body fills it with zeros.
    if (const MESSAGE_LENGTH* length = FindMessageLength(table, type); length && length->countKind == COUNT_NONE)
        body.resize(length->fixedLength);
    // Low byte first: type 0x1234 goes out as 34 12.
    packet.push_back(static_cast<uint8_t>(type));
    packet.push_back(static_cast<uint8_t>(type >> 8));
    packet.insert(packet.end(), body.begin(), body.end());
}
} // namespace

void AppendField(std::vector<uint8_t>& packet, uint16_t type, std::vector<uint8_t> body)
{
    AppendMessage(packet, type, std::move(body), FieldMessageLengths());
}

void AppendIM(std::vector<uint8_t>& packet, uint16_t type, std::vector<uint8_t> body)
{
    AppendMessage(packet, type, std::move(body), IMMessageLengths());
}

void AppendError(std::vector<uint8_t>& packet, uint16_t refusedType, uint16_t code)
{
    orv::ByteWriter error;
    error.write(refusedType).write(code).pad(16);
    AppendField(packet, T_ERROR, error.release());
}
