// The ranking window's choices of table and page, and the 300 ms that must pass between two of
// its requests, driven through window messages with the clock fixed.
#include "data/GameData.h"
#include "faces/UiServices.h"
#include "interface/Interface.h"
#include "support/FakeAppServices.h"
#include "data/WorldRankManager.h"
#include "orvpack/ArchiveWriter.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "support/NullDevice.h"
#include "support/ScratchDir.h"
#include "uiartwriter/UiArt.h"
#include "ui/ServiceImages.h"
#include "ui/UiFixture.h"
#include "windows/social/RankingWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Opens a ranking window on freshly written interface art with a frozen clock, so time passes only
// where a test calls Wait. The window holds a pointer to ranks and is therefore declared after it,
// which also destroys it first.
class RankingWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orv::FreezeClock(true);
        g_pD3DDevice = device.device;
        std::string error;
        const std::string path = (dir.path() / "interface.tex").string();
        // A fatal failure here or at the opening below skips the test's body, but TearDown still
        // runs.
        ASSERT_TRUE(orvpack::WriteArchive(path, uiart::BuildInterfaceArt(), {}, error)) << error;
        archive.SetFile(path.c_str(), 0, nullptr, 0, 1);
        ranks.SetAvailable(1);
        ranking.SetGameData(&archive);
        ranking.InitDeviceObjects();
        ranking.RestoreDeviceObjects();
        // This first opening needs no wait before it.
        ASSERT_EQ(ranking.Open(), 1);
        // Clicks are computed from the window's corner, so the tests do not depend on where it
        // opens.
        ranking.GetPosition(x, y);
    }
    void TearDown() override
    {
        ranking.DeleteDeviceObjects();
        g_pD3DDevice = nullptr;
        // The clock is shared by the whole test program, so it has to run again for the tests that
        // follow.
        orv::FreezeClock(false);
    }
    void Click(int px, int py)
    {
        ranking.WndProc(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(px, py));
        ranking.WndProc(WM_LBUTTONUP, 0, MAKELPARAM(px, py));
    }
    // The three tabs start 39, 137 and 234 pixels from the window's left; adding 40 and 10 lands
    // inside the tab, so tab 1 is clicked at (x + 177, y + 80).
    void ClickTab(int table) { Click(x + (table == 0 ? 39 : table == 1 ? 137 : 234) + 40, y + 70 + 10); }
    // Page numbers stand 30 pixels apart: page 2 is clicked at x + 313 + 60 + 10 = x + 383.
    void ClickPage(int page) { Click(x + 313 + 30 * page + 10, y + 605); }
    // Advances by exactly the spacing, so the tests also require that a request is allowed once
    // the full time has passed, not only after it.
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
    // No time has passed since the first tab's click, so this one must change neither the table
    // nor the pressed tabs.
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
    // Key 27 is Escape, which closes the window.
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
    // Refused because the click on page 2 just before restarted the spacing, even though it
    // changed nothing.
    ClickPage(4);
    EXPECT_EQ(ranking.GetPage(), 2);
    Wait();
    ClickPage(4);
    EXPECT_EQ(ranking.GetPage(), 4);
}
TEST_F(RankingWindowTest, TheFilterKeepsItsChoiceAcrossOpeningsButARestoreStartsItOnAll)
{
    Wait();
    Click(x + 700, y + 125); // the filter's button opens its list
    Wait();
    // The list's entries are 13 pixels high from y + 139, so this click at y + 170 falls on entry
    // 2.
    Click(x + 700, y + 139 + 13 * 2 + 5);
    ASSERT_EQ(ranking.GetFilterEntry(), 2);
    ranking.WndProc(WM_KEYDOWN, 27, 0);
    Wait();
    ASSERT_EQ(ranking.Open(), 1);
    EXPECT_EQ(ranking.GetFilterEntry(), 2) << "kept from one opening to the next";
    // Only the restore resets the filter; closing and opening above left it alone.
    ranking.InvalidateDeviceObjects();
    ranking.RestoreDeviceObjects();
    EXPECT_EQ(ranking.GetFilterEntry(), 0) << "refilled with entry 0 chosen";
}

TEST_F(RankingWindowTest, OpeningBringsTheRankingLayerToTheFront)
{
    // SetUp already opened the window, so it is closed first. The fake services are created after
    // that and record just the opening under test.
    ranking.WndProc(WM_KEYDOWN, 27, 0);
    CFakeAppServices app;
    app.SetScreen(1024, 768);
    Wait();
    ASSERT_EQ(ranking.Open(), 1);
    EXPECT_EQ(app.broughtToFront, std::vector<int>{UI_LAYER_RANKING});
}
} // namespace

TEST_F(RankingWindowTest, ARowOfAServiceWithACompleteEmblemShowsItLeftOfTheServiceName)
{
    for (uint32_t service : {7u, 8u})
    {
        WRK_SERVICE_INFO info{};
        info.ServiceUID = service;
        std::strcpy(info.ServiceName, service == 7 ? "Sky" : "Sea");
        // Both services announce an emblem of 1000 bytes, so one of them stays incomplete until
        // that much has arrived.
        info.SymbolImageSize = 1000;
        ranks.AddServiceInfo({reinterpret_cast<const uint8_t*>(&info), sizeof(info)});
        WRK_RANKER_ENTRY entry{};
        entry.ServiceUID = service;
        entry.UnitKind = 16;
        std::snprintf(entry.CharacterName, sizeof(entry.CharacterName), "ACE%u", service);
        ranks.PutLevelRankerList(1, entry);
    }
    // Only service 7's emblem arrives whole.
    std::vector<uint8_t> part(5 + 1000, 0);
    // The part starts with the service number in four bytes and one more byte, then 1000 bytes of
    // image. That fills the announced size at once; the PNG must fit in it, and the rest stays
    // zero.
    const uint32_t service = 7;
    std::memcpy(part.data(), &service, 4);
    part[4] = 1;
    const std::vector<uint8_t> emblem = orv::test::SolidPng(48, 28);
    std::memcpy(part.data() + 5, emblem.data(), emblem.size());
    ranks.PutServiceImage(part);
    CServiceImages images(ranks);
    // Drops earlier draws so that only this Render is searched.
    device.backend->draws.clear();
    ranking.Render();
    std::vector<orv::test::SpriteQuad> emblems;
    for (const auto& draw : device.backend->draws)
    {
        const orv::test::SpriteQuad quad = orv::test::ReadSpriteQuad(draw);
        // Emblems are recognised by their size alone, 48 by 28 pixels with half a pixel of
        // tolerance.
        if (std::abs(quad.right - quad.left - 48) < 0.51f && std::abs(quad.bottom - quad.top - 28) < 0.51f)
            emblems.push_back(quad);
    }
    // Service 8 has a row too, but its emblem never arrived, so a second quad would mean an
    // incomplete one was drawn.
    ASSERT_EQ(emblems.size(), 1u) << "the first row's service only";
    EXPECT_FLOAT_EQ(emblems[0].top, static_cast<float>(y + 189 - 4));
    // 53 left of the name centred on x + 431: a short name keeps the emblem just left of 378.
    EXPECT_LT(emblems[0].left, static_cast<float>(x + 431 - 53));
    // Together with the check above, the left edge must lie between x + 348 and x + 378.
    EXPECT_GT(emblems[0].left, static_cast<float>(x + 431 - 53 - 30));
}
