/*
 * Checks how the own craft relates to the ground beneath it: the height and slope it reads, the
 * shadow quad it casts and the dust or spray it raises. Each test builds a small terrain from a
 * height function, places the craft, sets the landing state by hand and calls one landing routine
 * directly, without running whole frames. The landing object keeps its results between calls, so
 * the tests set or clear its fields before a call whose effect they measure. Tiles are 40 units
 * wide, which is how positions map to the tile indices used here.
 */
#include "OwnCraftFixture.h"

#include "engine/EffectInstance.h"
#include "engine/ObjectModelMap.h"
#include "world/MyGearLanding.h"

#include <cmath>

namespace
{
using OwnCraftGround = OwnCraftTest;

// Written into the record's UnitKind; with it the same slope gives class 2 where kind 0 gives
// class 3.
constexpr uint16_t kAGearKind = 0x0100;

// The craft's dust and spray in the application's effect list: live ones and those ending.
struct GroundEffects
{
    // An ending effect is still in the list but carries BODYCON_EXPLOSION, so stopping an effect
    // moves it from one count to the other.
    int live = 0, ending = 0;
};
// Walks the siblings under the application's effect node and keeps those whose parent pointer is
// the given owner. Without an application or an effect node the walk has no first node and both
// counts stay 0.
GroundEffects CountGroundEffects(const CSceneNode* owner)
{
    GroundEffects out;
    const CSceneNode* list = g_pApp ? g_pApp->GetWorldEffectNode() : nullptr;
    for (const CSceneNode* node = list ? list->m_pChild : nullptr; node; node = node->m_pNext)
    {
        // The type test must come before the cast below, since the list is walked as plain scene
        // nodes.
        if (node->m_nType != UNIT_TYPE_EFFECT_INSTANCE || node->m_pParent != owner) continue;
        const auto* effect = static_cast<const CEffectInstance*>(node);
        // Both effect numbers go into the same counts, so the result cannot tell dust from spray;
        // the tests read m_byGroundEffect for that.
        if (effect->GetEffectNumber() != 1100002 && effect->GetEffectNumber() != 1100003) continue;
        (effect->m_nCondition & BODYCON_EXPLOSION ? out.ending : out.live) += 1;
    }
    return out;
}
} // namespace

