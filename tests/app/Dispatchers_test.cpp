// The dispatchers against a server that sends what it likes: each message reaches its handler in
// order, ignored types change only the previous type, and the server's notices and unknown types
// end the client at once with their own texts.
#include "ClientServerFixture.h"

#include "DispatchProbe.h"
#include "handlers/ConnectionHandlers.h"
#include "handlers/ServerHandlers.h"
#include "interface/Interface.h"

namespace
{
// Lays the messages end to end with no count or separator, each starting with the two type bytes
// Message put there, low byte first. T_FC_BATTLE_CANCEL_PK and 0x7777 without bodies give the four
// bytes 0C 12 77 77, so the receiver has to know each length from the type.
std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> messages)
{
    std::vector<uint8_t> packet;
    for (const auto& message : messages) packet.insert(packet.end(), message.begin(), message.end());
    return packet;
}
} // namespace

// Each row is a whole client run against a server of its own. The number in a close notice is the
// body as a signed little-endian value: 7, 0, 0, 0 shows as [7] and four 0xFF as [-1]. The
// previous type shows as 0000 when the bad message is the first on its channel.
TEST_F(ClientAgainstServer, ServerNoticesAndUnknownTypesEndTheClientWithTheirOwnTexts)
{
    const struct
    {
        const char* name;
        ServerChannel channel;
        std::vector<uint8_t> packet;
        std::string text;
    } cases[] = {
        {"field close notice", ServerChannel::Field, Message(T_FC_CONNECT_CLOSE, {7, 0, 0, 0}),
         "服务器已终止. 游戏即将结束  [7]"},
        {"IM close notice", ServerChannel::IM, Message(T_IC_CONNECT_CLOSE, {0xFF, 0xFF, 0xFF, 0xFF}),
         "聊天服务器终止.游戏即将结束. [-1] T_IC_CONNECT_CLOSE终止"},
        {"unknown field type first", ServerChannel::Field, Message(0x7777, {1, 2}),
         "不存在的信息类型,客户端终止 TYPE[0x7777] : FUnknownPreType[0000]:NO SUCH MESSAGE TYPE"},
        {"unknown field type after another", ServerChannel::Field,
         Join({Message(T_FC_BATTLE_CANCEL_PK), Message(0x7777)}),
         "不存在的信息类型,客户端终止 TYPE[0x7777] : FUnknownPreType[120c]:T_FC_BATTLE_CANCEL_PK"},
        {"unknown IM type", ServerChannel::IM, Message(0xD0AB),
         "不存在的信息类型,客户端终止 TYPE[0xd0ab] : IUnknownPreType[0000]:NO SUCH MESSAGE TYPE"},
        // The client's own requests are framed by the socket but have no handler.
        {"the timer's time-out report", ServerChannel::Field, Message(T_FC_TIMER_TIMEOUT, std::vector<uint8_t>(64, 0)),
         "不存在的信息类型,客户端终止 TYPE[0x4405] : FUnknownPreType[0000]:NO SUCH MESSAGE TYPE"},
        {"the arena chat request", ServerChannel::IM, Message(T_IC_CHAT_ARENA, std::vector<uint8_t>(21, 0)),
         "不存在的信息类型,客户端终止 TYPE[0x8133] : IUnknownPreType[0000]:NO SUCH MESSAGE TYPE"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        StartServer();
        // These belong to the fixture and outlast a row; a text left from the row before would
        // break the one-element comparison below.
        boxes.clear();
        connected = false;
        bool sent = false;
        Run(
            [&](CTestApplication&)
            {
                // Tried again each time the callback runs until a send succeeds, then never
                // repeated.
                if (!sent) sent = server->SendPacket(c.channel, c.packet);
            });
        // The callback never closes the client, so a run without a time-out is one the client
        // ended itself.
        EXPECT_FALSE(timedOut);
        EXPECT_EQ(boxes, std::vector<std::string>{c.text});
    }
}

TEST_F(ClientAgainstServer, MessagesReachTheirHandlersInOrderAndIgnoredTypesOnlyMoveThePreviousType)
{
    HandledProbes handled;
    int frames = 0;
    bool countdown = false;
    Run(
        [&](CTestApplication& app)
        {
            if (frames++ == 0)
            {
                // One field packet, read in one notification; two IM messages, one each.
                server->SendPacket(ServerChannel::Field,
                                   Join({ProbeMessage(1), Message(T_FC_BATTLE_REQUEST_PK_OK, {5, 0}),
                                         ProbeMessage(2),
                                         Message(T_FC_CONNECT_NOTIFY_SERVER_SHUTDOWN)}));
                server->SendPacket(ServerChannel::IM, Join({Message(T_IC_CHATROOM_JOIN_OK),
                                                            Message(T_IC_GUILD_WAR_READY, std::vector<uint8_t>(8, 0))}));
                return;
            }
            // Each is the last type in its channel's packet, so the messages before it have been
            // dispatched by then. The channels are read independently, hence the wait for both.
            if (app.GetHandlers().Connection().GetPreviousIMType() == T_IC_GUILD_WAR_READY &&
                app.GetHandlers().Connection().GetPreviousFieldType() == T_FC_CONNECT_NOTIFY_SERVER_SHUTDOWN)
            {
                countdown = app.IsShutdownCountdownRunning() != FALSE;
                Close(app);
            }
        });
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(boxes.empty());
    // The first probe takes 131 bytes and the PK reply 4, so the second starts at offset 135 and
    // is reported only if both lengths were right.
    EXPECT_EQ(handled.Marks(), (std::vector<int>{1, 2})) << "each framed by its own length, not the rest of the packet";
    EXPECT_TRUE(countdown);
}
