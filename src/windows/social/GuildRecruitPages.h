#pragma once
// The guild recruiting answers of the IM server, routed to the community window's applicant
// window, search page and join-request window; the own-introduction answer goes to the page that
// asked for it.

#include "faces/SocialWindows.h"

class CGuildApplicantWindow;
class CGuildJoinRequestWindow;
class CGuildSearchWindow;
class IChatWindowHost;

class CGuildRecruitPages : public IGuildRecruitPages
{
public:
    enum ASKING_PAGE
    {
        ASKING_APPLICANTS,
        ASKING_SEARCH,
    };

    CGuildRecruitPages(CGuildApplicantWindow& applicants, CGuildSearchWindow& search, CGuildJoinRequestWindow& join,
                       IChatWindowHost& host);

    void AddApplicant(GUILD_APPLICANT applicant) override;
    void SendGetIntroduction() override;
    void SetIntroduction(std::string text) override;
    void SetSelfIntroduction(std::span<const uint8_t> record) override;
    void AddIntroduction(GUILD_INTRODUCTION introduction) override;
    void OnSearchDone() override;
    void SendApplication() override;

    // Remembers the asking page and requests the pilot's introduction.
    void RequestSelfIntroduction(int page, uint32_t characterNumber);

private:
    CGuildApplicantWindow& m_Applicants;
    CGuildSearchWindow& m_Search;
    CGuildJoinRequestWindow& m_Join;
    IChatWindowHost& m_Host;
    int m_nAskingPage = ASKING_APPLICANTS;
};
