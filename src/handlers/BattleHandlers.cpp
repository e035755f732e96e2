// The battle as the field server decides it: units fire, guided shots and mines find or miss,
// dummies, fixers and battle items come and go, shields and decoys switch, bullets refill and
// damage numbers show.
#include "handlers/BattleHandlers.h"

#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "engine/ConditionEffectSet.h"
#include "handlers/FieldUnits.h"
#include "handlers/HandlerWindows.h"
#include "world/AttackManager.h"
#include "world/DropItem.h"
#include "world/Mine.h"
#include "world/MonsterUnit.h"
#include "world/MyGear.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearTargeting.h"
#include "world/OtherGear.h"
#include "world/Scene.h"
#include "world/Shots.h"
#include "world/SkillManager.h"

#include <cmath>

namespace
{
// Slots 1 to 100 belong to the primary weapon; slot 0 and those above 100 go to the secondary.
constexpr uint8_t kLastPrimarySlot = 100;
constexpr uint8_t kSlotWithoutCount = 5;
constexpr uint32_t kShieldOnCondition = 12;
constexpr uint32_t kShieldOffCondition = 18;
constexpr uint32_t kMineDropCondition = 4;
constexpr uint32_t kMineHitCondition = MINE_CONDITION_EXPLODING;
constexpr int32_t kShotHit = 7;
// Marks a mine attack without a craft as its target; it is no valid craft index.
constexpr uint16_t kNoTarget = 0xFFFF;
constexpr uint8_t kParamDummyKind = 124;
constexpr uint16_t kKindWithParams = 14;
constexpr int32_t kDropItemExplode = 7;

// Switches a weapon body condition on and straight back, which plays its effect once.
void PulseWeaponCondition(CUnit& unit, uint32_t condition)
{
    unit.ChangeWeaponBodyCondition(condition, 0, 1);
    unit.ChangeWeaponBodyCondition(condition, 0, 0);
}

// The first guided shot of the weapon objects fired by that attacker under that shot number.
CShotHitTester* FindGuidedShot(uint16_t attacker, uint16_t shotNumber)
{
    // Shot numbers are matched together with the attacker, since two attackers may use the same
    // number. Null means the shot is no longer in the scene, which callers treat as nothing to do.
    if (!g_pScene || !g_pScene->m_pWeaponObjects) return nullptr;
    for (CSceneNode* node = g_pScene->m_pWeaponObjects->m_pChild; node; node = node->m_pNext)
    {
        // The list holds other objects too, such as mines, so the type has to be tested before the
        // cast.
        if (node->m_nType != UNIT_TYPE_GUIDED_SHOT_A && node->m_nType != UNIT_TYPE_GUIDED_SHOT_B) continue;
        auto* shot = static_cast<CShotHitTester*>(node);
        if (shot->m_Owner.Index == attacker && shot->m_nShotNumber == shotNumber) return shot;
    }
    return nullptr;
}

// The own craft or a craft of the other-craft map; the dummy owners and shield holders.
CUnit* FindCraft(uint16_t index)
{
    // Returns the own craft as a plain unit, so callers can treat both kinds alike and compare
    // with g_pMyGear where the own craft needs more.
    if (field_units::IsOwnIndex(index)) return g_pMyGear;
    return field_units::FindOtherGear(index);
}

// The skill in use whose definition names the dummy parameter among its eight.
bool IsDummySkill(int32_t skillNumber)
{
    // An unknown skill number counts as no dummy skill, so its skill is left running.
    const ITEM_INFO* record = g_pInfoCache ? g_pInfoCache->GetItemInfo(skillNumber) : nullptr;
    if (!record) return false;
    for (uint8_t kind : record->ParamKind)
        if (kind == kParamDummyKind) return true;
    return false;
}
} // namespace

