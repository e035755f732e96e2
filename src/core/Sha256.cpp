/*
 * Computes SHA-256 digests of a buffer or a file. A context goes through Sha256Init, then
 * Sha256Update for each piece of input, then Sha256Final once. Update gathers the bytes into
 * 64-byte blocks and hands each full one to Compress, which folds it into the eight state words.
 * Final sends its padding through the same Update before it writes out the state.
 */
#include "core/Sha256.h"

#include "platform/ContentPath.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace
{

constexpr uint32_t kInitialState[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

constexpr uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// `bits` must lie between 1 and 31, because a shift by 32 is undefined for a 32-bit value.
// Compress uses 2 to 25.
constexpr uint32_t RotateRight(uint32_t value, int bits)
{
    return (value >> bits) | (value << (32 - bits));
}

uint32_t ReadBigEndian(const uint8_t* bytes)
{
    // Assembled byte by byte, so neither the host's byte order nor the alignment matters: 01 02 03
    // 04 gives 0x01020304. The casts come before the shifts to keep the top byte out of a signed
    // int's sign bit.
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}

void WriteBigEndian(uint8_t* bytes, uint32_t value)
{
    bytes[0] = uint8_t(value >> 24);
    bytes[1] = uint8_t(value >> 16);
    bytes[2] = uint8_t(value >> 8);
    bytes[3] = uint8_t(value);
}

void Compress(uint32_t* state, const uint8_t* block)
{
    uint32_t schedule[64];
    for (int i = 0; i < 16; ++i) schedule[i] = ReadBigEndian(block + 4 * i);
    // The block supplies 16 words and the other 48 are derived from earlier ones; word 16 uses
    // words 0, 1, 9 and 14.
    for (int i = 16; i < 64; ++i)
    {
        uint32_t s0 =
            RotateRight(schedule[i - 15], 7) ^ RotateRight(schedule[i - 15], 18) ^ (schedule[i - 15] >> 3);
        uint32_t s1 =
            RotateRight(schedule[i - 2], 17) ^ RotateRight(schedule[i - 2], 19) ^ (schedule[i - 2] >> 10);
        schedule[i] = schedule[i - 16] + s0 + schedule[i - 7] + s1;
    }

    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i)
    {
        uint32_t sum1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
        uint32_t choose = (e & f) ^ (~e & g);
        uint32_t t1 = h + sum1 + choose + kRoundConstants[i] + schedule[i];
        uint32_t sum0 = RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22);
        uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        uint32_t t2 = sum0 + majority;
        // The variables move from h back to a, so each takes its neighbour's value before that is
        // overwritten. t1 and t2 are computed earlier because they need the old values.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Adding to the old state, modulo 2^32, chains this block to the ones before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

} // namespace

void Sha256Init(SHA256_CONTEXT* context)
{
    context->dwLengthLow = 0;
    context->dwLengthHigh = 0;
    std::memcpy(context->dwState, kInitialState, sizeof(kInitialState));
    std::memset(context->byBlock, 0, sizeof(context->byBlock));
}

void Sha256Update(SHA256_CONTEXT* context, const void* bytes, size_t length)
{
    const uint8_t* input = static_cast<const uint8_t*>(bytes);
    while (length > 0)
    {
        // The fill level of byBlock follows from the total length, so no separate counter is kept.
        // With 60 bytes waiting and 10 arriving, the first pass takes 4 and compresses, and the
        // second stores 6 at the start of the block.
        size_t used = context->dwLengthLow % SHA256_BLOCK_SIZE;
        size_t take = SHA256_BLOCK_SIZE - used;
        if (take > length) take = length;
        std::memcpy(context->byBlock + used, input, take);

        uint32_t low = context->dwLengthLow + uint32_t(take);
        // A sum smaller than the old value has wrapped: 0xFFFFFFF0 + 0x20 gives 0x10 and one
        // carry.
        if (low < context->dwLengthLow) ++context->dwLengthHigh;
        context->dwLengthLow = low;

        if (used + take == SHA256_BLOCK_SIZE) Compress(context->dwState, context->byBlock);
        input += take;
        length -= take;
    }
}

void Sha256Final(SHA256_CONTEXT* context, uint8_t* digest)
{
    // The bit length is taken before padding changes the byte count.
    uint32_t bitsHigh = (context->dwLengthHigh << 3) | (context->dwLengthLow >> 29);
    // The three bits lost by this shift are those moved into bitsHigh: 0x20000000 bytes give high
    // 1 and low 0.
    uint32_t bitsLow = context->dwLengthLow << 3;

    size_t used = context->dwLengthLow % SHA256_BLOCK_SIZE;
    // Fills up to byte 56 of a block, which leaves eight bytes for the length. With 3 bytes used
    // the padding is 53; with 56 used it is 64 and runs into another block. It is at least 1, so
    // the 0x80 marker always has room.
    size_t padding = (used < 56 ? 56 : 120) - used;
    uint8_t pad[SHA256_BLOCK_SIZE + 8] = {0x80};
    uint8_t lengthBytes[8];
    WriteBigEndian(lengthBytes, bitsHigh);
    WriteBigEndian(lengthBytes + 4, bitsLow);
    Sha256Update(context, pad, padding);
    // These eight bytes complete the block, so the last Compress runs inside this call and the
    // state is final afterwards.
    Sha256Update(context, lengthBytes, sizeof(lengthBytes));

    for (int i = 0; i < 8; ++i) WriteBigEndian(digest + 4 * i, context->dwState[i]);
}

void Sha256(const void* bytes, size_t length, uint8_t* digest)
{
    SHA256_CONTEXT context{};
    Sha256Init(&context);
    Sha256Update(&context, bytes, length);
    Sha256Final(&context, digest);
}

int GetFileSha256(uint8_t* digestOut, uint32_t* sizeOut, const char* fileName)
{
    std::memset(digestOut, 0, SHA256_DIGEST_SIZE);
    *sizeOut = 0;
    if (!fileName || !*fileName) return 0;

    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(orv::ResolveContentPath(fileName).c_str(), "rb"),
                                               &std::fclose);
    if (!file) return 0;

    SHA256_CONTEXT context;
    Sha256Init(&context);
    uint64_t size = 0;
    uint8_t chunk[64 * 1024];
    // fread returns 0 both at the end of the file and on an error; the ferror check after the loop
    // tells them apart.
    while (size_t got = std::fread(chunk, 1, sizeof(chunk), file.get()))
    {
        Sha256Update(&context, chunk, got);
        size += got;
    }
    // A read error midway would report the digest of a prefix as the file's.
    if (std::ferror(file.get())) return 0;

    Sha256Final(&context, digestOut);
    *sizeOut = uint32_t(size);
    return 1;
}
