// The "/NetCheck" command of a privileged pilot, typed into the chat window with the client's own
// host, reaching the network check and the scripted test server: only a plain count from 1 to 100
// starts the check.
#include "windows/city/CityFixture.h"

#include "platform/Keys.h"
#include "windows/social/ChatWindow.h"

namespace
{
class NetworkCheckCommand : public CityTest
{
protected:
    void SetUp() override
    {
        CityTest::SetUp();
        app.SetFieldSocketManager(&field);
        gear.Pilot().Record().Race = 0x80; // an operator
    }
    void TearDown() override
    {
        app.SetFieldSocketManager(nullptr);
        CityTest::TearDown();
    }
    void TypeCommand(const std::string& line)
    {
        chat.WndProc(WM_KEYDOWN, VK_RETURN, 0);
        for (unsigned char c : line) chat.WndProc(WM_CHAR, c, 0);
        chat.WndProc(WM_KEYDOWN, VK_RETURN, 0);
    }

    CChatWindow chat{nullptr};
};
} // namespace

TEST_F(NetworkCheckCommand, OnlyAPlainCountFromOneToAHundredStartsTheCheck)
{
    using box_bytes::U32;
    const std::vector<Bytes> firstRequest{Message(T_FC_CONNECT_NETWORK_CHECK, box_bytes::Cat({U32(0), U32(0)}))};
    const struct
    {
        const char* line;
        bool starts;
    } cases[] = {{"/NetCheck 100", true}, {"/NetCheck 1", true}, {"/NetCheck 1a", false},
                 {"/NetCheck 5 7", false}, {"/NetCheck 101", false}, {"/NetCheck 0", false},
                 {"/NetCheck", false}};
    for (const auto& c : cases)
    {
        TypeCommand(c.line);
        EXPECT_EQ(SentBeforeKeepAlive(), c.starts ? firstRequest : std::vector<Bytes>{}) << c.line;
    }
}
