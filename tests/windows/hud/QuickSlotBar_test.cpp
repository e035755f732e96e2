// The quick-slot bar on the game main with the sample interface art: slots and their record,
// drags within the bar and drops from elsewhere, the pages, the number keys and the joystick's
// queue, and the item timers.
#include "support/InterfaceFixture.h"

#include "app/ClientItemStoreHost.h"
#include "faces/GameState.h"
#include "data/Item.h"
#include "data/ItemKind.h"
#include "data/ItemStore.h"
#include "faces/Faces.h"
#include "faces/ShopWindows.h"
#include "faces/SocialWindows.h"
#include "handlers/ServerHandlers.h"
#include "omiwriter/OmiWriter.h"
#include "platform/Clock.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "support/InfoCacheFixture.h"
#include "support/WindowPicture.h"
#include "support/WindowPictureTest.h"
#include "windows/hud/GameMain.h"
#include "ui/MessageList.h"
#include "windows/hud/QuickSlotBar.h"
#include "windows/items/ItemWindows.h"
#include "windows/trade/TradeWindow.h"
#include "world/Skill.h"
#include "world/SkillManager.h"
#include "world/MyGearInput.h"

namespace
{
constexpr uint32_t kSlotGun = 7001000;
constexpr uint32_t kSlotEnergy = 7010000;
constexpr uint32_t kSlotCard = 7020000;
constexpr uint32_t kSlotDelayed = 7030000; // an item whose record asks for a 2 s use delay
constexpr uint32_t kSlotStopSkill = 7820061;  // the skill that stops the craft in place, level 1
constexpr uint32_t kSlotMarked = 7040000;     // an item whose picture number does not end in 0
constexpr uint32_t kSlotRadarSkill = 7800071; // a skill that aims by the radar, level 1
constexpr uint32_t kSlotRadar = 7050000;

// Sets up the game windows over a written item file and a store holding a gun, an energy stack, a
// card, a delayed item and a marked item. The tests drive the bar through window messages, key
// states and Advance, and check both its slots and the record in env.
class QuickSlotBarTest : public InterfaceTest
{
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        const auto tex = dir.path() / "Res-Tex";
        std::string error;
        ASSERT_TRUE(orv::test::CopyInterfaceArchives(tex, error)) << error;
        ITEM_INFO card = MakeItemInfo(kSlotCard, ITEMKIND_CARD, "加速卡");
        card.Flags = 0x8;
        // The reuse time in milliseconds, 90 s; the timer test counts it down.
        card.ReattackTime = 90000;
        ITEM_INFO delayed = MakeItemInfo(kSlotDelayed, ITEMKIND_ENERGY, "修理包");
        // Milliseconds too: the queue test steps the clock to 1999 and then to 2000 to find the
        // exact end of the delay.
        delayed.StartupTime = 2000;
        // Pictures of the sample art: the item's own "07000022", the skill's shared "07811010".
        ITEM_INFO marked = MakeItemInfo(kSlotMarked, 0, "标记");
        marked.ImageNum = 7000022;
        ITEM_INFO stop = MakeItemInfo(kSlotStopSkill, 51, "固定");
        // A skill's levels share the picture whose number ends in 0, so 7811013 leads to 7811010.
        // The marked item's 7000022 must be used as it stands.
        stop.ImageNum = 7811013;
        ITEM_INFO radarSkill = MakeItemInfo(kSlotRadarSkill, 51, "多重");
        radarSkill.ImageNum = 7811013;
        COmiWriter writer;
        writer.AddBlock(OMI_ITEM_INFO, std::vector<ITEM_INFO>{MakeItemInfo(kSlotGun, 0, "机枪"),
                                                              MakeItemInfo(kSlotEnergy, ITEMKIND_ENERGY, "能量包"), card,
                                                              delayed, stop, marked, radarSkill,
                                                              MakeItemInfo(kSlotRadar, ITEMKIND_RADAR, "雷达")});
        // The item file has to be in place before LoadExisting reads it, and the store and the
        // windows come after that, since they work with its item records.
        ASSERT_TRUE(writer.WriteFile((tex / "omi.tex").string()));
        info.LoadExisting();
        ASSERT_TRUE(info.loaded);
        orv::SetContentDir(dir.path().string());
        store = std::make_unique<CItemStore>(host);
        Own(0x10, kSlotGun, 1);
        Own(0x20, kSlotEnergy, 5);
        Own(0x30, kSlotCard, 1);
        Own(0x40, kSlotDelayed, 3);
        Own(0x50, kSlotMarked, 1);
        app.ChangeGameState(GAME_STATE_FIELD);
        app.GetHandlers().Requests().SetRequestEnable(TRUE);
        // Created after the store is filled, so the windows find the pilot's items from the start.
        ui->CreateGameWindows();
        ui->RestoreGameWindows();
        main = g_pGameMain;
        ASSERT_NE(main, nullptr);
        // The game main hands out its bar as an interface. The cast gives null if it is another
        // class, and the check below then ends the set-up.
        bar = dynamic_cast<CQuickSlotBar*>(main->QuickSlotBar());
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override
    {
        // The windows go first, while the store and the base fixture's objects they work with
        // still exist.
        ui->DeleteGameWindows(0);
        store.reset();
        InterfaceTest::TearDown();
    }
    // The pilot knows the skill, the stop skill unless told.
    void LearnSkill(uint32_t number = kSlotStopSkill)
    {
        // A new manager replaces the old one, so the pilot knows this one skill and nothing from
        // an earlier call.
        gear.m_pSkillManager = std::make_unique<CSkillManager>();
        SKILL_RECORD record;
        record.Kind = 51;
        record.UniqueNumber = number;
        // A skill has its item number as its unique number as well, which is why the tests pass
        // the same constant twice to Ref.
        record.ItemNum = number;
        record.pInfo = info.cache->GetItemInfo(number);
        // A failed ASSERT leaves just this helper, not the test, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(gear.m_pSkillManager->AddSkill(record), nullptr);
    }
    void Own(uint64_t unique, uint32_t number, int32_t count)
    {
        // The braces zero the whole record, so the item counts as neither worn nor of a special
        // kind unless the caller's record says more.
        ITEM_INSTANCE record{};
        record.UniqueNumber = unique;
        record.ItemNum = number;
        record.CurrentCount = count;
        store->AddItemFromRecord(record, 0);
    }
    // Takes its arguments in another order than the structure's members, where the kind comes
    // first. The last member stays null, so the reference carries numbers alone.
    static SLOT_ITEM_REF Ref(uint64_t unique, uint32_t number, uint8_t kind)
    {
        return {kind, unique, static_cast<int32_t>(number), nullptr};
    }
    // The unique numbers lie in one flat array, ten to a page, so page 2 slot 9 is entry 29. The
    // item numbers have an array level per page instead.
    int64_t EnvUnique(int page, int slot) const { return env.nQuickSlotUniqueNumbers[page * 10 + slot]; }
    int32_t EnvItem(int page, int slot) const { return env.nQuickSlotItems[page][slot]; }
    // The client point of slot i's middle.
    LPARAM SlotPoint(int slot) const { return Point(bar->GetX() + 32 * slot + 16, bar->GetY() + 15); }
    void OpenSidePanel()
    {
        main->OpenInventory(1, LEFT_PANEL_TRADE);
        // The panel slides in over several frames. The limit of 200 keeps the test from hanging if
        // the slide does not end.
        for (int frame = 0; frame < 200 && main->GetLeftPanel().bSliding; ++frame) main->AnimatePanels();
    }

