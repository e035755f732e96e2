/*
 * Exercises the pools of fixed-size blocks: sizes are registered with a block count,
 * CreateBlockPools builds the pools, and AllocBlock and FreeBlock then serve them by size. The
 * pools are global to the process, so the fixture destroys them after each test and the next one
 * starts with an empty registry. The expected numbers cover merging of equal sizes, growth, reuse,
 * the registry's limit and use from several threads.
 */
#include "core/BlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

namespace
{

bool IsZeroFilled(const void* block, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(block);
    return std::all_of(bytes, bytes + size, [](uint8_t b) { return b == 0; });
}

class BlockPools : public ::testing::Test
{
protected:
    void TearDown() override { DestroyBlockPools(); }
};

} // namespace

TEST_F(BlockPools, SameSizeRegisteredTwiceMakesOnePool)
{
    // A new size returns 1 and a known one 0. The repeat is not lost: its count is added to the
    // pool, 1024 + 512 = 1536.
    EXPECT_EQ(RegisterBlockPool(184, 1024), 1);
    EXPECT_EQ(RegisterBlockPool(124, 1024), 1);
    EXPECT_EQ(RegisterBlockPool(184, 512), 0);
    ASSERT_EQ(CreateBlockPools(), 1);

    ASSERT_NE(FindBlockPool(184), nullptr);
    EXPECT_EQ(FindBlockPool(184)->GetTotalCount(), 1536u);
    EXPECT_EQ(FindBlockPool(124)->GetTotalCount(), 1024u);
    EXPECT_EQ(FindBlockPool(184)->GetBlockSize(), 184u);
}

TEST_F(BlockPools, UnknownSizeAllocatesNothingAndFreesNothing)
{
    RegisterBlockPool(184, 16);
    CreateBlockPools();

    EXPECT_EQ(AllocBlock(100), nullptr);
    // This buffer never came from a pool. No pool has size 100, so FreeBlock must return 0 and
    // leave the bytes alone.
    char outside[100];
    std::memset(outside, 'x', sizeof(outside));
    EXPECT_EQ(FreeBlock(outside, 100), 0);
    EXPECT_EQ(outside[0], 'x');
    EXPECT_EQ(FreeBlock(nullptr, 184), 0);
    EXPECT_EQ(FindBlockPool(184)->GetFreeCount(), 16u);
}

TEST_F(BlockPools, FreedBlockComesBackFirstAndZeroFilled)
{
    RegisterBlockPool(124, 32);
    CreateBlockPools();

    void* first = AllocBlock(124);
    void* second = AllocBlock(124);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(IsZeroFilled(first, 124));
    // Dirties the whole block, so that the later zero check proves it was cleared again between
    // the two allocations.
    std::memset(first, 0xAB, 124);

    EXPECT_EQ(FreeBlock(first, 124), 1);
    void* again = AllocBlock(124);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(IsZeroFilled(again, 124));

    const CBlockPool* pool = FindBlockPool(124);
    // Out are second and again, so 32 - 2 = 30 remain free.
    EXPECT_EQ(pool->GetUsedCount(), 2u);
    EXPECT_EQ(pool->GetFreeCount(), 30u);
}

TEST_F(BlockPools, PoolDoublesWhenFewerThanTenBlocksAreFree)
{
    RegisterBlockPool(184, 1024);
    CreateBlockPools();
    const CBlockPool* pool = FindBlockPool(184);

    std::vector<void*> blocks;
    // After 1015 allocations 9 blocks are free and the pool has not grown yet: growth comes with
    // the next call, which finds fewer than ten. The total then becomes 2048, and 2048 - 1016 =
    // 1032 are free.
    for (int i = 0; i < 1015; ++i) blocks.push_back(AllocBlock(184));
    EXPECT_EQ(pool->GetTotalCount(), 1024u);
    EXPECT_EQ(pool->GetFreeCount(), 9u);

    blocks.push_back(AllocBlock(184)); // the 1016th
    EXPECT_EQ(pool->GetTotalCount(), 2048u);
    EXPECT_EQ(pool->GetUsedCount(), 1016u);
    EXPECT_EQ(pool->GetFreeCount(), 1032u);

    // Sorting brings equal pointers together, which adjacent_find needs to notice a duplicate.
    std::sort(blocks.begin(), blocks.end());
    EXPECT_EQ(std::adjacent_find(blocks.begin(), blocks.end()), blocks.end()) << "a block handed out twice";
    for (void* block : blocks) FreeBlock(block, 184);
    EXPECT_EQ(pool->GetUsedCount(), 0u);
}

TEST_F(BlockPools, PoolRegisteredEmptyStillServes)
{
    // Doubling a count of zero would still give zero, so this pool must grow another way. The test
    // asks for at least ten blocks.
    RegisterBlockPool(64, 0);
    CreateBlockPools();
    void* block = AllocBlock(64);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(IsZeroFilled(block, 64));
    EXPECT_GE(FindBlockPool(64)->GetTotalCount(), 10u);
}

TEST_F(BlockPools, RegistryHoldsTwelveSizes)
{
    for (uint32_t i = 0; i < MAX_BLOCK_POOLS; ++i) EXPECT_EQ(RegisterBlockPool(16 + 8 * i, 4), 1);
    // A full registry refuses a new size with -1 but still accepts a known one: size 16 ends with
    // 4 + 4 = 8 blocks.
    EXPECT_EQ(RegisterBlockPool(4096, 4), -1);
    EXPECT_EQ(RegisterBlockPool(16, 4), 0);
    CreateBlockPools();
    EXPECT_EQ(AllocBlock(4096), nullptr);
    EXPECT_EQ(FindBlockPool(16)->GetTotalCount(), 8u);
}

TEST_F(BlockPools, DestroyedPoolsServeNothingAndCanBeMadeAgain)
{
    RegisterBlockPool(184, 8);
    CreateBlockPools();
    // Still handed out when the pools are destroyed. The rebuilt pool must nevertheless count no
    // used blocks.
    AllocBlock(184);
    DestroyBlockPools();
    EXPECT_EQ(AllocBlock(184), nullptr);
    EXPECT_EQ(FindBlockPool(184), nullptr);

    RegisterBlockPool(184, 8);
    CreateBlockPools();
    EXPECT_EQ(FindBlockPool(184)->GetTotalCount(), 8u);
    EXPECT_EQ(FindBlockPool(184)->GetUsedCount(), 0u);
}

TEST_F(BlockPools, ThreadsShareThePoolsThroughTheLock)
{
    RegisterBlockPool(184, 64);
    CreateBlockPools();

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [t]
            {
                for (int i = 0; i < 2000; ++i)
                {
                    auto* block = static_cast<uint8_t*>(AllocBlock(184));
                    ASSERT_TRUE(IsZeroFilled(block, 184));
                    // The fill values 1 to 4 are never zero, so a block shared by two threads or
                    // not cleared can fail the zero check.
                    std::memset(block, t + 1, 184);
                    FreeBlock(block, 184);
                }
            });
    }
    for (std::thread& thread : threads) thread.join();
    const CBlockPool* pool = FindBlockPool(184);
    EXPECT_EQ(pool->GetUsedCount(), 0u);
    EXPECT_EQ(pool->GetFreeCount(), pool->GetTotalCount());
}
