/*
 * Answers a pilot's requests in the city: buildings and their NPCs, the skill shop's goods, warps,
 * weather, notices and the arena's waiting rooms. Most answers are read from the constant tables
 * at the top, written field by field into a body and appended to the caller's packet. What lasts
 * between messages is the arena name and the team the pilot is in, with the mode and size of one
 * it created. Reset sets the name and clears the team, so it has to run before the arena messages
 * are handled.
 */
#include "testserver/CityAnswers.h"

#include "testserver/FlowMessages.h"
#include "testserver/NationAnswers.h"

#include "net/MessageTypes.h"

#include <algorithm>
#include <iterator>

namespace
{
// Every sample building: the city's, and the field's landing buildings (the cash shop) that are
// entered by landing only. Numbers 101 to 109 are those of the earlier sample shops.
constexpr SAMPLE_BUILDING kSampleBuildings[] = {
    {101, 0, "练习商店", 1, "商人", "欢迎光临"},
    {121, 1, "零件商店", 121, "零件商人", "需要零件吗?"},
    {111, 2, "配件商店", 111, "配件商人", "看看配件吧"},
    {113, 17, "涂装店", 113, "涂装师", "换个颜色吗?"},
    {112, 9, "补给站", 112, "补给官", "需要补给吗?"},
    {114, 5, "传送站", 114, "传送员", "要去哪里?"},
    {102, 13, "仓库", 102, "仓库管理员", "寄存道具吗?"},
    {115, 14, "技能商店", 115, "技能教官", "学习技能吗?"},
    {116, 18, "竞技场", 116, "竞技场管理员", "来组队竞技吧"},
    {105, 10, "锻造研究所", 105, "研究员", "要锻造道具吗?"},
    {109, 11, "组合研究所", 109, "研究员", "要组合道具吗?"},
    {106, 15, "寄卖商店", 106, "寄卖商人", "买卖道具吗?"},
    {107, 19, "战争点商店", 107, "军需官", "用战争点换装备吗?"},
    {104, 24, "幸运机器", 104, "机器管理员", "试试手气吧"},
    // The mission building's NPC hands out the sample content's city quest.
    {103, 6, "任务中心", 103, "任务官", "有工作给你"},
    {117, 20, "任务指挥部", 117, "指挥官", "查看任务吧"},
    {CNationAnswers::kBuilding, 22, "国家议会", 110, "议员", "国家的事务在这里"},
    {119, 23, "前哨站管理处", 119, "管理员", "前哨站的事务在这里"},
    {120, 25, "排行榜", 120, "记录员", "看看排名吧"},
    {108, 100, "道具商城", 108, "商城店员", "欢迎光临商城"},
};
// This holds only while the cash shop is the last entry, since CityBuildings takes the entries
// before it by index. A new city building belongs above that one.
constexpr size_t kCityBuildingCount = std::size(kSampleBuildings) - 1; // all but the cash shop
// The building list of the other maps, as a pilot on foot found it before the city was built.
constexpr uint32_t kFieldMapBuildings[] = {101, 102, 103, 104, 107, 108, 109};
constexpr size_t kBuildingRecordSize = 1100;

// The city's skill shop sells the sample content's first attack skill.
struct SAMPLE_SKILL
{
    uint32_t itemNumber;
    const char* name;
    uint8_t kind;
    uint32_t price;
};
// Must match the skill shop's number in the building table; AppendGoods compares against it.
constexpr uint32_t kSkillShop = 115;
constexpr SAMPLE_SKILL kSampleSkills[] = {{7810011, "练习射击", 50, 500}};

// The warp shop's destinations: the two field maps.
struct SAMPLE_WARP
{
    uint16_t map;
    int32_t target;
    const char* name;
    int32_t fee;
};
constexpr SAMPLE_WARP kSampleWarps[] = {{3002, 1, "训练空域", 100}, {3004, 2, "前线空域", 300}};

// The arena's waiting rooms: an open team and a locked one, both waiting.
struct SAMPLE_TEAM
{
    int32_t locked;
    uint8_t size, members, mode;
    int32_t number;
    const char* leader;
};
constexpr SAMPLE_TEAM kSampleTeams[] = {{0, 4, 1, 1, 12, "Leader\\arena"}, {1, 2, 1, 2, 13, "Keeper\\arena"}};
// The creation choices: deathmatch of two or four, round match of four.
constexpr uint8_t kCreateChoices[][2] = {{1, 2}, {1, 4}, {2, 4}};
// Must differ from the numbers in kSampleTeams, because this number alone marks the pilot's team
// as one it created.
constexpr int32_t kCreatedTeam = 31;
// The notice the nation building asks for; the outpost's is another.
constexpr uint8_t kNationNotice = 1;

// Builds the fixed-size record shared by the NPC answer and the message for entering a building.
// Name, NPC name and talk sit in fields of fixed width, so the offsets do not depend on the text.
std::vector<uint8_t> BuildingRecord(const SAMPLE_BUILDING& building)
{
    orv::ByteWriter record;
    record.write(building.number).writeFixedString(building.name, 40).write(building.kind).pad(1);
    record.write(CCityAnswers::kCityMap).write(building.npc).writeFixedString(building.npcName, 40);
    // 92 bytes stand before the talk and 8 after it, which leaves 1100 - 92 - 8 = 1000 for the
    // text. A field added before or after must change these numbers too.
    record.writeFixedString(building.talk, kBuildingRecordSize - 92 - 8);
    record.write(CCityAnswers::kCityMap).pad(6);
    return record.release();
}
} // namespace

