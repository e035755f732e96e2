/*
 * Puts an on-foot city pilot on a small synthetic map, drives it by direct calls, frame steps or
 * window messages, and checks positions, states, face calls and the bytes sent to the server. Two
 * fixtures share the work: one builds a walkable floor for walking, lifts, camera and shadow, the
 * other adds a server side and a fixed view so that world points can be projected to screen points
 * and clicked. The pilot, scene, camera and own craft are globals that the base fixtures must have
 * set up first. The scene's map-ready flag is raised for tests that need the ground and lowered
 * again afterwards.
 */
#include "OwnCraftFixture.h"

#include "app/ClientApplication.h"
#include "faces/GameState.h"
#include "engine/Camera.h"
#include "engine/CinemaPath.h"
#include "handlers/LoginHandlers.h"
#include "handlers/ServerHandlers.h"
#include "net/MessageTypes.h"
#include "platform/Cursor.h"
#include "interface/Interface.h"
#include "world/CityPilot.h"
#include "world/Formation.h"
#include "world/OtherGear.h"
#include "world/Scene.h"
#include "world/MyGearCinema.h"
#include "support/OtherCraftEntry.h"

#include <cmath>
#include <cstring>

namespace
{
// A city block: a floor cube whose top is at height 0 under tiles of the walkable type.
class CityPilotTest : public OwnCraftTest
{
protected:
    // The base fixture runs first because the scene, the terrain helper and the pilot are used
    // right after it. A failed assertion here keeps the test body from running, while TearDown
    // still does its work.
    void SetUp() override
    {
        OwnCraftTest::SetUp();
        UseTerrain(12, 12, [](float, float) { return -50.0f; });
        // A tile is 40 units wide (index 7 covers 280 to 320), so the pilot's start at 200 falls
        // in tile 5 and the twelve tiles reach to 480.
        for (int x = 0; x < 12; ++x)
            for (int z = 0; z < 12; ++z) Tile(x, z).TileType14 = 3; // the landing word beside it stays 0
        // The floor cube's top at 0 lies above the terrain at -50, so a pilot standing at height 1
        // shows that the ground came from the cube and not from the terrain.
        PlaceCube({200.0f, -180.0f, 200.0f}, kTestCubes[2]);
        g_pScene->m_bMapReady = TRUE;
        ASSERT_NE(g_pCityPilot, nullptr);
        pilot = g_pCityPilot;
        pilot->m_vPos = D3DXVECTOR3(200.0f, 1.0f, 200.0f);
        pilot->m_vForward = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
        pilot->m_nWalkState = CITY_PILOT_STANDING;
    }
    void TearDown() override
    {
        // The flag is lowered before the base teardown, while the scene is still there to be
        // written to.
        g_pScene->m_bMapReady = FALSE;
        OwnCraftTest::TearDown();
    }
    // Sets the target fields directly, without a click, and then calls Walk alone in steps of
    // 0.05, so lifts and camera input stay out of the result. Two seconds make about 40 steps. A
    // call continues from wherever the last one left the pilot.
    void WalkTo(const D3DXVECTOR3& target, float seconds)
    {
        pilot->m_vTarget = target;
        // The direction is horizontal and keeps its full length: a target 60 further along x gives
        // (60, 0, 0). The target's height plays no part in it.
        pilot->m_vTargetDir = D3DXVECTOR3(target.x - pilot->m_vPos.x, 0.0f, target.z - pilot->m_vPos.z);
        pilot->m_bTargetActive = 1;
        for (float t = 0.0f; t < seconds; t += 0.05f) pilot->Walk(0.05f);
    }
    // Adds an event object to the terrain map's own list, where the pilot's event code finds it.
    // The index is the number an object is found by, and the link names the index of its partner:
    // a link of 5 leads to the object whose index is 5.
    CMapObject* EventObject(uint8_t kind, const D3DXVECTOR3& at, int16_t index = 0, int16_t link = 0)
    {
        MAP_OBJECT_RECORD record = MakeMapObjectRecord(kTestCubes[0].Number, at.x, at.z, 1);
        // The record maker takes only x and z, so the height has to be filled in before the object
        // is built from the record.
        record.Position.y = at.y;
        record.EventKind = kind;
        record.EventIndex = index;
        record.Word68 = link;
        auto* object = new CMapObject(record);
        g_pTerrainMap->m_pEventObjects->AddChild(object);
        return object;
    }
    CCityPilot* pilot = nullptr;
};
} // namespace

