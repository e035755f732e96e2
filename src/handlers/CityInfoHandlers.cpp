// The city's buildings, leaving the city, the leader election and the nation's war information
// pages of the nation and outpost buildings.
#include "handlers/CityInfoHandlers.h"

#include "core/FormatText.h"
#include "data/InfoCache.h"
#include "engine/EffectInstance.h"
#include "engine/SoundManager.h"
#include "faces/GameState.h"
#include "handlers/HandlerWindows.h"
#include "handlers/Reports.h"
#include "handlers/WarHandlerHelpers.h"
#include "interface/Interface.h"
#include "net/CharacterInfo.h"
#include "net/ErrorCodes.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "world/MyGear.h"
#include "world/MyGearCinema.h"

namespace
{
// Four bytes of number, one of kind and three skipped, as the loop in
// FieldSocketCityGetBuildingListOK reads them.
constexpr size_t kBuildingEntrySize = 8;
constexpr size_t kOutpostWarInfoSize = 68;
constexpr size_t kMsWarDisplaySize = 32;
// Must equal what one pass of the result loop consumes: 16 bytes of plain fields and skips plus
// two CDateTime values.
constexpr size_t kMsWarResultSize = 32;
// Counted in bytes; CutName shortens map and mothership names to this for the result rows.
constexpr size_t kShownNameWidth = 39;
constexpr size_t kCandidateSize = 68;
constexpr size_t kCandidateInfoSize = 580;
constexpr size_t kPollDatesSize = 40;
constexpr size_t kInfluenceWarInfoSize = 128;
constexpr size_t kElectionNameWidth = 20;
constexpr size_t kElectionGuildWidth = 32;
// The one building number that FieldSocketCityRequestEnterBuildingOK accepts outside the city
// state.
constexpr uint32_t kAnyBuilding = 9999;
constexpr uint32_t COLOR_PARTY_BATTLE = 0x82FF85;
constexpr int kLeaveCityCinema = 1000004;
// The own craft's city state: leaving by the sortie's warp (the event step a warp check set) or
// by the warp bought in the warp shop (its pending launch action).
constexpr int32_t kLeaveByWarp = 2;
constexpr int32_t kShopWarpLaunch = 3;
constexpr int kLeaveCitySound = 35;
constexpr int32_t kLeaveCityEffect = 1100014;
constexpr float kLeaveCityEffectPlace[3] = {2400.0f, 19.0f, 2400.0f};
constexpr uint64_t kLeaveCityEffectCondition = 4;
constexpr const char* kLeaderTitle = "元帅";

// The building window of that kind, null until the city made it.
INationWindow* BuildingWindow(int kind)
{
    return handler_windows::NationWindow(kind);
}

// The nation or outpost window of the open building, null for another building or none.
INationWindow* OpenNationWindow()
{
    const int kind = handler_windows::OpenBuildingKind();
    // Any other open building gives null, and the war result handlers then drop their rows instead
    // of filling a page that is not on screen.
    if (kind != CITY_BUILDING_NATION && kind != CITY_BUILDING_OUTPOST) return nullptr;
    return BuildingWindow(kind);
}

// A record the window reads itself, passed whole; a short one is dropped.
bool TakeRecord(MessageBody body, size_t size, std::span<const uint8_t>& out, const char* what)
{
    // Only a short body fails, leaving out untouched; a longer one passes and its extra bytes are
    // ignored.
    if (body.size() < size)
    {
        DbgOut("%s of %zu bytes dropped: short record\n", what, body.size());
        return false;
    }
    // A view into the message body, not a copy, so it is valid only as long as the body is.
    out = body.first(size);
    return true;
}

std::string CutName(const std::string& name) { return name.substr(0, std::min(name.size(), kShownNameWidth)); }

// A mothership's name as the result rows show it; empty for a monster without a record.
std::string WarshipName(uint32_t monster)
{
    const MONSTER_INFO* info = war_handlers::FindMonster(monster);
    return info ? CutName(war_handlers::MonsterName(*info)) : std::string();
}

// True when the own influence has bit 2 or bit 4 set; a value of 1 gives 1 & 6 = 0, so such a
// pilot gets no candidacy lines.
bool IsNationPilot()
{
    return (war_handlers::OwnInfluence() & (2 | 4)) != 0;
}

// A pending shop warp wins over the event step: with launch action 3 the result is 3 whatever the
// step is. Otherwise the step itself is returned, and 2 means the sortie's warp.
int32_t OwnCityState(const CMyGearCinema& cinema)
{
    return cinema.GetPendingLaunchAction() == kShopWarpLaunch ? kShopWarpLaunch : cinema.GetEventStep();
}

// Places the departure effect at a fixed point of the scene. Without an effect node nothing is
// created.
void AddLeaveCityEffect(CSceneNode* effects)
{
    if (!effects) return;
    auto* effect = new CEffectInstance(kLeaveCityEffect, kLeaveCityEffectPlace[0], kLeaveCityEffectPlace[1],
                                       kLeaveCityEffectPlace[2]);
    if (!effect->IsValid())
    {
        // An invalid effect was never added to the scene, so it is still owned here and has to be
        // deleted.
        delete effect;
        return;
    }
    effect->SetBodyCondition(kLeaveCityEffectCondition);
    effects->AddChild(effect);
}

// Files the image in the cache under the guild's number. Without a cache the mark is dropped, yet
// the callers still notify their window.
void StoreGuildMark(uint32_t guild, std::span<const uint8_t> image)
{
    if (g_pInfoCache)
        g_pInfoCache->PutGuildMark(guild, 0, image.data(), static_cast<uint32_t>(image.size()));
}
} // namespace

