// Guild messages with bodies built here: bans and leaves of the own pilot and of others, rank
// changes of unknown members, and the changes that need a held guild record.
#include "DispatchedMessage.h"
#include "HandlerFixture.h"

#include "app/ClientApplication.h"
#include "handlers/GuildHandlers.h"
#include "handlers/GuildWarHandlers.h"
#include "handlers/ServerHandlers.h"
#include "net/CommunityRecords.h"
#include "net/MessageTypes.h"
#include "interface/Interface.h"
#include "windows/social/CommunityWindow.h"
#include "windows/social/FakeChatHost.h"
#include "world/OtherGear.h"
#include "support/OtherCraftEntry.h"

#include <cstring>

namespace
{
// Feeds guild and guild war messages to the handlers and checks what they leave in the guild page,
// the own pilot's record, the state flags of craft and the chat. The fixture puts a real guild
// window where the handlers look for the page, so a test can hold a guild, send a message and read
// the result back. Some tests call a handler directly, others go through DispatchIM with a message
// type. Taking the chat lines also removes them, so each check sees what was said since the last
// take.
constexpr uint32_t kOtherNumber = 200;

class GuildMessages : public HandlerTest
{
protected:
    // The base goes first: it makes the application, the fake windows and, if there is none yet,
    // the own craft, all of which the lines after it use.
    void SetUp() override
    {
        HandlerTest::SetUp();
        if (!g_pInterface) userInterface = std::make_unique<CInterface>();
        windows->social.guildWindowFace = &guild;
        g_pMyGear->Pilot().Record().CharacterUniqueNumber = kOwnNumber;
        g_pMyGear->Pilot().Record().GuildUniqueNumber = 0x55;
        std::strcpy(g_pMyGear->Pilot().Record().GuildName, "雄鹰");
        // Throws away whatever was said during the setup, so the first check of a test sees its
        // own lines alone.
        TakeChat();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, while the application and the windows still
        // exist.
        userInterface.reset();
        HandlerTest::TearDown();
    }
    CGuildWindow& Guild() { return guild; }
    // The guild "雄鹰" held with the own pilot and another member.
    void HoldGuild()
    {
        GUILD_INFO_RECORD info{};
        std::strcpy(info.GuildName, "雄鹰");
        info.GuildUniqueNumber = 0x55;
        Guild().SetGuildInfo(&info, 1);
        // Both members have rank 0 from the zeroed record. The own number goes along with each, so
        // that the page can tell the own pilot's record from the others.
        for (auto [name, number] : {std::pair{"飞行员", kOwnNumber}, std::pair{"僚机", kOtherNumber}})
        {
            GUILD_MEMBER_RECORD member{};
            std::strcpy(member.CharacterName, name);
            member.CharacterUniqueNumber = number;
            Guild().AddMember(member, kOwnNumber);
        }
    }
    std::vector<std::string> TakeChat() { return TakeChatTexts(); }
    static std::vector<uint8_t> Number(uint32_t number, int extra = 0)
    {
        orv::ByteWriter body;
        body.write(number).pad(static_cast<size_t>(extra));
        return body.release();
    }

    // Stays empty when an interface already existed at SetUp; that one is then left alone at the
    // end.
    std::unique_ptr<CInterface> userInterface;
    // The fake windows point to this member. The base TearDown drops them before the fixture's
    // members are destroyed, so the pointer does not outlive its target.
    CGuildWindow guild; // keeps the guild and its members, as the guild page does
};
} // namespace

