#pragma once
// The quest script compiler: compiles one quest text, preceded by the shared definitions text,
// into quest definitions and adds them to the caller's map and list.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CQuestInfo;

// Definitions by the quest number of their "quest" header; the map owns them.
using QuestInfoMap = std::map<int32_t, std::unique_ptr<CQuestInfo>>;
// Definitions in the order compiled; not owned.
using QuestInfoList = std::vector<CQuestInfo*>;

// Results of a parse, as the grammar gives them.
inline constexpr int QUEST_PARSE_OK = 0;
inline constexpr int QUEST_PARSE_SYNTAX_ERROR = 1;
inline constexpr int QUEST_PARSE_STACK_OVERFLOW = 2;
inline constexpr int QUEST_PARSE_RULE_ERROR = -1; // duplicate quest, variable or division fault

// The outcome of the last compile: its parse result and, after an error, the report. A definitions
// text without its closing newline fails before parsing, as a syntax error without a message.
struct QUEST_PARSE_REPORT
{
    int Result = QUEST_PARSE_OK;
    std::string Message; // empty when no error was reported
    int32_t Line = 0;
};

// True when the whole joined text was parsed without error. The definitions text must end with a
// newline. Quests completed before an error stay in the map and the list; the list may be absent.
bool ParseQuestScript(const char* defsText, size_t defsLength, const char* questText, size_t questLength,
                      QuestInfoMap& questMap, QuestInfoList* questList);

const QUEST_PARSE_REPORT& GetLastQuestParseReport();

// Reports a compile error with the current line as "Error: <message> at line <n>"; always 0.
int QuestScriptError(const char* message);
