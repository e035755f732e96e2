// The item window's data and actions against the scripted test server: the slot records it builds
// from the item store, the throw-away, item use by kind and function code, and equipment moves,
// each request read back byte for byte from the server.
#include "ItemWindowFixture.h"

#include "net/MessageTypes.h"
#include "windows/items/InventoryWindow.h"
#include "windows/items/ItemWindow.h"

#include <gtest/gtest.h>

#include <tuple>

namespace
{
using namespace item_test;

class ItemWindowActions : public ItemWindowTest
{
protected:
    void SetUp() override
    {
        ItemWindowTest::SetUp();
        items.InitDeviceObjects();
    }
    void TearDown() override
    {
        items.DeleteDeviceObjects();
        ItemWindowTest::TearDown();
    }
    // The request with the own client index in front and the unique number at offset 8.
    static ItemBytes IndexedBody(uint16_t type, uint64_t unique, size_t size)
    {
        ItemBytes body = ItemCat({ItemLe(type), ItemLe(uint16_t{0x0A0B}), ItemBytes(6, 0), ItemLe(unique)});
        body.resize(2 + size, 0);
        return body;
    }
    static ItemBytes UniqueBody(uint16_t type, uint64_t unique, size_t size)
    {
        ItemBytes body = ItemCat({ItemLe(type), ItemLe(unique)});
        body.resize(2 + size, 0);
        return body;
    }
    static ItemBytes ChangePosition(uint64_t moved, int32_t from, uint64_t target, int32_t to)
    {
        return ItemCat({ItemLe(T_FC_ITEM_CHANGE_WINDOW_POSITION), ItemLe(uint32_t{0x11223344}), ItemBytes(4, 0), ItemLe(moved), ItemLe(from),
                    ItemBytes(4, 0), ItemLe(target), ItemLe(to), ItemBytes(4, 0)});
    }
    void PickUp(uint64_t unique)
    {
        ITEM_SLOT slot{};
        slot.pItem = store.FindItemByUID(unique);
        items.PickUpItem(&slot, nullptr);
    }

