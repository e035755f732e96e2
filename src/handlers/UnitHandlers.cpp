// Other craft and monsters appear, move, change and leave as the field server reports them; an
// unknown unit named by a move is asked about, and only the answer creates it.
#include "handlers/UnitHandlers.h"

#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "faces/WorldServices.h"
#include "faces/GameState.h"
#include "core/VectorMath.h"
#include "data/InfoCache.h"
#include "engine/Camera.h"
#include "engine/EffectInstance.h"
#include "engine/MapObject.h"
#include "engine/SoundManager.h"
#include "faces/CityWindows.h"
#include "handlers/FieldUnits.h"
#include "handlers/HandlerGroup.h"
#include "handlers/HandlerWindows.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/DebugOut.h"
#include "interface/Interface.h"
#include "world/MonsterUnit.h"
#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"
#include "world/MyGearRevive.h"
#include "world/MyGearTargeting.h"
#include "world/MyGearUnits.h"
#include "world/OtherGear.h"
#include "world/Scene.h"
#include "world/SkillManager.h"

#include <cstring>

namespace
{
// Both ends belong to the range: 2000000 and 2999999 pass as monster numbers, 3000000 does not.
constexpr int32_t kFirstMonsterNumber = 2000000;
constexpr int32_t kLastMonsterNumber = 2999999;
// Time handed to the targeting when a move names an unknown monster and its data is asked for.
constexpr float kPendingInfoSeconds = 0.5f;
constexpr int32_t kCameraConditionEffect = 1100012; // in front of the camera with body condition 0x200
constexpr uint32_t kCameraConditionBit = 0x200;
// This effect goes to the scene together with its unit; other map effects go to the application's
// world effects.
constexpr int32_t kMapEffectPlacedByCraft = 1100082;
constexpr int32_t kMoveLandingCinema = 8000009;
constexpr int32_t kMoveLandingSound = 67;
constexpr float kLandingSeconds = 4.0f;
// A landing that starts at this height or above uses landing mode 2, a lower one mode 1.
constexpr float kHighLandingHeight = 200.0f;
constexpr int32_t kGateObject = 3151300;
constexpr int32_t kGateObjectSound = 2006023;
constexpr int32_t kObjectConditionSound = 82;
// Covers bits 8 to 11 of the unit kind: a kind of 0x0100 gives a nonzero result, a kind of 0x0010
// gives 0.
constexpr uint16_t kAGearNibble = 0x0F00;

// The two move handlers drop their messages in other game states.
bool InWorldState(const CHandlerGroup& group)
{
    const int state = group.App().GetGameState();
    return state == GAME_STATE_FIELD || state == GAME_STATE_SHOP;
}

D3DXVECTOR3 ReadShortVector(orv::ByteReader& reader)
{
    // The three reads are separate statements on purpose: the order in which call arguments are
    // evaluated is not fixed, so reading inside the constructor call could swap the axes. Six
    // bytes are consumed.
    const auto x = reader.read<int16_t>();
    const auto y = reader.read<int16_t>();
    const auto z = reader.read<int16_t>();
    return D3DXVECTOR3(x, y, z);
}

void PlayEffectSoundAt(int32_t sound, const D3DXVECTOR3& position)
{
    // Without a sound manager the effect is silent and the caller carries on.
    if (CSoundManager* sounds = GetAppSoundManager())
        sounds->PlayEffectSound(sound, D3DVECTOR{position.x, position.y, position.z}, TRUE);
}

// A 64-bit body condition as the messages carry it, in two halves, with the index of the unit it
// belongs to. The message has a 6-byte gap after the index that this struct does not mirror, so it
// is filled field by field and not copied from the body.
struct BODY_CONDITION_CHANGE
{
    uint16_t index;
    uint32_t low;
    uint32_t high;
};

// Reads 16 bytes: the index, a gap of 6, then the low and the high half. The output is written
// even when the body is too short, so callers may use it only after a true result.
bool ReadBodyCondition(MessageBody body, const char* type, BODY_CONDITION_CHANGE& out)
{
    orv::ByteReader reader(body);
    out.index = reader.read<uint16_t>();
    reader.skip(6);
    out.low = reader.read<uint32_t>();
    out.high = reader.read<uint32_t>();
    return field_units::BodyFits(reader, type);
}

// The index and nothing else, as several monster and craft messages carry it.
bool ReadIndex(MessageBody body, const char* type, uint16_t& index)
{
    orv::ByteReader reader(body);
    index = reader.read<uint16_t>();
    return field_units::BodyFits(reader, type);
}

// The camera effect that goes with body-condition bit 0x200 of the craft the own craft observes.
void UpdateObservedCameraEffect(uint64_t previous, uint32_t low)
{
    // Death hides the effect even while the bit is still set.
    const bool shows = (low & kCameraConditionBit) && !(low & BODYCON_DEAD);
    CEffectInstance* existing = g_pScene ? g_pScene->FindObjectByKey(kCameraConditionEffect) : nullptr;
    // The effect is created only when the bit goes from clear to set. With 0 before and 0x200 now
    // it is made; with 0x200 before and now, control passes to the check at the end, which does
    // nothing while the effect should show.
    if (!(ConditionLow(previous) & kCameraConditionBit) && shows)
    {
        CSceneNode* list = GetAppWorldEffectNode();
        // An effect that is already in the scene is kept, so there is never a second one from
        // here.
        if (!list || existing || !g_pCamera) return;
        auto* effect = new CEffectInstance(&g_pCamera->m_D3DCamera, kCameraConditionEffect, 100.0f, 0.0f, 0.0f);
        // A valid effect is handed to the node list; one that failed to set itself up was given to
        // nobody and must be deleted here.
        if (effect->IsValid())
            list->AddChild(effect);
        else
            delete effect;
        return;
    }
    // The running effect is ended through its body condition and not deleted here, since it still
    // hangs in the node list.
    if (!shows && existing) existing->SetBodyCondition(4);
}
} // namespace

