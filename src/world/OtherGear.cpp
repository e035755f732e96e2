/*
 * Keeps the craft of another player in step with what the server reports and draws it. The
 * constructor copies the received record, and Init must follow it to build the name label, model,
 * pilot and equipment effects from that copy. Later equipment changes replace single effects,
 * while a full refresh rebuilds them from the record. Body conditions drive the unit state, and
 * when this craft leads the formation flight of the player's own craft they are passed on to that
 * craft. Shot counts depend on both weapon and parameter factors, so they are worked out again
 * when either changes.
 */
#include "world/OtherGear.h"

#include "core/VectorMath.h"
#include "data/GameRules.h"
#include "data/InfoCache.h"
#include "data/ItemStore.h"
#include "data/OptionRecords.h"
#include "data/RuleHelpers.h"
#include "engine/Camera.h"
#include "engine/ConditionEffectSet.h"
#include "engine/EffectInstance.h"
#include "engine/ItemEffectList.h"
#include "engine/ModelSet.h"
#include "faces/EngineServices.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/D3D9.h"
#include "platform/DebugOut.h"
#include "ui/TextLabel.h"
#include "world/AttackCountdown.h"
#include "world/AttackManager.h"
#include "world/EffectNode.h"
#include "world/Formation.h"
#include "world/MyGear.h"
#include "world/MyGearFlight.h"
#include "world/MyGearLanding.h"
#include "world/MyGearTargeting.h"
#include "world/Scene.h"
#include "world/SkillManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr uint32_t kGameMasterColour = 0x00FF00;
constexpr uint32_t kNameColour = 0xFFFFFF;
constexpr uint32_t kWreckCondition = 0xE008;
constexpr int32_t kInvisibleSkillEffect = 1100081;
constexpr uint8_t kHalfVisibleAlpha = 135;

bool HasParamKind(const ITEM_INFO& record, uint8_t kind)
{
    return std::find(std::begin(record.ParamKind), std::end(record.ParamKind), kind) != std::end(record.ParamKind);
}

const ITEM_INFO* ItemRecordOf(uint32_t number)
{
    // Number 0 stands for an empty position and gives null without a lookup, as does a missing
    // cache, so callers need only test the pointer.
    return number && g_pInfoCache ? g_pInfoCache->GetItemInfo(static_cast<int32_t>(number)) : nullptr;
}

int32_t EffectNumberOf(const ITEM_INFO* item)
{
    return item ? static_cast<int32_t>(item->ImageNum) : 0;
}

// The detail distance of the view option.
float DetailDistance()
{
    // An option value of 9 gives 9 * 1000 * 0.11111111, about 1000 units. Without options the
    // distance is 0, and since Init asks for strictly nearer, no craft then counts as near.
    return g_pSystemOption ? static_cast<float>(g_pSystemOption->nUnitDetailRange) * 1000.0f * 0.11111111f : 0.0f;
}
} // namespace

COtherGear::COtherGear(const uint8_t* record, uint32_t& conditionLow, uint32_t& conditionHigh)
{
    m_nType = UNIT_TYPE_OTHER_GEAR;
    m_fAnimTime = 1.0f;
    m_pUnitModelSet = GetAppUnitModelSet();
    m_pPilotModelMap = GetAppPilotModelSet();
    OTHER_GEAR_RECORD received{};
    // The record must hold at least 180 bytes. The member part behind them is not in the message
    // and stays zero from the initializer above.
    std::memcpy(&received, record, OTHER_INFO_KEPT_SIZE);

    m_vPos = m_vServerPos = UnitVectorOf(received.Position);
    m_vForward = Normalized(UnitVectorOf(received.Forward));
    // Current direction, goal and target start out equal, as the up vectors do below, so a new
    // craft has no turn left to finish.
    m_vForwardGoal = m_vForwardTarget = m_vForward;
    m_vUp = Normalized(UnitVectorOf(received.Up));
    m_vUpGoal = m_vUpTarget = m_vUp;
    m_vTurn = D3DXVECTOR3(0, 0, 0);
    m_pChildNode = new CSceneNode;
    m_pLabelNode = new CSceneNode;
    m_fRadius = 15.0f;
    m_nGridX = m_nPrevGridX = static_cast<int32_t>(m_vPos.x * UNIT_GRID_SCALE);
    m_nGridZ = m_nPrevGridZ = static_cast<int32_t>(m_vPos.z * UNIT_GRID_SCALE);

    m_Record = received;
    // The caller's two condition words are rewritten only for a dead record; for a living craft
    // they come back as they were passed in.
    if (received.BodyCondition[0] & BODYCON_DEAD)
    {
        m_nUnitState = UNIT_STATE_DEAD;
        conditionLow = kWreckCondition;
        conditionHigh = 0;
    }
    m_pAttackCountdown = std::make_unique<CAttackCountdown>();
    if (received.OnFoot)
    {
        // A pilot on foot stands upright, whatever up vector the record brought.
        m_vUp = D3DXVECTOR3(0, 1, 0);
        m_bOnFoot = 1;
    }
}

