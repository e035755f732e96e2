/*
 * Checks the game's rule functions against numbers worked out by hand. The fixture installs the
 * sample stat and experience tables before the first test, because the table getters and the
 * attack, defence and dodge formulas read them as shared state instead of taking them as
 * arguments. Item formulas are fed a weapon, a pilot's stats and a parameter block built here, and
 * the map getters read records that have been written to a file and loaded into a cache. Most
 * tests are tables of cases with one loop that names the failing row.
 */
#include "data/GameRules.h"
#include "data/GameRuleTables.h"
#include "data/MapInfoHelpers.h"
#include "data/ParamFactor.h"
#include "omiwriter/RuleTableWriter.h"
#include "platform/D3DTypes.h"
#include "support/InfoCacheFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{

// The sample tables are loaded once; a missing table is tested on its own content folder.
class GameRules : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The tables outlive a single test, so one that replaces them must leave the sample values
        // behind for the tests that follow it.
        ASSERT_TRUE(SetStatTable(BuildSampleStatTable()));
        ASSERT_TRUE(SetExperienceTable(BuildSampleExperienceTable()));
    }

    // Builds a parameter block from pairs of kind and value. The block is cleared before the first
    // add because each add works on what is already there; kinds that are not listed keep their
    // cleared value, which the formulas treat as no change.
    static PARAM_FACTOR Block(std::initializer_list<std::pair<int, float>> params)
    {
        PARAM_FACTOR block;
        ClearParamFactor(block);
        for (auto [kind, value] : params) AddDesParam(block, kind, value);
        return block;
    }
};

// Gives a weapon whose numbers make each formula traceable by hand, with the unset fields zeroed.
// Times are in milliseconds, so 500 becomes 0.5 s. MineValue sits at the top of 16 bits so that
// any bonus wraps, and Price is not a multiple of five so that rounding shows.
ITEM_INFO Weapon(uint8_t kind)
{
    ITEM_INFO item{};
    item.Kind = kind;
    item.AbilityMin = 10;
    item.AbilityMax = 20;
    item.ReattackTime = 500;
    item.ShotNum = 2;
    item.MultiNum = 3;
    item.Time = 4000;
    item.StartupTime = 250;
    item.Angle = 0.5f;
    item.Radius = 100;
    item.MineValue = 65535;
    item.SecondaryValue = 40;
    item.MultiTarget = 1;
    item.Price = 1001;
    item.RotationAccel = 4;
    item.BoosterAngle = 2;
    return item;
}

} // namespace

TEST_F(GameRules, TablesGiveTheSampleValues)
{
    struct Case
    {
        const char* name;
        double value;
        double expected;
    };
    // Column 1 grows by 0.002275 a point: 0.02275 at 1, plus 9 × 0.002275, gives 0.043225 at 10.
    // The growth ends at 300, and larger stats get that same value. Experience is defined for
    // levels 1 to 100; a level outside them costs 1.7e308, near the top of a double, so no real
    // total reaches it.
    const Case cases[] = {
        {"column 1 at 1", GetStatColumn1(1), 0.02275},
        {"column 1 at 10", GetStatColumn1(10), 0.043225},
        {"column 1 at 100", GetStatColumn1(100), 0.247975},
        {"column 1 at 300", GetStatColumn1(300), 0.702975},
        {"column 1 capped at 300", GetStatColumn1(301), 0.702975},
        {"column 1 far above", GetStatColumn1(5000), 0.702975},
        {"column 2 at 1", GetStatColumn2(1), 0.375},
        {"column 2 at 100", GetStatColumn2(100), 4.0875},
        {"column 4 at 1", GetStatColumn4(1), 0.0098},
        {"column 4 at 100", GetStatColumn4(100), 0.2537},
        {"column 6 at 1", GetStatColumn6(1), 0.005},
        {"column 6 at 100", GetStatColumn6(100), 0.17},
        {"experience 1", GetExperienceForLevel(1), 0},
        {"experience 2", GetExperienceForLevel(2), 91},
        {"experience 5", GetExperienceForLevel(5), 844},
        {"experience 10", GetExperienceForLevel(10), 12699},
        {"experience 20", GetExperienceForLevel(20), 271909},
        {"experience 100", GetExperienceForLevel(100), 14752140474.0},
        {"experience 0", GetExperienceForLevel(0), 1.7e308},
        {"experience 101", GetExperienceForLevel(101), 1.7e308},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.value, c.expected) << c.name;
    // A row index outside the table is clamped to its ends, 0 and 301. Row 301 can be fetched here
    // although the column getter above stops at 300.
    EXPECT_EQ(GetStatTableRow(-5).Stat, 0);
    EXPECT_EQ(GetStatTableRow(301).Stat, 301);
    EXPECT_EQ(GetStatTableRow(400).Stat, 301);
}

