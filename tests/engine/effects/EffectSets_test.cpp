// Effect sets started and stopped by their condition bits, with the parts their entries make from
// the effect archives; instances that end with their sets; the archive lookups of the manager.
#include "engine/ConditionEffectSet.h"
#include "engine/EffectInstance.h"
#include "engine/ItemEffectList.h"
#include "engine/EffectManager.h"
#include "engine/effects/EffectDetail.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/EffectModelCache.h"
#include "engine/effects/SpriteEffect.h"
#include "engine/XModel.h"
#include "mapwriter/MapFilesWriter.h"
#include "support/MapObjectFixtures.h"
#include "support/EffectDetail.h"
#include "support/EffectFixture.h"
#include "support/NullDevice.h"

#include <gtest/gtest.h>

#include <memory>

using effectwriter::CConditionSetWriter;

namespace
{
// Writes a small effect archive, starts a manager on it and loads one set whose groups each show a
// different behaviour, so that a test picks a behaviour by its condition bit. No bit is set yet
// when a test begins.
class EffectSets : public testing::Test
{
protected:
    void SetUp() override
    {
        // The detail level is shared by the whole program, so it is pinned here and unpinned in
        // TearDown to keep one test from affecting the next.
        PinEffectDetail(&kFullEffectDetail);
        // A sprite that fades out in one second, and a particle system that emits for 0.2 s.
        SPRITE_EFFECT_RECORD fading = effectwriter::MakeSprite("", 4, 1.0f);
        // All four channels fall at the same rate. The one-shot group can end only when this
        // sprite has faded, which is what gives it a length to measure.
        fading.fColorChange[0] = fading.fColorChange[1] = fading.fColorChange[2] = fading.fColorChange[3] = -0.02f;
        fading.nReboundCount = 0;
        fixture.AddPart("90000001", EFFECT_KIND_SPRITE, fading);
        fixture.AddPart("90000002", EFFECT_KIND_SPRITE, effectwriter::MakeSprite("", 4, 1.0f));
        PARTICLE_EFFECT_RECORD burst = effectwriter::MakeParticles("", 1, 0.5f);
        // Without repeating, the emission runs out after 0.2 s, and the system is finished once
        // its last particle is gone.
        burst.bRepeat = 0;
        burst.fEmitDuration = 0.2f;
        fixture.AddPart("90000003", EFFECT_KIND_PARTICLE, burst);
        // Sprite layouts run from 0 to 4, so 7 makes a record that is found in the archive but
        // refused when the sprite is made.
        SPRITE_EFFECT_RECORD badLayout = effectwriter::MakeSprite("", 7, 1.0f);
        fixture.AddPart("90000004", EFFECT_KIND_SPRITE, badLayout);

        CConditionSetWriter set;
        set.AddGroup(0x1000); // one-shot
        set.AddEntry(EFFECT_KIND_SPRITE, "90000001.eff");
        set.AddGroup(0x2); // sustained
        set.AddEntry(EFFECT_KIND_SPRITE, "90000002.eff");
        set.AddGroup(0x4); // sustained, particles
        set.AddEntry(EFFECT_KIND_PARTICLE, "90000003.eff");
        set.AddGroup(0x8);
        // The same part as under 0x2, so that the delay on the entry is the one difference between
        // the two groups.
        set.AddEntry(EFFECT_KIND_SPRITE, "90000002.eff").fDelay = 2.0f;
        set.AddGroup(0x10);
        set.AddEntry(EFFECT_KIND_SPRITE, "90000004.eff");
        set.AddEntry(EFFECT_KIND_SPRITE, "missing.eff");
        fixture.AddSet("01234567", set);
        // A set without a single group: it can be loaded, but has nothing to run.
        fixture.AddSet("07000000", CConditionSetWriter{});
        fixture.AddTexture("80000000", 0xFF0000FF);
        fixture.AddPart("90000005", EFFECT_KIND_SPRITE, effectwriter::MakeSprite("80000000.tex", 4, 1.0f));
        CConditionSetWriter textured;
        textured.AddGroup(0x2);
        textured.AddEntry(EFFECT_KIND_SPRITE, "90000005.eff");
        fixture.AddSet("01234568", textured);
        // All parts, sets and textures must be added before this call, and the manager is made
        // after it so that it finds them.
        fixture.Write();
        manager = std::make_unique<CEffectManager>(device.device);
        manager->InitDeviceObjects();
        ASSERT_EQ(manager->RestoreDeviceObjects(), S_OK);
        ASSERT_EQ(set_.Load("01234567.obj"), 1) << "only the first 8 characters of the name count";
    }
    void TearDown() override { PinEffectDetail(nullptr); }

