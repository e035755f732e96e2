// The war-point shop, the cash shop and the lucky machine as a player reaches them in a local run:
// the pilot lands at the sample building and uses it with the mouse and keys. Every request is read
// back from the server's log.
#include "app/ClientServerFixture.h"

#include "data/Item.h"
#include "data/ItemStore.h"
#include "faces/Faces.h"
#include "faces/WindowServices.h"
#include "net/MessageTypes.h"
#include "testserver/ShopAnswers.h"
#include "windows/FlowInput.h"
#include "windows/city/CityWindow.h"
#include "windows/shops/CashShopWindow.h"
#include "windows/shops/LuckyMachineWindow.h"
#include "windows/shops/WarPointShopWindow.h"

#include <cstring>
#include <string>

namespace
{
constexpr uint32_t kLauncherItem = 7006000;
constexpr uint32_t kCoinItem = 7007000;
// The test server's numbering of the first pilot's inventory: the enchant cards and the coins.
constexpr uint64_t kCards = (uint64_t{1001} << 16) + 6;
constexpr uint64_t kCoins = (uint64_t{1001} << 16) + 8;

using flow_input::Words;

size_t PiecesOf(uint32_t itemNumber)
{
    size_t count = 0;
    for (int position = POS_INVENTORY_START; position < POS_INVENTORY_START + 60; ++position)
        if (const CItem* item = g_pItemStore ? g_pItemStore->GetItemAtPosition(position) : nullptr;
            item && item->ItemNum == itemNumber)
            ++count;
    return count;
}

using flow_input::CountOf;

template <class WINDOW>
WINDOW* BuildingWindow(int kind)
{
    auto* city = dynamic_cast<CCityWindow*>(faces::Window<&ICityWindows::CityWindow>());
    return city ? dynamic_cast<WINDOW*>(city->GetBuildingWindow(kind)) : nullptr;
}
} // namespace

class SpecialShopFlow : public ClientAgainstServer
{
protected:
    // Every pilot that lands enters this sample building.
    void LandAt(uint32_t building)
    {
        TEST_SERVER_OPTIONS options;
        options.landingBuilding = building;
        StartSampleRun(options);
    }
    // Runs the client: the pilot starts and lands, and `inside` runs every frame once the pilot is
    // in the building.
    int RunInside(const std::function<void(CTestApplication&)>& inside)
    {
        int phase = 0;
        return Run(
            [&](CTestApplication& app)
            {
                if (phase == 0)
                {
                    if (StartSelectedPilot(app)) phase = 1;
                }
                else if (phase == 1)
                {
                    if (!FieldSettled(app)) return;
                    LandInTheSampleBuilding();
                    phase = 2;
                }
                else if (app.GetGameState() == GAME_STATE_SHOP)
                    inside(app);
            });
    }

    static constexpr int x0 = (1024 - 720) / 2, h = 768;
};

TEST_F(SpecialShopFlow, ALandedPilotBuysALauncherForWarPoints)
{
    LandAt(CShopAnswers::kWarPointShop);
    int step = 0;
    size_t launchersBefore = 0;
    uint32_t warPointsLeft = 0;
    const int result = RunInside(
        [&](CTestApplication& app)
        {
            auto* shop = BuildingWindow<CWarPointShopWindow>(19);
            if (step == 0)
            {
                if (!shop || !shop->HasCounts(shop->GetCurrentTab())) return;
                launchersBefore = PiecesOf(kLauncherItem);
                // The second row, in the order the server listed the goods, then the buy button.
                flow_input::Click(app, {x0 + 520, h - 359});
                flow_input::Click(app, {x0 + 657, h - 216});
                step = 1;
                return;
            }
            if (PiecesOf(kLauncherItem) <= launchersBefore) return;
            warPointsLeft = g_pMyGear->Pilot().Record().WarPoint;
            Close(app);
        });
    EXPECT_FALSE(timedOut) << "step " << step;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Bodies(T_FC_SHOP_BUY_WARPOINT_ITEM),
              std::vector<std::vector<uint8_t>>{Words({CShopAnswers::kWarPointShop, kLauncherItem, 1})});
    EXPECT_EQ(warPointsLeft, CShopAnswers::kStartingWarPoints - 600) << "the launcher's war-point price paid";
}

