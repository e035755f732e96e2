/*
 * Turns quest records, the quest manager's state and the own character's data into display lines,
 * start-condition codes and reward entries. Small helpers look up names through the mission host
 * and format single lines; the goal list and the goal progress share them, so a change to one
 * helper shows in both. The line builders append to the caller's list, except the goal progress,
 * which returns a new one. CheckMissionStartConditions fills a record of codes and names, and
 * BuildMissionStartFailLines turns that record into text. The quest manager may be absent, so it
 * is tested before use.
 */
#include "windows/missions/MissionTexts.h"

#include "core/FixedField.h"
#include "core/GbkText.h"
#include "data/GameRules.h"
#include "data/InfoRecords.h"
#include "data/QuestInfo.h"
#include "data/QuestManager.h"
#include "net/CharacterInfo.h"
#include "windows/missions/MissionTextBox.h"
#include "windows/missions/MissionWindowHost.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
constexpr const char* kMissionSpacer = "          ";
constexpr const char* kMissionPartyLine = "\\g该任务推荐编队进行。\\g";
constexpr const char* kMissionProgressHeading = "\\y进行情况\\y";
constexpr int kMissionTitleBytes = 50;
constexpr size_t kMissionPlainItemLines = 4;
constexpr int kMissionTalkSlot = 1;
constexpr int kMissionFailWidth = 460;
constexpr size_t kMissionMapNameOffset = 6;
constexpr size_t kMissionMapNameSize = 40;

std::string MissionField(const char* field, size_t size)
{
    return std::string(FixedFieldText(field, size));
}

// Formats into a buffer of capacity bytes, terminator included, and shrinks the string to what was
// written. snprintf reports the length the whole text would have had, so the size is capped: with
// capacity 128 a 200-byte text ends up as 127 bytes. A format error gives an empty string.
template <class... Args>
std::string MissionFormat(size_t capacity, const char* format, Args... args)
{
    std::string text(capacity, '\0');
    const int written = std::snprintf(text.data(), capacity, format, args...);
    text.resize(written < 0 ? 0 : std::min(static_cast<size_t>(written), capacity - 1));
    return text;
}

// Names of the static data; empty while the record has not arrived.
std::string MissionItemName(int32_t item)
{
    const ITEM_INFO* info = MissionHost().ItemInfo(item);
    return info ? MissionField(info->ItemName, sizeof(info->ItemName)) : std::string();
}

std::string MissionMonsterName(int32_t monster)
{
    const MONSTER_INFO* info = MissionHost().MonsterInfo(monster);
    return info ? MissionField(info->Name, sizeof(info->Name)) : std::string();
}

// The name is read by byte position, 40 bytes from offset 6 of the record, so both constants
// depend on the layout of MAP_INFO.
std::string MissionMapName(uint16_t map)
{
    const MAP_INFO* info = MissionHost().MapInfo(map);
    if (!info) return {};
    return MissionField(reinterpret_cast<const char*>(info) + kMissionMapNameOffset, kMissionMapNameSize);
}

std::string MissionGoalTarget(const std::string& name, int32_t count)
{
    return MissionFormat(128, "目标:[%s] [%d个]", name.c_str(), count);
}

std::string MissionTimeLine(int minutes, int seconds)
{
    // With precision zero a value of 0 prints no digit, only the two-wide padding, so 5 minutes
    // and 0 seconds show a 5 and a blank.
    return MissionFormat(128, "[剩余时间] %2.d分 %2.d秒", minutes, seconds);
}

