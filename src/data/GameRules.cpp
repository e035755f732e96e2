/*
 * Computes attack, timing, weight, price and stat values from an item definition, a parameter
 * block and a pilot's stats, and tests item requirements. Parameters are fetched by kind number
 * through K and either added to a base value or used as a fraction on top of 1. Larger formulas
 * build on smaller ones: attack per second starts from the minimum or maximum attack, and the
 * rates start from CalcWeaponTime. The pilot formulas that read stat columns need the tables of
 * GameRuleTables.cpp loaded first. No state is kept between calls.
 */
#include "data/GameRules.h"

#include "data/GameRuleTables.h"
#include "data/InfoRecords.h"
#include "data/ItemKind.h"
#include "data/ParamFactor.h"
#include "data/RuleHelpers.h"

#include <algorithm>
#include <cmath>

namespace
{

float K(const PARAM_FACTOR& block, int kind)
{
    return static_cast<float>(GetDesParamValue(block, kind));
}

// Kind for primary weapons, or for secondary ones.
float K(const PARAM_FACTOR& block, bool primary, int primaryKind, int secondaryKind)
{
    return K(block, primary ? primaryKind : secondaryKind);
}

bool IsSecondaryKind(int kind)
{
    return kind >= 8 && kind <= 15;
}

// Kinds above 7 read the second kind of a pair.
float KAbove7(const ITEM_INFO& item, const PARAM_FACTOR& block, int lowKind, int highKind)
{
    return K(block, item.Kind > 7 ? highKind : lowKind);
}

// Attack times the projectiles of one firing, divided by the re-attack time in seconds. With
// attack 100, MultiNum 1, ShotNum 2, ReattackTime 500 and all parameters 0 this is 200 / 0.5 =
// 400.
float AttackPerSecond(const ITEM_INFO& item, const PARAM_FACTOR& block, bool primary, float attack)
{
    float value =
        attack * (item.MultiNum + K(block, primary, 45, 70)) * (item.ShotNum + K(block, primary, 44, 69));
    // A re-attack time of 0, or a time parameter of -1, makes the divisor 0; the undivided value
    // is returned then.
    float divisor = 0.001f * (K(block, primary, 31, 32) + 1) * item.ReattackTime;
    return divisor > 0 ? value / divisor : value;
}

// The same calculation from the item alone, with no pilot or block.
float BaseAttackPerSecond(const ITEM_INFO& item, float ability)
{
    float value = static_cast<float>(item.MultiNum) * item.ShotNum * ability;
    float divisor = 0.001f * item.ReattackTime;
    return divisor > 0 ? value / divisor : value;
}

} // namespace

// Decides whether CalcItemWeight looks at the count. The kinds are not one run: 22, 25, 26 and 29
// to 32 are left out.
bool IsCountableItemKind(int kind)
{
    switch (kind)
    {
    case 18:
    case 19:
    case 20:
    case 21:
    case 23:
    case 24:
    case 27:
    case 28:
    case 33:
    case 34:
        return true;
    default:
        return false;
    }
}

// A bound of 0 means no limit on that side, so {10, 0} accepts 10 and above and {0, 0} accepts
// everything.
bool IsInRange(const INT_RANGE& range, int32_t value)
{
    if (range.Min != 0 && value < range.Min) return false;
    return range.Max == 0 || range.Max >= value;
}

// An empty mask restricts nothing; otherwise one shared bit is enough.
bool IsFlagAllowed(uint16_t mask, uint16_t value)
{
    return mask == 0 || (mask & value) != 0;
}

// The letter is either a group or, by its character code, a single kind: code 5 matches kind 5.
// '(' accepts every kind. '/' covers 8 to 15, which '0' and '1' split at 12.
bool IsItemKindInClass(char classLetter, int kind)
{
    if (classLetter == '(' || classLetter == kind) return true;
    switch (classLetter)
    {
    case '+':
        return kind <= 15;
    case ',':
    case '-':
        return kind < 8;
    case '/':
        return kind >= 8 && kind <= 15;
    case '0':
        return kind >= 8 && kind <= 11;
    case '1':
        return kind >= 12 && kind <= 15;
    default:
        return false;
    }
}

// Mode 0 needs a shared bit, mode 1 also accepts when either side carries bit 1, and any other
// mode accepts all pairs.
bool IsInfluenceMatch(uint16_t a, uint16_t b, int mode)
{
    if (mode == 0) return (a & b) != 0;
    if (mode == 1) return (a & b) != 0 || (a & 1) != 0 || (b & 1) != 0;
    return true;
}

