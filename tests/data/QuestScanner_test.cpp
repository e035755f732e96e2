/*
 * Checks how quest script text is cut into tokens and how the store of script variables treats
 * repeated and overlong entries. A table of texts and expected tokens drives one parameterized
 * test: each text goes through scan, which drains a new scanner into a vector, and the two lists
 * are compared whole. Small builders make the expected tokens in the form scan produces. Two more
 * tests cover the global line counter and the length limit of token text; the last two use the
 * variable store alone, without a scanner.
 */
#include "data/QuestScanner.h"
#include "data/QuestUserVariables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Token
{
    int32_t Code;
    std::string Value; // the text, or the integer written out
    bool operator==(const Token&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Token& token)
{
    return out << "{" << token.Code << ", '" << token.Value << "'}";
}

// Stops at the end token, which is not stored, or after the first negative code, which is stored
// as the last element. Echo is switched off globally and stays off afterwards.
std::vector<Token> scan(std::string_view text)
{
    SetQuestScriptEcho(false);
    CQuestScanner scanner(text);
    std::vector<Token> tokens;
    QUEST_TOKEN_VALUE value;
    for (int32_t code = scanner.yylex(value); code != QUEST_TOK_END; code = scanner.yylex(value))
    {
        std::string shown;
        if (code == INTEGER_TOK) shown = std::to_string(value.Integer);
        // One value object serves every yylex call, so its text is copied out before the next call
        // can overwrite it.
        if (code == USER_VARIABLE_TOK || code == WORD_TOK || code == QSTRING_TOK) shown = value.Text;
        tokens.push_back({code, shown});
        // A high byte outside quotes comes out as its signed value, 0xB0 as -80, and nothing after
        // it is read.
        if (code < 0) break;
    }
    return tokens;
}

// Takes the code from the keyword lookup, so these rows check that scanner and lookup agree; just
// the first table row pins keyword codes as numbers.
Token kw(std::string_view keyword)
{
    return {QuestKeyword(keyword), ""};
}
Token ch(char c)
{
    return {int32_t(c), ""};
}
Token integer(int32_t value)
{
    return {INTEGER_TOK, std::to_string(value)};
}
Token word(std::string text)
{
    return {WORD_TOK, text};
}
Token var(std::string text)
{
    return {USER_VARIABLE_TOK, text};
}
Token qstring(std::string text)
{
    return {QSTRING_TOK, text};
}

struct ScanCase
{
    // Ends up in the test's name, so it must be unique and made of letters, digits or underscores.
    const char* Name;
    std::string Text;
    std::vector<Token> Expected;
};

class QuestScannerCases : public testing::TestWithParam<ScanCase>
{
};

TEST_P(QuestScannerCases, YieldsTheTokens)
{
    EXPECT_EQ(scan(GetParam().Text), GetParam().Expected);
}

// Built during static initialization, so QuestKeyword has to work before main. A sign directly
// before a digit belongs to the number: "1+2" yields 1 and 2 with no plus token, while "7 - 3"
// yields three tokens.
const ScanCase kScanCases[] = {
    {"KeywordCodesRunFrom258", "quest BASIC_INFO ==", {{258, ""}, {259, ""}, {355, ""}}},
    {"KeywordNeedsItsOwnCaseAndLength",
     "QUEST quest_ BASIC_INFOx Quest",
     {word("QUEST"), word("quest_"), word("BASIC_INFOx"), word("Quest")}},
    {"LoneLetterKeywords", "X Y R XY", {kw("X"), kw("Y"), kw("R"), word("XY")}},
    {"DollarAndOneLetterIsCharacterAndWord", "$a;", {ch('$'), word("a"), ch(';')}},
    {"DollarBeforeUnderscoreOrDigit", "$_ab $1", {ch('$'), ch('_'), word("ab"), ch('$'), integer(1)}},
    {"VariableNeedsThreeBytes", "$ab $a_ $A9z_", {var("$ab"), var("$a_"), var("$A9z_")}},
    {"IntegerFollowedBySignedInteger", "1+2 7-3", {integer(1), integer(2), integer(7), integer(-3)}},
    {"MinusBeforeBlankIsTheOperator",
     "7 - 3 + 0 -0",
     {integer(7), ch('-'), integer(3), ch('+'), integer(0), integer(0)}},
    {"DecimalPointSplitsNumber", "1.5", {integer(1), ch('.'), integer(5)}},
    {"HexPrefixIsZeroAndWord", "0x1F", {integer(0), word("x1F")}},
    {"LeadingZerosAndSaturation",
     "007 99999999999 -99999999999",
     {integer(7), integer(2147483647), integer(-2147483647 - 1)}},
    {"DoubledQuotesCollapse", "'it''s' '' 'a'''", {qstring("it's"), qstring(""), qstring("a'")}},
    {"UnclosedQuoteIsACharacter", "'ab\ncd'", {ch('\''), word("ab"), word("cd"), ch('\'')}},
    {"DoubleQuotesHaveNoMeaning", "\"a\"", {ch('"'), word("a"), ch('"')}},
    {"CommentRunsToNewline", "a # c 'x' $v\nb", {word("a"), word("b")}},
    {"HashWithoutNewlineIsACharacter", "a #b", {word("a"), ch('#'), word("b")}},
    {"ArrowsAndComparisons",
     "-> > < >= <= == =",
     {kw("->"), kw(">"), kw("<"), kw(">="), kw("<="), kw("=="), ch('=')}},
    {"CarriageReturnIsCharacter13", "a\r", {word("a"), ch('\r')}},
    {"HighByteOutsideQuotesEndsInput", "a \xB0\xA1 b", {word("a"), {int32_t(int8_t('\xB0')), ""}}},
    {"GbkInsideQuotesStays", "'\xC8\xCE\xCE\xF1'", {qstring("\xC8\xCE\xCE\xF1")}},
};

INSTANTIATE_TEST_SUITE_P(Tokens, QuestScannerCases, testing::ValuesIn(kScanCases),
                         [](const testing::TestParamInfo<ScanCase>& info)
                         { return std::string(info.param.Name); });

// The counter is global and needs its start value set here. The text holds five newlines, three of
// them ending the first line and two comments, so 1 becomes 6.
TEST(QuestScanner, CountsEveryNewlineIncludingCommentEnds)
{
    g_nQuestScriptLine = 1;
    scan("a\n#\n# x\n\nb 'c\n'");
    EXPECT_EQ(g_nQuestScriptLine, 6);
}

// Two tokens in all means that the cut-off rest of a long text is dropped, not returned as a
// further token.
TEST(QuestScanner, LongTokensAreCutToTheValueSlot)
{
    std::vector<Token> tokens = scan("'" + std::string(3000, 'g') + "' " + std::string(2500, 'w'));
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].Value.size(), QUEST_TOKEN_TEXT_MAX);
    EXPECT_EQ(tokens[1].Value.size(), QUEST_TOKEN_TEXT_MAX);
}

