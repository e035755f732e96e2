#include "testserver/LoginFlow.h"

#include "testserver/ChatAnswers.h"
#include "testserver/CityAnswers.h"
#include "testserver/FlowMessages.h"
#include "testserver/SampleItems.h"

#include "net/CharacterInfo.h"
#include "net/ErrorCodes.h"
#include "net/MessageLengths.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>
#include <strings.h>

namespace
{
constexpr uint16_t kVoicePort = 7000;
constexpr const char* kServerNames[3] = {"Field", "Test", "Orv"}; // title parts three, two and one
constexpr uint16_t kArenaMap = 3004; // the front field
constexpr uint16_t kArenaClientIndex = 77;
constexpr size_t kSlotCount = 3;
// The game clock the server gives at game start: the middle of the day of the 4-hour game day, so
// that a local run and the picture tests always fly in daylight.
constexpr uint32_t kGameClockSeconds = 9000;
// The booster bit of a body-condition change with its switch-on bit.
constexpr uint32_t kBoosterOn = 0x200 | 0x1;
constexpr int32_t kPrimaryWeaponPosition = 2;
constexpr int32_t kArmourPosition = 5;

template <typename T>
std::vector<uint8_t> Bytes(const T& record)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    return {bytes, bytes + sizeof(T)};
}

// The large sample field. The fields are numbered apart from the cities (1001, 1002, 2001 to
// 2006), where a craft that arrives sets down at once.
constexpr uint16_t kLargeField = 3002;
// The front field, where the arena is fought too.
constexpr uint16_t kFrontField = 3004;

// Where a pilot starts on a map: on the large sample field near a corner, for a long flight across
// it (the craft faces the middle) clear of its buildings (the sample content keeps them off that
// line).
FIELD_POINT StartOf(uint16_t map)
{
    return map == kLargeField ? FIELD_POINT{1000.0f, 250.0f, 1000.0f} : FIELD_POINT{1000.0f, 250.0f, 1200.0f};
}

// A pilot's six stats grow with its level: five points in each at the start and one more a level,
// and another a level in the two its gear type leans on (B attack and fuel, M soul and shield, A
// defence and shield, I attack and dodge).
GEAR_STAT StatsOf(uint16_t unitKind, uint8_t level)
{
    const int16_t base = static_cast<int16_t>(5 + level), strong = static_cast<int16_t>(5 + 2 * level);
    GEAR_STAT stats{base, base, base, base, base, base};
    if (unitKind & 0x000F) stats.AttackPart = stats.FuelPart = strong;
    if (unitKind & 0x00F0) stats.SoulPart = stats.ShieldPart = strong;
    if (unitKind & 0x0F00) stats.DefensePart = stats.ShieldPart = strong;
    if (unitKind & 0xF000) stats.AttackPart = stats.DodgePart = strong;
    return stats;
}

CHARACTER_INFO MakeRecord(const SAMPLE_PILOT& pilot, uint16_t clientIndex, uint16_t map)
{
    CHARACTER_INFO record{};
    record.ClientIndex = clientIndex;
    record.AccountUniqueNumber = CLoginFlow::kAccountNumber;
    std::strncpy(record.CharacterName, pilot.name.c_str(), sizeof(record.CharacterName) - 1);
    record.CharacterUniqueNumber = pilot.characterNumber;
    record.UnitKind = pilot.unitKind;
    record.InfluenceType = 2;
    record.Level = pilot.level;
    record.PilotFace = pilot.face;
    record.Stat = record.TotalGearStat = StatsOf(pilot.unitKind, pilot.level);
    record.HP = 300;
    record.CurrentHP = 300.0f;
    record.DP = 200;
    record.CurrentDP = 200.0f;
    record.SP = 50;
    record.CurrentSP = 50;
    record.EP = 400;
    record.CurrentEP = 400.0f;
    record.WarPoint = CShopAnswers::kStartingWarPoints;
    record.MapIndex = map;
    record.ChannelIndex = SAMPLE_CHANNEL;
    const FIELD_POINT start = StartOf(map);
    record.Position[0] = start.x;
    record.Position[1] = start.y;
    record.Position[2] = start.z;
    return record;
}

