// The status page of the character window: armour and weapon values, inventory and load, the
// arena record, and the tooltips of the stat rows.
#include "windows/character/CharacterInfoWindow.h"

#include "faces/HandlerServices.h"
#include "core/ColorText.h"
#include "core/FormatText.h"
#include "data/GameRuleTables.h"
#include "data/GameRules.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "data/ParamFactor.h"
#include "data/RuleHelpers.h"
#include "faces/WorldServices.h"
#include "net/CharacterInfo.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/character/CharacterInfoInternal.h"
#include "world/AttackManager.h"
#include "world/MyGear.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int kArmourPosition = 5;
// Raw values counted in 1/255 units become percent here: 51 gives 20 and 255 gives 100.
constexpr double kRateScale = 100.0 / 255.0;

// The hit areas of the stat rows: y range, then the left and right column with the x where the
// over-cap mark begins.
struct STAT_TIP_ROW
{
    // The bounds are exclusive, as CharInfoBetween tests them: 198 and 211 accept y from 199 to
    // 210.
    int top, bottom;
    // One index serves STAT_ROWS, m_nStatOverCap, m_bStatEnabled and GEAR_STAT_RECORD_ELEMENT
    // alike, so all of these must keep the same stat order.
    int leftIndex, rightIndex;
    int leftCapX, rightCapX;
};
constexpr STAT_TIP_ROW kStatTipRows[3] = {
    {198, 211, 0, 2, 226, 461},
    {216, 229, 1, 3, 215, 450},
    {234, 247, 4, 5, 226, 450},
};

// Both ends are excluded, so a point exactly on a boundary shared by two areas hits neither.
bool CharInfoBetween(int value, int low, int high)
{
    return value > low && value < high;
}

constexpr size_t kCharInfoStatPierceOffset = 24; // the stat-table row's 32-bit pierce value, in 1/255 units
constexpr int kCharInfoPierceKind[2] = {184, 185}; // primary (light), secondary (heavy)

// The columns of the combat rows, by side: primary left, secondary right.
constexpr int kCharInfoCombatLeft[2] = {98, 338}, kCharInfoCombatRight[2] = {248, 488};

// Scales first and rounds last, so the result is in percent with two decimals, as CharInfoRate
// prints it.
double CharInfoRounded(double value)
{
    return RoundToHundredths(value * kRateScale);
}

std::string CharInfoRate(double value)
{
    return orv::Format("%.2f%%", value);
}

const PARAM_FACTOR& CharInfoOwnFactor()
{
    // The fallback is static because the function returns a reference, which has to stay valid
    // when there is no gear.
    static const PARAM_FACTOR none{};
    return g_pMyGear ? g_pMyGear->GetParamFactor() : none;
}

CAttackManager* CharInfoWeapon(int side)
{
    if (!g_pMyGear) return nullptr;
    CAttackManager* attack = side == 0 ? g_pMyGear->GetPrimaryAttack() : g_pMyGear->GetSecondaryAttack();
    // A non-null result guarantees an item with a template, so callers use GetItem() without
    // testing it again.
    return attack && attack->GetItem() && attack->GetItem()->GetItemTemplate() ? attack : nullptr;
}

// The own parameters with the armour's enchantments, and the armour's enchantment alone.
PARAM_FACTOR CharInfoArmourFactor(PARAM_FACTOR& enchant)
{
    // A copy, because the armour's enchantments are added to it and the gear's own block must stay
    // as it is.
    PARAM_FACTOR block = CharInfoOwnFactor();
    // Reset first, so the caller reads an empty enchantment when the item store, the armour or its
    // enchant block is absent.
    enchant = PARAM_FACTOR{};
    if (CItem* armour = g_pItemStore ? g_pItemStore->GetItemAtPosition(kArmourPosition) : nullptr)
        if (const PARAM_FACTOR* armourEnchant = armour->GetEnchantBlock())
        {
            enchant = *armourEnchant;
            AddParamFactor(block, enchant);
        }
    return block;
}

