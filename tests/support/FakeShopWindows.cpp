/*
 * Turns calls on the shop, trade, bazaar and help interfaces into entries of the face record, so a
 * test can check what the code under test asked for. Actions go to NoteFaceCall with the interface
 * method's name and, with few exceptions, its arguments; queries go to FaceAnswer under a name of
 * the same form. The family at the end returns its face pointers, so a caller reaches whichever
 * window a test has put there. Names are plain string literals that the compiler does not compare
 * with the methods, so renaming a method means changing its literal and the tests that use it.
 */
#include "support/FakeShopWindows.h"

#include "data/GameData.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "support/FakeFaceRecordInternal.h"
#include "ui/UIWindow.h"

// The record is passed on as raw bytes and no field is read here, so a test may use a short or
// made-up span where a real window would need a full record.
void CFakeShopWindow::AddShopItem(std::span<const uint8_t> record)
{
    NoteFaceCall("IShopWindow::AddShopItem", record);
}

void CFakeShopWindow::FinishShopItems()
{
    NoteFaceCall("IShopWindow::FinishShopItems");
}

// Arguments are noted in signature order: unique number, count, item number. A test has to expect
// them in that order, and the last two are both integers that are easy to swap.
void CFakeShopWindow::SellItem(uint64_t uniqueNumber, int count, int32_t itemNumber)
{
    NoteFaceCall("IShopWindow::SellItem", uniqueNumber, count, itemNumber);
}

// Noted under ISkillShopWindow even when the call arrives through the IShopWindow pointer that
// CFakeShopWindows::ShopWindow(14) returns, because the virtual call ends in this override. The
// name therefore tells a test which shop received the item.
void CFakeSkillShopWindow::AddShopItem(std::span<const uint8_t> record)
{
    NoteFaceCall("ISkillShopWindow::AddShopItem", record);
}

void CFakeSkillShopWindow::FinishShopItems()
{
    NoteFaceCall("ISkillShopWindow::FinishShopItems");
}

void CFakeSkillShopWindow::SellItem(uint64_t uniqueNumber, int count, int32_t itemNumber)
{
    NoteFaceCall("ISkillShopWindow::SellItem", uniqueNumber, count, itemNumber);
}

void CFakeSkillShopWindow::BuildSkillList()
{
    NoteFaceCall("ISkillShopWindow::BuildSkillList");
}

// As with the skill shop, a call through ShopWindow(100) lands here and is noted as
// ICashShopWindow, not as IShopWindow.
void CFakeCashShopWindow::AddShopItem(std::span<const uint8_t> record)
{
    NoteFaceCall("ICashShopWindow::AddShopItem", record);
}

void CFakeCashShopWindow::FinishShopItems()
{
    NoteFaceCall("ICashShopWindow::FinishShopItems");
}

void CFakeCashShopWindow::SellItem(uint64_t uniqueNumber, int count, int32_t itemNumber)
{
    NoteFaceCall("ICashShopWindow::SellItem", uniqueNumber, count, itemNumber);
}

void CFakeCashShopWindow::SetShopOpenFlag()
{
    NoteFaceCall("ICashShopWindow::SetShopOpenFlag");
}

// The body is not decoded, so no count is stored; a test compares the bytes that were forwarded
// and not a resulting number.
void CFakeCashShopWindow::SetRemainCount(std::span<const uint8_t> body)
{
    NoteFaceCall("ICashShopWindow::SetRemainCount", body);
}

void CFakeCashShopWindow::SetMoney(std::span<const uint8_t> body)
{
    NoteFaceCall("ICashShopWindow::SetMoney", body);
}

void CFakeCashShopWindow::OnGiftTargetChecked(std::span<const uint8_t> body)
{
    NoteFaceCall("ICashShopWindow::OnGiftTargetChecked", body);
}

// The item is noted as a whole record. No list is kept, so a later RemoveItem with the same or an
// unknown unique number is simply one more entry.
void CFakeLabWindow::AddItem(const ITEM_INSTANCE& record)
{
    NoteFaceCall("ILabWindow::AddItem", record);
}

void CFakeLabWindow::RemoveItem(uint64_t uniqueNumber)
{
    NoteFaceCall("ILabWindow::RemoveItem", uniqueNumber);
}

