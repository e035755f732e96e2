// The outpost war and city war notices: the outposts' states for the status window, the
// announcements, the city-war state of the own craft and the city-war management page.
#include "handlers/OutpostWarHandlers.h"

#include "core/FormatText.h"
#include "data/InfoCache.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "handlers/HandlerGroup.h"
#include "handlers/HandlerWindows.h"
#include "handlers/Reports.h"
#include "handlers/WarHandlerHelpers.h"
#include "interface/Interface.h"
#include "net/CharacterInfo.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "world/AttackCountdown.h"
#include "world/MyGear.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <algorithm>
#include <vector>

namespace
{
// Reads the outpost war and city war messages and spreads each to the system lines, the outpost
// status window, the operator window, the own craft or the city's page. An outpost handler pairs
// its announcement with a state for the status window, so the sequence of messages moves an
// outpost from gate soon through running and setting up to taken or ended. The city war handlers
// touch craft only when the own craft is on the war's map. Windows are looked up at each use and
// may be absent; the text lines do not depend on them.
constexpr size_t kCityWarGuildNameWidth = 30;
// The head of a record takes 1 + 1 + 2 + 4 = 8 bytes, and its two times take 8 bytes each, which
// makes 24. It must change together with the reads in FieldSocketOutpostWarInfo, as the size check
// there relies on it.
constexpr size_t kOutpostWarRecordSize = 24;
constexpr size_t kNextWarTimeSize = 8;
constexpr uint32_t kMaxNextWarTimes = 64; // the proposal lists a few times of day
constexpr uint16_t kNextWarYear = 2007;
constexpr size_t kCityGreetingWidth = 100;
// Used for the announced text only; the status window gets the real start and end from the
// message.
constexpr int kSetupMinutes = 5;

// The numbers go to the status window as plain ints, so they must stay equal to the ones it
// expects.
enum OutpostState
{
    OUTPOST_GATE_SOON = 1,
    OUTPOST_WAR_RUNNING = 2,
    OUTPOST_WAR_ENDED = 3,
    OUTPOST_PROTECTOR_DESTROYED = 4,
    OUTPOST_SETTING_UP = 5,
    OUTPOST_UNIT_DESTROYED = 6,
    OUTPOST_TAKEN = 7,
};

// Null when there is no such window, so callers test the result before use.
IOutpostStatusWindow* OutpostStatus()
{
    return faces::Window<&IHudWindows::OutpostStatusWindow>();
}

void SetOutpostState(uint16_t map, int state)
{
    // The window takes the state first and the map second, the reverse of this helper. Both are
    // integers, so a swapped call would still compile.
    if (IOutpostStatusWindow* status = OutpostStatus()) status->SetOutpostState(state, map);
}

// The message of protector destroy, reset success and war end.
struct OUTPOST_GUILD_NOTICE
{
    uint8_t Influence = 0;
    uint16_t Map = 0;
    uint32_t Guild = 0;
    std::string GuildName;
};

// The skips step over padding: the influence is at byte 0, the map at 4, the guild at 8 and the
// name at 12. On false the notice may be partly filled, and the callers drop it.
bool ReadGuildNotice(MessageBody body, OUTPOST_GUILD_NOTICE& notice)
{
    orv::ByteReader reader(body);
    notice.Influence = reader.read<uint8_t>();
    reader.skip(3);
    notice.Map = reader.read<uint16_t>();
    reader.skip(2);
    notice.Guild = reader.read<uint32_t>();
    notice.GuildName = reader.readFixedString(war_handlers::GUILD_NAME_WIDTH);
    return reader.ok();
}

void ForwardToOperatorWindow(CInterface* ui, const std::string& text)
{
    if (ui) ui->ForwardToOperatorWindow(text.c_str());
}

// Used for the list of running wars, where the start message itself may have come before the
// client was listening. The map is named in the system line only; the operator window gets the
// text without it.
void AnnounceOutpostWarStart(CHandlerGroup& group, CInterface* ui, uint16_t map)
{
    AddSystemLine(group, orv::Format("\\r%s 战前基地战已开始。", war_handlers::MapName(map).c_str()).c_str(),
                  war_handlers::COLOR_WAR_RED);
    ForwardToOperatorWindow(ui, "\\r战前基地战已开始。");
}

// False as long as there is no own craft, so code behind this test may use g_pMyGear without a
// test of its own.
bool IsOnMap(uint16_t map) { return g_pMyGear && g_pMyGear->Pilot().MapIndex() == map; }

void SetFreeAttack(bool on)
{
    if (!g_pMyGear || !g_pMyGear->GetAttackCountdown()) return;
    if (on)
        g_pMyGear->GetAttackCountdown()->SetFreeAttack();
    else
        g_pMyGear->GetAttackCountdown()->ClearFreeAttack();
}

// The start, monster-dead and end messages share their head; their guild names differ in width.
struct CITY_WAR_NOTICE
{
    uint16_t Map = 0;
    // Zero means that the NPC side holds the city; the guild name is then not shown.
    uint32_t Occupied = 0;
    std::string GuildName;
};

// The reader belongs to the caller, who must test it afterwards, because this function returns a
// notice even for a short message. It is left right behind the name, so a caller can read on: with
// a width of 30 the name covers bytes 8 to 37, and the end message's next time starts at 38. A
// wrong width would shift that time.
CITY_WAR_NOTICE ReadCityWarNotice(orv::ByteReader& reader, size_t guildNameWidth)
{
    CITY_WAR_NOTICE notice;
    notice.Map = reader.read<uint16_t>();
    reader.skip(2);
    notice.Occupied = reader.read<uint32_t>();
    notice.GuildName = reader.readFixedString(guildNameWidth);
    return notice;
}

// The own craft on the war's map takes the war's state, and so do the other craft there.
void SetCityWarState(uint16_t map, uint8_t state)
{
    if (!IsOnMap(map)) return;
    // The callers pass 2 while the war runs and 0 when it has ended.
    g_pMyGear->SetCityWarState(state);
    if (g_pScene) g_pScene->SetAllOtherGearsFlag(state);
}

// The zero padding keeps the width constant: 5 March 2007, 9:07 gives "2007-03-05 09:07".
std::string DateText(const CDateTime& time)
{
    return orv::Format("%04d-%02d-%02d %02d:%02d", time.Year, time.Month, time.Day, time.Hour, time.Minute);
}
} // namespace

