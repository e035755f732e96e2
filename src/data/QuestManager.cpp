/*
 * Compiles the quest archive at construction into a map by quest number and a list in compile
 * order, and keeps the player's quest records and monster counts beside them. The queries join
 * both sides by quest number: the definition says what is needed, the record how far the player
 * is. Character data, item checks, the quest window and message lines come through the services
 * given to SetServices, and until then no quest meets its start requirements. Requests take the
 * position and countdown at the moment of the call and leave through the field socket manager.
 */
#include "data/QuestManager.h"

#include "core/GlobalClaim.h"
#include "core/Settings.h"
#include "core/Sha256.h"
#include "data/GameData.h"
#include "data/GameRules.h"
#include "data/InfoCache.h"
#include "data/QuestInfo.h"
#include "data/QuestServices.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

CQuestManager* g_pQuestManager = nullptr;

const char* const QUEST_MISSING_FATAL_TEXT = "资源不正常,请重新安装游戏程序";

namespace
{
// The archive is opened under the quest loader's own name; the digest uses the texture folder's
// resource path. Both name the same file.
constexpr const char* kQuestArchiveOpenPath = "./Res-Tex/quest.tex";
constexpr const char* kQuestArchivePath = ".\\Res-Tex\\quest.tex";
constexpr const char* kQuestArchiveName = "quest.tex";

constexpr uint32_t kMessageColour = 0xFFF6;
constexpr uint32_t kRewardColour = 0xFF00;
constexpr int32_t kMessageKind = 10;

// The texts of BUILDINGNPC_INFO and MAP_INFO, read here.
constexpr size_t kBuildingText = 4;
// Byte offsets into the record structs as they lie in memory, so they must change together with
// the layout of those structs.
constexpr size_t kBuildingNpcText = 52;
constexpr size_t kMapName = 6;

// Gives a view, not a copy, so the record must outlive it. A null record becomes an empty span,
// which copyRecordText turns into an empty text.
template <typename Record>
std::span<const uint8_t> bytesOf(const Record* record)
{
    if (!record) return {};
    return {reinterpret_cast<const uint8_t*>(record), sizeof(Record)};
}

template <typename T>
T readAt(std::span<const uint8_t> record, size_t offset)
{
    orv::ByteReader reader(record);
    reader.skip(offset);
    return reader.read<T>();
}

// A text field of a record into a 60-byte entry text: cut at its NUL, the field's room or the record's end.
void copyRecordText(char (&target)[AVAILABLE_QUEST_TEXT_SIZE], std::span<const uint8_t> record, size_t offset)
{
    // At most 59 bytes are copied over these zeros, so the text stays terminated. With 100 record
    // bytes and offset 52, for example, room is min(48, 59) = 48, and strnlen does not look past
    // it when the text has no NUL.
    std::memset(target, 0, sizeof(target));
    if (offset >= record.size()) return;
    const size_t room = std::min(record.size() - offset, sizeof(target) - 1);
    const char* text = reinterpret_cast<const char*>(record.data() + offset);
    std::memcpy(target, text, strnlen(text, room));
}
} // namespace

CQuestManager::CQuestManager()
{
    CGameData archive;
    const std::string& key = GetClientSettings().keyQuest;
    if (archive.SetFile(kQuestArchiveOpenPath, 1, key.data(), int(key.size()), 1))
    {
        std::vector<std::string_view> texts;
        for (CGameDataEntry* entry = archive.GetFirst(); entry; entry = archive.GetNext())
            texts.emplace_back(entry->GetData(), entry->GetSize());
        // The views do not own their text, so compiling has to happen here, while the local
        // archive still exists.
        CompileQuestTexts(texts);
    }
    // Claimed after compiling and also when the archive did not open; the manager then simply has
    // no definitions.
    ClaimGlobal(g_pQuestManager, this, "g_pQuestManager");
}

CQuestManager::~CQuestManager()
{
    ReleaseGlobal(g_pQuestManager, this);
}

// Each quest text is parsed on its own behind the same definitions text. Entries D, A and B give
// the parses D+A and D+B; if the first fails, B is not parsed, while quests A completed before its
// error remain. A lone definitions entry yields no quests.
void CQuestManager::CompileQuestTexts(const std::vector<std::string_view>& entryTexts)
{
    if (entryTexts.empty()) return;
    const std::string_view defs = entryTexts.front();
    for (size_t i = 1; i < entryTexts.size(); ++i)
    {
        const std::string_view quest = entryTexts[i];
        if (!ParseQuestScript(defs.data(), defs.size(), quest.data(), quest.size(), m_QuestInfos,
                              &m_CompileList))
            break;
    }
}

