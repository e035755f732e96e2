// The item information popup's lines without a device: the title's colours, the weapon, armour,
// engine and radar lines with their bonuses, skills, the time lines, counts and weights, the
// unit-kind and level lines, the description's six lines and the placement on the screen.
#include "ItemWindowFixture.h"

#include "data/ParamFactor.h"
#include "windows/items/ItemInfoWindow.h"
#include "windows/items/ItemWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using namespace item_test;

// Checks the text the information popup builds, line by line and without a device. The fixture
// writes definitions and two rare fixes into a cache, gives the pilot a level and a unit kind, and
// each test puts items into the store, hands one to the popup and compares the lines. SetItemInfo
// shows an owned item with its fixes, enchantments and times; SetItemDefInfo shows a bare
// definition, as a shop does. The pilot's record is shared by the popup's checks, so a test that
// changes level, race or stats changes the colours of what follows in it. A last test looks at how
// the item window passes tooltips on to the item family.
constexpr uint32_t kInfoGun = 7201000, kInfoMissile = 7201100, kInfoArmour = 7201200, kInfoSkill = 7201305;
constexpr uint32_t kInfoBullet = 7201400, kInfoPotion = 7201500, kInfoBuff = 7201600, kInfoNoLink = 7201700;
constexpr uint32_t kInfoEngine = 7201800, kInfoRadar = 7201900, kInfoTimedSkill = 7202003, kInfoSlowGun = 7202100;
constexpr int32_t kInfoPrefix = 11, kInfoSuffix = 12;

// Fills one parameter pair; the others stay zero. The name is cut to fit and stays terminated
// because the record starts zeroed.
RARE_ITEM_INFO InfoRare(int32_t code, const char* name, uint8_t kind, float value)
{
    RARE_ITEM_INFO rare{};
    rare.Code = static_cast<uint32_t>(code);
    std::strncpy(rare.Name, name, sizeof(rare.Name) - 1);
    rare.ParamKind[0] = kind;
    rare.ParamValue[0] = value;
    return rare;
}