TEST_F(CityPilotTest, ThePilotWalksToTheClickedPointAndStopsAtWallsAndTheWalkableEdge)
{
    // The first walk covers 60 units over open floor. A tolerance of 3.2 for a step and a half
    // means a little over 2 units a step, so 40 steps are more than enough to arrive.
    WalkTo({260.0f, 1.0f, 200.0f}, 2.0f);
    EXPECT_EQ(pilot->m_nWalkState, CITY_PILOT_STANDING);
    EXPECT_LT(std::fabs(pilot->m_vPos.x - 260.0f), 3.2f) << "stopped within a step and a half of the point";
    EXPECT_NEAR(pilot->m_vPos.y, 1.0f, 1e-3f) << "one unit above the floor";
    EXPECT_NEAR(pilot->m_vForward.x, 1.0f, 1e-3f);
    EXPECT_EQ(gear->m_vPos, pilot->m_vPos) << "the own craft follows the pilot";

    // The wall is centred at 300 and starts at 290, between the pilot near 260 and the target at
    // 340. The upper bound proves that it stopped him, the lower bound of 270 that he did walk up
    // to it.
    PlaceCube({300.0f, 10.0f, 200.0f});
    WalkTo({340.0f, 1.0f, 200.0f}, 2.0f);
    EXPECT_EQ(pilot->m_nWalkState, CITY_PILOT_STANDING);
    EXPECT_LT(pilot->m_vPos.x, 290.0f - 2.0f) << "a wall stops the pilot at its frame's start";
    EXPECT_GT(pilot->m_vPos.x, 270.0f);

    // The wall was placed last, so it is the back entry of both lists. It has to leave both, or
    // the scene would still hold an entry for a cube the fixture has dropped, and the next walk
    // would not test the tile alone.
    cubes.pop_back();
    g_pScene->m_NearObjects.pop_back();
    pilot->m_vPos = D3DXVECTOR3(200.0f, 1.0f, 200.0f);
    Tile(7, 5).TileType14 = 0; // x 280..320
    Tile(7, 5).CraftValue16 = 3; // a landing word of a walkable type does not make the tile walkable
    WalkTo({340.0f, 1.0f, 200.0f}, 3.0f);
    EXPECT_LT(pilot->m_vPos.x, 280.0f) << "no step onto a tile that is not walkable";
    EXPECT_GT(pilot->m_vPos.x, 270.0f);
}

// The body set's standing and walking groups are primary: their running time animates the model.
TEST_F(CityPilotTest, ThePilotModelIsAnimatedByItsBodySet)
{
    // The effect set is checked only after the reset for a new map. Four frames of 0.25 make one
    // second, and a time above 0.5 can't come from a single frame, so the time must add up across
    // frames.
    pilot->ResetForNewMap();
    ASSERT_NE(pilot->m_pEffectSet, nullptr);
    for (int frame = 0; frame < 4; ++frame) pilot->FrameMove(0.25f);
    EXPECT_GT(pilot->GetDrawRecord().fAnimTime, 0.5f);
}

