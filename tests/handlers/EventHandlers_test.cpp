// Warps and the other event messages from their body bytes: the map change and what it keeps of
// the arena connection, buildings, other units warping away, notices and short bodies.
#include "HandlerFixture.h"

#include "data/InfoCache.h"
#include "data/ItemStore.h"
#include "engine/EffectInstance.h"
#include "engine/MapLoadThread.h"
#include "handlers/ArenaManager.h"
#include "handlers/ArenaMatchHandlers.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/EventHandlers.h"
#include "handlers/GameStartHandlers.h"
#include "handlers/ServerHandlers.h"
#include "handlers/WarpHandlers.h"
#include "net/MessageTypes.h"
#include "omiwriter/OmiWriter.h"
#include "support/FlatMaps.h"
#include "interface/Interface.h"
#include "interface/MessageBoxManager.h"
#include "windows/war/ArenaOverlay.h"
#include "windows/hud/GameMain.h"
#include "world/CityPilot.h"
#include "world/Formation.h"
#include "world/MonsterUnit.h"
#include "world/OtherGear.h"
#include "world/Scene.h"
#include "support/OtherCraftEntry.h"
#include "support/WorldEffects.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// Lays out 28 bytes: the map at offset 0, channel 4 at 2, the address in a 16-byte field at 4 and
// the port at 20. The handler needs the first 24, as ShortBodiesChangeNothing shows by sending 23,
// so the last four are only padding.
std::vector<uint8_t> WarpBody(uint16_t map, const char* address, uint32_t port)
{
    orv::ByteWriter body;
    body.write(map).write(uint16_t{4}).writeFixedString(address, 16).write(port).pad(4);
    return body.release();
}

// The 14 bytes hold the map at offset 0, channel 1 at 2, weather 2 at 4, the position as three
// signed 16-bit numbers from 6, and the on-foot byte at 12. The negative x shows whether the sign
// is kept: read as unsigned, -5 would arrive as 65531.
std::vector<uint8_t> SameServerBody(uint16_t map, uint8_t onFoot = 0)
{
    orv::ByteWriter body;
    body.write(map).write(uint16_t{1}).write(uint8_t{2}).pad(1);
    body.write(int16_t{-5}).write(int16_t{6}).write(int16_t{7}).write(onFoot).pad(1);
    return body.release();
}

// All zero but for the index in the first four bytes and the kind at offset 44. The kind is the
// last byte the handler needs, so 45 bytes are its least body.
std::vector<uint8_t> BuildingBody(int32_t index, uint8_t kind)
{
    std::vector<uint8_t> body(1104);
    std::memcpy(body.data(), &index, 4);
    body[44] = kind;
    return body;
}
} // namespace

// Starts each test with the pilot on map 2003, in the field and with no recorded calls, so that a
// changed map index, game state or window call can be put down to the handler the test ran.
class EventHandlers : public HandlerTest
{
protected:
    void SetUp() override
    {
        HandlerTest::SetUp();
        // The warps start the map-loading job, which may finish while a test still looks: the
        // maps are real, so that it ends without a fatal message.
        std::string error;
        ASSERT_TRUE(WriteFlatMaps(environment.Dir(), {2003, 3001}, 64, error)) << error;
        // Tests of refused, short or failed messages expect to find this index unchanged.
        g_pMyGear->Pilot().Record().MapIndex = 2003;
        app->ChangeGameState(GAME_STATE_FIELD);
        TakeAllCalls(); // entering the field is not what a test asks about
    }
    void TearDown() override
    {
        // A load left running by a warp is stopped before the base fixture is torn down. The
        // thread is null when the test changed no map.
        if (app->GetMapLoadThread()) app->GetMapLoadThread()->Stop();
        HandlerTest::TearDown();
    }
};

