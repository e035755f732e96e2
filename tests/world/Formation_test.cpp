// The formation: membership and roles from the servers' messages, the slots of the flight
// shapes, the grant of flight positions with their lists, the leader's suspension of the shape
// and the free join under the request lock.
#include "OwnCraftFixture.h"

#include "app/ClientApplication.h"
#include "data/OptionRecords.h"
#include "handlers/ConnectionHandlers.h"
#include "handlers/DispatchTable.h"
#include "handlers/ServerHandlers.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "platform/Messages.h"
#include "world/Formation.h"
#include "world/OtherGear.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "support/OtherCraftEntry.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
constexpr uint64_t kFormation = 0x1122334455667788ull;
// The other pilots in these tests have numbers from 501 up, so the own number cannot be taken for
// one of theirs.
constexpr uint32_t kOwnNumber = 500;
constexpr uint16_t kVoiceJoinType = 0xD083; // a new member for the formation call

// The default channel 1 equals the one SetUp gives the own pilot, so a member counts as near
// unless a test names another channel or map. The voice code starts at 201, which makes a later
// change to 203 visible.
PARTY_MEMBER_RECORD Member(uint32_t number, const char* name, uint16_t map, uint16_t channel = 1)
{
    PARTY_MEMBER_RECORD record{};
    record.CharacterUniqueNumber = number;
    std::snprintf(record.CharacterName, sizeof(record.CharacterName), "%s", name);
    record.MapIndex = map;
    record.ChannelIndex = channel;
    record.VoiceCode = 201;
    return record;
}

// Returns the bytes by value: the writer in most calls is a temporary that ends with the full
// expression, while the vector may be kept, as the position list further down is.
std::vector<uint8_t> BodyBytes(const orv::ByteWriter& body)
{
    return body.bytes();
}

class OwnFormation : public OwnCraftAgainstServer
{
protected:
    void SetUp() override
    {
        // The base fixture has to run first, because everything below works on the gear it
        // provides.
        OwnCraftAgainstServer::SetUp();
        // Keeps a formation the craft already has and creates one only where none exists.
        if (!gear->m_pFormation) gear->m_pFormation = std::make_unique<CFormation>();
        gear->Pilot().Record().CharacterUniqueNumber = kOwnNumber;
        std::snprintf(gear->Pilot().Record().CharacterName, sizeof(gear->Pilot().Record().CharacterName), "Own");
        // Must equal the default channel of Member; otherwise the members would be taken for
        // pilots elsewhere.
        gear->Pilot().Record().ChannelIndex = 1;
    }
    CFormation& Formation() { return *gear->m_pFormation; }

    // Another pilot's craft in the scene.
    COtherGear* Craft(uint32_t number, uint16_t clientIndex)
    {
        OTHER_GEAR_RECORD record{};
        record.CharacterUniqueNumber = number;
        record.ClientIndex = clientIndex;
        return EnterOtherCraft(reinterpret_cast<const uint8_t*>(&record), OTHER_INFO_RECORD_SIZE);
    }
    // An empty string stands both for a missing chat window and for one without lines, so a
    // comparison with an expected line fails plainly instead of crashing.
    std::string LastLine() const
    {
        const IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>();
        if (chat && chat->GetLineCount() != 0) return chat->GetLine(chat->GetLineCount() - 1).text;
        return {};
    }
    // The count is not a limit on the result, which holds the messages of that type received so
    // far. Im(type, 0) therefore serves to check that nothing was added, as where it still yields
    // 7 lists.
    std::vector<std::vector<uint8_t>> Im(uint16_t type, size_t count) { return Messages(ServerChannel::IM, type, count); }

    // A led formation with the members given, all in the scene on the own map and channel.
    void Lead(std::initializer_list<uint32_t> members)
    {
        // The create answer makes the own pilot leader, with shape 5. It comes before the members
        // so that they are added to an existing formation.
        Formation().OnCreateOk(BodyBytes(orv::ByteWriter().write(kFormation)));
        uint16_t index = 0x150;
        for (uint32_t number : members)
        {
            // The craft enters the scene before its member is added, so that the new member finds
            // its craft and can be linked to it.
            Craft(number, index++);
            Formation().AddMember(Member(number, "M", kGroundMap));
        }
    }
};
} // namespace

