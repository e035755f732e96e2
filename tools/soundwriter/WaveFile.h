#pragma once
// RIFF WAVE files of 16-bit PCM, as the sound archive's entries hold them.

#include <cstdint>
#include <vector>

namespace soundwriter
{

// The file's bytes: the RIFF header, the 16-byte PCM format chunk and one data chunk of the
// samples (interleaved when `channels` is 2).
std::vector<uint8_t> BuildWaveFile(const std::vector<int16_t>& samples, int channels, int rate);

} // namespace soundwriter
