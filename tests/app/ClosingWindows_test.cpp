// What Escape and the pilot's flying on again close, as a player meets it: a pilot who stopped in
// the field opens a window or picks an item, then presses Escape or W.
#include "app/WholeClientFixture.h"

#include "data/Item.h"
#include "faces/MissionWindows.h"
#include "faces/SocialWindows.h"
#include "windows/city/OptionWindow.h"
#include "windows/hud/GameMain.h"
#include "windows/items/InventoryWindow.h"
#include "windows/items/ItemWindow.h"
#include "world/MyGear.h"
#include "world/MyGearInput.h"
#include "windows/city/CityWindows.h"
#include "windows/items/ItemWindows.h"

#include <deque>
#include <string>

namespace
{
constexpr int kScreenHeight = 768;
constexpr POINT kChatMenuButton{16, kScreenHeight - 8};
constexpr uint32_t kCoinToPick = 7007000;

bool ChatMenuOpen()
{
    const IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>();
    return chat && chat->IsMenuListOpen();
}
bool MasterShown()
{
    return g_pGameMain && g_pGameMain->IsMissionMasterShown();
}
bool OptionWindowShown()
{
    return g_pGameMain && CCityWindows::Bound()->GetOptionWindow() && CCityWindows::Bound()->GetOptionWindow()->IsShown();
}
CItemWindow* ItemWindows()
{
    return CItemWindows::Bound() ? CItemWindows::Bound()->GetItemWindow() : nullptr;
}
// A picked item can be held in two places, by the shared item windows or by the item window
// itself, so both must be empty. The bound item windows must exist before this is called; a
// missing item window counts as holding nothing.
bool PointerHoldsNothing()
{
    return !CItemWindows::Bound()->GetPickedItem() && !(ItemWindows() && ItemWindows()->GetPickedItem());
}
// Gives the screen centre of the cell that holds the coin, or {-1, -1} without an inventory or a
// coin, so callers test x >= 0. Cells are 32 pixels square and the grid starts at (51, 30) inside
// the window: with the window at (0, 241), cell 0 gives (0 + 51 + 16, 241 + 30 + 16) = (67, 287).
POINT CoinCell()
{
    const CInventoryWindow* inventory = ItemWindows() ? ItemWindows()->GetInventoryWindow() : nullptr;
    if (!inventory) return {-1, -1};
    for (int cell = 0; cell < INVENTORY_SLOT_COUNT; ++cell)
        if (const ITEM_SLOT* slot = ItemWindows()->GetInventorySlot(cell); slot && slot->pItem && slot->pItem->ItemNum == kCoinToPick)
        {
            const POINT at = inventory->GetPosition();
            return {at.x + 51 + 32 * (cell % INVENTORY_COLUMNS) + 16, at.y + 30 + 32 * (cell / INVENTORY_COLUMNS) + 16};
        }
    return {-1, -1};
}
// A hidden inventory reads as {-1, -1}, which lets the rows use x < 0 to mean closed.
POINT InventoryAt()
{
    const CInventoryWindow* inventory = ItemWindows() ? ItemWindows()->GetInventoryWindow() : nullptr;
    return inventory && inventory->IsShown() ? inventory->GetPosition() : POINT{-1, -1};
}
// Where I opens the inventory and the equipment window next.
bool SubWindowsGoBackToTheirPlaces()
{
    ITEM_POPUP_POSITIONS positions{};
    ItemWindows()->GetPopupPositions(positions);
    // These are the positions the windows will take, not where they stand now, so they can be
    // checked after flying on has hidden them.
    return positions.InventoryX == 0 && positions.InventoryY == 241 && positions.FieldEquipX == 429 &&
           positions.FieldEquipY == 241;
}
bool Steering()
{
    return g_pMyGear && !g_pMyGear->Input().IsSteeringSuspended();
}
} // namespace

class ClosingWindows : public WholeClient
{
protected:
    enum TRIGGER
    {
        ESCAPE,      // the Escape chain
        FLY_ON,      // W: the stopped pilot flies on, and everything closes
    };
    struct ROW
    {
        const char* name;
        std::function<std::vector<Step>()> setup; // ends with what is to be closed standing
        TRIGGER trigger;
        // Read inside a step three frames after the trigger, not while the script is being built.
        std::function<bool()> expected;
    };

    // Only builds the step; the key is pressed when the script reaches it. The lambda keeps the
    // pointer, so the key name must live until then, as a string literal does.
    std::vector<Step> Press(const char* key)
    {
        return {Do([this, key](CPictureApplication&) { hands.Press(key); })};
    }
    std::vector<Step> WaitFor(std::function<bool()> condition, bool& held)
    {
        return {Within(60, [condition](CPictureApplication&) { return condition(); }, held)};
    }

