/*
 * Builds outgoing packets and puts incoming ones back together from a byte stream. EncodePacket
 * and DecodePacket mirror each other: key offset, sequence, check byte and padding must change in
 * both or in neither. CPacketAssembler keeps its RECEIVE_STATE between calls to Feed, so a packet
 * may arrive in pieces, and it hands each complete body to the deliver callback.
 */
#include "net/Packet.h"

#include <algorithm>
#include <cstring>

uint8_t NextSequenceByte(uint8_t s)
{
    // Results lie between 1 and 119: 10 gives 23, and 118 wraps round to 1.
    return static_cast<uint8_t>(((2 * s + 2) % 119) + 1);
}

uint8_t SeedSequenceByte(uint32_t tick)
{
    uint8_t seed = static_cast<uint8_t>(tick % 119);
    // 116 would follow itself forever (234 % 119 + 1 = 116), so the sequence must not start there.
    return seed == 116 ? 117 : seed;
}

uint8_t KeyOffsetForTick(uint32_t tick)
{
    // Gives multiples of 4 from 4 to 120, which fit the seven offset bits of the header.
    return static_cast<uint8_t>(((tick % 30) + 1) * 4);
}

int EncodePacket(PACKET_RECORD& record, const void* data, int length, int encipher, uint8_t sequence,
                 uint8_t keyOffset, const PACKET_KEY& key)
{
    // Set before the checks, so a refused body leaves a record of length 0.
    record.length = 0;
    record.encipher = encipher;
    record.sent = 0;
    if (!data || length < 1 || length > SIZE_MAX_PACKET_BODY) return 0;

    const auto* plain = static_cast<const uint8_t*>(data);
    uint8_t* out = record.packet;
    if (encipher != 1)
    {
        out[0] = static_cast<uint8_t>(length);
        out[1] = static_cast<uint8_t>(length >> 8);
        out[2] = 0;
        out[3] = 0;
        std::memcpy(out + SIZE_PACKET_HEADER, plain, static_cast<size_t>(length));
        record.length = length + SIZE_PACKET_HEADER;
        return 1;
    }

    const int o = keyOffset & 0x7F;
    // The low two bits of the sequence set the padding, so the receiver can work it out: length 10
    // with sequence 23 gives 3 padding bytes and size 14, and decoding takes 14 - 1 - 3 = 10.
    const int pad = sequence & 3;
    const int size = length + 1 + pad;
    out[0] = static_cast<uint8_t>(size);
    out[1] = static_cast<uint8_t>(size >> 8);
    out[2] = static_cast<uint8_t>(PACKET_FLAG_ENCIPHERED | o);
    // The key byte just before the offset hides the sequence; the mask turns offset 0 into index
    // 127.
    out[3] = static_cast<uint8_t>(sequence ^ key[(o - 1) & 0x7F]);
    uint8_t check = 0;
    uint8_t* body = out + SIZE_PACKET_HEADER;
    for (int i = 0; i < length; ++i)
    {
        // The check runs over the plain bytes, before the key is applied.
        check ^= plain[i];
        body[i] = static_cast<uint8_t>(plain[i] ^ key[(o + i) & 0x7F]);
    }
    body[length] = static_cast<uint8_t>(check ^ sequence ^ key[(o + length) & 0x7F]);
    // DecodePacket skips the padding, so only its count matters to it.
    for (int i = 0; i < pad; ++i) body[length + 1 + i] = key[(o + i) & 0x7F];
    record.length = SIZE_PACKET_HEADER + size;
    return 1;
}

