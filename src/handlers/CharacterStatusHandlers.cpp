// The pilot's values as the field server changes them: gauges, level and experience, stats,
// nation, reputation, comments, war points, death and the observer mode of privileged accounts.
#include "handlers/CharacterStatusHandlers.h"

#include "faces/WorldServices.h"
#include "faces/UiServices.h"
#include "core/FormatText.h"
#include "core/GbkText.h"
#include "data/GameRuleTables.h"
#include "data/GameRules.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "data/QuestInfo.h"
#include "data/QuestManager.h"
#include "net/FieldRequests.h"
#include "world/Scene.h"
#include "engine/SoundManager.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/FieldUnits.h"
#include "handlers/GameStartHandlers.h"
#include "handlers/HandlerGroup.h"
#include "handlers/HandlerCommon.h"
#include "handlers/HandlerWindows.h"
#include "handlers/ItemHandlerHelpers.h"
#include "handlers/OwnGauges.h"
#include "handlers/Reports.h"
#include "handlers/ServerHandlers.h"
#include "handlers/VoiceHandlers.h"
#include "net/VoiceProtocol.h"
#include "net/FieldSocketManager.h"
#include "net/IMWinSocket.h"
#include "net/MessageTypes.h"
#include "platform/DebugOut.h"
#include "world/MyGear.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearInput.h"
#include "world/MyGearRevive.h"
#include "world/MyGearTargeting.h"
#include "world/OtherGear.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{
constexpr uint32_t kExperienceColour = 0x00FF00;
constexpr uint32_t kWarColour = 0x00FFFF;
constexpr int32_t kBonusStatSound = 38;
// Slots run from 0 to 9; FieldSocketCharacterObserverReg turns away any other number.
constexpr int kObserverSlots = 10;
// Two race bits joined in one mask: holding either of them is enough to enter the observer mode.
constexpr uint16_t kObserverRaces = 0x0080 | 0x0100;
// A bit to be tested with &, not a value to compare with, since the influence type is handled as a
// set of bits.
constexpr uint8_t kNoNation = 0x1;
constexpr int kHelmetPosition = 6;
constexpr int32_t kInventoryPosition = 9999;
// Bytes the comment takes in the message, with no room counted for a terminator. Buffers that need
// one add a byte.
constexpr size_t kCommentSize = 32;

struct LEVEL_HELP
{
    // Lowest level at which this entry applies; it stays in force until the next entry's level is
    // reached.
    int level; // the pointer of the highest entry not above the level
    int help;
};
// Must stay sorted by rising level, because the search keeps the last entry that fits. Level 3
// gives 17, level 6 gives 43 and level 10 gives 56.
constexpr LEVEL_HELP kLevelHelp[] = {{0, 17}, {5, 23}, {6, 43}, {7, 24}, {8, 40}, {9, 41}, {10, 56}};
// Above this level no pointer is shown at all, so it has to move together with the last entry of
// the table.
constexpr int kLastHelpLevel = 10;

// Zeroes the whole buffer first and then copies at most size - 1 bytes, so the result is
// terminated and no old text remains behind a shorter one. The size must be at least 1, or size -
// 1 wraps round.
void CopyBounded(char* out, size_t size, const std::string& text)
{
    std::memset(out, 0, size);
    std::memcpy(out, text.data(), std::min(text.size(), size - 1));
}

// Takes the difference between the new and the old count of bonus points. When points were spent
// the difference is negative and nothing is announced: 3 to 5 notifies 2, 5 to 4 notifies nothing.
void AnnounceBonusStat(int gained)
{
    if (gained <= 0) return;
    if (IHudWindows* main = faces::Hud()) main->NotifyBonusStat(gained);
}

