/*
 * Keeps item and craft bonuses in a raw byte block, where a numbered kind stands for a typed slot
 * at a fixed offset. Tables built at compile time translate kinds to slots for single additions
 * and reads, and list the slots in order for sums of whole blocks. Two kinds bypass the block and
 * set flags in a state bound from outside, which must be bound before they have an effect. The
 * finished block is finally applied to an item's fields, which changes the item in place.
 */
#include "data/ParamFactor.h"

#include "data/InfoRecords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace
{

enum class SlotType : uint8_t
{
    Float,
    Int32,
    Int16,
    UInt16,
};

// AddToSlot tests only ReadOnly and FloatSum. WriteOnly takes effect through the entry's
// readOffset of -1, so a new entry of that sort needs both.
enum SlotAccess : uint8_t
{
    ReadWrite,
    ReadOnly,  // kinds 1 to 6: read by the item application, never written by a kind
    WriteOnly, // reading gives 0
    FloatSum,  // integer slot that becomes the truncation of (slot + value)
};

struct KindSlot
{
    int16_t offset = -1; // -1: the kind has no slot
    // Separate from offset because the two may differ: kind 30 adds at 112 but reads 116. With -1
    // the kind reads as 0.
    int16_t readOffset = -1;
    SlotType type = SlotType::Float;
    SlotAccess access = ReadWrite;
};

struct KindEntry
{
    uint8_t kind;
    int16_t offset;
    SlotType type;
    SlotAccess access;
    int16_t readOffset;
};

constexpr SlotType F = SlotType::Float;
constexpr SlotType I32 = SlotType::Int32;
constexpr SlotType I16 = SlotType::Int16;

// Several kinds may share a slot, and their values then add up: 26 and 64 both go to offset 100,
// 39 and 66 to 144. The order of rows does not matter, but each kind may appear only once, since a
// later row would replace the earlier one.
constexpr KindEntry kKindEntries[] = {
    {1, 0, F, ReadOnly, 0},
    {2, 4, F, ReadOnly, 4},
    {3, 8, F, ReadOnly, 8},
    {4, 12, F, ReadOnly, 12},
    {5, 16, F, ReadOnly, 16},
    {6, 20, F, ReadOnly, 20},
    {7, 28, F, WriteOnly, -1},
    {8, 28, F, ReadWrite, 28},
    {9, 32, F, ReadWrite, 32},
    {10, 36, F, ReadWrite, 36},
    {11, 40, F, ReadWrite, 40},
    {12, 44, I32, ReadWrite, 44},
    {13, 48, F, ReadWrite, 48},
    {14, 52, F, ReadWrite, 52},
    {89, 56, F, ReadWrite, 56},
    {15, 60, F, ReadWrite, 60},
    {16, 64, F, ReadWrite, 64},
    {17, 68, F, ReadWrite, 68},
    {18, 72, F, ReadWrite, 72},
    {71, 76, F, ReadWrite, 76},
    {19, 80, F, ReadWrite, 80},
    {72, 84, F, ReadWrite, 84},
    {20, 88, I16, ReadWrite, 88},
    {21, 90, I16, ReadWrite, 90},
    {22, 92, I16, FloatSum, 92},
    {23, 94, I16, FloatSum, 94},
    {24, 96, I16, ReadWrite, 96},
    {25, 98, I16, ReadWrite, 98},
    {26, 100, I16, ReadWrite, 100},
    {64, 100, I16, ReadWrite, 100},
    {27, 102, I16, ReadWrite, 102},
    {65, 102, I16, ReadWrite, 102},
    {28, 104, F, ReadWrite, 104},
    {138, 104, F, ReadWrite, 104},
    {29, 108, F, ReadWrite, 108},
    {30, 112, F, ReadWrite, 116},
    {31, 116, F, ReadWrite, 116},
    {32, 120, F, ReadWrite, 120},
    {33, 124, I16, ReadWrite, 124},
    {34, 126, I16, ReadWrite, 126},
    {35, 128, F, ReadWrite, 128},
    {36, 132, F, ReadWrite, 132},
    {37, 136, F, ReadWrite, 136},
    {38, 140, F, ReadWrite, 140},
    {39, 144, I32, FloatSum, 144},
    {66, 144, I32, FloatSum, 144},
    {40, 148, F, ReadWrite, 148},
    {67, 152, F, ReadWrite, 152},
    {41, 156, F, ReadWrite, 156},
    {42, 160, F, ReadWrite, 160},
    {43, 164, I16, ReadWrite, 164},
    {68, 164, I16, ReadWrite, 164},
    {44, 168, I32, ReadWrite, 168},
    {69, 172, I32, ReadWrite, 172},
    {45, 176, I32, ReadWrite, 176},
    {70, 180, I32, ReadWrite, 180},
    {46, 184, F, ReadWrite, 184},
    {47, 188, F, ReadWrite, 188},
    {48, 192, F, ReadWrite, 192},
    {49, 196, F, ReadWrite, 196},
    {75, 200, F, ReadWrite, 200},
    {76, 204, F, ReadWrite, 204},
    {91, 208, SlotType::UInt16, ReadWrite, 208},
    {96, 212, I32, ReadWrite, 212},
    {97, 216, I32, ReadWrite, 216},
    {129, 224, F, ReadWrite, 224},
    {130, 228, F, ReadWrite, 228},
    {148, 236, F, ReadWrite, 236},
    {154, 240, F, ReadWrite, 240},
    {155, 244, F, ReadWrite, 244},
    {156, 248, F, ReadWrite, 248},
    {81, 268, F, WriteOnly, -1},
    {176, 284, F, ReadWrite, 284},
    {178, 288, F, ReadWrite, 288},
    {179, 292, F, ReadWrite, 292},
    {180, 296, F, ReadWrite, 296},
    {181, 300, F, ReadWrite, 300},
    {182, 304, F, ReadWrite, 304},
    {183, 308, I32, FloatSum, 308},
    {184, 312, F, ReadWrite, 312},
    {185, 316, F, ReadWrite, 316},
    {186, 320, F, ReadWrite, 320},
    {187, 324, F, ReadWrite, 324},
};

// Kinds without a row keep both offsets at -1, so adding them does nothing and reading them gives
// 0.
constexpr std::array<KindSlot, 256> MakeKindTable()
{
    std::array<KindSlot, 256> table{};
    for (const KindEntry& e : kKindEntries)
        table[e.kind] = KindSlot{e.offset, e.readOffset, e.type, e.access};
    return table;
}
constexpr std::array<KindSlot, 256> kKinds = MakeKindTable();

// Every slot of the block with its width, kind or not, for whole-block sums.
struct BlockSlot
{
    int16_t offset;
    SlotType type;
};

// Must agree with the types in kKindEntries; otherwise whole-block sums would read a slot's bytes
// differently from the single kinds. Offsets without a kind, such as 24, count as floats.
constexpr SlotType BlockSlotType(int offset)
{
    switch (offset)
    {
    case 44:
    case 144:
    case 168:
    case 172:
    case 176:
    case 180:
    case 212:
    case 216:
    case 308:
        return SlotType::Int32;
    case 88:
    case 90:
    case 92:
    case 94:
    case 96:
    case 98:
    case 100:
    case 102:
    case 124:
    case 126:
    case 164:
        return SlotType::Int16;
    case 208:
        return SlotType::UInt16;
    default:
        return SlotType::Float;
    }
}

constexpr int SlotWidth(SlotType type)
{
    return type == SlotType::Float || type == SlotType::Int32 ? 4 : 2;
}

// Walks the 328 bytes from slot to slot. That makes 87 slots, which fit the array of 100; the
// count is returned with it because the remaining entries are unused.
constexpr auto MakeBlockSlots()
{
    std::array<BlockSlot, 100> slots{};
    size_t n = 0;
    for (int offset = 0; offset < 328;)
    {
        SlotType type = BlockSlotType(offset);
        slots[n++] = BlockSlot{static_cast<int16_t>(offset), type};
        // The two 16-bit slots at 164 and 208 are followed by two spare bytes.
        offset += (offset == 164 || offset == 208) ? 4 : SlotWidth(type);
    }
    return std::pair{slots, n};
}
constexpr auto kBlockSlots = MakeBlockSlots();

// Float to integer toward zero without undefined behaviour for values out of range.
int64_t TruncToInt64(long double value)
{
    // Clamping does not remove a NaN, since every comparison with it is false, and casting it to
    // an integer is undefined.
    if (std::isnan(value)) return 0;
    // The limit lies just below the largest int64_t, about 9.22e18, so the cast fits.
    value = std::clamp<long double>(value, -9.0e18L, 9.0e18L);
    return static_cast<int64_t>(value);
}

// Drops the fraction toward zero, then narrows by keeping the low bits: 3.9 gives 3 and -3.9 gives
// -3, but 300 as uint8_t wraps to 44. Callers that need a limit must clamp first.
template <typename T>
T TruncTo(long double value)
{
    return static_cast<T>(TruncToInt64(value));
}

// Copies the bytes because the block is a plain byte array; reading through a cast pointer would
// break the aliasing rules.
template <typename T>
T Load(const PARAM_FACTOR& block, int offset)
{
    T value;
    std::memcpy(&value, block.Bytes + offset, sizeof(T));
    return value;
}

template <typename T>
void Store(PARAM_FACTOR& block, int offset, T value)
{
    std::memcpy(block.Bytes + offset, &value, sizeof(T));
}

// The wide return type holds every slot type's values exactly, including large 32-bit integers
// that a float would round.
long double LoadSlot(const PARAM_FACTOR& block, int offset, SlotType type)
{
    switch (type)
    {
    case SlotType::Float:
        return Load<float>(block, offset);
    case SlotType::Int32:
        return Load<int32_t>(block, offset);
    case SlotType::Int16:
        return Load<int16_t>(block, offset);
    case SlotType::UInt16:
        return Load<uint16_t>(block, offset);
    }
    return 0;
}

// The two ways differ for fractions. With slot 10 and value -0.5, the float sum 9.5 is cut to 9,
// while the plain sum cuts the value to 0 first and leaves 10.
template <typename T>
void AddToInteger(PARAM_FACTOR& block, int offset, float value, bool floatSum)
{
    T slot = Load<T>(block, offset);
    // The sum is a float sum, rounded as a float before it is truncated.
    if (floatSum)
        Store<T>(block, offset, TruncTo<T>(static_cast<float>(slot) + value));
    else
        Store<T>(block, offset, static_cast<T>(slot + TruncToInt64(value)));
}

void AddToSlot(PARAM_FACTOR& block, int kind, float value)
{
    if (kind < 0 || kind >= static_cast<int>(kKinds.size())) return;
    const KindSlot& slot = kKinds[kind];
    // Kinds without a slot and the read-only kinds 1 to 6 are dropped silently, like numbers
    // outside the table.
    if (slot.offset < 0 || slot.access == ReadOnly) return;
    bool floatSum = slot.access == FloatSum;
    switch (slot.type)
    {
    case SlotType::Float:
        Store<float>(block, slot.offset, Load<float>(block, slot.offset) + value);
        break;
    case SlotType::Int32:
        AddToInteger<int32_t>(block, slot.offset, value, floatSum);
        break;
    case SlotType::Int16:
        AddToInteger<int16_t>(block, slot.offset, value, floatSum);
        break;
    case SlotType::UInt16:
        AddToInteger<uint16_t>(block, slot.offset, value, floatSum);
        break;
    }
}

// Adds (sign 1) or subtracts (sign -1) slot by slot. endOffset is inclusive and compared with the
// slot's start; a skipOffset of -1 skips nothing. Access marks are not consulted, so the slots of
// the read-only kinds 1 to 6 are summed too, and integer slots are added as integers even where
// the kind is a FloatSum.
void CombineBlocks(PARAM_FACTOR& block, const PARAM_FACTOR& other, int sign, int endOffset, int skipOffset)
{
    const auto& [slots, count] = kBlockSlots;
    for (size_t i = 0; i < count && slots[i].offset <= endOffset; ++i)
    {
        int offset = slots[i].offset;
        if (offset == skipOffset) continue;
        switch (slots[i].type)
        {
        case SlotType::Float:
            Store<float>(block, offset, Load<float>(block, offset) + sign * Load<float>(other, offset));
            break;
        case SlotType::Int32:
            // The sum is formed in 64 bits because overflow of a signed 32-bit sum is undefined;
            // the cast back wraps.
            Store<int32_t>(block, offset,
                           static_cast<int32_t>(int64_t(Load<int32_t>(block, offset)) +
                                                sign * int64_t(Load<int32_t>(other, offset))));
            break;
        case SlotType::Int16:
            Store<int16_t>(
                block, offset,
                static_cast<int16_t>(Load<int16_t>(block, offset) + sign * Load<int16_t>(other, offset)));
            break;
        case SlotType::UInt16:
            Store<uint16_t>(
                block, offset,
                static_cast<uint16_t>(Load<uint16_t>(block, offset) + sign * Load<uint16_t>(other, offset)));
            break;
        }
    }
}

constexpr int kKindSpecialStateFirst = 166;
constexpr int kKindSpecialStateSecond = 169;
// Not owned; null until BindOwnSpecialState is called.
OWN_SPECIAL_STATE* g_pOwnSpecialState = nullptr;

// True when the kind was one of the two that act on the own craft.
bool SetSpecialState(int kind, bool added)
{
    if (kind != kKindSpecialStateFirst && kind != kKindSpecialStateSecond) return false;
    // The kind still counts as handled without a bound state, so the caller does not go on to the
    // block.
    if (!g_pOwnSpecialState) return true;
    // The flags are set, not counted: after two additions a single removal already switches the
    // state off. Removal leaves -1 in the first flag but 0 in the second.
    if (kind == kKindSpecialStateFirst)
        g_pOwnSpecialState->first = added ? 1 : -1;
    else
        g_pOwnSpecialState->second = added ? 1 : 0;
    return true;
}

} // namespace

