// The building steps of the city screen against the scripted test server: the bar's buttons
// entering buildings in the city, what each kind asks for on entry, what leaving resets and
// closes, and the cash shop opened over the field with its web page.
#include "CityFixture.h"

#include "app/ItemShop.h"
#include "engine/ConditionEffectSet.h"
#include "faces/HandlerServices.h"
#include "faces/MessageBoxes.h"
#include "faces/SocialWindows.h"
#include "faces/WarWindows.h"
#include "faces/WindowServices.h"
#include "handlers/CityInfoHandlers.h"
#include "handlers/EventHandlers.h"
#include "handlers/ServerHandlers.h"
#include "handlers/VoiceHandlers.h"
#include "net/IMSocketManager.h"
#include "platform/Keys.h"
#include "platform/UrlOpener.h"
#include "data/Item.h"
#include "faces/ItemWindows.h"
#include "windows/city/WarehouseWindow.h"
#include "windows/war/arena/ArenaCreateWindow.h"
#include "windows/war/arena/ArenaTeamListWindow.h"
#include "windows/hud/GameMain.h"
#include "windows/items/EquipWindow.h"
#include "windows/items/InventoryWindow.h"
#include "windows/items/ItemWindow.h"
#include "support/NullDevice.h"
#include "world/MyGearLanding.h"

#include <utility>

namespace
{
using namespace box_bytes;

constexpr int kStepsX0 = (1024 - 720) / 2;

class CityBuildingSteps : public CityTest
{
protected:
    // A press and a release on the bar button at that index.
    void ClickBar(size_t index) { Click(city->BarButtonX(index) + 10, 768 - 45); }
    void PressLeave() { Click(kStepsX0 + 660, 768 - 95); }
    // The server's answer to an entry asked for in the city.
    void ConfirmEntry(uint32_t number)
    {
        app.GetHandlers().CityInfo().FieldSocketCityRequestEnterBuildingOK(Cat({U32(number), Le(2.0f)}));
    }
    // What reached the server since the last look, without the information requests the info
    // cache sends on its own.
    std::vector<Bytes> Sent()
    {
        std::vector<Bytes> sent = SentBeforeKeepAlive();
        std::erase_if(sent, [](const Bytes& m) { return m.size() >= 2 && m[0] == (T_FC_INFO_GET_BUILDINGNPC_INFO & 0xFF) &&
                                                        m[1] == (T_FC_INFO_GET_BUILDINGNPC_INFO >> 8); });
        return sent;
    }
    IMessageBoxes& Boxes() { return *faces::Hud()->MessageBoxes(); }
};

TEST_F(CityBuildingSteps, BarButtonsEnterTheirBuildingsOnTheCitysBarOnly)
{
    city->AddBuilding(201, 0);
    city->AddBuilding(202, CITY_BUILDING_WAREHOUSE);
    // Before the level has given them a state the buttons stay hidden, the pointer over them too.
    city->WndProc(WM_MOUSEMOVE, 0, At(city->BarButtonX(0) + 10, 768 - 45));
    EXPECT_EQ(city->GetBarButtonState(0), CITY_BUTTON_HIDDEN);
    city->UpdateNpcList(20);

    // Over the field the bar is not drawn: its place enters nothing.
    ClickBar(0);
    EXPECT_EQ(city->GetCurrentBuilding(), nullptr);
    app.ChangeGameState(GAME_STATE_CITY);
    // A release that was not pressed there enters nothing either.
    city->WndProc(WM_LBUTTONUP, 0, At(city->BarButtonX(0) + 10, 768 - 45));
    EXPECT_EQ(Sent(), std::vector<Bytes>{});

    // The building shows only once the server lets the pilot in: without its answer there is no
    // panel whose leave would send nothing.
    ClickBar(0);
    EXPECT_EQ(city->GetCurrentBuilding(), nullptr);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Message(T_FC_CITY_REQUEST_ENTER_BUILDING, U32(201))}));
    // No answer came (a refusal or a lost one): the button asks again.
    ClickBar(0);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Message(T_FC_CITY_REQUEST_ENTER_BUILDING, U32(201))}));
    ConfirmEntry(201);
    ASSERT_NE(city->GetCurrentBuilding(), nullptr);
    EXPECT_EQ(city->GetCurrentBuilding()->Number(), 201);
    EXPECT_EQ(app.GetGameState(), GAME_STATE_CITY) << "the city's entry answer is taken in the city";
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Message(T_FC_SHOP_GET_SHOP_ITEM_LIST, U32(201))}));
    EXPECT_EQ(city->GetCurrentBuildingNumber(), 201) << "the building leaving names";

    // Another building's button while the server has the pilot in this one: out first, then in,
    // shown with the server's entry.
    ClickBar(1);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Message(T_FC_EVENT_LEAVE_BUILDING, U32(201))}));
    city->LeaveBuilding();
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Message(T_FC_CITY_REQUEST_ENTER_BUILDING, U32(202))}));
    ConfirmEntry(202);
    ASSERT_NE(city->GetCurrentBuilding(), nullptr);
    EXPECT_EQ(city->GetCurrentBuilding()->Number(), 202);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Message(T_FC_STORE_GET_ITEM, Cat({U32(kAccount), U32(kCharacter), U32(1), U32(1)}))}));
    EXPECT_EQ(city->GetCurrentBuildingNumber(), 202) << "the building leaving names";
}

