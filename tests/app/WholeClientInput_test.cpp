// The whole client as a player drives it: every window a player reaches, opened, drawn, clicked
// and closed through SDL's event queue alone, against the local run's server and sample content.
#include "app/WholeClientFixture.h"

#include "data/Item.h"
#include "faces/CharacterWindows.h"
#include "faces/Faces.h"
#include "faces/EngineServices.h"
#include "faces/ShopWindows.h"
#include "faces/SocialWindows.h"
#include "interface/Interface.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "testserver/ServerOffers.h"
#include "ui/TooltipBox.h"
#include "windows/character/CharacterInfoWindow.h"
#include "windows/city/OptionWindow.h"
#include "windows/hud/GameMain.h"
#include "windows/hud/MainHud.h"
#include "windows/hud/RadarWindow.h"
#include "windows/items/InventoryWindow.h"
#include "windows/items/ItemWindow.h"
#include "windows/missions/MissionMasterWindow.h"
#include "windows/missions/MissionWindow.h"
#include "windows/social/CommunityWindow.h"
#include "world/CityPilot.h"
#include "world/MyGear.h"
#include "world/MyGearFlight.h"
#include "world/SkillManager.h"
#include "windows/social/SocialWindows.h"
#include "windows/city/CityWindows.h"
#include "windows/items/ItemWindows.h"
#include "windows/missions/MissionWindows.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

