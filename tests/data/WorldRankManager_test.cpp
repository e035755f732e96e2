/*
 * Checks the manager that keeps ranking lists, services and their emblems by feeding it message
 * bodies built byte by byte. The builders write each body with a ByteWriter; the tests hand it to
 * the manager and read rows, counts, names and pictures back through the getters. State carries
 * over between calls: a service is added before the rows that show its name, and the group of the
 * last list request decides where arriving rows are filed. Requests are checked by their return
 * value or by the bytes of the built body.
 */
#include "data/WorldRankManager.h"

#include "data/GameValueNames.h"
#include "net/FieldRequests.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// The defaults make one valid entry, so a test sets just the fields it is about.
struct Ranker
{
    uint32_t service = 7;
    uint16_t unitKind = 0x0001;
    const char* name = "Pilot";
    const char* guild = "Guild";
    uint8_t influence = 0x02;
    uint8_t level = 40;
    uint8_t scope = 1;
    int32_t values[3] = {100, 200, 300};
};

// A ranker-list body as the server sends it: first rank, count, entries of the kind's size.
std::vector<uint8_t> RankerListBody(int kind, int firstRank, const std::vector<Ranker>& rankers)
{
    // First rank and count are one byte each, so neither may exceed 255.
    orv::ByteWriter w;
    w.write<uint8_t>(static_cast<uint8_t>(firstRank)).write<uint8_t>(static_cast<uint8_t>(rankers.size()));
    for (const Ranker& r : rankers)
    {
        // The part before the values takes 52 bytes: 8 here, two text fields of 20, and 4 for
        // influence, level, scope and padding.
        w.write(r.service).write(r.unitKind).pad(2);
        // The name may be at most 20 bytes; a longer one would wrap the unsigned subtraction into
        // a huge padding. At exactly 20 the field has no terminator.
        w.writeBytes(r.name, std::strlen(r.name)).pad(20 - std::strlen(r.name));
        w.writeBytes(r.guild, std::strlen(r.guild)).pad(20 - std::strlen(r.guild));
        w.write(r.influence).write(r.level).write(r.scope).pad(1);
        // The kind doubles as the number of values written: one for fame, two for PvP, which then
        // gets its third below.
        for (int i = 0; i < kind; ++i) w.write(r.values[i]);
        if (kind == WRK_KIND_PVP) w.write(r.values[2]);
    }
    return w.release();
}

// 4 + 20 + 4 makes 28 bytes, the length that the 27-byte body in a later test falls short of.
std::vector<uint8_t> ServiceBody(uint32_t service, const char* name, uint32_t imageSize)
{
    orv::ByteWriter w;
    w.write(service).writeFixedString(name, 20).write(imageSize);
    return w.release();
}

// A part is 1005 bytes: service, last flag and 1000 picture bytes. Each part has its own fill
// value so that the tests can tell which one was stored.
std::vector<uint8_t> EmblemPart(uint32_t service, uint8_t last, uint8_t fill)
{
    orv::ByteWriter w;
    w.write(service).write(last).pad(1000, fill);
    return w.release();
}

TEST(WorldRankManager, RankerListsFillRowsFromEntries)
{
    CWorldRankManager ranks;
    ranks.AddServiceInfo(ServiceBody(7, "Eastern", 0));
    Ranker a;
    Ranker b;
    b.name = "ExactlyTwentyBytesXX"; // no terminator in the field
    b.influence = 0x04;
    b.unitKind = 0x0100;
    // A page holds ten ranks, so first rank 11 lands on page 1.
    ranks.PutRankerListMessage(WRK_KIND_PVP, RankerListBody(WRK_KIND_PVP, 11, {a, b}));

    ASSERT_EQ(ranks.GetRankerCount(1, WRK_KIND_PVP, 0, 1), 2);
    const WRK_RANKER_INFO* first = ranks.GetRanker(1, WRK_KIND_PVP, 0, 1, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ServiceUID, 7);
    EXPECT_EQ(first->Level, 40);
    EXPECT_EQ(first->PvpValue52, 100);
    EXPECT_EQ(first->PvpValue56, 200);
    EXPECT_EQ(first->PvpValue60, 300);
    EXPECT_STREQ(first->CharacterName, "Pilot");
    EXPECT_STREQ(first->GuildName, "Guild");
    EXPECT_STREQ(first->InfluenceName, "BCU");
    EXPECT_STREQ(first->ServiceName, "Eastern");
    EXPECT_STREQ(first->GearTypeName, GetGearTypeName(0x0001));

    const WRK_RANKER_INFO* second = ranks.GetRanker(1, WRK_KIND_PVP, 0, 1, 1);
    // The 20 bytes are cut to 19 to leave room for the terminator.
    EXPECT_STREQ(second->CharacterName, "ExactlyTwentyBytesX");
    EXPECT_STREQ(second->InfluenceName, "ANI");
    EXPECT_EQ(ranks.GetRanker(1, WRK_KIND_PVP, 0, 1, 2), nullptr);

    ranks.PutRankerListMessage(WRK_KIND_FAME, RankerListBody(WRK_KIND_FAME, 1, {a}));
    EXPECT_EQ(ranks.GetRanker(1, WRK_KIND_FAME, 0, 0, 0)->Fame, 100);
    // A fame entry has its single value at the offset where a PvP entry has its first, and it must
    // not show up as one.
    EXPECT_EQ(ranks.GetRanker(1, WRK_KIND_FAME, 0, 0, 0)->PvpValue52, 0);
}

