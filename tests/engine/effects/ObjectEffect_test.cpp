// A mesh-object effect's update: its value runs through its range, its frames step and loop, its
// spin turns and its colour may finish it; a weapon's elevation moves the value range.
#include "engine/ConditionEffectSet.h"
#include "engine/effects/ObjectEffect.h"
#include "effectwriter/EffectWriter.h"

#include <gtest/gtest.h>

namespace
{
// An effect without a model: nothing is looked up, so the update runs on the record alone.
OBJECT_EFFECT_RECORD ModelessObject(int32_t mode)
{
    OBJECT_EFFECT_RECORD record = effectwriter::MakeObject("", 1.0f);
    record.nAnimationMode = mode;
    return record;
}
} // namespace

TEST(ObjectEffect, TheValueRunsThroughItsRangeAndHoldsOrStartsAgainAtItsEnd)
{
    const struct
    {
        int32_t mode, hold;
        float rangeStart, rangeEnd;
        float values[3]; // after ticks of 1, 1 and 2 seconds at 2 a second
    } cases[] = {
        {0, 1, 1.0f, 5.0f, {3.0f, 5.0f, 5.0f}},   // held at the end
        {0, 0, 1.0f, 5.0f, {3.0f, 5.0f, 1.0f}},   // past the end: back to the start
        {2, 0, 0.0f, 0.0f, {2.0f, 4.0f, 8.0f}},   // (0, 0) is no range
        {1, 0, 1.0f, 5.0f, {1.0f, 1.0f, 1.0f}},   // frames only: the value stays at the start
    };
    for (const auto& c : cases)
    {
        OBJECT_EFFECT_RECORD record = ModelessObject(c.mode);
        record.fValueRate = 2.0f;
        record.fRangeStart = c.rangeStart;
        record.fRangeEnd = c.rangeEnd;
        record.bHold = c.hold;
        record.fFrameInterval = 100.0f;
        CObjectEffect effect(record, nullptr);
        effect.Reset();
        const float steps[] = {1.0f, 1.0f, 2.0f};
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(effect.Tick(steps[i]), 1);
            EXPECT_FLOAT_EQ(effect.m_fValue, c.values[i]) << "mode " << c.mode << " hold " << c.hold << " tick " << i;
        }
    }
}

TEST(ObjectEffect, FramesStepByTheirIntervalAndLoopOrStayOnTheLast)
{
    for (const int32_t loop : {1, 0})
    {
        OBJECT_EFFECT_RECORD record = ModelessObject(1);
        record.fFrameInterval = 0.1f;
        record.bFrameLoop = loop;
        CObjectEffect effect(record, nullptr);
        effect.Reset();
        effect.m_nFrameCount = 3; // as a model of three frames gives it
        effect.Tick(0.05f);
        EXPECT_EQ(effect.m_nFrame, 0) << "not yet an interval";
        effect.Tick(0.06f);
        EXPECT_EQ(effect.m_nFrame, 1);
        effect.Tick(0.15f);
        EXPECT_EQ(effect.m_nFrame, 2);
        effect.Tick(0.15f);
        EXPECT_EQ(effect.m_nFrame, loop ? 0 : 2) << "loop " << loop;
    }
}

TEST(ObjectEffect, ItSpinsOnlyForAnEntryWithTheSpinFlagAndFinishesWhenItFadesOut)
{
    CONDITION_GROUP_RECORD groupRecord{};
    groupRecord.nKey = 2;
    CConditionEffectGroup group(groupRecord, nullptr);
    EFFECT_ENTRY_RECORD entryRecord{};
    entryRecord.nKind = EFFECT_KIND_OBJECT;
    entryRecord.fSpinStep = 0.25f;
    entryRecord.fSpinInterval = 0.5f;
    for (const int32_t spinFlag : {1, 0})
    {
        entryRecord.bBillboard = spinFlag;
        group.AddEntry(entryRecord);
        CObjectEffect effect(ModelessObject(0), group.GetEntries().back().get());
        effect.Reset();
        effect.Tick(0.3f);
        EXPECT_FLOAT_EQ(effect.m_fSpinAngle, 0.0f) << "not past the interval";
        effect.Tick(0.3f);
        EXPECT_FLOAT_EQ(effect.m_fSpinAngle, spinFlag ? 0.25f : 0.0f) << "spin flag " << spinFlag;
    }

    // Faded to nothing with no rebound left, the effect is finished and its entry deletes it.
    OBJECT_EFFECT_RECORD fading = ModelessObject(0);
    for (float& change : fading.fColorChange) change = -0.02f; // one second from full to none
    fading.nReboundCount = 0;
    CObjectEffect effect(fading, nullptr);
    effect.Reset();
    EXPECT_EQ(effect.Tick(0.5f), 1);
    EXPECT_EQ(effect.Tick(0.5f), 0);
}

TEST(ObjectEffect, ShiftingTheTimeMovesTheRangeAndKeepsTheValueInItsPlace)
{
    OBJECT_EFFECT_RECORD record = ModelessObject(0);
    record.fRangeStart = 0.0f;
    record.fRangeEnd = 10.0f;
    record.fValueRate = 1.0f;
    CObjectEffect effect(record, nullptr);
    effect.Reset();
    effect.Tick(3.0f);
    ASSERT_FLOAT_EQ(effect.m_fValue, 3.0f);

    effect.ShiftTime(120.1f);
    EXPECT_FLOAT_EQ(effect.m_Record.fRangeStart, 120.1f);
    EXPECT_FLOAT_EQ(effect.m_Record.fRangeEnd, 130.1f);
    EXPECT_FLOAT_EQ(effect.m_fValue, 123.1f);
    // The value runs on inside the new range and starts again at its start.
    effect.Tick(8.0f);
    EXPECT_FLOAT_EQ(effect.m_fValue, 120.1f);
}
