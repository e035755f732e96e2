// Shots and the weapon-use object: gun flight and impacts, the hit-direction arcs, the hit report
// of a guided shot that strikes a map object, and the overheat timing of a held trigger.
#include "OwnCraftFixture.h"

#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "net/MessageTypes.h"
#include "world/AttackManager.h"
#include "world/Shots.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace
{
constexpr uint32_t kGun = 7100010;
constexpr uint32_t kMissile = 7200010;

const ITEM_INFO* PutWeapon(uint32_t number, uint8_t kind, uint8_t shotType)
{
    ITEM_INFO item = MakeItemInfo(number, kind, "weapon");
    item.ShotType = shotType;
    item.ImageNum = 7000000;
    item.Range = 2000;
    item.Time = 5000; // 5 s of trigger before the weapon overheats
    item.ReattackTime = 100000;
    item.ShotNum = 1;
    item.MultiNum = 1;
    return g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&item), ITEM_INFO_SENT_SIZE});
}

WEAPON_FIRE_STATE Report(uint16_t attacker, uint32_t item)
{
    WEAPON_FIRE_STATE state{};
    std::memcpy(state.Request, &attacker, 2);
    std::memcpy(state.Request + 28, &item, 4);
    return state;
}

bool IsZero(const D3DXMATRIX& m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m.m[r][c] != 0.0f) return false;
    return true;
}

class Shots : public OwnCraftAgainstServer
{
protected:
    void SetUp() override
    {
        OwnCraftAgainstServer::SetUp();
        gear->SetPosition(D3DXVECTOR3(0.0f, 500.0f, 0.0f));
        gear->m_vForward = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
        gear->m_vUp = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
        for (D3DXVECTOR3& point : gear->m_vWeaponPoint) point = gear->m_vPos;
        g_pFieldSocketManager = field.get();
    }
    void TearDown() override
    {
        g_pFieldSocketManager = nullptr;
        g_pScene->m_Candidates.clear();
        OwnCraftAgainstServer::TearDown();
    }
    // A solid cube ahead that the ray tests see.
    void PlaceObstacle(const D3DXVECTOR3& centre, const TEST_CUBE& cube)
    {
        g_pScene->m_Candidates.push_back(PlaceCube(centre, cube));
    }
    template <typename SHOT>
    void TickFrames(SHOT& shot, int frames, float dt = 0.05f)
    {
        app->SetElapsed(dt);
        for (int i = 0; i < frames; ++i) shot.Tick();
    }
};

TEST_F(Shots, AnUnaimedGunShotArrivesAtItsAimPointAfterItsFlightLengthAndTakesItsEndThere)
{
    const ITEM_INFO* gun = PutWeapon(kGun, 0, 1);
    CGunShot shot(gear, gun, Report(kOwnIndex, kGun), nullptr);
    ASSERT_EQ(shot.m_bAlive, 1);
    EXPECT_FLOAT_EQ(shot.m_fFlightLength, 4995.0f) << "5000 ahead, less 5";
    // 150 units a frame: the 35th frame finds 5100 travelled, past 4995.
    TickFrames(shot, 34);
    EXPECT_EQ(shot.m_nState, SHOT_FLYING);
    TickFrames(shot, 1);
    EXPECT_EQ(shot.m_nState, SHOT_HIT);
    EXPECT_FALSE(IsZero(shot.m_matFrozen)) << "the end is taken from the aim point";
    TickFrames(shot, 1);
    EXPECT_EQ(shot.m_nState, SHOT_FADING);
}

TEST_F(Shots, AGunShotStopsAtTheFirstMapObjectOnItsWay)
{
    const ITEM_INFO* gun = PutWeapon(kGun, 0, 1);
    PlaceObstacle(D3DXVECTOR3(0.0f, 500.0f, 1000.0f), kTestCubes[1]); // front face at z 970
    CGunShot shot(gear, gun, Report(kOwnIndex, kGun), nullptr);
    // The ray reaches 150 ahead each frame: the face at 970 is within reach once 900 are flown.
    TickFrames(shot, 6);
    EXPECT_EQ(shot.m_nState, SHOT_FLYING);
    TickFrames(shot, 1);
    ASSERT_EQ(shot.m_nState, SHOT_HIT);
    D3DXMATRIX world;
    ASSERT_NE(D3DXMatrixInverse(&world, nullptr, &shot.m_matFrozen), nullptr);
    EXPECT_NEAR(world._43, 970.0f, 0.5f) << "the impact lies on the object's surface";
}

