// Sound sets on the silent backend: WAV parsing, overlapping plays, placement and volume.
#include "engine/DirectSoundDevice.h"
#include "engine/SoundBufferSet.h"
#include "engine/WaveReader.h"
#include "platform/Clock.h"
#include "platform/DirectSound.h"

#include "support/SoundFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
std::vector<uint8_t> Bytes(size_t n, uint8_t value)
{
    // The parentheses matter: braces would ask for a list of the two values instead of n copies of
    // one.
    return std::vector<uint8_t>(n, value);
}

// Each file goes through the same search, and the failing ones must report no bytes. A data chunk
// counts only among the first five chunks and only if its declared size fits in the file.
TEST(WaveFile, FindsTheFirstDataChunkAmongFiveWithinTheFile)
{
    struct CASE
    {
        const char* name;
        std::vector<uint8_t> file;
        bool found;
        DWORD bytes;
    };
    std::vector<uint8_t> cutFormat = MakeWaveFile(1, 22050, 16, Bytes(8, 1));
    // The format's contents start at byte 20, after the 12-byte file header and the chunk's own 8,
    // so the cut leaves 10 of the 16 bytes.
    cutFormat.resize(30); // inside the 16-byte format chunk
    std::vector<uint8_t> longFormat = MakeWaveFile(1, 22050, 16, Bytes(8, 1));
    // A 20-byte format chunk: only its first 18 bytes are the format.
    longFormat[16] = 20;
    // Byte 36 is where the 16 format bytes end. The 9 and 0 become the low and high byte of
    // cbSize, and the two fives are surplus bytes that have to be skipped to reach the data chunk.
    longFormat.insert(longFormat.begin() + 36, {9, 0, 5, 5});
    // "Data past the end" declares 11 bytes but holds 10. In the "huge chunk" case the contents
    // start at byte 44, and 44 + 0xFFFFFFF0 wraps to 28 in 32 bits, which would send the search
    // backwards; it has to end there instead.
    const std::vector<CASE> cases = {
        {"plain", MakeWaveFile(1, 22050, 16, Bytes(100, 1)), true, 100},
        {"after other chunks",
         MakeWaveFile(2, 11025, 8, {{"LIST", Bytes(7, 0)}, {"fact", Bytes(4, 0)}, {"data", Bytes(6, 2)}}),
         true, 6},
        {"sixth chunk",
         MakeWaveFile(
             1, 22050, 16,
             {{"a   ", {}}, {"b   ", {}}, {"c   ", {}}, {"d   ", {}}, {"e   ", {}}, {"data", Bytes(4, 1)}}),
         false, 0},
        {"no data chunk", MakeWaveFile(1, 22050, 16, {{"LIST", Bytes(4, 0)}}), false, 0},
        {"data past the end", MakeWaveFile(1, 22050, 16, {{"data", Bytes(10, 1), 11}}), false, 0},
        {"huge chunk before data",
         MakeWaveFile(1, 22050, 16, {{"LIST", {}, 0xFFFFFFF0u}, {"data", Bytes(4, 1)}}), false, 0},
        {"cut in the format", cutFormat, false, 0},
        {"shorter than a header", Bytes(10, 0), false, 0},
        {"long format chunk", longFormat, true, 8},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.name);
        WAVEFORMATEX format{};
        const BYTE* samples = nullptr;
        DWORD bytes = 0;
        EXPECT_EQ(FindWaveFormatAndData(c.file.data(), c.file.size(), format, samples, bytes), c.found);
        EXPECT_EQ(bytes, c.bytes);
        if (!c.found) continue;
        EXPECT_EQ(format.wFormatTag, WAVE_FORMAT_PCM);
        // The data chunk is the last one in each of the files that are found, so its samples must
        // end exactly where the file does.
        EXPECT_TRUE(samples > c.file.data() && samples + bytes == c.file.data() + c.file.size());
    }
    WAVEFORMATEX format{};
    const BYTE* samples = nullptr;
    DWORD bytes = 0;
    ASSERT_TRUE(FindWaveFormatAndData(longFormat.data(), longFormat.size(), format, samples, bytes));
    EXPECT_EQ(format.cbSize, 9) << "the 19th and 20th bytes are not part of the record";
}