void COutpostWarHandlers::FieldSocketOutpostWarBefore(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto minutes = reader.read<uint8_t>();
    reader.skip(3);
    const auto map = reader.read<uint16_t>();
    if (!reader.ok()) return;
    AddSystemLine(
        *this,
        orv::Format("%s的传送门在%d分钟以后打开。", war_handlers::MapName(map).c_str(), minutes).c_str(),
        war_handlers::COLOR_WAR_RED);
    SetOutpostState(map, OUTPOST_GATE_SOON);
}

void COutpostWarHandlers::FieldSocketOutpostWarStart(MessageBody body)
{
    orv::ByteReader reader(body);
    // The first byte is not used. The influence is at byte 1, the map at 4, and the two times
    // start at 8 and 16.
    reader.skip(1);
    const auto influence = reader.read<uint8_t>();
    reader.skip(2);
    const auto map = reader.read<uint16_t>();
    reader.skip(2);
    const auto start = reader.read<CDateTime>();
    const auto close = reader.read<CDateTime>();
    if (!reader.ok()) return;
    AddSystemLine(*this, orv::Format("\\r%s 战前基地战已开始。", war_handlers::MapName(map).c_str()).c_str(),
                  war_handlers::COLOR_WAR_RED);
    // This call carries state, influence and times together, so no separate SetOutpostState is
    // needed. The last argument is the remaining reset time, which is 0 as no reset is under way
    // at the start.
    if (IOutpostStatusWindow* status = OutpostStatus())
        status->OnOutpostWarInfo(map, OUTPOST_WAR_RUNNING, influence, start, close, 0);
    ForwardToOperatorWindow(m_pInterface, "\\r战前基地战已开始。");
}

