/*
 * Tests the archive reader on files built in a scratch folder, both well formed and damaged, plain
 * and enciphered. SetFile takes the path and key, and its last argument decides whether the
 * entries are loaded at once or left for Load. Find and the GetFirst/GetNext walk serve loaded
 * entries, while ReadEntry fetches one entry from a plain file without a load. The content folder,
 * the debug line hook and the missing-entry fallback are shared by the whole process, so whatever
 * sets them here also resets them.
 */
#include "data/GameData.h"
#include "data/ResourcePaths.h"
#include "data/ResourceStrings.h"

#include "orvpack/ArchiveWriter.h"
#include "platform/ByteReader.h"
#include "platform/ContentPath.h"
#include "platform/DebugOut.h"
#include "support/Bytes.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace
{

using orvpack::ArchiveEntry;

// A fixed seed gives the same bytes on each run, so a failure can be repeated; the cast keeps the
// low 8 bits of each number.
std::vector<uint8_t> RandomBytes(size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
    return bytes;
}

void ExpectEntry(const CGameDataEntry* entry, const std::vector<uint8_t>& data)
{
    ASSERT_NE(entry, nullptr);
    // Stops the helper on a size mismatch, so the comparison below cannot run past the entry's
    // data. A failed ASSERT leaves only this helper, not the calling test.
    ASSERT_EQ(entry->GetSize(), data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), reinterpret_cast<const uint8_t*>(entry->GetData())));
    // The terminator lies outside GetSize: "hello" has size 5 and its zero at index 5.
    EXPECT_EQ(entry->GetData()[data.size()], '\0') << "data copies end in a terminator";
}

// Collects diagnostic lines for the life of the test.
class CapturedDebugLines
{
public:
    CapturedDebugLines()
    {
        // The hook keeps a pointer to this object, and each line is copied into a string because
        // the view need not stay valid after the call.
        orv::SetDebugLineHook([this](std::string_view line) { lines.emplace_back(line); });
    }
    // Must unhook before the members go, or a later debug line would be written into a dead
    // vector.
    ~CapturedDebugLines() { orv::SetDebugLineHook(nullptr); }
    std::vector<std::string> lines;
};

class GameDataTest : public testing::Test
{
protected:
    std::string write(std::string_view name, const std::vector<uint8_t>& bytes) const
    {
        return scratch.writeFile(name, bytes);
    }

    // The framework makes a new fixture for each test, so files of one test are not seen by
    // another.
    ScratchDir scratch;
};

TEST_F(GameDataTest, PlainArchiveRoundTripsEveryEntry)
{
    std::vector<ArchiveEntry> entries = {
        {"info", TextBytes("hello")},
        {"empty", {}},
        {"00000001", RandomBytes(70000, 1)},
        {"Info", TextBytes("other case")},
        {"xxx", RandomBytes(65536, 2)},
    };
    std::string path = write("plain.tex", orvpack::BuildArchive(entries));

    CGameData archive;
    ASSERT_EQ(archive.SetFile(path.c_str(), 0, nullptr, 0, 1), 1);
    EXPECT_EQ(archive.GetEntryCount(), 5);
    for (const ArchiveEntry& entry : entries) ExpectEntry(archive.Find(entry.name), entry.data);
    EXPECT_EQ(archive.Find("INFO"), nullptr) << "names differing only in case are different entries";
    EXPECT_EQ(archive.Find("missing"), nullptr);

    std::vector<std::string> names;
    for (CGameDataEntry* entry = archive.GetFirst(); entry; entry = archive.GetNext())
        names.emplace_back(entry->GetName());
    // The walk follows the byte order of the names, not their order in the file: digits come
    // before capitals and capitals before small letters.
    EXPECT_EQ(names, (std::vector<std::string>{"00000001", "Info", "empty", "info", "xxx"}));
    // Asking again after the end still gives null; the walk does not start over.
    EXPECT_EQ(archive.GetNext(), nullptr);
}

