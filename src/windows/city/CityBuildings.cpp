// The building half of the city window: entering a building when the field server says so, the
// window and input mode each kind opens, the list requests, and leaving or switching buildings
// without crossing the server's replies.
#include "windows/city/CityWindow.h"

#include "data/GameData.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/QuestManager.h"
#include "data/ResourcePaths.h"
#include "data/ResourceStrings.h"
#include "faces/Faces.h"
#include "faces/GameState.h"
#include "faces/HandlerServices.h"
#include "faces/HudWindows.h"
#include "faces/ItemWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/MissionWindows.h"
#include "faces/ShopWindows.h"
#include "faces/SocialWindows.h"
#include "faces/WarWindows.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "interface/Interface.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "ui/ImageSources.h"
#include "ui/ScrollBars.h"
#include "ui/UIImage.h"
#include "windows/city/WarehouseWindow.h"
#include "world/MyGear.h"
#include "world/MyGearCinema.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace
{
constexpr int kTutorialQuestionBox = 106;
constexpr const char* kTutorialQuestion = "要开始新手指南吗 ?";
constexpr size_t kEnterBuildingBodySize = BUILDING_RECORD_SIZE + sizeof(float);
constexpr float kBuildingWaitMarkIdle = -4.0f;
constexpr DWORD kCityLuckyRefusalColour = 0xFFB4FF;
constexpr int kCityLuckyRefusalType = 10;
constexpr int kResupplyShopKind = 9;

// The kinds the table of building windows names; any other kind changes neither window nor mode.
bool HasBuildingRow(int kind)
{
    return (kind >= 0 && kind <= 6) || (kind >= 9 && kind <= 25) || kind == 100;
}

void SendCityMessage(const CRequest& request)
{
    FieldRequests::Send(g_pFieldSocketManager, request);
}

const CHARACTER_INFO* CityOwnCharacter()
{
    return g_pMyGear ? &g_pMyGear->Pilot().Record() : nullptr;
}
} // namespace

CUIWindow* CCityWindow::GetBuildingWindow(int kind) const
{
    auto found = m_mapBuildingWindow.find(kind);
    return found == m_mapBuildingWindow.end() ? nullptr : found->second.get();
}

CWarehouseWindow* CCityWindow::GetWarehouseWindow() const
{
    return static_cast<CWarehouseWindow*>(GetBuildingWindow(CITY_BUILDING_WAREHOUSE));
}

// The warehouse is this family's building window; the war and shop families make theirs.
CUIWindow* CCityWindow::MakeBuildingWindow(int kind, const CITY_BUILDING_ENTRY& building)
{
    std::unique_ptr<CUIWindow> window;
    if (kind == CITY_BUILDING_WAREHOUSE) window = std::make_unique<CWarehouseWindow>();
    else if (IWarWindows* war = faces::War()) window = war->CreateBuildingWindow(kind, building.Info.data(), GetGameData());
    if (!window)
        if (IShopWindows* shops = faces::Shops()) window = shops->MakeBuildingWindow(kind, building.Info);
    if (!window) return nullptr;
    window->SetGameData(GetGameData());
    window->InitDeviceObjects();
    window->RestoreDeviceObjects();
    CUIWindow* made = window.get();
    m_mapBuildingWindow[kind] = std::move(window);
    return made;
}

