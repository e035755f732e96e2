// The formation's membership, the members' status, the formation battle, its requests and the
// members' voice marks.
#include "world/Formation.h"

#include "core/FixedField.h"
#include "core/GbkText.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/ItemKind.h"
#include "faces/Faces.h"
#include "faces/HandlerServices.h"
#include "faces/HudWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/SocialWindows.h"
#include "net/FieldRequestsCraft.h"
#include "net/IMRequests.h"
#include "net/IMSocketManager.h"
#include "net/MessageTypes.h"
#include "net/RequestLock.h"
#include "net/VoiceProtocol.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "ui/MessageList.h"
#include "world/MyGear.h"
#include "world/MyGearInput.h"
#include "world/MyGearInternal.h"
#include "world/MyGearTargeting.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{
constexpr uint32_t kFormationColour = 0x82FF85;
constexpr uint32_t kFormationNoticeColour = 0x00FFFF;
// Passed as the message kind for the line that reports the own pilot's joining; the other lines of
// this class go out as MESSAGE_TYPE_SYSTEM.
constexpr int kJoinedLine = 7;
constexpr int kFormationInviteBox = 1;
// Index of the application option for invitations; a value of 0 makes OnInviteQuestion refuse
// every invitation without asking the pilot.
constexpr int kOptionInvitations = 4;
constexpr int kVoiceGroupFormation = 1;
// The game main's voice mode in which a formation call takes new members in.
constexpr int kFormationVoiceMode = 2;
// The window set a pilot who joins while standing or walking no longer needs: trade with inventory.
constexpr int kJoinClosesKind = 2;
constexpr size_t kPasswordSize = 5;

void SayFormation(const char* text, uint32_t colour = kFormationColour, int kind = MESSAGE_TYPE_SYSTEM)
{
    AppAddMessage(text, colour, kind);
}

// The name as shown: the server suffix cut while the pilot plays on the arena server.
void ShownName(char (&shown)[20], const char* name)
{
    if (const IArenaSwitch* arena = faces::Handlers<IArenaSwitch>())
        arena->GetDisplayName(shown, name);
    else
        CopyGbkText(shown, sizeof(shown), name);
}

// The format must hold exactly one %s, which receives the name after ShownName has passed it. The
// finished line is cut at 127 bytes by snprintf.
void SayFormationNamed(const char* format, const char* name, uint32_t colour = kFormationColour)
{
    char shown[20] = {};
    ShownName(shown, name);
    char line[128];
    std::snprintf(line, sizeof(line), format, shown);
    SayFormation(line, colour);
}

// A name field may use all 20 bytes with no terminator, so the length is bounded by the field
// before the string is built.
std::string CharacterNameOf(const char (&field)[20])
{
    return std::string(field, strnlen(field, sizeof(field)));
}

// Searches by character number from craft to craft, since the scene's map is keyed by an index and
// not by that number. The own craft is not looked at; null means that the character has no craft
// in the scene now.
COtherGear* FindCraftOf(uint32_t characterNumber)
{
    if (!g_pScene) return nullptr;
    for (const auto& [index, gear] : g_pScene->m_OtherGears)
        if (gear->m_Record.CharacterUniqueNumber == characterNumber) return gear;
    return nullptr;
}

// The formation page's battle-request state: 0 while a battle runs, 1 when a request may be made.
void SetBattleRequestState(int state)
{
    if (IFormationWindow* page = faces::Window<&ISocialWindows::FormationWindow>()) page->SetRequestState(state);
}

// Besides lowering the flag, this drops the own primary target when it is this very unit, so that
// the pilot does not stay locked on a craft whose battle mark is gone.
void ClearBattleFlag(CUnit& unit)
{
    unit.SetStateFlag(UNIT_FLAG_FORMATION, 0);
    if (g_pMyGear && g_pMyGear->Targeting().m_PrimaryTarget.Is(&unit))
        g_pMyGear->Targeting().m_PrimaryTarget.Clear();
}

// A member's fuel comes as a float; one outside 16 bits (or not a number) must not reach the cast.
int16_t MemberFuel(float value)
{
    // The self-comparison fails only for NaN, which std::clamp would let through. After it,
    // 40000.0 becomes 32767, and a fraction is dropped by the cast.
    if (!(value == value)) return 0;
    return static_cast<int16_t>(std::clamp(value, -32768.0f, 32767.0f));
}

// A gauge as the member messages send it: its maximum, two bytes of padding, its current value.
void ReadPaddedGauge(orv::ByteReader& r, uint16_t& maximum, float& current)
{
    maximum = r.read<uint16_t>();
    r.skip(2);
    current = r.read<float>();
}

// The message carries the current fuel as a float while the record keeps 16 bits, so the value
// goes through a local and MemberFuel instead of straight into the record.
void ReadMemberFuel(orv::ByteReader& r, OTHER_GEAR_RECORD& record)
{
    float current = 0.0f;
    ReadPaddedGauge(r, record.EP, current);
    record.CurrentEP = MemberFuel(current);
}

// The four gauges of a whole member record, in the order the server sends them: the hit points
// come without padding.
void ReadMemberGauges(orv::ByteReader& r, OTHER_GEAR_RECORD& record)
{
    record.HP = r.read<uint16_t>();
    record.CurrentHP = r.read<float>();
    ReadPaddedGauge(r, record.DP, record.CurrentDP);
    record.SP = r.read<uint16_t>();
    record.CurrentSP = r.read<uint16_t>();
    ReadMemberFuel(r, record);
}

