#pragma once
// The community window of the game main: guild, party and friends pages.
// Least form until the community windows are built: its sub-page 13 with that page's mode, the
// mail page, and what it is asked recorded.

#include "ui/RecordedWindow.h"
#include "windows/social/FriendListWindow.h"
#include "windows/social/GuildWindow.h"
#include "windows/social/MailWindow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

class CCommunityWindow : public CRecordedWindow
{
public:
    struct SUB_PAGE
    {
        int m_nMode = 0;
    };
    // Sub-page 13; null until the window makes it.
    std::unique_ptr<SUB_PAGE> m_pSubPage13;
    // The mail page.
    std::unique_ptr<CMailWindow> m_pMailPage = std::make_unique<CMailWindow>();
    int m_bVoice = 0; // a voice call of the community pages runs

    // The guild, friend and reject-list pages.
    std::unique_ptr<CGuildWindow> m_pGuildWindow = std::make_unique<CGuildWindow>();
    std::unique_ptr<CGuildRecruitPages> m_pGuildRecruitPages = std::make_unique<CGuildRecruitPages>();
    std::unique_ptr<CFriendListWindow> m_pFriendListWindow = std::make_unique<CFriendListWindow>();
    std::unique_ptr<CRejectListWindow> m_pRejectListWindow = std::make_unique<CRejectListWindow>();
    bool IsRejected(const char* name) const { return m_pRejectListWindow->Contains(name); }
    // Asks the server for a pilot's user information (least form: keeps the number).
    void SendGetUserInfo(uint32_t characterNumber) { m_nUserInfoRequested = characterNumber; }
    uint32_t m_nUserInfoRequested = 0;
};
