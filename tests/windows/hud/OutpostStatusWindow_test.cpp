// The outpost status window: the records the war messages make, the reset bar's share and end, the
// portal warning once, and the outpost of the pilot's map found again when the list changes.
#include "windows/hud/OutpostStatusWindow.h"

#include "support/InfoCacheFixture.h"
#include "support/WindowScreenApp.h"

#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "ui/MessageList.h"
#include "world/MyGear.h"

#include <gtest/gtest.h>

namespace
{
// Gives the tests a pilot on map 3002, a small map cache and a frozen clock, so that war times are
// exact and time passes in steps the test chooses.
class OutpostStatusTest : public testing::Test
{
protected:
    void SetUp() override
    {
        orv::FreezeClock(true);
        now.Set(2024, 5, 1, 20, 0, 0);
        g_ServerDateTime = now;
        // The server's date and the tick it belongs to are taken while the clock stands still, so
        // both name the same instant.
        g_dwServerTimeTick = GetTickCount();
        app.UpdateFrameTime();
        app.SetMessageList(&messages);
        gear.Pilot().Record().MapIndex = 3002;
        // Outpost 3004's map record also stands for the pilot's map.
        MAP_INFO linked = MakeMapInfo(3004);
        linked.SecondLinkedMapNum = 3002;
        // Map 3009 is left out on purpose: the last test uses it as a map that the cache does not
        // know.
        std::vector<MAP_INFO> maps{MakeMapInfo(3001), MakeMapInfo(3002), MakeMapInfo(3003), linked};
        g_pInfoCache = &cache.Load(COmiWriter().AddBlock(OMI_MAP_INFO, maps));
    }
    void TearDown() override
    {
        // The global would otherwise point into a cache that goes with the fixture. The message
        // list is detached for a like reason: it is declared after app and so is destroyed before
        // it.
        g_pInfoCache = nullptr;
        app.SetMessageList(nullptr);
        orv::FreezeClock(false);
    }
    CDateTime After(int seconds) const
    {
        CDateTime later = now;
        later.AddSpan(0, 0, 0, 0, 0, seconds);
        return later;
    }
    // Frames of `ms` milliseconds each.
    void Run(int frames, DWORD ms)
    {
        for (int i = 0; i < frames; ++i)
        {
            // The frame time moves first, so that Tick works with the new time.
            app.StepFrame(ms);
            outposts.Tick();
        }
    }
    // The pending lines are not taken out in between, so the count covers the whole test so far
    // and not just the last Run.
    int PortalLines() const
    {
        int lines = 0;
        for (const MESSAGE_LINE& line : messages.GetPendingLines())
            lines += std::string(line.szText).find("传送门5分钟后关闭") != std::string::npos;
        return lines;
    }

    CWindowScreenApp app{nullptr, 1024, 768};
    CInfoCacheFixture cache;
    CMessageList messages;
    CMyGear gear;
    CDateTime now;
    COutpostStatusWindow outposts;
};

TEST_F(OutpostStatusTest, AResetReportedWithTimeLeftShowsItsShareAndStopsOnTime)
{
    // The last argument is the reset time still left. With a length of 300 s, 120 s left means
    // that 180 s have passed, so the bar starts at 60 %.
    outposts.OnOutpostWarInfo(3002, 5, 4, now, After(3600), 120);
    ASSERT_EQ(outposts.GetOutposts().size(), 1u);
    const OUTPOST_STATE& outpost = outposts.GetOutposts()[0];
    EXPECT_FLOAT_EQ(outpost.fResetLength, 300.0f);
    EXPECT_FLOAT_EQ(outpost.fResetElapsed, 180.0f);
    EXPECT_FLOAT_EQ(outpost.fBannerTimer, 3.0f);
    ASSERT_NE(outposts.GetCurrentOutpost(), nullptr) << "the pilot is on its map";
    Run(1190, 100);
    EXPECT_EQ(outposts.GetOutposts()[0].bResetRunning, 1) << "119 s";
    EXPECT_FLOAT_EQ(outposts.GetOutposts()[0].fBannerTimer, 0.0f);
    // 20 frames bring the total to 121 s, just past the 120 s that were left.
    Run(20, 100);
    EXPECT_EQ(outposts.GetOutposts()[0].bResetRunning, 0);
    EXPECT_FLOAT_EQ(outposts.GetOutposts()[0].fResetElapsed, 0.0f);
}

TEST_F(OutpostStatusTest, StatesGoToTheFirstRecordOfTheirMap)
{
    struct CASE
    {
        int state;
        float banner;
        int resetRunning;
    };
    // State 5 starts the reset, and it appears twice so that both 6 and 7 are seen to stop a
    // running one. State 1 raises no banner.
    const CASE cases[] = {{1, 0.0f, 0}, {4, 3.0f, 0}, {5, 3.0f, 1}, {6, 3.0f, 0}, {5, 3.0f, 1}, {7, 3.0f, 0}};
    outposts.OnOutpostWarInfo(3001, 2, 2, now, After(3600), 0);
    outposts.OnOutpostWarInfo(3001, 2, 2, now, After(3600), 0);
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.state);
        // 40 frames are 4 s, longer than the banner's 3 s, so a banner seen after the call belongs
        // to the new state.
        Run(40, 100); // the last banner runs out
        outposts.SetOutpostState(c.state, 3001);
        EXPECT_EQ(outposts.GetOutposts()[0].byState, c.state);
        EXPECT_FLOAT_EQ(outposts.GetOutposts()[0].fBannerTimer, c.banner);
        EXPECT_EQ(outposts.GetOutposts()[0].bResetRunning, c.resetRunning);
        EXPECT_EQ(outposts.GetOutposts()[1].byState, 0) << "the second record of the map takes no state";
    }
    outposts.SetOutpostState(4, 9999);
    outposts.SetInfluence(9999, 4);
    EXPECT_EQ(outposts.GetOutposts()[0].byInfluence, 2) << "a map without a record changes nothing";
}

