#pragma once
// The shop and trade windows as the lower folders reach them: the building shops (items, skills,
// war points, cash), the laboratory, the lucky machine, the warp shop, the consignment shop, the
// trade window, the personal shops and the help window. A building's window exists only while
// the pilot is in that building.

#include "faces/Window.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

class CGameData;
class CUIWindow;
class CItem;
struct ITEM_INFO;
struct ITEM_INSTANCE;

// The static record of a building as the server sends it.
using BUILDING_RECORD = std::array<uint8_t, 1100>;

// A building shop's item list (item shops, the skill shop, the war-point shop, the cash shop).
class IShopWindow
{
public:
    virtual ~IShopWindow() = default;
    // One 60-byte shop item record; the end of the list.
    virtual void AddShopItem(std::span<const uint8_t> record) = 0;
    virtual void FinishShopItems() = 0;
    // Sells that many of the item (box answer).
    virtual void SellItem(uint64_t uniqueNumber, int count, int32_t itemNumber) = 0;
};

class ISkillShopWindow : public IShopWindow
{
public:
    virtual void BuildSkillList() = 0;
};

class ICashShopWindow : public IShopWindow
{
public:
    virtual void SetShopOpenFlag() = 0;
    // The answers' bodies as sent: the stock of an item, the balance, the checked gift receiver.
    virtual void SetRemainCount(std::span<const uint8_t> body) = 0;
    virtual void SetMoney(std::span<const uint8_t> body) = 0;
    virtual void OnGiftTargetChecked(std::span<const uint8_t> body) = 0;
};

// The laboratory lists (building kinds 10, enchanting, and 11, mixing); the answers' bodies as sent.
class ILabWindow
{
public:
    virtual ~ILabWindow() = default;
    // An item the server's answer puts in the laboratory (kept until the pilot takes it).
    virtual void AddItem(const ITEM_INSTANCE& record) = 0;
    virtual void RemoveItem(uint64_t uniqueNumber) = 0;
    virtual void UpdateRareFix(std::span<const uint8_t> body) = 0;
    virtual void UpdateItem(std::span<const uint8_t> body) = 0;
    virtual void SetItemNum(std::span<const uint8_t> body) = 0;
    virtual void SetShape(std::span<const uint8_t> body) = 0;
    virtual void SetEffect(std::span<const uint8_t> body) = 0;
    virtual void ClearTargetEnchant(std::span<const uint8_t> body) = 0;
    // Gives the placed items back to the item store.
    virtual void ReturnItems() = 0;
    // The quantity box back at 1 and out of focus (a building opened), or only out of focus (the
    // city's building buttons refreshed).
    virtual void ResetQuantity() = 0;
    virtual void DeactivateQuantityBox() = 0;
    // The item held for the count box, and that many put in.
    virtual void ClearHeldItem() = 0;
    virtual void PutItem(int count) = 0;
    virtual void SetEnchantCost(uint32_t cost) = 0;
    // The item of that unique number lies on the grid or waits for the server's answer.
    virtual bool HoldsItem(uint64_t) const { return false; }
};

// The lucky machine (building kind 24): a coin inserted, the server's reel results spun out, the
// won items held until the pilot takes them.
class ILuckyMachineWindow
{
public:
    virtual ~ILuckyMachineWindow() = default;
    // The server's answer to a spin: the reels emptied, each 32-byte reel result as sent, then the
    // machine state (0 idle, 1 spinning, 2 stopped).
    virtual void ClearReels() = 0;
    virtual void AddReelResult(std::span<const uint8_t> record) = 0;
    virtual void SetState(int state) = 0;
    // A won item, held by the machine until taken.
    virtual void AddResultItem(const ITEM_INSTANCE& record) = 0;
    // A count change the spin brought (16 bytes as sent).
    virtual void OnItemCountChanged(std::span<const uint8_t> body) = 0;
    // The coin of a refused spin goes back to the item store; the prizes are dropped.
    virtual void ReturnItem() = 0;
    virtual void Reset() = 0;

    // The city screen's side: every entry resets the machine and opens the building's machines.
    virtual void ResetMachine() = 0;
    virtual void OpenForBuilding(int32_t buildingNumber) = 0;
    // Leaving is refused unless idle; a building with one machine opens the item windows beside it.
    virtual bool IsIdle() const = 0;
    virtual bool IsSingleMachine() const = 0;
    virtual void ReturnCoinAndPrizes() = 0;

    // The item windows' side: a double-clicked coin, the inserted coin (null: none), the jackpot
    // banner drawn over the item windows.
    virtual bool CanInsertCoin(const ITEM_INFO& definition) = 0;
    virtual void InsertCoin(const ITEM_INSTANCE& record) = 0;
    virtual CItem* GetCoin() const = 0;
    virtual void DropCoin() = 0;
    virtual void RenderJackpotNotice() = 0;
};

