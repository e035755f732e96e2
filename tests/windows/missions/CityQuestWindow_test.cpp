// The city quest window on its own: the rows it lists, the detail lines of the selected quest, the
// NPC's talk for the player's state, and what its two buttons do, with the city screen played by a
// fake owner and the mission host recording the boxes.
#include "windows/missions/CityQuestWindow.h"

#include "data/QuestInfo.h"
#include "platform/Messages.h"
#include "support/InterfaceFixture.h"
#include "windows/missions/MissionTestHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

using mission_test::CRecordingMissionHost;
using mission_test::CScopedQuests;

namespace
{
// SetUp names the gun, the card and the missile at the host. The unknown item is not named in any
// test, which makes it the probe for what the window leaves out.
constexpr int32_t kCityQuestGun = 7001000, kCityQuestCard = 7003000, kCityQuestMissile = 7006000,
                  kCityQuestMoney = 7000022, kCityQuestUnknown = 8888;
constexpr int32_t kCityQuestNpc = 103;

class CFakeCityQuestOwner : public ICityQuestOwner
{
public:
    // Outside a building the answer is false and npc keeps the caller's value, so a caller has to
    // check the result before using the number.
    bool FindCurrentNpc(int32_t& npc) const override
    {
        if (!inBuilding) return false;
        npc = currentNpc;
        return true;
    }
    // Keeps each text with its append flag in call order, so a test can tell a talk that replaces
    // the old one (0) from one added behind it (1).
    void ShowMissionGoal(const char* text, int append) override { talk.emplace_back(text, append); }

    bool inBuilding = true;
    int32_t currentNpc = kCityQuestNpc;
    std::vector<std::pair<std::string, int>> talk;
};

// Sets the start NPC but no finish NPC. A quest made here is therefore not finishable at
// kCityQuestNpc until a test fills in C_REQ_MEET_NPC_INFO.
CQuestInfo CityQuest(int32_t index, const char* name)
{
    CQuestInfo quest;
    quest.QUEST_INDEX = index;
    std::strncpy(quest.QUEST_NAME, name, QUEST_NAME_SIZE - 1);
    quest.QUEST_NPC_INFO.NPC_INDEX = kCityQuestNpc;
    return quest;
}

// The mask selects the craft types the pay is for. 0xFFFF stands for all of them and prints no
// craft names, while 0xF00F prints two.
QUEST_PAY_ITEM CityQuestPay(int32_t item, int32_t count, int32_t per, uint16_t mask)
{
    QUEST_PAY_ITEM pay{};
    pay.ItemNum = item;
    pay.Count = count;
    pay.PerValue = per;
    pay.ToValue = mask;
    return pay;
}

class CityQuestWindowTest : public InterfaceTest
{
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        host.AddItem(kCityQuestGun, "Gun");
        host.AddItem(kCityQuestCard, "Card");
        host.AddItem(kCityQuestMissile, "Missile");
        window.InitDeviceObjects();
    }
    // Copies the lines into strings, so that a whole detail list is compared by content and a
    // failed check prints every line.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (int line = 0; line < window.GetInfoLineCount(); ++line) lines.emplace_back(window.GetInfoLine(line));
        return lines;
    }
    // The screen's bottom centre, where the window places everything.
    static int X() { return (1024 - 720) / 2; }
    static int H() { return 768; }
    void Mouse(UINT msg, int x, int y) { window.WndProc(msg, 0, Point(x, y)); }
    void Click(int x, int y)
    {
        Mouse(WM_LBUTTONDOWN, x, y);
        Mouse(WM_LBUTTONUP, x, y);
    }
    // Row 2, for example, is clicked at x 152 + 60 = 212 and y 348 + 34 + 8 = 390, the middle of
    // its 17 pixels.
    void ClickRow(int row) { Click(X() + 60, H() - 420 + 17 * row + 8); }
    // Both buttons lie in one strip and share y 556; x 522 hits the primary button and x 572 the
    // abandon button. A change of the window's layout has to be followed here.
    void ClickPrimary() { Click(X() + 370, H() - 212); }
    void ClickAbandon() { Click(X() + 420, H() - 212); }

    CRecordingMissionHost host;
    // Quest 40 is compiled into the manager because the details look up the next quest's name by
    // its index. The other quests are handed to the window directly and need no text.
    CScopedQuests quests{"quest(40) { BASIC_INFO { QUEST_INDEX = 40; QUEST_NAME = 'Next Leg'; }; };\n"};
    CFakeCityQuestOwner owner;
    CCityQuestWindow window{owner};
};
} // namespace