// A stack weighs by its share of a unit: Weight 2, 100 pieces per unit and a count of 50 give 1
// without a bonus. For other kinds the count is ignored.
float CalcItemWeight(const ITEM_INFO& item, int32_t count, float bonus)
{
    if (!IsCountableItemKind(item.Kind)) return (bonus + 1) * item.Weight;
    // A definition without a piece size counts every piece as a unit rather than dividing by zero.
    float pieces = item.PiecesPerUnit ? item.PiecesPerUnit : 1;
    return (bonus + 1) * item.Weight * (count / pieces);
}

// The pilot's share and the block's share multiply: a column value of 0.5, a parameter of 0.25 and
// AbilityMin 100 give 1.5 x 125 = 187.5.
float CalcMinAttack(const GEAR_STAT& pilot, const ITEM_INFO& item, const PARAM_FACTOR& block, bool primary)
{
    return static_cast<float>((GetStatColumn1(pilot.AttackPart) + 1) *
                              ((K(block, primary, 18, 19) + 1) * item.AbilityMin));
}

// Reads kinds 71 and 72 instead of 18 and 19, so a block can raise the two ends of the attack
// separately.
float CalcMaxAttack(const GEAR_STAT& pilot, const ITEM_INFO& item, const PARAM_FACTOR& block, bool primary)
{
    return static_cast<float>((GetStatColumn1(pilot.AttackPart) + 1) *
                              ((K(block, primary, 71, 72) + 1) * item.AbilityMax));
}

float CalcMinAttackPerSecond(const GEAR_STAT& pilot, const ITEM_INFO& item, const PARAM_FACTOR& block,
                             bool primary)
{
    return AttackPerSecond(item, block, primary, CalcMinAttack(pilot, item, block, primary));
}

float CalcMaxAttackPerSecond(const GEAR_STAT& pilot, const ITEM_INFO& item, const PARAM_FACTOR& block,
                             bool primary)
{
    return AttackPerSecond(item, block, primary, CalcMaxAttack(pilot, item, block, primary));
}

float CalcBaseMinAttackPerSecond(const ITEM_INFO& item)
{
    return BaseAttackPerSecond(item, item.AbilityMin);
}

float CalcBaseMaxAttackPerSecond(const ITEM_INFO& item)
{
    return BaseAttackPerSecond(item, item.AbilityMax);
}

// Always reads the primary kinds 44 and 45, whatever the item's kind; CalcRatePerDivisor therefore
// calls it only for items that are not secondary.
float CalcShotsPerFire(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    return (item.MultiNum + K(block, 45)) * (item.ShotNum + K(block, 44));
}

float AddPrimaryWeaponParam(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    return item.ShotNum + K(block, 44);
}

float AddSecondaryWeaponParam(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    return item.ShotNum + K(block, 69);
}

// A parameter of -0.25 turns 1000 ms into 750. Going through int32 avoids converting a negative
// float straight to unsigned, which C++ leaves undefined.
uint32_t CalcWeaponTime(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    float factor = K(block, IsSecondaryKind(item.Kind) ? 32 : 31) + 1;
    return static_cast<uint32_t>(TruncToInt32(static_cast<float>(item.ReattackTime) * factor));
}

// Seconds per projectile for primary weapons, 1000 ms with 4 shots giving 0.25, but seconds per
// firing for secondary ones.
float CalcRatePerDivisor(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    float seconds = CalcWeaponTime(item, block) * 0.001f;
    return IsSecondaryKind(item.Kind) ? seconds : seconds / CalcShotsPerFire(item, block);
}

// Divides by the shot count alone, for both sides; MultiNum does not enter here.
float CalcRateBySecondMultiplier(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    float seconds = CalcWeaponTime(item, block) * 0.001f;
    return seconds / (item.ShotNum + K(block, IsSecondaryKind(item.Kind) ? 69 : 44));
}

// This is the MultiNum sum that AttackPerSecond uses for the secondary side, not a distance.
float CalcRangeBonus(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    return item.MultiNum + K(block, 70);
}

float CalcRangeTriple(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    return 3 * CalcRangeBonus(item, block);
}

// The parameter scales the time before it becomes seconds: 2000 with 0.5 gives 3. KAbove7 has no
// upper limit, so kinds 16 and up read 49 too, unlike a choice made by IsSecondaryKind.
float CalcWeaponRate(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    return (KAbove7(item, block, 48, 49) + 1) * item.Time * 0.001f;
}

// Here the parameter is added in milliseconds, not used as a factor: 1500 with -500 gives 1
// second.
float CalcStartupSeconds(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    return (KAbove7(item, block, 46, 47) + item.StartupTime) * 0.001f;
}

// The parameter loses its fraction before the sum, so 1.9 adds 1.
int32_t CalcByteParamSum(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    return item.MultiTarget + static_cast<int32_t>(GetDesParamValue(block, 39));
}