// What each kind asks for, entered from the field (the entry answer's list word) and in the city
// (the server's entry answer).
TEST_F(CityBuildingSteps, KindsAskForTheirListsOnEntry)
{
    gear.Pilot().Record().MapIndex = 2001;
    gear.Pilot().Record().ChannelIndex = 3;
    // The warp shop asks for its destinations when its window is made, not on a second visit.
    city->EnterBuilding(BuildingBody(5, 5, "warp"));
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Message(T_FC_EVENT_GET_SHOP_WARP_TARGET_MAP_LIST, Cat({U16(2001), U16(3)})),
                                          Message(T_FC_EVENT_ENTER_BUILDING_OK, Cat({U32(5), U32(0)}))}));
    PressLeave();
    city->LeaveBuilding();
    city->EnterBuilding(BuildingBody(5, 5, "warp"));
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Message(T_FC_EVENT_LEAVE_BUILDING, U32(5)),
                                          Message(T_FC_EVENT_ENTER_BUILDING_OK, Cat({U32(5), U32(0)}))}));
    PressLeave();
    city->LeaveBuilding();
    Sent();

    // The resupply shop always wants its list; in the city it asks for it.
    city->EnterBuilding(BuildingBody(9, 9, "resupply"));
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Message(T_FC_EVENT_ENTER_BUILDING_OK, Cat({U32(9), U32(1)}))}));
    app.ChangeGameState(GAME_STATE_CITY);
    ConfirmEntry(9);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Message(T_FC_SHOP_GET_SHOP_ITEM_LIST, U32(9))}));

    // The consignment shop asks for the pilot's own registered items.
    app.ChangeGameState(GAME_STATE_FIELD);
    city->EnterBuilding(BuildingBody(15, CITY_BUILDING_CONSIGNMENT, "consign"));
    Sent();
    app.ChangeGameState(GAME_STATE_CITY);
    ConfirmEntry(15);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Message(T_FC_AUCTION_GET_ITEM_LIST, Cat({U32(kCharacter), U32(0)}))}));

    // The mission building brings up the mission master and leaves at once, asking for nothing.
    auto* main = static_cast<CGameMain*>(faces::Hud());
    ASSERT_FALSE(main->IsMissionMasterShown());
    city->EnterBuilding(BuildingBody(20, 20, "mission"));
    EXPECT_TRUE(main->IsMissionMasterShown());
    EXPECT_EQ(city->GetCurrentBuilding(), nullptr);
}

// Entering and leaving a building drop the marked items and the multi-select mode; leaving lets go
// of the item at the pointer.
TEST_F(CityBuildingSteps, EnteringAndLeavingResetTheItemOperationsAndThePointer)
{
    AppSetItemOperationPending(1);
    city->EnterBuilding(BuildingBody(42, CITY_BUILDING_WAREHOUSE));
    EXPECT_EQ(AppIsItemOperationPending(), 0);
    city->GetWarehouseWindow()->SetItemList();
    AppSetItemOperationPending(1);
    IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>();
    ASSERT_NE(items, nullptr);
    ITEM_INSTANCE record{};
    record.Kind = 9;
    record.UniqueNumber = 5;
    record.ItemNum = 7006000;
    record.CurrentCount = 1;
    CItem item(record);
    items->PickUpForeignItem(&item, 0, 0, 4);
    PressLeave();
    EXPECT_EQ(city->GetCurrentBuilding(), nullptr);
    EXPECT_EQ(AppIsItemOperationPending(), 0);
    int source = 0;
    EXPECT_EQ(items->GetPickedStoreItem(source), nullptr);
}