COtherGear::~COtherGear()
{
    // The formation's member of this pilot is elsewhere from now on and keeps no pointer here.
    if (g_pMyGear && g_pMyGear->m_pFormation) g_pMyGear->m_pFormation->ForgetMemberCraft(this);
    // The reference wrappers make the loop work on the members themselves, so setting node to null
    // clears the member and not a copy. Device objects are released before the node is deleted.
    for (CSceneNode*& node : {std::ref(m_pLabelNode), std::ref(m_pChildNode)})
    {
        if (!node) continue;
        node->InvalidateDeviceObjects();
        node->DeleteDeviceObjects();
        delete node;
        node = nullptr;
    }
    if (m_pEffectSet)
    {
        m_pEffectSet->InvalidateDeviceObjects();
        m_pEffectSet->DeleteDeviceObjects();
    }
    // The marker belongs to someone else, so it is only marked as finished here and not deleted.
    if (m_pSecondaryMarker) m_pSecondaryMarker->m_bAlive = 0;
    delete m_pPilotSet;
    delete m_pBazaarSign;
}

const ITEM_INFO* COtherGear::ItemOf(int entry) const
{
    return ItemRecordOf(m_Record.Equipment[entry]);
}

const ITEM_INFO* COtherGear::BodyItem() const
{
    // A look number, when there is one, replaces the equipped item for display; 0 falls back to
    // the item itself.
    return ItemRecordOf(m_Record.Equipment[EQ_BODY_ITEM_LOOK] ? m_Record.Equipment[EQ_BODY_ITEM_LOOK]
                                                          : m_Record.Equipment[EQ_BODY_ITEM]);
}

void COtherGear::ReloadBodyModel(const ITEM_INFO* item)
{
    UpdateModel(EffectNumberOf(item), m_Record.UnitKind, m_Record.BodyCondition[0], m_Record.BodyCondition[1], 0);
    // Another player's craft makes no sound on this client.
    if (m_pEffectSet) m_pEffectSet->SetSoundEnabled(0);
}

// The order matters at the end: the state flags must be set before BeginInvisibility reads them,
// and the equipment request goes out before the first shot counts are made, whose values
// SetParamFactors corrects when the answer arrives.
void COtherGear::Init()
{
    const bool gameMaster = (m_Record.Race & 0x100) != 0;
    if (gameMaster) m_nType = UNIT_TYPE_GAME_MASTER;
    // The name may fill its whole field without a terminator, so the buffer has one more byte,
    // which stays zero and ends the string.
    char name[sizeof(m_Record.CharacterName) + 1] = {};
    std::memcpy(name, m_Record.CharacterName, sizeof(m_Record.CharacterName));
    // On the arena server the name loses its server suffix.
    const std::string shown = GetAppDisplayName(name);
    auto* label = new CUITextLabel(*m_pLabelNode, shown.c_str(), gameMaster ? kGameMasterColour : kNameColour, 9, 256,
                                   32, 0, 0, 0);
    label->InitDeviceObjects();
    m_pLabelNode->AddChild(label);

    m_matWorld = WorldFromLookAt(m_vPos, m_vPos + m_vForward * 100.0f, m_vUp);
    const D3DXVECTOR3 toEye = GetCameraEye() - m_vPos;
    const bool near = DetailDistance() > D3DXVec3Length(&toEye);
    // Render turns specular light on only at detail 2, so a craft that is far away at this moment
    // starts without it.
    m_nDetail = near ? 2 : 0;
    m_bDetail = near ? 1 : 0;
    ReloadBodyModel(BodyItem());
    SetPilotFace(m_Record.PilotFace);
    m_vLastPos = m_vPos;
    RestoreDeviceObjects();

    if (const CMyGear* own = g_pMyGear)
    {
        // A craft that comes into view mid-battle or mid-war is marked as the others already are.
        if (own->m_pFormation && own->TestStateFlag(UNIT_FLAG_FORMATION) &&
            own->m_pFormation->IsBattleOpponent(m_Record.CharacterUniqueNumber))
            SetStateFlag(UNIT_FLAG_FORMATION, 1);
        const uint32_t enemyGuild = GetAppEnemyGuild();
        // Zero means that there is no enemy guild. Without that test, a craft whose guild number
        // is 0 would match and be marked as an enemy.
        if (enemyGuild != 0 && own->TestStateFlag(UNIT_FLAG_GUILD_WAR) && m_Record.GuildUniqueNumber == enemyGuild)
            SetStateFlag(UNIT_FLAG_GUILD_WAR, 1);
        if (!IsInfluenceMatch(own->Pilot().InfluenceType(), m_Record.InfluenceType, 1))
            SetStateFlag(UNIT_FLAG_OTHER_NATION, 1);
    }

    FieldRequests::Send(g_pFieldSocketManager, FieldRequests::CharacterGetOtherParamFactor(m_Record.ClientIndex));

    std::memset(m_szBazaarTitle, 0, sizeof(m_szBazaarTitle));
    RefreshEquipment();
    // This comes after the flags above because a craft of the same nation is shown half visible
    // only while it has no state flag; one marked as an opponent has to vanish completely.
    if (m_Record.Equipment[EQ_INVISIBLE]) BeginInvisibility();
}

