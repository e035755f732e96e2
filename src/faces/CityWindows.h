#pragma once
// The city and system windows as the lower folders reach them: the city window with its building
// buttons and the open building, the warehouse, the option windows, the joystick setup, the FAQ,
// the coupon window, the secondary-password manager and the music player.

#include "faces/Window.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

class CItem;
class CUIWindow;
class IArenaTeamListWindow;
class INationWindow;
class ICityWarManageWindow;
struct ITEM_INSTANCE;

// City building kinds the lower folders name.
constexpr int CITY_BUILDING_WAREHOUSE = 13;
constexpr int CITY_BUILDING_LABORATORY = 10;
constexpr int CITY_BUILDING_MIXING_LAB = 11;
constexpr int CITY_BUILDING_CONSIGNMENT = 15;
constexpr int CITY_BUILDING_LUCKY_MACHINE = 24;
constexpr int CITY_BUILDING_CITYWAR = 16;
constexpr int CITY_BUILDING_ARENA = 18;
constexpr int CITY_BUILDING_NATION = 22;
constexpr int CITY_BUILDING_OUTPOST = 23;
// Mission buildings show the quest page.
constexpr bool IsQuestBuilding(int kind)
{
    return kind == 6 || kind == 12;
}

// The city screen: its building buttons and the window of the building entered.
class ICityWindow : public IWindow
{
public:
    // The kind of the building the pilot is in; 0 while in none, as in the item shop of kind 0, so
    // whether the pilot is in a building at all is asked of ICityWindows::IsInAnyBuilding.
    virtual int GetCurrentBuildingKind() const = 0;
    // The number of that building as the server knows it; -1 while in none.
    virtual int32_t GetCurrentBuildingNumber() const = 0;
    // Closes the open message boxes that belong to what the pilot was doing (the in-game windows
    // call it when the inventory opens or closes).
    virtual void CancelMessageBoxes() = 0;
    // The NPC number of the building entered.
    virtual int32_t GetBuildingNpc() const = 0;
    // One building of the city's list; a number already known is kept as it is.
    virtual void AddBuilding(uint32_t number, uint8_t kind) = 0;
    virtual void RefreshBuildingButtons() = 0;
    // The city's top and bottom strips, drawn under the HUD; the bar of building buttons is the
    // window's own drawing.
    virtual void RenderCityStrips() = 0;
    // Leaves the open building screen for a reason.
    virtual void CloseBuilding(int how) = 0;
    // While set, the city leaves its building once the world takes no input (a quest notice runs).
    virtual void SetLeaveWhenBlocked(int flag) = 0;
    // The arena building's window while it is the open building; null otherwise.
    virtual IArenaTeamListWindow* GetArenaTeamListWindow() = 0;
    // The nation (22) or outpost (23) building's window once made; null otherwise.
    virtual INationWindow* GetNationWindow(int kind) = 0;
    virtual ICityWarManageWindow* GetCityWarWindow() = 0;
    // The city screen's line for the city-war building: its guild and welcome text.
    virtual void SetCityWarText(const char* text) = 0;
    // The quest page of a mission building: the quests listed and the talk shown.
    virtual void ResetCityQuestList() = 0;
    virtual void AddCityQuest(int32_t questNumber) = 0;
    virtual void ShowMissionGoal(const char* text) = 0;
    virtual void ClearCurrentQuestEntry() = 0;
    // The building entered (its record as sent), left, asked for and refreshed.
    virtual void EnterBuilding(std::span<const uint8_t> building) = 0;
    virtual void LeaveBuilding() = 0;
    virtual void SendBuildingRequest(int32_t index) = 0;
    // Leaves the open building, then asks the server for the warp out of the city.
    virtual void RequestWarp() = 0;
    virtual void RefreshBuildingWindows() = 0;
    virtual void SetBuildingInfo(std::span<const uint8_t> body) = 0;
    // The bar's buttons by the own pilot's level.
    virtual void UpdateNpcList() = 0;
    virtual void UpdateResupplyShop(uint8_t flag) = 0;
    // The shop items of a building (its number and a value, 8 bytes as sent).
    virtual void RequestShopItems(std::span<const uint8_t> request) = 0;
    // The guild marks of a guild (its number, 4 bytes as sent).
    virtual void RefreshGuildMarks(std::span<const uint8_t> guild) = 0;
    // Makes a building of the city's list the current one, its record replaced by the given one
    // (1100 bytes) when that is not empty; false when the list does not hold the number.
    virtual bool MakeBuildingCurrent(int32_t number, std::span<const uint8_t> record) = 0;
};

