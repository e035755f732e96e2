// Other players' craft and monsters coming into view and moving: the records of the field server
// become or refresh the scene's units, the formation's links and the skill effects other craft
// show; a unit that moves unknown is asked about.

#include "world/MyGear.h"
#include "world/MyGearInput.h"
#include "world/MyGearTargeting.h"
#include "world/MyGearUnits.h"

#include "data/GameRules.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "engine/EffectInstance.h"
#include "engine/ItemEffectList.h"
#include "net/FieldRequestsCraft.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "ui/TextLabel.h"
#include "world/EffectNode.h"
#include "world/Formation.h"
#include "world/MonsterUnit.h"
#include "world/MyGearInternal.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace
{
// Stored in the lost-target timer when a move names a unit the scene does not hold.
constexpr float kTargetLostSeconds = 0.5f;
// Seconds a changed skill bit must outlast before the shown effect follows it.
constexpr float kSkillEffectDelay = 0.5f;
// The order matters: entry i belongs to toggle i of the unit and to bit i + 1 of SkillBits.
constexpr int32_t kSkillEffectItems[3] = {7803031, 7800061, 7823061};
constexpr uint64_t kItemEffectMask = 4;
constexpr uint64_t kItemShownMask = 2;
constexpr uint16_t kGameMasterFlag = 0x100;
// The record is split here: the first 112 bytes go to the head of the unit's m_Record, and the
// equipment that starts at offset 112 is copied on its own.
constexpr size_t kInfoRecordSize = 112;
// Bytes 72 to 103 of the record, which lie inside Unused46 (46 to 104), so blanking them leaves
// the named fields alone; Face begins at 105.
constexpr size_t kEnemyHiddenOffset = 72;
constexpr size_t kEnemyHiddenSize = 32;
// 32 bytes of text and the terminator.
constexpr size_t kBazaarSignSize = 33;

#pragma pack(push, 1)
// T_FC_CHARACTER_GET_OTHER_INFO_OK as the own craft reads it.
struct OTHER_INFO_BODY
{
    uint32_t BodyCondition[2]; // low word first
    uint8_t Unused8[4];
    uint32_t UniqueNumber;
    uint8_t Unused16[8];
    int16_t Position[3];
    int16_t Direction[3]; // normalised on use
    uint8_t Unused36[6];
    uint16_t ClientIndex;
    uint16_t Flags; // 0x100: a game master's craft
    uint8_t Unused46[59];
    uint8_t Face;
    uint8_t OnFoot;
    uint8_t Influence;
    uint8_t Unused108[4];
    uint32_t Equipment[EQ_COUNT];
    uint8_t Unused180[4];
};
// The head of T_FC_MOVE_OK and of T_FC_BAZAAR_INFO_OK.
struct MOVE_OK_HEAD
{
    uint16_t ClientIndex;
    uint8_t SkillBits; // bits 1 to 3: the three skill effects shown
};
struct BAZAAR_INFO_HEAD
{
    uint16_t ClientIndex;
    uint8_t Kind; // 1 sells, 2 buys; the shop name follows
};
#pragma pack(pop)
// The body is copied byte for byte into this structure, so a field that moves would silently read
// a neighbour's bytes. These checks stop the build instead; adjust them only together with the
// message layout.
static_assert(sizeof(OTHER_INFO_BODY) == OTHER_INFO_RECORD_SIZE);
static_assert(offsetof(OTHER_INFO_BODY, UniqueNumber) == 12 && offsetof(OTHER_INFO_BODY, Position) == 24);
static_assert(offsetof(OTHER_INFO_BODY, Direction) == 30 && offsetof(OTHER_INFO_BODY, ClientIndex) == 42);
static_assert(offsetof(OTHER_INFO_BODY, Flags) == 44 && offsetof(OTHER_INFO_BODY, Face) == 105);
static_assert(offsetof(OTHER_INFO_BODY, OnFoot) == 106 && offsetof(OTHER_INFO_BODY, Influence) == 107);
static_assert(offsetof(OTHER_INFO_BODY, Equipment) == 112);


// Number 0 stands for an empty slot and gives null, as does a call before the info cache exists,
// so callers need one null check for both.
const ITEM_INFO* CachedItem(uint32_t number)
{
    return number && g_pInfoCache ? g_pInfoCache->GetItemInfo(static_cast<int32_t>(number)) : nullptr;
}

// The craft's look: its appearance item, else its armour item; 0 when neither record is cached.
int32_t LookEffectNumber(const OTHER_INFO_BODY& info)
{
    const ITEM_INFO* look = CachedItem(info.Equipment[EQ_BODY_ITEM_LOOK]);
    // The armour is consulted only when the appearance slot is empty. An appearance item whose
    // record is missing gives 0, not the armour's look.
    if (!look && !info.Equipment[EQ_BODY_ITEM_LOOK]) look = CachedItem(info.Equipment[EQ_BODY_ITEM]);
    return look ? static_cast<int32_t>(look->ImageNum) : 0;
}
} // namespace

