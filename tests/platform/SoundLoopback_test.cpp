// The sound layer heard through OpenAL's loopback device: what the buffers and the music graph
// hand to OpenAL is rendered by the test, frame by frame, and measured.
#include "platform/DirectShow.h"
#include "platform/DirectSound.h"
#include "platform/TextCodec.h"
#include "soundwriter/Mp3Encoder.h"
#include "soundwriter/Synth.h"

#include "support/ScopedEnv.h"
#include "support/ScratchDir.h"
#include "support/SoundFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>


namespace
{
// Frames per second of every rendered mix, so kLoopbackRate / 10 is 4410 frames, a tenth of a
// second.
constexpr int kLoopbackRate = 44100;

// One 16-bit channel makes a block of 2 bytes, hence rate * 2 bytes a second: 44100 at 22050 Hz.
WAVEFORMATEX MonoPcm16(DWORD rate)
{
    return {WAVE_FORMAT_PCM, 1, rate, rate * 2, 2, 16, 0};
}

// A buffer holding `seconds` of a sine of amplitude 0.5.
IDirectSoundBuffer* SineBuffer(IDirectSound8* device, DWORD flags, double hz, double seconds)
{
    const WAVEFORMATEX format = MonoPcm16(22050);
    const std::vector<int16_t> samples =
        soundwriter::ToPcm16([&] {
            soundwriter::Signal tone = soundwriter::Tone(seconds, hz, hz, soundwriter::Wave::Sine, 22050);
            for (float& s : tone) s *= 0.5f;
            return tone;
        }());
    // The size is in bytes, two for each sample. The description points at the local format, which
    // lives until the call has returned.
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), flags, DWORD(samples.size() * 2), 0, &format, GUID_NULL};
    IDirectSoundBuffer* buffer = nullptr;
    // GoogleTest's ASSERT macros need a void function, so a failure is handed back as null for the
    // caller to check.
    if (device->CreateSoundBuffer(&desc, &buffer, nullptr) != S_OK) return nullptr;
    void* memory = nullptr;
    DWORD bytes = 0;
    // The whole buffer is locked, so the returned byte count is the size asked for above and the
    // copy stays within the samples.
    buffer->Lock(0, 0, &memory, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
    std::memcpy(memory, samples.data(), bytes);
    buffer->Unlock(memory, bytes, nullptr, 0);
    return buffer;
}

// Member order matters: the environment is set before the loopback is constructed, and both exist
// before SetUp opens the device. They are destroyed in reverse, after TearDown has released it.
struct LoopbackFixture : testing::Test
{
    void SetUp() override
    {
        ASSERT_EQ(DirectSoundCreate8(nullptr, &device, nullptr), S_OK);
        // With another backend the device would not feed the mix, and every level measured later
        // would mean nothing.
        ASSERT_STREQ(orv::GetSoundBackendName(), "loopback");
    }
    void TearDown() override
    {
        if (device) device->Release();
    }
    // Renders a tenth of a second and measures it. OpenAL glides into a change over the first
    // mix after it, so a test that changes something listens once before it measures.
    struct LEVELS
    {
        double left, right;
    };
    LEVELS Listen()
    {
        // The mix keeps all frames rendered so far, so the measurement starts where this call's
        // own frames begin.
        const size_t from = mix.Frames();
        EXPECT_TRUE(mix.Render(kLoopbackRate / 10));
        return {mix.Rms(0, from, mix.Frames()), mix.Rms(1, from, mix.Frames())};
    }

    ScopedEnv sound{"ORV_SOUND", nullptr};
    ScopedSoundLoopback mix{kLoopbackRate};
    IDirectSound8* device = nullptr;
};

