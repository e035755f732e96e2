#pragma once
// Small sound files for tests: RIFF WAVE files with chosen chunks, and mp3 files of silent MPEG-1
// Layer III frames that a real decoder accepts; and the mix heard through OpenAL's loopback device.

#include <cstdint>
#include <string>
#include <vector>

struct WAV_CHUNK
{
    std::string id; // four characters
    std::vector<uint8_t> content;
    uint32_t declaredSize = UINT32_MAX; // UINT32_MAX: the content's size
};

// A RIFF WAVE file: the PCM format chunk, then the chunks as given.
std::vector<uint8_t> MakeWaveFile(int channels, int rate, int bits, const std::vector<WAV_CHUNK>& chunks);
// The usual file: format chunk and one data chunk of the samples.
std::vector<uint8_t> MakeWaveFile(int channels, int rate, int bits, const std::vector<uint8_t>& samples);

// One second of a music graph's position, which counts in 100 ns units.
inline constexpr int64_t kMediaSecond = 10000000;

// frames silent 44.1 kHz frames of 1152 samples each (about 26 ms per frame).
std::vector<uint8_t> MakeSilentMp3(int frames, bool stereo);

// While it lives, the music graphs decode every existing file as silence of the given length
// (44.1 kHz mono) and note the paths they opened.
class ScopedFakeMp3Decoder
{
public:
    explicit ScopedFakeMp3Decoder(double seconds = 1.0);
    ~ScopedFakeMp3Decoder();
    ScopedFakeMp3Decoder(const ScopedFakeMp3Decoder&) = delete;
    ScopedFakeMp3Decoder& operator=(const ScopedFakeMp3Decoder&) = delete;

    std::vector<std::string> m_Opened; // real paths, in order
    double m_fSeconds;
};

// While it lives, the sound output opens on OpenAL's loopback device (unless ORV_SOUND=none), and
// the test renders the mix when it chooses: stereo frames at `rate`, kept for analysis.
class ScopedSoundLoopback
{
public:
    explicit ScopedSoundLoopback(int rate);
    ~ScopedSoundLoopback();
    ScopedSoundLoopback(const ScopedSoundLoopback&) = delete;
    ScopedSoundLoopback& operator=(const ScopedSoundLoopback&) = delete;

    // Mixes `frames` more frames onto the kept ones; false when no loopback output is open.
    bool Render(size_t frames);
    size_t Frames() const { return m_Samples.size() / 2; }
    // Root mean square of frames [from, to) of the left (0) or right (1) channel, or of their mean (-1).
    double Rms(int channel, size_t from, size_t to) const;
    // Frames [from, to) as the mean of the two channels.
    std::vector<float> Mono(size_t from, size_t to) const;

    int m_nRate;

private:
    std::vector<float> m_Samples; // interleaved left, right
};

// Normalised correlation of a and b over their first n values: 1 for the same shape at any level,
// about 0 for unrelated sounds.
double Correlation(const float* a, const float* b, size_t n);
