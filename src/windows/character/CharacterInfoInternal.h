#pragma once
// What the character window's sources share (internal to windows/character/).

#include "platform/Types.h"
#include "windows/WindowHost.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CHARACTER_INFO;

namespace charinfo
{
// One stat by display index: its element of the total gear stat, the kind the server numbers it
// with, and its two tooltips.
struct STAT_ROW
{
    int totalElement;
    uint8_t serverKind;
    const char* description;
    const char* increment;
};
inline constexpr STAT_ROW STAT_ROWS[6] = {
    {0, 0, "增加攻击时伤害", "\\y攻击属性点增加量: %d"},
    {1, 1, "减少受伤时伤害", "\\y防御属性点增加量: %d"},
    {2, 2, "增加燃料量", "\\y燃料属性点增加量: %d"},
    {3, 3, "增加使用技能时的技能点", "\\y精神属性点增加量: %d"},
    {5, 5, "增加被攻击时的回避", "\\y回避属性点增加: %d"},
    {4, 4, "增加护盾量", "\\y护盾属性点增加量: %d"},
};
// The gear-stat record's element of each display index (1 attack ... 5 shield, 6 dodge), less one.
inline constexpr int GEAR_STAT_RECORD_ELEMENT[6] = {0, 1, 2, 3, 5, 4};

const CHARACTER_INFO* OwnCharacter();
// The pilot's own stat of a display index, and the total gear stat that caps it.
int StatValue(const CHARACTER_INFO& own, int index);
int TotalGearStat(int index);
POINT CursorInClient();
void PlayClick();
// The back buffer's size, which the window centres in.
using windowhost::ScreenHeight;
using windowhost::ScreenWidth;
// The window's layer comes to the front of the interface's layers.
void BringToFront();
int ArenaState();

// Wraps a bounded text greedily into lines of at most `width` bytes, a line ending after its last
// blank, '!' or '.', never inside a two-byte GBK character.
void WrapQuestDescription(const char* text, size_t size, size_t width, std::vector<std::string>& lines);
// The load of the own craft in percent (truncated): current weight over the carrying capacity.
int LoadPercent(float weight, float capacity);
// The three penalty lines of a load.
void WeightStatusLines(int percent, const char* (&lines)[3]);
// The arena win percentage, 0 without a match.
int ArenaWinPercent(uint32_t wins, uint32_t losses);
} // namespace charinfo
