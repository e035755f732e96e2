// The field connection manager: connections and arena routing against the scripted test server.
#include "net/FieldSocketManager.h"

#include "net/WinSocket.h"
#include "platform/Messages.h"
#include "support/ConnectionManagerFixture.h"

namespace
{
constexpr ServerChannel kField = ServerChannel::Field;

// The ways to send that the routing cases compare. They differ in what the caller passes and in
// what they return when the message cannot go out.
enum class Op
{
    SendMsg,
    Write,
    WriteChecked,
    SendType,
};

// One send under a given arena state. The result is what the call returns, which is kept apart
// from where the message arrives, because some calls report 1 although neither server receives
// anything.
struct ROUTE_CASE
{
    const char* name;
    int arenaState;
    Op op;
    uint16_t type;
    int result;
    bool toMain;
    bool toArena;
};

// Gives each test a manager on the fixture's window, with one scripted server as the main field
// server and another as the arena.
class FieldManager : public ManagerAgainstServers
{
protected:
    void ConnectBoth()
    {
        ASSERT_TRUE(orv::test::ConnectToServer(window, manager, *main));
        int already = -1;
        // Starts at -1 so that the 0 checked below must have been written by the connect itself.
        ASSERT_TRUE(orv::test::ConnectArenaToServer(window, manager, *arena, already));
        EXPECT_EQ(already, 0);
    }

    int Run(const ROUTE_CASE& c)
    {
        services.arenaState = c.arenaState;
        // Write and WriteChecked take a finished message, with the type in front, low byte first,
        // and the same two body bytes that SendMsg receives separately.
        const uint8_t built[4] = {static_cast<uint8_t>(c.type), static_cast<uint8_t>(c.type >> 8), 7, 0};
        const uint8_t body[2] = {7, 0};
        switch (c.op)
        {
        case Op::SendMsg:
            return manager.SendMsg(c.type, body, sizeof(body));
        case Op::Write:
            return manager.Write(built, sizeof(built));
        case Op::WriteChecked:
            return manager.WriteChecked(built, sizeof(built));
        case Op::SendType:
            return manager.SendType(c.type);
        }
        // Reached only by a value outside the enum. No case expects -1, so it would show up as a
        // failure.
        return -1;
    }

    // Runs the cases, then a keep-alive outside the arena as a marker that reaches every
    // connected server after all of them, and compares what each server received.
    void RunCases(std::initializer_list<ROUTE_CASE> cases, bool arenaConnected)
    {
        std::vector<uint16_t> toMain, toArena;
        for (const ROUTE_CASE& c : cases)
        {
            EXPECT_EQ(Run(c), c.result) << c.name;
            if (c.toMain) toMain.push_back(c.type);
            if (c.toArena) toArena.push_back(c.type);
        }
        // State 0 is outside the arena, where a keep-alive goes to each connected server. It is
        // sent last, and a connection keeps its order, so once it has arrived everything sent
        // before it on that connection has arrived too.
        services.arenaState = 0;
        ASSERT_EQ(manager.SendMsg(T_FC_CONNECT_ALIVE, nullptr, 0), 1);
        toMain.push_back(T_FC_CONNECT_ALIVE);
        if (arenaConnected) toArena.push_back(T_FC_CONNECT_ALIVE);
        ASSERT_TRUE(WaitReceived(*main, kField, toMain.size()));
        ASSERT_TRUE(WaitReceived(*arena, kField, toArena.size()));
        // Compares the whole sequence, so a message sent to the wrong server, sent twice or out of
        // order fails here even if its return value was right.
        EXPECT_EQ(Types(*main, kField), toMain);
        EXPECT_EQ(Types(*arena, kField), toArena);
    }

    CFieldSocketManager manager{window.Handle()};
};
} // namespace