// Another craft's nation against the own: the other-nation flag, its invisibility and the target.
void ApplyNationOf(COtherGear& gear, bool ownChanged)
{
    // The own nation is read from the pilot's record, so a caller that changes it has to store the
    // new value first. The own craft must exist here.
    const uint8_t own = g_pMyGear->Pilot().InfluenceType();
    gear.SetStateFlag(UNIT_FLAG_OTHER_NATION, IsInfluenceMatch(own, gear.m_Record.InfluenceType, 1) ? 0 : 1);
    if (gear.GetEquipmentEntry(EQ_INVISIBLE)) gear.BeginInvisibility();
    // The targeting is touched only when this very craft is the primary target; a change on some
    // other craft leaves the pilot's aim alone.
    if (!g_pMyGear->Targeting().GetPrimaryTarget().Is(&gear)) return;
    // A change of the own nation gives up the lock through Unlock, while a change of the other
    // craft only clears the primary target.
    if (ownChanged)
        g_pMyGear->Targeting().Unlock();
    else
        g_pMyGear->Targeting().GetPrimaryTarget().Clear();
}
} // namespace

// Carries both the record's four base values and the four current ones. As in the other handlers
// here, the fields are read first and BodyFits judges the reader afterwards, so nothing read may
// be used before that check has passed.
void CCharacterStatusHandlers::FieldSocketCharacterChangeHpdpspep(MessageBody body)
{
    orv::ByteReader reader(body);
    // The skips keep the later fields at their offsets: the four 16-bit values start at 2, the
    // floats stand at 12, 16 and 24, and the current SP at 20.
    reader.skip(2);
    const auto hp = reader.read<int16_t>();
    const auto dp = reader.read<int16_t>();
    const auto sp = reader.read<int16_t>();
    const auto ep = reader.read<int16_t>();
    reader.skip(2);
    const auto currentHp = reader.read<float>();
    const auto currentDp = reader.read<float>();
    const auto currentSp = reader.read<int16_t>();
    reader.skip(2);
    const auto currentEp = reader.read<float>();
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_CHANGE_HPDPSPEP") || !g_pMyGear) return;
    CHARACTER_INFO& own = g_pMyGear->Pilot().Record();
    // The base values are stored before the gauges are set, so whatever the setters look up in the
    // record is already the new state.
    own.HP = hp, own.DP = dp, own.SP = sp, own.EP = ep;
    // The gauges go by other names than the message: HP is the energy, DP the shield, SP the skill
    // points and EP the fuel.
    own_gauges::SetEnergy(*this, currentHp);
    own_gauges::SetShield(*this, currentDp);
    own_gauges::SetSkillPoints(*this, currentSp);
    own_gauges::SetFuel(*this, currentEp);
}

// Sets the four current values only; the record's HP, DP, SP and EP stay as they were. SP is a
// 16-bit number between floats, so two more bytes are skipped to reach EP at offset 16.
void CCharacterStatusHandlers::FieldSocketCharacterChangeCurrenthpdpspep(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    const auto hp = reader.read<float>();
    const auto dp = reader.read<float>();
    const auto sp = reader.read<int16_t>();
    reader.skip(2);
    const auto ep = reader.read<float>();
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_CHANGE_CURRENTHPDPSPEP")) return;
    own_gauges::SetEnergy(*this, hp);
    own_gauges::SetShield(*this, dp);
    own_gauges::SetSkillPoints(*this, sp);
    own_gauges::SetFuel(*this, ep);
}

void CCharacterStatusHandlers::FieldSocketCharacterChangeCurrenthp(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    const auto value = reader.read<float>();
    if (field_units::BodyFits(reader, "T_FC_CHARACTER_CHANGE_CURRENTHP")) own_gauges::SetEnergy(*this, value);
}

void CCharacterStatusHandlers::FieldSocketCharacterChangeCurrentdp(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    const auto value = reader.read<float>();
    if (field_units::BodyFits(reader, "T_FC_CHARACTER_CHANGE_CURRENTDP")) own_gauges::SetShield(*this, value);
}

