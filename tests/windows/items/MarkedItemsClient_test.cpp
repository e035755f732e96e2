// The items a player marks with Control held beside a building window, in the whole client: in
// the item shop a right click on a marked item asks to sell all the marked ones, a right click on
// an unmarked one drops the marks; at the warehouse a marked item dragged into the inventory asks
// to take all the marked ones back.
#include "ItemWholeClient.h"

#include "faces/GameState.h"
#include "faces/WindowServices.h"
#include "windows/city/CityWindow.h"
#include "windows/city/WarehouseWindow.h"

namespace
{
using namespace item_client;

constexpr int kMarkedSaleBox = 98, kMarkedRetrieveBox = 100, kRetrieveCountBox = 49;

class MarkedItemsClient : public ItemWholeClient
{
protected:
    TEST_SERVER_OPTIONS Options() const override
    {
        TEST_SERVER_OPTIONS options;
        options.landingBuilding = Building();
        return options;
    }
    virtual uint32_t Building() const { return 101; } // the sample item shop
    // The steps of a landed pilot at the building, once its item windows show the launcher.
    std::vector<Step> Landed(int kind)
    {
        return {Until([](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
                Do([this](CPictureApplication&) { hands.DoubleClick({512, 384}); }),
                Until([](CPictureApplication& app) { return FieldSettled(app); }),
                Do([](CPictureApplication&) { LandInTheSampleBuilding(); }),
                Until([kind](CPictureApplication& app)
                      {
                          const ICityWindows* city = faces::City();
                          return app.GetGameState() == GAME_STATE_SHOP && city && city->GetOpenBuildingKind() == kind &&
                                 CellOf(kLauncher).x >= 0;
                      })};
    }
    // Control held for one click.
    void MarkAt(POINT at)
    {
        hands.Hold("Left Ctrl");
        hands.Click(at);
        hands.Release("Left Ctrl");
    }
    // A step that waits for the box, or gives up after a second of frames.
    static Step BoxOrGiveUp(int type)
    {
        return [type, left = 30](CPictureApplication&) mutable { return flow_input::Boxes()->HasBox(type) || --left <= 0; };
    }
};

class MarkedWarehouseClient : public MarkedItemsClient
{
protected:
    uint32_t Building() const override { return 102; } // the sample warehouse
};
} // namespace

TEST_F(MarkedItemsClient, ARightClickOnAMarkedItemAsksToSellAllMarkedOnes)
{
    size_t done = 0;
    bool saleAsked = false, marksDropped = false;
    const int result = Play(Then(Landed(0), {Do([&](CPictureApplication&) { MarkAt(CellOf(kCards)); }),
                                             Until([](CPictureApplication&) { return AppGetPendingItemCount() == 1; }),
                                             Do([&](CPictureApplication&) { hands.RightClick(CellOf(kCards)); }),
                                             BoxOrGiveUp(kMarkedSaleBox),
                                             Do([&](CPictureApplication&)
                                                {
                                                    saleAsked = flow_input::Boxes()->HasBox(kMarkedSaleBox) != 0;
                                                    flow_input::Boxes()->CloseBox(kMarkedSaleBox);
                                                    hands.RightClick(CellOf(kLauncher));
                                                }),
                                             Frames(3),
                                             Do([&](CPictureApplication&) { marksDropped = AppGetPendingItemCount() == 0; })}),
                            done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(saleAsked) << "the question for all marked items";
    EXPECT_TRUE(marksDropped) << "an unmarked item's right click drops the marks";
}

TEST_F(MarkedWarehouseClient, AMarkedItemDraggedIntoTheInventoryAsksToTakeAllMarkedOnesBack)
{
    // The server numbers the warehouse's items from 0x1000 above the inventory's: launcher, cards.
    constexpr uint64_t kStoredCards = kAsterItems + 0x1000 + 2;
    const int x0 = (1024 - 720) / 2, h = 768;
    const auto storedCell = []
    {
        auto* city = dynamic_cast<CCityWindow*>(faces::Window<&ICityWindows::CityWindow>());
        const CWarehouseWindow* warehouse = city ? city->GetWarehouseWindow() : nullptr;
        for (size_t i = 0; warehouse && i < warehouse->GetItemCount(); ++i)
            if (warehouse->GetItem(i)->UniqueNumber == kStoredCards)
                return POINT{x0 + 457 + 32 * static_cast<int>(i % 7) + 15, h - 396 + 32 * static_cast<int>(i / 7) + 15};
        return POINT{-1, -1};
    };
    size_t done = 0;
    bool retrieveAsked = false, countAsked = true;
    const int result =
        Play(Then(Landed(13), {Until([&](CPictureApplication&) { return storedCell().x >= 0; }),
                               Do([&](CPictureApplication&) { MarkAt(storedCell()); }),
                               Until([](CPictureApplication&) { return AppGetDrawQueueCount() == 1; }),
                               Do([&](CPictureApplication&)
                                  { hands.Drag(storedCell(), flow_input::FreeInventoryCell(*flow_input::Items())); }),
                               BoxOrGiveUp(kMarkedRetrieveBox),
                               Do([&](CPictureApplication&)
                                  {
                                      retrieveAsked = flow_input::Boxes()->HasBox(kMarkedRetrieveBox) != 0;
                                      countAsked = flow_input::Boxes()->HasBox(kRetrieveCountBox) != 0;
                                      for (int box : {kMarkedRetrieveBox, kRetrieveCountBox}) flow_input::Boxes()->CloseBox(box);
                                  })}),
             done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(retrieveAsked) << "the question for all marked items";
    EXPECT_FALSE(countAsked) << "not the count of the one dragged";
}