// A warp message always names an address and port; the handler reconnects only when they differ
// from the server in use. Here they are the same, so the map change must begin at once, with no
// connect pending.
TEST_F(EventHandlers, AWarpOnTheCurrentServerChangesTheMapWithoutReconnecting)
{
    OTHER_GEAR_RECORD record{};
    record.ClientIndex = 0x0150;
    // Another craft is put in the scene first, so that the empty list checked below proves the map
    // change cleared it.
    ASSERT_NE(EnterOtherCraft(reinterpret_cast<const uint8_t*>(&record), sizeof(record)), nullptr);

    // The address and port come from the handler itself, which makes the comparison match whatever
    // server the fixture set up.
    const auto body = WarpBody(3001, app->GetHandlers().Warp().GetFieldServerAddress(),
                               app->GetHandlers().Warp().GetFieldServerPort());
    app->GetHandlers().Warp().FieldSocketEventWarp(body);

    EXPECT_FALSE(app->GetHandlers().Warp().IsWarpConnectPending());
    EXPECT_EQ(app->GetGameState(), GAME_STATE_LOADING);
    EXPECT_NE(app->GetMapLoadThread(), nullptr);
    EXPECT_EQ(g_pMyGear->Pilot().MapIndex(), 3001);
    EXPECT_EQ(g_pMyGear->Pilot().ChannelIndex(), 4);
    EXPECT_TRUE(g_pScene->m_OtherGears.empty());
    EXPECT_FALSE(app->HasFatalMessage());
}

TEST_F(EventHandlers, AWarpToAnAddressThatCannotBeReachedEndsTheClient)
{
    app->GetHandlers().Warp().FieldSocketEventWarp(WarpBody(3001, "300.1.2.3", 4000));
    EXPECT_STREQ(app->GetFatalMessage(), "传送时IP不能连接别的服务器");
    EXPECT_EQ(g_pMyGear->Pilot().MapIndex(), 2003) << "no map change after the failed connect";
}

TEST_F(EventHandlers, AMapChangeGivesUpTheArenaConnectionOutsideTheArenaMaps)
{
    // One row per rule for keeping or dropping the arena connection. Rows one and two differ only
    // in the map, rows one and three only in the overlay's flag, so each pair isolates one
    // condition.
    struct Case
    {
        uint16_t map;
        int arenaState;
        bool overlayFlag;
        bool abandoned;
    } cases[] = {
        {3001, ARENA_STATE_RETURNED, false, true},    // a map of no arena
        {2003, ARENA_STATE_RETURNED, false, false},   // a nation city keeps it
        {3001, ARENA_STATE_RETURNED, true, false},    // the arena overlay's flag keeps it
        {2003, ARENA_STATE_CONNECTING, true, true},   // a connect under way is given up anyway
        {3001, ARENA_STATE_PLAYING, false, false},    // never while playing in the arena
    };
    ASSERT_NE(g_pInterface, nullptr);
    CArenaOverlay overlay; // keeps its flag word
    windows->war.arenaOverlayFace = &overlay;
    for (const Case& c : cases)
    {
        // The previous row's map change started a load of its own; it is stopped before the next
        // one begins.
        if (app->GetMapLoadThread()) app->GetMapLoadThread()->Stop();
        // State and flag are set afresh for each row, because a row that gives up the connection
        // leaves the state at ARENA_STATE_NONE, which would make the next row pass or fail for the
        // wrong reason.
        app->GetHandlers().ArenaSwitch().GetArenaManager()->SetState(c.arenaState);
        overlay.Reset();
        if (c.overlayFlag) overlay.SetFlag(1, 1);
        app->GetHandlers().Warp().BeginMapChange(c.map, 1);
        // Compares two truth values: the connection counts as abandoned exactly when the state has
        // gone back to ARENA_STATE_NONE.
        EXPECT_EQ(app->GetHandlers().ArenaSwitch().GetArenaState() == ARENA_STATE_NONE, c.abandoned)
            << c.map << " in state " << c.arenaState;
    }
}

