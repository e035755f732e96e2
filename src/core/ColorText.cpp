/*
 * Reads, measures and splits GBK text that carries backslash codes for colours and line breaks,
 * and has two plain text helpers at the end. Everything steps by whole characters, because the
 * second byte of a GBK character can equal a backslash or another ASCII symbol. There are two
 * wrapping paths: WrapColoredText drops line-break codes and limits the number of lines, while
 * SplitChatLines keeps the codes and has no limit. Both append to the caller's list.
 */
#include "core/ColorText.h"

#include "core/GbkText.h"

#include <cstring>

namespace
{

struct COLOR_CODE
{
    char letter;
    uint32_t value;
};

// Values have blue in the high byte and red in the low one. None is 0, so a 0 from
// GetColorCodeValue means an unknown letter.
constexpr COLOR_CODE kColorCodes[] = {
    {'a', 0xFFBEB2}, // light blue
    {'b', 0xFF0000}, // blue
    {'c', 0xFFFF00}, // cyan
    {'e', 0x30B9F5}, // orange
    {'g', 0x00FF00}, // green
    {'m', 0xFF00FF}, // magenta
    {'q', 0xD0D0D0}, // light grey
    {'r', 0x0000FF}, // red
    {'w', 0xFFFFFF}, // white
    {'y', 0x00FFFF}, // yellow
};

constexpr size_t kMaxWrappedLines = 100;

// Walks the text character by character, pairing each backslash with the character after it.
// visit(offset, size, escaped) sees every character; a backslash that opens a pair is not visited.
template <typename Visit>
void ForEachCharacter(std::string_view text, Visit&& visit)
{
    // The character after an opening backslash is visited as escaped even if it is a backslash
    // itself, so two in a row make one pair. A lone backslash at the end is not visited.
    bool escaped = false;
    for (size_t pos = 0; pos < text.size();)
    {
        size_t size = GbkCharSize(text, pos);
        if (!escaped && size == 1 && text[pos] == '\\')
            escaped = true;
        else
        {
            if (!visit(pos, size, escaped)) return;
            escaped = false;
        }
        pos += size;
    }
}

} // namespace

uint32_t GetColorCodeValue(char letter)
{
    for (const COLOR_CODE& code : kColorCodes)
        if (code.letter == letter) return code.value;
    return 0;
}

int IsColorCodeLetter(char letter)
{
    for (const COLOR_CODE& code : kColorCodes)
        if (code.letter == letter) return 1;
    return 0;
}

char GetFirstEscapeLetter(std::string_view text)
{
    char letter = 0;
    ForEachCharacter(text,
                     [&](size_t pos, size_t, bool escaped)
                     {
                         if (!escaped) return true;
                         // Any escaped character counts here, not just colour letters; for a
                         // two-byte character this is its first byte.
                         letter = text[pos];
                         return false;
                     });
    return letter;
}

char GetOpenColorLetter(std::string_view text)
{
    char open = 0;
    ForEachCharacter(text,
                     [&](size_t pos, size_t size, bool escaped)
                     {
                         if (escaped && size == 1 && IsColorCodeLetter(text[pos]))
                             open = open == text[pos] ? 0 : text[pos];
                         return true;
                     });
    return open;
}

int GetVisibleTextLength(std::string_view text)
{
    int length = 0;
    ForEachCharacter(text,
                     [&](size_t pos, size_t size, bool escaped)
                     {
                         // Counts characters, not bytes, and leaves out colour codes: "\yab\y" has
                         // length 2. Another escaped character, as in "\n", counts as one.
                         if (!(escaped && size == 1 && IsColorCodeLetter(text[pos]))) ++length;
                         return true;
                     });
    return length;
}