namespace
{
// Matches the 1024 by 768 default of the fixture's screenWidth and screenHeight, which Play puts
// on the launch line. The click points and frames below are worked out from these two, so a change
// on one side alone would send the clicks to the wrong places.
constexpr int kScreenWidth = 1024, kScreenHeight = 768;
// Message box types as BoxButton takes them. The offer box appears on the wingman's request, the
// other two after a press on the trade window's own OK or cancel button.
constexpr int kTradeOfferBox = 18;
// The peer's character number. The offer packet and the start packet both carry it, with the same
// name, so that they speak of one trade.
constexpr uint32_t kWingman = 9001;
constexpr int kTradeAgreeBox = 19;
constexpr int kTradeCancelBox = 20;

// Menu button k of the bar at the bottom right.
POINT MenuButton(int k)
{
    // The buttons stand 50 pixels apart and the point lies 20 pixels into the button: k = 0 gives
    // {793, 755}, k = 4 gives {993, 755}.
    return {kScreenWidth - 251 + 50 * k + 20, kScreenHeight - 13};
}
// The radar's clock button, which shows and hides the server-time box.
constexpr POINT kClockButton{kScreenWidth - 45, 43};

// Asked for anew at each call, as are the getters below, because the steps are built before the
// client runs and a pointer taken then would not be the running client's window. The answer is
// null while no window family is bound.
CItemWindow* Items()
{
    return CItemWindows::Bound() ? CItemWindows::Bound()->GetItemWindow() : nullptr;
}
COptionWindow* OptionWindowOfGame()
{
    return CCityWindows::Bound() ? CCityWindows::Bound()->GetOptionWindow() : nullptr;
}
CCharacterInfoWindow* Character()
{
    // The cast answers null both when there is no window and when the window bound there is of
    // another class, so callers need just one check.
    return dynamic_cast<CCharacterInfoWindow*>(faces::Window<&ICharacterWindows::CharacterInfoWindow>());
}
CCommunityWindow* Community()
{
    return CSocialWindows::Bound() ? CSocialWindows::Bound()->GetCommunityWindow() : nullptr;
}
CRadarWindow* Radar()
{
    return g_pGameMain ? dynamic_cast<CRadarWindow*>(g_pGameMain->RadarWindow()) : nullptr;
}
CMissionMasterWindow* MissionMaster()
{
    // Two levels can be absent here, the bound family and its mission window; either one makes the
    // answer null instead of a crash in a step that polls early.
    CMissionWindow* missions = CMissionWindows::Bound() ? CMissionWindows::Bound()->GetMissionWindow() : nullptr;
    return missions ? missions->GetMaster() : nullptr;
}

bool ItemWindowShown()
{
    return Items() && Items()->IsShown();
}
bool OptionShown()
{
    return OptionWindowOfGame() && OptionWindowOfGame()->IsShown();
}
bool CharacterShown()
{
    return Character() && Character()->IsShown();
}
bool SkillPageShown()
{
    // CharacterShown comes first because it also proves that Character() is not null before the
    // page is read.
    return CharacterShown() && Character()->GetPage() == CCharacterInfoWindow::PAGE_SKILL;
}
bool CommunityShown()
{
    return Community() && Community()->IsShown();
}
bool MissionMasterShown()
{
    return g_pGameMain && g_pGameMain->IsMissionMasterShown();
}
bool ChatLineOpen()
{
    const IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>();
    return chat && chat->IsInputOpen();
}
bool HelpPicturesShown()
{
    return g_pGameMain && g_pGameMain->AreHelpImagesShown();
}
bool WorldMapShown()
{
    // Any state but MAP_CLOSED counts as shown, the small map too. That is why the world map's F4
    // closer has to press the key twice before this turns false.
    return Radar() && Radar()->GetMapState() != CRadarWindow::MAP_CLOSED;
}
bool ClockBoxShown()
{
    const CUITooltipBox* box = g_pGameMain ? g_pGameMain->GetServerClockBox() : nullptr;
    return box && box->IsShow();
}
bool TradeShown()
{
    // The trade has no window object of its own here: it is a mode of the left side panel, so its
    // end shows as a change of that mode.
    return g_pGameMain && g_pGameMain->GetLeftPanel().nMode == LEFT_PANEL_TRADE;
}
bool InventoryOrEquipmentShown()
{
    return Items() && (Items()->IsInventoryOpen() || Items()->IsEquipOpen());
}

// The windows a letter or function key opens: none of them may open while text is typed.
unsigned HotKeyWindows()
{
    // One bit per window, so that two calls can be compared as a whole: a window that opened or
    // one that closed both change the number. The chat row types "ipv", the keys of the item
    // window, the mission master and the character window; had they all acted, 0 would have become
    // 1 + 2 + 4 = 7.
    return (ItemWindowShown() ? 1u : 0u) | (MissionMasterShown() ? 2u : 0u) | (CharacterShown() ? 4u : 0u) |
           (OptionShown() ? 8u : 0u) | (CommunityShown() ? 16u : 0u);
}

// The side panels have finished sliding.
bool PanelsSettled()
{
    // Without a game main there is nothing that slides, which counts as settled, so a wait on this
    // does not run out its frames for a missing object.
    return !g_pGameMain || (!g_pGameMain->GetLeftPanel().bSliding && !g_pGameMain->GetRightPanel().bSliding);
}

RECT FrameAt(POINT corner, int width, int height)
{
    // The right and bottom edges lie just outside the area, as ChangedShare counts up to but not
    // including them.
    return {corner.x, corner.y, corner.x + width, corner.y + height};
}
RECT OptionFrame()
{
    const COptionWindow* window = OptionWindowOfGame();
    // An empty rectangle for a missing window makes ChangedShare answer 0, so the row fails its
    // drawn check instead of measuring some other part of the screen.
    return window ? FrameAt({window->GetX(), window->GetY()}, 450, 680) : RECT{};
}
RECT InventoryFrame()
{
    const CInventoryWindow* inventory = Items() ? Items()->GetInventoryWindow() : nullptr;
    // With no inventory window the frame lies at the screen's origin at full size, so it means
    // something only once the item window is known to be there.
    return FrameAt(inventory ? inventory->GetPosition() : POINT{}, 436, 265);
}
RECT CharacterFrame()
{
    const CCharacterInfoWindow* window = Character();
    if (!window) return {};
    const int width = window->GetFrameWidth(), height = window->GetFrameHeight();
    // The position is worked out here from the window's own size, on the footing that the window
    // stands in the middle of the screen. A character window that could be moved would need its
    // real position instead.
    return FrameAt({(kScreenWidth - width) / 2, (kScreenHeight - height) / 2}, width, height);
}
RECT CommunityFrame()
{
    const CCommunityWindow* window = Community();
    return FrameAt(window ? window->GetPosition() : POINT{}, CCommunityWindow::WIDTH, CCommunityWindow::HEIGHT);
}
RECT MissionMasterFrame()
{
    const CMissionMasterWindow* master = MissionMaster();
    return master ? FrameAt({static_cast<int>(master->GetLeft()), static_cast<int>(master->GetTop())}, 830, 660) : RECT{};
}
RECT ChatLineFrame()
{
    // Fixed to the bottom edge: x from 54 to 292 and y from 749 to 767, a strip of 238 by 18
    // pixels. With so small a share of it covered by typed letters, the chat row asks for a low
    // drawn share.
    return {54, kScreenHeight - 19, 292, kScreenHeight - 1};
}
RECT HelpPicturesFrame()
{
    return FrameAt({kScreenWidth / 2 - 359, kScreenHeight / 2 - 150}, 718, 300);
}
RECT WorldMapFrame()
{
    return FrameAt({kScreenWidth / 2 - 256, kScreenHeight / 2 - 256}, 512, 512);
}
RECT ClockBoxFrame()
{
    const CUITooltipBox* box = g_pGameMain ? g_pGameMain->GetServerClockBox() : nullptr;
    // The width is read from the box, while the height is a fixed 48 pixels.
    return box ? FrameAt(box->GetPosition(), box->GetWidth(), 48) : RECT{};
}
RECT TradeFrame()
{
    // The top comes to about 333 on a screen 768 high. The offsets of the trade's OK and cancel
    // buttons are counted from this corner, so an error here also makes those clicks miss.
    const int top = static_cast<int>(kScreenHeight * 0.5833333f - 115.0f);
    return {425, top, 653, top + 275};
}

POINT Inside(RECT frame, int dx, int dy)
{
    // The offset counts from the top left corner and is not held within the frame; the caller has
    // to pick one that fits the window's size.
    return {frame.left + dx, frame.top + dy};
}

// The quick-slot bar at the bottom centre: slot 0 is the key 1's.
constexpr POINT kQuickSlot1{(kScreenWidth - 318) / 2 + 16, kScreenHeight - 34 + 15};
// Comes to x 354 to 385 and y 735 to 764, so 31 by 29 pixels, with the click point kQuickSlot1 at
// {369, 749} near its middle.
constexpr RECT kQuickSlot1Frame{(kScreenWidth - 318) / 2 + 1, kScreenHeight - 34 + 1, (kScreenWidth - 318) / 2 + 32,
                                kScreenHeight - 34 + 30};
// The number of the kind of item, which finds the inventory cell and is what the quick slot holds.
// The use message carries the single item's own number instead, built from kAsterItems.
constexpr uint32_t kLuckyCoin = 7007000;
// The sample pilot Aster's items are numbered from its character number up, in the order the
// server lists them: armour, engine, gun, radar, money, enchant cards, missiles, lucky coins.
constexpr uint64_t kAsterItems = uint64_t{1001} << 16;

// The centre of the inventory cell that shows an item of that number; {-1, -1} when none does.
POINT InventoryCellOf(uint32_t itemNumber)
{
    const CInventoryWindow* inventory = Items() ? Items()->GetInventoryWindow() : nullptr;
    if (!inventory) return {-1, -1};
    // Cells are searched from 0 up, so the first match wins if two cells hold the same kind of
    // item. Empty cells are passed over by the null checks.
    for (int cell = 0; cell < INVENTORY_SLOT_COUNT; ++cell)
        if (const ITEM_SLOT* slot = Items()->GetInventorySlot(cell); slot && slot->pItem && slot->pItem->ItemNum == itemNumber)
        {
            const POINT at = inventory->GetPosition();
            // The grid starts 51 pixels right of and 30 below the window's corner, with cells of
            // 32 pixels; the last 16 lead to the middle. Cell 0 is thus at corner + {67, 46}, and
            // the first cell of the second row at corner + {67, 78}.
            return {at.x + 51 + 32 * (cell % INVENTORY_COLUMNS) + 16, at.y + 30 + 32 * (cell / INVENTORY_COLUMNS) + 16};
        }
    // No screen point is negative, so callers wait for x >= 0 to learn that the item is listed.
    return {-1, -1};
}
bool PointerEmpty()
{
    // An item at the pointer can be held in two places, by the window family or by the item
    // window, and both have to be free. The answer is also false while the game main or the family
    // is absent, so it should be read only once the game is up.
    return g_pGameMain && CItemWindows::Bound() && !CItemWindows::Bound()->GetPickedItem() &&
           !(Items() && Items()->GetPickedItem());
}

// Whether a press reached the world behind the windows: a skill that waits for its target takes
// the next press the own craft gets.
void ArmWorldProbe()
{
    // Needs the own craft, so it may run only after the field was entered. From here the flag
    // stays 1 until a press gets through to the world, which makes it a detector for clicks that a
    // window let pass.
    g_pMyGear->GetSkillManager()->m_bAwaitingTarget = 1;
}
bool WorldProbeArmed()
{
    return g_pMyGear->GetSkillManager()->m_bAwaitingTarget == 1;
}
void DisarmWorldProbe()
{
    // Each probe has to end with this. Left at 1, the flag would let a waiting skill take a later
    // press that was meant for something else.
    g_pMyGear->GetSkillManager()->m_bAwaitingTarget = 0;
}

// Filled in while the client runs, through references that the steps hold. The object must
// therefore stay at its address until Play returns.
struct ROW_RESULT
{
    // A deque and not a vector, because std::vector<bool> packs its elements into bits and cannot
    // give the plain bool& that Within writes its answer through.
    std::deque<bool> opened;  // by opener
    std::deque<bool> closed;  // by closer
    // Share of the window's frame that changed against the picture taken before it opened, from 0
    // to 1.
    double drawn = 0.0;
    bool clickTaken = false;  // the window stayed open and the world behind never saw the press
    bool typedKept = true;    // no hot key acted on the typed text
};
} // namespace

