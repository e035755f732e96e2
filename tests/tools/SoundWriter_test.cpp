// The sample sounds: every number the client plays is there as a WAV its reader takes, at a
// listening level, and the sounds that the client loops repeat without a click; the music too is
// at a listening level.
#include "engine/WaveReader.h"
#include "soundwriter/SampleSounds.h"
#include "soundwriter/WaveFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
// The sound numbers the client plays by number, and whether it loops them.
struct PLAYED_SOUND
{
    int32_t number;
    bool loops;
};
constexpr PLAYED_SOUND kPlayedSounds[] = {
    {0, false},   {7, false},   {8, false},   {9, false},   {34, false},  {35, false},  {36, false},
    {38, false},  {39, false},  {40, false},  {41, false},  {45, false},  {54, false},  {55, false},
    {56, false},  {57, false},  {58, false},  {67, false},  {68, false},  {72, false},  {74, false},
    {75, false},  {76, false},  {80, false},  {81, false},  {82, false},  {84, false},  {88, false},
    {89, false},  {91, true},   {96, false},  {97, true},   {98, false},  {99, false},  {360, false},
    {361, true},  {362, true},  {363, false}, {364, true},  {365, false}, {2006023, false},
    // named by the sample effect sets
    {soundwriter::SAMPLE_SOUND_GUNFIRE, false}, {soundwriter::SAMPLE_SOUND_BULLET_HIT, false},
    {soundwriter::SAMPLE_SOUND_MISSILE_LAUNCH, false}, {soundwriter::SAMPLE_SOUND_EXPLOSION, false},
};

struct SAMPLE_LEVELS
{
    double rmsDb;  // dBFS of the root mean square over every sample
    double peakDb; // dBFS of the largest magnitude
};
SAMPLE_LEVELS SampleLevels(const std::vector<int16_t>& samples)
{
    double sum = 0.0;
    int peak = 0;
    for (int16_t s : samples)
    {
        sum += double(s) * s;
        peak = std::max(peak, std::abs(int(s)));
    }
    const double rms = std::sqrt(sum / double(std::max<size_t>(samples.size(), 1)));
    return {20.0 * std::log10(std::max(rms, 1.0) / 32768.0), 20.0 * std::log10(std::max(peak, 1) / 32768.0)};
}
} // namespace

TEST(SampleSounds, MusicPlaysAtAListeningLevelWithRoomBelowFullScale)
{
    for (const soundwriter::SAMPLE_MUSIC& music : soundwriter::BuildSampleMusic())
    {
        const SAMPLE_LEVELS levels = SampleLevels(music.samples);
        EXPECT_NEAR(levels.rmsDb, -20.0, 1.0) << music.fileName;
        // Encoding may overshoot the peaks a little; room below full scale keeps them unclipped.
        EXPECT_LT(levels.peakDb, -0.5) << music.fileName;
    }
}

TEST(SampleSounds, EveryPlayedNumberIsAWaveTheClientReads)
{
    std::map<int32_t, std::vector<int16_t>> sounds;
    for (soundwriter::SAMPLE_SOUND& sound : soundwriter::BuildSampleSounds())
        EXPECT_TRUE(sounds.emplace(sound.number, std::move(sound.samples)).second) << "twice: " << sound.number;
    for (const PLAYED_SOUND& played : kPlayedSounds)
    {
        SCOPED_TRACE(played.number);
        const auto found = sounds.find(played.number);
        ASSERT_NE(found, sounds.end());
        const std::vector<int16_t>& samples = found->second;
        const std::vector<uint8_t> file = soundwriter::BuildWaveFile(samples, 1, soundwriter::SAMPLE_SOUND_RATE);
        WAVEFORMATEX format{};
        const BYTE* data = nullptr;
        DWORD bytes = 0;
        ASSERT_TRUE(FindWaveFormatAndData(file.data(), file.size(), format, data, bytes));
        EXPECT_EQ(format.wFormatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(format.nChannels, 1) << "mono, so that it can be placed in the world";
        EXPECT_EQ(format.nSamplesPerSec, DWORD(soundwriter::SAMPLE_SOUND_RATE));
        EXPECT_EQ(bytes, samples.size() * 2);
        const bool engine = played.number == soundwriter::SAMPLE_SOUND_ENGINE_BI ||
                            played.number == soundwriter::SAMPLE_SOUND_ENGINE_MA || played.number == 91;
        EXPECT_NEAR(SampleLevels(samples).peakDb, engine ? -8.0 : -3.0, 0.5) << "peaks near -3 dBFS, an engine's hum lower";
        EXPECT_LT(samples.size(), size_t(soundwriter::SAMPLE_SOUND_RATE) * 3) << "a short effect";
        if (!played.loops) continue;
        // Where the loop starts over, the step is no larger than the steps inside the sound.
        int largestStep = 0;
        for (size_t i = 1; i < samples.size(); ++i) largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
        EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep);
        EXPECT_GE(samples.size(), size_t(soundwriter::SAMPLE_SOUND_RATE)) << "a loop long enough not to drone";
    }
}
