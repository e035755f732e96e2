// A local run as it sounds: the client with the sample content against the test server, its mix
// rendered through OpenAL's loopback device frame by frame on a fixed clock. The select screen
// plays its music, written at a listening level and heard at the player's music level; in flight
// the engine sounds and grows with the booster, and the gun is heard when the craft fires.
#include "ClientServerFixture.h"

#include "data/GameData.h"
#include "data/OptionRecords.h"
#include "engine/Mp3Player.h"
#include "world/Scene.h"
#include "engine/SoundManager.h"
#include "engine/WaveReader.h"
#include "handlers/ServerHandlers.h"
#include "platform/ContentPath.h"
#include "platform/Cursor.h"
#include "platform/DirectShow.h"
#include "platform/DirectSound.h"
#include "platform/InputTranslate.h"
#include "soundwriter/SampleSounds.h"
#include "soundwriter/Synth.h"
#include "windows/select/CharacterSelectWindow.h"

#include "support/ScopedEnv.h"
#include "support/SoundFixtures.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kRunMixRate = 44100;
constexpr int kFrameMs = 30;
constexpr size_t kFrameMix = kRunMixRate * kFrameMs / 1000;
constexpr size_t kMixSecond = kRunMixRate;

class SoundedRun : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        StartSampleRun();
    }

    // Runs the client, mixing kFrameMs of sound every frame; once `onFrame` freezes the clock,
    // every frame also moves it on by kFrameMs (a frame waits for the clock to move). `onFrame`
    // returns false to close the client.
    void RunMixed(ScopedSoundLoopback& mix, const std::function<bool(CTestApplication&)>& onFrame)
    {
        ArgumentMemory args({"orvclient", "127.0.0.1", std::to_string(server->FieldPort()), "127.0.0.1",
                             std::to_string(server->IMPort()), "pilot", "s3cretKey", "0", "1024", "768", "2"});
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        RunClient(args.argc(), args.argv(),
                  [&]
                  {
                      auto app = std::make_unique<CTestApplication>();
                      app->onFrame = [&](CTestApplication& self)
                      {
                          timedOut = Clock::now() > deadline;
                          if (timedOut || !onFrame(self)) Close(self);
                          if (clockFrozen) orv::AdvanceClock(kFrameMs);
                          mix.Render(kFrameMix);
                      };
                      return app;
                  });
    }

    // The mixed frame where the music's first frame was heard: the player's position now, counted
    // back from the frames mixed so far.
    static size_t MusicStartInMix(const ScopedSoundLoopback& mix, const CSoundManager& sounds)
    {
        const int64_t played = sounds.m_pBgmPlayer->m_nPosition * kRunMixRate / 10000000;
        return mix.Frames() - static_cast<size_t>(played);
    }

    void FreezeClock()
    {
        orv::FreezeClock(true);
        clockFrozen = true;
    }
    bool clockFrozen = false;
};

bool SelectScreenReady(CTestApplication& app)
{
    const CCharacterSelectWindow* select = g_pCharacterSelectWindow;
    return app.GetGameState() == GAME_STATE_SELECT && select &&
           select->GetSelectedRecord().CharacterUniqueNumber != 0 && app.GetScreenFadeAlpha() <= 0.0f;
}

bool FlyingInField(CTestApplication& app)
{
    return app.GetGameState() == GAME_STATE_FIELD &&
           app.GetHandlers().Requests().GetRequestLock().lockedType == 0 && g_pScene && g_pScene->IsMapReady() &&
           g_pMyGear;
}

// The music file as the mix hears it: both channels' mean.
std::vector<float> DecodeMusic(const std::string& name)
{
    std::unique_ptr<orv::IMp3Decoder> decoder = orv::CreateMpg123Decoder();
    EXPECT_TRUE(decoder->Open(orv::ResolveContentPath(".\\Res-Snd\\" + name))) << name;
    std::vector<float> mono;
    std::vector<int16_t> block(4096 * 2);
    while (const size_t frames = decoder->Read(block.data(), 4096))
        for (size_t i = 0; i < frames; ++i) mono.push_back((block[2 * i] + block[2 * i + 1]) / 65536.0f);
    return mono;
}

