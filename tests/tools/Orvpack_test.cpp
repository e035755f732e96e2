/*
 * Drives the pack command in-process through RunOrvpack, with its output and error streams
 * captured as strings, and checks the exit status, the text and the files left on disk. The
 * fixture writes three input files into a scratch folder, and each test creates an archive there
 * before it lists, extracts or damages it. The expected statuses are 0 for success, 1 for an
 * operation that fails with a single error line, and 2 for a malformed command line.
 */
#include "orvpack/PackCommand.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace
{

struct RunResult
{
    int status;
    std::string out;
    std::string err;
};

RunResult RunPack(std::vector<std::string> args)
{
    std::ostringstream out, err;
    int status = orvpack::RunOrvpack(args, out, err);
    return {status, out.str(), err.str()};
}

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
size_t LineCount(const std::string& text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

class OrvpackTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The fixed seed gives the same bytes on each run, so a failure can be repeated.
        std::mt19937 random(11);
        big.resize(150000);
        for (uint8_t& byte : big) byte = static_cast<uint8_t>(random());
        bigPath = scratch.writeFile("in/00000042", big);
        textPath = scratch.writeFile("in/info", {'h', 'i'});
        emptyPath = scratch.writeFile("in/empty", {});
    }

    std::string at(std::string_view name) const { return (scratch.path() / name).string(); }

    ScratchDir scratch;
    std::vector<uint8_t> big;
    std::string bigPath, textPath, emptyPath;
};

TEST_F(OrvpackTest, CreateListAndExtractRoundTrip)
{
    for (std::string key : {"", "0123456789abcdef"})
    {
        SCOPED_TRACE(key);
        std::vector<std::string> keyArgs =
            key.empty() ? std::vector<std::string>{} : std::vector<std::string>{"--key", key};
        std::vector<std::string> create = {"create", at("a.tex"), textPath, bigPath, emptyPath};
        // Index 2 puts the key option between the archive's name and the input files; list and
        // extract below take it at the end instead.
        create.insert(create.begin() + 2, keyArgs.begin(), keyArgs.end());
        RunResult created = RunPack(create);
        ASSERT_EQ(created.status, 0) << created.err;

        std::vector<std::string> list = {"list", at("a.tex")};
        list.insert(list.end(), keyArgs.begin(), keyArgs.end());
        RunResult listed = RunPack(list);
        ASSERT_EQ(listed.status, 0) << listed.err;
        // Entries come back sorted by name, not in the order given to create (info, 00000042,
        // empty), and with the sizes of the input files, with or without a key.
        EXPECT_EQ(listed.out, "00000042 150000\nempty 0\ninfo 2\n");

        // Each pass extracts to its own folder, so files left by the first cannot satisfy the
        // checks of the second.
        std::string outDir = at(key.empty() ? "plain-out" : "ciphered-out");
        std::vector<std::string> extract = {"extract", at("a.tex"), "-o", outDir};
        extract.insert(extract.end(), keyArgs.begin(), keyArgs.end());
        ASSERT_EQ(RunPack(extract).status, 0);
        EXPECT_EQ(ScratchDir::readFile(outDir + "/00000042"), big);
        EXPECT_EQ(ScratchDir::readFile(outDir + "/info"), (std::vector<uint8_t>{'h', 'i'}));
        // An entry of no bytes must still produce a file.
        EXPECT_TRUE(std::filesystem::exists(outDir + "/empty"));
    }
}

TEST_F(OrvpackTest, ExtractsOnlyTheNamedEntries)
{
    ASSERT_EQ(RunPack({"create", at("a.tex"), textPath, bigPath}).status, 0);
    ASSERT_EQ(RunPack({"extract", at("a.tex"), "-o", at("one"), "info"}).status, 0);
    EXPECT_TRUE(std::filesystem::exists(at("one/info")));
    EXPECT_FALSE(std::filesystem::exists(at("one/00000042")));

    RunResult missing = RunPack({"extract", at("a.tex"), "-o", at("two"), "nothere"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(LineCount(missing.err), 1u);
    EXPECT_NE(missing.err.find("no entry nothere"), std::string::npos);
}

TEST_F(OrvpackTest, BadArchivesAndArgumentsFailWithOneLine)
{
    ASSERT_EQ(RunPack({"create", at("a.tex"), textPath, bigPath}).status, 0);
    std::vector<uint8_t> bytes = ScratchDir::readFile(at("a.tex"));
    // One byte short is enough: both list and extract must refuse the archive.
    bytes.resize(bytes.size() - 1);
    scratch.writeFile("cut.tex", bytes);

    // Each row holds at least two words, because the failure message below reads args[1].
    const std::vector<std::string> failures[] = {
        {"list", at("cut.tex")},
        {"extract", at("cut.tex")},
        {"list", at("none.tex")},
        {"create", at("b.tex"), at("in/missing")},
        {"create", at("b.tex"), scratch.writeFile("in/twelve_bytes", {})}, // name longer than 11 bytes
    };
    for (const std::vector<std::string>& args : failures)
    {
        RunResult result = RunPack(args);
        EXPECT_EQ(result.status, 1) << args[0] << " " << args[1];
        EXPECT_EQ(LineCount(result.err), 1u) << result.err;
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(result.err.rfind("orvpack: ", 0), 0u) << result.err;
    }
    EXPECT_NE(RunPack({"list", at("cut.tex")}).err.find("the file has"), std::string::npos);

    // The first element spells out its type because the bare brace lists after it cannot supply
    // one for the loop. The rows are no command, no archive, an unknown command, one argument too
    // many, and a key option without its value.
    for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                                 {"list"},
                                                 {"frobnicate", "x"},
                                                 {"list", "a", "b"},
                                                 {"list", at("a.tex"), "--key"}})
        EXPECT_EQ(RunPack(args).status, 2);
}

} // namespace
