// Effects that follow their owner units: the scene tells them where a unit it holds stands, which
// of its holders keep them and how it is drawn, and nothing of a unit it no longer holds.
#include "world/WorldFixture.h"

#include "UnitFixtures.h"
#include "engine/ConditionEffectSet.h"
#include "engine/EffectInstance.h"
#include "engine/EffectManager.h"
#include "engine/effects/ObjectEffect.h"

namespace
{
// Checks how effect instances keep up with the units that own them. AddCraft files a craft in the
// scene, Attach hangs an effect in the world effect node, and a tick then reads the owner's
// placement through the scene. The craft's holders decide the rest: which mount a weapon effect
// stands on, and whether rendering defers it with the craft's alpha. An owner must be filed under
// its own index before the tick, and the elapsed time is set beforehand.
constexpr int32_t kBesideEffect = 1100050; // placed beside its owner every tick
constexpr int32_t kEngineEffect = 7160000;

class SceneEffectOwners : public WorldTest
{
protected:
    // Uses one index both for the unit and as its key in the map; the two have to agree for
    // effects to find their owner. Releasing the pointer hands the craft to the scene.
    COtherGear* AddCraft(int index)
    {
        COtherGear* craft = MakeUnit<COtherGear>(index).release(); // the scene owns its units
        g_pScene->m_OtherGears[index] = craft;
        return craft;
    }
    // Sets position and world matrix together, since both describe where the unit stands. The
    // matrix is a pure translation, so side offsets run along x and forward offsets along z.
    static void MoveTo(CUnit& unit, const D3DXVECTOR3& position)
    {
        unit.m_vPos = position;
        D3DXMatrixTranslation(&unit.m_matWorld, position.x, position.y, position.z);
    }
    // The instance becomes a child of the world effect node, so the returned pointer is for
    // looking and not for deleting.
    CEffectInstance* Attach(CUnit& owner, float side, float forward)
    {
        auto* effect = new CEffectInstance(&owner, kBesideEffect, side, 0.0f, forward);
        return static_cast<CEffectInstance*>(app->GetWorldEffectNode()->AddChild(effect));
    }
};
} // namespace

TEST_F(SceneEffectOwners, AnEffectFollowsItsOwnerAsItMoves)
{
    COtherGear* craft = AddCraft(7);
    MoveTo(*craft, {10.0f, 0.0f, 0.0f});
    CEffectInstance* effect = Attach(*craft, 2.0f, 3.0f);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetPosition(), D3DXVECTOR3(12.0f, 0.0f, 3.0f)) << "placed at once, by side and forward";

    app->SetElapsed(0.05f);
    // Two stops, so that the second tick shows the owner's place is read again and not kept from
    // the first.
    const D3DXVECTOR3 stops[] = {{100.0f, 20.0f, 50.0f}, {-40.0f, 5.0f, 900.0f}};
    for (const D3DXVECTOR3& stop : stops)
    {
        MoveTo(*craft, stop);
        effect->Tick();
        EXPECT_EQ(effect->GetPosition(), stop + D3DXVECTOR3(2.0f, 0.0f, 3.0f));
        // _41 is the x translation of the world matrix.
        EXPECT_FLOAT_EQ(effect->GetWorldMatrix()._41, stop.x + 2.0f) << "the set stands where the instance does";
    }

    // The own craft is an owner as well.
    CEffectInstance* own = Attach(*g_pMyGear, 0.0f, 1.0f);
    g_pMyGear->SetPosition({300.0f, 40.0f, 300.0f});
    own->Tick();
    EXPECT_EQ(own->GetPosition(), g_pMyGear->GetPosition() + g_pMyGear->GetForward());
}

