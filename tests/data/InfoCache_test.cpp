/*
 * Checks the info cache and the batching of its requests. A lookup the cache cannot fully answer
 * puts the number into the fixture's pending lists, a flush empties those lists, and the Put calls
 * store the answers that later lookups return. The InfoCache tests start from a fresh LoadedCache
 * with a few known file records and then mix Get and Put calls. Answers go in as the raw bytes of
 * record structs, so layout and length are part of what is checked. The last two tests hold the
 * fixture's lock on one thread and show that a put or a flush on another thread waits for it.
 */
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "support/InfoCacheFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace
{

// The span borrows the record's memory. Tests below pass temporaries such as MakeMonsterInfo(...),
// which die at the end of the full expression, so the bytes have to be consumed within the call
// that receives them.
std::span<const uint8_t> BytesOf(const auto& record)
{
    return {reinterpret_cast<const uint8_t*>(&record), sizeof(record)};
}

// A cache whose file holds item 100 (with a description tail), rare fixes and two buildings.
struct LoadedCache : CInfoCacheFixture
{
    LoadedCache()
    {
        // Subtracting 228, where Description starts, turns a record offset into an array index.
        // The marker lies 10 bytes past the sent part: 232 + 10 = 242 in the record, which is
        // index 14 of Description.
        ITEM_INFO fileItem = MakeItemInfo(100, 16, "file armour");
        fileItem.Weight = 40;
        fileItem.Description[ITEM_INFO_SENT_SIZE - 228 + 10] = 'T'; // byte 242: past what the server sends
        RARE_ITEM_INFO prefix = MakeRareItemInfo(11, "Sharp");
        RARE_ITEM_INFO suffix = MakeRareItemInfo(22, "of Might");
        COmiWriter writer;
        // Buildings 1 and 2 share building map 3001, so collecting the buildings of map 2001 has a
        // duplicate to drop. Building 4 belongs to map 2002 and must stay out of that list.
        writer.AddBlock(OMI_ITEM_INFO, std::vector{fileItem})
            .AddBlock(OMI_MONSTER_INFO, std::vector{MakeMonsterInfo(300, "file monster", 1)})
            .AddBlock(OMI_RARE_ITEM_INFO, std::vector{prefix, suffix})
            .AddBlock(OMI_BUILDINGNPC_INFO, std::vector{MakeBuildingNpcInfo(1, 3001, 10, 2001),
                                                        MakeBuildingNpcInfo(2, 3001, 20, 2001),
                                                        MakeBuildingNpcInfo(3, 3002, 30, 2001),
                                                        MakeBuildingNpcInfo(4, 3003, 40, 2002)});
        Load(writer);
    }
};

} // namespace

TEST(InfoRequests, BatchesHoldAtMost248MessagesOf6Bytes)
{
    std::vector<int32_t> numbers;
    // 249 is one more than a batch holds, so the split shows a full batch of 248 * 6 = 1488 bytes
    // and a second one with a single message.
    for (int32_t n = 1; n <= 249; ++n) numbers.push_back(n * 1000);
    auto batches = FieldRequests::BuildBatches(T_FC_INFO_GET_ITEM_INFO, numbers);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].size(), 248u * 6);
    EXPECT_EQ(batches[1].size(), 6u);

    std::vector<int32_t> sent;
    for (const auto& batch : batches)
    {
        orv::ByteReader reader(batch.data(), batch.size());
        while (reader.remaining() > 0)
        {
            // A message is a two-byte type followed by a four-byte number. Collecting the numbers
            // over both batches and comparing them with the input shows that none is lost or
            // reordered at the split.
            EXPECT_EQ(reader.read<uint16_t>(), 0x3804);
            sent.push_back(reader.read<int32_t>());
        }
    }
    EXPECT_EQ(sent, numbers);
    // Exactly 248 numbers must not leave an empty second batch behind, and an empty list gives no
    // batch at all.
    EXPECT_EQ(FieldRequests::BuildBatches(T_FC_INFO_GET_ITEM_INFO, std::vector<int32_t>(248, 1)).size(), 1u);
    EXPECT_TRUE(FieldRequests::BuildBatches(T_FC_INFO_GET_ITEM_INFO, std::vector<int32_t>{}).empty());
}

