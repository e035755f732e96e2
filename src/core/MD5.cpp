/*
 * Computes MD5 digests over input that may arrive in pieces. Update counts the bits, gathers bytes
 * in a 64-byte buffer and hands each full block to Transform, which folds it into the four state
 * words. Final pads the message, writes the digest and wipes the object, including its starting
 * state and padding, so one object serves one digest.
 */
#include "core/MD5.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr uint32_t kShifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                  5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                  4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                  6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// The sine-derived constants: floor(abs(sin(i + 1)) x 2^32).
constexpr uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// bits must be 1 to 31, since a shift by 32 is undefined; the table holds 4 to 23.
uint32_t RotateLeft(uint32_t value, uint32_t bits)
{
    return (value << bits) | (value >> (32 - bits));
}
} // namespace

// Writes the low byte first whatever the host's byte order: 0x67452301 becomes 01 23 45 67.
void CMD5::Encode(uint8_t* out, const uint32_t* words, size_t byteCount)
{
    for (size_t i = 0; i < byteCount; ++i) out[i] = static_cast<uint8_t>(words[i / 4] >> (8 * (i % 4)));
}

void CMD5::Decode(uint32_t* words, const uint8_t* bytes, size_t byteCount)
{
    for (size_t i = 0; i + 3 < byteCount; i += 4)
        words[i / 4] = uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 | uint32_t(bytes[i + 2]) << 16 |
                       uint32_t(bytes[i + 3]) << 24;
}

void CMD5::CopyBytes(uint8_t* out, const uint8_t* in, size_t length)
{
    if (length) std::memcpy(out, in, length);
}

// Through a volatile pointer, so that the wipe of a dying object is not left out.
void CMD5::FillBytes(void* out, uint8_t value, size_t length)
{
    auto* bytes = static_cast<volatile uint8_t*>(out);
    for (size_t i = 0; i < length; ++i) bytes[i] = value;
}

CMD5::CMD5() : m_adwState{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476}, m_adwCount{0, 0}, m_abyBuffer{}
{
    FillBytes(m_abyPadding, 0, sizeof(m_abyPadding));
    m_abyPadding[0] = 0x80;
}

CMD5::~CMD5() = default;

void CMD5::Transform(const uint8_t* block)
{
    uint32_t x[16];
    Decode(x, block, 64);
    uint32_t a = m_adwState[0], b = m_adwState[1], c = m_adwState[2], d = m_adwState[3];
    for (int i = 0; i < 64; ++i)
    {
        uint32_t f;
        int g;
        // Each group of 16 steps has its own mixing function and order of reading the block's
        // words: step 16 reads word 1, step 17 word 6.
        switch (i / 16)
        {
        case 0: f = (b & c) | (~b & d); g = i; break;
        case 1: f = (d & b) | (~d & c); g = (5 * i + 1) % 16; break;
        case 2: f = b ^ c ^ d; g = (3 * i + 5) % 16; break;
        default: f = c ^ (b | ~d); g = (7 * i) % 16; break;
        }
        const uint32_t next = b + RotateLeft(a + f + kSines[i] + x[g], kShifts[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // Adding to the earlier state, modulo 2^32, chains this block to those before it.
    m_adwState[0] += a;
    m_adwState[1] += b;
    m_adwState[2] += c;
    m_adwState[3] += d;
    FillBytes(x, 0, sizeof(x));
}

void CMD5::Update(const void* bytes, size_t length)
{
    const auto* input = static_cast<const uint8_t*>(bytes);
    // The count is in bits, so this is the fill of the buffer: after 70 bytes it is 6.
    size_t index = (m_adwCount[0] >> 3) & 0x3F;
    const uint64_t bits = (uint64_t(m_adwCount[1]) << 32 | m_adwCount[0]) + uint64_t(length) * 8;
    m_adwCount[0] = static_cast<uint32_t>(bits);
    m_adwCount[1] = static_cast<uint32_t>(bits >> 32);
    const size_t partLength = 64 - index;
    size_t i = 0;
    // With 60 bytes buffered and 100 arriving, 4 complete the buffer, 64 are hashed straight from
    // the input and the last 32 are kept for later.
    if (length >= partLength)
    {
        CopyBytes(&m_abyBuffer[index], input, partLength);
        Transform(m_abyBuffer);
        for (i = partLength; i + 63 < length; i += 64) Transform(&input[i]);
        index = 0;
    }
    if (length > i) CopyBytes(&m_abyBuffer[index], &input[i], length - i);
}

void CMD5::Final(uint8_t* digest)
{
    uint8_t bits[8];
    // The length has to be encoded before padding, because Update counts the padding bytes too.
    Encode(bits, m_adwCount, 8);
    const size_t index = (m_adwCount[0] >> 3) & 0x3F;
    // Padding ends at byte 56 of a block, leaving 8 for the length. With 3 bytes buffered it takes
    // 53; with 60 it runs into another block and takes 60. The most is 64, at 56 buffered, which
    // the array just holds.
    const size_t padLength = index < 56 ? 56 - index : 120 - index;
    uint8_t padding[64];
    CopyBytes(padding, m_abyPadding, sizeof(padding));
    Update(padding, padLength);
    Update(bits, 8);
    Encode(digest, m_adwState, MD5_DIGEST_SIZE);
    // Nothing of the hashed text stays behind.
    FillBytes(m_adwState, 0, sizeof(m_adwState));
    FillBytes(m_adwCount, 0, sizeof(m_adwCount));
    FillBytes(m_abyBuffer, 0, sizeof(m_abyBuffer));
    FillBytes(m_abyPadding, 0, sizeof(m_abyPadding));
}

// A null text is hashed as an empty one.
void CMD5::DigestString(const char* text, uint8_t* digest)
{
    Update(text, text ? std::strlen(text) : 0);
    Final(digest);
}

void FormatDigestHex(const uint8_t* digest, char* text)
{
    // Each call writes two digits and a terminator that the next call overwrites, so text needs
    // room for 33 bytes.
    for (size_t i = 0; i < MD5_DIGEST_SIZE; ++i) std::snprintf(text + 2 * i, 3, "%02X", digest[i]);
}
