#pragma once
// Fakes of every window face: each records what it was asked (the face's name and method, the
// arguments as text and as their bytes) in one list in call order, and answers queries from
// answers a test sets (zero, null or empty otherwise). A family hands out its fake windows; a test
// points a `...Face` member at a real window or at null to change that. Const queries record
// nothing; the item windows' money setters also answer their getters, as the money record does,
// and the game main's reject question asks the bound reject list unless answered.
// CFakeWindows binds all seven families for its lifetime.

#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/ItemWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/MissionWindows.h"
#include "faces/ShopWindows.h"
#include "faces/SocialWindows.h"
#include "faces/WarWindows.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class CGameData;

struct FACE_CALL
{
    std::string name;              // "IMainHud::SetExp"
    std::vector<std::string> args; // each argument as text
    std::vector<uint8_t> body;     // the arguments' bytes: numbers as stored, texts and spans as they are
};

// The calls recorded since the last take, oldest first; the record is emptied.
std::vector<FACE_CALL> TakeFaceCalls();
std::vector<std::string> TakeFaceCallNames();
// Each call as "IFace::Method", or "IFace::Method(a, b)" with its arguments as text.
std::vector<std::string> TakeFaceCallTexts();
// How often the call (a name or a text with arguments) is among the calls.
inline int FaceCallCount(const std::vector<std::string>& calls, std::string_view call)
{
    int count = 0;
    for (const std::string& each : calls) count += each == call;
    return count;
}

// The answer of a query, by "IFace::Method(a, b)" for those arguments or "IFace::Method" for any;
// the value's type is the method's return type.
void SetFaceAnswer(const std::string& name, std::any value);
// Forgets the recorded calls and the answers.
void ResetFaceRecord();

class CFakeWindow : public IWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
};

class CFakeMessageBoxes : public IMessageBoxes
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void AddMessageBox(const char* text, int type, int32_t param1, int32_t param2, int seconds,
                       uint32_t extra1, uint32_t extra2, const char* input) override;
    void AddTimedMessageBox(const char* text, int type, int seconds, const char* format, int32_t param1,
                            int32_t param2, uint32_t extra1, uint32_t extra2) override;
    void ClearChoices() override;
    void AddChoice(const char* label, int columns) override;
    int HasBox(int type) const override;
    int HasBoxWithText(int type, const char* input) const override;
    bool HasBoxes() const override;
    size_t CountBoxes() const override;
    void ForEachBox(int type, const std::function<void(CMessageBox&)>& visit) override;
    void ForEachOpenBox(const std::function<void(CMessageBox&)>&) override {}
    void CloseBox(int type) override;
    void ConfirmTopBox(int cancel) override;
    void ClearTypingBoxes() override;
    void RenderBoxes() override;
    int IsRefusingInvitations() const override;
};

class CFakeMainHud : public IMainHud
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void LayoutGauges() override;
    void UpdateGauges() override;
    void SetExp(float percent) override;
    void ClearEventLines() override;
    void ClearEventBonuses() override;
    void SetEventArea(int area, int on, int silent, std::span<const uint8_t> notice) override;
    void SetInternetCafeBonus(int on) override;
    void SetEnergy(float value, float maximum) override;
    void SetShield(float value, float maximum) override;
    void SetSp(float value, float maximum) override;
    void SetFuel(float value, float maximum) override;
    void SetBoosterRatio(float charge, float maximum) override;
    void SetSpeedRatio(float speed, float minimum, float maximum) override;
    void AddGiftNotice(std::span<const uint8_t> notice) override;
    void RenderReduced() override;
    void RenderCity() override;
    void RemoveFirstNotice() override;
};

class CFakeQuickSlotBar : public IQuickSlotBar
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void RebindSlots() override;
    void Refresh() override;
};

class CFakeStatusIconBar : public IStatusIconBar
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void SetBlink(uint32_t bits) override;
    void SetState(uint32_t bits) override;
    void ClearStates(uint32_t bits) override;
};

class CFakeWeaponHud : public IWeaponHud
{
public:
    void Refresh(int weapon) override;
};

class CFakeHitDirectionHud : public IHitDirectionHud
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void SetHit(int arc) override;
    void ClearArcs() override;
};

class CFakeRadarWindow : public IRadarWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void RefreshRange() override;
};

// The dates are noted as their text ("2024-05-01 20:00:00").
class CFakeOutpostStatusWindow : public IOutpostStatusWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    BOOL Reset() override;
    void OnOutpostWarInfo(uint16_t map, int state, uint8_t influence, const CDateTime& start, const CDateTime& close,
                          int32_t resetRemaining) override;
    void SetOutpostState(int state, uint16_t map) override;
    void SetResetPeriod(uint16_t map, const CDateTime& start, const CDateTime& end) override;
    void SetInfluence(uint16_t map, uint8_t influence) override;
    void RemoveOutpost(uint16_t map) override;
    BOOL HasOutposts() const override;
};

class CFakeTargetHud : public ITargetHud
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void SetSuppressed(int state) override;
    bool IsSuppressed() const override;
    int GetCursorMode() const override;
    void SetCursorOverride(int on, int shape) override;
    bool IsCursorOverride() const override;
    void RenderMarkers() override;
    void RenderTargets() override;
    void RenderAimCursor(int x, int y) override;
    void DrawNameGauge(int x, int y, float ratio) override;
};

class CFakeOperatorWindow : public IOperatorWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void ShowOperator(int on, int kind, int data) override;
    void ShowOperatorText(int on, int kind, const char* text) override;
    void TickState(int state) override;
    void RenderGuide() override;
    void RenderTalk() override;
    void SetEnabled(int on) override;
    void EndVoice() override;
    int HasWarRecords() const override;
    bool HasQueuedMessages() const override;
    void ShowMothershipNotice(uint8_t side, int hours, int minutes) override;
    int GetStrategicPointCount() const override;
    void GetStrategicPoint(int index, uint16_t& map, CDateTime& time, uint16_t& territory) const override;
    void ShowStrategicPointNotice(int32_t map, int32_t territory, const char* text, const CDateTime& end) override;
    void RemoveStrategicPoint(uint16_t map) override;
    void ShowText(const char* text) override;
    void ShowTextList(std::span<const std::string> texts) override;
    void ShowMissionComplete(int32_t experience, int32_t bonusPoints,
                             std::span<const std::pair<int32_t, int32_t>> items) override;
    void ShowWarDeclaration(uint32_t packedDate, uint32_t packedTime, int giveUp, int remainingChanges) override;

    // What the announcer holds: the strategic points it was handed (none dropped here), and the
    // lines of its last talk as the forwarders passed them.
    struct STRATEGIC_POINT_ENTRY
    {
        uint16_t map = 0;
        int32_t territory = 0;
        std::string text;
        CDateTime end;
    };
    std::vector<STRATEGIC_POINT_ENTRY> points;
    std::vector<std::string> talk;
};

