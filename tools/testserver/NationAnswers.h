#pragma once
// The test server's nation building: the nation's notice, which the leader's registration replaces,
// the leader election with more candidates than the list shows at once (the pilot's own candidacy
// joins them with its pledge), and the war pages: the outposts, the mothership war results and a
// war schedule without a declaration period.

#include "platform/ByteReader.h"

#include <cstdint>
#include <string>
#include <vector>

class CNationAnswers
{
public:
    // The sample nation building (kind 22); a pilot landing there is its nation's leader.
    static constexpr uint32_t kBuilding = 110;
    static constexpr size_t kSampleCandidates = 9;

    // A nation message of the playing pilot; false for any other type.
    bool OnMessage(uint16_t type, orv::ByteReader& reader, const std::string& pilotName, std::vector<uint8_t>& packet);
    void Reset();

private:
    struct CANDIDATE
    {
        uint32_t number;
        std::string pilot, guild, pledge;
        uint8_t portrait;
    };
    void AppendCandidateList(std::vector<uint8_t>& packet) const;
    void AppendCandidateInfo(uint32_t number, std::vector<uint8_t>& packet) const;

    std::string m_strNotice;
    std::vector<CANDIDATE> m_Candidates;
    bool m_bRegistered = false;
};