TEST(WorldRankManager, PagesScopesAndShortBodies)
{
    CWorldRankManager ranks;
    Ranker wrongScope;
    wrongScope.scope = 2;
    std::vector<std::string> diagnostics;
    // The hook refers to a local vector, so it is removed again before that vector goes out of
    // scope.
    orv::SetDebugLineHook([&](std::string_view line) { diagnostics.emplace_back(line); });
    ranks.PutRankerListMessage(WRK_KIND_LEVEL, RankerListBody(WRK_KIND_LEVEL, 1, {wrongScope}));
    orv::SetDebugLineHook(nullptr);
    ASSERT_EQ(diagnostics.size(), 1u) << "a scope outside the lists is ignored with a line";
    EXPECT_NE(diagnostics[0].find("scope 2"), std::string::npos);
    ranks.PutRankerListMessage(WRK_KIND_LEVEL, RankerListBody(WRK_KIND_LEVEL, 0, {Ranker{}}));
    // Ten ranks a page would put 150 on page 14; it is held at the last page, 9.
    ranks.PutRankerListMessage(WRK_KIND_LEVEL, RankerListBody(WRK_KIND_LEVEL, 150, {Ranker{}}));
    EXPECT_EQ(ranks.GetRankerCount(1, WRK_KIND_LEVEL, 0, 0), 1) << "scope 2 dropped, first rank 0 on page 0";
    EXPECT_EQ(ranks.GetRankerCount(1, WRK_KIND_LEVEL, 0, 9), 1) << "first rank 150 on page 9";
    // Each row has one index just past its range: scopes end at 1, kinds at 2, groups at 4 and
    // pages at 9.
    for (auto [scope, kind, group, page] :
         {std::array{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 5, 0}, {0, 0, 0, 10}})
        EXPECT_EQ(ranks.GetRankerCount(scope, kind, group, page), 0);

    // A count the bytes do not carry drops the whole message.
    std::vector<uint8_t> body = RankerListBody(WRK_KIND_LEVEL, 21, {Ranker{}, Ranker{}});
    // One byte is missing from the second entry, and the complete first one is not stored either.
    body.resize(body.size() - 1);
    ranks.PutRankerListMessage(WRK_KIND_LEVEL, body);
    EXPECT_EQ(ranks.GetRankerCount(1, WRK_KIND_LEVEL, 0, 2), 0);
    ranks.AddServiceInfo(std::vector<uint8_t>(27));
    char name[20];
    EXPECT_EQ(ranks.FindServiceInfo(0, name), 0);
}

TEST(WorldRankManager, OwnRanksAndGroupOfLastRequest)
{
    CWorldRankManager ranks;
    orv::ByteWriter self;
    // The ranks start at the second value, in the order level, fame, PvP; the leading 1 is not one
    // of them.
    self.write<int32_t>(1).write<int32_t>(5).write<int32_t>(6).write<int32_t>(7);
    ranks.SetSelfRanking(self.bytes());
    EXPECT_EQ(ranks.GetSelfRank(WRK_KIND_LEVEL), 5);
    EXPECT_EQ(ranks.GetSelfRank(WRK_KIND_FAME), 6);
    EXPECT_EQ(ranks.GetSelfRank(WRK_KIND_PVP), 7);
    EXPECT_EQ(ranks.GetSelfRank(3), 0);

    // Made available first, so that the 0 below comes from the known ranks and not from an
    // unavailable manager.
    ranks.SetAvailable(1);
    EXPECT_EQ(ranks.RequestSelfRanking(), 0) << "own ranks already known";
    EXPECT_EQ(ranks.RequestServiceInfo(), 1);
    // The answer's body carries no group, so the manager has to remember the 3 from this request.
    ranks.RequestRankerList(0, WRK_KIND_LEVEL, 3, 11, 10);
    ranks.PutRankerListMessage(WRK_KIND_LEVEL, RankerListBody(WRK_KIND_LEVEL, 11, {Ranker{}}));
    EXPECT_EQ(ranks.GetRankerCount(1, WRK_KIND_LEVEL, 3, 1), 1) << "rows land under the group last asked";
}