// Rebuilds the effects from the equipment record. The old ones go first, so repeated calls do not
// pile up effects. On foot, the weapons, engine and body are passed over and only the mark and the
// two accessories are made.
void COtherGear::RefreshEquipment()
{
    RemoveAllEquipEffects();
    const uint32_t* eq = m_Record.Equipment;
    if (!m_bOnFoot)
    {
        const ITEM_INFO* primary = ItemOf(EQ_PRIMARY);
        // The fire state is reset first and the shot count written last, since the reset would
        // wipe it.
        m_PrimaryFire = {};
        UpdatePrimaryWeaponEffects(primary, ItemOf(EQ_PRIMARY_LOOK));
        // The count is kept in 8 bits, so it is limited before the cast: 300 shots become 255,
        // where a bare cast would wrap to 44.
        if (primary) m_PrimaryFire.nShotsLeft = static_cast<uint8_t>(std::clamp(CalcShotCount(*primary, m_ParamFactor), 0, 255));
        const ITEM_INFO* secondary = ItemOf(EQ_SECONDARY);
        m_SecondaryFire = {};
        UpdateSecondaryWeaponEffects(secondary, ItemOf(EQ_SECONDARY_LOOK));
        if (secondary)
            m_SecondaryFire.nShotsLeft = static_cast<uint8_t>(std::clamp(CalcShotCount(*secondary, m_ParamFactor), 0, 255));
        if (const ITEM_INFO* engine = ItemOf(EQ_ENGINE)) CreateEquipEffect(EQUIP_ENGINE, EffectNumberOf(engine), 0);
        // The look counts only while the position itself is filled. Body effects are numbered
        // 500000 above the image number, so image 1234 becomes effect 501234.
        if (eq[EQ_BODY_EFFECT])
            if (const ITEM_INFO* body = ItemOf(eq[EQ_BODY_EFFECT_LOOK] ? EQ_BODY_EFFECT_LOOK : EQ_BODY_EFFECT))
                CreateEquipEffect(EQUIP_BODY, EffectNumberOf(body) + 500000, 0);
        if (eq[EQ_BODY_ITEM]) ReloadBodyModel(BodyItem());
    }
    if (eq[EQ_MARK])
    {
        const uint32_t mark = g_pItemStore ? g_pItemStore->GetInfluenceMarkItemNumber(m_Record.InfluenceType) : 0;
        // The first number that is not 0 wins: the mark of the influence, then the look, then the
        // equipped mark.
        const uint32_t number = mark ? mark : eq[EQ_MARK_LOOK] ? eq[EQ_MARK_LOOK] : eq[EQ_MARK];
        if (const ITEM_INFO* item = ItemRecordOf(number)) CreateEquipEffect(EQUIP_MARK, EffectNumberOf(item), m_bOnFoot);
    }
    if (const ITEM_INFO* a = ItemOf(EQ_ACCESSORY_A)) CreateEquipEffect(EQUIP_ACCESSORY_A, EffectNumberOf(a), m_bOnFoot);
    if (const ITEM_INFO* b = ItemOf(EQ_ACCESSORY_B)) CreateEquipEffect(EQUIP_ACCESSORY_B, EffectNumberOf(b), m_bOnFoot);
    m_bEffectsBuilt = 1;
}