TEST_F(CityQuestWindowTest, ListsTheNpcsOpenAndRunningQuestsButNeverACompletedOne)
{
    const CQuestInfo open = CityQuest(10, "Alpha"), running = CityQuest(11, "Beta"), done = CityQuest(12, "Gamma");
    quests.SetState(11, QUEST_STATE_IN_PROGRESS);
    quests.SetState(12, QUEST_STATE_COMPLETED);
    // The completed quest goes in between the other two, which shows that a refused quest leaves
    // no empty row: the running one still lands in row 1.
    for (const CQuestInfo* quest : {&open, &done, &running}) window.AddQuest(*quest);
    EXPECT_EQ(window.GetQuestCount(), 2);
    EXPECT_STREQ(window.GetQuestName(0), "Alpha");
    EXPECT_STREQ(window.GetQuestName(1), "Beta");
    EXPECT_EQ(window.IsMarkedInProgress(0), 0);
    EXPECT_EQ(window.IsMarkedInProgress(1), 1);
    // The row hands back the very object given to AddQuest and not a copy, so a quest has to stay
    // alive and in place for as long as it is listed.
    EXPECT_EQ(window.GetRowQuest(1), &running);

    window.Reset();
    EXPECT_EQ(window.GetQuestCount(), 0);
    // Rows past the end are answered with an empty name and a zero mark, so asking after a reset
    // needs no count check first.
    EXPECT_STREQ(window.GetQuestName(0), "");
    EXPECT_EQ(window.GetSelectedRow(), -1);
    EXPECT_EQ(window.IsMarkedInProgress(1), 0);
}

TEST_F(CityQuestWindowTest, KeepsThirtyRowsAndThirtyDetailLines)
{
    std::vector<CQuestInfo> many;
    // The vector is filled completely before the first AddQuest, since a later push_back could
    // move the quests and leave the rows pointing at freed memory.
    for (int32_t index = 0; index < 31; ++index) many.push_back(CityQuest(100 + index, "Row"));
    for (const CQuestInfo& quest : many) window.AddQuest(quest);
    EXPECT_EQ(window.GetQuestCount(), CCityQuestWindow::MAX_ROWS) << "the 31st quest is not listed";

    CQuestInfo heavy = CityQuest(200, "Heavy");
    for (int item = 0; item < 40; ++item) heavy.C_REQ_ITEM.push_back({kCityQuestGun, item + 1});
    window.ShowQuestInfo(heavy);
    EXPECT_EQ(window.GetInfoLineCount(), CCityQuestWindow::MAX_INFO_LINES);
    EXPECT_STREQ(window.GetInfoLine(29), "   Gun : 28个") << "title, heading, then items 1 to 28";
}

TEST_F(CityQuestWindowTest, ALongDetailIsCutOnAWholeCharacter)
{
    const std::string name = "长长长长长长长长长长长长长长长长长长长长长"; // 42 bytes, the item name's room
    host.AddItem(kCityQuestGun, name.c_str());
    CQuestInfo quest = CityQuest(10, "Long");
    quest.C_REQ_ITEM.push_back({kCityQuestGun, 1});
    window.ShowQuestInfo(quest);
    // "   name : 1个" is 51 bytes: the two bytes of the last character go together.
    EXPECT_EQ(std::string(window.GetInfoLine(2)), "   " + name + " : 1");
}

