#pragma once
// The screen layer of a city: the bar of building buttons, the panel of the building the pilot is
// in, and the building windows, made on the first entry into a building of their kind and kept
// until the device objects go. The building half (entry, dispatch, leave) is CityBuildings.cpp.

#include "faces/CityWindows.h"
#include "faces/MissionWindows.h"
#include "ui/UIWindow.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CGameData;
class CScrollBar;
class CTextureFont;
class CUIImage;
class CWarehouseWindow;

constexpr size_t BUILDING_RECORD_SIZE = 1100;
// A building number the server uses for the cash shop opened from anywhere.
constexpr int32_t CASH_SHOP_BUILDING_NUMBER = 9999;

// Which window takes the city window's input while the pilot is in a building.
enum CITY_MODE
{
    CITY_MODE_NONE = 0,
    CITY_MODE_WINDOW = 1,
    CITY_MODE_QUEST = 2,
    CITY_MODE_CITY_WAR = 3,
    CITY_MODE_CASH_SHOP = 4,
    CITY_MODE_ARENA = 5,
    CITY_MODE_WAR_POINT_SHOP = 6,
    CITY_MODE_GUIDE_QUESTION = 7,
    CITY_MODE_NATION = 8,
    CITY_MODE_LUCKY_MACHINE = 9,
};

// Bar and panel button states; the picture drawn is the one of that index.
enum CITY_BUTTON_STATE
{
    CITY_BUTTON_HOVER = 0,
    CITY_BUTTON_PRESSED = 1,
    CITY_BUTTON_HIDDEN = 2,
    CITY_BUTTON_NORMAL = 3,
};

// One known building: its static record as the server sent it and its bar pictures (none for a
// building met only by entering it, which the bar then never shows).
struct CITY_BUILDING_ENTRY
{
    std::array<std::unique_ptr<CUIImage>, 4> pButtons;
    std::array<uint8_t, BUILDING_RECORD_SIZE> Info{};

    int32_t Number() const;
    int Kind() const { return Info[44]; }
    int32_t NpcNumber() const;
    // The name is empty until the record arrived.
    std::string Name() const;
    std::string TalkText() const;
    // A cached record carries its text at 52; a record without it is not complete.
    bool IsComplete() const { return Info[52] != 0; }
    bool HasButtons() const { return pButtons[0] != nullptr; }
};

class CCityWindow : public CUIWindow, public ICityWindow, public ICityQuestOwner
{
public:
    CCityWindow();
    ~CCityWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL IsShown() const override { return TRUE; }
    void SetShown(BOOL) override {}

    // The city strips drawn by the interface in the city state.
    void DrawTopBar();
    void DrawBottomBar();

    // The building list of the city; a number already known is not added again.
    void AddBuilding(uint32_t number, uint8_t kind) override;
    void UpdateBuildingInfo(std::span<const uint8_t> record);
    void UpdateNpcList(int level);
    CITY_BUILDING_ENTRY* FindBuildingByNumber(int32_t number);
    const std::vector<std::unique_ptr<CITY_BUILDING_ENTRY>>& GetBuildings() const { return m_vecBuilding; }
    // The bar state of the building at that index; hidden for one without a state.
    int GetBarButtonState(size_t index) const;
    // The x of the bar button at that index.
    int BarButtonX(size_t index) const;

    void ShowMissionGoal(const char* text, int append) override;
    const std::vector<std::string>& GetPanelLines() const { return m_vecPanelLine; }
    void CancelMessageBoxes() override;
    void SetLeaveWhenBlocked(int flag) override { m_bLeaveWhenBlocked = flag; }
    void SetCityWarText(const char* text) override;

    // The building half.
    int HandleSpecialBuilding(int kind);
    // The server is asked to let the pilot into the building of that bar button, as a building is
    // entered in the city; its answer shows it.
    void EnterFromBar(size_t index);
    // The building entered from the bar, let in by the server: the one shown, its panel and window.
    void ShowBarEntry(CITY_BUILDING_ENTRY* building);
    // The arena building's connection to the arena server.
    void ConnectArena();
    // The close box above the item shop's web page while the page is shown.
    int ItemShopWndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    void OpenBuildingWindow(CITY_BUILDING_ENTRY* building);
    void RequestShopItems(int32_t number, float taxRate);
    void SendBuildingRequest(int32_t leave, int32_t enter);
    void RequestWarp() override;
    void BuildingCommand(int command);
    void ExitBuilding();
    CUIWindow* GetBuildingWindow(int kind) const;
    CWarehouseWindow* GetWarehouseWindow() const;
    int UpdateGuildMark(uint32_t guildNumber);

