// The item window in the whole client, out in the open country where items with a use delay wait
// for it: a double click on a repair potion sends its use 5 seconds of game time later, an item
// whose name fills its whole field is named by that field alone, and the inventory's close button
// leaves the equipment view open; a drop no window takes clears the tooltips of the drag, and a
// change of the side panels turns the equipment view's craft preview back to its start.
#include "ItemWholeClient.h"

#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "net/MessageTypes.h"
#include "platform/Clock.h"
#include "windows/hud/GameMain.h"
#include "windows/items/ItemWindows.h"
#include "windows/items/EquipWindow.h"
#include "windows/items/InventoryWindow.h"

#include <cstdio>
#include <cstring>

namespace
{
using namespace item_client;

class ItemUseClient : public ItemWholeClient
{
protected:
    TEST_SERVER_OPTIONS Options() const override
    {
        TEST_SERVER_OPTIONS options;
        options.pilotsMap = kOutskirtsMap;
        return options;
    }
};

// A definition as the field server sends it, in the script's hex.
std::string ItemUseClientHex(const ITEM_INFO& info)
{
    std::string hex;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&info);
    for (size_t i = 0; i < ITEM_INFO_SENT_SIZE; ++i)
    {
        char pair[3];
        std::snprintf(pair, sizeof(pair), "%02X", bytes[i]);
        hex += pair;
    }
    return hex;
}
} // namespace

TEST_F(ItemUseClient, ADelayedPotionIsUsedAfterItsDelayAndNamesStayInTheirField)
{
    size_t done = 0;
    DWORD queuedAt = 0, sentAt = 0;
    std::string throwQuestion;
    bool inventoryClosed = false, equipmentOpen = false;
    const std::string longName(43, 'A');
    const std::vector<Step> steps = Then(
        IntoTheFieldWithTheItemsOpen(),
        {Do([&](CPictureApplication&) { hands.DoubleClick(CellOf(kPotions)); }),
         Until(
             [&](CPictureApplication&)
             {
                 return (CItemWindows::Bound() && CItemWindows::Bound()->GetItemUseQueueLength() == 1) ||
                        !Bodies(T_FC_ITEM_USE_ENERGY).empty();
             }),
         Do([&](CPictureApplication&) { queuedAt = timeGetTime(); }),
         Until([&](CPictureApplication&) { return CItemWindows::Bound()->GetItemUseQueueLength() == 0; }),
         Do([&](CPictureApplication&) { sentAt = timeGetTime(); }),
         Until([&](CPictureApplication&) { return !Bodies(T_FC_ITEM_USE_ENERGY).empty(); }),
         // The launcher's definition comes again with a name that fills its 43 bytes, followed
         // by fields that hold no zero byte.
         Do(
             [&](CPictureApplication&)
             {
                 ITEM_INFO launcher = *g_pInfoCache->GetItemInfo(kClientLauncherItem);
                 std::memcpy(launcher.ItemName, longName.data(), sizeof(launcher.ItemName));
                 launcher.AbilityMin = 3.14159f;
                 launcher.AbilityMax = 3.14159f;
                 std::string error;
                 EXPECT_TRUE(server->AddSteps(
                     "send field T_FC_INFO_GET_ITEM_INFO_OK " + ItemUseClientHex(launcher), error))
                     << error;
             }),
         Until([&](CPictureApplication&)
               { return g_pInfoCache->GetItemInfo(kClientLauncherItem)->ItemName[42] == 'A'; }),
         // Onto the trash spot.
         Do([&](CPictureApplication&) { hands.Drag(CellOf(kLauncher), InventoryAt(385, 244)); }),
         Until([&](CPictureApplication&) { return !BoxText(26).empty(); }),
         Do(
             [&](CPictureApplication&)
             {
                 throwQuestion = BoxText(26);
                 flow_input::Boxes()->CloseBox(26);
                 hands.Click(InventoryAt(405 + 5, 5 + 5));
             }),
         Frames(3),
         Do(
             [&](CPictureApplication&)
             {
                 inventoryClosed = !flow_input::Items()->IsInventoryOpen();
                 equipmentOpen = flow_input::Items()->IsEquipOpen() != 0;
             })});
    const int result = Play(steps, done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);

    std::vector<uint8_t> use(24, 0);
    std::memcpy(use.data(), &kAsterIndex, sizeof(kAsterIndex));
    std::memcpy(use.data() + 8, &kPotions, sizeof(kPotions));
    EXPECT_EQ(Bodies(T_FC_ITEM_USE_ENERGY), std::vector<std::vector<uint8_t>>{use});
    // Game time moves 33 ms a frame: the use goes out on the first frame past the delay.
    EXPECT_GE(sentAt - queuedAt, 5000u) << "the use waited for the potion's delay";
    EXPECT_LE(sentAt - queuedAt, 5000u + 2 * kFrameMs);

    EXPECT_EQ(throwQuestion, "要丢弃道具 " + longName + "吗?") << "the name ends with its field";
    EXPECT_TRUE(inventoryClosed) << "the close button";
    EXPECT_TRUE(equipmentOpen) << "closes the inventory alone";
}