TEST_F(CityQuestWindowTest, DetailsListEverythingTheQuestAsksAndPaysInOrder)
{
    CQuestInfo quest = CityQuest(10, "Supply Run");
    quest.QUEST_TYPE = 1;
    quest.NEXT_QUEST_INDEX = 40;
    quest.S_REQ_LEVEL = {10, 20};
    quest.S_REQ_ITEM = {{kCityQuestCard, 2}};
    quest.S_PAY_ITEM = {CityQuestPay(kCityQuestGun, 1, 0, 0xFFFF)};
    // The unknown item has no name at the host, so its line is left out while the heading and the
    // missile's line stay.
    quest.C_REQ_ITEM = {{kCityQuestMissile, 3}, {kCityQuestUnknown, 1}};
    quest.C_PAY_ITEM = {CityQuestPay(kCityQuestMoney, 500, kCityQuestCard, 0xFFFF),
                        CityQuestPay(kCityQuestGun, 2, 0, 0xF00F)};
    QUEST_RANDOM_PAY chance{};
    chance.PerValue = kCityQuestCard;
    chance.Count = 2;
    chance.Items[0] = {kCityQuestGun, 1, 25, {}};
    chance.Items[1] = {kCityQuestMoney, 100, 75, {}};
    // Differs from the first group in its per item alone. As that item has no name, the whole
    // group disappears, its gun and money lines included, and the output goes straight on to the
    // recipes.
    QUEST_RANDOM_PAY unnamed = chance;
    unnamed.PerValue = kCityQuestUnknown;
    quest.C_RANDOM_PAY_ITEM = {chance, unnamed};
    MIXING_INFO mix{};
    mix.TargetItemNum = kCityQuestMissile;
    // Probability counts hundredths of a percent, and the line shows whole percents: 5050 / 100
    // gives 50%. The second recipe's 10000 is certain, and for it no rate line is written.
    mix.Probability = 5050;
    mix.Source[0] = {kCityQuestCard, 2};
    mix.Source[1] = {kCityQuestGun, 1};
    mix.SourceCount = 2;
    MIXING_INFO certain{};
    certain.TargetItemNum = kCityQuestGun;
    certain.Probability = 10000;
    certain.Source[0] = {kCityQuestCard, 1};
    certain.SourceCount = 99; // more than the recipe holds: only its five slots are read
    quest.C_MIX_ITEM = {mix, certain};
    quest.C_PAY_BONUS_STAT = 2;
    quest.C_PAY_FAME = 5;
    quest.C_PAY_EXPERIENCE = 300;

    window.ShowQuestInfo(quest);
    // The order is part of the check: start conditions come first, then what is given at the
    // start, what is asked at the end, and the fixed, random and mixed rewards, with stat points,
    // fame and experience last.
    const std::vector<std::string> expected = {
        "题目 : Supply Run", "等级限制 : 10 ~ 20 ", "下一个任务 : Next Leg", "准备事项", "   Card : 2个",
        "开始时提供", "   Gun : 1个", "完成时需要的道具 :", "   Missile : 3个", "补偿道具",
        "   500(SPI)(Card 每个)", "   [B型战机I型战机]", "    Gun: 2个", "概率补偿道具", " * Card 每个",
        "   Gun:1个(概率:25%)", "   100(SPI)(概率:75%)", "补偿道具 (组合)", " * 最终道具 : Missile",
        "   [制作命中率: 50%]", "   [材料道具]", "   Card : 2个", "   Gun : 1个", " * 最终道具 : Gun", "   [材料道具]",
        "   Card : 1个", "补偿奖励属性点 : 2", "补偿声望上升 : 5", "补偿经验值上升 : 300"};
    EXPECT_EQ(Lines(), expected);
}