class WholeClientInput : public WholeClient
{
protected:
    // A player's action, made afresh each time it is played.
    using Action = std::function<std::vector<Step>()>;
    // The name serves the failure message alone, to tell which of several keys or buttons did not
    // work.
    struct NAMED_ACTION
    {
        const char* name;
        Action action;
    };
    // A window as a player meets it: the ways to open it (the first is used for the whole check),
    // where it draws, a point inside it that hits none of its controls (none for a window that
    // takes no input), the ways to close it, and text typed into its text input.
    struct WINDOW_ROW
    {
        // Stands in the failure output, and CityRows also picks its rows by this text.
        const char* name;
        std::vector<NAMED_ACTION> openers;
        std::function<bool()> shown;
        std::function<RECT()> frame;
        // A lower bound that the measured share has to exceed, not merely reach. It is small where
        // the window covers little of its frame or, as on the skill page, where less change is
        // expected.
        double drawnShare;
        std::function<POINT(RECT)> inside;
        std::vector<NAMED_ACTION> closers;
        const char* typed = nullptr;
    };

    Action Press(const char* key)
    {
        // Each call builds new steps, since steps carry state of their own: a Frames step counts
        // down and would have nothing left at a second playing. The key is kept as a bare pointer
        // until it is pressed, so it has to be a string literal or live as long.
        return [this, key] { return std::vector<Step>{Do([this, key](CPictureApplication&) { hands.Press(key); })}; };
    }
    Action Keys(std::vector<const char*> keys)
    {
        return [this, keys]
        {
            std::vector<Step> steps;
            // Two rendered frames follow each press, so the client gets to act on one key before
            // the next arrives.
            for (const char* key : keys)
                Append(steps, {Do([this, key](CPictureApplication&) { hands.Press(key); }), Frames(2)});
            return steps;
        };
    }
    Action Click(std::function<POINT()> at)
    {
        // The point is worked out when the step runs, not when it is built: a window's place is
        // unknown until the window is open.
        return [this, at] { return std::vector<Step>{Do([this, at](CPictureApplication&) { hands.Click(at()); })}; };
    }
    Action ClickAt(POINT at)
    {
        return Click([at] { return at; });
    }
    // Clicks the button of a box once it is open.
    Action ConfirmBox(int type, Action before)
    {
        // The steps of `before` are those that make the box appear, usually a click on the button
        // that asks the question.
        return [this, type, before]
        {
            std::vector<Step> steps = before();
            // Waits at most 40 frames, and the flow goes on even if no box came; BoxButton then
            // answers {-1, -1} and the click hits nothing. The failure shows in the check that
            // follows, not here, so the remaining rows still get their turn.
            Append(steps, {Within(40, [type](CPictureApplication&) { return BoxButton(type).x >= 0; }, m_bScratch),
                           Do([this, type](CPictureApplication&) { hands.Click(BoxButton(type)); })});
            return steps;
        };
    }

    // The whole check of one row.
    std::vector<Step> RowSteps(const WINDOW_ROW& row, ROW_RESULT& result)
    {
        // At 33 ms of frozen game time per frame this allows about 1.3 seconds for a window to
        // appear, slide in or come to rest.
        constexpr int kSettleFrames = 40;
        // Sized before the steps are built, as these take references to single elements. Assigning
        // again later would leave them pointing at freed memory.
        result.opened.assign(row.openers.size(), false);
        result.closed.assign(row.closers.size(), false);
        // SnapInto keeps just a reference to this picture. The comparing step below holds a copy
        // of the shared pointer, and that keeps the picture alive after this method has returned.
        auto before = std::make_shared<FRAME_PICTURE>();
        bool* still = &m_bScratch; // nobody reads it: it must only outlive the steps
        // Called only while this method builds the list. The steps that come out keep references
        // to the row and the result, both owned by the caller, and not to any local of this
        // method.
        const auto openWith = [&, still](const Action& opener, bool& opened)
        {
            std::vector<Step> steps = opener();
            // The order matters: first the window must count as shown, then the panels must stop
            // sliding, and only then is it worth waiting for two equal pictures.
            Append(steps, {Within(kSettleFrames, [&row](CPictureApplication&) { return row.shown(); }, opened),
                           Within(kSettleFrames, [](CPictureApplication&) { return PanelsSettled(); }, *still)});
            // Also leaves the latest picture in Snap(), with the window open and at rest; the
            // drawn check reads it from there.
            Append(steps, UntilStill(kSettleFrames, *still));
            return steps;
        };
        const auto closeWith = [&, still](const Action& closer, bool& closed)
        {
            std::vector<Step> steps = closer();
            // Waiting until the screen rests after closing is what gives the next round, or the
            // next row, a steady picture to start from.
            Append(steps, {Within(kSettleFrames, [&row](CPictureApplication&) { return !row.shown(); }, closed),
                           Within(kSettleFrames, [](CPictureApplication&) { return PanelsSettled(); }, *still)});
            Append(steps, UntilStill(kSettleFrames, *still));
            return steps;
        };

        // Has to be taken with the window closed and the scene at rest. The test's own UntilStill
        // sees to that for the first row, and the closing of the previous row for the later ones.
        std::vector<Step> steps = SnapInto(*before);
        Append(steps, openWith(row.openers[0].action, result.opened[0]));
        // Typed text shows in the window: it is drawn with it.
        if (row.typed)
        {
            // Shared because one step writes the mask and another reads it some frames later, when
            // this method has long returned.
            auto windows = std::make_shared<unsigned>();
            Append(steps, {Do(
                               [this, &row, windows](CPictureApplication&)
                               {
                                   *windows = HotKeyWindows();
                                   // Typed in the same step that took the mask, so no other input
                                   // can fall between the two.
                                   hands.Type(row.typed);
                               }),
                           Frames(3),
                           Do([&result, windows](CPictureApplication&) { result.typedKept = HotKeyWindows() == *windows; })});
            // A new picture is needed here: the one from the opening does not hold the typed text
            // yet.
            Append(steps, UntilStill(kSettleFrames, *still));
        }
        // Compares with the picture that the last UntilStill left behind. The frame is asked for
        // now, while the window is open, as some windows can tell their place only then.
        Append(steps, {Do([this, &row, &result, before](CPictureApplication&)
                          { result.drawn = ChangedShare(*before, Snap(), row.frame()); })});
        if (row.inside)
            Append(steps, {Do(
                               [this, &row](CPictureApplication&)
                               {
                                   // Armed right before the click, so that a press which passes
                                   // through the window has something to trigger. The two frames
                                   // after it give the client time to handle the press.
                                   ArmWorldProbe();
                                   hands.Click(row.inside(row.frame()));
                               }),
                           Frames(2), Do(
                                          [&row, &result](CPictureApplication&)
                                          {
                                              // Both halves are needed: a flag still at 1 shows
                                              // that the world did not get the press, and the
                                              // window still being shown rules out that the point
                                              // hit a control that closes it.
                                              result.clickTaken = WorldProbeArmed() && row.shown();
                                              DisarmWorldProbe();
                                          })});
        Append(steps, closeWith(row.closers[0].action, result.closed[0]));
        // Each further closer needs the window open again, and the first opener does that. The
        // option window, with three openers and two closers, goes through four rounds: one for the
        // first pair, one for the second closer and two for the other openers.
        for (size_t k = 1; k < row.closers.size(); ++k)
        {
            Append(steps, openWith(row.openers[0].action, result.opened[0]));
            Append(steps, closeWith(row.closers[k].action, result.closed[k]));
        }
        // The further openers are all closed by the first closer, so index 0 of both result lists
        // is written again in these rounds and ends up holding the last one's answer.
        for (size_t k = 1; k < row.openers.size(); ++k)
        {
            Append(steps, openWith(row.openers[k].action, result.opened[k]));
            Append(steps, closeWith(row.closers[0].action, result.closed[0]));
        }
        return steps;
    }

