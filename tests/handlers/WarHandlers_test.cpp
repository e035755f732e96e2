// Nation, outpost and city war notices with bodies built here: the lines they write, the state of
// the war windows they fill, and the refusals of bodies that do not fit.
#include "DispatchedMessage.h"
#include "HandlerFixture.h"

#include "data/InfoCache.h"
#include "handlers/NationWarHandlers.h"
#include "handlers/OutpostWarHandlers.h"
#include "handlers/ServerHandlers.h"
#include "handlers/WarHandlerHelpers.h"
#include "net/MessageTypes.h"
#include "omiwriter/OmiWriter.h"

#include <cstring>

namespace
{
// Each test packs a message body by hand, passes it to a nation, outpost or city war handler, and
// compares the effects with exact expectations. Those effects come out as report lines, recorded
// calls on the windows, and state kept by the pilot's craft or the operator window. The Take
// functions empty their record as they return it, so a test takes once before the handler to drop
// earlier noise and once after it to see that handler's work. The handlers look up warships and
// shops in the info cache and the pilot's nation, guild and map in the pilot record, so these must
// be set before the body is sent.
constexpr uint16_t kNationMap = 2002; // revives in 2001: the second nation's map
// The city war test puts the pilot on this map, with kNationMap serving as the map he is not on.
constexpr uint16_t kNeutralMap = 2001;

// Adds two builders to the common handler fixture: a warship the handlers can look up by number,
// and the body of the notice that it was sunk.
class WarHandlerTest : public HandlerTest
{
protected:
    void SetUp() override
    {
        HandlerTest::SetUp();
    }
    void TearDown() override
    {
        HandlerTest::TearDown();
    }
    // A warship of that belligerence in the cache.
    void PutWarship(uint32_t number, const char* name, uint8_t belligerence)
    {
        MONSTER_INFO monster = MakeMonsterInfo(number, name, 90);
        // The handlers tell whose warship it is by this field: the tests use 10 and 11 for the two
        // nations' ships and 40 for a monster of neither. The 10 also comes back as the first
        // argument of StartWar and EndWar.
        monster.Carried53 = belligerence;
        g_pInfoCache->PutMonsterInfo(std::span(reinterpret_cast<const uint8_t*>(&monster), sizeof(monster)));
    }
    // Body of a sunk warship's notice: the number, four bytes of padding and a 32-byte guild name,
    // 40 bytes in all. The notice that a warship left is built to the same 40 bytes, as a number
    // and 36 bytes of padding.
    static std::vector<uint8_t> Dead(uint32_t monster, const char* guild)
    {
        orv::ByteWriter body;
        body.write(monster).pad(4).writeFixedString(guild, 32);
        return body.release();
    }
};

// One sign board record of 80 bytes: a fixed 7, the key, eight bytes of padding and 64 bytes of
// text. It serves both as an element of the list and, with no count before it, as the whole body
// of a single insert.
std::vector<uint8_t> SignRecord(uint32_t key, const char* text)
{
    orv::ByteWriter record;
    record.write(uint32_t{7}).write(key).pad(8).writeFixedString(text, 64);
    return record.release();
}
} // namespace

// Pairs a pilot's influence with a warship and sends both notices, sunk and left. In each row
// exactly one of the two gives points: influence 2 gains when 5002 sinks but when 5001 leaves,
// influence 4 gains when 5001 or 5003 sinks, and influence 1 gains when a ship leaves.
TEST_F(WarHandlerTest, InfluencePointLinesFollowTheWarshipsNationAndHowItLeft)
{
    PutWarship(5001, "母舰", 10);  // the first nation's
    PutWarship(5002, "战舰", 11);  // the second nation's
    PutWarship(5003, "怪物", 40);  // no nation's
    const SEEN_REPORT points = Line("已添加势力点1000分", 0xFF00FF);
    struct CASE
    {
        uint8_t influence;
        uint32_t monster;
        bool sunkGivesPoints, leftGivesPoints;
    } cases[] = {
        {1, 5001, false, true}, {1, 5002, false, true}, {2, 5001, false, true},
        {2, 5002, true, false}, {4, 5001, true, false}, {4, 5003, true, false},
    };
    for (const CASE& c : cases)
    {
        g_pMyGear->Pilot().Record().InfluenceType = c.influence;
        app->GetHandlers().NationWar().FieldSocketWarNotifyInfluenceMonsterDead(Dead(c.monster, ""));
        // The points line is counted rather than the whole list compared, because the notice
        // writes other lines too, such as the one that the ship sank. Expecting exactly 1 also
        // catches a line written twice.
        const auto sunk = TakeReports();
        EXPECT_EQ(std::count(sunk.begin(), sunk.end(), points), c.sunkGivesPoints ? 1 : 0)
            << int(c.influence) << " " << c.monster;
        orv::ByteWriter left;
        left.write(c.monster).pad(36);
        app->GetHandlers().NationWar().FieldSocketWarNotifyInfluenceMonsterAutoDestroyed(left.release());
        const auto gone = TakeReports();
        EXPECT_EQ(std::count(gone.begin(), gone.end(), points), c.leftGivesPoints ? 1 : 0)
            << int(c.influence) << " " << c.monster;
    }
}

