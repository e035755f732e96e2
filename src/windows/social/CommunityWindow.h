#pragma once
// The community window of the game main: guild, party and friends pages.
// Least form until the community windows are built: its sub-page 13 and that page's mode, and
// what it is asked recorded.

#include "ui/RecordedWindow.h"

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
};