// Drops only what the server reported. The definitions stay, and the available list keeps its
// content until UpdateAvailableQuests runs again.
void CQuestManager::ClearCharacterQuests()
{
    m_CharacterQuests.clear();
    m_MonsterCounts.clear();
}

const CQuestInfo* CQuestManager::FindQuestInfo(int32_t questNumber) const
{
    auto it = m_QuestInfos.find(questNumber);
    return it == m_QuestInfos.end() ? nullptr : it->second.get();
}

// The pointer leads into the map itself: it stays valid when other quests are added, but not after
// this one is removed or the records are cleared.
const CHARACTER_QUEST* CQuestManager::FindCharacterQuest(int32_t questNumber) const
{
    auto it = m_CharacterQuests.find(questNumber);
    return it == m_CharacterQuests.end() ? nullptr : &it->second;
}

bool CQuestManager::IsQuestInProgress(int32_t questNumber) const
{
    const CHARACTER_QUEST* record = FindCharacterQuest(questNumber);
    return record && record->QuestState == QUEST_STATE_IN_PROGRESS;
}

bool CQuestManager::IsQuestCompleted(int32_t questNumber) const
{
    const CHARACTER_QUEST* record = FindCharacterQuest(questNumber);
    return record && record->QuestState == QUEST_STATE_COMPLETED;
}

// The map is ordered, so this is the lowest quest number in progress; records without a definition
// are passed over.
const CQuestInfo* CQuestManager::GetFirstProgressQuest() const
{
    for (const auto& [number, record] : m_CharacterQuests)
        if (record.QuestState == QUEST_STATE_IN_PROGRESS)
            if (const CQuestInfo* quest = FindQuestInfo(number)) return quest;
    return nullptr;
}

std::vector<const CQuestInfo*> CQuestManager::GetProgressQuests() const
{
    std::vector<const CQuestInfo*> quests;
    for (const auto& [number, record] : m_CharacterQuests)
        if (record.QuestState == QUEST_STATE_IN_PROGRESS)
            if (const CQuestInfo* quest = FindQuestInfo(number)) quests.push_back(quest);
    return quests;
}

// Looks at the monster only, not the quest. When several quests count the same monster, the record
// appended first is returned.
const QUEST_MONSTER_COUNT* CQuestManager::FindMonsterCount(int32_t monsterNumber) const
{
    for (const QUEST_MONSTER_COUNT& count : m_MonsterCounts)
        if (count.MonsterNum == monsterNumber) return &count;
    return nullptr;
}

// The lowest quest number wins. Reset leaves map 0 in a quest that names no area, so a search for
// map 0 matches such quests.
const CQuestInfo* CQuestManager::FindQuestByStartAreaMap(int32_t mapNumber) const
{
    for (const auto& [number, quest] : m_QuestInfos)
        if (quest->S_REQ_START_AREA.MapIndex == mapNumber) return quest.get();
    return nullptr;
}

const CQuestInfo* CQuestManager::FindQuestByMapKey(int32_t mapNumber) const
{
    for (const auto& [number, quest] : m_QuestInfos)
        if (quest->C_REQ_MEET_MAP_AREA.MapIndex == mapNumber) return quest.get();
    return nullptr;
}

// Only the low eight bits of the mask count: 0x102 searches like 2, and 0x100 or 0 finds nothing.
// The result is in quest-number order, that of GetQuestListByInfluence in compile order.
std::vector<const CQuestInfo*> CQuestManager::GetQuestsByInfluence(int32_t mask) const
{
    std::vector<const CQuestInfo*> quests;
    for (const auto& [number, quest] : m_QuestInfos)
        if (quest->S_REQ_INFLUENCE_TYPE & uint8_t(mask)) quests.push_back(quest.get());
    return quests;
}

std::vector<const CQuestInfo*> CQuestManager::GetQuestListByInfluence(int32_t mask) const
{
    std::vector<const CQuestInfo*> quests;
    for (const CQuestInfo* quest : m_CompileList)
        if (quest->S_REQ_INFLUENCE_TYPE & uint8_t(mask)) quests.push_back(quest);
    return quests;
}