// Expected heights follow 10 + 0.5x at the x actually used: 110 gives 65, while 900 is pulled back
// to 360, the lower x of the tenth tile, and gives 190. The later parts replace the terrain to let
// water decide the height.
TEST_F(OwnCraftGround, GroundHeightFollowsTheGeneratedSlopeTheMapEdgesAndTheWater)
{
    // Rising 0.5 per unit along x: the normal's y is 1/sqrt(1.25) ≈ 0.894.
    UseTerrain(10, 10, [](float x, float) { return 10.0f + 0.5f * x; });
    gear->m_vPos = D3DXVECTOR3(100.0f, 200.0f, 100.0f);
    const struct
    {
        const char* name;
        float x, y, z;
        uint16_t unitKind;
        float ground;
        int onGround;
        BYTE slope;
    } cases[] = {
        {"inside a tile", 110.0f, 200.0f, 130.0f, 0, 65.0f, 0, 3},
        {"an A-gear on the ground classes it steeper", 110.0f, 200.0f, 130.0f, kAGearKind, 65.0f, 0, 2},
        {"over a vertex", 80.0f, 200.0f, 80.0f, 0, 50.0f, 0, 3},
        {"one unit above touches", 110.0f, 66.0f, 130.0f, 0, 65.0f, 1, 3},
        {"beyond the low edge, at x 0", -50.0f, 200.0f, 100.0f, 0, 10.0f, 0, 3},
        {"beyond the high edge, at the last tile's lower x", 900.0f, 300.0f, 100.0f, 0, 190.0f, 0, 3},
    };
    for (const auto& c : cases)
    {
        gear->Pilot().Record().UnitKind = c.unitKind;
        gear->Landing().m_nSteeringMode = 0;
        // Cleared before each call, so a 1 afterwards can only come from this call.
        gear->Landing().m_bOnGround = 0;
        EXPECT_NEAR(gear->GetGroundHeight(c.x, c.y, c.z), c.ground, 1e-3f) << c.name;
        EXPECT_EQ(gear->Landing().m_bOnGround, c.onGround) << c.name;
        EXPECT_EQ(gear->Landing().m_bySlopeClass, c.slope) << c.name;
        EXPECT_NEAR(gear->Landing().m_vGroundNormal.y, 1.0f / std::sqrt(1.25f), 1e-4f) << c.name;
        // The slope's normal is (-0.5, 1, 0) divided by sqrt(1.25), so x is about -0.447.
        EXPECT_NEAR(gear->Landing().m_vGroundNormal.x, -0.5f / std::sqrt(1.25f), 1e-4f)
            << c.name << ": leans away from the rise";
    }
    gear->Pilot().Record().UnitKind = 0;

    // Straight down from y 200 at x 110 the ground is at 65, so the distance is 200 - 65 = 135.
    EXPECT_NEAR(
        gear->Landing().RayHitTerrain(D3DXVECTOR3(110.0f, 200.0f, 130.0f), D3DXVECTOR3(0.0f, -1.0f, 0.0f), 4),
        135.0f, 1e-3f);
    // A slanted ray from outside the map reaches the terrain only once its probe steps inside.
    const D3DXVECTOR3 slant = D3DXVECTOR3(1.0f, -1.0f, 0.0f) / std::sqrt(2.0f);
    // The ray meets the slope at x 60, y 40, about 226 units along. With 2 as the last argument it
    // is not found and the result is 0; with 8 it is.
    EXPECT_EQ(gear->Landing().RayHitTerrain(D3DXVECTOR3(-100.0f, 200.0f, 130.0f), slant, 2), 0.0f);
    EXPECT_GT(gear->Landing().RayHitTerrain(D3DXVECTOR3(-100.0f, 200.0f, 130.0f), slant, 8), 0.0f);

    // A water tile whose ground lies under the water gives the water's height, flat.
    UseTerrain(10, 10, [](float, float) { return -20.0f; }, 0.0f);
    // Tile (2, 3) covers x 80 to 120 and z 120 to 160, so (90, 130) is over water and (130, 130),
    // in tile (3, 3), is dry.
    Tile(2, 3).WaterFlag = 1;
    gear->Landing().m_bOnGround = 0;
    EXPECT_EQ(gear->GetGroundHeight(90.0f, 0.5f, 130.0f), 0.0f);
    EXPECT_EQ(gear->Landing().m_bySlopeClass, 3);
    // Half a unit above the water counts as touching, as one unit above the slope did.
    EXPECT_EQ(gear->Landing().m_bOnGround, 1);
    EXPECT_EQ(gear->GetGroundHeight(130.0f, 0.5f, 130.0f), -20.0f) << "a dry tile";

    // A map without the special flag is water everywhere.
    gear->Pilot().Record().MapIndex = kWaterMap;
    // The ground at 300 lies far above the water at 12, so the 12 expected below shows that the
    // terrain is not consulted on this map.
    UseTerrain(10, 10, [](float, float) { return 300.0f; }, 12.0f);
    gear->Landing().m_bOnGround = 0;
    EXPECT_EQ(gear->GetGroundHeight(100.0f, 500.0f, 100.0f), 12.0f);
    EXPECT_EQ(gear->Landing().m_bOnGround, 0);
    // A position far outside the terrain still gets the water's height, and 13 is one unit above
    // it, which counts as on the ground.
    EXPECT_EQ(gear->GetGroundHeight(-4000.0f, 13.0f, 99999.0f), 12.0f);
    EXPECT_EQ(gear->Landing().m_bOnGround, 1);
}