void CCityWindow::EnterBuilding(std::span<const uint8_t> body)
{
    if (body.size() < BUILDING_RECORD_SIZE)
    {
        DbgOut("T_FC_EVENT_ENTER_BUILDING of %zu bytes dropped: short record\n", body.size());
        return;
    }
    float taxRate = 0.0f;
    if (body.size() >= kEnterBuildingBodySize) std::memcpy(&taxRate, body.data() + BUILDING_RECORD_SIZE, sizeof(taxRate));
    int32_t number;
    std::memcpy(&number, body.data(), sizeof(number));
    m_nCurrentBuildingNumber = number;

    // A building is kept once by its number: a repeated entry reuses it. A second entry for the
    // same number would grow the list at every visit and move the bar, which places its buttons by
    // the count of all entries.
    CITY_BUILDING_ENTRY* known = FindBuildingByNumber(number);
    if (known && known->IsComplete())
        m_pCurrentBuilding = known;
    else if (known)
    {
        std::memcpy(known->Info.data(), body.data(), BUILDING_RECORD_SIZE);
        m_pCurrentBuilding = known;
    }
    else
    {
        auto building = std::make_unique<CITY_BUILDING_ENTRY>();
        std::memcpy(building->Info.data(), body.data(), BUILDING_RECORD_SIZE);
        m_pCurrentBuilding = building.get();
        m_vecBuilding.push_back(std::move(building));
    }

    const int kind = m_pCurrentBuilding->Kind();
    if (HandleSpecialBuilding(kind))
    {
        SetAppRequestEnable(true);
        return;
    }
    ChangeAppGameState(GAME_STATE_SHOP);
    IHudWindows* main = faces::Hud();
    if (main) main->CloseAllWindows();

    m_nMode = CITY_MODE_NONE;
    ShowMissionGoal(m_pCurrentBuilding->TalkText().c_str(), 0);
    if (m_pCityQuest) m_pCityQuest->Reset();
    if (m_pScrollBar) m_pScrollBar->Reset();
    LoadNpcImage(m_pCurrentBuilding->NpcNumber());
    m_nEntryMarker = 0;

    OpenBuildingWindow(m_pCurrentBuilding);
    SetAppRequestEnable(true);

    CUIWindow* window = GetBuildingWindow(kind);
    if (!window) return;
    window->m_nWindowSpare = 0;
    std::memcpy(&window->m_nWindowSpare, &taxRate, sizeof(taxRate));
    int listFlag = 0;
    if (kind == kResupplyShopKind)
        listFlag = 1; // the resupply shop has no tabs to reset: it always wants its list
    else if (IShopWindows* shops = faces::Shops())
        listFlag = shops->EnterBuilding(kind, true);
    SendEnterBuildingOk(number, listFlag);
    SetAppRequestWaitMark(kBuildingWaitMarkIdle);
    if (kind == CITY_BUILDING_WAREHOUSE) RequestOwnWarehouse();
    // The consignment shop asks for the pilot's own list on every entry, this one included.
    if (IConsignmentShopWindow* consignment = faces::Window<&IShopWindows::ConsignmentShopWindow>();
        consignment && kind == CITY_BUILDING_CONSIGNMENT)
        consignment->OpenOwnList();
    // The lucky machine places the item windows itself only once its machine is chosen.
    const ILuckyMachineWindow* lucky = faces::Window<&IShopWindows::LuckyMachineWindow>();
    const int prepared = kind == CITY_BUILDING_LUCKY_MACHINE && lucky && lucky->IsSingleMachine() ? 1 : 0;
    if (IItemWindows* items = faces::Items()) items->ShowItemWindowsAt(kind, prepared);
}

void CCityWindow::EnterFromBar(size_t index)
{
    if (index >= m_vecBuilding.size()) return;
    CITY_BUILDING_ENTRY* building = m_vecBuilding[index].get();
    // A press on the building already awaited asks again: the server may have refused the entry
    // or its answer may be lost, and the button must not go dead.
    if (building == m_pCurrentBuilding) return;
    // The city's list gave number and kind only. The info cache holds the record, or asks the
    // server for it and fills the building when the answer comes.
    if (!building->IsComplete() && g_pInfoCache)
        if (const BUILDINGNPC_INFO* info = g_pInfoCache->GetBuildingNpcInfo(building->Number()))
            std::memcpy(building->Info.data(), info, BUILDING_RECORD_SIZE);
    // The mission master, the beginner guide and the rankings open their windows at once: they
    // enter no building.
    CITY_BUILDING_ENTRY* const shown = std::exchange(m_pCurrentBuilding, building);
    if (HandleSpecialBuilding(building->Kind()))
    {
        SetAppRequestEnable(true);
        return;
    }
    m_pCurrentBuilding = shown;
    // The building is shown once the server lets the pilot in (ShowBarEntry), as every entry is:
    // shown before, a lost answer would leave a panel whose leave button sends nothing.
    m_nBarEntryNumber = building->Number();
    SendBuildingRequest(m_nCurrentBuildingNumber, building->Number());
}