// "%s\e[+%s]\e" and "%s\g[+%s]\g" after a base, for the bonuses that are positive.
std::string CharInfoWithBonuses(std::string text, double enchant, double rare)
{
    // Zero and negative bonuses leave no trace in the text. A base of 12.00% with an enchant of 3
    // and no rare bonus gives 12.00%\e[+3.00%]\e.
    if (enchant > 0.0) text += "\\e[+" + CharInfoRate(enchant) + "]\\e";
    if (rare > 0.0) text += "\\g[+" + CharInfoRate(rare) + "]\\g";
    return text;
}

// A percent bonus of the attack tooltip: "[+n%]" or "[n%]" in the enchant (e) or rare (g) colour.
std::string CharInfoAttackPercent(double value, char colour)
{
    // The value is a fraction, so 0.15 prints as [+15%]. A negative one carries its own minus sign
    // from the number format, and zero gives an empty string.
    if (value > 0.0) return orv::Format("\\%c[+%.0f%%]\\%c", colour, value * 100.0, colour);
    if (value < 0.0) return orv::Format("\\%c[%.0f%%]\\%c", colour, value * 100.0, colour);
    return {};
}

std::string CharInfoAttackCount(int value, char colour)
{
    return value > 0 ? orv::Format("\\%c[+%d]\\%c", colour, value, colour) : std::string();
}
} // namespace

namespace charinfo
{
int ArenaState()
{
    const IArenaSwitch* arena = faces::Handlers<IArenaSwitch>();
    return arena ? arena->GetArenaState() : 0;
}

// Cuts the text into lines of at most width bytes, preferring to end a line just after a space,
// '!' or '.'. With width 4, "ab cd ef" becomes "ab ", "cd " and "ef". Width has to be at least 2,
// so that a first character of two bytes still fits and each pass moves forward.
void WrapQuestDescription(const char* text, size_t size, size_t width, std::vector<std::string>& lines)
{
    // The text may fill its whole buffer without a terminator, so the length is bounded by size.
    const size_t length = strnlen(text, size);
    size_t start = 0;
    while (start < length)
    {
        size_t end = start, lastBreak = 0;
        while (end < length && end - start < width)
        {
            const auto byte = static_cast<unsigned char>(text[end]);
            // A byte from 0x81 up leads a two-byte character, which must not be split across
            // lines. As the very last byte it counts as one, so end never runs past the text.
            const size_t step = byte >= 0x81 && end + 1 < length ? 2 : 1;
            if (end - start + step > width) break;
            end += step;
            if (byte == ' ' || byte == '!' || byte == '.') lastBreak = end;
        }
        // Going back to the last break applies only while text remains; the final line is kept
        // whole. A stretch with no break is cut at the width.
        if (end < length && lastBreak > start) end = lastBreak;
        lines.emplace_back(text + start, end - start);
        start = end;
    }
}

int LoadPercent(float weight, float capacity)
{
    // The fraction is cut off, not rounded: 1 of 3 gives 33. A capacity of zero or less gives 0
    // instead of a division by zero.
    return capacity > 0.0f ? static_cast<int>(weight / capacity * 100.0f) : 0;
}

void WeightStatusLines(int percent, const char* (&lines)[3])
{
    // The three limits are tested independently, so the effects add up: at 85 the first two lines
    // carry a warning and the third still reads normal.
    lines[0] = percent >= 70 ? "燃料消耗量增加2倍" : "正常";
    lines[1] = percent >= 80 ? "无法使用推进器" : "正常";
    lines[2] = percent >= 90 ? "最低速度移动" : "正常";
}

int ArenaWinPercent(uint32_t wins, uint32_t losses)
{
    // The sum is taken in double, since two large 32-bit counts could wrap. With no games played
    // the result is 0; 2 wins and 1 loss give 66.
    const double played = static_cast<double>(wins) + static_cast<double>(losses);
    return played < 1.0 ? 0 : static_cast<int>(wins / played * 100.0);
}
} // namespace charinfo