// The member's craft, its kept record and the message's character number; null when the body is
// short or the member has no record or no craft.
template <typename Fill>
void UpdateMemberRecord(CFormation& formation, std::span<const uint8_t> body, size_t size, Fill fill)
{
    // The caller's size covers the character number and all that its fill reads, so fill needs no
    // checks of its own. A caller whose fill reads more must raise its size too.
    if (body.size() < size) return DbgOut("formation member status of %zu bytes dropped: too short\n", body.size());
    orv::ByteReader reader(body);
    const auto number = reader.read<uint32_t>();
    FORMATION_MEMBER* member = formation.FindMember(number);
    // Live status is kept in the craft's record, not in FORMATION_MEMBER, so a member without a
    // craft in the scene has nowhere to store it and the message is passed over.
    if (!member || !member->pGear) return;
    fill(reader, member->pGear->m_Record, *member->pGear);
}
} // namespace

// Disband writes to the members' craft and may call the voice handler, so the craft still linked
// here must be alive when the formation is destroyed.
CFormation::~CFormation()
{
    Disband();
}

// Near means a craft in the scene and the same map and channel as the own pilot. A member on the
// same map but another channel counts as away, and so does everyone while there is no own craft.
bool CFormation::IsNear(const PARTY_MEMBER_RECORD& record, const COtherGear* gear) const
{
    return gear && g_pMyGear && record.MapIndex == g_pMyGear->Pilot().MapIndex() &&
           record.ChannelIndex == g_pMyGear->Pilot().ChannelIndex();
}

void CFormation::SendIm(const CRequest& request) const
{
    IMRequests::Send(g_pIMSocketManager, request);
}

void CFormation::SendFlightShapeToAll() const
{
    SendIm(IMRequests::PartyChangeFlightFormation(m_nFormationNumber, m_byShape));
}

void CFormation::SendVoiceJoin(uint32_t characterNumber) const
{
    SendIm(IMRequests::VoiceMemberJoined(kVoiceGroupFormation, characterNumber));
}

// Members.
FORMATION_MEMBER* CFormation::AddMember(const PARTY_MEMBER_RECORD& record)
{
    // The leader number and formation number must be set before this call: the first decides the
    // member's state, the second is written to the craft. OnPutAllMember stores both before its
    // loop for this reason.
    COtherGear* gear = FindCraftOf(record.CharacterUniqueNumber);
    FORMATION_MEMBER* member = FindMember(record.CharacterUniqueNumber, 0);
    // A character already listed is refreshed in place, so a repeated message makes no second
    // entry. A new entry may move the vector's storage, so member pointers obtained earlier must
    // not be used after this call.
    if (!member) member = &m_vecMember.emplace_back();
    member->UniqueNumber = record.CharacterUniqueNumber;
    member->SecondKey = 0;
    member->Record = record;
    // The received name may fill its field, so the last byte is forced to zero; at most 19 bytes
    // of a name are kept.
    member->Record.CharacterName[sizeof(record.CharacterName) - 1] = '\0';
    member->pGear = gear;
    // Position, shape and voice marks start afresh even for a member already in the list, so
    // adding again also takes a granted flight position away.
    member->bInPosition = 0;
    member->byShape = 0;
    member->byPosition = 0;
    member->bSending = 0;
    member->bTalkRight = 0;
    member->bOnline = 1;
    if (gear) gear->m_nFormationNumber = m_nFormationNumber;
    const bool leader = record.CharacterUniqueNumber == m_nLeaderNumber;
    if (IsNear(record, gear))
    {
        member->nState = leader ? MEMBER_LEADER_NEAR : MEMBER_NEAR;
        // The field server is asked only about a near member, because the status handlers can
        // store an answer only when the member has a craft here.
        mygear::SendRequest(FieldRequests::PartyGetMember(record.CharacterUniqueNumber));
    }
    else
        member->nState = leader ? MEMBER_LEADER_AWAY : MEMBER_AWAY;
    member->nVoiceCode = record.VoiceCode;
    // Map index 0 marks a member who is not in the game; the entry stays in the list but shows as
    // offline.
    if (record.MapIndex == 0) member->bOnline = 0;
    // The leader sends the current flight shape again for each member added, so that a newcomer
    // learns it too.
    if (m_nOwnRole == 1) SendFlightShapeToAll();
    m_bExists = 1;
    return member;
}

// The name is copied out before the entry is erased, because callers need it for their chat line.
// Clearing the buffer first and copying only 19 bytes keeps it terminated; when nobody matches it
// is empty and the result is false.
bool CFormation::RemoveMember(uint32_t number, uint32_t key, char (&name)[20])
{
    std::memset(name, 0, sizeof(name));
    for (auto it = m_vecMember.begin(); it != m_vecMember.end(); ++it)
    {
        if (it->UniqueNumber != number || it->SecondKey != key) continue;
        std::memcpy(name, it->Record.CharacterName, sizeof(name) - 1);
        if (it->pGear) it->pGear->m_nFormationNumber = 0;
        m_vecMember.erase(it);
        return true;
    }
    return false;
}

// Takes the formation number off each linked craft, then empties the list and resets the role. The
// formation number, the leader number and the battle opponents are not reset here, which is why
// OnLeaveOk ends the battle marks itself.
void CFormation::Disband()
{
    ClearMemberLinks();
    for (FORMATION_MEMBER& member : m_vecMember)
        if (member.pGear) member.pGear->m_nFormationNumber = 0;
    m_vecMember.clear();
    m_nOwnRole = 0;
    m_bExists = 0;
    // This early return skips only the voice part, so anything that must happen on each disbanding
    // belongs above it.
    if (!m_bVoiceCall) return;
    if (IVoiceCalls* voice = faces::Handlers<IVoiceCalls>()) voice->EndFormationVoiceCall();
    m_bVoiceCall = 0;
}

