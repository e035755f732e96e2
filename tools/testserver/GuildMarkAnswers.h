#pragma once
// The test server's guild marks: every guild has a 24 x 12 bitmap of its own colours, asked for by
// the IM server's mark request and the field server's; an upload is confirmed with the next
// version and its own bytes.

#include "platform/ByteReader.h"

#include <cstdint>
#include <vector>

// The sample mark of a guild: a 24-bit BMP, 24 x 12, a field in the guild's colour crossed by a
// white band, so that a picture test can find it.
std::vector<uint8_t> SampleGuildMarkBitmap(uint32_t guildNumber);
// The field colour of that sample mark, as 0xRRGGBB.
uint32_t SampleGuildMarkColour(uint32_t guildNumber);

class CGuildMarkAnswers
{
public:
    static constexpr uint32_t kSampleMarkVersion = 1;

    // The replies to one message; false when the type is not a mark message.
    bool OnMessage(uint16_t type, orv::ByteReader& body, std::vector<uint8_t>& packet);

private:
    uint32_t m_nUploadVersion = kSampleMarkVersion;
};
