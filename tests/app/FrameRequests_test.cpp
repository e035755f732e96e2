// What the frame update sends: the movement report and the batched requests about other players.
#include "app/PlayerRequests.h"

#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "net/MoveReport.h"
#include "platform/ByteReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

TEST(MoveReport, FieldsSitWhereTheServerReadsThem)
{
    // Positions lose their fraction toward zero, so 1500.9 becomes 1500 and -20.7 becomes -20.
    // Both direction vectors are first scaled by 1000: 0.6 gives 600, 0.0009 gives 0.9 and so 0,
    // and -0.0019 gives -1.9 and so -1.
    const MSG_FC_MOVE body =
        MakeMoveReport(0x1234, 200, {1500.9f, -20.7f, 3.2f}, {0.6f, -0.8f, 0.0009f}, {-0.0f, 1.0f, -0.0019f});
    // Three 16-bit words and nine signed 16-bit values make the 24 bytes; padding or a reordered
    // member would shift the reads below.
    uint8_t bytes[24];
    std::memcpy(bytes, &body, sizeof(bytes));
    orv::ByteReader reader(bytes, sizeof(bytes));
    EXPECT_EQ(reader.read<uint16_t>(), 0x1234);
    EXPECT_EQ(reader.read<uint16_t>(), 200);
    EXPECT_EQ(reader.read<uint16_t>(), 0);
    const int16_t expected[9] = {1500, -20, 3, 600, -800, 0, 0, 1000, -1};
    for (int16_t value : expected) EXPECT_EQ(reader.read<int16_t>(), value);
    EXPECT_TRUE(reader.ok());
}

TEST(MoveReport, OutOfRangeValuesNeverMisbehave)
{
    const MSG_FC_MOVE body = MakeMoveReport(0, 0, {40000.5f, -70000.0f, NAN}, {INFINITY, 3e12f, -1.0f}, {});
    // 40000 wraps to -25536 and -70000 to -4464, while NaN, infinity and 3e12 are expected as
    // plain 0.
    EXPECT_EQ(body.Position[0], static_cast<int16_t>(40000)); // the low 16 bits, as a plain conversion
    EXPECT_EQ(body.Position[1], static_cast<int16_t>(-70000));
    EXPECT_EQ(body.Position[2], 0);
    EXPECT_EQ(body.Forward[0], 0);
    EXPECT_EQ(body.Forward[1], 0);
    EXPECT_EQ(body.Forward[2], -1000);
}

TEST(PlayerRequests, FourHundredRequestsLeaveInAFullPacketAndTheRest)
{
    std::vector<uint16_t> indexes;
    // Starting at 7 keeps each index different from its place in the list, so a batch that wrote
    // positions instead would fail.
    for (uint16_t i = 0; i < 400; ++i) indexes.push_back(static_cast<uint16_t>(i + 7));
    const auto batches = FieldRequests::BuildBatches(T_FC_CHARACTER_GET_OTHER_INFO, indexes);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].size(), 1492u); // 373 messages of 4 bytes
    EXPECT_EQ(batches[1].size(), (400u - 373u) * 4u);
    // Counts on across both batches, which proves that the split at message 373 neither drops,
    // repeats nor reorders an index.
    size_t seen = 0;
    for (const auto& batch : batches)
    {
        orv::ByteReader reader(batch.data(), batch.size());
        while (reader.remaining() > 0)
        {
            EXPECT_EQ(reader.read<uint16_t>(), T_FC_CHARACTER_GET_OTHER_INFO);
            EXPECT_EQ(reader.read<uint16_t>(), indexes[seen++]);
        }
    }
    EXPECT_EQ(seen, indexes.size());
    EXPECT_TRUE(FieldRequests::BuildBatches(T_FC_MOVE_TARGET, std::vector<uint16_t>{}).empty());
}

TEST(PlayerRequests, FlushEmptiesEveryListWithoutAConnection)
{
    PLAYER_REQUEST_LISTS lists;
    // Every list starts with an entry, so finding it empty afterwards shows that the flush cleared
    // it.
    lists.OtherInfo = {1, 2};
    lists.OtherMoves = {3};
    lists.OtherRenderInfo = {4};
    lists.MoveTargets = {5};
    FlushPlayerRequestLists(lists);
    EXPECT_TRUE(lists.OtherInfo.empty() && lists.OtherMoves.empty() && lists.OtherRenderInfo.empty() &&
                lists.MoveTargets.empty());
}