TEST_F(GameRules, TableFilesMustBeWhole)
{
    CInfoCacheFixture content;
    // The content folder is still empty, so the load fails for want of both files.
    EXPECT_FALSE(LoadGameRuleTables());
    std::vector<uint8_t> stat = BuildSampleStatTable(), experience = BuildSampleExperienceTable();
    content.WriteContentFile("stattable.tbl", stat);
    // One byte is dropped from the end while the stat table stays whole, so the failure below
    // comes from the length of the experience table alone.
    content.WriteContentFile("exptable.tbl", std::vector<uint8_t>(experience.begin(), experience.end() - 1));
    EXPECT_FALSE(LoadGameRuleTables());
    EXPECT_FALSE(content.debugLines.empty());
    content.WriteContentFile("exptable.tbl", experience);
    // Besides proving that whole files load, this leaves the sample values in the shared tables
    // for later tests.
    EXPECT_TRUE(LoadGameRuleTables());
    EXPECT_DOUBLE_EQ(GetExperienceForLevel(3), 232);
}

TEST_F(GameRules, FormulasOnItemsAndBlocks)
{
    const GEAR_STAT pilot{100, 100, 0, 0, 0, 100};
    // Kinds 1 and 9 fall on opposite sides of the two splits the formulas make, primary against
    // secondary and up to 7 against above 7, so the same block gives them different results.
    const ITEM_INFO gun = Weapon(1), missile = Weapon(9);
    ITEM_INFO slowGun = Weapon(1);
    slowGun.ReattackTime = 16777217; // not a float: the product rounds to 2^24
    const PARAM_FACTOR none = Block({});
    // Paired parameters differ between the two weapon groups, such as 50 and 150 for start-up time
    // or 10 and 20 for range. A formula that picks the wrong one of a pair then misses its
    // expected value.
    const PARAM_FACTOR block = Block(
        {{18, 0.5f},  {19, 1.f},   {71, 0.5f}, {31, 1.f},  {32, 3.f},   {44, 1.f},  {69, 2.f},   {45, 1.f},
         {70, 2.f},   {48, 1.f},   {49, 3.f},  {46, 50.f}, {47, 150.f}, {39, 2.f},  {37, 0.25f}, {38, 0.5f},
         {40, 10.f},  {67, 20.f},  {91, 2.f},  {129, 1.f}, {130, 1.f},  {154, 1.f}, {155, 1.f},  {156, 1.f},
         {186, 0.5f}, {187, 0.5f}, {176, 1.f}, {22, 5.f},  {24, 7.f},   {20, 3.f}});
    struct Case
    {
        const char* name;
        double value;
        double expected;
    };
    // Column 1 at 100, the pilot's attack stat, as checked in the table test.
    const double column1 = 0.247975;
    // Rate parameters add to a base of 1, so 0.5 gives a factor of 1.5, while counts, angles and
    // ranges add directly. For the gun's minimum attack per second that is 1.247975 × 15 damage,
    // times 4 × 3 shots, over 0.001 × 2 × 500 = 1 second, about 224.64. The mine value is 65535 +
    // 2 = 65537, which leaves 1 in 16 bits. A fifth of 1001 is 200.2, and the sell price drops the
    // fraction. In the percent rows 0.01 as a float is slightly too small, so 250 × 12 hundredths
    // comes to just under 30 and truncates to 29.
    const Case cases[] = {
        {"min attack", CalcMinAttack(pilot, gun, block, true), (column1 + 1) * 1.5 * 10},
        {"min attack, secondary", CalcMinAttack(pilot, missile, block, false), (column1 + 1) * 2 * 10},
        {"max attack", CalcMaxAttack(pilot, gun, block, true), (column1 + 1) * 1.5 * 20},
        {"min attack per second", CalcMinAttackPerSecond(pilot, gun, block, true),
         (column1 + 1) * 15 * (3 + 1) * (2 + 1) / (0.001 * 2 * 500)},
        {"max attack per second, secondary", CalcMaxAttackPerSecond(pilot, missile, block, false),
         (column1 + 1) * 20 * (3 + 2) * (2 + 2) / (0.001 * 4 * 500)},
        {"base min attack per second", CalcBaseMinAttackPerSecond(gun), 3 * 2 * 10 / 0.5},
        {"base max attack per second", CalcBaseMaxAttackPerSecond(gun), 3 * 2 * 20 / 0.5},
        {"shots per fire", CalcShotsPerFire(gun, block), (3 + 1) * (2 + 1)},
        {"primary multiplier", AddPrimaryWeaponParam(gun, block), 3},
        {"secondary multiplier", AddSecondaryWeaponParam(gun, block), 4},
        {"weapon time", double(CalcWeaponTime(gun, block)), 1000},
        {"weapon time, secondary", double(CalcWeaponTime(missile, block)), 2000},
        {"rate per divisor", CalcRatePerDivisor(gun, block), 1.0 / 12},
        {"rate per divisor, secondary", CalcRatePerDivisor(missile, block), 2.0},
        {"rate by multiplier", CalcRateBySecondMultiplier(gun, block), 1.0 / 3},
        {"rate by multiplier, secondary", CalcRateBySecondMultiplier(missile, block), 0.5},
        {"range bonus", CalcRangeBonus(gun, block), 5},
        {"range triple", CalcRangeTriple(gun, block), 15},
        {"weapon rate", CalcWeaponRate(gun, block), 2 * 4000 * 0.001},
        {"weapon rate, above 7", CalcWeaponRate(missile, block), 4 * 4000 * 0.001},
        {"start-up seconds", CalcStartupSeconds(gun, block), 0.3},
        {"start-up seconds, above 7", CalcStartupSeconds(missile, block), 0.4},
        {"byte sum", double(CalcByteParamSum(gun, block)), 3},
        {"effective angle", CalcEffectiveAngle(gun, block), 0.75},
        {"effective angle, above 7", CalcEffectiveAngle(missile, block), 1.0},
        {"weapon range", CalcWeaponRange(gun, block), 110},
        {"weapon range, above 7", CalcWeaponRange(missile, block), 120},
        {"mine value wraps at 16 bits", double(CalcMineValue(gun, block)), 1},
        {"scaled A", CalcParamScaledA(gun, block), 20},
        {"scaled B", CalcParamScaledB(gun, block), 1.5},
        {"scaled C", CalcParamScaledC(gun, block), 40},
        {"scaled D", CalcParamScaledD(gun, block), 8},
        {"scaled E", CalcParamScaledE(gun, block), 4.5},
        {"weapon speed", CalcWeaponSpeed(gun, block), 40},
        {"weapon speed, secondary", CalcWeaponSpeed(missile, block), 80},
        {"sell price", static_cast<double>(CalcSellPrice(gun)), 200},
        {"defence value", CalcStatTableValue(pilot, block, true), 0.2537 * 255 + 5},
        {"dodge value", CalcStatTableValue2(pilot, block, true), 0.17 * 255 + 7},
        {"column 2 sum", CalcStatColumn2Sum(pilot, block, true, 1), 0.375 + 3 + 100},
        {"no block: min attack", CalcMinAttack(pilot, gun, none, true), (column1 + 1) * 10},
        {"percent: the float hundredth falls short of a whole", double(CalcPercent(250, 12)), 29},
        {"percent: 10 % of 100", double(CalcPercent(100, 10)), 9},
        {"percent: 10 % of 1000", double(CalcPercent(1000, 10)), 99},
    };
    // The tolerance is relative above 1 and a flat 1e-4 below it, since float steps inside the
    // formulas rule out exact equality. It is still tight enough to tell 29 from 30 in the percent
    // rows.
    for (const Case& c : cases)
        EXPECT_NEAR(c.value, c.expected, 1e-4 * std::max(1.0, std::abs(c.expected))) << c.name;
    // This needs an exact comparison of its own: the relative tolerance above would allow about
    // 1678 at this size and hide a difference of 1.
    EXPECT_EQ(CalcWeaponTime(slowGun, none), 16777216u)
        << "a float product, as the item application makes it";
}

