// City, election, declaration, arena and information answers with bodies built here: the state of
// the windows they fill, the lines they write and the refusals of bodies that do not fit.
#include "HandlerFixture.h"

#include "engine/EffectInstance.h"
#include "faces/EngineServices.h"
#include "support/WorldEffects.h"

#include "data/WorldRankManager.h"
#include "handlers/ArenaManager.h"
#include "handlers/ArenaMatchHandlers.h"
#include "handlers/CityInfoHandlers.h"
#include "handlers/DeclarationHandlers.h"
#include "handlers/InfoHandlers.h"
#include "handlers/ServerHandlers.h"
#include "platform/Clock.h"
#include "interface/Interface.h"
#include "windows/war/ArenaOverlay.h"
#include "world/MyGearCinema.h"
#include "world/MyGearInput.h"
#include "world/Scene.h"

namespace
{
// Feeds handler answers with bodies built in the test and checks what comes out on the other side.
// A test sets what the windows answer, calls a handler directly with the body, and then reads the
// recorded window calls, the written lines or the pilot's state. The Take functions hand over what
// was recorded and empty the record, so a Take whose result is unused throws away earlier calls,
// and two checks on the same calls must share one taken copy. Answers set with SetFaceAnswer are
// matched by the call's text, arguments included.
class CityArenaInfoTest : public HandlerTest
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
    // Plays an open building by answering two separate questions: which kind is open, and whether
    // that kind has a window. The kind is part of the second key, so a later call with another
    // kind replaces the open kind but leaves the earlier window answer standing.
    void OpenBuilding(int kind)
    {
        SetFaceAnswer("ICityWindows::GetOpenBuildingKind", int(kind));
        SetFaceAnswer("ICityWindows::HasBuildingWindow(" + std::to_string(kind) + ")", true);
    }
};

// Lays out one nation's declaration in wire order. The fixed numbers and the padding hold the
// places of fields that these tests do not vary; changing a pad width shifts the dates after it
// and the handler would read other bytes as times.
void WriteDeclaration(orv::ByteWriter& out, uint8_t influence, const CDateTime& start, const CDateTime& end,
                      const CDateTime& war, uint32_t giveUp)
{
    out.write(influence).write(uint8_t{1}).pad(12).write(start).write(end).write(war).pad(8);
    out.write(uint8_t{3}).pad(1).write(giveUp).pad(4);
}

// Gives a whole hour. Minutes and seconds are zero, which is why the expected texts end in
// ":00:00".
CDateTime At(int year, int month, int day, int hour)
{
    CDateTime time;
    time.Set(year, month, day, hour, 0, 0);
    return time;
}
} // namespace