TEST_F(FieldManager, PublishesItselfAndStartsWithoutArenaSocket)
{
    EXPECT_EQ(g_pFieldSocketManager, &manager);
    EXPECT_EQ(manager.GetArenaSocket(), nullptr);
    EXPECT_EQ(manager.IsArenaConnected(), 0);
    EXPECT_EQ(manager.OnArenaAsyncSelect(0), 0);
    EXPECT_EQ(manager.GetSocketForMessage(WM_ARENA_FIELD_SOCKET_NOTIFY), nullptr);
    // The main socket exists from construction, before any connect, while the arena socket is
    // created later on demand.
    EXPECT_NE(manager.GetSocketForMessage(WM_FIELD_SOCKET_NOTIFY), nullptr);
    {
        // The block ends the second manager before the last check. Its destructor must leave the
        // global pointer alone, since that still names the first one.
        CFieldSocketManager other(window.Handle());
        EXPECT_EQ(g_pFieldSocketManager, &manager) << "a second manager is refused";
    }
    EXPECT_EQ(g_pFieldSocketManager, &manager) << "the refused one's end leaves the first";
}

TEST_F(FieldManager, RoutesByTypeAndArenaStateWithArenaConnected)
{
    ConnectBoth();
    constexpr uint16_t kOther = T_FC_MOVE;
    // States 4 and 5 count as inside, 0 and 3 as outside. SendMsg looks at the type first:
    // character, game end and return requests go to the main server even inside, while lobby and
    // arena login requests go to the arena even outside. SendType follows the state here, so
    // T_FC_ARENA_REQUEST_TEAM reaches the main server from outside.
    RunCases(
        {
            {"keep-alive reaches both", 0, Op::SendMsg, T_FC_CONNECT_ALIVE, 1, true, true},
            {"ordinary message outside", 0, Op::SendMsg, kOther, 1, true, false},
            {"ordinary message inside", 4, Op::SendMsg, kOther, 1, false, true},
            {"arena state 5 is inside", 5, Op::SendMsg, kOther, 1, false, true},
            {"arena state 3 is outside", 3, Op::SendMsg, kOther, 1, true, false},
            {"main-server character", 4, Op::SendMsg, T_FC_CHARACTER_GET_CHARACTER, 1, true, false},
            {"game end", 5, Op::SendMsg, T_FC_CHARACTER_GAMEEND, 1, true, false},
            {"back to the main server", 4, Op::SendMsg, T_FC_CHARACTER_GAMESTART_FROM_ARENA_TO_MAINSERVER, 1,
             true, false},
            {"arena lobby outside", 0, Op::SendMsg, T_FC_ARENA_CREATE_TEAM, 1, false, true},
            {"arena login outside", 0, Op::SendMsg, T_FC_CONNECT_ARENASERVER_LOGIN, 1, false, true},
            {"arena game start", 4, Op::SendMsg, T_FC_ARENA_CHARACTER_GAMESTART, 1, false, true},
            {"built outside", 0, Op::Write, kOther, 1, true, false},
            {"built inside", 4, Op::Write, kOther, 1, false, true},
            {"checked inside", 4, Op::WriteChecked, kOther, 1, false, true},
            {"type alone outside", 0, Op::SendType, T_FC_ARENA_REQUEST_TEAM, 1, true, false},
            {"type alone inside", 4, Op::SendType, T_FC_ARENA_REQUEST_TEAM, 1, false, true},
        },
        true);
}

TEST_F(FieldManager, RoutesWithArenaClosed)
{
    ConnectBoth();
    ASSERT_EQ(manager.CloseArena(), 1);
    EXPECT_EQ(manager.GetPendingFlag(), 1);
    EXPECT_EQ(manager.IsArenaConnected(), 0);
    // With the arena gone, a message meant for it is not diverted to the main server. SendMsg and
    // Write return 0 for it, but WriteChecked and SendType return 1, so their result does not
    // prove delivery. Types bound for the main server still go out inside the arena.
    RunCases(
        {
            {"keep-alive only to main", 4, Op::SendMsg, T_FC_CONNECT_ALIVE, 1, true, false},
            {"ordinary message inside is lost", 4, Op::SendMsg, T_FC_MOVE, 0, false, false},
            {"arena lobby is never sent to main", 0, Op::SendMsg, T_FC_ARENA_ENTER_TEAM, 0, false, false},
            {"game end still to main", 4, Op::SendMsg, T_FC_CHARACTER_GAMEEND, 1, true, false},
            {"built inside", 4, Op::Write, T_FC_MOVE, 0, false, false},
            {"checked inside reports sent", 4, Op::WriteChecked, T_FC_MOVE, 1, false, false},
            {"type alone inside reports sent", 4, Op::SendType, T_FC_ARENA_REQUEST_TEAM, 1, false, false},
            {"built outside", 0, Op::Write, T_FC_MOVE, 1, true, false},
        },
        false);
    // The two that report success without sending leave a diagnostic line.
    EXPECT_TRUE(SawDebugLine("4 bytes not sent"));
    EXPECT_TRUE(SawDebugLine("T_FC_ARENA_REQUEST_TEAM not sent"));
}