class ItemInfoTest : public ItemWindowTest
{
protected:
    // Definitions have to be complete before Load writes and reads them, and the popup is
    // initialised last, when cache and pilot are ready.
    void SetUp() override
    {
        ItemWindowTest::SetUp();
        std::vector<ITEM_INFO> items = ItemSampleDefinitions();
        ITEM_INFO gun = ItemDefinition(kInfoGun, 0, 2, 0, "练习机枪");
        gun.AbilityMin = 10.0f;
        gun.AbilityMax = 20.0f;
        gun.ShotNum = 2;
        gun.MultiNum = 1;
        gun.ReattackTime = 500;
        // Rates are in 255ths: 51 / 255 is the 20.00% the lines show.
        gun.HitRate = 51;
        gun.AttributeResistance = 51; // pierce rate
        gun.Range = 300;
        gun.Time = 2500;
        gun.Weight = 12;
        gun.Price = 1000;
        gun.Value72 = 5;
        gun.ReqUnitKind = 0xFFFF;
        ITEM_INFO missile = ItemDefinition(kInfoMissile, 11, 4, 0, "练习导弹");
        missile.Radius = 40;
        missile.SecondaryValue = 200;
        // In radians: 0.5 is 28.6 degrees, shown as 28 with the fraction cut off.
        missile.Angle = 0.5f;
        ITEM_INFO armour = ItemDefinition(kInfoArmour, 16, 5, 2, "练习装甲");
        armour.ParamValue[0] = 10.0f;
        ITEM_INFO skill = ItemDefinition(kInfoSkill, 50, 99, 0, "急速");
        skill.ReqItemNum = kInfoMissile;
        skill.ApplyKind = 40;
        ITEM_INFO bullet = ItemDefinition(kInfoBullet, 23, 99, 0, "子弹");
        bullet.Weight = 2;
        bullet.PiecesPerUnit = 0; // a record without a bundle size must not divide by it
        ITEM_INFO potion = ItemDefinition(kInfoPotion, 18, 99, 5, "修理剂");
        potion.ParamValue[0] = 100.0f;
        potion.Flags = 0x8;
        potion.Time = 60000;
        ITEM_INFO buff = ItemDefinition(kInfoBuff, 33, 99, 0, "加成");
        // The buff has no duration or effect of its own here; the popup takes both from the potion
        // it links to.
        buff.ReqItemNum = kInfoPotion;
        ITEM_INFO noLink = ItemDefinition(kInfoNoLink, 33, 99, 0, "断链");
        // Names an item without a definition, for the case of a link that leads nowhere.
        noLink.ReqItemNum = 7299999;
        ITEM_INFO engine = ItemDefinition(kInfoEngine, 17, 6, 0, "练习引擎");
        // The mask covers two of the unit kinds, among them the pilot's 0x0001, so this engine is
        // refused for its stats and not for the unit.
        engine.ReqUnitKind = 0x0F01;
        engine.Value72 = 1;
        engine.ReqStat[0] = 5; // attack, met
        engine.ReqStat[2] = 3; // fuel, not met
        engine.AbilityMin = 100.0f;
        engine.AbilityMax = 300.0f;
        engine.Range = 500;
        engine.Charging = 200;
        engine.Time = 3000;
        // A quarter and a half of pi, shown as 45 and 90 degrees.
        engine.Angle = 0.78539816f;
        engine.BoosterAngle = 1.5707963f;
        engine.RotationAccel = 7;
        engine.Weight = 30;
        engine.Price = 1000;
        ITEM_INFO radar = ItemDefinition(kInfoRadar, 25, 99, 0, "练习雷达");
        radar.ReqUnitKind = 0xFFFF;
        radar.AbilityMin = 1200.5f;
        radar.AbilityMax = 2000.0f;
        radar.Range = 800;
        radar.Weight = 8;
        radar.Price = 500;
        radar.PiecesPerUnit = 3;
        ITEM_INFO timedSkill = ItemDefinition(kInfoTimedSkill, 52, 99, 0, "急救");
        timedSkill.ReqUnitKind = 0xFFFF;
        timedSkill.SkillPoints = 20;
        timedSkill.Carried204[0] = 2; // activation type: timed
        timedSkill.Time = 1500;
        timedSkill.ReattackTime = 30000;
        // A copy of the gun as filled in above, so a change to the gun's values changes this one's
        // lines as well; number, kind and start-up time are what differ.
        ITEM_INFO slowGun = gun;
        slowGun.ItemNum = kInfoSlowGun;
        slowGun.Kind = 4;
        slowGun.StartupTime = 1200;
        items.insert(items.end(), {gun, missile, armour, skill, bullet, potion, buff, noLink, engine, radar, timedSkill, slowGun});
        // The prefix adds 51 / 255 = 20% to the pierce rate, the suffix 10% to the lower attack
        // value.
        const std::vector<RARE_ITEM_INFO> rares = {InfoRare(kInfoPrefix, "锋利的", 184, 51.0f), InfoRare(kInfoSuffix, "之王", 18, 0.1f)};
        cache.Load(COmiWriter().AddBlock(OMI_ITEM_INFO, items).AddBlock(OMI_RARE_ITEM_INFO, rares));
        ASSERT_TRUE(cache.loaded);
        CHARACTER_INFO& own = gear.Pilot().Record();
        // Level 10 meets the gun's level 5. Most title and level colours below hang on this value
        // and on the unit kind.
        own.Level = 10;
        own.UnitKind = 0x0001;
        info.InitDeviceObjects();
    }
    void TearDown() override
    {
        info.DeleteDeviceObjects();
        ItemWindowTest::TearDown();
    }
    // Copies the lines into strings of their own, so a list taken earlier is not touched when the
    // popup is set again.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < info.GetLineCount(); ++i) lines.emplace_back(info.GetLine(i));
        return lines;
    }
    // Compares whole lines, colour marks and trailing blanks included: a count line that ends in a
    // blank is not found without it.
    bool HasLine(const std::string& text) const
    {
        for (const std::string& line : Lines())
            if (line == text) return true;
        return false;
    }
    // Builds an enchantment from (parameter kind, value) pairs, added one after another to a
    // cleared block.
    static PARAM_FACTOR Enchant(std::initializer_list<std::pair<int, float>> values)
    {
        PARAM_FACTOR block{};
        ClearParamFactor(block);
        for (const auto& [kind, value] : values) AddDesParam(block, kind, value);
        return block;
    }

    CItemInfoWindow info{nullptr};
};