// Recomputes role and states for a new leader and resets formation flight. With the own number the
// role becomes 1, otherwise 2. A near member who is chosen goes from state 2 to 1, and the former
// leader, if near, from 1 to 2.
void CFormation::SetLeader(uint32_t number, uint32_t key, char (&name)[20])
{
    std::memset(name, 0, sizeof(name));
    const bool own = number == mygear::OwnCharacterNumber() && key == 0;
    m_nOwnRole = own ? 1 : 2;
    for (FORMATION_MEMBER& member : m_vecMember)
    {
        const bool near = IsNear(member.Record, member.pGear);
        const bool leader = member.UniqueNumber == number && member.SecondKey == key;
        member.nState = leader ? (near ? MEMBER_LEADER_NEAR : MEMBER_LEADER_AWAY) : (near ? MEMBER_NEAR : MEMBER_AWAY);
        // Positions were granted under the former leader, so each member loses his and must obtain
        // a new one.
        member.bInPosition = 0;
        member.byShape = 0;
        member.byPosition = 0;
        if (leader) std::memcpy(name, member.Record.CharacterName, sizeof(name) - 1);
    }
    // The own name comes from the pilot's record, so it does not depend on the own pilot being in
    // the member list. If the new leader is neither the own pilot nor listed, the name stays
    // empty.
    if (own && g_pMyGear) std::memcpy(name, g_pMyGear->Pilot().Record().CharacterName, sizeof(name) - 1);
    m_nLeaderNumber = number;
    m_byShape = 0;
    m_byOwnPosition = 0;
    m_bFlightActive = 0;
}

// Both keys must match. The pointer leads into the vector and holds only until a member is added
// or removed.
FORMATION_MEMBER* CFormation::FindMember(uint32_t number, uint32_t key)
{
    for (FORMATION_MEMBER& member : m_vecMember)
        if (member.UniqueNumber == number && member.SecondKey == key) return &member;
    return nullptr;
}

// The client index is read from the craft, so only members with a craft in the scene can be found
// this way.
FORMATION_MEMBER* CFormation::FindMemberByClientIndex(uint16_t clientIndex)
{
    for (FORMATION_MEMBER& member : m_vecMember)
        if (member.pGear && member.pGear->GetClientIndex() == clientIndex) return &member;
    return nullptr;
}

// The comparison is exact, letter case included, and uses the name as the server sent it, not the
// shortened form from ShownName.
FORMATION_MEMBER* CFormation::FindMemberByName(const char* name)
{
    if (!name) return nullptr;
    for (FORMATION_MEMBER& member : m_vecMember)
        if (CharacterNameOf(member.Record.CharacterName) == name) return &member;
    return nullptr;
}

// Must run before the craft is destroyed, since RemoveMember and Disband write through pGear. The
// member stays in the list: state 1 becomes 3 and 2 becomes 4. The second test cannot match what
// the first has just set.
void CFormation::ForgetMemberCraft(const COtherGear* gear)
{
    for (FORMATION_MEMBER& member : m_vecMember)
    {
        if (member.pGear != gear) continue;
        if (member.nState == MEMBER_LEADER_NEAR) member.nState = MEMBER_LEADER_AWAY;
        if (member.nState == MEMBER_NEAR) member.nState = MEMBER_AWAY;
        member.pGear = nullptr;
    }
}

bool CFormation::IsBattleOpponent(uint32_t characterNumber) const
{
    return std::any_of(m_vecBattleOpponent.begin(), m_vecBattleOpponent.end(),
                       [&](const BATTLE_OPPONENT& o) { return o.UniqueNumber == characterNumber; });
}

// Counts down only while a formation exists and does not stop at zero, so a reader must expect
// negative values.
void CFormation::TickWindowTimer(float elapsed)
{
    if (m_bExists) m_fWindowTimer -= elapsed;
}

// Field-server messages.
void CFormation::OnCreateOk(Body body)
{
    orv::ByteReader reader(body);
    const auto number = reader.read<uint64_t>();
    // Everything is read before the check and stored after it, so a short body leaves the
    // formation as it was. The other handlers that store values from a body keep the same order.
    if (!reader.ok()) return DbgOut("T_FC_PARTY_CREATE_OK of %zu bytes dropped: too short\n", body.size());
    m_nLeaderNumber = mygear::OwnCharacterNumber();
    m_nOwnRole = 1;
    m_byShape = 5;
    m_nFormationNumber = number;
    m_bExists = 1;
    SayFormation("已生成编队");
}

void CFormation::OnInviteQuestion(Body body)
{
    orv::ByteReader reader(body);
    const auto number = reader.read<uint64_t>();
    const std::string inviter = reader.readFixedString(24);
    if (!reader.ok()) return DbgOut("T_FC_PARTY_REQUEST_INVITE_QUESTION of %zu bytes dropped: too short\n", body.size());
    const ISocialWindows* social = faces::Social();
    const bool rejected = social && social->IsRejectedName(inviter.c_str());
    if (rejected || GetAppOption(kOptionInvitations) == 0) return RejectInvite(number);
    IMessageBoxes* boxes = faces::Window<&IHudWindows::MessageBoxes>();
    // A pilot who already has a role, or a client with no message boxes, lets the question pass
    // without an answer to the server.
    if (m_nOwnRole != 0 || !boxes) return;
    char shown[20] = {};
    ShownName(shown, inviter.c_str());
    char text[96];
    std::snprintf(text, sizeof(text), "%s要会合到编队吗?", shown);
    // The box takes 32-bit values, so the 64-bit formation number is handed over as low and high
    // half: 0x0000000200000005 goes in as 5 and 2. Whoever reads the box must join them in that
    // order.
    boxes->AddMessageBox(text, kFormationInviteBox, 0, 0, 0, static_cast<uint32_t>(number),
                         static_cast<uint32_t>(number >> 32), shown);
}

