/*
 * Tests what happens to the craft when it meets the ground, an object or a monster: where it is
 * put, how its nose turns, what speed it keeps and which damage reports the server gets. Each test
 * poses the craft with Place, calls a collision method directly and compares the reports gathered
 * over the whole test. The cooldown links the calls: a reported hit starts it, and while it runs
 * no further report goes out, so the tests end it by hand or through Place.
 */
#include "OwnCraftFixture.h"

#include "engine/ConditionEffectSet.h"
#include "engine/ObjectModelMap.h"
#include "world/MonsterUnit.h"
#include "net/MessageTypes.h"
#include "world/MyGearCollision.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearFlight.h"
#include "world/MyGearLanding.h"

#include <cmath>

namespace
{
class OwnCraftCollision : public OwnCraftAgainstServer
{
protected:
    void SetUp() override
    {
        OwnCraftAgainstServer::SetUp();
        UseTerrain(10, 10, [](float, float) { return 0.0f; });
        app->SetElapsed(0.1f);
        Place(D3DXVECTOR3(200.0f, 7.5f, 200.0f), D3DXVECTOR3(0.0f, -0.6f, 0.8f));
    }
    // Upright, heading along the given direction, at speed 100, able to be hurt.
    void Place(const D3DXVECTOR3& position, const D3DXVECTOR3& forward)
    {
        gear->m_vPos = position;
        gear->m_vForward = forward;
        gear->m_vUp = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
        gear->m_vSide = D3DXVECTOR3(1.0f, 0.0f, 0.0f);
        D3DXMatrixIdentity(&gear->m_matWorld);
        gear->Flight().m_fSpeed = 100.0f;
        gear->Equipment().m_fMinSpeed = 40.0f;
        gear->Flight().m_fPitchDrag = 0.0f;
        gear->Landing().m_nSteeringMode = 1;
        gear->Pilot().Record().Level = 20;
        gear->Pilot().Record().CurrentHP = 100.0f;
        gear->Collision().m_fCollisionCooldown = -1.0f;
    }
    // The eight bytes of a report: two that open the message, then detail and speed, low byte
    // first, the kind and a zero. The kind is 0 for the ground, 1 for an object and 3 for a
    // monster, whose index is the detail: 10005 is 0x2715 and goes out as 15 27.
    std::vector<uint8_t> Damage(uint16_t detail, int16_t speed, uint8_t kind)
    {
        return {0x2c, 0x32, uint8_t(detail), uint8_t(detail >> 8), uint8_t(speed), uint8_t(uint16_t(speed) >> 8), kind, 0};
    }
};
} // namespace

TEST_F(OwnCraftCollision, TheGroundPushesTheCraftUpBendsTheNoseAndReportsOncePerCooldown)
{
    gear->Collision().CollideTerrain(); // the belly probe lies 0.41 above the ground
    EXPECT_NEAR(gear->m_vPos.y, 7.5f + 5.0f * 0.1f, 1e-4f);
    EXPECT_NEAR(gear->m_vForward.y, 0.6f, 1e-4f) << "reflected off the ground";
    EXPECT_EQ(gear->Flight().m_fSpeed, 60.0f);
    EXPECT_EQ(gear->Collision().m_fCollisionCooldown, 0.5f);

    gear->m_vPos.y = 7.5f;
    gear->Flight().m_fSpeed = 100.0f;
    gear->Collision().CollideTerrain();
    EXPECT_NEAR(gear->m_vPos.y, 8.0f, 1e-4f) << "pushed out again, not reported again";
    gear->Collision().m_fCollisionCooldown = -0.01f;
    gear->m_vPos.y = 7.5f;
    gear->Collision().CollideTerrain();

    const auto sent = Field(T_FC_CHARACTER_APPLY_COLLISION_DAMAGE, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], Damage(0, 100, 0));
    EXPECT_EQ(sent[1], Damage(0, 60, 0)) << "the speed the last hit left";
    // Asking for a third report still finds two, so the push within the cooldown sent none.
    EXPECT_EQ(Field(T_FC_CHARACTER_APPLY_COLLISION_DAMAGE, 3).size(), 2u);
}

