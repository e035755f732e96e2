/*
 * Saves the Direct3D back buffer as a BMP, then reopens the file and works on it in place: the
 * server's date is blended into the pixels and, when chat is given, fixed-size scrambled records
 * go after the picture data. TakeScreenshot drives these steps with a name chosen beforehand
 * through the number search. The number counter is the one piece of state kept between calls, and
 * it has no lock. A stamp that fails does not stop the records from being written.
 */
#include "app/Screenshot.h"

#include "core/DateTime.h"
#include "core/Settings.h"
#include "platform/ByteReader.h"
#include "platform/ContentPath.h"
#include "platform/D3D9.h"
#include "platform/D3DXTexture.h"
#include "platform/GlyphRasterizer.h"

#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

namespace
{
constexpr int kLastNumber = 99999;
constexpr int kStampMargin = 10;
constexpr uint32_t kStampColour = 0x00FFFF; // COLORREF: red and green, yellow
// The lowest number not yet found taken. It lasts for the run, so a search goes on from here
// instead of testing every name again.
int g_nScreenshotNumber = 1;

#pragma pack(push, 1)
// The first 34 bytes of a BMP: the 14-byte file header, then the info header up to its compression
// field. Packing matters because FileSize sits at offset 2, where an unpacked struct would move it
// to 4.
struct BMP_HEADERS
{
    uint16_t Type;
    uint32_t FileSize;
    uint32_t Reserved;
    uint32_t OffBits;
    uint32_t InfoSize;
    int32_t Width;
    int32_t Height;
    uint16_t Planes;
    uint16_t BitCount;
    uint32_t Compression;
};
#pragma pack(pop)
static_assert(sizeof(BMP_HEADERS) == 34 && offsetof(BMP_HEADERS, Width) == 18 &&
              offsetof(BMP_HEADERS, BitCount) == 28);
// The pixels follow the two headers directly, at byte 54. StampScreenshotDate accepts only
// uncompressed 24- or 32-bit pictures with a 40-byte info header.
constexpr size_t kPixelsOffset = 14 + 40;

bool Exists(const std::string& name)
{
    // The error_code overload does not throw on a failed lookup but returns false, so such a name
    // counts as free.
    std::error_code error;
    return std::filesystem::exists(orv::ResolveContentPath(name), error);
}

// Blends the stamp into 24- or 32-bit bottom-up (or top-down) rows.
void DrawStamp(uint8_t* pixels, int width, int height, bool topDown, int bytesPerPixel, size_t rowBytes,
               const std::string& text)
{
    auto font = orv::GlyphRasterizer::Create("Tahoma", 15, true);
    if (!font) return;
    orv::GlyphBitmap glyphs = font->RenderText(text);
    // Right-aligned: a text 120 pixels wide in an 800-pixel picture starts at column 670. In a
    // very narrow picture this turns negative, and the column test below drops the part that
    // sticks out.
    int left = width - kStampMargin - glyphs.width;
    const uint8_t colour[3] = {kStampColour >> 16 & 0xFF, kStampColour >> 8 & 0xFF,
                               kStampColour & 0xFF}; // B, G, R
    for (int y = 0; y < glyphs.height; ++y)
    {
        int row = kStampMargin + y;
        if (row < 0 || row >= height) continue;
        // A bottom-up BMP stores its lowest row first, so picture row 10 of 600 is row 589 in the
        // file.
        uint8_t* line = pixels + rowBytes * static_cast<size_t>(topDown ? row : height - 1 - row);
        for (int x = 0; x < glyphs.width; ++x)
        {
            int column = left + x;
            unsigned alpha = glyphs.coverage[static_cast<size_t>(y) * glyphs.width + x];
            if (column < 0 || column >= width || alpha == 0) continue;
            uint8_t* pixel = line + static_cast<size_t>(column) * bytesPerPixel;
            // Linear blend by glyph coverage: colour 255 over a pixel value of 100 at coverage 128
            // gives (255*128 + 100*127) / 255 = 177. The fourth byte of a 32-bit pixel stays as it
            // was.
            for (int c = 0; c < 3; ++c)
                pixel[c] = static_cast<uint8_t>((colour[c] * alpha + pixel[c] * (255 - alpha)) / 255);
        }
    }
}
} // namespace