void CCharacterStatusHandlers::FieldSocketCharacterChangeCurrentsp(MessageBody body)
{
    orv::ByteReader reader(body);
    // Only two bytes are skipped here, not four as in the HP, DP and EP messages, because this
    // value is 16 bits wide and stands at offset 2.
    reader.skip(2);
    const auto value = reader.read<int16_t>();
    if (field_units::BodyFits(reader, "T_FC_CHARACTER_CHANGE_CURRENTSP"))
        own_gauges::SetSkillPoints(*this, value);
}

void CCharacterStatusHandlers::FieldSocketCharacterChangeCurrentep(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    const auto value = reader.read<float>();
    if (field_units::BodyFits(reader, "T_FC_CHARACTER_CHANGE_CURRENTEP")) own_gauges::SetFuel(*this, value);
}

void CCharacterStatusHandlers::FieldSocketCharacterChangeStatus(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    const auto status = reader.read<uint8_t>();
    // The index test also stands in for a null check: the lines below use g_pMyGear directly and
    // rely on IsOwnIndex failing while there is no own craft.
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_CHANGE_STATUS") || !field_units::IsOwnIndex(index))
        return;
    g_pMyGear->Pilot().Record().Status = status;
    field_units::ShowStatusEffect(*g_pMyGear, g_pMyGear->Pilot().UnitKind());
}

// Handles the own craft and the others alike: a kind equal to the stored one ends the work early,
// so a repeated message does not start the effect again.
void CCharacterStatusHandlers::FieldSocketCharacterChangeUnitkind(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    const auto kind = reader.read<uint16_t>();
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_CHANGE_UNITKIND")) return;
    if (field_units::IsOwnIndex(index))
    {
        if (g_pMyGear->Pilot().UnitKind() == kind) return;
        g_pMyGear->Pilot().Record().UnitKind = kind;
        field_units::ShowStatusEffect(*g_pMyGear, kind);
        return;
    }
    COtherGear* gear = field_units::FindOtherGear(index);
    if (!gear || gear->m_Record.UnitKind == kind) return;
    gear->m_Record.UnitKind = kind;
    field_units::ShowStatusEffect(*gear, kind);
}

// Works in three parts: the quest check and the help window's update run whoever rose, while the
// record, the lists and the help pointer change only for the own index. For another craft only the
// effect is shown.
void CCharacterStatusHandlers::FieldSocketCharacterChangeLevel(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    const auto level = reader.read<uint8_t>();
    const auto bonus = reader.read<uint8_t>();
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_CHANGE_LEVEL") || !g_pMyGear) return;
    // A quest that ends with a level is checked whoever rose.
    if (const CQuestInfo* quest = g_pQuestManager ? g_pQuestManager->GetFirstProgressQuest() : nullptr;
        quest && quest->QUEST_END_TYPE == 2)
    {
        // With the quest's flag set the server is asked whether the quest is complete; otherwise
        // the pilot only gets a notice in the centre of the screen.
        if (quest->IsFlagSet())
            g_pQuestManager->RequestQuestSuccessCheck(quest->QUEST_INDEX, 0);
        else if (IHudWindows* main = faces::Hud())
        {
            main->ShowCenterNotice(0, 0, 8.0f, 2.0f);
        }
    }
    CHARACTER_INFO& own = g_pMyGear->Pilot().Record();
    if (field_units::IsOwnIndex(index))
    {
        // The gain has to be taken before the new count overwrites the old one two lines below,
        // otherwise it would come out as 0.
        AnnounceBonusStat(bonus - own.BonusStat);
        own.Level = level;
        own.BonusStat = bonus;
        // In a city the own craft walks with the pilot on foot: the effect shows on the pilot.
        field_units::ShowStatusEffect(*g_pMyGear, g_pMyGear->Pilot().UnitKind());
        IHudWindows* main = faces::Hud();
        if (level <= kLastHelpLevel && main)
        {
            // Walks the whole table and keeps the last entry whose level has been reached: at
            // level 7 it passes 17, 23 and 43 and ends with 24.
            int help = 0;
            for (const LEVEL_HELP& entry : kLevelHelp)
                if (level >= entry.level) help = entry.help;
            // The horizontal place follows the width of the picture: at 1280 pixels it is 640 -
            // 220 = 420. The height is fixed at 130.
            main->ShowHelpPointer(help, static_cast<int>(GetAppBackBufferWidth() / 2) - 220, 130);
        }
        // The windows and quest lists are refreshed after the new level is in the record, so that
        // they can work from it.
        if (ICityWindow* city = faces::Window<&ICityWindows::CityWindow>()) city->UpdateNpcList();
        if (g_pQuestManager) g_pQuestManager->UpdateAvailableQuests();
        // The mission list is refreshed only while no quest is in progress; a missing quest
        // manager counts as none.
        if (IMissionWindows* missions = faces::Missions();
            missions && (!g_pQuestManager || !g_pQuestManager->GetFirstProgressQuest()))
            missions->RefreshAvailableMissions(level, -1);
        if (IMainHud* hud = GameMainHud()) hud->ClearEventBonuses();
    }
    else if (COtherGear* gear = field_units::FindOtherGear(index))
        field_units::ShowStatusEffect(*gear, gear->m_Record.UnitKind);
    // Reached for any craft's level change, but the window is told only while the own pilot
    // carries the no-nation bit.
    if (IHelpWindow* help = faces::Window<&IShopWindows::HelpWindow>();
        help && (own.InfluenceType & kNoNation))
        help->OnLevelChanged();
}