// Gives null for an unknown number. The pointer leads into a constant table and stays valid for
// the whole run.
const SAMPLE_BUILDING* CCityAnswers::FindBuilding(uint32_t number)
{
    for (const SAMPLE_BUILDING& building : kSampleBuildings)
        if (building.number == number) return &building;
    return nullptr;
}

std::vector<const SAMPLE_BUILDING*> CCityAnswers::CityBuildings()
{
    std::vector<const SAMPLE_BUILDING*> buildings;
    for (size_t i = 0; i < kCityBuildingCount; ++i) buildings.push_back(&kSampleBuildings[i]);
    return buildings;
}

// The tax rate follows straight after the record, so the record's size decides where the client
// finds it.
void CCityAnswers::AppendEnterBuilding(std::vector<uint8_t>& packet, const SAMPLE_BUILDING& building)
{
    orv::ByteWriter body;
    const std::vector<uint8_t> record = BuildingRecord(building);
    body.writeBytes(record.data(), record.size()).write(kTaxRate);
    AppendField(packet, T_FC_EVENT_ENTER_BUILDING, body.release());
}

namespace
{
// The weathers: 0 holds the view within 640 of the pilot, 1 keeps the map's own haze, through which
// the city's towers and clouds are seen.
constexpr uint8_t kNearWeather = 0, kMapWeather = 1;

// Shared by the ways into and out of the city, which differ in map, place and the on-foot flag.
// The weather is taken from the target map, so it changes together with the warp.
void AppendSameServerWarp(std::vector<uint8_t>& packet, uint16_t map, const int16_t (&at)[3], uint8_t onFoot)
{
    orv::ByteWriter body;
    body.write(map).write(SAMPLE_CHANNEL).write(CCityAnswers::WeatherOf(map)).pad(1);
    for (int16_t axis : at) body.write(axis);
    body.write(onFoot);
    AppendField(packet, T_FC_EVENT_WARP_SAME_FIELD_SERVER, body.release());
}
} // namespace

uint8_t CCityAnswers::WeatherOf(uint16_t map)
{
    // Maps 1001, 1002 and 2001 to 2006 count as city maps. Map 3002, a warp destination, gets the
    // near weather.
    const bool city = map == 1001 || map == 1002 || (map >= 2001 && map <= 2006);
    return city ? kMapWeather : kNearWeather;
}

void CCityAnswers::AppendWeather(std::vector<uint8_t>& packet, uint16_t map)
{
    orv::ByteWriter body;
    body.write(WeatherOf(map)).pad(1);
    AppendField(packet, T_FC_EVENT_CHANGE_WEATHER, body.release());
}

void CCityAnswers::AppendWarpIntoCity(std::vector<uint8_t>& packet)
{
    AppendSameServerWarp(packet, kCityMap, kLandingSpot, 1);
}

void CCityAnswers::AppendWarpOutOfCity(std::vector<uint8_t>& packet, uint16_t map, const int16_t (&at)[3])
{
    AppendSameServerWarp(packet, map, at, 0);
}

