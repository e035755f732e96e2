/*
 * Serves lookups of game records from two layers, the records read from the cache file and those
 * received from the servers, and requests what has not been asked for yet. For the keyed kinds a
 * state per number picks the layer: no entry means not asked, 0 serves the file record, 1 the
 * received one. Items, monsters and map objects are asked for through pending lists, rare items
 * and building NPCs by a message sent at once. Their Put methods store the answer and set the
 * state to 1, so a later lookup finds it. Guild data keeps sets of numbers already asked instead.
 */
#include "data/InfoCache.h"

#include "core/FixedField.h"
#include "core/GlobalClaim.h"
#include "net/FieldRequests.h"
#include "net/IMRequests.h"
#include "net/MessageTypes.h"
#include "data/InfoRequests.h"
#include "net/FieldSocketManager.h"
#include "net/IMSocketManager.h"
#include "platform/DebugOut.h"

#include <algorithm>
#include <cstring>

CInfoCache* g_pInfoCache = nullptr;

const ITEM_INFO* FindItemInfo(int32_t itemNumber)
{
    // GetItemInfo can queue a request, so even this plain lookup may append to the pending lists.
    return g_pInfoCache ? g_pInfoCache->GetItemInfo(itemNumber) : nullptr;
}

namespace
{

using Lock = std::lock_guard<std::recursive_mutex>;

// Fields of a simple item answer, each copied to its place in ITEM_INFO with its width.
struct SimpleItemField
{
    uint8_t bodyOffset;
    uint8_t width;
    uint8_t itemOffset;
};
// Each row is body offset, width, record offset: {8, 4, 48} copies body bytes 8 to 11 over record
// bytes 48 to 51. Body bytes 0 to 3 have no row because they hold the item number used as the key.
constexpr SimpleItemField kSimpleItemFields[] = {
    {4, 1, 4},     {8, 4, 48},    {12, 4, 52},   {16, 2, 70},   {18, 1, 72},   {20, 2, 78},   {22, 1, 80},
    {23, 1, 85},   {24, 2, 86},   {28, 4, 104},  {36, 8, 112},  {44, 32, 120}, {76, 4, 152},  {80, 4, 156},
    {84, 2, 160},  {88, 4, 168},  {92, 1, 180},  {94, 2, 182},  {96, 2, 184},  {98, 1, 186},  {99, 1, 187},
    {100, 2, 188}, {102, 1, 190}, {103, 1, 207}, {104, 4, 208}, {108, 4, 212}, {112, 4, 216},
};
// The end of the last row, 112 + 4. A row reaching further needs a larger size here, because this
// is the only length check before the copies.
constexpr size_t kSimpleItemBodySize = 116;

void AppendOnce(std::vector<int32_t>& list, int32_t number)
{
    if (std::find(list.begin(), list.end(), number) == list.end()) list.push_back(number);
}

template <typename T>
const T* Find(const std::map<int32_t, std::unique_ptr<T>>& records, int32_t number)
{
    auto it = records.find(number);
    return it == records.end() ? nullptr : it->second.get();
}

void SendFieldRequest(uint16_t type, int32_t number)
{
    FieldRequests::Send(g_pFieldSocketManager, FieldRequests::InfoGetRecord(type, number));
}


} // namespace

// Only references to the lock and the lists are kept, so both must outlive the use of the cache.
CInfoCache::CInfoCache(std::recursive_mutex& appLock, INFO_REQUEST_LISTS& pending)
    : m_appLock(appLock), m_pending(pending)
{
    ClaimGlobal(g_pInfoCache, this, "g_pInfoCache");
}

CInfoCache::~CInfoCache()
{
    ReleaseGlobal(g_pInfoCache, this);
}