TEST_F(CityArenaInfoTest, DeclarationScheduleMarksBothNationsWhenNoPeriodIsCurrent)
{
    OpenBuilding(CITY_BUILDING_NATION);
    CFakeNationWindow nation;
    SetFaceAnswer("ICityWindow::GetNationWindow(22)", static_cast<INationWindow*>(&nation));
    // The own nation is 2, so the record written with influence 2 below is the own one and the
    // record with influence 4 is the other nation's.
    g_pMyGear->Pilot().Record().InfluenceType = 2;
    // 1 June lies after both periods, which run from 1 to 7 May, so neither is current in the
    // first round.
    g_ServerDateTime = At(2024, 6, 1, 12);
    // The server time and the tick it was received at belong together, so both are set in the same
    // place.
    g_dwServerTimeTick = GetTickCount();
    orv::ByteWriter schedule;
    // The count of 2 must agree with the two records appended below; the cut body at the end of
    // the test breaks this agreement.
    schedule.write(uint32_t{2}).pad(20);
    // The two records differ in the war hour, 20:00 against 21:00, so the expected calls show
    // which record each sortie slot was filled from.
    WriteDeclaration(schedule, 2, At(2024, 5, 1, 0), At(2024, 5, 7, 0), At(2024, 5, 6, 20), 0);
    WriteDeclaration(schedule, 4, At(2024, 5, 1, 0), At(2024, 5, 7, 0), At(2024, 5, 6, 21), 0);
    const std::vector<uint8_t> body = schedule.release();
    // Takes everything recorded since the last take and keeps the nation window's calls in their
    // order. The comparisons below therefore check order and completeness, without being disturbed
    // by calls to other windows.
    const auto nationCalls = [] {
        std::vector<std::string> calls;
        for (const std::string& call : TakeFaceCallTexts())
            if (call.starts_with("INationWindow::")) calls.push_back(call);
        return calls;
    };
    TakeFaceCallTexts();
    app->GetHandlers().Declaration().FieldSocketInfoDeclarationMswarInfoOK(body);
    EXPECT_EQ(nationCalls(), (std::vector<std::string>{"INationWindow::SetSortieTime(0, 2024-05-06 20:00:00)",
                                                       "INationWindow::SetSortieTime(1, 2024-05-06 21:00:00)",
                                                       "INationWindow::SetSortieText(0, \\y无法进行国战\\y)"}))
        << "record 0 is the own nation's; record 6 does not exist and is not applied";

    // Noon on 3 May lies days away from either end of both periods, so the few milliseconds the
    // test takes cannot change the outcome. The same body now also fills slot 2 with the 21:00 of
    // the second record, and the text moves from slot 0 to slots 1 and 3.
    g_ServerDateTime = At(2024, 5, 3, 12);
    app->GetHandlers().Declaration().FieldSocketInfoDeclarationMswarInfoOK(body);
    EXPECT_EQ(nationCalls(), (std::vector<std::string>{"INationWindow::SetSortieTime(0, 2024-05-06 20:00:00)",
                                                       "INationWindow::SetSortieTime(1, 2024-05-06 21:00:00)",
                                                       "INationWindow::SetSortieText(1, \\y无法修改日期。\\y)",
                                                       "INationWindow::SetSortieTime(2, 2024-05-06 21:00:00)",
                                                       "INationWindow::SetSortieText(3, \\y无法修改日期。\\y)"}));

    // One byte less while the count still says 2. The first record is still whole, yet no call may
    // come from it: the message is refused as a unit and not applied up to the cut.
    std::vector<uint8_t> cut = body;
    cut.pop_back();
    app->GetHandlers().Declaration().FieldSocketInfoDeclarationMswarInfoOK(cut);
    EXPECT_TRUE(nationCalls().empty()) << "a schedule cut short is dropped";
}

TEST_F(CityArenaInfoTest, DeclarationChangeReachesOnlyTheOpenNationBuilding)
{
    g_pMyGear->Pilot().Record().InfluenceType = 4;
    g_pMyGear->Pilot().Record().Race = 0x10; // the leader
    CFakeNationWindow nation;
    SetFaceAnswer("ICityWindow::GetNationWindow(22)", static_cast<INationWindow*>(&nation));
    orv::ByteWriter change;
    // The nation comes first, then the declared time. The 2 near the end comes back as the first
    // argument of SetDeclarationState and as the number of changes left in both texts.
    change.write(uint8_t{4}).pad(1).write(At(2024, 6, 8, 21)).pad(2).write(uint32_t{0}).write(uint8_t{2}).pad(3);
    const std::vector<uint8_t> body = change.release();
    // The nation window is already available through the answer above, so the kind of the open
    // building is the one thing that keeps its calls away here.
    OpenBuilding(3); // a shop
    TakeFaceCallTexts();
    app->GetHandlers().Declaration().IMSocketInfoDeclarationMswarSetOK(body);
    // Taken once into a variable because two checks read it; a second take would come back empty
    // and the check for zero calls would pass without proving anything.
    const auto shop = TakeFaceCallTexts();
    EXPECT_EQ(FaceCallCount(shop, "IWarDeclarationWindow::SetDeclarationState(2, 0, 0)"), 1);
    // Matches by prefix, so a call to any method of the nation window counts, not just the one
    // expected further down.
    EXPECT_EQ(std::count_if(shop.begin(), shop.end(), [](const std::string& c) { return c.starts_with("INationWindow"); }),
              0);
    EXPECT_EQ(TakeReports().back(),
              Line("\\y艾林顿国家在\\y向\\y本杰明国家\\y在\\c2024年6月8日 21:00\\c发布宣告 (剩余修改次数为2次)", 0x00FFF6));
    // The announcer's words carry bare numbers, so 21:00 becomes "21:0", while the chat line above
    // pads the minutes to two digits.
    EXPECT_EQ(windows->missions.operatorWindow.talk, std::vector<std::string>{"2024-6-8 21:0, 2 left"})
        << "the announcer takes the declared time as its two words";
    // The same body again with the nation building open. Nothing else changes, so the sortie call
    // must come from the building check.
    OpenBuilding(CITY_BUILDING_NATION);
    app->GetHandlers().Declaration().IMSocketInfoDeclarationMswarSetOK(body);
    EXPECT_EQ(FaceCallCount(TakeFaceCallTexts(), "INationWindow::SetSortieTime(1, 2024-06-08 21:00:00)"), 1)
        << "the next sortie";
}

