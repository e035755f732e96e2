// Particle and trace evolution over the first frames, against values worked out by hand with the
// effect generator's seeded sequence (41, 18467, 6334, ... from seed 1).
#include "engine/ConditionEffectSet.h"
#include "engine/EffectManager.h"
#include "engine/effects/EffectDetail.h"
#include "engine/effects/EffectRandom.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/TraceEffect.h"
#include "net/CharacterInfo.h"
#include "support/EffectDetail.h"
#include "support/NullDevice.h"

#include <gtest/gtest.h>

namespace
{
PARTICLE_EFFECT_RECORD CubeBurst()
{
    PARTICLE_EFFECT_RECORD record{};
    record.nPerBurst = 2;
    record.fBurstInterval = 1.0f;
    record.fEmitDuration = 0.3f;
    record.fLifetime = 1.0f;
    record.fStartColor[0] = record.fStartColor[3] = 1.0f;
    record.nShape = 2; // cube of radius 1 about the emitter point
    record.fShapeRadius = 1.0f;
    record.vEmitPoint[1] = 10.0f;
    record.vBaseVelocity[2] = 10.0f;
    record.vAcceleration[1] = -1.0f;
    record.fGravity = 2.0f;
    record.nFrameMode = 1;
    record.nParticleKind = 1;
    record.nSizeMode = 1;
    record.fFixedSize = 3.0f;
    record.nFrameCount = 1;
    record.nReboundCount = -1;
    return record;
}
} // namespace

TEST(ParticleSystem, SeededBurstMovesAsWorkedOutByHand)
{
    PinEffectDetail(&kFullEffectDetail);
    SeedEffectRandom(1);
    CParticleSystem system(CubeBurst(), nullptr);
    system.Reset();
    ASSERT_EQ(system.Tick(0.1f), 1);
    ASSERT_EQ(system.m_Particles.size(), 2u);
    // Emitted at -1 + (rand % 200) / 100 per axis about (0, 10, 0): 41, 18467, 6334 -> -0.59,
    // -0.33, 0.34; then one step: + age (0.1) x (0, -1, 0) + 0.1 x (0, 0, 10), less gravity 2 x 0.1.
    const CParticle& first = *system.m_Particles[0];
    EXPECT_NEAR(first.m_vPos.x, -0.59f, 1e-5f);
    EXPECT_NEAR(first.m_vPos.y, 10.0f - 0.33f - 0.1f - 0.2f, 1e-5f);
    EXPECT_NEAR(first.m_vPos.z, 0.34f + 1.0f, 1e-5f);
    EXPECT_EQ(first.m_fSize, 3.0f);
    // The second: 26500, 19169, 15724 -> 0.0, -0.31, 0.24.
    const CParticle& second = *system.m_Particles[1];
    EXPECT_NEAR(second.m_vPos.x, 0.0f, 1e-5f);
    EXPECT_NEAR(second.m_vPos.z, 0.24f + 1.0f, 1e-5f);

    // Second frame: age 0.2, so y falls by 0.2 + gravity 0.4; z moves on by 1.
    ASSERT_EQ(system.Tick(0.1f), 1);
    EXPECT_NEAR(first.m_vPos.y, 10.0f - 0.33f - 0.3f - 0.6f, 1e-4f);
    EXPECT_NEAR(first.m_vPos.z, 2.34f, 1e-4f);
    EXPECT_EQ(system.m_Particles.size(), 2u) << "the next burst waits its interval";

    // Emission ends after 0.3 s; the particles live out their second and the system finishes.
    for (int i = 0; i < 9; ++i) system.Tick(0.1f);
    EXPECT_TRUE(system.m_Particles.empty());
    EXPECT_EQ(system.Tick(0.1f), 0);
    PinEffectDetail(nullptr);
}

TEST(ParticleSystem, BurstsAreClampedAndFramesNeverDivideByZero)
{
    PinEffectDetail(&kFullEffectDetail);
    PARTICLE_EFFECT_RECORD record = CubeBurst();
    record.nPerBurst = 1000000;
    record.nFrameMode = 0;  // random frames
    record.nFrameCount = 0; // a count of 0 must not divide
    record.fFrameInterval = 0.01f;
    CParticleSystem system(record, nullptr);
    system.Reset();
    system.Tick(0.1f);
    EXPECT_EQ(system.m_Particles.size(), static_cast<size_t>(PARTICLE_MAX_BURST));
    EXPECT_EQ(system.m_Particles[0]->m_nFrame, 0);

    // Reduced effects burst one particle at a time, whatever the record asks for.
    const EFFECT_DETAIL slow{2, 0, 10.0f};
    PinEffectDetail(&slow);
    for (int32_t perBurst : {2, 0})
    {
        PARTICLE_EFFECT_RECORD asked = CubeBurst();
        asked.nPerBurst = perBurst;
        CParticleSystem reduced(asked, nullptr);
        reduced.Reset();
        reduced.Tick(0.1f);
        EXPECT_EQ(reduced.m_Particles.size(), 1u) << perBurst;
    }
    PinEffectDetail(nullptr);
}