void CFormation::OnRejectInviteOk(Body body)
{
    orv::ByteReader reader(body);
    reader.skip(8);
    const std::string name = reader.readFixedString(24);
    if (!reader.ok()) return;
    SayFormationNamed("[%s]已拒绝编队邀请", name.c_str());
}

void CFormation::OnPutMember(Body body)
{
    // The 56 bytes are 4 for the character number, 2 for the client index, 20 skipped, 4 for the
    // member word and 26 for the four gauges.
    UpdateMemberRecord(*this, body, 56,
                       [](orv::ByteReader& r, OTHER_GEAR_RECORD& record, COtherGear&)
                       {
                           record.ClientIndex = r.read<uint16_t>();
                           r.skip(20);
                           record.MemberWord = r.read<uint32_t>();
                           ReadMemberGauges(r, record);
                       });
}

void CFormation::OnUpdateMemberInfoAll(Body body)
{
    // The 40 bytes are 4 for the character number, 1 for the level, 1 skipped, 26 for the gauges
    // and 8 for the two body condition words.
    UpdateMemberRecord(*this, body, 40,
                       [](orv::ByteReader& r, OTHER_GEAR_RECORD& record, COtherGear&)
                       {
                           record.Level = r.read<uint8_t>();
                           r.skip(1);
                           ReadMemberGauges(r, record);
                           record.BodyCondition[0] = r.read<uint32_t>();
                           record.BodyCondition[1] = r.read<uint32_t>();
                       });
}

void CFormation::OnUpdateMemberLevel(Body body)
{
    UpdateMemberRecord(*this, body, 8,
                       [](orv::ByteReader& r, OTHER_GEAR_RECORD& record, COtherGear&) { record.Level = r.read<uint8_t>(); });
}

void CFormation::OnUpdateMemberHP(Body body)
{
    UpdateMemberRecord(*this, body, 12, [](orv::ByteReader& r, OTHER_GEAR_RECORD& record, COtherGear&)
                       { ReadPaddedGauge(r, record.HP, record.CurrentHP); });
}

void CFormation::OnUpdateMemberCurrentHP(Body body)
{
    UpdateMemberRecord(*this, body, 8,
                       [](orv::ByteReader& r, OTHER_GEAR_RECORD& record, COtherGear&) { record.CurrentHP = r.read<float>(); });
}

void CFormation::OnUpdateMemberDP(Body body)
{
    UpdateMemberRecord(*this, body, 12, [](orv::ByteReader& r, OTHER_GEAR_RECORD& record, COtherGear&)
                       { ReadPaddedGauge(r, record.DP, record.CurrentDP); });
}

void CFormation::OnUpdateMemberCurrentDP(Body body)
{
    UpdateMemberRecord(*this, body, 8,
                       [](orv::ByteReader& r, OTHER_GEAR_RECORD& record, COtherGear& gear)
                       {
                           record.CurrentDP = r.read<float>();
                           // The craft keeps its own flag for whether any DP is left; it goes to 0
                           // when the value reaches zero or less.
                           gear.m_bHasDP = record.CurrentDP > 0.0f ? 1 : 0;
                       });
}

void CFormation::OnUpdateMemberSP(Body body)
{
    UpdateMemberRecord(*this, body, 8,
                       [](orv::ByteReader& r, OTHER_GEAR_RECORD& record, COtherGear&)
                       {
                           record.SP = r.read<uint16_t>();
                           record.CurrentSP = r.read<uint16_t>();
                       });
}

void CFormation::OnUpdateMemberCurrentSP(Body body)
{
    UpdateMemberRecord(*this, body, 8,
                       [](orv::ByteReader& r, OTHER_GEAR_RECORD& record, COtherGear&) { record.CurrentSP = r.read<uint16_t>(); });
}

void CFormation::OnUpdateMemberEP(Body body)
{
    UpdateMemberRecord(*this, body, 12,
                       [](orv::ByteReader& r, OTHER_GEAR_RECORD& record, COtherGear&) { ReadMemberFuel(r, record); });
}

void CFormation::OnUpdateMemberCurrentEP(Body body)
{
    UpdateMemberRecord(*this, body, 8,
                       [](orv::ByteReader& r, OTHER_GEAR_RECORD& record, COtherGear&)
                       { record.CurrentEP = MemberFuel(r.read<float>()); });
}

void CFormation::OnUpdateMemberBodyCondition(Body body)
{
    UpdateMemberRecord(*this, body, 16, [](orv::ByteReader&, OTHER_GEAR_RECORD&, COtherGear&) {});
}