// Shows a change at one position, whose number matches the entry in the equipment record. Only
// position 5 also stores its numbers here; for the others RecordItemPos has to do it, or the next
// RefreshEquipment brings the old item back. At positions 0, 6, 7 and 8 a number without an item
// record just takes the old effect away.
void COtherGear::UpdateItemPos(uint8_t positionKind, uint32_t itemNumber, uint32_t appearanceNumber, uint32_t)
{
    const ITEM_INFO* item = ItemRecordOf(itemNumber);
    auto shots = [&](const ITEM_INFO* weapon) {
        return static_cast<uint8_t>(std::clamp(CalcShotCount(*weapon, m_ParamFactor), 0, 255));
    };
    switch (positionKind)
    {
    case 0:
        RemoveEquipEffect(EQUIP_BODY);
        if (item) CreateEquipEffect(EQUIP_BODY, EffectNumberOf(item) + 500000, 0);
        break;
    case 2:
        RemoveEquipEffect(EQUIP_PRIMARY);
        RemoveEquipEffect(EQUIP_PRIMARY_EXTRA);
        RemoveItemEffect();
        m_PrimaryFire = {};
        UpdatePrimaryWeaponEffects(item, ItemRecordOf(appearanceNumber));
        if (item) m_PrimaryFire.nShotsLeft = shots(item);
        break;
    case 3: {
        RemoveEquipEffect(EQUIP_MARK);
        const uint32_t mark = g_pItemStore ? g_pItemStore->GetInfluenceMarkItemNumber(m_Record.InfluenceType) : 0;
        const uint32_t number = mark ? mark : appearanceNumber ? appearanceNumber : itemNumber;
        if (const ITEM_INFO* shown = ItemRecordOf(number)) CreateEquipEffect(EQUIP_MARK, EffectNumberOf(shown), m_bOnFoot);
        break;
    }
    case 4:
        RemoveEquipEffect(EQUIP_SECONDARY);
        RemoveEquipEffect(EQUIP_SECONDARY_SINGLE);
        m_SecondaryFire = {};
        UpdateSecondaryWeaponEffects(item, ItemRecordOf(appearanceNumber));
        if (item) m_SecondaryFire.nShotsLeft = shots(item);
        break;
    case 5:
        m_Record.Equipment[EQ_BODY_ITEM] = itemNumber;
        m_Record.Equipment[EQ_BODY_ITEM_LOOK] = appearanceNumber;
        if (!item)
        {
            UpdateModel(0, m_Record.UnitKind, m_Record.BodyCondition[0], m_Record.BodyCondition[1], 0);
            break;
        }
        ReloadBodyModel(item);
        // The equipment effects are hidden first and come back only if the body item lacks the
        // special attribute. With the attribute they stay hidden, and a craft of type A that has a
        // primary weapon shows the companion item instead.
        SetEquipEffectsFlag(0);
        RemoveItemEffect();
        if (!HasPos5ItemAttribute())
            SetEquipEffectsFlag(1);
        else if (GetGearTypeIndex(m_Record.UnitKind) == GEAR_TYPE_INDEX_A && ItemOf(EQ_PRIMARY))
            if (const ITEM_INFO* companion = ItemRecordOf(POS5_COMPANION_ITEM)) SetItemEffect(companion, 2);
        break;
    case 6:
        RemoveEquipEffect(EQUIP_ENGINE);
        if (item) CreateEquipEffect(EQUIP_ENGINE, EffectNumberOf(item), 0);
        break;
    case 7:
        RemoveEquipEffect(EQUIP_ACCESSORY_A);
        if (item) CreateEquipEffect(EQUIP_ACCESSORY_A, EffectNumberOf(item), m_bOnFoot);
        break;
    case 8:
        RemoveEquipEffect(EQUIP_ACCESSORY_B);
        if (item) CreateEquipEffect(EQUIP_ACCESSORY_B, EffectNumberOf(item), m_bOnFoot);
        break;
    default:
        break;
    }
}

void COtherGear::RecordItemPos(uint8_t positionKind, uint32_t itemNumber, uint32_t appearanceNumber, uint32_t shotLook)
{
    // The look table below has nine entries, 0 to 8, so this limit also keeps its index in range.
    if (positionKind > EQ_ACCESSORY_B) return;
    uint32_t* eq = m_Record.Equipment;
    // Positions 0 and 1 share entry 0; the others use the entry of the same number. For position
    // 5, the item goes to entry 5 and its look to entry 12.
    eq[positionKind <= 1 ? int{EQ_BODY_EFFECT} : int{positionKind}] = itemNumber;
    // The looks kept for the positions that have one.
    static constexpr int kLookEntry[] = {EQ_BODY_EFFECT_LOOK, -1, EQ_PRIMARY_LOOK, EQ_MARK_LOOK, EQ_SECONDARY_LOOK,
                                         EQ_BODY_ITEM_LOOK, -1, -1, -1};
    if (kLookEntry[positionKind] >= 0) eq[kLookEntry[positionKind]] = appearanceNumber;
    if (positionKind == EQ_PRIMARY) eq[EQ_PRIMARY_SHOT_LOOK] = shotLook;
    if (positionKind == EQ_SECONDARY) eq[EQ_SECONDARY_SHOT_LOOK] = shotLook;
}