TEST_F(CityQuestWindowTest, LevelAndRepeatLinesFollowTheLimits)
{
    // A range from 1 to the largest int32 is no limit and gets no line. An upper bound of 150 is
    // left open after the tilde, while 20 and 100 are written out with a trailing space. Type 2
    // adds the repeat line ahead of the level line.
    struct LEVEL_CASE
    {
        INT_RANGE level;
        uint8_t type;
        std::vector<std::string> lines;
    } cases[] = {
        {{1, 0x7FFFFFFF}, 0, {"题目 : Q"}},
        {{10, 150}, 0, {"题目 : Q", "等级限制 : 10 ~"}},
        {{10, 20}, 0, {"题目 : Q", "等级限制 : 10 ~ 20 "}},
        {{1, 100}, 2, {"题目 : Q", "特性 : 无限反复任务", "等级限制 : 1 ~ 100 "}},
    };
    for (const LEVEL_CASE& test : cases)
    {
        CQuestInfo quest = CityQuest(10, "Q");
        quest.S_REQ_LEVEL = test.level;
        quest.QUEST_TYPE = test.type;
        window.ShowQuestInfo(quest);
        EXPECT_EQ(Lines(), test.lines) << test.level.Min << " ~ " << test.level.Max;
    }
}

TEST_F(CityQuestWindowTest, PayEntriesNameCraftTypesMoneyAndThePerItem)
{
    // The separators differ by case: money for one craft type has a colon before the sum when
    // there is no per item, and none when there is one. A per item without a name loses its
    // bracket, but the pay itself is still listed.
    struct PAY_CASE
    {
        QUEST_PAY_ITEM pay;
        std::vector<std::string> lines;
    } cases[] = {
        {CityQuestPay(kCityQuestMoney, 300, kCityQuestCard, 0xFFFF), {"   300(SPI)(Card 每个)"}},
        {CityQuestPay(kCityQuestMoney, 300, 0, 0xFFFF), {"   300(SPI)"}},
        {CityQuestPay(kCityQuestMoney, 300, 0, 0x00F0), {"   [M型战机] : 300(SPI)"}},
        {CityQuestPay(kCityQuestMoney, 300, kCityQuestCard, 0x0F00), {"   [A型战机] 300(SPI)(Card 每个)"}},
        {CityQuestPay(kCityQuestGun, 1, kCityQuestCard, 0xFFFF), {"   Gun : 1个(Card 每个)"}},
        {CityQuestPay(kCityQuestGun, 1, kCityQuestUnknown, 0xFFFF), {"   Gun : 1个"}},
        {CityQuestPay(kCityQuestGun, 1, kCityQuestCard, 0xF00F), {"   [B型战机I型战机]", "    Gun: 1个(Card 每个)"}},
        {CityQuestPay(kCityQuestUnknown, 1, 0, 0xFFFF), {}},
    };
    // Money has a name at the host in this test and none in the test of all details. Its lines
    // read the same in both, so the sum with (SPI) does not depend on the item's name.
    host.AddItem(kCityQuestMoney, "SPI");
    for (const PAY_CASE& test : cases)
    {
        CQuestInfo quest = CityQuest(10, "Q");
        quest.C_PAY_ITEM = {test.pay};
        window.ShowQuestInfo(quest);
        // The title and the pay heading are expected in every case, even for the unknown item: the
        // heading follows from the list having an entry, not from a line being written.
        std::vector<std::string> expected = {"题目 : Q", "补偿道具"};
        expected.insert(expected.end(), test.lines.begin(), test.lines.end());
        EXPECT_EQ(Lines(), expected) << test.pay.ItemNum << " per " << test.pay.PerValue << " mask " << test.pay.ToValue;
    }
}

