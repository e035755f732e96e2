// The own craft and its map: the clean state at every map entry, and the event objects it flies
// over (object events sent on every frame over them, formation rules, gates into scripted flights).
#include "OwnCraftFixture.h"

#include "faces/GameState.h"
#include "core/SceneNode.h"
#include "data/InfoCache.h"
#include "effectwriter/EffectWriter.h"
#include "engine/EffectInstance.h"
#include "engine/SoundManager.h"
#include "orvpack/ArchiveWriter.h"
#include "support/SoundFixtures.h"
#include "support/VectorExpect.h"
#include "net/MessageTypes.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "windows/tutorial/Tutorial.h"
#include "world/Formation.h"
#include "world/OtherGear.h"
#include "world/UnitFixtures.h"
#include "world/MyGearCinema.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"

#include <string>

namespace
{
// Twenty tiles of 40 units make a map 800 units wide, with its middle at (400, 400).
constexpr int kTiles = 20;
// Shared by the event objects these tests create, so the position in a message tells which object
// was meant.
constexpr uint32_t kEventId = 0x01020304;

#pragma pack(push, 1)
// Must match the message byte for byte: 2 + 4 + 6 + 2 = 14 bytes. Without the packing, padding
// after Type would shift every later field.
struct OBJECT_EVENT_MESSAGE
{
    uint16_t Type;
    uint32_t EventId;
    int16_t Position[3];
    uint8_t Unused[2];
};
#pragma pack(pop)

// Builds the request expected for an object at the given point. The coordinates are cut to whole
// 16-bit numbers, as the message carries them.
std::vector<uint8_t> EventMessage(uint32_t eventId, float x, float y, float z)
{
    const OBJECT_EVENT_MESSAGE message{T_FC_EVENT_REQUEST_OBJECT_EVENT,
                                       eventId,
                                       {int16_t(x), int16_t(y), int16_t(z)},
                                       {}};
    return BytesOf(message);
}
} // namespace

// Gives each test a flat map at height 0, an empty set of event objects and a level craft facing
// +x. That direction matters, because the gates compare it with the way to their linked object.
class OwnCraftMapEvents : public OwnCraftAgainstServer
{
protected:
    void SetUp() override
    {
        OwnCraftAgainstServer::SetUp();
        UseTerrain(kTiles, kTiles, [](float, float) { return 0.0f; });
        // A fresh container, so the event objects in it are just those the test adds.
        g_pScene->m_pTerrain->m_pEventObjects = std::make_unique<CSceneNode>();
        gear->m_nUnitState = 0;
        gear->m_vForward = D3DXVECTOR3(1.0f, 0.0f, 0.0f);
        gear->m_vUp = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    }
    // An event object of the 20-unit test cube at (x, 100, z).
    CMapObject& AddEventObject(float x, float z, uint8_t kind, int16_t index = 0, int16_t link = 0)
    {
        // The kind selects what the object does. The index is the number other objects refer to it
        // by, and the link, kept in Word68, is the index of the object this one points to.
        MAP_OBJECT_RECORD record = MakeMapObjectRecord(kTestCubes[0].Number, x, z, int32_t(kEventId), kind);
        record.Position.y = 100.0f;
        record.EventIndex = index;
        record.Word68 = link;
        auto* object = new CMapObject(record);
        g_pScene->m_pTerrain->m_pEventObjects->AddChild(object);
        return *object;
    }
    // The craft 20 units before the object's face, along +x.
    void ApproachAlongX(float x, float z) { gear->m_vPos = D3DXVECTOR3(x - 25.0f, 100.0f, z); }
};

