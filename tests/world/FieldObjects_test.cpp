// Objects on the field: dropped items, fixers, scene effect objects, unit effects, falling
// weather effects, mines, and the attack countdown of a craft.
#include "WorldFixture.h"

#include "faces/EngineServices.h"
#include "engine/Camera.h"
#include "engine/ConditionEffectSet.h"
#include "engine/EffectInstance.h"
#include "ui/MessageList.h"
#include "ui/TextLabel.h"
#include "world/AttackCountdown.h"
#include "world/DropItem.h"
#include "world/EffectNode.h"
#include "world/Mine.h"
#include "world/MonsterUnit.h"
#include "world/OtherGear.h"
#include "support/OtherCraftEntry.h"

#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Builds the body that CDropItem, and CMine in its lying form, are constructed from: key at byte
// 0, item at 4, owner at 8, count at 12, and three 16-bit coordinates at 16. That fills 22 of the
// 24 bytes; the last two stay zero. An owner of 0 means the item belongs to nobody.
std::vector<uint8_t> ShowItem(int32_t key, int32_t item, int32_t count, D3DXVECTOR3 pos, int32_t owner = 0)
{
    std::vector<uint8_t> body(24);
    std::memcpy(body.data(), &key, 4);
    std::memcpy(body.data() + 4, &item, 4);
    std::memcpy(body.data() + 8, &owner, 4);
    std::memcpy(body.data() + 12, &count, 4);
    // The cast cuts fractions toward zero and needs coordinates within the 16-bit range, so the
    // tests use small whole numbers and can compare positions exactly.
    const int16_t p[3] = {static_cast<int16_t>(pos.x), static_cast<int16_t>(pos.y), static_cast<int16_t>(pos.z)};
    std::memcpy(body.data() + 16, p, 6);
    return body;
}

// Builds the body of a mine being dropped: two 16-bit client indices, then the mine id at byte 4,
// the item at 8 and the drop point at 12. The three coordinates end exactly at byte 18, so nothing
// pads the end.
std::vector<uint8_t> DropMine(uint16_t owner, uint16_t target, int32_t id, int32_t item, D3DXVECTOR3 drop)
{
    std::vector<uint8_t> body(18);
    std::memcpy(body.data(), &owner, 2);
    std::memcpy(body.data() + 2, &target, 2);
    std::memcpy(body.data() + 4, &id, 4);
    std::memcpy(body.data() + 8, &item, 4);
    const int16_t p[3] = {static_cast<int16_t>(drop.x), static_cast<int16_t>(drop.y), static_cast<int16_t>(drop.z)};
    std::memcpy(body.data() + 12, p, 6);
    return body;
}

// Fields not set here are zero from the value initialization, so a test's monster differs from the
// next one only by index and position.
MSG_FC_CHARACTER_GET_MONSTER_INFO_OK MonsterAt(uint16_t index, D3DXVECTOR3 pos)
{
    MSG_FC_CHARACTER_GET_MONSTER_INFO_OK r{};
    r.ClientIndex = index;
    r.MonsterNum = 2010100;
    // Reads x, y and z as three consecutive floats starting at x, which relies on the member order
    // of D3DXVECTOR3.
    for (int i = 0; i < 3; ++i) r.Position[i] = static_cast<int16_t>((&pos.x)[i]);
    r.Heading[0] = 1000;
    r.BodyCondition[0] = 0x2;
    return r;
}

class FieldObjects : public WorldTest
{
protected:
    // Enters a craft through the same kind of record the scene takes. The returned craft is held
    // by the scene under its index, so a test that deletes it must first erase it from
    // m_OtherGears.
    COtherGear* OtherCraftAt(uint16_t index, D3DXVECTOR3 pos)
    {
        OTHER_GEAR_RECORD r{};
        r.ClientIndex = index;
        for (int i = 0; i < 3; ++i) r.Position[i] = static_cast<int16_t>((&pos.x)[i]);
        r.Forward[2] = 1000;
        r.Up[1] = 1000;
        r.InfluenceType = 4;
        // The buffer has the full record size but only the kept part is copied in; what lies
        // behind it stays zero.
        std::vector<uint8_t> bytes(OTHER_INFO_RECORD_SIZE);
        std::memcpy(bytes.data(), &r, OTHER_INFO_KEPT_SIZE);
        return EnterOtherCraft(bytes.data(), bytes.size());
    }
    CMonsterUnit* MonsterIn(uint16_t index, D3DXVECTOR3 pos)
    {
        const auto record = MonsterAt(index, pos);
        return MonsterEnter(reinterpret_cast<const uint8_t*>(&record), sizeof(record));
    }
};