void CFormation::OnPutItemOther(Body body)
{
    orv::ByteReader reader(body);
    const auto itemNumber = reader.read<int32_t>();
    const auto count = reader.read<uint16_t>();
    const auto clientIndex = reader.read<uint16_t>();
    if (!reader.ok()) return DbgOut("T_FC_PARTY_PUT_ITEM_OTHER of %zu bytes dropped: too short\n", body.size());
    // Only indexes 1 to 9999 are looked up; others are dropped without a diagnostic line.
    if (clientIndex == 0 || clientIndex == 0xFFFF || clientIndex >= 10000) return;
    const FORMATION_MEMBER* member = FindMemberByClientIndex(clientIndex);
    const ITEM_INFO* info = g_pInfoCache ? g_pInfoCache->GetItemInfo(itemNumber) : nullptr;
    if (!member || !info) return;
    // Items of these kinds are announced with their number, so a count of 3 adds "(3)" to the
    // line. For all other kinds the count is left out.
    static constexpr uint8_t kCountedKinds[] = {ITEMKIND_ENERGY, ITEMKIND_INGOT, ITEMKIND_CARD, ITEMKIND_ENCHANT,
                                                ITEMKIND_BULLET, ITEMKIND_QUEST, ITEMKIND_GAMBLE,
                                                ITEMKIND_PREVENTION_DELETE_ITEM, ITEMKIND_INFLUENCE_BUFF,
                                                ITEMKIND_INFLUENCE_GAMEEVENT};
    const bool counted = std::find(std::begin(kCountedKinds), std::end(kCountedKinds), info->Kind) != std::end(kCountedKinds);
    char name[20] = {};
    ShownName(name, CharacterNameOf(member->Record.CharacterName).c_str());
    const std::string item(FixedFieldText(info->ItemName));
    char line[160];
    if (counted)
        std::snprintf(line, sizeof(line), "%s获得%s(%d)", name, item.c_str(), count);
    else
        std::snprintf(line, sizeof(line), "%s获得%s", name, item.c_str());
    SayFormation(line, kFormationNoticeColour);
}

void CFormation::OnBattleStart(Body body)
{
    orv::ByteReader reader(body);
    reader.skip(10);
    const auto count = reader.read<int16_t>();
    reader.skip(4);
    // The header takes 16 bytes and each opponent 8, so a count of 3 needs 24 more. The sign is
    // tested first because a negative count would turn into a huge size_t in the cast.
    if (count < 0 || !reader.needRecords(static_cast<size_t>(count), 8))
        return DbgOut("T_FC_PARTY_BATTLE_START of %zu bytes dropped: %d opponents do not fit\n", body.size(), count);
    SetBattleRequestState(0);
    for (int16_t i = 0; i < count; ++i)
    {
        BATTLE_OPPONENT opponent{};
        opponent.ClientIndex = reader.read<uint16_t>();
        reader.skip(2);
        opponent.UniqueNumber = reader.read<uint32_t>();
        // The opponent is listed even when his craft is not in the scene; only the flag needs the
        // unit. IsBattleOpponent can therefore recognise him later by his character number.
        m_vecBattleOpponent.push_back(opponent);
        if (CUnit* unit = g_pScene ? g_pScene->FindUnit(opponent.ClientIndex) : nullptr)
            unit->SetStateFlag(UNIT_FLAG_FORMATION, 1);
    }
    if (g_pMyGear) g_pMyGear->SetStateFlag(UNIT_FLAG_FORMATION, 1);
    SayFormation("编队战斗开始");
}

// Goes over all other craft in the scene, not just the listed opponents, so no flag is left on a
// craft whose client index has changed since the start.
void CFormation::EndBattleMarks()
{
    m_vecBattleOpponent.clear();
    if (g_pMyGear) g_pMyGear->SetStateFlag(UNIT_FLAG_FORMATION, 0);
    if (g_pScene)
        for (const auto& [index, gear] : g_pScene->m_OtherGears) ClearBattleFlag(*gear);
}

void CFormation::OnBattleEnd(Body body)
{
    orv::ByteReader reader(body);
    reader.skip(8);
    const auto result = reader.read<uint16_t>();
    if (!reader.ok()) return DbgOut("T_FC_PARTY_BATTLE_END of %zu bytes dropped: too short\n", body.size());
    static constexpr const char* kResults[] = {"编队战斗胜利", "编队战斗失败", "编队战斗不分胜负", "编队战斗结束"};
    EndBattleMarks();
    // The result code is the index into the table, so 1 shows the line for a defeat. A code above
    // 3 shows nothing, but the battle still ends.
    if (result < std::size(kResults)) SayFormation(kResults[result]);
    SetBattleRequestState(1);
}

// IM-server messages.
void CFormation::OnAcceptInviteOk(Body body)
{
    orv::ByteReader reader(body);
    const auto number = reader.read<uint64_t>();
    const auto record = reader.read<PARTY_MEMBER_RECORD>();
    if (!reader.ok()) return DbgOut("T_IC_PARTY_ACCEPT_INVITE_OK of %zu bytes dropped: too short\n", body.size());
    // Accepts compares with the current formation number and the one stored through
    // SetInviteFormation; AcceptInvite and JoinFree store the current number so that this reply
    // passes.
    if (!Accepts(number)) return;
    if (record.CharacterUniqueNumber == mygear::OwnCharacterNumber())
    {
        SayFormation("已会合到编队", kFormationColour, kJoinedLine);
        m_bFlightActive = 0;
        m_nOwnRole = 2;
        // The own record is not added as a member. The others, and the leader's number, come with
        // the list requested here, which OnPutAllMember takes in.
        SendIm(IMRequests::PartyGetAllMember(number));
        IHudWindows* main = faces::Hud();
        if (main && ((g_pMyGear && g_pMyGear->Input().m_bControlSuspended) || IsAppCityMode()))
            main->CloseByKind(kJoinClosesKind);
        return;
    }
    if (m_nOwnRole == 1)
    {
        SendFlightShapeToAll();
        const ISocialWindows* social = faces::Social();
        // Only the leader brings the newcomer into a running formation call, and only while the
        // voice mode is the formation's.
        if (m_bVoiceCall && social && social->GetVoiceMode() == kFormationVoiceMode)
            SendVoiceJoin(record.CharacterUniqueNumber);
    }
    SayFormationNamed("[%s]已会合到编队", CharacterNameOf(record.CharacterName).c_str());
    AddMember(record);
}