TEST(InfoRequests, FlushEmptiesEveryList)
{
    // All four lists start with content, so a list that the flush skipped would fail the check.
    INFO_REQUEST_LISTS lists{{1}, {2, 3}, {4}, {5}};
    FlushInfoRequestLists(lists);
    EXPECT_TRUE(lists.Items.empty() && lists.SimpleItems.empty() && lists.Monsters.empty() &&
                lists.MapObjects.empty());
}

TEST(InfoCache, UnknownNumbersAreQueuedOnceAndNotAskedAgain)
{
    LoadedCache f;
    CInfoCache& cache = *f.cache;
    EXPECT_EQ(cache.GetItemInfo(500), nullptr);
    EXPECT_EQ(cache.GetItemInfo(500), nullptr);
    EXPECT_EQ(f.pending.Items, (std::vector<int32_t>{500}));
    // The flush empties the list but not the cache's memory of what was asked. The third lookup of
    // 500 still finds nothing, yet it must not queue the number again, or repeated lookups would
    // repeat the request.
    FlushInfoRequestLists(f.pending);
    EXPECT_EQ(cache.GetItemInfo(500), nullptr);
    EXPECT_TRUE(f.pending.Items.empty());

    // Known to the file: shown at once, its changeable fields asked for.
    ASSERT_NE(cache.GetItemInfo(100), nullptr);
    EXPECT_EQ(f.pending.SimpleItems, (std::vector<int32_t>{100}));

    // Zero means no item and is not queued, while monster 0 is asked for like another number, once
    // for its two lookups. Monster 300 comes from the file at once and is queued as well, so the
    // list ends as 0, 300.
    EXPECT_EQ(cache.GetItemInfo(0), nullptr);
    EXPECT_EQ(cache.GetMonsterInfo(0), nullptr);
    EXPECT_EQ(cache.GetMonsterInfo(0), nullptr);
    EXPECT_NE(cache.GetMonsterInfo(300), nullptr);
    EXPECT_EQ(cache.GetMapObjectInfo(9), nullptr);
    EXPECT_TRUE(f.pending.Items.empty());
    EXPECT_EQ(f.pending.Monsters, (std::vector<int32_t>{0, 300}));
    EXPECT_EQ(f.pending.MapObjects, (std::vector<int32_t>{9}));
}

TEST(InfoCache, FullItemAnswerKeepsTheFileTail)
{
    LoadedCache f;
    CInfoCache& cache = *f.cache;
    ITEM_INFO sent = MakeItemInfo(100, 16, "server armour");
    // Just the sent part arrives. The stored record keeps the bytes behind it from the file record
    // of the same number, so the 'T' at byte 242 survives although the name is replaced.
    const ITEM_INFO* stored = cache.PutItemInfo(BytesOf(sent).first(ITEM_INFO_SENT_SIZE));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(cache.GetItemInfo(100), stored);
    EXPECT_STREQ(stored->ItemName, "server armour");
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(stored)[242], 'T');

    ITEM_INFO fresh = MakeItemInfo(600, 0, "new");
    // Item 600 has no file record to supply a tail. The 'x' bytes beyond the sent part are cut off
    // by first(), so byte 242 of the stored record has to be zero.
    std::memset(fresh.Description, 'x', sizeof(fresh.Description));
    const ITEM_INFO* freshStored = cache.PutItemInfo(BytesOf(fresh).first(ITEM_INFO_SENT_SIZE));
    ASSERT_NE(freshStored, nullptr);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(freshStored)[242], 0);

    // A later answer overwrites the record in place.
    sent.Weight = 99;
    // The address stays the same, so a pointer kept from the first answer reads the new weight. An
    // answer one byte short gives null.
    EXPECT_EQ(cache.PutItemInfo(BytesOf(sent).first(ITEM_INFO_SENT_SIZE)), stored);
    EXPECT_EQ(stored->Weight, 99);
    EXPECT_EQ(cache.PutItemInfo(BytesOf(sent).first(ITEM_INFO_SENT_SIZE - 1)), nullptr);
}

