// Typing into a field of limited bytes a byte at a time, and reading a record's fixed field: whole
// characters only, whatever byte the limit falls on.
#include "core/FixedField.h"
#include "core/GbkText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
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

// A record's text field read within its width: up to its terminator, the whole field when the text
// fills it, without a lead byte whose second byte the field cut off.
TEST(FixedFieldText, TheTextEndsWithinItsField)
{
    const std::string full(43, 'A');
    const struct
    {
        std::string field; // 43 bytes, then what follows the field in the record
        std::string text;
    } cases[] = {
        {std::string("short\0", 6) + std::string(37, 'x') + "next", "short"},
        {full + "next field", full},
        {std::string(41, 'A') + "\xB0\xA1" + "\xD0\x0F", std::string(41, 'A') + "\xB0\xA1"},
        {std::string(42, 'A') + "\xB0" + "\xA1", std::string(42, 'A')},
    };
    for (const auto& c : cases)
    {
        char record[64] = {};
        std::memcpy(record, c.field.data(), std::min(c.field.size(), sizeof(record)));
        char field[43];
        std::memcpy(field, record, sizeof(field));
        EXPECT_EQ(FixedFieldText(field), c.text);
        EXPECT_EQ(FixedFieldText(record, 43), c.text);
    }
}