// A slot is an offset along the leader's side, up and forward axes. With the leader at the origin
// and the axes on x, y and z, the table can be read directly: shape 1 places slot n at 20 to the
// side and 15 times n behind, so slot 5 is (20, 0, -75).
TEST(FlightSlots, FollowTheShapeTableAboutTheLeaderAxes)
{
    LEADER_FRAME frame; // at the origin, forward +z, side +x, up +y
    const struct
    {
        int shape, slot;
        D3DXVECTOR3 point;
    } cases[] = {
        {1, 1, {20, 0, -15}},  {1, 5, {20, 0, -75}},  {2, 4, {45, 0, -30}},   {3, 5, {-40, 0, -40}},
        {4, 2, {-40, 0, 0}},   {5, 1, {0, 0, -30}},   {6, 3, {-45, 0, -30}},  {7, 1, {15, 15, -15}},
        {7, 2, {-15, 15, -15}}, {7, 3, {15, -15, -15}}, {7, 4, {-15, -15, -15}}, {8, 5, {0, 0, -60}},
    };
    for (const auto& c : cases)
    {
        D3DXVECTOR3 out;
        // ASSERT, because the point is meaningful only when the function returns true.
        ASSERT_TRUE(GetFlightSlotPoint(c.shape, c.slot, frame, out)) << c.shape << '/' << c.slot;
        EXPECT_EQ(out, c.point) << c.shape << '/' << c.slot;
    }
    // The leader turned to +x with its side to -z, moved to (100, 50, 0).
    frame.vPos = D3DXVECTOR3(100, 50, 0);
    // Shape 1, slot 1 is 20 to the side and 15 behind. Behind means x = 100 - 15 = 85, the side
    // now points to -z and gives z = -20, and the height stays 50.
    frame.vForward = D3DXVECTOR3(1, 0, 0);
    frame.vSide = D3DXVECTOR3(0, 0, -1);
    D3DXVECTOR3 out;
    ASSERT_TRUE(GetFlightSlotPoint(1, 1, frame, out));
    EXPECT_EQ(out, D3DXVECTOR3(85, 50, -20));
    // Shapes run from 1 to 8 and slots from 1 to 5. The four pairs lie just outside each end and
    // must be refused.
    for (const auto& [shape, slot] : {std::pair{0, 1}, {9, 1}, {1, 0}, {1, 6}})
        EXPECT_FALSE(GetFlightSlotPoint(shape, slot, frame, out)) << shape << '/' << slot;
}

// One formation goes through its whole life here, and each step builds on the one before. Role 1
// is the leader, 2 a member, 0 no formation, so the order of the messages cannot be changed
// freely.
TEST_F(OwnFormation, MembershipAndRolesFollowTheServers)
{
    Formation().OnCreateOk(BodyBytes(orv::ByteWriter().write(kFormation)));
    EXPECT_EQ(Formation().GetOwnRole(), 1);
    EXPECT_EQ(Formation().GetFlightShape(), 5);
    EXPECT_EQ(LastLine(), "已生成编队");

    // A member nearby is asked for its status; the leader resends its shape to all.
    Craft(501, 0x150);
    Formation().OnImPutMember(BodyBytes(orv::ByteWriter().write(Member(501, "Ann", kGroundMap))));
    // The pointer leads into the member list and is good only until the list changes; it is
    // fetched again below once members have been added.
    const FORMATION_MEMBER* ann = Formation().FindMember(501);
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->nState, MEMBER_NEAR);
    EXPECT_EQ(Field(T_FC_PARTY_GET_MEMBER, 1).at(0),
              TypedMessage(T_FC_PARTY_GET_MEMBER, BodyBytes(orv::ByteWriter().write(501u))));
    // The shape goes out as a 32-bit 5 after the formation number, followed by four zero bytes.
    EXPECT_EQ(Im(T_IC_PARTY_CHANGE_FLIGHT_FORMATION, 1).at(0),
              TypedMessage(T_IC_PARTY_CHANGE_FLIGHT_FORMATION,
                           BodyBytes(orv::ByteWriter().write(kFormation).write(5u).write(0u))));
    EXPECT_EQ(ann->pGear->m_nFormationNumber, kFormation);

    // In the scene but on another channel: elsewhere. Off any map: listed, offline.
    Craft(502, 0x151);
    // Craft 502 is in the scene, but its channel 2 differs from the own channel 1. The record
    // decides, so the member counts as away in spite of its craft.
    Formation().AddMember(Member(502, "Bo", kGroundMap, 2));
    Formation().AddMember(Member(503, "Cy", 0));
    EXPECT_EQ(Formation().FindMember(502)->nState, MEMBER_AWAY);
    EXPECT_EQ(Formation().FindMember(503)->bOnline, 0);
    // A record sent again refreshes the same member.
    Formation().AddMember(Member(503, "Cy", kGroundMap));
    // 503 was added twice under the same number. The second record replaces the first, so the list
    // holds 501, 502 and 503 only.
    EXPECT_EQ(Formation().GetMembers().size(), 3u);

    // Statuses go into the member craft's kept record.
    ann = Formation().FindMember(501); // the list has grown
    // The body is the member's number and a float. The value ends up in the linked craft's record,
    // so the member needs a craft, and m_bHasDP marks that a value has come in.
    Formation().OnUpdateMemberCurrentDP(BodyBytes(orv::ByteWriter().write(501u).write(12.5f)));
    EXPECT_EQ(ann->pGear->m_Record.CurrentDP, 12.5f);
    EXPECT_EQ(ann->pGear->m_bHasDP, 1);
    // Fuel is kept in 16 bits: what does not fit is cut, what is not a number is none.
    for (const auto& [sent, kept] : {std::pair{1.0e9f, int16_t{32767}}, {-1.0e9f, int16_t{-32768}},
                                    {std::nanf(""), int16_t{0}}, {250.7f, int16_t{250}}})
    {
        // The last pair shows the rounding rule: 250.7 loses its fraction and is kept as 250, not
        // 251.
        Formation().OnUpdateMemberCurrentEP(BodyBytes(orv::ByteWriter().write(501u).write(sent)));
        EXPECT_EQ(ann->pGear->m_Record.CurrentEP, kept) << sent;
    }

    // The lead passes to Ann: her state, the own role, the shape and the positions start over.
    Formation().OnTransferMasterOk(BodyBytes(orv::ByteWriter().pad(12).write(501u)));
    EXPECT_EQ(Formation().GetOwnRole(), 2);
    EXPECT_EQ(ann->nState, MEMBER_LEADER_NEAR);
    // Shape 0 means that none is chosen. The shape 5 of the former leader must not live on under
    // the new one.
    EXPECT_EQ(Formation().GetFlightShape(), 0);
    EXPECT_EQ(LastLine(), "委任Ann为编队队长");

    // Messages about another formation change nothing.
    Formation().OnLeaveOk(BodyBytes(orv::ByteWriter().write(kFormation + 1).write(502u).write(0u)));
    EXPECT_EQ(Formation().GetMembers().size(), 3u);
    // The same message with the right number removes Bo, and only him; the own pilot stays a
    // member under Ann.
    Formation().OnLeaveOk(BodyBytes(orv::ByteWriter().write(kFormation).write(502u).write(0u)));
    EXPECT_EQ(Formation().GetMembers().size(), 2u);
    EXPECT_EQ(LastLine(), "[Bo]已从编队退出");
    EXPECT_EQ(Formation().GetOwnRole(), 2);

    // Ann chose shape 7, as her formation's information record tells; the lead comes back and the
    // own pilot flies the shape of the record.
    std::vector<uint8_t> info(PARTY_INFO_SIZE, 0);
    const int32_t annsShape = 7;
    // Copied byte by byte because the shape lies at an offset within a raw buffer, which need not
    // be aligned for a 32-bit read.
    std::memcpy(info.data() + PARTY_INFO_SHAPE_OFFSET, &annsShape, sizeof(annsShape));
    // The record must be in place before the lead returns, since the transfer takes the shape from
    // it.
    Formation().SetPartyInfo(info);
    Formation().OnTransferMasterOk(BodyBytes(orv::ByteWriter().pad(12).write(kOwnNumber)));
    EXPECT_EQ(Formation().GetOwnRole(), 1);
    EXPECT_EQ(Formation().GetFlightShape(), 7);
    // back() picks the newest message. The earlier ones announced shape 5 as members joined; the
    // one of interest announces the 7 taken from the record.
    EXPECT_EQ(Im(T_IC_PARTY_CHANGE_FLIGHT_FORMATION, 5).back(),
              TypedMessage(T_IC_PARTY_CHANGE_FLIGHT_FORMATION,
                           BodyBytes(orv::ByteWriter().write(kFormation).write(7u).write(0u))));

    // The own pilot banned: the formation is over.
    Formation().OnBanMemberOk(BodyBytes(orv::ByteWriter().write(kFormation).write(kOwnNumber).write(0u)));
    // A ban that names the own pilot takes down everything, though the own pilot was leading:
    // role, formation number and member list are all cleared.
    EXPECT_EQ(Formation().GetOwnRole(), 0);
    EXPECT_FALSE(Formation().Exists());
    EXPECT_TRUE(Formation().GetMembers().empty());
    EXPECT_EQ(LastLine(), "已被编队逐出");
}