TEST(QuestUserVariables, FirstDefinitionWinsWhateverItsType)
{
    CQuestUserVariables variables;
    EXPECT_TRUE(variables.SetInt("$lvl", 5));
    EXPECT_FALSE(variables.SetInt("$lvl", 6));
    EXPECT_FALSE(variables.SetString("$lvl", "text"));
    const QUEST_USER_VARIABLE* lvl = variables.Find("$lvl");
    ASSERT_NE(lvl, nullptr);
    EXPECT_EQ(lvl->Type, QUEST_VARIABLE_INT);
    EXPECT_EQ(lvl->Value, 5);

    EXPECT_TRUE(variables.SetString("$txt", std::string(2500, 't')));
    const QUEST_USER_VARIABLE* txt = variables.Find("$txt");
    // A string variable carries -1 in its integer field.
    EXPECT_EQ(txt->Value, -1);
    EXPECT_EQ(std::string(txt->Text).size(), 1999u);
    EXPECT_EQ(variables.Find("$LVL"), nullptr);
}

// Both names are 302 bytes long and differ in the last one. Their stored names, cut to 255, are
// equal, so a lookup comparing just the record's name would mix them up.
TEST(QuestUserVariables, LongNamesStayDistinctThoughTheRecordKeepsACutName)
{
    CQuestUserVariables variables;
    std::string stem = "$" + std::string(300, 'n');
    EXPECT_TRUE(variables.SetInt(stem + "a", 1));
    EXPECT_TRUE(variables.SetInt(stem + "b", 2));
    EXPECT_EQ(variables.Find(stem + "b")->Value, 2);
    EXPECT_EQ(std::string(variables.Find(stem + "a")->Name).size(), 255u);
}
} // namespace