// Goal steps 2 to 4, shared by the window's goal lines and the goal progress; the item numbers
// the lines name are kept for the progress's owned counts.
void AddMissionTargetLines(const CQuestInfo& quest, MissionLines& lines, std::vector<int32_t>* items)
{
    size_t plain = 0;
    for (const QUEST_ITEM_COUNT& entry : quest.C_REQ_ITEM)
    {
        // Only entries that produced a line count towards the limit of four; a negative count or
        // an unknown name is passed over without using up a place.
        if (plain >= kMissionPlainItemLines) break;
        const std::string name = MissionItemName(entry.ItemNum);
        if (entry.Count < 0 || name.empty()) continue;
        lines.push_back(MissionGoalTarget(name, entry.Count));
        if (items) items->push_back(entry.ItemNum);
        ++plain;
    }
    for (const QUEST_MONSTER_REQ& entry : quest.C_REQ_MONSTER)
    {
        const std::string name = MissionMonsterName(entry.MonsterNum);
        // Unlike an item entry, which may ask for 0, a monster entry needs a count above zero.
        if (entry.Count > 0 && !name.empty()) lines.push_back(MissionGoalTarget(name, entry.Count));
    }
    size_t sourced = 0;
    for (const QUEST_ITEM_SOURCE& entry : quest.C_REQ_ITEM_FROM)
    {
        // The limit is tested per entry, not per line: with three lines made, an entry dropped by
        // three known monsters still adds all three, for six in all. An item with no matching drop
        // adds none.
        if (sourced >= kMissionPlainItemLines) break;
        const std::string name = MissionItemName(entry.ItemNum);
        if (entry.Count < 0 || name.empty()) continue;
        for (const QUEST_MONSTER_DROP& drop : quest.DROP_ITEM_FROM_MONSTER)
        {
            const std::string monster = drop.ItemNum == entry.ItemNum ? MissionMonsterName(drop.MonsterNum) : "";
            if (monster.empty()) continue;
            lines.push_back(MissionFormat(128, "目标:[%s(%s)] [%d个]", name.c_str(), monster.c_str(), entry.Count));
            if (items) items->push_back(entry.ItemNum);
            ++sourced;
        }
        for (const QUEST_CHARACTER_DROP& drop : quest.DROP_ITEM_FROM_CHARACTER)
        {
            if (drop.ItemNum != entry.ItemNum) continue;
            lines.push_back(MissionGoalTarget(name, entry.Count));
            if (items) items->push_back(entry.ItemNum);
            ++sourced;
        }
    }
}

// Goal steps 5 to 7: the NPC to find, the map to pass, the level-up.
void AddMissionPlaceLines(const CQuestInfo& quest, MissionLines& lines)
{
    const std::string npc = MissionField(quest.C_REQ_MEET_NPC_INFO.NPC_NAME, QUEST_NAME_SIZE);
    if (!npc.empty()) lines.push_back(MissionFormat(128, "寻找[%s]!", npc.c_str()));
    const auto objectMap = static_cast<uint16_t>(quest.C_REQ_MEET_OBJ_AREA.MapIndex);
    if (const std::string map = objectMap ? MissionMapName(objectMap) : ""; !map.empty())
        lines.push_back(MissionFormat(128, "通过[%s]!", map.c_str()));
    if (quest.QUEST_END_TYPE == 2) lines.emplace_back("等级提升一个阶段");
}

void AddMissionMixLine(const CQuestInfo& quest, MissionLines& lines)
{
    if (quest.C_REQ_MIX_ITEM_TARGET.Count <= 0) return;
    if (const std::string name = MissionItemName(quest.C_REQ_MIX_ITEM_TARGET.ItemNum); !name.empty())
        lines.push_back(MissionFormat(128, "去[装配车间]用%s组合", name.c_str()));
}

// The kill counters of the quest's monsters: with the counted kills for the progress.
void AddMissionKillLines(const CQuestInfo& quest, MissionLines& lines, bool withCount)
{
    if (!g_pQuestManager) return;
    // A line needs both a requirement and a counter with the same monster number, so a monster the
    // manager holds no counter for is left out. With 3 of 10 killed the progress shows 3 and 10,
    // the goal list just 10.
    for (const QUEST_MONSTER_REQ& entry : quest.C_REQ_MONSTER)
        for (const QUEST_MONSTER_COUNT& counted : g_pQuestManager->m_MonsterCounts)
        {
            if (counted.MonsterNum != entry.MonsterNum || entry.Count <= 0) continue;
            const std::string name = MissionMonsterName(entry.MonsterNum);
            if (name.empty()) continue;
            lines.push_back(withCount ? MissionFormat(128, "\\e%s\\e \\w%d个/%d个\\w", name.c_str(), counted.Count,
                                                      entry.Count)
                                      : MissionFormat(128, "\\e%s\\e \\w%d个\\w", name.c_str(), entry.Count));
        }
}

