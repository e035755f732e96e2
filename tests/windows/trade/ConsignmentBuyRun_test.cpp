// Buying from the consignment shop as a player does it: the whole client on the local run's server
// and content, its pilot on foot in the city, the shop entered from the bar, the weapons tab and a
// row picked with the mouse, the buy button pressed; the request read back from the server's log and
// the bought item arriving in the pilot's item store.
#include "windows/city/SampleCityRun.h"

#include "data/ItemStore.h"
#include "interface/BoxBodyBytes.h"
#include "net/MessageTypes.h"
#include "windows/trade/ConsignmentShopWindow.h"

namespace
{
using namespace box_bytes;

constexpr int kConsignmentKind = 15;
// The sample market's gun, another pilot's, numbered apart from the sample pilots' items.
constexpr uint64_t kMarketGun = (uint64_t{0x4D} << 32) + 1;

CConsignmentShopWindow* ConsignmentShop()
{
    CCityWindow* city = dynamic_cast<CCityWindow*>(faces::Window<&ICityWindows::CityWindow>());
    return city ? dynamic_cast<CConsignmentShopWindow*>(city->GetBuildingWindow(kConsignmentKind)) : nullptr;
}
} // namespace

class ConsignmentBuyRun : public SampleCityRun
{
protected:
    POINT OnScreen(int x, int fromBottom) const { return {(screenWidth - 720) / 2 + x, screenHeight - fromBottom}; }
};

TEST_F(ConsignmentBuyRun, ThePickedRowIsBoughtAndArrivesInTheStore)
{
    bool weaponsListed = false;
    std::vector<Step> flow = StartInCity();
    Append(flow, EnterBuilding(kConsignmentKind));
    Append(flow, {Until([](CPictureApplication&) { return ConsignmentShop() != nullptr; }), Frames(2),
                  // The first tab lists the weapons.
                  Do([this](CPictureApplication&) { hands.Click(OnScreen(272, 415)); }),
                  Until(
                      [&weaponsListed](CPictureApplication&)
                      {
                          CConsignmentShopWindow* shop = ConsignmentShop();
                          weaponsListed = shop->GetListKind() != 0 && shop->GetEntryCount(shop->GetListKind()) > 0;
                          return weaponsListed;
                      }),
                  Frames(2), Do([this](CPictureApplication&) { hands.Click(OnScreen(330, 404 - 18)); }), Frames(2),
                  Do([this](CPictureApplication&) { hands.Click(OnScreen(371, 207)); }),
                  Until([](CPictureApplication&) { return g_pItemStore && g_pItemStore->FindItemByUID(kMarketGun); })});
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(weaponsListed);
    EXPECT_EQ(Bodies(T_FC_AUCTION_BUY_ITEM), std::vector<Bytes>{U32(static_cast<uint32_t>(kMarketGun))});
}
