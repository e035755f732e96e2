#pragma once
// The community window of the game main: guild, party and friends pages.
// Least form until the community windows are built: its sub-page 13 with that page's mode, the
// mail page, and what it is asked recorded.

#include "ui/RecordedWindow.h"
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
    // The names of the reject page (least form: as a test sets them).
    std::vector<std::string> m_RejectNames;
    bool IsRejected(const char* name) const
    {
        for (const std::string& rejected : m_RejectNames)
            if (strcasecmp(rejected.c_str(), name) == 0) return true;
        return false;
    }
    // Asks the server for a pilot's user information (least form: keeps the number).
    void SendGetUserInfo(uint32_t characterNumber) { m_nUserInfoRequested = characterNumber; }
    uint32_t m_nUserInfoRequested = 0;
};
