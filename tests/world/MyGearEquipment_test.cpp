// Worn items reaching the own craft through the item store: the engine's values and booster
// time, the speed limits that need both engine and armour, a speed factor worn on an accessory,
// and the armour taken off again.
#include "OwnCraftFixture.h"

#include "SkillFixture.h"
#include "data/InfoCache.h"
#include "data/Item.h"
#include "data/ItemKind.h"
#include "data/ItemStore.h"
#include "data/ParamFactor.h"
#include "engine/EffectInstance.h"
#include "platform/ByteReader.h"
#include "world/AttackManager.h"
#include "world/SkillManager.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearFlight.h"

#include <algorithm>

namespace
{
// Each number serves twice: as the key of the item info put into the cache and as the ItemNum of
// the worn record, so an info has to be put before an item with its number goes into the store.
constexpr uint32_t kEngine = 7200100, kArmour = 7200200, kAccessory = 7200300;

// The info is passed as raw bytes, ITEM_INFO_SENT_SIZE of them and not sizeof(ITEM_INFO). The
// ASSERT needs a void function and leaves only this helper when it fails; the calling test runs
// on.
void Put(const ITEM_INFO& record)
{
    ASSERT_NE(g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&record), ITEM_INFO_SENT_SIZE}), nullptr);
}

// The unique number is what the tests later pass to FindItemByUID, DeleteItem and SetItemCount, so
// two items in one store need different ones. The position lands in ItemWindowIndex.
ITEM_INSTANCE Worn(uint64_t uniqueNumber, uint32_t itemNumber, uint8_t kind, int32_t position)
{
    // The braces zero the whole record, so a field not set below reads as 0.
    ITEM_INSTANCE record{};
    record.UniqueNumber = uniqueNumber;
    record.ItemNum = itemNumber;
    record.Kind = kind;
    record.ItemWindowIndex = position;
    record.Wear = 1;
    record.CurrentCount = 1;
    return record;
}
} // namespace

class OwnCraftEquipment : public OwnCraftTest
{
protected:
    // The base set-up has to come first, since the lines after it already use the info cache and
    // gear. The speed values all differ, so a limit computed from the wrong field shows up as a
    // wrong number.
    void SetUp() override
    {
        OwnCraftTest::SetUp();
        ITEM_INFO engine = MakeItemInfo(kEngine, ITEMKIND_SUPPORT, "engine");
        engine.AbilityMin = 60.0f;  // minimum speed base
        engine.AbilityMax = 100.0f; // cruise speed base
        engine.Range = 200;         // booster speed base
        engine.Charging = 70;       // ground speed base
        engine.Time = 12345;        // booster time in ms
        Put(engine);
        Put(MakeItemInfo(kArmour, ITEMKIND_DEFENSE, "armour"));
        ITEM_INFO accessory = MakeItemInfo(kAccessory, ITEMKIND_ACCESSORY_UNLIMITED, "accessory");
        accessory.ParamKind[0] = 28; // movement speed
        accessory.ParamValue[0] = 0.5f;
        Put(accessory);
        // A fatal failure here makes gtest skip the test body, so no test runs on a null store.
        ASSERT_NE(gear->m_pItemStore, nullptr);
        store = gear->m_pItemStore.get();
    }
    // The argument order is cruise, minimum, booster. EXPECT lets all three be compared even when
    // the first is wrong, and the text names the stage that failed.
    void Expect(float cruise, float minimum, float boost, const char* when)
    {
        EXPECT_FLOAT_EQ(gear->Equipment().m_fCruiseSpeed, cruise) << when;
        EXPECT_FLOAT_EQ(gear->Equipment().m_fMinSpeed, minimum) << when;
        EXPECT_FLOAT_EQ(gear->Equipment().m_fBoostSpeed, boost) << when;
    }
    // Borrowed from the craft's smart pointer; the fixture must not delete it.
    CItemStore* store = nullptr;
};