void CFakeLabWindow::UpdateRareFix(std::span<const uint8_t> body)
{
    NoteFaceCall("ILabWindow::UpdateRareFix", body);
}

void CFakeLabWindow::UpdateItem(std::span<const uint8_t> body)
{
    NoteFaceCall("ILabWindow::UpdateItem", body);
}

void CFakeLabWindow::SetItemNum(std::span<const uint8_t> body)
{
    NoteFaceCall("ILabWindow::SetItemNum", body);
}

void CFakeLabWindow::SetShape(std::span<const uint8_t> body)
{
    NoteFaceCall("ILabWindow::SetShape", body);
}

void CFakeLabWindow::SetEffect(std::span<const uint8_t> body)
{
    NoteFaceCall("ILabWindow::SetEffect", body);
}

void CFakeLabWindow::ClearTargetEnchant(std::span<const uint8_t> body)
{
    NoteFaceCall("ILabWindow::ClearTargetEnchant", body);
}

// ITradeWindow has a method of the same name; the interface prefix in the literal is what keeps
// the two apart in the record.
void CFakeLabWindow::ReturnItems()
{
    NoteFaceCall("ILabWindow::ReturnItems");
}

void CFakeLabWindow::ResetQuantity()
{
    NoteFaceCall("ILabWindow::ResetQuantity");
}

void CFakeLabWindow::DeactivateQuantityBox()
{
    NoteFaceCall("ILabWindow::DeactivateQuantityBox");
}

void CFakeLabWindow::ClearHeldItem()
{
    NoteFaceCall("ILabWindow::ClearHeldItem");
}

// Just the count is noted, since the signature names no item; ClearHeldItem likewise leaves
// nothing to reset in the fake.
void CFakeLabWindow::PutItem(int count)
{
    NoteFaceCall("ILabWindow::PutItem", count);
}

void CFakeLabWindow::SetEnchantCost(uint32_t cost)
{
    NoteFaceCall("ILabWindow::SetEnchantCost", cost);
}

void CFakeLuckyMachineWindow::AddResultItem(const ITEM_INSTANCE& record)
{
    NoteFaceCall("ILuckyMachineWindow::AddResultItem", record);
}

void CFakeLuckyMachineWindow::OnItemCountChanged(std::span<const uint8_t> body)
{
    NoteFaceCall("ILuckyMachineWindow::OnItemCountChanged", body);
}

void CFakeLuckyMachineWindow::ClearReels()
{
    NoteFaceCall("ILuckyMachineWindow::ClearReels");
}

void CFakeLuckyMachineWindow::AddReelResult(std::span<const uint8_t> record)
{
    NoteFaceCall("ILuckyMachineWindow::AddReelResult", record);
}

// The state is noted and not stored, so setting it has no effect inside this class on IsIdle,
// which asks FaceAnswer under its own name.
void CFakeLuckyMachineWindow::SetState(int state)
{
    NoteFaceCall("ILuckyMachineWindow::SetState", state);
}

void CFakeLuckyMachineWindow::ResetMachine()
{
    NoteFaceCall("ILuckyMachineWindow::ResetMachine");
}

void CFakeLuckyMachineWindow::OpenForBuilding(int32_t buildingNumber)
{
    NoteFaceCall("ILuckyMachineWindow::OpenForBuilding", buildingNumber);
}

// A query makes no NoteFaceCall of its own here. The empty braces name no particular value, so a
// test that depends on the machine being idle should set the answer itself.
bool CFakeLuckyMachineWindow::IsIdle() const
{
    return FaceAnswer<bool>("ILuckyMachineWindow::IsIdle", {});
}

bool CFakeLuckyMachineWindow::IsSingleMachine() const
{
    return FaceAnswer<bool>("ILuckyMachineWindow::IsSingleMachine", {});
}

void CFakeLuckyMachineWindow::ReturnCoinAndPrizes()
{
    NoteFaceCall("ILuckyMachineWindow::ReturnCoinAndPrizes");
}

