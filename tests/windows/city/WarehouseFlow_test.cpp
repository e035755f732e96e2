// The warehouse as a player reaches it in a local run: the third sample pilot lands at the sample
// warehouse, which lists the server's store with its icons; the pilot drags a missile launcher from
// the inventory onto the warehouse and confirms, then drags the warehouse's own launcher onto the
// inventory. Every request is read back from the server's log.
#include "app/BackBuffer.h"
#include "app/ClientServerFixture.h"

#include "data/Item.h"
#include "data/ItemStore.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/WindowServices.h"
#include "handlers/ServerHandlers.h"
#include "interface/MessageBox.h"
#include "net/MessageTypes.h"
#include "platform/Keys.h"
#include "windows/city/CityWindow.h"
#include "windows/city/WarehouseWindow.h"
#include "windows/items/InventoryWindow.h"
#include "windows/items/ItemWindow.h"
#include "windows/select/CharacterSelectWindow.h"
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

class WarehouseFlow : public SampleRunOnGl
{
protected:
    static void Drag(CTestApplication& app, POINT from, POINT to) { flow_input::Drag(app, from, to); }
};

TEST_F(WarehouseFlow, ALandedPilotDepositsAndTakesBackALauncher)
{
    [[maybe_unused]] const GL_DRIVER_LEAKS_IGNORED driverLeaks;
    int phase = 0, waited = 0;
    bool listed = false, asked = false, stored = false;
    size_t iconPixels = 0;
    const int x0 = (1024 - 720) / 2, h = 768;
    const int result = Run(
        [&](CTestApplication& app)
        {
            auto* city = dynamic_cast<CCityWindow*>(faces::Window<&ICityWindows::CityWindow>());
            CWarehouseWindow* warehouse = city ? city->GetWarehouseWindow() : nullptr;
            auto* items = dynamic_cast<CItemWindow*>(faces::Window<&IItemWindows::ItemWindow>());
            IMessageBoxes* boxes = faces::Hud() ? faces::Hud()->MessageBoxes() : nullptr;
            const CCharacterSelectWindow* select = g_pCharacterSelectWindow;
            switch (phase)
            {
            case 0:
                if (!SelectScreenShowsPilot(app)) return;
                if (select->GetSelectedRecord().CharacterUniqueNumber != kWarehousePilot)
                {
                    if (++waited % 10 == 1) PostMessage(app.GetWindow(), WM_KEYDOWN, VK_RIGHT, 0);
                    return;
                }
                PostMessage(app.GetWindow(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(512, 384));
                phase = 1;
                return;
            case 1:
                if (!FieldSettled(app)) return;
                LandInTheSampleBuilding();
                phase = 2;
                return;
            case 2:
            {
                if (app.GetGameState() != GAME_STATE_SHOP || !warehouse || !warehouse->IsListComplete() || !items ||
                    InventoryCellOf(*items, kInventoryLauncher).x < 0)
                    return;
                // A frame drawn with the list in place.
                if (++waited < 1000) waited = 1000;
                if (waited < 1002) return;
                listed = warehouse->GetItemCount() == 2 && warehouse->GetStoredSpi() == 1000;
                // The first cell shows an icon: its pixels are not those of the empty last cell.
                UINT width = 0, height = 0;
                const std::vector<uint32_t> picture = ReadBackBuffer(app, width, height);
                if (width == 1024 && height == 768)
                {
                    const int top = h - 396, firstLeft = x0 + 457, emptyLeft = x0 + 457 + 32 * 6;
                    for (int y = top + 4; y < top + 26; ++y)
                        for (int x = 4; x < 26; ++x)
                            if ((picture[size_t(y) * width + size_t(firstLeft + x)] & 0xFFFFFF) !=
                                (picture[size_t(y) * width + size_t(emptyLeft + x)] & 0xFFFFFF))
                                ++iconPixels;
                }
                Drag(app, InventoryCellOf(*items, kInventoryLauncher), POINT{x0 + 600, h - 300});
                phase = 3;
                return;
            }
            case 3:
            {
                if (!boxes || !boxes->HasBox(48)) return;
                asked = true;
                // The question's OK button, left of the box's middle on its button row.
                POINT ok{-1, -1};
                boxes->ForEachBox(48, [&](CMessageBox& box)
                                  { ok = {box.m_nX + box.m_nWidth / 2 - 23, box.m_nY + box.m_nHeight - 27}; });
                PostMessage(app.GetWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(ok.x, ok.y));
                PostMessage(app.GetWindow(), WM_LBUTTONDOWN, 0, MAKELPARAM(ok.x, ok.y));
                PostMessage(app.GetWindow(), WM_LBUTTONUP, 0, MAKELPARAM(ok.x, ok.y));
                phase = 4;
                return;
            }
            case 4:
            {
                if (!warehouse->FindItem(kInventoryLauncher) || !GetAppRequestEnable()) return;
                stored = g_pItemStore->FindItemByUID(kInventoryLauncher) == nullptr;
                // The warehouse's own launcher: sorted by kind, it stands in the first cell.
                int index = -1;
                for (size_t i = 0; i < warehouse->GetItemCount(); ++i)
                    if (warehouse->GetItem(i)->UniqueNumber == kStoredLauncher) index = static_cast<int>(i);
                if (index < 0) return;
                const POINT cell{x0 + 457 + 32 * (index % 7) + 15, h - 396 + 32 * (index / 7) + 15};
                Drag(app, cell, FreeInventoryCell(*items));
                phase = 5;
                return;
            }
            default:
                if (!g_pItemStore->FindItemByUID(kStoredLauncher) || !GetAppRequestEnable()) return;
                Close(app);
            }
        });
    EXPECT_FALSE(timedOut) << "phase " << phase;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(listed) << "the server's launcher and cards in the grid, its SPI apart";
    EXPECT_GT(iconPixels, 50u) << "the first cell shows its item's icon";
    EXPECT_TRUE(asked) << "a single item asks whether to deposit it";
    EXPECT_TRUE(stored) << "the deposited launcher left the inventory";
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