// Removes the craft now held under this index, so that OnOtherGearEnter can put another character
// there. An index the scene does not know is left alone, which is the case for a craft seen for
// the first time.
void CMyGearUnits::ReplaceOtherGear(uint16_t clientIndex)
{
    auto found = g_pScene->m_OtherGears.find(clientIndex);
    if (found == g_pScene->m_OtherGears.end()) return;
    COtherGear* old = found->second;
    // Nothing may keep the replaced craft: the targets (named by index, so cleared while the
    // index still finds the old craft, or they would pass to the new character), the scene's
    // lists, the formation and the weapon objects aimed at it.
    if (m_Gear.Targeting().m_PrimaryTarget.Is(old)) m_Gear.Targeting().m_PrimaryTarget.Clear();
    if (m_Gear.Targeting().m_SecondaryTarget.Is(old)) m_Gear.Targeting().m_SecondaryTarget.Clear();
    if (m_Gear.Targeting().m_HoveredUnit.Is(old)) m_Gear.Targeting().m_HoveredUnit.Clear();
    // The map entry goes only after the three targets above were compared, since they find their
    // unit through the index.
    g_pScene->m_OtherGears.erase(found);
    g_pScene->DetachUnit(old);
    // This is a plain pointer, so it has to be dropped before the delete below or it would dangle.
    if (m_Gear.Input().m_pObservedUnit == old) m_Gear.Input().m_pObservedUnit = nullptr;
    ForgetAsTarget(old, false);
    delete old;
}