void CCityWindow::ShowBarEntry(CITY_BUILDING_ENTRY* building)
{
    m_nBarEntryNumber = -1;
    m_pCurrentBuilding = building;
    const int kind = building->Kind();
    // The city stays the game state: the server's entry answer is taken in the city only.
    if (IHudWindows* main = faces::Hud()) main->CloseAllWindows();
    m_nMode = CITY_MODE_NONE;
    ShowMissionGoal(building->TalkText().c_str(), 0);
    if (m_pCityQuest) m_pCityQuest->Reset();
    if (m_pScrollBar) m_pScrollBar->Reset();
    LoadNpcImage(building->NpcNumber());
    m_nEntryMarker = 0;
    OpenBuildingWindow(building);
    SetAppRequestEnable(true);
    if (!GetBuildingWindow(kind)) return;
    const ILuckyMachineWindow* lucky = faces::Window<&IShopWindows::LuckyMachineWindow>();
    const int prepared = kind == CITY_BUILDING_LUCKY_MACHINE && lucky && lucky->IsSingleMachine() ? 1 : 0;
    if (IItemWindows* items = faces::Items()) items->ShowItemWindowsAt(kind, prepared);
}

void CCityWindow::SendEnterBuildingOk(int32_t number, int32_t listFlag)
{
    SendCityMessage(FieldRequests::EventEnterBuildingOk(number, listFlag));
}

void CCityWindow::RequestOwnWarehouse()
{
    CWarehouseWindow* warehouse = GetWarehouseWindow();
    if (!warehouse) return;
    warehouse->ResetForEntry();
    SetAppRequestEnable(false);
    warehouse->RequestOwnWarehouse();
}

int CCityWindow::HandleSpecialBuilding(int kind)
{
    switch (kind)
    {
    case 20:
        BuildingCommand(2);
        if (IMissionWindows* missions = faces::Missions()) missions->ToggleMissionMaster();
        return 1;
    case 25:
        BuildingCommand(2);
        // The ranking opens through the game main; it refuses within 300 ms of its last request.
        if (ISocialWindows* social = faces::Social())
            if (IWindow* ranking = social->RankingWindow()) ranking->SetShown(TRUE);
        return 1;
    case 21:
        BuildingCommand(2);
        if (IHudWindows* main = faces::Hud())
            if (IMessageBoxes* boxes = main->MessageBoxes()) boxes->AddMessageBox(kTutorialQuestion, kTutorialQuestionBox);
        m_nMode = CITY_MODE_GUIDE_QUESTION;
        return 1;
    default:
        return 0;
    }
}

