// Slash commands as a player types them into the running client, where their outcome depends on
// another part of the game: "/关闭窗口" makes the message boxes answer invitations unasked until
// "/打开窗口", and a guild battle is asked only by the commander the guild's record names.
#include "SocialWholeClient.h"

#include "data/OptionRecords.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/SocialWindows.h"
#include "world/Scene.h"

#include <algorithm>
#include <string>

namespace
{
constexpr uint16_t kCommandWingman = 0x0150; // the pilot the local server places beside the player
constexpr int kDuelQuestionBox = 33;

// Texts as the player's input method hands them over (this file's narrow literals are GBK).
std::string CommandUtf8(const char8_t* text)
{
    return std::string(reinterpret_cast<const char*>(text));
}

class ChatCommandsWholeClient : public SocialWholeClient
{
protected:
    static CChatWindow* Chat() { return CSocialWindows::Bound() ? CSocialWindows::Bound()->GetChatWindow() : nullptr; }
    static IMessageBoxes* Boxes() { return faces::Hud() ? faces::Hud()->MessageBoxes() : nullptr; }
    // The texts of the nearby-chat lines the IM server received, in order.
    std::vector<std::string> CommandRegionLines()
    {
        std::vector<std::string> texts;
        for (const std::vector<uint8_t>& body : ImBodies(T_IC_CHAT_REGION))
            if (body.size() > 21) texts.emplace_back(reinterpret_cast<const char*>(body.data()) + 21);
        return texts;
    }
    // Enter opens the line, the command is typed (`shown` is the line it makes), Enter sends it.
    std::vector<Step> EnterCommand(const char8_t* typed, const char* shown)
    {
        return {Do([this](CPictureApplication&) { hands.Press("Return"); }),
                Until([](CPictureApplication&) { return Chat()->IsInputOpen() != 0; }),
                Do([this, typed](CPictureApplication&) { hands.Type(CommandUtf8(typed)); }),
                Until([shown](CPictureApplication&) { return std::string(Chat()->GetInputCopy()) == shown; }),
                Do([this](CPictureApplication&) { hands.Press("Return"); }),
                Until([](CPictureApplication&) { return !Chat()->IsInputOpen(); })};
    }
    // The wingman asks for a duel.
    void AskDuel()
    {
        orv::ByteWriter message;
        message.write(T_FC_BATTLE_REQUEST_P2P_PK_OK).write(kCommandWingman);
        server->SendPacket(ServerChannel::Field, message.bytes());
    }
    std::vector<std::vector<uint8_t>> Sent(uint16_t type) { return Bodies(type); }
};
} // namespace