int GetTextByteIndex(std::string_view text, int count)
{
    if (count <= 0) return 0;
    int seen = 0;
    int index = -1;
    ForEachCharacter(text,
                     [&](size_t pos, size_t size, bool escaped)
                     {
                         if (escaped && size == 1 && IsColorCodeLetter(text[pos])) return true;
                         if (++seen < count) return true;
                         // The offset just past the count-th visible character, with codes before
                         // it included: "\yab" with count 1 gives 3. A text with fewer characters
                         // leaves the result at -1.
                         index = static_cast<int>(pos + size);
                         return false;
                     });
    return index;
}

int WrapColoredText(std::string_view text, int width, std::vector<std::string>& lines,
                    const TextWidthFunction& measureWidth, int newlineCode)
{
    // Lines are gathered here first, so a text that needs more than kMaxWrappedLines returns 0
    // with the caller's list untouched.
    std::vector<std::string> wrapped;
    size_t lineStart = 0;
    char carried = 0;
    // A line that begins inside a colour starts with its code; the colour carried on is then the one
    // in force at the end of the line as written, which is how the font will draw it.
    auto emitLine = [&](size_t end)
    {
        if (wrapped.size() == kMaxWrappedLines) return false;
        std::string line;
        if (carried) line = {'\\', carried};
        line.append(text.substr(lineStart, end - lineStart));
        carried = GetOpenColorLetter(line);
        wrapped.push_back(std::move(line));
        return true;
    };

    bool escaped = false;
    for (size_t pos = 0; pos < text.size();)
    {
        size_t size = GbkCharSize(text, pos);
        // The character that reaches the width moves to the next line: at 10 pixels each and width
        // 30, "abcd" gives "ab" and "cd". Testing pos > lineStart leaves at least one character on
        // a line, so the loop gets on even when width is tiny. A carried colour code is not part
        // of the measured text.
        if (pos > lineStart && measureWidth(text.substr(lineStart, pos + size - lineStart)) >= width)
        {
            // A backslash stays with the character it escapes.
            size_t end = escaped && pos - 1 > lineStart ? pos - 1 : pos;
            if (!emitLine(end)) return 0;
            lineStart = pos = end;
            escaped = false;
            continue;
        }
        if (escaped)
        {
            escaped = false;
            if (newlineCode && text[pos] == 'n')
            {
                // The line ends before the backslash and the next begins after the 'n', so the
                // code itself vanishes. With newlineCode 0 the pair stays in the text.
                if (!emitLine(pos - 1)) return 0;
                lineStart = pos + 1;
            }
        }
        else if (size == 1 && text[pos] == '\\')
            escaped = true;
        pos += size;
    }
    if (lineStart < text.size() && !emitLine(text.size())) return 0;

    lines.insert(lines.end(), std::make_move_iterator(wrapped.begin()),
                 std::make_move_iterator(wrapped.end()));
    return 1;
}

std::vector<std::string> SplitChatLinePieces(std::string_view text, int width, const TextWidthFunction& measureWidth)
{
    std::vector<std::string> pieces;
    size_t lineStart = 0;
    bool escaped = false;
    for (size_t pos = 0; pos < text.size();)
    {
        const size_t size = GbkCharSize(text, pos);
        const bool backslash = !escaped && size == 1 && text[pos] == '\\';
        const bool lineBreak = escaped && size == 1 && text[pos] == 'n';
        // A "\n" code is never split between two lines: its backslash waits for the letter.
        const bool opensLineBreak = backslash && pos + 1 < text.size() && text[pos + 1] == 'n';
        const size_t end = pos + size;
        // Unlike in WrapColoredText, the character that reaches the width stays and ends the
        // piece: at 10 pixels each and width 30, "abcd" gives "abc" and "d". A line-break code
        // stays at the end of its piece, so the pieces joined together give the text again.
        if (lineBreak || (!opensLineBreak && measureWidth(text.substr(lineStart, end - lineStart)) >= width))
        {
            pieces.emplace_back(text.substr(lineStart, end - lineStart));
            lineStart = end;
        }
        escaped = backslash;
        pos = end;
    }
    if (lineStart < text.size()) pieces.emplace_back(text.substr(lineStart));
    return pieces;
}

