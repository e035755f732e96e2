// Lines typed into the chat window reach the scripted test server with the channels' exact
// bodies: the sender's name, the text length with its terminator, the text (and a whisper's
// target).
#include "FakeChatHost.h"

#include "core/DateTime.h"
#include "net/IMSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/Clock.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "support/ConnectionManagerFixture.h"
#include "windows/social/ChatWindow.h"

namespace
{
// The host sends chat lines through a real IM connection.
class CConnectedChatHost : public CFakeChatHost
{
public:
    explicit CConnectedChatHost(CIMSocketManager& manager) : m_Manager(manager) {}
    void SendChatLine(uint16_t type, const char* target, const char* text) override
    {
        // The base class gets the line as well, so the fake's own handling still runs beside the
        // real send.
        CFakeChatHost::SendChatLine(type, target, text);
        m_Manager.SendChat(type, target, text);
    }

private:
    // Held by reference, so the manager has to outlive this host.
    CIMSocketManager& m_Manager;
};

// Builds the expected bytes: the type low byte first, a zero-padded 20-byte sender, for a whisper
// the target field and one zero byte, then the length, text and terminator. "hello" from "Pilot"
// gives 2 + 20 + 1 + 6 = 29 bytes, with 6 as the length.
std::vector<uint8_t> ChatBody(uint16_t type, const char* sender, const std::string& text, const char* target = nullptr)
{
    std::vector<uint8_t> body = {static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8)};
    const auto name = [&](const char* value)
    {
        std::vector<uint8_t> field(20, 0);
        // Nothing checks the length here, so a name must fit the 20 bytes of the field.
        std::memcpy(field.data(), value, std::strlen(value));
        body.insert(body.end(), field.begin(), field.end());
    };
    name(sender);
    if (target)
    {
        name(target);
        body.push_back(0);
    }
    // The length is a single byte that counts the terminator, so texts over 254 bytes would wrap.
    body.push_back(static_cast<uint8_t>(text.size() + 1));
    body.insert(body.end(), text.begin(), text.end());
    body.push_back(0);
    return body;
}

class ChatFlow : public ManagerAgainstServers
{
protected:
    void SetUp() override
    {
        ManagerAgainstServers::SetUp();
        g_ServerDateTime.Set(2026, 3, 1, 12, 0, 0);
        g_dwServerTimeTick = timeGetTime();
        // A failed connection ends SetUp here and the test body is skipped, but TearDown still
        // runs.
        ASSERT_TRUE(orv::test::ConnectToServer(window, manager, *main));
        manager.SetCharacter(host.own);
    }
    void TearDown() override
    {
        g_ServerDateTime = CDateTime();
        ManagerAgainstServers::TearDown();
    }
    // Each line starts on the all tab, without the last line's sticky prefix.
    void Enter(const std::string& text)
    {
        chat.SelectTab(1);
        chat.WndProc(WM_KEYDOWN, VK_RETURN, 0);
        // Going through unsigned char keeps bytes above 0x7F from being sign-extended in the
        // message parameter.
        for (unsigned char c : text) chat.WndProc(WM_CHAR, c, 0);
        chat.WndProc(WM_KEYDOWN, VK_RETURN, 0);
    }

    // Declaration order matters: host takes the manager and chat takes the host, and destruction
    // runs in reverse.
    CIMSocketManager manager{window.Handle()};
    CConnectedChatHost host{manager};
    CChatWindow chat{&host};
};
} // namespace

TEST_F(ChatFlow, TypedLinesReachTheServerWithTheChannelsBodies)
{
    host.own.GuildUniqueNumber = 9;
    Enter("hello");
    Enter("!地图");
    Enter("@guild");
    Enter("\"Wing 你好");
    ASSERT_TRUE(WaitReceived(*main, ServerChannel::IM, 4));
    const auto received = main->Received(ServerChannel::IM);
    // Stops before the indexing below if the count differs.
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[0], ChatBody(T_IC_CHAT_REGION, "Pilot", "hello"));
    EXPECT_EQ(received[1], ChatBody(T_IC_CHAT_MAP, "Pilot", "地图"));
    EXPECT_EQ(received[2], ChatBody(T_IC_CHAT_GUILD, "Pilot", "guild"));
    EXPECT_EQ(received[3], ChatBody(T_IC_CHAT_PTOP, "Pilot", "你好", "Wing"));
}
