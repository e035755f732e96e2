/*
 * Gives tests a full set of shop, trade, bazaar and help windows without building the real user
 * interface. Code under test holds an IShopWindows, asks it for a window and calls that window
 * through its interface. CFakeShopWindows embeds one fake per window and returns the pointer kept
 * beside it, so a test can swap a single window and leave the rest. Apart from one string in the
 * help window, the window fakes declare no data, which makes calls independent of each other: what
 * a setter receives does not show up in a getter.
 */
#pragma once
// Fakes of the shops, trade and the bazaar, recording into the face record
// (support/FakeFaceRecord.h). The family hands out its fake windows; a test points a
// `...Face` member at a real window or at null to change that.

#include "faces/ShopWindows.h"
#include "support/FakeFaceRecord.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

// Appears here just as a pointer parameter, so this header does not need the class definition.
class CGameData;

class CFakeShopWindow : public IShopWindow
{
public:
    void AddShopItem(std::span<const uint8_t> record) override;
    void FinishShopItems() override;
    void SellItem(uint64_t uniqueNumber, int count, int32_t itemNumber) override;
};

// Repeats the three list methods of CFakeShopWindow instead of inheriting them, so that each shop
// notes its calls under its own interface name.
class CFakeSkillShopWindow : public ISkillShopWindow
{
public:
    void AddShopItem(std::span<const uint8_t> record) override;
    void FinishShopItems() override;
    void SellItem(uint64_t uniqueNumber, int count, int32_t itemNumber) override;
    void BuildSkillList() override;
};

class CFakeCashShopWindow : public ICashShopWindow
{
public:
    void AddShopItem(std::span<const uint8_t> record) override;
    void FinishShopItems() override;
    void SellItem(uint64_t uniqueNumber, int count, int32_t itemNumber) override;
    void SetShopOpenFlag() override;
    void SetRemainCount(std::span<const uint8_t> body) override;
    void SetMoney(std::span<const uint8_t> body) override;
    void OnGiftTargetChecked(std::span<const uint8_t> body) override;
};

// Most updates arrive as undecoded byte spans, so tests need no valid message layout to reach
// these methods; AddItem is the one that takes a typed item record.
class CFakeLabWindow : public ILabWindow
{
public:
    void AddItem(const ITEM_INSTANCE& record) override;
    void RemoveItem(uint64_t uniqueNumber) override;
    void UpdateRareFix(std::span<const uint8_t> body) override;
    void UpdateItem(std::span<const uint8_t> body) override;
    void SetItemNum(std::span<const uint8_t> body) override;
    void SetShape(std::span<const uint8_t> body) override;
    void SetEffect(std::span<const uint8_t> body) override;
    void ClearTargetEnchant(std::span<const uint8_t> body) override;
    void ReturnItems() override;
    void ResetQuantity() override;
    void DeactivateQuantityBox() override;
    void ClearHeldItem() override;
    void PutItem(int count) override;
    void SetEnchantCost(uint32_t cost) override;
};

// InsertCoin, DropCoin and ReturnItem keep no coin, so there are no states to step through, and a
// test may call the methods in any order.
class CFakeLuckyMachineWindow : public ILuckyMachineWindow
{
public:
    void ClearReels() override;
    void AddReelResult(std::span<const uint8_t> record) override;
    void SetState(int state) override;
    void AddResultItem(const ITEM_INSTANCE& record) override;
    void OnItemCountChanged(std::span<const uint8_t> body) override;
    void ReturnItem() override;
    void Reset() override;
    void ResetMachine() override;
    void OpenForBuilding(int32_t buildingNumber) override;
    bool IsIdle() const override;
    bool IsSingleMachine() const override;
    void ReturnCoinAndPrizes() override;
    bool CanInsertCoin(const ITEM_INFO& definition) override;
    void InsertCoin(const ITEM_INSTANCE& record) override;
    // Fixed at null and absent from the record, even right after InsertCoin. Code that needs a
    // coin in the machine has to be tested with another ILuckyMachineWindow behind
    // luckyMachineWindowFace.
    CItem* GetCoin() const override { return nullptr; }
    void DropCoin() override;
    void RenderJackpotNotice() override;
};