// In the titles \\g marks green, \\e orange and \\r red. Fixes are always green; the item's own
// name takes red before orange and orange before green.
TEST_F(ItemInfoTest, TitleIsGreenForRareFixesOrangeWhenEnchantedAndRedWhenUnusable)
{
    struct CASE
    {
        int32_t prefix, suffix;
        bool enchanted;
        uint8_t level;
        const char* title;
        const char* plain;
    };
    // The last two rows differ in the pilot's level alone: at 1, below the gun's 5, red takes the
    // place of the enchantment's orange. Without a prefix the title keeps a leading blank, which
    // the plain title has too.
    const CASE cases[] = {
        {0, 0, false, 10, " 练习机枪", " 练习机枪"},
        {0, kInfoSuffix, false, 10, " \\g练习机枪\\g \\g之王\\g", " 练习机枪 之王"},
        {kInfoPrefix, kInfoSuffix, true, 10, "\\g锋利的\\g \\e练习机枪\\e \\g之王\\g", "锋利的 练习机枪 之王"},
        {kInfoPrefix, kInfoSuffix, true, 1, "\\g锋利的\\g \\r练习机枪\\r \\g之王\\g", "锋利的 练习机枪 之王"},
    };
    for (const CASE& c : cases)
    {
        gear.Pilot().Record().Level = c.level;
        CItem& gun = Put(1, kInfoGun, 0, 100);
        gun.SetPrefixSuffix(c.prefix, c.suffix);
        const PARAM_FACTOR block = Enchant({{1, 2.0f}});
        gun.ClearEnchant();
        if (c.enchanted) gun.SetEnchantBlock(&block, 1);
        info.SetItemInfo(&gun, 100, 100);
        EXPECT_STREQ(info.GetLine(0), c.title) << c.plain;
        EXPECT_STREQ(info.GetPlainTitle(), c.plain);
        store.DeleteItem(1);
        // The popup is let go of the deleted item, so that the next row starts from an empty one.
        info.SetItemInfo(nullptr, 0, 0);
    }
    // The last row left the level at 1; it goes back to 10 so that the title below is not red.
    gear.Pilot().Record().Level = 10;
    gear.Pilot().Record().Race = RACE_GAMEMASTER;
    CItem& gun = Put(77, kInfoGun, 0, 100);
    info.SetItemInfo(&gun, 100, 100);
    EXPECT_STREQ(info.GetLine(0), " 练习机枪 (77)") << "a game master sees the unique number";
    info.SetItemDefInfo(gun.GetItemTemplate(), 100, 100, 0, 0);
    EXPECT_STREQ(info.GetLine(0), " 练习机枪") << "never on a definition";
}