TEST_F(CityQuestWindowTest, TheNpcTalksAsThePlayersStateOfTheQuestIs)
{
    using Talk = std::vector<std::pair<std::string, int>>;
    // While the quest runs, the current NPC chooses between the start and the finish middle talk,
    // and a third NPC says nothing. Once it is done, the success talk is the finish NPC's if that
    // is another NPC, and the start NPC's if both are the same.
    struct TALK_CASE
    {
        const char* what;
        uint8_t state; // 0: the player never took it
        bool inBuilding;
        int32_t npc;
        int32_t finishNpc;
        Talk talk;
    } cases[] = {
        {"never taken", 0, true, kCityQuestNpc, 104, {{"pre", 0}, {"desc", 1}}},
        {"running, at the start NPC", QUEST_STATE_IN_PROGRESS, true, kCityQuestNpc, 104, {{"start mid", 0}}},
        {"running, at the finish NPC", QUEST_STATE_IN_PROGRESS, true, 104, 104, {{"finish mid", 0}}},
        {"running, at another NPC", QUEST_STATE_IN_PROGRESS, true, 105, 104, {}},
        {"running, in no building", QUEST_STATE_IN_PROGRESS, false, 0, 104, {}},
        {"done, finished elsewhere", QUEST_STATE_COMPLETED, true, kCityQuestNpc, 104, {{"finish success", 0}}},
        {"done, finished here", QUEST_STATE_COMPLETED, true, kCityQuestNpc, kCityQuestNpc, {{"start success", 0}}},
    };
    for (const TALK_CASE& test : cases)
    {
        CQuestInfo quest = CityQuest(10, "Q");
        std::strcpy(quest.DESCRIPTION, "desc");
        std::strcpy(quest.QUEST_NPC_INFO.PRE_TALK, "pre");
        std::strcpy(quest.QUEST_NPC_INFO.MID_TALK, "start mid");
        std::strcpy(quest.QUEST_NPC_INFO.SUCCESS_TALK, "start success");
        quest.C_REQ_MEET_NPC_INFO.NPC_INDEX = test.finishNpc;
        std::strcpy(quest.C_REQ_MEET_NPC_INFO.MID_TALK, "finish mid");
        std::strcpy(quest.C_REQ_MEET_NPC_INFO.SUCCESS_TALK, "finish success");
        // The cases share one manager and one quest number, so the state left by the case before
        // has to go first. With state 0 nothing is set afterwards, and the quest counts as not
        // taken.
        quests->RemoveCharacterQuest(10);
        if (test.state) quests.SetState(10, test.state);
        owner.inBuilding = test.inBuilding;
        owner.currentNpc = test.npc;
        owner.talk.clear();
        window.ShowQuestInfo(quest);
        EXPECT_EQ(owner.talk, test.talk) << test.what;
    }
}

TEST_F(CityQuestWindowTest, AButtonActsOnlyWhenReleasedWhereItWasPressed)
{
    const CQuestInfo running = CityQuest(11, "Beta");
    quests.SetState(11, QUEST_STATE_IN_PROGRESS);
    window.AddQuest(running);
    ClickRow(0);
    ASSERT_EQ(window.GetSelectedRow(), 0);
    EXPECT_EQ(Lines().front(), "题目 : Beta") << "selecting the row shows its details";

    Mouse(WM_LBUTTONDOWN, X() + 370, H() - 212);
    EXPECT_EQ(window.GetPrimaryState(), CCityQuestWindow::BUTTON_PRESSED);
    Mouse(WM_LBUTTONUP, X() + 370, H() - 150);
    EXPECT_TRUE(host.boxes.empty()) << "released outside the strip";

    // The press belongs to the abandon button. Moving away with the button held turns abandon idle
    // and the primary button merely pointed, so the release there completes no click on either.
    Mouse(WM_LBUTTONDOWN, X() + 420, H() - 212);
    Mouse(WM_MOUSEMOVE, X() + 370, H() - 212);
    EXPECT_EQ(window.GetPrimaryState(), CCityQuestWindow::BUTTON_POINTED);
    EXPECT_EQ(window.GetAbandonState(), CCityQuestWindow::BUTTON_IDLE);
    Mouse(WM_LBUTTONUP, X() + 370, H() - 212);
    EXPECT_TRUE(host.boxes.empty()) << "pressed on abandon, released on the primary button";

    Mouse(WM_MOUSEMOVE, X() + 370, H() - 300);
    EXPECT_EQ(window.GetPrimaryState(), CCityQuestWindow::BUTTON_IDLE);
    Mouse(WM_LBUTTONUP, X() + 370, H() - 212);
    EXPECT_EQ(window.GetPrimaryState(), CCityQuestWindow::BUTTON_IDLE) << "a release without a press changes nothing";
    // A whole click at last gets through, which shows that the broken-off presses left nothing
    // behind. The quest has no finish NPC here, so the answer is a notice and not a finish
    // request.
    ClickPrimary();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "已开始的任务") << "a running quest not finishable here";
    EXPECT_EQ(host.boxes[0].type, 39);
}