    static void ExpectRow(const WINDOW_ROW& row, const ROW_RESULT& result)
    {
        // Adds the window's name to each failure below, since the checks are the same for all the
        // rows.
        SCOPED_TRACE(row.name);
        for (size_t k = 0; k < row.openers.size(); ++k) EXPECT_TRUE(result.opened[k]) << "opened by " << row.openers[k].name;
        EXPECT_GT(result.drawn, row.drawnShare) << "drawn";
        // clickTaken keeps its initial false for a window without an inside point, so it may be
        // checked only where the click was made.
        if (row.inside)
        {
            EXPECT_TRUE(result.clickTaken) << "a press inside it reached the world behind or closed it";
        }
        for (size_t k = 0; k < row.closers.size(); ++k) EXPECT_TRUE(result.closed[k]) << "closed by " << row.closers[k].name;
        // Stays true for rows that type nothing, so the check can stand here without a condition.
        EXPECT_TRUE(result.typedKept) << "typed text reached the hot keys";
    }

    // The rows can be played in sequence since each starts and ends with its window closed. Their
    // actions hold `this`, so the rows must not outlive the fixture.
    std::vector<WINDOW_ROW> FieldRows()
    {
        return {
            {"option window",
             {{"F9", Press("F9")}, {"menu button 4", ClickAt(MenuButton(4))}, {"Escape", Press("Escape")}},
             OptionShown,
             OptionFrame,
             0.5,
             [](RECT frame) { return Inside(frame, 200, 30); },
             {{"Escape", Press("Escape")}, {"close button", Click([] { return Inside(OptionFrame(), 435, 16); })}}},
            {"item window",
             {{"I", Press("I")}, {"F5", Press("F5")}, {"menu button 0", ClickAt(MenuButton(0))}},
             ItemWindowShown,
             InventoryFrame,
             0.5,
             [](RECT frame) { return Inside(frame, 200, 10); },
             {{"Escape", Press("Escape")}, {"close button", Click([] { return Inside(InventoryFrame(), 412, 12); })}}},
            {"character window",
             {{"V", Press("V")}, {"F6", Press("F6")}, {"menu button 1", ClickAt(MenuButton(1))}},
             CharacterShown,
             CharacterFrame,
             0.5,
             [](RECT frame) { return Inside(frame, 300, 10); },
             {{"Escape", Press("Escape")}, {"close button", Click([] { return Inside(CharacterFrame(), 497, 14); })}}},
            {"skills",
             {{"V and the skill tab",
               [this]
               {
                   // The second pair of parentheses calls the action to get its steps. The tab can
                   // be clicked only once the window stands still, hence the two waits before the
                   // click.
                   std::vector<Step> steps = Press("V")();
                   bool* unused = &m_bScratch;
                   Append(steps, {Within(40, [](CPictureApplication&) { return CharacterShown(); }, *unused)});
                   Append(steps, UntilStill(40, *unused));
                   // The skill tab's place within the character window; CharacterPageFlow clicks
                   // the same point, so both change together if the tab moves.
                   Append(steps, Click([] { return Inside(CharacterFrame(), 144, 166); })());
                   return steps;
               }}},
             SkillPageShown,
             CharacterFrame,
             0.05,
             [](RECT frame) { return Inside(frame, 300, 10); },
             {{"Escape", Press("Escape")}}},
            {"community window",
             {{"F7", Press("F7")}, {"menu button 2", ClickAt(MenuButton(2))}},
             CommunityShown,
             CommunityFrame,
             0.5,
             [](RECT frame) { return Inside(frame, 300, 10); },
             {{"Escape", Press("Escape")}, {"close button", Click([] { return Inside(CommunityFrame(), 509, 28); })}}},
            {"chat line",
             {{"Enter", Press("Return")}},
             ChatLineOpen,
             ChatLineFrame,
             0.01,
             [](RECT) { return POINT{150, kScreenHeight - 12}; },
             {{"Escape", Press("Escape")}},
             "ipv"},
            {"help pictures",
             {{"F1", Press("F1")}},
             HelpPicturesShown,
             HelpPicturesFrame,
             0.5,
             nullptr,
             {{"Escape", Press("Escape")}, {"F1", Press("F1")}}},
            {"mission master",
             {{"P", Press("P")}, {"menu button 3", ClickAt(MenuButton(3))}},
             MissionMasterShown,
             MissionMasterFrame,
             0.5,
             [](RECT frame) { return Inside(frame, 600, 620); },
             {{"Escape", Press("Escape")}, {"close button", Click([] { return Inside(MissionMasterFrame(), 799, 17); })}}},
            {"world map",
             {{"F4", Press("F4")}, {"M", Press("M")}},
             WorldMapShown,
             WorldMapFrame,
             0.5,
             nullptr,
             {{"Escape", Press("Escape")}, {"F4 through the small map", Keys({"F4", "F4"})}}},
            {"clock box",
             {{"radar clock button", ClickAt(kClockButton)}},
             ClockBoxShown,
             ClockBoxFrame,
             0.05,
             [](RECT frame) { return Inside(frame, 8, 8); },
             {{"radar clock button", ClickAt(kClockButton)}}},
            {"trade (started by the server)",
             {{"the wingman's offer and yes", WingmanTrade()}},
             TradeShown,
             TradeFrame,
             0.3,
             [](RECT frame) { return Inside(frame, 100, 10); },
             {{"cancel button and yes", CancelTrade()}}},
        };
    }