bool MissionInRange(const QUEST_RANGE& range, int32_t value)
{
    return value >= range.Min && value <= range.Max;
}
} // namespace

void BuildMissionTitleLine(const CQuestInfo& quest, MissionLines& lines, const CMissionTextBox& box, int width)
{
    // The level suffix is measured first and the name gets what is left of the 50 bytes, so a long
    // name cannot push the level out. For level 12 the suffix takes 8 bytes and the name may use
    // 42; the extra byte in the copy size is for the terminator.
    const std::string suffix = MissionFormat(64, " [Lv.%d]", quest.S_REQ_LEVEL.Min);
    const int room = kMissionTitleBytes - static_cast<int>(suffix.size());
    char name[kMissionTitleBytes + 1] = {};
    if (room > 0)
        CopyGbkText(name, static_cast<size_t>(room) + 1, MissionField(quest.QUEST_NAME, QUEST_NAME_SIZE));
    box.WrapText(0, name + suffix, lines, width);
}

void BuildMissionTalkLines(const CQuestInfo& quest, MissionLines& lines, const CMissionTextBox& box, int width)
{
    const bool party = quest.QUEST_PARTYTYPE == 1;
    const CHARACTER_QUEST* state = g_pQuestManager ? g_pQuestManager->FindCharacterQuest(quest.QUEST_INDEX) : nullptr;
    const QUEST_NPC_BLOCK& npc = quest.QUEST_NPC_INFO;
    // A quest the player has a state for shows a talk chosen by progress: under way first, then
    // completed, otherwise the opening talk. The background text is added only when the stored
    // state is completed. This branch returns, so the part below it serves quests without a state.
    if (state)
    {
        const char* talk = g_pQuestManager->IsQuestInProgress(quest.QUEST_INDEX) ? npc.MID_TALK
                           : g_pQuestManager->IsQuestCompleted(quest.QUEST_INDEX) ? npc.SUCCESS_TALK
                                                                                  : npc.PRE_TALK;
        if (party) lines.emplace_back(kMissionPartyLine);
        lines.emplace_back(kMissionProgressHeading);
        box.WrapText(kMissionTalkSlot, MissionField(talk, QUEST_TEXT_SIZE), lines, width);
        lines.emplace_back(kMissionSpacer);
        if (state->QuestState == QUEST_STATE_COMPLETED)
        {
            lines.emplace_back("\\y背景说明\\y");
            box.WrapText(kMissionTalkSlot, MissionField(quest.DESCRIPTION, QUEST_TEXT_SIZE), lines, width);
            lines.emplace_back(kMissionSpacer);
        }
        return;
    }
    const std::string preTalk = MissionField(npc.PRE_TALK, QUEST_TEXT_SIZE);
    // A talk of one byte or less counts as none, and then not even the heading is written.
    if (preTalk.size() <= 1) return;
    if (party) lines.emplace_back(kMissionPartyLine);
    lines.emplace_back(kMissionProgressHeading);
    box.WrapText(kMissionTalkSlot, preTalk, lines, width);
    lines.emplace_back(kMissionSpacer);
}

void BuildMissionGoalLines(const CQuestInfo& quest, MissionLines& lines)
{
    if (g_pQuestManager && g_pQuestManager->IsQuestCompleted(quest.QUEST_INDEX)) return;
    lines.emplace_back("\\y目标\\y");
    // The size after the heading is noted so that the fallback line below appears only when none
    // of the goal steps added a line.
    const size_t heading = lines.size();
    AddMissionTargetLines(quest, lines, nullptr);
    AddMissionPlaceLines(quest, lines);
    if (quest.TIME_LIMIT_IN_MINUTES != 0) lines.push_back(MissionTimeLine(quest.TIME_LIMIT_IN_MINUTES, 0));
    AddMissionMixLine(quest, lines);
    AddMissionKillLines(quest, lines, false);
    if (lines.size() == heading) lines.emplace_back("这次任务是开始任务时可以马上完成的任务.");
    lines.emplace_back(kMissionSpacer);
}

