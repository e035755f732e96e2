#pragma once
// The social family: the chat and community windows, all owned by the game main, and the two
// values the message boxes read of the formation and chat room pages.

#include "faces/SocialWindows.h"

class CChatWindow;
class CFriendListWindow;

// The game main's chat window and friend list page, for the social windows that work together;
// null outside the game.
CChatWindow* SocialChatWindow();
CFriendListWindow* SocialFriendList();

class CSocialWindows : public ISocialWindows
{
public:
    CSocialWindows();
    ~CSocialWindows() override;

    IChatWindow* ChatWindow() override;
    IChatBalloonWindow* ChatBalloonWindow() override;
    ICommunityWindow* CommunityWindow() override;
    IGuildWindow* GuildWindow() override;
    IGuildRecruitPages* GuildRecruitPages() override;
    IFriendListWindow* FriendListWindow() override;
    IRejectListWindow* RejectListWindow() override;
    IMailWindow* MailWindow() override;
    IChatRoomWindow* ChatRoomWindow() override;
    IFormationWindow* FormationWindow() override;
    IFormationCreateWindow* FormationCreateWindow() override;
    IPartyRecommendWindow* PartyRecommendWindow() override;
    IVoiceChatMenuWindow* VoiceChatMenuWindow() override;
    IWindow* PlayerMenuWindow() override;
    IUserInfoWindow* UserInfoWindow() override;
    IWindow* SpeakerTickerWindow() override;
    IWindow* RankingWindow() override;

    int GetFormationRequestState() const override { return m_nFormationRequestState; }
    void SetFormationRequestState(int state) override { m_nFormationRequestState = state; }
    uint32_t GetCurrentChatRoom() const override;

private:
    int m_nFormationRequestState = 1;
};
