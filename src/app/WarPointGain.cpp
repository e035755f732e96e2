/*
 * Turns a rise in war points into a yellow system message with the amount grouped by thousands.
 */
#include "app/WarPointGain.h"

#include "core/ColorText.h"

#include <cstdio>

std::string FormatWarPointGain(char kind, int32_t before, int32_t after)
{
    // Widened before subtracting: from -2000000000 to 2000000000 is 4000000000, too much for 32
    // bits.
    const int64_t gain = static_cast<int64_t>(after) - before;
    if (gain <= 0) return {};
    const char* format = nullptr;
    if (kind == WAR_POINT_KIND_PERSONAL)
        format = "\\y个人战斗中贡献获得[%s]SPI。";
    else if (kind == WAR_POINT_KIND_LEADER)
        format = "\\y领袖战争中贡献获得[%s]SPI。";
    else
        return {};
    const std::string amount = InsertThousandsSeparators(std::to_string(gain), 3, ',');
    char text[256];
    std::snprintf(text, sizeof(text), format, amount.c_str());
    return text;
}