class CFakeCenterNoticeImage : public ICenterNoticeImage
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
};

class CFakeRespawnNotice : public IRespawnNotice
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void Show(int image) override;
};

class CFakeCharacterInfoWindow : public ICharacterInfoWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void EndShopSkill() override;
    void ShowServerInfo(int32_t page) override;
    void ShowSkillIcons() override;
    uint64_t GetSelectedItem() const override;
    void ClearSelectedItem() override;
    void UseSkill(int32_t skillNumber) override;
};

class CFakeCharacterWindow : public ICharacterWindow
{
public:
    void RebuildSkillIcons() override;
};

class CFakeFadingOverlay : public IFadingOverlay
{
public:
    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void TickElapsed(float elapsed) override;
    void Render() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool IsFinished() const override;
    void Finish() override;
    int GetKind() const override;
};

class CFakeCityWindow : public ICityWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    int GetCurrentBuildingKind() const override;
    int32_t GetCurrentBuildingNumber() const override;
    void CancelMessageBoxes() override;
    int32_t GetBuildingNpc() const override;
    void AddBuilding(uint32_t number, uint8_t kind) override;
    void RefreshBuildingButtons() override;
    void RenderBuildingButtons() override;
    void CloseBuilding(int how) override;
    void SetLeaveWhenBlocked(int flag) override;
    IArenaTeamListWindow* GetArenaTeamListWindow() override;
    INationWindow* GetNationWindow(int kind) override;
    ICityWarManageWindow* GetCityWarWindow() override;
    void SetCityWarText(const char* text) override;
    void ResetCityQuestList() override;
    void AddCityQuest(int32_t questNumber) override;
    void ShowMissionGoal(const char* text) override;
    void ClearTalkSlot() override;
    void ClearCurrentQuestEntry() override;
    void EnterBuilding(std::span<const uint8_t> building) override;
    void LeaveBuilding() override;
    void SendBuildingRequest(int32_t index) override;
    void RefreshBuildingWindows() override;
    void SetBuildingInfo(std::span<const uint8_t> body) override;
    void UpdateNpcList() override;
    void UpdateResupplyShop(uint8_t flag) override;
    void RequestShopItems(std::span<const uint8_t> request) override;
    void RefreshGuildMarks(std::span<const uint8_t> guild) override;
    bool MakeBuildingCurrent(int32_t number, std::span<const uint8_t> record) override;
};

class CFakeWarehouseWindow : public IWarehouseWindow
{
public:
    void Open() override;
    void BuildItemList(const ITEM_INSTANCE& record) override;
    void SetItemList() override;
    void InsertItem(std::unique_ptr<CItem> item) override;
    std::unique_ptr<CItem> RemoveItem(uint64_t uniqueNumber) override;
    CItem* FindItem(uint64_t uniqueNumber) override;
    bool HasItemNumber(uint32_t itemNumber) const override;
    uint64_t GetMoneyUniqueNumber() const override;
    void SetMoney(int64_t amount) override;
    int GetPage() const override;
    void AddLogLine(std::span<const uint8_t> record) override;
    void ClearLog() override;
    void ShowLog() override;
    void SendPutItem(uint64_t uniqueNumber, int count) override;
    void SendStoreRequest(uint64_t uniqueNumber, int count) override;
};

class CFakeMusicPlayerWindow : public IMusicPlayerWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    BOOL IsPlaying() const override;
    BOOL IsCapturingKeys() const override;
    void SearchPlayList(const std::string& pattern) override;
    void RemoveSelected() override;
};

class CFakeOptionWindow : public IOptionWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void StartLogoutCountdown() override;
    void StopQuitCountdown() override;
    void SendGameEnd() override;
};

class CFakeFaqWindow : public IFaqWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void RefreshPrivilege() override;
};

class CFakeCouponWindow : public ICouponWindow
{
public:
    void SetEventInfo(std::span<const uint8_t> event) override;
    void HideAt(int32_t x, int32_t y) override;
};

class CFakeSecondaryPasswordManager : public ISecondaryPasswordManager
{
public:
    int GetState() const override;
};

class CFakeItemWindow : public IItemWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void RebuildInventory() override;
    void ShowItemWindows() override;
    void ClearPendingEnchant(std::span<const uint8_t> body) override;
    void ClearPopupState() override;
    void ThrowAwayItem(int count) override;
    void ClearPendingValues() override;
    int UseItem(uint64_t uniqueNumber) override;
    CItem* GetPickedInventoryItem() const override;
    void EndItemDrag() override;
    void DrawItemIcon(CItem& item, int x, int y) override;
    void ShowItemToolTip(CItem* item, int x, int y) override;
    void ShowBothAtCurrentPosition(int show) override;
    CItem* GetPickedStoreItem(int& source) const override;
    void PickUpForeignItem(CItem* item, int grabX, int grabY, int source) override;
    int GetEquipWindowPosition(POINT& out) const override;

    POINT equipPosition{-1, -1}; // where the equipment view stands; x below 0: no view
};

class CFakeTimedItemWindow : public ITimedItemWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void AddEntry(int32_t number, int32_t ownerKey) override;
    void RemoveEntry(int32_t number, int32_t key) override;
    void AddUsingItem(std::span<const uint8_t> record) override;
    void RemoveUsingItem(std::span<const uint8_t> record) override;
    void RenderMarker() override;
};

class CFakeDamageNumberWindow : public IDamageNumberWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void AddDamage(std::span<const uint8_t> shown) override;
};

class CFakeChannelWindow : public IChannelWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void BeginChannelList(uint32_t map, uint32_t value) override;
    void AddChannel(std::span<const uint8_t> entry) override;
    void EndChannelList() override;
};