// The label carries the count only above one: three of a known item read "ammo(3个)", a single one
// just "ammo". An item without a record gets no label and a different effect, yet is still a live
// object.
TEST_F(FieldObjects, ADroppedItemIsNamedAndShownByItsKind)
{
    ITEM_INFO ammo = MakeItemInfo(7000100, 18, "ammo");
    PutItem(ammo);
    const struct
    {
        int32_t item, count;
        const char* label;
        const char* effect;
    } cases[] = {{7000100, 3, "ammo(3个)", "01200018"}, {7000100, 1, "ammo", "01200018"}, {7999999, 5, nullptr, "01200016"}};
    for (const auto& c : cases)
    {
        const auto body = ShowItem(1, c.item, c.count, {0, 0, 0});
        CDropItem item(body.data(), body.size());
        EXPECT_EQ(item.m_nType, UNIT_TYPE_DROP_ITEM);
        ASSERT_NE(item.m_pEffectSet, nullptr);
        EXPECT_EQ(world_effects::LoadedName(*item.m_pEffectSet), c.effect);
        EXPECT_EQ(item.m_pEffectSet->GetCondition(), DROP_CONDITION_LYING);
        if (c.label)
        {
            ASSERT_NE(item.m_pLabel, nullptr);
            EXPECT_STREQ(item.m_pLabel->GetText(), c.label);
        }
        else
            EXPECT_EQ(item.m_pLabel, nullptr) << "an unknown item has no name";
    }
    // Checked before the effects are reloaded, because the next object is expected to raise the
    // fatal message and nothing here takes it back.
    EXPECT_FALSE(AppHasFatalMessage());

    world_effects::Reload(environment.Dir(), {"01200018", "01200016"});
    const auto body = ShowItem(2, 7000100, 1, {0, 0, 0});
    CDropItem broken(body.data(), body.size());
    EXPECT_TRUE(AppHasFatalMessage()) << "no default effect ends the program";
    EXPECT_EQ(broken.m_bAlive, 0);

    // Ten bytes end in the middle of the owner field. The constructor must leave the item dead;
    // the fatal message is already raised by now, so only m_bAlive can tell.
    const std::vector<uint8_t> shortBody(10);
    CDropItem cut(shortBody.data(), shortBody.size());
    EXPECT_EQ(cut.m_bAlive, 0);
}

// An unowned item is asked for at 150 units and drops out at 250, while one owned by the own pilot
// is still asked for at 250. The limit lies between the two distances and is not pinned more
// closely here.
TEST_F(FieldObjects, ItemsNearTheOwnCraftAreAskedForAndFarOnesLeaveTheField)
{
    g_pMyGear->SetPosition(D3DXVECTOR3(0, 0, 0));
    const struct
    {
        float distance;
        int32_t owner;
        bool asked, kept;
    } cases[] = {{150, 0, true, true}, {250, 0, false, false}, {250, 77, true, true}, {90, 0, true, true}};
    // The number matches the owner in the third case, so it has to be in the pilot's record before
    // the items tick.
    g_pMyGear->Pilot().Record().CharacterUniqueNumber = 77;
    app->SetElapsed(0.05f);
    for (const auto& c : cases)
    {
        const auto body = ShowItem(3, 7999999, 1, {c.distance, 0, 0}, c.owner);
        CDropItem item(body.data(), body.size());
        item.Tick();
        // A retry time of exactly 1.0 is the trace of a request made in this very Tick; it is how
        // the test sees the asking without reading messages.
        EXPECT_EQ(item.m_fRetryTime == 1.0f, c.asked) << c.distance;
        EXPECT_EQ(item.m_bAlive != 0, c.kept) << c.distance;
        if (!c.asked) continue;
        // The second Tick takes 0.05 s off, leaving about 0.95. Had the item asked again, the time
        // would be back at 1.0.
        item.Tick();
        EXPECT_LT(item.m_fRetryTime, 1.0f) << "asked again only after a second";
    }
}

