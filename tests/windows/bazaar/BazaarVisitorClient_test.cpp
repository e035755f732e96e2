// A visit to the wingman's personal shop in the whole client, its goods priced high: the sum of a
// row's amount times its price is worked out in 64 bits and shows at most the shops' limit,
// whether the amount is typed or the row is chosen again.
#include "windows/items/ItemWholeClient.h"

#include "faces/EngineServices.h"
#include "faces/GameState.h"
#include "faces/ShopWindows.h"
#include "handlers/ServerHandlers.h"
#include "net/MessageTypes.h"
#include "testserver/BazaarAnswers.h"
#include "windows/bazaar/BazaarVisitorWindow.h"
#include "world/OtherGear.h"
#include "world/Scene.h"
#include "world/SkillManager.h"

#include <cstdio>

namespace
{
using namespace item_client;

// The shop's band at 1024 x 768: L = (1024 - 720) / 2, H = 768.
constexpr int kVisitorL = 152, kVisitorH = 768;
constexpr int32_t kVisitorDearPrice = 1500000000;

CBazaarVisitorWindow* VisitedShop()
{
    return dynamic_cast<CBazaarVisitorWindow*>(faces::Window<&IShopWindows::BazaarWindow>());
}

// A row of the visited shop; null while there is none.
const BAZAAR_VISITOR_ROW* VisitorRow(size_t index)
{
    const CBazaarVisitorWindow* shop = VisitedShop();
    return shop && index < shop->GetRows().size() ? &shop->GetRows()[index] : nullptr;
}

// The wingman's list again, in the script's hex: ten cards at the dear price and a launcher.
std::string VisitorDearList()
{
    orv::ByteWriter body;
    body.pad(4).write(uint32_t{2});
    const struct
    {
        uint32_t item;
        int32_t count, price;
        uint64_t unique;
    } rows[] = {{7003000, 10, kVisitorDearPrice, (uint64_t{9001} << 16) + 0x101}, {7006000, 1, 100, (uint64_t{9001} << 16) + 0x102}};
    for (const auto& row : rows) body.write(row.item).write(row.count).write(row.price).pad(4).write(row.unique).pad(16); // 40 bytes a record
    std::string hex;
    for (uint8_t byte : body.bytes())
    {
        char pair[3];
        std::snprintf(pair, sizeof(pair), "%02X", byte);
        hex += pair;
    }
    return "send field T_FC_BAZAAR_SELL_REQUEST_ITEMLIST_OK " + hex;
}

class BazaarVisitorClient : public ItemWholeClient
{
};

// {-1, -1} while the scene does not hold the wingman or the camera does not face it.
POINT WingmanOnScreen()
{
    const auto wingman = g_pScene->m_OtherGears.find(CBazaarAnswers::kWingmanIndex);
    if (wingman == g_pScene->m_OtherGears.end() || !wingman->second) return {-1, -1};
    int x = 0, y = 0, depth = 0;
    AppWorldToScreen(wingman->second->m_vPos.x, wingman->second->m_vPos.y, wingman->second->m_vPos.z, x, y, depth);
    return depth > 0 ? POINT{x, y} : POINT{-1, -1};
}
} // namespace

TEST_F(BazaarVisitorClient, TheSumOfADearRowStopsAtTheShopsLimit)
{
    size_t done = 0;
    bool warped = false;
    int32_t typedSum = 0, chosenSum = 0;
    const int result = Play(
        {Until([](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
         Do([&](CPictureApplication&) { hands.DoubleClick({512, 384}); }),
         // The server sets the pilot down on foot where it stands, beside the wingman's open shop.
         Until([&](CPictureApplication& app)
               {
                   if (!FieldSettled(app) || flow_input::CountOf(kCards) != 3) return false;
                   orv::ByteWriter warp;
                   warp.write(T_FC_EVENT_WARP_SAME_MAP);
                   for (float axis : {g_pMyGear->GetPosition().x, g_pMyGear->GetPosition().y, g_pMyGear->GetPosition().z})
                       warp.write(static_cast<int16_t>(axis));
                   warp.write(uint8_t{1}).pad(1);
                   warped = server->SendPacket(ServerChannel::Field, warp.release());
                   return warped;
               }),
         Until([](CPictureApplication& app)
               {
                   const auto wingman = g_pScene->m_OtherGears.find(CBazaarAnswers::kWingmanIndex);
                   return app.IsCityMode() && app.GetGameState() == GAME_STATE_FIELD &&
                          wingman != g_pScene->m_OtherGears.end() && wingman->second->m_byBazaarKind == 1 &&
                          app.GetHandlers().Requests().GetRequestLock().lockedType == 0;
               }),
         // The pilot points at the wingman where the screen shows it and clicks, again while the
         // camera still settles behind the pilot on foot.
         Until([&, frame = 0](CPictureApplication&) mutable
               {
                   if (!Bodies(T_FC_BAZAAR_SELL_REQUEST_ITEMLIST).empty()) return true;
                   const POINT wingman = WingmanOnScreen();
                   if (wingman.x >= 0 && frame++ % 15 == 0) hands.Click(wingman);
                   return false;
               }),
         Until([](CPictureApplication&) { return VisitedShop() && VisitedShop()->GetRows().size() == 2; }),
         Do([&](CPictureApplication&)
            {
                std::string error;
                EXPECT_TRUE(server->AddSteps(VisitorDearList(), error)) << error;
            }),
         Until([](CPictureApplication&) { return VisitorRow(0) && VisitorRow(0)->Price == kVisitorDearPrice; }),
         // Two of the dear cards typed into the first row's amount box.
         Do([&](CPictureApplication&) { hands.Click({kVisitorL + 660, kVisitorH - 381}); }),
         Frames(2),
         Do([&](CPictureApplication&) { hands.Press("2"); }),
         Until([](CPictureApplication&) { return VisitorRow(0) && VisitorRow(0)->Amount == 2; }),
         Do([&](CPictureApplication&)
            {
                typedSum = VisitorRow(0) ? VisitedShop()->GetSum() : 0;
                hands.Click({kVisitorL + 600, kVisitorH - 404 + 36 + 10});
            }),
         Until([](CPictureApplication&) { return VisitedShop() && VisitedShop()->GetSum() == 100; }),
         Do([&](CPictureApplication&) { hands.Click({kVisitorL + 600, kVisitorH - 404 + 10}); }),
         Until([](CPictureApplication&) { return VisitedShop() && VisitedShop()->GetSum() != 100; }),
         Do([&](CPictureApplication&) { chosenSum = VisitedShop() ? VisitedShop()->GetSum() : 0; })},
        done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(typedSum, 2000000000) << "typed: 2 x 1,500,000,000 stops at the limit";
    EXPECT_EQ(chosenSum, 2000000000) << "the row chosen again";
}
