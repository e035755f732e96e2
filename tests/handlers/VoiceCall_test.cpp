// The one-to-one voice call against the stand-in voice program, a child process on the private
// channel: call, answer, hang up, a busy callee, a foreign sender ignored and the program dropped.
#include "HandlerFixture.h"

#include "net/VoiceProtocol.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "ui/Interface.h"
#include "voicestandin/VoiceStandIn.h"
#include "windows/hud/GameMain.h"

#include <csignal>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
class VoiceCallTest : public HandlerTest
{
protected:
    void SetUp() override
    {
        HandlerTest::SetUp();
        if (!g_pInterface) userInterface = std::make_unique<CInterface>();
        if (!g_pGameMain) gameMain = std::make_unique<CGameMain>();
        std::memcpy(g_pMyGear->m_Character.CharacterName, "Me", 3);
        g_pMyGear->m_Character.AccountUniqueNumber = 42;
        int ends[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            close(ends[0]);
            _exit(RunVoiceStandIn(ends[1]));
        }
        close(ends[1]);
        app->AttachVoiceProgram(ends[0]);
    }
    void TearDown() override
    {
        if (child > 0)
        {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        gameMain.reset();
        userInterface.reset();
        HandlerTest::TearDown();
    }
    // Pumps the main window's messages until the call state is the one wanted (or 2 s pass).
    bool PumpUntilState(int state)
    {
        for (int i = 0; i < 2000 && app->GetVoiceCallState() != state; ++i)
        {
            MSG msg;
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
            if (app->GetVoiceCallState() != state) usleep(1000);
        }
        return app->GetVoiceCallState() == state;
    }
    std::vector<uint8_t> Words(std::initializer_list<uint32_t> words)
    {
        orv::ByteWriter body;
        for (uint32_t word : words) body.write(word);
        return body.release();
    }

    pid_t child = -1;
    std::unique_ptr<CInterface> userInterface;
    std::unique_ptr<CGameMain> gameMain;
};
} // namespace

TEST_F(VoiceCallTest, CallAnswerHangUpAndABusyCallee)
{
    ASSERT_TRUE(PumpUntilState(0)) << "the stand-in announces itself";

    // The caller: request, the server's call number, the program's readiness, the callee's answer.
    app->RequestVoiceCall("Peer");
    EXPECT_EQ(app->GetVoiceCallState(), 1);
    EXPECT_EQ(app->IsVoiceCaller(), 1);
    app->IMSocketTypeD001(Words({7}));
    ASSERT_TRUE(PumpUntilState(3)) << "0xD010 is sent once the program is ready";
    app->IMSocketTypeD011(Words({0, 99}));
    EXPECT_EQ(app->GetVoiceCallState(), 5);
    EXPECT_EQ(g_pGameMain->m_pChatWindow->m_nVoiceMode, 1);
    app->RequestVoiceCall("Other");
    EXPECT_EQ(app->GetVoiceCallState(), 5) << "one call at a time";
    app->IMSocketTypeD012(Words({0}));
    EXPECT_EQ(app->GetVoiceCallState(), 0);
    EXPECT_EQ(g_pGameMain->m_pChatWindow->m_nVoiceMode, 0);

    // The callee: the incoming call rings with box 30; a second caller meanwhile is refused.
    orv::ByteWriter incoming;
    incoming.write(uint32_t{9}).pad(4).writeFixedString("Caller", 20);
    app->IMSocketTypeD010(incoming.release());
    ASSERT_TRUE(PumpUntilState(2));
    EXPECT_TRUE(HasGameBox(30));
    EXPECT_STREQ(app->GetVoicePeerName(), "Caller");
    orv::ByteWriter second;
    second.write(uint32_t{10}).pad(4).writeFixedString("Late", 20);
    app->IMSocketTypeD010(second.release());
    EXPECT_EQ(app->GetVoiceCallId(), 9u);
    EXPECT_STREQ(app->GetVoicePeerName(), "Caller");
    app->AnswerVoiceCall(false);
    EXPECT_EQ(app->GetVoiceCallState(), 0);
}

TEST_F(VoiceCallTest, ForeignSendersAreIgnoredAndADroppedProgramEndsTheCall)
{
    ASSERT_TRUE(PumpUntilState(0));
    // Status "call running" from anything but the channel changes nothing.
    COPYDATASTRUCT running{voice::PackVoiceData(voice::kNotifyStatus, voice::kOneToOne, 3), 0, nullptr};
    int stranger = 0;
    for (WPARAM sender : {WPARAM{0}, reinterpret_cast<WPARAM>(&stranger)})
    {
        SendMessage(orv::GetMainWindow(), WM_COPYDATA, sender, reinterpret_cast<LPARAM>(&running));
        EXPECT_EQ(app->GetVoiceCallState(), 0);
    }

    app->RequestVoiceCall("Peer");
    app->IMSocketTypeD001(Words({7}));
    ASSERT_TRUE(PumpUntilState(3));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    child = -1;
    ASSERT_TRUE(PumpUntilState(6)) << "no voice program until the next start";
    EXPECT_EQ(app->IsVoiceCaller(), 0);
    app->RequestVoiceCall("Peer");
    EXPECT_EQ(app->GetVoiceCallState(), 6);
}
