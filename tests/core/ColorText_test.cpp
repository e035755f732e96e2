/*
 * Runs tables of cases over text with inline colour codes, where a backslash and a letter open a
 * colour and the same pair closes it. The tests go from the letters themselves through measuring
 * and indexing to the two ways of breaking lines, and end with plain splitting, symbol stripping
 * and digit grouping. Both line breakers take the measuring function as an argument. Most cases
 * pass one that gives ten pixels per visible character, so a width of 55 holds five characters.
 */
#include "core/ColorText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

TEST(ColorText, ColorCodesAreTheTenLetters)
{
    const std::pair<char, uint32_t> table[] = {
        {'a', 0xFFBEB2}, {'b', 0xFF0000}, {'c', 0xFFFF00}, {'e', 0x30B9F5}, {'g', 0x00FF00},
        {'m', 0xFF00FF}, {'q', 0xD0D0D0}, {'r', 0x0000FF}, {'w', 0xFFFFFF}, {'y', 0x00FFFF}};
    int letters = 0;
    // Sweeps every byte value, so a letter accepted beyond the ten in the table would raise the
    // count.
    for (int c = 0; c < 256; ++c) letters += IsColorCodeLetter(static_cast<char>(c));
    EXPECT_EQ(letters, 10);
    for (auto [letter, value] : table)
    {
        EXPECT_EQ(IsColorCodeLetter(letter), 1);
        EXPECT_EQ(GetColorCodeValue(letter), value);
    }
    // An unknown letter gives 0, and case matters: 'r' is a colour, 'R' is not.
    EXPECT_EQ(GetColorCodeValue('n'), 0u);
    EXPECT_EQ(GetColorCodeValue('R'), 0u);
}

// One text with its expected measurements. A double-byte character counts as one visible
// character, a colour code as none, and an escaped backslash or a backslash with n as one. A lone
// backslash at the end counts nothing and is no escape, so "ab\" gives 2.
struct MeasureCase
{
    std::string text;
    int visible;
    // The colour still in force at the end, or 0 once it was closed. In "\r\g" the later code
    // replaces the earlier one, so g is open.
    char open;
    // The letter after the first backslash, whether or not it names a colour: n and a second
    // backslash count too.
    char firstEscape;
};

class ColorTextMeasure : public testing::TestWithParam<MeasureCase>
{
};

TEST_P(ColorTextMeasure, CountsVisibleCharactersAndColours)
{
    const MeasureCase& c = GetParam();
    EXPECT_EQ(GetVisibleTextLength(c.text), c.visible);
    EXPECT_EQ(GetOpenColorLetter(c.text), c.open);
    EXPECT_EQ(GetFirstEscapeLetter(c.text), c.firstEscape);
}

// "\x81\x5C" is a double-byte character whose second byte is a backslash: it escapes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorTextMeasure,
    testing::Values(MeasureCase{"", 0, 0, 0}, MeasureCase{"abc", 3, 0, 0}, MeasureCase{"\\r\\g", 0, 'g', 'r'},
                    MeasureCase{"\\rab\\r", 2, 0, 'r'}, MeasureCase{"x\\rab", 3, 'r', 'r'},
                    MeasureCase{"\\\\r", 2, 0, '\\'}, MeasureCase{"a\\nb", 3, 0, 'n'},
                    MeasureCase{"中文\\y字", 3, 'y', 'y'}, MeasureCase{"\x81\x5Cr", 2, 0, 0},
                    MeasureCase{"\x81\x5C\\g", 1, 'g', 'g'}, MeasureCase{"ab\\", 2, 0, 0}));

TEST(ColorText, ByteIndexOfTheCountthVisibleCharacter)
{
    // Text, count and the byte index just past that many visible characters. Codes on the way are
    // included: in "\ra\rb" two characters end at 2 + 1 + 2 + 1 = 6. A count of 0 gives 0, and a
    // text with too few characters gives -1.
    const std::tuple<std::string, int, int> cases[] = {
        {"abc", 0, 0},     {"abc", 1, 1}, {"abc", 3, 3}, {"abc", 4, -1},   {"\\rab", 1, 3},
        {"\\r\\g", 1, -1}, {"中a", 1, 2}, {"中a", 2, 3}, {"a\\\\b", 2, 3}, {"\\ra\\rb", 2, 6},
    };
    for (const auto& [text, count, index] : cases)
        EXPECT_EQ(GetTextByteIndex(text, count), index) << text << " " << count;
}