// Six members are needed, one more than a position list has room for, to reach the point where
// granting turns into ending the flight.
TEST_F(OwnFormation, TheLeaderGrantsPositionsInMemberOrderAndAtMostFive)
{
    Lead({501, 502, 503, 504, 505, 506});
    for (uint32_t number : {503u, 501u})
        Formation().OnGetFlightPosition(BodyBytes(orv::ByteWriter().write(number)));
    const auto lists = Im(T_IC_PARTY_ALL_FLIGHT_POSITION, 2);
    ASSERT_EQ(lists.size(), 2u);
    // 503 asked first, but 501 stands ahead of it in the member list and so comes first. The list
    // has five places of 32 bits, and unused ones are zero.
    EXPECT_EQ(
        lists[1],
        TypedMessage(T_IC_PARTY_ALL_FLIGHT_POSITION,
                     BodyBytes(orv::ByteWriter().write(501u).write(503u).write(0u).write(0u).write(0u))));
    // The second grant renumbers the first: 503 moves to position 2 because 501 goes before it.
    EXPECT_EQ(Formation().FindMember(501)->byPosition, 1);
    EXPECT_EQ(Formation().FindMember(503)->byPosition, 2);
    EXPECT_EQ(Formation().FindMember(503)->byShape, 5);
    EXPECT_TRUE(Formation().IsFlightActive());

    // A position given up: the list again without it.
    Formation().OnCancelFlightPosition(BodyBytes(orv::ByteWriter().write(501u)));
    // With 501 gone, 503 moves up to the first place. The 16 zero bytes are the four empty places.
    EXPECT_EQ(Im(T_IC_PARTY_ALL_FLIGHT_POSITION, 3).at(2),
              TypedMessage(T_IC_PARTY_ALL_FLIGHT_POSITION, BodyBytes(orv::ByteWriter().write(503u).pad(16))));

    // Six in position: no list goes out.
    for (uint32_t number : {501u, 502u, 504u, 505u})
        Formation().OnGetFlightPosition(BodyBytes(orv::ByteWriter().write(number)));
    // Three lists have gone out so far, and each of the four new grants sends one more, which
    // makes seven with five members in position.
    EXPECT_EQ(Im(T_IC_PARTY_ALL_FLIGHT_POSITION, 7).size(), 7u);
    Formation().OnGetFlightPosition(BodyBytes(orv::ByteWriter().write(506u)));
    EXPECT_FALSE(Formation().SendAllFlightPosition());
    // Asks for no further message and looks only at what has arrived: the total is still seven.
    EXPECT_EQ(Im(T_IC_PARTY_ALL_FLIGHT_POSITION, 0).size(), 7u);

    // The sixth position ends formation flight when the members are placed; its craft is put
    // where it was heading, facing as the leader.
    COtherGear* sixth = Formation().FindMember(506)->pGear;
    // The sixth member does get a position number, though no list can hold it. That number is what
    // PlaceMembers meets below, so the test stops here if it is missing.
    ASSERT_EQ(Formation().FindMember(506)->byPosition, 6);
    sixth->m_vServerPos = D3DXVECTOR3(7, 8, 9);
    // Turned away from the leader beforehand, so that facing as the leader afterwards is a visible
    // change.
    sixth->m_vForward = D3DXVECTOR3(1, 0, 0);
    // The leader frame must be refreshed before members are placed, because their points and
    // headings are taken from it.
    Formation().UpdateLeaderFrame();
    Formation().PlaceMembers();
    EXPECT_FALSE(Formation().IsFlightActive());
    // Ending the flight takes the positions from the other members too, not just from the sixth.
    EXPECT_EQ(Formation().FindMember(501)->byPosition, 0);
    EXPECT_EQ(sixth->m_vPos, D3DXVECTOR3(7, 8, 9));
    EXPECT_EQ(sixth->m_vForward, gear->m_vForward);
}

