#include "platform/ByteReader.h"

#include <gtest/gtest.h>

namespace
{

TEST(ByteReader, FixedTextFieldIsBoundedAndTerminated)
{
    const uint8_t bytes[] = {'a', 'b', 0, 'x', 'c', 'd', 'e', 'f'};
    orv::ByteReader reader(bytes, sizeof(bytes));
    EXPECT_EQ(reader.readFixedString(4), "ab");   // cut at its NUL, the rest of the field skipped
    EXPECT_EQ(reader.readFixedString(4), "cdef"); // no NUL: the whole field, never past it
    EXPECT_TRUE(reader.ok());
}

// A message cut off inside a text field must fail the reader, not read (or hand strnlen) nothing.
TEST(ByteReader, FixedTextFieldCutShortFailsWithEmptyText)
{
    const uint8_t bytes[] = {'a', 'b', 'c'};
    orv::ByteReader reader(bytes, sizeof(bytes));
    EXPECT_EQ(reader.readFixedString(20), "");
    EXPECT_FALSE(reader.ok());
    EXPECT_EQ(reader.readFixedString(1), "");

    orv::ByteReader empty;
    EXPECT_EQ(empty.readFixedString(0), "");
    EXPECT_TRUE(empty.ok());
}

} // namespace
