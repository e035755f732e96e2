/*
 * Turns an item parameter, given as a kind number and a float, into the GBK text shown for it, and
 * builds two whole lines of the item popup. A table gives each known kind a label and a class; the
 * class selects both the scaling of the value and the set of printf formats, while a few kinds go
 * their own way by number. An optional enchantment block adds a second, bracketed number after the
 * value. FormatFunctionLine joins up to two such texts, and FormatTradeFlagsLine works from the
 * definition's flag bits alone. Nothing is kept between calls, and output goes through one bounded
 * writer.
 */
#include "windows/items/ItemParamText.h"

#include "core/GbkText.h"
#include "data/InfoRecords.h"
#include "data/ParamFactor.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace
{
// The class is read in two places, ItemParamShown for the scaling and ItemParamFormatsOf for the
// formats. A new class needs a case in both, since each falls back to the plain treatment by
// default.
enum ITEM_PARAM_CLASS : uint8_t
{
    ITEM_PARAM_PLAIN = 0,   // the value, two decimals
    ITEM_PARAM_PERCENT = 1, // the value as stored, percent
    ITEM_PARAM_RATIO = 2,   // value x 100, percent
    ITEM_PARAM_BYTE = 3,    // value x 100 / 255, percent with two decimals
    ITEM_PARAM_FIXED = 4,   // value x 100, percent with two decimals, no enchantment bonus
    // Handled before the enchantment is looked at, so these texts carry no bonus.
    ITEM_PARAM_TEXT = 5,    // a whole text of its own
};

struct ITEM_PARAM_LABEL
{
    uint8_t Kind;
    // For the numeric classes the opening bracket stands here and the closing one comes from the
    // format. A text entry is complete in itself, and some are printf formats that take the value.
    const char* Label;
    ITEM_PARAM_CLASS Class;
};

// Searched from the top by kind, so the order is free but a kind listed twice would only use its
// first entry. Several kinds share a label on purpose of display, such as 3, 15 and 61. A text
// entry with a conversion in it needs its own branch in GetParameterString that passes the
// matching argument type; the others are printed literally through "%s".
const ITEM_PARAM_LABEL kItemParamLabels[] = {
    {0, "没有信息", ITEM_PARAM_TEXT},
    {1, "[攻击", ITEM_PARAM_PLAIN},
    {2, "[防御", ITEM_PARAM_PLAIN},
    {3, "[燃料", ITEM_PARAM_PLAIN},
    {15, "[燃料", ITEM_PARAM_PLAIN},
    {61, "[燃料", ITEM_PARAM_PLAIN},
    {4, "[精神", ITEM_PARAM_PLAIN},
    {5, "[护盾", ITEM_PARAM_PLAIN},
    {81, "[护盾", ITEM_PARAM_PLAIN},
    {83, "[护盾", ITEM_PARAM_PLAIN},
    {89, "[护盾", ITEM_PARAM_PLAIN},
    {6, "[回避", ITEM_PARAM_PLAIN},
    {7, "[战机状态变化]", ITEM_PARAM_TEXT},
    {8, "[轻型武器的耐久度", ITEM_PARAM_PLAIN},
    {9, "[轻型武器的耐久度", ITEM_PARAM_PLAIN},
    {10, "[轻型武器的装弹数", ITEM_PARAM_PLAIN},
    {11, "[重型武器的装弹数", ITEM_PARAM_PLAIN},
    {12, "[己氢", ITEM_PARAM_PLAIN},
    {13, "[能量", ITEM_PARAM_PLAIN},
    {59, "[能量", ITEM_PARAM_PLAIN},
    {14, "[技能点", ITEM_PARAM_PLAIN},
    {16, "[技能点恢复率", ITEM_PARAM_PLAIN},
    {17, "[能量恢复率", ITEM_PARAM_PLAIN},
    {18, "[轻型武器攻击力(最小)", ITEM_PARAM_RATIO},
    {19, "[重型武器的攻击力(最小)", ITEM_PARAM_RATIO},
    {20, "[轻型武器攻击概率", ITEM_PARAM_BYTE},
    {21, "[重型武器攻击概率", ITEM_PARAM_BYTE},
    {22, "[对轻型武器的防御力", ITEM_PARAM_BYTE},
    {23, "[对重型武器的防御力", ITEM_PARAM_BYTE},
    {24, "[轻型武器的回避率", ITEM_PARAM_BYTE},
    {25, "[重型武器的回避率", ITEM_PARAM_BYTE},
    {26, "[技能重型武器的攻击概率", ITEM_PARAM_BYTE},
    {64, "[技能重型武器的攻击概率", ITEM_PARAM_BYTE},
    {27, "[轻型武器属性抵抗率", ITEM_PARAM_BYTE},
    {28, "[移动速度", ITEM_PARAM_RATIO},
    {29, "[搬运力", ITEM_PARAM_PLAIN},
    {30, "[材质", ITEM_PARAM_PLAIN},
    {31, "[轻型武器的再攻击时间", ITEM_PARAM_RATIO},
    {32, "[重型武器的再攻击时间", ITEM_PARAM_RATIO},
    {33, "[轻型武器的磨损率", ITEM_PARAM_BYTE},
    {34, "[重型武器的磨损率", ITEM_PARAM_BYTE},
    {35, "[轻型武器的有效距离", ITEM_PARAM_RATIO},
    {36, "[重型武器的射程", ITEM_PARAM_RATIO},
    {37, "[轻型武器的有效角度", ITEM_PARAM_PLAIN},
    {38, "[重型武器的有效角度", ITEM_PARAM_PLAIN},
    {39, "[轻型武器的多个目标", ITEM_PARAM_PLAIN},
    {40, "[轻型武器的爆炸半径", ITEM_PARAM_PLAIN},
    {174, "[轻型武器的爆炸半径", ITEM_PARAM_PLAIN},
    {41, "[战机种类", ITEM_PARAM_PLAIN},
    {42, "[战机的保证值", ITEM_PARAM_PLAIN},
    {43, "[对轻型武器属性的回避率", ITEM_PARAM_BYTE},
    {44, "[轻型武器的连射力", ITEM_PARAM_PLAIN},
    {45, "[轻型武器多目标攻击", ITEM_PARAM_PLAIN},
    {46, "[轻型武器发动时间", ITEM_PARAM_PLAIN},
    {47, "[重型武器发动时间", ITEM_PARAM_PLAIN},
    {48, "[轻型武器过热时间", ITEM_PARAM_RATIO},
    {49, "[重型武器过热时间", ITEM_PARAM_RATIO},
    {50, "[升级战机:", ITEM_PARAM_PLAIN},
    {51, "[道具:", ITEM_PARAM_PLAIN},
    {60, "[技能P", ITEM_PARAM_PLAIN},
    {62, "[轰炸模式", ITEM_PARAM_PLAIN},
    {63, "[攻城模式", ITEM_PARAM_PLAIN},
    {65, "[重型武器属性抵抗率", ITEM_PARAM_BYTE},
    {66, "[重型武器的多个目标", ITEM_PARAM_PLAIN},
    {67, "[重型武器的爆炸半径", ITEM_PARAM_PLAIN},
    {68, "[对重型武器属性的回避率", ITEM_PARAM_BYTE},
    {69, "[重型武器的连射力", ITEM_PARAM_PLAIN},
    {70, "[重型武器多目标攻击", ITEM_PARAM_PLAIN},
    {71, "[轻型武器攻击力(最大)", ITEM_PARAM_RATIO},
    {72, "[重型武器攻击力(最大)", ITEM_PARAM_RATIO},
    {73, "[超过攻击恢复时间", ITEM_PARAM_PLAIN},
    {74, "[超过攻击恢复时间", ITEM_PARAM_PLAIN},
    {75, "[轻型武器的重量", ITEM_PARAM_RATIO},
    {76, "[重型武器的重量", ITEM_PARAM_RATIO},
    {90, "[回到城市]", ITEM_PARAM_TEXT},
    {91, "[重型武器的反应距离", ITEM_PARAM_PLAIN},
    {93, "赋予前缀附加属性", ITEM_PARAM_TEXT},
    {94, "赋予后缀附加属性", ITEM_PARAM_TEXT},
    {95, "前缀, 后缀", ITEM_PARAM_TEXT},
    {96, "使用等级下降。", ITEM_PARAM_TEXT},
    {97, "使用等级下降。", ITEM_PARAM_TEXT},
    {98, "返回战前基地", ITEM_PARAM_TEXT},
    {99, "%d分禁言。", ITEM_PARAM_TEXT},
    {100, "初始化角色的所有属性点", ITEM_PARAM_TEXT},
    {102, "初始化角色选择的一种属性点", ITEM_PARAM_TEXT},
    {103, "初始化前缀附加属性", ITEM_PARAM_TEXT},
    {104, "初始化后缀附加属性", ITEM_PARAM_TEXT},
    {105, "已初始化所有锻造", ITEM_PARAM_TEXT},
    {108, "所有怪物的非主动攻击", ITEM_PARAM_TEXT},
    {112, "[复活概率", ITEM_PARAM_PERCENT},
    {114, "增加军团最大人数限制", ITEM_PARAM_TEXT},
    {115, "召唤怪物", ITEM_PARAM_TEXT},
    {116, "变更角色名", ITEM_PARAM_TEXT},
    {118, "角色已变更", ITEM_PARAM_TEXT},
    {121, "[减少护盾伤害", ITEM_PARAM_RATIO},
    {122, "一定时间内不会受伤害", ITEM_PARAM_TEXT},
    {123, "用自暴发生大爆炸", ITEM_PARAM_TEXT},
    {124, "[状态数量", ITEM_PARAM_PLAIN},
    {129, "[雷达1型射击距离", ITEM_PARAM_FIXED},
    {130, "[雷达2型射击距离", ITEM_PARAM_FIXED},
    {131, "玩家和怪物不会发现", ITEM_PARAM_TEXT},
    {138, "[移动速度减少", ITEM_PARAM_RATIO},
    {140, "[减少冲击伤害", ITEM_PARAM_RATIO},
    {144, "一定时间内显出透明的战机", ITEM_PARAM_TEXT},
    {145, "[可以后退]", ITEM_PARAM_TEXT},
    {148, "[SP消耗量减少", ITEM_PARAM_RATIO},
    {149, "[召唤1名编队队员]", ITEM_PARAM_TEXT},
    {153, "解除指定战机的所有状态", ITEM_PARAM_TEXT},
    {154, "[引擎旋转力", ITEM_PARAM_RATIO},
    {155, "[引擎旋转角度", ITEM_PARAM_RATIO},
    {156, "[推进器旋转角度", ITEM_PARAM_RATIO},
    {157, "[经验值", ITEM_PARAM_RATIO},
    {158, "[SPI暴率", ITEM_PARAM_RATIO},
    {159, "[道具暴率", ITEM_PARAM_RATIO},
    {160, "飞行时HP可以恢复", ITEM_PARAM_TEXT},
    {161, "[平时护盾恢复率", ITEM_PARAM_RATIO},
    {162, "[SP恢复速度", ITEM_PARAM_RATIO},
    {163, "[出售商店]", ITEM_PARAM_TEXT},
    {164, "[购买商店]", ITEM_PARAM_TEXT},
    {165, "[经验值", ITEM_PARAM_PLAIN},
    {167, "[状态HP", ITEM_PARAM_PLAIN},
    {169, "一定时间内导弹无法接近", ITEM_PARAM_TEXT},
    {170, "一段时间内旋转再使用时间消失", ITEM_PARAM_TEXT},
    {171, "完全恢复指定战机", ITEM_PARAM_TEXT},
    {172, "变透明,只能在地上使用", ITEM_PARAM_TEXT},
    {173, "重型武器无敌.只能在地面上使用", ITEM_PARAM_TEXT},
    {175, "一段时间内护盾恢复率为0", ITEM_PARAM_TEXT},
    {176, "[提高重型武器速度", ITEM_PARAM_RATIO},
    {177, "转达信息", ITEM_PARAM_TEXT},
    {178, "[推进器时间增加] : %.2fsec", ITEM_PARAM_TEXT},
    {179, "[引擎一般速度增加(最大)] : %.2fm/s", ITEM_PARAM_TEXT},
    {180, "[引擎一般速度增加(最小)] : %.2fm/s", ITEM_PARAM_TEXT},
    {181, "[引擎推进器速度增加] : %.2fm/s", ITEM_PARAM_TEXT},
    {182, "[引擎地面速度增加] : %.2fm/s", ITEM_PARAM_TEXT},
    {183, "[雷达物体探测半径] : %.2fm", ITEM_PARAM_TEXT},
    {184, "[轻型武器刺穿率增加", ITEM_PARAM_BYTE},
    {185, "[重型武器刺穿率增加", ITEM_PARAM_BYTE},
    {186, "[引擎回转角度增加] : %.2f度", ITEM_PARAM_TEXT},
    {187, "[引擎推进器回转角度增加] : %.2f度", ITEM_PARAM_TEXT},
};

struct ITEM_PARAM_VALUE_TEXT
{
    int Value;
    // A printf format whose "%s" receives the label of the kind; it also closes the bracket the
    // label opened.
    const char* Text;
};

// Kind 50: the craft-type bits, four per craft type.
const ITEM_PARAM_VALUE_TEXT kItemParamCraftTypes[] = {
    {1, "%sB型战机 1型]"},     {2, "%sB型战机 2型]"},     {4, "%sB型战机 3型]"},     {8, "%sB型战机 4型]"},
    {16, "%sM型战机 1型]"},    {32, "%sM型战机 2型]"},    {64, "%sM型战机 3型]"},    {128, "%sM型战机 4型]"},
    {256, "%sA型战机 1型]"},   {512, "%sA型战机 2型]"},   {1024, "%sA型战机 3型]"},  {2048, "%sA型战机 4型]"},
    {4096, "%sI型战机 1型]"},  {8192, "%sI型战机 2型]"},  {16384, "%sI型战机 3型]"}, {32768, "%sI型战机 4型]"},
};

// Kind 51: item kinds.
const ITEM_PARAM_VALUE_TEXT kItemParamItemKinds[] = {
    {0, "%s自动]"},        {1, "%s 转轮机枪]"},         {2, "%s 双管]"},            {3, "%s 加农]"},
    {4, "%s 来复枪]"},     {5, "%s 格林]"},             {6, "%s 榴弹]"},            {7, "%s 突击]"},
    {8, "%s 火箭]"},       {9, "%s 导弹]"},             {10, "%s 集束]"},           {11, "%s 钻地]"},
    {12, "%s 护盾]"},      {13, "%s 伪装]"},            {14, "%s 固定]"},           {15, "%s 诱惑]"},
    {16, "%s 装甲]"},      {17, "%s 补助/引擎]"},       {29, "%s 爆破]"},           {30, "%s 高射机枪]"},
    {43, "%s 所有武器]"},  {44, "%s 轻型武器]"},        {45, "%s 子弹型轻型武器]"}, {46, "%s 燃料型轻型武器]"},
    {47, "%s 重型武器]"},  {48, "%s 重型武器]"},        {49, "%s 重型武器(补助)]"},
};

constexpr float kItemParamDegreesPerRadian = 57.295776f;
// A stored 255 stands for 100 percent, so 51 is shown as 20.00.
constexpr float kItemParamByteToPercent = 100.0f / 255.0f;

const ITEM_PARAM_LABEL* FindItemParamLabel(uint8_t kind)
{
    for (const ITEM_PARAM_LABEL& label : kItemParamLabels)
        if (label.Kind == kind) return &label;
    // Null tells GetParameterString to go on with an empty label and the plain class.
    return nullptr;
}

// Used for the value and for its enchantment bonus alike, so both numbers in a text have the same
// unit.
float ItemParamShown(ITEM_PARAM_CLASS cls, float value)
{
    switch (cls)
    {
    case ITEM_PARAM_RATIO:
    case ITEM_PARAM_FIXED: return value * 100.0f;
    case ITEM_PARAM_BYTE: return value * kItemParamByteToPercent;
    // Percent values are stored ready to show: a percent 50 and a ratio 0.5 both end up as 50.
    default: return value;
    }
}

// The formats by class for a positive value, a negative one, with and without a bonus.
struct ITEM_PARAM_FORMATS
{
    const char* Positive;
    // The Up formats write the "+" of the bonus themselves; the Down formats have none because the
    // negative number prints its own minus. The same holds for the value in the Positive and
    // Negative formats.
    const char* PositiveUp;
    const char* PositiveDown;
    const char* Negative;
    const char* NegativeUp;
    const char* NegativeDown;
};

// The sets are function statics, so the returned reference stays valid after the call. The doubled
// backslashes put a backslash and a letter into the text as a mark, not a control character; each
// marked run ends with \g, the mark FormatFunctionLine also starts its parts with.
const ITEM_PARAM_FORMATS& ItemParamFormatsOf(ITEM_PARAM_CLASS cls)
{
    static const ITEM_PARAM_FORMATS kPlain{"%s:+%.2f]", "%s:+%.2f\\e[+%.2f]\\g]", "%s:+%.2f\\e[%.2f]\\g]",
                                      "%s:\\r%.2f\\g]", "%s:\\r%.2f\\e[+%.2f]\\g]", "%s:\\r%.2f\\e[%.2f]\\g]"};
    // Rounded to whole percent with a minimum width of two, so a ratio of 0.05 reads "+ 5%" and
    // 0.15 reads "+15%".
    static const ITEM_PARAM_FORMATS kWhole{"%s:+%2.0f%%]", "%s:+%2.0f%%\\e[+%2.0f%%]\\g]", "%s:+%2.0f%%\\e[%2.0f%%]\\g]",
                                      "%s:\\r%2.0f%%\\g]", "%s:\\r%2.0f%%\\e[+%2.0f%%]\\g]", "%s:\\r%2.0f%%\\e[%2.0f%%]\\g]"};
    static const ITEM_PARAM_FORMATS kByte{"%s:+%.2f%%]", "%s:+%.2f%%\\e[+%.2f%%]\\g]", "%s:+%.2f%%\\e[%.2f%%]\\g]",
                                     "%s:\\r%.2f%%\\g]", "%s:\\r%.2f%%\\e[+%.2f%%]\\g]", "%s:\\r%.2f%%\\e[%.2f%%]\\g]"};
    // The bonus variants repeat the one-number formats. The caller still passes the bonus as a
    // last argument, which printf ignores, and so it stays off the text.
    static const ITEM_PARAM_FORMATS kFixed{"%s:+%.2f%%]", "%s:+%.2f%%]", "%s:+%.2f%%]",
                                      "%s:\\r%.2f%%\\g]", "%s:\\r%.2f%%\\g]", "%s:\\r%.2f%%\\g]"};
    switch (cls)
    {
    case ITEM_PARAM_PERCENT:
    case ITEM_PARAM_RATIO: return kWhole;
    case ITEM_PARAM_BYTE: return kByte;
    case ITEM_PARAM_FIXED: return kFixed;
    default: return kPlain;
    }
}

// Formats into a roomy buffer, then keeps what fits the line in whole GBK characters.
template <size_t N, class... Args>
size_t WriteItemParamText(char (&out)[N], const char* format, Args... args)
{
    char text[512];
    // The format is chosen at run time, so the compiler can't check it against the arguments:
    // integers must arrive as int for "%d" and numbers as double for "%f". A failed conversion
    // gives an empty text.
    if (std::snprintf(text, sizeof(text), format, args...) < 0) text[0] = '\0';
    CopyGbkText(out, N, text);
    // The length is in bytes after any cut, not in characters; a GBK Chinese character counts as
    // two.
    return std::strlen(out);
}

size_t ItemParamValueListText(char (&out)[PARAMETER_TEXT_SIZE], const char* label, const ITEM_PARAM_VALUE_TEXT* list, size_t count, float value)
{
    // Only the low 16 bits of the whole part are compared, and the match is exact. Craft value 4
    // finds the third B entry, while a mix of bits such as 3 finds none and leaves the text empty.
    const int key = static_cast<int>(value) & 0xFFFF;
    for (size_t i = 0; i < count; ++i)
        if (list[i].Value == key) return WriteItemParamText(out, list[i].Text, label);
    out[0] = '\0';
    return 0;
}
} // namespace