std::string GetScreenshotFileName(int number)
{
    char name[32];
    std::snprintf(name, sizeof(name), ".\\ScreenShot\\VRX%05d.bmp", number);
    return name;
}

int FindScreenshotNumber()
{
    // The counter stops on the free number without passing it, so calling again gives the same
    // number until that file exists. With 1, 2 and 4 on disk the result is 3, and 5 once 3 has
    // been saved.
    for (; g_nScreenshotNumber <= kLastNumber; ++g_nScreenshotNumber)
        if (!Exists(GetScreenshotFileName(g_nScreenshotNumber))) return g_nScreenshotNumber;
    return -1;
}

void ResetScreenshotCounter(int number)
{
    g_nScreenshotNumber = number;
}

void TakeScreenshot(IDirect3DDevice9* device, const std::string& fileName, UINT /*width*/, UINT /*height*/,
                    const SCREENSHOT_CHAT* chat, const ScreenshotMessageSink& systemMessage)
{
    IDirect3DSurface9* backBuffer = nullptr;
    if (!device || FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)) || !backBuffer)
        return;
    std::error_code error;
    // The error is not looked at; the result of the save decides whether to go on.
    std::filesystem::create_directories(orv::ResolveContentPath(".\\ScreenShot\\"), error);
    bool saved =
        SUCCEEDED(D3DXSaveSurfaceToFile(fileName.c_str(), D3DXIFF_BMP, backBuffer, nullptr, nullptr));
    // The message reports the saved picture only. Stamping and the records come later, and their
    // outcome is not reported.
    if (saved && systemMessage)
    {
        char text[128];
        std::snprintf(text, sizeof(text), "%s 文件截图储存", fileName.c_str());
        systemMessage(text, COLOR_SCREENSHOT_MESSAGE, SCREENSHOT_MESSAGE_KIND);
    }
    // GetBackBuffer added a reference. It is dropped before the failure return too, since a back
    // buffer still held makes a later device Reset fail.
    backBuffer->Release();
    if (!saved) return;

    // Mode "r+b" allows reading and writing without emptying the file, which both the stamp and
    // the appended records need.
    std::FILE* file = std::fopen(orv::ResolveContentPath(fileName).c_str(), "r+b");
    if (!file) return;
    CDateTime now;
    GetServerTime(now);
    // 15 March 2024, 14:05 packs as date 0x0F0307E8 and time 0x050E.
    StampScreenshotDate(file, now.Year | uint32_t(now.Month) << 16 | uint32_t(now.Day) << 24,
                        now.Hour | uint32_t(now.Minute) << 8);
    if (chat)
    {
        // The records carry this machine's local time while the picture shows the server's, so the
        // two may differ.
        std::time_t seconds = std::time(nullptr);
        tm local{};
        localtime_r(&seconds, &local);
        WriteScreenshotRecords(file, local, *chat);
    }
    std::fclose(file);
}