// Answers a question about another craft. A known craft that is now on a different map or channel
// is let go; otherwise the whole record goes to the units part, which handles the entering. In the
// city the answer is ignored.
void CUnitHandlers::FieldSocketCharacterGetOtherInfoOK(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(16);
    const auto guild = reader.read<uint32_t>();
    const auto map = reader.read<uint16_t>();
    const auto channel = reader.read<uint16_t>();
    reader.skip(18);
    const auto index = reader.read<uint16_t>();
    // The fields above end at byte 44 of the record. Skipping the rest makes the size check cover
    // the full record, which is passed on whole below.
    reader.skip(OTHER_INFO_RECORD_SIZE - 44);
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_GET_OTHER_INFO_OK")) return;
    if (m_App.GetGameState() == GAME_STATE_CITY || !g_pMyGear) return;
    if (COtherGear* gear = field_units::FindOtherGear(index);
        gear && (map != g_pMyGear->Pilot().MapIndex() || channel != g_pMyGear->Pilot().ChannelIndex()))
    {
        // The craft went to another map or channel: the scene lets it go on its next tick.
        gear->m_bAlive = 0;
        return;
    }
    g_pMyGear->Units().OnOtherGearEnter(body.data(), body.size());
    // A guild number of 0 means no guild, so nothing is asked for.
    if (guild != 0 && g_pInfoCache) g_pInfoCache->GetGuildInfo(guild);
}

void CUnitHandlers::FieldSocketCharacterGetMonsterInfoOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto record = reader.read<MSG_FC_CHARACTER_GET_MONSTER_INFO_OK>();
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_GET_MONSTER_INFO_OK")) return;
    // The number is checked before the record reaches the units part, so a record with another
    // kind of number creates nothing.
    if (record.MonsterNum < kFirstMonsterNumber || record.MonsterNum > kLastMonsterNumber)
    {
        DbgOut("T_FC_CHARACTER_GET_MONSTER_INFO_OK: monster number %d is no monster's\n", record.MonsterNum);
        return;
    }
    if (g_pMyGear) g_pMyGear->Units().OnMonsterEnter(body.data(), body.size());
}

void CUnitHandlers::FieldSocketMonsterCreated(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto record = reader.read<MSG_FC_CHARACTER_GET_MONSTER_INFO_OK>();
    if (!field_units::BodyFits(reader, "T_FC_MONSTER_CREATED") || !g_pScene) return;
    // The upper end is open: 19999 is the last index accepted.
    if (record.ClientIndex < field_units::FIRST_MONSTER_INDEX || record.ClientIndex >= 20000)
    {
        DbgOut("T_FC_MONSTER_CREATED: client index %u is no monster's\n", record.ClientIndex);
        return;
    }
    // A monster that is already known under this index is left alone, so a repeated message does
    // not create it twice.
    if (field_units::FindMonster(record.ClientIndex)) return;
    MonsterEnter(body.data(), body.size());
}

