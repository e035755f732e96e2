// The client's sockets against the scripted test server on the loopback.
#include "core/Settings.h"
#include "net/FieldWinSocket.h"
#include "net/IMWinSocket.h"
#include "net/MessageTypes.h"
#include "platform/Clock.h"
#include "platform/ContentPath.h"
#include "platform/TcpPeer.h"
#include "platform/WinSock.h"
#include "support/ScopedContentDir.h"
#include "support/ScratchDir.h"
#include "support/SocketWindow.h"
#include "testserver/TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <cstdio>
#include <optional>
#include <string>

namespace
{
constexpr int kWait = 5000;

// Joins a window that receives the socket's events with a scripted server. The server exists only
// after StartServer, so a test that opens its own listener leaves the pointer null. Sockets
// created in a test body are destroyed before the window and the server, which are members of the
// fixture.
class SocketAgainstServer : public testing::Test
{
protected:
    // A null key leaves the server on the default of its options. The helper returns void because
    // ASSERT_TRUE needs that.
    void StartServer(const std::string& script = "", const PACKET_KEY* key = nullptr)
    {
        TEST_SERVER_OPTIONS options;
        options.script = script;
        if (key) options.key = *key;
        server = std::make_unique<CTestServer>(options);
        ASSERT_TRUE(server->Start()) << server->Error();
    }

    // Returns a socket that both ends regard as connected. Connect returning 1 only means that the
    // attempt has begun; the outcome arrives through window events, so the window has to be
    // pumped. The wait for the log line then makes sure that the server has the connection before
    // a test sends through it.
    template <typename Socket = CFieldWinSocket>
    std::unique_ptr<Socket> Connected(ServerChannel channel = ServerChannel::Field, UINT notify = kSocketNotify)
    {
        auto socket = std::make_unique<Socket>(window.Handle(), kSocketEvent, notify);
        // Routed before Connect, so that the first event already has a socket to go to.
        window.Route(kSocketEvent, socket.get());
        uint16_t port = channel == ServerChannel::Field ? server->FieldPort() : server->IMPort();
        EXPECT_EQ(socket->Connect("127.0.0.1", port), 1);
        EXPECT_TRUE(window.PumpUntil([&] { return socket->IsConnected() != 0; }));
        EXPECT_TRUE(server->WaitForLog(std::string(ChannelName(channel)) + ": connected", kWait));
        return socket;
    }

    // Waits for at least count messages, since one read may bring more than were asked for.
    bool WaitForMessages(CWinSocket& socket, size_t count)
    {
        return window.PumpUntil([&] { return socket.GetReceiveQueueSize() >= count; });
    }

    CSocketWindow window;
    std::unique_ptr<CTestServer> server;
};

// Takes the messages out of the queue as it lists them, so a second call shows only what has
// arrived since.
std::vector<uint16_t> ReadTypes(CWinSocket& socket)
{
    std::vector<uint16_t> types;
    CMessage::Ptr message;
    while (socket.ReadMessage(message)) types.push_back(message->Type());
    return types;
}
} // namespace

TEST_F(SocketAgainstServer, ConnectNotifiesAndFillsThePeer)
{
    StartServer();
    auto socket = Connected();
    ASSERT_FALSE(window.notifications.empty());
    // The first notification has to be the connect, with detail 1 for success; the refused connect
    // below expects 0.
    const SOCKET_NOTIFICATION& n = window.notifications.front();
    EXPECT_EQ(n.message, kSocketNotify);
    EXPECT_EQ(n.kind, SOCKET_NOTIFY_CONNECT);
    EXPECT_EQ(n.detail, 1);
    EXPECT_TRUE(n.sent);
    EXPECT_STREQ(socket->GetPeerAddress(), "127.0.0.1");
    EXPECT_EQ(socket->GetPeerPort(), server->FieldPort());
}