class IWarpShopWindow
{
public:
    virtual ~IWarpShopWindow() = default;
    virtual void ClearTargets() = 0;
    // A 52-byte destination entry.
    virtual void AddTarget(std::span<const uint8_t> entry) = 0;
    virtual void EndTargets() = 0;
    // The warp-state check allowed the warp: the remembered destination is asked for.
    virtual void SendShopWarp() = 0;
};

// The resupply shop (building kind 9): the missing amounts follow the own craft's gauges and
// bullets. With useTargets the values a rising refill is heading to count, else the current ones.
class IResupplyShopWindow
{
public:
    virtual ~IResupplyShopWindow() = default;
    virtual void ComputeRefill(int useTargets) = 0;
    // Every entry starts the six rows and their layout afresh.
    virtual void Reset() {}
};

class IConsignmentShopWindow
{
public:
    virtual ~IConsignmentShopWindow() = default;
    // Requests the current list again.
    virtual void SendGetItemList() = 0;
    // A 136-byte entry; an enchantment of a listed item (24 bytes as sent).
    virtual void AddItem(std::span<const uint8_t> entry) = 0;
    virtual void PutEnchant(std::span<const uint8_t> body) = 0;
    // Entering the building: every list empty, the own list shown and asked for.
    virtual void OpenOwnList() = 0;
};

// The trade window between the pilot and one peer.
class ITradeWindow
{
public:
    virtual ~ITradeWindow() = default;
    // The character who confirmed the trade.
    virtual void OnTradeConfirmed(uint32_t characterNumber) = 0;
    // The request of a peer, its acceptance (the bodies as sent) and the trade's end.
    virtual void OnRequestTrade(std::span<const uint8_t> body) = 0;
    virtual void OnAcceptTrade(std::span<const uint8_t> body) = 0;
    virtual void OnTradeOk() = 0;
    // The items offered: side 1 the own, 0 the partner's; an enchantment (4 bytes as sent).
    virtual void AddTradeItem(const ITEM_INSTANCE& record, int side) = 0;
    virtual void AddItemEnchant(std::span<const uint8_t> enchant) = 0;
    // The own offer of that unique number; null when the pilot offered none.
    virtual const ITEM_INSTANCE* FindOwnOffer(uint64_t uniqueNumber) const = 0;
    // Gives the items offered in the trade back to the inventory.
    virtual void ReturnItems() = 0;
    virtual void SendCancelTrade() = 0;
    virtual void SendRejectTrade() = 0;
    virtual void SendRequestTrade(const std::string& name) = 0;
    virtual void AcceptTrade() = 0;
    virtual void ConfirmTrade() = 0;
    virtual void PutItem(int count) = 0;
    // The character a refusal names (a requester refused without a question).
    virtual void SetPeerNumber(uint32_t characterNumber) = 0;
    // A trade is in progress (the quick slots and some windows wait for its end).
    virtual int IsTrading() const = 0;
    // The window's own shown flag: the game main hides the window with it, the own craft holds
    // fire while it is set.
    virtual void SetShown(int shown) = 0;
    virtual int IsShown() const = 0;
};

// The two kinds of personal shop, and the parameter of the shop skill that opens each.
constexpr int BAZAAR_TYPE_SELL = 1;
constexpr int BAZAAR_TYPE_BUY = 2;
constexpr uint8_t BAZAAR_SKILL_PARAM_SELL = 163;
constexpr uint8_t BAZAAR_SKILL_PARAM_BUY = 164;

// A personal shop's window: the owner's window of a running shop, or the window of a visited one.
class IBazaarWindow : public IWindow
{
public:
    virtual bool IsOwnerWindow() const = 0;
    // The client index of the visited shop's craft; 0 for the owner's window.
    virtual uint16_t GetVisitedClientIndex() const = 0;
    // Asks the window to be left; the visitor's window then asks the interface to close it.
    virtual void Leave() = 0;
    // The window wants to be closed; the interface's next tick closes it.
    virtual BOOL IsCloseRequested() const = 0;
    virtual void SetCloseRequested(BOOL close) = 0;
    // Set while the item windows beside the shop take the messages the shop does not.
    virtual BOOL PassesToItemWindows() const = 0;
    // The list of a visited shop arrived again; the list is refreshed and requested.
    virtual void RefreshItemList() = 0;
    virtual void RefreshItems() = 0;
    virtual void RequestItemList() = 0;
    // The shop's records as sent: sell list entries (40 bytes), buy list entries (16 bytes), deals
    // (24 bytes), the customer (2 bytes); an enchantment of the listed item of that unique number.
    virtual void AddSellListItem(std::span<const uint8_t> record) = 0;
    virtual void AddBuyListItem(std::span<const uint8_t> record) = 0;
    virtual void AddSellListEnchant(uint64_t uniqueNumber, int32_t enchantItemNumber) = 0;
    virtual void OnSellBuyItemOK(std::span<const uint8_t> body) = 0;
    virtual void OnBuySellItemOK(std::span<const uint8_t> body) = 0;
    virtual void OnCustomerInfo(std::span<const uint8_t> body) = 0;
    // The owner's answers.
    virtual void OnStartOK() = 0;
    virtual void OnSellPutItemOK(std::span<const uint8_t> body) = 0;
    virtual void OnSellCancelItemOK(std::span<const uint8_t> body) = 0;
    virtual void OnBuyPutItemOK(std::span<const uint8_t> body) = 0;
    virtual void OnBuyCancelItemOK(std::span<const uint8_t> body) = 0;
    virtual void ConfirmDeal(int accept) = 0;
    // 1 a sell shop, 2 a buy shop.
    virtual int GetKind() const = 0;
    // 1 once the owner's shop has opened for business.
    virtual int IsRunning() const = 0;
    // The owner's listed count and item of a unique number (0 and null: not listed, or a visitor's
    // window).
    virtual int32_t GetShopItemCount(uint64_t uniqueNumber) const = 0;
    virtual CItem* FindShopItem(uint64_t uniqueNumber) const = 0;
};

