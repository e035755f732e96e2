/*
 * Turns a quest script into user variables and quest definitions by recursive descent, roughly one
 * function per grammar rule. The functions share one lookahead token through Peek, Consume and
 * Expect; its value sits in m_Value and has to be copied before the next fetch. Errors are
 * reported at once and thrown as Abort, which yyparse turns into a result code. Alongside, m_Depth
 * counts mirrored stack entries: Consume adds one and ReduceTo folds a finished rule into one. A
 * quest enters the map only after its closing semicolon, so definitions completed before an error
 * stay there.
 */
#include "data/QuestParser.h"

#include "data/QuestUserVariables.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace
{
// Deeper nesting than this many stack entries fails the parse instead of growing the stacks.
constexpr size_t kMaxStackDepth = 10000;

bool isSectionKeyword(int32_t token)
{
    return token == QuestKeyword("BASIC_INFO") || token == QuestKeyword("START_REQ") ||
           token == QuestKeyword("START_ACTION") || token == QuestKeyword("COMPLETION_REQ") ||
           token == QuestKeyword("COMPLETION_ACTION");
}

bool isProbabilityKeyword(int32_t token)
{
    return token == QuestKeyword("PROB_100") || token == QuestKeyword("PROB_1K") ||
           token == QuestKeyword("PROB_10K") || token == QuestKeyword("PROB_100K") ||
           token == QuestKeyword("PROB_256");
}

// Lowest first; every operator is left-associative.
int precedence(int32_t token)
{
    if (token == '+' || token == '-') return 1;
    if (token == '*' || token == '/') return 2;
    // AND and OR share the tightest level, above multiplication: "2 * 6 AND 3" is 2 * (6 AND 3),
    // that is 2 * 2 = 4.
    if (token == QuestKeyword("AND") || token == QuestKeyword("OR")) return 3;
    // Zero tells ParseExpression that the token is no operator, so each operator's level has to be
    // above zero.
    return 0;
}

int32_t applyOperator(int32_t token, int32_t a, int32_t b)
{
    // Arithmetic wraps at 32 bits as the machine's would.
    switch (token)
    {
    case '+':
        return int32_t(uint32_t(a) + uint32_t(b));
    case '-':
        return int32_t(uint32_t(a) - uint32_t(b));
    case '*':
        return int32_t(uint32_t(a) * uint32_t(b));
    case '/':
        // INT32_MIN / -1 does not fit in 32 bits and is undefined in C++, so it gives the wrapped
        // result. The caller has to rule out a zero divisor, as reduceAbove does. Other quotients
        // truncate toward zero: -7 / 2 is -3.
        return (a == INT32_MIN && b == -1) ? INT32_MIN : a / b;
    }
    // Both work bitwise: 6 AND 3 is 2, 6 OR 3 is 7. Any other token would be taken for OR, so only
    // tokens with a nonzero precedence may be passed.
    return token == QuestKeyword("AND") ? (a & b) : (a | b);
}
} // namespace

CQuestParser::CQuestParser(std::string_view text, QuestInfoMap& questMap, QuestInfoList* questList)
    : m_Scanner(text), m_QuestMap(questMap), m_QuestList(questList)
{
}

// Only Abort is turned into a result; other exceptions, such as a failed allocation, pass through
// to the caller.
int CQuestParser::yyparse()
{
    try
    {
        ParseScript();
        return QUEST_PARSE_OK;
    }
    catch (const Abort& abort)
    {
        return abort.Result;
    }
}

int32_t CQuestParser::Peek()
{
    // Fetching a token is what moves the line count forward, so it happens as late as possible and
    // once per token. An error raised right after a Consume still carries the line of the consumed
    // token.
    if (!m_HaveToken)
    {
        // Any code below zero (a byte from 0x80 up) is the end of the input.
        m_Token = std::max(m_Scanner.yylex(m_Value), int32_t(QUEST_TOK_END));
        m_HaveToken = true;
    }
    return m_Token;
}

void CQuestParser::Consume()
{
    // The next token is not fetched here, so m_Value keeps the consumed token's value until the
    // next Peek.
    m_HaveToken = false;
    Push();
}

void CQuestParser::Expect(int32_t token)
{
    if (Peek() != token) SyntaxError();
    Consume();
}

void CQuestParser::SyntaxError()
{
    QuestScriptError("parse error");
    throw Abort{QUEST_PARSE_SYNTAX_ERROR};
}

void CQuestParser::RuleError(const char* message)
{
    QuestScriptError(message);
    throw Abort{QUEST_PARSE_RULE_ERROR};
}

