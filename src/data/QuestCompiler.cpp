#include "data/QuestCompiler.h"

#include "data/QuestParser.h"

#include <cstdio>
#include <string>

namespace
{
QUEST_PARSE_REPORT g_LastParseReport;

void appendWithoutCarriageReturns(std::string& out, const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        if (text[i] != '\r') out.push_back(text[i]);
}
} // namespace

int QuestScriptError(const char* message)
{
    g_LastParseReport.Message = message;
    g_LastParseReport.Line = g_nQuestScriptLine;
    std::printf("Error: %s at line %d\n", message, g_nQuestScriptLine);
    // Nothing waits for a key ("pause"): a console wait would stall a windowed client's start-up,
    // and this system's shell has no such command.
    return 0;
}

const QUEST_PARSE_REPORT& GetLastQuestParseReport()
{
    return g_LastParseReport;
}

bool ParseQuestScript(const char* defsText, size_t defsLength, const char* questText, size_t questLength,
                      QuestInfoMap& questMap, QuestInfoList* questList)
{
    g_LastParseReport = {};
    if (defsLength == 0 || defsText[defsLength - 1] != '\n')
    {
        g_LastParseReport.Result = QUEST_PARSE_SYNTAX_ERROR;
        return false;
    }

    // The two texts are joined in memory; the closing 0xFF byte scans as the end of the input.
    std::string joined;
    joined.reserve(defsLength + questLength + 1);
    appendWithoutCarriageReturns(joined, defsText, defsLength);
    appendWithoutCarriageReturns(joined, questText, questLength);
    joined.push_back('\xFF');

    g_nQuestScriptLine = 1;
    auto parser = std::make_unique<CQuestParser>(joined, questMap, questList);
    g_LastParseReport.Result = parser->yyparse();
    return g_LastParseReport.Result == QUEST_PARSE_OK;
}