void CCityInfoHandlers::SendCityGetBuildingList(uint16_t mapIndex, uint16_t channelIndex)
{
    FieldRequests::Send(m_pFieldSocketManager, FieldRequests::CityGetBuildingList(mapIndex, channelIndex));
}

void CCityInfoHandlers::FieldSocketCityGetBuildingListOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto count = reader.read<uint32_t>();
    // The count comes from the message, so it is checked against the remaining bytes before the
    // loop; a list that does not fit is dropped whole and never half added.
    if (!reader.needRecords(count, kBuildingEntrySize))
    {
        DbgOut("T_FC_CITY_GET_BUILDING_LIST_OK of %zu bytes dropped: %u entries do not fit\n", body.size(), count);
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        CITY_BUILDING building;
        building.Number = reader.read<uint32_t>();
        building.Kind = reader.read<uint8_t>();
        reader.skip(3);
        // Each building goes both to the war windows' model and to the city window; either may be
        // missing without stopping the other.
        if (WAR_WINDOWS_MODEL* war = handler_windows::WarModel()) war->m_Buildings.push_back(building);
        if (ICityWindow* city = faces::Window<&ICityWindows::CityWindow>()) city->AddBuilding(building.Number, building.Kind);
    }
    WAR_WINDOWS_MODEL* war = handler_windows::WarModel();
    // The model takes the own level before UpdateNpcList runs, and only when the city window and
    // the own character both exist.
    if (war && g_pInterface && g_pInterface->GetCityWindow() && war_handlers::OwnCharacter())
        war->m_nNpcListLevel = war_handlers::OwnCharacter()->Level;
    // Called once after the loop, when all the buildings have been added.
    if (ICityWindow* city = faces::Window<&ICityWindows::CityWindow>()) city->UpdateNpcList();
}

