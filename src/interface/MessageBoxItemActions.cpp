// The actions of the item, trade, shop, warehouse, laboratory, item-use and cash-shop boxes.
// Item boxes keep the item's unique number (extra1 low half, extra2 high half) and look the item
// up again on confirmation: an item sold, used or moved meanwhile closes the box with nothing sent.
#include "interface/MessageBoxActionsInternal.h"

#include "faces/CharacterWindows.h"
#include "faces/WindowServices.h"
#include "faces/HandlerServices.h"
#include "data/GameRules.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/ItemWindows.h"
#include "faces/ShopWindows.h"
#include "faces/SocialWindows.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "interface/Interface.h"
#include "interface/MessageBox.h"
#include "world/MyGear.h"
#include "world/OtherGear.h"
#include "world/Skill.h"
#include "world/SkillManager.h"

#include <cstring>
#include <string>

namespace msgbox
{
namespace
{

ITradeWindow* TradeWindow()
{
    return faces::Window<&IShopWindows::TradeWindow>();
}

IItemWindow* ItemWindow()
{
    return faces::Window<&IItemWindows::ItemWindow>();
}

// The lab window is looked up by the kind of the building that is open now, so the result is null
// without a city or a shop service. Both callers check for null before they use it.
ILabWindow* OpenLabWindow()
{
    ICityWindows* city = faces::City();
    if (!city) return nullptr;
    const int kind = city->GetOpenBuildingKind();
    return faces::Shops() ? faces::Shops()->LabWindow(kind) : nullptr;
}

IWarehouseWindow* Warehouse()
{
    return faces::Window<&ICityWindows::WarehouseWindow>();
}

// The building kinds that sell through an item list. A kind outside the list, such as the -1 that
// InShopBuilding passes when there is no city, is no shop.
bool IsShopKind(int kind)
{
    switch (kind)
    {
    case 0: case 1: case 2: case 3: case 4: case 9: case 17: case 19: return true;
    default: return false;
    }
}

bool InShopBuilding()
{
    const ICityWindows* city = faces::City();
    const int kind = city ? city->GetOpenBuildingKind() : -1;
    // The order of the two tests matters: without a city the kind is -1, IsShopKind refuses it,
    // and the null city is not reached.
    return IsShopKind(kind) && city->IsBuildingOpen(kind);
}

// The item list of the open building when it is a shop.
IShopWindow* OpenShop()
{
    const ICityWindows* city = faces::City();
    // InShopBuilding is true only with a city, so the city pointer can be used on the next line
    // without a test of its own.
    if (!InShopBuilding() || !faces::Shops()) return nullptr;
    return faces::Shops()->ShopWindow(city->GetOpenBuildingKind());
}

void SetBlockFlag(int on)
{
    if (IHudWindows* main = faces::Hud()) main->SetBlockingWindow(on);
}

// Type 17 counts itself among the game main's blocking windows while it is open.
void GiveBackBlockCount()
{
    if (IHudWindows* main = faces::Hud()) main->ReleaseBlock();
}

// The typed name must belong to a craft in the scene; an unknown name sends nothing and shows no
// line. Pilots whose influences do not match get the warning instead of a request.
void RequestTrade(CMessageBox& box)
{
    const std::string name = TypedName(box);
    if (const COtherGear* other = FindOtherGearByName(name))
    {
        // Without an own record the influence counts as 0 and the match test still decides.
        const uint8_t own = Own() ? Own()->InfluenceType : 0;
        if (!IsInfluenceMatch(own, other->m_Record.InfluenceType, 1))
            AddLine("不可以选择不同的势力", kWarningColour);
        else if (ITradeWindow* trade = TradeWindow())
            trade->SendRequestTrade(name);
    }
    // The count goes back on every path, whether or not a request went out, just as on cancel. A
    // return added above this line would leave the game main blocked by a box that is gone.
    GiveBackBlockCount();
}

void CancelTradeRequest(CMessageBox&)
{
    GiveBackBlockCount();
}

// An own bazaar window is asked to leave before the trade is accepted, so the request to leave
// comes first.
void AcceptTrade(CMessageBox&)
{
    if (g_pInterface && g_pInterface->GetBazaarWindow()) g_pInterface->RequestBazaarLeave();
    if (ITradeWindow* trade = TradeWindow()) trade->AcceptTrade();
}

void RejectTrade(CMessageBox&)
{
    if (ITradeWindow* trade = TradeWindow()) trade->SendRejectTrade();
}

void CancelTrade(CMessageBox&)
{
    if (ITradeWindow* trade = TradeWindow()) trade->SendCancelTrade();
}

void PutIntoTrade(CMessageBox& box)
{
    ITradeWindow* trade = TradeWindow();
    if (const int n = TypedNumber(box); n > 0 && trade) trade->PutItem(n);
}

// Sells n pieces of the box's item. The count is tested against the stack as it is now, not as it
// was when the box opened: with 50 left, 50 goes through and 51 sends nothing. The shop must also
// still be open.
void Sell(CMessageBox& box, int n)
{
    const CItem* item = BoxItem(box);
    IShopWindow* shop = OpenShop();
    if (!item || n < 1 || n > item->CurrentCount || !shop) return;
    shop->SellItem(item->UniqueNumber, n, item->ItemNum);
}

void SellSeveral(CMessageBox& box)
{
    Sell(box, TypedNumber(box));
}

void SellOne(CMessageBox& box)
{
    Sell(box, 1);
}

void ClearPopupState()
{
    if (IItemWindow* items = ItemWindow()) items->ClearPopupState();
}

void ClearItemPopup(CMessageBox&)
{
    ClearPopupState();
}

// Only the count is passed on; which item it concerns is the item window's own state, not the
// box's extra values.
void ThrowAwayOne(CMessageBox&)
{
    if (IItemWindow* items = ItemWindow()) items->ThrowAwayItem(1);
}

// A number below 1 is treated like a cancel: the item window's popup state is cleared and nothing
// is thrown away.
void ThrowAwaySeveral(CMessageBox& box)
{
    IItemWindow* items = ItemWindow();
    if (const int n = TypedNumber(box); n >= 1)
    {
        if (items) items->ThrowAwayItem(n);
    }
    else
    {
        ClearPopupState();
    }
}

// The held item is noted in two places, the lab window and the shop service. The second is cleared
// even when the building has closed and no lab window is found.
void ClearLabItem()
{
    if (ILabWindow* lab = OpenLabWindow()) lab->ClearHeldItem();
    if (IShopWindows* shops = faces::Shops()) shops->ClearLabHeldItem();
}

// The typed number must lie between 1 and the count held for the lab. With 10 held, 10 is put in
// and 11 is not.
void PutIntoLab(CMessageBox& box)
{
    const IShopWindows* shops = faces::Shops();
    ILabWindow* lab = OpenLabWindow();
    if (const int n = TypedNumber(box); shops && lab && n > 0 && n <= shops->GetLabHeldItemCount())
        lab->PutItem(n);
    // This comes after PutItem because it drops the held item, and it runs for a refused number
    // too, so no held item outlives the box.
    ClearLabItem();
}

void CancelLab(CMessageBox&)
{
    ClearLabItem();
}

// Shared by the box with a number and the box for a single item; only the first compares n with
// the stack. An item that is worn is refused with a line, while a missing item, a closed warehouse
// or a bad number ends without one.
void PutIntoWarehouse(CMessageBox& box, int n, bool checkCount)
{
    const CItem* item = BoxItem(box);
    IWarehouseWindow* warehouse = Warehouse();
    if (!item || n < 1 || !warehouse || (checkCount && n > item->CurrentCount)) return;
    if (item->Wear)
        AddLine("已装备的道具不能寄卖", kWarningColour);
    else
        warehouse->SendPutItem(item->UniqueNumber, n);
}

void PutSeveralIntoWarehouse(CMessageBox& box)
{
    PutIntoWarehouse(box, TypedNumber(box), true);
}

void PutOneIntoWarehouse(CMessageBox& box)
{
    PutIntoWarehouse(box, 1, false);
}

// The warehouse's own store, or the guild's from the window's third page on.
uint8_t WarehouseStore()
{
    const IWarehouseWindow* warehouse = Warehouse();
    return warehouse && warehouse->GetPage() >= 3 ? 2 : 1;
}

// The item is looked up in the warehouse window rather than through BoxItem, since it lies in the
// store and not with the player. Asking for more than the stack holds shows a line and sends
// nothing.
void TakeOutOfWarehouse(CMessageBox& box)
{
    const int n = TypedNumber(box);
    if (n < 1) return;
    IWarehouseWindow* warehouse = Warehouse();
    const CItem* item = warehouse ? warehouse->FindItem(BoxUniqueNumber(box)) : nullptr;
    if (!item) return;
    if (n > item->CurrentCount)
    {
        AddLine("道具数量错误", kHintColour);
        return;
    }
    // Further requests are barred before this one leaves; nothing in this function allows them
    // again.
    SetRequestAllowed(false);
    Deliver(FIELD_SEND, FieldRequests::StoreMoveItem(item->UniqueNumber, WarehouseStore(), 0, n));
}

void PutMoneyIntoWarehouse(CMessageBox& box)
{
    const int n = TypedNumber(box);
    const IItemWindows* items = faces::Items();
    // At least 30 must remain after the deposit: with 1000 in hand 970 is accepted, and 971 would
    // leave 29 and is refused. A number below 1 gets the same line.
    if (n < 1 || !items || items->GetMoney() - n < 30)
    {
        AddLine("SPI不足,无法使用仓库", kWarningColour);
        return;
    }
    // Money is stored like an item, under a unique number of its own, with the amount as the
    // count.
    if (IWarehouseWindow* warehouse = Warehouse()) warehouse->SendPutItem(items->GetMoneyUniqueNumber(), n);
}

// The item is the one selected in the city's warehouse at the moment of confirming; the box
// supplies only the number.
void TakeBackFromWarehouse(CMessageBox& box)
{
    IWarehouseWindow* warehouse = Warehouse();
    if (const int n = TypedNumber(box); n >= 1 && warehouse)
        warehouse->SendStoreRequest(faces::City()->GetWarehouseSelectedItem(), n);
}

// The marked items go one after the other, only from the building they were marked in.
template <void (IItemQueues::*Start)(), bool (*Where)()>
void StartItemQueue(CMessageBox&)
{
    // Where is asked on confirmation, not when the box opened, so leaving the building in between
    // starts no queue.
    IItemQueues* queues = faces::Handlers<IItemQueues>();
    if (queues && Where()) (queues->*Start)();
}

// Gives the warehouse test the plain bool function shape that StartItemQueue takes as its Where
// argument.
bool WarehouseOpen()
{
    return Warehouse() != nullptr;
}

void ConfirmRareItemMove(CMessageBox& box)
{
    if (IItemQueues* queues = faces::Handlers<IItemQueues>()) queues->ConfirmItemMove(box.m_dwExtra1, box.m_dwExtra2);
}

ICharacterInfoWindow* CharacterInfo()
{
    return faces::Window<&ICharacterWindows::CharacterInfoWindow>();
}

void ClearCharacterInfoSelection()
{
    if (ICharacterInfoWindow* info = CharacterInfo()) info->ClearSelectedItem();
}

// Throws away one piece of the item selected in the character window. A selection of 0 means none,
// and an item no longer in the store is not sent. The selection is cleared in either case, as
// KeepSelected does.
void ThrowAwaySelected(CMessageBox&)
{
    const uint64_t selected = CharacterInfo() ? CharacterInfo()->GetSelectedItem() : 0;
    if (selected && g_pItemStore && g_pItemStore->FindItemByUID(selected))
    {
        Deliver(FIELD_SEND,
                FieldRequests::ItemThrowAwayItem(Own() ? Own()->ClientIndex : uint16_t{0}, selected, 1));
    }
    ClearCharacterInfoSelection();
}

void KeepSelected(CMessageBox&)
{
    ClearCharacterInfoSelection();
}

// The item use of the box's item: the owner's first four record bytes (or its client index
// alone) and a text.
CRequest ItemUse(const CMessageBox& box, bool wholeHead, const std::string& text)
{
    // The head stays 0 without an own record. The whole head is a raw copy of the record's first
    // four bytes, so reordering the first fields of CHARACTER_INFO changes what is sent.
    uint32_t head = 0;
    if (const CHARACTER_INFO* own = Own())
    {
        if (wholeHead)
            std::memcpy(&head, own, sizeof(head));
        else
            head = own->ClientIndex;
    }
    return FieldRequests::ItemUseItemText(head, BoxUniqueNumber(box), text);
}

void UseItem(CMessageBox& box)
{
    Deliver(FIELD_WRITE, ItemUse(box, false, ""));
}

// Leaves text entry and lifts the blocking flag. Confirming and cancelling the item text boxes
// both end here, so neither path leaves the game blocked.
void EndItemText()
{
    EndTextInput();
    SetBlockFlag(0);
}

// Builds the same body as SendItemUseText but leaves by another route. The table picks one by box
// type, so the two are not interchangeable.
void WriteItemUseText(CMessageBox& box)
{
    Deliver(FIELD_WRITE, ItemUse(box, true, box.GetTypedText()));
    EndItemText();
}

void SendItemUseText(CMessageBox& box)
{
    Deliver(FIELD_SEND, ItemUse(box, true, box.GetTypedText()));
    EndItemText();
}

void DropItemText(CMessageBox&)
{
    EndItemText();
}

void RestoreOther(CMessageBox& box)
{
    UseCard(box, T_FC_ITEM_USE_CARDITEM_RESTORE, TypedName(box));
    // Only the application's text input is switched off here, whereas EndItemText goes through
    // EndTextInput, which ends the input method as well.
    SetAppTextInputActive(false);
    SetBlockFlag(0);
}

void SummonGuildMember(CMessageBox& box)
{
    UseCard(box, T_FC_ITEM_USE_CARDITEM_GUILDSUMMON, TypedName(box));
    EndItemText();
}

void CancelSummon(CMessageBox&)
{
    SetBlockFlag(0);
}

// Takes the full typed text rather than TypedName, so that a long name is refused instead of being
// cut silently. 14 bytes pass and 15 do not.
void RenameCharacter(CMessageBox& box)
{
    const std::string name = box.GetTypedText();
    if (name.size() >= 15)
    {
        AddLine("\\y角色名称不能超过14Byte。", kWarningColour);
        return;
    }
    // The filter gets a copy to work on; its result only decides, and the name sent is the one
    // typed.
    char filtered[MESSAGE_BOX_TEXT_SIZE];
    std::snprintf(filtered, sizeof(filtered), "%s", name.c_str());
    if (AppFilterChatText(filtered))
    {
        AddLine("错误的角色名称(汉字最多9个字,英文最多18个字)", kWarningColour);
        return;
    }
    UseCard(box, T_FC_ITEM_USE_CARDITEM_CHANGECHARACTERNAME, name);
}

void EndCashShopWait()
{
    if (IShopWindows* shops = faces::Shops()) shops->SetCashShopWaiting(0);
}

// The form the action table needs. The table's function type selects this overload, while the
// other actions call the one without a box.
void EndCashShopWait(CMessageBox&)
{
    EndCashShopWait();
}

// An empty name asks nothing, but the cash shop's waiting state ends all the same. Otherwise the
// shop service is given the name as its gift target once the check has been sent.
void CheckGiftReceiver(CMessageBox& box)
{
    const std::string name = TypedName(box);
    if (!name.empty())
    {
        SetRequestAllowed(false);
        Deliver(FIELD_SEND, FieldRequests::ShopCheckGiveTarget(name, box.m_dwExtra1));
        if (IShopWindows* shops = faces::Shops()) shops->SetGiftTarget(name);
    }
    EndCashShopWait();
}

void ConfirmPurchase(CMessageBox&)
{
    if (IShopWindows* shops = faces::Shops()) shops->ConfirmCashShopPurchase();
    EndCashShopWait();
}

void OpenShopBuilding(CMessageBox&)
{
    if (IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>()) chat->OpenShopBuilding();
}

// Type 92 carries the number of the running personal-shop skill: its end is settled, and the
// interface ends the shop.
void EndPersonalShop(CMessageBox& box)
{
    if (CSkillManager* skills = g_pMyGear ? g_pMyGear->GetSkillManager() : nullptr)
        if (CSkill* skill = skills->FindUsingSkill(box.m_nParam1)) skill->m_bEnded = 1;
    // The shop is closed even when the skill is no longer running and nothing was found to settle.
    if (g_pInterface) g_pInterface->CloseBazaar(0);
}

void SetPersonalShopLeave(BOOL leave)
{
    if (IBazaarWindow* window = g_pInterface ? g_pInterface->GetBazaarWindow() : nullptr)
        window->SetCloseRequested(leave);
}

void KeepPersonalShop(CMessageBox&)
{
    SetPersonalShopLeave(FALSE);
}

// Confirming and cancelling type 93 both lead here, so that box ends in a request to close either
// way. Cancelling type 92 takes the request back through KeepPersonalShop.
void LeavePersonalShop(CMessageBox&)
{
    SetPersonalShopLeave(TRUE);
}

void ClearItemWait(CMessageBox&)
{
    if (IItemWindow* items = ItemWindow()) items->ClearPendingValues();
}

// One row for each box type, with what confirming and cancelling do; a null entry does nothing.
// Keep each type to one row, and give a box that holds state, such as a block count, a held item
// or a wait, a cancel entry that releases it.
const CUSTOM_ACTION kItemActions[] = {
    {17, RequestTrade, CancelTradeRequest},
    {18, AcceptTrade, RejectTrade},
    {20, CancelTrade, nullptr},
    {22, SellSeveral, nullptr},
    {23, SellOne, nullptr},
    {26, ThrowAwayOne, ClearItemPopup},
    {27, ThrowAwaySeveral, ClearItemPopup},
    {28, PutIntoTrade, nullptr},
    {36, nullptr, ClearItemWait},
    {44, PutIntoLab, CancelLab},
    {46, PutSeveralIntoWarehouse, nullptr},
    {48, PutOneIntoWarehouse, nullptr},
    {49, TakeOutOfWarehouse, nullptr},
    {56, PutMoneyIntoWarehouse, nullptr},
    {57, TakeBackFromWarehouse, nullptr},
    {62, ThrowAwaySelected, KeepSelected},
    {71, ConfirmPurchase, EndCashShopWait},
    {72, OpenShopBuilding, nullptr},
    {74, RestoreOther, nullptr},
    {75, SummonGuildMember, CancelSummon},
    {82, RenameCharacter, nullptr},
    {92, EndPersonalShop, KeepPersonalShop},
    {93, LeavePersonalShop, LeavePersonalShop},
    {96, UseItem, nullptr},
    {98, StartItemQueue<&IItemQueues::StartSellQueue, InShopBuilding>, nullptr},
    {99, StartItemQueue<&IItemQueues::StartDepositQueue, WarehouseOpen>, nullptr},
    {100, StartItemQueue<&IItemQueues::StartDrawQueue, WarehouseOpen>, nullptr},
    {107, WriteItemUseText, DropItemText},
    {112, CheckGiftReceiver, EndCashShopWait},
    {113, ConfirmPurchase, EndCashShopWait},
    {131, SendItemUseText, DropItemText},
    {138, ConfirmRareItemMove, nullptr},
};
} // namespace

// Outside the unnamed namespace because the internal header declares it for the other action files
// too.
void UseCard(const CMessageBox& box, uint16_t type, const std::string& name)
{
    Deliver(FIELD_SEND, FieldRequests::ItemUseNamedCard(type, BoxUniqueNumber(box), name));
}
std::span<const CUSTOM_ACTION> ItemBoxActions()
{
    // The span refers to a static table, so it stays valid for as long as the program runs.
    return kItemActions;
}
} // namespace msgbox
