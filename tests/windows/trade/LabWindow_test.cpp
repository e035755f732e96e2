// The laboratories against the scripted test server's log: items placed on the grid leave the item
// store and come back, the enchant request sorts them into its fields, the mixing request carries
// every stack and the quantity, and the mixing cost comes from the recipe that matches.
#include "windows/items/ItemWindowFixture.h"

#include "data/InfoCache.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "windows/trade/LabWindow.h"

#include <gtest/gtest.h>

namespace
{
using namespace item_test;

constexpr uint32_t kLabGamble = 7200000, kLabGuard = 7200100, kLabFullGuard = 7200200;

// A building record that is zero except for the kind at offset 44, where 10 makes the enchant
// laboratory and 11 the mixing one.
std::array<uint8_t, 1100> LabBuilding(uint8_t kind)
{
    std::array<uint8_t, 1100> building{};
    building[44] = kind;
    return building;
}

class LabTest : public ItemWindowTest
{
protected:
    void SetUp() override
    {
        ItemWindowTest::SetUp();
        std::vector<ITEM_INFO> items = ItemSampleDefinitions();
        items.push_back(ItemDefinition(kLabGamble, 27, 99, 0, "赌博卡"));
        items.push_back(ItemDefinition(kLabGuard, 28, 99, 0, "保护卡"));
        // It has the same kind, 28, as the plain guard. Only the 192 and the value 1.0 set it
        // apart, and the test of refused combinations rests on that difference.
        ITEM_INFO fullGuard = ItemDefinition(kLabFullGuard, 28, 99, 192, "完全保护卡");
        fullGuard.ParamValue[0] = 1.0f;
        items.push_back(fullGuard);
        MIXING_INFO recipe{};
        // One mix takes 1 ingot and 2 cards and costs 150. The cost tests place the cards first,
        // against the order given here.
        recipe.Price = 150;
        recipe.Source[0] = {static_cast<int32_t>(kItemIngot), 1};
        recipe.Source[1] = {static_cast<int32_t>(kItemCard), 2};
        recipe.SourceCount = 2;
        cache.Load(COmiWriter().AddBlock(OMI_ITEM_INFO, items).AddBlock(OMI_MIXING_INFO, std::vector<MIXING_INFO>{recipe}));
        ASSERT_TRUE(cache.loaded);
        // Less than the 250 the enchant test sets as its cost, so the line about the fee appears
        // there.
        fakes.items.SetMoney(100);
        for (CLabWindow* lab : {&enchant, &mixing}) lab->InitDeviceObjects();
        TakeFaceCalls();
    }
    void TearDown() override
    {
        // The windows let go of their device objects while the fixture they were set up in still
        // stands.
        for (CLabWindow* lab : {&enchant, &mixing}) lab->DeleteDeviceObjects();
        ItemWindowTest::TearDown();
    }
    // -1 stands for an item the store no longer has, which keeps it apart from a stack with a
    // count of 0.
    int32_t StoreCount(uint64_t unique) const
    {
        const CItem* item = store.FindItemByUID(unique);
        return item ? item->CurrentCount : -1;
    }
    // A stack dropped and its count box answered.
    void PlaceStack(CLabWindow& lab, uint64_t unique, int32_t count)
    {
        // The drop makes the stack the held item, PutItem answers with the count, and the held
        // item is then cleared for the next drop. The stack must be in the store, as the pointer
        // is used unchecked.
        lab.DropItem(*store.FindItemByUID(unique));
        lab.PutItem(count);
        lab.ClearHeldItem();
    }
    CLabWindow enchant{LabBuilding(10)};
    CLabWindow mixing{LabBuilding(11)};
};

TEST_F(LabTest, AnEnchantSortsItsItemsIntoTheFieldsAndTheResultGoesBackToTheStore)
{
    Put(1, kItemCard, 21, 100, 3);
    CItem& gun = Put(2, kItemGun, 0, 101);
    gun.AddEnchant(kItemCard);
    gun.Value68 = 12.5f;
    Put(3, kLabFullGuard, 28, 102, 2);
    enchant.DropItem(*store.FindItemByUID(1));
    enchant.DropItem(*store.FindItemByUID(1)); // placed already: the same card once
    enchant.DropItem(*store.FindItemByUID(2));
    enchant.DropItem(*store.FindItemByUID(3));
    EXPECT_EQ(enchant.GetPlacedCount(), 3u);
    EXPECT_EQ(StoreCount(1), 2) << "one card of the stack lies on the grid";
    EXPECT_EQ(StoreCount(2), -1) << "the gun left the store";
    enchant.SetEnchantCost(250);
    EXPECT_EQ(enchant.GetCostText(), "250");
    EXPECT_EQ(Lines(), std::vector<std::string>{"需要手续费."}) << "100 SPI are short of the cost";

    // Command 0 sends the request and moves the three items from the grid to the pending ones,
    // where they wait for the server.
    enchant.RunCommand(0);
    EXPECT_EQ(enchant.GetPlacedCount(), 0u);
    EXPECT_EQ(enchant.GetPendingCount(), 3u);
    orv::ByteWriter use;
    // The fields go by the kind of item and not by the order of the drops: the card, the gun, an
    // empty third field and the guard.
    use.write(uint16_t{T_FC_ITEM_USE_ENCHANT}).write(uint64_t{1}).write(uint64_t{2}).write(uint64_t{0}).write(uint64_t{3});
    // The cost was asked for once, so the second drop of the same card sent nothing.
    EXPECT_EQ(Flush(), (std::vector<ItemBytes>{ItemCat({ItemLe(uint16_t{T_FC_INFO_GET_ENCHANT_COST}), ItemLe(kItemCard)}),
                                               use.release()}));

    // The server uses up the card and the guard and enchants the gun.
    enchant.RemoveItem(1);
    enchant.RemoveItem(3);
    // With the card and the guard removed only the gun is pending, and that is when the result
    // shows.
    EXPECT_TRUE(enchant.IsResultShown());
    // The message names the gun and the card's item number; the gun had one enchantment before, so
    // it now has 2.
    enchant.UpdateItem(ItemCat({ItemLe(uint64_t{2}), ItemLe(int32_t{0}), ItemLe(int32_t{kItemCard})}));
    EXPECT_EQ(enchant.GetTargetItem()->GetEnchantCount(), 2);
    TakeFaceCalls();
    enchant.RunCommand(2);
    ASSERT_NE(store.FindItemByUID(2), nullptr);
    EXPECT_EQ(store.FindItemByUID(2)->GetEnchantCount(), 2) << "its own enchantment and the one the server gave it";
    // A way back through a whole number would leave 12 here.
    EXPECT_FLOAT_EQ(store.FindItemByUID(2)->Value68, 12.5f) << "its time in use to the fraction";
    EXPECT_GE(store.FindItemByUID(2)->ItemWindowIndex, POS_INVENTORY_START);
    EXPECT_EQ(FaceCallCount(TakeFaceCallNames(), "IItemWindow::RefreshInventory"), 1)
        << "the inventory shows its last page, where the items came back";
    EXPECT_EQ(StoreCount(1), 2);
    EXPECT_FALSE(enchant.IsResultShown());
}

TEST_F(LabTest, AWrongEnchantCombinationIsRefusedAndEverythingReturns)
{
    struct CASE
    {
        // A card number of 0 means that no card is dropped in this case.
        uint32_t card, guard;
        bool refused;
    };
    // A gamble card with a guard without the full protection, and a request without a card.
    for (const CASE& c : {CASE{kLabGamble, kLabGuard, true}, CASE{0, kLabGuard, true}, CASE{kLabGamble, kLabFullGuard, false}})
    {
        // Each case puts its items under the same three numbers, so what the case before left in
        // the store has to go first.
        for (uint64_t unique : {uint64_t{1}, uint64_t{2}, uint64_t{3}}) store.DeleteItem(unique);
        const size_t linesBefore = Lines().size();
        Put(2, kItemGun, 0, 101);
        if (c.card) Put(1, c.card, 27, 100, 1);
        Put(3, c.guard, 28, 102, 1);
        for (uint64_t unique : {uint64_t{1}, uint64_t{2}, uint64_t{3}})
            if (CItem* item = store.FindItemByUID(unique)) enchant.DropItem(*item);
        enchant.RunCommand(0);
        const std::vector<std::string> lines = Lines();
        // The size is compared first, so back() is not called on an empty log and a line from an
        // earlier case does not count as this one's refusal.
        EXPECT_EQ(lines.size() > linesBefore && lines.back() == "道具组合错误.", c.refused) << c.card << " " << c.guard;
        EXPECT_EQ(store.FindItemByUID(2) != nullptr, c.refused) << "the gun is back when refused";
        EXPECT_EQ(enchant.GetPlacedCount(), 0u);
        // The accepted case leaves its items pending; this brings them back.
        enchant.ReturnItems();
    }
}

TEST_F(LabTest, AReleaseOnAButtonActsWhereverThePressWasAndIsPassedOn)
{
    const int x0 = (1024 - 720) / 2, h = 768;
    const LPARAM action = MAKELPARAM(x0 + 608, h - 207), cancel = MAKELPARAM(x0 + 645, h - 207);
    Put(1, kItemIngot, 19, 100, 5);
    PlaceStack(mixing, 1, 2);
    EXPECT_EQ(mixing.WndProc(WM_LBUTTONUP, 0, action), UI_MESSAGE_NOT_CONSUMED);
    EXPECT_EQ(mixing.GetPendingCount(), 1u) << "the action button sent the mix without a press on it";
    // The same stack now waits in two pending entries, one of 2 ingots and one of 1.
    PlaceStack(mixing, 1, 1);
    mixing.WndProc(WM_LBUTTONUP, 0, action);
    EXPECT_EQ(mixing.GetPendingCount(), 2u) << "a second mix keeps the ingots the first still waits with";
    mixing.WndProc(WM_LBUTTONDOWN, 0, cancel);
    EXPECT_EQ(mixing.WndProc(WM_LBUTTONUP, 0, cancel), UI_MESSAGE_NOT_CONSUMED);
    EXPECT_EQ(mixing.GetPendingCount(), 0u);
    // 2 ingots were still in the store, and 2 and 1 came back from the two mixes.
    EXPECT_EQ(StoreCount(1), 5) << "the cancel button gave every ingot back";
}

TEST_F(LabTest, MixingSendsEveryStackWithTheQuantityAndStopsAtEightItems)
{
    Put(1, kItemCard, 21, 100, 10);
    Put(2, kItemIngot, 19, 101, 5);
    PlaceStack(mixing, 1, 4);
    PlaceStack(mixing, 1, 2); // the same stack again: its count grows
    PlaceStack(mixing, 2, 9); // more than the stack holds: nothing placed
    PlaceStack(mixing, 2, 3);
    ASSERT_EQ(mixing.GetPlacedCount(), 2u);
    EXPECT_EQ(mixing.GetPlacedItem(0)->CurrentCount, 6);
    EXPECT_EQ(StoreCount(1), 4);
    EXPECT_EQ(StoreCount(2), 2);
    // Ten guns are offered with two stacks already on the grid, so six find room.
    for (uint64_t unique = 10; unique < 20; ++unique)
    {
        Put(unique, kItemGun, 0, static_cast<int32_t>(100 + unique));
        mixing.DropItem(*store.FindItemByUID(unique));
    }
    EXPECT_EQ(mixing.GetPlacedCount(), static_cast<size_t>(LAB_MIX_ITEMS)) << "a ninth item is ignored";
    mixing.SetQuantityText("12345");
    mixing.RunCommand(0);
    const std::vector<ItemBytes> sent = Flush();
    // Both drops of the card stack asked for its cost, unlike in the enchant laboratory, where the
    // second drop is ignored.
    ASSERT_EQ(sent.size(), 3u) << "the cost of the cards asked for twice, then the mix";
    EXPECT_EQ(sent[0], ItemCat({ItemLe(uint16_t{T_FC_INFO_GET_ENCHANT_COST}), ItemLe(kItemCard)}));
    orv::ByteReader reader(sent[2]);
    EXPECT_EQ(reader.read<uint16_t>(), T_FC_ITEM_MIX_ITEMS);
    EXPECT_EQ(reader.read<int32_t>(), LAB_MIX_ITEMS);
    // The typed 12345 is cut to the limit.
    EXPECT_EQ(reader.read<int32_t>(), LAB_MAX_QUANTITY) << "the quantity counts up to 9999";
    EXPECT_EQ(reader.read<uint64_t>(), 1u);
    EXPECT_EQ(reader.read<int32_t>(), 6);
    EXPECT_EQ(reader.read<int32_t>(), 0);
    EXPECT_EQ(reader.read<uint64_t>(), 2u);
    EXPECT_EQ(reader.read<int32_t>(), 3);
    // Type, stack count and quantity, then 16 bytes for each of eight stacks: 2 + 8 + 128 = 138.
    EXPECT_EQ(sent[2].size(), 2u + 8u + 16u * LAB_MIX_ITEMS);

    // The server's answer fails: everything returns at fresh places.
    mixing.ReturnItems();
    // The 6 placed cards join the 4 that stayed, and 3 ingots join the other 2.
    EXPECT_EQ(StoreCount(1), 10);
    EXPECT_EQ(StoreCount(2), 5);
    EXPECT_EQ(mixing.GetPendingCount(), 0u);
}

TEST_F(LabTest, TheMixingCostComesFromTheRecipeOfTheSamePairsInAnyOrder)
{
    Put(1, kItemCard, 21, 100, 10);
    Put(2, kItemIngot, 19, 101, 5);
    Put(3, kItemPotion, 18, 102, 5);
    struct CASE
    {
        const char* quantity;
        const char* cost;
    };
    // Set before the stacks are placed, because placing them already works out the cost checked
    // below.
    mixing.SetQuantityText("2");
    PlaceStack(mixing, 1, 4);
    PlaceStack(mixing, 2, 2);
    // Divided by the quantity of 2, the 4 cards and 2 ingots give 2 and 1, the recipe's own
    // counts, and the price is 2 * 150.
    EXPECT_EQ(mixing.GetCostText(), "300") << "two mixes of 150";
    for (const CASE& c : {CASE{"0", "300"}, CASE{"", "300"}, CASE{"4", "300"}})
    {
        // 4 cards and 2 ingots: one mix of (2, 1) per quantity 2; quantity 4 asks for (1, 0), which no recipe has.
        mixing.SetQuantityText(c.quantity);
        mixing.UpdateMixCost();
        EXPECT_EQ(mixing.GetCostText(), c.cost) << "quantity '" << c.quantity << "'";
    }
    PlaceStack(mixing, 3, 1);
    // At this quantity the cards and ingots matched before, so the potion alone keeps the recipe
    // from fitting.
    mixing.SetQuantityText("2");
    mixing.UpdateMixCost();
    EXPECT_EQ(mixing.GetCostText(), "300") << "a third pair matches no recipe: the text stays";
}
} // namespace
