// The information lines of the item popup: the blocks by item kind and the lines they are made
// of, with the orange enchantment and green rare-fix bonuses after the values.
#include "windows/items/ItemInfoWindow.h"

#include "core/FixedField.h"
#include "core/GbkText.h"
#include "data/GameRules.h"
#include "data/GameValueNames.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "data/ParamFactor.h"
#include "data/RuleHelpers.h"
#include "net/CharacterInfo.h"
#include "windows/items/ItemInfoFields.h"
#include "windows/items/ItemWindowHost.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

using namespace iteminfo;

namespace
{
// Angles in definitions and bonuses that go through this factor are in radians; AddTurnAngleLine
// keeps a finer constant of its own.
constexpr double kItemLineDegreesPerRadian = 57.295776;
// Turns a rate on the 0-255 scale into percent: 51 becomes 20, 255 becomes 100.
constexpr double kItemLineByteToPercent = 100.0 / 255.0;
// The same 100/255 ratio rounded to eight places, used just for the base pierce rate; the pierce
// bonuses use kItemLineByteToPercent.
constexpr double kItemLinePierceScale = 0.39215687;

// The own character's record, or an all-zero one while there is none, so callers can read level,
// stats and unit kind without a null check. Against the zero record every non-zero stat
// requirement counts as unmet.
const CHARACTER_INFO& ItemLineOwnCharacter()
{
    static const CHARACTER_INFO kNobody{};
    const CHARACTER_INFO* own = itemwin::OwnCharacter();
    return own ? *own : kNobody;
}

// The name of an item by number. Both number 0 and a number without a definition give the
// fallback, so fallback must not be null.
std::string ItemLineNameOf(int32_t itemNumber, const char* fallback)
{
    const ITEM_INFO* info = itemNumber ? itemwin::ItemInfo(itemNumber) : nullptr;
    return info ? std::string(FixedFieldText(info->ItemName)) : fallback;
}

// A whole number for the byte-sized burst and target bonuses.
int ItemLineByte(double value)
{
    // The cast drops the fraction before the clamp: 2.9 gives 2, 300 gives 255 and a negative sum
    // gives 0, which AppendBonus then leaves out.
    return std::clamp(static_cast<int>(value), 0, 255);
}
} // namespace

// Without an enchantment block the value is 0, which AppendBonus and the "> 0" tests treat as no
// bonus, so callers need not check for one.
float CItemInfoWindow::EnchantValue(uint8_t kind) const
{
    return m_pEnchant ? static_cast<float>(GetDesParamValue(*m_pEnchant, kind)) : 0.0f;
}

// Adds up every pair of this kind in the prefix and the suffix. A kind present in both counts
// twice: 0.05 in the prefix and 0.03 in the suffix give 0.08. A missing fix adds nothing.
float CItemInfoWindow::SumRareParam(uint8_t kind) const
{
    float sum = 0.0f;
    for (const RARE_ITEM_INFO* rare : {m_pPrefix, m_pSuffix})
        if (rare)
            for (size_t i = 0; i < std::size(rare->ParamKind); ++i)
                if (rare->ParamKind[i] == kind) sum += rare->ParamValue[i];
    return sum;
}

// Appends a bonus in brackets between two colour marks: colour 'e', value 5 and "%.0f%%" give
// \e[+5%]\e. Only the plus sign is added here, as a negative number prints its own minus.
// unitFormat must hold exactly one floating-point conversion, because value is its single
// argument. A zero value leaves the line as it was.
void CItemInfoWindow::AppendBonus(int line, char colour, double value, const char* unitFormat)
{
    if (value == 0.0) return;
    char number[64];
    std::snprintf(number, sizeof(number), unitFormat, value);
    AppendLine(line, "\\%c[%s%s]\\%c", colour, value > 0.0 ? "+" : "", number, colour);
}

// The blocks

