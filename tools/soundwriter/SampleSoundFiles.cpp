// The sample content's sound folder: the sound archive and the music files.
#include "soundwriter/SampleSounds.h"

#include "orvpack/ArchiveWriter.h"
#include "soundwriter/Mp3Encoder.h"
#include "soundwriter/WaveFile.h"

#include <filesystem>
#include <fstream>

namespace soundwriter
{

bool WriteSampleSounds(const std::string& soundDir, std::string& error)
{
    const std::filesystem::path dir(soundDir);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::vector<orvpack::ArchiveEntry> entries;
    for (const SAMPLE_SOUND& sound : BuildSampleSounds())
        entries.push_back({SoundEntryName(sound.number), BuildWaveFile(sound.samples, 1, SAMPLE_SOUND_RATE)});
    // The client reads the sound archive as it is, without a key.
    if (!orvpack::WriteArchive((dir / "sound.dat").string(), entries, {}, error)) return false;

    for (const SAMPLE_MUSIC& music : BuildSampleMusic())
    {
        std::vector<uint8_t> mp3;
        if (!EncodeMp3(music.samples, 2, SAMPLE_MUSIC_RATE, SAMPLE_MUSIC_KBPS, mp3, error)) return false;
        const std::filesystem::path path = dir / music.fileName;
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(mp3.data()), static_cast<std::streamsize>(mp3.size()));
        if (!file)
        {
            error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

} // namespace soundwriter
