// The enchant laboratory as a player reaches it in a local run: the pilot lands at the sample
// laboratory, drags an enchant card and its spare launcher onto the grid, runs the enchantment and
// takes the enchanted launcher back into the inventory. Every request is read back from the server's log.
#include "app/ClientServerFixture.h"

#include "data/Item.h"
#include "data/ItemStore.h"
#include "faces/Faces.h"
#include "faces/ItemWindows.h"
#include "faces/WindowServices.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/Keys.h"
#include "windows/FlowInput.h"
#include "windows/city/CityWindow.h"
#include "windows/trade/LabWindow.h"

#include <cstring>

namespace
{
constexpr uint32_t kSampleLaboratory = 105;
constexpr uint32_t kLabCardItem = 7003000;
// The test server's numbering of the first pilot's inventory: three cards and the spare launcher.
constexpr uint64_t kLabCards = (uint64_t{1001} << 16) + 6;
// The number of the pilot, 1001, stands above the low 16 bits and the item's running number in
// them: 1001 * 65536 + 7 = 65601543. The cards have 6, one less.
constexpr uint64_t kLabLauncher = (uint64_t{1001} << 16) + 7;
} // namespace

class LabFlow : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        TEST_SERVER_OPTIONS options;
        // The landing place must be in the options before the sample run starts with them.
        options.landingBuilding = kSampleLaboratory;
        StartSampleRun(options);
    }
};

TEST_F(LabFlow, ALandedPilotEnchantsItsLauncher)
{
    // Run calls the function below again and again. Each call does at most one phase, and a phase
    // whose condition does not hold yet returns without a change, so the next call tries it again.
    int phase = 0;
    bool placed = false, resultShown = false;
    // -1 means the value was never read, which keeps a run that stopped early apart from a
    // launcher with 0 enchantments.
    int enchantments = -1, enchantmentsBack = -1;
    int32_t cardsLeft = -1;
    const int x0 = (1024 - 720) / 2, h = 768;
    // On the 1024 by 768 screen these are the points (722, 412) and (760, 561).
    const POINT overGrid{x0 + 570, h - 356}, actionButton{x0 + 608, h - 207};
    const int result = Run(
        [&](CTestApplication& app)
        {
            // The windows are looked up on every call because the laboratory is there only after
            // the landing; until then the pointer is null and phase 2 waits.
            auto* city = dynamic_cast<CCityWindow*>(faces::Window<&ICityWindows::CityWindow>());
            auto* lab = city ? dynamic_cast<CLabWindow*>(city->GetBuildingWindow(10)) : nullptr;
            CItemWindow* items = flow_input::Items();
            switch (phase)
            {
            case 0:
                if (StartSelectedPilot(app)) phase = 1;
                return;
            case 1:
                if (!FieldSettled(app)) return;
                LandInTheSampleBuilding();
                phase = 2;
                return;
            case 2:
                // A negative x means that the inventory shows no cell for the item, so there is
                // nothing to drag yet.
                if (app.GetGameState() != GAME_STATE_SHOP || !lab || !items || flow_input::InventoryCellOf(*items, kLabCards).x < 0)
                    return;
                flow_input::Drag(app, flow_input::InventoryCellOf(*items, kLabCards), overGrid);
                phase = 3;
                return;
            case 3:
                // The launcher is dragged only when the card has arrived, so the two drags cannot
                // run into each other.
                if (lab->GetPlacedCount() != 1 || flow_input::InventoryCellOf(*items, kLabLauncher).x < 0) return;
                flow_input::Drag(app, flow_input::InventoryCellOf(*items, kLabLauncher), overGrid);
                phase = 4;
                return;
            case 4:
                if (lab->GetPlacedCount() != 2) return;
                // The launcher is a single item and leaves the store whole, while the stack of
                // three cards gives up one and keeps 2.
                placed = !g_pItemStore->FindItemByUID(kLabLauncher) && g_pItemStore->FindItemByUID(kLabCards)->CurrentCount == 2;
                flow_input::Click(app, actionButton);
                phase = 5;
                return;
            case 5:
                // The result alone is not enough: the next click waits until the client may send
                // requests again.
                if (!lab->IsResultShown() || !GetAppRequestEnable()) return;
                // One pending item means that the card is gone and only the launcher is left.
                resultShown = lab->GetPendingCount() == 1 && lab->FindItem(kLabLauncher) != nullptr;
                // The launcher is looked up a second time only if it was found above, so a missing
                // one gives -1 and no null access.
                enchantments = resultShown ? lab->FindItem(kLabLauncher)->GetEnchantCount() : -1;
                // The take-result button stands where the action button stood.
                flow_input::Click(app, actionButton);
                phase = 6;
                return;
            default:
                // The run ends only when the result slot is empty and the store has the launcher
                // again, so both counts below are read from the inventory's items.
                if (lab->GetPendingCount() != 0 || !g_pItemStore->FindItemByUID(kLabLauncher)) return;
                cardsLeft = g_pItemStore->FindItemByUID(kLabCards)->CurrentCount;
                enchantmentsBack = g_pItemStore->FindItemByUID(kLabLauncher)->GetEnchantCount();
                Close(app);
            }
        });
    EXPECT_FALSE(timedOut) << "phase " << phase;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(placed) << "the launcher and one card left the inventory for the grid";
    EXPECT_TRUE(resultShown) << "the card used up, the launcher in the result slot";
    EXPECT_EQ(enchantments, 1) << "the result slot's launcher carries the card's enchantment";
    EXPECT_EQ(cardsLeft, 2);
    EXPECT_EQ(enchantmentsBack, 1) << "the launcher comes back into the inventory enchanted";
    // The cost request has the card's item number as its whole body. A single body is expected, so
    // the launcher on the grid asks for nothing.
    std::vector<uint8_t> cost(4, 0);
    std::memcpy(cost.data(), &kLabCardItem, 4);
    EXPECT_EQ(Bodies(T_FC_INFO_GET_ENCHANT_COST), std::vector<std::vector<uint8_t>>{cost});
    // Four 8-byte fields: the card, the launcher and two that stay 0 because nothing else lay on
    // the grid.
    std::vector<uint8_t> enchant(32, 0);
    std::memcpy(enchant.data(), &kLabCards, 8);
    std::memcpy(enchant.data() + 8, &kLabLauncher, 8);
    EXPECT_EQ(Bodies(T_FC_ITEM_USE_ENCHANT), std::vector<std::vector<uint8_t>>{enchant});
}