TEST_F(SocketAgainstServer, RefusedConnectNotifiesFailureAndLeavesNoSocket)
{
    uint16_t port = 0;
    // Listening on port 0 lets the system choose a free port. Closing the listener straight away
    // leaves a port number on which a connect is refused.
    int listener = orv::tcp::Listen(0, port);
    orv::tcp::Close(listener);

    CFieldWinSocket socket(window.Handle(), kSocketEvent, kSocketNotify);
    window.Route(kSocketEvent, &socket);
    // Text that is not an address fails at once with 0, and the same socket object must still be
    // usable for the next Connect.
    EXPECT_EQ(socket.Connect("not.an.address", port), 0);
    ASSERT_EQ(socket.Connect("127.0.0.1", port), 1);
    ASSERT_TRUE(window.PumpUntil(
        [&] { return CountNotifications(window.notifications, SOCKET_NOTIFY_CONNECT) > 0; }));
    EXPECT_EQ(window.notifications.back().detail, 0);
    EXPECT_EQ(socket.IsConnected(), 0);
    // 10061 is Winsock's WSAECONNREFUSED.
    EXPECT_EQ(socket.GetLastError(), 10061);
    const uint8_t sequence = socket.GetSendSequence();
    uint8_t type[2] = {3, 0x31};
    EXPECT_EQ(socket.Write(type, 2), 0);
    // A write without a connection must not use up a sequence byte.
    EXPECT_EQ(socket.GetSendSequence(), sequence);
}

TEST_F(SocketAgainstServer, FailedSocketOptionLeavesNoPendingError)
{
    StartServer();
    auto socket = Connected();
    const int on = 1;
    // There is no option -1 at level -1, so the call has to fail. The error it raises must be gone
    // afterwards, or a later look at WSAGetLastError would blame it on another call.
    EXPECT_EQ(socket->SetSockOpt(-1, -1, &on, sizeof(on)), 0);
    EXPECT_EQ(ws::WSAGetLastError(), 0);
}

TEST(SocketErrors, FatalCodesAreExactlyTheListedOnes)
{
    const int fatal[] = {6,     87,    995,   997,   10004, 10013, 10022, 10024, 10036,
                         10054, 10056, 10058, 10060, 10061, 10064, 10065, 10067, 10091,
                         10093, 10101, 10104, 10107, 10109, 11001, 11004};
    // Many of these sit right beside a fatal code, such as 5 and 7 around 6, or 10035 just below
    // 10036. A test by range instead of by exact code would fail here.
    const int harmless[] = {0,     5,     7,     86,    88,    994,   998,   10014, 10023,
                            10035, 10055, 10059, 10062, 10063, 10066, 10068, 10090, 10094,
                            10100, 10102, 10103, 10108, 10110, 11000, 11005};
    for (int code : fatal) EXPECT_TRUE(CWinSocket::IsFatalSocketError(code)) << code;
    for (int code : harmless) EXPECT_FALSE(CWinSocket::IsFatalSocketError(code)) << code;
}

TEST(SocketLibrary, StartingItSeedsTheRandomGeneratorWithTheMillisecondClock)
{
    NetCleanup(); // so that this start is a first one
    // With the clock frozen, NetStartup and the srand call below see the same millisecond value.
    // On a running clock the two seeds could differ.
    orv::FreezeClock(true);
    orv::AdvanceClock(12345);
    ASSERT_EQ(NetStartup(), 1);
    // This has to be the first draw after NetStartup, because it is compared with the first draw
    // after seeding by hand.
    const int drawn = std::rand();
    std::srand(timeGetTime());
    EXPECT_EQ(std::rand(), drawn);
    NetCleanup();
    orv::FreezeClock(false);
}

TEST_F(SocketAgainstServer, ReadEventLeftFromAnEarlierConnectionDoesNotCancelTheConnect)
{
    StartServer();
    CFieldWinSocket socket(window.Handle(), kSocketEvent, kSocketNotify);
    window.Route(kSocketEvent, &socket);
    ASSERT_EQ(socket.Connect("127.0.0.1", server->FieldPort()), 1);
    // The window has not been pumped since Connect, so the socket has not yet handled its connect
    // event when this read event reaches it. The event must be turned down with 0 and the attempt
    // left to finish.
    EXPECT_EQ(socket.OnAsyncSelect(ws::FD_READ), 0);
    EXPECT_TRUE(window.PumpUntil([&] { return socket.IsConnected() != 0; }));
}