// The first lookup of a number appends it to the pending list and notes state 0; later lookups
// find the state and append nothing. Until an answer is put, the caller gets the file record, or
// null if there is none. The caller must hold the application lock, which guards the list as well
// as the store.
template <typename T>
const T* CInfoCache::LookupQueued(KindStore<T>& store, int32_t number, std::vector<int32_t>& pending)
{
    auto state = store.state.find(number);
    if (state == store.state.end())
    {
        AppendOnce(pending, number);
        store.state[number] = 0;
        return Find(store.file, number);
    }
    return state->second == 1 ? Find(store.received, number) : Find(store.file, number);
}

// Works like LookupQueued but sends the request itself instead of leaving the number in a list.
// Zero is turned away first, so it neither costs a message nor leaves a state behind.
template <typename T>
const T* CInfoCache::LookupAtOnce(KindStore<T>& store, int32_t number, uint16_t requestType)
{
    if (number == 0) return nullptr;
    auto state = store.state.find(number);
    if (state == store.state.end())
    {
        SendFieldRequest(requestType, number);
        store.state[number] = 0;
        return Find(store.file, number);
    }
    return state->second == 1 ? Find(store.received, number) : Find(store.file, number);
}

const ITEM_INFO* CInfoCache::GetItemInfo(int32_t itemNumber)
{
    if (itemNumber == 0) return nullptr;
    Lock lock(m_appLock);
    // An item the file knows is shown at once and only its server-changeable fields are asked for.
    if (!m_items.state.contains(itemNumber) && !m_items.file.contains(itemNumber))
        return LookupQueued(m_items, itemNumber, m_pending.Items);
    // An item already asked for that has no file record also comes here, but its state exists by
    // then, so nothing is added to SimpleItems.
    return LookupQueued(m_items, itemNumber, m_pending.SimpleItems);
}

const MONSTER_INFO* CInfoCache::GetMonsterInfo(int32_t monsterNumber)
{
    Lock lock(m_appLock);
    return LookupQueued(m_monsters, monsterNumber, m_pending.Monsters);
}

const MAPOBJECT_INFO* CInfoCache::GetMapObjectInfo(int32_t objectNumber)
{
    Lock lock(m_appLock);
    return LookupQueued(m_mapObjects, objectNumber, m_pending.MapObjects);
}

const RARE_ITEM_INFO* CInfoCache::GetRareItemInfo(int32_t code)
{
    Lock lock(m_appLock);
    return LookupAtOnce(m_rareItems, code, T_FC_INFO_GET_RARE_ITEM_INFO);
}

const BUILDINGNPC_INFO* CInfoCache::GetBuildingNpcInfo(int32_t buildingNumber)
{
    Lock lock(m_appLock);
    return LookupAtOnce(m_buildings, buildingNumber, T_FC_INFO_GET_BUILDINGNPC_INFO);
}

const MAP_INFO* CInfoCache::GetMapInfo(uint16_t mapNumber) const
{
    auto it = m_mapInfos.find(mapNumber);
    return it == m_mapInfos.end() ? &m_defaultMapInfo : &it->second;
}

// Stores an answer that carries the complete record, with its number in the first four bytes.
// Bytes beyond sizeof(T) are ignored. An answer nobody asked for is kept too, and its state then
// spares the later request.
template <typename T>
const T* CInfoCache::PutWhole(KindStore<T>& store, std::span<const uint8_t> body)
{
    if (body.size() < sizeof(T))
    {
        DbgOut("info cache: answer of %zu bytes is too short for a record of %zu", body.size(), sizeof(T));
        return nullptr;
    }
    Lock lock(m_appLock);
    int32_t key;
    std::memcpy(&key, body.data(), sizeof(key));
    std::unique_ptr<T>& record = store.received[key];
    // A record that is already there is overwritten rather than replaced, so pointers given out
    // earlier stay valid and show the new values.
    if (!record) record = std::make_unique<T>();
    std::memcpy(record.get(), body.data(), sizeof(T));
    store.state[key] = 1;
    return record.get();
}

