/*
 * Cuts script text into tokens, one per yylex call, choosing the kind by the first byte and then
 * taking the longest match. Words are looked up in a sorted copy of the keyword table; bytes that
 * start no longer token come back as themselves. The line counter and the echo switch are globals
 * shared by all scanners, and trace lines appear when a token is scanned, before the parser has
 * accepted it.
 */
#include "data/QuestScanner.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <utility>

// yylex only counts up, and constructing a scanner does not set this back to 1.
int32_t g_nQuestScriptLine = 1;

namespace
{
bool g_bQuestScriptEcho = true;

bool isLetter(uint8_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(uint8_t c)
{
    return c >= '0' && c <= '9';
}
bool isWordByte(uint8_t c)
{
    return isLetter(c) || isDigit(c) || c == '_';
}

// Keywords sorted by text, for the lookup of every word the scanner meets.
using KeywordEntry = std::pair<std::string_view, int32_t>;
const std::array<KeywordEntry, QUEST_KEYWORD_COUNT>& sortedKeywords()
{
    // Built and sorted once, on the first call. Each entry carries its code, because sorting loses
    // the position it was derived from.
    static const auto table = []
    {
        std::array<KeywordEntry, QUEST_KEYWORD_COUNT> entries;
        for (int i = 0; i < QUEST_KEYWORD_COUNT; ++i)
            entries[i] = {kQuestKeywords[i], QUEST_TOK_FIRST_KEYWORD + i};
        std::sort(entries.begin(), entries.end());
        return entries;
    }();
    return table;
}

int32_t keywordCode(std::string_view word)
{
    const auto& table = sortedKeywords();
    auto it =
        std::lower_bound(table.begin(), table.end(), word,
                         [](const KeywordEntry& entry, std::string_view text) { return entry.first < text; });
    // lower_bound gives the first entry not below word, which may be a different keyword or the
    // end, so equality still has to be tested.
    return it != table.end() && it->first == word ? it->second : -1;
}

// Literals past 32 bits saturate, so that a huge count stays the largest count.
int32_t toInteger(std::string_view text)
{
    bool negative = text[0] == '-';
    size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    int64_t value = 0;
    for (; i < text.size(); ++i)
    {
        value = value * 10 + (text[i] - '0');
        // Stopping here keeps the 64-bit value from overflowing on long literals. The bound is one
        // above INT32_MAX so that -2147483648 comes out exact, while 2147483648 is clamped to
        // 2147483647.
        if (value > int64_t(INT32_MAX) + 1) break;
    }
    if (negative) value = -value;
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

std::string tokenText(std::string_view text)
{
    text = text.substr(0, QUEST_TOKEN_TEXT_MAX);
    // The value slot is a C string: a NUL byte inside a quoted text ends it.
    return std::string(text.substr(0, text.find('\0')));
}

void traceSection(int32_t code)
{
    static const std::pair<std::string_view, const char*> kSections[] = {
        {"BASIC_INFO", "\tBASIC_INFO_TOK\n"},
        {"START_REQ", "\tSTART_REQ_TOK\n"},
        {"START_ACTION", "\tSTART_ACTION_TOK\n"},
        {"COMPLETION_REQ", "\tCOMPLETION_REQ_TOK\n"},
        {"COMPLETION_ACTION", "\tCOMPLETION_ACTION_TOK\n"},
    };
    for (const auto& [keyword, line] : kSections)
        if (code == QuestKeyword(keyword)) QuestTrace("%s", line);
}
} // namespace

void SetQuestScriptEcho(bool on)
{
    g_bQuestScriptEcho = on;
}

bool IsQuestScriptEcho()
{
    return g_bQuestScriptEcho;
}

void QuestTrace(const char* format, ...)
{
    // The arguments are evaluated by the caller even when the echo is off.
    if (!g_bQuestScriptEcho) return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stdout, format, arguments);
    va_end(arguments);
}

void CollapseDoubledQuotes(std::string& text)
{
    size_t out = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // out never runs ahead of i, so no unread byte is overwritten. Quotes pair up from the
        // left: four become two, three also become two.
        text[out++] = text[i];
        if (text[i] == '\'' && i + 1 < text.size() && text[i + 1] == '\'') ++i;
    }
    text.resize(out);
}