// Bonuses from fixes appear in green and those from enchantments in orange, each in brackets of
// its own and not summed, even when they act on the same value.
TEST_F(ItemInfoTest, WeaponLinesCarryEachBonusWithItsOwnSign)
{
    CItem& gun = Put(1, kInfoGun, 0, 100);
    gun.SetPrefixSuffix(kInfoPrefix, kInfoSuffix);
    const PARAM_FACTOR block = Enchant({{18, -0.1f}, {71, 0.2f}, {184, 25.5f}});
    gun.SetEnchantBlock(&block, 2);
    info.SetItemInfo(&gun, 100, 100);
    // The damage per second does sum them. Lower end: -10% and +10% cancel, so 10 x 2 shots every
    // 0.5 seconds is 40. Upper end: 20 + 20% is 24, and 24 x 2 / 0.5 is 96. The pierce enchantment
    // of 25.5 / 255 is 10%, and the selling price is a fifth of 1000.
    const std::vector<std::string> expected = {
        "\\g锋利的\\g \\e练习机枪\\e \\g之王\\g",
        "装备种类 : 自动类",
        "适用机型 :所有机型",
        "等级要求 : LEVEL[5]",
        "攻击 : (10\\e[-10%]\\e\\g[+10%]\\g ~ 20\\e[+20%]\\e) X (2 X 1)",
        "每秒攻击力 : 40 ~ 96",
        "命中率: 20.00%",
        "刺穿率 : 20.00%\\g[+20.00%]\\g\\e[+10.00%]\\e",
        "攻击距离 : 300m",
        "攻击速度 : 0.50sec",
        "过热时间 : 2.50sec",
        "重量 : 12",
        "外形 : 基本外形",
        "\\y特效 : 基本特效\\y",
        "出售商店价格 : 200(SPI)",
        "交易与否 : 可以交易, 可以删除, 可以使用仓库",
    };
    EXPECT_EQ(Lines(), expected);

    // The shop view of the definition: no rare or enchant parts, no price or trade lines, a pierce
    // rate of 0.
    info.SetItemDefInfo(gun.GetItemTemplate(), 100, 100, 1, 0);
    EXPECT_STREQ(info.GetLine(0), " 练习机枪");
    EXPECT_STREQ(info.GetLine(4), "攻击 : (10 ~ 20) X (2 X 1)");
    EXPECT_STREQ(info.GetLine(7), "刺穿率 : 0.00%");
    EXPECT_EQ(info.GetLineCount(), 12) << "ends with the weight";

    // A weapon with a start-up delay shows it before the overheat time; a lowered hit rate carries
    // no plus sign, and the start-up bonus counts whole milliseconds.
    CItem& slowGun = Put(2, kInfoSlowGun, 4, 101);
    // The hit rate bonus is cut to a whole number before the division: -25.5 becomes -25, and -25
    // / 255 is -9.80%, not -10%. The start-up bonus of 300.7 counts as 300 milliseconds, 0.30
    // seconds.
    const PARAM_FACTOR slow = Enchant({{20, -25.5f}, {46, 300.7f}});
    slowGun.SetEnchantBlock(&slow, 1);
    info.SetItemInfo(&slowGun, 100, 100);
    EXPECT_STREQ(info.GetLine(6), "命中率: 20.00%\\e[-9.80%]\\e");
    EXPECT_STREQ(info.GetLine(10), "启动 : 1.20sec\\e[+0.30sec]\\e");
    EXPECT_STREQ(info.GetLine(11), "过热时间 : 2.50sec");
}