// Both notes the question and answers it, unlike IsIdle and IsSingleMachine, so a test can check
// that the coin was examined before InsertCoin was called.
bool CFakeLuckyMachineWindow::CanInsertCoin(const ITEM_INFO& definition)
{
    // Of the whole definition, the item number alone goes into the record; a test cannot check the
    // other fields from this entry.
    NoteFaceCall("ILuckyMachineWindow::CanInsertCoin", definition.ItemNum);
    // The item number is not passed along here, so the answer is requested in the same way for
    // each coin.
    return FaceAnswer<bool>("ILuckyMachineWindow::CanInsertCoin", {});
}

// Does not ask CanInsertCoin first: the coin is noted whatever that answer was, and keeping the
// order is up to the code under test. GetCoin still returns null afterwards.
void CFakeLuckyMachineWindow::InsertCoin(const ITEM_INSTANCE& record)
{
    NoteFaceCall("ILuckyMachineWindow::InsertCoin", record);
}

void CFakeLuckyMachineWindow::DropCoin()
{
    NoteFaceCall("ILuckyMachineWindow::DropCoin");
}

// Nothing is drawn, so the call works without a graphics device.
void CFakeLuckyMachineWindow::RenderJackpotNotice()
{
    NoteFaceCall("ILuckyMachineWindow::RenderJackpotNotice");
}

void CFakeLuckyMachineWindow::ReturnItem()
{
    NoteFaceCall("ILuckyMachineWindow::ReturnItem");
}

void CFakeLuckyMachineWindow::Reset()
{
    NoteFaceCall("ILuckyMachineWindow::Reset");
}

// The flag is noted as the int it came in as, so 1 and 2 are different arguments even if a caller
// means "yes" by both.
void CFakeResupplyShopWindow::ComputeRefill(int useTargets)
{
    NoteFaceCall("IResupplyShopWindow::ComputeRefill", useTargets);
}

void CFakeWarpShopWindow::ClearTargets()
{
    NoteFaceCall("IWarpShopWindow::ClearTargets");
}

// Entries are not collected between ClearTargets and EndTargets. A test that cares about this
// bracket checks the order of the three names in the record.
void CFakeWarpShopWindow::AddTarget(std::span<const uint8_t> entry)
{
    NoteFaceCall("IWarpShopWindow::AddTarget", entry);
}

void CFakeWarpShopWindow::EndTargets()
{
    NoteFaceCall("IWarpShopWindow::EndTargets");
}

void CFakeWarpShopWindow::SendShopWarp()
{
    NoteFaceCall("IWarpShopWindow::SendShopWarp");
}

// No request leaves this body; the noted call is all that shows the list was asked for, and a test
// supplies replies by calling AddItem or PutEnchant through the code under test.
void CFakeConsignmentShopWindow::SendGetItemList()
{
    NoteFaceCall("IConsignmentShopWindow::SendGetItemList");
}

void CFakeConsignmentShopWindow::AddItem(std::span<const uint8_t> entry)
{
    NoteFaceCall("IConsignmentShopWindow::AddItem", entry);
}

void CFakeConsignmentShopWindow::PutEnchant(std::span<const uint8_t> body)
{
    NoteFaceCall("IConsignmentShopWindow::PutEnchant", body);
}

void CFakeConsignmentShopWindow::OpenOwnList()
{
    NoteFaceCall("IConsignmentShopWindow::OpenOwnList");
}

void CFakeTradeWindow::OnTradeConfirmed(uint32_t characterNumber)
{
    NoteFaceCall("ITradeWindow::OnTradeConfirmed", characterNumber);
}

void CFakeTradeWindow::OnRequestTrade(std::span<const uint8_t> body)
{
    NoteFaceCall("ITradeWindow::OnRequestTrade", body);
}

void CFakeTradeWindow::OnAcceptTrade(std::span<const uint8_t> body)
{
    NoteFaceCall("ITradeWindow::OnAcceptTrade", body);
}

void CFakeTradeWindow::OnTradeOk()
{
    NoteFaceCall("ITradeWindow::OnTradeOk");
}

// The side is noted next to the item because one method serves both halves of the trade; without
// it the record could not tell whose offer grew.
void CFakeTradeWindow::AddTradeItem(const ITEM_INSTANCE& record, int side)
{
    NoteFaceCall("ITradeWindow::AddTradeItem", record, side);
}

