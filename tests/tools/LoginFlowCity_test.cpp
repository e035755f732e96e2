// The test server keeps a pilot where it left the game: one that ended it walking in the sample
// city starts there again, on foot on the city's landing spot, and walks from there as a landed
// pilot does; one that flew out of the city starts in its craft on the field again.
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "testserver/CityAnswers.h"
#include "testserver/FlowMessages.h"
#include "testserver/LoginFlow.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using CityFlowBytes = std::vector<uint8_t>;

constexpr uint32_t kCityFlowPilot = 1001; // Aster, on the first sample field
constexpr uint16_t kCityFlowIndex = 0x0102;
constexpr uint16_t kCityFlowField = 3002;

CityFlowBytes CityFlowMessage(uint16_t type, CityFlowBytes body = {})
{
    body.insert(body.begin(), {static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8)});
    return body;
}

// The reply packet to one message; empty when there is none.
CityFlowBytes CityFlowReply(CLoginFlow& flow, const CityFlowBytes& message)
{
    const std::vector<FLOW_REPLY> replies = flow.OnMessage(ServerChannel::Field, message);
    return replies.empty() ? CityFlowBytes{} : replies.front().packet;
}

uint16_t FirstType(const CityFlowBytes& packet)
{
    return packet.size() >= 2 ? static_cast<uint16_t>(packet[0] | packet[1] << 8) : 0;
}

// What the game start answer (the reply's first message) says: on foot in a city, where, on
// which map and channel.
struct CITY_FLOW_START
{
    uint8_t onFoot = 0xFF;
    int16_t position[3] = {};
    uint16_t map = 0, channel = 0;
};

CITY_FLOW_START StartGame(CLoginFlow& flow)
{
    orv::ByteWriter body;
    body.write(kCityFlowIndex).write(uint16_t{0}).write(kCityFlowPilot);
    const CityFlowBytes reply = CityFlowReply(flow, CityFlowMessage(T_FC_CHARACTER_GAMESTART, body.release()));
    CITY_FLOW_START start;
    if (FirstType(reply) != T_FC_CHARACTER_GAMESTART_OK) return start;
    orv::ByteReader reader(reply.data() + 2, reply.size() - 2);
    reader.skip(24);
    start.onFoot = reader.read<uint8_t>();
    reader.skip(1);
    for (int16_t& axis : start.position) axis = reader.read<int16_t>();
    reader.skip(100 - 32);
    start.map = reader.read<uint16_t>();
    start.channel = reader.read<uint16_t>();
    return start;
}

uint16_t EndGame(CLoginFlow& flow)
{
    return FirstType(CityFlowReply(flow, CityFlowMessage(T_FC_CHARACTER_GAMEEND)));
}

uint16_t LandingDone(CLoginFlow& flow)
{
    return FirstType(CityFlowReply(flow, CityFlowMessage(T_FC_MOVE_LANDING_DONE)));
}
} // namespace

TEST(LoginFlowCity, APilotThatLeftTheGameInTheCityStartsThereOnFootAndOneThatFlewOutStartsInItsCraft)
{
    CLoginFlow flow(7003, 7002, 0, false, false, 0, 0, true);
    flow.SetWalkInCity(true);

    const CITY_FLOW_START flying = StartGame(flow);
    EXPECT_EQ(flying.onFoot, 0);
    EXPECT_EQ(flying.map, kCityFlowField);
    EXPECT_EQ(flying.channel, SAMPLE_CHANNEL) << "channels count from 1";
    EXPECT_EQ(LandingDone(flow), T_FC_EVENT_WARP_SAME_FIELD_SERVER) << "the landed craft's pilot steps out into the city";
    EXPECT_EQ(EndGame(flow), T_FC_CHARACTER_GAMEEND_OK);

    const CITY_FLOW_START inCity = StartGame(flow);
    EXPECT_EQ(inCity.onFoot, 1);
    EXPECT_EQ(inCity.map, CCityAnswers::kCityMap);
    EXPECT_EQ(inCity.channel, SAMPLE_CHANNEL);
    for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(inCity.position[axis], CCityAnswers::kLandingSpot[axis]) << axis;
    EXPECT_EQ(LandingDone(flow), T_FC_EVENT_WARP_SAME_MAP) << "entered on its landing spot, it walks from there";

    // The city's way out takes it onto the field; ended there, its game starts there again.
    orv::ByteWriter wayOut;
    wayOut.write(CCityAnswers::kWayOutEvent);
    EXPECT_EQ(FirstType(CityFlowReply(flow, CityFlowMessage(T_FC_EVENT_REQUEST_OBJECT_EVENT, wayOut.release()))),
              T_FC_EVENT_WARP_SAME_FIELD_SERVER);
    EXPECT_EQ(EndGame(flow), T_FC_CHARACTER_GAMEEND_OK);
    const CITY_FLOW_START flownOut = StartGame(flow);
    EXPECT_EQ(flownOut.onFoot, 0);
    EXPECT_EQ(flownOut.map, kCityFlowField);
}