// The first frame on a map and a lift ride skip the wall and ground checks but not the tile.
TEST_F(CityPilotTest, TheTileIsTestedOnTheFirstFrameAndDuringALiftRide)
{
    // The cases are a first frame on tile type 23, a ride that goes on over the same type, and a
    // ride over type 0, which must end in standing.
    const struct
    {
        CITY_PILOT_STATE state;
        uint8_t tile;
        CITY_PILOT_STATE after;
        int32_t onTile23;
    } cases[] = {{CITY_PILOT_PLACED, 23, CITY_PILOT_STANDING, 1},
                 {CITY_PILOT_RIDING, 23, CITY_PILOT_RIDING, 1},
                 {CITY_PILOT_RIDING, 0, CITY_PILOT_STANDING, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.state << " " << int(c.tile));
        const D3DXVECTOR3 start(200.0f, 1.0f, 200.0f);
        pilot->m_vPos = start;
        // The flag starts as the opposite of the expected value, so the check passes only if Walk
        // really writes it.
        pilot->m_bOnTile23 = c.tile == 23 ? 0 : 1;
        // Position 200 divided by the tile width of 40 gives index 5, the tile under the pilot.
        Tile(5, 5).TileType14 = c.tile;
        pilot->m_nWalkState = c.state;
        // At this speed one step of 0.05 would lift the pilot by 1.785, so an unchanged position
        // in the refused case shows that the move was taken back or not made.
        pilot->m_vLiftVelocity = D3DXVECTOR3(0.0f, 35.7f, 0.0f);
        pilot->Walk(0.05f);
        EXPECT_EQ(pilot->m_nWalkState, c.after);
        EXPECT_EQ(pilot->m_bOnTile23, c.onTile23);
        if (c.after == CITY_PILOT_STANDING && c.state == CITY_PILOT_RIDING)
        {
            EXPECT_EQ(pilot->m_vPos, start) << "a ride onto a tile that is not walkable stops where the frame began";
        }
    }
}

TEST_F(CityPilotTest, TheServerTimersRunOnWhileThePilotWalks)
{
    // The clock belongs to the own craft's timer list, but here only the pilot's frame runs. It
    // must advance by the full frame time, once.
    const float before = gear->m_TimerList.m_fClock;
    pilot->FrameMove(0.5f);
    EXPECT_FLOAT_EQ(gear->m_TimerList.m_fClock, before + 0.5f);
}

TEST_F(CityPilotTest, ALiftCarriesThePilotUpAndAsksForTheObjectEventAtTheTop)
{
    // Kind 21 is the lower end and kind 22 the upper end, 100 above it. Once the ride starts, the
    // lift state holds the kind of the end being approached, 22.
    EventObject(21, {200.0f, 0.0f, 200.0f});
    EventObject(22, {200.0f, 100.0f, 200.0f});
    pilot->UpdateLift(0.05f);
    EXPECT_EQ(pilot->m_nWalkState, CITY_PILOT_RIDING);
    EXPECT_EQ(pilot->m_nLiftState, 22);
    EXPECT_NEAR(pilot->m_vLiftVelocity.y, 35.7f, 1e-4f);
    // The lift update sets the velocity and Walk then applies it, so they run in this order.
    // Eighty frames of 0.05 at 35.7 a second allow for about 143 units, more than the 100 between
    // the ends; the bound also stops the loop if the ride fails to finish.
    for (int frame = 0; frame < 80 && pilot->m_nLiftState != 0; ++frame)
    {
        pilot->UpdateLift(0.05f);
        pilot->Walk(0.05f);
    }
    EXPECT_EQ(pilot->m_nLiftState, 0);
    EXPECT_GT(pilot->m_vPos.y, 85.0f);
    EXPECT_EQ(pilot->m_vLiftVelocity, D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    // An exact comparison works because the loop ends in the very frame that sets the countdown,
    // before another lift update could reduce it.
    EXPECT_EQ(pilot->m_fLiftCountdown, 10.0f) << "no second ride for ten seconds";
}

TEST_F(CityPilotTest, TheRightButtonDragsTheCameraUnlessTheViewIsLocked)
{
    ASSERT_NE(g_pCamera, nullptr);
    // The locked case comes first, so a drag left from the unlocked pass can't make it fail. The
    // button release ends the drag before the next pass.
    for (const int32_t locked : {1, 0})
    {
        gear->m_bViewLock = locked;
        pilot->OnWindowMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(100, 100));
        EXPECT_EQ(pilot->m_bRightDrag, !locked) << locked;
        EXPECT_EQ(g_pCamera->m_bMouseLook, !locked) << locked << ": the camera's own drag";
        pilot->OnWindowMessage(WM_RBUTTONUP, 0, MAKELPARAM(100, 100));
        EXPECT_FALSE(g_pCamera->m_bMouseLook) << locked;
    }
}