TEST_F(ChatCommandsWholeClient, CloseWindowMakesTheBoxesRefuseInvitationsUntilOpenWindow)
{
    size_t done = 0;
    bool refusingAfterClose = false, refused = false, boxWhileClosed = true, refusingAfterOpen = true;
    bool askedAfterOpen = false;
    std::vector<Step> steps = FreePointerInTheField();
    steps = Then(steps, {Until([](CPictureApplication&) { return g_pScene->m_OtherGears.contains(kCommandWingman); }),
                         // Duels may be asked, so that only the closed windows refuse one.
                         Do([](CPictureApplication&) { g_pGameOptionTable[0] = 1; })});
    steps = Then(steps, EnterCommand(u8"/关闭窗口", "/关闭窗口"));
    steps = Then(steps, {Until([this](CPictureApplication&) { return CommandRegionLines().size() == 1; }),
                         Do([&, this](CPictureApplication&)
                            {
                                refusingAfterClose = Boxes()->IsRefusingInvitations() == 1;
                                AskDuel();
                            }),
                         Within(
                             90, [this](CPictureApplication&)
                             { return !Sent(T_FC_BATTLE_REJECT_REQUEST_P2P_PK).empty(); }, refused),
                         Frames(2),
                         Do([&](CPictureApplication&)
                            {
                                boxWhileClosed = Boxes()->HasBox(kDuelQuestionBox) != 0;
                                // A box asked anyway would take the keys the next command needs.
                                Boxes()->CloseBox(kDuelQuestionBox);
                            })});
    steps = Then(steps, EnterCommand(u8"/打开窗口", "/打开窗口"));
    steps = Then(steps, {Until([this](CPictureApplication&) { return CommandRegionLines().size() == 2; }),
                         Do([&, this](CPictureApplication&)
                            {
                                refusingAfterOpen = Boxes()->IsRefusingInvitations() != 0;
                                AskDuel();
                            }),
                         Within(
                             90, [](CPictureApplication&) { return Boxes()->HasBox(kDuelQuestionBox) != 0; },
                             askedAfterOpen),
                         // An open box would take the closing of the window for its own.
                         Do([](CPictureApplication&) { Boxes()->CloseBox(kDuelQuestionBox); })});
    const int result = Play(steps, done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(CommandRegionLines(), (std::vector<std::string>{"/关闭窗口", "/打开窗口"}));
    EXPECT_TRUE(refusingAfterClose);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(boxWhileClosed) << "the duel was answered without a box";
    EXPECT_EQ(Sent(T_FC_BATTLE_REJECT_REQUEST_P2P_PK), (std::vector<std::vector<uint8_t>>{{0x50, 0x01}}));
    EXPECT_FALSE(refusingAfterOpen);
    EXPECT_TRUE(askedAfterOpen) << "with the windows open again the duel is asked";
}

// The guild page's rank is not enough: the guild's record must name the pilot as its commander.
TEST_F(ChatCommandsWholeClient, AGuildBattleIsAskedOnlyByTheCommanderTheGuildsRecordNames)
{
    size_t done = 0;
    std::vector<std::string> linesAsMember;
    size_t askedAsMember = 1;
    bool asked = false;
    const auto lines = []
    {
        std::vector<std::string> texts;
        for (size_t i = 0; i < Chat()->GetLineCount(); ++i) texts.push_back(Chat()->GetLine(i).text);
        return texts;
    };
    std::vector<Step> steps = FreePointerInTheField();
    steps = Then(steps, {Do([this](CPictureApplication&)
                            {
                                g_pGameOptionTable[2] = 1; // guild battles may be asked
                                g_pMyGear->Pilot().Record().GuildUniqueNumber = kGuildNumber;
                                SendGuild();
                            }),
                         Until([](CPictureApplication&) { return Guild().GetGuildInfo() != nullptr; })});
    steps = Then(steps, EnterCommand(u8"/军团战斗 Rival", "/军团战斗 Rival"));
    steps = Then(steps, {Frames(3), Do([&, this](CPictureApplication&)
                                       {
                                           linesAsMember = lines();
                                           askedAsMember = Sent(T_FC_REQUEST_REQUEST).size();
                                           SendGuild(g_pMyGear->Pilot().CharacterUniqueNumber());
                                       }),
                         Until([](CPictureApplication&)
                               {
                                   const GUILD_INFO_RECORD* info = Guild().GetGuildInfo();
                                   return info && info->CommanderNumber == g_pMyGear->Pilot().CharacterUniqueNumber();
                               })});
    steps = Then(steps, EnterCommand(u8"/军团战斗 Rival", "/军团战斗 Rival"));
    steps = Then(steps, {Within(
                            90, [this](CPictureApplication&) { return !Sent(T_FC_REQUEST_REQUEST).empty(); }, asked)});
    const int result = Play(steps, done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(askedAsMember, 0u);
    EXPECT_NE(std::find(linesAsMember.begin(), linesAsMember.end(), "军团战只能军团团长申请"), linesAsMember.end());
    ASSERT_TRUE(asked);
    orv::ByteWriter body;
    body.write(uint16_t{0}).writeFixedString("Rival", 20).write(uint8_t{6}).write(uint8_t{0});
    EXPECT_EQ(Sent(T_FC_REQUEST_REQUEST), std::vector<std::vector<uint8_t>>{body.bytes()});
}
