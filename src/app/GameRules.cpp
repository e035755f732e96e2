/*
 * Computes weapon, price, gear and display figures from item definitions, pilot stats and
 * parameter blocks. The weapon functions read parameters by number through K: a relative one has 1
 * added and multiplies the item's value, a flat one is added to it. Primary and secondary weapons
 * often read different numbers, picked by a flag or by the item's kind. The per-second figures
 * build on the minimum and maximum attack, and the rates on the weapon time and shot count. The
 * code keeps no state of its own, though the model scale consults the global item cache and the
 * random helpers draw from std::rand.
 */
#include "app/GameRules.h"

#include "app/GameRuleTables.h"
#include "app/ItemKind.h"
#include "app/ParamFactor.h"
#include "data/InfoCache.h"
#include "platform/D3DTypes.h"
#include "platform/Types.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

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
    // There is no upper bound here, unlike IsSecondaryKind: kind 20 reads highKind too.
    return K(block, item.Kind > 7 ? highKind : lowKind);
}

int32_t TruncToInt32(double value)
{
    // NaN would pass through std::clamp unchanged, and converting it to an integer is undefined,
    // so it is turned into 0 first. Infinities end at the int32 limits.
    if (std::isnan(value)) return 0;
    return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

// Gear-type results by nibble B, M, A, I, then for a mask with none of them.
int32_t ByGearNibble(uint16_t unitKind, const int32_t (&values)[5])
{
    constexpr uint16_t kNibbles[] = {0x000F, 0x00F0, 0x0F00, 0xF000};
    // The lowest nibble with a bit set wins: 0x0110 gives values[1], not values[2].
    for (int i = 0; i < 4; ++i)
        if (unitKind & kNibbles[i]) return values[i];
    return values[4];
}

float AttackPerSecond(const ITEM_INFO& item, const PARAM_FACTOR& block, bool primary, float attack)
{
    // The attack of one whole volley, divided by the reattack time in thousandths. With no
    // parameters, attack 10, MultiNum 1, ShotNum 2 and ReattackTime 500 give 20 / 0.5 = 40. When
    // the divisor is not positive the volley's total is returned undivided.
    float value =
        attack * (item.MultiNum + K(block, primary, 45, 70)) * (item.ShotNum + K(block, primary, 44, 69));
    float divisor = 0.001f * (K(block, primary, 31, 32) + 1) * item.ReattackTime;
    return divisor > 0 ? value / divisor : value;
}

float BaseAttackPerSecond(const ITEM_INFO& item, float ability)
{
    // The cast comes first so that the whole product is worked out in float.
    float value = static_cast<float>(item.MultiNum) * item.ShotNum * ability;
    float divisor = 0.001f * item.ReattackTime;
    return divisor > 0 ? value / divisor : value;
}

} // namespace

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

bool IsInRange(const INT_RANGE& range, int32_t value)
{
    // A zero limit leaves that end open: Min 10 with Max 0 accepts 10 and above, and Min 0 lets
    // negative values through as well.
    if (range.Min != 0 && value < range.Min) return false;
    return range.Max == 0 || range.Max >= value;
}

bool IsFlagAllowed(uint16_t mask, uint16_t value)
{
    // An empty mask is no restriction; otherwise one shared bit is enough.
    return mask == 0 || (mask & value) != 0;
}