    CItemWindow items;
};

TEST_F(ItemWindowActions, RebuildPlacesItemsByPageAndReportsBadCounts)
{
    items.RebuildInventory();
    for (int i = 0; i < INVENTORY_SLOT_COUNT; ++i) EXPECT_EQ(items.GetInventorySlot(i), nullptr);
    for (int i = 0; i < EQUIP_SLOT_COUNT; ++i) EXPECT_EQ(items.GetEquipSlot(i), nullptr);
    EXPECT_EQ(items.GetInventoryRowCount(), 0);

    Put(1, kItemGun, 0, 2, 1);            // worn: the equipment view
    Put(2, kItemArmour, 16, 100, 1);      // first cell
    Put(3, kItemCard, 21, 159, 4);        // last cell of the first page
    Put(4, kItemCard, 21, 160, 4);        // next page
    Put(5, kItemCard, 21, 101, 0);        // an empty stack: no slot
    Put(6, kItemCard, 21, 102, -1);       // a broken stack: no slot and a line
    Put(7, kItemIngot, 19, 103, 1);
    Put(8, kItemArmour, 16, 104, -1);     // not countable: shown, and a line
    CItem& wornLate = Put(9, kItemMissile, 9, 120, 1);
    wornLate.Wear = 1;                // worn but placed in the inventory: nowhere
    CItem& wornOdd = Put(10, kItemMissile, 9, 50, 1); // worn at a place without a slot: nowhere
    (void)wornOdd;
    items.RebuildInventory();

    ASSERT_NE(items.GetEquipSlot(2), nullptr);
    EXPECT_STREQ(items.GetEquipSlot(2)->ItemName, "练习机枪");
    EXPECT_STREQ(items.GetEquipSlot(2)->IconName, "07001000");
    struct CELL
    {
        int index;
        uint64_t unique; // 0: empty
    };
    for (const CELL cell : {CELL{0, 2}, CELL{59, 3}, CELL{1, 0}, CELL{2, 0}, CELL{3, 7}, CELL{4, 8}, CELL{20, 0}})
    {
        SCOPED_TRACE(cell.index);
        const ITEM_SLOT* slot = items.GetInventorySlot(cell.index);
        EXPECT_EQ(slot ? slot->pItem->UniqueNumber : 0, cell.unique);
    }
    EXPECT_EQ(items.GetInventorySlot(60), nullptr);
    EXPECT_EQ(items.GetEquippedCount(), 1);
    EXPECT_EQ(items.GetInventoryRowCount(), 1) << "ten items, one with a slot of the craft";
    EXPECT_EQ(Lines(), (std::vector<std::string>{"DB ERROR : item(7003000) count = -1",
                                                 "DB ERROR : item(7002000) count = -1"}));
    EXPECT_EQ(items.IsItemShown(kItemIngot), 1);
    EXPECT_EQ(items.IsItemShown(kItemEngine), 0);
}

// The rebuild after a store change lets go of a picked item the store deleted, and keeps one it holds.
TEST_F(ItemWindowActions, ARebuildLetsGoOfAPickedItemTheStoreDeleted)
{
    Put(1, kItemArmour, 16, 100, 1);
    Put(2, kItemMissile, 9, 101, 1);
    for (const auto& [picked, deleted, kept] : {std::tuple{1, 2, true}, std::tuple{1, 1, false}})
    {
        PickUp(picked);
        store.DeleteItem(deleted);
        items.RebuildInventory();
        EXPECT_EQ(items.GetPickedInventoryItem() != nullptr, kept) << "picked " << picked << ", deleted " << deleted;
        items.PickUpItem(nullptr, nullptr);
    }
}

TEST_F(ItemWindowActions, ThrowAwaySendsOnlyWhatTheStackHolds)
{
    CItem& stack = Put(0x0000000500000007, kItemCard, 21, 100, 3);
    items.SetPopupState(&stack);
    items.ThrowAwayItem(5);
    EXPECT_EQ(items.GetPendingThrowUID(), 0u) << "cleared even when nothing is sent";
    items.ThrowAwayItem(1);
    EXPECT_TRUE(Flush().empty()) << "nothing pending, nothing sent";

    items.SetPopupState(&stack);
    items.ThrowAwayItem(3);
    EXPECT_EQ(Flush(), (std::vector<ItemBytes>{ItemCat({ItemLe(T_FC_ITEM_THROW_AWAY_ITEM), ItemLe(uint16_t{0x0A0B}), ItemBytes(6, 0),
                                                ItemLe(uint64_t{0x0000000500000007}), ItemLe(int32_t{3}), ItemBytes(4, 0)})}));

    items.SetPopupState(&stack);
    store.DeleteItem(0x0000000500000007);
    items.ThrowAwayItem(1);
    EXPECT_TRUE(Flush().empty());
    EXPECT_EQ(Lines().back(), "没有相关道具");
    EXPECT_EQ(items.GetPendingThrowUID(), 0u);
}

TEST_F(ItemWindowActions, UseSendsTheRequestOfTheKindAndFunctionCode)
{
    struct USE_CASE
    {
        uint32_t number;
        uint8_t kind;
        ItemBytes expected; // empty: nothing sent
    };
    const uint64_t u = 0x0000000200000003;
    const USE_CASE cases[] = {
        {kItemPotion, 18, IndexedBody(T_FC_ITEM_USE_ENERGY, u, 24)},
        {kItemReturnCard, 18, IndexedBody(T_FC_ITEM_USE_ENERGY, u, 24)},
        {kItemUseCard, 20, IndexedBody(T_FC_ITEM_USE_ITEM, u, 272)},
        {kItemSummonCard, 20, UniqueBody(T_FC_ITEM_USE_CARDITEM_GUILDSUMMON, u, 32)},
        {kItemRestoreCard, 20, UniqueBody(T_FC_ITEM_USE_CARDITEM_RESTORE, u, 32)},
        {kItemMonsterCard, 20, UniqueBody(T_FC_ITEM_USE_CARDITEM_MONSTERSUMMON, u, 8)},
        {kItemBuff, 33, UniqueBody(T_FC_ITEM_USE_INFLUENCE_BUFF, u, 8)},
        {kItemEvent, 34, UniqueBody(T_FC_ITEM_USE_INFLUENCE_GAMEEVENT, u, 8)},
        {kItemBox, 35, UniqueBody(T_FC_ITEM_USE_RANDOMBOX, u, 8)},
        {kItemSupport, 37, IndexedBody(T_FC_ITEM_USE_SKILL_SUPPORT_ITEM, u, 272)},
        {kItemCard, 21, {}},  // enchant cards are for the laboratory
        {kItemIngot, 19, {}}, // not usable: a line
        {kItemStatReset, 18, {}}, // asks which stat first
        {7999999, 20, {}},    // a card without a definition
        {7999998, 18, {}},    // energy without a definition: a diagnostic line
    };
    for (const USE_CASE& c : cases)
    {
        SCOPED_TRACE(c.number);
        CItem& item = Put(u, c.number, c.kind, 100, 2);
        items.UseItem(&item);
        store.DeleteItem(u);
        const std::vector<ItemBytes> sent = Flush();
        if (c.expected.empty())
            EXPECT_TRUE(sent.empty());
        else
            EXPECT_EQ(sent, std::vector<ItemBytes>{c.expected});
    }
    EXPECT_EQ(Lines(), std::vector<std::string>{"道具[矿石]无法使用"});
    EXPECT_TRUE(SawDebugLine("energy item 7999998 has no definition"));
    EXPECT_EQ(FaceCallCount(TakeFaceCallTexts(), "IMessageBoxes::AddChoice(护盾, 2)"), 1) << "the stat box's choices";
}

TEST_F(ItemWindowActions, MovesCheckPositionAndStatsBeforeSendingTheChange)
{
    // The pilot's 25 defence holds 10 of the worn armour; the engine asks for 20.
    Put(1, kItemArmour, 16, 5, 1);
    Put(2, kItemBareArmour, 16, 100, 1);
    Put(3, kItemGun, 0, 101, 1);
    Put(4, kItemEngine, 17, 6, 1);
    Put(5, kItemArmour, 16, 102, 1);
    items.RebuildInventory();

    PickUp(3);
    items.MoveItem(4);
    EXPECT_TRUE(Flush().empty()) << "a gun is not worn at the heavy weapon's place";
    items.PickUpItem(nullptr, nullptr);

    PickUp(2);
    items.MoveItem(5);
    EXPECT_TRUE(Flush().empty()) << "without the armour's 10 defence the engine's 20 are not met";
    EXPECT_EQ(Lines().back(), "因属性点限制不能解除相关道具");
    items.PickUpItem(nullptr, nullptr);

    PickUp(5);
    items.MoveItem(5);
    PickUp(3);
    items.MoveItem(2);
    EXPECT_EQ(Flush(), (std::vector<ItemBytes>{ChangePosition(5, 102, 1, 5)}))
        << "an armour for an armour; the pointer still held it, so the gun went nowhere";
    items.PickUpItem(nullptr, nullptr);
    PickUp(3);
    items.MoveItem(2);
    EXPECT_EQ(Flush(), (std::vector<ItemBytes>{ChangePosition(3, 101, 0, 2)})) << "to an empty slot";

    // Taking the armour off breaks the engine's requirement; the engine itself always comes off.
    const size_t lines = Lines().size();
    items.UnequipToInventory(store.FindItemByUID(1));
    items.UnequipToInventory(store.FindItemByUID(4));
    EXPECT_EQ(Flush(), (std::vector<ItemBytes>{ChangePosition(4, 6, 0, 105)}));
    EXPECT_EQ(Lines().size(), lines + 1);
}

TEST_F(ItemWindowActions, StatBonusesTouchOnlyTheSixStats)
{
    GEAR_STAT stats{10, 10, 10, 10, 10, 10};
    CItemWindow::AddStatBonus(stats, 2, 5.9f);
    CItemWindow::SubtractStatBonus(stats, 6, 3.5f);
    CItemWindow::AddStatBonus(stats, 7, 100.0f);
    CItemWindow::AddStatBonus(stats, 0, 100.0f);
    EXPECT_EQ(stats.DefensePart, 15) << "truncated toward zero";
    EXPECT_EQ(stats.DodgePart, 6);
    EXPECT_EQ(stats.AttackPart + stats.FuelPart + stats.SoulPart + stats.ShieldPart, 40);
}

TEST_F(ItemWindowActions, SubWindowsOpenWhereTheyWereAndStackByTheirLastClick)
{
    const POINT inventoryAt{0, 241}, equipAt{429, 241};
    items.ShowItemWindows(&inventoryAt, &equipAt, 1, 0);
    ASSERT_TRUE(items.IsInventoryOpen() && items.IsEquipOpen());
    EXPECT_EQ(FaceCallCount(TakeFaceCallTexts(), "IHudWindows::RaiseBlock"), 2);

    items.BringSubWindowToFront(SUBWINDOW_EQUIP);
    EXPECT_EQ(items.GetStackingOrder(), (std::deque<int>{1, 0}));
    items.BringSubWindowToFront(SUBWINDOW_EQUIP);
    EXPECT_EQ(items.GetStackingOrder(), (std::deque<int>{1, 0}));

    // Closing remembers the places: the hot key's places give way to them.
    const POINT moved{100, 120};
    items.ShowItemWindows(&moved, &moved, 0, 0);
    items.ShowItemWindows(nullptr, nullptr, 1, 0);
    EXPECT_FALSE(items.IsInventoryOpen() || items.IsEquipOpen());
    items.ShowItemWindows(&inventoryAt, &equipAt, 1, 0);
    POINT equip{};
    items.GetEquipWindowPosition(equip);
    EXPECT_EQ(equip.x, 100);
    EXPECT_EQ(items.GetInventoryWindow()->GetPosition().y, 120);
    ITEM_POPUP_POSITIONS saved;
    items.GetPopupPositions(saved);
    EXPECT_EQ(saved.InventoryRemembered, 1);
    EXPECT_EQ(saved.FieldEquipWanted, 1);

    // A building open, the item shop of kind 0 too: the equipment view is toggled at the building's place.
    SetFaceAnswer("ICityWindows::GetOpenBuildingKind", 0);
    items.ToggleEquipWindow();
    EXPECT_FALSE(items.IsEquipOpen());
    items.ToggleEquipWindow();
    items.GetEquipWindowPosition(equip);
    EXPECT_EQ(equip.x, 100) << "the place it had when it was closed";
    items.BringSubWindowToFront(SUBWINDOW_INVENTORY);
    EXPECT_EQ(items.GetStackingOrder(), (std::deque<int>{1, 0})) << "unchanged while a building is open";
}
} // namespace
