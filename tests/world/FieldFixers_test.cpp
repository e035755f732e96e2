// Fixers dropped on the field: one per key, and only the own craft's fixer lends it its item's
// parameters, until they are taken back.
#include "WorldFixture.h"

#include "data/ItemKind.h"
#include "data/ParamFactor.h"
#include "world/DropItem.h"
#include "world/UnitFixtures.h"

#include <cstring>
#include <vector>

namespace
{
std::vector<uint8_t> FixerBody(uint16_t target, uint16_t owner, int32_t key, int32_t itemNumber)
{
    std::vector<uint8_t> body(12);
    std::memcpy(body.data(), &target, 2);
    std::memcpy(body.data() + 2, &owner, 2);
    std::memcpy(body.data() + 4, &key, 4);
    std::memcpy(body.data() + 8, &itemNumber, 4);
    return body;
}

class FieldFixers : public WorldTest
{
};
} // namespace

TEST_F(FieldFixers, OnlyTheOwnFixerLendsItsParametersUntilTheyAreTakenBack)
{
    constexpr int32_t kFixer = 7000400;
    constexpr int kKind = 28;
    ITEM_INFO info = MakeItemInfo(kFixer, ITEMKIND_DEFENSE, "fixer");
    info.ParamKind[0] = kKind;
    info.ParamValue[0] = 0.25f;
    info.ParamKind[1] = 166; // no slot: the own craft's first special state
    info.ParamValue[1] = 1.0f;
    ASSERT_NE(PutItem(info), nullptr);
    COtherGear* other = g_pScene->m_OtherGears[0x0203] = MakeUnit<COtherGear>(0x0203).release();
    CUnit* own = g_pMyGear;
    g_pScene->PrepareFirstMap();

    // Another pilot's fixer on the own craft: it lies on the field, the own craft stays as it was.
    const auto theirs = FixerBody(kOwnIndex, 0x0203, 51, kFixer);
    g_pScene->AddFixer(own, other, theirs.data(), theirs.size());
    ASSERT_NE(g_pScene->FindDropItem(51), nullptr);
    EXPECT_EQ(g_pScene->FindDropItem(51)->m_nType, UNIT_TYPE_FIXER);
    EXPECT_EQ(GetDesParamValue(g_pMyGear->GetParamFactor(), kKind), 0.0f);

    const auto mine = FixerBody(0x0203, kOwnIndex, 52, kFixer);
    g_pScene->AddFixer(other, own, mine.data(), mine.size());
    g_pScene->AddFixer(other, own, mine.data(), mine.size()); // the same key again: nothing
    EXPECT_EQ(CountChildren(g_pScene->m_pDropItems), 2);
    EXPECT_EQ(GetDesParamValue(g_pMyGear->GetParamFactor(), kKind), 0.25f) << "lent once";
    EXPECT_EQ(g_pMyGear->m_SpecialState.first, 1);
    g_pScene->RemoveFixerParams(52);
    EXPECT_EQ(GetDesParamValue(g_pMyGear->GetParamFactor(), kKind), 0.0f);
    EXPECT_EQ(g_pMyGear->m_SpecialState.first, -1);

    // The field-object search walks the field's list only, never the scene's effect objects.
    EXPECT_EQ(g_pScene->FindFieldObject(UNIT_TYPE_FIXER, other), g_pScene->FindDropItem(52));
    EXPECT_EQ(g_pScene->FindFieldObject(UNIT_TYPE_FIXER, own), g_pScene->FindDropItem(51));
    g_pScene->AddEffectObject(other, 500.0f, 1100081, UNIT_TYPE_SCENE_EFFECT, {0, 0, 1}, {0, 1, 0}, nullptr);
    ASSERT_EQ(g_pScene->m_EffectObjects.size(), 1u);
    EXPECT_EQ(g_pScene->FindFieldObject(UNIT_TYPE_SCENE_EFFECT, other), nullptr);

    // The fixers let go of a unit that leaves with it.
    g_pScene->KillObjectsOfUnit(other);
    EXPECT_EQ(g_pScene->FindDropItem(52)->m_bAlive, 0);
    EXPECT_EQ(g_pScene->FindDropItem(51)->m_bAlive, 1);
}