void COtherGear::RestoreMarkItem()
{
    if (m_Record.Equipment[EQ_MARK]) UpdateItemPos(3, m_Record.Equipment[EQ_MARK], m_Record.Equipment[EQ_MARK_LOOK], 0);
}

bool COtherGear::SetParamFactors(const uint8_t* body, size_t length)
{
    // u16 index, 6 bytes, u32 count, count x (kind byte, 3 bytes, float value).
    orv::ByteReader reader(body, length);
    uint32_t count = 0;
    // The size is checked before anything is changed, so a message that is too short leaves the
    // old factors standing. Three entries need 12 + 3 * 8 = 36 bytes.
    if (!reader.skip(8) || !reader.read(count) || !reader.needRecords(count, 8))
    {
        DbgOut("T_FC_CHARACTER_GET_OTHER_PARAMFACTOR_OK: %u entries do not fit in %zu bytes\n", count, length);
        return false;
    }
    // The message carries the full set, so the factors are replaced and not added to the earlier
    // ones.
    ClearParamFactor(m_ParamFactor);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t kind = reader.read<uint8_t>();
        reader.skip(3);
        AddDesParam(m_ParamFactor, kind, reader.read<float>());
    }
    // Both shot counts depend on the factors and start again at the full number for the new
    // values.
    if (const ITEM_INFO* primary = ItemOf(EQ_PRIMARY))
        m_PrimaryFire.nShotsLeft = static_cast<uint8_t>(std::clamp(CalcShotCount(*primary, m_ParamFactor), 0, 255));
    if (const ITEM_INFO* secondary = ItemOf(EQ_SECONDARY))
        m_SecondaryFire.nShotsLeft = static_cast<uint8_t>(std::clamp(CalcShotCount(*secondary, m_ParamFactor), 0, 255));
    return true;
}

void COtherGear::SetPilotFace(uint8_t face)
{
    const int32_t number = CalcModelNumber(0, 0, face, 1);
    // An unchanged face keeps its loaded set. InitDeviceObjects and DeleteDeviceObjects drop the
    // set and put the kept number back to 0, which lets the same face load again.
    if (number == m_nPilotModel) return;
    m_nPilotModel = number;
    char name[16];
    std::snprintf(name, sizeof(name), "%08d", number);
    LoadPilotSet(name);
    if (!m_pPilotSet) return;
    m_pPilotSet->SetWorldMatrix(m_matWorld);
    m_pPilotSet->m_nPrimaryMask = MakeCondition(0, 0x70000);
    m_pPilotSet->ResetCondition(MakeCondition(m_nPilotCondLow, m_nPilotCondHigh));
}

// The old set is gone before the new one is tried, so after a failed load the member is null. A
// new set is stored only once its device objects are ready.
void COtherGear::LoadPilotSet(const char* name)
{
    if (m_pPilotSet)
    {
        m_pPilotSet->InvalidateDeviceObjects();
        m_pPilotSet->DeleteDeviceObjects();
        delete m_pPilotSet;
        m_pPilotSet = nullptr;
    }
    auto* set = new CConditionEffectSet;
    if (!set->Load(name))
    {
        delete set;
        return;
    }
    set->InitDeviceObjects();
    set->RestoreDeviceObjects();
    m_pPilotSet = set;
}

void COtherGear::ForgetAsOwnTarget()
{
    if (g_pMyGear && g_pMyGear->Targeting().m_PrimaryTarget.Is(this))
        g_pMyGear->Targeting().m_PrimaryTarget.Clear();
}

