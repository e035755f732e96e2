// The nation war notices: invasions, warships summoned and sunk, strategic points, the war sign
// board, the recovery bonus and the guilds' contributions.
#include "handlers/NationWarHandlers.h"
#include "interface/Interface.h"

#include "core/ColorText.h"
#include "core/FormatText.h"
#include "data/InfoRecords.h"
#include "engine/SoundManager.h"
#include "handlers/ChatHandlers.h"
#include "handlers/HandlerGroup.h"
#include "handlers/HandlerWindows.h"
#include "handlers/Reports.h"
#include "handlers/ServerHandlers.h"
#include "handlers/WarHandlerHelpers.h"
#include "net/CharacterInfo.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"

#include <algorithm>
#include <cstring>

namespace
{
// A record is 16 leading bytes and 64 bytes of text: 16 + 64 = 80. The three sizes must change
// together.
constexpr size_t kSignBoardRecordSize = 80;
constexpr size_t kSignBoardTextOffset = 16;
constexpr size_t kSignBoardTextWidth = 64;
constexpr int kWarshipPoints = 1000;
constexpr int kStrategicPointPoints = 500;
constexpr int kBgmMothershipCountdown = 18;
constexpr int kBgmMothershipAppears = 19;

// Pilots of no nation have no board.
IWarSignBoard* UsableSignBoard()
{
    IWarSignBoard* board = faces::Window<&IWarWindows::WarSignBoard>();
    // An influence with bit 0 set gets no board: 1 & 1 is 1 and gives null, 2 & 1 is 0 and gives
    // the window. Null also comes back when the window does not exist, so callers need just one
    // check.
    return board && !(war_handlers::OwnInfluence() & 1) ? board : nullptr;
}

bool IsWarInfoShown()
{
    const IWarWindows* war = faces::War();
    return war && war->IsWarInfoVisible();
}

// One 80-byte record of the board, its text filtered before the board keeps it.
void InsertSignBoardRecord(CHandlerGroup& group, IWarSignBoard& board, std::span<const uint8_t> record)
{
    // Anything shorter than a full record is ignored; extra bytes behind the 80 are not copied.
    if (record.size() < kSignBoardRecordSize) return;
    // The message body is read-only, so the filter works on a copy.
    std::vector<uint8_t> filtered(record.begin(), record.begin() + kSignBoardRecordSize);
    // One byte longer than the field and zeroed, so the text is terminated even when all 64 bytes
    // are used. The filter changes it in place, and only the 64 field bytes are copied back.
    char text[kSignBoardTextWidth + 1] = {};
    std::memcpy(text, filtered.data() + kSignBoardTextOffset, kSignBoardTextWidth);
    int matchPos = 0, matchLength = 0;
    group.App().FilterChatText(text, matchPos, matchLength);
    std::memcpy(filtered.data() + kSignBoardTextOffset, text, kSignBoardTextWidth);
    board.InsertString(filtered);
}

// The warship is gone: the war information forgets it and the open nation building asks for its
// mothership results again.
void RemoveWarInfoMonster(CInterface* ui, uint8_t belligerence)
{
    if (IWarInfoWindow* info = faces::Window<&IWarWindows::WarInfoWindow>()) info->EndWar(belligerence);
    if (ui) ui->RefreshCityNpcWindow();
}

// The announcer counts the point down; it takes only a nation's map (influence number 1000 to 2999).
void ShowOperatorAnnouncement(CInterface* ui, const std::string& text, uint16_t map, const CDateTime& until)
{
    if (ui) ui->ShowOperatorAnnouncement(text.c_str(), map, war_handlers::MapInfluenceNumber(map), until);
}

// The format must hold exactly two %s, the nation first and the map second.
std::string StrategicPointText(const char* format, uint16_t map)
{
    return orv::Format(format, war_handlers::MapNationName(map), war_handlers::MapName(map).c_str());
}
} // namespace

void CNationWarHandlers::ReportWarContribution(const MONSTER_INFO* monster, const char* guildName)
{
    // A war object may fall without a guild to credit; an empty guild name then gives no notice at
    // all.
    if (!monster || !guildName || !guildName[0]) return;
    const std::string text = orv::Format("[战争情报] \\y%s\\y军团对破坏\\y%s\\y做出了最多的贡献.", guildName,
                                    war_handlers::MonsterName(*monster).c_str());
    // The same text goes out twice, once on the ticker and once as a system line.
    m_Handlers.Chat().AddTickerNotice(text.c_str(), 0);
    AddSystemLine(*this, text.c_str(), war_handlers::COLOR_WAR_YELLOW);
}

void CNationWarHandlers::FieldSocketWarNotifyInvasion(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto map = reader.read<uint16_t>();
    const auto value = reader.read<uint16_t>();
    if (!reader.ok()) return;
    AddSystemLine(*this,
                  orv::Format("%s[%d] %s", war_handlers::MapName(map).c_str(), value, "地区出现敌人").c_str(),
                  war_handlers::COLOR_WAR_YELLOW);
}