TEST_F(OwnCraftCollision, TheGroundHurtsNoBeginnerNoWreckAndNoCraftStandingStill)
{
    const struct
    {
        const char* name;
        uint8_t level;
        float energy, speed;
    } cases[] = {{"level 5", 5, 100.0f, 100.0f}, {"no energy", 20, 0.0f, 100.0f}, {"standing still", 20, 100.0f, 0.0f}};
    for (const auto& c : cases)
    {
        Place(D3DXVECTOR3(200.0f, 7.5f, 200.0f), D3DXVECTOR3(0.0f, -0.6f, 0.8f));
        // Place restores level 20, energy 100 and speed 100, so these lines must follow it, and
        // each case breaks just one condition.
        gear->Pilot().Record().Level = c.level;
        gear->Pilot().Record().CurrentHP = c.energy;
        gear->Flight().m_fSpeed = c.speed;
        gear->Collision().CollideTerrain();
        EXPECT_NEAR(gear->m_vPos.y, 8.0f, 1e-4f) << c.name;
        EXPECT_EQ(gear->Flight().m_fSpeed, 60.0f) << c.name;
    }

    // An A-gear taking off is pushed out but keeps its speed.
    Place(D3DXVECTOR3(200.0f, 7.5f, 200.0f), D3DXVECTOR3(0.0f, -0.6f, 0.8f));
    gear->Pilot().Record().UnitKind = 0x0100;
    gear->m_pEffectSet = new CConditionEffectSet;
    gear->m_pEffectSet->SetCondition(MakeCondition(0, 0x800));
    gear->Collision().CollideTerrain();
    EXPECT_NEAR(gear->m_vPos.y, 8.0f, 1e-4f);
    EXPECT_EQ(gear->Flight().m_fSpeed, 100.0f);

    // A map without the special flag has no terrain collision at all.
    gear->Pilot().Record().MapIndex = kWaterMap;
    Place(D3DXVECTOR3(200.0f, 7.5f, 200.0f), D3DXVECTOR3(0.0f, -0.6f, 0.8f));
    gear->Landing().m_bOnGround = 1;
    gear->Collision().CollideTerrain();
    EXPECT_EQ(gear->m_vPos.y, 7.5f);
    EXPECT_EQ(gear->Landing().m_bOnGround, 0);

    // Covers all five runs above: the take-off and the water map send nothing either, though the
    // craft there has the level, energy and speed to be hurt.
    EXPECT_TRUE(Field(T_FC_CHARACTER_APPLY_COLLISION_DAMAGE, 0).empty());
}

