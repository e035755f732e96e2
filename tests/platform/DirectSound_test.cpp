/*
 * Checks sound buffers, 3D placement and MP3 filter graphs through their DirectSound and
 * DirectShow interfaces. Most timing tests freeze the clock and advance it by hand, so positions
 * and ends of sounds can be worked out in milliseconds. A hook collects a record for a played
 * buffer, which lets tests see what was played without listening. Two tests run on OpenAL instead
 * and skip themselves where it does not open. The clock, the hook and the missing-device switch
 * are set through free functions and outlive a test, so they have to be put back.
 */
#include "platform/Clock.h"
#include "platform/DirectShow.h"
#include "platform/DirectSound.h"
#include "platform/TextCodec.h"

#include "support/ScopedEnv.h"
#include "support/ScratchDir.h"
#include "support/SoundFixtures.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
// Derives the block size and byte rate, so a refused format fails for its channels or bits and not
// for inconsistent totals. Two channels of 16 bits at 22050 Hz give 4 bytes a block and 88200
// bytes a second.
WAVEFORMATEX Pcm(WORD channels, DWORD rate, WORD bits)
{
    const WORD align = WORD(channels * bits / 8);
    return {WAVE_FORMAT_PCM, channels, rate, rate * align, align, bits, 0};
}

// Gives each test a fresh device on a frozen clock, with its plays recorded in order.
struct DeviceFixture : testing::Test
{
    void SetUp() override
    {
        orv::FreezeClock(true);
        ASSERT_EQ(DirectSoundCreate8(nullptr, &device, nullptr), S_OK);
        // The hook captures this fixture, so it must not stay installed after the fixture is gone.
        orv::SetSoundPlayHook([this](const orv::SOUND_PLAY_RECORD& r) { plays.push_back(r); });
    }
    void TearDown() override
    {
        // The hook goes first, so nothing can append to plays while the device is released or
        // after the fixture ends.
        orv::SetSoundPlayHook({});
        // GoogleTest runs TearDown even when an assertion in SetUp fails, so the device may still
        // be null here.
        if (device) device->Release();
        orv::FreezeClock(false);
    }
    // Creates a buffer and checks the result code on the way. The caller owns the returned buffer;
    // it stays null if a refused creation leaves the pointer alone or clears it.
    IDirectSoundBuffer* MakeBuffer(DWORD flags, const WAVEFORMATEX& format, DWORD bytes,
                                   HRESULT expect = S_OK)
    {
        DSBUFFERDESC desc{sizeof(DSBUFFERDESC), flags, bytes, 0, &format, GUID_NULL};
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), expect);
        return buffer;
    }
    IDirectSound8* device = nullptr;
    std::vector<orv::SOUND_PLAY_RECORD> plays;
};

using SoundDevice = DeviceFixture;

TEST_F(SoundDevice, BuffersAcceptOnlyPcmThatTheirControlsAllow)
{
    struct CASE
    {
        DWORD flags;
        WAVEFORMATEX format;
        DWORD bytes;
        HRESULT result;
    } cases[] = {
        {DSBCAPS_CTRLVOLUME, Pcm(1, 22050, 16), 4410, S_OK},
        {DSBCAPS_CTRLVOLUME | DSBCAPS_CTRL3D, Pcm(1, 22050, 8), 100, S_OK},
        {DSBCAPS_CTRLVOLUME | DSBCAPS_CTRL3D, Pcm(2, 22050, 16), 100, DSERR_INVALIDPARAM}, // 3D needs mono
        {DSBCAPS_CTRLVOLUME, Pcm(3, 22050, 16), 100, DSERR_INVALIDPARAM},
        {DSBCAPS_CTRLVOLUME, Pcm(1, 22050, 12), 100, DSERR_INVALIDPARAM},
        {DSBCAPS_CTRLVOLUME, Pcm(1, 22050, 16), 0, DSERR_INVALIDPARAM},
        {DSBCAPS_CTRLVOLUME, {2, 1, 22050, 44100, 2, 16, 0}, 100, DSERR_INVALIDPARAM}, // not PCM
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "channels " << c.format.nChannels << " bits " << c.format.wBitsPerSample);
        // Refused cases give no buffer to release; the result itself has been checked inside
        // MakeBuffer.
        if (IDirectSoundBuffer* buffer = MakeBuffer(c.flags, c.format, c.bytes, c.result)) buffer->Release();
    }
    // Without control flags the buffer plays, but volume, pan and the 3D interface are refused.
    IDirectSoundBuffer* plain = MakeBuffer(0, Pcm(1, 22050, 16), 100);
    EXPECT_EQ(plain->SetVolume(-100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetPan(100), DSERR_CONTROLUNAVAIL);
    IDirectSound3DBuffer* none = nullptr;
    EXPECT_EQ(plain->QueryInterface(&none), E_NOINTERFACE);
    plain->Release();
}

