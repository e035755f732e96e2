#pragma once
// The social family: the chat and community windows of the game screen, made and unmade with the
// game main's and registered at their places in the window list, and the two values the message
// boxes read of the formation and chat room pages.

#include "faces/SocialWindows.h"
#include "platform/Types.h"

#include <memory>

class CChatBalloonWindow;
class CChatWindow;
class CCommunityWindow;
class CFriendListWindow;
class CGameData;
class CPlayerMenuWindow;
class CRankingWindow;
class CSpeakerTickerWindow;
class CUserInfoWindow;
class CVoiceChatMenuWindow;
class CWindowList;

// The chat window and the friend list page, for the social windows that work together; null
// outside the game.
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
    bool IsRejectedName(const char* name) const override;
    void AddSpeakerMessage(const char* text, int kind, int flag) override;

    int GetVoiceMode() const override;
    void OnChatHotKey() override;
    void SetVoiceChatActive(int on) override;
    int IsVoiceChatActive() const override;
    void SetVoiceVolume(int volume) override;
    BOOL IsVoiceMenuShown() const override;

    void RenderCommunityWindow() override;
    void RenderRankingWindow() override;

    // The holder bound as the social family; null while none is.
    static CSocialWindows* Bound();

    // The game screen's social windows; null outside the game.
    CChatWindow* GetChatWindow() const { return m_pChatWindow.get(); }
    CChatBalloonWindow* GetChatBalloonWindow() const { return m_pChatBalloonWindow.get(); }
    CCommunityWindow* GetCommunityWindow() const { return m_pCommunityWindow.get(); }
    CVoiceChatMenuWindow* GetVoiceChatMenuWindow() const { return m_pVoiceChatMenuWindow.get(); }
    CPlayerMenuWindow* GetPlayerMenuWindow() const { return m_pPlayerMenuWindow.get(); }
    CRankingWindow* GetRankingWindow() const { return m_pRankingWindow.get(); }
    CUserInfoWindow* GetUserInfoWindow() const { return m_pUserInfoWindow.get(); }
    CSpeakerTickerWindow* GetSpeakerTickerWindow() const { return m_pSpeakerTickerWindow.get(); }

    // The game screen's social windows, made after the game main's into the list given (none in a
    // test without an interface manager) and deleted with them.
    void CreateGameWindows(CGameData* archive, CWindowList* list);
    void RestoreGameWindows();
    void InvalidateGameWindows();
    void DeleteGameWindows();

private:
    void RegisterWindows(CWindowList& list);

    int m_nFormationRequestState = 1;
    std::unique_ptr<CCommunityWindow> m_pCommunityWindow;
    std::unique_ptr<CChatBalloonWindow> m_pChatBalloonWindow;
    std::unique_ptr<CChatWindow> m_pChatWindow;
    std::unique_ptr<CRankingWindow> m_pRankingWindow;
    std::unique_ptr<CSpeakerTickerWindow> m_pSpeakerTickerWindow;
    std::unique_ptr<CUserInfoWindow> m_pUserInfoWindow;
    std::unique_ptr<CPlayerMenuWindow> m_pPlayerMenuWindow;
    std::unique_ptr<CVoiceChatMenuWindow> m_pVoiceChatMenuWindow;
    CWindowList* m_pWindowList = nullptr;
    // The first group is restored once until invalidated, as the game main's own windows; the
    // rest at every restore.
    int m_bRestored = 0;
};