    // Neither the group nor the index is checked, so the key must be one of those added in SetUp
    // and the index within that group.
    const CEffectEntry& Entry(uint64_t key, size_t index = 0) { return *set_.GetGroup(key)->GetEntries()[index]; }
    void TickFor(float seconds, float step = 0.1f)
    {
        // The small margin keeps rounding in the summed time from adding a tick: 0.5 s in steps of
        // 0.1 must tick at 0, 0.1, 0.2, 0.3 and 0.4, five times in all.
        for (float t = 0.0f; t < seconds - 1e-4f; t += step) set_.Tick(step);
    }

    // Members are destroyed in reverse order: the set goes first, then the manager, and the device
    // they use after both.
    orv::test::EffectFixture fixture;
    orv::test::NullDevice device;
    std::unique_ptr<CEffectManager> manager;
    CConditionEffectSet set_;
};
} // namespace

TEST_F(EffectSets, GroupsStartAndStopByTheirBits)
{
    set_.SetCondition(0x2 | 0x1000);
    EXPECT_EQ(set_.GetActiveKeys(), (std::set<uint64_t>{0x2, 0x1000}));
    ASSERT_NE(Entry(0x2).GetObject(), nullptr);
    EXPECT_EQ(Entry(0x2).GetObjectKind(), EFFECT_KIND_SPRITE);

    // A sustained bit going off stops its group at once; the one-shot bit plays on.
    set_.SetCondition(0);
    EXPECT_EQ(Entry(0x2).GetObject(), nullptr);
    EXPECT_EQ(set_.GetCondition(), 0x1000u);
    EXPECT_TRUE(set_.IsGroupRunning(0x1000));
    // Five ticks bring the sprite to half of its one-second fade; the six ticks after that take it
    // to 1.1 s, past the end.
    TickFor(0.5f);
    EXPECT_EQ(set_.GetCondition(), 0x1000u) << "still fading";
    TickFor(0.6f);
    EXPECT_EQ(set_.GetCondition(), 0u) << "the group ended and cleared its bit";
    EXPECT_TRUE(set_.GetActiveKeys().empty());
}

TEST_F(EffectSets, SingleBitsComeAndGoWithOrWithoutAGroup)
{
    set_.AddCondition(0x2);
    set_.AddCondition(0x40); // no group
    // The condition keeps both bits, 0x2 + 0x40 = 0x42, while the active keys list just the bit
    // that has a group.
    EXPECT_EQ(set_.GetCondition(), 0x42u);
    EXPECT_EQ(set_.GetActiveKeys(), std::set<uint64_t>{0x2});
    set_.RemoveCondition(0x40);
    EXPECT_EQ(set_.GetCondition(), 0x2u) << "a bit that started nothing still goes";
    set_.RemoveCondition(0x2);
    EXPECT_EQ(set_.GetCondition(), 0u);
    EXPECT_EQ(Entry(0x2).GetObject(), nullptr);
    EXPECT_TRUE(set_.GetActiveKeys().empty());
}

TEST_F(EffectSets, ParticlesFadeOutBeforeTheirBitGoes)
{
    set_.SetCondition(0x4);
    TickFor(0.1f);
    // The entry owns this system, so the pointer holds only while the group lives; it must not be
    // read after the particles have died below.
    const auto* system = static_cast<const CParticleSystem*>(Entry(0x4).GetObject());
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->m_Particles.size(), 1u);
    set_.SetCondition(0);
    // Unlike the sprite under 0x2, which vanishes with its bit, a particle group is allowed to
    // finish what it has already emitted.
    EXPECT_EQ(set_.GetCondition(), 0x4u) << "the emission stops, the bit stays while particles live";
    EXPECT_EQ(system->m_Record.fEmitTimeLeft, 0.0f);
    TickFor(1.0f);
    EXPECT_EQ(set_.GetCondition(), 0u);
    EXPECT_EQ(Entry(0x4).GetObject(), nullptr);
}

