/*
 * Feeds script text to ParseScript and checks the steps or the error that come back. A readable
 * script gives an empty error and its steps in order; an unreadable one gives an error naming the
 * line and no steps.
 */
#include "testserver/Script.h"

#include <gtest/gtest.h>

TEST(TestServerScript, ReadsEveryStep)
{
    SCRIPT script = ParseScript("# login\n"
                                "expect field T_FC_CONNECT_LOGIN\r\n"
                                "delay 25  # then answer\n"
                                "\n"
                                "send im 0x1605 ; T_IC_STRING_128 41 42\n"
                                "sendplain field T_FC_MONSTER_HIDE 0100\n"
                                "drip field T_FC_MONSTER_SHOW 0200\n"
                                "raw field 01 00 00\n"
                                "close im\n");
    ASSERT_EQ(script.error, "");
    // Nine lines give seven steps, as the comment line and the blank line add none. Stopping here
    // on a wrong count keeps the indexing below in range.
    ASSERT_EQ(script.steps.size(), 7u);
    EXPECT_EQ(script.steps[0].kind, StepKind::Expect);
    EXPECT_EQ(script.steps[0].type, 0x3104);
    EXPECT_EQ(script.steps[1].milliseconds, 25);
    EXPECT_EQ(script.steps[2].channel, ServerChannel::IM);
    // Types go out low byte first, so 0x1605 becomes 05 16. The semicolon starts a second message
    // in the same step.
    EXPECT_EQ(script.steps[2].bytes, (std::vector<uint8_t>{0x05, 0x16, 0x01, 0x84, 0x41, 0x42}));
    EXPECT_EQ(script.steps[3].kind, StepKind::SendPlain);
    EXPECT_EQ(script.steps[4].kind, StepKind::Drip);
    EXPECT_EQ(script.steps[5].bytes, (std::vector<uint8_t>{1, 0, 0}));
    EXPECT_EQ(script.steps[6].kind, StepKind::Close);
}

TEST(TestServerScript, NamesTheFirstLineItCannotRead)
{
    const char* bad[] = {"expect field T_NOT_A_TYPE",
                         "send chat T_FC_MONSTER_HIDE",
                         "send field T_FC_MONSTER_HIDE 0",
                         "raw field",
                         "delay soon",
                         "close field now",
                         "teleport field"};
    for (const char* line : bad)
    {
        SCRIPT script = ParseScript(std::string("delay 1\n") + line + "\n");
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(script.error.rfind("line 2:", 0), 0u) << line << " -> " << script.error;
        EXPECT_TRUE(script.steps.empty()) << line;
    }
}
