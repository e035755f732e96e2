// The windows of the other families that the game main works with, reached through the holders
// that own them.
#include "windows/hud/GameMain.h"

#include "faces/Faces.h"
#include "faces/ItemWindows.h"
#include "faces/ShopWindows.h"
#include "windows/account/AccountWindows.h"
#include "windows/hud/GameMainInternal.h"
#include "windows/character/CharacterInfoWindow.h"
#include "windows/character/CharacterWindows.h"
#include "windows/city/CityWindows.h"
#include "windows/items/ItemWindows.h"
#include "windows/social/SocialWindows.h"
#include "windows/trade/TradeWindows.h"

namespace
{
// Asks the holder class for its bound instance on every call, so the result is null while that
// family has no holder and callers test it before use. The member pointer passed in settles both
// template arguments: &CSocialWindows::GetChatWindow selects the holder whose Bound() is asked and
// the window type that comes back. The getters below differ only in that pointer.
template <class Holder, class Window>
Window* FamilyWindowOf(Window* (Holder::*get)() const)
{
    const Holder* holder = Holder::Bound();
    return holder ? (holder->*get)() : nullptr;
}
} // namespace

CChatWindow* CGameMain::GetChatWindow() const
{
    return FamilyWindowOf(&CSocialWindows::GetChatWindow);
}
CChatBalloonWindow* CGameMain::GetChatBalloonWindow() const
{
    return FamilyWindowOf(&CSocialWindows::GetChatBalloonWindow);
}
CCommunityWindow* CGameMain::GetCommunityWindow() const
{
    return FamilyWindowOf(&CSocialWindows::GetCommunityWindow);
}
CVoiceChatMenuWindow* CGameMain::GetVoiceChatMenuWindow() const
{
    return FamilyWindowOf(&CSocialWindows::GetVoiceChatMenuWindow);
}
CPlayerMenuWindow* CGameMain::GetPlayerMenuWindow() const
{
    return FamilyWindowOf(&CSocialWindows::GetPlayerMenuWindow);
}
CUserInfoWindow* CGameMain::GetUserInfoWindow() const
{
    return FamilyWindowOf(&CSocialWindows::GetUserInfoWindow);
}
COptionWindow* CGameMain::GetOptionWindow() const
{
    return FamilyWindowOf(&CCityWindows::GetOptionWindow);
}
CFaqWindow* CGameMain::GetFaqWindow() const
{
    return FamilyWindowOf(&CCityWindows::GetFaqWindow);
}
CCouponWindow* CGameMain::GetCouponWindow() const
{
    return FamilyWindowOf(&CCityWindows::GetCouponWindow);
}
CJoystickSetupWindow* CGameMain::GetJoystickSetupWindow() const
{
    return FamilyWindowOf(&CCityWindows::GetJoystickSetupWindow);
}
CMusicPlayerWindow* CGameMain::GetMusicPlayerWindow() const
{
    return FamilyWindowOf(&CAccountWindows::GetMusicPlayerWindow);
}
CSecondaryPasswordManager* CGameMain::GetSecondaryPasswordManager() const
{
    return FamilyWindowOf(&CAccountWindows::GetSecondaryPasswordManager);
}
CTradeWindow* CGameMain::GetTradeWindow() const
{
    return FamilyWindowOf(&CTradeWindows::GetTradeWindow);
}
CItemWindow* CGameMain::GetItemWindow() const
{
    return FamilyWindowOf(&CItemWindows::GetItemWindow);
}
CCharacterInfoWindow* CGameMain::GetCharacterInfoWindow() const
{
    return FamilyWindowOf(&CCharacterWindows::GetCharacterInfoWindow);
}
// Asks the holder directly, since FamilyWindowOf takes only getters without parameters and this
// one has to pass the index on. Null again stands for an unbound holder.
IItemInfoWindow* CGameMain::GetItemInfoWindow(size_t index) const
{
    const CItemWindows* items = CItemWindows::Bound();
    return items ? items->GetItemInfoWindow(index) : nullptr;
}

namespace gamemain
{
// Works through the item family's interface, not its concrete holder, and does nothing while that
// interface is null.
void HideItemToolTip()
{
    if (IItemWindows* items = faces::Items()) items->ClearItemToolTip();
}

void HideItemInfoWindows()
{
    if (CItemWindows* items = CItemWindows::Bound()) items->SetTooltipFlags(0);
}

// RunEscapeChain calls this right after it hides the item window.
void DropPointerItem()
{
    if (CItemWindows* items = CItemWindows::Bound()) items->ClearPickedItem();
}

// Also false while no item holder is bound. CGameMain::WndProc asks this on a left button release
// that no window consumed.
bool PointerHoldsItem()
{
    const CItemWindows* items = CItemWindows::Bound();
    return items && items->GetPickedItem();
}

// False when the shop family is absent. Hot keys, F10, presses on the menu bar buttons and the
// opening of the FAQ are all refused while this is true.
bool TradeInProgress()
{
    const IShopWindows* shops = faces::Shops();
    return shops && shops->IsTradeInProgress();
}
} // namespace gamemain
