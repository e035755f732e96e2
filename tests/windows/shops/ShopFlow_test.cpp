// The building shop as a player reaches it in a local run: the sample pilot lands, the sample
// server puts it into its item shop, the shop lists the server's goods, and a click on a row and
// the buy button buys one; the requests are read back from the server's log.
#include "app/ClientServerFixture.h"

#include "data/Item.h"
#include "data/ItemStore.h"
#include "faces/Faces.h"
#include "handlers/ServerHandlers.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/Keys.h"
#include "faces/WindowServices.h"
#include "windows/FlowInput.h"
#include "windows/city/CityWindow.h"
#include "windows/select/CharacterSelectWindow.h"
#include "windows/shops/ShopWindow.h"
#include "world/Scene.h"

#include <cstring>

// Drives the client through a shop visit from inside its own run and then checks what the server
// received. Each test hands Run a callback that does one step at a time: a phase number picks the
// step, and an unmet condition returns so that a later call can look again. The last phase closes
// the client once the inventory shows the deal went through, which lets Run return. Then the
// logged message bodies are compared byte for byte. The base fixture has to be set up before the
// sample run is started on it.
class ShopFlow : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        StartSampleRun();
    }
    template <class T>
    static std::vector<uint8_t> Le(T value)
    {
        // Copies the value's bytes in memory order, which is little-endian on the client's
        // platform: 101 as an int32_t becomes 65 00 00 00.
        std::vector<uint8_t> bytes(sizeof(T));
        std::memcpy(bytes.data(), &value, sizeof(T));
        return bytes;
    }
};

TEST_F(ShopFlow, ALandedPilotBuysInTheSampleItemShop)
{
    constexpr uint32_t kSampleGun = 7001000;
    constexpr int32_t kSampleShop = 101;
    // Lives outside the callback because it has to survive from call to call; it also tells where
    // a timed-out run got stuck.
    int phase = 0;
    size_t gunsBefore = 0;
    // Counts occupied positions, not units, so a bought gun shows up as one more item. A store
    // that does not exist yet counts as zero.
    const auto guns = [] {
        size_t count = 0;
        for (int position = POS_INVENTORY_START; position < POS_INVENTORY_START + 60; ++position)
            if (const CItem* item = g_pItemStore ? g_pItemStore->GetItemAtPosition(position) : nullptr;
                item && item->ItemNum == kSampleGun)
                ++count;
        return count;
    };
    const int result = Run(
        [&](CTestApplication& app)
        {
            // Looked up afresh in every call, since the windows may not exist in the early phases;
            // a missing city window leaves shop null too.
            auto* city = dynamic_cast<CCityWindow*>(faces::Window<&ICityWindows::CityWindow>());
            auto* shop = city ? dynamic_cast<CShopWindow*>(city->GetBuildingWindow(0)) : nullptr;
            const int x0 = (1024 - 720) / 2, h = 768;
            switch (phase)
            {
            case 0:
                if (!StartSelectedPilot(app)) return;
                phase = 1;
                return;
            case 1:
                if (!FieldSettled(app))
                    return;
                // The craft set down: what its landing reports to the server.
                LandInTheSampleBuilding();
                phase = 2;
                return;
            case 2:
                // The game state alone is not enough: the shop window must exist and have the
                // counts of its current tab before a row is clicked.
                if (app.GetGameState() != GAME_STATE_SHOP || !shop || !shop->HasCounts(shop->GetCurrentTab())) return;
                // The baseline must be taken before the purchase, because the last phase
                // recognises success by a higher count.
                gunsBefore = guns();
                // Row first, then button, at (672, 368) and (809, 552) with x0 = 152. Posted
                // messages keep their order, so the row is clicked before the buy button is.
                PostMessage(app.GetWindow(), WM_LBUTTONDOWN, 0, MAKELPARAM(x0 + 520, h - 400));
                PostMessage(app.GetWindow(), WM_LBUTTONUP, 0, MAKELPARAM(x0 + 520, h - 400));
                PostMessage(app.GetWindow(), WM_LBUTTONDOWN, 0, MAKELPARAM(x0 + 657, h - 216));
                PostMessage(app.GetWindow(), WM_LBUTTONUP, 0, MAKELPARAM(x0 + 657, h - 216));
                phase = 3;
                return;
            default:
                // Closes on the gun's arrival in the inventory, not on the click, so the run also
                // covers the server's answer. Without it the phase stays at 3 until the time-out.
                if (guns() <= gunsBefore) return;
                Close(app);
            }
        });
    EXPECT_FALSE(timedOut) << "phase " << phase;
    EXPECT_EQ(result, 0);
    std::vector<uint8_t> entry = Le(kSampleShop);
    const std::vector<uint8_t> wanted = Le(int32_t{1});
    entry.insert(entry.end(), wanted.begin(), wanted.end());
    // Comparing the whole list also fails on a second entry message, not just on a wrong one.
    EXPECT_EQ(Bodies(T_FC_EVENT_ENTER_BUILDING_OK), std::vector<std::vector<uint8_t>>{entry});
    std::vector<uint8_t> buy = Le(kSampleShop);
    // The expected body is 12 bytes: shop 101, item 7001000, count 1, four bytes each.
    for (const std::vector<uint8_t>& part : {Le(kSampleGun), Le(int32_t{1})}) buy.insert(buy.end(), part.begin(), part.end());
    EXPECT_EQ(Bodies(T_FC_SHOP_BUY_ITEM), std::vector<std::vector<uint8_t>>{buy}) << "the first row, one unit";
}

