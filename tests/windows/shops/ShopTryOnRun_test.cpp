// A try-on in an item shop as a player makes it: the whole client on the local run's server and
// content, its pilot on foot in the sample city, a click on a shop row, the own craft wearing the
// row's weapon while the item store keeps what the pilot owns, and Escape out of the shop putting
// the worn weapons back.
#include "windows/city/SampleCityRun.h"

#include "data/Item.h"
#include "data/ItemStore.h"
#include "windows/hud/GameMain.h"
#include "windows/shops/ShopWindow.h"
#include "world/AttackManager.h"
#include "world/MyGear.h"

#include <map>

namespace
{
constexpr int kTryOnShopKind = 0;
// The sample shop's rows: the pilot's own gun, and a missile launcher he carries unworn.
constexpr uint32_t kTryOnGun = 7001000, kTryOnMissile = 7006000;

CShopWindow* TryOnShop()
{
    CCityWindow* city = dynamic_cast<CCityWindow*>(faces::Window<&ICityWindows::CityWindow>());
    return city ? dynamic_cast<CShopWindow*>(city->GetBuildingWindow(kTryOnShopKind)) : nullptr;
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

const CItem* WeaponItem(const std::unique_ptr<CAttackManager>& weapon)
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
    std::map<uint64_t, std::vector<int64_t>> ownedBefore, ownedTried, ownedAfter;
    const CItem *primaryTried = nullptr, *secondaryTried = nullptr, *secondaryWithGun = nullptr,
                *primaryAfter = nullptr, *secondaryAfter = nullptr, *wornGun = nullptr;
    bool previewsCleared = false;
    std::vector<Step> flow = StartInCity();
    Append(flow, EnterBuilding(kTryOnShopKind));
    Append(flow,
           {Until([](CPictureApplication&) { return TryOnShop() && TryOnShop()->GetTab(TryOnShop()->GetCurrentTab()).size() >= 2; }),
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
                    if (!g_pGameMain->GetPreviewItem(POS_SECONDARY_WEAPON)) return false;
                    secondaryTried = WeaponItem(g_pMyGear->m_pSecondaryAttack);
                    return true;
                }),
            Frames(2), Do([&](CPictureApplication&) { hands.Click(Row(0)); }),
            Until(
                [&](CPictureApplication&)
                {
                    if (!g_pGameMain->GetPreviewItem(POS_PRIMARY_WEAPON)) return false;
                    primaryTried = WeaponItem(g_pMyGear->m_pPrimaryAttack);
                    secondaryWithGun = WeaponItem(g_pMyGear->m_pSecondaryAttack);
                    ownedTried = OwnedItems();
                    return true;
                })});
    Append(flow, LeaveBuilding());
    Append(flow, {Frames(2), Do(
                                 [&](CPictureApplication&)
                                 {
                                     primaryAfter = WeaponItem(g_pMyGear->m_pPrimaryAttack);
                                     secondaryAfter = WeaponItem(g_pMyGear->m_pSecondaryAttack);
                                     previewsCleared = !g_pGameMain->GetPreviewItem(POS_PRIMARY_WEAPON) &&
                                                       !g_pGameMain->GetPreviewItem(POS_SECONDARY_WEAPON);
                                     ownedAfter = OwnedItems();
                                 })});
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    ASSERT_NE(primaryTried, nullptr);
    ASSERT_NE(secondaryTried, nullptr);
    EXPECT_EQ(primaryTried->ItemNum, kTryOnGun);
    EXPECT_NE(primaryTried, wornGun) << "the gun tried on, not the one worn";
    EXPECT_EQ(secondaryTried->ItemNum, kTryOnMissile);
    // Each try-on puts the craft's other weapon slots back to what the store holds there.
    EXPECT_EQ(secondaryWithGun, nullptr);
    EXPECT_EQ(ownedTried, ownedBefore) << "a try-on leaves the store as it was";
    EXPECT_EQ(primaryAfter, wornGun) << "the worn gun back on";
    EXPECT_EQ(secondaryAfter, nullptr) << "no launcher is worn";
    EXPECT_TRUE(previewsCleared);
    EXPECT_EQ(ownedAfter, ownedBefore);
}
