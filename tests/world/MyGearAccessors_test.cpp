// Small accessors of the own craft: the effects drawing its attached models and the gear stats cut
// to their cap.
#include "OwnCraftFixture.h"

#include "faces/EngineServices.h"
#include "engine/ConditionEffectSet.h"
#include "engine/EffectInstance.h"
#include "engine/XModel.h"

#include <cstring>

namespace
{
using OwnCraftAttachments = OwnCraftTest;
} // namespace

TEST_F(OwnCraftAttachments, AnAttachedModelLeadsToTheRunningEffectThatDrawsIt)
{
    auto* instance = new CEffectInstance(1100001, 0.0f, 0.0f, 0.0f); // its parts are "91000001.eff"
    ASSERT_NE(instance->GetEffectSet(), nullptr);
    instance->GetEffectSet()->SetCondition(2);
    GetAppWorldEffectNode()->AddChild(instance);
    CXModel drawn(1), other(1);
    std::strcpy(drawn.m_szFileName, "91000001.obj");
    std::strcpy(other.m_szFileName, "91999999.obj");
    gear->AddAttachedEffectModel(0, &drawn);
    gear->AddAttachedEffectModel(1, &other);

    const CEffectEntry* entry = gear->FindAttachedEffect(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(std::strncmp(entry->m_Record.szEffectName, "91000001", 8), 0);
    EXPECT_EQ(gear->FindAttachedEffect(1), nullptr) << "no effect draws that model";
    EXPECT_EQ(gear->FindAttachedEffect(2), nullptr) << "beyond the list";

    instance->GetEffectSet()->SetCondition(0);
    EXPECT_EQ(gear->FindAttachedEffect(0), nullptr) << "its part is gone";
    gear->ClearItemVector();
    instance->m_bAlive = 0;
}

TEST(OwnCraftGearStats, AreCutTo300)
{
    GEAR_STAT stats{301, 300, -5, 32767, 0, 299};
    EXPECT_EQ(ClampGearStats(&stats), &stats);
    const int16_t expected[6] = {300, 300, -5, 300, 0, 299};
    EXPECT_EQ(std::memcmp(&stats, expected, sizeof expected), 0);
}