// Keeps the pointer itself, so the state must outlive its use here or be unbound with null.
void BindOwnSpecialState(OWN_SPECIAL_STATE* state)
{
    g_pOwnSpecialState = state;
}

// For the two special kinds the value is ignored; only the fact of adding matters.
void AddDesParam(PARAM_FACTOR& block, int kind, float value)
{
    if (!SetSpecialState(kind, true)) AddToSlot(block, kind, value);
}

// Not always an exact undo. In a FloatSum slot holding 10, adding 0.5 leaves 10, and subtracting
// 0.5 then gives 9; float slots may keep a rounding difference.
void SubtractDesParam(PARAM_FACTOR& block, int kind, float value)
{
    if (!SetSpecialState(kind, false)) AddToSlot(block, kind, -value);
}

// Unknown kinds and the write-only kinds 7 and 81 give 0, which cannot be told apart from a stored
// 0.
long double GetDesParamValue(const PARAM_FACTOR& block, int kind)
{
    if (kind < 0 || kind >= static_cast<int>(kKinds.size())) return 0;
    const KindSlot& slot = kKinds[kind];
    if (slot.readOffset < 0) return 0;
    return LoadSlot(block, slot.readOffset, slot.type);
}

void ClearParamFactor(PARAM_FACTOR& block)
{
    std::memset(block.Bytes, 0, sizeof(block.Bytes));
}

