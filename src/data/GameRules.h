#pragma once
// Game-rule formulas: item definitions, parameter blocks and the pilot's stats turned into the
// values the game uses (attack, re-attack time, ranges, weights, prices, fuel time), and the
// requirement tests. Free functions without state.

#include "net/CharacterInfo.h"

#include <cstdint>

struct ITEM_INFO;
struct PARAM_FACTOR;

// A (minimum, maximum) requirement.
struct INT_RANGE
{
    int32_t Min;
    int32_t Max;
};

// Countable kinds are stacks counted in pieces.
bool IsCountableItemKind(int kind);

bool IsInRange(const INT_RANGE& range, int32_t value);
bool IsFlagAllowed(uint16_t mask, uint16_t value);
bool IsItemKindInClass(char classLetter, int kind);
bool IsInfluenceMatch(uint16_t a, uint16_t b, int mode);

float CalcItemWeight(const ITEM_INFO& item, int32_t count, float bonus);
float CalcMinAttack(const GEAR_STAT& pilot, const ITEM_INFO& item, const PARAM_FACTOR& block, bool primary);
float CalcMaxAttack(const GEAR_STAT& pilot, const ITEM_INFO& item, const PARAM_FACTOR& block, bool primary);
float CalcMinAttackPerSecond(const GEAR_STAT& pilot, const ITEM_INFO& item, const PARAM_FACTOR& block,
                             bool primary);
float CalcMaxAttackPerSecond(const GEAR_STAT& pilot, const ITEM_INFO& item, const PARAM_FACTOR& block,
                             bool primary);
float CalcBaseMinAttackPerSecond(const ITEM_INFO& item);
float CalcBaseMaxAttackPerSecond(const ITEM_INFO& item);
float CalcShotsPerFire(const ITEM_INFO& item, const PARAM_FACTOR& block);
float AddPrimaryWeaponParam(const ITEM_INFO& item, const PARAM_FACTOR& block);
float AddSecondaryWeaponParam(const ITEM_INFO& item, const PARAM_FACTOR& block);
uint32_t CalcWeaponTime(const ITEM_INFO& item, const PARAM_FACTOR& block); // ms
float CalcRatePerDivisor(const ITEM_INFO& item, const PARAM_FACTOR& block);
float CalcRateBySecondMultiplier(const ITEM_INFO& item, const PARAM_FACTOR& block);
float CalcRangeBonus(const ITEM_INFO& item, const PARAM_FACTOR& block);
float CalcRangeTriple(const ITEM_INFO& item, const PARAM_FACTOR& block);
float CalcWeaponRate(const ITEM_INFO& item, const PARAM_FACTOR& block);
float CalcStartupSeconds(const ITEM_INFO& item, const PARAM_FACTOR& block);
int32_t CalcByteParamSum(const ITEM_INFO& item, const PARAM_FACTOR& block);
float CalcEffectiveAngle(const ITEM_INFO& item, const PARAM_FACTOR& block);
float CalcWeaponRange(const ITEM_INFO& item, const PARAM_FACTOR& block);
uint16_t CalcMineValue(const ITEM_INFO& item, const PARAM_FACTOR& block);
float CalcParamScaledA(const ITEM_INFO& item, const PARAM_FACTOR& block);
float CalcParamScaledB(const ITEM_INFO& item, const PARAM_FACTOR& block);
float CalcParamScaledC(const ITEM_INFO& item, const PARAM_FACTOR& block);
float CalcParamScaledD(const ITEM_INFO& item, const PARAM_FACTOR& block);
float CalcParamScaledE(const ITEM_INFO& item, const PARAM_FACTOR& block);
float CalcWeaponSpeed(const ITEM_INFO& item, const PARAM_FACTOR& block);
int64_t CalcSellPrice(const ITEM_INFO& item);
float CalcStatTableValue(const GEAR_STAT& pilot, const PARAM_FACTOR& block, bool primary);
float CalcStatTableValue2(const GEAR_STAT& pilot, const PARAM_FACTOR& block, bool primary);
float CalcStatColumn2Sum(const GEAR_STAT& pilot, const PARAM_FACTOR& block, bool primary, int stat);
// A weapon's hit rate in 1/255 units: the stat table's hit value of the attack stat, the block's hit
// bonus of the side (kind 20, or 21 for secondary) and the weapon's own hit value.
float CalcHitRate(const ITEM_INFO& item, const PARAM_FACTOR& block, bool primary, int attackStat);
int32_t CalcFuelSeconds(const GEAR_STAT& pilot);
// The cargo a pilot may carry: 60 per point of its total fuel stat plus 300, at most 18300.
float CalcCargoCapacity(const CHARACTER_INFO& character);
// value x percent %, truncated toward zero.
int64_t CalcPercent(int64_t value, float percent);
// Cost and count of buying value of a kind; false (cost untouched) for a kind without a price rule.
bool CalcCountCost(int64_t& costOut, int32_t& countOut, int kind, int32_t value, const ITEM_INFO& item);