void CCityInfoHandlers::FieldSocketCityRequestEnterBuildingOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto building = reader.read<uint32_t>();
    // The value is not used, but reading it makes ok() prove that eight bytes are there, which
    // body.first(8) below depends on. A 6-byte body stops at the check.
    reader.read<uint32_t>();
    if (!reader.ok()) return;
    // Outside the city only kAnyBuilding passes; an answer for a certain building that arrives
    // after leaving is ignored.
    if (m_App.GetGameState() != GAME_STATE_CITY && building != kAnyBuilding) return;
    if (IItemWindows* items = faces::Items()) items->RefreshEquipCache();
    if (ICityWindow* city = faces::Window<&ICityWindows::CityWindow>()) city->RequestShopItems(body.first(8));
}

// The answer to a warp check. A running party battle gives a message and any other error ends
// silently. On success the departure cinema is tried first, and the warp request is sent directly
// only when the cinema does not start.
void CCityInfoHandlers::FieldSocketCityCheckWarpStateOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto code = reader.read<uint16_t>();
    if (!reader.ok()) return;
    if (code == ERR_PROTOCOL_ALREADY_PARTY_BATTLE)
    {
        AddSystemLine(*this, "编队战没有结束,无法出击", COLOR_PARTY_BATTLE);
        return;
    }
    if (code != 0 || !g_pMyGear) return;
    CMyGearCinema& cinema = g_pMyGear->Cinema();
    // Any earlier warp cinema is dropped first, before a new one is started or the request goes
    // out.
    cinema.DropWarpCinema();
    // The state is tested first, so outside the city no cinema is started and control goes on to
    // the switch.
    if (m_App.GetGameState() == GAME_STATE_CITY && cinema.StartWarpCinema(kLeaveCityCinema, 1))
    {
        cinema.SetEventCinema(kLeaveCityCinema);
        m_App.InitViewObject(0, 2, 0);
        if (CSoundManager* sound = m_pSoundManager)
            sound->PlayEffectSound(kLeaveCitySound, g_pMyGear->GetPosition(), TRUE);
        g_pMyGear->ChangeBodyCondition(0, 0x800);
        g_pMyGear->SetUnitState(6);
        AddLeaveCityEffect(m_pWorldEffectNode);
        // With the cinema running, no warp request is sent from here; falling through to the
        // switch would send one at once.
        return;
    }
    // Chooses who sends the request: the city window for the sortie's warp, the shop window for a
    // bought one. Any other state sends nothing.
    switch (OwnCityState(cinema))
    {
    case kLeaveByWarp:
        if (ICityWindow* city = faces::Window<&ICityWindows::CityWindow>()) city->RequestWarp();
        break;
    case kShopWarpLaunch:
        if (IWarpShopWindow* warp = faces::Window<&IShopWindows::WarpShopWindow>()) warp->SendShopWarp();
        break;
    default:
        break;
    }
}

// Starts the candidate list: this header clears it, then each entry arrives in its own message,
// and the Done message closes it.
void CCityInfoHandlers::FieldSocketCityPollRequestLeaderCandidateListOKHeader(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto ownCandidacy = reader.read<uint32_t>();
    INationWindow* window = BuildingWindow(CITY_BUILDING_NATION);
    if (!reader.ok() || !window) return;
    // Requests stay disabled while the entries come in; the Done handler enables them again.
    SetRequestEnable(FALSE);
    window->ClearCandidateList();
    window->SetCandidateRegistered(ownCandidacy);
}

void CCityInfoHandlers::FieldSocketCityPollRequestLeaderCandidateListOK(MessageBody body)
{
    std::span<const uint8_t> record;
    INationWindow* window = BuildingWindow(CITY_BUILDING_NATION);
    // The window is tested first, so without one the record is not examined and no diagnostic is
    // written.
    if (window && TakeRecord(body, kCandidateSize, record, "T_FC_CITY_POLL_REQUEST_LEADER_CANDIDATE_LIST_OK"))
        window->AddCandidate(record);
}

