// The target HUD's clock, lock brackets, centre reticle and aim cursor, and its marks on the
// locked target, the aimed unit and the units around, against unit positions.
#include "TargetFixture.h"

#include "ui/TextureFont.h"
#include "ui/UiFixture.h"
#include "windows/hud/MonsterInfoBar.h"
#include "windows/hud/TargetHud.h"
#include "world/AttackManager.h"
#include "world/MyGearLanding.h"
#include "world/MyGearTargeting.h"

#include <algorithm>
#include <cmath>

namespace
{
// Runs the HUD against units whose state the tests write by hand, then reads the result from its
// getters or from the sprite draws the null backend records. Those draws pile up across calls, so
// a test clears them just before the pass it wants to count.
class TargetHudTest : public TargetTest
{
protected:
    void SetUp() override
    {
        TargetTest::SetUp();
        // The archive is handed over before the device objects are created and restored. TearDown
        // undoes the two steps in reverse, while the base fixture's device is still there.
        hud.SetGameData(&archive);
        hud.InitDeviceObjects();
        hud.RestoreDeviceObjects();
    }
    void TearDown() override
    {
        hud.InvalidateDeviceObjects();
        hud.DeleteDeviceObjects();
        TargetTest::TearDown();
    }
    // Sprite draws of that size whose top-left corner is at (x, y).
    int DrawsAt(float x, float y, float width, float height)
    {
        // The margin of 0.51 accepts a corner shifted by half a pixel plus a little float error,
        // yet still tells neighbouring whole pixels apart.
        return static_cast<int>(std::count_if(Backend().draws.begin(), Backend().draws.end(), [&](const auto& draw) {
            const orv::test::SpriteQuad quad = orv::test::ReadSpriteQuad(draw);
            return std::abs(quad.left - x) < 0.51f && std::abs(quad.top - y) < 0.51f &&
                   std::abs(quad.right - quad.left - width) < 0.51f && std::abs(quad.bottom - quad.top - height) < 0.51f;
        }));
    }
    // Counts by size alone, for marks whose number matters and whose place does not.
    int DrawsOfSize(float width, float height)
    {
        return static_cast<int>(std::count_if(Backend().draws.begin(), Backend().draws.end(), [&](const auto& draw) {
            const orv::test::SpriteQuad quad = orv::test::ReadSpriteQuad(draw);
            return std::abs(quad.right - quad.left - width) < 0.51f && std::abs(quad.bottom - quad.top - height) < 0.51f;
        }));
    }
    // Interface scale, 1 on a screen 1024 wide. Heights use it too: at a width of 1280 it is 1.25,
    // and a 60 by 56 bracket is drawn 75 by 70.
    float S() const { return static_cast<float>(Width()) / 1024.0f; }

    CTargetHud hud;
};
} // namespace