// The byte rule throughout: a key offset of 0 or one that is not a multiple of 4 must decode the
// same as any other, so the key is never read as aligned words.
void DecodePacket(RECEIVE_STATE& state, const PACKET_KEY& key)
{
    const int o = state.keyOffset & 0x7F;
    const uint8_t s = static_cast<uint8_t>(state.header[3] ^ key[(o - 1) & 0x7F]);
    state.sequence = s;
    const int length = state.expectedSize - 1 - (s & 3);
    // Happens when the size cannot hold the check byte and the padding: size 2 with sequence 3
    // gives -2.
    if (length < 0)
    {
        state.valid = 0;
        return;
    }
    uint8_t check = 0;
    for (int i = 0; i < length; ++i)
    {
        state.body[i] ^= key[(o + i) & 0x7F];
        check ^= state.body[i];
    }
    if (static_cast<uint8_t>(state.body[length] ^ key[(o + length) & 0x7F]) !=
        static_cast<uint8_t>(check ^ s))
    {
        state.valid = 0;
        return;
    }
    // From here on the size covers the plain bytes only, which is what Feed delivers.
    state.expectedSize = length;
    state.receivedCount = length;
}

void ResetReceiveState(RECEIVE_STATE& state)
{
    // All zero means waiting for a new header: no header bytes missing and no size known.
    std::memset(&state, 0, sizeof(state));
}

CPacketAssembler::CPacketAssembler(const PACKET_KEY& key) : m_Key(key)
{
    ResetReceiveState(m_State);
}

bool CPacketAssembler::TakeHeaderSize()
{
    m_State.expectedSize = m_State.header[0] | (m_State.header[1] << 8);
    m_State.receivedCount = 0;
    // Refuses an oversized packet before any of its body is copied.
    return m_State.expectedSize <= SIZE_MAX_PACKET_SIZE;
}

// Returns false on a protocol error or when deliver refuses; the rest of `data` is then dropped
// and the state starts afresh.
bool CPacketAssembler::Feed(const uint8_t* data, size_t length, const Deliver& deliver)
{
    RECEIVE_STATE& st = m_State;
    size_t pos = 0;
    auto protocolError = [&]
    {
        ResetReceiveState(st);
        return false;
    };
    while (pos < length)
    {
        size_t left = length - pos;
        if (st.headerMissing > 0)
        {
            size_t n = std::min<size_t>(left, static_cast<size_t>(st.headerMissing));
            // Continues where the last call stopped: with one of four header bytes received, three
            // are missing and copying resumes at index 1.
            std::memcpy(st.header + SIZE_PACKET_HEADER - st.headerMissing, data + pos, n);
            st.headerMissing -= static_cast<int>(n);
            pos += n;
            if (st.headerMissing > 0) break;
            if (!TakeHeaderSize()) return protocolError();
        }
        else if (st.expectedSize == 0)
        {
            if (left < static_cast<size_t>(SIZE_PACKET_HEADER))
            {
                std::memcpy(st.header, data + pos, left);
                st.headerMissing = SIZE_PACKET_HEADER - static_cast<int>(left);
                break;
            }
            std::memcpy(st.header, data + pos, SIZE_PACKET_HEADER);
            pos += SIZE_PACKET_HEADER;
            if (!TakeHeaderSize()) return protocolError();
        }

        left = length - pos;
        size_t n = std::min<size_t>(left, static_cast<size_t>(st.expectedSize - st.receivedCount));
        std::memcpy(st.body + st.receivedCount, data + pos, n);
        st.receivedCount += static_cast<int>(n);
        pos += n;

        // A header with size 0 ends here too; as the size is still 0, the next round reads a new
        // header.
        if (st.expectedSize == 0 || st.receivedCount < st.expectedSize) continue;
        st.valid = 1;
        st.enciphered = (st.header[2] & PACKET_FLAG_ENCIPHERED) ? 1 : 0;
        if (st.enciphered)
        {
            st.keyOffset = st.header[2] & 0x7F;
            DecodePacket(st, m_Key);
            if (!st.valid) return protocolError();
        }
        else
        {
            st.sequence = st.header[3];
        }
        // An enciphered packet with an empty body carries no message; nothing is delivered.
        if (st.expectedSize != 0 && !deliver(st.body, st.expectedSize, st.sequence)) return protocolError();
        // Clears the body as well, so deliver must copy what it wants to keep. The loop then goes
        // on with the next packet in the same data.
        ResetReceiveState(st);
    }
    return true;
}
