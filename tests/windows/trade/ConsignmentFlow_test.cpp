// The consignment shop as a player reaches it in a local run: the pilot lands at the sample shop,
// registers its spare launcher on its own list for 1500 SPI (question, price typed). Every request
// is read back from the server's log. The item windows cover the list's left part, so the drop
// keeps to its right end.
#include "app/ClientServerFixture.h"

#include "data/Item.h"
#include "data/ItemStore.h"
#include "faces/Faces.h"
#include "net/MessageTypes.h"
#include "platform/Keys.h"
#include "windows/FlowInput.h"
#include "windows/city/CityWindow.h"
#include "windows/trade/ConsignmentShopWindow.h"

#include <cstring>

namespace
{
constexpr uint32_t kConsignedPilot = 1001;
constexpr uint32_t kSampleConsignmentShop = 106;
constexpr uint64_t kConsignedLauncher = (uint64_t{kConsignedPilot} << 16) + 7;

std::vector<uint8_t> Words(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> body(words.size() * 4);
    std::memcpy(body.data(), words.begin(), body.size());
    return body;
}
} // namespace

class ConsignmentFlow : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        TEST_SERVER_OPTIONS options;
        options.landingBuilding = kSampleConsignmentShop;
        StartSampleRun(options);
    }
};

TEST_F(ConsignmentFlow, ALandedPilotRegistersItsLauncher)
{
    int phase = 0;
    bool registered = false;
    const int x0 = (1024 - 720) / 2, h = 768;
    const int result = Run(
        [&](CTestApplication& app)
        {
            auto* city = dynamic_cast<CCityWindow*>(faces::Window<&ICityWindows::CityWindow>());
            auto* shop = city ? dynamic_cast<CConsignmentShopWindow*>(city->GetBuildingWindow(15)) : nullptr;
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
                if (app.GetGameState() != GAME_STATE_SHOP || !shop || !items ||
                    flow_input::InventoryCellOf(*items, kConsignedLauncher).x < 0)
                    return;
                flow_input::Drag(app, flow_input::InventoryCellOf(*items, kConsignedLauncher), POINT{x0 + 400, h - 300});
                phase = 3;
                return;
            case 3:
                if (flow_input::ConfirmBox(app, 24)) phase = 4;
                return;
            case 4:
                if (!flow_input::Boxes()->HasBox(47)) return;
                // The price box starts at 1: rub it out and type 1500 (keys by their scan codes).
                PostMessage(app.GetWindow(), WM_KEYDOWN, VK_BACK, 0x000E0001);
                for (LPARAM scan : {0x02, 0x06, 0x0B, 0x0B}) PostMessage(app.GetWindow(), WM_KEYDOWN, 0, (scan << 16) | 1);
                phase = 5;
                return;
            case 5:
                if (flow_input::ConfirmBox(app, 47)) phase = 6;
                return;
            default:
                if (shop->GetEntryCount(0) != 1 || g_pItemStore->FindItemByUID(kConsignedLauncher)) return;
                registered = shop->GetEntry(0, 0)->Item->UniqueNumber == kConsignedLauncher && shop->GetEntry(0, 0)->Price == 1500;
                Close(app);
            }
        });
    EXPECT_FALSE(timedOut) << "phase " << phase;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(registered) << "the launcher on the own list at its price, out of the inventory";
    EXPECT_EQ(Bodies(T_FC_AUCTION_GET_ITEM_LIST),
              (std::vector<std::vector<uint8_t>>{Words({kConsignedPilot, 0}), Words({kConsignedPilot, 0})}))
        << "the own list on entry and after the registration";
    EXPECT_EQ(Bodies(T_FC_AUCTION_REGISTER_ITEM),
              std::vector<std::vector<uint8_t>>{Words({static_cast<uint32_t>(kConsignedLauncher), 1500})});
}
