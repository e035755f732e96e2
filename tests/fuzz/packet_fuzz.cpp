// Packet reassembly and deciphering on arbitrary byte streams read in arbitrary pieces, and the
// frame's round trip for arbitrary bodies.
#include "net/Packet.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// The key is the same on each run, so a saved input replays exactly. Its bytes start 7, 158, 53,
// each value being cut to eight bits (2 * 151 + 7 = 309, kept as 53).
PACKET_KEY MakeKey()
{
    PACKET_KEY key;
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(i * 151 + 7);
    return key;
}
const PACKET_KEY g_key = MakeKey();
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3) return 0;
    // Gives 1 to 64; a zero piece would keep the feeding loop below at the same place for ever.
    const size_t piece = data[0] % 64 + 1;
    const uint8_t sequence = data[1];
    const uint8_t offset = data[2];
    data += 3;
    size -= 3;

    CPacketAssembler assembler(g_key);
    uint32_t sum = 0;
    // Reading each byte lets a sanitizer catch a body that runs past its buffer. The answer is
    // false whenever the running sum is a multiple of 8, so the assembler meets a refusing
    // receiver too.
    auto deliver = [&](const uint8_t* body, int length, uint8_t)
    {
        if (length < 1 || length > SIZE_MAX_PACKET_SIZE) std::abort();
        for (int i = 0; i < length; ++i) sum += body[i];
        return (sum & 7) != 0;
    };
    for (size_t at = 0; at < size; at += piece)
        if (!assembler.Feed(data + at, std::min(piece, size - at), deliver)) assembler.Reset();

    PACKET_RECORD record;
    const int length = static_cast<int>(std::min<size_t>(size, SIZE_MAX_PACKET_BODY));
    // A refused body skips the round trip; an accepted one must come back once, with the same
    // bytes and sequence.
    if (EncodePacket(record, data, length, 1, sequence, offset, g_key))
    {
        CPacketAssembler receiver(g_key);
        int delivered = 0;
        bool ok = receiver.Feed(record.packet, static_cast<size_t>(record.length),
                                [&](const uint8_t* body, int n, uint8_t s)
                                {
                                    if (n != length || s != sequence ||
                                        std::memcmp(body, data, static_cast<size_t>(n)) != 0)
                                        std::abort();
                                    ++delivered;
                                    return true;
                                });
        if (!ok || delivered != 1) std::abort();
    }
    return 0;
}