class CFakeFaceChangeWindow : public IFaceChangeWindow
{
public:
    void Open(int open, uint64_t cardUniqueNumber) override;
    int IsOpen() const override;
};

class CFakeShopWindow : public IShopWindow
{
public:
    void AddShopItem(std::span<const uint8_t> record) override;
    void FinishShopItems() override;
    void SellItem(uint64_t uniqueNumber, int count, int32_t itemNumber) override;
};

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

class CFakeTradeWindow : public ITradeWindow
{
public:
    void OnTradeConfirmed(uint32_t characterNumber) override;
    void OnRequestTrade(std::span<const uint8_t> body) override;
    void OnAcceptTrade(std::span<const uint8_t> body) override;
    void OnTradeOk() override;
    void AddTradeItem(const ITEM_INSTANCE& record, int side) override;
    void AddItemEnchant(std::span<const uint8_t> enchant) override;
    void ClearTradeItems() override;
    const ITEM_INSTANCE* FindOwnOffer(uint64_t uniqueNumber) const override;
    void ReturnItems() override;
    void SendCancelTrade() override;
    void SendRejectTrade() override;
    void SendRequestTrade(const std::string& name) override;
    void AcceptTrade() override;
    void ConfirmTrade() override;
    void PutItem(int count) override;
    void SetPeerNumber(uint32_t characterNumber) override;
    bool IsTradingWith(uint32_t characterNumber) const override;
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
    const std::string& GetPointerText() const override;
    void DrawPointerText(int x, int y) override;

private:
    std::string m_strPointerText;
};

class CFakeChatWindow : public IChatWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    BOOL IsInputOpen() const override;
    void LeaveInputLine() override;
    void AddLine(int type, const char* text, DWORD colour, void* name1, void* name2) override;
    size_t GetLineCount() const override;
    const CHAT_LINE& GetLine(size_t index) const override;
    int SystemMessageProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    int VoiceOptionsProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    int MacroPanelProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void RenderSystemMessageWindow() override;
    void RenderWhisperBars() override;
    void RenderMenuList() override;
    void RenderVoiceOptions() override;
    void RenderMacroPanel() override;
    BOOL IsMenuListOpen() const override;
    void SetFullInterface(int on) override;
    void EnableArenaTab(int on) override;
    void EnableChatRoomTab(int on) override;
    void SetVoiceMode(int mode) override;
    int GetVoiceMode() const override;
    void ShowVoiceOptions(int open) override;
    void UpdateVolumeThumb() override;
    BOOL IsDuelAccepted() const override;
    int GetTradeAcceptance() const override;
    void SetOwnComment(std::span<const uint8_t> comment) override;
    const std::string& GetOwnComment() const override { return ownComment; }
    void OpenShopBuilding() override;
    std::string ownComment;
    std::remove_cvref_t<const CHAT_LINE&> m_GetLineValue{};
};

class CFakeChatBalloonWindow : public IChatBalloonWindow
{
public:
    void Render() override;
    void DrawFrame(int x, int y, int width, int height) override;
    void AddBalloon(const char* name, const char* text, int length) override;
};

class CFakeCommunityWindow : public ICommunityWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    int IsVoiceCall() const override;
    int GetSubPage13Mode() const override;
    void SendGetUserInfo(uint32_t characterNumber) override;
    void OnUserInfo(std::span<const uint8_t> body) override;
    void ApplyPendingInfoOption() override;
    void KickSelectedMember() override;
    void TransferLeaderToSelected() override;
    void CancelGuildApplication() override;
    void SetInfoSecret(int secret) override;
    void ToggleInfoOpenWindow(int placement) override;
};

class CFakeGuildWindow : public IGuildWindow
{
public:
    void SetGuildInfo(const GUILD_INFO_RECORD* info, int isNew) override;
    GUILD_INFO_RECORD* GetGuildInfo() override;
    void OnGuildCreated(uint32_t guildNumber) override;
    void AddMember(const GUILD_MEMBER_RECORD& member, uint32_t ownNumber) override;
    GUILD_MEMBER_RECORD* FindMember(uint32_t characterNumber) override;
    void RemoveMember(uint32_t characterNumber) override;
    std::span<GUILD_MEMBER_RECORD> Members() override;
    int GetOwnRank() const override;
    void SetOwnRank(int rank) override;
    void SetNotice(const std::string& notice) override;
    void SetMemberCapacity(uint32_t capacity) override;
    void SetMembership(const uint32_t (&values)[3]) override;
    void SetMemberVoiceByName(const char* name, int talkRight) override;
    void ClearMemberVoiceByName(const char* name) override;
    void ClearVoiceProgramFlags() override;
    void SetMemberVoice(uint32_t characterNumber, uint32_t code) override;
    void SetVoiceCall(int on) override;
    int IsVoiceCall() const override;
    uint32_t GetLeaderNumber() const override;
    bool IsWarehouseDrawAllowed() const override;
    void LoadGuildMark(const std::string& guildName) override;
    void DrawGuildBadge(int x, int y, uint32_t guildNumber, uint32_t characterNumber) override;
    bool PickPilotNameAt(int x, int y, std::string& input) override;
};

class CFakeGuildRecruitPages : public IGuildRecruitPages
{
public:
    void AddApplicant(GUILD_APPLICANT applicant) override;
    void SendGetIntroduction() override;
    void SetIntroduction(std::string text) override;
    void SetSelfIntroduction(std::span<const uint8_t> record) override;
    void AddIntroduction(GUILD_INTRODUCTION introduction) override;
    void OnSearchDone() override;
    void SendApplication() override;
};

class CFakeFriendListWindow : public IFriendListWindow
{
public:
    void AddFriend(const char (&name)[20], uint8_t state) override;
    void ClearFriends() override;
    void RemoveFriend(const char (&name)[20]) override;
    void SetFriendState(const char (&name)[20], uint8_t state) override;
    bool IsFriend(const char (&name)[20]) const override;
    void SetInserterName(const char* name) override;
    std::string GetInserterName() const override;
    void ClearInserterName() override;
    void DeleteSelected() override;
};

class CFakeRejectListWindow : public IRejectListWindow
{
public:
    void AddEntry(std::string name, const CDateTime& date) override;
    void RemoveEntry(const std::string& name) override;
    bool Contains(const char* name) const override;
    void DeleteSelected() override;
};