TEST(WaveFile, ReaderReadsFromTheStartEveryTime)
{
    CWaveReader reader;
    BYTE out[8] = {};
    DWORD read = 99;
    EXPECT_EQ(reader.Read(out, 8, &read), CO_E_NOTINITIALIZED);
    const BYTE data[5] = {1, 2, 3, 4, 5};
    const WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 8000, 8000, 1, 8, 0};
    // Only reading is supported; the refused call leaves the reader free to be opened properly
    // next.
    EXPECT_EQ(reader.OpenMemory(data, 5, &format, 2), E_NOTIMPL);
    ASSERT_EQ(reader.OpenMemory(data, 5, &format, WAVEFILE_READ), S_OK);
    EXPECT_EQ(reader.Read(out, 3, &read), S_OK);
    EXPECT_EQ(read, 3u);
    // Three bytes were already read, yet this call returns all 5 and not the remaining 2: each
    // read starts over and stops at the end of the data.
    EXPECT_EQ(reader.Read(out, 8, &read), S_OK);
    EXPECT_EQ(read, 5u);
    EXPECT_EQ(out[0], 1);
}

// Runs a real sound device on a clock that stands still, so a sound ends only when a test advances
// the clock or stops it. The hook records each play in order, and the tests compare those records
// with the set's buffers.
class SoundSets : public testing::Test
{
protected:
    void SetUp() override
    {
        orv::FreezeClock(true);
        ASSERT_EQ(device.Initialize(nullptr, DSSCL_PRIORITY, 2, 2250, 16), S_OK);
        orv::SetSoundPlayHook([this](const orv::SOUND_PLAY_RECORD& r) { plays.push_back(r); });
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture, so it has to be removed before the fixture is
        // destroyed.
        orv::SetSoundPlayHook({});
        orv::FreezeClock(false);
    }
    // One second of a 1000 Hz 8-bit sound.
    CSoundBufferSet* MakeSet(BOOL positional, WORD channels = 1)
    {
        // With 8-bit samples a frame takes one byte per channel, so 1000 frames of this size last
        // one second at 1000 Hz.
        const WORD align = channels;
        // Kept in the fixture, so that a test can pass the same format to the device itself
        // afterwards.
        format = {WAVE_FORMAT_PCM, channels, 1000, 1000u * align, align, 8, 0};
        const std::vector<uint8_t> samples(1000u * align, 50);
        CSoundBufferSet* set = nullptr;
        const DWORD flags = DSBCAPS_CTRLVOLUME | (positional ? DSBCAPS_CTRL3D : 0);
        // The result is stored because the caller gets only the set, which is null on failure.
        // Each set has four buffers, and the tests take ownership of it.
        result = device.CreateSoundSet(&set, samples.data(), DWORD(samples.size()), &format, flags,
                                       positional ? DS3DALG_NO_VIRTUALIZATION : GUID_NULL, 4, positional);
        return set;
    }
    CDirectSoundDevice device;
    WAVEFORMATEX format{};
    HRESULT result = E_FAIL;
    std::vector<orv::SOUND_PLAY_RECORD> plays;
};

