/*
 * Builds sound files in memory and replaces the mp3 decoder and the sound output with ones a test
 * controls. The file builders return whole files as byte vectors. The two scoped classes install
 * their replacement in the constructor and withdraw it in the destructor, so the object's lifetime
 * bounds the effect. A fake decoder refers back to its scoped object for the length and the list
 * of opened paths, so no file may be opened through it after that object is gone. Rendered sound
 * gathers in one interleaved buffer, which the measurements address by frame.
 */
#include "support/SoundFixtures.h"

#include "platform/ByteReader.h"
#include "platform/DirectShow.h"
#include "platform/DirectSound.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace
{
// Writes a chunk header: four id bytes, then the size with its low byte first, so 16 becomes 10 00
// 00 00. `id` must point to at least four readable bytes.
void Append(std::vector<uint8_t>& out, const char* id, uint32_t size)
{
    out.insert(out.end(), id, id + 4);
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(size >> (8 * i)));
}
} // namespace

std::vector<uint8_t> MakeWaveFile(int channels, int rate, int bits, const std::vector<WAV_CHUNK>& chunks)
{
    orv::ByteWriter format;
    // Bytes of one frame over all channels: 2 channels of 16 bits give 4, and at 44100 Hz the byte
    // rate below is 176400.
    const uint16_t blockAlign = uint16_t(channels * bits / 8);
    format.write<uint16_t>(1).write<uint16_t>(uint16_t(channels)).write<uint32_t>(uint32_t(rate));
    format.write<uint32_t>(uint32_t(rate) * blockAlign)
        .write<uint16_t>(blockAlign)
        .write<uint16_t>(uint16_t(bits));
    const std::vector<uint8_t> formatBytes = format.bytes();

    std::vector<uint8_t> body;
    Append(body, "fmt ", uint32_t(formatBytes.size()));
    body.insert(body.end(), formatBytes.begin(), formatBytes.end());
    for (const WAV_CHUNK& chunk : chunks)
    {
        // A declared size goes into the header as given while the whole content still follows, so
        // a test can make a header that disagrees with its chunk.
        Append(body, chunk.id.c_str(),
               chunk.declaredSize == UINT32_MAX ? uint32_t(chunk.content.size()) : chunk.declaredSize);
        body.insert(body.end(), chunk.content.begin(), chunk.content.end());
    }
    std::vector<uint8_t> file;
    // The RIFF size counts the WAVE tag and the body but not its own 8-byte header: 4 bytes of
    // data make a body of 36, a size of 40 and a file of 48.
    Append(file, "RIFF", uint32_t(body.size() + 4));
    file.insert(file.end(), {'W', 'A', 'V', 'E'});
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

std::vector<uint8_t> MakeWaveFile(int channels, int rate, int bits, const std::vector<uint8_t>& samples)
{
    return MakeWaveFile(channels, rate, bits, {{"data", samples}});
}

std::vector<uint8_t> MakeSilentMp3(int frames, bool stereo)
{
    // MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, no padding: 417 bytes a frame. Side information of
    // zeros codes no main data, which decodes as silence.
    constexpr size_t kFrameBytes = 144 * 128000 / 44100;
    std::vector<uint8_t> file;
    for (int i = 0; i < frames; ++i)
    {
        const size_t start = file.size();
        // The top two bits of the last byte are the channel mode: 00 is stereo, 11 mono.
        file.insert(file.end(), {0xFF, 0xFB, 0x90, uint8_t(stereo ? 0x04 : 0xC4)});
        // Sizing from the frame's start counts the header within the 417 bytes, so the next header
        // falls where a decoder looks for it.
        file.resize(start + kFrameBytes, 0);
    }
    return file;
}

namespace
{
class CFakeDecoder final : public orv::IMp3Decoder
{
public:
    explicit CFakeDecoder(ScopedFakeMp3Decoder& owner) : m_Owner(owner) {}
    bool Open(const std::string& path) override
    {
        if (!std::filesystem::is_regular_file(path)) return false;
        m_Owner.m_Opened.push_back(path);
        m_nLength = int64_t(m_Owner.m_fSeconds * 44100);
        return true;
    }
    int GetChannels() const override { return 1; }
    long GetRate() const override { return 44100; }
    int64_t GetLength() override { return m_nLength; }
    size_t Read(int16_t* out, size_t frames) override
    {
        // Near the end only the remaining frames are given, then 0. Seek clamps to the same range,
        // so the difference stays at or above zero.
        const size_t count = size_t(std::min<int64_t>(int64_t(frames), m_nLength - m_nPosition));
        std::fill_n(out, count, int16_t(0));
        m_nPosition += int64_t(count);
        return count;
    }
    bool Seek(int64_t frame) override
    {
        m_nPosition = std::clamp<int64_t>(frame, 0, m_nLength);
        return true;
    }

private:
    ScopedFakeMp3Decoder& m_Owner;
    int64_t m_nLength = 0;
    int64_t m_nPosition = 0;
};
} // namespace

ScopedFakeMp3Decoder::ScopedFakeMp3Decoder(double seconds) : m_fSeconds(seconds)
{
    // The factory keeps this object's address, which is why the class cannot be copied and the
    // destructor must replace the factory.
    orv::SetMp3DecoderFactory([this] { return std::make_unique<CFakeDecoder>(*this); });
}

ScopedFakeMp3Decoder::~ScopedFakeMp3Decoder()
{
    orv::SetMp3DecoderFactory({});
}

ScopedSoundLoopback::ScopedSoundLoopback(int rate) : m_nRate(rate)
{
    orv::SetSoundLoopback(rate);
}

ScopedSoundLoopback::~ScopedSoundLoopback()
{
    orv::SetSoundLoopback(0);
}

bool ScopedSoundLoopback::Render(size_t frames)
{
    const size_t kept = m_Samples.size();
    m_Samples.resize(kept + frames * 2, 0.0f);
    // The mix goes straight into the new tail of the buffer; on failure the tail is cut off again,
    // so it is not measured as silence.
    if (orv::RenderSoundLoopback(m_Samples.data() + kept, frames)) return true;
    m_Samples.resize(kept);
    return false;
}

double ScopedSoundLoopback::Rms(int channel, size_t from, size_t to) const
{
    to = std::min(to, Frames());
    // An empty or reversed range gives 0 instead of a division by zero.
    if (from >= to) return 0.0;
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
    {
        // The mean is taken before squaring, so opposite signals cancel: 0.5 left and -0.5 right
        // count as 0.
        const double value = channel < 0 ? 0.5 * (m_Samples[2 * i] + m_Samples[2 * i + 1])
                                         : m_Samples[2 * i + static_cast<size_t>(channel)];
        sum += value * value;
    }
    return std::sqrt(sum / static_cast<double>(to - from));
}

std::vector<float> ScopedSoundLoopback::Mono(size_t from, size_t to) const
{
    to = std::min(to, Frames());
    std::vector<float> mono;
    for (size_t i = from; i < to; ++i) mono.push_back(0.5f * (m_Samples[2 * i] + m_Samples[2 * i + 1]));
    return mono;
}

// Divides the sum of products by the root of both energies, without removing a mean: {1, 2} and
// {2, 4} give 10 / sqrt(5 * 20) = 1. An inverted copy gives -1, and a silent input gives 0.
double Correlation(const float* a, const float* b, size_t n)
{
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
}
