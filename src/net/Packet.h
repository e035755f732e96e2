#pragma once
// The packet frame shared by the field and IM connections: a 4-byte header (uint16 size, flags,
// sequence byte) and a body of messages, optionally enciphered with a rolling XOR over the
// 128-byte packet key, closed by a checksum byte and a few pad bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

using PACKET_KEY = std::array<uint8_t, 128>;

inline constexpr int SIZE_PACKET_HEADER = 4;
inline constexpr int SIZE_MAX_PACKET = 1500;
inline constexpr int SIZE_MAX_PACKET_BODY = 1492; // what a sender may frame
inline constexpr int SIZE_MAX_PACKET_SIZE = 1496; // the largest size field a receiver accepts
inline constexpr uint8_t PACKET_FLAG_ENCIPHERED = 0x80;

// A framed packet waiting to be sent. `sent` counts the bytes a partial send already took.
struct PACKET_RECORD
{
    uint8_t packet[SIZE_MAX_PACKET];
    int length;
    int encipher;
    int sent;
};

// The packet being reassembled from the byte stream.
struct RECEIVE_STATE
{
    uint8_t body[SIZE_MAX_PACKET];
    uint8_t header[SIZE_PACKET_HEADER];
    int expectedSize;
    int receivedCount;
    int headerMissing;
    uint8_t sequence;
    uint8_t keyOffset;
    int enciphered;
    int valid;
};

// next(s) = ((2s + 2) mod 119) + 1; 116 is its only fixed point.
uint8_t NextSequenceByte(uint8_t s);
// A send sequence seed from a millisecond tick: tick mod 119, with 116 replaced by 117.
uint8_t SeedSequenceByte(uint32_t tick);
// The key offset an enciphered packet uses for a tick: one of 4, 8, ..., 120.
uint8_t KeyOffsetForTick(uint32_t tick);

// Frames `length` bytes; 0 (record left empty) when data is missing or length is outside 1..1492.
int EncodePacket(PACKET_RECORD& record, const void* data, int length, int encipher, uint8_t sequence,
                 uint8_t keyOffset, const PACKET_KEY& key);
// Deciphers the complete enciphered packet in `state` in place and checks it.
void DecodePacket(RECEIVE_STATE& state, const PACKET_KEY& key);
void ResetReceiveState(RECEIVE_STATE& state);

// Reassembles packets from reads of the byte stream. Each complete, checked packet goes to
// `deliver` (body, length, sequence byte), which returns false to refuse it.
class CPacketAssembler
{
public:
    using Deliver = std::function<bool(const uint8_t* body, int length, uint8_t sequence)>;

    explicit CPacketAssembler(const PACKET_KEY& key);
    // False on a protocol error: a size above 1496, a bad checksum or a refused packet. The rest
    // of the bytes is then dropped and the state cleared.
    bool Feed(const uint8_t* data, size_t length, const Deliver& deliver);
    void Reset() { ResetReceiveState(m_State); }
    const RECEIVE_STATE& State() const { return m_State; }

private:
    bool TakeHeaderSize();

    const PACKET_KEY& m_Key;
    RECEIVE_STATE m_State;
};
