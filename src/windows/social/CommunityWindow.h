#pragma once
// The community window of the game main: guild, party, friends, rejects and mail pages.
// Stand-in until the community windows are built: it owns the stand-ins of its pages and shows
// nothing.

#include "faces/SocialWindows.h"
#include "windows/StandInWindow.h"
#include "windows/social/FriendListWindow.h"
#include "windows/social/GuildWindow.h"
#include "windows/social/MailWindow.h"

#include <memory>

class CCommunityWindow : public CStandInWindow<ICommunityWindow>
{
public:
    int IsVoiceCall() const override { return 0; }
    int GetSubPage13Mode() const override { return -1; }
    void SendGetUserInfo(uint32_t) override {}
    void OnUserInfo(std::span<const uint8_t>) override {}
    void ApplyPendingInfoOption() override {}
    void KickSelectedMember() override {}
    void TransferLeaderToSelected() override {}
    void CancelGuildApplication() override {}
    void SetInfoSecret(int) override {}

    CGuildWindow m_GuildWindow;
    CGuildRecruitPages m_GuildRecruitPages;
    CFriendListWindow m_FriendListWindow;
    CRejectListWindow m_RejectListWindow;
    CMailWindow m_MailWindow;
};
