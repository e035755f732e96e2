/*
 * Keeps one pool per block size in a single registry. Sizes are registered first, CreateBlockPools
 * then builds the pools, and allocation and freeing look a pool up by exact size under the
 * registry's lock. Registering, creating and FindBlockPool take no lock themselves, so the first
 * two must be finished before other threads use the pools. Object allocation falls back to the
 * heap when no pool fits.
 */
#include "core/BlockPool.h"

#include "platform/DebugOut.h"

#include <array>
#include <cstring>
#include <mutex>

namespace
{

// Growth is tested before every allocation so that a block is always at hand.
constexpr uint32_t kMinFreeBlocks = 10;

struct BLOCK_POOL_ENTRY
{
    uint32_t nSize;
    uint32_t nCount;
};

struct BlockPoolRegistry
{
    std::array<BLOCK_POOL_ENTRY, MAX_BLOCK_POOLS> entries{};
    int nEntries = 0;
    std::array<std::unique_ptr<CBlockPool>, MAX_BLOCK_POOLS> pools; // made by CreateBlockPools
    std::mutex lock;
};

BlockPoolRegistry& Registry()
{
    // Built on first use, so objects allocated while other files' globals are being constructed
    // find a ready registry.
    static BlockPoolRegistry registry;
    return registry;
}

} // namespace

CBlockPool::~CBlockPool() = default;

int CBlockPool::Grow(uint32_t size, uint32_t count)
{
    // Set even when count is 0, because Alloc later grows by this size. A pool must always be
    // grown with the same size, as Free and Owns apply it to every chunk.
    m_nBlockSize = size;
    if (count > 0)
    {
        // make_unique zero-fills the bytes. When m_Chunks reallocates, only the owning pointers
        // move, so blocks already handed out stay where they are.
        m_Chunks.push_back({std::make_unique<uint8_t[]>(size_t{size} * count), count});
        uint8_t* first = m_Chunks.back().bytes.get();
        m_FreeList.reserve(m_FreeList.size() + count);
        for (uint32_t i = 0; i < count; ++i) m_FreeList.push_back(first + size_t{size} * i);
        m_nTotal += count;
        m_nFree += count;
    }
    m_nUsed = m_nTotal - m_nFree;
    return 1;
}

void* CBlockPool::Alloc()
{
    // Doubling adds nothing to a pool registered with no blocks; it starts with the threshold.
    if (m_nFree < kMinFreeBlocks) Grow(m_nBlockSize, m_nTotal ? m_nTotal : kMinFreeBlocks);
    // Never empty here in a live pool, since growth has just run if needed. A pool of 100 grows on
    // its 92nd allocation, when 9 are free: 109 free, then 108 after this block is taken.
    void* block = m_FreeList.back();
    m_FreeList.pop_back();
    --m_nFree;
    ++m_nUsed;
    return block;
}

int CBlockPool::Free(void* block)
{
    // Clearing on return keeps Alloc's zero-fill promise without work there. Nothing checks the
    // pointer: it must be a block of this pool that is currently handed out.
    std::memset(block, 0, m_nBlockSize);
    m_FreeList.push_back(block);
    ++m_nFree;
    --m_nUsed;
    return 1;
}

void CBlockPool::Release()
{
    m_Chunks.clear();
    m_FreeList.clear();
}

bool CBlockPool::Owns(const void* block) const
{
    // Compared as addresses: a pointer outside a chunk may not be subtracted from it.
    const auto address = reinterpret_cast<uintptr_t>(block);
    for (const CHUNK& chunk : m_Chunks)
    {
        const auto first = reinterpret_cast<uintptr_t>(chunk.bytes.get());
        // With 32-byte blocks, first + 64 is a block and first + 40 is not. Chunks do not overlap,
        // so the first one that contains the address settles the answer.
        if (address >= first && address - first < uintptr_t{chunk.count} * m_nBlockSize)
            return (address - first) % m_nBlockSize == 0;
    }
    return false;
}

int RegisterBlockPool(uint32_t size, uint32_t count)
{
    BlockPoolRegistry& registry = Registry();
    for (int i = 0; i < registry.nEntries; ++i)
    {
        if (registry.entries[i].nSize == size)
        {
            registry.entries[i].nCount += count;
            return 0;
        }
    }
    if (registry.nEntries == MAX_BLOCK_POOLS)
    {
        DbgOut("RegisterBlockPool: no room for blocks of %u bytes", size);
        return -1;
    }
    registry.entries[registry.nEntries++] = {size, count};
    return 1;
}

int CreateBlockPools()
{
    BlockPoolRegistry& registry = Registry();
    for (int i = 0; i < registry.nEntries; ++i)
    {
        registry.pools[i] = std::make_unique<CBlockPool>();
        registry.pools[i]->Grow(registry.entries[i].nSize, registry.entries[i].nCount);
    }
    return 1;
}

CBlockPool* FindBlockPool(uint32_t size)
{
    BlockPoolRegistry& registry = Registry();
    for (int i = 0; i < registry.nEntries; ++i)
        if (registry.entries[i].nSize == size) return registry.pools[i].get();
    // Also null for a registered size whose pool has not been created yet.
    return nullptr;
}

void* AllocBlock(uint32_t size)
{
    std::lock_guard guard(Registry().lock);
    CBlockPool* pool = FindBlockPool(size);
    return pool ? pool->Alloc() : nullptr;
}

int FreeBlock(void* block, uint32_t size)
{
    if (!block) return 0;
    std::lock_guard guard(Registry().lock);
    CBlockPool* pool = FindBlockPool(size);
    if (!pool) return 0;
    return pool->Free(block);
}

int DestroyBlockPools()
{
    BlockPoolRegistry& registry = Registry();
    std::lock_guard guard(registry.lock);
    for (int i = 0; i < registry.nEntries; ++i)
    {
        // Blocks still in use are only logged. Their memory goes all the same, so no pointer to
        // them may be used afterwards.
        if (registry.pools[i] && registry.pools[i]->GetUsedCount() != 0)
            DbgOut("DestroyBlockPools: %u blocks of %u bytes still in use", registry.pools[i]->GetUsedCount(),
                   registry.entries[i].nSize);
        if (registry.entries[i].nSize != 0 && registry.pools[i]) registry.pools[i]->Release();
        registry.pools[i].reset();
        registry.entries[i] = {};
    }
    registry.nEntries = 0;
    return 1;
}

void* AllocPooledObject(size_t size)
{
    // The test keeps the cast from cutting a size down to a small one that has a pool. Memory from
    // the heap fallback is not zero-filled, unlike a pool block.
    if (size <= UINT32_MAX)
        if (void* block = AllocBlock(static_cast<uint32_t>(size))) return block;
    return ::operator new(size);
}

void FreePooledObject(void* object, size_t size)
{
    if (!object) return;
    bool pooled = false;
    if (size <= UINT32_MAX)
    {
        std::lock_guard guard(Registry().lock);
        // The size alone does not tell the origin: an object made before the pools existed came
        // from the heap. The pool is called directly because FreeBlock would lock the same
        // non-recursive mutex again.
        if (CBlockPool* pool = FindBlockPool(static_cast<uint32_t>(size)); pool && pool->Owns(object))
        {
            pool->Free(object);
            pooled = true;
        }
    }
    if (!pooled) ::operator delete(object);
}
