/*
 * Pins the display names that the game shows for numeric codes: item kinds, gear types, ranks,
 * stat types, influences and pilots. Lookups that return a pointer differ in how they treat an
 * unknown code, some giving a fallback text and others null, and some cut the code to 8 bits
 * first. Lookups that copy into a caller's buffer leave it untouched when they find nothing. The
 * item kind table is also checked row by row, since its order and its searchable marks matter as
 * well as its names.
 */
#include "data/GameValueNames.h"

#include "data/ItemKind.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace
{

// Turns a null result into text, because building a std::string from a null pointer is undefined.
std::string NameOr(const char* name)
{
    return name ? name : "(none)";
}

} // namespace

TEST(GameValueNames, ItemKinds)
{
    struct
    {
        int kind;
        const char* name;
    } const cases[] = {
        {ITEMKIND_AUTOMATIC, "自动类"},
        {ITEMKIND_DEFENSE, "防御类"},
        {ITEMKIND_PREVENTION_DELETE_ITEM, "锻造类"},
        {ITEMKIND_COLOR_ITEM, "Color Item"},
        {ITEMKIND_FOR_MON_PRIMARY, "1型 怪物用道具"},
        {ITEMKIND_FOR_MON_MISSILE, "怪物导弹类(2-1型)"},
        {ITEMKIND_FOR_MON_STRAIGHTBOOM, "怪物直射类"},
        {40, "道具类"},
        {255, "未知的道具"},
        {38, "未知的道具"},
        {200, "未知的道具"},
        {256 + 16, "防御类"}, // items store the kind in 8 bits
    };
    for (const auto& c : cases) EXPECT_STREQ(GetItemKindName(c.kind), c.name) << c.kind;
}

TEST(GameValueNames, ItemKindTableRows)
{
    auto table = GetItemKindTable();
    // A fatal check, since the fixed indices below would run past a shorter table.
    ASSERT_EQ(table.size(), 68u);
    EXPECT_EQ(table.back().byKind, ITEMKIND_UNKNOWN);
    EXPECT_STREQ(table[16].szConstant, "ITEMKIND_DEFENSE");
    EXPECT_EQ(table[66].byKind, ITEMKIND_ALL_ITEM);

    std::set<int> kinds;
    std::string searchable;
    for (const ITEMKIND_INFO& row : table)
    {
        // A repeated kind makes the insert report false; with two rows for one kind a lookup could
        // reach only one of them.
        EXPECT_TRUE(kinds.insert(row.byKind).second) << row.szConstant;
        if (row.nSearchable) searchable += std::to_string(row.byKind) + " ";
    }
    // The string follows the table's order, so moving a searchable row fails here just as changing
    // its mark does.
    EXPECT_EQ(searchable, "0 1 2 3 4 5 7 9 10 16 17 18 19 20 21 25 26 27 31 32 35 36 ");
}

TEST(GameValueNames, GearTypes)
{
    struct
    {
        int unitKind;
        const char* name;
    } const cases[] = {
        {0x0001, "B型战机"}, {0x0008, "B型战机"}, {0x0010, "M型战机"},     {0x0080, "M型战机"},
        {0x0100, "A型战机"}, {0x0800, "A型战机"}, {0x1000, "I型战机"},     {0x8000, "I型战机"},
        {3, "未知的机体"},   {0, "未知的机体"},   {0x10000, "未知的机体"}, {0x000F, "未知的机体"},
    };
    for (const auto& c : cases) EXPECT_STREQ(GetGearTypeName(c.unitKind), c.name) << c.unitKind;
}

TEST(GameValueNames, RanksAndTypes)
{
    struct
    {
        const char* (*lookup)(int);
        int value;
        const char* name; // null: none
    } const cases[] = {
        {GetGuildRankName, 0, "队员"},
        {GetGuildRankName, 2, "副军团长"},
        {GetGuildRankName, 12, "5队队员"},
        {GetGuildRankName, 13, nullptr},
        {GetGuildRankName, -1, nullptr},
        {GetGuildRankName, 256 + 2, nullptr},
        {GetMilitaryRankName, 11, nullptr},
        {GetMilitaryRankName, 12, "下士"},
        {GetMilitaryRankName, 41, "上士"},
        {GetMilitaryRankName, 42, "少尉"},
        {GetMilitaryRankName, 100, "上校"},
        {GetMilitaryRankName, 101, nullptr},
        {GetMilitaryRankName, 256 + 50, "少尉"},
        {GetAutoStatTypeName, 0, "自由型"},
        {GetAutoStatTypeName, 5, "攻击型"},
        {GetAutoStatTypeName, 2, "多目标型"},
        {GetAutoStatTypeName, 8, "支援型"},
        {GetAutoStatTypeName, 9, "UNKNOWN_AUTOSTAT_TYPE"},
        {GetInfluenceName, 255, "所有对象"},
        {GetInfluenceName, 6, "本杰明"},
        {GetInfluenceName, 4, "艾林顿"},
        {GetInfluenceName, 9, "一般玩家"},
        {GetInfluenceName, 8, "塔伦斯联邦军"},
        {GetInfluenceName, 16, "Unknown Influence"},
    };
    for (const auto& c : cases) EXPECT_EQ(NameOr(c.lookup(c.value)), NameOr(c.name)) << c.value;
}

TEST(GameValueNames, CopiedNames)
{
    char name[20] = "keep";
    CopyInfluenceName(name, sizeof(name), 4);
    EXPECT_STREQ(name, "艾林顿");
    std::strcpy(name, "keep");
    // Value 8 has a name in GetInfluenceName, but the copying version does not cover it and leaves
    // the buffer alone.
    CopyInfluenceName(name, sizeof(name), 8);
    EXPECT_STREQ(name, "keep");

    EXPECT_EQ(GetPilotCharacterName(name, sizeof(name), 101), 1);
    EXPECT_STREQ(name, "迈克尔");
    // A return of 0 means no such pilot, and the name from the previous call stays in the buffer.
    EXPECT_EQ(GetPilotCharacterName(name, sizeof(name), 6), 0);
    EXPECT_STREQ(name, "迈克尔");

    // Too small a field takes whole characters only.
    char small[6];
    // The expected two characters take two bytes each, four in all, plus the terminator. The spare
    // sixth byte is not filled with half a character.
    EXPECT_EQ(GetPilotCharacterName(small, sizeof(small), 105), 1);
    EXPECT_STREQ(small, "巴图");
}
