/*
 * Checks the body built for a data file checksum report, byte by byte, and which object numbers
 * are reported at all.
 */
#include "app/DataFileReport.h"
#include "net/FieldRequests.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(DataFileReport, BodyHasTheDocumentedLayout)
{
    uint8_t digest[32];
    // The values 1 to 32 all differ, so a shifted or reordered digest fails the comparison.
    for (int i = 0; i < 32; ++i) digest[i] = static_cast<uint8_t>(i + 1);
    const std::vector<uint8_t> body = FieldRequests::InfoCheckResObjChecksum(0, "02000000.obj", 0x01020304, digest).Body;
    ASSERT_EQ(body.size(), 72u);
    EXPECT_EQ(std::vector<uint8_t>(body.begin(), body.begin() + 4), std::vector<uint8_t>(4, 0));
    EXPECT_STREQ(reinterpret_cast<const char*>(body.data() + 4), "02000000.obj");
    // The 12 characters of the name fill bytes 4 to 15; the field's remaining 20 bytes, up to 36,
    // must be zero. The number follows with its lowest byte first.
    EXPECT_EQ(std::vector<uint8_t>(body.begin() + 16, body.begin() + 40 - 4), std::vector<uint8_t>(20, 0));
    EXPECT_EQ(body[36], 0x04);
    EXPECT_EQ(body[39], 0x01);
    EXPECT_EQ(std::memcmp(body.data() + 40, digest, 32), 0);
}

TEST(DataFileReport, LongNamesAreCutAndTerminated)
{
    uint8_t digest[32] = {};
    const std::vector<uint8_t> body = FieldRequests::InfoCheckResObjChecksum(0, std::string(40, 'n'), 1, digest).Body;
    ASSERT_EQ(body.size(), 72u);
    // The string stops at the terminator, so 29 of the 40 characters are kept.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(body.data() + 4)), std::string(29, 'n'));
}

TEST(DataFileReport, ReportedObjectNumbers)
{
    const struct
    {
        int number;
        bool reported;
    } cases[] = {{2000000, true},  {2999999, true},  {1999999, false},  {3000000, false},
                 {20000000, true}, {20010400, true}, {20000050, false}, {20010500, false}};
    for (const auto& c : cases) EXPECT_EQ(IsReportedObjectNumber(c.number), c.reported) << c.number;
}
