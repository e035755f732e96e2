// The windows of the other families that the game main works with, reached through the holders
// that own them.
#include "windows/hud/GameMain.h"

#include "windows/account/AccountWindows.h"
#include "windows/character/CharacterInfoWindow.h"
#include "windows/character/CharacterWindows.h"
#include "windows/city/CityWindows.h"
#include "windows/items/ItemWindows.h"
#include "windows/missions/MissionWindows.h"
#include "windows/social/SocialWindows.h"
#include "windows/trade/TradeWindows.h"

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
COptionWindow* CGameMain::GetOptionWindow() const
{
    return Of(&CCityWindows::GetOptionWindow);
}
CFaqWindow* CGameMain::GetFaqWindow() const
{
    return Of(&CCityWindows::GetFaqWindow);
}
CCouponWindow* CGameMain::GetCouponWindow() const
{
    return Of(&CCityWindows::GetCouponWindow);
}
CJoystickSetupWindow* CGameMain::GetJoystickSetupWindow() const
{
    return Of(&CCityWindows::GetJoystickSetupWindow);
}
CMusicPlayerWindow* CGameMain::GetMusicPlayerWindow() const
{
    return Of(&CAccountWindows::GetMusicPlayerWindow);
}
CSecondaryPasswordManager* CGameMain::GetSecondaryPasswordManager() const
{
    return Of(&CAccountWindows::GetSecondaryPasswordManager);
}
CTradeWindow* CGameMain::GetTradeWindow() const
{
    return Of(&CTradeWindows::GetTradeWindow);
}
CItemWindow* CGameMain::GetItemWindow() const
{
    return Of(&CItemWindows::GetItemWindow);
}
CCharacterInfoWindow* CGameMain::GetCharacterInfoWindow() const
{
    return Of(&CCharacterWindows::GetCharacterInfoWindow);
}
IItemInfoWindow* CGameMain::GetItemInfoWindow(size_t index) const
{
    const CItemWindows* items = CItemWindows::Bound();
    return items ? items->GetItemInfoWindow(index) : nullptr;
}
ICharacterInfoWindow* CGameMain::CharacterInfoWindow()
{
    return GetCharacterInfoWindow();
}
CMissionWindow* CGameMain::GetMissionWindow() const
{
    return Of(&CMissionWindows::GetMissionWindow);
}
CMissionHelpWindow* CGameMain::GetMissionHelpWindow() const
{
    return Of(&CMissionWindows::GetMissionHelpWindow);
}