void CItemInfoWindow::BuildLines(int mode)
{
    // Builds the whole popup text for the current definition, which must be set, as it is
    // dereferenced without a check. Lines appear in the order of the calls below, since each call
    // takes the next free line, so moving a call moves its line. Mode 0 adds the price and trade
    // lines, and mode 1 adds the buying requirement of a skill.
    m_nMode = mode;
    m_nNextLine = 0;
    AddNameLine();
    const ITEM_INFO& d = *m_pDefinition;
    const bool instance = m_pItem != nullptr;
    const bool owned = mode == 0;
    const int kind = d.Kind;
    // Closes most blocks. Outside mode 0 it adds nothing; with price false the trade flags still
    // show.
    const auto priceAndTrade = [&](bool price) {
        if (!owned) return;
        if (price) AddSellPriceLine();
        AddTradeFlagsLine(NextLine());
    };
    // Shape and effect are stored in the item itself, so a popup made from a bare definition has
    // neither line.
    const auto looks = [&](bool effect) {
        if (!instance) return;
        AddShapeLine();
        if (effect) AddEffectLine();
    };

    // Kinds 0 to 15 are the weapons. From 8 on they are secondary weapons, with angle and missile
    // lines; those below 8 show startup and overheat instead.
    if (kind >= 0 && kind <= 15)
    {
        const bool secondary = kind >= 8;
        AddKindLine();
        AddTimedLines();
        AddUnitKindLine();
        AddReqLevelLine();
        AddAttackLine();
        AddAttackPerSecondLine();
        AddHitRateLine();
        if (secondary)
            AddSecondaryPierceLine(NextLine());
        else
            AddPrimaryPierceLine(NextLine());
        AddRangeLine();
        AddAttackSpeedLine();
        if (secondary)
        {
            AddAngleLine();
            AddMissileSpeedLine();
            AddMissileAngleLine();
            // Kinds 8 to 11 show an explosion radius, and kind 11 alone adds the reaction radius
            // under it.
            if (kind <= 11) AddExplosionRadiusLine(0);
            if (kind == 11) AddExplosionRadiusLine(1);
        }
        else
        {
            if (d.StartupTime != 0) AddStartupLine();
            AddOverheatLine();
        }
        AddWeightLine();
        looks(true);
        priceAndTrade(true);
    }
    else
        switch (kind)
        {
        case 16: // armour
            AddKindLine();
            AddTimedLines();
            AddUnitKindLine();
            AddReqLevelLine();
            AddWeightLine();
            looks(false);
            // AddFunctionLines takes the line counter by reference, as the number of pairs varies
            // and the lines after it must follow on. The last argument asks for the defences added
            // by enchantments.
            AddFunctionLines(m_nNextLine, 0, 1);
            priceAndTrade(true);
            break;
        case 17: // engine
            AddTimedLines();
            AddUnitKindLine();
            AddReqLevelLine();
            AddStatRequirementLine();
            AddEngineSpeedLine();
            AddBoosterSpeedLine();
            // These four bits are the third group in AddUnitKindLine, so ground speed shows only
            // for engines that fit that group. A mask of 0xFFFF includes it; a mask of 0 does not.
            if (d.ReqUnitKind & 0x0F00) AddGroundSpeedLine();
            AddBoosterTimeLine();
            AddTurnAngleLine(0);
            AddTurnAngleLine(1);
            AddEngineAccelerationLine();
            AddWeightLine();
            priceAndTrade(true);
            break;
        case 18: // energy
            AddTimedLines();
            AddUnitKindLine();
            if (d.Flags & ITEM_FLAG_DOLLAR_AS_BLANK) AddReqLevelLine();
            AddStackCountLine();
            AddFunctionLines(m_nNextLine, 0, 0);
            priceAndTrade(true);
            break;
        case 19: // ingot
        case 24: // quest item
            AddStackCountLine();
            AddTimedLines();
            AddWeightLine();
            priceAndTrade(true);
            break;
        case 20: // card
        {
            AddUnitKindLine();
            AddReqLevelLine();
            AddStackCountLine();
            AddTimedLines();
            const auto hasKind = [&](uint8_t wanted) { return std::find(std::begin(d.ParamKind), std::end(d.ParamKind), wanted) != std::end(d.ParamKind); };
            // A pair of kind 196, 199 or 200 suppresses the time line of a card.
            if (instance && !hasKind(196) && !hasKind(199) && !hasKind(200)) AddTimeLine(NextLine(), 1, 0);
            // The pairs show unless one has the kind the test picks: 0 for a card with a pair of
            // kind 199 or 200, else 1.
            const uint8_t excluded = hasKind(199) || hasKind(200) ? 0 : 1;
            // AddFunctionLines treats kind 0 as an unused pair. A card with kind 199 and one
            // unused pair therefore shows no function lines, while a card without 199 or 200 loses
            // them only through a pair of kind 1.
            if (instance && !hasKind(excluded)) AddFunctionLines(m_nNextLine, 0, 0);
            priceAndTrade(true);
            break;
        }
        case 21: // enchantment
        case 27: // gamble
            AddUnitKindLine();
            AddStackCountLine();
            // A target of "all items" gets no line of its own here, nor in the skill block.
            if (d.ApplyKind != kTargetAllItems) AddTargetKindLine();
            AddTimedLines();
            if (instance) AddTimeLine(NextLine(), 1, 0);
            AddFunctionLines(m_nNextLine, 0, 0);
            priceAndTrade(false);
            break;
        case 22: // tank
        case 31: // accessory without a time limit
            AddUnitKindLine();
            AddReqLevelLine();
            AddTimedLines();
            if (instance) AddTimeLine(NextLine(), 0, 0);
            AddFunctionLines(m_nNextLine, 0, 0);
            AddWeightLine();
            priceAndTrade(false);
            break;
        case 23: // bullets
            AddTimedLines();
            AddUnitKindLine();
            // Bullets are weighed by the stack, in started bundles, where the other blocks show
            // the weight of the definition.
            AddCountLine();
            AddStackWeightLine();
            priceAndTrade(true);
            break;
        case 25: // radar
            AddTimedLines();
            AddUnitKindLine();
            AddReqLevelLine();
            AddWeightLine();
            looks(false);
            AddAimLine(0);
            AddAimLine(1);
            AddDetectionRadiusLine();
            priceAndTrade(true);
            break;
        case 26: // computer
            AddTimedLines();
            AddUnitKindLine();
            AddReqLevelLine();
            AddFunctionLines(m_nNextLine, 0, 0);
            AddWeightLine();
            priceAndTrade(true);
            break;
        case 28: // enchant protection
            AddUnitKindLine();
            AddStackCountLine();
            AddTimedLines();
            AddProtectionLine();
            priceAndTrade(false);
            break;
        case 32: // accessory with a time limit
            AddUnitKindLine();
            AddTimedLines();
            if (instance) AddTimeLine(NextLine(), 0, 0);
            AddFunctionLines(m_nNextLine, 0, 0);
            AddWeightLine();
            priceAndTrade(false);
            break;
        case 33: // influence buff
            AddUnitKindLine();
            // NextLine() is evaluated inside the call, so a skipped usage-right line takes no
            // place in the popup.
            if (d.ParamKind[0] != 189) AddUsageRightLine(NextLine());
            AddStackCountLine();
            AddTimedLines();
            if (instance) AddTimeLine(NextLine(), 0, 1);
            // The pairs shown are those of the linked item, not of the buff's own definition.
            AddFunctionLines(m_nNextLine, 1, 0);
            priceAndTrade(false);
            break;
        case 34: // influence game event
            AddUnitKindLine();
            AddUsageRightLine(NextLine());
            AddStackCountLine();
            AddTimedLines();
            if (instance) AddTimeLine(NextLine(), 1, 0);
            WriteLine(NextLine(), "功能 : \\g%s", "EXP,SPI,道具一定时间内暴率上升");
            priceAndTrade(false);
            break;
        case 35: // random box
            AddKindLine();
            AddTimedLines();
            priceAndTrade(false);
            break;
        case 36: // mark
            AddKindLine();
            AddWeightLine();
            looks(false);
            AddTimedLines();
            priceAndTrade(false);
            break;
        case 37: // skill support item
            AddKindLine();
            AddReqLevelLine();
            AddTimedLines();
            if (instance) AddTimeLine(NextLine(), 0, 0);
            priceAndTrade(false);
            break;
        case 50: // skills
        case 51:
        case 52:
        case 53:
            AddUnitKindLine();
            AddTimedLines();
            AddSkillLevelLine();
            AddReqLevelLine();
            if (mode == 1 && LinkedItem(d) != 0) AddBuyRequirementLine();
            if (d.ApplyKind != kTargetAllItems) AddTargetKindLine();
            if (d.SkillPoints != 0) AddSkillPointsLine();
            // Other activation types get neither the activation nor the reattack time.
            if (ActivationType(d) == 1 || ActivationType(d) == 2)
            {
                AddActivationTimeLine();
                AddReattackTimeLine();
            }
            // Skills end without priceAndTrade, so they show no price or trade flags even in mode
            // 0.
            AddFunctionLines(m_nNextLine, 0, 0);
            break;
        case 60: // colour item
            AddTimedLines();
            AddUnitKindLine();
            AddReqLevelLine();
            priceAndTrade(false);
            break;
        default:
            // A kind without a block of its own shows its name and description only, never the
            // lines of the item shown before.
            break;
        }
    // The description follows the lines of every kind, and the size is updated last, when no more
    // lines will be added.
    AddDescLines();
    UpdateSize();
}