TEST_F(EventHandlers, ASameServerWarpPlacesTheCraftAndSetsTheWeather)
{
    // Cleared first, so that the 1 checked below can only come from the warp.
    g_pScene->m_bFogTransition = 0;
    app->GetHandlers().Warp().FieldSocketEventWarpSameFieldServer(SameServerBody(3001));
    EXPECT_EQ(g_pMyGear->Pilot().MapIndex(), 3001);
    EXPECT_EQ(g_pScene->m_fMapFogEnd, 0.0f) << "the fog of map 3001, which has no record: all zero";
    EXPECT_EQ(g_pMyGear->GetPosition().x, -5.0f);
    // The position is kept in two places, the craft itself and the pilot's record, and the warp
    // has to write both.
    EXPECT_EQ(g_pMyGear->Pilot().Record().Position[2], 7.0f);
    EXPECT_EQ(g_pScene->m_nWeather, 2);
    EXPECT_EQ(g_pScene->m_bFogTransition, 1) << "the fog moves towards the new weather's";
    EXPECT_FALSE(app->IsCityMode());
    EXPECT_EQ(app->GetGameState(), GAME_STATE_LOADING);

    // Sent on foot into a city, the pilot stands at the arrival point, and the craft it leads stays there.
    ASSERT_NE(g_pCityPilot, nullptr);
    // Far from the arrival point, so that the pilot standing at (-5, 6, 7) afterwards proves that
    // the warp moved him.
    g_pCityPilot->m_vPos = D3DXVECTOR3(900.0f, 90.0f, 900.0f);
    app->GetHandlers().Warp().FieldSocketEventWarpSameFieldServer(SameServerBody(3002, 1));
    EXPECT_TRUE(app->IsCityMode());
    EXPECT_EQ(g_pCityPilot->m_vPos, D3DXVECTOR3(-5.0f, 6.0f, 7.0f));
    EXPECT_EQ(g_pMyGear->GetPosition(), D3DXVECTOR3(-5.0f, 6.0f, 7.0f));
    // The on-foot warp switched city mode on; it is switched off again before the fixture is torn
    // down.
    app->SetCityMode(FALSE);
}

// One message serves both kinds of unit: index 0x0150 is found among the other craft and 10005
// among the monsters. The unit is marked dead rather than erased, which is why the pointers can
// still be read after the call.
TEST_F(EventHandlers, UnitsThatWarpAwayLeaveTheWorld)
{
    OTHER_GEAR_RECORD record{};
    record.ClientIndex = 0x0150;
    COtherGear* gear = EnterOtherCraft(reinterpret_cast<const uint8_t*>(&record), sizeof(record));
    ASSERT_NE(gear, nullptr);
    // Only the first two bytes, the index, are needed; the second element pads the body to four
    // bytes.
    const uint16_t craft[2] = {0x0150, 0};
    app->GetHandlers().Warp().FieldSocketEventOtherWarped(
        std::span(reinterpret_cast<const uint8_t*>(craft), 4));
    EXPECT_EQ(gear->m_bAlive, 0);
    EXPECT_EQ(gear->m_bShown, 0) << "its effects leave the world with it";

    MSG_FC_CHARACTER_GET_MONSTER_INFO_OK monsterRecord{};
    monsterRecord.ClientIndex = 10005;
    auto* monster = new CMonsterUnit(monsterRecord);
    g_pScene->m_Monsters[10005] = monster;
    const uint16_t monsterIndex[2] = {10005, 0};
    app->GetHandlers().Warp().FieldSocketEventOtherWarped(
        std::span(reinterpret_cast<const uint8_t*>(monsterIndex), 4));
    EXPECT_EQ(monster->m_bAlive, 0);

    // In the city no unit is shown, so none leaves.
    gear->m_bAlive = gear->m_bShown = 1;
    app->ChangeGameState(GAME_STATE_CITY);
    app->GetHandlers().Warp().FieldSocketEventOtherWarped(
        std::span(reinterpret_cast<const uint8_t*>(craft), 4));
    EXPECT_EQ(gear->m_bAlive, 1);
    EXPECT_EQ(gear->m_bShown, 1);
}

