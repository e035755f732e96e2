#pragma once
// The community window of the game main: guild, party and friends pages.
// Least form until the community windows are built: only its sub-page 13 with that page's mode,
// and the mail page.

#include "windows/social/MailWindow.h"

#include <memory>

class CCommunityWindow
{
public:
    struct SUB_PAGE
    {
        int m_nMode = 0;
    };
    // Sub-page 13; null until the window makes it.
    std::unique_ptr<SUB_PAGE> m_pSubPage13;
    // The mail page; null until the window makes it.
    std::unique_ptr<CMailWindow> m_pMailPage;
    int m_bShown = 0;
    int m_bVoice = 0; // a voice call of the community pages runs
};