// The item starts 100 units from its taker. Half a second must bring it nearer, and two more
// seconds must end it, with the vanishing condition left as its last one.
TEST_F(FieldObjects, ATakenItemFliesToItsTakerAndVanishes)
{
    g_pMyGear->SetPosition(D3DXVECTOR3(0, 0, 0));
    const auto body = ShowItem(4, 7999999, 1, {100, 0, 0});
    CDropItem item(body.data(), body.size());
    // State and taker are set by hand and belong together: the state starts the flight, the taker
    // gives it a goal.
    item.m_nState = DROP_ITEM_TAKEN;
    item.m_Taker.Set(g_pMyGear);
    Run(item, 0.5f);
    EXPECT_LT(item.m_vPos.x, 100.0f);
    Run(item, 2.0f);
    EXPECT_EQ(item.m_bAlive, 0);
    EXPECT_EQ(item.m_nCondition, DROP_CONDITION_VANISHING);
}

TEST_F(FieldObjects, AFixerFliesToItsOwnerAndCirclesIt)
{
    COtherGear* owner = OtherCraftAt(50, {400, 200, 400});
    // Here the key sits at byte 4 and the item at byte 8; the first four bytes stay zero. The
    // layout differs from the one ShowItem builds.
    std::vector<uint8_t> body(12);
    const int32_t key = 9, item = 7999999;
    std::memcpy(body.data() + 4, &key, 4);
    std::memcpy(body.data() + 8, &item, 4);
    CDropItem fixer(owner, g_pMyGear, body.data(), body.size());
    EXPECT_EQ(fixer.m_nType, UNIT_TYPE_FIXER);
    EXPECT_EQ(fixer.m_nCondition, DROP_CONDITION_FLYING);
    Run(fixer, 5.0f);
    EXPECT_EQ(fixer.m_bAttached, 1);
    EXPECT_EQ(fixer.m_nCondition, DROP_CONDITION_LYING);
    const D3DXVECTOR3 away = fixer.m_vPos - owner->m_vPos;
    // The distance is 0.9 times an orbit of 15 units, which gives 13.5.
    EXPECT_NEAR(D3DXVec3Length(&away), 13.5f, 0.01f) << "0.9 of its orbit";

    // Erase before delete, so that the scene never holds a pointer to a destroyed craft. The fixer
    // outlives its owner and has to notice the loss by itself.
    g_pScene->m_OtherGears.erase(50);
    delete owner;
    // With the own craft moved to the fixer, the flight away starts at distance zero and the item
    // cannot already count as far off.
    g_pMyGear->SetPosition(fixer.m_vPos);
    Run(fixer, 5.0f);
    EXPECT_EQ(fixer.m_bAlive, 0) << "without owner it flies off and leaves beyond 500";
}

// A duration of 500 runs down in milliseconds, a duration of 0 stands at 1000 and does not run
// down, and an object created without an owner is dead from the start.
TEST_F(FieldObjects, SceneEffectObjectsNeedTheirOwnerAndRunTheirTime)
{
    COtherGear* owner = OtherCraftAt(51, {0, 0, 0});
    CDropItem timed(owner, 500.0f, 1100081, UNIT_TYPE_SCENE_EFFECT, {0, 0, 1}, {0, 1, 0}, nullptr);
    CDropItem lasting(owner, 0.0f, 1100081, UNIT_TYPE_SCENE_EFFECT, {0, 0, 1}, {0, 1, 0}, nullptr);
    CDropItem orphan(nullptr, 500.0f, 1100081, UNIT_TYPE_SCENE_EFFECT, {0, 0, 1}, {0, 1, 0}, nullptr);
    EXPECT_EQ(orphan.m_bAlive, 0);
    Run(timed, 0.25f);
    Run(lasting, 0.25f);
    // A quarter of a second takes 250 from 500. The tolerance of 1 absorbs rounding over the
    // single steps.
    EXPECT_NEAR(timed.m_fTimeLeftMs, 250.0f, 1.0f);
    EXPECT_FLOAT_EQ(lasting.m_fTimeLeftMs, 1000.0f);
    g_pScene->m_OtherGears.erase(51);
    delete owner;
    // About 200 ms would still be left after this step, so the death can only come from the
    // missing owner.
    Run(timed, 0.05f);
    EXPECT_EQ(timed.m_bAlive, 0) << "its unit is gone";
}