// Ten pixels per visible character, as a fixed-pitch font without colour codes would measure.
int TenPixelsPerCharacter(std::string_view text)
{
    return GetVisibleTextLength(text) * 10;
}

struct WrapCase
{
    std::string text;
    int width;
    // When 1, a backslash with n ends the line and is dropped. When 0, the pair stays in the text.
    int newlineCode;
    std::vector<std::string> lines;
};

class ColorTextWrap : public testing::TestWithParam<WrapCase>
{
};

TEST_P(ColorTextWrap, WrapsWithTheColourCarriedOn)
{
    const WrapCase& c = GetParam();
    std::vector<std::string> lines{"kept"};
    EXPECT_EQ(WrapColoredText(c.text, c.width, lines, TenPixelsPerCharacter, c.newlineCode), 1);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "kept") << "lines are appended";
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), c.lines);
}

// In the first case five characters take 50 of the 55 pixels and a sixth would need 60, so the
// line ends after the first B. The next line repeats "\r", because red is still open, and keeps
// the original closing code before CC.
INSTANTIATE_TEST_SUITE_P(Cases, ColorTextWrap,
                         testing::Values(
                             // Red runs over the width and closes on the next line, which starts red.
                             WrapCase{"\\rAAAABBBB\\rCC", 55, 0, {"\\rAAAAB", "\\rBBB\\rCC"}},
                             // A colour carried through a whole line goes on into the next.
                             WrapCase{"\\gAAAAABBBBBCC", 55, 0, {"\\gAAAAA", "\\gBBBBB", "\\gCC"}},
                             WrapCase{"ab\\ncd", 100, 1, {"ab", "cd"}},
                             WrapCase{"ab\\ncd", 100, 0, {"ab\\ncd"}},
                             WrapCase{"\\yab\\ncd", 100, 1, {"\\yab", "\\ycd"}},
                             WrapCase{"中文字", 25, 0, {"中文", "字"}}, WrapCase{"", 100, 0, {}},
                             // A character wider than the line still gets a line of its own.
                             WrapCase{"abc", 5, 0, {"a", "b", "c"}}));

struct ChatSplitCase
{
    std::string text;
    int width;
    std::vector<std::string> lines;
};

class ColorTextChatSplit : public testing::TestWithParam<ChatSplitCase>
{
};

TEST_P(ColorTextChatSplit, BreaksAfterTheCharacterThatReachesTheWidthAndCarriesTheLastEscape)
{
    const ChatSplitCase& c = GetParam();
    std::vector<std::string> lines{"kept"};
    // Unlike WrapColoredText, this keeps the line break code in the line it ends and carries the
    // last escape letter even when its colour was closed.
    SplitChatLines(c.text, c.width, lines, TenPixelsPerCharacter);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), c.lines);
}

// In the case with ABCD, the D reaches 40 pixels and closes the first line. The second line starts
// with the carried "\r" and meets the line break at once, which leaves "\r\n" alone on it. EF then
// starts without a colour.
INSTANTIATE_TEST_SUITE_P(Cases, ColorTextChatSplit,
                         testing::Values(
                             // The character that reaches the width stays on the line it closes.
                             ChatSplitCase{"abcdef", 30, {"abc", "def"}},
                             ChatSplitCase{"中文字", 20, {"中文", "字"}},
                             ChatSplitCase{"\\rAAAABBBB\\rCC", 50, {"\\rAAAAB", "\\rBBB\\rCC"}},
                             // The last escape letter goes on, though its colour was closed.
                             ChatSplitCase{"\\yab\\ycdef", 40, {"\\yab\\ycd", "\\yef"}},
                             // A line break ends the line with its code and carries no colour.
                             ChatSplitCase{"\\yab\\ncd", 100, {"\\yab\\n", "cd"}},
                             // Nor does a carried colour go on past a line break.
                             ChatSplitCase{"\\rABCD\\nEF", 40, {"\\rABCD", "\\r\\n", "EF"}},
                             ChatSplitCase{"", 100, {}}));