double DecibelsOf(double amplitude)
{
    return 20.0 * std::log10(std::max(amplitude, 1e-9));
}

double RmsOf(const std::vector<float>& signal)
{
    double sum = 0.0;
    for (float s : signal) sum += double(s) * s;
    return std::sqrt(sum / double(std::max<size_t>(signal.size(), 1)));
}

// dBFS of the root mean square and of the peak over both channels of a music file as decoded.
std::pair<double, double> MusicLevels(const std::string& name)
{
    std::unique_ptr<orv::IMp3Decoder> decoder = orv::CreateMpg123Decoder();
    EXPECT_TRUE(decoder->Open(orv::ResolveContentPath(".\\Res-Snd\\" + name))) << name;
    double sum = 0.0;
    size_t count = 0;
    int peak = 0;
    std::vector<int16_t> block(4096 * 2);
    while (const size_t frames = decoder->Read(block.data(), 4096))
        for (size_t i = 0; i < 2 * frames; ++i, ++count)
        {
            sum += double(block[i]) * block[i];
            peak = std::max(peak, std::abs(int(block[i])));
        }
    return {DecibelsOf(std::sqrt(sum / double(std::max<size_t>(count, 1))) / 32768.0), DecibelsOf(peak / 32768.0)};
}

// An effect sound of the archive at the mix's rate (doubled by the resampling the mix does).
std::vector<float> ArchiveSound(int32_t number)
{
    CGameData archive;
    archive.SetFile(SOUND_ARCHIVE_PATH, 0, nullptr, 0, 0);
    const std::unique_ptr<CGameDataEntry> entry = archive.ReadEntry(soundwriter::SoundEntryName(number));
    WAVEFORMATEX format{};
    const BYTE* samples = nullptr;
    DWORD bytes = 0;
    if (!entry || !FindWaveFormatAndData(reinterpret_cast<const BYTE*>(entry->GetData()), entry->GetSize(), format,
                                         samples, bytes))
        return {};
    std::vector<float> sound;
    const auto* pcm = reinterpret_cast<const int16_t*>(samples);
    const size_t count = bytes / 2;
    for (size_t i = 0; i < count; ++i)
    {
        const float here = pcm[i] / 32768.0f, next = i + 1 < count ? pcm[i + 1] / 32768.0f : 0.0f;
        sound.push_back(here);
        sound.push_back(0.5f * (here + next));
    }
    return sound;
}

// The best correlation of `pattern` with the signal at any start in [from, to).
double BestMatch(const std::vector<float>& signal, const std::vector<float>& pattern, size_t from, size_t to)
{
    double best = 0.0;
    for (size_t at = from; at < to && at + pattern.size() <= signal.size(); ++at)
        best = std::max(best, Correlation(signal.data() + at, pattern.data(), pattern.size()));
    return best;
}

double BandRms(std::vector<float> signal, soundwriter::Filter band, double hz)
{
    soundwriter::ApplyFilter(signal, band, hz, 0.7, kRunMixRate);
    double sum = 0.0;
    for (float s : signal) sum += double(s) * s;
    return signal.empty() ? 0.0 : std::sqrt(sum / double(signal.size()));
}

std::vector<float> HighPassed(std::vector<float> signal)
{
    soundwriter::ApplyFilter(signal, soundwriter::Filter::HighPass, 1000, 0.7, kRunMixRate);
    return signal;
}
} // namespace

