// The effects that dress the carousel's crafts: the backdrop, each pilot's body, weapons and
// armour parts from the summary's equipment, and an armour that hides the weapons.
#include "world/WorldFixture.h"

#include "data/ItemKind.h"
#include "engine/EffectInstance.h"
#include "windows/select/CharacterSelectWindow.h"
#include "windows/select/SelectScene.h"

#include <algorithm>
#include <cstring>

namespace
{
// Fills the item table with two guns, a rocket and an armour, writes their numbers into raw
// character summaries and lets the select scene render so that it attaches its effects. The
// children of the world's effect node are then read back as sorted numbers. That node outlives a
// render, so it is emptied between the two pilots, and m_bEffectsAttached must go back to 0 before
// a render attaches anything again.
constexpr uint32_t kPlainGun = 7300100, kRocket = 7300200, kHidingArmour = 7300300, kHiddenGun = 7023980;
constexpr int32_t kBodyModel = 12000100;

// Writes four bytes at a raw byte offset. Nothing checks the range, so offset + 4 must stay within
// the summary.
void PutAt(CHARACTER_SUMMARY& summary, size_t offset, uint32_t item)
{
    std::memcpy(reinterpret_cast<uint8_t*>(&summary) + offset, &item, sizeof(item));
}

CHARACTER_SUMMARY Pilot(uint32_t number, uint16_t unitKind)
{
    CHARACTER_SUMMARY summary{};
    summary.CharacterUniqueNumber = number;
    summary.UnitKind = unitKind;
    return summary;
}

class SelectSceneEffects : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        ITEM_INFO gun = MakeItemInfo(kPlainGun, 0, "gun");
        gun.ImageNum = 7100000;
        PutItem(gun);
        ITEM_INFO rocket = MakeItemInfo(kRocket, 8, "rocket");
        rocket.ImageNum = 7810000;
        PutItem(rocket);
        ITEM_INFO armour = MakeItemInfo(kHidingArmour, ITEMKIND_DEFENSE, "armour");
        armour.Flags = 0x200000;
        armour.ImageNum = 6000000;
        PutItem(armour);
        // No summary here carries this item: the scene itself picks it in place of the A gear's
        // gun. Its barrel is expected 100000 above ImageNum, 7400000 giving 7500000, just as the
        // plain gun's 7100000 gives 7200000.
        ITEM_INFO hidden = MakeItemInfo(kHiddenGun, 0, "hidden");
        hidden.ImageNum = 7400000;
        PutItem(hidden);
    }
    // The effect numbers attached to the world since the list was last cleared.
    static std::vector<int32_t> Attached()
    {
        std::vector<int32_t> numbers;
        for (CSceneNode* node = GetAppWorldEffectNode()->m_pChild; node; node = node->m_pNext)
            numbers.push_back(static_cast<CEffectInstance*>(node)->GetEffectNumber());
        // Sorting makes the comparison independent of the order of attachment, while duplicates
        // stay visible.
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
    static void ClearAttached()
    {
        while (CSceneNode* node = GetAppWorldEffectNode()->m_pChild) GetAppWorldEffectNode()->RemoveChild(node);
    }
    CCharacterSelectWindow select;
};
} // namespace

TEST_F(SelectSceneEffects, EachPilotWearsItsWeaponsAndAHidingArmourKeepsOnlyTheAGearsSubstitute)
{
    ASSERT_NE(GetAppWorldEffectNode(), nullptr);
    CSelectScene& scene = *select.m_pSelectScene;
    ClearAttached();

    // A B gear without armour, with a gun and a rocket.
    CHARACTER_SUMMARY armed = Pilot(1, 1);
    PutAt(armed, 44, kPlainGun);
    PutAt(armed, 52, kRocket);
    select.m_Summaries[0] = armed;
    scene.SetSelectModel(0, kBodyModel);
    scene.m_bEffectsAttached = 0;
    scene.RenderSelectUnits();
    EXPECT_EQ(Attached(), (std::vector<int32_t>{1100013, 7110000, 7110001, 7200000, 7200001, kBodyModel}))
        << "backdrop, both rocket pods, both gun barrels and the body";
    EXPECT_EQ(scene.m_bEffectsAttached, 1);
    scene.RenderSelectUnits();
    EXPECT_EQ(Attached().size(), 6u) << "attached once until the flag is cleared";

    // An A gear in a hiding armour: only the substitute gun shows, no rockets.
    ClearAttached();
    CHARACTER_SUMMARY hiding = Pilot(2, 256);
    PutAt(hiding, 44, kPlainGun);
    PutAt(hiding, 52, kRocket);
    PutAt(hiding, 56, kHidingArmour);
    select.m_Summaries[0] = hiding;
    scene.m_bEffectsAttached = 0;
    scene.RenderSelectUnits();
    // Only the weapons' numbers are counted, so other effects the armour brings do not matter.
    const std::vector<int32_t> attached = Attached();
    EXPECT_EQ(std::count(attached.begin(), attached.end(), 7500000), 1) << "the substitute's barrel";
    for (int32_t weapon : {7200000, 7200001, 7110000, 7110001})
        EXPECT_EQ(std::count(attached.begin(), attached.end(), weapon), 0) << weapon << " is hidden";
}