void CCityInfoHandlers::FieldSocketCityPollRequestLeaderCandidateListOKDone()
{
    // Done before the window lookup, so requests become possible again even if the window has gone
    // in the meantime.
    SetRequestEnable(TRUE);
    if (INationWindow* window = BuildingWindow(CITY_BUILDING_NATION)) window->EndCandidateList();
}

void CCityInfoHandlers::FieldSocketCityPollRequestLeaderCandidateInfoOK(MessageBody body)
{
    std::span<const uint8_t> record;
    if (INationWindow* window = BuildingWindow(CITY_BUILDING_NATION);
        window && TakeRecord(body, kCandidateInfoSize, record, "T_FC_CITY_POLL_REQUEST_LEADER_CANDIDATE_INFO_OK"))
        window->SetCandidateInfo(record);
}

void CCityInfoHandlers::FieldSocketCityPollRequestLeaderCandidateInfoOKGuildmark(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto size = reader.read<uint32_t>();
    const auto guild = reader.read<uint32_t>();
    // The size comes from the message; if fewer bytes remain, ok() turns false and nothing is
    // stored.
    std::span<const uint8_t> image = reader.take(size);
    if (!reader.ok())
    {
        DbgOut("T_FC_CITY_POLL_REQUEST_LEADER_CANDIDATE_INFO_OK_GUILDMARK of %zu bytes dropped: mark does not fit\n",
               body.size());
        return;
    }
    // Stored before the window is told, because the window receives only the guild number and not
    // the image.
    StoreGuildMark(guild, image);
    if (INationWindow* window = BuildingWindow(CITY_BUILDING_NATION)) window->SetCandidateGuildMark(guild);
}

void CCityInfoHandlers::FieldSocketCityPollRegLeaderCandidateOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto value = reader.read<uint32_t>();
    // Pilots outside the two nations get neither the message nor the window update.
    if (!reader.ok() || !IsNationPilot()) return;
    AddSystemLine(*this, orv::Format("%s 申请竞选。", kLeaderTitle).c_str(), war_handlers::COLOR_WAR_YELLOW);
    // The system line above appears even when the nation window does not exist; only this update
    // depends on it.
    if (INationWindow* window = BuildingWindow(CITY_BUILDING_NATION)) window->OnCandidateRegistered(value);
}

void CCityInfoHandlers::FieldSocketCityPollDeleteLeaderCandidateOK()
{
    if (!IsNationPilot()) return;
    AddSystemLine(*this, orv::Format("%s退出竞选。", kLeaderTitle).c_str(), war_handlers::COLOR_WAR_YELLOW);
    if (INationWindow* window = BuildingWindow(CITY_BUILDING_NATION)) window->OnCandidateDeleted();
}

void CCityInfoHandlers::FieldSocketCityPollVoteOK()
{
    AddSystemLine(*this, "投票成功", war_handlers::COLOR_WAR_YELLOW);
}

void CCityInfoHandlers::FieldSocketCityPollRequestPollDateOK(MessageBody body)
{
    std::span<const uint8_t> dates;
    if (INationWindow* window = BuildingWindow(CITY_BUILDING_NATION);
        window && TakeRecord(body, kPollDatesSize, dates, "T_FC_CITY_POLL_REQUEST_POLL_DATE_OK"))
        window->SetPollDates(dates);
}

void CCityInfoHandlers::FieldSocketCityPollLeaderElectionInfo(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto candidate = reader.read<uint32_t>();
    const std::string name = reader.readFixedString(kElectionNameWidth);
    const std::string guild = reader.readFixedString(kElectionGuildWidth);
    const auto share = reader.read<uint32_t>();
    if (!reader.ok() || !g_pInterface) return;
    // Guild comes before name in the sentence although the body has them the other way round. The
    // doubled percent prints one sign, so a share of 45 reads 45%.
    const std::string result = orv::Format("\\y%d号%s军团的%s获得%d%%最高得票率。", candidate, guild.c_str(), name.c_str(), share);
    AddSystemLine(*this, "\\r投票结果。", war_handlers::COLOR_WAR_RED);
    AddSystemLine(*this, result.c_str(), war_handlers::COLOR_WAR_YELLOW);
    // The interface shows the same two lines that went to the system list.
    const std::string lines[] = {"\\r投票结果。", result};
    if (m_pInterface) m_pInterface->ShowElectionInfo(lines);
}