// A drag turns the camera by the cursor's movement since the last frame, not since the press, and
// the turn ends with the button: a swing-back left over from a walk turns the view no further.
TEST_F(CityPilotTest, ARightDragTurnsTheCameraByEachMoveOnce)
{
    ASSERT_NE(g_pCamera, nullptr);
    gear->m_bViewLock = 0;
    gear->m_vPos = pilot->m_vPos; // the camera turns about the own craft, which follows the pilot
    g_pCamera->m_vDesiredEye = pilot->m_vPos + D3DXVECTOR3(0.0f, 10.0f, -30.0f);
    // Moves the real cursor and returns the same client point packed for the message, so code that
    // reads either one sees the same place. SetCursorPos wants screen coordinates, hence the
    // conversion.
    auto cursorAt = [](int x, int y)
    {
        POINT point{x, y};
        ClientToScreen(GetAppWindow(), &point);
        SetCursorPos(point.x, point.y);
        return MAKELPARAM(x, y);
    };
    pilot->OnWindowMessage(WM_RBUTTONDOWN, 0, cursorAt(100, 100));
    // The horizontal direction from the pilot to the eye, and the angle between two of them.
    auto facing = [&]
    {
        const D3DXVECTOR3 d = g_pCamera->m_vDesiredEye - pilot->m_vPos;
        return std::atan2(d.x, d.z);
    };
    // The remainder brings the difference into -pi to pi. From 3.14 to -2.94 the plain difference
    // is -6.08, but the true turn is 0.2. The sign is dropped, so only the size of a turn is
    // tested.
    auto turned = [](float a, float b) { return std::fabs(std::remainder(b - a, 2.0f * D3DX_PI)); };
    // The pilot's part of a frame, then the application's turn of the city view.
    auto frame = [&]
    {
        pilot->UpdateCameraInput();
        g_pCamera->ApplyPendingTurn();
    };
    const float before = facing();
    pilot->OnWindowMessage(WM_MOUSEMOVE, 0, cursorAt(120, 100));
    frame();
    const float moved = facing();
    EXPECT_NEAR(turned(before, moved), 0.2f, 1e-3f) << "twenty pixels turn a fifth of a radian";
    // The cursor is still 20 pixels from the press but has not moved since the last frame.
    // Measuring from the press would turn the view by another 0.2 here.
    pilot->OnWindowMessage(WM_MOUSEMOVE, 0, cursorAt(120, 100));
    frame();
    EXPECT_NEAR(turned(moved, facing()), 0.0f, 1e-3f) << "the cursor stood still";
    // Now the cursor is 40 pixels from the press and 20 from the last frame, so the expected turn
    // is 0.2 and not 0.4.
    pilot->OnWindowMessage(WM_MOUSEMOVE, 0, cursorAt(140, 100));
    frame();
    const float dragged = facing();
    EXPECT_NEAR(turned(moved, dragged), 0.2f, 1e-3f) << "twenty pixels more turn as far again";
    pilot->OnWindowMessage(WM_RBUTTONUP, 0, cursorAt(140, 100));
    // The leftover turn is planted after the release, and two frames run so that neither the first
    // nor the next one may apply it.
    g_pCamera->m_fPendingYaw = 0.3f; // what the swing-back behind a walking pilot leaves
    frame();
    frame();
    EXPECT_NEAR(turned(dragged, facing()), 0.0f, 1e-3f) << "a pilot at rest, the button up: the view stays";
}

// The formation page's countdown runs only while a flight formation is set, walking or flying.
TEST_F(CityPilotTest, TheFormationCountdownRunsOnlyWithAFlightFormation)
{
    gear->m_pFormation = std::make_unique<CFormation>();
    CFormation& formation = *gear->m_pFormation;
    struct CASE
    {
        bool shapeSet;
        float after;
    } cases[] = {{true, 9.0f}, {false, 10.0f}};
    for (const CASE& c : cases)
    {
        // A new formation flies in shape 5; a new leader starts without one.
        const uint64_t number = 0x51;
        // The message body is the bare eight-byte formation number, passed as raw bytes.
        formation.OnCreateOk({reinterpret_cast<const uint8_t*>(&number), sizeof(number)});
        char leader[20];
        if (!c.shapeSet) formation.SetLeader(7, 0, leader);
        ASSERT_EQ(formation.GetFlightShape() != 0, c.shapeSet);
        // Both the pilot's frame and the craft's frame count this down by 0.5, so with a shape set
        // 10 becomes 9. Without a shape neither touches it.
        formation.m_fWindowTimer = 10.0f;
        pilot->FrameMove(0.5f);
        gear->m_nUnitState = UNIT_STATE_FROZEN; // the craft's frame stops after the timers
        gear->FrameMove(0.5f);
        EXPECT_FLOAT_EQ(formation.m_fWindowTimer, c.after) << c.shapeSet;
    }
    // The formation is released here because the test created it; the reference above is dead from
    // this point on.
    gear->m_pFormation.reset();
}