void CFormation::OnImPutMember(Body body)
{
    orv::ByteReader reader(body);
    const auto record = reader.read<PARTY_MEMBER_RECORD>();
    if (!reader.ok()) return DbgOut("T_IC_PARTY_PUT_MEMBER of %zu bytes dropped: too short\n", body.size());
    AddMember(record);
}

void CFormation::OnPutAllMember(Body body)
{
    orv::ByteReader reader(body);
    const auto number = reader.read<uint64_t>();
    const auto leader = reader.read<uint32_t>();
    const auto count = reader.read<uint32_t>();
    if (!reader.ok()) return DbgOut("T_IC_PARTY_PUT_ALL_MEMBER of %zu bytes dropped: too short\n", body.size());
    // The announced count is not relied on: with 100 bytes left there is room for two records of
    // 40, so two are read even if five were announced. Entries already in the list are kept and
    // refreshed by AddMember.
    const size_t present = std::min<size_t>(count, reader.remaining() / sizeof(PARTY_MEMBER_RECORD));
    if (present < count) DbgOut("T_IC_PARTY_PUT_ALL_MEMBER: %u members announced, %zu present\n", count, present);
    m_nFormationNumber = number;
    m_nLeaderNumber = leader;
    for (size_t i = 0; i < present; ++i) AddMember(reader.read<PARTY_MEMBER_RECORD>());
}

void CFormation::OnPutLastPartyInfo(Body body)
{
    orv::ByteReader reader(body);
    const auto number = reader.read<uint64_t>();
    if (!reader.ok()) return DbgOut("T_IC_PARTY_PUT_LAST_PARTY_INFO of %zu bytes dropped: too short\n", body.size());
    // This message itself tells which formation the pilot belongs to, so its number is stored
    // without asking Accepts.
    m_nFormationNumber = number;
    m_nOwnRole = 2;
    SayFormation("已会合到基本编队");
    SendIm(IMRequests::PartyGetAllMember(number));
}

void CFormation::OnBanMemberOk(Body body)
{
    orv::ByteReader reader(body);
    const auto number = reader.read<uint64_t>();
    const auto banned = reader.read<uint32_t>();
    if (!reader.ok()) return DbgOut("T_IC_PARTY_BAN_MEMBER_OK of %zu bytes dropped: too short\n", body.size());
    if (!Accepts(number)) return;
    // When the own pilot is the one expelled, the whole formation ends locally; for anyone else
    // just that entry goes, and the line appears only if he was listed.
    if (banned == mygear::OwnCharacterNumber())
    {
        Disband();
        return SayFormation("已被编队逐出");
    }
    char name[20];
    if (RemoveMember(banned, 0, name)) SayFormationNamed("%s已逐出编队", name);
}

void CFormation::OnLeaveOk(Body body)
{
    orv::ByteReader reader(body);
    const auto number = reader.read<uint64_t>();
    const auto left = reader.read<uint32_t>();
    if (!reader.ok()) return DbgOut("T_IC_PARTY_LEAVE_OK of %zu bytes dropped: too short\n", body.size());
    if (!Accepts(number)) return;
    if (left != mygear::OwnCharacterNumber())
    {
        char name[20];
        if (RemoveMember(left, 0, name)) SayFormationNamed("[%s]已从编队退出", name);
        return;
    }
    Disband();
    SayFormation("已从编队退出");
    // The flag on the own craft tells whether a battle was running. It must be tested before
    // EndBattleMarks, which clears it.
    if (!g_pMyGear || !g_pMyGear->TestStateFlag(UNIT_FLAG_FORMATION)) return;
    SayFormation("战斗已结束");
    EndBattleMarks();
}

void CFormation::OnDismemberOk(Body body)
{
    orv::ByteReader reader(body);
    const auto number = reader.read<uint64_t>();
    if (!reader.ok()) return DbgOut("T_IC_PARTY_DISMEMBER_OK of %zu bytes dropped: too short\n", body.size());
    if (!Accepts(number)) return;
    Disband();
    SayFormation("编队已解散");
}

void CFormation::OnTransferMasterOk(Body body)
{
    orv::ByteReader reader(body);
    reader.skip(12);
    const auto leader = reader.read<uint32_t>();
    if (!reader.ok()) return DbgOut("T_IC_PARTY_TRANSFER_MASTER_OK of %zu bytes dropped: too short\n", body.size());
    if (!g_pMyGear) return;
    char name[20];
    SetLeader(leader, 0, name);
    SayFormationNamed("委任%s为编队队长", name);
    // SetLeader has to come first, as it sets the role tested here and resets the shape to 0. A
    // pilot who has just become leader then puts the shape kept in the party information in force.
    if (m_nOwnRole == 1) ChangeFlightFormation(static_cast<uint8_t>(GetPartyInfoShape()));
}

void CFormation::OnMemberInvalidated(Body body)
{
    orv::ByteReader reader(body);
    const auto number = reader.read<uint32_t>();
    if (!reader.ok()) return;
    // The member stays in the list and is only marked offline; OnMemberRejoined marks him online
    // again.
    if (FORMATION_MEMBER* member = FindMember(number)) member->bOnline = 0;
}

