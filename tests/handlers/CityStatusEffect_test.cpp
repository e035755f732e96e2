// The status effect of the own gear type after a level, status or unit-kind change, while the
// pilot walks on foot in a city: the own craft walks with the pilot, so the effect goes on it.
#include "DispatchedMessage.h"
#include "HandlerFixture.h"

#include "engine/EffectInstance.h"
#include "engine/EffectManager.h"
#include "faces/EngineServices.h"
#include "net/MessageTypes.h"
#include "world/CityPilot.h"
#include "support/WorldEffects.h"

#include <cstdlib>

namespace
{
class CityStatusEffect : public HandlerTest
{
protected:
    // The status effects of the own craft in the application's effect list.
    int OwnEffects(int32_t number) const
    {
        int count = 0;
        const CSceneNode* list = GetAppWorldEffectNode();
        for (const CSceneNode* node = list ? list->m_pChild : nullptr; node; node = node->m_pNext)
            if (node->m_nType == UNIT_TYPE_EFFECT_INSTANCE && node->m_pParent == g_pMyGear &&
                static_cast<const CEffectInstance*>(node)->GetEffectNumber() == number)
                ++count;
        return count;
    }
};
} // namespace

TEST_F(CityStatusEffect, TheLevelStatusAndUnitKindChangesShowTheEffectOnThePilotWalkingInTheCity)
{
    ASSERT_NE(g_pEffectManager, nullptr);
    world_effects::ReloadWith(std::getenv("ORV_CONTENT_DIR"), {"01100005", "01100006"});
    CHARACTER_INFO& own = g_pMyGear->Pilot().Record();
    own.ClientIndex = kOwnIndex;
    own.UnitKind = 0x0001; // a B-gear
    app->SetCityMode(TRUE);
    ASSERT_NE(g_pCityPilot, nullptr) << "the pilot walks";
    struct CASE
    {
        uint16_t type;
        std::vector<uint8_t> body;
        int32_t effect;
    } cases[] = {
        {T_FC_CHARACTER_CHANGE_LEVEL, {0x02, 0x01, 12, 0}, 1100006},
        {T_FC_CHARACTER_CHANGE_STATUS, {0x02, 0x01, 1, 0}, 1100006},
        {T_FC_CHARACTER_CHANGE_UNITKIND, {0x02, 0x01, 0x00, 0x01}, 1100005}, // now an A-gear
    };
    for (const CASE& c : cases)
    {
        const int before = OwnEffects(c.effect);
        DispatchField(app->GetHandlers(), c.type, c.body);
        EXPECT_EQ(OwnEffects(c.effect), before + 1) << std::hex << c.type;
    }
    app->SetCityMode(FALSE);
}