TEST_F(GameDataTest, LaterEntryOfTheSameNameWinsAndIsListedOnce)
{
    std::string path =
        write("dup.tex", orvpack::BuildArchive({{"a", TextBytes("first")}, {"a", TextBytes("second")}}));
    CGameData archive;
    ASSERT_EQ(archive.SetFile(path.c_str(), 0, nullptr, 0, 1), 1);
    ExpectEntry(archive.Find("a"), TextBytes("second"));
    ASSERT_NE(archive.GetFirst(), nullptr);
    // The two entries in the file share one name, so the walk ends after the first step.
    EXPECT_EQ(archive.GetNext(), nullptr);
}

TEST_F(GameDataTest, EncipheredArchivesRoundTripAcrossChunkBorders)
{
    // Key lengths that do not divide 65536 only decipher when the key restarts at each chunk.
    for (std::string key : {"AbCdEfGhIjKlMnOp", "0123456789abcdefghijABCDEFGHIJ!#$%&()*+,", "z"})
    {
        SCOPED_TRACE(key);
        // With a 20-byte file header and 24 bytes before each entry's data, "big" fills bytes
        // 65068 to 265067 and crosses four chunk borders. The header of "last" comes after them,
        // so it is found only if every chunk was deciphered correctly.
        std::vector<ArchiveEntry> entries = {
            {"first", RandomBytes(65000, 3)}, {"big", RandomBytes(200000, 4)}, {"last", TextBytes("tail text")}};
        std::string path = write("ciphered.tex", orvpack::BuildArchive(entries, key));

        CGameData archive;
        ASSERT_EQ(archive.SetFile(path.c_str(), 1, key.c_str(), static_cast<int>(key.size()), 1), 1);
        for (const ArchiveEntry& entry : entries) ExpectEntry(archive.Find(entry.name), entry.data);
    }
}

TEST_F(GameDataTest, CipherKeyRestartsAtEvery64KiBOfTheFile)
{
    std::string key = "0123456789abcdefghijABCDEFGHIJ!#$%&()*+,";
    std::vector<ArchiveEntry> entries = {{"big", RandomBytes(140000, 5)}};
    std::vector<uint8_t> plain = orvpack::BuildArchive(entries);
    std::vector<uint8_t> ciphered = orvpack::BuildArchive(entries, key);
    // XOR of the two files gives back the key byte used at each offset. The key has 40 characters
    // and 65536 % 40 is 16, so at offset 65536 a restarted key gives key[0] where a running one
    // would give key[16].
    for (size_t offset : {size_t{0}, size_t{65535}, size_t{65536}, size_t{65537}, size_t{131072}})
        EXPECT_EQ(ciphered[offset] ^ plain[offset], static_cast<uint8_t>(key[(offset % 65536) % key.size()]))
            << "at " << offset;

    // A key running on across the whole file is not this format: the second chunk comes out wrong.
    std::vector<uint8_t> running = plain;
    for (size_t i = 0; i < running.size(); ++i) running[i] ^= static_cast<uint8_t>(key[i % key.size()]);
    std::string path = write("running.tex", running);
    CGameData archive;
    // The load still succeeds because both headers lie in the first 44 bytes, where a running and
    // a restarting key agree.
    ASSERT_EQ(archive.SetFile(path.c_str(), 1, key.c_str(), static_cast<int>(key.size()), 1), 1);
    const CGameDataEntry* entry = archive.Find("big");
    ASSERT_NE(entry, nullptr);
    // Data offset 70000 is file offset 70044, inside the second chunk, where the two key positions
    // are 16 apart.
    EXPECT_NE(std::memcmp(entry->GetData() + 70000, entries[0].data.data() + 70000, 1000), 0);
}

