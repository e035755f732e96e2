// The status page of the character window: armour and weapon values, inventory and load, the
// arena record, and the tooltips of the stat rows.
#include "windows/character/CharacterInfoWindow.h"

#include "faces/HandlerServices.h"
#include "core/ColorText.h"
#include "data/GameRuleTables.h"
#include "data/GameRules.h"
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

#include <cstdio>
#include <cstring>

namespace
{
constexpr int kArmourPosition = 5;
constexpr double kRateScale = 100.0 / 255.0;

// The hit areas of the stat rows: y range, then the left and right column with the x where the
// over-cap mark begins.
struct STAT_TIP_ROW
{
    int top, bottom;
    int leftIndex, rightIndex;
    int leftCapX, rightCapX;
};
constexpr STAT_TIP_ROW kStatTipRows[3] = {
    {198, 211, 0, 2, 226, 461},
    {216, 229, 1, 3, 215, 450},
    {234, 247, 4, 5, 226, 450},
};

bool CharInfoBetween(int value, int low, int high)
{
    return value > low && value < high;
}
} // namespace

namespace charinfo
{
int ArenaState()
{
    const IArenaSwitch* arena = faces::Handlers<IArenaSwitch>();
    return arena ? arena->GetArenaState() : 0;
}

void WrapQuestDescription(const char* text, size_t size, size_t width, std::vector<std::string>& lines)
{
    const size_t length = strnlen(text, size);
    size_t start = 0;
    while (start < length)
    {
        size_t end = start, lastBreak = 0;
        while (end < length && end - start < width)
        {
            const auto byte = static_cast<unsigned char>(text[end]);
            const size_t step = byte >= 0x81 && end + 1 < length ? 2 : 1;
            if (end - start + step > width) break;
            end += step;
            if (byte == ' ' || byte == '!' || byte == '.') lastBreak = end;
        }
        if (end < length && lastBreak > start) end = lastBreak;
        lines.emplace_back(text + start, end - start);
        start = end;
    }
}

int LoadPercent(float weight, float capacity)
{
    return capacity > 0.0f ? static_cast<int>(weight / capacity * 100.0f) : 0;
}

void WeightStatusLines(int percent, const char* (&lines)[3])
{
    lines[0] = percent >= 70 ? "燃料消耗量增加2倍" : "正常";
    lines[1] = percent >= 80 ? "无法使用推进器" : "正常";
    lines[2] = percent >= 90 ? "最低速度移动" : "正常";
}

int ArenaWinPercent(uint32_t wins, uint32_t losses)
{
    const double played = static_cast<double>(wins) + static_cast<double>(losses);
    return played < 1.0 ? 0 : static_cast<int>(wins / played * 100.0);
}
} // namespace charinfo


void CCharacterInfoWindow::RenderStatusPage(const CHARACTER_INFO& own)
{
    char text[96];
    DrawImageAt(m_pStatusPageImage.get(), static_cast<float>(m_nX + 22), static_cast<float>(m_nY + 153));
    RenderStats(own);

    // Armour values: the craft's parameters with the armour's enchantments.
    PARAM_FACTOR block = g_pMyGear ? g_pMyGear->m_ParamFactor : PARAM_FACTOR{};
    if (CItem* armour = g_pItemStore ? g_pItemStore->GetItemAtPosition(kArmourPosition) : nullptr)
        if (const PARAM_FACTOR* enchant = armour->GetEnchantBlock()) AddParamFactor(block, *enchant);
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
    const int capacity = GetTableIndex(GetAppPremiumCardWord() != 0, static_cast<int>(own.AddedInventoryCount & 0xFF));
    std::snprintf(text, sizeof(text), "%d/%d", g_pItemStore ? static_cast<int>(g_pItemStore->GetItemCount()) : 0,
                  capacity - 1);
    DrawRight(m_pInventoryFont.get(), 486, 464, text);

    const float weight = g_pItemStore ? g_pItemStore->GetEquippedWeight() : 0.0f;
    const float carry = CalcCargoCapacity(own);
    const int load = charinfo::LoadPercent(weight, carry);
    std::snprintf(text, sizeof(text), "%d%%(%dKg/%dKg)", load, static_cast<int>(weight), static_cast<int>(carry));
    DrawRight(m_pWeightFont.get(), 486, 482, text);

    std::snprintf(text, sizeof(text), "%d胜 / %d败", own.ArenaValue1, own.ArenaValue2);
    DrawRight(m_pRankFont.get(), 248, 463, text);
    std::snprintf(text, sizeof(text), "%d%%", charinfo::ArenaWinPercent(own.ArenaValue1, own.ArenaValue2));
    DrawRight(m_pRankFont.get(), 248, 481, text);
    for (const auto& [points, y] : {std::pair{own.WarPoint, 540}, std::pair{own.CumulativeWarPoint, 558}})
    {
        std::snprintf(text, sizeof(text), "%u", points);
        DrawRight(m_pRankFont.get(), 248, y, InsertThousandsSeparators(text, 3, ',').c_str());
    }
    RenderWeightStatus(load);
}