TEST(TraceEffect, SegmentsFillTheRingThenTheOldestIsReplaced)
{
    PinEffectDetail(&kFullEffectDetail);
    orv::test::NullDevice device;
    CEffectManager manager(device.device);
    CONDITION_GROUP_RECORD groupRecord{};
    groupRecord.nKey = 2;
    CConditionEffectGroup group(groupRecord, nullptr);
    EFFECT_ENTRY_RECORD entryRecord{};
    entryRecord.nKind = EFFECT_KIND_TRACE;
    group.AddEntry(entryRecord);
    CEffectEntry* entry = group.GetEntries()[0].get();

    TRACE_EFFECT_RECORD record{};
    record.nSegmentCount = 8;
    record.fSegmentPeriod = 0.05f;
    record.fHalfWidth = 2.0f;
    CTraceEffect trace(record, entry);
    trace.AllocateSegments();
    trace.RestoreDeviceObjects();
    EXPECT_EQ(trace.m_nInUse, 1);
    // The first segment spans no length yet: all of it lies at the entry's point.
    ASSERT_TRUE(trace.m_Segments[0] && trace.m_Segments[0]->HasGeometry());

    // The group moves along z; each frame past the period lays a segment.
    for (int frame = 1; frame <= 7; ++frame)
    {
        group.m_mWorld._43 = 10.0f * static_cast<float>(frame);
        EXPECT_EQ(trace.Tick(0.06f), 1);
    }
    EXPECT_EQ(trace.m_nInUse, 8);
    EXPECT_EQ(trace.m_nWriteHead, 7);
    // The segment before the newest was rebuilt from its own point to the next; the outer vertex
    // of its first quad lies half a width along the group's first row (x).
    const CTraceSegment& older = *trace.m_Segments[6];
    const TRACE_VERTEX* v = older.GetVertices();
    EXPECT_EQ(older.IsActive(), 0);
    EXPECT_FLOAT_EQ(v[0].z, 60.0f);
    EXPECT_FLOAT_EQ(v[1].z, 70.0f);
    EXPECT_FLOAT_EQ(v[2].x, 2.0f);
    EXPECT_EQ(v[0].color, TRACE_SEGMENT_COLOR);

    // The newest stretches to the moving point between periods.
    group.m_mWorld._43 = 73.0f;
    trace.Tick(0.01f);
    const TRACE_VERTEX* newest = trace.m_Segments[7]->GetVertices();
    EXPECT_FLOAT_EQ(newest[0].z, 70.0f);
    EXPECT_FLOAT_EQ(newest[1].z, 73.0f);

    // A full ring replaces its oldest segment and fades the one after it.
    group.m_mWorld._43 = 80.0f;
    trace.Tick(0.06f);
    EXPECT_EQ(trace.m_nInUse, 8);
    EXPECT_EQ(trace.m_nWriteHead, 0);
    EXPECT_EQ(trace.m_Segments[1]->GetVertices()[0].color, 0u);
    PinEffectDetail(nullptr);
}

TEST(CharacterInfo, ExtensionCountsAreCappedAtFifty)
{
    CHARACTER_INFO record{};
    const struct
    {
        uint16_t field;
        uint8_t selector, expected;
    } cases[] = {{0x3207, 0, 7}, {0x3207, 1, 50}, {0x00FF, 0, 50}, {0x00FF, 1, 0}, {0x3207, 2, 0}};
    for (const auto& c : cases)
    {
        record.AddedInventoryCount = c.field;
        EXPECT_EQ(GetCappedLevelByte(record, c.selector), c.expected) << c.field << " " << int(c.selector);
    }
}

// The equipment preview takes the particles of the frame it draws; frames it skips (the view is
// shown but not drawn) must not pile them up.
TEST(ParticleSystem, PreviewParticlesLastOneFrame)
{
    orv::test::NullDevice device;
    CEffectManager manager(device.device);
    CParticleSystem burst(CubeBurst(), nullptr);
    for (int frame = 0; frame < 3; ++frame)
    {
        manager.AddPreviewParticle(0, &burst);
        EXPECT_EQ(manager.GetPreviewParticles().size(), 1u);
        manager.Render();
    }
    EXPECT_TRUE(manager.GetPreviewParticles().empty());
}
