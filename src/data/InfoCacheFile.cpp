// Reading the cache file "omi.tex" into the cache's file records.

#include "data/InfoCache.h"

#include "core/Sha256.h"
#include "platform/ByteReader.h"
#include "platform/ContentPath.h"
#include "platform/DebugOut.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

const char* const INFO_CACHE_FATAL_TEXT = "资源文件错误.结束程序,请重新安装游戏程序";

namespace
{

constexpr const char* kOmiName = ".\\Res-Tex\\omi.tex";
constexpr const char* kOmiRecoveryName = ".\\Res-Tex\\omi_o.tex";

// No value means the file cannot be opened, while an empty vector means it opened but gave no
// bytes. LoadOmi needs the difference, because only an empty file is replaced by the recovery
// copy.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Reads up to count records of one fixed size, handing each to store; false at a short record.
template <typename T, typename Store>
bool ReadRecords(orv::ByteReader& file, uint32_t count, Store store)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        T record;
        // Records are read as raw bytes, so the layout of T must match the file exactly. Those
        // stored before a short one are kept.
        if (!file.read(record))
        {
            DbgOut("omi.tex: block of %u records of %zu bytes ends after %u whole records", count, sizeof(T),
                   i);
            return false;
        }
        store(record);
    }
    return true;
}

// Takes the first four bytes of each record as its number, so T must begin with it. When a number
// occurs twice the later record replaces the earlier one and frees it, so loading has to come
// before pointers are handed out.
template <typename T>
bool ReadKeyed(orv::ByteReader& file, uint32_t count, std::map<int32_t, std::unique_ptr<T>>& records)
{
    return ReadRecords<T>(file, count,
                          [&](const T& record)
                          {
                              int32_t key;
                              std::memcpy(&key, &record, sizeof(key));
                              records[key] = std::make_unique<T>(record);
                          });
}

// Keeps file order and duplicates, which matters to searches that return the first match and to
// GetLuckyMachine, whose index is the position in the file.
template <typename T>
bool ReadListed(orv::ByteReader& file, uint32_t count, std::vector<T>& list)
{
    return ReadRecords<T>(file, count, [&](const T& record) { list.push_back(record); });
}

} // namespace

// Makes at most two passes: the second happens only after an empty file was exchanged for the
// recovery copy. A file that cannot be opened fails at once, without trying that copy.
bool CInfoCache::LoadOmi()
{
    const std::string path = orv::ResolveContentPath(kOmiName);
    for (int attempt = 0;; ++attempt)
    {
        std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path);
        if (!bytes)
        {
            DbgOut("omi.tex: cannot open %s", path.c_str());
            return false;
        }
        if (!bytes->empty())
        {
            orv::ByteReader file(bytes->data(), bytes->size());
            // A damaged block does not fail the load. Everything read before it stays in the
            // cache, and ReadBlocks has already logged where it stopped.
            ReadBlocks(file);
            return true;
        }
        // Ends the loop when the exchanged file is empty as well; otherwise the exchange would be
        // tried again.
        if (attempt > 0)
        {
            DbgOut("omi.tex: the recovery copy is empty too");
            return false;
        }
        // The empty file makes way for the recovery copy, which takes its name.
        std::error_code error;
        std::filesystem::remove(path, error);
        // rename sets error anew, so the check below judges the exchange itself and not the
        // removal before it. Afterwards the recovery copy no longer exists under its own name.
        std::filesystem::rename(orv::ResolveContentPath(kOmiRecoveryName), path, error);
        if (error)
        {
            DbgOut("omi.tex: empty, and the recovery copy cannot take its place: %s",
                   error.message().c_str());
            return false;
        }
    }
}

void CInfoCache::GetFileDigest(const char* fileName, uint8_t digestOut[32], uint32_t* sizeOut)
{
    GetFileSha256(digestOut, sizeOut, fileName);
}

