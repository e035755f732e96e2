#pragma once
// Requests of one type that each carry a single value leave packed into packets, as many as fit in
// one packet body, so that a crowded map does not cost one packet per object.

#include "net/Packet.h"
#include "platform/ByteReader.h"

#include <cstdint>
#include <vector>

// The packet bodies for one (16-bit type, value) message per value, in order.
template <typename Value>
std::vector<std::vector<uint8_t>> BuildMessageBatches(uint16_t messageType, const std::vector<Value>& values)
{
    constexpr size_t kMessageSize = sizeof(messageType) + sizeof(Value);
    std::vector<std::vector<uint8_t>> batches;
    orv::ByteWriter buffer;
    for (Value value : values)
    {
        if (buffer.size() + kMessageSize > static_cast<size_t>(SIZE_MAX_PACKET_BODY))
        {
            batches.push_back(buffer.release());
            buffer = orv::ByteWriter();
        }
        buffer.write(messageType).write(value);
    }
    if (buffer.size() > 0) batches.push_back(buffer.release());
    return batches;
}
