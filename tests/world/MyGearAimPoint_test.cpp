// Aim points of the secondary weapon's ground-target fire modes, and the aim-direction report.
#include "OwnCraftFixture.h"

#include "data/InfoCache.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "net/MessageTypes.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "world/AttackManager.h"
#include "world/OtherGear.h"
#include "world/UnitFixtures.h"
#include "support/VectorExpect.h"
#include "world/MyGearLanding.h"
#include "world/MyGearTargeting.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using OwnCraftAimPoint = OwnCraftTest;
using OwnCraftWeaponVelocity = OwnCraftAgainstServer;

constexpr uint32_t kLauncher = 7002000, kAimRadar = 7003000;

void PutInfo(const ITEM_INFO& info)
{
    ASSERT_NE(g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&info), ITEM_INFO_SENT_SIZE}), nullptr);
}

// The target markers the HUD was asked to place since the last look: each point, and whether the
// marker lies along the line.
struct PLACED_MARKER
{
    D3DXVECTOR3 at;
    bool along;
};

std::vector<PLACED_MARKER> PlacedMarkers()
{
    std::vector<PLACED_MARKER> markers;
    for (const FACE_CALL& call : TakeFaceCalls())
    {
        if (call.name != "IItemWindows::PlaceTargetMarker") continue;
        PLACED_MARKER marker{};
        std::memcpy(&marker.at, call.body.data(), sizeof(float) * 3);
        marker.along = call.body[sizeof(float) * 3] != 0;
        markers.push_back(marker);
    }
    return markers;
}
} // namespace

// Forward mode: the point R ahead and R/2 down, brought in to the first ground step or object.
TEST_F(OwnCraftAimPoint, TheForwardAimPointStopsAtTheNearerOfGroundAndObject)
{
    ITEM_INFO launcher = MakeItemInfo(kLauncher, 0, "launcher");
    launcher.Range = 1000;
    PutInfo(launcher);
    CItem weapon(HeldItem(1, kLauncher, 2));
    gear->m_pSecondaryAttack = std::make_unique<CAttackManager>(&weapon, nullptr, 0.0f, 0);
    const D3DXVECTOR3 from(200.0f, 100.0f, 1280.0f);
    const D3DXVECTOR3 dir = D3DXVECTOR3(2.0f, -1.0f, 0.0f) / std::sqrt(5.0f);
    const D3DXVECTOR3 far = from + D3DXVECTOR3(1000.0f, -500.0f, 0.0f);
    CFakeWindows windows;

    enum class Scene
    {
        Empty,
        Ground,
        GroundAndCube,
    };
    const struct
    {
        Scene scene;
        D3DXVECTOR3 expected;
        const char* what;
    } cases[] = {
        {Scene::Empty, far, "nothing in the way"},
        // Flat ground at 0: the first 40-unit step under it is t = 240 (the ray meets it at 223.6).
        {Scene::Ground, from + dir * 240.0f, "the first step under the ground"},
        // The craft 70 short of a big cube's near side (and inside its bounding sphere, as a pick
        // without margin needs): the ray meets that side at 70 / cos = 35√5.
        {Scene::GroundAndCube, from + dir * (35.0f * std::sqrt(5.0f)), "the object in front"},
    };
    for (const auto& c : cases)
    {
        g_pScene->m_pTerrain.reset();
        g_pScene->m_NearObjects.clear();
        if (c.scene != Scene::Empty) UseTerrain(64, 64, [](float, float) { return 0.0f; });
        if (c.scene == Scene::GroundAndCube) PlaceCube(from + D3DXVECTOR3(250.0f, -100.0f, 0.0f), kTestCubes[2]);
        gear->m_vPos = from;
        gear->m_vForward = D3DXVECTOR3(1.0f, 0.3f, 0.0f); // its climb is left out
        TakeFaceCalls();
        gear->Targeting().UpdateForwardAimPoint();
        ExpectNear(gear->Targeting().m_vAimPoint, c.expected, 0.5f, c.what);
        const std::vector<PLACED_MARKER> markers = PlacedMarkers();
        ASSERT_EQ(markers.size(), 1u) << c.what;
        EXPECT_FALSE(markers[0].along) << c.what;
        ExpectNear(markers[0].at, c.expected, 0.5f, c.what);
    }
    gear->m_pSecondaryAttack.reset();
}

