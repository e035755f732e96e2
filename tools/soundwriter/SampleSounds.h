#pragma once
// The sample content's sounds, synthesised here: the effect sounds of the sound archive
// ".\Res-Snd\sound.dat" under the numbers the client plays them by, and the background music of
// the select screen and the sample maps as MP3 files beside it.

#include <cstdint>
#include <string>
#include <vector>

namespace soundwriter
{

// Effect sounds are mono 16-bit WAV at this rate, peaking at this level; the engines' hums (the
// flying engines and the ground engine, 91) peak lower, under the effects heard over them.
constexpr int SAMPLE_SOUND_RATE = 22050;
constexpr double SAMPLE_SOUND_PEAK_DB = -3.0;
constexpr double SAMPLE_SOUND_ENGINE_PEAK_DB = -8.0;

// Sounds that the sample effect sets name in their groups (the client's own numbers are in the
// table of SampleSounds.cpp).
constexpr int32_t SAMPLE_SOUND_GUNFIRE = 1001;
constexpr int32_t SAMPLE_SOUND_BULLET_HIT = 1002;
constexpr int32_t SAMPLE_SOUND_MISSILE_LAUNCH = 1003;
constexpr int32_t SAMPLE_SOUND_EXPLOSION = 1004;

// The own craft's engine and booster, played by number as its thrust changes.
constexpr int32_t SAMPLE_SOUND_ENGINE_BI = 362;
constexpr int32_t SAMPLE_SOUND_ENGINE_MA = 364;
constexpr int32_t SAMPLE_SOUND_BOOSTER_LOOP = 361;

// The music numbers of the sample maps ("BGM_%d.mp3").
constexpr uint16_t SAMPLE_MUSIC_CITY = 1;
constexpr uint16_t SAMPLE_MUSIC_FIELD = 2;
// Music is stereo 16-bit at this rate, encoded at this bit rate.
constexpr int SAMPLE_MUSIC_RATE = 44100;
constexpr int SAMPLE_MUSIC_KBPS = 128;

// The entry name of a sound number: eight decimal digits.
std::string SoundEntryName(int32_t number);

struct SAMPLE_SOUND
{
    int32_t number;
    std::vector<int16_t> samples; // mono, SAMPLE_SOUND_RATE
};
// Every sample sound, in the order of the archive.
std::vector<SAMPLE_SOUND> BuildSampleSounds();

struct SAMPLE_MUSIC
{
    std::string fileName; // in Res-Snd
    std::vector<int16_t> samples; // interleaved stereo, SAMPLE_MUSIC_RATE
};
// The select screen's music ("BGM_SELECT.mp3") and the sample maps' music.
std::vector<SAMPLE_MUSIC> BuildSampleMusic();

// Writes "sound.dat" and the music files into the folder (Res-Snd of a content folder); false with
// `error` set on failure.
bool WriteSampleSounds(const std::string& soundDir, std::string& error);

} // namespace soundwriter