void CCityInfoHandlers::FieldSocketCityWarinfoInfluenceOK(MessageBody body)
{
    std::span<const uint8_t> record;
    // The window is chosen by NationOrOutpostKind and not by the open building, so the record is
    // stored even if another page is showing.
    if (INationWindow* window = BuildingWindow(war_handlers::NationOrOutpostKind());
        window && TakeRecord(body, kInfluenceWarInfoSize, record, "T_FC_CITY_WARINFO_INFLUENCE_OK"))
        window->SetInfluenceWarInfo(record);
}

void CCityInfoHandlers::FieldSocketCityWarinfoOutpostOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto count = reader.read<uint32_t>();
    // Three records need 3 * 68 = 204 bytes after the count. The check comes before the clear, so
    // a body that is too short leaves the old rows in place.
    if (!reader.needRecords(count, kOutpostWarInfoSize))
    {
        DbgOut("T_FC_CITY_WARINFO_OUTPOST_OK of %zu bytes dropped: %u records do not fit\n", body.size(), count);
        return;
    }
    INationWindow* window = BuildingWindow(war_handlers::NationOrOutpostKind());
    if (!window) return;
    // The message carries the whole list, so the rows are replaced and not added to.
    window->ClearOutpostWarInfo();
    for (uint32_t i = 0; i < count; ++i) window->AddOutpostWarInfo(reader.take(kOutpostWarInfoSize));
}

void CCityInfoHandlers::FieldSocketInfoGetGuildmarkOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto size = reader.read<uint32_t>();
    // The size is at offset 0, four skipped bytes at 4, the guild at 8 and the image from 12 on.
    reader.skip(4);
    const auto guild = reader.read<uint32_t>();
    std::span<const uint8_t> image = reader.take(size);
    if (!reader.ok())
    {
        DbgOut("T_FC_INFO_GET_GUILDMARK_OK of %zu bytes dropped: mark does not fit\n", body.size());
        return;
    }
    StoreGuildMark(guild, image);
    // Offset 8 with length 4 is the guild number as received. The refresh follows the store, so
    // the new mark is already in the cache.
    if (ICityWindow* city = faces::Window<&ICityWindows::CityWindow>())
        city->RefreshGuildMarks(body.subspan(8, 4));
}

void CCityInfoHandlers::FieldSocketInfoMswarinfoDisplay(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto count = reader.read<uint32_t>();
    if (!reader.needRecords(count, kMsWarDisplaySize))
    {
        DbgOut("T_FC_INFO_MSWARINFO_DISPLAY of %zu bytes dropped: %u entries do not fit\n", body.size(), count);
        return;
    }
    // The window is looked up once for all entries; without it they are read and dropped.
    IWarInfoWindow* war = faces::Window<&IWarWindows::WarInfoWindow>();
    for (uint32_t i = 0; i < count; ++i)
    {
        const auto record = reader.take(kMsWarDisplaySize);
        if (war) war->OnMsWarInfo(record);
    }
}

void CCityInfoHandlers::FieldSocketInfoMswarinfoDisplayOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto value = reader.read<uint16_t>();
    if (IWarInfoWindow* war = faces::Window<&IWarWindows::WarInfoWindow>(); war && reader.ok())
        war->OnDisplayOptionOK(value);
}