// The own pilot flies as a member here. Its own slot and the wing's are both computed locally from
// the leader's craft and the position list.
TEST_F(OwnFormation, AMemberInPositionFliesInItsSlotAndPlacesTheOthers)
{
    gear->Pilot().Record().MapIndex = kGroundMap;
    COtherGear* leader = Craft(601, 0x160);
    COtherGear* wing = Craft(602, 0x161);
    leader->m_vPos = D3DXVECTOR3(1000, 200, 1000);
    // With the axes along z, x and y, a slot's offset can be added to the leader's position (1000,
    // 200, 1000) component by component.
    leader->m_vForward = D3DXVECTOR3(0, 0, 1);
    leader->m_vSide = D3DXVECTOR3(1, 0, 0);
    leader->m_vUp = D3DXVECTOR3(0, 1, 0);
    // The body holds the formation number, the leader's number, the member count and that many
    // records. The count must match the records that follow.
    Formation().OnPutAllMember(BodyBytes(orv::ByteWriter()
                                             .write(kFormation)
                                             .write(601u)
                                             .write(2u)
                                             .write(Member(601, "Lead", kGroundMap))
                                             .write(Member(602, "Wing", kGroundMap))));
    Formation().OnPutLastPartyInfo(BodyBytes(orv::ByteWriter().write(kFormation)));
    ASSERT_EQ(Formation().GetOwnRole(), 2);
    // The shape is a single byte here, with seven bytes behind it, unlike the 32-bit shape in the
    // message the leader sends out.
    Formation().OnChangeFlightFormationOk(
        BodyBytes(orv::ByteWriter().write(kFormation).write(uint8_t{1}).pad(7)));

    // A list that comes while the own craft does not fly in formation is ignored.
    const std::vector<uint8_t> list =
        BodyBytes(orv::ByteWriter().write(602u).write(0u).write(kOwnNumber).pad(8));
    Formation().OnAllFlightPosition(list);
    EXPECT_EQ(Formation().GetOwnPosition(), 0);

    // The request marks the own craft as flying in formation, and only then is a list accepted.
    // The same list that was ignored above now takes effect.
    Formation().RequestFlightPosition();
    EXPECT_EQ(Im(T_IC_PARTY_GET_FLIGHT_POSITION, 1).at(0),
              TypedMessage(T_IC_PARTY_GET_FLIGHT_POSITION, BodyBytes(orv::ByteWriter().write(kOwnNumber))));
    // The own pilot holds position 5 until the leader's list arrives. Its number stands third in
    // that list, which makes it 3.
    EXPECT_EQ(Formation().GetOwnPosition(), 5);
    Formation().OnAllFlightPosition(list);
    EXPECT_EQ(Formation().GetOwnPosition(), 3);
    EXPECT_TRUE(Formation().IsInFormation());

    // The frame comes first, since the own slot is computed from it; a stale one would put the
    // craft behind where the leader was before.
    Formation().UpdateLeaderFrame();
    Formation().UpdateFlightFormation();
    // Slot 3 of shape 1 lies 20 to the side and 45 behind: 1000 + 20 = 1020 and 1000 - 45 = 955.
    EXPECT_EQ(gear->m_vPos, D3DXVECTOR3(1020, 200, 955)) << "shape 1, slot 3";
    // The flight target moves along with the craft, so that the craft is not drawn back to an
    // earlier point, and the bank angle is levelled.
    EXPECT_EQ(gear->Flight().m_vTargetPos, gear->m_vPos);
    EXPECT_EQ(gear->Flight().m_fBankAngle, 0.0f);
    Formation().PlaceMembers();
    // 602 stands first in the list, so slot 1 applies: 20 to the side and 15 behind, which gives z
    // = 985.
    EXPECT_EQ(wing->m_vPos, D3DXVECTOR3(1020, 200, 985)) << "shape 1, slot 1";
    EXPECT_EQ(wing->m_vForward, leader->m_vForward);
    EXPECT_EQ(Formation().FindFlyingMemberByClientIndex(0x161), Formation().FindMember(602));
    // Its own frame leaves a placed wing in its slot, whatever it was gliding toward before.
    wing->m_vVelocity = D3DXVECTOR3(40, 0, 0);
    // Velocity, server position and heading target would each move or turn an ordinary craft in
    // the half second below; at 40 units a second alone, it would drift 20.
    wing->m_vServerPos = D3DXVECTOR3(0, 0, 0);
    wing->m_vForwardTarget = D3DXVECTOR3(1, 0, 0);
    app->SetElapsed(0.5f);
    wing->Tick();
    EXPECT_EQ(wing->m_vPos, D3DXVECTOR3(1020, 200, 985));
    EXPECT_EQ(wing->m_vForward, leader->m_vForward);

    // A wing elsewhere is not placed.
    Formation().OnMemberRejoined(
        BodyBytes(orv::ByteWriter().write(602u).write(uint16_t{kGroundMap}).write(uint16_t{9})));
    // The list is given again after the rejoin, so the wing has a position once more. Only its
    // channel 9, against the own channel 1, can keep it from being placed.
    Formation().OnAllFlightPosition(list);
    // Moved by hand to a point far from any slot, so that a placement would show.
    wing->m_vPos = D3DXVECTOR3(0, 0, 0);
    Formation().PlaceMembers();
    EXPECT_EQ(wing->m_vPos, D3DXVECTOR3(0, 0, 0));

    // A list without the own pilot ends the own formation flight.
    Formation().OnAllFlightPosition(BodyBytes(orv::ByteWriter().write(602u).pad(16)));
    // The list names only 602 and four empty places. The absence of the own number is enough, with
    // no separate message to end the flight.
    EXPECT_FALSE(Formation().IsInFormation());
    EXPECT_EQ(Formation().GetOwnPosition(), 0);
}

