// Lookups of unknown numbers travel to the field server in batches, and the answers it sends back
// fill the cache for the next lookup.
#include "data/InfoCache.h"
#include "data/InfoRequests.h"
#include "net/FieldSocketManager.h"
#include "net/WinSocket.h"
#include "omiwriter/OmiWriter.h"
#include "platform/ByteReader.h"
#include "platform/Messages.h"
#include "support/ConnectionManagerFixture.h"
#include "support/InfoCacheFixture.h"

#include <cstring>

namespace
{

// Connects a socket manager to a test server and gives it an empty cache, so that lookups which
// miss turn into real packets the server can show.
class InfoCacheAgainstServer : public ManagerAgainstServers
{
protected:
    void SetUp() override
    {
        ManagerAgainstServers::SetUp();
        ASSERT_TRUE(orv::test::ConnectToServer(window, manager, *main));
        // Loading a file without blocks makes every first lookup a miss, which is what queues a
        // request.
        fixture.Load(COmiWriter());
    }

    // The item numbers of every request message the server received, in order; each packet is a
    // run of 6-byte messages (type, number).
    std::vector<int32_t> RequestedItems()
    {
        std::vector<int32_t> numbers;
        for (const auto& packet : main->Received(ServerChannel::Field))
        {
            orv::ByteReader reader(packet);
            while (reader.remaining() >= 6)
            {
                // Reads must follow the order on the wire, the 2-byte type and then the 4-byte
                // number; leftover bytes at the end of a packet count as an error.
                EXPECT_EQ(reader.read<uint16_t>(), T_FC_INFO_GET_ITEM_INFO);
                numbers.push_back(reader.read<int32_t>());
            }
            EXPECT_EQ(reader.remaining(), 0u);
        }
        return numbers;
    }

    CFieldSocketManager manager{window.Handle()};
    CInfoCacheFixture fixture;
};

TEST_F(InfoCacheAgainstServer, UnknownItemsGoInBatchesAndAnswersServeTheNextLookup)
{
    CInfoCache& cache = *fixture.cache;
    std::vector<int32_t> asked;
    // 1000 to 1248 makes 249 numbers, one more than a packet of 248 holds, so the flush has to
    // split them.
    for (int32_t number = 1000; number < 1249; ++number)
    {
        EXPECT_EQ(cache.GetItemInfo(number), nullptr);
        asked.push_back(number);
    }
    // The number is already waiting, so this miss must not queue it again; the comparison with
    // asked below would show a duplicate.
    EXPECT_EQ(cache.GetItemInfo(1000), nullptr) << "asked again before the answer";

    FlushInfoRequestLists(fixture.pending);
    // The packets arrive asynchronously, so the test waits for both before it counts them.
    ASSERT_TRUE(WaitReceived(*main, ServerChannel::Field, 2));
    auto packets = main->Received(ServerChannel::Field);
    ASSERT_EQ(packets.size(), 2u) << "249 requests: a full packet of 248 and one more";
    EXPECT_EQ(packets[0].size(), 248u * 6);
    EXPECT_EQ(packets[1].size(), 6u);
    EXPECT_EQ(RequestedItems(), asked) << "each number once, in the order looked up";

    ITEM_INFO answer = MakeItemInfo(1000, 1, "answer");
    // An answer is the 2-byte message type followed directly by the 232 bytes of the item record.
    std::vector<uint8_t> body(2 + 232);
    const uint16_t type = T_FC_INFO_GET_ITEM_INFO_OK;
    std::memcpy(body.data(), &type, 2);
    std::memcpy(body.data() + 2, &answer, 232);
    ASSERT_TRUE(main->SendPacket(ServerChannel::Field, body));

    CWinSocket* socket = manager.GetSocketForMessage(WM_FIELD_SOCKET_NOTIFY);
    CMessage::Ptr message;
    // The socket reports data through window messages, so the window has to be pumped until a
    // whole message can be read.
    ASSERT_TRUE(window.PumpUntil([&] { return socket->ReadMessage(message) != 0; }));
    ASSERT_EQ(message->Type(), T_FC_INFO_GET_ITEM_INFO_OK);
    // The test hands the body to the cache itself, doing the work of the game's message handler.
    // The length goes with it, so the cache knows how many bytes it may read.
    cache.PutItemInfo({message->Body(), static_cast<size_t>(message->BodyLength())});

    const ITEM_INFO* stored = cache.GetItemInfo(1000);
    ASSERT_NE(stored, nullptr);
    EXPECT_STREQ(stored->ItemName, "answer");
    FlushInfoRequestLists(fixture.pending);
    EXPECT_TRUE(fixture.pending.Items.empty()) << "a known number is not asked for again";
}

} // namespace