TEST(InfoCache, SimpleItemAnswerUpdatesACopyAndReloadFallsBackToTheFile)
{
    LoadedCache f;
    CInfoCache& cache = *f.cache;
    const ITEM_INFO* fileRecord = cache.GetItemInfo(100);
    ASSERT_NE(fileRecord, nullptr);

    // The answer is laid out by hand: number at 0, kind at 4, price at 28, first parameter kind at
    // 36, its value at 44 and flags at 104, with the rest zero. The expectations after the put
    // show the field in which each of these lands.
    std::vector<uint8_t> body(116, 0);
    int32_t number = 100;
    std::memcpy(body.data(), &number, 4);
    body[4] = 17; // item kind
    uint32_t price = 12345;
    std::memcpy(body.data() + 28, &price, 4);
    body[36] = 18; // first parameter kind
    float value = 0.25f;
    std::memcpy(body.data() + 44, &value, 4);
    uint32_t flags = 0x1000;
    std::memcpy(body.data() + 104, &flags, 4);
    EXPECT_EQ(cache.PutSimpleItemInfo(body), 0);

    // A different address shows that the answer went into a copy. The file record keeps kind 16,
    // which is what makes the fallback further down possible.
    const ITEM_INFO* updated = cache.GetItemInfo(100);
    ASSERT_NE(updated, fileRecord);
    EXPECT_EQ(updated->Kind, 17);
    EXPECT_EQ(updated->Price, 12345u);
    EXPECT_EQ(updated->ParamKind[0], 18);
    EXPECT_FLOAT_EQ(updated->ParamValue[0], 0.25f);
    EXPECT_EQ(updated->Flags, 0x1000u);
    EXPECT_EQ(updated->Weight, 40) << "fields the answer lacks stay those of the file";
    EXPECT_STREQ(updated->ItemName, "file armour");
    EXPECT_EQ(fileRecord->Kind, 16);

    // After the reset the lookup returns the file record again. The number still counts as asked
    // for, so the emptied pending list stays empty.
    cache.ResetReceivedFlags();
    f.pending = {};
    EXPECT_EQ(cache.GetItemInfo(100), fileRecord);
    EXPECT_TRUE(f.pending.SimpleItems.empty());
    // The next simple answer brings back the same copy at the same address.
    cache.PutSimpleItemInfo(body);
    EXPECT_EQ(cache.GetItemInfo(100), updated);

    // An item without a file record is not touched by a simple answer.
    number = 700;
    std::memcpy(body.data(), &number, 4);
    cache.PutSimpleItemInfo(body);
    EXPECT_EQ(cache.GetItemInfo(700), nullptr);
}

TEST(InfoCache, WholeRecordAnswersAreStoredAndLookedUp)
{
    LoadedCache f;
    CInfoCache& cache = *f.cache;
    EXPECT_EQ(cache.GetMonsterInfo(301), nullptr);
    const MONSTER_INFO* monster = cache.PutMonsterInfo(BytesOf(MakeMonsterInfo(301, "new monster", 5)));
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(cache.GetMonsterInfo(301), monster);
    const MAPOBJECT_INFO* object = cache.PutMapObjectInfo(BytesOf(MakeMapObjectInfo(9)));
    EXPECT_EQ(cache.GetMapObjectInfo(9), object);

    EXPECT_EQ(cache.GetRareItemInfo(0), nullptr);
    EXPECT_EQ(cache.GetRareItemInfo(33), nullptr);
    const RARE_ITEM_INFO* rare = cache.PutRareItemInfo(BytesOf(MakeRareItemInfo(33, "Swift")));
    EXPECT_EQ(cache.GetRareItemInfo(33), rare);
    const BUILDINGNPC_INFO* building =
        cache.PutBuildingNpcInfo(BytesOf(MakeBuildingNpcInfo(9, 3009, 90, 2001)));
    EXPECT_EQ(cache.GetBuildingNpcInfo(9), building);
    // One put makes the building reachable both by its number 9 and by its NPC key 90.
    EXPECT_EQ(cache.FindBuildingNpcByNpcKey(90), building);
    // 75 bytes are less than a whole monster record, and the put answers null.
    EXPECT_EQ(cache.PutMonsterInfo(BytesOf(MakeMonsterInfo(302, "short", 1)).first(75)), nullptr);
}