TEST_F(GameDataTest, ReadEntryReadsSingleEntriesOfPlainArchivesOnly)
{
    std::vector<ArchiveEntry> entries = {
        {"0001", TextBytes("one")}, {"0002", RandomBytes(100000, 6)}, {"0003", {}}};
    std::string plainPath = write("plain.tex", orvpack::BuildArchive(entries));
    std::string cipheredPath = write("ciphered.tex", orvpack::BuildArchive(entries, "key"));

    CGameData plain;
    // The last argument is 0, so the file is named but its entries are not read.
    ASSERT_EQ(plain.SetFile(plainPath.c_str(), 0, nullptr, 0, 0), 1);
    EXPECT_EQ(plain.GetEntryCount(), 0) << "nothing is loaded";
    // ReadEntry hands over an owned entry. The temporary lives until the end of this statement,
    // which keeps the raw pointer valid inside ExpectEntry.
    for (const ArchiveEntry& entry : entries) ExpectEntry(plain.ReadEntry(entry.name).get(), entry.data);
    EXPECT_EQ(plain.ReadEntry("0004"), nullptr);
    EXPECT_EQ(plain.ReadEntry("../0001"), nullptr);

    CGameData ciphered;
    ciphered.SetFile(cipheredPath.c_str(), 1, "key", 3, 0);
    EXPECT_EQ(ciphered.ReadEntry("0001"), nullptr) << "enciphered archives are never read entry by entry";

    CGameData missing;
    missing.SetFile((scratch.path() / "none.tex").c_str(), 0, nullptr, 0, 0);
    EXPECT_EQ(missing.ReadEntry("0001"), nullptr);
}

TEST_F(GameDataTest, ArchivesWithoutEntriesLoad)
{
    // Negative counts are treated like zero: there is nothing to read and the load succeeds.
    for (int32_t count : {0, -1, INT32_MIN})
    {
        orv::ByteWriter writer;
        GAMEDATA_HEADER header;
        header.nCount = count;
        writer.write(header);
        std::string path = write("none.tex", writer.bytes());
        CGameData archive;
        EXPECT_EQ(archive.SetFile(path.c_str(), 0, nullptr, 0, 1), 1) << count;
        // The count is reported as stored in the header, so it can be negative and is no safe size
        // for a buffer or an unsigned loop.
        EXPECT_EQ(archive.GetEntryCount(), count);
        EXPECT_EQ(archive.GetFirst(), nullptr);
    }
}

TEST_F(GameDataTest, NameWithoutTerminatorIsCutAtItsField)
{
    orv::ByteWriter writer;
    GAMEDATA_HEADER header;
    header.nCount = 2;
    writer.write(header);
    // An entry is a reserved number, the data size, a second reserved number, a 12-byte name and
    // then the data. This name fills its field, leaving no room for a zero, so a reader that looks
    // for one would run on into "abc".
    writer.write<int32_t>(7)
        .write<uint32_t>(3)
        .write<int32_t>(9)
        .writeBytes("ABCDEFGHIJKL", 12)
        .writeBytes("abc", 3);
    // Follows directly on the three data bytes, so it is found only if the entry before it was
    // measured correctly.
    writer.write<int32_t>(0)
        .write<uint32_t>(1)
        .write<int32_t>(0)
        .writeFixedString("next", 12)
        .writeBytes("z", 1);
    std::string path = write("names.tex", writer.bytes());

    CGameData archive;
    ASSERT_EQ(archive.SetFile(path.c_str(), 0, nullptr, 0, 1), 1);
    const CGameDataEntry* entry = archive.Find("ABCDEFGHIJKL");
    ExpectEntry(entry, TextBytes("abc"));
    // The reserved numbers are kept as read and do not affect the lookup.
    EXPECT_EQ(entry->m_Header.nReserved1, 7);
    EXPECT_EQ(entry->m_Header.nReserved2, 9);
    ExpectEntry(archive.Find("next"), TextBytes("z"));
    // The reader for single entries must cut the name at the same place as the full load.
    ExpectEntry(archive.ReadEntry("ABCDEFGHIJKL").get(), TextBytes("abc"));
}