// The member reacts to the leader's body condition directly through the leader craft's
// OnBodyConditionChange, and tells the field server its own condition in a report.
TEST_F(OwnFormation, AMemberBoostsBrakesAndLandsWithItsLeaderAndLeavesWhenItDies)
{
    gear->Pilot().Record().MapIndex = kGroundMap;
    COtherGear* leader = Craft(601, 0x160);
    leader->m_vPos = D3DXVECTOR3(1000, 200, 1000);
    Formation().OnPutAllMember(BodyBytes(orv::ByteWriter()
                                             .write(kFormation)
                                             .write(601u)
                                             .write(1u)
                                             .write(Member(601, "Lead", kGroundMap))));
    Formation().OnPutLastPartyInfo(BodyBytes(orv::ByteWriter().write(kFormation)));
    Formation().OnChangeFlightFormationOk(BodyBytes(orv::ByteWriter().write(kFormation).write(uint8_t{1}).pad(7)));
    auto flyInSlot = [&]
    {
        // The request has to come before the list, which would otherwise be ignored. The ASSERT at
        // the end leaves only this lambda, not the test around it.
        Formation().RequestFlightPosition();
        Formation().OnAllFlightPosition(BodyBytes(orv::ByteWriter().write(kOwnNumber).pad(16)));
        Formation().UpdateLeaderFrame();
        ASSERT_TRUE(Formation().IsInFormation());
    };
    // The report body: client index, 6 unused bytes, low and high words.
    auto report = [&](uint32_t low, uint32_t high)
    {
        return TypedMessage(T_FC_CHARACTER_CHANGE_BODYCONDITION,
                            BodyBytes(orv::ByteWriter().write(kOwnIndex).pad(6).write(low).write(high)));
    };
    // Each row pairs the leader's words with the expected flight mode and report. The low word of
    // each report carries bit 0x1, and the 0x2 of the first row is not passed on: 0x82 becomes
    // 0x81. The high words go through unchanged.
    const struct
    {
        uint32_t low, high;
        int mode;
        uint32_t reportLow, reportHigh;
    } follows[] = {
        {0x80 | 0x2, 0, 1, 0x81, 0},
        {0x400, 0x8, 1, 0x401, 0x8},
        {0x200, 0, 2, 0x201, 0},
        {0x1, 0x400, -1, 0x1, 0x400},
    };
    size_t reports = 0;
    for (const auto& c : follows)
    {
        flyInSlot();
        // Cleared for each row so that the mode found afterwards comes from this change and not
        // from the row before.
        gear->Flight().m_nFormationFlightMode = 0;
        leader->OnBodyConditionChange(c.low, c.high);
        EXPECT_EQ(gear->Flight().m_nFormationFlightMode, c.mode) << std::hex << c.low;
        // The count grows by one for each row, because reports accumulate over the test; back() is
        // the one just sent.
        EXPECT_EQ(Field(T_FC_CHARACTER_CHANGE_BODYCONDITION, ++reports).back(), report(c.reportLow, c.reportHigh))
            << std::hex << c.low;
        EXPECT_TRUE(Formation().IsInFormation());
    }

    // The leader begins to land: the member gives up its slot and comes down too.
    leader->OnBodyConditionChange(BODYCON_LANDING, 0);
    // Giving up the slot also tells the leader, so that the position can be granted anew. Across
    // the four rows above no such message was due, hence exactly one.
    EXPECT_EQ(Im(T_IC_PARTY_CANCEL_FLIGHT_POSITION, 1).size(), 1u);
    EXPECT_FALSE(Formation().IsInFormation());

    // A craft that is not the leader changes nothing; the leader's death ends the formation flight.
    flyInSlot();
    Craft(602, 0x161)->OnBodyConditionChange(BODYCON_LANDING, 0);
    EXPECT_TRUE(Formation().IsInFormation());
    leader->SetUnitState(UNIT_STATE_NORMAL);
    leader->OnBodyConditionChange(BODYCON_DEAD, 0);
    // The second cancel message belongs to the death; the landing of craft 602 must not have added
    // one in between.
    EXPECT_EQ(Im(T_IC_PARTY_CANCEL_FLIGHT_POSITION, 2).size(), 2u);
    EXPECT_FALSE(Formation().IsInFormation());
}