void CFakeTradeWindow::AddItemEnchant(std::span<const uint8_t> enchant)
{
    NoteFaceCall("ITradeWindow::AddItemEnchant", enchant);
}

// Offers passed to AddTradeItem are not searched, since none are stored. The unique number goes to
// FaceAnswer with the question, and the pointer that comes back is not owned by the caller.
const ITEM_INSTANCE* CFakeTradeWindow::FindOwnOffer(uint64_t uniqueNumber) const
{
    return FaceAnswer<const ITEM_INSTANCE*>("ITradeWindow::FindOwnOffer", {}, uniqueNumber);
}

void CFakeTradeWindow::ReturnItems()
{
    NoteFaceCall("ITradeWindow::ReturnItems");
}

void CFakeTradeWindow::SendCancelTrade()
{
    NoteFaceCall("ITradeWindow::SendCancelTrade");
}

void CFakeTradeWindow::SendRejectTrade()
{
    NoteFaceCall("ITradeWindow::SendRejectTrade");
}

// The name is forwarded as given, with no check for an empty one.
void CFakeTradeWindow::SendRequestTrade(const std::string& name)
{
    NoteFaceCall("ITradeWindow::SendRequestTrade", name);
}

void CFakeTradeWindow::AcceptTrade()
{
    NoteFaceCall("ITradeWindow::AcceptTrade");
}

void CFakeTradeWindow::ConfirmTrade()
{
    NoteFaceCall("ITradeWindow::ConfirmTrade");
}

void CFakeTradeWindow::PutItem(int count)
{
    NoteFaceCall("ITradeWindow::PutItem", count);
}

void CFakeTradeWindow::SetPeerNumber(uint32_t characterNumber)
{
    NoteFaceCall("ITradeWindow::SetPeerNumber", characterNumber);
}

// Requests, acceptances and confirmations noted above leave no trace in a field, so a test that
// needs a running trade sets this answer rather than playing the whole exchange.
int CFakeTradeWindow::IsTrading() const
{
    return FaceAnswer<int>("ITradeWindow::IsTrading", 0);
}

// Does not feed IsShown: showing the window and then asking for it gives FaceAnswer's reply, not
// the value passed here.
void CFakeTradeWindow::SetShown(int shown)
{
    NoteFaceCall("ITradeWindow::SetShown", shown);
}

int CFakeTradeWindow::IsShown() const
{
    return FaceAnswer<int>("ITradeWindow::IsShown", 0);
}

// Notes the message first and then asks for the answer, so the message is recorded whatever the
// reply turns out to be.
int CFakeBazaarWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IBazaarWindow::WndProc", msg, wParam, lParam);
    // The message values go along with the question. UI_MESSAGE_NOT_CONSUMED is passed where other
    // queries pass empty braces, because a message handler's result decides whether the message
    // counts as used up.
    return FaceAnswer<int>("IBazaarWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeBazaarWindow::Render()
{
    NoteFaceCall("IBazaarWindow::Render");
}

void CFakeBazaarWindow::Tick()
{
    NoteFaceCall("IBazaarWindow::Tick");
}

// BOOL is a typedef of int in the Windows headers, so this is the same FaceAnswer instantiation as
// the int queries.
BOOL CFakeBazaarWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IBazaarWindow::IsShown", {});
}

void CFakeBazaarWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IBazaarWindow::SetShown", shown);
}

bool CFakeBazaarWindow::IsOwnerWindow() const
{
    return FaceAnswer<bool>("IBazaarWindow::IsOwnerWindow", {});
}

// Asked for as uint16_t, the declared return type, so the result is not narrowed on the way out.
uint16_t CFakeBazaarWindow::GetVisitedClientIndex() const
{
    return FaceAnswer<uint16_t>("IBazaarWindow::GetVisitedClientIndex", {});
}

void CFakeBazaarWindow::Leave()
{
    NoteFaceCall("IBazaarWindow::Leave");
}

BOOL CFakeBazaarWindow::IsCloseRequested() const
{
    return FaceAnswer<BOOL>("IBazaarWindow::IsCloseRequested", {});
}

