// The one-to-one voice call against the stand-in voice program, a child process on the private
// channel: call, answer, hang up, a busy callee, a foreign sender ignored and the program dropped.
#include "HandlerFixture.h"

#include "handlers/ArenaManager.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/CharacterStatusHandlers.h"
#include "handlers/ServerHandlers.h"
#include "handlers/VoiceHandlers.h"
#include "net/VoiceProtocol.h"
#include "platform/Messages.h"
#include "platform/VoiceChild.h"
#include "platform/Window.h"
#include "interface/Interface.h"
#include "voicestandin/VoiceStandIn.h"
#include "world/Formation.h"

#include <csignal>
#include <mutex>
#include <numeric>
#include <thread>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The chat window's voice mode and the guild window's own rank and call, kept as the windows keep them.
class CVoiceModeChatWindow : public CFakeChatWindow
{
public:
    void SetVoiceMode(int mode) override { voiceMode = mode; }
    int GetVoiceMode() const override { return voiceMode; }
    int voiceMode = 0;
};

class CRankKeepingGuildWindow : public CFakeGuildWindow
{
public:
    int GetOwnRank() const override { return ownRank; }
    void SetOwnRank(int rank) override { ownRank = rank; }
    void SetVoiceCall(int on) override { voiceCall = on; }
    int IsVoiceCall() const override { return voiceCall; }
    int ownRank = 0;
    int voiceCall = 0;
};

class VoiceCallTest : public HandlerTest
{
protected:
    void SetUp() override
    {
        HandlerTest::SetUp();
        if (!g_pInterface) userInterface = std::make_unique<CInterface>();
        windows->social.chatWindowFace = &chat;
        windows->social.guildWindowFace = &guild;
        std::memcpy(g_pMyGear->Pilot().Record().CharacterName, "Me", 3);
        g_pMyGear->Pilot().Record().AccountUniqueNumber = 42;
        int ends[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        int program[2] = {-1, ends[1]}; // the stand-in's channel: the client's, or the tap's
        if (tapped)
        {
            ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, program), 0);
        }
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            close(ends[0]);
            _exit(RunVoiceStandIn(program[1]));
        }
        if (tapped)
        {
            close(program[1]);
            StartTap(ends[1], program[0]);
        }
        else
            close(ends[1]);
        app->GetHandlers().Voice().AttachVoiceProgram(ends[0]);
    }
    void TearDown() override
    {
        if (child > 0)
        {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        StopTap();
        userInterface.reset();
        HandlerTest::TearDown();
    }
    // Pumps the main window's messages until the call state is the one wanted (or 2 s pass).
    bool PumpUntilState(int state)
    {
        for (int i = 0; i < 2000 && app->GetHandlers().Voice().GetVoiceCallState() != state; ++i)
        {
            MSG msg;
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
            if (app->GetHandlers().Voice().GetVoiceCallState() != state) usleep(1000);
        }
        return app->GetHandlers().Voice().GetVoiceCallState() == state;
    }
    std::vector<uint8_t> Words(std::initializer_list<uint32_t> words)
    {
        orv::ByteWriter body;
        for (uint32_t word : words) body.write(word);
        return body.release();
    }

    // A frame the stand-in received from the client.
    struct RECEIVED
    {
        uint32_t data;
        std::vector<uint8_t> payload;
    };
    // What the stand-in received so far, once at least that many frames are there (or 2 s pass).
    std::vector<RECEIVED> ReceivedByProgram(size_t count)
    {
        for (int i = 0; i < 2000; ++i)
        {
            {
                std::lock_guard lock(tapMutex);
                if (received.size() >= count) return received;
            }
            usleep(1000);
        }
        std::lock_guard lock(tapMutex);
        return received;
    }

    bool tapped = false; // set before SetUp: the stand-in's channel passes through a tap
    pid_t child = -1;
    std::unique_ptr<CInterface> userInterface;
    CVoiceModeChatWindow chat;
    CRankKeepingGuildWindow guild;

private:
    // Relays the frames both ways, keeping a copy of those the client sends.
    void StartTap(int clientSide, int programSide)
    {
        tapClient = clientSide;
        tapProgram = programSide;
        toProgram = std::thread(
            [this]
            {
                RECEIVED frame{};
                while (orv::ReadVoiceFrame(tapClient, frame.data, frame.payload))
                {
                    {
                        std::lock_guard lock(tapMutex);
                        received.push_back(frame);
                    }
                    const auto size = static_cast<uint32_t>(frame.payload.size());
                    if (!orv::WriteVoiceFrame(tapProgram, frame.data, frame.payload.data(), size)) break;
                }
            });
        toClient = std::thread(
            [this]
            {
                uint32_t data = 0;
                std::vector<uint8_t> payload;
                while (orv::ReadVoiceFrame(tapProgram, data, payload))
                    if (!orv::WriteVoiceFrame(tapClient, data, payload.data(), static_cast<uint32_t>(payload.size())))
                        break;
            });
    }
    void StopTap()
    {
        if (tapClient < 0) return;
        shutdown(tapClient, SHUT_RDWR);
        shutdown(tapProgram, SHUT_RDWR);
        toProgram.join();
        toClient.join();
        close(tapClient);
        close(tapProgram);
        tapClient = tapProgram = -1;
    }

    int tapClient = -1, tapProgram = -1;
    std::thread toProgram, toClient;
    std::mutex tapMutex;
    std::vector<RECEIVED> received;
};