TEST_F(TargetHudTest, TheStepClimbsOneStepATickRestsAtTheTopAndTheLockBracketsCloseWithIt)
{
    CMonsterUnit& monster = AddMonster(10001, 2000100, {0, 0, 300});
    own().SetSecondaryAttack(std::make_unique<CAttackManager>(nullptr, nullptr, 0.0f, 0));
    own().GetSecondaryAttack()->m_Targets = {10001};
    hud.Render();
    ASSERT_EQ(hud.GetLockMarks().size(), 1u);
    EXPECT_EQ(hud.GetLockMarks()[0].nSpacing, 40) << "a new lock starts 40 pixels out";
    Backend().draws.clear();
    hud.Render();
    EXPECT_EQ(DrawsOfSize(60 * S(), 56 * S()), 4) << "drawn from the next frame, four brackets";

    // Frames a little longer than a step: one step each, the brackets closing in 0.24 s.
    const struct
    {
        // The step rises by 3 from -7 to 11, then by 1 to 20, stays there for three ticks and
        // returns to -7. The spacing shrinks from 40 by 4 a tick down to 20, then by 7: 13, 6, and
        // 0 rather than -1. It stays at 0 when the step starts over, so a closed lock does not
        // open again.
        int step, spacing;
    } ticks[] = {{-7, 36}, {-4, 32}, {-1, 28}, {2, 24}, {5, 20}, {8, 13}, {11, 6}, {12, 0}, {13, 0},
                 {14, 0},  {15, 0},  {16, 0},  {17, 0}, {18, 0}, {19, 0}, {20, 0}, {20, 0}, {20, 0}, {-7, 0}};
    for (size_t i = 0; i < std::size(ticks); ++i)
    {
        Step(31);
        hud.Tick();
        EXPECT_EQ(hud.GetStep(), ticks[i].step) << "tick " << i + 1;
        EXPECT_EQ(hud.GetLockMarks()[0].nSpacing, ticks[i].spacing) << "tick " << i + 1;
    }

    // A unit behind the camera keeps its mark without brackets; a lock that leaves loses its mark.
    monster.m_nScreenZ = -5;
    Backend().draws.clear();
    hud.Render();
    EXPECT_EQ(hud.GetLockMarks().size(), 1u);
    EXPECT_EQ(DrawsOfSize(60 * S(), 56 * S()), 0);
    // This test adds no unit 10002, yet a mark appears for it: marks follow the lock list, not the
    // scene. The size of 1 below shows that the mark of 10001 goes in the same pass.
    own().GetSecondaryAttack()->m_Targets = {10002};
    hud.Render();
    ASSERT_EQ(hud.GetLockMarks().size(), 1u);
    EXPECT_EQ(hud.GetLockMarks()[0].nKey, 10002);
    own().GetSecondaryAttack()->m_Targets.clear();
    hud.Render();
    EXPECT_TRUE(hud.GetLockMarks().empty());
}

TEST_F(TargetHudTest, TheCentreReticleTurnsToTheOnTargetOneOnlyStrictlyInsideTheBoxAndInRange)
{
    EquipRadar(800);
    CMonsterUnit& monster = AddMonster(10001, 2000100, {0, 0, 300});
    own().Targeting().GetPrimaryTarget().Set(&monster);
    // Half the side of the 90-pixel reticle, which is also the half-width of the box the target's
    // screen point must be inside.
    const float g = 45.0f * S();
    // The first whole pixel on or past the box's edge, and the one before it.
    const int edge = static_cast<int>(std::ceil(g)), inside = edge - 1;
    const struct
    {
        int dx, dy;
        bool weapon;
        // State 2 is the on-target reticle, 3 the ordinary one.
        int state;
    } cases[] = {
        {0, 0, true, 2},      {inside, 0, true, 2}, {edge, 0, true, 3},  {0, inside, true, 2},
        {-edge, 0, true, 3},  {0, edge, true, 3},   {0, 0, false, 3}, // without a primary weapon nothing is in range
    };
    for (const auto& c : cases)
    {
        if (c.weapon)
            own().SetPrimaryAttack(std::make_unique<CAttackManager>(nullptr, nullptr, 0.0f, 0));
        else
            own().SetPrimaryAttack(nullptr);
        // Only the screen point moves; the world position stays at distance 300, so range cannot
        // be what changes the result between the cases with a weapon.
        monster.m_nScreenX = Width() / 2 + c.dx;
        monster.m_nScreenY = Height() / 2 + c.dy;
        hud.Tick();
        Backend().draws.clear();
        hud.Render();
        EXPECT_EQ(hud.GetReticleState(), c.state) << c.dx << ", " << c.dy;
        EXPECT_EQ(DrawsAt(Width() / 2 - g, Height() / 2 - g, 90 * S(), 90 * S()), 1) << "one reticle";
    }
    // An A-type craft on the ground shows no centre reticle and its reticle state stays as it was;
    // in flight it shows the on-target one.
    own().Pilot().Record().UnitKind = 0x0300;
    own().SetPrimaryAttack(std::make_unique<CAttackManager>(nullptr, nullptr, 0.0f, 0));
    monster.m_nScreenX = Width() / 2;
    monster.m_nScreenY = Height() / 2;
    hud.Tick();
    // The last case above left the state at 3. The target is now centred and a weapon is fitted,
    // so a 3 on the ground proves the state was not worked out again, and flight then gives 2. The
    // steering value also serves as the expected number of reticle draws.
    for (const int steering : {0, 1})
    {
        own().Landing().SetSteeringModeKeepingSkills(steering);
        Backend().draws.clear();
        hud.Render();
        EXPECT_EQ(DrawsAt(Width() / 2 - g, Height() / 2 - g, 90 * S(), 90 * S()), steering) << steering;
        EXPECT_EQ(hud.GetReticleState(), steering ? 2 : 3) << steering;
    }
}