void CCharacterInfoWindow::RenderStatusPage(const CHARACTER_INFO& own)
{
    char text[96];
    // The page image is drawn before the values, so that they end up on top of it.
    DrawImageAt(m_pStatusPageImage.get(), static_cast<float>(m_nX + 22), static_cast<float>(m_nY + 153));
    RenderStats(own);

    // Armour values: the craft's parameters with the armour's enchantments.
    PARAM_FACTOR enchant;
    const PARAM_FACTOR block = CharInfoArmourFactor(enchant);
    // The light row is at y 405 with font 0, the heavy row at 423 with font 1. StatusTooltipAt
    // tests the same y positions, so moving a row here means moving its hit area there.
    for (int light = 1; light >= 0; --light)
    {
        const int y = light ? 405 : 423;
        std::snprintf(text, sizeof(text), "%.2f%%", CalcStatTableValue(own.TotalGearStat, block, light != 0) * kRateScale);
        DrawRight(m_pDefenseFonts[1 - light].get(), 248, y, text);
        std::snprintf(text, sizeof(text), "%.2f%%", CalcStatTableValue2(own.TotalGearStat, block, light != 0) * kRateScale);
        DrawRight(m_pEvasionFonts[1 - light].get(), 488, y, text);
    }
    RenderWeapons(own);

    // Inventory: the capacity counts the premium card and the extra slots; one slot holds the money.
    const int capacity = GetTableIndex(GetAppPremiumCardWord() != 0, GetCappedLevelByte(own, 0));
    // Without an item store the count is shown as 0, while the capacity is still worked out from
    // the character.
    std::snprintf(text, sizeof(text), "%d/%d", g_pItemStore ? static_cast<int>(g_pItemStore->GetItemCount()) : 0,
                  capacity - 1);
    DrawRight(m_pInventoryFont.get(), 486, 464, text);

    const float weight = g_pItemStore ? g_pItemStore->GetEquippedWeight() : 0.0f;
    const float carry = CalcCargoCapacity(own);
    // The percentage comes from the unrounded weight and capacity, so it can differ slightly from
    // what the whole kilograms printed beside it suggest.
    const int load = charinfo::LoadPercent(weight, carry);
    std::snprintf(text, sizeof(text), "%d%%(%dKg/%dKg)", load, static_cast<int>(weight), static_cast<int>(carry));
    DrawRight(m_pWeightFont.get(), 486, 482, text);

    std::snprintf(text, sizeof(text), "%d胜 / %d败", own.ArenaValue1, own.ArenaValue2);
    DrawRight(m_pRankFont.get(), 248, 463, text);
    std::snprintf(text, sizeof(text), "%d%%", charinfo::ArenaWinPercent(own.ArenaValue1, own.ArenaValue2));
    DrawRight(m_pRankFont.get(), 248, 481, text);
    std::snprintf(text, sizeof(text), "%d次", own.ArenaValue3);
    DrawRight(m_pRankFont.get(), 248, 499, text);
    for (const auto& [points, y] : {std::pair{own.WarPoint, 540}, std::pair{own.CumulativeWarPoint, 558}})
    {
        // Printed as plain digits first, because the separators are inserted into the finished
        // text.
        std::snprintf(text, sizeof(text), "%d", static_cast<int32_t>(points));
        DrawRight(m_pRankFont.get(), 248, y, InsertThousandsSeparators(text, 3, ',').c_str());
    }
    // Takes the percentage computed above, so the status lines agree with the load shown.
    RenderWeightStatus(load);
}