// Leaving closes the item windows in the building's layout: the field's hot key opens them again
// where the field had them, and the next building shows the equipment view where the pilot moved it.
TEST_F(CityBuildingSteps, LeavingKeepsTheFieldsAndTheBuildingsItemPlacesApart)
{
    auto* main = static_cast<CGameMain*>(faces::Hud());
    auto* items = dynamic_cast<CItemWindow*>(faces::Window<&IItemWindows::ItemWindow>());
    ASSERT_NE(items, nullptr);
    gear.Landing().m_nSteeringMode = 0;
    ui->SetFullInterface(1);
    const auto pressI = [&] { main->WndProc(WM_KEYDOWN, 'I', 0x00170001); };
    const auto at = [](POINT point) { return std::pair{point.x, point.y}; };
    const auto inventoryAt = [&] { return at(items->GetInventoryWindow()->GetPosition()); };
    const auto equipAt = [&] { return at(items->GetEquipWindow()->GetPosition()); };
    // The equipment view takes a drag by its title once its picture has its size.
    orv::test::NullDevice device;
    app.SetDevice(device.device);
    items->RestoreDeviceObjects();
    pressI();
    ASSERT_TRUE(items->IsInventoryOpen());
    EXPECT_EQ(inventoryAt(), std::pair(0, 241));
    pressI();

    city->EnterBuilding(BuildingBody(40, 0, "shop"));
    ASSERT_TRUE(items->IsEquipOpen());
    EXPECT_EQ(equipAt(), std::pair(kStepsX0 + 426, 768 - 730));
    // The pilot drags the equipment view by its title strip.
    const auto [equipX, equipY] = equipAt();
    items->HandleMessage(WM_LBUTTONDOWN, 0, At(equipX + 40, equipY + 5));
    items->HandleMessage(WM_MOUSEMOVE, 0, At(equipX + 60, equipY + 45));
    items->HandleMessage(WM_LBUTTONUP, 0, At(equipX + 60, equipY + 45));
    ASSERT_EQ(equipAt(), std::pair(equipX + 20, equipY + 40));
    PressLeave();
    EXPECT_FALSE(items->IsInventoryOpen());
    EXPECT_FALSE(items->IsEquipOpen());
    app.GetHandlers().Events().FieldSocketEventLeaveBuildingOK({});
    ASSERT_EQ(app.GetGameState(), GAME_STATE_FIELD);

    pressI();
    EXPECT_EQ(inventoryAt(), std::pair(0, 241)) << "the field's place, not the building's";
    EXPECT_EQ(equipAt(), std::pair(429, 241));
    pressI();
    city->EnterBuilding(BuildingBody(40, 0, "shop"));
    EXPECT_EQ(equipAt(), std::pair(equipX + 20, equipY + 40)) << "where the pilot moved it in the building";
    items->InvalidateDeviceObjects();
    app.SetDevice(nullptr);
}

// Every visit to the arena shows its team list, not the creation window left open last time.
TEST_F(CityBuildingSteps, TheArenaShowsItsTeamListOnEveryVisit)
{
    city->EnterBuilding(BuildingBody(18, CITY_BUILDING_ARENA, "arena"));
    auto* list = dynamic_cast<CArenaTeamListWindow*>(city->GetArenaTeamListWindow());
    ASSERT_NE(list, nullptr);
    Click(kStepsX0 + 600, 768 - 93); // the panel's create button
    ASSERT_TRUE(list->CreateWindow().IsVisible());
    PressLeave();
    city->LeaveBuilding();
    city->EnterBuilding(BuildingBody(18, CITY_BUILDING_ARENA, "arena"));
    EXPECT_FALSE(list->CreateWindow().IsVisible());
}

// The war information's option panel, opened from a nation building, closes first: the pilot
// stays in the building until the next leave.
TEST_F(CityBuildingSteps, LeavingWithTheWarOptionsOpenClosesThemFirst)
{
    gear.Pilot().Record().Race |= 0x10; // the nation's leader opens the options
    city->EnterBuilding(BuildingBody(30, 99, "hall"));
    Sent();
    IWarInfoWindow* war = faces::Window<&IWarWindows::WarInfoWindow>();
    ASSERT_NE(war, nullptr);
    war->OpenOptions();
    ASSERT_TRUE(war->IsOptionsOpen());
    city->WndProc(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(war->IsOptionsOpen());
    EXPECT_NE(city->GetCurrentBuilding(), nullptr);
    EXPECT_EQ(Sent(), std::vector<Bytes>{});
    city->WndProc(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(city->GetCurrentBuilding(), nullptr);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Message(T_FC_EVENT_LEAVE_BUILDING, U32(30))}));
}