// The order of the branches matters: whole texts and the two value lists return first, then a zero
// value is dealt with, and only then are the sign and bonus used to pick a format. The enchantment
// block may be null. The result is the byte length of the text written.
size_t GetParameterString(char (&out)[PARAMETER_TEXT_SIZE], uint8_t kind, float value, const PARAM_FACTOR* enchant)
{
    out[0] = '\0';
    const ITEM_PARAM_LABEL* entry = FindItemParamLabel(kind);
    const char* label = entry ? entry->Label : "";
    const ITEM_PARAM_CLASS cls = entry ? entry->Class : ITEM_PARAM_PLAIN;
    if (cls == ITEM_PARAM_TEXT)
    {
        // The value is in seconds and the text in minutes, with the rest dropped: 150 gives 2.
        if (kind == 99) return WriteItemParamText(out, label, static_cast<int>(value / 60.0f));
        if (kind >= 178 && kind <= 183) return WriteItemParamText(out, label, static_cast<double>(value));
        // These angles are stored in radians: 0.5236 is shown as 30.00.
        if (kind == 186 || kind == 187) return WriteItemParamText(out, label, static_cast<double>(value * kItemParamDegreesPerRadian));
        return WriteItemParamText(out, "%s", label);
    }
    if (kind == 50) return ItemParamValueListText(out, label, kItemParamCraftTypes, std::size(kItemParamCraftTypes), value);
    if (kind == 51) return ItemParamValueListText(out, label, kItemParamItemKinds, std::size(kItemParamItemKinds), value);

    // Zero stands both for no enchantment block and for a block that adds nothing to this kind;
    // the formats without a bonus part serve both.
    const float bonus = enchant ? static_cast<float>(GetDesParamValue(*enchant, kind)) : 0.0f;
    if (value == 0.0f)
    {
        // Armour shows its enchant-only defences as 0.00 percent with the bonus.
        if (enchant && kind >= 22 && kind <= 25)
        {
            const ITEM_PARAM_FORMATS& f = ItemParamFormatsOf(ITEM_PARAM_BYTE);
            if (bonus == 0.0f) return WriteItemParamText(out, f.Positive, label, 0.0);
            // With value 0 and a bonus of 51 on kind 22, the label is followed by
            // ":+0.00%\e[+20.00%]\g]".
            return WriteItemParamText(out, bonus > 0.0f ? f.PositiveUp : f.PositiveDown, label, 0.0, static_cast<double>(ItemParamShown(ITEM_PARAM_BYTE, bonus)));
        }
        // Other zero values show just the label with its bracket closed, without a number.
        return WriteItemParamText(out, "%s]", label);
    }
    // Kind 38 counts radians: degrees without an enchant block.
    const float shown = kind == 38 && !enchant ? value * kItemParamDegreesPerRadian : ItemParamShown(cls, value);
    const ITEM_PARAM_FORMATS& f = ItemParamFormatsOf(cls);
    const bool positive = value > 0.0f;
    if (bonus == 0.0f || !enchant) return WriteItemParamText(out, positive ? f.Positive : f.Negative, label, static_cast<double>(shown));
    // The value's sign picks the group and the bonus's sign the variant. Kind 18 with value 0.10
    // and bonus 0.05 takes PositiveUp and reads ":+10%\e[+ 5%]\g]" after its label.
    const char* format = positive ? (bonus > 0.0f ? f.PositiveUp : f.PositiveDown)
                                  : (bonus > 0.0f ? f.NegativeUp : f.NegativeDown);
    return WriteItemParamText(out, format, label, static_cast<double>(shown), static_cast<double>(ItemParamShown(cls, bonus)));
}

