// The resupply shop: the missing gauges and bullets, what the sliders buy at what price, and the
// refill requests read back from the test server's log.
#include "ShopFixture.h"

#include "handlers/BattleHandlers.h"
#include "handlers/CharacterStatusHandlers.h"
#include "windows/shops/ResupplyShopWindow.h"
#include "world/MyGearEquipment.h"

namespace
{
using namespace shop_test;
using namespace box_bytes;

constexpr uint32_t kRifle = 8201, kCannon = 8202, kShells = 8203;
constexpr uint8_t kCaliber = 7;

class ResupplyShopTest : public ShopTest
{
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        // Two weapons of one caliber (30 and 100 shots) and its bullets, 50 to a 40-SPI pack.
        std::vector<ITEM_INFO> items = Definitions();
        for (const auto& [number, charging] : {std::pair{kRifle, 30}, std::pair{kCannon, 100}})
        {
            ITEM_INFO weapon = Definition(number, 0, 0xFFFF, 1, 100, 0, "Weapon");
            weapon.Charging = static_cast<uint16_t>(charging);
            weapon.AmmoType = kCaliber;
            weapon.ReqItemNum = kShells;
            items.push_back(weapon);
        }
        ITEM_INFO shells = Definition(kShells, 23, 0xFFFF, 1, 40, 0, "Shells");
        shells.PiecesPerUnit = 50;
        items.push_back(shells);
        dir.writeFile("Res-Tex/omi.tex", COmiWriter().AddBlock(OMI_ITEM_INFO, items).Bytes());
        cache.LoadExisting();
        ASSERT_TRUE(cache.loaded);
        CHARACTER_INFO& own = gear.Pilot().Record();
        own.HP = 1000, own.CurrentHP = 900.0f;
        own.DP = 500, own.CurrentDP = 490.0f;
        own.SP = 10, own.CurrentSP = 8;
        own.EP = 300, own.CurrentEP = 250.0f;
        shop = Enter<CResupplyShopWindow>(9, 10.0f);
        ASSERT_NE(shop, nullptr);
    }
    static LPARAM AllToggle() { return Point(kX0 + 330, kH - 490); }
    static LPARAM CheckBox(int row) { return Point(kX0 + 290, kH - 450 + 36 * row); }
    static LPARAM OkButton() { return Point(kX0 + 350, kH - 205); }
    static Bytes Refill(int32_t kind, int32_t amount) { return Message(T_FC_SHOP_REQUEST_REPAIR, Cat({Le(kind), Le(amount)})); }
    std::vector<int> Sliders() const
    {
        std::vector<int> sliders;
        for (int row = 0; row < RESUPPLY_ROW_COUNT; ++row) sliders.push_back(shop->Row(row).Slider);
        return sliders;
    }
    CResupplyShopWindow* shop = nullptr;
};

TEST_F(ResupplyShopTest, EntryMeasuresWhatIsMissingAndWantsItsList)
{
    EXPECT_EQ(entry, std::vector<Bytes>{Message(T_FC_EVENT_ENTER_BUILDING_OK, Cat({Le(kBuilding), Le(int32_t{1})}))});
    const std::vector<float> expected = {100, 10, 2, 0, 0, 50};
    for (int row = 0; row < RESUPPLY_ROW_COUNT; ++row) EXPECT_EQ(shop->Row(row).Missing, expected[static_cast<size_t>(row)]) << row;

    // A rising energy counts at the value it heads to while the refill arrives, not after a fall.
    gear.Equipment().m_fRegenCap[0] = 960.0f;
    city->UpdateResupplyShop(1);
    EXPECT_EQ(shop->Row(0).Missing, 40.0f);
    city->UpdateResupplyShop(0);
    EXPECT_EQ(shop->Row(0).Missing, 100.0f);

    // A reload answer re-measures the mounted weapons; a premium card doubles the magazine.
    Put(70, kRifle, 0, POS_PRIMARY_WEAPON, 10);
    Put(71, kCannon, 0, POS_SECONDARY_WEAPON, 100);
    city->UpdateResupplyShop(0);
    EXPECT_EQ(shop->Row(3).Missing, 20.0f);
    EXPECT_EQ(shop->Row(4).Missing, 0.0f) << "a full magazine lacks nothing";
    PREMIUM_CARD_INFO card{};
    card.Active = 1;
    app.GetHandlers().CharacterStatus().SetPremiumCardInfo(card);
    city->UpdateResupplyShop(0);
    EXPECT_EQ(shop->Row(3).Missing, 50.0f);
    EXPECT_EQ(shop->Row(4).Missing, 100.0f);
}