std::vector<uint8_t> TitleNames()
{
    orv::ByteWriter names;
    for (const char* name : kServerNames) names.writeFixedString(name, 20);
    return names.release();
}

// The pilot's items, as the server lists them after a game start: the sample content's armour and
// engine, without which the craft has neither its speeds nor its turning, its gun with a full
// belt, and in the inventory its money, a stack of enchant cards, a spare missile launcher, lucky
// coins and repair potions. A worn armour other than the sample's may be given.
std::vector<SAMPLE_ITEM> SampleInventory(uint32_t characterNumber, uint32_t wornArmour)
{
    struct WORN
    {
        uint8_t kind;
        uint32_t itemNumber;
        int32_t position;
        int32_t count;
    };
    constexpr WORN kWorn[] = {{16, 7002000, 5, 1},      {17, 7004000, 6, 1},   {0, 7001000, 2, 500}, {25, 7005000, 0, 1},
                              {18, 7000022, 100, 5000}, {21, 7003000, 101, 3}, {9, 7006000, 102, 1},
                              {20, 7007000, 103, 5},    {18, 7008000, 104, 3}};
    std::vector<SAMPLE_ITEM> items;
    uint64_t uniqueNumber = uint64_t{characterNumber} << 16;
    for (const WORN& worn : kWorn) items.push_back({worn.kind, ++uniqueNumber, worn.itemNumber, worn.count, worn.position});
    for (SAMPLE_ITEM& item : items)
        if (item.position == kArmourPosition && wornArmour != 0) item.itemNumber = wornArmour;
    return items;
}

void AppendWornItems(std::vector<uint8_t>& packet, uint32_t characterNumber, const std::vector<SAMPLE_ITEM>& items)
{
    orv::ByteWriter records;
    for (const SAMPLE_ITEM& item : items) WriteItemRecord(records, item, 0);
    orv::ByteWriter list;
    list.write(static_cast<uint32_t>(records.size())).writeBytes(records.bytes().data(), records.size());
    orv::ByteWriter header;
    header.write(characterNumber).write(uint8_t{0}); // the pilot's own store
    AppendField(packet, T_FC_STORE_PUT_ITEM_HEADER, header.bytes());
    AppendField(packet, T_FC_STORE_PUT_ITEM, list.release());
    AppendField(packet, T_FC_STORE_PUT_ITEM_DONE, header.release());
}

// The skill every pilot knows from the start (a defence skill, kind 51).
void AppendPilotSkill(std::vector<uint8_t>& packet, uint32_t characterNumber)
{
    constexpr uint8_t kDefenceSkillKind = 51;
    orv::ByteWriter skill;
    skill.write(uint8_t{0}).pad(7);
    skill.write(kDefenceSkillKind).pad(7).write(CLoginFlow::PilotSkillUnique(characterNumber));
    skill.write(CLoginFlow::kPilotSkill).pad(4 + 12 + 12);
    AppendField(packet, T_FC_SKILL_SETUP_SKILL_OK, skill.release());
}

// The sample pilots who land at the quest counter and at the warehouse instead of the item shop.
constexpr uint32_t kQuestCounterPilot = 1002;
constexpr uint32_t kWarehousePilot = 1003;
constexpr uint32_t kSampleShop = 101, kSampleWarehouse = 102, kSampleQuestCounter = 103;

// The building a landing pilot enters: the one asked for, else the pilot's own.
const SAMPLE_BUILDING& LandingBuilding(uint32_t asked, uint32_t characterNumber)
{
    if (const SAMPLE_BUILDING* building = CCityAnswers::FindBuilding(asked)) return *building;
    return *CCityAnswers::FindBuilding(characterNumber == kQuestCounterPilot ? kSampleQuestCounter
                                       : characterNumber == kWarehousePilot  ? kSampleWarehouse
                                                                             : kSampleShop);
}

// The four replies a game start awaits, in the order the server ends its start data.
void AppendStartReplies(std::vector<uint8_t>& packet, bool arena)
{
    AppendField(packet, T_FC_SKILL_SETUP_SKILL_OK_DONE);
    if (!arena)
    {
        AppendField(packet, T_FC_QUEST_PUT_ALL_QUEST_DONE);
        AppendField(packet, T_FC_QUEST_PUT_ALL_QUEST_MONSTER_COUNT_DONE);
    }
    AppendField(packet, T_FC_ITEM_PUT_ENCHANT_DONE);
}
} // namespace

