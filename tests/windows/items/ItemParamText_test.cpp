// The parameter labels and value formats of the item information: one table of cases per rule.
#include "windows/items/ItemParamText.h"

#include "data/InfoRecords.h"
#include "data/ParamFactor.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// One row feeds a single kind through the formatter; text is the exact expected output, with \\r,
// \\e and \\g standing for a literal backslash and a letter.
struct ITEM_PARAM_CASE
{
    uint8_t kind;
    float value;
    float enchant; // the enchant block's value of the kind; NAN: no block
    const char* text;
};

// Builds the optional enchant block through AddDesParam, so a row needs only a kind and a number.
// The returned string copies the local buffer.
std::string ItemParamText(uint8_t kind, float value, float enchant)
{
    PARAM_FACTOR block{};
    // NAN compares unequal even to itself, so only isnan can detect it. An enchant of 0 still
    // passes a block, one left zeroed.
    const bool hasBlock = !std::isnan(enchant);
    if (hasBlock && enchant != 0.0f) AddDesParam(block, kind, enchant);
    char out[PARAMETER_TEXT_SIZE];
    GetParameterString(out, kind, value, hasBlock ? &block : nullptr);
    return out;
}

TEST(ItemParamText, PairsReadAsTheirClassAndSign)
{
    const float none = NAN;
    // The block can change the value's own format, not just append to it: kind 38 at 1.0 reads
    // +57.30 (radians to degrees) without a block but +1.00 with one. Kind 129 shows no enchant
    // part at all. For kind 22, 51 reads as 20.00%, which is 51 / 255.
    const ITEM_PARAM_CASE cases[] = {
        {1, 10.0f, none, "[攻击:+10.00]"},
        {18, 0.05f, 0.02f, "[轻型武器攻击力(最小):+ 5%\\e[+ 2%]\\g]"},
        {18, -0.05f, -0.02f, "[轻型武器攻击力(最小):\\r-5%\\e[-2%]\\g]"},
        {1, -3.0f, none, "[攻击:\\r-3.00\\g]"},
        {22, 51.0f, none, "[对轻型武器的防御力:+20.00%]"},
        {18, 0.05f, none, "[轻型武器攻击力(最小):+ 5%]"},
        {3, 0.0f, none, "[燃料]"},
        {22, 0.0f, 51.0f, "[对轻型武器的防御力:+0.00%\\e[+20.00%]\\g]"},
        {99, 600.0f, none, "10分禁言。"},
        {50, 16.0f, none, "[升级战机:M型战机 1型]"},
        {50, 3.0f, none, ""},
        {51, 0.0f, none, "[道具:自动]"},
        {52, 1.0f, none, ":+1.00]"},
        {38, 1.0f, none, "[重型武器的有效角度:+57.30]"},
        {129, 0.5f, 0.1f, "[雷达1型射击距离:+50.00%]"},
        {178, 1.5f, none, "[推进器时间增加] : 1.50sec"},
        {90, 0.0f, none, "[回到城市]"},
        {200, 7.0f, none, ":+7.00]"},
        // Units of the texts with a value, percent classes and signs, kinds without an entry.
        {179, 12.5f, none, "[引擎一般速度增加(最大)] : 12.50m/s"},
        {183, 300.0f, none, "[雷达物体探测半径] : 300.00m"},
        {186, 1.0f, none, "[引擎回转角度增加] : 57.30度"},
        {112, 30.0f, none, "[复活概率:+30%]"},
        {28, -0.1f, 0.05f, "[移动速度:\\r-10%\\e[+ 5%]\\g]"},
        {20, -51.0f, none, "[轻型武器攻击概率:\\r-20.00%\\g]"},
        {129, -0.5f, none, "[雷达1型射击距离:\\r-50.00%\\g]"},
        {29, 5.0f, -1.0f, "[搬运力:+5.00\\e[-1.00]\\g]"},
        {13, -3.0f, 1.0f, "[能量:\\r-3.00\\e[+1.00]\\g]"},
        {38, 1.0f, 0.5f, "[重型武器的有效角度:+1.00\\e[+0.50]\\g]"},
        {96, 12.0f, none, "使用等级下降。"},
        {51, 48.0f, none, "[道具: 重型武器]"},
        {51, 20.0f, none, ""},
        {255, -2.0f, none, ":\\r-2.00\\g]"},
        {0, 5.0f, none, "没有信息"},
    };
    // The cast prints the kind as a number; a uint8_t would stream as a character.
    for (const ITEM_PARAM_CASE& c : cases) EXPECT_EQ(ItemParamText(c.kind, c.value, c.enchant), c.text) << int(c.kind) << " " << c.value;
}

TEST(ItemParamText, FunctionLinesJoinTheTextsThatExist)
{
    char line[ITEM_INFO_LINE_SIZE];
    FormatFunctionLine(line, 1, 10.0f, 2, 5.0f, nullptr);
    EXPECT_STREQ(line, "功能 : \\g[攻击:+10.00]/[防御:+5.00]");
    // Kind 0 drops its pair and the slash, whatever its value, although GetParameterString alone
    // gives kind 0 a text.
    FormatFunctionLine(line, 0, 10.0f, 2, 5.0f, nullptr);
    EXPECT_STREQ(line, "功能 : \\g[防御:+5.00]");
    // Kind 50 has no text for 3.0, so even the heading is left out.
    FormatFunctionLine(line, 50, 3.0f, 0, 0.0f, nullptr);
    EXPECT_STREQ(line, "") << "a pair without text and none other";

    ITEM_INFO info{};
    // A null record reads as one without restrictions.
    FormatTradeFlagsLine(line, nullptr);
    EXPECT_STREQ(line, "交易与否 : 可以交易, 可以删除, 可以使用仓库");
    info.Flags = 0x80;
    FormatTradeFlagsLine(line, &info);
    EXPECT_STREQ(line, "交易与否 : \\r无法交易\\r, 可以删除, 可以使用仓库");
    // 0x80 alone bars only trading; adding 0x2 bars deletion and storage too.
    info.Flags = 0x2 | 0x80;
    FormatTradeFlagsLine(line, &info);
    EXPECT_STREQ(line, "交易与否 : \\r无法交易\\r, \\r无法删除\\r, \\r无法使用仓库\\r");
}
} // namespace
