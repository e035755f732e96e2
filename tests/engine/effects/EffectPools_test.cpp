// The effect sets' groups and entries come from the block pools the application registers by their
// sizes, and go back there; made while no pool exists, they live on the heap.
#include "engine/ConditionEffectSet.h"

#include "effectwriter/EffectWriter.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A set of `groups` sprite groups of `entries` entries each.
std::unique_ptr<CConditionEffectSet> PooledSet(int groups, int entries)
{
    effectwriter::CConditionSetWriter writer;
    for (int g = 0; g < groups; ++g)
    {
        // Every group gets a bit of its own as key (1, 2, 4 and so on), because a set reads past a
        // group whose key it already has.
        writer.AddGroup(uint64_t{1} << g);
        for (int e = 0; e < entries; ++e) writer.AddEntry(EFFECT_KIND_SPRITE, "90000001.eff");
    }
    const std::vector<uint8_t> bytes = writer.Bytes();
    auto set = std::make_unique<CConditionEffectSet>();
    EXPECT_TRUE(set->LoadFromData(bytes.data(), bytes.size()));
    return set;
}

class EffectPools : public testing::Test
{
protected:
    // Pools are found by block size alone, so equal sizes would make Groups() and Entries() the
    // same pool and mix up their counts.
    void SetUp() override { ASSERT_NE(sizeof(CConditionEffectGroup), sizeof(CEffectEntry)) << "one pool each"; }
    // Each test resets its sets before it ends, so no pooled object outlives its pool.
    void TearDown() override { DestroyBlockPools(); }

    static void RegisterPools(uint32_t entryBlocks = EFFECT_POOL_BLOCKS)
    {
        RegisterBlockPool(sizeof(CConditionEffectGroup), EFFECT_POOL_BLOCKS);
        RegisterBlockPool(sizeof(CEffectEntry), entryBlocks);
        CreateBlockPools();
    }
    // The lookup result is dereferenced unchecked, so this and Entries() may be called only after
    // RegisterPools().
    static CBlockPool& Groups() { return *FindBlockPool(sizeof(CConditionEffectGroup)); }
    static CBlockPool& Entries() { return *FindBlockPool(sizeof(CEffectEntry)); }
};
} // namespace

TEST_F(EffectPools, GroupsAndEntriesDrawFromTheirPoolsAndReturnToThem)
{
    RegisterPools();
    auto set = PooledSet(3, 2);
    EXPECT_EQ(Groups().GetUsedCount(), 3u);
    EXPECT_EQ(Entries().GetUsedCount(), 6u);
    for (const auto& [key, group] : set->GetGroups())
    {
        EXPECT_TRUE(Groups().Owns(group.get()));
        for (const auto& entry : group->GetEntries()) EXPECT_TRUE(Entries().Owns(entry.get()));
    }
    set.reset();
    EXPECT_EQ(Groups().GetUsedCount(), 0u);
    EXPECT_EQ(Entries().GetUsedCount(), 0u);
    EXPECT_EQ(Entries().GetFreeCount(), EFFECT_POOL_BLOCKS);
}

TEST_F(EffectPools, APoolRunningShortDoublesBeforeItHandsOutItsLastTenBlocks)
{
    RegisterPools(12);
    // Three entries leave 9 of the 12 blocks free. The fourth finds fewer than ten, so the pool
    // grows to 24 before giving one out, and six entries then leave 18 free.
    auto set = PooledSet(1, 6);
    // The fourth entry found 9 free of 12: the pool doubled first.
    EXPECT_EQ(Entries().GetTotalCount(), 24u);
    EXPECT_EQ(Entries().GetUsedCount(), 6u);
    for (const auto& entry : set->GetGroup(1)->GetEntries()) EXPECT_TRUE(Entries().Owns(entry.get()));
    set.reset();
    EXPECT_EQ(Entries().GetFreeCount(), 24u) << "every block back, none given to the heap";
}

TEST_F(EffectPools, ObjectsMadeBeforeThePoolsGoBackToTheHeap)
{
    auto early = PooledSet(2, 2);
    RegisterPools();
    auto late = PooledSet(1, 1);
    // These two groups and four entries were made on the heap but are freed while pools exist.
    // Each must be told apart from a pool block, or the free counts below would be off.
    early.reset();
    EXPECT_EQ(Groups().GetFreeCount(), Groups().GetTotalCount() - 1) << "only the late group is the pool's";
    EXPECT_EQ(Entries().GetFreeCount(), Entries().GetTotalCount() - 1);
    late.reset();
    EXPECT_EQ(Groups().GetUsedCount(), 0u);
    EXPECT_EQ(Entries().GetFreeCount(), EFFECT_POOL_BLOCKS);
}