TEST_F(SoundDevice, PrimaryBufferTakesTheFormatAndHandsOutTheListener)
{
    // A primary buffer is described with size 0 and no format; the format follows through
    // SetFormat.
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D, 0, 0, nullptr, GUID_NULL};
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&desc, &primary, nullptr), S_OK);
    const WAVEFORMATEX format = Pcm(2, 2250, 16);
    EXPECT_EQ(primary->SetFormat(&format), S_OK);
    WAVEFORMATEX bad = format;
    // The right rate would be 2250 * 4 = 9000 bytes a second, so this one contradicts the other
    // fields.
    bad.nAvgBytesPerSec = 1;
    EXPECT_EQ(primary->SetFormat(&bad), DSERR_INVALIDPARAM);
    IDirectSound3DListener* listener = nullptr;
    ASSERT_EQ(primary->QueryInterface(&listener), S_OK);
    // The listener is used after the primary buffer is released, so it must not depend on the
    // caller's reference to that buffer.
    primary->Release();
    listener->SetPosition(1.0f, 2.0f, 3.0f, DS3D_IMMEDIATE);
    DS3DLISTENER params{};
    // DirectSound structures carry their own size, which has to be filled in before the call.
    params.dwSize = sizeof(params);
    ASSERT_EQ(listener->GetAllParameters(&params), S_OK);
    EXPECT_EQ(params.vPosition.z, 3.0f);
    // The test never sets an orientation, so this is the default: facing along positive z.
    EXPECT_EQ(params.vOrientFront.z, 1.0f);
    listener->Release();
}

