// The guild search page and its join-request form: the list request, the selection that the form
// applies to, the own application that switches the buttons, and the application's exact body.
#include "CommunityPageFixture.h"

#include "net/MessageTypes.h"
#include "platform/Cursor.h"
#include "support/WindowScreenApp.h"
#include "support/InfoCacheFixture.h"
#include "ui/EditBox.h"
#include "ui/GuildMarkImages.h"
#include "ui/MultiLineEditBox.h"

#include <cmath>

namespace
{
GUILD_INTRODUCTION GuildSearchTestGuild(uint32_t number, const char* name, std::string text = "Join us")
{
    GUILD_INTRODUCTION guild;
    guild.GuildNumber = number;
    guild.GuildName = name;
    guild.Name = "Second";
    guild.Text = std::move(text);
    return guild;
}

class GuildSearchPageTest : public CommunityPageTest
{
protected:
    CGuildSearchWindow& search = community.m_GuildSearchWindow;
    CGuildJoinRequestWindow& join = community.m_GuildJoinRequestWindow;
};
} // namespace

TEST_F(GuildSearchPageTest, ShowingAsksForTheGuildsAndTheirEndAsksForTheOwnApplication)
{
    community.m_GuildRecruitPages.AddIntroduction(GuildSearchTestGuild(1, "Old"));
    community.ToggleGuildSearch();
    EXPECT_TRUE(search.IsShown());
    EXPECT_TRUE(search.GetRecords().empty()) << "the list starts again";
    ASSERT_EQ(Sent(T_IC_GUILD_SEARCH_INTRODUCTION).size(), 1u);
    EXPECT_TRUE(Sent(T_IC_GUILD_SEARCH_INTRODUCTION)[0].empty());
    community.m_GuildRecruitPages.AddIntroduction(GuildSearchTestGuild(501, "Falcons"));
    community.m_GuildRecruitPages.OnSearchDone();
    ASSERT_EQ(Sent(T_IC_GUILD_GET_SELF_INTRODUCTION).size(), 1u);
    EXPECT_EQ(Sent(T_IC_GUILD_GET_SELF_INTRODUCTION)[0], Bytes(orv::ByteWriter().write(77u)));
    // The answer belongs to the search page: a guild name disables apply and enables withdraw.
    for (const char* applied : {"Falcons", ""})
    {
        community.m_GuildRecruitPages.SetSelfIntroduction(orv::ByteWriter().writeFixedString(applied, 30).pad(512).bytes());
        EXPECT_EQ(search.GetAppliedGuildName(), applied);
        EXPECT_EQ(search.IsApplyEnabled(), *applied == '\0');
        EXPECT_EQ(search.IsWithdrawEnabled(), *applied != '\0');
    }
    // Withdrawing asks through box 120 naming the applied guild.
    community.m_GuildRecruitPages.SetSelfIntroduction(orv::ByteWriter().writeFixedString("Falcons", 30).pad(512).bytes());
    Click(search.GetX() + 244 + 5, search.GetY() + 359 + 5);
    ASSERT_FALSE(host.boxes.empty());
    EXPECT_EQ(host.boxes.back(), std::make_pair(120, std::string("要取消申请加入\\yFalcons\\y军团吗?")));
    // Its confirmation deletes the own application (no body) and hides the page, without asking
    // whether requests may go.
    host.requestsAllowed = 0;
    community.CancelGuildApplication();
    EXPECT_EQ(Sent(T_IC_GUILD_DELETE_SELFINTRODUCTION), std::vector<std::vector<uint8_t>>{{}});
    EXPECT_FALSE(search.IsShown());
}

TEST_F(GuildSearchPageTest, TheSearchPageAndTheApplicantWindowNeverShowTogether)
{
    CGuildApplicantWindow& applicants = community.m_GuildApplicantWindow;
    community.ToggleGuildApplicants();
    community.ToggleGuildSearch();
    EXPECT_TRUE(search.IsShown());
    EXPECT_FALSE(applicants.IsShown()) << "the search page hides the applicants";
    community.ToggleGuildApplicants();
    EXPECT_TRUE(applicants.IsShown());
    EXPECT_FALSE(search.IsShown()) << "the applicants hide the search page";
    community.ToggleGuildApplicants();
    EXPECT_FALSE(applicants.IsShown());
    EXPECT_FALSE(search.IsShown());
}