// Follows one warship from its summons to its sinking: the war information window gets a StartWar
// and then an EndWar for the same belligerence, 10, which comes from the cached monster and not
// from the body.
TEST_F(WarHandlerTest, SunkWarshipLeavesTheWarInformationAndNamesTheGuild)
{
    PutWarship(5001, "母舰", 10);
    g_pMyGear->Pilot().Record().InfluenceType = 4;
    orv::ByteWriter summon;
    // A body of 24 bytes. The 3 and the monster number 5001 reappear as the last two arguments of
    // StartWar.
    summon.write(uint32_t{5001}).write(int32_t{0}).write(uint32_t{3}).pad(8).write(uint8_t{2}).write(uint8_t{1}).pad(2);
    TakeFaceCallTexts();
    app->GetHandlers().NationWar().FieldSocketWarBossMonsterSummonData(summon.release());
    const auto started = TakeFaceCallTexts();
    EXPECT_EQ(std::count_if(started.begin(), started.end(),
                            [](const std::string& call) { return call.starts_with("IWarInfoWindow::StartWar(10, "); }),
              1);
    // The end of the call is matched apart from its start, so the arguments between them stay
    // unchecked.
    EXPECT_TRUE(std::find_if(started.begin(), started.end(), [](const std::string& call) {
                    return call.starts_with("IWarInfoWindow::StartWar") && call.ends_with(", 3, 5001)");
                }) != started.end());
    EXPECT_EQ(TakeReports(), (std::vector<SEEN_REPORT>{
                                 Line("本杰明的战船母舰出现", 0x00FFFF),
                                 Line("本杰明国家在上次国战中失败吸取经验将母舰的火力强化。", 0x00FFFF)}));

    app->GetHandlers().NationWar().FieldSocketWarNotifyInfluenceMonsterDead(Dead(5001, "雄鹰"));
    const auto sunk = TakeFaceCallTexts();
    EXPECT_EQ(FaceCallCount(sunk, "IWarInfoWindow::EndWar(10)"), 1);
    // The backslash and y are literal characters of the message, marking off the guild and the
    // ship name. The same string is expected in the ticker and in the report, so the two must
    // agree to the character.
    const std::string contribution = "[战争情报] \\y雄鹰\\y军团对破坏\\y母舰\\y做出了最多的贡献.";
    EXPECT_EQ(FaceCallCount(sunk, "ISocialWindows::AddSpeakerMessage(" + contribution + ", 1, 0)"), 1)
        << "the loudspeaker ticker carries it";
    // The points line comes last, and appears because a pilot of influence 4 gains from the
    // sinking of a ship of belligerence 10.
    EXPECT_EQ(TakeReports(), (std::vector<SEEN_REPORT>{Line("母舰 战船沉没", 0x00FFFF), Line(contribution, 0x00FFFF),
                                                       Line("已添加势力点1000分", 0xFF00FF)}));

    app->GetHandlers().NationWar().FieldSocketWarNotifyInfluenceMonsterDead(Dead(9999, "雄鹰"));
    EXPECT_TRUE(TakeReports().empty()) << "an unknown warship writes nothing";
}