// Applies a shot the server has accepted. The few fields needed here are read at fixed places
// (slot at byte 22, bullets left at byte 32), then the whole report goes to the firing unit, which
// reads the rest itself.
void CBattleHandlers::FieldSocketBattleAttackOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto attacker = reader.read<uint16_t>();
    reader.skip(20);
    const auto slot = reader.read<uint8_t>();
    reader.skip(9);
    const auto bulletsLeft = reader.read<uint16_t>();
    // 34 bytes have been passed so far; skipping the rest makes the size check cover the whole
    // report before OnAttack gets it.
    reader.skip(ATTACK_REPORT_SIZE - 34);
    if (!field_units::BodyFits(reader, "T_FC_BATTLE_ATTACK_OK") || !g_pMyGear) return;
    if (field_units::IsOwnIndex(attacker))
    {
        CAttackManager* weapon =
            slot >= 1 && slot <= kLastPrimarySlot ? g_pMyGear->GetPrimaryAttack() : g_pMyGear->GetSecondaryAttack();
        // The server's count replaces the local one, except for slot 5, whose report leaves it
        // alone. Slot 3 with 40 bullets left sets the primary weapon to 40, slot 120 sets the
        // secondary.
        if (weapon && !(slot <= kLastPrimarySlot && slot == kSlotWithoutCount)) weapon->SetBulletCount(bulletsLeft);
        g_pMyGear->OnAttack(body.data(), body.size());
        return;
    }
    // Monsters and craft share one index space, split at FIRST_MONSTER_INDEX. The cast gives both
    // branches the same type; an attacker that is not present is ignored.
    CUnit* unit = attacker >= field_units::FIRST_MONSTER_INDEX
                      ? static_cast<CUnit*>(field_units::FindMonster(attacker))
                      : field_units::FindOtherGear(attacker);
    if (unit) unit->OnAttack(body.data(), body.size());
}

// Marks a guided shot as having reached its target and, if that is a monster, makes the monster
// react.
void CBattleHandlers::FieldSocketBattleAttackFindOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto attacker = reader.read<uint16_t>();
    const auto target = reader.read<uint16_t>();
    reader.skip(4);
    const auto shotNumber = reader.read<uint16_t>();
    reader.skip(2);
    if (!field_units::BodyFits(reader, "T_FC_BATTLE_ATTACK_FIND_OK")) return;
    CShotHitTester* shot = FindGuidedShot(attacker, shotNumber);
    if (!shot) return;
    // Set before the target is looked up, so the shot ends even when the target is a craft or a
    // monster that is gone.
    shot->m_nState = kShotHit;
    if (target < field_units::FIRST_MONSTER_INDEX) return;
    CMonsterUnit* monster = field_units::FindMonster(target);
    if (!monster) return;
    // The monster flinches away from where the shot struck.
    D3DXVECTOR3 away = monster->m_vPos - shot->m_vPos;
    // Scales the direction to length 1: an offset of (3, 0, 4) has length 5 and becomes (0.6, 0,
    // 0.8). If shot and monster share one position, the vector stays zero instead of being divided
    // by zero.
    const float length = std::sqrt(away.x * away.x + away.y * away.y + away.z * away.z);
    if (length > 0.0f) away *= 1.0f / length;
    monster->m_vTurn = away;
    monster->m_bHitReaction = 1;
    monster->m_fHitReactionTimer = 1.0f;
}

// Only flags the shot as evaded; its state and its place in the scene are not changed here.
void CBattleHandlers::FieldSocketBattleAttackEvasionOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto attacker = reader.read<uint16_t>();
    reader.skip(18);
    const auto shotNumber = reader.read<uint16_t>();
    reader.skip(2);
    if (!field_units::BodyFits(reader, "T_FC_BATTLE_ATTACK_EVASION_OK")) return;
    if (CShotHitTester* shot = FindGuidedShot(attacker, shotNumber)) shot->m_bEvaded = 1;
}

// Adds a mine for any owner to the scene; for the own craft it also plays the drop effect, updates
// the bullet count and registers the mine with the weapon.
void CBattleHandlers::FieldSocketBattleDropMineOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto owner = reader.read<uint16_t>();
    reader.skip(16);
    const auto bulletsLeft = reader.read<uint16_t>();
    if (!field_units::BodyFits(reader, "T_FC_BATTLE_DROP_MINE_OK") || !g_pScene ||
        !g_pScene->m_pWeaponObjects)
        return;
    // The mine reads its values from the body itself, so it is built only after the size check has
    // passed.
    auto* mine = new CMine(body.data(), body.size(), false);
    g_pScene->m_pWeaponObjects->AddChild(mine);
    if (!field_units::IsOwnIndex(owner)) return;
    PulseWeaponCondition(*g_pMyGear, kMineDropCondition);
    if (CAttackManager* weapon = g_pMyGear->GetSecondaryAttack())
    {
        weapon->SetBulletCount(bulletsLeft);
        // The weapon refers to the same object that the scene holds, not to a second mine.
        weapon->AddMine(mine);
    }
}