    std::vector<Step> OpenChatMenu()
    {
        return {Do([this](CPictureApplication&) { hands.Click(kChatMenuButton); }),
                Within(20, [](CPictureApplication&) { return ChatMenuOpen(); }, m_bScratch)};
    }
    std::vector<Step> OpenMaster()
    {
        std::vector<Step> steps = Press("P");
        Append(steps, WaitFor(MasterShown, m_bScratch));
        return steps;
    }
    // The coin picked from the inventory and let go over the sky: it hangs at the pointer.
    std::vector<Step> CoinAtThePointer()
    {
        std::vector<Step> steps = Press("I");
        Append(steps, WaitFor([] { return CoinCell().x >= 0; }, m_bScratch));
        // The coin's cell is looked up when the drag step runs, since its place is known only once
        // the inventory is there. The wait that follows ends when the item has reached the
        // pointer.
        Append(steps, {Frames(3), Do([this](CPictureApplication&) { hands.Drag(CoinCell(), {512, 150}); }),
                       Within(10, [](CPictureApplication&) { return !PointerHoldsNothing(); }, m_bScratch)});
        return steps;
    }

    // The inventory opened by I and dragged by its title bar across the screen.
    std::vector<Step> InventoryMoved()
    {
        std::vector<Step> steps = Press("I");
        Append(steps, WaitFor([] { return InventoryAt().x == 0 && InventoryAt().y == 241; }, m_bScratch));
        // The drag moves the pointer by (300, 100). It starts at y 246, five pixels below the
        // window's top at 241, so the window's left edge goes from 0 to 300, the value waited for.
        Append(steps, {Frames(3), Do([this](CPictureApplication&) { hands.Drag({100, 246}, {400, 346}); }),
                       Within(10, [](CPictureApplication&) { return InventoryAt().x == 300; }, m_bScratch)});
        return steps;
    }

    std::vector<ROW> Rows()
    {
        return {
            {"Escape closes the chat menu before it opens the option window", [this] { return OpenChatMenu(); }, ESCAPE,
             [] { return !ChatMenuOpen() && !OptionWindowShown(); }},
            {"flying on drops the item at the pointer", [this] { return CoinAtThePointer(); }, FLY_ON,
             [] { return PointerHoldsNothing() && !ItemWindows()->IsShown(); }},
            {"flying on sends a moved inventory back to where I opens it", [this] { return InventoryMoved(); }, FLY_ON,
             [] { return InventoryAt().x < 0 && SubWindowsGoBackToTheirPlaces(); }},
            {"flying on hides the mission master", [this] { return OpenMaster(); }, FLY_ON, [] { return !MasterShown(); }},
            {"flying on keeps the mission master a tutorial just left offers",
             [this]
             {
                 std::vector<Step> steps = OpenMaster();
                 // The pilot leaves the tutorial: its lessons end.
                 Append(steps, {Do([](CPictureApplication&) { faces::Window<&IMissionWindows::Tutorial>()->End(); })});
                 return steps;
             },
             FLY_ON, [] { return MasterShown(); }},
        };
    }

    // The trigger, a few frames, the check; a pilot who flew on stops again and frees the pointer.
    std::vector<Step> Trigger(const ROW& row, bool& result)
    {
        std::vector<Step> steps;
        if (row.trigger == ESCAPE)
            Append(steps, Press("Escape"));
        else
            Append(steps, {Do([this](CPictureApplication&) { hands.Hold("W"); }),
                           Within(20, [](CPictureApplication&) { return Steering(); }, m_bScratch),
                           Do([this](CPictureApplication&) { hands.Release("W"); })});
        // The step keeps references to the row and its result, so both must stay in place until
        // the script has been played.
        Append(steps, {Frames(3), Do([&row, &result](CPictureApplication&) { result = row.expected(); })});
        // Whatever stayed open closes before the next row.
        Append(steps, {Do(
                          [this](CPictureApplication&)
                          {
                              // The row's result is already stored, so this Escape cannot change
                              // it. It is needed after the tutorial row, where the master is
                              // expected to remain.
                              if (MasterShown() || OptionWindowShown()) hands.Press("Escape");
                          }),
                      Frames(3)});
        // Flying on left the pilot in control, so B asks to stop, the question box is confirmed
        // once its button has a place on the screen, and the next row starts only after steering
        // is suspended again.
        if (row.trigger == FLY_ON)
            Append(steps, {Do([this](CPictureApplication&) { hands.Press("B"); }),
                           Until([](CPictureApplication&) { return BoxButton(kStopQuestionBox).x >= 0; }),
                           Do([this](CPictureApplication&) { hands.Click(BoxButton(kStopQuestionBox)); }),
                           Until([](CPictureApplication&) { return !Steering(); })});
        return steps;
    }

    // Takes the outcome of waits along the way; it is never read, as a row is judged by its own
    // expected condition.
    bool m_bScratch = false;
};

TEST_F(ClosingWindows, EscapeAndFlyingOnCloseWhatThePilotLeftOpen)
{
    SetDeadline(std::chrono::seconds(300));
    const std::vector<ROW> rows = Rows();
    // A deque because Trigger takes a bool& to an element, which a vector<bool> cannot give.
    std::deque<bool> results(rows.size(), false);
    std::vector<Step> steps = EnterFieldWithFreePointer();
    // One script carries the rows through a single client, so a row relies on the one before it
    // having ended with a stopped pilot and closed windows.
    for (size_t i = 0; i < rows.size(); ++i)
    {
        Append(steps, rows[i].setup());
        Append(steps, Trigger(rows[i], results[i]));
    }
    size_t done = 0;
    const int result = Play(std::move(steps), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_TRUE(results[i]) << rows[i].name;
}