TEST_F(CityArenaInfoTest, TheElectionResultIsAnnounced)
{
    orv::ByteWriter result;
    // Number, name, second name and percentage take 4 + 20 + 32 + 4 = 60 bytes. The strings are
    // padded to their field widths, so the percentage stays at a fixed place however long the
    // names are.
    result.write(uint32_t{7}).writeFixedString("Aster", 20).writeFixedString("雄鹰", 32).write(uint32_t{55});
    std::vector<uint8_t> body = result.release();
    // 59 of the 60 bytes. The cut body goes first because the announcer's talk adds up; after the
    // good body an empty list could no longer show the refusal.
    app->GetHandlers().CityInfo().FieldSocketCityPollLeaderElectionInfo(std::span(body).first(body.size() - 1));
    EXPECT_TRUE(windows->missions.operatorWindow.talk.empty()) << "a body cut short";
    app->GetHandlers().CityInfo().FieldSocketCityPollLeaderElectionInfo(body);
    const std::vector<std::string> lines{"\\r投票结果。", "\\y7号雄鹰军团的Aster获得55%最高得票率。"};
    EXPECT_EQ(windows->missions.operatorWindow.talk, lines);
    // This is the first take of the reports in this test, so the exact comparison also shows that
    // the cut body wrote no line.
    EXPECT_EQ(TakeReports(), (std::vector<SEEN_REPORT>{Line(lines[0], 0x0000FF), Line(lines[1], 0x00FFFF)}));
}

