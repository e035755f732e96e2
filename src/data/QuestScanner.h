#pragma once
// The scanner of the quest script language: cuts the joined script text into tokens, counting
// lines for the compiler's error reports. It works on bytes; GBK appears only inside quoted texts
// and comments, and any byte from 0x80 up elsewhere ends the input.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Token codes: 0 is the end of the input; the keywords run from 258 in the order of
// kQuestKeywords; a single character is its byte read as a signed 8-bit number.
enum QUEST_TOKEN : int32_t
{
    QUEST_TOK_END = 0,
    QUEST_TOK_FIRST_KEYWORD = 258,
    QUEST_TOK_LAST_KEYWORD = 355,
    USER_VARIABLE_TOK = 356,
    INTEGER_TOK = 357,
    WORD_TOK = 358,
    QSTRING_TOK = 359,
};

inline constexpr int QUEST_KEYWORD_COUNT = QUEST_TOK_LAST_KEYWORD - QUEST_TOK_FIRST_KEYWORD + 1;
// The keyword texts in code order: kQuestKeywords[code - QUEST_TOK_FIRST_KEYWORD].
inline constexpr std::string_view kQuestKeywords[QUEST_KEYWORD_COUNT] = {
    "quest",
    "BASIC_INFO",
    "QUEST_INDEX",
    "QUEST_NAME",
    "QUEST_EPISODE_TYPE",
    "QUEST_PARTYTYPE",
    "QUEST_KIND",
    "QUEST_TYPE",
    "QUEST_START_TYPE",
    "QUEST_END_TYPE",
    "QUEST_PARTY_MEMBERS",
    "QUEST_NPC_INFO",
    "NPC_INDEX",
    "NPC_NAME",
    "PRE_TALK",
    "MID_TALK",
    "FAIL_TALK",
    "SUCCESS_TALK",
    "DESCRIPTION",
    "EVENT_MAP",
    "NEXT_QUEST_INDEX",
    "PARTY_QUEST_MEMBER_COUNT",
    "DROP_ITEM_TO_ALL_ATTACK_CHARACTER",
    "TIME_LIMIT_IN_MINUTES",
    "DISCARDABLE_QUEST",
    "BI_QUEST_ATTRI_IS_CITYWAR",
    "BI_QUEST_ATTRI_NEVER_COMPLETION_BY_USER",
    "DROP_ITEM_TO_ALL_PARTY_MEMBERS",
    "START_REQ",
    "S_REQ_UNIT_KIND",
    "S_REQ_LEVEL",
    "S_REQ_ATTACK_PART",
    "S_REQ_DEFENSE_PART",
    "S_REQ_FUEL_PART",
    "S_REQ_SOUL_PART",
    "S_REQ_SHIELD_PART",
    "S_REQ_DODGE_PART",
    "S_REQ_ITEM",
    "S_REQ_QUEST_INDEX",
    "S_REQ_RECV_QUEST_INDEX",
    "S_REQ_GUILD",
    "S_REQ_INFLUENCE_TYPE",
    "S_REQ_START_AREA",
    "START_ACTION",
    "S_PAY_ITEM",
    "S_DEL_ITEM",
    "S_START_MAP_INDEX",
    "S_START_PARTY_WARP_FLAG",
    "COMPLETION_REQ",
    "C_REQ_MEET_NPC_INFO",
    "C_REQ_ITEM",
    "C_REQ_MEET_OBJ_INDEX",
    "C_REQ_DEAD_BY_MONSTER",
    "C_REQ_MEET_MAP_AREA",
    "C_REQ_MONSTER",
    "C_REQ_MIX_ITEM_TARGET",
    "COMPLETION_ACTION",
    "C_PAY_BONUS_STAT",
    "C_PAY_BONUS_SKILL_POINT",
    "C_PAY_FAME",
    "C_PAY_STATUS",
    "C_PAY_LEVEL",
    "C_PAY_EXPERIENCE",
    "C_PAY_WARP_MAP_INDEX",
    "C_DEL_ITEM",
    "C_PAY_ITEM",
    "C_PAY_ITEM_MISSIONMASTER",
    "C_RANDOM_PAY_ITEM",
    "C_MIX_ITEM",
    "C_PAY_PROPENSITY",
    "C_CINEMA_NUM",
    "C_PAY_INFLUENCE_TYPE",
    "FROM",
    "TO",
    "MONSTER",
    "CHARACTER",
    "ALL",
    "ATTACH",
    "AREA",
    "X",
    "Y",
    "R",
    "PER",
    "PROB_100",
    "PROB_1K",
    "PROB_10K",
    "PROB_100K",
    "PROB_256",
    "AND",
    "OR",
    "TRUE",
    "FALSE",
    "->",
    ">",
    "<",
    ">=",
    "<=",
    "==",
};

// The code of a keyword text, matched with its exact letter case; -1 for any other text.
constexpr int32_t QuestKeyword(std::string_view text)
{
    for (int i = 0; i < QUEST_KEYWORD_COUNT; ++i)
        if (text == kQuestKeywords[i]) return QUEST_TOK_FIRST_KEYWORD + i;
    return -1;
}

// A name, word or text keeps at most this many bytes (the 2048-byte value slot less its NUL).
inline constexpr size_t QUEST_TOKEN_TEXT_MAX = 2047;

struct QUEST_TOKEN_VALUE
{
    int32_t Integer = 0; // INTEGER_TOK
    std::string Text;    // USER_VARIABLE_TOK, WORD_TOK and QSTRING_TOK
};

// Counts the lines of the text being compiled, from 1; the error reports quote it.
extern int32_t g_nQuestScriptLine;

class CQuestScanner
{
public:
    // The scanner reads the text in place; the text must outlive it.
    explicit CQuestScanner(std::string_view text) : m_Text(text) {}

    // The next token code, with its value for the value-carrying kinds.
    int32_t yylex(QUEST_TOKEN_VALUE& value);

private:
    std::string_view m_Text;
    size_t m_Pos = 0;
};

// Replaces each pair of single quotes by one quote, in place.
void CollapseDoubledQuotes(std::string& text);

// The scanner and compiler write trace lines to the standard output as they go; tests, the fuzz
// target and the benchmark turn them off.
void SetQuestScriptEcho(bool on);
bool IsQuestScriptEcho();
// One trace line (printf's format), while the echo is on.
void QuestTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