TEST_F(GuildMessages, BansAndLeavesDropTheWholePageOnlyForTheOwnPilot)
{
    HoldGuild();
    app->GetHandlers().Guild().IMSocketGuildBanMemberOK(Number(kOtherNumber));
    ASSERT_NE(Guild().GetGuildInfo(), nullptr);
    // Two members were held and one was banned, so the own pilot remains and the guild with him.
    EXPECT_EQ(Guild().Members().size(), 1u);
    EXPECT_EQ(TakeChat(), std::vector<std::string>{"'僚机'已逐出飞行军团"});

    // The same message with the own number takes another path: page, guild number and guild name
    // are all cleared, and the line speaks to the pilot without naming him.
    app->GetHandlers().Guild().IMSocketGuildBanMemberOK(Number(kOwnNumber));
    EXPECT_EQ(Guild().GetGuildInfo(), nullptr);
    EXPECT_TRUE(Guild().Members().empty());
    EXPECT_EQ(g_pMyGear->Pilot().GuildUniqueNumber(), 0u);
    EXPECT_STREQ(g_pMyGear->Pilot().Record().GuildName, "");
    EXPECT_EQ(TakeChat(), std::vector<std::string>{"已被飞行军团逐出"});

    // The ban emptied the page, so the guild must be held again for the leave to find a member and
    // his name.
    HoldGuild();
    app->GetHandlers().Guild().IMSocketGuildLeaveOK(Number(kOwnNumber));
    EXPECT_EQ(Guild().GetGuildInfo(), nullptr);
    EXPECT_EQ(TakeChat(), std::vector<std::string>{"'飞行员'已退出飞行军团"}) << "the name is looked up first";
}

TEST_F(GuildMessages, TheDissolvedGuildsCommanderKeepsHisRankUntilANewGuildBringsOne)
{
    HoldGuild();
    // Set by hand because HoldGuild gives the own pilot rank 0. With 1 in place, a dissolution
    // that reset the rank would show.
    Guild().SetOwnRank(1);
    app->GetHandlers().Guild().IMSocketGuildDismemberOK({});
    EXPECT_EQ(Guild().GetGuildInfo(), nullptr);
    EXPECT_TRUE(Guild().Members().empty());
    EXPECT_EQ(Guild().GetOwnRank(), 1);
    HoldGuild();
    EXPECT_EQ(Guild().GetOwnRank(), 0) << "the own member record of the new guild";
}

// A member coming online while the commander runs the guild call is told to the call, written
// whole through the guild page; the commander's own state tells it nothing.
TEST_F(GuildMessages, AMemberComingOnlineJoinsTheCommandersGuildCallButTheCommanderDoesNot)
{
    CFakeChatHost host;
    // Must equal the number given to AddMember below, so that host and page agree on who the own
    // pilot is.
    host.own.CharacterUniqueNumber = kOwnNumber;
    CGuildWindow calling(&host);
    windows->social.guildWindowFace = &calling;
    GUILD_INFO_RECORD info{};
    info.GuildUniqueNumber = 0x55;
    calling.SetGuildInfo(&info, 1);
    // The own pilot gets rank 1 and the other member rank 0, which makes the own pilot the
    // commander.
    for (auto [number, rank] : {std::pair{kOwnNumber, 1}, std::pair{kOtherNumber, 0}})
    {
        GUILD_MEMBER_RECORD member{};
        member.CharacterUniqueNumber = number;
        member.GuildRank = static_cast<uint8_t>(rank);
        calling.AddMember(member, kOwnNumber);
    }
    // The call has to be running before the state messages arrive, as it is the running call that
    // a member coming online is told to.
    calling.SetVoiceCall(1);
    // Both numbers get the same message, the own one first, so the single message expected below
    // must stem from the other member.
    for (uint32_t number : {kOwnNumber, kOtherNumber})
    {
        orv::ByteWriter state;
        state.write(number).write(uint8_t{1}).pad(3);
        DispatchIM(app->GetHandlers(), T_IC_GUILD_SET_MEMBER_STATE, state.release());
    }
    std::vector<SENT_MESSAGE> written;
    for (const SENT_MESSAGE& message : host.sent)
        if (message.how == "im-raw") written.push_back(message);
    // Equal sizes mean that everything the host recorded was of the raw kind.
    ASSERT_EQ(host.sent.size(), written.size()) << "the voice message is written, never sent";
    ASSERT_EQ(written.size(), 1u);
    // The last four bytes are the member's number, low byte first. 200 fits into one byte, so the
    // other three are zero; a number above 255 would need them and could not stand in this list as
    // it is.
    EXPECT_EQ(written[0].bytes, (std::vector<uint8_t>{0x83, 0xD0, 0, 0, 0, 0, kOtherNumber, 0, 0, 0}));
}

