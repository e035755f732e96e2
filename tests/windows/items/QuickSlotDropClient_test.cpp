// Drops between the item windows and the quick-slot bar in the whole client, where the open item
// windows take the mouse before the bar: an item dropped where the inventory or the equipment view
// lies over the bar goes into the bar, and while a slot of the bar hangs at the pointer a drop on
// the inventory moves nothing.
#include "ItemWholeClient.h"

#include "windows/items/EquipWindow.h"
#include "windows/items/InventoryWindow.h"

namespace
{
using namespace item_client;

constexpr uint32_t kDropClientLauncherItem = 7006000, kDropClientPotionItem = 7008000;

class QuickSlotDropClient : public ItemWholeClient
{
};

int32_t DropClientSlot(int slot)
{
    const IHudWindows* main = faces::Hud();
    return main ? main->GetQuickSlotItem(0, slot) : -1;
}

int32_t DropClientPlace(uint64_t unique)
{
    const CItem* item = g_pItemStore ? g_pItemStore->FindItemByUID(unique) : nullptr;
    return item ? item->ItemWindowIndex : -1;
}

POINT DropClientCorner(bool equipment)
{
    CItemWindow* items = flow_input::Items();
    return equipment ? items->GetEquipWindow()->GetPosition() : items->GetInventoryWindow()->GetPosition();
}
} // namespace

TEST_F(QuickSlotDropClient, TheBarTakesDropsOverItAndItsOwnSlotHoldsTheInventoryStill)
{
    // The bar at 1024 x 768: slot i from x = 353 + 32 i, y from 734 to 764.
    const int barY = 748;
    // The inventory moved so that its first grid row lies over the bar, the potion's cell (column
    // 4) over slot 0; the equipment view so that its armour slot lies over slot 2.
    const POINT inventoryAt{181, 700}, equipAt{403, 566};
    const POINT overSlot0{inventoryAt.x + 51 + 4 * 32 + 15, barY}, overSlot2{equipAt.x + 12 + 15, barY};
    size_t done = 0;
    int32_t launcherPlace = 0, launcherPlaceAfter = -1, launcherSlot = 0, potionSlot = 0, cardsPlace = 0, cardsPlaceAfter = -1;
    std::vector<Step> steps = Then(
        IntoTheFieldWithTheItemsOpen(),
        // Both windows by their title strips.
        {Do([&](CPictureApplication&)
            {
                const POINT from = DropClientCorner(false);
                hands.Drag({from.x + 200, from.y + 9}, {inventoryAt.x + 200, inventoryAt.y + 9});
            }),
         Until([&](CPictureApplication&) { return DropClientCorner(false).y == inventoryAt.y; }),
         Do([&](CPictureApplication&)
            {
                const POINT from = DropClientCorner(true);
                hands.Drag({from.x + 100, from.y + 9}, {equipAt.x + 100, equipAt.y + 9});
            }),
         Until([&](CPictureApplication&) { return DropClientCorner(true).y == equipAt.y; }),
         // The launcher onto the potions' cell, which lies over slot 0.
         Do([&](CPictureApplication&)
            {
                launcherPlace = DropClientPlace(kLauncher);
                hands.Drag(CellOf(kLauncher), overSlot0);
            }),
         Until([](CPictureApplication&) { return flow_input::Items()->GetPickedItem() == nullptr; }),
         Frames(2),
         Do([&](CPictureApplication&)
            {
                launcherSlot = DropClientSlot(0);
                launcherPlaceAfter = DropClientPlace(kLauncher);
                // The potions onto the equipment view's armour slot, which lies over slot 2.
                hands.Drag(CellOf(kPotions), overSlot2);
            }),
         Until([](CPictureApplication&) { return flow_input::Items()->GetPickedItem() == nullptr; }),
         Frames(2),
         // The inventory back up, clear of the bar, and a panel open (V), which the bar's drags
         // need; the bar's slot 0 picked up, and the cards dragged within the inventory while it
         // hangs at the pointer.
         Do([&](CPictureApplication&)
            {
                potionSlot = DropClientSlot(2);
                const POINT from = DropClientCorner(false);
                hands.Drag({from.x + 200, from.y + 9}, {from.x + 200, 300 + 9});
                hands.Press("V");
            }),
         Until([&](CPictureApplication&) { return DropClientCorner(false).y == 300; }),
         Do([&](CPictureApplication&)
            {
                cardsPlace = DropClientPlace(kCards);
                // Pressed and let go without a move, the slot stays at the pointer.
                hands.Click({353 + 16, barY});
            }),
         Frames(2),
         Do([&](CPictureApplication&) { hands.Drag(CellOf(kCards), flow_input::FreeInventoryCell(*flow_input::Items())); }),
         Frames(3),
         Do([&](CPictureApplication&) { cardsPlaceAfter = DropClientPlace(kCards); })});
    const int result = Play(std::move(steps), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(launcherSlot, static_cast<int32_t>(kDropClientLauncherItem)) << "the bar under the inventory";
    EXPECT_EQ(launcherPlaceAfter, launcherPlace) << "the inventory did not take it";
    EXPECT_EQ(potionSlot, static_cast<int32_t>(kDropClientPotionItem)) << "the bar under the equipment view";
    EXPECT_EQ(cardsPlaceAfter, cardsPlace) << "a drop while the bar's slot hangs at the pointer";
}
