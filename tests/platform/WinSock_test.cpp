/*
 * Checks that socket events arrive as window messages, over a real TCP connection on the local
 * machine with both ends in one thread. SetUp connects the client and leaves it selected for read,
 * write and close. Poll empties the message queue into posted, PollUntil repeats that until a
 * condition holds, and the tests count what came in. Events appear only while the queue is being
 * pumped, so every wait must go through Poll.
 */
#include "platform/TcpPeer.h"
#include "platform/WinSock.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
constexpr UINT kEvent = 1247;

// One event message taken apart: the low word of lParam is the event, the high word its error
// code.
struct POSTED
{
    long event;
    int error;
};

// A connected client socket selected for its events, and the server end of the connection.
class WinSockEvents : public testing::Test
{
protected:
    void SetUp() override
    {
        WORD version = 0;
        ASSERT_EQ(ws::WSAStartup(0x0202, &version), 0);
        EXPECT_EQ(version, 0x0202);
        orv::MainWindowDesc desc;
        desc.openGl = false;
        desc.wndProc = DefWindowProc;
        window = orv::CreateMainWindow(desc);
        ASSERT_NE(window, nullptr);

        // Port 0 lets the system choose a free port, which comes back in port16.
        uint16_t port16 = 0;
        listener = orv::tcp::Listen(0, port16);
        client = ws::CreateStreamSocket();
        // Selected before connecting, so the outcome cannot be missed.
        ASSERT_EQ(ws::WSAAsyncSelect(client, window, kEvent, ws::FD_CONNECT), 0);
        // The return value says nothing final here; success or failure comes with FD_CONNECT.
        ws::Connect(client, ws::InetAddr("127.0.0.1"), ws::Htons(port16));
        ASSERT_TRUE(PollUntil([&] { return !posted.empty(); }));
        EXPECT_EQ(posted[0].event, ws::FD_CONNECT);
        EXPECT_EQ(posted[0].error, 0);
        // The assignment inside the condition keeps the accepted socket once it is valid; until
        // then the accept is tried again.
        ASSERT_TRUE(PollUntil([&] { return (server = orv::tcp::Accept(listener)) >= 0; }));
        // The tests count from zero, without the connect event.
        posted.clear();
        ASSERT_EQ(ws::WSAAsyncSelect(client, window, kEvent, ws::FD_READ | ws::FD_WRITE | ws::FD_CLOSE), 0);
    }

    void TearDown() override
    {
        ws::CloseSocket(client);
        orv::tcp::Close(server);
        orv::tcp::Close(listener);
        DestroyWindow(window);
        // Empties the queue, so no late event reaches the next test.
        Poll();
    }

    // Takes the events the pump hook has posted.
    void Poll()
    {
        MSG msg;
        // Every message is removed, but those other than kEvent are dropped without being
        // dispatched.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (msg.message == kEvent)
                posted.push_back(
                    {LOWORD(static_cast<uintptr_t>(msg.lParam)), HIWORD(static_cast<uintptr_t>(msg.lParam))});
    }

    template <typename Done>
    bool PollUntil(Done done)
    {
        // With at least a millisecond of sleep in each round, a condition gets two seconds or more
        // before the wait fails.
        for (int i = 0; i < 2000; ++i)
        {
            if (done()) return true;
            Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    int Count(long event) const
    {
        int n = 0;
        for (const POSTED& p : posted) n += p.event == event;
        return n;
    }

    HWND window = nullptr;
    int listener = -1;
    int server = -1;
    ws::SOCKET client = ws::INVALID_SOCKET;
    std::vector<POSTED> posted;
};
} // namespace

// A read event is posted once and then held back until the client receives, however much data is
// waiting.
TEST_F(WinSockEvents, ReadIsPostedAgainOnlyAfterAReceive)
{
    ASSERT_TRUE(PollUntil([&] { return Count(ws::FD_WRITE) == 1; }));
    const uint8_t bytes[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_TRUE(orv::tcp::WriteAll(server, bytes, sizeof(bytes)));
    ASSERT_TRUE(PollUntil([&] { return Count(ws::FD_READ) == 1; }));
    for (int i = 0; i < 20; ++i) Poll();
    EXPECT_EQ(Count(ws::FD_READ), 1);

    uint8_t buffer[4];
    // Four of the ten bytes are taken. The six left over must bring a second event, although the
    // server sends nothing more.
    ASSERT_EQ(ws::Recv(client, buffer, sizeof(buffer)), 4);
    ASSERT_TRUE(PollUntil([&] { return Count(ws::FD_READ) == 2; }));
    uint8_t rest[16];
    ASSERT_EQ(ws::Recv(client, rest, sizeof(rest)), 6);
    // With nothing left to read and the connection still open, the call fails with would-block
    // instead of waiting.
    EXPECT_EQ(ws::Recv(client, rest, sizeof(rest)), ws::SOCKET_ERROR);
    EXPECT_EQ(ws::WSAGetLastError(), ws::WSAEWOULDBLOCK);
    for (int i = 0; i < 20; ++i) Poll();
    EXPECT_EQ(Count(ws::FD_READ), 2);
    EXPECT_EQ(Count(ws::FD_WRITE), 1);
}

TEST_F(WinSockEvents, CloseIsPostedOnceAfterTheDataHasBeenRead)
{
    const uint8_t bytes[3] = {1, 2, 3};
    ASSERT_TRUE(orv::tcp::WriteAll(server, bytes, sizeof(bytes)));
    orv::tcp::Close(server);
    // TearDown closes this member too, and the old number could by then belong to another
    // descriptor.
    server = -1;
    ASSERT_TRUE(PollUntil([&] { return Count(ws::FD_READ) == 1; }));
    // The server has closed, but the three unread bytes hold the close event back.
    EXPECT_EQ(Count(ws::FD_CLOSE), 0);
    uint8_t buffer[8];
    ASSERT_EQ(ws::Recv(client, buffer, sizeof(buffer)), 3);
    ASSERT_TRUE(PollUntil([&] { return Count(ws::FD_CLOSE) == 1; }));
    for (int i = 0; i < 20; ++i) Poll();
    EXPECT_EQ(Count(ws::FD_CLOSE), 1);
}

TEST_F(WinSockEvents, CancelledSelectionPostsNothing)
{
    // An empty event mask cancels the selection made in SetUp.
    ASSERT_EQ(ws::WSAAsyncSelect(client, window, 0, 0), 0);
    posted.clear();
    const uint8_t byte = 1;
    ASSERT_TRUE(orv::tcp::WriteAll(server, &byte, 1));
    for (int i = 0; i < 50; ++i) Poll();
    EXPECT_TRUE(posted.empty());
}
