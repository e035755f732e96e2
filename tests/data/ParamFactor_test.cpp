/*
 * Checks the parameter block, a fixed run of bytes in which a numbered kind is read and written at
 * its own offset and width. Single kinds are added and read back first, then whole blocks are
 * summed, subtracted and applied to an item. Kinds without a slot either do nothing or set a
 * separately bound state. Raw writes at known offsets reach slots that adding by kind cannot, and
 * byte comparisons show that nothing else was touched.
 */
#include "data/InfoRecords.h"
#include "data/ParamFactor.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// The block is filled with 0x5A before clearing, so bytes that the clearing missed would show up
// as garbage instead of passing as zeros by luck.
PARAM_FACTOR Cleared()
{
    PARAM_FACTOR block;
    std::memset(&block, 0x5A, sizeof(block));
    ClearParamFactor(block);
    return block;
}

// Writes at a raw offset, past the kind table. The copy through memcpy works at any alignment, and
// T decides how many bytes are written, so it must match the width of the slot.
template <typename T>
void Poke(PARAM_FACTOR& block, int offset, T value)
{
    std::memcpy(block.Bytes + offset, &value, sizeof(value));
}

} // namespace

TEST(ParamFactor, KindsLandInTheirSlotsWithTheirWidths)
{
    // The kind read may differ from the kind written, which shows where two kinds share a slot or
    // where a kind reads from another place than it writes.
    struct Case
    {
        const char* name;
        int kind;
        std::vector<float> adds;
        long double expected;
        int readKind;
    };
    // A plain integer slot truncates the amount before adding, so 3 and -0.5 leave 3. A float-sum
    // slot adds first and truncates the result, so the same amounts give 2.5 and store 2. The sum
    // is rounded to float precision before that: 1000 + 0.99999994 has no nearer float than 1001.
    // Kind 91 would read 65535 as -1 if its 16 bits were taken as signed.
    const Case cases[] = {
        {"float slot", 18, {0.25f, 0.5f}, 0.75L, 18},
        {"int16 slot drops fractions of each add", 20, {0.6f, 0.6f}, 0, 20},
        {"int16 float-sum slot truncates the sum", 22, {0.6f, 0.6f}, 0, 22},
        {"int16 float-sum keeps whole sums", 22, {3, -0.5f}, 2, 22},
        {"int16 plain slot ignores the fraction", 20, {3, -0.5f}, 3, 20},
        {"int16 float-sum rounds as a float", 22, {1000, 0.99999994f}, 1001, 22},
        {"int32 float-sum slot", 39, {1.5f, 1.5f}, 2, 39},
        {"int32 plain slot", 12, {1.9f, 1.9f}, 2, 12},
        {"shared slot of kinds 26 and 64", 64, {4}, 4, 26},
        {"kind 30 writes its slot but reads kind 31's", 30, {5}, 0, 30},
        {"kind 31 reads what it writes", 31, {5}, 5, 31},
        {"kind 7 writes the slot of kind 8", 7, {1.5f}, 1.5L, 8},
        {"kind 7 reads as 0", 7, {1.5f}, 0, 7},
        {"kind 81 reads as 0", 81, {2}, 0, 81},
        {"kinds 1 to 6 are not written", 1, {9}, 0, 1},
        {"kind 91 reads unsigned", 91, {65535}, 65535, 91},
        {"int32 float-sum slot of kind 183", 183, {2.5f, 0.5f}, 2, 183},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PARAM_FACTOR block = Cleared();
        for (float value : c.adds) AddDesParam(block, c.kind, value);
        EXPECT_DOUBLE_EQ(static_cast<double>(GetDesParamValue(block, c.readKind)),
                         static_cast<double>(c.expected));
    }
}