float CalcEffectiveAngle(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    return item.Angle + KAbove7(item, block, 37, 38);
}

float CalcWeaponRange(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    return item.Radius + KAbove7(item, block, 40, 67);
}

// The sum is kept to 16 bits and wraps: 65530 plus 10 gives 4.
uint16_t CalcMineValue(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    return static_cast<uint16_t>(item.MineValue + static_cast<uint16_t>(GetDesParamValue(block, 91)));
}

float CalcParamScaledA(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    return (K(block, 129) + 1) * item.AbilityMin;
}

// Scales first and adds the flat parameter afterwards, unscaled: Angle 20 with 0.5 and 5 gives 35.
float CalcParamScaledB(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    return (K(block, 155) + 1) * item.Angle + K(block, 186);
}

float CalcParamScaledC(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    return (K(block, 130) + 1) * item.AbilityMax;
}

float CalcParamScaledD(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    return (K(block, 154) + 1) * item.RotationAccel;
}

float CalcParamScaledE(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    return (K(block, 156) + 1) * item.BoosterAngle + K(block, 187);
}

// Parameter 176 applies to kinds 8 to 15 only; other items return the stored value.
float CalcWeaponSpeed(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    if (IsSecondaryKind(item.Kind)) return (K(block, 176) + 1) * item.SecondaryValue;
    return item.SecondaryValue;
}

// A fifth of the price with the fraction dropped: 99 sells for 19.
int64_t CalcSellPrice(const ITEM_INFO& item)
{
    return static_cast<int64_t>(item.Price * 0.2);
}

// The column is a fraction brought to 255 units, while the parameter is already in them: 0.2 with
// 4 gives 55.
float CalcStatTableValue(const GEAR_STAT& pilot, const PARAM_FACTOR& block, bool primary)
{
    return static_cast<float>(GetStatColumn4(pilot.DefensePart) * 255 + K(block, primary, 22, 23));
}

float CalcStatTableValue2(const GEAR_STAT& pilot, const PARAM_FACTOR& block, bool primary)
{
    return static_cast<float>(GetStatColumn6(pilot.DodgePart) * 255 + K(block, primary, 24, 25));
}

// The column is chosen by the stat argument; DefensePart is added as plain points, not looked up.
float CalcStatColumn2Sum(const GEAR_STAT& pilot, const PARAM_FACTOR& block, bool primary, int stat)
{
    return static_cast<float>(GetStatColumn2(stat) + K(block, primary, 20, 21) + pilot.DefensePart);
}

float CalcHitRate(const ITEM_INFO& item, const PARAM_FACTOR& block, bool primary, int attackStat)
{
    return static_cast<float>(GetStatColumn2(attackStat) + K(block, primary, 20, 21) + item.HitRate);
}

// The cap joins without a jump, since 300 x 60 + 300 is already 18300.
int32_t CalcFuelSeconds(const GEAR_STAT& pilot)
{
    return pilot.FuelPart < 301 ? pilot.FuelPart * 60 + 300 : 18300;
}

int64_t CalcPercent(int64_t value, float percent)
{
    // The hundredth is the float one, a little below 0.01, and the product is kept wider than a float
    // before the cut: 10 % of 100 gives 9, as the server takes its tax.
    constexpr double kHundredth = 0.01f;
    return static_cast<int64_t>(static_cast<double>(value) * percent * kHundredth);
}

bool CalcCountCost(int64_t& costOut, int32_t& countOut, int kind, int32_t value, const ITEM_INFO& item)
{
    // Nothing to buy is a success, but costOut keeps the caller's value, so it has to be set
    // beforehand.
    if (value <= 0)
    {
        countOut = 0;
        return true;
    }
    // Set before the kind is checked, so the count is written even when the result is false.
    countOut = value;
    switch (kind)
    {
    case 13:
        costOut = int64_t(value) * 5;
        return true;
    case 14:
        costOut = int64_t(value) * 200;
        return true;
    case 15:
        costOut = value;
        return true;
    case 77:
    case 78:
    {
        int64_t pieces = item.PiecesPerUnit ? item.PiecesPerUnit : 1;
        // Rounds up to whole units, so the count can exceed the request: 150 pieces at 100 per
        // unit and Price 30 become 2 units, 200 pieces, cost 60.
        int64_t units = (value + pieces - 1) / pieces;
        countOut = static_cast<int32_t>(units * pieces);
        costOut = units * item.Price;
        return true;
    }
    case 89:
        costOut = int64_t(value) * 3;
        return true;
    default:
        return false;
    }
}

float CalcCargoCapacity(const CHARACTER_INFO& character)
{
    // The same table as the fuel time, on the stats with the equipment.
    return static_cast<float>(CalcFuelSeconds(character.TotalGearStat));
}
