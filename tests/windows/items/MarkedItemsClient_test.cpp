// The items a player marks with Control held beside a building window, in the whole client: in
// the item shop a right click on a marked item asks to sell all the marked ones, a right click on
// an unmarked one drops the marks; at the warehouse a marked item dragged into the inventory asks
// to take all the marked ones back.
#include "ItemWholeClient.h"

#include "data/ItemStore.h"
#include "faces/GameState.h"
#include "faces/WindowServices.h"
#include "net/ErrorCodes.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "windows/city/CityWindow.h"
#include "windows/city/WarehouseWindow.h"
#include "windows/items/ItemWindows.h"

namespace
{
using namespace item_client;

constexpr int kMarkedSaleBox = 98, kMarkedDepositBox = 99, kMarkedRetrieveBox = 100, kRetrieveCountBox = 49;
constexpr uint64_t kCoins = kAsterItems + 8;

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

// Four inventory items marked at the warehouse and one of them dragged: three icons stacked 5 pixels
// apart follow the pointer over the marks. The warehouse's button-up clears them, even where it
// leaves the item at the pointer; a click on the warehouse then asks to deposit all marked items,
// and the question's OK sends the first. When the queues are emptied (the server's full
// warehouse) the icons leave the item still dragged.
TEST_F(MarkedWarehouseClient, MarkedItemsDraggedTogetherShowTheirIconsUntilTheButtonUpOrTheQueuesReset)
{
    const POINT pointer{900, 120}; // over the city's sky, clear of every window
    const POINT emptyStoreCell{(1024 - 720) / 2 + 457 + 3 * 32 + 15, 768 - 396 + 2 * 32 + 15};
    const auto family = [] { return CItemWindows::Bound(); };
    const auto holding = [&] { return family() && family()->GetPickedItem() != nullptr; };
    // The corner that only the third icon, 10 pixels down and right of the pointer, covers; and
    // the first icon's, at the pointer.
    const RECT third{pointer.x + 34, pointer.y + 34, pointer.x + 41, pointer.y + 41};
    const RECT first{pointer.x + 2, pointer.y + 2, pointer.x + 9, pointer.y + 9};
    FRAME_PICTURE plain, stacked, reset;
    RECT launcherCell{};
    size_t iconsWhileDragged = 0, iconsAfterButtonUp = 9, iconsAfterReset = 9, marksAtQuestion = 0;
    bool heldAfterButtonUp = false, depositAsked = false, firstDeposited = false, heldAfterReset = false;
    std::vector<Step> steps = Landed(13);
    Append(steps, {Do([&](CPictureApplication&)
                      {
                          FreezeGameTime();
                          hands.MoveTo(pointer);
                          const POINT cell = CellOf(kLauncher);
                          launcherCell = {cell.x - 12, cell.y - 12, cell.x + 12, cell.y + 12};
                      }),
                   Frames(3)});
    Append(steps, SnapInto(plain));
    Append(steps, {Do([&](CPictureApplication&)
                      {
                          for (uint64_t item : {kCards, kLauncher, kCoins, kPotions}) MarkAt(CellOf(item));
                      }),
                   Until([](CPictureApplication&) { return AppGetPendingItemCount() == 4; }),
                   Do([&](CPictureApplication&)
                      {
                          hands.HoldButton(CellOf(kCards));
                          hands.MoveTo(pointer);
                      }),
                   Until([&](CPictureApplication&) { return holding(); }), Frames(2),
                   Do([&](CPictureApplication&) { iconsWhileDragged = family()->GetDragIconCount(); })});
    Append(steps, SnapInto(stacked));
    Append(steps, {Do([&](CPictureApplication&) { hands.ReleaseButton(pointer); }), Frames(3),
                   Do([&](CPictureApplication&)
                      {
                          iconsAfterButtonUp = family()->GetDragIconCount();
                          heldAfterButtonUp = holding();
                          hands.Click(emptyStoreCell);
                      }),
                   BoxOrGiveUp(kMarkedDepositBox),
                   Do([&](CPictureApplication&)
                      {
                          depositAsked = flow_input::Boxes()->HasBox(kMarkedDepositBox) != 0;
                          marksAtQuestion = AppGetPendingItemCount();
                          hands.Click(BoxButton(kMarkedDepositBox));
                      }),
                   Within(60, [&](CPictureApplication&) { return !Bodies(T_FC_STORE_MOVE_ITEM).empty(); }, firstDeposited),
                   // The rest stay marked: a marked one dragged takes them along again.
                   Do([&](CPictureApplication&)
                      {
                          hands.HoldButton(CellOf(kLauncher));
                          hands.MoveTo(pointer);
                      }),
                   Until([&](CPictureApplication&) { return holding() && family()->GetDragIconCount() > 0; }),
                   Do([&](CPictureApplication&)
                      {
                          std::vector<uint8_t> error = orv::ByteWriter()
                                                           .write(uint16_t{T_ERROR})
                                                           .write(uint16_t{T_FC_STORE_MOVE_ITEM})
                                                           .write(ERR_PROTOCOL_STORE_FULL_ITEM)
                                                           .pad(16)
                                                           .release();
                          server->SendPacket(ServerChannel::Field, error);
                      }),
                   Until([](CPictureApplication&) { return AppGetPendingItemCount() == 0; }), Frames(2),
                   Do([&](CPictureApplication&)
                      {
                          iconsAfterReset = family()->GetDragIconCount();
                          heldAfterReset = holding();
                      })});
    Append(steps, SnapInto(reset));
    size_t done = 0;
    const int result = Play(steps, done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(iconsWhileDragged, 3u) << "at most three icons";
    EXPECT_GT(ChangedShare(plain, stacked, first), 0.5) << "the first icon at the pointer";
    EXPECT_GT(ChangedShare(plain, stacked, third), 0.5) << "the third 10 pixels behind it";
    EXPECT_GT(ChangedShare(plain, stacked, launcherCell), 0.5) << "the marks over the marked items";
    EXPECT_EQ(iconsAfterButtonUp, 0u) << "the warehouse's button-up clears the drag";
    EXPECT_TRUE(heldAfterButtonUp) << "away from the warehouse the item stays at the pointer";
    EXPECT_TRUE(depositAsked);
    EXPECT_EQ(marksAtQuestion, 4u) << "the drop keeps the marks for the question";
    EXPECT_TRUE(firstDeposited) << "whose OK deposits the marked items";
    EXPECT_EQ(iconsAfterReset, 0u) << "the reset clears the icons";
    EXPECT_TRUE(heldAfterReset) << "not the dragged item";
    EXPECT_LT(ChangedShare(plain, reset, third), 0.1) << "which alone follows the pointer";
}

// Three items marked at the warehouse, one of them dragged onto it, and the question's OK: each goes
// out once the server
// answered the one before with the deposit's price, until all three are stored.
TEST_F(MarkedWarehouseClient, EveryMarkedItemIsDepositedAfterTheAnswerToTheOneBefore)
{
    static constexpr uint64_t kMarked[] = {kCards, kLauncher, kPotions};
    const POINT emptyStoreCell{(1024 - 720) / 2 + 457 + 3 * 32 + 15, 768 - 396 + 2 * 32 + 15};
    const auto allStored = []
    {
        for (uint64_t item : kMarked)
            if (g_pItemStore->FindItemByUID(item)) return false;
        return true;
    };
    size_t done = 0;
    std::vector<Step> steps = Landed(13);
    Append(steps, {Do([this](CPictureApplication&) { FreezeGameTime(); }),
                   Do([&](CPictureApplication&)
                      {
                          for (uint64_t item : kMarked) MarkAt(CellOf(item));
                      }),
                   Until([](CPictureApplication&) { return AppGetPendingItemCount() == 3; }),
                   Do([&](CPictureApplication&) { hands.Drag(CellOf(kCards), emptyStoreCell); }),
                   BoxOrGiveUp(kMarkedDepositBox),
                   Do([&](CPictureApplication&) { hands.Click(BoxButton(kMarkedDepositBox)); }),
                   Until([&](CPictureApplication&) { return allStored() && GetAppRequestEnable(); })});
    const int result = Play(steps, done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    const std::vector<std::vector<uint8_t>> moves = Bodies(T_FC_STORE_MOVE_ITEM);
    ASSERT_EQ(moves.size(), 3u) << "one move for each marked item";
    for (size_t i = 0; i < moves.size(); ++i)
    {
        orv::ByteReader move(moves[i].data(), moves[i].size());
        EXPECT_EQ(move.read<uint64_t>(), kMarked[i]) << "in the order they were marked";
    }
}