// Takes in a craft's full record. The same character under a known index is refreshed in place, so
// pointers to the unit stay valid; otherwise any old craft is removed and a new one built. Both
// ways then join at the equipment refresh and the formation link.
void CMyGearUnits::OnOtherGearEnter(const uint8_t* body, size_t length)
{
    orv::ByteReader reader(body, body ? length : 0); // a null body reads as empty
    const OTHER_INFO_BODY info = reader.read<OTHER_INFO_BODY>();
    if (!body || !reader.ok())
    {
        DbgOut("T_FC_CHARACTER_GET_OTHER_INFO_OK: a body of %zu bytes is too short\n", length);
        return;
    }
    // Craft use the indices below SCENE_FIRST_MONSTER_INDEX; a higher one would put a craft where
    // OnMoveOk looks for monsters.
    if (info.ClientIndex >= SCENE_FIRST_MONSTER_INDEX)
    {
        DbgOut("T_FC_CHARACTER_GET_OTHER_INFO_OK: client index %u is no craft's\n", info.ClientIndex);
        return;
    }
    if (info.ClientIndex == m_Gear.Pilot().ClientIndex() || !g_pScene) return;
    // The unit reported as lost has now arrived, so the mark that OnMoveOk set is withdrawn.
    // OnMonsterEnter does the same for monsters.
    if (info.ClientIndex == m_Gear.Targeting().m_nTargetLostIndex)
    {
        m_Gear.Targeting().m_bTargetLost = 0;
        m_Gear.Targeting().m_fTargetLostTimer = 0.0f;
        m_Gear.Targeting().m_nTargetLostIndex = 0;
    }
    // A writable copy, because the body is const and part of it may have to be blanked. Both ways
    // below pass on this copy, so the blanked bytes do not reach the unit. The copy cannot overrun
    // the body: the reader has already taken a structure of the same size from it.
    uint8_t record[OTHER_INFO_RECORD_SIZE];
    std::memcpy(record, body, sizeof(record));
    if (!IsInfluenceMatch(m_Gear.Pilot().InfluenceType(), info.Influence, 1))
        std::memset(record + kEnemyHiddenOffset, 0, kEnemyHiddenSize);

    COtherGear* gear = nullptr;
    auto found = g_pScene->m_OtherGears.find(info.ClientIndex);
    // The index alone does not identify a character, as it can be given to another one; the unique
    // number decides whether this is still the same craft.
    if (found != g_pScene->m_OtherGears.end() && found->second->m_Record.CharacterUniqueNumber == info.UniqueNumber)
    {
        gear = found->second;
        gear->m_bRefreshed = 1;
        std::memcpy(&gear->m_Record, record, kInfoRecordSize);
        gear->m_nType = (info.Flags & kGameMasterFlag) ? UNIT_TYPE_GAME_MASTER : UNIT_TYPE_OTHER_GEAR;
        // Both positions take the new value, so the craft stands at the reported place at once,
        // with no gap left between its own and the server's position.
        gear->m_vPos = gear->m_vServerPos = UnitVectorOf(info.Position);
        gear->m_bOnFoot = info.OnFoot ? 1 : 0;
        gear->m_vForward = Normalized(UnitVectorOf(info.Direction));
        std::memcpy(gear->m_Record.Equipment, record + kInfoRecordSize, sizeof(gear->m_Record.Equipment));
        // A craft that already has its effect set keeps its model and pilot face; only one without
        // a set gets them built here. The equipment was copied just before, so the record is
        // already up to date for UpdateModel.
        if (!gear->m_pEffectSet)
        {
            gear->UpdateModel(LookEffectNumber(info), gear->m_Record.UnitKind, info.BodyCondition[0],
                              info.BodyCondition[1], 0);
            gear->SetPilotFace(info.Face);
        }
        gear->ApplyBodyCondition(info.BodyCondition[0], info.BodyCondition[1]);
        // Copied again after the model and condition calls, so the record holds the message's
        // equipment when RefreshEquipment runs, whatever those calls did to it.
        std::memcpy(gear->m_Record.Equipment, record + kInfoRecordSize, sizeof(gear->m_Record.Equipment));
    }
    else
    {
        // Another character under a known index: the old craft leaves the world first.
        ReplaceOtherGear(info.ClientIndex);
        uint32_t low = info.BodyCondition[0], high = info.BodyCondition[1];
        // The scene's map holds a plain pointer to the new craft; ReplaceOtherGear is where it is
        // deleted if another character takes the index.
        gear = new COtherGear(record, low, high);
        g_pScene->AddUnitToGrid(gear);
        gear->Init();
        g_pScene->m_OtherGears[info.ClientIndex] = gear;
        gear->OnBodyConditionChange(low, high);
    }
    gear->RefreshEquipment();

    // Formation members are found by unique number, which stays with the character, and not by
    // client index.
    FORMATION_MEMBER* member =
        m_Gear.m_pFormation ? m_Gear.m_pFormation->FindMember(info.UniqueNumber) : nullptr;
    if (!member) return;
    // State 3 becomes 1 and state 4 becomes 2; other states stay. The two tests cannot chain, as
    // neither result is a value the other looks for.
    if (member->nState == 3) member->nState = 1;
    if (member->nState == 4) member->nState = 2;
    gear->m_nFormationNumber = m_Gear.m_pFormation->GetFormationNumber();
    // The member keeps a plain pointer to the craft, one of the links that must be cut before the
    // craft is deleted.
    member->pGear = gear;
    mygear::SendRequest(FieldRequests::PartyGetMember(info.UniqueNumber));
}

// Takes in a monster's record. Unlike craft, a monster has no unique number compared here: a known
// index means the same unit, and its record is simply overwritten.
void CMyGearUnits::OnMonsterEnter(const uint8_t* body, size_t length)
{
    if (!body || length < sizeof(MSG_FC_CHARACTER_GET_MONSTER_INFO_OK))
    {
        DbgOut("T_FC_CHARACTER_GET_MONSTER_INFO_OK: a body of %zu bytes is too short\n", length);
        return;
    }
    MSG_FC_CHARACTER_GET_MONSTER_INFO_OK record;
    std::memcpy(&record, body, sizeof(record));
    if (record.ClientIndex < SCENE_FIRST_MONSTER_INDEX || record.ClientIndex > SCENE_LAST_MONSTER_INDEX)
    {
        DbgOut("T_FC_CHARACTER_GET_MONSTER_INFO_OK: client index %u is no monster's\n", record.ClientIndex);
        return;
    }
    if (!g_pScene) return;
    auto found = g_pScene->m_Monsters.find(record.ClientIndex);
    if (found != g_pScene->m_Monsters.end())
    {
        // Only the record changes; the unit object stays, and its movement comes through OnMoveOk.
        found->second->m_Record = record;
        return;
    }
    if (record.ClientIndex == m_Gear.Targeting().m_nTargetLostIndex)
    {
        m_Gear.Targeting().m_bTargetLost = 0;
        m_Gear.Targeting().m_fTargetLostTimer = 0.0f;
        m_Gear.Targeting().m_nTargetLostIndex = 0;
    }
    auto* monster = new CMonsterUnit(record);
    g_pScene->AddUnitToGrid(monster);
    g_pScene->m_Monsters[record.ClientIndex] = monster;
}