// The same message means two things. In the normal state the craft first asks for building 12 and
// its state stays; in state 4 it enters and moves on to state 5. Index 9998 is entered straight
// from the normal state, which then stays as it is.
TEST_F(EventHandlers, BuildingsAreAskedForOrEnteredByTheCraftsState)
{
    struct Case
    {
        int32_t index;
        int unitState;
        const char* call; // the city window's call, null none
        int stateAfter;
    } cases[] = {
        {12, UNIT_STATE_NORMAL, "ICityWindow::SendBuildingRequest", UNIT_STATE_NORMAL},
        {12, 4, "ICityWindow::EnterBuilding", 5},
        {9998, UNIT_STATE_NORMAL, "ICityWindow::EnterBuilding", UNIT_STATE_NORMAL}, // never asked for
    };
    for (const Case& c : cases)
    {
        g_pMyGear->SetUnitState(c.unitState);
        // Discards the calls recorded up to here, so that the names checked below come from the
        // handler alone.
        TakeAllCalls();
        app->GetHandlers().Events().FieldSocketEventEnterBuilding(BuildingBody(c.index, 20));
        const auto calls = TakeCallNames();
        EXPECT_TRUE(Has(calls, c.call)) << c.index;
        EXPECT_EQ(g_pMyGear->GetUnitState(), c.stateAfter) << c.index;
    }
}

TEST_F(EventHandlers, NoticesAndRespawnPointsWriteTheirLines)
{
    // The text follows three 4-byte values and one single byte, so it starts at offset 13 and its
    // 512-byte field ends at 525; three bytes of padding follow.
    orv::ByteWriter notice;
    notice.write(7u).write(8u).write(int32_t{-1}).write(uint8_t{1}).writeFixedString("维护通知", 512).pad(3);
    app->GetHandlers().Events().FieldSocketEventNotifyMsgGetOK(notice.release());
    orv::ByteWriter destroyed;
    destroyed.write(uint16_t{3001}).pad(2).write(1u);
    app->GetHandlers().Events().FieldSocketEventTeleportDestroy(destroyed.release());
    // The reports are compared as a list, so their order counts too. The second line has nothing
    // between its opening words and the colour code because map 3001 has no name here.
    EXPECT_EQ(TakeReports(), (std::vector<SEEN_REPORT>{Line("维护通知", 0x00FFFF),
                                                        Line("\\y没有激活\\c地区的复活点。", 0x00FFFF)}));

    // A notice whose text fills its field without a terminator is cut at the field's end.
    std::vector<uint8_t> unterminated(13, 0);
    unterminated[12] = 1;
    unterminated.resize(13 + 512, 'a');
    app->GetHandlers().Events().FieldSocketEventNotifyMsgGetOK(unterminated);
    const auto reports = TakeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text.size(), 512u);
}

// The count in the message is not taken on trust: count times record size must fit in the bytes
// that follow the 12-byte head, or the whole list is dropped, with no channel screen shown for the
// part that did arrive.
TEST_F(EventHandlers, ListsWhoseRecordsDoNotFitAreDropped)
{
    orv::ByteWriter channels;
    // Announces three records of 8 bytes, 24 in all, but carries only 16.
    channels.write(uint16_t{3001}).pad(2).write(0u).write(3u).pad(8 * 2);
    app->GetHandlers().Events().FieldSocketEventSuggestChannels(channels.release());
    EXPECT_NE(app->GetGameState(), GAME_STATE_CHANNEL_SELECT);

    orv::ByteWriter fitting;
    // The same 16 bytes with a count of two fit exactly, so this list opens the channel screen and
    // adds two channels.
    fitting.write(uint16_t{3001}).pad(2).write(0u).write(2u).pad(8 * 2);
    app->GetHandlers().Events().FieldSocketEventSuggestChannels(fitting.release());
    EXPECT_EQ(app->GetGameState(), GAME_STATE_CHANNEL_SELECT);
    const auto calls = TakeCallNames();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "IChannelWindow::AddChannel"), 2);
}

