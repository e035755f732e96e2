// Aim points of the secondary weapon's ground-target fire modes, and the aim-direction report.
#include "OwnCraftFixture.h"

#include "data/InfoCache.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "net/MessageTypes.h"
#include "platform/Clock.h"
#include "world/AttackManager.h"
#include "support/VectorExpect.h"

#include <cmath>

namespace
{
using OwnCraftAimPoint = OwnCraftTest;
using OwnCraftWeaponVelocity = OwnCraftAgainstServer;

constexpr uint32_t kLauncher = 7002000, kAimRadar = 7003000;

void PutInfo(const ITEM_INFO& info)
{
    ASSERT_NE(g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&info), ITEM_INFO_SENT_SIZE}), nullptr);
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
        main->m_nTargetMarkerKind = 0;
        gear->UpdateForwardAimPoint();
        ExpectNear(gear->m_vAimPoint, c.expected, 0.5f, c.what);
        EXPECT_EQ(main->m_nTargetMarkerKind, 1) << c.what;
        ExpectNear({main->m_fTargetMarker[0], main->m_fTargetMarker[1], main->m_fTargetMarker[2]}, c.expected, 0.5f,
                   c.what);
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
    gear->m_vPos = from;
    gear->m_vForward = D3DXVECTOR3(0.8f, -0.6f, 0.0f) * 3.0f; // length does not matter
    gear->UpdateRadarAimPoint();
    ExpectNear(gear->m_vAimPoint, from + D3DXVECTOR3(640.0f, -480.0f, 0.0f), 0.5f, "open sky");
    EXPECT_EQ(main->m_nTargetMarkerKind, 2) << "laid along the line";

    UseTerrain(64, 64, [](float, float) { return 0.0f; });
    gear->UpdateRadarAimPoint();
    // The ray meets the ground at 166.7; the first step under it is 200.
    ExpectNear(gear->m_vAimPoint, from + D3DXVECTOR3(160.0f, -120.0f, 0.0f), 0.5f, "over the ground");
    ExpectNear({main->m_fTargetMarker[0], main->m_fTargetMarker[1], main->m_fTargetMarker[2]}, gear->m_vAimPoint,
               0.5f, "the marker");
}

TEST_F(OwnCraftWeaponVelocity, TheAimDirectionGoesOutAtMostOncePerSecond)
{
    orv::FreezeClock(true);
    gear->m_vAimDir = D3DXVECTOR3(0.25f, -0.5f, 0.75f);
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