// A strategic point on the neutral map leaves no report and no entry with the announcer; one on a
// nation's map gives both, and the entry goes when the point explodes.
TEST_F(WarHandlerTest, StrategicPointsOfANationsMapOnly)
{
    orv::ByteWriter created;
    // Padding stands where the second body writes its end time; the map number sits at offset 4 in
    // both.
    created.pad(4).write(kNeutralMap).pad(2).pad(8);
    app->GetHandlers().NationWar().FieldSocketWarMonsterCreated(created.release());
    EXPECT_TRUE(TakeReports().empty());
    // Held by reference, so the later checks see the announcer as each handler has left it.
    const auto& announcer = windows->missions.operatorWindow;
    EXPECT_TRUE(announcer.points.empty());

    CDateTime until;
    until.Set(2026, 12, 15, 18, 30, 0);
    orv::ByteWriter nation;
    nation.pad(4).write(kNationMap).pad(2).write(until);
    app->GetHandlers().NationWar().FieldSocketWarMonsterCreated(nation.release());
    EXPECT_EQ(TakeReports(), std::vector<SEEN_REPORT>{Line("\\c艾林顿方\\c 前线空域地区生成战略点", 0x00FFFF)});
    // Stops the test here when the entry is not there, since the lines below index the first
    // element.
    ASSERT_EQ(announcer.points.size(), 1u);
    EXPECT_EQ(announcer.points[0].map, kNationMap);
    EXPECT_EQ(announcer.points[0].territory, war_handlers::MapInfluenceNumber(kNationMap))
        << "the announcer counts only the points of a nation's territory";
    EXPECT_EQ(announcer.points[0].text, "\\c艾林顿方\\c 前线空域地区生成战略点");
    EXPECT_EQ(announcer.points[0].end.ToSeconds(), until.ToSeconds());

    orv::ByteWriter exploded;
    exploded.write(uint32_t{0}).write(kNationMap).pad(2);
    app->GetHandlers().NationWar().FieldSocketWarMonsterDead(exploded.release());
    EXPECT_TRUE(announcer.points.empty()) << "the exploded point's announcements go";
}

// The nation window can be reached in both passes; what changes is the kind of building that is
// open. With 23 open no results are cleared, with 22 open the window is told to drop those the
// notices made stale.
TEST_F(WarHandlerTest, TheOpenNationBuildingAsksForTheResultsTheWarChanged)
{
    PutWarship(5001, "母舰", 10);
    CFakeNationWindow nation;
    SetFaceAnswer("ICityWindow::GetNationWindow(22)", static_cast<INationWindow*>(&nation));
    orv::ByteWriter exploded;
    exploded.write(uint32_t{0}).write(kNationMap).pad(2);
    // The bodies are released once and kept, because both passes of the loop send them.
    const std::vector<uint8_t> pointGone = exploded.release();
    orv::ByteWriter left;
    left.write(uint32_t{5001}).pad(36);
    const std::vector<uint8_t> warshipGone = left.release();
    for (const int building : {23, 22})
    {
        SCOPED_TRACE(building);
        SetFaceAnswer("ICityWindows::GetOpenBuildingKind", building);
        TakeFaceCallTexts();
        app->GetHandlers().NationWar().FieldSocketWarMonsterDead(pointGone);
        app->GetHandlers().NationWar().FieldSocketWarNotifyInfluenceMonsterDead(Dead(5001, ""));
        app->GetHandlers().NationWar().FieldSocketWarNotifyInfluenceMonsterAutoDestroyed(warshipGone);
        const std::vector<std::string> calls = TakeFaceCallTexts();
        // The exploded point clears the SP results once. The sunk warship and the one that left
        // each clear the MS results, hence 2.
        EXPECT_EQ(FaceCallCount(calls, "INationWindow::ClearSPWarResults"), building == 22 ? 1 : 0);
        EXPECT_EQ(FaceCallCount(calls, "INationWindow::ClearMSWarResults"), building == 22 ? 2 : 0);
    }
}