// The tone has 50 samples a cycle at 22050 Hz, so one second holds 441 whole cycles and the loop
// joins without a click.
TEST_F(LoopbackFixture, EachBufferIsMixedAtItsVolumeAndPlace)
{
    IDirectSoundBuffer* plain = SineBuffer(device, DSBCAPS_CTRLVOLUME, 441, 1.0);
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(plain->Play(0, 0, DSBPLAY_LOOPING), S_OK);
    const LEVELS full = Listen();
    // A sine of amplitude 0.5 has an RMS of about 0.35, so 0.1 leaves room for what panning to the
    // middle takes away.
    EXPECT_GT(full.left, 0.1);
    EXPECT_NEAR(full.left, full.right, full.left * 0.01) << "a plain sound stands in the middle";
    // Volume is in hundredths of a decibel: -2000 is -20 dB, and 10^(-20/20) is 0.1.
    plain->SetVolume(-2000);
    Listen();
    const LEVELS quiet = Listen();
    EXPECT_NEAR(quiet.left / full.left, 0.1, 0.01) << "-20 dB is a tenth of the level";
    plain->Stop();
    EXPECT_LT(Listen().left, 1e-4) << "a stopped buffer is silent";

    IDirectSoundBuffer* placed = SineBuffer(device, DSBCAPS_CTRLVOLUME | DSBCAPS_CTRL3D, 441, 1.0);
    ASSERT_NE(placed, nullptr);
    IDirectSound3DBuffer* in3D = nullptr;
    ASSERT_EQ(placed->QueryInterface(&in3D), S_OK);
    // Head-relative positions are measured from the listener, so the listener's own place does not
    // enter the results.
    in3D->SetMode(DS3DMODE_HEADRELATIVE, DS3D_IMMEDIATE);
    // Nearer than this the level no longer grows. The places at x 150 lie about 155 away, inside
    // that distance, so they differ from the middle by direction alone.
    in3D->SetMinDistance(200.0f, DS3D_IMMEDIATE);
    placed->Play(0, 0, DSBPLAY_LOOPING);
    // The game's x grows to the listener's right.
    struct PLACE
    {
        D3DVECTOR at;
        bool louderRight;
    } places[] = {{{300, 0, 0}, true}, {{-300, 0, 0}, false}, {{150, 0, 40}, true}, {{-150, 0, -40}, false}};
    for (const PLACE& place : places)
    {
        in3D->SetPosition(place.at.x, place.at.y, place.at.z, DS3D_IMMEDIATE);
        Listen();
        const LEVELS heard = Listen();
        // Near is the ear on the sound's side. It must get more than twice the level of the other.
        const double near = place.louderRight ? heard.right : heard.left, far = place.louderRight ? heard.left : heard.right;
        EXPECT_GT(near, 2.0 * far) << "x " << place.at.x << " z " << place.at.z;
    }
    // Beyond the least distance the level falls with the distance.
    in3D->SetPosition(0, 0, 200, DS3D_IMMEDIATE);
    Listen();
    const LEVELS close = Listen();
    in3D->SetPosition(0, 0, 400, DS3D_IMMEDIATE);
    Listen();
    const LEVELS twice = Listen();
    // Level follows least distance over distance: 200 / 200 at the first place and 200 / 400 at
    // the second, a ratio of 0.5. Both channels are summed so that panning cannot disturb it.
    EXPECT_NEAR((twice.left + twice.right) / (close.left + close.right), 0.5, 0.03);
    in3D->Release();
    placed->Release();

    // A sound played once ends when its samples have been mixed, not before.
    IDirectSoundBuffer* once = SineBuffer(device, DSBCAPS_CTRLVOLUME, 441, 0.25);
    // Without the looping flag the buffer plays through once. Time passes only as Listen renders,
    // 0.1 s a call.
    once->Play(0, 0, 0);
    DWORD status = 0;
    Listen();
    once->GetStatus(&status);
    EXPECT_TRUE(status & DSBSTATUS_PLAYING) << "0.1 s of 0.25 s mixed";
    Listen();
    Listen();
    once->GetStatus(&status);
    EXPECT_FALSE(status & DSBSTATUS_PLAYING) << "0.3 s of 0.25 s mixed";
    once->Release();
    plain->Release();
}