const ITEM_INFO* CInfoCache::PutItemInfo(std::span<const uint8_t> body)
{
    if (body.size() < ITEM_INFO_SENT_SIZE)
    {
        DbgOut("info cache: item answer of %zu bytes is too short", body.size());
        return nullptr;
    }
    Lock lock(m_appLock);
    int32_t key;
    std::memcpy(&key, body.data(), sizeof(key));
    // The file tail is copied only when the received record is created. Later answers rewrite the
    // head alone and leave that tail as it is.
    std::unique_ptr<ITEM_INFO>& record = m_items.received[key];
    if (!record)
    {
        record = std::make_unique<ITEM_INFO>();
        // The server sends only the head; the rest of the description lives in the file.
        if (const ITEM_INFO* fileRecord = Find(m_items.file, key))
            std::memcpy(reinterpret_cast<uint8_t*>(record.get()) + ITEM_INFO_SENT_SIZE,
                        reinterpret_cast<const uint8_t*>(fileRecord) + ITEM_INFO_SENT_SIZE,
                        sizeof(ITEM_INFO) - ITEM_INFO_SENT_SIZE);
    }
    std::memcpy(record.get(), body.data(), ITEM_INFO_SENT_SIZE);
    m_items.state[key] = 1;
    return record.get();
}

// Patches the listed fields into a full record, which must come from the file because the body
// holds only part of an item. Fields without a row keep the values the record had.
int CInfoCache::PutSimpleItemInfo(std::span<const uint8_t> body)
{
    if (body.size() < kSimpleItemBodySize)
    {
        DbgOut("info cache: simple item answer of %zu bytes is too short", body.size());
        return 0;
    }
    Lock lock(m_appLock);
    int32_t key;
    std::memcpy(&key, body.data(), sizeof(key));
    const ITEM_INFO* fileRecord = Find(m_items.file, key);
    // With no file record to complete it, the answer is dropped and the state stays as it was.
    if (!fileRecord) return 0;
    std::unique_ptr<ITEM_INFO>& record = m_items.received[key];
    // The copy keeps the file record itself unchanged, so ResetReceivedFlags can fall back to it.
    // An existing received record is patched further instead of starting over from the file.
    if (!record) record = std::make_unique<ITEM_INFO>(*fileRecord);
    auto* bytes = reinterpret_cast<uint8_t*>(record.get());
    for (const SimpleItemField& field : kSimpleItemFields)
        std::memcpy(bytes + field.itemOffset, body.data() + field.bodyOffset, field.width);
    m_items.state[key] = 1;
    return 0;
}

const RARE_ITEM_INFO* CInfoCache::PutRareItemInfo(std::span<const uint8_t> body)
{
    return PutWhole(m_rareItems, body);
}

const MONSTER_INFO* CInfoCache::PutMonsterInfo(std::span<const uint8_t> body)
{
    return PutWhole(m_monsters, body);
}

const MAPOBJECT_INFO* CInfoCache::PutMapObjectInfo(std::span<const uint8_t> body)
{
    return PutWhole(m_mapObjects, body);
}

const BUILDINGNPC_INFO* CInfoCache::PutBuildingNpcInfo(std::span<const uint8_t> body)
{
    return PutWhole(m_buildings, body);
}

// Only the states change; the received records stay allocated, so pointers to them remain valid. A
// later Put writes into the same record and sets its state to 1 again.
void CInfoCache::ResetReceivedFlags()
{
    Lock lock(m_appLock);
    for (auto& entry : m_items.state) entry.second = 0;
    for (auto& entry : m_monsters.state) entry.second = 0;
    for (auto& entry : m_mapObjects.state) entry.second = 0;
}

const GUILD_MARK_ENTRY* CInfoCache::GetGuildMark(uint32_t guildNumber)
{
    auto it = m_guildMarks.find(guildNumber);
    if (it != m_guildMarks.end()) return &it->second;
    // insert reports true only for a new number, so repeated calls while the answer is under way
    // send one request, not one per call.
    if (m_guildMarksAsked.insert(guildNumber).second)
        IMRequests::Send(g_pIMSocketManager, IMRequests::GuildGetGuildMark(guildNumber));
    return nullptr;
}