// The mixing laboratory as a player reaches it in a local run: the pilot lands at the sample mixing
// laboratory, drags its spare launcher and two of its five lucky coins onto the grid (the count
// asked for), runs the mix and takes the gun the sample recipe makes. The request is read back
// from the server's log.
class MixingLabFlow : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        TEST_SERVER_OPTIONS options;
        options.landingBuilding = kSampleMixingLab;
        StartSampleRun(options);
    }
    static constexpr uint32_t kSampleMixingLab = 109;
};

TEST_F(MixingLabFlow, ALandedPilotMixesALauncherAndTwoCoinsIntoAGun)
{
    // The coins follow the launcher in the same numbering, with 8 in the low part.
    constexpr uint64_t kCoins = (uint64_t{1001} << 16) + 8;
    constexpr uint64_t kMixedGun = (uint64_t{0x4C} << 32) + 1;
    // The sample recipe leaves 5000 - 500 = 4500.
    constexpr int64_t kSampleMoney = 5000, kMixPrice = 500;
    const int x0 = (1024 - 720) / 2, h = 768;
    const POINT overGrid{x0 + 570, h - 356}, actionButton{x0 + 608, h - 207};
    // The third step sets this and the later ones use it unchecked, which holds because a step
    // runs only after the one before it has returned true.
    CLabWindow* lab = nullptr;
    bool placed = false, mixed = false, taken = false;
    size_t done = 0;
    // Steps makes one function of the list. A step that returns false is tried again on a later
    // call, and the count of finished ones goes to the variable named in the failure text.
    const int result = Run(flow_input::Steps(
        {StartSelectedPilot,
         [](CTestApplication& app)
         {
             if (!FieldSettled(app)) return false;
             LandInTheSampleBuilding();
             return true;
         },
         [&](CTestApplication& app)
         {
             auto* city = dynamic_cast<CCityWindow*>(faces::Window<&ICityWindows::CityWindow>());
             lab = city ? dynamic_cast<CLabWindow*>(city->GetBuildingWindow(11)) : nullptr;
             CItemWindow* items = flow_input::Items();
             if (app.GetGameState() != GAME_STATE_SHOP || !lab || !items || flow_input::InventoryCellOf(*items, kLabLauncher).x < 0)
                 return false;
             flow_input::Drag(app, flow_input::InventoryCellOf(*items, kLabLauncher), overGrid);
             return true;
         },
         [&](CTestApplication& app)
         {
             // The launcher lands without a question, so a count of 1 is the sign that the coins
             // may follow.
             if (lab->GetPlacedCount() != 1 || flow_input::InventoryCellOf(*flow_input::Items(), kCoins).x < 0) return false;
             flow_input::Drag(app, flow_input::InventoryCellOf(*flow_input::Items(), kCoins), overGrid);
             return true;
         },
         [](CTestApplication& app)
         {
             if (!flow_input::Boxes()->HasBox(44)) return false;
             // The backspaces clear the count the box offers, up to four characters. The 0x0E in
             // the upper half is the scan code of that key and the 1 the repeat count.
             for (int rubOut = 0; rubOut < 4; ++rubOut) PostMessage(app.GetWindow(), WM_KEYDOWN, VK_BACK, 0x000E0001);
             // Scan code 3 is the key for the digit 2, the number of coins wanted; the virtual key
             // is left at 0. The keys are posted and handled later, so the box is confirmed in a
             // step of its own.
             PostMessage(app.GetWindow(), WM_KEYDOWN, 0, (LPARAM{0x03} << 16) | 1);
             return true;
         },
         [](CTestApplication& app) { return flow_input::ConfirmBox(app, 44); },
         [&](CTestApplication& app)
         {
             if (lab->GetPlacedCount() != 2) return false;
             // Two of the five coins are on the grid, so 3 stay in the store.
             placed = !g_pItemStore->FindItemByUID(kLabLauncher) && g_pItemStore->FindItemByUID(kCoins)->CurrentCount == 3;
             flow_input::Click(app, actionButton);
             return true;
         },
         [&](CTestApplication& app)
         {
             if (!lab->IsResultShown() || !lab->FindItem(kMixedGun) || !GetAppRequestEnable()) return false;
             // One pending item means that the launcher and the coins were removed and the gun
             // alone is left.
             mixed = lab->GetPendingCount() == 1 && faces::Items()->GetMoney() == kSampleMoney - kMixPrice;
             flow_input::Click(app, actionButton);
             return true;
         },
         [&](CTestApplication&)
         {
             if (lab->GetPendingCount() != 0 || !g_pItemStore->FindItemByUID(kMixedGun)) return false;
             // Still 3 coins: the two that were mixed must not come back with the gun.
             taken = !g_pItemStore->FindItemByUID(kLabLauncher) && g_pItemStore->FindItemByUID(kCoins)->CurrentCount == 3 &&
                     flow_input::InventoryCellOf(*flow_input::Items(), kMixedGun).x >= 0;
             return true;
         }},
        done));
    EXPECT_FALSE(timedOut) << "step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(placed) << "the launcher and two coins left the inventory for the grid";
    EXPECT_TRUE(mixed) << "the gun alone in the result slot, the mix paid";
    EXPECT_TRUE(taken) << "the gun in the inventory, the sources used up";
    orv::ByteWriter mix;
    // The body starts with the number of stacks, 2, and the quantity, 1. Each stack then takes 16
    // bytes, its unique number, its count and a 0, which makes 8 + 2 * 16 = 40 bytes.
    mix.write(int32_t{2}).write(int32_t{1}).write(kLabLauncher).write(int32_t{1}).write(int32_t{0});
    mix.write(kCoins).write(int32_t{2}).write(int32_t{0});
    EXPECT_EQ(Bodies(T_FC_ITEM_MIX_ITEMS), std::vector<std::vector<uint8_t>>{mix.release()});
}