TEST(WorldRankManager, RequestBodies)
{
    struct Case
    {
        int kind, group;
        uint16_t mask;
    };
    // The group travels as a mask of unit kinds, with 0 meaning all of them. Groups 3 and 4 do not
    // follow the order of the digits: 3 is 0xF000 and 4 is 0x0F00.
    for (Case c : {Case{0, 0, 0xFFFF}, {1, 1, 0x000F}, {2, 2, 0x00F0}, {0, 3, 0xF000}, {0, 4, 0x0F00}})
    {
        auto body = BuildRankerListRequest(c.kind, c.group, 1, 21, 10).Body;
        // Kind at offset 0 and mask at offset 4, low byte first; then scope, first rank and count
        // in one byte each, and a closing zero.
        std::array<uint8_t, 12> expected{static_cast<uint8_t>(c.kind),
                                         0,
                                         0,
                                         0,
                                         static_cast<uint8_t>(c.mask & 0xFF),
                                         static_cast<uint8_t>(c.mask >> 8),
                                         0,
                                         0,
                                         1,
                                         21,
                                         10,
                                         0};
        EXPECT_EQ(body, std::vector<uint8_t>(expected.begin(), expected.end())) << c.group;
    }
    auto nick = FieldRequests::CharacterChangeNickname("LongerThanTenChars", 0x01020304).Body;
    // The number goes out low byte first, 4 up to 1; the name follows at offset 4, cut to ten
    // characters.
    EXPECT_EQ(nick[0], 4);
    EXPECT_EQ(nick[3], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&nick[4])), "LongerThan");
}

TEST(WorldRankManager, UnavailableManagerSendsNothing)
{
    CWorldRankManager ranks;
    EXPECT_EQ(ranks.RequestServiceInfo(), 0);
    EXPECT_EQ(ranks.RequestSelfRanking(), 0);
    EXPECT_EQ(ranks.RequestChangeNickname("abc", 0), 0);
    // Returns 1 even now, unlike the calls above, so its result does not tell whether the manager
    // is available.
    EXPECT_EQ(ranks.RequestRankerList(0, 0, 0, 1, 10), 1);
    ranks.SetAvailable(1);
    ranks.AddServiceInfo(ServiceBody(1, "S", 0));
    EXPECT_EQ(ranks.RequestServiceInfo(), 0) << "service list already there";
}

TEST(WorldRankManager, EmblemTransfers)
{
    CWorldRankManager ranks;
    ranks.AddServiceInfo(ServiceBody(3, "S", 5000)); // longer than the buffer can hold
    ranks.PutServiceImage(EmblemPart(3, 0, 0x11));
    EXPECT_TRUE(ranks.GetServiceImageData(3).empty()) << "incomplete";
    ranks.PutServiceImage(EmblemPart(3, 0, 0x22));
    // This part also has its last flag at 0, yet it ends the transfer. The picture is the smaller
    // of the recorded 5000 and the 2000 bytes kept.
    ranks.PutServiceImage(EmblemPart(3, 0, 0x33));
    std::span<const uint8_t> image = ranks.GetServiceImageData(3);
    ASSERT_EQ(image.size(), 2000u) << "third part completes and is not stored";
    EXPECT_EQ(image[999], 0x11);
    EXPECT_EQ(image[1999], 0x22);

    // A new transfer of a completed service replaces it; the recorded length bounds the picture.
    ranks.AddServiceInfo(ServiceBody(4, "T", 600));
    // Here the recorded length is the smaller one: 600 of the 1000 bytes received.
    ranks.PutServiceImage(EmblemPart(4, 1, 0x44));
    EXPECT_EQ(ranks.GetServiceImageData(4).size(), 600u);
    ranks.PutServiceImage(EmblemPart(3, 1, 0x55));
    ASSERT_EQ(ranks.GetServiceImageData(3).size(), 1000u) << "bytes received bound the picture";
    EXPECT_EQ(ranks.GetServiceImageData(3)[0], 0x55);

    // Flagged as last, so the empty result is not merely that of an unfinished transfer.
    std::vector<uint8_t> shortPart = EmblemPart(5, 1, 0);
    shortPart.resize(500);
    ranks.PutServiceImage(shortPart);
    EXPECT_TRUE(ranks.GetServiceImageData(5).empty());
}

// Letters and digits pass; an empty name, a blank, an underscore and bytes above 0x7F fail. The
// longest good name has ten characters, the length at which the nickname request cuts.
TEST(WorldRankManager, NicknameCharacters)
{
    for (const char* good : {"Ace01", "Z", "abcdefghij"})
        EXPECT_EQ(CWorldRankManager::IsValidNickname(good), 1) << good;
    for (const char* bad : {"", "two words", "飞行", "a_b", "x\xA1"})
        EXPECT_EQ(CWorldRankManager::IsValidNickname(bad), 0) << bad;
}

} // namespace