CLoginFlow::CLoginFlow(uint16_t arenaPort, uint16_t imPort, uint64_t bodyCondition, bool onFoot, bool onTutorialMap,
                       uint32_t landingBuilding, uint16_t pilotsMap, bool landInCity)
    : m_ArenaPort(arenaPort), m_IMPort(imPort), m_nBodyCondition(bodyCondition), m_bOnFoot(onFoot),
      m_nFootMap(pilotsMap ? pilotsMap : CCityAnswers::kCityMap), m_nLandingBuilding(landingBuilding),
      m_bLandInCity(landInCity), m_Pilots(SamplePilots())
{
    if (onTutorialMap || pilotsMap)
        for (SAMPLE_PILOT& pilot : m_Pilots) pilot.mapIndex = onTutorialMap ? kTutorialMap : pilotsMap;
    // The pilot being played is kept by address: the list never grows past its reservation.
    m_Pilots.reserve(kSlotCount);
}

CHARACTER_INFO CLoginFlow::Record(const SAMPLE_PILOT& pilot, uint16_t clientIndex, uint16_t map) const
{
    CHARACTER_INFO record = MakeRecord(pilot, clientIndex, map);
    record.BodyCondition = m_nBodyCondition;
    record.Race |= m_nAccountBits;
    // The nation building is worked by its leader: the notice and the fund are the leader's.
    if (m_nLandingBuilding == CNationAnswers::kBuilding) record.Race |= RACE_LEADER;
    return record;
}

const std::vector<SAMPLE_PILOT>& CLoginFlow::SamplePilots()
{
    static const std::vector<SAMPLE_PILOT> pilots = {
        {"Aster", 1001, 0x0102, kLargeField, 0x0001, 12, 0},
        {"Birch", 1002, 0x0103, kFrontField, 0x0010, 7, 101},
        {"Cobalt", 1003, 0x0104, kLargeField, 0x0100, 3, 2},
    };
    return pilots;
}

const SAMPLE_PILOT* CLoginFlow::FindPilot(uint32_t characterNumber) const
{
    for (const SAMPLE_PILOT& pilot : m_Pilots)
        if (pilot.characterNumber == characterNumber) return &pilot;
    return nullptr;
}

SAMPLE_PILOT* CLoginFlow::FindPilot(uint32_t characterNumber)
{
    return const_cast<SAMPLE_PILOT*>(std::as_const(*this).FindPilot(characterNumber));
}

std::vector<FLOW_REPLY> CLoginFlow::Tick(uint32_t now)
{
    m_nNow = now;
    std::vector<uint8_t> packet;
    m_World.Tick(now, packet);
    if (packet.empty()) return {};
    return {{ServerChannel::Field, std::move(packet)}};
}