TEST_F(EffectSets, ResetDelayAndRefusedParts)
{
    // A one-shot bit after a map change is active without being started.
    set_.ResetCondition(0x1000 | 0x8);
    // The same call does start 0x8, which is sustained: its sprite exists below. A one-shot effect
    // is just marked active, so it does not play again.
    EXPECT_EQ(set_.GetActiveKeys().count(0x1000), 1u);
    EXPECT_EQ(Entry(0x1000).GetObject(), nullptr);

    // A delayed entry exists from the start but is first ticked after its delay.
    const auto* sprite = static_cast<const CSpriteEffect*>(Entry(0x8).GetObject());
    ASSERT_NE(sprite, nullptr);
    TickFor(1.9f);
    EXPECT_EQ(sprite->m_nFrame, 0);
    // Nineteen ticks of 0.1 s use up 1.9 of the 2 seconds. The next two take the remaining 0.1 to
    // about -0.1, and below zero the entry is no longer held back.
    EXPECT_NEAR(Entry(0x8).m_fDelayLeft, 0.1f, 1e-4f);
    TickFor(0.2f);
    EXPECT_EQ(sprite->m_nFrame, 0) << "the one-cell layout always shows frame 0";
    EXPECT_LT(Entry(0x8).m_fDelayLeft, 0.0f);

    // A sprite layout outside 0..4 and a missing part record make no object; the entry is active.
    set_.AddCondition(0x10);
    // Entry 0 names the part with layout 7, entry 1 a part that was never added; both fail without
    // stopping the set.
    EXPECT_EQ(Entry(0x10, 0).GetObject(), nullptr);
    EXPECT_EQ(Entry(0x10, 1).GetObject(), nullptr);
    EXPECT_EQ(Entry(0x10, 0).m_bActive, 1);
    // An active entry does not make its group a running one, so a group whose parts were all
    // refused does not count as having something to show.
    EXPECT_FALSE(set_.IsGroupRunning(0x10));
}

TEST(EffectSetData, EntriesThatEndEarlyAreReadOnlyAsFarAsTheyGo)
{
    CConditionSetWriter writer;
    writer.AddGroup(2);
    writer.AddEntry(EFFECT_KIND_SPRITE, "a.eff");
    writer.AddEntry(EFFECT_KIND_SPRITE, "b.eff");
    writer.AddGroup(2); // the same key again: read past
    writer.AddEntry(EFFECT_KIND_SPRITE, "c.eff");
    const std::vector<uint8_t> bytes = writer.Bytes();

    CConditionEffectSet whole;
    ASSERT_EQ(whole.LoadFromData(bytes.data(), bytes.size()), 1);
    // The second group is dropped together with its entry: c.eff is not appended to the first
    // group, which keeps its two.
    ASSERT_EQ(whole.GetGroups().size(), 1u);
    EXPECT_EQ(whole.GetGroup(2)->GetEntries().size(), 2u);

    // Cut inside the second entry record: the group keeps the one entry that is whole.
    CConditionEffectSet cut;
    // The length covers the 24-byte header, the 88-byte group record, one entry of 96 bytes and 50
    // bytes of the next, 258 in all.
    ASSERT_EQ(cut.LoadFromData(bytes.data(), 24 + 88 + 96 + 50), 1);
    EXPECT_EQ(cut.GetGroup(2)->GetEntries().size(), 1u);
    // The count in the record is lowered from 2 to 1 as well, so it agrees with the entries
    // actually held.
    EXPECT_EQ(cut.GetGroup(2)->m_Record.nEntryCount, 1);
    CConditionEffectSet none;
    EXPECT_EQ(none.LoadFromData(bytes.data(), 10), 0) << "no whole header";
}

