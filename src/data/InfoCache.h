#pragma once
// The client's one store of static game definitions: records of the cache file "omi.tex",
// completed at run time by the servers. A lookup of an unknown number returns null and asks the
// server behind the scenes; callers simply look again later. Records stay valid for the whole
// run, and a received record replaces an earlier one in place.

#include "data/InfoRecords.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <vector>

struct INFO_REQUEST_LISTS;
namespace orv
{
class ByteReader;
}

// A guild mark as kept by the cache: its head and the picture bytes (drawn at 24 x 12 pixels).
// Stamp changes with every store, so that images made from earlier bytes can tell they are stale
// even when the server sends the same version again.
struct GUILD_MARK_ENTRY
{
    GUILD_MARK Head;
    std::vector<uint8_t> Image;
    uint32_t Stamp = 0;
};

// The fatal text when the cache file cannot be used.
extern const char* const INFO_CACHE_FATAL_TEXT;

class CInfoCache
{
public:
    // appLock: the application's recursive lock, taken around puts and the requesting lookups.
    // pending: the application's lists of numbers waiting to be requested.
    CInfoCache(std::recursive_mutex& appLock, INFO_REQUEST_LISTS& pending);
    virtual ~CInfoCache();
    CInfoCache(const CInfoCache&) = delete;
    CInfoCache& operator=(const CInfoCache&) = delete;

    // Reads ".\Res-Tex\omi.tex"; an empty one is replaced by renaming ".\Res-Tex\omi_o.tex" to it.
    // False when the file cannot be used at all: the caller ends the program with
    // INFO_CACHE_FATAL_TEXT.
    bool LoadOmi();
    // Releases every record at clean-up.
    void SaveOmi();
    // SHA-256 and length of a whole file; zeros when the name is empty or the file cannot be read.
    static void GetFileDigest(const char* fileName, uint8_t digestOut[32], uint32_t* sizeOut);

    const ITEM_INFO* GetItemInfo(int32_t itemNumber);
    const MONSTER_INFO* GetMonsterInfo(int32_t monsterNumber);
    const MAPOBJECT_INFO* GetMapObjectInfo(int32_t objectNumber);
    const RARE_ITEM_INFO* GetRareItemInfo(int32_t code);
    const BUILDINGNPC_INFO* GetBuildingNpcInfo(int32_t buildingNumber);
    // Never null: an unknown map gives a zeroed record.
    const MAP_INFO* GetMapInfo(uint16_t mapNumber) const;
    // Whether that map has a record of its own.
    bool HasMapInfo(uint16_t mapNumber) const { return m_mapInfos.contains(mapNumber); }

    const GUILD_MARK_ENTRY* GetGuildMark(uint32_t guildNumber);
    // The stored mark without asking the server for a missing one.
    const GUILD_MARK_ENTRY* FindGuildMark(uint32_t guildNumber) const;
    void CheckGuildMarkVersion(uint32_t guildNumber, uint32_t version);
    const MSG_IC_GUILD_GET_OTHER_GUILD_INFO_OK* GetGuildInfo(uint32_t guildNumber);

    // Prefix, item name and suffix joined; 2 with a suffix, 1 with only a prefix, else 0.
    int GetItemFullName(std::string& textOut, int32_t itemNumber, int32_t prefixCode, int32_t suffixCode);
    void CollectBuildingNpcsOfMap(uint16_t mapNumber, std::vector<const BUILDINGNPC_INFO*>& listOut) const;
    const BUILDINGNPC_INFO* FindBuildingNpcByNpcKey(int32_t npcKey) const;
    void CollectItemInfosOfKind(std::vector<const ITEM_INFO*>& listOut, uint8_t itemKind);
    void CollectLuckyPrizes(int32_t machineKey, std::vector<const LUCKY_PRIZE_INFO*>& listOut) const;
    const LUCKY_PRIZE_INFO* FindLuckyPrize(int32_t machineKey, int32_t itemNumber) const;
    const MIXING_INFO* FindMixingInfo(const MIXING_INFO& request) const;
    int GetLuckyMachineCount() const { return static_cast<int>(m_luckyMachines.size()); }
    const LUCKY_MACHINE_INFO* GetLuckyMachine(int index) const;