// Radar mode: the point the radar's scaled second range along the forward vector, climb kept.
TEST_F(OwnCraftAimPoint, TheRadarAimPointFollowsTheScaledRangeAlongTheForwardLine)
{
    ITEM_INFO radar = MakeItemInfo(kAimRadar, 0, "radar");
    radar.AbilityMax = 800.0f;
    PutInfo(radar);
    gear->m_pItemStore->PutItem(std::make_unique<CItem>(HeldItem(9, kAimRadar, 0)));
    ASSERT_NE(gear->m_pItemStore->GetItemAtPosition(0), nullptr);

    const D3DXVECTOR3 from(200.0f, 100.0f, 1280.0f);
    CFakeWindows windows;
    gear->m_vPos = from;
    gear->m_vForward = D3DXVECTOR3(0.8f, -0.6f, 0.0f) * 3.0f; // length does not matter
    gear->Targeting().UpdateRadarAimPoint();
    ExpectNear(gear->Targeting().m_vAimPoint, from + D3DXVECTOR3(640.0f, -480.0f, 0.0f), 0.5f, "open sky");
    std::vector<PLACED_MARKER> markers = PlacedMarkers();
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_TRUE(markers[0].along) << "laid along the line";

    UseTerrain(64, 64, [](float, float) { return 0.0f; });
    gear->Targeting().UpdateRadarAimPoint();
    // The ray meets the ground at 166.7; the first step under it is 200.
    ExpectNear(gear->Targeting().m_vAimPoint, from + D3DXVECTOR3(160.0f, -120.0f, 0.0f), 0.5f,
               "over the ground");
    markers = PlacedMarkers();
    ASSERT_EQ(markers.size(), 1u);
    ExpectNear(markers[0].at, gear->Targeting().m_vAimPoint, 0.5f, "the marker");
}

TEST_F(OwnCraftWeaponVelocity, TheAimDirectionGoesOutAtMostOncePerSecond)
{
    orv::FreezeClock(true);
    gear->Targeting().m_vAimDir = D3DXVECTOR3(0.25f, -0.5f, 0.75f);
    const auto report = [&](int64_t advance)
    {
        orv::AdvanceClock(advance);
        app->UpdateFrameTime();
        gear->SendWeaponVelocity();
    };
    gear->m_dwLastWeaponVelTime = 0;
    report(5000);  // sent
    report(999);   // too soon
    report(1);     // a second after the first
    report(500);   // too soon
    EXPECT_EQ(Field(T_FC_MOVE_WEAPON_VEL, 2).size(), 2u);

    gear->m_dwLastWeaponVelTime = 0xFFFFFF00u; // the clock wrapped: start again from now
    report(2000);
    EXPECT_EQ(gear->m_dwLastWeaponVelTime, app->GetLastFrameTime());
    report(1000);
    const auto sent = Field(T_FC_MOVE_WEAPON_VEL, 3);
    orv::FreezeClock(false);
    ASSERT_EQ(sent.size(), 3u);
    const float direction[3] = {0.25f, -0.5f, 0.75f};
    std::vector<uint8_t> expected = {sent[0][0], sent[0][1]};
    const std::vector<uint8_t> body = BytesOf(direction);
    expected.insert(expected.end(), body.begin(), body.end());
    for (const auto& message : sent) EXPECT_EQ(message, expected);
}

