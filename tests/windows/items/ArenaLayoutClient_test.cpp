// The item windows' places across the switch to the arena server, in the whole client: the pilot
// drags the inventory aside and closes it by its key, which remembers the place, goes to the arena,
// and there the windows, made anew, remember what the field's did. (The way back keeps them alike.)
#include "ItemWholeClient.h"

#include "faces/GameState.h"
#include "handlers/ArenaManager.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/ServerHandlers.h"
#include "net/IMSocketManager.h"
#include "windows/items/InventoryWindow.h"

#include <algorithm>
#include <cstring>

namespace
{
using namespace item_client;

class ArenaLayoutClient : public ItemWholeClient
{
protected:
    static bool Settled(CClientApplication& app, int arenaState)
    {
        return app.GetHandlers().ArenaSwitch().GetArenaState() == arenaState && FieldSettled(app);
    }
    static ITEM_POPUP_POSITIONS Remembered()
    {
        ITEM_POPUP_POSITIONS positions;
        flow_input::Items()->GetPopupPositions(positions);
        return positions;
    }
};
} // namespace

TEST_F(ArenaLayoutClient, TheArenasItemWindowsRememberThePlacesThePilotLeftThemAt)
{
    size_t done = 0;
    ITEM_POPUP_POSITIONS before, inArena;
    const POINT left{100, 141};
    std::vector<Step> steps = Then(
        IntoTheFieldWithTheItemsOpen(),
        // By its title strip from its place at (0, 241); its key closes it and remembers the place.
        {Do([&](CPictureApplication&) { hands.Drag({200, 250}, {200 + left.x, 250 + left.y - 241}); }),
         Until([&](CPictureApplication&) { return flow_input::Items()->GetInventoryWindow()->GetPosition().y == left.y; }),
         Do([&](CPictureApplication&) { hands.Press("I"); }),
         Until([](CPictureApplication&) { return !flow_input::Items()->IsInventoryOpen(); }),
         Do([&](CPictureApplication&) { before = Remembered(); }),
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
         Until([](CPictureApplication& app) { return Settled(app, ARENA_STATE_PLAYING); }),
         Do([&](CPictureApplication&) { inArena = Remembered(); })});
    const int result = Play(std::move(steps), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(before.InventoryRemembered, 1);
    EXPECT_EQ(before.InventoryX, left.x);
    EXPECT_EQ(before.InventoryY, left.y);
    // The arena's map entry closes the in-game windows, which puts the field places back at their
    // start; everything else the windows remembered comes across.
    ITEM_POPUP_POSITIONS expected = before;
    expected.InventoryX = 0, expected.InventoryY = 241, expected.FieldEquipX = 429, expected.FieldEquipY = 241;
    EXPECT_EQ(std::memcmp(&inArena, &expected, sizeof(expected)), 0) << "the arena's windows remember what the field's did";
}