    // The wingman asks to trade; yes; the server starts the trade once the client accepted.
    Action WingmanTrade()
    {
        // The test plays the server's part by hand here. The start packet is held back until the
        // client's acceptance has arrived, the order in which a trade really begins, and the waits
        // stop after 40 frames so that a lost step fails the row and not the whole run.
        return [this]
        {
            return std::vector<Step>{
                Do([this](CPictureApplication&) { server->SendPacket(ServerChannel::Field, TradeOfferPacket("Wingman", kWingman)); }),
                Within(40, [](CPictureApplication&) { return BoxButton(kTradeOfferBox).x >= 0; }, m_bScratch),
                Do([this](CPictureApplication&) { hands.Click(BoxButton(kTradeOfferBox)); }),
                Within(40, [this](CPictureApplication&) { return !Bodies(T_FC_TRADE_ACCEPT_TRADE).empty(); }, m_bScratch),
                Do([this](CPictureApplication&) { server->SendPacket(ServerChannel::Field, TradeStartPacket("Wingman", kWingman)); })};
        };
    }
    // The trade window's cancel button and yes; the server calls the trade off.
    Action CancelTrade()
    {
        return [this]
        {
            // The cancel button lies at x 425 + 184 = 609. Pressing it only brings up the
            // question; ConfirmBox then answers it with yes, and that is what makes the client
            // send the cancel message.
            std::vector<Step> steps = ConfirmBox(kTradeCancelBox, Click([] { return Inside(TradeFrame(), 184, 244); }))();
            // The server's answer goes out after the client's message came in, as the trade window
            // is to close on the answer to a real request.
            Append(steps, {Within(40, [this](CPictureApplication&) { return !Bodies(T_FC_TRADE_CANCEL_TRADE).empty(); }, m_bScratch),
                           Do([this](CPictureApplication&) { server->SendPacket(ServerChannel::Field, TradeCancelledPacket()); })});
            return steps;
        };
    }

    // The trade window's OK button and yes; the server completes the trade.
    Action CompleteTrade()
    {
        return [this]
        {
            // Differs from the cancelling in the button, 37 pixels further left at x 572, in the
            // question box and in the message waited for; the completing packet is then the
            // server's answer.
            std::vector<Step> steps = ConfirmBox(kTradeAgreeBox, Click([] { return Inside(TradeFrame(), 147, 244); }))();
            Append(steps, {Within(40, [this](CPictureApplication&) { return !Bodies(T_FC_TRADE_OK_TRADE).empty(); }, m_bScratch),
                           Do([this](CPictureApplication&) { server->SendPacket(ServerChannel::Field, TradeCompletedPacket()); })});
            return steps;
        };
    }

    struct QUICK_SLOT_RESULT
    {
        bool pickedUp = false;      // the item hung at the pointer while dragged
        bool lentEscaped = false;   // a pick let go outside any window is dropped when Escape closes the inventory
        bool inSlot = false;        // the item sits in slot 1 and the pointer is empty
        // Share of quick slot 1's own pixels that changed between the start of the flow and its
        // end.
        double drawn = 0.0;
        // Bodies of the use messages the client sent, copied when the first had arrived or the
        // wait ran out.
        std::vector<std::vector<uint8_t>> uses;
    };
    // An item dragged from the inventory onto quick slot 1, then used by the key 1.
    std::vector<Step> QuickSlotFlow(QUICK_SLOT_RESULT& result)
    {
        auto before = std::make_shared<FRAME_PICTURE>();
        auto coin = std::make_shared<POINT>();
        bool* still = &m_bScratch; // nobody reads it: it must only outlive the steps
        // Taken with the inventory closed and compared after it has closed again, so that the
        // slot's icon is what differs between the two pictures and not a window.
        std::vector<Step> steps = SnapInto(*before);
        Append(steps, Press("I")());
        // Finding the cell proves more than an open window would: the item is also listed, so the
        // drag has a place to start from.
        Append(steps, {Within(40, [](CPictureApplication&) { return InventoryCellOf(kLuckyCoin).x >= 0; }, m_bScratch)});
        Append(steps, UntilStill(40, *still));
        // Picked up and let go over the sky: it stays at the pointer until the inventory closes.
        Append(steps, {Do(
                           [this, coin](CPictureApplication&)
                           {
                               *coin = InventoryCellOf(kLuckyCoin);
                               hands.Drag(*coin, {512, 150});
                           }),
                       Frames(2), Do([&result](CPictureApplication&) { result.pickedUp = !PointerEmpty(); }),
                       Do([this](CPictureApplication&) { hands.Press("Escape"); }), Frames(3),
                       Do([&result](CPictureApplication&) { result.lentEscaped = PointerEmpty() && !ItemWindowShown(); })});
        // Escape has just closed the inventory, so it has to be opened again for the second drag.
        Append(steps, Press("I")());
        Append(steps, {Within(40, [](CPictureApplication&) { return InventoryCellOf(kLuckyCoin).x >= 0; }, m_bScratch)});
        Append(steps, UntilStill(40, *still));
        // The cell is looked up at the moment of the drag and not remembered from the first one,
        // as the item may have come back to another place.
        Append(steps, {Do([this](CPictureApplication&) { hands.Drag(InventoryCellOf(kLuckyCoin), kQuickSlot1); }), Frames(2),
                       Do(
                           [this, &result](CPictureApplication&)
                           {
                               // Read in the same step before Escape is pressed, since closing the
                               // inventory also drops an item that still hangs at the pointer and
                               // would make PointerEmpty true for the wrong reason.
                               result.inSlot = g_pGameMain->GetQuickSlotItem(0, 0) == static_cast<int32_t>(kLuckyCoin) &&
                                               PointerEmpty();
                               hands.Press("Escape");
                           })});
        Append(steps, {Within(40, [](CPictureApplication&) { return !ItemWindowShown(); }, m_bScratch)});
        Append(steps, UntilStill(40, *still));
        // The key is held for three frames and then let go, and the flow waits for the use
        // message. The test expects exactly one use from it.
        Append(steps, {Do([&result, before, this](CPictureApplication&)
                          { result.drawn = ChangedShare(*before, Snap(), kQuickSlot1Frame); }),
                       Do([this](CPictureApplication&) { hands.Hold("1"); }), Frames(3),
                       Do([this](CPictureApplication&) { hands.Release("1"); }),
                       Within(40, [this](CPictureApplication&) { return !Bodies(T_FC_ITEM_USE_ITEM).empty(); }, m_bScratch),
                       Do([this, &result](CPictureApplication&) { result.uses = Bodies(T_FC_ITEM_USE_ITEM); })});
        return steps;
    }

