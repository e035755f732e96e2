// The IM connection manager: routing, chat lines by chat type and the chat flood guard, against
// the scripted test server.
#include "net/IMSocketManager.h"

#include "core/DateTime.h"
#include "net/IMWinSocket.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "support/ConnectionManagerFixture.h"

namespace
{
constexpr ServerChannel kIM = ServerChannel::IM;
const std::string kBlocked = "\\y暂时无法进行聊天。";
const std::string kNeedArena = "请先连接阿雷纳服务器。";

class IMManager : public ManagerAgainstServers
{
protected:
    void SetUp() override
    {
        ManagerAgainstServers::SetUp();
        g_ServerDateTime.Set(2026, 3, 1, 12, 0, 0);
        g_dwServerTimeTick = timeGetTime();
    }
    void TearDown() override
    {
        g_ServerDateTime = CDateTime();
        ManagerAgainstServers::TearDown();
    }

    void ConnectMain()
    {
        ASSERT_TRUE(orv::test::ConnectToServer(window, manager, *main));
    }
    void ConnectArena()
    {
        int already = -1;
        ASSERT_TRUE(orv::test::ConnectArenaToServer(window, manager, *arena, already));
        EXPECT_EQ(already, 0);
    }

    // A keep-alive outside the arena reaches every connected server after what was sent before;
    // then each server's received types are compared with the expected ones.
    void ExpectReceived(std::vector<uint16_t> toMain, std::vector<uint16_t> toArena)
    {
        services.arenaState = 0;
        ASSERT_EQ(manager.SendMsg(T_IC_CONNECT_ALIVE, nullptr, 0), 1);
        toMain.push_back(T_IC_CONNECT_ALIVE);
        ASSERT_TRUE(WaitReceived(*main, kIM, toMain.size()));
        if (manager.IsArenaConnected()) toArena.push_back(T_IC_CONNECT_ALIVE);
        // What was sent before an arena close is waited for too: the close does not hold it back.
        ASSERT_TRUE(WaitReceived(*arena, kIM, toArena.size()));
        EXPECT_EQ(Types(*main, kIM), toMain);
        EXPECT_EQ(Types(*arena, kIM), toArena);
    }

    CIMSocketManager manager{window.Handle()};
};
} // namespace

TEST_F(IMManager, SendMsgGoesToMainExceptKeepAliveAndPartyLeave)
{
    ConnectMain();
    ConnectArena();
    services.arenaState = 4;
    EXPECT_EQ(manager.SendMsg(T_IC_CONNECT_ALIVE, nullptr, 0), 1);
    EXPECT_EQ(manager.SendMsg(T_IC_PARTY_LEAVE_FROM_A_TO_M, nullptr, 0), 1);
    EXPECT_EQ(manager.SendMsg(T_IC_CHAT_ALL, nullptr, 0), 1); // any other type, even in the arena
    ASSERT_EQ(manager.CloseArena(), 1);
    EXPECT_EQ(manager.SendMsg(T_IC_PARTY_LEAVE_FROM_A_TO_M, nullptr, 0), 0);
    ExpectReceived({T_IC_CONNECT_ALIVE, T_IC_CHAT_ALL}, {T_IC_CONNECT_ALIVE, T_IC_PARTY_LEAVE_FROM_A_TO_M});
}