// Routes a move by its index: craft below the first monster index, monsters up to the last one,
// anything above dropped. Only the head is read here; the unit gets the whole body and reads the
// rest itself.
void CMyGearUnits::OnMoveOk(const uint8_t* body, size_t length)
{
    orv::ByteReader reader(body, body ? length : 0); // a null body reads as empty
    const uint16_t index = reader.read<MOVE_OK_HEAD>().ClientIndex;
    if (!body || !reader.ok())
    {
        DbgOut("T_FC_MOVE_OK: a body of %zu bytes is too short\n", length);
        return;
    }
    if (index == m_Gear.Pilot().ClientIndex() || !g_pScene) return;
    auto markLost = [&]
    {
        // There is one lost mark for the whole scene, so a later loss overwrites an earlier one.
        // The request sent here brings the unit's record, and its arrival clears the mark.
        m_Gear.Targeting().m_bTargetLost = 1;
        m_Gear.Targeting().m_fTargetLostTimer = kTargetLostSeconds;
        m_Gear.Targeting().m_nTargetLostIndex = index;
        AppRequestOtherInfo(index);
    };
    if (index < SCENE_FIRST_MONSTER_INDEX)
    {
        auto found = g_pScene->m_OtherGears.find(index);
        if (found == g_pScene->m_OtherGears.end())
        {
            markLost();
            // In these states of the own craft the unknown craft's move is requested as well as
            // its record.
            if (m_Gear.m_nUnitState == UNIT_STATE_DEAD || m_Gear.m_nUnitState == UNIT_STATE_LANDED ||
                m_Gear.m_nUnitState == UNIT_STATE_REMOVE)
                AppRequestOtherMove(index);
            return;
        }
        // A member flying in the own formation is placed by the formation, not by its moves.
        if (!(m_Gear.m_pFormation && m_Gear.m_pFormation->FindFlyingMemberByClientIndex(index)))
            found->second->OnMove(body, length);
        // Runs for formation members too: the formation decides their place, but their skill bits
        // still come with the moves.
        UpdateOtherSkillEffects(found->second, body, length);
        return;
    }
    if (index > SCENE_LAST_MONSTER_INDEX) return;
    // An unknown monster is asked about only while no lost mark is set, so a crowd of them does
    // not send a request for each move. An unknown craft is asked about on each of its moves.
    auto found = g_pScene->m_Monsters.find(index);
    if (found != g_pScene->m_Monsters.end())
        found->second->OnMoveOk(body, length);
    else if (!m_Gear.Targeting().m_bTargetLost)
        markLost();
}

// Brings the three skill effects of another craft in line with the bits of its move, with a delay
// so that a brief flicker of a bit does not switch an effect on and off.
void CMyGearUnits::UpdateOtherSkillEffects(CUnit* unit, const uint8_t* body, size_t length)
{
    orv::ByteReader reader(body, body ? length : 0); // a null body reads as empty
    const uint8_t bits = reader.read<MOVE_OK_HEAD>().SkillBits;
    if (!unit || !body || !reader.ok() || !g_pScene) return;
    const uint16_t index = unit->GetClientIndex();
    // Monsters and the own craft are excluded, and the unit must be the very one the scene holds
    // under its index, not one that was replaced.
    if (index >= SCENE_FIRST_MONSTER_INDEX || index == m_Gear.Pilot().ClientIndex() ||
        g_pScene->FindUnit(index) != unit)
        return;
    // Time is added per move message, not per drawn frame. Counting from zero with frames of 0.2
    // seconds, the third differing message reaches 0.6 and passes the 0.5 delay.
    const float t = mygear::FrameTime();
    for (int i = 0; i < 3; ++i)
    {
        // Bit 0 is skipped. With bits 0x0A (binary 1010) effects 0 and 2 are shown and effect 1 is
        // not.
        const int shown = (bits >> (i + 1)) & 1;
        if (unit->GetToggleBit(i) == shown)
        {
            unit->AddToggleTimer(i, -1.0f);
            continue;
        }
        // The change holds only once it has lasted past the delay.
        unit->AddToggleTimer(i, t);
        if (!(unit->GetToggleTimer(i) > kSkillEffectDelay)) continue;
        unit->AddToggleTimer(i, -1.0f);
        // Storing the new state makes the next message with the same bit count as agreeing, so the
        // effect is started or ended once per change.
        unit->SetToggleBit(i, shown);
        if (shown)
            ShowUnitItemEffect(unit, kSkillEffectItems[i]);
        else
            HideUnitItemEffect(unit, kSkillEffectItems[i]);
    }
}