int CQuestManager::CountCompletedPartyType1Quests() const
{
    int count = 0;
    for (const auto& [number, record] : m_CharacterQuests)
    {
        const CQuestInfo* quest = FindQuestInfo(number);
        if (record.QuestState == QUEST_STATE_COMPLETED && quest && quest->QUEST_PARTYTYPE == 1) ++count;
    }
    return count;
}

// Every test must pass, and without services or a character the answer is false. Unit kind, level,
// six part stats and earlier quests are tested; required items, guild, influence and start area
// take no part.
bool CQuestManager::MeetsStartRequirements(const CQuestInfo& quest) const
{
    const CHARACTER_INFO* character = m_pServices ? m_pServices->GetCharacter() : nullptr;
    if (!character) return false;

    if (!IsFlagAllowed(quest.S_REQ_UNIT_KIND, character->UnitKind)) return false;
    if (!IsInRange(quest.S_REQ_LEVEL, character->Level)) return false;
    // The pairs hold references to the quest's own ranges, so the table must not outlive the call.
    const std::pair<const QUEST_RANGE&, int16_t> stats[] = {
        {quest.S_REQ_ATTACK_PART, character->TotalGearStat.AttackPart}, {quest.S_REQ_DEFENSE_PART, character->TotalGearStat.DefensePart},
        {quest.S_REQ_FUEL_PART, character->TotalGearStat.FuelPart},     {quest.S_REQ_SOUL_PART, character->TotalGearStat.SoulPart},
        {quest.S_REQ_SHIELD_PART, character->TotalGearStat.ShieldPart}, {quest.S_REQ_DODGE_PART, character->TotalGearStat.DodgePart}};
    for (const auto& [range, value] : stats)
        if (!IsInRange(range, value)) return false;

    // These need a completed record, while the next list is content with a record in any state. An
    // earlier quest still in progress therefore satisfies the second list but not the first.
    for (int32_t required : quest.S_REQ_QUEST_INDEX)
        if (!IsQuestCompleted(required)) return false;
    for (int32_t received : quest.S_REQ_RECV_QUEST_INDEX)
        if (!FindCharacterQuest(received)) return false;
    return true;
}

// A quest in progress passes even when the character no longer meets its requirements, which keeps
// it in the list of the NPC that gave it.
bool CQuestManager::CanStartQuest(const CQuestInfo& quest) const
{
    return IsQuestInProgress(quest.QUEST_INDEX) || MeetsStartRequirements(quest);
}

bool CQuestManager::IsQuestCompletableAtNpc(const CQuestInfo& quest, int32_t npcKey) const
{
    if (!IsQuestInProgress(quest.QUEST_INDEX)) return false;
    // Index 0 stands for no finishing NPC, so it is ruled out before the comparison; otherwise key
    // 0 would match it.
    if (quest.C_REQ_MEET_NPC_INFO.NPC_INDEX == 0 || quest.C_REQ_MEET_NPC_INFO.NPC_INDEX != npcKey)
        return false;
    // Items cannot be counted without services, so only a quest that requires none passes.
    if (!m_pServices) return quest.C_REQ_ITEM.empty();
    return std::all_of(quest.C_REQ_ITEM.begin(), quest.C_REQ_ITEM.end(),
                       [this](const QUEST_ITEM_COUNT& item) { return m_pServices->HasEnoughItems(item); });
}

// The outputs are untouched on false. The caller's buffers must really hold 32 and 64 bytes, since
// array parameters are plain pointers and the whole name field is copied.
bool CQuestManager::GetQuestFileDigest(uint8_t digestOut[32], int32_t& sizeOut, char nameOut[64]) const
{
    if (!m_bDigestValid) return false;
    std::memcpy(digestOut, m_Digest, sizeof(m_Digest));
    sizeOut = m_nDigestFileSize;
    std::memcpy(nameOut, m_szDigestFileName, sizeof(m_szDigestFileName));
    return true;
}

// A record for the same quest number is replaced, so each quest has at most one.
void CQuestManager::AddCharacterQuest(const CHARACTER_QUEST& record)
{
    m_CharacterQuests[record.QuestIndex] = record;
}

void CQuestManager::RemoveCharacterQuest(int32_t questNumber)
{
    m_CharacterQuests.erase(questNumber);
}

