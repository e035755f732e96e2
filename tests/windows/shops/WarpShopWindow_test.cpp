// The warp shop: the destinations a pilot may be sent to, their prices, and the warp asked for
// once the money and the engine allow it, read back from the test server's log.
#include "ShopFixture.h"

#include "handlers/CityInfoHandlers.h"
#include "windows/shops/WarpShopWindow.h"

namespace
{
using namespace shop_test;
using namespace box_bytes;

// SetUp puts the pilot on 3001 as well. Map 3005 gets no MAP_INFO record there, so its target
// tests what happens when no definition is found: it stays in the list.
constexpr uint16_t kOwnMap = 3001, kNationMap = 3002, kOtherNationMap = 3003, kQuestMap = 3004, kUnknownMap = 3005;

class WarpShopTest : public ShopTest
{
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        // Map values at offset 46 tell the nations apart; offset 76 names a required quest.
        std::vector<MAP_INFO> maps;
        // With the pilot's InfluenceType of 2, the value 1500 is let through and 2500 is not.
        // Quest 7 is one the pilot has not finished, while 0 asks for none.
        for (const auto& [number, value, quest] : {std::tuple{kOwnMap, uint16_t{0}, int32_t{0}},
                                                   std::tuple{kNationMap, uint16_t{1500}, int32_t{0}},
                                                   std::tuple{kOtherNationMap, uint16_t{2500}, int32_t{0}},
                                                   std::tuple{kQuestMap, uint16_t{0}, int32_t{7}}})
        {
            MAP_INFO map{};
            map.MapNum = number;
            // Both fields are written by byte offset, so this set-up depends on the layout of
            // MAP_INFO: a field added before offset 46 or 76 would put the values in the wrong
            // place without a compile error.
            std::memcpy(reinterpret_cast<uint8_t*>(&map) + 46, &value, sizeof(value));
            std::memcpy(reinterpret_cast<uint8_t*>(&map) + 76, &quest, sizeof(quest));
            maps.push_back(map);
        }
        dir.writeFile("Res-Tex/omi.tex",
                      COmiWriter().AddBlock(OMI_ITEM_INFO, Definitions()).AddBlock(OMI_MAP_INFO, maps).Bytes());
        cache.LoadExisting();
        ASSERT_TRUE(cache.loaded);
        // The record is filled before Enter because entering already sends the map and channel:
        // the first message expected in entry carries 3001 and 2.
        gear.Pilot().Record().InfluenceType = 2;
        gear.Pilot().Record().MapIndex = 3001;
        gear.Pilot().Record().ChannelIndex = 2;
        warp = Enter<CWarpShopWindow>(5, 10.0f, 2);
        ASSERT_NE(warp, nullptr);
    }
    // Packs a target into the raw bytes that AddTarget takes. The struct starts zeroed, and
    // snprintf cuts a long name so that it still ends in a zero.
    static Bytes Target(uint16_t map, int32_t index, const char* name, int32_t fee)
    {
        SHOP_WARP_TARGET target{};
        target.MapIndex = map;
        target.TargetIndex = index;
        std::snprintf(target.TargetName, sizeof(target.TargetName), "%s", name);
        target.Fee = fee;
        Bytes bytes(sizeof(target));
        std::memcpy(bytes.data(), &target, sizeof(target));
        return bytes;
    }
    // What the destination-list answer's handler hands the window.
    void List(std::initializer_list<Bytes> targets)
    {
        warp->ClearTargets();
        for (const Bytes& target : targets) warp->AddTarget(target);
        warp->EndTargets();
    }
    CWarpShopWindow* warp = nullptr;
};