TEST_F(EventHandlers, ShortBodiesChangeNothing)
{
    // Each body is one byte short of what its handler reads.
    const struct
    {
        HandlerMethod handler;
        size_t size;
    } handlers[] = {
        {Handle<&CWarpHandlers::FieldSocketEventWarp>, 23},
        {Handle<&CWarpHandlers::FieldSocketEventWarpSameMap>, 6},
        {Handle<&CWarpHandlers::FieldSocketEventWarpSameFieldServer>, 12},
        {Handle<&CWarpHandlers::FieldSocketEventOtherWarped>, 1},
        {Handle<&CWarpHandlers::FieldSocketEventWarpConnectOK>, 14},
        {Handle<&CEventHandlers::FieldSocketEventEnterBuilding>, 44},
        {Handle<&CEventHandlers::FieldSocketEventCallWarpEventRequest>, 135},
        {Handle<&CEventHandlers::FieldSocketEventNotifyMsgGetOK>, 12},
        {Handle<&CEventHandlers::FieldSocketEventGetShopWarpTargetMapListOK>, 3},
        {Handle<&CEventHandlers::FieldSocketEventSuggestChannels>, 11},
    };
    for (const auto& h : handlers)
    {
        std::vector<uint8_t> body(h.size, 0);
        body[0] = 1; // a kind, count or index that would act
        h.handler(app->GetHandlers(), body);
    }
    // The checks stand after the loop because a handler that acted would leave its trace in one of
    // these: the map, the state, a window call, a report line or a message box.
    EXPECT_EQ(g_pMyGear->Pilot().MapIndex(), 2003);
    EXPECT_EQ(app->GetGameState(), GAME_STATE_FIELD);
    EXPECT_EQ(TakeCallNames(), std::vector<std::string>{});
    EXPECT_TRUE(TakeReports().empty());
    EXPECT_FALSE(boxes.HasBoxes());
}

TEST_F(EventHandlers, LeavingABuildingReturnsToTheFieldFromTheShopsOnly)
{
    // Leaving is passed to the city window in the city, the shop and the loading state but not in
    // the field. Of the four, only the shop state changes, back to the field.
    const struct
    {
        int state;
        bool leaves;
        int after;
    } cases[] = {
        {GAME_STATE_FIELD, false, GAME_STATE_FIELD},
        {GAME_STATE_CITY, true, GAME_STATE_CITY},
        {GAME_STATE_SHOP, true, GAME_STATE_FIELD},
        {GAME_STATE_LOADING, true, GAME_STATE_LOADING},
    };
    for (const auto& c : cases)
    {
        app->ChangeGameState(c.state);
        // Changing the state makes window calls of its own; they are dropped before the handler
        // runs.
        TakeAllCalls();
        // The empty body is enough, since this answer carries nothing the handler needs.
        app->GetHandlers().Events().FieldSocketEventLeaveBuildingOK({});
        const std::vector<std::string> calls = TakeCallNames();
        EXPECT_EQ(std::find(calls.begin(), calls.end(), "ICityWindow::LeaveBuilding") != calls.end(), c.leaves)
            << c.state;
        EXPECT_EQ(app->GetGameState(), c.after) << c.state;
    }
}

TEST_F(EventHandlers, WeatherRespawnPointAndCouponAnswers)
{
    g_pScene->m_bFogTransition = 0;
    app->GetHandlers().Events().FieldSocketEventChangeWeather(std::vector<uint8_t>{3, 0});
    EXPECT_EQ(g_pScene->m_nWeather, 3);
    EXPECT_EQ(g_pScene->m_bFogTransition, 1);
    app->GetHandlers().Events().FieldSocketEventChangeWeather({}); // cut short
    EXPECT_EQ(g_pScene->m_nWeather, 3);

    // 0xB9, 0x0B is 0x0BB9 with the low byte first, which is 3001. The second call lacks the high
    // byte and must write nothing, so exactly one line is expected.
    app->GetHandlers().Events().FieldSocketEventTeleportBuildcomplete(std::vector<uint8_t>{0xB9, 0x0B});
    app->GetHandlers().Events().FieldSocketEventTeleportBuildcomplete(std::vector<uint8_t>{0xB9});
    EXPECT_EQ(TakeReports(), std::vector<SEEN_REPORT>{Line("\\y\\c地区 \\y复活点\\c设置完成。", 0x00FFFF)})
        << "map 3001 has no record, so no name";

    // Requests are locked first, so that CanSendRequest returning 1 shows that the coupon's answer
    // released them.
    app->GetHandlers().Requests().SetRequestEnable(FALSE);
    app->GetHandlers().Events().FieldSocketEventCouponEventUseCouponOK({});
    EXPECT_EQ(TakeReports(), (std::vector<SEEN_REPORT>{{ReportKind::Box, 115, "道具已支付!!"}}));
    EXPECT_EQ(app->GetHandlers().CanSendRequest(), 1);
}