// Sends a lying mine after its target. The target decides what happens if it cannot be found: for
// a craft the mine stays as it is, for a monster it is removed.
void CBattleHandlers::FieldSocketBattleMineAttackOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto mineId = reader.read<int32_t>();
    reader.skip(6);
    const auto target = reader.read<uint16_t>();
    const auto dummyKey = reader.read<uint32_t>();
    if (!field_units::BodyFits(reader, "T_FC_BATTLE_MINE_ATTACK_OK") || !g_pScene ||
        !g_pScene->m_pWeaponObjects)
        return;
    CMine* mine = nullptr;
    // Only a mine still lying qualifies, so a repeated message cannot give a new target to one
    // that is already chasing or exploding.
    for (CSceneNode* node = g_pScene->m_pWeaponObjects->m_pChild; node && !mine; node = node->m_pNext)
        if (node->m_nType == UNIT_TYPE_MINE && static_cast<CMine*>(node)->m_nMineId == mineId &&
            static_cast<CMine*>(node)->m_nState == MINE_LYING)
            mine = static_cast<CMine*>(node);
    if (!mine) return;
    CUnit* unit = nullptr;
    // Indices from 1 up to just below the first monster are craft; 0, 0xFFFF and the monster range
    // go to the monster lookup.
    if (target != 0 && target != kNoTarget && target < field_units::FIRST_MONSTER_INDEX)
    {
        unit = FindCraft(target);
        if (!unit) return;
    }
    else
    {
        unit = field_units::FindMonster(target);
        if (!unit)
        {
            // The mine's target is gone: the mine goes too.
            mine->m_bAlive = 0;
            return;
        }
    }
    mine->SetTarget(unit);
    mine->m_nDummyKey = static_cast<int32_t>(dummyKey);
    // Set last, once the target and the dummy key are in place for the chase.
    mine->m_nState = MINE_CHASING;
}

// Blows up a mine that has reached its target. Unlike the attack message above, it does not ask
// for a particular mine state.
void CBattleHandlers::FieldSocketBattleMineAttackFindOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto mineId = reader.read<int32_t>();
    reader.skip(12);
    if (!field_units::BodyFits(reader, "T_FC_BATTLE_MINE_ATTACK_FIND_OK")) return;
    CMine* mine = FindMine(mineId);
    if (!mine) return;
    // If the hit condition is already on, the effect is not started a second time.
    if (!(mine->m_nCondLow & kMineHitCondition))
    {
        mine->m_nCondLow = kMineHitCondition;
        mine->m_nCondHigh = 0;
        if (mine->m_pEffectSet) mine->m_pEffectSet->SetCondition(MakeCondition(kMineHitCondition, 0));
    }
    mine->m_nState = MINE_EXPLODING;
    // Gives up the id, so a later message naming it does not find this exploding mine.
    mine->m_nMineId = -1;
}

// Replaces the full set of dummies around a craft with the one listed in the message.
void CBattleHandlers::FieldSocketBattleDropDummyOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto owner = reader.read<uint16_t>();
    reader.skip(6);
    const auto count = reader.read<int32_t>();
    // The negative test comes first, because the cast to size_t would turn -1 into a huge count. A
    // count of 3 needs 12 bytes of keys behind it; a failed reader makes the size check below
    // refuse the message.
    if (count < 0 || !reader.needRecords(static_cast<size_t>(count), sizeof(uint32_t)))
        reader.fail();
    if (!field_units::BodyFits(reader, "T_FC_BATTLE_DROP_DUMMY_OK")) return;
    CUnit* unit = FindCraft(owner);
    if (!unit) return;
    // The old dummies go first, so a repeated message does not pile up duplicates, and a count of
    // 0 clears them.
    unit->RemoveAllDummies();
    unit->AddDummies(unit, body.data(), body.size());
}

// Takes a single dummy away and leaves the skills alone, unlike the explode message.
void CBattleHandlers::FieldSocketBattleDeleteDummyOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto owner = reader.read<uint16_t>();
    reader.skip(2);
    const auto dummy = reader.read<uint32_t>();
    if (!field_units::BodyFits(reader, "T_FC_BATTLE_DELETE_DUMMY_OK")) return;
    if (CUnit* unit = FindCraft(owner)) unit->RemoveDummy(dummy);
}

