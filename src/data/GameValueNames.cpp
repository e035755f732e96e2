/*
 * Turns item kinds, unit kinds, ranks, levels, influences and pilot numbers into display names
 * held in constant tables. The getters return pointers to static strings, which callers must not
 * free, while the two copying functions write into the caller's buffer through CopyNameTo. A value
 * without a name is answered differently from one lookup to the next: a fallback text, null for
 * the guild and military ranks, or an untouched buffer. Callers of the rank lookups therefore have
 * to test for null.
 */
#include "data/GameValueNames.h"

#include "core/GbkText.h"
#include "data/ItemKind.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace
{

// Stringizes the enumerator, so the stored identifier text always matches the value beside it.
#define ITEMKIND_ROW(kind, name, searchable)                                                                 \
    {                                                                                                        \
        kind, #kind, name, searchable                                                                        \
    }

// The unknown row has to stay last, because GetItemKindName stops there and would not see rows
// behind it. Display names are not unique, for example the monster rocket and monster missile rows
// share one, so a name cannot be turned back into a kind.
constexpr ITEMKIND_INFO kItemKinds[] = {
    ITEMKIND_ROW(ITEMKIND_AUTOMATIC, "自动类", 1),
    ITEMKIND_ROW(ITEMKIND_VULCAN, "转轮机枪类", 1),
    ITEMKIND_ROW(ITEMKIND_DUALIST, "双管类", 1),
    ITEMKIND_ROW(ITEMKIND_CANNON, "加农类", 1),
    ITEMKIND_ROW(ITEMKIND_RIFLE, "膛线炮类", 1),
    ITEMKIND_ROW(ITEMKIND_GATLING, "机关枪类", 1),
    ITEMKIND_ROW(ITEMKIND_LAUNCHER, "榴弹类", 0),
    ITEMKIND_ROW(ITEMKIND_MASSDRIVE, "突击类", 1),
    ITEMKIND_ROW(ITEMKIND_ROCKET, "火箭类", 0),
    ITEMKIND_ROW(ITEMKIND_MISSILE, "导弹类", 1),
    ITEMKIND_ROW(ITEMKIND_BUNDLE, "集束类", 1),
    ITEMKIND_ROW(ITEMKIND_MINE, "钻地类", 0),
    ITEMKIND_ROW(ITEMKIND_SHIELD, "护盾类", 0),
    ITEMKIND_ROW(ITEMKIND_DUMMY, "伪装类", 0),
    ITEMKIND_ROW(ITEMKIND_FIXER, "固定类", 0),
    ITEMKIND_ROW(ITEMKIND_DECOY, "诱惑类", 0),
    ITEMKIND_ROW(ITEMKIND_DEFENSE, "防御类", 1),
    ITEMKIND_ROW(ITEMKIND_SUPPORT, "引擎类", 1),
    ITEMKIND_ROW(ITEMKIND_ENERGY, "能量类", 1),
    ITEMKIND_ROW(ITEMKIND_INGOT, "矿石类", 1),
    ITEMKIND_ROW(ITEMKIND_CARD, "普通卡片类", 1),
    ITEMKIND_ROW(ITEMKIND_ENCHANT, "锻造卡片类", 1),
    ITEMKIND_ROW(ITEMKIND_TANK, "坦克类", 0),
    ITEMKIND_ROW(ITEMKIND_BULLET, "子弹类", 0),
    ITEMKIND_ROW(ITEMKIND_QUEST, "任务道具类", 0),
    ITEMKIND_ROW(ITEMKIND_RADAR, "雷达类", 1),
    ITEMKIND_ROW(ITEMKIND_COMPUTER, "电脑类", 1),
    ITEMKIND_ROW(ITEMKIND_GAMBLE, "属性随机类", 1),
    ITEMKIND_ROW(ITEMKIND_PREVENTION_DELETE_ITEM, "锻造类", 0),
    ITEMKIND_ROW(ITEMKIND_BLASTER, "爆破类", 0),
    ITEMKIND_ROW(ITEMKIND_RAILGUN, "高射机枪类", 0),
    ITEMKIND_ROW(ITEMKIND_ACCESSORY_UNLIMITED, "无限制附件", 1),
    ITEMKIND_ROW(ITEMKIND_ACCESSORY_TIMELIMIT, "限制时间附件", 1),
    ITEMKIND_ROW(ITEMKIND_INFLUENCE_BUFF, "势力战技能状态", 0),
    ITEMKIND_ROW(ITEMKIND_INFLUENCE_GAMEEVENT, "势力战活动", 0),
    ITEMKIND_ROW(ITEMKIND_RANDOMBOX, "幸运箱", 1),
    ITEMKIND_ROW(ITEMKIND_MARK, "徽章类", 1),
    ITEMKIND_ROW(ITEMKIND_SKILL_SUPPORT_ITEM, "补助技能道具", 0),
    ITEMKIND_ROW(ITEMKIND_ALL_WEAPON, "所有武器", 0),
    ITEMKIND_ROW(ITEMKIND_PRIMARY_WEAPON_ALL, "轻型武器", 0),
    ITEMKIND_ROW(ITEMKIND_PRIMARY_WEAPON_1, "子弹型轻型武器", 0),
    ITEMKIND_ROW(ITEMKIND_PRIMARY_WEAPON_2, "炮弹型轻型武器", 0),
    ITEMKIND_ROW(ITEMKIND_SECONDARY_WEAPON_ALL, "重型武器", 0),
    ITEMKIND_ROW(ITEMKIND_SECONDARY_WEAPON_1, "攻击型重型武器", 0),
    ITEMKIND_ROW(ITEMKIND_SECONDARY_WEAPON_2, "防御型重型武器", 0),
    ITEMKIND_ROW(ITEMKIND_SKILL_ATTACK, "攻击技能", 0),
    ITEMKIND_ROW(ITEMKIND_SKILL_DEFENSE, "防御技能", 0),
    ITEMKIND_ROW(ITEMKIND_SKILL_SUPPORT, "补助技能", 0),
    ITEMKIND_ROW(ITEMKIND_SKILL_ATTRIBUTE, "属性技能", 0),
    ITEMKIND_ROW(ITEMKIND_COLOR_ITEM, "Color Item", 0),
    ITEMKIND_ROW(ITEMKIND_FOR_MON_PRIMARY, "1型 怪物用道具", 0),
    ITEMKIND_ROW(ITEMKIND_FOR_MON_GUN, "怪物机关炮类(1-1型)", 0),
    ITEMKIND_ROW(ITEMKIND_FOR_MON_BEAM, "怪物电子类(1-2型)", 0),
    ITEMKIND_ROW(ITEMKIND_FOR_MON_ALLATTACK, "怪物全体攻击", 0),
    ITEMKIND_ROW(ITEMKIND_FOR_MON_SECONDARY, "2型怪物用道具", 0),
    ITEMKIND_ROW(ITEMKIND_FOR_MON_ROCKET, "怪物导弹类(2-1型)", 0),
    ITEMKIND_ROW(ITEMKIND_FOR_MON_MISSILE, "怪物导弹类(2-1型)", 0),
    ITEMKIND_ROW(ITEMKIND_FOR_MON_BUNDLE, "怪物束类(2-1型)", 0),
    ITEMKIND_ROW(ITEMKIND_FOR_MON_MINE, "怪物钻地类(2-1型)", 0),
    ITEMKIND_ROW(ITEMKIND_FOR_MON_SHIELD, "怪物护盾类(2-2型)", 0),
    ITEMKIND_ROW(ITEMKIND_FOR_MON_DUMMY, "怪物伪装类(2-2型)", 0),
    ITEMKIND_ROW(ITEMKIND_FOR_MON_FIXER, "怪物固定类(2-2型)", 0),
    ITEMKIND_ROW(ITEMKIND_FOR_MON_DECOY, "怪物诱惑类(2-2型)", 0),
    ITEMKIND_ROW(ITEMKIND_FOR_MON_FIRE, "怪物燃烧类", 0),
    ITEMKIND_ROW(ITEMKIND_FOR_MON_OBJBEAM, "怪物目标电子类", 0),
    ITEMKIND_ROW(ITEMKIND_FOR_MON_STRAIGHTBOOM, "怪物直射类", 0),
    ITEMKIND_ROW(ITEMKIND_ALL_ITEM, "道具类", 0),
    ITEMKIND_ROW(ITEMKIND_UNKNOWN, "未知的道具", 0),
};
// Stops the build when a row is added or lost by accident; change the number together with the
// table.
static_assert(std::size(kItemKinds) == 68);

#undef ITEMKIND_ROW

// Has to keep the same text as the table's last row, since lookups return this one in its place.
constexpr const char* kUnknownItemKind = "未知的道具";

// One name per nibble of the unit-kind mask: B, M, A, I.
constexpr const char* kGearTypeNames[4] = {"B型战机", "M型战机", "A型战机", "I型战机"};

// Indexed by rank. From 3 on, the odd ranks are squad leaders and the even ones members of the
// same squad: 3 and 4 belong to squad 1, 11 and 12 to squad 5.
constexpr const char* kGuildRankNames[] = {"队员",    "军团长",  "副军团长", "1队队长", "1队队员",
                                           "2队队长", "2队队员", "3队队长",  "3队队员", "4队队长",
                                           "4队队员", "5队队长", "5队队员"};

// Both ends of a band belong to it.
struct LEVEL_BAND
{
    int nFirstLevel;
    int nLastLevel;
    const char* szName;
};

// The bands follow each other without gaps from 12 to 100. Levels below 12 have no rank, and the
// last band holds nine levels where the others hold ten.
constexpr LEVEL_BAND kMilitaryRanks[] = {
    {12, 21, "下士"}, {22, 31, "中士"}, {32, 41, "上士"}, {42, 51, "少尉"},  {52, 61, "中尉"},
    {62, 71, "上尉"}, {72, 81, "少校"}, {82, 91, "中校"}, {92, 100, "上校"},
};

// Indexed by type. Types 1, 3 and 5 share one text, so the name does not tell them apart.
constexpr const char* kAutoStatTypeNames[] = {"自由型", "攻击型", "多目标型", "攻击型", "回避型",
                                              "攻击型", "护盾型", "防御型",   "支援型"};

// The value is a bit to test in the influence table but a plain number to compare in the pilot
// table.
struct NAMED_VALUE
{
    int nValue;
    const char* szName;
};

// Tested in this order: the first set bit names the influence.
constexpr NAMED_VALUE kInfluenceNames[] = {
    {1, "一般玩家"}, {2, "本杰明"}, {4, "艾林顿"}, {8, "塔伦斯联邦军"}};

// The numbers form two groups, 0 to 5 and 100 to 105, so the table is searched rather than
// indexed.
constexpr NAMED_VALUE kPilotCharacterNames[] = {
    {0, "爱斯"},   {1, "杰妮弗"},   {2, "伊莱斯"}, {3, "丽纳"},   {4, "耶娜"},   {5, "阿里斯"},
    {100, "马尔"}, {101, "迈克尔"}, {102, "汉莫"}, {103, "阿提"}, {104, "瑞恩"}, {105, "巴图斯"},
};

// A name cut on a whole GBK character; nothing is written into an empty buffer.
void CopyNameTo(char* destination, size_t destinationSize, const char* name)
{
    if (destinationSize > 0) CopyGbkText(destination, destinationSize, name);
}

} // namespace

