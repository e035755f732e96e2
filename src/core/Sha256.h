#pragma once
// SHA-256 as FIPS 180-2 defines it. The field server checks the client's data files against these
// digests, so the routine must match the standard bit for bit.

#include <cstddef>
#include <cstdint>

constexpr size_t SHA256_DIGEST_SIZE = 32;
constexpr size_t SHA256_BLOCK_SIZE = 64;

struct SHA256_CONTEXT
{
    uint32_t dwLengthLow;  // total length in bytes
    uint32_t dwLengthHigh; // carries of the low half
    uint32_t dwState[8];
    uint8_t byBlock[SHA256_BLOCK_SIZE]; // the partial block waiting for more bytes
};

void Sha256Init(SHA256_CONTEXT* context);
void Sha256Update(SHA256_CONTEXT* context, const void* bytes, size_t length);
// Pads, appends the bit length and writes the 32-byte digest, each state word most significant
// byte first.
void Sha256Final(SHA256_CONTEXT* context, uint8_t* digest);
void Sha256(const void* bytes, size_t length, uint8_t* digest);

// Digest and size of a whole content file (".\Res-Tex\quest.tex" style names resolve under the
// content folder). The digest is zero-filled and the size 0 when the name is empty or the file
// cannot be read; returns 1 on success, else 0.
int GetFileSha256(uint8_t* digestOut, uint32_t* sizeOut, const char* fileName);