TEST_F(TargetHudTest, EachCursorModeDrawsItsPictureAtItsHotSpot)
{
    const float s = S();
    const struct
    {
        int mode;
        // Modes 2, 4 and 11 are centred on the point and scale with the screen; 6 and 10 are
        // centred at a fixed 20 by 20, and 0 has its top-left corner on the point. A spin of -1
        // means the angle is not checked. Each case lasts 0.1 s, so mode 2 adds 0.2 and mode 4
        // adds 1.1 to reach 1.3.
        float left, top, width, height, spin;
    } cases[] = {
        {0, 300, 200, 20, 24, -1},
        {2, 300 - 25 * s, 200 - 25 * s, 50 * s, 50 * s, 0.2f},  // 2 radians a second
        {4, 300 - 25 * s, 200 - 25 * s, 50 * s, 50 * s, 1.3f},  // then 11 a second, shared
        {6, 290, 190, 20, 20, -1},
        {10, 290, 190, 20, 20, -1},
        {11, 300 - 25 * s, 200 - 25 * s, 50 * s, 50 * s, 0.0f}, // the skill cursor stops the spin
    };
    for (const auto& c : cases)
    {
        Step(100);
        Backend().draws.clear();
        hud.RenderAimCursor(300, 200, c.mode);
        ASSERT_EQ(Backend().draws.size(), 1u) << "mode " << c.mode;
        // A turned sprite no longer has its corners on the upright rectangle, so modes 2 and 4 are
        // checked by draw count and angle only.
        if (c.mode != 2 && c.mode != 4)
        {
            EXPECT_EQ(DrawsAt(c.left, c.top, c.width, c.height), 1) << "mode " << c.mode;
        }
        if (c.spin >= 0)
        {
            EXPECT_NEAR(hud.GetSpinAngle(), c.spin, 1e-4f) << "mode " << c.mode;
        }
    }
    // Values past the last mode, and a negative one, must not pick any picture.
    for (const int mode : {12, 40, -1})
    {
        Backend().draws.clear();
        hud.RenderAimCursor(300, 200, mode);
        EXPECT_TRUE(Backend().draws.empty()) << "mode " << mode << " draws nothing";
    }
    // A turn of the reticle starts over from 0 rather than wrapping.
    for (int i = 0; i < 5; ++i) // 2, 4, 6, past a turn: 0, then 2
    {
        Step(1000);
        hud.RenderAimCursor(300, 200, 2);
    }
    // Five steps of 2 radians make 10; wrapping would leave about 3.72 instead of 2.
    EXPECT_FLOAT_EQ(hud.GetSpinAngle(), 2.0f);
}