TEST_F(SoundedRun, TheSelectScreenPlaysItsMusicAndTheFlightIsHeard)
{
    ScopedEnv sound("ORV_SOUND", nullptr);
    ScopedSoundLoopback mix(kRunMixRate);
    // Marks in the mix, in frames.
    size_t selectMusicAt = 0, selectFrom = 0, flightFrom = 0, boostFrom = 0, boostEnd = 0, fireFrom = 0, end = 0;
    int phase = 0;
    RunMixed(mix,
             [&](CTestApplication& app)
             {
                 switch (phase)
                 {
                 case 0: // the select screen shown: listen to it for two seconds
                     if (!SelectScreenReady(app)) return true;
                     FreezeClock();
                     selectFrom = mix.Frames();
                     selectMusicAt = MusicStartInMix(mix, *app.GetSoundManager());
                     phase = 1;
                     return true;
                 case 1:
                     if (mix.Frames() < selectFrom + 2 * kMixSecond) return true;
                     // The player has turned the music off for the flight: what is heard there is
                     // the craft.
                     g_pSystemOption->nMusicLevel = 0;
                     PostMessage(app.GetWindow(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(512, 384));
                     phase = 2;
                     return true;
                 case 2: // game start, map load and field entry
                     if (!FlyingInField(app)) return true;
                     {
                         POINT centre{512, 384};
                         ClientToScreen(app.GetWindow(), &centre);
                         SetCursorPos(centre.x, centre.y);
                     }
                     flightFrom = mix.Frames();
                     phase = 3;
                     return true;
                 case 3: // cruising; then the booster held for a second
                     if (mix.Frames() < flightFrom + 2 * kMixSecond) return true;
                     orv::InjectKey("Space", orv::KeyAction::Down);
                     boostFrom = mix.Frames();
                     phase = 4;
                     return true;
                 case 4:
                     if (mix.Frames() < boostFrom + kMixSecond) return true;
                     orv::InjectKey("Space", orv::KeyAction::Up);
                     boostEnd = mix.Frames();
                     phase = 5;
                     return true;
                 case 5: // the booster dies away; then the gun fires for a second
                     if (mix.Frames() < boostEnd + 2 * kMixSecond) return true;
                     // Stamped by the clock, so that no earlier press makes this one a double click.
                     orv::InjectMouseButton(orv::MouseButton::Left, true, 512, 384, timeGetTime());
                     fireFrom = mix.Frames();
                     phase = 6;
                     return true;
                 default:
                     if (mix.Frames() < fireFrom + kMixSecond) return true;
                     orv::InjectMouseButton(orv::MouseButton::Left, false, 512, 384, timeGetTime());
                     end = mix.Frames();
                     return false;
                 }
             });
    ASSERT_FALSE(timedOut) << "stopped in phase " << phase;
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front());
    ASSERT_GT(end, 0u);
    const std::vector<float> heard = mix.Mono(0, mix.Frames());

    // The select screen's music, where the player says it is, and not the map's.
    const std::vector<float> selectMusic = DecodeMusic("BGM_SELECT.mp3");
    const std::vector<float> mapMusic = DecodeMusic("BGM_1.mp3");
    const size_t listenLength = kMixSecond;
    // On a slow machine the select screen may show near the music's end; then the music's last
    // second, heard before it, is listened to instead of the wrap to its start.
    const size_t listenFrom = std::min(selectFrom + kMixSecond / 2, selectMusicAt + selectMusic.size() - listenLength);
    ASSERT_GE(listenFrom, selectMusicAt);
    ASSERT_GE(selectMusic.size(), listenFrom - selectMusicAt + listenLength);
    const std::vector<float> selectPart(selectMusic.begin() + std::ptrdiff_t(listenFrom - selectMusicAt),
                                        selectMusic.begin() + std::ptrdiff_t(listenFrom - selectMusicAt + listenLength));
    EXPECT_GT(BestMatch(heard, selectPart, listenFrom - 64, listenFrom + 64), 0.9) << "the select screen's music";
    const std::vector<float> mapPart(mapMusic.begin(), mapMusic.begin() + std::ptrdiff_t(listenLength));
    EXPECT_LT(BestMatch(heard, mapPart, listenFrom - 64, listenFrom + 64), 0.3);

    // The levels: every music file at a listening level without clipping, and the select music
    // heard at the player's music level 8, 18.32 dB down.
    for (const char* music : {"BGM_SELECT.mp3", "BGM_1.mp3", "BGM_2.mp3"})
    {
        const auto [rmsDb, peakDb] = MusicLevels(music);
        EXPECT_NEAR(rmsDb, -20.0, 1.0) << music;
        EXPECT_LT(peakDb, -0.5) << music << " is not clipped";
    }
    const std::vector<float> heardPart(heard.begin() + std::ptrdiff_t(listenFrom),
                                       heard.begin() + std::ptrdiff_t(listenFrom + listenLength));
    EXPECT_NEAR(DecibelsOf(RmsOf(heardPart)) - DecibelsOf(RmsOf(selectPart)), -18.32, 1.0) << "heard at music level 8";

    // The engine hums in flight, and the booster roars over it while it burns, then dies away.
    auto part = [&](size_t from, size_t length) { return std::vector<float>(heard.begin() + std::ptrdiff_t(from),
                                                                            heard.begin() + std::ptrdiff_t(from + length)); };
    const std::vector<float> cruise = part(flightFrom + kMixSecond, kMixSecond / 2);
    const std::vector<float> boost = part(boostFrom + kMixSecond / 2, kMixSecond / 2);
    const std::vector<float> after = part(boostEnd + 3 * kMixSecond / 2, kMixSecond / 2);
    const double engine = BandRms(cruise, soundwriter::Filter::LowPass, 300);
    EXPECT_GT(engine, 0.005) << "the engine is heard while cruising";
    const double roarCruising = BandRms(cruise, soundwriter::Filter::BandPass, 1400);
    const double roarBoosting = BandRms(boost, soundwriter::Filter::BandPass, 1400);
    EXPECT_GT(roarBoosting, 3.0 * roarCruising) << "the booster roars";
    EXPECT_GT(mix.Rms(-1, boostFrom + kMixSecond / 2, boostFrom + kMixSecond), 1.3 * mix.Rms(-1, flightFrom + kMixSecond, flightFrom + 3 * kMixSecond / 2))
        << "the craft is louder under the booster";
    EXPECT_LT(BandRms(after, soundwriter::Filter::BandPass, 1400), 0.5 * roarBoosting) << "the booster stopped";

    // The gun's report, matched against the archive's own sound above the engine's hum.
    const std::vector<float> gunshot = ArchiveSound(soundwriter::SAMPLE_SOUND_GUNFIRE);
    ASSERT_GT(gunshot.size(), 2048u);
    EXPECT_NEAR(DecibelsOf(std::abs(*std::max_element(gunshot.begin(), gunshot.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }))), -3.0, 0.5)
        << "the effects peak near -3 dBFS";
    const std::vector<float> report = HighPassed(std::vector<float>(gunshot.begin(), gunshot.begin() + 2048));
    const std::vector<float> highs = HighPassed(heard);
    EXPECT_GT(BestMatch(highs, report, fireFrom, fireFrom + kMixSecond / 2), 0.8) << "a gunshot when the craft fires";
    EXPECT_LT(BestMatch(highs, report, flightFrom + kMixSecond, flightFrom + 3 * kMixSecond / 2), 0.4) << "none before";
}

TEST_F(SoundedRun, WithSoundSwitchedOffNothingOpens)
{
    ScopedEnv sound("ORV_SOUND", "none");
    ScopedSoundLoopback mix(kRunMixRate);
    bool selectShown = false;
    std::string backend;
    RunMixed(mix,
             [&](CTestApplication& app)
             {
                 if (!SelectScreenReady(app)) return true;
                 selectShown = true;
                 backend = orv::GetSoundBackendName();
                 EXPECT_STREQ(app.GetSoundManager()->m_szBgmName, "BGM_SELECT.mp3") << "the music is chosen all the same";
                 return false;
             });
    ASSERT_FALSE(timedOut);
    EXPECT_TRUE(selectShown);
    EXPECT_EQ(backend, "none");
    EXPECT_EQ(mix.Frames(), 0u) << "no loopback device was opened to mix";
    EXPECT_TRUE(boxes.empty()) << "switching sound off is not a failure to report";
}