// Removes a dummy that was shot and, when it was the own craft's last, ends the skills that keep
// dummies in use.
void CBattleHandlers::FieldSocketBattleExplodeDummyOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto owner = reader.read<uint16_t>();
    reader.skip(2);
    const auto dummy = reader.read<uint32_t>();
    if (!field_units::BodyFits(reader, "T_FC_BATTLE_EXPLODE_DUMMY_OK")) return;
    CUnit* unit = FindCraft(owner);
    if (!unit) return;
    unit->RemoveDummy(dummy);
    // Other craft stop here, as do own craft with dummies left; the count is read after the
    // removal, so it already leaves out the exploded one.
    if (unit != g_pMyGear || unit->GetDummyCount() > 0 || !g_pMyGear->GetSkillManager()) return;
    // The last dummy is gone: the skills that made them end.
    for (CSkill* skill : std::vector<CSkill*>(g_pMyGear->GetSkillManager()->GetUsingSkills()))
        if (IsDummySkill(skill->GetNumber())) skill->SetState(SKILL_STATE_ENDED, 0);
}

// Adds a fixer between two units, identified by its key.
void CBattleHandlers::FieldSocketBattleDropFixerOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto target = reader.read<uint16_t>();
    const auto attacker = reader.read<uint16_t>();
    const auto key = reader.read<uint32_t>();
    reader.skip(4);
    if (!field_units::BodyFits(reader, "T_FC_BATTLE_DROP_FIXER_OK") || !g_pScene) return;
    // A key already in the scene is ignored, so a repeated message adds no second fixer.
    if (g_pScene->FindDropItem(static_cast<int32_t>(key))) return;
    CUnit* targetUnit = field_units::FindUnit(target);
    CUnit* attackerUnit = field_units::FindUnit(attacker);
    // Both units must be present, as the fixer is tied to the two of them; otherwise it is not
    // created.
    if (targetUnit && attackerUnit) g_pScene->AddFixer(targetUnit, attackerUnit, body.data(), body.size());
}

void CBattleHandlers::FieldSocketBattleAttackHideItem(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    const auto key = reader.read<uint32_t>();
    if (field_units::BodyFits(reader, "T_FC_BATTLE_ATTACK_HIDE_ITEM") && g_pScene)
        g_pScene->KillDropItem(static_cast<int32_t>(key));
}

// Removes a battle item like the plain hide message, and for the own craft also takes back what a
// fixer of kind 14 had changed in its parameters.
void CBattleHandlers::FieldSocketBattleAttackHideItemWKind(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto owner = reader.read<uint16_t>();
    const auto kind = reader.read<uint16_t>();
    const auto key = reader.read<uint32_t>();
    if (!field_units::BodyFits(reader, "T_FC_BATTLE_ATTACK_HIDE_ITEM_W_KIND") || !g_pScene) return;
    g_pScene->KillDropItem(static_cast<int32_t>(key));
    if (kind == kKindWithParams && field_units::IsOwnIndex(owner))
        g_pScene->RemoveFixerParams(static_cast<int32_t>(key));
}

void CBattleHandlers::FieldSocketBattleAttackExplodeItem(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    const auto key = reader.read<uint32_t>();
    if (!field_units::BodyFits(reader, "T_FC_BATTLE_ATTACK_EXPLODE_ITEM") || !g_pScene) return;
    // The item stays in the scene and only changes state, whereas the hide messages kill it at
    // once.
    if (CDropItem* item = g_pScene->FindDropItem(static_cast<int32_t>(key))) item->m_nState = kDropItemExplode;
}

// Shows a shield switching on or off. The own craft keeps the state in its secondary weapon, other
// craft in their shield flag.
void CBattleHandlers::FieldSocketBattleToggleShieldResult(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    const auto on = reader.read<uint8_t>();
    if (!field_units::BodyFits(reader, "T_FC_BATTLE_TOGGLE_SHIELD_RESULT")) return;
    const uint32_t condition = on ? kShieldOnCondition : kShieldOffCondition;
    if (field_units::IsOwnIndex(index))
    {
        CAttackManager* weapon = g_pMyGear->GetSecondaryAttack();
        // Without a secondary weapon there is nowhere to keep the state, so the effect is not
        // played either.
        if (!weapon) return;
        PulseWeaponCondition(*g_pMyGear, condition);
        weapon->m_bToggleOn = on ? 1 : 0;
        return;
    }
    if (COtherGear* gear = field_units::FindOtherGear(index))
    {
        PulseWeaponCondition(*gear, condition);
        gear->m_bShieldOn = on ? 1 : 0;
    }
}

