// The chat menu's filters, the formation list, the guild notice and a member's rank in a running
// client against the test server's pilot: the chat-flag words, the list request, the notice and the
// rank read back from the server's log byte for byte, and the answers shown on the pages.
#include "app/ClientServerFixture.h"

#include "handlers/ServerHandlers.h"

#include "net/CommunityRecords.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "windows/hud/GameMain.h"
#include "windows/select/CharacterSelectWindow.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/CommunityWindow.h"
#include "world/MyGear.h"
#include "world/Scene.h"
#include "windows/social/SocialWindows.h"

#include <cstring>

namespace
{
// Runs a real client against the test server and checks what the chat filters, formation list,
// guild notice and rank change put on the IM connection. The test hands Run a callback that is
// called again and again; a phase counter makes it a state machine that returns early until its
// condition holds, then acts once and moves on. Messages are checked after the run, because the
// server's log holds them complete and in order. The guild is set up in the window itself, so only
// the notice and the rank travel to the server.
class CommunityControlsFlow : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        StartSampleRun();
    }
    // The IM messages of a type the server received, whole (type and body).
    std::vector<std::vector<uint8_t>> ImMessages(uint16_t type)
    {
        std::vector<std::vector<uint8_t>> messages;
        // The type is the packet's first two bytes, low byte first: 0x0C, 0x81 reads as 0x810C.
        // The size check keeps shorter packets from being indexed.
        for (const auto& packet : server->Received(ServerChannel::IM))
            if (packet.size() >= 2 && (packet[0] | (packet[1] << 8)) == type) messages.push_back(packet);
        return messages;
    }
};
} // namespace

TEST_F(CommunityControlsFlow, FiltersTheFormationListTheGuildNoticeAndARankReachTheServer)
{
    int phase = 0;
    std::string noticeShown;
    const int result = Run(
        [&](CTestApplication& app)
        {
            // A locked type of 0 means no request is waiting for its answer. From phase 2 on
            // nothing happens until then, so one step's request is finished before the next one
            // starts.
            const bool idle = app.GetHandlers().Requests().GetRequestLock().lockedType == 0;
            CCommunityWindow* community = CSocialWindows::Bound() ? CSocialWindows::Bound()->GetCommunityWindow() : nullptr;
            CChatWindow* chat = CSocialWindows::Bound() ? CSocialWindows::Bound()->GetChatWindow() : nullptr;
            if (phase > 1 && !idle) return;
            switch (phase)
            {
            case 0:
                if (!StartSelectedPilot(app)) return;
                phase = 1;
                return;
            case 1:
                // Later phases use both window pointers without asking again, so this phase holds
                // the run until both exist.
                if (!FieldSettled(app) || !community ||
                    !chat)
                    return;
                // The formation filter off, then the war filter off.
                chat->ToggleFilter(7);
                chat->ToggleFilter(3);
                community->Show(1, CCommunityWindow::PAGE_FORMATION);
                phase = 2;
                return;
            case 2:
            {
                // The rows come from the server's answer to the request that opening the formation
                // page sent, so two of them show the answer has been handled.
                if (community->m_FormationWindow.GetEntryCount() < 2) return;
                // A guild held with the own pilot as its commander writes the notice.
                GUILD_INFO_RECORD info{};
                std::strcpy(info.GuildName, "Flow");
                info.GuildUniqueNumber = 9;
                info.MaxMemberCount = 40;
                CGuildWindow& guild = community->m_GuildWindow;
                guild.SetGuildInfo(&info, 1);
                GUILD_MEMBER_RECORD own{};
                std::strcpy(own.CharacterName, g_pMyGear->Pilot().Record().CharacterName);
                own.CharacterUniqueNumber = g_pMyGear->Pilot().CharacterUniqueNumber();
                own.GuildRank = 1;
                own.State = 1;
                // The second argument is the own pilot's number for both members. Here it equals
                // the record's number, which marks this member as the player; for the wingman, 78,
                // it differs.
                guild.AddMember(own, own.CharacterUniqueNumber);
                GUILD_MEMBER_RECORD wingman{};
                std::strcpy(wingman.CharacterName, "Wingman");
                wingman.CharacterUniqueNumber = 78;
                wingman.GuildRank = 3;
                guild.AddMember(wingman, own.CharacterUniqueNumber);
                guild.SetNotice("Fly at eight");
                community->SelectTab(CCommunityWindow::PAGE_GUILD);
                guild.SaveNotice();
                phase = 3;
                return;
            }
            case 3:
                if (ImMessages(T_IC_GUILD_NOTICE_WRITE).empty() || community->m_GuildWindow.GetNotice().empty()) return;
                // Copied while the client still runs, since the window is reached only from inside
                // the callback.
                noticeShown = community->m_GuildWindow.GetNotice();
                // The commander gives the wingman a free rank.
                community->m_GuildWindow.SendSetRank(5, 78);
                phase = 4;
                return;
            case 4:
                if (ImMessages(T_IC_GUILD_SET_RANK).empty()) return;
                phase = 5;
                return;
            default:
                Close(app);
            }
        });
    std::string log;
    for (const auto& line : server->Log()) log += line + "\n";
    // On a timeout the phase names the step that never finished, and stopping here spares the
    // comparisons a half-done run.
    ASSERT_FALSE(timedOut) << "phase " << phase << "\n" << log;
    EXPECT_EQ(result, 0);

    // Each message carries the whole flag word, not just the change: 0xFFDF after the first
    // toggle, 0xFEDF after the second, which keeps the first filter off. The filter's number is
    // not its bit: 7 clears bit 5 and 3 clears bit 8.
    EXPECT_EQ(ImMessages(T_IC_CHAT_CHANGE_CHAT_FLAG),
              (std::vector<std::vector<uint8_t>>{{0x0C, 0x81, 0xDF, 0xFF}, {0x0C, 0x81, 0xDF, 0xFE}}));
    EXPECT_EQ(ImMessages(T_IC_PARTY_LIST_INFO),
              (std::vector<std::vector<uint8_t>>{orv::ByteWriter().write(T_IC_PARTY_LIST_INFO).pad(8).bytes()}));
    // Comparing the whole list also proves that exactly one notice was sent, its text filling a
    // fixed field of 512 bytes whatever its length.
    std::vector<uint8_t> notice = orv::ByteWriter().write(T_IC_GUILD_NOTICE_WRITE).writeFixedString("Fly at eight", 512).bytes();
    EXPECT_EQ(ImMessages(T_IC_GUILD_NOTICE_WRITE), std::vector<std::vector<uint8_t>>{notice});
    EXPECT_EQ(noticeShown, "Fly at eight");
    EXPECT_EQ(ImMessages(T_IC_GUILD_SET_RANK),
              std::vector<std::vector<uint8_t>>{orv::ByteWriter().write(T_IC_GUILD_SET_RANK).write(uint32_t{78}).write(uint32_t{5}).bytes()});
}