TEST_F(OwnCraftTest, AHeldAimSnapsToTheLockedUnitWithinFiftyPixelsAndFromBelowStopsAtTheConeEdge)
{
    // The lock names the unit by index: it must be in the scene.
    COtherGear* unit = g_pScene->m_OtherGears[0x0301] = MakeUnit<COtherGear>(0x0301).release();
    gear->Targeting().m_PrimaryTarget.Set(unit);
    gear->Landing().m_nSteeringMode = 1;
    gear->m_vPos = D3DXVECTOR3(0.0f, 500.0f, 0.0f);
    gear->m_vUp = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    const int width = static_cast<int>(GetAppBackBufferWidth()), height = static_cast<int>(GetAppBackBufferHeight());
    auto cursorAt = [&](int x, int y)
    {
        POINT screen{x, y};
        ClientToScreen(app->GetWindow(), &screen);
        SetCursorPos(screen.x, screen.y);
    };
    const struct
    {
        int dx, dy;
        bool snaps;
    } cases[] = {{50, 0, true}, {51, 0, false}, {0, -50, true}, {0, 51, false}, {-50, 50, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.dx << ',' << c.dy);
        unit->m_nScreenX = width / 2 - 100;
        unit->m_nScreenY = height / 2 - 100;
        unit->m_vPos = gear->m_vPos + D3DXVECTOR3(100.0f, 0.0f, 0.0f);
        gear->Targeting().m_vAimDir = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
        cursorAt(unit->m_nScreenX + c.dx, unit->m_nScreenY + c.dy);
        gear->Targeting().UpdateHeldAim();
        EXPECT_EQ(gear->Targeting().m_bAimSnapped, c.snaps ? 1 : 0);
        if (!c.snaps) continue;
        ExpectNear(gear->Targeting().m_vAimDir, D3DXVECTOR3(1.0f, 0.0f, 0.0f), 1e-5f, "toward the unit");
        POINT cursor{};
        GetCursorPos(&cursor);
        ScreenToClient(app->GetWindow(), &cursor);
        EXPECT_EQ(cursor.x, width / 800 + width / 2);
        EXPECT_EQ(cursor.y, height / 600 + height / 2);
    }

    // A unit a little or far below, the cursor in the lower half: the aim ends on the cone's edge.
    for (float depth : {400.0f, 4000.0f})
    {
        unit->m_nScreenX = width / 2;
        unit->m_nScreenY = height / 2 + 100;
        unit->m_vPos = gear->m_vPos + D3DXVECTOR3(100.0f, -depth, 0.0f);
        cursorAt(unit->m_nScreenX, unit->m_nScreenY);
        gear->Targeting().UpdateHeldAim();
        ASSERT_EQ(gear->Targeting().m_bAimSnapped, 1);
        EXPECT_NEAR(D3DXVec3Dot(&gear->Targeting().m_vAimDir, &gear->m_vUp), -0.37f, 1e-4f) << depth;
        EXPECT_GT(gear->Targeting().m_vAimDir.x, 0.0f) << "still on the unit's side";
    }
    gear->Targeting().m_PrimaryTarget.Clear();
}

TEST_F(OwnCraftTest, AtTheMapEdgeTheCraftTurnsBackTowardTheSideItFacesAndShowsTheEdgeNotice)
{
    UseTerrain(64, 64, [](float, float) { return 0.0f; }); // W = H = 63 tiles of 40 units
    const int w = static_cast<int>(GetAppBackBufferWidth());
    const struct
    {
        D3DXVECTOR3 pos, forward;
        float upY;
        bool turns;
        float kind;
        int cursorX;
    } cases[] = {
        {{40.0f, 100.0f, 1000.0f}, {0.0f, 0.0f, 1.0f}, 1.0f, true, 5.0f, w / 2 + w * 100 / 800},   // west edge
        {{40.0f, 100.0f, 1000.0f}, {0.0f, 0.0f, -1.0f}, 1.0f, true, 4.0f, w / 2 - w * 100 / 800},  // west, facing south
        {{40.0f, 100.0f, 1000.0f}, {0.0f, 0.0f, 1.0f}, -1.0f, true, 4.0f, w / 2 + w * 100 / 800},  // upside down
        {{1000.0f, 100.0f, 40.0f}, {1.0f, 0.0f, 0.0f}, 1.0f, true, 4.0f, w / 2 - w * 100 / 800},   // south edge
        {{2530.0f, 100.0f, 1000.0f}, {0.0f, 0.0f, 1.0f}, 1.0f, true, 4.0f, w / 2 - w * 100 / 800}, // east edge
        {{1000.0f, 100.0f, 2530.0f}, {1.0f, 0.0f, 0.0f}, 1.0f, true, 5.0f, w / 2 + w * 100 / 800}, // north edge
        {{400.0f, 100.0f, 1000.0f}, {0.0f, 0.0f, 1.0f}, 1.0f, false, 0.0f, 0},                     // near: notice only
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pos.x << ',' << c.pos.z << " up " << c.upY);
        TakeFaceCalls();
        gear->m_vPos = c.pos;
        gear->m_vForward = c.forward;
        gear->m_vUp = D3DXVECTOR3(0.0f, c.upY, 0.0f);
        gear->Landing().m_fTurnKind = 0.0f;
        gear->m_bEdgeTurn = 0;
        gear->TurnBackAtMapEdge(0.0f);
        EXPECT_EQ(gear->m_bEdgeTurn, c.turns ? 1 : 0);
        EXPECT_EQ(FaceCallCount(TakeFaceCallNames(), "IHudWindows::ShowCenterNotice"), 1) << "within eleven tiles of an edge";
        if (!c.turns) continue;
        EXPECT_EQ(gear->Landing().m_fTurnKind, c.kind);
        POINT cursor{};
        GetCursorPos(&cursor);
        ScreenToClient(app->GetWindow(), &cursor);
        EXPECT_EQ(cursor.x, c.cursorX);
    }
}