// The shadow quad lies on the floor, raised by 0.1 on devices without both depth-bias kinds.
TEST_F(CityPilotTest, TheShadowLiesOnTheFloorRaisedWhereTheDeviceCannotBiasDepth)
{
    ASSERT_NE(pilot->m_pShadowVB, nullptr);
    for (const auto& [word, height] : {std::pair{1, 0.0f}, std::pair{-1, 0.1f}})
    {
        // The word stands for what the device can do: with 1 the quad stays at floor height 0,
        // with -1 it is raised to 0.1. The shadow must be updated after the change, as that
        // rewrites the vertices.
        app->SetDepthBiasWord(word);
        pilot->UpdateShadow();
        void* data = nullptr;
        ASSERT_EQ(pilot->m_pShadowVB->Lock(0, 0, &data, 0), S_OK);
        // Four vertices of 24 bytes, the position first.
        for (int i = 0; i < 4; ++i)
        {
            D3DXVECTOR3 position;
            // The buffer is read as bytes, so vertex 3 starts at byte 72. Only the first 12 bytes
            // of a vertex, its position, are copied.
            std::memcpy(&position, static_cast<const uint8_t*>(data) + 24 * i, sizeof(position));
            EXPECT_NEAR(position.y, height, 1e-3f) << word << " " << i;
        }
        pilot->m_pShadowVB->Unlock();
    }
}

TEST_F(CityPilotTest, TheWheelZoomsInStepsOfSixUnlessAnObstacleIsCloser)
{
    ASSERT_NE(g_pCamera, nullptr);
    // An obstacle of 0 means none. The result stays within 10 and 100: 98 + 6 is cut to 100 and 12
    // - 6 is raised to 10. With an obstacle at 20 and a distance of 30, zooming out changes
    // nothing, while zooming in starts from the obstacle: 20 - 6 = 14. With it at 8, 8 - 6 = 2 is
    // raised to 10.
    const struct
    {
        float distance, obstacle;
        int wheel;
        float expected;
    } cases[] = {{30, 0, 120, 36}, {98, 0, 120, 100}, {30, 0, -120, 24}, {12, 0, -120, 10},
                 {30, 20, 120, 30}, {30, 20, -120, 14}, {30, 8, -120, 10}};
    for (const auto& c : cases)
    {
        g_pCamera->m_fBack = c.distance;
        g_pCamera->m_fObstacleDistance = c.obstacle;
        // The wheel delta travels in the high word. The cast turns -120 into 0xFF88, and the low
        // word with the key flags stays 0.
        pilot->OnWindowMessage(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(c.wheel)) << 16, 0);
        EXPECT_EQ(g_pCamera->m_fBack, c.expected) << c.distance << " " << c.obstacle << " " << c.wheel;
    }
}

TEST_F(CityPilotTest, LeavingOnFootPutsTheCraftAtTheLinkedPointOutOfTheCity)
{
    // The exit of kind 12 stands 20 from the pilot and links to 5; the object of kind 3 carries
    // index 5 and gives the place to leave to. Its height of 60 must reach the own craft as well.
    EventObject(12, {220.0f, 0.0f, 200.0f}, 1, 5);
    EventObject(3, {400.0f, 60.0f, 300.0f}, 5);
    pilot->LeaveOnFoot();
    EXPECT_EQ(pilot->m_vPos, D3DXVECTOR3(400.0f, 60.0f, 300.0f));
    EXPECT_EQ(gear->m_vPos.y, 60.0f);
    EXPECT_EQ(gear->Cinema().m_bEventFlight, 1);
    EXPECT_FALSE(IsAppCityMode());
}