void CCityWindow::OpenBuildingWindow(CITY_BUILDING_ENTRY* building)
{
    if (!building) return;
    if (IShopWindows* shops = faces::Shops())
        for (int kind : {10, 11})
            if (ILabWindow* lab = shops->LabWindow(kind))
            {
                lab->ReturnItems();
                lab->ResetQuantity();
            }
    AppResetItemOperations(1);
    const int kind = building->Kind();
    if (!HasBuildingRow(kind) || kind == 20 || kind == 21 || kind == 25) return;
    // The item shops ask to enter once their window is there; the others first.
    const bool itemShop = (kind >= 0 && kind <= 4) || kind == 17;
    if (!itemShop) SendBuildingRequest(m_nCurrentBuildingNumber, building->Number());
    const bool made = !GetBuildingWindow(kind) && MakeBuildingWindow(kind, *building);
    if (!made)
        if (INationWindow* nation = GetNationWindow(kind)) nation->Reopen();
    if (itemShop) SendBuildingRequest(m_nCurrentBuildingNumber, building->Number());
    switch (kind)
    {
    case 6:
    case 12:
        if (m_pCityQuest) m_pCityQuest->Reset();
        if (g_pQuestManager) g_pQuestManager->FillQuestList(building->NpcNumber());
        m_nMode = CITY_MODE_QUEST;
        break;
    case 5:
        // The warp shop keeps its destinations: they are asked for with the own map and channel
        // when its window is made, not on later visits.
        if (made)
        {
            const CHARACTER_INFO* own = CityOwnCharacter();
            SendCityMessage(FieldRequests::EventGetShopWarpTargetMapList(
                own ? own->MapIndex : uint16_t{0}, own ? own->ChannelIndex : uint16_t{0}));
        }
        m_nMode = CITY_MODE_WINDOW;
        break;
    case kResupplyShopKind:
        if (IResupplyShopWindow* resupply = faces::Window<&IShopWindows::ResupplyShopWindow>())
        {
            resupply->Reset();
            resupply->ComputeRefill(1);
        }
        m_nMode = CITY_MODE_WINDOW;
        break;
    case 16:
        m_nMode = CITY_MODE_CITY_WAR;
        SendCityMessage(FieldRequests::CityWarGetOccupyInfo());
        break;
    case CITY_BUILDING_ARENA:
        m_nMode = CITY_MODE_ARENA;
        // Every visit goes through the arena server and shows the team list, not the creation box.
        ConnectArena();
        if (IArenaTeamListWindow* arena = GetArenaTeamListWindow()) arena->HideCreateWindow();
        break;
    case 19:
        m_nMode = CITY_MODE_WAR_POINT_SHOP;
        break;
    case 22:
    case 23:
        m_nMode = CITY_MODE_NATION;
        break;
    case 24:
        m_nMode = CITY_MODE_LUCKY_MACHINE;
        // Every entry starts the machine afresh on this building's machines.
        if (ILuckyMachineWindow* lucky = faces::Window<&IShopWindows::LuckyMachineWindow>())
        {
            lucky->ResetMachine();
            lucky->OpenForBuilding(building->Number());
        }
        break;
    case 100:
        m_nMode = CITY_MODE_CASH_SHOP;
        SendCityMessage(FieldRequests::CharacterGetCashMoneyCount());
        break;
    default:
        m_nMode = CITY_MODE_WINDOW;
        break;
    }
}

void CCityWindow::ConnectArena()
{
    if (IArenaSwitch* arena = faces::Handlers<IArenaSwitch>()) arena->ConnectArenaServer();
}

void CCityWindow::SendBuildingRequest(int32_t leave, int32_t enter)
{
    if (g_pMyGear) g_pMyGear->Cinema().SetWalkRequest(0);
    if (m_pCurrentBuilding && g_pInterface) g_pInterface->SetGameMainBuildingKind(m_pCurrentBuilding->Kind());
    if (leave == enter) return;
    if (leave != -1)
    {
        SendCityMessage(FieldRequests::EventLeaveBuilding(leave));
        // The entry waits for the server's leave confirmation.
        m_nPendingBuildingNumber = enter;
        enter = -1;
    }
    if (enter != -1)
    {
        SendCityMessage(FieldRequests::CityRequestEnterBuilding(enter));
    }
}

void CCityWindow::LeaveBuilding()
{
    m_nCurrentBuildingNumber = -1;
    if (m_nPendingBuildingNumber != -1)
    {
        const int32_t pending = m_nPendingBuildingNumber;
        m_nPendingBuildingNumber = -1;
        SendBuildingRequest(-1, pending);
    }
}