// The title

void CItemInfoWindow::AddNameLine()
{
    // Moves the text down to make room for the big icon. The shift is added to the current value,
    // so m_nTextY has to be back at its starting value before each build, or the text would sink
    // by another 70.
    if (m_pBigIcon) m_nTextY += 70;
    const int line = NextLine();
    // The line can still hold the text of the item shown before. It is read back as the head
    // below, so without a prefix it must be empty.
    m_szLines[line][0] = '\0';
    m_szPlainTitle[0] = '\0';
    std::string plain;
    if (m_pPrefix)
    {
        plain = std::string(FixedFieldText(m_pPrefix->Name));
        WriteLine(line, "\\g%s\\g", plain.c_str());
    }
    const std::string name = std::string(FixedFieldText(m_pDefinition->ItemName));
    // The first matching case colours the name: red for an item that can't be used, then no added
    // colour for a name that brings its own marks, then the enchantment colour, then the rare-fix
    // colour. An enchanted item with a prefix thus shows its name in the enchantment colour and
    // the prefix still in green.
    const char* format = "%s %s";
    if (!m_bCanUse)
        format = "%s \\r%s\\r";
    else if (name.find('\\') != std::string::npos)
        format = "%s %s";
    else if (m_pEnchant)
        format = "%s \\e%s\\e";
    else if (m_pPrefix || m_pSuffix)
        format = "%s \\g%s\\g";
    // The plain title gets the same parts without the added colour marks. Without a prefix it
    // starts with the space.
    plain = plain + " " + name;
    // A copy is needed because WriteLine writes to the very line that the head comes from.
    const std::string head = m_szLines[line];
    WriteLine(line, format, head.c_str(), name.c_str());
    if (m_pSuffix)
    {
        const std::string suffix = std::string(FixedFieldText(m_pSuffix->Name));
        plain += " " + suffix;
        AppendLine(line, " \\g%s\\g", suffix.c_str());
    }
    CopyGbkText(m_szPlainTitle, sizeof(m_szPlainTitle), plain);
}

// Requirements and kinds

void CItemInfoWindow::AddKindLine()
{
    WriteLine(NextLine(), "装备种类 : %s", GetItemKindName(m_pDefinition->Kind));
}

