#pragma once
// Pools of equal-sized, zero-filled blocks for objects made and freed in large numbers every
// frame. Pools are registered by block size before the main loop, created together, served by
// size through one lock (any thread may allocate and free) and released after the loop.

#include <cstdint>
#include <memory>
#include <vector>

class CBlockPool
{
public:
    CBlockPool() = default;
    CBlockPool(const CBlockPool&) = delete;
    CBlockPool& operator=(const CBlockPool&) = delete;
    virtual ~CBlockPool();

    // Adds count zero-filled blocks of size bytes. Returns 1.
    int Grow(uint32_t size, uint32_t count);
    // The block freed last, zero-filled; the pool doubles first when fewer than 10 blocks are free.
    void* Alloc();
    // Zero-fills the block and makes it the next one handed out. Returns 1.
    int Free(void* block);
    // Returns every block to the heap; the counters keep their values.
    void Release();
    // Whether the block is one of this pool's (handed out or free).
    bool Owns(const void* block) const;

    uint32_t GetTotalCount() const { return m_nTotal; }
    uint32_t GetFreeCount() const { return m_nFree; }
    uint32_t GetUsedCount() const { return m_nUsed; }
    uint32_t GetBlockSize() const { return m_nBlockSize; }

private:
    // The blocks of one growth, side by side.
    struct CHUNK
    {
        std::unique_ptr<uint8_t[]> bytes;
        uint32_t count;
    };
    std::vector<void*> m_FreeList; // a stack
    std::vector<CHUNK> m_Chunks;   // every block ever grown, in order
    uint32_t m_nTotal = 0;
    uint32_t m_nFree = 0;
    uint32_t m_nUsed = 0;
    uint32_t m_nBlockSize = 0;
};

constexpr int MAX_BLOCK_POOLS = 12;

// Called only before CreateBlockPools. Returns 1 for a new size, 0 when the count was added to
// the pool already registered with this size, -1 when all MAX_BLOCK_POOLS entries are in use.
int RegisterBlockPool(uint32_t size, uint32_t count);
int CreateBlockPools();
// A zero-filled block of exactly this size, or null when no pool has the size.
void* AllocBlock(uint32_t size);
// The pool is chosen by the size passed, not by where the block came from. Returns 0 and leaves
// the block alone when no pool has the size (or the block is null), else 1.
int FreeBlock(void* block, uint32_t size);
int DestroyBlockPools();

// The pool of this size, or null; for inspection while no other thread uses the pools.
CBlockPool* FindBlockPool(uint32_t size);

// Class allocation for the classes whose objects come from the pools: a block of the pool of the
// class's size (AllocBlock), or from the heap while there is no such pool (before the main loop,
// in tools and tests). Each object goes back where it came from: to its pool, or to the heap.
void* AllocPooledObject(size_t size);
void FreePooledObject(void* object, size_t size);