TEST_F(CityArenaInfoTest, ElectionNeedsTheNationBuildingAndListsAreBoundedByTheirBodies)
{
    orv::ByteWriter header;
    header.write(uint32_t{1});
    TakeFaceCallNames();
    // The header arrives while no nation window is available, and the record after it must then be
    // passed over without a window to add to.
    app->GetHandlers().CityInfo().FieldSocketCityPollRequestLeaderCandidateListOKHeader(header.release());
    // A full record of 68 bytes. Its content does not matter here, since the test counts calls and
    // does not read their arguments.
    app->GetHandlers().CityInfo().FieldSocketCityPollRequestLeaderCandidateListOK(std::vector<uint8_t>(68, 1));
    const auto without = TakeFaceCallNames();
    EXPECT_EQ(FaceCallCount(without, "INationWindow::AddCandidate"), 0) << "no nation building window yet";

    CFakeNationWindow nation;
    SetFaceAnswer("ICityWindow::GetNationWindow(22)", static_cast<INationWindow*>(&nation));
    app->GetHandlers().CityInfo().FieldSocketCityPollRequestLeaderCandidateListOK(std::vector<uint8_t>(68, 1));
    // One byte short of a record. It is sent between a good record and the end of the list, so the
    // checks below also show that a dropped record does not stop the list from being closed.
    app->GetHandlers().CityInfo().FieldSocketCityPollRequestLeaderCandidateListOK(std::vector<uint8_t>(67, 1));
    app->GetHandlers().CityInfo().FieldSocketCityPollRequestLeaderCandidateListOKDone();
    const auto listed = TakeFaceCallNames();
    EXPECT_EQ(FaceCallCount(listed, "INationWindow::AddCandidate"), 1) << "a short record is dropped";
    EXPECT_EQ(FaceCallCount(listed, "INationWindow::EndCandidateList"), 1);

    orv::ByteWriter outposts;
    // Three records are claimed, which need 3 * 68 = 204 bytes, but 136 follow. The whole answer
    // is refused before the list is cleared, so rows already shown would stay.
    outposts.write(uint32_t{3}).pad(68 * 2);
    app->GetHandlers().CityInfo().FieldSocketCityWarinfoOutpostOK(outposts.release());
    EXPECT_EQ(FaceCallCount(TakeFaceCallNames(), "INationWindow::ClearOutpostWarInfo"), 0);
    // The same bytes with a count that fits them: one clear, then one added row for each of the
    // two records.
    orv::ByteWriter two;
    two.write(uint32_t{2}).pad(68 * 2);
    app->GetHandlers().CityInfo().FieldSocketCityWarinfoOutpostOK(two.release());
    const auto rows = TakeFaceCallNames();
    EXPECT_EQ(FaceCallCount(rows, "INationWindow::ClearOutpostWarInfo"), 1);
    EXPECT_EQ(FaceCallCount(rows, "INationWindow::AddOutpostWarInfo"), 2);
}

TEST_F(CityArenaInfoTest, WarResultsListTheServersRowsAndTheWarsStillRunning)
{
    OpenBuilding(CITY_BUILDING_NATION);
    CFakeNationWindow nation;
    SetFaceAnswer("ICityWindow::GetNationWindow(22)", static_cast<INationWindow*>(&nation));
    orv::ByteWriter results;
    // One record follows the count. Its 2 becomes the first argument of the row, the 4 at its end
    // the second; 9999 is looked up as a mothership, finds no name and leaves the empty place
    // before 1500.
    results.write(uint32_t{1}).write(uint8_t{2}).pad(3).write(uint32_t{9999}).write(int32_t{1500});
    results.write(At(2024, 5, 6, 20)).write(At(2024, 5, 6, 22)).write(uint8_t{4}).pad(3);
    TakeFaceCallTexts();
    app->GetHandlers().CityInfo().FieldSocketInfoMswarinfoResultOK(results.release());
    std::vector<std::string> rows;
    // The exact list also fixes the order: the old rows are cleared before the new one is added,
    // otherwise the new row would be lost.
    for (const std::string& call : TakeFaceCallTexts())
        if (call.starts_with("INationWindow::")) rows.push_back(call);
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "INationWindow::ClearMSWarResults",
                        "INationWindow::AddMSWarResult(2, 4, , 1500, 2024-05-06 20:00:00, 2024-05-06 22:00:00)"}))
        << "an unknown mothership has no name";

    orv::ByteWriter point;
    // This answer is a single record without a count in front. Its second date is left as a
    // default CDateTime, and a row must be added all the same.
    point.write(uint8_t{4}).pad(3).write(uint32_t{2002}).write(At(2024, 5, 6, 20)).write(CDateTime()).write(uint8_t{0}).pad(3);
    app->GetHandlers().CityInfo().FieldSocketInfoSpwarinfoResultOK(point.release());
    EXPECT_EQ(FaceCallCount(TakeFaceCallNames(), "INationWindow::AddSPWarResult"), 1);
    // The 27 zero bytes are too few for the record. The take above emptied the record of calls, so
    // zero here concerns this body alone.
    app->GetHandlers().CityInfo().FieldSocketInfoSpwarinfoResultOK(std::vector<uint8_t>(27));
    EXPECT_EQ(FaceCallCount(TakeFaceCallNames(), "INationWindow::AddSPWarResult"), 0) << "a short record is dropped";
}