namespace
{
// A pilot in a city with another pilot's craft standing 60 ahead of the camera, which looks
// from the pilot along +z.
class CityPilotShops : public OwnCraftAgainstServer
{
protected:
    // Unlike the other fixture, this one places no floor and leaves the map-ready flag alone, so
    // tests that click on ground or buildings set both up themselves.
    void SetUp() override
    {
        OwnCraftAgainstServer::SetUp();
        UseTerrain(12, 12, [](float, float) { return -50.0f; });
        pilot = g_pCityPilot;
        ASSERT_NE(pilot, nullptr);
        pilot->m_vPos = D3DXVECTOR3(200.0f, 1.0f, 200.0f);
        ASSERT_NE(g_pCamera, nullptr);
        g_pCamera->m_D3DCamera.SetViewParams(D3DXVECTOR3(200.0f, 8.0f, 200.0f), D3DXVECTOR3(200.0f, 8.0f, 201.0f),
                                             D3DXVECTOR3(0.0f, 1.0f, 0.0f));
        ASSERT_NE(GetAppDevice(), nullptr);
        // The device gets the same view matrix as the camera, so projected points and picking
        // agree.
        GetAppDevice()->SetTransform(D3DTS_VIEW, &g_pCamera->m_D3DCamera.GetViewMatrix());
        // The record is zero apart from the client index, so the craft enters without a shop; a
        // test gives it one later.
        OTHER_GEAR_RECORD record{};
        record.ClientIndex = kShopIndex;
        ASSERT_NE(EnterOtherCraft(reinterpret_cast<const uint8_t*>(&record), OTHER_INFO_RECORD_SIZE), nullptr);
        COtherGear* shop = Shop();
        ASSERT_NE(shop, nullptr);
        shop->m_vPos = D3DXVECTOR3(200.0f, 5.0f, 260.0f);
        int depth = 0;
        // Keeps the craft's screen point for the clicks. A positive depth confirms that it lies in
        // front of the camera, without which the point would mean nothing.
        AppWorldToScreen(shop->m_vPos.x, shop->m_vPos.y, shop->m_vPos.z, at.x, at.y, depth);
        ASSERT_GT(depth, 0);
    }
    // The shop craft found again by its client index, as the game finds it: a frame may replace it.
    static COtherGear* Shop()
    {
        // Returns null once the craft has left the scene, so callers check the result before they
        // use it.
        const auto found = g_pScene->m_OtherGears.find(kShopIndex);
        return found == g_pScene->m_OtherGears.end() ? nullptr : found->second;
    }
    static constexpr uint16_t kShopIndex = 0x0150;
    CCityPilot* pilot = nullptr;
    POINT at{};
};
} // namespace

TEST_F(CityPilotShops, AClickOnAShopCraftAsksForItsListAndAHoverOnlyRemembersIt)
{
    ASSERT_NE(g_pInterface, nullptr);
    EXPECT_EQ(pilot->PickInteraction(at, 50.0f, 1), 0) << "a craft without a shop";
    ASSERT_NE(Shop(), nullptr);
    Shop()->m_byBazaarKind = 2;
    // The point is 60 pixels off and the allowed radius is 50. The last argument tells a click (1)
    // from a hover (0).
    EXPECT_EQ(pilot->PickInteraction({at.x + 60, at.y}, 50.0f, 1), 0) << "too far from the craft on screen";
    EXPECT_EQ(pilot->PickInteraction(at, 50.0f, 0), 0);
    EXPECT_EQ(pilot->m_pVisitedGear, Shop());
    EXPECT_EQ(pilot->m_nVisitedShopType, 0) << "a hover sends nothing";

    {
        // The fake windows live only in this block, so their answer about an open dialog is gone
        // before the next click.
        CFakeWindows windows;
        SetFaceAnswer("IHudWindows::GetShopDialogState", 2);
        EXPECT_EQ(pilot->PickInteraction(at, 50.0f, 1), 0) << "refused while a shop dialog is open";
    }
    EXPECT_EQ(pilot->PickInteraction(at, 50.0f, 1), 1);
    EXPECT_EQ(pilot->m_nVisitedShopType, 2);
    EXPECT_EQ(pilot->m_nVisitedClientIndex, kShopIndex);
    const auto sent = Field(T_FC_BAZAAR_BUY_REQUEST_ITEMLIST, 1);
    ASSERT_EQ(sent.size(), 1u);
    // The message type comes first with its low byte leading, followed by the client index 0x0150
    // as 50 01.
    EXPECT_EQ(sent[0], (std::vector<uint8_t>{0x29, 0x4B, 0x50, 0x01}));

    app->GetHandlers().Login().SetSecondaryPasswordLocked(1);
    // The click still counts as handled and returns 1, but the player gets a system line instead
    // of a request going out.
    EXPECT_EQ(pilot->PickInteraction(at, 50.0f, 1), 1);
    EXPECT_NE(LastSystemLine().find("正在激活安全系统"), std::string::npos);
    app->GetHandlers().Login().SetSecondaryPasswordLocked(0);
    EXPECT_EQ(Field(T_FC_BAZAAR_BUY_REQUEST_ITEMLIST, 2).size(), 1u) << "nothing sent while the protection activates";

    COtherGear* shop = Shop();
    ASSERT_NE(shop, nullptr);
    // The craft is now 101 from the pilot along z. It is projected again so that the click still
    // lands on it and only the distance can refuse it.
    shop->m_vPos.z = 301.0f;
    int depth = 0;
    AppWorldToScreen(shop->m_vPos.x, shop->m_vPos.y, shop->m_vPos.z, at.x, at.y, depth);
    // Clears the type left by the earlier visit, so that the refusal is tested from a fresh state.
    // The remembered craft must be forgotten too.
    pilot->m_nVisitedShopType = 0;
    EXPECT_EQ(pilot->PickInteraction(at, 50.0f, 1), 0) << "more than 100 from the pilot";
    EXPECT_EQ(pilot->m_pVisitedGear, nullptr);
}