void CCharacterStatusHandlers::FieldSocketCharacterChangeExp(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    // Six bytes are skipped so that the 64-bit experience is read at offset 8.
    reader.skip(6);
    const auto experience = reader.read<double>();
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_CHANGE_EXP") || !field_units::IsOwnIndex(index))
        return;
    CHARACTER_INFO& own = g_pMyGear->Pilot().Record();
    // Kept before the record is overwritten, since the chat line shows the difference and not the
    // total.
    const double previous = own.Experience;
    own.Experience = experience;
    // The gauge shows progress within the current level. If the level starts at 1000 and the next
    // at 3000, then 1500 gives (1500 - 1000) / 2000, or 25%. The level comes from the record, so
    // the percentage is right only once the record holds the new level.
    const double floor = GetExperienceForLevel(own.Level);
    const double span = GetExperienceForLevel(own.Level + 1) - floor;
    // Where the next level needs no more experience than this one the span is not positive; the
    // gauge then shows 0 instead of dividing by zero.
    const float percent = span > 0.0 ? static_cast<float>((experience - floor) / span * 100.0) : 0.0f;
    // A repeated total writes no chat line, yet the gauge is still set below.
    if (experience != previous)
        AddSystemLine(*this, orv::Format("%2.2f经验值上升", experience - previous).c_str(), kExperienceColour);
    if (IMainHud* hud = GameMainHud()) hud->SetExp(percent);
}

void CCharacterStatusHandlers::FieldSocketCharacterChangeStat(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    const auto stat = reader.read<GEAR_STAT>();
    const auto bonus = reader.read<uint8_t>();
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_CHANGE_STAT") || !field_units::IsOwnIndex(index))
        return;
    CHARACTER_INFO& own = g_pMyGear->Pilot().Record();
    // The stats are taken over even when the bonus count is unchanged; the early return below
    // skips only the announcement, the store and the sound.
    own.Stat = stat;
    if (bonus == own.BonusStat) return;
    AnnounceBonusStat(bonus - own.BonusStat);
    own.BonusStat = bonus;
    // Plays for a fall as well as a rise of the count, while AnnounceBonusStat speaks up only for
    // a rise.
    if (m_pSoundManager) m_pSoundManager->PlayEffectSound(kBonusStatSound, g_pMyGear->GetPosition(), TRUE);
}