TEST_F(Shots, HitsFromBehindLightTheArcOfTheirSideAndHitsFromTheFrontNone)
{
    const D3DXVECTOR3 view(0, 0, 1), up(0, 1, 0), right(1, 0, 0);
    const float pi = std::numbers::pi_v<float>;
    const struct
    {
        float angle; // of the shooter's x-y direction from the camera's up, toward -x (left) or +x
        float side;
        int arc;
    } cases[] = {{0.1f, -1, 0}, {pi / 4, -1, 1}, {pi / 4, 1, 7}, {pi / 2, -1, 2}, {pi / 2, 1, 6},
                 {3 * pi / 4, -1, 3}, {3 * pi / 4, 1, 5}, {pi - 0.1f, 1, 4}};
    for (const auto& c : cases)
    {
        const D3DXVECTOR3 behind(c.side * std::sin(c.angle), std::cos(c.angle), -1.0f);
        EXPECT_EQ(HitDirectionArc(behind, view, up, right), c.arc) << c.angle << " " << c.side;
    }
    EXPECT_EQ(HitDirectionArc(D3DXVECTOR3(1, 0, 1), view, up, right), -1) << "in front of the camera";
}

TEST_F(Shots, AGuidedShotThatStrikesAMapObjectReportsItWithoutTarget)
{
    const ITEM_INFO* missile = PutWeapon(kMissile, 9, 25);
    PlaceObstacle(D3DXVECTOR3(0.0f, 500.0f, 36.0f), kTestCubes[1]); // front face 6 ahead
    WEAPON_FIRE_STATE state = Report(kOwnIndex, kMissile);
    const uint16_t shotNumber = 0x0A0B;
    std::memcpy(state.Request + 24, &shotNumber, 2);
    CGuidedShotA shot(gear, missile, state, nullptr);
    ASSERT_EQ(shot.m_bAlive, 1);
    TickFrames(shot, 1);
    EXPECT_EQ(shot.m_nState, SHOT_HIT);
    const auto found = Field(T_FC_BATTLE_ATTACK_FIND, 1);
    ASSERT_EQ(found.size(), 1u);
    SHOT_HIT_REPORT expected{};
    expected.AttackerIndex = kOwnIndex;
    expected.Position[1] = 500;
    expected.Position[2] = 6;
    expected.ItemNumber = kMissile;
    expected.ShotNumber = shotNumber;
    expected.FireSlot = 101;
    std::vector<uint8_t> message{0x02, 0x12};
    const std::vector<uint8_t> body = BytesOf(expected);
    message.insert(message.end(), body.begin(), body.end());
    EXPECT_EQ(found[0], message);
}

TEST_F(Shots, AHeldTriggerOverheatsTheWeaponAfterItsOverheatTimeAndItCoolsInTenSeconds)
{
    PutWeapon(kGun, 0, 1);
    ITEM_INSTANCE record{};
    record.ItemNum = kGun;
    record.CurrentCount = 100;
    CItem item(record);
    CAttackManager weapon(&item, nullptr, 5.0f, 0);
    for (int i = 0; i < 99; ++i) weapon.Tick(0.05f, 1);
    EXPECT_EQ(weapon.m_bOverheated, 0) << "not before 5 s of trigger";
    weapon.Tick(0.05f, 1);
    weapon.Tick(0.05f, 1);
    EXPECT_EQ(weapon.m_bOverheated, 1);
    for (int i = 0; i < 195; ++i) weapon.Tick(0.05f, 0);
    EXPECT_EQ(weapon.m_bOverheated, 1) << "a tenth of the overheat time back per second";
    for (int i = 0; i < 10; ++i) weapon.Tick(0.05f, 0);
    EXPECT_EQ(weapon.m_bOverheated, 0);
    EXPECT_FLOAT_EQ(weapon.m_fHeatReserve, 5.0f);
}
} // namespace
