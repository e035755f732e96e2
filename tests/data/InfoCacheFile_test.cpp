/*
 * Exercises the loading of omi.tex into the info cache, from a file with all kinds of record to
 * files that are missing, empty or damaged. Each test writes bytes into the fixture's own content
 * folder, has the fixture load them, and then looks at three things: the loaded flag, the cache's
 * lookups and the captured debug lines. An empty file fails unless a recovery copy can take its
 * place, whereas a damaged one still counts as loaded and keeps the records read before the
 * damage. The file digest is tested apart from the cache's contents.
 */
#include "core/Sha256.h"
#include "support/InfoCacheFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace
{

// Matches on part of a line, so the tests depend on a key phrase and not on the full wording of a
// message.
bool AnyLineContains(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

} // namespace

TEST(InfoCacheFile, LoadsEveryRecordKind)
{
    CInfoCacheFixture fixture;
    MIXING_INFO mixing{};
    mixing.TargetItemNum = 9;
    mixing.SourceCount = 2;
    mixing.Source[0] = {100, 3};
    mixing.Source[1] = {200, 1};
    LUCKY_PRIZE_INFO prize{};
    prize.MachineKey = 5;
    prize.PrizeItemNum = 100;
    LUCKY_MACHINE_INFO machine{};
    machine.MachineNum = 77;
    MAP_INFO map = MakeMapInfo(1001);
    map.MusicNum = 12;
    COmiWriter writer;
    writer.AddBlock(OMI_ITEM_INFO, std::vector{MakeItemInfo(100, 16, "armour"), MakeItemInfo(200, 0, "gun")})
        .AddBlock(OMI_MONSTER_INFO, std::vector{MakeMonsterInfo(2010100, "scout", 3)})
        .AddBlock(OMI_MAPOBJECT_INFO, std::vector{MakeMapObjectInfo(4000)})
        .AddBlock(OMI_RARE_ITEM_INFO, std::vector{MakeRareItemInfo(1001, "sharp")})
        .AddBlock(OMI_BUILDINGNPC_INFO, std::vector{MakeBuildingNpcInfo(7, 3001, 55, 1001)})
        .AddGuildMarks({{GUILD_MARK{2, 40, 3}, {1, 2, 3}}, {GUILD_MARK{1, 41, 0}, {}}})
        .AddBlock(OMI_MAP_INFO, std::vector{map})
        .AddBlock(OMI_MIXING_INFO, std::vector{mixing})
        .AddBlock(OMI_LUCKY_PRIZE_INFO, std::vector{prize})
        .AddBlock(OMI_LUCKY_MACHINE_INFO, std::vector{machine});
    CInfoCache& cache = fixture.Load(writer);
    ASSERT_TRUE(fixture.loaded);

    ASSERT_NE(cache.GetItemInfo(200), nullptr);
    EXPECT_STREQ(cache.GetItemInfo(200)->ItemName, "gun");
    ASSERT_NE(cache.GetMonsterInfo(2010100), nullptr);
    EXPECT_EQ(cache.GetMonsterInfo(2010100)->Level, 3);
    EXPECT_NE(cache.GetMapObjectInfo(4000), nullptr);
    ASSERT_NE(cache.GetRareItemInfo(1001), nullptr);
    EXPECT_STREQ(cache.GetRareItemInfo(1001)->Name, "sharp");
    ASSERT_NE(cache.GetBuildingNpcInfo(7), nullptr);
    // The second key leads to the same object, not to a copy, so pointers from both lookups can be
    // compared.
    EXPECT_EQ(cache.FindBuildingNpcByNpcKey(55), cache.GetBuildingNpcInfo(7));

    const GUILD_MARK_ENTRY* mark = cache.GetGuildMark(40);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->Head.Version, 2u);
    EXPECT_EQ(mark->Image, (std::vector<uint8_t>{1, 2, 3}));
    // A mark without an image is still stored, so a caller can tell it from an unknown guild,
    // which gives null.
    ASSERT_NE(cache.GetGuildMark(41), nullptr);
    EXPECT_TRUE(cache.GetGuildMark(41)->Image.empty());

    EXPECT_EQ(cache.GetMapInfo(1001)->MusicNum, 12);
    MIXING_INFO request{};
    // The ingredients are listed in the opposite order to the stored recipe, and the match must
    // still succeed. TargetItemNum stays 0 in the request because it is the answer, not part of
    // the key.
    request.SourceCount = 2;
    request.Source[0] = {200, 1};
    request.Source[1] = {100, 3};
    ASSERT_NE(cache.FindMixingInfo(request), nullptr);
    EXPECT_EQ(cache.FindMixingInfo(request)->TargetItemNum, 9);
    EXPECT_NE(cache.FindLuckyPrize(5, 100), nullptr);
    EXPECT_EQ(cache.GetLuckyMachineCount(), 1);
    EXPECT_EQ(cache.GetLuckyMachine(0)->MachineNum, 77);
    // Machines are fetched by position, so the one machine is at 0, and both 1 and -1 must give
    // null.
    EXPECT_EQ(cache.GetLuckyMachine(1), nullptr);
    EXPECT_EQ(cache.GetLuckyMachine(-1), nullptr);
}

