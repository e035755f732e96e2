#pragma once
// Every quest definition of the game, compiled from the quest archive at start, with the player's
// quest states from the field server. Answers which quests an NPC offers, whether a quest can be
// started or finished and which is in progress; sends the quest requests; writes reward lines.

#include "data/QuestCompiler.h"
#include "net/QuestRequests.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

class CQuestInfo;
class CQuestServices;

inline constexpr uint8_t QUEST_STATE_IN_PROGRESS = 1;
inline constexpr uint8_t QUEST_STATE_COMPLETED = 2;

// The fatal text when the server knows a quest in progress that the quest archive lacks.
extern const char* const QUEST_MISSING_FATAL_TEXT;

#pragma pack(push, 1)
// One of the player's quests as the field server sends it; the rest belongs to the handlers.
struct CHARACTER_QUEST
{
    int32_t QuestIndex;
    uint8_t QuestState;
    uint8_t Rest[35];
};
static_assert(sizeof(CHARACTER_QUEST) == 40);

struct QUEST_MONSTER_COUNT
{
    int32_t QuestIndex;
    int32_t Count;
    int32_t MonsterNum;
};
static_assert(sizeof(QUEST_MONSTER_COUNT) == 12);

inline constexpr size_t AVAILABLE_QUEST_TEXT_SIZE = 60;

// A quest the player may take, with where it is offered.
struct AVAILABLE_QUEST
{
    int32_t QuestIndex;
    char NpcText[AVAILABLE_QUEST_TEXT_SIZE]; // the building-NPC record's text at its offset 52
    char MapName[AVAILABLE_QUEST_TEXT_SIZE]; // of the building's map; empty without a map record
    char QuestName[AVAILABLE_QUEST_TEXT_SIZE];
    char BuildingText[AVAILABLE_QUEST_TEXT_SIZE]; // the building-NPC record's text at its offset 4
    int32_t NpcKey;
};
static_assert(sizeof(AVAILABLE_QUEST) == 248);
#pragma pack(pop)

class CQuestManager
{
public:
    // Compiles the quest archive; a missing or unreadable archive leaves no definitions.
    CQuestManager();
    virtual ~CQuestManager();
    CQuestManager(const CQuestManager&) = delete;
    CQuestManager& operator=(const CQuestManager&) = delete;

    // The neighbours the queries and requests need; not owned.
    void SetServices(CQuestServices* services) { m_pServices = services; }

    // Compiles the texts of the quest archive's entries in name order: the first is the definitions
    // text, every further one a quest text; compiling stops at the first entry that fails.
    void CompileQuestTexts(const std::vector<std::string_view>& entryTexts);

    // The player left the game or the server changed.
    void ClearCharacterQuests();

    const CQuestInfo* FindQuestInfo(int32_t questNumber) const;
    const CHARACTER_QUEST* FindCharacterQuest(int32_t questNumber) const;
    // The character's quests by quest number.
    const std::map<int32_t, CHARACTER_QUEST>& GetCharacterQuests() const { return m_CharacterQuests; }
    bool IsQuestInProgress(int32_t questNumber) const;
    bool IsQuestCompleted(int32_t questNumber) const;
    const CQuestInfo* GetFirstProgressQuest() const;
    // Every quest in progress that has a definition, in quest-number order.
    std::vector<const CQuestInfo*> GetProgressQuests() const;
    const QUEST_MONSTER_COUNT* FindMonsterCount(int32_t monsterNumber) const;
    const CQuestInfo* FindQuestByStartAreaMap(int32_t mapNumber) const;
    const CQuestInfo* FindQuestByMapKey(int32_t mapNumber) const;
    std::vector<const CQuestInfo*> GetQuestsByInfluence(int32_t mask) const;
    std::vector<const CQuestInfo*> GetQuestListByInfluence(int32_t mask) const;
    int CountCompletedPartyType1Quests() const;
    bool CanStartQuest(const CQuestInfo& quest) const;
    bool IsQuestCompletableAtNpc(const CQuestInfo& quest, int32_t npcKey) const;
    // False when the digest was not computed; otherwise the digest, the file size and its name.
    bool GetQuestFileDigest(uint8_t digestOut[32], int32_t& sizeOut, char nameOut[64]) const;

    void AddCharacterQuest(const CHARACTER_QUEST& record);
    void RemoveCharacterQuest(int32_t questNumber);
    // The rule of the monster-count messages: a record of the same quest and monster takes the
    // new count, otherwise one is appended.
    void UpdateMonsterCount(int32_t questNumber, int32_t monsterNumber, int32_t count);
    void OnItemCountChanged(int32_t, int32_t) {}
    void FillQuestList(int32_t npcKey);
    void UpdateAvailableQuests();
    const std::vector<AVAILABLE_QUEST>& GetAvailableQuests() const { return m_AvailableQuests; }
    void ShowQuestRewards(bool success, int32_t questNumber, int32_t experience);

    // The send result, or 0 when the request was refused with a message line.
    int RequestQuestStart(int32_t questNumber, uint8_t a, uint8_t b, const char* text);
    // Nothing is sent (0) when the quest has no definition.
    int RequestQuestSuccess(int32_t questNumber, int32_t selection);
    int RequestQuestSuccessCheck(int32_t questNumber, int32_t selection);

    // The request bodies as they would be sent now, from the own craft's position and the countdown.
    MSG_FC_QUEST_REQUEST_START MakeStartRequest(int32_t questNumber, uint8_t a, uint8_t b,
                                                const char* text) const;
    MSG_FC_QUEST_REQUEST_SUCCESS MakeSuccessRequest(int32_t questNumber, int32_t selection) const;

    std::vector<QUEST_MONSTER_COUNT> m_MonsterCounts;

private:
    friend void ComputeQuestFileDigest(CQuestManager& manager);

    bool MeetsStartRequirements(const CQuestInfo& quest) const;
    int SendSuccessRequest(uint16_t type, int32_t questNumber, int32_t selection);
    void GetPosition(float& x, float& y, float& z) const;

    CQuestServices* m_pServices = nullptr;
    std::vector<AVAILABLE_QUEST> m_AvailableQuests;
    QuestInfoMap m_QuestInfos;
    std::map<int32_t, CHARACTER_QUEST> m_CharacterQuests;
    QuestInfoList m_CompileList;

    int32_t m_bDigestValid = 0;
    uint8_t m_Digest[32] = {};
    int32_t m_nDigestFileSize = 0;
    char m_szDigestFileName[64] = {};
};

extern CQuestManager* g_pQuestManager;

// Computes the quest archive's digest once, right after the manager is built.
void ComputeQuestFileDigest(CQuestManager& manager);