TEST_F(CityArenaInfoTest, LeavingTheCityDuringAFormationBattleIsRefused)
{
    orv::ByteWriter body;
    // The answer's two bytes hold a state. This value is the refusal; the next test sends zero,
    // which lets the pilot leave.
    body.write(uint16_t{0x2469});
    app->GetHandlers().CityInfo().FieldSocketCityCheckWarpStateOK(body.release());
    EXPECT_EQ(TakeReports(), std::vector<SEEN_REPORT>{Line("编队战没有结束,无法出击", 0x82FF85)});
    // The line alone would not prove a refusal; the event cinema must also stay unset, so no
    // launch has begun.
    EXPECT_EQ(g_pMyGear->Cinema().GetEventCinema(), 0);
}

// Leaving the city once the server allows it: in the city the launch path flies with its effect at
// the city's gate; elsewhere, or without the path, the city state says how the pilot leaves.
TEST_F(CityArenaInfoTest, AnAllowedLeaveLaunchesFromTheCityOrAsksForTheWarpByTheCityState)
{
    ASSERT_NE(g_pEffectManager, nullptr);
    ASSERT_NE(g_pScene, nullptr);
    // Writes the content files first and then makes the engine load them again. The effect set is
    // there in both variants; without the path, an entry under another number is written, so the
    // archive can be opened and only the lookup of 1000004 fails.
    const auto writeLaunchPath = [&](bool withPath)
    {
        orv::test::EffectFixture fixture;
        world_effects::Write(fixture);
        fixture.AddRawSet("01100014", world_effects::WorldSet("01100014"));
        if (withPath)
            fixture.AddPath("01000004", effectwriter::CinemaEntry(2, {{{0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 100, 1}},
                                                                      {{0, 0, 100, 0, 0, 1, 0, 1, 0, 0, 0, 100, 100, 1}}}));
        else
            fixture.AddPath("99999999", effectwriter::CinemaEntry(2, {{{0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 100, 1}}}));
        fixture.WriteInto(environment.Dir());
        // The old objects are released before new ones are built, in the usual order for device
        // objects. Without this the manager would go on with the content it loaded earlier.
        g_pEffectManager->InvalidateDeviceObjects();
        g_pEffectManager->DeleteDeviceObjects();
        g_pEffectManager->InitDeviceObjects();
        g_pEffectManager->RestoreDeviceObjects();
        g_pScene->OpenCinemaArchive();
    };
    // Collects the gate's effects from the application's effect list; a missing list gives an
    // empty result. The node type is tested before the cast, since other kinds of node may hang in
    // the same list. The file name "01100014" is effect number 1100014.
    const auto gateEffects = [] {
        std::vector<const CEffectInstance*> found;
        const CSceneNode* list = GetAppWorldEffectNode();
        for (const CSceneNode* node = list ? list->m_pChild : nullptr; node; node = node->m_pNext)
            if (node->m_nType == UNIT_TYPE_EFFECT_INSTANCE &&
                static_cast<const CEffectInstance*>(node)->GetEffectNumber() == 1100014)
                found.push_back(static_cast<const CEffectInstance*>(node));
        return found;
    };
    // One way of leaving, with its result. A launch needs the city state and the path together:
    // the first row launches, and the second, equal but for the missing path, asks for a warp.
    // Where no launch happens, event step 2 leads to RequestWarp, launch action 3 to SendShopWarp,
    // and with both zero nothing is asked.
    struct CASE
    {
        int state;
        bool path;
        int32_t eventStep, launchAction;
        bool launches;
        const char* asked; // the warp request asked for instead, or null
    } cases[] = {
        {GAME_STATE_CITY, true, 2, 0, true, nullptr},
        {GAME_STATE_CITY, false, 2, 0, false, "ICityWindow::RequestWarp"},
        {GAME_STATE_SHOP, true, 2, 0, false, "ICityWindow::RequestWarp"},
        {GAME_STATE_SHOP, true, 0, 3, false, "IWarpShopWindow::SendShopWarp"},
        {GAME_STATE_CITY, false, 0, 3, false, "IWarpShopWindow::SendShopWarp"},
        {GAME_STATE_SHOP, true, 0, 0, false, nullptr},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.state << " path " << c.path << " step " << c.eventStep << " action "
                                        << c.launchAction);
        writeLaunchPath(c.path);
        CMyGearCinema& cinema = g_pMyGear->Cinema();
        // Puts an older warp path in place so the cases that do not launch can prove it gets
        // dropped. It can be started only where the path was written.
        if (c.path)
        {
            ASSERT_EQ(cinema.StartWarpCinema(1000004, 1), 1) << "a path left from before";
        }
        // All cases share the one craft, so its state is set anew each time. With the event cinema
        // at 0, a value of 1000004 afterwards can only come from the handler.
        cinema.SetEventCinema(0);
        cinema.SetEventStep(c.eventStep);
        cinema.SetPendingLaunchAction(c.launchAction);
        g_pMyGear->SetUnitState(UNIT_STATE_LANDED);
        app->ChangeGameState(c.state);
        // Compared as a difference, because effects of an earlier case may still be in the list.
        const size_t effectsBefore = gateEffects().size();
        // Drops the calls caused by the change of game state, so that the handler's own calls are
        // counted.
        TakeFaceCallNames();
        app->GetHandlers().CityInfo().FieldSocketCityCheckWarpStateOK(std::vector<uint8_t>{0, 0});
        const auto calls = TakeFaceCallNames();
        const auto effects = gateEffects();
        if (c.launches)
        {
            EXPECT_EQ(cinema.GetEventCinema(), 1000004);
            EXPECT_EQ(g_pMyGear->GetUnitState(), 6);
            ASSERT_EQ(effects.size(), effectsBefore + 1);
            // The last entry is read as the new effect, which relies on new nodes being added at
            // the end of the list.
            EXPECT_EQ(effects.back()->GetPosition(), D3DXVECTOR3(2400.0f, 19.0f, 2400.0f));
            EXPECT_EQ(effects.back()->m_nCondition, 4u);
        }
        else
        {
            EXPECT_EQ(cinema.GetWarpCinema(), nullptr) << "the path left from before is dropped";
            EXPECT_EQ(cinema.GetEventCinema(), 0);
            EXPECT_EQ(effects.size(), effectsBefore);
        }
        // The expected side is a truth value compared with a count, so it means exactly one call
        // or none. The null test comes first because a std::string must not be built from a null
        // pointer.
        EXPECT_EQ(FaceCallCount(calls, "ICityWindow::RequestWarp"), c.asked && std::string(c.asked) == "ICityWindow::RequestWarp");
        EXPECT_EQ(FaceCallCount(calls, "IWarpShopWindow::SendShopWarp"),
                  c.asked && std::string(c.asked) == "IWarpShopWindow::SendShopWarp");
        // Ends the flight before the next case, which reloads the archive the path came from.
        cinema.StopCinema();
    }
}

