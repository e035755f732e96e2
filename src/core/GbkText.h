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

// The length of a name before its server suffix: names from the arena server end in a backslash and
// the server's name. Found by whole characters, since a trail byte may be a backslash.
inline size_t GbkLengthBeforeServerSuffix(std::string_view name)
{
    for (size_t at = 0; at < name.size(); at += GbkCharSize(name, at))
        if (name[at] == '\\') return at;
    return name.size();
}

// Typed text arrives a byte at a time (a double-byte character as its lead byte, then its trail
// byte). A field of `limit` bytes takes a lead byte only with room for its trail byte too, and a
// lead byte it refuses takes its trail byte with it: half a character would show as garbage and
// end the record on a lone lead byte. The state says what the next byte is.
enum class GBK_TYPING
{
    ANY,        // a character starts
    TRAIL,      // the trail byte of a lead byte taken
    DROP_TRAIL, // the trail byte of a lead byte refused
};

// Whether the typed byte joins a text of `length` bytes held within `limit`.
inline bool GbkTypedByteFits(size_t length, size_t limit, uint8_t byte, GBK_TYPING& state)
{
    const GBK_TYPING was = state;
    state = GBK_TYPING::ANY;
    if (was == GBK_TYPING::TRAIL) return true;
    if (was == GBK_TYPING::DROP_TRAIL) return false;
    if (!IsGbkLeadByte(byte)) return length < limit;
    const bool fits = length + 2 <= limit;
    state = fits ? GBK_TYPING::TRAIL : GBK_TYPING::DROP_TRAIL;
    return fits;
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