// The last slot starts at 324, so an end of 328 takes in the whole block.
void AddParamFactor(PARAM_FACTOR& block, const PARAM_FACTOR& other)
{
    CombineBlocks(block, other, 1, 328, -1);
}

void SubtractParamFactor(PARAM_FACTOR& block, const PARAM_FACTOR& other)
{
    CombineBlocks(block, other, -1, 328, -1);
}

// Takes only the slots from 0 up to and including 60, leaving out 56, the slot of kind 89.
// Everything from 64 on stays as it was.
void AddRareParams(PARAM_FACTOR& block, const PARAM_FACTOR& other)
{
    CombineBlocks(block, other, 1, 60, 56);
}

// Works on the item's current values, so a second call with the same block applies the bonuses
// again; start from a fresh copy of the template to recompute.
void ApplyParamFactorToItem(ITEM_INFO& item, const PARAM_FACTOR& block)
{
    // Item fields change by float arithmetic: an integer field plus a kind is a float sum.
    auto k = [&](int kind) { return static_cast<float>(GetDesParamValue(block, kind)); };
    // Kinds 1 to 6 belong to the six required stats in order, hence i + 1.
    for (int i = 0; i < 6; ++i) item.ReqStat[i] = TruncTo<int16_t>(item.ReqStat[i] + k(i + 1));
    item.Value202 = TruncTo<uint16_t>(item.Value202 + k(26));
    item.AttributeResistance = TruncTo<uint16_t>(item.AttributeResistance + k(27));
    // Reads the integer slot shared by kinds 39 and 66 directly and adds only its low byte,
    // without the float sum used for the other fields.
    item.MultiTarget =
        static_cast<uint8_t>(item.MultiTarget + static_cast<uint8_t>(Load<int32_t>(block, 144)));
    item.MineValue = TruncTo<uint16_t>(item.MineValue + k(91));
    // A zero field stays zero whatever the bonus. The lower bound is applied before the narrowing
    // cast, so 3 with -5 gives 0 rather than wrapping to 254.
    if (item.Value72 != 0) item.Value72 = TruncTo<uint8_t>(std::max(0.0f, item.Value72 + k(96)));
    if (item.Value73 != 0) item.Value73 = TruncTo<uint8_t>(item.Value73 + k(97));

    // What follows applies to kinds up to 15 only; other items keep just the changes made above.
    if (item.Kind > 15) return;
    // Kinds below 8 take the first kind of each pair below, kinds 8 to 15 the second.
    const bool secondary = item.Kind >= 8;
    auto pick = [&](int primaryKind, int secondaryKind)
    { return k(secondary ? secondaryKind : primaryKind); };
    item.Endurance = item.Endurance + pick(8, 9);
    item.Charging = TruncTo<uint16_t>(item.Charging + pick(10, 11));
    // Fields multiplied by (kind + 1) take the bonus as a fraction: 0.25 turns 100 into 125, and
    // an empty slot leaves the field as it is. The fields that are added to take it in their own
    // unit.
    item.AbilityMin = item.AbilityMin * (pick(18, 19) + 1);
    item.AbilityMax = item.AbilityMax * (pick(71, 72) + 1);
    item.Defense = TruncTo<uint8_t>(item.Defense + pick(22, 23));
    item.HitRate = TruncTo<uint16_t>(item.HitRate + pick(20, 21));
    // A negative fraction shortens the time: -0.25 turns 1000 into 750.
    item.ReattackTime = TruncTo<uint32_t>(item.ReattackTime * (pick(31, 32) + 1));
    item.WearRate = TruncTo<uint16_t>(item.WearRate + pick(33, 34));
    item.Range = TruncTo<uint16_t>(item.Range * (pick(35, 36) + 1));
    item.Angle = item.Angle + pick(37, 38);
    item.ShotNum = TruncTo<uint8_t>(item.ShotNum + pick(44, 69));
    item.MultiNum = TruncTo<uint8_t>(item.MultiNum + pick(45, 70));
    item.StartupTime = TruncTo<uint16_t>(item.StartupTime + pick(46, 47));
    item.Time = TruncTo<uint32_t>(item.Time * (pick(48, 49) + 1));
    item.Radius = TruncTo<uint16_t>(item.Radius + pick(40, 67));
    item.Weight = TruncTo<uint16_t>(item.Weight * (pick(75, 76) + 1));
    // Kind 176 has no primary counterpart, so it stands outside the pairs.
    if (secondary) item.SecondaryValue = TruncTo<uint16_t>(item.SecondaryValue * (k(176) + 1));
}