// An enchant block as the server hands it over (trade, warehouse, laboratory) is read whole: the
// tooltip's enchantment bonus of a kind is whatever its slot holds.
TEST(ParamFactor, AHandedOverBlockReadsEveryKindsSlot)
{
    struct Case
    {
        int kind;
        long double expected;
    };
    PARAM_FACTOR block = Cleared();
    // The six floats at offsets 0 to 20 get 2 to 7, one distinct value each, so kinds 1 to 6
    // reading a neighbour's slot would be noticed.
    for (int stat = 0; stat < 6; ++stat) Poke(block, 4 * stat, 2.0f + static_cast<float>(stat));
    Poke(block, 208, uint16_t{40});
    Poke(block, 312, 0.5f);
    const Case cases[] = {
        {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {91, 40}, {184, 0.5L},
        {112, 0}, // no slot of its own
        {7, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(static_cast<double>(GetDesParamValue(block, c.kind)), static_cast<double>(c.expected)) << c.kind;
}

TEST(ParamFactor, SubtractUndoesAddAndUnknownKindsAreIgnored)
{
    PARAM_FACTOR block = Cleared();
    // Subtraction in a float-sum slot truncates after the sum too: 3 - 0.5 = 2.5 is stored as 2.
    AddDesParam(block, 22, 3);
    SubtractDesParam(block, 22, 0.5f);
    EXPECT_EQ(GetDesParamValue(block, 22), 2);
    AddDesParam(block, 45, 2);
    SubtractDesParam(block, 45, 2);
    EXPECT_EQ(GetDesParamValue(block, 45), 0);

    PARAM_FACTOR before = block;
    // Negative, zero and too large numbers must be ignored rather than used as an index. Kinds 166
    // and 169 belong here as well, since they leave the block alone.
    for (int kind : {-1, 0, 50, 166, 169, 200, 255, 1000}) AddDesParam(block, kind, 7);
    EXPECT_EQ(std::memcmp(&before, &block, sizeof(block)), 0);
    EXPECT_EQ(GetDesParamValue(block, 1000), 0);
}

TEST(ParamFactor, KindsWithoutASlotSetTheOwnCraftsSpecialStates)
{
    OWN_SPECIAL_STATE own;
    // The state is bound through a pointer kept outside this test, so it has to be unbound at the
    // end, before the local variable goes away.
    BindOwnSpecialState(&own);
    PARAM_FACTOR block = Cleared();
    const PARAM_FACTOR before = block;
    // The amount of 2.5 does not matter, as the states are set and not summed. Kind 166 sets the
    // first to 1 when added and to -1 when subtracted, while kind 169 sets the second to 1 and
    // back to 0. The last step shows the first going from -1 straight to 1.
    const struct
    {
        int kind;
        bool add;
        OWN_SPECIAL_STATE expected;
    } steps[] = {
        {166, true, {1, 0}}, {169, true, {1, 1}}, {166, false, {-1, 1}}, {169, false, {-1, 0}}, {166, true, {1, 0}},
    };
    for (const auto& step : steps)
    {
        if (step.add)
            AddDesParam(block, step.kind, 2.5f);
        else
            SubtractDesParam(block, step.kind, 2.5f);
        EXPECT_EQ(own.first, step.expected.first) << step.kind << (step.add ? " added" : " subtracted");
        EXPECT_EQ(own.second, step.expected.second) << step.kind << (step.add ? " added" : " subtracted");
    }
    EXPECT_EQ(std::memcmp(&before, &block, sizeof(block)), 0) << "neither kind has a slot";
    BindOwnSpecialState(nullptr);
}

TEST(ParamFactor, BlocksSumSlotBySlotPerKind)
{
    PARAM_FACTOR a = Cleared(), b = Cleared();
    Poke<float>(a, 0, 2); // kind 1, only reachable by whole blocks
    Poke<float>(b, 0, 3);
    // The kinds cover float, signed and unsigned 16-bit and 32-bit slots, and kind 43 crosses
    // zero: -2 + 5 = 3.
    for (auto [kind, va, vb] :
         {std::tuple{18, 0.5f, 0.25f}, std::tuple{20, 3.f, 4.f}, std::tuple{44, 1.f, 2.f},
          std::tuple{91, 100.f, 200.f}, std::tuple{43, -2.f, 5.f}, std::tuple{183, 7.f, 1.f},
          std::tuple{187, 1.5f, 1.5f}})
    {
        AddDesParam(a, kind, va);
        AddDesParam(b, kind, vb);
    }
    PARAM_FACTOR sum = a;
    AddParamFactor(sum, b);
    EXPECT_EQ(GetDesParamValue(sum, 1), 5);
    EXPECT_EQ(GetDesParamValue(sum, 18), 0.75);
    EXPECT_EQ(GetDesParamValue(sum, 20), 7);
    EXPECT_EQ(GetDesParamValue(sum, 44), 3);
    EXPECT_EQ(GetDesParamValue(sum, 91), 300);
    EXPECT_EQ(GetDesParamValue(sum, 43), 3);
    EXPECT_EQ(GetDesParamValue(sum, 183), 8);
    EXPECT_EQ(GetDesParamValue(sum, 187), 3);
    // The spare bytes beside the 16-bit slots stay untouched.
    EXPECT_EQ(sum.Bytes[166] | sum.Bytes[167] | sum.Bytes[210] | sum.Bytes[211], 0);

    // A byte comparison is possible here because the chosen amounts and their sums are exact in
    // binary floating point.
    SubtractParamFactor(sum, b);
    EXPECT_EQ(std::memcmp(&sum, &a, sizeof(a)), 0);
}

TEST(ParamFactor, RareParamsAddOnlyTheFirstSlotsWithoutThe56th)
{
    PARAM_FACTOR block = Cleared(), rare = Cleared();
    Poke<float>(rare, 20, 1); // kind 6
    Poke<float>(rare, 24, 1); // no kind
    AddDesParam(rare, 8, 2);  // offset 28
    AddDesParam(rare, 12, 3); // int32 at 44
    AddDesParam(rare, 15, 4); // offset 60
    AddDesParam(rare, 89, 5); // offset 56: skipped
    AddDesParam(rare, 16, 6); // offset 64: past the range
    // The range runs from offset 0 through the slot at 60, leaving out 56. Kind 15 therefore
    // arrives with its 4, while kinds 89 and 16 stay 0 in the target although the source has them.
    AddRareParams(block, rare);
    EXPECT_EQ(GetDesParamValue(block, 6), 1);
    EXPECT_EQ(GetDesParamValue(block, 8), 2);
    EXPECT_EQ(GetDesParamValue(block, 12), 3);
    EXPECT_EQ(GetDesParamValue(block, 15), 4);
    EXPECT_EQ(GetDesParamValue(block, 89), 0);
    EXPECT_EQ(GetDesParamValue(block, 16), 0);
}

TEST(ParamFactor, ItemApplicationByKind)
{
    PARAM_FACTOR block = Cleared();
    Poke<float>(block, 0, 2.7f);        // kind 1: required attack
    Poke<float>(block, 4, 0.99999994f); // kind 2: required defence, a float sum with the stat
    // Several bonuses come in pairs, one for each item group: 18 and 19 for ability, 31 and 32 for
    // reattack time, 44 and 69 for shots, 40 and 67 for radius, 75 and 76 for weight. The two
    // amounts of a pair differ, so a mix-up would change the result.
    for (auto [kind, value] : {std::pair{18, 0.5f},
                               {19, 1.0f},
                               {31, -0.5f},
                               {32, 1.0f},
                               {44, 2.f},
                               {69, 3.f},
                               {40, 5.5f},
                               {67, 7.f},
                               {75, 1.f},
                               {76, 0.5f},
                               {176, 1.f},
                               {39, 2.f},
                               {26, 4.f},
                               {96, -50.f},
                               {22, 3.f},
                               {20, 2.f}})
        AddDesParam(block, kind, value);

    // Each call starts from the same base values, so differences between the results come from the
    // item kind alone. Fields not set are 0, which is why Value202 ends as the bare 4 of kind 26.
    auto applied = [&](uint8_t kind)
    {
        ITEM_INFO item{};
        item.Kind = kind;
        item.ReqStat[0] = 10;
        item.ReqStat[1] = 10;
        item.AbilityMin = 10;
        item.ReattackTime = 1000;
        item.ShotNum = 1;
        item.Radius = 100;
        item.Weight = 10;
        item.SecondaryValue = 30;
        item.MultiTarget = 1;
        item.Value72 = 20;
        item.Defense = 1;
        item.HitRate = 1;
        ApplyParamFactorToItem(item, block);
        return item;
    };
    ITEM_INFO primary = applied(2), secondary = applied(9), other = applied(16);

    // These fields change whatever the item kind. The requirements are truncated after the float
    // sum: 10 + 2.7 gives 12, but 10 + 0.99999994 rounds to 11 first. Value72 would be 20 - 50 =
    // -30 and is held at 0.
    for (const ITEM_INFO* item : {&primary, &secondary, &other})
    {
        EXPECT_EQ(item->ReqStat[0], 12);
        EXPECT_EQ(item->ReqStat[1], 11);
        EXPECT_EQ(item->MultiTarget, 3);
        EXPECT_EQ(item->Value202, 4);
        EXPECT_EQ(item->Value72, 0) << "never below 0";
    }
    // Ratios multiply and counts add: 10 * 1.5 = 15, 1000 * 0.5 = 500, 1 + 2 = 3 shots and 10 * 2
    // = 20 weight. The radius loses the fraction of 5.5.
    EXPECT_FLOAT_EQ(primary.AbilityMin, 15);
    EXPECT_EQ(primary.ReattackTime, 500u);
    EXPECT_EQ(primary.ShotNum, 3);
    EXPECT_EQ(primary.Radius, 105);
    EXPECT_EQ(primary.Weight, 20);
    EXPECT_EQ(primary.SecondaryValue, 30);
    EXPECT_EQ(primary.Defense, 4);
    EXPECT_EQ(primary.HitRate, 3);

    // The other half of the pairs applies: 10 * 2 = 20, 1000 * 2 = 2000, 1 + 3 = 4 shots and 10 *
    // 1.5 = 15. Kind 176 doubles SecondaryValue here, and Defense keeps its 1.
    EXPECT_FLOAT_EQ(secondary.AbilityMin, 20);
    EXPECT_EQ(secondary.ReattackTime, 2000u);
    EXPECT_EQ(secondary.ShotNum, 4);
    EXPECT_EQ(secondary.Radius, 107);
    EXPECT_EQ(secondary.Weight, 15);
    EXPECT_EQ(secondary.SecondaryValue, 60);
    EXPECT_EQ(secondary.Defense, 1);

    // An item in neither group keeps its ability, reattack time and weight.
    EXPECT_FLOAT_EQ(other.AbilityMin, 10);
    EXPECT_EQ(other.ReattackTime, 1000u);
    EXPECT_EQ(other.Weight, 10);
}