void CCityInfoHandlers::FieldSocketInfoMswarinfoResultOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto count = reader.read<uint32_t>();
    if (!reader.needRecords(count, kMsWarResultSize))
    {
        DbgOut("T_FC_INFO_MSWARINFO_RESULT_OK of %zu bytes dropped: %u records do not fit\n", body.size(), count);
        return;
    }
    // Results are for the page being looked at: if neither the nation nor the outpost building is
    // open, they are discarded.
    INationWindow* window = OpenNationWindow();
    if (!window) return;
    window->ClearMSWarResults();
    for (uint32_t i = 0; i < count; ++i)
    {
        // The fields must be read in exactly this order and with these skips, or every later
        // record of the list is misread.
        const auto attacker = reader.read<uint8_t>();
        reader.skip(3);
        const auto monster = reader.read<uint32_t>();
        const auto points = reader.read<int32_t>();
        const auto start = reader.read<CDateTime>();
        const auto end = reader.read<CDateTime>();
        const auto winner = reader.read<uint8_t>();
        reader.skip(3);
        // The winner is read last but passed second, straight after the attacker.
        window->AddMSWarResult(attacker, winner, WarshipName(monster).c_str(), points, start, end);
    }
    // The wars still running are not in the server's list: the war information adds them.
    const IWarInfoWindow* running = faces::Window<&IWarWindows::WarInfoWindow>();
    // Runs after the server's rows, so the running wars follow them in the window; without a war
    // information window nothing is added.
    for (int i = 0; running && i < running->GetWarCount(); ++i)
    {
        uint8_t nation = 0;
        CDateTime start;
        int32_t summon = 0;
        uint32_t monster = 0;
        running->GetWar(i, nation, start, summon, monster);
        // A nation of 10 becomes attacker value 4, any other becomes 2. Winner 0 and a default end
        // time stand for a war without a result, and the summon value takes the place of the
        // points.
        window->AddMSWarResult(nation == 10 ? 4 : 2, 0, WarshipName(monster).c_str(), summon, start, CDateTime());
    }
}

// Clears the rows before the results, which arrive one per message; the Done handler then adds the
// points still standing.
void CCityInfoHandlers::FieldSocketInfoSpwarinfoResultOKHeader()
{
    if (INationWindow* window = OpenNationWindow()) window->ClearSPWarResults();
}

void CCityInfoHandlers::FieldSocketInfoSpwarinfoResultOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto attacker = reader.read<uint8_t>();
    reader.skip(3);
    const auto map = reader.read<uint32_t>();
    const auto start = reader.read<CDateTime>();
    const auto end = reader.read<CDateTime>();
    const auto winner = reader.read<uint8_t>();
    reader.skip(3);
    INationWindow* window = OpenNationWindow();
    // One check after all the reads covers the record, so a short one adds no row.
    if (!reader.ok() || !window) return;
    // The map number is sent as 32 bits but looked up as 16, so only its low half counts.
    window->AddSPWarResult(attacker, winner, CutName(war_handlers::MapName(static_cast<uint16_t>(map))).c_str(), start,
                           end);
}

void CCityInfoHandlers::FieldSocketInfoSpwarinfoResultOKDone()
{
    INationWindow* window = OpenNationWindow();
    IOperatorWindow* announcer = faces::Window<&IMissionWindows::OperatorWindow>();
    // Both windows are needed: one supplies the points and the other shows them.
    if (!window || !announcer) return;
    // The strategic points still standing are not in the server's list: the announcer adds them.
    for (int i = 0; i < announcer->GetStrategicPointCount(); ++i)
    {
        uint16_t map = 0, territory = 0;
        CDateTime time;
        announcer->GetStrategicPoint(i, map, time, territory);
        // Territories 1000 to 1999 give value 4 and the rest 2, so 1500 gives 4 and 2000 gives 2.
        // As with running mothership wars, winner 0 and a default end time mark the row as
        // undecided.
        window->AddSPWarResult(territory >= 1000 && territory <= 1999 ? 4 : 2, 0, CutName(war_handlers::MapName(map)).c_str(),
                               time, CDateTime());
    }
}