void COutpostWarHandlers::FieldSocketOutpostProtectorDestroy(MessageBody body)
{
    OUTPOST_GUILD_NOTICE notice;
    if (!ReadGuildNotice(body, notice)) return;
    const std::string map = war_handlers::MapName(notice.Map);
    AddSystemLine(*this, orv::Format("\\c[%s]\\c%s", map.c_str(), "\\y保护装置\\r已被破坏。").c_str(),
                  war_handlers::COLOR_WAR_YELLOW);
    // With no guild entitled to set up the central unit, the protector is summoned again and the
    // war goes on: the outpost returns to the running state, and the lines about the winning guild
    // are skipped.
    if (notice.Guild == 0)
    {
        SetOutpostState(notice.Map, OUTPOST_WAR_RUNNING);
        AddSystemLine(
            *this,
            orv::Format("\\c[%s]\\c%s", map.c_str(), "没有可以设置中央处理装置系统的军团，重新召唤保护装置。")
                .c_str(),
            war_handlers::COLOR_WAR_YELLOW);
        return;
    }
    SetOutpostState(notice.Map, OUTPOST_PROTECTOR_DESTROYED);
    // A null name means the influence has no nation to show; the line is then left out, while the
    // state set above stays.
    if (const char* nation = war_handlers::InfluenceNationName(notice.Influence))
        AddSystemLine(*this,
                      orv::Format("\\c%s\\y国家\\c%s\\y军团在 %s地区得到战前基地设置中央处理装置系统的权限。",
                                  nation, notice.GuildName.c_str(), map.c_str())
                          .c_str(),
                      war_handlers::COLOR_WAR_YELLOW);
    // A test for a common bit, not for equality: 2 and 6 match, 2 and 4 do not.
    if (war_handlers::OwnInfluence() & notice.Influence)
        AddSystemLine(*this, "按Alt + 左键设置中央处理装置的系统。", war_handlers::COLOR_WAR_YELLOW);
}

void COutpostWarHandlers::FieldSocketOutpostResetStartOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto influence = reader.read<uint8_t>();
    reader.skip(3);
    const auto map = reader.read<uint16_t>();
    reader.skip(2);
    const auto guild = reader.read<uint32_t>();
    // The name here is of the 30-byte kind, unlike in the other guild notices, and the times
    // follow without padding: name at 12, start at 42, end at 50.
    const std::string guildName = reader.readFixedString(kCityWarGuildNameWidth);
    const auto start = reader.read<CDateTime>();
    const auto end = reader.read<CDateTime>();
    if (!reader.ok()) return;
    SetOutpostState(map, OUTPOST_SETTING_UP);
    if (const char* nation = war_handlers::InfluenceNationName(influence))
        AddSystemLine(*this,
                      orv::Format("\\c%s\\y国家\\c%s\\y军团在%s地区开始设置战前基地的中央处理装置。", nation,
                                  guildName.c_str(), war_handlers::MapName(map).c_str())
                          .c_str(),
                      war_handlers::COLOR_WAR_YELLOW);
    const uint8_t own = war_handlers::OwnInfluence();
    // Clients whose own influence has bit 1 set skip this block: neither the influence in the
    // status window nor the personal hints are updated for them. The setup time and the reset
    // period below still apply to them.
    if (!(own & 1))
    {
        if (IOutpostStatusWindow* status = OutpostStatus()) status->SetInfluence(map, influence);
        if (!(own & influence))
            AddSystemLine(*this, "在系统设置完成之前消灭要破坏中央处理装置的敌人。",
                          war_handlers::COLOR_WAR_YELLOW);
        else if (const CHARACTER_INFO* character = war_handlers::OwnCharacter();
                 character->GuildUniqueNumber == guild && (character->Race & RACE_LEADERSHIP))
            AddSystemLine(*this, ".", war_handlers::COLOR_WAR_YELLOW);
    }
    AddSystemLine(*this, orv::Format("%d分钟后系统设置完毕", kSetupMinutes).c_str(), war_handlers::COLOR_WAR_RED);
    // Follows the state set above, so the window already shows the outpost as setting up when it
    // gets the period.
    if (IOutpostStatusWindow* status = OutpostStatus()) status->SetResetPeriod(map, start, end);
}

