/*
 * Strips colour codes into a work copy, runs the word filter over it, and finds the first masked
 * run by comparing the result with a copy kept from before.
 */
#include "app/ChatTextFilter.h"

#include "core/ColorText.h"
#include "core/GbkText.h"
#include "core/WordFilter.h"

#include <cstring>
#include <string_view>

namespace
{
// Drops every backslash, and the colour letter after it; false when the result does not fit.
bool StripColorCodes(std::string_view text, char (&work)[CHAT_FILTER_TEXT_SIZE])
{
    size_t length = 0;
    size_t pos = 0;
    while (const size_t step = GbkCharSize(text, pos))
    {
        // A GBK trail byte can equal a backslash, so only a single-byte step is tested.
        if (step == 1 && text[pos] == '\\')
        {
            ++pos;
            if (pos < text.size() && IsColorCodeLetter(text[pos])) ++pos;
            continue;
        }
        // One byte is kept for the terminator: 199 bytes fit, 200 do not.
        if (length + step > CHAT_FILTER_TEXT_SIZE - 1) return false;
        std::memcpy(work + length, text.data() + pos, step);
        length += step;
        pos += step;
    }
    work[length] = '\0';
    return true;
}
} // namespace

void FilterColoredChatText(CWordFilter& filter, char* text, int& matchPos, int& matchLength)
{
    matchPos = 0;
    matchLength = 0;
    char work[CHAT_FILTER_TEXT_SIZE];
    if (!StripColorCodes(text, work)) return;
    char unmasked[CHAT_FILTER_TEXT_SIZE];
    std::memcpy(unmasked, work, sizeof(work));

    int count = 0;
    int masked = 0;
    if (!filter.Match(work, count, masked) || masked < 1) return;
    const size_t length = std::strlen(work);
    // Comparing abcd with ab** gives first 2 and end 4, so position 2 and length 2. Later runs are
    // masked but not reported.
    size_t first = 0;
    while (first < length && work[first] == unmasked[first]) ++first;
    size_t end = first;
    while (end < length && work[end] != unmasked[end]) ++end;
    matchPos = static_cast<int>(first);
    matchLength = static_cast<int>(end - first);
    // The uncoloured text is never longer than the text it came from.
    std::memcpy(text, work, length + 1);
}
