/*
 * Tests for turning the launcher's command line into a LAUNCHER_FIELDS. An argument list goes into
 * an ArgumentMemory, ReadLauncherLine parses its argc and argv, and the checks look both at the
 * fields and at the argument memory left behind. The fields are filled all or nothing, while the
 * login string disappears from the arguments whether or not the line is accepted.
 */
#include "net/LauncherLine.h"

#include "support/ArgumentMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// Eleven strings for ten fields: entry 0 is the program name, so an index here is also the argv
// index, for example 6 for the login string.
const std::vector<std::string> kTenFields = {"orvclient", "10.0.0.1", "15100", "10.0.0.2", "15101", "pilot",
                                             "s3cretKey", "1",        "1024",  "768",      "0"};

std::vector<std::string> With(size_t index, std::string value)
{
    std::vector<std::string> args = kTenFields;
    args[index] = std::move(value);
    return args;
}

} // namespace

TEST(LauncherLine, TenFieldsFillEveryMember)
{
    ArgumentMemory args(kTenFields);
    LAUNCHER_FIELDS fields;
    ASSERT_TRUE(ReadLauncherLine(args.argc(), args.argv(), fields));
    EXPECT_STREQ(fields.szFieldServerIP, "10.0.0.1");
    EXPECT_EQ(fields.nFieldServerPort, 15100);
    EXPECT_STREQ(fields.szIMServerIP, "10.0.0.2");
    EXPECT_EQ(fields.nIMServerPort, 15101);
    EXPECT_STREQ(fields.szAccountName, "pilot");
    EXPECT_STREQ(fields.szLoginKey, "s3cretKey");
    EXPECT_EQ(fields.nFullScreenMode, 1);
    EXPECT_EQ(fields.nFullScreenWidth, 1024);
    EXPECT_EQ(fields.nFullScreenHeight, 768);
    EXPECT_EQ(fields.nGraphicsClass, 0);
}

TEST(LauncherLine, DefaultsBeforeParsing)
{
    LAUNCHER_FIELDS fields;
    EXPECT_EQ(fields.nFieldServerPort, 6003);
    EXPECT_STREQ(fields.szFieldServerIP, "");
    EXPECT_EQ(fields.nFullScreenMode, 0);
    EXPECT_EQ(fields.nFullScreenWidth, 800);
    EXPECT_EQ(fields.nFullScreenHeight, 600);
    EXPECT_EQ(fields.nGraphicsClass, 2);
}

TEST(LauncherLine, RefusedLinesLeaveTheFieldsAlone)
{
    std::vector<std::string> nine(kTenFields.begin(), kTenFields.end() - 1);
    std::vector<std::string> eleven = kTenFields;
    eleven.push_back("extra");
    const struct
    {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"nine fields", nine},
        {"eleven fields", eleven},
        {"field address of 32 characters", With(1, std::string(32, '1'))},
        {"IM address of 16 characters", With(3, "255.255.255.2550")},
        {"account of 20 characters", With(5, std::string(20, 'a'))},
        {"login string of 40 characters", With(6, std::string(40, 'k'))},
        {"port not a number", With(2, "http")},
        {"port with trailing text", With(2, "15100x")},
        {"width out of range", With(8, "99999999999")},
        {"empty height", With(9, "")},
    };
    for (const auto& c : cases)
    {
        ArgumentMemory args(c.args);
        LAUNCHER_FIELDS fields;
        EXPECT_FALSE(ReadLauncherLine(args.argc(), args.argv(), fields)) << c.name;
        // The address and ports come before bad values such as the width, so these checks catch a
        // parser that writes fields before the whole line has been accepted.
        EXPECT_STREQ(fields.szFieldServerIP, "") << c.name;
        EXPECT_STREQ(fields.szLoginKey, "") << c.name;
        EXPECT_EQ(fields.nFieldServerPort, 6003) << c.name;
    }
}

TEST(LauncherLine, LongestTextsThatFitAreKept)
{
    // 39 characters and the terminator take 40 bytes; the refused login string of 40 characters
    // would take 41.
    ArgumentMemory args(With(6, std::string(39, 'k')));
    LAUNCHER_FIELDS fields;
    ASSERT_TRUE(ReadLauncherLine(args.argc(), args.argv(), fields));
    EXPECT_EQ(std::string(fields.szLoginKey), std::string(39, 'k'));
}

TEST(LauncherLine, LoginStringIsWipedFromArgumentMemory)
{
    // The second line is refused for its 40-character address at argument 1, ahead of the login
    // string at 6, so the wipe must not depend on a successful parse.
    for (const auto& argsList : {kTenFields, With(1, std::string(40, 'x'))})
    {
        ArgumentMemory args(argsList);
        LAUNCHER_FIELDS fields;
        ReadLauncherLine(args.argc(), args.argv(), fields);
        EXPECT_EQ(args.block().find("s3cretKey"), std::string_view::npos);
        // The arguments on both sides of the login string must survive, so the wipe has to stay
        // within its bounds.
        EXPECT_STREQ(args.argv()[5], "pilot");
        EXPECT_STREQ(args.argv()[7], "1");
    }
}

TEST(LauncherLine, WipeClearsTheSecretOnly)
{
    ArgumentMemory args(kTenFields);
    LAUNCHER_FIELDS fields;
    ASSERT_TRUE(ReadLauncherLine(args.argc(), args.argv(), fields));
    WipeLauncherSecret(fields);
    // Compares the whole array, since a string comparison would stop at the first zero byte and
    // miss characters left behind it.
    EXPECT_EQ(std::string(fields.szLoginKey, sizeof(fields.szLoginKey)),
              std::string(sizeof(fields.szLoginKey), '\0'));
    EXPECT_STREQ(fields.szAccountName, "pilot");
}
