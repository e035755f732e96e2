// The guild applicant window: the applicants before the guild's introduction, accepting and
// refusing with their exact bodies, and the applicant's own introduction asked for on a click.
#include "CommunityPageFixture.h"

#include "net/MessageTypes.h"
#include "platform/Cursor.h"
#include "platform/Keys.h"
#include "support/WindowScreenApp.h"
#include "ui/EditBox.h"
#include "ui/MultiLineEditBox.h"

namespace
{
// The default kind 0x10 and level 12 are what the first test reads back as "M" and "12", so
// changing them changes its expectations.
GUILD_APPLICANT GuildApplicantTestEntry(uint32_t number, std::string name, uint8_t unitKind = 0x10, uint32_t level = 12)
{
    GUILD_APPLICANT applicant;
    applicant.CharacterNumber = number;
    applicant.Name = std::move(name);
    applicant.UnitKind = unitKind;
    applicant.Level = level;
    return applicant;
}

// The reference names a window inside the base fixture's community window. The base is built
// first, so it is valid for the whole test.
class GuildApplicantWindowTest : public CommunityPageTest
{
protected:
    CGuildApplicantWindow& applicants = community.m_GuildApplicantWindow;
};
} // namespace

TEST_F(GuildApplicantWindowTest, ApplicantsComeFirstThenTheIntroductionAndAClickAsksForTheApplicantsOwn)
{
    community.ToggleGuildApplicants();
    // Opening the window is enough to ask for the applicants.
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].type, T_IC_GUILD_GET_APPLICANT);
    community.m_GuildRecruitPages.AddApplicant(GuildApplicantTestEntry(5, "Ace"));
    // An added applicant does not trigger the request for the introduction; that goes out only
    // with the call below.
    EXPECT_TRUE(Sent(T_IC_GUILD_GET_INTRODUCTION).empty());
    community.m_GuildRecruitPages.SendGetIntroduction();
    EXPECT_EQ(Sent(T_IC_GUILD_GET_INTRODUCTION).size(), 1u);
    community.m_GuildRecruitPages.SetIntroduction("We fly at night");
    EXPECT_STREQ(applicants.IntroductionBox()->GetTextBuffer(), "We fly at night");
    EXPECT_STREQ(applicants.GetApplicants()[0].UnitLetter, "M");
    EXPECT_STREQ(applicants.GetApplicants()[0].Level, "12");

    applicants.SelectApplicant(0);
    ASSERT_EQ(Sent(T_IC_GUILD_GET_SELF_INTRODUCTION).size(), 1u);
    // The body is nothing but the chosen applicant's number as four bytes.
    EXPECT_EQ(Sent(T_IC_GUILD_GET_SELF_INTRODUCTION)[0], Bytes(orv::ByteWriter().write(5u)));
    // The answer carries 30 bytes before the 512-byte text, and the box must show the text from
    // behind them.
    community.m_GuildRecruitPages.SetSelfIntroduction(orv::ByteWriter().pad(30).writeFixedString("I am Ace", 512).bytes());
    EXPECT_STREQ(applicants.ApplicantBox()->GetTextBuffer(), "I am Ace");
    // Publishing sends the box's text zero-filled to 512 bytes, even when empty.
    applicants.IntroductionBox()->SetText("", 0, 0, 1);
    applicants.Publish();
    ASSERT_EQ(Sent(T_IC_GUILD_UPDATE_INTRODUCTION).size(), 1u);
    EXPECT_EQ(Sent(T_IC_GUILD_UPDATE_INTRODUCTION)[0], std::vector<uint8_t>(512, 0));
}