// A reset keeps the position but clears movement, taxi mode and fire, and recomputes the heading
// and the tile. The fields are first set to other values so that each change shows. Map kind 0
// takes the other branch and moves the craft to a fixed start.
TEST_F(OwnCraftMapEvents, ANewMapFacesTheCraftTowardTheMiddleOrPutsItAtTheSpecialStart)
{
    gear->m_vPos = D3DXVECTOR3(100.0f, 300.0f, 100.0f);
    gear->Flight().m_nThrottle = 2;
    gear->Landing().m_bTaxiMode = 1;
    gear->Flight().m_fSpeed = 80.0f;
    gear->Input().m_bFirePrimary = 1;
    gear->ResetForNewMap();
    EXPECT_EQ(gear->m_vPos, D3DXVECTOR3(100.0f, 300.0f, 100.0f)) << "the position stays";
    EXPECT_EQ(gear->m_vForward.y, 0.0f);
    // The point faced is (400 + r1, 400 + r2) with r1, r2 in 0..99: from (100, 100) the heading's
    // z over x lies between 300 / 399 and 399 / 300.
    ASSERT_GT(gear->m_vForward.x, 0.0f);
    const float slope = gear->m_vForward.z / gear->m_vForward.x;
    EXPECT_GE(slope, 300.0f / 399.0f - 1e-4f);
    EXPECT_LE(slope, 399.0f / 300.0f + 1e-4f);
    EXPECT_NEAR(D3DXVec3Length(&gear->m_vForward), 1.0f, 1e-4f);
    EXPECT_EQ(gear->Flight().m_nThrottle, 1);
    EXPECT_EQ(gear->Input().m_bStopped, 1);
    EXPECT_EQ(gear->Landing().m_bTaxiMode, 0);
    EXPECT_EQ(gear->Flight().m_fSpeed, 0.0f);
    EXPECT_EQ(gear->Input().m_bFirePrimary, 0);
    // 100 / 40 is 2.5, cut to tile 2.
    EXPECT_EQ(gear->m_nTileX, 2);
    EXPECT_EQ(gear->m_nTileZ, 2);

    g_pScene->m_nMapKind = 0;
    gear->ResetForNewMap();
    EXPECT_EQ(gear->m_vPos, D3DXVECTOR3(2702.0f, 178.0f, 516.5f));
    EXPECT_EQ(gear->m_vForward, D3DXVECTOR3(1.0f, 0.0f, 0.0f));
    // 2702 / 40 is 67.55 and 516.5 / 40 is 12.9, cut to 67 and 12. The tile is not held to the 20
    // tiles of the terrain in use.
    EXPECT_EQ(gear->m_nTileX, 67);
    EXPECT_EQ(gear->m_nTileZ, 12);
}

// The expected list grows along with the calls: two kinds, two entries and three frames give 12
// requests, and the shop adds one more. Comparing the whole list at the end checks the number, the
// content and the order together.
TEST_F(OwnCraftMapEvents, ObjectEventsGoOutEveryFrameOverTheObjectAndNotInFormationFlight)
{
    constexpr int kFrames = 3;
    std::vector<std::vector<uint8_t>> expected;
    for (uint8_t kind : {uint8_t(3), uint8_t(15)})
    {
        // The two objects stand 300 units apart in z, so the craft is over one of them at a time.
        const float z = kind == 3 ? 200.0f : 500.0f;
        CMapObject& object = AddEventObject(300.0f, z, kind);
        for (int entry = 0; entry < 2; ++entry)
        {
            ApproachAlongX(300.0f, z);
            for (int frame = 0; frame < kFrames; ++frame)
            {
                gear->Cinema().CheckEventObjects();
                expected.push_back(EventMessage(kEventId, 300, 100, z));
            }
            EXPECT_EQ(gear->Cinema().m_pEventObjectBelow, &object) << int(kind);
            // Leaving must clear the remembered object and send nothing, so no message is added to
            // the expected list here.
            gear->m_vPos = D3DXVECTOR3(700.0f, 100.0f, 700.0f); // away from every object
            gear->Cinema().CheckEventObjects();
            EXPECT_EQ(gear->Cinema().m_pEventObjectBelow, nullptr);
        }
    }
    // Over a building's screen only kind 15 asks.
    app->ChangeGameState(GAME_STATE_SHOP);
    for (float z : {200.0f, 500.0f})
    {
        ApproachAlongX(300.0f, z);
        gear->Cinema().CheckEventObjects();
    }
    app->ChangeGameState(GAME_STATE_FIELD);
    expected.push_back(EventMessage(kEventId, 300, 100, 500));
    EXPECT_EQ(Field(T_FC_EVENT_REQUEST_OBJECT_EVENT, expected.size()), expected)
        << "one request on every frame over the object";

    // A craft in formation flight asks through nobody unless the formation has it follow.
    CMapObject& gate = AddEventObject(300.0f, 300.0f, 1);
    CFormation& formation = *gear->m_pFormation;
    const uint64_t number = 7;
    const std::span<const uint8_t> numberBytes(reinterpret_cast<const uint8_t*>(&number), sizeof(number));
    // The same number is used for both roles: first the craft joins as a member and must send
    // nothing, then it leads a formation of its own.
    formation.OnPutLastPartyInfo(numberBytes); // a member
    formation.RequestFlightPosition();
    gear->Cinema().SendObjectEventRequest(&gate);
    EXPECT_TRUE(Field(T_FC_PARTY_REQUEST_PARTY_OBJECT_EVENT, 0).empty());
    // The member state has to end before the craft can be shown as a leader.
    formation.Disband();
    formation.OnCreateOk(numberBytes); // the leader
    gear->Cinema().SendObjectEventRequest(&gate);
    const auto party = Field(T_FC_PARTY_REQUEST_PARTY_OBJECT_EVENT, 1);
    ASSERT_EQ(party.size(), 1u);
    uint32_t eventId = 0;
    // The event id follows the two type bytes, and is copied out because it is not aligned there.
    std::memcpy(&eventId, party[0].data() + 2, sizeof(eventId));
    EXPECT_EQ(eventId, kEventId);
    // The leader's request goes out as a party message in place of the server request, so the list
    // of server requests keeps its former length.
    EXPECT_EQ(Field(T_FC_EVENT_REQUEST_OBJECT_EVENT, expected.size() + 1).size(), expected.size())
        << "nothing more went to the server";
}