TEST_F(OwnCraftCollision, ObjectsAndMonstersPushTheCraftBackAndTurnItsNose)
{
    const D3DXVECTOR3 start(200.0f, 100.0f, 200.0f);
    Place(start, D3DXVECTOR3(0.0f, 0.0f, 1.0f));
    gear->Flight().m_vPrevPos = start - D3DXVECTOR3(0.0f, 0.0f, 5.0f);
    gear->Flight().m_vMoveDir = D3DXVECTOR3(0.0f, 0.0f, 1.0f);

    // A wall 5 ahead: back to the previous position and out along the wall's normal.
    PlaceCube(D3DXVECTOR3(200.0f, 100.0f, 215.0f));
    gear->Collision().CollideObjects(0.1f);
    EXPECT_EQ(gear->Flight().m_fSpeed, 60.0f);
    // Pushed out at half the new speed: 60 * 0.5 * 0.1 = 3 from the previous z of 195, giving 192.
    // The old speed of 100 would give 190.
    EXPECT_NEAR(gear->m_vPos.z, 195.0f - 60.0f * 0.5f * 0.1f, 1e-3f);
    EXPECT_NEAR(gear->m_vForward.z, -1.0f, 1e-4f);
    EXPECT_EQ(gear->Collision().m_fCollisionCooldown, 1.0f);

    // Facing the wall but sliding away from it is no collision.
    Place(start, D3DXVECTOR3(0.0f, 0.0f, 1.0f));
    gear->Flight().m_vPrevPos = start - D3DXVECTOR3(0.0f, 0.0f, 5.0f);
    gear->Flight().m_vMoveDir = D3DXVECTOR3(0.0f, 0.0f, -1.0f);
    gear->Collision().CollideObjects(0.1f);
    EXPECT_EQ(gear->m_vPos, start);
    EXPECT_EQ(gear->Flight().m_fSpeed, 100.0f);
    g_pScene->m_NearObjects.clear();

    // A monster of radius r <= 100 beside the craft turns the nose by r / 100 of its face's normal
    // and leaves the craft in place.
    constexpr int kMonster = 10005;
    // Replaces the monster of the case before and returns the radius of the sphere around the
    // cube, √3 times half its side.
    const auto placeMonster = [&](const TEST_CUBE& cube)
    {
        MSG_FC_CHARACTER_GET_MONSTER_INFO_OK record{};
        record.ClientIndex = kMonster;
        record.CurrentHP = 1;
        record.Heading[2] = 1;
        delete g_pScene->m_Monsters[kMonster];
        CMonsterUnit* monster = g_pScene->m_Monsters[kMonster] = new CMonsterUnit(record);
        monster->m_pModel = g_pScene->m_pObjectModelMap->GetModel(cube.Number);
        monster->m_vPos = start + D3DXVECTOR3(cube.Half + 5.0f, 0.0f, 0.0f); // its face 5 to the right
        D3DXMatrixTranslation(&monster->m_matWorld, monster->m_vPos.x, monster->m_vPos.y, monster->m_vPos.z);
        return std::sqrt(3.0f) * cube.Half;
    };
    const float radius = placeMonster(kTestCubes[1]);
    Place(start, D3DXVECTOR3(0.0f, 0.0f, 1.0f));
    gear->Flight().m_vPrevPos = start - D3DXVECTOR3(0.0f, 0.0f, 5.0f);
    gear->Flight().m_fPitchDrag = 0.5f;
    gear->Collision().m_nTouchingMonsters = 1;
    gear->Collision().CollideObjects(0.1f);
    EXPECT_EQ(gear->m_vPos, start);
    EXPECT_EQ(gear->Flight().m_fSpeed, 40.0f) << "the larger of the minimum speed and 30";
    // The monster stands to the right, so its face's normal is (-1, 0, 0); radius / 100 of it is
    // added to the forward vector and the sum brought to length 1.
    const D3DXVECTOR3 turned = D3DXVECTOR3(-radius * 0.01f, 0.0f, 1.0f) / std::hypot(radius * 0.01f, 1.0f);
    EXPECT_NEAR(gear->m_vForward.x, turned.x, 1e-4f);
    EXPECT_NEAR(gear->m_vForward.z, turned.z, 1e-4f);
    gear->Collision().CollideObjects(0.1f); // within the cooldown: nothing
    EXPECT_EQ(gear->Flight().m_fSpeed, 40.0f);

    // Above radius 100: the full normal, and the craft goes back.
    placeMonster(kTestCubes[2]);
    Place(start, D3DXVECTOR3(0.0f, 0.0f, 1.0f));
    gear->Flight().m_vPrevPos = start - D3DXVECTOR3(0.0f, 0.0f, 5.0f);
    gear->Collision().CollideObjects(0.1f);
    // Back to the previous z of 195, and out along x at half the speed of 40 that a monster
    // leaves: 40 * 0.5 * 0.1 = 2, so x = 198.
    EXPECT_NEAR(gear->m_vPos.x, 200.0f - 40.0f * 0.5f * 0.1f, 1e-3f);
    EXPECT_NEAR(gear->m_vPos.z, 195.0f, 1e-3f);
    EXPECT_NEAR(gear->m_vForward.x, -std::sqrt(0.5f), 1e-4f);

    // Monsters hurt regardless of level; the report names the monster.
    const auto sent = Field(T_FC_CHARACTER_APPLY_COLLISION_DAMAGE, 3);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], Damage(0, 100, 1));
    // 99 and not 100: this hit was the one with a pitch drag of 0.5, and the speed is sent as a
    // whole number.
    EXPECT_EQ(sent[1], Damage(kMonster, 99, 3));
    // Had the repeated call within the cooldown sent a report, it would stand here, with a speed
    // of no more than 40.
    EXPECT_EQ(sent[2], Damage(kMonster, 100, 3));
}

TEST_F(OwnCraftCollision, FlyingThroughAnObjectSinceTheLastFrameBouncesOffIt)
{
    const D3DXVECTOR3 start(200.0f, 100.0f, 200.0f);
    Place(start, D3DXVECTOR3(0.0f, 0.0f, 1.0f));
    // Must follow Place, which sets level 20; at level 3 the sweep still bounces the craft but
    // sends no report.
    gear->Pilot().Record().Level = 3;
    // A wall whose face lies 4 along the 5 flown since the last frame.
    PlaceCube(D3DXVECTOR3(200.0f, 100.0f, 209.0f));
    // The line runs from 195 to 200 and meets the face at 209 - 10 = 199. The craft goes back to
    // 195 and out by 60 * 0.5 * 0.1 = 3.
    EXPECT_EQ(gear->Collision().CollideSweep(0.1f, start, start - D3DXVECTOR3(0.0f, 0.0f, 5.0f)), 1);
    EXPECT_NEAR(gear->m_vPos.z, 195.0f - 3.0f, 1e-3f);

    // The face beyond the path.
    g_pScene->m_NearObjects.clear();
    PlaceCube(D3DXVECTOR3(200.0f, 100.0f, 211.0f));
    Place(start, D3DXVECTOR3(0.0f, 0.0f, 1.0f));
    // The face at 211 - 10 = 201 is 6 from the previous position, past the 5 flown.
    EXPECT_EQ(gear->Collision().CollideSweep(0.1f, start, start - D3DXVECTOR3(0.0f, 0.0f, 5.0f)), 0);
    EXPECT_EQ(gear->m_vPos, start);
    EXPECT_TRUE(Field(T_FC_CHARACTER_APPLY_COLLISION_DAMAGE, 0).empty()) << "a beginner is not hurt";
}
