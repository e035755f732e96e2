/*
 * Caches what the field server sends about the rankings and answers lookups from that cache. The
 * Request methods send only while the availability flag is set, and all but the nickname change
 * also skip data already held. The put methods check a message body before they store anything
 * from it. Service records matter to the rest: a ranker row copies its service's name on arrival,
 * and an emblem takes its length from the service's record. A ranker entry carries no group, so
 * rows go to the group of the last list request sent.
 */
#include "data/WorldRankManager.h"

#include "core/GbkText.h"
#include "data/GameValueNames.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kScopes = 2;
constexpr int kRankKinds = 3;
constexpr int kGroups = 5;
constexpr int kPages = 10;
constexpr size_t kEmblemPart = 1000;
constexpr size_t kNameLimit = 19;
// Picked by group index. The last two are not in bit order: group 3 gives 0xF000 and group 4 gives
// 0x0F00.
constexpr uint16_t kGroupMasks[kGroups] = {0xFFFF, 0x000F, 0x00F0, 0xF000, 0x0F00};
// Indexed by kind. Each size is a leading part of WRK_RANKER_ENTRY: 52 ends before Value52, 56
// includes it and 64 is the whole struct.
constexpr size_t kEntrySizes[kRankKinds] = {52, 56, 64};
constexpr int kCityMaps[] = {1001, 1002, 2001, 2002, 2003, 2004, 2005, 2006};

// Copies a fixed field of the server, at most `limit` bytes and never half a character.
void CopyName(char* out, size_t outSize, const char* field, size_t fieldSize, size_t limit)
{
    // The field may fill all its bytes without a terminator, so the length search is bounded by
    // the field size.
    std::string_view text(field, strnlen(field, fieldSize));
    size_t end = 0;
    while (end < text.size())
    {
        size_t step = GbkCharSize(text, end);
        // With a limit of 19 and 18 bytes taken, a two-byte character would reach 20, so the copy
        // ends at 18. The second test keeps one byte free for the terminator.
        if (end + step > limit || end + step >= outSize) break;
        end += step;
    }
    std::memcpy(out, text.data(), end);
    out[end] = '\0';
}

int Send(const CRequest& request)
{
    return FieldRequests::Send(g_pFieldSocketManager, request);
}
} // namespace

CRequest BuildRankerListRequest(int kind, int group, int scope, int firstRank, int count)
{
    // A group outside the table sends an empty mask instead of reading past the array.
    const uint16_t mask = group >= 0 && group < kGroups ? kGroupMasks[group] : 0;
    return FieldRequests::InfoWrkGetRankerList(static_cast<uint8_t>(kind), mask, static_cast<uint8_t>(scope),
                                               static_cast<uint8_t>(firstRank), static_cast<uint8_t>(count));
}

CWorldRankManager::CWorldRankManager() = default;
CWorldRankManager::~CWorldRankManager() = default;

CWorldRankManager::RankerList* CWorldRankManager::FindList(int scope, int kind, int group, int page)
{
    if (scope < 0 || scope >= kScopes || kind < 0 || kind >= kRankKinds || group < 0 || group >= kGroups ||
        page < 0 || page >= kPages)
        return nullptr;
    // Scope and kind choose one of six tables, group and page one of its 50 lists. Scope 1, kind
    // 2, group 3, page 4 is table 5, list 3 + 5 * 4 = 23; the highest list is 4 + 5 * 9 = 49.
    return &m_RankerLists[scope * kRankKinds + kind][group + kGroups * page];
}

const CWorldRankManager::RankerList* CWorldRankManager::FindList(int scope, int kind, int group,
                                                                 int page) const
{
    // The cast is sound because the other overload only computes an address and changes nothing.
    return const_cast<CWorldRankManager*>(this)->FindList(scope, kind, group, page);
}

int CWorldRankManager::GetRankerCount(int scope, int kind, int group, int page) const
{
    const RankerList* list = FindList(scope, kind, group, page);
    return list ? static_cast<int>(list->size()) : 0;
}

const WRK_RANKER_INFO* CWorldRankManager::GetRanker(int scope, int kind, int group, int page, int index) const
{
    const RankerList* list = FindList(scope, kind, group, page);
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return nullptr;
    // Points into the list's vector, so a later put into the same list can invalidate it.
    return &(*list)[index];
}

int CWorldRankManager::GetSelfRank(int kind) const
{
    // Slot 0 belongs to no kind; kinds 0 to 2 read slots 1 to 3.
    return kind >= 0 && kind < kRankKinds ? m_SelfRanking[kind + 1] : 0;
}

int CWorldRankManager::RequestServiceInfo()
{
    // A result of 1 means a request went out. 0 also covers a service list that is already filled,
    // which RequestServiceInfoOnCityMap relies on.
    if (!m_nAvailable || !m_ServiceList.empty()) return 0;
    Send(FieldRequests::InfoWrkGetServiceInfo());
    return 1;
}