    // The character window left on its skill page opens on its first page again by menu button 1.
    std::vector<Step> CharacterPageFlow(bool& firstPage)
    {
        bool* still = &m_bScratch; // nobody reads it: it must only outlive the steps
        // Opens the window and changes to the skill page, so that there is a page to forget. The
        // window is then closed from that page.
        std::vector<Step> steps = Press("V")();
        Append(steps, {Within(40, [](CPictureApplication&) { return CharacterShown(); }, m_bScratch)});
        Append(steps, UntilStill(40, *still));
        Append(steps, Click([] { return Inside(CharacterFrame(), 144, 166); })());
        Append(steps, {Within(40, [](CPictureApplication&) { return SkillPageShown(); }, m_bScratch)});
        Append(steps, Press("Escape")());
        // Waits for the panels as well, so that menu button 1 is clicked on a screen where nothing
        // is still moving.
        Append(steps, {Within(40, [](CPictureApplication&) { return !CharacterShown() && PanelsSettled(); }, m_bScratch)});
        Append(steps, UntilStill(40, *still));
        Append(steps, ClickAt(MenuButton(1))());
        Append(steps, {Within(40, [](CPictureApplication&) { return CharacterShown(); }, m_bScratch),
                       Do([&firstPage](CPictureApplication&)
                          { firstPage = CharacterShown() && Character()->GetPage() == 0; })});
        // The window is closed again because the siege flow that follows presses Escape and must
        // find nothing open that the key could close.
        Append(steps, Press("Escape")());
        Append(steps, {Within(40, [](CPictureApplication&) { return !CharacterShown() && PanelsSettled(); }, m_bScratch)});
        Append(steps, UntilStill(40, *still));
        return steps;
    }

    // An A-gear in siege mode: Escape opens nothing.
    std::vector<Step> SiegeEscapeFlow(bool& refused)
    {
        // Keeps the pilot's real kind from the first step to the last one, which puts it back.
        auto kind = std::make_shared<uint16_t>();
        return {Do(
                    [this, kind](CPictureApplication&)
                    {
                        *kind = g_pMyGear->Pilot().UnitKind();
                        g_pMyGear->Pilot().Record().UnitKind = 0x0100; // the first A-gear kind
                        // Kind and mode are both set before the key is pressed, in one step, so
                        // the client never sees Escape with only half of the state in place.
                        g_pMyGear->Flight().SetSkillMode(2);
                        hands.Press("Escape");
                    }),
                Frames(4), Do(
                               [&refused, kind](CPictureApplication&)
                               {
                                   // Read before the state is restored. Four frames have passed
                                   // since the key, time for the option window to open if Escape
                                   // had worked.
                                   refused = !OptionShown();
                                   // Put back together with the mode, so that the flows after this
                                   // one drive the same pilot as before.
                                   g_pMyGear->Pilot().Record().UnitKind = *kind;
                                   g_pMyGear->Flight().SetSkillMode(0);
                               })};
    }

    // F9's game-end button; the countdown and the leave cinema run in game time, five seconds
    // and more, skipped through in a few frames; the client ends itself once the server answered.
    std::vector<Step> GameEndFlow()
    {
        bool* still = &m_bScratch; // nobody reads it: it must only outlive the steps
        std::vector<Step> steps = Press("F9")();
        // The button can be clicked only once the window is open and at rest, and this happens at
        // normal frame time, before the jump to larger steps.
        Append(steps, {Within(40, [](CPictureApplication&) { return OptionShown(); }, m_bScratch)});
        Append(steps, UntilStill(40, *still));
        Append(steps, {Do(
                           [this](CPictureApplication&)
                           {
                               // With 500 ms a frame, five seconds of game time pass in 10 frames,
                               // against some 152 at 33 ms. Set before the click, so that the
                               // countdown runs fast from its start.
                               SetFrameTime(500);
                               hands.Click(Inside(OptionFrame(), 353, 659));
                           }),
                       // Never acts: the client ends while it waits.
                       Until([](CPictureApplication&) { return false; })});
        return steps;
    }

    // The field's panel windows, as a pilot walking in a city opens them; the world behind them is
    // the city's own screen, which the skill probe does not show.
    std::vector<WINDOW_ROW> CityRows()
    {
        std::vector<WINDOW_ROW> rows;
        // The temporary list lives until the loop ends, so its rows may be changed and moved out.
        // The result keeps the order of FieldRows.
        for (WINDOW_ROW& row : FieldRows())
            for (const char* name : {"option window", "item window", "character window", "community window"})
                if (std::string_view(row.name) == name)
                {
                    // Without an inside point RowSteps leaves out the world probe and ExpectRow
                    // its check.
                    row.inside = nullptr;
                    rows.push_back(std::move(row));
                }
        return rows;
    }