void CFormation::OnMemberRejoined(Body body)
{
    orv::ByteReader reader(body);
    const auto number = reader.read<uint32_t>();
    const auto map = reader.read<uint16_t>();
    const auto channel = reader.read<uint16_t>();
    if (!reader.ok()) return DbgOut("T_IC_PARTY_MEMBER_REJOINED of %zu bytes dropped: too short\n", body.size());
    FORMATION_MEMBER* member = FindMember(number);
    if (!member) return;
    member->bInPosition = 0;
    // Map and channel are taken from the message, as the stored record may still hold those from
    // before the absence.
    const bool near = member->pGear && g_pMyGear && map == g_pMyGear->Pilot().MapIndex() &&
                      channel == g_pMyGear->Pilot().ChannelIndex();
    member->nState = near ? MEMBER_NEAR : MEMBER_AWAY;
    member->bOnline = 1;
    SayFormationNamed("%s已加入编队", CharacterNameOf(member->Record.CharacterName).c_str(),
                      kFormationNoticeColour);
    // Only the leader answers a return, sending the flight shape and, during a formation call,
    // bringing the member back into it.
    if (m_nOwnRole != 1) return;
    SendFlightShapeToAll();
    if (m_bVoiceCall) SendVoiceJoin(number);
}

void CFormation::OnUpdateMemberMapName(Body body)
{
    orv::ByteReader reader(body);
    const auto number = reader.read<uint32_t>();
    const auto map = reader.read<uint16_t>();
    const auto channel = reader.read<uint16_t>();
    if (!reader.ok()) return;
    if (FORMATION_MEMBER* member = FindMember(number))
    {
        // Only the stored record changes here, not the member's state; SetLeader reads the new
        // values through IsNear when it next works out the states.
        member->Record.MapIndex = map;
        member->Record.ChannelIndex = channel;
    }
}

void CFormation::OnUpdateItemPos(Body body)
{
    orv::ByteReader reader(body);
    const auto number = reader.read<uint32_t>();
    const auto position = reader.read<uint8_t>();
    reader.skip(3);
    const auto item = reader.read<uint32_t>();
    const auto look = reader.read<uint32_t>();
    const auto shotLook = reader.read<uint32_t>();
    if (!reader.ok()) return DbgOut("T_IC_PARTY_UPDATE_ITEM_POS of %zu bytes dropped: too short\n", body.size());
    FORMATION_MEMBER* member = FindMember(number);
    if (!member || !member->pGear) return;
    COtherGear& gear = *member->pGear;
    gear.UpdateItemPos(position, item, look, shotLook);
    uint32_t* equipment = gear.m_Record.Equipment;
    // Positions 2 to 8 are also the index in the equipment array, while 0 and 1 share the body
    // effect slot. For position 2 the item goes to entry 2 and the switch adds the look and the
    // shot look; for 6 to 8 only the item is stored, and above 8 nothing in the record changes.
    if (position >= 2 && position <= 8) equipment[position] = item;
    if (position <= 1) equipment[EQ_BODY_EFFECT] = item;
    switch (position)
    {
    case 0: equipment[EQ_BODY_EFFECT_LOOK] = look; break;
    case 2: equipment[EQ_PRIMARY_LOOK] = look, equipment[EQ_PRIMARY_SHOT_LOOK] = shotLook; break;
    case 3: equipment[EQ_MARK_LOOK] = look; break;
    case 4: equipment[EQ_SECONDARY_LOOK] = look, equipment[EQ_SECONDARY_SHOT_LOOK] = shotLook; break;
    case 5: equipment[EQ_BODY_ITEM_LOOK] = look; break;
    default: break;
    }
}

void CFormation::SetPartyInfo(Body record)
{
    // At most 60 bytes are taken. A shorter record overwrites just the front, so one of 56 bytes
    // or less leaves the shape word at offset 56 as it was.
    const size_t n = std::min(record.size(), sizeof(m_PartyInfo));
    std::memcpy(m_PartyInfo, record.data(), n);
}

int32_t CFormation::GetPartyInfoShape() const
{
    int32_t shape;
    // The record is a plain byte array, so the word is copied out instead of being read through a
    // cast pointer, which alignment and aliasing rules would not allow.
    std::memcpy(&shape, m_PartyInfo + PARTY_INFO_SHAPE_OFFSET, sizeof(shape));
    return shape;
}

void CFormation::SetPartyInfoShape(int32_t shape)
{
    std::memcpy(m_PartyInfo + PARTY_INFO_SHAPE_OFFSET, &shape, sizeof(shape));
}

// Requests.
void CFormation::AcceptInvite(uint64_t number)
{
    // The number is stored before the answer arrives, because OnAcceptInviteOk drops a reply whose
    // number Accepts does not know.
    m_nFormationNumber = number;
    mygear::SendRequest(FieldRequests::PartyAcceptInvite(number));
}

void CFormation::RejectInvite(uint64_t number)
{
    mygear::SendRequest(FieldRequests::PartyRejectInvite(number));
    m_nFormationNumber = 0;
}

void CFormation::JoinFree(uint64_t number, const char* password)
{
    // The lock refuses (with its diagnostic line) while another request holds it.
    CRequestLock* requests = faces::Handlers<CRequestLock>();
    const MULTI_LOCK_INFO lock{LOCK_SOCKET_IM, T_IC_PARTY_JOIN_FREE, {T_IC_PARTY_JOIN_FREE, T_IC_PARTY_ACCEPT_INVITE_OK},
                               LOCK_RELEASE_FIRST};
    // With the lock refused nothing is sent and the current formation number stays as it is; it is
    // replaced only once the request has gone out.
    if (!requests || !requests->LockRequest(lock)) return;
    SendIm(IMRequests::PartyJoinFree(number, password));
    m_nFormationNumber = number;
}

