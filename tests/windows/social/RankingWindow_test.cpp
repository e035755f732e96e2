// The ranking window's choices of table and page, and the 300 ms that must pass between two of
// its requests, driven through window messages with the clock fixed.
#include "data/GameData.h"
#include "faces/UiServices.h"
#include "data/WorldRankManager.h"
#include "orvpack/ArchiveWriter.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "support/NullDevice.h"
#include "support/ScratchDir.h"
#include "uiartwriter/UiArt.h"
#include "windows/social/RankingWindow.h"

#include <gtest/gtest.h>

namespace
{
class RankingWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orv::FreezeClock(true);
        g_pD3DDevice = device.device;
        std::string error;
        const std::string path = (dir.path() / "interface.tex").string();
        ASSERT_TRUE(orvpack::WriteArchive(path, uiart::BuildInterfaceArt(), {}, error)) << error;
        archive.SetFile(path.c_str(), 0, nullptr, 0, 1);
        ranks.SetAvailable(1);
        ranking.SetGameData(&archive);
        ranking.InitDeviceObjects();
        ranking.RestoreDeviceObjects();
        ASSERT_EQ(ranking.Open(), 1);
        ranking.GetPosition(x, y);
    }
    void TearDown() override
    {
        ranking.DeleteDeviceObjects();
        g_pD3DDevice = nullptr;
        orv::FreezeClock(false);
    }
    void Click(int px, int py)
    {
        ranking.WndProc(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(px, py));
        ranking.WndProc(WM_LBUTTONUP, 0, MAKELPARAM(px, py));
    }
    void ClickTab(int table) { Click(x + (table == 0 ? 39 : table == 1 ? 137 : 234) + 40, y + 70 + 10); }
    void ClickPage(int page) { Click(x + 313 + 30 * page + 10, y + 605); }
    static void Wait() { orv::AdvanceClock(CRankingWindow::REQUEST_SPACING_MS); }

    orv::test::NullDevice device;
    ScratchDir dir;
    CGameData archive;
    CWorldRankManager ranks;
    CRankingWindow ranking{&ranks};
    int x = 0, y = 0;
};

TEST_F(RankingWindowTest, ASecondTabWithin300MsIsUndone)
{
    Wait();
    ClickTab(1);
    EXPECT_EQ(ranking.GetTable(), 1);
    ClickTab(2);
    EXPECT_EQ(ranking.GetTable(), 1) << "too soon";
    EXPECT_TRUE(ranking.IsTabPressed(1));
    EXPECT_FALSE(ranking.IsTabPressed(2));
    Wait();
    ClickTab(2);
    EXPECT_EQ(ranking.GetTable(), 2);
    EXPECT_FALSE(ranking.IsTabPressed(1));
}

TEST_F(RankingWindowTest, ReopeningShowsTheLevelTableAndOpeningTooSoonIsRefused)
{
    Wait();
    ClickTab(2);
    ranking.WndProc(WM_KEYDOWN, 27, 0);
    EXPECT_FALSE(ranking.IsShown());
    EXPECT_EQ(ranking.Open(), 0) << "within 300 ms of the tab's request";
    EXPECT_FALSE(ranking.IsShown());
    Wait();
    EXPECT_EQ(ranking.Open(), 1);
    EXPECT_EQ(ranking.GetTable(), 0);
    for (int table = 0; table < 3; ++table) EXPECT_EQ(ranking.IsTabPressed(table), table == 0) << table;
}

TEST_F(RankingWindowTest, PagesChangeOnOtherNumbersAndTheCurrentOneOnlyCountsAsARequest)
{
    Wait();
    ClickPage(2);
    EXPECT_EQ(ranking.GetPage(), 2);
    ClickPage(3);
    EXPECT_EQ(ranking.GetPage(), 2) << "too soon";
    Wait();
    ClickPage(2); // the current page: no change, but the time counts
    ClickPage(4);
    EXPECT_EQ(ranking.GetPage(), 2);
    Wait();
    ClickPage(4);
    EXPECT_EQ(ranking.GetPage(), 4);
}
} // namespace
