// The skill shop: the next learnable level of each received skill of the pilot's gear, a purchase
// of one level read back from the test server's log, and the refusals.
#include "ShopFixture.h"

#include "faces/WorldServices.h"
#include "windows/shops/SkillShopWindow.h"
#include "world/MyGear.h"
#include "world/Skill.h"
#include "world/SkillManager.h"

namespace
{
using namespace shop_test;
using namespace box_bytes;

// Starts each test inside the skill shop with a pilot who has learned nothing.
class SkillShopTest : public ShopTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, then the skill manager, and only then is the shop entered,
        // so the window opens with a manager in place.
        ShopTest::SetUp();
        gear.m_pSkillManager = std::make_unique<CSkillManager>();
        skills = Enter<CSkillShopWindow>(14);
        ASSERT_NE(skills, nullptr);
    }
    void TearDown() override
    {
        // Undone in the reverse order: the manager goes while the base fixture still stands.
        gear.m_pSkillManager.reset();
        ShopTest::TearDown();
    }
    // The pilot knows this one level of the skill.
    void Learn(uint32_t number)
    {
        // A fresh manager drops what an earlier call taught, so the pilot knows exactly one level.
        // The window is not told of the swap, which is why its list is built again at the end.
        gear.m_pSkillManager = std::make_unique<CSkillManager>();
        SKILL_RECORD record;
        record.Kind = 50;
        record.UniqueNumber = number;
        record.ItemNum = static_cast<int32_t>(number);
        record.pInfo = g_pInfoCache->GetItemInfo(static_cast<int32_t>(number));
        gear.m_pSkillManager->AddSkill(record);
        skills->BuildSkillList();
    }
    // Rows are 36 pixels apart, so row 1 is clicked at kH - 354.
    static LPARAM SkillRow(int i) { return Point(kX0 + 600, kH - 390 + 36 * i); }
    static LPARAM SkillBuy() { return Point(kX0 + 654, kH - 207); }
    static LPARAM SkillCancel() { return Point(kX0 + 690, kH - 207); }
    static LPARAM SkillTab(int t) { return Point(kX0 + 545 + 47 * t, kH - 417); }
    CSkillShopWindow* skills = nullptr;
};

TEST_F(SkillShopTest, OnlyTheNextLevelOfTheOwnGearsSkillsIsListedAndBought)
{
    EXPECT_EQ(entry, (std::vector<Bytes>{Message(T_FC_EVENT_ENTER_BUILDING_OK, Cat({Le(kBuilding), Le(int32_t{1})}))}));
    std::vector<Bytes> records;
    // The four numbers from kSkillBase on belong to one skill, and kSkillBase + 2 comes twice.
    // Neither the base number nor a repeat may show up as a row of its own.
    for (uint32_t number : {kSkillBase, kSkillBase + 1, kSkillBase + 2, kSkillBase + 3, kSkillOtherGear, kSkillBase + 2})
        records.push_back(Record(number, 300, 50));
    app.GetHandlers().Shop().FieldSocketShopPutItem(PutItemBody({records[0], records[1], records[2], records[3], records[4], records[5]}));
    // Marks the list as complete. This is what lets the entry at the end of the test answer 0,
    // list not wanted, instead of 1.
    app.GetHandlers().Shop().FieldSocketShopPutItemDone({});
    EXPECT_EQ(skills->GetTabNumbers(0), std::vector<uint32_t>{kSkillBase + 1}) << "nothing learned: level 1 only";
    EXPECT_TRUE(skills->GetTabNumbers(1).empty()) << "an A-gear skill for an M-type pilot";

    // The list moves up with the pilot: with level 1 known, only level 2 is offered.
    Learn(kSkillBase + 1);
    EXPECT_EQ(skills->GetTabNumbers(0), std::vector<uint32_t>{kSkillBase + 2});
    Press(*skills, SkillBuy());
    EXPECT_EQ(Lines(), std::vector<std::string>{"选择要购入的技能"});
    Press(*skills, SkillRow(0));
    EXPECT_EQ(skills->GetCount(0, 0), 1) << "a click marks the row";
    Press(*skills, SkillBuy());
    EXPECT_EQ(SentBeforeKeepAlive(),
              std::vector<Bytes>{Message(T_FC_SHOP_BUY_ITEM, Cat({Le(kBuilding), Le(kSkillBase + 2), Le(int32_t{1})}))});
    EXPECT_FALSE(CanAppSendRequest());
    // Stands in for the answer to the purchase, which is not played here, so that the pending
    // request cannot be what stops the next one.
    SetAppRequestEnable(true);

    // Level 3 is still listed and can be marked. Its required level is checked only at the
    // purchase.
    Learn(kSkillBase + 2);
    Press(*skills, SkillRow(0));
    Press(*skills, SkillBuy());
    EXPECT_TRUE(SentBeforeKeepAlive().empty());
    EXPECT_EQ(Lines(), std::vector<std::string>{"等级太低,无法购买"}) << "level 3 asks for level 50";

    city->EnterBuilding(BuildingBody(kBuilding, 14, "skills"));
    EXPECT_EQ(TakeSent(1), (std::vector<Bytes>{Message(T_FC_EVENT_ENTER_BUILDING_OK, Cat({Le(kBuilding), Le(int32_t{0})}))}))
        << "the finished list is kept";
}