// Two sales in a row: the launcher whole after the question, then two of the three enchant cards
// typed into the count box. The first sale's answer must let the second go; the server takes both
// out of the pilot's inventory.
TEST_F(ShopFlow, ALandedPilotSellsTwoItemsInARow)
{
    constexpr int32_t kSampleShop = 101;
    // The test server's numbering of the first pilot's inventory: cards and launcher.
    constexpr uint64_t kCards = (uint64_t{1001} << 16) + 6;
    // The widening to 64 bits comes before the shift; the result is 1001 * 65536 + 7 = 65601543.
    constexpr uint64_t kLauncher = (uint64_t{1001} << 16) + 7;
    int phase = 0;
    // No real count is negative, so a run that never reaches the last phase cannot pass the check
    // for one card left.
    int32_t cardsLeft = -1;
    bool launcherSold = false;
    const int x0 = (1024 - 720) / 2, h = 768;
    const POINT overList{x0 + 560, h - 300};
    const int result = Run(
        [&](CTestApplication& app)
        {
            auto* city = dynamic_cast<CCityWindow*>(faces::Window<&ICityWindows::CityWindow>());
            auto* shop = city ? dynamic_cast<CShopWindow*>(city->GetBuildingWindow(0)) : nullptr;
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
                // A negative x means the launcher has no cell to drag from yet, so the drag waits
                // for the inventory as well as for the shop.
                if (app.GetGameState() != GAME_STATE_SHOP || !shop || !shop->HasCounts(shop->GetCurrentTab()) || !items ||
                    flow_input::InventoryCellOf(*items, kLauncher).x < 0)
                    return;
                flow_input::Drag(app, flow_input::InventoryCellOf(*items, kLauncher), overList);
                phase = 3;
                return;
            case 3:
                if (flow_input::ConfirmBox(app, 23)) phase = 4;
                return;
            case 4:
                // Both halves of the first sale's outcome are awaited: the item gone from the
                // store and requests allowed again. Dragging the cards earlier would not test a
                // sale that follows a finished one.
                if (g_pItemStore->FindItemByUID(kLauncher) || !GetAppRequestEnable()) return;
                launcherSold = true;
                flow_input::Drag(app, flow_input::InventoryCellOf(*items, kCards), overList);
                phase = 5;
                return;
            case 5:
                // Typing waits for the count box, as keys posted before it opens would not reach
                // it.
                if (!flow_input::Boxes()->HasBox(22)) return;
                // The count box starts at 1: rub it out and type 2.
                PostMessage(app.GetWindow(), WM_KEYDOWN, VK_BACK, 0x000E0001);
                // The low word of lParam is the repeat count and bits 16 to 23 the scan code, here
                // 3 for the 2 key. The keys are merely queued, so confirming is left to the next
                // phase.
                PostMessage(app.GetWindow(), WM_KEYDOWN, '2', 0x00030001);
                phase = 6;
                return;
            case 6:
                if (flow_input::ConfirmBox(app, 22)) phase = 7;
                return;
            default:
                // Any drop below three ends the run, and the exact number is judged afterwards: a
                // sale of one card closes with 2 left and fails there instead of timing out.
                if (const CItem* cards = g_pItemStore->FindItemByUID(kCards); cards && cards->CurrentCount < 3)
                {
                    cardsLeft = cards->CurrentCount;
                    Close(app);
                }
            }
        });
    EXPECT_FALSE(timedOut) << "phase " << phase;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(launcherSold) << "the launcher left the inventory and requests were allowed again";
    EXPECT_EQ(cardsLeft, 1);
    // Builds the 24-byte body: shop at 0, unique number at 8, kind at 16, count at 20. The gaps at
    // 4 to 7 and 17 to 19 stay zero and are compared too.
    const auto sale = [&](uint64_t unique, uint8_t kind, int32_t count)
    {
        std::vector<uint8_t> body(24, 0);
        std::memcpy(body.data(), &kSampleShop, 4);
        std::memcpy(body.data() + 8, &unique, 8);
        body[16] = kind;
        std::memcpy(body.data() + 20, &count, 4);
        return body;
    };
    // The list fixes the order as well: launcher first, then two cards.
    EXPECT_EQ(Bodies(T_FC_SHOP_SELL_ITEM), (std::vector<std::vector<uint8_t>>{sale(kLauncher, 9, 1), sale(kCards, 21, 2)}));
}