// For a pilot who is already on the city map: the message names no map or weather, just the place
// and the on-foot flag.
void CCityAnswers::AppendWalkFromLandingSpot(std::vector<uint8_t>& packet)
{
    orv::ByteWriter body;
    for (int16_t axis : kLandingSpot) body.write(axis);
    body.write(uint8_t{1}).pad(1); // on foot
    AppendField(packet, T_FC_EVENT_WARP_SAME_MAP, body.release());
}

bool CCityAnswers::AppendGoods(uint32_t building, std::vector<uint8_t>& packet)
{
    // For other buildings the packet is untouched and false tells the caller that no goods were
    // listed here.
    if (building != kSkillShop) return false;
    orv::ByteWriter records;
    for (const SAMPLE_SKILL& skill : kSampleSkills)
    {
        records.write(skill.itemNumber).writeFixedString(skill.name, 40).write(uint16_t{1}).pad(2).write(skill.price);
        records.write(skill.kind).pad(3).write(int32_t{-1});
    }
    orv::ByteWriter list;
    // The list starts with its length in bytes, not in records, so the records are gathered first.
    // One skill takes 4 + 40 + 2 + 2 + 4 + 1 + 3 + 4 = 60 bytes. The length has 16 bits, which
    // bounds the number of goods in one message.
    list.write(static_cast<uint16_t>(records.size())).writeBytes(records.bytes().data(), records.size());
    AppendField(packet, T_FC_SHOP_PUT_ITEM, list.release());
    // Closes the list, and so must follow the goods.
    AppendField(packet, T_FC_SHOP_PUT_ITEM_DONE);
    return true;
}

// Builds a skill's record from the goods table and the unique number the caller chose. The result
// is empty when the shop does not sell that item, so callers need to check for that.
std::vector<uint8_t> CCityAnswers::SkillRecord(uint32_t itemNumber, uint64_t uniqueNumber)
{
    constexpr size_t kSkillRecordSize = 48;
    for (const SAMPLE_SKILL& skill : kSampleSkills)
    {
        if (skill.itemNumber != itemNumber) continue;
        orv::ByteWriter record;
        record.write(skill.kind).pad(7).write(uniqueNumber).write(itemNumber);
        // The fields so far take 1 + 7 + 8 + 4 = 20 bytes; padding fills the other 28.
        record.pad(kSkillRecordSize - record.size());
        return record.release();
    }
    return {};
}