TEST_F(SocketAgainstServer, EncipheredMessagesBothWays)
{
    // The script and the client take turns: each expect holds back the sends after it until the
    // client's message arrives. The semicolon puts two messages into one send, and the sendplain
    // step mixes an unenciphered message into the stream.
    StartServer("expect field T_FC_CONNECT_LOGIN\n"
                "send field T_FC_CONNECT_SYNC_TIME 01020304 ; T_FC_MONSTER_HIDE 0700\n"
                "expect field T_FC_CONNECT_ALIVE\n"
                "sendplain field T_FC_CHARACTER_DELETE_OK\n"
                "send field T_FC_MONSTER_SHOW 0800\n");
    auto socket = Connected();
    std::vector<uint8_t> login(40, 'p');
    ASSERT_EQ(socket->WriteMessage(T_FC_CONNECT_LOGIN, login.data(), static_cast<int>(login.size())), 1);
    ASSERT_TRUE(WaitForMessages(*socket, 2));
    // The two messages come from one send and cause a single notification, so whoever handles it
    // has to read until the queue is empty.
    EXPECT_EQ(CountNotifications(window.notifications, SOCKET_NOTIFY_MESSAGES), 1);
    EXPECT_EQ(ReadTypes(*socket), (std::vector<uint16_t>{T_FC_CONNECT_SYNC_TIME, T_FC_MONSTER_HIDE}));

    // Only the first keep-alive is needed by the script. Sending five moves the sequence byte on
    // several times, which the log check below relies on. With the login they make six received
    // messages.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(socket->WriteType(T_FC_CONNECT_ALIVE), 1);
    ASSERT_TRUE(WaitForMessages(*socket, 2));
    // The plain and the enciphered message end up in the same queue, in the order sent.
    EXPECT_EQ(ReadTypes(*socket), (std::vector<uint16_t>{T_FC_CHARACTER_DELETE_OK, T_FC_MONSTER_SHOW}));
    ASSERT_TRUE(server->WaitForScript(kWait));
    // The script ends at the first keep-alive; the other four may still be on their way.
    ASSERT_TRUE(window.PumpUntil([&] { return server->Received(ServerChannel::Field).size() == 6; }));

    auto received = server->Received(ServerChannel::Field);
    // Two type bytes and the 40-byte login body.
    EXPECT_EQ(received[0].size(), 42u);
    EXPECT_EQ(received[0][2], 'p');
    for (const std::string& line : server->Log()) EXPECT_EQ(line.find("sequence"), std::string::npos) << line;
    EXPECT_TRUE(socket->IsConnected());
}

TEST_F(SocketAgainstServer, MessageThatCannotBeFramedKeepsTheSequence)
{
    StartServer();
    auto socket = Connected();
    const uint8_t before = socket->GetSendSequence();
    // One byte more than a packet body can hold.
    std::vector<uint8_t> big(SIZE_MAX_PACKET_BODY + 1, 1);
    EXPECT_EQ(socket->Write(big.data(), static_cast<int>(big.size())), 0);
    // This body would fit by itself, but the two type bytes in front bring it to
    // SIZE_MAX_PACKET_BODY + 1.
    EXPECT_EQ(socket->WriteMessage(T_FC_CONNECT_LOGIN, big.data(), SIZE_MAX_PACKET_BODY - 1), 0);
    EXPECT_EQ(socket->Write(nullptr, 4), 0);
    // None of the three refused calls may advance the sequence. A skipped byte would put the next
    // good packet out of step with what the server expects.
    EXPECT_EQ(socket->GetSendSequence(), before);

    ASSERT_EQ(socket->WriteType(T_FC_CONNECT_ALIVE), 1);
    ASSERT_EQ(socket->WriteType(T_FC_CONNECT_ALIVE), 1);
    // Two successful writes advance it exactly twice from the value taken before the failures.
    EXPECT_EQ(socket->GetSendSequence(), NextSequenceByte(NextSequenceByte(before)));
    ASSERT_TRUE(window.PumpUntil([&] { return server->Received(ServerChannel::Field).size() == 2; }));
    EXPECT_TRUE(socket->IsConnected());
    for (const std::string& line : server->Log()) EXPECT_EQ(line.find("sequence"), std::string::npos) << line;
}

