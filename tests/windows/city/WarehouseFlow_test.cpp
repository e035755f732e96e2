// The warehouse as a player reaches it in a local run: the third sample pilot, chosen with the arrow
// key, holds the landing key over the field's landing pad and sets down at the sample warehouse,
// which lists the server's store with its icons; the pilot drags a missile launcher from the
// inventory onto the warehouse and clicks the question's OK, then drags the warehouse's own
// launcher onto the inventory, where it shows in the grid. Every request is read back from the
// server's log.
#include "app/WholeClientFixture.h"

#include "data/Item.h"
#include "data/ItemStore.h"
#include "data/OptionRecords.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/WindowServices.h"
#include "handlers/ServerHandlers.h"
#include "interface/MessageBox.h"
#include "net/MessageTypes.h"
#include "windows/city/CityWindow.h"
#include "windows/city/WarehouseWindow.h"
#include "windows/items/InventoryWindow.h"
#include "windows/items/ItemWindow.h"
#include "windows/FlowInput.h"
#include "world/Scene.h"

#include <cstring>

namespace
{
constexpr uint32_t kWarehousePilot = 1003;
// The test server's numbering: inventory items count up from the character's number shifted by
// 16, the warehouse's from 0x1000 above that (SPI, launcher, cards).
constexpr uint64_t kInventoryLauncher = (uint64_t{kWarehousePilot} << 16) + 7;
constexpr uint64_t kStoredLauncher = (uint64_t{kWarehousePilot} << 16) + 0x1000 + 1;

std::vector<uint8_t> MoveBody(uint64_t unique, uint8_t from, uint8_t to, int32_t count)
{
    std::vector<uint8_t> body(16, 0);
    std::memcpy(body.data(), &unique, 8);
    body[8] = from;
    body[9] = to;
    std::memcpy(body.data() + 12, &count, 4);
    return body;
}

using flow_input::FreeInventoryCell;
using flow_input::InventoryCellOf;
} // namespace

class WarehouseFlow : public WholeClient
{
protected:
    static CCityWindow* City() { return dynamic_cast<CCityWindow*>(faces::Window<&ICityWindows::CityWindow>()); }
    static CWarehouseWindow* Warehouse() { return City() ? City()->GetWarehouseWindow() : nullptr; }
    static CItemWindow* Items() { return dynamic_cast<CItemWindow*>(faces::Window<&IItemWindows::ItemWindow>()); }

    // The third pilot, chosen with the arrow key, holds the landing key over the field's landing
    // pad until it is in the sample warehouse with the store listed beside the inventory.
    std::vector<Step> LandAtTheWarehouse()
    {
        return StartPilotAndLand(kWarehousePilot, "Right",
                                 [](CPictureApplication& app)
                                 {
                                     return app.GetGameState() == GAME_STATE_SHOP && Warehouse() &&
                                            Warehouse()->IsListComplete() && Items() &&
                                            InventoryCellOf(*Items(), kInventoryLauncher).x >= 0;
                                 });
    }
};

TEST_F(WarehouseFlow, ALandedPilotDepositsAndTakesBackALauncher)
{
    bool listed = false, asked = false, stored = false;
    size_t iconPixels = 0, takenIconPixels = 0;
    const int x0 = (1024 - 720) / 2, h = 768;
    const auto boxes = []() -> IMessageBoxes* { return faces::Hud() ? faces::Hud()->MessageBoxes() : nullptr; };
    POINT ok{-1, -1};
    std::vector<Step> flow = LandAtTheWarehouse();
    Append(flow, {
        Frames(2),
        Do([this](CPictureApplication&) { SnapNextFrame(); }),
        Until([this](CPictureApplication&) { return Snapped(); }),
        Do(
            [&](CPictureApplication&)
            {
                listed = Warehouse()->GetItemCount() == 2 && Warehouse()->GetStoredSpi() == 1000;
                // The first cell shows an icon: its pixels are not those of the empty last cell.
                const FRAME_PICTURE& picture = Snap();
                if (picture.width != 1024 || picture.height != 768) return;
                const int top = h - 396, firstLeft = x0 + 457, emptyLeft = x0 + 457 + 32 * 6;
                for (int y = top + 4; y < top + 26; ++y)
                    for (int x = 4; x < 26; ++x)
                        if ((picture.At(firstLeft + x, y) & 0xFFFFFF) != (picture.At(emptyLeft + x, y) & 0xFFFFFF))
                            ++iconPixels;
            }),
        Do([&](CPictureApplication&) { hands.Drag(InventoryCellOf(*Items(), kInventoryLauncher), {x0 + 600, h - 300}); }),
        Until(
            [&](CPictureApplication&)
            {
                if (!boxes() || !boxes()->HasBox(48)) return false;
                // The question's OK button, left of the box's middle on its button row.
                boxes()->ForEachBox(48, [&](CMessageBox& box)
                                    { ok = {box.m_nX + box.m_nWidth / 2 - 23, box.m_nY + box.m_nHeight - 27}; });
                return asked = true;
            }),
        Do([&](CPictureApplication&) { hands.Click(ok); }),
        Until([&](CPictureApplication&) { return Warehouse()->FindItem(kInventoryLauncher) && GetAppRequestEnable(); }),
        Do(
            [&](CPictureApplication&)
            {
                stored = g_pItemStore->FindItemByUID(kInventoryLauncher) == nullptr;
                // The warehouse's own launcher: sorted by kind, it stands in the first cell.
                int index = 0;
                for (size_t i = 0; i < Warehouse()->GetItemCount(); ++i)
                    if (Warehouse()->GetItem(i)->UniqueNumber == kStoredLauncher) index = static_cast<int>(i);
                const POINT cell{x0 + 457 + 32 * (index % 7) + 15, h - 396 + 32 * (index / 7) + 15};
                hands.Drag(cell, FreeInventoryCell(*Items()));
            }),
        Until([](CPictureApplication&) { return g_pItemStore->FindItemByUID(kStoredLauncher) && GetAppRequestEnable(); }),
        Frames(2),
        Do([this](CPictureApplication&) { SnapNextFrame(); }),
        Until([this](CPictureApplication&) { return Snapped(); }),
        Do(
            [&](CPictureApplication&)
            {
                // The taken launcher shows in the grid: its cell is not the look of a free one.
                const POINT cell = InventoryCellOf(*Items(), kStoredLauncher), free = FreeInventoryCell(*Items());
                const FRAME_PICTURE& picture = Snap();
                if (cell.x < 0 || free.x < 0 || picture.width != 1024) return;
                for (int dy = -11; dy <= 11; ++dy)
                    for (int dx = -11; dx <= 11; ++dx)
                        if ((picture.At(cell.x + dx, cell.y + dy) & 0xFFFFFF) != (picture.At(free.x + dx, free.y + dy) & 0xFFFFFF))
                            ++takenIconPixels;
            })});
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(listed) << "the server's launcher and cards in the grid, its SPI apart";
    EXPECT_GT(iconPixels, 50u) << "the first cell shows its item's icon";
    EXPECT_TRUE(asked) << "a single item asks whether to deposit it";
    EXPECT_TRUE(stored) << "the deposited launcher left the inventory";
    EXPECT_GT(takenIconPixels, 50u) << "the launcher taken back shows in the inventory grid";
    EXPECT_FALSE(Bodies(T_FC_MOVE_LANDING).empty()) << "the landing asked for";
    std::vector<uint8_t> get(16, 0);
    const uint32_t account = 0x00C0FFEE, storage = 1, one = 1;
    std::memcpy(get.data(), &account, 4);
    std::memcpy(get.data() + 4, &kWarehousePilot, 4);
    std::memcpy(get.data() + 8, &storage, 4);
    std::memcpy(get.data() + 12, &one, 4);
    EXPECT_EQ(Bodies(T_FC_STORE_GET_ITEM), std::vector<std::vector<uint8_t>>{get});
    EXPECT_EQ(Bodies(T_FC_STORE_MOVE_ITEM),
              (std::vector<std::vector<uint8_t>>{MoveBody(kInventoryLauncher, 0, 1, 1), MoveBody(kStoredLauncher, 1, 0, 1)}));
}