class CFakeWarpShopWindow : public IWarpShopWindow
{
public:
    void ClearTargets() override;
    void AddTarget(std::span<const uint8_t> entry) override;
    void EndTargets() override;
    void SendShopWarp() override;
};

// Has no getter: the refill amounts are not computed, and the noted flag is the whole effect.
class CFakeResupplyShopWindow : public IResupplyShopWindow
{
public:
    void ComputeRefill(int useTargets) override;
};

class CFakeConsignmentShopWindow : public IConsignmentShopWindow
{
public:
    void SendGetItemList() override;
    void AddItem(std::span<const uint8_t> entry) override;
    void PutEnchant(std::span<const uint8_t> body) override;
    void OpenOwnList() override;
};

// SetShown and IsShown use int here, while the bazaar and help fakes use BOOL. Each follows its
// interface, and override makes the compiler insist on that.
class CFakeTradeWindow : public ITradeWindow
{
public:
    void OnTradeConfirmed(uint32_t characterNumber) override;
    void OnRequestTrade(std::span<const uint8_t> body) override;
    void OnAcceptTrade(std::span<const uint8_t> body) override;
    void OnTradeOk() override;
    void AddTradeItem(const ITEM_INSTANCE& record, int side) override;
    void AddItemEnchant(std::span<const uint8_t> enchant) override;
    const ITEM_INSTANCE* FindOwnOffer(uint64_t uniqueNumber) const override;
    void ReturnItems() override;
    void SendCancelTrade() override;
    void SendRejectTrade() override;
    void SendRequestTrade(const std::string& name) override;
    void AcceptTrade() override;
    void ConfirmTrade() override;
    void PutItem(int count) override;
    void SetPeerNumber(uint32_t characterNumber) override;
    int IsTrading() const override;
    void SetShown(int shown) override;
    int IsShown() const override;
};

class CFakeBazaarWindow : public IBazaarWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    // With GetKind, IsRunning and GetVisitedClientIndex this describes whose shop is open and how.
    // Each answer is separate, so a test has to keep the combination plausible.
    bool IsOwnerWindow() const override;
    uint16_t GetVisitedClientIndex() const override;
    void Leave() override;
    BOOL IsCloseRequested() const override;
    void SetCloseRequested(BOOL close) override;
    BOOL PassesToItemWindows() const override;
    void RefreshItemList() override;
    void RefreshItems() override;
    void RequestItemList() override;
    void AddSellListItem(std::span<const uint8_t> record) override;
    void AddBuyListItem(std::span<const uint8_t> record) override;
    void AddSellListEnchant(uint64_t uniqueNumber, int32_t enchantItemNumber) override;
    void OnSellBuyItemOK(std::span<const uint8_t> body) override;
    void OnBuySellItemOK(std::span<const uint8_t> body) override;
    void OnCustomerInfo(std::span<const uint8_t> body) override;
    void OnStartOK() override;
    void OnSellPutItemOK(std::span<const uint8_t> body) override;
    void OnSellCancelItemOK(std::span<const uint8_t> body) override;
    void OnBuyPutItemOK(std::span<const uint8_t> body) override;
    void OnBuyCancelItemOK(std::span<const uint8_t> body) override;
    void ConfirmDeal(int accept) override;
    int GetKind() const override;
    int IsRunning() const override;
    int32_t GetShopItemCount(uint64_t uniqueNumber) const override;
    CItem* FindShopItem(uint64_t uniqueNumber) const override;
};

class CFakeHelpWindow : public IHelpWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void OnLevelChanged() override;
    void ShowTip(int x, int y, int width, int index) override;
    int GetCurrentTip() const override;
    void SetTipTimer(float seconds) override;
    void SetPointing(int on, float seconds) override;
    int IsPointing() const override;
    float GetPointingSeconds() const override;
    // The reference stays valid as long as this fake exists, so a caller should not keep it beyond
    // the test that owns the family.
    const std::string& GetPointerText() const override;
    void DrawPointerText(int x, int y) override;
    void RenderFlash() override;

private:
    // Exists to give GetPointerText something lasting to refer to. It is private and no method
    // assigns it, so the text stays empty, whatever was passed to SetPointing or DrawPointerText.
    std::string m_strPointerText;
};