TEST_F(ItemInfoTest, SecondaryWeaponsArmourAndLinkedItems)
{
    CItem& missile = Put(1, kInfoMissile, 11, 100);
    // Kind 40 raises the blast radius and kind 91 the reaction radius. 5.9 is shown as 5, since
    // metres are cut and not rounded.
    const PARAM_FACTOR radius = Enchant({{40, 5.9f}, {91, 3.0f}});
    missile.SetEnchantBlock(&radius, 1);
    info.SetItemInfo(&missile, 100, 100);
    EXPECT_TRUE(HasLine("有效角度 : 28度"));
    EXPECT_TRUE(HasLine("速度 : 200m/s"));
    EXPECT_TRUE(HasLine("爆炸半径 : 40m\\e[+5m]\\e")) << "whole metres";
    EXPECT_TRUE(HasLine("反应半径 : 40m\\e[+3m]\\e")) << "the reaction radius of kind 11";

    // Armour: its own defence, then the light-weapon defence only its enchantment gives.
    CItem& armour = Put(2, kInfoArmour, 16, 101);
    // The armour has no such defence itself, so the line starts from +0.00% and 51 / 255 adds the
    // 20%.
    const PARAM_FACTOR defence = Enchant({{22, 51.0f}});
    armour.SetEnchantBlock(&defence, 1);
    info.SetItemInfo(&armour, 100, 100);
    EXPECT_TRUE(HasLine("功能 : \\g[防御:+10.00]"));
    EXPECT_TRUE(HasLine("功能 : \\g[对轻型武器的防御力:+0.00%\\e[+20.00%]\\g]"));

    // A buff shows the duration and the pairs of the item it links to; with the link unknown,
    // neither.
    CItem& buff = Put(3, kInfoBuff, 33, 102);
    info.SetItemInfo(&buff, 100, 100);
    EXPECT_TRUE(HasLine("使用权限 : 领导者专用"));
    // The potion's 60000 milliseconds; the buff's own record sets no time.
    EXPECT_TRUE(HasLine("时间 : 1分钟"));
    EXPECT_TRUE(HasLine("功能 : \\g[护盾:+100.00]"));
    CItem& broken = Put(4, kInfoNoLink, 33, 103);
    info.SetItemInfo(&broken, 100, 100);
    for (const std::string& line : Lines())
    {
        // rfind with start 0 matches at the beginning of the line only, so this asks that no line
        // starts with the word.
        EXPECT_EQ(line.rfind("时间", 0), std::string::npos) << line;
        EXPECT_EQ(line.rfind("功能", 0), std::string::npos) << line;
    }

    // An item whose definition is not known shows nothing.
    CItem& unknown = Put(5, 7298888, 0, 104);
    info.SetItemInfo(&unknown, 100, 100);
    // The item before was shown, so the popup has to hide and drop the old lines instead of
    // leaving them up.
    EXPECT_EQ(info.IsVisible(), 0);
    EXPECT_EQ(info.GetLineCount(), 0);
}

// The requirement is looked up in the store by item number: red while the pilot has no such item,
// plain once he has. The fourth argument of SetItemDefInfo chooses the shop's view; with 0 the
// requirement line is left out.
TEST_F(ItemInfoTest, SkillInAShopNamesItsBuyingRequirementRedUntilOwned)
{
    const ITEM_INFO* skill = cache.cache->GetItemInfo(kInfoSkill);
    ASSERT_NE(skill, nullptr);
    info.SetItemDefInfo(skill, 100, 100, 1, 0);
    EXPECT_TRUE(HasLine("购买时需要 : \\r练习导弹\\r"));
    EXPECT_TRUE(HasLine("技能等级 : [5]"));
    for (const std::string& line : Lines()) EXPECT_EQ(line.rfind("适用道具", 0), std::string::npos) << "target kind 40 is left out";
    Put(1, kInfoMissile, 11, 100);
    // The definition is set again because the lines are checked as built by that call, now with
    // the missile in the store.
    info.SetItemDefInfo(skill, 100, 100, 1, 0);
    EXPECT_TRUE(HasLine("购买时需要 : 练习导弹"));
    info.SetItemDefInfo(skill, 100, 100, 0, 0);
    for (const std::string& line : Lines())
    {
        EXPECT_EQ(line.rfind("购买时需要", 0), std::string::npos) << "an owned skill: " << line;
        EXPECT_EQ(line.rfind("交易与否", 0), std::string::npos) << "an owned skill: " << line;
    }
}