TEST_F(GuildSearchPageTest, RowsSelectByBandAndTheSelectionShowsItsIntroduction)
{
    community.ToggleGuildSearch();
    for (uint32_t i = 0; i < 12; ++i) community.m_GuildRecruitPages.AddIntroduction(GuildSearchTestGuild(100 + i, "G", "line"));
    const int sx = search.GetX(), sy = search.GetY();
    struct CASE
    {
        int dx, dy;
        int selected;
    };
    // The first band holding the point wins on a shared border; outside the columns nothing changes.
    const CASE cases[] = {{20, 52, 0}, {20, 69, 0}, {20, 70, 1}, {326, 52 + 17 * 9 + 1, 9}, {327, 60, 9}, {14, 230, -1}};
    for (const CASE& c : cases)
    {
        Click(sx + c.dx, sy + c.dy);
        EXPECT_EQ(search.GetSelected(), c.selected) << c.dx << "," << c.dy;
    }
    Click(sx + 20, sy + 55);
    uint32_t number = 0;
    EXPECT_EQ(search.GetSelectedGuildNumber(number), 1);
    EXPECT_EQ(number, 100u);
    EXPECT_GT(search.GetTextLines(), 0);
    // Apply without a selection only says so.
    Click(sx + 20, sy + 230);
    Click(sx + 159 + 5, sy + 359 + 5);
    EXPECT_EQ(host.lines.back(), "\\y没有选择要申请的军团。");
    EXPECT_FALSE(join.IsShown());
    uint32_t untouched = 7;
    EXPECT_EQ(search.GetSelectedGuildNumber(untouched), 0);
    EXPECT_EQ(untouched, 7u);
}

TEST_F(GuildSearchPageTest, TheApplicationGoesAfterTheQuestionWithTheIntroductionCutOnAWholeCharacter)
{
    community.ToggleGuildSearch();
    community.m_GuildRecruitPages.AddIntroduction(GuildSearchTestGuild(501, "Falcons"));
    const int sx = search.GetX(), sy = search.GetY();
    Click(sx + 20, sy + 55);
    Click(sx + 159 + 5, sy + 359 + 5);
    ASSERT_TRUE(join.IsShown());
    // 510 single bytes and a double-byte character: the character would pass the 511th byte.
    const std::string text = std::string(510, 'a') + "飞";
    join.TextBox()->SetText(text.c_str(), static_cast<int>(text.size()), 0, 1);
    join.AskJoin();
    EXPECT_EQ(host.boxes.back(), std::make_pair(119, std::string("要申请加入\\yFalcons\\y军团吗?")));
    EXPECT_TRUE(Sent(T_IC_GUILD_UPDATE_SELFINTRODUCTION).empty()) << "only after the confirmation";
    community.m_GuildRecruitPages.SendApplication();
    ASSERT_EQ(Sent(T_IC_GUILD_UPDATE_SELFINTRODUCTION).size(), 1u);
    orv::ByteWriter body;
    body.write(501u).writeBytes(std::string(510, 'a').data(), 510).pad(2);
    EXPECT_EQ(Sent(T_IC_GUILD_UPDATE_SELFINTRODUCTION)[0], body.bytes());
    EXPECT_FALSE(join.IsShown());
    EXPECT_FALSE(search.IsShown());
    // Without a selected guild the confirmation sends nothing.
    community.ToggleGuildSearch();
    host.sent.clear();
    community.m_GuildRecruitPages.SendApplication();
    EXPECT_TRUE(Sent(T_IC_GUILD_UPDATE_SELFINTRODUCTION).empty());
    // The form does not ask whether requests may go: a held request lock refuses the application
    // at the connection.
    community.m_GuildRecruitPages.AddIntroduction(GuildSearchTestGuild(501, "Falcons"));
    search.Select(0);
    host.requestsAllowed = 0;
    community.m_GuildRecruitPages.SendApplication();
    EXPECT_EQ(Sent(T_IC_GUILD_UPDATE_SELFINTRODUCTION).size(), 1u);
    CRequestLock lock;
    host.requestLock = &lock;
    community.ToggleGuildSearch(); // the list request takes the lock
    community.m_GuildRecruitPages.AddIntroduction(GuildSearchTestGuild(501, "Falcons"));
    search.Select(0);
    community.m_GuildRecruitPages.SendApplication();
    EXPECT_EQ(Sent(T_IC_GUILD_UPDATE_SELFINTRODUCTION).size(), 1u);
}

