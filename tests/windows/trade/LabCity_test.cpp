// The two laboratories in the city screen with the server's item messages: an item the server
// deletes while a laboratory holds it is gone from both, and never comes back to the inventory.
#include "windows/shops/ShopFixture.h"

#include "handlers/ItemStoreHandlers.h"
#include "windows/trade/LabWindow.h"

namespace
{
using namespace shop_test;
using box_bytes::Cat;
using box_bytes::Le;

class LabCityTest : public ShopTest
{
protected:
    CLabWindow* EnterLab(int32_t number, uint8_t kind)
    {
        city->EnterBuilding(BuildingBody(number, kind, "lab"));
        TakeSent(1);
        return dynamic_cast<CLabWindow*>(city->GetBuildingWindow(kind));
    }
};

TEST_F(LabCityTest, AnItemTheServerDeletesFromTheMixingLaboratoryNeverComesBack)
{
    // Both laboratories exist; the pilot mixes in the second.
    ASSERT_NE(EnterLab(60, CITY_BUILDING_LABORATORY), nullptr);
    CLabWindow* lab = EnterLab(61, CITY_BUILDING_MIXING_LAB);
    ASSERT_NE(lab, nullptr);
    for (const bool sent : {true, false})
    {
        SCOPED_TRACE(sent ? "waiting for the answer" : "on the grid");
        const uint64_t unique = sent ? 900 : 901;
        Put(unique, kOldGun, 0, POS_INVENTORY_START);
        lab->DropItem(*store.FindItemByUID(unique));
        ASSERT_EQ(lab->GetPlacedCount(), 1u);
        if (sent) lab->RunCommand(0);
        app.GetHandlers().ItemStore().FieldSocketStoreDeleteItem(Cat({Le(unique), Le(uint8_t{0}), Bytes(7, 0)}));
        EXPECT_EQ(lab->GetPlacedCount() + lab->GetPendingCount(), 0u);
        lab->RunCommand(sent ? 2 : 1);
        EXPECT_EQ(store.FindItemByUID(unique), nullptr) << "the destroyed gun stays gone";
        SetAppRequestEnable(true);
    }
}
} // namespace
