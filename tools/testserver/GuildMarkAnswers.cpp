/*
 * Answers mark requests with a bitmap drawn afresh from the guild number each time, so equal
 * numbers give equal pictures. The IM and field replies carry the same file behind different
 * headers. An upload is echoed but not kept; the upload version is the only state.
 */
#include "testserver/GuildMarkAnswers.h"

#include "net/MessageTypes.h"
#include "testserver/FlowMessages.h"

#include <cstring>

namespace
{
constexpr int kSampleMarkWidth = 24, kSampleMarkHeight = 12;
// What T_IC_GUILD_SET_GUILD_MARK carries after its length.
constexpr uint32_t kSampleMarkMaxBytes = 1488;

// Overwrites bytes in place, lowest first. The range must already lie inside the vector, and width
// may not exceed the value's 4 bytes.
void PutLittle(std::vector<uint8_t>& bytes, size_t at, uint32_t value, size_t width)
{
    for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
} // namespace

uint32_t SampleGuildMarkColour(uint32_t guildNumber)
{
    // Saturated colours that differ from guild to guild; never white, the band's colour.
    static constexpr uint32_t kColours[] = {0xFF00FF, 0x00C0FF, 0xFF8000, 0x40FF40, 0xC000FF};
    // Guild 7 gets entry 2, 0xFF8000; numbers five apart share a colour.
    return kColours[guildNumber % (sizeof(kColours) / sizeof(kColours[0]))];
}

std::vector<uint8_t> SampleGuildMarkBitmap(uint32_t guildNumber)
{
    constexpr uint32_t rowBytes = kSampleMarkWidth * 3; // 72: already a multiple of 4
    constexpr uint32_t headers = 14 + 40;
    // 54 + 72 * 12 = 918 bytes, which fits the upload limit too.
    constexpr uint32_t size = headers + rowBytes * kSampleMarkHeight;
    std::vector<uint8_t> file(size, 0);
    file[0] = 'B';
    file[1] = 'M';
    PutLittle(file, 2, size, 4);
    PutLittle(file, 10, headers, 4);
    PutLittle(file, 14, 40, 4);
    PutLittle(file, 18, kSampleMarkWidth, 4);
    // A positive height means the rows are stored bottom up. The band covers the two middle rows
    // of 12, so it looks the same either way.
    PutLittle(file, 22, kSampleMarkHeight, 4);
    PutLittle(file, 26, 1, 2);
    // Header fields not written stay zero, which marks the pixels as uncompressed.
    PutLittle(file, 28, 24, 2);
    const uint32_t colour = SampleGuildMarkColour(guildNumber);
    for (int row = 0; row < kSampleMarkHeight; ++row)
        for (int column = 0; column < kSampleMarkWidth; ++column)
        {
            // A white band across the middle rows; the field elsewhere.
            const bool band = row == 5 || row == 6;
            const uint32_t rgb = band ? 0xFFFFFF : colour;
            uint8_t* pixel = &file[headers + rowBytes * static_cast<uint32_t>(row) + 3 * static_cast<uint32_t>(column)];
            // BMP pixels are blue, green, red: 0xFF8000 is stored as 00 80 FF.
            pixel[0] = static_cast<uint8_t>(rgb);
            pixel[1] = static_cast<uint8_t>(rgb >> 8);
            pixel[2] = static_cast<uint8_t>(rgb >> 16);
        }
    return file;
}

bool CGuildMarkAnswers::OnMessage(uint16_t type, orv::ByteReader& body, std::vector<uint8_t>& packet)
{
    switch (type)
    {
    case T_IC_GUILD_GET_GUILD_MARK:
    {
        const uint32_t guild = body.read<uint32_t>();
        // A short body or guild 0 gets no reply, yet counts as handled.
        if (!body.ok() || guild == 0) return true;
        const std::vector<uint8_t> bitmap = SampleGuildMarkBitmap(guild);
        orv::ByteWriter answer;
        answer.write(guild).write(kSampleMarkVersion).write(static_cast<uint32_t>(bitmap.size()));
        answer.writeBytes(bitmap.data(), bitmap.size());
        AppendIM(packet, T_IC_GUILD_GET_GUILD_MARK_OK, answer.release());
        return true;
    }
    case T_FC_INFO_GET_GUILDMARK:
    {
        const uint32_t guild = body.read<uint32_t>();
        if (!body.ok() || guild == 0) return true;
        const std::vector<uint8_t> bitmap = SampleGuildMarkBitmap(guild);
        orv::ByteWriter answer;
        // Here the size comes first and no version is sent, unlike the IM reply.
        answer.write(static_cast<uint32_t>(bitmap.size())).pad(4).write(guild);
        answer.writeBytes(bitmap.data(), bitmap.size());
        AppendField(packet, T_FC_INFO_GET_GUILDMARK_OK, answer.release());
        return true;
    }
    case T_IC_GUILD_SET_GUILD_MARK:
    {
        const uint32_t length = body.read<uint32_t>();
        if (!body.ok() || length > kSampleMarkMaxBytes) return true;
        const std::span<const uint8_t> bytes = body.take(length);
        // Catches a length within the limit but beyond the bytes that arrived.
        if (!body.ok()) return true;
        orv::ByteWriter answer;
        // Counted up before writing, so the first upload is confirmed as version 2.
        answer.write(++m_nUploadVersion).write(length).writeBytes(bytes.data(), bytes.size());
        AppendIM(packet, T_IC_GUILD_SET_GUILD_MARK_OK, answer.release());
        return true;
    }
    default: return false;
    }
}