TEST_F(GuildSearchPageTest, AHeldThumbScrollsItsListOrTextAndLetsGoOutsideItsArea)
{
    community.ToggleGuildSearch();
    // Fifteen guilds in ten rows: five steps over the list track's 127 pixels, which the thumb's
    // top runs whole.
    std::string longText;
    for (int word = 0; word < 90; ++word) longText += "word ";
    for (uint32_t i = 0; i < 15; ++i) community.m_GuildRecruitPages.AddIntroduction(GuildSearchTestGuild(100 + i, "G", longText));
    const int sx = search.GetX(), sy = search.GetY();
    const auto move = [&](int px, int py)
    {
        SetCursorPos(px, py);
        return community.WndProc(WM_MOUSEMOVE, 0, At(px, py));
    };
    ASSERT_EQ(community.WndProc(WM_LBUTTONDOWN, 0, At(sx + 331, sy + 55 + 4)), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(search.GetSelected(), -1) << "the thumb's press selects no row";
    EXPECT_EQ(move(sx + 331, sy + 55 + 4 + 107), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(search.GetListScroll(), 4);
    EXPECT_EQ(move(sx + 331, sy + 55 + 4 + 127), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(search.GetListScroll(), 5);
    EXPECT_EQ(move(sx + 331, sy + 55 + 4 + 51), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(search.GetListScroll(), 2);
    EXPECT_EQ(community.WndProc(WM_LBUTTONUP, 0, At(sx + 331, sy + 55 + 4 + 51)), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(move(sx + 331, sy + 55 + 4 + 127), UI_MESSAGE_NOT_CONSUMED) << "released";
    EXPECT_EQ(search.GetListScroll(), 2);
    community.m_GuildRecruitPages.AddIntroduction(GuildSearchTestGuild(115, "G", longText));
    EXPECT_EQ(search.GetListScroll(), 0) << "a new record puts the list back at its top";

    // A long introduction scrolls by the text thumb over its 68 pixels, which lets go when the
    // pointer leaves its area.
    search.Select(2);
    ASSERT_GT(search.GetTextLines(), 5);
    ASSERT_EQ(community.WndProc(WM_LBUTTONDOWN, 0, At(sx + 331, sy + 247 + 4)), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(move(sx + 331, sy + 247 + 4 + 68), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(search.GetTextScroll(), search.GetTextLines() - 5);
    EXPECT_EQ(move(sx + 360, sy + 247 + 4), UI_MESSAGE_NOT_CONSUMED) << "outside the grab area";
    EXPECT_EQ(move(sx + 331, sy + 247 + 4), UI_MESSAGE_NOT_CONSUMED);
    EXPECT_EQ(search.GetTextScroll(), search.GetTextLines() - 5);

    // At their last steps both thumbs stand with their tops at their tracks' ends.
    community.WndProc(WM_LBUTTONDOWN, 0, At(sx + 331, sy + 55 + 4));
    move(sx + 331, sy + 55 + 4 + 127);
    Draws().clear();
    search.Render();
    std::vector<float> thumbTops;
    for (const auto& draw : Draws())
    {
        const orv::test::SpriteQuad quad = orv::test::ReadSpriteQuad(draw);
        if (std::abs(quad.left - static_cast<float>(sx + 328)) < 0.51f) thumbTops.push_back(quad.top);
    }
    EXPECT_EQ(thumbTops,
              (std::vector<float>{static_cast<float>(sy + 247 + 68), static_cast<float>(sy + 55 + 127)}));
}

// A full introduction of 512 bytes, ending on a double-byte character, is shown whole.
TEST_F(GuildSearchPageTest, AFullIntroductionIsShownWhole)
{
    community.ToggleGuildSearch();
    const std::string text = std::string(510, 'a') + "飞";
    community.m_GuildRecruitPages.AddIntroduction(GuildSearchTestGuild(501, "Falcons", text));
    Click(search.GetX() + 20, search.GetY() + 55);
    ASSERT_EQ(search.GetSelected(), 0);
    char shown[600] = {};
    search.TextBox()->GetText(shown, sizeof(shown));
    EXPECT_EQ(std::string(shown), text);
}

// The form's thumb stands with its top at the end of its 136-pixel track at the last step.
TEST_F(GuildSearchPageTest, TheFormsThumbRunsItsWholeTrack)
{
    CWindowScreenApp typing{device.device, 1024, 768}; // the application's text input
    community.ToggleGuildSearch();
    community.m_GuildRecruitPages.AddIntroduction(GuildSearchTestGuild(501, "Falcons"));
    const int fx = search.GetX(), fy = search.GetY(); // the form stands where the page does
    Click(fx + 20, fy + 55);
    Click(fx + 159 + 5, fy + 359 + 5);
    ASSERT_TRUE(join.IsShown());
    std::string text;
    for (int line = 0; line < 15; ++line) text += "a\\n";
    join.TextBox()->SetText(text.c_str(), static_cast<int>(text.size()), 0, 1);
    join.TextBox()->CommitText();
    Click(fx + 20, fy + 40); // the text box takes the keyboard
    community.WndProc(WM_CHAR, 'x', 0);
    ASSERT_GT(join.GetScroll(), 0) << "the text runs past its twelve lines";
    const auto thumbTop = [&]
    {
        Draws().clear();
        join.Render();
        for (const auto& draw : Draws())
        {
            const orv::test::SpriteQuad quad = orv::test::ReadSpriteQuad(draw);
            const bool onTrack = quad.top > static_cast<float>(fy + 20); // not the close button above it
            if (std::abs(quad.left - static_cast<float>(fx + 212)) < 0.51f && onTrack) return quad.top;
        }
        return -1.0f;
    };
    EXPECT_EQ(thumbTop(), static_cast<float>(fy + 27 + 136));
}

TEST_F(GuildSearchPageTest, EachRowShowsItsGuildsMarkOnceItIsKnown)
{
    CInfoCacheFixture info;
    CGuildMarkImages marks(info.Load(COmiWriter()));
    const std::vector<uint8_t> mark = orv::test::SolidPng(24, 12);
    info.cache->PutGuildMark(101, 1, mark.data(), static_cast<uint32_t>(mark.size()));
    community.ToggleGuildSearch();
    for (uint32_t guild : {100u, 101u}) community.m_GuildRecruitPages.AddIntroduction(GuildSearchTestGuild(guild, "G"));
    Draws().clear();
    search.Render();
    std::vector<float> tops;
    for (const auto& draw : Draws())
    {
        const orv::test::SpriteQuad quad = orv::test::ReadSpriteQuad(draw);
        if (std::abs(quad.left - static_cast<float>(search.GetX() + 18)) < 0.51f && std::abs(quad.right - quad.left - 24) < 0.51f &&
            std::abs(quad.bottom - quad.top - 12) < 0.51f)
            tops.push_back(quad.top);
    }
    // Guild 100's mark is asked for and not there yet; guild 101's is on the second row.
    EXPECT_EQ(tops, std::vector<float>{static_cast<float>(search.GetY() + 52 + 17)});
}