TEST_F(CityPilotTest, TheCityCinemaOfAPlayerWhoQuitsEndsTheGameWhenItsCameraPathEnds)
{
    ChangeAppGameState(GAME_STATE_CITY);
    gear->Cinema().m_pLandingCinema.reset(g_pScene->CreateCinemaPath("99999999", 1));
    ASSERT_NE(gear->Cinema().m_pLandingCinema, nullptr);
    gear->Cinema().m_bLandingCinema = 1;
    gear->m_nUnitState = UNIT_STATE_CINEMA;
    gear->Cinema().m_nCinemaEndAction = CINEMA_END_GAME;
    // Throws away the calls recorded so far, so the counts below cover only the pilot's frames.
    TakeFaceCallNames();
    pilot->FrameMove(0.5f);
    EXPECT_EQ(FaceCallCount(TakeFaceCallNames(), "IOptionWindow::SendGameEnd"), 0) << "the path still runs";
    int sent = 0;
    // Allows up to three more seconds for the path to end. Taking the names empties the record on
    // each pass, so the final 1 is the number of calls made in the frame that ended the path.
    for (int frame = 0; frame < 30 && sent == 0; ++frame)
    {
        pilot->FrameMove(0.1f);
        sent = FaceCallCount(TakeFaceCallNames(), "IOptionWindow::SendGameEnd");
    }
    EXPECT_EQ(sent, 1) << "the option window sends the game end with the items' places";
}

