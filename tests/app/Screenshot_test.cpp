/*
 * Tests how a screenshot gets its number, its date stamp and the scrambled records appended after
 * the image. The smaller tests call each step alone on files in a scratch content folder. The last
 * two run the whole path on a null and a GL device: clear the back buffer, find a free number,
 * take the screenshot, then read the saved bytes back. The number search keeps a counter between
 * calls, so the fixture resets it before each test.
 */
#include "app/Screenshot.h"

#include "core/DateTime.h"
#include "platform/ByteReader.h"
#include "platform/ContentPath.h"
#include "platform/D3D9.h"
#include "support/GlScene.h"
#include "support/NullDevice.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

namespace
{

// A bottom-up 24-bit BMP filled with one grey.
std::vector<uint8_t> GreyBmp(int width, int height)
{
    // Rows are padded to a multiple of 4 bytes: a width of 21 gives 63 bytes, stored as 64.
    size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    orv::ByteWriter w;
    // 54 is the 14-byte file header plus the 40-byte info header. The fields must be written in
    // exactly this order and width, since the tests patch and read them by offset.
    w.write<uint16_t>(0x4D42)
        .write<uint32_t>(static_cast<uint32_t>(54 + rowBytes * height))
        .write<uint32_t>(0);
    w.write<uint32_t>(54).write<uint32_t>(40).write<int32_t>(width).write<int32_t>(height).write<uint16_t>(1);
    w.write<uint16_t>(24).write<uint32_t>(0).pad(20);
    w.pad(rowBytes * height, 0x40);
    return w.release();
}

tm LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    tm t{};
    // tm counts years from 1900 and months from 0, so December 2026 is stored as 126 and 11.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

std::string Unscrambled(const std::vector<uint8_t>& bytes, size_t offset)
{
    std::array<uint8_t, SCREENSHOT_RECORD_SIZE> record;
    std::copy_n(bytes.begin() + static_cast<ptrdiff_t>(offset), record.size(), record.begin());
    // Scrambling a record a second time gives back its text, so the writer's own function serves
    // for reading.
    ScrambleScreenshotRecord(record);
    const char* text = reinterpret_cast<const char*>(record.data());
    // A text that fills the record has no terminator, so the length must be bounded by the record
    // size.
    return std::string(text, strnlen(text, record.size()));
}

class ScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orv::SetContentDir(scratch.path().string());
        ResetScreenshotCounter();
    }
    // Runs before the scratch member is destroyed, so the setting does not go on naming that
    // directory.
    void TearDown() override { orv::SetContentDir(""); }

    ScratchDir scratch;
};

TEST_F(ScreenshotTest, NumbersSkipExistingFilesAndOnlyMoveUp)
{
    EXPECT_EQ(GetScreenshotFileName(7), ".\\ScreenShot\\VRX00007.bmp");
    scratch.writeFile("ScreenShot/VRX00001.bmp", {1});
    scratch.writeFile("ScreenShot/VRX00002.bmp", {1});
    EXPECT_EQ(FindScreenshotNumber(), 3);
    EXPECT_EQ(FindScreenshotNumber(), 3) << "the counter stays on the free number";
    scratch.writeFile("ScreenShot/VRX00003.bmp", {1});
    // The gap at 2 is not reused: the counter stands at 3, finds it taken and moves to 4.
    std::filesystem::remove(scratch.path() / "ScreenShot/VRX00002.bmp");
    EXPECT_EQ(FindScreenshotNumber(), 4);
}