TEST_F(SoundSets, FourPlaysOverlapAndTheFifthRestartsTheOldest)
{
    std::unique_ptr<CSoundBufferSet> set(MakeSet(FALSE));
    ASSERT_TRUE(set);
    // No time passes between the plays, so all four buffers are still busy at the fifth and buffer
    // 0 has to be cut off and used again.
    for (int i = 0; i < 5; ++i) set->Play(0, 0, 0);
    ASSERT_EQ(plays.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(plays[i].pBuffer, set->GetBuffer(DWORD(i)));
    EXPECT_EQ(plays[4].pBuffer, set->GetBuffer(0));
    EXPECT_EQ(plays[0].pSamples, plays[3].pSamples) << "duplicates share one copy of the samples";
    EXPECT_EQ(static_cast<const uint8_t*>(plays[0].pSamples)[999], 50);

    // The search starts after the last used buffer and passes the ones still playing.
    set->GetBuffer(2)->Stop();
    // Buffer 0 was used last, so the search looks at 1, which is still playing, and then takes 2.
    set->Play(0, 0, 0);
    EXPECT_EQ(plays.back().pBuffer, set->GetBuffer(2));
    orv::AdvanceClock(1000);
    EXPECT_FALSE(set->IsPlaying()) << "each play lasts one second";
    // All four buffers are free by now, so getting 3 shows that the search goes on after 2 and
    // does not begin at 0 again.
    set->Play(0, 0, 0);
    EXPECT_EQ(plays.back().pBuffer, set->GetBuffer(3));
    EXPECT_TRUE(set->IsPlaying());
    set->Stop();
    EXPECT_FALSE(set->IsPlaying());
}

TEST_F(SoundSets, PositionalSetsPlayRelativeToTheListener)
{
    std::unique_ptr<CSoundBufferSet> set(MakeSet(TRUE));
    ASSERT_TRUE(set);
    IDirectSound3DBuffer* placed = nullptr;
    // The set has four buffers, 0 to 3, so 4 is the first index out of range.
    EXPECT_EQ(set->Get3DBuffer(4, &placed), E_INVALIDARG);
    ASSERT_EQ(set->Get3DBuffer(2, &placed), S_OK);
    DS3DBUFFER params{};
    // DirectSound requires the size to be filled in before the structure is passed.
    params.dwSize = sizeof(params);
    placed->GetAllParameters(&params);
    // Get3DBuffer hands out a reference that the caller must release; params is a copy and stays
    // usable.
    placed->Release();
    EXPECT_EQ(params.dwMode, DS3DMODE_HEADRELATIVE);
    EXPECT_EQ(params.flMinDistance, 200.0f);
    EXPECT_EQ(params.flMaxDistance, 1000.0f);

    struct CASE
    {
        D3DVECTOR given, played;
    } cases[] = {{{6.0f, 0.0f, 8.0f}, {0.0f, 0.0f, 0.0f}}, // 10 long: kept
                 {{6.0f, 0.0f, 7.9f}, {0.0f, 0.0f, 0.0f}}, // shorter: at the listener
                 {{-300.0f, 5.0f, 40.0f}, {-300.0f, 5.0f, 40.0f}}};
    // The first row is at the limit: the root of 36 + 64 is exactly 10, so it plays where it was
    // put. The second, with 7.9, is about 9.92 long and snaps to the listener.
    cases[0].played = cases[0].given;
    for (const CASE& c : cases)
    {
        // The position is given to the set before it is known which buffer will play. The three
        // plays use three different buffers, so it has to reach whichever one is picked.
        set->SetPosition(c.given.x, c.given.y, c.given.z);
        set->Play(0, 0, 0);
        EXPECT_TRUE(plays.back().bPositional);
        EXPECT_EQ(plays.back().nMode, DS3DMODE_HEADRELATIVE);
        EXPECT_EQ(plays.back().vPosition.x, c.played.x);
        EXPECT_EQ(plays.back().vPosition.z, c.played.z);
    }
}

TEST_F(SoundSets, VolumesOfOneOrMorePlayAtFull)
{
    std::unique_ptr<CSoundBufferSet> set(MakeSet(FALSE));
    // DirectSound volumes are hundredths of a decibel below full: 0 is full and -10000 is silence,
    // so there is nothing above 0 and larger values are brought down to it.
    const LONG volumes[][2] = {{-2000, -2000}, {0, 0}, {1, 0}, {500, 0}, {-10000, -10000}};
    for (const auto& v : volumes)
    {
        set->Play(0, DSBPLAY_LOOPING, v[0]);
        EXPECT_EQ(plays.back().nVolume, v[1]) << v[0];
        EXPECT_TRUE(plays.back().bLooping);
    }
}

// Covers a stereo sound with 3D control, missing samples, a count of no buffers, and a device that
// was never initialised, each with its own error code.
TEST_F(SoundSets, CreationFailuresMakeNoSet)
{
    EXPECT_EQ(MakeSet(TRUE, 2), nullptr) << "3D control needs one channel";
    EXPECT_EQ(result, DSERR_INVALIDPARAM);
    // Shared by all the failing calls below and checked once at the end, so a call that stored a
    // set in spite of its error would show.
    CSoundBufferSet* set = nullptr;
    const BYTE data[4] = {};
    // The format was left behind by the MakeSet call above, so the null samples are what this call
    // is refused for.
    EXPECT_EQ(device.CreateSoundSet(&set, nullptr, 4, &format, 0, GUID_NULL, 4, FALSE), E_INVALIDARG);
    EXPECT_EQ(device.CreateSoundSet(&set, data, 4, &format, 0, GUID_NULL, 0, FALSE), E_INVALIDARG);
    CDirectSoundDevice none;
    EXPECT_EQ(none.CreateSoundSet(&set, data, 4, &format, 0, GUID_NULL, 4, FALSE), CO_E_NOTINITIALIZED);
    EXPECT_EQ(none.SetPrimaryFormat(2, 2250, 16), CO_E_NOTINITIALIZED);
    IDirectSound3DListener* listener = nullptr;
    EXPECT_EQ(none.Get3DListener(&listener), CO_E_NOTINITIALIZED);
    EXPECT_EQ(device.Get3DListener(nullptr), E_INVALIDARG);
    ASSERT_EQ(device.Get3DListener(&listener), S_OK);
    listener->Release();
    EXPECT_EQ(set, nullptr);
}

// Puts 4 bytes of samples into a 16-byte buffer that already holds other data. The 12 bytes behind
// them must be silence, or the old contents would be heard after the sound.
TEST_F(SoundSets, ShortSamplesLeaveSilenceBehindThem)
{
    struct CASE
    {
        WORD bits;
        // Silence depends on the sample size: 8-bit samples are unsigned with their middle at 128,
        // 16-bit ones are signed with theirs at 0.
        uint8_t silence;
    } cases[] = {{8, 128}, {16, 0}};
    for (const CASE& c : cases)
    {
        const WORD align = WORD(c.bits / 8);
        const WAVEFORMATEX pcm{WAVE_FORMAT_PCM, 1, 8000, 8000u * align, align, c.bits, 0};
        DSBUFFERDESC desc{sizeof(DSBUFFERDESC), DSBCAPS_CTRLVOLUME, 16, 0, &pcm, GUID_NULL};
        IDirectSoundBuffer* buffer = nullptr;
        ASSERT_EQ(device.GetDirectSound()->CreateSoundBuffer(&desc, &buffer, nullptr), S_OK);
        void* part = nullptr;
        DWORD bytes = 0;
        // Locking all 16 bytes from the start cannot wrap around, so the second part is not asked
        // for.
        buffer->Lock(0, 16, &part, &bytes, nullptr, nullptr, 0);
        std::memset(part, 0x55, bytes); // what an earlier fill left
        buffer->Unlock(part, bytes, nullptr, 0);

        static const BYTE samples[4] = {9, 9, 9, 9};
        auto* reader = new CWaveReader;
        reader->OpenMemory(samples, 4, &pcm, WAVEFILE_READ);
        // Nothing is played before the buffer is read again, so the constructor itself must have
        // copied the samples and filled the rest.
        CSoundBufferSet set(&buffer, 16, 1, reader, FALSE);
        buffer->Lock(0, 16, &part, &bytes, nullptr, nullptr, 0);
        const auto* filled = static_cast<const uint8_t*>(part);
        EXPECT_EQ(filled[3], 9);
        for (DWORD i = 4; i < 16; ++i) EXPECT_EQ(filled[i], c.silence) << "bits " << c.bits << " byte " << i;
        buffer->Unlock(part, bytes, nullptr, 0);
    }
}
} // namespace
