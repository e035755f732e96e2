// A trade with the sample wingman as a player runs it: the pilot asks the wingman, who accepts and
// puts a launcher of its own on the table; the pilot drags its spare launcher onto its own grid,
// clicks its money and puts 300 SPI beside it, presses OK and confirms; both agree and the
// launchers and the money change hands. Every request is read back from the server's log.
#include "app/ClientServerFixture.h"

#include "data/Item.h"
#include "data/ItemStore.h"
#include "faces/Faces.h"
#include "faces/ItemWindows.h"
#include "faces/ShopWindows.h"
#include "faces/WindowServices.h"
#include "net/MessageTypes.h"
#include "platform/Keys.h"
#include "windows/FlowInput.h"
#include "windows/hud/GameMain.h"
#include "windows/trade/TradeWindow.h"

#include <cstring>

namespace
{
constexpr uint32_t kTradedPilot = 1001;
constexpr uint32_t kTradedWingman = 9001;
constexpr uint32_t kTradedLauncherItem = 7006000;
// The test server's numbering: the pilot's items count up from its number shifted by 16, the
// wingman's from its own.
constexpr uint64_t kTradedOwnLauncher = (uint64_t{kTradedPilot} << 16) + 7;
constexpr uint64_t kTradedWingmanLauncher = (uint64_t{kTradedWingman} << 16) + 1;
constexpr uint64_t kTradedMoney = (uint64_t{kTradedPilot} << 16) + 5;
constexpr uint32_t kMoneyItem = 7000022;
constexpr int32_t kSampleMoney = 5000, kOfferedMoney = 300;

std::vector<uint8_t> TransferBody(uint32_t character, uint64_t unique, uint32_t item, int32_t count)
{
    std::vector<uint8_t> body(24, 0);
    std::memcpy(body.data(), &character, 4);
    std::memcpy(body.data() + 8, &unique, 8);
    std::memcpy(body.data() + 16, &item, 4);
    std::memcpy(body.data() + 20, &count, 4);
    return body;
}
} // namespace

class TradeFlow : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        StartSampleRun();
    }
};

TEST_F(TradeFlow, APilotTradesItsLauncherForTheWingmans)
{
    int phase = 0;
    bool peerOffered = false, ownOffered = false, moneyOffered = false, traded = false;
    // The window's top: the screen height's 7/12 less 115, as the window takes it.
    const int top = static_cast<int>(768.0f * 0.5833333f - 115.0f);
    const int result = Run(
        [&](CTestApplication& app)
        {
            auto* trade = dynamic_cast<CTradeWindow*>(faces::Window<&IShopWindows::TradeWindow>());
            CItemWindow* items = flow_input::Items();
            switch (phase)
            {
            case 0:
                if (StartSelectedPilot(app)) phase = 1;
                return;
            case 1:
                if (!FieldSettled(app) || !trade) return;
                // What the player menu's trade command does with the wingman's name.
                trade->SendRequestTrade("Wingman");
                phase = 2;
                return;
            case 2:
                // The inventory slid in beside the trade window.
                if (!trade->IsTrading() || trade->GetPeerItemCount() != 1 || !items || !g_pGameMain ||
                    g_pGameMain->GetLeftPanel().nMode != LEFT_PANEL_TRADE || g_pGameMain->GetLeftPanel().bSliding ||
                    flow_input::InventoryCellOf(*items, kTradedOwnLauncher).x < 0)
                    return;
                peerOffered = trade->GetPeerNumber() == kTradedWingman && trade->GetPeerItem(0)->UniqueNumber == kTradedWingmanLauncher;
                flow_input::Drag(app, flow_input::InventoryCellOf(*items, kTradedOwnLauncher), POINT{500, top + 200});
                phase = 3;
                return;
            case 3:
                if (trade->GetOwnItemCount() != 1) return;
                ownOffered = trade->GetOwnItem(0)->UniqueNumber == kTradedOwnLauncher && !g_pItemStore->FindItemByUID(kTradedOwnLauncher);
            {
                // The money under the inventory's grid asks how much goes on the table.
                const POINT at = items->GetInventoryWindow()->GetPosition();
                flow_input::Click(app, POINT{at.x + 188, at.y + 253});
            }
                phase = 4;
                return;
            case 4:
                if (!flow_input::Boxes()->HasBox(28)) return;
                for (int rubOut = 0; rubOut < 4; ++rubOut) PostMessage(app.GetWindow(), WM_KEYDOWN, VK_BACK, 0x000E0001);
                for (LPARAM scan : {0x04, 0x0B, 0x0B}) PostMessage(app.GetWindow(), WM_KEYDOWN, 0, (scan << 16) | 1);
                phase = 5;
                return;
            case 5:
                if (flow_input::ConfirmBox(app, 28)) phase = 6;
                return;
            case 6:
                if (trade->GetOwnMoney() != kOfferedMoney) return;
                moneyOffered = faces::Items()->GetMoney() == kSampleMoney - kOfferedMoney;
                flow_input::Click(app, POINT{572, top + 244});
                phase = 7;
                return;
            case 7:
                if (flow_input::ConfirmBox(app, 19)) phase = 8;
                return;
            default:
                if (trade->IsTrading() || !g_pItemStore->FindItemByUID(kTradedWingmanLauncher)) return;
                traded = !g_pItemStore->FindItemByUID(kTradedOwnLauncher) && trade->GetOwnItemCount() == 0 &&
                         trade->GetPeerItemCount() == 0 && trade->GetOwnMoney() == 0 &&
                         faces::Items()->GetMoney() == kSampleMoney - kOfferedMoney;
                Close(app);
            }
        });
    EXPECT_FALSE(timedOut) << "phase " << phase;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(peerOffered) << "the wingman's launcher on its side of the table";
    EXPECT_TRUE(ownOffered) << "the own launcher on the table, out of the inventory";
    EXPECT_TRUE(moneyOffered) << "300 SPI on the table, out of the inventory's money";
    EXPECT_TRUE(traded) << "the wingman's launcher in the inventory, the money paid, the table cleared";
    std::vector<uint8_t> request(20, 0);
    std::memcpy(request.data(), "Wingman", 7);
    EXPECT_EQ(Bodies(T_FC_TRADE_REQUEST_TRADE), std::vector<std::vector<uint8_t>>{request});
    EXPECT_EQ(Bodies(T_FC_TRADE_SEE_ITEM),
              std::vector<std::vector<uint8_t>>{TransferBody(kTradedWingman, kTradedWingmanLauncher, kTradedLauncherItem, 1)});
    EXPECT_EQ(Bodies(T_FC_TRADE_TRANS_ITEM),
              (std::vector<std::vector<uint8_t>>{TransferBody(kTradedPilot, kTradedOwnLauncher, kTradedLauncherItem, 1),
                                                 TransferBody(kTradedPilot, kTradedMoney, kMoneyItem, kOfferedMoney)}));
    std::vector<uint8_t> agreed(4, 0);
    std::memcpy(agreed.data(), &kTradedPilot, 4);
    EXPECT_EQ(Bodies(T_FC_TRADE_OK_TRADE), std::vector<std::vector<uint8_t>>{agreed});
}