TEST_F(ScreenshotTest, TheLastNumberIs99999)
{
    struct Case
    {
        const char* name;
        int counter;
        std::vector<int> taken;
        int number;
    };
    // Starting at 99998 with that file present, the search moves to 99999. If that is taken too,
    // or the counter is already at 100000, no five-digit number is left and the result is -1.
    const Case cases[] = {
        {"the last number free", 99998, {99998}, 99999},
        {"every number up to the last taken", 99998, {99998, 99999}, -1},
        {"a counter past the last", 100000, {}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Files of the previous case would otherwise count as taken numbers.
        std::filesystem::remove_all(scratch.path() / "ScreenShot");
        for (int taken : c.taken)
        {
            char name[32];
            std::snprintf(name, sizeof(name), "ScreenShot/VRX%05d.bmp", taken);
            scratch.writeFile(name, {1});
        }
        ResetScreenshotCounter(c.counter);
        EXPECT_EQ(FindScreenshotNumber(), c.number);
    }
}

TEST_F(ScreenshotTest, StampDrawsTheDateAtTheTopRight)
{
    const int width = 200, height = 60;
    std::string path = scratch.writeFile("shot.bmp", GreyBmp(width, height));
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    // The date packs the year in the low 16 bits, the month from bit 16 and the day from bit 24.
    // The time has the hour in the low byte and the minute from bit 8, so this is 13 December
    // 2026, 21:05.
    EXPECT_TRUE(StampScreenshotDate(file, 2026 | 12u << 16 | 13u << 24, 21 | 5u << 8));
    std::fclose(file);

    std::vector<uint8_t> after = ScratchDir::readFile(path);
    ASSERT_EQ(after.size(), GreyBmp(width, height).size());
    size_t rowBytes = (width * 3 + 3) / 4 * 4;
    int changed = 0, yellow = 0, outside = 0;
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x)
        {
            // Rows are stored bottom-up, so the top row 0 is the last in the file: 54 + 600 * 59 =
            // 35454.
            const uint8_t* p = &after[54 + rowBytes * (height - 1 - row) + x * 3];
            bool differs = p[0] != 0x40 || p[1] != 0x40 || p[2] != 0x40;
            if (!differs) continue;
            ++changed;
            // Bytes are in blue, green, red order, so low blue with high green and red is yellow.
            // Blended glyph edges count as changed only.
            if (p[0] < 0x40 && p[1] > 0xF0 && p[2] > 0xF0) ++yellow;
            // Every changed pixel must lie in rows 10 to 29 and columns 60 to 189.
            if (row < 10 || row >= 30 || x >= width - 10 || x < 60) ++outside;
        }
    EXPECT_GT(changed, 100);
    EXPECT_GT(yellow, 20) << "solid yellow in the glyphs";
    EXPECT_EQ(outside, 0) << "right-aligned 10 pixels from the right and the top";
}

TEST_F(ScreenshotTest, StampLeavesOtherFilesAlone)
{
    std::vector<uint8_t> bmp = GreyBmp(20, 20);
    struct Case
    {
        const char* name;
        size_t offset;
        uint8_t value;
        // Bytes dropped from the end of the file; 0 keeps it whole.
        size_t cut;
    };
    // Each case breaks one property: the signature at offset 0, the bit depth at 28 or the
    // compression at 30. The short case writes back the 'B' already there and only cuts 30 bytes
    // of pixels.
    const Case cases[] = {
        {"not a bmp", 0, 'X', 0}, {"8-bit", 28, 8, 0}, {"compressed", 30, 1, 0}, {"short", 0, 'B', 30}};
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = bmp;
        bytes[c.offset] = c.value;
        if (c.cut) bytes.resize(bytes.size() - c.cut);
        std::string path = scratch.writeFile("bad.bmp", bytes);
        std::FILE* file = std::fopen(path.c_str(), "r+b");
        EXPECT_FALSE(StampScreenshotDate(file, 0, 0)) << c.name;
        std::fclose(file);
        // A refused stamp must leave every byte as it was, so nothing may be written before the
        // checks are done.
        EXPECT_EQ(ScratchDir::readFile(path), bytes) << c.name;
    }
}

TEST_F(ScreenshotTest, RecordsAreScrambledHeaderAndShownChatLines)
{
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(
                  BuildScreenshotHeaderRecord(LocalTime(2026, 12, 13, 21, 5, 9)).data())),
              "Orvonline 12/13/26 21:05:09");

    std::string path = scratch.writeFile("shot.bmp", {1, 2, 3});
    SCREENSHOT_CHAT chat;
    chat.LinesNewestFirst = {"newest", std::string(120, 'x'), "third", "fourth"};
    chat.AreaHeight = 40; // lines at 0, 15 and 30 fit; 45 does not
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    // The file is opened at its start, yet the three existing bytes must survive: the records go
    // to the end.
    WriteScreenshotRecords(file, LocalTime(2026, 12, 13, 21, 5, 9), chat);
    std::fclose(file);
    std::vector<uint8_t> bytes = ScratchDir::readFile(path);
    // One header record and three chat lines, 100 bytes each, follow the 3 original bytes: 403 in
    // all.
    ASSERT_EQ(bytes.size(), 3u + 4 * SCREENSHOT_RECORD_SIZE);
    EXPECT_NE(bytes[3], 'O') << "scrambled";
    EXPECT_EQ(Unscrambled(bytes, 3), "Orvonline 12/13/26 21:05:09");
    EXPECT_EQ(Unscrambled(bytes, 103), "newest");
    EXPECT_EQ(Unscrambled(bytes, 203), std::string(100, 'x')) << "a long line fills the record";
    EXPECT_EQ(Unscrambled(bytes, 303), "third");

    // An empty line ends the chat even with room left, so only the header and "one" are added and
    // the file grows from 403 to 603 bytes.
    chat.LinesNewestFirst = {"one", "", "after an empty line"};
    chat.AreaHeight = 500;
    file = std::fopen(path.c_str(), "r+b");
    WriteScreenshotRecords(file, LocalTime(2026, 1, 2, 3, 4, 5), chat);
    std::fclose(file);
    EXPECT_EQ(ScratchDir::readFile(path).size(), bytes.size() + 2 * SCREENSHOT_RECORD_SIZE);
}

