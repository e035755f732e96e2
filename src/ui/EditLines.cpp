/*
 * Converts between byte positions in a text and cursor places given as line and visible column,
 * and steps through or cuts GBK text by whole characters. The lines are taken as consecutive
 * pieces of one text, so their sizes add up to a position. A backslash takes bytes but no column,
 * and one followed by n is a line break.
 */
#include "ui/EditLines.h"

#include "core/GbkText.h"

#include <algorithm>

namespace orv
{
namespace
{
bool IsLineBreakAt(std::string_view text, size_t pos)
{
    // The size test comes first, so a backslash at the very end counts as a lone one.
    return pos + 1 < text.size() && text[pos] == '\\' && text[pos + 1] == 'n';
}
} // namespace

int VisibleEditLength(std::string_view line)
{
    int count = 0;
    for (size_t pos = 0; pos < line.size();)
    {
        if (line[pos] == '\\')
        {
            // For the bytes a, b, backslash, n, c the count is 3.
            pos += IsLineBreakAt(line, pos) ? 2 : 1;
            continue;
        }
        ++count;
        pos += GbkCharSize(line, pos);
    }
    return count;
}

size_t EditLineByteOffset(std::string_view line, int column)
{
    size_t pos = 0;
    for (int passed = 0; passed < column && pos < line.size();)
    {
        if (line[pos] == '\\')
        {
            if (IsLineBreakAt(line, pos)) break; // the cursor never stands behind a line break
            ++pos;
            continue;
        }
        pos += GbkCharSize(line, pos);
        ++passed;
    }
    // A column beyond the end gives the line's size.
    return pos;
}

size_t EditBytePosition(const std::vector<std::string>& lines, EDIT_CURSOR cursor)
{
    size_t position = 0;
    const int line = std::min<int>(cursor.line, static_cast<int>(lines.size()));
    for (int i = 0; i < line; ++i) position += lines[i].size();
    if (line < static_cast<int>(lines.size())) position += EditLineByteOffset(lines[line], cursor.column);
    return position;
}

EDIT_CURSOR EditCursorAt(const std::vector<std::string>& lines, size_t position)
{
    size_t start = 0;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i)
    {
        const std::string& line = lines[i];
        const bool last = i + 1 == static_cast<int>(lines.size());
        if (position < start + line.size() || (last && position <= start + line.size()))
        {
            const size_t within = std::min(position - start, line.size());
            return {VisibleEditLength(std::string_view(line).substr(0, within)), i};
        }
        start += line.size();
    }
    return {0, 0};
}

std::string CutAtLineBreak(std::string_view line)
{
    // Stepping by whole characters keeps a trail byte from being read as a backslash.
    for (size_t pos = 0; pos < line.size(); pos += GbkCharSize(line, pos))
        if (IsLineBreakAt(line, pos)) return std::string(line.substr(0, pos));
    return std::string(line);
}

size_t PreviousEditCharSize(std::string_view text, size_t end)
{
    // Characters are only known from the start: a trail byte may look like a backslash.
    for (size_t pos = 0; pos < end;)
    {
        const size_t step = NextEditCharSize(text, pos);
        // For a, backslash, n and end 3, the second step reaches the end and 2 is returned. The
        // end must lie within the text, since the walk advances only inside it.
        if (pos + step >= end) return end - pos;
        pos += step;
    }
    return 0;
}

size_t NextEditCharSize(std::string_view text, size_t pos)
{
    if (pos >= text.size()) return 0;
    return IsLineBreakAt(text, pos) ? 2 : GbkCharSize(text, pos);
}

std::string CutEditText(std::string_view text, size_t limit)
{
    size_t length = 0;
    while (const size_t step = GbkCharSize(text, length))
    {
        // Three two-byte characters with limit 5 give 4 bytes, so no character is split.
        if (length + step > limit) break;
        length += step;
    }
    return std::string(text.substr(0, length));
}

} // namespace orv