void CUnitHandlers::FieldSocketMoveOK(MessageBody body)
{
    orv::ByteReader reader(body);
    // The value is thrown away; the read only makes the size check refuse a body without an index.
    // The units part gets the whole body and its size.
    reader.read<uint16_t>();
    if (!field_units::BodyFits(reader, "T_FC_MOVE_OK")) return;
    if (InWorldState(*this) && g_pMyGear) g_pMyGear->Units().OnMoveOk(body.data(), body.size());
}

void CUnitHandlers::FieldSocketMonsterMoveOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    // Brings the reader to the end of the move record, so a truncated move is dropped before the
    // monster sees it.
    reader.skip(MONSTER_MOVE_SIZE - 2);
    if (!field_units::BodyFits(reader, "T_FC_MONSTER_MOVE_OK") || !InWorldState(*this)) return;
    if (CMonsterUnit* monster = field_units::FindMonster(index))
    {
        monster->OnMove(body.data(), body.size());
        return;
    }
    // An unknown index below the monster range is not asked about. For one within it, the target
    // is marked as lost first and the request goes out after that.
    if (index < field_units::FIRST_MONSTER_INDEX || !g_pMyGear) return;
    g_pMyGear->Targeting().MarkTargetLost(index, kPendingInfoSeconds);
    AppRequestOtherInfo(index);
}

void CUnitHandlers::FieldSocketCharacterGetOtherParamfactorOK(MessageBody body)
{
    uint16_t index;
    if (!ReadIndex(body, "T_FC_CHARACTER_GET_OTHER_PARAMFACTOR_OK", index)) return;
    CUnit* unit = field_units::FindUnit(index);
    // The lookup can return other kinds of unit, so the type must be checked before the cast
    // below.
    if (!unit || unit->m_nType != UNIT_TYPE_OTHER_GEAR) return;
    // The craft reports factors that do not fit and keeps its own.
    static_cast<COtherGear*>(unit)->SetParamFactors(body.data(), body.size());
}

void CUnitHandlers::FieldSocketCharacterGetOtherRenderInfoOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    reader.skip(2);
    // The equipment is read into a local array first: a body that does not fit leaves the craft's
    // own record untouched.
    uint32_t equipment[EQ_COUNT];
    reader.readBytes(equipment, sizeof(equipment));
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_GET_OTHER_RENDER_INFO_OK") ||
        m_App.GetGameState() == GAME_STATE_CITY)
        return;
    COtherGear* gear = field_units::FindOtherGear(index);
    if (!gear) return;
    std::memcpy(gear->m_Record.Equipment, equipment, sizeof(equipment));
    // The copy changes only the stored numbers; the refresh has to follow it for the craft to take
    // them up.
    gear->RefreshEquipment();
}

void CUnitHandlers::FieldSocketCharacterDeleteOtherInfo(MessageBody body)
{
    uint16_t index;
    if (!ReadIndex(body, "T_FC_CHARACTER_DELETE_OTHER_INFO", index)) return;
    // The craft is only marked here, and the scene removes it later, as when it changes map or
    // channel.
    if (COtherGear* gear = field_units::FindOtherGear(index)) gear->m_bAlive = 0;
}

void CUnitHandlers::FieldSocketCharacterChangeCharacterModeOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto record = reader.read<OTHER_PILOT_POSITION>();
    // The own pilot's position is not taken from this message.
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_CHANGE_CHARACTER_MODE_OK") ||
        field_units::IsOwnIndex(record.ClientIndex) || !g_pScene)
        return;
    // The position is stored whether or not the craft is known; the equipment refresh needs the
    // craft and comes after it.
    g_pScene->SetOtherPilotPosition(record);
    if (COtherGear* gear = field_units::FindOtherGear(record.ClientIndex)) gear->RefreshEquipment();
}