TEST_F(SceneEffectOwners, AnOwnerTheSceneDoesNotHoldIsNotFollowed)
{
    // A craft the scene has not filed, or filed under another index, is not read.
    auto stray = MakeUnit<COtherGear>(8);
    CEffectInstance* effect = Attach(*stray, 0.0f, 0.0f);
    // The craft's index is 8 but it is filed under 9, so a lookup by its own index finds nothing
    // and the effect stays at the origin.
    g_pScene->m_OtherGears[9] = stray.get();
    MoveTo(*stray, {50.0f, 0.0f, 50.0f});
    app->SetElapsed(0.05f);
    effect->Tick();
    // Taken out of the map by hand because the test, not the scene, owns this craft.
    g_pScene->m_OtherGears.erase(9);
    EXPECT_EQ(effect->GetPosition(), D3DXVECTOR3(0.0f, 0.0f, 0.0f));

    // A craft that leaves takes every effect that followed it along, held or not.
    COtherGear* craft = AddCraft(7);
    CEffectInstance* loose = Attach(*craft, 1.0f, 0.0f);
    g_pScene->RemoveOtherGear(7);
    // The effect sits in none of the craft's holders, yet removal still clears its owner pointer
    // and marks it dead.
    EXPECT_EQ(loose->m_pParent, nullptr);
    EXPECT_EQ(loose->m_bAlive, 0);
    // Destroying a craft the scene does not hold also clears the owner pointer of its effects. The
    // node's tick then drops both dead instances, which leaves no children.
    stray.reset();
    EXPECT_EQ(effect->m_pParent, nullptr);
    app->GetWorldEffectNode()->Tick();
    EXPECT_EQ(CountChildren(app->GetWorldEffectNode()), 0);
}

TEST_F(SceneEffectOwners, TheHoldersOfATranslucentCraftAreDeferredByItsAlpha)
{
    COtherGear* craft = AddCraft(7);
    craft->CreateEquipEffect(EQUIP_ENGINE, kEngineEffect, 0);
    CEffectInstance* engine = craft->m_pEquipEffect[HOLDER_ENGINE];
    ASSERT_NE(engine, nullptr);
    CEffectInstance* loose = Attach(*craft, 0.0f, 0.0f);

    craft->m_nAlpha = 200;
    g_pEffectManager->Render();
    const auto& pairs = g_pScene->m_FadePairs;
    // Counts entries that pair this effect's set with alpha exactly 200, so a set deferred twice
    // or at another alpha fails the check.
    const auto deferred = [&](const CEffectInstance* effect)
    { return std::count(pairs.begin(), pairs.end(), std::pair{effect->GetEffectSet(), uint8_t{200}}); };
    EXPECT_EQ(deferred(engine), 1) << "the engine holder fades with the craft";
    EXPECT_EQ(deferred(loose), 0) << "an effect in none of its holders is drawn as it is";

    craft->m_nAlpha = 255;
    g_pEffectManager->Render();
    // The list is read through a reference, so this also shows that the pairs of the previous
    // render are gone.
    EXPECT_TRUE(pairs.empty());
}

TEST_F(SceneEffectOwners, WeaponEffectsStandOnTheMountOfTheHolderThatKeepsThem)
{
    COtherGear* craft = AddCraft(7);
    // One call fills both primary holders, and each instance takes the mount of its own holder.
    craft->CreateEquipEffect(EQUIP_PRIMARY, 7100000, 0);
    CEffectInstance* first = craft->m_pEquipEffect[HOLDER_PRIMARY_A];
    CEffectInstance* second = craft->m_pEquipEffect[HOLDER_PRIMARY_B];
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    D3DXMatrixTranslation(&craft->m_matMount[0], 3.0f, 1.0f, 0.0f);
    D3DXMatrixTranslation(&craft->m_matMount[1], -3.0f, 1.0f, 0.0f);
    MoveTo(*craft, {100.0f, 50.0f, 0.0f});
    app->SetElapsed(0.05f);
    first->Tick();
    second->Tick();
    // Mounts are relative to the craft: (3, 1, 0) on a craft at (100, 50, 0) gives (103, 51, 0).
    EXPECT_EQ(first->GetPosition(), D3DXVECTOR3(103.0f, 51.0f, 0.0f)) << "mount 1";
    EXPECT_EQ(second->GetPosition(), D3DXVECTOR3(97.0f, 51.0f, 0.0f)) << "mount 2";
}