// A view of the static table, valid for the whole run; it includes the closing unknown row.
std::span<const ITEMKIND_INFO> GetItemKindTable()
{
    return kItemKinds;
}

// Only the low byte of the kind counts, so 261 is looked up as 5.
const char* GetItemKindName(int kind)
{
    const uint8_t value = static_cast<uint8_t>(kind);
    for (const ITEMKIND_INFO& row : kItemKinds)
    {
        if (row.byKind == ITEMKIND_UNKNOWN) break;
        if (row.byKind == value) return row.szDisplayName;
    }
    return kUnknownItemKind;
}

// Exactly one bit must be set, and its nibble picks the name: 0x0020 is bit 5, and 5 / 4 gives
// index 1. A combined mask such as 0x0011 gets the unknown text.
const char* GetGearTypeName(int unitKind)
{
    const unsigned value = static_cast<unsigned>(unitKind);
    // The upper limit keeps the index inside the four names, as bit 15 gives 3. A negative
    // argument becomes a large unsigned value and is refused too.
    if (value == 0 || value > 0x8000 || !std::has_single_bit(value)) return "未知的机体";
    return kGearTypeNames[std::countr_zero(value) / 4];
}

// Null outside 0 to 12, not a fallback text.
const char* GetGuildRankName(int rank)
{
    return rank >= 0 && rank < static_cast<int>(std::size(kGuildRankNames)) ? kGuildRankNames[rank] : nullptr;
}