// Kind 0 marks an unused slot here and is skipped, although the label table has a text for it. A
// slot can also come out empty when a value list has no match; the slash is written only when both
// parts have text, and with neither the line becomes an empty string.
void FormatFunctionLine(char (&line)[ITEM_INFO_LINE_SIZE], uint8_t kindA, float valueA, uint8_t kindB, float valueB,
                        const PARAM_FACTOR* enchant)
{
    char a[PARAMETER_TEXT_SIZE] = {};
    char b[PARAMETER_TEXT_SIZE] = {};
    if (kindA != 0) GetParameterString(a, kindA, valueA, enchant);
    if (kindB != 0) GetParameterString(b, kindB, valueB, enchant);
    if (a[0] && b[0])
        WriteItemParamText(line, "功能 : \\g%s/%s", a, b);
    else if (a[0] || b[0])
        WriteItemParamText(line, "功能 : \\g%s", a[0] ? a : b);
    else
        line[0] = '\0';
}

void FormatTradeFlagsLine(char (&line)[ITEM_INFO_LINE_SIZE], const ITEM_INFO* instanceDefinition)
{
    constexpr uint32_t kNoTradeAtAll = 0x2;
    constexpr uint32_t kNoTradeA = 0x10;
    constexpr uint32_t kNoTradeB = 0x80;
    // Without a definition no flag is set, so the line says that everything is allowed.
    const uint32_t flags = instanceDefinition ? instanceDefinition->Flags : 0;
    const char* text = "可以交易, 可以删除, 可以使用仓库";
    // Tested first because it is the stricter rule: flags 0x12 refuse trade, deletion and storage,
    // while 0x10 or 0x80 without 0x2 refuse trade only.
    if (flags & kNoTradeAtAll)
        text = "\\r无法交易\\r, \\r无法删除\\r, \\r无法使用仓库\\r";
    else if (flags & (kNoTradeA | kNoTradeB))
        text = "\\r无法交易\\r, 可以删除, 可以使用仓库";
    WriteItemParamText(line, "交易与否 : %s", text);
}