MissionLines BuildMissionGoalProgress(const CQuestInfo& quest, bool countdownRunning, float remainingSeconds)
{
    MissionLines lines{MissionField(quest.QUEST_NAME, QUEST_NAME_SIZE)};
    std::vector<int32_t> items;
    AddMissionTargetLines(quest, lines, &items);
    AddMissionPlaceLines(quest, lines);
    if (countdownRunning && remainingSeconds >= 0.0f)
    {
        // The fraction is dropped: 125.7 seconds give 2 minutes and 5 seconds.
        const int seconds = static_cast<int>(remainingSeconds);
        lines.push_back(MissionTimeLine(seconds / 60, seconds % 60));
    }
    AddMissionMixLine(quest, lines);
    // Owned counts follow for the items named in the target lines; a negative count from the host
    // leaves the line out, while 0 is shown.
    for (const int32_t item : items)
        if (const int32_t owned = MissionHost().OwnedItemCount(item); owned >= 0)
            lines.push_back(MissionFormat(128, "\\e%s\\e \\w%d\\w", MissionItemName(item).c_str(), owned));
    AddMissionKillLines(quest, lines, true);
    return lines;
}

int CheckMissionStartConditions(const CQuestInfo& quest, MISSION_START_CHECK& check)
{
    const CHARACTER_INFO* own = MissionHost().OwnCharacter();
    // Without an own character the result is 0 but no code is added, so a caller that prints only
    // the codes has nothing to show.
    if (!own) return 0;
    // The result is judged against this size, so codes already in the caller's record do not count
    // as failures of this call.
    const size_t before = check.codes.size();
    // The nation the quest is offered to: the quest lists are built by it as well.
    if (!(quest.S_REQ_INFLUENCE_TYPE & own->InfluenceType)) check.codes.push_back(MISSION_START_NATION);
    const GEAR_STAT& stat = own->TotalGearStat;
    // The order must match the codes from MISSION_START_ATTACK on and kPartLines in
    // BuildMissionStartFailLines: index 2, fuel, gives code 103 and the third text. The pairs
    // refer to the quest's ranges without copying them.
    const std::pair<const QUEST_RANGE&, int16_t> parts[] = {
        {quest.S_REQ_ATTACK_PART, stat.AttackPart}, {quest.S_REQ_DEFENSE_PART, stat.DefensePart},
        {quest.S_REQ_FUEL_PART, stat.FuelPart},     {quest.S_REQ_SOUL_PART, stat.SoulPart},
        {quest.S_REQ_SHIELD_PART, stat.ShieldPart}, {quest.S_REQ_DODGE_PART, stat.DodgePart}};
    for (int i = 0; i < 6; ++i)
        if (!MissionInRange(parts[i].first, parts[i].second)) check.codes.push_back(MISSION_START_ATTACK + i);
    if (!MissionInRange(quest.S_REQ_LEVEL, own->Level)) check.codes.push_back(MISSION_START_LEVEL);
    const QUEST_AREA& area = quest.S_REQ_START_AREA;
    if (area.MapIndex != 0)
    {
        bool inside = own->MapIndex == area.MapIndex;
        // A value of -1 in X, Y or Radius means that being on the map is enough.
        if (inside && area.X != -1 && area.Y != -1 && area.Radius != -1)
        {
            float x = 0, z = 0;
            MissionHost().OwnPosition(x, z);
            // The area's Y is compared with the craft's z. The differences are 64 bits wide to
            // keep their squares from overflowing, and the root is cut to a whole number: dx 60
            // and dz 81 give 100.8, cut to 100, which is inside radius 100.
            const int64_t dx = static_cast<int64_t>(x) - area.X, dz = static_cast<int64_t>(z) - area.Y;
            inside = static_cast<int64_t>(std::sqrt(static_cast<double>(dx * dx + dz * dz))) <= area.Radius;
        }
        if (!inside) check.codes.push_back(MISSION_START_AREA);
    }
    bool itemMissing = false;
    for (const QUEST_ITEM_COUNT& entry : quest.S_REQ_ITEM)
    {
        const int32_t owned = MissionHost().OwnedItemCount(entry.ItemNum);
        const ITEM_INFO* info = MissionHost().ItemInfo(entry.ItemNum);
        // Items of the higher kinds are held once whatever their count says.
        const bool counted = !info || info->Kind <= 39;
        // A negative owned count fails for every kind. An item without a record is tested as a
        // counted one and, when missing, adds no name.
        if (owned >= 0 && (!counted || owned >= entry.Count)) continue;
        itemMissing = true;
        if (info) check.itemNames.push_back(MissionField(info->ItemName, sizeof(info->ItemName)));
    }
    if (itemMissing) check.codes.push_back(MISSION_START_ITEM);
    bool questMissing = false;
    for (const int32_t index : quest.S_REQ_QUEST_INDEX)
    {
        // Without a quest manager every prerequisite counts as not completed, and an unknown quest
        // fails the check without adding a name.
        if (g_pQuestManager && g_pQuestManager->IsQuestCompleted(index)) continue;
        questMissing = true;
        if (const CQuestInfo* needed = g_pQuestManager ? g_pQuestManager->FindQuestInfo(index) : nullptr)
            check.questNames.push_back(MissionField(needed->QUEST_NAME, QUEST_NAME_SIZE));
    }
    if (questMissing) check.codes.push_back(MISSION_START_QUEST);
    return check.codes.size() == before ? 1 : 0;
}