// Handles a sunk warship in order: the notice, the removal from the war information, the guild's
// credit and then the points. An unknown monster number ends it before any of these, with a
// diagnostic line.
void CNationWarHandlers::FieldSocketWarNotifyInfluenceMonsterDead(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto number = reader.read<uint32_t>();
    reader.skip(4);
    const std::string guild = reader.readFixedString(war_handlers::GUILD_NAME_WIDTH);
    if (!reader.ok()) return;
    const MONSTER_INFO* monster = war_handlers::FindMonster(number);
    if (!monster)
    {
        DbgOut("Monster Info Error : %d\n", number);
        return;
    }
    AddSystemLine(*this,
                  orv::Format("%s %s", war_handlers::MonsterName(*monster).c_str(), "战船沉没").c_str(),
                  war_handlers::COLOR_WAR_YELLOW);
    RemoveWarInfoMonster(m_pInterface, war_handlers::Belligerence(*monster));
    ReportWarContribution(monster, guild.c_str());
    // A warship destroyed in battle goes through the enemy rule, one that vanished by itself
    // through the owner rule, both with 1000 points.
    war_handlers::ApplyEnemyPointRule(*this, war_handlers::Belligerence(*monster), kWarshipPoints);
}

void CNationWarHandlers::FieldSocketWarNotifyInfluenceMonsterInvasion(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto number = reader.read<uint32_t>();
    if (!reader.ok()) return;
    if (const MONSTER_INFO* monster = war_handlers::FindMonster(number))
        AddSystemLine(*this, orv::Format("%s被攻击", war_handlers::MonsterName(*monster).c_str()).c_str(),
                      war_handlers::COLOR_WAR_YELLOW);
}

// Unlike the sinking, this shows no notice of its own and credits no guild; it clears the war
// information and applies the owner rule.
void CNationWarHandlers::FieldSocketWarNotifyInfluenceMonsterAutoDestroyed(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto number = reader.read<uint32_t>();
    if (!reader.ok()) return;
    const MONSTER_INFO* monster = war_handlers::FindMonster(number);
    if (!monster) return;
    RemoveWarInfoMonster(m_pInterface, war_handlers::Belligerence(*monster));
    war_handlers::ApplyOwnerPointRule(*this, war_handlers::Belligerence(*monster), kWarshipPoints);
}

// One message serves both the countdown and the arrival, told apart by the minutes. With 5 it
// prints the remaining time and plays track 18; with 0 it announces the warship, plays track 19
// and starts the war in the war information.
void CNationWarHandlers::FieldSocketWarBossMonsterSummonData(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto number = reader.read<uint32_t>();
    const auto minutes = reader.read<int32_t>();
    const auto value = reader.read<uint32_t>();
    const auto warTime = reader.read<CDateTime>();
    const auto level = reader.read<uint8_t>();
    const auto lastResult = reader.read<uint8_t>();
    if (!reader.ok()) return;
    const MONSTER_INFO* monster = war_handlers::FindMonster(number);
    if (!monster) return;
    const uint8_t belligerence = war_handlers::Belligerence(*monster);
    // Belligerence 10 is the first nation; every other value is shown as the second.
    const char* nation = belligerence == 10 ? war_handlers::FIRST_NATION : war_handlers::SECOND_NATION;
    const std::string name = war_handlers::MonsterName(*monster);
    if (minutes > 0)
    {
        AddSystemLine(*this,
                      orv::Format("%s的战船 %s离出航还剩%d分钟", nation, name.c_str(), minutes).c_str(),
                      war_handlers::COLOR_WAR_YELLOW);
        if (CSoundManager* sound = m_pSoundManager) sound->SelectBgm(kBgmMothershipCountdown);
    }
    else
    {
        AddSystemLine(*this, orv::Format("%s的战船%s出现", nation, name.c_str()).c_str(),
                      war_handlers::COLOR_WAR_YELLOW);
        if (CSoundManager* sound = m_pSoundManager) sound->SelectBgm(kBgmMothershipAppears);
    }
    if (minutes < 1)
    {
        // Results other than 1 and 2 add no line about the previous war.
        if (lastResult == 1)
            AddSystemLine(*this,
                          orv::Format("%s国家在上次国战中失败吸取经验将母舰的火力强化。", nation).c_str(),
                          war_handlers::COLOR_WAR_YELLOW);
        else if (lastResult == 2)
            AddSystemLine(*this, orv::Format("%s国家在上次国战中未完全修理母舰，母舰的战斗力下降。", nation).c_str(),
                          war_handlers::COLOR_WAR_YELLOW);
        if (IWarInfoWindow* info = faces::Window<&IWarWindows::WarInfoWindow>())
            info->StartWar(belligerence, warTime, static_cast<int32_t>(value), number);
    }
    // The level line is shown to privileged pilots alone, and during the countdown as well as at
    // the arrival.
    if (war_handlers::OwnRace() & RACE_PRIVILEGED)
        AddSystemLine(*this, orv::Format("MotherShip LV[%d] ", level).c_str(),
                      war_handlers::COLOR_WAR_YELLOW);
}

