// The announcer's war and mission notices: the strategic points it counts down against the server's
// clock (kept until the clock is known, warned ten minutes before they vanish, the open nation
// building told when one has gone), the texts of its talk box, its voices and the announcer setting.
#include "windows/tutorial/OperatorWindow.h"

#include "core/DateTime.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "faces/InterfaceManager.h"
#include "platform/Clock.h"
#include "support/FakeWindows.h"
#include "support/InfoCacheFixture.h"
#include "support/WindowScreenApp.h"
#include "windows/tutorial/OperatorTalkWindow.h"
#include "world/MyGear.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The interface manager as the announcer reads it: its setting, and the nation building's refreshes.
class CAnnouncerInterface : public IInterfaceManager
{
public:
    // Apart from the announcer setting and the refresh counter, these overrides give fixed answers
    // or do nothing, just enough to make the interface complete.
    CGameDataEntry* FindSelectImage(std::string_view) const override { return nullptr; }
    bool IsInterfaceShown() const override { return true; }
    void TickWindows() override {}
    void StartScreenFade(int, float, D3DCOLOR) override {}
    float GetScreenFadeAlpha() const override { return 0.0f; }
    bool PlayImageSequence(const char*, uint8_t) override { return false; }
    void SendTutorialEnd() override {}
    // Returns the field on every call, so a test can switch the announcer off and on again partway
    // through.
    int GetOperatorOption() override { return operatorOption; }
    int IsInBuilding() const override { return 0; }
    int GetSpeakerOption() override { return 0; }
    int IsFullInterface() const override { return 0; }
    int SaveOptionFile() override { return 1; }
    int RequestBazaarItemList(COtherGear&, int) override { return 0; }
    void CloseBazaar(int) override {}
    void ClosePersonalShop() override {}
    void LoadJoystickOptions(JOYSTICK_OPTION*) override {}
    JOYSTICK_KEY GetJoystickKey(int, int) const override { return {}; }
    int IsJoystickActionDown(int) override { return 0; }
    ITargetHud* GetTargetHud() const override { return nullptr; }
    ICityWindow* GetCityWindow() const override { return nullptr; }
    IArenaOverlay* GetArenaOverlay() const override { return nullptr; }
    // Counts the calls instead of refreshing a window, which lets a test check both that a refresh
    // happened and that it was not repeated.
    void UpdateCityNpcWindow() override { ++nationRefreshes; }

    int operatorOption = 1;
    int nationRefreshes = 0;
};

class OperatorAnnouncements : public testing::Test
{
protected:
    void SetUp() override
    {
        // The server's clock unknown, whatever a whole client run before asked its server.
        g_ServerDateTime = CDateTime();
        // The clock is a pair, the server's time and the local tick at which it was taken, so both
        // are reset together. TearDown does the same to keep a test's clock from reaching the next
        // one.
        g_dwServerTimeTick = 0;
        // From here on time moves only when a frame is stepped, so a test covers an hour without
        // waiting and gets the same result each run.
        orv::FreezeClock(true);
        app.StepFrame(0);
        // The fake interface has to be bound before the announcer is used, since its setting is
        // read through the faces.
        ASSERT_TRUE(faces::Bind(ui));
        gear = std::make_unique<CMyGear>();
        announcer.InitDeviceObjects();
        announcer.RestoreDeviceObjects();
        // Forgets the calls made while setting up, so the tests count only their own.
        ResetFaceRecord();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the announcer's device objects go while the pilot's gear and
        // the bound interface still exist.
        announcer.DeleteDeviceObjects();
        gear.reset();
        faces::Unbind(ui);
        g_ServerDateTime = CDateTime();
        g_dwServerTimeTick = 0;
        orv::FreezeClock(false);
    }
    // The server's clock is known from now on, reading that time.
    static void SetServerClock(const CDateTime& now)
    {
        g_ServerDateTime = now;
        // Stores the present tick beside the time, so the seconds stepped after this call count as
        // time passed on the server's clock.
        g_dwServerTimeTick = timeGetTime();
    }
    // Frames of that many seconds each.
    void Run(int frames, DWORD seconds)
    {
        // Each round moves the time first and ticks afterwards, so the announcer sees the new
        // time. A step of 0 seconds gives a tick without any time passing.
        for (int i = 0; i < frames; ++i)
        {
            app.StepFrame(seconds * 1000);
            announcer.TickState(GAME_STATE_FIELD);
        }
    }
    COperatorTalkWindow& Talk() { return *announcer.GetTalkWindow(); }
    // Fixes the date at 15 December 2026, so the times in a test differ only by hour and minute.
    static CDateTime At(int hour, int minute)
    {
        CDateTime time;
        time.Set(2026, 12, 15, hour, minute, 0);
        return time;
    }