// The gift: the coin pack selected, the gift button, the receiver's name typed into the box, and
// the purchase confirmed for the receiver the server named.
TEST_F(SpecialShopFlow, ALandedPilotGivesACoinPackToTheWingman)
{
    LandAt(CShopAnswers::kCashShop);
    constexpr uint32_t kWingman = 9001;
    // The cash shop's left edge and the screen's middle on the 1024 x 768 screen.
    constexpr int left = (1024 - 591) / 2, mid = h / 2;
    int step = 0;
    int32_t stockShown = -2, coinsLeft = -1;
    const int result = RunInside(
        [&](CTestApplication& app)
        {
            auto* shop = BuildingWindow<CCashShopWindow>(100);
            switch (step)
            {
            case 0:
                if (!shop || shop->GetListSize(0) == 0 || shop->GetCash() == 0) return;
                flow_input::Click(app, {left + 200, mid - 113});
                flow_input::Click(app, {left + 590, mid + 144});
                step = 1;
                return;
            case 1:
                if (!flow_input::Boxes()->HasBox(112)) return;
                for (char c : std::string("Wingman"))
                    PostMessage(app.GetWindow(), WM_CHAR, static_cast<unsigned char>(c), 0);
                step = 2;
                return;
            case 2:
                if (flow_input::ConfirmBox(app, 112)) step = 3;
                return;
            case 3:
                if (flow_input::ConfirmBox(app, 113)) step = 4;
                return;
            default:
                if (shop->GetRecord(0, 0).RemainCount == 20) return;
                stockShown = shop->GetRecord(0, 0).RemainCount;
                coinsLeft = CountOf(kCoins);
                Close(app);
            }
        });
    EXPECT_FALSE(timedOut) << "step " << step;
    EXPECT_EQ(result, 0);
    std::vector<uint8_t> check(20, 0);
    std::memcpy(check.data(), "Wingman", 7);
    const std::vector<uint8_t> item = Words({kCoinItem});
    check.insert(check.end(), item.begin(), item.end());
    EXPECT_EQ(Bodies(T_FC_SHOP_CHECK_GIVE_TARGET), std::vector<std::vector<uint8_t>>{check});
    EXPECT_EQ(Bodies(T_FC_SHOP_BUY_CASH_ITEM),
              std::vector<std::vector<uint8_t>>{Words({9999, kCoinItem, 5, kWingman})})
        << "a pack of five for the wingman";
    EXPECT_EQ(stockShown, 19);
    EXPECT_EQ(coinsLeft, 5) << "a gift does not come to the giver";
}

// A run: the coin dragged into the slot, the start button, the reels stopping on the server's
// results, and the won card taken into the inventory.
TEST_F(SpecialShopFlow, ALandedPilotRunsTheLuckyMachineAndTakesItsPrize)
{
    LandAt(CShopAnswers::kLuckyMachine);
    int step = 0;
    bool reelsOnResults = false, inventoryBeside = false, equipmentBeside = true;
    int32_t cardsAfter = -1, coinsAfter = -1;
    const int result = RunInside(
        [&](CTestApplication& app)
        {
            auto* lucky = BuildingWindow<CLuckyMachineWindow>(24);
            CItemWindow* items = flow_input::Items();
            switch (step)
            {
            case 0:
                if (!lucky || lucky->GetPage() != LUCKY_PAGE_MACHINE || !items ||
                    flow_input::InventoryCellOf(*items, kCoins).x < 0)
                    return;
                inventoryBeside = items->IsInventoryOpen() != 0;
                equipmentBeside = items->IsEquipOpen() != 0;
                flow_input::Drag(app, flow_input::InventoryCellOf(*items, kCoins), {x0 + 576, h - 265});
                step = 1;
                return;
            case 1:
                if (!lucky->GetCoin()) return;
                flow_input::Click(app, {x0 + 656, h - 231});
                step = 2;
                return;
            case 2:
                if (lucky->GetState() != LUCKY_STATE_STOPPED) return;
                reelsOnResults = lucky->GetResults().size() == 3;
                for (int reel = 0; reel < 3 && reelsOnResults; ++reel)
                {
                    const std::vector<LUCKY_SYMBOL>& strip = lucky->GetStrip(reel);
                    const size_t payLine =
                        (static_cast<size_t>(lucky->GetReel(reel).nPosition) + 3) % strip.size();
                    reelsOnResults = strip[payLine].ItemNumber == lucky->GetResults()[reel].ItemNumber;
                }
                flow_input::Click(app, {x0 + 499, h - 231});
                step = 3;
                return;
            default:
                if (lucky->ArePrizesWaiting()) return;
                cardsAfter = CountOf(kCards);
                coinsAfter = CountOf(kCoins);
                Close(app);
            }
        });
    EXPECT_FALSE(timedOut) << "step " << step;
    EXPECT_EQ(result, 0);
    std::vector<uint8_t> spin(16, 0);
    std::memcpy(spin.data(), &kCoins, 8);
    spin[8] = 1; // the sample machine's number
    EXPECT_EQ(Bodies(T_FC_ITEM_USE_LUCKY_ITEM), std::vector<std::vector<uint8_t>>{spin});
    EXPECT_TRUE(inventoryBeside) << "the prepared machine opens the inventory beside it";
    EXPECT_FALSE(equipmentBeside) << "without the equipment view";
    EXPECT_TRUE(reelsOnResults) << "every reel's pay line shows its result";
    EXPECT_EQ(cardsAfter, 4) << "the won card joined the stack";
    EXPECT_EQ(coinsAfter, 4) << "the inserted coin was used";
}