void COutpostWarHandlers::FieldSocketOutpostResetDestroy(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto map = reader.read<uint16_t>();
    if (!reader.ok()) return;
    AddSystemLine(*this, "中央处理装置已破坏，移动到相关势力城市", war_handlers::COLOR_WAR_RED);
    SetOutpostState(map, OUTPOST_UNIT_DESTROYED);
}

void COutpostWarHandlers::FieldSocketOutpostResetSuccess(MessageBody body)
{
    OUTPOST_GUILD_NOTICE notice;
    if (!ReadGuildNotice(body, notice)) return;
    AddSystemLine(*this, "系统设置完毕", war_handlers::COLOR_WAR_RED);
    if (const char* nation = war_handlers::InfluenceNationName(notice.Influence))
        AddSystemLine(*this,
                      orv::Format("\\c%s\\y国家 \\c%s\\y军团占领%s地区的战前基地", nation,
                                  notice.GuildName.c_str(), war_handlers::MapName(notice.Map).c_str())
                          .c_str(),
                      war_handlers::COLOR_WAR_RED);
    AddSystemLine(*this, "保护装置已生成", war_handlers::COLOR_WAR_YELLOW);
    // Taken is not yet the end of the war: the outpost stays in the status window until the end
    // message removes it.
    SetOutpostState(notice.Map, OUTPOST_TAKEN);
}

void COutpostWarHandlers::FieldSocketOutpostWarEnd(MessageBody body)
{
    OUTPOST_GUILD_NOTICE notice;
    if (!ReadGuildNotice(body, notice)) return;
    // The ended war leaves the status window.
    SetOutpostState(notice.Map, OUTPOST_WAR_ENDED);
    // Comes after the state change, which needs the outpost still listed in the window.
    if (IOutpostStatusWindow* status = OutpostStatus()) status->RemoveOutpost(notice.Map);
    const std::string map = war_handlers::MapName(notice.Map);
    // Built once, because the operator window and the system line show the same text.
    const std::string text = orv::Format("%s战前基地战已结束", map.c_str());
    ForwardToOperatorWindow(m_pInterface, text);
    AddSystemLine(*this, text.c_str(), war_handlers::COLOR_WAR_RED);
    if (const char* nation = war_handlers::InfluenceNationName(notice.Influence))
        AddSystemLine(*this,
                      orv::Format("\\c%s\\y国家\\c%s\\y军团在 %s战争胜利。", nation, notice.GuildName.c_str(),
                                  map.c_str())
                          .c_str(),
                      war_handlers::COLOR_WAR_RED);
}

void COutpostWarHandlers::FieldSocketOutpostNextwarInfoRequestOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto first = reader.read<uint32_t>();
    const auto second = reader.read<uint32_t>();
    const auto third = reader.read<uint32_t>();
    const auto count = reader.read<uint32_t>();
    // The count comes from the message and sizes the vector below, so it is bounded before
    // anything is allocated. It must pass both tests: at most 64 times, and enough bytes left for
    // them. Three times, for example, need 24 bytes behind the 16-byte head.
    if (!reader.ok() || count > kMaxNextWarTimes || !reader.needRecords(count, kNextWarTimeSize))
    {
        DbgOut("T_FC_OUTPOST_NEXTWAR_INFO_REQUEST_OK of %zu bytes dropped: %u times do not fit\n", body.size(), count);
        return;
    }
    // The window depends on whether the player is served by a nation's building or an outpost's.
    // If it is gone by now, the answer is dropped, as nothing here keeps it.
    INationWindow* building = handler_windows::NationWindow(war_handlers::NationOrOutpostKind());
    if (!building) return;
    std::vector<CDateTime> times(count);
    for (CDateTime& time : times)
    {
        // Each time is read whole, so the reader moves on by 8 bytes, and then its date is
        // replaced: 2009-05-31 20:30 becomes 2007-01-01 20:30. With one common date the proposals
        // differ only in their time of day.
        time = reader.read<CDateTime>();
        // Only the time of day is proposed.
        time.Year = kNextWarYear;
        time.Month = 1;
        time.Day = 1;
    }
    building->SetOutpostNextWarInfo(first, second, third, times);
}