TEST_F(ResupplyShopTest, SlidersBuyTheirShareAtTheKindsPriceWithTax)
{
    struct CASE
    {
        int row, slider;
        float chosen;
        int64_t remaining, charge;
    };
    // 10 % tax through the float hundredth, truncated: a whole tenth comes out one short.
    // Bullets are rounded to whole packs of 50 at 40 SPI.
    Put(70, kRifle, 0, POS_PRIMARY_WEAPON, 0);   // 30 missing
    Put(71, kCannon, 0, POS_SECONDARY_WEAPON, 0); // 100 missing
    shop->ComputeRefill(0);
    const CASE cases[] = {
        {0, 67, 100, 0, 549},   // energy, 5 a point
        {0, 33, 49, 51, 269},   // 100 x 33 / 67 truncated
        {1, 67, 10, 0, 32},     // shield, 3 a point
        {2, 67, 2, 0, 439},     // skill points, 200 a point
        {5, 34, 25, 25, 27},    // fuel, 1 a point
        {3, 67, 50, 0, 43},     // 30 missing: one pack
        {4, 67, 100, 0, 87},    // 100 missing: two packs, nothing left
        {4, 20, 50, 50, 43},    // 29 chosen rounds up to a pack
        {0, 0, 0, 100, 0},
    };
    for (const CASE& c : cases)
    {
        shop->Reset();
        // A click on the track puts the knob there.
        if (c.slider > 0) Press(*shop, Point(kX0 + 140 + c.slider, kH - 456 + 36 * c.row + 5));
        ASSERT_EQ(shop->Row(c.row).Slider, c.slider);
        shop->UpdateRows();
        const RESUPPLY_ROW& row = shop->Row(c.row);
        EXPECT_EQ(row.Chosen, c.chosen) << c.row << " at " << c.slider;
        EXPECT_EQ(row.Remaining, c.remaining) << c.row << " at " << c.slider;
        EXPECT_EQ(row.Charge, c.charge) << c.row << " at " << c.slider;
        EXPECT_EQ(shop->GetTotal(), c.charge);
    }
}

TEST_F(ResupplyShopTest, OkSendsOneRefillPerRowWithinTheMoney)
{
    Press(*shop, AllToggle());
    EXPECT_EQ(Sliders(), std::vector<int>(6, RESUPPLY_SLIDER_RANGE));
    shop->UpdateRows();
    // 500 + 30 + 400 + 50 SPI, with 10 % tax each.
    ASSERT_EQ(shop->GetTotal(), 549 + 32 + 439 + 54);

    faces::Items()->SetMoney(shop->GetTotal() - 1);
    Press(*shop, OkButton());
    EXPECT_EQ(Lines(), std::vector<std::string>{"SPI不足,无法补给"});
    EXPECT_TRUE(SentBeforeKeepAlive().empty());
    EXPECT_EQ(Sliders(), std::vector<int>(6, RESUPPLY_SLIDER_RANGE)) << "the choice is kept";

    faces::Items()->SetMoney(shop->GetTotal());
    Press(*shop, OkButton());
    EXPECT_EQ(SentBeforeKeepAlive(), (std::vector<Bytes>{Refill(13, 100), Refill(89, 10), Refill(14, 2), Refill(15, 50)}))
        << "no weapon mounted: the bullet rows send nothing";
    EXPECT_EQ(Sliders(), std::vector<int>(6, 0));
    EXPECT_EQ(shop->IsAllOn(), 0);
}

TEST_F(ResupplyShopTest, CheckBoxesTogglesAndSlidersFollowThePointer)
{
    Press(*shop, CheckBox(1));
    EXPECT_EQ(shop->Row(1).Slider, RESUPPLY_SLIDER_RANGE);
    EXPECT_EQ(shop->Row(1).Full, 1);
    Press(*shop, CheckBox(1));
    EXPECT_EQ(shop->Row(1).Slider, 0);
    EXPECT_EQ(shop->Row(1).Full, 0);

    Press(*shop, AllToggle());
    // Dragging a full row's knob leaves the full refill and the all toggle.
    const int knobY = kH - 456 + 36 * 2 + 5;
    shop->WndProc(WM_LBUTTONDOWN, 0, Point(kX0 + 140 + 67 + 3, knobY));
    shop->WndProc(WM_MOUSEMOVE, 0, Point(kX0 + 190, knobY));
    EXPECT_EQ(shop->Row(2).Slider, 67 - 20);
    EXPECT_EQ(shop->Row(2).Full, 0);
    EXPECT_EQ(shop->IsAllOn(), 0);
    shop->WndProc(WM_MOUSEMOVE, 0, Point(kX0 + 100, knobY));
    EXPECT_EQ(shop->Row(2).Slider, 0) << "left of the track";
    shop->WndProc(WM_LBUTTONUP, 0, Point(kX0 + 100, knobY));
    shop->WndProc(WM_MOUSEMOVE, 0, Point(kX0 + 200, knobY));
    EXPECT_EQ(shop->Row(2).Slider, 0) << "the release ended the drag";

    // Twice the all toggle: every row back to nothing.
    Press(*shop, AllToggle());
    Press(*shop, AllToggle());
    for (int row = 0; row < RESUPPLY_ROW_COUNT; ++row)
    {
        EXPECT_EQ(shop->Row(row).Slider, 0) << row;
        EXPECT_EQ(shop->Row(row).CheckState, 0) << row;
    }
    EXPECT_EQ(shop->WndProc(WM_LBUTTONDOWN, 0, Point(kX0 + 5, kH - 300)), UI_MESSAGE_CONSUMED) << "inside the window";
    EXPECT_EQ(shop->WndProc(WM_LBUTTONDOWN, 0, Point(kX0 + 500, kH - 300)), UI_MESSAGE_NOT_CONSUMED);
}
} // namespace