    // Members are built in this order and destroyed in reverse, so the application outlives the
    // windows and the announcer goes first.
    CWindowScreenApp app{nullptr, 1024, 768};
    CFakeWindows windows;
    CAnnouncerInterface ui;
    std::unique_ptr<CMyGear> gear;
    COperatorWindow announcer;
};
} // namespace

// Walks one point through its whole hour. The seconds are chosen to fall just past each limit:
// 3001 for the warning, 3541 for the last moment it is still listed and 3602 for its removal.
TEST_F(OperatorAnnouncements, AStrategicPointCountsDownWarnsOnceAndGoes)
{
    SetServerClock(At(12, 0));
    // The time passed in is not when the point vanishes: an hour is added to it. With both it and
    // the clock at 12:00, 60 minutes remain.
    announcer.ShowStrategicPointNotice(2002, 2001, "\\c艾林顿方\\c 地区生成战略点", At(12, 0));
    ASSERT_EQ(announcer.GetStrategicPointCount(), 1);
    EXPECT_TRUE(announcer.IsModeSet(COperatorWindow::MODE_TALK));
    EXPECT_EQ(Talk().GetLines(), std::vector<std::string>{"\\c艾林顿方\\c 地区生成战略点"});
    EXPECT_STREQ(Talk().GetTitle(), "剩余时间   01:00") << "an hour from its end time";
    EXPECT_STREQ(announcer.GetPendingVoice(), "op_war_point_1_1");
    Run(1, 1);
    EXPECT_EQ(Talk().GetSlideStep(), 2) << "a full hour slides up at once";

    Run(50, 60); // 3001 s: the last ten minutes begin
    EXPECT_EQ(Talk().GetLines(), std::vector<std::string>{"\\c\\c的战略点在\\y10分\\y 后消失。"});
    // At 3001 seconds 599 are left, just under ten minutes, and the title still has to read 00:10.
    EXPECT_STREQ(Talk().GetTitle(), "剩余时间   00:10");
    // Emptied by hand, so that a second warning in the next nine minutes would be noticed.
    Talk().ClearText();
    Run(9, 60);
    EXPECT_TRUE(Talk().GetLines().empty()) << "the warning is shown once";
    EXPECT_EQ(announcer.GetStrategicPointCount(), 1);
    EXPECT_EQ(ui.nationRefreshes, 0);
    Run(1, 61);
    EXPECT_EQ(announcer.GetStrategicPointCount(), 0) << "gone after its hour";
    EXPECT_EQ(ui.nationRefreshes, 1) << "the open nation building asks for its results again";
    // One more tick after the removal, because a point that had not really gone would ask for
    // another refresh.
    Run(1, 1);
    EXPECT_EQ(ui.nationRefreshes, 1);
}

