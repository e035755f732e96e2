// The mothership-war declarations: the schedule of both nations and the own nation's change, to
// the nation or outpost building, the war declaration window and the announcer.
#include "handlers/DeclarationHandlers.h"

#include "core/FormatText.h"
#include "handlers/HandlerWindows.h"
#include "handlers/Reports.h"
#include "handlers/WarHandlerHelpers.h"
#include "interface/Interface.h"
#include "net/CharacterInfo.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"

#include <cstring>
#include <tuple>

namespace
{
constexpr size_t kDeclarationRecordSize = 56;
constexpr uint16_t kDeclarationRaces = 0x190; // the leader, administrators and game masters
constexpr const char* kCannotWar = "\\y无法进行国战\\y";
constexpr const char* kDateLocked = "\\y无法修改日期。\\y";

struct DECLARATION
{
    uint8_t Influence = 0;
    uint8_t Value1 = 0;
    CDateTime Start, End, WarTime;
    uint8_t RemainingChanges = 0;
    uint32_t GiveUp = 0;
};

struct SCHEDULE_HEADER
{
    uint32_t Values[5] = {}; // at 4, 8, 12, 16 and 20
};

// The building and declaration windows an answer goes to; none when no building is open.
struct DECLARATION_WINDOWS
{
    bool bStop = true;
    INationWindow* pBuilding = nullptr;
    IWarDeclarationWindow* pDeclaration = nullptr;
};

DECLARATION_WINDOWS ChooseWindows()
{
    DECLARATION_WINDOWS windows;
    const int kind = handler_windows::OpenBuildingKind();
    if (kind < 0) return windows;
    windows.bStop = false;
    if (kind == CITY_BUILDING_NATION || kind == CITY_BUILDING_OUTPOST) windows.pBuilding = handler_windows::NationWindow(kind);
    if (war_handlers::OwnRace() & kDeclarationRaces)
        windows.pDeclaration = faces::Window<&IWarWindows::WarDeclarationWindow>();
    return windows;
}

bool ReadDeclaration(orv::ByteReader& reader, DECLARATION& record)
{
    record.Influence = reader.read<uint8_t>();
    record.Value1 = reader.read<uint8_t>();
    reader.skip(12);
    record.Start = reader.read<CDateTime>();
    record.End = reader.read<CDateTime>();
    record.WarTime = reader.read<CDateTime>();
    reader.skip(8);
    record.RemainingChanges = reader.read<uint8_t>();
    reader.skip(1);
    record.GiveUp = reader.read<uint32_t>();
    reader.skip(4);
    return reader.ok();
}

auto Fields(const CDateTime& time)
{
    return std::tuple(time.Year, time.Month, time.Day, time.Hour, time.Minute, time.Second);
}

bool IsCurrent(const DECLARATION& record, const CDateTime& now)
{
    return Fields(record.Start) <= Fields(now) && Fields(now) <= Fields(record.End);
}

void ApplyDeclaration(const SCHEDULE_HEADER& header, const DECLARATION& record, const DECLARATION* next, bool noWar)
{
    const DECLARATION_WINDOWS windows = ChooseWindows();
    if (windows.bStop) return;
    const bool own = record.Influence == war_handlers::OwnInfluence();
    if (INationWindow* building = windows.pBuilding)
    {
        // Times 0 and 1 are the own nation's this and next sortie, 2 and 3 the other's.
        const int current = own ? 0 : 2;
        if (!record.GiveUp) building->SetSortieTime(current, record.WarTime);
        if (next && !next->GiveUp) building->SetSortieTime(current + 1, next->WarTime);
        if (noWar) building->SetSortieText(current, kCannotWar);
    }
    if (!own || !windows.pDeclaration) return;
    // The declaration being made is the next record's; without a current period, the first one's.
    const DECLARATION& shown = noWar || !next ? record : *next;
    IWarDeclarationWindow& declaration = *windows.pDeclaration;
    if (!shown.GiveUp) declaration.SetDeclareTime(shown.WarTime);
    // The weekly war slot: its weekday, then its start and end times.
    CDateTime slotStart, slotEnd;
    std::memcpy(static_cast<void*>(&slotStart), &header.Values[1], sizeof(slotStart));
    std::memcpy(static_cast<void*>(&slotEnd), &header.Values[3], sizeof(slotEnd));
    declaration.SetWarPeriod(static_cast<uint8_t>(header.Values[0]), slotStart, slotEnd);
    declaration.SetDeclarationDates(shown.Start, shown.End);
    declaration.SetDeclarationState(noWar ? 0 : shown.RemainingChanges, shown.Value1, noWar ? 1 : 0);
}
} // namespace