class VoiceProgramTap : public VoiceCallTest
{
protected:
    VoiceProgramTap() { tapped = true; }
};
} // namespace

// The account number answer (24 bytes, cut short: nothing) has the voice program connect a
// one-to-one call to the account number at byte 20.
TEST_F(VoiceProgramTap, TheAccountNumberReachesTheVoiceProgramAsItsConnect)
{
    ASSERT_TRUE(PumpUntilState(0));
    std::vector<uint8_t> body(24);
    std::iota(body.begin(), body.end(), uint8_t{1});
    app->GetHandlers().CharacterStatus().FieldSocketCharacterGetAccountuniquenumberOK(std::span(body).first(23));
    app->GetHandlers().CharacterStatus().FieldSocketCharacterGetAccountuniquenumberOK(body);
    const std::vector<RECEIVED> frames = ReceivedByProgram(1);
    ASSERT_EQ(frames.size(), 1u) << "the cut-short answer sends nothing";
    EXPECT_EQ(frames[0].data, voice::PackVoiceData(voice::kCommandConnect, voice::kOneToOne, 0));
    EXPECT_EQ(frames[0].payload, std::vector<uint8_t>(body.begin() + 20, body.end()));
}

TEST_F(VoiceCallTest, CallAnswerHangUpAndABusyCallee)
{
    ASSERT_TRUE(PumpUntilState(0)) << "the stand-in announces itself";

    // The caller: request, the server's call number, the program's readiness, the callee's answer.
    app->GetHandlers().Voice().RequestVoiceCall("Peer");
    EXPECT_EQ(app->GetHandlers().Voice().GetVoiceCallState(), 1);
    EXPECT_EQ(app->GetHandlers().Voice().IsVoiceCaller(), 1);
    app->GetHandlers().Voice().IMSocketTypeD001(Words({7}));
    ASSERT_TRUE(PumpUntilState(3)) << "0xD010 is sent once the program is ready";
    app->GetHandlers().Voice().IMSocketTypeD011(Words({0, 99}));
    EXPECT_EQ(app->GetHandlers().Voice().GetVoiceCallState(), 5);
    EXPECT_EQ(chat.voiceMode, 1);
    app->GetHandlers().Voice().RequestVoiceCall("Other");
    EXPECT_EQ(app->GetHandlers().Voice().GetVoiceCallState(), 5) << "one call at a time";
    app->GetHandlers().Voice().IMSocketTypeD012(Words({0}));
    EXPECT_EQ(app->GetHandlers().Voice().GetVoiceCallState(), 0);
    EXPECT_EQ(chat.voiceMode, 0);

    // The callee: the incoming call rings with box 30; a second caller meanwhile is refused.
    orv::ByteWriter incoming;
    incoming.write(uint32_t{9}).pad(4).writeFixedString("Caller", 20);
    app->GetHandlers().Voice().IMSocketTypeD010(incoming.release());
    ASSERT_TRUE(PumpUntilState(2));
    EXPECT_TRUE(boxes.HasBox(30));
    EXPECT_STREQ(app->GetHandlers().Voice().GetVoicePeerName(), "Caller");
    orv::ByteWriter second;
    second.write(uint32_t{10}).pad(4).writeFixedString("Late", 20);
    app->GetHandlers().Voice().IMSocketTypeD010(second.release());
    EXPECT_EQ(app->GetHandlers().Voice().GetVoiceCallId(), 9u);
    EXPECT_STREQ(app->GetHandlers().Voice().GetVoicePeerName(), "Caller");
    boxes.ForEachBox(30, [](CMessageBox& ring) { ring.OnConfirm(1); }); // the callee refuses
    EXPECT_EQ(app->GetHandlers().Voice().GetVoiceCallState(), 0);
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
        EXPECT_EQ(app->GetHandlers().Voice().GetVoiceCallState(), 0);
    }

    app->GetHandlers().Voice().RequestVoiceCall("Peer");
    app->GetHandlers().Voice().IMSocketTypeD001(Words({7}));
    ASSERT_TRUE(PumpUntilState(3));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    child = -1;
    ASSERT_TRUE(PumpUntilState(6)) << "no voice program until the next start";
    EXPECT_EQ(app->GetHandlers().Voice().IsVoiceCaller(), 0);
    app->GetHandlers().Voice().RequestVoiceCall("Peer");
    EXPECT_EQ(app->GetHandlers().Voice().GetVoiceCallState(), 6);
}