void CQuestParser::Push()
{
    // m_Depth starts at 1, so 9999 is the highest count that goes through.
    if (++m_Depth >= kMaxStackDepth)
    {
        QuestScriptError("parser stack overflow");
        throw Abort{QUEST_PARSE_STACK_OVERFLOW};
    }
}

void CQuestParser::ReduceTo(size_t mark)
{
    // Everything above mark becomes one entry: with mark 5 and depth 9 the count ends at 6. A rule
    // that consumed nothing goes from 5 to 6 too, as an empty rule also leaves an entry.
    m_Depth = mark;
    Push();
}

void CQuestParser::ParseScript()
{
    const size_t mark = m_Depth;
    // The body runs before the end is tested, so a script without a definition is a syntax error.
    do
    {
        const int32_t token = Peek();
        if (token == USER_VARIABLE_TOK)
            ParseVariableDefinition();
        else if (token == QuestKeyword("quest"))
            ParseQuestDefinition();
        else
            SyntaxError();
        // The list so far folds into one entry, so the number of definitions does not add up
        // toward the stack limit.
        ReduceTo(mark);
    } while (Peek() != QUEST_TOK_END);
}

void CQuestParser::ParseVariableDefinition()
{
    const size_t mark = m_Depth;
    const std::string name = m_Value.Text;
    Consume();
    Expect('=');

    if (Peek() == QSTRING_TOK)
    {
        const std::string text = m_Value.Text;
        Consume();
        Expect(';');
        g_QuestUserVariables.SetString(name, text);
        QuestTrace("user variable %s = %s\n", name.c_str(), text.c_str());
    }
    else if (Peek() == USER_VARIABLE_TOK)
    {
        // The name has to be consumed before the next token can tell the copy "$ab = $cd;" from
        // the expression "$ab = $cd + 1;". A copy takes over either type, while an expression
        // needs an integer.
        const std::string source = m_Value.Text;
        Consume();
        if (Peek() == ';')
        {
            Consume();
            const QUEST_USER_VARIABLE* variable = g_QuestUserVariables.Find(source);
            if (!variable) RuleError("User Variable NOT Defined");
            if (variable->Type == QUEST_VARIABLE_INT)
            {
                // The value is read out before SetInt changes the table that the pointer came
                // from; the string branch does the same.
                const int32_t value = variable->Value;
                g_QuestUserVariables.SetInt(name, value);
                QuestTrace("user variable %s = %d\n", name.c_str(), value);
            }
            else
            {
                const std::string text = variable->Text;
                g_QuestUserVariables.SetString(name, text);
                QuestTrace("user variable %s = %s\n", name.c_str(), text.c_str());
            }
        }
        else
        {
            // The operand is already consumed and counted in m_Depth, so its value is handed over
            // instead of being read again.
            const int32_t first = VariableValue(source);
            const int32_t value = ParseExpression(&first);
            Expect(';');
            g_QuestUserVariables.SetInt(name, value);
            QuestTrace("user variable %s = %d\n", name.c_str(), value);
        }
    }
    else
    {
        const int32_t value = ParseExpression();
        Expect(';');
        g_QuestUserVariables.SetInt(name, value);
        QuestTrace("user variable %s = %d\n", name.c_str(), value);
    }
    ReduceTo(mark);
}

void CQuestParser::ParseQuestDefinition()
{
    const size_t mark = m_Depth;
    Consume();
    Expect('(');
    // The number has to be a literal; a variable or an expression is a syntax error here.
    if (Peek() != INTEGER_TOK) SyntaxError();
    const int32_t questNumber = m_Value.Integer;
    Consume();
    Expect(')');
    Expect('{');
    const size_t listMark = m_Depth;
    do
    {
        // At least one section is required. Sections may come in any order and may repeat.
        ParseSection();
        ReduceTo(listMark);
    } while (isSectionKeyword(Peek()));
    Expect('}');
    Expect(';');

    // The map key is the header's number, whatever QUEST_INDEX says.
    if (m_QuestMap.count(questNumber)) RuleError("QuestIndex dup");
    std::unique_ptr<CQuestInfo> copy = m_Scratch.Clone();
    // The raw pointer is taken before the move empties copy. The list only borrows the object, so
    // its entry must not outlive the one in the map.
    CQuestInfo* definition = copy.get();
    m_QuestMap.emplace(questNumber, std::move(copy));
    if (m_QuestList) m_QuestList->push_back(definition);
    QuestTrace("quest %d defined...\n", questNumber);
    m_Scratch.Reset();
    ReduceTo(mark);
}