TEST_F(FieldObjects, AUnitEffectDiesWithItsOwnerAndAWeatherEffectOffTheMapLeavesNoBurst)
{
    COtherGear* owner = OtherCraftAt(52, {0, 0, 0});
    CUnitEffect effect(owner, 1100050, 10, 0, 0);
    effect.Tick();
    EXPECT_EQ(effect.m_bAlive, 1);
    g_pScene->m_OtherGears.erase(52);
    delete owner;
    effect.Tick();
    EXPECT_EQ(effect.m_bAlive, 0);

    // The node may already hold effects of the scene, so the test compares against a count taken
    // beforehand instead of expecting zero.
    const int before = CountChildren(app->GetWorldEffectNode());
    // Both horizontal coordinates are negative, which puts the drop off the map. It must end in
    // its first Tick without adding a burst to the effect node.
    CSceneEffect rain(-100, 50, -100, 1.0f, 0, -1, 0);
    app->SetElapsed(0.05f);
    rain.Tick();
    EXPECT_EQ(rain.m_bAlive, 0);
    EXPECT_EQ(CountChildren(app->GetWorldEffectNode()), before);
}

TEST_F(FieldObjects, SnowFallsAsOneFlakeEffectTenTimesASecondAheadOfTheView)
{
    world_effects::ReloadWith(environment.Dir(), {"01100040"});
    ASSERT_NE(g_pCamera, nullptr);
    // The eye stands at (100, 50, 0) and looks along +z, so "ahead" is simply a larger z in the
    // expected positions below.
    g_pCamera->m_D3DCamera.SetViewParams({100, 50, 0}, {100, 50, 1}, {0, 1, 0});
    CSceneNode* effects = app->GetWorldEffectNode();
    const int before = CountChildren(effects);
    g_pScene->m_nWeather = 4;
    g_pScene->m_bFogTransition = 1;
    app->SetElapsed(0.05f);
    g_pScene->UpdateFog();
    ASSERT_EQ(CountChildren(effects), before + 1);
    g_pScene->UpdateFog(); // the next flake is 0.1 s away
    EXPECT_EQ(CountChildren(effects), before + 1);
    // The waits add up: 0.05 s from the second update and 0.06 s from this one make 0.11 s, just
    // past the 0.1 s between flakes.
    app->SetElapsed(0.06f);
    g_pScene->UpdateFog();
    EXPECT_EQ(CountChildren(effects), before + 2);
    const D3DXVECTOR3 base(100.0f, 250.0f, 350.0f); // 350 ahead of the eye and 200 above it
    int flakes = 0;
    for (CSceneNode* node = effects->m_pChild; node; node = node->m_pNext)
    {
        // The cast holds only because the children of this node are effect instances. The number
        // check then sorts out effects that are not flakes.
        const auto& flake = static_cast<const CEffectInstance&>(*node);
        if (flake.GetEffectNumber() != 1100040) continue;
        ++flakes;
        // Flakes scatter up to 200 units to either side in x and z, while their starting height is
        // exact: 50 + 200 = 250.
        EXPECT_NEAR(flake.GetPosition().x, base.x, 200.0f);
        EXPECT_FLOAT_EQ(flake.GetPosition().y, base.y);
        EXPECT_NEAR(flake.GetPosition().z, base.z, 200.0f);
    }
    EXPECT_EQ(flakes, 2);
}