    CITY_BUILDING_ENTRY* GetCurrentBuilding() const { return m_pCurrentBuilding; }
    int32_t GetCurrentBuildingNumber() const override { return m_nCurrentBuildingNumber; }
    int32_t GetPendingBuildingNumber() const { return m_nPendingBuildingNumber; }
    int GetMode() const { return m_nMode; }
    int GetPanelButtonState(int button) const { return m_nPanelButtonState[button]; }
    const CUIImage* GetNpcImage() const { return m_pNpcImage.get(); }
    // The quest counter of the mission buildings; null while the missions family makes none.
    CUIWindow* GetCityQuestWindow() const { return m_pCityQuestWindow.get(); }

    // The face.
    int GetCurrentBuildingKind() const override;
    int32_t GetBuildingNpc() const override;
    void RefreshBuildingButtons() override;
    void RenderCityStrips() override;
    void CloseBuilding(int how) override { BuildingCommand(how); }
    IArenaTeamListWindow* GetArenaTeamListWindow() override;
    INationWindow* GetNationWindow(int kind) override;
    ICityWarManageWindow* GetCityWarWindow() override;
    void ResetCityQuestList() override;
    void AddCityQuest(int32_t questNumber) override;
    void ShowMissionGoal(const char* text) override { ShowMissionGoal(text, 0); }
    void ClearCurrentQuestEntry() override;
    void EnterBuilding(std::span<const uint8_t> building) override;
    void LeaveBuilding() override;
    bool MakeBuildingCurrent(int32_t number, std::span<const uint8_t> record) override;
    void SendBuildingRequest(int32_t index) override { SendBuildingRequest(index, -1); }
    void RefreshBuildingWindows() override;
    void SetBuildingInfo(std::span<const uint8_t> body) override { UpdateBuildingInfo(body); }
    void UpdateNpcList() override;
    void UpdateResupplyShop(uint8_t flag) override;
    void RequestShopItems(std::span<const uint8_t> request) override;
    void RefreshGuildMarks(std::span<const uint8_t> guild) override;

    // What the city quest window asks of its owner.
    bool FindCurrentNpc(int32_t& npc) const override;

    // Panel buttons, in the order of their states.
    enum PANEL_BUTTON
    {
        PANEL_LEAVE = 0,
        PANEL_CREATE,
        PANEL_APPLY,
        PANEL_HURRY,
        PANEL_CANCEL,
        PANEL_BUTTON_COUNT
    };

private:
    void DeleteBuildings();
    void DeleteBuildingWindows();
    void RenderBar();
    void RenderPanel();
    void DrawPanelFrame(int x, int y, int w, int h);
    void DrawBoxFrame(int x, int y, int w, int h);
    void RenderBuildingWindow();
    int BarInput(UINT msg, int x, int y);
    void PanelInput(UINT msg, int x, int y);
    int BuildingWindowInput(UINT msg, WPARAM wParam, LPARAM lParam);
    void EscapeInBuilding();
    void LoadNpcImage(int32_t npcNumber);
    void ReleaseNpcImage();
    CUIWindow* MakeBuildingWindow(int kind, const CITY_BUILDING_ENTRY& building);
    void SendEnterBuildingOk(int32_t number, int32_t listFlag);
    void RequestOwnWarehouse();
    int X0() const;
    int ScreenHeight() const;

    std::map<int, std::unique_ptr<CUIWindow>> m_mapBuildingWindow;
    char m_szCityWarText[512] = {};
    int m_bRestored = 0;
    std::unique_ptr<CUIImage> m_pFrame[9];
    std::unique_ptr<CUIImage> m_pBottomStrip[2];
    std::unique_ptr<CUIImage> m_pTopStrip[2];
    std::unique_ptr<CUIImage> m_pLeaveButton[4];
    std::unique_ptr<CUIImage> m_pArenaButtons[4][4]; // create, apply, hurry, cancel
    int m_nPanelButtonState[PANEL_BUTTON_COUNT] = {3, 3, 3, 3, 3};
    std::vector<std::unique_ptr<CITY_BUILDING_ENTRY>> m_vecBuilding;
    std::map<int, int> m_mapNpcButtonState;
    CITY_BUILDING_ENTRY* m_pCurrentBuilding = nullptr;
    int32_t m_nCurrentBuildingNumber = -1;
    int m_nMode = CITY_MODE_NONE;
    std::vector<std::string> m_vecPanelLine;
    std::unique_ptr<CTextureFont> m_pLineFonts[4];
    int32_t m_nPendingBuildingNumber = -1;
    // The building a bar button asked the server to enter; -1 when none waits for the answer.
    int32_t m_nBarEntryNumber = -1;
    std::unique_ptr<CScrollBar> m_pScrollBar;
    std::unique_ptr<CGameData> m_pNpcArchive;
    std::unique_ptr<CUIImage> m_pNpcImage;
    int m_nEntryMarker = 0;
    std::unique_ptr<CUIImage> m_pShopRefreshImage;
    int m_bLeaveWhenBlocked = 0;
    // The quest counter of the mission buildings, made with the city's device objects.
    std::unique_ptr<CUIWindow> m_pCityQuestWindow;
    ICityQuestWindow* m_pCityQuest = nullptr;
};