// Engines and radars show only the enchantments that raise a value; a skill with a timed activation
// shows its times, and its skill points red when the pilot lacks them.
TEST_F(ItemInfoTest, EngineRadarAndTimedSkillLinesInTheirOrder)
{
    // Attack 10 covers the engine's 5, but fuel 1 falls short of 3. One unmet need makes the item
    // unusable, which turns the title red and the level line too, although level 10 is above the 1
    // asked for.
    gear.Pilot().Record().TotalGearStat.AttackPart = 10;
    gear.Pilot().Record().TotalGearStat.FuelPart = 1;
    // Below the 20 skill points of the timed skill, so its points, title and level line come out
    // red.
    gear.Pilot().Record().CurrentSP = 5;
    CItem& engine = Put(1, kInfoEngine, 17, 100);
    // Kind 187 would lower the booster's turning angle and therefore leaves no mark on its line.
    // Kind 186 is in radians: 0.1 is shown as 5.73 degrees.
    const PARAM_FACTOR engineBlock = Enchant({{180, 10.0f}, {179, 20.0f}, {181, 30.0f}, {178, 0.5f}, {186, 0.1f}, {187, -0.1f}});
    engine.SetEnchantBlock(&engineBlock, 1);
    info.SetItemInfo(&engine, 100, 100);
    const std::vector<std::string> engineLines = {
        " \\r练习引擎\\r",
        "适用机型 :B型战机 A型战机 ",
        "等级要求 : \\rLEVEL[1]\\r",
        "属性要求 : 攻击[5] \\r燃料[3]\\r",
        "速度 : 100m/s\\e[+10m/s]\\e ~ 300m/s\\e[+20m/s]\\e",
        "推进器速度 : 500m/s\\e[+30m/s]\\e",
        "地面速度 : 200m/s",
        "推进器时间 : 3秒\\e[+0.50sec]\\e",
        "一般回转角度 : 45度\\e[+5.73度]\\e",
        "推进器回转角度 : 90度",
        "引擎旋转加速力 : 7m",
        "重量 : 30",
        "出售商店价格 : 200(SPI)",
        "交易与否 : 可以交易, 可以删除, 可以使用仓库",
    };
    EXPECT_EQ(Lines(), engineLines);

    CItem& radar = Put(2, kInfoRadar, 25, 101);
    // The first aiming range gains 5%; the -2% on the second is not shown. The detection radius
    // takes its bonus in metres and not as a share.
    const PARAM_FACTOR radarBlock = Enchant({{129, 0.05f}, {130, -0.02f}, {183, 50.0f}});
    radar.SetEnchantBlock(&radarBlock, 1);
    info.SetItemInfo(&radar, 100, 100);
    // The price is for a bundle: a fifth of 500, followed by the three pieces it stands for.
    const std::vector<std::string> radarLines = {
        " \\e练习雷达\\e",
        "适用机型 :所有机型",
        "等级要求 : LEVEL[0]",
        "重量 : 8",
        "外形 : 基本外形",
        "轻型武器瞄准距离 : 1200.5m\\e[+5.00%]\\e",
        "重型武器瞄准距离 : 2000.0m",
        "物体探测半径 : 800m\\e[+50.0m]\\e",
        "出售商店价格 : 100(SPI) / 3每个",
        "交易与否 : 可以交易, 可以删除, 可以使用仓库",
    };
    EXPECT_EQ(Lines(), radarLines);

    info.SetItemDefInfo(cache.cache->GetItemInfo(kInfoTimedSkill), 100, 100, 1, 0);
    // Milliseconds shown as seconds: 1500 and 30000. The level is the 3 at the end of the skill's
    // number 7202003, as 7201305 gives 5 elsewhere.
    const std::vector<std::string> skillLines = {
        " \\r急救\\r",
        "适用机型 :所有机型",
        "技能等级 : [3]",
        "等级要求 : \\rLEVEL[0]\\r",
        "适用道具 : 自动类",
        "SP(技能点) : \\r20\\r",
        "发动时间 : 1.50sec",
        "再发动时间 : 30.00sec",
    };
    EXPECT_EQ(Lines(), skillLines);
}