void CQuestManager::UpdateMonsterCount(int32_t questNumber, int32_t monsterNumber, int32_t count)
{
    for (QUEST_MONSTER_COUNT& record : m_MonsterCounts)
    {
        if (record.QuestIndex == questNumber && record.MonsterNum == monsterNumber)
        {
            record.Count = count;
            return;
        }
    }
    // The struct has the count before the monster, unlike the parameters: quest 7, monster 30,
    // count 2 is stored as {7, 2, 30}. A later call with count 5 sets that record to 5 and does
    // not add to it.
    m_MonsterCounts.push_back({questNumber, count, monsterNumber});
}

// Works in two passes: first the quests this NPC gives, then those in progress that were given
// elsewhere and can be finished here.
void CQuestManager::FillQuestList(int32_t npcKey)
{
    if (!m_pServices || !m_pServices->HasCityWindow()) return;
    m_pServices->ClearQuestList();
    for (const auto& [number, quest] : m_QuestInfos)
        if (quest->QUEST_NPC_INFO.NPC_INDEX == npcKey && CanStartQuest(*quest)) m_pServices->AddQuest(*quest);

    for (const auto& [number, record] : m_CharacterQuests)
    {
        if (record.QuestState != QUEST_STATE_IN_PROGRESS) continue;
        const CQuestInfo* quest = FindQuestInfo(number);
        if (!quest)
        {
            // The server knows a quest this client's archive lacks: the archive is broken.
            DbgOut("quest %d is in progress but has no definition", number);
            // Reached before the NPC is compared, so one missing definition ends the fill
            // whichever NPC was asked for. The return keeps the null quest from being used below.
            m_pServices->FatalExit(QUEST_MISSING_FATAL_TEXT);
            return;
        }
        // Quests given by this NPC were handled in the first pass, and the inequality keeps them
        // from being listed twice.
        if (quest->QUEST_NPC_INFO.NPC_INDEX != npcKey && IsQuestCompletableAtNpc(*quest, npcKey))
            m_pServices->AddQuest(*quest);
    }
}

// Rebuilds the list from nothing, so without the info cache it ends up empty. Any record of a
// quest, in progress or completed, keeps it off the list, as does a giver that is not a building
// NPC.
void CQuestManager::UpdateAvailableQuests()
{
    m_AvailableQuests.clear();
    if (!g_pInfoCache) return;
    for (const auto& [number, quest] : m_QuestInfos)
    {
        if (!MeetsStartRequirements(*quest) || FindCharacterQuest(quest->QUEST_INDEX)) continue;
        const BUILDINGNPC_INFO* npc = g_pInfoCache->FindBuildingNpcByNpcKey(quest->QUEST_NPC_INFO.NPC_INDEX);
        if (!npc) continue;

        AVAILABLE_QUEST entry{};
        entry.QuestIndex = quest->QUEST_INDEX;
        copyRecordText(entry.NpcText, bytesOf(npc), kBuildingNpcText);
        copyRecordText(entry.MapName, bytesOf(g_pInfoCache->GetMapInfo(npc->BuildingMapNum)), kMapName);
        // The 40-byte name goes into a 60-byte field that entry{} has zeroed, so the last 20 bytes
        // remain zero and terminate it.
        std::memcpy(entry.QuestName, quest->QUEST_NAME, sizeof(quest->QUEST_NAME));
        copyRecordText(entry.BuildingText, bytesOf(npc), kBuildingText);
        entry.NpcKey = npc->NpcKey;
        m_AvailableQuests.push_back(entry);
    }
}

void CQuestManager::ShowQuestRewards(bool success, int32_t questNumber, int32_t experience)
{
    const CQuestInfo* quest = FindQuestInfo(questNumber);
    if (!quest || !m_pServices || !m_pServices->HasCityWindow()) return;

    // When giver and finishing NPC are the same, the talk texts are read from the giver's block.
    const QUEST_NPC_BLOCK& npc = quest->C_REQ_MEET_NPC_INFO.NPC_INDEX == quest->QUEST_NPC_INFO.NPC_INDEX
                                     ? quest->QUEST_NPC_INFO
                                     : quest->C_REQ_MEET_NPC_INFO;
    m_pServices->ShowMissionGoal(success ? npc.SUCCESS_TALK : npc.FAIL_TALK);
    if (!success) return;

    // The experience is the caller's figure, not the definition's C_PAY_EXPERIENCE. Each format
    // must keep exactly one %d, because the loop passes one int32 value; rewards of zero or less
    // get no line.
    const std::pair<const char*, int32_t> rewards[] = {
        {"奖励属性点%d已添加", quest->C_PAY_BONUS_STAT},
        {"声望%d已添加", quest->C_PAY_FAME},
        {"身份%d已添加", quest->C_PAY_STATUS},
        {"等级%d已上升", quest->C_PAY_LEVEL},
        {"经验值%d已上升", experience},
    };
    for (const auto& [format, value] : rewards)
    {
        if (value <= 0) continue;
        char line[256];
        std::snprintf(line, sizeof(line), format, value);
        m_pServices->AddMessage(line, kRewardColour, kMessageKind);
    }
}

