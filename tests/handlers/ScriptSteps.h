#pragma once
// Steps of the test server's script written from message bodies: the bytes as hex, and the step
// that sends a message with them.

#include "platform/ByteReader.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline std::string Hex(const void* bytes, size_t size)
{
    std::string text;
    char digits[4];
    for (size_t i = 0; i < size; ++i)
    {
        std::snprintf(digits, sizeof(digits), "%02X", static_cast<const uint8_t*>(bytes)[i]);
        text += digits;
    }
    return text;
}

inline std::string Hex(const std::vector<uint8_t>& bytes)
{
    return Hex(bytes.data(), bytes.size());
}

// The server sends `type` on `channel` ("field", "im", ...) with the body's bytes.
inline std::string SendStep(const char* channel, const char* type, const std::vector<uint8_t>& body)
{
    return std::string("send ") + channel + " " + type + " " + Hex(body) + "\n";
}

inline std::string SendStep(const char* channel, const char* type, const orv::ByteWriter& body = {})
{
    return SendStep(channel, type, body.bytes());
}

// The same on the field connection, which most scripts speak on.
inline std::string SendField(const char* type, const std::vector<uint8_t>& body)
{
    return SendStep("field", type, body);
}

inline std::string SendField(const char* type, const orv::ByteWriter& body = {})
{
    return SendStep("field", type, body);
}