std::vector<FLOW_REPLY> CLoginFlow::OnMessage(ServerChannel channel, const std::vector<uint8_t>& message)
{
    if (channel == ServerChannel::IM && m_pPlaying)
        if (std::optional<FLOW_REPLY> relayed = RelayChatLine(message)) return {std::move(*relayed)};
    orv::ByteReader reader(message);
    const uint16_t type = reader.read<uint16_t>();
    std::vector<uint8_t> packet;
    ServerChannel to = channel;
    switch (type)
    {
    case T_FC_CONNECT_LOGIN:
    {
        if (channel != ServerChannel::Field) break;
        orv::ByteWriter body;
        body.write(kAccountNumber).write(static_cast<uint8_t>(m_Pilots.size())).pad(3);
        for (const SAMPLE_PILOT& pilot : m_Pilots)
        {
            CHARACTER_SUMMARY summary{};
            std::strncpy(summary.CharacterName, pilot.name.c_str(), sizeof(summary.CharacterName) - 1);
            summary.CharacterUniqueNumber = pilot.characterNumber;
            summary.UnitKind = pilot.unitKind;
            summary.PilotFace = pilot.face;
            body.write(summary);
        }
        body.pad((kSlotCount - m_Pilots.size()) * sizeof(CHARACTER_SUMMARY)); // the slots stay in place
        for (int server = 0; server < 2; ++server) body.writeFixedString("127.0.0.1", 16).write(kVoicePort);
        const std::vector<uint8_t> password = m_SecondaryPassword.LoginBytes();
        body.writeBytes(password.data(), password.size());
        AppendField(packet, T_FC_CONNECT_LOGIN_OK, body.release());
        break;
    }
    case T_FC_CHARACTER_GET_CHARACTER:
    {
        reader.skip(4);
        const SAMPLE_PILOT* pilot = FindPilot(reader.read<uint32_t>());
        if (!pilot) break;
        AppendField(packet, T_FC_CHARACTER_GET_CHARACTER_OK, Bytes(Record(*pilot, pilot->clientIndex, pilot->mapIndex)));
        break;
    }
    case T_FC_INFO_GET_SERVER_DATE_TIME:
    {
        // Asked once logged in: the client counts the premium card's time and the timed items from it.
        const CDateTime now = m_ServerDateTime.Year != 0 ? m_ServerDateTime : CDateTime::Now();
        AppendField(packet, T_FC_INFO_GET_SERVER_DATE_TIME_OK, Bytes(now));
        break;
    }
    case T_FC_CHARACTER_CREATE:
        OnCreate(reader, packet);
        break;
    case T_FC_CHARACTER_DELETE:
        OnDelete(reader, packet);
        break;
    case T_FC_CHARACTER_TUTORIAL_SKIP:
    {
        SAMPLE_PILOT* pilot = FindPilot(reader.read<uint32_t>());
        if (!pilot) break;
        // The skipped tutorial leaves the pilot on the first sample map, where its game starts.
        constexpr uint16_t kSkippedToMap = kLargeField;
        pilot->mapIndex = kSkippedToMap;
        orv::ByteWriter body;
        body.pad(8).write(kSkippedToMap).write(SAMPLE_CHANNEL);
        AppendField(packet, T_FC_CHARACTER_TUTORIAL_SKIP_OK, body.release());
        break;
    }
    case T_IC_CONNECT_LOGIN:
        AppendIM(packet, T_IC_CONNECT_LOGIN_OK);
        break;
    case T_FC_TUTORIAL_START:
        // A new pilot: no lesson done yet.
        AppendField(packet, T_FC_TUTORIAL_START_OK, Bytes(int32_t{0}));
        break;
    case T_FC_TUTORIAL_COMPLETE:
    {
        const auto lesson = reader.read<int32_t>();
        if (reader.ok()) AppendField(packet, T_FC_TUTORIAL_COMPLETE_OK, Bytes(lesson));
        break;
    }
    case T_FC_MONSTER_SUMMON_MONSTER:
        m_Tutorial.OnSummon(reader, packet);
        break;
    case T_FC_MONSTER_TUTORIAL_MONSTER_DELETE:
        m_Tutorial.OnDelete(reader, packet);
        break;
    case T_FC_BATTLE_ATTACK:
    case T_FC_BATTLE_ATTACK_FIND:
    {
        if (type == T_FC_BATTLE_ATTACK)
        {
            orv::ByteReader attack(message.data() + 2, message.size() - 2);
            m_World.OnAttack(attack, m_nNow, packet);
        }
        // The target index: after the aim point of an attack, after the shot's place of a hit.
        reader.skip(type == T_FC_BATTLE_ATTACK ? 6 : 10);
        const auto target = reader.read<uint16_t>();
        if (reader.ok()) m_Tutorial.OnHit(target, packet);
        break;
    }
    case T_FC_ITEM_GET_ITEM:
        if (m_pPlaying) m_World.OnGetItem(reader, m_Warehouse.Inventory(), packet);
        break;
    case T_FC_ITEM_USE_ITEM:
        if (m_pPlaying) m_World.OnUseItem(reader, m_Warehouse.Inventory(), packet);
        break;
    case T_FC_CHARACTER_DEAD_GAMESTART:
        m_World.OnDeadGameStart(reader, packet);
        break;
    case T_FC_TUTORIAL_END:
        m_Tutorial.OnEnd(packet);
        if (m_pPlaying)
            for (SAMPLE_PILOT& pilot : m_Pilots)
                if (pilot.characterNumber == m_pPlaying->characterNumber) pilot.mapIndex = CTutorialAnswers::kEndMap;
        break;
    case T_FC_CHARACTER_GAMESTART:
    {
        reader.skip(4);
        m_pPlaying = FindPilot(reader.read<uint32_t>());
        m_bInCity = false;
        if (!m_pPlaying) break;
        // A pilot on foot starts on the landing spot of the sample city, or of the pilots' map; so
        // does one that left the game walking in the sample city.
        m_bInCity = m_bOnFoot || m_pPlaying->loggedOutInCity;
        const uint16_t map = m_bOnFoot                      ? m_nFootMap
                             : m_pPlaying->loggedOutInCity ? CCityAnswers::kCityMap
                                                           : m_pPlaying->mapIndex;
        CHARACTER_INFO record = Record(*m_pPlaying, m_pPlaying->clientIndex, map);
        if (m_bInCity)
            for (int axis = 0; axis < 3; ++axis) record.Position[axis] = CCityAnswers::kLandingSpot[axis];
        orv::ByteWriter body;
        body.pad(24).write(static_cast<uint8_t>(m_bInCity ? 1 : 0)).pad(1);
        for (float axis : record.Position) body.write(static_cast<int16_t>(axis));
        body.write(uint16_t{0}).pad(2).write(uint32_t{0});
        body.writeBytes(TitleNames().data(), TitleNames().size());
        body.write(record.MapIndex).write(record.ChannelIndex).write(record.BodyCondition);
        body.write(record.CurrentHP).write(record.CurrentDP).write(record.CurrentEP).write(static_cast<float>(record.CurrentSP));
        AppendField(packet, T_FC_CHARACTER_GAMESTART_OK, body.release());
        // The game start names no weather: the map's follows it, as a warp there names it.
        CCityAnswers::AppendWeather(packet, record.MapIndex);
        AppendField(packet, T_FC_CONNECT_SYNC_TIME, Bytes(kGameClockSeconds));
        const std::vector<SAMPLE_ITEM> items = SampleInventory(m_pPlaying->characterNumber, m_nWornArmour);
        m_Warehouse.Reset(m_pPlaying->characterNumber, items);
        m_Trade.Reset();
        m_Consign.Reset(m_pPlaying->characterNumber);
        m_Shops.Reset(m_pPlaying->name);
        m_Bazaar.Reset(m_pPlaying->clientIndex);
        m_Nation.Reset();
        m_City.Reset(m_pPlaying->name);
        AppendWornItems(packet, m_pPlaying->characterNumber, items);
        AppendPilotSkill(packet, m_pPlaying->characterNumber);
        FIELD_PILOT fielded{record.ClientIndex, record.CharacterUniqueNumber, record.CurrentHP, record.CurrentDP,
                            static_cast<float>(record.CurrentSP), record.CurrentEP};
        for (const SAMPLE_ITEM& item : items)
            if (item.position == kPrimaryWeaponPosition) fielded.gunItem = item.itemNumber, fielded.bullets = item.count;
        m_World.Reset(fielded);
        // No field comes to life round a pilot that starts on foot in a city.
        if (m_bInCity) m_World.Stop();
        AppendStartReplies(packet, false);
        orv::ByteWriter arena;
        arena.write(uint16_t{1}).pad(2).write(m_ArenaPort).write(m_IMPort);
        arena.writeFixedString("127.0.0.1", 16).writeFixedString("127.0.0.1", 16);
        AppendField(packet, T_FC_CONNECT_ARENASERVER_INFO, arena.release());
        break;
    }
    case T_FC_CHARACTER_CHANGE_BODYCONDITION:
    {
        // The server grants the booster by answering the request: the client switches it on then.
        // A revived pilot's first request is granted too: it clears the wreck.
        reader.skip(8);
        const uint32_t low = reader.read<uint32_t>();
        if (reader.ok() && m_pPlaying && ((low & kBoosterOn) == kBoosterOn || m_World.TakeRevival()))
            AppendField(packet, T_FC_CHARACTER_CHANGE_BODYCONDITION, std::vector<uint8_t>(message.begin() + 2, message.end()));
        break;
    }
    case T_FC_MOVE:
    {
        // The flight school has only the targets its lessons summon.
        if (!m_pPlaying || m_pPlaying->mapIndex == kTutorialMap) break;
        orv::ByteReader report(message.data() + 2, message.size() - 2);
        m_World.OnMove(report);
        reader.skip(6);
        const int16_t x = reader.read<int16_t>(), y = reader.read<int16_t>(), z = reader.read<int16_t>();
        if (reader.ok() && m_World.Place(m_pPlaying->mapIndex, {float(x), float(y), float(z)}, m_nNow, packet))
            AppendField(packet, T_FC_CHAT_MAP, ChatLineBody("Wingman", "欢迎来到这片天空!"));
        break;
    }
    case T_FC_CHARACTER_CHANGE_CHARACTER_MODE:
    {
        // A pilot stepping out on foot finds the wingman beside it with its shop open, and may
        // open a shop of its own.
        const auto mode = reader.read<uint8_t>();
        reader.skip(1);
        const int16_t x = reader.read<int16_t>(), y = reader.read<int16_t>(), z = reader.read<int16_t>();
        if (!reader.ok() || mode != 1 || !m_pPlaying) break;
        m_World.Stop();
        AppendWingman(packet, m_pPlaying->mapIndex, {float(x + 30), float(y), float(z + 30)});
        m_Bazaar.OnStepOut(packet);
        break;
    }
    case T_FC_EVENT_LEAVE_BUILDING:
        AppendField(packet, T_FC_EVENT_LEAVE_BUILDING_OK);
        break;
    case T_FC_EVENT_REQUEST_OBJECT_EVENT:
    {
        // The city's way out takes a pilot who sortied onto the field it flies on, where it starts.
        const auto event = reader.read<uint32_t>();
        if (!reader.ok() || !m_pPlaying || event != CCityAnswers::kWayOutEvent) break;
        m_bInCity = false;
        const uint16_t field = m_pPlaying->mapIndex == CCityAnswers::kCityMap ? kLargeField : m_pPlaying->mapIndex;
        const FIELD_POINT start = StartOf(field);
        const int16_t at[3] = {static_cast<int16_t>(start.x), static_cast<int16_t>(start.y), static_cast<int16_t>(start.z)};
        CCityAnswers::AppendWarpOutOfCity(packet, field, at);
        break;
    }
    case T_FC_QUEST_REQUEST_START:
    {
        // Every quest may be started: the result with no coupon text and no nation shares.
        const int32_t quest = reader.read<int32_t>();
        if (!reader.ok()) break;
        orv::ByteWriter body;
        body.write(quest).write(uint8_t{1}).pad(11).pad(24).write(0u).write(0u);
        AppendField(packet, T_FC_QUEST_REQUEST_START_RESULT, body.release());
        break;
    }
    case T_FC_QUEST_DISCARD_QUEST:
    {
        // Every quest may be given up.
        const int32_t quest = reader.read<int32_t>();
        if (!reader.ok()) break;
        orv::ByteWriter body;
        body.write(quest).write(uint8_t{1}).pad(3);
        AppendField(packet, T_FC_QUEST_DISCARD_QUEST_OK, body.release());
        break;
    }
    case T_FC_QUEST_REQUEST_SUCCESS:
    {
        // Every quest asked for is completed, paying 100 experience and no items.
        const int32_t quest = reader.read<int32_t>();
        if (!reader.ok()) break;
        orv::ByteWriter body;
        body.write(quest).write(1u).pad(4).write(int32_t{100}).pad(4).write(0u);
        AppendField(packet, T_FC_QUEST_REQUEST_SUCCESS_RESULT, body.release());
        break;
    }
    case T_FC_MOVE_LANDING:
    {
        // The craft may set down where it asked to: the answer names its place.
        reader.read<uint16_t>(); // client index
        const auto x = reader.read<int16_t>(), y = reader.read<int16_t>(), z = reader.read<int16_t>();
        if (!m_pPlaying || !reader.ok()) break;
        orv::ByteWriter body;
        body.write(x).write(y).write(z);
        AppendField(packet, T_FC_MOVE_LANDING_OK, body.release());
        break;
    }
    case T_FC_MOVE_LANDING_DONE:
        m_World.Calm();
        if (!m_pPlaying) break;
        // A pilot whose game started on foot in the sample city has entered it on its landing
        // spot: it walks from there, as a landed pilot does.
        if (m_bInCity)
        {
            if (m_bWalkInCity) CCityAnswers::AppendWalkFromLandingSpot(packet);
            break;
        }
        // A flying pilot that lands steps out into the sample city, or is in a sample building, as
        // at a building's landing spot: the item shop, or the quest counter or the warehouse for
        // two of the pilots.
        if (m_bOnFoot) break;
        if (m_bLandInCity)
        {
            m_bInCity = true;
            CCityAnswers::AppendWarpIntoCity(packet);
        }
        else
            CCityAnswers::AppendEnterBuilding(packet, LandingBuilding(m_nLandingBuilding, m_pPlaying->characterNumber));
        break;
    case T_FC_EVENT_WARP_SAME_FIELD_SERVER_DONE:
        // The city has loaded round the landed pilot: it walks from its landing spot.
        if (m_pPlaying && m_bInCity && m_bWalkInCity) CCityAnswers::AppendWalkFromLandingSpot(packet);
        break;
    case T_FC_EVENT_ENTER_BUILDING_OK:
    {
        const auto building = reader.read<uint32_t>();
        if (reader.read<int32_t>() == 1 && reader.ok() && !m_Shops.AppendGoods(building, packet) &&
            !CCityAnswers::AppendGoods(building, packet))
            CItemShopAnswers::AppendGoods(building, packet);
        break;
    }
    case T_FC_SHOP_GET_SHOP_ITEM_LIST:
    {
        const auto building = reader.read<uint32_t>();
        if (!m_Shops.AppendGoods(building, packet) && !CCityAnswers::AppendGoods(building, packet))
            CItemShopAnswers::AppendGoods(building, packet);
        break;
    }
    case T_FC_SHOP_BUY_ITEM:
    case T_FC_SHOP_SELL_ITEM:
        if (m_pPlaying) m_ItemShops.OnMessage(type, reader, m_Warehouse.Inventory(), packet);
        break;
    case T_FC_STORE_GET_ITEM:
        if (m_pPlaying) m_Warehouse.OnGetItem(packet);
        break;
    case T_FC_STORE_MOVE_ITEM:
        if (m_pPlaying) m_Warehouse.OnMoveItem(reader, packet);
        break;
    case T_FC_CHARACTER_GAMEEND:
        m_World.Stop();
        if (SAMPLE_PILOT* pilot = m_pPlaying ? FindPilot(m_pPlaying->characterNumber) : nullptr)
        {
            pilot->loggedOutInCity = m_bInCity;
            AppendField(packet, T_FC_CHARACTER_GAMEEND_OK, Bytes(pilot->clientIndex));
        }
        m_pPlaying = nullptr;
        m_bInCity = false;
        break;
    case T_FC_CONNECT_ARENASERVER_LOGIN:
    {
        if (!m_pPlaying) break;
        CHARACTER_INFO record = Record(*m_pPlaying, kArenaClientIndex, kArenaMap);
        std::snprintf(record.CharacterName, sizeof(record.CharacterName), "%s\\Arena", m_pPlaying->name.c_str());
        AppendField(packet, T_FC_CONNECT_ARENASERVER_LOGIN_OK, Bytes(record));
        break;
    }
    case T_FC_CONNECT_ARENASERVER_TO_IMSERVER:
        // The arena's IM server confirms on the client's newest IM connection, the arena one.
        to = ServerChannel::IM;
        AppendIM(packet, T_IC_CONNECT_FM_TO_IM_OK);
        break;
    case T_FC_ARENA_ENTER_ROOM_WARP:
    {
        if (!m_pPlaying) break;
        CHARACTER_INFO record = Record(*m_pPlaying, kArenaClientIndex, kArenaMap);
        std::snprintf(record.CharacterName, sizeof(record.CharacterName), "%s\\Arena", m_pPlaying->name.c_str());
        orv::ByteWriter body;
        body.write(uint16_t{0}).pad(6).write(record);
        body.writeBytes(TitleNames().data(), TitleNames().size());
        AppendField(packet, T_FC_ARENA_POSSIBLE_GAMESTART, body.release());
        break;
    }
    case T_FC_ARENA_CHARACTER_GAMESTART:
        AppendStartReplies(packet, true);
        break;
    case T_FC_CHARACTER_READY_GAMESTART_FROM_ARENA_TO_MAINSERVER:
    {
        if (!m_pPlaying) break;
        CHARACTER_INFO record = Record(*m_pPlaying, m_pPlaying->clientIndex, m_pPlaying->mapIndex);
        record.CumulativeWarPoint = 5;
        orv::ByteWriter body;
        body.write(uint16_t{0}).write(uint8_t{0}).pad(1).write(uint32_t{0}).write(record);
        body.writeBytes(TitleNames().data(), TitleNames().size());
        body.write(uint8_t{0});
        AppendField(packet, T_FC_CHARACTER_READY_GAMESTART_FROM_ARENA_TO_MAINSERVER_OK, body.release());
        break;
    }
    case T_FC_CHARACTER_GAMESTART_FROM_ARENA_TO_MAINSERVER:
        AppendStartReplies(packet, false);
        break;
    default:
        if (m_SecondaryPassword.OnMessage(type, reader, packet)) break;
        // Marks are asked for by number, with or without a pilot in the game.
        if (m_GuildMarks.OnMessage(type, reader, packet)) break;
        if (m_pPlaying)
        {
            std::vector<SAMPLE_ITEM>& inventory = m_Warehouse.Inventory();
            if (m_Trade.OnMessage(type, reader, m_pPlaying->characterNumber, inventory, packet) ||
                m_Lab.OnMessage(type, reader, inventory, packet) || m_Consign.OnMessage(type, reader, inventory, packet) ||
                m_Shops.OnMessage(type, reader, inventory, packet) || m_Bazaar.OnMessage(type, reader, inventory, packet) ||
                m_Nation.OnMessage(type, reader, m_pPlaying->name, packet) ||
                m_City.OnMessage(type, reader, kArenaClientIndex, packet))
                break;
        }
        if (m_pPlaying) m_Community.OnMessage(type, reader, m_pPlaying->name, m_pPlaying->characterNumber, packet);
        break;
    }
    if (packet.empty()) return {};
    return {{to, std::move(packet)}};
}

