#include "core/Sha256.h"

#include "platform/ContentPath.h"
#include "support/ScopedContentDir.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace
{

std::string ToHex(const uint8_t* digest)
{
    std::string text;
    char pair[3];
    for (size_t i = 0; i < SHA256_DIGEST_SIZE; ++i)
    {
        snprintf(pair, sizeof(pair), "%02x", digest[i]);
        text += pair;
    }
    return text;
}

std::string DigestOf(const std::string& bytes)
{
    uint8_t digest[SHA256_DIGEST_SIZE];
    Sha256(bytes.data(), bytes.size(), digest);
    return ToHex(digest);
}

const std::string kMillionA(1000000, 'a');
const char* const kMillionADigest = "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";

} // namespace

TEST(Sha256, MatchesTheStandardTestVectors)
{
    struct
    {
        std::string message;
        const char* digest;
    } const cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {kMillionA, kMillionADigest},
    };
    for (const auto& c : cases) EXPECT_EQ(DigestOf(c.message), c.digest) << "length " << c.message.size();
}

TEST(Sha256, FeedingInPiecesGivesTheSameDigest)
{
    // Pieces that end short of, at and past the block border, so both buffering paths run.
    std::string text;
    for (int i = 0; i < 700; ++i) text += static_cast<char>('A' + i % 53);
    const std::string whole = DigestOf(text);

    for (size_t piece : {1u, 55u, 56u, 63u, 64u, 65u, 127u})
    {
        SHA256_CONTEXT context;
        Sha256Init(&context);
        for (size_t at = 0; at < text.size(); at += piece)
            Sha256Update(&context, text.data() + at, std::min(piece, text.size() - at));
        Sha256Update(&context, text.data(), 0);
        uint8_t digest[SHA256_DIGEST_SIZE];
        Sha256Final(&context, digest);
        EXPECT_EQ(ToHex(digest), whole) << "pieces of " << piece;
    }
}

TEST(Sha256, PaddingLengthsAroundTheBlockBorder)
{
    // Messages of 55, 56 and 64 bytes need one, two and two padded blocks; a shifted length
    // field or a lost block changes these digests.
    EXPECT_EQ(DigestOf(std::string(55, 'a')),
              "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318");
    EXPECT_EQ(DigestOf(std::string(56, 'a')),
              "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a");
    EXPECT_EQ(DigestOf(std::string(64, 'a')),
              "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");
}

TEST(Sha256, ByteCountCarriesIntoTheHighHalfPastFourGigabytes)
{
    // A stream past 4 GiB is not fed in a test: the count is set just short of the wrap and one
    // more block is added. A lost carry puts a wrong bit length into the last block.
    SHA256_CONTEXT context;
    Sha256Init(&context);
    context.dwLengthLow = 0xFFFFFFC0u;
    const std::string block(SHA256_BLOCK_SIZE, 'a');
    Sha256Update(&context, block.data(), block.size());
    EXPECT_EQ(context.dwLengthLow, 0u);
    EXPECT_EQ(context.dwLengthHigh, 1u);
}

class FileSha256 : public ::testing::Test
{
protected:
    void SetUp() override { std::filesystem::create_directories(m_dir / "res-tex"); }
    void Write(const std::string& name, const std::string& bytes)
    {
        FILE* file = std::fopen((m_dir / name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    ScratchDir m_Scratch;
    ScopedContentDir m_Content{m_Scratch.path()};
    const std::filesystem::path& m_dir = m_Scratch.path();
};

TEST_F(FileSha256, DigestsAWholeContentFileByItsProgramName)
{
    // Larger than one read chunk, and found through the program's backslash name in any case.
    Write("res-tex/QUEST.tex", kMillionA);
    uint8_t digest[SHA256_DIGEST_SIZE];
    uint32_t size = 0;
    ASSERT_EQ(GetFileSha256(digest, &size, ".\\Res-Tex\\quest.tex"), 1);
    EXPECT_EQ(ToHex(digest), kMillionADigest);
    EXPECT_EQ(size, 1000000u);

    Write("empty.bin", "");
    ASSERT_EQ(GetFileSha256(digest, &size, (m_dir / "empty.bin").c_str()), 1);
    EXPECT_EQ(ToHex(digest), DigestOf(""));
    EXPECT_EQ(size, 0u);
}

TEST_F(FileSha256, MissingFileOrEmptyNameGivesZeros)
{
    for (const char* name : {"", ".\\Res-Tex\\missing.tex"})
    {
        uint8_t digest[SHA256_DIGEST_SIZE];
        std::fill(std::begin(digest), std::end(digest), uint8_t{0xCC});
        uint32_t size = 77;
        EXPECT_EQ(GetFileSha256(digest, &size, name), 0) << name;
        EXPECT_EQ(ToHex(digest), std::string(64, '0'));
        EXPECT_EQ(size, 0u);
    }
}