class CFakeShopWindows : public IShopWindows
{
public:
    // The one result here that would transfer ownership; the window getters below return plain
    // pointers to objects that the family or the test keeps.
    std::unique_ptr<CUIWindow> MakeBuildingWindow(int kind, const BUILDING_RECORD& building) override;
    int EnterBuilding(int kind, bool fromField) override;
    // The kind selects among three faces, the item, skill and cash shops, and can give null, so
    // callers check the result. SkillShopWindow and CashShopWindow reach two of the same objects
    // without a kind.
    IShopWindow* ShopWindow(int kind) override;
    ISkillShopWindow* SkillShopWindow() override;
    ICashShopWindow* CashShopWindow() override;
    ILabWindow* LabWindow(int kind) override;
    ILuckyMachineWindow* LuckyMachineWindow() override;
    IWarpShopWindow* WarpShopWindow() override;
    IResupplyShopWindow* ResupplyShopWindow() override;
    IConsignmentShopWindow* ConsignmentShopWindow() override;
    ITradeWindow* TradeWindow() override;
    IBazaarWindow* BazaarWindow() override;
    IHelpWindow* HelpWindow() override;
    void ShowHelpWindow(int on, CGameData* archive) override;
    // Does nothing and leaves no entry, like InvalidateHelpWindow, so a test cannot tell from the
    // record whether either was called.
    void RestoreHelpWindow() override {}
    void InvalidateHelpWindow() override {}
    int GetPersonalShopKind() const override;
    int32_t GetListedShopCount(uint64_t uniqueNumber) const override;
    void SetCashShopWaiting(int waiting) override;
    void ConfirmCashShopPurchase() override;
    void SetGiftTarget(const std::string& name) override;
    std::string GetGiftTarget() const override;
    int32_t GetLabHeldItemCount() const override;
    void ClearLabHeldItem() override;
    void CloseTradeWindow(int shown) override;
    int IsTradeWindowOpen() const override;
    BOOL IsTradeInProgress() const override;
    BOOL IsTradeLayout() const override;
    // Every fake stands before its pointer on purpose: members are built from top to bottom, and
    // the conversion to the interface type needs a fake whose construction has begun.
    CFakeShopWindow shopWindow;
    // Public and changeable, so a test can redirect it at any time; the next ShopWindow call
    // returns the new target. The family does not delete the target, and pointers handed out
    // earlier keep referring to the old one.
    IShopWindow* shopWindowFace = &shopWindow;
    CFakeSkillShopWindow skillShopWindow;
    ISkillShopWindow* skillShopWindowFace = &skillShopWindow;
    CFakeCashShopWindow cashShopWindow;
    // Used by both CashShopWindow and ShopWindow(100), so redirecting it changes the two together;
    // skillShopWindowFace works the same way with kind 14.
    ICashShopWindow* cashShopWindowFace = &cashShopWindow;
    CFakeLabWindow labWindow;
    ILabWindow* labWindowFace = &labWindow;
    CFakeLuckyMachineWindow luckyMachineWindow;
    ILuckyMachineWindow* luckyMachineWindowFace = &luckyMachineWindow;
    CFakeWarpShopWindow warpShopWindow;
    IWarpShopWindow* warpShopWindowFace = &warpShopWindow;
    CFakeResupplyShopWindow resupplyShopWindow;
    IResupplyShopWindow* resupplyShopWindowFace = &resupplyShopWindow;
    CFakeConsignmentShopWindow consignmentShopWindow;
    IConsignmentShopWindow* consignmentShopWindowFace = &consignmentShopWindow;
    CFakeTradeWindow tradeWindow;
    // Redirecting this affects calls made on the window itself. CloseTradeWindow,
    // IsTradeWindowOpen and the other trade methods of the family do not go through it.
    ITradeWindow* tradeWindowFace = &tradeWindow;
    CFakeBazaarWindow bazaarWindow;
    IBazaarWindow* bazaarWindowFace = &bazaarWindow;
    CFakeHelpWindow helpWindow;
    IHelpWindow* helpWindowFace = &helpWindow;
};
