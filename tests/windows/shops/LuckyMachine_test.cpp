// The lucky machine in the city screen against the scripted test server's log: the building's
// machines listed or the only one opened, the coin checked and inserted, the spin request read back
// byte for byte, the server's answer spun out to its results, the prizes taken, and the refusals.
#include "LuckyMachineFixture.h"

#include "handlers/ErrorHandlers.h"
#include "net/ErrorCodes.h"

#include <gtest/gtest.h>

namespace
{
using namespace lucky_test;
using box_bytes::Cat;
using box_bytes::Le;

// Walks both ways into a machine: straight to its page when the building has one, through the list
// when it has two. It then goes back and forth between list and page to show what each page reacts
// to.
TEST_F(LuckyMachineTest, ABuildingWithOneMachineOpensItAndTwoMachinesAreListed)
{
    CLuckyMachineWindow* lucky = EnterMachine(kSingleBuilding);
    ASSERT_NE(lucky, nullptr);
    EXPECT_EQ(lucky->GetPage(), LUCKY_PAGE_MACHINE) << "a machine listed twice in a row counts once";
    EXPECT_TRUE(lucky->IsSingleMachine());
    EXPECT_FALSE(lucky->IsBackButtonShown());
    EXPECT_EQ(lucky->GetMachineNumber(), 5);
    EXPECT_EQ(lucky->GetReelCount(), 3);

    // Command 2 leaves the building. The window object outlives the visit, so the pointer taken
    // above stays usable for the second building.
    city->BuildingCommand(2);
    ASSERT_EQ(EnterMachine(kPairBuilding), lucky) << "the window is kept and opened again";
    EXPECT_EQ(lucky->GetPage(), LUCKY_PAGE_LIST);
    EXPECT_FALSE(lucky->IsSingleMachine());
    // The two machines are filled up to five entries, so entries 2, 3 and 4 are placeholders.
    ASSERT_EQ(lucky->GetListCount(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(lucky->IsListEntryPlaceholder(i), i >= 2) << i;
    EXPECT_FALSE(lucky->AreScrollButtonsEnabled()) << "a visible placeholder disables scrolling";

    // The first button chooses the one-reel machine.
    const LPARAM first = Point(kX0 + 148 + 20, kH - 369 + 20);
    lucky->WndProc(WM_MOUSEMOVE, 0, first);
    Press(*lucky, first);
    EXPECT_EQ(lucky->GetPage(), LUCKY_PAGE_MACHINE);
    EXPECT_EQ(lucky->GetMachineNumber(), 6);
    EXPECT_EQ(lucky->GetReelCount(), 1);
    EXPECT_TRUE(lucky->IsBackButtonShown());
    Press(*lucky, Point(kX0 + 148 + 117 * 3 + 20, kH - 369 + 20));
    EXPECT_EQ(lucky->GetMachineNumber(), 6) << "the list is hidden on the machine page";

    Press(*lucky, Point(kX0 + 623, kH - 91));
    EXPECT_EQ(lucky->GetPage(), LUCKY_PAGE_LIST) << "the back button returns to the list";
    Press(*lucky, Point(kX0 + 148 + 117 * 2 + 20, kH - 369 + 20));
    EXPECT_EQ(lucky->GetPage(), LUCKY_PAGE_LIST) << "a placeholder is no machine";
    // Entry 1 is machine 7, whose definition asks for nine reels.
    Press(*lucky, Point(kX0 + 148 + 117 + 20, kH - 369 + 20));
    EXPECT_EQ(lucky->GetMachineNumber(), 7);
    EXPECT_EQ(lucky->GetReelCount(), 3) << "reel counts above 3 count as 3";
}

TEST_F(LuckyMachineTest, TheItemWindowsOpenUnderAChosenMachineAndStayPutOverTheList)
{
    CItemWindow* items = Items();
    ASSERT_NE(items, nullptr);
    ASSERT_NE(items->GetInventoryWindow(), nullptr);
    // These positions differ from the ones a chosen machine gives, so a window left in place can
    // be told from one that was moved.
    const POINT left{5, 6}, leftEquip{300, 7};
    items->ShowItemWindows(&left, &leftEquip, 0, 0);
    items->ShowBothAtCurrentPosition(0);
    const auto at = [](POINT p, int x, int y) { return p.x == x && p.y == y; };

    CLuckyMachineWindow* lucky = EnterMachine(kPairBuilding);
    ASSERT_NE(lucky, nullptr);
    ASSERT_TRUE(items->IsInventoryOpen()) << "over the machine list they open where they were";
    EXPECT_TRUE(at(items->GetInventoryWindow()->GetPosition(), left.x, left.y));

    Press(*lucky, Point(kX0 + 148 + 20, kH - 369 + 20));
    ASSERT_EQ(lucky->GetPage(), LUCKY_PAGE_MACHINE);
    EXPECT_TRUE(at(items->GetInventoryWindow()->GetPosition(), kX0, kH - 455)) << "a chosen machine puts them under it";
    EXPECT_TRUE(at(items->GetEquipWindow()->GetPosition(), kX0 + 426, kH - 730));
    city->BuildingCommand(2);

    // The first half left the windows under the machine. They are put back to their own places
    // here, or the last check would pass without anything moving.
    items->ShowItemWindows(&left, &leftEquip, 0, 0);
    items->ShowBothAtCurrentPosition(0);
    EnterMachine(kSingleBuilding);
    EXPECT_TRUE(at(items->GetInventoryWindow()->GetPosition(), kX0, kH - 455)) << "the only machine is chosen at once";
}

TEST_F(LuckyMachineTest, TheCoinSlotRefusesWhatTheMachineDoesNotTake)
{
    CLuckyMachineWindow* lucky = EnterMachine(kSingleBuilding);
    ASSERT_NE(lucky, nullptr);
    // Reading the lines also empties them, so each later check sees only what was printed since.
    Lines();
    // The card lacks the coin flag and gets two lines. The other coin has the flag but not the
    // number this machine takes, so it gets only the second line.
    const struct
    {
        uint64_t unique;
        std::vector<std::string> lines;
    } refused[] = {
        {kCoinUnique + 1, {"\\y无法使用商店。", "无法在相关商店使用。"}}, // not a coin at all
        {kCoinUnique + 2, {"无法在相关商店使用。"}},                   // another machine's coin
    };
    for (const auto& item : refused)
    {
        DropOnSlot(*lucky, item.unique);
        EXPECT_EQ(Lines(), item.lines) << item.unique;
        EXPECT_EQ(lucky->GetCoin(), nullptr);
    }
    EXPECT_EQ(StoreCount(kCoinUnique + 1), 2) << "nothing left the store";

    // The stack goes from 3 to 2 with one coin in the slot. A further drop changes nothing and
    // prints nothing, and leaving the building brings the stack back to 3.
    DropOnSlot(*lucky, kCoinUnique);
    ASSERT_NE(lucky->GetCoin(), nullptr);
    EXPECT_EQ(lucky->GetCoin()->CurrentCount, 1);
    EXPECT_EQ(StoreCount(kCoinUnique), 2) << "one coin leaves the stack";
    EXPECT_EQ(Items()->GetPickedInventoryItem(), nullptr) << "the pointer lets the stack go";
    DropOnSlot(*lucky, kCoinUnique);
    EXPECT_EQ(StoreCount(kCoinUnique), 2) << "a second coin is not taken";
    EXPECT_TRUE(Lines().empty());

    // Leaving with a coin in the slot gives it back to its stack.
    city->BuildingCommand(2);
    EXPECT_EQ(StoreCount(kCoinUnique), 3);
    EXPECT_EQ(lucky->GetCoin(), nullptr);
}

TEST_F(LuckyMachineTest, TheCoinSlotRefusesACoinWhileTheInventoryHasNoRoomForEveryReel)
{
    CLuckyMachineWindow* lucky = EnterMachine(kSingleBuilding);
    ASSERT_NE(lucky, nullptr);
    // Stacks are added until one slot fewer is free than there are reels: with three reels the
    // loop stops at two. New unique numbers and positions keep them apart from the fixture's own
    // items, and the limit of 200 ends the loop if the free count never falls.
    for (int32_t i = 0; GetFreeInventorySlots() >= lucky->GetReelCount() && i < 200; ++i)
        Put(0x7000 + static_cast<uint64_t>(i), kPlainCard, 20, 110 + i);
    // One slot short is the exact boundary, since each reel may win an item that needs its own
    // place.
    ASSERT_EQ(GetFreeInventorySlots(), lucky->GetReelCount() - 1);
    Lines();
    DropOnSlot(*lucky, kCoinUnique);
    EXPECT_EQ(Lines(), std::vector<std::string>{"道具栏不足，无法使用幸运机器。"});
    EXPECT_EQ(lucky->GetCoin(), nullptr);
    EXPECT_EQ(StoreCount(kCoinUnique), 3) << "the stack keeps its coins";
}

// Follows one spin from start to finish: coin, request, answer, prize item, stop, and the prizes
// handed over. The order matters, as the prize arrives while the reels turn and must stay with the
// machine until the take button is pressed after the stop.
TEST_F(LuckyMachineTest, ASpinSendsTheCoinStopsOnTheResultsAndHandsOverThePrizes)
{
    // Set before the spin because the jackpot's effect message below carries this position, as
    // whole numbers.
    gear.m_vPos = D3DXVECTOR3(120.0f, 40.0f, -300.0f);
    CLuckyMachineWindow* lucky = EnterMachine(kSingleBuilding);
    ASSERT_NE(lucky, nullptr);
    // Without a coin the start button only prints a line; the single request read below is the one
    // sent after the coin went in.
    Press(*lucky, StartButton());
    EXPECT_EQ(Lines(), std::vector<std::string>{"请投入幸运币后使用"});
    DropOnSlot(*lucky, kCoinUnique);
    Press(*lucky, StartButton());
    // The request holds the coin's unique number, then the machine's number, then 0.
    EXPECT_EQ(TakeSent(1), std::vector<Bytes>{Message(T_FC_ITEM_USE_LUCKY_ITEM,
                                                       Cat({Le(kCoinUnique), Le(int32_t{5}), Le(int32_t{0})}))});
    EXPECT_EQ(lucky->GetCoin(), nullptr) << "the coin went with the request";

    // The server's answer: a blank, the jackpot, an item not on the strip; then the items.
    AnswerSpin({ReelResult(1, kPrizeKey, 0), ReelResult(2, kPrizeKey, kJackpot), ReelResult(3, kPrizeKey, kNoDefinition)});
    ASSERT_EQ(lucky->GetState(), LUCKY_STATE_SPINNING);
    for (int reel = 0; reel < 3; ++reel)
    {
        std::vector<int32_t> items;
        for (const LUCKY_SYMBOL& symbol : lucky->GetStrip(reel)) items.push_back(symbol.ItemNumber);
        // The strip's order is not part of the check, so a sorted copy is compared. Key 5 has
        // three prize rows, which with the blank make four symbols; rows of the other key must not
        // appear.
        std::sort(items.begin(), items.end());
        EXPECT_EQ(items, (std::vector<int32_t>{LUCKY_BLANK_SYMBOL, kPrizeGun, kPrizeCards, kJackpot}))
            << "the key's prizes and the blank";
    }
    ITEM_INSTANCE won{};
    won.Kind = 20;
    won.UniqueNumber = 0x6000;
    won.ItemNum = kPrizeCards;
    won.CurrentCount = 4;
    won.ItemWindowIndex = 99;
    // The body is a short header followed by the first 96 bytes of the item itself. Coming during
    // a spin, the item is kept by the machine instead of entering the store.
    Bytes insert = Cat({Le(kCharacter), Le(uint8_t{32}), Bytes(3, 0)});
    insert.insert(insert.end(), reinterpret_cast<uint8_t*>(&won), reinterpret_cast<uint8_t*>(&won) + 96);
    app.GetHandlers().ItemStore().FieldSocketStoreInsertItem(insert);
    EXPECT_EQ(store.FindItemByUID(0x6000), nullptr) << "the machine holds the prize";

    Lines();
    // Taking too early is refused with a line and leaves the machine busy, so the prize is not
    // lost.
    Press(*lucky, TakeButton());
    EXPECT_EQ(Lines(), std::vector<std::string>{"幸运机器完全停止后才能领取奖品。"});
    EXPECT_FALSE(lucky->IsIdle());
    ASSERT_TRUE(SpinOut(*lucky));
    const int32_t expected[3] = {LUCKY_BLANK_SYMBOL, kJackpot, kPrizeGun}; // not on the strip: index 0
    for (int reel = 0; reel < 3; ++reel)
    {
        const std::vector<LUCKY_SYMBOL>& strip = lucky->GetStrip(reel);
        // The symbol that counts lies three places after the reel's position, wrapping at the
        // strip's end: with four symbols, position 2 gives (2 + 3) % 4 = 1.
        const int payLine = (lucky->GetReel(reel).nPosition + 3) % static_cast<int>(strip.size());
        // The third reel was given an item its strip lacks, so it stops at index 0, whatever
        // symbol is there.
        const int32_t wanted = reel == 2 ? strip[0].ItemNumber : expected[reel];
        EXPECT_EQ(strip[static_cast<size_t>(payLine)].ItemNumber, wanted) << "reel " << reel;
    }
    EXPECT_TRUE(lucky->IsJackpotShown());
    // The jackpot sends one effect request at the craft's position, with the coordinates 120, 40
    // and -300 as 16-bit numbers.
    EXPECT_EQ(TakeSent(1), std::vector<Bytes>{Message(
                               T_FC_CHARACTER_SHOW_MAP_EFFECT,
                               Cat({Le(int32_t{1100083}), Le(int16_t{0}), Le(int16_t{1000}), Bytes(8, 0), Le(int16_t{120}),
                                    Le(int16_t{40}), Le(int16_t{-300}), Le(int16_t{0}), Le(int32_t{10})}))});
    EXPECT_EQ(Lines(), std::vector<std::string>{"幸运机器已停止道具领取点击按钮领取道具。"});

    // Leaving is refused until the prizes are taken; a start meanwhile says nothing.
    city->BuildingCommand(2);
    EXPECT_EQ(Lines(), std::vector<std::string>{"运行幸运机器时无法关闭。"});
    Press(*lucky, StartButton());
    EXPECT_TRUE(Lines().empty());
    // The inventory is made longer than a page and shows its first one, so the jump to the last
    // page is visible when the prizes are taken.
    CInventoryWindow& inventory = FillInventoryPastOnePage();
    Press(*lucky, TakeButton());
    EXPECT_EQ(inventory.GetScrollRow(), inventory.GetScrollRange() - INVENTORY_VISIBLE_ROWS)
        << "the inventory shows its last page, where the prizes went";
    EXPECT_EQ(Lines(), std::vector<std::string>{"获得奖卡道具  4 "});
    // The item enters the store under its own unique number and with its full count of 4, only now
    // that it was taken.
    EXPECT_EQ(StoreCount(0x6000), 4);
    EXPECT_EQ(lucky->GetState(), LUCKY_STATE_IDLE);
    EXPECT_FALSE(lucky->ArePrizesWaiting());
}

// Both refusals must leave the machine idle and without prizes; they differ only in whether the
// coin comes back. The stack starts at 3. The first refusal keeps the coin, 3 - 1 = 2, and the
// second returns it, 2 - 1 + 1 = 2.
TEST_F(LuckyMachineTest, ARefusedSpinResetsTheMachineAndAFullInventoryGivesTheCoinBack)
{
    CLuckyMachineWindow* lucky = EnterMachine(kSingleBuilding);
    ASSERT_NE(lucky, nullptr);
    const struct
    {
        uint16_t code;
        int32_t coinReturned;
    } cases[] = {{ERR_PROTOCOL_NO_SUCH_SHOP_ITEM, 0}, {ERR_PROTOCOL_INVENTORY_FULL_ITEM, 1}};
    CInventoryWindow& inventory = FillInventoryPastOnePage();
    for (const auto& refusal : cases)
    {
        // Setting the range again goes back to the first page, so the second round can see the
        // jump to the last page as well.
        inventory.SetScrollRange(inventory.GetScrollRange());
        const int32_t before = StoreCount(kCoinUnique);
        DropOnSlot(*lucky, kCoinUnique);
        Press(*lucky, StartButton());
        TakeSent(1);
        // An item is planted as a waiting prize, so that the check below proves the refusal
        // cleared it.
        lucky->AddResultItem(ITEM_INSTANCE{});
        // The error names the refused request first and then the code; the request's type is what
        // leads it to the lucky machine.
        const Bytes error = Cat({Le(T_FC_ITEM_USE_LUCKY_ITEM), Le(refusal.code), Bytes(16, 0)});
        app.GetHandlers().Errors().FieldSocketError(error);
        EXPECT_EQ(StoreCount(kCoinUnique), before - 1 + refusal.coinReturned) << refusal.code;
        EXPECT_FALSE(lucky->ArePrizesWaiting()) << refusal.code;
        EXPECT_EQ(lucky->GetState(), LUCKY_STATE_IDLE) << refusal.code;
        EXPECT_EQ(inventory.GetScrollRow(), inventory.GetScrollRange() - INVENTORY_VISIBLE_ROWS) << refusal.code;
    }
}

TEST_F(LuckyMachineTest, APrizeTheContentLacksEndsTheGame)
{
    CLuckyMachineWindow* lucky = EnterMachine(kSingleBuilding);
    ASSERT_NE(lucky, nullptr);
    DropOnSlot(*lucky, kCoinUnique);
    Press(*lucky, StartButton());
    TakeSent(1);
    EXPECT_FALSE(app.HasFatalMessage());
    // The second result names a prize that exists, but its key's table also lists an item without
    // definition. Building that reel's strip is what fails, so a valid result does not help.
    AnswerSpin({ReelResult(1, kPrizeKey, kPrizeGun), ReelResult(2, kBrokenPrizeKey, kPrizeGun), ReelResult(3, kPrizeKey, 0)});
    EXPECT_STREQ(app.GetFatalMessage(), "结束服务器连接,游戏即将终止");
}

TEST_F(LuckyMachineTest, AOneReelMachineSpinsItsReelOnTheSlowestProfile)
{
    CLuckyMachineWindow* lucky = EnterMachine(kPairBuilding);
    ASSERT_NE(lucky, nullptr);
    Press(*lucky, Point(kX0 + 148 + 20, kH - 369 + 20));
    ASSERT_EQ(lucky->GetReelCount(), 1);
    DropOnSlot(*lucky, kCoinUnique);
    Press(*lucky, StartButton());
    EXPECT_EQ(TakeSent(1), std::vector<Bytes>{Message(T_FC_ITEM_USE_LUCKY_ITEM,
                                                       Cat({Le(kCoinUnique), Le(int32_t{6}), Le(int32_t{0})}))});
    // The profile is already chosen when the request goes out, before any answer has come.
    EXPECT_EQ(lucky->GetReel(0).nProfile, 2);
    // The answer still carries three results; a machine with one reel uses the first.
    AnswerSpin({ReelResult(1, kPrizeKey, kPrizeGun), ReelResult(2, kPrizeKey, 0), ReelResult(3, kPrizeKey, 0)});
    ASSERT_TRUE(SpinOut(*lucky));
    const std::vector<LUCKY_SYMBOL>& strip = lucky->GetStrip(0);
    EXPECT_EQ(strip[static_cast<size_t>((lucky->GetReel(0).nPosition + 3) % static_cast<int>(strip.size()))].ItemNumber,
              static_cast<int32_t>(kPrizeGun));
    EXPECT_FALSE(lucky->IsJackpotShown());
}

TEST_F(LuckyMachineTest, ReelStepsAdvanceUntilTheFinalStep)
{
    CLuckyMachineWindow* lucky = EnterMachine(kSingleBuilding);
    ASSERT_NE(lucky, nullptr);
    EXPECT_FLOAT_EQ(lucky->GetStep(1, 1, 0).Duration, 1.7f);
    EXPECT_FLOAT_EQ(lucky->GetStep(0, 2, 2).Interval, 0.07f);
    // The second argument is the profile. A duration of -1 marks a step that does not exist.
    EXPECT_FLOAT_EQ(lucky->GetStep(2, 4, 0).Duration, -1.0f) << "profiles 3 and 4 have no steps";
    // From step 0 the reel keeps spinning into steps 1 and 2; the final step stops it there.
    EXPECT_EQ(lucky->AdvanceReelStep(0), 0);
    EXPECT_EQ(lucky->AdvanceReelStep(0), 0);
    EXPECT_EQ(lucky->GetReel(0).nStep, 2);
    // The step goes 0, 1, 2 over the first two calls, which return 0. The third finds no step
    // after 2, returns 1 and leaves the step where it is.
    EXPECT_EQ(lucky->AdvanceReelStep(0), 1);
    EXPECT_EQ(lucky->GetReel(0).nStep, 2);
}
} // namespace
