/*
 * Turns 16-bit PCM into an MP3 held in memory by driving one LAME encoder from setup to final tag.
 * Samples pass in blocks through a fixed input buffer, and the bytes each call yields are appended
 * to the output. The order matters: settings, parameter check, encoding, flush, then the info
 * frame. A failure partway returns false and can leave a partial stream in the output.
 */
#include "soundwriter/Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>

namespace soundwriter
{

namespace
{
struct LameCloser
{
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};
// Frames handed to the encoder at a time.
constexpr int kEncodeChunkFrames = 8192;
} // namespace

bool EncodeMp3(const std::vector<int16_t>& samples, int channels, int rate, int kbps, std::vector<uint8_t>& out,
               std::string& error)
{
    out.clear();
    // Testing the channel count first keeps the modulo from dividing by zero. Five stereo samples
    // are refused; an empty vector passes.
    if ((channels != 1 && channels != 2) || samples.size() % static_cast<size_t>(channels) != 0)
    {
        error = "mp3: samples must be whole mono or stereo frames";
        return false;
    }
    std::unique_ptr<lame_global_flags, LameCloser> lame(lame_init());
    if (!lame)
    {
        error = "mp3: the encoder does not start";
        return false;
    }
    lame_set_num_channels(lame.get(), channels);
    lame_set_in_samplerate(lame.get(), rate);
    // Left unset, LAME may choose a lower output rate to suit the bit rate and resample.
    lame_set_out_samplerate(lame.get(), rate);
    lame_set_mode(lame.get(), channels == 2 ? JOINT_STEREO : MONO);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_brate(lame.get(), kbps);
    lame_set_quality(lame.get(), 7);
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0)
    {
        error = "mp3: the encoder refuses " + std::to_string(rate) + " Hz at " + std::to_string(kbps) + " kbit/s";
        return false;
    }

    // The worst case the encoder's documentation gives for a chunk.
    std::vector<unsigned char> chunk(kEncodeChunkFrames * 5 / 4 + 7200);
    std::vector<short> input(static_cast<size_t>(kEncodeChunkFrames) * static_cast<size_t>(channels));
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    for (size_t done = 0; done < frames;)
    {
        // Counts frames, not samples: 20000 frames go in as 8192, 8192 and 3616.
        const int count = static_cast<int>(std::min<size_t>(kEncodeChunkFrames, frames - done));
        std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(done * static_cast<size_t>(channels)),
                    count * channels, input.begin());
        // Mono passes the same buffer as left and right, since the interleaved call would read two
        // samples per frame.
        const int written =
            channels == 2
                ? lame_encode_buffer_interleaved(lame.get(), input.data(), count, chunk.data(), static_cast<int>(chunk.size()))
                : lame_encode_buffer(lame.get(), input.data(), input.data(), count, chunk.data(), static_cast<int>(chunk.size()));
        if (written < 0)
        {
            error = "mp3: the encoder failed (" + std::to_string(written) + ")";
            return false;
        }
        // LAME buffers input internally, so a successful call may yield zero bytes.
        out.insert(out.end(), chunk.begin(), chunk.begin() + written);
        done += static_cast<size_t>(count);
    }
    const int flushed = lame_encode_flush(lame.get(), chunk.data(), static_cast<int>(chunk.size()));
    if (flushed < 0)
    {
        error = "mp3: the encoder failed at the end";
        return false;
    }
    out.insert(out.end(), chunk.begin(), chunk.begin() + flushed);
    // The info frame was reserved at the start; now that the length is known it is written there.
    const size_t tagBytes = lame_get_lametag_frame(lame.get(), chunk.data(), chunk.size());
    // Overwrites in place, so the stream's length stays the same.
    if (tagBytes > 0 && tagBytes <= out.size()) std::copy_n(chunk.begin(), tagBytes, out.begin());
    return true;
}

} // namespace soundwriter