TEST_F(VoiceCallTest, ChatCommandsAskOpenAndEndByTheCallStateAndTheOwnRank)
{
    ASSERT_TRUE(PumpUntilState(0));
    using Command = CVoiceHandlers::VOICE_CHAT_COMMAND;
    if (!g_pMyGear->GetFormation()) g_pMyGear->SetFormation(std::make_unique<CFormation>());
    CFormation& formation = *g_pMyGear->GetFormation();
    const uint64_t formationNumber = 0x0000000600000005ull; // led by the own pilot
    formation.OnCreateOk(std::span(reinterpret_cast<const uint8_t*>(&formationNumber), sizeof(formationNumber)));
    auto lines = [&] { return TakeChatTexts(); };
    lines();

    // In the arena every command only says so.
    app->GetHandlers().ArenaSwitch().GetArenaManager()->SetState(ARENA_STATE_PLAYING);
    app->GetHandlers().Voice().RunVoiceChatCommand(Command::VOICE_COMMAND_FORMATION_CALL);
    app->GetHandlers().Voice().RunVoiceChatCommand(Command::VOICE_COMMAND_CALL, "Peer");
    EXPECT_EQ(lines(), (std::vector<std::string>{"无法在阿雷纳使用。", "无法在阿雷纳使用。"}));
    EXPECT_EQ(app->GetHandlers().Voice().GetVoiceCallState(), 0);
    app->GetHandlers().ArenaSwitch().GetArenaManager()->SetState(ARENA_STATE_NONE);

    // An officer may not open the guild call; the formation master is asked first.
    guild.ownRank = 2;
    app->GetHandlers().Voice().RunVoiceChatCommand(Command::VOICE_COMMAND_GUILD_CALL);
    EXPECT_EQ(lines(), std::vector<std::string>{"正在通话中"});
    EXPECT_FALSE(boxes.HasBox(54));
    app->GetHandlers().Voice().RunVoiceChatCommand(Command::VOICE_COMMAND_FORMATION_CALL);
    EXPECT_TRUE(boxes.HasBox(51));
    EXPECT_EQ(app->GetHandlers().Voice().GetVoiceCallState(), 1);
    EXPECT_EQ(app->GetHandlers().Voice().IsVoiceCaller(), 1);
    app->GetHandlers().Voice().RunVoiceChatCommand(Command::VOICE_COMMAND_FORMATION_CALL);
    EXPECT_EQ(lines(), std::vector<std::string>{"正在通话中"}) << "one call at a time";

    // A running guild call: "/结束通话" leaves it alone; the master's "/结束军团通话" ends it.
    app->GetHandlers().Voice().SetVoiceCall(5, 0);
    guild.SetVoiceCall(1);
    guild.ownRank = 1;
    app->GetHandlers().Voice().RunVoiceChatCommand(Command::VOICE_COMMAND_END_CALL);
    EXPECT_EQ(app->GetHandlers().Voice().GetVoiceCallState(), 5);
    app->GetHandlers().Voice().RunVoiceChatCommand(Command::VOICE_COMMAND_END_FORMATION_CALL);
    EXPECT_EQ(app->GetHandlers().Voice().GetVoiceCallState(), 5) << "no formation call runs";
    app->GetHandlers().Voice().RunVoiceChatCommand(Command::VOICE_COMMAND_END_GUILD_CALL);
    EXPECT_EQ(app->GetHandlers().Voice().GetVoiceCallState(), 0);
    EXPECT_EQ(guild.IsVoiceCall(), 0);
    EXPECT_EQ(lines(), std::vector<std::string>{"结束军团通话"});

    // A one-to-one call ends with "/结束通话"; before the voice program is there nothing is asked.
    app->GetHandlers().Voice().SetVoiceCall(5, 1);
    app->GetHandlers().Voice().RunVoiceChatCommand(Command::VOICE_COMMAND_END_CALL);
    EXPECT_EQ(app->GetHandlers().Voice().GetVoiceCallState(), 0);
    EXPECT_EQ(app->GetHandlers().Voice().IsVoiceCaller(), 0);
    app->GetHandlers().Voice().SetVoiceCall(6, 0);
    app->GetHandlers().Voice().RunVoiceChatCommand(Command::VOICE_COMMAND_GUILD_CALL);
    EXPECT_EQ(lines(), std::vector<std::string>{"无法通信状态"});
    boxes.CloseBox(51);
}