// Clears the 160x48 back buffer, takes two screenshots and checks the files.
void ExpectBackBufferSavedStampedAndRecorded(IDirect3DDevice9* device, const std::filesystem::path& folder)
{
    // The colour is given as alpha, red, green, blue, so a saved pixel starts with the bytes 80,
    // 40, 20 in hex.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204080, 1.0f, 0);
    g_ServerDateTime.Set(2026, 12, 13, 21, 5, 9);

    std::vector<std::string> messages;
    auto sink = [&](const std::string& text, uint32_t colour, int kind)
    {
        EXPECT_EQ(colour, COLOR_SCREENSHOT_MESSAGE);
        EXPECT_EQ(kind, SCREENSHOT_MESSAGE_KIND);
        messages.push_back(text);
    };
    int number = FindScreenshotNumber();
    ASSERT_EQ(number, 1);
    std::string name = GetScreenshotFileName(number);
    SCREENSHOT_CHAT chat{{"hello"}, 100};
    TakeScreenshot(device, name, 160, 48, &chat, sink);
    EXPECT_EQ(messages, std::vector<std::string>{name + " 文件截图储存"});

    std::vector<uint8_t> bytes = ScratchDir::readFile(folder / "ScreenShot" / "VRX00001.bmp");
    orv::ByteReader reader(bytes);
    ASSERT_EQ(reader.read<uint16_t>(), 0x4D42);
    auto fileSize = reader.read<uint32_t>();
    // The size field covers the image alone, so the header record starts at fileSize and the chat
    // line one record later.
    ASSERT_EQ(bytes.size(), fileSize + 2 * SCREENSHOT_RECORD_SIZE) << "image, then header and one chat line";
    EXPECT_EQ(Unscrambled(bytes, fileSize + SCREENSHOT_RECORD_SIZE), "hello");
    EXPECT_EQ(Unscrambled(bytes, fileSize).substr(0, 10), "Orvonline ");
    // Six bytes are read so far; 12 more lead to the width at offset 18. After the height,
    // skipping the 2-byte plane count leads to the bit depth at 28.
    reader.skip(12);
    EXPECT_EQ(reader.read<int32_t>(), 160);
    EXPECT_EQ(reader.read<int32_t>(), 48);
    reader.skip(2);
    int bitCount = reader.read<uint16_t>();
    int bytesPerPixel = bitCount / 8;
    size_t rowBytes = (160 * bytesPerPixel + 3) / 4 * 4;
    // With bottom-up rows the first pixel is the bottom left one, away from the stamp at the top
    // right, so it still shows the clear colour.
    const uint8_t* bottomLeft = &bytes[54];
    EXPECT_EQ(bottomLeft[0], 0x80);
    EXPECT_EQ(bottomLeft[1], 0x40);
    EXPECT_EQ(bottomLeft[2], 0x20);
    int yellow = 0;
    // Stepping pixel by pixel across rows works because 160 pixels need no padding: 480 bytes at
    // 24 bits, 640 at 32.
    for (size_t i = 54; i + 3 <= 54 + rowBytes * 48; i += bytesPerPixel)
        if (bytes[i] < 0x40 && bytes[i + 1] > 0xF0 && bytes[i + 2] > 0xF0) ++yellow;
    EXPECT_GT(yellow, 20) << "stamp drawn";

    EXPECT_EQ(FindScreenshotNumber(), 2);
    messages.clear();
    // Without a chat no records are appended, not even the header, so the file is exactly as long
    // as the first image.
    TakeScreenshot(device, GetScreenshotFileName(2), 160, 48, nullptr, sink);
    std::vector<uint8_t> select = ScratchDir::readFile(folder / "ScreenShot" / "VRX00002.bmp");
    EXPECT_EQ(select.size(), fileSize) << "no records outside the game main";
    EXPECT_EQ(messages.size(), 1u);
    g_ServerDateTime = CDateTime();
}

TEST_F(ScreenshotTest, BackBufferOfTheNullDeviceSavedStampedAndRecorded)
{
    orv::test::NullDevice device(orv::test::WindowedParams(160, 48));
    ASSERT_EQ(device.created, S_OK);
    ExpectBackBufferSavedStampedAndRecorded(device.device, scratch.path());
}

// Shares its checks with the null device test, so the file's colour and row order must not depend
// on the backend.
TEST_F(ScreenshotTest, BackBufferOfTheGlDeviceSavedStampedAndRecorded)
{
    orv::test::GlScene scene(160, 48);
    ORV_REQUIRE_GL(scene);
    ExpectBackBufferSavedStampedAndRecorded(scene.device, scratch.path());
}

} // namespace
