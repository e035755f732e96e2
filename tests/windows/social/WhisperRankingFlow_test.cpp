// A running client against the test server's login flow: a whisper from another pilot opens a
// bar, the pilot opens it and whispers back, and the world ranking opens, asks for the services,
// and shows the second page of the level table; the requests are read back from the server.
#include "app/ClientServerFixture.h"

#include "data/WorldRankManager.h"
#include "faces/WindowServices.h"
#include "handlers/ServerHandlers.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/Keys.h"
#include "windows/hud/GameMain.h"
#include "windows/select/CharacterSelectWindow.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/RankingWindow.h"
#include "windows/social/WhisperWindow.h"
#include "windows/social/SocialWindows.h"

#include <cstring>

namespace
{
class WhisperRankingFlow : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        StartSampleRun();
    }
    // The IM messages of a type the server received, bodies only.
    std::vector<std::vector<uint8_t>> IMBodies(uint16_t type)
    {
        std::vector<std::vector<uint8_t>> bodies;
        for (const auto& packet : server->Received(ServerChannel::IM))
            if (packet.size() >= 2 && (packet[0] | (packet[1] << 8)) == type)
                bodies.emplace_back(packet.begin() + 2, packet.end());
        return bodies;
    }
    static void Click(CTestApplication& app, int x, int y)
    {
        PostMessage(app.GetWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        PostMessage(app.GetWindow(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
};

// A whisper as the IM server relays it: sender, receiver, a spare byte, the length and the text.
std::vector<uint8_t> WhisperMessage(const char* sender, const char* receiver, const std::string& text)
{
    orv::ByteWriter message;
    message.write(uint16_t{T_IC_CHAT_PTOP}).writeFixedString(sender, 20).writeFixedString(receiver, 20);
    message.write(uint8_t{0}).write(static_cast<uint8_t>(text.size() + 1));
    message.writeBytes(text.data(), text.size()).write(uint8_t{0});
    return message.release();
}

std::vector<uint8_t> LevelPage(uint8_t firstRank, int count)
{
    orv::ByteWriter message;
    message.write(uint16_t{T_FC_INFO_WRK_GET_LEVEL_RANKER_LIST_OK}).write(firstRank).write(static_cast<uint8_t>(count));
    for (int i = 0; i < count; ++i)
    {
        WRK_RANKER_ENTRY entry{};
        entry.ServiceUID = 7;
        entry.UnitKind = 16;
        std::snprintf(entry.CharacterName, sizeof(entry.CharacterName), "Ace%d", firstRank + i);
        std::strcpy(entry.GuildName, "Wings");
        entry.InfluenceType = 2;
        entry.Level = static_cast<uint8_t>(90 - i);
        message.writeBytes(&entry, 52);
    }
    return message.release();
}

TEST_F(WhisperRankingFlow, AWhisperIsAnsweredAndTheRankingShowsItsSecondPage)
{
    int phase = 0;
    int waited = 0;
    std::string ownName;
    std::string shownLine;
    int pageRows = -1, shownPage = -1;
    Run(
        [&](CTestApplication& app)
        {
            const CCharacterSelectWindow* select = g_pCharacterSelectWindow;
            CWorldRankManager* ranks = GetAppWorldRankManager();
            CChatWindow* chat = CSocialWindows::Bound() ? CSocialWindows::Bound()->GetChatWindow() : nullptr;
            CRankingWindow* ranking = CSocialWindows::Bound() ? CSocialWindows::Bound()->GetRankingWindow() : nullptr;
            switch (phase)
            {
            case 0: // the world ranking is offered on this server; the front pilot starts
                if (app.GetGameState() != GAME_STATE_SELECT || !select ||
                    select->GetSelectedRecord().CharacterUniqueNumber == 0 || app.GetScreenFadeAlpha() > 0.0f)
                    break;
                if (ranks) ranks->SetAvailable(1);
                PostMessage(app.GetWindow(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(512, 384));
                phase = 1;
                break;
            case 1: // in the field: another pilot whispers
                if (app.GetGameState() != GAME_STATE_FIELD || !chat ||
                    app.GetHandlers().Requests().GetRequestLock().lockedType != 0)
                    break;
                ownName = g_pMyGear->Pilot().Record().CharacterName;
                server->SendPacket(ServerChannel::IM, WhisperMessage("Wingman", ownName.c_str(), "hello"));
                phase = 2;
                break;
            case 2: // its bar, once drawn at the top of the column: a press opens it
                if (chat->GetWhisperCount() != 1 || ++waited < 2) break;
                waited = 0;
                Click(app, 1024 - 304 + 20, 21 + 8);
                phase = 3;
                break;
            case 3: // the window is open; a press on its input strip gives the line the keys
            {
                const CWhisperWindow& whisper = chat->GetWhisper(0);
                if (!whisper.m_bOpen) break;
                const MESSAGE_FRAME_RECT frame = whisper.GetRect();
                Click(app, frame.x + 50, frame.y + frame.height - 15);
                phase = 4;
                break;
            }
            case 4: // the reply typed and entered
            {
                CWhisperWindow& whisper = chat->GetWhisper(0);
                if (!whisper.m_bInputActive) break;
                for (char c : std::string("roger")) chat->DispatchFloatingInput(WM_CHAR, static_cast<unsigned char>(c), 0);
                shownLine = whisper.GetShownText();
                chat->DispatchFloatingInput(WM_KEYDOWN, VK_RETURN, 0);
                phase = 5;
                break;
            }
            case 5: // the ranking opens and asks for the services first
                if (IMBodies(T_IC_CHAT_PTOP).empty() || !ranking) break;
                ranking->Show(1);
                phase = 6;
                break;
            case 6:
                if (Bodies(T_FC_INFO_WRK_GET_SERVICE_INFO).empty()) break;
                {
                    orv::ByteWriter service, done;
                    service.write(uint16_t{T_FC_INFO_WRK_GET_SERVICE_INFO_OK}).write(uint32_t{7});
                    service.writeFixedString("Sky", 20).write(uint32_t{0});
                    done.write(uint16_t{T_FC_INFO_WRK_GET_SERVICE_INFO_OK_DONE});
                    server->SendPacket(ServerChannel::Field, service.release());
                    server->SendPacket(ServerChannel::Field, done.release());
                }
                phase = 7;
                break;
            case 7: // the scope-1 tables asked for; the pilot picks page 2 of the level table
            {
                if (Bodies(T_FC_INFO_WRK_GET_RANKER_LIST).size() < 3) break;
                if (++waited < 12) break; // past the 300 ms between requests
                int x = 0, y = 0;
                ranking->GetPosition(x, y);
                Click(app, x + 313 + 30 + 5, y + 605);
                phase = 8;
                break;
            }
            case 8:
                if (Bodies(T_FC_INFO_WRK_GET_RANKER_LIST).size() < 4) break;
                server->SendPacket(ServerChannel::Field, LevelPage(11, 4));
                phase = 9;
                break;
            case 9:
                if (!ranks || ranks->GetRankerCount(0, WRK_KIND_LEVEL, 0, 1) < 4) break;
                pageRows = ranks->GetRankerCount(0, WRK_KIND_LEVEL, 0, 1);
                shownPage = ranking->GetPage();
                phase = 10;
                Close(app);
                break;
            default: break;
            }
            orv::AdvanceClock(33);
        });
    ASSERT_FALSE(timedOut) << "stopped in phase " << phase;
    EXPECT_EQ(shownLine, "roger");
    // The reply: own name, the peer, a spare byte, the length with the terminator and the text.
    const auto replies = IMBodies(T_IC_CHAT_PTOP);
    ASSERT_EQ(replies.size(), 1u);
    orv::ByteWriter reply;
    reply.writeFixedString(ownName.c_str(), 20).writeFixedString("Wingman", 20).write(uint8_t{0}).write(uint8_t{6});
    reply.writeBytes("roger", 5).write(uint8_t{0});
    EXPECT_EQ(replies[0], reply.bytes());
    // The services, the three scope-1 tables, then page 2 of the level table for all craft.
    // (The city map asks for the services on entry as well; every request is bodiless.)
    const auto services = Bodies(T_FC_INFO_WRK_GET_SERVICE_INFO);
    ASSERT_FALSE(services.empty());
    for (const auto& body : services) EXPECT_TRUE(body.empty());
    const auto lists = Bodies(T_FC_INFO_WRK_GET_RANKER_LIST);
    ASSERT_EQ(lists.size(), 4u);
    for (int kind = 0; kind < 3; ++kind)
        EXPECT_EQ(lists[kind], (std::vector<uint8_t>{static_cast<uint8_t>(kind), 0, 0, 0, 0xFF, 0xFF, 0, 0, 1, 1, 10, 0}))
            << "kind " << kind;
    EXPECT_EQ(lists[3], (std::vector<uint8_t>{0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 11, 10, 0}));
    EXPECT_EQ(shownPage, 1);
    EXPECT_EQ(pageRows, 4);
}
} // namespace