TEST_F(SoundDevice, DuplicatesShareSamplesAndPlayOnTheirOwn)
{
    IDirectSoundBuffer* original = MakeBuffer(DSBCAPS_CTRLVOLUME, Pcm(1, 1000, 8), 1000); // one second
    void* part = nullptr;
    DWORD bytes = 0;
    // DSBLOCK_ENTIREBUFFER makes the call ignore the length of 0 and lock all 1000 bytes.
    ASSERT_EQ(original->Lock(0, 0, &part, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), S_OK);
    ASSERT_EQ(bytes, 1000u);
    // 999 + 2 runs one byte past the end, and a lock with no second pointer cannot wrap. The write
    // below still uses the pointer from the first lock, so this refusal must leave it alone.
    EXPECT_EQ(original->Lock(999, 2, &part, &bytes, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
    static_cast<uint8_t*>(part)[0] = 7;
    original->Unlock(part, bytes, nullptr, 0);

    IDirectSoundBuffer* duplicate = nullptr;
    ASSERT_EQ(device->DuplicateSoundBuffer(original, &duplicate), S_OK);
    original->Play(0, 0, 0);
    orv::AdvanceClock(600);
    duplicate->SetVolume(-300);
    duplicate->Play(0, 0, DSBPLAY_LOOPING);
    ASSERT_EQ(plays.size(), 2u);
    // Both plays point at the same samples, so the 7 written through the original is heard in the
    // duplicate, while volume and looping belong to each buffer.
    EXPECT_EQ(plays[0].pSamples, plays[1].pSamples);
    EXPECT_EQ(static_cast<const uint8_t*>(plays[1].pSamples)[0], 7);
    EXPECT_NE(plays[0].pBuffer, plays[1].pBuffer);
    EXPECT_EQ(plays[1].nVolume, -300);
    EXPECT_TRUE(plays[1].bLooping);

    DWORD status = 0;
    original->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING);
    // 600 + 400 ms reaches the original's full second. The duplicate started 600 ms later and
    // loops, so it is still playing.
    orv::AdvanceClock(400);
    original->GetStatus(&status);
    EXPECT_EQ(status, 0u) << "a sound ends when its samples have played";
    duplicate->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    duplicate->Stop();
    duplicate->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    original->Release();
    duplicate->Release();
}

TEST_F(SoundDevice, ThreeDBuffersCarryTheirPlaceIntoThePlay)
{
    IDirectSoundBuffer* buffer = MakeBuffer(DSBCAPS_CTRLVOLUME | DSBCAPS_CTRL3D, Pcm(1, 22050, 16), 100);
    IDirectSound3DBuffer* placed = nullptr;
    ASSERT_EQ(buffer->QueryInterface(&placed), S_OK);
    DS3DBUFFER params{};
    params.dwSize = sizeof(params);
    // Reading the current values first fills the fields this test does not set, so the later set
    // is judged on mode and position.
    placed->GetAllParameters(&params);
    params.dwMode = DS3DMODE_HEADRELATIVE;
    params.vPosition = {30.0f, 0.0f, -40.0f};
    EXPECT_EQ(placed->SetAllParameters(&params, DS3D_IMMEDIATE), S_OK);
    // 7 is not a 3D mode. The refusal must leave the earlier settings in force, as the play below
    // still reports them.
    params.dwMode = 7;
    EXPECT_EQ(placed->SetAllParameters(&params, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
    buffer->Play(0, 0, 0);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(plays[0].bPositional);
    EXPECT_EQ(plays[0].nMode, DS3DMODE_HEADRELATIVE);
    EXPECT_EQ(plays[0].vPosition.z, -40.0f);
    buffer->Release();
    placed->Release(); // the 3D buffer kept its buffer alive
}

TEST(SoundBackend, NoDeviceIsReportedAndOpenAlPlaysWhenAsked)
{
    orv::SetSoundDeviceUnavailable(true);
    IDirectSound8* device = nullptr;
    EXPECT_EQ(DirectSoundCreate8(nullptr, &device, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(device, nullptr);
    orv::SetSoundDeviceUnavailable(false);

    // OpenAL Soft's null output (ALSOFT_DRIVERS=null) mixes without hardware.
    ScopedEnv sound("ORV_SOUND", nullptr);
    ASSERT_EQ(DirectSoundCreate8(nullptr, &device, nullptr), S_OK);
    if (std::string(orv::GetSoundBackendName()) != "openal")
    {
        // GTEST_SKIP returns at once, so the device has to be released before it.
        device->Release();
        GTEST_SKIP() << "OpenAL does not open here";
    }
    const WAVEFORMATEX format = Pcm(1, 22050, 16);
    // 22050 bytes of 16-bit mono last half a second; looping keeps the buffer playing when its
    // status is read.
    DSBUFFERDESC desc{
        sizeof(DSBUFFERDESC), DSBCAPS_CTRLVOLUME | DSBCAPS_CTRL3D, 22050, 0, &format, GUID_NULL};
    IDirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), S_OK);
    // -10000 is the lowest DirectSound volume, which is silence.
    buffer->SetVolume(-10000);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), S_OK);
    DWORD status = 0;
    buffer->GetStatus(&status);
    EXPECT_TRUE(status & DSBSTATUS_PLAYING);
    buffer->Stop();
    buffer->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    buffer->Release();
    device->Release();
}

// Owns a filter graph and the three interfaces the tests use. The constructor keeps the render
// result instead of asserting, so tests can also build graphs on files that must fail.
struct Graph
{
    explicit Graph(const std::string& file)
    {
        CreateFilterGraph(&graph);
        graph->QueryInterface(&control);
        graph->QueryInterface(&seeking);
        graph->QueryInterface(&event);
        result = graph->RenderFile(orv::GbkToUtf16(file).c_str(), nullptr);
    }
    ~Graph()
    {
        // Each interface obtained by QueryInterface holds its own reference, so it is released
        // separately from the graph.
        control->Release();
        seeking->Release();
        event->Release();
        graph->Release();
    }
    // Times count units of 100 ns, so 1e7 is one second. The -1 keeps a call that wrote nothing
    // from looking like position 0.
    REFERENCE_TIME Position()
    {
        REFERENCE_TIME position = -1;
        seeking->GetCurrentPosition(&position);
        return position;
    }
    REFERENCE_TIME Stop()
    {
        REFERENCE_TIME stop = -1;
        seeking->GetStopPosition(&stop);
        return stop;
    }
    IGraphBuilder* graph = nullptr;
    IMediaControl* control = nullptr;
    IMediaSeeking* seeking = nullptr;
    IMediaEvent* event = nullptr;
    HRESULT result = E_FAIL;
};

TEST(Mp3Graph, Mpg123DecodesGeneratedFramesAndThePositionFollowsTheClock)
{
    ScratchDir dir;
    const std::string mp3 = dir.writeFile("music.mp3", MakeSilentMp3(40, true));
    // The name ends in .mp3 but the bytes are not MPEG frames, so the refusal has to come from the
    // content.
    const std::string text = dir.writeFile("notes.mp3", std::vector<uint8_t>(400, 'x'));
    EXPECT_NE(Graph(text).result, S_OK);
    EXPECT_NE(Graph((dir.path() / "missing.mp3").string()).result, S_OK);

    orv::FreezeClock(true);
    Graph graph(mp3);
    ASSERT_EQ(graph.result, S_OK);
    // 40 frames of 1152 samples at 44.1 kHz, less what the decoder trims at the edges.
    EXPECT_NEAR(double(graph.Stop()), 40 * 1152 * 1e7 / 44100, 2 * 1152 * 1e7 / 44100);
    EXPECT_EQ(graph.Position(), 0);
    graph.control->Run();
    orv::AdvanceClock(500);
    // 500 ms are 5e6 units, and the tolerance of 1e4 is one millisecond.
    EXPECT_NEAR(double(graph.Position()), 5e6, 1e4);
    // Starts as the opposite of the expected answer, so the check fails if the call writes
    // nothing.
    BOOL complete = TRUE;
    graph.event->IsComplete(&complete);
    EXPECT_FALSE(complete);
    graph.control->Stop();
    orv::AdvanceClock(300);
    EXPECT_NEAR(double(graph.Position()), 5e6, 1e4) << "a stopped graph stays where it stopped";
    graph.control->Run();
    // 2000 ms go well past the music of about one second, so the position must stop at the end.
    orv::AdvanceClock(2000);
    EXPECT_EQ(graph.Position(), graph.Stop());
    graph.event->IsComplete(&complete);
    EXPECT_TRUE(complete);
    REFERENCE_TIME start = 0;
    // Only the start is moved; AM_SEEKING_NoPositioning leaves the stop position alone, hence the
    // null pointer.
    graph.seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
    EXPECT_EQ(graph.Position(), 0);
    orv::FreezeClock(false);
}

TEST(Mp3Graph, OpenAlStreamPlaysToTheEnd)
{
    ScopedEnv sound("ORV_SOUND", nullptr);
    ScratchDir dir;
    Graph graph(dir.writeFile("short.mp3", MakeSilentMp3(12, false)));
    ASSERT_EQ(graph.result, S_OK);
    if (std::string(orv::GetSoundBackendName()) != "openal") GTEST_SKIP() << "OpenAL does not open here";
    graph.control->Run();
    BOOL complete = FALSE;
    // This test runs in real time: up to 300 passes of 10 ms allow about 3 seconds for 12 short
    // frames, and the loop ends early on completion.
    for (int i = 0; i < 300 && !complete; ++i)
    {
        orv::PumpMp3Graphs();
        graph.event->IsComplete(&complete);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(complete) << "position " << graph.Position() << " of " << graph.Stop();
}
} // namespace