void CQuestParser::ParseSection()
{
    const size_t mark = m_Depth;
    if (!isSectionKeyword(Peek())) SyntaxError();
    Consume();
    Expect('{');
    // A section may be empty, but its braces and the semicolon are still required.
    if (Peek() != '}')
    {
        const size_t listMark = m_Depth;
        do
        {
            ParseStatement();
            ReduceTo(listMark);
        } while (Peek() != '}');
    }
    Expect('}');
    Expect(';');
    ReduceTo(mark);
}

int32_t CQuestParser::VariableValue(const std::string& name)
{
    const QUEST_USER_VARIABLE* variable = g_QuestUserVariables.Find(name);
    if (!variable) RuleError("User Variable NOT Defined");
    if (variable->Type != QUEST_VARIABLE_INT) RuleError("User Variable Type NOT Matched");
    return variable->Value;
}

// Evaluates while reading, with an explicit stack instead of recursion, so nested parentheses do
// not deepen the call stack. In "2 + 3 * 4" the "*" leaves the weaker "+" waiting; the end folds 3
// * 4 to 12, then 2 + 12 to 14. In "10 - 4 - 3" the second "-" folds 10 - 4 first, giving 3.
int32_t CQuestParser::ParseExpression(const int32_t* firstOperand)
{
    // The operands, operators and open parentheses as the LALR parser stacks them; reductions
    // happen when the lookahead shows that an operator's right side is complete.
    enum EntryKind
    {
        Operand,
        Operator,
        OpenParen,
    };
    struct Entry
    {
        EntryKind Kind;
        int32_t Value;
    };
    std::vector<Entry> stack;
    int openParens = 0;

    const auto reduceAbove = [&](int minPrecedence)
    {
        // An open parenthesis below the top operand is not an Operator, so folding never crosses
        // it.
        while (stack.size() >= 3 && stack[stack.size() - 2].Kind == Operator &&
               precedence(stack[stack.size() - 2].Value) >= minPrecedence)
        {
            const int32_t right = stack.back().Value;
            const int32_t op = stack[stack.size() - 2].Value;
            const int32_t left = stack[stack.size() - 3].Value;
            if (op == '/' && right == 0) RuleError("divided by zero");
            stack.resize(stack.size() - 2);
            stack.back().Value = applyOperator(op, left, right);
            // Left side, operator and right side become one entry, here as on the local stack.
            m_Depth -= 2;
        }
    };

    bool needOperand = true;
    if (firstOperand)
    {
        stack.push_back({Operand, *firstOperand});
        needOperand = false;
    }
    for (;;)
    {
        if (needOperand)
        {
            const int32_t token = Peek();
            if (token == '(')
            {
                Consume();
                stack.push_back({OpenParen, 0});
                ++openParens;
                continue;
            }
            int32_t value = 0;
            if (token == INTEGER_TOK)
            {
                value = m_Value.Integer;
                Consume();
            }
            else if (token == USER_VARIABLE_TOK)
            {
                const std::string name = m_Value.Text;
                Consume();
                value = VariableValue(name);
            }
            else
            {
                SyntaxError();
            }
            stack.push_back({Operand, value});
            needOperand = false;
        }

        const int32_t token = Peek();
        if (const int level = precedence(token))
        {
            reduceAbove(level);
            Consume();
            stack.push_back({Operator, token});
            needOperand = true;
            continue;
        }
        reduceAbove(1);
        // Outside its own parentheses the expression ends at the first token that is no operator
        // and leaves it as the lookahead. Callers rely on this to find their own ")", "," or "~",
        // or the "(" after an item number.
        if (openParens == 0) return stack.back().Value;
        if (token != ')') SyntaxError();
        Consume();
        const int32_t value = stack.back().Value;
        stack.pop_back();
        // The value replaces the open parenthesis. The ")" was counted by Consume but never put on
        // the local stack, so m_Depth drops from three entries to one.
        stack.back() = {Operand, value};
        m_Depth -= 2;
        --openParens;
    }
}

// Accepts a quoted text or a variable of string type; an integer variable is a rule error, not
// converted.
std::string CQuestParser::ParseText()
{
    const int32_t token = Peek();
    if (token == QSTRING_TOK)
    {
        std::string text = m_Value.Text;
        Consume();
        return text;
    }
    if (token != USER_VARIABLE_TOK) SyntaxError();
    const std::string name = m_Value.Text;
    Consume();
    const QUEST_USER_VARIABLE* variable = g_QuestUserVariables.Find(name);
    if (!variable) RuleError("User Variable NOT Defined");
    if (variable->Type != QUEST_VARIABLE_STRING) RuleError("User Variable Type NOT Matched");
    return variable->Text;
}

