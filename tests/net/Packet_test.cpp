/*
 * Tests the packet framing in both directions: EncodePacket builds a packet from a body, and
 * CPacketAssembler turns a byte stream cut at arbitrary places back into bodies. Most packets are
 * made by Frame and passed through Assembler, which records the deliveries. A packet is a
 * four-byte header, the body and, when enciphered, a checksum byte and up to three pad bytes. The
 * sequence byte also takes part in the checksum and sets the number of pad bytes, and the header's
 * key offset says where in the key the enciphering starts.
 */
#include "net/Packet.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace
{
PACKET_KEY TestKey()
{
    PACKET_KEY key;
    // 37 is odd, so the values do not repeat within 256 steps and using the wrong key offset shows
    // up as a wrong byte.
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(i * 37 + 11);
    return key;
}

std::vector<uint8_t> Frame(const std::vector<uint8_t>& body, int encipher, uint8_t sequence, uint8_t offset,
                           const PACKET_KEY& key)
{
    PACKET_RECORD record;
    EXPECT_EQ(
        EncodePacket(record, body.data(), static_cast<int>(body.size()), encipher, sequence, offset, key), 1);
    return {record.packet, record.packet + record.length};
}

struct DELIVERED
{
    std::vector<uint8_t> body;
    uint8_t sequence;
};

struct Assembler
{
    // Has to stand before the assembler, which is initialised from it.
    PACKET_KEY key = TestKey();
    CPacketAssembler assembler{key};
    std::vector<DELIVERED> delivered;

    bool Feed(const std::vector<uint8_t>& bytes, size_t from = 0, size_t to = SIZE_MAX)
    {
        // Clamps the default end to the data, so a call without an end feeds everything from the
        // start position on.
        to = std::min(to, bytes.size());
        return assembler.Feed(bytes.data() + from, to - from,
                              [&](const uint8_t* body, int length, uint8_t sequence)
                              {
                                  // Copies the body, so that the record does not depend on the
                                  // assembler's buffer after the callback returns.
                                  delivered.push_back({{body, body + length}, sequence});
                                  return true;
                              });
    }
};

std::vector<uint8_t> Body(size_t n, uint8_t first = 1)
{
    std::vector<uint8_t> body(n);
    std::iota(body.begin(), body.end(), first);
    return body;
}
} // namespace

TEST(SequenceByte, FollowsTheRecurrence)
{
    const std::pair<int, int> cases[] = {{0, 3}, {57, 117}, {58, 119}, {59, 2}, {118, 1}, {116, 116}};
    // The next byte is 2 * s + 3, less 119 when that is above 119: 58 gives 119 and stays, 59
    // gives 121 and becomes 2.
    for (auto [s, next] : cases) EXPECT_EQ(NextSequenceByte(static_cast<uint8_t>(s)), next) << s;

    std::vector<bool> seen(256);
    for (uint32_t tick = 0; tick < 1000; ++tick) seen[SeedSequenceByte(tick)] = true;
    // 116 is left out of the seeds because it follows itself (2 * 116 + 3 - 119 = 116), and the
    // sequence would stand still.
    for (int s = 0; s < 256; ++s) EXPECT_EQ(seen[s], s <= 118 && s != 116) << s;
}

TEST(EncodePacket, EnciphersWithChecksumAndKeyPad)
{
    const PACKET_KEY key = TestKey();
    const std::vector<uint8_t> body = Body(10);
    const uint8_t o = 8, s = 6;
    std::vector<uint8_t> packet = Frame(body, 1, s, o, key);

    ASSERT_EQ(packet.size(), 17u);
    // The size field leaves out the header: 10 body bytes, 1 checksum byte and 2 pad bytes for
    // sequence 6 make 13, and the whole packet has 17.
    EXPECT_EQ(packet[0] | (packet[1] << 8), 13);
    EXPECT_EQ(packet[2], 0x80 | o);
    // The sequence byte uses the key byte just before the offset: key[7] is 14, so 6 is sent as 8.
    EXPECT_EQ(packet[3], s ^ key[o - 1]);
    uint8_t check = 0;
    for (size_t i = 0; i < body.size(); ++i)
    {
        EXPECT_EQ(packet[4 + i], body[i] ^ key[o + i]);
        check ^= body[i];
    }
    // The checksum is taken over the plain body and the sequence, then enciphered with the key
    // byte after the body's last. Here 1 to 10 XOR to 11, sequence 6 makes that 13, and key[18] =
    // 165 turns it into 168.
    EXPECT_EQ(packet[14], check ^ s ^ key[o + 10]);
    EXPECT_EQ(packet[15], key[o]);
    EXPECT_EQ(packet[16], key[o + 1]);
}