// Blocks of one kind may repeat in a file. They are read in order and a later record replaces an
// earlier one with the same number, so the order of blocks decides which data the game sees.
TEST(InfoCacheFile, LaterRecordOfTheSameKeyWinsAcrossBlocks)
{
    CInfoCacheFixture fixture;
    COmiWriter writer;
    writer.AddBlock(OMI_ITEM_INFO, std::vector{MakeItemInfo(100, 0, "first")})
        .AddBlock(OMI_ITEM_INFO, std::vector{MakeItemInfo(100, 0, "second")});
    CInfoCache& cache = fixture.Load(writer);
    ASSERT_NE(cache.GetItemInfo(100), nullptr);
    EXPECT_STREQ(cache.GetItemInfo(100)->ItemName, "second");
    EXPECT_EQ(cache.GetLuckyMachineCount(), 0);
    // A request without ingredients finds nothing when no recipes are loaded, instead of returning
    // an empty record.
    EXPECT_EQ(cache.FindMixingInfo(MIXING_INFO{}), nullptr);
}

// When omi.tex exists but holds no bytes, omi_o.tex is renamed over it and loaded. The rename uses
// up the copy, so recovery works once for each copy.
TEST(InfoCacheFile, EmptyFileIsReplacedByTheRecoveryCopy)
{
    CInfoCacheFixture fixture;
    COmiWriter backup;
    backup.AddBlock(OMI_ITEM_INFO, std::vector{MakeItemInfo(100, 0, "backup")});
    fixture.WriteContentFile("omi.tex", {});
    fixture.WriteContentFile("omi_o.tex", backup.Bytes());

    // LoadExisting reads the folder as it stands, which keeps the empty file written above in
    // place.
    CInfoCache& cache = fixture.LoadExisting();
    ASSERT_TRUE(fixture.loaded);
    ASSERT_NE(cache.GetItemInfo(100), nullptr);
    EXPECT_FALSE(std::filesystem::exists(fixture.ContentPath("omi_o.tex"))) << "renamed, not copied";
    EXPECT_EQ(ScratchDir::readFile(fixture.ContentPath("omi.tex")), backup.Bytes());

    // The copy is spent: the next empty file has nothing to recover from.
    fixture.WriteContentFile("omi.tex", {});
    fixture.LoadExisting();
    EXPECT_FALSE(fixture.loaded);
}

TEST(InfoCacheFile, UnusableFilesFail)
{
    struct Case
    {
        const char* name;
        bool writeOmi;
        bool writeBackup;
    };
    for (const Case& c : {Case{"missing omi.tex", false, true}, Case{"empty, no recovery copy", true, false},
                          Case{"empty, empty recovery copy", true, true}})
    {
        SCOPED_TRACE(c.name);
        CInfoCacheFixture fixture;
        if (c.writeOmi) fixture.WriteContentFile("omi.tex", {});
        // The recovery copy is empty here, so none of the three cases has any records to fall back
        // on.
        if (c.writeBackup) fixture.WriteContentFile("omi_o.tex", {});
        fixture.LoadExisting();
        EXPECT_FALSE(fixture.loaded);
        // A failed load must name the file in the debug output, as the flag alone does not say
        // which file was at fault.
        EXPECT_TRUE(AnyLineContains(fixture.debugLines, "omi.tex"));
    }
    EXPECT_STREQ(INFO_CACHE_FATAL_TEXT, "资源文件错误.结束程序,请重新安装游戏程序");
}