// The list is a count followed by 80-byte records, so two records make 4 + 160 = 164 bytes. The
// handler must have all of them before it inserts the first.
TEST_F(WarHandlerTest, SignBoardTakesWholeRecordsForPilotsOfANation)
{
    g_pMyGear->Pilot().Record().InfluenceType = 2;
    orv::ByteWriter list;
    list.write(uint32_t{2});
    for (auto& record : {SignRecord(1, "集合"), SignRecord(2, "进攻")}) list.writeBytes(record.data(), record.size());
    std::vector<uint8_t> body = list.release();
    TakeFaceCalls();
    // Sends 163 of the 164 bytes. The first record is still complete in them, yet it must not
    // reach the board either.
    app->GetHandlers().NationWar().FieldSocketWarReqSignBoardStringListOK(
        std::span(body).first(body.size() - 1));
    EXPECT_EQ(FaceCallCount(TakeFaceCallNames(), "IWarSignBoard::InsertString"), 0) << "a list cut short is dropped whole";
    app->GetHandlers().NationWar().FieldSocketWarReqSignBoardStringListOK(body);
    std::vector<FACE_CALL> inserted;
    for (FACE_CALL& call : TakeFaceCalls())
        if (call.name == "IWarSignBoard::InsertString") inserted.push_back(call);
    ASSERT_EQ(inserted.size(), 2u);
    EXPECT_EQ(inserted[1].body, SignRecord(2, "进攻")) << "the whole record reaches the board";

    orv::ByteWriter remove;
    remove.write(int32_t{1});
    app->GetHandlers().NationWar().FieldSocketWarSignBoardDeleteString(remove.release());
    EXPECT_EQ(FaceCallCount(TakeFaceCallTexts(), "IWarSignBoard::DeleteString(1)"), 1);

    // Influence 1 belongs to no nation, so even a well-formed single record is ignored, while
    // influence 2 above had its list accepted.
    g_pMyGear->Pilot().Record().InfluenceType = 1;
    app->GetHandlers().NationWar().FieldSocketWarSignBoardInsertString(SignRecord(3, "中立"));
    EXPECT_EQ(FaceCallCount(TakeFaceCallNames(), "IWarSignBoard::InsertString"), 0) << "pilots of no nation have no board";
}

// Three places of 44 bytes each: rank, padding, guild number, 32-byte name and amount. The same
// body is sent to a pilot without a guild, who sees nothing, and to one of guild 77, who sees his
// own reward and then the results.
TEST_F(WarHandlerTest, NationWarResultOnlyForPilotsOfAGuild)
{
    orv::ByteWriter result;
    result.write(uint8_t{1}).pad(3).write(uint32_t{77}).writeFixedString("雄鹰", 32).write(uint32_t{1234567});
    // A place with no guild, all zero. It yields no line, so the report goes from rank 1 straight
    // to rank 3.
    result.write(uint8_t{0}).pad(3).write(uint32_t{0}).pad(32).write(uint32_t{0});
    result.write(uint8_t{3}).pad(3).write(uint32_t{78}).writeFixedString("猎豹", 32).write(uint32_t{0});
    const std::vector<uint8_t> body = result.release();
    g_pMyGear->Pilot().Record().GuildUniqueNumber = 0;
    app->GetHandlers().NationWar().FieldSocketWarBossContributionGuild(body);
    EXPECT_TRUE(TakeReports().empty());
    g_pMyGear->Pilot().Record().GuildUniqueNumber = 77;
    app->GetHandlers().NationWar().FieldSocketWarBossContributionGuild(body);
    // The amount 1234567 belongs to guild 77, the pilot's own, and is printed with thousands
    // separators. The lines for rank 1 and rank 3 differ in marker and spacing, so both are
    // compared in full.
    EXPECT_EQ(TakeReports(), (std::vector<SEEN_REPORT>{
                                 Line("\\y军团战争中贡献获得[1,234,567]SPI，在军团仓库领取。", 0xFFB4FF),
                                 Line("\\y========国战结果========", 0xFFB4FF),
                                 Line("\\c1名军团: 雄鹰 军团", 0xFFB4FF), Line("\\y3名军团 : 猎豹军团", 0xFFB4FF)}));
}