// The beginner help of the in-game screen: tips in the system message list, and the help picture
// beside the menu buttons while a pilot without a nation is pointed at them.
class IHelpWindow : public IWindow
{
public:
    // The attention panels slide in again when either is raised.
    virtual void OnLevelChanged() = 0;
    // Prints tip `index` (a line of the help text) and keeps its place for the close area.
    virtual void ShowTip(int x, int y, int width, int index) = 0;
    virtual int GetCurrentTip() const = 0;
    // Seconds until the next random tip.
    virtual void SetTipTimer(float seconds) = 0;
    // The pointer: the current tip's text, shown by the game main while the pointing time lasts.
    virtual void SetPointing(int on, float seconds) = 0;
    virtual int IsPointing() const = 0;
    virtual float GetPointingSeconds() const = 0;
    virtual const std::string& GetPointerText() const = 0;
    virtual void DrawPointerText(int x, int y) = 0;
    // The flash over the game main's menu buttons while an attention panel calls for them; the
    // game main draws it over the bar.
    virtual void RenderFlash() = 0;
};

class IShopWindows
{
public:
    virtual ~IShopWindows() = default;

    // The city screen's side. The window of a building of this family, made on the first entry of
    // its kind (null for a kind without one); the city screen owns it and makes its device objects.
    virtual std::unique_ptr<CUIWindow> MakeBuildingWindow(int kind, const BUILDING_RECORD& building) = 0;
    // A building of the family entered, its window made: from the field the answer is the entry
    // answer's list-wanted word; entered in the city the window asks for its goods itself.
    virtual int EnterBuilding(int kind, bool fromField) = 0;

    // The windows it hands out; null where the window does not exist.
    // The item list of the open building of that kind (item shops 0 to 4, 9 and 17, the skill
    // shop 14, the war-point shop 19, the cash shop 100).
    virtual IShopWindow* ShopWindow(int kind) = 0;
    virtual ISkillShopWindow* SkillShopWindow() = 0;
    virtual ICashShopWindow* CashShopWindow() = 0;
    // Building kind 10 (enchanting) or 11 (mixing).
    virtual ILabWindow* LabWindow(int kind) = 0;
    virtual ILuckyMachineWindow* LuckyMachineWindow() = 0;
    virtual IWarpShopWindow* WarpShopWindow() = 0;
    virtual IResupplyShopWindow* ResupplyShopWindow() = 0;
    virtual IConsignmentShopWindow* ConsignmentShopWindow() = 0;
    virtual ITradeWindow* TradeWindow() = 0;
    // Hides the trade window (0) or shows it; its open state.
    virtual void CloseTradeWindow(int shown) = 0;
    virtual int IsTradeWindowOpen() const = 0;
    // A trade runs; 1 while the game main shows the trade layout.
    virtual BOOL IsTradeInProgress() const = 0;
    virtual BOOL IsTradeLayout() const = 0;
    virtual IBazaarWindow* BazaarWindow() = 0;
    virtual IHelpWindow* HelpWindow() = 0;
    // Help on (a fresh help window on the interface archive, started at once) or off.
    virtual void ShowHelpWindow(int on, CGameData* archive) = 0;
    // The help window's device objects follow the in-game interface's.
    virtual void RestoreHelpWindow() = 0;
    virtual void InvalidateHelpWindow() = 0;

    // The open personal-shop window's kind (1 sell shop, 2 buy shop, 0 none) and the count its
    // owner window lists for a unique number (0: not listed).
    virtual int GetPersonalShopKind() const = 0;
    virtual int32_t GetListedShopCount(uint64_t uniqueNumber) const = 0;
    // The cash shop waits for the answer of a box; the player confirmed the purchase.
    virtual void SetCashShopWaiting(int waiting) = 0;
    virtual void ConfirmCashShopPurchase() = 0;
    // The name of a gift's receiver, kept for the cash shop's answers.
    virtual void SetGiftTarget(const std::string& name) = 0;
    virtual std::string GetGiftTarget() const = 0;
    // The count of the item the laboratory window holds for its count box (0: none held).
    virtual int32_t GetLabHeldItemCount() const = 0;
    virtual void ClearLabHeldItem() = 0;
};
