#pragma once
// Lines of the cursor edit boxes (SplitChatLinePieces: they join back into the text byte for byte,
// a line ends after its "\n" code), and cursor places as (visible column, line). Visible
// characters: a double-byte character counts once, a backslash not at all, and the character
// after a backslash counts unless it is the "n" of a line-break code.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orv
{

struct EDIT_CURSOR
{
    int column;
    int line;
};

int VisibleEditLength(std::string_view line);
// The byte offset in the line after `column` visible characters (clamped to the line).
size_t EditLineByteOffset(std::string_view line, int column);
// The byte position of a cursor in the joined lines.
size_t EditBytePosition(const std::vector<std::string>& lines, EDIT_CURSOR cursor);
// The cursor at a byte position: the start of a line rather than the end of the one before.
EDIT_CURSOR EditCursorAt(const std::vector<std::string>& lines, size_t position);
// The text without line-break codes after the first one.
std::string CutAtLineBreak(std::string_view line);
// The byte length of the character ending at `end` ("\n" codes count as one): 0 at the start.
size_t PreviousEditCharSize(std::string_view text, size_t end);
// The byte length of the character starting at `pos` ("\n" codes count as one): 0 at the end.
size_t NextEditCharSize(std::string_view text, size_t pos);
// Copies the longest prefix of `text` that fits `limit` bytes without cutting a character.
std::string CutEditText(std::string_view text, size_t limit);

} // namespace orv