void CNationWarHandlers::FieldSocketWarJacoMonsterSummon(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto value = reader.read<uint32_t>();
    if (!reader.ok()) return;
    AddSystemLine(*this,
                  orv::Format("%s地区出现不明怪物.战争的气氛越来越微妙.",
                              value == 10 ? war_handlers::SECOND_NATION : war_handlers::FIRST_NATION)
                      .c_str(),
                  war_handlers::COLOR_WAR_YELLOW);
}

void CNationWarHandlers::FieldSocketWarStrategypointMonsterSummon(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto map = reader.read<uint16_t>();
    // The map takes 2 bytes and 42 are passed over, so the end time is read at offset 44.
    reader.skip(42);
    const auto until = reader.read<CDateTime>();
    if (!reader.ok()) return;
    // This message reaches the announcer only; the system line for a new strategic point comes
    // from FieldSocketWarMonsterCreated.
    ShowOperatorAnnouncement(m_pInterface, StrategicPointText("\\c%s方\\c %s地区生成战略点", map), map, until);
}

void CNationWarHandlers::FieldSocketWarSignBoardInsertString(MessageBody body)
{
    // The body is itself one record, without a count in front, so it goes to the same filtering
    // step as the records of the full list.
    if (IWarSignBoard* board = UsableSignBoard()) InsertSignBoardRecord(*this, *board, body);
}

void CNationWarHandlers::FieldSocketWarSignBoardDeleteString(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto key = reader.read<int32_t>();
    if (!reader.ok()) return;
    if (IWarSignBoard* board = UsableSignBoard()) board->DeleteString(key);
}

void CNationWarHandlers::FieldSocketWarReqSignBoardStringListOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto count = reader.read<uint32_t>();
    // The count comes from the message, so it is checked against the bytes left before anything is
    // inserted: 3 records need 4 + 3 * 80 = 244 bytes. A list that does not fit is dropped whole,
    // and the loop below can take its records without further checks.
    if (!reader.needRecords(count, kSignBoardRecordSize))
    {
        DbgOut("T_FC_WAR_REQ_SIGN_BOARD_STRING_LIST_OK of %zu bytes dropped: %u records do not fit\n", body.size(),
               count);
        return;
    }
    // Looked up after the size check, so a list that does not fit is logged even for a pilot
    // without a board.
    IWarSignBoard* board = UsableSignBoard();
    if (!board) return;
    for (uint32_t i = 0; i < count; ++i) InsertSignBoardRecord(*this, *board, reader.take(kSignBoardRecordSize));
}

void CNationWarHandlers::FieldSocketWarUpdateContributionPointOK(MessageBody body)
{
    // The board is handed exactly 8 bytes; a shorter body is ignored, since first(8) requires that
    // many.
    if (body.size() < 8) return;
    if (IWarSignBoard* board = UsableSignBoard()) board->UpdateContributionPoint(body.first(8));
}

void CNationWarHandlers::FieldSocketWarInfluenceData(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto mask = reader.read<uint8_t>();
    // The mask is byte 0 and the next 7 are passed over, which puts the rate at offset 8.
    reader.skip(7);
    const auto rate = reader.read<float>();
    // The mask selects the influences concerned. A pilot who shares no bit with it keeps the
    // current bonus.
    if (!reader.ok() || !(war_handlers::OwnInfluence() & mask)) return;
    // A rate of 0.1 stores {1, 0.1}; a rate of zero or below resets the bonus to its default,
    // which is how the bonus ends.
    if (WAR_WINDOWS_MODEL* war = handler_windows::WarModel())
        war->m_RecoveryBonus = rate > 0.0f ? INFLUENCE_RECOVERY_BONUS{1, rate} : INFLUENCE_RECOVERY_BONUS{};
}

void CNationWarHandlers::FieldSocketWarMonsterCreated(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    const auto map = reader.read<uint16_t>();
    reader.skip(2);
    const auto until = reader.read<CDateTime>();
    // A map that belongs to no nation gets neither the line nor the announcement.
    if (!reader.ok() || !war_handlers::MapNationBit(map)) return;
    const std::string text = StrategicPointText("\\c%s方\\c %s地区生成战略点", map);
    AddSystemLine(*this, text.c_str(), war_handlers::COLOR_WAR_YELLOW);
    // The system line is always added, but the announcer is left out while the war information is
    // visible.
    if (!IsWarInfoShown()) ShowOperatorAnnouncement(m_pInterface, text, map, until);
}