    // From the select screen onto the city map, on foot; game time frozen from there.
    std::vector<Step> EnterCity(bool& still)
    {
        std::vector<Step> steps = {Until([](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
                                   Do([this](CPictureApplication&) { hands.DoubleClick({512, 384}); }),
                                   Until(
                                       [](CPictureApplication& app)
                                       {
                                           // The state alone is not enough: the client must also
                                           // have no request waiting for an answer and the game
                                           // main must exist, as the rows click on its bar and
                                           // read its panels.
                                           return app.GetGameState() == GAME_STATE_CITY &&
                                                  app.GetHandlers().Requests().GetRequestLock().lockedType == 0 &&
                                                  g_pGameMain;
                                       }),
                                   Do([this](CPictureApplication&) { FreezeGameTime(); })};
        // Up to 300 frames, about 10 seconds of game time, as arriving takes longer to calm down
        // than opening a window.
        Append(steps, UntilStill(300, still));
        // The pilot faces a random way on arrival, and a dark wall behind a dark window hides its
        // frame: once the city is up, the pilot is placed again from a fixed seed.
        Append(steps, {Do(
                          [](CPictureApplication&)
                          {
                              // Seeding right before the placing makes the draw the same in each
                              // run, whatever number of random values the arrival used up.
                              std::srand(kRandomSeed);
                              if (g_pCityPilot) g_pCityPilot->ResetForNewMap();
                          })});
        // The placing moves the view, so the rest has to be awaited again. `still` then tells of
        // this second wait, which overwrites the first one's answer.
        Append(steps, UntilStill(300, still));
        return steps;
    }

    // Takes the answers of waits that nobody checks. It is a member because the steps write to it
    // by reference long after the method that built them has returned.
    bool m_bScratch = false;
};

TEST_F(WholeClientInput, EveryWindowOfTheFieldOpensIsDrawnTakesItsClicksAndCloses)
{
    // Real time, in place of the default 180 seconds: all the rows run in a single client session.
    SetDeadline(std::chrono::seconds(600));
    const std::vector<WINDOW_ROW> rows = FieldRows();
    // Rows and results get their full size here and must not grow or move until Play has returned,
    // as the steps refer to their elements.
    std::vector<ROW_RESULT> results(rows.size());
    bool still = false, probeWorks = false;
    std::vector<Step> steps = EnterFieldWithFreePointer();
    Append(steps, UntilStill(300, still));
    // The probe itself: a press on the open sky reaches the world.
    Append(steps, {Do(
                       [this](CPictureApplication&)
                       {
                           // Shows that the flag really falls when a press gets through. Without
                           // this, a flag that never changed would make each window look as if it
                           // had taken its click.
                           ArmWorldProbe();
                           hands.Click({512, 150});
                       }),
                   Frames(2), Do(
                                  [&](CPictureApplication&)
                                  {
                                      probeWorks = !WorldProbeArmed();
                                      DisarmWorldProbe();
                                  })});
    // Building the list plays nothing yet; the rows run in this order once Play starts the client.
    for (size_t i = 0; i < rows.size(); ++i) Append(steps, RowSteps(rows[i], results[i]));
    size_t done = 0;
    const int result = Play(std::move(steps), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(still);
    EXPECT_TRUE(probeWorks);
    // Checked only after the client has closed, so one window's failure does not keep the others
    // from being tested and reported.
    for (size_t i = 0; i < rows.size(); ++i) ExpectRow(rows[i], results[i]);
}

TEST_F(WholeClientInput, QuickSlotDragCharacterPageAndTheGameEndButtonWorkByPlayerInput)
{
    SetDeadline(std::chrono::seconds(300));
    bool still = false;
    std::vector<Step> steps = EnterFieldWithFreePointer();
    Append(steps, UntilStill(300, still));
    QUICK_SLOT_RESULT slot;
    Append(steps, QuickSlotFlow(slot));
    bool firstPage = false;
    Append(steps, CharacterPageFlow(firstPage));
    bool siegeRefused = false;
    Append(steps, SiegeEscapeFlow(siegeRefused));
    // Has to come last, since the client ends itself in it.
    Append(steps, GameEndFlow());
    size_t done = 0;
    // Taken now, because the list is moved into Play and its size can't be relied on afterwards.
    const size_t total = steps.size();
    const int result = Play(std::move(steps), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    // The last step waits and never acts, so a full flow stops one short of the total. A smaller
    // count means that the client ended early or that a step was still waiting.
    EXPECT_EQ(done, total - 1) << "the client ended before the game end";

    // The item dragged onto quick slot 1 shows there and the key 1 uses it.
    EXPECT_TRUE(slot.pickedUp);
    EXPECT_TRUE(slot.lentEscaped) << "an item at the pointer stayed there after Escape closed the inventory";
    EXPECT_TRUE(slot.inSlot);
    EXPECT_GT(slot.drawn, 0.3) << "quick slot 1 shows the item";
    // The whole body is compared, so the bytes not set below must be zero too. The index 0x0102
    // goes in low byte first, as 02 01.
    std::vector<uint8_t> use(272, 0);
    use[0] = 0x02, use[1] = 0x01; // the client index
    // Comes to 1001 * 65536 + 8 = 65601544 and sits in bytes 8 to 15 of the body.
    const uint64_t coin = kAsterItems + 8;
    std::memcpy(&use[8], &coin, sizeof(coin));
    // Stops the test here if the count is wrong, as the next line would otherwise read the first
    // element of an empty list.
    ASSERT_EQ(slot.uses.size(), 1u);
    EXPECT_EQ(slot.uses[0], use);

    EXPECT_TRUE(firstPage) << "menu button 1 opened the character window on the page it was left on";
    EXPECT_TRUE(siegeRefused) << "Escape acted for an A-gear in siege mode";

    // The game end: the items' window places, then the game end with the own client index, and
    // the client ends with 0 once the server answered.
    std::vector<uint16_t> order;
    for (const auto& packet : server->Received(ServerChannel::Field))
    {
        // A packet starts with its type, low byte first, so the two bytes are put together by
        // hand.
        const uint16_t type = static_cast<uint16_t>(packet[0] | packet[1] << 8);
        if (type == T_FC_ITEM_UPDATE_WINDOW_ITEM_LIST || type == T_FC_CHARACTER_GAMEEND) order.push_back(type);
    }
    // Comparing the whole list checks the order and also that each of the two was sent just once.
    EXPECT_EQ(order, (std::vector<uint16_t>{T_FC_ITEM_UPDATE_WINDOW_ITEM_LIST, T_FC_CHARACTER_GAMEEND}));
    EXPECT_EQ(Bodies(T_FC_CHARACTER_GAMEEND), (std::vector<std::vector<uint8_t>>{{0x02, 0x01}}));
    orv::ByteWriter list;
    // Worn first by position (radar 0, gun 2, armour 5, engine 6), then the inventory; the money
    // is the window's count, no item.
    const struct
    {
        // Counted from kAsterItems, so 4 stands for the radar. Number 5, the money, is missing
        // from the entries.
        uint64_t item;
        uint8_t kind;
        // 1 for the pieces the pilot wears, 0 for those in the inventory, whose positions start at
        // 100.
        uint8_t worn;
        int32_t position;
    } kEntries[] = {{4, 25, 1, 0}, {3, 0, 1, 2}, {1, 16, 1, 5}, {2, 17, 1, 6}, {6, 21, 0, 100}, {7, 9, 0, 101}, {8, 20, 0, 102}, {9, 18, 0, 103}};
    list.write(static_cast<uint32_t>(std::size(kEntries)));
    // The two pad bytes follow the two one-byte fields and bring the position to 12 bytes into its
    // entry. The entries go out in the order of the table, which is therefore part of what is
    // checked.
    for (const auto& entry : kEntries) list.write(kAsterItems + entry.item).write(entry.kind).write(entry.worn).pad(2).write(entry.position);
    EXPECT_EQ(Bodies(T_FC_ITEM_UPDATE_WINDOW_ITEM_LIST), (std::vector<std::vector<uint8_t>>{list.release()}));
}

TEST_F(WholeClientInput, OnACityMapThePanelWindowsOpenByTheirKeysAndMenuButtonsAreDrawnAndClose)
{
    TEST_SERVER_OPTIONS options;
    options.pilotsOnFoot = true;
    // The options have to be complete before the run is started. Play asks the server for its
    // ports only later, so the client connects to the one started here.
    StartSampleRun(options);
    SetDeadline(std::chrono::seconds(400));
    const std::vector<WINDOW_ROW> rows = CityRows();
    // CityRows finds its rows by name, so a row renamed in FieldRows would quietly drop out; this
    // count makes it fail instead.
    ASSERT_EQ(rows.size(), 4u);
    std::vector<ROW_RESULT> results(rows.size());
    bool still = false;
    std::vector<Step> steps = EnterCity(still);
    for (size_t i = 0; i < rows.size(); ++i) Append(steps, RowSteps(rows[i], results[i]));
    size_t done = 0;
    const int result = Play(std::move(steps), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(still);
    for (size_t i = 0; i < rows.size(); ++i) ExpectRow(rows[i], results[i]);
}

// The city's event list opens as the pointer rests on the event icon, once the server announced a
// running event.
TEST_F(WholeClientInput, OnACityMapTheEventListOpensUnderThePointer)
{
    TEST_SERVER_OPTIONS options;
    options.pilotsOnFoot = true;
    StartSampleRun(options);
    SetDeadline(std::chrono::seconds(300));
    const auto listHovered = []
    {
        // The cast is unchecked and relies on the game main's HUD being a CMainHud. A missing game
        // main or HUD simply counts as not hovered.
        const auto* hud = g_pGameMain ? static_cast<const CMainHud*>(g_pGameMain->MainHud()) : nullptr;
        return hud && hud->Events().m_bEventListHover != 0;
    };
    bool still = false, announced = false, opened = false, closed = false;
    std::vector<Step> steps = EnterCity(still);
    // An internet-cafe event running now: the type, then the event number, its nation mask and
    // zero rates.
    std::vector<uint8_t> event = {static_cast<uint8_t>(T_FC_INFO_GET_HAPPY_HOUR_EVENT_INFO_OK),
                                  static_cast<uint8_t>(T_FC_INFO_GET_HAPPY_HOUR_EVENT_INFO_OK >> 8), 12, 0xFF};
    // Two bytes of type and a body of 44; what lies beyond the event number and the nation mask is
    // filled with zeros.
    event.resize(2 + 44, 0);
    // The pointer moves only after the event counts as active, to {842, 675} where the icon
    // stands, then to the middle of the screen, where the list must let go again.
    Append(steps, {Do([this, event](CPictureApplication&) { server->SendPacket(ServerChannel::Field, event); }),
                   Within(40, [](CPictureApplication&)
                          {
                              const auto* hud = static_cast<const CMainHud*>(g_pGameMain->MainHud());
                              return hud && hud->Events().IsEventActive(0);
                          },
                          announced),
                   Do([this](CPictureApplication&) { hands.MoveTo({kScreenWidth - 182, kScreenHeight - 93}); }),
                   Within(20, [&](CPictureApplication&) { return listHovered(); }, opened),
                   Do([this](CPictureApplication&) { hands.MoveTo({kScreenWidth / 2, kScreenHeight / 2}); }),
                   Within(20, [&](CPictureApplication&) { return !listHovered(); }, closed)});
    size_t done = 0;
    const int result = Play(std::move(steps), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    // Ends the test if the event never became active, as the pointer checks would then say nothing
    // about the list.
    ASSERT_TRUE(announced);
    EXPECT_TRUE(opened) << "the pointer on the event icon left the list closed";
    // Would also hold for a list that never opened, so it tells something only together with the
    // check above it.
    EXPECT_TRUE(closed);
}

// However a trade ends, the inventory and the equipment view it opened close with it.
TEST_F(WholeClientInput, ATradeThatEndsClosesTheInventoryAndTheEquipmentView)
{
    SetDeadline(std::chrono::seconds(300));
    struct ENDING
    {
        const char* name;
        Action end;
        bool inventoryBeside = false;
        // Only the player's own cancel writes this; it starts as true so that the other two
        // endings pass the shared check.
        bool hiddenAtOwnCancel = true; // before the server's answer
        bool ended = false;
        // Starts as true, so an ending whose last step was never reached fails instead of passing
        // unchecked.
        bool subWindowsShown = true;
    };
    // Keeps a reference to the ending it is given, and so do its steps, which write the answer
    // there while the client runs.
    const auto ownCancel = [this](ENDING& ending)
    {
        return [this, &ending]
        {
            // The number of cancel messages before the click. Waiting for a higher number makes
            // sure that the message is this trade's and not an earlier one.
            auto sent = std::make_shared<size_t>();
            std::vector<Step> steps = {Do([this, sent](CPictureApplication&) { *sent = Bodies(T_FC_TRADE_CANCEL_TRADE).size(); })};
            Append(steps, ConfirmBox(kTradeCancelBox, Click([] { return Inside(TradeFrame(), 184, 244); }))());
            Append(steps, {Within(40, [this, sent](CPictureApplication&) { return Bodies(T_FC_TRADE_CANCEL_TRADE).size() > *sent; },
                                  m_bScratch),
                           Do([this, &ending](CPictureApplication&)
                              {
                                  // Read before the answer is sent, in the same step: the client
                                  // has to hide the item windows on its own cancel, without being
                                  // told by the server.
                                  ending.hiddenAtOwnCancel = !InventoryOrEquipmentShown();
                                  server->SendPacket(ServerChannel::Field, TradeCancelledPacket());
                              })});
            return steps;
        };
    };
    // Created at its full size, because the second ending hands out a reference to itself and the
    // flow below refers to all three.
    std::vector<ENDING> endings(3);
    endings[0].name = "completed";
    endings[0].end = CompleteTrade();
    endings[1].name = "cancelled by the player";
    endings[1].end = ownCancel(endings[1]);
    endings[2].name = "cancelled by the peer";
    // The player does nothing here: the packet arrives unasked, as when the other side breaks off
    // the trade.
    endings[2].end = [this]
    { return std::vector<Step>{Do([this](CPictureApplication&) { server->SendPacket(ServerChannel::Field, TradeCancelledPacket()); })}; };

    bool still = false;
    std::vector<Step> steps = EnterFieldWithFreePointer();
    Append(steps, UntilStill(300, still));
    for (ENDING& ending : endings)
    {
        // The trades run one after another in the same client, so each also starts from the state
        // that the ending before it left.
        Append(steps, WingmanTrade()());
        Append(steps, {Within(40, [](CPictureApplication&) { return TradeShown() && Items() && Items()->IsInventoryOpen(); },
                              ending.inventoryBeside),
                       Within(40, [](CPictureApplication&) { return PanelsSettled(); }, m_bScratch)});
        Append(steps, ending.end());
        // The two frames after the trade has closed give a sub-window the chance to come open
        // late, so that the last step would catch it.
        Append(steps, {Within(40, [](CPictureApplication&) { return !TradeShown() && PanelsSettled(); }, ending.ended),
                       Frames(2),
                       Do([&ending](CPictureApplication&) { ending.subWindowsShown = InventoryOrEquipmentShown(); })});
    }
    size_t done = 0;
    const int result = Play(std::move(steps), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    for (const ENDING& ending : endings)
    {
        SCOPED_TRACE(ending.name);
        EXPECT_TRUE(ending.inventoryBeside) << "the trade opened with the inventory beside it";
        EXPECT_TRUE(ending.ended);
        EXPECT_TRUE(ending.hiddenAtOwnCancel) << "the player's cancel left an item sub-window open";
        EXPECT_FALSE(ending.subWindowsShown) << "an item sub-window stayed or came open";
    }
}