// Damage does not make the load fail. Records that were complete before the damaged spot stay in
// the cache, what follows is dropped, and a debug line says why.
TEST(InfoCacheFile, DamagedFilesKeepWhatIsWholeAndReportTheRest)
{
    const ITEM_INFO first = MakeItemInfo(1, 0, "one");
    const ITEM_INFO second = MakeItemInfo(2, 0, "two");
    const MAP_INFO map = MakeMapInfo(9);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<int32_t> itemsFound;
        bool mapFound;
        const char* diagnostic;
    };
    // Gives every case a fresh writer and returns its finished bytes, so no case inherits blocks
    // from another.
    auto file = [](auto build)
    {
        COmiWriter writer;
        build(writer);
        return writer.Bytes();
    };
    // AddHeader states a kind and a count without checking what follows, which lets these cases
    // promise more than they deliver. In the first, the header promises two items but only 100
    // bytes of the second are there. With a count of 0xFFFFFFFF the reader has to stop at the end
    // of the data, not size or loop by the count.
    const Case cases[] = {
        {"record cut short keeps the whole ones of its block",
         file([&](COmiWriter& w)
              { w.AddHeader(OMI_ITEM_INFO, 2).AddBytes(&first, sizeof(first)).AddBytes(&second, 100); }),
         {1},
         false,
         "short"},
        {"count far beyond the file",
         file([&](COmiWriter& w) { w.AddHeader(OMI_ITEM_INFO, 0xFFFFFFFF).AddBytes(&first, sizeof(first)); }),
         {1},
         false,
         "short"},
        {"unknown kind stops before later blocks",
         file(
             [&](COmiWriter& w)
             {
                 // The size of a record follows from its kind, so a reader cannot step over kind
                 // 42 to find the next header. The map block after it is therefore lost although
                 // it is whole.
                 w.AddBlock(OMI_ITEM_INFO, std::vector{first})
                     .AddHeader(42, 1)
                     .AddBytes(&second, sizeof(second));
                 w.AddBlock(OMI_MAP_INFO, std::vector{map});
             }),
         {1},
         false,
         "unknown record kind 42"},
        {"stray bytes after the last block",
         file([&](COmiWriter& w) { w.AddBlock(OMI_MAP_INFO, std::vector{map}).AddBytes("xyz", 3); }),
         {},
         true,
         "stray"},
        {"guild mark longer than the file",
         file(
             [&](COmiWriter& w)
             {
                 w.AddBlock(OMI_ITEM_INFO, std::vector{first});
                 // The head claims an image of 0x7FFFFFFF bytes and two follow. The mark must be
                 // dropped whole, which the check for guild 5 in the loop below confirms.
                 GUILD_MARK head{1, 5, 0x7FFFFFFF};
                 w.AddHeader(OMI_GUILD_MARK, 1).AddBytes(&head, sizeof(head)).AddBytes("ab", 2);
             }),
         {1},
         false,
         "guild mark"},
        {"block header cut short",
         file([&](COmiWriter& w) { w.AddBlock(OMI_ITEM_INFO, std::vector{first}).AddBytes("\0\0\0", 3); }),
         {1},
         false,
         "stray"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CInfoCacheFixture fixture;
        fixture.WriteContentFile("omi.tex", c.bytes);
        CInfoCache& cache = fixture.LoadExisting();
        // True for every case: a damaged file is reported but is not fatal, unlike an empty one.
        EXPECT_TRUE(fixture.loaded);
        for (int32_t number : {1, 2})
        {
            bool expected = std::find(c.itemsFound.begin(), c.itemsFound.end(), number) != c.itemsFound.end();
            EXPECT_EQ(cache.GetItemInfo(number) != nullptr, expected) << "item " << number;
        }
        // GetMapInfo is dereferenced even in the cases where map 9 was not loaded, so it must
        // return a record and not null. Comparing MapNum tells the real record from that fallback.
        EXPECT_EQ(cache.GetMapInfo(9)->MapNum == 9, c.mapFound);
        EXPECT_TRUE(AnyLineContains(fixture.debugLines, c.diagnostic));
        EXPECT_EQ(cache.GetGuildMark(5), nullptr);
    }
}

TEST(InfoCacheFile, SampleContentLoads)
{
    CInfoCacheFixture fixture;
    CInfoCache& cache = fixture.Load(BuildSampleOmi());
    ASSERT_TRUE(fixture.loaded);
    // A whole file must load without a single message; any line here means the sample and the
    // reader disagree about the layout.
    EXPECT_TRUE(fixture.debugLines.empty());
    EXPECT_NE(cache.GetItemInfo(7001000), nullptr);
    EXPECT_EQ(cache.GetMapInfo(2001)->TileKind, 1);
}

TEST(InfoCacheFile, DigestIsTheSha256OfTheWholeFile)
{
    CInfoCacheFixture fixture;
    COmiWriter sample = BuildSampleOmi();
    fixture.Load(sample);
    uint8_t digest[32], expected[32];
    uint32_t size = 0;
    CInfoCache::GetFileDigest(".\\Res-Tex\\omi.tex", digest, &size);
    // The expected value is computed over the writer's bytes, so the digest must cover headers and
    // records alike, exactly as they are on disk.
    Sha256(sample.Bytes().data(), sample.Bytes().size(), expected);
    EXPECT_EQ(std::memcmp(digest, expected, 32), 0);
    EXPECT_EQ(size, sample.Bytes().size());

    for (const char* name : {"", ".\\Res-Tex\\missing.tex"})
    {
        // Filling the digest with 0xAA and the size with 7 shows that the function itself clears
        // both. An empty or missing file name must give 32 zero bytes and size 0, not leftovers
        // from an earlier call.
        std::memset(digest, 0xAA, sizeof(digest));
        size = 7;
        CInfoCache::GetFileDigest(name, digest, &size);
        EXPECT_EQ(std::count(digest, digest + 32, 0), 32) << name;
        EXPECT_EQ(size, 0u);
    }
}