TEST_F(ItemInfoTest, CountsWeightsAndTimeLines)
{
    // Bullets weigh per started bundle; a record without a bundle size counts bundles of one.
    CItem& bullets = Put(1, kInfoBullet, 23, 100, 5);
    info.SetItemInfo(&bullets, 100, 100);
    EXPECT_TRUE(HasLine("数量 : 5"));
    // Five bullets in bundles of one make five bundles of weight 2.
    EXPECT_TRUE(HasLine("重量 : 10"));
    info.SetItemDefInfo(bullets.GetItemTemplate(), 100, 100, 1, 0);
    EXPECT_TRUE(HasLine("数量 : 0"));
    // With a count of 0 the weight is still that of one bundle.
    EXPECT_TRUE(HasLine("重量 : 2"));

    // A timed potion counts down every frame; the definition gives the count it is shown with.
    CItem& potion = Put(2, kInfoPotion, 18, 101, 3);
    // Seconds already used up: of the potion's 60, 10 used leave 50 and 25 used leave 35.
    potion.Value68 = 10.0f;
    info.SetItemInfo(&potion, 100, 100);
    EXPECT_TRUE(HasLine("剩余时间 : 50秒 "));
    EXPECT_TRUE(HasLine("数量 : 3 "));
    EXPECT_TRUE(HasLine("功能 : \\g[护盾:+100.00]"));
    potion.Value68 = 25.0f;
    // The item's value changes without the popup being set again; rendering alone has to bring the
    // line up to date.
    info.Render();
    EXPECT_TRUE(HasLine("剩余时间 : 35秒 ")) << "rewritten by the frame, shown or not";
    info.SetItemDefInfo(potion.GetItemTemplate(), 100, 100, 1, 7);
    EXPECT_TRUE(HasLine("数量 : 7 "));
    EXPECT_FALSE(HasLine("剩余时间 : 35秒 ")) << "time lines are the owned item's";
}

TEST_F(ItemInfoTest, UnitKindAndLevelLines)
{
    struct CASE
    {
        uint16_t mask;
        uint8_t minLevel, maxLevel;
        uint8_t ownLevel;
        const char* unitLine;
        const char* levelLine;
    };
    // The pilot's unit kind is 0x0001, so 0x0011 admits him and 0x0F00 does not; in that row the
    // level line is red as well, though level 10 is enough for 5. A mask of 0 restricts nothing
    // here. A highest level of 0 means no upper limit and leaves the range out; in the last row
    // level 10 is below 12.
    const CASE cases[] = {
        {0xFFFF, 5, 0, 10, "适用机型 :所有机型", "等级要求 : LEVEL[5]"},
        {0, 5, 20, 10, "适用机型 :一般", "等级要求 : LEVEL[5]~[20]"},
        {0x0011, 5, 0, 10, "适用机型 :B型战机 M型战机 ", "等级要求 : LEVEL[5]"},
        {0x0F00, 5, 0, 10, "适用机型 :\\rA型战机 ", "等级要求 : \\rLEVEL[5]\\r"},
        {0xFFFF, 12, 20, 10, "适用机型 :所有机型", "等级要求 : \\rLEVEL[12]~[20]"},
    };
    for (const CASE& c : cases)
    {
        // A copy, so that the rows do not alter the definition in the cache or one another.
        ITEM_INFO gun = *cache.cache->GetItemInfo(kInfoGun);
        gun.ReqUnitKind = c.mask;
        gun.Value72 = c.minLevel;
        gun.Value73 = c.maxLevel;
        gear.Pilot().Record().Level = c.ownLevel;
        info.SetItemDefInfo(&gun, 100, 100, 1, 0);
        EXPECT_STREQ(info.GetLine(2), c.unitLine) << std::hex << c.mask;
        EXPECT_STREQ(info.GetLine(3), c.levelLine) << std::hex << c.mask;
    }
}