TEST_F(CityArenaInfoTest, GameMasterOverviewIsSortedAndGraded)
{
    app->GetHandlers().ArenaMatch().FieldSocketArenaGmCommandInfoHeader();
    // The header closes the way for further requests until the closing message has been handled;
    // the check after the summary sees it opened again.
    EXPECT_FALSE(app->GetHandlers().Requests().GetRequestEnable());
    auto record = [&](uint8_t mode, uint8_t level, uint8_t people, uint32_t teams)
    {
        orv::ByteWriter body;
        body.write(mode).write(level).write(people).pad(1).write(teams);
        app->GetHandlers().ArenaMatch().FieldSocketArenaGmCommandInfo(body.release());
    };
    // The records arrive out of order on purpose. Sorting goes by mode, then level, then number of
    // teams: the mode 2 record, sent first, is written last, and the two level 52 records swap to
    // 1 and 2 teams. Levels 10, 52 and 72 show as grades E, B and A.
    record(2, 72, 3, 1);
    record(1, 10, 3, 4);
    record(1, 52, 3, 2);
    record(1, 52, 3, 1);
    orv::ByteWriter done;
    // Three different numbers, so that a swap of the waiting, forming and running counts in the
    // summary would be noticed.
    done.write(uint32_t{5}).write(uint32_t{6}).write(uint32_t{7});
    app->GetHandlers().ArenaMatch().FieldSocketArenaGmCommandInfoDone(done.release());
    EXPECT_EQ(TakeReports(), (std::vector<SEEN_REPORT>{
                                 Line("模式(死亡竞赛) /等级(E) / 人数(3) / 队伍数量(4)", 0x00FFFF),
                                 Line("模式(死亡竞赛) /等级(B) / 人数(3) / 队伍数量(1)", 0x00FFFF),
                                 Line("模式(死亡竞赛) /等级(B) / 人数(3) / 队伍数量(2)", 0x00FFFF),
                                 Line("模式(回合竞赛) /等级(A) / 人数(3) / 队伍数量(1)", 0x00FFFF),
                                 Line("等待的人数(5)/正在组织的人数(6)/正在进行中的人数 (7)", 0x00FFFF)}));
    EXPECT_TRUE(app->GetHandlers().Requests().GetRequestEnable());
    // A second header must forget the four records above; if they were kept, their lines would be
    // written again before the summary.
    app->GetHandlers().ArenaMatch().FieldSocketArenaGmCommandInfoHeader();
    app->GetHandlers().ArenaMatch().FieldSocketArenaGmCommandInfoDone(std::vector<uint8_t>(12, 0));
    EXPECT_EQ(TakeReports().size(), 1u) << "an empty overview writes only the summary";
}