TEST(InfoCache, MapsListsAndNames)
{
    LoadedCache f;
    CInfoCache& cache = *f.cache;
    // An unknown map gives a record with MapNum 0 instead of null, so callers have to test the
    // number and not the pointer.
    const MAP_INFO* unknown = cache.GetMapInfo(4444);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->MapNum, 0);

    std::vector<const BUILDINGNPC_INFO*> buildings;
    cache.CollectBuildingNpcsOfMap(2001, buildings);
    ASSERT_EQ(buildings.size(), 2u) << "one building per building map";
    EXPECT_EQ(buildings[0]->BuildingNum, 1u);
    EXPECT_EQ(buildings[1]->BuildingNum, 3u);

    std::vector<const ITEM_INFO*> armours;
    cache.CollectItemInfosOfKind(armours, 16);
    EXPECT_EQ(armours.size(), 1u);

    // The result tells which fixes were applied: 0 for none, 1 for a prefix alone, 2 as soon as
    // there is a suffix, with or without a prefix. The unknown number 99 and the negative -1 count
    // as no prefix.
    struct Case
    {
        int32_t prefix, suffix;
        const char* text;
        int result;
    };
    for (const Case& c :
         {Case{0, 0, "file armour", 0}, Case{11, 0, "Sharp file armour", 1},
          Case{0, 22, "file armour of Might", 2}, Case{11, 22, "Sharp file armour of Might", 2},
          Case{99, 0, "file armour", 0}, Case{-1, 0, "file armour", 0}})
    {
        std::string text;
        EXPECT_EQ(cache.GetItemFullName(text, 100, c.prefix, c.suffix), c.result) << c.text;
        EXPECT_EQ(text, c.text);
    }
    // For an item the cache does not know, the text is left as it was and the result is 0. A plain
    // name gives 0 too, so the result alone does not tell the two apart.
    std::string untouched = "keep";
    EXPECT_EQ(cache.GetItemFullName(untouched, 555, 11, 22), 0);
    EXPECT_EQ(untouched, "keep");
}

TEST(InfoCache, GuildInfoIsStoredByItsGuildNumber)
{
    LoadedCache f;
    CInfoCache& cache = *f.cache;
    EXPECT_EQ(cache.GetGuildInfo(77), nullptr);
    MSG_IC_GUILD_GET_OTHER_GUILD_INFO_OK info{};
    info.GuildNum = 77;
    info.MarkVersion = 3;
    cache.PutGuildInfo(BytesOf(info));
    ASSERT_NE(cache.GetGuildInfo(77), nullptr);
    EXPECT_EQ(cache.GetGuildInfo(77)->MarkVersion, 3u);

    uint8_t picture[] = {9, 8};
    // The second mark replaces the first completely: version 2 with a length of 1 leaves the image
    // as the single byte 9, with nothing of the longer picture behind it.
    cache.PutGuildMark(77, 1, picture, sizeof(picture));
    cache.PutGuildMark(77, 2, picture, 1);
    ASSERT_NE(cache.GetGuildMark(77), nullptr);
    EXPECT_EQ(cache.GetGuildMark(77)->Head.Version, 2u);
    EXPECT_EQ(cache.GetGuildMark(77)->Image, (std::vector<uint8_t>{9}));
}

TEST(InfoCache, PutsWaitForTheApplicationLock)
{
    LoadedCache f;
    std::unique_lock<std::recursive_mutex> held(f.appLock);
    // The owning thread may enter again; another thread must wait for it.
    EXPECT_EQ(f.cache->GetItemInfo(0), nullptr);
    EXPECT_NE(f.cache->GetItemInfo(100), nullptr);
    std::atomic<bool> stored{false};
    std::thread other(
        [&]
        {
            f.cache->PutMonsterInfo(BytesOf(MakeMonsterInfo(303, "late", 1)));
            stored = true;
        });
    // The pause gives the other thread time to reach the lock. If it has not even started by then,
    // the check still holds, so a slow machine cannot make it fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(stored);
    // The lock has to be released before the join, or this thread would wait for one that is
    // itself waiting for the lock.
    held.unlock();
    other.join();
    EXPECT_TRUE(stored);
}

TEST(InfoCache, FlushTakesThePendingListsUnderTheApplicationLock)
{
    LoadedCache f;
    EXPECT_EQ(f.cache->GetItemInfo(500), nullptr);
    std::unique_lock<std::recursive_mutex> held(f.appLock);
    // A lookup on another thread may be appending right now; the flush waits for it.
    std::atomic<bool> flushed{false};
    std::thread frame(
        [&]
        {
            FlushInfoRequestLists(f.pending);
            flushed = true;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(flushed);
    // Reading the list here does not race with the flush, because this thread still holds the lock
    // that the flush needs.
    EXPECT_EQ(f.pending.Items, (std::vector<int32_t>{500}));
    held.unlock();
    frame.join();
    EXPECT_TRUE(f.pending.Items.empty());
}
