#pragma once
// The community window of the game main: guild, party and friends pages.
// Least form until the community windows are built: its sub-page 13 with that page's mode, the
// mail page, and what it is asked recorded.

#include "ui/RecordedWindow.h"
#include "windows/social/MailWindow.h"

#include <memory>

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
};
