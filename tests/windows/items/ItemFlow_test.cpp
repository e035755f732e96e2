// The item window in a running client against the test server's pilot: after the field entry the
// inventory hot key's opening shows the server's items, a double click wears the spare launcher,
// the gun dragged off its slot goes to the inventory, and a stack is thrown away; the requests are
// read back from the server's log.
#include "app/ClientServerFixture.h"
#include "app/BackBuffer.h"

#include "faces/GameState.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "handlers/ServerHandlers.h"
#include "net/MessageTypes.h"
#include "platform/Clock.h"
#include "windows/hud/GameMain.h"
#include "windows/items/ItemWindow.h"
#include "world/Scene.h"
#include "windows/items/ItemWindows.h"

#include <cstdlib>
#include <cstring>

// Runs the whole client against the fixture's server and steps a small phase counter from the
// callback after each rendered frame. The phases pick the pilot, wait for the field, open the
// inventory on a frozen clock, feed mouse messages to the item window and throw a stack away; the
// client closes once the server has logged that last request. What the frames saw is kept in
// locals and checked after the client has ended, together with the request bodies. The helpers
// turn grid cells into mouse points and build the bytes the log is compared with.
class ItemFlow : public SampleRunOnGl
{
};

namespace
{
// Ten columns of 32-pixel cells, aimed ten pixels inside the cell. Cell 20 is column 0 of row 2,
// so the point is (62, 346).
LPARAM ItemFlowCell(int cell)
{
    return MAKELPARAM(static_cast<WORD>(52 + 32 * (cell % 10) + 10), static_cast<WORD>(241 + 31 + 32 * (cell / 10) + 10));
}

// Gives the first cell holding the item number, or -1; empty cells have a null slot and are passed
// over.
int ItemFlowCellOf(const CItemWindow& items, uint32_t itemNumber)
{
    for (int cell = 0; cell < INVENTORY_SLOT_COUNT; ++cell)
        if (const ITEM_SLOT* slot = items.GetInventorySlot(cell); slot && slot->pItem->ItemNum == itemNumber) return cell;
    return -1;
}

// Copies the value's bytes as they lie in memory, so the result is little-endian on a
// little-endian machine and T must be trivially copyable.
template <class T>
std::vector<uint8_t> ItemFlowLe(T value)
{
    std::vector<uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

// The body is 40 bytes. The runs of four zeros fill the gaps after character, from and to, which
// puts the two 64-bit numbers at offsets 8 and 24.
std::vector<uint8_t> ItemFlowChange(uint32_t character, uint64_t moved, int32_t from, uint64_t target, int32_t to)
{
    std::vector<uint8_t> body;
    for (const std::vector<uint8_t>& part :
         {ItemFlowLe(character), std::vector<uint8_t>(4, 0), ItemFlowLe(moved), ItemFlowLe(from), std::vector<uint8_t>(4, 0),
          ItemFlowLe(target), ItemFlowLe(to), std::vector<uint8_t>(4, 0)})
        body.insert(body.end(), part.begin(), part.end());
    return body;
}
} // namespace

TEST_F(ItemFlow, TheServersItemsAreShownWornMovedAndThrownAway)
{
    // Declared outside the callback, which captures them by reference: they carry the state from
    // frame to frame and are still there for the checks after the run.
    int phase = 0, frames = 0;
    uint32_t character = 0;
    uint16_t clientIndex = 0;
    int launcherCell = -1, cardCell = -1, launcherPlace = 0, storeCount = 0;
    bool shownOnOpen = false, gunSlotShown = false;
    ArgumentMemory args({"orvclient", "127.0.0.1", std::to_string(server->FieldPort()), "127.0.0.1",
                         std::to_string(server->IMPort()), "pilot", "s3cretKey", "0", "1024", "768", "2"});
    // A minute of real time, as the other whole-client runs: sanitizer builds on a loaded machine
    // are slow.
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    // Named, so that it lives until the test ends; a temporary would be gone before the client
    // starts.
    [[maybe_unused]] const GL_DRIVER_LEAKS_IGNORED driverLeaks;
    RunClient(args.argc(), args.argv(),
              [&]
              {
                  auto app = std::make_unique<CPictureApplication>();
                  app->afterRender = [&](CPictureApplication& self)
                  {
                      // Tested ahead of the phases, so that a wait that never comes true still
                      // ends the run and the phase reached can be reported.
                      if (Clock::now() > deadline)
                      {
                          timedOut = true;
                          Close(self);
                          return;
                      }
                      CItemWindow* items = CItemWindows::Bound() ? CItemWindows::Bound()->GetItemWindow() : nullptr;
                      switch (phase)
                      {
                      case 0:
                          if (!StartSelectedPilot(self)) return;
                          phase = 1;
                          return;
                      case 1:
                          if (!FieldSettled(self) ||
                              !items)
                              return;
                          // From here on time moves by AdvanceClock alone, so a branch that wants
                          // another frame has to advance the clock before it returns.
                          orv::FreezeClock(true);
                          character = g_pMyGear->Pilot().CharacterUniqueNumber();
                          clientIndex = g_pMyGear->Pilot().ClientIndex();
                          // What the inventory hot key does once the steering lets it.
                          g_pGameMain->OpenInventory(1, LEFT_PANEL_INVENTORY);
                          orv::AdvanceClock(33); // a frozen clock renders the next frame only once it moves
                          phase = 2;
                          return;
                      case 2:
                          // The first four passes only let a frame go by; the fifth goes on with
                          // the window open.
                          if (++frames < 5)
                          {
                              orv::AdvanceClock(33);
                              return;
                          }
                          items->RebuildInventory();
                          shownOnOpen = items->IsInventoryOpen() && items->IsEquipOpen();
                          gunSlotShown = items->GetEquipSlot(2) && items->GetEquipSlot(2)->pItem->ItemNum == 7001000;
                          launcherCell = ItemFlowCellOf(*items, 7006000);
                          cardCell = ItemFlowCellOf(*items, 7003000);
                          // Without both items the slots used below would be null. The client is
                          // closed here and the cell checks after the run report what was missing.
                          if (launcherCell < 0 || cardCell < 0)
                          {
                              Close(self);
                              orv::AdvanceClock(33);
                              return;
                          }
                          // Both are read before the clicks, because the expected requests name
                          // the launcher's old place and a place counted from the number of items
                          // in the store.
                          launcherPlace = items->GetInventorySlot(launcherCell)->pItem->ItemWindowIndex;
                          storeCount = static_cast<int>(g_pItemStore->GetItemCount());
                          items->HandleMessage(WM_LBUTTONDBLCLK, 0, ItemFlowCell(launcherCell));
                          // The gun from its slot (12, 62 of the equipment view at 429, 241) onto the grid.
                          items->HandleMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(429 + 12 + 10, 241 + 62 + 10));
                          // Cell 20 is only where the button is let go; the request is expected to
                          // name 100 + storeCount as the gun's new place, not the cell.
                          items->HandleMessage(WM_LBUTTONUP, 0, ItemFlowCell(20));
                          // The grid slot gives the card's window position, and the store's own
                          // item at that position is what gets thrown away, two pieces of it.
                          items->SetPopupState(g_pItemStore->GetItemAtPosition(items->GetInventorySlot(cardCell)->pItem->ItemWindowIndex));
                          items->ThrowAwayItem(2);
                          orv::AdvanceClock(33);
                          phase = 3;
                          return;
                      default:
                          orv::AdvanceClock(33);
                          // The throw-away is asked for last, so its arrival in the log is the
                          // sign that the run may end.
                          if (Bodies(T_FC_ITEM_THROW_AWAY_ITEM).empty()) return;
                          items->SetShown(FALSE);
                          Close(self);
                      }
                  };
                  return app;
              });
    // Stops here after a timeout, since the values below were then perhaps never filled in.
    ASSERT_FALSE(timedOut) << "stopped in phase " << phase;
    EXPECT_TRUE(shownOnOpen) << "the inventory and the equipment view";
    EXPECT_TRUE(gunSlotShown) << "the worn gun in the light weapon's slot";
    ASSERT_GE(launcherCell, 0) << "the spare launcher in the grid";
    ASSERT_GE(cardCell, 0);
    // The server numbers the pilot's items from character << 16: armour, engine, gun, radar, money,
    // cards, launcher.
    const uint64_t first = uint64_t{character} << 16;
    // The numbering starts at 1: the gun is third, the cards sixth, the launcher seventh. For
    // character 5, first is 327680 and the launcher 327687. The launcher goes to position 4 and
    // the gun leaves position 2.
    EXPECT_EQ(Bodies(T_FC_ITEM_CHANGE_WINDOW_POSITION),
              (std::vector<std::vector<uint8_t>>{ItemFlowChange(character, first + 7, launcherPlace, 0, 4),
                                                 ItemFlowChange(character, first + 3, 2, 0, 100 + storeCount)}));
    std::vector<uint8_t> thrown = ItemFlowLe(clientIndex);
    // The two bytes of the client index are filled up to eight, so the 64-bit item number starts
    // at offset 8; the count and four zeros bring the body to 24 bytes.
    thrown.resize(8, 0);
    for (const std::vector<uint8_t>& part : {ItemFlowLe(first + 6), ItemFlowLe(int32_t{2}), std::vector<uint8_t>(4, 0)})
        thrown.insert(thrown.end(), part.begin(), part.end());
    EXPECT_EQ(Bodies(T_FC_ITEM_THROW_AWAY_ITEM), (std::vector<std::vector<uint8_t>>{thrown}));
}