// The saved shape survives a second suspension. Traced: 3 is chosen, suspending saves 3 and flies
// 0, 4 is chosen, suspending again flies 0 but keeps the saved 3, and resuming returns to 3.
TEST_F(OwnFormation, TheLeaderSuspendsItsShapeOnceAndResumesIt)
{
    Lead({501});
    Formation().ChangeFlightFormation(3);
    Formation().SuspendFlightFormation(0);
    Formation().ChangeFlightFormation(4); // a change while suspended
    Formation().SuspendFlightFormation(0);
    EXPECT_EQ(Formation().GetSuspendedFlightFormation(), 3) << "the first suspension's shape is kept";
    Formation().ResumeFlightFormation();
    EXPECT_EQ(Formation().GetFlightShape(), 3);
    // -1 means that no shape is saved. 0 cannot serve for that, as it is itself a shape value a
    // leader can fly.
    EXPECT_EQ(Formation().GetSuspendedFlightFormation(), -1);
    Formation().ResumeFlightFormation(); // nothing saved: nothing sent
    // One message comes from the member joining, then 3, 0, 4, 0 and 3 follow, which makes six.
    const auto shapes = Im(T_IC_PARTY_CHANGE_FLIGHT_FORMATION, 6);
    ASSERT_EQ(shapes.size(), 6u) << "one when the member joined, five changes";
    EXPECT_EQ(shapes.back(),
              TypedMessage(T_IC_PARTY_CHANGE_FLIGHT_FORMATION,
                           BodyBytes(orv::ByteWriter().write(kFormation).write(3u).write(0u))));
    // The second resume found nothing saved, so the number must stand at six still.
    EXPECT_EQ(Im(T_IC_PARTY_CHANGE_FLIGHT_FORMATION, 0).size(), 6u);
}

TEST_F(OwnFormation, AFreeJoinWaitsUnderTheLockAndNeverShowsItsPassword)
{
    std::vector<std::string> lines;
    // The hook writes into a local vector by reference, so it has to be removed before the test
    // returns.
    orv::SetDebugLineHook([&](std::string_view line) { lines.emplace_back(line); });
    Formation().JoinFree(kFormation, "s3cret");
    const MULTI_LOCK_INFO& lock = app->GetHandlers().Requests().GetRequestLock();
    // The lock records what was sent and which answers may end it: a reply to the join itself or
    // the general acceptance, whichever arrives first.
    EXPECT_EQ(lock.lockedType, T_IC_PARTY_JOIN_FREE);
    EXPECT_EQ(lock.socketId, LOCK_SOCKET_IM);
    EXPECT_EQ(lock.releaseMode, LOCK_RELEASE_FIRST);
    EXPECT_EQ(lock.awaitedTypes, (std::vector<uint16_t>{T_IC_PARTY_JOIN_FREE, T_IC_PARTY_ACCEPT_INVITE_OK}));
    // The password field is eight bytes: the first five characters of "s3cret" and three zero
    // bytes.
    EXPECT_EQ(Im(T_IC_PARTY_JOIN_FREE, 1).at(0),
              TypedMessage(T_IC_PARTY_JOIN_FREE,
                           BodyBytes(orv::ByteWriter().write(kFormation).writeBytes("s3cre", 5).pad(3))))
        << "five characters, not terminated";

    // A second join while the lock is held is refused by the lock with its line; the first lock
    // stays and nothing more goes out (the leave after it arrives behind the one join).
    const size_t before = lines.size();
    Formation().JoinFree(kFormation + 1, "other");
    EXPECT_EQ(lock.lockedType, T_IC_PARTY_JOIN_FREE);
    // The refused call must not leave its own number behind, or the leave sent below would name
    // the wrong formation.
    EXPECT_EQ(Formation().GetFormationNumber(), kFormation);
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_NE(lines.back().find("Pre[T_IC_PARTY_JOIN_FREE] Lock[T_IC_PARTY_JOIN_FREE]"), std::string::npos);
    Formation().SendLeave();
    ASSERT_EQ(Im(T_IC_PARTY_LEAVE, 1).size(), 1u);
    EXPECT_EQ(Im(T_IC_PARTY_JOIN_FREE, 0).size(), 1u);
    orv::SetDebugLineHook({});
    // Looks for the five characters that are sent rather than the whole password, so a cut form
    // would be found as well as the full one.
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("s3cre"), std::string::npos) << line;
    // No answer comes in this test to release the lock, so it is cleared by hand.
    app->GetHandlers().Requests().ClearRequestLock();
}

