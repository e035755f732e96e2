// Typing into a field of limited bytes a byte at a time: whole characters only, whatever byte the
// limit falls on.
#include "core/GbkText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The bytes typed one by one into a field of `limit` bytes, as a text field takes them.
std::string TypeInto(const std::string& start, size_t limit, const std::string& typed)
{
    std::string text = start;
    GBK_TYPING state = GBK_TYPING::ANY;
    for (char byte : typed)
        if (GbkTypedByteFits(text.size(), limit, static_cast<uint8_t>(byte), state)) text.push_back(byte);
    return text;
}

TEST(GbkTyping, AFieldTakesWholeCharactersOnly)
{
    const std::string eighteen(18, 'a');
    struct CASE
    {
        const char* what;
        std::string start;
        std::string typed;
        std::string expected;
    } cases[] = {
        {"a character in the last two bytes", std::string(17, 'a'), "中", std::string(17, 'a') + "中"},
        {"a lead byte with one byte left goes with its trail", eighteen, "中", eighteen},
        {"and the next character is refused whole too", eighteen, "中文", eighteen},
        {"the trail looking like a letter is not taken for one", eighteen, "\x81\x41", eighteen},
        {"a letter in the last byte after the refused one", eighteen, "中b", eighteen + "b"},
        {"a trail byte in the lead range completes its lead", std::string(17, 'a'), "\xB0\xB0", std::string(17, 'a') + "\xB0\xB0"},
        {"letters stop at the limit", eighteen, "bcd", eighteen + "b"},
        {"a full field refuses everything", std::string(19, 'a'), "中b", std::string(19, 'a')},
    };
    for (const CASE& c : cases) EXPECT_EQ(TypeInto(c.start, 19, c.typed), c.expected) << c.what;
}

} // namespace