TEST_F(CityArenaInfoTest, WatchingHidesTheOwnCraftUntilItEnds)
{
    // A real overlay stands in for the recording one, because the test has to read back flags that
    // the handler sets.
    CArenaOverlay arena; // keeps its flag word and the match
    windows->war.arenaOverlayFace = &arena;
    IArenaOverlay* overlay = g_pInterface->GetArenaOverlay();
    ASSERT_EQ(overlay, &arena);
    // Packs the flags into one word so that a single comparison also catches bits that should be
    // off. It stops at bit 30, which keeps the shift out of the sign bit.
    const auto flags = [&]
    {
        int32_t word = 0;
        for (int bit = 0; bit < 31; ++bit) word |= overlay->IsFlagSet(bit) << bit;
        return word;
    };
    // State 101 must leave bit 5 alone (32) and state 102 bit 3 alone (8). The states run one
    // after the other on the same overlay, so the second comparison also proves that bit 5 was
    // cleared.
    for (uint8_t state : {uint8_t{101}, uint8_t{102}})
    {
        orv::ByteWriter ready;
        ready.write(state);
        app->GetHandlers().ArenaMatch().FieldSocketArenaWatchReady(ready.release());
        EXPECT_EQ(flags(), state < 102 ? 1 << 5 : 1 << 3) << int(state);
    }
    EXPECT_EQ(g_pMyGear->Input().IsArenaWatching(), 1);
    EXPECT_EQ(g_pMyGear->GetAlphaValue(), 0);
    app->GetHandlers().ArenaMatch().FieldSocketArenaWatchEnd();
    EXPECT_EQ(g_pMyGear->Input().IsArenaWatching(), 0);
    EXPECT_EQ(g_pMyGear->GetAlphaValue(), 255);
    EXPECT_EQ(flags(), 1) << "bit 0 alone: no arena screen shows";

    // Puts the recording overlay back: the check below counts recorded calls, and the local
    // overlay ends with this test.
    windows->war.arenaOverlayFace = &windows->war.arenaOverlay;
    TakeFaceCalls();
    orv::ByteWriter members;
    // The count says 3, which needs 72 bytes, but 48 follow.
    members.pad(1).write(uint8_t{3}).pad(24 * 2);
    app->GetHandlers().ArenaMatch().FieldSocketArenaTeamMemberList(members.release());
    EXPECT_EQ(FaceCallCount(TakeFaceCallNames(), "IArenaOverlay::SetTeamMembers"), 0) << "three members in the bytes of two";
}