// Each group of unit kinds owns four bits of the mask, and one bit is enough to list it: 0x0011
// lists the first two groups. The masks 0xFFFF and 0 have fixed words and return before the colour
// test.
void CItemInfoWindow::AddUnitKindLine()
{
    const int line = NextLine();
    const uint16_t mask = m_pDefinition->ReqUnitKind;
    WriteLine(line, "适用机型 :");
    if (mask == 0xFFFF)
    {
        AppendLine(line, "所有机型");
        return;
    }
    if (mask == 0)
    {
        AppendLine(line, "一般");
        return;
    }
    // One shared bit is enough to fit. Without one, the red mark goes in front of the group names,
    // so it must be appended before the loop.
    if (!(ItemLineOwnCharacter().UnitKind & mask)) AppendLine(line, "\\r");
    static const char* const kGroups[4] = {"B型战机 ", "M型战机 ", "A型战机 ", "I型战机 "};
    for (int group = 0; group < 4; ++group)
        if (mask & (0xF << (4 * group))) AppendLine(line, "%s", kGroups[group]);
}

// Shows the required level from the item's own record if there is an item, else from the
// definition. A missing record returns before NextLine(), so it leaves no empty line. A reduction
// (kind 96 in the item's total block) is shown beside the definition's minimum rather than worked
// into it.
void CItemInfoWindow::AddReqLevelLine()
{
    const ITEM_INFO* record = m_pItem ? m_pItem->GetItemRecord() : m_pDefinition;
    if (!record) return;
    const int line = NextLine();
    const int min = record->Value72;
    const int max = record->Value73;
    const int own = ItemLineOwnCharacter().Level;
    const int definitionMin = m_pDefinition->Value72;
    const PARAM_FACTOR* total = m_pItem ? m_pItem->GetTotalBlock() : nullptr;
    const int reduction = total ? static_cast<int>(GetDesParamValue(*total, 96)) : 0;
    // Red needs both: the item can't be used and the level lies outside the range. An item refused
    // for another reason while the level fits a set range stays plain.
    const bool red = !m_bCanUse && (own < min || own > max);
    if (red)
    {
        if (max)
            WriteLine(line, "等级要求 : \\rLEVEL[%d]~[%d]", min, max);
        else if (reduction != 0)
            WriteLine(line, "等级要求 : \\rLEVEL(%d\\g[%d]\\r)\\r", definitionMin, reduction);
        else
            WriteLine(line, "等级要求 : \\rLEVEL[%d]\\r", min);
        return;
    }
    // With an upper limit the line shows only the range, without any reduction.
    if (max)
    {
        WriteLine(line, "等级要求 : LEVEL[%d]~[%d]", min, max);
        return;
    }
    if (!m_pItem || reduction == 0)
    {
        WriteLine(line, "等级要求 : LEVEL[%d]", m_pItem ? definitionMin : min);
        return;
    }
    const float rare = SumRareParam(96);
    if (rare <= static_cast<float>(reduction))
    {
        WriteLine(line, "等级要求 : LEVEL(%d\\g[%d]\\g)", definitionMin, reduction);
        return;
    }
    // What the rare fixes don't account for goes to the enchantment. With a minimum of 50, a total
    // of -10 and rare fixes of -4, this is -6 and the line reads LEVEL[50] followed by [-6] in the
    // enchantment colour.
    const int enchant = static_cast<int>(static_cast<float>(reduction) - rare);
    if (enchant != 0)
        WriteLine(line, "等级要求 : LEVEL[%d]", definitionMin);
    else
        WriteLine(line, "等级要求 : LEVEL(%d\\g[%d]\\g)", definitionMin, reduction);
    AppendLine(line, "\\e[%d]\\e", enchant);
}

// Names the item linked to the skill, in red unless the item store holds one with that number; a
// missing store counts as not holding it. An unknown linked item adds no line.
void CItemInfoWindow::AddBuyRequirementLine()
{
    const ITEM_INFO* linked = itemwin::ItemInfo(static_cast<int32_t>(LinkedItem(*m_pDefinition)));
    if (!linked) return;
    const std::string name = std::string(FixedFieldText(linked->ItemName));
    if (g_pItemStore && g_pItemStore->FindItemByItemNumber(linked->ItemNum))
        WriteLine(NextLine(), "购买时需要 : %s", name.c_str());
    else
        WriteLine(NextLine(), "购买时需要 : \\r%s\\r", name.c_str());
}

// The names, the own values and ReqStat are matched by index, so all three must keep the same
// order. Stats with requirement 0 are skipped; one above the pilot's total is red, such as 30
// required against 25.
void CItemInfoWindow::AddStatRequirementLine()
{
    static const char* const kStatNames[6] = {"攻击", "防御", "燃料", "精神", "护盾", "回避"};
    const GEAR_STAT& stats = ItemLineOwnCharacter().TotalGearStat;
    const int16_t own[6] = {stats.AttackPart, stats.DefensePart, stats.FuelPart, stats.SoulPart, stats.ShieldPart, stats.DodgePart};
    const int line = NextLine();
    WriteLine(line, "属性要求 :");
    for (int i = 0; i < 6; ++i)
    {
        const int required = m_pDefinition->ReqStat[i];
        if (required == 0) continue;
        if (own[i] < required)
            AppendLine(line, " \\r%s[%d]\\r", kStatNames[i], required);
        else
            AppendLine(line, " %s[%d]", kStatNames[i], required);
    }
}

void CItemInfoWindow::AddTargetKindLine()
{
    WriteLine(NextLine(), "适用道具 : %s", GetItemKindName(m_pDefinition->ApplyKind));
}

// Weapons