// A mine of another craft flies to its place and runs its cooldown, but it neither counts its life
// nor attacks. A mine whose owner is not in the scene dies in its first Tick.
TEST_F(FieldObjects, AMineOfAnotherCraftOnlyShowsItselfAndAMineWithoutOwnerLeaves)
{
    OtherCraftAt(53, {0, 0, 0});
    const auto drop = DropMine(53, 0, 500, 7999999, {100, 0, 0});
    CMine mine(drop.data(), drop.size(), false);
    EXPECT_FLOAT_EQ(mine.m_fDetectRange, 100.0f) << "no record: range 100";
    // The monster is 10 units from the mine, well within its range of 100. An attack would put the
    // cooldown back to 2, so the negative value checked below shows that none took place.
    MonsterIn(10060, {90, 0, 0});
    Run(mine, 3.0f);
    EXPECT_EQ(mine.m_bArrived, 1);
    EXPECT_FLOAT_EQ(mine.m_vPos.x, 100.0f);
    EXPECT_FLOAT_EQ(mine.m_fLifetime, 30.0f) << "only the owner's client counts its life";
    EXPECT_LT(mine.m_fCooldown, 0.0f) << "and searches";

    // The true flag makes CMine read the item body instead of the drop body: the mine lies at its
    // place at once, with owner 0.
    const auto shown = ShowItem(501, 7999999, 1, {10, 0, 10});
    CMine lying(shown.data(), shown.size(), true);
    EXPECT_EQ(lying.m_bArrived, 1);
    lying.Tick();
    EXPECT_EQ(lying.m_bAlive, 0);
}

// The range test is strict: a monster at 100 is left alone, one at 99 is attacked. The cooldown
// shows which happened, since it stays negative while searching and jumps to 2.0 on an attack.
TEST_F(FieldObjects, TheOwnMineAttacksOnlyWhatIsStrictlyWithinRangeThenWaits)
{
    ITEM_INFO mineItem = MakeItemInfo(7000200, 11, "mine");
    mineItem.Radius = 20;
    mineItem.MineValue = 100;
    PutItem(mineItem);
    g_pMyGear->SetPosition(D3DXVECTOR3(-50, 0, 0));
    const auto drop = DropMine(kOwnIndex, 0, 502, 7000200, {0, 0, 0});
    // Allocated with new because it becomes a child of the scene's weapon objects, where FindMine
    // looks it up and where it stays after the test body ends.
    auto* mine = new CMine(drop.data(), drop.size(), false);
    EXPECT_FLOAT_EQ(mine->m_fDetectRange, 100.0f);
    g_pScene->m_pWeaponObjects->AddChild(mine);
    EXPECT_EQ(FindMine(502), mine);
    // The mine must have arrived before the monster enters, so that the search is measured from
    // the drop point at x = 0.
    Run(*mine, 0.25f);
    EXPECT_EQ(mine->m_bArrived, 1);
    EXPECT_FLOAT_EQ(mine->m_vPos.x, 0.0f);
    CMonsterUnit* monster = MonsterIn(10061, {100, 0, 0});
    Run(*mine, 0.05f);
    EXPECT_LT(mine->m_fCooldown, 0.0f) << "exactly at the range: not attacked";
    monster->m_vPos.x = 99.0f;
    Run(*mine, 0.05f);
    EXPECT_FLOAT_EQ(mine->m_fCooldown, 2.0f);
    // 1.9 of the 2 seconds pass, leaving about 0.1, so no new search may have begun.
    Run(*mine, 1.9f);
    EXPECT_GT(mine->m_fCooldown, 0.0f) << "two seconds before the next search";

    // The server's confirmation sets the chase; the mine explodes at its target.
    mine->SetTarget(monster);
    mine->m_nState = MINE_CHASING;
    Run(*mine, 2.0f);
    EXPECT_EQ(mine->m_nState, MINE_EXPLODING);
    EXPECT_EQ(mine->m_nCondLow, MINE_CONDITION_EXPLODING);

    // A chased monster that dies turns the mine back.
    mine->m_nState = MINE_CHASING;
    // No Tick runs between this call and the checks: the monster's death itself reaches the mine,
    // clears its target and sets it back to lying.
    monster->OnBodyConditionChange(BODYCON_DEAD, 0);
    EXPECT_EQ(mine->m_nState, MINE_LYING);
    EXPECT_FALSE(mine->m_Target.IsSet());
}