bool CCityWindow::MakeBuildingCurrent(int32_t number, std::span<const uint8_t> record)
{
    CITY_BUILDING_ENTRY* building = FindBuildingByNumber(number);
    if (!building) return false;
    if (record.size() >= BUILDING_RECORD_SIZE) std::memcpy(building->Info.data(), record.data(), BUILDING_RECORD_SIZE);
    m_pCurrentBuilding = building;
    m_nCurrentBuildingNumber = number;
    return true;
}

void CCityWindow::RequestShopItems(std::span<const uint8_t> request)
{
    orv::ByteReader reader(request);
    const auto number = reader.read<int32_t>();
    const auto taxRate = reader.read<float>();
    if (reader.ok()) RequestShopItems(number, taxRate);
}

void CCityWindow::RequestShopItems(int32_t number, float taxRate)
{
    m_nCurrentBuildingNumber = number;
    CITY_BUILDING_ENTRY* building = FindBuildingByNumber(number);
    if (!building) return;
    if (number == m_nBarEntryNumber) ShowBarEntry(building);
    CUIWindow* window = GetBuildingWindow(building->Kind());
    if (!window) return;
    std::memcpy(&window->m_nWindowSpare, &taxRate, sizeof(taxRate));
    switch (building->Kind())
    {
    case CITY_BUILDING_WAREHOUSE:
        RequestOwnWarehouse();
        break;
    case kResupplyShopKind:
        SendCityMessage(FieldRequests::ShopGetShopItemList(number));
        break;
    case CITY_BUILDING_CONSIGNMENT:
        if (IConsignmentShopWindow* consignment = faces::Window<&IShopWindows::ConsignmentShopWindow>())
            consignment->OpenOwnList();
        break;
    default:
        if (IShopWindows* shops = faces::Shops()) shops->EnterBuilding(building->Kind(), false);
        break;
    }
}

void CCityWindow::RequestWarp()
{
    if (m_pCurrentBuilding) SendBuildingRequest(m_pCurrentBuilding->Number(), -1);
    const CHARACTER_INFO* own = CityOwnCharacter();
    SendCityMessage(FieldRequests::EventRequestWarp(own ? own->ClientIndex : uint16_t{0}));
}

void CCityWindow::BuildingCommand(int command)
{
    // The panel's arena buttons act only in the arena building.
    IArenaTeamListWindow* arena = m_nMode == CITY_MODE_ARENA ? GetArenaTeamListWindow() : nullptr;
    switch (command)
    {
    case 0:
        OpenBuildingWindow(m_pCurrentBuilding);
        break;
    case 2:
        if (const ILuckyMachineWindow* lucky = faces::Window<&IShopWindows::LuckyMachineWindow>();
            m_nMode == CITY_MODE_LUCKY_MACHINE && lucky && !lucky->IsIdle())
        {
            AppAddMessage("运行幸运机器时无法关闭。", kCityLuckyRefusalColour, kCityLuckyRefusalType);
            return;
        }
        AppResetItemOperations(1);
        // Closed in the building layout: the building keeps where the equipment view stood, and the
        // field's hot key still opens the item windows where the pilot left them in the field.
        if (IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>())
            items->ShowItemWindows(nullptr, nullptr, 0, 1);
        ExitBuilding();
        break;
    case 3:
        if (arena) arena->OnCreateButton();
        break;
    case 4:
        if (arena) arena->OnEnterButton();
        break;
    case 5:
        if (arena) arena->OnLeaveButton();
        break;
    case 6:
        if (arena) arena->OnQuickEnterButton();
        break;
    default:
        break;
    }
}

