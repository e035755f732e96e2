/*
 * Lays out 16-bit samples as a complete WAVE file in memory, with the sizes worked out before the
 * first byte is written.
 */
#include "soundwriter/WaveFile.h"

#include "platform/ByteReader.h"

namespace soundwriter
{

std::vector<uint8_t> BuildWaveFile(const std::vector<int16_t>& samples, int channels, int rate)
{
    constexpr uint32_t kFormatBytes = 16;
    const auto blockAlign = static_cast<uint16_t>(channels * 2);
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    orv::ByteWriter file;
    // The RIFF size leaves out its own 8 bytes: 100 samples make 200 data bytes and a size of 4 +
    // 24 + 8 + 200 = 236.
    file.writeBytes("RIFF", 4).write<uint32_t>(4 + 8 + kFormatBytes + 8 + dataBytes).writeBytes("WAVE", 4);
    file.writeBytes("fmt ", 4).write<uint32_t>(kFormatBytes);
    file.write<uint16_t>(1).write<uint16_t>(static_cast<uint16_t>(channels)).write<uint32_t>(static_cast<uint32_t>(rate));
    file.write<uint32_t>(static_cast<uint32_t>(rate) * blockAlign).write<uint16_t>(blockAlign).write<uint16_t>(16);
    file.writeBytes("data", 4).write<uint32_t>(dataBytes);
    for (int16_t sample : samples) file.write(sample);
    return file.release();
}

} // namespace soundwriter