    CInfoCacheFixture info;
    // The store is built on this host, so the host is declared before it and is destroyed after
    // it.
    CClientItemStoreHost host{app};
    std::unique_ptr<CItemStore> store;
    // Borrowed, like bar: the interface owns the windows, and both pointers are dead once
    // DeleteGameWindows has run.
    CGameMain* main = nullptr;
    CQuickSlotBar* bar = nullptr;
};

TEST_F(QuickSlotBarTest, SlotsKeepTheRecordAndAnItemOncePerPage)
{
    // The bar is centred: (1024 - 318) / 2 is 353. Its top is 34 pixels above the lower edge, at
    // 734.
    EXPECT_EQ(bar->GetX(), (1024 - 318) / 2);
    EXPECT_EQ(bar->GetY(), 768 - 34);
    const SLOT_ITEM_REF gun = Ref(0x10, kSlotGun, 0);
    bar->SetSlot(0, 3, &gun);
    EXPECT_EQ(EnvItem(0, 3), static_cast<int32_t>(kSlotGun));
    EXPECT_EQ(EnvUnique(0, 3), 0x10);
    EXPECT_STREQ(bar->GetSlot(0, 3).szItemName, "机枪");
    EXPECT_EQ(main->GetQuickSlotItem(0, 3), static_cast<int32_t>(kSlotGun)) << "the interface saves what the bar holds";
    bar->SetSlot(0, 5, &gun);
    EXPECT_FALSE(bar->GetSlot(0, 5).Item) << "the same item twice on a page leaves the page unchanged";
    bar->SetSlot(1, 5, &gun);
    EXPECT_TRUE(bar->GetSlot(1, 5).Item) << "another page may hold it";
    // A null reference empties a slot, and the record must be zeroed with it, or the item would
    // come back when the bar is rebuilt from the record.
    bar->SetSlot(0, 3, nullptr);
    EXPECT_FALSE(bar->GetSlot(0, 3).Item);
    EXPECT_EQ(EnvItem(0, 3), 0);
    EXPECT_EQ(EnvUnique(0, 3), 0);
    // Page 3 and slot 10 are the first beyond the ends. Without a range check, slot 10 of page 0
    // would be entry 10 of the flat array, which belongs to page 1.
    bar->SetSlot(3, 0, &gun);
    bar->SetSlot(0, 10, &gun);
    EXPECT_EQ(EnvItem(0, 0), 0) << "slots outside the pages are ignored";
}

TEST_F(QuickSlotBarTest, RebuildingTakesAnotherStackAndDropsWhatIsGone)
{
    // The record is filled by hand, as if saved in an earlier session, with three outcomes in
    // mind: a stack that is gone but has a substitute, an item that is gone, and one still owned.
    env.nQuickSlotItems[0][0] = kSlotEnergy;
    env.nQuickSlotUniqueNumbers[0] = 0x99; // a stack used up since
    env.nQuickSlotItems[0][1] = kSlotGun;
    env.nQuickSlotUniqueNumbers[1] = 0x77; // sold
    env.nQuickSlotItems[2][9] = kSlotGun;
    env.nQuickSlotUniqueNumbers[29] = 0x10;
    bar->Refresh();
    ASSERT_TRUE(bar->GetSlot(0, 0).Item);
    EXPECT_EQ(bar->GetSlot(0, 0).Item->UniqueNumber, 0x20u) << "another stack of the same item takes over";
    EXPECT_EQ(EnvUnique(0, 0), 0x20);
    // Gun 0x10 is owned, yet it does not step in for gun 0x77 the way the energy stack 0x20 did
    // for 0x99.
    EXPECT_FALSE(bar->GetSlot(0, 1).Item) << "an item no longer owned is removed";
    EXPECT_TRUE(bar->GetSlot(2, 9).Item);
    EXPECT_STREQ(bar->GetSlot(2, 9).szIconName, "00000000");

    // Just the unique number is changed. The gun's item number is still in the record, and
    // RebindSlots goes by it to find 0x10.
    env.nQuickSlotUniqueNumbers[1] = 0x55;
    bar->RebindSlots();
    EXPECT_EQ(EnvUnique(0, 1), 0x10) << "the unique number follows the owned item of that number";
    EXPECT_TRUE(bar->GetSlot(0, 1).Item);
}

TEST_F(QuickSlotBarTest, DraggingWithinTheBarSwapsAndOutsideRemoves)
{
    const SLOT_ITEM_REF gun = Ref(0x10, kSlotGun, 0), energy = Ref(0x20, kSlotEnergy, ITEMKIND_ENERGY);
    CItemWindows* items = CItemWindows::Bound();
    ASSERT_NE(items, nullptr);
    bar->SetSlot(0, 3, &gun);
    bar->SetSlot(0, 7, &energy);
    EXPECT_EQ(bar->WndProc(WM_LBUTTONDOWN, 0, SlotPoint(3)), UI_MESSAGE_NOT_CONSUMED)
        << "slots are picked up only while a side panel is open";
    OpenSidePanel();
    EXPECT_EQ(bar->WndProc(WM_LBUTTONDOWN, 0, SlotPoint(3)), UI_MESSAGE_CONSUMED);
    // What is on the pointer is kept by the item windows, not by the bar, so a pick from one
    // window can be dropped on another.
    ASSERT_NE(items->GetPickedItem(), nullptr);
    EXPECT_EQ(items->GetPickSource(), PICK_SOURCE_QUICK_SLOT);
    EXPECT_FALSE(bar->GetSlot(0, 3).Item) << "the slot's reference is on the pointer";
    // Slot 7 is taken, so its energy pack goes to slot 3, where the drag began, and the record has
    // to follow for both slots.
    bar->WndProc(WM_MOUSEMOVE, 0, SlotPoint(7));
    bar->WndProc(WM_LBUTTONUP, 0, SlotPoint(7));
    ASSERT_TRUE(bar->GetSlot(0, 3).Item && bar->GetSlot(0, 7).Item);
    EXPECT_EQ(bar->GetSlot(0, 3).Item->UniqueNumber, 0x20u);
    EXPECT_EQ(bar->GetSlot(0, 7).Item->UniqueNumber, 0x10u);
    EXPECT_EQ(EnvItem(0, 3), static_cast<int32_t>(kSlotEnergy));
    EXPECT_EQ(EnvItem(0, 7), static_cast<int32_t>(kSlotGun));
    EXPECT_EQ(items->GetPickedItem(), nullptr);

    bar->WndProc(WM_LBUTTONDOWN, 0, SlotPoint(7));
    // The point lies far above the bar, whose top is at 734. Nothing takes the item there, so its
    // slot stays empty and the record is cleared.
    bar->WndProc(WM_MOUSEMOVE, 0, Point(500, 300));
    bar->WndProc(WM_LBUTTONUP, 0, Point(500, 300));
    EXPECT_FALSE(bar->GetSlot(0, 7).Item) << "dropped outside the bar";
    EXPECT_EQ(EnvItem(0, 7), 0);
    EXPECT_EQ(items->GetPickedItem(), nullptr);
    // The same drop without a move message: the outcome must depend on where the button is
    // released, not on a position remembered from the last move.
    bar->WndProc(WM_LBUTTONDOWN, 0, SlotPoint(3));
    bar->WndProc(WM_LBUTTONUP, 0, Point(500, 300));
    EXPECT_FALSE(bar->GetSlot(0, 3).Item) << "released outside with no move seen by the bar";
    EXPECT_EQ(items->GetPickedItem(), nullptr);

    // A drop from another window (the inventory's pick) fills the slot under the pointer.
    SLOT_RECORD picked;
    picked.Item = Ref(0x10, kSlotGun, 0);
    // The pick does not stem from the bar, so there is no slot to swap with and the drop simply
    // fills slot 9.
    items->SetPickedItem(&picked, 0, 0, 1);
    bar->WndProc(WM_LBUTTONUP, 0, SlotPoint(9));
    ASSERT_TRUE(bar->GetSlot(0, 9).Item);
    EXPECT_EQ(EnvUnique(0, 9), 0x10);

    bar->WndProc(WM_RBUTTONDOWN, 0, SlotPoint(9));
    EXPECT_FALSE(bar->GetSlot(0, 9).Item) << "a right click empties a slot while a panel is open";
}

TEST_F(QuickSlotBarTest, PagesTurnWithTabAndTheButtons)
{
    // Tab wraps around: from page 0 to 1, to 2 and back to 0. The down button's look changes with
    // the key too, 1 while it is held and 3 after the release.
    const int expected[] = {1, 2, 0};
    for (int next : expected)
    {
        bar->WndProc(WM_KEYDOWN, VK_TAB, 0);
        EXPECT_EQ(bar->GetPage(), next);
        EXPECT_EQ(bar->GetPageDownLook(), 1);
        bar->WndProc(WM_KEYUP, VK_TAB, 0);
        EXPECT_EQ(bar->GetPageDownLook(), 3);
    }
    // Both buttons lie at x + 324, to the right of the ten slots of 32 pixels. They differ in
    // height alone.
    const LPARAM down = Point(bar->GetX() + 324, bar->GetY() + 25), up = Point(bar->GetX() + 324, bar->GetY() + 2);
    // Three clicks from page 0 lead to 1, 2 and again 2: unlike Tab, the button does not wrap.
    bar->WndProc(WM_LBUTTONDOWN, 0, down);
    bar->WndProc(WM_LBUTTONUP, 0, down);
    bar->WndProc(WM_LBUTTONDOWN, 0, down);
    bar->WndProc(WM_LBUTTONUP, 0, down);
    bar->WndProc(WM_LBUTTONDOWN, 0, down);
    bar->WndProc(WM_LBUTTONUP, 0, down);
    EXPECT_EQ(bar->GetPage(), 2) << "the down button stops at the last page";
    // The page turns on the release, and only if that falls on the button that was pressed.
    bar->WndProc(WM_LBUTTONDOWN, 0, up);
    bar->WndProc(WM_LBUTTONUP, 0, down);
    EXPECT_EQ(bar->GetPage(), 2) << "a press on one button released on the other turns nothing";
    bar->WndProc(WM_LBUTTONDOWN, 0, up);
    bar->WndProc(WM_LBUTTONUP, 0, up);
    EXPECT_EQ(bar->GetPage(), 1);
}

// One obstacle per row, so a failure names the condition that was missed. The column used says
// whether the key press must start the lockout.
struct KEY_USE_CASE
{
    const char* name;
    bool textInput;
    bool trade;
    bool dead;
    bool used;
};

TEST_F(QuickSlotBarTest, NumberKeysUseTheirSlotAtMostEveryLockout)
{
    const SLOT_ITEM_REF gun = Ref(0x10, kSlotGun, 0);
    bar->SetSlot(0, 0, &gun);
    QUICK_SLOT_KEYS key1;
    // Both flags are needed for a number key. A slot that is down but not on the keyboard counts
    // as a joystick button.
    key1.bDown[0] = key1.bKeyboard[0] = true;
    const KEY_USE_CASE cases[] = {
        {"the key uses the slot", false, false, false, true},
        {"not while typing", true, false, false, false},
        {"not while trading", false, true, false, false},
        {"not while the craft is dead", false, false, true, false},
    };
    auto* trade = dynamic_cast<CTradeWindow*>(faces::Window<&IShopWindows::TradeWindow>());
    ASSERT_NE(trade, nullptr);
    for (const KEY_USE_CASE& test : cases)
    {
        SCOPED_TRACE(test.name);
        SetAppTextInputActive(test.textInput);
        trade->SetTrading(test.trade ? 1 : 0);
        gear.m_nUnitState = test.dead ? 2 : 0;
        // Half a second without keys lets the lockout of the previous row run out and releases the
        // key, so each row starts from the same state.
        bar->Advance(0.5f, {});
        ASSERT_LE(bar->GetLockout(), 0.0f);
        bar->Advance(0.01f, key1);
        // A use is recognised by the lockout it starts, so the gun itself needs no visible effect.
        EXPECT_EQ(bar->GetLockout() > 0.0f, test.used);
    }
    // The states are put back before the last part, which needs a key that works again.
    SetAppTextInputActive(false);
    trade->SetTrading(0);
    gear.m_nUnitState = 0;
    bar->Advance(0.5f, {});
    bar->Advance(0.01f, key1);
    EXPECT_FLOAT_EQ(bar->GetLockout(), QUICK_SLOT_LOCKOUT);
    // The key is still down, but the lockout has merely lost the 0.2 s. A second use would have
    // set it back to its full length.
    bar->Advance(0.2f, key1);
    EXPECT_FLOAT_EQ(bar->GetLockout(), QUICK_SLOT_LOCKOUT - 0.2f) << "held, the key waits out the lockout";
}

// The stop skill's key leaves B's stop command before the skill is used, and does nothing while
// the skill already holds the craft.
TEST_F(QuickSlotBarTest, StopSkillKeyLeavesTheStopCommandAndIsRefusedWhileItHolds)
{
    ASSERT_NO_FATAL_FAILURE(LearnSkill());
    const SLOT_ITEM_REF skill = Ref(kSlotStopSkill, kSlotStopSkill, 51);
    bar->SetSlot(0, 0, &skill);
    QUICK_SLOT_KEYS key1;
    key1.bDown[0] = key1.bKeyboard[0] = true;
    struct CASE
    {
        const char* name;
        int32_t holding;
        bool commandModeAfter, used;
    } const cases[] = {
        {"the key leaves the stop command and uses the skill", 0, false, true},
        {"refused while the skill holds the craft", 1, true, false},
    };
    for (const CASE& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Set again for each row, because the first row's key press switches it off.
        gear.Input().SetCommandMode(1);
        app.GetCraftFlags().bStoppedSkill = test.holding;
        bar->Advance(0.5f, {});
        bar->Advance(0.01f, key1);
        EXPECT_EQ(gear.Input().IsCommandMode() != 0, test.commandModeAfter);
        EXPECT_EQ(bar->GetLockout() > 0.0f, test.used);
    }
    app.GetCraftFlags().bStoppedSkill = 0;
}

TEST_F(QuickSlotBarTest, TheRadarSkillIsRefusedWithALineWhileNoRadarIsEquipped)
{
    ASSERT_NO_FATAL_FAILURE(LearnSkill(kSlotRadarSkill));
    const SLOT_ITEM_REF skill = Ref(kSlotRadarSkill, kSlotRadarSkill, 51);
    bar->SetSlot(0, 0, &skill);
    CMessageList lines;
    app.SetMessageList(&lines);
    // A system line may have reached the chat window or may still be pending, so both places are
    // counted.
    const auto lineCount = [&]
    {
        size_t count = 0;
        if (const IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>())
            for (size_t i = 0; i < chat->GetLineCount(); ++i) count += chat->GetLine(i).text == "没有安装雷达";
        for (const MESSAGE_LINE& line : lines.GetPendingLines()) count += std::string(line.szText) == "没有安装雷达";
        return count;
    };
    EXPECT_EQ(bar->UseSlot(0, 0), 0);
    EXPECT_EQ(lineCount(), 1u);
    // A refusal starts the lockout as well, so a held key does not repeat the line in every frame.
    EXPECT_FLOAT_EQ(bar->GetLockout(), QUICK_SLOT_LOCKOUT);

    // The equipped radar is looked for in the craft's own store, not in the fixture's. The record
    // has to place it in the radar position and mark it as worn.
    gear.SetItemStore(std::make_unique<CItemStore>(host));
    ITEM_INSTANCE radar{};
    radar.UniqueNumber = 0x60;
    radar.ItemNum = kSlotRadar;
    radar.Kind = ITEMKIND_RADAR;
    radar.ItemWindowIndex = POS_RADAR;
    radar.Wear = 1;
    radar.CurrentCount = 1;
    gear.GetItemStore()->AddItemFromRecord(radar, 0);
    // Runs out the lockout that the refusal started; the second use would be turned down
    // otherwise.
    bar->Advance(0.5f, {});
    EXPECT_EQ(bar->UseSlot(0, 0), 1) << "with a radar the skill is used";
    EXPECT_EQ(lineCount(), 1u);
    // The craft's store is built on the fixture's host and must go before it. The message list is
    // a local of this test, so the application has to let go of it too.
    gear.SetItemStore(nullptr);
    app.SetMessageList(nullptr);
}

TEST_F(QuickSlotBarTest, JoystickButtonsAreQueuedAndUsedAfterTheRelease)
{
    joystick.bJoystickEnabled = 1;
    const SLOT_ITEM_REF gun = Ref(0x10, kSlotGun, 0);
    bar->SetSlot(0, 2, &gun);
    QUICK_SLOT_KEYS button;
    button.bDown[2] = true; // down for the application, not on the keyboard
    // Frames of 10 ms until the queue holds `length` entries; the seconds that took.
    const auto until = [&](size_t length, const QUICK_SLOT_KEYS& keys)
    {
        float seconds = 0.0f;
        for (int frame = 0; frame < 300 && bar->GetQueueLength() != length; ++frame, seconds += 0.01f)
            bar->Advance(0.01f, keys);
        return seconds;
    };
    EXPECT_NEAR(until(1, button), 0.01f, 1e-4f) << "a button press is queued, not used";
    // While the button is held, entries arrive every 0.4 s and each restarts the timer of 0.53 s,
    // so none is used before the release. That is why the queue can reach two.
    EXPECT_NEAR(until(2, button), 0.4f, 0.015f) << "held, another entry every 0.4 s";
    EXPECT_NEAR(until(1, {}), 0.5333f, 0.015f) << "each entry restarts the queue timer";
    EXPECT_NEAR(until(0, {}), 0.5333f, 0.015f) << "then one use every 0.53 s";
}

TEST_F(QuickSlotBarTest, ItemTimersCountDownInTheTickOnAnyPage)
{
    const SLOT_ITEM_REF card = Ref(0x30, kSlotCard, ITEMKIND_CARD);
    bar->SetSlot(2, 4, &card);
    EXPECT_EQ(bar->GetPage(), 0);
    int32_t number = kSlotCard;
    // The item is named by its number through a pointer. The result is the reuse time from its
    // record in milliseconds, or 0 for a number the item data does not know.
    EXPECT_FLOAT_EQ(bar->StartItemTimer(&number), 90000.0f);
    bar->Advance(30.0f, {});
    // Advance takes seconds and the timer holds milliseconds: 90000 - 30 * 1000 leaves 60000.
    // Ticking by 0 reads the rest without changing it.
    EXPECT_EQ(store->FindItemByUID(0x30)->TickReuseTimer(0.0f), 60000) << "counted while another page is shown";
    int32_t unknown = 1;
    EXPECT_EQ(bar->StartItemTimer(&unknown), 0.0f);
}

TEST_F(QuickSlotBarTest, AnItemWithAUseDelayWaitsInTheItemFamilysQueue)
{
    // The queue goes by this clock and the bar's lockout by the seconds given to Advance. With the
    // clock frozen, a test can end the lockout without bringing the queued item any closer to its
    // use.
    orv::FreezeClock(true);
    CItemWindows* items = CItemWindows::Bound();
    ASSERT_NE(items, nullptr);
    CMessageList lines;
    app.SetMessageList(&lines);
    size_t seen = 0;
    // The system lines since the last call, whether the chat window took them or they wait.
    const auto takeLines = [&]
    {
        std::vector<std::string> texts;
        if (const IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>())
            for (size_t i = 0; i < chat->GetLineCount(); ++i) texts.emplace_back(chat->GetLine(i).text);
        for (const MESSAGE_LINE& line : lines.GetPendingLines()) texts.emplace_back(line.szText);
        // The minimum keeps the start within the list even if there are fewer lines now than at
        // the last call.
        std::vector<std::string> fresh(texts.begin() + static_cast<std::ptrdiff_t>(std::min(seen, texts.size())), texts.end());
        seen = texts.size();
        return fresh;
    };
    const SLOT_ITEM_REF delayed = Ref(0x40, kSlotDelayed, ITEMKIND_ENERGY);
    bar->SetSlot(0, 1, &delayed);
    gear.Pilot().Record().MapIndex = 3001;
    EXPECT_EQ(bar->UseSlot(0, 1), 1);
    EXPECT_EQ(items->GetItemUseQueueLength(), 1u);
    EXPECT_EQ(takeLines(), std::vector<std::string>{"\\y修理包即将使用道具\\y"});
    // Ends the lockout, so the refusal that follows is due to the waiting item and not to the
    // lockout.
    bar->Advance(0.5f, {});
    EXPECT_EQ(bar->UseSlot(0, 1), 0) << "an item already waiting is refused";
    EXPECT_EQ(takeLines(), std::vector<std::string>{"\\y正在使用。\\y"});
    // One millisecond short of the 2000 the item asks for, so it must still be waiting; the next
    // step reaches the limit exactly.
    orv::AdvanceClock(1999);
    items->TickItemUseQueues();
    EXPECT_EQ(items->GetItemUseQueueLength(), 1u);
    orv::AdvanceClock(1);
    items->TickItemUseQueues();
    EXPECT_EQ(items->GetItemUseQueueLength(), 0u);
    // The item window was asked (it refuses this pilot the pack), then the queue's line.
    const std::vector<std::string> used = {"道具[修理包]无法使用", "\\y修理包使用道具。\\y"};
    EXPECT_EQ(takeLines(), used);

    // Sold while it waited: the entry goes without a use; death empties the queue.
    bar->Advance(0.5f, {});
    EXPECT_EQ(bar->UseSlot(0, 1), 1);
    store->DeleteItem(0x40);
    orv::AdvanceClock(2000);
    items->TickItemUseQueues();
    EXPECT_EQ(items->GetItemUseQueueLength(), 0u);
    // The one line is from when the item was queued. Dropping the entry adds none.
    EXPECT_EQ(takeLines(), std::vector<std::string>{"\\y修理包即将使用道具\\y"});
    // The old stack is gone, so a new one with its own unique number takes its place, in another
    // slot.
    Own(0x41, kSlotDelayed, 1);
    const SLOT_ITEM_REF again = Ref(0x41, kSlotDelayed, ITEMKIND_ENERGY);
    bar->SetSlot(0, 2, &again);
    bar->Advance(0.5f, {});
    EXPECT_EQ(bar->UseSlot(0, 2), 1);
    items->ClearQueuedLists();
    EXPECT_EQ(items->GetItemUseQueueLength(), 0u);

    // On a city map the item is used at once, with the same line.
    takeLines();
    gear.Pilot().Record().MapIndex = 2001;
    bar->Advance(0.5f, {});
    // Without a wait the refusal comes before the announcement; in the queued case the
    // announcement came first, when the item was queued.
    EXPECT_EQ(bar->UseSlot(0, 2), 1);
    EXPECT_EQ(items->GetItemUseQueueLength(), 0u);
    const std::vector<std::string> atOnce = {"道具[修理包]无法使用", "\\y修理包即将使用道具\\y"};
    EXPECT_EQ(takeLines(), atOnce);
    // The list is a local variable, and the clock is shared with the tests that follow, so both
    // are given back here.
    app.SetMessageList(nullptr);
    orv::FreezeClock(false);
}

// The bar on the GL backend with the sample art, its windows made on that device.
class QuickSlotBarPicture : public orv::test::WindowPictureTest<QuickSlotBarTest>
{
protected:
    void SetUp() override
    {
        WindowPictureTest::SetUp();
        // A skip or failure in the base SetUp returns from that function alone, so it has to be
        // asked for here before the device is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // The base fixture made its windows before this device was set. They are deleted and made
        // again so that their pictures are loaded on the new device.
        ui->DeleteGameWindows(0);
        app.SetDevice(scene.device);
        ui->CreateGameWindows();
        ui->RestoreGameWindows();
        // The old pointers went with the deleted windows, so both are fetched again.
        main = g_pGameMain;
        bar = main ? dynamic_cast<CQuickSlotBar*>(main->QuickSlotBar()) : nullptr;
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override
    {
        // The windows are released while their device is still set; it is detached from the
        // application afterwards.
        if (scene.device) ui->DeleteGameWindows(0);
        app.SetDevice(nullptr);
        WindowPictureTest::TearDown();
    }
};

// An item shows its own picture, as in the inventory; a skill shows the picture its levels share.
TEST_F(QuickSlotBarPicture, ItemsShowTheirOwnPictureAndSkillsTheirLevelsOne)
{
    ASSERT_NO_FATAL_FAILURE(LearnSkill());
    const SLOT_ITEM_REF marked = Ref(0x50, kSlotMarked, 0);
    const SLOT_ITEM_REF skill = Ref(kSlotStopSkill, kSlotStopSkill, 51);
    bar->SetSlot(0, 1, &marked);
    bar->SetSlot(0, 4, &skill);
    scene.Draw([&] { bar->Render(); });
    // A point a few pixels inside the picture of slot 0. Adding 32 per slot gives the same point
    // in the others.
    const int x = bar->GetX() + 1 + 5, y = bar->GetY() + 1 + 5;
    EXPECT_TRUE(scene.Shows(x + 32 * 1, y, 0xC0A020)) << "\"07000022\", not the fallback of \"07000020\"";
    EXPECT_TRUE(scene.Shows(x + 32 * 4, y, 0x3080C0)) << "\"07811010\" for the skill's 7811013";
}

// A remaining time and the texts that skills and items show for it. A null text means that the
// function must return false.
struct TIMER_CASE
{
    float ms;
    const char* skill;
    const char* item;
};

TEST(QuickSlotTimers, TextsInSecondsThenMinutes)
{
    // The skill texts fit whole seconds plus one: 58500 gives 59, 59000 gives 60 and so one
    // minute, and 500 still reads 1. The item texts cut instead, so 500 gives no text. Minutes are
    // cut for both and held at 99, although 9999000 is 166 minutes.
    const TIMER_CASE cases[] = {
        {59000.0f, "1分", "59秒"}, {58500.0f, "59秒", "58秒"},  {61000.0f, "1分", "1分"},
        {5940000.0f, "99分", "99分"}, {9999000.0f, "99分", "99分"}, {500.0f, " 1秒", nullptr},
        {0.0f, nullptr, nullptr},
    };
    for (const TIMER_CASE& test : cases)
    {
        SCOPED_TRACE(test.ms);
        char text[32] = {};
        bool minutes = false;
        EXPECT_EQ(CQuickSlotBar::SkillTimerText(test.ms, text, sizeof(text), minutes), test.skill != nullptr);
        if (test.skill)
        {
            EXPECT_STREQ(text, test.skill);
        }
        // Both functions write to the same buffer, so the skill's text has to be compared before
        // this call. Items count in whole milliseconds, hence the cast.
        EXPECT_EQ(CQuickSlotBar::ItemTimerText(static_cast<int32_t>(test.ms), text, sizeof(text), minutes),
                  test.item != nullptr);
        if (test.item)
        {
            EXPECT_STREQ(text, test.item);
        }
    }
}
} // namespace