// Nine of the two enchant cards stored in the warehouse typed into the take-out's count move
// nothing, and the newest row of the system lines at the lower right, below the building's panel,
// says why in its colour, on a machine without a joystick where the joystick setting is on as it
// starts. (A deposit above the stack does nothing at all, without a line.)
TEST_F(WarehouseFlow, ACountAboveTheStackSaysWhyNothingMoved)
{
    constexpr uint64_t kStoredCards = (uint64_t{kWarehousePilot} << 16) + 0x1000 + 2;
    constexpr int kCountBox = 49;
    // The line's colour, 0xFFB4FF, where its glyphs are solid.
    const auto lineColoured = [](uint32_t pixel)
    { return (pixel >> 16 & 0xFF) > 0xE0 && (pixel >> 8 & 0xFF) > 0x98 && (pixel >> 8 & 0xFF) < 0xD0 && (pixel & 0xFF) > 0xE0; };
    bool asked = false, joystickOn = false;
    size_t movesBefore = 0, movesAfter = 0, colouredPixels = 0;
    std::vector<Step> flow = LandAtTheWarehouse();
    Append(flow, {Frames(2),
                  Do(
                      [&](CPictureApplication&)
                      {
                          joystickOn = g_pJoystickOption && g_pJoystickOption->bJoystickEnabled;
                          movesBefore = Bodies(T_FC_STORE_MOVE_ITEM).size();
                          int index = 0;
                          for (size_t i = 0; i < Warehouse()->GetItemCount(); ++i)
                              if (Warehouse()->GetItem(i)->UniqueNumber == kStoredCards) index = static_cast<int>(i);
                          const POINT cell{(1024 - 720) / 2 + 457 + 32 * (index % 7) + 15, 768 - 396 + 32 * (index / 7) + 15};
                          hands.Drag(cell, FreeInventoryCell(*Items()));
                      }),
                  Within(90, [](CPictureApplication&) { return BoxButton(kCountBox).x >= 0; }, asked), Frames(2),
                  Do(
                      [this](CPictureApplication&)
                      {
                          hands.Press("Backspace");
                          hands.Type("9");
                          hands.Click(BoxButton(kCountBox));
                      }),
                  Until([](CPictureApplication&) { return !faces::Hud()->MessageBoxes()->HasBox(kCountBox); }), Frames(3),
                  Do([this](CPictureApplication&) { SnapNextFrame(); }),
                  Until([this](CPictureApplication&) { return Snapped(); }),
                  Do(
                      [&](CPictureApplication&)
                      {
                          movesAfter = Bodies(T_FC_STORE_MOVE_ITEM).size();
                          // The newest row: 354 wide at the right edge, 21 above the window's
                          // bottom at H - 40.
                          const FRAME_PICTURE& picture = Snap();
                          if (picture.width != 1024 || picture.height != 768) return;
                          for (int y = 768 - 61; y < 768 - 61 + 13; ++y)
                              for (int x = 1024 - 354 + 6; x < 1024 - 80; ++x)
                                  if (lineColoured(picture.At(x, y))) ++colouredPixels;
                      })});
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(joystickOn) << "the setting as a first start leaves it";
    EXPECT_TRUE(asked);
    EXPECT_EQ(movesAfter, movesBefore) << "nine of two moved";
    EXPECT_GT(colouredPixels, 30u) << "no line says why";
}