TEST(EncodePacket, RefusesEmptyMissingAndOversizedBodies)
{
    const PACKET_KEY key = TestKey();
    PACKET_RECORD record;
    std::vector<uint8_t> big(SIZE_MAX_PACKET_BODY + 1, 7);
    EXPECT_EQ(EncodePacket(record, nullptr, 4, 1, 0, 4, key), 0);
    EXPECT_EQ(EncodePacket(record, big.data(), 0, 1, 0, 4, key), 0);
    EXPECT_EQ(EncodePacket(record, big.data(), SIZE_MAX_PACKET_BODY + 1, 1, 0, 4, key), 0);
    EXPECT_EQ(record.length, 0);
    // Sequence 3 brings three pad bytes, so the largest body gives the largest packet. Starting at
    // key offset 120, the enciphering also has to wrap round the key.
    EXPECT_EQ(EncodePacket(record, big.data(), SIZE_MAX_PACKET_BODY, 1, 3, 120, key), 1);
    EXPECT_EQ(record.length, SIZE_MAX_PACKET);
}

TEST(PacketAssembler, DeliversHeadersSplitOverReads)
{
    // The header has four bytes, so cuts after 1, 2 and 3 bytes cover the ways to split it in two.
    for (size_t split = 1; split <= 3; ++split)
    {
        Assembler a;
        std::vector<uint8_t> packet = Frame(Body(20), 1, 42, 12, a.key);
        ASSERT_TRUE(a.Feed(packet, 0, split));
        EXPECT_TRUE(a.delivered.empty());
        EXPECT_EQ(a.assembler.State().headerMissing, static_cast<int>(4 - split));
        ASSERT_TRUE(a.Feed(packet, split));
        ASSERT_EQ(a.delivered.size(), 1u) << split;
        EXPECT_EQ(a.delivered[0].body, Body(20));
        EXPECT_EQ(a.delivered[0].sequence, 42);
    }
}

TEST(PacketAssembler, DeliversSeveralPacketsOfOneReadInOrderAndOnePacketOverThreeReads)
{
    Assembler a;
    std::vector<uint8_t> stream;
    // 5, 13 and 29 follow the sequence recurrence. The formula below gives them the key offsets
    // 24, 56 and 120.
    for (uint8_t s : {5, 13, 29})
    {
        std::vector<uint8_t> packet = Frame(Body(s, s), 1, s, 4 * (s % 30 + 1), a.key);
        stream.insert(stream.end(), packet.begin(), packet.end());
    }
    ASSERT_TRUE(a.Feed(stream));
    ASSERT_EQ(a.delivered.size(), 3u);
    EXPECT_EQ(a.delivered[1].body, Body(13, 13));
    EXPECT_EQ(a.delivered[2].sequence, 29);

    Assembler b;
    std::vector<uint8_t> packet = Frame(Body(300), 1, 77, 64, b.key);
    // The packet has 4 + 300 + 1 + 1 = 306 bytes. The first read ends 6 bytes into the body, the
    // second brings 190 more and the last 106.
    ASSERT_TRUE(b.Feed(packet, 0, 10));
    ASSERT_TRUE(b.Feed(packet, 10, 200));
    EXPECT_TRUE(b.delivered.empty());
    ASSERT_TRUE(b.Feed(packet, 200));
    ASSERT_EQ(b.delivered.size(), 1u);
    EXPECT_EQ(b.delivered[0].body, Body(300));
}

TEST(PacketAssembler, AcceptsSize1496AndRefuses1497)
{
    Assembler a;
    // 0x05D8 is 1496, low byte first; the third byte is zero, so the packet is plain and has no
    // checksum to supply.
    std::vector<uint8_t> plain = {0xD8, 0x05, 0x00, 0x09};
    plain.resize(4 + 1496, 0x55);
    ASSERT_TRUE(a.Feed(plain));
    ASSERT_EQ(a.delivered.size(), 1u);
    EXPECT_EQ(a.delivered[0].body.size(), 1496u);

    Assembler b;
    // 0x05D9 is 1497. The four header bytes are enough for the refusal; no body has to arrive
    // first.
    EXPECT_FALSE(b.Feed({0xD9, 0x05, 0x00, 0x00}));
    EXPECT_TRUE(b.delivered.empty());
}