TEST_F(EventHandlers, AWarpBringsBackTheFlightFormationItsLeaderSetAside)
{
    ASSERT_NE(g_pMyGear, nullptr);
    if (!g_pMyGear->GetFormation()) g_pMyGear->SetFormation(std::make_unique<CFormation>());
    CFormation& formation = *g_pMyGear->GetFormation();
    // Flies shape 3 and then sets it aside for shape 0. The formation remembers the 3, and the
    // warp must put it back and reset the remembered value to -1, which stands for none.
    formation.OnCreateOk(std::vector<uint8_t>(8, 0x11));
    formation.ChangeFlightFormation(3);
    formation.SuspendFlightFormation(0);
    ASSERT_EQ(formation.GetFlightShape(), 0);

    orv::ByteWriter body;
    body.write(int16_t{10}).write(int16_t{20}).write(int16_t{30}).write(uint8_t{0}).pad(1);
    app->GetHandlers().Warp().FieldSocketEventWarpSameMap(body.release());
    EXPECT_EQ(formation.GetFlightShape(), 3);
    EXPECT_EQ(formation.GetSuspendedFlightFormation(), -1);
}

// The influence-mark event: its start keeps the mark kind and the craft in view show their
// nation's mark; its end gives them back their own badges.
TEST_F(EventHandlers, TheInfluenceMarkEventStartsAndEnds)
{
    ASSERT_NE(g_pItemStore, nullptr);
    ASSERT_NE(g_pEffectManager, nullptr);
    world_effects::Reload(std::getenv("ORV_CONTENT_DIR")); // the marks' effect sets
    // The two items differ in ImageNum, which is the effect number a worn mark shows: 7140000
    // means the badge and 7150000 the nation's mark. Both must be in the cache before the craft
    // enters, because it takes up its mark on entering.
    ITEM_INFO badge = MakeItemInfo(7100140, 16, "badge");
    badge.ImageNum = 7140000;
    ITEM_INFO nationMark = MakeItemInfo(INFLUENCE_MARK_ANI, 16, "nation mark");
    nationMark.ImageNum = 7150000;
    for (const ITEM_INFO& item : {badge, nationMark})
        ASSERT_NE(g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&item), ITEM_INFO_SENT_SIZE}), nullptr);
    SetFaceAnswer("IWarWindows::IsWarInfoVisible", 0); // no war runs: only the event marks
    OTHER_GEAR_RECORD record{};
    record.ClientIndex = 0x0150;
    record.Equipment[EQ_MARK] = badge.ItemNum;
    COtherGear* other = EnterOtherCraft(reinterpret_cast<const uint8_t*>(&record), sizeof(record));
    ASSERT_NE(other, nullptr);
    // The effect the craft's mark shows (0 for none); it is taken away, so that only a refresh
    // brings one back.
    auto markShown = [&]
    {
        const CEffectInstance* mark = other->m_pEquipEffect[HOLDER_MARK];
        const int32_t shown = mark ? mark->GetEffectNumber() : 0;
        // Reading uses up the evidence: a second call with no refresh in between returns 0, so
        // each message below may be followed by one call only.
        other->RemoveEquipEffect(EQUIP_MARK);
        return shown;
    };
    ASSERT_EQ(markShown(), 7140000) << "the craft enters wearing its badge";

    g_pItemStore->SetInfluenceMarkFlags(0);
    TakeAllCalls();
    app->GetHandlers().Events().FieldSocketEventInfluencemark({});
    EXPECT_EQ(g_pItemStore->GetInfluenceMarkFlags(), 0);
    EXPECT_TRUE(TakeAllCalls().empty());
    EXPECT_EQ(markShown(), 0) << "a cut-short start refreshes nothing";
    app->GetHandlers().Events().FieldSocketEventInfluencemark(std::vector<uint8_t>{255});
    EXPECT_EQ(g_pItemStore->GetInfluenceMarkFlags(), 255);
    EXPECT_EQ(markShown(), 7150000) << "every nation shows its mark";
    app->GetHandlers().Events().FieldSocketEventInfluencemarkend();
    EXPECT_EQ(markShown(), 7140000) << "the badge is back";
    // The same end message is sent again and only the war window's answer differs, so the mark now
    // shown depends on the war and no longer on the event.
    SetFaceAnswer("IWarWindows::IsWarInfoVisible", 1);
    app->GetHandlers().Events().FieldSocketEventInfluencemarkend();
    EXPECT_EQ(markShown(), 7150000) << "a war in progress keeps the nation marks";
    g_pItemStore->SetInfluenceMarkFlags(0);
}