void BuildMissionStartFailLines(const CQuestInfo& quest, const MISSION_START_CHECK& check, MissionLines& lines,
                                const CMissionTextBox& box)
{
    static const char* const kPartLines[] = {"攻击属性点不足", "防御属性点不足", "燃料属性点不足",
                                             "精神属性点不足", "护盾属性点不足", "回避属性点不足"};
    for (const int32_t code : check.codes)
    {
        std::string text;
        switch (code)
        {
        case MISSION_START_LEVEL:
            text = MissionFormat(512, "您的等级不符.执行这个任务需要\\y%d等级\\y以上.", quest.S_REQ_LEVEL.Min);
            box.WrapText(kMissionTalkSlot, text, lines, kMissionFailWidth);
            break;
        case MISSION_START_ITEM:
            text = "道具 \\r";
            for (const std::string& name : check.itemNames)
                text += name + " ";
            box.WrapText(kMissionTalkSlot, (text + "\\r需要").substr(0, 511), lines, kMissionFailWidth);
            break;
        case MISSION_START_NATION:
            lines.emplace_back("势力不符");
            break;
        case MISSION_START_QUEST:
            text = "\\r";
            for (const std::string& name : check.questNames)
                text += name + " ";
            box.WrapText(kMissionTalkSlot, (text + "\\r您有未执行任务,请先执行当前接收任务.").substr(0, 511), lines,
                         kMissionFailWidth);
            break;
        case MISSION_START_AREA:
            lines.emplace_back("隐藏的任务");
            lines.emplace_back("完成\\r特定条件\\r");
            break;
        default:
            // Codes 101 to 106 index the six texts from 0, so 104 gives the fourth; a code without
            // a case of its own outside that span adds no line.
            if (code > MISSION_START_LEVEL && code < MISSION_START_ITEM) lines.emplace_back(kPartLines[code - 101]);
            break;
        }
    }
}

std::vector<MISSION_REWARD_VALUE> MissionRewardValues(const CQuestInfo& quest)
{
    // The array order is the display order, and only zero values are dropped, so a negative reward
    // is still listed. Experience 500 and bonus stat 2 with the rest zero give two entries,
    // experience first. The labels are string literals and outlive the returned list.
    const MISSION_REWARD_VALUE all[] = {{quest.C_PAY_EXPERIENCE, 7011210, "经验值:"},
                                        {quest.C_PAY_LEVEL, 7011220, "等级:"},
                                        {quest.C_PAY_PROPENSITY, 7011240, "声望:"},
                                        {quest.C_PAY_BONUS_STAT, 7011230, "奖励属性点:"}};
    std::vector<MISSION_REWARD_VALUE> shown;
    for (const MISSION_REWARD_VALUE& value : all)
        if (value.value != 0) shown.push_back(value);
    return shown;
}

bool IsMissionRewardForCraft(uint16_t mask, uint16_t unitKind)
{
    return mask == 0xFFFF || mask == 0 || IsFlagAllowed(mask, unitKind);
}