int CWorldRankManager::RequestSelfRanking()
{
    // A nonzero slot 0 counts as an answer already held. While it is 0, each call sends again.
    if (!m_nAvailable || m_SelfRanking[0] != 0) return 0;
    Send(FieldRequests::InfoWrkGetSelfRanking());
    return 1;
}

int CWorldRankManager::RequestRankerList(int scope, int kind, int group, int firstRank, int count)
{
    if (!m_nAvailable) return 1;
    // First ranks 1, 11 and 21 give pages 0, 1 and 2, the pages PutRanker works out from the
    // reply.
    const RankerList* list = FindList(scope, kind, group, firstRank / 10);
    if (!list || !list->empty()) return 1;
    // Kept for PutRanker, which has no other source for the group of an arriving entry.
    m_nCurrentGroup = group;
    Send(BuildRankerListRequest(kind, group, scope, firstRank, count));
    return 1;
}

void CWorldRankManager::RequestServiceInfoOnCityMap(int mapNumber)
{
    if (!m_nAvailable ||
        std::find(std::begin(kCityMaps), std::end(kCityMaps), mapNumber) == std::end(kCityMaps))
        return;
    // The lists are asked for only once the services are known, so that their rows can find the
    // service names. With no services yet, this call asks for them, and a later call fetches ranks
    // 1 to 10 of each kind.
    if (!RequestServiceInfo())
        for (int kind = 0; kind < kRankKinds; ++kind) RequestRankerList(1, kind, 0, 1, 10);
    RequestSelfRanking();
}

int CWorldRankManager::RequestChangeNickname(const char* name, int32_t value)
{
    if (!m_nAvailable) return 0;
    return Send(FieldRequests::CharacterChangeNickname(name, value));
}

int CWorldRankManager::IsValidNickname(const char* name)
{
    // Null and empty names fail. After that only ASCII letters and digits pass; a GBK character
    // fails at its lead byte. Length is not tested.
    if (!name || !*name) return 0;
    for (const char* p = name; *p; ++p)
    {
        char c = *p;
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return 0;
    }
    return 1;
}

void CWorldRankManager::AddServiceInfo(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    auto info = reader.read<WRK_SERVICE_INFO>();
    if (!reader.ok())
    {
        DbgOut("WorldRank: service info of %zu bytes dropped", body.size());
        return;
    }
    m_ServiceList.push_back(info);
}

void CWorldRankManager::PutServiceImage(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    auto service = reader.read<uint32_t>();
    auto lastPart = reader.read<uint8_t>();
    // Each part has a fixed 1000 bytes, so with the five bytes before it a body needs at least
    // 1005.
    std::span<const uint8_t> part = reader.take(kEmblemPart);
    if (!reader.ok())
    {
        DbgOut("WorldRank: emblem part of %zu bytes dropped", body.size());
        return;
    }
    EMBLEM& emblem = m_Emblems[service];
    // A part that finds no buffer or a finished emblem starts a new transfer. Only the second case
    // raises the version, so the first picture has version 0 and its replacement 1. The old buffer
    // is freed here, which ends spans given out by GetServiceImageData.
    if (emblem.Complete || !emblem.Buffer)
    {
        const uint32_t version = emblem.Complete ? emblem.Version + 1 : emblem.Version;
        emblem = EMBLEM{};
        emblem.Version = version;
        emblem.ServiceUID = service;
        emblem.Buffer = std::make_unique<uint8_t[]>(WRK_EMBLEM_BUFFER);
    }
    // Parts at offsets 0 and 1000 fit the 2010 bytes; one at 2000 does not and is left out.
    if (emblem.Received + kEmblemPart < WRK_EMBLEM_BUFFER)
        std::memcpy(emblem.Buffer.get() + emblem.Received, part.data(), kEmblemPart);
    // Tested before Received grows. A second part ends at 2000 and completes only with the
    // last-part mark, while a third completes the emblem regardless.
    if (lastPart == 1 || emblem.Received + kEmblemPart > WRK_EMBLEM_BUFFER - 1) emblem.Complete = true;
    emblem.Received += kEmblemPart;
}

std::span<const uint8_t> CWorldRankManager::GetServiceImageData(uint32_t serviceNumber) const
{
    auto found = m_Emblems.find(serviceNumber);
    if (found == m_Emblems.end() || !found->second.Complete) return {};
    const EMBLEM& emblem = found->second;
    // Only whole parts were stored; a part that would not fit the buffer was not.
    size_t stored = std::min(emblem.Received, WRK_EMBLEM_BUFFER / kEmblemPart * kEmblemPart);
    // An unknown service yields a zeroed record and so an empty span. With 1500 recorded and two
    // parts stored, the length is 1500.
    size_t length = std::min<size_t>(GetServiceRecord(serviceNumber).SymbolImageSize, stored);
    return {emblem.Buffer.get(), length};
}

uint32_t CWorldRankManager::GetServiceImageVersion(uint32_t serviceNumber) const
{
    auto found = m_Emblems.find(serviceNumber);
    return found == m_Emblems.end() ? 0 : found->second.Version;
}