TEST_F(GameDataTest, NamesThatCouldLeaveTheirFolderAreDropped)
{
    orv::ByteWriter writer;
    GAMEDATA_HEADER header;
    header.nCount = 5;
    writer.write(header);
    // Four names are a parent folder, two with separators and an empty one; all have one data
    // byte, so the reader must still step over them to reach "good".
    for (std::string_view name : {"..", "a/b", "a\\b", "", "good"})
        writer.write<int32_t>(0).write<uint32_t>(1).write<int32_t>(0).writeFixedString(name, 12).writeBytes(
            "x", 1);
    std::string path = write("unsafe.tex", writer.bytes());

    CapturedDebugLines debug;
    CGameData archive;
    // A bad name costs only its own entry and does not fail the load.
    ASSERT_EQ(archive.SetFile(path.c_str(), 0, nullptr, 0, 1), 1);
    ExpectEntry(archive.Find("good"), TextBytes("x"));
    ASSERT_NE(archive.GetFirst(), nullptr);
    EXPECT_EQ(archive.GetNext(), nullptr) << "only the safe name is kept";
    // One line for each dropped name.
    EXPECT_EQ(debug.lines.size(), 4u);
    EXPECT_EQ(archive.ReadEntry(".."), nullptr);
    EXPECT_EQ(archive.ReadEntry("a/b"), nullptr);
}

// A corrupt file: the bytes of a good archive cut or patched.
struct CorruptCase
{
    // Also becomes the test's name, so it must be unique among the cases.
    const char* what;
    size_t keepBytes;   // the file is cut to this length (SIZE_MAX: kept whole)
    size_t patchOffset; // a 32-bit value written here (SIZE_MAX: none)
    uint32_t patchValue;
    const char* diagnostic; // part of the expected line
    bool secondReadable;    // "bb" still lies whole inside the file
};

// Takes the scratch folder from the fixture and the case from the parameter interface.
class CorruptArchiveTest : public GameDataTest, public testing::WithParamInterface<CorruptCase>
{
};

// The good archive: header, "aa" with 10 bytes at 20, "bb" with 5 bytes at 54, 83 bytes in all.
TEST_P(CorruptArchiveTest, IsRefusedWithADiagnostic)
{
    const CorruptCase& c = GetParam();
    std::vector<uint8_t> bytes = orvpack::BuildArchive({{"aa", RandomBytes(10, 7)}, {"bb", TextBytes("12345")}});
    ASSERT_EQ(bytes.size(), 83u);
    // Patching and cutting are done on the plain bytes before enciphering, so the offsets in the
    // cases are those of the plain layout.
    if (c.patchOffset != SIZE_MAX) std::memcpy(bytes.data() + c.patchOffset, &c.patchValue, 4);
    if (c.keepBytes != SIZE_MAX) bytes.resize(c.keepBytes);
    // The first pass uses no cipher and the second does, so each fault must give the same
    // diagnostic after deciphering.
    for (std::string key : {"", "Key0123456789abc"})
    {
        // EncipherArchive changes its argument in place, and the plain bytes are needed again for
        // the next pass and for the check after the loop.
        std::vector<uint8_t> file = bytes;
        orvpack::EncipherArchive(file, key);
        std::string path = write("corrupt.tex", file);

        CapturedDebugLines debug;
        CGameData archive;
        EXPECT_EQ(archive.SetFile(path.c_str(), !key.empty(), key.c_str(), static_cast<int>(key.size()), 1),
                  0);
        EXPECT_EQ(archive.GetEntryCount(), 0);
        // A refused archive keeps nothing, not even "aa", which in several cases lies undamaged
        // before the fault.
        EXPECT_EQ(archive.Find("aa"), nullptr);
        EXPECT_EQ(archive.GetFirst(), nullptr);
        // Must stop here when there are no lines, since back() on an empty vector is undefined.
        ASSERT_FALSE(debug.lines.empty());
        EXPECT_NE(debug.lines.back().find(c.diagnostic), std::string::npos) << debug.lines.back();
        EXPECT_NE(debug.lines.back().find(path), std::string::npos);
    }
    // The entry-by-entry reader reads what lies whole before the fault and stops at it.
    std::string path = write("corrupt.tex", bytes);
    CGameData plain;
    plain.SetFile(path.c_str(), 0, nullptr, 0, 0);
    EXPECT_EQ(plain.ReadEntry("bb") != nullptr, c.secondReadable);
    // A name that is not there sends the reader on into the fault, which must end in null too.
    EXPECT_EQ(plain.ReadEntry("zz"), nullptr);
}