TEST_F(GuildMessages, ChangesWithoutAHeldRecordOrMemberWriteOnlyTheirLines)
{
    // Unknown member: no rank, no line.
    HoldGuild();
    orv::ByteWriter rank;
    // HoldGuild's members are the own pilot and number 200, so 999 matches nobody.
    rank.write(uint32_t{999}).write(uint8_t{2}).pad(3);
    app->GetHandlers().Guild().IMSocketGuildSetRankOK(rank.bytes());
    EXPECT_TRUE(TakeChat().empty());

    // From here on no guild is held. The next two handlers must manage without a record, still
    // write their lines and not bring a record into being.
    Guild().SetGuildInfo(nullptr, 0);
    app->GetHandlers().Guild().IMSocketGuildCancelDismemberOK(std::vector<uint8_t>{0});
    orv::ByteWriter name;
    name.writeFixedString("新名", 30);
    app->GetHandlers().Guild().IMSocketGuildChangeGuildNameOK(name.bytes());
    EXPECT_EQ(Guild().GetGuildInfo(), nullptr);
    EXPECT_EQ(TakeChat(), (std::vector<std::string>{"取消解散飞行军团", "飞行军团名字已更名为 '新名'"}));

    // A war ends without a held record: no line, but the war state bit goes.
    g_pMyGear->SetStateFlag(UNIT_FLAG_GUILD_WAR, 1);
    orv::ByteWriter end;
    end.write(uint16_t{0}).writeFixedString("敌人", 30);
    app->GetHandlers().GuildWar().IMSocketGuildEndWar(end.bytes());
    EXPECT_TRUE(TakeChat().empty());
    // The own craft's war flag must not depend on the held record, or it would stay on after the
    // war.
    EXPECT_EQ(g_pMyGear->TestStateFlag(UNIT_FLAG_GUILD_WAR), 0);
}

TEST_F(GuildMessages, ANameThatFillsItsWholeFieldIsKeptWholeAndNoMore)
{
    HoldGuild();
    GUILD_INFO_RECORD* held = Guild().GetGuildInfo();
    ASSERT_NE(held, nullptr);
    // Fills the bytes behind the name with a known value. A closing zero written after 30 letters
    // would land on the first of them and show up below.
    std::memset(held->Unused30, 0x7E, sizeof(held->Unused30));
    held->GuildUniqueNumber = 0x55;
    const std::string full = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"; // 30 bytes, no room for a zero
    orv::ByteWriter body;
    // Written as raw bytes, so the body holds exactly the 30 letters and no zero that could end
    // the name early.
    body.writeBytes(full.data(), full.size());
    DispatchIM(app->GetHandlers(), T_IC_GUILD_CHANGE_GUILD_NAME_OK, body.release());

    // The record is fetched again, as the handler may have put another in its place.
    held = Guild().GetGuildInfo();
    ASSERT_NE(held, nullptr);
    // The length is bounded by the field, since a name that fills it has no zero to stop at.
    EXPECT_EQ(std::string(held->GuildName, strnlen(held->GuildName, sizeof(held->GuildName))), full);
    EXPECT_EQ(held->Unused30[0], 0x7E) << "nothing written past the field";
    EXPECT_EQ(held->GuildUniqueNumber, 0x55u);
    EXPECT_EQ(TakeChat(), std::vector<std::string>{"飞行军团名字已更名为 '" + full + "'"});
}

// A member's name that fills its field and ends on a GBK lead byte is cut before that byte: the
// line never pairs it with the quote behind the name.
TEST_F(GuildMessages, AFullMemberNameEndsOnAWholeCharacterInItsLine)
{
    HoldGuild();
    GUILD_MEMBER_RECORD member{};
    // Nineteen letters and the byte 0xB0 make 20 bytes. They are copied with memcpy because strcpy
    // would write a closing zero as a 21st.
    std::memcpy(member.CharacterName, "AAAAAAAAAAAAAAAAAAA\xB0", 20);
    member.CharacterUniqueNumber = 300;
    Guild().AddMember(member, kOwnNumber);
    orv::ByteWriter rank;
    rank.write(uint32_t{300}).write(uint8_t{2}).pad(3);
    DispatchIM(app->GetHandlers(), T_IC_GUILD_SET_RANK_OK, rank.release());
    const std::vector<std::string> lines = TakeChat();
    ASSERT_EQ(lines.size(), 1u);
    // Nineteen letters must be followed at once by the closing quote, with 0xB0 gone. The rank's
    // title behind it is left open.
    EXPECT_TRUE(lines[0].starts_with("'AAAAAAAAAAAAAAAAAAA'的军团阶级已变更为 '")) << lines[0];
}

