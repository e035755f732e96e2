#pragma once
// The test server's sample city (map 2003) and its buildings: the building list of a map, every
// building's record, the entry asked for in the city, and each building's first requests answered
// with sample data: the warp shop's destinations, the skill shop's skills, the nation and outpost
// notices, and on the arena port the arena building's teams (the pilot's own among them once it
// created one), their creation and leaving; a pilot
// walking in the city enters a building it clicks. The sample buildings a landing pilot enters over
// the field are records of the same table.

#include "platform/ByteReader.h"

#include <cstdint>
#include <string>
#include <vector>

struct SAMPLE_BUILDING
{
    uint32_t number;
    uint8_t kind;
    const char* name;
    int32_t npc;
    const char* npcName;
    const char* talk;
};

class CCityAnswers
{
public:
    static constexpr uint16_t kCityMap = 2003;
    // Where a pilot arrives in the city, on its floor.
    static constexpr int16_t kLandingSpot[3] = {2400, 19, 2400};
    // The event of the city's warp point, where a pilot who sorties takes his craft and asks for
    // the way out.
    static constexpr uint32_t kWayOutEvent = 52;
    // The tax of every sample building, in percent.
    static constexpr float kTaxRate = 2.0f;

    // The sample building of that number; null for any other.
    static const SAMPLE_BUILDING* FindBuilding(uint32_t number);
    // The buildings of the city's bar, left to right.
    static std::vector<const SAMPLE_BUILDING*> CityBuildings();
    // T_FC_EVENT_ENTER_BUILDING for a building: its record and its tax.
    static void AppendEnterBuilding(std::vector<uint8_t>& packet, const SAMPLE_BUILDING& building);
    // A landed pilot steps out on foot into the city (a warp on the same field server).
    static void AppendWarpIntoCity(std::vector<uint8_t>& packet);
    // The pilot in the city walks from its landing spot: the jump within the map with the on-foot flag.
    static void AppendWalkFromLandingSpot(std::vector<uint8_t>& packet);
    // The weather the server keeps on a map, named alike by every arrival there, the game start
    // and the warps: a city keeps its own haze (1), a field holds the view within 640 (0).
    static uint8_t WeatherOf(uint16_t map);
    // T_FC_EVENT_CHANGE_WEATHER with the map's weather, which follows a game start.
    static void AppendWeather(std::vector<uint8_t>& packet, uint16_t map);
    // A pilot who sortied flies out of the city onto a field (the same kind of warp, in the craft).
    static void AppendWarpOutOfCity(std::vector<uint8_t>& packet, uint16_t map, const int16_t (&at)[3]);
    // The goods of the city's skill shop; false for any other building.
    static bool AppendGoods(uint32_t building, std::vector<uint8_t>& packet);
    // The 48-byte record of a skill the skill shop sells, as a purchase hands it over; empty for
    // any other item.
    static std::vector<uint8_t> SkillRecord(uint32_t itemNumber, uint64_t uniqueNumber);

    // A game start of the pilot of that name: no arena team yet.
    void Reset(const std::string& pilotName);
    // A message of the city's buildings from the playing pilot (its index on the arena server for
    // the arena's messages); false for any other type.
    bool OnMessage(uint16_t type, orv::ByteReader& reader, uint16_t arenaIndex, std::vector<uint8_t>& packet);

private:
    void OnBuildingList(orv::ByteReader& reader, std::vector<uint8_t>& packet) const;
    void OnCreateTeam(orv::ByteReader& reader, uint16_t arenaIndex, std::vector<uint8_t>& packet);
    void AppendJoinedTeam(uint8_t mode, uint8_t size, uint16_t arenaIndex, std::vector<uint8_t>& packet);

    // The arena's teams as the team list shows them: the sample's, and the pilot's own once created.
    void AppendTeams(uint8_t kind, int32_t start, std::vector<uint8_t>& packet) const;

    std::string m_ArenaName;   // the pilot's name on the arena server
    int32_t m_nTeam = -1;      // the arena team the pilot is in
    uint8_t m_nOwnTeamMode = 0, m_nOwnTeamSize = 0; // of the team the pilot created
};
