// A try-on in an item shop as a player makes it: the whole client on the local run's server and
// content, its pilot on foot in the sample city, a click on a shop row, the own craft wearing the
// row's weapon or armour while the item store keeps what the pilot owns, and Escape out of the shop
// putting the worn weapons and armour back.
#include "windows/city/SampleCityRun.h"

#include "data/Item.h"
#include "data/ItemStore.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "windows/items/ItemWindows.h"
#include "windows/shops/ShopWindow.h"
#include "world/AttackManager.h"
#include "world/MyGear.h"
#include "world/MyGearEquipment.h"

#include <map>

namespace
{
constexpr int kTryOnShopKind = 0, kTryOnPartsShopKind = 1;
// The sample shop's rows: the pilot's own gun, and a missile launcher he carries unworn.
constexpr uint32_t kTryOnGun = 7001000, kTryOnMissile = 7006000;
// An armour the sample content does not define, and the dye the server says it wears.
constexpr uint32_t kUndefinedArmour = 7002900;
constexpr int32_t kArmourDye = 7010005;

CShopWindow* TryOnShop(int kind = kTryOnShopKind)
{
    CCityWindow* city = dynamic_cast<CCityWindow*>(faces::Window<&ICityWindows::CityWindow>());
    return city ? dynamic_cast<CShopWindow*>(city->GetBuildingWindow(kind)) : nullptr;
}

// The item store as the pilot owns it: each item's number, count, position and worn flag.
std::map<uint64_t, std::vector<int64_t>> OwnedItems()
{
    std::map<uint64_t, std::vector<int64_t>> owned;
    if (!g_pItemStore) return owned;
    for (const CItem* item : g_pItemStore->GetItemsByPosition())
        owned[item->UniqueNumber] = {item->ItemNum, item->CurrentCount, item->ItemWindowIndex, item->Wear};
    return owned;
}

const CItem* WeaponItem(const CAttackManager* weapon)
{
    return weapon ? weapon->GetItem() : nullptr;
}
} // namespace

class ShopTryOnRun : public SampleCityRun
{
protected:
    // A click on the shop's row of the current tab.
    POINT Row(int row) const { return {(screenWidth - 720) / 2 + 560, screenHeight - 413 + 36 * row + 18}; }
};

// Each row clicked puts its weapon on the craft in its own slot: the missile launcher in the empty
// secondary slot, then the gun over the worn gun; the store never changes. Leaving the shop puts
// the worn gun back and drops the try-ons.
TEST_F(ShopTryOnRun, ARowsWeaponIsWornUntilTheShopIsLeft)
{
    // What the craft's weapon slots hold, read while the client runs: the item's number, 0 for none.
    struct WORN_WEAPONS
    {
        uint32_t primary = 0, secondary = 0;
        bool primaryIsTheWornGun = false;
    };
    std::map<uint64_t, std::vector<int64_t>> ownedBefore, ownedTried, ownedAfter;
    const CItem* wornGun = nullptr;
    WORN_WEAPONS missileTried, gunTried, afterLeaving;
    bool previewsCleared = false;
    const auto weapons = [&wornGun]
    {
        const CItem* primary = WeaponItem(g_pMyGear->GetPrimaryAttack());
        const CItem* secondary = WeaponItem(g_pMyGear->GetSecondaryAttack());
        return WORN_WEAPONS{primary ? primary->ItemNum : 0, secondary ? secondary->ItemNum : 0,
                            primary == wornGun};
    };
    std::vector<Step> flow = StartInCity();
    Append(flow, EnterBuilding(kTryOnShopKind));
    Append(flow,
           {Until([](CPictureApplication&)
                  { return TryOnShop() && TryOnShop()->GetTab(TryOnShop()->GetCurrentTab()).size() >= 2; }),
            Frames(2),
            Do(
                [&](CPictureApplication&)
                {
                    ownedBefore = OwnedItems();
                    wornGun = g_pItemStore->GetItemAtPosition(POS_PRIMARY_WEAPON);
                    hands.Click(Row(1));
                }),
            Until(
                [&](CPictureApplication&)
                {
                    if (!CItemWindows::Bound()->GetPreviewItem(POS_SECONDARY_WEAPON)) return false;
                    missileTried = weapons();
                    return true;
                }),
            Frames(2), Do([&](CPictureApplication&) { hands.Click(Row(0)); }),
            Until(
                [&](CPictureApplication&)
                {
                    if (!CItemWindows::Bound()->GetPreviewItem(POS_PRIMARY_WEAPON)) return false;
                    gunTried = weapons();
                    ownedTried = OwnedItems();
                    return true;
                })});
    Append(flow, LeaveBuilding());
    Append(flow, {Frames(2), Do(
                                 [&](CPictureApplication&)
                                 {
                                     afterLeaving = weapons();
                                     previewsCleared =
                                         !CItemWindows::Bound()->GetPreviewItem(POS_PRIMARY_WEAPON) &&
                                         !CItemWindows::Bound()->GetPreviewItem(POS_SECONDARY_WEAPON);
                                     ownedAfter = OwnedItems();
                                 })});
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(missileTried.secondary, kTryOnMissile);
    EXPECT_TRUE(missileTried.primaryIsTheWornGun);
    EXPECT_EQ(gunTried.primary, kTryOnGun);
    EXPECT_FALSE(gunTried.primaryIsTheWornGun) << "the gun tried on, not the one worn";
    // Each try-on puts the craft's other weapon slots back to what the store holds there.
    EXPECT_EQ(gunTried.secondary, 0u);
    EXPECT_EQ(ownedTried, ownedBefore) << "a try-on leaves the store as it was";
    EXPECT_TRUE(afterLeaving.primaryIsTheWornGun) << "the worn gun back on";
    EXPECT_EQ(afterLeaving.secondary, 0u) << "no launcher is worn";
    EXPECT_TRUE(previewsCleared);
    EXPECT_EQ(ownedAfter, ownedBefore);
}