// Sends the change to one of three owners by index: the own craft's revive part, a monster, or
// another craft. The own index is tested first, then the monster range, and what remains is looked
// up as another craft.
void CUnitHandlers::FieldSocketCharacterChangeBodycondition(MessageBody body)
{
    BODY_CONDITION_CHANGE change;
    if (!ReadBodyCondition(body, "T_FC_CHARACTER_CHANGE_BODYCONDITION", change)) return;
    if (field_units::IsOwnIndex(change.index))
    {
        g_pMyGear->Revive().OnBodyConditionChange(change.low, change.high);
        return;
    }
    if (change.index >= field_units::FIRST_MONSTER_INDEX)
    {
        if (CMonsterUnit* monster = field_units::FindMonster(change.index))
            monster->OnBodyConditionChange(change.low, change.high);
        return;
    }
    COtherGear* gear = field_units::FindOtherGear(change.index);
    if (!gear) return;
    // Has to be read before the change is applied, because the camera effect depends on the
    // difference between the old and the new condition.
    const uint64_t previous = gear->GetBodyCondition();
    gear->OnBodyConditionChange(change.low, change.high);
    // The camera effect follows only the craft being observed; for others the change ends with the
    // craft itself.
    if (!g_pMyGear || !g_pMyGear->Input().IsObserving() ||
        g_pMyGear->Input().GetObservedIndex() != change.index)
        return;
    DbgOut("BodyCondition = %x\n", change.low);
    UpdateObservedCameraEffect(previous, change.low);
}

void CUnitHandlers::FieldSocketMonsterChangeHp(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    reader.skip(2);
    const auto hp = reader.read<int32_t>();
    if (!field_units::BodyFits(reader, "T_FC_MONSTER_CHANGE_HP")) return;
    // The message carries the new value and not a difference, so it replaces the old hit points.
    if (CMonsterUnit* monster = field_units::FindMonster(index)) monster->SetCurrentHP(hp);
}

void CUnitHandlers::FieldSocketMonsterChangeBodycondition(MessageBody body)
{
    BODY_CONDITION_CHANGE change;
    if (!ReadBodyCondition(body, "T_FC_MONSTER_CHANGE_BODYCONDITION", change)) return;
    // Does the same as the monster branch of the general body condition message, without looking
    // at craft.
    if (CMonsterUnit* monster = field_units::FindMonster(change.index))
        monster->OnBodyConditionChange(change.low, change.high);
}

void CUnitHandlers::FieldSocketMonsterHide(MessageBody body)
{
    uint16_t index;
    if (!ReadIndex(body, "T_FC_MONSTER_HIDE", index)) return;
    // Hiding clears the collision flag and leaves the monster in place, so the show message can
    // set the flag again on the same object.
    if (CMonsterUnit* monster = field_units::FindMonster(index)) monster->m_bCollidable = 0;
}

void CUnitHandlers::FieldSocketMonsterShow(MessageBody body)
{
    uint16_t index;
    if (!ReadIndex(body, "T_FC_MONSTER_SHOW", index)) return;
    if (CMonsterUnit* monster = field_units::FindMonster(index)) monster->m_bCollidable = 1;
}

void CUnitHandlers::FieldSocketMonsterSkillUseSkill(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    reader.skip(2);
    const auto path = reader.read<int32_t>();
    if (!field_units::BodyFits(reader, "T_FC_MONSTER_SKILL_USE_SKILL")) return;
    CMonsterUnit* monster = field_units::FindMonster(index);
    if (!monster) return;
    // Puts the monster on the skill path, where it stays until the end-skill message sets the
    // server mode again.
    monster->m_nMoveMode = MONSTER_MOVE_SKILL_PATH;
    monster->StartSkillPath(path);
}

void CUnitHandlers::FieldSocketMonsterSkillEndSkill(MessageBody body)
{
    uint16_t index;
    if (!ReadIndex(body, "T_FC_MONSTER_SKILL_END_SKILL", index)) return;
    if (CMonsterUnit* monster = field_units::FindMonster(index)) monster->m_nMoveMode = MONSTER_MOVE_SERVER;
}

void CUnitHandlers::FieldSocketMonsterTutorialMonsterDeadNotify(MessageBody body)
{
    uint16_t index;
    if (!ReadIndex(body, "T_FC_MONSTER_TUTORIAL_MONSTER_DEAD_NOTIFY", index)) return;
    // The tutorial gets the index alone; the monster itself is not touched here.
    if (ITutorial* tutorial = handler_windows::Tutorial()) tutorial->OnTutorialMonsterDead(index);
}