void CCharacterStatusHandlers::FieldSocketCharacterChangeTotalgearStat(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    reader.skip(2);
    const auto stat = reader.read<GEAR_STAT>();
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_CHANGE_TOTALGEAR_STAT") ||
        !field_units::IsOwnIndex(index))
        return;
    CHARACTER_INFO& own = g_pMyGear->Pilot().Record();
    own.TotalGearStat = stat;
    // The stats are handed on as three 32-bit words, 12 bytes in all, copied out with memcpy to
    // avoid reading the structure through another type.
    uint32_t words[3];
    std::memcpy(words, &own.TotalGearStat, sizeof(words));
    // Must come before the clamp: the equipment gets the server's values as sent, while the record
    // keeps the limited ones.
    g_pMyGear->Equipment().SetTotalGearStat(words);
    ClampGearStats(&own.TotalGearStat);
    // A worn item whose requirement the new stats no longer meet goes back to the inventory.
    CItemStore* store = m_App.GetItemStore();
    CItem* worn = store ? store->GetItemAtPosition(kHelmetPosition) : nullptr;
    const ITEM_INFO* record = worn ? worn->GetItemTemplate() : nullptr;
    // Only the item in this one position is checked, and against the clamped value. A requirement
    // of 50 with a stat of 50 stays on; with 49 the item has to go.
    if (!record || record->ReqStat[5] <= own.TotalGearStat.DodgePart) return;
    // This is a request only: nothing is moved here, and the item stays where it is in the store
    // until something else moves it.
    FieldRequests::Send(m_pFieldSocketManager,
                        FieldRequests::ItemChangeWindowPosition(own.CharacterUniqueNumber, worn->UniqueNumber,
                                                                worn->ItemWindowIndex, 0, kInventoryPosition));
}

void CCharacterStatusHandlers::FieldSocketCharacterUseBonusstatOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto bonus = reader.read<uint8_t>();
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_USE_BONUSSTAT_OK")) return;
    // Requests are allowed again as soon as the answer is valid, even without an own craft to
    // store the count in.
    item_handlers::EnableRequests(*this);
    if (g_pMyGear) g_pMyGear->Pilot().Record().BonusStat = bonus;
}

void CCharacterStatusHandlers::FieldSocketCharacterChangePropensity(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    const auto reason = reader.read<uint8_t>();
    reader.skip(1);
    const auto propensity = reader.read<int32_t>();
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_CHANGE_PROPENSITY") || !field_units::IsOwnIndex(index))
        return;
    // Only these two reasons are acted on; with any other one neither the line is written nor the
    // record changed.
    if (reason != 16 && reason != 17) return;
    CHARACTER_INFO& own = g_pMyGear->Pilot().Record();
    // The loss is old minus new, so the line must be built before the new value is stored: 120
    // falling to 100 shows 20.
    AddSystemLine(*this, orv::Format("SPI不足声望值减少%d ", own.Propensity - propensity).c_str(),
                  COLOR_SYSTEM_LINE);
    own.Propensity = propensity;
}

void CCharacterStatusHandlers::FieldSocketCharacterChangePkpoint(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    reader.skip(2);
    const auto propensity = reader.read<int32_t>();
    const auto wins = reader.read<uint16_t>();
    const auto losses = reader.read<uint16_t>();
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_CHANGE_PKPOINT") || !field_units::IsOwnIndex(index))
        return;
    CHARACTER_INFO& own = g_pMyGear->Pilot().Record();
    own.Propensity = propensity;
    own.PKWinPoint = wins;
    own.PKLossPoint = losses;
}