// The mine starts its chase at x = 0 toward a craft at x = 30. With the shield on it stops at 30 -
// 15 = 15 and explodes there.
TEST_F(FieldObjects, AMineChasingAShieldedCraftExplodesFifteenUnitsShortOfIt)
{
    ITEM_INFO mineItem = MakeItemInfo(7000200, 11, "mine");
    mineItem.Radius = 20;
    PutItem(mineItem);
    g_pMyGear->SetPosition(D3DXVECTOR3(-50, 0, 0));
    const auto drop = DropMine(kOwnIndex, 0, 504, 7000200, {0, 0, 0});
    CMine mine(drop.data(), drop.size(), false);
    COtherGear* craft = OtherCraftAt(31, {30, 0, 0});
    ASSERT_NE(craft, nullptr);
    craft->m_bShieldOn = 1;
    mine.SetTarget(craft);
    mine.m_nState = MINE_CHASING;
    Run(mine, 1.0f);
    ASSERT_EQ(mine.m_nState, MINE_EXPLODING);
    EXPECT_NEAR(mine.m_vPos.x, 15.0f, 1e-3f) << "on the shield, 15 units before the craft";
}

TEST_F(FieldObjects, TheOwnMineLeavesAfterItsLifeOrWhenTheCraftIsFarAway)
{
    const auto drop = DropMine(kOwnIndex, 0, 503, 7999999, {0, 0, 0});
    g_pMyGear->SetPosition(D3DXVECTOR3(0, 0, 0));
    CMine old(drop.data(), drop.size(), false);
    // The life of 30 s is approached with margins: 29.9 s must leave the mine alive and 30.2 s
    // must not, so rounding over hundreds of small steps cannot decide the result.
    Run(old, 29.9f, 0.1f);
    EXPECT_EQ(old.m_bAlive, 1);
    Run(old, 0.3f, 0.1f);
    EXPECT_EQ(old.m_bAlive, 0);
    EXPECT_EQ(old.m_nMineId, -1) << "deleted on the server";

    // A fresh mine with its whole life ahead, so that only the distance of 1001 units to the own
    // craft can end it in its first Tick.
    CMine left(drop.data(), drop.size(), false);
    g_pMyGear->SetPosition(D3DXVECTOR3(1001, 0, 0));
    left.Tick();
    EXPECT_EQ(left.m_bAlive, 0);
}

TEST_F(FieldObjects, TheAttackCountdownCountsTenSecondsAndFreeAttackOverrides)
{
    CMessageList* lines = app->GetMessageList();
    ASSERT_NE(lines, nullptr);
    CAttackCountdown countdown;
    // Twenty seconds exceed the whole countdown, yet nothing may run down before Start.
    countdown.Tick(20.0f);
    EXPECT_FALSE(countdown.CanAttack()) << "a countdown never started keeps its ten seconds";
    countdown.SetFreeAttack();
    EXPECT_TRUE(countdown.CanAttack());
    // Free attack would hide the countdown's own answer, so it is taken back before the timed
    // part.
    countdown.ClearFreeAttack();

    const int before = static_cast<int>(lines->GetPendingLines().size());
    countdown.Start();
    countdown.Tick(0.5f);
    EXPECT_FALSE(countdown.CanAttack());
    // Together with the first half second this makes 10.5 s. The surplus keeps the rounding of a
    // hundred steps of 0.1 from leaving the countdown just short of its end.
    for (int i = 0; i < 100; ++i) countdown.Tick(0.1f);
    EXPECT_TRUE(countdown.CanAttack());
    EXPECT_EQ(countdown.m_bRunning, 0);
    EXPECT_EQ(static_cast<int>(lines->GetPendingLines().size()) - before, 11) << "10 down to 1, then the all-clear";

    // Started again after it has run out, the countdown is ended at once by Finish, without any
    // Tick.
    countdown.Start();
    countdown.Finish();
    EXPECT_TRUE(countdown.CanAttack());
}

} // namespace