TEST_F(CityQuestWindowTest, AbandoningAsksAndTheAnswerClearsTheRowsMark)
{
    const CQuestInfo open = CityQuest(10, "Alpha"), running = CityQuest(11, "Beta");
    quests.SetState(11, QUEST_STATE_IN_PROGRESS);
    window.AddQuest(open);
    window.AddQuest(running);
    ClickRow(0);
    ClickAbandon();
    EXPECT_TRUE(host.boxes.empty()) << "a quest not taken cannot be abandoned";
    ClickRow(1);
    ClickAbandon();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "要放弃任务吗?");
    EXPECT_EQ(host.boxes[0].type, 50);
    EXPECT_EQ(host.boxes[0].param1, 11);
    // The window remembers which row the question was about, since the answer comes later. Until
    // then the row keeps its mark.
    EXPECT_EQ(window.GetPendingRow(), 1);
    EXPECT_EQ(window.IsMarkedInProgress(1), 1);
    // The test does not touch quest 11's state in the manager, so the mark is a flag of the row
    // itself and has to be cleared separately when a quest is given up.
    window.ClearPendingMark();
    EXPECT_EQ(window.IsMarkedInProgress(1), 0);
}

TEST_F(CityQuestWindowTest, ThePrimaryButtonFinishesStartsOrAsksForACoupon)
{
    CQuestInfo finishable = CityQuest(11, "Here");
    finishable.C_REQ_MEET_NPC_INFO.NPC_INDEX = kCityQuestNpc;
    CQuestInfo coupon = CityQuest(12, "Coupon");
    coupon.QUEST_START_TYPE = 5;
    const CQuestInfo fresh = CityQuest(13, "Fresh");
    quests.SetState(11, QUEST_STATE_IN_PROGRESS);

    EXPECT_FALSE(window.IsPrimaryFinish()) << "no rows: the accept picture";
    ClickPrimary();
    EXPECT_TRUE(host.boxes.empty()) << "nothing selected";

    // The vector type is spelled out because the list mixes pointers to const and non-const
    // quests, from which a plain braced list cannot deduce one element type.
    for (const CQuestInfo* quest : std::vector<const CQuestInfo*>{&finishable, &coupon, &fresh}) window.AddQuest(*quest);
    ClickRow(0);
    EXPECT_TRUE(window.IsPrimaryFinish());
    ClickPrimary();
    EXPECT_TRUE(host.boxes.empty()) << "a finish request, no question";
    EXPECT_EQ(window.GetPendingRow(), 0);
    // The same selected row changes its picture as soon as the owner reports no NPC, so the finish
    // state is worked out at each query and not stored at selection.
    owner.inBuilding = false;
    EXPECT_FALSE(window.IsPrimaryFinish()) << "outside a building nothing is finishable here";
    owner.inBuilding = true;

    ClickRow(1);
    EXPECT_FALSE(window.IsPrimaryFinish());
    ClickPrimary();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "请输入礼券的编号");
    EXPECT_EQ(host.boxes[0].type, 73);
    EXPECT_EQ(host.boxes[0].param1, 12);

    ClickRow(2);
    ClickPrimary();
    // The one box is still the coupon question from the row before. A plain start adds none, just
    // as the finish request did.
    EXPECT_EQ(host.boxes.size(), 1u) << "a plain start asks nothing";
}
