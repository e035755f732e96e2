#pragma once
// MD5 as RFC 1321 defines it. Passwords never travel in plain text: the requests carry the digest
// of the typed text as 32 upper-case hexadecimal characters.

#include <cstddef>
#include <cstdint>

constexpr size_t MD5_DIGEST_SIZE = 16;
constexpr size_t MD5_HEX_SIZE = 33; // 32 digits and the NUL

class CMD5
{
public:
    CMD5();
    virtual ~CMD5();
    CMD5(const CMD5&) = delete;
    CMD5& operator=(const CMD5&) = delete;

    void Update(const void* bytes, size_t length);
    // Writes the digest and wipes the object: it computes exactly one digest.
    void Final(uint8_t* digest);
    // The digest of the text's bytes without its NUL.
    void DigestString(const char* text, uint8_t* digest);

private:
    void Transform(const uint8_t* block);
    // Little-endian conversion between words and bytes, and the byte copy and fill the steps use.
    static void Encode(uint8_t* out, const uint32_t* words, size_t byteCount);
    static void Decode(uint32_t* words, const uint8_t* bytes, size_t byteCount);
    static void CopyBytes(uint8_t* out, const uint8_t* in, size_t length);
    static void FillBytes(void* out, uint8_t value, size_t length);

    uint32_t m_adwState[4];
    uint32_t m_adwCount[2]; // length in bits, low word first
    uint8_t m_abyBuffer[64];
    uint8_t m_abyPadding[64];
};

// The 16 bytes as "%02X" each and a NUL: 33 bytes into `text`.
void FormatDigestHex(const uint8_t* digest, char* text);