// Kept apart from IsCloseRequested: the request is noted here, and the getter asks FaceAnswer
// instead of reading it back.
void CFakeBazaarWindow::SetCloseRequested(BOOL close)
{
    NoteFaceCall("IBazaarWindow::SetCloseRequested", close);
}

BOOL CFakeBazaarWindow::PassesToItemWindows() const
{
    return FaceAnswer<BOOL>("IBazaarWindow::PassesToItemWindows", {});
}

void CFakeBazaarWindow::RefreshItemList()
{
    NoteFaceCall("IBazaarWindow::RefreshItemList");
}

void CFakeBazaarWindow::RefreshItems()
{
    NoteFaceCall("IBazaarWindow::RefreshItems");
}

void CFakeBazaarWindow::RequestItemList()
{
    NoteFaceCall("IBazaarWindow::RequestItemList");
}

void CFakeBazaarWindow::AddSellListItem(std::span<const uint8_t> record)
{
    NoteFaceCall("IBazaarWindow::AddSellListItem", record);
}

void CFakeBazaarWindow::AddBuyListItem(std::span<const uint8_t> record)
{
    NoteFaceCall("IBazaarWindow::AddBuyListItem", record);
}

// The enchant is tied to its item by unique number. Nothing checks that AddSellListItem brought
// that item before, so the order has to be checked from the record.
void CFakeBazaarWindow::AddSellListEnchant(uint64_t uniqueNumber, int32_t enchantItemNumber)
{
    NoteFaceCall("IBazaarWindow::AddSellListEnchant", uniqueNumber, enchantItemNumber);
}

// Easy to mix up with OnBuySellItemOK just below: the two differ in the order of Sell and Buy, and
// their literals have to keep the same order as the method names.
void CFakeBazaarWindow::OnSellBuyItemOK(std::span<const uint8_t> body)
{
    NoteFaceCall("IBazaarWindow::OnSellBuyItemOK", body);
}

void CFakeBazaarWindow::OnBuySellItemOK(std::span<const uint8_t> body)
{
    NoteFaceCall("IBazaarWindow::OnBuySellItemOK", body);
}

void CFakeBazaarWindow::OnCustomerInfo(std::span<const uint8_t> body)
{
    NoteFaceCall("IBazaarWindow::OnCustomerInfo", body);
}

void CFakeBazaarWindow::OnStartOK()
{
    NoteFaceCall("IBazaarWindow::OnStartOK");
}

void CFakeBazaarWindow::OnSellPutItemOK(std::span<const uint8_t> body)
{
    NoteFaceCall("IBazaarWindow::OnSellPutItemOK", body);
}

void CFakeBazaarWindow::OnSellCancelItemOK(std::span<const uint8_t> body)
{
    NoteFaceCall("IBazaarWindow::OnSellCancelItemOK", body);
}

void CFakeBazaarWindow::OnBuyPutItemOK(std::span<const uint8_t> body)
{
    NoteFaceCall("IBazaarWindow::OnBuyPutItemOK", body);
}

void CFakeBazaarWindow::OnBuyCancelItemOK(std::span<const uint8_t> body)
{
    NoteFaceCall("IBazaarWindow::OnBuyCancelItemOK", body);
}

// Accepting and refusing share one entry name; the argument is what tells them apart.
void CFakeBazaarWindow::ConfirmDeal(int accept)
{
    NoteFaceCall("IBazaarWindow::ConfirmDeal", accept);
}

int CFakeBazaarWindow::GetKind() const
{
    return FaceAnswer<int>("IBazaarWindow::GetKind", {});
}

int CFakeBazaarWindow::IsRunning() const
{
    return FaceAnswer<int>("IBazaarWindow::IsRunning", {});
}

// Takes the unique number into the question, so this is asked per item, while GetKind and
// IsRunning ask about the window as a whole.
int32_t CFakeBazaarWindow::GetShopItemCount(uint64_t uniqueNumber) const
{
    return FaceAnswer<int32_t>("IBazaarWindow::GetShopItemCount", {}, uniqueNumber);
}

// The CItem pointer is lent, not given: whoever supplied the answer has to keep the item alive
// while the code under test uses it.
CItem* CFakeBazaarWindow::FindShopItem(uint64_t uniqueNumber) const
{
    return FaceAnswer<CItem*>("IBazaarWindow::FindShopItem", {}, uniqueNumber);
}