TEST_F(OwnFormation, AnInvitationIsRefusedUnaskedAskedOrIgnored)
{
    // A zeroed table takes the place of the game's options. It lives on the stack, so the global
    // pointer has to be put back before the test returns.
    int32_t options[GAME_OPTION_COUNT] = {};
    int32_t* const kept = g_pGameOptionTable;
    g_pGameOptionTable = options;
    rejects.AddEntry("pest", CDateTime());
    // An invitation is refused without a question when the option is off or the inviter is on the
    // reject list, where "PEST" matches "pest" in any case. A pilot already in a formation neither
    // refuses nor is asked; otherwise a box names the inviter.
    const struct
    {
        const char* inviter;
        int32_t invitationsAllowed;
        int32_t role; // 1: the own pilot already leads a formation
        bool refused, asked;
    } cases[] = {
        {"Ann", 0, 0, true, false},
        {"PEST", 1, 0, true, false},
        {"Ann", 1, 1, false, false},
        {"Ann", 1, 0, false, true},
    };
    size_t refusals = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.inviter);
        // Entry 4 is the switch for invitations: 0 turns them down, 1 lets them through to the
        // other checks.
        options[4] = c.invitationsAllowed;
        if (c.role == 1) Formation().OnCreateOk(BodyBytes(orv::ByteWriter().write(kFormation + 9)));
        Formation().OnInviteQuestion(
            BodyBytes(orv::ByteWriter().write(kFormation).writeFixedString(c.inviter, 24)));
        // Counted over all rows, since the messages returned by Field add up during the test.
        if (c.refused) ++refusals;
        const auto sent = Field(T_FC_PARTY_REJECT_INVITE, c.refused ? refusals : 0);
        EXPECT_EQ(sent.size(), refusals);
        if (c.refused)
        {
            EXPECT_EQ(sent.back(),
                      TypedMessage(T_FC_PARTY_REJECT_INVITE, BodyBytes(orv::ByteWriter().write(kFormation))));
        }
        // The same inviter name recurs in several rows; the box is expected only in the last one,
        // after the earlier rows have left none.
        EXPECT_EQ(boxes.HasBoxWithText(1, c.inviter), c.asked ? 1 : 0);
        // Without this, the formation created for the third row would still exist in the fourth,
        // and its invitation would be ignored instead of asked about.
        Formation().Disband();
    }
    g_pGameOptionTable = kept;
}

TEST_F(OwnFormation, RequestsCarryTheFormationAndTheMembersInPosition)
{
    // Three members, of whom only 501 and 503 fly in position. Bodies that carry the members in
    // position therefore hold the count 2 and these two in list order, without 502.
    Lead({501, 502, 503});
    for (uint32_t number : {503u, 501u})
        Formation().OnGetFlightPosition(BodyBytes(orv::ByteWriter().write(number)));
    // The order of the rows matters: choosing a channel ends the formation flight and so comes
    // last. The earlier requests only send and leave the formation as it is until an answer
    // arrives. Coordinates are cut toward zero, -1.9 to -1 and 300.7 to 300, and the map name
    // "3002" goes out as a 16-bit number.
    const struct
    {
        std::function<void(CFormation&)> send;
        ServerChannel channel;
        uint16_t type;
        std::vector<uint8_t> body;
    } cases[] = {
        {[](CFormation& f) { f.SendLeave(); }, ServerChannel::IM, T_IC_PARTY_LEAVE,
         BodyBytes(orv::ByteWriter().write(kFormation))},
        {[](CFormation& f) { f.SendBanMember(502); }, ServerChannel::IM, T_IC_PARTY_BAN_MEMBER,
         BodyBytes(orv::ByteWriter().write(kFormation).write(502u).write(0u))},
        {[](CFormation& f) { f.SendTransferMaster(502); }, ServerChannel::IM, T_IC_PARTY_TRANSFER_MASTER,
         BodyBytes(orv::ByteWriter().write(kFormation).write(kOwnNumber).write(502u))},
        {[](CFormation& f) { f.SendPartyWarp(); }, ServerChannel::Field, T_FC_PARTY_REQUEST_PARTY_WARP,
         BodyBytes(orv::ByteWriter().write(2u).write(501u).write(503u))},
        {[](CFormation& f) { f.SendPartyWarpWithMapName("3002"); }, ServerChannel::Field,
         T_FC_PARTY_REQUEST_PARTY_WARP_WITH_MAP_NAME,
         BodyBytes(
             orv::ByteWriter().write(uint16_t{3002}).write(uint16_t{0}).write(2u).write(501u).write(503u))},
        {[](CFormation& f) { f.SendPartyObjectEvent(77, D3DXVECTOR3(-1.9f, 20.5f, 300.7f)); },
         ServerChannel::Field, T_FC_PARTY_REQUEST_PARTY_OBJECT_EVENT,
         BodyBytes(orv::ByteWriter()
                       .write(77u)
                       .write(int16_t{-1})
                       .write(int16_t{20})
                       .write(int16_t{300})
                       .write(uint16_t{0})
                       .write(2u)
                       .write(501u)
                       .write(503u))},
        {[](CFormation& f) { f.AcceptInvite(kFormation); }, ServerChannel::Field, T_FC_PARTY_ACCEPT_INVITE,
         BodyBytes(orv::ByteWriter().write(kFormation))},
        {[](CFormation& f) { f.SendSelectChannel(0x0102, 0xABCD, 0x00020BB9); }, ServerChannel::Field,
         T_FC_EVENT_SELECT_CHANNEL_WITH_PARTY,
         BodyBytes(orv::ByteWriter()
                       .write(uint16_t{0x0102})
                       .pad(2)
                       .write(0xABCDu)
                       .write(0x00020BB9u)
                       .write(2u)
                       .write(501u)
                       .write(503u))},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        c.send(Formation());
        // Each row uses a message type of its own, so one message of that type proves both that
        // the request went out and that it went out once.
        const auto sent = Messages(c.channel, c.type, 1);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], TypedMessage(c.type, c.body));
    }
    EXPECT_FALSE(Formation().IsFlightActive()) << "a channel chosen with the members ends the formation flight";
}