// Personal shops open where the pilot walks: a jump that lands him on foot allows them, one that
// puts him in his craft does not.
TEST_F(EventHandlers, AJumpOnFootAllowsPersonalShopsAndOneInTheCraftDoesNot)
{
    // On foot comes first, so that the second pass proves the flag is cleared and was not merely
    // unset from the start.
    for (const uint8_t onFoot : {uint8_t{1}, uint8_t{0}})
    {
        orv::ByteWriter body;
        body.write(int16_t{10}).write(int16_t{20}).write(int16_t{30}).write(onFoot).pad(1);
        app->GetHandlers().Warp().FieldSocketEventWarpSameMap(body.release());
        EXPECT_EQ(app->GetCraftFlags().bPersonalShopMap, onFoot) << int{onFoot};
    }
}

// The body is the map and the channel, two bytes each with the low byte first. Three bytes hold
// only half of the channel, so even the complete map number in front of it must not be used.
TEST_F(EventHandlers, TheMatchsEndWarpsToTheMapItNames)
{
    const uint16_t before = g_pMyGear->Pilot().MapIndex();
    app->GetHandlers().ArenaMatch().FieldSocketArenaFinishWarpOK(std::vector<uint8_t>{0xB9, 0x0B, 2});
    EXPECT_EQ(g_pMyGear->Pilot().MapIndex(), before) << "a cut body changes nothing";
    app->GetHandlers().ArenaMatch().FieldSocketArenaFinishWarpOK(std::vector<uint8_t>{0xB9, 0x0B, 2, 0});
    EXPECT_EQ(g_pMyGear->Pilot().MapIndex(), 3001);
    EXPECT_EQ(g_pMyGear->Pilot().ChannelIndex(), 2);
    EXPECT_EQ(app->GetGameState(), GAME_STATE_LOADING);
}

// Asking to return sets the state and leaves the formation at once, before any answer from the
// server.
TEST_F(EventHandlers, ReturningFromTheArenaLeavesTheFormationThere)
{
    TakeAllCalls();
    app->GetHandlers().ArenaSwitch().RequestReturnFromArena(0);
    EXPECT_EQ(app->GetHandlers().ArenaSwitch().GetArenaState(), ARENA_STATE_RETURNING);
    EXPECT_TRUE(Has(TakeCallNames(), "IFormationWindow::SendLeaveFromArena"));
}

TEST_F(EventHandlers, LandingInACityGivesTheCursorBackWhileASkillHoldsTheCraft)
{
    // Mode 0 is the counterexample: with no skill holding the craft the free cursor stays as it
    // was. Modes 1 and 2 must end both the free cursor and the suspended control.
    for (const uint8_t skillMode : {0, 1, 2})
    {
        SCOPED_TRACE(int(skillMode));
        g_pScene->m_bCityMap = 1;
        g_pMyGear->Flight().SetSkillMode(skillMode);
        // Both are set in every pass, since a pass with a skill clears them.
        g_pMyGear->Input().SetControlSuspended(1);
        g_pMyGear->Input().SetFreeCursor(1);
        app->GetHandlers().GameStart().EnterLoadedMap(g_pMyGear->Pilot().MapIndex(), 0, 0, 0);
        EXPECT_EQ(app->GetGameState(), GAME_STATE_CITY);
        EXPECT_EQ(g_pMyGear->Input().IsFreeCursor(), skillMode ? 0 : 1);
        if (skillMode)
        {
            EXPECT_EQ(g_pMyGear->Input().IsControlSuspended(), 0);
        }
    }
    g_pMyGear->Flight().SetSkillMode(0);
}