TEST_F(CityArenaInfoTest, RankerListsAreBoundedAndEventNoticesByLevelWriteNoLine)
{
    orv::ByteWriter rankers;
    // Three rankers of 52 bytes need 156 bytes and 104 follow. The refusal shows in the debug
    // output, which is searched for part of its text.
    rankers.write(uint8_t{1}).write(uint8_t{3}).pad(52 * 2);
    app->GetHandlers().Info().FieldSocketInfoWrkGetLevelRankerListOK(rankers.release());
    EXPECT_TRUE(std::any_of(debugLines.begin(), debugLines.end(),
                            [](const std::string& line) { return line.find("do not fit") != std::string::npos; }));

    orv::ByteWriter event;
    event.write(uint8_t{31}).write(uint8_t{2}).pad(16).pad(26);
    const std::vector<uint8_t> body = event.release();
    // The first argument marks the notice by level. The same body is sent again with 0 below, so
    // the line that appears then depends on this argument alone.
    app->GetHandlers().Info().FieldSocketInfoGetHappyHourEventInfoOK(1, body);
    EXPECT_TRUE(TakeReports().empty());
    const std::vector<FACE_CALL> areas = TakeCalls("IMainHud::SetEventArea");
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].args[0], "3");
    EXPECT_EQ(areas[0].args[1], "1");
    EXPECT_EQ(areas[0].args[2], "1") << "the notice by level announces no rates";
    app->GetHandlers().Info().FieldSocketInfoGetHappyHourEventInfoOK(0, body);
    EXPECT_EQ(TakeReports(), std::vector<SEEN_REPORT>{Line("即将进行<成长的时间>活动。", 0xFFB4FF)});
}

TEST_F(CityArenaInfoTest, LettersFillTheMailPage)
{
    orv::ByteWriter header;
    // The first two numbers, 12 and 5, go ahead of the sender; the 5 must arrive as KeySecond, and
    // the 1 after the padding as ReadFlag.
    header.write(uint32_t{12}).write(uint32_t{5}).writeFixedString("飞行员", 20).pad(8).write(uint32_t{1});
    header.writeFixedString("你好", 40);
    // Keeps the letters and the shown text, as the mail page does.
    struct LetterKeepingPage : CFakeMailWindow
    {
        void AddLetter(MAIL_LETTER letter) override { letters.push_back(std::move(letter)); }
        void ShowLetter(int, uint32_t, uint32_t, std::string text) override { shown = std::move(text); }
        void ClearLetter() override { shown.clear(); }
        std::vector<MAIL_LETTER> letters;
        std::string shown;
    } mail;
    // The page must be in place before the handler runs, as the letters are read from its own list
    // afterwards.
    windows->social.mailWindowFace = &mail;
    app->GetHandlers().Info().FieldSocketChatLetterRequestTitleOK(header.release());
    ASSERT_EQ(mail.letters.size(), 1u);
    EXPECT_EQ(mail.letters[0].Sender, "飞行员");
    EXPECT_EQ(mail.letters[0].Title, "你好");
    EXPECT_EQ(mail.letters[0].KeySecond, 5u);
    EXPECT_EQ(mail.letters[0].ReadFlag, 1u);
    orv::ByteWriter letter;
    // The text is padded to a field of 1000 bytes; the shown string must end with the text and not
    // carry the padding along.
    letter.write(uint32_t{12}).write(uint32_t{0}).writeFixedString("内容", 1000);
    app->GetHandlers().Info().FieldSocketChatLetterReadOK(letter.release());
    EXPECT_EQ(mail.shown, "内容");
    // Deleting has no body. The text shown by the previous step is what makes the empty string a
    // result, so the order of these steps matters.
    app->GetHandlers().Info().FieldSocketChatLetterDeleteOK();
    EXPECT_TRUE(mail.shown.empty());
}