void CCharacterInfoWindow::RenderWeapons(const CHARACTER_INFO& own)
{
    const PARAM_FACTOR& block = CharInfoOwnFactor();
    for (int side = 0; side < 2; ++side)
    {
        const bool primary = side == 0;
        const int right = kCharInfoCombatRight[side];
        // Each side owns two fonts: the even one for hit rate, pierce and attack, the odd one for
        // attack per second.
        CTextureFont* values = m_pWeaponFonts[side * 2].get();
        CAttackManager* attack = CharInfoWeapon(side);
        if (!attack)
        {
            // Without the weapon only the pierce the pilot brings.
            const double pierce = RoundToHundredths(GetBasePierce()) + CharInfoRounded(GetDesParamValue(block, kCharInfoPierceKind[side]));
            DrawRight(values, right, 327, CharInfoRate(pierce).c_str());
            // The hit, attack and attack per second rows of this side stay blank without a weapon.
            continue;
        }
        // The weapon as worn: its prefix, suffix and enchantments folded into its numbers (a known
        // definition always gives the record).
        const ITEM_INFO& record = *attack->GetItem()->GetItemRecord();
        DrawRight(values, right, 309,
                  CharInfoRate(CalcHitRate(record, block, primary, own.TotalGearStat.AttackPart) * kRateScale).c_str());
        // The pierce rate arrives in percent already, so it is not scaled by kRateScale as the hit
        // rate above is. The argument is 1 for the primary side, the reverse of the side index.
        DrawRight(values, right, 327, CharInfoRate(attack->GetPierceRate(primary ? 1 : 0)).c_str());
        DrawRight(values, right, 345,
                  orv::Format("%.2f ~ %.2f", CalcMinAttack(own.TotalGearStat, record, block, primary),
                              CalcMaxAttack(own.TotalGearStat, record, block, primary))
                      .c_str());
        DrawRight(m_pWeaponFonts[side * 2 + 1].get(), right, 363,
                  orv::Format("%.2f ~ %.2f", CalcMinAttackPerSecond(own.TotalGearStat, record, block, primary),
                              CalcMaxAttackPerSecond(own.TotalGearStat, record, block, primary))
                      .c_str());
    }
}

double CCharacterInfoWindow::GetBasePierce() const
{
    const CHARACTER_INFO* own = charinfo::OwnCharacter();
    if (!own) return 0.0;
    int32_t pierce = 0;
    // Attack points beyond STAT_POINT_CAP use the row of the cap.
    const STAT_TABLE_ROW& row = GetStatTableRow(std::min<int>(own->TotalGearStat.AttackPart, STAT_POINT_CAP));
    // The field is read by byte offset; memcpy does this without an alignment or aliasing problem.
    // The result is left unrounded, and callers round it.
    std::memcpy(&pierce, reinterpret_cast<const uint8_t*>(&row) + kCharInfoStatPierceOffset, sizeof(pierce));
    return pierce * kRateScale;
}

std::string CCharacterInfoWindow::BuildPierceTooltip(int side) const
{
    const double own = CharInfoRounded(GetDesParamValue(CharInfoOwnFactor(), kCharInfoPierceKind[side]));
    const CAttackManager* attack = CharInfoWeapon(side);
    // With no weapon the stat's pierce is the base, and what the pilot's parameters add appears as
    // the rare bonus.
    if (!attack) return CharInfoWithBonuses(CharInfoRate(RoundToHundredths(GetBasePierce())), 0.0, own);
    // This is the weapon's own base rate, not the window's GetBasePierce, which serves only the
    // case without a weapon.
    const double base = RoundToHundredths(attack->GetBasePierceRate());
    const double enchant =
        RoundToHundredths(side == 0 ? attack->GetEnchantPierceRatePrimary() : attack->GetEnchantPierceRateSecondary());
    // The pilot's parameters and the weapon's rare parameters share one bracket.
    const double rare = own + attack->GetRareParamRate(kCharInfoPierceKind[side]);
    return CharInfoWithBonuses(CharInfoRate(base), enchant, rare);
}