TEST_F(IMManager, BuiltMessagesFollowTheArenaAndReportSentWithoutArena)
{
    ConnectMain();
    const uint8_t built[2] = {static_cast<uint8_t>(T_IC_CHAT_MAP), static_cast<uint8_t>(T_IC_CHAT_MAP >> 8)};
    // Without an arena connection, the arena-bound forms report 1 and send nothing.
    services.arenaState = 4;
    EXPECT_EQ(manager.Write(built, 2, 0), 1);
    EXPECT_EQ(manager.WriteChecked(built, 2), 1);
    EXPECT_EQ(manager.SendType(T_IC_CHAT_WAR), 1);
    services.arenaState = 0;
    EXPECT_EQ(manager.Write(built, 2, 1), 1);
    EXPECT_TRUE(SawDebugLine("T_IC_CHAT_WAR not sent"));
    EXPECT_TRUE(SawDebugLine("a built message not sent"));

    ConnectArena();
    EXPECT_EQ(manager.SendType(T_IC_CHAT_ALL), 1); // outside: main
    EXPECT_EQ(manager.Write(built, 2, 1), 1);      // asked for the arena
    services.arenaState = 5;
    EXPECT_EQ(manager.WriteChecked(built, 2), 1);
    EXPECT_EQ(manager.SendType(T_IC_CHAT_WAR), 1);
    ExpectReceived({T_IC_CHAT_ALL}, {T_IC_CHAT_MAP, T_IC_CHAT_MAP, T_IC_CHAT_WAR});
}

TEST_F(IMManager, ChatLinesGoWhereTheirTypeSays)
{
    services.SetAccountType(0x0010); // privileged for chat, so the flood guard stays out of the way
    ConnectMain();
    // Without an arena connection: arena chat is dropped silently, party and region go to main.
    services.arenaState = 4;
    manager.SendChat(T_IC_CHAT_ARENA, nullptr, "a");
    manager.SendChat(T_IC_CHAT_PARTY, nullptr, "b");
    manager.SendChat(T_IC_CHAT_REGION, nullptr, "c");
    EXPECT_TRUE(services.messages.empty());

    ConnectArena();
    manager.SendChat(T_IC_CHAT_REGION, nullptr, "d"); // in the arena
    manager.SendChat(T_IC_CHAT_PARTY, nullptr, "e");
    manager.SendChat(T_IC_CHAT_ARENA, nullptr, "f");
    manager.SendChat(T_IC_CHAT_ALL, nullptr, "g"); // any other chat type: main
    manager.SendChat(T_IC_CHAT_PTOP, "someone", "h");
    services.arenaState = 0;
    manager.SendChat(T_IC_CHAT_REGION, nullptr, "/ArenaEvent 1"); // not an operator: main
    manager.SendChat(T_IC_CHAT_PARTY, nullptr, "i");
    manager.SendChat(T_IC_CHAT_ARENA, nullptr, "j");
    ExpectReceived(
        {T_IC_CHAT_PARTY, T_IC_CHAT_REGION, T_IC_CHAT_ALL, T_IC_CHAT_PTOP, T_IC_CHAT_REGION, T_IC_CHAT_PARTY},
        {T_IC_CHAT_REGION, T_IC_CHAT_PARTY, T_IC_CHAT_ARENA, T_IC_CHAT_ARENA});
}

TEST_F(IMManager, ASentChatLineIsHeardAtTheOwnCraftAndARefusedOneIsNot)
{
    services.SetAccountType(0x0010);
    ConnectMain();
    manager.SendChat(T_IC_CHAT_REGION, nullptr, "c");
    manager.SendChat(T_IC_CHAT_PTOP, "someone", "h");
    manager.SendChat(T_IC_CHAT_REGION, nullptr, std::string(100, 'x').c_str()); // too long: nothing sent
    EXPECT_EQ(services.sounds, (std::vector<int32_t>{45, 45}));
    ExpectReceived({T_IC_CHAT_REGION, T_IC_CHAT_PTOP}, {});
}

TEST_F(IMManager, ArenaEventCommandsOfOperators)
{
    ConnectMain();
    services.SetAccountType(0x0100);
    manager.SendChat(T_IC_CHAT_REGION, nullptr, "/arenaEVENT on");
    EXPECT_EQ(services.messages, std::vector<std::string>{kNeedArena});

    ConnectArena();
    manager.SendChat(T_IC_CHAT_REGION, nullptr, "/ARENAEVENTRELEASE"); // outside the arena, to the arena
    manager.SendChat(T_IC_CHAT_REGION, nullptr, "hello");              // plain region chat stays on main
    ExpectReceived({T_IC_CHAT_REGION}, {T_IC_CHAT_REGION});
    EXPECT_EQ(services.messages.size(), 1u);
}