void CFakeHelpWindow::OnLevelChanged()
{
    NoteFaceCall("IHelpWindow::OnLevelChanged");
}

// Same order as the bazaar's handler: the message is noted, then the reply is requested with
// UI_MESSAGE_NOT_CONSUMED.
int CFakeHelpWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IHelpWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IHelpWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeHelpWindow::Render()
{
    NoteFaceCall("IHelpWindow::Render");
}

void CFakeHelpWindow::Tick()
{
    NoteFaceCall("IHelpWindow::Tick");
}

BOOL CFakeHelpWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IHelpWindow::IsShown", {});
}

void CFakeHelpWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IHelpWindow::SetShown", shown);
}

// Position, width and index are noted in that order. GetCurrentTip does not follow from the index
// passed here.
void CFakeHelpWindow::ShowTip(int x, int y, int width, int index)
{
    NoteFaceCall("IHelpWindow::ShowTip", x, y, width, index);
}

int CFakeHelpWindow::GetCurrentTip() const
{
    return FaceAnswer<int>("IHelpWindow::GetCurrentTip", {});
}

void CFakeHelpWindow::SetTipTimer(float seconds)
{
    NoteFaceCall("IHelpWindow::SetTipTimer", seconds);
}

// Flag and duration are noted together, while reading them back is split between IsPointing and
// GetPointingSeconds, two separate questions that a test should answer consistently.
void CFakeHelpWindow::SetPointing(int on, float seconds)
{
    NoteFaceCall("IHelpWindow::SetPointing", on, seconds);
}

int CFakeHelpWindow::IsPointing() const
{
    return FaceAnswer<int>("IHelpWindow::IsPointing", {});
}

float CFakeHelpWindow::GetPointingSeconds() const
{
    return FaceAnswer<float>("IHelpWindow::GetPointingSeconds", {});
}

const std::string& CFakeHelpWindow::GetPointerText() const
{
    // Returns a member because the interface wants a reference: a string made inside this call
    // would be destroyed on return and leave the caller with a dangling one.
    return m_strPointerText;
}

void CFakeHelpWindow::DrawPointerText(int x, int y)
{
    NoteFaceCall("IHelpWindow::DrawPointerText", x, y);
}

void CFakeHelpWindow::RenderFlash()
{
    NoteFaceCall("IHelpWindow::RenderFlash");
}

// No building window is made: the fake only notes the entry.
std::unique_ptr<CUIWindow> CFakeShopWindows::MakeBuildingWindow(int kind, const BUILDING_RECORD&)
{
    // The kind is all that is noted; the building record has no parameter name and is ignored.
    NoteFaceCall("IShopWindows::MakeBuildingWindow", kind);
    // An empty unique_ptr, so the caller must test the result before using it as a window.
    return nullptr;
}

int CFakeShopWindows::EnterBuilding(int kind, bool fromField)
{
    // The bool is written as 1 or 0, so a test expects an int: entering kind 9 from the field is
    // noted as 9, 1.
    NoteFaceCall("IShopWindows::EnterBuilding", kind, fromField ? 1 : 0);
    // Fixed, not requested from FaceAnswer, so a test cannot choose another result through the
    // record.
    return 0;
}

// As the face gives them: the item shops' list, the skill shop's and the cash shop's; none for
// buildings without a shop list.
IShopWindow* CFakeShopWindows::ShopWindow(int kind)
{
    // Kinds 0 to 4 plus 9, 17 and 19 share one list. The lower bound matters: -1 fails both halves
    // of the range test and falls through to null, as 5 does.
    if ((kind >= 0 && kind <= 4) || kind == 9 || kind == 17 || kind == 19) return shopWindowFace;
    // The skill shop and cash shop pointers convert to IShopWindow, so callers can fill either
    // list without knowing which it is. A null face stays null through the conversion.
    if (kind == 14) return skillShopWindowFace;
    if (kind == 100) return cashShopWindowFace;
    return nullptr;
}

ISkillShopWindow* CFakeShopWindows::SkillShopWindow()
{
    return skillShopWindowFace;
}