TEST_F(ItemInfoTest, DescriptionKeepsSixLinesAndTheBoxStaysOnScreen)
{
    // Worked on as a copy, since the long text and the extra flag are for this test alone.
    ITEM_INFO potion = *cache.cache->GetItemInfo(kInfoPotion);
    // The wrap width is that of the first 40 bytes, narrow letters here; the wide rest takes many lines.
    const std::string longText = std::string(33, 'i') + "$" + std::string(160, 'W');
    std::strncpy(potion.Description, longText.c_str(), sizeof(potion.Description) - 1);
    potion.Flags |= ITEM_FLAG_DOLLAR_AS_BLANK;
    info.SetItemDefInfo(&potion, 1000, 760, 1, 1);
    ASSERT_EQ(info.GetDescCount(), 6) << "a long description keeps six lines";
    EXPECT_EQ(std::string(info.GetDescLine(0)).rfind("说明 : iii", 0), 0u);
    for (int j = 0; j < 6; ++j) EXPECT_EQ(std::string(info.GetDescLine(j)).find('$'), std::string::npos) << "a dollar is a blank";
    int width = 0, height = 0;
    info.GetSize(width, height);
    EXPECT_EQ(width, info.GetWidth() + 12);
    // Fourteen pixels a line, the six description lines included, and 48 for the rest: with 8
    // lines above them the box is 14 x 14 + 48 = 244 high.
    EXPECT_EQ(height, 14 * (info.GetLineCount() + 6) + 48);
    EXPECT_GT(info.GetWidth(), 0);

    // Set as an owned item near the corner, the box is pulled back inside at once.
    CItem& potionItem = Put(1, kInfoPotion, 18, 100, 1);
    info.SetItemInfo(&potionItem, 1020, 760);
    int x = 0, y = 0;
    info.GetTextPosition(x, y);
    info.GetSize(width, height);
    // The box is moved just as far as needed, so its right and lower edges lie exactly on those of
    // the 1024 x 768 screen.
    EXPECT_EQ(x + width, 1024);
    EXPECT_EQ(y + height, 768);
}
// The inventory's slots and the items other windows list reach the item family's popups; the same
// slot or item again changes nothing, and hiding what the item windows did not show is left alone.
TEST_F(ItemWindowTest, ItemToolTipsGoToTheItemFamilyOnce)
{
    Put(1, kItemGun, 0, 100);
    CItemWindow items;
    items.RebuildInventory();
    ASSERT_NE(items.GetInventorySlot(0), nullptr);
    // Made outside the store, like an item another window lists, and kept alive by this pointer
    // while the item window is given its address.
    const std::unique_ptr<CItem> listed = MakeTestItem(9, kItemArmour, 16, 99);
    // Throws away the calls recorded during the set-up, so that the list below holds those of the
    // tooltips alone.
    TakeFaceCalls();
    // Nothing has been shown yet, so this hiding must not reach the family, where it could clear
    // another window's popup.
    items.ShowItemToolTip(nullptr, 0, 0);
    items.SetTooltipItem(items.GetInventorySlot(0), 30, 40, 1);
    // The same slot at a new mouse position: the slot decides, not the coordinates, and no second
    // call is made.
    items.SetTooltipItem(items.GetInventorySlot(0), 31, 41, 1);
    items.SetTooltipItem(nullptr, 0, 0, 0);
    items.ShowItemToolTip(listed.get(), 5, 6);
    items.ShowItemToolTip(listed.get(), 7, 8);
    items.ShowItemToolTip(nullptr, 0, 0);
    items.ShowItemToolTip(nullptr, 0, 0);
    std::vector<std::string> calls = TakeFaceCallTexts();
    // Other interfaces record into the same list; erasing what does not start with the family's
    // prefix keeps the comparison to its own calls.
    calls.erase(std::remove_if(calls.begin(), calls.end(),
                               [](const std::string& call) { return call.rfind("IItemWindows::", 0) != 0; }),
                calls.end());
    // Eight requests make four calls: show and hide for the slot, then show and hide for the
    // listed item. The repeats and the hiding at the start leave no trace.
    const std::vector<std::string> expected = {
        "IItemWindows::SetItemToolTip(1, 7001000, 30, 40, 0, 1)",
        "IItemWindows::SetItemToolTip(0, 0, 0, 0, 0, 1)",
        "IItemWindows::ShowInventoryItemToolTip(1, 5, 6, 1)",
        "IItemWindows::ShowInventoryItemToolTip(0, 0, 0, 1)",
    };
    EXPECT_EQ(calls, expected);
}
} // namespace