// The parts shop's armour tried on gives the craft its defence; leaving the shop puts the worn
// armour back on, which no weapon's try-on does for it.
TEST_F(ShopTryOnRun, TheWornArmourIsBackOnOnceTheShopIsLeft)
{
    const auto armour = [] { return g_pMyGear->Equipment().m_EquipSlots[POS_DEFENSE]; };
    EQUIP_PARAM_SLOT worn, tried, afterLeaving;
    std::vector<Step> flow = StartInCity();
    Append(flow, EnterBuilding(kTryOnPartsShopKind));
    Append(flow, {Until([](CPictureApplication&)
                        {
                            CShopWindow* shop = TryOnShop(kTryOnPartsShopKind);
                            return shop && !shop->GetTab(shop->GetCurrentTab()).empty();
                        }),
                  Frames(2),
                  Do(
                      [&](CPictureApplication&)
                      {
                          worn = armour();
                          hands.Click(Row(0));
                      }),
                  Until(
                      [&](CPictureApplication&)
                      {
                          if (!CItemWindows::Bound()->GetPreviewItem(POS_DEFENSE)) return false;
                          tried = armour();
                          return true;
                      })});
    Append(flow, LeaveBuilding());
    Append(flow, {Frames(2), Do([&](CPictureApplication&) { afterLeaving = armour(); })});
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(worn.Kind[0], 0) << "the sample armour gives nothing";
    EXPECT_EQ(tried.Kind[0], 2) << "the heavy armour's defence";
    EXPECT_EQ(tried.Value[0], 5.0f);
    EXPECT_EQ(afterLeaving.Kind[0], 0) << "the worn armour back on";
    EXPECT_EQ(afterLeaving.Value[0], 0.0f);
}

// The worn armour's paint comes back when the shop is left, taken from its dye: also for an armour
// whose definition has not arrived, which the craft cannot otherwise dress again.
TEST_F(ShopTryOnRun, TheWornArmoursDyeIsBackOnOnceTheShopIsLeft)
{
    TEST_SERVER_OPTIONS options;
    options.loginFlow = true;
    options.pilotsOnFoot = true;
    options.wornArmour = kUndefinedArmour;
    StartServer(options);
    int32_t dyed = 0, tried = 0, afterLeaving = 0;
    std::vector<Step> flow = StartInCity();
    Append(flow, EnterBuilding(kTryOnPartsShopKind));
    Append(flow, {Until([](CPictureApplication&)
                        {
                            CShopWindow* shop = TryOnShop(kTryOnPartsShopKind);
                            return shop && !shop->GetTab(shop->GetCurrentTab()).empty();
                        }),
                  Do(
                      [&](CPictureApplication&)
                      {
                          const CItem* armour = g_pItemStore->GetItemAtPosition(POS_DEFENSE);
                          ASSERT_NE(armour, nullptr);
                          std::vector<uint8_t> message = orv::ByteWriter()
                                                             .write(uint16_t{T_FC_SHOP_BUY_COLOR_ITEM_OK})
                                                             .write(armour->UniqueNumber)
                                                             .write(kArmourDye)
                                                             .pad(4)
                                                             .release();
                          server->SendPacket(ServerChannel::Field, message);
                      }),
                  Until([](CPictureApplication&) { return g_pMyGear->GetPaintColour() == kArmourDye % 100; }),
                  Do(
                      [&](CPictureApplication&)
                      {
                          dyed = g_pMyGear->GetPaintColour();
                          hands.Click(Row(0));
                      }),
                  Until(
                      [&](CPictureApplication&)
                      {
                          if (!CItemWindows::Bound()->GetPreviewItem(POS_DEFENSE)) return false;
                          tried = g_pMyGear->GetPaintColour();
                          return true;
                      })});
    Append(flow, LeaveBuilding());
    Append(flow, {Frames(2), Do([&](CPictureApplication&) { afterLeaving = g_pMyGear->GetPaintColour(); })});
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(dyed, 5);
    EXPECT_EQ(tried, 1) << "the heavy armour tried on wears its own first paint";
    EXPECT_EQ(afterLeaving, 5) << "the worn armour's dye back on";
}