ICashShopWindow* CFakeShopWindows::CashShopWindow()
{
    return cashShopWindowFace;
}

// The same lab is returned for any kind; maybe_unused keeps the parameter's name without a
// compiler warning.
ILabWindow* CFakeShopWindows::LabWindow([[maybe_unused]] int kind)
{
    return labWindowFace;
}

ILuckyMachineWindow* CFakeShopWindows::LuckyMachineWindow()
{
    return luckyMachineWindowFace;
}

IWarpShopWindow* CFakeShopWindows::WarpShopWindow()
{
    return warpShopWindowFace;
}

IResupplyShopWindow* CFakeShopWindows::ResupplyShopWindow()
{
    return resupplyShopWindowFace;
}

IConsignmentShopWindow* CFakeShopWindows::ConsignmentShopWindow()
{
    return consignmentShopWindowFace;
}

// Returned without a check or a note, so asking for the window leaves no entry, and a test that
// set the face to null sends null to the caller.
ITradeWindow* CFakeShopWindows::TradeWindow()
{
    return tradeWindowFace;
}

IBazaarWindow* CFakeShopWindows::BazaarWindow()
{
    return bazaarWindowFace;
}

IHelpWindow* CFakeShopWindows::HelpWindow()
{
    return helpWindowFace;
}

// The archive pointer is left unnamed and out of the record, and helpWindowFace is not called, so
// the help window's own SetShown gets no entry from this.
void CFakeShopWindows::ShowHelpWindow(int on, CGameData*)
{
    NoteFaceCall("IShopWindows::ShowHelpWindow", on);
}

int CFakeShopWindows::GetPersonalShopKind() const
{
    return FaceAnswer<int>("IShopWindows::GetPersonalShopKind", {});
}

// A question to the family, separate from IBazaarWindow::GetShopItemCount, although both take a
// unique number; a test may have to answer the two.
int32_t CFakeShopWindows::GetListedShopCount(uint64_t uniqueNumber) const
{
    return FaceAnswer<int32_t>("IShopWindows::GetListedShopCount", {}, uniqueNumber);
}

void CFakeShopWindows::SetCashShopWaiting(int waiting)
{
    NoteFaceCall("IShopWindows::SetCashShopWaiting", waiting);
}

void CFakeShopWindows::ConfirmCashShopPurchase()
{
    NoteFaceCall("IShopWindows::ConfirmCashShopPurchase");
}

void CFakeShopWindows::SetGiftTarget(const std::string& name)
{
    NoteFaceCall("IShopWindows::SetGiftTarget", name);
}

// Not the name last given to SetGiftTarget, which is noted without being stored; a test supplies
// the target as an answer.
std::string CFakeShopWindows::GetGiftTarget() const
{
    return FaceAnswer<std::string>("IShopWindows::GetGiftTarget", {});
}

int32_t CFakeShopWindows::GetLabHeldItemCount() const
{
    return FaceAnswer<int32_t>("IShopWindows::GetLabHeldItemCount", {});
}

// Stops at the family: labWindowFace is not called, so the entry reads
// IShopWindows::ClearLabHeldItem and not ILabWindow::ClearHeldItem.
void CFakeShopWindows::ClearLabHeldItem()
{
    NoteFaceCall("IShopWindows::ClearLabHeldItem");
}

// Notes the argument and leaves tradeWindowFace alone, so neither IsTradeWindowOpen nor the trade
// window's IsShown changes by itself.
void CFakeShopWindows::CloseTradeWindow(int shown)
{
    NoteFaceCall("IShopWindows::CloseTradeWindow", shown);
}

// Three trade questions follow, each under its own name, and none is derived from another: a test
// that reports an open window must also decide on IsTradeInProgress and IsTradeLayout.
int CFakeShopWindows::IsTradeWindowOpen() const
{
    return FaceAnswer<int>("IShopWindows::IsTradeWindowOpen", {});
}

BOOL CFakeShopWindows::IsTradeInProgress() const
{
    return FaceAnswer<BOOL>("IShopWindows::IsTradeInProgress", {});
}

BOOL CFakeShopWindows::IsTradeLayout() const
{
    return FaceAnswer<BOOL>("IShopWindows::IsTradeLayout", {});
}
