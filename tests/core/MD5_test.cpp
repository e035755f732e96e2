// The RFC 1321 test suite, written as the requests carry it: upper-case hexadecimal.
#include "core/MD5.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::string Digest(const char* text)
{
    uint8_t digest[MD5_DIGEST_SIZE];
    CMD5().DigestString(text, digest);
    char hex[MD5_HEX_SIZE];
    FormatDigestHex(digest, hex);
    return hex;
}
} // namespace

TEST(MD5, RfcTestSuiteInUpperCaseHex)
{
    struct VECTOR
    {
        const char* text;
        const char* digest;
    };
    // The last two cross into a second block (56 bytes and more).
    const VECTOR vectors[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const VECTOR& v : vectors) EXPECT_EQ(Digest(v.text), v.digest) << '"' << v.text << '"';
}

TEST(MD5, PiecewiseUpdatesMatchOneUpdate)
{
    const std::string text(200, 'x');
    uint8_t whole[MD5_DIGEST_SIZE], pieces[MD5_DIGEST_SIZE];
    CMD5().DigestString(text.c_str(), whole);
    CMD5 md5;
    for (size_t offset = 0; offset < text.size(); offset += 37)
        md5.Update(text.data() + offset, std::min<size_t>(37, text.size() - offset));
    md5.Final(pieces);
    EXPECT_EQ(std::string(whole, whole + 16), std::string(pieces, pieces + 16));
}

// Final leaves no trace of the hashed text: every member byte after the vtable pointer is zero,
// the padding block included.
TEST(MD5, FinalWipesTheWholeObject)
{
    CMD5 md5;
    md5.Update("secret-text", 11);
    uint8_t digest[MD5_DIGEST_SIZE];
    md5.Final(digest);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&md5);
    const std::vector<uint8_t> members(bytes + sizeof(void*), bytes + sizeof(CMD5));
    EXPECT_EQ(members, std::vector<uint8_t>(members.size(), 0));
}
