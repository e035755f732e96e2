// The enchant laboratory in the whole client, as a landed pilot uses it with its own hands: a charm
// with a time limit goes onto the grid only while its time has not started to run, and what the
// grid holds cannot be thrown away while other items can.
#include "windows/items/ItemWholeClient.h"

#include "data/Item.h"
#include "net/MessageTypes.h"
#include "windows/city/CityWindow.h"
#include "windows/trade/LabWindow.h"

#include <cstdio>
#include <cstring>

namespace
{
using namespace item_client;

constexpr uint32_t kLabClientCharm = 7009000;
// Both charms share one item number, so the unique number is what tells them apart in the
// inventory and on the grid.
constexpr uint64_t kLabClientUsedCharm = kAsterItems + 20, kLabClientFreshCharm = kAsterItems + 21;

class LabClient : public ItemWholeClient
{
protected:
    TEST_SERVER_OPTIONS Options() const override
    {
        TEST_SERVER_OPTIONS options;
        options.landingBuilding = 105; // the sample enchant laboratory
        return options;
    }
};

// Looks the window up afresh on each call and gives null until the city screen has a laboratory of
// kind 10. The wait after the landing relies on that null; the later steps use the pointer
// unchecked because that wait has passed.
CLabWindow* LabClientWindow()
{
    auto* city = dynamic_cast<CCityWindow*>(faces::Window<&ICityWindows::CityWindow>());
    return city ? dynamic_cast<CLabWindow*>(city->GetBuildingWindow(10)) : nullptr;
}

// A charm arriving in the inventory, its time in use (the float at record offset 68) and the
// word at offset 56 as given.
std::string LabClientCharmInsert(uint64_t unique, int32_t place, float usedSeconds, int32_t value56)
{
    ITEM_INSTANCE record{};
    record.Kind = 32;
    record.UniqueNumber = unique;
    record.ItemNum = kLabClientCharm;
    record.CurrentCount = 1;
    record.ItemWindowIndex = place;
    record.Value56 = value56;
    std::memcpy(&record.Value68, &usedSeconds, sizeof(float));
    // The message has 8 zero bytes before the item record.
    std::vector<uint8_t> body(8, 0);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    // Only the first ITEM_INSTANCE_WIRE_SIZE bytes of the structure belong to the message.
    body.insert(body.end(), bytes, bytes + ITEM_INSTANCE_WIRE_SIZE);
    std::string hex;
    for (uint8_t byte : body)
    {
        // Two hex digits and the closing zero.
        char pair[3];
        std::snprintf(pair, sizeof(pair), "%02X", byte);
        hex += pair;
    }
    // The line break ends the script step, so the texts of several charms can simply be joined.
    return "send field T_FC_STORE_INSERT_ITEM " + hex + "\n";
}
} // namespace

TEST_F(LabClient, TimedCharmsGoInUnusedAndTheGridsItemsStayOutOfTheTrash)
{
    const int x0 = (1024 - 720) / 2, h = 768;
    const POINT overGrid{x0 + 570, h - 356};
    size_t done = 0;
    // The steps note what they see while the windows are open, and the checks follow once the run
    // has ended. One wrong result therefore does not keep the later steps from running.
    bool usedRefused = false, usedKept = false, freshPlaced = false, cardsKept = false, launcherAsked = false;
    const int result = Play(
        {Until([](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
         Do([&](CPictureApplication&) { hands.DoubleClick({512, 384}); }),
         Until([](CPictureApplication& app) { return FieldSettled(app); }),
         Do([](CPictureApplication&) { LandInTheSampleBuilding(); }),
         Until([](CPictureApplication& app)
               { return app.GetGameState() == GAME_STATE_SHOP && LabClientWindow() && CellOf(kLauncher).x >= 0; }),
         Do([&](CPictureApplication&)
            {
                // The charms are sent only now that the laboratory is open, to places 110 and 111.
                // The first has been in use for 12.5 seconds; the second has 0 seconds and a 7 in
                // the word at offset 56.
                std::string error;
                EXPECT_TRUE(server->AddSteps(LabClientCharmInsert(kLabClientUsedCharm, 110, 12.5f, 0) +
                                                 LabClientCharmInsert(kLabClientFreshCharm, 111, 0.0f, 7),
                                             error))
                    << error;
            }),
         Until([](CPictureApplication&) { return CellOf(kLabClientUsedCharm).x >= 0 && CellOf(kLabClientFreshCharm).x >= 0; }),
         Do([&](CPictureApplication&) { hands.Drag(CellOf(kLabClientUsedCharm), overGrid); }),
         Until([](CPictureApplication&) { return ChatShows("相关道具不能组合") || LabClientWindow()->GetPlacedCount() > 0; }),
         Do([&](CPictureApplication&)
            {
                // The wait before this ends on the refusal line or on a placed item, so a charm
                // taken by mistake fails its check at once instead of running into the time limit.
                usedRefused = ChatShows("相关道具不能组合");
                usedKept = LabClientWindow()->GetPlacedCount() == 0 && CellOf(kLabClientUsedCharm).x >= 0;
                // The fresh charm follows only after the empty grid was noted, since the next wait
                // takes a count of 1 as its arrival.
                hands.Drag(CellOf(kLabClientFreshCharm), overGrid);
            }),
         Until([](CPictureApplication&) { return LabClientWindow()->GetPlacedCount() == 1; }),
         Do([&](CPictureApplication&)
            {
                // The count alone would also fit the used charm, so the item is looked up by its
                // unique number.
                freshPlaced = LabClientWindow()->FindPlacedItem(kLabClientFreshCharm) != nullptr;
                // One card of the stack goes onto the grid and the rest keeps its cell in the
                // inventory, which the trash step drags from.
                hands.Drag(CellOf(kCards), overGrid);
            }),
         Until([](CPictureApplication&) { return LabClientWindow()->GetPlacedCount() == 2; }),
         // The rest of the card stack onto the trash spot: the grid holds one of its cards.
         Do([&](CPictureApplication&) { hands.Drag(CellOf(kCards), InventoryAt(385, 244)); }),
         Until([](CPictureApplication&) { return ChatShows("相同的物品无法丢弃。") || flow_input::Boxes()->HasBox(27); }),
         Do([&](CPictureApplication&)
            {
                // Both halves count: the refusal line has appeared and question 27 has not been
                // opened.
                cardsKept = ChatShows("相同的物品无法丢弃。") && !flow_input::Boxes()->HasBox(27);
                // The launcher was never put on the grid, so the same trash spot must answer with
                // question 26 for it.
                hands.Drag(CellOf(kLauncher), InventoryAt(385, 244));
            }),
         Until([](CPictureApplication&) { return flow_input::Boxes()->HasBox(26) != 0; }),
         Do([&](CPictureApplication&)
            {
                launcherAsked = BoxText(26).find("练习导弹") != std::string::npos;
                // The question is closed without a yes, as the test only wants to know that it was
                // asked for the launcher.
                flow_input::Boxes()->CloseBox(26);
            })},
        done);
    // The number of finished steps tells which wait the run got stuck in.
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(usedRefused) << "a charm whose time runs is refused";
    EXPECT_TRUE(usedKept) << "and stays in the inventory";
    EXPECT_TRUE(freshPlaced) << "a charm not yet used goes onto the grid";
    EXPECT_TRUE(cardsKept) << "cards the grid holds are not thrown away";
    EXPECT_TRUE(launcherAsked) << "an item the grid does not hold may be";
}