TEST_F(SocketAgainstServer, StreamDripFedOneBytePerRead)
{
    StartServer();
    auto socket = Connected();
    // One packet with two messages: type 0x3106 with a 4-byte body, then type 0x3229 with an
    // 8-byte body.
    const std::vector<uint8_t> packet = server->FramePacket(
        ServerChannel::Field, {0x06, 0x31, 1, 2, 3, 4, 0x29, 0x32, 8, 7, 6, 5, 4, 3, 2, 1});
    ASSERT_FALSE(packet.empty());
    for (size_t i = 0; i < packet.size(); ++i)
    {
        // The count is taken before the byte is sent, and the next byte waits until it has gone
        // up. That gives each byte a read event of its own instead of letting several pile up in
        // one read.
        const int reads = window.readEvents;
        ASSERT_TRUE(server->SendRaw(ServerChannel::Field, {packet[i]}));
        ASSERT_TRUE(window.PumpUntil([&] { return window.readEvents > reads; })) << i;
        // Nothing may be queued from an incomplete packet; the last byte releases both messages
        // together.
        EXPECT_EQ(socket->GetReceiveQueueSize(), i + 1 == packet.size() ? 2u : 0u) << i;
    }
    EXPECT_EQ(ReadTypes(*socket),
              (std::vector<uint16_t>{T_FC_CONNECT_SYNC_TIME, T_FC_CHARACTER_DEAD_NOTIFY}));

    // An ordinary packet afterwards shows that no leftover state from the slow one remains. Its
    // first two bytes are type 0x320B, low byte first.
    ASSERT_TRUE(server->SendPacket(ServerChannel::Field, {0x0B, 0x32, 0x22, 0x11}));
    ASSERT_TRUE(WaitForMessages(*socket, 1));
    EXPECT_EQ(ReadTypes(*socket), (std::vector<uint16_t>{T_FC_CHARACTER_GAMEEND_OK}));
}

TEST_F(SocketAgainstServer, ScriptedDripArrivesWhole)
{
    StartServer("delay 100\ndrip field T_FC_CONNECT_SYNC_TIME 0A0B0C0D ; T_FC_MONSTER_HIDE 0100\n");
    auto socket = Connected();
    ASSERT_TRUE(WaitForMessages(*socket, 2));
    // More than one read event shows that the packet really came in pieces.
    EXPECT_GT(window.readEvents, 1);
    EXPECT_EQ(ReadTypes(*socket), (std::vector<uint16_t>{T_FC_CONNECT_SYNC_TIME, T_FC_MONSTER_HIDE}));
}

TEST_F(SocketAgainstServer, CloseByTheServerNotifiesOnceAndEmptiesTheQueue)
{
    // The delay separates the message from the close, so the test can see the message queued
    // before the close empties the queue.
    StartServer("send field T_FC_MONSTER_HIDE 0100\ndelay 100\nclose field\n");
    auto socket = Connected();
    ASSERT_TRUE(WaitForMessages(*socket, 1));
    ASSERT_TRUE(window.PumpUntil([&] { return !socket->IsConnected(); }));
    // Further pumping gives a second closed notification the chance to appear before they are
    // counted.
    for (int i = 0; i < 20; ++i) window.Pump();
    EXPECT_EQ(CountNotifications(window.notifications, SOCKET_NOTIFY_CLOSED), 1);
    EXPECT_EQ(socket->GetReceiveQueueSize(), 0u);
    EXPECT_EQ(socket->WriteType(T_FC_CONNECT_ALIVE), 0);
}

TEST_F(SocketAgainstServer, CloseByTheClientReachesTheServerWithoutNotifying)
{
    StartServer();
    auto socket = Connected();
    // Connecting has already produced notifications, so the test compares with this count and not
    // with zero.
    const size_t before = window.notifications.size();
    socket->Close();
    EXPECT_TRUE(server->WaitForLog("field: closed by client", kWait));
    for (int i = 0; i < 10; ++i) window.Pump();
    EXPECT_EQ(window.notifications.size(), before);

    // Connecting again seeds a new sequence and takes any first sequence byte from the server.
    ASSERT_EQ(socket->Connect("127.0.0.1", server->FieldPort()), 1);
    ASSERT_TRUE(window.PumpUntil([&] { return socket->IsConnected() != 0; }));
    // The client can see itself connected before the server has registered the connection. A count
    // of one also means that the old connection is no longer counted.
    ASSERT_TRUE(window.PumpUntil([&] { return server->ConnectionCount(ServerChannel::Field) == 1; }));
    ASSERT_TRUE(server->SendPacket(ServerChannel::Field, {0x0B, 0x32, 0x22, 0x11}));
    ASSERT_TRUE(WaitForMessages(*socket, 1));
    ASSERT_EQ(socket->WriteType(T_FC_CONNECT_ALIVE), 1);
    EXPECT_TRUE(server->WaitForLog("field: T_FC_CONNECT_ALIVE", kWait));
}