// The stages build on one another: each expectation depends on what was worn, taken off or
// overwritten before it, so a stage can't be moved or dropped alone.
TEST_F(OwnCraftEquipment, EngineAndArmourSetTheSpeedLimitsAndAWornFactorScalesThem)
{
    // The engine's own values are stored at once (minimum 60, ground base 70), yet the limits in
    // force stay at 40, 40 and 0 until armour is worn too.
    store->AddItemFromRecord(Worn(1, kEngine, ITEMKIND_SUPPORT, POS_SUPPORT), 0);
    EXPECT_FLOAT_EQ(gear->Flight().m_fBoosterMax, 12.34f) << "12.345 s cut to two decimals";
    EXPECT_EQ(gear->Equipment().m_fEngineMinSpeed, 60.0f);
    EXPECT_EQ(gear->Equipment().m_fEngineGroundBase, 70.0f);
    Expect(40.0f, 40.0f, 0.0f, "an engine without armour");

    // With both worn, the limits are the engine's AbilityMax 100, AbilityMin 60 and Range 200.
    store->AddItemFromRecord(Worn(2, kArmour, ITEMKIND_DEFENSE, POS_DEFENSE), 0);
    Expect(100.0f, 60.0f, 200.0f, "engine and armour");

    // The factor is added to one: 100 x 1.5 = 150 and 200 x 1.5 = 300. The minimum speed stays 60,
    // as it isn't scaled.
    store->AddItemFromRecord(Worn(3, kAccessory, ITEMKIND_ACCESSORY_UNLIMITED, POS_ACCESSORY_UNLIMITED), 0);
    Expect(150.0f, 60.0f, 300.0f, "a speed factor of 0.5 worn");

    CItem* accessory = store->FindItemByUID(3);
    ASSERT_NE(accessory, nullptr);
    // The item stays in the store and just loses its worn mark; UpdateEquipment then takes its
    // factor out of the sum and recomputes the limits.
    accessory->Wear = 0;
    store->UpdateEquipment(accessory, false);
    EXPECT_EQ(GetDesParamValue(gear->m_ParamFactor, 28), 0.0f) << "taken off, the factor goes";
    Expect(100.0f, 60.0f, 200.0f, "the accessory taken off");

    // The minimum becomes the cruise speed negated, -100. The flag is a plain field, so
    // RecalcSpeed has to be called for it to count, and it is cleared below because the next stage
    // expects 60 again.
    gear->m_pSkillManager->m_bSpeedSkill = 1;
    gear->Equipment().RecalcSpeed();
    Expect(100.0f, -100.0f, 200.0f, "a skill lets the craft fly backwards");
    gear->m_pSkillManager->m_bSpeedSkill = 0;

    // A very small engine still gets the least cruise and booster speeds.
    gear->Equipment().m_fEngineCruiseBase = 5.0f, gear->Equipment().m_fEngineBoostBase = 5.0f;
    // The bases were overwritten directly, without touching the worn engine. The cruise speed 5 is
    // lifted to 40 and the booster speed 5 to 50, while the minimum stays 60 and so lies above the
    // cruise speed.
    gear->Equipment().RecalcSpeed();
    Expect(40.0f, 60.0f, 50.0f, "a small engine");

    // The small bases are still in place, so the cruise speed is 40 either way. The minimum going
    // from 60 to 40 and the booster from 50 to 0 are what show that the armour no longer counts.
    store->DeleteItem(2);
    store->UpdateEquipment(nullptr, false);
    Expect(40.0f, 40.0f, 0.0f, "the armour gone");
}

TEST_F(OwnCraftEquipment, AnEngineEnchantmentRaisesItsValuesWhileTheCraftFliesOn)
{
    constexpr uint32_t kCruiseCard = 7200600;
    // Kind 179 is added to the base and not multiplied: 100 + 20 = 120, whereas the accessory's
    // kind 28 acts as a factor.
    ITEM_INFO card = MakeItemInfo(kCruiseCard, ITEMKIND_ENCHANT, "card");
    card.ParamKind[0] = 179; // cruise speed base
    card.ParamValue[0] = 20.0f;
    Put(card);
    store->AddItemFromRecord(Worn(1, kEngine, ITEMKIND_SUPPORT, POS_SUPPORT), 0);
    store->AddItemFromRecord(Worn(2, kArmour, ITEMKIND_DEFENSE, POS_DEFENSE), 0);
    // Set after both items are on, so that the check at the end sees just what the enchantment
    // does to the current speed.
    gear->Flight().m_fSpeed = 90.0f;
    orv::ByteWriter enchant;
    // The bytes PutEnchant reads: the 8-byte unique number of the enchanted item (1, the engine),
    // four bytes of padding, then the 4-byte item number of the card.
    enchant.write<uint64_t>(1).pad(4).write<int32_t>(static_cast<int32_t>(kCruiseCard));
    ASSERT_EQ(store->PutEnchant(enchant.bytes()), 1);
    Expect(120.0f, 60.0f, 200.0f, "the enchanted engine");
    EXPECT_EQ(gear->Flight().m_fSpeed, 90.0f) << "the craft is not stopped";
}

