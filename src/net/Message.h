#pragma once
// One received message (16-bit type and body) in a heap block of its own, allocated at its exact
// size. Whoever takes it from a receive queue owns it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

class CMessage
{
public:
    struct Deleter
    {
        void operator()(CMessage* message) const { ::operator delete(message); }
    };
    using Ptr = std::unique_ptr<CMessage, Deleter>;

    static Ptr Create(const uint8_t* bytes, uint32_t length)
    {
        void* block = ::operator new(sizeof(CMessage) + length);
        auto* message = new (block) CMessage(length);
        std::memcpy(message->m_Bytes, bytes, length);
        return Ptr(message);
    }

    // The whole message, type first.
    const uint8_t* Bytes() const { return m_Bytes; }
    uint32_t Length() const { return m_Length; }
    uint16_t Type() const
    {
        return m_Length >= 2 ? static_cast<uint16_t>(m_Bytes[0] | (m_Bytes[1] << 8)) : 0;
    }
    const uint8_t* Body() const { return m_Bytes + 2; }
    uint32_t BodyLength() const { return m_Length >= 2 ? m_Length - 2 : 0; }

private:
    explicit CMessage(uint32_t length) : m_Length(length) {}

    uint32_t m_Length;
    uint8_t m_Bytes[8]; // the block continues past the object; at least the type is always there
};