void CItemInfoWindow::AddAttackLine()
{
    // Reads "(min ~ max) X (shots X multi)", each value followed by its enchantment and rare
    // bonuses. The damage bonuses are fractions, so 0.05 shows as [+5%], while the shot bonuses
    // are plain counts. The values come from the definition, so the bonuses stand beside them.
    const ITEM_INFO& d = *m_pDefinition;
    const int line = NextLine();
    WriteLine(line, "攻击 : (%.0f", static_cast<double>(d.AbilityMin));
    AppendBonus(line, 'e', (EnchantValue(18) + EnchantValue(19)) * 100.0, "%.0f%%");
    AppendBonus(line, 'g', (SumRareParam(18) + SumRareParam(19)) * 100.0, "%.0f%%");
    AppendLine(line, " ~ %.0f", static_cast<double>(d.AbilityMax));
    AppendBonus(line, 'e', (EnchantValue(71) + EnchantValue(72)) * 100.0, "%.0f%%");
    AppendBonus(line, 'g', (SumRareParam(71) + SumRareParam(72)) * 100.0, "%.0f%%");
    AppendLine(line, ") X (%d", d.ShotNum);
    AppendBonus(line, 'e', ItemLineByte(EnchantValue(44) + EnchantValue(69)), "%.0f");
    AppendBonus(line, 'g', ItemLineByte(SumRareParam(44) + SumRareParam(69)), "%.0f");
    AppendLine(line, " X %d", d.MultiNum);
    AppendBonus(line, 'e', ItemLineByte(EnchantValue(70)), "%.0f");
    AppendBonus(line, 'g', ItemLineByte(SumRareParam(70)), "%.0f");
    AppendLine(line, ")");
}

void CItemInfoWindow::AddAttackPerSecondLine()
{
    // Prefers the item's own record to the definition, unlike the attack line. Damage 100 with 2
    // shots, 3 at a time, and a reattack time of 1500 ms gives 600 / 1.5 = 400 per second.
    const ITEM_INFO* record = m_pItem ? m_pItem->GetItemRecord() : nullptr;
    const ITEM_INFO& r = record ? *record : *m_pDefinition;
    const double shots = static_cast<double>(r.ShotNum) * r.MultiNum;
    const double seconds = r.ReattackTime * 0.001;
    // A reattack time of 0 would divide by zero, so it counts as one second.
    const double divisor = seconds > 0.0 ? seconds : 1.0;
    WriteLine(NextLine(), "每秒攻击力 : %.0f ~ %.0f", r.AbilityMin * shots / divisor, r.AbilityMax * shots / divisor);
}

void CItemInfoWindow::AddHitRateLine()
{
    // The base and the bonuses are on the 0-255 scale: a hit rate of 204 shows as 80.00%.
    const int line = NextLine();
    WriteLine(line, "命中率: %.2f%%", m_pDefinition->HitRate * kItemLineByteToPercent);
    const int16_t enchant = static_cast<int16_t>(static_cast<int>(EnchantValue(20)) + static_cast<int>(EnchantValue(21)));
    if (enchant >= 1 || enchant < 0) AppendBonus(line, 'e', enchant * kItemLineByteToPercent, "%.2f%%");
    // Each value loses its fraction before it is added, which is why SumRareParam does not serve
    // here: 1.6 and 1.6 make 2, not 3.
    double rare = 0.0;
    for (const RARE_ITEM_INFO* fix : {m_pPrefix, m_pSuffix})
        if (fix)
            for (size_t i = 0; i < std::size(fix->ParamKind); ++i)
                if (fix->ParamKind[i] == 20 || fix->ParamKind[i] == 21) rare += std::trunc(fix->ParamValue[i]);
    AppendBonus(line, 'g', rare * kItemLineByteToPercent, "%.2f%%");
}

// Shared by both weapon classes; kind selects the bonus parameter. The base rate is read from the
// item's record alone and prints 0.00% when there is none or it isn't positive; a rate of 51 gives
// 20.00%. The bonuses are rounded to hundredths and shown only when positive, the rare one first,
// unlike the lines built with AppendBonus.
void CItemInfoWindow::AddPierceLine(int line, uint8_t kind)
{
    const ITEM_INFO* record = m_pItem ? m_pItem->GetItemRecord() : nullptr;
    const double base = record && PierceRate(*record) > 0 ? RoundToHundredths(PierceRate(*record) * kItemLinePierceScale) : 0.0;
    WriteLine(line, "刺穿率 : %.2f%%", base);
    char part[32];
    if (const float rare = SumRareParam(kind); rare > 0.0f)
    {
        std::snprintf(part, sizeof(part), "%.2f%%", RoundToHundredths(rare * kItemLineByteToPercent));
        AppendLine(line, "\\g[+%s]\\g", part);
    }
    if (const float enchant = EnchantValue(kind); enchant > 0.0f)
    {
        std::snprintf(part, sizeof(part), "%.2f%%", RoundToHundredths(enchant * kItemLineByteToPercent));
        AppendLine(line, "\\e[+%s]\\e", part);
    }
}

void CItemInfoWindow::AddPrimaryPierceLine(int line)
{
    AddPierceLine(line, 184);
}

void CItemInfoWindow::AddSecondaryPierceLine(int line)
{
    AddPierceLine(line, 185);
}

// The bonuses are fractions of the range. The width of 2 in the format pads a single digit, so
// 0.05 shows as [+ 5%]; the other lines with this format do the same.
void CItemInfoWindow::AddRangeLine()
{
    const int line = NextLine();
    WriteLine(line, "攻击距离 : %dm", m_pDefinition->Range);
    AppendBonus(line, 'e', (EnchantValue(35) + EnchantValue(36)) * 100.0, "%2.0f%%");
    AppendBonus(line, 'g', (SumRareParam(35) + SumRareParam(36)) * 100.0, "%2.0f%%");
}