class CFakeMailWindow : public IMailWindow
{
public:
    void SendLetterRequestTitle(int page) override;
    void AddLetter(MAIL_LETTER letter) override;
    void OnLetterTitlesDone() override;
    void OnAllLettersDone() override;
    void ShowLetter(int kind, uint32_t keyFirst, uint32_t keySecond, std::string text) override;
    void ClearLetter() override;
};

class CFakeChatRoomWindow : public IChatRoomWindow
{
public:
    void OnRoomCreated(std::span<const uint8_t> body) override;
    void SetRoomList(std::span<const uint8_t> body) override;
    void OnJoined(std::span<const uint8_t> body) override;
    void OnMemberLeft(std::span<const uint8_t> body) override;
    void OnMemberBanned(std::span<const uint8_t> body) override;
    void SetRoomName(std::span<const uint8_t> body) override;
    void UpdateControls(std::span<const uint8_t> body) override;
    void OnPasswordChanged(std::span<const uint8_t> body) override;
    void SetMaxMember(std::span<const uint8_t> body) override;
    void SetMemberInfo(std::span<const uint8_t> body) override;
    void SetOtherMemberInfo(std::span<const uint8_t> body) override;
    void LeaveForArena() override;
};

class CFakeFormationWindow : public IFormationWindow
{
public:
    void AddPartyInfo(std::span<const uint8_t> list) override;
    std::span<const uint8_t> GetPartyInfo() const override;
    // The page record GetPartyInfo hands out.
    std::array<uint8_t, 60> pageRecord{};
    void SetPartyInfo(std::span<const uint8_t> record) override;
    void SetWaitingAnswer() override;
    void ResetRequest() override;
    void SetRequestState(int state) override;
    void SetFormationFlight(int flag) override;
    void CreateFormation() override;
    void LeaveFormation() override;
    void SendLeaveFromArena() override;
    void JoinFormation(int mode, uint32_t numberLow, uint32_t numberHigh) override;
    void SendInvite(const std::string& name) override;
    void JoinSelectedFree(const char* password) override;
    bool PickNearestPilotName(int px, int py, std::string& input) override;
};

class CFakeFormationCreateWindow : public IFormationCreateWindow
{
public:
    void Show() override;
    void SetFormationState(int state) override;
    bool IsMissionHelp() const override;
    void SetHelpRequest(uint32_t value1, uint32_t value2) override;
    bool TakeHelpRequest(uint32_t& value) override;
    void PrepareMissionFormation(const char* title) override;
};

class CFakePartyRecommendWindow : public IPartyRecommendWindow
{
public:
    void AddMember(std::span<const uint8_t> record) override;
};

class CFakeVoiceChatMenuWindow : public IVoiceChatMenuWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void ClearSelection() override;
};

class CFakeUserInfoWindow : public IUserInfoWindow
{
public:
    void ClearPendingDuel() override;
};

class CFakeTutorial : public ITutorial
{
public:
    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Tick(float elapsed) override;
    void Render() override;
    bool IsRunning() const override;
    bool IsLessonRunning() const override;
    void Begin() override;
    void End() override;
    bool IsInterfaceShown() const override;
    int GetPhase() const override;
    bool IsWorldReleased() const override;
    int GetPlayPrologue() const override;
    void SetPlayPrologue(int play) override;
    int GetJustEnded() const override;
    void ClearJustEnded() override;
    int GetLesson() const override;
    int GetStepWord(int index) const override;
    int GetLessonStepState() const override;
    bool IsTaxiLocked() const override;
    int GetHold() const override;
    bool IsProtecting() const override;
    void MarkSideKeyUsed(bool left) override;
    void MarkResumed() override;
    void MarkRollDone(bool left) override;
    void MarkGatePassed() override;
    void MarkPrimaryUsed() override;
    void CountSecondaryShot() override;
    void PassGate(const D3DVECTOR& position) override;
    void AddGate(const D3DVECTOR& position, CMapObject* object) override;
    int IsGateActive(float x, float y, float z) const override;
    int GetGateDrawing() const override;
    int GetGateCollision() const override;
    int HasActiveGate() const override;
    D3DVECTOR GetActiveGatePosition() const override;
    int IsAimingEnabled() const override;
    void SetTargetArrowPoint(int x, int y) override;
    void OnTutorialMonsterDead(uint16_t clientIndex) override;
    void NextPhase() override;
    void RestartPhase() override;
    int StartLesson(int lesson, int phase) override;
    bool SetLessonResult(int32_t lesson, uint8_t result) override;
};

class CFakeMissionWindow : public IMissionWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void RefreshMissionMaster() override;
    void PlaceMentorWindow(int32_t id) override;
    int StartMission(int32_t quest) override;
    void ShowMissionMaster(int show, int withSound) override;
    int IsMasterShown() const override;
    void OpenMissionMaster(int withSound, int32_t quest) override;
    void SelectMissionOnMap(int32_t quest) override;
    int32_t GetMasterSelection() const override;
    void ShowMissionPopup(int show, int32_t quest) override;
    void ShowNationChoice(int show, float secondShare, float firstShare) override;
    void SetStartPrompt(int on) override;
    void SetPendingQuest(const CQuestInfo* quest) override;
    void SetCompletionCheck(int on) override;
    void SendQuestSuccess(int32_t quest) override;
    int FindNextMission(int level, int32_t keyQuest, int32_t& quest) override;
    void SetPendingPopupQuest(int32_t quest) override;
    int32_t GetPendingPopupQuest() const override;
    void SetMissionQuest(int32_t quest) override;
    int32_t GetMissionQuest() const override;
    void ResetButtonCache() override;
    void RenderGoalProgress() override;
};

class CFakeArenaScoreBoard : public IArenaScoreBoard
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void SetArchive(CGameData* archive) override;
    void SetScores(int scoreB, int scoreA) override;
    void SetTime(float seconds) override;
};