// The file is a chain of blocks, each a header with kind and count followed by that many records.
// Blocks carry no byte length, so the next header is found only by reading every record of the
// current one. A kind may come in several blocks, since the readers add to what is there.
bool CInfoCache::ReadBlocks(orv::ByteReader& file)
{
    while (file.remaining() > 0)
    {
        // Remembered before the header is read, so that the messages give the start of the block
        // and not the place where reading failed.
        size_t blockStart = file.position();
        OMI_BLOCK_HEADER header;
        if (!file.read(header))
        {
            // Fewer bytes are left than a header needs; if 3 remain, the message counts 3.
            DbgOut("omi.tex: %zu stray bytes at the end", file.size() - blockStart);
            return false;
        }
        bool whole = false;
        switch (header.Kind)
        {
        case OMI_ITEM_INFO:
            whole = ReadItemInfoBlock(file, header.Count);
            break;
        case OMI_MONSTER_INFO:
            whole = ReadMonsterInfoBlock(file, header.Count);
            break;
        case OMI_MAPOBJECT_INFO:
            whole = ReadMapObjectInfoBlock(file, header.Count);
            break;
        case OMI_RARE_ITEM_INFO:
            whole = ReadRareItemInfoBlock(file, header.Count);
            break;
        case OMI_BUILDINGNPC_INFO:
            whole = ReadBuildingNpcInfoBlock(file, header.Count);
            break;
        case OMI_GUILD_MARK:
            whole = ReadGuildMarkBlock(file, header.Count);
            break;
        case OMI_MAP_INFO:
            whole = ReadMapInfoBlock(file, header.Count);
            break;
        case OMI_MIXING_INFO:
            whole = ReadMixingInfoBlock(file, header.Count);
            break;
        case OMI_LUCKY_PRIZE_INFO:
            whole = ReadLuckyPrizeInfoBlock(file, header.Count);
            break;
        case OMI_LUCKY_MACHINE_INFO:
            whole = ReadLuckyMachineInfoBlock(file, header.Count);
            break;
        default:
            // Without a record size the rest cannot be walked.
            DbgOut("omi.tex: unknown record kind %u at byte %zu; the rest is not read", header.Kind,
                   blockStart);
            return false;
        }
        if (!whole)
        {
            DbgOut("omi.tex: block of kind %u at byte %zu is short; the rest is not read", header.Kind,
                   blockStart);
            return false;
        }
    }
    return true;
}

// Fills the file layer only and sets no state, so the first lookup of a loaded item still queues a
// request for its changeable fields.
bool CInfoCache::ReadItemInfoBlock(orv::ByteReader& file, uint32_t count)
{
    return ReadKeyed(file, count, m_items.file);
}

bool CInfoCache::ReadMonsterInfoBlock(orv::ByteReader& file, uint32_t count)
{
    return ReadKeyed(file, count, m_monsters.file);
}

bool CInfoCache::ReadMapObjectInfoBlock(orv::ByteReader& file, uint32_t count)
{
    return ReadKeyed(file, count, m_mapObjects.file);
}

bool CInfoCache::ReadRareItemInfoBlock(orv::ByteReader& file, uint32_t count)
{
    return ReadKeyed(file, count, m_rareItems.file);
}

bool CInfoCache::ReadBuildingNpcInfoBlock(orv::ByteReader& file, uint32_t count)
{
    return ReadKeyed(file, count, m_buildings.file);
}

// Marks vary in size: each head is followed at once by ImageLength picture bytes, so ReadRecords
// with its fixed record size cannot read them. A mark loaded here is served without a request
// until a guild answer names another version.
bool CInfoCache::ReadGuildMarkBlock(orv::ByteReader& file, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        GUILD_MARK head;
        std::span<const uint8_t> image;
        // The image is taken only after a whole head, as its length comes from there. One ok()
        // check then covers both a short head and a short image, before anything is stored.
        if (file.read(head)) image = file.take(head.ImageLength);
        if (!file.ok())
        {
            DbgOut("omi.tex: guild mark %u of %u is short", i, count);
            return false;
        }
        GUILD_MARK_ENTRY& mark = m_guildMarks[head.GuildNum];
        mark.Head = head;
        // assign copies the bytes into the entry, because the file buffer is gone once LoadOmi
        // returns.
        mark.Image.assign(image.begin(), image.end());
        mark.Stamp = ++m_guildMarkStamp;
    }
    return true;
}

// Stored by value under MapNum; a later record of the same map overwrites the earlier one.
bool CInfoCache::ReadMapInfoBlock(orv::ByteReader& file, uint32_t count)
{
    return ReadRecords<MAP_INFO>(file, count,
                                 [&](const MAP_INFO& record) { m_mapInfos[record.MapNum] = record; });
}

// File order decides between recipes with the same sources, as FindMixingInfo returns the first
// that fits.
bool CInfoCache::ReadMixingInfoBlock(orv::ByteReader& file, uint32_t count)
{
    return ReadListed(file, count, m_mixings);
}

bool CInfoCache::ReadLuckyPrizeInfoBlock(orv::ByteReader& file, uint32_t count)
{
    return ReadListed(file, count, m_luckyPrizes);
}

bool CInfoCache::ReadLuckyMachineInfoBlock(orv::ByteReader& file, uint32_t count)
{
    return ReadListed(file, count, m_luckyMachines);
}

// Writes nothing to disk. It frees the records, so pointers from earlier lookups must not be used
// afterwards. Clearing a store also drops its states, and a lookup after this would ask for the
// number again.
void CInfoCache::SaveOmi()
{
    std::lock_guard<std::recursive_mutex> lock(m_appLock);
    m_items.clear();
    m_rareItems.clear();
    m_monsters.clear();
    m_mapObjects.clear();
    m_buildings.clear();
    m_guildMarks.clear();
    m_guildInfos.clear();
    m_mapInfos.clear();
    m_mixings.clear();
    m_luckyPrizes.clear();
    m_luckyMachines.clear();
}