TEST_F(FieldManager, ArenaConnectAndCloseKeepTheCloseRequestedWord)
{
    // Without an arena socket a close is still recorded as requested.
    EXPECT_EQ(manager.CloseArena(), 1);
    EXPECT_EQ(manager.GetPendingFlag(), 1);
    EXPECT_EQ(manager.GetArenaSocket(), nullptr);

    ConnectBoth(); // a new attempt clears the word
    EXPECT_EQ(manager.GetPendingFlag(), 0);
    // Remembered to show at the end that closing and connecting again reuses the same socket
    // object.
    CWinSocket* socket = manager.GetArenaSocket();
    EXPECT_EQ(manager.GetSocketForMessage(WM_ARENA_FIELD_SOCKET_NOTIFY), socket);

    // A close while the connect is still under way only records the request, so the connection
    // then comes up with the word set; a further connect reports it and clears nothing.
    ASSERT_EQ(manager.CloseArena(), 1);
    int already = -1;
    // The result 1 means only that the connect has started. Its completion arrives as a window
    // message, so the close on the next line comes before it as long as nothing pumps messages in
    // between.
    ASSERT_EQ(manager.ConnectArena("127.0.0.1", arena->FieldPort(), already), 1);
    EXPECT_EQ(manager.CloseArena(), 1);
    ASSERT_TRUE(window.PumpUntil([&] { return manager.IsArenaConnected() != 0; }));
    EXPECT_EQ(manager.GetPendingFlag(), 1);
    EXPECT_EQ(manager.ConnectArena("127.0.0.1", arena->FieldPort(), already), 1);
    EXPECT_EQ(already, 1);
    EXPECT_EQ(manager.GetPendingFlag(), 1);
    EXPECT_EQ(manager.GetArenaSocket(), socket); // created once and kept

    // Closing the manager closes the arena connection first.
    ASSERT_EQ(manager.Close(), 1);
    EXPECT_EQ(manager.IsArenaConnected(), 0);
    EXPECT_EQ(manager.IsConnected(), 0);
    EXPECT_TRUE(arena->WaitForLog("field: closed by client", kWait));
    EXPECT_TRUE(main->WaitForLog("field: closed by client", kWait));
}

TEST_F(FieldManager, ServerClosingOnCommandReportsTheLostConnection)
{
    ConnectBoth();
    std::string error;
    EXPECT_FALSE(main->AddSteps("close somewhere", error));
    // A search that may match only at position 0, so the error has to begin with the number of the
    // faulty script line.
    EXPECT_EQ(error.rfind("line 1:", 0), 0u) << error;
    // The server closes only after it has received the keep-alive, which lets the test decide when
    // the connection is lost.
    ASSERT_TRUE(main->AddSteps("expect field T_FC_CONNECT_ALIVE\nclose field", error)) << error;
    ASSERT_EQ(manager.SendType(T_FC_CONNECT_ALIVE), 1);
    // The manager learns of the loss through a socket notification to the window, so messages must
    // be pumped until it arrives.
    ASSERT_TRUE(window.PumpUntil([&] { return manager.IsConnected() == 0; }));
    EXPECT_TRUE(main->WaitForLog("field: closed by server", kWait));
    // Searched by kind, because other notifications may have been recorded before the closing one.
    // Its message number then tells that the main connection was lost and not the arena's, which
    // stays up.
    auto closed = std::find_if(window.notifications.begin(), window.notifications.end(),
                               [](const SOCKET_NOTIFICATION& n) { return n.kind == SOCKET_NOTIFY_CLOSED; });
    ASSERT_NE(closed, window.notifications.end());
    EXPECT_EQ(closed->message, WM_FIELD_SOCKET_NOTIFY);
    EXPECT_EQ(manager.IsArenaConnected(), 1);
}