TEST_F(EffectSets, InstancesEndWhenTheirSetHasNothingLeftToShow)
{
    CSceneNode node;
    // The number is padded to eight digits to give the set's name: 1234567 finds 01234567, and
    // 7000000 below finds 07000000.
    node.AddChild(new CEffectInstance(static_cast<CSceneNode*>(nullptr), 1234567, 1.0f, 2.0f, 3.0f)); // mask 2: the sprite
    // AddChild takes ownership even when it refuses the instance, so a null result means that the
    // pointer passed in is gone.
    EXPECT_EQ(node.AddChild(new CEffectInstance(static_cast<CSceneNode*>(nullptr), 7654321)), nullptr) << "no set: deleted at once";
    auto* empty = new CEffectInstance(static_cast<CSceneNode*>(nullptr), 7000000);
    EXPECT_FALSE(empty->IsValid() && empty->GetEffectSet()->IsAnyGroupRunning());
    node.AddChild(empty);
    ASSERT_NE(node.m_pChild, nullptr);
    node.Tick(); // the empty set ends its instance
    node.Tick();
    ASSERT_NE(node.m_pChild, nullptr);
    EXPECT_EQ(node.m_pChild->m_pNext, nullptr);
    // One child is left, and its position shows that it is the sprite's instance and not the empty
    // one, which was made without a position.
    const auto* standing = static_cast<const CEffectInstance*>(node.m_pChild);
    EXPECT_EQ(standing->GetPosition(), D3DXVECTOR3(1.0f, 2.0f, 3.0f));
    // Translation sits in the fourth row of a Direct3D world matrix, so _42 is the y given above.
    EXPECT_EQ(standing->GetWorldMatrix()._42, 2.0f);
}

TEST_F(EffectSets, ItemEffectsKeyByTheTenAndSurviveWithoutASet)
{
    CItemEffectList list(nullptr);
    list.AddItemEffect(7001005, 2); // no item info: a pair without a set
    list.AddItemEffect(7001000, 2);
    // Both numbers drop their last digit and share the key 7001000, yet the second call adds a
    // pair instead of replacing the first.
    EXPECT_EQ(list.GetPairs().size(), 2u);
    EXPECT_EQ(list.GetPairs()[0].first, 7001000);
    EXPECT_EQ(list.GetItemEffect(7001003), nullptr);
    // 7001009 gives the same key again, and one removal takes away both pairs.
    list.RemoveItemEffect(7001009);
    EXPECT_TRUE(list.GetPairs().empty());
    list.DeleteDeviceObjects();
}

TEST_F(EffectSets, ArchiveLookupsAndRecords)
{
    SPRITE_EFFECT_RECORD record{};
    // The extension plays no part in the lookup. Success returns the kind, failure -1.
    EXPECT_EQ(manager->GetEffectData("90000002.xyz", EFFECT_KIND_SPRITE, &record, sizeof(record)), EFFECT_KIND_SPRITE);
    EXPECT_EQ(record.fSize, 1.0f);
    EXPECT_EQ(manager->GetEffectData("90000002", 4, &record, sizeof(record)), -1) << "kind outside 0..3";
    // Seven characters do not match the eight-character name of a part.
    EXPECT_EQ(manager->GetEffectData("9000000", EFFECT_KIND_SPRITE, &record, sizeof(record)), -1);
    // Asking for a larger record than the entry holds is refused rather than read past its end.
    PARTICLE_EFFECT_RECORD particles{};
    EXPECT_EQ(manager->GetEffectData("90000002", EFFECT_KIND_PARTICLE, &particles, sizeof(particles)), -1);
}