void CDeclarationHandlers::FieldSocketInfoDeclarationMswarInfoOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto count = reader.read<uint32_t>();
    SCHEDULE_HEADER header;
    for (uint32_t& value : header.Values) value = reader.read<uint32_t>();
    if (!reader.needRecords(count, kDeclarationRecordSize))
    {
        DbgOut("T_FC_INFO_DECLARATION_MSWAR_INFO_OK of %zu bytes dropped: %u records do not fit\n", body.size(), count);
        return;
    }
    std::vector<DECLARATION> records(count);
    for (DECLARATION& record : records) ReadDeclaration(reader, record);
    CDateTime now;
    GetServerTime(now);
    bool anyCurrent = false;
    for (size_t i = 0; i < records.size(); ++i)
    {
        if (!IsCurrent(records[i], now)) continue;
        anyCurrent = true;
        ApplyDeclaration(header, records[i], i + 1 < records.size() ? &records[i + 1] : nullptr, false);
        // The last period of a nation's half: its next sortie can no longer be changed. Only the
        // nation window says so; the outpost window keeps the time.
        if (handler_windows::OpenBuildingKind() != CITY_BUILDING_NATION) continue;
        INationWindow* nation = ChooseWindows().pBuilding;
        if (!nation || (i + 1 != records.size() / 2 && i + 1 != records.size())) continue;
        // The next-sortie slot of the record's own nation, as its times were written above; the
        // half the record ends (first nation, second nation) names no nation of its own, and by it
        // a schedule that lists the other nation first would lock the wrong nation's date.
        nation->SetSortieText(records[i].Influence == war_handlers::OwnInfluence() ? 1 : 3, kDateLocked);
    }
    if (anyCurrent) return;
    // Neither nation is inside a declaration period: the first record of each half says so.
    for (size_t index : {size_t{0}, size_t{6}})
        if (index < records.size())
            ApplyDeclaration(header, records[index], index + 1 < records.size() ? &records[index + 1] : nullptr, true);
}

void CDeclarationHandlers::IMSocketInfoDeclarationMswarSetOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto influence = reader.read<uint8_t>();
    reader.skip(1);
    auto warTime = reader.read<CDateTime>();
    reader.skip(2);
    const auto giveUp = reader.read<uint32_t>();
    const auto remaining = reader.read<uint8_t>();
    if (!reader.ok()) return;
    if (war_handlers::OwnRace() & kDeclarationRaces)
        AddSystemLine(*this, orv::Format("\\y宣告信息已变更。剩余修改次数为%d次。\\y", remaining).c_str(),
                      war_handlers::COLOR_DECLARATION);
    const DECLARATION_WINDOWS windows = ChooseWindows();
    if (windows.bStop) return;
    if (giveUp) warTime.Year = 0;
    const bool own = influence == war_handlers::OwnInfluence();
    // The change is to the coming war: the next-sortie slot, as the nation window reads it.
    if (windows.pBuilding) windows.pBuilding->SetSortieTime(own ? 1 : 3, warTime);
    if (own && windows.pDeclaration)
    {
        windows.pDeclaration->SetDeclareTime(warTime);
        windows.pDeclaration->SetDeclarationState(remaining, windows.pDeclaration->GetSide(), 0);
    }
    if (m_pInterface) m_pInterface->ShowDeclarationNotice(warTime, giveUp, remaining);
    const uint8_t ownInfluence = war_handlers::OwnInfluence();
    if (ownInfluence & 1) return;
    const char* ownName = (ownInfluence & 4)   ? war_handlers::SECOND_NATION
                          : (ownInfluence & 2) ? war_handlers::FIRST_NATION
                                               : nullptr;
    if (!ownName) return;
    const char* otherName = (ownInfluence & 4) ? war_handlers::FIRST_NATION : war_handlers::SECOND_NATION;
    if (giveUp)
    {
        AddSystemLine(*this,
                      orv::Format("\\y%s国家\\y向 \\y%s国家\\y放弃宣告 (剩余修改次数为%d次)", ownName,
                                  otherName, remaining)
                          .c_str(),
                      war_handlers::COLOR_DECLARATION);
        return;
    }
    std::string date;
    FormatDate(warTime.Year, warTime.Month, warTime.Day, date, FALSE);
    AddSystemLine(*this,
                  orv::Format("\\y%s国家在\\y向\\y%s国家\\y在\\c%s %02d:%02d\\c发布宣告 (剩余修改次数为%d次)",
                              ownName, otherName, date.c_str(), warTime.Hour, warTime.Minute, remaining)
                      .c_str(),
                  war_handlers::COLOR_DECLARATION);
}
