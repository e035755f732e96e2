#pragma once
// MP3 files encoded with the LAME library, for the sample content's music.

#include <cstdint>
#include <string>
#include <vector>

namespace soundwriter
{

// Encodes 16-bit PCM (interleaved when `channels` is 2) as constant-bit-rate MPEG Layer III at
// `kbps`. The first frame is the encoder's info frame, which tells decoders the exact length so
// that they drop the encoder's delay and padding. False with `error` set when the encoder refuses.
bool EncodeMp3(const std::vector<int16_t>& samples, int channels, int rate, int kbps, std::vector<uint8_t>& out,
               std::string& error);

} // namespace soundwriter