// Both bounds come from one of four forms: "(5)" gives 5 to 5, "(5~20)" gives 5 to 20, "(~20)"
// gives 0 to 20, and "(5~)" gives 5 to INT32_MAX.
QUEST_RANGE CQuestParser::ParseRange()
{
    const size_t mark = m_Depth;
    Expect('(');
    QUEST_RANGE range{};
    if (Peek() == '~')
    {
        Consume();
        range = {0, ParseExpression()};
    }
    else
    {
        range.Min = ParseExpression();
        range.Max = range.Min;
        if (Peek() == '~')
        {
            Consume();
            range.Max = Peek() == ')' ? INT32_MAX : ParseExpression();
        }
    }
    Expect(')');
    ReduceTo(mark);
    return range;
}

QUEST_AREA CQuestParser::ParseArea()
{
    const size_t mark = m_Depth;
    // These values stand when AREA is absent. X, Y and Radius also stay -1 when only a map is
    // given, as in "AREA 7".
    QUEST_AREA area = {0, -1, -1, -1};
    if (Peek() == QuestKeyword("AREA"))
    {
        Consume();
        area.MapIndex = ParseExpression();
        if (Peek() == '(')
        {
            Consume();
            Expect(QuestKeyword("X"));
            area.X = ParseExpression();
            Expect(',');
            Expect(QuestKeyword("Y"));
            area.Y = ParseExpression();
            Expect(',');
            Expect(QuestKeyword("R"));
            area.Radius = ParseExpression();
            Expect(')');
        }
    }
    ReduceTo(mark);
    return area;
}

QUEST_ITEM_COUNT CQuestParser::ParseItemCount()
{
    const size_t mark = m_Depth;
    QUEST_ITEM_COUNT item{};
    item.ItemNum = ParseExpression();
    Expect('(');
    if (Peek() == QuestKeyword("ALL"))
    {
        Consume();
        item.Count = QUEST_COUNT_ALL;
    }
    else
    {
        item.Count = ParseExpression();
    }
    Expect(')');
    ReduceTo(mark);
    return item;
}

QUEST_PAY_ITEM CQuestParser::ParsePayItem()
{
    const size_t mark = m_Depth;
    const QUEST_ITEM_COUNT item = ParseItemCount();
    QUEST_PAY_ITEM pay{};
    pay.ItemNum = item.ItemNum;
    pay.Count = item.Count;

    // PER, ATTACH and TO are each optional but have to come in this order. Each leaves one stack
    // entry even when absent, hence the ReduceTo outside each if.
    size_t optionMark = m_Depth;
    if (Peek() == QuestKeyword("PER"))
    {
        Consume();
        pay.PerValue = ParseExpression();
    }
    ReduceTo(optionMark);
    optionMark = m_Depth;
    if (Peek() == QuestKeyword("ATTACH"))
    {
        Consume();
        pay.Attach = 1;
    }
    ReduceTo(optionMark);
    optionMark = m_Depth;
    // 0xFFFF marks a missing TO, so an explicit "TO 65535" gives the same result.
    pay.ToValue = 0xFFFF;
    if (Peek() == QuestKeyword("TO"))
    {
        Consume();
        pay.ToValue = uint16_t(ParseExpression());
    }
    ReduceTo(optionMark);
    ReduceTo(mark);
    return pay;
}

QUEST_RANDOM_ITEM CQuestParser::ParseRandomItem()
{
    const size_t mark = m_Depth;
    QUEST_RANDOM_ITEM item{};
    item.ItemNum = ParseExpression();
    Expect('(');
    item.Count = ParseExpression();
    Expect(',');
    // Only the low 16 bits are kept: 65537 becomes 1.
    item.Probability = uint16_t(ParseExpression());
    Expect(')');
    ReduceTo(mark);
    return item;
}

int32_t CQuestParser::ParseBoolean()
{
    const int32_t token = Peek();
    if (token != QuestKeyword("TRUE") && token != QuestKeyword("FALSE")) SyntaxError();
    Consume();
    return token == QuestKeyword("TRUE") ? 1 : 0;
}

int32_t CQuestParser::ParseProbability()
{
    const size_t mark = m_Depth;
    if (!isProbabilityKeyword(Peek())) SyntaxError();
    Consume();
    Expect('(');
    // The keyword is checked but not passed on: "PROB_100 (30)" and "PROB_1K (30)" both return 30.
    const int32_t value = ParseExpression();
    Expect(')');
    ReduceTo(mark);
    return value;
}