// This overload takes an event index, searches the event objects for it and sends the request for
// the one found. The objects share one event id, so the positions show that 9 found the second
// object and 7 the first.
TEST_F(OwnCraftMapEvents, AnImageSequenceAsksForTheEventOfTheObjectItNames)
{
    AddEventObject(300.0f, 200.0f, 15, 7);
    AddEventObject(500.0f, 400.0f, 15, 9);
    gear->Cinema().SendObjectEventRequest(int32_t{9});
    gear->Cinema().SendObjectEventRequest(int32_t{8}); // no such object: nothing goes out
    gear->Cinema().SendObjectEventRequest(int32_t{7});
    const std::vector<std::vector<uint8_t>> expected = {EventMessage(kEventId, 500, 100, 400),
                                                        EventMessage(kEventId, 300, 100, 200)};
    EXPECT_EQ(Field(T_FC_EVENT_REQUEST_OBJECT_EVENT, 2), expected);
}

// A kind 10 gate compares the craft's heading with the way to its linked object before it starts
// the flight. The first link points back along -x; the second lies 300 ahead and 280 to the side.
TEST_F(OwnCraftMapEvents, AFlightGateStartsOnlyTowardItsLinkedObject)
{
    // Gate 7 at x = 300 links to object 8, which lies behind the craft flying +x.
    AddEventObject(300.0f, 300.0f, 10, 7, 8);
    AddEventObject(100.0f, 300.0f, 0, 8);
    ApproachAlongX(300.0f, 300.0f);
    gear->Flight().m_fSpeed = 90.0f;
    gear->Cinema().CheckEventObjects();
    EXPECT_EQ(gear->Cinema().m_bEventFlight, 0) << "a right angle or more to the link starts nothing";
    // An unchanged speed shows that the refused gate left the craft alone.
    EXPECT_EQ(gear->Flight().m_fSpeed, 90.0f);

    // Linked ahead: the sequence starts; without cinema paths it stops after placing the path.
    AddEventObject(600.0f, 320.0f, 0, 9);
    AddEventObject(300.0f, 600.0f, 10, 10, 9);
    ApproachAlongX(300.0f, 600.0f);
    gear->Cinema().CheckEventObjects();
    // The flight flag and step 1 are set even though no cinema could run, so these fields, not
    // m_bCinema, tell that the event flight began.
    EXPECT_EQ(gear->Cinema().m_bEventFlight, 1);
    EXPECT_EQ(gear->Cinema().m_nEventStep, 1);
    EXPECT_EQ(gear->Flight().m_fSpeed, 150.0f);
    EXPECT_EQ(gear->Cinema().m_bCinema, 0);
    EXPECT_EQ(gear->Cinema().m_nEventCinema, 0);
}