// True means that the type is handled here, even if the request was too short, named something
// unknown or came at the wrong moment; such requests add nothing to the packet. False leaves the
// type to the caller.
bool CCityAnswers::OnMessage(uint16_t type, orv::ByteReader& reader, uint16_t arenaIndex, std::vector<uint8_t>& packet)
{
    switch (type)
    {
    case T_FC_CITY_GET_BUILDING_LIST:
        OnBuildingList(reader, packet);
        return true;
    case T_FC_INFO_GET_BUILDINGNPC_INFO:
    {
        const SAMPLE_BUILDING* building = FindBuilding(reader.read<uint32_t>());
        // The lookup has run already, but its result counts only if the number could be read.
        if (reader.ok() && building) AppendField(packet, T_FC_INFO_GET_BUILDINGNPC_INFO_OK, BuildingRecord(*building));
        return true;
    }
    case T_FC_EVENT_CHARACTERMODE_ENTER_BUILDING:
    {
        const SAMPLE_BUILDING* building = FindBuilding(reader.read<uint32_t>());
        if (reader.ok() && building) AppendEnterBuilding(packet, *building);
        return true;
    }
    case T_FC_CITY_REQUEST_ENTER_BUILDING:
    {
        const uint32_t number = reader.read<uint32_t>();
        if (!reader.ok()) return true;
        orv::ByteWriter body;
        // The number goes back as received, without a look into the building table.
        body.write(number).write(kTaxRate);
        AppendField(packet, T_FC_CITY_REQUEST_ENTER_BUILDING_OK, body.release());
        return true;
    }
    case T_FC_EVENT_GET_SHOP_WARP_TARGET_MAP_LIST:
    {
        orv::ByteWriter body;
        body.write(static_cast<uint32_t>(std::size(kSampleWarps)));
        for (const SAMPLE_WARP& warp : kSampleWarps)
            body.write(warp.map).pad(2).write(warp.target).writeFixedString(warp.name, 40).write(warp.fee);
        AppendField(packet, T_FC_EVENT_GET_SHOP_WARP_TARGET_MAP_LIST_OK, body.release());
        return true;
    }
    case T_FC_INFO_NOTICE_REQUEST:
    {
        // The nation's notice and the outpost's.
        const auto kind = reader.read<uint8_t>();
        if (!reader.ok()) return true;
        orv::ByteWriter body;
        // Kind 1 gets the nation's text and any other value the outpost's.
        body.writeFixedString(kind == kNationNotice ? "欢迎来到练习城市。本周六晚上有势力战。" : "前哨站由练习军团守卫。", 512);
        AppendField(packet, T_FC_INFO_NOTICE_REQUEST_OK, body.release());
        return true;
    }
    case T_FC_ARENA_REQUEST_TEAM:
    {
        // One byte, the kind and two more bytes put the 4-byte start at offset 4.
        reader.skip(1);
        const auto kind = reader.read<uint8_t>();
        reader.skip(2);
        const auto start = reader.read<int32_t>();
        if (reader.ok()) AppendTeams(kind, start, packet);
        return true;
    }
    case T_FC_ARENA_REQUEST_CREATE_TEAMINFO:
    {
        orv::ByteWriter body;
        body.write(static_cast<uint8_t>(std::size(kCreateChoices)));
        for (const auto& choice : kCreateChoices) body.write(choice[0]).write(choice[1]);
        AppendField(packet, T_FC_ARENA_REQUEST_CREATE_TEAMINFO_OK, body.release());
        return true;
    }
    case T_FC_ARENA_CREATE_TEAM:
        OnCreateTeam(reader, arenaIndex, packet);
        return true;
    case T_FC_ARENA_ENTER_TEAM:
    {
        const auto mode = reader.read<uint8_t>();
        // The mode and these 11 bytes put the team number at offset 12.
        reader.skip(11);
        const auto number = reader.read<int32_t>();
        // -1 stands for no team. A pilot in a team has to leave it before it can enter,
        // quick-enter or create another.
        if (!reader.ok() || m_nTeam != -1) return true;
        for (const SAMPLE_TEAM& team : kSampleTeams)
            if (team.number == number)
            {
                // Set before the answer is built, because AppendJoinedTeam reads the team number
                // from here. An unknown number matches no entry and gets no answer.
                m_nTeam = number;
                AppendJoinedTeam(mode, team.size, arenaIndex, packet);
            }
        return true;
    }
    case T_FC_ARENA_QUICK_ENTER_TEAM:
        if (m_nTeam != -1) return true;
        // Quick entry does not search: it takes the first team of the table, number 12, which is
        // not locked.
        m_nTeam = kSampleTeams[0].number;
        AppendJoinedTeam(kSampleTeams[0].mode, kSampleTeams[0].size, arenaIndex, packet);
        return true;
    case T_FC_ARENA_REAVE_TEAM:
        if (m_nTeam == -1) return true;
        // Leaving a team the pilot created also takes it off the list, as AppendTeams shows it
        // only while m_nTeam holds its number.
        m_nTeam = -1;
        AppendField(packet, T_FC_ARENA_REAVE_TEAM_OK);
        return true;
    default:
        return false;
    }
}

void CCityAnswers::OnBuildingList(orv::ByteReader& reader, std::vector<uint8_t>& packet) const
{
    const auto map = reader.read<uint16_t>();
    if (!reader.ok()) return;
    std::vector<uint32_t> numbers;
    // The city lists its buildings without the cash shop; any other map gets the same fixed field
    // list.
    if (map == kCityMap)
        for (const SAMPLE_BUILDING* building : CityBuildings()) numbers.push_back(building->number);
    else
        numbers.assign(std::begin(kFieldMapBuildings), std::end(kFieldMapBuildings));
    orv::ByteWriter body;
    body.write(static_cast<uint32_t>(numbers.size()));
    // Each entry is 4 + 1 + 3 = 8 bytes. The lookup is not checked for null because the numbers of
    // both lists stand in kSampleBuildings; a number added to the field list has to be added there
    // as well.
    for (uint32_t number : numbers) body.write(number).write(FindBuilding(number)->kind).pad(3);
    AppendField(packet, T_FC_CITY_GET_BUILDING_LIST_OK, body.release());
}