// Checks the limits on both sides: territories 1000 to 2999 are kept, while 999 and 3000 are not.
// A point whose hour is already over is dropped as well.
TEST_F(OperatorAnnouncements, StrategicPointsOutsideTheHourOrTheNationsAreDropped)
{
    SetServerClock(At(12, 0));
    struct CASE
    {
        int32_t territory;
        // An hour is added to this time. 11:30 gives 12:30 and so 30 minutes left, 13:30 gives
        // 14:30 and is cut from 150 minutes to 60, and 10:59 gives 11:59, which has passed.
        CDateTime end;
        bool kept;
        const char* title;
    } cases[] = {
        {1000, At(11, 30), true, "剩余时间   00:30"},
        {2999, At(13, 30), true, "剩余时间   01:00"}, // capped at an hour
        {999, At(12, 0), false, nullptr},
        {3000, At(12, 0), false, nullptr},
        {1500, At(10, 59), false, nullptr}, // ended more than an hour ago
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.territory);
        Talk().ClearText();
        // Kept points pile up over the cases, so each is compared with the count before it. Both
        // kept points name map 2002, and the second does not replace the first.
        const int before = announcer.GetStrategicPointCount();
        announcer.ShowStrategicPointNotice(2002, c.territory, "point", c.end);
        EXPECT_EQ(announcer.GetStrategicPointCount(), before + (c.kept ? 1 : 0));
        if (c.title)
        {
            EXPECT_STREQ(Talk().GetTitle(), c.title);
        }
        if (!c.kept)
        {
            EXPECT_TRUE(Talk().GetLines().empty());
        }
    }
    uint16_t map = 0, territory = 0;
    CDateTime end;
    // The index counts from 0, so 1 is the second point kept, the one in territory 2999.
    announcer.GetStrategicPoint(1, map, end, territory);
    EXPECT_EQ(territory, 2999);
    announcer.GetStrategicPoint(5, map, end, territory);
    EXPECT_EQ(territory, 2999) << "an index outside the list leaves the outputs";
    // Removal goes by map number and takes both points of map 2002 in one call.
    announcer.RemoveStrategicPoint(2002);
    EXPECT_FALSE(announcer.HasStrategicPoints());
}

TEST_F(OperatorAnnouncements, ANoticeBeforeTheServerClockWaitsForIt)
{
    // SetUp left the clock unknown, so the remaining time cannot be worked out yet. The notice is
    // queued and not counted.
    announcer.ShowStrategicPointNotice(2002, 2001, "point", At(12, 0));
    EXPECT_EQ(announcer.GetStrategicPointCount(), 0);
    EXPECT_TRUE(announcer.HasQueuedMessages());
    Run(1, 1);
    EXPECT_EQ(announcer.GetStrategicPointCount(), 0);
    SetServerClock(At(12, 30));
    // No time passes in this frame, so it is the arrival of the clock that releases the notice.
    // The point ends at 13:00, which leaves 30 minutes from 12:30.
    Run(1, 0);
    EXPECT_FALSE(announcer.HasQueuedMessages());
    ASSERT_EQ(announcer.GetStrategicPointCount(), 1);
    EXPECT_STREQ(Talk().GetTitle(), "剩余时间   00:30") << "counted from the clock's arrival";
    Run(1, 1);
    EXPECT_EQ(Talk().GetSlideStep(), 1) << "less than an hour waits 5 seconds before sliding up";
}

// With the setting off, texts and mission results lose both their lines and their voice. A
// strategic point is still tracked and still queues its voice, because the count must be right
// whatever the setting.
TEST_F(OperatorAnnouncements, TheSettingSilencesTheBoxButNotTheCount)
{
    ui.operatorOption = 0;
    SetServerClock(At(12, 0));
    announcer.ShowText("\\r战前基地战已开始。");
    const std::string election[] = {"\\r投票结果。", "line"};
    announcer.ShowTextList(election);
    announcer.ShowMissionComplete(0, 0, {});
    EXPECT_TRUE(Talk().GetLines().empty());
    EXPECT_FALSE(announcer.IsModeSet(COperatorWindow::MODE_TALK));
    EXPECT_STREQ(announcer.GetPendingVoice(), "");

    announcer.ShowStrategicPointNotice(2002, 2001, "point", At(12, 0));
    EXPECT_EQ(announcer.GetStrategicPointCount(), 1);
    EXPECT_FALSE(announcer.IsModeSet(COperatorWindow::MODE_TALK)) << "the box stays closed";
    EXPECT_STREQ(announcer.GetPendingVoice(), "op_war_point_1_1") << "the voice is queued all the same";

    ui.operatorOption = 1;
    // The same list is now shown, and it is the only text in the box: nothing from the silenced
    // calls was kept for later.
    announcer.ShowTextList(election);
    EXPECT_EQ(Talk().GetLines(), (std::vector<std::string>{"\\r投票结果。", "line"}));
    EXPECT_TRUE(announcer.IsModeSet(COperatorWindow::MODE_TALK));
}