std::string CCharacterInfoWindow::BuildAttackTooltip(CItem& item)
{
    // The template holds the numbers before any bonus, so enchant and rare parts can be listed
    // separately. RenderWeapons uses the item record instead, where they are already folded in.
    const ITEM_INFO* record = item.GetItemTemplate();
    if (!record) return {};
    const PARAM_FACTOR none{};
    const PARAM_FACTOR& enchant = item.GetEnchantBlock() ? *item.GetEnchantBlock() : none;
    // Minimum attack gathers kinds 18 and 19, maximum attack 71 and 72, both here and in the rare
    // loop below.
    const double enchantMin = static_cast<float>(GetDesParamValue(enchant, 18)) + static_cast<float>(GetDesParamValue(enchant, 19));
    const double enchantMax = static_cast<float>(GetDesParamValue(enchant, 71)) + static_cast<float>(GetDesParamValue(enchant, 72));
    const auto enchantShots = static_cast<uint8_t>(GetDesParamValue(enchant, 44));
    const auto enchantMulti = static_cast<uint8_t>(GetDesParamValue(enchant, 70));
    float rareMin = 0.0f, rareMax = 0.0f;
    uint8_t rareShots = 0, rareMulti = 0;
    // Prefix and suffix may each be null; the loop condition then skips the nine slots. When both
    // exist their values add up.
    for (const RARE_ITEM_INFO* rare : {item.GetPrefixInfo(), item.GetSuffixInfo()})
        for (int i = 0; rare && i < 9; ++i)
        {
            const float value = rare->ParamValue[i];
            switch (rare->ParamKind[i])
            {
            case 18:
            case 19: rareMin += value; break;
            case 71:
            case 72: rareMax += value; break;
            case 44:
            case 69: rareShots = static_cast<uint8_t>(rareShots + static_cast<int>(value)); break;
            case 70: rareMulti = static_cast<uint8_t>(rareMulti + static_cast<int>(value)); break;
            default: break;
            }
        }
    // A weapon of 10 to 20 with 2 shots, 1 multi and a minimum enchant of 0.15 reads (10\e[+15%]\e
    // ~ 20) X (2 X 1).
    std::string text = orv::Format("(%.0f", record->AbilityMin) + CharInfoAttackPercent(enchantMin, 'e') + CharInfoAttackPercent(rareMin, 'g');
    text += orv::Format(" ~ %.0f", record->AbilityMax) + CharInfoAttackPercent(enchantMax, 'e') + CharInfoAttackPercent(rareMax, 'g');
    text += orv::Format(") X (%d", record->ShotNum) + CharInfoAttackCount(enchantShots, 'e') + CharInfoAttackCount(rareShots, 'g');
    text += orv::Format(" X %d", record->MultiNum) + CharInfoAttackCount(enchantMulti, 'e') + CharInfoAttackCount(rareMulti, 'g');
    return text + ")";
}

std::string CCharacterInfoWindow::BuildArmourTooltip(bool evasion, bool light) const
{
    const CHARACTER_INFO* own = charinfo::OwnCharacter();
    if (!own) return {};
    PARAM_FACTOR armourEnchant;
    // This call also fills armourEnchant, so it has to come before the enchantment is read below.
    const PARAM_FACTOR block = CharInfoArmourFactor(armourEnchant);
    // Kinds 22 and 23 are defence against light and heavy weapons, 24 and 25 evasion against them.
    const int kind = evasion ? (light ? 24 : 25) : (light ? 22 : 23);
    const double enchant = static_cast<int16_t>(GetDesParamValue(armourEnchant, kind));
    const double total = evasion ? CalcStatTableValue2(own->TotalGearStat, block, light)
                                 : CalcStatTableValue(own->TotalGearStat, block, light);
    // The stat column is a fraction; times 255 it has the same unit as the total and the
    // enchantment, which the subtraction below needs.
    const double base = evasion ? GetStatColumn6(own->TotalGearStat.DodgePart) * 255.0
                                : GetStatColumn4(own->TotalGearStat.DefensePart) * 255.0;
    // The rare part is whatever the base and the armour enchantment don't explain. A total of 153
    // with base 51 and enchantment 51 leaves 51, so each part shows as 20.00%.
    const double rare = CharInfoRounded(total - base - enchant);
    const double shownBase = CharInfoRounded(base);
    // A base that rounds to zero is left out, so the text may hold only bonuses, or nothing.
    return CharInfoWithBonuses(shownBase > 0.0 ? CharInfoRate(shownBase) : std::string(), CharInfoRounded(enchant), rare);
}