// The quad reaches 15 units from the craft along its side and forward vectors. Each corner takes
// its own height, so on the slope the quad tilts: 102.5 at x 185 and 117.5 at x 215.
TEST_F(OwnCraftGround, TheShadowQuadLiesOnTheTerrainAndFollowsTheObjectsBelow)
{
    UseTerrain(20, 20, [](float x, float) { return 10.0f + 0.5f * x; });
    gear->m_vPos = D3DXVECTOR3(200.0f, 300.0f, 200.0f);
    gear->m_vForward = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
    gear->m_vSide = D3DXVECTOR3(1.0f, 0.0f, 0.0f);
    gear->m_vUp = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    gear->Landing().m_bObjectBelow = 0;
    g_pScene->m_pObjectModelMap.reset();
    auto height = [](float x) { return 10.0f + 0.5f * x; };
    gear->Landing().UpdateShadow();
    EXPECT_EQ(gear->m_bShadow, 1);
    // Corner order is front left, front right, back right, back left, with the craft facing +z and
    // its side along +x.
    const D3DXVECTOR3 upright[4] = {{185.0f, height(185.0f), 215.0f},
                                    {215.0f, height(215.0f), 215.0f},
                                    {215.0f, height(215.0f), 185.0f},
                                    {185.0f, height(185.0f), 185.0f}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(gear->m_vShadowCorner[i].x, upright[i].x, 1e-3f) << i;
        EXPECT_NEAR(gear->m_vShadowCorner[i].y, upright[i].y, 1e-3f) << i;
        EXPECT_NEAR(gear->m_vShadowCorner[i].z, upright[i].z, 1e-3f) << i;
    }

    // Inverted, the side flips so the quad keeps its winding seen from above.
    gear->m_vUp = D3DXVECTOR3(0.0f, -1.0f, 0.0f);
    // Up and side are both negated, as after half a roll about the forward axis. If the side were
    // used as it stands, corner 0 would land at x 215.
    gear->m_vSide = D3DXVECTOR3(-1.0f, 0.0f, 0.0f);
    gear->Landing().UpdateShadow();
    EXPECT_NEAR(gear->m_vShadowCorner[0].x, 185.0f, 1e-3f);
    EXPECT_NEAR(gear->m_vShadowCorner[1].x, 215.0f, 1e-3f);
    gear->m_vUp = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    gear->m_vSide = D3DXVECTOR3(1.0f, 0.0f, 0.0f);

    // An object surface 40 units above the ground's highest corner carries the shadow.
    g_pScene->m_pObjectModelMap = std::make_unique<CObjectModelMap>();
    gear->Landing().m_bObjectBelow = 1;
    const TEST_CUBE& block = kTestCubes[2];
    // The block's top is at 117.5 + 40 = 157.5, hence its centre is lowered by Half. All four
    // corners must take that height, though the terrain beneath them differs.
    PlaceCube(D3DXVECTOR3(200.0f, height(215.0f) + 40.0f - block.Half, 200.0f), block);
    gear->Landing().UpdateShadow();
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(gear->m_vShadowCorner[i].y, height(215.0f) + 40.0f, 1e-3f) << i;

    // Without the special flag the shadow shows only with an object below, and only on it.
    gear->Pilot().Record().MapIndex = kWaterMap;
    gear->Landing().m_bObjectBelow = 0;
    gear->Landing().UpdateShadow();
    EXPECT_EQ(gear->m_bShadow, 0);
    gear->Landing().m_bObjectBelow = 1;
    // The flag still says an object is below, but no surface can be found for the corners, and the
    // terrain is not used in its place.
    g_pScene->m_NearObjects.clear();
    gear->Landing().UpdateShadow();
    EXPECT_EQ(gear->m_bShadow, 0) << "no object under the corners";
}

// The effect is kept as a state in m_byGroundEffect, 0 for none, 1 for spray and 2 for dust, and
// instances are made only when that state changes. Dust takes three instances.
TEST_F(OwnCraftGround, DustRisesWithinTheLowHeightAndStopsWhenTheCraftClimbsOrLands)
{
    UseTerrain(10, 10, [](float, float) { return 0.0f; });
    g_pScene->m_pObjectModelMap.reset();
    gear->m_vPos = D3DXVECTOR3(200.0f, 10.0f, 200.0f);
    gear->Landing().m_bObjectBelow = 1;
    gear->Landing().UpdateLowAltitudeEffect();
    EXPECT_EQ(gear->Landing().m_byGroundEffect, 2);
    EXPECT_EQ(CountGroundEffects(gear).live, 3);
    gear->Landing().UpdateLowAltitudeEffect();
    EXPECT_EQ(CountGroundEffects(gear).live, 3) << "nothing new while the effect stays";

    gear->m_vPos.y = 20.0f; // above 15 with an object below
    gear->Landing().UpdateLowAltitudeEffect();
    EXPECT_EQ(gear->Landing().m_byGroundEffect, 0);
    EXPECT_EQ(CountGroundEffects(gear).live, 0);
    // The stopped instances are marked as ending, not taken out of the list at once.
    EXPECT_EQ(CountGroundEffects(gear).ending, 3);

    // The craft stays at 20, so only the wider limit brings the dust back.
    gear->Landing().m_bObjectBelow = 0; // the low height is 30 now
    gear->Landing().UpdateLowAltitudeEffect();
    EXPECT_EQ(gear->Landing().m_byGroundEffect, 2);
    EXPECT_EQ(CountGroundEffects(gear).live, 3);

    gear->m_nUnitState = UNIT_STATE_LANDED;
    gear->Landing().UpdateLowAltitudeEffect();
    EXPECT_EQ(gear->Landing().m_byGroundEffect, 0);
    EXPECT_EQ(CountGroundEffects(gear).live, 0);
    gear->Landing().UpdateLowAltitudeEffect();
    EXPECT_EQ(CountGroundEffects(gear).live, 0) << "none made while landed";

    // Over a water tile under the water's height: spray, one instance.
    gear->m_nUnitState = 0;
    UseTerrain(10, 10, [](float, float) { return -30.0f; }, 0.0f);
    Tile(5, 5).WaterFlag = 1;
    // The craft is 10 above the water but 40 above the ground at -30. As the limit is 30, the
    // effect appears only if the height is measured from the water.
    gear->m_vPos.y = 10.0f;
    gear->Landing().UpdateLowAltitudeEffect();
    EXPECT_EQ(gear->Landing().m_byGroundEffect, 1);
}
