// What the effects learn of their owner units: the scene finds the unit among the ones it holds and
// reads its place, mounts, aim, holders and the flags the effect pass needs.
#include "world/Scene.h"

#include "data/GameRules.h"
#include "engine/EffectWorld.h"
#include "world/MyGear.h"
#include "world/MyGearFlight.h"
#include "world/MyGearTargeting.h"
#include "world/OtherGear.h"

#include <iterator>

namespace
{
// Where each of the owner's effect holders is kept among the unit's equipment holders.
constexpr EQUIP_HOLDER kHolderOf[] = {
    HOLDER_PRIMARY_A,        // EFFECT_HOLDER_PRIMARY_WEAPON
    HOLDER_PRIMARY_B,        // EFFECT_HOLDER_MOUNT2
    HOLDER_SECONDARY_A,      // EFFECT_HOLDER_SECONDARY_WEAPON
    HOLDER_SECONDARY_B,      // EFFECT_HOLDER_MOUNT4
    HOLDER_PRIMARY_EXTRA,    // EFFECT_HOLDER_AUXILIARY_WEAPON
    HOLDER_SECONDARY_SINGLE, // EFFECT_HOLDER_SPECIAL_WEAPON
    HOLDER_BODY,             // EFFECT_HOLDER_POSITION0
    HOLDER_ENGINE,           // EFFECT_HOLDER_POSITION6
    HOLDER_ACCESSORY_A,      // EFFECT_HOLDER_POSITION7
};
static_assert(std::size(kHolderOf) == EFFECT_HOLDER_COMPANION);

// The holders whose effects stay with a craft whose pilot is shown on foot.
constexpr EQUIP_HOLDER kCharacterHolders[EFFECT_CHARACTER_HOLDER_COUNT] = {HOLDER_ACCESSORY_A, HOLDER_ACCESSORY_B,
                                                                          HOLDER_MARK};

// Only a unit the scene still holds is read: an effect must not reach a unit that has left.
CUnit* FindLiveUnit(const CSceneNode* node)
{
    if (!node) return nullptr;
    if (node == g_pMyGear) return g_pMyGear;
    if (!g_pScene) return nullptr;
    const int32_t type = node->m_nType;
    if (type != UNIT_TYPE_OTHER_GEAR && type != UNIT_TYPE_GAME_MASTER && type != UNIT_TYPE_MONSTER) return nullptr;
    CUnit* unit = g_pScene->FindUnit(static_cast<const CUnit*>(node)->GetClientIndex());
    return unit == node ? unit : nullptr;
}

void ReadOwnCraft(CMyGear& own, EFFECT_OWNER& out)
{
    out.vAim = own.Targeting().m_vAimDir;
    out.vAimPoint = own.Targeting().m_vAimPoint;
    out.nSteering = own.Flight().m_bySkillMode; // 2 in a skill stance: the turrets face the aim's heading
    out.nCursorX = own.Targeting().m_ptCursor.x;
    if (const CUnit* target = own.Targeting().m_PrimaryTarget.Get())
    {
        out.bHasTarget = true;
        out.vTarget = target->m_vPos;
    }
}

void ReadOtherCraft(const COtherGear& gear, EFFECT_OWNER& out)
{
    out.vAim = gear.m_vWeaponAim;
    out.bShown = gear.m_bShown != 0;
    out.bCharacterMode = gear.m_bOnFoot != 0;
    out.nFar = gear.m_bFar;
    for (int position = 0; position < EFFECT_OWNER_EQUIP_POSITIONS; ++position)
        out.nEquipItems[position] = static_cast<int32_t>(gear.GetEquipmentEntry(position));
    // Concealed from the own craft: invisible, faded, and of another nation.
    const bool otherNation = !g_pMyGear || !IsInfluenceMatch(g_pMyGear->Pilot().InfluenceType(),
                                                             gear.m_Record.InfluenceType, 1);
    out.bConcealed = gear.m_Record.Equipment[EQ_INVISIBLE] != 0 && otherNation && gear.m_nAlphaMode == 2;
}

bool QuerySceneEffectOwner(const CSceneNode* node, EFFECT_OWNER& out)
{
    CUnit* unit = FindLiveUnit(node);
    if (!unit) return false;
    out.nUnitType = unit->m_nType;
    out.vPos = unit->m_vPos;
    out.vForward = unit->m_vForward;
    out.vSide = unit->m_vSide;
    out.vUp = unit->m_vUp;
    out.vCourse = unit->m_vForward;
    out.mWorld = unit->m_matWorld;
    for (int mount = 0; mount < 4; ++mount) out.mMount[mount] = unit->m_matMount[mount];
    out.nGearKind = unit->GetUnitKind();
    out.bPos5Attribute = unit->HasPos5ItemAttribute() != 0;
    for (int holder = 0; holder < EFFECT_HOLDER_COMPANION; ++holder)
        out.ppHolders[holder] = &unit->m_pEquipEffect[kHolderOf[holder]];
    out.ppHolders[EFFECT_HOLDER_COMPANION] = &unit->m_pItemEffect;
    for (int i = 0; i < EFFECT_CHARACTER_HOLDER_COUNT; ++i)
        out.pCharacterHolders[i] = unit->m_pEquipEffect[kCharacterHolders[i]];
    out.nAlpha = unit->m_nAlpha;
    out.nUnitState = unit->m_nUnitState;
    if (unit == g_pMyGear)
        ReadOwnCraft(*g_pMyGear, out);
    else if (unit->m_nType == UNIT_TYPE_OTHER_GEAR || unit->m_nType == UNIT_TYPE_GAME_MASTER)
        ReadOtherCraft(*static_cast<const COtherGear*>(unit), out);
    return true;
}
} // namespace

void CScene::InstallEffectOwners()
{
    SetEffectOwnerQuery(QuerySceneEffectOwner);
}