void CCharacterInfoWindow::RenderWeightStatus(int percent)
{
    const char* lines[3];
    charinfo::WeightStatusLines(percent, lines);
    for (int i = 0; i < 3; ++i) DrawRight(m_pRankFont.get(), 486, 500 + 18 * i, lines[i]);
}

// Tests the stat rows first, then the combat and armour rows, and returns the text of the first
// area hit, or an empty string. Positions are fixed page offsets without m_nX or m_nY, so x and y
// must be relative to the window.
std::string CCharacterInfoWindow::StatusTooltipAt(const CHARACTER_INFO& own, int x, int y) const
{
    for (const STAT_TIP_ROW& row : kStatTipRows)
    {
        if (!CharInfoBetween(y, row.top, row.bottom)) continue;
        for (int column = 0; column < 2; ++column)
        {
            const int index = column == 0 ? row.leftIndex : row.rightIndex;
            const int left = column == 0 ? 175 : 410, buttonLeft = column == 0 ? 239 : 474;
            const int capX = column == 0 ? row.leftCapX : row.rightCapX;
            // Over the cap, the description area ends earlier to make room for the cap mark. In
            // the first row's left column it covers x 176 to 238 normally, but 176 to 225 over the
            // cap, with the cap message from 227 to 251.
            const bool overCap = m_nStatOverCap[index] > 0;
            if (CharInfoBetween(x, left, overCap ? capX : buttonLeft)) return charinfo::STAT_ROWS[index].description;
            if (overCap && CharInfoBetween(x, capX, buttonLeft + 13)) return "\\y属性点已达到上限";
            // The increment is offered only when the stat is enabled, below the cap mark and
            // points are left to spend.
            if (!overCap && m_bStatEnabled[index] && own.BonusStat > 0 && CharInfoBetween(x, buttonLeft, buttonLeft + 13))
            {
                const GEAR_STAT_RECORD* record = FindGearStatRecord(own.UnitKind, nullptr);
                // With no stat record for this unit kind the tooltip states an increment of 0.
                const int increment = record ? record->Stats[charinfo::GEAR_STAT_RECORD_ELEMENT[index]] : 0;
                return orv::Format(charinfo::STAT_ROWS[index].increment, increment);
            }
        }
    }
    for (int side = 0; side < 2; ++side)
    {
        if (!CharInfoBetween(x, kCharInfoCombatLeft[side], kCharInfoCombatRight[side])) continue;
        // These y ranges begin at the positions where RenderWeapons draws the pierce and attack
        // rows, and have to move with them.
        if (CharInfoBetween(y, 327, 340)) return BuildPierceTooltip(side);
        if (CharInfoBetween(y, 345, 358))
        {
            const CAttackManager* attack = CharInfoWeapon(side);
            // An empty side gives no attack tooltip, whereas the pierce row above has one even
            // without a weapon.
            return attack ? BuildAttackTooltip(*attack->GetItem()) : std::string();
        }
        // Defence on the left, evasion on the right; light weapons above, heavy below.
        if (CharInfoBetween(y, 405, 418)) return BuildArmourTooltip(side == 1, true);
        if (CharInfoBetween(y, 423, 436)) return BuildArmourTooltip(side == 1, false);
    }
    return {};
}
