#pragma once
// What the item and error handlers tell the player: lines of the system message list and message
// boxes of the game main or of the character selection window. Tests watch them through the hook.

#include <cstdint>
#include <functional>
#include <string_view>

class CHandlerGroup;
class CMessageList;

constexpr int SYSTEM_LINE_KIND = 10;
constexpr uint32_t COLOR_ERROR_LINE = 0xFFF6;
// The client's own notices.
constexpr uint32_t COLOR_SYSTEM_LINE = 0xFFB4FF;

enum class ReportKind : uint8_t
{
    Line,      // value: the colour, 0x00BBGGRR
    Box,       // value: the box type, a box of the game main
    SelectBox, // value: the box type, a box of the character selection window
};

// A line of kind 10; dropped while the application has no message list.
void AddSystemLine(CMessageList* list, const char* text, uint32_t colour);
void AddSystemLine(const CHandlerGroup& group, const char* text, uint32_t colour);
// A box of the game main; dropped outside the game. param1: the box's first parameter; extra1:
// the low half of its 64-bit parameter.
void AddGameBox(const char* text, int boxType, int32_t param1 = 0, uint32_t extra1 = 0, uint32_t extra2 = 0);
// A box of the selection screen; dropped while it does not exist.
void AddSelectBox(const char* text, int boxType);
// Whether the game main has a box of that type open; closes them.
bool HasGameBox(int boxType);
void CloseGameBox(int boxType);
// Whether the selection screen has a box of that type open.
bool HasSelectBox(int boxType);

namespace orv
{
using ReportHook = std::function<void(ReportKind kind, uint32_t value, std::string_view text)>;
// Sees every line and box above as it is written; an empty hook stops it.
void SetReportHook(ReportHook hook);
} // namespace orv