void COutpostWarHandlers::FieldSocketOutpostNextwarSetTimeOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto map = reader.read<uint16_t>();
    reader.skip(2);
    const auto month = reader.read<uint8_t>();
    const auto day = reader.read<uint8_t>();
    const auto hour = reader.read<uint8_t>();
    const auto minute = reader.read<uint8_t>();
    if (!reader.ok()) return;
    std::string date;
    // Writes the month and day into the string passed in; the hour and minute are added by the
    // format below.
    FormatMonthDay(month, day, date, FALSE);
    AddSystemLine(*this,
                  orv::Format("\\c%s\\c\\y战前基地战开始时间设定为\\y\\c%s %02d:%02d\\c\\y \\y",
                              war_handlers::MapName(map).c_str(), date.c_str(), hour, minute)
                      .c_str(),
                  war_handlers::COLOR_WAR_YELLOW);
}

void COutpostWarHandlers::FieldSocketOutpostWarInfo(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto count = reader.read<uint32_t>();
    // The fit is tested once for the whole list, so the loop reads its records without further
    // checks. A list that is too short is dropped as a whole and no outpost is updated.
    if (!reader.needRecords(count, kOutpostWarRecordSize))
    {
        DbgOut("T_FC_OUTPOST_WAR_INFO of %zu bytes dropped: %u records do not fit\n", body.size(), count);
        return;
    }
    bool warRunning = false;
    uint16_t runningMap = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const auto flags = reader.read<uint8_t>();
        const auto influence = reader.read<uint8_t>();
        const auto map = reader.read<uint16_t>();
        const auto resetRemaining = reader.read<int32_t>();
        const auto start = reader.read<CDateTime>();
        const auto close = reader.read<CDateTime>();
        // Only bit 2 decides: flags 2 and 3 mean setting up, flags 0 and 1 a running war. The
        // other states of the enum do not come from this list; their own messages set them.
        const int state = (flags & 2) ? OUTPOST_SETTING_UP : OUTPOST_WAR_RUNNING;
        // Without the window the loop still goes on, since the announcement after it depends on
        // the records too.
        if (IOutpostStatusWindow* status = OutpostStatus())
            status->OnOutpostWarInfo(map, state, influence, start, close, resetRemaining);
        if (state == OUTPOST_WAR_RUNNING)
        {
            // A later record overwrites an earlier one, so the list leads to one announcement at
            // most. With wars running on maps 5 and 9, in that order, 9 is named. An outpost that
            // is setting up does not count.
            warRunning = true;
            runningMap = map;
        }
    }
    // The test covers the operator window too: without a message list neither place gets the
    // announcement.
    if (warRunning && m_pMessageList) AnnounceOutpostWarStart(*this, m_pInterface, runningMap);
}

void COutpostWarHandlers::FieldSocketCitywarStartWar(MessageBody body)
{
    orv::ByteReader reader(body);
    const CITY_WAR_NOTICE war = ReadCityWarNotice(reader, kCityWarGuildNameWidth);
    if (!reader.ok()) return;
    const std::string city = war_handlers::MapName(war.Map);
    AddSystemLine(*this, orv::Format("\"%s\" 城市占领战已开始", city.c_str()).c_str(),
                  war_handlers::COLOR_WAR_RESULT);
    // The formatted string is a temporary that lives until the end of this whole call, so its
    // pointer stays valid while the line is added. Storing the pointer in a variable first would
    // leave it dangling.
    AddSystemLine(*this,
                  war.Occupied ? orv::Format("目前%s军团被占领", war.GuildName.c_str()).c_str()
                               : "目前NPC被占领",
                  war_handlers::COLOR_WAR_RESULT);
    AddSystemLine(*this, orv::Format("\"%s\" 地图的所有玩家(占领的军团除外)", city.c_str()).c_str(),
                  war_handlers::COLOR_WAR_RESULT);
    AddSystemLine(*this, "传送到城市", war_handlers::COLOR_WAR_RESULT);
    // Free attack is for the own craft on the war's map only. A player who is elsewhere sees the
    // lines but keeps the normal attack rules.
    if (IsOnMap(war.Map)) SetFreeAttack(true);
    SetCityWarState(war.Map, 2);
}