// Records that another craft has locked on to the own one and, if the own craft has no target yet,
// locks on in return. Locks between two other craft are ignored.
void CUnitHandlers::FieldSocketMoveLockonOK(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(20);
    const auto locking = reader.read<uint16_t>();
    const auto target = reader.read<uint16_t>();
    if (!field_units::BodyFits(reader, "T_FC_MOVE_LOCKON_OK") || !field_units::IsOwnIndex(target)) return;
    COtherGear* gear = field_units::FindOtherGear(locking);
    // A lock that is already recorded ends here, so a repeated message neither changes the target
    // nor sends a second request.
    if (!gear || gear->m_nLockOnIndex == target) return;
    gear->m_nLockOnIndex = target;
    // A target that is already set is kept; the new lock is then only recorded on the other craft.
    if (g_pMyGear->Targeting().GetPrimaryTarget().Get()) return;
    // The craft that locks on becomes the own target, and the server learns it.
    g_pMyGear->Targeting().GetPrimaryTarget().Set(gear);
    FieldRequests::Send(m_pFieldSocketManager, FieldRequests::MoveLockOn(target, locking));
}

void CUnitHandlers::FieldSocketMoveUnlockonOK(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(20);
    const auto locking = reader.read<uint16_t>();
    const auto target = reader.read<uint16_t>();
    if (!field_units::BodyFits(reader, "T_FC_MOVE_UNLOCKON_OK")) return;
    // For a lock on the own craft, the craft that held it goes back to 0, so a later lock counts
    // as new.
    if (field_units::IsOwnIndex(target))
    {
        if (COtherGear* gear = field_units::FindOtherGear(locking)) gear->m_nLockOnIndex = 0;
        return;
    }
    if (COtherGear* gear = field_units::FindOtherGear(target);
        gear && gear->m_nLockOnIndex != field_units::OwnIndex())
        gear->m_nLockOnIndex = 0;
}

// Begins the own craft's landing if the landing part agrees. The position from the server is
// stored as the server position, while the height and the sound use the craft's current position.
void CUnitHandlers::FieldSocketMoveLandingOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const D3DXVECTOR3 position = ReadShortVector(reader);
    if (!field_units::BodyFits(reader, "T_FC_MOVE_LANDING_OK") || !g_pMyGear) return;
    CMyGear& gear = *g_pMyGear;
    // Landing is ruled out only when both conditions hold: the craft's kind has a bit of the A
    // nibble and the map carries the special flag. One of them alone still allows it.
    const bool allowed =
        !((gear.Pilot().UnitKind() & kAGearNibble) && IsMapSpecialFlagSet(gear.Pilot().MapIndex()));
    // A refused landing puts the craft into the taking-off state and leaves the server position,
    // the timer and the cinema as they were.
    if (!gear.Landing().BeginLanding(allowed ? 1 : 0))
    {
        gear.SetUnitState(UNIT_STATE_TAKING_OFF);
        return;
    }
    gear.SetServerPosition(position);
    gear.SetUnitState(UNIT_STATE_LANDING);
    gear.ChangeBodyCondition(BODYCON_LANDING, 0);
    gear.Landing().SetLandingActive(1);
    gear.Landing().SetLandingTimer(kLandingSeconds);
    gear.Landing().SetLandingHeight(gear.GetPosition().y - gear.Landing().GetLandingPoint().y);
    // Reads back the height set just before, so the order matters. A craft at 250 over a landing
    // point at 20 has a height of 230 and gets mode 2; at 210 the height is 190 and the mode is 1.
    gear.Landing().SetLandingMode(gear.Landing().GetLandingHeight() >= kHighLandingHeight ? 2 : 1);
    gear.Cinema().StartLandingCinema(kMoveLandingCinema);
    PlayEffectSoundAt(kMoveLandingSound, gear.GetPosition());
}

// Ends the landed state: the server position and the drawn position are both set, the landing is
// switched off and the speed starts from zero.
void CUnitHandlers::FieldSocketMoveTakeoffOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const D3DXVECTOR3 position = ReadShortVector(reader);
    if (!field_units::BodyFits(reader, "T_FC_MOVE_TAKEOFF_OK") || !g_pMyGear) return;
    // Only in the shop state is a city building closed, and a missing interface or city window
    // does not stop the take-off.
    if (m_App.GetGameState() == GAME_STATE_SHOP && g_pInterface)
        if (ICityWindow* city = g_pInterface->GetCityWindow()) city->CloseBuilding(2);
    CMyGear& gear = *g_pMyGear;
    // The craft is placed at the take-off point, not only told it, as the own craft's take-off
    // rule says; the handler's list sets the server position alone, which would leave the craft
    // drawn where it stood.
    gear.SetServerPosition(position);
    gear.SetPosition(position);
    gear.SetUnitState(UNIT_STATE_TAKING_OFF);
    // Undoes the flag that the landing handler set.
    gear.Landing().SetLandingActive(0);
    gear.Flight().SetSpeed(0.0f);
    gear.Landing().SetTakeoffSpeedFactor(gear.Landing().GetTakeoffSpeedFactor());
    // A ground craft leaves the ground: the skills bound to it end. The A type, as the own craft's
    // take-off rule and its steering switch both end them; the handler's list names the B nibble,
    // which would end a flying craft's skills at every take-off and keep the ground craft's.
    if ((gear.Pilot().UnitKind() & kAGearNibble) && gear.GetSkillManager())
        gear.GetSkillManager()->CancelTakeoffSkills();
}