void CarryChatColours(std::vector<std::string>& lines)
{
    char carried = 0;
    for (std::string& line : lines)
    {
        if (carried) line.insert(0, std::string{'\\', carried});
        char last = 0;
        ForEachCharacter(line,
                         [&](size_t pos, size_t size, bool escaped)
                         {
                             // The last code wins, whatever its letter, and repeating it does not
                             // close it as in GetOpenColorLetter. The scan includes the code just
                             // inserted, so a line without codes passes the colour on.
                             if (escaped && size == 1) last = line[pos];
                             return true;
                         });
        // Carrying the line break on would open every later line with it, and those draw empty.
        carried = last == 'n' ? 0 : last;
    }
}

void SplitChatLines(std::string_view text, int width, std::vector<std::string>& lines,
                    const TextWidthFunction& measureWidth)
{
    std::vector<std::string> pieces = SplitChatLinePieces(text, width, measureWidth);
    // Colours go in after splitting, so the inserted codes do not affect the measured widths.
    CarryChatColours(pieces);
    lines.insert(lines.end(), std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
}

void SplitTextByLength(std::string_view text, int length, std::vector<std::string>& lines)
{
    // A line holds at most length - 1 bytes: length 5 splits "abcdefgh" into "abcd" and "efgh". A
    // two-byte character that would pass the limit moves whole to the next line.
    size_t limit = length > 1 ? static_cast<size_t>(length) - 1 : 0;
    while (length <= 0 || text.size() >= static_cast<size_t>(length))
    {
        // Reached with empty text only when length is 0 or less, where each character becomes a
        // line. With a positive length, empty text adds one empty line.
        if (text.empty()) return;
        size_t end = 0;
        while (end < text.size() && end + GbkCharSize(text, end) <= limit) end += GbkCharSize(text, end);
        // A length too small for one character still moves on by one.
        if (end == 0) end = GbkCharSize(text, 0);
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    lines.emplace_back(text);
}

int StripSymbolCharacters(int mode, char* text)
{
    if (mode != 1 || !text || !*text) return 0;
    // The four ranges are the printable ASCII symbols; space, digits and letters stay.
    auto isSymbol = [](unsigned char c) {
        return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126);
    };
    std::string_view source(text, std::strlen(text));
    size_t out = 0;
    int removed = 0;
    for (size_t pos = 0; pos < source.size();)
    {
        size_t size = GbkCharSize(source, pos);
        if (size == 1 && isSymbol(static_cast<unsigned char>(source[pos])))
            ++removed;
        else
        {
            // Compacts in place: out never passes pos, so unread text is not overwritten, but the
            // two ranges may overlap, hence memmove.
            std::memmove(text + out, text + pos, size);
            out += size;
        }
        pos += size;
    }
    text[out] = '\0';
    return removed;
}

std::string InsertThousandsSeparators(std::string_view numberText, int group, char separator)
{
    // Guards the division below; the result is then empty, not the number unchanged.
    if (group <= 0) return {};
    size_t point = numberText.find('.');
    std::string_view whole = numberText.substr(0, point);
    std::string result;
    // A sign is not a digit: "-1234" groups as "-1,234".
    if (!whole.empty() && (whole.front() == '-' || whole.front() == '+'))
    {
        result += whole.front();
        whole.remove_prefix(1);
    }
    for (size_t i = 0; i < whole.size(); ++i)
    {
        // Counts the digits still to come: in "1234567" with group 3, separators go in before i =
        // 1 (6 left) and i = 4 (3 left), giving "1,234,567".
        if (i > 0 && (whole.size() - i) % static_cast<size_t>(group) == 0) result += separator;
        result += whole[i];
    }
    // The fraction is copied ungrouped, point included: "1234.5678" becomes "1,234.5678".
    if (point != std::string_view::npos) result.append(numberText.substr(point));
    return result;
}
