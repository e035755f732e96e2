// Formation flight: the slots of the eight shapes about the leader, the position grants and lists
// with the IM server, the placement of the own craft and of the members in position, and the
// leader's suspension of the shape.
#include "world/Formation.h"

#include "net/IMRequests.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "world/MyGear.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInternal.h"
#include "world/OtherGear.h"

#include <cstring>

namespace
{
// Slot offsets along the leader's forward, side and up axes.
struct SLOT_OFFSET
{
    float Forward, Side, Up;
};
// Rows are shapes and columns are slots, both counted from 1 by callers. Forward is never
// positive, so no slot lies ahead of the leader, and only the seventh shape uses the up axis.
constexpr SLOT_OFFSET kSlots[FLIGHT_SHAPE_COUNT][FLIGHT_SLOT_COUNT] = {
    {{-15, 20, 0}, {-30, 0, 0}, {-45, 20, 0}, {-60, 0, 0}, {-75, 20, 0}},
    {{0, 30, 0}, {0, -30, 0}, {-30, 15, 0}, {-30, 45, 0}, {-30, -15, 0}},
    {{-20, 20, 0}, {-20, -20, 0}, {-40, 0, 0}, {-40, 40, 0}, {-40, -40, 0}},
    {{0, 40, 0}, {0, -40, 0}, {-20, 20, 0}, {-20, -20, 0}, {-40, 0, 0}},
    {{-30, 0, 0}, {-15, 20, 0}, {-15, -20, 0}, {-45, 15, 0}, {-45, -15, 0}},
    {{0, -30, 0}, {-15, -15, 0}, {-30, -45, 0}, {-30, 15, 0}, {-45, -15, 0}},
    {{-15, 15, 15}, {-15, -15, 15}, {-15, 15, -15}, {-15, -15, -15}, {-30, 0, 0}},
    {{-20, 15, 0}, {-20, -15, 0}, {-40, 15, 0}, {-40, -15, 0}, {-60, 0, 0}},
};
constexpr float kSmoothingSeconds = 2.0f;
} // namespace

// For shape 1, slot 1 the offset is 15 behind and 20 along the side axis: a leader at the origin
// with forward (0,0,1) and side (1,0,0) gives (20,0,-15). Out-of-range input returns false and
// leaves out unchanged, which PlaceMember relies on.
bool GetFlightSlotPoint(int shape, int slot, const LEADER_FRAME& frame, D3DXVECTOR3& out)
{
    if (shape < 1 || shape > FLIGHT_SHAPE_COUNT || slot < 1 || slot > FLIGHT_SLOT_COUNT) return false;
    const SLOT_OFFSET& o = kSlots[shape - 1][slot - 1];
    out = frame.vPos + o.Forward * frame.vForward + o.Side * frame.vSide + o.Up * frame.vUp;
    return true;
}

void CFormation::GetFlightPositionRecord(FORMATION_FLIGHT_POSITION& out) const
{
    out = {};
    std::memcpy(out.FormationId, &m_nFormationNumber, sizeof(out.FormationId));
    out.nState = m_nOwnRole;
    out.byShape = m_byShape;
    out.byInPosition = m_byOwnPosition;
}

// Ends formation flight on this client but keeps m_byShape, so the shape is still known when
// positions are given again. It changes members in place and removes none, so it may be called
// while the list is being walked.
void CFormation::ClearMemberLinks()
{
    for (FORMATION_MEMBER& member : m_vecMember)
    {
        member.bInPosition = 0;
        member.byShape = 0;
        member.byPosition = 0;
    }
    m_bFlightActive = 0;
    m_byOwnPosition = 0;
}

// The shape is stored here at once, without waiting for the server's answer, and the position list
// is sent along with it.
void CFormation::ChangeFlightFormation(uint8_t shape)
{
    SetPartyInfoShape(shape);
    m_byShape = shape;
    SendChangeFlightFormation(shape);
}

void CFormation::SendChangeFlightFormation(uint8_t shape)
{
    SendIm(IMRequests::PartyChangeFlightFormation(m_nFormationNumber, shape));
    SendAllFlightPosition();
}

void CFormation::SuspendFlightFormation(uint8_t shape)
{
    if (m_nOwnRole != 1) return;
    // Saved before ChangeFlightFormation overwrites m_byShape, and only when nothing is saved yet.
    // If shape 3 is suspended twice, 3 is still the one that comes back.
    if (m_nSavedShape < 0) m_nSavedShape = m_byShape;
    ChangeFlightFormation(shape);
}

void CFormation::ResumeFlightFormation()
{
    if (m_nSavedShape >= 0) ChangeFlightFormation(static_cast<uint8_t>(m_nSavedShape));
    // A negative value means that nothing is saved, so a second resume sends nothing.
    m_nSavedShape = -1;
}