TEST_F(OwnCraftEquipment, AWeaponReappliesItsPassiveSkillsAndWeaponHidingArmourShowsTheHiddenLookOnAnAGear)
{
    // The cloak's info holds no reference to kHidden; the test merely puts an info under that
    // number, and the look expected at the end derives from it.
    constexpr uint32_t kGun = 7200400, kCloak = 7200500, kHidden = 7023980;
    PutSkillInfo(7811001, SKILL_KIND_PASSIVE, [](ITEM_INFO& info) { info.ApplyKind = '+'; });
    CSkill* passive = OwnSkill(*gear->m_pSkillManager, 7811001);
    ASSERT_NE(passive, nullptr);
    // Fetches the list again at every call and searches it for this very skill object, so it can
    // be asked before and after the weapon is worn.
    auto inUse = [&]
    {
        const auto& skills = gear->m_pSkillManager->GetUsingSkills();
        return std::find(skills.begin(), skills.end(), passive) != skills.end();
    };
    // Without this check the later success would prove nothing, as the skill might have been in
    // use from the start.
    EXPECT_FALSE(inUse()) << "no weapon of its class yet";
    Put(MakeItemInfo(kGun, ITEMKIND_AUTOMATIC, "gun"));
    store->AddItemFromRecord(Worn(4, kGun, ITEMKIND_AUTOMATIC, POS_PRIMARY_WEAPON), 0);
    ASSERT_NE(gear->m_pPrimaryAttack, nullptr);
    EXPECT_TRUE(inUse());

    ITEM_INFO hidden = MakeItemInfo(kHidden, ITEMKIND_DEFENSE, "hidden");
    // The effect expected below is this image number plus 100000: 7100000 gives 7200000. The guns
    // in the later tests follow the same step, from 7000000 to 7100000.
    hidden.ImageNum = 7100000; // the look 7200000 is in the test archives
    Put(hidden);
    ITEM_INFO cloak = MakeItemInfo(kCloak, ITEMKIND_DEFENSE, "cloak");
    cloak.Flags |= 0x200000; // hides the weapons
    Put(cloak);
    store->AddItemFromRecord(Worn(5, kCloak, ITEMKIND_DEFENSE, POS_DEFENSE), 0);
    EXPECT_EQ(gear->m_pItemEffect, nullptr) << "not on a B-gear";
    // Changing the kind is a bare field write, so the cloak already worn is passed to
    // UpdateEquipment again to be judged under the new kind.
    gear->Pilot().Record().UnitKind = 0x0100;
    store->UpdateEquipment(store->FindItemByUID(5), false);
    ASSERT_NE(gear->m_pItemEffect, nullptr);
    EXPECT_EQ(gear->m_pItemEffect->GetEffectNumber(), 7200000);
}

// RecalcParam takes a kind that selects what is recomputed. The worn mark is changed behind its
// back, so stale totals reveal which kinds leave the defence alone.
TEST_F(OwnCraftEquipment, ArmourTotalsSumTheWornArmourAndEachKindRecomputesOnlyItsPart)
{
    ITEM_INFO plate = MakeItemInfo(7200600, ITEMKIND_DEFENSE, "plate");
    plate.AbilityMax = 30.0f;
    plate.Weight = 12;
    Put(plate);
    store->AddItemFromRecord(Worn(6, 7200600, ITEMKIND_DEFENSE, POS_DEFENSE), 0);
    gear->Equipment().RecalcParam(0);
    EXPECT_EQ(gear->Equipment().m_fArmourValue, 30.0f);
    EXPECT_EQ(gear->Equipment().m_fArmourWeight, 12.0f);
    // Kept for the comparisons below, because the share from the pilot's stats isn't a fixed
    // number here.
    const float total = gear->Equipment().m_fDefenceTotal;
    EXPECT_FLOAT_EQ(total, gear->Equipment().m_fStatDefence + 30.0f);

    // No UpdateEquipment follows, so the totals still contain the plate until a suitable kind is
    // recomputed.
    store->FindItemByUID(6)->Wear = 0;
    gear->Equipment().RecalcParam(2);
    EXPECT_EQ(gear->Equipment().m_fDefenceTotal, total) << "kind 2 changes nothing";
    // 0x101 & 0xFF = 1, and kind 1 recomputes the defence: the plate's 30 drop out of the total
    // and the armour value returns to 0.
    gear->Equipment().RecalcParam(0x101);
    EXPECT_FLOAT_EQ(gear->Equipment().m_fDefenceTotal, total - 30.0f)
        << "only the low byte of the kind counts";
    EXPECT_EQ(gear->Equipment().m_fArmourValue, 0.0f);
}

