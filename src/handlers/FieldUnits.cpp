/*
 * Resolves the client indexes that field messages carry into units and hangs free effects on units
 * or at a point. The code keeps no state: it reads g_pMyGear, g_pScene and g_pCityPilot anew on
 * each call, and a missing one gives 0, false, null or no effect. The skill and status functions
 * only choose an effect number; for units, ShowEffectOn then builds the effect and passes it to
 * the application's list.
 */
#include "handlers/FieldUnits.h"

#include "faces/EngineServices.h"
#include "engine/EffectInstance.h"
#include "net/CharacterInfo.h"
#include "platform/DebugOut.h"
#include "world/CityPilot.h"
#include "world/MonsterUnit.h"
#include "world/MyGear.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <memory>

namespace field_units
{
uint16_t OwnIndex()
{
    return g_pMyGear ? g_pMyGear->Pilot().ClientIndex() : 0;
}

bool IsOwnIndex(uint16_t index)
{
    // The null test matters: without an own craft OwnIndex() gives 0, and comparing with that
    // would make index 0 count as the own one.
    return g_pMyGear && index == g_pMyGear->Pilot().ClientIndex();
}

COtherGear* FindOtherGear(uint16_t index)
{
    if (!g_pScene) return nullptr;
    const auto found = g_pScene->m_OtherGears.find(index);
    return found == g_pScene->m_OtherGears.end() ? nullptr : found->second;
}

CMonsterUnit* FindMonster(uint16_t index)
{
    if (!g_pScene) return nullptr;
    const auto found = g_pScene->m_Monsters.find(index);
    return found == g_pScene->m_Monsters.end() ? nullptr : found->second;
}

CUnit* FindUnit(uint16_t index)
{
    if (IsOwnIndex(index)) return g_pMyGear;
    return g_pScene ? g_pScene->FindUnit(index) : nullptr;
}

namespace
{
// The application's effect list keeps an effect that loaded; one that did not goes at once.
void KeepIfLoaded(CSceneNode& list, std::unique_ptr<CEffectInstance> effect)
{
    // Ownership moves to the list only here; an effect that is not valid is destroyed with the
    // unique_ptr when this returns.
    if (effect->IsValid()) list.AddChild(effect.release());
}
} // namespace

void ShowEffectOn(CUnit& unit, int32_t effectNumber, uint64_t condition)
{
    CSceneNode* list = GetAppWorldEffectNode();
    if (!list) return;
    auto effect = std::make_unique<CEffectInstance>(&unit, effectNumber);
    if (condition != 0) effect->SetBodyCondition(condition);
    KeepIfLoaded(*list, std::move(effect));
}

void ShowLearnedSkillEffect(bool cityMode)
{
    constexpr int32_t kLearnedSkillEffect = 1100078;
    if (!cityMode)
    {
        if (g_pMyGear) ShowEffectOn(*g_pMyGear, kLearnedSkillEffect);
        return;
    }
    // The effects follow units only; the pilot on foot gets it where it stands.
    CSceneNode* list = GetAppWorldEffectNode();
    if (!list || !g_pCityPilot) return;
    const D3DXVECTOR3& at = g_pCityPilot->m_vPos;
    KeepIfLoaded(*list, std::make_unique<CEffectInstance>(kLearnedSkillEffect, at.x, at.y, at.z));
}

void ShowStatusEffect(CUnit& unit, uint16_t unitKind)
{
    struct KIND_EFFECT
    {
        uint16_t mask;
        int32_t effect;
    };
    static constexpr KIND_EFFECT kEffects[] = {{UNITKIND_BGEAR_MASK, 1100006},
                                               {UNITKIND_MGEAR_MASK, 1100007},
                                               {UNITKIND_AGEAR_MASK, 1100005},
                                               {UNITKIND_IGEAR_MASK, 1100008}};
    for (const KIND_EFFECT& kind : kEffects)
        if (unitKind & kind.mask)
        {
            // The table order decides for a kind with several bits: with both the BGEAR and the
            // AGEAR bit set, 1100006 shows and 1100005 does not.
            ShowEffectOn(unit, kind.effect);
            return;
        }
}

bool BodyFits(const orv::ByteReader& reader, const char* type)
{
    if (reader.ok()) return true;
    DbgOut("%s: a body of %zu bytes is too short, dropped\n", type, reader.size());
    return false;
}
} // namespace field_units
