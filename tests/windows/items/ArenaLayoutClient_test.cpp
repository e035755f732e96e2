// The item windows' places across the switch to the arena server, in the whole client: the pilot
// drags the inventory aside and closes it, goes to the arena, and there the inventory key opens it
// where the pilot left it, though the windows were made anew. (The way back keeps them alike.)
#include "ItemWholeClient.h"

#include "faces/GameState.h"
#include "handlers/ArenaManager.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/ServerHandlers.h"
#include "net/IMSocketManager.h"
#include "windows/items/InventoryWindow.h"

#include <algorithm>

namespace
{
using namespace item_client;

class ArenaLayoutClient : public ItemWholeClient
{
protected:
    // The stop question frees the pointer again (the craft is new after a switch), and the
    // inventory key opens the item window; `at` gets where the inventory opened.
    std::vector<Step> OpenTheInventory(POINT& at)
    {
        return {Do([this](CPictureApplication&) { hands.Press("B"); }),
                Until([](CPictureApplication&) { return BoxOkButton(kStopQuestionBox).x >= 0; }),
                Do([this](CPictureApplication&) { hands.Click(BoxOkButton(kStopQuestionBox)); }),
                Until([](CPictureApplication&) { return g_pMyGear->IsSteeringSuspended() != 0; }),
                Do([this](CPictureApplication&) { hands.Press("I"); }),
                Until([](CPictureApplication&) { return flow_input::Items() && flow_input::Items()->IsInventoryOpen(); }),
                Do([this, &at](CPictureApplication&)
                   {
                       at = flow_input::Items()->GetInventoryWindow()->GetPosition();
                       hands.Press("Escape");
                   }),
                Until([](CPictureApplication&) { return !flow_input::Items()->IsInventoryOpen(); })};
    }
    static bool Settled(CClientApplication& app, int arenaState)
    {
        return app.GetHandlers().ArenaSwitch().GetArenaState() == arenaState && FieldSettled(app);
    }
};
} // namespace

TEST_F(ArenaLayoutClient, TheInventoryOpensInTheArenaWhereThePilotLeftIt)
{
    size_t done = 0;
    POINT inArena{-1, -1};
    const POINT left{100, 141};
    std::vector<Step> steps = Then(
        IntoTheFieldWithTheItemsOpen(),
        // By its title strip from its place at (0, 241); Escape closes it and keeps the place.
        {Do([&](CPictureApplication&) { hands.Drag({200, 250}, {200 + left.x, 250 + left.y - 241}); }),
         Until([&](CPictureApplication&) { return flow_input::Items()->GetInventoryWindow()->GetPosition().y == left.y; }),
         Do([&](CPictureApplication&) { hands.Press("Escape"); }),
         Until([](CPictureApplication&) { return !flow_input::Items()->IsInventoryOpen(); }),
         // The arena building's connect and the move question's yes, as the arena flow has them.
         Until([](CPictureApplication& app)
               { return app.GetHandlers().ArenaSwitch().GetArenaManager()->GetServerInfo().FieldPort != 0; }),
         Do([](CPictureApplication& app) { app.GetHandlers().ArenaSwitch().ConnectArenaServer(); }),
         Until([&](CPictureApplication& app)
               {
                   const auto log = server->Log();
                   return g_pIMSocketManager->IsArenaConnected() && app.GetHandlers().Requests().GetRequestLock().lockedType == 0 &&
                          std::count(log.begin(), log.end(), "arena: T_FC_CONNECT_ARENASERVER_TO_IMSERVER") > 0;
               }),
         Do([](CPictureApplication& app) { app.GetHandlers().ArenaSwitch().ConfirmArenaMove(); }),
         Until([](CPictureApplication& app) { return Settled(app, ARENA_STATE_PLAYING); })});
    steps = Then(std::move(steps), OpenTheInventory(inArena));
    const int result = Play(std::move(steps), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(inArena.x, left.x);
    EXPECT_EQ(inArena.y, left.y);
}
