#pragma once
// F12 screenshots: the back buffer saved as ".\ScreenShot\VRX%05d.bmp", the server date stamped
// into the picture, and the chat lines on screen appended as scrambled 100-byte text records.

#include "platform/Types.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class IDirect3DDevice9;
struct tm;

constexpr size_t SCREENSHOT_RECORD_SIZE = 100;
constexpr uint32_t COLOR_SCREENSHOT_MESSAGE = 0xFFB4FF;
constexpr int SCREENSHOT_MESSAGE_KIND = 10;

// Chat lines are this many pixels apart in the chat window's line area.
constexpr int SCREENSHOT_LINE_STEP = 15;

// The lines the chat window shows, newest first, and the height of its line area.
struct SCREENSHOT_CHAT
{
    std::vector<std::string> LinesNewestFirst;
    int AreaHeight = 0;
};

// ".\ScreenShot\VRX%05d.bmp".
std::string GetScreenshotFileName(int number);
// The next free number from the run's counter, which only moves up; -1 past 99999.
int FindScreenshotNumber();
// Tests: the counter at a number, 1 as at start.
void ResetScreenshotCounter(int number = 1);

// The message list's line adder.
using ScreenshotMessageSink = std::function<void(const std::string& text, uint32_t colour, int kind)>;

// Saves the back buffer as fileName (as GetScreenshotFileName gives it), then stamps the server
// date and, with chat (null outside the game main), appends the records. The whole back buffer is
// saved; width and height are the caller's back-buffer size.
void TakeScreenshot(IDirect3DDevice9* device, const std::string& fileName, UINT width, UINT height,
                    const SCREENSHOT_CHAT* chat, const ScreenshotMessageSink& systemMessage);

// Draws "%04d/%02d/%02d %02d:%02d" into the BMP file open for reading and writing. date: year in
// bits 0-15, month 16-23, day 24-31; time: hour in bits 0-7, minute 8-15. False leaves the file
// as it was.
bool StampScreenshotDate(std::FILE* file, uint32_t date, uint32_t time);

// "Orvonline MM/DD/YY hh:mm:ss", zero-padded, before scrambling.
std::array<uint8_t, SCREENSHOT_RECORD_SIZE> BuildScreenshotHeaderRecord(const tm& localTime);
// Appends the header and the chat records, scrambled with the screenshot table.
void WriteScreenshotRecords(std::FILE* file, const tm& localTime, const SCREENSHOT_CHAT& chat);
// Byte i of the record exclusive-or byte i of the table; the same undoes it.
void ScrambleScreenshotRecord(std::array<uint8_t, SCREENSHOT_RECORD_SIZE>& record);
