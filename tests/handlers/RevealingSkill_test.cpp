// A revealing skill used by a pilot of the other nation on another craft near the hidden own
// craft: the own craft's cover shows the skill's effect, through the field dispatcher.
#include "DispatchedMessage.h"
#include "HandlerFixture.h"

#include "engine/EffectInstance.h"
#include "engine/ItemEffectList.h"
#include "faces/EngineServices.h"
#include "net/MessageTypes.h"
#include "world/OtherGear.h"
#include "world/Scene.h"
#include "world/SkillFixture.h"
#include "support/OtherCraftEntry.h"
#include "support/WorldEffects.h"

#include <cstdlib>

namespace
{
constexpr int32_t kRevealingSkill = 7815041;
constexpr uint16_t kUserIndex = 0x0151;
constexpr uint16_t kTargetIndex = 0x0152;
// The range is exclusive: the cases below expect the effect at a distance of 299 and none at
// exactly 300.
constexpr uint16_t kRevealRange = 300;

// Builds a 32-byte body with the skill number at 8, the user at 16 and the target at 18. The user
// comes first, so swapping the arguments changes whose position and nation are tested.
std::vector<uint8_t> UsedOn(uint16_t user, uint16_t target)
{
    orv::ByteWriter body;
    body.write(uint64_t{0x77}).write(kRevealingSkill).pad(4).write(user).write(target).pad(12);
    return body.release();
}
} // namespace

TEST_F(HandlerTest, ARevealingSkillOfTheOtherNationNearTheHiddenOwnCraftShowsOnItsCover)
{
    ASSERT_NE(g_pEffectManager, nullptr);
    world_effects::Reload(std::getenv("ORV_CONTENT_DIR")); // the skill's effect set
    PutSkillInfo(kRevealingSkill, SKILL_KIND_DURATION,
                 [](ITEM_INFO& skill)
                 {
                     skill.ParamKind[1] = 144;
                     // Range is compared with the target's distance from the own craft, and
                     // ImageNum is the effect number that flickers() counts below.
                     skill.Range = kRevealRange;
                     skill.ImageNum = 1100050;
                 });
    CMyGear& own = *g_pMyGear;
    own.Pilot().Record().ClientIndex = kOwnIndex;
    own.Pilot().Record().InfluenceType = 2;
    own.m_vPos = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    // Created only if absent, because the last part of the test adds to this list without a null
    // check.
    if (!own.m_pItemEffects) own.m_pItemEffects = new CItemEffectList(&own);
    OTHER_GEAR_RECORD record{};
    record.ClientIndex = kUserIndex;
    // Both craft must be in the scene before the message names them. The same record is used twice
    // with a different index, and only the target is kept, since the cases vary its nation and
    // position alone.
    ASSERT_NE(EnterOtherCraft(reinterpret_cast<const uint8_t*>(&record), sizeof(record)), nullptr);
    record.ClientIndex = kTargetIndex;
    COtherGear* target = EnterOtherCraft(reinterpret_cast<const uint8_t*>(&record), sizeof(record));
    ASSERT_NE(target, nullptr);
    struct CASE
    {
        const char* what;
        uint8_t targetNation;
        // 0 means not hidden. Both 1 and 2 are tried, but 2 appears only in the row at the range
        // limit.
        uint8_t ownAlpha;
        float distance;
        bool shown;
    } cases[] = {
        {"hidden, near, the other nation", 4, 1, 299.0f, true},
        {"the own nation", 2, 1, 100.0f, false},
        {"not hidden", 4, 0, 100.0f, false},
        {"at the range", 4, 2, 300.0f, false},
    };
    // The cover's flicker: the skill's effect following the own craft in the revealed condition.
    const auto flickers = [&own]
    {
        // Walks the children of the world effect node and counts those that match in parent,
        // effect number and condition. A missing node counts as zero.
        int count = 0;
        const CSceneNode* list = GetAppWorldEffectNode();
        for (const CSceneNode* node = list ? list->m_pChild : nullptr; node; node = node->m_pNext)
            if (const auto* effect = dynamic_cast<const CEffectInstance*>(node);
                effect && effect->m_pParent == &own && effect->GetEffectNumber() == 1100050 && effect->m_nCondition == 8)
                ++count;
        return count;
    };
    for (const CASE& c : cases)
    {
        target->m_Record.InfluenceType = c.targetNation;
        target->m_vPos = D3DXVECTOR3(c.distance, 0.0f, 0.0f);
        own.m_nAlphaMode = c.ownAlpha;
        // Effects of earlier cases may still hang in the scene, so each case checks the growth and
        // not the total.
        const int before = flickers();
        DispatchField(app->GetHandlers(), T_FC_SKILL_USE_SKILL_OK, UsedOn(kUserIndex, kTargetIndex));
        EXPECT_EQ(flickers() - before, c.shown ? 1 : 0) << c.what;
    }
    // A cover that holds the skill's set shows it in the revealed condition instead.
    own.m_pItemEffects->AddItemEffect(kRevealingSkill, 2);
    own.m_nAlphaMode = 1;
    target->m_Record.InfluenceType = 4;
    target->m_vPos = D3DXVECTOR3(100.0f, 0.0f, 0.0f);
    // Hidden, 100 away and of the other nation: these conditions would add an effect in the table
    // above. An unchanged count is therefore due to the set the cover already holds.
    const int before = flickers();
    DispatchField(app->GetHandlers(), T_FC_SKILL_USE_SKILL_OK, UsedOn(kUserIndex, kTargetIndex));
    EXPECT_EQ(flickers(), before);
    // The message must also leave the held set in place, and it is removed here so that the own
    // craft is left without it.
    ASSERT_NE(own.m_pItemEffects->GetItemEffect(kRevealingSkill), nullptr);
    own.m_pItemEffects->RemoveItemEffect(kRevealingSkill);
    own.m_nAlphaMode = 0;
}