// The war goes on after this message: it names the holder of the city at this point and sets the
// running state again, but leaves free attack as the start message set it.
void COutpostWarHandlers::FieldSocketCitywarMonsterDead(MessageBody body)
{
    orv::ByteReader reader(body);
    // The name has the width of the outpost notices here, not the 30 bytes of the start and end
    // messages.
    const CITY_WAR_NOTICE war = ReadCityWarNotice(reader, war_handlers::GUILD_NAME_WIDTH);
    if (!reader.ok()) return;
    const std::string city = war_handlers::MapName(war.Map);
    AddSystemLine(*this,
                  (war.Occupied
                       ? orv::Format("\"%s\"军团目前占领 \"%s\"", war.GuildName.c_str(), city.c_str())
                       : orv::Format("\"NPC\"目前占领 \"%s\"", city.c_str()))
                      .c_str(),
                  war_handlers::COLOR_WAR_RESULT);
    SetCityWarState(war.Map, 2);
}

void COutpostWarHandlers::FieldSocketCitywarEndWar(MessageBody body)
{
    orv::ByteReader reader(body);
    const CITY_WAR_NOTICE war = ReadCityWarNotice(reader, kCityWarGuildNameWidth);
    const auto nextWar = reader.read<CDateTime>();
    if (!reader.ok()) return;
    const std::string city = war_handlers::MapName(war.Map);
    // The message carries only the beginning of the next war. The end is worked out on a copy with
    // a fixed span, so that nextWar still gives the left side of the range printed below.
    CDateTime nextWarEnd = nextWar;
    nextWarEnd.AddSpan(0, 0, 0, 4, 0, 0);
    AddSystemLine(*this, orv::Format("\"%s\"城市占领战已结束", city.c_str()).c_str(),
                  war_handlers::COLOR_WAR_RESULT);
    AddSystemLine(*this,
                  (war.Occupied ? orv::Format("\"%s\"军团\"%s\"已占领", war.GuildName.c_str(), city.c_str())
                                : orv::Format("\"NPC\"被\"%s\"占领", city.c_str()))
                      .c_str(),
                  war_handlers::COLOR_WAR_RESULT);
    AddSystemLine(*this, orv::Format("下次\"%s\"城市占领战的预定时间是", city.c_str()).c_str(),
                  war_handlers::COLOR_WAR_RESULT);
    AddSystemLine(
        *this, orv::Format("%s ~ %s进行 ", DateText(nextWar).c_str(), DateText(nextWarEnd).c_str()).c_str(),
        war_handlers::COLOR_WAR_RESULT);
    AddSystemLine(*this, "根据占领军团长时间会变更", war_handlers::COLOR_WAR_RESULT);
    // Takes back what the start message switched on. Both calls depend on the map the craft is on
    // now, not on where it was when the war began.
    if (IsOnMap(war.Map)) SetFreeAttack(false);
    SetCityWarState(war.Map, 0);
}