// Textures and models are kept while effects draw them and released a sweep period (300 s) after
// they were last drawn; the 100 texture slots bound what may be held at once.
TEST_F(EffectSets, WhatIsNotDrawnForAPeriodIsReleased)
{
    CConditionEffectSet textured;
    ASSERT_EQ(textured.Load("01234568"), 1);
    textured.SetCondition(0x2);
    auto* sprite = static_cast<CSpriteEffect*>(textured.GetGroup(0x2)->GetEntries()[0]->GetObject());
    ASSERT_NE(sprite, nullptr);
    // Drawing loads the texture and marks its slot as drawn, whereas asking for a slot by name, as
    // below, leaves it merely loaded.
    manager->DrawSprite(sprite);
    const int drawn = manager->GetSpriteTexture("80000000.tex");
    // Slots are kept by the full name, so this takes a second slot although its first eight
    // characters lead to the same image.
    const int idle = manager->GetSpriteTexture("80000000.idle"); // the same image under another name
    ASSERT_GE(drawn, 0);
    ASSERT_GE(idle, 0);
    EXPECT_NE(drawn, idle);
    EXPECT_EQ(manager->GetSlotState(drawn), EFFECT_SLOT_DRAWN);
    EXPECT_EQ(manager->GetSlotState(idle), EFFECT_SLOT_LOADED);

    manager->ReleaseUnused(299.0f);
    EXPECT_NE(manager->GetSlotTexture(idle), nullptr) << "no sweep before 300 s";
    // The argument is the time passed since the last call, and it adds up: 299 + 1 reaches the 300
    // s period. The sweep frees slots that are merely loaded and lowers drawn ones to loaded.
    manager->ReleaseUnused(1.0f);
    EXPECT_EQ(manager->GetSlotTexture(idle), nullptr) << "loaded and never drawn: gone at the first sweep";
    EXPECT_EQ(manager->GetSlotState(idle), EFFECT_SLOT_FREE);
    EXPECT_EQ(manager->GetSlotState(drawn), EFFECT_SLOT_LOADED) << "drawn: kept one more period";
    manager->DrawSprite(sprite);
    // The draw raised the slot to drawn again, so this sweep only lowers it; the next finds it
    // still at loaded and frees it.
    manager->ReleaseUnused(300.0f);
    EXPECT_EQ(manager->GetSlotState(drawn), EFFECT_SLOT_LOADED) << "drawn in every period: stays";
    manager->ReleaseUnused(300.0f);
    EXPECT_EQ(manager->GetSlotTexture(drawn), nullptr) << "a period without drawing: released";

    // 100 distinct names fill the slots; the 101st gets none.
    for (int i = 0; i < EFFECT_TEXTURE_SLOTS; ++i)
        ASSERT_EQ(manager->GetSpriteTexture("80000000." + std::to_string(i)), i);
    // A full table turns a new name away instead of evicting a held one. The sweeps above had
    // emptied the slots, which is why the names could take 0 to 99 in order.
    EXPECT_EQ(manager->GetSpriteTexture("80000000.full"), -1);
    EXPECT_EQ(manager->GetSpriteTexture("80000000.0"), 0) << "a held name still finds its slot";

    // Models: asked for, loaded at the next frame, and released at the sweep unless drawn.
    g_pD3DDevice = device.device; // models load on the application's device
    std::string error;
    const std::string folder = (fixture.dir.path() / "Res-Eff").string();
    for (int32_t number : {1, 2}) ASSERT_TRUE(WriteBoxModel(folder, number, BoxModelText({-1, -1, -1}, {1, 1, 1}), error)) << error;
    // The first request returns null and only notes the name, so a caller has to ask again in a
    // later frame.
    EXPECT_EQ(manager->GetModel("00000001.obj"), nullptr);
    EXPECT_EQ(manager->GetModel("00000002.obj"), nullptr);
    ASSERT_TRUE(WriteBoxModel(folder, 3, "not a model", error)) << error;
    EXPECT_EQ(manager->GetModel("00000003.obj"), nullptr);
    EXPECT_EQ(manager->GetModel("00000004.obj"), nullptr);
    // Loading the noted models is part of this per-frame call; a time of 0 does that without
    // moving the sweep any closer.
    manager->ReleaseUnused(0.0f);
    ASSERT_NE(manager->FindModel("00000001.obj"), nullptr);
    EXPECT_NE(manager->FindModel("00000003.obj"), nullptr)
        << "an archive that makes no model keeps an empty one instead of being read every frame";
    EXPECT_EQ(manager->FindModel("00000004.obj"), nullptr) << "no archive: not remembered";
    EXPECT_STREQ(manager->FindModel("00000001.obj")->GetFileName(), "00000001.obj")
        << "a model keeps its archive's name, by which the own craft finds the effect drawing it";
    // Marks the model by hand in place of a real draw, so that it differs from the second model at
    // the sweep.
    CEffectModelCache::MarkDrawn(*manager->GetModel("00000001.obj"));
    manager->ReleaseUnused(300.0f);
    EXPECT_NE(manager->FindModel("00000001.obj"), nullptr) << "drawn once: kept";
    EXPECT_EQ(manager->FindModel("00000002.obj"), nullptr) << "never drawn: released";
    // This is where models differ from textures: a second period without drawing would free a
    // texture slot, but a model that was drawn once stays.
    manager->ReleaseUnused(300.0f);
    EXPECT_NE(manager->FindModel("00000001.obj"), nullptr) << "kept until the device objects go";
    manager->DeleteDeviceObjects();
    // The global must not keep pointing at this fixture's device, which is destroyed with the
    // test.
    g_pD3DDevice = nullptr;
}