// An item dragged over the inventory's equipment button shows the button's tooltip line; let go
// there, where no window takes the item, the line and the item's information go with the drop.
TEST_F(ItemUseClient, ADropNoWindowTakesHidesTheTooltipsOfTheDrag)
{
    const auto line = [] { return std::string(g_pGameMain->GetToolTipText()); };
    std::string lineOverButton, lineAfterDrop = "unread";
    bool shown = false, heldAfterDrop = false;
    size_t done = 0;
    const std::vector<Step> steps =
        Then(IntoTheFieldWithTheItemsOpen(),
             {Do([&](CPictureApplication&)
                 {
                     hands.HoldButton(CellOf(kCards));
                     hands.MoveTo(InventoryAt(60, 235));
                 }),
              Within(30, [&](CPictureApplication&) { return !line().empty(); }, shown),
              Do([&](CPictureApplication&)
                 {
                     lineOverButton = line();
                     hands.ReleaseButton(InventoryAt(60, 235));
                 }),
              Frames(3),
              Do([&](CPictureApplication&)
                 {
                     lineAfterDrop = line();
                     heldAfterDrop = CItemWindows::Bound()->GetPickedItem() != nullptr;
                 })});
    const int result = Play(steps, done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(lineOverButton, "开关战机道具装备窗口。");
    EXPECT_TRUE(heldAfterDrop) << "no window took the item";
    EXPECT_EQ(lineAfterDrop, "") << "the line goes with the drop";
}

// The craft preview of the equipment view turned with its pad turns back to where it started with
// the next change of the side panels: closed and opened again with I, it shows the craft as at
// first.
TEST_F(ItemUseClient, APanelChangeTurnsTheCraftPreviewBack)
{
    POINT view{};
    RECT preview{};
    FRAME_PICTURE first, turned, reopened;
    size_t done = 0;
    std::vector<Step> steps = IntoTheFieldWithTheItemsOpen();
    Append(steps, {Do([&](CPictureApplication&)
                      {
                          view = flow_input::Items()->GetEquipWindow()->GetPosition();
                          preview = {view.x + 80, view.y + 85, view.x + 250, view.y + 175};
                          hands.MoveTo({view.x + 150, view.y + 300});
                      }),
                   // The screen's fade-in is over: the window's colours stay as they are.
                   Until([](CPictureApplication& app) { return app.GetScreenFadeAlpha() <= 0.0f; }), Frames(3)});
    Append(steps, SnapInto(first));
    // The pad's left turn button, held for a second of game time.
    Append(steps, {Do([&](CPictureApplication&) { hands.HoldButton({view.x + 240, view.y + 237}); }), Frames(30),
                   Do([&](CPictureApplication&)
                      {
                          hands.ReleaseButton({view.x + 240, view.y + 237});
                          hands.MoveTo({view.x + 150, view.y + 300});
                      }),
                   Frames(3)});
    Append(steps, SnapInto(turned));
    Append(steps, {Do([&](CPictureApplication&) { hands.Press("I"); }),
                   Until([](CPictureApplication&) { return !flow_input::Items()->IsInventoryOpen(); }),
                   Do([&](CPictureApplication&) { hands.Press("I"); }),
                   Until([](CPictureApplication&) { return flow_input::Items()->IsEquipOpen() != 0; }), Frames(3)});
    Append(steps, SnapInto(reopened));
    const int result = Play(steps, done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_GT(ChangedShare(first, turned, preview), 0.05) << "the pad turned the craft";
    EXPECT_LT(ChangedShare(first, reopened, preview), 0.01) << "the panel change turned it back";
}