// The time is stored in milliseconds, so 1500 shows as 1.50sec, while its bonuses are fractions
// shown in percent.
void CItemInfoWindow::AddAttackSpeedLine()
{
    const int line = NextLine();
    WriteLine(line, "攻击速度 : %.2fsec", m_pDefinition->ReattackTime * 0.001);
    AppendBonus(line, 'e', (EnchantValue(31) + EnchantValue(32)) * 100.0, "%2.0f%%");
    AppendBonus(line, 'g', (SumRareParam(31) + SumRareParam(32)) * 100.0, "%2.0f%%");
}

void CItemInfoWindow::AddOverheatLine()
{
    const int line = NextLine();
    WriteLine(line, "过热时间 : %.2fsec", m_pDefinition->Time * 0.001);
    AppendBonus(line, 'e', (EnchantValue(48) + EnchantValue(49)) * 100.0, "%2.0f%%");
    AppendBonus(line, 'g', (SumRareParam(48) + SumRareParam(49)) * 100.0, "%2.0f%%");
}

void CItemInfoWindow::AddAngleLine()
{
    // The base angle is cut to whole degrees, 0.5 radians giving 28, while the bonuses keep one
    // decimal, 0.1 radians giving 5.7.
    const int line = NextLine();
    WriteLine(line, "有效角度 : %d度", static_cast<int>(m_pDefinition->Angle * kItemLineDegreesPerRadian));
    AppendBonus(line, 'e', (EnchantValue(37) + EnchantValue(38)) * kItemLineDegreesPerRadian, "%.1f度");
    AppendBonus(line, 'g', (SumRareParam(37) + SumRareParam(38)) * kItemLineDegreesPerRadian, "%.1f度");
}

void CItemInfoWindow::AddMissileSpeedLine()
{
    // Only a positive enchantment bonus is shown; rare fixes have no part in this line.
    const int line = NextLine();
    WriteLine(line, "速度 : %dm/s", MissileSpeed(*m_pDefinition));
    if (EnchantValue(176) > 0.0f) AppendBonus(line, 'e', EnchantValue(176) * 100.0, "%2.0f%%");
}

void CItemInfoWindow::AddMissileAngleLine()
{
    // Printed as stored, without the conversion from radians that AddTurnAngleLine applies to the
    // same field for engines.
    WriteLine(NextLine(), "导弹角度 : %.0f度", static_cast<double>(MissileAngle(*m_pDefinition)));
}

void CItemInfoWindow::AddExplosionRadiusLine(int reaction)
{
    // Both radii print the same base field and differ in their label and bonus kinds. The bonuses
    // are metres, cut to whole ones after adding: 1.5 and 1.4 show as [+2m].
    const int line = NextLine();
    WriteLine(line, reaction ? "反应半径 : %dm" : "爆炸半径 : %dm", m_pDefinition->Radius);
    const float enchant = reaction ? EnchantValue(91) : EnchantValue(40) + EnchantValue(67);
    const float rare = reaction ? SumRareParam(91) : SumRareParam(40) + SumRareParam(67);
    AppendBonus(line, 'e', std::trunc(enchant), "%.0fm");
    AppendBonus(line, 'g', std::trunc(rare), "%.0fm");
}

void CItemInfoWindow::AddStartupLine()
{
    // The bonuses are in milliseconds like the base, not fractions: -500 shows as [-0.50sec].
    const int line = NextLine();
    WriteLine(line, "启动 : %.2fsec", m_pDefinition->StartupTime * 0.001);
    AppendBonus(line, 'e', std::trunc(EnchantValue(46) + EnchantValue(47)) * 0.001, "%.2fsec");
    AppendBonus(line, 'g', (std::trunc(SumRareParam(46)) + std::trunc(SumRareParam(47))) * 0.001, "%.2fsec");
}

void CItemInfoWindow::AddWeightLine()
{
    const int line = NextLine();
    WriteLine(line, "重量 : %d", m_pDefinition->Weight);
    AppendBonus(line, 'e', (EnchantValue(75) + EnchantValue(76)) * 100.0, "%2.0f%%");
    AppendBonus(line, 'g', (SumRareParam(75) + SumRareParam(76)) * 100.0, "%2.0f%%");
}

void CItemInfoWindow::AddShapeLine()
{
    // A shape number of 0 means the item keeps its basic look, which the fallback names; the
    // effect line does the same with ColorItemNum.
    WriteLine(NextLine(), "外形 : %s", ItemLineNameOf(m_pItem ? m_pItem->ShapeItemNum : 0, "基本外形").c_str());
}

void CItemInfoWindow::AddEffectLine()
{
    WriteLine(NextLine(), "\\y特效 : %s\\y", ItemLineNameOf(m_pItem ? m_pItem->ColorItemNum : 0, "基本特效").c_str());
}

// Counts, prices and skills

void CItemInfoWindow::AddStackWeightLine()
{
    // The weight counts per started bundle, so the division rounds up: 250 pieces in bundles of
    // 100 make (250 + 99) / 100 = 3 bundles. A negative count is taken as 0 and weighs nothing,
    // and without an item one piece is assumed. BundleSize is at least 1, so the division is
    // defined.
    const int64_t count = m_pItem ? std::max<int64_t>(m_pItem->CurrentCount, 0) : 1;
    const int64_t bundle = BundleSize(*m_pDefinition);
    const int64_t bundles = (count + bundle - 1) / bundle;
    WriteLine(NextLine(), "重量 : %lld", static_cast<long long>(m_pDefinition->Weight * bundles));
}

