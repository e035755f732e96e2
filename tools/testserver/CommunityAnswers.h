#pragma once
// The test server's answers to the community pages: two letters, two open chat rooms and the
// own one, two guilds that recruit with the pilot's application, one guild applicant, three
// recommended pilots, the confirmation of the pilot's info option word and the wingman's public card.

#include "platform/ByteReader.h"

#include <cstdint>
#include <string>
#include <vector>

class CCommunityAnswers
{
public:
    static constexpr uint32_t kCreatedRoom = 31;
    static constexpr uint32_t kRecruitingGuild = 501;
    static constexpr uint32_t kWingmanNumber = 9001;

    // The replies to one message of the playing pilot; false when the type is not the community's.
    bool OnMessage(uint16_t type, orv::ByteReader& body, const std::string& pilotName, uint32_t pilotNumber,
                   std::vector<uint8_t>& packet);

private:
    std::string m_AppliedGuild; // the guild the pilot applied to, empty for none
};