// The level is cut to its low byte first, so 300 is read as 44 and falls into the band 42 to 51.
// Null when no band holds the result.
const char* GetMilitaryRankName(int level)
{
    const int value = static_cast<uint8_t>(level);
    for (const LEVEL_BAND& band : kMilitaryRanks)
        if (value >= band.nFirstLevel && value <= band.nLastLevel) return band.szName;
    return nullptr;
}

// Unlike the rank lookups this never returns null; a type outside 0 to 8 gets a fixed text.
const char* GetAutoStatTypeName(int type)
{
    if (type < 0 || type >= static_cast<int>(std::size(kAutoStatTypeNames))) return "UNKNOWN_AUTOSTAT_TYPE";
    return kAutoStatTypeNames[type];
}

const char* GetInfluenceName(int mask)
{
    const uint8_t value = static_cast<uint8_t>(mask);
    // Has to come before the loop, where a full mask would match bit 1 and be named as the general
    // pilots.
    if (value == 0xFF) return "所有对象";
    // With several bits set the lowest wins: 6 gives the name of 2.
    for (const NAMED_VALUE& influence : kInfluenceNames)
        if (value & influence.nValue) return influence.szName;
    return "Unknown Influence";
}

// Compares the whole value, not single bits, so a combined mask such as 3 copies nothing. The
// buffer then keeps its old content and the caller is not told, so it should hold valid text
// beforehand.
void CopyInfluenceName(char* destination, size_t destinationSize, int influence)
{
    // Only the general pilots and the two nations are copied; the fourth influence is not.
    for (int i = 0; i < 3; ++i)
    {
        if (influence == kInfluenceNames[i].nValue)
        {
            CopyNameTo(destination, destinationSize, kInfluenceNames[i].szName);
            return;
        }
    }
}

// Returns 1 when the number is known, even if the buffer has size 0 and nothing was written. For
// an unknown number the result is 0 and the buffer stays as it was.
int GetPilotCharacterName(char* destination, size_t destinationSize, int number)
{
    for (const NAMED_VALUE& pilot : kPilotCharacterNames)
    {
        if (pilot.nValue == number)
        {
            CopyNameTo(destination, destinationSize, pilot.szName);
            return 1;
        }
    }
    return 0;
}
