// The owner's personal shop beside the real item windows of the city screen: the item information
// a row shows goes before the row's item is freed, when the shop closes and when a deal empties the
// row, both while the pointer rests on the row.
#include "windows/shops/ShopFixture.h"

#include "platform/Messages.h"
#include "windows/bazaar/BazaarOwnerWindow.h"
#include "windows/items/ItemWindow.h"
#include "windows/items/ItemWindows.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>

namespace
{
using namespace box_bytes;

constexpr uint16_t kSellerIndex = 0x0321;
constexpr int32_t kWantedEntry = 31;

class BazaarOwnerBesideItems : public shop_test::ShopTest
{
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        OTHER_GEAR_RECORD record{};
        record.ClientIndex = kSellerIndex;
        record.Forward[2] = 1;
        record.Up[1] = 1;
        std::memcpy(record.CharacterName, "Seller", 6);
        uint32_t low = 0, high = 0;
        world.m_OtherGears[kSellerIndex] = new COtherGear(reinterpret_cast<const uint8_t*>(&record), low, high);
    }

    CScene world;
};

TEST_F(BazaarOwnerBesideItems, ARowsItemInformationGoesWithTheRowUnderTheStillPointer)
{
    IItemInfoWindow* info = CItemWindows::Bound()->GetItemInfoWindow(0);
    ASSERT_NE(info, nullptr);
    const std::pair<const char*, std::function<void(CBazaarOwnerWindow&)>> ends[] = {
        {"the shop's skill ends", [](CBazaarOwnerWindow& shop) { shop.DeleteDeviceObjects(); }},
        {"a seller fills the wanted count",
         [](CBazaarOwnerWindow& shop)
         {
             shop.OnBuySellItemOK(
                 Cat({Le(kSellerIndex), Bytes(2, 0), Le(kWantedEntry), Bytes(8, 0), Le(int32_t{1}), Bytes(4, 0)}));
             EXPECT_EQ(shop.GetRows().size(), 1u) << "only the empty row left";
         }},
    };
    for (const auto& [end, run] : ends)
    {
        SCOPED_TRACE(end);
        CBazaarOwnerWindow shop(BAZAAR_TYPE_BUY);
        shop.InitDeviceObjects();
        shop.SetBuyRowItem(static_cast<int32_t>(shop_test::kAmmo), 23);
        shop.OnBuyPutItemOK(Cat({Le(shop_test::kAmmo), Le(kWantedEntry)}));
        shop.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(kX0 + 455, kH - 390)); // over the first row's icon
        ASSERT_EQ(info->IsVisible(), 1);
        ASSERT_EQ(info->GetItem(), shop.GetRows()[0].Item.get());

        run(shop);
        EXPECT_EQ(info->IsVisible(), 0);
        EXPECT_EQ(info->GetItem(), nullptr) << "the freed row item is not kept";
        shop.DeleteDeviceObjects();
    }
}

// An inventory item dropped on the sell list becomes a row and the item information leaves the
// screen; a throw-away that a question box still asks about stays pending.
TEST_F(BazaarOwnerBesideItems, AnItemDroppedOnTheListHidesTheItemInformationButNotAPendingThrowAway)
{
    constexpr uint32_t kListable = 8040;
    ITEM_INFO listable = shop_test::Definition(kListable, 0, 0xFFFF, 1, 100, 0, "Listable");
    listable.Flags = 0x2000;
    g_pInfoCache->PutItemInfo(std::span(reinterpret_cast<const uint8_t*>(&listable), sizeof(listable)));
    IItemInfoWindow* info = CItemWindows::Bound()->GetItemInfoWindow(0);
    auto* items = dynamic_cast<CItemWindow*>(faces::Window<&IItemWindows::ItemWindow>());
    ASSERT_NE(info, nullptr);
    ASSERT_NE(items, nullptr);
    const auto drop = [&](CBazaarOwnerWindow& shop, CItem& item)
    {
        ITEM_SLOT slot;
        slot.pItem = &item;
        items->PickUpItem(&slot, nullptr);
        shop.WndProc(WM_LBUTTONUP, 0, OnList());
    };
    Put(77, kListable, 0, POS_INVENTORY_START);
    CItem& second = Put(78, kListable, 0, POS_INVENTORY_START + 1);
    CItem& thrown = Put(79, shop_test::kOldGun, 0, POS_INVENTORY_START + 2);
    CBazaarOwnerWindow shop(BAZAAR_TYPE_SELL);
    shop.InitDeviceObjects();
    drop(shop, *store.FindItemByUID(77));
    ASSERT_EQ(shop.GetRows().size(), 1u);
    shop.SelectRow(0);
    shop.Row(0).Price = 10;
    shop.SendPutItem();
    shop.OnSellPutItemOK(Le(uint64_t{77}));
    shop.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(kX0 + 455, kH - 390)); // over the row's icon
    ASSERT_EQ(info->IsVisible(), 1);
    items->SetPopupState(&thrown); // the throw-away's question is open

    drop(shop, second);
    EXPECT_EQ(shop.GetRows().size(), 2u);
    EXPECT_EQ(info->IsVisible(), 0) << "the item information stayed";
    EXPECT_EQ(items->GetPickedItem(), nullptr);
    EXPECT_EQ(items->GetPendingThrowUID(), 79u) << "the question's answer has nothing to throw away";
    shop.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(kX0 + 455, kH - 390));
    EXPECT_EQ(info->IsVisible(), 1) << "the row's information shows again";
    shop.DeleteDeviceObjects();
}
} // namespace