const GUILD_MARK_ENTRY* CInfoCache::FindGuildMark(uint32_t guildNumber) const
{
    auto it = m_guildMarks.find(guildNumber);
    return it != m_guildMarks.end() ? &it->second : nullptr;
}

// Asks again only for a mark that is stored with another version; a missing mark is left to
// GetGuildMark. The set of asked numbers is bypassed on purpose here, since a stored mark may have
// been asked for before.
void CInfoCache::CheckGuildMarkVersion(uint32_t guildNumber, uint32_t version)
{
    auto it = m_guildMarks.find(guildNumber);
    if (it != m_guildMarks.end() && it->second.Head.Version != version)
        IMRequests::Send(g_pIMSocketManager, IMRequests::GuildGetGuildMark(guildNumber));
}

// Null bytes store an entry with length 0 and an empty image. GetGuildMark then finds that entry
// and does not ask again.
void CInfoCache::PutGuildMark(uint32_t guildNumber, uint32_t version, const uint8_t* bytes, uint32_t length)
{
    GUILD_MARK_ENTRY& mark = m_guildMarks[guildNumber];
    mark.Head = GUILD_MARK{version, guildNumber, bytes ? length : 0};
    mark.Image.assign(bytes, bytes ? bytes + length : bytes);
    // The counter is shared by all guilds and also advanced by the file reader, so the first
    // stored mark has stamp 1 and every new store gets a different one.
    mark.Stamp = ++m_guildMarkStamp;
}

const MSG_IC_GUILD_GET_OTHER_GUILD_INFO_OK* CInfoCache::GetGuildInfo(uint32_t guildNumber)
{
    auto it = m_guildInfos.find(guildNumber);
    if (it != m_guildInfos.end()) return &it->second;
    if (m_guildInfosAsked.insert(guildNumber).second)
        IMRequests::Send(g_pIMSocketManager, IMRequests::GuildGetOtherGuildInfo(guildNumber));
    return nullptr;
}

void CInfoCache::PutGuildInfo(std::span<const uint8_t> body)
{
    MSG_IC_GUILD_GET_OTHER_GUILD_INFO_OK info;
    if (body.size() < sizeof(info))
    {
        DbgOut("info cache: guild answer of %zu bytes is too short", body.size());
        return;
    }
    std::memcpy(&info, body.data(), sizeof(info));
    m_guildInfos[info.GuildNum] = info;
    // The guild answer names the current mark version, which is how a mark loaded from the file is
    // found to be outdated and requested anew.
    CheckGuildMarkVersion(info.GuildNum, info.MarkVersion);
}

// Returns 0 both for an unknown item, with textOut untouched, and for a plain name. A prefix or
// suffix whose record has not arrived is left out, and its lookup requests it, so a later call can
// give a longer name. With both known the text is prefix, space, item name, space, suffix, and the
// result is 2.
int CInfoCache::GetItemFullName(std::string& textOut, int32_t itemNumber, int32_t prefixCode,
                                int32_t suffixCode)
{
    const ITEM_INFO* item = GetItemInfo(itemNumber);
    if (!item) return 0;
    auto name = [](const char* field, size_t width) { return std::string(FixedFieldText(field, width)); };
    std::string prefix, suffix;
    int result = 0;
    // Codes below 1 mean no prefix; LookupAtOnce itself would stop only zero and send a request
    // for a negative code.
    if (prefixCode >= 1)
        if (const RARE_ITEM_INFO* rare = GetRareItemInfo(prefixCode))
        {
            prefix = name(rare->Name, sizeof(rare->Name)) + " ";
            result = 1;
        }
    if (suffixCode > 0)
        if (const RARE_ITEM_INFO* rare = GetRareItemInfo(suffixCode))
        {
            suffix = " " + name(rare->Name, sizeof(rare->Name));
            result = 2;
        }
    textOut = prefix + name(item->ItemName, sizeof(item->ItemName)) + suffix;
    return result;
}

