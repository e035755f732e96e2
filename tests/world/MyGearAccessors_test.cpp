// Small accessors of the own craft: the effects drawing its attached models and the gear stats cut
// to their cap.
#include "OwnCraftFixture.h"

#include "faces/EngineServices.h"
#include "engine/ConditionEffectSet.h"
#include "engine/EffectInstance.h"
#include "engine/XModel.h"
#include "data/ItemStore.h"
#include "net/MessageTypes.h"
#include "windows/select/CharacterSelectWindow.h"
#include "world/SkillManager.h"
#include "world/MyGearEquipment.h"

#include <cstring>

namespace
{
using OwnCraftAttachments = OwnCraftTest;
using OwnCraftMapEffect = OwnCraftAgainstServer;

// Checks how the own craft passes its state on: attached models to running effects, equipment to
// the character select slot, and a map effect to the skill manager and the server. Equipped builds
// a worn item with separate look and colour numbers; the slot test puts such items in the store,
// calls StoreSelectSlot and compares the summary byte by byte. The map effect test needs the
// server fixture to read what was sent, and the stat cap is tested without a craft.
ITEM_INSTANCE Equipped(uint64_t uniqueNumber, uint32_t itemNumber, int32_t position, uint8_t kind, int32_t shape,
                       int32_t colour)
{
    ITEM_INSTANCE record = HeldItem(uniqueNumber, itemNumber, position, kind);
    record.Wear = 1;
    record.ShapeItemNum = shape;
    record.ColorItemNum = colour;
    return record;
}
} // namespace

TEST_F(OwnCraftAttachments, AnAttachedModelLeadsToTheRunningEffectThatDrawsIt)
{
    auto* instance = new CEffectInstance(1100001, 0.0f, 0.0f, 0.0f); // its parts are "91000001.eff"
    ASSERT_NE(instance->GetEffectSet(), nullptr);
    // The condition starts the parts that FindAttachedEffect can find; setting it to 0 further
    // down ends them, and the same lookup then returns null.
    instance->GetEffectSet()->SetCondition(2);
    GetAppWorldEffectNode()->AddChild(instance);
    CXModel drawn(1), other(1);
    // Model and effect share the name 91000001 and differ only in their extension, while no
    // running effect has the other model's name.
    std::strcpy(drawn.m_szFileName, "91000001.obj");
    std::strcpy(other.m_szFileName, "91999999.obj");
    gear->Equipment().AddAttachedEffectModel(0, &drawn);
    gear->Equipment().AddAttachedEffectModel(1, &other);

    const CEffectEntry* entry = gear->Equipment().FindAttachedEffect(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(std::strncmp(entry->m_Record.szEffectName, "91000001", 8), 0);
    EXPECT_EQ(gear->Equipment().FindAttachedEffect(1), nullptr) << "no effect draws that model";
    EXPECT_EQ(gear->Equipment().FindAttachedEffect(2), nullptr) << "beyond the list";

    instance->GetEffectSet()->SetCondition(0);
    EXPECT_EQ(gear->Equipment().FindAttachedEffect(0), nullptr) << "its part is gone";
    // The list holds pointers to the two models on this stack frame, so it must be emptied before
    // they go out of scope.
    gear->Equipment().ClearItemVector();
    instance->m_bAlive = 0;
}

// Only the upper side is limited: 301 and 32767 become 300, while -5 stays. The returned pointer
// is the argument itself, as the stats are changed in place.
TEST(OwnCraftGearStats, AreCutTo300)
{
    GEAR_STAT stats{301, 300, -5, 32767, 0, 299};
    EXPECT_EQ(ClampGearStats(&stats), &stats);
    const int16_t expected[6] = {300, 300, -5, 300, 0, 299};
    EXPECT_EQ(std::memcmp(&stats, expected, sizeof expected), 0);
}

TEST_F(OwnCraftAttachments, TheSelectSlotCarriesThePilotAndTheLooksOfItsEquipment)
{
    std::unique_ptr<CCharacterSelectWindow> select;
    // Made only if no window exists yet; its constructor sets the global that the next line reads.
    // The pointer frees the window at the end of the test, and stays empty if another owner has
    // it.
    if (!g_pCharacterSelectWindow) select = std::make_unique<CCharacterSelectWindow>();
    CCharacterSelectWindow& window = *g_pCharacterSelectWindow;
    CHARACTER_INFO& own = gear->Pilot().Record();
    // All bytes of the slot are compared, so leftovers of a longer name would show behind
    // "Kestrel".
    std::memset(own.CharacterName, 0, sizeof(own.CharacterName));
    std::memcpy(own.CharacterName, "Kestrel", 7);
    own.CharacterUniqueNumber = 0x01020304;
    own.PilotKind = 3;
    own.PilotFace = 7;
    own.Race = 0x0180;
    own.UnitKind = 0x0100;
    own.AddedInventoryCount = 0x0A0B0C0D;
    CItemStore& store = *gear->m_pItemStore;
    // Position 2 a weapon with another look and colour; 4 a kind past 16 (no look, no effect);
    // 5 an armour with another look; 3 is not part of the slot.
    store.PutItem(std::make_unique<CItem>(Equipped(1, 7100001, 1, 0, 0, 0)));
    store.PutItem(std::make_unique<CItem>(Equipped(2, 7100002, 2, 3, 7199002, 7188002)));
    store.PutItem(std::make_unique<CItem>(Equipped(3, 7100003, 3, 3, 0, 0)));
    store.PutItem(std::make_unique<CItem>(Equipped(4, 7100004, 4, 20, 7199004, 7188004)));
    store.PutItem(std::make_unique<CItem>(Equipped(5, 7100005, 5, 16, 7199005, 7188005)));
    store.PutItem(std::make_unique<CItem>(Equipped(6, 7100006, 6, 17, 7199006, 0)));

    gear->StoreSelectSlot();
    const CHARACTER_SUMMARY& slot = window.GetSlotSummary(window.GetSelectedSlot());
    // Starts from zeros, so gaps are checked as well. Item numbers lie at 40 plus 4 for each
    // position after the first: position 4 is at 52, and 48 stays zero because position 3 is left
    // out.
    std::vector<uint8_t> expected(104, 0);
    std::memcpy(expected.data(), "Kestrel", 7);
    // Writes the lowest byte first, whatever the byte order of the machine.
    auto put = [&](size_t at, uint32_t value, size_t width = 4)
    {
        for (size_t i = 0; i < width; ++i) expected[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    put(20, 0x01020304);
    put(24, 0x0180, 2);
    put(26, 0x0100, 2);
    put(28, 7, 1);
    put(29, 3, 1);
    put(32, 0x0A0B0C0D);
    put(40, 7100001), put(44, 7100002), put(52, 7100004), put(56, 7100005), put(60, 7100006);
    // Position 4 appears under its own number at 92 because its look, 7199004, is not taken. The
    // look of position 6 and the colours of positions 4 and 5 appear nowhere in the slot.
    put(84, 7199005), put(88, 7199002), put(92, 7100004);
    put(96, 7188002), put(100, 0);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&slot);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + sizeof(slot)), expected);
}