void CFormation::RequestFlightPosition()
{
    const uint32_t own = mygear::OwnCharacterNumber();
    SendIm(IMRequests::PartyGetFlightPosition(own));
    // Takes the last slot for the time being, until OnAllFlightPosition brings the real one.
    m_byOwnPosition = 5;
    // Needed for the answer to count, because OnAllFlightPosition ignores lists while this is 0.
    m_bFlightActive = 1;
}

// Gives no slot number yet; SendAllFlightPosition hands those out, so it has to run afterwards.
void CFormation::SetMemberInPosition(uint32_t number, uint32_t key)
{
    if (FORMATION_MEMBER* member = FindMember(number, key))
    {
        member->bInPosition = 1;
        member->byShape = m_byShape;
    }
}

void CFormation::ClearMemberPosition(uint32_t number, uint32_t key)
{
    if (FORMATION_MEMBER* member = FindMember(number, key))
    {
        member->bInPosition = 0;
        member->byShape = 0;
        member->byPosition = 0;
    }
}

void CFormation::OnGetFlightPosition(Body body)
{
    orv::ByteReader reader(body);
    const auto number = reader.read<uint32_t>();
    if (!reader.ok()) return DbgOut("T_IC_PARTY_GET_FLIGHT_POSITION of %zu bytes dropped: too short\n", body.size());
    SetMemberInPosition(number, 0);
    // Gives the new member its slot number and sends the list that contains it.
    SendAllFlightPosition();
}

void CFormation::OnCancelFlightPosition(Body body)
{
    orv::ByteReader reader(body);
    const auto number = reader.read<uint32_t>();
    if (!reader.ok()) return DbgOut("T_IC_PARTY_CANCEL_FLIGHT_POSITION of %zu bytes dropped: too short\n", body.size());
    // Only role 1, the leader, keeps and sends the slot order.
    if (m_nOwnRole != 1) return;
    ClearMemberPosition(number, 0);
    SendAllFlightPosition();
}

// Follows the order of the member list, leaves out members without a number, and stops at five.
std::vector<uint32_t> CFormation::FlyingMemberNumbers() const
{
    std::vector<uint32_t> numbers;
    for (const FORMATION_MEMBER& member : m_vecMember)
        if (member.bInPosition && member.UniqueNumber != 0 && numbers.size() < FLIGHT_SLOT_COUNT)
            numbers.push_back(member.UniqueNumber);
    return numbers;
}

// Numbers the flying members from 1 in list order, so a gap closes by itself: if the second of
// three leaves, the third becomes 2. Unused entries are sent as 0, and an empty list is sent too.
// With more than five, positions are still numbered, but nothing is sent and the result is false.
bool CFormation::SendAllFlightPosition()
{
    uint32_t numbers[FLIGHT_SLOT_COUNT] = {};
    int inPosition = 0;
    for (FORMATION_MEMBER& member : m_vecMember)
    {
        if (!member.bInPosition) continue;
        member.byPosition = static_cast<uint8_t>(++inPosition);
        if (inPosition <= FLIGHT_SLOT_COUNT) numbers[inPosition - 1] = member.UniqueNumber;
    }
    if (inPosition > 0) m_bFlightActive = 1;
    if (inPosition > FLIGHT_SLOT_COUNT) return false;
    SendIm(IMRequests::PartyAllFlightPosition(numbers));
    return true;
}

void CFormation::OnAllFlightPosition(Body body)
{
    orv::ByteReader reader(body);
    uint32_t numbers[FLIGHT_SLOT_COUNT];
    // Read into a local array first, so a body that is too short changes no positions.
    for (uint32_t& number : numbers) number = reader.read<uint32_t>();
    if (!reader.ok()) return DbgOut("T_IC_PARTY_ALL_FLIGHT_POSITION of %zu bytes dropped: too short\n", body.size());
    if (!m_bFlightActive) return;
    // Clears the active flag as well, and only finding the own number below sets it again. A list
    // without the own character therefore ends its formation flight, and later lists are ignored
    // until the flag is set anew.
    ClearMemberLinks();
    const uint32_t own = mygear::OwnCharacterNumber();
    for (int i = 0; i < FLIGHT_SLOT_COUNT; ++i)
    {
        if (numbers[i] == own)
        {
            m_bFlightActive = 1;
            m_byOwnPosition = static_cast<uint8_t>(i + 1);
        }
        else if (FORMATION_MEMBER* member = FindMember(numbers[i]))
        {
            member->bInPosition = 1;
            // The place in the list is the slot: index 0 is slot 1.
            member->byPosition = static_cast<uint8_t>(i + 1);
        }
    }
}