void CNationWarHandlers::FieldSocketWarMonsterAutoDestroyed(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto number = reader.read<uint32_t>();
    const auto map = reader.read<uint16_t>();
    if (!reader.ok() || !war_handlers::MapNationBit(map)) return;
    AddSystemLine(*this, StrategicPointText("\\c%s方\\c %s地区战略点已消失", map).c_str(),
                  war_handlers::COLOR_WAR_PINK);
    // The notice needs only the map, so it is shown even when the monster number is unknown; only
    // the points depend on the lookup.
    if (const MONSTER_INFO* monster = war_handlers::FindMonster(number))
        war_handlers::ApplyOwnerPointRule(*this, war_handlers::Belligerence(*monster), kStrategicPointPoints);
}

void CNationWarHandlers::FieldSocketWarMonsterDead(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto number = reader.read<uint32_t>();
    const auto map = reader.read<uint16_t>();
    // A failed read is turned into 0, the same value as a map of no nation, so one test below
    // covers both.
    const uint8_t nationBit = reader.ok() ? war_handlers::MapNationBit(map) : 0;
    if (!nationBit) return;
    AddSystemLine(*this, StrategicPointText("\\c%s方\\c %s地区爆发战略点", map).c_str(), war_handlers::COLOR_WAR_YELLOW);
    const bool warInfoShown = IsWarInfoShown();
    // The hint needs all three: the war information is visible, the pilot's influence shares no
    // bit with the map's nation, and the pilot has a leadership race.
    if (warInfoShown && !(war_handlers::OwnInfluence() & nationBit) && (war_handlers::OwnRace() & RACE_LEADERSHIP))
        AddSystemLine(*this, "按Alt + 左键可以激活复活点。", war_handlers::COLOR_WAR_PINK);
    if (const MONSTER_INFO* monster = war_handlers::FindMonster(number))
        war_handlers::ApplyEnemyPointRule(*this, war_handlers::Belligerence(*monster), kStrategicPointPoints);
    if (m_pInterface)
    {
        // The record of this map is removed before the window is updated, so the update no longer
        // finds it.
        m_pInterface->RemoveWarMonsterRecord(map);
        m_pInterface->UpdateCityNpcWindow();
    }
}

// Reads three ranked guilds, then makes two passes: the first looks for the own guild's reward,
// the second prints the ranking.
void CNationWarHandlers::FieldSocketWarBossContributionGuild(MessageBody body)
{
    struct ENTRY
    {
        uint8_t Rank;
        uint32_t Guild;
        std::string Name;
        uint32_t Reward;
    };
    orv::ByteReader reader(body);
    ENTRY entries[3];
    for (ENTRY& entry : entries)
    {
        entry.Rank = reader.read<uint8_t>();
        // The rank is one byte, and the 3 bytes behind it are passed over so that the guild number
        // is read at offset 4 of the entry.
        reader.skip(3);
        entry.Guild = reader.read<uint32_t>();
        entry.Name = reader.readFixedString(war_handlers::GUILD_NAME_WIDTH);
        entry.Reward = reader.read<uint32_t>();
    }
    const CHARACTER_INFO* own = war_handlers::OwnCharacter();
    // Pilots without a guild see none of the result, not even the ranking. The check also keeps
    // guild number 0 from matching an empty entry below.
    if (!reader.ok() || !m_pMessageList || !own || own->GuildUniqueNumber == 0) return;
    for (const ENTRY& entry : entries)
    {
        if (entry.Guild != own->GuildUniqueNumber || entry.Reward == 0) continue;
        // Grouped by threes: 1500000 becomes "1,500,000".
        const std::string reward = InsertThousandsSeparators(std::to_string(entry.Reward), 3, ',');
        AddSystemLine(*this,
                      orv::Format("\\y军团战争中贡献获得[%s]SPI，在军团仓库领取。", reward.c_str()).c_str(),
                      war_handlers::COLOR_WAR_RESULT);
        // At most one reward line is shown, even if the own guild stood in more than one entry.
        break;
    }
    AddSystemLine(*this, "\\y========国战结果========", war_handlers::COLOR_WAR_RESULT);
    for (const ENTRY& entry : entries)
    {
        // Rank 0 marks an unused entry, so fewer than three guilds give a shorter list.
        if (entry.Rank == 0) continue;
        // The winner's line differs from the others in its colour code; both formats take the rank
        // and then the name.
        const char* format = entry.Rank == 1 ? "\\c%d名军团: %s 军团" : "\\y%d名军团 : %s军团";
        AddSystemLine(*this, orv::Format(format, entry.Rank, entry.Name.c_str()).c_str(),
                      war_handlers::COLOR_WAR_RESULT);
    }
}