TEST_F(SocketAgainstServer, NotificationMessageZeroSuppressesNotifications)
{
    StartServer("send field T_FC_MONSTER_HIDE 0100\n");
    // Only the notification message is zero. The event message stays in place, so the socket still
    // connects and receives.
    auto socket = Connected(ServerChannel::Field, 0);
    ASSERT_TRUE(WaitForMessages(*socket, 1));
    EXPECT_TRUE(window.notifications.empty());
}

TEST_F(SocketAgainstServer, ChatLinesCarryTheSenderAndTheirLengthLimit)
{
    StartServer();
    auto socket = Connected<CIMWinSocket>(ServerChannel::IM);
    CHARACTER_INFO character{};
    // Copies five letters without a terminator; the zero after them comes from the
    // value-initialised struct.
    std::memcpy(character.CharacterName, "Pilot", 5);
    socket->SetCharacter(character);

    // The limit includes the terminator: 100 characters need 101 bytes and are refused, while 99
    // need 100 and are sent.
    EXPECT_EQ(socket->SendChat(T_IC_CHAT_ALL, nullptr, std::string(100, 'x').c_str()), 0);
    // A type that is not a chat type is refused even though the text is short enough.
    EXPECT_EQ(socket->SendChat(T_IC_CONNECT_ALIVE, nullptr, "hi"), 0);
    ASSERT_EQ(socket->SendChat(T_IC_CHAT_ALL, nullptr, std::string(99, 'x').c_str()), 1);
    ASSERT_EQ(socket->SendChat(T_IC_CHAT_PTOP, "Friend", "psst"), 1);
    // Exactly two arrive, so the refused lines sent nothing.
    ASSERT_TRUE(window.PumpUntil([&] { return server->Received(ServerChannel::IM).size() == 2; }));
    auto received = server->Received(ServerChannel::IM);
    // 2 type bytes, 20 for the sender's name, 1 for the length and 100 for the text with its
    // terminator make 123.
    ASSERT_EQ(received[0].size(), 123u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&received[0][2])), "Pilot");
    EXPECT_EQ(received[0][22], 100);
    // A private line has 21 more bytes for the recipient between the sender and the length. The
    // length byte therefore moves from 22 to 43 and the text starts at 44: 44 + 5 = 49.
    ASSERT_EQ(received[1].size(), 49u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&received[1][22])), "Friend");
    EXPECT_EQ(received[1][43], 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&received[1][44])), "psst");
    // The server's log shows the type and every body byte.
    std::string line = "im: T_IC_CHAT_PTOP";
    // Starts after the two type bytes, which the log shows as a name.
    for (size_t i = 2; i < received[1].size(); ++i)
    {
        // A space, two digits and the terminator.
        char hex[4];
        std::snprintf(hex, sizeof(hex), " %02x", received[1][i]);
        line += hex;
    }
    EXPECT_TRUE(server->WaitForLog(line, kWait));
}

