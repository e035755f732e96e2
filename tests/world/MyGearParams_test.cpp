/*
 * Checks how worn items feed the craft's parameter block and how a removed weapon goes on
 * reloading. Item records are passed to the equipment slots directly, and the results are read
 * from the block, the speeds and the messages at the test server. Applying and releasing have to
 * cancel out, since the later checks start from the block the earlier ones leave behind.
 */
#include "OwnCraftFixture.h"

#include "data/InfoRecords.h"
#include "data/ParamFactor.h"
#include "net/MessageTypes.h"
#include "world/MyGearEquipment.h"

namespace
{
using OwnCraftParams = OwnCraftAgainstServer;

// Fills the pairs in from index 0 and leaves the remaining kinds and values zero. The list must
// fit the record's arrays.
ITEM_INFO WithKinds(std::initializer_list<std::pair<uint8_t, float>> pairs)
{
    ITEM_INFO record{};
    int i = 0;
    for (const auto& [kind, value] : pairs) record.ParamKind[i] = kind, record.ParamValue[i++] = value;
    return record;
}
} // namespace

TEST_F(OwnCraftParams, WornItemsChangeTheBlockAndReportOnlyTheFirstWeaponKind)
{
    // Without engine or armour the craft flies at 40 both ways and has no booster.
    gear->Equipment().m_fEngineCruiseBase = 500.0f, gear->Equipment().m_fEngineBoostBase = 900.0f;
    gear->Equipment().RecalcSpeed();
    EXPECT_EQ(gear->Equipment().m_fCruiseSpeed, 40.0f);
    EXPECT_EQ(gear->Equipment().m_fMinSpeed, 40.0f);
    EXPECT_EQ(gear->Equipment().m_fBoostSpeed, 0.0f);

    const struct
    {
        const char* name;
        ITEM_INFO record;
        int report; // 0 none
    } cases[] = {
        {"primary and secondary kinds", WithKinds({{69, 1.0f}, {31, 2.0f}}), 2},
        {"secondary only", WithKinds({{70, 1.0f}}), 4},
        {"movement speed", WithKinds({{28, 0.5f}}), 0},
    };
    std::vector<std::vector<uint8_t>> expected;
    for (const auto& c : cases)
    {
        gear->Equipment().ApplyEquipSlot(3, &c.record);
        // Applying and releasing each report, so a row with a weapon kind adds two equal messages.
        // The first row also holds kind 31 but still sends one report per call, with 2 in it. The
        // two type bytes are filled in after the loop.
        if (c.report) expected.push_back({0x00, 0x00, uint8_t(c.report)});
        gear->Equipment().ReleaseEquipSlot(3);
        if (c.report) expected.push_back({0x00, 0x00, uint8_t(c.report)});
        EXPECT_EQ(gear->Equipment().m_EquipSlots[3].Kind[0], 0) << c.name << ": the slot is emptied";
    }
    for (auto& message : expected)
        message[0] = T_FC_CHARACTER_SEND_PARAMFACTOR_IN_RANGE & 0xff,
        message[1] = T_FC_CHARACTER_SEND_PARAMFACTOR_IN_RANGE >> 8;
    EXPECT_EQ(Field(T_FC_CHARACTER_SEND_PARAMFACTOR_IN_RANGE, expected.size()), expected);

    // Applying and releasing the same pairs gives the block back.
    const ITEM_INFO speed = WithKinds({{28, 0.25f}, {129, 300.0f}});
    gear->Equipment().ApplyEquipSlot(2, &speed);
    EXPECT_EQ(GetDesParamValue(gear->m_ParamFactor, 28), 0.25f);
    EXPECT_EQ(GetDesParamValue(gear->m_ParamFactor, 129), 300.0f);
    gear->Equipment().ReplaceEquipSlot(2, &speed);
    EXPECT_EQ(GetDesParamValue(gear->m_ParamFactor, 28), 0.25f) << "replaced, not added twice";
    gear->Equipment().ReleaseEquipSlot(2);
    EXPECT_EQ(GetDesParamValue(gear->m_ParamFactor, 28), 0.0f);
    EXPECT_EQ(GetDesParamValue(gear->m_ParamFactor, 129), 0.0f);
}

TEST_F(OwnCraftParams, AWeaponTakenOffKeepsReloadingUntilItWouldHaveFinished)
{
    // After one second the progresses are 0.2 of 2, 1.0 of 1 and 1.2 of 2, so the second entry is
    // removed. The first and the last share the first word of the number and differ in the second.
    gear->Equipment().m_WeaponReloads = {{1, 0, 2.0f, 0.0f, 7}, {2, 0, 1.0f, 0.9f, 8}, {1, 1, 2.0f, 1.0f, 9}};
    gear->Equipment().UpdateWeaponReloads(1.0f); // rate × 0.1 per second
    ASSERT_EQ(gear->Equipment().m_WeaponReloads.size(), 2u) << "the second reached its rate";
    EXPECT_NEAR(gear->Equipment().m_WeaponReloads[0].fProgress, 0.2f, 1e-6f);
    ASSERT_NE(gear->Equipment().FindWeaponReload(1, 1), nullptr);
    EXPECT_EQ(gear->Equipment().FindWeaponReload(1, 1)->nKeptValue, 9u) << "both words of the number count";
    EXPECT_EQ(gear->Equipment().FindWeaponReload(2, 0), nullptr);
    // Nine more seconds add 1.8 to each: 0.2 becomes 2.0 and 1.2 becomes 3.0, both at or past the
    // rate of 2. As the step grows with the rate, a reload from zero takes ten seconds at either
    // rate.
    gear->Equipment().UpdateWeaponReloads(9.0f);
    EXPECT_TRUE(gear->Equipment().m_WeaponReloads.empty()) << "after ten seconds a reload from zero is over";
}