// A dead condition is handled first and ends the call: it starts the explosion, or shows the wreck
// if the craft is already dead. Otherwise the condition is applied, the unit state is derived from
// it, and a formation leader passes it on to the player's own craft.
void COtherGear::OnBodyConditionChange(uint32_t low, uint32_t high)
{
    constexpr uint32_t kCityHigh = 0x70000;
    if (low & BODYCON_DEAD)
    {
        ReleaseGuidedShots();
        if (m_nUnitState == UNIT_STATE_DEAD)
        {
            SetBodyCondition(low, high & ~kCityHigh);
            return;
        }
        // The explosion is already running, so a repeated death message must not start it and the
        // clean-up below once more.
        if (m_pEffectSet && (m_pEffectSet->GetCondition() & BODYCON_EXPLOSION)) return;
        m_nLockOnIndex = 0;
        ForgetAsOwnTarget();
        ChangeBodyCondition(BODYCON_EXPLOSION, 0);
        SetUnitState(UNIT_STATE_DYING);
        if (m_pItemEffects) m_pItemEffects->UpdateConditionFlags();
        ForgetAsTarget(this, false);
        // When the leader dies, the player's own craft must leave the formation flight, or it
        // would stay linked to a wreck.
        if (LeadsOwnFormationFlight())
        {
            g_pMyGear->SendGearMessage(T_IC_PARTY_CANCEL_FLIGHT_POSITION, 0, 0);
            g_pMyGear->m_pFormation->ClearMemberLinks();
        }
        return;
    }
    if (m_bOnFoot) return;
    // 0x780 covers the low bits 0x80, 0x100, 0x200 and 0x400. StartRolling switches their effects
    // off for craft with this attribute, and a condition message during the roll would bring them
    // back, so it is dropped.
    if (((low & 0x780) || (high & 0x400)) && HasPos5ItemAttribute() && (m_bRollLeft || m_bRollRight)) return;
    SetBodyCondition(low, high & ~kCityHigh);
    // Landing is tested before landed, so it wins when both bits are set.
    if (low & BODYCON_LANDING)
        SetUnitState(UNIT_STATE_LANDING);
    else if (low & BODYCON_LANDED)
    {
        SetUnitState(UNIT_STATE_LANDED);
        m_vVelocity = D3DXVECTOR3(0, 0, 0);
    }
    else
        SetUnitState(UNIT_STATE_NORMAL);
    if (LeadsOwnFormationFlight()) FollowLeaderCondition(low, high);
}

// True only if the own formation is in flight and its leader frame names this pilot with a second
// key of 0. It also proves that the own craft and its formation exist, which FollowLeaderCondition
// relies on without testing.
bool COtherGear::LeadsOwnFormationFlight() const
{
    if (m_nFormationNumber == 0 || !g_pMyGear || !g_pMyGear->m_pFormation) return false;
    const CFormation& formation = *g_pMyGear->m_pFormation;
    LEADER_FRAME frame;
    formation.GetLeaderFrame(frame);
    return frame.UniqueNumber == m_Record.CharacterUniqueNumber && frame.SecondKey == 0 && formation.IsInFormation();
}

// The members of a formation flight boost, brake and land with their leader.
void COtherGear::FollowLeaderCondition(uint32_t low, uint32_t high)
{
    CMyGear& own = *g_pMyGear;
    const uint16_t ownIndex = own.GetClientIndex();
    // The first matching branch wins, so any of these bits outranks 0x200 and landing. The low
    // word is sent with bit 0x2 cleared and bit 0x1 set: 0x82 goes out as 0x81.
    if (low & (0x80 | 0x100 | 0x400))
    {
        own.ChangeBodyCondition(low, high);
        own.Flight().m_nFormationFlightMode = 1;
        SendChangeBodyCondition(ownIndex, (low & ~0x2u) | 0x1, high);
    }
    else if (low & 0x200)
    {
        own.Flight().m_nFormationFlightMode = 2;
        SendChangeBodyCondition(ownIndex, 0x201, 0);
    }
    else if (high & 0x400)
    {
        own.ChangeBodyCondition(0, 0x400);
        own.Flight().m_nFormationFlightMode = -1;
        SendChangeBodyCondition(ownIndex, 1, 0x400);
    }
    else if (low & BODYCON_LANDING)
    {
        // The flight link is cut before the own craft begins to land, as from here on it lands by
        // its own request and no longer follows the leader.
        own.SendGearMessage(T_IC_PARTY_CANCEL_FLIGHT_POSITION, 0, 0);
        own.m_pFormation->ClearMemberLinks();
        own.ChangeBodyCondition(BODYCON_LANDING, 0);
        if (g_pCamera && g_pCamera->m_nViewMode == 1) g_pCamera->ToggleViewMode();
        own.Landing().RequestLanding();
    }
}

void COtherGear::StartRolling(const uint8_t* body, size_t length)
{
    // Byte 20 of the move message is read below, so anything shorter than the full 24 bytes is
    // dropped.
    if (!body || length < MOVE_OK_SIZE) return;
    m_bRolling = 1;
    m_fRollTime = 0.0f;
    m_fRollAngle = 80.0f;
    if (body[20])
        m_bRollRight = 1;
    else
        m_bRollLeft = 1;
    if (HasPos5ItemAttribute())
    {
        // The effects of these bits are cleared for craft with the attribute. The high bit
        // 0x100000 is among them and is set again right after, this time for every craft.
        for (uint32_t bit : {0x80u, 0x100u, 0x200u, 0x400u}) SetConditionEffect(bit, 0, 0);
        for (uint32_t bit : {0x400u, 0x100000u}) SetConditionEffect(0, bit, 0);
    }
    SetConditionEffect(0, 0x100000, 1);
}

