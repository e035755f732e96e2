// The actions of the item, trade, shop, warehouse, laboratory, item-use and cash-shop boxes.
// Item boxes keep the item's unique number (extra1 low half, extra2 high half) and look the item
// up again on confirmation: an item sold, used or moved meanwhile closes the box with nothing sent.
#include "ui/MessageBoxActionsInternal.h"

#include "app/AppServices.h"
#include "data/GameRules.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "net/CharacterInfo.h"
#include "net/MessageTypes.h"
#include "ui/Interface.h"
#include "ui/MessageBox.h"
#include "ui/MessageBoxWindows.h"
#include "windows/hud/GameMain.h"
#include "windows/items/BazaarWindow.h"
#include "windows/items/ItemWindows.h"
#include "world/OtherGear.h"

#include <cstring>
#include <string>

namespace msgbox
{
namespace
{
constexpr size_t kItemUseTextSize = 256;
constexpr size_t kCardNameSize = 24;

// Joins the values in call form: {"12", "3"} gives "(12, 3)", and an empty list gives an empty
// string, so a call without arguments is recorded as its bare name.
std::string Arguments(std::initializer_list<std::string> values)
{
    std::string joined;
    for (const std::string& value : values) joined += (joined.empty() ? "" : ", ") + value;
    return values.size() ? "(" + joined + ")" : "";
}

void RecordItemCall(const char* operation, std::initializer_list<std::string> values = {})
{
    RecordMessageBoxWindowCall(operation + Arguments(values));
}

bool IsShopKind(int kind)
{
    switch (kind)
    {
    case 0: case 1: case 2: case 3: case 4: case 9: case 17: case 19: return true;
    default: return false;
    }
}

// The kind is tested as well as the open state, because a building window can be open that is not
// a shop.
bool IsShopOpen()
{
    return IsShopKind(g_ItemWindows.m_nBuildingKind) && g_ItemWindows.IsBuildingOpen(g_ItemWindows.m_nBuildingKind);
}

void SetBlockFlag(int on)
{
    if (g_pGameMain) g_pGameMain->m_bBlockingWindow = on;
}

// Type 17 counts itself among the game main's blocking windows while it is open.
void GiveBackBlockCount()
{
    // The count never drops below zero, and the flag falls only on the step from 1 to 0: with two
    // counted, the first call leaves 1 and the flag stays.
    if (g_nGameMainBlockCount > 0 && --g_nGameMainBlockCount == 0) SetBlockFlag(0);
}

// The partner is looked up by name on confirmation, so one who is gone by then gets no request.
// Whatever the outcome, the block count is given back at the end; an early return here would leave
// the game main blocked.
void RequestTrade(CMessageBox& box)
{
    const std::string name = TypedName(box);
    if (const COtherGear* other = FindOtherGearByName(name))
    {
        // Without an own record the influence counts as 0 in the match.
        const uint8_t own = Own() ? Own()->InfluenceType : 0;
        if (IsInfluenceMatch(own, other->m_Record.InfluenceType, 1))
            RecordItemCall("TradeWindow.SendRequestTrade", {name});
        else
            AddLine("不可以选择不同的势力", kWarningColour);
    }
    GiveBackBlockCount();
}

void CancelTradeRequest(CMessageBox&)
{
    GiveBackBlockCount();
}

// The pilot's bazaar, if there is one, is asked to close before the trade is accepted.
void AcceptTrade(CMessageBox&)
{
    if (g_pInterface && g_pInterface->GetBazaarWindow()) g_pInterface->RequestBazaarLeave();
    RecordItemCall("TradeWindow.AcceptTrade");
}

void RejectTrade(CMessageBox&)
{
    RecordItemCall("TradeWindow.SendRejectTrade");
}

void CancelTrade(CMessageBox&)
{
    if (g_pGameMain) g_pGameMain->m_pTradeWindow->SendCancelTrade();
}

void PutIntoTrade(CMessageBox& box)
{
    if (const int n = TypedNumber(box); n > 0) RecordItemCall("TradeWindow.PutItem", {std::to_string(n)});
}

// Shared by the one-piece and the counted box. Everything is tested again on confirmation, since
// the item, its count or the shop may have changed while the box was open: with 10 left, a typed
// 11 sells nothing. Failure is silent.
void Sell(CMessageBox& box, int n)
{
    const CItem* item = BoxItem(box);
    if (!item || n < 1 || n > item->CurrentCount || !IsShopOpen()) return;
    RecordItemCall("ShopWindow.SellItem",
                   {std::to_string(item->UniqueNumber), std::to_string(n), std::to_string(item->ItemNum)});
}

void SellSeveral(CMessageBox& box)
{
    Sell(box, TypedNumber(box));
}

void SellOne(CMessageBox& box)
{
    Sell(box, 1);
}

void ClearItemPopup(CMessageBox&)
{
    RecordItemCall("ItemWindow.ClearPopupState");
}

void ThrowAwayOne(CMessageBox&)
{
    RecordItemCall("ItemWindow.ThrowAwayItem", {"1"});
}

// A number below 1 counts as a cancel: nothing is thrown away, but the popup state is still
// cleared, as ClearItemPopup does.
void ThrowAwaySeveral(CMessageBox& box)
{
    if (const int n = TypedNumber(box); n >= 1)
        RecordItemCall("ItemWindow.ThrowAwayItem", {std::to_string(n)});
    else
        RecordItemCall("ItemWindow.ClearPopupState");
}

// Drops the held item and its count together. With the count at 0, PutIntoLab accepts no number
// until an item is held again.
void ClearLabItem()
{
    RecordItemCall("LabWindow.ClearHeldItem");
    g_nLabHeldItemCount = 0;
}

void PutIntoLab(CMessageBox& box)
{
    // The count must be compared before ClearLabItem sets it to 0. With 5 held, a typed 6 puts
    // nothing in, yet the held item is released all the same.
    if (const int n = TypedNumber(box); n > 0 && n <= g_nLabHeldItemCount)
        RecordItemCall("LabWindow.PutItem", {std::to_string(n)});
    ClearLabItem();
}

void CancelLab(CMessageBox&)
{
    ClearLabItem();
}

// The count is compared with the stack only when checkCount is set; the one-piece box passes false
// with a fixed 1. An item being worn is refused with a line, while a missing item, a bad number or
// a missing warehouse ends without one.
void PutIntoWarehouse(CMessageBox& box, int n, bool checkCount)
{
    const CItem* item = BoxItem(box);
    if (!item || n < 1 || (checkCount && n > item->CurrentCount) || !g_ItemWindows.HasWarehouse()) return;
    if (item->Wear)
        AddLine("已装备的道具不能寄卖", kWarningColour);
    else
        RecordItemCall("WarehouseWindow.SendPutItem",
                       {std::to_string(item->UniqueNumber), std::to_string(n)});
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
    // Pages 0 to 2 give store 1, page 3 and later give store 2.
    return g_ItemWindows.m_nWarehousePage >= 3 ? 2 : 1;
}

// Looks the item up in the warehouse, not among the carried items, and refuses a number above its
// count with a line. A number below 1 or an item no longer there ends silently.
void TakeOutOfWarehouse(CMessageBox& box)
{
    const int n = TypedNumber(box);
    if (n < 1) return;
    const CItem* item = g_ItemWindows.FindWarehouseItem(BoxUniqueNumber(box));
    if (!item) return;
    if (n > item->CurrentCount)
    {
        AddLine("道具数量错误", kHintColour);
        return;
    }
    std::vector<uint8_t> body;
    // The order is the message's layout: unique number, the store the item leaves, a zero byte, a
    // 16-bit zero and the 32-bit count.
    Put(body, item->UniqueNumber);
    body.push_back(WarehouseStore());
    body.push_back(0);
    Put(body, uint16_t{0});
    Put(body, static_cast<uint32_t>(n));
    // Request permission is withdrawn just before sending. None of the item actions gives it back,
    // so an early return must stay above this line.
    SetRequestAllowed(false);
    Deliver(FIELD_SEND, T_FC_STORE_MOVE_ITEM, body);
}

void PutMoneyIntoWarehouse(CMessageBox& box)
{
    const int n = TypedNumber(box);
    // At least 30 must remain after the deposit: from 100, 70 passes and 71 is refused. A number
    // below 1 gets the same line.
    if (n < 1 || g_ItemWindows.m_nMoney - n < 30)
    {
        AddLine("SPI不足,无法使用仓库", kWarningColour);
        return;
    }
    // Money travels as an item with a unique number of its own and the amount as its count.
    if (g_ItemWindows.HasWarehouse())
        RecordItemCall("WarehouseWindow.SendPutItem",
                       {std::to_string(g_ItemWindows.m_uMoneyUniqueNumber), std::to_string(n)});
}

// The item comes from the warehouse window's selection, not from the box, and the number has no
// upper limit here.
void TakeBackFromWarehouse(CMessageBox& box)
{
    if (const int n = TypedNumber(box); n >= 1 && g_ItemWindows.HasWarehouse())
        RecordItemCall("WarehouseWindow.SendStoreRequest",
                       {std::to_string(g_uWarehouseSelectedItem), std::to_string(n)});
}

void ConfirmRareItemMove(CMessageBox& box)
{
    RecordItemCall("ClientApplication.ConfirmRareItemMove",
                   {std::to_string(box.m_dwExtra1), std::to_string(box.m_dwExtra2)});
}

void ClearCharacterInfoSelection()
{
    g_uCharacterInfoSelectedItem = 0;
}

// The selected item must still be in the item store, otherwise nothing is sent. The selection is
// cleared either way, so a later confirmation cannot act on it again.
void ThrowAwaySelected(CMessageBox&)
{
    if (g_uCharacterInfoSelectedItem && g_pItemStore && g_pItemStore->FindItemByUID(g_uCharacterInfoSelectedItem))
    {
        std::vector<uint8_t> body;
        Put(body, Own() ? Own()->ClientIndex : uint16_t{0});
        // Zero bytes after the client index put the unique number at offset 8; the later resize
        // fills the body to 24 bytes behind the count of 1.
        body.resize(8, 0);
        Put(body, g_uCharacterInfoSelectedItem);
        Put(body, uint32_t{1});
        body.resize(24, 0);
        Deliver(FIELD_SEND, T_FC_ITEM_THROW_AWAY_ITEM, body);
    }
    ClearCharacterInfoSelection();
}

void KeepSelected(CMessageBox&)
{
    ClearCharacterInfoSelection();
}

// The item-use body: the owner's first four record bytes (or its client index alone), the item's
// unique number and a text.
std::vector<uint8_t> ItemUseBody(const CMessageBox& box, bool wholeHead, const std::string& text)
{
    std::vector<uint8_t> body;
    if (const CHARACTER_INFO* own = Own())
    {
        const auto* head = reinterpret_cast<const uint8_t*>(own);
        // Copies raw bytes from the start of the record, so the message depends on the order of
        // CHARACTER_INFO's first fields: 2 bytes or 4.
        body.insert(body.end(), head, head + (wholeHead ? 4 : 2));
    }
    // Brings the head to 8 bytes whichever length was copied. Without an own record the head is
    // all zero and the rest keeps its place.
    body.resize(8, 0);
    Put(body, box.m_dwExtra1);
    Put(body, box.m_dwExtra2);
    PutName(body, text, kItemUseTextSize);
    return body;
}

void UseItem(CMessageBox& box)
{
    Deliver(FIELD_WRITE, T_FC_ITEM_USE_ITEM, ItemUseBody(box, false, ""));
}

// Shared end of the item text boxes, on confirmation as on cancel: the keyboard input is closed
// and the game main is no longer blocked.
void EndItemText()
{
    EndTextInput();
    SetBlockFlag(0);
}

// Differs from SendItemUseText only in the delivery, FIELD_WRITE here and FIELD_SEND there. The
// text is read before EndItemText closes the input.
void WriteItemUseText(CMessageBox& box)
{
    Deliver(FIELD_WRITE, T_FC_ITEM_USE_ITEM, ItemUseBody(box, true, box.GetTypedText()));
    EndItemText();
}

void SendItemUseText(CMessageBox& box)
{
    Deliver(FIELD_SEND, T_FC_ITEM_USE_ITEM, ItemUseBody(box, true, box.GetTypedText()));
    EndItemText();
}

void DropItemText(CMessageBox&)
{
    EndItemText();
}

void RestoreOther(CMessageBox& box)
{
    UseCard(box, T_FC_ITEM_USE_CARDITEM_RESTORE, TypedName(box));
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

// Tests the length first, then emptiness and the chat filter; a refused name shows a line and
// sends nothing, so the card is not used.
void RenameCharacter(CMessageBox& box)
{
    const std::string name = box.GetTypedText();
    // Counts bytes, not characters: 14 pass, 15 are refused.
    if (name.size() >= 15)
    {
        AddLine("\\y角色名称不能超过14Byte。", kWarningColour);
        return;
    }
    // The filter gets a writable copy, so the name sent below is the typed one whatever the filter
    // does to its buffer.
    char filtered[MESSAGE_BOX_TEXT_SIZE];
    std::snprintf(filtered, sizeof(filtered), "%s", name.c_str());
    if (name.empty() || AppFilterChatText(filtered))
    {
        AddLine("错误的角色名称(汉字最多9个字,英文最多18个字)", kWarningColour);
        return;
    }
    UseCard(box, T_FC_ITEM_USE_CARDITEM_CHANGECHARACTERNAME, name);
}

void EndCashShopWait(CMessageBox&)
{
    g_bCashShopWaiting = 0;
}

// An empty name sends no check but still ends the cash shop's wait, just like a cancel.
void CheckGiftReceiver(CMessageBox& box)
{
    const std::string name = TypedName(box);
    if (!name.empty())
    {
        SetRequestAllowed(false);
        std::vector<uint8_t> body;
        PutName(body, name);
        Put(body, box.m_dwExtra1);
        Deliver(FIELD_SEND, T_FC_SHOP_CHECK_GIVE_TARGET, body);
        // Keeps the name that was sent for checking, since the box's text is not stored elsewhere
        // here.
        g_ItemWindows.m_strGiftTarget = name;
    }
    g_bCashShopWaiting = 0;
}

// Sets the confirmation before ending the wait. EndCashShopWait ends the wait alone, so the
// confirmation flag is what tells a yes from a no.
void ConfirmPurchase(CMessageBox&)
{
    g_bCashShopPurchaseConfirmed = 1;
    g_bCashShopWaiting = 0;
}

void OpenShopBuilding(CMessageBox&)
{
    RecordItemCall("ChatWindow.OpenShopBuilding");
}

// Type 92: param1 is the number of the running personal-shop skill.
void EndPersonalShop(CMessageBox& box)
{
    RecordItemCall("SkillManager.SetSkillEnded", {std::to_string(box.m_nParam1)});
    // The skill is reported as ended first, then the shop closes; without an interface only the
    // first step happens.
    if (g_pInterface) g_pInterface->CloseBazaar(0);
}

// Only marks the wish in the bazaar window; the window itself is not closed here. Without one the
// call does nothing.
void SetPersonalShopLeave(BOOL leave)
{
    if (CBazaarWindow* window = g_pInterface ? g_pInterface->GetBazaarWindow() : nullptr)
        window->m_bCloseRequested = leave;
}

void KeepPersonalShop(CMessageBox&)
{
    SetPersonalShopLeave(FALSE);
}

void LeavePersonalShop(CMessageBox&)
{
    SetPersonalShopLeave(TRUE);
}

void ClearItemWait(CMessageBox&)
{
    RecordItemCall("ItemWindow.ClearPendingValues");
}

// Each row holds a box type, its action on confirmation and its action on cancel; nullptr means
// that the button has no action here. A type appears once. Type 93 leaves the shop on both
// buttons, while type 92 keeps it on cancel. Boxes that set a wait, a count or a held item need a
// cancel action too, or that state would outlast the box.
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
    {107, WriteItemUseText, DropItemText},
    {112, CheckGiftReceiver, EndCashShopWait},
    {113, ConfirmPurchase, EndCashShopWait},
    {131, SendItemUseText, DropItemText},
    {138, ConfirmRareItemMove, nullptr},
};
} // namespace

// Sends a card's use: the item's unique number, low half before high half, then the name in a
// field of kCardNameSize. The card types share this body and differ only in the message type.
// Nothing is checked here, so a caller must refuse a bad name first, as RenameCharacter does.
void UseCard(const CMessageBox& box, uint16_t type, const std::string& name)
{
    std::vector<uint8_t> body;
    Put(body, box.m_dwExtra1);
    Put(body, box.m_dwExtra2);
    PutName(body, name, kCardNameSize);
    Deliver(FIELD_SEND, type, body);
}
// The span points to a constant table that lives as long as the program, so a caller may keep it.
std::span<const CUSTOM_ACTION> ItemBoxActions()
{
    return kItemActions;
}
} // namespace msgbox