void COutpostWarHandlers::FieldSocketCitywarGetOccupyinfoOK(MessageBody body)
{
    orv::ByteReader reader(body);
    // The first eight bytes are not used by the page.
    reader.skip(8);
    const auto guild = reader.read<uint32_t>();
    const std::string guildName = reader.readFixedString(war_handlers::GUILD_NAME_WIDTH);
    const auto master = reader.read<uint32_t>();
    const auto taxRate = reader.read<float>();
    const auto defenceLimit = reader.read<CDateTime>();
    const auto shown = reader.read<CDateTime>();
    const auto defences = reader.read<uint32_t>();
    const auto collected = reader.read<uint32_t>();
    const std::string greeting = reader.readFixedString(kCityGreetingWidth);
    if (!reader.ok()) return;
    ICityWindow* city = faces::Window<&ICityWindows::CityWindow>();
    ICityWarManageWindow* window = city ? city->GetCityWarWindow() : nullptr;
    // The page lives in the city window, so nothing is built without it. The message has been read
    // completely by then, and an answer that comes after the window has gone has no effect.
    if (!window) return;
    CITYWAR_OCCUPY_INFO page;
    page.EarliestDefence = defenceLimit;
    // Without an occupying guild the page keeps its default guild, name and owner, and the city's
    // text is not replaced. The lines below are filled in either way.
    if (guild != 0)
    {
        page.Guild = guild;
        page.GuildName = guildName;
        page.Owner = master;
        city->SetCityWarText(orv::Format("\\g[%s]\\g%s", guildName.c_str(), greeting.c_str()).c_str());
    }
    // The lines are added in a fixed order and number, seven in all: heading, tax rate, time,
    // shops, defences, collected amount and greeting. A case with nothing to show still adds its
    // line, so the later ones keep their places.
    page.Values.push_back("\\g   *设置未输入时初始值*");
    // The cast cuts the fraction off and does not round: 7.9 is shown as 7%.
    page.Values.push_back(orv::Format("[设置税率%d%%]", static_cast<int>(taxRate)));
    page.Values.push_back(
        orv::Format("[%d年%d月%d日%d时%d分]", shown.Year, shown.Month, shown.Day, shown.Hour, shown.Minute));
    std::vector<const BUILDINGNPC_INFO*> buildings;
    // Collects the buildings of the map the player is on. Without the cache the list stays empty,
    // and the page then reports no occupied shops.
    if (g_pInfoCache) g_pInfoCache->CollectBuildingNpcsOfMap(war_handlers::OwnMapIndex(), buildings);
    // The shops fall to the occupier in the order of the defences they need.
    std::stable_sort(buildings.begin(), buildings.end(), [](const BUILDINGNPC_INFO* a, const BUILDINGNPC_INFO* b)
                     { return a->Value1096 < b->Value1096; });
    for (const BUILDINGNPC_INFO* building : buildings)
    {
        // The limit itself counts as reached: with 3 defences, shops that need 1 and 3 are
        // occupied and one that needs 5 is free. The cast to a wider signed type keeps the
        // unsigned count from affecting the comparison's sign.
        const bool occupied = building->Value1096 <= static_cast<int64_t>(defences);
        // Each shop's own map (its building map number), as the page keeps city map numbers and
        // its popup names a map per entry: the building number would name no map, and the map the
        // shops stand in would name the own city for every entry.
        (occupied ? page.OccupiedCities : page.FreeCities).push_back(building->BuildingMapNum);
    }
    // Must stay behind the loop, which fills the list that is counted here.
    page.Values.push_back(page.OccupiedCities.empty()
                              ? std::string("[没有占领的商店]")
                              : orv::Format("%d个商店被占领", static_cast<int>(page.OccupiedCities.size())));
    page.Values.push_back(orv::Format("%d次防守成功", defences));
    page.Values.push_back(orv::Format("[目前 \\r%d\\r(SPI)].", collected));
    page.Values.push_back(greeting);
    // The page is handed over in one piece after it is complete, so the window does not see a
    // half-filled one.
    window->SetOccupyInfo(page);
}

void COutpostWarHandlers::FieldSocketCitywarBringSumoftexOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto amount = reader.read<uint32_t>();
    if (!reader.ok()) return;
    // Only reports the amount; no balance is changed here.
    AddSystemLine(*this, orv::Format("%d(SPI)已拿回.", amount).c_str(), war_handlers::COLOR_WAR_RESULT);
}