// The tests are independent, so one skill can trigger several effects. The cast is valid because
// IsOtherGear is asked first.
void CUnit::ShowSkillEffect(int32_t skillNumber)
{
    const ITEM_INFO* record = g_pInfoCache ? g_pInfoCache->GetItemInfo(skillNumber) : nullptr;
    if (!record) return;
    if (HasParamKind(*record, 144) && g_pScene)
        g_pScene->AddEffectObject(this, static_cast<float>(record->Time), kInvisibleSkillEffect, UNIT_TYPE_SCENE_EFFECT,
                                  D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(0, 1, 0), nullptr);
    if (HasParamKind(*record, 153) && m_pItemEffects) m_pItemEffects->UpdateConditionFlags();
    if ((HasParamKind(*record, 172) || HasParamKind(*record, 131)) && IsOtherGear())
        static_cast<COtherGear*>(this)->BeginInvisibility();
}

void CUnit::EndSkillEffect(int32_t skillNumber)
{
    const ITEM_INFO* record = g_pInfoCache ? g_pInfoCache->GetItemInfo(skillNumber) : nullptr;
    if (!record) return;
    if (record->StartupTime > 0 && m_pItemEffects) m_pItemEffects->UpdateConditionFlags();
    // The same two kinds are tested as in ShowSkillEffect, so an invisibility begun there is ended
    // here.
    if ((HasParamKind(*record, 172) || HasParamKind(*record, 131)) && IsOtherGear())
        static_cast<COtherGear*>(this)->EndInvisibility();
}

// Chooses between half visible and fully hidden. Render calls this again for each drawn frame
// while the alpha mode is not 0, so the result follows changes in guard spheres and flags, and the
// steps must bear repeating.
void COtherGear::BeginInvisibility()
{
    CMyGear* own = g_pMyGear;
    const bool guarded = own && own->m_pSkillManager && own->m_pSkillManager->IsInGuardSphere(m_vPos.x, m_vPos.y, m_vPos.z);
    const bool sameNation = own && IsInfluenceMatch(own->Pilot().InfluenceType(), m_Record.InfluenceType, 1);
    // The mask joins 0x100, the bit Init takes for a game master, with 0x80. Without an own craft
    // all three tests are false and the craft is hidden.
    const bool privileged = own && (own->Pilot().Race() & 0x180);
    if ((sameNation && m_nStateFlags == 0) || guarded || privileged)
        SetAlpha(2, kHalfVisibleAlpha);
    else
    {
        SetAlpha(2, 0);
        // A craft that can no longer be seen must not stay locked on. The secondary target and its
        // entry in the attack are released only if this craft was the primary target.
        if (own && own->Targeting().m_PrimaryTarget.Is(this))
        {
            own->Targeting().Unlock();
            own->Targeting().m_SecondaryTarget.Clear();
            if (own->m_pSecondaryAttack) own->m_pSecondaryAttack->RemoveTarget(m_Record.ClientIndex);
        }
    }
    m_Record.Equipment[EQ_INVISIBLE] = 1;
}

void COtherGear::EndInvisibility()
{
    // Alpha mode 0 also stops Render from applying the invisibility again.
    SetAlpha(0, 255);
    m_Record.Equipment[EQ_INVISIBLE] = 0;
}

void COtherGear::CreatePointEffect(float x, float y, float z)
{
    if (g_pScene && g_pScene->m_pWeaponObjects)
        g_pScene->m_pWeaponObjects->AddChild(new CUnitEffect(this, UNIT_POINT_EFFECT, x, y, z));
}

// The two item arguments are ignored; weapon and look come from the fire state and this craft's
// record. Slots 1 to 100 take the primary shot look and 101 to 200 the secondary, so slot 105 uses
// the secondary. Other slots fire without a look.
void COtherGear::FireWeapon(WEAPON_FIRE_STATE& state, int newRequest, const ITEM_INFO*, const ITEM_INFO*)
{
    const ITEM_INFO* weapon = ItemRecordOf(state.GetItemNumber());
    if (!weapon) return;
    const uint8_t slot = state.GetFireSlot();
    const ITEM_INFO* appearance = nullptr;
    if (slot >= 1 && slot <= 100)
        appearance = ItemOf(EQ_PRIMARY_SHOT_LOOK);
    else if (slot >= 101 && slot <= 200)
        appearance = ItemOf(EQ_SECONDARY_SHOT_LOOK);
    CUnit::FireWeapon(state, newRequest, weapon, appearance);
}