TEST_F(OutpostStatusTest, ThePortalWarningComesOnceFiveMinutesBeforeTheClose)
{
    // The two closes lie on either side of the 300 s limit. After 10 ms one has 298.99 s left and
    // warns, while the other still has 300.99 s. Three more seconds bring that one below the limit
    // as well.
    outposts.OnOutpostWarInfo(3001, 2, 2, now, After(301), 0);
    outposts.OnOutpostWarInfo(3003, 2, 2, now, After(299), 0);
    Run(1, 10);
    EXPECT_EQ(PortalLines(), 1) << "only the outpost closing within 300 s";
    Run(3, 1000);
    EXPECT_EQ(PortalLines(), 2) << "the other one, once";
}

TEST_F(OutpostStatusTest, ThePilotsOutpostIsFoundAgainWhenTheListChanges)
{
    outposts.OnOutpostWarInfo(3001, 2, 2, now, After(3600), 0);
    EXPECT_EQ(outposts.GetCurrentOutpost(), nullptr) << "the pilot is on another map";
    outposts.OnOutpostWarInfo(3002, 2, 4, now, After(3600), 0);
    ASSERT_NE(outposts.GetCurrentOutpost(), nullptr);
    EXPECT_EQ(outposts.GetCurrentOutpost()->nMapNumber, 3002);
    // Removing the first record shifts the pilot's from index 1 to 0, so a position kept from
    // before would no longer fit.
    outposts.RemoveOutpost(3001);
    ASSERT_NE(outposts.GetCurrentOutpost(), nullptr);
    EXPECT_EQ(outposts.GetCurrentOutpost()->nMapNumber, 3002) << "the record moved to the front";
    outposts.RemoveOutpost(3002);
    EXPECT_EQ(outposts.GetCurrentOutpost(), nullptr);
    EXPECT_FALSE(outposts.HasOutposts());
}

// The pilot's outpost is the first whose map record names the pilot's map, by its number or by one
// of its two further map numbers; a map the cache does not know names none.
TEST_F(OutpostStatusTest, TheOutpostsMapRecordNamesThePilotsMap)
{
    struct CASE
    {
        uint16_t outpostMap, pilotMap;
        bool found;
    };
    // Outpost 3004 is found from map 3002 through its linked map number. For 3009 both numbers
    // agree, but without a map record there is no match.
    const CASE cases[] = {{3002, 3002, true}, {3004, 3002, true}, {3004, 3004, true}, {3001, 3002, false},
                          {3009, 3009, false}};
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.outpostMap);
        // Set before the record arrives, because the arrival is what has the pilot's outpost
        // looked up.
        gear.Pilot().Record().MapIndex = c.pilotMap;
        outposts.OnOutpostWarInfo(c.outpostMap, 2, 2, now, After(3600), 0);
        EXPECT_EQ(outposts.GetCurrentOutpost() != nullptr, c.found);
        // Leaves the list empty for the next row, which could otherwise find this row's outpost.
        outposts.RemoveOutpost(c.outpostMap);
    }
}
} // namespace