// A building drawn near the clicked point is entered when the clicked floor lies near the pilot,
// however far the building itself stands.
TEST_F(CityPilotShops, AClickBesideAFarBuildingOnScreenEntersIt)
{
    g_pScene->m_bMapReady = TRUE;
    PlaceCube({200.0f, -180.0f, 200.0f}, kTestCubes[2]); // the floor, its top at 0
    CMapObject* building = PlaceCube({200.0f, -5.0f, 350.0f});
    // The building kind is set on a copy, so the info the cube came with stays as it was for other
    // users.
    MAPOBJECT_INFO buildingInfo = *building->m_pObjectInfo;
    buildingInfo.Values[3] = MAP_OBJECT_KIND_BUILDING;
    building->m_pObjectInfo = &buildingInfo;
    building->m_byEventKind = 9;
    building->m_nRecord70 = 77;
    // The eye low over the floor: the building and the floor 25 ahead lie close on the screen.
    g_pCamera->m_D3DCamera.SetViewParams(D3DXVECTOR3(200.0f, 3.0f, 200.0f), D3DXVECTOR3(200.0f, 3.0f, 201.0f),
                                         D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    GetAppDevice()->SetTransform(D3DTS_VIEW, &g_pCamera->m_D3DCamera.GetViewMatrix());
    POINT floor{};
    int depth = 0;
    // The clicked floor point is 25 ahead of the pilot, while the building stands 150 away.
    AppWorldToScreen(200.0f, 0.0f, 225.0f, floor.x, floor.y, depth);
    EXPECT_EQ(pilot->PickInteraction(floor, 50.0f, 1), 1);
    EXPECT_NE(pilot->m_pCurrentMapObject, building) << "150 from the pilot: not hovered";
    const auto sent = Field(T_FC_EVENT_CHARACTERMODE_ENTER_BUILDING, 1);
    // Lowered before the assertion, which would leave the test early and skip the reset.
    g_pScene->m_bMapReady = FALSE;
    ASSERT_EQ(sent.size(), 1u);
    // The building's number 77 follows the type as four bytes, lowest first.
    EXPECT_EQ(sent[0], (std::vector<uint8_t>{static_cast<uint8_t>(T_FC_EVENT_CHARACTERMODE_ENTER_BUILDING & 0xFF),
                                             static_cast<uint8_t>(T_FC_EVENT_CHARACTERMODE_ENTER_BUILDING >> 8), 77,
                                             0, 0, 0}));
}

TEST_F(CityPilotShops, ABuildingClickAsksToEnterUnlessItIsTheLockedShopBuilding)
{
    g_pScene->m_bMapReady = TRUE;
    CMapObject* building = PlaceCube({200.0f, 5.0f, 240.0f});
    building->m_byEventKind = 9;
    building->m_nRecord70 = 9999;
    POINT door{};
    int depth = 0;
    AppWorldToScreen(200.0f, 5.0f, 240.0f, door.x, door.y, depth);
    APP_CRAFT_FLAGS& flags = *GetAppCraftFlags();
    // The window flag starts at 1 so that both results can be seen: a locked click leaves it
    // alone, a click that sends the request clears it to 0. Both clicks return 1.
    flags.nBuildingLock = 1;
    flags.nBuildingWindow = 1;
    EXPECT_EQ(pilot->PickInteraction(door, 50.0f, 1), 1);
    EXPECT_EQ(pilot->m_pCurrentMapObject, building);
    EXPECT_EQ(flags.nBuildingWindow, 1) << "no request while the shop building is locked";
    flags.nBuildingLock = 0;
    EXPECT_EQ(pilot->PickInteraction(door, 50.0f, 1), 1);
    EXPECT_EQ(flags.nBuildingWindow, 0);
    const auto sent = Field(T_FC_EVENT_CHARACTERMODE_ENTER_BUILDING, 1);
    g_pScene->m_bMapReady = FALSE;
    // One message after two clicks shows that the locked click sent none. The number 9999 is
    // 0x270F, sent as 0F 27 00 00.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (std::vector<uint8_t>{static_cast<uint8_t>(T_FC_EVENT_CHARACTERMODE_ENTER_BUILDING & 0xFF),
                                             static_cast<uint8_t>(T_FC_EVENT_CHARACTERMODE_ENTER_BUILDING >> 8), 0x0F,
                                             0x27, 0, 0}));
}

// While a window of the game main holds the mouse a press on the ground leaves the walk alone.
TEST_F(CityPilotTest, APressOnTheGroundWaitsForTheBlockingWindowsToClose)
{
    // Makes sure requests are allowed at all, so that a blocking window is the only thing that can
    // hold the press back.
    ASSERT_EQ(CanAppSendRequest(), true);
    for (const int blocked : {1, 0})
    {
        SCOPED_TRACE(blocked);
        CFakeWindows windows;
        SetFaceAnswer("IHudWindows::IsBlockingWindow", blocked);
        // Set anew on each pass, because a press that gets through ends the walk and leaves the
        // pilot standing.
        pilot->m_nWalkState = CITY_PILOT_WALKING;
        pilot->OnWindowMessage(WM_LBUTTONDOWN, 0, 0);
        EXPECT_EQ(pilot->m_nWalkState, blocked ? CITY_PILOT_WALKING : CITY_PILOT_STANDING);
    }
}
