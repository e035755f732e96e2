#pragma once
// Character stepping in the GBK code page: a lead byte 0x81 to 0xFE and the byte after it form one
// character. Text helpers step by character so that a double-byte character is never split and its
// second byte (which may look like an ASCII letter, a backslash or a symbol) is never read alone.

#include "platform/TextCodec.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using orv::IsGbkLeadByte;

// Bytes of the character at `pos`: 2 for a lead byte followed by another byte, else 1; 0 at the end.
inline size_t GbkCharSize(std::string_view text, size_t pos)
{
    if (pos >= text.size()) return 0;
    return IsGbkLeadByte(static_cast<uint8_t>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

// The byte offset where the last whole character of text starts; 0 for empty text.
inline size_t GbkLastCharStart(std::string_view text)
{
    size_t last = 0;
    for (size_t at = 0; at < text.size(); at += GbkCharSize(text, at)) last = at;
    return last;
}

// Copies the longest prefix of text that fits capacity - 1 bytes without splitting a character,
// and its terminator; capacity must be at least 1.
inline void CopyGbkText(char* destination, size_t capacity, std::string_view text)
{
    size_t length = 0;
    while (const size_t step = GbkCharSize(text, length))
    {
        if (length + step > capacity - 1) break;
        length += step;
    }
    text.copy(destination, length);
    destination[length] = '\0';
}
