#include "core/WordFilter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

struct FilterCase
{
    std::vector<std::string> words;
    std::string text;
    std::string masked;
    int count;
    int length;
};

class WordFilterMasking : public testing::TestWithParam<FilterCase>
{
};

// Narrow literals are GBK at run time, as chat text is.
TEST_P(WordFilterMasking, MasksAsTheWordListSays)
{
    const FilterCase& c = GetParam();
    CWordFilter filter;
    for (const std::string& word : c.words) ASSERT_EQ(filter.AddWord(word), 1) << word;
    char text[256];
    std::strcpy(text, c.text.c_str());
    int count = -1, length = -1;
    EXPECT_EQ(filter.Match(text, count, length), 1);
    EXPECT_EQ(std::string(text), c.masked);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(length, c.length);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WordFilterMasking,
    testing::Values(
        FilterCase{{"bad"}, "so BAD!", "so ***!", 1, 3}, FilterCase{{"BAD"}, "so bad", "so ***", 1, 3},
        FilterCase{{"b a d"}, "xbadx", "x***x", 1, 3},
        FilterCase{{"bad"}, "a b a d!", "a *****!", 1, 5}, // blanks inside the word are masked too
        FilterCase{{"ab", "abcd"}, "abcx", "***x", 1, 3},  // the walk does not back up
        // A blank after a word is walked over before the walk stops, so it is masked with the word.
        FilterCase{{"bad", "ugly"}, "bad and ugly", "****and ****", 2, 8},
        FilterCase{{"坏蛋"}, "你好坏蛋朋友", "你好****朋友", 1, 4},
        FilterCase{{"坏蛋"}, "坏人蛋", "坏人蛋", 0, 0},
        FilterCase{{"ok"}, "nothing here", "nothing here", 0, 0},
        // "\xD6\xD0" must not match the second half of one character and the first half of the next.
        FilterCase{{"\xD6\xD0"}, "\xB0\xD6\xD0\xA1", "\xB0\xD6\xD0\xA1", 0, 0},
        // The second byte of a double-byte character is no ASCII letter, nor upper-cased as one.
        FilterCase{{"a"}, "\x81\x61\x81\x41", "\x81\x61\x81\x41", 0, 0},
        FilterCase{{"\x81\x61"}, "x\x81\x61y\x81\x41", "x**y\x81\x41", 1, 2}));

TEST(WordFilter, RefusesEmptyAndOverlongWordsAndTexts)
{
    CWordFilter filter;
    size_t rootOnly = filter.GetAllocatedBytes();
    EXPECT_EQ(filter.AddWord(""), 0);
    EXPECT_EQ(filter.AddWord(std::string(128, 'a')), 0);
    EXPECT_EQ(filter.GetAllocatedBytes(), rootOnly);
    EXPECT_EQ(filter.AddWord(std::string(127, 'a')), 1);
    EXPECT_EQ(filter.GetAllocatedBytes(), rootOnly * 128) << "one node per distinct byte prefix";
    EXPECT_EQ(filter.AddWord("aaa"), 1);
    EXPECT_EQ(filter.GetAllocatedBytes(), rootOnly * 128);

    std::string longText(128, 'a');
    int count = -1, length = -1;
    EXPECT_EQ(filter.Match(longText.data(), count, length), 0);
    EXPECT_EQ(longText, std::string(128, 'a'));
    EXPECT_EQ(count, 0);
    char empty[1] = "";
    EXPECT_EQ(filter.Match(empty, count, length), 0);

    std::string limit(127, 'a');
    EXPECT_EQ(filter.Match(limit.data(), count, length), 1);
    EXPECT_EQ(limit, std::string(127, '*'));
    EXPECT_EQ(length, 127);
}

} // namespace