// Nation is a relation between two craft, so the work depends on who changed. Another pilot's
// change re-evaluates that one craft; the own change re-evaluates every other craft in the scene.
void CCharacterStatusHandlers::FieldSocketCharacterChangeInfluenceType(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    const auto influence = reader.read<uint8_t>();
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_CHANGE_INFLUENCE_TYPE") || !g_pMyGear) return;
    if (!field_units::IsOwnIndex(index))
    {
        COtherGear* gear = field_units::FindOtherGear(index);
        if (!gear) return;
        // Stored before ApplyNationOf, which reads the nation from this record.
        gear->m_Record.InfluenceType = influence;
        ApplyNationOf(*gear, false);
        return;
    }
    g_pMyGear->Pilot().Record().InfluenceType = influence;
    // Follows the no-nation bit inverted: influence 1 gives 0, influence 2 gives 1.
    m_App.GetCraftFlags().bInfluence = (influence & kNoNation) ? 0 : 1;
    if (g_pScene)
        for (auto& [otherIndex, gear] : g_pScene->m_OtherGears) ApplyNationOf(*gear, true);
    if (IWarWindows* war = faces::War()) war->RefreshWarSignBoard();
    // Asked again on the own change only; another pilot's change has returned further up.
    m_Handlers.GameStart().RequestHappyHourInfo();
}

void CCharacterStatusHandlers::FieldSocketCharacterChangeCharacterMent(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    // One byte longer than the field in the message, so a comment that uses all 32 bytes still
    // ends in a zero.
    char comment[kCommentSize + 1] = {};
    CopyBounded(comment, sizeof(comment), reader.readFixedString(kCommentSize));
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_CHANGE_CHARACTER_MENT")) return;
    int matchPos = 0, matchLength = 0;
    // The filter runs before the paths divide, so the own chat window and another craft's record
    // both get the text as it stands after filtering. The match position and length are required
    // by the call and not used here.
    m_App.FilterChatText(comment, matchPos, matchLength);
    if (field_units::IsOwnIndex(index))
    {
        if (IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>())
            chat->SetOwnComment({reinterpret_cast<const uint8_t*>(comment), std::strlen(comment)});
        return;
    }
    CUnit* unit = field_units::FindUnit(index);
    // The cast below is valid for these two unit types only; any other unit found under the index
    // has to leave here.
    if (!unit || !g_pMyGear || (unit->m_nType != UNIT_TYPE_OTHER_GEAR && unit->m_nType != UNIT_TYPE_GAME_MASTER))
        return;
    auto* gear = static_cast<COtherGear*>(unit);
    // Comments are kept only for pilots whose nation matches the own one.
    if (!IsInfluenceMatch(g_pMyGear->Pilot().InfluenceType(), gear->m_Record.InfluenceType, 1)) return;
    // The comment field of the kept record.
    uint8_t* field = reinterpret_cast<uint8_t*>(&gear->m_Record) + 72;
    // Clears exactly the 32 bytes that belong to the comment, so a shorter text leaves no tail of
    // the old one. A comment of the full length fills them with no terminator, so readers must
    // stop at 32.
    std::memset(field, 0, kCommentSize);
    std::memcpy(field, comment, std::min(std::strlen(comment), kCommentSize));
}

void CCharacterStatusHandlers::FieldSocketCharacterChangeNicknameOK(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    const std::string nickname = reader.readFixedString(SIZE_MAX_CHARACTER_NAME);
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_CHANGE_NICKNAME_OK") || !g_pMyGear) return;
    // The name also lives in the two character copies kept for switching between the arena and the
    // main server. Both are updated, so that the old name does not return with a switch; either
    // copy may be absent.
    for (CHARACTER_INFO* copy :
         {m_Handlers.ArenaSwitch().GetArenaCharacter(), m_Handlers.ArenaSwitch().GetMainServerCharacter()})
        if (copy) CopyBounded(copy->Nickname, sizeof(copy->Nickname), nickname);
    // The own character is fetched as a whole, changed and handed back through SetOwnCharacter,
    // rather than written in place like the single values elsewhere.
    CHARACTER_INFO own;
    g_pMyGear->GetCharacter(own);
    CopyBounded(own.Nickname, sizeof(own.Nickname), nickname);
    m_Handlers.ArenaSwitch().SetOwnCharacter(own);
}