// Shows an item's effect on a unit, through its item effect list where that list has an entry for
// the item, else as a separate effect in the world's effect node. A unit without a list gets just
// the skill effect.
void CMyGearUnits::ShowUnitItemEffect(CUnit* unit, int32_t itemNumber)
{
    if (!unit) return;
    if (unit->m_pItemEffects) unit->m_pItemEffects->AddItemEffect(itemNumber, kItemEffectMask);
    unit->ShowSkillEffect(itemNumber);
    if (!unit->m_pItemEffects) return;
    // Adding the item above may leave no entry, so the list is asked again before its condition is
    // set; without an entry the separate effect below stands in.
    if (unit->m_pItemEffects->GetItemEffect(itemNumber))
    {
        unit->m_pItemEffects->SetItemCondition(itemNumber, kItemShownMask);
        return;
    }
    const ITEM_INFO* record = CachedItem(static_cast<uint32_t>(itemNumber));
    if (!record) return;
    // The integer division clears the last decimal digit of the image number: 1234567 becomes
    // 1234560.
    auto* effect = new CEffectInstance(unit, static_cast<int32_t>(record->ImageNum) / 10 * 10, 0.0f, 0.0f, 0.0f, 0);
    CSceneNode* list = GetAppWorldEffectNode();
    // The node takes over the effect when it is added; an invalid effect, or one with no node to
    // go to, is still owned here and must be deleted.
    if (effect->IsValid() && list)
        list->AddChild(effect);
    else
        delete effect;
}

void CMyGearUnits::HideUnitItemEffect(CUnit* unit, int32_t itemNumber)
{
    if (unit) unit->EndSkillEffect(itemNumber);
}

// Puts a shop sign over another player's craft. The craft must already be in the scene; a sign for
// an unknown index is dropped without asking for the craft.
void CMyGearUnits::OnBazaarInfo(const uint8_t* body, size_t length)
{
    orv::ByteReader reader(body, body ? length : 0); // a null body reads as empty
    const BAZAAR_INFO_HEAD head = reader.read<BAZAAR_INFO_HEAD>();
    const uint16_t index = head.ClientIndex;
    const uint8_t kind = head.Kind;
    if (!body || !reader.ok())
    {
        DbgOut("T_FC_BAZAAR_INFO_OK: a body of %zu bytes is too short\n", length);
        return;
    }
    if (index == m_Gear.Pilot().ClientIndex() || !g_pScene) return;
    auto found = g_pScene->m_OtherGears.find(index);
    if (found == g_pScene->m_OtherGears.end() || !found->second) return;
    COtherGear& gear = *found->second;
    // The kind is stored before it is judged, so a value other than 1 or 2 is still recorded,
    // though it builds no sign.
    gear.m_byBazaarKind = kind;
    const char* prefix = kind == 1 ? "[出售]%s" : kind == 2 ? "[购买]%s" : nullptr;
    if (!prefix) return;
    const DWORD colour = kind == 1 ? 0x00FF00 : 0x00A8FF;
    // The shop name runs to its terminator or to the end of the body, and the sign holds what fits.
    char name[kBazaarSignSize] = {};
    const auto* shopName = reinterpret_cast<const char*>(reader.current());
    // The reader now stands just past the three-byte head, at the name. With 40 bytes left and no
    // terminator, 32 are copied, and the zero-filled buffer supplies the end.
    std::memcpy(name, shopName, strnlen(shopName, std::min(reader.remaining(), sizeof(name) - 1)));
    char text[kBazaarSignSize];
    // The prefix shares the 33 bytes with the name, so a long name is cut a second time here.
    std::snprintf(text, sizeof(text), prefix, name);
    SetBazaarTitle(gear, text, sizeof(text));
    // The old sign gives up its device objects before it is deleted: first those tied to the
    // device's current state, then the rest.
    if (gear.m_pBazaarSign)
    {
        gear.m_pBazaarSign->InvalidateDeviceObjects();
        gear.m_pBazaarSign->DeleteDeviceObjects();
        delete gear.m_pBazaarSign;
    }
    // The label is built from the craft's own title, so SetBazaarTitle has to come first.
    auto* sign = new CUITextLabel(gear, gear.m_szBazaarTitle, colour, 11, 500, 32, 240, 1, 1);
    sign->InitDeviceObjects();
    sign->RestoreDeviceObjects();
    gear.m_pBazaarSign = sign;
}