void CQuestManager::GetPosition(float& x, float& y, float& z) const
{
    x = y = z = 0.0f;
    if (m_pServices) m_pServices->GetPosition(x, y, z);
}

MSG_FC_QUEST_REQUEST_START CQuestManager::MakeStartRequest(int32_t questNumber, uint8_t a, uint8_t b,
                                                           const char* text) const
{
    float x, y, z;
    GetPosition(x, y, z);
    return MakeQuestStartRequest(questNumber, a, b, x, y, z, text);
}

// An unknown quest gets time limit 0 here, which matters to direct callers only, as
// SendSuccessRequest turns such quests away first.
MSG_FC_QUEST_REQUEST_SUCCESS CQuestManager::MakeSuccessRequest(int32_t questNumber, int32_t selection) const
{
    const CQuestInfo* quest = FindQuestInfo(questNumber);
    float x, y, z;
    GetPosition(x, y, z);
    const float countdown = m_pServices ? m_pServices->GetCountdownSeconds() : 0.0f;
    return MakeQuestSuccessRequest(questNumber, selection, quest ? quest->TIME_LIMIT_IN_MINUTES : 0,
                                   countdown, x, y, z);
}

// Allows one quest with a time limit at a time. Only a timed request scans the others, and it is
// also refused when that same quest is already in progress. A number without a definition skips
// the check and is still sent.
int CQuestManager::RequestQuestStart(int32_t questNumber, uint8_t a, uint8_t b, const char* text)
{
    const CQuestInfo* requested = FindQuestInfo(questNumber);
    if (requested && requested->TIME_LIMIT_IN_MINUTES != 0)
    {
        for (const auto& [number, quest] : m_QuestInfos)
        {
            if (quest->TIME_LIMIT_IN_MINUTES == 0 || !IsQuestInProgress(number)) continue;
            if (m_pServices)
                m_pServices->AddMessage("目前正在进行另外一个时间限制的任务", kMessageColour, kMessageKind);
            return 0;
        }
    }
    const MSG_FC_QUEST_REQUEST_START body = MakeStartRequest(questNumber, a, b, text);
    return FieldRequests::Send(g_pFieldSocketManager, FieldRequests::QuestRequestStart(body));
}

// The success request and its check share one body and differ only in the message type.
int CQuestManager::SendSuccessRequest(uint16_t type, int32_t questNumber, int32_t selection)
{
    if (!FindQuestInfo(questNumber)) return 0;
    const MSG_FC_QUEST_REQUEST_SUCCESS body = MakeSuccessRequest(questNumber, selection);
    return FieldRequests::Send(g_pFieldSocketManager, FieldRequests::QuestRequestSuccess(type, body));
}

int CQuestManager::RequestQuestSuccess(int32_t questNumber, int32_t selection)
{
    return SendSuccessRequest(T_FC_QUEST_REQUEST_SUCCESS, questNumber, selection);
}

int CQuestManager::RequestQuestSuccessCheck(int32_t questNumber, int32_t selection)
{
    return SendSuccessRequest(T_FC_QUEST_REQUEST_SUCCESS_CHECK, questNumber, selection);
}

void ComputeQuestFileDigest(CQuestManager& manager)
{
    uint32_t size = 0;
    GetFileSha256(manager.m_Digest, &size, kQuestArchivePath);
    manager.m_nDigestFileSize = int32_t(size);
    // The nine characters of the name are copied without their NUL, so these zeros end the text
    // and fill the rest of the 64 bytes that GetQuestFileDigest hands out.
    std::memset(manager.m_szDigestFileName, 0, sizeof(manager.m_szDigestFileName));
    std::memcpy(manager.m_szDigestFileName, kQuestArchiveName, std::strlen(kQuestArchiveName));
    manager.m_bDigestValid = 1;
}