TEST_F(TargetHudTest, ALockedMonsterOnScreenIsMarkedAndOffScreenGetsTheArrowTheBarAndItsDistance)
{
    CMonsterUnit& monster = AddMonster(10001, 2000100, {0, 0, 500}, 0, 1000, 400);
    own().Targeting().GetPrimaryTarget().Set(&monster);
    hud.RenderTargets();
    const CMonsterInfoBar& bar = *hud.GetMonsterInfoBar();
    EXPECT_EQ(bar.GetMode(), CMonsterInfoBar::MODE_MONSTER);
    EXPECT_EQ(bar.GetFillWidth(), 50) << "40 % of 125 pixels";
    EXPECT_STREQ(bar.GetMonsterText(), "Drone");
    EXPECT_EQ(hud.GetMarkedPosition(), monster.m_vPos);
    EXPECT_STREQ(hud.GetDistanceFont()->GetText(), "500");
    // The distance label starts 9 pixels left of the unit's screen point, an offset that does not
    // scale.
    EXPECT_FLOAT_EQ(hud.GetDistanceFont()->GetLastX(), static_cast<float>(monster.m_nScreenX - 9));

    // 25 pixels from the left edge counts as off screen: no marker, the arrow's label instead.
    hud.Tick();
    monster.m_nScreenX = 25;
    hud.RenderTargets();
    // The zero vector stands for no marker. The monster is at z = 500, so its own position cannot
    // be mistaken for it.
    EXPECT_EQ(hud.GetMarkedPosition(), D3DXVECTOR3(0, 0, 0)) << "no marker";
    EXPECT_EQ(bar.GetMode(), CMonsterInfoBar::MODE_MONSTER);
    EXPECT_STREQ(hud.GetDistanceFont()->GetText(), "500");

    // The privileged see the monster's number beside its name.
    own().Pilot().Record().Race = 0x80;
    // The name text is built again on each pass, so the changed pilot record shows without locking
    // the target anew.
    hud.RenderTargets();
    EXPECT_STREQ(bar.GetMonsterText(), "Drone(2000100)");
}

TEST_F(TargetHudTest, ALockedCraftOutOfSightAndOffScreenShowsNothingAndItsDistanceIsNotDrawn)
{
    COtherGear& craft = AddCraft(77, "Rival", 4, {0, 0, -400}); // behind the camera
    craft.m_bInSight = 0;
    own().Targeting().GetPrimaryTarget().Set(&craft);
    hud.RenderTargets();
    EXPECT_EQ(hud.GetMonsterInfoBar()->GetMode(), CMonsterInfoBar::MODE_HIDDEN);
    EXPECT_STREQ(hud.GetDistanceFont()->GetText(), "");
    // In sight and on screen: the name bar of a pilot, without health.
    craft.m_vPos = {0, 0, 400};
    craft.m_bInSight = 1;
    // Moving the craft does not update its screen point; without this call it would keep the one
    // projected from behind the camera.
    Project(craft);
    hud.RenderTargets();
    EXPECT_EQ(hud.GetMonsterInfoBar()->GetMode(), CMonsterInfoBar::MODE_CRAFT);
    EXPECT_STREQ(hud.GetMonsterInfoBar()->GetCraftText(), "Rival");
    EXPECT_EQ(hud.GetMonsterInfoBar()->GetFillWidth(), 0);
}

TEST_F(TargetHudTest, AMonsterWithoutItsRecordOrWithoutAMaximumIsMarkedSafely)
{
    CMonsterUnit& unknown = AddUnknownMonster(10003, {0, 0, 300});
    own().Targeting().GetPrimaryTarget().Set(&unknown);
    hud.RenderTargets();
    EXPECT_EQ(hud.GetMonsterInfoBar()->GetMode(), CMonsterInfoBar::MODE_HIDDEN) << "no record, no marker";
    EXPECT_EQ(hud.GetMarkedPosition(), D3DXVECTOR3(0, 0, 0));

    // A maximum other than the default makes AddMonster write a new record, here with 0, while the
    // current health is 50. The ratio would divide by zero, and the exact comparison below fails
    // on infinity and on NaN alike.
    CMonsterUnit& hollow = AddMonster(10004, 2000200, {0, 0, 300}, 0, 0, 50);
    own().Targeting().GetPrimaryTarget().Set(&hollow);
    hud.RenderTargets();
    EXPECT_EQ(hud.GetMonsterInfoBar()->GetMode(), CMonsterInfoBar::MODE_MONSTER);
    EXPECT_EQ(hud.GetMonsterInfoBar()->GetHpRatio(), 0.0f) << "a maximum of 0 gives an empty bar";
}