TEST_F(GuildApplicantWindowTest, AcceptAndRefuseSendTheirBodiesAndDropEveryRecordOfThatNumber)
{
    community.ToggleGuildApplicants();
    host.own.CharacterUniqueNumber = 77;
    std::strcpy(host.own.GuildName, "Hawks");
    // Longer than the 20-byte name field, so the expected body below holds 20 letters and no
    // closing zero.
    const std::string longName = std::string(24, 'n');
    community.m_GuildRecruitPages.AddApplicant(GuildApplicantTestEntry(5, longName, 0x1, 30));
    community.m_GuildRecruitPages.AddApplicant(GuildApplicantTestEntry(6, "Other"));
    // Number 5 is now listed twice with 6 between, so a removal that stopped at the first match
    // would leave two entries instead of one.
    community.m_GuildRecruitPages.AddApplicant(GuildApplicantTestEntry(5, longName, 0x1, 30));
    applicants.AcceptSelected();
    EXPECT_TRUE(Sent(T_IC_GUILD_APPLICANT_INVITE).empty()) << "no selection";
    applicants.SelectApplicant(0);
    applicants.AcceptSelected();
    ASSERT_EQ(Sent(T_IC_GUILD_APPLICANT_INVITE).size(), 1u);
    // Number 4 bytes, name 20, unit kind 1, padding 3 and level 4, together 32. The padding puts
    // the level on offset 28, a multiple of four.
    EXPECT_EQ(Sent(T_IC_GUILD_APPLICANT_INVITE)[0],
              Bytes(orv::ByteWriter().write(5u).writeBytes(longName.data(), 20).write(uint8_t{1}).pad(3).write(int32_t{30})));
    ASSERT_EQ(applicants.GetApplicants().size(), 1u);
    // The selection is an index, and index 0 now belongs to applicant 6. Clearing it keeps a
    // second press from acting on somebody who was not chosen, so the refusal below has to select
    // again.
    EXPECT_EQ(applicants.GetSelected(), -1);
    applicants.SelectApplicant(0);
    applicants.RefuseSelected();
    ASSERT_EQ(Sent(T_IC_GUILD_APPLICANT_REJECT_INVITE).size(), 1u);
    // The refusal names the guild instead of the applicant: number 4 bytes, guild name 30 and
    // padding 2, together 36.
    EXPECT_EQ(Sent(T_IC_GUILD_APPLICANT_REJECT_INVITE)[0],
              Bytes(orv::ByteWriter().write(6u).writeFixedString("Hawks", 30).pad(2)));
    EXPECT_TRUE(applicants.GetApplicants().empty());
}

TEST(GuildApplicantLetters, UnitKindsGiveTheirLetters)
{
    // Each letter covers four neighbouring single bits, tested at both ends: 1 to 8, 16 to 128,
    // 256 to 2048 and 4096 to 32768. Two bits together, as in 3, give a blank. Bits above the
    // lowest 16 are ignored, so 0x10001 reads as 1 and gives "B".
    const std::pair<uint32_t, const char*> cases[] = {{1, "B"}, {8, "B"}, {16, "M"}, {128, "M"}, {256, "A"},
                                                      {2048, "A"}, {4096, "I"}, {32768, "I"}, {0, " "}, {3, " "},
                                                      {0x10000, " "}, {0x10001, "B"}};
    for (const auto& [kind, letter] : cases) EXPECT_STREQ(GetUnitKindLetter(kind), letter) << kind;
}