TEST_F(OwnCraftEquipment, RenumberingClosesTheGapsOfTheInventoryAndLeavesTheEquipment)
{
    // The gap between 0 and 5 stays, as those positions are equipment. From 100 on the items close
    // up in their order: 100 keeps its place, 105 becomes 101 and 250 becomes 102.
    const int32_t before[] = {0, 5, 100, 105, 250};
    std::vector<CItem*> items;
    for (int32_t position : before)
    {
        // The unique numbers come out as 800, 805, 900, 905 and 1050, all different. PutItem takes
        // the item over, so the pointer kept for later is fetched back from the store.
        store->PutItem(std::make_unique<CItem>(Worn(800 + position, kArmour, ITEMKIND_DEFENSE, position)));
        items.push_back(store->GetItemAtPosition(position));
        ASSERT_NE(items.back(), nullptr) << position;
    }
    gear->Equipment().RenumberInventory();
    const int32_t after[] = {0, 5, 100, 101, 102};
    for (size_t i = 0; i < items.size(); ++i)
    {
        // Both directions are compared, as the index inside the item and the store's lookup by
        // position have to agree after the move.
        EXPECT_EQ(items[i]->ItemWindowIndex, after[i]) << before[i];
        EXPECT_EQ(store->GetItemAtPosition(after[i]), items[i]) << before[i];
    }
    EXPECT_EQ(store->GetItemAtPosition(105), nullptr);
    EXPECT_EQ(store->GetItemAtPosition(250), nullptr);
}

TEST_F(OwnCraftEquipment, APrimaryWeaponWithoutRoundsShowsItsEmptyLook)
{
    constexpr uint32_t kGun = 7200400;
    ITEM_INFO gun = MakeItemInfo(kGun, ITEMKIND_VULCAN, "gun");
    gun.ImageNum = 7000000; // its mount effects: set 07100000
    Put(gun);
    for (int32_t count : {1, 0})
    {
        ITEM_INSTANCE record = Worn(900 + count, kGun, ITEMKIND_VULCAN, 1);
        record.CurrentCount = count;
        // This item lives on the stack for one pass and the attack manager is given its address.
        // The manager is therefore reset at the end of the pass, before the item is destroyed.
        CItem weapon(record);
        gear->m_pPrimaryAttack = std::make_unique<CAttackManager>(&weapon, nullptr, 0.0f, 0);
        gear->Equipment().EquipWeapon(0, 1);
        const CEffectInstance* mount = gear->m_pEquipEffect[HOLDER_PRIMARY_A];
        ASSERT_NE(mount, nullptr) << count;
        // The bit is widened to 64 bits before the shift, so the gear type offset can't push it
        // out of an int. The comparison below is for equality: the empty bit has to be the whole
        // condition, not one among others.
        const uint64_t empty = uint64_t{0x10} << gear->GetGearTypeOffset();
        EXPECT_EQ(mount->m_nCondition == empty, count == 0) << "count " << count;
        gear->m_pPrimaryAttack.reset();
    }
}

// The item lines of the system list wait while the tutorial runs: its items are lent, not gained.
TEST_F(OwnCraftEquipment, ItemLinesAreHeldBackWhileTheTutorialRuns)
{
    for (bool tutorial : {true, false})
    {
        SetFaceAnswer("ITutorial::IsRunning", tutorial);
        // Counted before the call, so lines left by earlier steps don't matter and the difference
        // is 0 or 1.
        const size_t before = SystemLines().size();
        store->ShowItemChangeMessage(MONEY_ITEM_NUM, 100, 150);
        EXPECT_EQ(SystemLines().size() - before, tutorial ? 0u : 1u) << (tutorial ? "in the tutorial" : "after it");
    }
    // The line carries the difference of the two counts: 150 - 100 = 50. It stems from the second
    // pass, the one outside the tutorial.
    EXPECT_EQ(LastSystemLine(), "50SPI已添加");
}

// The server's count of the worn gun reaches its mounts: the last round spent shows the empty look,
// the rounds refilled take it away again.
TEST_F(OwnCraftEquipment, TheWornGunsCountFromTheStoreChangesItsLook)
{
    constexpr uint32_t kGun = 7200400;
    ITEM_INFO gun = MakeItemInfo(kGun, ITEMKIND_VULCAN, "gun");
    gun.ImageNum = 7000000; // its mount effects: set 07100000
    Put(gun);
    // Unlike the test that builds its own attack manager, this one wears the gun through the
    // store, so the count travels the whole way from SetItemCount to the mount effect.
    ITEM_INSTANCE record = Worn(910, kGun, ITEMKIND_VULCAN, POS_PRIMARY_WEAPON);
    record.CurrentCount = 50;
    store->AddItemFromRecord(record, 0);
    const uint64_t empty = uint64_t{0x10} << gear->GetGearTypeOffset();
    // First 0, then 50: the second pass shows that the empty look is taken back and doesn't stick.
    for (int32_t count : {0, 50})
    {
        store->SetItemCount(910, count);
        // Fetched again in each pass, since the change of look may put another effect into the
        // slot.
        const CEffectInstance* mount = gear->m_pEquipEffect[HOLDER_PRIMARY_A];
        ASSERT_NE(mount, nullptr) << count;
        EXPECT_EQ(mount->m_nCondition == empty, count == 0) << "count " << count;
    }
}