TEST_F(TargetHudTest, NationMonstersOfTheOtherSideShowTheirHealthWithin1300Units)
{
    const struct
    {
        // Influence 2 sees the health of faction 12 and influence 4 that of faction 13. The last
        // case repeats the first at 1400 units, so distance alone hides the bar.
        uint8_t faction, influence;
        float distance;
        bool shown;
    } cases[] = {
        {12, 2, 500, true}, {12, 4, 500, false}, {13, 4, 500, true}, {30, 2, 500, false}, {12, 2, 1400, false},
    };
    for (const auto& c : cases)
    {
        own().Pilot().Record().InfluenceType = c.influence;
        // Adding the faction to the number gives each faction its own record. The index is reused,
        // so AddMonster deletes the monster of the previous case.
        CMonsterUnit& monster = AddMonster(10005, 2000300 + c.faction, {0, 0, c.distance}, c.faction);
        g_pScene->m_VisibleMonsters = {&monster};
        const float s = S();
        Backend().draws.clear();
        hud.RenderNearbyMonsters();
        // At scale 1 the bar starts 31 pixels left of the screen point and 41 above it: 42 - 11
        // and 1 + 42 - 2.
        const float left = monster.m_nScreenX - (42 * s - 11 * s), top = monster.m_nScreenY - (s + 42 * s - 2);
        EXPECT_EQ(DrawsAt(left, top, 63 * s, 7 * s), c.shown ? 1 : 0)
            << "faction " << int(c.faction) << ", influence " << int(c.influence) << ", " << c.distance;
        // The list holds plain pointers and the next AddMonster deletes this monster, so it is
        // emptied first.
        g_pScene->m_VisibleMonsters.clear();
    }
}

TEST_F(TargetHudTest, AttackersOnScreenGetTheirMarksAndOffScreenAnArrowUnlessInStealth)
{
    const float s = S();
    CMonsterUnit& monster = AddMonster(10006, 2000100, {0, 0, 500});
    // A monster counts as an attacker when its target is the own craft's index; a craft does so
    // through its lock-on index, set further down.
    monster.m_nTargetIndex = kOwnIndex;
    Backend().draws.clear();
    hud.RenderMonsterAggro();
    EXPECT_EQ(DrawsOfSize(13 * s, 13 * s), 2) << "1st_R and 1st_L beside its name";

    // Off screen it points an arrow at the pilot; the locked monster does not.
    monster.m_nScreenX = -50;
    Backend().draws.clear();
    hud.RenderMonsterAggro();
    EXPECT_EQ(Backend().draws.size(), 1u);
    own().Targeting().GetPrimaryTarget().Set(&monster);
    Backend().draws.clear();
    hud.RenderMonsterAggro();
    EXPECT_TRUE(Backend().draws.empty());
    // The lock is released before the monster is deleted, so the target does not keep a pointer to
    // freed memory.
    own().Targeting().GetPrimaryTarget().Clear();
    delete g_pScene->m_Monsters[10006];
    g_pScene->m_Monsters.erase(10006);

    COtherGear& craft = AddCraft(78, "Hunter", 4, {300, 0, 200});
    craft.m_nLockOnIndex = kOwnIndex;
    craft.m_nScreenX = -40;
    // The same craft is drawn first without stealth, which proves that its arrow would appear,
    // then with it.
    for (const uint8_t stealth : {0, 1})
    {
        craft.m_nAlphaMode = stealth;
        Backend().draws.clear();
        hud.RenderCraftAggro();
        EXPECT_EQ(Backend().draws.size(), stealth ? 0u : 1u) << "stealth " << int(stealth);
    }
}