TEST_F(SocketAgainstServer, PartialSendsKeepTheirRemainderInOrder)
{
    // A peer that does not read until the client's send buffer is full.
    uint16_t port = 0;
    int listener = orv::tcp::Listen(0, port);
    ASSERT_GE(listener, 0);
    CFieldWinSocket socket(window.Handle(), kSocketEvent, kSocketNotify);
    window.Route(kSocketEvent, &socket);
    ASSERT_EQ(socket.Connect("127.0.0.1", port), 1);
    ASSERT_TRUE(window.PumpUntil([&] { return socket.IsConnected() != 0; }));
    int peer = -1;
    ASSERT_TRUE(window.PumpUntil([&] { return (peer = orv::tcp::Accept(listener)) >= 0; }));

    // 4000 bodies of 1400 bytes are 5,600,000 bytes, meant to exceed what the connection takes
    // while the peer is not reading.
    constexpr int kPackets = 4000;
    std::vector<uint8_t> body(1400);
    for (int i = 0; i < kPackets; ++i)
    {
        // The packet's index goes into its first two bytes, low byte first, so the receiving side
        // can check the order. 4000 fits in 16 bits without wrapping.
        body[0] = static_cast<uint8_t>(i);
        body[1] = static_cast<uint8_t>(i >> 8);
        // Write has to report success even when the data can only be queued.
        ASSERT_EQ(socket.Write(body.data(), static_cast<int>(body.size())), 1) << i;
    }
    // Proves that sends were held back; with an empty list the rest of the test would say nothing
    // about remainders.
    EXPECT_GT(socket.GetSendListSize(), 0u);

    PACKET_KEY key = GetClientSettings().packetKey;
    CPacketAssembler assembler(key);
    int next = 0;
    bool inOrder = true;
    // Holds the sequence byte due next. It is ignored for the first packet, whose value is not
    // known in advance.
    uint8_t expected = 0;
    std::vector<uint8_t> buffer(65536);
    // Reading happens inside the condition so that it alternates with pumping. Each read makes
    // room in the connection, and the pumping lets the socket send more of its list. Reading
    // everything first would leave the socket no chance to continue.
    ASSERT_TRUE(window.PumpUntil(
        [&]
        {
            long n = orv::tcp::Read(peer, buffer.data(), buffer.size());
            if (n > 0)
                inOrder &= assembler.Feed(buffer.data(), static_cast<size_t>(n),
                                          [&](const uint8_t* b, int length, uint8_t s)
                                          {
                                              // A lost, repeated or reordered remainder shows up
                                              // as a wrong length, index or sequence byte.
                                              // Returning false passes the failure to Feed.
                                              bool ok = length == 1400 &&
                                                        (b[0] | (b[1] << 8)) == (next & 0xFFFF) &&
                                                        (next == 0 || s == expected);
                                              expected = NextSequenceByte(s);
                                              ++next;
                                              return ok;
                                          });
            // Stops at the first error as well, so a broken stream does not have to run into the
            // time limit.
            return next == kPackets || !inOrder;
        },
        20000));
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(socket.GetSendListSize(), 0u);
    orv::tcp::Close(peer);
    orv::tcp::Close(listener);
}

TEST_F(SocketAgainstServer, AnotherPacketKeyWorksWhenBothSidesHaveIt)
{
    PACKET_KEY other;
    std::string hex;
    for (size_t i = 0; i < other.size(); ++i)
    {
        // Gives FF, FC, F9 and so on, a table built to differ from the default one.
        other[i] = static_cast<uint8_t>(255 - i * 3);
        char digits[3];
        std::snprintf(digits, sizeof(digits), "%02X", other[i]);
        hex += digits;
    }
    ScratchDir scratch;
    const std::string config = "packet_key = " + hex + "\n";
    scratch.writeFile("client.cfg", std::vector<uint8_t>(config.begin(), config.end()));
    // Held in an optional so that the directory can be given back in the middle of the test.
    std::optional<ScopedContentDir> content(std::in_place, scratch.path());
    // Stops the test if the settings were not taken from the new file. Client and server would
    // then hold different keys, and the failure further down would be misleading.
    ASSERT_EQ(GetClientSettings().packetKey, other);

    StartServer("expect field T_FC_CONNECT_ALIVE\nsend field T_FC_MONSTER_HIDE 0100\n", &other);
    auto socket = Connected();
    ASSERT_EQ(socket->WriteType(T_FC_CONNECT_ALIVE), 1);
    EXPECT_TRUE(WaitForMessages(*socket, 1));

    // From here on the settings come from the usual directory again, while the running server
    // keeps the other key.
    content.reset();

    // A client with the default key cannot talk to it. The first client goes first: both would
    // share one event message, and its events must not reach the stranger.
    socket.reset();
    auto stranger = Connected();
    // Counts whole lines that are equal to the given text, not lines that contain it.
    auto logged = [&](const std::string& line)
    {
        auto log = server->Log();
        return std::count(log.begin(), log.end(), line);
    };
    // The log wait inside Connected can be satisfied by the first client's line, so the second
    // connection is confirmed by counting two.
    ASSERT_TRUE(window.PumpUntil([&] { return logged("field: connected") == 2; }, kWait));
    const size_t before = server->Log().size();
    ASSERT_EQ(stranger->WriteType(T_FC_CONNECT_ALIVE), 1);
    ASSERT_TRUE(window.PumpUntil([&] { return server->Log().size() > before; }, kWait));
    // Read with the other table the packet fails its checks or, once in a while, passes them as
    // garbage; it never arrives as what was sent.
    EXPECT_EQ(logged("field: T_FC_CONNECT_ALIVE"), 1);
}