void CCharacterStatusHandlers::FieldSocketCharacterChangeAddedInventoryCount(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    const auto count = reader.read<uint32_t>();
    if (field_units::BodyFits(reader, "T_FC_CHARACTER_CHANGE_ADDED_INVENTORY_COUNT") && g_pMyGear)
        g_pMyGear->Pilot().Record().AddedInventoryCount = count;
}

void CCharacterStatusHandlers::FieldSocketCharacterPayWarpoint(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto gained = reader.read<int32_t>();
    const auto warPoint = reader.read<uint32_t>();
    const auto cumulative = reader.read<uint32_t>();
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_PAY_WARPOINT") || !g_pMyGear) return;
    // Both totals arrive ready from the server and replace the old ones; the gained amount serves
    // only the chat line and must not be added on top.
    g_pMyGear->Pilot().Record().WarPoint = warPoint;
    g_pMyGear->Pilot().Record().CumulativeWarPoint = cumulative;
    AddSystemLine(*this, orv::Format("获得%d战争点.", gained).c_str(), kWarColour);
}

void CCharacterStatusHandlers::FieldSocketCharacterUpdateSubleaderOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto office = reader.read<uint8_t>();
    const std::string name = reader.readFixedString(SIZE_MAX_CHARACTER_NAME);
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_UPDATE_SUBLEADER_OK")) return;
    // An office other than 1 or 2 has no title, which leaves the line empty and keeps a null
    // pointer away from the %s below.
    const char* title = office == 1 ? "上将" : office == 2 ? "参谋长" : nullptr;
    std::string line;
    // A pilot with the leader flag reads who was appointed to what; without the flag the line
    // leaves out the name and gives only the office.
    if (title)
        line = m_App.HasOwnLeaderFlag() ? orv::Format("%s已任命为%s。", name.c_str(), title)
                                        : orv::Format("已任命为%s。", title);
    AddSystemLine(*this, line.c_str(), kWarColour);
}

void CCharacterStatusHandlers::FieldSocketCharacterDeadNotify(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    reader.skip(2);
    const auto value = reader.read<uint32_t>();
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_DEAD_NOTIFY") || !g_pMyGear) return;
    // The server sends the notice to the pilot who died; only the death value needs the own index.
    if (field_units::IsOwnIndex(index)) m_nLastDeathValue = value;
    // The energy is set to zero directly in the record, and the target is dropped before OnDead
    // runs, so the revive part starts from a dead pilot with no primary target.
    g_pMyGear->Pilot().Record().CurrentHP = 0.0f;
    g_pMyGear->Targeting().GetPrimaryTarget().Clear();
    g_pMyGear->Revive().OnDead();
}

void CCharacterStatusHandlers::FieldSocketCharacterGetAccountuniquenumberOK(MessageBody body)
{
    orv::ByteReader reader(body);
    // Of the whole answer only the account number at offset 20 is needed.
    reader.skip(20);
    const auto account = reader.read<uint32_t>();
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_GET_ACCOUNTUNIQUENUMBER_OK")) return;
    // The voice program connects a one-to-one call to that account.
    Handlers().Voice().SendVoiceCommand(voice::kCommandConnect, voice::kOneToOne, 0, &account, sizeof(account));
}

void CCharacterStatusHandlers::FieldSocketCharacterGetCashMoneyCountOK(MessageBody body)
{
    orv::ByteReader reader(body);
    // Nothing is read from these bytes here; skipping them lets BodyFits confirm that the 8 bytes
    // passed to the shop are there.
    reader.skip(8);
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_GET_CASH_MONEY_COUNT_OK")) return;
    // Only stored: the balance answer would allow requests again while the cash shop waits for it,
    // but the cash shop never waits for it (the entry and the page's close ask without blocking).
    // Allowing requests here would free a purchase or gift check still waiting for its own answer.
    if (ICashShopWindow* shop = faces::Window<&IShopWindows::CashShopWindow>()) shop->SetMoney(body.first(8));
}