class CFakeArenaOverlay : public IArenaOverlay
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void ShowReadyTime(std::span<const uint8_t> body) override;
    void SetTeamMembers(std::span<const uint8_t> body) override;
    std::vector<uint16_t> GetTeamClientIndexes() const override { return teamClientIndexes; }
    int IsTeamReady() const override;
    void SetTeamState(int searchState) override;
    void Reset() override;
    void OnTeamReady() override;
    void OnTeamMatching() override;
    void OnEnterRoom(const CDateTime& gate, uint8_t minutes) override;
    void SetWarStarted(int started) override;
    void OnWarStart() override;
    int IsWarStarted() const override;
    void RecomputeRemainingTime() override;
    void ShowTeamCountdown(uint8_t influence) override;
    void OnWarInfo(std::span<const uint8_t> body) override;
    IArenaScoreBoard* GetScoreBoard() override;
    void OnWarFinishHeader() override;
    void AddResultRow(std::span<const uint8_t> body) override;
    void OnWarFinishDone(std::span<const uint8_t> body) override;
    void OnWarFinishDraw(std::span<const uint8_t> body) override;
    void OnWatchStart(std::span<const uint8_t> body) override;
    void RemoveWatchMember(uint16_t clientIndex) override;
    void ClearWatchLists() override;
    int UpdateWatchMember(std::span<const uint8_t> body) override;
    void ToggleDisplay() override;
    void RequestLeaveTeam(uint8_t teamMode) override;
    int32_t GetTeamNumber() const override;
    uint8_t GetTeamMode() const override;
    int IsFlagSet(int bit) const override;
    void SetFlag(int bit, int clearOthers) override;
    CFakeArenaScoreBoard scoreBoard;
    int32_t teamNumber = -1;
    uint8_t teamMode = 0;
    std::vector<uint16_t> teamClientIndexes;
};

class CFakeArenaTeamListWindow : public IArenaTeamListWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void RefreshTeams() override;
    void SetTeams(std::span<const uint8_t> teams) override;
    void ClearTeams() override;
    void SetCreateChoices(std::vector<uint16_t> choices) override;
    void ClearSelection() override;
    void EnterTeam(const char* password) override;
    int OnCreateButton() override;
    int OnEnterButton() override;
    void OnLeaveButton() override;
    void OnQuickEnterButton() override;
    void HideCreateWindow() override;
};

class CFakeWarSignBoard : public IWarSignBoard
{
public:
    HRESULT OnMapLoaded(uint16_t map) override;
    void RestoreDeviceObjects() override;
    void InvalidateDeviceObjects() override;
    void DeleteDeviceObjects() override;
    void Render(float* bias) override;
    void Tick(float dt) override;
    void InsertString(std::span<const uint8_t> record) override;
    void DeleteString(int32_t key) override;
    void UpdateContributionPoint(std::span<const uint8_t> body) override;
    void ClearStrings() override;
    void PrintStrings() override;
    void RequestStringList() override;
    int HasNationBoard() const override;
};

class CFakeWarInfoWindow : public IWarInfoWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void StartWar(uint8_t nation, const CDateTime& start, int32_t summon, uint32_t monster) override;
    void EndWar(uint8_t nation) override;
    void OnMsWarInfo(std::span<const uint8_t> record) override;
    void OnDisplayOptionOK(uint16_t word) override;
    int OnTeleportClickOK(std::span<const uint8_t> body) override;
    int GetWarCount() const override;
    int IsWarActive(int nationIndex) const override;
    void GetWar(int index, uint8_t& nation, CDateTime& start, int32_t& summon, uint32_t& monster) const override;
    void OpenOptions() override;
    void CloseOptions() override;
    int OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void RenderOptions() override;
    IWarDeclarationWindow* DeclarationWindow() override;
};

class CFakeWarDeclarationWindow : public IWarDeclarationWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void Show() override;
    void Close() override;
    void SetWarPeriod(uint8_t weekday, const CDateTime& start, const CDateTime& end) override;
    void SetDeclarationDates(const CDateTime& start, const CDateTime& end) override;
    void SetDeclareTime(const CDateTime& time) override;
    void SetDeclarationState(uint8_t remainingChanges, uint8_t side, int cannotDeclare) override;
    uint8_t GetSide() const override;
    CDateTime GetChosenTime() const override;
};

class CFakeBattleCountdown : public IBattleCountdown
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void Start(std::span<const uint8_t> body) override;
};