TEST_F(SkillShopTest, ASecondSkillShopSellsUnderItsOwnNumber)
{
    Goods({Record(kSkillBase + 1, 300, 50)});
    constexpr int32_t kOther = 44;
    city->EnterBuilding(BuildingBody(kOther, 14, "skills"));
    EXPECT_EQ(TakeSent(1), (std::vector<Bytes>{Message(T_FC_EVENT_ENTER_BUILDING_OK, Cat({Le(kOther), Le(int32_t{0})}))}))
        << "the skills received are kept";
    // The goods came while the first shop was open, and no new list is sent. The row is still
    // there, and only the building number in the purchase changes.
    Press(*skills, SkillRow(0));
    Press(*skills, SkillBuy());
    EXPECT_EQ(SentBeforeKeepAlive(),
              std::vector<Bytes>{Message(T_FC_SHOP_BUY_ITEM, Cat({Le(kOther), Le(kSkillBase + 1), Le(int32_t{1})}))});
}

TEST_F(SkillShopTest, ATabClickClearsTheMarksAndTheCancelButtonTheSelectionsToo)
{
    Goods({Record(kSkillBase + 1, 300, 50)});
    Press(*skills, SkillRow(0));
    ASSERT_EQ(skills->GetCount(0, 0), 1);
    // The count is a mark that a tab click wipes, while the selected row is remembered separately
    // for each tab.
    Press(*skills, SkillTab(1));
    Press(*skills, SkillTab(0));
    EXPECT_EQ(skills->GetCount(0, 0), 0) << "a tab click clears the marks";
    EXPECT_EQ(skills->GetSelectedRow(0), 0) << "and keeps the selections";
    skills->WndProc(WM_KEYDOWN, 0, Digit(1));
    EXPECT_EQ(skills->GetCount(0, 0), 1) << "digit 1 marks the selected row again";
    Press(*skills, SkillCancel());
    EXPECT_EQ(skills->GetCount(0, 0), 0);
    // -1 means that no row is selected, so the purchase below has nothing to fall back on and asks
    // for a choice.
    EXPECT_EQ(skills->GetSelectedRow(0), -1) << "the cancel button clears the selections too";
    Press(*skills, SkillBuy());
    EXPECT_EQ(Lines(), std::vector<std::string>{"选择要购入的技能"});
}

TEST_F(SkillShopTest, TheThumbPitchFollowsTheTabsLength)
{
    std::vector<Bytes> records;
    // Ten skills whose numbers lie 10 apart, each at its first level, so each of them adds a row
    // for a pilot who knows none.
    for (uint32_t base = 0; base < 10; ++base) records.push_back(Record(kSupportSkills + base * 10 + 1, 100, 52));
    Bytes body;
    for (const Bytes& record : records) body.insert(body.end(), record.begin(), record.end());
    // One length covers all ten records together, not each record.
    const uint16_t length = static_cast<uint16_t>(body.size());
    app.GetHandlers().Shop().FieldSocketShopPutItem(Cat({Le(length), body}));
    app.GetHandlers().Shop().FieldSocketShopPutItemDone({});
    struct PITCH_CASE
    {
        int tab;
        int pitch;
        int maximum;
    };
    // The pitch fits 121 divided by the maximum position and cut to a whole number: 121 / 10 is
    // 12. The tab without these skills keeps a maximum of 1, so the division still holds and gives
    // 121.
    for (const PITCH_CASE& c : {PITCH_CASE{2, 12, 10}, PITCH_CASE{3, 121, 1}})
    {
        EXPECT_EQ(skills->GetPitch(c.tab), c.pitch) << c.tab;
        EXPECT_EQ(skills->GetMaxPosition(c.tab), c.maximum) << c.tab;
    }
}
} // namespace