int32_t CQuestScanner::yylex(QUEST_TOKEN_VALUE& value)
{
    // Past the end this gives -1, which becomes 255 as a uint8_t and is neither letter, digit nor
    // underscore, so the loops below stop there without a bounds test.
    const auto at = [this](size_t i) -> int { return i < m_Text.size() ? uint8_t(m_Text[i]) : -1; };
    const auto single = [this](size_t pos)
    {
        m_Pos = pos + 1;
        // The signed reading makes bytes from 0x80 up negative. A NUL byte comes out as 0, the
        // same code as QUEST_TOK_END.
        return int32_t(int8_t(m_Text[pos]));
    };

    for (;;)
    {
        if (m_Pos >= m_Text.size()) return QUEST_TOK_END;
        const size_t start = m_Pos;
        const uint8_t c = m_Text[start];

        if (c == '\n')
        {
            ++g_nQuestScriptLine;
            ++m_Pos;
            continue;
        }
        // Only blanks and tabs are skipped; a carriage return comes back as a character token.
        if (c == ' ' || c == '\t')
        {
            ++m_Pos;
            continue;
        }
        if (c == '#')
        {
            // A comment runs to its newline, which is left for the line count; without one the
            // "#" is a character of its own.
            size_t newline = m_Text.find('\n', start + 1);
            if (newline == std::string_view::npos) return single(start);
            m_Pos = newline;
            continue;
        }

        if (isLetter(c))
        {
            size_t end = start + 1;
            while (isWordByte(at(end))) ++end;
            m_Pos = end;
            std::string_view word = m_Text.substr(start, end - start);
            int32_t code = keywordCode(word);
            if (code >= 0)
            {
                traceSection(code);
                return code;
            }
            value.Text = tokenText(word);
            QuestTrace("\tWORD_TOK: %s\n", value.Text.c_str());
            return WORD_TOK;
        }

        if (c == '$')
        {
            // "$", a letter and at least one more name byte; anything shorter is a lone "$".
            if (!isLetter(at(start + 1)) || !isWordByte(at(start + 2))) return single(start);
            size_t end = start + 3;
            while (isWordByte(at(end))) ++end;
            m_Pos = end;
            // The text keeps its "$", so variables are stored and looked up with it.
            value.Text = tokenText(m_Text.substr(start, end - start));
            QuestTrace("\tUSER_VARIABLE_TOK: %s\n", value.Text.c_str());
            return USER_VARIABLE_TOK;
        }

        // A sign directly before a digit belongs to the number, whatever came before: "7-2" scans
        // as 7 and -2, while "7 - 2" keeps the minus as an operator.
        if (isDigit(c) || ((c == '+' || c == '-') && isDigit(at(start + 1))))
        {
            size_t end = start + 1;
            while (isDigit(at(end))) ++end;
            m_Pos = end;
            value.Integer = toInteger(m_Text.substr(start, end - start));
            QuestTrace("\tINTEGER_TOK: %d\n", value.Integer);
            return INTEGER_TOK;
        }

        if (c == '\'')
        {
            // Longest match of a quote, bytes other than quote and newline or doubled quotes, and
            // a closing quote: every quote met may close, a doubled one may also go on.
            size_t close = std::string_view::npos;
            size_t i = start + 1;
            // A quoted text cannot span lines. GBK's second bytes start at 0x40, so none of them
            // can pass for a quote or a newline.
            while (i < m_Text.size() && m_Text[i] != '\n')
            {
                if (m_Text[i] == '\'')
                {
                    close = i;
                    // In 'it''s' the doubled quote is passed over and the last one closes. If the
                    // line ends without a further quote, as in 'a''b, close still holds the first
                    // of the pair: the token is a, and scanning resumes at the second quote.
                    if (at(i + 1) != '\'') break;
                    i += 2;
                    continue;
                }
                ++i;
            }
            if (close == std::string_view::npos) return single(start);
            m_Pos = close + 1;
            value.Text = tokenText(m_Text.substr(start + 1, close - start - 1));
            // This runs after the cut to QUEST_TOKEN_TEXT_MAX, so a doubled quote counts as two
            // bytes toward that limit.
            CollapseDoubledQuotes(value.Text);
            QuestTrace("\tQSTRING_TOK: %s\n", value.Text.c_str());
            return QSTRING_TOK;
        }

        const int next = at(start + 1);
        std::string_view pair = m_Text.substr(start, 2);
        // Pairs are tried before single characters, or ">=" would scan as ">" and "=". A lone "="
        // falls through to the end and is the character that assignments expect.
        if ((c == '-' && next == '>') || ((c == '>' || c == '<' || c == '=') && next == '='))
        {
            m_Pos = start + 2;
            return QuestKeyword(pair);
        }
        if (c == '>' || c == '<')
        {
            m_Pos = start + 1;
            return QuestKeyword(m_Text.substr(start, 1));
        }
        return single(start);
    }
}
