#pragma once
// The world rankings the field server hands out: the participating services with their names and
// emblem pictures, the ranker lists by scope, kind, craft group and page, and the pilot's own ranks.

#include "net/Request.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#pragma pack(push, 1)
// The body of T_FC_INFO_WRK_GET_SERVICE_INFO_OK.
struct WRK_SERVICE_INFO
{
    uint32_t ServiceUID;
    char ServiceName[20];
    uint32_t SymbolImageSize; // bytes of the emblem picture
};

// One ranker entry as the server sends it: level entries end at 52, fame entries at 56, PvP
// entries at 64.
struct WRK_RANKER_ENTRY
{
    uint32_t ServiceUID;
    uint16_t UnitKind;
    uint8_t Reserved6[2];
    char CharacterName[20];
    char GuildName[20];
    uint8_t InfluenceType;
    uint8_t Level;
    uint8_t Scope;
    uint8_t Reserved51;
    int32_t Value52; // fame, or the first PvP value
    int32_t Value56;
    int32_t Value60;
};
#pragma pack(pop)
static_assert(sizeof(WRK_SERVICE_INFO) == 28 && offsetof(WRK_SERVICE_INFO, SymbolImageSize) == 24);
static_assert(sizeof(WRK_RANKER_ENTRY) == 64 && offsetof(WRK_RANKER_ENTRY, CharacterName) == 8);
static_assert(offsetof(WRK_RANKER_ENTRY, GuildName) == 28 && offsetof(WRK_RANKER_ENTRY, Scope) == 50);

// One row of a ranker list.
struct WRK_RANKER_INFO
{
    int32_t ServiceUID;
    int32_t Level;
    int32_t PvpValue60;
    int32_t Fame;
    int32_t PvpValue52;
    int32_t PvpValue56;
    char GuildName[41];
    char GearTypeName[41];
    char InfluenceName[41];
    char ServiceName[260];
    char CharacterName[261];
    char Reserved[4]; // the row keeps its documented size
};
static_assert(sizeof(WRK_RANKER_INFO) == 672);

constexpr int WRK_KIND_LEVEL = 0;
constexpr int WRK_KIND_FAME = 1;
constexpr int WRK_KIND_PVP = 2;
constexpr size_t WRK_EMBLEM_BUFFER = 2010;

// The ranker list request, with the group's mask.
CRequest BuildRankerListRequest(int kind, int group, int scope, int firstRank, int count);

class CWorldRankManager
{
public:
    CWorldRankManager();
    virtual ~CWorldRankManager();

    int GetRankerCount(int scope, int kind, int group, int page) const;
    const WRK_RANKER_INFO* GetRanker(int scope, int kind, int group, int page, int index) const;
    int GetSelfRank(int kind) const;

    int RequestServiceInfo();
    int RequestSelfRanking();
    int RequestRankerList(int scope, int kind, int group, int firstRank, int count);
    // After a map change: the pilot's map decides whether the city boards need the lists.
    void RequestServiceInfoOnCityMap(int mapNumber);
    int RequestChangeNickname(const char* name, int32_t value);
    static int IsValidNickname(const char* name);

    int IsAvailable() const { return m_nAvailable; }
    // Nothing in the client turns the requests on; the host decides.
    void SetAvailable(int available) { m_nAvailable = available; }

    // Puts of the message handlers; bodies are checked against the bytes that arrived.
    void AddServiceInfo(std::span<const uint8_t> body);
    void PutServiceImage(std::span<const uint8_t> body);
    void PutLevelRankerList(int firstRank, const WRK_RANKER_ENTRY& entry);
    void PutFameRankerList(int firstRank, const WRK_RANKER_ENTRY& entry);
    void PutPvpRankerList(int firstRank, const WRK_RANKER_ENTRY& entry);
    // A whole ranker-list body (first rank, count, entries) of one kind, one put per entry.
    void PutRankerListMessage(int kind, std::span<const uint8_t> body);
    void SetSelfRanking(std::span<const uint8_t> body);

    WRK_SERVICE_INFO GetServiceRecord(uint32_t serviceNumber) const;
    int FindServiceInfo(uint32_t serviceNumber, char* nameOut) const;
    // The complete emblem picture of a service: its recorded length, never more than arrived or
    // than the buffer holds; empty before the transfer completed.
    std::span<const uint8_t> GetServiceImageData(uint32_t serviceNumber) const;
    // Counts the transfers of a service's emblem that started over a complete one: an image made
    // from older bytes must be made again. 0 for a service without an emblem.
    uint32_t GetServiceImageVersion(uint32_t serviceNumber) const;
    // The services whose emblem transfer completed, in service-number order.
    std::vector<uint32_t> GetCompleteServiceImages() const;

private:
    struct EMBLEM
    {
        uint32_t ServiceUID = 0;
        size_t Received = 0;
        bool Complete = false;
        uint32_t Version = 0;
        std::unique_ptr<uint8_t[]> Buffer;
    };
    using RankerList = std::vector<WRK_RANKER_INFO>;
    static constexpr int kListsPerTable = 50;

    void PutRanker(int kind, int firstRank, const WRK_RANKER_ENTRY& entry);
    RankerList* FindList(int scope, int kind, int group, int page);
    const RankerList* FindList(int scope, int kind, int group, int page) const;

    std::array<std::array<RankerList, kListsPerTable>, 6> m_RankerLists;
    std::vector<WRK_SERVICE_INFO> m_ServiceList;
    std::map<uint32_t, EMBLEM> m_Emblems;
    int m_nCurrentGroup = 0;
    std::array<int32_t, 4> m_SelfRanking{};
    int m_nAvailable = 0;
};