TEST_F(OwnFormation, VoiceMarksFindMembersByExactNameAndTheOwnPilotByAnyCase)
{
    Lead({501});
    // The same number 501 is sent again under the name "Ann", which replaces the "M" given by
    // Lead; the lookups below go by that name.
    Formation().OnImPutMember(BodyBytes(orv::ByteWriter().write(Member(501, "Ann", kGroundMap))));
    const FORMATION_MEMBER& ann = *Formation().FindMember(501);
    Formation().SetMemberTalking("ann"); // names of members are compared exactly
    EXPECT_EQ(ann.bTalkRight, 0);
    Formation().SetMemberTalking("Ann");
    Formation().SetMemberSending("Ann");
    EXPECT_EQ(ann.bTalkRight, 1);
    EXPECT_EQ(ann.bSending, 1);
    // The own name is "Own" and is found in capitals, though "ann" just failed to find "Ann".
    Formation().SetMemberTalking("OWN");
    EXPECT_EQ(Formation().GetOwnTalkRight(), 1);
    Formation().ClearMemberVoice("Ann");
    // The sum is zero only if both marks are gone: clearing takes the right to talk and the
    // sending mark together.
    EXPECT_EQ(ann.bTalkRight + ann.bSending, 0);
    // Listening takes back the own right to talk that was granted above.
    Formation().SetMemberListening("own");
    EXPECT_EQ(Formation().GetOwnTalkRight(), 0);

    EXPECT_EQ(Formation().SetMemberVoiceCode203(501), 1);
    EXPECT_EQ(ann.nVoiceCode, 203);
    // The result tells whether a listed member was found. The own pilot is not in the member list,
    // so its number yields 0.
    EXPECT_EQ(Formation().SetMemberVoiceCode203(kOwnNumber), 0);
    EXPECT_EQ(Formation().GetLeaderVoiceCode(), 203) << "the own voice code while the own pilot leads";
}

// The own pilot joining while it stands or walks closes only the trade set of windows, through the
// IM dispatcher as the running client gets the answer.
TEST_F(OwnFormation, JoiningWhileStandingClosesTheTradeSetNotEveryWindow)
{
    app->ChangeGameState(GAME_STATE_FIELD);
    // The request goes out before the answer is fed in, in the order a real join takes.
    Formation().AcceptInvite(kFormation);
    gear->Input().m_bControlSuspended = 1;
    // Empties the record of window calls, so that the texts taken later stem from the answer
    // alone.
    TakeFaceCalls();
    // The member record names the own number, which marks the message as the own pilot's joining
    // rather than that of another pilot.
    const std::vector<uint8_t> body =
        BodyBytes(orv::ByteWriter().write(kFormation).write(Member(kOwnNumber, "Own", kGroundMap)));
    // The message type goes ahead of the body, low byte first.
    std::vector<uint8_t> whole{static_cast<uint8_t>(T_IC_PARTY_ACCEPT_INVITE_OK),
                               static_cast<uint8_t>(T_IC_PARTY_ACCEPT_INVITE_OK >> 8)};
    whole.insert(whole.end(), body.begin(), body.end());
    // The body is a view into whole, starting behind the two type bytes, so whole must stay alive
    // and unchanged during the dispatch.
    app->GetHandlers().Connection().DispatchIMMessage(RECEIVED_MESSAGE{
        T_IC_PARTY_ACCEPT_INVITE_OK, whole, std::span<const uint8_t>(whole).subspan(2), WM_IM_SOCKET_NOTIFY});
    EXPECT_EQ(Formation().GetOwnRole(), 2);
    const std::vector<std::string> calls = TakeFaceCallTexts();
    // Both halves are needed: the set of kind 2 is closed, and the call that closes all windows
    // does not appear.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "IHudWindows::CloseByKind(2)"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "IHudWindows::CloseAllWindows"), calls.end());
}

// A leader in a formation call tells the call of a new member only in the game main's voice mode 2.
TEST_F(OwnFormation, ANewMemberJoinsTheLeadersCallOnlyInTheGameMainsFormationVoiceMode)
{
    Lead({});
    Formation().m_bVoiceCall = 1;
    size_t joins = 0;
    uint32_t number = 601;
    // Mode 1 comes first and must add nothing, mode 2 must add one message. Each pass brings in a
    // new pilot, so that it is a real joining and not a refreshed record.
    for (const int mode : {1, 2})
    {
        SetFaceAnswer("ISocialWindows::GetVoiceMode", mode);
        Craft(number, static_cast<uint16_t>(0x160 + number - 601));
        Formation().OnAcceptInviteOk(
            BodyBytes(orv::ByteWriter().write(kFormation).write(Member(number, "New", kGroundMap))));
        if (mode == 2) ++joins;
        // Passes the expected total as the count, 0 in the first pass and 1 in the second; the
        // size check then also catches a message too many.
        EXPECT_EQ(Im(kVoiceJoinType, joins).size(), joins) << mode;
        ++number;
    }
    Formation().m_bVoiceCall = 0;
}