void CCharacterStatusHandlers::FieldSocketCharacterCashPremiumCardInfo(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto card = reader.read<PREMIUM_CARD_INFO>();
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_CASH_PREMIUM_CARD_INFO")) return;
    // Comes before the test for an own craft, so waiting requests are released even when the card
    // cannot be applied.
    item_handlers::EnableRequests(*this);
    if (g_pMyGear) SetPremiumCardInfo(card);
}

void CCharacterStatusHandlers::FieldSocketCharacterObserverStartOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_OBSERVER_START_OK") || !g_pMyGear) return;
    CMyGear& gear = *g_pMyGear;
    // The mode is first switched off and the own craft made fully visible. If the race or the
    // observed craft fails a test below, the pilot is thus left in the normal view and not in a
    // former observation.
    gear.Input().SetObserverMode(0);
    gear.SetAlpha(gear.GetAlphaMode(), 255);
    if (!(gear.Pilot().Race() & kObserverRaces)) return;
    COtherGear* observed = field_units::FindOtherGear(index);
    if (!observed) return;
    // The craft to watch is set before the mode is switched on, so the mode does not begin with an
    // old or empty subject.
    gear.Input().SetObserved(index, observed);
    gear.Input().SetObserverMode(1);
    // Alpha 0 hides the own craft while another one is being watched.
    gear.SetAlpha(gear.GetAlphaMode(), 0);
    m_App.GetCraftFlags().bFreeCursor = 0;
    if (IMainHud* hud = GameMainHud()) hud->UpdateGauges();
}

void CCharacterStatusHandlers::FieldSocketCharacterObserverReg(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    const auto slot = reader.read<int16_t>();
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_OBSERVER_REG")) return;
    DbgOut("FieldSocketCharacterObserverRegOK\n");
    // The slot is signed and comes from the message, so both ends are tested: -1 and 10 are logged
    // and dropped, 0 to 9 pass.
    if (slot < 0 || slot >= kObserverSlots)
    {
        DbgOut("T_FC_CHARACTER_OBSERVER_REG: slot %d is outside the %d slots\n", slot, kObserverSlots);
        return;
    }
    if (g_pMyGear) g_pMyGear->Input().SetObserverTarget(slot, index);
}

void CCharacterStatusHandlers::FieldSocketCharacterObserverInfo(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto gauges = reader.read<OBSERVED_GAUGES>();
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_OBSERVER_INFO") || !g_pMyGear) return;
    g_pMyGear->Input().ApplyObservedGauges(gauges);
    // The gauges are drawn again right after the observed craft's values are applied; otherwise
    // the display would stay on the previous ones.
    if (IMainHud* hud = GameMainHud()) hud->UpdateGauges();
}

void CCharacterStatusHandlers::FieldSocketCharacterWatchInfo(MessageBody body)
{
    orv::ByteReader reader(body);
    // Skipped only to measure the body: the overlay gets the first 16 bytes raw, and first(16)
    // needs them to exist.
    reader.skip(16);
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_WATCH_INFO")) return;
    if (IArenaOverlay* overlay = faces::Window<&IWarWindows::ArenaOverlay>())
        overlay->UpdateWatchMember(body.first(16));
}

void CCharacterStatusHandlers::FieldSocketCharacterGetUserInfoOK(MessageBody body)
{
    // The body is passed on whole and unmeasured; its layout is the community window's business,
    // and without that window the answer is dropped.
    if (ICommunityWindow* community = faces::Window<&ISocialWindows::CommunityWindow>())
        community->OnUserInfo(body);
}

void CCharacterStatusHandlers::FieldSocketCharacterChangeInfoOptionSecretOK()
{
    // The answer has no body. It only confirms the request, so the option to apply is the one the
    // window has kept pending since it asked.
    if (ICommunityWindow* community = faces::Window<&ISocialWindows::CommunityWindow>())
        community->ApplyPendingInfoOption();
}