void CLoginFlow::OnCreate(orv::ByteReader& reader, std::vector<uint8_t>& packet)
{
    reader.skip(4);
    const std::string name(reader.readFixedString(20));
    const uint16_t unitKind = reader.read<uint16_t>();
    reader.skip(17); // the race, the choice and the stats: the face follows
    const uint8_t face = reader.read<uint8_t>();
    if (!reader.ok() || name.empty() || m_Pilots.size() >= kSlotCount) return;
    for (const SAMPLE_PILOT& pilot : m_Pilots)
        if (strcasecmp(pilot.name.c_str(), name.c_str()) == 0)
        {
            orv::ByteWriter error;
            error.write(T_FC_CHARACTER_CREATE).write(ERR_COMMON_CHARACTER_ALREADY_EXISTS).pad(16);
            AppendField(packet, T_ERROR, error.release());
            return;
        }
    const uint16_t clientIndex = static_cast<uint16_t>(0x0200 + m_nNextCharacterNumber - kFirstNewCharacterNumber);
    m_Pilots.push_back({name, m_nNextCharacterNumber++, clientIndex, kTutorialMap, unitKind, 1, face});
    const SAMPLE_PILOT& pilot = m_Pilots.back();
    AppendField(packet, T_FC_CHARACTER_CREATE_OK, Bytes(Record(pilot, pilot.clientIndex, pilot.mapIndex)));
}

void CLoginFlow::OnDelete(orv::ByteReader& reader, std::vector<uint8_t>& packet)
{
    reader.skip(4);
    const uint32_t characterNumber = reader.read<uint32_t>();
    for (auto pilot = m_Pilots.begin(); pilot != m_Pilots.end(); ++pilot)
        if (pilot->characterNumber == characterNumber)
        {
            m_Pilots.erase(pilot);
            m_pPlaying = nullptr;
            AppendField(packet, T_FC_CHARACTER_DELETE_OK);
            return;
        }
}
