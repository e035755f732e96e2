#pragma once
// What the trade family's windows reach outside themselves: the building windows' origin, the
// system message list, the game main's boxes and item window, the click sound and the field
// connection.

#include "windows/WindowHost.h"

#include <cstdint>
#include <string>

class CItem;
class IItemWindow;
class IMessageBoxes;
struct CRequest;

namespace tradewin
{
constexpr int kMessageType = 10;
constexpr uint32_t kRefusalColour = 0x00FFF6;
constexpr uint32_t kNoticeColour = 0xFFB4FF;
constexpr uint32_t kTextColour = 0xDEDEDE;
constexpr int kClickSound = 55;

// Building windows hang from the bottom centre: x0 = (screen width - 720) / 2, and the height.
int BuildingX0();
using windowhost::ScreenHeight;
void SystemLine(const char* text, uint32_t colour);
void PlaySound(int number);
IMessageBoxes* Boxes();
IItemWindow* ItemWindow();
void SendField(const CRequest& request);
// The definition's name, bounded and cut on a whole character; empty while unknown.
std::string ItemName(CItem& item);
uint32_t OwnCharacterNumber();
} // namespace tradewin