// The warehouse of building kind 13: its item list, its stored SPI, its guild log.
class IWarehouseWindow
{
public:
    virtual ~IWarehouseWindow() = default;
    // Opens the warehouse and requests its content.
    virtual void Open() = 0;
    // Adds one record to the list being built; takes the built list.
    virtual void BuildItemList(const ITEM_INSTANCE& record) = 0;
    virtual void SetItemList() = 0;
    virtual void InsertItem(std::unique_ptr<CItem> item) = 0;
    // Takes the item out of the list; null when it is not there.
    virtual std::unique_ptr<CItem> RemoveItem(uint64_t uniqueNumber) = 0;
    virtual CItem* FindItem(uint64_t uniqueNumber) = 0;
    virtual bool HasItemNumber(uint32_t itemNumber) const = 0;
    // The stored SPI: its unique number and amount.
    virtual uint64_t GetMoneyUniqueNumber() const = 0;
    virtual void SetMoney(int64_t amount) = 0;
    // The page shown (from the guild page on, the guild's warehouse).
    virtual int GetPage() const = 0;
    // The guild log: its lines (52-byte records as sent), emptied and shown.
    virtual void AddLogLine(std::span<const uint8_t> record) = 0;
    virtual void ClearLog() = 0;
    virtual void ShowLog() = 0;
    // Box answers: put that many of an item in, take that many of the selected one out.
    virtual void SendPutItem(uint64_t uniqueNumber, int count) = 0;
    virtual void SendStoreRequest(uint64_t uniqueNumber, int count) = 0;
};

// The player's own music during the game, in place of the game's background music.
class IMusicPlayerWindow : public IWindow
{
public:
    // While set, the game's music choice leaves the player's music alone.
    virtual BOOL IsPlaying() const = 0;
    // While set, the window's edit box takes the keys.
    virtual BOOL IsCapturingKeys() const = 0;
    // The files the search pattern finds make the play list, in a random order.
    virtual void SearchPlayList(const std::string& pattern) = 0;
    virtual void RemoveSelected() = 0;
};

class IOptionWindow : public IWindow
{
public:
    virtual void StartLogoutCountdown() = 0;
    virtual void StopQuitCountdown() = 0;
    // The items' window places, then the game end; nothing once the game is quitting.
    virtual void SendGameEnd() = 0;
};

class IFaqWindow : public IWindow
{
public:
    virtual void RefreshPrivilege() = 0;
};

class ICouponWindow
{
public:
    virtual ~ICouponWindow() = default;
    // The coupon event (8 bytes as sent); hidden at a place (two words).
    virtual void SetEventInfo(std::span<const uint8_t> event) = 0;
    virtual void HideAt(int32_t x, int32_t y) = 0;
};

class ISecondaryPasswordManager
{
public:
    virtual ~ISecondaryPasswordManager() = default;
    // 2 while a removal is asked.
    virtual int GetState() const = 0;
};

class ICityWindows
{
public:
    virtual ~ICityWindows() = default;

    // The windows it hands out; null where the window does not exist.
    virtual ICityWindow* CityWindow() = 0;
    virtual IWarehouseWindow* WarehouseWindow() = 0;
    virtual IMusicPlayerWindow* MusicPlayerWindow() = 0;
    virtual IOptionWindow* OptionWindow() = 0;
    virtual IWindow* JoystickSetupWindow() = 0;
    virtual IFaqWindow* FaqWindow() = 0;
    virtual ICouponWindow* CouponWindow() = 0;
    virtual ISecondaryPasswordManager* SecondaryPasswordManager() = 0;

    // The open building: its kind (-1 none) and index, and whether a building's window exists.
    virtual int GetOpenBuildingKind() const = 0;
    virtual int32_t GetOpenBuildingIndex() const = 0;
    // The window the city screen keeps for a building kind; null until that building was entered.
    virtual CUIWindow* GetBuildingWindow(int kind) const = 0;
    virtual bool HasBuildingWindow(int kind) const = 0;
    bool IsBuildingOpen(int kind) const { return GetOpenBuildingKind() == kind && HasBuildingWindow(kind); }
    // The pilot is in a building of any kind, the item shop of kind 0 too.
    bool IsInAnyBuilding() const { return GetOpenBuildingKind() != -1; }
    // The warehouse's selected item (0: none).
    virtual uint64_t GetWarehouseSelectedItem() const = 0;

    // The joystick setup window: open, its settings saved under the name followed by ".joy", and
    // drawn in its layer.
    virtual BOOL IsJoystickSetupOpen() const = 0;
    virtual void SaveJoystickSettings(const std::string& name) = 0;
    virtual void RenderJoystickSetup() = 0;
    // The option window: shown, and hidden as its menu button hides it.
    virtual int IsOptionWindowShown() const = 0;
    virtual void HideOptionWindow() = 0;
    // The community and option windows close (the joystick's free-cursor exit).
    virtual void CloseCommunityAndOptionWindows() = 0;

    // The account family's secondary-password manager: the confirmed question of Ctrl+F10 opens its
    // input window to remove the password, and it takes the server's answers to a lock request
    // (unlock flag, success) and to a password update (success, first password set).
    virtual void AskUnlockSecondaryPassword() = 0;
    virtual void ApplySecondaryPasswordResult(int unlock, int success) = 0;
    virtual void ApplySecondaryPasswordUpdate(int success, int firstSet) = 0;
};