void CCityWindow::ExitBuilding()
{
    if (IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>()) items->DropPickedItem();
    if (IShopWindows* shops = faces::Shops())
    {
        for (int kind : {10, 11})
            if (ILabWindow* lab = shops->LabWindow(kind))
            {
                lab->ReturnItems();
                lab->DeactivateQuantityBox();
            }
        if (ILuckyMachineWindow* lucky = shops->LuckyMachineWindow()) lucky->ReturnCoinAndPrizes();
    }
    for (int kind : {CITY_BUILDING_NATION, CITY_BUILDING_OUTPOST})
        if (INationWindow* nation = GetNationWindow(kind)) nation->OnLeaveBuilding();
    // The war information's option panel, opened from the nation or outpost window, closes first:
    // the pilot stays in the building.
    if (IWarInfoWindow* war = faces::Window<&IWarWindows::WarInfoWindow>(); war && war->IsOptionsOpen())
    {
        war->CloseOptions();
        return;
    }
    // The leave names the building the server has the pilot in, whether or not it is shown.
    SendBuildingRequest(m_nCurrentBuildingNumber, -1);
    // The message boxes keep no building of their own to clear here: a building's box finds the
    // current building through this window when it is answered, and does nothing once it is gone.
    m_pCurrentBuilding = nullptr;
}

void CCityWindow::LoadNpcImage(int32_t npcNumber)
{
    ReleaseNpcImage();
    std::string path;
    GetResourcePath(path, IDS_FOLDER_TEX, "shopnpc.tex");
    m_pNpcArchive = std::make_unique<CGameData>();
    if (!m_pNpcArchive->SetFile(path.c_str(), 0, nullptr, 0, 1)) return;
    char name[16];
    std::snprintf(name, sizeof(name), "%04d", npcNumber);
    if (CGameDataEntry* entry = m_pNpcArchive->Find(name))
    {
        m_pNpcImage = std::make_unique<CUIImage>();
        m_pNpcImage->SetImageData(entry);
        m_pNpcImage->RestoreDeviceObjects();
    }
}

IArenaTeamListWindow* CCityWindow::GetArenaTeamListWindow()
{
    return dynamic_cast<IArenaTeamListWindow*>(GetBuildingWindow(CITY_BUILDING_ARENA));
}

ICityWarManageWindow* CCityWindow::GetCityWarWindow()
{
    return dynamic_cast<ICityWarManageWindow*>(GetBuildingWindow(CITY_BUILDING_CITYWAR));
}

INationWindow* CCityWindow::GetNationWindow(int kind)
{
    if (kind != CITY_BUILDING_NATION && kind != CITY_BUILDING_OUTPOST) return nullptr;
    return dynamic_cast<INationWindow*>(GetBuildingWindow(kind));
}

void CCityWindow::RefreshBuildingButtons()
{
    if (IShopWindows* shops = faces::Shops())
    {
        for (int kind : {10, 11})
            if (ILabWindow* lab = shops->LabWindow(kind))
            {
                lab->ReturnItems();
                lab->DeactivateQuantityBox();
            }
        if (ILuckyMachineWindow* lucky = shops->LuckyMachineWindow()) lucky->ReturnCoinAndPrizes();
    }
    if (IWarInfoWindow* war = faces::Window<&IWarWindows::WarInfoWindow>()) war->CloseOptions();
}

void CCityWindow::RefreshBuildingWindows()
{
    RefreshBuildingButtons();
}

void CCityWindow::UpdateResupplyShop(uint8_t flag)
{
    if (!m_pCurrentBuilding || m_pCurrentBuilding->Kind() != kResupplyShopKind) return;
    if (IResupplyShopWindow* resupply = faces::Window<&IShopWindows::ResupplyShopWindow>()) resupply->ComputeRefill(flag);
}

void CCityWindow::RefreshGuildMarks(std::span<const uint8_t> guild)
{
    orv::ByteReader reader(guild);
    const auto number = reader.read<uint32_t>();
    if (reader.ok()) UpdateGuildMark(number);
}

int CCityWindow::UpdateGuildMark(uint32_t)
{
    // The nation and outpost windows (kinds 22, 23) draw a guild's mark from the mark images by
    // its number, which make the image again once the cache has stored the mark anew: the mark
    // that just arrived shows on their next frame without being handed to them.
    return 1;
}
