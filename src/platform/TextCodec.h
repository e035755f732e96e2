#pragma once
// GBK, the client's text inside, and UTF-8, the system's text outside. Invalid or unmappable
// input never fails: each bad byte or character becomes '?'.

#include <string>
#include <string_view>

namespace orv
{
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);
// The system's wide text (file names handed to the music graph).
std::u16string GbkToUtf16(std::string_view gbk);
std::string Utf16ToUtf8(std::u16string_view utf16);

// A GBK double-byte character starts with 0x81..0xFE.
constexpr bool IsGbkLeadByte(unsigned char byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}
} // namespace orv

// Steps over one GBK character; never past the terminator.
char* CharNextA(const char* text);
// The start of the character before current, stepping from start; start when there is none.
char* CharPrevA(const char* start, const char* current);
