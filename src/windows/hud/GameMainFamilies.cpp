// The windows of the other families that the game main works with, reached through the holders
// that own them.
#include "windows/hud/GameMain.h"

#include "windows/social/SocialWindows.h"

namespace
{
template <class Holder, class Window>
Window* Of(Window* (Holder::*get)() const)
{
    const Holder* holder = Holder::Bound();
    return holder ? (holder->*get)() : nullptr;
}
} // namespace

CChatWindow* CGameMain::GetChatWindow() const
{
    return Of(&CSocialWindows::GetChatWindow);
}
CChatBalloonWindow* CGameMain::GetChatBalloonWindow() const
{
    return Of(&CSocialWindows::GetChatBalloonWindow);
}
CCommunityWindow* CGameMain::GetCommunityWindow() const
{
    return Of(&CSocialWindows::GetCommunityWindow);
}
CVoiceChatMenuWindow* CGameMain::GetVoiceChatMenuWindow() const
{
    return Of(&CSocialWindows::GetVoiceChatMenuWindow);
}
CPlayerMenuWindow* CGameMain::GetPlayerMenuWindow() const
{
    return Of(&CSocialWindows::GetPlayerMenuWindow);
}
CRankingWindow* CGameMain::GetRankingWindow() const
{
    return Of(&CSocialWindows::GetRankingWindow);
}
CUserInfoWindow* CGameMain::GetUserInfoWindow() const
{
    return Of(&CSocialWindows::GetUserInfoWindow);
}
CSpeakerTickerWindow* CGameMain::GetSpeakerTickerWindow() const
{
    return Of(&CSocialWindows::GetSpeakerTickerWindow);
}