TEST_F(WarpShopTest, OnlyReachableDestinationsAreListedAtTheirTaxedPrice)
{
    EXPECT_EQ(entry, (std::vector<Bytes>{Message(T_FC_EVENT_GET_SHOP_WARP_TARGET_MAP_LIST, Cat({Le(kOwnMap), Le(uint16_t{2})})),
                                         Message(T_FC_EVENT_ENTER_BUILDING_OK, Cat({Le(kBuilding), Le(int32_t{0})}))}));
    List({Target(kOwnMap, 1, "A", 100), Target(kNationMap, 2, "B", 100), Target(kOtherNationMap, 3, "C", 100),
          Target(kQuestMap, 4, "D", 100), Target(kUnknownMap, 5, "E", 100)});
    std::vector<uint16_t> maps;
    for (const SHOP_WARP_TARGET& target : warp->GetTargets()) maps.push_back(target.MapIndex);
    ASSERT_EQ(maps, (std::vector<uint16_t>{kOwnMap, kNationMap, kUnknownMap}))
        << "not the other nation's map, not one behind an unfinished quest";
    EXPECT_EQ(warp->ShownPrice(warp->GetTargets()[0]), 109) << "100 and a tax of 10 % cut below 10";
    // The flag is set after the list was filled and the price still drops to 0, so ShownPrice has
    // to read the pilot's Race at each call.
    gear.Pilot().Record().Race |= 0x10;
    EXPECT_EQ(warp->ShownPrice(warp->GetTargets()[0]), 0) << "the account type that warps free";
}

TEST_F(WarpShopTest, TheWarpIsAskedForOnceMoneyAndEngineAllowIt)
{
    // The two rows differ in map, index and fee, so the limit of 100 below and the 3002 and 12 in
    // the last message can come from the second row alone.
    List({Target(kOwnMap, 11, "A", 500), Target(kNationMap, 12, "B", 100)});
    warp->RequestWarp(0);
    EXPECT_TRUE(SentBeforeKeepAlive().empty()) << "no destination chosen";

    const LPARAM secondRow = Point(kX0 + 100, kH - 328 + 17 + 8);
    warp->WndProc(WM_LBUTTONDOWN, 0, secondRow);
    warp->WndProc(WM_LBUTTONUP, 0, secondRow);
    // Money is checked before the engine. With 99 the fee of 100 is not covered and the first line
    // appears; with exactly 100 the call gets as far as the engine and logs the second. The shown
    // price would include the tax, yet 100 is enough.
    faces::Items()->SetMoney(99);
    warp->RequestWarp(0);
    faces::Items()->SetMoney(100);
    warp->RequestWarp(0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"传送所需的SPI不足", "没有引擎无法出击"})) << "the tax is not checked";
    EXPECT_TRUE(SentBeforeKeepAlive().empty());

    // With this item in place the engine check passes, so from here on an empty send log can be
    // blamed on the mouse handling.
    Put(90, kWing, 17, 6);
    const LPARAM warpButton = Point(kX0 + 150, kH - 210);
    warp->WndProc(WM_LBUTTONDOWN, 0, warpButton);
    warp->WndProc(WM_MOUSEMOVE, 0, Point(kX0 + 190, kH - 210));
    warp->WndProc(WM_MOUSEMOVE, 0, warpButton);
    warp->WndProc(WM_LBUTTONUP, 0, warpButton);
    EXPECT_TRUE(SentBeforeKeepAlive().empty()) << "the press left the button and came back";
    warp->WndProc(WM_LBUTTONDOWN, 0, warpButton);
    warp->WndProc(WM_LBUTTONUP, 0, warpButton);
    // A full click leaves the building and asks for the warp state, in that order. The warp itself
    // is not sent yet.
    EXPECT_EQ(SentBeforeKeepAlive(), (std::vector<Bytes>{Message(T_FC_EVENT_LEAVE_BUILDING, Le(kBuilding)),
                                                         Message(T_FC_CITY_CHECK_WARP_STATE)}));
    // The answer sets off the real request. Its two zero bytes after the 16-bit map put the 32-bit
    // target index at offset 4.
    app.GetHandlers().CityInfo().FieldSocketCityCheckWarpStateOK(Le(uint16_t{0}));
    EXPECT_EQ(SentBeforeKeepAlive(),
              std::vector<Bytes>{Message(T_FC_EVENT_REQUEST_SHOP_WARP, Cat({Le(kNationMap), Bytes(2, 0), Le(int32_t{12})}))});
}
} // namespace
