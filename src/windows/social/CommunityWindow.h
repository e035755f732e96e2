#pragma once
// The community window of the game main: six pages in one frame (formation, friends, guild, chat
// room, mail, rejects), moved by its title strip, closed by its button or Escape.

#include "faces/SocialWindows.h"
#include "ui/UIWindow.h"
#include "windows/social/FormationWindow.h"
#include "windows/social/FriendListWindow.h"
#include "windows/social/GuildApplicantWindow.h"
#include "windows/social/GuildJoinRequestWindow.h"
#include "windows/social/GuildRecruitPages.h"
#include "windows/social/GuildSearchPage.h"
#include "windows/social/GuildWindow.h"
#include "windows/social/InfoOpenWindow.h"
#include "windows/social/ChatRoomPage.h"
#include "windows/social/CommunityUserInfoWindow.h"
#include "windows/social/MailPage.h"
#include "windows/social/PartyRecommendPage.h"
#include "windows/social/SocialImages.h"

#include <memory>

class IChatWindowHost;

class CCommunityWindow : public CUIWindow, public ICommunityWindow, public IGuildSearchOwner, public IInfoOpenOwner
{
public:
    static constexpr int WIDTH = 518;
    static constexpr int HEIGHT = 404;
    static constexpr int TAB_COUNT = 6;
    enum PAGE
    {
        PAGE_FORMATION,
        PAGE_FRIENDS,
        PAGE_GUILD,
        PAGE_CHAT_ROOM,
        PAGE_MAIL,
        PAGE_REJECTS,
    };

    // A null host is the running client's.
    explicit CCommunityWindow(IChatWindowHost* host = nullptr);
    // The mail page's writing tab with a receiver filled in.
    void OpenMailWrite(const char* receiver);
    ~CCommunityWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;

    // IWindow: showing opens on the formation page.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override { return m_bShown; }
    void SetShown(BOOL shown) override { Show(shown, PAGE_FORMATION); }

    // ICommunityWindow
    int IsVoiceCall() const override { return m_GuildWindow.IsVoiceCall(); }
    int GetOwnGuildRank() const override { return m_GuildWindow.GetOwnRank(); }
    void SendGetUserInfo(uint32_t characterNumber) override;
    void OnUserInfo(std::span<const uint8_t> body) override { m_UserInfoWindow.SetUserInfo(body); }
    void ApplyPendingInfoOption() override;
    // The formation page's ban and master-transfer questions confirmed.
    void KickSelectedMember() override { m_FormationWindow.BanPendingMember(); }
    void TransferLeaderToSelected() override { m_FormationWindow.TransferPendingMaster(); }
    // The withdraw question confirmed: the own application is deleted and the search page hides.
    void CancelGuildApplication() override;
    void SetInfoSecret(int secret) override;
    void ToggleInfoOpenWindow(int placement) override;

    void Show(int open, int tab);
    void SelectTab(int tab);
    void UpdateLayout();
    POINT GetPosition() const override { return {m_nX, m_nY}; }
    // The floating windows: the guild's applicants (opening it closes the search page), the guild
    // search and the party recommendation.
    void ToggleGuildApplicants();
    void ToggleGuildSearch();
    void TogglePartyRecommend();
    // Opens the formation creation window beside this one, or closes it.
    void ToggleFormationCreateWindow();
    // IGuildSearchOwner
    void ToggleJoinRequest() override;
    void AskWithdrawApplication(const char* guildName) override;
    void RequestSelfIntroduction(int page, uint32_t characterNumber) override;
    // IInfoOpenOwner: the word waits as pending until the server confirms it.
    uint32_t OwnInfoOption() const override;
    void SendInfoOption(uint32_t word) override;
    void PlayClickSound() override;
    int GetTab() const { return m_nTab; }
    bool IsInTitleBar(int px, int py) const;
    // The tab under the point, -1 outside the tab row.
    int TabAt(int px, int py) const;
    // One of the floating windows the pages wait for is open (the user card does not count).
    bool IsFloatingWindowOpen() const;

    CFormationWindow m_FormationWindow;
    CGuildWindow m_GuildWindow;
    CFriendListWindow m_FriendListWindow;
    CRejectListWindow m_RejectListWindow;
    CMailWindow m_MailWindow;
    CChatRoomWindow m_ChatRoomWindow;
    CGuildApplicantWindow m_GuildApplicantWindow;
    CGuildSearchWindow m_GuildSearchWindow;
    CGuildJoinRequestWindow m_GuildJoinRequestWindow;
    CGuildRecruitPages m_GuildRecruitPages;
    CPartyRecommendWindow m_PartyRecommendWindow;
    CCommunityUserInfoWindow m_UserInfoWindow;
    CInfoOpenWindow m_InfoOpenWindow{*this};
    CFormationCreateWindow m_FormationCreateWindow;

private:
    IChatWindowHost& Host() const { return *m_pHost; }
    // The shown floating windows take the message first; 2 when one consumed it.
    int FloatingProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // Hides the open floating window; false when none is open.
    bool CloseFloating();
    int ScreenWidth() const;
    int ScreenHeight() const;

    IChatWindowHost* m_pHost;
    int m_nTab = PAGE_FORMATION;
    int m_nX = 0;
    int m_nY = 0;
    BOOL m_bShown = FALSE;
    bool m_bDragging = false;
    int m_nDragX = 0;
    int m_nDragY = 0;
    bool m_bInfoOptionPending = false;
    uint32_t m_nPendingInfoOption = 0;
    SOCIAL_BUTTON m_CloseButton{{"xclose3", "xclose1", "xclose0", "xclose2"}};
    std::unique_ptr<CSocialImages> m_pImages;
};