void CFormation::OnChangeFlightFormationOk(Body body)
{
    orv::ByteReader reader(body);
    reader.skip(8);
    const auto shape = reader.read<uint8_t>();
    if (!reader.ok()) return DbgOut("T_IC_PARTY_CHANGE_FLIGHT_FORMATION_OK of %zu bytes dropped: too short\n", body.size());
    // Stored without a range check; UpdateFlightFormation and PlaceMembers do nothing for a shape
    // outside 1 to 8.
    m_byShape = shape;
}

// Has to run before UpdateFlightFormation and PlaceMembers, which place craft from m_LeaderFrame.
// The own craft supplies the frame when it leads, otherwise the first near leader that has a
// craft. If there is neither, the last frame stays in use.
void CFormation::UpdateLeaderFrame()
{
    if (m_nOwnRole == 1 && g_pMyGear)
    {
        m_LeaderFrame = {mygear::OwnCharacterNumber(), 0, g_pMyGear->m_vPos, g_pMyGear->m_vForward, g_pMyGear->m_vSide, g_pMyGear->m_vUp};
        return;
    }
    for (const FORMATION_MEMBER& member : m_vecMember)
    {
        if (member.nState != MEMBER_LEADER_NEAR || !member.pGear) continue;
        const COtherGear& gear = *member.pGear;
        m_LeaderFrame = {member.UniqueNumber, member.SecondKey, gear.m_vPos, gear.m_vForward, gear.m_vSide, gear.m_vUp};
        return;
    }
}

void CFormation::UpdateFlightFormation()
{
    CMyGear* gear = g_pMyGear;
    if (!gear || m_byShape < 1 || m_byShape > FLIGHT_SHAPE_COUNT) return;
    // The sum of two unit vectors points halfway between them, so each call halves the angle to
    // the leader: 40 degrees off becomes 20, then 10.
    D3DXVECTOR3 heading = m_LeaderFrame.vForward + gear->m_vForward;
    D3DXVec3Normalize(&gear->m_vForward, &heading);
    gear->m_vUp = m_LeaderFrame.vUp;
    gear->Flight().m_fBankAngle = 0.0f;
    // Without a slot the craft only takes on the leader's heading and up axis, and its position is
    // left alone.
    if (m_byOwnPosition == 0) return;
    if (m_byOwnPosition > FLIGHT_SLOT_COUNT) return ClearMemberLinks();
    D3DXVECTOR3 slot;
    // The result needs no test, as shape and position were both checked above.
    GetFlightSlotPoint(m_byShape, m_byOwnPosition, m_LeaderFrame, slot);
    gear->m_vPos = slot;
    // The flight target is set to the same point, so that it does not pull the craft out of its
    // slot.
    gear->Flight().m_vTargetPos = slot;
}

// Needs a craft and a slot number; a member marked as flying but not yet numbered is left where it
// is.
void CFormation::PlaceMember(FORMATION_MEMBER& member)
{
    if (!member.pGear || member.byPosition == 0) return;
    COtherGear& gear = *member.pGear;
    D3DXVECTOR3 slot;
    // A position past the five slots ends formation flight; the craft keeps the target it had.
    if (GetFlightSlotPoint(m_byShape, member.byPosition, m_LeaderFrame, slot))
        gear.m_vServerPos = slot;
    else
        ClearMemberLinks();
    // The craft is placed where its target is, facing as the leader, and does not drift back.
    gear.m_vPos = gear.m_vServerPos;
    // Current, goal and target directions are made equal, so no turn is left over to be smoothed.
    gear.m_vForward = gear.m_vForwardGoal = gear.m_vForwardTarget = m_LeaderFrame.vForward;
    gear.m_vUp = gear.m_vUpGoal = gear.m_vUpTarget = m_LeaderFrame.vUp;
    gear.m_vTurn = D3DXVECTOR3(0, 0, 0);
    gear.m_vUpRate = D3DXVECTOR3(0, 0, 0);
    gear.m_fSmoothTimer = kSmoothingSeconds;
}

void CFormation::PlaceMembers()
{
    if (m_byShape < 1 || m_byShape > FLIGHT_SHAPE_COUNT) return;
    // If PlaceMember ends the formation, it clears bInPosition for everyone, and the rest of this
    // loop then skips the remaining members.
    for (FORMATION_MEMBER& member : m_vecMember)
        if (member.bInPosition && member.nState == MEMBER_NEAR) PlaceMember(member);
}

FORMATION_MEMBER* CFormation::FindFlyingMember(uint32_t number, uint32_t key)
{
    FORMATION_MEMBER* member = FindMember(number, key);
    return member && member->bInPosition ? member : nullptr;
}

// The index is read from the craft, so a flying member without one here is not found.
FORMATION_MEMBER* CFormation::FindFlyingMemberByClientIndex(uint16_t clientIndex)
{
    for (FORMATION_MEMBER& member : m_vecMember)
        if (member.bInPosition && member.pGear && member.pGear->GetClientIndex() == clientIndex) return &member;
    return nullptr;
}