// Offset 12 is the entry count, 24 the size of "aa" and 58 that of "bb". Two entries need at least
// 20 + 2 * 24 = 68 bytes: a file of 60 fails on the count, while one of 70 passes it and fails at
// the header that runs from 54 to 78. Cut to 82 bytes, "bb" has 4 of its 5 left. The size
// 0xFFFFFFF0 added to data offset 44 would wrap in 32 bits to 28 and seem to fit.
INSTANTIATE_TEST_SUITE_P(
    Cases, CorruptArchiveTest,
    testing::Values(
        CorruptCase{"empty file", 0, SIZE_MAX, 0, "shorter than its header", false},
        CorruptCase{"header cut", 12, SIZE_MAX, 0, "shorter than its header", false},
        CorruptCase{"huge count", SIZE_MAX, 12, 0x7FFFFFFF, "cannot fit", true},
        CorruptCase{"count one too many", SIZE_MAX, 12, 4, "cannot fit", true},
        CorruptCase{"count past the file", 60, SIZE_MAX, 0, "2 entries cannot fit in 60 bytes", false},
        CorruptCase{"entry header cut", 70, SIZE_MAX, 0, "entry 1 of 2 cut off at byte 54", false},
        CorruptCase{"data cut by one byte", 82, SIZE_MAX, 0, "the file has 4 left", false},
        CorruptCase{"huge size", SIZE_MAX, 24, 0xFFFFFFF0, "holds 4294967280 bytes", false},
        CorruptCase{"size one past the end", SIZE_MAX, 58, 6, "holds 6 bytes", false}),
    [](const testing::TestParamInfo<CorruptCase>& info)
    {
        std::string name = info.param.what;
        // Test names may hold only letters, digits and underscores, so blanks are replaced.
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST_F(GameDataTest, MissingFileOrKeyFailsTheLoad)
{
    CapturedDebugLines debug;
    CGameData missing;
    // Success here means only that the name was taken; the missing file shows at Load.
    EXPECT_EQ(missing.SetFile((scratch.path() / "none.tex").c_str(), 0, nullptr, 0, 0), 1)
        << "not loaded yet";
    EXPECT_EQ(missing.Load(), 0);
    EXPECT_EQ(missing.Find("aa"), nullptr);

    std::string path = write("ciphered.tex", orvpack::BuildArchive({{"aa", TextBytes("x")}}, "k"));
    CGameData keyless;
    EXPECT_EQ(keyless.SetFile(path.c_str(), 1, "", 0, 1), 0);
    // One line comes from the failed Load and one from the archive without a key; the failed Find
    // adds none.
    ASSERT_EQ(debug.lines.size(), 2u);
    EXPECT_NE(debug.lines[1].find("without a key"), std::string::npos);
}

TEST_F(GameDataTest, ReloadingReplacesTheEntries)
{
    std::string path = write("a.tex", orvpack::BuildArchive({{"old", TextBytes("1")}}));
    CGameData archive;
    ASSERT_EQ(archive.SetFile(path.c_str(), 0, nullptr, 0, 1), 1);
    // Overwrites the same path. The archive remembers its file, so Load needs no arguments and
    // reads the new content.
    write("a.tex", orvpack::BuildArchive({{"new", TextBytes("2")}}));
    ASSERT_EQ(archive.Load(), 1);
    EXPECT_EQ(archive.Find("old"), nullptr);
    ExpectEntry(archive.Find("new"), TextBytes("2"));
}

CGameDataEntry* PlaceholderFallback(std::string_view)
{
    // One static object for all calls, so tests can recognise the fallback by its address; the
    // requested name is ignored.
    static CGameDataEntry placeholder;
    return &placeholder;
}

TEST_F(GameDataTest, MissesInTheSelectAndInterfaceArchivesGoToTheFallback)
{
    write("Res-Tex/select.tex", orvpack::BuildArchive({{"xxx", TextBytes("placeholder image")}}));
    // Written with a capital but opened below in small letters, so the path lookup must not depend
    // on case.
    write("Res-Tex/Interface.tex", orvpack::BuildArchive({{"btn", TextBytes("b")}}));
    write("Res-Tex/other.tex", orvpack::BuildArchive({{"btn", TextBytes("b")}}));
    orv::SetContentDir(scratch.path().string());

    // The windows open them by the path the resource path builder makes.
    auto texturePath = [](const char* name)
    {
        std::string path;
        EXPECT_EQ(GetResourcePath(path, IDS_FOLDER_TEX, name), 1);
        return path;
    };
    CGameData select, interface, other;
    ASSERT_EQ(select.SetFile(texturePath("select.tex").c_str(), 0, nullptr, 0, 1), 1);
    ASSERT_EQ(interface.SetFile(texturePath("interface.tex").c_str(), 0, nullptr, 0, 1), 1);
    ASSERT_EQ(other.SetFile(texturePath("other.tex").c_str(), 0, nullptr, 0, 1), 1);
    EXPECT_EQ(select.IsSelectOrInterfaceArchive(), 1);
    EXPECT_EQ(interface.IsSelectOrInterfaceArchive(), 1);
    EXPECT_EQ(other.IsSelectOrInterfaceArchive(), 0);

    // Without a fallback a miss is null in these archives as in others.
    EXPECT_EQ(select.Find("gone"), nullptr) << "no interface manager yet";
    SetGameDataMissingEntryFallback(PlaceholderFallback);
    EXPECT_EQ(select.Find("gone"), PlaceholderFallback("gone"));
    EXPECT_EQ(interface.Find("gone"), PlaceholderFallback("gone"));
    // The fallback is set, but this archive is neither of the two kinds that use it.
    EXPECT_EQ(other.Find("gone"), nullptr);
    EXPECT_NE(interface.Find("btn"), PlaceholderFallback("btn")) << "present entries are found as usual";
    // The fallback would otherwise stay set for later tests that expect null on a miss.
    SetGameDataMissingEntryFallback(nullptr);
    orv::SetContentDir("");
}

} // namespace

// The memory report counts what live archives hold under their content folder, and only while
// they hold it.
TEST_F(GameDataTest, HeldEntryBytesCountUnderTheArchivesFolderWhileHeld)
{
    // CountMemory covers all live archives, so the rows are filtered by owner name and summed; no
    // matching row gives zero for both. The folder names used here keep other archives out of the
    // result.
    auto bytesOf = [](const std::string& owner)
    {
        orv::MemoryOwners owners;
        CGameData::CountMemory(owners);
        uint64_t bytes = 0, count = 0;
        for (const orv::MemoryOwner& o : owners)
            if (o.name == owner) bytes += o.bytes, count += o.count;
        return std::pair{bytes, count};
    };
    const std::string maps =
        write("HeldMaps/1.dat", orvpack::BuildArchive({{"a", RandomBytes(3000, 3)}, {"b", RandomBytes(500, 4)}}));
    const std::string art = write("HeldArt/2.tex", orvpack::BuildArchive({{"c", RandomBytes(700, 5)}}));
    {
        CGameData mapArchive, artArchive;
        ASSERT_EQ(mapArchive.SetFile(maps.c_str(), 0, nullptr, 0, 1), 1);
        ASSERT_EQ(artArchive.SetFile(art.c_str(), 0, nullptr, 0, 1), 1);
        // Only entry data counts: 3000 + 500 = 3500 bytes in two entries, without headers or the
        // extra terminators.
        EXPECT_EQ(bytesOf("archives HeldMaps"), (std::pair<uint64_t, uint64_t>{3500, 2}));
        EXPECT_EQ(bytesOf("archives HeldArt"), (std::pair<uint64_t, uint64_t>{700, 1}));

        // The entry remains in the archive but its 3000 bytes leave the report, and it no longer
        // adds to the count.
        mapArchive.Find("a")->FreeData();
        EXPECT_EQ(bytesOf("archives HeldMaps"), (std::pair<uint64_t, uint64_t>{500, 1}));
    }
    // Both archives were destroyed at the end of the block, so they must have left the report.
    EXPECT_EQ(bytesOf("archives HeldMaps").first, 0u);
    EXPECT_EQ(bytesOf("archives HeldArt").first, 0u);
}