// Appends to listOut without clearing it, and entries already in it count as listed.
void CInfoCache::CollectBuildingNpcsOfMap(uint16_t mapNumber,
                                          std::vector<const BUILDINGNPC_INFO*>& listOut) const
{
    auto collect = [&](const std::map<int32_t, std::unique_ptr<BUILDINGNPC_INFO>>& records)
    {
        for (const auto& entry : records)
        {
            const BUILDINGNPC_INFO* record = entry.second.get();
            if (record->MapNum != mapNumber) continue;
            bool listed = std::any_of(listOut.begin(), listOut.end(),
                                      [&](const BUILDINGNPC_INFO* other)
                                      { return other->BuildingMapNum == record->BuildingMapNum; });
            if (!listed) listOut.push_back(record);
        }
    };
    // File records go first, so for one BuildingMapNum the file record is kept and a received one
    // is skipped.
    collect(m_buildings.file);
    collect(m_buildings.received);
}

const BUILDINGNPC_INFO* CInfoCache::FindBuildingNpcByNpcKey(int32_t npcKey) const
{
    // A file record wins over a received one with the same NpcKey.
    for (const auto* records : {&m_buildings.file, &m_buildings.received})
        for (const auto& [key, record] : *records)
            if (record->NpcKey == npcKey) return record.get();
    return nullptr;
}

// Walks the file records alone, so an item known only from the server is not listed and the values
// are those of the file.
void CInfoCache::CollectItemInfosOfKind(std::vector<const ITEM_INFO*>& listOut, uint8_t itemKind)
{
    Lock lock(m_appLock);
    for (const auto& [key, record] : m_items.file)
        if (record->Kind == itemKind) listOut.push_back(record.get());
}

void CInfoCache::CollectLuckyPrizes(int32_t machineKey, std::vector<const LUCKY_PRIZE_INFO*>& listOut) const
{
    for (const LUCKY_PRIZE_INFO& prize : m_luckyPrizes)
        if (prize.MachineKey == machineKey) listOut.push_back(&prize);
}

const LUCKY_PRIZE_INFO* CInfoCache::FindLuckyPrize(int32_t machineKey, int32_t itemNumber) const
{
    for (const LUCKY_PRIZE_INFO& prize : m_luckyPrizes)
        if (prize.MachineKey == machineKey && prize.PrizeItemNum == itemNumber) return &prize;
    return nullptr;
}

// Compares the pairs in any order: a request of item 7 twice and item 9 once meets a recipe
// listing 9 once, then 7 twice, with 2 matches for a SourceCount of 2. The right item in another
// count gives no match. The first fitting recipe in file order is returned.
const MIXING_INFO* CInfoCache::FindMixingInfo(const MIXING_INFO& request) const
{
    // Pair counts come from the file and the laboratory; only the five pairs a record has are read.
    auto pairsOf = [](const MIXING_INFO& info) { return std::clamp(info.SourceCount, 0, 5); };
    for (const MIXING_INFO& recipe : m_mixings)
    {
        if (recipe.SourceCount != request.SourceCount) continue;
        int matches = 0;
        for (int i = 0; i < pairsOf(request); ++i)
            for (int j = 0; j < pairsOf(recipe); ++j)
                if (request.Source[i].ItemNum == recipe.Source[j].ItemNum &&
                    request.Source[i].Count == recipe.Source[j].Count)
                    ++matches;
        if (matches == recipe.SourceCount) return &recipe;
    }
    return nullptr;
}

const LUCKY_MACHINE_INFO* CInfoCache::GetLuckyMachine(int index) const
{
    // Valid indexes run from 0 to the count less one, so an empty list gives null for every index.
    if (index < 0 || index >= GetLuckyMachineCount()) return nullptr;
    return &m_luckyMachines[index];
}
