// The HUD in a running client against the test server's login flow and the sample content: the
// pilot's values reach the gauges at game start, and the quick slots are saved as the 132-byte
// request the server receives.
#include "app/ClientServerFixture.h"

#include "handlers/ServerHandlers.h"
#include "interface/Interface.h"
#include "net/MessageTypes.h"
#include "windows/hud/GameMain.h"
#include "windows/hud/MainHud.h"
#include "windows/hud/QuickSlotBar.h"

#include <cstring>

namespace
{
class HudFlow : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        StartSampleRun();
    }
};

TEST_F(HudFlow, PilotValuesReachTheGaugesAndQuickSlotsAreSaved)
{
    int phase = 0;
    std::string energy, energyMaximum, fuel;
    Run(
        [&](CTestApplication& app)
        {
            switch (phase)
            {
            case 0: // the pilots shown: a double click at the centre starts the front one
                if (!StartSelectedPilot(app)) break;
                phase = 1;
                break;
            case 1: // in the field with the start replies handled
            {
                if (app.GetGameState() != GAME_STATE_FIELD || !g_pGameMain ||
                    app.GetHandlers().Requests().GetRequestLock().lockedType != 0)
                    break;
                const auto* hud = dynamic_cast<const CMainHud*>(g_pGameMain->MainHud());
                auto* slots = dynamic_cast<CQuickSlotBar*>(g_pGameMain->QuickSlotBar());
                if (!hud || !slots || !g_pInterface) break;
                energy = hud->GetText(HUD_TEXT_ENERGY);
                energyMaximum = hud->GetText(HUD_TEXT_ENERGY_MAX);
                fuel = hud->GetText(HUD_TEXT_FUEL);
                const SLOT_ITEM_REF gun{0, 0x77, 7001000, nullptr};
                slots->SetSlot(1, 2, &gun);
                g_pInterface->SaveQuickSlots();
                phase = 2;
                Close(app);
                break;
            }
            default: break;
            }
            orv::AdvanceClock(33);
        });
    ASSERT_FALSE(timedOut) << "stopped in phase " << phase;
    EXPECT_EQ(energy, " 300");
    EXPECT_EQ(energyMaximum, "/300");
    EXPECT_EQ(fuel, "400/400");
    ASSERT_TRUE(server->WaitForLog("field: closed by client", 3000));
    const auto saved = Bodies(T_FC_STORE_SAVE_QUICKSLOT);
    ASSERT_FALSE(saved.empty());
    // Three rows of a cleared-row mark and ten item numbers; only row 1, slot 2 is assigned.
    std::vector<uint8_t> expected(132, 0);
    const int32_t gun = 7001000;
    std::memcpy(&expected[(1 * 11 + 1 + 2) * 4], &gun, 4);
    EXPECT_EQ(saved.front(), expected);
}
} // namespace