// Switches a decoy using the same two effects as the shield. Other craft only show the effect; the
// own craft also gains or loses the decoy item's parameters.
void CBattleHandlers::FieldSocketBattleToggleDecoyOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    const auto on = reader.read<uint8_t>();
    reader.skip(1);
    const auto decoy = reader.read<int32_t>();
    if (!field_units::BodyFits(reader, "T_FC_BATTLE_TOGGLE_DECOY_OK")) return;
    const uint32_t condition = on ? kShieldOnCondition : kShieldOffCondition;
    if (!field_units::IsOwnIndex(index))
    {
        if (COtherGear* gear = field_units::FindOtherGear(index)) PulseWeaponCondition(*gear, condition);
        return;
    }
    CAttackManager* weapon = g_pMyGear->GetSecondaryAttack();
    if (!weapon) return;
    weapon->m_bToggleOn = on ? 1 : 0;
    PulseWeaponCondition(*g_pMyGear, condition);
    const ITEM_INFO* record = g_pInfoCache ? g_pInfoCache->GetItemInfo(decoy) : nullptr;
    if (!record) return;
    // On applies the item's eight parameter pairs and off releases the same eight, so the two must
    // stay in step or a bonus would remain after the decoy is off.
    for (int i = 0; i < 8; ++i)
        if (on)
            g_pMyGear->Equipment().ApplyParamFactor(g_pMyGear->GetParamFactor(), record->ParamKind[i],
                                                    record->ParamValue[i]);
        else
            g_pMyGear->Equipment().ReleaseParamFactor(g_pMyGear->GetParamFactor(), record->ParamKind[i],
                                                      record->ParamValue[i]);
}

// Refills the primary weapon from the server's report. The message names no unit that is checked
// here, so it is taken as meant for the own craft.
void CBattleHandlers::FieldSocketBattlePriBulletReloaded(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(6);
    if (!field_units::BodyFits(reader, "T_FC_BATTLE_PRI_BULLET_RELOADED") || !g_pMyGear) return;
    g_pMyGear->Targeting().OnPrimaryBulletsReloaded(body.data(), body.size());
    // The shop is refreshed after the bullets, so it can show the new count.
    if (ICityWindow* city = faces::Window<&ICityWindows::CityWindow>()) city->UpdateResupplyShop(0);
}

// The secondary weapon's counterpart, with the same size check and the same order of refill and
// shop refresh.
void CBattleHandlers::FieldSocketBattleSecBulletReloaded(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(6);
    if (!field_units::BodyFits(reader, "T_FC_BATTLE_SEC_BULLET_RELOADED") || !g_pMyGear) return;
    g_pMyGear->Targeting().OnSecondaryBulletsReloaded(body.data(), body.size());
    if (ICityWindow* city = faces::Window<&ICityWindows::CityWindow>()) city->UpdateResupplyShop(0);
}

// Passes a hit on to the damage number window, repacked as index, damage and kind; the flag stays
// behind.
void CBattleHandlers::FieldSocketBattleShowDamage(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    const auto damage = reader.read<uint16_t>();
    auto kind = reader.read<uint8_t>();
    const auto flag = reader.read<uint8_t>();
    if (!field_units::BodyFits(reader, "T_FC_BATTLE_SHOW_DAMAGE")) return;
    if (field_units::IsOwnIndex(index))
    {
        // Damage to the own craft is shown as kind 2, whatever the server sent, so this must
        // happen before the repacking.
        kind = 2;
        // The flag affects only the force feedback: 0 selects effect 2, other values effect 1.
        m_App.StartForceFeedback(TRUE, flag == 0 ? 2 : 1);
    }
    orv::ByteWriter shown;
    shown.write(index).write(damage).write(kind);
    if (IDamageNumberWindow* numbers = faces::Window<&IItemWindows::DamageNumberWindow>())
        numbers->AddDamage(shown.bytes());
}