// The arena name is the pilot's name with a backslash and "Arena" after it, like the leaders'
// names in the table.
void CCityAnswers::Reset(const std::string& pilotName)
{
    m_ArenaName = pilotName + "\\Arena";
    m_nTeam = -1;
}

void CCityAnswers::AppendTeams(uint8_t kind, int32_t start, std::vector<uint8_t>& packet) const
{
    struct LISTED_TEAM
    {
        int32_t locked;
        uint8_t size, members, mode;
        int32_t number;
        std::string leader;
    };
    // The table's teams and the pilot's own are copied into one list, so that a single loop writes
    // both. The leader is a std::string here because the pilot's name is not a constant.
    std::vector<LISTED_TEAM> teams;
    for (const SAMPLE_TEAM& team : kSampleTeams)
        teams.push_back({team.locked, team.size, team.members, team.mode, team.number, team.leader});
    // The pilot is the sole member of its own team. With it the list holds 3 teams, otherwise 2.
    if (m_nTeam == kCreatedTeam) teams.push_back({0, m_nOwnTeamSize, 1, m_nOwnTeamMode, kCreatedTeam, m_ArenaName});
    // Every team on the first page; nothing after them.
    const size_t count = start == -1 ? teams.size() : 0;
    orv::ByteWriter body;
    // The total comes first, then the number in this answer. A request with start -1 gets 2 and 2
    // without an own team; any other start gets 2 and 0, which ends the paging.
    body.write(static_cast<int32_t>(teams.size())).write(static_cast<int32_t>(count)).write(kind).pad(3);
    for (size_t i = 0; i < count; ++i)
    {
        const LISTED_TEAM& team = teams[i];
        body.write(team.locked).write(int32_t{0}).write(team.size).write(team.members).write(team.mode);
        body.write(uint8_t{1}).write(uint8_t{1}).write(uint8_t{100}).pad(2).write(team.number);
        // With the 20-byte name a record takes 4 + 4 + 3 + 3 + 2 + 4 + 20 = 40 bytes.
        body.writeFixedString(team.leader.c_str(), 20);
    }
    AppendField(packet, T_FC_ARENA_REQUEST_TEAM_OK, body.release());
}

void CCityAnswers::OnCreateTeam(orv::ByteReader& reader, uint16_t arenaIndex, std::vector<uint8_t>& packet)
{
    reader.skip(4);
    const auto mode = reader.read<uint8_t>();
    const auto size = reader.read<uint8_t>();
    if (!reader.ok() || m_nTeam != -1) return;
    m_nTeam = kCreatedTeam;
    // Mode and size are kept because AppendTeams needs them to list the team later; for the teams
    // of the table they come from there.
    m_nOwnTeamMode = mode;
    m_nOwnTeamSize = size;
    AppendJoinedTeam(mode, size, arenaIndex, packet);
}

// The answer that puts the pilot in a team's waiting room, and the room's member list: the pilot.
void CCityAnswers::AppendJoinedTeam(uint8_t mode, uint8_t size, uint16_t arenaIndex, std::vector<uint8_t>& packet)
{
    orv::ByteWriter joined;
    joined.write(mode).write(size).pad(2).write(m_nTeam);
    // The number decides which request is being answered: 31 is a creation, anything else an
    // entry. So m_nTeam has to be set before this method is called.
    AppendField(packet, m_nTeam == kCreatedTeam ? T_FC_ARENA_CREATE_TEAM_OK : T_FC_ARENA_ENTER_TEAM_OK, joined.release());
    orv::ByteWriter members;
    // Waiting for members (the search state plus one); one member, the pilot, not yet ready.
    members.write(uint8_t{1}).write(uint8_t{1}).write(uint8_t{2}).pad(1).write(arenaIndex);
    members.writeFixedString(m_ArenaName.c_str(), 20);
    // Sent after the join answer, so the client is in the waiting room before its members arrive.
    AppendField(packet, T_FC_ARENA_TEAM_MEMBER_LIST, members.release());
}
