// Entering and leaving buildings: where the item windows open beside each building window, and the
// laboratories' quantity box that every building entry resets and every refresh of the city's
// building buttons lets go.
#include "ShopFixture.h"

#include "windows/items/EquipWindow.h"
#include "windows/items/InventoryWindow.h"
#include "windows/items/ItemWindow.h"
#include "windows/shops/ShopWindow.h"
#include "windows/trade/LabWindow.h"

namespace
{
using namespace shop_test;

class BuildingEntryTest : public ShopTest
{
protected:
    void TearDown() override
    {
        city->BuildingCommand(2);
        ShopTest::TearDown();
    }
    CItemWindow* Items() { return dynamic_cast<CItemWindow*>(faces::Window<&IItemWindows::ItemWindow>()); }
    // Enters a building of its own number (the city keeps a building's first record by number).
    CUIWindow* EnterKind(uint8_t kind)
    {
        city->EnterBuilding(BuildingBody(kBuilding + kind, kind, "building"));
        TakeSent(1);
        return city->GetBuildingWindow(kind);
    }
    static bool At(POINT p, int x, int y) { return p.x == x && p.y == y; }
};

TEST_F(BuildingEntryTest, TheItemWindowsOpenUnderTheShopsAndStayWhereTheyWereForOtherBuildings)
{
    CItemWindow* items = Items();
    ASSERT_NE(items, nullptr);
    ASSERT_NE(items->GetInventoryWindow(), nullptr);
    ASSERT_NE(items->GetEquipWindow(), nullptr);
    // The pilot left the item windows somewhere else.
    const POINT leftInventory{5, 6}, leftEquip{300, 7};
    items->ShowItemWindows(&leftInventory, &leftEquip, 0, 0);
    items->ShowBothAtCurrentPosition(0);

    // The shops place the inventory under them, and the equipment view above it until a building was
    // left with the view somewhere: the building layout keeps where it stood then.
    const POINT placedInventory{kX0, kH - 455}, placedEquip{kX0 + 426, kH - 730};
    struct Case
    {
        uint8_t kind;
        bool placed;
        POINT equip;
    };
    for (const Case c : {Case{4, true, placedEquip}, Case{9, false, leftEquip}, Case{17, true, leftEquip},
                         Case{14, false, leftEquip}})
    {
        SCOPED_TRACE(static_cast<int>(c.kind));
        if (!c.placed)
        {
            items->ShowItemWindows(&leftInventory, &leftEquip, 0, 0);
            items->ShowBothAtCurrentPosition(0);
        }
        ASSERT_NE(EnterKind(c.kind), nullptr);
        EXPECT_TRUE(items->IsInventoryOpen());
        EXPECT_TRUE(items->IsEquipOpen());
        const POINT inventory = items->GetInventoryWindow()->GetPosition();
        const POINT equip = items->GetEquipWindow()->GetPosition();
        const POINT wantedInventory = c.placed ? placedInventory : leftInventory;
        EXPECT_TRUE(At(inventory, wantedInventory.x, wantedInventory.y)) << inventory.x << "," << inventory.y;
        EXPECT_TRUE(At(equip, c.equip.x, c.equip.y)) << equip.x << "," << equip.y;
        city->BuildingCommand(2);
        EXPECT_FALSE(items->IsInventoryOpen()) << "leaving closes them";
    }
}

TEST_F(BuildingEntryTest, EveryEntryResetsTheLaboratoryQuantityAndARefreshLetsItsBoxGo)
{
    auto* lab = dynamic_cast<CLabWindow*>(EnterKind(CITY_BUILDING_MIXING_LAB));
    ASSERT_NE(lab, nullptr);
    lab->Render(); // places the quantity box
    const LPARAM box = Point(kX0 + 520, kH - 255);
    lab->WndProc(WM_LBUTTONDOWN, 0, box);
    ASSERT_TRUE(lab->IsQuantityBoxActive());
    lab->SetQuantityText("7");

    city->RefreshBuildingButtons();
    EXPECT_FALSE(lab->IsQuantityBoxActive());
    EXPECT_EQ(lab->Quantity(), 7) << "a refresh keeps what was typed";

    lab->WndProc(WM_LBUTTONDOWN, 0, box);
    ASSERT_TRUE(lab->IsQuantityBoxActive());
    city->BuildingCommand(2);
    ASSERT_NE(EnterKind(4), nullptr);
    EXPECT_FALSE(lab->IsQuantityBoxActive());
    EXPECT_EQ(lab->Quantity(), 1) << "another building's entry starts the quantity at 1";
}
} // namespace