TEST_F(GameRules, WeightsFuelAndCosts)
{
    ITEM_INFO bullets{};
    bullets.Kind = 23;
    bullets.Weight = 4;
    bullets.PiecesPerUnit = 10;
    bullets.Price = 7;
    // Stackable pieces weigh by the fraction of a unit, without rounding up: 25 / 10 × 4 = 10. The
    // last argument is a rate added to 1, so 0.5 makes it 15.
    EXPECT_FLOAT_EQ(CalcItemWeight(bullets, 25, 0), 10);
    EXPECT_FLOAT_EQ(CalcItemWeight(bullets, 25, 0.5f), 15);
    ITEM_INFO armour{};
    armour.Kind = 16;
    armour.Weight = 4;
    // Kind 16 is not counted by pieces, so the 25 is ignored and the result is 4 × (1 + 1) = 8.
    EXPECT_FLOAT_EQ(CalcItemWeight(armour, 25, 1), 8);
    bullets.PiecesPerUnit = 0;
    EXPECT_FLOAT_EQ(CalcItemWeight(bullets, 3, 0), 12) << "no piece size counts pieces as units";
    // The cost cases below need the piece size again: kinds 77 and 78 are priced by units of it.
    bullets.PiecesPerUnit = 10;

    // Fuel gives 300 seconds plus 60 for each point: 1 gives 360 and 300 gives 18300. Points above
    // 300 add nothing.
    for (auto [fuel, seconds] : {std::pair{0, 300}, {1, 360}, {300, 18300}, {301, 18300}, {1000, 18300}})
        EXPECT_EQ(CalcFuelSeconds(GEAR_STAT{0, 0, int16_t(fuel), 0, 0, 0}), seconds) << fuel;

    struct Case
    {
        int kind;
        int32_t value;
        bool ok;
        int64_t cost;
        int32_t count;
    };
    // Kinds 13, 14, 15 and 89 cost 5, 200, 1 and 3 for each point. Kinds 77 and 78 are sold in
    // whole units, so 25 pieces round up to 3 units of 10, which cost 3 × 7 = 21 and yield 30
    // pieces. A value of zero or less succeeds with a count of 0, even for kind 50, which is
    // otherwise refused; the amount is therefore tested before the kind.
    for (const Case& c : {Case{13, 3, true, 15, 3}, Case{14, 2, true, 400, 2}, Case{15, 9, true, 9, 9},
                          Case{77, 25, true, 21, 30}, Case{78, 10, true, 7, 10}, Case{89, 4, true, 12, 4},
                          Case{50, 4, false, -1, 4}, Case{13, 0, true, -1, 0}, Case{50, -2, true, -1, 0}})
    {
        // Both outputs start at -1 so that an untouched one can be recognised. The cost stays -1
        // when the kind is refused or nothing is bought, so a caller must set it beforehand.
        int64_t cost = -1;
        int32_t count = -1;
        EXPECT_EQ(CalcCountCost(cost, count, c.kind, c.value, bullets), c.ok) << c.kind;
        EXPECT_EQ(cost, c.cost) << c.kind;
        EXPECT_EQ(count, c.count) << c.kind;
    }
}