TEST_F(IMManager, ArenaEventCommandNeedsOperatorBitsAndTheWholeFirstWord)
{
    struct CASE
    {
        uint16_t accountType;
        const char* text;
        int expected;
    };
    const CASE cases[] = {
        {0x0080, "/ArenaEvent", 1},        {0x0100, "/arenaevent go now", 1},
        {0x0180, "/ArenaEventRelease", 1}, {0x0080, "/阿雷纳活动 1", 1},
        {0x0080, "/取消阿雷纳活动", 1},    {0x0080, "/ArenaEvents", 0},
        {0x0080, "/Arena Event", 0},       {0x0080, " /ArenaEvent", 0},
        {0x0070, "/ArenaEvent", 0}, // privileged for chat only
        {0x0000, "/ArenaEvent", 0},        {0x0080, nullptr, 0},
    };
    for (const CASE& c : cases)
    {
        services.SetAccountType(c.accountType);
        EXPECT_EQ(manager.IsArenaEventCommand(c.text), c.expected) << (c.text ? c.text : "(null)");
    }
    services.character = {}; // a first word longer than 255 bytes is cut there
    services.SetAccountType(0x0080);
    std::string longWord = "/ArenaEvent" + std::string(300, 'x');
    EXPECT_EQ(manager.IsArenaEventCommand(longWord.c_str()), 0);
}

TEST_F(IMManager, FloodGuardBlocksTheSixthLineOfABurstForSixtySeconds)
{
    ConnectMain();
    int sent = 0;
    auto say = [&]
    {
        manager.SendChat(T_IC_CHAT_ALL, nullptr, "hi");
        ++sent;
    };
    for (int i = 0; i < 5; ++i)
    {
        say();
        orv::AdvanceClock(900);
    }
    EXPECT_TRUE(services.messages.empty());
    say(); // the sixth within 5 s of the burst's first line
    EXPECT_EQ(services.messages, std::vector<std::string>{kBlocked});
    orv::AdvanceClock(59000);
    say(); // still inside the block
    EXPECT_EQ(services.messages.size(), 2u);
    orv::AdvanceClock(2000);
    say(); // the block is over: passes and starts a new burst
    orv::AdvanceClock(5000);
    for (int i = 0; i < 5; ++i) say(); // 5 s after that line: the count starts again
    EXPECT_EQ(services.messages.size(), 2u);
    say();
    EXPECT_EQ(services.messages.size(), 3u);
    ExpectReceived(std::vector<uint16_t>(static_cast<size_t>(sent) - 3, T_IC_CHAT_ALL), {});
}

TEST_F(IMManager, FloodGuardNeverHoldsBackPrivilegedUsers)
{
    for (uint16_t type : {0x0010, 0x0040, 0x0080, 0x0100})
    {
        services.SetAccountType(type);
        for (int i = 0; i < 20; ++i) EXPECT_EQ(manager.IsChatAllowed(), 1);
    }
    services.SetAccountType(0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(manager.IsChatAllowed(), 1);
    EXPECT_EQ(manager.IsChatAllowed(), 0);
}

TEST_F(IMManager, ClosingClosesTheArenaConnectionFirst)
{
    EXPECT_EQ(g_pIMSocketManager, &manager);
    EXPECT_EQ(manager.CloseArena(), 1); // no arena socket yet
    EXPECT_EQ(manager.OnArenaAsyncSelect(0), 0);
    ConnectMain();
    ConnectArena();
    int already = 0;
    EXPECT_EQ(manager.ConnectArena("127.0.0.1", arena->IMPort(), already), 1);
    EXPECT_EQ(already, 1);
    EXPECT_EQ(manager.GetSocketForMessage(WM_ARENA_IM_SOCKET_NOTIFY), manager.GetArenaSocket());
    ASSERT_EQ(manager.Close(), 1);
    EXPECT_EQ(manager.IsArenaConnected(), 0);
    EXPECT_TRUE(arena->WaitForLog("im: closed by client", kWait));
    EXPECT_TRUE(main->WaitForLog("im: closed by client", kWait));
}