TEST_F(SceneEffectOwners, AGroundGearsTurretShowsTheAimsElevationThroughItsAnimation)
{
    // Turret sets whose every group animates one model effect over the value range [0, 10].
    constexpr int32_t kTurret = 7170000;
    orv::test::EffectFixture files;
    world_effects::Write(files);
    OBJECT_EFFECT_RECORD turret = effectwriter::MakeObject("", 1.0f);
    turret.fRangeEnd = 10.0f;
    files.AddPart("91000077", EFFECT_KIND_OBJECT, turret);
    effectwriter::CConditionSetWriter set;
    // One group for each of the 64 condition bits, so whichever single bit the weapon's set is in,
    // a group with the turret effect answers.
    for (int bit = 0; bit < 64; ++bit)
    {
        set.AddGroup(uint64_t{1} << bit);
        set.AddEntry(EFFECT_KIND_OBJECT, "91000077.eff");
    }
    files.AddSet("07170000", set);
    files.AddSet("07170001", set);
    files.WriteInto(environment.Dir());
    // Tears the effect manager down and builds it up again so that it works from the files just
    // written. The release steps must come before the two that create.
    g_pEffectManager->InvalidateDeviceObjects();
    g_pEffectManager->DeleteDeviceObjects();
    g_pEffectManager->InitDeviceObjects();
    g_pEffectManager->RestoreDeviceObjects();

    COtherGear* craft = AddCraft(7);
    // The unit kind is set before the effect is created, so the weapon belongs to a ground gear
    // from the start.
    craft->m_Record.UnitKind = 0x0100; // a ground gear: its primary weapon turns with the aim
    craft->CreateEquipEffect(EQUIP_PRIMARY, kTurret, 0);
    CEffectInstance* weapon = craft->m_pEquipEffect[HOLDER_PRIMARY_A];
    ASSERT_NE(weapon, nullptr);
    const CConditionEffectGroup* group = weapon->GetEffectSet()->GetGroup(weapon->GetEffectSet()->GetCondition());
    ASSERT_NE(group, nullptr);
    const CEffectEntry& entry = *group->GetEntries()[0];
    ASSERT_EQ(entry.GetObjectKind(), EFFECT_KIND_OBJECT);
    ASSERT_NE(entry.GetObject(), nullptr);
    const auto& turretEffect = *static_cast<const CObjectEffect*>(entry.GetObject());

    const float degrees = 3.14159265f / 180.0f;
    // An aim of 30.5 degrees counts as 30; at ten value units a degree that is 300, and with the
    // 0.1 also seen at level aim the start is 300.1. An aim of -20 is held at level and gives 0.1.
    const struct
    {
        float aimDegrees; // above the mount's horizontal plane
        float rangeStart;
    } cases[] = {
        {30.5f, 300.1f}, // whole degrees, ten value units each
        {-20.0f, 0.1f},  // an aim below the plane shows the level frame
        {0.0f, 0.1f},
    };
    app->SetElapsed(0.05f);
    for (const auto& c : cases)
    {
        // A unit vector in the y-z plane: the sine is its height and the cosine its forward part,
        // so its elevation is the angle of the case.
        craft->m_vWeaponAim = D3DXVECTOR3(0.0f, std::sin(c.aimDegrees * degrees), std::cos(c.aimDegrees * degrees));
        weapon->Tick();
        EXPECT_NEAR(turretEffect.m_Record.fRangeStart, c.rangeStart, 1e-3f) << c.aimDegrees;
        EXPECT_NEAR(turretEffect.m_fValue, c.rangeStart, 1e-3f) << c.aimDegrees;
    }
}

TEST_F(SceneEffectOwners, AnEffectFoundByNameMayBeOneTheCraftHides)
{
    Attach(*g_pMyGear, 0.0f, 0.0f);
    CEffectInstance* first = nullptr;
    // Finds the first effect instance in child order that has an effect set. The node type is
    // tested before the cast because the list may hold other nodes.
    for (CSceneNode* node = app->GetWorldEffectNode()->m_pChild; node && !first; node = node->m_pNext)
        if (node->m_nType == UNIT_TYPE_EFFECT_INSTANCE && static_cast<CEffectInstance*>(node)->GetEffectSet())
            first = static_cast<CEffectInstance*>(node);
    ASSERT_NE(first, nullptr);
    first->m_bEnabled = 0; // a hidden equipment effect
    // The search must return the entry of the disabled instance; skipping hidden effects would
    // give another owner or null.
    const CEffectEntry* entry = g_pEffectManager->FindEffectEntryByName("91000001.eff");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetGroup()->GetOwner(), first->GetEffectSet()) << "every instance is searched, in child order";
}