void CItemInfoWindow::AddCountLine()
{
    WriteLine(NextLine(), "数量 : %d", m_pItem ? m_pItem->CurrentCount : 0);
}

void CItemInfoWindow::AddStackCountLine()
{
    // Without an item the count comes from m_nDefCount, where AddCountLine would print 0.
    WriteLine(NextLine(), "数量 : %d ", m_pItem ? m_pItem->CurrentCount : m_nDefCount);
}

void CItemInfoWindow::AddSkillLevelLine()
{
    // The level is the last decimal digit of the item number, so a number ending in 3 is level 3.
    WriteLine(NextLine(), "技能等级 : [%d]", static_cast<int>(m_pDefinition->ItemNum % 10));
}

void CItemInfoWindow::AddSkillPointsLine()
{
    const int required = m_pDefinition->SkillPoints;
    // Red only when the points are really short; a skill refused for another reason keeps the
    // plain text.
    if (!m_bCanUse && ItemLineOwnCharacter().CurrentSP < required)
        WriteLine(NextLine(), "SP(技能点) : \\r%d\\r", required);
    else
        WriteLine(NextLine(), "SP(技能点) : %d", required);
}

void CItemInfoWindow::AddActivationTimeLine()
{
    const int line = NextLine();
    WriteLine(line, "发动时间 : %.2fsec", m_pDefinition->Time * 0.001);
    AppendBonus(line, 'e', (EnchantValue(48) + EnchantValue(49)) * 100.0, "%2.0f%%");
    AppendBonus(line, 'g', (SumRareParam(48) + SumRareParam(49)) * 100.0, "%2.0f%%");
}

void CItemInfoWindow::AddReattackTimeLine()
{
    WriteLine(NextLine(), "再发动时间 : %.2fsec", m_pDefinition->ReattackTime * 0.001);
}

void CItemInfoWindow::AddSellPriceLine()
{
    // The price comes from the definition and is not multiplied by the stack. From a bundle size
    // of 2 on, the line also says how many pieces that price covers.
    const long long price = static_cast<long long>(CalcSellPrice(*m_pDefinition));
    const int bundle = BundleSize(*m_pDefinition);
    if (bundle >= 2)
        WriteLine(NextLine(), "出售商店价格 : %lld(SPI) / %d每个", price, bundle);
    else
        WriteLine(NextLine(), "出售商店价格 : %lld(SPI)", price);
}

// Engines and radars: their bonuses are the enchantments only, shown when they raise the value.

void CItemInfoWindow::AddEngineSpeedLine()
{
    // Kind 180 raises the lower speed and kind 179 the upper one. Both are in metres per second,
    // not fractions.
    const int line = NextLine();
    WriteLine(line, "速度 : %.0fm/s", static_cast<double>(m_pDefinition->AbilityMin));
    if (EnchantValue(180) > 0.0f) AppendBonus(line, 'e', EnchantValue(180), "%.0fm/s");
    AppendLine(line, " ~ %.0fm/s", static_cast<double>(m_pDefinition->AbilityMax));
    if (EnchantValue(179) > 0.0f) AppendBonus(line, 'e', EnchantValue(179), "%.0fm/s");
}

void CItemInfoWindow::AddBoosterSpeedLine()
{
    const int line = NextLine();
    // For engines the Range field holds the booster speed.
    WriteLine(line, "推进器速度 : %dm/s", m_pDefinition->Range);
    if (EnchantValue(181) > 0.0f) AppendBonus(line, 'e', EnchantValue(181), "%.0fm/s");
}

void CItemInfoWindow::AddGroundSpeedLine()
{
    const int line = NextLine();
    WriteLine(line, "地面速度 : %dm/s", GroundSpeed(*m_pDefinition));
    if (EnchantValue(182) > 0.0f) AppendBonus(line, 'e', EnchantValue(182), "%.0fm/s");
}

void CItemInfoWindow::AddBoosterTimeLine()
{
    const int line = NextLine();
    // Cut to whole seconds, so 12500 ms shows 12; the bonus is already in seconds and keeps two
    // decimals.
    WriteLine(line, "推进器时间 : %d秒", static_cast<int>(m_pDefinition->Time / 1000));
    if (EnchantValue(178) > 0.0f) AppendBonus(line, 'e', EnchantValue(178), "%.2fsec");
}

void CItemInfoWindow::AddTurnAngleLine(int booster)
{
    constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
    const int line = NextLine();
    // booster chooses the field, the label and the bonus kind together: Angle with kind 186, or
    // the booster angle with 187. Base and bonus are both radians, so 1.0472 shows as 60 degrees.
    const double angle = booster ? MissileAngle(*m_pDefinition) : m_pDefinition->Angle;
    WriteLine(line, booster ? "推进器回转角度 : %.0f度" : "一般回转角度 : %.0f度", angle * kDegreesPerRadian);
    const float enchant = EnchantValue(booster ? 187 : 186);
    if (enchant > 0.0f) AppendBonus(line, 'e', enchant * kDegreesPerRadian, "%.2f度");
}