bool StampScreenshotDate(std::FILE* file, uint32_t date, uint32_t time)
{
    if (!file || std::fseek(file, 0, SEEK_END) != 0) return false;
    long length = std::ftell(file);
    if (length <= 0 || std::fseek(file, 0, SEEK_SET) != 0) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) return false;

    orv::ByteReader reader(bytes);
    auto headers = reader.read<BMP_HEADERS>();
    // A negative height marks a top-down picture and is negated below; INT32_MIN has no positive
    // counterpart, so it is refused here.
    if (!reader.ok() || headers.Type != 0x4D42 || headers.InfoSize != 40 || headers.Planes != 1 ||
        headers.Compression != 0 || (headers.BitCount != 24 && headers.BitCount != 32) ||
        headers.Width <= 0 || headers.Height == 0 || headers.Height == INT32_MIN)
        return false;
    int width = headers.Width;
    int height = headers.Height < 0 ? -headers.Height : headers.Height;
    int bytesPerPixel = headers.BitCount / 8;
    // BMP rows are padded to a multiple of four bytes: 801 pixels of 3 bytes make 2403, stored as
    // 2404.
    size_t rowBytes = (static_cast<size_t>(width) * bytesPerPixel + 3) / 4 * 4;
    orv::ByteReader pixels(bytes);
    // DrawStamp writes through a raw pointer and clips only against width and height, so all the
    // rows these imply must fit in the bytes read.
    if (!pixels.skip(kPixelsOffset) || !pixels.needRecords(static_cast<size_t>(height), rowBytes))
        return false;

    char text[32];
    std::snprintf(text, sizeof(text), "%04u/%02u/%02u %02u:%02u", date & 0xFFFF, date >> 16 & 0xFF,
                  date >> 24, time & 0xFF, time >> 8 & 0xFF);
    DrawStamp(bytes.data() + kPixelsOffset, width, height, headers.Height < 0, bytesPerPixel, rowBytes, text);

    // C requires a reposition between reading and writing on one stream. Going back to the start
    // also puts the same number of bytes over the old ones.
    if (std::fseek(file, 0, SEEK_SET) != 0) return false;
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
}

void ScrambleScreenshotRecord(std::array<uint8_t, SCREENSHOT_RECORD_SIZE>& record)
{
    const auto& table = GetClientSettings().screenshotTable;
    // The table must have at least SCREENSHOT_RECORD_SIZE entries, as the index runs over the
    // whole record.
    for (size_t i = 0; i < SCREENSHOT_RECORD_SIZE; ++i) record[i] ^= table[i];
}

std::array<uint8_t, SCREENSHOT_RECORD_SIZE> BuildScreenshotHeaderRecord(const tm& localTime)
{
    // Starts all zero, so the text is followed by padding: "Orvonline 03/15/24 14:05:09" fills 27
    // bytes and leaves 73 zero.
    std::array<uint8_t, SCREENSHOT_RECORD_SIZE> record{};
    char date[16];
    char clock[16];
    std::strftime(date, sizeof(date), "%m/%d/%y", &localTime);
    std::strftime(clock, sizeof(clock), "%H:%M:%S", &localTime);
    std::snprintf(reinterpret_cast<char*>(record.data()), record.size(), "%s %s %s", "Orvonline", date,
                  clock);
    return record;
}

void WriteScreenshotRecords(std::FILE* file, const tm& localTime, const SCREENSHOT_CHAT& chat)
{
    std::fseek(file, 0, SEEK_END);
    auto header = BuildScreenshotHeaderRecord(localTime);
    ScrambleScreenshotRecord(header);
    std::fwrite(header.data(), 1, header.size(), file);
    int offset = 0;
    for (const std::string& line : chat.LinesNewestFirst)
    {
        // A line counts as shown if at least 5 pixels of it fit: with AreaHeight 50 the offsets 0,
        // 15, 30 and 45 pass and 60 ends the loop. An empty line ends it too, even if filled ones
        // follow.
        if (line.empty() || offset + 5 > chat.AreaHeight) break;
        std::array<uint8_t, SCREENSHOT_RECORD_SIZE> record{};
        // A line over 100 bytes is cut there and then has no terminating zero; a shorter one keeps
        // its zero padding.
        std::memcpy(record.data(), line.data(), std::min(line.size(), record.size()));
        ScrambleScreenshotRecord(record);
        std::fwrite(record.data(), 1, record.size(), file);
        offset += SCREENSHOT_LINE_STEP;
    }
}
