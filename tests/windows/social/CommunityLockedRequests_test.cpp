// The community window's requests under the request lock leave without the pages asking whether
// requests may go: the lock, taken on the way, refuses a second one at the connection.
#include "CommunityPageFixture.h"

#include "net/MessageTypes.h"

#include <functional>

// Drives the window's pages against a recording host that refuses requests, and expects each
// action still to send its message. Every case clears the record, acts, and counts the messages of
// its own type; other types sent on the way do not matter. The cases share one window and run in
// table order, so a later one may rely on what an earlier one left.
TEST_F(CommunityPageTest, LockedRequestsLeaveWithoutThePagesAskingFirst)
{
    MAIL_LETTER letter;
    letter.KeyFirst = 5;
    letter.KeySecond = 6;
    letter.Sender = "Bo";
    letter.Title = "T";
    struct CASE
    {
        const char* what;
        std::function<void()> act;
        uint16_t type;
    };
    CMailWindow& mail = community.m_MailWindow;
    CGuildApplicantWindow& applicants = community.m_GuildApplicantWindow;
    const CASE cases[] = {
        {"letter titles", [&] { mail.OnTabSelected(); }, T_FC_CHAT_LETTER_REQUEST_TITLE},
        {"broadcast titles", [&] { mail.OnLetterTitlesDone(); }, T_FC_CHAT_ALLLETTER_REQUEST_TITLE},
        {"reading a letter",
         [&]
         {
             // The letter must be held before it is opened by its keys 5 and 6. It also stays for
             // the deleting case, which dereferences what FindLetter returns, so that case cannot
             // move ahead of this one.
             mail.AddLetter(letter);
             mail.SetTab(CMailWindow::TAB_LETTERS, CMailWindow::VIEW_READING, nullptr, 0, 5, 6);
         },
         T_FC_CHAT_LETTER_READ},
        {"deleting a letter", [&] { mail.SendDeleteLetter(*mail.FindLetter(0, 5, 6)); },
         T_FC_CHAT_LETTER_DELETE},
        {"the applicants", [&] { community.ToggleGuildApplicants(); }, T_IC_GUILD_GET_APPLICANT},
        {"the guild's introduction", [&] { applicants.SendGetIntroduction(); }, T_IC_GUILD_GET_INTRODUCTION},
        {"publishing it", [&] { applicants.Publish(); }, T_IC_GUILD_UPDATE_INTRODUCTION},
        {"withdrawing it", [&] { applicants.Withdraw(); }, T_IC_GUILD_DELETE_INTRODUCTION},
        {"the recruiting guilds", [&] { community.ToggleGuildSearch(); }, T_IC_GUILD_SEARCH_INTRODUCTION},
        {"the own application", [&] { community.m_GuildRecruitPages.RequestSelfIntroduction(1, 77); },
         T_IC_GUILD_GET_SELF_INTRODUCTION},
    };
    // Set once for all cases, after the fixture has opened the window.
    host.requestsAllowed = 0;
    for (const CASE& c : cases)
    {
        host.sent.clear();
        c.act();
        EXPECT_EQ(Sent(c.type).size(), 1u) << c.what;
    }
}