    // Message bodies handed over by the handlers; a body too short for its record is dropped.
    const ITEM_INFO* PutItemInfo(std::span<const uint8_t> body);
    int PutSimpleItemInfo(std::span<const uint8_t> body);
    const RARE_ITEM_INFO* PutRareItemInfo(std::span<const uint8_t> body);
    const MONSTER_INFO* PutMonsterInfo(std::span<const uint8_t> body);
    const MAPOBJECT_INFO* PutMapObjectInfo(std::span<const uint8_t> body);
    const BUILDINGNPC_INFO* PutBuildingNpcInfo(std::span<const uint8_t> body);
    void PutGuildMark(uint32_t guildNumber, uint32_t version, const uint8_t* bytes, uint32_t length);
    void PutGuildInfo(std::span<const uint8_t> body);
    // The item list was reloaded on the server: lookups fall back to the file records.
    void ResetReceivedFlags();

    // The application lock under which lookups append to the pending request lists.
    std::recursive_mutex& GetAppLock() const { return m_appLock; }

private:
    // Received and file records of one requestable kind, and what has been asked.
    template <typename T>
    struct KindStore
    {
        std::map<int32_t, std::unique_ptr<T>> received;
        std::map<int32_t, std::unique_ptr<T>> file;
        std::map<int32_t, uint8_t> state; // 0 asked (or only the file record), 1 received

        void clear()
        {
            received.clear();
            file.clear();
            state.clear();
        }
    };
    template <typename T>
    const T* LookupQueued(KindStore<T>& store, int32_t number, std::vector<int32_t>& pending);
    template <typename T>
    const T* LookupAtOnce(KindStore<T>& store, int32_t number, uint16_t requestType);
    template <typename T>
    const T* PutWhole(KindStore<T>& store, std::span<const uint8_t> body);

    bool ReadBlocks(orv::ByteReader& file);
    bool ReadItemInfoBlock(orv::ByteReader& file, uint32_t count);
    bool ReadMonsterInfoBlock(orv::ByteReader& file, uint32_t count);
    bool ReadMapObjectInfoBlock(orv::ByteReader& file, uint32_t count);
    bool ReadRareItemInfoBlock(orv::ByteReader& file, uint32_t count);
    bool ReadBuildingNpcInfoBlock(orv::ByteReader& file, uint32_t count);
    bool ReadGuildMarkBlock(orv::ByteReader& file, uint32_t count);
    bool ReadMapInfoBlock(orv::ByteReader& file, uint32_t count);
    bool ReadMixingInfoBlock(orv::ByteReader& file, uint32_t count);
    bool ReadLuckyPrizeInfoBlock(orv::ByteReader& file, uint32_t count);
    bool ReadLuckyMachineInfoBlock(orv::ByteReader& file, uint32_t count);

    std::recursive_mutex& m_appLock;
    INFO_REQUEST_LISTS& m_pending;

    KindStore<ITEM_INFO> m_items;
    KindStore<RARE_ITEM_INFO> m_rareItems;
    KindStore<MONSTER_INFO> m_monsters;
    KindStore<MAPOBJECT_INFO> m_mapObjects;
    KindStore<BUILDINGNPC_INFO> m_buildings;

    std::map<uint32_t, GUILD_MARK_ENTRY> m_guildMarks;
    uint32_t m_guildMarkStamp = 0;
    std::set<uint32_t> m_guildMarksAsked;
    std::map<uint32_t, MSG_IC_GUILD_GET_OTHER_GUILD_INFO_OK> m_guildInfos;
    std::set<uint32_t> m_guildInfosAsked;

    std::map<uint16_t, MAP_INFO> m_mapInfos;
    std::vector<LUCKY_PRIZE_INFO> m_luckyPrizes;
    std::vector<MIXING_INFO> m_mixings;
    std::vector<LUCKY_MACHINE_INFO> m_luckyMachines;
    MAP_INFO m_defaultMapInfo{};
};

extern CInfoCache* g_pInfoCache;

// The item's information from the running cache; null without a cache or for an unknown item.
const ITEM_INFO* FindItemInfo(int32_t itemNumber);