// The leave button closes a voice call's question with the refusal the caller hears, and the
// revive questions with the wait for a revive; the shop question stays while the chat window
// still waits to open the shop.
TEST_F(CityBuildingSteps, LeaveButtonEndsCallsAndReviveWaits)
{
    CIMSocketManager im{window.Handle()};
    ASSERT_TRUE(orv::test::ConnectToServer(window, im, *server, orv::test::ConnectedWhen::Client));

    CVoiceHandlers& voice = app.GetHandlers().Voice();
    voice.SetVoiceCallState(0);
    orv::ByteWriter call;
    call.write(uint32_t{77}).pad(4).writeFixedString("Caller", 20);
    voice.IMSocketTypeD010(call.bytes());
    ASSERT_EQ(voice.GetVoiceCallState(), 1);
    gear.m_pEffectSet = new CConditionEffectSet; // the craft owns it
    gear.ChangeBodyCondition(0x1000, 0);           // down
    IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>();
    ASSERT_NE(chat, nullptr);
    chat->OpenShopBuilding(); // no shop building in the city's list yet
    ASSERT_TRUE(chat->IsShopRetryPending());

    city->EnterBuilding(BuildingBody(5, 99, "X"));
    Sent();
    // The shop question takes the screen alone: it opens first.
    for (int type : {72, 30, 32}) Boxes().AddMessageBox("box", type);
    ASSERT_EQ(Boxes().CountBoxes(), 3u);
    city->WndProc(WM_LBUTTONDOWN, 0, At(kStepsX0 + 660, 768 - 95));
    EXPECT_FALSE(Boxes().HasBox(30));
    EXPECT_FALSE(Boxes().HasBox(32));
    EXPECT_TRUE(Boxes().HasBox(72));
    EXPECT_EQ(voice.GetVoiceCallState(), 0);
    const Bytes refusal = Message(0xD0FF, Cat({U32(0x1004), U32(77)}));
    ASSERT_TRUE(window.PumpUntil(
        [&]
        {
            const std::vector<Bytes> received = server->Received(ServerChannel::IM);
            return std::find(received.begin(), received.end(), refusal) != received.end();
        },
        kWait));
    const std::vector<Bytes> sent = Sent();
    const Bytes deadStart = Message(T_FC_CHARACTER_DEAD_GAMESTART, Cat({U16(0x0102), U16(0), U32(kCharacter), U32(0)}));
    EXPECT_NE(std::find(sent.begin(), sent.end(), deadStart), sent.end());
}

// The cash shop over the field takes Escape alone; Escape closes the shop's web page before it
// leaves, and the page's close box only hides it.
TEST_F(CityBuildingSteps, CashShopOverTheFieldTakesEscapeAndTheWebPageFirst)
{
    city->EnterBuilding(BuildingBody(9999, 100, "cash"));
    ASSERT_EQ(app.GetGameState(), GAME_STATE_SHOP);
    Sent();
    PressLeave();
    EXPECT_NE(city->GetCurrentBuilding(), nullptr) << "the panel's buttons are the field's there";

    int pagesOpened = 0;
    orv::SetUrlOpenHook(
        [&pagesOpened](std::string_view)
        {
            ++pagesOpened;
            return true;
        });
    app.ShowItemShop(1);
    ASSERT_TRUE(IsAppItemShopShown());
    EXPECT_EQ(city->WndProc(WM_KEYDOWN, VK_ESCAPE, 0), 2);
    EXPECT_FALSE(IsAppItemShopShown());
    EXPECT_EQ(app.GetItemShop()->GetBrowserHost(), nullptr) << "the page is closed";
    EXPECT_NE(city->GetCurrentBuilding(), nullptr);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Message(T_FC_CHARACTER_GET_CASH_MONEY_COUNT)}));

    // The close box over the page's top right corner: (1024 - 660) / 2 + 650, (768 - 550) / 2 - 9.
    app.ShowItemShop(1);
    EXPECT_EQ(pagesOpened, 2) << "a closed page opens anew";
    city->WndProc(WM_LBUTTONDOWN, 0, At(182 + 600, 109 - 9));
    EXPECT_TRUE(IsAppItemShopShown()) << "beside the close box";
    EXPECT_EQ(city->WndProc(WM_LBUTTONDOWN, 0, At(182 + 650, 109 - 9)), 2);
    EXPECT_FALSE(IsAppItemShopShown());
    EXPECT_NE(app.GetItemShop()->GetBrowserHost(), nullptr) << "the page is only hidden";
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Message(T_FC_CHARACTER_GET_CASH_MONEY_COUNT)}));
    app.ShowItemShop(0);
    orv::SetUrlOpenHook({});

    EXPECT_EQ(city->WndProc(WM_KEYDOWN, VK_ESCAPE, 0), 2);
    EXPECT_EQ(city->GetCurrentBuilding(), nullptr);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Message(T_FC_EVENT_LEAVE_BUILDING, U32(9999))}));
}
} // namespace