TEST_F(WarHandlerTest, OutpostWarInfoFillsTheStatusWindowAndAnnouncesARunningWar)
{
    // Appends one 24-byte outpost record. Flags 2 come out as state 5 and flags 0 as state 2; the
    // 4 and the 9 pass through unchanged.
    auto record = [](orv::ByteWriter& out, uint8_t flags, uint16_t map)
    { out.write(flags).write(uint8_t{4}).write(map).write(uint32_t{9}).write(uint32_t{1}).pad(12); };
    // Each record as the status window takes it: map, state and the reset's remaining seconds.
    auto infos = []
    {
        std::vector<std::string> seen;
        for (const FACE_CALL& call : TakeFaceCalls())
            if (call.name == "IOutpostStatusWindow::OnOutpostWarInfo")
                seen.push_back(call.args[0] + " " + call.args[1] + " " + call.args[2] + " " + call.args[5]);
        return seen;
    };
    TakeFaceCalls();
    orv::ByteWriter settingUp;
    settingUp.write(uint32_t{1});
    record(settingUp, 2, 3001);
    app->GetHandlers().OutpostWar().FieldSocketOutpostWarInfo(settingUp.release());
    EXPECT_EQ(infos(), std::vector<std::string>{"3001 5 4 9"});
    EXPECT_TRUE(TakeReports().empty()) << "set-up records alone announce nothing";

    orv::ByteWriter both;
    both.write(uint32_t{2});
    record(both, 0, 3002);
    record(both, 2, 3003);
    app->GetHandlers().OutpostWar().FieldSocketOutpostWarInfo(both.release());
    EXPECT_EQ(infos(), (std::vector<std::string>{"3002 2 4 9", "3003 5 4 9"}));
    // The list is compared whole, so it shows two things: the running war of 3002 is announced
    // once, and the earlier body with a set-up record alone added no talk.
    EXPECT_EQ(windows->missions.operatorWindow.talk, std::vector<std::string>{"\\r战前基地战已开始。"});

    orv::ByteWriter tooMany;
    // The count claims 1000 records, 24000 bytes, while a single one follows. The record that is
    // there must not be used either.
    tooMany.write(uint32_t{1000});
    record(tooMany, 0, 3004);
    app->GetHandlers().OutpostWar().FieldSocketOutpostWarInfo(tooMany.release());
    EXPECT_TRUE(infos().empty()) << "a count past the body changes nothing";
}

// The next-war proposal reaches the outpost building's window on the outpost maps and the nation
// building's elsewhere, as times of day; with that window not there, or a body that does not fit,
// it reaches none.
TEST_F(WarHandlerTest, NextOutpostWarProposalReachesTheBuildingOfTheOwnMap)
{
    // The two dates lie years apart on purpose. Only the time of day may survive, so both come out
    // on the same day, 2007-01-01, as 20:30:00 and 09:05:07.
    CDateTime evening, morning;
    evening.Set(2024, 5, 1, 20, 30, 0);
    morning.Set(2031, 12, 31, 9, 5, 7);
    orv::ByteWriter proposal;
    proposal.write(uint32_t{7}).write(uint32_t{8}).write(uint32_t{9}).write(uint32_t{2}).write(evening).write(morning);
    const std::vector<uint8_t> body = proposal.release();
    const std::vector<uint8_t> cut(body.begin(), body.end() - 1);
    CFakeNationWindow building;
    const struct
    {
        uint16_t map;
        int windowKind;
        bool cut;
        // Maps 2005 and 2006 need the window of building 23, kNationMap that of building 22. The
        // rows marked false have the other window there, as with 2004 and 22, or a body one byte
        // short.
        bool reached;
    } cases[] = {{2005, 23, false, true}, {2004, 22, false, false}, {kNationMap, 22, false, true},
                 {2006, 23, false, true}, {kNationMap, 23, false, false}, {kNationMap, 22, true, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.map << " with building " << c.windowKind << (c.cut ? ", cut" : ""));
        g_pMyGear->Pilot().Record().MapIndex = c.map;
        // Both kinds are answered anew in each case, one with the window and the other with null,
        // so no answer lingers from the case before.
        for (const int kind : {22, 23})
            SetFaceAnswer("ICityWindow::GetNationWindow(" + std::to_string(kind) + ")",
                          static_cast<INationWindow*>(kind == c.windowKind ? &building : nullptr));
        TakeFaceCalls();
        // The cut body goes straight to the handler, while the whole one goes through the
        // dispatcher and so also checks that the message type leads to this handler.
        if (c.cut)
            app->GetHandlers().OutpostWar().FieldSocketOutpostNextwarInfoRequestOK(cut);
        else
            DispatchField(app->GetHandlers(), T_FC_OUTPOST_NEXTWAR_INFO_REQUEST_OK, body);
        std::vector<std::vector<std::string>> handed;
        for (const FACE_CALL& call : TakeFaceCalls())
            if (call.name == "INationWindow::SetOutpostNextWarInfo") handed.push_back(call.args);
        if (!c.reached)
        {
            EXPECT_TRUE(handed.empty());
            continue;
        }
        // Comparing the list of calls and not just the arguments also requires that the window is
        // told exactly once.
        EXPECT_EQ(handed, (std::vector<std::vector<std::string>>{
                              {"7", "8", "9", "2007-01-01 20:30:00,2007-01-01 09:05:07"}}));
    }
}

