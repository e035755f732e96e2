/*
 * Hands guild-recruiting calls on to three windows held by reference, which must outlive this
 * object. The own-introduction answer alone needs state: RequestSelfIntroduction stores who asked,
 * and SetSelfIntroduction reads it when the record arrives.
 */
#include "windows/social/GuildRecruitPages.h"

#include "net/IMRequests.h"
#include "net/MessageTypes.h"
#include "windows/social/ChatWindowHost.h"
#include "windows/social/GuildApplicantWindow.h"
#include "windows/social/GuildJoinRequestWindow.h"
#include "windows/social/GuildSearchPage.h"

CGuildRecruitPages::CGuildRecruitPages(CGuildApplicantWindow& applicants, CGuildSearchWindow& search,
                                       CGuildJoinRequestWindow& join, IChatWindowHost& host)
    : m_Applicants(applicants), m_Search(search), m_Join(join), m_Host(host)
{
}

void CGuildRecruitPages::AddApplicant(GUILD_APPLICANT applicant)
{
    m_Applicants.AddApplicant(applicant);
}

void CGuildRecruitPages::SendGetIntroduction()
{
    m_Applicants.SendGetIntroduction();
}

void CGuildRecruitPages::SetIntroduction(std::string text)
{
    m_Applicants.SetIntroduction(text);
}

void CGuildRecruitPages::SetSelfIntroduction(std::span<const uint8_t> record)
{
    // Any stored value but ASKING_SEARCH, the initial one included, sends the record to the
    // applicant window. The value is not reset after an answer.
    if (m_nAskingPage == ASKING_SEARCH) m_Search.SetSelfIntroduction(record);
    else m_Applicants.SetApplicantIntroduction(record);
}

void CGuildRecruitPages::AddIntroduction(GUILD_INTRODUCTION introduction)
{
    m_Search.AddIntroduction(introduction);
}

void CGuildRecruitPages::OnSearchDone()
{
    m_Search.OnSearchDone();
}

void CGuildRecruitPages::SendApplication()
{
    m_Join.SendRequest();
}

void CGuildRecruitPages::RequestSelfIntroduction(int page, uint32_t characterNumber)
{
    // Stored before the request goes out. There is one slot, so a later request replaces the page
    // for answers still to come.
    m_nAskingPage = page;
    m_Host.SendIM(IMRequests::GuildGetSelfIntroduction(characterNumber));
}