TEST_F(GuildMessages, ACraftOfTheEnemyGuildComingIntoViewDuringTheWarIsMarked)
{
    HoldGuild();
    g_pMyGear->SetStateFlag(UNIT_FLAG_GUILD_WAR, 1);
    orv::ByteWriter war;
    // The second number is the enemy guild, the one whose craft gets the mark.
    war.write(uint32_t{1}).write(uint32_t{0x77});
    app->GetHandlers().GuildWar().FieldSocketGuildGetWarInfoOK(war.bytes());
    // One value serves as client index, character number and guild number, which keeps the two
    // craft apart. Inside the loop the name hides the fixture's guild window.
    for (const uint32_t guild : {0x78u, 0x77u})
    {
        OTHER_GEAR_RECORD record{};
        record.ClientIndex = static_cast<uint16_t>(guild);
        record.CharacterUniqueNumber = guild;
        record.GuildUniqueNumber = guild;
        // Both craft share the own pilot's influence, so the guild number is what decides the
        // mark.
        record.InfluenceType = g_pMyGear->Pilot().InfluenceType();
        // The buffer has the full size of the message, but the record fills just its front; the
        // rest stays zero.
        std::vector<uint8_t> bytes(OTHER_INFO_RECORD_SIZE);
        std::memcpy(bytes.data(), &record, OTHER_INFO_KEPT_SIZE);
        COtherGear* craft = EnterOtherCraft(bytes.data(), bytes.size());
        ASSERT_NE(craft, nullptr);
        EXPECT_EQ(craft->TestStateFlag(UNIT_FLAG_GUILD_WAR), guild == 0x77 ? 1 : 0) << guild;
    }
    // The own craft may be one that existed before this fixture, so the flag is taken back lest it
    // reach the next test.
    g_pMyGear->SetStateFlag(UNIT_FLAG_GUILD_WAR, 0);
}

// The reverse order of the test above: the craft are in view first, so the war message has to go
// through those already there.
TEST_F(GuildMessages, TheWarMarksTheEnemyGuildsCraftInViewUntilItEnds)
{
    HoldGuild();
    std::vector<COtherGear*> crafts;
    for (const uint32_t guild : {0x77u, 0x78u, 0x77u})
    {
        OTHER_GEAR_RECORD record{};
        // Gives 0x100, 0x101 and 0x102. Two craft belong to guild 0x77, so the guild number could
        // not serve as the index here.
        record.ClientIndex = static_cast<uint16_t>(0x100 + crafts.size());
        record.CharacterUniqueNumber = record.ClientIndex;
        record.GuildUniqueNumber = guild;
        record.InfluenceType = g_pMyGear->Pilot().InfluenceType();
        std::vector<uint8_t> bytes(OTHER_INFO_RECORD_SIZE);
        std::memcpy(bytes.data(), &record, OTHER_INFO_KEPT_SIZE);
        crafts.push_back(EnterOtherCraft(bytes.data(), bytes.size()));
        ASSERT_NE(crafts.back(), nullptr);
    }
    orv::ByteWriter war;
    war.write(uint32_t{1}).write(uint32_t{0x77});
    app->GetHandlers().GuildWar().FieldSocketGuildGetWarInfoOK(war.bytes());
    EXPECT_EQ((std::vector<int>{crafts[0]->TestStateFlag(UNIT_FLAG_GUILD_WAR) != 0, crafts[1]->TestStateFlag(UNIT_FLAG_GUILD_WAR) != 0,
                                crafts[2]->TestStateFlag(UNIT_FLAG_GUILD_WAR) != 0}),
              (std::vector<int>{1, 0, 1}));
    orv::ByteWriter end;
    // The end message carries the enemy's name and no guild number, yet the marks on both craft of
    // 0x77 must go.
    end.write(uint16_t{0}).writeFixedString("敌人", 30);
    app->GetHandlers().GuildWar().IMSocketGuildEndWar(end.bytes());
    for (const COtherGear* craft : crafts) EXPECT_EQ(craft->TestStateFlag(UNIT_FLAG_GUILD_WAR), 0);
}