TEST_F(OperatorAnnouncements, MissionRewardsAndTheirVoices)
{
    // Pairs of item number and count. This number cannot be resolved, so it yields no line of its
    // own, yet it still counts as a reward for the opening text and the voice.
    const std::pair<int32_t, int32_t> unknownItem[] = {{9999999, 2}};
    struct CASE
    {
        // Only when both values are 0 and there are no items does the short text appear. The -5
        // case shows that a negative amount selects the reward text but gets no line of its own.
        int32_t experience, points;
        std::span<const std::pair<int32_t, int32_t>> items;
        std::vector<std::string> lines;
        const char* voice;
    } cases[] = {
        {0, 0, {}, {"任务完成. "}, "op_mission_end2"},
        {1200, 3, {}, {"任务完成.奖励已支付到道具栏.", "获得1200经验值", "奖励属性点3个"}, "op_mission_end"},
        {-5, 0, {}, {"任务完成.奖励已支付到道具栏."}, "op_mission_end"},
        {0, 0, unknownItem, {"任务完成.奖励已支付到道具栏."}, "op_mission_end"}, // an unknown item is left out
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.experience);
        announcer.ShowMissionComplete(c.experience, c.points, c.items);
        EXPECT_EQ(Talk().GetLines(), c.lines);
        EXPECT_STREQ(announcer.GetPendingVoice(), c.voice);
        EXPECT_EQ(Talk().GetMode(), 0);
    }
    // A pilot of A.N.I alone hears the A.N.I voice first.
    gear->Pilot().Record().InfluenceType = 4;
    announcer.ShowMissionComplete(0, 0, {});
    EXPECT_STREQ(announcer.GetPendingVoice(), "op_mission_end2_ANI");
    // The A.N.I voice needs the value to be exactly 4. With another bit set beside it, the plain
    // voice is used again.
    gear->Pilot().Record().InfluenceType = 4 | 1;
    announcer.ShowMissionComplete(0, 0, {});
    EXPECT_STREQ(announcer.GetPendingVoice(), "op_mission_end2");
}

TEST_F(OperatorAnnouncements, WarDeclarationsNameTheNationsFromTheOwnSide)
{
    // The date packs the year into the low 16 bits, the month into the next 8 and the day into the
    // top 8. The time holds the hour in its low byte and the minute above it, so these read
    // 2026-12-24 and 20:30.
    const uint32_t date = 2026 | 12u << 16 | 24u << 24, time = 20 | 30u << 8;
    struct CASE
    {
        // Values 4 and 2 each pick one nation as the speaker and the other as the target. A pilot
        // with a mixed value or with 0 has no side to speak from, so nothing is shown.
        uint8_t influence;
        int giveUp;
        const char* line; // null: nothing shown
    } cases[] = {
        {4, 0, "\\y艾林顿国家在\\y向\\y本杰明国家\\y在\\c2026年12月24日 20:30\\c发布宣告 (剩余修改次数为2次)"},
        {2, 1, "\\y本杰明国家\\y向 \\y艾林顿国家\\y放弃宣告 (剩余修改次数为2次)"},
        {1 | 2, 0, nullptr},
        {0, 0, nullptr},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(int{c.influence});
        Talk().ClearText();
        gear->Pilot().Record().InfluenceType = c.influence;
        announcer.ShowWarDeclaration(date, time, c.giveUp, 2);
        // The box wraps the line to its width, opening the colour again on the next line.
        const auto plain = [](std::string text)
        {
            // Removes each two-character colour mark. It is applied to the expected line too,
            // since wrapping may add marks that the original text does not have.
            for (size_t at = text.find("\\c"); at != std::string::npos; at = text.find("\\c")) text.erase(at, 2);
            return text;
        };
        std::string shown;
        for (const std::string& line : Talk().GetLines()) shown += line;
        // The box was cleared at the start of the case, so for a null line an empty result means
        // that nothing was written.
        EXPECT_EQ(plain(shown), plain(c.line ? c.line : ""));
    }
}

