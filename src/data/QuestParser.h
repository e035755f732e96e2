#pragma once
// Internal to the quest compiler: the recursive-descent parser of the script grammar. It keeps a
// count of the entries an LALR(1) parser of the same grammar would hold on its stacks, so that
// the stack limit and the moments of the rule actions (and so the lines they report) match it.

#include "data/QuestCompiler.h"
#include "data/QuestInfo.h"
#include "data/QuestScanner.h"

#include <string>
#include <string_view>
#include <vector>

class CQuestParser
{
public:
    CQuestParser(std::string_view text, QuestInfoMap& questMap, QuestInfoList* questList);

    // QUEST_PARSE_OK, or the result of the first error, which ends the parse.
    int yyparse();

private:
    struct Abort
    {
        int Result;
    };

    // Tokens: the lookahead is fetched only when a decision needs it.
    int32_t Peek();
    void Consume();
    void Expect(int32_t token);
    [[noreturn]] void SyntaxError();
    [[noreturn]] void RuleError(const char* message);

    // The mirrored stack of the LALR parser.
    void Push();
    void ReduceTo(size_t mark);

    void ParseScript();
    void ParseVariableDefinition();
    void ParseQuestDefinition();
    void ParseSection();
    void ParseStatement();
    void ParseNpcBlock(QUEST_NPC_BLOCK& target);
    void ParseNpcStatement();

    // Values of the grammar's symbols.
    int32_t ParseExpression(const int32_t* firstOperand = nullptr);
    int32_t VariableValue(const std::string& name);
    std::string ParseText();
    QUEST_RANGE ParseRange();
    QUEST_AREA ParseArea();
    QUEST_ITEM_COUNT ParseItemCount();
    QUEST_PAY_ITEM ParsePayItem();
    QUEST_RANDOM_ITEM ParseRandomItem();
    int32_t ParseBoolean();
    int32_t ParseProbability();

    // Statements with a value form of their own.
    void ParseRequiredItem();
    void ParseMonsterRequirement();
    void ParseRandomPay();
    void ParseMixItem();

    CQuestScanner m_Scanner;
    int32_t m_Token = 0;
    bool m_HaveToken = false;
    QUEST_TOKEN_VALUE m_Value;
    size_t m_Depth = 1;

    QuestInfoMap& m_QuestMap;
    QuestInfoList* m_QuestList;
    CQuestInfo m_Scratch;
    QUEST_NPC_BLOCK m_ScratchNpc{};
};