std::vector<uint32_t> CWorldRankManager::GetCompleteServiceImages() const
{
    std::vector<uint32_t> services;
    for (const auto& [service, emblem] : m_Emblems)
        if (emblem.Complete) services.push_back(service);
    return services;
}

void CWorldRankManager::PutRanker(int kind, int firstRank, const WRK_RANKER_ENTRY& entry)
{
    // The message's first rank sets the page for all its entries: 1 to 10 give page 0, 11 gives
    // page 1, and anything above 100 lands on page 9.
    int page = std::clamp((firstRank - 1) / 10, 0, kPages - 1);
    RankerList* list = FindList(entry.Scope, kind, m_nCurrentGroup, page);
    if (!list)
    {
        DbgOut("WorldRank: ranker of scope %u outside the lists, ignored", entry.Scope);
        return;
    }
    WRK_RANKER_INFO row{};
    row.ServiceUID = static_cast<int32_t>(entry.ServiceUID);
    row.Level = entry.Level;
    // Value52 means fame or a PvP value depending on the kind; fields of the other kinds stay 0.
    if (kind == WRK_KIND_FAME) row.Fame = entry.Value52;
    if (kind == WRK_KIND_PVP)
    {
        row.PvpValue52 = entry.Value52;
        row.PvpValue56 = entry.Value56;
        row.PvpValue60 = entry.Value60;
    }
    CopyName(row.GuildName, sizeof(row.GuildName), entry.GuildName, sizeof(entry.GuildName), kNameLimit);
    if (const char* gear = GetGearTypeName(entry.UnitKind))
        CopyName(row.GearTypeName, sizeof(row.GearTypeName), gear, std::strlen(gear),
                 sizeof(row.GearTypeName) - 1);
    // Bit 0x02 is tested first, so a value with both bits gives BCU.
    const char* influence = (entry.InfluenceType & 0x02) ? "BCU" : (entry.InfluenceType & 0x04) ? "ANI" : "";
    std::strcpy(row.InfluenceName, influence);
    char service[kNameLimit + 1] = {};
    // The name is copied into the row now. If the service is still unknown it stays empty, and a
    // record arriving later does not fill it in.
    if (FindServiceInfo(entry.ServiceUID, service)) std::strcpy(row.ServiceName, service);
    CopyName(row.CharacterName, sizeof(row.CharacterName), entry.CharacterName, sizeof(entry.CharacterName),
             kNameLimit);
    list->push_back(row);
}

void CWorldRankManager::PutLevelRankerList(int firstRank, const WRK_RANKER_ENTRY& entry)
{
    PutRanker(WRK_KIND_LEVEL, firstRank, entry);
}

void CWorldRankManager::PutFameRankerList(int firstRank, const WRK_RANKER_ENTRY& entry)
{
    PutRanker(WRK_KIND_FAME, firstRank, entry);
}

void CWorldRankManager::PutPvpRankerList(int firstRank, const WRK_RANKER_ENTRY& entry)
{
    PutRanker(WRK_KIND_PVP, firstRank, entry);
}

void CWorldRankManager::PutRankerListMessage(int kind, std::span<const uint8_t> body)
{
    // Must come before kEntrySizes is indexed with the kind.
    if (kind < 0 || kind >= kRankKinds) return;
    orv::ByteReader reader(body);
    int firstRank = reader.read<uint8_t>();
    int count = reader.read<uint8_t>();
    // The whole list is checked up front, so a short message adds no rows at all. Ten PvP entries
    // need 640 bytes after the two counters.
    if (!reader.needRecords(count, kEntrySizes[kind]))
    {
        DbgOut("WorldRank: ranker list of %d entries in %zu bytes dropped", count, body.size());
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        WRK_RANKER_ENTRY entry{};
        // Reads only the part this kind sends; the value fields behind it keep their zeros.
        reader.readBytes(&entry, kEntrySizes[kind]);
        PutRanker(kind, firstRank, entry);
    }
}

void CWorldRankManager::SetSelfRanking(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    auto ranking = reader.read<std::array<int32_t, 4>>();
    if (!reader.ok())
    {
        DbgOut("WorldRank: own ranking of %zu bytes dropped", body.size());
        return;
    }
    m_SelfRanking = ranking;
}

WRK_SERVICE_INFO CWorldRankManager::GetServiceRecord(uint32_t serviceNumber) const
{
    for (const WRK_SERVICE_INFO& info : m_ServiceList)
        if (info.ServiceUID == serviceNumber) return info;
    return WRK_SERVICE_INFO{};
}

int CWorldRankManager::FindServiceInfo(uint32_t serviceNumber, char* nameOut) const
{
    for (const WRK_SERVICE_INFO& info : m_ServiceList)
    {
        if (info.ServiceUID != serviceNumber) continue;
        // The caller's buffer must hold 20 bytes. It is left untouched when the service is not
        // found.
        CopyName(nameOut, kNameLimit + 1, info.ServiceName, sizeof(info.ServiceName), kNameLimit);
        return 1;
    }
    return 0;
}
