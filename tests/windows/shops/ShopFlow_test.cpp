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
#include "windows/city/CityWindow.h"
#include "windows/select/CharacterSelectWindow.h"
#include "windows/shops/ShopWindow.h"
#include "world/Scene.h"

#include <cstring>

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
        std::vector<uint8_t> bytes(sizeof(T));
        std::memcpy(bytes.data(), &value, sizeof(T));
        return bytes;
    }
};

TEST_F(ShopFlow, ALandedPilotBuysInTheSampleItemShop)
{
    constexpr uint32_t kSampleGun = 7001000;
    constexpr int32_t kSampleShop = 101;
    int phase = 0;
    size_t gunsBefore = 0;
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
                g_pMyGear->m_nUnitState = 5;
                g_pFieldSocketManager->SendMsg(T_FC_MOVE_LANDING_DONE, nullptr, 0);
                phase = 2;
                return;
            case 2:
                if (app.GetGameState() != GAME_STATE_SHOP || !shop || !shop->HasCounts(shop->GetCurrentTab())) return;
                gunsBefore = guns();
                PostMessage(app.GetWindow(), WM_LBUTTONDOWN, 0, MAKELPARAM(x0 + 520, h - 400));
                PostMessage(app.GetWindow(), WM_LBUTTONUP, 0, MAKELPARAM(x0 + 520, h - 400));
                PostMessage(app.GetWindow(), WM_LBUTTONDOWN, 0, MAKELPARAM(x0 + 657, h - 216));
                PostMessage(app.GetWindow(), WM_LBUTTONUP, 0, MAKELPARAM(x0 + 657, h - 216));
                phase = 3;
                return;
            default:
                if (guns() <= gunsBefore) return;
                Close(app);
            }
        });
    EXPECT_FALSE(timedOut) << "phase " << phase;
    EXPECT_EQ(result, 0);
    std::vector<uint8_t> entry = Le(kSampleShop);
    const std::vector<uint8_t> wanted = Le(int32_t{1});
    entry.insert(entry.end(), wanted.begin(), wanted.end());
    EXPECT_EQ(Bodies(T_FC_EVENT_ENTER_BUILDING_OK), std::vector<std::vector<uint8_t>>{entry});
    std::vector<uint8_t> buy = Le(kSampleShop);
    for (const std::vector<uint8_t>& part : {Le(kSampleGun), Le(int32_t{1})}) buy.insert(buy.end(), part.begin(), part.end());
    EXPECT_EQ(Bodies(T_FC_SHOP_BUY_ITEM), std::vector<std::vector<uint8_t>>{buy}) << "the first row, one unit";
}