// Takes outpost 3001 through its states in the status window: 5 when the set-up starts, 7 when it
// succeeds, 3 when the war ends, after which it is removed.
TEST_F(WarHandlerTest, OutpostSetUpCountsDownAndEndsWithTheWar)
{
    g_pMyGear->Pilot().Record().InfluenceType = 2;
    orv::ByteWriter start;
    CDateTime from, to;
    from.Set(2024, 5, 1, 20, 0, 0);
    to.Set(2024, 5, 1, 20, 5, 0);
    // The guild name takes 30 bytes here but 32 in the success and end bodies below, so the three
    // layouts can't share a builder as they stand.
    start.write(uint8_t{4}).pad(3).write(uint16_t{3001}).pad(2).write(uint32_t{77}).writeFixedString("雄鹰", 30);
    start.write(from).write(to).pad(2);
    TakeFaceCalls();
    app->GetHandlers().OutpostWar().FieldSocketOutpostResetStartOK(start.release());
    // The order is checked too: state first, then influence, then the period with both of its
    // times.
    const std::vector<std::string> outpostCalls = {
        "IOutpostStatusWindow::SetOutpostState(5, 3001)",
        "IOutpostStatusWindow::SetInfluence(3001, 4)",
        "IOutpostStatusWindow::SetResetPeriod(3001, 2024-05-01 20:00:00, 2024-05-01 20:05:00)",
    };
    std::vector<std::string> seen;
    for (const std::string& call : TakeFaceCallTexts())
        if (call.starts_with("IOutpostStatusWindow::")) seen.push_back(call);
    EXPECT_EQ(seen, outpostCalls);
    // Checks the second line alone. Taking the reports here also empties them, so the next
    // comparison holds just what the success wrote.
    EXPECT_EQ(TakeReports().at(1), Line("在系统设置完成之前消灭要破坏中央处理装置的敌人。", 0x00FFFF));

    orv::ByteWriter success;
    // The first byte is 1, no nation, which is why the line about the taking is absent from the
    // reports.
    success.write(uint8_t{1}).pad(3).write(uint16_t{3001}).pad(2).write(uint32_t{77}).writeFixedString("雄鹰", 32);
    app->GetHandlers().OutpostWar().FieldSocketOutpostResetSuccess(success.release());
    EXPECT_EQ(TakeReports(), (std::vector<SEEN_REPORT>{Line("系统设置完毕", 0x0000FF), Line("保护装置已生成", 0x00FFFF)}))
        << "no nation's guild: no taking line";
    EXPECT_EQ(FaceCallCount(TakeFaceCallTexts(), "IOutpostStatusWindow::SetOutpostState(7, 3001)"), 1);

    orv::ByteWriter end;
    end.write(uint8_t{4}).pad(3).write(uint16_t{3001}).pad(2).write(uint32_t{77}).writeFixedString("雄鹰", 32);
    app->GetHandlers().OutpostWar().FieldSocketOutpostWarEnd(end.release());
    std::vector<std::string> ended;
    for (const std::string& call : TakeFaceCallTexts())
        if (call.starts_with("IOutpostStatusWindow::")) ended.push_back(call);
    // The state must be set before the outpost is removed from the window.
    EXPECT_EQ(ended, (std::vector<std::string>{"IOutpostStatusWindow::SetOutpostState(3, 3001)",
                                               "IOutpostStatusWindow::RemoveOutpost(3001)"}));
}