class CFakeHudWindows : public IHudWindows
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    IMessageBoxes* MessageBoxes() override;
    IMainHud* MainHud() override;
    IQuickSlotBar* QuickSlotBar() override;
    IStatusIconBar* StatusIconBar() override;
    IWeaponHud* WeaponHud() override;
    IHitDirectionHud* HitDirectionHud() override;
    IRadarWindow* RadarWindow() override;
    IOutpostStatusWindow* OutpostStatusWindow() override;
    ITargetHud* TargetHud() override;
    IOperatorWindow* OperatorWindow() override;
    ICenterNoticeImage* CenterNotice() override;
    IRespawnNotice* RespawnNotice() override;
    ICharacterInfoWindow* CharacterInfoWindow() override;
    ICharacterWindow* CharacterWindow() override;
    CGameDataEntry* FindImage(std::string_view name) const override;
    CGameDataEntry* FindOperatorImage(std::string_view name) const override;
    int ShowPrivilegedNotice(const char* text, DWORD colour, int kind) override;
    void ShowCharacterMessage(const char* text, DWORD colour, int type) override;
    void ShowFirstOperatorMessage() override;
    void TutorialNextPhase() override;
    void TutorialRestartPhase() override;
    void TutorialLessonMenu() override;
    void BlinkFaqButton(int on) override;
    void ShowHelpPointer(int help, int x, int y) override;
    void ShowHelpWindow(int mode) override;
    void AskUnlockSecondaryPassword() override;
    void ShowCenterNotice(int image, int flag, float seconds, float fade) override;
    int GetCenterNoticeImage() const override;
    void NotifyBonusStat(int points) override;
    void ApplySecondaryPasswordResult(int unlock, int success) override;
    void ApplySecondaryPasswordUpdate(int success, int firstSet) override;
    void ShowCouponButton() override;
    void HideCouponButton() override;
    void ClearItemToolTip() override;
    int SetPickedItem(const SLOT_RECORD* record, int grabX, int grabY, int source) override;
    int SetItemToolTip(uint64_t uniqueNumber, int32_t itemNumber, int x, int y, int count, int compare) override;
    void ShowInventoryItemToolTip(CItem* item, int x, int y, int compare) override;
    void RefreshCompareToolTip() override;
    DWORD GetBlinkColor(float time, int mode, float period, float fade) const override;
    void SetGaugePosition(int x, int y, int width, int shown) override;
    void RenderWaitMark(float phase) override;
    void SetGiftTarget(const std::string& name) override;
    std::string GetGiftTarget() const override;
    void StartCountdown(int32_t minutes, int32_t elapsed, const char* questName) override;
    void StopCountdown() override;
    float GetCountdownSeconds() const override;
    int IsCountdownRunning() const override;
    int ScaleByEventBonus(int value) const override;
    void SetCountdownSeconds(float seconds) override;
    void SetMissionStartPrompt(int on) override;
    void SetPendingMission(const CQuestInfo* quest) override;
    void SetMissionRefresh(int on) override;
    void SetMissionActive(int on, uint32_t a, uint32_t b) override;
    int IsMissionActive() const override;
    void RefreshAvailableMissions(int32_t level, int32_t quest) override;
    void UpdateMissionList(int32_t flag) override;
    void ShowMissionMaster(int32_t a, int32_t b) override;
    void SelectMissionOnMap(int32_t index) override;
    void RefreshMissionState() override;
    int32_t GetMissionQuestMap() const override;
    void OnMissionStarted(int32_t quest) override;
    int IsMissionHelpOpen() const override;
    void NotifyMapLoaded(int mapNumber) override;
    void ResetMissionSelection() override;
    void RefreshWarSignBoard() override;
    void CloseAllWindows() override;
    void CloseByKind(int kind) override;
    int GetVoiceMode() const override;
    void CloseTradeWindow(int shown) override;
    void OpenInventory(int open, int layout) override;
    void ShowItemWindowsAt(int buildingKind, int flag) override;
    void AskSellSelected() override;
    void AskRetrieveSelected() override;
    void SetMusicEnabled(int enabled) override;
    void ChangeCursorMode(int mode, int layout) override;
    void OpenSpecialItemWindow(int refresh) override;
    void ClearQueuedLists() override;
    void ClearItemMarks() override;
    void RefreshEquipCache() override;
    void RadarPassThrough() override;
    void ShowItemPreviewAt(int x, int y) override;
    int32_t PreviewCashItem(uint32_t itemNumber, int32_t value) override;
    int IsEquipCacheValid() const override;
    int32_t GetEquipItemNumber(int position) const override;
    void InvalidateEquipCache() override;
    const CItem* GetPreviewItem(int) const override { return nullptr; }
    void ClearPreviewItems(int position) override;
    void PlaceTargetMarker(float x, float y, float z, bool along) override;
    void OnItemUseTimer(int32_t skillNumber) override;
    int QueueSkillConfirm(int32_t skillNumber, uint32_t memberNumber, uint32_t castTime) override;
    void NextQuickSlotPage() override;
    int32_t GetQuickSlotItem(int row, int slot) const override;
    void SetBuildingKind(int kind) override;
    BOOL IsJoystickSetupOpen() const override;
    void SaveJoystickSettings(const std::string& name) override;
    BOOL IsWarInfoVisible() const override;
    int32_t SetWarInfoValue(int side) override;
    bool IsOperatorMap(uint16_t map) const override;
    bool IsRejectedName(const char* name) const override;
    void AddSpeakerMessage(const char* text, int kind, int flag) override;
    void OnChatHotKey() override;
    void SetVoiceChatActive(int on) override;
    int IsVoiceChatActive() const override;
    void SetVoiceVolume(int volume) override;
    int IsBlockingWindow() const override;
    void SetBlockingWindow(int on) override;
    void ReleaseBlock() override;
    void RaiseBlock() override;
    int SetToolTipText(int x, int y, const char* text) override;
    void ResetBlockCount() override;
    int GetBlockCount() const override;
    int IsTradeWindowOpen() const override;
    BOOL IsTradeInProgress() const override;
    BOOL IsTradeLayout() const override;
    int GetShopDialogState() const override;
    int IsOptionWindowShown() const override;
    void CloseCommunityAndOptionWindows() override;
    void HideOptionWindow() override;
    bool HoldsJoystickCursor() const override;
    int GetVerticalOffset() const override;
    int IsAltPick() const override;
    int GetLayout() const override;
    int GetCursorMode() const override;
    ITEM_PANEL_LAYOUT& PanelLayout() override;
    BOOL IsVoiceMenuShown() const override;
    BOOL HasItemAtCursor() const override;
    BOOL WantsMenuButtonLayout() const override;
    void ClearHover() override;
    int MissionWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    int LayoutWindows(UINT msg, WPARAM wParam, LPARAM lParam) override;
    int PassMessageToItemWindows(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void RenderMissionWindow() override;
    void RenderInventory() override;
    void RenderJoystickSetup() override;
    void RenderCommunityWindow() override;
    void RenderCharacterInfo() override;
    void RenderRankingWindow() override;
    void RenderPanelWindows() override;
    void RenderTooltips() override;
    void RenderItemIconAtCursor() override;
    void RenderPickedItem() override;
    void RenderItemInfoWindows() override;
    void LayoutMenuButtons() override;
    void RenderQuestProgress() override;
    void RenderGaugeCaption() override;
    void RenderObserverView() override;
    void TickItemUseQueues() override;
    void TickLayout() override;
    void OnFullInterfaceChanged() override;
    CFakeMessageBoxes messageBoxes;
    IMessageBoxes* messageBoxesFace = &messageBoxes;
    CFakeMainHud mainHud;
    IMainHud* mainHudFace = &mainHud;
    CFakeQuickSlotBar quickSlotBar;
    IQuickSlotBar* quickSlotBarFace = &quickSlotBar;
    CFakeStatusIconBar statusIconBar;
    IStatusIconBar* statusIconBarFace = &statusIconBar;
    CFakeWeaponHud weaponHud;
    IWeaponHud* weaponHudFace = &weaponHud;
    CFakeHitDirectionHud hitDirectionHud;
    IHitDirectionHud* hitDirectionHudFace = &hitDirectionHud;
    CFakeRadarWindow radarWindow;
    IRadarWindow* radarWindowFace = &radarWindow;
    CFakeOutpostStatusWindow outpostStatusWindow;
    IOutpostStatusWindow* outpostStatusWindowFace = &outpostStatusWindow;
    CFakeTargetHud targetHud;
    ITargetHud* targetHudFace = &targetHud;
    CFakeOperatorWindow operatorWindow;
    IOperatorWindow* operatorWindowFace = &operatorWindow;
    CFakeCenterNoticeImage centerNotice;
    ICenterNoticeImage* centerNoticeFace = &centerNotice;
    CFakeRespawnNotice respawnNotice;
    IRespawnNotice* respawnNoticeFace = &respawnNotice;
    CFakeCharacterInfoWindow characterInfoWindow;
    ICharacterInfoWindow* characterInfoWindowFace = &characterInfoWindow;
    CFakeCharacterWindow characterWindow;
    ICharacterWindow* characterWindowFace = &characterWindow;
    std::remove_cvref_t<ITEM_PANEL_LAYOUT&> m_PanelLayoutValue{};
    // The interface and announcer archives the pictures are found in, when a test hands them.
    CGameData* interfaceArchive = nullptr;
    CGameData* operatorArchive = nullptr;
};

