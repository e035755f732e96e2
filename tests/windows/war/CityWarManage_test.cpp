// The city-war management menu: what each viewer sees, and which rows open the master's boxes.
#include "windows/war/CityWarManageWindow.h"

#include "platform/Window.h"
#include "support/FakeWindows.h"
#include "ui/UiFixture.h"
#include "windows/war/WarTestHost.h"

#include <gtest/gtest.h>

namespace
{
// These tests drive one management window through mouse messages and read back what it drew and
// which boxes it asked for. The pilot is character 500 of guild 70, so each occupy record turns
// him into master, member or visitor by its two numbers alone. HeldBy builds the record,
// SetOccupyInfo hands it over, Shows renders and searches the drawn texts, and Press adds to the
// box list kept by the host.
class CityWarManageTest : public orv::test::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window.InitDeviceObjects();
        window.RestoreDeviceObjects();
        host.own.CharacterUniqueNumber = 500;
        host.own.GuildUniqueNumber = 70;
    }
    void TearDown() override
    {
        window.DeleteDeviceObjects();
        UiTest::TearDown();
    }
    // A press on row f of the menu.
    void Press(int row)
    {
        // The menu is 720 wide and centred, so x is 152 + 100 = 252. Rows are 20 high: row 1 is
        // pressed at y = 385 and row 7 at y = 505.
        const LPARAM at = war_test::WarAt((1024 - 720) / 2 + 100, 768 - 408 + 20 * row + 5);
        window.WndProc(WM_MOUSEMOVE, 0, at);
        window.WndProc(WM_LBUTTONDOWN, 0, at);
    }
    bool Shows(const std::string& text)
    {
        // Rendering comes first because the callers change the record between two calls and need
        // the texts of the new state. The comparison takes a whole text, so part of a longer line
        // does not count.
        window.Render();
        const auto& shown = window.ShownTexts();
        return std::find(shown.begin(), shown.end(), text) != shown.end();
    }

    war_test::CScreenApp app;
    war_test::CRecordingWarHost host;
    CFakeWindows windows;
    CCityWarManageWindow window;
};

CITYWAR_OCCUPY_INFO HeldBy(uint32_t guild, uint32_t owner)
{
    CITYWAR_OCCUPY_INFO info;
    info.Guild = guild;
    info.GuildName = "雄鹰";
    info.Owner = owner;
    // Every value is different, so a test can tell from the text alone which row was drawn.
    info.Values = {"v0", "v1", "v2", "v3", "v4", "v5", "v6"};
    return info;
}
} // namespace

TEST_F(CityWarManageTest, AnNpcCityShowsPlaceholdersAndOpensNoBox)
{
    EXPECT_EQ(window.GetGuildLine(), "NPC");
    EXPECT_TRUE(Shows("[未输入]"));
    EXPECT_FALSE(Shows("- 税金信息")) << "the tax row is the guild's";
    // Both guild numbers are now 0, so a plain equality test would take the pilot for a member.
    host.own.GuildUniqueNumber = 0;
    EXPECT_FALSE(Shows("- 税金信息")) << "no guild on either side makes no member";
    for (int row = 1; row <= 7; ++row) Press(row);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(CityWarManageTest, ViewersSeeTheirRowsAndOnlyTheMasterOpensBoxes)
{
    struct CASE
    {
        uint32_t guild, owner;
        bool taxRow, welcomeRow, firstValue;
    } cases[] = {
        {70, 500, true, true, true},    // the master
        {70, 501, true, false, false},  // a member
        {71, 502, false, false, false}, // a visitor
    };
    for (const CASE& c : cases)
    {
        window.SetOccupyInfo(HeldBy(c.guild, c.owner));
        EXPECT_EQ(window.GetGuildLine(), "[占领军团 : 雄鹰]");
        EXPECT_EQ(Shows("- 税金信息"), c.taxRow) << c.owner;
        EXPECT_EQ(Shows("v5"), c.taxRow) << c.owner;
        EXPECT_EQ(Shows("- 这是欢迎词"), c.welcomeRow) << c.owner;
        EXPECT_EQ(Shows("v0"), c.firstValue) << c.owner;
        EXPECT_TRUE(Shows("v4"));
    }

    // The loop above ended on the visitor's record, so the master's must be set again before the
    // presses.
    window.SetOccupyInfo(HeldBy(70, 500));
    for (int row = 1; row <= 7; ++row) Press(row);
    std::vector<int> types;
    for (const auto& box : host.boxes) types.push_back(box.type);
    // The list is in the order of the presses: four of the seven rows open a box, and the other
    // three add nothing.
    EXPECT_EQ(types, (std::vector<int>{66, 67, 70, 69}));

    CITYWAR_OCCUPY_INFO npc = HeldBy(0, 0);
    window.SetOccupyInfo(npc);
    EXPECT_EQ(window.GetGuildLine(), "[占领军团 : 雄鹰]") << "a city back in NPC hands keeps its last guild";
}
