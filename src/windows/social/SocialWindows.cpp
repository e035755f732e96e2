#include "windows/social/SocialWindows.h"

#include "faces/Faces.h"
#include "windows/GameMainFace.h"
#include "windows/social/ChatBalloonWindow.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/CommunityWindow.h"
#include "windows/social/UserInfoWindow.h"
#include "windows/social/FormationWindow.h"
#include "windows/social/LoudspeakerTicker.h"
#include "windows/social/PlayerMenu.h"
#include "windows/social/RankingWindow.h"
#include "windows/social/VoiceChatMenuWindow.h"

CSocialWindows::CSocialWindows()
{
    faces::Bind(*this);
}

CSocialWindows::~CSocialWindows()
{
    faces::Unbind(*this);
}

IChatWindow* CSocialWindows::ChatWindow()
{
    return g_pGameMainFace ? g_pGameMainFace->GetChatWindow() : nullptr;
}

IChatBalloonWindow* CSocialWindows::ChatBalloonWindow()
{
    return g_pGameMainFace ? g_pGameMainFace->GetChatBalloonWindow() : nullptr;
}

ICommunityWindow* CSocialWindows::CommunityWindow()
{
    return g_pGameMainFace ? g_pGameMainFace->GetCommunityWindow() : nullptr;
}

IGuildWindow* CSocialWindows::GuildWindow()
{
    CCommunityWindow* community = g_pGameMainFace ? g_pGameMainFace->GetCommunityWindow() : nullptr;
    return community ? &community->m_GuildWindow : nullptr;
}

IGuildRecruitPages* CSocialWindows::GuildRecruitPages()
{
    CCommunityWindow* community = g_pGameMainFace ? g_pGameMainFace->GetCommunityWindow() : nullptr;
    return community ? &community->m_GuildRecruitPages : nullptr;
}

IFriendListWindow* CSocialWindows::FriendListWindow()
{
    CCommunityWindow* community = g_pGameMainFace ? g_pGameMainFace->GetCommunityWindow() : nullptr;
    return community ? &community->m_FriendListWindow : nullptr;
}

IRejectListWindow* CSocialWindows::RejectListWindow()
{
    CCommunityWindow* community = g_pGameMainFace ? g_pGameMainFace->GetCommunityWindow() : nullptr;
    return community ? &community->m_RejectListWindow : nullptr;
}

IMailWindow* CSocialWindows::MailWindow()
{
    CCommunityWindow* community = g_pGameMainFace ? g_pGameMainFace->GetCommunityWindow() : nullptr;
    return community ? &community->m_MailWindow : nullptr;
}

IChatRoomWindow* CSocialWindows::ChatRoomWindow()
{
    CCommunityWindow* community = g_pGameMainFace ? g_pGameMainFace->GetCommunityWindow() : nullptr;
    return community ? &community->m_ChatRoomWindow : nullptr;
}

IPartyRecommendWindow* CSocialWindows::PartyRecommendWindow()
{
    CCommunityWindow* community = g_pGameMainFace ? g_pGameMainFace->GetCommunityWindow() : nullptr;
    return community ? &community->m_PartyRecommendWindow : nullptr;
}

uint32_t CSocialWindows::GetCurrentChatRoom() const
{
    CCommunityWindow* community = g_pGameMainFace ? g_pGameMainFace->GetCommunityWindow() : nullptr;
    return community ? community->m_ChatRoomWindow.GetOwnRoom().RoomNumber : 0;
}

IFormationWindow* CSocialWindows::FormationWindow()
{
    CCommunityWindow* community = g_pGameMainFace ? g_pGameMainFace->GetCommunityWindow() : nullptr;
    return community ? &community->m_FormationWindow : nullptr;
}

IFormationCreateWindow* CSocialWindows::FormationCreateWindow()
{
    CCommunityWindow* community = g_pGameMainFace ? g_pGameMainFace->GetCommunityWindow() : nullptr;
    return community ? &community->m_FormationCreateWindow : nullptr;
}

IVoiceChatMenuWindow* CSocialWindows::VoiceChatMenuWindow()
{
    return g_pGameMainFace ? g_pGameMainFace->GetVoiceChatMenuWindow() : nullptr;
}

IWindow* CSocialWindows::PlayerMenuWindow()
{
    return g_pGameMainFace ? g_pGameMainFace->GetPlayerMenuWindow() : nullptr;
}

IUserInfoWindow* CSocialWindows::UserInfoWindow()
{
    return g_pGameMainFace ? g_pGameMainFace->GetUserInfoWindow() : nullptr;
}

IWindow* CSocialWindows::SpeakerTickerWindow()
{
    return g_pGameMainFace ? g_pGameMainFace->GetSpeakerTickerWindow() : nullptr;
}

IWindow* CSocialWindows::RankingWindow()
{
    return g_pGameMainFace ? g_pGameMainFace->GetRankingWindow() : nullptr;
}

CChatWindow* SocialChatWindow()
{
    return g_pGameMainFace ? g_pGameMainFace->GetChatWindow() : nullptr;
}

CFriendListWindow* SocialFriendList()
{
    CCommunityWindow* community = g_pGameMainFace ? g_pGameMainFace->GetCommunityWindow() : nullptr;
    return community ? &community->m_FriendListWindow : nullptr;
}
