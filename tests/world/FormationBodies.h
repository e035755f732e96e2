#pragma once
// Formations set up through the bodies the servers send, for tests of what the own craft does in
// them.

#include "platform/ByteReader.h"
#include "world/Formation.h"

#include <cstdio>

constexpr uint64_t kTestFormation = 0x1122334455667788ull;

// The own pilot leads a new formation, shape 5 and nobody in position.
inline void LeadTestFormation(CFormation& formation)
{
    formation.OnCreateOk(orv::ByteWriter().write(kTestFormation).bytes());
}

// The own pilot is a member of a formation whose leader flies on that map and channel (its craft
// linked when the scene holds it) with that shape chosen.
inline void JoinTestFormation(CFormation& formation, uint32_t leader, uint16_t map, uint16_t channel, uint8_t shape)
{
    PARTY_MEMBER_RECORD record{};
    record.CharacterUniqueNumber = leader;
    std::snprintf(record.CharacterName, sizeof(record.CharacterName), "Lead");
    record.MapIndex = map;
    record.ChannelIndex = channel;
    record.VoiceCode = 201;
    formation.OnPutAllMember(orv::ByteWriter().write(kTestFormation).write(leader).write(1u).write(record).bytes());
    formation.OnPutLastPartyInfo(orv::ByteWriter().write(kTestFormation).bytes());
    formation.OnChangeFlightFormationOk(orv::ByteWriter().write(kTestFormation).write(shape).pad(7).bytes());
}