int COtherGear::IsOccluded()
{
    // The sight test runs on request first, so the flag returned is fresh and not left from an
    // earlier test.
    UpdateSight(1);
    return m_bOccluded;
}

void COtherGear::Render()
{
    IDirect3DDevice9* device = GetAppDevice();
    if (device && m_nDetail == 2) device->SetRenderState(D3DRS_SPECULARENABLE, 1);
    if (m_bOnFoot)
    {
        if (device)
        {
            // Both faces, depth-tested, lit and blended by its alpha above 136.
            device->SetRenderState(D3DRS_SPECULARENABLE, 0);
            device->SetRenderState(D3DRS_CULLMODE, 1);
            device->SetRenderState(D3DRS_ZENABLE, 1);
            device->SetRenderState(D3DRS_LIGHTING, 1);
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
            device->SetRenderState(D3DRS_SRCBLEND, 5);
            device->SetRenderState(D3DRS_DESTBLEND, 6);
            device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
            // Function 5 is D3DCMP_GREATER, so with the reference below a pixel of alpha 136 is
            // dropped and one of 137 is drawn.
            device->SetRenderState(D3DRS_ALPHAFUNC, 5);
            device->SetRenderState(D3DRS_ALPHAREF, 136);
        }
        if (m_pPilotModelMap) m_pPilotModelMap->RenderUnit(GetDrawRecord());
    }
    else
    {
        // The alpha follows the guard spheres of the moment.
        if (m_nAlphaMode != 0) BeginInvisibility();
        if (m_pUnitModelSet) m_pUnitModelSet->RenderUnit(GetDrawRecord(), 0);
    }
    if (device && m_nDetail == 2) device->SetRenderState(D3DRS_SPECULARENABLE, 0);
}

void COtherGear::RemoveBazaarSign()
{
    // The title is cleared even when no sign exists, so no old text is left for a later sign.
    std::memset(m_szBazaarTitle, 0, sizeof(m_szBazaarTitle));
    if (!m_pBazaarSign) return;
    m_pBazaarSign->InvalidateDeviceObjects();
    m_pBazaarSign->DeleteDeviceObjects();
    delete m_pBazaarSign;
    m_pBazaarSign = nullptr;
}

HRESULT COtherGear::InitDeviceObjects()
{
    for (CSceneNode* node : {m_pLabelNode, m_pChildNode, m_pBazaarSign})
        if (node) node->InitDeviceObjects();
    delete m_pPilotSet; // made again by the next pilot-face change
    m_pPilotSet = nullptr;
    m_nPilotModel = 0;
    return 0;
}

HRESULT COtherGear::RestoreDeviceObjects()
{
    for (CSceneNode* node : {m_pLabelNode, m_pChildNode, m_pBazaarSign})
        if (node) node->RestoreDeviceObjects();
    return CUnit::RestoreDeviceObjects();
}

HRESULT COtherGear::InvalidateDeviceObjects()
{
    for (CSceneNode* node : {m_pLabelNode, m_pChildNode, m_pBazaarSign})
        if (node) node->InvalidateDeviceObjects();
    // The equipment effects are removed here, not just invalidated; RefreshEquipment can make them
    // again from the record.
    RemoveAllEquipEffects();
    return CUnit::InvalidateDeviceObjects();
}

HRESULT COtherGear::DeleteDeviceObjects()
{
    for (CSceneNode* node : {m_pLabelNode, m_pChildNode})
        if (node) node->DeleteDeviceObjects();
    delete m_pPilotSet;
    m_pPilotSet = nullptr;
    m_nPilotModel = 0;
    // Unlike the label and child nodes, which only lose their device objects, the sign itself is
    // deleted, so the pointer must be cleared.
    if (m_pBazaarSign)
    {
        m_pBazaarSign->DeleteDeviceObjects();
        delete m_pBazaarSign;
        m_pBazaarSign = nullptr;
    }
    return 0;
}

void SetBazaarTitle(COtherGear& gear, const char* title, size_t length)
{
    std::memset(gear.m_szBazaarTitle, 0, sizeof(gear.m_szBazaarTitle));
    if (!title) return;
    // The title need not be terminated, so the scan stops at the given length or at 32, whichever
    // is smaller. A title of 40 characters keeps its first 32, and the cleared last byte ends the
    // string.
    const size_t n = strnlen(title, std::min(length, sizeof(gear.m_szBazaarTitle) - 1));
    std::memcpy(gear.m_szBazaarTitle, title, n);
}