// A kind-8 gate sends the craft out toward its linked object only when that lies ahead and off
// the straight line, the craft flies alone and no gate cinema runs; the end of an event flight
// ends there first.
TEST_F(OwnCraftMapEvents, AGateOfKind8DepartsOnlyTowardALinkAheadAndOffTheLine)
{
    const struct
    {
        const char* name;
        // An offset of (300, 0) lies on the craft's line and (0, 200) at a right angle to it;
        // neither may start the departure, while (300, 200) does.
        float linkX, linkDz; // the linked object from the gate
        int32_t eventCinema;
        bool formation;
        bool departs;
    } cases[] = {
        {"ahead and aside", 300.0f, 200.0f, 0, false, true},
        {"straight ahead", 300.0f, 0.0f, 0, false, false},
        {"behind", -300.0f, 200.0f, 0, false, false},
        {"at a right angle", 0.0f, 200.0f, 0, false, false},
        {"another cinema runs", 300.0f, 200.0f, 1700001, false, false},
        {"in formation flight", 300.0f, 200.0f, 0, true, false},
    };
    // A departure sets the speed to this value, so 250 against the 90 set below tells the two
    // outcomes apart.
    gear->Equipment().m_fEngineBoostBase = 250.0f;
    float z = 100.0f;
    int16_t link = 30;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own gate 60 units further along z and its own link number, so objects
        // left from earlier cases are neither flown over nor found as the link.
        z += 60.0f;
        ++link;
        AddEventObject(300.0f, z, 8, 0, link);
        AddEventObject(300.0f + c.linkX, z + c.linkDz, 0, link);
        ApproachAlongX(300.0f, z);
        gear->Flight().m_fSpeed = 90.0f;
        // Set to brake before each case, because a departure also puts the throttle back to
        // cruise.
        gear->Flight().m_nThrottle = THROTTLE_BRAKE;
        gear->Cinema().m_nEventCinema = c.eventCinema;
        CFormation& formation = *gear->m_pFormation;
        const uint64_t number = 7;
        if (c.formation)
        {
            formation.OnPutLastPartyInfo({reinterpret_cast<const uint8_t*>(&number), sizeof(number)});
            formation.RequestFlightPosition();
            ASSERT_TRUE(formation.IsInFormation());
        }
        gear->Cinema().CheckEventObjects();
        EXPECT_EQ(gear->Flight().m_fSpeed, c.departs ? 250.0f : 90.0f);
        EXPECT_EQ(gear->Flight().m_nThrottle, c.departs ? THROTTLE_CRUISE : THROTTLE_BRAKE);
        // Undone here, so that the formation and the running cinema of one case do not hold back
        // the next.
        if (c.formation) formation.Disband();
        gear->Cinema().m_nEventCinema = 0;
    }

    // The gate at the end of an event flight ends the flight, whatever its link.
    AddEventObject(300.0f, 700.0f, 8, 0, 99);
    ApproachAlongX(300.0f, 700.0f);
    gear->Cinema().m_bEventFlight = gear->Cinema().m_bEventCinema = 1;
    // Step 3 is the last leg of an event flight; passing the gate moves it to 4, clears both event
    // flags and returns the craft to its normal state.
    gear->Cinema().m_nEventStep = 3;
    gear->m_nUnitState = UNIT_STATE_CINEMA;
    gear->Cinema().CheckEventObjects();
    EXPECT_EQ(gear->Cinema().m_nEventStep, 4);
    EXPECT_EQ(gear->m_nUnitState, UNIT_STATE_NORMAL);
    EXPECT_EQ(gear->Cinema().m_bEventFlight, 0);
    EXPECT_EQ(gear->Cinema().m_bEventCinema, 0);
}