void CUnitHandlers::FieldSocketMoveWeaponVelOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    reader.skip(2);
    const auto x = reader.read<float>();
    const auto y = reader.read<float>();
    const auto z = reader.read<float>();
    // The own craft's aim is not overwritten by the server's echo; for other indices, craft and
    // monsters are handled alike.
    if (!field_units::BodyFits(reader, "T_FC_MOVE_WEAPON_VEL_OK") || field_units::IsOwnIndex(index)) return;
    if (CUnit* unit = field_units::FindUnit(index)) unit->SetWeaponAim(x, y, z);
}

void CUnitHandlers::FieldSocketCharacterShowEffectOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    reader.skip(2);
    const auto effect = reader.read<int32_t>();
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_SHOW_EFFECT_OK")) return;
    // There is no test for the own index here, unlike in the map effect handler below.
    if (CUnit* unit = field_units::FindUnit(index)) field_units::ShowEffectOn(*unit, effect);
}

// Places an effect in the world on behalf of another unit. The body is 32 bytes: index and gap,
// effect, two directions and a position of three shorts each, a gap of 2 and a value.
void CUnitHandlers::FieldSocketCharacterShowMapEffectOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto index = reader.read<uint16_t>();
    reader.skip(2);
    const auto effect = reader.read<int32_t>();
    // Directions arrive as whole numbers and are scaled to length one: 0, 0, 300 becomes 0, 0, 1.
    // The position is used unscaled.
    const D3DXVECTOR3 first = Normalized(ReadShortVector(reader));
    D3DXVECTOR3 second = Normalized(ReadShortVector(reader));
    const D3DXVECTOR3 position = ReadShortVector(reader);
    reader.skip(2);
    const auto value = reader.read<int32_t>();
    if (!field_units::BodyFits(reader, "T_FC_CHARACTER_SHOW_MAP_EFFECT_OK") || field_units::IsOwnIndex(index))
        return;
    CUnit* unit = field_units::FindUnit(index);
    if (!unit) return;
    // For this effect the value from the message is passed on as a float, and the scene gets the
    // unit along with the position.
    if (effect == kMapEffectPlacedByCraft)
    {
        if (g_pScene)
            g_pScene->AddEffectObject(unit, static_cast<float>(value), effect, UNIT_TYPE_SCENE_EFFECT, first, second,
                                      &position);
        return;
    }
    // A zero second direction means that none was sent. The camera's view, laid flat, takes its
    // place: a view of 3, -5, 4 becomes 0.6, 0, 0.8.
    if (second.x == 0.0f && second.y == 0.0f && second.z == 0.0f)
    {
        const D3DVECTOR view = m_App.GetCameraViewDirection();
        second = Normalized(D3DXVECTOR3(view.x, 0.0f, view.z));
    }
    // The order is reversed from the message: the second direction fills the first three places.
    const float directions[6] = {second.x, second.y, second.z, first.x, first.y, first.z};
    m_App.AddWorldEffect(effect, position.x, position.y, position.z, directions);
}

void CUnitHandlers::FieldSocketObjectChangeBodyconditionOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto number = reader.read<int32_t>();
    const D3DXVECTOR3 position = ReadShortVector(reader);
    reader.skip(6);
    const auto low = reader.read<uint32_t>();
    const auto high = reader.read<uint32_t>();
    if (!field_units::BodyFits(reader, "T_FC_OBJECT_CHANGE_BODYCONDITION_OK") || !g_pScene) return;
    // The number alone does not pick the object; the position from the message narrows the search.
    CMapObject* object = g_pScene->FindMapObjectNear(number, position.x, position.y, position.z);
    if (!object) return;
    // Comes after the lookup, so a change for an object that is not found makes no sound. The gate
    // has a sound of its own.
    PlayEffectSoundAt(number == kGateObject ? kGateObjectSound : kObjectConditionSound, position);
    object->SetBodyCondition(low, high);
}