TEST_F(WarHandlerTest, CityWarTouchesTheOwnCraftOnlyOnItsMap)
{
    auto startWar = [](uint16_t map)
    {
        orv::ByteWriter body;
        body.write(map).pad(2).write(uint32_t{0}).pad(30).pad(10);
        return body.release();
    };
    g_pMyGear->Pilot().Record().MapIndex = kNeutralMap;
    // A war on another map is still reported, with four lines, but the own craft's city war state
    // stays 0. The same message for the pilot's own map sets it to 2.
    app->GetHandlers().OutpostWar().FieldSocketCitywarStartWar(startWar(kNationMap));
    EXPECT_EQ(TakeReports().size(), 4u);
    EXPECT_EQ(g_pMyGear->GetCityWarState(), 0);
    app->GetHandlers().OutpostWar().FieldSocketCitywarStartWar(startWar(kNeutralMap));
    EXPECT_EQ(g_pMyGear->GetCityWarState(), 2);
    // Drops the lines of the second start, so that index 3 below counts from the first line of the
    // end notice.
    TakeReports();

    orv::ByteWriter end;
    CDateTime next;
    next.Set(2024, 5, 2, 22, 0, 0);
    end.write(kNeutralMap).pad(2).write(uint32_t{1}).writeFixedString("雄鹰", 30).write(next).pad(2);
    app->GetHandlers().OutpostWar().FieldSocketCitywarEndWar(end.release());
    EXPECT_EQ(g_pMyGear->GetCityWarState(), 0);
    // The next war starts at 22:00 and is shown with an end four hours later, which carries the
    // date over midnight to 05-03. The trailing space is part of the line.
    EXPECT_EQ(TakeReports().at(3), Line("2024-05-02 22:00 ~ 2024-05-03 02:00进行 ", 0xFFB4FF));
}

// The occupied and free lists name each shop by its own map, in the order of the defences needed.
TEST_F(WarHandlerTest, CityWarShopsAreListedByTheirOwnMaps)
{
    const uint16_t city = 2099; // no sample building stands there
    g_pMyGear->Pilot().Record().MapIndex = city;
    const struct
    {
        uint32_t number;
        uint16_t shopMap;
        int32_t defencesNeeded;
    } shops[] = {{1, 3004, 4}, {2, 3002, 0}, {3, 3003, 3}};
    for (const auto& shop : shops)
    {
        BUILDINGNPC_INFO record{};
        record.BuildingNum = shop.number;
        record.BuildingMapNum = shop.shopMap;
        // The shop's own map and the city it belongs to are separate fields: the city matches the
        // pilot's map, and the lists must show the other one.
        record.MapNum = city;
        record.Value1096 = shop.defencesNeeded;
        g_pInfoCache->PutBuildingNpcInfo(std::span(reinterpret_cast<const uint8_t*>(&record), sizeof(record)));
    }
    orv::ByteWriter body;
    body.pad(8).write(uint32_t{0}).writeFixedString("", 32).write(uint32_t{0}).write(10.0f);
    // The 3 after the two times is the number of defences the lists are split by.
    body.write(CDateTime()).write(CDateTime()).write(uint32_t{3}).write(uint32_t{0}).writeFixedString("", 100);
    CFakeCityWarManageWindow cityWar;
    SetFaceAnswer("ICityWindow::GetCityWarWindow", static_cast<ICityWarManageWindow*>(&cityWar));
    TakeFaceCalls();
    app->GetHandlers().OutpostWar().FieldSocketCitywarGetOccupyinfoOK(body.release());
    const std::vector<FACE_CALL> calls = TakeFaceCalls();
    const auto page = std::find_if(calls.begin(), calls.end(), [](const FACE_CALL& call)
                                   { return call.name == "ICityWarManageWindow::SetOccupyInfo"; });
    // Guards the use of the iterator below; without a recorded call it would be the end of the
    // list.
    ASSERT_NE(page, calls.end());
    ASSERT_EQ(page->args.size(), 6u);
    // The limit is inclusive: a shop needing 3 counts as occupied with 3 defences, and the one
    // needing 4 stays free.
    EXPECT_EQ(page->args[4], "3002,3003") << "occupied with three defences";
    EXPECT_EQ(page->args[5], "3004");
}