TEST_F(GuildApplicantWindowTest, TheListThumbFollowsTheMouseWhileHeld)
{
    community.ToggleGuildApplicants();
    // Nine applicants in five rows: four steps over the list track's 51 pixels.
    for (uint32_t number = 1; number <= 9; ++number)
        community.m_GuildRecruitPages.AddApplicant(GuildApplicantTestEntry(number, "Pilot"));
    const POINT at = applicants.GetPosition();
    // The thumb is gripped 4 pixels below the top of the track, and the moves below are measured
    // from that grip, so the same offset must not count as scrolling.
    const int thumbX = at.x + 409, held = at.y + 54 + 4;
    const auto move = [&](int px, int py)
    {
        // The real cursor moves along with the message, so the position is the same whichever of
        // the two the window reads.
        SetCursorPos(px, py);
        return community.WndProc(WM_MOUSEMOVE, 0, At(px, py));
    };
    ASSERT_EQ(community.WndProc(WM_LBUTTONDOWN, 0, At(thumbX, held)), UI_MESSAGE_CONSUMED);
    // A press on the thumb must not fall through to the rows and choose an applicant.
    EXPECT_EQ(applicants.GetSelected(), -1);
    EXPECT_EQ(move(thumbX, held + 51), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(applicants.GetListScroll(), 4);
    EXPECT_EQ(move(thumbX, held + 26), UI_MESSAGE_CONSUMED);
    // 26 of 51 pixels over four steps is 26 * 4 / 51 = 2.04, which gives step 2.
    EXPECT_EQ(applicants.GetListScroll(), 2);
    EXPECT_EQ(community.WndProc(WM_LBUTTONUP, 0, At(thumbX, held + 26)), UI_MESSAGE_CONSUMED);
    // The mouse is back where the drag began, so a thumb still held would return to step 0; the
    // scroll staying at 2 shows the release took effect.
    EXPECT_EQ(move(thumbX, held), UI_MESSAGE_NOT_CONSUMED) << "released";
    EXPECT_EQ(applicants.GetListScroll(), 2);
}

// A press anywhere in the window below the rows lets the chosen applicant go, as one on an empty row does.
TEST_F(GuildApplicantWindowTest, EveryPressThatReachesTheRowsChoosesTheApplicantUnderItOrNone)
{
    community.ToggleGuildApplicants();
    community.m_GuildRecruitPages.AddApplicant(GuildApplicantTestEntry(5, "Ace"));
    const POINT at = applicants.GetPosition();
    struct CASE
    {
        int dx, dy;
        int selected;
    };
    // Rows start at 63 and are 15 pixels high, so 63 + 5 hits the only applicant and 63 + 15 + 5
    // the empty second row. Each miss follows a hit, because -1 proves a clearing only if
    // something was selected before.
    const CASE cases[] = {{200, 63 + 5, 0}, {200, 63 + 15 + 5, -1}, {200, 63 + 5, 0}, {300, 150, -1}, {200, 63 + 5, 0},
                          {440, 100, -1}};
    for (const CASE& c : cases)
    {
        EXPECT_EQ(community.WndProc(WM_LBUTTONDOWN, 0, At(at.x + c.dx, at.y + c.dy)), UI_MESSAGE_CONSUMED)
            << c.dx << "," << c.dy;
        community.WndProc(WM_LBUTTONUP, 0, At(at.x + c.dx, at.y + c.dy));
        EXPECT_EQ(applicants.GetSelected(), c.selected) << c.dx << "," << c.dy;
    }
}

namespace
{
// With the application's text input, which the introduction box takes its typed text from.
class GuildApplicantTypingTest : public GuildApplicantWindowTest
{
protected:
    // Built after the inherited device it borrows, and destroyed before it.
    CWindowScreenApp app{device.device, 1024, 768};
};
} // namespace

// Enter in the guild's introduction is swallowed whole, and a press elsewhere keeps what was typed.
TEST_F(GuildApplicantTypingTest, TheIntroductionKeepsWhatWasTypedAcrossEnterAndAPressElsewhere)
{
    community.ToggleGuildApplicants();
    const POINT at = applicants.GetPosition();
    const LPARAM box = At(at.x + 40, at.y + 60);
    community.WndProc(WM_LBUTTONDOWN, 0, box);
    ASSERT_TRUE(applicants.IntroductionBox()->IsActive());
    for (unsigned char c : std::string("Hi")) community.WndProc(WM_CHAR, c, 0);
    // Windows delivers Enter as a key press and then as the character '\r'. Both have to be taken,
    // or a line break could end up between "Hi" and "!".
    EXPECT_EQ(community.WndProc(WM_KEYDOWN, VK_RETURN, 0), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(community.WndProc(WM_CHAR, '\r', 0), UI_MESSAGE_CONSUMED);
    community.WndProc(WM_CHAR, '!', 0);
    EXPECT_STREQ(applicants.IntroductionBox()->GetTextBuffer(), "Hi!");
    // This press lands outside the box: it ends the typing but must leave the text for Publish to
    // send.
    community.WndProc(WM_LBUTTONDOWN, 0, At(at.x + 300, at.y + 150));
    EXPECT_FALSE(applicants.IntroductionBox()->IsActive());
    EXPECT_STREQ(applicants.IntroductionBox()->GetTextBuffer(), "Hi!");
    host.sent.clear();
    applicants.Publish();
    ASSERT_EQ(Sent(T_IC_GUILD_UPDATE_INTRODUCTION).size(), 1u);
    // Three characters followed by 509 zeros, as the body has a fixed size.
    std::vector<uint8_t> expected(512, 0);
    std::memcpy(expected.data(), "Hi!", 3);
    EXPECT_EQ(Sent(T_IC_GUILD_UPDATE_INTRODUCTION)[0], expected);
}