TEST(ColorText, ChatPiecesJoinIntoTheTextAndKeepALineBreakWhole)
{
    // Charges ten pixels per byte, codes included, unlike TenPixelsPerCharacter. The backslash in
    // "ab\ncd" therefore reaches 30 pixels by itself.
    const auto bytes = [](std::string_view text) { return static_cast<int>(text.size()) * 10; };
    // At 30 pixels the backslash alone would close "ab\" and leave the "n" to be drawn.
    const std::vector<std::string> pieces = SplitChatLinePieces("ab\\ncd", 30, bytes);
    EXPECT_EQ(pieces, (std::vector<std::string>{"ab\\n", "cd"}));
    // Each piece after the first is prefixed with the last escape letter of the piece before it,
    // its own carried prefix included. "cd" gets g and hands it on to the third piece, whose last
    // letter y then goes to "z" although that colour was closed.
    std::vector<std::string> coloured{"\\gab", "cd", "\\yx\\y", "z"};
    CarryChatColours(coloured);
    EXPECT_EQ(coloured, (std::vector<std::string>{"\\gab", "\\gcd", "\\g\\yx\\y", "\\yz"}));
}

TEST(ColorText, WrapNeedingMoreThanAHundredLinesGivesNothing)
{
    std::vector<std::string> lines;
    // At 15 pixels one character fits on a line, so 101 characters need 101 lines. The call
    // returns 0 and appends nothing, while exactly 100 lines still succeed.
    EXPECT_EQ(WrapColoredText(std::string(101, 'x'), 15, lines, TenPixelsPerCharacter, 0), 0);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(WrapColoredText(std::string(100, 'x'), 15, lines, TenPixelsPerCharacter, 0), 1);
    EXPECT_EQ(lines.size(), 100u);
}

TEST(ColorText, SplitsIntoPiecesShorterThanTheLengthWithoutCuttingCharacters)
{
    // The length is an exclusive limit in bytes: 4 allows pieces of up to 3. Two double-byte
    // characters would take 4 bytes, so each stands alone. An empty text gives one empty piece,
    // where WrapColoredText gives no line.
    const std::tuple<std::string, int, std::vector<std::string>> cases[] = {
        {"abc", 4, {"abc"}},
        {"abcd", 4, {"abc", "d"}},
        {"abcdefg", 4, {"abc", "def", "g"}},
        {"中文字", 4, {"中", "文", "字"}},
        {"a中b", 3, {"a", "中", "b"}},
        {"", 4, {""}},
        {"中a", 2, {"中", "a"}}, // no whole character fits: one at a time
    };
    for (const auto& [text, length, pieces] : cases)
    {
        std::vector<std::string> lines;
        SplitTextByLength(text, length, lines);
        EXPECT_EQ(lines, pieces) << text << " " << length;
    }
}

TEST(ColorText, StripsAsciiSymbolsButKeepsDoubleByteCharactersWhole)
{
    // Mode, text, expected result and number of symbols removed. Mode 0 leaves the text as it is,
    // and spaces are kept in either mode. The bytes 0x40 and 0x5C would be symbols alone, but here
    // they are second halves of characters and must stay.
    const std::tuple<int, std::string, std::string, int> cases[] = {
        {1, "a-b_c! d", "abc d", 3},
        {1, "[x]{y}~@`", "xy", 7},
        {0, "a-b", "a-b", 0},
        {1, "", "", 0},
        {1, "\x81\x40\x81\x5C-", "\x81\x40\x81\x5C", 1},
        {1, "名字.", "名字", 1},
    };
    for (const auto& [mode, text, stripped, removed] : cases)
    {
        // The function edits the text in place, so it needs a writable copy.
        char buffer[64];
        std::strcpy(buffer, text.c_str());
        EXPECT_EQ(StripSymbolCharacters(mode, buffer), removed) << text;
        EXPECT_EQ(std::string(buffer), stripped);
    }
}

TEST(ColorText, GroupsTheDigitsLeftOfThePoint)
{
    // Groups are counted leftwards from the point or the end: 1234567 in fours becomes "123 4567".
    // Digits after the point are untouched, a minus sign gets no separator behind it, and a group
    // size of 0 gives an empty string.
    const std::tuple<std::string, int, char, std::string> cases[] = {
        {"1234567.89", 3, ',', "1,234,567.89"}, {"123", 3, ',', "123"}, {"1234", 3, ',', "1,234"},
        {"1234567", 4, ' ', "123 4567"},        {"1234", 0, ',', ""},   {"-1234567", 3, ',', "-1,234,567"},
        {"0.123456", 3, ',', "0.123456"},
    };
    for (const auto& [number, group, separator, grouped] : cases)
        EXPECT_EQ(InsertThousandsSeparators(number, group, separator), grouped) << number;
}

} // namespace