TEST_F(OwnCraftMapEffect, AZoneItemMarksTheMapAroundTheCraftAndTellsTheServer)
{
    gear->m_vPos = D3DXVECTOR3(123.7f, -45.2f, 678.9f);
    CSkillManager& skills = *gear->m_pSkillManager;
    gear->StartMapEffect(1, 12345.6f, 250.0f);
    EXPECT_EQ(skills.GetSphereRadius(1), 250.0f);
    // One unit inside and one outside the radius of 250, measured from the craft's own x.
    EXPECT_TRUE(skills.IsInGuardSphere(123.7f + 249.0f, -45.2f, 678.9f)) << "the zone is centred on the craft";
    EXPECT_FALSE(skills.IsInGuardSphere(123.7f + 251.0f, -45.2f, 678.9f));

    const auto sent = Field(T_FC_CHARACTER_SHOW_MAP_EFFECT, 1);
    ASSERT_EQ(sent.size(), 1u);
    // Coordinates lose their fraction towards zero, so -45.2 becomes -45, sent as 0xD3 0xFF, and
    // 12345.6 becomes 12345. The padding puts the duration at byte 24 after the type, a multiple
    // of four.
    const std::vector<uint8_t> expected = {
        0x75, 0x32,             // type
        0x32, 0xC9, 0x10, 0x00, // effect 1100082
        0, 0, 0xE8, 0x03, 0, 0, // 0, 1000, 0
        0, 0, 0, 0, 0xE8, 0x03, // 0, 0, 1000
        123, 0, 0xD3, 0xFF, 0xA6, 0x02, // 123, -45, 678
        0, 0,                   // padding
        0x39, 0x30, 0, 0};      // 12345 ms
    EXPECT_EQ(sent[0], expected);

    gear->StartMapEffect(0, 0.0f, 0.0f);
    EXPECT_FALSE(skills.IsInGuardSphere(123.7f, -45.2f, 678.9f)) << "the zone ends";
    // The one message counted is still that of the start.
    EXPECT_EQ(Field(T_FC_CHARACTER_SHOW_MAP_EFFECT, 0).size(), 1u) << "ending sends nothing";
}
