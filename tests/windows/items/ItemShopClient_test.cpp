// The item shop, building kind 0, in the whole client: a building like every other for the item
// windows beside it and for the quick slots. The inventory stays where the shop lays it out and
// cannot be closed, the sub-windows keep their order, a double click uses nothing, and the
// equipment button keeps the shop's own wish for the equipment view.
#include "ItemWholeClient.h"

#include "faces/GameState.h"
#include "windows/hud/GameMain.h"
#include "windows/hud/QuickSlotBar.h"

#include <deque>

namespace
{
using namespace item_client;

class ItemShopClient : public ItemWholeClient
{
protected:
    TEST_SERVER_OPTIONS Options() const override
    {
        TEST_SERVER_OPTIONS options;
        options.landingBuilding = 101; // the sample item shop
        return options;
    }
    static CInventoryWindow& Inventory() { return *flow_input::Items()->GetInventoryWindow(); }
};
} // namespace

TEST_F(ItemShopClient, TheItemShopHoldsTheItemWindowsAsEveryBuildingDoes)
{
    size_t done = 0;
    POINT laidOut{-1, -1}, afterDrag{-1, -1}, equipAt{-1, -1};
    bool closed = true, slotsUsable = true, refused = false;
    std::deque<int> order;
    ITEM_POPUP_POSITIONS wishes{};
    int lineWait = 30;
    const int result = Play(
        {Until([](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
         Do([this](CPictureApplication&) { hands.DoubleClick({512, 384}); }),
         Until([](CPictureApplication& app) { return FieldSettled(app); }),
         Do([](CPictureApplication&) { LandInTheSampleBuilding(); }),
         Until([](CPictureApplication& app)
               {
                   const ICityWindows* city = faces::City();
                   return app.GetGameState() == GAME_STATE_SHOP && city && city->GetOpenBuildingKind() == 0 &&
                          flow_input::Items()->IsEquipOpen() && CellOf(kLauncher).x >= 0;
               }),
         // The inventory's title strip, then its close button.
         Do([&](CPictureApplication&)
            {
                laidOut = Inventory().GetPosition();
                hands.Drag(InventoryAt(200, 10), InventoryAt(260, 70));
            }),
         Frames(3),
         Do([&](CPictureApplication&)
            {
                afterDrag = Inventory().GetPosition();
                hands.Click(InventoryAt(411, 11));
            }),
         Frames(3),
         // A click on the equipment view's title strip, then a double click on the launcher.
         Do([&](CPictureApplication&)
            {
                closed = !flow_input::Items()->IsInventoryOpen();
                flow_input::Items()->GetEquipWindowPosition(equipAt);
                hands.Click({equipAt.x + 100, equipAt.y + 10});
            }),
         Frames(3),
         Do([&](CPictureApplication&)
            {
                order = flow_input::Items()->GetStackingOrder();
                hands.DoubleClick(CellOf(kLauncher));
            }),
         Until([&](CPictureApplication&) { return (refused = ChatShows("无法使用商店。")) || --lineWait <= 0; }),
         // The equipment button hides the view and keeps the wish for the shop's layout.
         Do([&](CPictureApplication&) { hands.Click(InventoryAt(60, 235)); }),
         Until([](CPictureApplication&) { return !flow_input::Items()->IsEquipOpen(); }),
         Do([&](CPictureApplication&)
            {
                flow_input::Items()->GetPopupPositions(wishes);
                const auto* bar = dynamic_cast<const CQuickSlotBar*>(g_pGameMain->QuickSlotBar());
                slotsUsable = !bar || bar->CanUseSlots();
            })},
        done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(laidOut.x, (1024 - 720) / 2);
    EXPECT_EQ(laidOut.y, 768 - 455);
    EXPECT_EQ(afterDrag.x, laidOut.x) << "the title strip moves nothing in a building";
    EXPECT_EQ(afterDrag.y, laidOut.y);
    EXPECT_FALSE(closed) << "the close button closes nothing in a building";
    EXPECT_EQ(order, (std::deque<int>{SUBWINDOW_INVENTORY, SUBWINDOW_EQUIP})) << "the order stays in a building";
    EXPECT_TRUE(refused) << "a double click uses nothing in a shop";
    EXPECT_EQ(wishes.BuildingEquipWanted, 0);
    EXPECT_EQ(wishes.BuildingEquipRemembered, 1);
    EXPECT_EQ(wishes.FieldEquipWanted, 1) << "the field's wish is the field's";
    EXPECT_FALSE(slotsUsable) << "the quick slots wait outside the buildings";
}
