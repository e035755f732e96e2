// The timed-item strip, the damage numbers, the channel choice and the face change: their texts
// and timing, and the requests they send, read back from the scripted test server.
#include "ItemWindowFixture.h"

#include "data/ParamFactor.h"
#include "net/MessageTypes.h"
#include "windows/items/ChannelWindow.h"
#include "windows/items/DamageNumberWindow.h"
#include "windows/items/FaceChangeWindow.h"
#include "windows/items/TimedItemWindow.h"
#include "world/MyGearEquipment.h"

#include <gtest/gtest.h>

namespace
{
using namespace item_test;

// Packs a point as a mouse message carries it: x in the low word, y in the high word. The WORD
// casts keep a negative coordinate from spilling into the other half.
LPARAM ItemPoint(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

TEST(TimedItemTexts, RemainingTimeIsShownInItsLargestUnit)
{
    struct TIME_CASE
    {
        float seconds;
        const char* text; // null: run out
        DWORD colour;
    };
    // The rows sit on both sides of each change of unit. Minutes round up (61 s gives 2, 60 s
    // gives 1), while hours count one past the whole ones, so 86400 s reads 25 and not 24. Seconds
    // drop their fraction, are padded to two places and take the other colour.
    const TIME_CASE cases[] = {
        {86401.0f, "2日", 0xFFFF}, {86400.0f, "25小时", 0xFFFF}, {5941.0f, "2小时", 0xFFFF},
        {5940.0f, "99分", 0xFFFF}, {61.0f, "2分", 0xFFFF},       {60.0f, "1分", 0xFFFF},
        {59.9f, "59秒", 0xFFFFFF}, {3.0f, " 3秒", 0xFFFFFF},     {-0.1f, nullptr, 0},
    };
    for (const TIME_CASE& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        std::string text;
        DWORD colour = 0;
        ASSERT_EQ(FormatUsingItemTime(c.seconds, text, colour), c.text != nullptr);
        // A null text can't be compared with a std::string, and a run-out time has nothing more to
        // check.
        if (!c.text) continue;
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(colour, c.colour);
    }
    std::string text;
    DWORD colour = 0;
    // The skill time comes in milliseconds and gets one second added: 59000 becomes 60 s and reads
    // as a minute, 58000 becomes 59 s and stays in seconds.
    FormatSkillTime(5939500.0f, text, colour);
    EXPECT_EQ(text, "99分") << "5940 seconds after the added one";
    FormatSkillTime(59000.0f, text, colour);
    EXPECT_EQ(text, "1分");
    FormatSkillTime(58000.0f, text, colour);
    EXPECT_EQ(text, "59秒");
}

class TimedItems : public ItemWindowTest
{
protected:
    CTimedItemWindow timed;
};

TEST_F(TimedItems, RunOutIsReportedOnceAndEntriesLeaveByNumber)
{
    const uint64_t unique = 0x0000000900000001;
    Put(unique, kItemPotion, 18, 100);
    // The record is 24 bytes: item number at 0, unique number at 8, seconds left at 20. The time
    // of 1 s makes the frames below easy to count.
    const ItemBytes record = ItemCat({ItemLe(int32_t(kItemPotion)), ItemBytes(4, 0), ItemLe(unique), ItemBytes(4, 0), ItemLe(int32_t{1})});
    timed.AddUsingItem(record);
    timed.AddUsingItem(ItemCat({ItemLe(int32_t{7999997}), ItemBytes(20, 0)}));
    EXPECT_TRUE(SawDebugLine("item 7999997 in use has no definition")) << "an unknown item is left out";
    ASSERT_EQ(timed.GetItemCount(), 1u);

    // Remaining time at the start of the five frames: 1 (skipped), 1, 0, -1, then still below 0.
    // The fourth frame is thus the first that finds the time run out.
    timed.RenderFrame(1.0f); // the first frame only clears the skip
    EXPECT_FLOAT_EQ(timed.GetRemaining(0), 1.0f);
    timed.RenderFrame(1.0f); // shows 1 second, then counts down to 0
    timed.RenderFrame(1.0f); // starts at 0: still shown
    EXPECT_TRUE(Flush().empty());
    timed.RenderFrame(1.0f); // starts below 0: reported
    // One more frame after the report: the log below must still hold a single expiry, whose body
    // is the unique number alone.
    timed.RenderFrame(1.0f);
    EXPECT_TRUE(timed.IsExpired(0));
    EXPECT_EQ(Flush(), (std::vector<ItemBytes>{ItemCat({ItemLe(T_FC_STORE_EXPIRE_USINGITEM), ItemLe(unique)})}));
    // Five frames of 1 s make 5, so the skipped first frame and the frame after the expiry count
    // as well.
    EXPECT_FLOAT_EQ(store.FindItemByUID(unique)->Value68, 5.0f) << "every frame adds to the used time";

    // An expired entry stays in the strip until a removal names its item number; the number of an
    // item not in use changes nothing.
    timed.RemoveUsingItem(ItemLe(uint32_t{kItemGun}));
    EXPECT_EQ(timed.GetItemCount(), 1u);
    timed.RemoveUsingItem(ItemLe(uint32_t{kItemPotion}));
    EXPECT_EQ(timed.GetItemCount(), 0u);
}

TEST_F(TimedItems, SkillsLeaveByTheirGroupOfTenAndKey)
{
    // Skill definitions shown in the strip: display kind 2 has its own time.
    std::vector<ITEM_INFO> skills;
    for (uint32_t number : {7200011u, 7200012u, 7200021u, 7200031u})
    {
        ITEM_INFO info = ItemDefinition(number, 52, 99);
        info.Carried204[0] = number == 7200031u ? 1 : 2; // kind 1 is not shown
        skills.push_back(info);
    }
    // The samples and the skills go into one block, so the strip finds the definitions of both
    // after the load.
    std::vector<ITEM_INFO> all = ItemSampleDefinitions();
    all.insert(all.end(), skills.begin(), skills.end());
    cache.Load(COmiWriter().AddBlock(OMI_ITEM_INFO, all));

    timed.AddEntry(7200011, 5);
    timed.AddEntry(7200012, 6);
    timed.AddEntry(7200021, 7);
    timed.AddEntry(7200031, 8);
    // Four were added, but 7200031 is of kind 1 and gets no entry.
    EXPECT_EQ(timed.GetSkillCount(), 3u);
    // The last digit doesn't matter: 7200019 and 7200012 share the group 720001. The key decides
    // within the group, so 7200011 with key 5 stays.
    timed.RemoveEntry(7200019, 6); // the group's entry of key 6
    timed.RemoveEntry(7200025, -1); // any key
    EXPECT_EQ(timed.GetSkillCount(), 1u);
    // The entry left is 7200011 with key 5, so a key of 0 takes it out just as -1 would.
    timed.RemoveEntry(7200013, 0);
    EXPECT_EQ(timed.GetSkillCount(), 0u);
}

// The own craft sets its radar ranges anew on every radar change; an item in use that adds to a
// range gives it again, and its end takes away no more than it gave.
TEST_F(TimedItems, ARadarChangeKeepsTheRangeAnItemInUseAdds)
{
    constexpr int kRadarRange1 = 129;
    ITEM_INFO scope = ItemDefinition(7101300, 33, 10, kRadarRange1, "远视");
    scope.ParamValue[0] = 500.0f;
    // The gear has to find this test's strip when it sets its ranges anew, so the strip takes the
    // place of the one in the fakes.
    fakes.items.timedItemWindowFace = &timed;
    // Read afresh at each call, because the steps below change the factor between the checks.
    const auto range = [&] { return static_cast<double>(GetDesParamValue(gear.GetParamFactor(), kRadarRange1)); };
    timed.AddUsingItem(scope, 0x0000000900000002, 60.0f);
    ASSERT_DOUBLE_EQ(range(), 500.0);
    // Setting the ranges anew must neither lose the item's 500 nor add it a second time, which
    // would give 1000.
    gear.Equipment().ApplyEquipParamFactors(nullptr); // the radar taken off
    EXPECT_DOUBLE_EQ(range(), 500.0);
    timed.RemoveUsingItem(7101300);
    EXPECT_DOUBLE_EQ(range(), 0.0);
    // The strip is destroyed before the base fixture, so the fakes must not go on pointing to it.
    fakes.items.timedItemWindowFace = &fakes.items.timedItemWindow;
}

TEST(DamageNumbers, DigitsRiseAndLeaveAfterElevenSteps)
{
    CDamageNumberWindow numbers;
    // The server's form is five bytes: target, amount and a style byte, where 2 is the critical
    // style. The call after it adds a number directly, and the list keeps the order of adding.
    numbers.AddDamage(ItemCat({ItemLe(uint16_t{42}), ItemLe(uint16_t{1234}), {2}}));
    numbers.AddDamage(7, -12, DAMAGE_STYLE_NORMAL);
    ASSERT_EQ(numbers.GetNumbers().size(), 2u);
    EXPECT_EQ(numbers.GetNumbers().front().Digits, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(numbers.GetNumbers().front().Style, DAMAGE_STYLE_CRITICAL);
    EXPECT_EQ(numbers.GetNumbers().back().Digits, (std::vector<int>{0, 1, 2})) << "a minus sign counts as 0";

    CDamageNumberWindow one;
    one.AddDamage(1, 5, DAMAGE_STYLE_MISS);
    // 0.06 s frames: the shared step timer runs out every second frame.
    for (int frame = 0; frame < 21; ++frame) one.Tick(0.06f);
    // 21 frames make ten full steps and leave half of the next, so the number is still there at
    // step 10. The 22nd frame completes the eleventh step and removes it.
    ASSERT_EQ(one.GetNumbers().size(), 1u);
    EXPECT_EQ(one.GetNumbers().front().FadeStep, 10);
    one.Tick(0.06f);
    EXPECT_TRUE(one.GetNumbers().empty());
}

class ChannelChoice : public ItemWindowTest
{
protected:
    void SetUp() override
    {
        ItemWindowTest::SetUp();
        // Two maps that differ in the zone word: 3001 has it set, 3002 leaves it at 0. A number in
        // neither, such as 4999, stands for an unknown map.
        MAP_INFO zoned{};
        zoned.MapNum = 3001;
        zoned.ReviveMapNum = 1; // the channel-zone word
        MAP_INFO open{};
        open.MapNum = 3002;
        cache.Load(COmiWriter().AddBlock(OMI_ITEM_INFO, ItemSampleDefinitions()).AddBlock(OMI_MAP_INFO,
                                                                                     std::vector<MAP_INFO>{zoned, open}));
        channels.InitDeviceObjects();
    }
    void TearDown() override
    {
        channels.DeleteDeviceObjects();
        ItemWindowTest::TearDown();
    }
    // Plays the server's sequence: begin, one record for each channel, end. A record holds the
    // channel number at 0 and the crowding at 4. The value 0x01020304 is given here so that the
    // request can be checked for bringing it back.
    void Offer(uint16_t map, std::initializer_list<std::pair<uint16_t, int32_t>> list)
    {
        channels.BeginChannelList(map, 0x01020304);
        for (const auto& [number, crowding] : list)
            channels.AddChannel(ItemCat({ItemLe(number), ItemBytes(2, 0), ItemLe(crowding)}));
        channels.EndChannelList();
    }
    // A point of the window, relative to its centred corner.
    LPARAM Rel(int x, int y) const
    {
        // Asked for at each call, so the points follow the window wherever it is centred.
        const POINT corner = channels.GetCorner();
        return ItemPoint(corner.x + x, corner.y + y);
    }
    CChannelWindow channels;
};

TEST_F(ChannelChoice, RowsShowZoneAndCrowding)
{
    for (const auto& [crowding, text] : std::vector<std::pair<int32_t, std::string>>{
             {29, "通畅"}, {30, "一般"}, {59, "一般"}, {60, "拥挤"}})
        EXPECT_EQ(ChannelCrowdingText(crowding), text) << crowding;
    Offer(3001, {{1, 10}, {2, 40}, {3, 70}});
    EXPECT_EQ(channels.GetChannelCount(), 3);
    EXPECT_EQ(channels.RowText(0), "1(战争地带)");
    EXPECT_EQ(channels.RowText(1), "2(安全地带)");
    Offer(3002, {{1, 10}, {2, 40}});
    EXPECT_EQ(channels.RowText(1), "2(战争地带)") << "a map without the zone word is all war zone";
    // Row 0 now shows channel 5, so a new offer replaces the rows of the one before.
    Offer(4999, {{5, 0}});
    EXPECT_EQ(channels.RowText(0), "5(战争地带)") << "an unknown map";
    EXPECT_EQ(g_pChannelWindow, &channels);
}

TEST_F(ChannelChoice, TheClickedChannelGoesOutOnOkOrDoubleClick)
{
    Offer(3001, {{1, 10}, {2, 40}, {3, 70}});
    // The point lies on the first row, but a double click sends the row marked by an earlier
    // button press, and there is none.
    channels.WndProc(WM_LBUTTONDBLCLK, 0, Rel(60, 80));
    EXPECT_TRUE(Flush().empty()) << "nothing clicked yet";

    // Rows start at y 71 and are 17 high, so 71 + 17 + 5 is inside the second one, row 1.
    channels.WndProc(WM_LBUTTONDOWN, 0, Rel(60, 71 + 17 + 5));
    EXPECT_EQ(channels.GetClickedRow(), 1);
    channels.WndProc(WM_LBUTTONUP, 0, Rel(60, 71 + 17 + 5));
    // Pressing OK, moving out and releasing sends nothing.
    channels.WndProc(WM_LBUTTONDOWN, 0, Rel(180, 170));
    EXPECT_EQ(channels.GetButtonState(), 1);
    // The row clicked before stays marked through this, which lets the next full press of OK send
    // it.
    channels.WndProc(WM_MOUSEMOVE, 0, Rel(100, 100));
    channels.WndProc(WM_LBUTTONUP, 0, Rel(100, 100));
    EXPECT_TRUE(Flush().empty());

    channels.WndProc(WM_LBUTTONDOWN, 0, Rel(180, 170));
    channels.WndProc(WM_LBUTTONUP, 0, Rel(180, 170));
    // A real double click also begins with a plain button press. That press marks row 0, and the
    // double click then sends it without OK.
    channels.WndProc(WM_LBUTTONDOWN, 0, Rel(60, 71 + 5));
    channels.WndProc(WM_LBUTTONDBLCLK, 0, Rel(60, 71 + 5));
    const ItemBytes head = ItemCat({ItemLe(T_FC_EVENT_SELECT_CHANNEL), ItemLe(uint16_t{0x0A0B}), ItemBytes(2, 0), ItemLe(int32_t{0x01020304}),
                            ItemLe(uint16_t{3001})});
    // OK sends channel 2 from row 1 and the double click channel 1 from row 0, in that order. The
    // head repeats the offer's own value and map.
    EXPECT_EQ(Flush(), (std::vector<ItemBytes>{ItemCat({head, ItemLe(uint16_t{2})}), ItemCat({head, ItemLe(uint16_t{1})})}));
}

class FaceChange : public ItemWindowTest
{
protected:
    void SetUp() override
    {
        ItemWindowTest::SetUp();
        faceChange.InitDeviceObjects();
    }
    void TearDown() override
    {
        faceChange.DeleteDeviceObjects();
        ItemWindowTest::TearDown();
    }
    LPARAM Rel(int x, int y) const
    {
        const POINT corner = faceChange.GetCorner();
        return ItemPoint(corner.x + x, corner.y + y);
    }
    CFaceChangeWindow faceChange;
};

TEST_F(FaceChange, NothingGoesOutUntilAFaceIsPicked)
{
    EXPECT_EQ(faceChange.WndProc(WM_LBUTTONDOWN, 0, Rel(100, 150)), UI_MESSAGE_NOT_CONSUMED) << "closed";
    faceChange.Open(1, 0x0000000800000002);
    // Opening the window also asks for the inventory, exactly once.
    EXPECT_EQ(FaceCallCount(TakeFaceCallTexts(), "IHudWindows::OpenInventory(1, 1)"), 1);
    faceChange.SendChange();
    EXPECT_TRUE(Flush().empty()) << "face 0 would spend the card on a face never chosen: nothing until one is picked";

    // The third picture of the lower row.
    EXPECT_EQ(faceChange.WndProc(WM_LBUTTONDOWN, 0, Rel(91 + 2 * 69 + 10, 150)), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(faceChange.GetSelectedFace(), 102);
    EXPECT_EQ(faceChange.GetSelectedSlot(), 2);
    EXPECT_EQ(faceChange.GetSelectedRow(), 0);
    faceChange.SendChange();
    // The body is 16 bytes: the unique number given to Open, the face in one byte and seven zero
    // bytes.
    EXPECT_EQ(Flush(), (std::vector<ItemBytes>{ItemCat({ItemLe(T_FC_ITEM_USE_CARDITEM_CHANGEPILOTFACE),
                                                ItemLe(uint64_t{0x0000000800000002}), {102}, ItemBytes(7, 0)})}));
    EXPECT_EQ(GetPilotFaceName(102), std::string("汉莫"));

    faceChange.Tick();
    EXPECT_EQ(faceChange.IsOpen(), 0) << "not walking in a city: it closes";
}
} // namespace
