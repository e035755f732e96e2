#pragma once
// What the shop windows ask of the application, the own craft, the message boxes and the item
// window, in one place. Internal to the shop windows' sources.

#include "platform/Types.h"
#include "windows/WindowHost.h"

#include <cstdint>

class CItem;
class IItemWindow;
class IMessageBoxes;
struct CHARACTER_INFO;
struct CRequest;

namespace shopwin
{
constexpr DWORD kRefusalColour = 0x00FFF6;
constexpr DWORD kWaitColour = 0xFFB4FF;
constexpr DWORD kTextColour = 0xDEDEDE;

// The own pilot's record; null without an own craft.
const CHARACTER_INFO* OwnCharacter();
void SystemLine(const char* text, DWORD colour);
void PlayClick();
using windowhost::ScreenHeight;
using windowhost::ScreenWidth;
// x0 of the building windows that hang from the bottom centre of the screen.
int BuildingX0();
// The pointer of a mouse message, and the cursor, in interface coordinates.
POINT PointOf(LPARAM lParam);
POINT CursorPoint();
// The digit of a key press (top row or keypad), -1 for any other key.
int DigitOfKey(LPARAM lParam);

IMessageBoxes* Boxes();
bool HasBox(int type);
// An item box keeps the item's unique number (low half, high half) as its extras.
void OpenItemBox(const char* text, int type, int32_t param1, int32_t param2, uint64_t uniqueNumber);

// The item window's SPI money; 0 without the item family.
int64_t Money();
IItemWindow* ItemWindow();
// The one-line tooltip at the pointer; null hides it.
void SetToolTip(int x, int y, const char* text);
// The item information of a listed item number at the pointer; 0 hides what the shops showed.
void SetItemToolTip(uint32_t itemNumber, int x, int y);

// A request through the field connection manager, by its routing rule or written as one message.
void SendField(const CRequest& request);
void WriteField(const CRequest& request);
} // namespace shopwin