void CItemInfoWindow::AddEngineAccelerationLine()
{
    WriteLine(NextLine(), "引擎旋转加速力 : %dm", m_pDefinition->RotationAccel);
}

void CItemInfoWindow::AddAimLine(int secondary)
{
    // A radar keeps its aim distance for primary weapons in AbilityMin and for secondary ones in
    // AbilityMax. The bonuses, kinds 129 and 130, are fractions.
    const int line = NextLine();
    if (secondary)
        WriteLine(line, "重型武器瞄准距离 : %.1fm", static_cast<double>(m_pDefinition->AbilityMax));
    else
        WriteLine(line, "轻型武器瞄准距离 : %.1fm", static_cast<double>(m_pDefinition->AbilityMin));
    const float enchant = EnchantValue(secondary ? 130 : 129);
    if (enchant > 0.0f) AppendBonus(line, 'e', enchant * 100.0, "%.2f%%");
}

void CItemInfoWindow::AddDetectionRadiusLine()
{
    const int line = NextLine();
    // The bonus is in metres like the base, so it is not multiplied by 100 as in the aim lines.
    WriteLine(line, "物体探测半径 : %dm", m_pDefinition->Range);
    if (EnchantValue(183) > 0.0f) AppendBonus(line, 'e', EnchantValue(183), "%.1fm");
}

// Parameter pairs and flag lines

size_t CItemInfoWindow::GetParameterString(char (&out)[PARAMETER_TEXT_SIZE], uint8_t kind, float value) const
{
    // The leading :: is needed to reach the free function, which the member of the same name
    // hides; the member adds the current enchantment block.
    return ::GetParameterString(out, kind, value, m_pEnchant);
}

void CItemInfoWindow::AddFunctionLine(int line, uint8_t kindA, float valueA, uint8_t kindB, float valueB)
{
    // The formatter writes straight into the line's buffer, so an index outside the array must be
    // stopped here.
    if (line < 0 || line >= ITEM_INFO_LINE_COUNT) return;
    FormatFunctionLine(m_szLines[line], kindA, valueA, kindB, valueB, m_pEnchant);
}

// Writes one line per used pair and moves line on past each, so a caller passing m_nNextLine goes
// on below them. With linked set the pairs come from the linked item, and nothing is written if
// that has no definition.
void CItemInfoWindow::AddFunctionLines(int& line, int linked, int defenceExtras)
{
    const ITEM_INFO* source = m_pDefinition;
    if (linked)
    {
        source = itemwin::ItemInfo(static_cast<int32_t>(LinkedItem(*m_pDefinition)));
        if (!source) return;
    }
    // When the first pair is of kind 109, pairs whose value has no whole part are left out: 0.5 is
    // skipped, 1.0 shows.
    const bool wholeOnly = source->ParamKind[0] == 109;
    for (size_t i = 0; i < std::size(source->ParamKind); ++i)
    {
        const uint8_t kind = source->ParamKind[i];
        if (kind == 0) continue;
        if (wholeOnly && static_cast<int>(source->ParamValue[i]) == 0) continue;
        // Once the popup is full the remaining pairs are dropped, and line never passes the line
        // count.
        if (line < ITEM_INFO_LINE_COUNT) AddFunctionLine(line++, kind, source->ParamValue[i], 0, 0.0f);
    }
    if (!defenceExtras || !m_pEnchant || m_pDefinition->ParamKind[0] == 109) return;
    // Armour shows the defences its enchantments add even where it has none of its own.
    for (uint8_t kind = 22; kind <= 25; ++kind)
    {
        const bool own = std::find(std::begin(m_pDefinition->ParamKind), std::end(m_pDefinition->ParamKind), kind) !=
                         std::end(m_pDefinition->ParamKind);
        // The pair's own value is 0 because the armour has none; the bonus comes from the
        // enchantment block that AddFunctionLine hands to the formatter. Kinds the armour does
        // have were written by the loop above and would otherwise appear twice.
        if (EnchantValue(kind) > 0.0f && !own && line < ITEM_INFO_LINE_COUNT) AddFunctionLine(line++, kind, 0.0f, 0, 0.0f);
    }
}

void CItemInfoWindow::AddUsageRightLine(int line)
{
    // The caller has already taken the line, so for any kind but 33 and 34 it would be left
    // unwritten.
    const uint8_t kind = m_pDefinition->Kind;
    if (kind == 33 || kind == 34) WriteLine(line, "使用权限 : %s", "领导者专用");
}

void CItemInfoWindow::AddTradeFlagsLine(int line)
{
    if (line < 0 || line >= ITEM_INFO_LINE_COUNT) return;
    // The formatter gets the definition only when there is an item, and null for a bare
    // definition.
    FormatTradeFlagsLine(m_szLines[line], m_pItem ? m_pDefinition : nullptr);
}

void CItemInfoWindow::AddProtectionLine()
{
    const ITEM_INFO& d = *m_pDefinition;
    const char* text = "防止锻造时物品破坏";
    // The first pair of kind 192 decides: a value other than 0 changes the text from protection
    // against breaking to a higher success rate. Without such a pair, or with value 0, the
    // protection text stays.
    for (size_t i = 0; i < std::size(d.ParamKind); ++i)
        if (d.ParamKind[i] == 192)
        {
            if (d.ParamValue[i] != 0.0f) text = "提高锻造成功率";
            break;
        }
    WriteLine(NextLine(), "功能 : \\g%s", text);
}