TEST_F(GameRules, RequirementTests)
{
    // A bound of 0 means no limit on that side, which is why {0, 0} lets -100 through and {5, 0}
    // has no upper end. Bounds that are set are inclusive.
    for (auto [min, max, value, ok] : {std::tuple{0, 0, -100, true},
                                       {0, 0, 100000, true},
                                       {5, 0, 4, false},
                                       {5, 0, 5, true},
                                       {5, 0, 500, true},
                                       {0, 10, 10, true},
                                       {0, 10, 11, false},
                                       {5, 10, 4, false}})
        EXPECT_EQ(IsInRange(INT_RANGE{min, max}, value), ok) << min << " " << max << " " << value;
    // An empty mask allows every flag; otherwise the flag's bit must be in the mask, as 0x10 is in
    // 0x30 but not in 0x20.
    EXPECT_TRUE(IsFlagAllowed(0, 0x10));
    EXPECT_TRUE(IsFlagAllowed(0x30, 0x10));
    EXPECT_FALSE(IsFlagAllowed(0x20, 0x10));
    // With 0 as the third argument the two values must share a bit: 2 and 6 do, 2 and 4 do not.
    // That last pair is still refused under 1 but accepted under 7, so the third argument selects
    // the rule.
    EXPECT_TRUE(IsInfluenceMatch(2, 6, 0));
    EXPECT_FALSE(IsInfluenceMatch(2, 4, 0));
    EXPECT_TRUE(IsInfluenceMatch(1, 4, 1));
    EXPECT_FALSE(IsInfluenceMatch(2, 4, 1));
    EXPECT_TRUE(IsInfluenceMatch(2, 4, 7));

    struct Case
    {
        char letter;
        int kind;
        bool in;
    };
    // The kinds are taken at the edges of the classes, such as 15 and 16 for '+' or 11 and 12 for
    // '0'. A letter without a class of its own matches the kind equal to its character code, so
    // 'A' accepts 65 and refuses 1.
    for (const Case& c : {Case{'(', 99, true}, Case{'+', 15, true}, Case{'+', 16, false}, Case{',', 7, true},
                          Case{'-', 8, false}, Case{'/', 8, true}, Case{'/', 16, false}, Case{'0', 11, true},
                          Case{'0', 12, false}, Case{'1', 12, true}, Case{'1', 16, false},
                          Case{'A', 65, true}, Case{'A', 1, false}})
        EXPECT_EQ(IsItemKindInClass(c.letter, c.kind), c.in) << c.letter << " " << c.kind;
}