void CCharacterInfoWindow::RenderWeapons(const CHARACTER_INFO& own)
{
    char text[96];
    const PARAM_FACTOR block = g_pMyGear ? g_pMyGear->m_ParamFactor : PARAM_FACTOR{};
    for (int side = 0; side < 2; ++side)
    {
        const bool primary = side == 0;
        const int right = primary ? 248 : 488;
        CTextureFont* values = m_pWeaponFonts[side * 2].get();
        CAttackManager* attack = !g_pMyGear ? nullptr
                                 : primary  ? g_pMyGear->m_pPrimaryAttack.get()
                                            : g_pMyGear->m_pSecondaryAttack.get();
        CItem* weapon = attack ? attack->GetItem() : nullptr;
        const ITEM_INFO* record = weapon ? weapon->GetItemTemplate() : nullptr;
        if (!record)
        {
            const double base = RoundToHundredths(GetStatColumn6(own.Stat.AttackPart) * kRateScale);
            std::snprintf(text, sizeof(text), "%.2f%%", base);
            DrawRight(values, right, 327, text);
            continue;
        }
        std::snprintf(text, sizeof(text), "%.2f%%", attack->GetPierceRate(primary ? 1 : 0));
        DrawRight(values, right, 327, text);
        std::snprintf(text, sizeof(text), "%.2f ~ %.2f", CalcMinAttack(own.TotalGearStat, *record, block, primary),
                      CalcMaxAttack(own.TotalGearStat, *record, block, primary));
        DrawRight(values, right, 345, text);
        std::snprintf(text, sizeof(text), "%.2f ~ %.2f",
                      CalcMinAttackPerSecond(own.TotalGearStat, *record, block, primary),
                      CalcMaxAttackPerSecond(own.TotalGearStat, *record, block, primary));
        DrawRight(m_pWeaponFonts[side * 2 + 1].get(), right, 363, text);
    }
}

void CCharacterInfoWindow::RenderWeightStatus(int percent)
{
    const char* lines[3];
    charinfo::WeightStatusLines(percent, lines);
    for (int i = 0; i < 3; ++i) DrawRight(m_pRankFont.get(), 486, 500 + 18 * i, lines[i]);
}

const char* CCharacterInfoWindow::StatTooltipAt(const CHARACTER_INFO& own, int x, int y, char* buffer,
                                                size_t size) const
{
    for (const STAT_TIP_ROW& row : kStatTipRows)
    {
        if (!CharInfoBetween(y, row.top, row.bottom)) continue;
        for (int column = 0; column < 2; ++column)
        {
            const int index = column == 0 ? row.leftIndex : row.rightIndex;
            const int left = column == 0 ? 175 : 410, buttonLeft = column == 0 ? 239 : 474;
            const int capX = column == 0 ? row.leftCapX : row.rightCapX;
            const bool overCap = m_nStatOverCap[index] > 0;
            if (CharInfoBetween(x, left, overCap ? capX : buttonLeft)) return charinfo::STAT_ROWS[index].description;
            if (overCap && CharInfoBetween(x, capX, buttonLeft + 13)) return "\\y属性点已达到上限";
            if (!overCap && m_bStatEnabled[index] && own.BonusStat > 0 && CharInfoBetween(x, buttonLeft, buttonLeft + 13))
            {
                const GEAR_STAT_RECORD* record = FindGearStatRecord(own.UnitKind, nullptr);
                const int increment = record ? record->Stats[charinfo::GEAR_STAT_RECORD_ELEMENT[index]] : 0;
                std::snprintf(buffer, size, charinfo::STAT_ROWS[index].increment, increment);
                return buffer;
            }
        }
    }
    return nullptr;
}