TEST(PacketAssembler, ChecksumIsCheckedAndPadIgnored)
{
    Assembler a;
    std::vector<uint8_t> packet = Frame(Body(10), 1, 6, 8, a.key); // two pad bytes
    std::vector<uint8_t> padChanged = packet;
    padChanged[16] ^= 0xFF;
    ASSERT_TRUE(a.Feed(padChanged));
    ASSERT_EQ(a.delivered.size(), 1u);
    EXPECT_EQ(a.delivered[0].body, Body(10));

    // The first body byte, the last body byte and the checksum itself; the pad starts right after,
    // at 15.
    for (size_t at : {4u, 13u, 14u})
    {
        Assembler b;
        std::vector<uint8_t> broken = packet;
        broken[at] ^= 0x01;
        EXPECT_FALSE(b.Feed(broken)) << at;
        EXPECT_TRUE(b.delivered.empty());
    }
}

TEST(PacketAssembler, PlainPacketCarriesItsSequenceByteInClear)
{
    Assembler a;
    std::vector<uint8_t> packet = Frame(Body(6), 0, 0, 0, a.key);
    // Can be changed after encoding because a plain packet has no checksum that covers the
    // sequence byte.
    packet[3] = 88;
    ASSERT_TRUE(a.Feed(packet));
    ASSERT_EQ(a.delivered.size(), 1u);
    EXPECT_EQ(a.delivered[0].sequence, 88);
    EXPECT_EQ(a.delivered[0].body, Body(6));
}

TEST(PacketAssembler, KeyOffsetsOfZeroOrOffTheWordGridFollowTheByteRule)
{
    for (uint8_t o : {0, 1, 5, 126, 127})
    {
        Assembler a;
        const std::vector<uint8_t> body = Body(9, 200);
        std::vector<uint8_t> packet = Frame(body, 1, 3, o, a.key);
        // The first enciphered byte uses key byte o, the sequence byte key byte (o - 1) mod 128.
        EXPECT_EQ(packet[4], body[0] ^ a.key[o]);
        EXPECT_EQ(packet[3], 3 ^ a.key[(o + 127) % 128]);
        // For offset 126 the ninth body byte uses key byte 134 mod 128 = 6, so the key is used as
        // a ring.
        EXPECT_EQ(packet[4 + 8], body[8] ^ a.key[(o + 8) % 128]);
        ASSERT_TRUE(a.Feed(packet)) << int(o);
        ASSERT_EQ(a.delivered.size(), 1u);
        EXPECT_EQ(a.delivered[0].body, body);
        EXPECT_EQ(a.delivered[0].sequence, 3);
    }
}

TEST(PacketAssembler, EmptyHeadersAndBodiesDeliverNothingAndTooShortSizesAreRefused)
{
    Assembler a;
    std::vector<uint8_t> stream = {0, 0, 0, 0};
    // An enciphered packet with sequence 4 (no pad) and only its checksum byte: an empty body.
    const uint8_t o = 4;
    // The checksum of an empty body is the sequence byte alone, so 4 is enciphered with key[4].
    // The size of 1 counts just this byte.
    stream.insert(stream.end(), {1, 0, 0x80 | o, static_cast<uint8_t>(4 ^ a.key[o - 1]),
                                 static_cast<uint8_t>(4 ^ a.key[o])});
    std::vector<uint8_t> packet = Frame(Body(3), 1, 9, 16, a.key);
    stream.insert(stream.end(), packet.begin(), packet.end());
    ASSERT_TRUE(a.Feed(stream));
    // The two empty packets must be used up exactly, or the third would be read from the wrong
    // position.
    ASSERT_EQ(a.delivered.size(), 1u);
    EXPECT_EQ(a.delivered[0].sequence, 9);

    // Sequence 3 asks for three pad bytes that a size of 2 cannot hold.
    Assembler b;
    // One checksum byte and three pad bytes need a size of at least 4.
    EXPECT_FALSE(b.Feed({2, 0, 0x80 | o, static_cast<uint8_t>(3 ^ b.key[o - 1]), 0, 0}));
}

TEST(PacketAssembler, RefusedPacketIsAProtocolError)
{
    PACKET_KEY key = TestKey();
    CPacketAssembler assembler(key);
    std::vector<uint8_t> packet = Frame(Body(4), 1, 1, 4, key);
    int calls = 0;
    // The callback's false stands for a receiver that rejects a well-formed packet; Feed has to
    // pass that on as its own failure.
    EXPECT_FALSE(assembler.Feed(packet.data(), packet.size(),
                                [&](const uint8_t*, int, uint8_t) { return ++calls, false; }));
    EXPECT_EQ(calls, 1);
    // The rejected packet must not stay pending in the assembler's state.
    EXPECT_EQ(assembler.State().expectedSize, 0);
}