TEST_F(GameRules, MapInformation)
{
    CInfoCacheFixture f;
    MAP_INFO water = MakeMapInfo(2001), black = MakeMapInfo(2002);
    water.TileKind = 1;
    water.MusicNum = 9;
    water.WarpValue = 12345;
    water.ReviveMapNum = 2001;
    // Fog and light hold two sets each. Fog is filled in slot 1 and read back with false, light in
    // slot 0 and read back with true, so a swapped index returns zeros.
    water.FogColor[1] = 0x123456;
    water.FogRange[1][0] = 100;
    water.FogRange[1][1] = 900;
    water.LightDir[0][0] = 1;
    water.LightDir[0][1] = -2;
    water.LightDir[0][2] = 3;
    // The flags get five different values so that a getter reading a neighbouring field is caught.
    water.SpecialMapFlag = 1;
    water.MapFlag = 2;
    water.OtherFlag = 3;
    water.SkyFlag = 4;
    water.FogOn = 5;
    black.TileKind = 3;
    black.ReviveMapNum = 1500;
    COmiWriter writer;
    writer.AddBlock(OMI_MAP_INFO, std::vector{water, black});
    // The getters take only a map number, so the records have to be loaded before the first check.
    f.Load(writer);

    EXPECT_STREQ(GetMapWaterTexture(2001), "water.tex");
    EXPECT_STREQ(GetMapWaterTexture(2002), "black.tex");
    // Map 7 has no record: the texture getter answers null, which callers must handle, and the
    // music getter answers 0.
    EXPECT_EQ(GetMapWaterTexture(7), nullptr);
    EXPECT_EQ(GetMapMusicNumber(2001), 9);
    EXPECT_EQ(GetMapMusicNumber(7), 0);
    EXPECT_EQ(GetMapWarpValue(2001), 12345);
    EXPECT_EQ(GetMapSpecialFlag(2001), 1);
    EXPECT_EQ(GetMapInfoFlag(2001), 2);
    EXPECT_EQ(GetMapOtherFlag(2001), 3);
    EXPECT_EQ(GetMapSkyFlag(2001), 4);
    // The stored number comes back as it is, not reduced to 0 or 1.
    EXPECT_EQ(IsMapFogEnabled(2001), 5);
    MAP_FOG fog = GetMapFog(2001, false);
    EXPECT_EQ(fog.Color, 0x123456u);
    EXPECT_FLOAT_EQ(fog.Start, 100);
    EXPECT_FLOAT_EQ(fog.End, 900);
    D3DVECTOR light{};
    GetMapLightDirection(light, 2001, true);
    EXPECT_FLOAT_EQ(light.y, -2);
    EXPECT_FLOAT_EQ(light.z, 3);

    struct Case
    {
        int kind;
        uint16_t map;
        bool allowed, allowedByRange;
    };
    // The two tests are not interchangeable. Kind 1 on map 2001 passes only the range version, and
    // kind 4 on map 2002 passes only the other. Map 7, which has no record, allows kind 4 in both.
    for (const Case& c : {Case{1, 2001, false, true}, Case{2, 2001, false, false}, Case{4, 2001, true, true},
                          Case{4, 2002, true, false}, Case{2, 2002, true, true}, Case{3, 2002, false, true},
                          Case{4, 7, true, true}})
    {
        EXPECT_EQ(IsReviveAllowed(c.kind, c.map), c.allowed) << c.kind << " " << c.map;
        EXPECT_EQ(IsReviveAllowedByRange(c.kind, c.map), c.allowedByRange) << c.kind << " " << c.map;
    }

    // The cities' numbers, with the neighbours on both sides of each range.
    for (const uint16_t map : {1001, 1002, 2001, 2006})
        EXPECT_TRUE(IsCityMap(map)) << map;
    for (const uint16_t map : {0, 1000, 1003, 2000, 2007})
        EXPECT_FALSE(IsCityMap(map)) << map;
}