// A warp gate within 10 units flies the craft in: pointed from the destination through the gate,
// it takes the gate path and its camera path, the gate shows its effect, and the gate object near
// it opens with its sound and is reported to the server.
TEST_F(OwnCraftMapEvents, EnteringAWarpGatePointsTheCraftThroughItAndOpensTheGateObject)
{
    // Only the first sound belongs to this gate object. The archive holds both, so finding one and
    // not the other shows that the sound was picked by the object.
    constexpr int32_t kGateObject = 3151300, kGateSound = 2006023, kOtherGateSound = 82;
    const std::string content = std::getenv("ORV_CONTENT_DIR");
    WriteModelArchive(content + "/Res-Tex", kGateObject, BoxModelText({-10, -10, -10}, {10, 10, 10}));
    g_pInfoCache->PutMapObjectInfo(BytesOf(MakeMapObjectInfo(kGateObject)));
    world_effects::ReloadWith(content, {"01100011"});
    orv::test::EffectFixture paths;
    // One two-key path serves for both entries: 01000002 is the gate path that m_nEventCinema
    // reports, and 08000003 the camera path.
    const auto path = effectwriter::CinemaEntry(2, {{{0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 100, 1}},
                                                    {{0, 0, 100, 0, 0, 1, 0, 1, 0, 0, 0, 100, 100, 1}}});
    paths.AddPath("01000002", path);
    paths.AddPath("08000003", path);
    paths.WriteInto(content);
    // Must follow WriteInto, since the archive has to hold the paths by the time it is opened.
    g_pScene->OpenCinemaArchive();
    auto& wide = g_pScene->m_pTerrain->m_pWideObjects;
    if (!wide) wide = std::make_unique<CSceneNode>();
    // The gate object stands 150 units from the craft in x, apart from the event object that marks
    // the warp gate.
    MAP_OBJECT_RECORD record = MakeMapObjectRecord(kGateObject, 150.0f, 300.0f);
    record.Position.y = 100.0f;
    auto* gateObject = new CMapObject(record);
    wide->AddChild(gateObject);

    const std::vector<uint8_t> wave = MakeWaveFile(1, 1000, 8, std::vector<uint8_t>(1000, 1));
    environment.WriteFile("Res-Snd/sound.dat", orvpack::BuildArchive({{"02006023", wave}, {"00000082", wave}}));
    CSoundManager* sound = GetAppSoundManager();
    ASSERT_NE(sound, nullptr);
    // Restarted after sound.dat has been written, so that the manager works from the new archive.
    sound->Cleanup();
    sound->Init();

    // Collects the positions of the gate effects in list order. Those of an earlier case may still
    // be listed, so the cases compare the count before and after.
    const auto gateEffects = []
    {
        std::vector<D3DXVECTOR3> at;
        const CSceneNode* list = GetAppWorldEffectNode();
        for (const CSceneNode* node = list ? list->m_pChild : nullptr; node; node = node->m_pNext)
            if (node->m_nType == UNIT_TYPE_EFFECT_INSTANCE &&
                static_cast<const CEffectInstance*>(node)->GetEffectNumber() == 1100011)
                at.push_back(static_cast<const CEffectInstance*>(node)->GetPosition());
        return at;
    };
    const D3DXVECTOR3 destination(100.0f, 100.0f, 300.0f), craft(300.0f, 100.0f, 300.0f);
    // The way through is (1, 0, 0) moved by (0.001, -0.002, 0.001). Without this shift it would be
    // parallel to a destination facing (1, 0, 0), and no side vector could be formed from the two.
    const D3DXVECTOR3 offLine(1.001f, -0.002f, 0.001f);
    const struct
    {
        const char* name;
        D3DXVECTOR3 facing; // of the destination
        D3DXVECTOR3 through;
    } cases[] = {
        {"the destination faces up", {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {"the destination faces the way through", {1.0f, 0.0f, 0.0f},
         offLine / D3DXVec3Length(&offLine)}, // moved off the line, or the placement degenerates
    };
    gear->Equipment().m_fEngineBoostBase = 250.0f;
    int16_t link = 40;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ++link;
        // Replaces the previous case's gate and destination, which stood at the same places.
        g_pScene->m_pTerrain->m_pEventObjects = std::make_unique<CSceneNode>();
        // Two units from the craft, well inside the 10 at which a warp gate acts.
        const D3DXVECTOR3 gate = AddEventObject(craft.x + 2.0f, craft.z, 1, 0, link).m_vPos;
        AddEventObject(destination.x, destination.z, 0, link).m_vFacing = c.facing;
        gear->m_vPos = craft;
        const size_t effectsBefore = gateEffects().size();
        gear->Cinema().ActivateNearbyWarpObject(0);

        // The placement is read from the matrix by rows: the second is the destination's facing,
        // used as up, the third the way through and the fourth the craft's own position.
        const D3DXMATRIX& world = gear->m_matWorld;
        ExpectNear(D3DXVECTOR3(world._41, world._42, world._43), craft, 1e-6f, "the fourth row");
        ExpectNear(D3DXVECTOR3(world._31, world._32, world._33), c.through, 1e-5f, "the third row");
        ExpectNear(D3DXVECTOR3(world._21, world._22, world._23), c.facing, 1e-6f, "the second row");
        ExpectNear(gear->Cinema().m_vGateCentre, destination, 1e-6f, "the gate centre");
        // The distance from the destination to the craft, 300 - 100 = 200; measured to the gate at
        // x 302 it would be 202.
        EXPECT_FLOAT_EQ(gear->Cinema().m_fGateRadius, 200.0f);
        EXPECT_EQ(gear->Cinema().m_bCinema, 1);
        EXPECT_EQ(gear->Cinema().m_nEventCinema, 1000002);
        EXPECT_NE(gear->Cinema().m_pWarpCinema, nullptr);
        EXPECT_EQ(gear->Cinema().m_bLandingCinema, 1) << "the camera path";
        const std::vector<D3DXVECTOR3> effects = gateEffects();
        ASSERT_EQ(effects.size(), effectsBefore + 1);
        ExpectNear(effects.back(), gate, 1e-6f, "the gate's effect");
        EXPECT_EQ(gear->Flight().m_fSpeed, 250.0f);
        // Ends the cinema so that the next case starts from a craft without one.
        gear->Cinema().StopCinema();
    }
    EXPECT_EQ(gateObject->m_nCondition, 8u);
    EXPECT_NE(sound->FindSoundSet(kGateSound), nullptr);
    EXPECT_EQ(sound->FindSoundSet(kOtherGateSound), nullptr);
    // Type, object number, its position, six zero bytes, condition 8 and a zero high word.
    std::vector<uint8_t> report = {0x00, 0x47, 0xc4, 0x15, 0x30, 0x00, 150, 0, 100, 0, 0x2c, 0x01};
    report.insert(report.end(), {0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0});
    // One report for each of the two cases, although the object already has condition 8 in the
    // second.
    EXPECT_EQ(Field(T_FC_OBJECT_CHANGE_BODYCONDITION, 2), std::vector<std::vector<uint8_t>>(2, report));

    // Without a gate object within 1000 units the gate path runs without sound or report.
    wide->RemoveChild(gateObject);
    gear->m_vPos = craft;
    gear->Cinema().ActivateNearbyWarpObject(0);
    EXPECT_EQ(gear->Cinema().m_nEventCinema, 1000002);
    // Still the two reports from before, so the third passage added none.
    EXPECT_EQ(Field(T_FC_OBJECT_CHANGE_BODYCONDITION, 3).size(), 2u);
    gear->Cinema().StopCinema();
    sound->Cleanup();
}

// An event flight is a chain of steps, and an object acts only when the flight is on and its step
// is the one the object waits for. When it acts, the step rises by one and the flight flag is
// cleared; otherwise the flag and the step stay as they were.
TEST_F(OwnCraftMapEvents, EventFlightObjectsActOnlyInTheirStep)
{
    const struct
    {
        uint8_t kind;
        int32_t eventFlight, stepBefore;
        int32_t stepAfter, stateAfter, walkRequest;
    } cases[] = {
        {11, 1, 1, 2, 4, 21}, // the landing that lets the pilot walk at the linked object
        {11, 0, 1, 1, 0, 0},  // not in an event flight
        {13, 1, 3, 4, 0, 0},  // the flight's end
        {13, 1, 1, 1, 0, 0},  // not in step 1
    };
    float z = 100.0f;
    for (const auto& c : cases)
    {
        z += 60.0f;
        AddEventObject(300.0f, z, c.kind, 0, 21);
        ApproachAlongX(300.0f, z);
        gear->m_nUnitState = 0;
        gear->Cinema().m_bEventFlight = c.eventFlight;
        gear->Cinema().m_nEventStep = c.stepBefore;
        // Cleared for each case, or the 21 from the first would still be there in the others.
        gear->Cinema().m_nWalkRequest = 0;
        gear->Cinema().CheckEventObjects();
        const std::string name = "kind " + std::to_string(c.kind) + " step " + std::to_string(c.stepBefore);
        EXPECT_EQ(gear->Cinema().m_nEventStep, c.stepAfter) << name;
        EXPECT_EQ(gear->m_nUnitState, c.stateAfter) << name;
        EXPECT_EQ(gear->Cinema().m_nWalkRequest, c.walkRequest) << name;
        EXPECT_EQ(gear->Cinema().m_bEventFlight, c.stepAfter == c.stepBefore ? c.eventFlight : 0) << name;
    }

    // The tutorial's gates count only in its first lesson.
    CFakeWindows windows;
    AddEventObject(300.0f, 600.0f, 100);
    ApproachAlongX(300.0f, 600.0f);
    SetFaceAnswer("ITutorial::IsRunning", true);
    // The craft stays over the gate for both calls, so only the lesson differs, and one PassGate
    // in total is right.
    for (int lesson : {2, 1})
    {
        SetFaceAnswer("ITutorial::GetLesson", lesson);
        gear->Cinema().CheckEventObjects();
    }
    EXPECT_EQ(FaceCallCount(TakeFaceCallNames(), "ITutorial::PassGate"), 1);
}

// A landing that lets the pilot walk ends at the map's walk point: the frame puts the pilot on
// foot near it with the application's view put back, and tells the server.
TEST_F(OwnCraftMapEvents, AWalkRequestLeavesTheCraftAtTheWalkPointWithItsView)
{
    // The kind 14 object is the walk point. The craft is never placed near it, so ending up within
    // 30 units of it must come from the walk request.
    AddEventObject(300.0f, 300.0f, 14);
    gear->Cinema().SetWalkRequest(21);
    gear->Cinema().m_bWalkForced = 1;
    // The count is compared with its value before the frame, because setup may already have reset
    // the view.
    const int resets = app->GetViewObjectResetCount();
    gear->FrameMove(0.033f);
    EXPECT_EQ(app->GetViewObjectResetCount(), resets + 1);
    EXPECT_EQ(gear->Cinema().m_nWalkRequest, 0);
    EXPECT_NEAR(gear->m_vPos.x, 300.0f, 30.0f);
    EXPECT_NEAR(gear->m_vPos.z, 300.0f, 30.0f);
    EXPECT_EQ(Field(T_FC_CHARACTER_CHANGE_CHARACTER_MODE, 1).size(), 1u);
}

// Sends the key through the application's window, so the route from the window to the craft is
// covered too. SendMessage returns only after the message is handled, which lets the results be
// checked at once.
TEST_F(OwnCraftMapEvents, EscapeSkipsTheEndOfAnEventCinema)
{
    app->ChangeGameState(GAME_STATE_FIELD);
    gear->Cinema().m_bCinema = 1;
    gear->Cinema().m_bEventCinema = 1;
    gear->Cinema().m_nEventStep = 3;
    SendMessage(app->GetWindow(), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    EXPECT_EQ(gear->Cinema().m_nEventStep, 4);
    EXPECT_EQ(gear->Cinema().m_bEventCinema, 0);
    EXPECT_EQ(gear->Cinema().m_bCinema, 0);
}

// With a lift of kind 21 or 22 close by, the pilot's height is left at 100; otherwise one tick
// sets him down on the cube. Lifts 5 and 10 units away hold him, one 15 units away does not.
TEST_F(OwnCraftMapEvents, AnotherPilotOnALiftKeepsItsHeightAndElsewhereStandsOnTheObjectBelow)
{
    g_pScene->m_Candidates = {PlaceCube(D3DXVECTOR3(200.0f, 40.0f, 200.0f))};
    const struct
    {
        bool lift;
        float liftX;
        uint8_t kind;
        bool keepsHeight;
    } cases[] = {{false, 0.0f, 0, false}, {true, 205.0f, 22, true}, {true, 210.0f, 21, true}, {true, 215.0f, 22, false}};
    uint16_t index = 0x0400;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.liftX);
        // Removes the lift of the case before, which could otherwise still hold the new pilot.
        g_pScene->m_pTerrain->m_pEventObjects = std::make_unique<CSceneNode>();
        if (c.lift) AddEventObject(c.liftX, 200.0f, c.kind);
        auto pilot = MakeUnit<COtherGear>(index++);
        pilot->m_bOnFoot = 1;
        pilot->m_vPos = D3DXVECTOR3(200.0f, 100.0f, 200.0f);
        // With the server's position equal to his own, the pilot has no distance to make up, so a
        // change in height comes from what is below him.
        pilot->m_vServerPos = pilot->m_vPos;
        app->SetElapsed(0.05f);
        pilot->Tick();
        if (c.keepsHeight)
            EXPECT_EQ(pilot->m_vPos.y, 100.0f);
        else
            EXPECT_LT(pilot->m_vPos.y, 60.0f) << "it stands on the cube";
    }
    g_pScene->m_Candidates.clear();
}
