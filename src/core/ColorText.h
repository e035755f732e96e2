#pragma once
// Coloured text: GBK strings in which a backslash and a colour letter switch the colour of what
// follows (the same letter again returns to the base colour, another letter replaces it). The
// helpers measure, index, wrap and cut such text one character (one or two bytes) at a time.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The colour value (0x00BBGGRR) of a colour letter; 0 for any other byte.
uint32_t GetColorCodeValue(char letter);
int IsColorCodeLetter(char letter);

// The byte after the first backslash of the text; 0 when there is none.
char GetFirstEscapeLetter(std::string_view text);
// The colour letter in force at the end of the text; 0 for the base colour.
char GetOpenColorLetter(std::string_view text);

// Visible characters: a colour code counts 0, a backslash and another character count 1, a
// double-byte character counts 1.
int GetVisibleTextLength(std::string_view text);
// The byte offset just after the count-th visible character; 0 for count 0, -1 when the text is shorter.
int GetTextByteIndex(std::string_view text, int count);

// The width in pixels that a text takes in the font it is drawn with (colour codes take no room).
using TextWidthFunction = std::function<int(std::string_view text)>;

// Appends the text wrapped to `width` pixels; a line that starts inside a colour begins with that
// colour's code. With newlineCode a backslash and "n" break the line. Returns 0 and appends
// nothing when more than 100 lines would be needed, else 1.
int WrapColoredText(std::string_view text, int width, std::vector<std::string>& lines,
                    const TextWidthFunction& measureWidth, int newlineCode);

// The chat edit boxes' breaking: a line closes after the character that brings it to `width`
// pixels or more, or after a "\n" code; the pieces join back into the text byte for byte.
std::vector<std::string> SplitChatLinePieces(std::string_view text, int width, const TextWidthFunction& measureWidth);
// Prefixes each line after a coloured one with the colour it carries on: the last escape letter of
// the line as written (a line break carries none).
void CarryChatColours(std::vector<std::string>& lines);
// Appends the chat lines of the text: its pieces with their colours carried on.
void SplitChatLines(std::string_view text, int width, std::vector<std::string>& lines,
                    const TextWidthFunction& measureWidth);

// Appends the text in pieces of at most length - 1 bytes, never cutting a double-byte character.
void SplitTextByLength(std::string_view text, int length, std::vector<std::string>& lines);

// With mode 1, removes the ASCII symbols (33-47, 58-64, 91-96, 123-126) from the NUL-terminated
// text in place and returns how many were removed; double-byte characters stay whole. Else 0.
int StripSymbolCharacters(int mode, char* text);

// "1234567.89" grouped by 3 with ',' gives "1,234,567.89"; group 0 gives an empty text.
std::string InsertThousandsSeparators(std::string_view numberText, int group, char separator);