// Nothing changes locally yet; the member list is emptied when the server confirms and OnLeaveOk
// runs.
void CFormation::SendLeave()
{
    SendIm(IMRequests::PartyLeave(m_nFormationNumber));
}

void CFormation::SendBanMember(uint32_t characterNumber)
{
    SendIm(IMRequests::PartyBanMember(m_nFormationNumber, characterNumber));
}

void CFormation::SendTransferMaster(uint32_t characterNumber)
{
    // The role does not change here; OnTransferMasterOk hands it over through SetLeader, for the
    // old leader and the new one alike.
    SendIm(IMRequests::PartyTransferMaster(m_nFormationNumber, mygear::OwnCharacterNumber(), characterNumber));
}

void CFormation::SendLeaveFromArena()
{
    SendIm(IMRequests::PartyLeaveFromArenaToMain());
}

void CFormation::SendPartyWarp()
{
    mygear::SendRequest(FieldRequests::PartyRequestPartyWarp(FlyingMemberNumbers()));
}

void CFormation::SendPartyObjectEvent(uint32_t eventNumber, const D3DXVECTOR3& position)
{
    mygear::SendRequest(FieldRequests::PartyRequestPartyObjectEvent(eventNumber, position, FlyingMemberNumbers()));
}

void CFormation::SendSelectChannel(uint16_t ownIndex, uint32_t listValue, uint32_t mapAndChannel)
{
    // The flying members' numbers are collected and sent before ClearMemberLinks runs; keep this
    // order when changing the request.
    mygear::SendRequest(
        FieldRequests::EventSelectChannelWithParty(ownIndex, listValue, mapAndChannel, FlyingMemberNumbers()));
    ClearMemberLinks();
}

void CFormation::SendPartyWarpWithMapName(const char* text)
{
    // The text is read as a decimal map number. Null or text without leading digits gives 0, and
    // the cast keeps the low 16 bits, so "65537" becomes 1.
    const auto map = static_cast<uint16_t>(text ? std::strtoul(text, nullptr, 10) : 0);
    mygear::SendRequest(FieldRequests::PartyRequestPartyWarpWithMapName(map, FlyingMemberNumbers()));
}

// Voice marks.
void CFormation::SetMemberSending(const char* name)
{
    if (FORMATION_MEMBER* member = FindMemberByName(name)) member->bSending = 1;
}

void CFormation::ClearMemberSending(const char* name)
{
    if (FORMATION_MEMBER* member = FindMemberByName(name)) member->bSending = 0;
}

static bool IsOwnCharacterName(const char* name)
{
    if (!g_pMyGear || !name) return false;
    // One byte more than the name field, so the copy is terminated even when the name fills all 20
    // bytes. The comparison ignores letter case, unlike FindMemberByName.
    char own[21] = {};
    std::memcpy(own, g_pMyGear->Pilot().Record().CharacterName, 20);
    return strcasecmp(own, name) == 0;
}

void CFormation::SetMemberTalking(const char* name)
{
    if (FORMATION_MEMBER* member = FindMemberByName(name)) member->bTalkRight = 1;
    // The own talk right has its own field, so it is set apart from the member list;
    // SetMemberListening takes both back in the same way.
    if (IsOwnCharacterName(name)) m_bOwnTalkRight = 1;
}

void CFormation::SetMemberListening(const char* name)
{
    if (FORMATION_MEMBER* member = FindMemberByName(name)) member->bTalkRight = 0;
    if (IsOwnCharacterName(name)) m_bOwnTalkRight = 0;
}

// Clears the talk and sending marks of a listed member only; the own talk right is left to
// SetMemberListening.
void CFormation::ClearMemberVoice(const char* name)
{
    if (FORMATION_MEMBER* member = FindMemberByName(name)) member->bTalkRight = member->bSending = 0;
}

// The result is 1 only when a listed member was changed. For the own pilot the code is stored
// through ownCode, yet the result is 0, so callers must not take 0 to mean that nothing happened.
static int SetVoiceCode(CFormation& formation, uint32_t number, int32_t code, int32_t& ownCode)
{
    if (FORMATION_MEMBER* member = formation.FindMember(number))
    {
        member->nVoiceCode = code;
        return 1;
    }
    if (number == mygear::OwnCharacterNumber()) ownCode = code;
    return 0;
}

int CFormation::SetMemberVoiceCode203(uint32_t characterNumber)
{
    return SetVoiceCode(*this, characterNumber, 203, m_nOwnVoiceCode);
}

int CFormation::SetMemberVoiceCode201(uint32_t characterNumber)
{
    return SetVoiceCode(*this, characterNumber, 201, m_nOwnVoiceCode);
}

int32_t CFormation::GetLeaderVoiceCode() const
{
    for (const FORMATION_MEMBER& member : m_vecMember)
        if (member.nState == MEMBER_LEADER_NEAR) return member.nVoiceCode;
    return m_nOwnRole == 1 ? m_nOwnVoiceCode : 201;
}

// Resets both marks for all members but keeps their voice codes and the own talk right.
void CFormation::ClearAllVoiceMarks()
{
    for (FORMATION_MEMBER& member : m_vecMember) member.bTalkRight = member.bSending = 0;
}