// A music file of two seconds: 440 Hz on the left, 660 Hz on the right.
std::vector<uint8_t> TwoToneMp3(std::vector<float>& mono)
{
    const soundwriter::Signal left = soundwriter::Tone(2.0, 440, 440, soundwriter::Wave::Sine, kLoopbackRate);
    const soundwriter::Signal right = soundwriter::Tone(2.0, 660, 660, soundwriter::Wave::Sine, kLoopbackRate);
    std::vector<int16_t> stereo;
    for (size_t i = 0; i < left.size(); ++i)
    {
        stereo.push_back(soundwriter::ToPcm16(0.4f * left[i]));
        stereo.push_back(soundwriter::ToPcm16(0.4f * right[i]));
        // The reference is the average of both channels: (0.4 left + 0.4 right) / 2, or 0.2 of
        // their sum.
        mono.push_back(0.2f * (left[i] + right[i]));
    }
    std::vector<uint8_t> mp3;
    std::string error;
    EXPECT_TRUE(soundwriter::EncodeMp3(stereo, 2, kLoopbackRate, 128, mp3, error)) << error;
    return mp3;
}

// Playback is driven by hand: each step pumps the graphs and then renders, so the graph can supply
// music before the mix asks for it.
TEST_F(LoopbackFixture, MusicIsHeardAsTheMixAdvancesAndEndsWithIt)
{
    ScratchDir dir;
    std::vector<float> source;
    const std::string path = dir.writeFile("tones.mp3", TwoToneMp3(source));
    IGraphBuilder* graph = nullptr;
    CreateFilterGraph(&graph);
    ASSERT_EQ(graph->RenderFile(orv::GbkToUtf16(path).c_str(), nullptr), S_OK);
    IMediaControl* control = nullptr;
    IMediaSeeking* seeking = nullptr;
    IMediaEvent* event = nullptr;
    graph->QueryInterface(&control);
    graph->QueryInterface(&seeking);
    graph->QueryInterface(&event);
    REFERENCE_TIME stop = 0;
    seeking->GetStopPosition(&stop);
    // REFERENCE_TIME counts units of 100 ns, so two seconds are 20,000,000.
    EXPECT_EQ(stop, 20000000) << "the encoder's info frame gives the exact length";

    control->Run();
    const size_t start = mix.Frames();
    REFERENCE_TIME position = 0;
    for (int step = 0; step < 10; ++step)
    {
        orv::PumpMp3Graphs();
        mix.Render(kLoopbackRate / 20);
    }
    seeking->GetCurrentPosition(&position);
    // Ten steps of 2205 frames make 0.5 s, or 5,000,000 units. The tolerance of 1000 units is 0.1
    // ms, about four frames.
    EXPECT_NEAR(double(position), 5e6, 1e3) << "the position is what was mixed";
    const std::vector<float> heard = mix.Mono(start, mix.Frames());
    // Only the first half second has been heard, so the comparison covers that much of the
    // two-second source.
    EXPECT_GT(Correlation(heard.data(), source.data(), heard.size()), 0.95);

    BOOL complete = FALSE;
    // At most two more seconds are rendered, 2.5 s in all, so music that never completes fails the
    // test instead of hanging it.
    for (int step = 0; step < 40 && !complete; ++step)
    {
        orv::PumpMp3Graphs();
        mix.Render(kLoopbackRate / 20);
        event->IsComplete(&complete);
    }
    EXPECT_TRUE(complete);
    // Completion is looked at once a step, so the end is known only to within one step of 2205
    // frames.
    EXPECT_NEAR(double(mix.Frames() - start), 2.0 * kLoopbackRate, kLoopbackRate / 20.0) << "it ends when its two seconds are mixed";
    const size_t after = mix.Frames();
    mix.Render(kLoopbackRate / 10);
    EXPECT_LT(mix.Rms(-1, after, mix.Frames()), 1e-4);
    for (CSoundObject* part : std::initializer_list<CSoundObject*>{control, seeking, event, graph}) part->Release();
}

// A plain TEST, because the fixture insists on the loopback backend. Creating the device still
// succeeds here; only the backend's name and the refused Render show that sound is off.
TEST(SoundLoopbackOff, NothingOpensWithSoundSwitchedOff)
{
    ScopedEnv sound("ORV_SOUND", "none");
    ScopedSoundLoopback mix(kLoopbackRate);
    IDirectSound8* device = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &device, nullptr), S_OK);
    EXPECT_STREQ(orv::GetSoundBackendName(), "none");
    EXPECT_FALSE(mix.Render(100));
    device->Release();
}
} // namespace