class CFakeCityWindows : public ICityWindows
{
public:
    ICityWindow* CityWindow() override;
    IWarehouseWindow* WarehouseWindow() override;
    IMusicPlayerWindow* MusicPlayerWindow() override;
    IOptionWindow* OptionWindow() override;
    IWindow* JoystickSetupWindow() override;
    IFaqWindow* FaqWindow() override;
    ICouponWindow* CouponWindow() override;
    ISecondaryPasswordManager* SecondaryPasswordManager() override;
    int GetOpenBuildingKind() const override;
    int32_t GetOpenBuildingIndex() const override;
    CUIWindow* GetBuildingWindow(int kind) const override;
    bool HasBuildingWindow(int kind) const override;
    uint64_t GetWarehouseSelectedItem() const override;
    CFakeCityWindow cityWindow;
    ICityWindow* cityWindowFace = &cityWindow;
    CFakeWarehouseWindow warehouseWindow;
    IWarehouseWindow* warehouseWindowFace = &warehouseWindow;
    CFakeMusicPlayerWindow musicPlayerWindow;
    IMusicPlayerWindow* musicPlayerWindowFace = &musicPlayerWindow;
    CFakeOptionWindow optionWindow;
    IOptionWindow* optionWindowFace = &optionWindow;
    CFakeWindow joystickSetupWindow;
    IWindow* joystickSetupWindowFace = &joystickSetupWindow;
    CFakeFaqWindow faqWindow;
    IFaqWindow* faqWindowFace = &faqWindow;
    CFakeCouponWindow couponWindow;
    ICouponWindow* couponWindowFace = &couponWindow;
    CFakeSecondaryPasswordManager secondaryPasswordManager;
    ISecondaryPasswordManager* secondaryPasswordManagerFace = &secondaryPasswordManager;
};

class CFakeItemWindows : public IItemWindows
{
public:
    IItemWindow* ItemWindow() override;
    ITimedItemWindow* TimedItemWindow() override;
    IDamageNumberWindow* DamageNumberWindow() override;
    IChannelWindow* ChannelWindow() override;
    IFaceChangeWindow* FaceChangeWindow() override;
    // The family makes no information popups here: the game main goes without them.
    std::unique_ptr<IItemInfoWindow> CreateItemInfoWindow(CSceneNode* parent) override;
    int64_t GetMoney() const override;
    void SetMoney(int64_t money) override;
    uint64_t GetMoneyUniqueNumber() const override;
    void SetMoneyUniqueNumber(uint64_t uniqueNumber) override;
    int GetFreeInventorySlots() const override;
    CFakeItemWindow itemWindow;
    IItemWindow* itemWindowFace = &itemWindow;
    CFakeTimedItemWindow timedItemWindow;
    ITimedItemWindow* timedItemWindowFace = &timedItemWindow;
    CFakeDamageNumberWindow damageNumberWindow;
    IDamageNumberWindow* damageNumberWindowFace = &damageNumberWindow;
    CFakeChannelWindow channelWindow;
    IChannelWindow* channelWindowFace = &channelWindow;
    CFakeFaceChangeWindow faceChangeWindow;
    IFaceChangeWindow* faceChangeWindowFace = &faceChangeWindow;
};

class CFakeShopWindows : public IShopWindows
{
public:
    std::unique_ptr<CUIWindow> MakeBuildingWindow(int kind, const BUILDING_RECORD& building) override;
    int EnterBuilding(int kind, bool fromField) override;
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
    void RestoreHelpWindow() override {}
    void InvalidateHelpWindow() override {}
    int GetPersonalShopKind() const override;
    int32_t GetListedShopCount(uint64_t uniqueNumber) const override;
    void SetCashShopWaiting(int waiting) override;
    void ConfirmCashShopPurchase() override;
    int32_t GetLabHeldItemCount() const override;
    void ClearLabHeldItem() override;
    CFakeShopWindow shopWindow;
    IShopWindow* shopWindowFace = &shopWindow;
    CFakeSkillShopWindow skillShopWindow;
    ISkillShopWindow* skillShopWindowFace = &skillShopWindow;
    CFakeCashShopWindow cashShopWindow;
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
    ITradeWindow* tradeWindowFace = &tradeWindow;
    CFakeBazaarWindow bazaarWindow;
    IBazaarWindow* bazaarWindowFace = &bazaarWindow;
    CFakeHelpWindow helpWindow;
    IHelpWindow* helpWindowFace = &helpWindow;
};