// For guide kinds 6 and 7, OnGuideKind closes the guide and then offers the mission that was held
// back. Another kind, such as 4, has to leave the guide open.
TEST_F(OperatorAnnouncements, ClosingTheCityWelcomeOffersTheMissionThatWaited)
{
    for (int kind : {6, 7})
    {
        SCOPED_TRACE(kind);
        SetFaceAnswer("IMissionWindow::GetPendingPopupQuest", int32_t{112});
        announcer.ShowOperator(1, kind, 0);
        ASSERT_TRUE(announcer.IsModeSet(COperatorWindow::MODE_GUIDE));
        // Drops the calls made by opening the guide, so the count below covers only what
        // OnGuideKind does.
        TakeFaceCallTexts();
        announcer.OnGuideKind(kind);
        EXPECT_FALSE(announcer.IsModeSet(COperatorWindow::MODE_GUIDE));
        EXPECT_EQ(FaceCallCount(TakeFaceCallTexts(), "IMissionWindow::ShowMissionPopup(1, 112)"), 1);
    }
    // An answer of 0 means that no mission is waiting, so no popup may be asked for.
    SetFaceAnswer("IMissionWindow::GetPendingPopupQuest", int32_t{0});
    announcer.OnGuideKind(6);
    EXPECT_EQ(FaceCallCount(TakeFaceCallNames(), "IMissionWindow::ShowMissionPopup"), 0) << "nothing waited";
    announcer.ShowOperator(1, 4, 0);
    announcer.OnGuideKind(4);
    EXPECT_TRUE(announcer.IsModeSet(COperatorWindow::MODE_GUIDE)) << "other guides close by their own buttons";
}

// A strategic point's map record names the maps that belong to it: its own number and two more.
// A point on a map the cache does not know answers for no map.
TEST_F(OperatorAnnouncements, AStrategicPointCoversEveryMapItsMapRecordNames)
{
    MAP_INFO point = MakeMapInfo(2002);
    point.LinkedMapNum = 2012;
    point.SecondLinkedMapNum = 2022;
    CInfoCacheFixture cache;
    // The cache is built from a single map record, so 2002 is the only map it knows. The global
    // points at a local object and is cleared before the test returns.
    g_pInfoCache = &cache.Load(COmiWriter().AddBlock(OMI_MAP_INFO, std::vector{point}));
    SetServerClock(At(12, 0));
    announcer.ShowStrategicPointNotice(2002, 2001, "point", At(12, 0));
    // This point is registered like the first, but without a record it covers no map at all, not
    // even its own number 2005.
    announcer.ShowStrategicPointNotice(2005, 2001, "unknown", At(12, 0));
    for (const auto& [map, covered] : {std::pair{2002, true}, std::pair{2012, true}, std::pair{2022, true},
                                       std::pair{2005, false}, std::pair{2003, false}})
        EXPECT_EQ(announcer.IsStrategicPointMap(static_cast<uint16_t>(map)), covered) << map;
    g_pInfoCache = nullptr;
}

// The warship notice speaks for the pilot's side; a pilot of no side hears nothing, not even a
// voice queued before it.
TEST_F(OperatorAnnouncements, TheWarshipNoticeSpeaksOnlyToAPilotWithASide)
{
    struct CASE
    {
        uint8_t influence, side;
        const char* voice;
    };
    const CASE cases[] = {{2, 10, "op_war_bcu"}, {4, 20, "op_war_ani_ANI"}, {1, 10, "op_war_bcu"}, {0, 10, ""}};
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.influence));
        gear->Pilot().Record().InfluenceType = c.influence;
        // A voice is put in the queue first, so an empty result for the pilot without a side shows
        // that the notice cleared it, not merely that it added nothing.
        announcer.ShowMissionComplete(0, 0, {}); // a voice already waiting
        announcer.ShowMothershipNotice(c.side, 1, 30);
        EXPECT_STREQ(announcer.GetPendingVoice(), c.voice);
    }
}