bool IsItemKindInClass(char classLetter, int kind)
{
    // '(' accepts every kind. The letter's character code is also compared with the kind as a
    // number, so a code of 5 stands for kind 5 alone; the symbols below stand for ranges.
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

bool IsInfluenceMatch(uint16_t a, uint16_t b, int mode)
{
    // Mode 0 needs a shared bit. Mode 1 also accepts a pair in which either side has bit 0 set,
    // and other modes accept any pair.
    if (mode == 0) return (a & b) != 0;
    if (mode == 1) return (a & b) != 0 || (a & 1) != 0 || (b & 1) != 0;
    return true;
}

float CalcItemWeight(const ITEM_INFO& item, int32_t count, float bonus)
{
    if (!IsCountableItemKind(item.Kind)) return (bonus + 1) * item.Weight;
    // A definition without a piece size counts every piece as a unit rather than dividing by zero.
    float pieces = item.PiecesPerUnit ? item.PiecesPerUnit : 1;
    // Weight belongs to a full unit, so 50 pieces at 100 a unit and weight 2 weigh 1 without a
    // bonus. The division keeps its fraction because pieces is a float.
    return (bonus + 1) * item.Weight * (count / pieces);
}

float CalcMinAttack(const GEAR_STAT& pilot, const ITEM_INFO& item, const PARAM_FACTOR& block, bool primary)
{
    // Both factors are relative and multiply each other: a stat of 0.2 and a parameter of 0.1 turn
    // an AbilityMin of 100 into 1.2 * 1.1 * 100 = 132.
    return static_cast<float>((GetStatColumn1(pilot.AttackPart) + 1) *
                              ((K(block, primary, 18, 19) + 1) * item.AbilityMin));
}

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

float CalcShotsPerFire(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    // Parameters are added before multiplying, so each extra shot counts once per MultiNum:
    // MultiNum 2, ShotNum 3 and a kind 44 value of 1 give 2 * 4 = 8.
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

uint32_t CalcWeaponTime(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    // A relative factor on the reattack time: 500 with a parameter of -0.5 gives 250. The product
    // is limited to the int32 range before it becomes unsigned.
    float factor = K(block, IsSecondaryKind(item.Kind) ? 32 : 31) + 1;
    return static_cast<uint32_t>(TruncToInt32(static_cast<double>(item.ReattackTime) * factor));
}

float CalcRatePerDivisor(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    float seconds = CalcWeaponTime(item, block) * 0.001f;
    // A secondary weapon's time is returned whole; for other kinds it is shared among the shots,
    // so 600 with three shots gives 0.6 / 3 = 0.2.
    return IsSecondaryKind(item.Kind) ? seconds : seconds / CalcShotsPerFire(item, block);
}

float CalcRateBySecondMultiplier(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    float seconds = CalcWeaponTime(item, block) * 0.001f;
    // Divides by the shot number alone, for secondary kinds as well; MultiNum plays no part here.
    return seconds / (item.ShotNum + K(block, IsSecondaryKind(item.Kind) ? 69 : 44));
}

float CalcRangeBonus(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    return item.MultiNum + K(block, 70);
}

float CalcRangeTriple(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    return 3 * CalcRangeBonus(item, block);
}

float CalcWeaponRate(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    return (KAbove7(item, block, 48, 49) + 1) * item.Time * 0.001f;
}

float CalcStartupSeconds(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    // The parameter is a flat amount in the same thousandths as StartupTime and is added before
    // scaling: 1500 with -500 gives 1.0.
    return (KAbove7(item, block, 46, 47) + item.StartupTime) * 0.001f;
}

int32_t CalcByteParamSum(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    // The parameter loses its fraction before the addition, so 1.9 adds 1.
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

uint16_t CalcMineValue(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    // The sum is cut back to 16 bits, so it wraps past 65535.
    return static_cast<uint16_t>(item.MineValue + static_cast<uint16_t>(GetDesParamValue(block, 91)));
}

float CalcParamScaledA(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    return (K(block, 129) + 1) * item.AbilityMin;
}

float CalcParamScaledB(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    // The flat parameter is added after the scaling and is not enlarged by it.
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

float CalcWeaponSpeed(const ITEM_INFO& item, const PARAM_FACTOR& block)
{
    // Only kinds 8 to 15 are scaled; the others keep the item's plain value.
    if (IsSecondaryKind(item.Kind)) return (K(block, 176) + 1) * item.SecondaryValue;
    return item.SecondaryValue;
}

int64_t CalcSellPrice(const ITEM_INFO& item)
{
    // A fifth of the price with the fraction dropped: 99 sells for 19.
    return static_cast<int64_t>(item.Price * 0.2);
}

float CalcStatTableValue(const GEAR_STAT& pilot, const PARAM_FACTOR& block, bool primary)
{
    return static_cast<float>(GetStatColumn4(pilot.DefensePart) * 255 + K(block, primary, 22, 23));
}

float CalcStatTableValue2(const GEAR_STAT& pilot, const PARAM_FACTOR& block, bool primary)
{
    return static_cast<float>(GetStatColumn6(pilot.DodgePart) * 255 + K(block, primary, 24, 25));
}

float CalcStatColumn2Sum(const GEAR_STAT& pilot, const PARAM_FACTOR& block, bool primary, int stat)
{
    return static_cast<float>(GetStatColumn2(stat) + K(block, primary, 20, 21) + pilot.DefensePart);
}

int32_t CalcFuelSeconds(const GEAR_STAT& pilot)
{
    // The cap continues the line without a jump: 0 gives 300, 300 gives 18300, and every higher
    // value stays at 18300.
    return pilot.FuelPart < 301 ? pilot.FuelPart * 60 + 300 : 18300;
}

double CalcPercent(int64_t value, double percent)
{
    return static_cast<double>(value) * percent * 0.01;
}

bool CalcCountCost(int64_t& costOut, int32_t& countOut, int kind, int32_t value, const ITEM_INFO& item)
{
    // Nothing to pay for is a success, but costOut is left untouched, so the caller must set it
    // beforehand. An unknown kind returns false with countOut already set to the value.
    if (value <= 0)
    {
        countOut = 0;
        return true;
    }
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
        // Only whole units are sold, so the count is rounded up: 250 pieces at 100 a unit become 3
        // units, countOut 300 and a cost of three prices.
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

int GetGearTypeIndex(uint16_t unitKind)
{
    return ByGearNibble(unitKind, {0, 1, 2, 3, 0});
}

int32_t GetGearBodyEffect(uint16_t unitKind)
{
    return ByGearNibble(unitKind, {1100074, 1100076, 1100077, 1100075, 0});
}

int32_t GetGearNumberA(uint16_t unitKind)
{
    return ByGearNibble(unitKind, {7001230, 7002580, 7002590, 7002570, 0});
}

int32_t GetGearNumberB(uint16_t unitKind)
{
    return ByGearNibble(unitKind, {6351600, 6357000, 6353100, 6350500, 0});
}

int32_t GetGearNumberC(uint16_t unitKind)
{
    return ByGearNibble(unitKind, {6332800, 6336000, 6333400, 6332400, 0});
}

int32_t GetGearNumberD(uint16_t unitKind)
{
    return (unitKind & 0x0F00) ? 7000050 : 7001950;
}

int32_t GetGearKindValue(uint16_t unitKind)
{
    // The whole mask must equal a case: 0x0002 or a combination such as 0x0011 gives 0, where
    // ByGearNibble would still choose a nibble.
    switch (unitKind)
    {
    case 0x0001:
        return 1;
    case 0x0010:
        return 11;
    case 0x0100:
        return 21;
    case 0x1000:
        return 31;
    default:
        return 0;
    }
}

int32_t GetUnitObjectNumber(int degree, int32_t fixedModel, uint16_t unitKind, bool cityMode)
{
    if (cityMode)
    {
        // Unit kinds 0 to 5 and 100 to 105 have numbers of their own, so 102 gives 20010200.
        // Others fall back to the first number of their group, split at 100.
        if (unitKind <= 5 || (unitKind >= 100 && unitKind <= 105)) return 20000000 + unitKind * 100;
        return unitKind < 100 ? 20000000 : 20010000;
    }
    // Degrees below 2 count as 2, which makes d 60. A fixed model takes precedence over the unit
    // kind: 8050400 becomes 12000000 + 50400 = 12050400, while unit kind 0x0010 gives (11 +
    // 120000) * 100 = 12001100. The products are worked out in 64 bits before they are narrowed.
    int64_t d = int64_t(std::max(degree, 2)) * 5 + 50;
    if (fixedModel != 0) return static_cast<int32_t>(d * 200000 + fixedModel - 8000000);
    if (unitKind != 0) return static_cast<int32_t>((GetGearKindValue(unitKind) + d * 2000) * 100);
    return 0;
}

float GetPilotModelHeight(int32_t model)
{
    struct Height
    {
        int32_t model;
        float height;
    };
    static constexpr Height kHeights[] = {
        {20000000, 16.89f},  {20000100, 16.95f},  {20000500, 16.95f},  {20010200, 16.95f},
        {20000200, 16.215f}, {20000300, 16.5f},   {20000400, 16.92f},  {20010000, 16.77f},
        {20010100, 16.77f},  {20010300, 17.175f}, {20010400, 17.025f}, {20010500, 17.25f},
    };
    for (const Height& h : kHeights)
        if (h.model == model) return h.height;
    return 0;
}

float GetPilotMoveSpeed()
{
    return 42.0f;
}

float GetUnitModelScale(int32_t number, bool altMode)
{
    // The table is keyed by image number, so a known item is translated first; without a cache or
    // an entry the number is looked up as it came.
    if (g_pInfoCache)
        if (const ITEM_INFO* item = g_pInfoCache->GetItemInfo(number))
            number = static_cast<int32_t>(item->ImageNum);
    struct Scale
    {
        int32_t number;
        float normal;
        float alt;
    };
    static constexpr Scale kScales[] = {
        {8050400, 15, 15}, {8290600, 10.85f, 10.85f}, {8290800, 17, 8.5f}, {8291600, 10.85f, 10.85f},
        {8291800, 21, 14}, {8292600, 13, 13},         {8292800, 19, 16},   {8293600, 10.85f, 10.85f},
        {8293800, 22, 13}, {8410100, 35, 12},         {8412100, 35, 12},
    };
    for (const Scale& s : kScales)
        if (s.number == number) return altMode ? s.alt : s.normal;
    return 7.087f;
}

// Returns which axes were swapped: bit 1 for left and right, bit 2 for top and bottom, so 3 means
// both.
int NormalizeRect(RECT& rect)
{
    int swapped = 0;
    if (rect.right < rect.left)
    {
        std::swap(rect.left, rect.right);
        swapped |= 1;
    }
    if (rect.bottom < rect.top)
    {
        std::swap(rect.top, rect.bottom);
        swapped |= 2;
    }
    return swapped;
}

int GetButtonIndexForType(int type)
{
    // Types 2 to 9 map to 1 to 8; all others share 0.
    return type >= 2 && type <= 9 ? type - 1 : 0;
}

int GetTableIndex(bool flag, int n)
{
    return flag ? n + 101 : n + 61;
}

int GetTableIndex2(bool flag, int n)
{
    return flag ? n + 151 : n + 101;
}

int CapPlus30(int n, bool flag)
{
    // With the flag the result never exceeds 300: 290 gives 300, and an n already above 300 is
    // brought down to it.
    return flag ? std::min(n + 30, 300) : n;
}

float RandomBetween(float a, float b)
{
    if (a == b) return a;
    float low = std::min(a, b);
    // Only whole units of the distance count, in steps of 0.01: 1 to 3.5 gives 200 steps and
    // results from 1.00 to 2.99. Bounds less than 1 apart give the lower one, which also keeps the
    // remainder below from dividing by zero.
    int64_t steps = static_cast<int64_t>(std::trunc(std::abs(a - b))) * 100;
    if (steps <= 0) return low;
    return low + static_cast<float>(std::rand() % steps) * 0.01f;
}

void RandomPointNear(D3DVECTOR& out, const D3DVECTOR& point, int n)
{
    n = std::max(n, 10);
    auto offset = [n]
    {
        // std::rand guarantees only 15 bits, so three draws build a 31-bit number. It stays
        // non-negative, so the remainder runs from 0 to 2n and the offset from -n to n; the
        // smallest n, 10, gives -10 to 10.
        int32_t random = ((std::rand() & 0x7FFF) << 16) | ((std::rand() & 0xFF) << 8) | (std::rand() & 0xFF);
        return static_cast<float>(random % (2 * n + 1) - n);
    };
    out = point;
    out.x += offset();
    out.z += offset();
}

uint32_t CalcFadeAlpha(float time, int mode, float period, float hold)
{
    float opacity = 1;
    // Without a positive period there is nothing to divide by, and the result stays fully opaque.
    if (period > 0) switch (mode)
        {
        case 0:
        {
            float half = period / 2;
            // This mode repeats, rising and falling once a period: period 2 at time 0.5 gives
            // opacity 0.5 and alpha 127. Negative times are held at 0 because fmod would keep
            // their sign.
            float phase = std::fmod(std::max(time, 0.0f), period);
            opacity = phase < half ? phase / half : (period - phase) / half;
            break;
        }
        case 1:
        {
            // What the hold leaves of the period is split into two equal ramps: period 4 and hold
            // 2 rise until 1, stay full until 3 and fade out by 4. A hold that fills the period
            // leaves no ramp to divide by, so it switches off at the end.
            float ramp = (period - hold) / 2;
            if (ramp <= 0)
                opacity = time < period ? 1 : 0;
            else if (time < ramp)
                opacity = time / ramp;
            else if (time < ramp + hold)
                opacity = 1;
            else
                opacity = (period - time) / ramp;
            break;
        }
        case 2:
            opacity = time / period;
            break;
        case 3:
            opacity = 1 - time / period;
            break;
        default:
            break;
        }
    // The clamp takes care of times outside the period, where the modes that do not repeat go
    // below 0 or above 1.
    uint32_t alpha = static_cast<uint32_t>(std::clamp(opacity, 0.0f, 1.0f) * 255);
    return (alpha << 24) | 0xFFFFFF;
}

double TruncateDecimals(double x, int places)
{
    char text[512];
    // Cutting the text avoids binary rounding in the cut: 2.349 with two places becomes 2.34. The
    // %f format has already rounded to six decimals, so asking for more places changes nothing.
    std::snprintf(text, sizeof(text), "%f", x);
    if (char* point = std::strchr(text, '.'))
    {
        int keep = std::clamp(places, 0, static_cast<int>(std::strlen(point + 1)));
        point[keep + 1] = '\0';
    }
    return std::atof(text);
}

double RoundToHundredths(double x)
{
    char text[512];
    std::snprintf(text, sizeof(text), "%.2f", x);
    return std::atof(text);
}

int32_t CalcLogScale(int level)
{
    // Level 50 gives 0 and level 100 gives 693. Level 0 gives minus infinity, which ends at the
    // int32 minimum, and a negative level gives NaN and so 0.
    return TruncToInt32(1000.0 * std::log(level * 0.02));
}