class CFakeSocialWindows : public ISocialWindows
{
public:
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
    int GetFormationRequestState() const override;
    void SetFormationRequestState(int state) override;
    uint32_t GetCurrentChatRoom() const override;
    CFakeChatWindow chatWindow;
    IChatWindow* chatWindowFace = &chatWindow;
    CFakeChatBalloonWindow chatBalloonWindow;
    IChatBalloonWindow* chatBalloonWindowFace = &chatBalloonWindow;
    CFakeCommunityWindow communityWindow;
    ICommunityWindow* communityWindowFace = &communityWindow;
    CFakeGuildWindow guildWindow;
    IGuildWindow* guildWindowFace = &guildWindow;
    CFakeGuildRecruitPages guildRecruitPages;
    IGuildRecruitPages* guildRecruitPagesFace = &guildRecruitPages;
    CFakeFriendListWindow friendListWindow;
    IFriendListWindow* friendListWindowFace = &friendListWindow;
    CFakeRejectListWindow rejectListWindow;
    IRejectListWindow* rejectListWindowFace = &rejectListWindow;
    CFakeMailWindow mailWindow;
    IMailWindow* mailWindowFace = &mailWindow;
    CFakeChatRoomWindow chatRoomWindow;
    IChatRoomWindow* chatRoomWindowFace = &chatRoomWindow;
    CFakeFormationWindow formationWindow;
    IFormationWindow* formationWindowFace = &formationWindow;
    CFakeFormationCreateWindow formationCreateWindow;
    IFormationCreateWindow* formationCreateWindowFace = &formationCreateWindow;
    CFakePartyRecommendWindow partyRecommendWindow;
    IPartyRecommendWindow* partyRecommendWindowFace = &partyRecommendWindow;
    CFakeVoiceChatMenuWindow voiceChatMenuWindow;
    IVoiceChatMenuWindow* voiceChatMenuWindowFace = &voiceChatMenuWindow;
    CFakeWindow playerMenuWindow;
    IWindow* playerMenuWindowFace = &playerMenuWindow;
    CFakeUserInfoWindow userInfoWindow;
    IUserInfoWindow* userInfoWindowFace = &userInfoWindow;
    CFakeWindow speakerTickerWindow;
    IWindow* speakerTickerWindowFace = &speakerTickerWindow;
    CFakeWindow rankingWindow;
    IWindow* rankingWindowFace = &rankingWindow;
};

class CFakeMissionWindows : public IMissionWindows
{
public:
    ITutorial* Tutorial() override;
    IMissionWindow* MissionWindow() override;
    std::unique_ptr<CUIWindow> CreateCityQuestWindow(ICityQuestOwner& owner, CGameData* archive) override;
    CFakeTutorial tutorial;
    ITutorial* tutorialFace = &tutorial;
    CFakeMissionWindow missionWindow;
    IMissionWindow* missionWindowFace = &missionWindow;
};

class CFakeNationWindow : public INationWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void SelectPage(int page) override;
    int GetPage() const override;
    void Reopen() override;
    void OnLeaveBuilding() override;
    void SetNotice(const char* text) override;
    void SetExpediencyFund(float rate, int32_t first, int32_t second) override;
    void ClearCandidateList() override;
    void SetCandidateRegistered(uint32_t registered) override;
    void AddCandidate(std::span<const uint8_t> record) override;
    void EndCandidateList() override;
    void SetCandidateInfo(std::span<const uint8_t> record) override;
    void SetCandidateGuildMark(uint32_t guildNumber) override;
    void OnCandidateRegistered(uint32_t candidate) override;
    void OnCandidateDeleted() override;
    void SetPollDates(std::span<const uint8_t> body) override;
    void SetInfluenceWarInfo(std::span<const uint8_t> record) override;
    void ClearOutpostWarInfo() override;
    void AddOutpostWarInfo(std::span<const uint8_t> record) override;
    void ClearMSWarResults() override;
    void ClearSPWarResults() override;
    void SetSortieTime(int index, const CDateTime& time) override;
    void SetSortieText(int index, const char* text) override;
    uint32_t GetInfoCandidate() const override;
    uint32_t GetVoteKey() const override;
    void AddMSWarResult(uint8_t attacker, uint8_t winner, const char* name, int32_t points, const CDateTime& start,
                        const CDateTime& end) override;
    void AddSPWarResult(uint8_t attacker, uint8_t winner, const char* name, const CDateTime& start,
                        const CDateTime& end) override;
};

class CFakeCityWarManageWindow : public ICityWarManageWindow
{
public:
    int WndProc(UINT, WPARAM, LPARAM) override { return 1; }
    void Render() override {}
    void Tick() override {}
    BOOL IsShown() const override { return TRUE; }
    void SetShown(BOOL) override {}
    void SetOccupyInfo(const CITYWAR_OCCUPY_INFO& info) override;
    CDateTime GetEarliestDefence() const override;
};

class CFakeWarWindows : public IWarWindows
{
public:
    IArenaOverlay* ArenaOverlay() override;
    IWarSignBoard* WarSignBoard() override;
    IWarInfoWindow* WarInfoWindow() override;
    IWarDeclarationWindow* WarDeclarationWindow() override;
    IBattleCountdown* BattleCountdown() override;
    WAR_WINDOWS_MODEL& Model() override;
    std::unique_ptr<CUIWindow> CreateBuildingWindow(int kind, const void* building, CGameData* archive) override;
    ARENA_MATCH_WINDOWS CreateArenaMatchWindows(IArenaOverlay& overlay, IArenaCountdownOwner& owner) override;
    CFakeArenaOverlay arenaOverlay;
    IArenaOverlay* arenaOverlayFace = &arenaOverlay;
    CFakeWarSignBoard warSignBoard;
    IWarSignBoard* warSignBoardFace = &warSignBoard;
    CFakeWarInfoWindow warInfoWindow;
    IWarInfoWindow* warInfoWindowFace = &warInfoWindow;
    CFakeWarDeclarationWindow warDeclarationWindow;
    IWarDeclarationWindow* warDeclarationWindowFace = &warDeclarationWindow;
    CFakeBattleCountdown battleCountdown;
    IBattleCountdown* battleCountdownFace = &battleCountdown;
    std::remove_cvref_t<WAR_WINDOWS_MODEL&> m_ModelValue{};
};

// All seven families, bound while this lives in place of those bound before, which are bound
// again afterwards (they must outlive it); the record starts empty.
struct CFakeWindows
{
    CFakeWindows();
    ~CFakeWindows();
    CFakeWindows(const CFakeWindows&) = delete;
    CFakeWindows& operator=(const CFakeWindows&) = delete;

    CFakeHudWindows hud;
    CFakeCityWindows city;
    CFakeItemWindows items;
    CFakeShopWindows shops;
    CFakeSocialWindows social;
    CFakeMissionWindows missions;
    CFakeWarWindows war;

private:
    IHudWindows* m_pHudBefore;
    ICityWindows* m_pCityBefore;
    IItemWindows* m_pItemsBefore;
    IShopWindows* m_pShopsBefore;
    ISocialWindows* m_pSocialBefore;
    IMissionWindows* m_pMissionsBefore;
    IWarWindows* m_pWarBefore;
};
