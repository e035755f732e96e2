#pragma once
// Fakes of the city's windows, recording into the face record
// (support/FakeFaceRecord.h). The family hands out its fake windows; a test points a
// `...Face` member at a real window or at null to change that.

#include "faces/CityWindows.h"
#include "support/FakeFaceRecord.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

// Most methods only leave an entry. The getters, the three that return a window and
// MakeBuildingCurrent return preset answers instead, and WndProc does both.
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
    void RenderCityStrips() override;
    void CloseBuilding(int how) override;
    void SetLeaveWhenBlocked(int flag) override;
    IArenaTeamListWindow* GetArenaTeamListWindow() override;
    INationWindow* GetNationWindow(int kind) override;
    ICityWarManageWindow* GetCityWarWindow() override;
    void SetCityWarText(const char* text) override;
    void ResetCityQuestList() override;
    void AddCityQuest(int32_t questNumber) override;
    void ShowMissionGoal(const char* text) override;
    void ClearCurrentQuestEntry() override;
    void EnterBuilding(std::span<const uint8_t> building) override;
    void LeaveBuilding() override;
    void SendBuildingRequest(int32_t index) override;
    void RequestWarp() override;
    void RefreshBuildingWindows() override;
    void SetBuildingInfo(std::span<const uint8_t> body) override;
    void UpdateNpcList() override;
    void UpdateResupplyShop(uint8_t flag) override;
    void RequestShopItems(std::span<const uint8_t> request) override;
    void RefreshGuildMarks(std::span<const uint8_t> guild) override;
    // Returns a preset bool and leaves no entry; a test checks its effect through the calls the
    // code makes next.
    bool MakeBuildingCurrent(int32_t number, std::span<const uint8_t> record) override;
};

// Holds no items. InsertItem destroys what it is given, RemoveItem returns null, and FindItem and
// HasItemNumber know just what a test has set as answers.
class CFakeWarehouseWindow : public IWarehouseWindow
{
public:
    void Open() override;
    void BuildItemList(const ITEM_INSTANCE& record) override;
    void SetItemList() override;
    void InsertItem(std::unique_ptr<CItem> item) override;
    std::unique_ptr<CItem> RemoveItem(uint64_t uniqueNumber) override;
    // The returned pointer is borrowed from the test that set it; the fake neither owns nor frees
    // it.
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

// IsPlaying and IsCapturingKeys are false until set, so code under test sees a silent player that
// leaves the keyboard alone.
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

// The countdown methods start no timer and SendGameEnd sends nothing; a test looks for their
// entries.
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

// Has no getters, so a test can read its calls but has no answers to set for it.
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

// The family's own methods use keys that start with "ICityWindows::", its windows use their
// interfaces' names. Apart from WarehouseWindow, which asks HasBuildingWindow, no method here
// consults another.
class CFakeCityWindows : public ICityWindows
{
public:
    ICityWindow* CityWindow() override;
    // Can return null while warehouseWindowFace is set, since it also needs the answer of
    // HasBuildingWindow for kind 13.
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
    BOOL IsJoystickSetupOpen() const override;
    void SaveJoystickSettings(const std::string& name) override;
    void RenderJoystickSetup() override;
    int IsOptionWindowShown() const override;
    void HideOptionWindow() override;
    void CloseCommunityAndOptionWindows() override;
    void AskUnlockSecondaryPassword() override;
    void ApplySecondaryPasswordResult(int unlock, int success) override;
    void ApplySecondaryPasswordUpdate(int success, int firstSet) override;
    // The fakes are members, so they live as long as the family and pointers handed out must not
    // be used after it.
    CFakeCityWindow cityWindow;
    // A borrowed pointer: a real window put here stays owned by the test and has to outlive its
    // use. In a copied family the face pointers would still aim at the first family's fakes,
    // because a copy takes the pointers over and doesn't run these initialisers.
    ICityWindow* cityWindowFace = &cityWindow;
    CFakeWarehouseWindow warehouseWindow;
    IWarehouseWindow* warehouseWindowFace = &warehouseWindow;
    CFakeMusicPlayerWindow musicPlayerWindow;
    IMusicPlayerWindow* musicPlayerWindowFace = &musicPlayerWindow;
    CFakeOptionWindow optionWindow;
    IOptionWindow* optionWindowFace = &optionWindow;
    // The plain fake, which shares the "IWindow::" keys with other CFakeWindow objects, so an
    // answer for "IWindow::IsShown" reaches all of them.
    CFakeWindow joystickSetupWindow;
    IWindow* joystickSetupWindowFace = &joystickSetupWindow;
    CFakeFaqWindow faqWindow;
    IFaqWindow* faqWindowFace = &faqWindow;
    CFakeCouponWindow couponWindow;
    ICouponWindow* couponWindowFace = &couponWindow;
    CFakeSecondaryPasswordManager secondaryPasswordManager;
    ISecondaryPasswordManager* secondaryPasswordManagerFace = &secondaryPasswordManager;
};
