#pragma once
// The war windows as the war, city and information handlers reach them: the war sign board, the
// war information window, the announcer's war entries, the outpost status window, the nation and
// outpost building windows, the war declaration window, the city-war management page, the city's
// building list and the laboratory's enchant cost.
// Least form until those windows are built: the state each window will read, filled by the
// handlers; the open building and which building windows exist come from g_ItemWindows.

#include "core/DateTime.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr int CITY_BUILDING_LABORATORY = 10;
constexpr int CITY_BUILDING_CITYWAR = 16;
constexpr int CITY_BUILDING_NATION = 22;
constexpr int CITY_BUILDING_OUTPOST = 23;

// One text of the war sign board, as the server posted it.
struct WAR_SIGN_STRING
{
    uint32_t Key = 0;
    uint32_t Value = 0;
    CDateTime Time;
    std::string Text;
};

struct WAR_SIGN_BOARD
{
    bool bExists = false;
    std::vector<WAR_SIGN_STRING> Strings;
    std::array<uint8_t, 8> ContributionPoint{};
};

// An entry of the war information window: a nation's warship at war.
struct WAR_INFO_MONSTER
{
    uint8_t Belligerence = 0;
    CDateTime WarTime;
    uint32_t Value = 0;
    uint32_t MonsterNumber = 0;
};

struct WAR_INFO_WINDOW
{
    std::vector<WAR_INFO_MONSTER> Monsters;
    std::vector<std::vector<uint8_t>> DisplayEntries; // 32-byte entries of the display message
    uint16_t DisplayValue = 0;
    int nRefreshes = 0;
};

// A strategic-point announcement of the announcer, counting down to its time.
struct OPERATOR_ANNOUNCEMENT
{
    std::string Text;
    uint16_t MapNumber = 0;
    uint16_t InfluenceNumber = 0;
    CDateTime Until;
};

struct OPERATOR_DECLARATION
{
    uint8_t Influence = 0;
    CDateTime WarTime;
    uint32_t GiveUp = 0;
    uint8_t RemainingChanges = 0;
};

struct OPERATOR_WAR_ENTRIES
{
    std::vector<OPERATOR_ANNOUNCEMENT> Announcements;
    std::vector<std::string> Forwarded;     // texts shown as they are
    std::vector<std::string> ElectionLines; // the text that replaced the window's own
    std::vector<OPERATOR_DECLARATION> Declarations;
};

// One outpost of the status window; the values at 8 to 20 are the war's times.
struct OUTPOST_STATUS
{
    int nState = 0;
    uint8_t Influence = 0;
    std::array<uint32_t, 5> Values{};
    int64_t nResetSeconds = 0;
};

// The nation building (kind 22) and the outpost building (kind 23) keep the same pages.
struct NATION_WINDOW
{
    // Election page.
    uint32_t OwnCandidacy = 0;
    std::vector<std::vector<uint8_t>> Candidates; // 68-byte records
    bool bCandidateListShown = false;
    std::vector<uint8_t> ShownCandidate;          // 580-byte record with the pledge
    uint32_t ShownCandidateMarkGuild = 0;
    int nRegistrations = 0;
    uint32_t RegisteredValue = 0;
    int nWithdrawals = 0;
    std::vector<uint8_t> PollDates; // 40 bytes
    // War pages.
    std::vector<uint8_t> InfluenceWarInfo;              // 128 bytes
    std::vector<std::vector<uint8_t>> OutpostWarInfos;  // 68-byte records
    std::string Notice;
    float fExpediencyRate = 0.0f;
    uint64_t ExpediencyFund = 0;
    struct MS_WAR_RESULT
    {
        uint8_t Influence;
        uint32_t Value28;
        std::string MonsterName;
        std::array<uint32_t, 5> Values; // at 8, 12, 16, 20, 24
    };
    std::vector<MS_WAR_RESULT> MsWarResults;
    struct SP_WAR_RESULT
    {
        uint32_t Value0;
        uint32_t Value24;
        std::string MapName;
        std::array<uint32_t, 4> Values; // at 8, 12, 16, 20
    };
    std::vector<SP_WAR_RESULT> SpWarResults;
    int nResultPageRefreshes = 0;
    // Declarations: the own and the other nation's current and next declared times.
    std::string OwnDeclaration, OwnNextDeclaration, OtherDeclaration, OtherNextDeclaration;
    std::string FirstNationDateText, SecondNationDateText;
    // The next outpost war's proposal.
    std::array<uint32_t, 3> NextWarValues{};
    std::vector<CDateTime> NextWarTimes;
};

struct WAR_DECLARATION_WINDOW
{
    CDateTime DeclaredTime;
    uint8_t RemainingChanges = 0;
    uint8_t Value1 = 0;
    int bNoWar = 0;
    std::array<uint32_t, 3> Period{}; // the header values at 4, 8 and 16
    CDateTime PeriodStart, PeriodEnd;
};

// The city-war management page of the city-war building (kind 16).
struct CITYWAR_PAGE
{
    bool bExists = false;
    std::vector<std::string> Texts;
    CDateTime DefenceTimeLimit;
    std::string Title;
    uint32_t MasterCharacter = 0;
    uint32_t GuildNumber = 0;
    std::vector<uint32_t> OccupiedShops, FreeShops;
};

struct CITY_BUILDING
{
    uint32_t Number = 0;
    uint8_t Kind = 0;
};

class CWarWindows
{
public:
    WAR_SIGN_BOARD m_SignBoard;
    WAR_INFO_WINDOW m_WarInfo;
    OPERATOR_WAR_ENTRIES m_Operator;
    std::map<uint16_t, OUTPOST_STATUS> m_Outposts; // by map number
    std::map<int, NATION_WINDOW> m_BuildingPages;  // kinds 22 and 23
    WAR_DECLARATION_WINDOW m_Declaration;
    CITYWAR_PAGE m_CityWarPage;
    std::string m_strCityHeader; // the city window's header text
    std::vector<CITY_BUILDING> m_Buildings;
    int m_nNpcListLevel = -1; // the level the NPC list was last built for
    uint32_t m_nEnchantCost = 0;
    int m_nCityNpcWindowRefreshes = 0; // the nation building's list follows the war
    // War news for the loudspeaker ticker, which the chat handlers own.
    std::vector<std::string> m_TickerNotices;
};

inline CWarWindows g_WarWindows;

// The nations' recovery bonus shown by the main HUD.
struct INFLUENCE_RECOVERY_BONUS
{
    uint32_t bActive = 0;
    float fRate = 0.0f;
};
inline INFLUENCE_RECOVERY_BONUS g_InfluenceRecoveryBonus;
